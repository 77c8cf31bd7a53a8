// The waveform scan engine's set-up dialog, setupCAAI and the trial normalisation.
#include "source/cai_engines/meg_cell_assemble_image/DlgSetupCAAI.h"

#include "afx/MessageBox.h"
#include "source/cai_engines/meg_cell_assemble_image/MEGVolumScanCAI.h"
#include "source/cai_engines/source_scan_basic_process/CaiSetupDlgT.h"
#include "source/scan_pipelines/meg_basic_process/MEGTrialDataNorm.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

namespace {

const afxui::DialogTemplateRegistration registerSetupCAAI(caiSetupDialogTemplate<CDlgSetupCAAI>());

}  // namespace

template class CCaiSetupDlg<CDialog, CMEGVolumScanCAIqv>;

IMPLEMENT_DYNAMIC(CDlgSetupCAAI, CDialog)

BEGIN_MESSAGE_MAP(CDlgSetupCAAI, CDialog)
  ON_BN_CLICKED(CDlgSetupCAAI::IDC_NORMAL_TRIAL, &CDlgSetupCAAI::OnNormalClicked)
  ON_BN_CLICKED(CDlgSetupCAAI::IDC_TEST_NORM, &CDlgSetupCAAI::OnTestNorm)
  ON_BN_CLICKED(CDlgSetupCAAI::IDC_SETUP_MNEX, &CDlgSetupCAAI::OnSetupMnex)
  ON_CBN_SELCHANGE(CDlgSetupCAAI::IDC_SUM_MODE, &CDlgSetupCAAI::OnSumChanged)
END_MESSAGE_MAP()

CDlgSetupCAAI::CDlgSetupCAAI(CWnd* parent) : CCaiSetupDlg(parent) {}

void CDlgSetupCAAI::OnSetupMnex() {
  ::AfxMessageBox(CString("The minimum-norm scan is not available."), MB_OK);
}

CMEGVolumScanCAIqv::~CMEGVolumScanCAIqv() { caiCloseSetupDialog(m_pDlgSetup); }

int CMEGVolumScanCAIqv::setupCAAI() { return caiOpenSetupDialog(this, m_pDlgSetup); }

int CMEGVolumScanCAI::normTrlData(CMDTrialqv* trial) { return caiNormTrial<CMEGTrialDataNormqv>(m_pPipeline, trial); }
