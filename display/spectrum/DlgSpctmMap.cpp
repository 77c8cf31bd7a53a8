// The spectral map windows: their templates and menus, and what the field/line and the flags
// windows share: data kind and type, flags, work modes, mouse, animation, links and commands.
#include "display/spectrum/DlgSpctmMap.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DataExchange.h"
#include "afxui/Keyboard.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/spectrum/DlgSpctm1C.h"
#include "display/spectrum/DlgSpctmShowStdSet.h"
#include "display/spectrum/MEGSpctmDrawqv.h"
#include "display/spectrum/SpctmCursors.h"
#include "display/wave2d/MEGShow2DFace.h"

#include <algorithm>
#include <cmath>

using namespace spctmmap;

namespace {

using afxui::Control;

// Within the narrower field/line window (381 dialog units wide).
std::vector<afxui::DialogControl> sharedControls(bool flags) {
  // The edits IDC_THRESHOLD and IDC_LEVELS do double duty. Under "Threshold" and "Levels" they
  // hold the contour step and level count, and under "Time (Wide)" and "Freq (Hight)" they hold
  // the flag width and height. Each subclass binds them in its own exchangeMapSettings, so label
  // and binding have to change together.
  return {
      {IDC_KIND, Control::DropDownList, "", 4, 4, 60, 60, WS_DISABLED},
      {IDC_TYPE, Control::DropDownList, "", 68, 4, 60, 60},
      {IDC_STATIC, Control::Text, flags ? "Sensor Size" : "Sns Sz", 186, 6, 38, 8},
      {IDC_SENSOR_SIZE, Control::Edit, "", 226, 4, 24, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Speed", 254, 6, 22, 8},
      {IDC_SPEED, Control::Edit, "", 278, 4, 28, 12, ES_AUTOHSCROLL},
      {IDC_START, Control::PushButton, "Start->", 310, 4, 34, 13},
      {IDC_SETTINGS, Control::PushButton, "Settings", 346, 4, 34, 13},
      {IDC_LABEL, Control::CheckBox, "Label", 4, 20, 30, 10},
      {IDC_SENSOR, Control::CheckBox, "Sensor", 36, 20, 34, 10},
      {IDC_RADIOLOGY, Control::CheckBox, "Radiology", 72, 20, 44, 10},
      {IDC_NOSE_UP, Control::CheckBox, "Nose Up", 118, 20, 40, 10},
      {IDC_SCALE, Control::CheckBox, flags ? "Scale..." : "Scale Bar...", 160, 20, 50, 10},
      {IDC_INFO, Control::CheckBox, "Info...", 212, 20, 32, 10},
      {IDC_AUTOFIT_COLOR, Control::CheckBox, "Autofit Color", 246, 20, 56, 10},
      {IDC_LINK_ONE, Control::CheckBox, "Link One Spctm", 304, 20, 70, 10},
      {IDC_STATIC, Control::Text, "Step X", 4, 36, 24, 8},
      {IDC_STEP_X, Control::Edit, "", 30, 34, 24, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Step Y", 58, 36, 24, 8},
      {IDC_STEP_Y, Control::Edit, "", 84, 34, 24, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, flags ? "Time (Wide)" : "Threshold", 112, 36, 40, 8},
      {IDC_THRESHOLD, Control::Edit, "", 154, 34, 36, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, flags ? "Freq (Hight)" : "Levels", 194, 36, 42, 8},
      {IDC_LEVELS, Control::Edit, "", 238, 34, 28, 12, ES_AUTOHSCROLL},
      {IDC_APPLY, Control::PushButton, "Apply", 268, 34, 26, 13},
      {IDC_REFRESH, Control::PushButton, "Refresh", 296, 34, 28, 13},
      {IDC_RESET, Control::PushButton, "Reset", 326, 34, 24, 13},
      {IDC_AUTOFIT, Control::PushButton, "Autofit", 352, 34, 28, 13},
      {IDC_PICK, Control::PushButton, flags ? "Select" : "Pick Senso", 300, 50, 40, 13},
      {IDC_MOVE, Control::PushButton, "Move", 342, 50, 38, 13},
  };
}

afxui::DialogTemplate fieldLineTemplate(UINT id) {
  std::vector<afxui::DialogControl> controls = sharedControls(false);
  // The time and frequency row shares y = 50 with the Pick and Move buttons of the shared set, so
  // it must end before x = 300; its last edit ends at 236 + 60 = 296.
  const std::vector<afxui::DialogControl> own = {
      {IDC_FIELD_LINE, Control::DropDownList, "", 132, 4, 50, 60},
      {IDC_STATIC, Control::Text, "Time", 4, 52, 18, 8},
      {IDC_TIME_BEGIN, Control::Edit, "", 24, 50, 30, 12, ES_AUTOHSCROLL},
      {IDC_TIME_END, Control::Edit, "", 56, 50, 30, 12, ES_AUTOHSCROLL},
      {IDC_TIME_RANGE, Control::Edit, "", 88, 50, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
      {IDC_STATIC, Control::Text, "Freq", 152, 52, 18, 8},
      {IDC_FREQ_BEGIN, Control::Edit, "", 172, 50, 30, 12, ES_AUTOHSCROLL},
      {IDC_FREQ_END, Control::Edit, "", 204, 50, 30, 12, ES_AUTOHSCROLL},
      {IDC_FREQ_RANGE, Control::Edit, "", 236, 50, 60, 12, ES_AUTOHSCROLL | ES_READONLY},
      {IDC_GET_SELECT, Control::PushButton, "Get Select", 4, 64, 44, 12},
      {IDC_MAP, Control::Text, "", 4, 78, 373, 270},
  };
  controls.insert(controls.end(), own.begin(), own.end());
  return {.id = id,
          .caption = "Spectral Countour Field/Line",
          .cx = 381,
          .cy = 352,
          .fontName = "MS Sans Serif",
          .fontSize = 8,
          .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
          .controls = controls,
          .menu = IDM_FIELD_LINE};
}

afxui::DialogTemplate flagsTemplate(UINT id) {
  std::vector<afxui::DialogControl> controls = sharedControls(true);
  // Without the extra rows of the field/line window the map can start right below the Pick and
  // Move buttons, which end at y = 50 + 13 = 63.
  controls.push_back({IDC_MAP, Control::Text, "", 4, 66, 492, 338});
  return {.id = id,
          .caption = "Spectral Topographic Flags",
          .cx = 500,
          .cy = 408,
          .fontName = "MS Sans Serif",
          .fontSize = 8,
          .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
          .controls = controls,
          .menu = IDM_FLAGS};
}

// These objects at namespace scope hand over the templates during static initialization. The MEG
// and EEG windows of one sort get the same layout and differ only in the id.
const afxui::DialogTemplateRegistration registerMegFieldLine(fieldLineTemplate(CDlgMegSpctmContourFieldLine::IDD));
const afxui::DialogTemplateRegistration registerEegFieldLine(fieldLineTemplate(CDlgEegSpctmContourFieldLine::IDD));
const afxui::DialogTemplateRegistration registerMegFlags(flagsTemplate(CDlgMegSpctmTopographicFlags::IDD));
const afxui::DialogTemplateRegistration registerEegFlags(flagsTemplate(CDlgEegSpctmTopographicFlags::IDD));

std::vector<afxui::MenuItem> viewItems(bool fieldLine) {
  const afxui::MenuItem separator{0, "", {}};
  std::vector<afxui::MenuItem> items = {
      {0,
       "Work Mode",
       {{ID_TYPICAL_VIEW, "Typical View", {}},
        {ID_SWITCH_SENSOR_SELECTION, "Switch Sensor Selection", {}},
        {ID_SWITCH_SENSOR_VIEW, "Switch Sensor View", {}}}},
      separator,
      {0,
       "Set Sensor Wide",
       {{2126, "Sensor Wide 1", {}}, {2127, "Sensor Wide 2", {}}, {2128, "Sensor Wide 3", {}},
        {2129, "Sensor Wide 4", {}}}},
      separator,
      {0, "Set Sensor Name", {{ID_MONO_COLOR, "Mono-color", {}}, {ID_SPATIAL_COLOR, "Spatial-color", {}}}},
      {ID_SENSOR_NAME_FONT, "Sensor Name Font", {}},
      {0, "Sensor Name Length", {{ID_RIGHT_4, "Right 4", {}}, {ID_LEFT_4, "Left 4", {}}, {ID_ALL_NAME, "All Name", {}}}},
      separator,
      {ID_SWITCH_FIELD_SCALE, "Switch Field Color Scale", {}},
  };
  // These commands have handlers only in the message map of CDlgSpctmContourFieldLine, so the
  // flags window does not offer them.
  if (fieldLine) {
    items.push_back({ID_SWITCH_LINE_COLOR, "Switch Contour Line Color", {}});
    items.push_back(separator);
    items.push_back({ID_SET_FRAME_SIZE, "Set Frame Size", {}});
    items.push_back({ID_SHOW_HEAD, "Show Head Shape", {}});
  }
  return items;
}

std::vector<afxui::MenuItem> mapMenu(bool fieldLine) {
  return {{0,
           "Spectrum",
           {{ID_SHOW_FROM_SENSOR, "Show from Sensor...", {}},
            {ID_LINK_SPECTRAL_ONE, "Link Spectral One", {}},
            {ID_TIME_FREQ_INFO, "Show Time-Frequency Information", {}}}},
          {0, "View", viewItems(fieldLine)}};
}

const afxui::MenuTemplateRegistration registerFieldLineMenu({.id = IDM_FIELD_LINE, .items = mapMenu(true)});
const afxui::MenuTemplateRegistration registerFlagsMenu({.id = IDM_FLAGS, .items = mapMenu(false)});

}  // namespace

// The mouse messages are mapped with ON_MESSAGE, so their handlers receive the raw WPARAM and
// LPARAM and pass them on to DefWindowProc themselves. Entries in a subclass's map take precedence
// over the ones here: the flags window uses this to send its size edits to OnRepaintErase.
IMPLEMENT_DYNAMIC(CDlgSpctmMap, CDialogEx)
BEGIN_MESSAGE_MAP(CDlgSpctmMap, CDialogEx)
  ON_CBN_SELCHANGE(IDC_KIND, &CDlgSpctmMap::OnSelchangeKind)
  ON_CBN_SELCHANGE(IDC_TYPE, &CDlgSpctmMap::OnSelchangeType)
  ON_BN_CLICKED(IDC_LABEL, &CDlgSpctmMap::OnRepaintErase)
  ON_BN_CLICKED(IDC_SENSOR, &CDlgSpctmMap::OnRepaintErase)
  ON_BN_CLICKED(IDC_RADIOLOGY, &CDlgSpctmMap::OnRepaintErase)
  ON_BN_CLICKED(IDC_NOSE_UP, &CDlgSpctmMap::OnRepaintErase)
  ON_BN_CLICKED(IDC_SCALE, &CDlgSpctmMap::OnRepaintErase)
  ON_BN_CLICKED(IDC_INFO, &CDlgSpctmMap::OnRepaintErase)
  ON_BN_CLICKED(IDC_AUTOFIT_COLOR, &CDlgSpctmMap::OnRepaintErase)
  ON_EN_CHANGE(IDC_STEP_X, &CDlgSpctmMap::OnRepaintErase)
  ON_EN_CHANGE(IDC_STEP_Y, &CDlgSpctmMap::OnRepaintErase)
  ON_EN_CHANGE(IDC_SENSOR_SIZE, &CDlgSpctmMap::OnRepaint)
  ON_EN_CHANGE(IDC_THRESHOLD, &CDlgSpctmMap::OnRepaint)
  ON_EN_CHANGE(IDC_LEVELS, &CDlgSpctmMap::OnRepaint)
  ON_BN_CLICKED(IDC_LINK_ONE, &CDlgSpctmMap::OnLinkOne)
  ON_BN_CLICKED(IDC_SETTINGS, &CDlgSpctmMap::OnSettings)
  ON_BN_CLICKED(IDC_APPLY, &CDlgSpctmMap::OnApply)
  ON_BN_CLICKED(IDC_REFRESH, &CDlgSpctmMap::OnRefresh)
  ON_BN_CLICKED(IDC_RESET, &CDlgSpctmMap::OnReset)
  ON_BN_CLICKED(IDC_PICK, &CDlgSpctmMap::OnPick)
  ON_BN_CLICKED(IDC_MOVE, &CDlgSpctmMap::OnMove)
  ON_BN_CLICKED(IDC_AUTOFIT, &CDlgSpctmMap::OnAutofit)
  ON_BN_CLICKED(IDC_START, &CDlgSpctmMap::OnStart)
  ON_BN_CLICKED(IDC_GET_SELECT, &CDlgSpctmMap::OnGetSelect)
  ON_WM_TIMER()
  ON_COMMAND_RANGE(ID_TYPICAL_VIEW, ID_SWITCH_SENSOR_SELECTION, &CDlgSpctmMap::OnWorkModeCommand)
  ON_COMMAND_RANGE(ID_SWITCH_SENSOR_VIEW, ID_SWITCH_SENSOR_VIEW, &CDlgSpctmMap::OnWorkModeCommand)
  ON_COMMAND_RANGE(ID_SENSOR_WIDE_1, ID_SENSOR_WIDE_4, &CDlgSpctmMap::OnSensorWide)
  ON_COMMAND_RANGE(ID_MONO_COLOR, ID_MONO_COLOR, &CDlgSpctmMap::OnNameColour)
  ON_COMMAND_RANGE(ID_SPATIAL_COLOR, ID_SPATIAL_COLOR, &CDlgSpctmMap::OnNameColour)
  ON_COMMAND(ID_SENSOR_NAME_FONT, &CDlgSpctmMap::OnNameFont)
  ON_COMMAND_RANGE(ID_RIGHT_4, ID_ALL_NAME, &CDlgSpctmMap::OnNameLength)
  ON_COMMAND(ID_SWITCH_FIELD_SCALE, &CDlgSpctmMap::OnSwitchFieldScale)
  ON_COMMAND(ID_SHOW_FROM_SENSOR, &CDlgSpctmMap::OnNoAction)
  ON_COMMAND(ID_LINK_SPECTRAL_ONE, &CDlgSpctmMap::OnNoAction)
  ON_COMMAND(ID_TIME_FREQ_INFO, &CDlgSpctmMap::OnNoAction)
  ON_MESSAGE(WM_LBUTTONDOWN, &CDlgSpctmMap::OnLButtonDown)
  ON_MESSAGE(WM_LBUTTONDBLCLK, &CDlgSpctmMap::OnLButtonDblClk)
  ON_MESSAGE(WM_MOUSEMOVE, &CDlgSpctmMap::OnMouseMove)
  ON_MESSAGE(WM_LBUTTONUP, &CDlgSpctmMap::OnLButtonUp)
  ON_WM_CONTEXTMENU()
  ON_WM_SIZE()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CDlgSpctmMap::CDlgSpctmMap(UINT templateId, bool eeg, CWnd* parent) : CDialogEx(templateId, parent), m_eeg(eeg) {
  // The map keeps pointers to this dialog's own fields, so a value stored by UpdateData is there
  // for the next paint without being copied. The dialog must therefore outlive any use of these
  // pointers.
  m_map.m_showNames = &m_label;
  m_map.m_showSensors = &m_sensor;
  m_map.m_radiology = &m_radiologyFlag;
  m_map.m_sensorSize = &m_sensorSize;
}

CDlgSpctmMap::~CDlgSpctmMap() { m_map.releaseLinePens(); }

void CDlgSpctmMap::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MAP, m_map);
  DDX_Control(pDX, IDC_START, m_startButton);
  DDX_Control(pDX, IDC_KIND, m_kindCombo);
  DDX_Control(pDX, IDC_TYPE, m_typeCombo);
  DDX_Check(pDX, IDC_LABEL, m_label);
  DDX_Check(pDX, IDC_SENSOR, m_sensor);
  DDX_Check(pDX, IDC_RADIOLOGY, m_radiologyFlag);
  DDX_Text(pDX, IDC_SENSOR_SIZE, m_sensorSize);
  DDX_Text(pDX, IDC_SPEED, m_speed);
  DDX_Check(pDX, IDC_LINK_ONE, m_linkOneSpctm);
  // The map's own settings come after DDX_Control has attached its window. The subclasses extend
  // this call with the two edits whose meaning differs between them.
  if (m_map.GetSafeHwnd()) exchangeMapSettings(pDX);
}

void CDlgSpctmMap::exchangeMapSettings(CDataExchange* pDX) {
  DDX_Check(pDX, IDC_NOSE_UP, m_map.m_noseUp);
  DDX_Check(pDX, IDC_SCALE, m_map.m_showColorScale);
  DDX_Check(pDX, IDC_INFO, m_map.m_showInfo);
  DDX_Check(pDX, IDC_AUTOFIT_COLOR, m_map.m_autofitColor);
  DDX_Text(pDX, IDC_STEP_X, m_map.m_stepTime);
  DDX_Text(pDX, IDC_STEP_Y, m_map.m_stepFreq);
}

BOOL CDlgSpctmMap::OnInitDialog() {
  // Filling the controls raises change notifications. While m_showing is set the handlers return
  // at once and do not read back controls that are only half filled.
  m_showing = true;
  // The base call runs the first data exchange, which attaches the combo boxes; strings can be
  // added only after it.
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(2001), TRUE);
  // The position in the list is the value stored in m_kind, so the order must agree with the
  // switch in updateControls: 0 Active, 1 Control, 2 Results. The type list maps to m_type in the
  // same way.
  for (const char* k : {"Active", "Control", "Results"}) m_kindCombo.AddString(CString(k));
  for (const char* t : {"Real Data", "Imag Data", "Power/Phase"}) m_typeCombo.AddString(CString(t));
  m_kindCombo.SetCurSel(m_kind);
  m_typeCombo.SetCurSel(m_type);
  UpdateData(FALSE);
  afxui::routeMouseMessages(this, false);
  m_showing = false;
  return TRUE;
}

