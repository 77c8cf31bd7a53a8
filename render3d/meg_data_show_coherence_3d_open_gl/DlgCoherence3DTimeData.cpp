// The coherence settings window: its template and menu, loading and storing the settings, the
// commands, resizing and the mouse over the map control.
#include "render3d/meg_data_show_coherence_3d_open_gl/DlgCoherence3DTimeData.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/DataExchange.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "render3d/meg_data_show_coherence_3d_open_gl/CoherenceMapResources.h"
#include "render3d/meg_data_show_coherence_3d_open_gl/DlgCohShowSnsrSettings.h"
#include "render3d/gl/GL4d.h"
#include "render3d/gl/GLMapWindow.h"

#include <new>

using namespace cohmap;

namespace {

// Builds the settings window and keeps its settings in step across three places: the control on
// screen, the dialog member and the field in the map. loadSettings moves them from map to screen
// and storeSettings from screen to map, and the handlers pair one of these with a redraw of the
// map control. Commands and messages are offered to the map control before the window handles them
// itself, while mouse input comes to the window and is passed on in the control's coordinates. The
// mark select flag is shared, not copied: the map holds a pointer to the dialog's member.
const afxui::MenuTemplateRegistration registerMenu({
    .id = kMenu,
    .items = {{0,
               "View Mode",
               {{kCmdNormal, "Normal", {}},
                {kCmdRotate, "Rotate", {}},
                {kCmdZoom, "Zoom", {}},
                {kCmdPickSensor, "Pick Sensor", {}},
                {kCmdSensorSize, "Sensor Size", {}},
                {kCmdLineWidth, "Line Width", {}}}},
              {0,
               "Data",
               {{kCmdUpdateData, "Update Data", {}},
                {kCmdCheckCoherence, "Check Coherence", {}},
                {kCmdCheckLoci, "Check Loci", {}},
                {kCmdDefaultCoherence, "Default Coherence ...", {}},
                {kCmdSetupSensor, "Setup Sensor...", {}}}}}});

using afxui::Control;

using afxui::Control;

// The empty text control kMapControl keeps the place of the map, and DDX_Control attaches
// mapControl to it. It spans 110 to 413 of the 420 units across and 7 to 293 of the 300 down,
// which leaves a margin of 7 at the right and at the bottom. WS_THICKFRAME lets the user resize
// the window, so OnSize has to refit the map.
const afxui::DialogTemplateRegistration registerSettingsWindow({
    .id = CDlgCoherence3DTimeData::IDD,
    .caption = "Coherence 3D Rendering Settings",
    .cx = 420,
    .cy = 300,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls =
        {
            {kMapControl, Control::Text, "", 110, 7, 303, 286},
            {kCoherence, Control::CheckBox, "Coherence", 7, 7, 60, 10},
            {kCoherenceColor, Control::CheckBox, "Coherence Color", 7, 19, 70, 10},
            {kLoci, Control::CheckBox, "Loci", 7, 31, 60, 10},
            {kLociColor, Control::CheckBox, "Loci Color", 7, 43, 60, 10},
            {kAutofitColor, Control::CheckBox, "Autofit Color", 7, 55, 60, 10},
            {kAutofitPlace, Control::CheckBox, "Autofit  Place", 7, 67, 60, 10},
            {kFiducial, Control::CheckBox, "Fiducial...", 7, 79, 60, 10},
            {kMarkSelect, Control::CheckBox, "Mark Select...", 7, 91, 60, 10},
            {kThresholdN, Control::Edit, "", 7, 105, 40, 12},
            {IDC_STATIC, Control::Text, "Threshold N", 50, 107, 55, 8},
            {kThresholdP, Control::Edit, "", 7, 119, 40, 12},
            {IDC_STATIC, Control::Text, "Threshold P", 50, 121, 55, 8},
            {kRatioN, Control::Edit, "", 7, 133, 40, 12},
            {IDC_STATIC, Control::Text, "Ratio N", 50, 135, 55, 8},
            {kRatioP, Control::Edit, "", 7, 147, 40, 12},
            {IDC_STATIC, Control::Text, "Ratio P", 50, 149, 55, 8},
            {kCurrent, Control::Edit, "", 7, 161, 40, 12},
            {IDC_STATIC, Control::Text, "Current", 50, 163, 55, 8},
            {kTime, Control::Edit, "", 7, 175, 40, 12},
            {IDC_STATIC, Control::Text, "Time", 50, 177, 55, 8},
            {kFrequency, Control::Edit, "", 7, 189, 40, 12},
            {IDC_STATIC, Control::Text, "Frequency", 50, 191, 55, 8},
            {kRange, Control::Text, "Coherence Data Range", 7, 205, 100, 8},
            {kTotalCoherences, Control::Text, "Total  Coherences", 7, 217, 100, 8},
            {kTotalTimePoints, Control::Text, "Total Time Points", 7, 229, 100, 8},
            {kTotalFrequencyBands, Control::Text, "Total Frequency Bands", 7, 241, 100, 8},
            {kAnimate, Control::PushButton, "Animate...", 7, 257, 50, 14},
            {kApply, Control::PushButton, "Apply", 57, 257, 50, 14},
        },
    .menu = kMenu,
});

}  // namespace

