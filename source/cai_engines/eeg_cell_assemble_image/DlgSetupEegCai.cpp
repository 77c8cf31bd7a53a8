// The EEG waveform scan engine's set-up dialog, setupCAAI and the trial normalisation.
#include "source/cai_engines/eeg_cell_assemble_image/DlgSetupEegCai.h"

#include "afx/MessageBox.h"
#include "source/cai_engines/eeg_cell_assemble_image/EEGSrcScanCai.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/cai_engines/source_scan_basic_process/CaiSetupDlgT.h"
#include "source/cai_engines/source_scan_basic_process/MEtrialDataNorm.h"
#include "source/scan_pipelines/eeg_basic_process/EEGVolumLocalqvTime.h"

namespace {

// The template is registered while static objects are constructed, so it is in place before a
// set-up dialog can be opened.
const afxui::DialogTemplateRegistration registerSetupEegCai(caiSetupDialogTemplate<CDlgSetupEegCai>());

}  // namespace

// The header declares this instantiation extern, so the base dialog's members are generated here,
// from the definitions in CaiSetupDlgT.h.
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

// The engine owns the dialog, so it is closed along with the engine.
CEEGSrcScanCaiqv::~CEEGSrcScanCaiqv() { caiCloseSetupDialog(m_pDlgSetup); }

int CEEGSrcScanCaiqv::setupCAAI() { return caiOpenSetupDialog(this, m_pDlgSetup); }

// The pipeline's normTrial and normFactor are written together and only after both the factor and
// the reference to the trial were obtained; on failure the previous pair stays untouched.
int CEEGSrcScanCai::normTrlData(CMDTrialqv* trial) {
  CEEGVolumLocalqvTimeqv* p = m_pPipeline;
  if (p == nullptr) return 0;
  if (trial == nullptr) trial = p->mdTrial;
  if (trial == nullptr) return 0;
  CMEtrialDataNormqv norm;
  norm.m_pDataset = p->megData;
  double factor = 1.0;
  CScanTrialRef held;
  // The control window takes part only when the control state ID is 1. The reference is not tried
  // when no factor was found.
  if (!norm.selectDataFactor4Eeg(trial, p->windowStart[0], p->windowEnd[0], p->windowStart[1], p->windowEnd[1],
                                 p->getControlStateID() == 1 ? 1 : 0, p->goodChannelsOnly, 1, factor) ||
      !held.refer(p->megData, trial))
    return 0;
  p->normTrial = held;
  p->normFactor = factor;
  return 1;
}
