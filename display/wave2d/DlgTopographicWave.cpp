// The topographic wave dialogs.
#include "display/wave2d/DlgTopographicWave.h"

#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "afxui/MouseInput.h"
#include "ui/DlgPenSetup.h"

#include <algorithm>

namespace {

// Drives a map of waves drawn at sensor positions, from a panel of boxes and a menu. The map
// object holds the settings that count: readMapSettings copies them into the dialog's members and
// boxes, and writeMapSettings reads the boxes and stores them back. Menu commands change the map
// directly through accessors that return references. Most changes end by invalidating the map
// window; Apply and Reset also rebuild the map. Mouse clicks reach the dialog, which converts them
// to map coordinates and lets the work mode decide what a click on a sensor does.
enum : int {
  IDC_SIZE = 1014,
  IDC_DURATION = 1016,
  IDC_START = 1027,
  IDC_END = 1028,
  IDC_START_TIME = 1029,
  IDC_END_TIME = 1030,
  IDC_AUTOFIT = 3024,
  IDC_NAMES = 3025,
  IDC_SENSORS = 3026,
  IDC_ZOOM_TIME = 3037,
  IDC_ZOOM_AMPLITUDE = 3043,
  IDC_SENSOR_SIZE = 3047,
  IDC_MAP = 3075,
  IDC_RESET = 3091,
  IDC_GET_SELECT = 3092,
  IDC_RADIOLOGY = 3103,
  IDC_APPLY = 3009,
  IDC_ZOOM_AMPLITUDE_SPIN = 3171,
  IDC_ZOOM_TIME_SPIN = 3172,
  IDC_SENSOR_SIZE_SPIN = 3173,
  ID_WAVES_FROM_SENSOR = 3100,
  ID_TIME_INFORMATION = 3115,
  ID_BACKGROUND_WHITE = 3171,
  ID_BACKGROUND_BLACK = 3172,
  ID_PEN_WHITE = 3173,
  ID_PEN_BLACK = 3174,
  ID_SENSOR_WIDE_1 = 3122,
  ID_SENSOR_WIDE_4 = 3125,
  ID_TYPICAL_VIEW = 3127,
  ID_SWITCH_SELECTION = 3129,
  ID_SWITCH_VIEW = 3135,
  ID_MONO_COLOUR = 3132,
  ID_SPATIAL_COLOUR = 3134,
  ID_SENSOR_NAME_FONT = 3136,
  ID_RIGHT_4 = 3138,
  ID_ALL_NAME = 3140,
  IDI_DIALOG = 3128,
  IDR_CURSOR_SELECTION = 3101,
  IDR_CURSOR_VISIBILITY = 3133,
};

constexpr WPARAM kShiftDown = 0x0004;  // MK_SHIFT of a mouse message

using afxui::Control;

// Both wave dialogs share this layout and differ in id and caption. The map is a plain static
// control; OnInitDialog routes its mouse messages to the dialog, and OnSize stretches it with the
// frame.
afxui::DialogTemplate waveTemplate(UINT id, const char* caption) {
  return {.id = id,
          .caption = caption,
          .cx = 368,
          .cy = 358,
          .fontName = "MS Sans Serif",
          .fontSize = 8,
          .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
          .controls = {
              {IDC_SENSORS, Control::CheckBox, "Sensor", 5, 4, 45, 10, WS_TABSTOP},
              {IDC_NAMES, Control::CheckBox, "Label & Info", 5, 17, 55, 10, WS_TABSTOP},
              {IDC_RADIOLOGY, Control::CheckBox, "Radiology... ", 5, 30, 55, 10, WS_TABSTOP},
              {IDC_AUTOFIT, Control::CheckBox, "Autofit", 5, 43, 45, 10, WS_TABSTOP},
              {IDC_STATIC, Control::Text, "Sensor Siz", 64, 6, 36, 8},
              {IDC_SENSOR_SIZE, Control::Edit, "", 102, 4, 28, 12, ES_AUTOHSCROLL | WS_TABSTOP},
              {IDC_SENSOR_SIZE_SPIN, Control::Spin, "", 130, 4, 8, 12},
              {IDC_STATIC, Control::Text, "Zoom Time", 64, 22, 36, 8},
              {IDC_ZOOM_TIME, Control::Edit, "", 102, 20, 28, 12, ES_AUTOHSCROLL | WS_TABSTOP},
              {IDC_ZOOM_TIME_SPIN, Control::Spin, "", 130, 20, 14, 12, UDS_HORZ},
              {IDC_STATIC, Control::Text, "Zoom Ampli", 64, 38, 36, 8},
              {IDC_ZOOM_AMPLITUDE, Control::Edit, "", 102, 36, 28, 12, ES_AUTOHSCROLL | WS_TABSTOP},
              {IDC_ZOOM_AMPLITUDE_SPIN, Control::Spin, "", 130, 36, 8, 12},
              {IDC_STATIC, Control::Text, "Start", 150, 6, 22, 8},
              {IDC_START, Control::Edit, "", 174, 4, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP},
              {IDC_START_TIME, Control::Edit, "", 218, 4, 40, 12, ES_READONLY},
              {IDC_STATIC, Control::Text, "End", 150, 22, 22, 8},
              {IDC_END, Control::Edit, "", 174, 20, 40, 12, ES_AUTOHSCROLL | WS_TABSTOP},
              {IDC_END_TIME, Control::Edit, "", 218, 20, 40, 12, ES_READONLY},
              {IDC_STATIC, Control::Text, "Size", 150, 38, 22, 8},
              {IDC_SIZE, Control::Edit, "", 174, 36, 40, 12, ES_READONLY},
              {IDC_DURATION, Control::Edit, "", 218, 36, 40, 12, ES_READONLY},
              {IDC_GET_SELECT, Control::PushButton, "Get Select", 266, 4, 45, 14, WS_TABSTOP},
              {IDC_RESET, Control::PushButton, "Reset", 316, 4, 45, 14, WS_TABSTOP},
              {IDC_APPLY, Control::PushButton, "Apply", 316, 22, 45, 14, WS_TABSTOP},
              {IDC_MAP, Control::Text, "", 5, 58, 358, 295, SS_SUNKEN},
          },
          .menu = CDlgTopographicWave::IDR_MENU};
}

// Each subclass has its own template id, so the two dialogs can be registered side by side.
const afxui::DialogTemplateRegistration registerMegWaves(waveTemplate(CDlgTopographicWaveMeg::IDD, "MEG Topographic Waves"));
const afxui::DialogTemplateRegistration registerEegWaves(waveTemplate(CDlgTopographicWaveEeg::IDD, "Topographic Waves"));

// Sensor Wide 1 to 4 (3122 to 3125) and the name lengths (3138 to 3140) must stay consecutive, as
// their handlers compute the setting from the id. Ids 3171 to 3173 also belong to the arrow
// controls; the two uses stay apart because menu choices arrive as commands and arrow steps as
// notifications in OnNotify.
const afxui::MenuTemplateRegistration registerWaveMenu({
    .id = CDlgTopographicWave::IDR_MENU,
    .items = {{0,
               "Waveform",
               {{ID_WAVES_FROM_SENSOR, "Show from Sensor...", {}},
                {ID_TIME_INFORMATION, "Show Time Information", {}},
                {ID_BACKGROUND_WHITE, "Background White", {}},
                {ID_PEN_WHITE, "Pen for background Wite", {}},
                {ID_BACKGROUND_BLACK, "Background Black", {}},
                {ID_PEN_BLACK, "Pen for Background Black", {}}}},
              {0,
               "View",
               {{0, "Work Mode",
                 {{ID_TYPICAL_VIEW, "Typical View", {}},
                  {ID_SWITCH_SELECTION, "Switch Sensor Selection", {}},
                  {ID_SWITCH_VIEW, "Switch Sensor View", {}}}},
                {0, "Set Sensor Wide",
                 {{3122, "Sensor Wide 1", {}}, {3123, "Sensor Wide 2", {}}, {3124, "Sensor Wide 3", {}},
                  {3125, "Sensor Wide 4", {}}}},
                {0, "Set Sensor Name", {{ID_MONO_COLOUR, "Mono-color", {}}, {ID_SPATIAL_COLOUR, "Spatial-color", {}}}},
                {ID_SENSOR_NAME_FONT, "Sensor Name Font", {}},
                {0, "Sensor Name Length",
                 {{ID_RIGHT_4, "Right 4", {}}, {3139, "Left 4", {}}, {ID_ALL_NAME, "All Name", {}}}}}}}});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgTopographicWave, CDialogEx)
