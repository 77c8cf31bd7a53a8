// The moving-average settings dialog: template, load and save of the settings, edge and range
// corrections, and the run on the current dataset.
#include "analysis/data_process/DlgMEGFilterMoveAvrgSettings.h"

#include "afx/MessageBox.h"
#include "analysis/data_process/FilterDialogControls.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/data_process/ProcessUi.h"
#include "ui/SettingsDialogParts.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"

namespace {

using afxui::Control;
using D = CDlgMEGFilterMoveAvrgSettings;

// Edits the moving-average settings of a shared filter object and runs that filter over the
// current dataset on the calling thread. Values pass through three places: the controls, the
// members (mainly options) and filter->settings. exchange moves them between controls and members,
// loadSettings and saveSettings between members and filter. Edit handlers keep the members in step
// with the controls, and m_exchanging silences them while the dialog fills its own edits. OnStart
// claims the filter and dataset first, then saves, computes the coefficients, filters and releases
// the claim. Loading and designing are refused while a run of the filter lasts, and so is saving
// unless the caller holds the run.
afxui::DialogTemplate moveAvrgTemplate() {
  // WS_GROUP on the first radio button matters: DDX_Radio numbers the buttons of a group from
  // there in template order, so Virel is 0, Kaiser 1 and Fourier 2. Reordering them changes what
  // method means.
  afxui::DialogTemplate t{
      .id = D::IDD,
      .caption = "Filter  ",
      .cx = 330,
      .cy = 262,
      .fontName = "MS Shell Dlg",
      .fontSize = 8,
      .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls = {
          {IDC_STATIC, Control::GroupBox, "Method", 7, 4, 150, 24},
          {D::IDC_VIREL, Control::RadioButton, "Virel", 13, 14, 40, 10, WS_GROUP},
          {D::IDC_KAISER, Control::RadioButton, "Kaiser", 58, 14, 40, 10},
          {D::IDC_FOURIER, Control::RadioButton, "Fourier", 103, 14, 45, 10},
      }};
  // The filter rows come from a helper shared with the Butterworth dialog. It is instantiated with
  // D, so the class must keep declaring ids such as IDC_LOW_ON and IDC_NOTCH_HIGH that are not
  // listed here.
  filterdlg::addFilterGroup<D>(t.controls, {"Low pass filter", "High pass filter", "Notch pass filter", 66, 70, 82,
                                             "Low Edge (Hz)", "High Edge (Hz)", "Center (Hz)"});
  t.controls.insert(t.controls.end(), {
      {IDC_STATIC, Control::Text, "Repetition", 7, 180, 36, 8},
      {D::IDC_REPETITION, Control::Edit, "", 44, 178, 24, 13, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Order", 72, 180, 22, 8},
      {D::IDC_ORDER, Control::Edit, "", 94, 178, 24, 13, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Transition", 7, 196, 36, 8},
      {D::IDC_TRANSITION, Control::Edit, "", 44, 194, 30, 13, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Hz", 77, 196, 12, 8},
      {D::IDC_FILTER_VIRTUAL, Control::CheckBox, "Filter  Virtual Channels", 7, 212, 100, 10},
  });
  filterdlg::addOffsetSwitches<D>(t.controls, 150);
  // WS_GROUP on the start edit closes the group of the controls added before it, so radio buttons
  // placed ahead of it do not run on into what follows.
  t.controls.insert(t.controls.end(), {
      {IDC_STATIC, Control::Text, "Start Data Point", 170, 90, 60, 8},
      {D::IDC_RANGE_START, Control::Edit, "", 234, 88, 50, 13, ES_AUTOHSCROLL | WS_GROUP},
      {IDC_STATIC, Control::Text, "End Data Point", 170, 106, 60, 8},
      {D::IDC_RANGE_END, Control::Edit, "", 234, 104, 50, 13, ES_AUTOHSCROLL},
      {D::IDC_APPLY_VIRTUAL, Control::CheckBox, "Apply to Virtual Channels", 170, 122, 110, 10},
      {D::IDC_ALL_TRIALS, Control::CheckBox, "All Trials", 170, 160, 60, 10},
      {D::IDC_LOAD_RAW, Control::CheckBox, "Load Raw Data", 236, 160, 70, 10},
      {D::IDC_DEFAULT, Control::PushButton, "Default", 170, 180, 45, 14},
      {D::IDC_DESIGN, Control::PushButton, "Design", 222, 180, 45, 14},
      {D::IDC_GET_DATA, Control::PushButton, "Get Data", 274, 180, 45, 14},
      {D::IDC_START, Control::PushButton, "Start", 222, 240, 45, 14},
      {IDOK, Control::DefPushButton, "Exit", 274, 240, 45, 14},
  });
  return t;
}

// Constructed during static initialisation, so the template is registered under IDD before a
// dialog built after startup asks for it by that id.
const afxui::DialogTemplateRegistration registerMoveAvrg(moveAvrgTemplate());

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMEGFilterMoveAvrgSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgMEGFilterMoveAvrgSettings, CDialog)
  ON_BN_CLICKED(CDlgMEGFilterMoveAvrgSettings::IDC_GET_DATA, &CDlgMEGFilterMoveAvrgSettings::OnGetData)
  ON_BN_CLICKED(CDlgMEGFilterMoveAvrgSettings::IDC_DEFAULT, &CDlgMEGFilterMoveAvrgSettings::OnDefault)
  ON_EN_KILLFOCUS(CDlgMEGFilterMoveAvrgSettings::IDC_HIGH_HZ, &CDlgMEGFilterMoveAvrgSettings::OnHighKillFocus)
  ON_EN_KILLFOCUS(CDlgMEGFilterMoveAvrgSettings::IDC_LOW_HZ, &CDlgMEGFilterMoveAvrgSettings::OnLowKillFocus)
  ON_EN_CHANGE(CDlgMEGFilterMoveAvrgSettings::IDC_RANGE_START, &CDlgMEGFilterMoveAvrgSettings::OnRangeStartChange)
  ON_EN_CHANGE(CDlgMEGFilterMoveAvrgSettings::IDC_RANGE_END, &CDlgMEGFilterMoveAvrgSettings::OnRangeEndChange)
  ON_BN_CLICKED(CDlgMEGFilterMoveAvrgSettings::IDC_LOW_ON, &CDlgMEGFilterMoveAvrgSettings::OnFilterSwitch)
  ON_BN_CLICKED(CDlgMEGFilterMoveAvrgSettings::IDC_HIGH_ON, &CDlgMEGFilterMoveAvrgSettings::OnFilterSwitch)
  ON_BN_CLICKED(CDlgMEGFilterMoveAvrgSettings::IDC_BAND_ON, &CDlgMEGFilterMoveAvrgSettings::OnFilterSwitch)
  ON_BN_CLICKED(CDlgMEGFilterMoveAvrgSettings::IDC_NOTCH_ON, &CDlgMEGFilterMoveAvrgSettings::OnFilterSwitch)
  ON_BN_CLICKED(CDlgMEGFilterMoveAvrgSettings::IDC_60HZ, &CDlgMEGFilterMoveAvrgSettings::On60Hz)
  ON_BN_CLICKED(CDlgMEGFilterMoveAvrgSettings::IDC_50HZ, &CDlgMEGFilterMoveAvrgSettings::On50Hz)
  ON_BN_CLICKED(CDlgMEGFilterMoveAvrgSettings::IDC_OTHER_HZ, &CDlgMEGFilterMoveAvrgSettings::OnReadShow)
  ON_BN_CLICKED(CDlgMEGFilterMoveAvrgSettings::IDC_VIREL, &CDlgMEGFilterMoveAvrgSettings::OnReadShow)
  ON_EN_CHANGE(CDlgMEGFilterMoveAvrgSettings::IDC_TRANSITION, &CDlgMEGFilterMoveAvrgSettings::OnReadControls)
  ON_EN_CHANGE(CDlgMEGFilterMoveAvrgSettings::IDC_ORDER, &CDlgMEGFilterMoveAvrgSettings::OnReadControls)
  ON_EN_CHANGE(CDlgMEGFilterMoveAvrgSettings::IDC_BAND_LOW, &CDlgMEGFilterMoveAvrgSettings::OnReadControls)
  ON_EN_CHANGE(CDlgMEGFilterMoveAvrgSettings::IDC_BAND_HIGH, &CDlgMEGFilterMoveAvrgSettings::OnReadControls)
  ON_EN_CHANGE(CDlgMEGFilterMoveAvrgSettings::IDC_NOTCH_LOW, &CDlgMEGFilterMoveAvrgSettings::OnReadControls)
  ON_EN_CHANGE(CDlgMEGFilterMoveAvrgSettings::IDC_NOTCH_HIGH, &CDlgMEGFilterMoveAvrgSettings::OnReadControls)
  ON_EN_CHANGE(CDlgMEGFilterMoveAvrgSettings::IDC_POWER_HZ, &CDlgMEGFilterMoveAvrgSettings::OnReadControls)
  ON_EN_CHANGE(CDlgMEGFilterMoveAvrgSettings::IDC_POWER_WIDTH, &CDlgMEGFilterMoveAvrgSettings::OnReadControls)
  ON_EN_CHANGE(CDlgMEGFilterMoveAvrgSettings::IDC_HARMONICS, &CDlgMEGFilterMoveAvrgSettings::OnReadControls)
  ON_EN_CHANGE(CDlgMEGFilterMoveAvrgSettings::IDC_REPETITION, &CDlgMEGFilterMoveAvrgSettings::OnReadControls)
  ON_BN_CLICKED(CDlgMEGFilterMoveAvrgSettings::IDC_DESIGN, &CDlgMEGFilterMoveAvrgSettings::OnDesign)
  ON_BN_CLICKED(CDlgMEGFilterMoveAvrgSettings::IDC_START, &CDlgMEGFilterMoveAvrgSettings::OnStart)
  ON_MESSAGE(procui::WM_SET_CAPTION, &CDlgMEGFilterMoveAvrgSettings::OnSetCaption)
END_MESSAGE_MAP()

CDlgMEGFilterMoveAvrgSettings::CDlgMEGFilterMoveAvrgSettings(CWnd* parent) : CDialog(IDD, parent) {
  // Replaces the default width of the options; OnDefault sets the same 5 Hz, and loadSettings
  // overwrites it with the filter's value.
  options.powerLineWidthHz = 5;
}

// The window goes while the members still exist: m_start and m_exit are attached to its child
// controls and are destroyed only after this body.
CDlgMEGFilterMoveAvrgSettings::~CDlgMEGFilterMoveAvrgSettings() { DestroyWindow(); }

// Runs in both directions: from controls to members on UpdateData(TRUE) and back on
// UpdateData(FALSE). A failed check on reading makes exchange return FALSE, which correctEdges
// relies on.
void CDlgMEGFilterMoveAvrgSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_START, m_start);
  DDX_Control(pDX, IDOK, m_exit);
  FilterDialogOptions& o = options;
  DDX_Radio(pDX, IDC_VIREL, method);
  filterdlg::exchangeFilters<CDlgMEGFilterMoveAvrgSettings>(pDX, o);
  // The member is a double, so a float copy is made for the float check. The lower bound of 1e-7
  // rejects zero and negative edges.
  const float notchHigh = static_cast<float>(o.notchHighHz);  // checked in single precision
  DDV_MinMaxFloat(pDX, notchHigh, 1e-7f, 3.4028235e38f);
  filterdlg::exchangePowerLine<CDlgMEGFilterMoveAvrgSettings>(pDX, o);
  DDX_Text(pDX, IDC_REPETITION, repetitions);
  DDV_MinMaxInt(pDX, repetitions, 1, 100);
  DDX_Text(pDX, IDC_ORDER, filterOrder);
  DDV_MinMaxInt(pDX, filterOrder, 1, 10);
  DDX_Text(pDX, IDC_TRANSITION, transitionHz);
  DDX_Check(pDX, IDC_FILTER_VIRTUAL, o.filterVirtualChannels);
  filterdlg::exchangeOffsets<CDlgMEGFilterMoveAvrgSettings>(pDX, o);
  DDX_Check(pDX, IDC_APPLY_VIRTUAL, o.applyVirtualChannels);
  DDX_Check(pDX, IDC_ALL_TRIALS, allTrials);
  DDX_Check(pDX, IDC_LOAD_RAW, o.loadRawData);
  DDX_Text(pDX, IDC_LOW_LABEL, lowPassLabel);
  DDX_Text(pDX, IDC_HIGH_LABEL, highPassLabel);
}

// The base class fills the edits through UpdateData directly, not through exchange, so the flag is
// set by hand around it. Otherwise their change notifications would read a half-filled dialog back
// into the members.
BOOL CDlgMEGFilterMoveAvrgSettings::OnInitDialog() {
  m_exchanging = true;
  CDialog::OnInitDialog();
  m_exchanging = false;
  SetIcon(afxui::loadIcon(3248), TRUE);
  // Comes after the flag is cleared, as loadSettings goes through exchange, which handles the flag
  // itself. With no filter or dataset bound the dialog still opens, showing the members' defaults.
  loadSettings();
  return TRUE;
}

BOOL CDlgMEGFilterMoveAvrgSettings::exchange(BOOL save) { return settingsparts::exchange(*this, m_exchanging, save); }

// Refreshes dataset from the list on each call, so a caller that needs one dataset throughout must
// keep its own copy, as OnStart does. Without a list the pointer assigned from outside stays.
bool CDlgMEGFilterMoveAvrgSettings::bound() {
  if (datasetList) dataset = datasetList->getSessionData(-1);
  return filter && dataset;
}

// Works from the on-flags in options and not from the check boxes, so options must be current:
// OnFilterSwitch reads the controls first, loadSettings has just filled the flags.
void CDlgMEGFilterMoveAvrgSettings::enableEdits() {
  const std::pair<int, int> edits[] = {{IDC_HIGH_HZ, options.highPassOn},   {IDC_LOW_HZ, options.lowPassOn},
                                       {IDC_BAND_LOW, options.bandPassOn},  {IDC_BAND_HIGH, options.bandPassOn},
                                       {IDC_NOTCH_LOW, options.notchOn},    {IDC_NOTCH_HIGH, options.notchOn}};
  for (const auto& [id, on] : edits)
    if (CWnd* edit = GetDlgItem(id)) edit->EnableWindow(on ? TRUE : FALSE);
}

// The rate and sample count go into the filter's settings first, then the members are filled from
// them. Edge limits are applied to the members only; the filter keeps its stored edges until
// saveSettings.
int CDlgMEGFilterMoveAvrgSettings::loadSettings() {
  if (!bound() || filter->isRunning()) return 0;
  CFilterDcLtSettingqv& s = filter->settings;
  const double fs = dataset->getSampleRate();
  const INT64 N = dataset->getTotalSample();
  s.sampleRateHz = fs;
  s.totalSamples = N;
  // Initialises the filter once per dialog object, so later loads show the settings as last saved.
  // Since s is a reference, the reads below see whatever the initialisation put there.
  if (firstLoad) {
    filter->initFilter4MoveAvrgFilter();
    firstLoad = 0;
  }
  method = 0;
  options.filtersFrom(s);
  options.offsetsFrom(s);
  options.virtualFrom(s);
  repetitions = s.movAvgRepeat;
  filterOrder = s.filterOrder;
  transitionHz = s.transitionHz;
  // Two cycles over the whole recording is the lowest high-pass edge offered on loading: 1200 Hz
  // and 12000 samples give 0.2 Hz. An empty dataset gives 0 and avoids the division.
  const double hpMin = N > 0 ? fs / static_cast<double>(N) * 2 : 0.0;
  // Half the sampling rate is the highest frequency the samples can represent, 600 Hz at 1200 Hz,
  // and caps the low-pass edge.
  const double nyq = fs * 0.5;
  if (hpMin > s.highPassHz) options.highPassHz = hpMin;
  if (s.lowPassHz > nyq) options.lowPassHz = nyq;
  highPassLabel.Format(">%0.1f Hz", hpMin);
  lowPassLabel.Format("<%0.1f Hz", nyq);
  enableEdits();
  CString caption;
  caption.Format("Basic Filter for data: Sampling Rate =%0.1f Points=%I64d", fs, N);
  SetWindowText(caption);
  exchange(FALSE);
  return 1;
}

// The controls are read before the checks, so the members follow the dialog even when 0 is
// returned and the filter is left alone. Passing claimed is meant for a caller that has won
// claimRunOn, for which the running test would otherwise block its own save.
int CDlgMEGFilterMoveAvrgSettings::saveSettings(bool claimed) {
  exchange(TRUE);
  // The worker of a run reads the method and the stages for every trial.
  if (!bound() || (!claimed && filter->isRunning())) return 0;
  filter->allTrials = allTrials;
  CFilterDcLtSettingqv& s = filter->settings;
  // The settings object is shared with the other methods' dialogs, so the algorithm has to be set
  // on each save; the Butterworth dialog writes its own value to the same field.
  s.filterAlgorithm = CMEGFilter::methodBasic;
  s.sampleRateHz = dataset->getSampleRate();
  s.totalSamples = dataset->getTotalSample();
  options.filtersTo(s);
  options.offsetsTo(s);
  options.virtualTo(s);
  s.movAvgRepeat = repetitions;
  s.filterOrder = filterOrder;
  s.transitionHz = transitionHz;
  return 1;
}

// Takes the settings stored in the dataset, whereas loadSettings takes the filter's. Repetition,
// order and transition are not among them, so the first exchange keeps what was typed there. The
// filter is not changed until a save.
void CDlgMEGFilterMoveAvrgSettings::OnGetData() {
  exchange(TRUE);
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!dataset) return;
  const CFilterDcLtSettingqv& s = *dataset->getFilterDcLtSettingqv();
  options.filtersFrom(s);
  options.offsetsFrom(s);
  options.virtualFrom(s);
  exchange(FALSE);
}

