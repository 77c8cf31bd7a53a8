// The MEG and EEG windows of the time-domain 3D contour map.
#include "render3d/meg_render_contour_map_3d_d3d/DlgContourMap3DWaveform.h"

#include "afxui/Cursor.h"
#include "afxui/DataExchange.h"
#include "afxui/Menu.h"
#include "afxui/MessageMap.h"
#include "afxui/MouseInput.h"
#include "dataset/megdata/MEGDataqv.h"
#include "render3d/meg_sensor_source_3d_d3d/DlgWaveContourMapSet.h"

using afxui::Control;
using D = CDlgContourMap3DWave;

namespace {

// Lays out, registers and runs the MEG and EEG contour-map windows, which share all their code and
// differ by the sensor kind that picks dataset fields and map calls. Values live in three places:
// the dialog's controls, its fields, and the dataset together with the map control. loadValues
// carries them towards the controls, applyValues back. Menu items, buttons, check boxes and edits
// pass through OnCommand to runCommand, which changes the state and asks for a repaint. The dialog
// itself handles the mouse and hands presses and drags to the map in the map's own coordinates.
afxui::DialogTemplate mapTemplate(bool meg) {
  std::vector<afxui::DialogControl> rows = {
      {D::IDC_MIN, Control::Edit, "", 7, 7, 31, 14, ES_AUTOHSCROLL},
      {D::IDC_MAX, Control::Edit, "", 7, 26, 31, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Min", 42, 11, 20, 8},
      {IDC_STATIC, Control::Text, "Max", 42, 28, 20, 8},
  };
  const struct {
    int id;
    const char* text;
  } checks[] = {{D::IDC_AUTOFIT_COLOR, "Autofit Color"}, {D::IDC_AUTOFIT_PLACE, "Autofit  Place"},
                {D::IDC_SENSORS, "Sensors"},            {D::IDC_SENSOR_ACT, "Sensor Act"},
                {D::IDC_CONTOURMAP, "Contourmap"},      {D::IDC_CONTOUR_ACT, "Contour Act"},
                {D::IDC_MARK_SELECT, "Mark Select"}};
  int y = 45;
  for (const auto& c : checks) {
    rows.push_back({c.id, Control::CheckBox, c.text, 7, y, 59, 10, WS_TABSTOP});
    y += 15;
  }
  const struct {
    int id;
    const char* text;
  } buttons[] = {{D::IDC_DEFAULT, "Default"}, {D::IDC_COLOR_SETUP, "Color Setup"}, {D::IDC_RENDER_SETUP, "Render Setup"},
                 {D::IDC_UPDATE, "Update"},   {D::IDC_APPLY, "Apply"},             {IDOK, "OK"}};
  // The seven check boxes have their tops at 45 to 135 and end at 145, so the buttons start clear
  // of them; a further row there means moving this start.
  y = 155;
  for (const auto& b : buttons) {
    rows.push_back({b.id, b.id == IDOK ? Control::DefPushButton : Control::PushButton, b.text, 7, y, 50, 14});
    y += 17;
  }
  // The map fills the rest with a margin of 7: 76 + 284 = 360 of 367 across, 7 + 294 = 301 of 308
  // down.
  rows.push_back({D::IDC_MAP, Control::Text, "", 76, 7, 284, 294, SS_NOTIFY});
  return {.id = meg ? IDD_DLG_MEG_CNTMAP_3D_WAVE : IDD_DLG_EEG_CNTMAP_3D_WAVE,
          .caption = meg ? "MEG Wave 3D Contour Map" : "EEG Waveform 3D Contour Map",
          .cx = 367,
          .cy = 308,
          .fontName = "MS Sans Serif",
          .fontSize = 8,
          .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
          .controls = rows,
          .menu = IDM_CNTMAP_3D_WAVE};
}

const afxui::DialogTemplateRegistration registerMeg(mapTemplate(true));
const afxui::DialogTemplateRegistration registerEeg(mapTemplate(false));
const afxui::MenuTemplateRegistration registerMenu(
    {.id = IDM_CNTMAP_3D_WAVE,
     .items = {{0,
                "View",
                {{D::ID_VIEW_NORMAL, "Normal", {}},
                 {D::ID_VIEW_ROTATE, "Rotate", {}},
                 {D::ID_VIEW_MOVE, "Move", {}},
                 {D::ID_VIEW_ZOOM, "Zoom", {}},
                 {0, "", {}},
                 {D::ID_VIEW_SENSOR_SIZE, "Sensor Size", {}},
                 {0, "", {}},
                 {D::ID_VIEW_PICK, "Pick Sensor", {}}}},
               {0,
                "Option",
                {{0,
                  "Sensor Shape",
                  {{D::ID_SHAPE_CUBE, "Cube", {}}, {D::ID_SHAPE_BALL, "Ball", {}}, {D::ID_SHAPE_TORUS, "Torus", {}}}}}}}});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgContourMap3DWave, CDialogEx)
IMPLEMENT_DYNAMIC(CDlgMegContourMap3D, CDlgContourMap3DWave)
IMPLEMENT_DYNAMIC(CDlgMegContourMap3DWaveform, CDlgMegContourMap3D)
IMPLEMENT_DYNAMIC(CDlgEegWaveContourMap3D, CDlgContourMap3DWave)

BEGIN_MESSAGE_MAP(CDlgContourMap3DWave, CDialogEx)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETCURSOR()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgContourMap3DWave::CDlgContourMap3DWave(UINT id, int kind) : CDialogEx(id, nullptr), m_iKind(kind) {}

// Runs in both directions: UpdateData(TRUE) reads the controls into the fields, UpdateData(FALSE)
// writes them back. The first exchange also binds m_map to its window, so handlers that may run
// earlier test its handle.
void CDlgContourMap3DWave::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MAP, m_map);
  DDX_Text(pDX, IDC_MIN, m_dMin);
  DDX_Text(pDX, IDC_MAX, m_dMax);
  DDX_Check(pDX, IDC_AUTOFIT_COLOR, m_iAutofitColor);
  DDX_Check(pDX, IDC_AUTOFIT_PLACE, m_iAutofitPlace);
  DDX_Check(pDX, IDC_SENSORS, m_iSensors);
  DDX_Check(pDX, IDC_SENSOR_ACT, m_iSensorAct);
  DDX_Check(pDX, IDC_CONTOURMAP, m_iContourMap);
  DDX_Check(pDX, IDC_CONTOUR_ACT, m_iContourAct);
  DDX_Check(pDX, IDC_MARK_SELECT, m_iMarkSelect);
}

