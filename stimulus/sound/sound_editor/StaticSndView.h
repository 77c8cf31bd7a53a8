// CStaticSndView ... CStaticSndViewqv: the waveform control of the sound editor: the sound it
// shows (not owned), the record/play object that plays it, the interaction mode and the last
// mouse point, and the memory bitmap the waveform is drawn into before it reaches the screen.
#pragma once

#include "afxui/afxui.h"

#include "afx/Geometry.h"

#include <memory>

class CSoundBankx;
class CSndDataRecordPlayqvx;
class CBitmap;

// The interaction modes of the editor's mouse handling.
enum SndViewMode : int {
  kSndViewIdle = 0,
  kSndViewSelect = 1,
  kSndViewMoveSelection = 2,
  kSndViewBaseLineLeft = 10,
  kSndViewBaseLineRight = 11,
  kSndViewPlaying = 20,
};

class CStaticSndView : public CStatic {
  DECLARE_DYNAMIC(CStaticSndView)
 public:
  CStaticSndView();
  ~CStaticSndView() override;

  CSoundBankx* m_pSoundBank = nullptr;
  std::unique_ptr<CSndDataRecordPlayqvx> m_pRecordPlay;
  COLORREF m_bkColor = 0xFFFFFF;
  int m_nMode = kSndViewIdle;
  CPoint m_ptLast{0, 0};
  int m_nSavedMode = kSndViewIdle;
};

class CStaticSndView01draw : public CStaticSndView {
  DECLARE_DYNAMIC(CStaticSndView01draw)
 public:
  CStaticSndView01draw();
  ~CStaticSndView01draw() override;

  // Draws the background and the waveform into the memory bitmap (made anew when the client
  // rectangle changed); the bitmap, or null without a client area.
  CBitmap* renderSndView();

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CBitmap> m_pMemBitmap;
  std::unique_ptr<CDC> m_pMemDC;
  CRect m_rectMem{0, 0, 0, 0};
};

class CStaticSndViewqv : public CStaticSndView01draw {
  DECLARE_DYNAMIC(CStaticSndViewqv)
 public:
  CStaticSndViewqv();
  ~CStaticSndViewqv() override;
};
