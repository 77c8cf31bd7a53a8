// The placement of a frame window kept in the program's profile, as MFC programs keep it: five
// entries of one section, "<section>_STATUS" (the show command), "<section>_TOP", "_LFT",
// "_BTM" and "_RGT" (the normal-position rectangle), each -1 when not stored.
#pragma once

#include "afx/String.h"
#include "afxui/Wnd.h"

namespace afxui {

// Before the window is created: when none of the five entries is -1, the application's show
// command becomes the stored one, the size the stored
// rectangle's, and the corner the stored one
// moved by the work area's corner and kept an icon's size (32 pixels) inside the screen. false,
// with cs unchanged, when an entry is missing.
bool restoreFramePlacement(const CString& section, CREATESTRUCT& cs);
// The window's show command (normal for a hidden window) and normal-position
// rectangle into the five entries; false when the window has no placement.
bool saveFramePlacement(const CString& section, const CWnd& window);

}  // namespace afxui
