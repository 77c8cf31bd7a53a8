// CListBioImgParam and CDlgBioImgInfoSet: the layout of the image information written over a
// plane: the items of each corner and the items not shown. The renderer keeps one as the store
// of its corner layout.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"

class CBioAnaDataRnd2D01Pmt;
class CWnd;

class CListBioImgParam {
 public:
  CUIntArray itemIds;       // one identifier per item, carried along when items move
  CStringArray itemTexts;   // the item texts in list order
  class CDlgBioImgInfoSet* ownerDlg = nullptr;

  // Appends an item.
  void addItem(unsigned id, const CString& text);
  void clearItems();
};

class CDlgBioImgInfoSet {
 public:
  CDlgBioImgInfoSet() = default;
  CDlgBioImgInfoSet(const CDlgBioImgInfoSet&) = delete;
  CDlgBioImgInfoSet& operator=(const CDlgBioImgInfoSet&) = delete;
  ~CDlgBioImgInfoSet() = default;

  // Fills the top-left, bottom-left, hidden and bottom-right lists from the renderer's image
  // (null: `renderer`); the top-right list is left as it is. 0 without a renderer or image.
  int fillItems(CBioAnaDataRnd2D01Pmt* from = nullptr);

  CListBioImgParam listHidden, listTopRight, listBottomRight, listTopLeft, listBottomLeft;
  CBioAnaDataRnd2D01Pmt* renderer = nullptr;
  CWnd* viewWnd = nullptr;
};
