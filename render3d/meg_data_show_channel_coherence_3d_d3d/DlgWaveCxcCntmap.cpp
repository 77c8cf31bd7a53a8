// The channel-coherence link windows: their template and menu, the exchange of their fields with
// the view, the dataset and the class data, the seed list, the up-down steps, "Fit Top", the
// animation on timer 100, the statistics text, the settings dialog, the view commands and the
// mouse on the window.
#include "render3d/meg_data_show_channel_coherence_3d_d3d/DlgWaveCxcCntmap.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "afxui/MessageMap.h"
#include "afxui/MouseInput.h"
#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/DlgMegCxcShow3DStdSet.h"
#include "render3d/meg_sensor_source_3d_d3d/DialogFields.h"

#include <algorithm>
#include <cmath>
#include <vector>

using D = CDlgWaveCxcCntmap;

namespace {

using afxui::Control;

// Keeps the window's fields as working copies of settings that live in the link view, the
// dataset's display settings and the class data. loadSettings pulls them in and applySettings
// pushes them back, while the up-downs, Fit Top and the animation change the view or class data
// directly, then reload the fields and redraw. Mouse input arrives at the window and is handed on
// in view coordinates. The derived classes own the view, so the set-up and release that touch it
// run from their constructors and destructors.
const afxui::MenuTemplateRegistration kMenuRegistration({
    .id = D::IDR_MENU,
    .items = {{0, "File", {{IDOK, "Exit", {}}, {D::ID_UPDATE_DATA, "Update Data", {}}, {D::ID_REFRESH, "Refresh", {}}}},
              {0, "View", {{D::ID_VIEW_NORMAL, "Normal", {}}, {D::ID_VIEW_ROTATE, "Rotate", {}},
                           {D::ID_VIEW_MOVE, "Move", {}}, {D::ID_VIEW_ZOOM, "Zoom", {}},
                           {D::ID_PICK_SENSOR, "Pick Sensor", {}}, {D::ID_SENSOR_SIZE, "Sensor Size", {}},
                           {D::ID_LINE_WIDTH, "Line Width", {}}, {D::ID_SHOW_INFORMATION, "Show Information", {}}}},
              {0, "Option", {{0, "Sensor Shape", {{D::ID_SHAPE_CUBE, "Cube", {}}, {D::ID_SHAPE_BALL, "Ball", {}},
                                                   {D::ID_SHAPE_TORUS, "Torus", {}}}},
                             {D::ID_SETUP_SENSOR, "Setup Sensor...", {}},
                             {D::ID_COHERENCE_MANAGER, "Channel-Coherence Manager", {}},
                             {D::ID_GRAPH_THRESHOLD, "Graph Theory Data Threshold", {}}}}}});

// The form of both windows: the view on the left, the settings in a column to its right.
afxui::DialogTemplate windowTemplate(UINT id, const char* caption) {
  // Labels start at x = 345 and their edits at e = 397, in dialog units; the two button columns
  // below use the same offset of 52.
  const int x = 345, e = x + 52;
  std::vector<afxui::DialogControl> rows = {
      {D::IDC_VIEW, Control::Text, "", 7, 7, 330, 300, SS_NOTIFY},
      {IDC_STATIC, Control::Text, "Time Slices", x, 9, 50, 8},
      {D::IDC_TIME_SLICES, Control::Text, "TC Coh:", e, 9, 60, 8},
      {IDC_STATIC, Control::Text, "Data Range", x, 21, 50, 8},
      {D::IDC_DATA_RANGE, Control::Text, "CCR:", e, 21, 70, 8},
      {D::IDC_SEEDS, Control::DropDownList, "", x, 33, 112, 120, WS_VSCROLL | WS_TABSTOP},
      {D::IDC_ALL_SENSORS, Control::CheckBox, "All Sensors", x, 49, 100, 10, WS_TABSTOP},
      {IDC_STATIC, Control::Text, "Threshold", x, 64, 50, 8},
      {D::IDC_THRESHOLD, Control::Edit, "", e, 62, 48, 13, ES_AUTOHSCROLL | WS_TABSTOP},
      {D::IDC_THRESHOLD_SPIN, Control::Spin, "", e + 50, 62, 10, 13, UDS_ARROWKEYS},
      {IDC_STATIC, Control::Text, "Connect Max", x, 80, 50, 8},
      {D::IDC_CONNECT_MAX, Control::Edit, "", e, 78, 48, 13, ES_AUTOHSCROLL | WS_TABSTOP},
      {IDC_STATIC, Control::Text, "Top(%)", x, 96, 50, 8},
      {D::IDC_TOP_PERCENT, Control::Edit, "", e, 94, 48, 13, ES_AUTOHSCROLL | WS_TABSTOP},
      {IDC_STATIC, Control::Text, "Select Begin", x, 112, 50, 8},
      {D::IDC_SELECT_BEGIN, Control::Edit, "", e, 110, 48, 13, ES_AUTOHSCROLL | WS_TABSTOP},
      {D::IDC_SELECT_SPIN, Control::Spin, "", e + 50, 110, 10, 13, UDS_ARROWKEYS},
      {IDC_STATIC, Control::Text, "Select End", x, 128, 50, 8},
      {D::IDC_SELECT_END, Control::Edit, "", e, 126, 48, 13, ES_AUTOHSCROLL | WS_TABSTOP},
  };
  const struct {
    int id;
    const char* text;
  } checks[] = {{D::IDC_AUTOFIT_COLOUR, "Autofit Color"}, {D::IDC_AUTOFIT_PLACE, "Autofit  Place"},
                {D::IDC_SHOW_LINKS, "Connect..."},        {D::IDC_LINK_COLOUR, "Connect Color"},
                {D::IDC_SHOW_SENSORS, "Sensor"},          {D::IDC_SENSOR_COLOUR, "Sensor Color"},
                {D::IDC_MARK_SELECT, "Mark Select..."},   {D::IDC_FIDUCIALS, "Fiducial..."}};
  int y = 146;
  for (const auto& c : checks) {
    const DWORD disabled = c.id == D::IDC_SENSOR_COLOUR ? WS_DISABLED : 0;
    rows.push_back({c.id, Control::CheckBox, c.text, x, y, 100, 10, WS_TABSTOP | disabled});
    // Eight boxes of 11 units starting at 146 end at 234; the gap of 6 below puts the first button
    // row at 240.
    y += 11;
  }
  y += 6;
  const struct {
    int id;
    const char* text;
  } buttons[] = {{D::IDC_APPLY, "Apply"},          {D::IDC_UPDATE, "Update"},       {D::IDC_FIT_TOP, "Fit Top"},
                 {D::IDC_ANIMATE, "Animate..."},   {D::IDC_STATISTICS, "GT SW Data"}, {D::IDC_SETTINGS, "Settings"},
                 {IDOK, "Exit"}};
  int i = 0;
  for (const auto& b : buttons) {
    const Control kind = b.id == D::IDC_APPLY ? Control::DefPushButton : Control::PushButton;
    // Buttons fill two columns row by row: the fourth (i = 3) lands at x = 397, y = 256, and Exit
    // (i = 6) at x = 345, y = 288.
    rows.push_back({b.id, kind, b.text, x + (i % 2) * 52, y + (i / 2) * 16, 48, 14});
    ++i;
  }
  return {.id = id,
          .caption = caption,
          .cx = 470,
          .cy = 320,
          .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
          .controls = rows,
          .menu = D::IDR_MENU};
}

const afxui::DialogTemplateRegistration kMegWindow(windowTemplate(D::IDD_MEG, "Coherence 3D Rendering Settings"));
const afxui::DialogTemplateRegistration kEegWindow(windowTemplate(D::IDD_EEG, "Eelectrical Wave CxC Link 3D"));

// Indexed by a bool, so 0 gives the unchecked and 1 the checked flags for CheckMenuItem.
constexpr UINT kCheck[2] = {MF_BYCOMMAND | MF_UNCHECKED, MF_BYCOMMAND | MF_CHECKED};

}  // namespace