IMPLEMENT_DYNAMIC(CDlgTopographicWaveMeg, CDlgTopographicWave)
IMPLEMENT_DYNAMIC(CDlgTopographicWaveEeg, CDlgTopographicWave)

BEGIN_MESSAGE_MAP(CDlgTopographicWave, CDialogEx)
  ON_EN_CHANGE(IDC_START, &CDlgTopographicWave::OnChangeStart)
  ON_EN_CHANGE(IDC_END, &CDlgTopographicWave::OnChangeEnd)
  ON_EN_CHANGE(IDC_SENSOR_SIZE, &CDlgTopographicWave::OnChangeSensorSize)
  ON_BN_CLICKED(IDC_GET_SELECT, &CDlgTopographicWave::OnGetSelect)
  ON_BN_CLICKED(IDC_RESET, &CDlgTopographicWave::OnReset)
  ON_BN_CLICKED(IDC_APPLY, &CDlgTopographicWave::OnApplyButton)
  ON_BN_CLICKED(IDC_AUTOFIT, &CDlgTopographicWave::OnApplyButton)
  ON_BN_CLICKED(IDC_SENSORS, &CDlgTopographicWave::OnSensorsChecks)
  ON_BN_CLICKED(IDC_NAMES, &CDlgTopographicWave::OnSensorsChecks)
  ON_BN_CLICKED(IDC_RADIOLOGY, &CDlgTopographicWave::OnSensorsChecks)
  ON_COMMAND(ID_WAVES_FROM_SENSOR, &CDlgTopographicWave::OnWavesFromSensor)
  ON_COMMAND(ID_TIME_INFORMATION, &CDlgTopographicWave::OnShowTimeInfo)
  ON_COMMAND(ID_BACKGROUND_WHITE, &CDlgTopographicWave::OnBackgroundWhite)
  ON_COMMAND(ID_BACKGROUND_BLACK, &CDlgTopographicWave::OnBackgroundBlack)
  ON_COMMAND(ID_PEN_WHITE, &CDlgTopographicWave::OnPenWhite)
  ON_COMMAND(ID_PEN_BLACK, &CDlgTopographicWave::OnPenBlack)
  ON_COMMAND_RANGE(ID_TYPICAL_VIEW, ID_TYPICAL_VIEW, &CDlgTopographicWave::OnWorkMode)
  ON_COMMAND_RANGE(ID_SWITCH_SELECTION, ID_SWITCH_SELECTION, &CDlgTopographicWave::OnWorkMode)
  ON_COMMAND_RANGE(ID_SWITCH_VIEW, ID_SWITCH_VIEW, &CDlgTopographicWave::OnWorkMode)
  ON_COMMAND_RANGE(ID_SENSOR_WIDE_1, ID_SENSOR_WIDE_4, &CDlgTopographicWave::OnSensorWide)
  ON_COMMAND_RANGE(ID_MONO_COLOUR, ID_MONO_COLOUR, &CDlgTopographicWave::OnNameColours)
  ON_COMMAND_RANGE(ID_SPATIAL_COLOUR, ID_SPATIAL_COLOUR, &CDlgTopographicWave::OnNameColours)
  ON_COMMAND(ID_SENSOR_NAME_FONT, &CDlgTopographicWave::OnSensorNameFont)
  ON_COMMAND_RANGE(ID_RIGHT_4, ID_ALL_NAME, &CDlgTopographicWave::OnNameLength)
  ON_MESSAGE(WM_LBUTTONDOWN, &CDlgTopographicWave::OnLeftButtonDown)
  ON_WM_SETCURSOR()
  ON_WM_CONTEXTMENU()
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgTopographicWave::CDlgTopographicWave(UINT templateId, const char* caption, std::unique_ptr<CTopographicWaveMap> map)
    : CDialogEx(templateId), title(caption), m_map(std::move(map)) {}

