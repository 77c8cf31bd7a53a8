// The "Spectral CxC 3D TopoLink" window: its template, the exchange of its fields with the
// topography control and the cross-channel data's selection, the threshold fitted to a share of
// the largest magnitude, the selection steps and their animation, and the reset of the scene.
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxcTopoLink.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/MessageMap.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "render3d/meg_sensor_source_3d_d3d/DialogFields.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"

#include <algorithm>
#include <cmath>

using D = CDlgRnd3DSpctmCxcTopoLink;
namespace W = cxctopownd;

namespace {

// Registered during static initialisation, before the window is created from its id. The rows give
// only ids and labels; the behaviour comes from the message map at the end and from the base
// class.
const afxui::DialogTemplateRegistration registerLinkDialog(W::windowTemplate(
    IDD_DLG_RND3D_SPCTM_CXC_TOPOLINK, "Spectral CxC 3D TopoLink",
    {{D::IDC_SPEED, "Speed"}, {D::IDC_MAX_LINKS, "Max Link"}, {D::IDC_THRESHOLD, "Threshold"},
     {D::IDC_TOP_PERCENT, "Top (%)"}},
    {{D::IDC_TIME0, "Time"}, {D::IDC_FREQ0, "Freq"}},
    {{D::IDC_AUTOFIT_COLOUR, "Autofit Color"}, {D::IDC_AUTOFIT_PLACE, "Autofit  Place"}, {D::IDC_SENSORS, "Sensors"},
     {D::IDC_SENSOR_COLOUR, "Sensor Color"}, {D::IDC_MARK_SELECT, "Mark Select"}, {D::IDC_SHOW_LINKS, "Show Link..."},
     {D::IDC_LINK_COLOUR, "Link Color..."}, {D::IDC_SHOW_INFO, "Show Info..."}},
    {{D::IDC_APPLY, "Apply"}, {D::IDC_UPDATE, "Update"}, {D::IDC_FIT_TOP, "Fit Top"}, {D::IDC_RESET, "Reset"},
     {D::IDC_STEP_TIME, ">>Time"}, {D::IDC_STEP_FREQ, ">>Freq"}, {D::IDC_ANIMATE, "Animate..."}}));

}  // namespace

// The ids handed to the base class are the same eight edit fields that DoDataExchange reads as
// text or numbers, so keep the two lists in step.
CDlgRnd3DSpctmCxcTopoLink::CDlgRnd3DSpctmCxcTopoLink()
    : CDlgCxcTopoWindow(2000, {IDC_SPEED, IDC_MAX_LINKS, IDC_THRESHOLD, IDC_TOP_PERCENT, IDC_TIME0, IDC_TIME1,
                             IDC_FREQ0, IDC_FREQ1}) {}

CDlgRnd3DSpctmCxcTopoLink::~CDlgRnd3DSpctmCxcTopoLink() = default;

CString CDlgRnd3DSpctmCxcTopoLink::titleOfWindow(int window) {
  switch (window) {
    case 0: return "Spectral CxC 3D TopoLink: Active time window";
    case 1: return "Spectral CxC 3D TopoLink: Control time window";
    case 2: return "Spectral CxC 3D TopoLink: Mix of Active/Control time windows";
    default: return "Spectral CxC 3D TopoLink:Unknown time window";
  }
}

// Refreshes the binding before looking up the data, and uses the control's time window rather than
// the dialog's copy. Callers fetch the pointer anew for each action instead of storing it, and
// must accept null.
CSpctmTrlCCDataqv* CDlgRnd3DSpctmCxcTopoLink::selectionData() {
  return m_ctrl3D.updateMEGData() ? windowData(m_ctrl3D.timeWindow) : nullptr;
}

// Locals receive the values, and the four members change only after both getters have run.
void CDlgRnd3DSpctmCxcTopoLink::readSelection(CSpctmTrlCCDataqv& data) {
  INT64 t0 = 0, t1 = 0, f0 = 0, f1 = 0;
  data.getTrialSpctmSelectTime(t0, t1);
  data.getTrialSpctmSelectFreq(f0, f1);
  selTime0 = t0, selTime1 = t1, selFreq0 = f0, selFreq1 = f1;
}