// Writes the members into the controls with the change handlers muted. The flag is a plain bool,
// not a counter: a call inside another guarded stretch lifts that guard when it returns.
void CDlgSpctmMap::showMembers() {
  m_showing = true;
  UpdateData(FALSE);
  m_showing = false;
}

// Typed numbers land in the members unchecked, so OnRepaint, OnApply and the timer call this right
// after UpdateData(TRUE), before the map draws with them. For example, -5 as the sensor size
// becomes 0 and 0 contour levels become 1. The edits show the corrected value at the next
// showMembers.
void CDlgSpctmMap::clampSettings() {
  // A negative size would draw the markers inside out and never let a click hit a sensor.
  m_sensorSize = std::clamp(m_sensorSize, 0, 1000);
  // Under one level the contour step divides by zero; the line map holds at most maxLevels.
  m_map.m_contourLevels = std::clamp(m_map.m_contourLevels, 1, CContourLineMapqv::maxLevels);
  // The upper bounds keep later sums such as start + width far from overflowing, whatever was
  // typed.
  m_map.m_flagWidth = std::clamp<INT64>(m_map.m_flagWidth, 0, 100000);
  m_map.m_flagHeight = std::clamp<INT64>(m_map.m_flagHeight, 0, 100000);
}

int CDlgSpctmMap::updateControls() {
  CString caption = captionPrefix();
  switch (m_kind) {
    case 0: caption += ": Active  time window"; break;
    case 1: caption += ": Control time window"; break;
    case 2: caption += ":Results from Active/Control time windows"; break;
    default: caption += ":Unknown spectral class"; break;
  }
  m_title = caption;
  SetWindowText(caption);
  m_typeCombo.SetCurSel(m_type);
  // The colour range is fitted on the first update only, so later calls do not overwrite a range
  // that was set in the meantime.
  if (m_firstShow) {
    m_map.autofitColorRange(m_map.m_chnlType);
    m_firstShow = 0;
  }
  showMembers();
  return 1;
}