void CDlgMEGFilterMoveAvrgSettings::OnDefault() {
  if (!dataset) return;
  const float fs = static_cast<float>(dataset->getSampleRate());
  const float N = static_cast<float>(dataset->getTotalSample());
  options.harmonics = 3;
  repetitions = 2;
  filterOrder = 1;
  options.rangeStart = 0;
  options.notchLowHz = 55;
  options.notchHighHz = 65;
  options.powerLineHz = 60;
  options.powerLineWidthHz = 5;
  // The defaults scale with the data: at 1200 Hz and 12000 samples the low-pass edge is 300 Hz,
  // the high-pass edge 0.1 Hz and the range ends at index 11999, counting from 0.
  options.lowPassHz = fs * 0.25;
  options.highPassHz = N > 0 ? static_cast<float>(fs / N) : 0.0f;
  options.rangeEnd = dataset->getTotalSample() - 1;
  exchange(FALSE);
}

// Brings both edges into the dataset's limits and then into order, and shows the result. It runs
// when an edit loses focus, not on each keystroke, so a half-typed number is not corrected.
// highEdit names the field just left, whose value wins over the other.
void CDlgMEGFilterMoveAvrgSettings::correctEdges(bool highEdit) {
  if (!exchange(TRUE) || !filter || !dataset) return;
  const float fs = static_cast<float>(dataset->getSampleRate());
  const float nyq = fs * 0.5f;
  const INT64 N = dataset->getTotalSample();
  // One cycle over the whole recording, half the minimum used by loadSettings: 0.1 Hz for 12000
  // samples at 1200 Hz.
  const float fmin = N > 0 ? fs / static_cast<float>(N) : 0.0f;
  double& lp = options.lowPassHz;
  double& hp = options.highPassHz;
  if (lp > nyq) lp = nyq;
  // A low-pass edge under the minimum is put 1 Hz above it, leaving room for a high-pass edge
  // below: with a minimum of 0.1 Hz, 0.05 becomes 1.1.
  if (fmin > lp) lp = fmin + 1;
  if (hp > nyq) lp = nyq - 1;
  if (fmin > hp) hp = fmin;
  // Equal edges count as out of order too. With high pass 50 and low pass 40, leaving the high
  // edit moves low pass to 51, while leaving the low edit moves high pass to 39.
  if (!(hp < lp)) {
    if (highEdit)
      lp = hp + 1;
    else
      hp = lp - 1;
  }
  exchange(FALSE);
}