CDlgWaveCxcCntmap::CDlgWaveCxcCntmap(UINT id) : CDialogEx(id, nullptr) {}

CDlgWaveCxcCntmap::~CDlgWaveCxcCntmap() { release(); }

// Runs twice for each window, first from the derived destructor and then from the base one. The
// first run must do the work, because the derived class's view is gone by the time the base
// destructor starts and linkView() can no longer be called there. The second finds no window and a
// null settings pointer. The settings dialog goes first because it holds a pointer to the view.
void CDlgWaveCxcCntmap::release() {
  if (GetSafeHwnd()) KillTimer(kAnimationTimer);
  delete m_pSettings;
  m_pSettings = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

// Cannot run in the base constructor: linkView() is pure virtual there and the view member does
// not exist yet. The limits 0.5 and 1.0 are starting values that the first loadSettings with class
// data replaces.
void CDlgWaveCxcCntmap::initView() {
  CStaticCxcLink3D& v = linkView();
  v.cohClass = 0;
  v.showSensors = 1;
  v.allSensors = 1;
  v.maxLinks = 100;
  v.polarityView = 0;
  v.colourScale = 1;
  v.lowLimit = 0.5;
  v.highLimit = 1.0;
  v.animating = 0;
  v.animationPeriod = 100;
  v.showInfo = 1;
  v.m_pWndOwner = this;
  threshold = v.lowLimit;
  autofitColour = v.m_iAutofitColor;
  autofitPlace = v.m_iAutofitPlace;
  markSelect = markFlag();
}

// Returns a reference so that callers can assign through it, as applySettings and the Pick Sensor
// command do. Sensor type 1 selects the EEG flag, any other value the MEG one.
INT32& CDlgWaveCxcCntmap::markFlag() {
  CStaticCxcLink3D& v = linkView();
  return v.m_iSnsType == 1 ? v.m_iShowEegSelMark : v.m_iShowMegSelMark;
}

BOOL CDlgWaveCxcCntmap::Create(UINT id, CWnd* parent) { return CDialog::Create(id, parent); }

// --- settings

CSnsCohDataqv* CDlgWaveCxcCntmap::classData() { return linkView().classData(); }

// Gives the scale for the threshold steps and fits on signed data: a range of -0.8 to 0.6 yields
// 0.8. The result is 0 when the range stays at its initial zeros.
double CDlgWaveCxcCntmap::largestMagnitude(CSnsCohDataqv& data) {
  double lo = 0.0, hi = 0.0;
  data.getSnsCohRange(lo, hi, false, 0, 0, 1);
  return std::max(std::fabs(lo), std::fabs(hi));
}

void CDlgWaveCxcCntmap::showFields() {
  if (!GetSafeHwnd()) return;
  // Filling an edit sends a change notification, and OnEditChange would then read half-filled
  // controls back over the fields. The flag must be cleared again right after, or later typing
  // would be ignored.
  m_bInitialising = true;
  UpdateData(FALSE);
  m_bInitialising = false;
}

// Without a window there is nothing to read and the result is true, so applySettings also works on
// fields set by code.
bool CDlgWaveCxcCntmap::takeFields() { return !GetSafeHwnd() || UpdateData(TRUE); }

void CDlgWaveCxcCntmap::redraw(bool erase) {
  CStaticCxcLink3D& v = linkView();
  if (v.GetSafeHwnd()) v.Invalidate(erase ? TRUE : FALSE);
}

int CDlgWaveCxcCntmap::loadSettings() {
  CStaticCxcLink3D& v = linkView();
  if (!v.updateMEGData()) return 0;
  allSensors = v.allSensors;
  threshold = v.lowLimit;
  connectMax = v.maxLinks;
  autofitColour = v.m_iAutofitColor;
  autofitPlace = v.m_iAutofitPlace;
  markSelect = markFlag();
  const CDatasetDisplay& display = v.m_pMEGData->getDisplaySettings();
  showLinks = display.sensors.showConnect3D;
  linkColour = display.sensors.showConnectColour3D;
  showSensors = v.showSensors;
  CSnsCohDataqv* data = classData();
  // Without class data the view and display settings are still shown, the seed list is emptied and
  // rangePending stays set, so the fit waits for a later load that finds data.
  if (!data) {
    fillSeedList();
    showFields();
    return 0;
  }
  selectBegin = data->selectStart;
  selectEnd = data->selectEnd;
  timeSliceText.Format("TC Coh:%I64d", data->timeTotal);
  dataRangeText.Format("CCR:%0.3f %0.3f", data->valueMin, data->valueMax);
  fillSeedList();
  // One-time fit: a largest magnitude of 0.8 sets the high limit to 0.8 and the low limit to 0.4.
  // The field is set along with the view because it was already read above. Clearing the flag
  // keeps later loads from overwriting a threshold the user has chosen.
  if (rangePending) {
    const double a = largestMagnitude(*data);
    v.highLimit = a;
    v.lowLimit = threshold = a * 0.5;
    rangePending = 0;
  }
  showFields();
  return 1;
}

int CDlgWaveCxcCntmap::applySettings() {
  if (!takeFields()) return 0;
  CStaticCxcLink3D& v = linkView();
  if (!v.updateMEGData()) return 0;
  v.allSensors = allSensors;
  v.lowLimit = threshold;
  v.maxLinks = connectMax;
  v.m_iAutofitColor = autofitColour;
  v.m_iAutofitPlace = autofitPlace;
  markFlag() = markSelect;
  // Changes two switches in a copy and stores the whole set back, so the other display settings
  // keep their values.
  CDatasetDisplay display = v.m_pMEGData->getDisplaySettings();
  display.sensors.showConnect3D = showLinks;
  display.sensors.showConnectColour3D = linkColour;
  v.m_pMEGData->setDisplaySettings(display);
  v.showSensors = showSensors;
  CSnsCohDataqv* data = classData();
  // A 0 from here does not mean that nothing changed: the view and the dataset already have their
  // new settings, and just the time selection is left out.
  if (!data) return 0;
  // The drawers clamp the selection into the slices when they read it.
  data->selectStart = selectBegin;
  data->selectEnd = selectEnd;
  return 1;
}

int CDlgWaveCxcCntmap::fillSeedList() {
  // Emptied before the refresh, so a failed one leaves an empty list and not the names of earlier
  // data.
  if (m_comboSeeds.GetSafeHwnd()) m_comboSeeds.ResetContent();
  CStaticCxcLink3D& v = linkView();
  if (!v.updateMEGData()) return 0;
  CSnsCohDataqv* data = classData();
  if (!data || !m_comboSeeds.GetSafeHwnd()) return data ? 1 : 0;
  for (INT64 c = 0; c < data->columnTotal; ++c) {
    const CWavChnlChnlDataqv* cell = data->cellAt(data->currentRow, c);
    const int channel = cell ? static_cast<int>(cell->colChannel) : -1;
    // A missing cell still adds an entry, an empty one, so that a list index stays equal to its
    // column number.
    m_comboSeeds.AddString(channel >= 0 ? v.m_pMEGData->getChnlName_PhycVirt(channel, false) : CString());
  }
  // The row number serves as a list index, which relies on rows and columns holding the channels
  // in the same order.
  m_comboSeeds.SetCurSel(static_cast<int>(data->currentRow));
  return 1;
}

// --- steps

int CDlgWaveCxcCntmap::spinThreshold(int delta) {
  CStaticCxcLink3D& v = linkView();
  CSnsCohDataqv* data = classData();
  if (!data || data->timeTotal < 1) return 0;
  const double a = largestMagnitude(*data);
  // One step is a hundredth of the largest magnitude: at 0.8 the upper arrow moves 0.4 to 0.408.
  // The clamp below keeps the limit between 0 and that magnitude.
  if (delta < 0) v.lowLimit += a / 100;
  else if (delta > 0) v.lowLimit -= a / 100;
  v.lowLimit = std::clamp(v.lowLimit, 0.0, a);
  // The reload writes every exchanged field back to its control. Top(%) has no counterpart in the
  // view, so its typed value is taken first to survive; fields that the view does hold are
  // replaced by the view's values.
  takeFields();
  loadSettings();
  redraw(true);
  return 1;
}

int CDlgWaveCxcCntmap::spinSelect(int delta) {
  CSnsCohDataqv* data = classData();
  if (!data) return 0;
  const INT64 step = delta < 0 ? 1 : delta > 0 ? -1 : 0;
  const INT64 last = std::max<INT64>(0, data->timeTotal - 1);
  // Each end is clamped on its own: with 10 slices, 3 to 5 steps up to 4 to 6, while 8 to 9
  // becomes 9 to 9. With no slices both ends go to 0.
  data->selectStart = std::clamp<INT64>(data->selectStart + step, 0, last);
  data->selectEnd = std::clamp<INT64>(data->selectEnd + step, 0, last);
  takeFields();
  loadSettings();
  redraw(true);
  return 1;
}

void CDlgWaveCxcCntmap::onFitTop() {
  if (!takeFields()) return;
  CSnsCohDataqv* data = classData();
  if (!data) return;
  const double a = largestMagnitude(*data);
  // The percentage applies to the largest magnitude, not to the number of links: 50 with a
  // magnitude of 0.8 gives a threshold of 0.4. The clamp covers entries below 0 or above 100. The
  // view must have the value before loadSettings, which reads the threshold back from it.
  linkView().lowLimit = threshold = std::clamp(topPercent / 100.0 * a, 0.0, a);
  loadSettings();
  redraw(true);
}

void CDlgWaveCxcCntmap::onAnimate() {
  // Applied before the timer starts, because each animation step reloads the fields from the view
  // and would discard edits not yet stored there.
  applySettings();
  CStaticCxcLink3D& v = linkView();
  KillTimer(kAnimationTimer);
  if (v.animating) {
    v.animating = 0;
    m_btnAnimate.SetWindowText("Start...");
    return;
  }
  // A period below 1 ms would make a timer that never waits.
  animationTimerId = static_cast<INT64>(SetTimer(kAnimationTimer, static_cast<UINT>(std::max(1, v.animationPeriod))));
  // The button's caption is left alone here; the first tick changes it to "Stop...".
  v.animating = 1;
}

void CDlgWaveCxcCntmap::animationStep() {
  CStaticCxcLink3D& v = linkView();
  // Exit hides the window without stopping the timer, so ticks pass without effect while it is
  // hidden and the animation goes on from the same selection once it is shown again.
  if (!v.GetSafeHwnd() || !v.IsWindowVisible()) return;
  CSnsCohDataqv* data = classData();
  if (!data) return;
  data->nextSelect(1, 1);
  // Brings the new selection into the fields on every tick, which also overwrites values typed but
  // not applied during the animation.
  loadSettings();
  // Invalidates without erasing the background, which would flicker at the animation's rate.
  redraw(false);
  v.animating = 1;
  m_btnAnimate.SetWindowText("Stop...");
}

void CDlgWaveCxcCntmap::onNetworkStatistics() {
  if (!takeFields()) return;
  CStaticCxcLink3D& v = linkView();
  CString text = v.getNetworkStatistics(graphThreshold != 0);
  if (graphThreshold) {
    CString line;
    // Reports the view's limit and not the field, so a threshold typed but not yet applied does
    // not appear here.
    line.Format("Threshold:%f \n", v.lowLimit);
    text += line;
  }
  m_resultInfo.showRichInfo02(text, v.cxcName);
  showFields();
}

void CDlgWaveCxcCntmap::onSettings() {
  // Created on first use and kept until release(), so later calls show the same dialog again.
  if (!m_pSettings) {
    m_pSettings = new CDlgMegCxcShow3DStdSet();
    if (!m_pSettings->Create(CDlgMegCxcShow3DStdSet::IDD)) AfxMessageBox("Error creating Dialog!");
  }
  CStaticCxcLink3D& v = linkView();
  // Passes on whether the first fit is still due: the dialog fits the limits itself when it is,
  // and otherwise shows the view's present ones. The dataset, trial and view pointers are set
  // again on each call because the view may have changed them since.
  m_pSettings->fitRange = rangePending;
  m_pSettings->dataSets = v.m_pArrayMEData;
  m_pSettings->megData = v.m_pMEGData;
  m_pSettings->trial = v.m_pTrial;
  giveViewTo(*m_pSettings);
  if (!m_pSettings->GetSafeHwnd()) return;
  m_pSettings->ShowWindow(SW_SHOW);
  m_pSettings->loadSettings();
  m_pSettings->SetForegroundWindow();
}

// The dialog has a separate, differently typed slot for each kind of view, and only the derived
// window knows its view's concrete type. Filling just one slot leaves the other null, which is
// what targetView() decides by.
void CDlgMEGWaveCxcCntmap::giveViewTo(CDlgMegCxcShow3DStdSet& settings) { settings.megView = &m_view; }
void CDlgEEGWaveCxcCntmap::giveViewTo(CDlgMegCxcShow3DStdSet& settings) { settings.eegView = &m_view; }

CDlgMEGWaveCxcCntmap::~CDlgMEGWaveCxcCntmap() { release(); }
CDlgEEGWaveCxcCntmap::~CDlgEEGWaveCxcCntmap() { release(); }

// --- dialog

void CDlgWaveCxcCntmap::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // Binds the derived window's view object to the static control. Until this first exchange the
  // view has no window handle, which is why redraw, OnSize and overView test for one.
  DDX_Control(pDX, IDC_VIEW, linkView());
  DDX_Control(pDX, IDC_SEEDS, m_comboSeeds);
  DDX_Control(pDX, IDC_ANIMATE, m_btnAnimate);
  DDX_Check(pDX, IDC_ALL_SENSORS, allSensors);
  DDX_Text(pDX, IDC_TIME_SLICES, timeSliceText);
  dlgfields::exchangeInt64(pDX, IDC_SELECT_BEGIN, selectBegin);
  dlgfields::exchangeInt64(pDX, IDC_SELECT_END, selectEnd);
  DDX_Text(pDX, IDC_DATA_RANGE, dataRangeText);
  DDX_Text(pDX, IDC_THRESHOLD, threshold);
  dlgfields::exchangeInt64(pDX, IDC_CONNECT_MAX, connectMax);
  DDX_Text(pDX, IDC_TOP_PERCENT, topPercent);
  DDX_Check(pDX, IDC_AUTOFIT_COLOUR, autofitColour);
  DDX_Check(pDX, IDC_AUTOFIT_PLACE, autofitPlace);
  DDX_Check(pDX, IDC_SHOW_LINKS, showLinks);
  DDX_Check(pDX, IDC_LINK_COLOUR, linkColour);
  DDX_Check(pDX, IDC_SHOW_SENSORS, showSensors);
  DDX_Check(pDX, IDC_MARK_SELECT, markSelect);
  DDX_Check(pDX, IDC_FIDUCIALS, fiducials);
}

