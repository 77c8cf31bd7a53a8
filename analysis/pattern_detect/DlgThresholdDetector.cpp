// The threshold-detector dialog: its template and menu, settings to and from the detector,
// range in points and milliseconds, estimation, the run and the ".tdp" file commands.
#include "analysis/pattern_detect/DlgThresholdDetector.h"

#include "analysis/data_edit/MEGDataEditFace.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "ui/SettingsDialogParts.h"
#include "analysis/pattern_detect/ThresholdDetector.h"
#include "core/settings/FilterDcLtSetting.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include "afx/MessageBox.h"
#include "afxui/Menu.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

using afxui::Control;
using D = CDlgThresholdDetector;

constexpr DWORD kEdit = ES_AUTOHSCROLL;
constexpr DWORD kReadOnly = ES_AUTOHSCROLL | ES_READONLY;
// Upper cap for the maximum threshold shown in the edit. After a load and a store the detector's
// record holds 1e300 in place of the larger number it had, which is still far beyond ordinary
// thresholds.
constexpr double kNoMaximum = 1e300;
const char* const kFilter = "Threshold Parameter file (*.tdp)|*.tdp|All Files(*.*)|*.*||";

const afxui::MenuTemplateRegistration registerThresholdMenu(
    {.id = D::IDR_MENU,
     .items = {{0,
                "File",
                {{D::ID_OPEN_TDP, "Open Threshold Parameter", {}},
                 {D::ID_SAVE_TDP, "Save Threshold Parameter", {}},
                 {0, "", {}},
                 {D::ID_EXIT_MENU, "Exit", {}}}}}});

// There is no stop button here: a detection that has been started runs until it returns, unless
// the detector's stop flag is raised, as the destructor does. IDOK is captioned "Exit" and leads
// to OnOK, which hides the window.
const afxui::DialogTemplateRegistration registerThresholdDetector({
    .id = D::IDD,
    .caption = "Settings for Threshold Detection",
    .cx = 387,
    .cy = 219,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "Trials", 8, 10, 40, 8},
        {D::IDC_TRIAL_SCOPE, Control::DropDownList, "", 50, 8, 70, 60, WS_VSCROLL},
        {D::IDC_GOOD_TRIAL, Control::CheckBox, "Good Trial", 126, 9, 56, 10},
        {IDC_STATIC, Control::Text, "Channels", 190, 10, 40, 8},
        {D::IDC_CHANNEL_KIND, Control::DropDownList, "", 232, 8, 70, 80, WS_VSCROLL},
        {D::IDC_GOOD_CHANNEL, Control::CheckBox, "Good Channel", 308, 9, 70, 10},
        {D::IDC_SELECT_CHANNEL, Control::CheckBox, "Select Channel Only", 8, 26, 90, 10},
        {D::IDC_VISIBLE, Control::CheckBox, "Visible Channel Only", 104, 26, 90, 10},
        {IDC_STATIC, Control::Text, "Algorithm", 200, 27, 40, 8},
        {D::IDC_CRITERION, Control::DropDownList, "", 242, 25, 80, 80, WS_VSCROLL},
        {IDC_STATIC, Control::Text, "Points", 60, 44, 50, 8},
        {IDC_STATIC, Control::Text, "Time (ms)", 120, 44, 50, 8},
        {IDC_STATIC, Control::Text, "Start", 8, 56, 40, 8},
        {D::IDC_START_POINT, Control::Edit, "", 60, 54, 54, 14, kEdit},
        {D::IDC_START_MS, Control::Edit, "", 120, 54, 54, 14, kEdit},
        {IDC_STATIC, Control::Text, "End", 8, 72, 40, 8},
        {D::IDC_END_POINT, Control::Edit, "", 60, 70, 54, 14, kEdit},
        {D::IDC_END_MS, Control::Edit, "", 120, 70, 54, 14, kEdit},
        {IDC_STATIC, Control::Text, "Size", 8, 88, 40, 8},
        {D::IDC_SIZE_POINTS, Control::Edit, "", 60, 86, 54, 14, kReadOnly},
        {D::IDC_SIZE_MS, Control::Edit, "", 120, 86, 54, 14, kReadOnly},
        {D::IDC_GET_SELECT, Control::PushButton, "Get Select Time", 8, 104, 66, 14},
        {D::IDC_SELECT_ALL, Control::PushButton, "Select All Time", 78, 104, 66, 14},
        {D::IDC_CHECK_TIME, Control::PushButton, "Check...", 148, 104, 40, 14},
        {IDC_STATIC, Control::Text, "Threshold Max", 200, 46, 60, 8},
        {D::IDC_THRESHOLD_MAX, Control::Edit, "", 262, 44, 70, 14, kEdit},
        {IDC_STATIC, Control::Text, "Threshold Min", 200, 62, 60, 8},
        {D::IDC_THRESHOLD_MIN, Control::Edit, "", 262, 60, 70, 14, kEdit},
        {IDC_STATIC, Control::Text, "Scale(0.001-0.999)", 200, 78, 60, 8},
        {D::IDC_SCALE, Control::Edit, "", 262, 76, 40, 14, kEdit},
        {D::IDC_LIMIT_MAX, Control::CheckBox, "Limit Maximum", 306, 78, 70, 10},
        {IDC_STATIC, Control::Text, "Silent Time (Points)", 200, 94, 60, 8},
        {D::IDC_SILENT_POINTS, Control::Edit, "", 262, 92, 40, 14, kEdit},
        {IDC_STATIC, Control::Text, "Silent Time (ms)", 200, 110, 60, 8},
        {D::IDC_SILENT_MS, Control::Edit, "", 262, 108, 40, 14, kEdit},
        {IDC_STATIC, Control::Text, "Total Marks", 306, 94, 40, 8},
        {D::IDC_TOTAL_MARKS, Control::Edit, "", 346, 92, 34, 14, kEdit},
        {D::IDC_PEAK_LABEL, Control::Text, "Peak-Trouph: -1 ~ 1", 8, 126, 180, 8},
        {D::IDC_RANGE_LABEL, Control::Text, "Algorithm: 0 Range: 2", 8, 138, 180, 8},
        {D::IDC_OSC_LABEL, Control::Text, "Oscillation Time: 0 ~ 2", 200, 126, 180, 8},
        {D::IDC_OSC_POINTS_LABEL, Control::Text, "Oscillation Time: 0 ~ 2", 200, 138, 180, 8},
        {IDC_STATIC, Control::Text, "Band", 8, 154, 30, 8},
        {D::IDC_BAND, Control::DropDownList, "", 40, 152, 100, 120, WS_VSCROLL},
        {D::IDC_FILTER, Control::PushButton, "Filter", 146, 151, 40, 14},
        {D::IDC_INFO, Control::Edit, "", 200, 152, 180, 14, kReadOnly},
        {IDC_STATIC, Control::Text, "Name for Markers", 8, 174, 60, 8},
        {D::IDC_MARKER_NAME, Control::Edit, "", 70, 172, 120, 14, kEdit},
        {D::IDC_ESTIMATE, Control::PushButton, "Estimate Param", 8, 196, 60, 14},
        {D::IDC_CHECK, Control::PushButton, "Check...", 74, 196, 50, 14},
        {D::IDC_START, Control::PushButton, "Start", 200, 196, 50, 14},
        {D::IDC_RESULTS, Control::PushButton, "Results...", 256, 196, 50, 14},
        {IDOK, Control::DefPushButton, "Exit", 330, 196, 50, 14},
    },
    .menu = D::IDR_MENU});

