// CButtonColor: a button that shows a colour swatch over its whole face.
#pragma once

#include "afxui/afxui.h"

class CButtonColor : public CButton {
  DECLARE_DYNAMIC(CButtonColor)
 public:
  CButtonColor() = default;
  ~CButtonColor() override = default;

  COLORREF m_color = 0x000000FF;

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
