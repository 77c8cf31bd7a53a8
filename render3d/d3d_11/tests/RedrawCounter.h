// A shown window that counts its paints, standing for the view a dialog repaints.
#pragma once

#include "afxui/afxui.h"

#include <functional>

class CRedrawCounter : public CDialog {
 public:
  CRedrawCounter();
  int paints = 0;

  // Whether a paint comes after `action` (pending paints are let through first).
  bool repaintsAfter(const std::function<void()>& action);

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