// Moves values between the fields and the members only. The control learns of them through
// applySettings or the handler of the edited field.
void CDlgRnd3DSpctmCxcTopoLink::DoDataExchange(CDataExchange* pDX) {
  CDlgCxcTopoWindow::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ANIMATE, m_btnAnimate);
  DDX_Check(pDX, IDC_AUTOFIT_COLOUR, autofitColor);
  DDX_Check(pDX, IDC_AUTOFIT_PLACE, autofitPlace);
  DDX_Check(pDX, IDC_SENSORS, sensors);
  DDX_Check(pDX, IDC_SENSOR_COLOUR, sensorColor);
  DDX_Check(pDX, IDC_MARK_SELECT, markSelect);
  DDX_Check(pDX, IDC_SHOW_LINKS, showLinks);
  DDX_Check(pDX, IDC_LINK_COLOUR, linkColor);
  DDX_Check(pDX, IDC_SHOW_INFO, showInfo);
  DDX_Text(pDX, IDC_SPEED, speedMs);
  dlgfields::exchangeInt64(pDX, IDC_MAX_LINKS, maxLinks);
  DDX_Text(pDX, IDC_THRESHOLD, threshold);
  DDX_Text(pDX, IDC_TOP_PERCENT, topPercent);
  dlgfields::exchangeInt64(pDX, IDC_TIME0, selTime0);
  dlgfields::exchangeInt64(pDX, IDC_TIME1, selTime1);
  dlgfields::exchangeInt64(pDX, IDC_FREQ0, selFreq0);
  dlgfields::exchangeInt64(pDX, IDC_FREQ1, selFreq1);
}

// Loads the dialog from the control and the data, the reverse of applySettings. Without bound data
// the control's settings are still shown, the selection fields keep their values and the result is
// 0.
int CDlgRnd3DSpctmCxcTopoLink::initTimeWindow() {
  // Colours are fitted once per dialog object, before the fields are loaded.
  if (firstRefresh) {
    firstRefresh = 0;
    m_ctrl3D.autofitColour();
  }
  timeWindow = m_ctrl3D.timeWindow;
  dataPart = m_ctrl3D.dataPart;
  if (m_comboPart.GetSafeHwnd()) m_comboPart.SetCurSel(dataPart);
  title = titleOfWindow(timeWindow);
  if (GetSafeHwnd()) SetWindowText(title);
  fillSensorBox();
  autofitColor = m_ctrl3D.m_iAutofitColor;
  autofitPlace = m_ctrl3D.m_iAutofitPlace;
  sensors = m_ctrl3D.showSensors;
  sensorColor = m_ctrl3D.sensorColor;
  markSelect = m_ctrl3D.m_iShowMegSelMark;
  showLinks = m_ctrl3D.showLinks;
  linkColor = m_ctrl3D.linkColor;
  maxLinks = m_ctrl3D.maxLinks;
  threshold = m_ctrl3D.linkThreshold;
  const bool bound = m_ctrl3D.updateMEGData() != 0;
  if (CSpctmTrlCCDataqv* data = bound ? windowData(timeWindow) : nullptr) readSelection(*data);
  showFields();
  return bound ? 1 : 0;
}

// Nothing reaches the control when the fields cannot be read. No repaint is requested here.
int CDlgRnd3DSpctmCxcTopoLink::applySettings() {
  if (!takeFields()) return 0;
  m_ctrl3D.dataPart = dataPart;
  m_ctrl3D.m_iAutofitColor = autofitColor;
  m_ctrl3D.m_iAutofitPlace = autofitPlace;
  m_ctrl3D.showSensors = sensors;
  m_ctrl3D.sensorColor = sensorColor;
  m_ctrl3D.m_iShowMegSelMark = markSelect;
  m_ctrl3D.showLinks = showLinks;
  m_ctrl3D.linkColor = linkColor;
  m_ctrl3D.linkThreshold = threshold;
  m_ctrl3D.maxLinks = maxLinks;
  // Must come before writeSelection, which finds its data through the control's time window;
  // otherwise the selection would go to the previous window's data.
  m_ctrl3D.timeWindow = timeWindow;
  writeSelection();
  return 1;
}

void CDlgRnd3DSpctmCxcTopoLink::writeSelection() {
  if (CSpctmTrlCCDataqv* data = selectionData()) {
    data->setTrialSpctmSelectTime(selTime0, selTime1);
    data->setTrialSpctmSelectFreq(selFreq0, selFreq1);
  }
}