// Mouse messages arrive in the dialog's client coordinates while picking works in the map's. With
// the map's client area at (10, 150) in the dialog, the point (60, 200) becomes (50, 50). Points
// left of or above the map come out negative, so callers test the result with onMap.
CPoint CDlgSpctmMap::toMap(CPoint dialogPoint) const {
  CPoint p = dialogPoint;
  ClientToScreen(&p);
  m_map.ScreenToClient(&p);
  return p;
}

// PtInRect leaves out the right and bottom edges: in a map 300 pixels wide x = 299 is inside and x
// = 300 is not.
bool CDlgSpctmMap::onMap(CPoint p) const {
  if (!m_map.GetSafeHwnd()) return false;
  CRect r;
  m_map.GetClientRect(&r);
  return r.PtInRect(p) != FALSE;
}

// This window takes the capture only when a drag starts in work mode 1, so true here means a
// window move is under way.
bool CDlgSpctmMap::holdsMouse() const { return CWnd::GetCapture() == this; }

// The order matters: m_crntData is used only after checkCurrentTrial has succeeded. A dataset that
// is being processed is refused too, which makes clicks and drags do nothing until the processing
// ends.
bool CDlgSpctmMap::mapUsable() { return m_map.checkCurrentTrial() && !m_map.m_crntData->getProcessing(); }

