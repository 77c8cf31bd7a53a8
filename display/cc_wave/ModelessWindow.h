// Making the modeless windows of the cross-channel displays: created from their template on the
// desktop, hidden until the caller shows them.
#pragma once

#include <new>

namespace modeless_window {

struct Nothing {
  template <class... A>
  void operator()(A&&...) const {}
};

// A new window of class Dlg created from Dlg::IDD with no parent. prepare(window) runs before it
// is created; when creating fails it is deleted and failed() runs. Null when it was not made.
template <class Dlg, class Prepare = Nothing, class Failed = Nothing>
Dlg* make(Prepare prepare = {}, Failed failed = {}) {
  auto* made = new (std::nothrow) Dlg();
  if (!made) return nullptr;
  prepare(*made);
  if (!made->Create(Dlg::IDD, nullptr)) {
    delete made;
    failed();
    return nullptr;
  }
  return made;
}

}  // namespace modeless_window