// The percentage is a share of the largest magnitude, not of the number of links. For a range of
// -8 to 5 and 10 percent, m is 8 and the threshold 0.8.
void CDlgRnd3DSpctmCxcTopoLink::fitThreshold() {
  if (!takeFields()) return;
  CSpctmTrlCCDataqv* data = selectionData();
  if (!data) return;
  double lo = 0, hi = 0;
  data->getSpctmRange4AllChnl(&lo, &hi, 1, dataPart);
  const double m = std::max(std::fabs(lo), std::fabs(hi));
  // Percentages outside 0 to 100 are held at the ends: 150 gives m itself and a negative one gives
  // 0.
  const double t = std::clamp(topPercent / 100.0 * m, 0.0, m);
  m_ctrl3D.linkThreshold = threshold = t;
  showFields();
  redraw();
}

// Edit fields also report changes made by code, so nothing is read back while m_bInitialising is
// set. One handler serves all four time and frequency fields and writes both ranges together.
void CDlgRnd3DSpctmCxcTopoLink::selectionEdited() {
  if (m_bInitialising || !takeFields()) return;
  writeSelection();
  redraw();
}

void CDlgRnd3DSpctmCxcTopoLink::stepSelection(bool time) {
  CSpctmTrlCCDataqv* data = selectionData();
  if (!data) return;
  time ? data->nextSelectT(1, 0) : data->nextSelectF(1, 0);
  // The data decides where the step ends, so the fields are filled from it and not computed here.
  readSelection(*data);
  showFields();
  redraw();
}

// Takes the fields first, so a selection or setting typed between ticks is not overwritten by
// showFields. A hidden window, unreadable fields, missing data or a refused step all leave stepped
// false, and animationTicked then stops the timer.
void CDlgRnd3DSpctmCxcTopoLink::animationStep() {
  bool stepped = false;
  // Fields that do not validate stop the animation instead of showing their message every tick.
  if (IsWindowVisible() && takeFields()) {
    if (CSpctmTrlCCDataqv* data = selectionData()) {
      stepped = data->nextSelectTF(1, 1) != 0;
      // Read back even after a refused step, so the fields match what the data holds.
      readSelection(*data);
      showFields();
    }
  }
  if (stepped) redraw();
  animationTicked(m_btnAnimate, animating, timerId, stepped);
}

void CDlgRnd3DSpctmCxcTopoLink::autofitColourButton() {
  // The click has already toggled the box, so reading the fields gives its new state; switching it
  // off fits nothing.
  if (!takeFields() || !autofitColor) return;
  autofitRowRange(timeWindow, dataPart);
}

void CDlgRnd3DSpctmCxcTopoLink::resetView() {
  CWaitCursor wait;
  // The selection returns to 0 and 1 on both axes before the scene is rebuilt. Without data the
  // scene is rebuilt all the same.
  if (CSpctmTrlCCDataqv* data = selectionData()) {
    data->setTrialSpctmSelectTime(0, 1);
    data->setTrialSpctmSelectFreq(0, 1);
  }
  resetScene();
}

void CDlgRnd3DSpctmCxcTopoLink::OnSelchangeSensor() {
  const int index = m_comboSensor.GetCurSel();
  CSpctmTrlCCDataqv* data = index < 0 ? nullptr : selectionData();
  if (!data) return;
  // The item data is the channel's column, which differs from the list position when inactive
  // channels are left out: the third entry may be column 7.
  data->setActSns(INT64(m_comboSensor.GetItemData(index)));
  redraw();
}

// Reads all fields but passes on only the flag of the box that was clicked. A new check box needs
// a case here as well as an entry in the message map.
void CDlgRnd3DSpctmCxcTopoLink::OnCheck(UINT id) {
  if (!takeFields()) return;
  switch (id) {
    case IDC_SENSORS: m_ctrl3D.showSensors = sensors; break;
    case IDC_SENSOR_COLOUR: m_ctrl3D.sensorColor = sensorColor; break;
    case IDC_MARK_SELECT: m_ctrl3D.m_iShowMegSelMark = markSelect; break;
    case IDC_SHOW_LINKS: m_ctrl3D.showLinks = showLinks; break;
    case IDC_LINK_COLOUR: m_ctrl3D.linkColor = linkColor; break;
    case IDC_SHOW_INFO: m_ctrl3D.showInfo = showInfo; break;
    default: break;
  }
  redraw();
}