const char* const kScopes[2] = {"All Trials", "Current Trial"};
const char* const kKinds[5] = {"MEG", "EEG", "iEEG/ECoG", "sEEG", "All"};
// The position is the criterion number used by the detector and by the switch in OnEstimate:
// "Variance" is 2. The detector's records are indexed 0 to 8, so numbers 5 to 8 are valid there
// but have no name in this list.
const char* const kCriteria[5] = {"Amplitude", "Root-mean-square", "Variance", "Distance", "WindSum"};

}  // namespace

// The four range edits each recompute their counterpart in the other unit, the three lists for
// trials, channels and algorithm write straight to the detector, and the band list only derives a
// silent time. The remaining settings go through OnGenericUpdate, or wait for the next
// storeToSettings.
IMPLEMENT_DYNAMIC(CDlgThresholdDetector, CDialog)

BEGIN_MESSAGE_MAP(CDlgThresholdDetector, CDialog)
  ON_BN_CLICKED(D::IDC_ESTIMATE, &D::OnEstimate)
  ON_BN_CLICKED(D::IDC_CHECK, &D::OnCheck)
  ON_BN_CLICKED(D::IDC_START, &D::OnStart)
  ON_BN_CLICKED(D::IDC_RESULTS, &D::OnResults)
  ON_COMMAND(D::ID_OPEN_TDP, &D::OnOpenTdp)
  ON_COMMAND(D::ID_SAVE_TDP, &D::OnSaveTdp)
  ON_EN_CHANGE(D::IDC_START_POINT, &D::OnStartPoint)
  ON_EN_CHANGE(D::IDC_END_POINT, &D::OnEndPoint)
  ON_EN_CHANGE(D::IDC_START_MS, &D::OnStartMs)
  ON_EN_CHANGE(D::IDC_END_MS, &D::OnEndMs)
  ON_BN_CLICKED(D::IDC_GET_SELECT, &D::OnGetSelect)
  ON_BN_CLICKED(D::IDC_SELECT_ALL, &D::OnSelectAll)
  ON_CBN_SELCHANGE(D::IDC_TRIAL_SCOPE, &D::OnTrialScope)
  ON_CBN_SELCHANGE(D::IDC_CHANNEL_KIND, &D::OnChannelKind)
  ON_CBN_SELCHANGE(D::IDC_CRITERION, &D::OnCriterion)
  ON_CBN_SELCHANGE(D::IDC_BAND, &D::OnBand)
  ON_EN_CHANGE(D::IDC_SCALE, &D::OnScale)
  ON_BN_CLICKED(D::IDC_FILTER, &D::OnFilter)
  ON_BN_CLICKED(D::IDC_SELECT_CHANNEL, &D::OnGenericUpdate)
  ON_BN_CLICKED(D::IDC_VISIBLE, &D::OnGenericUpdate)
  ON_EN_CHANGE(D::IDC_MARKER_NAME, &D::OnGenericUpdate)
  ON_EN_CHANGE(D::IDC_THRESHOLD_MAX, &D::OnGenericUpdate)
  ON_EN_CHANGE(D::IDC_THRESHOLD_MIN, &D::OnGenericUpdate)
  ON_EN_CHANGE(D::IDC_SILENT_MS, &D::OnGenericUpdate)
  ON_EN_CHANGE(D::IDC_SILENT_POINTS, &D::OnGenericUpdate)
  ON_MESSAGE(D::WM_TDP_DONE, &D::OnDone)