void CDlgTopographicWave::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // Attaches the map's own window object to the static control, so the map has no window before
  // the first exchange. The map object must therefore exist by then.
  DDX_Control(pDX, IDC_MAP, m_map->window());
  DDX_Check(pDX, IDC_NAMES, showNames);
  DDX_Check(pDX, IDC_SENSORS, showSensors);
  DDX_Check(pDX, IDC_AUTOFIT, autofit);
  DDX_Check(pDX, IDC_RADIOLOGY, radiology);
  DDX_Text(pDX, IDC_SENSOR_SIZE, sensorSize);
  DDX_Text(pDX, IDC_ZOOM_TIME, zoomTime);
  DDX_Text(pDX, IDC_ZOOM_AMPLITUDE, zoomAmplitude);
  DDX_Text(pDX, IDC_START, start);
  DDX_Text(pDX, IDC_END, end);
  DDX_Text(pDX, IDC_SIZE, size);
  DDX_Text(pDX, IDC_START_TIME, startTime);
  DDX_Text(pDX, IDC_END_TIME, endTime);
  DDX_Text(pDX, IDC_DURATION, duration);
}

BOOL CDlgTopographicWave::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(IDI_DIALOG), TRUE);
  // Clicks on the map (a static control) come to the dialog, as on Windows.
  afxui::routeMouseMessages(this, false);
  // Set once the boxes are filled and the map is attached; until then the edit handlers ignore
  // changes made while the dialog is being created.
  m_ready = true;
  return TRUE;
}

