// The map windows of cross-channel spectra: their templates, the shared frame and what the
// patch, contour and link maps add to it.
#include "display/cc_spectrum/DlgSpctmCxcMaps.h"

#include "afx/MessageBox.h"
#include "afxui/Cursor.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_spectrum/DlgSpctmCCD1C.h"
#include "display/cc_spectrum/DlgSpctmCCShowSettings.h"
#include "display/cc_spectrum/MEGSpctmCCDraw.h"
#include "display/cc_spectrum/SpctmCCCursors.h"
#include "display/cc_wave/CxcMapWindow.h"

#include <algorithm>
#include <cmath>

using namespace spctmcxcdlg;

namespace {

using afxui::Control;

// The thick frame and the maximize box let the user resize the window; OnSize then refits the map
// control to the new client area.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The patch map names its mouse-mode buttons after the mode; the window maps (contour and
// link) name them after the sensor they pick: the main one (centre mode) or the cross one.
std::vector<afxui::DialogControl> frameControls(bool windowMap = false) {
  // Positions are in dialog units. The shared left column ends with Apply at 200 + 14 = 214, so
  // what a map adds to that column starts at 216. The class box is created disabled: it shows the
  // class, and the code sets it.
  return {
      {IDC_CLASS, Control::DropDownList, "", 4, 4, 46, 80, WS_DISABLED},
      {IDC_KIND, Control::DropDownList, "", 4, 20, 46, 80},
      {IDC_CHANNEL, Control::DropDownList, "", 4, 36, 46, 160},
      {IDC_LABEL, Control::CheckBox, "Label", 4, 56, 46, 10},
      {IDC_RADIOLOGY, Control::CheckBox, "Radiology", 4, 68, 46, 10},
      {IDC_SENSOR, Control::CheckBox, "Sensor", 4, 80, 46, 10},
      {IDC_NOSE_UP, Control::CheckBox, "Nose Up", 4, 92, 46, 10},
      {IDC_INFO, Control::CheckBox, "Info...", 4, 104, 46, 10},
      {IDC_STATIC, Control::Text, "Sensor Size", 54, 6, 36, 8},
      {IDC_SENSOR_SIZE, Control::Edit, "", 92, 4, 20, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Speed", 116, 6, 22, 8},
      {IDC_SPEED, Control::Edit, "", 140, 4, 24, 12, ES_AUTOHSCROLL},
      {IDC_START, Control::PushButton, "Start->", 4, 120, 46, 14},
      {IDC_RESET, Control::PushButton, "Reset", 4, 136, 46, 14},
      {IDC_CENTER, Control::PushButton, windowMap ? "Main Sns" : " Center", 4, 152, 46, 14},
      {IDC_SELECT, Control::PushButton, windowMap ? "Cross Sns" : "Select", 4, 168, 46, 14},
      {IDC_REFRESH, Control::PushButton, "Refresh", 4, 184, 46, 14},
      {IDC_APPLY, Control::DefPushButton, "Apply", 4, 200, 46, 14},
  };
}

// The shared controls come first and the patch map's own are appended, so a control added to
// frameControls shows up in the three maps and must not overlap the rows each one adds from 216
// down. IDC_MAP is a plain text control whose rectangle the map window takes over when
// DoDataExchange attaches it.
afxui::DialogTemplate patchTemplate() {
  auto controls = frameControls();
  for (const afxui::DialogControl& item : std::vector<afxui::DialogControl>{
           {IDC_SCALE_BAR, Control::CheckBox, "Scale Bar...", 4, 216, 46, 10},
           {IDC_AUTOFIT_COLOR, Control::CheckBox, "Autofit Color", 4, 228, 50, 10},
           {IDC_MOVE, Control::PushButton, "Move", 4, 242, 46, 14},
           {IDC_SETTINGS, Control::PushButton, "Settings", 4, 258, 46, 14},
           {IDC_AUTOFIT, Control::PushButton, "Autofit", 4, 274, 46, 14},
           {IDC_STATIC, Control::Text, "Step X", 168, 6, 22, 8},
           {IDC_STEP_X, Control::Edit, "", 192, 4, 24, 12, ES_AUTOHSCROLL},
           {IDC_STATIC, Control::Text, "Step Y", 220, 6, 22, 8},
           {IDC_STEP_Y, Control::Edit, "", 244, 4, 24, 12, ES_AUTOHSCROLL},
           {IDC_STATIC, Control::Text, "Time (Wide)", 54, 22, 40, 8},
           {IDC_TIME_WIDE, Control::Edit, "", 96, 20, 24, 12, ES_AUTOHSCROLL},
           {IDC_STATIC, Control::Text, "Freq (Hight)", 124, 22, 40, 8},
           {IDC_FREQ_HIGH, Control::Edit, "", 166, 20, 24, 12, ES_AUTOHSCROLL},
           {IDC_MAP, Control::Text, "", 55, 52, 305, 265},
       })
    controls.push_back(item);
  return {.id = CDlgSpctmCxcTopoPatch2DMap::IDD, .caption = "Spectral CxC Topopatch 2D Map", .cx = 371, .cy = 325,
          .fontName = "MS Sans Serif", .fontSize = 8, .style = kStyle, .controls = controls};
}

// The begin and end edits hold indices into the trial's time points and frequency points, not
// milliseconds or Hz. The contour and link templates both append this list, and exchangeWindow is
// its counterpart for the values.
std::vector<afxui::DialogControl> windowEdits() {
  return {
      {IDC_STATIC, Control::Text, "Begin", 76, 16, 30, 8},
      {IDC_STATIC, Control::Text, "End", 108, 16, 30, 8},
      {IDC_STATIC, Control::Text, "Time", 54, 26, 20, 8},
      {IDC_TIME_B, Control::Edit, "", 76, 24, 30, 12, ES_AUTOHSCROLL},
      {IDC_TIME_E, Control::Edit, "", 108, 24, 30, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Freq", 54, 39, 20, 8},
      {IDC_FREQ_B, Control::Edit, "", 76, 37, 30, 12, ES_AUTOHSCROLL},
      {IDC_FREQ_E, Control::Edit, "", 108, 37, 30, 12, ES_AUTOHSCROLL},
      {IDC_NEXT_TIME, Control::PushButton, ">>Time", 142, 24, 34, 12},
      {IDC_NEXT_FREQ, Control::PushButton, ">>Freq", 142, 37, 34, 12},
  };
}

// WS_GROUP on "Field" opens the radio group that DDX_Radio walks through, and WS_GROUP on the
// check box after "Both" closes it. Without the second one the group would run on into the
// following controls. IDC_AUTOFIT_COLOR is used again here for "Link One Spectrum", which
// DoDataExchange binds to linkOneSpectrum and not to the map's color fitting.
afxui::DialogTemplate contourTemplate() {
  auto controls = frameControls(true);
  auto window = windowEdits();
  controls.insert(controls.end(), window.begin(), window.end());
  for (const afxui::DialogControl& item : std::vector<afxui::DialogControl>{
           {IDC_FIELD, Control::RadioButton, "Field", 4, 216, 46, 10, WS_GROUP},
           {IDC_LINE, Control::RadioButton, "Line", 4, 228, 46, 10},
           {IDC_BOTH, Control::RadioButton, "Both", 4, 240, 46, 10},
           {IDC_AUTOFIT_COLOR, Control::CheckBox, "Link One Spectrum", 4, 254, 54, 10, WS_GROUP},
           {IDC_SETTINGS_C, Control::PushButton, "Settings", 4, 268, 46, 14},
           {IDC_STATIC, Control::Text, "Threshold", 168, 6, 32, 8},
           {IDC_THRESHOLD, Control::Edit, "", 202, 4, 36, 12, ES_AUTOHSCROLL},
           {IDC_STATIC, Control::Text, "Levels", 242, 6, 22, 8},
           {IDC_LEVELS, Control::Edit, "", 266, 4, 20, 12, ES_AUTOHSCROLL},
           {IDC_STATIC, Control::Text, "Step X", 290, 6, 22, 8},
           {IDC_STEP_X, Control::Edit, "", 314, 4, 24, 12, ES_AUTOHSCROLL},
           {IDC_STATIC, Control::Text, "Step Y", 342, 6, 22, 8},
           {IDC_STEP_Y, Control::Edit, "", 366, 4, 24, 12, ES_AUTOHSCROLL},
           {IDC_STATIC, Control::Text, "Range(ms,Hz)", 180, 16, 50, 8},
           {IDC_TIME_RANGE, Control::Edit, "", 180, 24, 120, 12, ES_READONLY},
           {IDC_FREQ_RANGE, Control::Edit, "", 180, 37, 120, 12, ES_READONLY},
           {IDC_MAP, Control::Text, "", 59, 50, 389, 334},
       })
    controls.push_back(item);
  return {.id = CDlgSpctmCxcContourmap2D::IDD, .caption = "Spectral CxC Contourmap 2D", .cx = 454, .cy = 392,
          .fontName = "MS Sans Serif", .fontSize = 8, .style = kStyle, .controls = controls,
          .menu = spctmcxcdlg::IDM_CONTOUR_MENU};
}

// Of its items the window handles "Show Time-Frequency Information" (the number of "Start->")
// and "Show Head Shape"; the others are the shared contour menu's and do nothing here.
const afxui::MenuTemplateRegistration registerContourMenu({
    .id = spctmcxcdlg::IDM_CONTOUR_MENU,
    .items = {
        {0,
         "Edit",
         {{2121, "Show from Sensor...", {}},
          {2119, "Link Spectral One", {}},
          {IDC_START, "Show Time-Frequency Information", {}},
          {spctmcxcdlg::ID_SHOW_HEAD_SHAPE, "Show Head Shape", {}}}},
        {0,
         "View",
         {{0, "Work Mode", {{2130, "Typical View", {}}, {2131, "Switch Sensor Selection", {}}, {2137, "Switch Sensor View", {}}}},
          {0,
           "Set Sensor Wide",
           {{2126, "Sensor Wide 1", {}}, {2127, "Sensor Wide 2", {}}, {2128, "Sensor Wide 3", {}},
            {2129, "Sensor Wide 4", {}}}},
          {0, "Set Sensor Name", {{2133, "Mono-color", {}}, {2135, "Spatial-color", {}}}},
          {2138, "Sensor Name Font", {}},
          {0, "Sensor Name Length", {{2139, "Right 4", {}}, {2140, "Left 4", {}}, {2141, "All Name", {}}}},
          {2142, "Switch Field Color Scale", {}},
          {2152, "Switch Contour Line Color", {}},
          {32773, "Set Frame Size", {}}}},
    }});

// The link map's threshold edit has its own number, IDC_LINK_THRESHOLD, apart from the contour
// map's IDC_THRESHOLD, so the two windows bind and handle them separately.
afxui::DialogTemplate linkTemplate() {
  auto controls = frameControls(true);
  auto window = windowEdits();
  controls.insert(controls.end(), window.begin(), window.end());
  for (const afxui::DialogControl& item : std::vector<afxui::DialogControl>{
           {IDC_COLOR_LINK, Control::CheckBox, "Color Link", 4, 216, 46, 10},
           {IDC_FIT_TOP, Control::PushButton, "Fit Top", 4, 230, 46, 14},
           {IDC_STATIC, Control::Text, "Threshold", 168, 6, 32, 8},
           {IDC_LINK_THRESHOLD, Control::Edit, "", 202, 4, 36, 12, ES_AUTOHSCROLL},
           {IDC_STATIC, Control::Text, "Max Link", 242, 6, 30, 8},
           {IDC_MAX_LINK, Control::Edit, "", 274, 4, 30, 12, ES_AUTOHSCROLL},
           {IDC_STATIC, Control::Text, "Top (%)", 308, 6, 26, 8},
           {IDC_TOP, Control::Edit, "", 336, 4, 30, 12, ES_AUTOHSCROLL},
           {IDC_MAP, Control::Text, "", 53, 51, 381, 332},
       })
    controls.push_back(item);
  return {.id = CDlgSpctmCxcTopoLink2DMap::IDD, .caption = "Spectral CxC Topolink 2D Map", .cx = 445, .cy = 391,
          .fontName = "MS Sans Serif", .fontSize = 8, .style = kStyle, .controls = controls};
}

// The templates are built and registered during static initialization, under the same IDD numbers
// that the dialog constructors pass to the frame.
const afxui::DialogTemplateRegistration registerPatch(patchTemplate());
const afxui::DialogTemplateRegistration registerContour(contourTemplate());
const afxui::DialogTemplateRegistration registerLink(linkTemplate());

// The order of the strings is their meaning: the list index is stored as dataClass or dataKind
// without any translation, so 0 is Active, 1 Control and 2 MixActCtl. A new entry can go only at
// the end unless the stored numbers change too.
void fillClassAndKind(CComboBox& classBox, CComboBox& kindBox, int dataClass, int dataKind) {
  classBox.ResetContent();
  for (const char* s : {"Active", "Control", "MixActCtl"}) classBox.AddString(CString(s));
  classBox.SetCurSel(dataClass);
  kindBox.ResetContent();
  for (const char* s : {"Real Data", "Imag Data", "Power/Phase"}) kindBox.AddString(CString(s));
  kindBox.SetCurSel(dataKind);
}

}  // namespace

// The map gets the addresses of the frame's fields, so a value read by UpdateData reaches it
// without a copy step. These fields must therefore stay members of the frame that owns the map.
CDlgSpctmCxcMapFrame::CDlgSpctmCxcMapFrame(UINT templateId, CWnd* parent) : CDialogEx(templateId, parent) {
  map.showLabelPtr = &showLabel;
  map.showSensorPtr = &showSensor;
  map.radiologyPtr = &radiologyView;
  map.sensorSizePtr = &sensorSize;
}

// The window goes down here while map and the attached controls still exist, since members are
// destroyed only after this body. Overrides in the derived maps no longer run at this point.
CDlgSpctmCxcMapFrame::~CDlgSpctmCxcMapFrame() {
  if (GetSafeHwnd()) DestroyWindow();
}

// The derived exchanges call this one first, because it attaches the map control; they can then
// test map.GetSafeHwnd() before binding values that live in the map.
void CDlgSpctmCxcMapFrame::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MAP, map);
  DDX_Control(pDX, IDC_START, startButton);
  DDX_Control(pDX, IDC_CLASS, classBox);
  DDX_Control(pDX, IDC_KIND, kindBox);
  DDX_Control(pDX, IDC_CHANNEL, channelBox);
  DDX_Check(pDX, IDC_LABEL, showLabel);
  DDX_Check(pDX, IDC_SENSOR, showSensor);
  DDX_Check(pDX, IDC_RADIOLOGY, radiologyView);
  DDX_Text(pDX, IDC_SENSOR_SIZE, sensorSize);
  DDX_Text(pDX, IDC_SPEED, speed);
  // The limits apply only when reading: a typed 5000 is stored as 1000 and -3 as 0, while the edit
  // keeps the typed text until the next writeDialog. The speed is not limited here but where the
  // timer is set.
  if (pDX->m_bSaveAndValidate) {
    sensorSize = std::clamp(sensorSize, 0, 1000);
  }
}