END_MESSAGE_MAP()

CDlgThresholdDetector::CDlgThresholdDetector(CWnd* parent)
    : CDialog(IDD, parent), m_pDetector(new (std::nothrow) CThresholdDetectorqv) {}

CDlgThresholdDetector::~CDlgThresholdDetector() {
  // The detection must have ended before its detector goes.
  if (m_pDetector) m_pDetector->m_stop.store(1);
  // The worker's lambda holds this dialog and a raw pointer to the detector, and writes m_found
  // and m_runMessage. Deleting the detector or destroying those members before it returns would
  // leave it writing to freed memory.
  m_worker.wait();
  delete m_pDetector;
}

void CDlgThresholdDetector::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CHANNEL_KIND, m_comboChannelKind);
  DDX_Control(pDX, IDC_TRIAL_SCOPE, m_comboTrialScope);
  DDX_Control(pDX, IDC_CRITERION, m_comboCriterion);
  DDX_Control(pDX, IDC_BAND, m_comboBand);
  DDX_Check(pDX, IDC_GOOD_TRIAL, m_nGoodTrial);
  DDX_Check(pDX, IDC_GOOD_CHANNEL, m_nGoodChannel);
  DDX_Check(pDX, IDC_SELECT_CHANNEL, m_nSelectChannelOnly);
  DDX_Check(pDX, IDC_VISIBLE, m_nVisibleOnly);
  DDX_Text(pDX, IDC_THRESHOLD_MAX, m_dThresholdMax);
  DDX_Text(pDX, IDC_THRESHOLD_MIN, m_dThresholdMin);
  // One local serves the four point counts in turn. Each is copied in before its DDX_Text and
  // copied back before the local is reused, which works for reading and for writing the controls.
  long long v = m_nSilentPoints;
  DDX_Text(pDX, IDC_SILENT_POINTS, v);
  m_nSilentPoints = v;
  DDX_Text(pDX, IDC_SILENT_MS, m_dSilentMs);
  DDX_Text(pDX, IDC_TOTAL_MARKS, m_nTotalMarks);
  v = m_nStartPoint;
  DDX_Text(pDX, IDC_START_POINT, v);
  m_nStartPoint = v;
  v = m_nEndPoint;
  DDX_Text(pDX, IDC_END_POINT, v);
  m_nEndPoint = v;
  v = m_nSizePoints;
  DDX_Text(pDX, IDC_SIZE_POINTS, v);
  m_nSizePoints = v;
  DDX_Text(pDX, IDC_START_MS, m_dStartMs);
  DDX_Text(pDX, IDC_END_MS, m_dEndMs);
  DDX_Text(pDX, IDC_SIZE_MS, m_dSizeMs);
  DDX_Text(pDX, IDC_PEAK_LABEL, m_strPeakLabel);
  DDX_Text(pDX, IDC_RANGE_LABEL, m_strRangeLabel);
  DDX_Text(pDX, IDC_OSC_LABEL, m_strOscLabel);
  DDX_Text(pDX, IDC_OSC_POINTS_LABEL, m_strOscPointsLabel);
  DDX_Text(pDX, IDC_SCALE, m_dScale);
  // Has to stay directly behind the DDX_Text of the scale, because a range failure is reported
  // against the control exchanged last. The limits match the "0.001-0.999" in the label.
  DDV_MinMaxDouble(pDX, m_dScale, 0.001, 0.999);
  DDX_Check(pDX, IDC_LIMIT_MAX, m_nLimitMax);
  DDX_Text(pDX, IDC_INFO, m_strInfo);
  DDX_Text(pDX, IDC_MARKER_NAME, m_strMarkerName);
}

BOOL CDlgThresholdDetector::exchange(BOOL save) { return settingsparts::exchange(*this, m_bExchanging, save); }

// Selects the band entry that matches the dataset's current filter. Without a dataset it looks up
// a default entry by its exact text, so that text must agree with the one the list was filled
// with; if it is not found, FindStringExact gives -1 and the list shows no selection.
void CDlgThresholdDetector::presetBand() {
  CMEGDataqv* data = m_pDetector ? m_pDetector->m_data : nullptr;
  if (!data) {
    m_comboBand.SetCurSel(m_comboBand.FindStringExact(-1, CString("Spike(14-72 Hz")));
    return;
  }
  const CFilterDcLtSettingqv* f = data->getFilterDcLtSettingqv();
  m_bands.setFrqBand4Filter(m_comboBand, f->highPassOn, f->lowPassOn, f->highPassHz, f->lowPassHz);
}