// The check boxes and Apply share one handler, so a click on any of them stores the whole set of
// fields, including numbers typed earlier. Typing in a threshold field alone leads to OnNothing
// and leaves the map unchanged. The View Mode commands have no entries here; OnCmdMsg offers them
// to the map control.
IMPLEMENT_DYNAMIC(CDlgCoherence3DTimeData, CDialog)

BEGIN_MESSAGE_MAP(CDlgCoherence3DTimeData, CDialog)
  ON_BN_CLICKED(kAutofitColor, &CDlgCoherence3DTimeData::OnStoreAndRedraw)
  ON_BN_CLICKED(kAutofitPlace, &CDlgCoherence3DTimeData::OnStoreAndRedraw)
  ON_BN_CLICKED(kMarkSelect, &CDlgCoherence3DTimeData::OnStoreAndRedraw)
  ON_BN_CLICKED(kFiducial, &CDlgCoherence3DTimeData::OnStoreAndRedraw)
  ON_BN_CLICKED(kCoherence, &CDlgCoherence3DTimeData::OnStoreAndRedraw)
  ON_BN_CLICKED(kCoherenceColor, &CDlgCoherence3DTimeData::OnStoreAndRedraw)
  ON_BN_CLICKED(kApply, &CDlgCoherence3DTimeData::OnStoreAndRedraw)
  ON_BN_CLICKED(kLoci, &CDlgCoherence3DTimeData::OnStoreAndRedraw)
  ON_BN_CLICKED(kLociColor, &CDlgCoherence3DTimeData::OnStoreAndRedraw)
  ON_EN_CHANGE(kThresholdN, &CDlgCoherence3DTimeData::OnNothing)
  ON_EN_CHANGE(kThresholdP, &CDlgCoherence3DTimeData::OnNothing)
  ON_BN_CLICKED(kAnimate, &CDlgCoherence3DTimeData::OnNothing)
  ON_COMMAND(kTotalTimePoints, &CDlgCoherence3DTimeData::OnTakeControls)
  ON_COMMAND(kCmdUpdateData, &CDlgCoherence3DTimeData::OnUpdateData)
  ON_COMMAND(kCmdCheckCoherence, &CDlgCoherence3DTimeData::OnLoadAndRedraw)
  ON_COMMAND(kCmdCheckLoci, &CDlgCoherence3DTimeData::OnLoadAndRedraw)
  ON_COMMAND(kCmdDefaultCoherence, &CDlgCoherence3DTimeData::OnDefaultCoherence)
  ON_COMMAND(kCmdSetupSensor, &CDlgCoherence3DTimeData::OnSetupSensor)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CDlgCoherence3DTimeData::CDlgCoherence3DTimeData() : CDialog(IDD) {
  // The map reads the check box state through this pointer, so a new value counts as soon as
  // UpdateData writes the member. The pointer stays valid because map and flag live in the same
  // dialog object.
  mapControl.map.markSelect = &markSelect;
  mapControl.map.spectrumFlag = 0;
}