// Null without a current trial, and the trial itself may have no spectrum of this kind, so callers
// test the result before using it.
CSpctmTrialqv* CDlgSpctmMap::kindSpectrum() {
  return m_map.m_crntTrial ? m_map.m_crntTrial->getSpctmTrial(false, m_kind) : nullptr;
}

void CDlgSpctmMap::repaintSettingsWindows() {
  if (m_settings) m_settings->repaintControlledWindows();
}

void CDlgSpctmMap::OnSelchangeKind() {
  // The choice is stored twice, in the window and in the map, and the two must agree: kindSpectrum
  // reads m_kind, while OnAutofit hands the map's m_spctmClass to the settings window.
  if (spctmsettings::takeChoice(m_kindCombo, m_kind, m_map.m_spctmClass)) m_map.Invalidate(TRUE);
}

void CDlgSpctmMap::OnSelchangeType() {
  if (spctmsettings::takeChoice(m_typeCombo, m_type, m_map.m_component)) m_map.Invalidate(TRUE);
}

// Repaints with the background erased, for changes that can leave old marks behind, such as a
// switched-off label or a smaller flag. The m_showing test keeps the window's own writes to the
// edits from coming back as user input.
void CDlgSpctmMap::OnRepaintErase() {
  if (m_showing) return;
  UpdateData(TRUE);
  clampSettings();
  m_map.Invalidate(TRUE);
}

// As OnRepaintErase, but without erasing, which avoids flicker while a number is being typed. The
// clamped value is not written back here, so the text under the caret stays as typed.
void CDlgSpctmMap::OnRepaint() {
  if (m_showing) return;
  UpdateData(TRUE);
  clampSettings();
  m_map.Invalidate(FALSE);
}

// Only the flag is stored; it takes effect at the next window move or animation step, when the
// selection is passed on to the spectrum.
void CDlgSpctmMap::OnLinkOne() { UpdateData(TRUE); }

void CDlgSpctmMap::OnSettings() {
  if (!m_settings) return;
  // The settings window is given its drawer, data and choice first, because updateControls below
  // fills its controls from these members. The map and the one-channel control are registered so
  // that repaintControlledWindows can reach them.
  m_settings->m_drawer = m_map.m_drawer;
  m_settings->m_dataSets = m_dataSets;
  m_settings->addControlledWindow(&m_map);
  m_settings->m_kind = m_kind;
  m_settings->m_type = m_type;
  if (m_oneChannel) m_settings->addControlledWindow(&m_oneChannel->m_control);
  m_settings->ShowWindow(SW_SHOW);
  m_settings->updateControls();
  m_settings->BringWindowToTop();
}

void CDlgSpctmMap::OnApply() {
  UpdateData(TRUE);
  clampSettings();
  // The grid rectangle, the sensor positions and the off-screen picture are dropped before the
  // repaint, so that the map is laid out again from the new settings and not shown from what was
  // kept.
  m_map.m_grid.cleanDataGridRect();
  m_map.m_grid.cleanSnsrLoc2D();
  m_map.releaseMemoryDC();
  m_map.Invalidate(TRUE);
  // Shows the values as clampSettings left them, which can differ from what was typed.
  showMembers();
}

void CDlgSpctmMap::OnRefresh() { Invalidate(TRUE); }

void CDlgSpctmMap::OnReset() {
  if (m_drawer) {
    m_drawer->m_beginTimeIdx = 0;
    m_drawer->m_beginFreqIdx = 0;
  }
  Invalidate(TRUE);
  repaintSettingsWindows();
}

// The work mode numbers are shared by OnLButtonDown, pickAt and the cursor table: 0 picks a
// sensor, 1 drags the time-frequency window, 2 switches the selection of sensors and 3 switches
// their view.
void CDlgSpctmMap::OnPick() { m_map.m_workMode = 0; }
void CDlgSpctmMap::OnMove() { m_map.m_workMode = 1; }
void CDlgSpctmMap::OnGetSelect() {}
void CDlgSpctmMap::OnNoAction() {}

void CDlgSpctmMap::OnAutofit() {
  // With a settings window the fit is done there, after it has been given the map's data, kind and
  // type. Its combo boxes are touched only if their windows exist, since the settings window may
  // not have been created yet.
  if (m_settings) {
    m_settings->m_dataSets = m_map.m_dataSets;
    m_settings->m_drawer = m_map.m_drawer;
    m_settings->m_kind = m_map.m_spctmClass;
    m_settings->m_type = m_map.m_component;
    if (m_settings->m_kindCombo.GetSafeHwnd()) m_settings->m_kindCombo.SetCurSel(m_settings->m_kind);
    if (m_settings->m_typeCombo.GetSafeHwnd()) m_settings->m_typeCombo.SetCurSel(m_settings->m_type);
    m_settings->autofitTrialData();
    return;
  }
  UpdateData(TRUE);
  if (!mapUsable() || !m_drawer || !kindSpectrum()) return;
  double mn = 0, mx = 0, mean = 0;
  m_map.m_crntTrial->getSpctmRangeAllChann(&mn, &mx, &mean, 1, m_kind, m_type);
  // Written as a negation so that a NaN range is refused as well; a test for mx - mn <= 0 would
  // let it pass.
  if (!(mx - mn > 0)) {
    AfxMessageBox("Spectral data range error!");
    return;
  }
  // The colour maximum is half the largest magnitude, and the threshold is the minimum if that is
  // positive, otherwise 0. A range of -4 to 10 gives 5 and 0; a range of 2 to 10 gives 5 and 2.
  m_drawer->m_stdMax = 0.5 * std::max(std::fabs(mx), std::fabs(mn));
  m_drawer->m_stdThreshold = mn <= 0 ? 0 : std::fabs(mn);
  m_map.Invalidate(TRUE);
}

void CDlgSpctmMap::setStartText(const char* text) {
  if (m_startButton.GetSafeHwnd()) m_startButton.SetWindowText(CString(text));
}

void CDlgSpctmMap::stopAnimation() {
  KillTimer(m_timerId);
  m_timerId = 0;
  m_running = 0;
  setStartText("Start");
}

void CDlgSpctmMap::startAnimation() {
  KillTimer(m_timerId);
  // The speed is the timer period in milliseconds, so a larger number runs slower. Raising it to
  // minimumPeriodMs also keeps a zero or negative entry from turning into a huge period in the
  // unsigned cast. The period is fixed here: a speed typed during the run counts from the next
  // start.
  m_timerId = SetTimer(animationTimer, static_cast<UINT>(std::max(m_speed, minimumPeriodMs)));
  m_running = 1;
  setStartText("Stop");
}

