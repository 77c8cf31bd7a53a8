// "Spectral Power/Phase Computing".
#include "analysis/spectral_post/data_process/DlgSpctmPowerPhaseCmpt.h"

#include "afx/MessageBox.h"
#include "afxui/DialogTemplate.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

namespace {

using D = CDlgSpctmPowerPhaseCmpt;
using afxui::Control;

// Buttons enableCommands switches during a run. Exit and "All Trials" are not listed, so they stay
// enabled.
const int kButtons[] = {D::IDC_POWER, D::IDC_MAGNITUDE_RS, D::IDC_MAGNITUDE_IS, D::IDC_PHASE};

// The label becomes the plane name in the trial's spectra; progress prefixes the caption during
// the run and done replaces it at the end.
struct CommandTexts {
  const char* label;
  const char* progress;
  const char* done;
};
// compute indexes this table with the Command value, so the rows must keep the enum's order:
// kMagnitudeIs is 2 and picks "PowerIs".
const CommandTexts kTexts[] = {
    {"Power", "Computing magnitude...", "Magnitude has been done successfully !"},
    {"PowerRs", "Computing magnitude with real data sign...", "Polarity magnitude (RS) has been done successfully !"},
    {"PowerIs", "Computing magnitude with imaging data sign...", "Polarity magnitude (IS) has been done successfully !"},
    {"Phase", "Computing phase...", "Phase computing has been done successfully !"},
};

afxui::DialogTemplate makeTemplate() {
  afxui::DialogTemplate t;
  t.id = D::IDD;
  t.caption = "Spectral Power/Phase Computing";
  t.cx = 188;
  t.cy = 114;
  t.style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.controls = {
      {IDC_STATIC, Control::GroupBox, "Spectral Result Operator", 7, 7, 174, 64},
      {D::IDC_POWER, Control::PushButton, "Power...", 15, 20, 75, 14, WS_TABSTOP},
      {D::IDC_MAGNITUDE_RS, Control::PushButton, "Magnitude RS", 98, 20, 75, 14, WS_TABSTOP},
      {D::IDC_PHASE, Control::PushButton, "Phase...", 15, 44, 75, 14, WS_TABSTOP},
      {D::IDC_MAGNITUDE_IS, Control::PushButton, "Magnitude IS", 98, 44, 75, 14, WS_TABSTOP},
      {D::IDC_ALL_TRIALS, Control::CheckBox, "All Trials", 15, 82, 60, 10, WS_TABSTOP},
      {IDOK, Control::DefPushButton, "Exit", 127, 92, 54, 14, WS_TABSTOP},
  };
  return t;
}

const afxui::DialogTemplateRegistration registerTemplate(makeTemplate());

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSpctmPowerPhaseCmpt, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSpctmPowerPhaseCmpt, CDialogEx)
  ON_BN_CLICKED(D::IDC_POWER, &D::OnPower)
  ON_BN_CLICKED(D::IDC_MAGNITUDE_RS, &D::OnMagnitudeRs)
  ON_BN_CLICKED(D::IDC_MAGNITUDE_IS, &D::OnMagnitudeIs)
  ON_BN_CLICKED(D::IDC_PHASE, &D::OnPhase)
END_MESSAGE_MAP()

CDlgSpctmPowerPhaseCmpt::CDlgSpctmPowerPhaseCmpt(CWnd* parent) : CDialogEx(IDD, parent) {}

void CDlgSpctmPowerPhaseCmpt::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_ALL_TRIALS, m_allTrials);
}

// Exit only hides the window. Ending the dialog is meant for a modal one; this one is kept and
// shown again later.
void CDlgSpctmPowerPhaseCmpt::OnOK() { ShowWindow(SW_HIDE); }