CDlgCoherence3DTimeData::~CDlgCoherence3DTimeData() {
  // The settings dialog holds raw pointers to mapControl and its map. This body runs before the
  // members are destroyed, so the dialog goes while those pointers still have a target.
  delete sensorSettings;
  sensorSettings = nullptr;
}

void CDlgCoherence3DTimeData::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Ties the C++ object to its window on the first exchange. Before that GetSafeHwnd gives null,
  // which OnCmdMsg and PreTranslateMessage test for.
  DDX_Control(pDX, kMapControl, mapControl);
  DDX_Control(pDX, kAnimate, animateButton);
  DDX_Check(pDX, kCoherence, coherence);
  DDX_Check(pDX, kCoherenceColor, coherenceColor);
  DDX_Check(pDX, kLoci, loci);
  DDX_Check(pDX, kLociColor, lociColor);
  DDX_Check(pDX, kAutofitColor, autofitColor);
  DDX_Check(pDX, kAutofitPlace, autofitPlace);
  DDX_Check(pDX, kFiducial, fiducials);
  DDX_Check(pDX, kMarkSelect, markSelect);
  DDX_Text(pDX, kThresholdN, thresholdN);
  DDX_Text(pDX, kThresholdP, thresholdP);
  DDX_Text(pDX, kCurrent, current);
  DDX_Text(pDX, kTime, time);
  DDX_Text(pDX, kFrequency, frequency);
  DDX_Text(pDX, kRatioN, ratioN);
  DDX_Text(pDX, kRatioP, ratioP);
  DDX_Text(pDX, kRange, rangeText);
  DDX_Text(pDX, kTotalCoherences, totalCoherencesText);
  DDX_Text(pDX, kTotalTimePoints, totalTimePointsText);
  DDX_Text(pDX, kTotalFrequencyBands, totalFrequencyBandsText);
}

BOOL CDlgCoherence3DTimeData::OnInitDialog() {
  // The base call runs the first exchange, so mapControl has its window afterwards. The controls
  // then show the members' own values, such as -0.8 and 0.8 for the thresholds, until loadSettings
  // brings in the map's.
  CDialog::OnInitDialog();
  afxui::routeMouseMessages(this, false);  // the map control leaves the mouse to the window
  return TRUE;
}

int CDlgCoherence3DTimeData::loadSettings() {
  const CShowCoh3DMap01Sensor& map = mapControl.map;
  coherence = map.coherence;
  coherenceColor = map.coherenceColor;
  loci = map.loci;
  lociColor = map.lociColor;
  autofitColor = map.autofitColor;
  // Autofit Place on screen is centerFlag in the map, and the two ratios below are its cohStepN
  // and cohStepP; storeSettings uses the same pairs the other way round.
  autofitPlace = map.centerFlag;
  fiducials = map.fiducialFlag;
  // Goes through mapControl.map because the local reference is const.
  mapControl.map.markSelect = &markSelect;
  thresholdN = float(map.cohThresholdN);
  thresholdP = float(map.cohThresholdP);
  ratioN = map.cohStepN;
  ratioP = map.cohStepP;
  // A range from -0.25 to 0.5 reads "-0.250->0.500".
  rangeText.Format("%0.3f->%0.3f", map.rangeMin, map.rangeMax);
  UpdateData(FALSE);
  return 1;
}

int CDlgCoherence3DTimeData::storeSettings() {
  // Fields that do not read as numbers keep the map as it is.
  if (!UpdateData(TRUE)) return 0;
  CShowCoh3DMap01Sensor& map = mapControl.map;
  map.coherence = coherence;
  map.coherenceColor = coherenceColor;
  map.loci = loci;
  map.lociColor = lociColor;
  map.autofitColor = autofitColor;
  map.centerFlag = autofitPlace;
  map.fiducialFlag = fiducials;
  map.markSelect = &markSelect;
  map.cohThresholdN = thresholdN;
  map.cohThresholdP = thresholdP;
  map.cohStepN = ratioN;
  map.cohStepP = ratioP;
  return 1;
}

