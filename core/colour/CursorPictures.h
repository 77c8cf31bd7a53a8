// The pictures of the cursors that several display windows register under their own resource
// ids: a cross to select, a cross with a ring, four arrows to pan a view, and an up and down arrow to move a wave
// vertically.
// Black with a white rim, so that they show on dark maps as on white plots.
#pragma once

#include "afxui/Cursor.h"

namespace cursorpictures {

const afxui::CursorPicture& cross();
// A cross with a ring about its centre.
const afxui::CursorPicture& ringedCross();
const afxui::CursorPicture& fourArrows();
const afxui::CursorPicture& upDownArrow();

}  // namespace cursorpictures