void CDlgMEGFilterMoveAvrgSettings::OnHighKillFocus() {
  if (!m_exchanging) correctEdges(true);
}

void CDlgMEGFilterMoveAvrgSettings::OnLowKillFocus() {
  if (!m_exchanging) correctEdges(false);
}

// Fires on each change of the edit, including those made by exchange(FALSE), which the flag
// filters out. Corrections go into options; the text of the edit is not rewritten here.
void CDlgMEGFilterMoveAvrgSettings::OnRangeStartChange() {
  if (m_exchanging || !dataset) return;
  exchange(TRUE);
  const INT64 N = dataset->getTotalSample();
  INT64& a = options.rangeStart;
  const INT64& b = options.rangeEnd;
  if (a > N) {
    AfxMessageBox("The mimimum of the range must be smaller than the total samples!");
    a = N - 1;
  }
  // The start gives way and the end stays: 500 against an end of 400 becomes 399.
  if (a > b) {
    AfxMessageBox("The minimum of the range must be smaller than the maximum of the range!");
    a = b - 1;
  }
}

void CDlgMEGFilterMoveAvrgSettings::OnRangeEndChange() {
  if (m_exchanging || !dataset) return;
  exchange(TRUE);
  const INT64 N = dataset->getTotalSample();
  INT64& a = options.rangeStart;
  INT64& b = options.rangeEnd;
  // Keeping the end at 1 or more lets the last step place the start just below it without going
  // negative: an end of 1 with a start of 5 gives a start of 0.
  if (b < 1) b = 1;
  if (a > N) a = N;
  if (b > N) {
    AfxMessageBox("The maximum of the range must be smaller than the total samples!");
    b = N;
  }
  if (b < a) {
    AfxMessageBox("The minimum of the range must be smaller than the maximum of the range!");
    a = b - 1;
  }
}

