// The ICA settings dialogs' shared handlers, validation and worker.
#include "analysis/ica_process_bin/DlgIcaSettingsBase.h"

#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/ica_process_bin/MeIcaRun.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/dialogs/TrialTriggerList.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/MessageBox.h"

#include <algorithm>

using D = CDlgIcaSettingsBase;

// Runs the settings dialog and the ICA computation started from it. Members mirror the controls
// through DoDataExchange, except the drop-down lists, whose handlers copy the chosen index.
// Loading fills the members from the controller and then takes the dataset's selection; storing
// checks them and copies them back, and OnStart launches the worker only after that has succeeded.
// The worker hands its texts over under statusLock, and OnStatus and OnDone show them on the
// dialog's thread. The dataset stays claimed until icaWorker, or a failed start, releases it.
bool CDlgIcaSettingsBase::registerTemplate(UINT id, const char* caption, const char* optionText, bool lags) {
  using afxui::Control;
  // For values the handlers derive from the start and end points, which the user may read but not
  // type.
  constexpr DWORD kRead = ES_AUTOHSCROLL | ES_READONLY;
  afxui::DialogTemplate t{.id = id, .caption = caption, .cx = 330, .cy = 250, .fontName = "MS Shell Dlg",
                          .fontSize = 8, .style = DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, .controls = {}};
  t.controls = {
      {IDC_STATIC, Control::Text, "Modality", 7, 9, 40, 8},
      {IDC_MODALITY_BOX, Control::DropDownList, "", 50, 7, 60, 60, WS_DISABLED},
      {IDC_DISABLED_EDIT, Control::Edit, "", 116, 7, 40, 14, ES_AUTOHSCROLL | WS_DISABLED},
      {IDC_STATIC, Control::Text, "Tral Trigger", 7, 27, 40, 8},
      {IDC_TRIAL_KIND, Control::DropDownList, "", 50, 25, 106, 80, WS_VSCROLL},
      {IDC_GOOD_TRIALS, Control::CheckBox, "Good Trials", 162, 26, 52, 10},
      {IDC_RECORDED_TRIALS, Control::CheckBox, "Recorded trials", 218, 26, 60, 10},
      {IDC_STATIC, Control::Text, "Select Trials", 162, 42, 44, 8},
      {IDC_SELECTED_TRIALS, Control::Edit, "", 218, 40, 40, 14, ES_AUTOHSCROLL | WS_DISABLED},
      {IDC_GOOD_CHANNELS, Control::CheckBox, "Good Channel", 7, 44, 56, 10},
      {IDC_VISIBLE_CHANNELS, Control::CheckBox, "Visible Channels", 66, 44, 64, 10},
      {IDC_CHANNEL_MODALITY, Control::DropDownList, "", 7, 58, 60, 60},
      {IDC_STATIC, Control::GroupBox, "Time Data Parameters", 7, 76, 316, 60},
      {IDC_STATIC, Control::Text, "Points", 14, 88, 40, 8},
      {IDC_STATIC, Control::Text, "Time (ms)", 14, 104, 40, 8},
      {IDC_STATIC, Control::Text, "Start Point", 60, 80, 50, 8},
      {IDC_STATIC, Control::Text, "End Point", 116, 80, 50, 8},
      {IDC_FIRST, Control::Edit, "", 60, 86, 50, 14, ES_AUTOHSCROLL},
      {IDC_LAST, Control::Edit, "", 116, 86, 50, 14, ES_AUTOHSCROLL},
      {IDC_FIRST_MS, Control::Edit, "", 60, 102, 50, 14, kRead},
      {IDC_LAST_MS, Control::Edit, "", 116, 102, 50, 14, kRead},
      {IDC_STATIC, Control::Text, "Select Size", 172, 88, 40, 8},
      {IDC_COUNT, Control::Edit, "", 214, 86, 50, 14, kRead},
      {IDC_DURATION, Control::Edit, "", 214, 102, 50, 14, ES_AUTOHSCROLL | WS_DISABLED},
      {IDC_CHECK_SELECT, Control::PushButton, "Check Select", 14, 118, 56, 13},
      {IDC_SELECT_ALL, Control::PushButton, "Select All", 74, 118, 56, 13},
      {IDC_STATIC, Control::GroupBox, "Active Window", 7, 140, 316, 30},
      {IDC_GET_ACTIVE, Control::PushButton, "Get Data Active", 14, 152, 64, 13},
      {IDC_DC_OFFSET, Control::CheckBox, "DC Offset", 84, 154, 48, 10},
      {IDC_FILTER, Control::CheckBox, "Filter", 136, 154, 36, 10},
      {IDC_SETUP_FILTER, Control::PushButton, "Setup Filter", 176, 152, 56, 13},
      {IDC_MULTI_TRIAL, Control::CheckBox, "Multi-trial Results", 7, 176, 76, 10},
      {IDC_TARGET_TRIAL, Control::DropDownList, "", 86, 174, 110, 80, WS_VSCROLL},
      {IDC_DISCARD_WORK, Control::CheckBox, "Discard Work Trial for Multi-trial Results", 200, 176, 124, 10},
      {IDC_STATIC, Control::Text, "ICA Number", 7, 194, 44, 8},
      {IDC_ICA_NUMBER, Control::Edit, "", 52, 192, 30, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Channel Number", 88, 194, 56, 8},
      {IDC_CHANNEL_NUMBER, Control::Edit, "", 146, 192, 30, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "ICA Name", 182, 194, 36, 8},
      {IDC_ICA_NAME, Control::Edit, "", 220, 192, 100, 14, ES_AUTOHSCROLL},
      {IDC_ALGORITHM, Control::DropDownList, "", 7, 212, 90, 80},
      {IDC_ALGORITHM_TYPE, Control::DropDownList, "", 102, 212, 80, 80},
      {IDC_OPTION, Control::CheckBox, optionText, 188, 213, 136, 10},
      {IDC_CHECK_KERNEL, Control::PushButton, "Check Kernel...", 7, 231, 60, 14},
      {IDC_START, Control::PushButton, "Start", 160, 231, 50, 14},
      {IDC_STOP, Control::PushButton, "Stop", 214, 231, 50, 14, WS_DISABLED},
      {IDOK, Control::DefPushButton, "Exit", 268, 231, 50, 14},
  };
  // Only a template registered with lags gets this field, so code that uses IDC_LAGS must first
  // test that the control exists.
  if (lags) {
    t.controls.push_back({IDC_STATIC, Control::Text, "ICA Diag Matrix", 72, 233, 50, 8});
    t.controls.push_back({IDC_LAGS, Control::Edit, "", 124, 231, 30, 14, ES_AUTOHSCROLL});
  }
  return afxui::registerDialogTemplate(std::move(t));
}

BEGIN_MESSAGE_MAP(CDlgIcaSettingsBase, CDialog)
  ON_CBN_SELCHANGE(D::IDC_CHANNEL_MODALITY, &D::OnModality)
  ON_CBN_SELCHANGE(D::IDC_TRIAL_KIND, &D::OnTrialKind)
  ON_CBN_SELCHANGE(D::IDC_TARGET_TRIAL, &D::OnTargetTrial)
  ON_CBN_SELCHANGE(D::IDC_ALGORITHM, &D::OnAlgorithm)
  ON_CBN_SELCHANGE(D::IDC_ALGORITHM_TYPE, &D::OnAlgorithmType)
  ON_BN_CLICKED(D::IDC_SETUP_FILTER, &D::OnSetupFilter)
  ON_BN_CLICKED(D::IDC_CHECK_SELECT, &D::OnCheckSelect)
  ON_BN_CLICKED(D::IDC_SELECT_ALL, &D::OnSelectAll)
  ON_BN_CLICKED(D::IDC_GET_ACTIVE, &D::OnGetActive)
  ON_BN_CLICKED(D::IDC_CHECK_KERNEL, &D::OnCheckKernel)
  ON_BN_CLICKED(D::IDC_START, &D::OnStart)
  ON_BN_CLICKED(D::IDC_STOP, &D::OnStop)
  ON_MESSAGE(D::WM_ICA_STATUS, &D::OnStatus)
  ON_MESSAGE(D::WM_ICA_DONE, &D::OnDone)
END_MESSAGE_MAP()

CDlgIcaSettingsBase::CDlgIcaSettingsBase(UINT id, const char* title) : CDialog(id, nullptr), m_strTitle(title) {}

// The order matters: raising stop first lets a run end early, and waiting comes before status is
// cleared because the worker may still call it. The callback captures this dialog, so it must not
// outlive it. The controller is not owned and has to be alive here.
CDlgIcaSettingsBase::~CDlgIcaSettingsBase() {
  stop.store(1);
  worker.wait();
  if (m_pRun) m_pRun->status = nullptr;
}

void CDlgIcaSettingsBase::bindRun(CMeIcaRun* run, CArrayMEDataSetqv* list) {
  m_pRun = run;
  m_pList = list;
}

// Fetches both pointers anew, so callers use it before touching m_pData or m_pTrial instead of
// relying on earlier values. A dataset without a trial leaves m_pData set but still gives false.
bool CDlgIcaSettingsBase::refreshData() {
  m_pData = m_pList ? m_pList->getSessionData(-1) : nullptr;
  m_pTrial = m_pData ? m_pData->getTrialqv(-1) : nullptr;
  return m_pTrial != nullptr;
}

// Binds the control members and moves values both ways: UpdateData(TRUE) reads the controls,
// UpdateData(FALSE) writes them. A handler that ends with UpdateData(FALSE) overwrites whatever
// was typed since the last read. List selections are not moved here, only their controls bound.
void CDlgIcaSettingsBase::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_TRIAL_KIND, m_comboTrialKind);
  DDX_Control(pDX, IDC_CHANNEL_MODALITY, m_comboModality);
  DDX_Control(pDX, IDC_TARGET_TRIAL, m_comboTarget);
  DDX_Control(pDX, IDC_ALGORITHM, m_comboAlgorithm);
  DDX_Control(pDX, IDC_ALGORITHM_TYPE, m_comboType);
  DDX_Control(pDX, IDC_START, m_btnStart);
  DDX_Control(pDX, IDC_STOP, m_btnStop);
  DDX_Control(pDX, IDOK, m_btnExit);
  DDX_Check(pDX, IDC_GOOD_TRIALS, m_nGoodTrials);
  DDX_Check(pDX, IDC_RECORDED_TRIALS, m_nRecordedTrials);
  DDX_Text(pDX, IDC_SELECTED_TRIALS, m_nSelectedTrials);
  DDX_Check(pDX, IDC_GOOD_CHANNELS, m_nGoodChannels);
  DDX_Check(pDX, IDC_VISIBLE_CHANNELS, m_nVisibleChannels);
  DDX_Text(pDX, IDC_FIRST, m_nFirst);
  DDX_Text(pDX, IDC_LAST, m_nLast);
  DDX_Text(pDX, IDC_FIRST_MS, m_dFirstMs);
  DDX_Text(pDX, IDC_LAST_MS, m_dLastMs);
  DDX_Text(pDX, IDC_COUNT, m_nCount);
  DDX_Text(pDX, IDC_DURATION, m_dDuration);
  DDX_Check(pDX, IDC_DC_OFFSET, m_nDcOffset);
  DDX_Check(pDX, IDC_FILTER, m_nFilter);
  DDX_Check(pDX, IDC_MULTI_TRIAL, m_nMultiTrial);
  DDX_Text(pDX, IDC_ICA_NUMBER, m_nIcaNumber);
  DDX_Text(pDX, IDC_CHANNEL_NUMBER, m_nChannelNumber);
  DDX_Text(pDX, IDC_ICA_NAME, m_strIcaName);
  DDX_Check(pDX, IDC_OPTION, m_nOption);
  // The field is missing from templates registered without lags, and m_nLagCount then keeps its
  // value.
  if (GetDlgItem(IDC_LAGS)) DDX_Text(pDX, IDC_LAGS, m_nLagCount);
}

