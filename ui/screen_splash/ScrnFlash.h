// CScrnFlashqv: the start-up splash screen. The program makes one on the stack, shows its
// picture with setShowBmS and destroys the object once its main window is up.
#pragma once

#include "afx/String.h"
#include "ui/screen_splash/WndApcnBmp.h"

class CScrnFlash {
 public:
  CScrnFlash();
  virtual ~CScrnFlash();
  CScrnFlash(const CScrnFlash&) = delete;
  CScrnFlash& operator=(const CScrnFlash&) = delete;

  // The bitmap resource of that name / number (low 16 bits); 0 and nothing shown when there
  // is none.
  int setShowBmS(CString resourceName, DWORD showTime);
  int setShowBmU(UINT resourceId, DWORD showTime);
  // Shows the picture (owned by the splash from now on); 1.
  int setShowBm(CBitmap* picture, DWORD showTime);
  // The same; the name is not used.
  int setShowBmName(CBitmap* picture, DWORD showTime, CString name);
  DWORD getShowTime() const;
  int setForeground();

  CWndApcnBmpqv m_wndSplash;
};

class CScrnFlashqv : public CScrnFlash {
 public:
  CScrnFlashqv() = default;
  ~CScrnFlashqv() override = default;
};