void CDlgSpctmMap::OnStart() {
  // The edits are read first so that a speed typed just before the click is used; IDC_SPEED has no
  // change handler that would have stored it.
  UpdateData(TRUE);
  clampSettings();
  if (m_running) stopAnimation();
  else startAnimation();
  showMembers();
}

void CDlgSpctmMap::OnTimer(UINT_PTR id) {
  if (id != animationTimer) {
    CDialogEx::OnTimer(id);
    return;
  }
  // A hidden window ends its own animation here and does not resume when it is shown again; Start
  // has to be pressed.
  if (!IsWindowVisible()) {
    stopAnimation();
    return;
  }
  // Reading the edits on each tick lets new steps take effect while the animation runs.
  UpdateData(TRUE);
  clampSettings();
  // A false result means that no step was possible, for instance without a trial or drawer, and
  // ends the animation.
  if (!animationTick()) {
    stopAnimation();
    return;
  }
  m_map.Invalidate(FALSE);
  setStartText(m_running ? "Stop..." : "Start?!");
  showMembers();
}

void CDlgSpctmMap::OnWorkModeCommand(UINT id) {
  if (id == ID_TYPICAL_VIEW) {
    m_map.m_workMode = 1;
  } else if (id == ID_SWITCH_SENSOR_SELECTION) {
    // Modes 2 and 3 also widen the sensor pen to 4. Going back to mode 1 leaves that width in
    // place until a Set Sensor Wide command changes it.
    m_map.m_workMode = 2;
    m_map.m_sensorPenWidth = 4;
  } else if (id == ID_SWITCH_SENSOR_VIEW) {
    m_map.m_workMode = 3;
    m_map.m_sensorPenWidth = 4;
  }
}

void CDlgSpctmMap::OnSensorWide(UINT id) {
  // The width is the distance from the first id plus one, so ID_SENSOR_WIDE_1 gives 1. The ids
  // must stay consecutive and in the order of the menu.
  m_map.m_sensorPenWidth = static_cast<int>(id - ID_SENSOR_WIDE_1) + 1;
  Invalidate(TRUE);
}

void CDlgSpctmMap::OnNameColour(UINT id) {
  m_map.m_spatialNameColor = id == ID_SPATIAL_COLOR ? 1 : 0;
  Invalidate(TRUE);
}

void CDlgSpctmMap::OnNameFont() {
  m_map.chooseSensorNameFont();
  m_map.Invalidate(TRUE);
}

void CDlgSpctmMap::OnNameLength(UINT id) {
  // This is a code, not a character count: ID_RIGHT_4 gives 1 and each following id one more, so
  // the order of the ids is part of the setting's meaning.
  m_map.m_nameLength = static_cast<int>(id - ID_RIGHT_4) + 1;
  Invalidate(TRUE);
}

void CDlgSpctmMap::OnSwitchFieldScale() {
  m_map.m_showColorScale = m_map.m_showColorScale ? 0 : 1;
  // The Scale check box is bound to the same member. Were it not updated here, the next
  // UpdateData(TRUE) would read the old tick and undo the switch.
  if (GetSafeHwnd()) showMembers();
  Invalidate(TRUE);
}

int CDlgSpctmMap::pickAt(CPoint p, bool shift, int mode) {
  // Mode 2 always switches the selection, mode 3 only with Shift held, and mode 0 does neither. So
  // a Shift click in mode 3 gives select = 1 and view = 1, while a plain click there gives 0 and
  // 1.
  const int select = mode == 2 ? 1 : mode == 3 ? (shift ? 1 : 0) : 0;
  const int view = mode == 3 ? 1 : 0;
  const INT64 packed = CStaticSpctmContourMap07Operation::packPoint(p);
  return m_radiologyFlag ? m_map.pickSensorRadiology(packed, select, view, m_map.m_chnlType)
                         : m_map.pickSensor(packed, select, view, m_map.m_chnlType);
}

LRESULT CDlgSpctmMap::OnLButtonDown(WPARAM flags, LPARAM lParam) {
  if (mapUsable()) {
    const CPoint p = toMap(pointFromLParam(lParam));
    const bool inside = onMap(p);
    const int mode = m_map.m_workMode;
    if (mode == 0 || mode == 2 || mode == 3) {
      // Shift counts if either the message flags or the key state report it; GetKeyState returns a
      // negative value while the key is down.
      const bool shift = (flags & MK_SHIFT) != 0 || GetKeyState(VK_SHIFT) < 0;
      if (pickAt(p, shift, mode) && m_oneChannel && m_oneChannel->IsWindowVisible())
        m_oneChannel->m_control.Invalidate(FALSE);
    } else if (mode == 1 && inside) {
      m_lastPoint = p;
      // With the capture the drag goes on receiving moves and, above all, the button release when
      // the pointer leaves the window. OnLButtonUp gives it back.
      SetCapture();
    }
    if (inside) m_map.SetFocus();
  }
  return DefWindowProc(WM_LBUTTONDOWN, flags, lParam);
}

LRESULT CDlgSpctmMap::OnLButtonDblClk(WPARAM flags, LPARAM lParam) {
  if (mapUsable()) {
    const CPoint p = toMap(pointFromLParam(lParam));
    // Mode 0 makes this a plain pick that changes neither selection nor view, whatever the current
    // work mode is.
    pickAt(p, false, 0);
    if (m_oneChannel && m_map.m_crntTrial->findSpctmChnl4Show(m_kind, m_type)) {
      // Everything the one-channel window needs is set before it is shown, because its
      // updateControls works from these members. Kind and type go both to the window and to its
      // control so that the two agree.
      CDlgSpctm1C& one = *m_oneChannel;
      if (m_settings) m_settings->addControlledWindow(&one.m_control);
      one.m_facade = m_facade;
      one.m_dataSets = m_dataSets;
      // m_settings is held as a base pointer and m_eeg alone tells its real class. The flag must
      // match the settings window that was attached, since static_cast checks nothing.
      if (m_eeg) one.m_eegSettings = static_cast<CDlgEegSpctmShowStdSet*>(m_settings);
      else one.m_megSettings = static_cast<CDlgMegSpctmShowStdSet*>(m_settings);
      one.m_parentWindow = m_parentWindow;
      one.m_callback = m_callback;
      one.m_control.m_dataSets = m_map.m_dataSets;
      one.m_control.m_drawer = m_map.m_drawer;
      one.m_control.m_hostLink = m_parentWindow;
      one.m_control.m_spctmClass = m_kind;
      one.m_control.m_component = m_type;
      one.m_kind = m_kind;
      one.m_type = m_type;
      one.ShowWindow(SW_SHOW);
      one.BringWindowToTop();
      one.updateControls();
      one.m_control.Invalidate(TRUE);
    }
  }
  return DefWindowProc(WM_LBUTTONDBLCLK, flags, lParam);
}

