// CStaticSoundCaptureRspns ... CStaticSoundCaptureRspnsqv: the live display of the sound-capture
// response dialog: the captured 8-bit samples with the threshold band over them.
#pragma once

#include "acquisition/ports/trigger_response/SoundResponseRule.h"
#include "afx/Geometry.h"
#include "afx/Types.h"
#include "afxui/Controls.h"
#include "afxui/Gdi.h"

#include <memory>
#include <mutex>
#include <vector>

class CBitmap;
class CDC;

class CStaticSoundCaptureRspns : public CStatic {
 public:
  CStaticSoundCaptureRspns();
  ~CStaticSoundCaptureRspns() override;

  // Releases the old copy; for a size of 1 or more makes a new one of `size` silent samples.
  void setBufferSize(int size);
  // Copies source[from, to) into the same positions of the copy, wrapping at its end when
  // to < from (from..end, then 0..to); nothing for to = from, without a copy, or for positions
  // outside 0 ... buffer length. `source` holds at least the buffer length of bytes. May be
  // called from the capture thread while the window thread paints.
  void addData(const BYTE* source, int from, int to);
  // The copy as it is now (tests and painting).
  std::vector<BYTE> dataSnapshot() const;

  std::unique_ptr<BYTE[]> m_pSndData;
  short* m_pThreshold = nullptr;
  float* m_pSensitivity = nullptr;
  float m_fScaleX = 1.0f;
  int m_nBaseY = -127;
  int m_nLeft = 0;
  int m_nDataLen = 0;
  int m_nFrom = 0;
  int m_nTo = 0;

 protected:
  // Guards the copy, its length and the span: the capture thread writes, the window thread paints.
  mutable std::mutex m_dataLock;
};

class CStaticSoundCaptureRspnsqv : public CStaticSoundCaptureRspns {
 public:
  CStaticSoundCaptureRspnsqv();
  ~CStaticSoundCaptureRspnsqv() override;

  // The row a sample is drawn at: the scaled sample below the midline's base (baseY is the row
  // of the value 0), clamped to top ... bottom.
  static int sampleRow(BYTE sample, float sensitivity, int baseY, int top, int bottom);
  // Draws the display of `rect` into the memory surface (made anew for another rectangle,
  // compatible with paintDC): black, the blue midline, the red band lines and the green signal.
  // 1 when drawn.
  int renderCapture(CDC* paintDC, const CRect& rect);
  CDC* memoryDC() const { return m_pMemDC; }

  CPen m_penMid;
  CPen m_penThreshold;
  CPen m_penWave;
  CBitmap* m_pMemBitmap = nullptr;
  CDC* m_pMemDC = nullptr;
  CRect m_rcMem{0, 0, 0, 0};

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void discardSurface();
};