// Passes on just this one limit; a number that cannot be read leaves the control's old one in
// force.
void CDlgRnd3DSpctmCxcTopoLink::OnMaxLinksEdit() {
  if (m_bInitialising || !takeFields()) return;
  m_ctrl3D.maxLinks = maxLinks;
  redraw();
}

void CDlgRnd3DSpctmCxcTopoLink::OnThresholdEdit() {
  if (m_bInitialising || !takeFields()) return;
  m_ctrl3D.linkThreshold = threshold;
  redraw();
}

// The guard sits here and not in fitThreshold, because the "Fit Top" button calls that method
// directly.
void CDlgRnd3DSpctmCxcTopoLink::OnTopPercentEdit() {
  if (!m_bInitialising) fitThreshold();
}

// Hands over all settings, the selection included, not only the edited field.
void CDlgRnd3DSpctmCxcTopoLink::OnSpeedEdit() {
  if (!m_bInitialising) applySettings();
}

void CDlgRnd3DSpctmCxcTopoLink::OnStepTime() { stepSelection(true); }
void CDlgRnd3DSpctmCxcTopoLink::OnStepFreq() { stepSelection(false); }

// Check boxes handled by OnCheck use command ranges because the handler needs the id, which
// ON_BN_CLICKED does not pass. The ranges depend on the order of the ids: a renumbered box can
// fall outside its range and stop responding.
BEGIN_MESSAGE_MAP(CDlgRnd3DSpctmCxcTopoLink, CDlgCxcTopoWindow)
  ON_CBN_SELCHANGE(IDC_SENSOR, &CDlgRnd3DSpctmCxcTopoLink::OnSelchangeSensor)
  ON_EN_CHANGE(IDC_SPEED, &CDlgRnd3DSpctmCxcTopoLink::OnSpeedEdit)
  ON_EN_CHANGE(IDC_MAX_LINKS, &CDlgRnd3DSpctmCxcTopoLink::OnMaxLinksEdit)
  ON_EN_CHANGE(IDC_THRESHOLD, &CDlgRnd3DSpctmCxcTopoLink::OnThresholdEdit)
  ON_EN_CHANGE(IDC_TOP_PERCENT, &CDlgRnd3DSpctmCxcTopoLink::OnTopPercentEdit)
  ON_EN_CHANGE(IDC_TIME0, &CDlgRnd3DSpctmCxcTopoLink::selectionEdited)
  ON_EN_CHANGE(IDC_TIME1, &CDlgRnd3DSpctmCxcTopoLink::selectionEdited)
  ON_EN_CHANGE(IDC_FREQ0, &CDlgRnd3DSpctmCxcTopoLink::selectionEdited)
  ON_EN_CHANGE(IDC_FREQ1, &CDlgRnd3DSpctmCxcTopoLink::selectionEdited)
  ON_BN_CLICKED(IDC_AUTOFIT_COLOUR, &CDlgRnd3DSpctmCxcTopoLink::autofitColourButton)
  ON_COMMAND_RANGE(IDC_SENSORS, IDC_SENSOR_COLOUR, &CDlgRnd3DSpctmCxcTopoLink::OnCheck)
  ON_COMMAND_RANGE(IDC_MARK_SELECT, IDC_MARK_SELECT, &CDlgRnd3DSpctmCxcTopoLink::OnCheck)
  ON_COMMAND_RANGE(IDC_SHOW_LINKS, IDC_SHOW_INFO, &CDlgRnd3DSpctmCxcTopoLink::OnCheck)
  ON_BN_CLICKED(IDC_FIT_TOP, &CDlgRnd3DSpctmCxcTopoLink::fitThreshold)
  ON_BN_CLICKED(IDC_STEP_TIME, &CDlgRnd3DSpctmCxcTopoLink::OnStepTime)
  ON_BN_CLICKED(IDC_STEP_FREQ, &CDlgRnd3DSpctmCxcTopoLink::OnStepFreq)
  ON_BN_CLICKED(IDC_RESET, &CDlgRnd3DSpctmCxcTopoLink::resetView)
  ON_BN_CLICKED(IDC_ANIMATE, &CDlgRnd3DSpctmCxcTopoLink::toggleAnimation)
END_MESSAGE_MAP()