// The base call runs the first data exchange, which attaches the combo boxes, so they can be
// filled only after it. m_ready turns true last, once the controls hold their first values.
BOOL CDlgSpctmCxcMapFrame::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(2001), TRUE);
  fillClassAndKind(classBox, kindBox, dataClass, dataKind);
  m_ready = true;
  return TRUE;
}

// Without a window the fields simply keep their values, so the methods that start with this call
// can also run on a dialog that has not been created.
void CDlgSpctmCxcMapFrame::readDialog() {
  if (GetSafeHwnd()) UpdateData(TRUE);
}

// Setting the text of an edit sends EN_CHANGE back to the dialog during UpdateData. m_exchanging
// spans that call, so changes made by the program can be told from those made by the user.
void CDlgSpctmCxcMapFrame::writeDialog() {
  if (!GetSafeHwnd()) return;
  m_exchanging = true;
  UpdateData(FALSE);
  m_exchanging = false;
}

// With erase the background is cleared before painting; without it the old picture stays until it
// is painted over, which avoids flicker during dragging and animation.
void CDlgSpctmCxcMapFrame::repaintMap(bool erase) {
  if (map.GetSafeHwnd()) map.Invalidate(erase ? TRUE : FALSE);
}

// This does more than look up data: it first copies the dialog's class into the map, so the answer
// is for the class the dialog holds. A null result means no drawer or no data for that class, and
// a non-null one proves that drawer is set.
CSpctmTrlCCDataqv* CDlgSpctmCxcMapFrame::classData() {
  if (!drawer) return nullptr;
  map.dataClass = dataClass;
  return map.getCurrentClassData();
}

