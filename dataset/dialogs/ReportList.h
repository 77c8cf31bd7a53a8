// What the report-view lists of the dataset's dialogs share: two image lists (32 x 32 and
// 16 x 16, 16-bit colour) holding the list's icon, made once and owned by the caller, with the
// lists' extended style; left-aligned columns 86 pixels wide, the existing ones deleted first; and
// which item-changed notifications stand for a row the user has just selected.
#pragma once

#include "afxui/afxui.h"

namespace reportlist {
void makeImageLists(CListCtrl& list, CImageList*& large, CImageList*& small, UINT icon);
void setColumns(CListCtrl& list, const char* const* headings, int count);
// True for a row that has just become selected. A list with hot-track select reports every state
// change (the row that loses the selection, focus moves, the row under the resting mouse), and
// acting on those would load trials or switch channels the user never chose.
bool newlySelected(const NMLISTVIEW* change);
}  // namespace reportlist
