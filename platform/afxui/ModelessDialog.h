// Making and ending modeless dialogs: the object made without throwing, prepared, then its window
// created from the dialog's template Dlg::IDD; nothing is left behind when a step
// fails.
#pragma once

#include <new>
#include <utility>

class CWnd;

namespace afxui {

// A new modeless dialog of class Dlg (constructed from `args`) over `parent`, `prepare(dialog)`
// run before its window is created; null when either step fails.
template <class Dlg, class Prepare, class... Args>
Dlg* makeModelessOver(CWnd* parent, Prepare&& prepare, Args&&... args) {
  auto* dlg = new (std::nothrow) Dlg(std::forward<Args>(args)...);
  if (!dlg) return nullptr;
  prepare(*dlg);
  if (!dlg->Create(Dlg::IDD, parent)) {
    delete dlg;
    return nullptr;
  }
  return dlg;
}

// The same on the desktop.
template <class Dlg, class Prepare, class... Args>
Dlg* makeModeless(Prepare&& prepare, Args&&... args) {
  return makeModelessOver<Dlg>(nullptr, std::forward<Prepare>(prepare), std::forward<Args>(args)...);
}

template <class Dlg>
Dlg* makeModeless() {
  return makeModeless<Dlg>([](Dlg&) {});
}

// Ends a dialog made by makeModeless: its window first, then the object.
template <class Dlg>
void endModeless(Dlg* dlg) {
  if (!dlg) return;
  dlg->DestroyWindow();
  delete dlg;
}

}  // namespace afxui