LRESULT CDlgSpctmMap::OnMouseMove(WPARAM flags, LPARAM lParam) {
  // Moves count only during a drag that began on the map. The data is checked again on each move,
  // because processing may have started since the button was pressed.
  if (m_map.m_workMode == 1 && holdsMouse() && mapUsable() && kindSpectrum()) {
    const CPoint p = toMap(pointFromLParam(lParam));
    if (onMap(p)) {
      // The edits are read before the move because showMembers writes all of them back at the end;
      // a speed just typed would otherwise be replaced by the old one.
      UpdateData(TRUE);
      clampSettings();
      // Two pixels make one index step, and dy is turned round so that dragging up raises the
      // frequency. Division cuts towards zero, so from x = 100 a move to 101 gives 0, and the move
      // to 102 gives 1.
      const int dx = (p.x - m_lastPoint.x) / 2, dy = (m_lastPoint.y - p.y) / 2;
      if (dx != 0 || dy != 0) {
        moveWindow(dx, dy);
        m_map.Invalidate(FALSE);
        if (m_linkOneSpctm && m_oneChannel && m_oneChannel->IsWindowVisible()) m_oneChannel->m_control.Invalidate(FALSE);
        repaintSettingsWindows();
        // The reference point advances only after a real step. Updating it on every message would
        // lose single-pixel moves, and a slow drag would never get anywhere.
        m_lastPoint = p;
        showMembers();
      }
    }
  }
  return DefWindowProc(WM_MOUSEMOVE, flags, lParam);
}

LRESULT CDlgSpctmMap::OnLButtonUp(WPARAM flags, LPARAM lParam) {
  if (holdsMouse() && m_map.m_workMode == 1) {
    const CPoint p = toMap(pointFromLParam(lParam));
    if (onMap(p)) m_lastPoint = p;
  }
  // Released whatever the work mode is, so a mode changed during the drag cannot leave the capture
  // behind.
  if (holdsMouse()) ReleaseCapture();
  return DefWindowProc(WM_LBUTTONUP, flags, lParam);
}

void CDlgSpctmMap::OnContextMenu(CWnd*, CPoint point) {
  if (!m_map.GetSafeHwnd()) return;
  // The point comes in screen coordinates. The menu gets it unchanged for its position and,
  // converted, as the place on the map that was clicked.
  CPoint p = point;
  m_map.ScreenToClient(&p);
  if (onMap(p)) m_map.showContextMenu(point, p);
}

BOOL CDlgSpctmMap::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  static const UINT cursors[] = {spctmcursor::kSelect, spctmcursor::kMove, spctmcursor::kSelect,
                                 spctmcursor::kSwitchView};
  const int mode = m_map.m_workMode;
  // The table has one cursor for each of the modes 0 to 3, so any other value goes to the base
  // class before it can index past the end.
  if (mode < 0 || mode > 3) return CDialogEx::OnSetCursor(window, hitTest, message);
  spctmcursor::show(cursors[mode]);
  // TRUE ends the processing of the message; otherwise the default handling would put the standard
  // cursor back.
  return TRUE;
}

void CDlgSpctmMap::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the dialog is being created, before the map is attached.
  if (!m_map.GetSafeHwnd()) return;
  CRect r;
  m_map.GetWindowRect(&r);
  ScreenToClient(&r);
  // The map keeps its top left corner and stretches to 10 pixels from the right and bottom edges:
  // with left = 8 and cx = 800 it becomes 782 wide. A very small or minimized window gives 0, not
  // a negative size.
  m_map.MoveWindow(r.left, r.top, std::max(0, cx - 10 - static_cast<int>(r.left)),
                   std::max(0, cy - 10 - static_cast<int>(r.top)));
  // The off-screen picture was made for the old size and has to be created again.
  m_map.releaseMemoryDC();
  m_map.Invalidate(FALSE);
}

// ---- Contour field and lines ----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgSpctmContourFieldLine, CDlgSpctmMap)
IMPLEMENT_DYNAMIC(CDlgMegSpctmContourFieldLine, CDlgSpctmContourFieldLine)
IMPLEMENT_DYNAMIC(CDlgEegSpctmContourFieldLine, CDlgSpctmContourFieldLine)
BEGIN_MESSAGE_MAP(CDlgSpctmContourFieldLine, CDlgSpctmMap)
  ON_CBN_SELCHANGE(IDC_TYPE, &CDlgSpctmContourFieldLine::OnSelchangeType)
  ON_CBN_SELCHANGE(IDC_FIELD_LINE, &CDlgSpctmContourFieldLine::OnSelchangeFieldLine)
  ON_EN_CHANGE(IDC_TIME_BEGIN, &CDlgSpctmContourFieldLine::OnChangeWindow)
  ON_EN_CHANGE(IDC_TIME_END, &CDlgSpctmContourFieldLine::OnChangeWindow)
  ON_EN_CHANGE(IDC_FREQ_BEGIN, &CDlgSpctmContourFieldLine::OnChangeWindow)
  ON_EN_CHANGE(IDC_FREQ_END, &CDlgSpctmContourFieldLine::OnChangeWindow)
  ON_COMMAND(ID_SWITCH_LINE_COLOR, &CDlgSpctmContourFieldLine::OnSwitchLineColor)
  ON_COMMAND(ID_SET_FRAME_SIZE, &CDlgSpctmContourFieldLine::OnSetFrameSize)
  ON_COMMAND(ID_SHOW_HEAD, &CDlgSpctmContourFieldLine::OnShowHead)
END_MESSAGE_MAP()

CDlgSpctmContourFieldLine::CDlgSpctmContourFieldLine(UINT templateId, bool eeg, CWnd* parent)
    : CDlgSpctmMap(templateId, eeg, parent) {
  m_title = "Spectral Contourmap-Field/Line";
}

void CDlgSpctmContourFieldLine::DoDataExchange(CDataExchange* pDX) {
  CDlgSpctmMap::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_FIELD_LINE, m_fieldLineCombo);
  DDX_Text(pDX, IDC_TIME_BEGIN, m_timeBegin);
  DDX_Text(pDX, IDC_TIME_END, m_timeEnd);
  DDX_Text(pDX, IDC_FREQ_BEGIN, m_freqBegin);
  DDX_Text(pDX, IDC_FREQ_END, m_freqEnd);
  DDX_Text(pDX, IDC_TIME_RANGE, m_timeRange);
  DDX_Text(pDX, IDC_FREQ_RANGE, m_freqRange);
}

void CDlgSpctmContourFieldLine::exchangeMapSettings(CDataExchange* pDX) {
  CDlgSpctmMap::exchangeMapSettings(pDX);
  DDX_Text(pDX, IDC_THRESHOLD, m_map.m_contourStep);
  DDX_Text(pDX, IDC_LEVELS, m_map.m_contourLevels);
}

BOOL CDlgSpctmContourFieldLine::OnInitDialog() {
  CDlgSpctmMap::OnInitDialog();
  // The base version cleared the flag on its way out, so it is set again while the third combo box
  // is filled. Its list positions are the values of m_displayMode: 0 Fields, 1 Lines, 2 Both.
  m_showing = true;
  for (const char* m : {"Fields", "Lines", "Both"}) m_fieldLineCombo.AddString(CString(m));
  m_fieldLineCombo.SetCurSel(m_map.m_displayMode);
  m_showing = false;
  return TRUE;
}

