// The MEG and EEG contour-map windows: templates, menu, settings applied at once, animation,
// resizing, clicks and the menu on the map, and the map frame settings.
#include "display/contourmap/DlgContourMap.h"

#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/Keyboard.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "dataset/megdata/MEGDataqv.h"
#include "display/contourmap/DlgMapFrameSettings.h"
#include "display/contourmap/MapPixels.h"

#include <algorithm>

using namespace contourdlg;

namespace {

using afxui::Control;

// The MK_SHIFT bit of a mouse message's key flags.
constexpr WPARAM shiftKeyFlag = 0x0004;

std::vector<afxui::DialogControl> mapWindowControls() {
  return {
      {IDC_STATIC, Control::GroupBox, "Type", 1, 2, 41, 52},
      {IDC_FIELD, Control::RadioButton, "Field", 7, 13, 30, 10, WS_GROUP},
      {IDC_LINE, Control::RadioButton, "Line", 7, 26, 30, 10},
      {IDC_BOTH, Control::RadioButton, "Both", 7, 39, 30, 10},
      {IDC_STATIC, Control::GroupBox, "Scale", 47, 2, 41, 52, WS_GROUP},
      {IDC_SCALE_2, Control::RadioButton, "2", 51, 13, 20, 10, WS_GROUP},
      {IDC_SCALE_512, Control::RadioButton, "512", 51, 26, 28, 10},
      {IDC_SCALE_768, Control::RadioButton, "768", 51, 39, 28, 10},
      {IDC_SENSOR, Control::CheckBox, "Sensor", 98, 2, 47, 10, WS_GROUP},
      {IDC_LABEL, Control::CheckBox, "Label & Info", 98, 15, 47, 10},
      {IDC_RADIOLOGY, Control::CheckBox, "Radiology... ", 98, 28, 47, 10},
      {IDC_AUTOFIT, Control::CheckBox, "Autofit", 98, 41, 47, 10},
      {IDC_STATIC, Control::Text, "Max", 150, 5, 23, 8},
      {IDC_STATIC, Control::Text, "View", 150, 23, 23, 8},
      {IDC_STATIC, Control::Text, "Level", 150, 41, 23, 8},
      {IDC_MAX, Control::Edit, "", 181, 2, 33, 14, ES_CENTER | ES_AUTOHSCROLL | ES_READONLY},
      {IDC_VIEW, Control::Edit, "", 181, 20, 33, 14, ES_CENTER | ES_AUTOHSCROLL},
      {IDC_LEVEL, Control::Edit, "", 181, 38, 33, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Sns Sz", 218, 4, 22, 8},
      {IDC_STATIC, Control::Text, "SelectB", 218, 24, 25, 8},
      {IDC_STATIC, Control::Text, "SelectE", 218, 41, 25, 8},
      {IDC_SENSOR_SIZE, Control::Edit, "", 245, 2, 33, 14, ES_AUTOHSCROLL},
      {IDC_SELECT_BEGIN, Control::Edit, "", 245, 20, 33, 14, ES_AUTOHSCROLL},
      {IDC_SELECT_END, Control::Edit, "", 245, 38, 33, 14, ES_AUTOHSCROLL},
      {IDC_ANIMATE, Control::PushButton, "Animate", 281, 2, 34, 14},
      {IDC_BEGIN_LATENCY, Control::Text, "0ms", 279, 23, 35, 8},
      {IDC_END_LATENCY, Control::Text, "1ms", 279, 40, 35, 8},
      {IDC_RESET, Control::PushButton, "Reset", 320, 2, 34, 14},
      {IDC_UPDATE, Control::PushButton, "Update", 320, 20, 34, 14},
      {IDC_APPLY, Control::PushButton, "Apply", 320, 38, 34, 14},
      {IDC_MAP, Control::Text, "", 5, 57, 358, 295},
  };
}

// Both windows take their layout and menu from here and differ only in the id, so a change to a
// control reaches the MEG and the EEG window alike.
afxui::DialogTemplate mapWindowTemplate(UINT id) {
  return {.id = id,
          .caption = "Countour Map",
          .cx = 367,
          .cy = 357,
          .fontName = "MS Sans Serif",
          .fontSize = 8,
          .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
          .controls = mapWindowControls(),
          .menu = IDM_MENU};
}

// Registration happens in the constructors of these namespace-scope objects. The ids are the IDD
// values that the window classes hand to their base constructor, which is how a window is matched
// with its template.
const afxui::DialogTemplateRegistration registerMegMap(mapWindowTemplate(CDlgContourMapMeg::IDD));
const afxui::DialogTemplateRegistration registerEegMap(mapWindowTemplate(CDlgContourMapEeg::IDD));

// The cursors of the selection and visibility modes, shared with the topographic wave window:
// a cross with a small box (selecting sensors) and a cross with a ring (switching them on and off).
const afxui::CursorResourceRegistration registerSelectionCursor(
    IDR_CURSOR_SELECTION, {{"       X       ", "       X       ", "       X       ", "       X       ",
                            "       X       ", "       X       ", "       X       ", "XXXXXXXXXXXXXXX",
                            "       X       ", "       X  XXXXX", "       X  XoooX", "       X  XoooX",
                            "       X  XoooX", "       X  XXXXX", "       X       "},
                           CPoint(7, 7)});
// Both pictures are 15 by 15, and the hot spot (7, 7), counted from 0, is the point where the arms
// of the cross meet. A picture of another size needs its hot spot moved with it.
const afxui::CursorResourceRegistration registerVisibilityCursor(
    IDR_CURSOR_VISIBILITY, {{"       X       ", "       X       ", "       X       ", "       X       ",
                             "       X       ", "       X       ", "       X       ", "XXXXXXXXXXXXXXX",
                             "       X       ", "       X   XXX ", "       X  XoooX", "       X  XoXoX",
                             "       X  XoooX", "       X   XXX ", "       X       "},
                            CPoint(7, 7)});

const afxui::MenuItem separator{0, "", {}};
// The literal ids 3122 to 3125 are the range ID_SENSOR_WIDE_1 to ID_SENSOR_WIDE_4 of the message
// map. They and the name lengths 3138 to 3140 must stay consecutive, because the handlers compute
// the setting from the distance to the first id. Entries with id 0 open a submenu or separate
// items and send no command of their own.
const afxui::MenuTemplateRegistration registerMapWindowMenu({
    .id = IDM_MENU,
    .items = {
        {0, "Waveform", {{ID_SHOW_FROM_SENSOR, "Show from Sensor...", {}}, separator, {ID_SHOW_TIME_INFO, "Show Time Information", {}}}},
        {0,
         "View",
         {{0,
           "Work Mode",
           {{ID_TYPICAL_VIEW, "Typical View", {}},
            {ID_SWITCH_SENSOR_SELECTION, "Switch Sensor Selection", {}},
            {ID_SWITCH_SENSOR_VIEW, "Switch Sensor View", {}}}},
          separator,
          {0,
           "Set Sensor Wide",
           {{3122, "Sensor Wide 1", {}}, {3123, "Sensor Wide 2", {}}, {3124, "Sensor Wide 3", {}}, {3125, "Sensor Wide 4", {}}}},
          separator,
          {0, "Set Sensor Name", {{ID_NAME_MONO, "Mono-color", {}}, {ID_NAME_SPATIAL, "Spatial-color", {}}}},
          {ID_SENSOR_NAME_FONT, "Sensor Name Font", {}},
          {0,
           "Sensor Name Length",
           {{ID_NAME_RIGHT_4, "Right 4", {}}, {ID_NAME_LEFT_4, "Left 4", {}}, {ID_NAME_ALL, "All Name", {}}}},
          separator,
          {ID_COLOUR_SCALE, "Switch Field Color Scale", {}},
          separator,
          {ID_ELLIPSE_CLIP, "Ellipse Clip", {}},
          separator,
          {ID_SETUP_PARAMETERS, "Setup Paramaters", {}}}},
    }});

}  // namespace

template <class Base>
const ::afxui::MessageMap* CDlgContourMapT<Base>::GetMessageMap() const {
  return GetThisMessageMap();
}

template <class Base>
const ::afxui::MessageMap* CDlgContourMapT<Base>::GetThisMessageMap() {
  using ThisClass = CDlgContourMapT<Base>;
  // Built on the first call, once for each Base, and chained to the map of Base for whatever is
  // not listed. Ranges of a single id are used where the handler needs the id as an argument, as
  // OnWorkMode and OnNameColours do; plain ON_COMMAND passes none. WM_LBUTTONDOWN goes through
  // ON_MESSAGE so that its handler gets the raw parameters, which it hands on to DefWindowProc.
  static const ::afxui::MessageMap messageMap(
      Base::GetThisMessageMap(),
      {ON_BN_CLICKED(IDC_FIELD, &ThisClass::OnMapType)
       ON_BN_CLICKED(IDC_LINE, &ThisClass::OnMapType)
       ON_BN_CLICKED(IDC_BOTH, &ThisClass::OnMapType)
       ON_BN_CLICKED(IDC_SCALE_2, &ThisClass::OnColourMode)
       ON_BN_CLICKED(IDC_SCALE_512, &ThisClass::OnColourMode)
       ON_BN_CLICKED(IDC_SCALE_768, &ThisClass::OnColourMode)
       ON_BN_CLICKED(IDC_SENSOR, &ThisClass::OnSensorChecks)
       ON_BN_CLICKED(IDC_LABEL, &ThisClass::OnSensorChecks)
       ON_BN_CLICKED(IDC_RADIOLOGY, &ThisClass::OnSensorChecks)
       ON_BN_CLICKED(IDC_AUTOFIT, &ThisClass::onApply)
       ON_BN_CLICKED(IDC_APPLY, &ThisClass::onApply)
       ON_BN_CLICKED(IDC_UPDATE, &ThisClass::OnUpdate)
       ON_BN_CLICKED(IDC_RESET, &ThisClass::OnReset)
       ON_BN_CLICKED(IDC_ANIMATE, &ThisClass::OnAnimate)
       ON_EN_CHANGE(IDC_VIEW, &ThisClass::OnChangeView)
       ON_EN_CHANGE(IDC_LEVEL, &ThisClass::OnChangeLevel)
       ON_EN_CHANGE(IDC_SENSOR_SIZE, &ThisClass::OnChangeSensorSize)
       ON_EN_CHANGE(IDC_MAX, &ThisClass::OnChangeMax)
       ON_EN_CHANGE(IDC_SELECT_BEGIN, &ThisClass::OnChangeSelect)
       ON_EN_CHANGE(IDC_SELECT_END, &ThisClass::OnChangeSelect)
       ON_WM_TIMER()
       ON_WM_SIZE()
       ON_WM_CONTEXTMENU()
       ON_MESSAGE(WM_LBUTTONDOWN, &ThisClass::OnLButtonDown)
       ON_WM_SETCURSOR()
       ON_COMMAND(ID_SHOW_FROM_SENSOR, &ThisClass::OnShowFromSensor)
       ON_COMMAND(ID_SHOW_TIME_INFO, &ThisClass::OnShowTimeInfo)
       ON_COMMAND_RANGE(ID_TYPICAL_VIEW, ID_TYPICAL_VIEW, &ThisClass::OnWorkMode)
       ON_COMMAND_RANGE(ID_SWITCH_SENSOR_SELECTION, ID_SWITCH_SENSOR_SELECTION, &ThisClass::OnWorkMode)
       ON_COMMAND_RANGE(ID_SWITCH_SENSOR_VIEW, ID_SWITCH_SENSOR_VIEW, &ThisClass::OnWorkMode)
       ON_COMMAND_RANGE(ID_SENSOR_WIDE_1, ID_SENSOR_WIDE_4, &ThisClass::OnSensorWide)
       ON_COMMAND_RANGE(ID_NAME_MONO, ID_NAME_MONO, &ThisClass::OnNameColours)
       ON_COMMAND_RANGE(ID_NAME_SPATIAL, ID_NAME_SPATIAL, &ThisClass::OnNameColours)
       ON_COMMAND(ID_SENSOR_NAME_FONT, &ThisClass::OnSensorNameFont)
       ON_COMMAND_RANGE(ID_NAME_RIGHT_4, ID_NAME_ALL, &ThisClass::OnNameLength)
       ON_COMMAND(ID_COLOUR_SCALE, &ThisClass::OnColourScale)
       ON_COMMAND(ID_ELLIPSE_CLIP, &ThisClass::OnEllipseClip)
       ON_COMMAND(ID_SETUP_PARAMETERS, &ThisClass::OnSetupParameters)});
  return &messageMap;
}

template <class Base>
void CDlgContourMapT<Base>::DoDataExchange(CDataExchange* pDX) {
  Base::DoDataExchange(pDX);
  // The first exchange attaches map and animateButton to their controls; until then map has no
  // window handle, which is why OnSize and OnContextMenu test for one.
  DDX_Control(pDX, IDC_MAP, map);
  DDX_Control(pDX, IDC_ANIMATE, animateButton);
  // The member receives the position in the group: choosing "768" sets scale to 2, and its default
  // of 1 stands for "512".
  DDX_Radio(pDX, IDC_FIELD, mapKind);
  DDX_Radio(pDX, IDC_SCALE_2, scale);
  DDX_Check(pDX, IDC_SENSOR, showSensorsCheck);
  DDX_Check(pDX, IDC_LABEL, showNamesCheck);
  DDX_Check(pDX, IDC_RADIOLOGY, radiologyCheck);
  DDX_Check(pDX, IDC_AUTOFIT, autofitCheck);
  DDX_Text(pDX, IDC_MAX, maxValue);
  DDX_Text(pDX, IDC_VIEW, viewValue);
  DDX_Text(pDX, IDC_LEVEL, levelValue);
  DDX_Text(pDX, IDC_SENSOR_SIZE, sensorSize);
  DDX_Text(pDX, IDC_SELECT_BEGIN, selectBegin);
  DDX_Text(pDX, IDC_SELECT_END, selectEnd);
  DDX_Text(pDX, IDC_BEGIN_LATENCY, beginLatency);
  DDX_Text(pDX, IDC_END_LATENCY, endLatency);
}

template <class Base>
BOOL CDlgContourMapT<Base>::OnInitDialog() {
  // The base class runs the first UpdateData(FALSE), so after this call the controls show the
  // members' values and map is attached to its window.
  Base::OnInitDialog();
  this->SetIcon(afxui::loadIcon(IDI_MAP_WINDOW), TRUE);
  // Clicks on the map (a static control) come to the dialog, as on Windows.
  afxui::routeMouseMessages(this, false);
  return TRUE;
}

template <class Base>
CMEGDataqv* CDlgContourMapT<Base>::dataset() {
  // The map's dataset pointer is refreshed before every use instead of being kept in the dialog.
  // The result can be null, so callers test it first.
  map.updateMEGData();
  return map.megData;
}

template <class Base>
void CDlgContourMapT<Base>::showMembers() {
  this->UpdateData(FALSE);
}

template <class Base>
void CDlgContourMapT<Base>::writeLatencies() {
  CMEGDataqv* d = dataset();
  // Without a dataset the two texts keep what they last showed.
  if (!d) return;
  INT64 b = 0, e = 0;
  d->getSelect(b, e);
  // The latency comes in seconds and is shown in milliseconds: 0.1 becomes "100.000ms". Only the
  // members change here; the caller has to run showMembers to bring them to the window.
  beginLatency.Format("%0.3fms", d->getLatency4ptSecond(b) * 1000);
  endLatency.Format("%0.3fms", d->getLatency4ptSecond(e) * 1000);
}

template <class Base>
void CDlgContourMapT<Base>::loadMapSettings() {
  // The members are filled straight from the map without reading the controls, so the final
  // showMembers replaces whatever the form held.
  showSensorsCheck = map.showSensors;
  radiologyCheck = map.mirrorX;
  showNamesCheck = map.showSensorNames;
  autofitCheck = map.autoLevel;
  maxValue = map.grid.maxAbs;
  viewValue = map.viewLevel;
  sensorSize = map.sensorRadius;
  mapKind = map.mapType;
  levelValue = map.levelCount;
  scale = map.colourMode;
  CString title;
  // A grid of 50 columns and 40 rows with values from -12.5 to 30 gives "Map Size:(50~40)
  // Value:(-12.500~30.000)".
  title.Format("Map Size:(%d~%d) Value:(%.3f~%0.3f)", map.grid.columns, map.grid.rows, map.grid.gridMin,
               map.grid.gridMax);
  this->SetWindowText(title);
  if (CMEGDataqv* d = dataset()) {
    d->getSelect(selectBegin, selectEnd);
    writeLatencies();
  }
  showMembers();
}

template <class Base>
void CDlgContourMapT<Base>::saveMapSettings() {
  // The controls must be read first, or the map would be given the values of the previous
  // exchange.
  this->UpdateData(TRUE);
  map.showSensors = showSensorsCheck;
  map.mirrorX = radiologyCheck;
  map.mapType = mapKind;
  map.showSensorNames = showNamesCheck;
  map.levelCount = levelValue;
  map.autoLevel = autofitCheck;
  map.colourMode = scale;
  map.viewLevel = viewValue;
  map.sensorRadius = sensorSize;
  // The selection belongs to the dataset, not to the map, so it is stored only when there is one;
  // the settings above are kept either way.
  if (CMEGDataqv* d = dataset()) d->setSelect(selectBegin, selectEnd);
}

template <class Base>
void CDlgContourMapT<Base>::onApply() {
  CWaitCursor wait;
  this->UpdateData(TRUE);
  saveMapSettings();
  // The picture, the field and the grid are dropped only when the map reports that its data could
  // be updated; rebuildMap and the repaint follow in both cases.
  if (map.updateMEGData()) {
    map.releaseMemoryDC();
    map.resetField();
    map.resetGrid();
  }
  map.rebuildMap();
  map.Invalidate(FALSE);
  // This writes back the members as they are and does not reload them from the map, so "Max" and
  // the caption are not refreshed here; loadMapSettings does that.
  showMembers();
}

template <class Base>
void CDlgContourMapT<Base>::OnMapType() {
  CWaitCursor wait;
  this->UpdateData(TRUE);
  saveMapSettings();
  // A new map type asks for a repaint only; field and grid are not rebuilt here, unlike in
  // onApply.
  map.Invalidate(FALSE);
  showMembers();
}

template <class Base>
void CDlgContourMapT<Base>::OnColourMode() {
  this->UpdateData(TRUE);
  saveMapSettings();
  map.Invalidate(TRUE);
  showMembers();
}

template <class Base>
void CDlgContourMapT<Base>::OnSensorChecks() {
  saveMapSettings();
  map.Invalidate(TRUE);
}

template <class Base>
void CDlgContourMapT<Base>::OnChangeView() {
  const double before = viewValue;
  this->UpdateData(TRUE);
  // Programmatic writes to the field arrive here as well. They read back the value the member
  // already has and end at this test, so only a real change reaches the map.
  if (viewValue == before) return;
  saveMapSettings();
  map.Invalidate(FALSE);
}

template <class Base>
void CDlgContourMapT<Base>::OnChangeLevel() {
  const int before = levelValue;
  this->UpdateData(TRUE);
  // With levelValue at 16, a rewrite of "16" stops here, while typing 20 stores 20 in
  // map.levelCount and repaints.
  if (levelValue == before) return;
  saveMapSettings();
  map.Invalidate(FALSE);
}

template <class Base>
void CDlgContourMapT<Base>::OnChangeSensorSize() {
  const int before = sensorSize;
  this->UpdateData(TRUE);
  if (sensorSize == before) return;
  saveMapSettings();
  map.Invalidate(FALSE);
}

template <class Base>
void CDlgContourMapT<Base>::OnChangeMax() {
  saveMapSettings();
  map.Invalidate(FALSE);
}

template <class Base>
void CDlgContourMapT<Base>::OnChangeSelect() {
  // Begin and end share this handler, so both old values are kept and either one differing counts
  // as a change.
  const INT64 begin = selectBegin, end = selectEnd;
  this->UpdateData(TRUE);
  if (selectBegin == begin && selectEnd == end) return;
  if (CMEGDataqv* d = dataset()) {
    // The selection goes straight to the dataset, without saveMapSettings. This handler neither
    // rebuilds nor invalidates the map; Apply does both.
    d->setSelect(selectBegin, selectEnd);
    writeLatencies();
  }
  // Writing the fields raises their change message again; the values then equal the members and
  // the comparison above ends the round.
  showMembers();
}

template <class Base>
void CDlgContourMapT<Base>::OnUpdate() {
  this->UpdateData(TRUE);
  // This is how "Max", the caption and the other fields catch up with the map after Apply or
  // Reset, which do not reload them.
  loadMapSettings();
}

template <class Base>
void CDlgContourMapT<Base>::OnReset() {
  // Reset works from the settings already in the map: the controls are not read first, and field
  // and grid are dropped unconditionally. The rebuild has to come after these three calls so that
  // it starts from the fresh state.
  map.project2DPlane(-1, 1);
  map.resetField();
  map.resetGrid();
  map.rebuildMap();
  map.Invalidate(TRUE);
}

template <class Base>
void CDlgContourMapT<Base>::OnAnimate() {
  // The form is taken in before the first tick, because OnTimer does not read the controls.
  saveMapSettings();
  // The timer is removed in both directions: stopping needs it, and starting must not leave an
  // earlier timer running beside the new one.
  this->KillTimer(timerId);
  if (map.animating) {
    map.animating = 0;
    animateButton.SetWindowText(CString("Animate..."));
  } else {
    // A period of 0 or less becomes 1. Without the clamp a negative period would turn into a huge
    // unsigned one: -5 would be 4294967291 ms.
    timerId = this->SetTimer(animationTimer, static_cast<UINT>(std::max(1, map.animationPeriod)));
    map.animating = 1;
    animateButton.SetWindowText(CString("Stop..."));
  }
}

// A step of the animation. The controls are not read here: every change of them was taken in
// when it was made, and a field that does not parse would otherwise raise its message on every
// tick. Messages of the map come once (QuietMessages).
template <class Base>
void CDlgContourMapT<Base>::OnTimer(UINT_PTR id) {
  if (id != animationTimer) {
    Base::OnTimer(id);
    return;
  }
  CStaticContourMap::QuietMessages quiet(map);
  CMEGDataqv* d = map.updateMEGData() ? map.megData : nullptr;
  // A tick without data is skipped, but the timer goes on, so the animation resumes when data is
  // there again.
  if (!d) return;
  d->nextSelect(1, true);
  d->getSelect(selectBegin, selectEnd);
  writeLatencies();
  // The order counts: the dataset moves to its next selection first, then the members and
  // latencies follow it, and only then is the map brought up to date and repainted.
  map.updateForNewSelection();
  map.Invalidate(FALSE);
  map.animating = 1;
  animateButton.SetWindowText(CString("Stop..."));
  showMembers();
}

template <class Base>
void CDlgContourMapT<Base>::OnSize(UINT type, int cx, int cy) {
  Base::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the window is still being created, before the data exchange has
  // attached the map.
  if (!map.GetSafeHwnd()) return;
  CRect r;
  map.GetWindowRect(&r);
  this->ScreenToClient(&r);
  // The upper left corner stays and the other edges keep 10 pixels to the window border: with cx
  // 600 and r.left 8 the map is 582 wide. A minimised window reports 0 by 0, where the difference
  // is negative and the clamp gives an empty map.
  map.MoveWindow(r.left, r.top, std::max(0, cx - 10 - r.left), std::max(0, cy - 10 - r.top));
  map.releaseMemoryDC();
  map.Invalidate(FALSE);
}

template <class Base>
CPoint CDlgContourMapT<Base>::toMap(CPoint dialogPoint) {
  CPoint p = dialogPoint;
  // The conversion goes through screen coordinates, which both windows share. If the map's client
  // area starts at (8, 92) in the dialog, the point (108, 192) becomes (100, 100).
  this->ClientToScreen(&p);
  map.ScreenToClient(&p);
  return p;
}

template <class Base>
LRESULT CDlgContourMapT<Base>::OnLButtonDown(WPARAM flags, LPARAM point) {
  // Kept in the dialog's client coordinates; OnContextMenu relies on that when it compares the
  // point with the map's rectangle.
  lastClickPoint = pointFromLParam(point);
  const bool shift = (flags & shiftKeyFlag) != 0 || GetKeyState(VK_SHIFT) < 0;
  // Mode 2, or Shift in whichever mode, sets the third argument, and mode 3 sets the fourth; Shift
  // in mode 3 therefore sets both.
  map.pickSensor(toMap(lastClickPoint), map.mirrorX != 0, map.workMode == 2 || shift, map.workMode == 3);
  map.releaseMemoryDC();
  map.Invalidate(FALSE);
  return this->DefWindowProc(WM_LBUTTONDOWN, flags, point);
}

// The map's menu opens only over the map, after a left click on it: its commands act on the
// channel that click made current.
template <class Base>
void CDlgContourMapT<Base>::OnContextMenu(CWnd*, CPoint point) {
  if (!map.GetSafeHwnd()) return;
  CRect r;
  map.GetWindowRect(&r);
  this->ScreenToClient(&r);
  // The test uses the last left click, not the point of this message. WM_CONTEXTMENU gives its
  // point in screen coordinates and it is passed on unchanged, while the click is converted for
  // the map.
  if (!r.PtInRect(lastClickPoint)) return;
  map.showContextMenu(point, toMap(lastClickPoint));
}

template <class Base>
void CDlgContourMapT<Base>::OnShowFromSensor() {
  map.wavesFromSensor = map.wavesFromSensor ? 0 : 1;
  // This switch takes the full Apply path, so the form is also read and the map rebuilt, whereas
  // OnShowTimeInfo only repaints.
  onApply();
}

template <class Base>
void CDlgContourMapT<Base>::OnShowTimeInfo() {
  map.showTimeInfo = map.showTimeInfo ? 0 : 1;
  map.Invalidate(FALSE);
}

template <class Base>
void CDlgContourMapT<Base>::OnWorkMode(UINT id) {
  if (id == ID_TYPICAL_VIEW) {
    map.workMode = 1;
  } else if (id == ID_SWITCH_SENSOR_SELECTION) {
    map.workMode = 2;
    // Entering the selection mode also sets the pen to the width of "Sensor Wide 4". No branch
    // here restores the earlier width on leaving the mode.
    map.sensorPenWidth = 4;
  } else {
    map.workMode = 3;
  }
}

template <class Base>
void CDlgContourMapT<Base>::OnSensorWide(UINT id) {
  // The distance from the first id gives the width: 3124 - 3122 + 1 = 3.
  map.sensorPenWidth = static_cast<int>(id - ID_SENSOR_WIDE_1) + 1;
  map.Invalidate(TRUE);
}

template <class Base>
void CDlgContourMapT<Base>::OnNameColours(UINT id) {
  map.spatialNameColours = id == ID_NAME_SPATIAL ? 1 : 0;
  map.Invalidate(TRUE);
}

template <class Base>
void CDlgContourMapT<Base>::OnSensorNameFont() {
  map.chooseSensorNameFont();
  map.Invalidate(TRUE);
}

template <class Base>
BOOL CDlgContourMapT<Base>::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (map.workMode == 2 || map.workMode == 3) {
    const UINT cursor = map.workMode == 2 ? IDR_CURSOR_SELECTION : IDR_CURSOR_VISIBILITY;
    ::SetCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(cursor)));
    // TRUE ends the handling of the message, so the base class does not put its own cursor back.
    // The hit test is not looked at, so the mode's cursor also applies over the controls, not just
    // over the map.
    return TRUE;
  }
  return Base::OnSetCursor(window, hitTest, message);
}