BOOL CDlgIcaSettingsBase::OnInitDialog() {
  // The base call comes first because it runs the data exchange that binds the combo box members
  // filled below.
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_ICA), TRUE);
  m_comboModality.ResetContent();
  for (const char* m : {"All", "MEG", "EEG"}) m_comboModality.AddString(m);
  m_comboModality.SetCurSel(m_nModality);
  int count = 0;
  const char* const* names = algorithmNames(count);
  m_comboAlgorithm.ResetContent();
  for (int i = 0; i < count; ++i) m_comboAlgorithm.AddString(names[i]);
  m_comboAlgorithm.SetCurSel(m_nAlgorithm);
  m_comboType.ResetContent();
  // The labels count from 1 but the stored index from 0: m_nAlgorithmType 0 selects the entry
  // numbered 1, and 8 the one numbered 9.
  for (int i = 1; i <= 9; ++i) {
    CString text;
    text.Format(typeFormat(), i);
    m_comboType.AddString(text);
  }
  m_comboType.SetCurSel(m_nAlgorithmType);
  SetWindowText(m_strTitle);
  enableRunControls(false);
  return TRUE;
}

// Hides the window instead of calling the base, whose EndDialog is meant for modal dialogs; this
// one is made with Create and is shown again later with its members intact.
void CDlgIcaSettingsBase::OnOK() { ShowWindow(SW_HIDE); }
void CDlgIcaSettingsBase::OnCancel() {
  // During a run closing is ignored, so the window stays up for the status messages and the Stop
  // button.
  if (!isRunning()) ShowWindow(SW_HIDE);
}

