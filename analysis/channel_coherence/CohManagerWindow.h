// The manager window of a coherence package or group: one modeless window per owner, made on the
// first request with its statistics window, bound to its owner each time it is shown.
#pragma once

#include "afxui/afxui.h"
#include "ui/RichInfo.h"

#include <memory>
#include <new>

namespace cohlists {

// Makes manager (a Dialog on info) when there is none, shows it, bind(*manager) and brings it to
// the front; 1, or 0 when the window could not be made.
template <class Dialog, class Bind>
int showManager(Dialog*& manager, std::unique_ptr<CRichInfoqv>& info, CWnd* parent, Bind bind) {
  if (!info) info.reset(new (std::nothrow) CRichInfoqv);
  if (!manager) {
    auto* dialog = new (std::nothrow) Dialog(info.get());
    if (!dialog) return 0;
    if (!dialog->Create(Dialog::IDD, parent)) {
      delete dialog;
      return 0;
    }
    manager = dialog;
  }
  manager->ShowWindow(SW_SHOW);
  bind(*manager);
  manager->SetForegroundWindow();
  return 1;
}

}  // namespace cohlists
