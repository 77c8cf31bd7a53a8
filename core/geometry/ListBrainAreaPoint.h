// The list control of the brain point label editor: one row per label of the edited list.
#pragma once

#include "afxui/Controls.h"

class CBrainRegionqv;
class CDlgSetupBrainPointLabel;

class CListBrainAreaPoint : public CListCtrl {
  DECLARE_DYNAMIC(CListBrainAreaPoint)
 public:
  CListBrainAreaPoint() = default;
  ~CListBrainAreaPoint() override = default;

  // Refills the rows from the attached labels and gives every label its row. 1 when all were
  // listed; 0 without attached labels, at a null slot or when a row cannot be inserted.
  int refreshList();
  // The index of the label shown in row, which becomes the current label; -1 without a match.
  INT_PTR matchRowToLabel(int row);
  // Makes index the current label of the attached list; 0 without one.
  int setCurrentIndex(INT64 index);

  CBrainRegionqv* brainRegion = nullptr;  // not owned
  CWnd* ownerWindow = nullptr;            // the window that opened the editor; never drawn on
  CImageList largeImages;                 // 32 x 32, made by the dialog
  CImageList smallImages;                 // 16 x 16, made by the dialog
  CDlgSetupBrainPointLabel* ownerDialog = nullptr;
};

class CListBrainAreaPointqv : public CListBrainAreaPoint {
  DECLARE_DYNAMIC(CListBrainAreaPointqv)
 public:
  CListBrainAreaPointqv() = default;
  ~CListBrainAreaPointqv() override = default;
};
