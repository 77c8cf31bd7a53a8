// The complete volume list: its manager, made on first use and deleted with the list (the 3D
// tool dialogs are in FaceAnaData3DTools.cpp).
#include "anatomy/analysis_data/FaceAnaData9File.h"

#include "anatomy/analysis_data/DlgAnaData3DOptions.h"
#include "anatomy/analysis_data/DlgAnadataManager.h"

#include <new>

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
  if (dlgDrawOption && dlgDrawOption->GetSafeHwnd() && dlgDrawOption->IsWindowVisible()) {
    dlgDrawOption->faceAnaData = this;
    dlgDrawOption->fillFromItem();
  }
  return 1;
}
