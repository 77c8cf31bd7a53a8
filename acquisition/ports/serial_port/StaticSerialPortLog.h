// CStaticSerialPortLog: a static control painting a three-band colour flag that shows a port's
// state; the owner chooses the colour triple by writing m_nState and repainting.
#pragma once

#include "ui/StaticWorkingFlag.h"

class CStaticSerialPortLog : public CStaticWorkingFlag {
  DECLARE_DYNAMIC(CStaticSerialPortLog)
 public:
  CStaticSerialPortLog();
  ~CStaticSerialPortLog() override;

  COLORREF m_color[3][3];
  int m_nState = 0;      // 0 triple 0, 1 triple 1, other triple 2
  int m_nBandIndex = 0;  // colour position of the next band

  // Triple 0, 1 or 2 receives the colours; others are ignored. Returns 0.
  int set3Colors(int state, COLORREF first, COLORREF second, COLORREF third);
  // Three vertical bands of the rectangle's height: [0, w/3), [w/3, 2w/3), [2w/3, w). 1.
  int drawFlag(CDC* dc, CRect rect, const COLORREF colours[3]);

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