// The order matters: the base call attaches the combo members, setMultiFreqCmb fills the band list
// before presetBand selects in it, and updateMEGData runs before presetBand reads the detector's
// m_data. The flag keeps the change handlers from storing half-filled controls meanwhile.
BOOL CDlgThresholdDetector::OnInitDialog() {
  m_bExchanging = true;
  CDialog::OnInitDialog();
  m_comboTrialScope.ResetContent();
  for (const char* s : kScopes) m_comboTrialScope.AddString(CString(s));
  // With a detector, only a stored 1 shows as "Current Trial" and other values show as "All
  // Trials"; without one the list starts on "Current Trial".
  m_comboTrialScope.SetCurSel(m_pDetector ? (m_pDetector->m_trialScope == 1 ? 1 : 0) : 1);
  m_comboChannelKind.ResetContent();
  for (const char* k : kKinds) m_comboChannelKind.AddString(CString(k));
  m_comboChannelKind.SetCurSel(m_pDetector ? std::clamp(m_pDetector->m_channelKind, 0, 4) : 0);
  m_comboCriterion.ResetContent();
  for (const char* c : kCriteria) m_comboCriterion.AddString(CString(c));
  m_comboCriterion.SetCurSel(m_pDetector ? std::clamp(m_pDetector->m_criterion, 0, 4) : 0);
  m_bands.setMultiFreqCmb(m_comboBand);
  if (m_pDetector) m_pDetector->updateMEGData();
  presetBand();
  m_bExchanging = false;
  return TRUE;
}

// Hides the window instead of ending the dialog, so the object, its detector and its settings live
// on. Nothing is stored during a run, because the detection reads the same detector.
void CDlgThresholdDetector::OnOK() {
  if (!isRunning()) storeToSettings();
  ShowWindow(SW_HIDE);
}

void CDlgThresholdDetector::OnCancel() { ShowWindow(SW_HIDE); }

// Copies the fields to the detector after reading the controls, and returns 0 if there is no
// detector. Trial scope, channel kind and criterion are left out because their list handlers set
// them directly.
int CDlgThresholdDetector::storeToSettings() {
  if (GetSafeHwnd()) exchange(TRUE);
  if (!m_pDetector) return 0;
  CThresholdDetectorqv& d = *m_pDetector;
  d.m_start = m_nStartPoint;
  d.m_end = m_nEndPoint;
  // The thresholds belong to one criterion at a time and go into the record of the detector's
  // current one. The test keeps the index inside 0 to 8; outside it the thresholds are not stored,
  // but the other settings still are.
  if (d.m_criterion >= 0 && d.m_criterion < 9) {
    d.m_records[d.m_criterion].thresholdMax = m_dThresholdMax;
    d.m_records[d.m_criterion].thresholdMin = m_dThresholdMin;
  }
  d.m_silent = m_nSilentPoints;
  d.m_currentOnly = m_nSelectChannelOnly;
  d.m_visibleOnly = m_nVisibleOnly;
  d.m_maxMarks = m_nTotalMarks;
  d.m_markerName = m_strMarkerName;
  d.m_scale = m_dScale;
  d.m_limitMax = m_nLimitMax;
  return 1;
}

// Refreshes the detector's dataset pointer first, since the times, the rate and the filter text
// all come from it. If that fails, 0 is returned and neither members nor controls change.
int CDlgThresholdDetector::loadFromSettings() {
  if (!m_pDetector || !m_pDetector->updateMEGData()) return 0;
  CThresholdDetectorqv& d = *m_pDetector;
  CMEGDataqv* data = d.m_data;
  m_nStartPoint = d.m_start;
  m_nEndPoint = d.m_end;
  // Both ends belong to the range, hence the + 1: points 0 to 99 are 100 points.
  m_nSizePoints = d.m_end - d.m_start + 1;
  const ThresholdCriterion& r = d.m_records[std::clamp(d.m_criterion, 0, 8)];
  // "No maximum" (the largest double) in a form the edit reads back without overflowing.
  m_dThresholdMax = std::min(r.thresholdMax, kNoMaximum);
  m_dThresholdMin = r.thresholdMin;
  m_nSilentPoints = d.m_silent;
  m_dScale = d.m_scale;
  m_nLimitMax = d.m_limitMax;
  m_nSelectChannelOnly = d.m_currentOnly;
  m_nVisibleOnly = d.m_visibleOnly;
  m_nTotalMarks = d.m_maxMarks;
  m_strMarkerName = d.m_markerName;
  m_dStartMs = data->getLatency4ptSecond(m_nStartPoint) * 1000.0;
  m_dEndMs = data->getLatency4ptSecond(m_nEndPoint) * 1000.0;
  const double rate = data->getSampleRate();
  if (rate > 0) {
    // The latencies mark the first and the last sample, so one sample period is added to match the
    // point count. For points 0 to 99 at 1000 samples per second the difference is 99 ms and the
    // size 100 ms. Without a positive rate both durations keep their old values.
    m_dSizeMs = m_dEndMs - m_dStartMs + 1000.0 / rate;
    m_dSilentMs = static_cast<double>(m_nSilentPoints) / rate * 1000.0;
  }
  const CFilterDcLtSettingqv* f = data->getFilterDcLtSettingqv();
  // Multiplying by the on flag makes a filter that is switched off show as 0.0, whatever cutoff is
  // still stored with it.
  m_strInfo.Format("SR:%.1f Filter:%.1f <-> %.1f", rate, f->highPassOn * f->highPassHz, f->lowPassOn * f->lowPassHz);
  if (GetSafeHwnd()) {
    // The list selections are set by hand with the flag raised, since DoDataExchange only attaches
    // the lists. The flag is lowered again before exchange, which is handed the flag itself.
    m_bExchanging = true;
    presetBand();
    m_comboTrialScope.SetCurSel(d.m_trialScope == 1 ? 1 : 0);
    m_comboChannelKind.SetCurSel(std::clamp(d.m_channelKind, 0, 4));
    // Criteria 5 to 8 have no entry, so the list shows no selection for them. Clamping, as done
    // for the channel kind, would name a criterion that is not the one in use.
    m_comboCriterion.SetCurSel(d.m_criterion >= 0 && d.m_criterion <= 4 ? d.m_criterion : -1);
    m_bExchanging = false;
    exchange(FALSE);
  }
  return 1;
}

