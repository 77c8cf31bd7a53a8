// The Remez settings dialog: template, the five filter rows with their labels, estimates, the
// test design and the run on the current dataset.
#include "analysis/data_process/DlgFilterRemeze.h"

#include "afx/MessageBox.h"
#include "ui/SettingsDialogParts.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"

#include <cmath>
#include <vector>

namespace {

using afxui::Control;
using D = CDlgFilterRemeze;

// Builds the control list in code because the five filter rows share one layout and differ only in
// ids and labels. The order of the list matters: a radio group runs from one WS_GROUP control to
// the next.
std::vector<afxui::DialogControl> remezControls() {
  std::vector<afxui::DialogControl> c = {
      {IDC_STATIC, Control::Text, "Edges (Hz)", 66, 5, 60, 8},
      {IDC_STATIC, Control::Text, "Transition", 196, 5, 40, 8},
      {IDC_STATIC, Control::Text, "Filter order", 282, 5, 40, 8},
      {IDC_STATIC, Control::Text, "Stop weight", 326, 5, 44, 8},
      {IDC_STATIC, Control::Text, "Pass weight", 374, 5, 44, 8},
  };
  const char* names[5] = {"Low Pass", "High Pass", "Band Pass", "Notch", "Power  Noise"};
  const char* secondLabels[5] = {"", "", "High Edge (Hz)", "High Edge", "Center (Hz)"};
  const char* firstLabels[5] = {"", "", "Low Edge (Hz)", "Low Edge", "Width (Hz)"};
  const char* transitionNames[5] = {"LP Trans", "HP Trans", "BP Trans", "NF Trans", "PN trans"};
  for (int r = 0; r < 5; ++r) {
    const D::RowIds& ids = D::kRows[r];
    // Rows are 30 dialog units apart, so the power line row lands at 18 + 30 * 4 = 138, level with
    // the 60 Hz and 50 Hz buttons placed by fixed coordinates below.
    const int y = 18 + 30 * r;
    c.push_back({ids.on, Control::CheckBox, names[r], 7, y + 2, 56, 10, r == 0 ? WS_GROUP : 0u});
    c.push_back({ids.edge1, Control::Edit, "", 66, y, 30, 13, ES_AUTOHSCROLL});
    c.push_back({ids.label1, Control::Text, firstLabels[r], 66, y + 15, 62, 8});
    // The low and high pass rows have one edge only and carry -1 as the id of the second edge and
    // its label.
    if (ids.edge2 > 0) {
      c.push_back({ids.edge2, Control::Edit, "", 131, y, 30, 13, ES_AUTOHSCROLL});
      c.push_back({ids.label2, Control::Text, secondLabels[r], 131, y + 15, 62, 8});
    }
    c.push_back({ids.transition, Control::Edit, "", 196, y, 30, 13, ES_AUTOHSCROLL});
    c.push_back({ids.transitionLabel, Control::Text, transitionNames[r], 196, y + 15, 84, 8});
    c.push_back({ids.order, Control::Edit, "", 282, y, 36, 13, ES_AUTOHSCROLL});
    c.push_back({ids.stopWeight, Control::Edit, "", 326, y, 40, 13, ES_AUTOHSCROLL});
    c.push_back({ids.passWeight, Control::Edit, "", 374, y, 40, 13, ES_AUTOHSCROLL});
  }
  // WS_GROUP on the 60 Hz button and on the density edit encloses the three mains buttons; the
  // pre-trigger button and the range start do the same for the offset base. DDX_Radio counts the
  // buttons inside such a group, so a control inserted between them can change the stored choice.
  const std::vector<afxui::DialogControl> rest = {
      {D::IDC_60HZ, Control::RadioButton, "60 Hz", 420, 138, 30, 10, WS_GROUP},
      {D::IDC_50HZ, Control::RadioButton, "50 Hz", 452, 138, 30, 10},
      {D::IDC_OTHER_HZ, Control::RadioButton, "Others", 420, 150, 36, 10},
      {IDC_STATIC, Control::Text, "Density (>16)", 7, 172, 46, 8},
      {D::IDC_DENSITY, Control::Edit, "", 56, 170, 30, 13, ES_AUTOHSCROLL | WS_GROUP},
      {IDC_STATIC, Control::Text, "Pass ripple (dB)", 92, 172, 56, 8},
      {D::IDC_PASS_RIPPLE, Control::Edit, "", 150, 170, 30, 13, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Stop attenuation (dB)", 186, 172, 74, 8},
      {D::IDC_STOP_ATTENUATION, Control::Edit, "", 262, 170, 30, 13, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Pass gain (A)", 298, 172, 46, 8},
      {D::IDC_PASS_GAIN, Control::Edit, "", 346, 170, 30, 13, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Stop gain (A)", 382, 172, 46, 8},
      {D::IDC_STOP_GAIN, Control::Edit, "", 430, 170, 30, 13, ES_AUTOHSCROLL},
      {D::IDC_DC_BEFORE, Control::CheckBox, "DC Off Before Filter", 7, 192, 90, 10},
      {D::IDC_DC_AFTER, Control::CheckBox, "DC Off After  Filter", 7, 204, 90, 10},
      {D::IDC_TREND_BEFORE, Control::CheckBox, "Trend Off Before Filter", 100, 192, 96, 10},
      {D::IDC_TREND_AFTER, Control::CheckBox, "Trend Off After Filter", 100, 204, 96, 10},
      {D::IDC_BASE_PRE, Control::RadioButton, "Based on pre-trigger", 200, 192, 84, 10, WS_GROUP},
      {D::IDC_BASE_WHOLE, Control::RadioButton, "Based on whole trial", 200, 204, 84, 10},
      {D::IDC_BASE_RANGE, Control::RadioButton, "Based on range", 200, 216, 84, 10},
      {D::IDC_RANGE_START, Control::Edit, "", 288, 202, 44, 13, ES_AUTOHSCROLL | WS_GROUP},
      {D::IDC_RANGE_END, Control::Edit, "", 336, 202, 44, 13, ES_AUTOHSCROLL},
      {D::IDC_FILTER_VIRTUAL, Control::CheckBox, "Filter  Virtual Channels", 7, 228, 96, 10},
      {D::IDC_APPLY_VIRTUAL, Control::CheckBox, "Apply to Virtual Channels", 106, 228, 100, 10},
      {D::IDC_LOAD_RAW, Control::CheckBox, "Load Raw Data", 288, 228, 64, 10},
      {D::IDC_ALL_TRIALS, Control::CheckBox, "All Trials", 356, 228, 50, 10},
      {D::IDC_GET_ATTENUATION, Control::PushButton, "Get Attenuation", 7, 246, 58, 14},
      {D::IDC_ESTIMATE, Control::PushButton, "Estimate", 69, 246, 44, 14},
      {D::IDC_DESIGN_LP, Control::PushButton, "Design LP", 117, 246, 44, 14},
      {D::IDC_DESIGN_HP, Control::PushButton, "Design HP", 165, 246, 44, 14},
      {D::IDC_ESTIMATE_RA, Control::PushButton, "Estimate RA", 213, 246, 48, 14},
      {D::IDC_CHECK, Control::PushButton, "Check parameters", 265, 246, 62, 14},
      {D::IDC_TEST_KERNEL, Control::PushButton, "Test Kernel", 331, 246, 46, 14},
      {D::IDC_START, Control::PushButton, "Start", 381, 246, 40, 14},
      {IDOK, Control::DefPushButton, "Exit", 425, 246, 40, 14},
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return c;
}

// remezControls runs during static initialisation and reads kRows, which is defined further down.
// The entries of kRows must therefore stay compile-time constants, or the rows would be built from
// ids not yet set.
const afxui::DialogTemplateRegistration registerRemez({
    .id = D::IDD,
    .caption = "DC offset and Filter",
    .cx = 490,
    .cy = 266,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = remezControls(),
});

// Estimate RA divides by a transition of 14.6 in single precision.
const double kKaiser = static_cast<double>(14.6f);

}  // namespace

// One line per filter in the order low pass, high pass, band pass, notch, power line; the row
// constants index this table and the arrays of the dialog alike. The message map repeats many of
// these ids as plain numbers, so an id changed here has to be changed there too.
const CDlgFilterRemeze::RowIds CDlgFilterRemeze::kRows[5] = {
    {3179, 3182, -1, 3220, -1, 3155, 3234, 3145, 3144, 3154},
    {3184, 3190, -1, 3221, -1, 3156, 3235, 3148, 3150, 3157},
    {3333, 3227, 3228, 3361, 3362, 3160, 3236, 3152, 3162, 3164},
    {3200, 3222, 3223, 3363, 3364, 3167, 3237, 3165, 3169, 3171},
    {3325, 3188, 3192, 3229, 3397, 3176, 3239, 3174, 3177, 3178},
};

IMPLEMENT_DYNAMIC(CDlgFilterRemeze, CDialog)

BEGIN_MESSAGE_MAP(CDlgFilterRemeze, CDialog)
  ON_BN_CLICKED(3179, &CDlgFilterRemeze::OnRowSwitchReload)
  ON_BN_CLICKED(3184, &CDlgFilterRemeze::OnRowSwitchReload)
  ON_BN_CLICKED(3200, &CDlgFilterRemeze::OnRowSwitchReload)
  ON_EN_CHANGE(3145, &CDlgFilterRemeze::OnRowSwitchReload)
  ON_EN_CHANGE(3144, &CDlgFilterRemeze::OnRowSwitchReload)
  ON_EN_CHANGE(3154, &CDlgFilterRemeze::OnRowSwitchReload)
  ON_EN_CHANGE(3182, &CDlgFilterRemeze::OnEdgeChange)
  ON_EN_CHANGE(3190, &CDlgFilterRemeze::OnEdgeChange)
  ON_EN_CHANGE(3227, &CDlgFilterRemeze::OnEdgeChange)
  ON_EN_CHANGE(3228, &CDlgFilterRemeze::OnEdgeChange)
  ON_EN_CHANGE(3222, &CDlgFilterRemeze::OnEdgeChange)
  ON_EN_CHANGE(3223, &CDlgFilterRemeze::OnEdgeChange)
  ON_EN_CHANGE(3188, &CDlgFilterRemeze::OnEdgeChange)
  ON_EN_CHANGE(3192, &CDlgFilterRemeze::OnEdgeChange)
  ON_EN_CHANGE(3155, &CDlgFilterRemeze::OnTransitionChange)
  ON_EN_CHANGE(3156, &CDlgFilterRemeze::OnTransitionChange)
  ON_EN_CHANGE(3160, &CDlgFilterRemeze::OnTransitionChange)
  ON_EN_CHANGE(3167, &CDlgFilterRemeze::OnTransitionChange)
  ON_EN_CHANGE(3176, &CDlgFilterRemeze::OnTransitionChange)
  ON_BN_CLICKED(CDlgFilterRemeze::IDC_BASE_PRE, &CDlgFilterRemeze::OnBase)
  ON_BN_CLICKED(CDlgFilterRemeze::IDC_BASE_WHOLE, &CDlgFilterRemeze::OnBase)
  ON_BN_CLICKED(CDlgFilterRemeze::IDC_BASE_RANGE, &CDlgFilterRemeze::OnBase)
  ON_BN_CLICKED(CDlgFilterRemeze::IDC_60HZ, &CDlgFilterRemeze::On60Hz)
  ON_BN_CLICKED(CDlgFilterRemeze::IDC_50HZ, &CDlgFilterRemeze::On50Hz)
  ON_BN_CLICKED(CDlgFilterRemeze::IDC_OTHER_HZ, &CDlgFilterRemeze::OnReadControls)
  ON_BN_CLICKED(CDlgFilterRemeze::IDC_ALL_TRIALS, &CDlgFilterRemeze::OnReadControls)
  ON_BN_CLICKED(CDlgFilterRemeze::IDC_CHECK, &CDlgFilterRemeze::OnShow)
  ON_BN_CLICKED(CDlgFilterRemeze::IDC_GET_ATTENUATION, &CDlgFilterRemeze::OnGetAttenuation)
  ON_BN_CLICKED(CDlgFilterRemeze::IDC_ESTIMATE, &CDlgFilterRemeze::OnEstimate)
  ON_BN_CLICKED(CDlgFilterRemeze::IDC_ESTIMATE_RA, &CDlgFilterRemeze::OnEstimateRA)
  ON_BN_CLICKED(CDlgFilterRemeze::IDC_DESIGN_LP, &CDlgFilterRemeze::OnDesignLP)
  ON_BN_CLICKED(CDlgFilterRemeze::IDC_DESIGN_HP, &CDlgFilterRemeze::OnDesignHP)
  ON_BN_CLICKED(CDlgFilterRemeze::IDC_TEST_KERNEL, &CDlgFilterRemeze::OnTestKernel)
  ON_BN_CLICKED(CDlgFilterRemeze::IDC_START, &CDlgFilterRemeze::OnStart)
END_MESSAGE_MAP()

CDlgFilterRemeze::CDlgFilterRemeze(CWnd* parent) : CDialog(IDD, parent) { options.dcOffBefore = 1; }

// Takes the window down while the members that the exchange binds to its controls are still alive.
CDlgFilterRemeze::~CDlgFilterRemeze() { DestroyWindow(); }

// Ties the controls to options and to the arrays kept per row. The three pointer tables map a row
// to its fields in options, so their order must match kRows. In the power line row the first edge
// is the width and the second the centre frequency, unlike the low and high edges of band pass and
// notch.
void CDlgFilterRemeze::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  FilterDialogOptions& o = options;
  int* on[5] = {&o.lowPassOn, &o.highPassOn, &o.bandPassOn, &o.notchOn, &o.powerLineOn};
  double* first[5] = {&o.lowPassHz, &o.highPassHz, &o.bandPassLowHz, &o.notchLowHz, &o.powerLineWidthHz};
  double* second[5] = {nullptr, nullptr, &o.bandPassHighHz, &o.notchHighHz, &o.powerLineHz};
  for (int r = 0; r < 5; ++r) {
    const RowIds& ids = kRows[r];
    DDX_Check(pDX, ids.on, *on[r]);
    DDX_Text(pDX, ids.edge1, *first[r]);
    DDX_Text(pDX, ids.label1, edgeLabel[r][0]);
    // A null pointer marks a row without a second edge, whose ids are -1 and must not reach the
    // DDX calls.
    if (second[r]) {
      DDX_Text(pDX, ids.edge2, *second[r]);
      DDX_Text(pDX, ids.label2, edgeLabel[r][1]);
    }
    DDX_Text(pDX, ids.transition, transition[r]);
    DDX_Text(pDX, ids.transitionLabel, transitionLabel[r]);
    DDX_Text(pDX, ids.order, order[r]);
    // The range check applies to the field exchanged last, so it has to stay directly behind the
    // DDX_Text of the order. Only the low pass order is limited.
    if (r == rowLow) DDV_MinMaxInt(pDX, order[r], 1, 4990);
    DDX_Text(pDX, ids.stopWeight, stopWeight[r]);
    DDX_Text(pDX, ids.passWeight, passWeight[r]);
  }
  // The stored value is the position in the group: 0 for 60 Hz, 1 for 50 Hz, 2 for others.
  DDX_Radio(pDX, IDC_60HZ, o.powerLineChoice);
  DDX_Text(pDX, IDC_DENSITY, gridDensity);
  DDX_Text(pDX, IDC_PASS_RIPPLE, passRippleDb);
  DDX_Text(pDX, IDC_STOP_ATTENUATION, stopAttenuationDb);
  DDX_Text(pDX, IDC_PASS_GAIN, passAmplitude);
  DDX_Text(pDX, IDC_STOP_GAIN, stopAmplitude);
  DDX_Check(pDX, IDC_DC_BEFORE, o.dcOffBefore);
  DDX_Check(pDX, IDC_DC_AFTER, o.dcOffAfter);
  DDX_Check(pDX, IDC_TREND_BEFORE, o.trendOffBefore);
  DDX_Check(pDX, IDC_TREND_AFTER, o.trendOffAfter);
  // 0 stands for the pre-trigger part, 1 for the whole trial and 2 for the range; the code that
  // enables the range edits compares with 2.
  DDX_Radio(pDX, IDC_BASE_PRE, o.offsetBase);
  DDX_Text(pDX, IDC_RANGE_START, o.rangeStart);
  DDX_Text(pDX, IDC_RANGE_END, o.rangeEnd);
  DDX_Check(pDX, IDC_FILTER_VIRTUAL, o.filterVirtualChannels);
  DDX_Check(pDX, IDC_APPLY_VIRTUAL, o.applyVirtualChannels);
  DDX_Check(pDX, IDC_LOAD_RAW, o.loadRawData);
  DDX_Check(pDX, IDC_ALL_TRIALS, allTrials);
}

BOOL CDlgFilterRemeze::OnInitDialog() {
  // The base class fills the edits, and each filled edit sends EN_CHANGE. With the flag raised the
  // change handlers return at once instead of reading a dialog that is only partly filled.
  m_exchanging = true;
  CDialog::OnInitDialog();
  m_exchanging = false;
  return TRUE;
}

// After the first fill in OnInitDialog, transfers between controls and members go through here
// with m_exchanging, the flag that the change handlers test to tell the dialog's own writes from
// typing. A direct UpdateData would bypass it.
BOOL CDlgFilterRemeze::exchange(BOOL save) { return settingsparts::exchange(*this, m_exchanging, save); }

void CDlgFilterRemeze::enableEdits() {
  const std::pair<int, int> edits[] = {{kRows[rowHigh].edge1, options.highPassOn},
                                       {kRows[rowLow].edge1, options.lowPassOn},
                                       {kRows[rowNotch].edge1, options.notchOn},
                                       {kRows[rowNotch].edge2, options.notchOn}};
  for (const auto& [id, on] : edits)
    if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(on ? TRUE : FALSE);
}

// Brings the filter's settings into the members and then into the controls, along with the labels
// and the caption. During a run, or without a filter or dataset, the settings are left unread and
// the controls just show the present members. The result is 1 in either case.
int CDlgFilterRemeze::loadSettings() {
  const bool range = options.offsetBase == 2;
  for (int id : {IDC_RANGE_START, IDC_RANGE_END})
    if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(range ? TRUE : FALSE);
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (filter && dataset && !filter->isRunning()) {
    CFilterDcLtSettingqv& s = filter->settings;
    const double fs = dataset->getSampleRate();
    const INT64 N = dataset->getTotalSample();
    s.sampleRateHz = fs;
    s.totalSamples = N;
    options.filtersFrom(s);
    options.offsetsFrom(s);
    options.virtualFrom(s);
    // The low pass design comes from the single fields of the settings, the other four rows from
    // bandDesign. saveSettings writes the low pass values to both places.
    order[rowLow] = s.filterOrder;
    transition[rowLow] = s.transitionHz;
    stopWeight[rowLow] = s.stopWeight;
    passWeight[rowLow] = s.passWeight;
    for (int r = rowHigh; r <= rowPower; ++r) {
      order[r] = s.bandDesign[r].order;
      transition[r] = s.bandDesign[r].transitionHz;
      passWeight[r] = s.bandDesign[r].passWeight;
      stopWeight[r] = s.bandDesign[r].stopWeight;
    }
    gridDensity = s.remezDensity;
    passRippleDb = s.passRippleDb;
    stopAttenuationDb = s.stopAttenuationDb;
    passAmplitude = s.passGain;
    stopAmplitude = s.stopGain;
    // The loaded values must be in the controls before updateTimeTexts runs, because that method
    // starts by reading the controls and would otherwise replace them with the old contents.
    exchange(FALSE);
    updateTimeTexts();
    enableEdits();
    CString caption;
    caption.Format("FIR Remez(PM) settings(Sampling Rate:%0.001f; Data Points:%I64d)", fs, N);
    SetWindowText(caption);
  }
  exchange(FALSE);
  return 1;
}

// Reads the controls into the members and copies these to the filter's settings. Returns 0 only
// when a run is going and the caller has not claimed it; pass claimed as true only while holding
// the claim, as OnStart does. Without a filter or dataset it returns 1 with nothing written, so
// callers test those pointers themselves.
int CDlgFilterRemeze::saveSettings(bool claimed) {
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!filter || !dataset) return 1;
  exchange(TRUE);
  // The worker of a run reads the method and the designs for every trial.
  if (!claimed && filter->isRunning()) return 0;
  CFilterDcLtSettingqv& s = filter->settings;
  s.sampleRateHz = dataset->getSampleRate();
  s.totalSamples = dataset->getTotalSample();
  options.filtersTo(s);
  s.filterOrder = order[rowLow];
  s.transitionHz = transition[rowLow];
  s.stopWeight = stopWeight[rowLow];
  s.passWeight = passWeight[rowLow];
  // Starts at the low pass row, so bandDesign holds all five designs although the single fields
  // above already carry the first.
  for (int r = rowLow; r <= rowPower; ++r) {
    s.bandDesign[r].order = order[r];
    s.bandDesign[r].transitionHz = transition[r];
    s.bandDesign[r].passWeight = passWeight[r];
    s.bandDesign[r].stopWeight = stopWeight[r];
  }
  s.remezDensity = gridDensity;
  s.passRippleDb = passRippleDb;
  s.stopAttenuationDb = stopAttenuationDb;
  s.passGain = passAmplitude;
  s.stopGain = stopAmplitude;
  options.offsetsTo(s);
  options.virtualTo(s);
  return 1;
}

int CDlgFilterRemeze::applySettings2Dataset() {
  // A result of 1 from saveSettings does not prove that there is a dataset or a filter, hence the
  // two further tests before the copy.
  if (!saveSettings() || !dataset || !filter) return 0;
  *dataset->getFilterDcLtSettingqv() = filter->settings;
  return 1;
}

// Shows the frequencies as fractions of the sampling rate beneath the edits; no times are
// involved. It reads the controls first and writes them back last, so typed values survive.
// Returns 0 when there is no dataset or no positive rate to divide by.
int CDlgFilterRemeze::updateTimeTexts() {
  exchange(TRUE);
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!dataset) return 0;
  const double fs = dataset->getSampleRate();
  if (fs <= 0) {
    AfxMessageBox("Sampling rate must be large than 0");
    return 0;
  }
  const FilterDialogOptions& o = options;
  auto one = [&](double hz) {
    CString t;
    t.Format("%0.6f", hz / fs);
    return t;
  };
  auto two = [&](double a, double b) {
    CString t;
    t.Format("%0.6f:%0.6f", a / fs, b / fs);
    return t;
  };
  edgeLabel[rowLow][0] = one(o.lowPassHz);
  // The transition lies outside the pass band: above the edge for a low pass, below it for a high
  // pass. At 1000 Hz, a low pass at 40 Hz with a transition of 5 Hz shows 0.040000 and 0.045000.
  transitionLabel[rowLow] = one(o.lowPassHz + transition[rowLow]);
  edgeLabel[rowHigh][0] = one(o.highPassHz);
  transitionLabel[rowHigh] = one(o.highPassHz - transition[rowHigh]);
  edgeLabel[rowBand][0] = one(o.bandPassLowHz);
  edgeLabel[rowBand][1] = one(o.bandPassHighHz);
  transitionLabel[rowBand] = two(o.bandPassLowHz - transition[rowBand], o.bandPassHighHz + transition[rowBand]);
  edgeLabel[rowNotch][0] = one(o.notchLowHz);
  edgeLabel[rowNotch][1] = one(o.notchHighHz);
  transitionLabel[rowNotch] = two(o.notchLowHz - transition[rowNotch], o.notchHighHz + transition[rowNotch]);
  edgeLabel[rowPower][1] = one(o.powerLineHz);
  edgeLabel[rowPower][0] = one(o.powerLineWidthHz);
  // The stop band is given by centre and width, so half the width goes to each side before the
  // transition is added. Centre 60, width 4 and transition 1 at 1000 Hz span 57 to 63 Hz and show
  // 0.057000:0.063000.
  transitionLabel[rowPower] = two(o.powerLineHz - o.powerLineWidthHz * 0.5 - transition[rowPower],
                                  o.powerLineHz + o.powerLineWidthHz * 0.5 + transition[rowPower]);
  exchange(FALSE);
  return 1;
}

// Stores the change first and then loads, which refreshes the labels and enables or disables the
// edge edits by their switches. Loading first would discard what the user has just changed.
void CDlgFilterRemeze::OnRowSwitchReload() {
  if (m_exchanging) return;
  saveSettings();
  loadSettings();
}

void CDlgFilterRemeze::OnEdgeChange() {
  if (!m_exchanging) updateTimeTexts();
}

void CDlgFilterRemeze::OnTransitionChange() {
  if (m_exchanging) return;
  exchange(TRUE);
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!dataset || dataset->getSampleRate() <= 0) return;
  const double fs = dataset->getSampleRate();
  // Which row's transition changed: the focused edit's.
  const CWnd* focus = CWnd::GetFocus();
  // The five transition edits share this handler, which is not told the sender, so the focused
  // window identifies the row. If none of these edits has the focus, no label changes.
  for (int r = rowLow; r <= rowPower; ++r) {
    const CWnd* edit = GetDlgItem(kRows[r].transition);
    if (focus && edit && focus->GetSafeHwnd() == edit->GetSafeHwnd()) transitionLabel[r].Format("%0.6f", transition[r] / fs);
  }
  exchange(FALSE);
}