// The list has one entry per main row, named after the first channel of the row's first cell. A
// row without cells, or with a channel outside the trial, still gets an entry, because OnChannel
// uses the list index directly as the row number.
void CDlgSpctmCxcMapFrame::fillRowChannels() {
  channelBox.ResetContent();
  CSpctmTrlCCDataqv* data = classData();
  if (!data || !map.checkCurrentTrial() || !data->spctmCC) return;
  const INT64 n = map.trial->getTotalChannel();
  for (INT64 r = 0; r < data->actSnsCount; ++r) {
    const INT64 ch = data->spctmCC[r] && data->cxcSnsCount > 0 ? data->spctmCC[r][0].firstChannel : -1;
    channelBox.AddString(ch >= 0 && ch < n ? map.trial->getChannelName(static_cast<int>(ch)) : CString("Wrong Chnl ID"));
  }
  // The clamp makes the 64-bit row fit the int that the box takes; -1 leaves the box without a
  // selection.
  channelBox.SetCurSel(static_cast<int>(std::clamp<INT64>(data->actSns, -1, 0x7FFFFFFF)));
}

// With setMain the pick sets the main sensor, otherwise the cross sensor. The mouse handler takes
// a nonzero result as a hit.
int CDlgSpctmCxcMapFrame::pickAt(CPoint p, bool setMain) {
  if (radiologyView) return map.selectSensorAtPointRadiology(p, setMain, map.channelType);
  return map.selectSensorAtPoint(p, setMain, map.channelType);
}

// Two pixels make one index step, and the vertical difference is turned round because screen y
// grows downwards. A drag from (100, 80) to (107, 75) gives 7 / 2 = 3 time steps and 5 / 2 = 2
// frequency steps. The result is 1 when the view moved and 0 otherwise.
int CDlgSpctmCxcMapFrame::dragTo(CPoint p) {
  if (!drawer || !classData()) return 0;
  const int dTime = (p.x - lastPoint.x) / 2, dFreq = (lastPoint.y - p.y) / 2;
  // lastPoint stays where it was when both steps are 0, so slow one-pixel moves add up until they
  // make a step.
  if (dTime == 0 && dFreq == 0) return 0;
  drawer->mouseMoveSpctmCxC(dTime, dFreq, dataClass);
  if (map.autoFitColor) map.autoFitColorRange(map.channelType);
  lastPoint = p;
  repaintMap(false);
  // The drawer is also handed to the settings and the one-channel window, so the windows
  // registered there must follow the move.
  repaintRegistered();
  return 1;
}

// The point goes through screen coordinates from the dialog to the map. controlPoint is filled in
// even when the result is false because the point lies outside; the double-click handler relies on
// that. Without a map window it is left untouched.
bool CDlgSpctmCxcMapFrame::overMap(CPoint dialogPoint, CPoint& controlPoint) {
  if (!map.GetSafeHwnd()) return false;
  controlPoint = dialogPoint;
  ClientToScreen(&controlPoint);
  map.ScreenToClient(&controlPoint);
  CRect r;
  map.GetClientRect(&r);
  return r.PtInRect(controlPoint) != 0;
}

// The dialog is read first so that the timer starts with the speed as typed. The state flips even
// without a window; there is just no timer then, and animationTick has to be called by other
// means.
void CDlgSpctmCxcMapFrame::toggleAnimation() {
  readDialog();
  if (playing) {
    if (timerHandle) KillTimer(kAnimationTimer);
    timerHandle = 0;
    playing = 0;
    if (startButton.GetSafeHwnd()) startButton.SetWindowText(CString("Start"));
  } else {
    if (timerHandle) KillTimer(kAnimationTimer);
    // The speed is the timer period in milliseconds, so a larger number runs slower. Zero or a
    // negative value becomes 1.
    timerHandle = GetSafeHwnd() ? SetTimer(kAnimationTimer, static_cast<UINT>(std::max(1, speed))) : 0;
    playing = 1;
    if (startButton.GetSafeHwnd()) startButton.SetWindowText(CString("Stop"));
  }
  writeDialog();
}

void CDlgSpctmCxcMapFrame::animationTick() {
  // The timer stops before anything could be reported, so no tick ever shows a message.
  const bool visible = !GetSafeHwnd() || IsWindowVisible();
  // The order of the tests matters: drawer is checked before animateStep, so the overrides may use
  // it without a check of their own. A hidden window, a missing drawer or a step that returns
  // false all lead to the stop below.
  if (visible && drawer && animateStep()) {
    repaintMap(false);
    if (startButton.GetSafeHwnd()) startButton.SetWindowText(CString(playing ? "Stop..." : "Start?!"));
    return;
  }
  if (timerHandle) KillTimer(kAnimationTimer);
  timerHandle = 0;
  playing = 0;
  if (startButton.GetSafeHwnd()) startButton.SetWindowText(CString("Start"));
}

// The choice goes to the frame and the map together, since classData copies the frame's value over
// the map's and would undo a change made only in the map.
void CDlgSpctmCxcMapFrame::OnClass() {
  const int sel = classBox.GetCurSel();
  if (sel < 0) return;
  dataClass = map.dataClass = sel;
  repaintMap(true);
}

void CDlgSpctmCxcMapFrame::OnKind() {
  const int sel = kindBox.GetCurSel();
  if (sel < 0) return;
  dataKind = map.dataKind = sel;
  repaintMap(true);
}

// The list index is the main row. seedRow = -1 matches no row, so whatever the map had built for
// the previous main row no longer counts as belonging to the current one.
void CDlgSpctmCxcMapFrame::OnChannel() {
  const int sel = channelBox.GetCurSel();
  CSpctmTrlCCDataqv* data = sel >= 0 ? classData() : nullptr;
  if (!data || data->actSnsCount <= 0) return;
  data->actSns = std::clamp<INT64>(sel, 0, data->actSnsCount - 1);
  map.seedRow = -1;
  repaintMap(true);
}

// Reading the dialog is enough to apply a check: label, sensor and radiology reach the map through
// the pointers set in the constructor, and the patch and link maps bind their other checks
// straight to map fields.
void CDlgSpctmCxcMapFrame::OnViewCheck() {
  readDialog();
  repaintMap(true);
}

// typing() lets through only changes that come from the user; the EN_CHANGE sent while writeDialog
// fills the edits must not start a read of a half-written dialog.
void CDlgSpctmCxcMapFrame::OnEditChange() {
  if (!typing()) return;
  readDialog();
  repaintMap(true);
}

// The mode numbers are 0 for picking the cross sensor, 1 for dragging the view and 4 for picking
// the main sensor. OnSetCursor and the mouse handlers test the same numbers.
void CDlgSpctmCxcMapFrame::OnModeSelect() { mouseMode = 0; }
void CDlgSpctmCxcMapFrame::OnModeMove() { mouseMode = 1; }
void CDlgSpctmCxcMapFrame::OnModeCenter() { mouseMode = 4; }

// Returning TRUE ends the cursor handling; passing the message on after setting a cursor would let
// the default one replace it. The mode's cursor shows over the whole dialog, because the hit test
// is not looked at.
BOOL CDlgSpctmCxcMapFrame::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  const UINT cursor = mouseMode == 0   ? spctmcxccursor::kPick
                      : mouseMode == 1 ? spctmcxccursor::kMove
                      : mouseMode == 4 ? spctmcxccursor::kPickMain
                                       : 0;
  if (!cursor) return CDialogEx::OnSetCursor(window, hitTest, message);
  spctmcxccursor::show(cursor);
  return TRUE;
}

// Writing back at the end shows the values as they were accepted, for example 1000 after a typed
// sensor size of 5000.
void CDlgSpctmCxcMapFrame::OnApply() {
  readDialog();
  map.releaseMemory();
  repaintMap(true);
  writeDialog();
}

void CDlgSpctmCxcMapFrame::OnRefresh() { repaintMap(true); }

// The list of windows belongs to the settings dialog and is filled by openSettings and
// openOneChannelAt. Without linked settings there is nothing to repaint here.
void CDlgSpctmCxcMapFrame::repaintRegistered() {
  if (stdSettings) stdSettings->repaintControlledWindows();
}

// The settings take over this map's drawer, data, class and kind on every call, and all of it must
// be in place before updateControls fills their controls. The map and the one-channel plot are
// registered so that a change in the settings can repaint both.
int CDlgSpctmCxcMapFrame::openSettings() {
  if (!stdSettings) return 0;
  readDialog();
  stdSettings->spctmDraw = drawer;
  stdSettings->dataSets = dataSets;
  stdSettings->dataClass = dataClass;
  stdSettings->dataKind = dataKind;
  stdSettings->face = face;
  stdSettings->addControlledWindow(&map);
  if (oneChannel) stdSettings->addControlledWindow(&oneChannel->spctmCtrl);
  stdSettings->ShowWindow(SW_SHOWNORMAL);
  stdSettings->updateControls();
  stdSettings->SetForegroundWindow();
  return 1;
}

