// The waveform scan engine's set-up dialog, setupCAAI and the trial normalisation.
#include "source/cai_engines/meg_cell_assemble_image/DlgSetupCAAI.h"

#include "source/cai_engines/meg_cell_assemble_image/MEGVolumScanCAI.h"
#include "source/cai_engines/source_scan_basic_process/CaiSetupDlgT.h"
#include "source/scan_pipelines/meg_basic_process/MEGTrialDataNorm.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/scanning_solvers/meg_min_nml_mrm/MEGVolumLocal02MNL.h"

#include <new>

namespace {

// Registered during static initialisation, so the template is known before any dialog of this
// class is created.
const afxui::DialogTemplateRegistration registerSetupCAAI(caiSetupDialogTemplate<CDlgSetupCAAI>());

}  // namespace

// The one instantiation behind the header's extern template; it needs the member definitions from
// CaiSetupDlgT.h.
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
  // Without an engine, or when the solver cannot be allocated, the button does nothing.
  CMEGVolumLocal02MNLSqv* solver = m_pEngine != nullptr ? m_pEngine->minNormSolver() : nullptr;
  if (solver != nullptr) solver->showDlgMneRoletSet();
}

// The dialog goes first, because its handlers reach the solver through this engine.
CMEGVolumScanCAIqv::~CMEGVolumScanCAIqv() {
  caiCloseSetupDialog(m_pDlgSetup);
  delete m_pMinNorm;
}

CMEGVolumLocal02MNLSqv* CMEGVolumScanCAIqv::minNormSolver() {
  // A failed allocation leaves the pointer null, so the next call tries again; after a success the
  // same solver is returned until the destructor deletes it.
  if (m_pMinNorm == nullptr) m_pMinNorm = new (std::nothrow) CMEGVolumLocal02MNLSqv;
  return m_pMinNorm;
}

int CMEGVolumScanCAIqv::setupCAAI() { return caiOpenSetupDialog(this, m_pDlgSetup); }

int CMEGVolumScanCAI::normTrlData(CMDTrialqv* trial) { return caiNormTrial<CMEGTrialDataNormqv>(m_pPipeline, trial); }