void CDlgFilterRemeze::OnBase() {
  exchange(TRUE);
  const bool range = options.offsetBase == 2;
  for (int id : {IDC_RANGE_START, IDC_RANGE_END})
    if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(range ? TRUE : FALSE);
}

void CDlgFilterRemeze::On60Hz() {
  // Reading first keeps the other typed values, which the exchange at the end would otherwise
  // overwrite with older members.
  exchange(TRUE);
  options.powerLineHz = 60;
  if (dataset && dataset->getSampleRate() != 0) edgeLabel[rowPower][1].Format("%0.6f", options.powerLineHz / dataset->getSampleRate());
  exchange(FALSE);
}

void CDlgFilterRemeze::On50Hz() {
  exchange(TRUE);
  options.powerLineHz = 50;
  if (dataset && dataset->getSampleRate() != 0) edgeLabel[rowPower][1].Format("%0.6f", options.powerLineHz / dataset->getSampleRate());
  exchange(FALSE);
}

void CDlgFilterRemeze::OnReadControls() { exchange(TRUE); }

// Writes the members to the controls without reading them first, so the display returns to the
// values the dialog holds.
void CDlgFilterRemeze::OnShow() { exchange(FALSE); }

void CDlgFilterRemeze::OnGetAttenuation() {
  exchange(TRUE);
  if (!remez) return;
  passWeight[rowLow] = 1;
  // The stop weight is both input and result, so another click starts from the ratio computed by
  // the previous one.
  stopWeight[rowLow] = CDigitFiltCoefMak06Remez::getRippleRatio(1, stopWeight[rowLow]);
  exchange(FALSE);
}