void CDlgIcaSettingsBase::OnModality() {
  // GetCurSel gives -1 when nothing is chosen; the earlier modality is then kept.
  if (m_comboModality.GetCount() > 0 && m_comboModality.GetCurSel() >= 0) m_nModality = m_comboModality.GetCurSel();
}

void CDlgIcaSettingsBase::OnTrialKind() {
  // Takes in pending edits before the closing UpdateData(FALSE) would overwrite them. While the
  // window is hidden the members count as current and are not read back.
  if (IsWindowVisible()) UpdateData(TRUE);
  // No selection (-1) becomes 0, the current trial.
  m_nTrialKind = std::max(0, m_comboTrialKind.GetCurSel());
  applyTrialKind();
  UpdateData(FALSE);
}

void CDlgIcaSettingsBase::OnTargetTrial() {
  if (IsWindowVisible()) UpdateData(TRUE);
  m_nTargetTrial = std::max(0, m_comboTarget.GetCurSel());
  UpdateData(FALSE);
}

void CDlgIcaSettingsBase::OnAlgorithm() { m_nAlgorithm = std::max(0, m_comboAlgorithm.GetCurSel()); }
void CDlgIcaSettingsBase::OnAlgorithmType() { m_nAlgorithmType = std::max(0, m_comboType.GetCurSel()); }

