// The "Spectral CxC 3D Contourmap" window: its template, the exchange of its fields with the
// topography control and the dataset, the display-parameter dialog, the animation of the patch
// window and the reset of the scene.
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgRnd3DSpctmCxcTopoPatch.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "afxui/MessageMap.h"
#include "dataset/megdata/MEGDataqv.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgSpctmCxCRnd3DStdSet.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmDlgCombo.h"
#include "render3d/meg_spectrum_show_3d_d3d/StatContourMapSpctm3D.h"

using D = CDlgRnd3DSpctmCxcTopoPatch;
namespace W = cxctopownd;

namespace {

// Moves display switches, patch size and step widths between the window's boxes and m_ctrl3D, and
// steps the selection through the spectra. Loading runs from the control into the members and then
// the boxes; applying runs the other way, so initTimeWindow and applySettings have to cover the
// same switches. Patch size and steps have no members here and pass straight to the control during
// the data exchange. Colour fitting goes through the parameter dialog when stdSetDlg is set and
// through autofitRowRange otherwise.
const afxui::DialogTemplateRegistration registerPatchDialog(W::windowTemplate(
    IDD_DLG_RND3D_SPCTM_CXC_TOPOPATCH, "Spectral CxC 3D Contourmap",
    {{D::IDC_WIDTH, "Time (Wide)"}, {D::IDC_HEIGHT, "Freq (Hight)"}, {D::IDC_STEP_X, "Step X"},
     {D::IDC_STEP_Y, "Step Y"}, {D::IDC_SPEED, "Speed"}},
    {},
    {{D::IDC_AUTOFIT_COLOUR, "Autofit Color"}, {D::IDC_AUTOFIT_PLACE, "Autofit  Place"}, {D::IDC_SENSORS, "Sensors"},
     {D::IDC_SENSOR_COLOUR, "Sensor Color"}, {D::IDC_CONTOURMAP, "Contourmap"},
     {D::IDC_CONTOUR_COLOUR, "Contour Color"}, {D::IDC_MARK_SELECT, "Mark Select"}},
    {{D::IDC_APPLY, "Apply"}, {D::IDC_UPDATE, "Update"}, {D::IDC_SETTINGS, "Settings"}, {D::IDC_RESET, "Reset"},
     {D::IDC_ANIMATE, "Animate..."}, {D::IDC_MOVE, "Move"}}));

}  // namespace

CDlgRnd3DSpctmCxcTopoPatch::CDlgRnd3DSpctmCxcTopoPatch()
    : CDlgCxcTopoWindow(3982, {IDC_WIDTH, IDC_HEIGHT, IDC_STEP_X, IDC_STEP_Y, IDC_SPEED}) {}

CDlgRnd3DSpctmCxcTopoPatch::~CDlgRnd3DSpctmCxcTopoPatch() { stdSetDlg = nullptr; }

CString CDlgRnd3DSpctmCxcTopoPatch::titleOfWindow(int window) {
  switch (window) {
    case 0: return "Spectral CxC 3D TopoPatch: Active  time window";
    case 1: return "Spectral CxC 3D TopoPatch: Control time window";
    case 2: return "Spectral CxC 3D TopoPatch: Mix of Active/Control time windows";
    default: return "Spectral CxC 3D TopoPatch:Unknown spectral class";
  }
}

void CDlgRnd3DSpctmCxcTopoPatch::DoDataExchange(CDataExchange* pDX) {
  CDlgCxcTopoWindow::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ANIMATE, m_btnAnimate);
  DDX_Check(pDX, IDC_AUTOFIT_COLOUR, autofitColor);
  DDX_Check(pDX, IDC_AUTOFIT_PLACE, autofitPlace);
  DDX_Check(pDX, IDC_SENSORS, sensors);
  DDX_Check(pDX, IDC_SENSOR_COLOUR, sensorColor);
  DDX_Check(pDX, IDC_CONTOURMAP, contourmap);
  DDX_Check(pDX, IDC_CONTOUR_COLOUR, contourColor);
  DDX_Check(pDX, IDC_MARK_SELECT, markSelect);
  DDX_Text(pDX, IDC_SPEED, speedMs);
  // The four patch numbers live in the control alone, so they are exchanged only once its window
  // exists. The locals are filled before the exchange and written back after it in both
  // directions; when the boxes are being filled, the write back just stores what was read.
  if (m_ctrl3D.GetSafeHwnd()) {
    long long w = m_ctrl3D.patchTimeWidth, h = m_ctrl3D.patchFreqHeight;
    long long sx = m_ctrl3D.stepX, sy = m_ctrl3D.stepY;
    DDX_Text(pDX, IDC_WIDTH, w);
    DDX_Text(pDX, IDC_HEIGHT, h);
    DDX_Text(pDX, IDC_STEP_X, sx);
    DDX_Text(pDX, IDC_STEP_Y, sy);
    m_ctrl3D.patchTimeWidth = w, m_ctrl3D.patchFreqHeight = h;
    m_ctrl3D.stepX = sx, m_ctrl3D.stepY = sy;
  }
}