void CDlgTopographicWave::showValues() {
  // The dialog's own writing of the boxes is not the user's typing.
  UpdateData(FALSE);
}

void CDlgTopographicWave::invalidateMap(BOOL erase) {
  // Callable before the map has a window; it then does nothing.
  if (m_map->window().GetSafeHwnd()) m_map->window().Invalidate(erase);
}

// Brings the typed range inside the recording and derives the read-only boxes. Only members change
// here: callers show them and hand them to the map.
void CDlgTopographicWave::rangeRule() {
  CMEGDataqv* data = m_map->megData();
  if (!data) return;
  if (start < 0) start = 0;
  const INT64 n = data->getTotalSample();
  // With 5000 samples the last index is 4999, so a start or end of 6000 becomes 4999.
  if (start >= n) start = n - 1;
  if (end >= n) end = n - 1;
  // Both ends belong to the range: start 100 and end 199 make 100 samples.
  size = end - start + 1;
  startTime = data->getLatency4ptSecond(start) * 1000.0;
  endTime = data->getLatency4ptSecond(end) * 1000.0;
  // The time between the first and last sample leaves out the last sample's own period, so one
  // period is added. At 1000 samples per second, 100 to 199 spans 99 ms and gives a duration of
  // 100 ms.
  duration = endTime - startTime + 1000.0 / data->getSampleRate();
}