void CDlgSpctmCxcMapFrame::OnSettings() { openSettings(); }

// Picks the cross sensor at the point and opens the one-channel window on it. The result of the
// pick is not tested, so a click beside any sensor opens the window with the selection as it
// stands. Without a one-channel window the pick still holds, but the result is 0.
int CDlgSpctmCxcMapFrame::openOneChannelAt(CPoint p) {
  if (!map.checkCurrentTrial()) return 0;
  pickAt(p, false);
  if (!oneChannel) return 0;
  CDlgSpctmCCD1C& one = *oneChannel;
  if (stdSettings) stdSettings->addControlledWindow(&one.spctmCtrl);
  one.face = face;
  one.dataSets = dataSets;
  one.stdSettings = stdSettings;
  one.viewWnd = viewWnd;
  one.spctmCallback = callback;
  one.spctmDraw = drawer;
  one.spctmCtrl.dataSets = map.dataSets;
  one.spctmCtrl.spctmDraw = drawer;
  one.spctmCtrl.viewWnd = viewWnd;
  // Class and kind are kept both in the dialog and in its plot control, so they are set in pairs;
  // the same goes for the drawer and the view window above.
  one.dataClass = one.spctmCtrl.dataClass = dataClass;
  one.dataKind = one.spctmCtrl.dataKind = dataKind;
  one.ShowWindow(SW_SHOWNORMAL);
  // The controls are filled after all the fields are set and the window is shown; the plot is then
  // invalidated so that it paints the new selection.
  one.updateControls();
  one.SetForegroundWindow();
  if (one.spctmCtrl.GetSafeHwnd()) one.spctmCtrl.Invalidate(TRUE);
  return 1;
}

// This is the patch map's answer to a double click. The contour and link maps replace it with one
// that picks a sensor and opens nothing.
int CDlgSpctmCxcMapFrame::doubleClickAt(CPoint p) { return openOneChannelAt(p); }

LRESULT CDlgSpctmCxcMapFrame::OnLButtonDblClk(WPARAM flags, LPARAM lParam) {
  // Anywhere in the dialog: the point is taken into the map's coordinates and picked there.
  CPoint p = pointFromLParam(lParam);
  if (map.GetSafeHwnd()) {
    // The result is ignored on purpose: only the converted point is needed, and it may lie outside
    // the map.
    overMap(pointFromLParam(lParam), p);
    doubleClickAt(p);
  }
  return DefWindowProc(WM_LBUTTONDBLCLK, flags, lParam);
}
void CDlgSpctmCxcMapFrame::OnStart() { toggleAnimation(); }

// Only the animation's own timer steps the map; any other id goes on to the base class.
void CDlgSpctmCxcMapFrame::OnTimer(UINT_PTR id) {
  if (id != kAnimationTimer) {
    CDialogEx::OnTimer(id);
    return;
  }
  animationTick();
}

void CDlgSpctmCxcMapFrame::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // A size message can arrive while the window is being created, before the map control is
  // attached.
  if (!map.GetSafeHwnd()) return;
  cxcmapwnd::fitMap(*this, map, cx, cy);
  repaintMap(false);
}

// The mode decides what a press does, and in each mode only a press over the map counts. Picks act
// at once, while a move only notes the start point and leaves the work to OnMouseMove.
void CDlgSpctmCxcMapFrame::OnLButtonDown(UINT, CPoint point) {
  CPoint p;
  const bool over = overMap(point, p);
  // The one-channel plot shows the picked pair, so it is repainted after a hit, but only if it
  // exists and is visible. The contour and link maps turn this off through
  // m_picksRepaintOneChannel.
  auto repaintOne = [this] {
    if (m_picksRepaintOneChannel && oneChannel && oneChannel->GetSafeHwnd() && oneChannel->IsWindowVisible() && oneChannel->spctmCtrl.GetSafeHwnd())
      oneChannel->spctmCtrl.Invalidate(FALSE);
  };
  if (mouseMode == 0 && over) {
    if (pickAt(p, false)) repaintOne();
  } else if (mouseMode == 1 && over) {
    lastPoint = p;
    // The capture keeps the mouse messages coming to the dialog for as long as the button is down,
    // and OnMouseMove also uses it as the sign that a drag is under way.
    SetCapture();
  } else if (mouseMode == 4 && over) {
    if (pickAt(p, true)) {
      // A main sensor picked in the map must show in the channel box as well. Selecting an entry
      // from code sends no CBN_SELCHANGE, so OnChannel does not run a second time.
      if (CSpctmTrlCCDataqv* data = classData()) channelBox.SetCurSel(static_cast<int>(data->actSns));
      repaintOne();
    }
  }
  if (over) map.SetFocus();
}

// The capture is released whatever the mode is, because the mode may have changed since the press,
// and only if this dialog holds it.
void CDlgSpctmCxcMapFrame::OnLButtonUp(UINT, CPoint point) {
  if (GetCapture() == this) ReleaseCapture();
  CPoint p;
  if (mouseMode == 1 && overMap(point, p)) lastPoint = p;
}

void CDlgSpctmCxcMapFrame::OnMouseMove(UINT, CPoint point) {
  CPoint p;
  // Moves outside the map are dropped without touching lastPoint, so when the mouse comes back in,
  // the next step covers the whole distance since the last point inside.
  if (mouseMode != 1 || GetCapture() != this || !overMap(point, p)) return;
  dragTo(p);
}

// Joins the window's name and its class: class 1 on the link map gives "Spectral CxC Topolink 2D
// Map: Control time window". A class outside 0 to 2 gets the "Unknown" text instead of reading
// past the table. The caption field is set even without a window.
void CDlgSpctmCxcMapFrame::showClassCaption(const char* name, int cls) {
  static const char* const windows[3] = {": Active  time window", ": Control time window",
                                         ": Mix of Active/Control time windows"};
  caption = CString(name) + CString(cls >= 0 && cls <= 2 ? windows[cls] : ":Unknown spectral class");
  if (GetSafeHwnd()) SetWindowText(caption);
}

// Here the values flow from the map to the dialog, the opposite of OnClass and OnKind. dataClass
// has to be taken over first, because fillRowChannels calls classData, which copies the dialog's
// class back into the map.
int CDlgSpctmCxcMapFrame::showMapClass() {
  dataClass = map.dataClass;
  dataKind = map.dataKind;
  if (classBox.GetSafeHwnd()) classBox.SetCurSel(dataClass);
  if (kindBox.GetSafeHwnd()) kindBox.SetCurSel(dataKind);
  if (channelBox.GetSafeHwnd()) fillRowChannels();
  writeDialog();
  return 1;
}

CDlgSpctmCxcWindowMapFrame::CDlgSpctmCxcWindowMapFrame(UINT templateId, CWnd* parent)
    : CDlgSpctmCxcMapFrame(templateId, parent) {
  m_picksRepaintOneChannel = false;
}

// Needs a trial, as the frame's version does, and picks the cross sensor, but leaves the
// one-channel window alone.
int CDlgSpctmCxcWindowMapFrame::doubleClickAt(CPoint p) {
  if (!map.checkCurrentTrial()) return 0;
  return pickAt(p, false);
}

void CDlgSpctmCxcWindowMapFrame::OnResetWindowMap() {
  if (drawer) repaintMap(false);
}

// Called from the contour and link exchanges only; the patch template has no such edits.
void CDlgSpctmCxcWindowMapFrame::exchangeWindow(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_TIME_B, timeBegin);
  DDX_Text(pDX, IDC_TIME_E, timeEnd);
  DDX_Text(pDX, IDC_FREQ_B, freqBegin);
  DDX_Text(pDX, IDC_FREQ_E, freqEnd);
}

// Takes the window selected in the data into the dialog's fields. It changes no control, so
// writeDialog has to follow for the edits to show it.
void CDlgSpctmCxcWindowMapFrame::takeWindow(CSpctmTrlCCDataqv& data) {
  data.getTrialSpctmSelectTime(timeBegin, timeEnd);
  data.getTrialSpctmSelectFreq(freqBegin, freqEnd);
}

// The reverse of takeWindow: the fields become the selection held by the data. They are passed on
// as typed, without a range check here.
void CDlgSpctmCxcWindowMapFrame::selectWindowFromEdits() {
  if (CSpctmTrlCCDataqv* data = classData()) {
    data->setTrialSpctmSelectTime(timeBegin, timeEnd);
    data->setTrialSpctmSelectFreq(freqBegin, freqEnd);
  }
}

