// The contour map windows: templates, the exchange with the map control and the class data,
// the latency texts, the animation with its recomputed field and lines, and the grid rebuild.
#include "display/cc_wave/DlgCxcContourFieldLine2DMap.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DialogTemplate.h"
#include "afxui/MouseInput.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_wave/CxcMapWindow.h"
#include "display/cc_wave/DlgCxcTopLink2DMap.h"

#include <algorithm>
#include <cmath>

using namespace cxclinkdlg;
using namespace cxccontourdlg;

namespace {

using afxui::Control;

afxui::DialogTemplate contourTemplate(UINT id, const char* caption) {
  return {.id = id,
          .caption = caption,
          .cx = 425,
          .cy = 397,
          .fontName = "MS Sans Serif",
          .fontSize = 8,
          .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
          .controls =
              {
                  {IDC_MAIN, Control::DropDownList, "", 4, 4, 60, 160},
                  {IDC_CROSS_CHANNEL, Control::DropDownList, "", 68, 4, 60, 160},
                  {IDC_SCALE, Control::DropDownList, "", 132, 4, 34, 60},
                  {IDC_STATIC, Control::GroupBox, "Type", 170, 0, 100, 20},
                  {IDC_FIELD, Control::RadioButton, "Field", 174, 8, 30, 10, WS_GROUP},
                  {IDC_LINE, Control::RadioButton, "Line", 206, 8, 30, 10},
                  {IDC_BOTH, Control::RadioButton, "Both", 238, 8, 30, 10},
                  {IDC_AUTOFIT, Control::CheckBox, "Autofit", 274, 5, 34, 10, WS_GROUP},
                  {IDC_LABEL, Control::CheckBox, "Label", 310, 5, 30, 10},
                  {IDC_RADIOLOGY, Control::CheckBox, "Radiology... ", 342, 5, 50, 10},
                  {IDC_SENSOR, Control::CheckBox, "Sensor", 386, 5, 34, 10},
                  {IDC_STATIC, Control::Text, "Maximum", 4, 24, 30, 8},
                  {IDC_MAXIMUM, Control::Edit, "", 36, 22, 36, 12, ES_AUTOHSCROLL | ES_READONLY},
                  {IDC_STATIC, Control::Text, "Threshold", 76, 24, 32, 8},
                  {IDC_CONTOUR_THRESHOLD, Control::Edit, "", 110, 22, 36, 12, ES_AUTOHSCROLL},
                  {IDC_STATIC, Control::Text, "Levels", 150, 24, 22, 8},
                  {IDC_LEVELS, Control::Edit, "", 174, 22, 24, 12, ES_AUTOHSCROLL},
                  {IDC_STATIC, Control::Text, "Sns Size", 202, 24, 28, 8},
                  {IDC_SENSOR_SIZE, Control::Edit, "", 232, 22, 24, 12, ES_AUTOHSCROLL},
                  {IDC_STATIC, Control::Text, "SelectB", 4, 42, 26, 8},
                  {IDC_SELECT_B, Control::Edit, "", 32, 40, 30, 12, ES_AUTOHSCROLL},
                  {IDC_BEGIN_LATENCY, Control::Text, "0 ms", 64, 42, 40, 8},
                  {IDC_STATIC, Control::Text, "SelectE", 106, 42, 26, 8},
                  {IDC_SELECT_E, Control::Edit, "", 134, 40, 30, 12, ES_AUTOHSCROLL},
                  {IDC_END_LATENCY, Control::Text, "1 ms", 166, 42, 40, 8},
                  {IDC_PLAY, Control::PushButton, "Animate", 260, 22, 36, 14},
                  {IDC_RESET, Control::PushButton, "Reset", 300, 22, 30, 14},
                  {IDC_UPDATE, Control::PushButton, "Update", 334, 22, 32, 14},
                  {IDC_APPLY, Control::PushButton, "Apply", 370, 22, 30, 14},
                  {IDC_MAP, Control::Text, "", 5, 59, 413, 331},
              },
          .menu = IDM_MAP_MENU};
}

const afxui::DialogTemplateRegistration registerMegContour(
    contourTemplate(CDlgMegCxcContourFieldLine2DMap::IDD, "MEG Waveform CxC Contour Map 2D"));
const afxui::DialogTemplateRegistration registerEegContour(
    contourTemplate(CDlgEegCxcContourFieldLine2DMap::IDD, "EEG Waveform CxC Contour Map 2D"));

}  // namespace

