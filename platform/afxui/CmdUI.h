// CCmdUI: what an update handler (ON_UPDATE_COMMAND_UI) sets for one command: enabled, checked
// and text, on a menu item, a toolbar button, a status-bar pane or a control of a dialog bar.
#pragma once

#include "afx/String.h"
#include "afxui/Wnd.h"

class CMenu;

class CCmdUI {
 public:
  CCmdUI() = default;
  virtual ~CCmdUI() = default;

  UINT m_nID = 0;
  UINT m_nIndex = 0;          // position of the item in its menu, bar or pane list
  CMenu* m_pMenu = nullptr;   // the menu of a menu item
  CMenu* m_pSubMenu = nullptr;
  CWnd* m_pOther = nullptr;   // the control bar or control of the command
  UINT m_nIndexMax = 0;       // items in the menu or bar
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;

  virtual void Enable(BOOL on = TRUE);
  virtual void SetCheck(int check = 1);  // 0 unchecked, 1 checked, 2 indeterminate
  virtual void SetRadio(BOOL on = TRUE);
  virtual void SetText(LPCTSTR text);
  void SetText(const CString& text) { SetText(text.GetString()); }
  // Lets the next object in the routing update the command too.
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Asks the target (and its routing) to update the command. Without an update handler the
  // command is disabled when disableIfNoHandler is set and nobody handles the command itself.
  // TRUE when an update handler answered.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

namespace afxui {
// Runs the update handlers of every item of a pop-up menu against the target (what a frame does
// on WM_INITMENUPOPUP, and what a dialog with a menu bar does in its OnInitMenuPopup): each item
// is enabled, checked or renamed by its ON_UPDATE_COMMAND_UI handler; a pop-up is updated
// through its first command and never disabled for want of a handler; items of commands below
// 0xF000 without handler are disabled when disableIfNoHandler is set and nobody handles them.
void updateMenuCommands(CMenu* popup, CCmdTarget* target, BOOL disableIfNoHandler);

// The command whose handler runs now (0 outside one): handlers shared by several commands, such
// as CView::OnFilePrint for Print and Print Direct, tell them apart by it.
UINT currentCommandId();
}  // namespace afxui