// The edits are not written back, so the text does not change under the user's hands in the middle
// of a number.
void CDlgSpctmCxcWindowMapFrame::OnWindowEdit() {
  if (!typing()) return;
  readDialog();
  selectWindowFromEdits();
  repaintMap(true);
}

// MFC looks in the map of the most derived class first and then goes up through the base maps. A
// control handled both here and in the frame, or both in a derived map and here, therefore gets
// just the more derived handler.
BEGIN_MESSAGE_MAP(CDlgSpctmCxcWindowMapFrame, CDlgSpctmCxcMapFrame)
  ON_BN_CLICKED(IDC_RESET, &CDlgSpctmCxcWindowMapFrame::OnResetWindowMap)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDlgSpctmCxcMapFrame, CDialogEx)
  ON_CBN_SELCHANGE(IDC_CLASS, &CDlgSpctmCxcMapFrame::OnClass)
  ON_CBN_SELCHANGE(IDC_KIND, &CDlgSpctmCxcMapFrame::OnKind)
  ON_CBN_SELCHANGE(IDC_CHANNEL, &CDlgSpctmCxcMapFrame::OnChannel)
  ON_BN_CLICKED(IDC_LABEL, &CDlgSpctmCxcMapFrame::OnViewCheck)
  ON_BN_CLICKED(IDC_SENSOR, &CDlgSpctmCxcMapFrame::OnViewCheck)
  ON_BN_CLICKED(IDC_RADIOLOGY, &CDlgSpctmCxcMapFrame::OnViewCheck)
  ON_BN_CLICKED(IDC_NOSE_UP, &CDlgSpctmCxcMapFrame::OnViewCheck)
  ON_BN_CLICKED(IDC_SCALE_BAR, &CDlgSpctmCxcMapFrame::OnViewCheck)
  ON_BN_CLICKED(IDC_INFO, &CDlgSpctmCxcMapFrame::OnViewCheck)
  ON_EN_CHANGE(IDC_SENSOR_SIZE, &CDlgSpctmCxcMapFrame::OnEditChange)
  ON_EN_CHANGE(IDC_STEP_X, &CDlgSpctmCxcMapFrame::OnEditChange)
  ON_EN_CHANGE(IDC_STEP_Y, &CDlgSpctmCxcMapFrame::OnEditChange)
  ON_EN_CHANGE(IDC_TIME_WIDE, &CDlgSpctmCxcMapFrame::OnEditChange)
  ON_EN_CHANGE(IDC_FREQ_HIGH, &CDlgSpctmCxcMapFrame::OnEditChange)
  ON_BN_CLICKED(IDC_SELECT, &CDlgSpctmCxcMapFrame::OnModeSelect)
  ON_BN_CLICKED(IDC_MOVE, &CDlgSpctmCxcMapFrame::OnModeMove)
  ON_BN_CLICKED(IDC_CENTER, &CDlgSpctmCxcMapFrame::OnModeCenter)
  ON_BN_CLICKED(IDC_APPLY, &CDlgSpctmCxcMapFrame::OnApply)
  ON_BN_CLICKED(IDC_REFRESH, &CDlgSpctmCxcMapFrame::OnRefresh)
  ON_BN_CLICKED(IDC_START, &CDlgSpctmCxcMapFrame::OnStart)
  ON_BN_CLICKED(IDC_SETTINGS, &CDlgSpctmCxcMapFrame::OnSettings)
  ON_BN_CLICKED(IDC_SETTINGS_C, &CDlgSpctmCxcMapFrame::OnSettings)
  ON_MESSAGE(WM_LBUTTONDBLCLK, &CDlgSpctmCxcMapFrame::OnLButtonDblClk)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

// ---- Patch map ----

IMPLEMENT_DYNAMIC(CDlgSpctmCxcTopoPatch2DMap, CDialogEx)

CDlgSpctmCxcTopoPatch2DMap::CDlgSpctmCxcTopoPatch2DMap(CWnd* parent) : CDlgSpctmCxcMapFrame(IDD, parent) {
  caption = "Spectral CxC Topopatch 2D Map";
  sensorSize = 6;
  // mapKind tells the shared map control what to draw: the patch map sets 1, the contour map 2 and
  // the link map 0.
  map.mapKind = 1;
}

void CDlgSpctmCxcTopoPatch2DMap::DoDataExchange(CDataExchange* pDX) {
  CDlgSpctmCxcMapFrame::DoDataExchange(pDX);
  // The values below live in the map itself, so they are exchanged only once its window is
  // attached. From then on reading the dialog changes the map directly, with no separate apply
  // step.
  if (!map.GetSafeHwnd()) return;
  DDX_Check(pDX, IDC_INFO, map.showInfo);
  DDX_Check(pDX, IDC_SCALE_BAR, map.showScaleBar);
  DDX_Check(pDX, IDC_NOSE_UP, map.noseUp);
  DDX_Check(pDX, IDC_AUTOFIT_COLOR, map.autoFitColor);
  DDX_Text(pDX, IDC_STEP_X, map.stepX);
  DDX_Text(pDX, IDC_STEP_Y, map.stepY);
  DDX_Text(pDX, IDC_TIME_WIDE, map.timeWidth);
  DDX_Text(pDX, IDC_FREQ_HIGH, map.freqHeight);
}

int CDlgSpctmCxcTopoPatch2DMap::updateControls() {
  showClassCaption("CC-Spectral 2D Contourmap", dataClass);
  if (kindBox.GetSafeHwnd()) kindBox.SetCurSel(dataKind);
  if (map.checkCurrentTrial()) {
    if (CSpctmTrlCCDataqv* data = classData(); data && data->spctmCC && data->actSnsCount > 0 && channelBox.GetSafeHwnd()) {
      channelBox.ResetContent();
      const INT64 row = std::clamp<INT64>(data->actSns, 0, data->actSnsCount - 1);
      if (CSpctmChnChnDataqv* cells = data->spctmCC[row]) {
        for (INT64 c = 0; c < data->cxcSnsCount; ++c) {
          if (!cells[c].selected) continue;
          const INT64 ch = cells[c].secondChannel;
          channelBox.AddString(ch >= 0 && ch < map.trial->getTotalChannel() ? map.trial->getChannelName(static_cast<int>(ch))
                                                                            : CString("Wrong Chnl ID"));
        }
      }
      channelBox.SetCurSel(static_cast<int>(row));
    }
  }
  // The color range is fitted once, at the first display. Later calls keep the range, so one the
  // user has set survives them.
  if (firstDisplay) {
    map.autoFitColorRange(map.channelType);
    firstDisplay = 0;
  }
  writeDialog();
  return 1;
}

// drawer needs no check because animationTick tests it before calling. With automatic fitting the
// range is computed anew for each step, since the visible part of the spectra has moved.
bool CDlgSpctmCxcTopoPatch2DMap::animateStep() {
  if (!drawer->animateSpctmCxC(map.stepX, map.stepY, dataClass)) return false;
  if (map.autoFitColor) map.autoFitColorRange(map.channelType);
  return true;
}

int CDlgSpctmCxcTopoPatch2DMap::autofitRange() {
  readDialog();
  CSpctmTrlCCDataqv* data = classData();
  // A non-null result also means that drawer is set, which is why it is used below without a test.
  if (!data) return 0;
  double lo = 0, hi = 0;
  data->getSpctmRange4ChnlArray(&lo, &hi, 1, dataKind, -1);
  // Written as a negated comparison so that a NaN range is reported as well as an empty one.
  if (!(hi - lo > 0)) AfxMessageBox(CString("Spectral data range error!?"));
  // The upper color limit is half of the largest magnitude, so colors reach their end before the
  // peak: a range of -4 to 10 gives 5. The threshold below is the minimum only if that is
  // positive: 0 for this range, 2 for a range of 2 to 10.
  drawer->m_stdMax = std::max(std::fabs(lo), std::fabs(hi)) / 2;
  drawer->m_stdThreshold = lo > 0 ? lo : 0.0;
  repaintMap(true);
  return 1;
}

// Only the start of the visible part goes back to index 0; the end indices are not touched. The
// windows linked through the settings are repainted because they use the same drawer.
void CDlgSpctmCxcTopoPatch2DMap::resetWindow() {
  if (!drawer) return;
  drawer->m_beginTimeIdx = 0;
  drawer->m_beginFreqIdx = 0;
  repaintMap(false);
  repaintRegistered();
}