template <class Map>
const ::afxui::MessageMap* CDlgCxcContourFieldLine2DMapT<Map>::GetMessageMap() const {
  return GetThisMessageMap();
}

template <class Map>
const ::afxui::MessageMap* CDlgCxcContourFieldLine2DMapT<Map>::GetThisMessageMap() {
  using ThisClass = CDlgCxcContourFieldLine2DMapT<Map>;
  static const ::afxui::MessageMap messageMap(
      CDialogEx::GetThisMessageMap(),
      {ON_CBN_SELCHANGE(IDC_MAIN, &ThisClass::OnMain)
       ON_CBN_SELCHANGE(IDC_CROSS_CHANNEL, &ThisClass::OnCross)
       ON_CBN_SELCHANGE(IDC_SCALE, &ThisClass::OnScale)
       ON_BN_CLICKED(IDC_FIELD, &ThisClass::OnMapType)
       ON_BN_CLICKED(IDC_LINE, &ThisClass::OnMapType)
       ON_BN_CLICKED(IDC_BOTH, &ThisClass::OnMapType)
       ON_BN_CLICKED(IDC_AUTOFIT, &ThisClass::OnChecks)
       ON_BN_CLICKED(IDC_LABEL, &ThisClass::OnChecks)
       ON_BN_CLICKED(IDC_RADIOLOGY, &ThisClass::OnChecks)
       ON_BN_CLICKED(IDC_SENSOR, &ThisClass::OnChecks)
       ON_EN_CHANGE(IDC_SENSOR_SIZE, &ThisClass::OnSensorSize)
       ON_EN_CHANGE(IDC_CONTOUR_THRESHOLD, &ThisClass::OnThreshold)
       ON_EN_CHANGE(IDC_LEVELS, &ThisClass::OnLevels)
       ON_EN_CHANGE(IDC_SELECT_B, &ThisClass::OnSelection)
       ON_EN_CHANGE(IDC_SELECT_E, &ThisClass::OnSelection)
       ON_BN_CLICKED(IDC_RESET, &ThisClass::OnReset)
       ON_BN_CLICKED(IDC_APPLY, &ThisClass::OnApply)
       ON_BN_CLICKED(IDC_UPDATE, &ThisClass::OnUpdate)
       ON_BN_CLICKED(IDC_PLAY, &ThisClass::OnAnimate)
       ON_WM_TIMER()
       ON_WM_SIZE()
       ON_MESSAGE(WM_LBUTTONDOWN, &ThisClass::OnLButtonDown)
       ON_COMMAND(ID_REFRESH, &ThisClass::OnRefresh)
       ON_COMMAND(ID_SHOW_INFO, &ThisClass::OnShowInfo)});
  return &messageMap;
}

template <class Map>
CDlgCxcContourFieldLine2DMapT<Map>::~CDlgCxcContourFieldLine2DMapT() {
  if (GetSafeHwnd()) DestroyWindow();
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MAP, map);
  DDX_Control(pDX, IDC_PLAY, animateButton);
  DDX_Control(pDX, IDC_MAIN, mainBox);
  DDX_Control(pDX, IDC_CROSS_CHANNEL, crossBox);
  DDX_Control(pDX, IDC_SCALE, scaleBox);
  DDX_Radio(pDX, IDC_FIELD, mapType);
  DDX_Check(pDX, IDC_AUTOFIT, autofitCheck);
  DDX_Check(pDX, IDC_LABEL, labelCheck);
  DDX_Check(pDX, IDC_RADIOLOGY, radiologyCheck);
  DDX_Check(pDX, IDC_SENSOR, sensorCheck);
  DDX_Text(pDX, IDC_MAXIMUM, maximum);
  DDX_Text(pDX, IDC_CONTOUR_THRESHOLD, threshold);
  DDX_Text(pDX, IDC_LEVELS, levels);
  DDX_Text(pDX, IDC_SENSOR_SIZE, sensorSize);
  DDX_Text(pDX, IDC_SELECT_B, selectBegin);
  DDX_Text(pDX, IDC_SELECT_E, selectEnd);
  DDX_Text(pDX, IDC_BEGIN_LATENCY, beginLatency);
  DDX_Text(pDX, IDC_END_LATENCY, endLatency);
}

