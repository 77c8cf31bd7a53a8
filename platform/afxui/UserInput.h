// What a user does to a window's controls, by control id, with the notifications that the
// real input would send (EN_CHANGE, BN_CLICKED, CBN_SELCHANGE, LVN_ITEMCHANGED, WM_SIZE...).
// Tests drive dialogs through these without a screen; each returns false when the control
// does not exist, is of another kind, or is disabled (a user cannot act on it then).
#pragma once

#include "afx/String.h"
#include "afxui/Wnd.h"

#include <vector>

namespace afxui::input {

// Replaces the text of an edit or of the edit field of a drop-down combo box, as typing would.
bool typeText(CWnd& window, int id, const CString& text);
// Clicks a button: a check box toggles, a radio button becomes checked, then BN_CLICKED.
bool click(CWnd& window, int id);
// Sets a check box to a state by clicking it when it differs.
bool setCheck(CWnd& window, int id, int state);
// Chooses an entry of a combo box (CBN_SELCHANGE) or a list box (LBN_SELCHANGE).
bool chooseItem(CWnd& window, int id, int index);
bool chooseItem(CWnd& window, int id, const CString& text);  // exact text
// Clicks a row of a list control: it becomes the only selected and the focused row.
bool clickRow(CWnd& window, int id, int row);
// A list control's NM_DBLCLK after the click; a list box's LBN_DBLCLK on the entry, which
// becomes the selected and the caret entry.
bool doubleClickRow(CWnd& window, int id, int row);
// Selects exactly these entries of a multiple-selection list box (LBN_SELCHANGE), the last one
// the caret entry.
bool selectRows(CWnd& window, int id, const std::vector<int>& rows);
// Presses the up (right) or down (left) arrow of an up-down control (UDN_DELTAPOS).
bool spin(CWnd& window, int id, bool up);
// Moves the keyboard focus to a control, with its focus notifications (the one that had it
// gets its kill-focus notification first).
bool focus(CWnd& window, int id);
// Enter presses the focused push button, else the default push button, else sends IDOK;
// Escape sends IDCANCEL; the close box sends WM_CLOSE.
bool pressEnter(CWnd& dialog);
bool pressEscape(CWnd& dialog);
bool closeBox(CWnd& dialog);
// Presses and releases a key in a control (id 0: in the window itself, with no control focused)
// as the keyboard does: the control gets the focus, then a Qt key press and release go to the
// focused widget, so PreTranslateMessage sees WM_KEYDOWN, WM_CHAR for a key that types a
// character (Return, Tab, Backspace, Escape, space, letters, digits) and WM_KEYUP, and the
// control handles what was not swallowed. Modifier keys are pressed before the key and
// released after it (their own key messages come too). False also for a code without a key and for a
// control that cannot take the focus (a label).
enum KeyModifiers : unsigned { kNoModifier = 0, kShift = 1, kControl = 2, kAlt = 4 };
bool pressKey(CWnd& window, int id, UINT virtualKey, unsigned modifiers = kNoModifier);
// Resizes a top-level window's client area (WM_SIZE).
bool resize(CWnd& window, int clientWidth, int clientHeight);
// Chooses a command of the window's menu bar (a frame's: the bar of its top-level frame),
// opening its pop-ups on the way as the user does (their update handlers run); false when the
// bar has no such command or it is greyed.
bool chooseMenuCommand(CWnd& window, UINT id);

// Reading what the user sees.
bool exists(CWnd& window, int id);
CString text(CWnd& window, int id);
bool isEnabled(CWnd& window, int id);
bool isShown(CWnd& window, int id);  // the control's own visibility, whatever its parent's
int checkState(CWnd& window, int id);
int selectedIndex(CWnd& window, int id);              // combo, list box, list control (-1 none)
std::vector<CString> items(CWnd& window, int id);     // combo and list box entries
std::vector<CString> columnHeadings(CWnd& window, int id);
CString cellText(CWnd& window, int id, int row, int column);
// The text and background colours a list control's cell is drawn with; CLR_DEFAULT (0xFF000000)
// where the cell has no colour of its own (or there is no such cell).
COLORREF cellTextColour(CWnd& window, int id, int row, int column);
COLORREF cellBackground(CWnd& window, int id, int row, int column);
int rowCount(CWnd& window, int id);
// The control that has the focus inside the window (its id), 0 when none.
int focusedId(CWnd& window);

}  // namespace afxui::input