BOOL CDlgWaveCxcCntmap::OnInitDialog() {
  // The base call runs the first exchange, whose edit notifications must not read the fields back
  // before every control is filled.
  m_bInitialising = true;
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_ICON), TRUE);
  afxui::routeMouseMessages(this, false);  // the view leaves the mouse to the window
  m_bInitialising = false;
  return TRUE;
}

void CDlgWaveCxcCntmap::OnOK() {
  // Takes the controls into the fields but does not apply them to the view. The base OnOK is not
  // called, since it ends a modal dialog and this window must live on, hidden.
  takeFields();
  ShowWindow(SW_HIDE);
}

void CDlgWaveCxcCntmap::OnCancel() { ShowWindow(SW_HIDE); }

BOOL CDlgWaveCxcCntmap::PreTranslateMessage(MSG* message) {
  if (!message) return FALSE;
  // The view's pre-translation first, for every message of the window and its controls.
  if (linkView().preTranslateMessage(message)) return TRUE;
  return CDialogEx::PreTranslateMessage(message);
}

void CDlgWaveCxcCntmap::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  CStaticCxcLink3D& v = linkView();
  // Size messages can arrive while the window is being created, before the view is bound to its
  // control.
  if (!v.GetSafeHwnd()) return;
  CRect rc;
  v.GetWindowRect(&rc);
  ScreenToClient(&rc);
  // The floor at zero keeps the size from going negative when the client area is smaller than the
  // view's offset plus the margin of 10.
  v.MoveWindow(rc.left, rc.top, std::max(0, cx - 10 - rc.left), std::max(0, cy - 10 - rc.top));
  redraw(true);
}