template <class Map>
BOOL CDlgCxcContourFieldLine2DMapT<Map>::OnInitDialog() {
  CDialogEx::OnInitDialog();
  for (const char* item : {"2", "512", "768"}) scaleBox.AddString(CString(item));
  scaleBox.SetCurSel(std::clamp(map.colorScale, 0, 2));
  m_ready = true;
  return TRUE;
}

template <class Map>
int CDlgCxcContourFieldLine2DMapT<Map>::checkCurrentTrial() {
  return cxcmapwnd::findCurrentTrial(dataSets, megData, trial);
}

template <class Map>
CSnsCohDataqv* CDlgCxcContourFieldLine2DMapT<Map>::classData() {
  return map.checkCurrentTrial() ? map.classData() : nullptr;
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::writeFields() {
  m_exchanging = true;
  UpdateData(FALSE);
  m_exchanging = false;
}

template <class Map>
bool CDlgCxcContourFieldLine2DMapT<Map>::readFields() {
  m_exchanging = true;
  const bool ok = UpdateData(TRUE) != FALSE;
  m_exchanging = false;
  return ok;
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::repaint(bool erase) {
  if (map.GetSafeHwnd()) map.Invalidate(erase ? TRUE : FALSE);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::setLatencies(const CSnsCohDataqv& data) {
  beginLatency.Format("%0.3fms", data.getLatency4PtSecond(selectBegin) * 1000.0);
  endLatency.Format("%0.3fms", data.getLatency4PtSecond(selectEnd) * 1000.0);
}

template <class Map>
int CDlgCxcContourFieldLine2DMapT<Map>::updateControls() {
  autofitCheck = map.autofit;
  radiologyCheck = map.radiology;
  labelCheck = map.showLabels;
  sensorCheck = map.showSensors;
  sensorSize = map.sensorSize;
  maximum = map.grid.maxAbs;
  threshold = map.contourThreshold;
  levels = map.contourLevels;
  mapType = std::clamp(map.fieldLineMode, 0, 2);
  checkCurrentTrial();
  CSnsCohDataqv* data = classData();
  cxcmapwnd::fillChannelBoxes(data, megData, mainBox, crossBox);
  scaleBox.SetCurSel(std::clamp(map.colorScale, 0, 2));
  if (map.checkCurrentTrial()) {
    if (!data) {
      writeFields();
      return 0;
    }
    selectBegin = data->selectStart;
    selectEnd = data->selectEnd;
    if (firstDisplay) {
      cxcmapwnd::widenFirstSelection(*data, selectBegin, selectEnd);
      firstDisplay = 0;
    }
    setLatencies(*data);
  }
  caption = cxcmapwnd::classCaption(map.dataClass, "Waveform CxC Contour Map 2D");
  SetWindowText(caption);
  writeFields();
  return 1;
}

template <class Map>
int CDlgCxcContourFieldLine2DMapT<Map>::applyControls() {
  if (!readFields()) return 0;
  map.autofit = autofitCheck;
  map.radiology = radiologyCheck;
  map.showLabels = labelCheck;
  map.showSensors = sensorCheck;
  map.sensorSize = std::clamp(sensorSize, 0, 1000);
  if (!std::isfinite(threshold)) threshold = 0.0;
  if (std::fabs(threshold) > map.grid.maxAbs) threshold = map.grid.maxAbs;
  levels = std::clamp(levels, 1, CContourLineMapqv::maxLevels);
  // New levels need the lines traced again.
  if (threshold != map.contourThreshold || levels != map.contourLevels) map.contourLines._clean();
  map.contourThreshold = std::max(0.0, threshold);
  map.contourLevels = levels;
  map.fieldLineMode = std::clamp(mapType, 0, 2);
  if (!map.checkCurrentTrial()) return 1;
  CSnsCohDataqv* data = map.classData();
  if (!data) return 0;
  data->setSelect(selectBegin, selectEnd);
  return 1;
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnMain() {
  const int sel = mainBox.GetCurSel();
  if (!cxcmapwnd::chooseRow(sel >= 0 ? classData() : nullptr, sel)) return;
  repaint(true);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnCross() {
  const int sel = crossBox.GetCurSel();
  if (!cxcmapwnd::chooseColumn(sel >= 0 ? classData() : nullptr, sel)) return;
  repaint(true);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnScale() {
  const int sel = scaleBox.GetCurSel();
  if (sel < 0) return;
  map.colorScale = sel;
  repaint(false);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnMapType() {
  CWaitCursor wait;
  applyControls();
  repaint(false);
  writeFields();
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnChecks() {
  applyControls();
  repaint(false);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnSensorSize() {
  if (!m_ready || m_exchanging) return;
  applyControls();
  repaint(false);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnThreshold() {
  if (!m_ready || m_exchanging) return;
  const double old = threshold;
  readFields();
  if (threshold == old) return;
  applyControls();
  repaint(false);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnLevels() {
  if (!m_ready || m_exchanging) return;
  const int old = levels;
  readFields();
  if (levels == old) return;
  applyControls();
  repaint(false);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnSelection() {
  if (!m_ready || m_exchanging) return;
  const INT64 oldBegin = selectBegin, oldEnd = selectEnd;
  readFields();
  if (selectBegin == oldBegin && selectEnd == oldEnd) return;
  if (CSnsCohDataqv* data = classData()) {
    setLatencies(*data);
    writeFields();
  }
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnReset() {
  readFields();
  if (CSnsCohDataqv* data = classData()) {
    data->setSelect(0, 30);
    selectBegin = 0;
    selectEnd = 30;
    writeFields();
  }
  repaint(false);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnApply() {
  applyControls();
  // The map shows the applied range: its values and lines are computed again.
  map.computeGridValues();
  map.contourLines._clean();
  repaint(true);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnUpdate() {
  readFields();
  updateControls();
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnAnimate() {
  applyControls();
  if (map.animating) {
    if (timerId) KillTimer(animationTimer);
    timerId = 0;
    map.animating = 0;
    animateButton.SetWindowText(CString("Animate..."));
    return;
  }
  if (timerId) KillTimer(animationTimer);
  timerId = SetTimer(animationTimer, static_cast<UINT>(std::max(1, map.animationPeriod)));
  map.animating = 1;
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnTimer(UINT_PTR id) {
  if (id != animationTimer) {
    CDialogEx::OnTimer(id);
    return;
  }
  CSnsCohDataqv* data = classData();
  if (!data) return;
  readFields();
  data->nextSelect(1, 1);
  selectBegin = data->selectStart;
  selectEnd = data->selectEnd;
  setLatencies(*data);
  // A failure (a flat window) is written into the picture; no message box inside the tick.
  if (map.computeGridValues() && map.fieldLineMode != 0)
    map.makeContourLines(map.contourThreshold, map.grid.maxAbs, map.contourLevels);
  repaint(false);
  map.animating = 1;
  animateButton.SetWindowText(CString("Stop..."));
  maximum = map.grid.maxAbs;
  writeFields();
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnRefresh() {
  CWaitCursor wait;
  applyControls();
  map.buildGrid();
  repaint(true);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnShowInfo() {
  readFields();
  map.showInfo = !map.showInfo;
  repaint(false);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  if (!map.GetSafeHwnd()) return;
  cxcmapwnd::fitMap(*this, map, cx, cy);
  repaint(false);
}

template <class Map>
LRESULT CDlgCxcContourFieldLine2DMapT<Map>::OnLButtonDown(WPARAM flags, LPARAM point) {
  cxcmapwnd::selectSensorAt(*this, map, point);
  return DefWindowProc(WM_LBUTTONDOWN, flags, point);
}

template class CDlgCxcContourFieldLine2DMapT<CStatMEGCClCntMapqv>;
template class CDlgCxcContourFieldLine2DMapT<CStatEEGCxcCntMapqv>;

using MegContourBase = CDlgCxcContourFieldLine2DMapT<CStatMEGCClCntMapqv>;
using EegContourBase = CDlgCxcContourFieldLine2DMapT<CStatEEGCxcCntMapqv>;

IMPLEMENT_DYNAMIC(CDlgMegCxcContourFieldLine2DMap, CDialogEx)
BEGIN_MESSAGE_MAP(CDlgMegCxcContourFieldLine2DMap, MegContourBase)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgEegCxcContourFieldLine2DMap, CDialogEx)
BEGIN_MESSAGE_MAP(CDlgEegCxcContourFieldLine2DMap, EegContourBase)
END_MESSAGE_MAP()
