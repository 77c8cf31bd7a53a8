// The contour map windows: templates, the exchange with the map control and the class data,
// the latency texts, the animation with its recomputed field and lines, and the grid rebuild.
#include "display/cc_wave/DlgCxcContourFieldLine2DMap.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DialogTemplate.h"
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

// Both contour windows use this one layout with the same control ids, so a single message map and
// data exchange can serve them; id and caption are the sole differences.
afxui::DialogTemplate contourTemplate(UINT id, const char* caption) {
  return cxcmapwnd::windowTemplate(id, caption, 425, 397, {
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
  });
}

const afxui::DialogTemplateRegistration registerMegContour(
    contourTemplate(CDlgMegCxcContourFieldLine2DMap::IDD, "MEG Waveform CxC Contour Map 2D"));
const afxui::DialogTemplateRegistration registerEegContour(
    contourTemplate(CDlgEegCxcContourFieldLine2DMap::IDD, "EEG Waveform CxC Contour Map 2D"));

}  // namespace

template <class Map>
const ::afxui::MessageMap* CDlgCxcContourFieldLine2DMapT<Map>::GetMessageMap() const {
  // Written out by hand, as the class is a template; a derived window's map chains to the one
  // returned here.
  return GetThisMessageMap();
}

template <class Map>
const ::afxui::MessageMap* CDlgCxcContourFieldLine2DMapT<Map>::GetThisMessageMap() {
  using ThisClass = CDlgCxcContourFieldLine2DMapT<Map>;
  // A function-local static, so each instantiation builds its own map on the first call and keeps
  // it for the life of the program. Messages without an entry here go on to the CDialogEx map.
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
  // Done in the destructor body, while the boxes and the map control are still alive; members are
  // destroyed after it, and messages sent during the teardown may still reach them.
  if (this->GetSafeHwnd()) this->DestroyWindow();
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  this->exchangeControls(pDX);
  DDX_Control(pDX, IDC_SCALE, scaleBox);
  // mapType is the index within the radio group that starts at IDC_FIELD: 0 Field, 1 Line, 2 Both.
  // The group ends at Autofit, which carries the next WS_GROUP, so the order in the template must
  // match these values.
  DDX_Radio(pDX, IDC_FIELD, mapType);
  DDX_Check(pDX, IDC_AUTOFIT, autofitCheck);
  DDX_Check(pDX, IDC_LABEL, this->labelCheck);
  DDX_Check(pDX, IDC_RADIOLOGY, this->radiologyCheck);
  DDX_Check(pDX, IDC_SENSOR, this->sensorCheck);
  // The edit is read-only for the user but still takes part in a save, so maximum comes back as
  // the number parsed from the displayed text.
  DDX_Text(pDX, IDC_MAXIMUM, maximum);
  DDX_Text(pDX, IDC_CONTOUR_THRESHOLD, threshold);
  DDX_Text(pDX, IDC_LEVELS, levels);
  DDX_Text(pDX, IDC_SENSOR_SIZE, this->sensorSize);
  DDX_Text(pDX, IDC_SELECT_B, this->selectBegin);
  DDX_Text(pDX, IDC_SELECT_E, this->selectEnd);
  DDX_Text(pDX, IDC_BEGIN_LATENCY, beginLatency);
  DDX_Text(pDX, IDC_END_LATENCY, endLatency);
}

template <class Map>
BOOL CDlgCxcContourFieldLine2DMapT<Map>::OnInitDialog() {
  CDialogEx::OnInitDialog();
  this->SetIcon(afxui::loadIcon(cxcmapwnd::kBigIcon), TRUE);
  for (const char* item : {"2", "512", "768"}) scaleBox.AddString(CString(item));
  // The list index itself is the map's colorScale (0 for "2", 1 for "512", 2 for "768"), so the
  // order of the strings added above must not change.
  scaleBox.SetCurSel(std::clamp(this->map.colorScale, 0, 2));
  this->m_ready = true;
  return TRUE;
}

