// The impedance dialog: its template, data exchange, settings, run buttons and the new-data
// step that the facade hands on.
#include "acquisition/me_acquisition_test_impedance/DlgImpedanceShow.h"

#include "acquisition/me_acquisition_data/ElectrodeStatusqv.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data_process/DlgAcqFilterSetting.h"
#include "acquisition/me_acquisition_data_process/FaceAcqDataPrcs.h"
#include "afx/Clock.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DataExchange.h"
#include "afxui/Keyboard.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "afxui/Ui.h"
#include "afxui/WinApp.h"

// Lets the user set up, start, stop and watch an impedance run whose state lives in the map
// member. Settings go from the controls through UpdateData into the dialog's members and on into
// the map, while firstShow carries them the other way. New samples enter through
// onNewImpedanceData, which may run on another thread and then posts its caption to the window.
// m_bInUpdate keeps the edit handlers from answering the dialog's own writes. The constructor and
// firstShow read the two global cutoffs, and applyMapSettings writes them.
double g_dImpedanceGreenCutoff = 750.0;
double g_dImpedanceYellowCutoff = 2500.0;

namespace {

using afxui::Control;
using D = CDlgImpedanceShow;

// The pauses between two channels of the all-channel run that the interval box offers.
struct ImpedanceInterval {
  // Equals the entry's position in kIntervals and its row in the interval box.
  int index;
  double pauseMs;
  const char* label;
};
// OnIntervalSelect uses the selected row directly as an index here, so the order must stay the
// order in which OnInitDialog adds the labels. The first entry matches the default of
// m_nChnlInterval, 4000 ms.
constexpr ImpedanceInterval kIntervals[] = {{0, 4000, "4 sec"}, {1, 5000, "5 sec"}, {2, 7000, "7 sec"}, {3, 10000, "10 sec"}};

// How long a stop waits for the run thread to end; the run sees a stop within 10 ms.
constexpr uint64_t kStopWaitMs = 10000;

// The Butterworth dialog's order entry 9: order 2 x 9 + 2 = 20.
constexpr int kImpedanceFilterOrderIndex = 9;

// LBS_NOINTEGRALHEIGHT: the list keeps the height of its template.
constexpr DWORD kNoIntegralHeight = 0x0100;

// Built during static initialisation, before any dialog object asks for the template by its IDD.
// The map starts as a plain text control, and DoDataExchange attaches m_map to it.
const afxui::DialogTemplateRegistration registerDialog({
    .id = D::IDD,
    .caption = "Impedance Topography",
    .cx = 535,
    .cy = 376,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {D::IDC_LABEL_INFO, Control::CheckBox, "Label & Info", 12, 9, 47, 10},
        {D::IDC_RADIOLOGY, Control::CheckBox, "Radiology... ", 12, 20, 47, 10},
        {D::IDC_AUTOFIT, Control::CheckBox, "Autofit", 12, 31, 47, 10},
        {IDC_STATIC, Control::CenteredText, "Sensor Siz", 82, 6, 57, 8},
        {D::IDC_SENSOR_SIZE, Control::Edit, "", 147, 4, 33, 14, ES_AUTOHSCROLL | WS_BORDER},
        {D::IDC_SPIN_SENSOR, Control::Spin, "", 184, 4, 11, 14},
        {IDC_STATIC, Control::CenteredText, "Data Duration (ms)", 82, 23, 60, 8},
        {D::IDC_DURATION, Control::Edit, "", 148, 20, 33, 14, ES_AUTOHSCROLL | WS_BORDER},
        {D::IDC_SPIN_DURATION, Control::Spin, "", 184, 20, 11, 14},
        {IDC_STATIC, Control::CenteredText, "Impedance Sample", 82, 39, 63, 8},
        {D::IDC_WINDOW_LENGTH, Control::Edit, "", 148, 38, 33, 14, ES_AUTOHSCROLL | WS_BORDER},
        {D::IDC_SPIN_WINDOW, Control::Spin, "", 184, 38, 11, 14},
        {IDC_STATIC, Control::Text, "Channel", 202, 7, 29, 10},
        {D::IDC_CHANNEL, Control::Edit, "", 240, 4, 38, 14, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
        {IDC_STATIC, Control::Text, "Repeat", 202, 21, 28, 10},
        {D::IDC_REPEAT, Control::Edit, "", 240, 20, 38, 14, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
        {IDC_STATIC, Control::Text, "Last ID", 202, 37, 26, 10},
        {D::IDC_LAST_ID, Control::Edit, "", 240, 36, 38, 14, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
        {IDC_STATIC, Control::Text, "Latency B", 292, 7, 38, 10},
        {D::IDC_LATENCY_B, Control::Edit, "", 337, 4, 38, 14, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
        {IDC_STATIC, Control::Text, "Latency E", 292, 22, 38, 10},
        {D::IDC_LATENCY_E, Control::Edit, "", 337, 20, 38, 14, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
        {IDC_STATIC, Control::Text, "Latency Size", 292, 39, 38, 10},
        {D::IDC_LATENCY_SIZE, Control::Edit, "", 337, 36, 38, 14, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER},
        {IDC_STATIC, Control::CenteredText, "Green Cutoff", 376, 8, 40, 8},
        {D::IDC_GREEN_CUTOFF, Control::Edit, "", 425, 6, 46, 14, ES_AUTOHSCROLL | WS_BORDER},
        {IDC_STATIC, Control::CenteredText, "Yellow Cutoff", 378, 23, 40, 8},
        {D::IDC_YELLOW_CUTOFF, Control::Edit, "", 425, 23, 46, 14, ES_AUTOHSCROLL | WS_BORDER},
        {D::IDC_MONITOR, Control::PushButton, "Monitor", 486, 4, 42, 14},
        {D::IDC_RESET, Control::PushButton, "Reset", 486, 20, 42, 14},
        {D::IDC_APPLY, Control::PushButton, "Apply", 485, 35, 43, 14},
        {IDC_STATIC, Control::GroupBox, "Electrode Impedance Measurements (31.5 Hz)", 5, 61, 523, 36},
        {D::IDC_START_ONE, Control::PushButton, "Start Imp One", 6, 75, 57, 14},
        {D::IDC_START_ALL, Control::PushButton, "Start Imp All", 64, 75, 57, 14},
        {D::IDC_STOP, Control::PushButton, "Stop Imp Mea", 122, 75, 57, 14},
        {IDC_STATIC, Control::CenteredText, "Type", 185, 78, 17, 8},
        {D::IDC_TYPE, Control::DropDownList, "", 209, 76, 48, 30},
        {IDC_STATIC, Control::CenteredText, "MultiChnl Intvl (ms)", 262, 77, 51, 8},
        {D::IDC_INTERVAL_BOX, Control::DropDownList, "", 314, 76, 48, 30},
        {D::IDC_INTERVAL, Control::Edit, "", 365, 75, 35, 12, ES_AUTOHSCROLL | WS_BORDER},
        {D::IDC_FILTERS, Control::PushButton, "Filters", 413, 74, 42, 14},
        {IDOK, Control::PushButton, "EXIT", 461, 74, 42, 14},
        {D::IDC_LIST, Control::ListBox, "", 5, 101, 159, 268,
         LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | kNoIntegralHeight | WS_VSCROLL | WS_BORDER},
        {D::IDC_MAP, Control::Text, "", 171, 101, 357, 268},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgImpedanceShow, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgImpedanceShow, CDialogEx)
  ON_NOTIFY(UDN_DELTAPOS, D::IDC_SPIN_SENSOR, &CDlgImpedanceShow::OnSpinSensor)
  ON_NOTIFY(UDN_DELTAPOS, D::IDC_SPIN_DURATION, &CDlgImpedanceShow::OnSpinDuration)
  ON_NOTIFY(UDN_DELTAPOS, D::IDC_SPIN_WINDOW, &CDlgImpedanceShow::OnSpinWindow)
  ON_EN_CHANGE(D::IDC_DURATION, &CDlgImpedanceShow::OnDurationChanged)
  ON_EN_CHANGE(D::IDC_WINDOW_LENGTH, &CDlgImpedanceShow::OnWindowChanged)
  ON_EN_CHANGE(D::IDC_SENSOR_SIZE, &CDlgImpedanceShow::OnSensorChanged)
  ON_BN_CLICKED(D::IDC_LABEL_INFO, &CDlgImpedanceShow::OnLabelInfo)
  ON_BN_CLICKED(D::IDC_RADIOLOGY, &CDlgImpedanceShow::OnRadiology)
  ON_BN_CLICKED(D::IDC_AUTOFIT, &CDlgImpedanceShow::OnAutofit)
  ON_BN_CLICKED(D::IDC_APPLY, &CDlgImpedanceShow::OnApply)
  ON_BN_CLICKED(D::IDC_RESET, &CDlgImpedanceShow::OnReset)
  ON_BN_CLICKED(D::IDC_MONITOR, &CDlgImpedanceShow::OnMonitor)
  ON_BN_CLICKED(D::IDC_START_ONE, &CDlgImpedanceShow::OnStartOne)
  ON_BN_CLICKED(D::IDC_START_ALL, &CDlgImpedanceShow::OnStartAll)
  ON_BN_CLICKED(D::IDC_STOP, &CDlgImpedanceShow::OnStop)
  ON_BN_CLICKED(D::IDC_FILTERS, &CDlgImpedanceShow::OnFilters)
  ON_LBN_SELCHANGE(D::IDC_LIST, &CDlgImpedanceShow::OnListSelect)
  ON_CBN_SELCHANGE(D::IDC_TYPE, &CDlgImpedanceShow::OnTypeSelect)
  ON_CBN_SELCHANGE(D::IDC_INTERVAL_BOX, &CDlgImpedanceShow::OnIntervalSelect)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_SETCURSOR()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(CStaticImpedanceMap::kMsgRunText, &CDlgImpedanceShow::OnRunText)
  ON_MESSAGE(CStaticImpedanceMap::kMsgNewData, &CDlgImpedanceShow::OnNewDataPosted)
END_MESSAGE_MAP()

CDlgImpedanceShow::CDlgImpedanceShow() : CDialogEx(IDD, nullptr) {
  // The list holds a pointer to the map, and the map one back to this dialog. Both are members, so
  // these pointers stay valid while the dialog lives.
  m_dGreenCutoff = g_dImpedanceGreenCutoff;
  m_dYellowCutoff = g_dImpedanceYellowCutoff;
  m_listImpedance.m_pMap = &m_map;
  m_map.m_pNotify = this;
}

CDlgImpedanceShow::~CDlgImpedanceShow() {
  // The run must end before the dialog and its map go.
  m_map.stopAndJoin();
}

// Runs in both directions for all fields at once. UpdateData(TRUE) therefore also picks up edits
// that have no change handler, such as the cutoffs and the interval, and UpdateData(FALSE)
// overwrites whatever was typed and not yet taken.
void CDlgImpedanceShow::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_LIST, m_listImpedance);
  DDX_Control(pDX, IDC_MAP, m_map);
  DDX_Control(pDX, IDC_TYPE, m_boxType);
  DDX_Control(pDX, IDC_START_ONE, m_btnStartOne);
  DDX_Control(pDX, IDC_STOP, m_btnStop);
  DDX_Control(pDX, IDC_START_ALL, m_btnStartAll);
  DDX_Control(pDX, IDC_INTERVAL_BOX, m_boxInterval);
  DDX_Check(pDX, IDC_LABEL_INFO, m_nLabelInfo);
  DDX_Check(pDX, IDC_AUTOFIT, m_nAutofit);
  DDX_Check(pDX, IDC_RADIOLOGY, m_nRadiology);
  DDX_Text(pDX, IDC_SENSOR_SIZE, m_nSensorSize);
  DDX_Text(pDX, IDC_DURATION, m_dDuration);
  DDX_Text(pDX, IDC_WINDOW_LENGTH, m_nWindowLength);
  // The run's channel and positions are shown only; what is typed there is not taken.
  int channel = m_map.m_nChannel.load();
  // The shared run values are copied into locals because the exchange needs a plain variable it
  // can write to.
  INT64 repeat = static_cast<INT64>(m_map.m_nRepeat.load());
  INT64 last = m_map.m_nLastPos.load();
  DDX_Text(pDX, IDC_CHANNEL, channel);
  DDX_Text(pDX, IDC_REPEAT, repeat);
  DDX_Text(pDX, IDC_LAST_ID, last);
  DDX_Text(pDX, IDC_LATENCY_B, m_dLatencyB);
  DDX_Text(pDX, IDC_LATENCY_E, m_dLatencyE);
  DDX_Text(pDX, IDC_LATENCY_SIZE, m_dLatencySize);
  DDX_Text(pDX, IDC_GREEN_CUTOFF, m_dGreenCutoff);
  DDX_Text(pDX, IDC_YELLOW_CUTOFF, m_dYellowCutoff);
  DDX_Text(pDX, IDC_INTERVAL, m_nChnlInterval);
}

BOOL CDlgImpedanceShow::OnInitDialog() {
  // The base call runs the first exchange, which attaches the control members; the list and boxes
  // cannot be filled before it.
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_IMPEDANCE), TRUE);
  // A trial may have been bound before the window existed; without one the list stays empty for
  // now.
  if (CMeAcqTrialqv* trial = m_map.m_pTrial.load()) m_listImpedance.fillImpedanceList(trial);
  m_boxType.ResetContent();
  m_boxType.AddString("N Channel");
  m_boxType.AddString("P Channel");
  m_boxType.SetCurSel(m_nType);
  m_boxInterval.ResetContent();
  for (const ImpedanceInterval& i : kIntervals) m_boxInterval.AddString(i.label);
  m_boxInterval.SetCurSel(kIntervals[0].index);
  // The flag starts as true, so change notices sent while the controls are being created are
  // ignored. From here on the linked edits react.
  m_bInUpdate = false;
  return TRUE;
}

// Reads the controls itself, so a click handler can call it straight away and get the new state of
// its check box.
int CDlgImpedanceShow::applyMapSettings() {
  UpdateData(TRUE);
  m_map.m_nLabelInfo = m_nLabelInfo;
  m_map.m_nRadiology = m_nRadiology;
  m_map.m_nSensorSize = m_nSensorSize;
  // The map's length is unsigned: a negative entry would become a huge window, so -5 is stored as
  // 0.
  m_map.m_nWindowLength.store(m_nWindowLength > 0 ? static_cast<uint64_t>(m_nWindowLength) : 0);
  m_map.m_nChnlInterval.store(m_nChnlInterval);
  g_dImpedanceGreenCutoff = m_dGreenCutoff;
  g_dImpedanceYellowCutoff = m_dYellowCutoff;
  return 1;
}

// Builds the general text first and replaces it when the measured channel has a status to report.
// The channel index is checked against the trial because the two are loaded separately and need
// not match.
CString CDlgImpedanceShow::runCaption() {
  CMeAcqDataqv* data = m_map.m_pData.load();
  if (!data) return CString("No Data for impedance checking?!");
  CString text;
  const int channel = m_map.m_nChannel.load();
  text.Format("Impedance Mode:%d Channel:%d sample max:%I64d", m_map.m_nRunMode.load(), channel,
              data->getTotalSample());
  CMeAcqTrialqv* trial = m_map.m_pTrial.load();
  if (trial && trial->channels && channel >= 0 && channel < trial->getTotalChannel()) {
    const ImpedanceReading r = m_map.readElectrode(trial->channels[channel], false);
    if (r.hasStatus) text.Format("Channel:%d Data Size:%d  Impedance:%f ", channel, r.windowSize, r.impedance);
  }
  return text;
}

// Loads in the opposite direction to applyMapSettings, then projects the sensors through OnReset
// and sets the filter through OnFilters.
void CDlgImpedanceShow::firstShow() {
  m_nRadiology = m_map.m_nRadiology;
  m_nLabelInfo = m_map.m_nLabelInfo;
  m_nAutofit = 1;
  m_nSensorSize = m_map.m_nSensorSize;
  m_nWindowLength = static_cast<INT64>(m_map.m_nWindowLength.load());
  m_nChnlInterval = m_map.m_nChnlInterval.load();
  m_dGreenCutoff = g_dImpedanceGreenCutoff;
  m_dYellowCutoff = g_dImpedanceYellowCutoff;
  m_strCaption = runCaption();
  SetWindowText(m_strCaption);
  // Held during the exchange so that the duration and window handlers do not recompute each
  // other's value while all the fields are being written.
  m_bInUpdate = true;
  UpdateData(FALSE);
  m_bInUpdate = false;
  OnReset();
  OnFilters();
  // Cleared last, once the settings, the map and the filter have been set.
  m_nFirstShow = 0;
}

void CDlgImpedanceShow::showNewData(const CString& caption) {
  m_map.Invalidate(TRUE);
  CMeAcqTrialqv* trial = m_map.m_pTrial.load();
  // The list is refilled before a row is selected, so the selection is made in the new contents.
  m_listImpedance.fillImpedanceList(trial);
  // The row of the channel being measured (the all-channel run moves on without making it current).
  const int channel = m_map.m_nChannel.load();
  // The null and range checks come before the channel is used. A channel that is not EEG leaves
  // the selection alone.
  if (trial && trial->channels && channel >= 0 && channel < trial->getTotalChannel() && trial->channels[channel] &&
      trial->channels[channel]->isEEGChannel())
    m_listImpedance.SetCurSel(trial->channels[channel]->eegListNumber);
  m_strCaption = caption;
  SetWindowText(m_strCaption);
}

int CDlgImpedanceShow::onNewImpedanceData(CMeAcqDataqv* data) {
  // With no run active the call counts as success, although no samples were taken.
  if (m_map.m_nRunMode.load() == 0) return 1;
  // The data is bound before samples are taken, because the next line reads the data pointer back
  // from the map.
  m_map.bindData(data);
  const bool taken = m_map.takeNewSamples(m_map.m_pData.load()) != 0;
  const CString caption = taken ? runCaption() : CString("No impedance measuring");
  // The host may call from its own data thread: the window is then updated on the window's
  // thread from an owned copy of the caption.
  if (!afxui::isUiThread()) {
    auto* copy = new CString(caption);
    // A posted copy belongs to OnNewDataPosted, which frees it. If posting fails no one will
    // receive it, so it is deleted here. The last argument tells the receiver whether to redraw
    // the map and list or to change the caption only.
    if (!PostMessage(CStaticImpedanceMap::kMsgNewData, reinterpret_cast<WPARAM>(copy), taken ? 1 : 0)) delete copy;
  } else if (taken) {
    showNewData(caption);
  } else {
    m_strCaption = caption;
    SetWindowText(m_strCaption);
  }
  // Reports whether samples were taken, not whether the window has been updated yet; a posted
  // update happens later.
  return taken ? 1 : 0;
}

LRESULT CDlgImpedanceShow::OnNewDataPosted(WPARAM wParam, LPARAM lParam) {
  // Takes over the string allocated by the posting side, so it is freed on each way out.
  std::unique_ptr<CString> caption(reinterpret_cast<CString*>(wParam));
  if (!caption) return 0;
  if (lParam) {
    showNewData(*caption);
  } else {
    m_strCaption = *caption;
    SetWindowText(m_strCaption);
  }
  return 0;
}

LRESULT CDlgImpedanceShow::OnRunText(WPARAM wParam, LPARAM) {
  // Owned like the caption above: the text lives until the message box is closed and is then
  // freed.
  std::unique_ptr<CString> text(reinterpret_cast<CString*>(wParam));
  if (text) AfxMessageBox(*text);
  return 0;
}

// Hides the window without calling the base handler, which would end the dialog. The members and
// the map's run state stay for the next show, and nothing here stops a run.
void CDlgImpedanceShow::OnOK() {
  m_map.setShown(false);
  ShowWindow(SW_HIDE);
}

// Escape and the close button hide the window too, just as EXIT does.
void CDlgImpedanceShow::OnCancel() { OnOK(); }

void CDlgImpedanceShow::OnSpinSensor(NMHDR* header, LRESULT* result) {
  *result = 0;
  // Takes typed values first; otherwise the UpdateData(FALSE) at the end would replace them with
  // old ones.
  UpdateData(TRUE);
  const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
  // A delta of zero or below enlarges the sensors by 1 and a positive one shrinks them, down to a
  // size of 1.
  m_nSensorSize += delta <= 0 ? 1 : -1;
  if (m_nSensorSize <= 0) m_nSensorSize = 1;
  m_map.m_nSensorSize = m_nSensorSize;
  Invalidate(FALSE);
  UpdateData(FALSE);
}

void CDlgImpedanceShow::OnSpinDuration(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
  // Steps by doubling or halving: 3000 ms becomes 6000 or 1500. The window length then follows
  // through showFollowing.
  m_dDuration = delta <= 0 ? m_dDuration * 2 : m_dDuration / 2;
  Invalidate(FALSE);
  showFollowing(D::IDC_DURATION, &CDlgImpedanceShow::OnDurationChanged);
}

void CDlgImpedanceShow::OnSpinWindow(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
  // Halving is done in integers, so 5 becomes 2 and 1 becomes 0. The new length goes to the map at
  // once, without waiting for Apply.
  m_nWindowLength = delta <= 0 ? m_nWindowLength * 2 : m_nWindowLength / 2;
  m_map.m_nWindowLength.store(m_nWindowLength > 0 ? static_cast<uint64_t>(m_nWindowLength) : 0);
  Invalidate(FALSE);
  showFollowing(D::IDC_WINDOW_LENGTH, &CDlgImpedanceShow::OnWindowChanged);
}

void CDlgImpedanceShow::showFollowing(int edit, void (CDlgImpedanceShow::*onChange)()) {
  // Showing a new value changes that edit's text as typing does, and the linked edit follows
  // it through the change handler (the exchange itself sends the dialog no change notices).
  CString before, after;
  GetDlgItemText(edit, before);
  UpdateData(FALSE);
  GetDlgItemText(edit, after);
  // The handler reads the edit back and recomputes the linked value. If the shown text stays the
  // same, nothing is recomputed.
  if (after != before) (this->*onChange)();
}

// The duration and window-length edits follow each other; a change made by one of the two
// handlers does not start the other again.
void CDlgImpedanceShow::OnDurationChanged() {
  // Returns while another handler is writing the edits, and before the window exists, when there
  // is nothing to exchange.
  if (m_bInUpdate || !GetSafeHwnd()) return;
  m_bInUpdate = true;
  UpdateData(TRUE);
  if (CMeAcqDataqv* data = m_map.m_pData.load()) {
    // Converts milliseconds to whole samples: 3000 ms at 600 Hz gives 1800, and a fraction is
    // dropped. The result stays in the dialog until applyMapSettings or a spin or run start passes
    // it to the map.
    m_nWindowLength = static_cast<INT64>(data->getSampleRate() * m_dDuration / 1000.0);
    UpdateData(FALSE);
  }
  m_bInUpdate = false;
}

void CDlgImpedanceShow::OnWindowChanged() {
  if (m_bInUpdate || !GetSafeHwnd()) return;
  m_bInUpdate = true;
  UpdateData(TRUE);
  // Without data there is no sample rate to convert with, so the duration edit keeps its value.
  if (CMeAcqDataqv* data = m_map.m_pData.load()) {
    // The inverse of the step in OnDurationChanged: 1800 samples at 600 Hz give 3000 ms. The sum
    // is done in doubles, so fractions of a millisecond are kept.
    m_dDuration = static_cast<double>(m_nWindowLength) * 1000.0 / data->getSampleRate();
    UpdateData(FALSE);
  }
  m_bInUpdate = false;
}

void CDlgImpedanceShow::OnSensorChanged() {
  if (m_bInUpdate || !GetSafeHwnd()) return;
  m_bInUpdate = true;
  // The old size is kept for comparison, so text that yields the same number does not cause a
  // redraw.
  const int before = m_nSensorSize;
  UpdateData(TRUE);
  if (m_nSensorSize != before) {
    applyMapSettings();
    m_map.Invalidate(FALSE);
  }
  m_bInUpdate = false;
}

void CDlgImpedanceShow::OnLabelInfo() {
  applyMapSettings();
  m_map.Invalidate(TRUE);
}

void CDlgImpedanceShow::OnRadiology() {
  applyMapSettings();
  m_map.Invalidate(TRUE);
}

// Runs the full Apply, so the other settings in the dialog are taken over as well.
void CDlgImpedanceShow::OnAutofit() { OnApply(); }

void CDlgImpedanceShow::OnApply() {
  CWaitCursor wait;
  UpdateData(TRUE);
  applyMapSettings();
  // With no trial yet, the map gets another chance to bind before the electrodes are prepared.
  if (!m_map.m_pTrial.load()) m_map.bindData(nullptr);
  if (m_map.m_pData.load()) {
    // The surface and the electrode table are dropped before prepareElectrodes runs, so that what
    // was built under the old settings is not used again.
    m_map.discardSurface();
    m_map.freeElectrodeTable();
  }
  m_map.prepareElectrodes();
  m_map.Invalidate(FALSE);
  UpdateData(FALSE);
}

void CDlgImpedanceShow::OnReset() {
  CMeAcqTrialqv* trial = m_map.m_pTrial.load();
  CMeAcqDataqv* data = m_map.m_pData.load();
  if (trial) {
    m_listImpedance.fillImpedanceList(trial);
    // The 3D sensor positions are projected only if the trial has any. Without data the projection
    // gets a count of 0 and no channel flags.
    if (trial->getMeasureEegElctDimension() > 0 &&
        trial->projectEegMeasureSns3Dto2Dpro(data ? data->chnlParamCount : 0, data ? data->goodChnl : nullptr)) {
      // The extent is scanned after the projection since it measures the 2D positions that the
      // projection yields. m_nProjected is set only when that succeeded.
      trial->scanEegMeasureSns2Dsz(m_map.m_nScanSize);
      m_map.m_nProjected = 1;
    }
  }
  // Rebuilt after the projection, so that the new table is prepared from the new positions.
  m_map.freeElectrodeTable();
  m_map.prepareElectrodes();
  m_map.Invalidate(TRUE);
}

void CDlgImpedanceShow::OnMonitor() {
  UpdateData(TRUE);
  CMeAcqDataqv* data = m_map.m_pData.load();
  CMeAcqTrialqv* trial = m_map.m_pTrial.load();
  if (data && trial) {
    const int current = trial->getCurntChnlIndx();
    // A current index below zero means no channel is chosen, and the array is not touched.
    CMeAcgChannelqv* c = current >= 0 && trial->channels ? trial->channels[current] : nullptr;
    CElectrodeStatusqv* status = m_map.statusOf(c, false);
    if (status) {
      m_dLatencyB = data->getLatency4ptSecond(static_cast<INT64>(status->measureStart)) * 1000;
      m_dLatencyE = data->getLatency4ptSecond(static_cast<INT64>(status->measureEnd)) * 1000;
      // Both end samples belong to the range, so one sample period is added. With sample s at s /
      // rate seconds, 1000 to 1999 at 1000 Hz gives 999 + 1 = 1000 ms.
      m_dLatencySize = m_dLatencyE - m_dLatencyB + 1000 / data->getSampleRate();
    } else {
      // An electrode without a status shows zeros, so the latencies of the one shown before do not
      // remain.
      m_dLatencyB = m_dLatencyE = m_dLatencySize = 0;
    }
    Invalidate(TRUE);
  }
  UpdateData(FALSE);
}

// A run needs the acquisition facade, a trial and data. Start and stop do nothing while one of
// them is absent.
bool CDlgImpedanceShow::runBound() {
  return m_map.m_pFaceAcq && m_map.m_pTrial.load() && m_map.m_pData.load();
}

// Switches the buttons first and then waits briefly before looking for a run in progress. The
// later returns with 0 leave the start buttons disabled and Stop enabled, so OnStop is the way
// back to a new start.
int CDlgImpedanceShow::startRun(bool all) {
  if (!runBound()) return 0;
  m_btnStartOne.EnableWindow(FALSE);
  m_btnStartAll.EnableWindow(FALSE);
  m_btnStop.EnableWindow(TRUE);
  afx::clock().sleepForMs(100);
  if (m_map.isRunNoted()) {
    AfxMessageBox("Please stop the ongoing measurements");
    return 0;
  }
  // Checked again because the pointers are shared and may have changed during the pause.
  if (!m_map.m_pTrial.load()) m_map.bindData(nullptr);
  if (!m_map.m_pTrial.load()) return 0;
  m_map.m_nWindowLength.store(m_nWindowLength > 0 ? static_cast<uint64_t>(m_nWindowLength) : 0);
  // The row of the type box is passed on as a number: 0 for N Channel, 1 for P Channel.
  m_map.m_nInputs = static_cast<uint32_t>(m_nType);
  if (all) {
    // Only the all-channel run pauses between channels. The value is the member's, so a number
    // typed into the interval edit counts once some UpdateData(TRUE) has taken it.
    m_map.m_nChnlInterval.store(m_nChnlInterval);
    return m_map.startRunAll();
  }
  return m_map.startRunOne();
}

void CDlgImpedanceShow::OnStartOne() { startRun(false); }
void CDlgImpedanceShow::OnStartAll() { startRun(true); }

void CDlgImpedanceShow::OnStop() {
  if (!runBound()) return;
  // The stop is requested before the wait below; otherwise the wait would run its full time
  // against a run that had not been told to end.
  m_map.requestStop();
  const int mode = m_map.m_nRunMode.load();
  m_strCaption = mode == 1   ? CString("One-channel impedance measure stoping...")
                 : mode == 2 ? CString("All-channel impedance measure stoping...")
                             : CString("No-channel impedance measure stoping...");
  SetWindowText(m_strCaption);
  // Blocks this thread until the run ends or the limit passes, which is why the caption is set
  // beforehand and the start buttons are enabled only afterwards.
  m_map.waitRunEnd(kStopWaitMs);
  m_strCaption = "Impedance Measurement completed (Stopped)";
  SetWindowText(m_strCaption);
  m_btnStop.EnableWindow(FALSE);
  m_btnStartOne.EnableWindow(TRUE);
  m_btnStartAll.EnableWindow(TRUE);
}

void CDlgImpedanceShow::OnFilters() {
  CFaceAcqDataPrcsqv* prcs = m_map.m_pFacePrcs;
  if (!prcs) return;
  m_map.bindData(nullptr);
  prcs->showDlgFltButterworth(&m_map.m_filterSource, &m_map.m_filterTrial, nullptr);
  CAcqFilterqv* filter = prcs->acqFilter;
  // Fetched after the dialog call and checked, because the order and the band are set on this
  // object.
  if (!filter) return;
  // The band is a high-pass and a low-pass stage with corners close to the 31.25 Hz test
  // signal: at the dialog's default order 4 they pass it at 0.8 and every impedance would read
  // 20 % low. At the highest order (20) the signal passes at 0.998 and 50 Hz is rejected.
  if (filter->dlgButterworth) filter->dlgButterworth->orderIndex = kImpedanceFilterOrderIndex;
  // Every call that gets this far sets the order entry and this band again, on the first show and
  // on the Filters button alike.
  filter->setBandPassFilter4Impedance(27, 37);
}

void CDlgImpedanceShow::OnListSelect() {
  const int row = m_listImpedance.GetCurSel();
  CMeAcqTrialqv* trial = m_map.m_pTrial.load();
  if (row < 0 || m_listImpedance.GetCount() < 2 || !trial || !trial->channels) return;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMeAcgChannelqv* c = trial->channels[i];
    // A list row is not a channel index, so the channel is found by its stored row: if channel 5
    // has eegListNumber 2, choosing row 2 selects channel 5.
    if (c && c->eegListNumber == row) {
      trial->setCurrentChannel(i);
      // Both places are set because OnMonitor reads the trial's current channel, while the caption
      // and the row selection follow the map's m_nChannel.
      m_map.m_nChannel.store(i);
      return;
    }
  }
}

void CDlgImpedanceShow::OnTypeSelect() {
  const int sel = m_boxType.GetCurSel();
  // Only remembered here; startRun hands it to the map, so a change does not affect a run already
  // started.
  if (sel >= 0 && m_boxType.GetCount() >= 2) m_nType = sel;
}

void CDlgImpedanceShow::OnIntervalSelect() {
  // Takes the other edits first so that showing the new interval does not undo them. Choosing row
  // 2 puts 7000 into the interval edit.
  UpdateData(TRUE);
  const int sel = m_boxInterval.GetCurSel();
  if (sel >= 0 && m_boxInterval.GetCount() >= 2 && sel < static_cast<int>(std::size(kIntervals)))
    m_nChnlInterval = static_cast<int>(kIntervals[sel].pauseMs);
  UpdateData(FALSE);
}

void CDlgImpedanceShow::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // Size messages can arrive before the child controls are attached, so each control is checked
  // for a window first.
  if (m_map.GetSafeHwnd()) {
    CRect r;
    m_map.GetWindowRect(&r);
    ScreenToClient(&r);
    // The top left corner stays and the map stretches to 10 pixels from the edges: a client area
    // of 800 x 600 puts its corner at 790, 590.
    r.right = cx - 10;
    r.bottom = cy - 10;
    m_map.MoveWindow(&r);
    // The drawing surface was made for the old size and must not be used at the new one.
    m_map.discardSurface();
    m_map.Invalidate(FALSE);
  }
  if (m_listImpedance.GetSafeHwnd()) {
    CRect r;
    m_listImpedance.GetWindowRect(&r);
    ScreenToClient(&r);
    // Only the height of the list follows the window; its width stays fixed beside the map.
    r.bottom = cy - 10;
    m_listImpedance.MoveWindow(&r);
  }
}

void CDlgImpedanceShow::OnLButtonDown(UINT flags, CPoint point) {
  m_nClickX = point.x;
  m_nClickY = point.y;
  if (m_map.GetSafeHwnd()) {
    CPoint p = point;
    // The point arrives relative to the dialog and is converted by way of screen coordinates to
    // the map's own.
    ClientToScreen(&p);
    m_map.ScreenToClient(&p);
    // The high bit of the key state means that the key is down now. Shift acts like mouse mode 2
    // for this one click, without changing the mode.
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0 || (flags & MK_SHIFT) != 0;
    m_map.hitElectrode(p, m_nRadiology != 0, m_map.m_nMouseMode == 2 || shift, m_map.m_nMouseMode == 3);
  }
  CDialogEx::OnLButtonDown(flags, point);
}

BOOL CDlgImpedanceShow::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // Modes 2 and 3 have their own cursors; 0 stands for no special cursor and leaves the choice to
  // the base class.
  const UINT id = m_map.m_nMouseMode == 2 ? 3101 : m_map.m_nMouseMode == 3 ? 3133 : 0;
  if (id) {
    if (HCURSOR cursor = AfxGetApp() ? AfxGetApp()->LoadCursor(id) : nullptr) {
      ::SetCursor(cursor);
      // TRUE ends the handling, so the base class does not replace the cursor again. If there is
      // no application object or loading fails, the default is used.
      return TRUE;
    }
  }
  return CDialogEx::OnSetCursor(wnd, hitTest, message);
}

// Does not call the base class, so the request for a context menu ends here and no menu opens.
void CDlgImpedanceShow::OnContextMenu(CWnd*, CPoint) {}
