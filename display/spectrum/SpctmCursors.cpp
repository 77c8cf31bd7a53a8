// The pictures of the spectrum windows' cursors, black with a white rim so that they show on the
// maps as on the spectrograms.
#include "display/spectrum/SpctmCursors.h"

#include "afxui/Cursor.h"
#include "core/colour/CursorPictures.h"

namespace {

const afxui::CursorResourceRegistration registerSelect(spctmcursor::kSelect, cursorpictures::cross());
const afxui::CursorResourceRegistration registerMove(spctmcursor::kMove, cursorpictures::fourArrows());
const afxui::CursorResourceRegistration registerMoveWave(spctmcursor::kMoveWave, cursorpictures::upDownArrow());

// The cross with a ring: the picked sensor is shown or hidden.
const afxui::CursorResourceRegistration registerSwitchView(spctmcursor::kSwitchView, cursorpictures::ringedCross());

}  // namespace

void spctmcursor::show(UINT cursor) { ::SetCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(cursor))); }
