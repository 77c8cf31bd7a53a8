// A scan dialog's stand-in for the pipelines' information line: every message 32777 is
// counted, its text (a copy the sender keeps alive while the message is handled) recorded and
// made the title, as the scan dialogs do.
#pragma once

#include "afxui/Dialog.h"
#include "afxui/DialogTemplate.h"

#include <string>
#include <vector>

namespace pipelinetest {

class CInfoDialogStandIn : public CDialog {
 public:
  static constexpr UINT kInfoMessage = 32777;
  explicit CInfoDialogStandIn(UINT id) : CDialog(templ(id)), m_id(id) {}
  static afxui::DialogTemplate templ(UINT id) {
    afxui::DialogTemplate t;
    t.id = id;
    t.caption = "Information";
    t.cx = 120;
    t.cy = 40;
    return t;
  }
  // Registers the template and makes the (hidden) window.
  bool make() { return afxui::registerDialogTemplate(templ(m_id)) && Create(m_id) != FALSE; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kInfoMessage) {
      const auto* text = reinterpret_cast<const CString*>(lParam);
      copies.push_back(text);
      texts.push_back(text != nullptr ? text->toUtf8() : std::string("(none)"));
      if (text != nullptr) SetWindowText(*text);
      return 1;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }
  CString title() {
    CString t;
    GetWindowText(t);
    return t;
  }
  int received() const { return static_cast<int>(texts.size()); }
  std::vector<const CString*> copies;  // only compared, never read after the message
  std::vector<std::string> texts;

 private:
  UINT m_id;
};

}  // namespace pipelinetest