BOOL CDlgContourMap3DWave::OnInitDialog() {
  // The base call writes the fields into the edits, and their change notices must not reach
  // applyValues.
  m_bFilling = 1;
  CDialogEx::OnInitDialog();
  m_bFilling = 0;
  SetIcon(afxui::loadIcon(IDI_CNTMAP_3D_WAVE), TRUE);
  m_map.m_pWndOwner = this;
  m_bInitialised = 1;
  return TRUE;
}

CMEGDataqv* CDlgContourMap3DWave::dataset() { return m_map.m_pMEGData; }

// Returns a reference, so the same call serves loadValues for reading and applyValues for writing.
INT32& CDlgContourMap3DWave::selectMark() { return m_iKind == 0 ? m_map.m_iShowMegSelMark : m_map.m_iShowEegSelMark; }

bool CDlgContourMap3DWave::readRange(double& min, double& max) const {
  const CMEGDataqv* data = m_map.m_pMEGData;
  if (!data) return false;
  const CDatasetDisplay& d = data->getDisplaySettings();
  min = m_iKind == 0 ? d.maps.measureColourLow : d.electrodes.rangeLow;
  max = m_iKind == 0 ? d.maps.measureColourHigh : d.electrodes.rangeHigh;
  return true;
}

void CDlgContourMap3DWave::fillControls() {
  // Without a dataset this leaves both fields alone, and the controls show what the fields held
  // before, at first 0 and 100.
  readRange(m_dMin, m_dMax);
  // Filling changes the edits' texts; their change notices must not apply half-filled values.
  m_bFilling = 1;
  if (GetSafeHwnd()) UpdateData(FALSE);
  m_bFilling = 0;
}

// The switches come from the map control, while the range comes from the dataset through
// fillControls, which also writes everything to the window.
int CDlgContourMap3DWave::loadValues() {
  if (!dataset()) return 0;
  m_iSensors = m_map.m_iShowSensors;
  m_iSensorAct = m_map.m_iColorSensors;
  m_iAutofitColor = m_map.m_iAutofitColor;
  m_iAutofitPlace = m_map.m_iAutofitPlace;
  m_iContourMap = m_map.m_iShowSurface;
  m_iContourAct = m_map.m_iColorSurface;
  m_iMarkSelect = selectMark();
  fillControls();
  return 1;
}

