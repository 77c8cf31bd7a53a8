// The pictures of the drag cursors that several display windows register under their own
// resource ids: four arrows to pan a view, and an up and down arrow to move a wave vertically.
// Black with a white rim, so that they show on dark maps as on white plots.
#pragma once

#include "afxui/Cursor.h"

namespace cursorpictures {

const afxui::CursorPicture& fourArrows();
const afxui::CursorPicture& upDownArrow();

}  // namespace cursorpictures
