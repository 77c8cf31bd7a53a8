// The parts the image information layout dialogs of the slice and bio-image renderers share:
// five lists (four corners and the middle one of the items not shown) and four arrow buttons,
// each moving items between the middle list and its corner.
#pragma once

#include "afx/Collections.h"
#include "afxui/afxui.h"

namespace info_layout {

// The icons of the arrow buttons.
inline constexpr UINT kArrowRight = 1034;
inline constexpr UINT kArrowLeft = 1036;

// Empties the list box and inserts the texts in order; 0 when the list box does not exist, or
// (after "Insert item error!") when an insertion fails.
int refillListBox(CListBox& box, const CStringArray& texts);

// Moves the item selected in `box` (whose items are `ids` and `texts`) to the end of `toIds` and
// `toTexts`; 0 when the box has no selection inside the texts. An item without an id moves as 0.
int moveSelected(CListBox& box, CUIntArray& ids, CStringArray& texts, CUIntArray& toIds, CStringArray& toTexts);

// The four arrow buttons of a layout dialog.
struct Arrows {
  CButton& topRight;
  CButton& bottomRight;
  CButton& topLeft;
  CButton& bottomLeft;
};

enum class ActiveList { Middle, TopRight, BottomRight, TopLeft, BottomLeft };

// At rest every arrow points at the middle list.
void restArrows(const Arrows& arrows);
// The middle list active: all four arrows enabled (when the dialog is visible) and pointing away
// from it. A corner active: all four disabled (when visible), then its own arrow enabled and
// pointing at the middle; the others keep their icons.
void pointArrows(const Arrows& arrows, ActiveList active, bool visible);

}  // namespace info_layout