int CDlgContourMap3DWave::applyValues() {
  // Reads the window first, or the stale fields would overwrite what the user has just entered.
  // Without a window the fields are applied as they stand.
  if (GetSafeHwnd()) UpdateData(TRUE);
  CMEGDataqv* data = dataset();
  if (!data) return 0;
  // Works on a copy of all display settings, so the other settings go back unchanged and the new
  // range takes effect only with setDisplaySettings.
  CDatasetDisplay d = data->getDisplaySettings();
  (m_iKind == 0 ? d.maps.measureColourLow : d.electrodes.rangeLow) = m_dMin;
  (m_iKind == 0 ? d.maps.measureColourHigh : d.electrodes.rangeHigh) = m_dMax;
  data->setDisplaySettings(d);
  m_map.m_iShowSensors = m_iSensors;
  m_map.m_iColorSensors = m_iSensorAct;
  m_map.m_iAutofitColor = m_iAutofitColor;
  m_map.m_iAutofitPlace = m_iAutofitPlace;
  m_map.m_iShowSurface = m_iContourMap;
  m_map.m_iColorSurface = m_iContourAct;
  selectMark() = m_iMarkSelect;
  return 1;
}

void CDlgContourMap3DWave::showAndLoad() {
  ShowWindow(SW_SHOW);
  loadValues();
  SetForegroundWindow();
}

// Only queues a paint, without erasing the background; the frame is drawn when the map handles
// WM_PAINT, after the running command has finished its changes.
void CDlgContourMap3DWave::repaintMap() {
  if (m_map.GetSafeHwnd()) m_map.Invalidate(FALSE);
}

void CDlgContourMap3DWave::refreshSettingsDialog() {
  CDlgWaveContourMapSet* settings =
      m_iKind == 0 ? static_cast<CDlgWaveContourMapSet*>(m_map.m_pDlgCntMapMeg) : m_map.m_pDlgCntMapEeg;
  if (settings && settings->GetSafeHwnd() && settings->IsWindowVisible()) settings->loadValues();
}

// True means the command is dealt with and OnCommand stops there. IDOK has no case here, so it
// goes on to the base class and from there to OnOK.
bool CDlgContourMap3DWave::runCommand(UINT id, UINT code) {
  CMEGDataqv* data = dataset();
  switch (id) {
    case ID_VIEW_NORMAL: m_map.m_iMouseMode = 300; return true;
    case ID_VIEW_ROTATE: m_map.m_iMouseMode = 301; return true;
    case ID_VIEW_ZOOM: m_map.m_iMouseMode = 302; return true;
    case ID_VIEW_MOVE: m_map.m_iMouseMode = 303; return true;
    case ID_VIEW_SENSOR_SIZE: m_map.m_iMouseMode = 407; return true;
    case ID_VIEW_PICK:
      // OnLButtonDown tests for this mode and picks a sensor at the press; the select mark is
      // switched on with it.
      m_map.m_iMouseMode = 403;
      selectMark() = 1;
      return true;
    // The shape is the distance from the cube's id: 32772 gives 0, 32773 gives 1 and 32774 gives
    // 2. The three ids must stay consecutive and in this order.
    case ID_SHAPE_CUBE:
    case ID_SHAPE_BALL:
    case ID_SHAPE_TORUS:
      (m_iKind == 0 ? m_map.m_iCoilShape : m_map.m_iEltShape) = INT32(id - ID_SHAPE_CUBE);
      repaintMap();
      refreshSettingsDialog();
      return true;
    // loadValues replaces the fields just read, so unsaved entries give way to the values of the
    // dataset and the map. Without a dataset it changes nothing and the entries stay.
    case IDC_UPDATE:
      UpdateData(TRUE);
      loadValues();
      return true;
    case IDC_APPLY:
      applyValues();
      if (m_iKind == 0) {
        m_map.cleanTriMegSnsVtx();
        m_map.triMegSnsFan11initx(data);
      } else {
        m_map.cleanTriEegEltVtx();
        m_map.triEegEltFan11initx(data);
      }
      repaintMap();
      return true;
    case IDC_DEFAULT:
      UpdateData(TRUE);
      m_map.autofitColor2MeasureData(data);
      // Comes after the fit, so that Min and Max show the range the dataset holds by then.
      loadValues();
      repaintMap();
      return true;
    case IDC_COLOR_SETUP:
      if (m_iKind == 0)
        m_map.showDlgCntMapSetMeg(&m_map, this);
      else
        m_map.showDlgCntMapSetEeg(&m_map, this);
      return true;
    case IDC_RENDER_SETUP:
      if (m_iKind == 0)
        m_map.setupMegSnsCoils3D(data);
      else
        m_map.setupEegElectrode3D(data);
      repaintMap();
      return true;
    case IDC_SENSORS:
      UpdateData(TRUE);
      if (data) {
        CDatasetDisplay d = data->getDisplaySettings();
        // Refers into the local copy. The click flips the dataset's own switch instead of copying
        // the check box: 0 becomes 1, and 1 or another non-zero value becomes 0.
        int& shown = m_iKind == 0 ? d.sensors.showSensors : d.electrodes.showElectrodes;
        shown = shown ? 0 : 1;
        data->setDisplaySettings(d);
      }
      repaintMap();
      return true;
    case IDC_CONTOURMAP:
    case IDC_CONTOUR_ACT:
      // The new surface switches must be in the map before checkSns3DRnd1 looks at it.
      applyValues();
      m_map.checkSns3DRnd1(data);
      repaintMap();
      refreshSettingsDialog();
      return true;
    case IDC_MIN:
    case IDC_MAX:
      if (code != EN_CHANGE) return false;
      // Notices caused by the program filling the edits count as handled but apply nothing. A
      // user's change falls through and is applied per keystroke: typing 12 into an empty Max
      // applies 1, then 12.
      if (!m_bInitialised || m_bFilling) return true;
      [[fallthrough]];
    case IDC_AUTOFIT_PLACE:
    case IDC_SENSOR_ACT:
    case IDC_MARK_SELECT:
    case IDC_AUTOFIT_COLOR:
      applyValues();
      repaintMap();
      refreshSettingsDialog();
      return true;
    default: return false;
  }
}

