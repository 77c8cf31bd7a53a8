// The manager window of a coherence package or group: one modeless window per owner, made on the
// first request with its statistics window, bound to its owner each time it is shown; and what
// the two managers do alike: their File menu, the refusal while a run fills the owner, reading a
// dataset from a .cxc file and asking for a new name.
#pragma once

#include "afx/MessageBox.h"
#include "afxui/Menu.h"
#include "afxui/ModelessDialog.h"
#include "afxui/afxui.h"
#include "ui/RichInfo.h"

#include <memory>
#include <new>

class CSnsCohDataqv;

namespace cohlists {

// Makes manager (a Dialog on info) when there is none, shows it, bind(*manager) and brings it to
// the front; 1, or 0 when the window could not be made.
template <class Dialog, class Bind>
int showManager(Dialog*& manager, std::unique_ptr<CRichInfoqv>& info, CWnd* parent, Bind bind) {
  if (!info) info.reset(new (std::nothrow) CRichInfoqv);
  if (!manager) {
    auto* dialog = afxui::makeModelessOver<Dialog>(parent, [](Dialog&) {}, info.get());
    if (!dialog) return 0;
    manager = dialog;
  }
  manager->ShowWindow(SW_SHOW);
  bind(*manager);
  manager->SetForegroundWindow();
  return 1;
}

// The File menu of a manager with the window's own command ids: save, open, export, exit.
afxui::MenuItem cxcFileMenu(UINT save, UINT open, UINT exportText, UINT exit);

// Says so and gives true while a run fills the owner (a package or a group).
template <class Owner>
bool refusedWhileBusy(const Owner* owner) {
  if (!owner || !owner->busy()) return false;
  AfxMessageBox("The coherence data are being computed; try again when the run has finished.");
  return true;
}

// A new dataset read from the .cxc file the user chooses; null when the choice was cancelled or
// the file was not read whole.
CSnsCohDataqv* openCxcDataset();

// Asks for a new name in place of `name`; false when the user cancelled.
bool askName(CWnd* parent, CString& name);

}  // namespace cohlists