void CDlgFilterRemeze::OnEstimate() {
  exchange(TRUE);
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!dataset) return;
  // Refreshes the labels from the same values that the estimate uses. The estimate itself concerns
  // the low pass row alone, and its result is cut to a whole number.
  updateTimeTexts();
  if (!remez) return;
  const double fs = dataset->getSampleRate();
  // The transition as a fraction of the sampling rate, as the estimate's formula takes it: as a
  // fraction of half the rate the order would come out at half what the ripples need.
  order[rowLow] = static_cast<int>(remez->estimatFilterOrder(passWeight[rowLow], stopWeight[rowLow], transition[rowLow] / fs));
  exchange(FALSE);
}

// Derives order and weights from the pass ripple and the stop attenuation in dB, for the rows that
// are switched on. Without a dataset it reckons with a rate of 100 Hz.
void CDlgFilterRemeze::OnEstimateRA() {
  exchange(TRUE);
  const double fs = dataset ? dataset->getSampleRate() : 100.0;
  // Both dB figures become linear deviations: a ripple of 1 dB gives dp = (1 - 0.8913) / 2 =
  // 0.0544, and an attenuation of 40 dB gives ds = 0.01. The stop weight is then dp / ds = 5.44
  // against a pass weight of 1, so the band with the smaller permitted deviation weighs more.
  const double dp = (1 - std::pow(10.0, -0.05 * passRippleDb)) * 0.5;
  const double ds = std::pow(10.0, -0.05 * stopAttenuationDb);
  const double ratio = dp / ds;
  const int* on[5] = {&options.lowPassOn, &options.highPassOn, &options.bandPassOn, &options.notchOn, &options.powerLineOn};
  for (int r : {int(rowLow), int(rowHigh), int(rowNotch), int(rowPower)}) {
    if (!*on[r]) continue;
    // With dp 0.0544, ds 0.01 and a transition of 5 Hz at 1000 Hz this is (32.65 - 13) / (0.005 *
    // 14.6) = 269.1, rounded up to 270. Halving the transition doubles the order.
    order[r] = static_cast<int>(std::ceil((-10 * std::log10(dp * ds) - 13) / (transition[r] / fs * kKaiser)));
    passWeight[r] = 1;
    stopWeight[r] = ratio;
  }
  // The band pass row takes only the weights; its order stays as entered.
  if (options.bandPassOn) {
    stopWeight[rowBand] = ratio;
    passWeight[rowBand] = 1;
  }
  exchange(FALSE);
}

