// The pictures of the shared drag cursors.
#include "core/colour/CursorPictures.h"

const afxui::CursorPicture& cursorpictures::fourArrows() {
  static const afxui::CursorPicture picture{
      {"       ooo       ", "      ooXoo      ", "     ooXXXoo     ", "     oXXXXXo     ", "  ooooooXoooooo  ",
       " ooXo  oXo  oXoo ", "ooXXooooXooooXXoo", "oXXXXXXXXXXXXXXXo", "ooXXooooXooooXXoo", " ooXo  oXo  oXoo ",
       "  ooooooXoooooo  ", "     oXXXXXo     ", "     ooXXXoo     ", "      ooXoo      ", "       ooo       "},
      CPoint(8, 7)};
  return picture;
}

const afxui::CursorPicture& cursorpictures::upDownArrow() {
  static const afxui::CursorPicture picture{
      {"       ", "  ooo  ", " ooXoo ", "ooXXXoo", "oXXXXXo", "oooXooo", "  oXo  ", "  oXo  ", "  oXo  ",
       "  oXo  ", "  oXo  ", "oooXooo", "oXXXXXo", "ooXXXoo", " ooXoo ", "  ooo  ", "       "},
      CPoint(3, 8)};
  return picture;
}