// The refresh comes first, and && keeps windowData from being asked when no trial is bound.
bool CDlgRnd3DSpctmCxcTopoPatch::hasWindowData() {
  return m_ctrl3D.updateMEGData() && windowData(timeWindow);
}

// The time window and data part are copied first because the title below is built from the new
// time window.
int CDlgRnd3DSpctmCxcTopoPatch::initTimeWindow() {
  timeWindow = m_ctrl3D.timeWindow;
  dataPart = m_ctrl3D.dataPart;
  if (m_comboPart.GetSafeHwnd()) m_comboPart.SetCurSel(dataPart);
  autofitColor = m_ctrl3D.m_iAutofitColor;
  autofitPlace = m_ctrl3D.m_iAutofitPlace;
  sensors = m_ctrl3D.showSensors;
  sensorColor = m_ctrl3D.sensorColor;
  contourmap = m_ctrl3D.m_iShowSurface;
  contourColor = m_ctrl3D.m_iColorSurface;
  markSelect = m_ctrl3D.m_iShowMegSelMark;
  title = titleOfWindow(timeWindow);
  if (GetSafeHwnd()) SetWindowText(title);
  fillSensorBox();
  // The flag drops before the fit and whatever the fit finds, so a later "Update" leaves the
  // colour range in use alone.
  if (firstRefresh) {
    firstRefresh = 0;
    m_ctrl3D.autofitColour();
  }
  // The answer speaks of the data only: members and boxes are loaded even when it is 0.
  const int result = hasWindowData() ? 1 : 0;
  showFields();
  return result;
}

// A field that does not validate ends the call before any switch below is copied or the dataset is
// touched.
int CDlgRnd3DSpctmCxcTopoPatch::applySettings() {
  if (!takeFields()) return 0;
  m_ctrl3D.timeWindow = timeWindow;
  m_ctrl3D.dataPart = dataPart;
  if (m_ctrl3D.updateMEGData() && m_ctrl3D.m_pMEGData) {
    // The settings are copied, changed in one flag and set back whole, so the dataset's other
    // display settings survive.
    CDatasetDisplay d = m_ctrl3D.m_pMEGData->getDisplaySettings();
    d.sensors.showSensors = sensors;
    m_ctrl3D.m_pMEGData->setDisplaySettings(d);
  }
  m_ctrl3D.m_iAutofitColor = autofitColor;
  m_ctrl3D.m_iAutofitPlace = autofitPlace;
  m_ctrl3D.showSensors = sensors;
  m_ctrl3D.sensorColor = sensorColor;
  m_ctrl3D.m_iShowSurface = contourmap;
  m_ctrl3D.m_iColorSurface = contourColor;
  m_ctrl3D.m_iShowMegSelMark = markSelect;
  if (m_comboPart.GetSafeHwnd()) m_comboPart.SetCurSel(dataPart);
  return hasWindowData() ? 1 : 0;
}

void CDlgRnd3DSpctmCxcTopoPatch::animationStep() {
  CMEGSpctmCxC3DRndqv* rnd = m_ctrl3D.renderer;
  // A hidden window, a missing renderer, a step of 0 or less, or spectra without points all give
  // false, and then nothing is fitted or redrawn. The fit sits between step and redraw so that the
  // repaint follows both.
  const bool stepped =
      IsWindowVisible() && rnd && rnd->animateSpctm(m_ctrl3D.stepX, m_ctrl3D.stepY, m_ctrl3D.timeWindow);
  if (stepped) {
    if (m_ctrl3D.m_iAutofitColor) m_ctrl3D.autofitColour();
    redraw();
  }
  // Called after failed steps too, with the outcome passed on in stepped.
  animationTicked(m_btnAnimate, animating, timerId, stepped);
}

// The display-parameter dialog, when known, takes the control's list, renderer, time window and
// data part with its boxes on them.
void CDlgRnd3DSpctmCxcTopoPatch::bindParameterDialog() {
  // Callers test stdSetDlg first, since it is used here without a check.
  CDlgSpctmCxCRnd3DStdSet* dlg = stdSetDlg;
  dlg->setDataList(m_ctrl3D.m_pArrayMEData);
  dlg->setRenderer(m_ctrl3D.renderer);
  dlg->m_nTimeWindow = timeWindow;
  dlg->m_nDataPart = dataPart;
  // The members are set even when the dialog has no window yet: its OnInitDialog fills the boxes
  // from m_nTimeWindow and m_nDataPart, so it opens on these values.
  if (!dlg->GetSafeHwnd()) return;
  if (CComboBox* box = spctmdlg::comboOf(*dlg, CDlgSpctmCxCRnd3DStdSet::IDC_WINDOW)) box->SetCurSel(timeWindow);
  if (CComboBox* box = spctmdlg::comboOf(*dlg, CDlgSpctmCxCRnd3DStdSet::IDC_PART)) box->SetCurSel(dataPart);
}