BOOL CDlgContourMap3DWave::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  const bool edit = id == IDC_MIN || id == IDC_MAX;
  // Menu commands carry 0 in the high word, the same value as BN_CLICKED, so one test admits menu
  // items and button clicks. Edits pass with their own codes, and runCommand picks out EN_CHANGE.
  if ((edit || code == BN_CLICKED) && runCommand(id, code)) return TRUE;
  return CDialogEx::OnCommand(wParam, lParam);
}

// The window is modeless, so it is hidden instead of ended; the map and its state remain for the
// next show. Nothing is applied here.
void CDlgContourMap3DWave::OnOK() { ShowWindow(SW_HIDE); }

BOOL CDlgContourMap3DWave::PreTranslateMessage(MSG* pMsg) {
  // The map sees each message first, but its answer is not used, so the dialog's normal handling
  // still follows.
  m_map.preTranslateMessage(pMsg);
  return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgContourMap3DWave::OnLButtonDown(UINT flags, CPoint point) {
  // Stored even for a press outside the map, because OnMouseWheel tests this point.
  m_ptLastMouse = point;
  if (!m_map.GetSafeHwnd()) return;
  CRect rect;
  m_map.GetWindowRect(&rect);
  ScreenToClient(&rect);
  if (!rect.PtInRect(point)) return;
  // The capture keeps moves coming when the pointer leaves the window, and it is also the sign by
  // which OnMouseMove knows a drag is on.
  SetCapture();
  // Converts by way of the screen: with the map at (120, 10) in the dialog, a press at (150, 40)
  // becomes (30, 30).
  CPoint local = point;
  ClientToScreen(&local);
  m_map.ScreenToClient(&local);
  m_map.m_ptMouseLast = local;
  m_map.m_ptAnchor = local;
  if (m_map.m_iMouseMode == 403) {
    m_map.pick3DSnsr02(local);
    repaintMap();
  }
}

void CDlgContourMap3DWave::OnMouseMove(UINT flags, CPoint point) {
  if (GetCapture() != this) return;
  BeginWaitCursor();
  CPoint local = point;
  ClientToScreen(&local);
  m_map.ScreenToClient(&local);
  m_map.mouseMoveSns(local);
  m_ptLastMouse = point;
  EndWaitCursor();
}

void CDlgContourMap3DWave::OnLButtonUp(UINT flags, CPoint point) {
  if (GetCapture() == this) ReleaseCapture();
}

BOOL CDlgContourMap3DWave::OnMouseWheel(UINT flags, short delta, CPoint point) {
  CRect client;
  GetClientRect(&client);
  // Tests the last press or drag point, which is in client coordinates, whereas Windows gives the
  // wheel's point in screen coordinates.
  if (!client.PtInRect(m_ptLastMouse)) return FALSE;
  BeginWaitCursor();
  m_map.mouseWheelSns(flags, delta, point);
  EndWaitCursor();
  return TRUE;
}

BOOL CDlgContourMap3DWave::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (m_map.OnSetCursor(window, hitTest, message)) return TRUE;
  return CDialogEx::OnSetCursor(window, hitTest, message);
}

void CDlgContourMap3DWave::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // A size message can arrive before the map control is bound to its window.
  if (!m_map.GetSafeHwnd()) return;
  CRect rect;
  m_map.GetWindowRect(&rect);
  ScreenToClient(&rect);
  // Keeps the top left corner and stretches the map to 10 pixels from the right and bottom edges:
  // with left 120 and cx 800 the width is 670, ending at 790.
  m_map.MoveWindow(rect.left, rect.top, cx - 10 - rect.left, cy - 10 - rect.top);
  repaintMap();
}
