// CStaticSpctm1C: the static control of the one-channel spectrum window. It paints the current
// channel's spectrogram (or a group spectrum) of one spectral class through the shared drawer
// into a memory bitmap, with the waveform, the axes and a colour scale as asked, and moves the
// drawn part of the spectrogram with the keys.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/Keyboard.h"

class CArrayMEDataSetqv;
class CBitmap;
class CDC;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSpctmDrawqv;

class CStaticSpctm1C : public CStatic {
  DECLARE_DYNAMIC(CStaticSpctm1C)
 public:
  CStaticSpctm1C() = default;
  ~CStaticSpctm1C() override;

  // The list's current dataset and its current trial; 0 without either.
  int checkCurrentTrial();
  // The spectrogram, waveform, axes and colour scale into the memory bitmap, made at the
  // rectangle's size when missing (a pair that exists stays whatever the size). 0 without a
  // trial, a drawer or data to draw.
  int paintSpectrum(CDC* paintDC, CRect client);
  // Drops the memory bitmap and DC, so that the next paint makes them at the new size.
  void releaseMemoryDC();
  // The keys that move the drawn part: the keypad digits 4, 6, 8, 2 (key-down handler) or the
  // arrows (PreTranslateMessage). 1 when the key moved it, 0 otherwise.
  int moveDrawnPart(UINT key, bool arrows);
  BOOL PreTranslateMessage(MSG* pMsg) override;

  bool m_showColorScale = true;
  bool m_showWave = false;
  int m_showMeasures = 1;
  int m_hostSelect = 1;
  double m_hostZoom = 2.0;
  INT64 m_stepTime = 40;
  INT64 m_stepFreq = 40;
  int m_spctmClass = 0;
  int m_component = 0;
  CBitmap* m_bitmap = nullptr;  // owned
  CDC* m_memDC = nullptr;       // owned
  CMEGSpctmDrawqv* m_drawer = nullptr;
  CArrayMEDataSetqv* m_dataSets = nullptr;
  CMEGDataqv* m_crntData = nullptr;
  CMDTrialqv* m_crntTrial = nullptr;
  CWnd* m_hostLink = nullptr;

 protected:
  afx_msg void OnPaint();
  afx_msg LRESULT OnKeyDown(WPARAM key, LPARAM flags);
  DECLARE_MESSAGE_MAP()
};
