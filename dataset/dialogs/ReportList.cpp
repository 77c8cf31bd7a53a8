// The image lists, style and columns of the dataset dialogs' report-view lists.
#include "dataset/dialogs/ReportList.h"

namespace reportlist {

// Sets up report lists for several dialogs. makeImageLists creates an image list when the caller's
// pointer is null and reuses it otherwise, while attaching and styling happen on each call.
void makeImageLists(CListCtrl& list, CImageList*& large, CImageList*& small, UINT icon) {
  if (!large) {
    large = new CImageList;
    large->Create(32, 32, ILC_COLOR16, 0, 1);
    large->Add(afxui::loadIcon(icon));
  }
  if (!small) {
    small = new CImageList;
    small->Create(16, 16, ILC_COLOR16, 0, 1);
    small->Add(afxui::loadIcon(icon));
  }
  list.SetImageList(large, LVSIL_NORMAL);
  list.SetImageList(small, LVSIL_SMALL);
  list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_TWOCLICKACTIVATE);
}

void setColumns(CListCtrl& list, const char* const* headings, int count) {
  // Deleting column 0 moves the others down, so the loop ends when no column is left to delete.
  while (list.DeleteColumn(0)) {
  }
  for (int c = 0; c < count; ++c) list.InsertColumn(c, headings[c], LVCFMT_LEFT, 86, c);
}

bool newlySelected(const NMLISTVIEW* change) {
  return change && (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
}

}  // namespace reportlist