void CDlgSpctmCxcTopoPatch2DMap::OnReset() { resetWindow(); }
void CDlgSpctmCxcTopoPatch2DMap::OnAutofit() {
  // With the settings linked, the fit is theirs ("Autofit Trial Data"), so both agree.
  if (!stdSettings) {
    autofitRange();
    return;
  }
  readDialog();
  stdSettings->spctmDraw = drawer;
  stdSettings->dataSets = dataSets;
  stdSettings->dataClass = dataClass;
  stdSettings->dataKind = dataKind;
  // The boxes have handles only once the settings window has been created; before that the class
  // and kind reach it through the fields alone.
  if (stdSettings->classBox.GetSafeHwnd()) {
    stdSettings->classBox.SetCurSel(dataClass);
    stdSettings->kindBox.SetCurSel(dataKind);
  }
  // This is the same message that a click on the settings' own button would send. SendMessage
  // returns only after the settings have handled it.
  stdSettings->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSpctmCCShowStdSettings::IDC_AUTOFIT_TRIAL, BN_CLICKED), 0);
}

BEGIN_MESSAGE_MAP(CDlgSpctmCxcTopoPatch2DMap, CDlgSpctmCxcMapFrame)
  ON_BN_CLICKED(IDC_RESET, &CDlgSpctmCxcTopoPatch2DMap::OnReset)
  ON_BN_CLICKED(IDC_AUTOFIT, &CDlgSpctmCxcTopoPatch2DMap::OnAutofit)
  ON_BN_CLICKED(IDC_AUTOFIT_COLOR, &CDlgSpctmCxcTopoPatch2DMap::OnViewCheck)
END_MESSAGE_MAP()

// ---- Contour map ----

IMPLEMENT_DYNAMIC(CDlgSpctmCxcContourmap2D, CDialogEx)

CDlgSpctmCxcContourmap2D::CDlgSpctmCxcContourmap2D(CWnd* parent) : CDlgSpctmCxcWindowMapFrame(IDD, parent) {
  // A small starting window of indices 0 to 1; updateControls replaces it with the one selected in
  // the data at the first display.
  timeEnd = 1;
  freqEnd = 1;
  sensorSize = 3;
  map.mapKind = 2;
}

// Most values are exchanged with copies in the dialog, and the map sees them only when a handler
// or applyControls passes them on. The steps are the exception and go straight into the map.
void CDlgSpctmCxcContourmap2D::DoDataExchange(CDataExchange* pDX) {
  CDlgSpctmCxcMapFrame::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_NOSE_UP, noseUpCheck);
  DDX_Check(pDX, IDC_INFO, infoCheck);
  DDX_Text(pDX, IDC_THRESHOLD, threshold);
  DDX_Text(pDX, IDC_LEVELS, levels);
  exchangeWindow(pDX);
  DDX_Radio(pDX, IDC_FIELD, mapType);
  DDX_Check(pDX, IDC_AUTOFIT_COLOR, linkOneSpectrum);
  DDX_Text(pDX, IDC_TIME_RANGE, timeRange);
  DDX_Text(pDX, IDC_FREQ_RANGE, freqRange);
  if (map.GetSafeHwnd()) {
    DDX_Text(pDX, IDC_STEP_X, map.stepX);
    DDX_Text(pDX, IDC_STEP_Y, map.stepY);
  }
  if (pDX->m_bSaveAndValidate) {
    // NaN fails every comparison, so the test for a negative value alone would let it through.
    if (!std::isfinite(threshold) || threshold < 0) threshold = 0;
    // DDX_Radio yields -1 when no button is set, which becomes 0, "Field". The values 0, 1 and 2
    // follow the order of the radio buttons.
    mapType = std::clamp(mapType, 0, 2);
  }
}

// Brings the map's values up to date after a change of kind, row, map type or window. It does not
// repaint; that is left to the callers.
void CDlgSpctmCxcContourmap2D::recompute() {
  // The weights belong to the main row they were built for: another main row builds them anew
  // before its values are taken, so the map shows the row that was chosen.
  CSpctmTrlCCDataqv* data = classData();
  const bool otherRow = data && data->actSnsCount > 0 &&
                        std::clamp<INT64>(data->actSns, 0, data->actSnsCount - 1) != map.seedRow;
  if (otherRow) map.checkGridValues();
  else map.computeGridValues();
  // The lines come last because their levels are scaled by the largest magnitude of the grid just
  // computed. Mode 0 shows the field alone and needs no lines.
  if (map.fieldLineMode != 0) map.computeContourLines(map.contourThreshold, map.grid.maxAbs, map.contourLevels);
}

// Replaces the frame's handler, because a new kind changes the values on the grid and a repaint
// alone would show the old ones.
void CDlgSpctmCxcContourmap2D::OnKindContour() {
  const int sel = kindBox.GetCurSel();
  if (sel < 0) return;
  dataKind = map.dataKind = sel;
  recompute();
  repaintMap(false);
}

// Unlike the frame's handler this one leaves seedRow alone: recompute sees that the new row
// differs from it and rebuilds the weights.
void CDlgSpctmCxcContourmap2D::OnChannelContour() {
  const int sel = channelBox.GetCurSel();
  CSpctmTrlCCDataqv* data = sel >= 0 ? classData() : nullptr;
  if (!data || data->actSnsCount <= 0) return;
  data->actSns = std::clamp<INT64>(sel, 0, data->actSnsCount - 1);
  recompute();
  repaintMap(true);
}

void CDlgSpctmCxcContourmap2D::OnViewContour() {
  readDialog();
  repaintMap(false);
}

void CDlgSpctmCxcContourmap2D::OnSensorSizeContour() {
  if (!typing()) return;
  readDialog();
  repaintMap(false);
}

// The nose and info checks are held as copies, so they need applyControls to reach the map. That
// call passes on the other edits as well, including the time and frequency window.
void CDlgSpctmCxcContourmap2D::OnAppliedCheck() {
  applyControls();
  repaintMap(false);
}

// Turns the index window into milliseconds and Hz for the two read-only fields: 12.5 and 40 become
// "12.500~40.000ms". Only the strings change here, so writeDialog must follow to show them.
void CDlgSpctmCxcContourmap2D::setRangeTexts() {
  CSpctmTrlCCDataqv* data = classData();
  CMEGDataqv* d = map.dataset;
  if (!data || !d) return;
  double b = 0, e = 0, lo = 0, hi = 0;
  d->getTrialSpctmGivenTime2LatencyMsec(timeBegin, timeEnd, b, e, dataClass, dataKind);
  data->getTrialSpctmGivenFreqID4Hz(freqBegin, freqEnd, lo, hi);
  timeRange.Format("%0.3f~%0.3fms", b, e);
  freqRange.Format("%0.3f~%0.3fHz", lo, hi);
}

int CDlgSpctmCxcContourmap2D::updateControls() {
  showClassCaption("Spectral CxC Contour 2D Map", map.dataClass);
  // firstDisplay is cleared only when a trial and a drawer are there, so a call made too early
  // leaves the first fit for a later one.
  if (map.checkCurrentTrial() && drawer && firstDisplay) {
    map.autoFitColorRange(map.channelType);
    if (CSpctmTrlCCDataqv* data = classData()) {
      takeWindow(*data);
      setRangeTexts();
    }
    firstDisplay = 0;
  }
  // These fields are taken from the map before showMapClass, whose writeDialog puts them into the
  // controls.
  threshold = map.contourThreshold;
  levels = map.contourLevels;
  speed = map.animationPeriod;
  return showMapClass();
}

// Reads the dialog and hands every copied setting to the map. It neither recomputes nor repaints,
// so each caller adds the steps it needs.
int CDlgSpctmCxcContourmap2D::applyControls() {
  readDialog();
  if (drawer) selectWindowFromEdits();
  map.contourThreshold = threshold;
  map.contourLevels = levels;
  map.animationPeriod = speed;
  map.dataClass = dataClass;
  map.dataKind = dataKind;
  map.showInfo = infoCheck;
  map.noseUp = noseUpCheck;
  map.fieldLineMode = mapType;
  return 1;
}

int CDlgSpctmCxcContourmap2D::stepSelection(bool time) {
  readDialog();
  CSpctmTrlCCDataqv* data = classData();
  if (!data) return 0;
  // The data moves its own selection, and a result of 0 is taken as "nothing moved", which leaves
  // the edits and the map as they are. Otherwise the new window is fetched back into the fields.
  const INT64 begin = time ? data->nextSelectT(1, 0) : data->nextSelectF(1, 0);
  if (begin == 0) return 0;
  takeWindow(*data);
  repaintMap(false);
  writeDialog();
  return 1;
}