void CDlgIcaSettingsBase::OnSetupFilter() {
  if (!m_pRun || !m_pRun->filter) {
    AfxMessageBox("Filter pointer is NULL");
    return;
  }
  refreshData();
  m_pRun->filter->filterButterworthSettings(m_pData, m_pList, m_pRun->filterParent);
}

// Rebuilds the list as two fixed entries followed by the marker names, then restores the choice as
// far as it still exists. It starts by reading the controls, so a caller that has just changed
// members must write them out with UpdateData(FALSE) first.
int CDlgIcaSettingsBase::fillTrialKinds() {
  UpdateData(TRUE);
  m_comboTrialKind.ResetContent();
  m_comboTrialKind.AddString("Current Trial");
  m_comboTrialKind.AddString("All Trials");
  int markers = 0;
  if (refreshData()) {
    CMarkerManagerqv* triggers = m_pData->getTrigManager();
    markers = triggers->getTotalMarkqv();
    for (int i = 0; i < markers; ++i)
      if (CMarkerDataqv* m = triggers->getMarker(i, false)) m_comboTrialKind.AddString(m->getName());
  }
  // With three markers the valid indices are 0 to 4, so a remembered 6 becomes 4; without data
  // only 0 and 1 remain.
  m_nTrialKind = std::clamp(m_nTrialKind, 0, markers + 1);
  m_comboTrialKind.SetCurSel(m_nTrialKind);
  applyTrialKind();
  UpdateData(FALSE);
  return 1;
}