// Writes a two-band design straight into one slot of the remez object, without computing
// coefficients. It refuses during a run, whose worker reads the designs. The dataset is the one
// set by an earlier call, as the list is not asked again here.
void CDlgFilterRemeze::designRow(Row row, int slot) {
  exchange(TRUE);
  if (!remez || !dataset || (filter && filter->isRunning())) return;
  const double fs = dataset->getSampleRate();
  if (fs <= 0) return;
  Filter_Remez& s = remez->getFilterRemez()[slot];
  const bool high = row == rowHigh;
  const double edge = (high ? options.highPassHz : options.lowPassHz) / fs;
  const double tr = transition[row] / fs;
  s.enabled = high ? options.highPassOn : options.lowPassOn;
  s.bandKind = high ? 1 : 0;
  s.filterType = 1;
  s.methodCode = 3;
  s.gridDensity = gridDensity;
  s.requestedTaps = order[row];
  // The design length, which the design itself sets again from the requested one.
  s.designTaps = high ? order[row] + 1 : order[row] + order[row] % 2;
  s.numBands = 2;
  // The four values are start and end of the first band, then of the second. At 1000 Hz, a low
  // pass at 40 Hz with a transition of 5 gives 0, 0.040, 0.045, 1; a high pass at 1 Hz with 0.5
  // gives 0, 0.0005, 0.001, 1.
  const double edges[4] = {0, high ? edge - tr : edge, high ? edge : edge + tr, 1};
  // The exchange's own copy ends at half the rate, where its edges end.
  for (int i = 0; i < 4; ++i) {
    s.bandEdgesOfRate[i] = edges[i];
    s.bandEdges[i] = i == 3 ? 0.5 : edges[i];
  }
  // The first band is the lower one: the pass band of a low pass but the stop band of a high pass.
  // Gains and weights must swap together, or a weight would act on the wrong band.
  s.bandDesired[0] = high ? stopAmplitude : passAmplitude;
  s.bandDesired[1] = high ? passAmplitude : stopAmplitude;
  s.bandWeights[0] = high ? stopWeight[row] : passWeight[row];
  s.bandWeights[1] = high ? passWeight[row] : stopWeight[row];
  exchange(FALSE);
}