void CDlgWaveCxcCntmap::OnTimer(UINT_PTR id) {
  if (id == kAnimationTimer) animationStep();
  else CDialogEx::OnTimer(id);
}

// The point is in the window's client coordinates, so the view's screen rectangle is converted to
// those first. PtInRect leaves out the right and bottom edges.
bool CDlgWaveCxcCntmap::overView(CPoint point) {
  CStaticCxcLink3D& v = linkView();
  if (!v.GetSafeHwnd()) return false;
  CRect rc;
  v.GetWindowRect(&rc);
  ScreenToClient(&rc);
  return rc.PtInRect(point) != 0;
}

CPoint CDlgWaveCxcCntmap::inView(CPoint point) {
  // Goes through screen coordinates, which both windows share. The result can be negative when a
  // drag has left the view to the left or above.
  ClientToScreen(&point);
  linkView().ScreenToClient(&point);
  return point;
}

void CDlgWaveCxcCntmap::OnLButtonDown(UINT flags, CPoint point) {
  // Kept even for a press outside the view, because OnMouseWheel uses it to decide whether the
  // wheel belongs to a child window.
  lastPoint = point;
  if (!overView(point)) {
    CDialogEx::OnLButtonDown(flags, point);
    return;
  }
  CStaticCxcLink3D& v = linkView();
  // Capture keeps the moves coming when the drag leaves the view, and OnMouseMove takes it as the
  // sign that a drag is in progress.
  SetCapture();
  const CPoint p = inView(point);
  v.m_ptAnchor = p;
  v.m_ptMouseLast = p;
  // 403 is the mode set by the Pick Sensor command; in other modes the press just records the
  // start of a drag.
  if (v.m_iMouseMode == 403) {
    v.pick3DSnsr02(p);
    redraw(true);
  }
}