// The redraw follows even when storeSettings returns 0; the settings it copies then still have
// their former values in the map.
void CDlgCoherence3DTimeData::OnStoreAndRedraw() {
  storeSettings();
  mapControl.Invalidate(TRUE);
}

// The map wins here: values typed but not stored are overwritten by those it holds.
void CDlgCoherence3DTimeData::OnLoadAndRedraw() {
  loadSettings();
  mapControl.Invalidate(TRUE);
}

void CDlgCoherence3DTimeData::OnDefaultCoherence() {
  // Has to run before the load, or the controls would show the thresholds and range from before
  // the reset.
  mapControl.map.defaultCohDataRange();
  OnLoadAndRedraw();
}

void CDlgCoherence3DTimeData::OnSetupSensor() {
  // The dialog is modeless and made on first use; later commands show the same object again.
  if (!sensorSettings) {
    sensorSettings = new (std::nothrow) CDlgCohShowSnsrSettings;
    if (!sensorSettings) return;
    if (!sensorSettings->Create(CDlgCohShowSnsrSettings::IDD, nullptr)) {
      // Without this reset the next command would take the failed dialog for a ready one instead
      // of trying again.
      delete sensorSettings;
      sensorSettings = nullptr;
      return;
    }
  }
  // Both pointers are set before the dialog is shown, since its button handlers return at once
  // without a map.
  sensorSettings->viewWindow = &mapControl;
  sensorSettings->map = &mapControl.map;
  sensorSettings->ShowWindow(SW_SHOW);
}

BOOL CDlgCoherence3DTimeData::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // The control comes first so that the View Mode items reach its handlers and change its mouse
  // mode. A command it handles is not seen by this window.
  if (mapControl.GetSafeHwnd() && mapControl.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CDlgCoherence3DTimeData::PreTranslateMessage(MSG* pMsg) {
  // TRUE means the control has used up the message, and the dialog's own keyboard handling is then
  // skipped.
  if (mapControl.GetSafeHwnd() && mapControl.PreTranslateMessage(pMsg)) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

void CDlgCoherence3DTimeData::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!glmapwnd::fitControl(*this, mapControl, cx, cy, FALSE)) return;
  CGL4dqv* engine = mapControl.engine;
  CRect client;
  mapControl.GetClientRect(&client);
  // With no view, or with no area to draw in, there is nothing to reshape, and the view keeps its
  // last size.
  if (!engine || client.Width() <= 0 || client.Height() <= 0) return;
  CDC* dc = mapControl.GetDC();
  // The context is current just for the reshape and is let go before the DC is given back. If it
  // cannot be made current, the reshape is skipped but the DC is still released.
  if (dc && engine->setViewGLContextCurrent(*dc)) {
    engine->reshape(client.Width(), client.Height());
    engine->killGLCurrentContext();
  }
  // One message covers both a DC that was not obtained and one that would not release; the order
  // of the test keeps ReleaseDC from being called with null.
  if (!dc || !mapControl.ReleaseDC(dc)) AfxMessageBox("Release hDC error!");
  mapControl.Invalidate(TRUE);
}

void CDlgCoherence3DTimeData::OnLButtonDown(UINT, CPoint point) { glmapwnd::press(*this, mapControl, point); }

void CDlgCoherence3DTimeData::OnMouseMove(UINT, CPoint point) {
  CPoint at;
  // dragTo runs only when dragPoint returns true, and it gets the point from at, not the dialog's
  // point.
  if (glmapwnd::dragPoint(*this, mapControl, point, at)) mapControl.dragTo(at);
}

void CDlgCoherence3DTimeData::OnLButtonUp(UINT, CPoint point) {
  glmapwnd::release(*this, mapControl, point, [this](CPoint at) {
    // Picking waits for the button release and for Pick mode; in the other modes this callback
    // does nothing.
    if (mapControl.mouseMode == CStaticCoherenceMap::Pick) mapControl.pickAt(at);
  });
}
