// Filling the layout list boxes, moving their items and pointing the arrow buttons.
#include "display/slice_renderer/InfoLayoutLists.h"

#include "afx/MessageBox.h"
#include "afxui/BitmapResource.h"
#include "afxui/IconArrow.h"
#include "afxui/DC.h"

namespace {

// Moves image information items between the lists of a layout dialog and keeps the arrow buttons
// in step with the active list. Each list exists twice, as a list box and as id and text arrays;
// moveSelected reads the box but changes only the arrays, so both boxes need refillListBox before
// the next move. The registrations here pair each arrow icon number with the function that draws
// it.
const afxui::IconPictureRegistration arrowRight(info_layout::kArrowRight, [](CDC& dc) { afxui::drawIconArrow(dc, true); });
const afxui::IconPictureRegistration arrowLeft(info_layout::kArrowLeft, [](CDC& dc) { afxui::drawIconArrow(dc, false); });

}  // namespace

namespace info_layout {

int refillListBox(CListBox& box, const CStringArray& texts) {
  if (!box.GetSafeHwnd()) return 0;
  box.ResetContent();
  for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
    // InsertString does not sort, even in a sorted list box, so box position i stays equal to
    // array index i, which moveSelected relies on.
    const int at = box.InsertString(static_cast<int>(i), texts[i]);
    // After a failure the box keeps the items inserted so far.
    if (at == LB_ERR || at == LB_ERRSPACE) {
      AfxMessageBox("Insert item error!");
      return 0;
    }
  }
  return 1;
}

int moveSelected(CListBox& box, CUIntArray& ids, CStringArray& texts, CUIntArray& toIds, CStringArray& toTexts) {
  const int selected = box.GetSafeHwnd() ? box.GetCurSel() : LB_ERR;
  // LB_ERR is -1, so a missing window and a missing selection both end here.
  if (selected < 0 || selected >= texts.GetSize()) return 0;
  // Id and text are copied out before RemoveAt shifts the later items down.
  const UINT id = selected < ids.GetSize() ? ids[selected] : 0;
  const CString text = texts[selected];
  texts.RemoveAt(selected);
  if (selected < ids.GetSize()) ids.RemoveAt(selected);
  toIds.Add(id);
  toTexts.Add(text);
  return 1;
}

namespace {

void setIcons(const Arrows& a, UINT topRight, UINT bottomRight, UINT topLeft, UINT bottomLeft) {
  a.topRight.SetIcon(afxui::loadIcon(topRight));
  a.bottomRight.SetIcon(afxui::loadIcon(bottomRight));
  a.topLeft.SetIcon(afxui::loadIcon(topLeft));
  a.bottomLeft.SetIcon(afxui::loadIcon(bottomLeft));
}

}  // namespace

void restArrows(const Arrows& arrows) { setIcons(arrows, kArrowLeft, kArrowLeft, kArrowRight, kArrowRight); }

void pointArrows(const Arrows& arrows, ActiveList active, bool visible) {
  CButton* const all[4] = {&arrows.topRight, &arrows.bottomRight, &arrows.topLeft, &arrows.bottomLeft};
  if (active == ActiveList::Middle) {
    if (visible)
      for (CButton* b : all) b->EnableWindow(TRUE);
    setIcons(arrows, kArrowRight, kArrowRight, kArrowLeft, kArrowLeft);
    return;
  }
  if (visible)
    for (CButton* b : all) b->EnableWindow(FALSE);
  // The right-hand corners point left at the middle list, the left-hand ones right.
  CButton& own = active == ActiveList::TopRight      ? arrows.topRight
                 : active == ActiveList::BottomRight ? arrows.bottomRight
                 : active == ActiveList::TopLeft     ? arrows.topLeft
                                                     : arrows.bottomLeft;
  const bool rightSide = active == ActiveList::TopRight || active == ActiveList::BottomRight;
  // Must follow the loop above, which has just disabled this button too.
  if (visible) own.EnableWindow(TRUE);
  own.SetIcon(afxui::loadIcon(rightSide ? kArrowLeft : kArrowRight));
}

}  // namespace info_layout
