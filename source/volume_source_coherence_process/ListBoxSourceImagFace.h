// CListBoxSourceImagFace: an owner-drawn list of the images of one source image set, one row
// per image named after it, drawn in the list's own colour.
#pragma once

#include "afxui/afxui.h"

class CFaceVolumSourceImageqv;

class CListBoxSourceImagFace : public CListBox {
  DECLARE_DYNAMIC(CListBoxSourceImagFace)
 public:
  // Deletes every row and remembers the set. Without a set the list stays empty (0); a set
  // without images gets the single row "No SAM file" (item data 0); else one row per image with
  // its name and, as item data, its index in the set. The last row's index, or -1.
  int fillFromSet(CFaceVolumSourceImageqv* set);
  CFaceVolumSourceImageqv* shownSet() const { return imageSet; }
  // Each row as high as a menu's check mark.
  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;
  // A selected row filled with textColour and its text in the inverted colour; other rows on
  // the window colour, their text in textColour (grey when the list is disabled).
  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

  COLORREF textColour = 0x00FF00;

 protected:
  DECLARE_MESSAGE_MAP()
  CFaceVolumSourceImageqv* imageSet = nullptr;  // not owned
};
