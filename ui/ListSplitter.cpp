// The dragged bar between two side-by-side lists of a dialog.
#include "ui/ListSplitter.h"

#include "afxui/Cursor.h"
#include "afxui/WinApp.h"

namespace listsplit {

// Moves a bar and the two lists beside it, and supplies the cursors shown over the bar. All
// geometry is done in the parent's client coordinates, which childRect derives from screen
// rectangles, because MoveWindow expects them for a child. A drag goes through moveBar, which asks
// moveAllowed first; a resize goes through fitToClient.
CRect childRect(const CWnd& parent, CWnd& child) {
  CRect r;
  child.GetWindowRect(&r);
  parent.ScreenToClient(&r);
  return r;
}

bool over(const CWnd& parent, CWnd* bar, CPoint point) {
  return bar && bar->GetSafeHwnd() && childRect(parent, *bar).PtInRect(point);
}

bool moveAllowed(const CRect& left, const CRect& right, int dx) {
  // Only the list that shrinks is tested. With left.left = 10 and left.right = 60, dx = -20 gives
  // 40 and is allowed, while -21 gives 39 and is refused.
  if (dx < 0 && left.right + dx < left.left + 30) return false;
  if (dx > 0 && right.left + dx > right.right - 30) return false;
  return dx != 0;
}

void moveBar(const CWnd& parent, CWnd& left, CWnd& bar, CWnd& right, int dx) {
  CRect l = childRect(parent, left), r = childRect(parent, right), b = childRect(parent, bar);
  // A step too large is dropped whole, not shortened to the limit.
  if (!moveAllowed(l, r, dx)) return;
  b.left += dx;
  b.right += dx;
  r.left += dx;
  l.right += dx;
  bar.MoveWindow(&b);
  right.MoveWindow(&r);
  left.MoveWindow(&l);
}

void fitToClient(const CWnd& parent, CWnd& left, CWnd* bar, CWnd& right, int cx, int cy) {
  CRect l = childRect(parent, left), r = childRect(parent, right);
  // Only right and bottom edges change here, so the split position survives a resize.
  l.bottom = r.bottom = cy - 10;
  r.right = cx - 10;
  left.MoveWindow(&l);
  right.MoveWindow(&r);
  if (!bar) return;
  CRect b = childRect(parent, *bar);
  b.bottom = cy - 10;
  bar->MoveWindow(&b);
}

bool registerSplitCursor(UINT id) {
  // The point (7, 5) is the middle cell of the picture's 15 columns and 11 rows.
  static const afxui::CursorPicture kPicture{{"      X X      ", "      X X      ", "   X  X X  X   ",
                                              "  XX  X X  XX  ", " XoXXXX XXXXoX ", "XoooooX XoooooX",
                                              " XoXXXX XXXXoX ", "  XX  X X  XX  ", "   X  X X  X   ",
                                              "      X X      ", "      X X      "},
                                             CPoint(7, 5)};
  afxui::registerCursorResource(id, kPicture);
  return true;
}

bool showSplitCursor(bool active, UINT id) {
  if (!active) return false;
  ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)));
  return true;
}

bool showSizeCursor(bool active) {
  if (!active) return false;
  ::SetCursor(AfxGetApp() ? AfxGetApp()->LoadStandardCursor(IDC_SIZEWE) : ::LoadCursor(nullptr, IDC_SIZEWE));
  return true;
}

}  // namespace listsplit
