// The wave map windows: templates, the exchange with the map control and the class data, the
// scale spinners, Reset, the animation and the shared frame's menu commands.
#include "display/cc_wave/DlgCxcTopWave2DMap.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DialogTemplate.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_wave/CxcMapWindow.h"
#include "display/cc_wave/DlgCxcTopLink2DMap.h"
#include "display/cc_wave/MEGDrawCCData.h"

#include <algorithm>

using namespace cxclinkdlg;
using namespace cxcwavedlg;

namespace {

using afxui::Control;

// Both classes share one layout and differ only in id and caption. The map at 5, 41 with 484 by
// 347 leaves 7 units free on the right and at the bottom of the 496 by 395 window, so the sizes
// have to be changed together. Each spinner sits directly right of its scale field; OnTimeSpin and
// OnAmpSpin connect the two.
afxui::DialogTemplate waveTemplate(UINT id, const char* caption) {
  return cxcmapwnd::windowTemplate(id, caption, 496, 395, {
      {IDC_MAIN, Control::DropDownList, "", 4, 4, 60, 160},
      {IDC_CROSS_CHANNEL, Control::DropDownList, "", 68, 4, 60, 160},
      {IDC_AUTOFIT, Control::CheckBox, "Autofit", 132, 5, 34, 10},
      {IDC_LABEL, Control::CheckBox, "Label", 168, 5, 30, 10},
      {IDC_RADIOLOGY, Control::CheckBox, "Radiology... ", 200, 5, 50, 10},
      {IDC_SENSOR, Control::CheckBox, "Sensor", 252, 5, 34, 10},
      {IDC_STATIC, Control::Text, "SelectB", 4, 24, 26, 8},
      {IDC_SELECT_B, Control::Edit, "", 32, 22, 30, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "SelectE", 66, 24, 26, 8},
      {IDC_SELECT_E, Control::Edit, "", 94, 22, 30, 12, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Time Scale", 128, 24, 36, 8},
      {IDC_TIME_SCALE, Control::Edit, "", 166, 22, 36, 12, ES_AUTOHSCROLL},
      {IDC_TIME_SPIN, Control::Spin, "", 203, 22, 16, 12, UDS_HORZ},
      {IDC_STATIC, Control::Text, "Amp Scale", 222, 24, 34, 8},
      {IDC_AMP_SCALE, Control::Edit, "", 258, 22, 40, 12, ES_AUTOHSCROLL},
      {IDC_AMP_SPIN, Control::Spin, "", 299, 22, 10, 12},
      {IDC_STATIC, Control::Text, "Sns Size", 312, 24, 28, 8},
      {IDC_SENSOR_SIZE, Control::Edit, "", 342, 22, 24, 12, ES_AUTOHSCROLL},
      {IDC_RESET, Control::PushButton, "Reset", 370, 3, 30, 14},
      {IDC_APPLY, Control::PushButton, "Apply", 402, 3, 30, 14},
      {IDC_PLAY, Control::PushButton, "Play", 434, 3, 30, 14},
      {IDC_UPDATE, Control::PushButton, "Update", 370, 20, 32, 14},
      {IDC_MAP, Control::Text, "", 5, 41, 484, 347},
  });
}

// Registered during static initialisation under the id that the class passes to its base, so the
// dialog can find its template by number.
const afxui::DialogTemplateRegistration registerMegWave(
    waveTemplate(CDlgMegCxcTopWave2DMap::IDD, "MEG Waveform CxC TopoPatch 2D Map"));
const afxui::DialogTemplateRegistration registerEegWave(
    waveTemplate(CDlgEegCxcTopWave2DMap::IDD, "EEG Waveform CxC TopoPatch 2D Map"));

}  // namespace

template <class Map>
const ::afxui::MessageMap* CDlgCxcTopWave2DMapT<Map>::GetMessageMap() const {
  return GetThisMessageMap();
}

template <class Map>
const ::afxui::MessageMap* CDlgCxcTopWave2DMapT<Map>::GetThisMessageMap() {
  using ThisClass = CDlgCxcTopWave2DMapT<Map>;
  // Unlike in the link windows, all edit fields go to one handler that applies and repaints. The
  // spinners send UDN_DELTAPOS before their position changes, and only that request is used. The
  // graph theory commands have no entry here.
  static const ::afxui::MessageMap messageMap(
      CDialogEx::GetThisMessageMap(),
      {ON_CBN_SELCHANGE(IDC_MAIN, &ThisClass::OnMain)
       ON_CBN_SELCHANGE(IDC_CROSS_CHANNEL, &ThisClass::OnCross)
       ON_BN_CLICKED(IDC_APPLY, &ThisClass::OnApply)
       ON_BN_CLICKED(IDC_AUTOFIT, &ThisClass::OnViewChecks)
       ON_BN_CLICKED(IDC_RADIOLOGY, &ThisClass::OnViewChecks)
       ON_BN_CLICKED(IDC_LABEL, &ThisClass::OnViewChecks)
       ON_BN_CLICKED(IDC_SENSOR, &ThisClass::OnViewChecks)
       ON_EN_CHANGE(IDC_SENSOR_SIZE, &ThisClass::OnEditChange)
       ON_EN_CHANGE(IDC_SELECT_B, &ThisClass::OnEditChange)
       ON_EN_CHANGE(IDC_SELECT_E, &ThisClass::OnEditChange)
       ON_EN_CHANGE(IDC_TIME_SCALE, &ThisClass::OnEditChange)
       ON_EN_CHANGE(IDC_AMP_SCALE, &ThisClass::OnEditChange)
       ON_NOTIFY(UDN_DELTAPOS, IDC_TIME_SPIN, &ThisClass::OnTimeSpin)
       ON_NOTIFY(UDN_DELTAPOS, IDC_AMP_SPIN, &ThisClass::OnAmpSpin)
       ON_BN_CLICKED(IDC_RESET, &ThisClass::OnReset)
       ON_BN_CLICKED(IDC_UPDATE, &ThisClass::OnUpdate)
       ON_BN_CLICKED(IDC_PLAY, &ThisClass::OnPlay)
       ON_WM_TIMER()
       ON_WM_SIZE()
       ON_MESSAGE(WM_LBUTTONDOWN, &ThisClass::OnLButtonDown)
       ON_COMMAND(ID_NORMALIZE, &ThisClass::OnNormalize)
       ON_COMMAND(ID_CHECK_RANGE, &ThisClass::OnCheckRange)
       ON_COMMAND_RANGE(ID_BLACK_PEN, ID_BLUE_PEN, &ThisClass::OnPen)
       ON_COMMAND(ID_SHOW_INFO, &ThisClass::OnShowInfo)});
  return &messageMap;
}

template <class Map>
CDlgCxcTopWave2DMapT<Map>::~CDlgCxcTopWave2DMapT() {
  // Closes a window that is still open while the map and the bound members exist; they are
  // destroyed after this body.
  if (this->GetSafeHwnd()) this->DestroyWindow();
}

template <class Map>
void CDlgCxcTopWave2DMapT<Map>::DoDataExchange(CDataExchange* pDX) {
  // All values bound in this method itself are members of the window, none are fields of the map.
  // Reading the dialog therefore changes no drawing setting until applyControls passes the values
  // on.
  CDialogEx::DoDataExchange(pDX);
  this->exchangeControls(pDX);
  DDX_Check(pDX, IDC_AUTOFIT, autofitCheck);
  DDX_Check(pDX, IDC_RADIOLOGY, this->radiologyCheck);
  DDX_Check(pDX, IDC_LABEL, this->labelCheck);
  DDX_Check(pDX, IDC_SENSOR, this->sensorCheck);
  DDX_Text(pDX, IDC_SENSOR_SIZE, this->sensorSize);
  DDX_Text(pDX, IDC_SELECT_B, this->selectBegin);
  DDX_Text(pDX, IDC_SELECT_E, this->selectEnd);
  DDX_Text(pDX, IDC_TIME_SCALE, timeScale);
  DDX_Text(pDX, IDC_AMP_SCALE, ampScale);
}

template <class Map>
BOOL CDlgCxcTopWave2DMapT<Map>::OnInitDialog() {
  CDialogEx::OnInitDialog();
  this->SetIcon(afxui::loadIcon(cxcmapwnd::kBigIcon), TRUE);
  this->m_ready = true;
  return TRUE;
}

template <class Map>
int CDlgCxcTopWave2DMapT<Map>::checkCurrentTrial() {
  cxcmapwnd::findCurrentTrial(this->dataSets, this->megData, this->trial);
  // The sensor plane is checked only when there is a trial. The result tells whether one was
  // found; updateControls does not use it and relies on takeClassData instead.
  if (!this->trial) return 0;
  this->map.checkSensorPlane2D(this->map.channelKind);
  return 1;
}

template <class Map>
int CDlgCxcTopWave2DMapT<Map>::updateControls() {
  Map& map = this->map;
  // Autofit and the two scales are copied from the map, which holds the values in force.
  // applyControls writes the same three back, so a new setting has to be added in both places.
  autofitCheck = map.autofit;
  this->readView();
  timeScale = map.waveStepX;
  ampScale = map.waveScaleY;
  checkCurrentTrial();
  CSnsCohDataqv* data = this->classData();
  const int taken = this->takeClassData(data);
  if (taken == 0) return 0;
  // Runs once, for the first data the window accepts. Clearing the flag keeps later updates,
  // including each animation step, from widening the range again.
  if (taken > 0 && this->firstDisplay) {
    cxcmapwnd::widenFirstSelection(*data, this->selectBegin, this->selectEnd);
    this->firstDisplay = 0;
  }
  return this->showCaption("Waveform CxC Map 2D");
}

template <class Map>
int CDlgCxcTopWave2DMapT<Map>::applyControls() {
  // If a field cannot be read, the method returns 0 before the map's scales or the data's range
  // are touched.
  if (!this->UpdateData(TRUE)) return 0;
  this->map.autofit = autofitCheck;
  this->applyView();
  // Typed scales are held inside 1e-6 .. 1e6 before they reach the map.
  timeScale = CMEGDrawCCData03Base::heldScale(timeScale, 1.0);
  ampScale = CMEGDrawCCData03Base::heldScale(ampScale, 0.005);
  // The map receives the member after it was limited, so a typed 5000000 arrives as at most
  // 1000000. The spinners come through here too, which bounds repeated doubling and halving in the
  // same way.
  this->map.waveStepX = timeScale;
  this->map.waveScaleY = ampScale;
  return this->applySelection();
}

template <class Map>
void CDlgCxcTopWave2DMapT<Map>::OnMain() {
  // The repaint depends on the pick: if pickRow reports failure, the map stays as it is.
  if (this->pickRow()) this->repaint(true);
}

template <class Map>
void CDlgCxcTopWave2DMapT<Map>::OnCross() {
  if (this->pickColumn()) this->repaint(true);
}

template <class Map>
void CDlgCxcTopWave2DMapT<Map>::OnApply() {
  applyControls();
  this->repaint(true);
}

template <class Map>
void CDlgCxcTopWave2DMapT<Map>::OnViewChecks() {
  applyControls();
  this->repaint(false);
}

template <class Map>
void CDlgCxcTopWave2DMapT<Map>::OnEditChange() {
  // Stops changes made by code, such as writeFields filling the fields, from being applied as if
  // the user had typed them.
  if (!this->typing()) return;
  applyControls();
  this->repaint(false);
}

template <class Map>
void CDlgCxcTopWave2DMapT<Map>::spin(double& scale, int delta) {
  // A step of -1 doubles the scale and a step of 1 halves it: 4 becomes 8 or 2. Other step sizes
  // leave the value unchanged, though the steps below still run.
  if (delta == -1) scale *= 2.0;
  if (delta == 1) scale *= 0.5;
  // Must come before applyControls, which reads the fields back into the members. Without it the
  // old text would overwrite the scale just changed.
  this->writeFields();
  applyControls();
  this->repaint(true);
}

template <class Map>
void CDlgCxcTopWave2DMapT<Map>::OnTimeSpin(NMHDR* header, LRESULT* result) {
  // The cast holds because an NMUPDOWN begins with its NMHDR and this handler is mapped to
  // UDN_DELTAPOS only. A result of 0 lets the control go on with its own position change.
  spin(timeScale, reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  *result = 0;
}

template <class Map>
void CDlgCxcTopWave2DMapT<Map>::OnAmpSpin(NMHDR* header, LRESULT* result) {
  // Works like the time spinner, but passes the amplitude scale by reference, so spin changes that
  // member.
  spin(ampScale, reinterpret_cast<NMUPDOWN*>(header)->iDelta);
  *result = 0;
}

template <class Map>
void CDlgCxcTopWave2DMapT<Map>::OnReset() {
  // The fields are read first so that writeFields returns the other typed values unchanged.
  this->UpdateData(TRUE);
  if (CSnsCohDataqv* data = this->classData()) {
    // The range is set in the data and in the members alike, so that fields and drawing agree on 0
    // to 30. Without data only the repaint happens.
    data->setSelect(0, 30);
    this->selectBegin = 0;
    this->selectEnd = 30;
    this->writeFields();
  }
  this->repaint(false);
}

template <class Map>
void CDlgCxcTopWave2DMapT<Map>::OnUpdate() {
  this->UpdateData(TRUE);
  // Reloads autofit and both scales from the map, so these members end with the map's values
  // rather than those just read from the fields.
  updateControls();
}

template <class Map>
void CDlgCxcTopWave2DMapT<Map>::OnPlay() {
  // The typed range and scales take effect before the animation is switched.
  applyControls();
  this->toggleAnimation("Play...");
}

template <class Map>
void CDlgCxcTopWave2DMapT<Map>::OnTimer(UINT_PTR id) {
  if (!this->animationTick(id)) return;
  CSnsCohDataqv* data = this->classData();
  if (!data) return;
  // The range moves in the data first; updateControls then copies it into the window, and the
  // repaint follows. showAnimating comes last because updateControls ends by setting the normal
  // caption.
  data->nextSelect(1, 1);
  updateControls();
  this->repaint(false);
  this->showAnimating();
}

template <class Map>
void CDlgCxcTopWave2DMapT<Map>::OnSize(UINT type, int cx, int cy) {
  this->fitToWindow(type, cx, cy, true);
}

template <class Map>
LRESULT CDlgCxcTopWave2DMapT<Map>::OnLButtonDown(WPARAM flags, LPARAM point) {
  // The handler is mapped with ON_MESSAGE, so it gets the raw message parameters and passes them
  // on unchanged.
  return this->clickAt(flags, point);
}

// Makes the members defined in this file available to the rest of the program for exactly these
// two map classes.
template class CDlgCxcTopWave2DMapT<CStatMEGCClCntMapqv>;
template class CDlgCxcTopWave2DMapT<CStatEEGCxcCntMapqv>;

using MegWaveBase = CDlgCxcTopWave2DMapT<CStatMEGCClCntMapqv>;
using EegWaveBase = CDlgCxcTopWave2DMapT<CStatEEGCxcCntMapqv>;

// Runtime class information skips the template and names CDialogEx, while the message maps below
// chain through the template, where the handlers are listed.
IMPLEMENT_DYNAMIC(CDlgMegCxcTopWave2DMap, CDialogEx)
BEGIN_MESSAGE_MAP(CDlgMegCxcTopWave2DMap, MegWaveBase)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgEegCxcTopWave2DMap, CDialogEx)
BEGIN_MESSAGE_MAP(CDlgEegCxcTopWave2DMap, EegWaveBase)
END_MESSAGE_MAP()
