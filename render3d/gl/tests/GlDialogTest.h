// Shared by the GL dialog tests: a view that counts its paints, opening a dialog modeless, and
// comparing the value classes.
#pragma once

#include "afxui/afxui.h"
#include "render3d/gl/Grgba.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

// A shown window that counts its paints, standing for the view the GL dialogs repaint.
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

namespace gldlgtest {

// The dialog made from its template and shown, without a modal loop.
template <class Dialog>
void openModeless(Dialog& d) {
  ASSERT_TRUE(d.Create(Dialog::IDD));
  d.ShowWindow(SW_SHOW);
}

inline bool samePoint(const CGxyz& p, double x, double y, double z) { return p.x == x && p.y == y && p.z == z; }
inline bool sameColor(const CGrgba& a, const CGrgba& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

// Clicks each button of `ids` in turn, cancels every modal dialog a click opens, and gives the
// captions of those dialogs in order.
std::vector<CString> captionsOpenedBy(CWnd& dialog, const std::vector<int>& ids);

}  // namespace gldlgtest
