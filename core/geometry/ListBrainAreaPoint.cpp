// The list control of the brain point label editor: one row per label of the edited list.
#include "core/geometry/ListBrainAreaPoint.h"

#include "afx/MessageBox.h"
#include "core/geometry/BrainRegion.h"

namespace {
constexpr DWORD kListedStyles = LVS_EX_TWOCLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT;
constexpr DWORD kUnmatchedStyles = LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT;
constexpr int kLabelImage = 1;
}  // namespace

IMPLEMENT_DYNAMIC(CListBrainAreaPoint, CListCtrl)
IMPLEMENT_DYNAMIC(CListBrainAreaPointqv, CListBrainAreaPoint)

int CListBrainAreaPoint::refreshList() {
  if (!brainRegion) return 0;
  // A list that refuses to empty itself is reported; the rows are still written.
  if (!DeleteAllItems()) AfxMessageBox("Clean all items error");
  const INT_PTR n = brainRegion->pointLabels.GetSize();
  for (INT_PTR i = 0; i < n; ++i) {
    auto* label = static_cast<ME_BRAIN_POINT_LABEL*>(brainRegion->pointLabels[i]);
    if (!label) return 0;
    CString text;
    text.Format("%d", label->pointId);
    const int row = InsertItem(static_cast<int>(i), text, kLabelImage);
    if (row < 0) return 0;
    label->listRow = row;
    SetItemText(row, 1, brainRegion->getLabel4BrainRegion(label->region));
    SetItemText(row, 2, brainRegion->getLabel4BrainArea(label->area));
    const double values[4] = {label->x, label->y, label->z, label->range};
    for (int k = 0; k < 4; ++k) {
      text.Format("%.3f", values[k]);
      SetItemText(row, 3 + k, text);
    }
    SetItemText(row, 7, label->label);
  }
  SetExtendedStyle(kListedStyles);
  return 1;
}

INT_PTR CListBrainAreaPoint::matchRowToLabel(int row) {
  // Labels not listed yet carry the row -1, which no notification may match.
  if (brainRegion && row >= 0) {
    const INT_PTR n = brainRegion->pointLabels.GetSize();
    for (INT_PTR i = 0; i < n; ++i) {
      const auto* label = static_cast<const ME_BRAIN_POINT_LABEL*>(brainRegion->pointLabels[i]);
      if (label && label->listRow == row) {
        setCurrentIndex(i);
        return i;
      }
    }
  }
  SetExtendedStyle(kUnmatchedStyles);
  return -1;
}

int CListBrainAreaPoint::setCurrentIndex(INT64 index) {
  if (!brainRegion) return 0;
  brainRegion->currentIndex = index;
  return 1;
}
