// The pictures of the shared cursors.
#include "core/colour/CursorPictures.h"

// Each picture is a function-local static, built on the first call and shared by later ones, so
// the returned reference stays valid until the program ends. Here 17 rows of 17 cells put the
// zero-based hot spot (8, 8) at the crossing of the bars.
const afxui::CursorPicture& cursorpictures::cross() {
  static const afxui::CursorPicture picture{
      {"       ooo       ", "       oXo       ", "       oXo       ", "       oXo       ", "       oXo       ",
       "       oXo       ", "       oXo       ", "ooooooooXoooooooo", "oXXXXXXXXXXXXXXXo", "ooooooooXoooooooo",
       "       oXo       ", "       oXo       ", "       oXo       ", "       oXo       ", "       oXo       ",
       "       oXo       ", "       ooo       "},
      CPoint(8, 8)};
  return picture;
}

const afxui::CursorPicture& cursorpictures::ringedCross() {
  // The cell at the hot spot (8, 8) and its four direct neighbours are blank, so the picture
  // leaves the selected point open.
  static const afxui::CursorPicture picture{
      {"       ooo       ", "       oXo       ", "       oXo       ", "       oXo       ", "      ooXoo      ",
       "     ooXXXoo     ", "    ooXoooXoo    ", "oooooXoo ooXooooo", "oXXXXXo   oXXXXXo", "oooooXoo ooXooooo",
       "    ooXoooXoo    ", "     ooXXXoo     ", "      ooXoo      ", "       oXo       ", "       oXo       ",
       "       oXo       ", "       ooo       "},
      CPoint(8, 8)};
  return picture;
}

const afxui::CursorPicture& cursorpictures::fourArrows() {
  // This picture has 15 rows, not 17, so its middle row is 7. Adding or removing a row means
  // moving the hot spot too.
  static const afxui::CursorPicture picture{
      {"       ooo       ", "      ooXoo      ", "     ooXXXoo     ", "     oXXXXXo     ", "  ooooooXoooooo  ",
       " ooXo  oXo  oXoo ", "ooXXooooXooooXXoo", "oXXXXXXXXXXXXXXXo", "ooXXooooXooooXXoo", " ooXo  oXo  oXoo ",
       "  ooooooXoooooo  ", "     oXXXXXo     ", "     ooXXXoo     ", "      ooXoo      ", "       ooo       "},
      CPoint(8, 7)};
  return picture;
}

const afxui::CursorPicture& cursorpictures::upDownArrow() {
  // Seven cells wide and 17 rows high, counting the blank first and last rows; (3, 8) is the
  // middle of the shaft.
  static const afxui::CursorPicture picture{
      {"       ", "  ooo  ", " ooXoo ", "ooXXXoo", "oXXXXXo", "oooXooo", "  oXo  ", "  oXo  ", "  oXo  ",
       "  oXo  ", "  oXo  ", "oooXooo", "oXXXXXo", "ooXXXoo", " ooXoo ", "  ooo  ", "       "},
      CPoint(3, 8)};
  return picture;
}
