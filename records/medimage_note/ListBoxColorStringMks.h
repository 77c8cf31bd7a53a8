// CListBoxColorStringMks: an owner-drawn list box whose entries show their text in the colour
// held as the entry's data; a selected entry is filled with that colour and shows its text in
// the inverse colour.
#pragma once

#include "afxui/afxui.h"

class CListBoxColorStringMks : public CListBox {
  DECLARE_DYNAMIC(CListBoxColorStringMks)
 public:
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
};