void CDlgMEGFilterMoveAvrgSettings::OnFilterSwitch() {
  exchange(TRUE);
  enableEdits();
}

// The read before the change keeps edits made elsewhere in the dialog, which the write back would
// otherwise replace with old member values. On50Hz follows the same pattern.
void CDlgMEGFilterMoveAvrgSettings::On60Hz() {
  exchange(TRUE);
  options.powerLineHz = 60;
  exchange(FALSE);
}

void CDlgMEGFilterMoveAvrgSettings::On50Hz() {
  exchange(TRUE);
  options.powerLineHz = 50;
  exchange(FALSE);
}

void CDlgMEGFilterMoveAvrgSettings::OnReadShow() {
  exchange(TRUE);
  exchange(FALSE);
}

// Shared by the edits that need no correction. The flag test keeps exchange(FALSE) from
// re-entering here and reading edits it has not filled yet.
void CDlgMEGFilterMoveAvrgSettings::OnReadControls() {
  if (!m_exchanging) exchange(TRUE);
}

// The coefficients belong to the filter object that a run uses, so nothing is computed while one
// lasts.
void CDlgMEGFilterMoveAvrgSettings::OnDesign() {
  exchange(TRUE);
  if (!filter || !dataset || filter->isRunning()) return;
  filter->progressWnd = this;
  filter->setComputeCoefMoveAvrg();
  exchange(FALSE);
}