// The old state must be read before toggleAnimation flips it. The width and height are measured
// after that call, because it reads the dialog and so brings in the window as last typed. They are
// kept for the whole run, so a window cut short at an edge gets its size back after the wrap.
void CDlgSpctmCxcContourmap2D::startAnimation() {
  const bool starting = !playing;
  toggleAnimation();
  if (starting) {
    windowWidth = timeEnd - timeBegin + 1;
    windowHeight = freqEnd - freqBegin + 1;
  }
}

bool CDlgSpctmCxcContourmap2D::animateStep() {
  readDialog();
  CSpctmTrlCCDataqv* data = map.checkCurrentTrial() ? classData() : nullptr;
  // A step of zero or less would not advance the window; returning false makes animationTick stop
  // the timer.
  if (!data || map.stepX <= 0 || map.stepY <= 0) return false;
  const INT64 nT = data->getTrialSpctmTimePt(), nF = data->getTrialSpctmFreqPt();
  if (nT <= 0 || nF <= 0) return false;
  // The begin is pulled into range first and the step is limited to the number of points, so a
  // stale index or a huge step cannot overflow. With 100 points, begin 95 and step 10, the sum of
  // 105 is past the end: time goes back to 0 and the frequency moves on by one step.
  timeBegin = std::clamp<INT64>(timeBegin, 0, nT - 1) + std::min(map.stepX, nT);
  if (timeBegin >= nT) {
    freqBegin = std::clamp<INT64>(freqBegin, 0, nF - 1) + std::min(map.stepY, nF);
    timeBegin = 0;
    // After the last frequency band the sweep starts again from the beginning, so the animation
    // does not end by itself.
    if (freqBegin >= nF) freqBegin = 0;
  }
  // The ends are cut at the last valid index, so the window narrows near the upper edge.
  timeEnd = std::clamp<INT64>(timeBegin + std::clamp<INT64>(windowWidth, 0, nT), 0, nT - 1);
  freqEnd = std::clamp<INT64>(freqBegin + std::clamp<INT64>(windowHeight, 0, nF), 0, nF - 1);
  setRangeTexts();
  drawer->m_beginTimeIdx = timeBegin;
  drawer->m_endTimeIdx = timeEnd;
  drawer->m_beginFreqIdx = freqBegin;
  drawer->m_endFreqIdx = freqEnd;
  // The drawer's window moves on every tick, but the selection stored in the data follows only
  // with "Link One Spectrum" checked. The check is read at the top of each tick, so it can be
  // switched while the animation runs.
  if (linkOneSpectrum) selectWindowFromEdits();
  if (map.autoFitColor) {
    drawer->m_stdMax = map.grid.maxAbs;
    drawer->m_stdThreshold = map.grid.minAbs;
  }
  recompute();
  writeDialog();
  return true;
}

// The lines are not built in mode 0, so a change from "Field" to "Line" or "Both" has to recompute
// before painting.
void CDlgSpctmCxcContourmap2D::OnMapType() {
  readDialog();
  map.fieldLineMode = mapType;
  recompute();
  repaintMap(false);
}

void CDlgSpctmCxcContourmap2D::OnThreshold() {
  if (!typing()) return;
  readDialog();
  map.contourThreshold = threshold;
  repaintMap(false);
}

void CDlgSpctmCxcContourmap2D::OnLevels() {
  if (!typing()) return;
  readDialog();
  map.contourLevels = levels;
  repaintMap(false);
}

// A running timer keeps its old period, so it is killed and set again. Clearing playing makes
// startAnimation take its starting branch, which means that a changed speed leaves the animation
// running. The comparison with the old value keeps an edit that does not change the number from
// restarting it.
void CDlgSpctmCxcContourmap2D::OnSpeed() {
  if (!typing()) return;
  const int before = speed;
  readDialog();
  if (speed == before) return;
  map.animationPeriod = speed;
  if (timerHandle) KillTimer(kAnimationTimer);
  timerHandle = 0;
  playing = 0;
  startAnimation();
}

void CDlgSpctmCxcContourmap2D::OnNextTime() { stepSelection(true); }
void CDlgSpctmCxcContourmap2D::OnNextFreq() { stepSelection(false); }

// The settings must reach the map before its memory is released and it is painted again; otherwise
// the picture would be built from the old ones.
void CDlgSpctmCxcContourmap2D::OnApplyContour() {
  applyControls();
  map.releaseMemory();
  repaintMap(true);
  writeDialog();
}

void CDlgSpctmCxcContourmap2D::OnShowHeadShape() {
  map.showHeadShape = map.showHeadShape ? 0 : 1;
  repaintMap(false);
}

// Reading first keeps the values that exist only in the dialog, such as the checks and the window.
// updateControls then replaces threshold, levels and speed with those the map holds.
void CDlgSpctmCxcContourmap2D::OnRefreshContour() {
  readDialog();
  updateControls();
  repaintMap(false);
}

// The menu item "Show Time-Frequency Information" ends up here too: it carries the number
// IDC_START, and a menu command arrives with notification code 0, which is also the value of
// BN_CLICKED.
void CDlgSpctmCxcContourmap2D::OnStartContour() { startAnimation(); }

// The entries for kind, channel, the view checks, sensor size, Apply, Refresh and Start take
// precedence over the frame's. The class box, the step edits, the mouse modes and Settings are
// still handled by the frame.
BEGIN_MESSAGE_MAP(CDlgSpctmCxcContourmap2D, CDlgSpctmCxcWindowMapFrame)
  ON_CBN_SELCHANGE(IDC_KIND, &CDlgSpctmCxcContourmap2D::OnKindContour)
  ON_CBN_SELCHANGE(IDC_CHANNEL, &CDlgSpctmCxcContourmap2D::OnChannelContour)
  ON_BN_CLICKED(IDC_LABEL, &CDlgSpctmCxcContourmap2D::OnViewContour)
  ON_BN_CLICKED(IDC_RADIOLOGY, &CDlgSpctmCxcContourmap2D::OnViewContour)
  ON_BN_CLICKED(IDC_SENSOR, &CDlgSpctmCxcContourmap2D::OnViewContour)
  ON_EN_CHANGE(IDC_SENSOR_SIZE, &CDlgSpctmCxcContourmap2D::OnSensorSizeContour)
  ON_BN_CLICKED(IDC_NOSE_UP, &CDlgSpctmCxcContourmap2D::OnAppliedCheck)
  ON_BN_CLICKED(IDC_INFO, &CDlgSpctmCxcContourmap2D::OnAppliedCheck)
  ON_BN_CLICKED(IDC_FIELD, &CDlgSpctmCxcContourmap2D::OnMapType)
  ON_BN_CLICKED(IDC_LINE, &CDlgSpctmCxcContourmap2D::OnMapType)
  ON_BN_CLICKED(IDC_BOTH, &CDlgSpctmCxcContourmap2D::OnMapType)
  ON_EN_CHANGE(IDC_THRESHOLD, &CDlgSpctmCxcContourmap2D::OnThreshold)
  ON_EN_CHANGE(IDC_LEVELS, &CDlgSpctmCxcContourmap2D::OnLevels)
  ON_EN_CHANGE(IDC_TIME_B, &CDlgSpctmCxcContourmap2D::OnWindowEdit)
  ON_EN_CHANGE(IDC_TIME_E, &CDlgSpctmCxcContourmap2D::OnWindowEdit)
  ON_EN_CHANGE(IDC_FREQ_B, &CDlgSpctmCxcContourmap2D::OnWindowEdit)
  ON_EN_CHANGE(IDC_FREQ_E, &CDlgSpctmCxcContourmap2D::OnWindowEdit)
  ON_EN_CHANGE(IDC_SPEED, &CDlgSpctmCxcContourmap2D::OnSpeed)
  ON_BN_CLICKED(IDC_NEXT_TIME, &CDlgSpctmCxcContourmap2D::OnNextTime)
  ON_BN_CLICKED(IDC_NEXT_FREQ, &CDlgSpctmCxcContourmap2D::OnNextFreq)
  ON_BN_CLICKED(IDC_APPLY, &CDlgSpctmCxcContourmap2D::OnApplyContour)
  ON_BN_CLICKED(IDC_REFRESH, &CDlgSpctmCxcContourmap2D::OnRefreshContour)
  ON_COMMAND(spctmcxcdlg::ID_SHOW_HEAD_SHAPE, &CDlgSpctmCxcContourmap2D::OnShowHeadShape)
  ON_BN_CLICKED(IDC_START, &CDlgSpctmCxcContourmap2D::OnStartContour)
