// Making and ending the modeless set-up windows the drivers and controllers own.
#pragma once

#include <new>
#include <utility>

// A new modeless window of class Dlg (constructed from `args`, without throwing), `prepare` run
// on it before its window is made from template Dlg::IDD; null, with nothing left behind, when
// either step fails.
template <class Dlg, class Prepare, class... Args>
Dlg* makeModeless(Prepare&& prepare, Args&&... args) {
  auto* dlg = new (std::nothrow) Dlg(std::forward<Args>(args)...);
  if (!dlg) return nullptr;
  prepare(*dlg);
  if (!dlg->Create(Dlg::IDD)) {
    delete dlg;
    return nullptr;
  }
  return dlg;
}

// Ends a window made by makeModeless: the window first, then the object.
template <class Dlg>
void endModeless(Dlg* dlg) {
  dlg->DestroyWindow();
  delete dlg;
}