// Turns the index window into the texts in milliseconds and hertz. Without data the time text
// reads 0.000~0.000ms; without a spectrum the frequency text keeps its former value. The edits
// change only at the next showMembers.
void CDlgSpctmContourFieldLine::writeRangeTexts() {
  double a = 0, b = 0;
  if (m_map.m_crntData) m_map.m_crntData->getTrialSpctmGivenTime2LatencyMsec(m_timeBegin, m_timeEnd, a, b, m_kind, m_type);
  m_timeRange.Format("%0.3f~%0.3fms", a, b);
  if (CSpctmTrialqv* s = kindSpectrum()) {
    double c = 0, d = 0;
    s->getTrialSpctmGivenFreqID4Hz(m_freqBegin, m_freqEnd, c, d);
    m_freqRange.Format("%0.3f~%0.3fHz", c, d);
  }
}

int CDlgSpctmContourFieldLine::updateControls() {
  // The texts must be made before the base call, whose showMembers carries them into the edits.
  if (m_map.checkCurrentTrial()) writeRangeTexts();
  return CDlgSpctmMap::updateControls();
}

int CDlgSpctmContourFieldLine::takeWindowFromDrawer() {
  // Picks up the other edits before updateControls writes every control; the window indices read
  // here are then replaced by the drawer's.
  if (GetSafeHwnd()) UpdateData(TRUE);
  if (m_drawer) {
    m_timeBegin = m_drawer->m_beginTimeIdx;
    m_timeEnd = m_drawer->m_endTimeIdx;
    m_freqBegin = m_drawer->m_beginFreqIdx;
    m_freqEnd = m_drawer->m_endFreqIdx;
  }
  updateControls();
  // The field follows the window it shows: repainted alone it would show the former window
  // under the new window's texts.
  m_map.updateFieldAndLines();
  m_map.Invalidate(FALSE);
  return 1;
}

// The counterpart of takeWindowFromDrawer: it passes this dialog's window on to the drawer and, if
// linked, to the selection in the spectrum, where the one-channel window can show it. The new
// indices must already be within the axes.
void CDlgSpctmContourFieldLine::windowChanged(CSpctmTrialqv* s) {
  writeRangeTexts();
  if (m_drawer) {
    m_drawer->m_beginTimeIdx = m_timeBegin;
    m_drawer->m_endTimeIdx = m_timeEnd;
    m_drawer->m_beginFreqIdx = m_freqBegin;
    m_drawer->m_endFreqIdx = m_freqEnd;
  }
  if (m_linkOneSpctm && s) {
    s->setTrialSpctmSelectTime(m_timeBegin, m_timeEnd);
    s->setTrialSpctmSelectFreq(m_freqBegin, m_freqEnd);
  }
}

int CDlgSpctmContourFieldLine::moveWindow(int dx, int dy) {
  CSpctmTrialqv* s = kindSpectrum();
  const INT64 nt = s ? s->getTrialSpctmTimePt() : 0, nf = s ? s->getTrialSpctmFreqPt() : 0;
  if (nt <= 0 || nf <= 0 || (dx == 0 && dy == 0)) return 0;
  // The indices can be anything a user typed. Limiting them to 2^40 either way keeps the sums and
  // differences below from overflowing.
  constexpr INT64 far = INT64(1) << 40;
  m_timeBegin = std::clamp<INT64>(std::clamp(m_timeBegin, -far, far) + dx, 0, nt - 1);
  const INT64 span = std::clamp(m_freqEnd, -far, far) - std::clamp(m_freqBegin, -far, far);
  m_freqBegin = std::clamp(m_freqBegin, -far, far) + dy;
  // The frequency window keeps its width and stops at the end of the axis. With nf = 100, a window
  // 90 to 95 and dy = 10, the start would be 100; it is pulled back to 100 - 5 - 1 = 94 and the
  // end becomes 99. A window wider than the axis starts at 0 and is cut at the end.
  if (m_freqBegin + span >= nf) m_freqBegin = nf - span - 1;
  m_freqBegin = std::max<INT64>(m_freqBegin, 0);
  // A drag leaves a single time point, the start; only the frequency window has a width to keep.
  m_timeEnd = std::clamp<INT64>(m_timeBegin, 0, nt - 1);
  m_freqEnd = std::clamp<INT64>(m_freqBegin + span, 0, nf - 1);
  windowChanged(s);
  // The field follows the dragged window (a drag that only repaints leaves the former window's
  // field under the new texts), and the colour range is the new field's.
  m_map.updateFieldAndLines();
  if (m_map.m_autofitColor && m_drawer) {
    m_drawer->m_stdMax = m_map.m_grid.maxAbs;
    m_drawer->m_stdThreshold = m_map.m_grid.minAbs;
  }
  return 1;
}

// Scans the spectrum row by row: time advances by its step, and past its end it returns to 0 while
// the frequency moves on by one step, itself returning to 0 at the top. With nt = 100 and a step
// of 30 the starts are 0, 30, 60, 90, then 0 again. The scan has no end of its own; 0 is returned
// only when no step is possible.
int CDlgSpctmContourFieldLine::animationStep() {
  if (!m_map.checkCurrentTrial()) return 0;
  CSpctmTrialqv* s = kindSpectrum();
  const INT64 nt = s ? s->getTrialSpctmTimePt() : 0, nf = s ? s->getTrialSpctmFreqPt() : 0;
  if (m_map.m_stepTime <= 0 || m_map.m_stepFreq <= 0 || nt <= 0 || nf <= 0) return 0;
  constexpr INT64 far = INT64(1) << 40;
  m_timeBegin = std::clamp(m_timeBegin, -far, far) + std::clamp<INT64>(m_map.m_stepTime, 0, far);
  if (m_timeBegin >= nt) {
    m_freqBegin = std::clamp(m_freqBegin, -far, far) + std::clamp<INT64>(m_map.m_stepFreq, 0, far);
    m_timeBegin = 0;
    if (m_freqBegin >= nf) m_freqBegin = 0;
  }
  // The width comes from the value saved at the start, not from the current end, which may have
  // been cut. With nt = 100, a width of 20 and a start of 90 the end is cut to 99; measured from
  // there, the window would stay 10 points wide from then on.
  m_timeEnd = std::clamp<INT64>(m_timeBegin + m_animatedTimeWidth - 1, 0, nt - 1);
  m_freqEnd = std::clamp<INT64>(m_freqBegin + m_animatedFreqWidth - 1, 0, nf - 1);
  windowChanged(s);
  return 1;
}

void CDlgSpctmContourFieldLine::startAnimation() {
  CDlgSpctmMap::startAnimation();
  // Both ends belong to the window, hence the + 1: 10 to 19 is 10 points. The limits keep the cast
  // to int in range. Saving the widths after the timer is set is early enough, since its message
  // is handled only after this call returns.
  m_animatedTimeWidth = static_cast<int>(std::clamp<INT64>(m_timeEnd - m_timeBegin + 1, -1000000000, 1000000000));
  m_animatedFreqWidth = static_cast<int>(std::clamp<INT64>(m_freqEnd - m_freqBegin + 1, -1000000000, 1000000000));
}