END_MESSAGE_MAP()

// ---- Link map ----

IMPLEMENT_DYNAMIC(CDlgSpctmCxcTopoLink2DMap, CDialogEx)

CDlgSpctmCxcTopoLink2DMap::CDlgSpctmCxcTopoLink2DMap(CWnd* parent) : CDlgSpctmCxcWindowMapFrame(IDD, parent) {
  caption = "Spectral CxC Link 2D Map";
  sensorSize = 6;
  map.mapKind = 0;
}

void CDlgSpctmCxcTopoLink2DMap::DoDataExchange(CDataExchange* pDX) {
  CDlgSpctmCxcMapFrame::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_COLOR_LINK, colorLink);
  DDX_Text(pDX, IDC_LINK_THRESHOLD, linkThreshold);
  DDX_Text(pDX, IDC_MAX_LINK, maxLinks);
  DDX_Text(pDX, IDC_TOP, topPercent);
  exchangeWindow(pDX);
  // Info and nose direction are bound to the map itself here, so the frame's OnViewCheck is enough
  // to apply them; the contour map keeps copies instead.
  if (map.GetSafeHwnd()) {
    DDX_Check(pDX, IDC_INFO, map.showInfo);
    DDX_Check(pDX, IDC_NOSE_UP, map.noseUp);
  }
  if (pDX->m_bSaveAndValidate) {
    // Only infinite or NaN input falls back to these defaults. Finite values pass as typed, and
    // fitTop limits its own result.
    if (!std::isfinite(linkThreshold)) linkThreshold = 0.9;
    if (!std::isfinite(topPercent)) topPercent = 90.0;
  }
}

// The map's settings and the data's selected window are collected first, and showMapClass writes
// them to the controls in one go. Values typed but not yet passed to the map are lost.
int CDlgSpctmCxcTopoLink2DMap::updateControls() {
  showClassCaption("Spectral CxC Topolink 2D Map", map.dataClass);
  if (firstDisplay) {
    map.autoFitColorRange(map.channelType);
    firstDisplay = 0;
  }
  map.checkCurrentTrial();
  if (CSpctmTrlCCDataqv* data = classData()) takeWindow(*data);
  linkThreshold = map.linkThreshold;
  maxLinks = map.maxLinks;
  speed = map.animationPeriod;
  colorLink = map.linkColorBySign;
  return showMapClass();
}

// Everything the map needs is handed over before its memory is released, so the next painting
// works with the new window, threshold and class together.
int CDlgSpctmCxcTopoLink2DMap::applyLinks() {
  readDialog();
  selectWindowFromEdits();
  map.linkThreshold = linkThreshold;
  map.maxLinks = maxLinks;
  map.animationPeriod = speed;
  map.linkColorBySign = colorLink;
  map.dataClass = dataClass;
  map.dataKind = dataKind;
  map.releaseMemory();
  repaintMap(true);
  writeDialog();
  return 1;
}

int CDlgSpctmCxcTopoLink2DMap::fitTop() {
  readDialog();
  CSpctmTrlCCDataqv* data = classData();
  if (!data) return 0;
  double lo = 0, hi = 0;
  data->getSpctmRange4AllChnl(&lo, &hi, 1, map.dataKind);
  // The threshold is a share of the largest magnitude, whatever its sign: a range of -4 to 10
  // gives M = 10, and 90 percent of that sets it to 9.
  const double M = std::max(std::fabs(lo), std::fabs(hi));
  double t = topPercent / 100.0 * M;
  if (!std::isfinite(t)) t = 0;
  // A percentage above 100 ends at M and a negative one at 0. The result goes to the map and the
  // dialog field together, so the edit shows what the map uses.
  linkThreshold = map.linkThreshold = std::clamp(t, 0.0, M);
  writeDialog();
  repaintMap(true);
  return 1;
}

bool CDlgSpctmCxcTopoLink2DMap::animateStep() {
  CSpctmTrlCCDataqv* data = classData();
  if (!data) return false;
  // The order matters: reading the dialog overwrites the window fields with the old edits, so it
  // has to come before takeWindow or the step would be lost. The selection is moved in the data
  // itself; the contour map instead computes its window in the dialog.
  readDialog();
  data->nextSelectTF(1, 1);
  takeWindow(*data);
  writeDialog();
  return true;
}

void CDlgSpctmCxcTopoLink2DMap::OnColorLink() {
  readDialog();
  repaintMap(false);
}

// The new threshold goes to the map with each change of the text, without waiting for Apply.
void CDlgSpctmCxcTopoLink2DMap::OnLinkThreshold() {
  if (!typing()) return;
  readDialog();
  map.linkThreshold = linkThreshold;
  repaintMap(false);
}

void CDlgSpctmCxcTopoLink2DMap::OnMaxLink() {
  if (!typing()) return;
  readDialog();
  map.maxLinks = maxLinks;
  repaintMap(false);
}

// Speed and top percentage are only stored here. The speed takes effect at the next start or
// Apply, and the percentage when "Fit Top" is pressed.
void CDlgSpctmCxcTopoLink2DMap::OnReadOnlyEdit() {
  if (typing()) readDialog();
}

void CDlgSpctmCxcTopoLink2DMap::OnApplyLinks() { applyLinks(); }

// The dialog is not read first, so edits that have not reached the map are replaced by its values.
void CDlgSpctmCxcTopoLink2DMap::OnRefreshLinks() {
  updateControls();
  repaintMap(true);
}

void CDlgSpctmCxcTopoLink2DMap::OnFitTop() { fitTop(); }

void CDlgSpctmCxcTopoLink2DMap::OnNextTime() {
  readDialog();
  CSpctmTrlCCDataqv* data = classData();
  // A result of 0 means that the selection did not move, so the fields and the map stay as they
  // are.
  if (!data || data->nextSelectT(1, 0) == 0) return;
  takeWindow(*data);
  repaintMap(false);
  writeDialog();
}

// Works like OnNextTime but moves the selection along the frequency axis, leaving the step itself
// to the data.
void CDlgSpctmCxcTopoLink2DMap::OnNextFreq() {
  readDialog();
  CSpctmTrlCCDataqv* data = classData();
  if (!data || data->nextSelectF(1, 0) == 0) return;
  takeWindow(*data);
  repaintMap(false);
  writeDialog();
}

// Speed is handled here and not in the frame, because each window map reacts in its own way: this
// one stores the value, while the contour map restarts its animation.
BEGIN_MESSAGE_MAP(CDlgSpctmCxcTopoLink2DMap, CDlgSpctmCxcWindowMapFrame)
  ON_BN_CLICKED(IDC_COLOR_LINK, &CDlgSpctmCxcTopoLink2DMap::OnColorLink)
  ON_EN_CHANGE(IDC_LINK_THRESHOLD, &CDlgSpctmCxcTopoLink2DMap::OnLinkThreshold)
  ON_EN_CHANGE(IDC_MAX_LINK, &CDlgSpctmCxcTopoLink2DMap::OnMaxLink)
  ON_EN_CHANGE(IDC_SPEED, &CDlgSpctmCxcTopoLink2DMap::OnReadOnlyEdit)
  ON_EN_CHANGE(IDC_TOP, &CDlgSpctmCxcTopoLink2DMap::OnReadOnlyEdit)
  ON_EN_CHANGE(IDC_TIME_B, &CDlgSpctmCxcTopoLink2DMap::OnWindowEdit)
  ON_EN_CHANGE(IDC_TIME_E, &CDlgSpctmCxcTopoLink2DMap::OnWindowEdit)
  ON_EN_CHANGE(IDC_FREQ_B, &CDlgSpctmCxcTopoLink2DMap::OnWindowEdit)
  ON_EN_CHANGE(IDC_FREQ_E, &CDlgSpctmCxcTopoLink2DMap::OnWindowEdit)
  ON_BN_CLICKED(IDC_APPLY, &CDlgSpctmCxcTopoLink2DMap::OnApplyLinks)
  ON_BN_CLICKED(IDC_REFRESH, &CDlgSpctmCxcTopoLink2DMap::OnRefreshLinks)
  ON_BN_CLICKED(IDC_FIT_TOP, &CDlgSpctmCxcTopoLink2DMap::OnFitTop)
  ON_BN_CLICKED(IDC_NEXT_TIME, &CDlgSpctmCxcTopoLink2DMap::OnNextTime)
  ON_BN_CLICKED(IDC_NEXT_FREQ, &CDlgSpctmCxcTopoLink2DMap::OnNextFreq)
END_MESSAGE_MAP()
