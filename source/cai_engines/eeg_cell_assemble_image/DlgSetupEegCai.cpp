// The EEG waveform scan engine's set-up dialog, setupCAAI and the trial normalisation.
#include "source/cai_engines/eeg_cell_assemble_image/DlgSetupEegCai.h"

#include "afx/MessageBox.h"
#include "source/cai_engines/eeg_cell_assemble_image/EEGSrcScanCai.h"
#include "source/scan_pipelines/eeg_basic_process/EEGTrialDataNorm.h"
#include "source/scan_pipelines/eeg_basic_process/EEGVolumLocalqvTime.h"

#include <new>

namespace {

using C = CDlgSetupEegCai;

// The same template as the MEG engine's set-up dialog.
const afxui::DialogTemplateRegistration registerSetupEegCai({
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

IMPLEMENT_DYNAMIC(CDlgSetupEegCai, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSetupEegCai, CDialogEx)
  ON_BN_CLICKED(CDlgSetupEegCai::IDC_NORMAL_TRIAL, &CDlgSetupEegCai::OnNormalClicked)
  ON_BN_CLICKED(CDlgSetupEegCai::IDC_TEST_NORM, &CDlgSetupEegCai::OnTestNorm)
  ON_BN_CLICKED(CDlgSetupEegCai::IDC_SETUP_MNEX, &CDlgSetupEegCai::OnSetupMnex)
  ON_CBN_SELCHANGE(CDlgSetupEegCai::IDC_SUM_MODE, &CDlgSetupEegCai::OnSumChanged)
END_MESSAGE_MAP()

CDlgSetupEegCai::CDlgSetupEegCai(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgSetupEegCai::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SUM_MODE, m_sumList);
  DDX_Check(pDX, IDC_NORMAL_TRIAL, m_bNormal);
}

BOOL CDlgSetupEegCai::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_sumList.ResetContent();
  for (const char* name : {"Sum Raw", "Sum Abs"}) m_sumList.AddString(CString(name));
  m_sumList.SetCurSel(m_pEngine != nullptr ? m_pEngine->m_nSumMode : 0);
  UpdateData(FALSE);
  return TRUE;
}

void CDlgSetupEegCai::OnNormalClicked() { UpdateData(TRUE); }

void CDlgSetupEegCai::OnTestNorm() {
  UpdateData(TRUE);
  if (m_pEngine != nullptr) m_pEngine->normTrlData(nullptr);
  UpdateData(FALSE);
}

void CDlgSetupEegCai::OnSumChanged() {
  const int i = m_sumList.GetCurSel();
  if (m_pEngine != nullptr && i >= 0 && m_sumList.GetCount() >= 2) m_pEngine->m_nSumMode = i;
}

// There is no minimum-norm scan for EEG data: the button does nothing.
void CDlgSetupEegCai::OnSetupMnex() {}

void CDlgSetupEegCai::OnOK() {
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

void CDlgSetupEegCai::OnCancel() { ShowWindow(SW_HIDE); }

CEEGSrcScanCaiqv::~CEEGSrcScanCaiqv() {
  if (m_pDlgSetup != nullptr) {
    m_pDlgSetup->m_pEngine = nullptr;
    m_pDlgSetup->DestroyWindow();
    delete m_pDlgSetup;
  }
}

int CEEGSrcScanCaiqv::setupCAAI() {
  if (m_pDlgSetup == nullptr) {
    m_pDlgSetup = new (std::nothrow) CDlgSetupEegCai(nullptr);
    if (m_pDlgSetup == nullptr) return 0;
    m_pDlgSetup->m_pEngine = this;
    if (!m_pDlgSetup->Create(CDlgSetupEegCai::IDD, nullptr)) {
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

int CEEGSrcScanCai::normTrlData(CMDTrialqv* trial) {
  if (m_pPipeline == nullptr) return 0;
  if (trial == nullptr) trial = m_pPipeline->mdTrial;
  if (trial == nullptr) return 0;
  CEEGTrialDataNormqv norm;
  return norm.normSelectData4FwdSns(trial, m_pPipeline);
}
