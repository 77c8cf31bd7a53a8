// The top layer of the volume processor: its operator dialogs, made on first use.
#include "anatomy/analysis_data_process/AnaDatProcess.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_process/DlgAnaDataProcess.h"
#include "anatomy/analysis_data_process/DlgAnaVlmOperator.h"

#include <new>

namespace {

// Makes a modeless dialog on first use; null when its window cannot be made.
template <class Dialog>
Dialog* made(Dialog*& dialog) {
  if (!dialog) dialog = new (std::nothrow) Dialog();
  if (!dialog) return nullptr;
  if (!dialog->GetSafeHwnd() && !dialog->Create(Dialog::IDD, nullptr)) return nullptr;
  return dialog;
}

template <class Dialog>
void destroy(Dialog*& dialog) {
  if (!dialog) return;
  if (dialog->GetSafeHwnd()) dialog->DestroyWindow();
  delete dialog;
  dialog = nullptr;
}

}  // namespace

CAnaDatProcessqv::~CAnaDatProcessqv() {
  destroy(dlgDimensionScale);
  destroy(dlgGrayScale);
  destroy(dlgXYZTransform);
  destroy(dlg3DPtSpace);
  destroy(dlgVlmOperator);
}

int CAnaDatProcessqv::showMultiVolumeOperator(CFaceAnaDataqv* listA, CFaceAnaDataqv* listB, CWnd* parent) {
  volumeListA = listA;
  volumeListB = listB;
  CDlgAnaVlmOperator* dialog = made(dlgVlmOperator);
  if (!dialog) return 0;
  dialog->processor = this;
  dialog->parentWnd.set(parent);
  dialog->ShowWindow(SW_SHOW);
  dialog->fillVolumeLists();
  dialog->selectOperation();
  dialog->resultName = dialog->makeDefaultName();
  dialog->pushValues();
  return 1;
}

int CAnaDatProcessqv::showXYZTransformDlg(CWnd* parent) {
  CDlgXYZTransform* dialog = made(dlgXYZTransform);
  if (!dialog) return 0;
  dialog->secondWnd.set(nullptr);
  dialog->processor = this;
  dialog->parentWnd.set(parent);
  dialog->ShowWindow(SW_SHOW);
  return 1;
}

int CAnaDatProcessqv::showXYZSpaceDlg(CWnd* parent) {
  CDlg3DPtSpace* dialog = made(dlg3DPtSpace);
  if (!dialog) return 0;
  dialog->flag = 0;
  dialog->processor = this;
  dialog->parentWnd.set(parent);
  dialog->ShowWindow(SW_SHOW);
  dialog->loadSpacings();
  return 1;
}

int CAnaDatProcessqv::showDimensionScaleDlg(CWnd* parent) {
  CDlgAnaDataProcessqv* dialog = made(dlgDimensionScale);
  if (!dialog) return 0;
  dialog->processor = this;
  dialog->parentWnd.set(parent);
  dialog->ShowWindow(SW_SHOW);
  dialog->SetForegroundWindow();
  return 1;
}

int CAnaDatProcessqv::showProcessGrayScaleDlg(CWnd*) { return 0; }