// Does nothing without a window, so compute can also be called on an object whose dialog was never
// created.
void CDlgSpctmPowerPhaseCmpt::enableCommands(BOOL enable) {
  if (!GetSafeHwnd()) return;
  for (int id : kButtons) {
    if (CWnd* b = GetDlgItem(id)) b->EnableWindow(enable);
  }
}

// Runs on the current trial or on all of them and rewrites the channel spectra in place. Returns 0
// without changing data when the controls, dataset or trial cannot be read or the dataset is busy;
// afterwards a trial that cannot be opened or has no channels makes the result 0, but the
// remaining trials are still computed.
int CDlgSpctmPowerPhaseCmpt::compute(Command command) {
  // Brings the check box into m_allTrials; without a window the value already in the member
  // decides.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  m_pMEGData = m_pDataSetList ? m_pDataSetList->getSessionData(m_pDataSetList->getCurrentID()) : nullptr;
  m_pTrial = m_pMEGData ? m_pMEGData->getCurrentTrialPt() : nullptr;
  if (!m_pMEGData || !m_pTrial) return 0;
  const int total = m_pMEGData->getTotalTrial();
  if (total <= 0) return 0;
  // A worker may be writing the same spectra.
  if (m_pMEGData->getProcessing()) {
    AfxMessageBox("The dataset is being processed: try again when it has finished!");
    return 0;
  }
  CWaitCursor wait;
  enableCommands(FALSE);
  // No path returns between setting this flag and clearing it: a bad trial only continues. An
  // early return here would leave the dataset marked as processing, and each later command would
  // be refused.
  m_pMEGData->setProcessing(1);
  const CommandTexts& texts = kTexts[command];
  // With 5 trials and trial 2 current, the range is 2..2, or 0..4 when all trials are chosen.
  const int first = m_allTrials ? 0 : m_pMEGData->getCurrentTrialIndx();
  const int last = m_allTrials ? total - 1 : first;
  int ok = 1;
  for (int i = first; i <= last; ++i) {
    CString caption;
    caption.Format("%s:%d of %d", texts.progress, i, total);
    if (GetSafeHwnd()) SetWindowText(caption);
    CMDTrialqv* trial = m_pMEGData->getTrialqv(i);
    if (!trial || trial->getTotalChannel() <= 0) {
      ok = 0;
      continue;
    }
    for (int c = 0; c < trial->getTotalChannel(); ++c) {
      CMDChannelqv* ch = trial->getChannel(c);
      // The layers are 0 active, 1 control and 2 result; a channel lacking one of them is skipped
      // for that layer without counting as a failure.
      for (int layer = 0; ch && layer < 3; ++layer) {
        CSpctmChnlqv* s = ch->getSpctmChnl(false, layer);
        if (!s) continue;
        if (command == kPhase) {
          s->computePhase();
        } else {
          s->computeMagnitude();
          // The sign goes onto a magnitude that exists already, so this must follow
          // computeMagnitude. Mode 1 serves the RS button and 2 the IS button; kPower leaves the
          // magnitude as computed.
          if (command != kPower) s->setPolarity2Magnitude(command == kMagnitudeRs ? 1 : 2);
        }
        // Stored before the loop moves on, because opening the next trial unloads this one.
        s->storeSpctmResult();
      }
    }
    m_pMEGData->computTrialSpctmAllClassDataType(trial, false, false, false, false);
    for (int layer = 0; layer < 3; ++layer) {
      // Plane 3 is the phase and 2 the magnitude. The three magnitude commands share plane 2, so
      // only the label tells which of them ran last.
      if (CSpctmTrialqv* h = trial->getSpctmTrial(false, layer)) h->m_planeName[command == kPhase ? 3 : 2] = texts.label;
    }
  }
  // Each trial opened unloaded the one before: the last one stays current and is the one held.
  m_pTrial = m_pMEGData->getCurrentTrialPt();
  m_pMEGData->setProcessing(0);
  if (GetSafeHwnd()) SetWindowText(texts.done);
  enableCommands(TRUE);
  return ok;
}