// Turns the chosen kind into a trial mode, a marker, the number of selected trials and the trial
// that takes the result. Mode and marker go straight into the controller's settings;
// storeToSettings later checks the mode but does not copy either from the dialog. Returns 0,
// changing none of these, without a controller or trial.
int CDlgIcaSettingsBase::applyTrialKind() {
  if (!m_pRun || !refreshData()) return 0;
  int recorded = 0, virtualTrials = 0;
  const int R = m_pData->getTrialRecordVirtual(recorded, virtualTrials, 0);
  CIcaRunSettings& s = m_pRun->settings;
  const int current = m_pData->getCurrentTrialIndx();
  if (R <= 1 || m_nTrialKind == 0) {
    // With at most one trial the other kinds have no meaning, so the choice itself is reset as
    // well.
    if (R <= 1) m_nTrialKind = 0;
    s.marker = nullptr;
    s.trialMode = 0;
    m_nSelectedTrials = 1;
    m_nTargetTrial = current;
  } else if (m_nTrialKind == 1) {
    s.marker = nullptr;
    s.trialMode = 1;
    m_nSelectedTrials = R;
    m_nMultiTrial = 1;
    // Trials count from 0: of five trials, number 4 takes the result.
    m_nTargetTrial = R - 1;
  } else {
    s.trialMode = 2;
    // The two fixed entries come before the markers, so kind 2 is marker 0 and kind 5 is marker 3.
    s.marker = m_pData->getTrigManager()->getMarker(m_nTrialKind - 2, true);
    // A marker that cannot be fetched counts as having no trials; the target then stays at the
    // current trial and no search is made.
    m_nSelectedTrials = s.marker ? static_cast<int>(s.marker->getTotalTrgMrkPts()) : 0;
    m_nTargetTrial = current;
    if (m_nSelectedTrials > 0) {
      m_nMultiTrial = 1;
      // The last virtual trial made from the marker's trigger holds the result, else (when the
      // user agrees to search them all) the last trial of any kind made from it, else the last
      // trial. The search opens trials: the current one is opened again.
      const trialtrigger::Rules rules{trialtrigger::Rules::Match::ClassSource, false};
      const int found = trialtrigger::findResultTrial(*m_pData, *s.marker, rules, R, virtualTrials);
      m_nTargetTrial = found >= 0 ? found : R - 1;
      m_pTrial = m_pData->getTrialqv(current);
    }
  }
  // The range test is needed because loadFromSettings applies the trial kind before it fills the
  // target list, which may still be empty or hold an older set of trials.
  if (m_nTargetTrial >= 0 && m_nTargetTrial < m_comboTarget.GetCount()) m_comboTarget.SetCurSel(m_nTargetTrial);
  return 1;
}

// Reads the selection into a local window first, so the controller's settings change only when
// toController is set. The dialog's members are replaced in both cases; without a trial nothing
// changes and 0 is returned.
int CDlgIcaSettingsBase::takeSelection(bool toController) {
  if (!refreshData()) return 0;
  CIcaRunSettings w;
  takeIcaWindow(m_pData, w);
  m_nFirst = w.first;
  m_nLast = w.last;
  m_nCount = w.count;
  m_dFirstMs = w.firstMs;
  m_dLastMs = w.lastMs;
  m_dDuration = w.durationMs;
  if (m_pRun) {
    m_nChannelNumber = static_cast<int>(m_pRun->countIcaChannels(m_pTrial));
    // Starts with one component per channel, which is also what the Pro dialog's check demands for
    // Infomax.
    m_nIcaNumber = m_nChannelNumber;
    if (toController) {
      CIcaRunSettings& s = m_pRun->settings;
      copyIcaWindow(w, s);
      s.channelNumber = m_nChannelNumber;
      s.icaNumber = m_nIcaNumber;
    }
  }
  return 1;
}

