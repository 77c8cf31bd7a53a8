// CListBoxMainClassMd: the owner-drawn list of the AI marker classes of one marker manager.
// Each row shows a class's name and number of points in the class's colour; the selected row is
// filled with that colour and its text drawn in the inverse colour.
#pragma once

#include "afxui/afxui.h"

class CMarkerManagerqv;

// In a namespace: another library has a list class of the same name, and the program loads both.
namespace aimark {

class CListBoxMainClassMd : public CListBox {
  DECLARE_DYNAMIC(CListBoxMainClassMd)
 public:
  // Empties the list; forget drops the held manager, a given one becomes the held one. One row
  // "%s(%I64d)" per class with its colour as item data; the class remembers its row and the
  // current class's row is selected. 0 without a manager, else 1.
  int fillMarkers(CMarkerManagerqv* markers, bool forget);

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
  // Every row is as high as the system's menu check mark.
  void MeasureItem(LPMEASUREITEMSTRUCT measureItem) override;

  CMarkerManagerqv* manager = nullptr;  // not owned
};

}  // namespace aimark