// Gate for OnStart and OnCheck, returning 1 only with a dataset, a range of at least three points
// and an estimate for the current criterion. It reads the members and not the controls, so callers
// run exchange(TRUE) first.
int CDlgThresholdDetector::checkSampleAndParameter() {
  if (!m_pDetector || !m_pDetector->updateMEGData()) return 0;
  // Counted with both ends: 10 to 11 is two points and is refused, 10 to 12 is three and passes.
  if (m_nEndPoint - m_nStartPoint + 1 < 3) {
    AfxMessageBox(CString("Select more sample!"));
    return 0;
  }
  const int k = m_pDetector->m_criterion;
  if (k < 0 || k > 8 || !m_pDetector->m_records[k].estimated) {
    AfxMessageBox(CString("Estimate the parameter first!"));
    return 0;
  }
  return 1;
}

// Takes the range from the dataset's selection, estimates the amplitude thresholds and derives a
// silent time from the filter. It works without a window, since each exchange and list access is
// guarded by GetSafeHwnd.
int CDlgThresholdDetector::initialEstimate() {
  if (!m_pDetector) {
    AfxMessageBox(CString("Threshold detection class has not been initialized!"));
    return 0;
  }
  CThresholdDetectorqv& d = *m_pDetector;
  if (!d.updateMEGData()) return 1;
  CMEGDataqv* data = d.m_data;
  if (GetSafeHwnd()) exchange(TRUE);
  INT64 first = 0, last = 0;
  data->getSelect(first, last);
  m_nStartPoint = first;
  m_nEndPoint = last;
  m_nSizePoints = last - first + 1;
  m_dStartMs = data->getLatency4ptSecond(first) * 1000.0;
  m_dEndMs = data->getLatency4ptSecond(last) * 1000.0;
  const double rate = data->getSampleRate();
  if (rate <= 0) return 0;
  m_dSizeMs = m_dEndMs - m_dStartMs + 1000.0 / rate;
  // The estimate reads the dataset's selection itself; the range and the silent points reach
  // the detector with the next storeToSettings.
  double lo = 0, hi = 0;
  // Amplitude has two estimates, and the "Select Channel Only" box decides between them. Both
  // report the found limits through lo and hi, which are used for the labels only.
  const int ok = m_nSelectChannelOnly ? d.getThreshold4DetectAmpActSns(lo, hi) : d.getThreshold4DetectAmpAllSns(lo, hi);
  if (!ok) return 0;
  m_strPeakLabel.Format("Peak-Trouph: %f ~ %f", lo, hi);
  m_strRangeLabel.Format("Range: %f", hi - lo);
  // Record 0 is the amplitude criterion, so the thresholds are taken from there whatever the
  // detector's current criterion is, and the list is set to entry 0 to go with them.
  m_dThresholdMax = std::min(d.m_records[0].thresholdMax, kNoMaximum);
  m_dThresholdMin = d.m_records[0].thresholdMin;
  if (GetSafeHwnd()) {
    m_bExchanging = true;
    m_comboCriterion.SetCurSel(0);
    m_bExchanging = false;
  }
  const CFilterDcLtSettingqv* f = data->getFilterDcLtSettingqv();
  // With neither filter on there is no band to derive a silent time from. The thresholds found so
  // far are still shown, but the method returns 0 and leaves m_nEstimateAtShow as it was.
  if (!f->highPassOn && !f->lowPassOn) {
    if (GetSafeHwnd()) exchange(FALSE);
    AfxMessageBox(CString("No bandpass filters for threshold detection!?"));
    return 0;
  }
  const double fh = f->highPassHz, fl = f->lowPassHz;
  if (fh > 0 && fl > 0) {
    // The silent time is four periods of the band's middle frequency, and at least 3 points. At
    // 1000 samples per second and 14 to 72 Hz the middle is 43 Hz and 4 * 1000 / 43 gives 93
    // points, or 93 ms.
    m_nSilentPoints = std::max<INT64>(static_cast<INT64>(4 * rate / ((fh + fl) * 0.5)), 3);
    m_dSilentMs = static_cast<double>(m_nSilentPoints) / rate * 1000.0;
    // Shows the period at each band edge, the longest first. For 14 to 72 Hz that is about 71.4 to
    // 13.9 ms, and at 1000 samples per second the point label reads 71 ~ 13, since the cast drops
    // the fraction.
    m_strOscLabel.Format("Oscillation:%f ~ %f ms", 1000.0 / fh, 1000.0 / fl);
    m_strOscPointsLabel.Format("Oscillation:%lld ~ %lld", static_cast<long long>(rate / fh),
                               static_cast<long long>(rate / fl));
  }
  if (GetSafeHwnd()) exchange(FALSE);
  // Reached only when the estimate and the filter test have both succeeded.
  m_nEstimateAtShow = 1;
  return 1;
}

