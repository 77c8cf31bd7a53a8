// CButtonColorMd: the colour button of the mark-diagnosis dialog; its whole client area shows
// the colour it is bound to (the dialog's class colour).
#pragma once

#include "afxui/afxui.h"

namespace aimark {

class CButtonColorMd : public CButton {
  DECLARE_DYNAMIC(CButtonColorMd)
 public:
  const COLORREF* colour = nullptr;  // the dialog's colour; nothing is painted without one

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};

}  // namespace aimark