// Copies the controller's settings into the members, then refreshes the controls in a fixed order:
// values, trial kinds, result list, algorithm, selection. The closing OnGetActive replaces the
// loaded window, channel number and ICA number with those of the current selection when there is a
// trial. Works without a window too, then filling the members only.
int CDlgIcaSettingsBase::loadFromSettings() {
  if (!m_pRun) return 0;
  m_pRun->refreshDataset();
  const CIcaRunSettings& s = m_pRun->settings;
  m_nModality = s.modality;
  m_nGoodTrials = s.goodTrials;
  m_nTargetTrial = s.recordedTrials;
  m_nSelectedTrials = s.selectedTrials;
  m_nGoodChannels = s.goodChannels;
  m_nVisibleChannels = s.visibleChannels;
  m_nFirst = s.first;
  m_nLast = s.last;
  m_nCount = s.count;
  m_dFirstMs = s.firstMs;
  m_dLastMs = s.lastMs;
  m_nDcOffset = s.dcOffset;
  m_nFilter = s.filter;
  m_nIcaNumber = s.icaNumber;
  m_nAlgorithm = s.algorithmIndex;
  m_nAlgorithmType = s.algorithmType;
  loadOwn();
  // Without dataset or trial the controls still show the controller's settings; only the
  // result list stays as it was.
  const bool data = refreshData();
  if (data) m_nChannelNumber = static_cast<int>(m_pRun->countIcaChannels(m_pTrial));
  if (GetSafeHwnd()) {
    // Must come before fillTrialKinds, which begins by reading the controls and would otherwise
    // bring the old values back over the loaded ones.
    UpdateData(FALSE);
    m_comboModality.SetCurSel(m_nModality);
    fillTrialKinds();
  }
  if (!data) {
    AfxMessageBox("No data for storing!?");
  } else if (GetSafeHwnd()) {
    // The result list is filled after the trial kinds, with the current trial as the target.
    m_comboTarget.ResetContent();
    for (int i = 0; i < m_pData->getTotalTrial(); ++i) m_comboTarget.AddString(m_pData->getTrialFileName(i));
    m_nTargetTrial = m_pData->getCurrentTrialIndx();
    m_comboTarget.SetCurSel(m_nTargetTrial);
  }
  if (!GetSafeHwnd()) return data ? 1 : 0;
  // Writes the members out once more, since OnGetActive starts by reading the controls back.
  UpdateData(FALSE);
  m_comboAlgorithm.SetCurSel(m_nAlgorithm);
  OnGetActive();
  return data ? 1 : 0;
}

// Forces the typed points into the dataset's range, makes them the selection and derives the
// sample count and times from them. Datasets of two samples or fewer are left alone without a
// message.
void CDlgIcaSettingsBase::OnCheckSelect() {
  UpdateData(TRUE);
  if (!refreshData()) return;
  const INT64 T = m_pData->getTotalSample();
  if (T <= 2) return;
  m_nFirst = std::clamp<INT64>(m_nFirst, 0, T - 1);
  // Of 1000 samples, first 300 and last 100 become 300 and 301, a window of two. First 1200 and
  // last 500 become 999 and 1000, the end is then cut to 999, and the empty width leads to the
  // message below.
  if (m_nLast < m_nFirst) m_nLast = m_nFirst + 1;
  if (m_nLast < 1) m_nLast = 1;
  if (m_nLast >= T) m_nLast = T - 1;
  if (m_nLast - m_nFirst > 0) {
    // Both ends belong to the window: points 100 to 199 are 100 samples.
    m_nCount = m_nLast - m_nFirst + 1;
    m_pData->setSelect(m_nFirst, m_nLast);
    m_pData->viewerInvalidate(true, nullptr, true);
    if (m_pRun) m_pRun->refreshSelection();
    m_dFirstMs = m_pData->getLatency4ptSecond(m_nFirst) * 1000.0;
    m_dLastMs = m_pData->getLatency4ptSecond(m_nLast) * 1000.0;
    m_dDuration = m_dLastMs - m_dFirstMs;
    UpdateData(FALSE);
  } else {
    AfxMessageBox("Too few time data to calculate frequency data!");
  }
}

// Changes only the dialog's fields; the dataset's own selection stays as it was until Check Select
// sets it.
void CDlgIcaSettingsBase::OnSelectAll() {
  if (!refreshData()) return;
  const INT64 T = m_pData->getTotalSample();
  m_nFirst = 0;
  m_nLast = T - 1;
  m_nCount = T;
  m_dFirstMs = m_pData->getLatency4ptSecond(0) * 1000.0;
  m_dLastMs = m_pData->getLatency4ptSecond(T - 1) * 1000.0;
  m_dDuration = m_dLastMs - m_dFirstMs;
  UpdateData(FALSE);
}

// Takes the dataset's selection into the dialog, reading the other controls first so that their
// edits survive the final write. It also works before the window exists, when only the members are
// updated.
void CDlgIcaSettingsBase::OnGetActive() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  if (!takeSelection(false)) return;
  m_pData->setSelect(m_nFirst, m_nLast);
  m_pData->viewerInvalidate(true, nullptr, true);
  if (GetSafeHwnd()) UpdateData(FALSE);
}