// Estimates on the thread of the dialog, under a wait cursor. The settings go to the detector
// before the call so that the estimate works with what is on the screen, and come back through
// loadFromSettings, which shows the new thresholds.
void CDlgThresholdDetector::OnEstimate() {
  if (isRunning()) return;
  CWaitCursor wait;
  exchange(TRUE);
  if (m_nEndPoint - m_nStartPoint < 3) {
    AfxMessageBox(CString("Selection is too small (< 3)?! "));
    return;
  }
  storeToSettings();
  if (!m_pDetector) {
    AfxMessageBox(CString("Threshold detection class has not been initialized!"));
    return;
  }
  CThresholdDetectorqv& d = *m_pDetector;
  double lo = 0, hi = 0;
  int ok = 1;
  // Only criterion 0 chooses here between two estimates by the "Select Channel Only" box; criteria
  // 1 to 4 have one call each.
  switch (d.m_criterion) {
    case 0:
      ok = m_nSelectChannelOnly ? d.getThreshold4DetectAmpActSns(lo, hi) : d.getThreshold4DetectAmpAllSns(lo, hi);
      break;
    case 1: ok = d.getThreshold4DetectRmsAllSns(lo, hi); break;
    case 2: ok = d.getThreshold4DetectVrnAllSns(lo, hi); break;
    case 3: ok = d.getThreshold4DetectDstAllSns(lo, hi); break;
    case 4: ok = d.getThreshold4DetectWndSumAllSns(lo, hi); break;
    default: break;
  }
  // A failed estimate leaves the labels and the shown thresholds as they were, and no message is
  // given here.
  if (!ok) return;
  m_strPeakLabel.Format("Peak-Trouph: %f ~ %f", lo, hi);
  m_strRangeLabel.Format("Algrithm:%d Range: %f", d.m_criterion, hi - lo);
  loadFromSettings();
}

// Uses the same test as OnStart without starting anything. The messages come from the test itself,
// so success is silent.
void CDlgThresholdDetector::OnCheck() {
  if (isRunning()) return;
  exchange(TRUE);
  checkSampleAndParameter();
  exchange(FALSE);
}

void CDlgThresholdDetector::OnStart() {
  if (isRunning()) return;
  CWaitCursor wait;
  exchange(TRUE);
  storeToSettings();
  // Also covers a missing detector, for which the test returns 0. This is why m_pDetector can be
  // used below without a check of its own.
  if (!checkSampleAndParameter()) {
    exchange(FALSE);
    return;
  }
  // The flag, the old marks, the message and the result are reset while no worker is running. Once
  // it has started, these members are the worker's until OnDone reads them.
  m_pDetector->m_stop.store(0);
  m_found.reset();
  m_runMessage.Empty();
  m_runResult = 0;
  enableInputs(false);
  CThresholdDetectorqv* d = m_pDetector;
  // The lambda runs on the worker thread and only computes; the marks are filed in OnDone. If the
  // worker does not start, no done message will follow, so the inputs are enabled again right
  // here.
  if (!m_worker.start(GetSafeHwnd(), WM_TDP_DONE,
                      [this, d] { m_runResult = d->thresholdDetectCompute(m_found, m_runMessage); }))
    enableInputs(true);
}

// IDOK is in the list, so "Exit" is not available during a run. OnCancel is not blocked by this;
// it just hides the window, and the done message still finds its handle.
void CDlgThresholdDetector::enableInputs(bool enable) {
  static const int kInputs[] = {IDC_CHANNEL_KIND, IDC_MARKER_NAME, IDC_THRESHOLD_MAX, IDC_THRESHOLD_MIN, IDC_ESTIMATE,
                                IDC_SILENT_MS,    IDC_SILENT_POINTS, IDC_TRIAL_SCOPE, IDC_START,        IDC_CRITERION,
                                IDC_CHECK,        IDC_SELECT_CHANNEL, IDC_VISIBLE,    IDC_RESULTS,      IDC_BAND,
                                IDC_TOTAL_MARKS,  IDC_SCALE,         IDC_LIMIT_MAX,   IDC_FILTER,       IDC_START_POINT,
                                IDC_END_POINT,    IDC_START_MS,      IDC_END_MS,      IDC_GET_SELECT,   IDC_SELECT_ALL,
                                IDOK};
  for (int id : kInputs)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable ? TRUE : FALSE);
}

LRESULT CDlgThresholdDetector::OnDone(WPARAM, LPARAM) {
  // A failed detection files the marks it found until then; a stopped one has none.
  const bool filed = m_found && m_pDetector && m_pDetector->fileMarkerSet(std::move(m_found));
  const bool ok = m_runResult && filed;
  m_found.reset();
  enableInputs(true);
  // The box appears only if the run left a text; other failures go by without a message. The
  // results open in either case.
  if (!ok && !m_runMessage.IsEmpty()) AfxMessageBox(m_runMessage);
  OnResults();
  return 1;
}

// Does nothing if no editor is attached to the detector. The callback is handed on exactly as the
// owner set it.
void CDlgThresholdDetector::OnResults() {
  if (!m_pDetector || !m_pDetector->m_edit) return;
  m_pDetector->m_edit->showDlgThresholdMk(m_pDetector->m_list, m_pDetector->m_parent);
  m_pDetector->m_edit->setCbfDatasetTrialSample(cbfDatasetTrialSample);
}

