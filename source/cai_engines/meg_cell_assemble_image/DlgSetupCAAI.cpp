// The waveform scan engine's set-up dialog, setupCAAI and the trial normalisation.
#include "source/cai_engines/meg_cell_assemble_image/DlgSetupCAAI.h"

#include "afx/MessageBox.h"
#include "source/cai_engines/meg_cell_assemble_image/MEGVolumScanCAI.h"
#include "source/scan_pipelines/meg_basic_process/MEGTrialDataNorm.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

#include <new>

namespace {

using C = CDlgSetupCAAI;

const afxui::DialogTemplateRegistration registerSetupCAAI({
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
        {C::IDC_SUM_MODE, afxui::Control::DropDownList, "", 15, 54, 66, 75, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {C::IDC_SETUP_MNEX, afxui::Control::PushButton, "Setup MNEX", 14, 74, 50, 14, WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 7, 107, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 72, 107, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSetupCAAI, CDialog)

BEGIN_MESSAGE_MAP(CDlgSetupCAAI, CDialog)
  ON_BN_CLICKED(CDlgSetupCAAI::IDC_NORMAL_TRIAL, &CDlgSetupCAAI::OnNormalClicked)
  ON_BN_CLICKED(CDlgSetupCAAI::IDC_TEST_NORM, &CDlgSetupCAAI::OnTestNorm)
  ON_BN_CLICKED(CDlgSetupCAAI::IDC_SETUP_MNEX, &CDlgSetupCAAI::OnSetupMnex)
  ON_CBN_SELCHANGE(CDlgSetupCAAI::IDC_SUM_MODE, &CDlgSetupCAAI::OnSumChanged)
END_MESSAGE_MAP()

CDlgSetupCAAI::CDlgSetupCAAI(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgSetupCAAI::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SUM_MODE, m_sumList);
  DDX_Check(pDX, IDC_NORMAL_TRIAL, m_bNormal);
}

BOOL CDlgSetupCAAI::OnInitDialog() {
  CDialog::OnInitDialog();
  m_sumList.ResetContent();
  for (const char* name : {"Sum Raw", "Sum Abs"}) m_sumList.AddString(CString(name));
  m_sumList.SetCurSel(m_pEngine != nullptr ? m_pEngine->m_nSumMode : 0);
  UpdateData(FALSE);
  return TRUE;
}

void CDlgSetupCAAI::OnNormalClicked() { UpdateData(TRUE); }

void CDlgSetupCAAI::OnTestNorm() {
  UpdateData(TRUE);
  if (m_pEngine != nullptr) m_pEngine->normTrlData(nullptr);
  UpdateData(FALSE);
}

void CDlgSetupCAAI::OnSumChanged() {
  const int i = m_sumList.GetCurSel();
  if (m_pEngine != nullptr && i >= 0 && m_sumList.GetCount() >= 2) m_pEngine->m_nSumMode = i;
}

void CDlgSetupCAAI::OnSetupMnex() {
  ::AfxMessageBox(CString("The minimum-norm scan is not available."), MB_OK);
}

void CDlgSetupCAAI::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_pEngine != nullptr && m_pEngine->m_pPipeline != nullptr) {
    if (m_pEngine->m_bProcessing.load() != 0) {
      ::AfxMessageBox(CString("The settings cannot change while a scan runs."), MB_OK);
      return;
    }
    m_pEngine->m_pPipeline->normVoxLfRms = m_bNormal ? 1 : 0;
  }
  ShowWindow(SW_HIDE);
}

void CDlgSetupCAAI::OnCancel() { ShowWindow(SW_HIDE); }

CMEGVolumScanCAIqv::~CMEGVolumScanCAIqv() {
  if (m_pDlgSetup != nullptr) {
    m_pDlgSetup->m_pEngine = nullptr;
    m_pDlgSetup->DestroyWindow();
    delete m_pDlgSetup;
  }
}

int CMEGVolumScanCAIqv::setupCAAI() {
  if (m_pDlgSetup == nullptr) {
    m_pDlgSetup = new (std::nothrow) CDlgSetupCAAI(nullptr);
    if (m_pDlgSetup == nullptr) return 0;
    m_pDlgSetup->m_pEngine = this;
    if (!m_pDlgSetup->Create(CDlgSetupCAAI::IDD, nullptr)) {
      delete m_pDlgSetup;
      m_pDlgSetup = nullptr;
      return 0;
    }
  }
  m_pDlgSetup->m_pEngine = this;
  m_pDlgSetup->ShowWindow(SW_SHOWNORMAL);
  m_pDlgSetup->m_sumList.SetCurSel(m_nSumMode);
  if (m_pPipeline != nullptr) m_pDlgSetup->m_bNormal = m_pPipeline->normVoxLfRms ? TRUE : FALSE;
  m_pDlgSetup->UpdateData(FALSE);
  return 1;
}

int CMEGVolumScanCAI::normTrlData(CMDTrialqv* trial) {
  if (m_pPipeline == nullptr) return 0;
  if (trial == nullptr) trial = m_pPipeline->mdTrial;
  if (trial == nullptr) return 0;
  CMEGTrialDataNormqv norm;
  return norm.normSelectData4FwdSns(trial, m_pPipeline);
}