void CDlgFilterRemeze::OnDesignLP() { designRow(rowLow, 0); }
void CDlgFilterRemeze::OnDesignHP() { designRow(rowHigh, 1); }

void CDlgFilterRemeze::OnTestKernel() {
  // Ends without a message when a run is going, because saveSettings then returns 0. The order
  // below is the one OnStart uses: settings, kernel method, coefficients.
  if (!saveSettings() || !remez || !filter) return;
  filter->setKernelRemez();
  if (remez->makeAllCoef() <= 0) AfxMessageBox("Computing remez coefficients error!");
}

void CDlgFilterRemeze::OnStart() {
  CWaitCursor wait;
  exchange(TRUE);
  if (!remez || !filter) return;
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!dataset) return;
  // The run holds the dataset and the filter before the settings and the designs are written; a
  // run already going keeps its own.
  CMEGDataqv* data = dataset;
  // The claim and its release use the local pointer because saveSettings fetches dataset from the
  // list again; a changed selection must not release a different dataset from the one claimed.
  if (filter->claimRunOn(data)) {
    // Passing true skips the test for a running filter, which would otherwise turn away the very
    // run claimed here.
    saveSettings(true);
    filter->setKernelRemez();
    // Filtering starts only with coefficients in hand. If there are none, control still passes to
    // the release below, so the claim is not left standing.
    if (remez->makeAllCoef() > 0) {
      filter->allTrials = allTrials;
      filter->settings.filterAlgorithm = CMEGFilter::methodRemez;
      filter->progressWnd = this;
      filter->filterOffsetMEGData(data, allTrials != 0, -1, nullptr, nullptr, nullptr);
    }
    filter->releaseRunOn(data);
  }
  if (parentWnd) parentWnd->Invalidate();
  // Comes after the release, since loadSettings leaves the settings unread while the filter counts
  // as running.
  loadSettings();
}

void CDlgFilterRemeze::OnOK() {
  // Copies the settings to the dataset while the controls can still be read. The result is not
  // tested, so the dialog closes even if a run kept them from being stored.
  applySettings2Dataset();
  CDialog::OnOK();
}
