// "Trial Spectral Data Process".
#include "analysis/spectral_post/data_process/DlgSpctmFreqJustify.h"

#include "afx/MessageBox.h"
#include "afxui/DialogTemplate.h"
#include "analysis/spectral_post/data_process/MEGSpctmPrcsFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/trial/SpctmPhaseKeep.h"


namespace {

using D = CDlgSpctmFreqJustify;
using afxui::Control;
using afxui::DialogControl;

DialogControl button(int id, int x, int y, int w, const char* t) {
  return {id, Control::PushButton, t, x, y, w, 14, WS_TABSTOP};
}
DialogControl check(int id, int x, int y, int w, const char* t) {
  return {id, Control::CheckBox, t, x, y, w, 10, WS_TABSTOP};
}

afxui::DialogTemplate makeTemplate() {
  afxui::DialogTemplate t;
  t.id = D::IDD;
  t.caption = "Trial Spectral Data Process";
  t.cx = 271;
  t.cy = 226;
  t.style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.controls = {
      {IDC_STATIC, Control::GroupBox, "Frequency Justification", 7, 7, 257, 60},
      button(D::IDC_NORM_FREQ, 15, 20, 70, "Norm Freq"),
      check(D::IDC_SQRT, 95, 22, 40, "Sqrt"),
      check(D::IDC_POWER, 140, 22, 40, "Power"),
      {IDC_STATIC, Control::Text, "Freq Weight", 15, 44, 50, 8},
      {D::IDC_FREQ_WEIGHT, Control::Edit, "", 70, 42, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP},
      button(D::IDC_NORM_FREQ_SR, 140, 42, 70, "Norm Freq/SR"),
      {IDC_STATIC, Control::GroupBox, "Spectral Signal Space Projection (Dewar Offset)", 7, 74, 257, 36},
      button(D::IDC_SSP, 15, 88, 90, "Signal Space Project.."),
      check(D::IDC_BASELINE, 115, 90, 80, "Compute Baseline"),
      {IDC_STATIC, Control::GroupBox, "Data Normalizing with RMS", 7, 117, 257, 36},
      button(D::IDC_RMS, 15, 131, 90, "Norm (AcAt) RMS..."),
      button(D::IDC_RELOAD, 115, 131, 70, "Re-load Data"),
      check(D::IDC_ALL_TRIALS, 15, 170, 60, "All Trials"),
      {IDOK, Control::DefPushButton, "Exit", 210, 200, 54, 14, WS_TABSTOP},
  };
  return t;
}

// Built during static initialisation, so the template is registered under IDD before the
// constructor passes that number to CDialogEx.
const afxui::DialogTemplateRegistration registerTemplate(makeTemplate());

// The trial's frequency weighting, applied per layer and part, would scale the phase parts too,
// which leaves them no phases: parts 0 to 2 only.
constexpr int kValueParts = 3;

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSpctmFreqJustify, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSpctmFreqJustify, CDialogEx)
  ON_BN_CLICKED(D::IDC_NORM_FREQ, &D::OnNormFreq)
  ON_BN_CLICKED(D::IDC_NORM_FREQ_SR, &D::OnNormFreqSR)
  ON_BN_CLICKED(D::IDC_SSP, &D::OnSsp)
  ON_BN_CLICKED(D::IDC_RMS, &D::OnRms)
  ON_BN_CLICKED(D::IDC_RELOAD, &D::OnReload)
END_MESSAGE_MAP()

CDlgSpctmFreqJustify::CDlgSpctmFreqJustify(CWnd* parent) : CDialogEx(IDD, parent) {}

// The weight is a double, so DDX_Text makes UpdateData fail on text that is not a number; begin()
// then returns false and no command runs on a half-read form.
void CDlgSpctmFreqJustify::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_FREQ_WEIGHT, m_freqWeight);
  DDX_Check(pDX, IDC_ALL_TRIALS, m_allTrials);
  DDX_Check(pDX, IDC_SQRT, m_sqrt);
  DDX_Check(pDX, IDC_POWER, m_power);
  DDX_Check(pDX, IDC_BASELINE, m_baseline);
}

// Hides the window instead of ending the dialog: the base OnOK is not called, so the object, its
// window and its settings stay for the next showing.
void CDlgSpctmFreqJustify::OnOK() { ShowWindow(SW_HIDE); }

// Every command starts here. The controls are read first, so the command sees the ticks and weight
// now on screen; without a window the members keep what the caller set. Dataset and trial are
// looked up afresh on each call, because the list's current entry may have changed since the last
// one.
bool CDlgSpctmFreqJustify::begin() {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return false;
  m_pMEGData = m_pDataSetList ? m_pDataSetList->getSessionData(m_pDataSetList->getCurrentID()) : nullptr;
  m_pTrial = m_pMEGData ? m_pMEGData->getCurrentTrialPt() : nullptr;
  if (!m_pMEGData || !m_pTrial) return false;
  // The flag is the one forTrials() raises, so a second pass over the same dataset is refused
  // while a first one is under way.
  if (m_pMEGData->getProcessing()) {
    AfxMessageBox("The dataset is being processed: try again when it has finished!");
    return false;
  }
  return true;
}