template <class Map>
int CDlgCxcContourFieldLine2DMapT<Map>::checkCurrentTrial() {
  return cxcmapwnd::findCurrentTrial(this->dataSets, this->megData, this->trial);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::setLatencies(const CSnsCohDataqv& data) {
  // The latency is taken as seconds and shown in milliseconds: 0.0125 gives "12.500ms". This sets
  // the strings alone; they reach the window at the next data exchange.
  beginLatency.Format("%0.3fms", data.getLatency4PtSecond(this->selectBegin) * 1000.0);
  endLatency.Format("%0.3fms", data.getLatency4PtSecond(this->selectEnd) * 1000.0);
}

template <class Map>
int CDlgCxcContourFieldLine2DMapT<Map>::updateControls() {
  Map& map = this->map;
  autofitCheck = map.autofit;
  this->readView();
  maximum = map.grid.maxAbs;
  threshold = map.contourThreshold;
  levels = map.contourLevels;
  mapType = std::clamp(map.fieldLineMode, 0, 2);
  // The current trial is looked up before classData is asked, so that the data taken below belongs
  // to the trial now in use.
  checkCurrentTrial();
  CSnsCohDataqv* data = this->classData();
  scaleBox.SetCurSel(std::clamp(map.colorScale, 0, 2));
  // The result has three cases: 0 ends the update without a caption, a positive value means data
  // can be dereferenced, and a negative one skips the selection and latencies but still sets the
  // caption.
  const int taken = this->takeClassData(data);
  if (taken == 0) return 0;
  if (taken > 0) {
    // Widening happens once per window, at the first update that has data; clearing the flag keeps
    // later updates from overriding a range the user has chosen.
    if (this->firstDisplay) {
      cxcmapwnd::widenFirstSelection(*data, this->selectBegin, this->selectEnd);
      this->firstDisplay = 0;
    }
    setLatencies(*data);
  }
  return this->showCaption("Waveform CxC Contour Map 2D");
}

template <class Map>
int CDlgCxcContourFieldLine2DMapT<Map>::applyControls() {
  // Fields that cannot be read end the call before the map is touched, so a half-typed number
  // never leaves it partly changed.
  if (!this->readFields()) return 0;
  Map& map = this->map;
  map.autofit = autofitCheck;
  this->applyView();
  // A NaN would pass the size test below, since comparisons with it are false, and would then
  // reach the contour tracing. Infinity becomes 0 here too.
  if (!std::isfinite(threshold)) threshold = 0.0;
  // A threshold above the largest grid value is cut to it: with maxAbs 0.8, an entry of 5 becomes
  // 0.8. The box shows the cut value only after a later write of the fields.
  if (std::fabs(threshold) > map.grid.maxAbs) threshold = map.grid.maxAbs;
  // New levels need the lines traced again.
  if (threshold != map.contourThreshold || levels != map.contourLevels) map.contourLines._clean();
  // Stored after the comparison above, which needs the map's previous values to tell whether the
  // traced lines are out of date.
  map.contourThreshold = threshold;
  map.contourLevels = levels;
  // With no radio set, DDX_Radio yields -1, which the clamp turns into 0, the Field mode.
  map.fieldLineMode = std::clamp(mapType, 0, 2);
  return this->applySelection();
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnMain() {
  // The repaint depends on pickRow accepting the choice; otherwise the picture stays as it is.
  if (this->pickRow()) this->repaint(true);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnCross() {
  if (this->pickColumn()) this->repaint(true);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnScale() {
  const int sel = scaleBox.GetCurSel();
  // A negative index means no list entry is selected. A valid one goes straight to the map without
  // applyControls, so other pending edits are not applied by a colour change.
  if (sel < 0) return;
  this->map.colorScale = sel;
  this->repaint(false);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnMapType() {
  CWaitCursor wait;
  applyControls();
  this->repaint(false);
  // Shows values that applyControls has corrected, such as a threshold cut to the maximum.
  this->writeFields();
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnChecks() {
  applyControls();
  this->repaint(false);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnSensorSize() {
  // An edit box also sends EN_CHANGE when the program sets its text, so a write of the fields can
  // lead back here. The typing check keeps such changes from being applied as if the user had made
  // them.
  if (!this->typing()) return;
  applyControls();
  this->repaint(false);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnThreshold() {
  if (!this->typing()) return;
  // Kept before readFields overwrites the member. Retyping 0.5 as 0.50 gives the same number, so
  // nothing is applied or redrawn.
  const double old = threshold;
  this->readFields();
  if (threshold == old) return;
  applyControls();
  this->repaint(false);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnLevels() {
  if (!this->typing()) return;
  const int old = levels;
  this->readFields();
  // An edit that leaves the same level count stops here, which spares the apply and the repaint.
  if (levels == old) return;
  applyControls();
  this->repaint(false);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnSelection() {
  if (!this->typing()) return;
  const INT64 oldBegin = this->selectBegin, oldEnd = this->selectEnd;
  this->readFields();
  if (this->selectBegin == oldBegin && this->selectEnd == oldEnd) return;
  // Typing a range refreshes just the two latency texts. The grid is not recomputed and nothing is
  // repainted here, as that would run at every keystroke; OnApply does both.
  if (CSnsCohDataqv* data = this->classData()) {
    setLatencies(*data);
    this->writeFields();
  }
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnReset() {
  // Picks up pending edits first, because writeFields below sends all exchanged fields back and
  // would otherwise replace them with older values.
  this->readFields();
  if (CSnsCohDataqv* data = this->classData()) {
    // The data and the two fields get the same range, 0 to 30, so that a later apply does not
    // bring the former selection back.
    data->setSelect(0, 30);
    this->selectBegin = 0;
    this->selectEnd = 30;
    this->writeFields();
  }
  this->repaint(false);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnApply() {
  // Must come before the grid is computed, so that the values are made with the settings just
  // entered.
  applyControls();
  // The map shows the applied range: its values and lines are computed again.
  this->map.computeGridValues();
  // applyControls clears the lines only for a changed threshold or level count. Here the values
  // under them are new, so lines traced at unchanged levels are stale as well.
  this->map.contourLines._clean();
  this->repaint(true);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnUpdate() {
  // Fields that updateControls does not take from the map keep what was typed, while threshold,
  // levels and map type are then replaced by the map's own values, dropping edits that were not
  // applied.
  this->readFields();
  updateControls();
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnAnimate() {
  // Applied before the toggle so that the ticks start from the settings on screen. The same button
  // stops the animation, so this runs then too.
  applyControls();
  this->toggleAnimation("Animate...");
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnTimer(UINT_PTR id) {
  if (!this->animationTick(id)) return;
  CSnsCohDataqv* data = this->classData();
  if (!data) return;
  // Reads the boxes at each tick because writeFields at the end rewrites them; without it, text
  // typed between two ticks would be lost.
  this->readFields();
  data->nextSelect(1, 1);
  // The range is copied back from the data, since nextSelect decides where the window lands; the
  // texts and fields then follow the selection actually in use.
  this->selectBegin = data->selectStart;
  this->selectEnd = data->selectEnd;
  setLatencies(*data);
  // The lines are traced with the map's applied threshold and levels, not the dialog fields, so a
  // number still being typed has no effect yet. Tracing is skipped in Field mode (0) and when the
  // grid values could not be computed.
  Map& map = this->map;
  // A failure (a flat window) is written into the picture; no message box inside the tick.
  if (map.computeGridValues() && map.fieldLineMode != 0)
    map.makeContourLines(map.contourThreshold, map.grid.maxAbs, map.contourLevels);
  this->repaint(false);
  this->showAnimating();
  // Taken after the recomputation, so the Maximum box shows the peak of the picture just drawn for
  // this window.
  maximum = map.grid.maxAbs;
  this->writeFields();
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnRefresh() {
  CWaitCursor wait;
  applyControls();
  // Rebuilds the grid itself, where OnApply recomputes values on the existing one. The settings
  // are applied first so that the rebuild uses them, and the wait cursor lasts until the handler
  // returns.
  this->map.buildGrid();
  this->repaint(true);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnShowInfo() {
  this->readFields();
  // Flips the flag at each command, so the same menu entry shows and hides the information.
  this->map.showInfo = !this->map.showInfo;
  this->repaint(false);
}

template <class Map>
void CDlgCxcContourFieldLine2DMapT<Map>::OnSize(UINT type, int cx, int cy) {
  this->fitToWindow(type, cx, cy, false);
}

template <class Map>
LRESULT CDlgCxcContourFieldLine2DMapT<Map>::OnLButtonDown(WPARAM flags, LPARAM point) {
  return this->clickAt(flags, point);
}

// The member bodies live in this source file, so other files can link only to the instantiations
// made here. Using the window with a further map class needs another line like these.
template class CDlgCxcContourFieldLine2DMapT<CStatMEGCClCntMapqv>;
template class CDlgCxcContourFieldLine2DMapT<CStatEEGCxcCntMapqv>;

using MegContourBase = CDlgCxcContourFieldLine2DMapT<CStatMEGCClCntMapqv>;
using EegContourBase = CDlgCxcContourFieldLine2DMapT<CStatEEGCxcCntMapqv>;

// The runtime class names CDialogEx as its base, so IsKindOf checks pass over the template level.
// The message map does chain to the template's map, and without that link none of the handlers
// above would be reached.
IMPLEMENT_DYNAMIC(CDlgMegCxcContourFieldLine2DMap, CDialogEx)
BEGIN_MESSAGE_MAP(CDlgMegCxcContourFieldLine2DMap, MegContourBase)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgEegCxcContourFieldLine2DMap, CDialogEx)
BEGIN_MESSAGE_MAP(CDlgEegCxcContourFieldLine2DMap, EegContourBase)
END_MESSAGE_MAP()
