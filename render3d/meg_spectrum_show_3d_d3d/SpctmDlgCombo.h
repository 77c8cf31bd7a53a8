// Combo-box helpers of the spectrum 3D dialogs: a box filled with its items and a selection,
// and the current selection of a box by id.
#pragma once

#include "afxui/Controls.h"

#include <initializer_list>

namespace spctmdlg {

inline CComboBox* comboOf(CWnd& dlg, int id) { return static_cast<CComboBox*>(dlg.GetDlgItem(id)); }

inline void fillCombo(CWnd& dlg, int id, std::initializer_list<const char*> items, int select) {
  CComboBox* box = comboOf(dlg, id);
  if (!box) return;
  box->ResetContent();
  for (const char* item : items) box->AddString(item);
  box->SetCurSel(select);
}

// -1 for a missing box or no selection.
inline int comboSelection(CWnd& dlg, int id) {
  CComboBox* box = comboOf(dlg, id);
  return box ? box->GetCurSel() : -1;
}

}  // namespace spctmdlg
