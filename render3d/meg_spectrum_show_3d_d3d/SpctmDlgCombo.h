// Helpers of the spectrum 3D dialogs: a box filled with its items and a selection, button icons, the current
// selection of a box by id, the data part taken from its box, the 3D control fitted to the
// window and the keys routed to it.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Wnd.h"

#include <algorithm>

#include <initializer_list>
#include <utility>

namespace spctmdlg {

inline CComboBox* comboOf(CWnd& dlg, int id) { return static_cast<CComboBox*>(dlg.GetDlgItem(id)); }

inline void fillCombo(CWnd& dlg, int id, std::initializer_list<const char*> items, int select) {
  CComboBox* box = comboOf(dlg, id);
  if (!box) return;
  box->ResetContent();
  for (const char* item : items) box->AddString(item);
  box->SetCurSel(select);
}

// Each button of the dialog takes the icon resource paired with its id.
inline void setButtonIcons(CWnd& dlg, std::initializer_list<std::pair<int, UINT>> icons) {
  for (const auto& [id, icon] : icons)
    if (auto* button = static_cast<CButton*>(dlg.GetDlgItem(id))) button->SetIcon(afxui::loadIcon(icon));
}

// -1 for a missing box or no selection.
inline int comboSelection(CWnd& dlg, int id) {
  CComboBox* box = comboOf(dlg, id);
  return box ? box->GetCurSel() : -1;
}

// The part chosen in the box into the dialog's and the control's copies; false (nothing
// changed) without a selection.
inline bool takePart(CComboBox& box, int& dialogPart, int& controlPart) {
  const int part = box.GetCurSel();
  if (part < 0) return false;
  dialogPart = controlPart = part;
  return true;
}

// The control keeps its top-left corner and reaches to 10 pixels before the right and bottom of
// a client area of cx by cy (never less than nothing).
inline void fitControl(CWnd& dlg, CWnd& control, int cx, int cy) {
  if (!control.GetSafeHwnd()) return;
  CRect rc;
  control.GetWindowRect(&rc);
  dlg.ScreenToClient(&rc);
  control.MoveWindow(rc.left, rc.top, std::max(0, cx - 10), std::max(0, cy - 10));
}

// The control sees a key first, unless it is typed into one of the edits or the control has it
// already as the focused window: true when the control took it.
template <class Ids>
bool controlTakesKey(CWnd& dlg, CWnd& control, MSG* message, const Ids& edits) {
  const bool inEdit = std::any_of(std::begin(edits), std::end(edits), [&](int id) {
    CWnd* edit = dlg.GetDlgItem(id);
    return edit && edit->GetSafeHwnd() == message->hwnd;
  });
  return !inEdit && message->hwnd != control.GetSafeHwnd() && control.PreTranslateMessage(message);
}

}  // namespace spctmdlg
