// What the report-view lists of the dataset's dialogs share: two image lists (32 x 32 and
// 16 x 16, 16-bit colour) holding the list's icon, made once and owned by the caller, with the
// lists' extended style; and left-aligned columns 86 pixels wide, the existing ones deleted first.
#pragma once

#include "afxui/afxui.h"

namespace reportlist {
void makeImageLists(CListCtrl& list, CImageList*& large, CImageList*& small, UINT icon);
void setColumns(CListCtrl& list, const char* const* headings, int count);
}  // namespace reportlist
