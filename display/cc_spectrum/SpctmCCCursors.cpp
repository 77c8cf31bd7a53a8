// The pictures of the cross-channel spectrum windows' cursors, black with a white rim so that
// they show on the black maps as on the white spectrograms.
#include "display/cc_spectrum/SpctmCCCursors.h"

#include "afxui/Cursor.h"
#include "core/colour/CursorPictures.h"

namespace {

// A cross open at its centre.
const afxui::CursorResourceRegistration registerPick(
    spctmcxccursor::kPick,
    {{"       ooo       ", "       oXo       ", "       oXo       ", "       oXo       ", "       oXo       ",
      "       oXo       ", "       ooo       ", "ooooooo   ooooooo", "oXXXXXo   oXXXXXo", "ooooooo   ooooooo",
      "       ooo       ", "       oXo       ", "       oXo       ", "       oXo       ", "       oXo       ",
      "       oXo       ", "       ooo       "},
     CPoint(8, 8)});

// The cross with a ring: the picked channel becomes the main one.
const afxui::CursorResourceRegistration registerPickMain(spctmcxccursor::kPickMain, cursorpictures::ringedCross());

// Four arrows: the window is dragged along time and frequency.
const afxui::CursorResourceRegistration registerMove(
    spctmcxccursor::kMove,
    cursorpictures::fourArrows());

// An up and down arrow: the pair's wave is moved up or down.
const afxui::CursorResourceRegistration registerMoveWave(
    spctmcxccursor::kMoveWave,
    cursorpictures::upDownArrow());

}  // namespace

void spctmcxccursor::show(UINT cursor) { ::SetCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(cursor))); }
