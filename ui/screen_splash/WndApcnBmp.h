// CWndApcnBmpqv: the splash window, a bordered pop-up centred on the primary screen that shows
// one picture and hides itself once its show time has passed.
#pragma once

#include "afxui/afxui.h"

class CWndApcnBmpqv : public CWnd {
  DECLARE_DYNAMIC(CWndApcnBmpqv)
 public:
  CWndApcnBmpqv();
  // Deletes the picture, then destroys the window.
  ~CWndApcnBmpqv() override;

  // Takes the picture (owned from now on) and shows it for showTime ms; 1.
  int setShowBm(CBitmap* picture, DWORD showTime);
  // The time left with a picture, 0 without one or once the show time has passed.
  DWORD getShowTime() const;
  // Expired: hides the window, 0. Otherwise repaints it in front, 1.
  int setForeground();
  // Where a picture of that size is placed on a screen of that size (centred; negative when
  // the picture is larger).
  static CRect windowRectOf(CSize picture, CSize screen);

  DWORD m_nCounter = 10;   // shown time in ms as the window counts it
  DWORD m_nShowTime = 0;
  DWORD m_nStartTick = 0;
  DWORD m_nLastTick = 0;
  CBitmap* m_pBitmap = nullptr;
  UINT_PTR m_nTimerId = 0;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()
};
