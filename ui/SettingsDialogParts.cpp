// The steps the modeless settings dialogs of the processing runs take alike.
#include "ui/SettingsDialogParts.h"

#include <algorithm>
#include <memory>
#include <new>

namespace settingsparts {

BOOL exchange(CWnd& dialog, bool& exchanging, BOOL saveAndValidate) {
  const bool outer = exchanging;
  exchanging = true;
  const BOOL ok = dialog.UpdateData(saveAndValidate);
  exchanging = outer;
  return ok;
}

void postText(HWND window, UINT message, const CString& text) {
  auto* copy = new (std::nothrow) CString(text);
  if (copy && !::PostMessage(window, message, 0, reinterpret_cast<LPARAM>(copy))) delete copy;
}

void showPostedCaption(CWnd& window, LPARAM text) {
  std::unique_ptr<CString> caption(reinterpret_cast<CString*>(text));
  if (caption) window.SetWindowText(*caption);
}

void enableInputs(CDialog& dialog, bool enable, CWnd& stop, std::initializer_list<int> untouched) {
  for (const afxui::DialogControl& c : dialog.dialogTemplate()->controls) {
    if (c.id == IDC_STATIC || c.id == stop.GetDlgCtrlID()) continue;
    if (std::find(untouched.begin(), untouched.end(), c.id) != untouched.end()) continue;
    if (CWnd* w = dialog.GetDlgItem(c.id)) w->EnableWindow(enable ? TRUE : FALSE);
  }
  stop.EnableWindow(enable ? FALSE : TRUE);
}

}  // namespace settingsparts
