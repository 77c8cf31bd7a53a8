// Answers tracked pop-up menus while alive with one command (0: dismissed) and keeps what each
// menu showed, so that tests can check its entries and their states.
#pragma once

#include "afxui/Menu.h"

#include <vector>

namespace testsupport {

class MenuAnswer {
 public:
  explicit MenuAnswer(UINT command) : choice(command) {
    m_previous = afxui::setPopupMenuHandler([this](const afxui::PopupMenuRequest& request) {
      shown.push_back(request);
      return choice;
    });
  }
  ~MenuAnswer() { afxui::setPopupMenuHandler(m_previous); }
  MenuAnswer(const MenuAnswer&) = delete;
  MenuAnswer& operator=(const MenuAnswer&) = delete;

  // The entry of the last menu shown with that command, sub-menus included; null when it had none
  // (or none was shown).
  const afxui::PopupMenuEntry* entry(UINT id) const { return shown.empty() ? nullptr : find(shown.back().entries, id); }

  UINT choice;                                  // the command every menu answers
  std::vector<afxui::PopupMenuRequest> shown;  // every menu, in order

 private:
  static const afxui::PopupMenuEntry* find(const std::vector<afxui::PopupMenuEntry>& entries, UINT id) {
    for (const afxui::PopupMenuEntry& e : entries) {
      if (!e.children.empty()) {
        if (const afxui::PopupMenuEntry* inner = find(e.children, id)) return inner;
      } else if (e.id == id) {
        return &e;
      }
    }
    return nullptr;
  }

  afxui::PopupMenuHandler m_previous;
};

}  // namespace testsupport