// Needs a successful begin(), since m_pMEGData is used unchecked. With 12 trials and trial 4
// current, first and last are both 4; with All Trials ticked they are 0 and 11. A trial that
// cannot be opened or whose step fails turns the result to 0, but the walk goes on with the next
// one.
template <class Step>
int CDlgSpctmFreqJustify::forTrials(const char* progress, bool alwaysProgress, Step step) {
  CWaitCursor wait;
  m_pMEGData->setProcessing(1);
  const int total = m_pMEGData->getTotalTrial();
  const int first = m_allTrials ? 0 : m_pMEGData->getCurrentTrialIndx();
  const int last = m_allTrials ? total - 1 : first;
  int ok = 1;
  for (int i = first; i <= last; ++i) {
    if ((m_allTrials || alwaysProgress) && progress && GetSafeHwnd()) {
      CString caption;
      caption.Format("%s:%d of %d", progress, i, total);
      SetWindowText(caption);
    }
    CMDTrialqv* trial = m_pMEGData->getTrialqv(i);
    if (!trial) {
      ok = 0;
      continue;
    }
    if (!step(trial)) ok = 0;
    // Runs after the step, whatever it returned, because the sums derive from the spectra that the
    // step has just changed.
    m_pMEGData->computTrialSpctmAllClassDataType(trial, false, false, false, false);
  }
  // Each trial opened unloaded the one before: the last one stays current and is the one held.
  m_pTrial = m_pMEGData->getCurrentTrialPt();
  // The flag is cleared by this plain call, so an early return added above must clear it too, or
  // begin() would refuse every later command on the dataset.
  m_pMEGData->setProcessing(0);
  return ok;
}

int CDlgSpctmFreqJustify::normFreq() {
  // Written as a negated comparison so that a NaN, which is not above 0 either, is refused along
  // with zero and negative weights.
  if (!begin()) return 0;
  // Every trial refuses such a weight, after which the caption would report success.
  if (!(m_freqWeight > 0)) {
    AfxMessageBox("The frequency weight must be above 0!");
    return 0;
  }
  CWnd* button = GetSafeHwnd() ? GetDlgItem(IDC_NORM_FREQ) : nullptr;
  if (button) button->EnableWindow(FALSE);
  const int rc = forTrials("Normalizing with frequency...", false, [&](CMDTrialqv* trial) {
    // Three layers times parts 0 to 2 make nine calls per trial. The step returns 1 regardless, so
    // the command yields 0 only when a trial could not be opened.
    for (int layer = 0; layer < 3; ++layer) {
      for (int part = 0; part < kValueParts; ++part)
        trial->normalizeFreq(m_sqrt ? 1 : 0, m_freqWeight, m_power != 0, layer, part);
    }
    return 1;
  });
  if (GetSafeHwnd()) {
    UpdateData(FALSE);
    SetWindowText("Frequency normalization has been done successfully !");
  }
  if (button) button->EnableWindow(TRUE);
  return rc;
}

// Works on the trial held by begin() alone and returns what m_pProcess returns. It does not go
// through forTrials(), so neither the processing flag nor the recomputing of the sums happens
// here.
int CDlgSpctmFreqJustify::normFreqSR() {
  if (!begin() || !m_pProcess) return 0;
  return m_pProcess->normFreqSR(m_pTrial, m_pMEGData->getSampleRate(), m_freqWeight);
}

int CDlgSpctmFreqJustify::signalSpaceProject() {
  if (!begin() || !m_pProcess) return 0;
  CWnd* button = GetSafeHwnd() ? GetDlgItem(IDC_NORM_FREQ) : nullptr;
  if (button) button->EnableWindow(FALSE);
  const int rc = forTrials("Computing Spectral results:", true, [&](CMDTrialqv* trial) {
    // With the baseline ticked the sums are brought up to date before the offset is removed;
    // forTrials() computes them once more afterwards from the changed channels.
    if (m_baseline) m_pMEGData->computTrialSpctmAllClassDataType(trial, false, false, false, false);
    for (int layer = 0; layer < 3; ++layer) {
      // Passing false asks only for spectra that exist. A layer without a trial header is skipped
      // whole, and a missing channel or one without a spectrum in this layer is passed over
      // singly.
      CSpctmTrialqv* header = trial->getSpctmTrial(false, layer);
      if (!header) continue;
      for (int c = 0; c < trial->getTotalChannel(); ++c) {
        CMDChannelqv* ch = trial->getChannel(c);
        CSpctmChnlqv* s = ch ? ch->getSpctmChnl(false, layer) : nullptr;
        if (s) CSpctmDataPrcsqv::SpatialOffsetTrl_Chnl(header, s);
      }
    }
    return 1;
  });
  if (GetSafeHwnd()) SetWindowText("Spectral operation done!");
  if (button) button->EnableWindow(TRUE);
  return rc;
}

int CDlgSpctmFreqJustify::normRms() {
  if (!begin()) return 0;
  return forTrials("Normalizing with RMS...", false, [](CMDTrialqv* trial) {
    // The normalisation divides the phase parts too, which leaves them no phases: they are put
    // back as they were.
    const CSpctmPhaseKeep phases(trial);
    // The phases must be captured before this call and restored before the step returns, because
    // forTrials() recomputes the summed spectra straight after it.
    trial->normSpctmGlobEachFreqAllChnAllTim_rms();
    phases.restore();
    return 1;
  });
}

int CDlgSpctmFreqJustify::reloadData() {
  if (!begin()) return 0;
  // The null progress text keeps the caption unchanged even when all trials are walked. The
  // reload's own result is the step's result, so one trial that fails to reload makes the command
  // return 0.
  return forTrials(nullptr, false, [](CMDTrialqv* trial) { return trial->reloadSpctmDataAll(); });
}