template <class Base>
void CDlgContourMapT<Base>::OnNameLength(UINT id) {
  // Right 4, Left 4 and All Name become 1, 2 and 3; the id 3139, for example, gives 2.
  map.nameLength = static_cast<int>(id - ID_NAME_RIGHT_4) + 1;
  map.Invalidate(TRUE);
}

template <class Base>
void CDlgContourMapT<Base>::OnColourScale() {
  map.showColourScale = map.showColourScale ? 0 : 1;
  map.Invalidate(TRUE);
}

template <class Base>
void CDlgContourMapT<Base>::OnEllipseClip() {
  map.ellipseClip = map.ellipseClip ? 0 : 1;
  map.releaseMemoryDC();
  map.Invalidate(TRUE);
}

template <class Base>
void CDlgContourMapT<Base>::OnSetupParameters() {
  CDlgMapFrameSettings settings(this);
  settings.autofit = map.useStdProjection;
  settings.size = map.layoutSize;
  settings.keepMinimum = map.keepMinSearchRange;
  settings.range = map.minSearchRange;
  // The dialog edits its own copies, so leaving it with Cancel changes nothing in the map.
  if (settings.DoModal() != IDOK) return;
  map.useStdProjection = settings.autofit;
  map.layoutSize = settings.size;
  map.keepMinSearchRange = settings.keepMinimum;
  // The dialog holds the range as a double and the map takes an integer.
  map.minSearchRange = contourmap::truncInt(settings.range);
  map.rebuildMap();
  map.Invalidate(FALSE);
}

// The member functions are defined in this source file, not in the header, so other sources can
// link only to the instantiations listed here. A window on a further base class needs its own
// line.
template class CDlgContourMapT<CDialog>;
template class CDlgContourMapT<CDialogEx>;

// The runtime class names CDialog as its base because the template between them declares none. The
// message map does name the template, and through it this class with its empty map gets all the
// handlers.
IMPLEMENT_DYNAMIC(CDlgContourMapMeg, CDialog)
BEGIN_MESSAGE_MAP(CDlgContourMapMeg, CDlgContourMapT<CDialog>)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgContourMapEeg, CDialogEx)
BEGIN_MESSAGE_MAP(CDlgContourMapEeg, CDlgContourMapT<CDialogEx>)
END_MESSAGE_MAP()