// Filters synchronously: the handler returns only when the run is over. Both buttons stay disabled
// meanwhile, in case messages are handled for the progress display.
void CDlgMEGFilterMoveAvrgSettings::OnStart() {
  CWaitCursor wait;
  SetWindowText("Please wait for filtering!");
  m_start.EnableWindow(FALSE);
  m_exit.EnableWindow(FALSE);
  exchange(TRUE);
  CString caption = "Filtering has been done!";
  // The run holds the dataset and the filter before it writes the settings; a run of either
  // already going is not joined, and its settings stay as they are.
  if (bound() && filter->claimRunOn(dataset)) {
    // saveSettings calls bound, which fetches dataset from the list again. The local copy makes
    // sure that the dataset claimed is the one filtered and released.
    CMEGDataqv* data = dataset;
    saveSettings(true);
    filter->progressWnd = this;
    // A result of zero means there is no filter stage to apply, and only the offset and trend
    // correction is run.
    const int parts = filter->setComputeCoefMoveAvrg();
    const bool all = allTrials != 0;
    const int done = parts ? filter->filterOffsetMEGData(data, all, -1, nullptr, nullptr, nullptr)
                           : filter->offsetMEGData(data, all);
    // Reached on both outcomes, as nothing returns between claim and release. An early return
    // added above would leave the filter and the dataset claimed.
    filter->releaseRunOn(data);
    if (!done) caption = "Filtering failed!";
  } else if (filter && dataset) {
    caption = "Data processing in progress.....";
  }
  if (parentWnd) parentWnd->Invalidate();
  m_start.EnableWindow(TRUE);
  m_exit.EnableWindow(TRUE);
  SetWindowText(caption);
}

LRESULT CDlgMEGFilterMoveAvrgSettings::OnSetCaption(WPARAM, LPARAM text) { return procui::onSetCaption(this, text); }

// A save refused because of a run does not keep the dialog open; the filter's settings then stay
// those of the run.
void CDlgMEGFilterMoveAvrgSettings::OnOK() {
  saveSettings();
  CDialog::OnOK();
}