// Checks first and copies afterwards, so a failed channel, count or trial check leaves the copied
// settings as they were. The trial mode is the exception: a dataset with a single trial has it set
// to 0 on the way.
int CDlgIcaSettingsBase::storeToSettings() {
  // UpdateData(TRUE) fails when a number field holds text that cannot be converted; nothing is
  // stored then. Without a window the members are used as they stand.
  if (!m_pRun || (GetSafeHwnd() && !UpdateData(TRUE))) return 0;
  m_pRun->refreshDataset();
  if (!refreshData()) return 0;
  const int n = static_cast<int>(m_pRun->countIcaChannels(m_pTrial));
  if (n <= 1) {
    AfxMessageBox("Number of channels must be larger than 1?!");
    return 0;
  }
  if (!checkCounts(n)) return 0;
  if (m_pData->getTotalTrial() > 1) {
    CIcaRunSettings& s = m_pRun->settings;
    // Mode 2 selects trials by marker and is accepted only when the dataset already holds a
    // virtual trial; modes 0 and 1 need no such trial.
    if (s.trialMode == 2) {
      int recorded = 0, virtualTrials = 0;
      if (!m_pData->getTrialRecordVirtual(recorded, virtualTrials, 0)) {
        AfxMessageBox("error in checking data trials for ICA analyses !");
        return 0;
      }
      if (virtualTrials < 1) {
        AfxMessageBox("Please making at least one virtual trial by averaging data for multiple-trial ICA analyses!");
        return 0;
      }
    } else if (s.trialMode != 0 && s.trialMode != 1) {
      AfxMessageBox("Trial-trigger type error!");
      return 0;
    }
  } else {
    m_pRun->settings.trialMode = 0;
  }
  CIcaRunSettings& s = m_pRun->settings;
  s.modality = m_nModality;
  s.goodTrials = m_nGoodTrials;
  s.recordedTrials = m_nRecordedTrials;
  s.selectedTrials = m_nSelectedTrials;
  s.goodChannels = m_nGoodChannels;
  s.visibleChannels = m_nVisibleChannels;
  s.channelNumber = m_nChannelNumber;
  s.first = m_nFirst;
  s.last = m_nLast;
  s.count = m_nCount;
  s.firstMs = m_dFirstMs;
  s.lastMs = m_dLastMs;
  s.durationMs = m_dDuration;
  s.dcOffset = m_nDcOffset;
  s.filter = m_nFilter;
  s.icaNumber = m_nIcaNumber;
  s.algorithmIndex = m_nAlgorithm;
  s.algorithmType = m_nAlgorithmType;
  s.icaName = m_strIcaName;
  storeOwn();
  // The controller gets the address of the dialog's own flag, which is how OnStop and the
  // destructor reach a run in progress.
  m_pRun->stop = &stop;
  // Tested after the copy, so a busy dataset keeps a run from starting although the controller
  // already has the new settings.
  if (m_pData->getProcessing()) {
    AfxMessageBox("Data Processing in progress...?!");
    return 0;
  }
  return 1;
}

// Does the checking and storing of Start without a run; the result can be dropped because the
// checks show their own messages.
void CDlgIcaSettingsBase::OnCheckKernel() { storeToSettings(); }

void CDlgIcaSettingsBase::enableRunControls(bool running) {
  if (!GetSafeHwnd()) return;
  // While a run goes on only Stop is live: nothing may change what the worker reads.
  for (int id : {(int)IDOK, (int)IDC_TRIAL_KIND, (int)IDC_START, (int)IDC_CHECK_KERNEL, (int)IDC_CHANNEL_MODALITY,
                 (int)IDC_ALGORITHM, (int)IDC_SETUP_FILTER, (int)IDC_CHECK_SELECT, (int)IDC_SELECT_ALL,
                 (int)IDC_GET_ACTIVE})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(running ? FALSE : TRUE);
  if (CWnd* w = GetDlgItem(IDC_STOP)) w->EnableWindow(running ? TRUE : FALSE);
}