// Does nothing while the box is unchecked. With a parameter dialog, that dialog is bound to this
// window's data first and then sent the click of its trial fit button; SendMessage returns only
// after the click is handled. A dialog without a window gets the binding but no click.
void CDlgRnd3DSpctmCxcTopoPatch::autofitColourButton() {
  if (!takeFields() || !autofitColor) return;
  if (stdSetDlg) {
    bindParameterDialog();
    if (stdSetDlg->GetSafeHwnd())
      stdSetDlg->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSpctmCxCRnd3DStdSet::IDC_FIT_TRIAL, BN_CLICKED), 0);
    return;
  }
  autofitRowRange(timeWindow, dataPart);
}

// The binding precedes loadSettings, which reads the trial, range and level through the list and
// renderer just handed over.
void CDlgRnd3DSpctmCxcTopoPatch::showSettings() {
  if (!stdSetDlg) return;
  bindParameterDialog();
  if (!stdSetDlg->GetSafeHwnd()) return;
  stdSetDlg->ShowWindow(SW_SHOWNORMAL);
  stdSetDlg->loadSettings();
  stdSetDlg->SetForegroundWindow();
}

void CDlgRnd3DSpctmCxcTopoPatch::resetView() {
  CWaitCursor wait;
  // The selection returns to time 0 and frequency 0 before the scene is reset.
  if (m_ctrl3D.renderer) m_ctrl3D.renderer->m_nSelectTime = m_ctrl3D.renderer->m_nSelectFreq = 0;
  resetScene();
}

void CDlgRnd3DSpctmCxcTopoPatch::OnEditChange() {
  // Edits that change while the flag is set must not be read back, as the other boxes may not hold
  // their values yet.
  if (m_bInitialising) return;
  applySettings();
}

// Only this switch is copied here; the dataset's own showSensors flag follows with applySettings.
void CDlgRnd3DSpctmCxcTopoPatch::OnSensors() {
  if (!takeFields()) return;
  m_ctrl3D.showSensors = sensors;
  redraw();
}

// The surface switches have to be in the control before triMegSnsFan11initx runs, and the redraw
// comes last.
void CDlgRnd3DSpctmCxcTopoPatch::OnContourmap() {
  applySettings();
  m_ctrl3D.triMegSnsFan11initx(nullptr);
  redraw();
}

void CDlgRnd3DSpctmCxcTopoPatch::OnMove() { m_ctrl3D.m_iMouseMode = kSpctmMoveMouseMode; }

// Boxes that need no more than their value moved share OnApply, and both contour boxes share
// OnContourmap. A control not listed here, such as IDC_AUTOFIT_PLACE or IDC_UPDATE, is looked up
// in the map of CDlgCxcTopoWindow.
BEGIN_MESSAGE_MAP(CDlgRnd3DSpctmCxcTopoPatch, CDlgCxcTopoWindow)
  ON_EN_CHANGE(IDC_WIDTH, &CDlgRnd3DSpctmCxcTopoPatch::OnEditChange)
  ON_EN_CHANGE(IDC_HEIGHT, &CDlgRnd3DSpctmCxcTopoPatch::OnEditChange)
  ON_EN_CHANGE(IDC_STEP_X, &CDlgRnd3DSpctmCxcTopoPatch::OnEditChange)
  ON_EN_CHANGE(IDC_STEP_Y, &CDlgRnd3DSpctmCxcTopoPatch::OnEditChange)
  ON_EN_CHANGE(IDC_SPEED, &CDlgRnd3DSpctmCxcTopoPatch::OnEditChange)
  ON_BN_CLICKED(IDC_AUTOFIT_COLOUR, &CDlgRnd3DSpctmCxcTopoPatch::autofitColourButton)
  ON_BN_CLICKED(IDC_SENSOR_COLOUR, &CDlgRnd3DSpctmCxcTopoPatch::OnApply)
  ON_BN_CLICKED(IDC_MARK_SELECT, &CDlgRnd3DSpctmCxcTopoPatch::OnApply)
  ON_BN_CLICKED(IDC_SENSORS, &CDlgRnd3DSpctmCxcTopoPatch::OnSensors)
  ON_BN_CLICKED(IDC_CONTOURMAP, &CDlgRnd3DSpctmCxcTopoPatch::OnContourmap)
  ON_BN_CLICKED(IDC_CONTOUR_COLOUR, &CDlgRnd3DSpctmCxcTopoPatch::OnContourmap)
  ON_BN_CLICKED(IDC_SETTINGS, &CDlgRnd3DSpctmCxcTopoPatch::showSettings)
  ON_BN_CLICKED(IDC_RESET, &CDlgRnd3DSpctmCxcTopoPatch::resetView)
  ON_BN_CLICKED(IDC_ANIMATE, &CDlgRnd3DSpctmCxcTopoPatch::toggleAnimation)
  ON_BN_CLICKED(IDC_MOVE, &CDlgRnd3DSpctmCxcTopoPatch::OnMove)
END_MESSAGE_MAP()