// Fills the dialog from the map. The range is limited and the caption built only if the map finds
// its data; otherwise the title says so and the boxes still show the map's settings.
void CDlgTopographicWave::readMapSettings() {
  CTopographicWaveMap& m = *m_map;
  showSensors = m.showSensors();
  radiology = m.mirrorX();
  showNames = m.showSensorNames();
  autofit = m.autoLevel();
  sensorSize = m.sensorRadius();
  zoomTime = m.waveTimeZoom();
  zoomAmplitude = m.waveAmplitudeZoom();
  start = m.waveBegin();
  end = m.waveEnd();
  if (m.updateMEGData()) {
    rangeRule();
    INT64 b = 0, e = 20;
    m.megData()->getSelect(b, e);
    // Without a trial the caption gives a wave size of 0.
    const INT64 samples = m.trial() ? m.trial()->getTotalSample(-1) : 0;
    CString caption;
    caption.Format("Wave Size:(%I64d~%I64d) Main Select:(%I64d~%I64d)", static_cast<INT64>(0), samples, b, e);
    SetWindowText(caption);
  } else {
    SetWindowText(CString("Find no MEG wave"));
  }
  showValues();
}

// Reads the boxes before storing, so a member changed in code has to be shown first or this call
// replaces it with the old text. It hands over every editable setting at once, whichever control
// caused the call.
void CDlgTopographicWave::writeMapSettings() {
  UpdateData(TRUE);
  CTopographicWaveMap& m = *m_map;
  m.mirrorX() = radiology;
  m.showSensorNames() = showNames;
  m.showSensors() = showSensors;
  m.waveTimeZoom() = zoomTime;
  m.waveAmplitudeZoom() = zoomAmplitude;
  m.waveBegin() = start;
  m.autoLevel() = autofit;
  m.waveEnd() = end;
  m.sensorRadius() = sensorSize;
}

// The settings are stored first, because the rebuild works from the map's values. The memory DC,
// field and grid are reset only when the map has data, while rebuildMap, the repaint and the
// refreshed boxes follow in either case.
void CDlgTopographicWave::onApply() {
  CWaitCursor wait;
  UpdateData(TRUE);
  writeMapSettings();
  if (m_map->updateMEGData()) {
    m_map->releaseMemoryDC();
    m_map->resetField();
    m_map->resetGrid();
  }
  m_map->rebuildMap();
  invalidateMap(FALSE);
  showValues();
}

void CDlgTopographicWave::OnChangeStart() {
  if (!m_ready) return;
  takeStartEnd();
}

// Takes a new range from the boxes to the map. Without data it stops after reading, and the map
// keeps its old range.
void CDlgTopographicWave::takeStartEnd() {
  UpdateData(TRUE);
  if (!m_map->updateMEGData()) return;
  rangeRule();
  // The limited numbers go into the boxes before writeMapSettings reads them again; without this
  // step the map would receive the unlimited ones.
  showValues();
  writeMapSettings();
  invalidateMap(FALSE);
}

// Start and End share one path, since size and duration depend on both.
void CDlgTopographicWave::OnChangeEnd() { OnChangeStart(); }

void CDlgTopographicWave::OnChangeSensorSize() {
  if (!m_ready) return;
  const int before = sensorSize;
  UpdateData(TRUE);
  // A notice that leaves the number as it was, such as one caused by rewriting the same text, ends
  // here without a repaint.
  if (sensorSize == before) return;
  writeMapSettings();
  invalidateMap(FALSE);
}

// Steps a setting by its arrows and stores just that setting in the map. The boxes are read first
// so that a number typed beforehand is the one stepped, and so that showValues at the end does not
// overwrite other typed text.
BOOL CDlgTopographicWave::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header || header->code != UDN_DELTAPOS) return CDialogEx::OnNotify(wParam, lParam, result);
  const int delta = reinterpret_cast<const NMUPDOWN*>(header)->iDelta;
  switch (static_cast<int>(header->idFrom)) {
    case IDC_SENSOR_SIZE_SPIN:
      UpdateData(TRUE);
      // A delta of 0 or less enlarges, a positive one shrinks, and the size stops at 1: from 1 a
      // shrinking step computes 0 and is held at 1.
      sensorSize = std::max(delta <= 0 ? sensorSize + 1 : sensorSize - 1, 1);
      m_map->setSensorSize(sensorSize);
      break;
    case IDC_ZOOM_TIME_SPIN:
      UpdateData(TRUE);
      // Each step doubles or halves, so a zoom of 1.0 becomes 2.0 or 0.5. The amplitude zoom
      // follows the same rule.
      zoomTime *= delta <= 0 ? 2.0 : 0.5;
      m_map->waveTimeZoom() = zoomTime;
      break;
    case IDC_ZOOM_AMPLITUDE_SPIN:
      UpdateData(TRUE);
      zoomAmplitude *= delta <= 0 ? 2.0 : 0.5;
      m_map->waveAmplitudeZoom() = zoomAmplitude;
      break;
    default: return CDialogEx::OnNotify(wParam, lParam, result);
  }
  invalidateMap(FALSE);
  showValues();
  if (result) *result = 0;
  return TRUE;
}

