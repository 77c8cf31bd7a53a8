// The complete volume list: its tool dialogs, made on first use and deleted with the list.
#include "anatomy/analysis_data/FaceAnaData9File.h"

#include "anatomy/analysis_data/DlgAnadataManager.h"

#include <new>

CFaceAnaDataqv::~CFaceAnaDataqv() {
  delete dlgManager;
  dlgManager = nullptr;
  // TODO: delete dlg3DSelect, dlgViewCtl, dlgCoordinates and dlgDrawOption here once their
  // dialog classes join the library; until then nothing creates them and they stay null.
}

int CFaceAnaDataqv::showVolumeManagerDlg(CWnd* ownerWnd, int (*onChanged)(bool)) {
  if (!dlgManager) dlgManager = new (std::nothrow) CDlgAnadataManager;
  if (!dlgManager) return 0;
  if (!dlgManager->GetSafeHwnd() && !dlgManager->Create(CDlgAnadataManager::IDD, nullptr)) return 0;
  dlgManager->ownerWnd = ownerWnd;
  dlgManager->faceAnaData = this;
  dlgManager->onChanged = onChanged;
  dlgManager->ShowWindow(SW_SHOW);
  dlgManager->refreshDialog();
  dlgManager->SetForegroundWindow();
  return 1;
}

int CFaceAnaDataqv::updateDlgTools() {
  if (dlgManager && dlgManager->GetSafeHwnd() && dlgManager->IsWindowVisible()) {
    dlgManager->faceAnaData = this;
    dlgManager->refreshDialog();
  }
  // TODO: a visible mark option dialog (dlgDrawOption) is pointed at this list and reloaded
  // here once its class joins the library.
  return 1;
}
