// How an inverse operator keeps its modeless settings dialog (MEG and EEG): made on first use,
// shown with its owner and notify window, and torn down with the operator.
#pragma once

#include "afxui/afxui.h"

#include <new>

namespace invsettings {

// Makes and creates the dialog when there is none yet; ownerDuringCreate is its owner while it
// is created (null for none). 0, with no dialog, when it cannot be made.
template <class Dlg, class Owner>
int createDialog(Dlg*& dlg, Owner* ownerDuringCreate) {
  if (dlg != nullptr) return 1;
  dlg = new (std::nothrow) Dlg(nullptr);
  if (dlg == nullptr) return 0;
  dlg->m_pOwner = ownerDuringCreate;
  if (!dlg->Create(Dlg::IDD, nullptr)) {
    delete dlg;
    dlg = nullptr;
    return 0;
  }
  return 1;
}

// Binds the dialog to its owner and notify window, shows it and fills it from the owner.
template <class Dlg, class Owner>
int showDialog(Dlg* dlg, Owner* owner, CWnd* notify) {
  dlg->m_pOwner = owner;
  dlg->m_pNotifyWnd = notify;
  dlg->ShowWindow(SW_SHOWNORMAL);
  dlg->loadFromSettings();
  dlg->SetForegroundWindow();
  return 1;
}

// The dialog forgets its owner before it goes, so nothing it does on the way reaches the owner.
template <class Dlg>
void destroyDialog(Dlg*& dlg) {
  if (dlg == nullptr) return;
  dlg->m_pOwner = nullptr;
  dlg->DestroyWindow();
  delete dlg;
  dlg = nullptr;
}

}  // namespace invsettings