// Called on the worker through the controller's status callback. It posts and does not send, so
// the worker never waits for the dialog's thread. Only the newest text is kept: if two arrive
// before the first message is handled, both messages show the second.
void CDlgIcaSettingsBase::postStatus(const CString& text) {
  {
    std::lock_guard<std::mutex> lock(statusLock);
    pendingStatus = text;
  }
  if (HWND h = GetSafeHwnd()) ::PostMessage(h, WM_ICA_STATUS, 0, 0);
}

LRESULT CDlgIcaSettingsBase::OnStatus(WPARAM, LPARAM) {
  std::lock_guard<std::mutex> lock(statusLock);
  m_strTitle = pendingStatus;
  SetWindowText(m_strTitle);
  return 0;
}

// Every early return comes before the dataset is claimed, so none of them has anything to undo.
// The controls are disabled before the worker starts, and stop is cleared before that too, because
// its idle value 1 would tell the new run to end.
void CDlgIcaSettingsBase::OnStart() {
  if (isRunning()) return;
  if (GetSafeHwnd()) UpdateData(TRUE);
  if (!storeToSettings()) {
    if (GetSafeHwnd()) UpdateData(FALSE);
    AfxMessageBox("Please check the parameters and try again!");
    return;
  }
  if (!m_pRun->refreshDataset()) {
    outcome = CString("ICA analysis failed: error!\n");
    SetWindowText(outcome);
    return;
  }
  // Counts both ends: with a limit of 3, points 0 to 2 are refused and 0 to 3 accepted.
  if (m_pRun->settings.last - m_pRun->settings.first + 1 <= fewestSamples()) {
    AfxMessageBox("Too few selections for computing ICA wave?!");
    outcome = CString("ICA analysis failed: error!\n");
    SetWindowText(outcome);
    return;
  }
  // The dataset is marked as being processed for the whole run: its trials are filtered in
  // place and get new ICA entries, so no other work, window or deletion may touch them.
  CMEGDataqv* busyData = m_pRun->dataset;
  // The test in storeToSettings only looks at the mark, while this call takes it, so it can still
  // fail if other work began in between. From here on each path must release the claim.
  if (!busyData || !busyData->claimProcessing()) {
    AfxMessageBox("Data Processing in progress...?!");
    return;
  }
  stop.store(0);
  m_pRun->status = [this](const CString& text) { postStatus(text); };
  m_strTitle = CString("ICA analyzing...");
  SetWindowText(m_strTitle);
  enableRunControls(true);
  // Local copies go into the worker, so a later bindRun cannot switch the controller or dataset
  // under a run.
  CMeIcaRun* run = m_pRun;
  const bool started = worker.start(GetSafeHwnd(), WM_ICA_DONE, [this, run, busyData] { icaWorker(run, busyData); });
  if (!started) {
    // No worker exists to release the dataset, and no end message will come to restore the
    // buttons, so both are done here.
    busyData->setProcessing(0);
    enableRunControls(false);
    stop.store(1);
  }
}

// Runs on the worker thread, so it leaves the window alone and only stores the outcome, under the
// lock that OnDone takes to read it. The dataset is released whether the run succeeded or not.
void CDlgIcaSettingsBase::icaWorker(CMeIcaRun* run, CMEGDataqv* busyData) {
  const int ok = run->computeAllTrials();
  busyData->setProcessing(0);
  std::lock_guard<std::mutex> lock(statusLock);
  // Success has a fixed text; a run stopped within a trial reports the controller's own status
  // text, and other failures get the general error.
  outcome = ok ? CString("Completed ICA analysis successfully!")
               : (run->stoppedInTrial ? run->statusText : CString("ICA analysis failed: error!\n"));
}

// Only raises the flag and returns at once; the controls stay in their running state until OnDone.
void CDlgIcaSettingsBase::OnStop() { stop.store(1); }

// Handles the message given to worker.start, back on the dialog's thread. It returns stop to its
// idle value 1 and puts the outcome in the title in place of the last status text.
LRESULT CDlgIcaSettingsBase::OnDone(WPARAM, LPARAM) {
  enableRunControls(false);
  stop.store(1);
  std::lock_guard<std::mutex> lock(statusLock);
  m_strTitle = outcome;
  SetWindowText(m_strTitle);
  return 0;
}
