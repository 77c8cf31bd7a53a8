// What a user does to frames, menus, control bars and drops, driven without a screen through
// the same Qt objects the program shows (the menu bar's menus, the toolbar's buttons, drop
// events). Each returns false when the item is missing or disabled.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afxui/Gdi.h"
#include "afxui/Menu.h"
#include "afxui/UserInput.h"

#include <vector>

class CFrameWnd;
class CStatusBar;
class CToolBar;
class CWnd;

namespace afxui::input {

// Opens pop-up `index` of the menu bar of a frame or of a dialog with a menu: its update
// handlers run, in menu order, and the entries show what the menu shows (sub-menus as entries
// with id 0).
std::vector<PopupMenuEntry> openMenu(CWnd& window, int index);
// Opens the pop-ups along the path (positions from the bar down, one per level) as the user
// does, each one's update handlers running as it opens, and gives the last one's entries.
std::vector<PopupMenuEntry> openMenuPath(CWnd& window, const std::vector<int>& path);
// Choosing a command of the frame's menu bar: chooseMenuCommand (UserInput.h).
// The mouse rests on the command's menu item (its prompt goes to the status bar).
bool hoverMenuCommand(CFrameWnd& frame, UINT id);

bool clickToolBarButton(CToolBar& bar, UINT id);
// The mouse enters (or leaves) the button.
bool hoverToolBarButton(CToolBar& bar, UINT id, bool enter = true);
bool toolBarButtonEnabled(CToolBar& bar, UINT id);
bool toolBarButtonChecked(CToolBar& bar, UINT id);
// The tip Qt shows over a button, or over a control of a window.
CString toolBarToolTip(CToolBar& bar, UINT id);
// The picture the button shows, as a bitmap; FALSE without a button.
BOOL toolBarButtonImage(CToolBar& bar, UINT id, CBitmap& image);
CString controlToolTip(CWnd& window, int id);

// A key pressed and released in a window that takes the focus itself (a view): it gets the
// focus, then the key goes the real way (PreTranslateMessage of the view and its frames first,
// so accelerators work). Modifiers as in afxui::input::pressKey (UserInput.h).
bool pressKeyInWindow(CWnd& window, UINT virtualKey, unsigned modifiers = 0);

// Files and folders dragged onto the window and dropped at a client point, in order.
bool dropFiles(CWnd& window, const std::vector<CString>& paths, CPoint at = CPoint(2, 2));

// Where the frame's documents (the MDI area, or the view) are, in screen pixels.
CRect clientArea(CFrameWnd& frame);

// The idle work a real event loop does when it has nothing else to do.
void idle();

}  // namespace afxui::input