void CDlgThresholdDetector::OnOpenTdp() {
  if (isRunning()) return;
  if (!m_pDetector) return;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT, CString(kFilter));
  if (dialog.DoModal() != IDOK) return;
  if (m_pDetector->openParameterFile(dialog.GetPathName())) loadFromSettings();
}

void CDlgThresholdDetector::OnSaveTdp() {
  if (isRunning()) return;
  if (!m_pDetector) return;
  CFileDialog dialog(FALSE, CString(), m_strMarkerName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(kFilter));
  if (dialog.DoModal() != IDOK) return;
  CString path = dialog.GetPathName();
  // A name typed as "set1" is saved as "set1.tdp", while "set1.txt" keeps its ending.
  if (path.Find(CString(".tdp")) < 0 && path.Find(CString(".txt")) < 0) path += ".tdp";
  if (!m_pDetector->saveParameterFile(path)) AfxMessageBox(CString("The threshold parameters could not be saved."));
}

// Shared by both point edits; start tells which of them was changed. It limits the value,
// recomputes the size and the times, and writes everything back, so an entry past the end is
// replaced by the last point.
void CDlgThresholdDetector::pointsChanged(bool start) {
  // Writing the fields back changes the edits again, and this test is what keeps such
  // notifications from re-entering the handler.
  if (m_bExchanging) return;
  exchange(TRUE);
  CMEGDataqv* data = m_pDetector ? m_pDetector->m_data : nullptr;
  INT64& v = start ? m_nStartPoint : m_nEndPoint;
  if (v < 0) v = 0;
  if (data) {
    const INT64 n = data->getTotalSample();
    if (m_nStartPoint >= n) m_nStartPoint = n - 1;
    if (m_nEndPoint >= n) m_nEndPoint = n - 1;
  }
  m_nSizePoints = m_nEndPoint - m_nStartPoint + 1;
  // The dataset pointer came from the detector, so a non-null data means the detector exists too.
  // Without a trial the point values are still updated but the times stay as they were.
  if (data && m_pDetector->m_trial) {
    m_dStartMs = data->getLatency4ptSecond(m_nStartPoint) * 1000.0;
    m_dEndMs = data->getLatency4ptSecond(m_nEndPoint) * 1000.0;
    const double rate = data->getSampleRate();
    if (rate > 0) m_dSizeMs = m_dEndMs - m_dStartMs + 1000.0 / rate;
  }
  exchange(FALSE);
}

// Counterpart of pointsChanged for the two time edits: it limits the time to the dataset, converts
// it to a point and recomputes both sizes. Without a dataset there is nothing to convert with, and
// the entry is left as typed.
void CDlgThresholdDetector::msChanged(bool start) {
  if (m_bExchanging) return;
  exchange(TRUE);
  CMEGDataqv* data = m_pDetector ? m_pDetector->m_data : nullptr;
  if (data) {
    const INT64 n = data->getTotalSample();
    const double lo = data->getLatency4ptSecond(0) * 1000.0;
    const double hi = data->getLatency4ptSecond(std::max<INT64>(n - 1, 0)) * 1000.0;
    double& ms = start ? m_dStartMs : m_dEndMs;
    // std::clamp requires its lower bound not to exceed the upper one. The inner max guarantees
    // this even if the latency of the last point were below that of the first.
    ms = std::clamp(ms, lo, std::max(lo, hi));
    const double rate = data->getSampleRate();
    if (rate != 0) m_dSizeMs = m_dEndMs - m_dStartMs + 1000.0 / rate;
    (start ? m_nStartPoint : m_nEndPoint) = data->getPts4LatencyMs(ms);
    m_nSizePoints = m_nEndPoint - m_nStartPoint + 1;
  }
  exchange(FALSE);
}

void CDlgThresholdDetector::OnStartPoint() { pointsChanged(true); }
void CDlgThresholdDetector::OnEndPoint() { pointsChanged(false); }
void CDlgThresholdDetector::OnStartMs() { msChanged(true); }
void CDlgThresholdDetector::OnEndMs() { msChanged(false); }

void CDlgThresholdDetector::OnGetSelect() {
  if (isRunning()) return;
  exchange(TRUE);
  if (!m_pDetector || !m_pDetector->updateMEGData()) return;
  CMEGDataqv* data = m_pDetector->m_data;
  INT64 first = 0, last = 0;
  data->getSelect(first, last);
  const double rate = data->getSampleRate();
  m_nStartPoint = first;
  m_nEndPoint = last;
  m_nSizePoints = last - first + 1;
  // A selection no longer than 72 ms is extended by 72 ms at its end. At 1000 samples per second m
  // is 72, so a selection of 100 to 150 (51 points) becomes 100 to 222 (123 points). The longer
  // range is also set in the dataset, so that the display and the fields agree.
  const INT64 m = static_cast<INT64>(rate * 0.072);
  if (m_nSizePoints <= m) {
    m_nEndPoint += m;
    m_nSizePoints = m_nEndPoint - m_nStartPoint + 1;
    data->setSelect(m_nStartPoint, m_nEndPoint);
    if (m_pDetector->m_parent && m_pDetector->m_parent->GetSafeHwnd()) m_pDetector->m_parent->Invalidate(TRUE);
  }
  m_dStartMs = data->getLatency4ptSecond(m_nStartPoint) * 1000.0;
  m_dEndMs = data->getLatency4ptSecond(m_nEndPoint) * 1000.0;
  m_dSizeMs = m_dEndMs - m_dStartMs + (rate > 0 ? 1000.0 / rate : 0.0);
  data->viewerInvalidate(true, nullptr, true);
  exchange(FALSE);
}

