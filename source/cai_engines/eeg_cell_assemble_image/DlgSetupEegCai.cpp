// The EEG waveform scan engine's set-up dialog, setupCAAI and the trial normalisation.
#include "source/cai_engines/eeg_cell_assemble_image/DlgSetupEegCai.h"

#include "afx/MessageBox.h"
#include "source/cai_engines/eeg_cell_assemble_image/EEGSrcScanCai.h"
#include "source/cai_engines/source_scan_basic_process/CaiSetupDlgT.h"
#include "source/scan_pipelines/eeg_basic_process/EEGTrialDataNorm.h"
#include "source/scan_pipelines/eeg_basic_process/EEGVolumLocalqvTime.h"

namespace {

const afxui::DialogTemplateRegistration registerSetupEegCai(caiSetupDialogTemplate<CDlgSetupEegCai>());

}  // namespace

template class CCaiSetupDlg<CDialogEx, CEEGSrcScanCaiqv>;

IMPLEMENT_DYNAMIC(CDlgSetupEegCai, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSetupEegCai, CDialogEx)
  ON_BN_CLICKED(CDlgSetupEegCai::IDC_NORMAL_TRIAL, &CDlgSetupEegCai::OnNormalClicked)
  ON_BN_CLICKED(CDlgSetupEegCai::IDC_TEST_NORM, &CDlgSetupEegCai::OnTestNorm)
  ON_BN_CLICKED(CDlgSetupEegCai::IDC_SETUP_MNEX, &CDlgSetupEegCai::OnSetupMnex)
  ON_CBN_SELCHANGE(CDlgSetupEegCai::IDC_SUM_MODE, &CDlgSetupEegCai::OnSumChanged)
END_MESSAGE_MAP()

CDlgSetupEegCai::CDlgSetupEegCai(CWnd* parent) : CCaiSetupDlg(parent) {}

// There is no minimum-norm scan for EEG data: the button does nothing.
void CDlgSetupEegCai::OnSetupMnex() {}

CEEGSrcScanCaiqv::~CEEGSrcScanCaiqv() { caiCloseSetupDialog(m_pDlgSetup); }

int CEEGSrcScanCaiqv::setupCAAI() { return caiOpenSetupDialog(this, m_pDlgSetup); }

int CEEGSrcScanCai::normTrlData(CMDTrialqv* trial) { return caiNormTrial<CEEGTrialDataNormqv>(m_pPipeline, trial); }