// Takes over the range selected in the main view. The boxes are read before getSelect fills start
// and end, so the selection replaces the typed range while the other typed values survive.
void CDlgTopographicWave::OnGetSelect() {
  UpdateData(TRUE);
  CMEGDataqv* data = m_map->megData();
  if (data) {
    data->getSelect(start, end);
    // The map first gets the selection as it came; the limited range follows through takeStartEnd.
    m_map->waveBegin() = start;
    m_map->waveEnd() = end;
    rangeRule();
    invalidateMap(TRUE);
  }
  showValues();
  // The new texts of "Start" and "End" go through their change step, which also hands the
  // other boxes (zooms typed without an arrow) to the map.
  if (data) takeStartEnd();
}

// Projects the sensors again and rebuilds the map from fresh field and grid. The boxes are neither
// read nor changed, so zooms and range stay as they are.
void CDlgTopographicWave::OnReset() {
  m_map->project2DPlane(-1, 1);
  m_map->resetField();
  m_map->resetGrid();
  m_map->rebuildMap();
  invalidateMap(TRUE);
}

void CDlgTopographicWave::OnApplyButton() { onApply(); }

void CDlgTopographicWave::OnSensorsChecks() {
  // Serves the Sensor, Label & Info and Radiology boxes. Autofit is bound to OnApplyButton
  // instead, because it goes through the full rebuild.
  writeMapSettings();
  invalidateMap(TRUE);
}

void CDlgTopographicWave::OnWavesFromSensor() {
  m_map->wavesFromSensor() = !m_map->wavesFromSensor();
  invalidateMap(FALSE);
}

void CDlgTopographicWave::OnShowTimeInfo() {
  m_map->showTimeInfo() = !m_map->showTimeInfo();
  invalidateMap(FALSE);
}

void CDlgTopographicWave::OnBackgroundWhite() {
  // The colour mode is 0 for a white background and 1 for a black one.
  m_map->colourMode() = 0;
  invalidateMap(FALSE);
}

void CDlgTopographicWave::OnBackgroundBlack() {
  m_map->colourMode() = 1;
  invalidateMap(FALSE);
}

void CDlgTopographicWave::OnPenWhite() {
  CPenSetupqv setup;
  // The map's pen is passed by address, so the pen dialog works on the map's own object. The white
  // and black backgrounds have separate pens.
  setup.setupPen(&m_map->wavePen(), &m_map->window());
}

void CDlgTopographicWave::OnPenBlack() {
  CPenSetupqv setup;
  setup.setupPen(&m_map->waveColourPen(), &m_map->window());
}

// The mode set here is read at the next click by OnLeftButtonDown and at each cursor request by
// OnSetCursor: 1 is the typical view, 2 switches selection, 3 switches visibility.
void CDlgTopographicWave::OnWorkMode(UINT id) {
  if (id == ID_TYPICAL_VIEW) {
    m_map->workMode() = 1;
  } else if (id == ID_SWITCH_SELECTION) {
    m_map->workMode() = 2;
    // Entering selection mode also widens the sensor pen to 4. The width stays after the mode is
    // left, until a Sensor Wide command sets another.
    m_map->sensorPenWidth() = 4;
  } else {
    m_map->workMode() = 3;
  }
}