// Makes the whole dataset the selection as well as the range. The last point is n - 1 because
// points count from 0.
void CDlgThresholdDetector::OnSelectAll() {
  if (isRunning()) return;
  exchange(TRUE);
  if (!m_pDetector || !m_pDetector->updateMEGData()) return;
  CMEGDataqv* data = m_pDetector->m_data;
  const INT64 n = data->getTotalSample();
  m_nStartPoint = 0;
  m_nEndPoint = n - 1;
  m_nSizePoints = n;
  m_dStartMs = data->getLatency4ptSecond(0) * 1000.0;
  m_dEndMs = data->getLatency4ptSecond(n - 1) * 1000.0;
  m_dSizeMs = m_dEndMs - m_dStartMs;
  data->setSelect(0, n - 1);
  data->viewerInvalidate(true, nullptr, true);
  exchange(FALSE);
}

// This handler is the way a new scope reaches the detector, since storeToSettings does not copy
// it. A negative index means no selection and leaves the old value.
void CDlgThresholdDetector::OnTrialScope() {
  if (m_bExchanging || !m_pDetector || isRunning()) return;
  const int sel = m_comboTrialScope.GetCurSel();
  if (sel >= 0) m_pDetector->m_trialScope = sel;
}

void CDlgThresholdDetector::OnChannelKind() {
  if (m_bExchanging || !m_pDetector || isRunning()) return;
  const int sel = m_comboChannelKind.GetCurSel();
  if (sel >= 0) m_pDetector->m_channelKind = sel;
}

// Selects which record the thresholds are stored in and loaded from, and which estimate OnEstimate
// calls. checkSampleAndParameter then asks for an estimate made for this criterion.
void CDlgThresholdDetector::OnCriterion() {
  if (m_bExchanging || !m_pDetector || isRunning()) return;
  const int sel = m_comboCriterion.GetCurSel();
  if (sel >= 0) m_pDetector->m_criterion = sel;
}

// Suggests a silent time that suits the chosen band; the dataset's filter is not changed. The
// result reaches the detector with the next storeToSettings.
void CDlgThresholdDetector::OnBand() {
  if (isRunning()) return;
  if (m_bExchanging) return;
  exchange(TRUE);
  double low = 1.0, high = 100.0;
  // If the list gives no usable band, 1 to 100 Hz is assumed. At 1000 samples per second that is 4
  // * 1000 / 50.5, or 79 points.
  if (m_bands.getCmbFrq(m_comboBand, low, high) < 0) {
    low = 1.0;
    high = 100.0;
  }
  if (!m_pDetector || !m_pDetector->updateMEGData()) {
    AfxMessageBox(CString("No sampling rate!?"));
    return;
  }
  const double rate = m_pDetector->m_data->getSampleRate();
  // A rate of 0 would give an infinite silent time in milliseconds.
  if (rate <= 0) {
    AfxMessageBox(CString(" sampling rate must > 0.0"));
    return;
  }
  INT64 points = 0;
  // Four periods of a representative frequency, where a negative edge counts as open. At 1000
  // samples per second, 14 to 72 Hz uses 43 Hz and gives 93 points; 70 Hz and up uses twice the
  // edge, 140 Hz, and gives 28; up to 30 Hz uses half the edge, 15 Hz, and gives 266. With both
  // edges open it is 1/300 of the dataset.
  if (low >= 0 && high >= 0)
    points = static_cast<INT64>(4 * rate / ((low + high) * 0.5));
  else if (low >= 0)
    points = static_cast<INT64>(4 * rate / (2 * low));
  else if (high >= 0)
    points = static_cast<INT64>(4 * rate / (0.5 * high));
  else
    points = m_pDetector->m_data->getTotalSample() / 300;
  // A high band at a low rate could come out at 0 or 1 points, so at least 3 are kept. The time in
  // ms is computed from the limited count so that both fields agree.
  m_nSilentPoints = std::max<INT64>(points, 3);
  m_dSilentMs = static_cast<double>(m_nSilentPoints) / rate * 1000.0;
  exchange(FALSE);
}

// Only reads the controls, which also applies the range check in DoDataExchange. The detector gets
// the new scale with the next storeToSettings.
void CDlgThresholdDetector::OnScale() {
  if (m_bExchanging) return;
  exchange(TRUE);
}

// Opens the filter settings through the detector's filter object, handing over its dataset, list
// and parent. The controls are read first so that pending entries are in the members.
void CDlgThresholdDetector::OnFilter() {
  if (isRunning()) return;
  exchange(TRUE);
  if (!m_pDetector || !m_pDetector->m_filter) {
    AfxMessageBox(CString("Filter pointer is NULL"));
    return;
  }
  m_pDetector->m_filter->filterButterworthSettings(m_pDetector->m_data, m_pDetector->m_list, m_pDetector->m_parent);
}

// Stores all fields, not just the changed one. The running test matters because the worker reads
// the same detector.
void CDlgThresholdDetector::OnGenericUpdate() {
  if (m_bExchanging || isRunning()) return;
  storeToSettings();
}
