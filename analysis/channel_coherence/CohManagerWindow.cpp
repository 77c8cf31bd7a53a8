// What the coherence package and group managers do alike.
#include "analysis/channel_coherence/CohManagerWindow.h"

#include "analysis/channel_coherence/SnsCohData.h"
#include "ui/DlgInputString.h"

namespace cohlists {

afxui::MenuItem cxcFileMenu(UINT save, UINT open, UINT exportText, UINT exit) {
  // Id 0 with an empty text marks the separator; the File entry has id 0 too but carries children.
  const afxui::MenuItem separator{0, "", {}};
  return {0,
          "File",
          {{save, "Save CxC Data", {}},
           {open, "Open CxC Data", {}},
           separator,
           {exportText, "Export CxC Data to Text File", {}},
           separator,
           {exit, "Exit", {}}}};
}

CSnsCohDataqv* openCxcDataset() {
  auto* d = new (std::nothrow) CSnsCohDataqv;
  if (!d) return nullptr;
  // A dataset that was not read whole is deleted here; otherwise the caller takes ownership.
  if (!d->openCxcDataStd()) {
    delete d;
    return nullptr;
  }
  return d;
}

bool askName(CWnd* parent, CString& name) {
  CDlgInputString input(parent);
  // The dialog opens with the present name, and `name` is written only after OK, so cancelling
  // leaves it unchanged.
  input.m_strInput = name;
  if (input.DoModal() != IDOK) return false;
  name = input.m_strInput;
  return true;
}

}  // namespace cohlists