void CDlgTopographicWave::OnSensorWide(UINT id) {
  // The width comes from the id: 3124 - 3122 + 1 = 3 for "Sensor Wide 3".
  m_map->sensorPenWidth() = static_cast<int>(id - ID_SENSOR_WIDE_1) + 1;
  invalidateMap(TRUE);
}

void CDlgTopographicWave::OnNameColours(UINT id) {
  m_map->spatialNameColours() = id == ID_SPATIAL_COLOUR ? 1 : 0;
  invalidateMap(TRUE);
}

void CDlgTopographicWave::OnSensorNameFont() {
  m_map->chooseSensorNameFont();
  invalidateMap(TRUE);
}

void CDlgTopographicWave::OnNameLength(UINT id) {
  // Gives 1 for "Right 4", 2 for "Left 4" and 3 for "All Name".
  m_map->nameLength() = static_cast<int>(id - ID_RIGHT_4) + 1;
  invalidateMap(TRUE);
}

// The map's top left corner in the dialog's client coordinates, used both to translate clicks and
// to keep the corner fixed on resizing.
CPoint CDlgTopographicWave::mapOrigin() const {
  CRect r;
  m_map->window().GetWindowRect(&r);
  ScreenToClient(&r);
  return r.TopLeft();
}

LRESULT CDlgTopographicWave::OnLeftButtonDown(WPARAM flags, LPARAM point) {
  // Each 16-bit half is cast to short so that negative coordinates survive: 0xFFFF becomes -1 and
  // not 65535. The point is kept in dialog coordinates for OnContextMenu.
  lastClickPoint = CPoint(static_cast<short>(point & 0xFFFF), static_cast<short>((point >> 16) & 0xFFFF));
  const CPoint origin = mapOrigin();
  // With the map's corner at (10, 100), a click at (60, 150) is passed on as (50, 50).
  const CPoint p(lastClickPoint.x - origin.x, lastClickPoint.y - origin.y);
  const int mode = m_map->workMode();
  // Holding Shift asks for the selection switch in any mode, as mode 2 does without it; the
  // visibility switch is asked for in mode 3 only.
  m_map->pickSensor(p, m_map->mirrorX() != 0, mode == 2 || (flags & kShiftDown) != 0, mode == 3);
  return DefWindowProc(WM_LBUTTONDOWN, flags, point);
}

// The two switching modes have cursors of their own. Returning TRUE keeps the default handling
// from replacing the cursor just set; in the typical view the base class chooses.
BOOL CDlgTopographicWave::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  const int mode = m_map->workMode();
  if (mode == 2 || mode == 3) {
    ::SetCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(mode == 2 ? IDR_CURSOR_SELECTION : IDR_CURSOR_VISIBILITY)));
    return TRUE;
  }
  return CDialogEx::OnSetCursor(window, hitTest, message);
}

void CDlgTopographicWave::OnContextMenu(CWnd*, CPoint point) {
  // The map's menu acts on the channel the last left click picked: only after a click on it.
  CRect r;
  m_map->window().GetWindowRect(&r);
  ScreenToClient(&r);
  if (!r.PtInRect(lastClickPoint)) return;
  // Two coordinate systems meet here: the menu's position is passed on in screen coordinates, as
  // the message gives it, and the click relative to the map's corner.
  m_map->showContextMenu(point, CPoint(lastClickPoint.x - r.left, lastClickPoint.y - r.top));
}

void CDlgTopographicWave::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // A size message can arrive while the dialog is being created, before the map is attached to its
  // control.
  if (!m_map->window().GetSafeHwnd()) return;
  const CPoint origin = mapOrigin();
  // The corner stays and the far edges follow the frame with a margin of 10 pixels: a client width
  // of 600 with the corner at 10 gives a map 580 wide. The move itself does not repaint; the
  // invalidation below does, once the memory DC has been released.
  m_map->window().MoveWindow(origin.x, origin.y, cx - 10 - origin.x, cy - 10 - origin.y, FALSE);
  m_map->releaseMemoryDC();
  invalidateMap(FALSE);
}
