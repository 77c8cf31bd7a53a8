// The volume list's 3D tool dialogs: the selector, the render, mark, view-control and
// coordinate dialogs, made on first use and shown for the calling window.
#include "anatomy/analysis_data/FaceAnaData9File.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/DlgAnaData3DOptions.h"
#include "anatomy/analysis_data/DlgAnadataManager.h"
#include "anatomy/analysis_data/DlgAnaData3DSelect.h"

namespace {

// One render dialog serves every list; it lives as long as the program.
CDlgAnaData3DRenderModuleOption*& sharedRenderDialog() {
  static CDlgAnaData3DRenderModuleOption* dialog = nullptr;
  return dialog;
}

// Makes a modeless dialog on first use; null when its window cannot be made.
template <class Dialog>
Dialog* made(Dialog*& dialog) {
  if (!dialog) dialog = new Dialog();
  if (!dialog->GetSafeHwnd() && !dialog->Create(Dialog::IDD, nullptr)) return nullptr;
  return dialog;
}

}  // namespace

CFaceAnaDataqv::~CFaceAnaDataqv() {
  // The shared render dialog must not keep a list that is gone.
  if (CDlgAnaData3DRenderModuleOption* render = sharedRenderDialog(); render && render->faceAnaData == this)
    render->faceAnaData = nullptr;
  delete dlgManager;
  delete dlg3DSelect;
  delete dlgViewCtl;
  delete dlgCoordinates;
  delete dlgDrawOption;
}

int CFaceAnaDataqv::show3DSelectDlg(CWnd* window, C3DSelectqv* source) {
  CDlgAnaData3DSelectqv* dialog = made(dlg3DSelect);
  if (!dialog) return 1;
  if (source) selector.synLocation(source);
  setSelector2AnaData(nullptr, true);
  dialog->selectBox = &selector;
  dialog->faceAnaData = this;
  dialog->addLinkWindow(window);
  dialog->ShowWindow(SW_SHOW);
  dialog->resetControls();
  dialog->refreshViewers();
  dialog->SetForegroundWindow();
  return 1;
}

CDialog* CFaceAnaDataqv::show3DRenderModuleOptionDlg(CWnd* window) {
  if (!getAnaData(-1)) return nullptr;
  CDlgAnaData3DRenderModuleOption* dialog = made(sharedRenderDialog());
  if (!dialog) return nullptr;
  dialog->faceAnaData = this;
  dialog->renderWnd.set(window);
  dialog->ShowWindow(SW_SHOW);
  dialog->fillFromItem();
  dialog->SetForegroundWindow();
  return dialog;
}

int CFaceAnaDataqv::show3DDrawOptionDlg(CWnd* window) {
  if (!getAnaData(-1)) return 0;
  CDlgAnaDataDrawOption* dialog = made(dlgDrawOption);
  if (!dialog) return 0;
  dialog->faceAnaData = this;
  dialog->addLinkWindow(window);
  dialog->ShowWindow(SW_SHOW);
  dialog->fillFromItem();
  dialog->SetForegroundWindow();
  return 1;
}

int CFaceAnaDataqv::showDlg3DViewCtl(CWnd* window) {
  if (!getAnaData(-1)) {
    AfxMessageBox("No 3D point data");
    return 0;
  }
  CDlgAnaDataViewCtl* dialog = made(dlgViewCtl);
  if (!dialog) return 0;
  dialog->faceAnaData = this;
  dialog->viewWnd.set(window);
  dialog->eraseWnd.set(nullptr);
  dialog->ShowWindow(SW_SHOW);
  dialog->refreshControls();
  dialog->SetForegroundWindow();
  return 1;
}

int CFaceAnaDataqv::show3DPtCoordinateDlg(CWnd* window) {
  CAnaDataqv* item = getAnaData(-1);
  if (!item) return 0;
  CDlgAnaDataCoordinates* dialog = made(dlgCoordinates);
  if (!dialog) return 0;
  dialog->anaData = item;
  dialog->owner = this;
  dialog->targetWnd.set(window);
  dialog->ShowWindow(SW_SHOW);
  dialog->fillFromItem();
  dialog->SetForegroundWindow();
  return 1;
}
