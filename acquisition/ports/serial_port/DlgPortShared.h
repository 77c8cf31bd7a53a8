// Steps the port dialogs share: naming a port's current port, the two-icon image lists of the
// port lists, a list that follows the dialog's client area and the facades' manager windows.
#pragma once

#include "SerialPortqv.h"
#include "afxui/ModelessDialog.h"
#include "afxui/afxui.h"

namespace port_dialogs {

// Makes `name` the port's current name, as the port layer does when a name is chosen.
void setCurrentPortName(CSerialPortqv& port, const CString& name);

// The normal (32 x 32) and small (16 x 16) image lists with `closedIcon` as image 0 and
// `openIcon` as image 1, made on first use into `large` and `small` (owned by the caller).
void setTwoIconImages(CListCtrl& list, CImageList*& large, CImageList*& small, UINT closedIcon, UINT openIcon);

// Keeps the control's top-left corner and puts its right and bottom edges `margin` pixels
// inside a client area of cx x cy.
void stretchToClient(CWnd& dialog, CWnd& control, int cx, int cy, int margin);

// A facade's manager window shown without waiting: made without a parent window on first use
// (null when it cannot be); every call gives it its facade and mode with `prepare`, shows it,
// names its OK button "Exit", brings it to the foreground and brings it up to date with `refresh`.
template <class Dlg, class Prepare, class Refresh>
Dlg* showManager(Dlg* existing, Prepare prepare, Refresh refresh) {
  Dlg* dlg = existing;
  if (!dlg) {
    dlg = afxui::makeModeless<Dlg>(prepare);
    if (!dlg) return nullptr;
  } else {
    prepare(*dlg);
  }
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->SetDlgItemText(IDOK, CString("Exit"));
  dlg->SetForegroundWindow();
  refresh(*dlg);
  return dlg;
}

// A manager window's end: its window destroyed, then the object.
inline void destroyManager(CDialog* dialog) { afxui::endModeless(dialog); }

}  // namespace port_dialogs
