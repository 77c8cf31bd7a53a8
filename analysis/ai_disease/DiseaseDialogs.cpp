// The disease's two dialogs: made on first use, shown again with fresh values, owned by it.
#include <new>

#include "Disease.h"
#include "DlgSetupDisease.h"
#include "DlgSetupSymptom.h"

// Shows the disease's two modeless windows, creating each on the first call and reusing it later.
// Each call registers the caller, if given, for change messages, then points the dialog at this
// disease and reloads its contents. The dialogs live until the disease is destroyed, so closing
// one must hide it, not delete it.
CDiseaseqv::~CDiseaseqv() {
  delete dlgSetupDisease;
  delete dlgSetupSymptom;
}

int CDiseaseqv::showDlgDisease(CWnd* parent, CString dialogName, CDialog* caller) {
  if (caller) dlgAdd(caller);
  if (!dlgSetupDisease) {
    auto* dlg = new (std::nothrow) CDlgSetupDisease;
    if (!dlg) return 0;
    // Must precede Create, whose OnInitDialog already fills the symptom list.
    dlg->attach(this);
    if (!dlg->Create(CDlgSetupDisease::IDD, parent)) {
      delete dlg;
      return 0;
    }
    dlgSetupDisease = dlg;
  }
  CDlgSetupDisease* dlg = dlgSetupDisease;
  dlg->attach(this);
  dlg->parentWnd = parent;
  dlg->name = dialogName;
  dlg->ShowWindow(SW_SHOW);
  dlg->className = className;
  dlg->diagnosis = diagnosis;
  dlg->typeName = typeName;
  dlg->symptomList.refillItems();
  dlg->UpdateData(FALSE);
  dlg->SetForegroundWindow();
  return 1;
}

int CDiseaseqv::showDlgSetupSymptom(CWnd* parent, CString titleSuffix, CListCtrl* listToRefresh, CDialog* caller) {
  if (caller) dlgAdd(caller);
  if (!dlgSetupSymptom) {
    auto* dlg = new (std::nothrow) CDlgSetupSymptom;
    if (!dlg) return 0;
    dlg->disease = this;
    if (!dlg->Create(CDlgSetupSymptom::IDD, parent)) {
      delete dlg;
      return 0;
    }
    // Stored after Create has succeeded, so a failed attempt leaves the pointer null and the next
    // call tries again.
    dlgSetupSymptom = dlg;
  }
  CDlgSetupSymptom* dlg = dlgSetupSymptom;
  dlg->disease = this;
  dlg->parentWnd = parent;
  dlg->titleSuffix = titleSuffix;
  dlg->listToRefresh = listToRefresh;
  dlg->ShowWindow(SW_SHOW);
  dlg->updateDlg();
  dlg->SetForegroundWindow();
  return 1;
}
