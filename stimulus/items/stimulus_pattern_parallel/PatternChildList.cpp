// The pattern items' shared child-list and settings-dialog pieces.
#include "stimulus/items/stimulus_pattern_parallel/PatternChildList.h"

#include "stimulus/items/stimulus_general/StimFace.h"
#include "stimulus/items/stimulus_general/StimPara.h"

// Gives a pattern item's list control its images, columns and rows, and handles the dialog chores
// around it: resizing, command routing, filling the controls and the popup menu. The image lists
// belong to the caller and must outlive their use by the control, which is why
// dropPatternChildImages detaches them.
void setPatternChildImages(CListCtrl& list, CImageList& large, CImageList& small, const UINT* icons, int count,
                           UINT flags) {
  // An existing handle means the icons are already loaded, so a second call just attaches the
  // lists again instead of adding the icons twice.
  if (!large.GetSafeHandle()) {
    large.Create(32, 32, flags, count, 1);
    for (int i = 0; i < count; ++i) large.Add(afxui::loadIcon(icons[i]));
  }
  if (!small.GetSafeHandle()) {
    small.Create(16, 16, flags, count, 1);
    for (int i = 0; i < count; ++i) small.Add(afxui::loadIcon(icons[i]));
  }
  list.SetImageList(&large, LVSIL_NORMAL);
  list.SetImageList(&small, LVSIL_SMALL);
}

// A list view destroys the image lists still attached to it unless it has the shared style, while
// these belong to CImageList objects that free them too.
void dropPatternChildImages(CListCtrl& list) {
  if (!list.GetSafeHwnd()) return;
  list.SetImageList(nullptr, LVSIL_NORMAL);
  list.SetImageList(nullptr, LVSIL_SMALL);
}

void insertPatternChildColumns(CListCtrl& list, const char* const (&titles)[9]) {
  for (int c = 0; c < 9; ++c) list.InsertColumn(c, CString(titles[c]), LVCFMT_LEFT, 80);
}

// The texts are set one by one, and the first failure returns 0 with the row left in place and
// `row` valid.
int insertPatternChildRow(CListCtrl& list, int at, int index, int icon, CStimFaceqv& child, int& row) {
  CString text;
  text.Format("%d", index);
  row = list.InsertItem(at, text, icon);
  if (row < 0) return 0;
  CString cells[8];
  cells[0] = child.getModeName();
  cells[1] = child.getTriggerInfo();
  // The cast drops the fraction: 1500.7 is shown as "1500 (ms)".
  cells[2].Format("%d (ms)", static_cast<int>(child.getStimTime()));
  cells[3].Format("%d (ms)", static_cast<int>(child.getIntvlTime()));
  cells[4].Format("%d", child.getTrials());
  cells[5] = child.getStimName();
  cells[6] = child.getSelfRandomInfoStimTime();
  cells[7] = child.getSelfRandomInfoStimIntvl();
  // Column 0 already holds the number from InsertItem, so cell k goes to column k + 1.
  for (int k = 0; k < 8; ++k)
    if (!list.SetItemText(row, k + 1, cells[k])) return 0;
  return 1;
}

// Left and top stay where they are; a client width of 500 puts the right edge at 490.
void fitPatternChildList(CDialog& dlg, CListCtrl& list, int cx, int cy) {
  if (!list.GetSafeHwnd()) return;
  CRect r;
  list.GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  r.right = cx - 10;
  r.bottom = cy - 10;
  list.MoveWindow(&r);
  list.Invalidate(FALSE);
}

bool routeToPatternChildList(CListCtrl& list, UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
  return list.GetSafeHwnd() && list.OnCmdMsg(id, code, extra, info);
}

void showPatternDialogValues(CDialog& dlg, bool& filling) {
  // The earlier value is put back rather than false, so a caller that was already filling stays in
  // that state.
  const bool was = filling;
  filling = true;
  dlg.UpdateData(FALSE);
  filling = was;
}

void trackPatternMenu(UINT menuId, CPoint point, CWnd* owner) {
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, owner);
  menu.DestroyMenu();
}