void CDlgWaveCxcCntmap::OnMouseMove(UINT flags, CPoint point) {
  CWaitCursor wait;
  // Moves without capture do not reach the view and leave lastPoint at the last press or drag
  // position.
  if (CWnd::GetCapture() == this) {
    linkView().mouseMoveSns(inView(point));
    lastPoint = point;
  }
  CDialogEx::OnMouseMove(flags, point);
}

void CDlgWaveCxcCntmap::OnLButtonUp(UINT flags, CPoint point) {
  if (CWnd::GetCapture() == this) ::ReleaseCapture();
  CDialogEx::OnLButtonUp(flags, point);
}

BOOL CDlgWaveCxcCntmap::OnMouseWheel(UINT flags, short delta, CPoint point) {
  CWaitCursor wait;
  // Looks at the last press or drag position, in client coordinates, and not at the wheel
  // message's own point. No child there gives this window itself, and a point outside gives null;
  // neither passes the wheel on.
  CWnd* under = ChildWindowFromPoint(lastPoint);
  if (under && under != this) linkView().mouseWheelSns(flags, delta, point);
  return FALSE;  // the default handling follows: the wheel is not taken
}

BOOL CDlgWaveCxcCntmap::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  // The view chooses first; the default cursor handling runs only when the view returns FALSE.
  return linkView().OnSetCursor(wnd, hitTest, message) || CDialogEx::OnSetCursor(wnd, hitTest, message);
}

