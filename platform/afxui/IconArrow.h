// The arrow picture of the arrow buttons' icons: a black arrow across the 32 x 32 picture.
#pragma once

class CDC;

namespace afxui {

void drawIconArrow(CDC& dc, bool pointsRight);

}  // namespace afxui
