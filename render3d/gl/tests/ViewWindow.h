// A shown window that counts its paints, standing for the view the GL dialogs repaint.
#pragma once

#include "afxui/afxui.h"

#include <functional>

class CCountingView : public CDialog {
 public:
  CCountingView();
  int paints = 0;

  // Whether a paint comes after `action` (pending paints are let through first).
  bool repaintsAfter(const std::function<void()>& action);

 protected:
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
