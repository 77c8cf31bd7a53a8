// The set-up dialog's template and member definitions (CaiSetupDlg.h), and the engine side of
// the dialog: opening it, closing it with the engine and the trial normalisation it tests.
// Included by the file of each engine that instantiates them.
#pragma once

#include "source/cai_engines/source_scan_basic_process/CaiSetupDlg.h"

#include "afx/MessageBox.h"

#include <new>

class CMDTrialqv;

// The dialog template of Dialog (a CCaiSetupDlg); each engine's library registers it as its
// own resource.
template <class Dialog>
afxui::DialogTemplate caiSetupDialogTemplate() {
  using C = Dialog;
  return {
      .id = C::IDD,
      .caption = "Setup  Parameters for CAI",
      .cx = 144,
      .cy = 128,
      .fontName = "MS Shell Dlg",
      .fontSize = 8,
      .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls = {
          {C::IDC_NORMAL_TRIAL, afxui::Control::CheckBox, "Normal Trial for Source Scan", 18, 14, 106, 10,
           BS_AUTOCHECKBOX | WS_TABSTOP},
          {C::IDC_TEST_NORM, afxui::Control::PushButton, "Test Norm...", 17, 29, 60, 14, WS_TABSTOP},
          {C::IDC_SUM_MODE, afxui::Control::DropDownList, "", 15, 54, 66, 75,
           CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
          {C::IDC_SETUP_MNEX, afxui::Control::PushButton, "Setup MNEX", 14, 74, 50, 14, WS_TABSTOP},
          {IDOK, afxui::Control::DefPushButton, "OK", 7, 107, 50, 14, WS_TABSTOP},
          {IDCANCEL, afxui::Control::PushButton, "Cancel", 72, 107, 50, 14, WS_TABSTOP},
      }};
}

template <class DialogBase, class Engine>
void CCaiSetupDlg<DialogBase, Engine>::DoDataExchange(CDataExchange* pDX) {
  DialogBase::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SUM_MODE, m_sumList);
  DDX_Check(pDX, IDC_NORMAL_TRIAL, m_bNormal);
}

template <class DialogBase, class Engine>
BOOL CCaiSetupDlg<DialogBase, Engine>::OnInitDialog() {
  DialogBase::OnInitDialog();
  m_sumList.ResetContent();
  for (const char* name : {"Sum Raw", "Sum Abs"}) m_sumList.AddString(CString(name));
  m_sumList.SetCurSel(m_pEngine != nullptr ? m_pEngine->m_nSumMode : 0);
  this->UpdateData(FALSE);
  return TRUE;
}

template <class DialogBase, class Engine>
void CCaiSetupDlg<DialogBase, Engine>::OnNormalClicked() {
  this->UpdateData(TRUE);
}

template <class DialogBase, class Engine>
void CCaiSetupDlg<DialogBase, Engine>::OnTestNorm() {
  this->UpdateData(TRUE);
  if (m_pEngine != nullptr) m_pEngine->normTrlData(nullptr);
  this->UpdateData(FALSE);
}

template <class DialogBase, class Engine>
void CCaiSetupDlg<DialogBase, Engine>::OnSumChanged() {
  const int i = m_sumList.GetCurSel();
  if (m_pEngine != nullptr && i >= 0 && m_sumList.GetCount() >= 2) m_pEngine->m_nSumMode = i;
}

template <class DialogBase, class Engine>
void CCaiSetupDlg<DialogBase, Engine>::OnOK() {
  if (!this->UpdateData(TRUE)) return;
  if (m_pEngine != nullptr && m_pEngine->m_pPipeline != nullptr) {
    if (m_pEngine->m_bProcessing.load() != 0) {
      ::AfxMessageBox(CString("The settings cannot change while a scan runs."), MB_OK);
      return;
    }
    m_pEngine->m_pPipeline->normVoxLfRms = m_bNormal ? 1 : 0;
  }
  this->ShowWindow(SW_HIDE);
}

template <class DialogBase, class Engine>
void CCaiSetupDlg<DialogBase, Engine>::OnCancel() {
  this->ShowWindow(SW_HIDE);
}

// The engine's modeless dialog `dialog`, made the first time (null and 0 when it cannot be
// made), shown with the engine's settings; 1.
template <class Dialog, class Engine>
int caiOpenSetupDialog(Engine* engine, Dialog*& dialog) {
  if (dialog == nullptr) {
    dialog = new (std::nothrow) Dialog(nullptr);
    if (dialog == nullptr) return 0;
    dialog->m_pEngine = engine;
    if (!dialog->Create(Dialog::IDD, nullptr)) {
      delete dialog;
      dialog = nullptr;
      return 0;
    }
  }
  dialog->m_pEngine = engine;
  dialog->ShowWindow(SW_SHOWNORMAL);
  dialog->m_sumList.SetCurSel(engine->m_nSumMode);
  if (engine->m_pPipeline != nullptr) dialog->m_bNormal = engine->m_pPipeline->normVoxLfRms ? TRUE : FALSE;
  dialog->UpdateData(FALSE);
  return 1;
}

// Closes and deletes the engine's dialog, which no longer refers to the engine.
template <class Dialog>
void caiCloseSetupDialog(Dialog* dialog) {
  if (dialog != nullptr) {
    dialog->m_pEngine = nullptr;
    dialog->DestroyWindow();
    delete dialog;
  }
}

// The pipeline's normalisation factor of the trial (null: the pipeline's current trial) by
// the pipeline's trial normalisation Norm.
template <class Norm, class Pipeline>
int caiNormTrial(Pipeline* pipeline, CMDTrialqv* trial) {
  if (pipeline == nullptr) return 0;
  if (trial == nullptr) trial = pipeline->mdTrial;
  if (trial == nullptr) return 0;
  Norm norm;
  return norm.normSelectData4FwdSns(trial, pipeline);
}