bool CDlgSpctmContourFieldLine::animationTick() {
  if (!animationStep()) return false;
  // The colour range is taken from the field it colours, not from the one before the step.
  m_map.updateFieldAndLines();
  if (m_map.m_autofitColor && m_drawer) {
    m_drawer->m_stdMax = m_map.m_grid.maxAbs;
    m_drawer->m_stdThreshold = m_map.m_grid.minAbs;
  }
  return true;
}

void CDlgSpctmContourFieldLine::OnSelchangeType() {
  if (!spctmsettings::takeChoice(m_typeCombo, m_type, m_map.m_component)) return;
  // The field is computed for one component, so unlike in the base handler a repaint alone is not
  // enough here.
  m_map.updateFieldAndLines();
  m_map.Invalidate(TRUE);
}

void CDlgSpctmContourFieldLine::OnSelchangeFieldLine() {
  if (!spctmsettings::takeChoice(m_fieldLineCombo, m_map.m_displayMode)) return;
  m_map.updateFieldAndLines();
  // The off-screen picture still holds the former display mode and is dropped before the repaint.
  m_map.releaseMemoryDC();
  m_map.Invalidate(FALSE);
}

void CDlgSpctmContourFieldLine::OnChangeWindow() {
  if (m_showing) return;
  // Taken before UpdateData overwrites the members. Only a change in value leads to
  // updateControls, so typing 05 over 5 does not rewrite the edit under the caret. Text that
  // cannot be read as a number ends the handler before anything is compared.
  const INT64 before[] = {m_timeBegin, m_timeEnd, m_freqBegin, m_freqEnd};
  if (!UpdateData(TRUE)) return;
  const INT64 after[] = {m_timeBegin, m_timeEnd, m_freqBegin, m_freqEnd};
  if (!std::equal(std::begin(before), std::end(before), std::begin(after))) updateControls();
}

void CDlgSpctmContourFieldLine::OnSwitchLineColor() {
  m_map.m_colorLines = m_map.m_colorLines ? 0 : 1;
  m_map.releaseMemoryDC();
  Invalidate(FALSE);
}

void CDlgSpctmContourFieldLine::OnSetFrameSize() {
  CMEGShow2DFaceqv face;
  // The dialog works on copies, so leaving it without confirming changes nothing in the map. Once
  // accepted, the map has to be rebuilt, as its layout depends on both values.
  int autofit = m_map.m_stdProjection, size = m_map.m_layoutSize;
  if (!face.showDlgMapFramSiz(autofit, size)) return;
  m_map.m_stdProjection = autofit;
  m_map.m_layoutSize = size;
  m_map.rebuildMap();
  m_map.Invalidate(FALSE);
}

void CDlgSpctmContourFieldLine::OnShowHead() {
  m_map.m_showHead = m_map.m_showHead ? 0 : 1;
  Invalidate(FALSE);
}

// ---- Topographic flags ----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgSpctmTopographicFlags, CDlgSpctmMap)
IMPLEMENT_DYNAMIC(CDlgMegSpctmTopographicFlags, CDlgSpctmTopographicFlags)
IMPLEMENT_DYNAMIC(CDlgEegSpctmTopographicFlags, CDlgSpctmTopographicFlags)
BEGIN_MESSAGE_MAP(CDlgSpctmTopographicFlags, CDlgSpctmMap)
  ON_EN_CHANGE(IDC_SENSOR_SIZE, &CDlgSpctmTopographicFlags::OnRepaintErase)
  ON_EN_CHANGE(IDC_THRESHOLD, &CDlgSpctmTopographicFlags::OnRepaintErase)
  ON_EN_CHANGE(IDC_LEVELS, &CDlgSpctmTopographicFlags::OnRepaintErase)
END_MESSAGE_MAP()

CDlgSpctmTopographicFlags::CDlgSpctmTopographicFlags(UINT templateId, bool eeg, CWnd* parent)
    : CDlgSpctmMap(templateId, eeg, parent) {
  m_title = "Spectral Topography-Unknown";
}

void CDlgSpctmTopographicFlags::exchangeMapSettings(CDataExchange* pDX) {
  CDlgSpctmMap::exchangeMapSettings(pDX);
  // Here the two shared edits hold the extent of a flag in time points and frequency points, which
  // moveWindow uses as the width and height of the window.
  DDX_Text(pDX, IDC_THRESHOLD, m_map.m_flagWidth);
  DDX_Text(pDX, IDC_LEVELS, m_map.m_flagHeight);
}

// Unlike the field/line window, this one keeps no window of its own: the drawer's indices are the
// window, and its size comes from the flag settings.
int CDlgSpctmTopographicFlags::moveWindow(int dx, int dy) {
  if (!m_drawer || !m_map.checkCurrentTrial() || (dx == 0 && dy == 0)) return 0;
  CSpctmTrialqv* s = kindSpectrum();
  const INT64 nt = s ? s->getTrialSpctmTimePt() : 0, nf = s ? s->getTrialSpctmFreqPt() : 0;
  if (nt <= 0 || nf <= 0) return 0;
  // The drawer's own move first, then the window's extent.
  m_drawer->mouseMoveSpctm(dx, dy, m_kind);
  const INT64 w = m_map.m_flagWidth, h = m_map.m_flagHeight;
  // References into the drawer, so each correction below changes the drawer at once.
  INT64& tb = m_drawer->m_beginTimeIdx;
  INT64& fb = m_drawer->m_beginFreqIdx;
  tb += dx;
  // With nt = 200 and a flag 50 wide, a start of 160 is pulled back to 149 and the end becomes
  // 198. A flag 300 wide gives a negative start, which the next line raises to 0, and the end is
  // cut to 199.
  if (tb + w >= nt) tb = nt - w - 1;
  tb = std::max<INT64>(tb, 0);
  fb += dy;
  if (fb + h >= nf) fb = nf - h - 1;
  fb = std::max<INT64>(fb, 0);
  m_drawer->m_endTimeIdx = std::clamp<INT64>(tb + w - 1, 0, nt - 1);
  m_drawer->m_endFreqIdx = std::clamp<INT64>(fb + h - 1, 0, nf - 1);
  // s needs no test of its own here, because without a spectrum nt is 0 and the method has already
  // returned.
  if (m_linkOneSpctm) {
    s->setTrialSpctmSelectTime(tb, m_drawer->m_endTimeIdx);
    s->setTrialSpctmSelectFreq(fb, m_drawer->m_endFreqIdx);
  }
  if (m_map.m_autofitColor) m_map.autofitColorRange(m_map.m_chnlType);
  return 1;
}

bool CDlgSpctmTopographicFlags::animationTick() {
  if (!m_drawer) return false;
  // The stepping is left to the drawer, which holds this window's indices; it is also given the
  // link flag. The colour range is fitted after the step, so it belongs to the window about to be
  // drawn.
  if (!m_drawer->animateSpctm(m_map.m_stepTime, m_map.m_stepFreq, m_kind, m_linkOneSpctm)) return false;
  if (m_map.m_autofitColor) m_map.autofitColorRange(m_map.m_chnlType);
  return true;
}