void CDlgWaveCxcCntmap::OnInitMenuPopup(CMenu* popup, UINT, BOOL) {
  // The mark is set from showInfo each time a popup opens, so code that changes the switch need
  // not update the menu. Popups without this item are unaffected.
  if (popup) popup->CheckMenuItem(ID_SHOW_INFORMATION, kCheck[linkView().showInfo != 0]);
}

// --- commands

void CDlgWaveCxcCntmap::OnApply() {
  applySettings();
  // Redraws whatever applySettings returned, since it can store view settings and still return 0
  // for lack of class data.
  redraw(true);
}

// Reloading drops edits that were typed but not applied.
void CDlgWaveCxcCntmap::OnUpdate() { loadSettings(); }

void CDlgWaveCxcCntmap::OnEditChange() {
  // Typing reaches the fields alone; the view follows at the next Apply or option box click.
  if (!m_bInitialising) takeFields();
}

void CDlgWaveCxcCntmap::OnSelchangeSeeds() {
  takeFields();
  if (m_comboSeeds.GetCurSel() >= 0 && linkView().updateMEGData()) redraw(true);
}

void CDlgWaveCxcCntmap::onSpinThreshold(NMHDR* header, LRESULT* result) {
  *result = 0;
  // Just the sign of iDelta counts, so an accelerated change of -5 still moves the threshold by a
  // single step.
  spinThreshold(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
}

void CDlgWaveCxcCntmap::onSpinSelect(NMHDR* header, LRESULT* result) {
  *result = 0;
  spinSelect(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
}

void CDlgWaveCxcCntmap::OnRefresh() {
  CWaitCursor wait;
  CStaticCxcLink3D& v = linkView();
  // The old Direct3D objects are released before new ones are built, and the view is marked
  // initialised only when the build reports 1.
  v.releaseSnsCoilD3DAll();
  if (v.snsSrc3Dinit(this) == 1) v.m_iInitialized = 1;
  redraw(true);
}

void CDlgWaveCxcCntmap::OnCoherenceManager() {
  CStaticCxcLink3D& v = linkView();
  // The refresh comes first because the trial is read from the view right after it.
  if (!v.updateMEGData() || !v.m_pTrial) return;
  if (CSnsCohFaceqv* face = v.m_pTrial->getCoherenceFaceqvTime(false)) face->showDlgSnsCohManager(&v);
}

void CDlgWaveCxcCntmap::OnSetupSensor() {}

// Needs no redraw: the switch is read when the statistics text is next written, where it is passed
// to the view and decides on the extra threshold line.
void CDlgWaveCxcCntmap::OnGraphThreshold() { graphThreshold = graphThreshold ? 0 : 1; }

void CDlgWaveCxcCntmap::OnMouseModeCommand(UINT id) {
  CStaticCxcLink3D& v = linkView();
  switch (id) {
    case ID_VIEW_NORMAL: v.m_iMouseMode = 300; break;
    case ID_VIEW_ROTATE: v.m_iMouseMode = 301; break;
    case ID_VIEW_MOVE: v.m_iMouseMode = 303; break;
    case ID_VIEW_ZOOM: v.m_iMouseMode = 302; break;
    case ID_PICK_SENSOR:
      v.m_iMouseMode = 403;
      // Picking also turns on the marks for the view's sensor kind. This changes the view
      // directly; the Mark Select field takes it over at the next loadSettings.
      markFlag() = 1;
      break;
    case ID_SENSOR_SIZE: v.m_iMouseMode = 407; break;
    case ID_LINE_WIDTH: v.m_iMouseMode = 1002; break;
    default: break;
  }
}

void CDlgWaveCxcCntmap::OnShowInformation() {
  // Taken into the fields and not applied, so the redraw below still uses the settings the view
  // already had, apart from the information switch.
  takeFields();
  CStaticCxcLink3D& v = linkView();
  v.showInfo = v.showInfo ? 0 : 1;
  redraw(true);
}

void CDlgWaveCxcCntmap::OnShapeCommand(UINT id) {
  // Cube is 0 and ball 1; any other id gives 2, which the message map sends here for the torus
  // alone.
  linkView().m_iCoilShape = id == ID_SHAPE_CUBE ? 0 : id == ID_SHAPE_BALL ? 1 : 2;
  redraw(true);
}

// The ranges follow the id numbers, not the menu order. Normal, Rotate and Zoom are 9944 to 9946,
// but Move is 9956 and has its own entry; Cube and Ball are 9947 and 9948, while Torus is 9950
// because 9949 is Sensor Size. Widening a range would catch a neighbouring command. The option
// boxes share OnApply, so one click applies every field, including edits typed before it.
BEGIN_MESSAGE_MAP(CDlgWaveCxcCntmap, CDialogEx)
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETCURSOR()
  ON_WM_INITMENUPOPUP()
  ON_BN_CLICKED(IDC_APPLY, &CDlgWaveCxcCntmap::OnApply)
  ON_BN_CLICKED(IDC_AUTOFIT_COLOUR, &CDlgWaveCxcCntmap::OnApply)
  ON_BN_CLICKED(IDC_AUTOFIT_PLACE, &CDlgWaveCxcCntmap::OnApply)
  ON_BN_CLICKED(IDC_MARK_SELECT, &CDlgWaveCxcCntmap::OnApply)
  ON_BN_CLICKED(IDC_ALL_SENSORS, &CDlgWaveCxcCntmap::OnApply)
  ON_BN_CLICKED(IDC_SHOW_LINKS, &CDlgWaveCxcCntmap::OnApply)
  ON_BN_CLICKED(IDC_LINK_COLOUR, &CDlgWaveCxcCntmap::OnApply)
  ON_BN_CLICKED(IDC_SHOW_SENSORS, &CDlgWaveCxcCntmap::OnApply)
  ON_BN_CLICKED(IDC_FIDUCIALS, &CDlgWaveCxcCntmap::OnApply)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgWaveCxcCntmap::OnUpdate)
  ON_COMMAND(ID_UPDATE_DATA, &CDlgWaveCxcCntmap::OnUpdate)
  ON_EN_CHANGE(IDC_THRESHOLD, &CDlgWaveCxcCntmap::OnEditChange)
  ON_EN_CHANGE(IDC_SELECT_BEGIN, &CDlgWaveCxcCntmap::OnEditChange)
  ON_CBN_SELCHANGE(IDC_SEEDS, &CDlgWaveCxcCntmap::OnSelchangeSeeds)
  ON_NOTIFY(UDN_DELTAPOS, IDC_THRESHOLD_SPIN, &CDlgWaveCxcCntmap::onSpinThreshold)
  ON_NOTIFY(UDN_DELTAPOS, IDC_SELECT_SPIN, &CDlgWaveCxcCntmap::onSpinSelect)
  ON_BN_CLICKED(IDC_FIT_TOP, &CDlgWaveCxcCntmap::onFitTop)
  ON_BN_CLICKED(IDC_ANIMATE, &CDlgWaveCxcCntmap::onAnimate)
  ON_BN_CLICKED(IDC_STATISTICS, &CDlgWaveCxcCntmap::onNetworkStatistics)
  ON_BN_CLICKED(IDC_SETTINGS, &CDlgWaveCxcCntmap::onSettings)
  ON_COMMAND(ID_REFRESH, &CDlgWaveCxcCntmap::OnRefresh)
  ON_COMMAND(ID_COHERENCE_MANAGER, &CDlgWaveCxcCntmap::OnCoherenceManager)
  ON_COMMAND(ID_SETUP_SENSOR, &CDlgWaveCxcCntmap::OnSetupSensor)
  ON_COMMAND(ID_GRAPH_THRESHOLD, &CDlgWaveCxcCntmap::OnGraphThreshold)
  ON_COMMAND_RANGE(ID_VIEW_NORMAL, ID_VIEW_ZOOM, &CDlgWaveCxcCntmap::OnMouseModeCommand)
  ON_COMMAND_RANGE(ID_PICK_SENSOR, ID_PICK_SENSOR, &CDlgWaveCxcCntmap::OnMouseModeCommand)
  ON_COMMAND_RANGE(ID_SENSOR_SIZE, ID_SENSOR_SIZE, &CDlgWaveCxcCntmap::OnMouseModeCommand)
  ON_COMMAND_RANGE(ID_LINE_WIDTH, ID_LINE_WIDTH, &CDlgWaveCxcCntmap::OnMouseModeCommand)
  ON_COMMAND_RANGE(ID_VIEW_MOVE, ID_VIEW_MOVE, &CDlgWaveCxcCntmap::OnMouseModeCommand)
  ON_COMMAND(ID_SHOW_INFORMATION, &CDlgWaveCxcCntmap::OnShowInformation)
  ON_COMMAND_RANGE(ID_SHAPE_CUBE, ID_SHAPE_BALL, &CDlgWaveCxcCntmap::OnShapeCommand)
  ON_COMMAND_RANGE(ID_SHAPE_TORUS, ID_SHAPE_TORUS, &CDlgWaveCxcCntmap::OnShapeCommand)
END_MESSAGE_MAP()
