// The coherence map control, the settings window and the sensor settings dialog.
#include "render3d/meg_data_show_coherence_3d_open_gl/CoherenceMapWindows.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "afxui/DataExchange.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/gl/GL4d.h"

#include <GL/gl.h>

#include <algorithm>
#include <new>

namespace {

// Shows a coherence map in an OpenGL control and lets two dialogs edit the settings it is drawn
// with. The map object inside the control holds the settings; the dialogs copy them into their
// fields, and back when the user applies them, then invalidate the control. The settings window
// takes the mouse input, converts points to control coordinates and passes them on for dragging or
// picking. Commands go to the control first and then to the window. The control owns its engine
// and makes the GL context current just for the work that needs it.
enum : UINT {
  kMenu = 9901,
  kCmdNormal = 32771,
  kCmdRotate = 32772,
  kCmdZoom = 32773,
  kCmdPickSensor = 32774,
  kCmdSensorSize = 32775,
  kCmdLineWidth = 32776,
  kCmdCheckCoherence = 32778,
  kCmdDefaultCoherence = 32779,
  kCmdCheckLoci = 32780,
  kCmdUpdateData = 32781,
  kCmdSetupSensor = 32782,
  // the settings window
  kMapControl = 1000,
  kMarkSelect = 1001,
  kFiducial = 1002,
  kApply = 1005,
  kAnimate = 1006,
  kTotalCoherences = 1007,
  kTotalFrequencyBands = 1008,
  kRange = 1011,
  // This label's number also appears as a command in the settings window's message map, so both
  // change together.
  kTotalTimePoints = 1013,
  kLoci = 1017,
  kLociColor = 1018,
  kAutofitColor = 2003,
  kThresholdN = 2004,
  kThresholdP = 2005,
  kCoherence = 2006,
  kAutofitPlace = 2008,
  kCoherenceColor = 2009,
  kCurrent = 2015,
  kTime = 2016,
  kFrequency = 2017,
  kRatioN = 2018,
  kRatioP = 2019,
  // the sensor settings dialog
  kMinimum = 2007,
  kSensors = 2010,
  kSensorColor = 2011,
  kContourmap = 2012,
  kContourmapColor = 2013,
  kMaximum = 2014,
  kNegative = 2020,
  kPositive = 2021,
  kCheckDataRange = 1014,
  kCheckSensorPosition = 1015,
  kSensorApply = 1016,
  // cursors
  kCursorZoom = 2002,
  // Cursor numbers may equal control numbers, as 2003 does with kAutofitColor: cursors are looked
  // up as resources and controls by their id within a window.
  kCursorRotate = 2003,
  kCursorPick = 2004,
};

// The registrations are namespace-scope constants, so they are in place before a window asks for
// its template. The View Mode commands are handled by the map control and the Data commands by the
// settings window, although both hang on the window's one menu.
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

// The empty text control kMapControl is the placeholder that the data exchange binds to the map
// control. The thick frame makes the window resizable, and OnSize then stretches the map while the
// column of settings on the left stays put.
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

// OK and Cancel have no entry in this dialog's message map; the Apply button is the one wired to
// copy the fields to the map.
const afxui::DialogTemplateRegistration registerSensorSettings({
    .id = CDlgCohShowSnsrSettings::IDD,
    .caption = "Sensor Settings",
    .cx = 170,
    .cy = 150,
    .controls =
        {
            {kSensors, Control::CheckBox, "Sensors", 7, 7, 70, 10},
            {kSensorColor, Control::CheckBox, "Sensor Color", 7, 19, 70, 10},
            {kContourmap, Control::CheckBox, "Contourmap", 7, 31, 70, 10},
            {kContourmapColor, Control::CheckBox, "Contourmap Color", 7, 43, 75, 10},
            {kMinimum, Control::Edit, "", 7, 58, 50, 12},
            {IDC_STATIC, Control::Text, "Minimum", 60, 60, 40, 8},
            {kMaximum, Control::Edit, "", 7, 72, 50, 12},
            {IDC_STATIC, Control::Text, "Maximum", 60, 74, 40, 8},
            {kNegative, Control::Edit, "", 7, 86, 50, 12},
            {IDC_STATIC, Control::Text, "Negative", 60, 88, 40, 8},
            {kPositive, Control::Edit, "", 7, 100, 50, 12},
            {IDC_STATIC, Control::Text, "Positive", 60, 102, 40, 8},
            {kCheckDataRange, Control::PushButton, "Check Data Range", 100, 7, 63, 14},
            {kCheckSensorPosition, Control::PushButton, "Check Sensor Position", 100, 25, 63, 14},
            {kSensorApply, Control::PushButton, "Apply", 100, 43, 63, 14},
            {IDOK, Control::DefPushButton, "OK", 7, 129, 50, 14},
            {IDCANCEL, Control::PushButton, "Cancel", 113, 129, 50, 14},
        },
});

// The cursors of the turning, zooming and picking modes.
const afxui::CursorResourceRegistration registerRotateCursor(kCursorRotate,
                                                            {{"..XXX..", ".X...X.", "X.....X", "X..X..X", "X.....X",
                                                              ".X...X.", "..XXX.."},
                                                             CPoint(3, 3)});
// The shape is 7 by 7 cells, so the hot spot (3, 3), counted from 0, is its centre.
const afxui::CursorResourceRegistration registerZoomCursor(kCursorZoom, {{"...X...", "..XXX..", ".X.X.X.", "...X...",
                                                                          ".X.X.X.", "..XXX..", "...X..."},
                                                                         CPoint(3, 3)});
const afxui::CursorResourceRegistration registerPickCursor(kCursorPick, {{"...X...", "...X...", "...X...", "XXXoXXX",
                                                                          "...X...", "...X...", "...X..."},
                                                                         CPoint(3, 3)});

}  // namespace

// ---- map control ----

IMPLEMENT_DYNAMIC(CStaticCoherenceMap, CStatic)

BEGIN_MESSAGE_MAP(CStaticCoherenceMap, CStatic)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CStaticCoherenceMap::CStaticCoherenceMap() { font.CreatePointFont(90, "Arial"); }

// Covers a control that goes away without its window having been destroyed first. After OnDestroy
// the pointer is already null and this does nothing.
CStaticCoherenceMap::~CStaticCoherenceMap() { releaseEngine(); }

// The context is released before the engine that made it current is deleted. Clearing the pointer
// lets the destructor, OnDestroy and setEngine call this in any order without a second delete.
void CStaticCoherenceMap::releaseEngine() {
  if (!engine) return;
  engine->killGLCurrentContext();
  delete engine;
  engine = nullptr;
}

// The control takes ownership of the engine and deletes the one it held. Without the comparison,
// setting the same engine again would delete it and keep a dangling pointer. Null just drops the
// current engine.
void CStaticCoherenceMap::setEngine(CGL4dqv* view) {
  if (view == engine) return;
  releaseEngine();
  engine = view;
}

// The engine goes while the window still exists, ahead of the base class's own handling.
void CStaticCoherenceMap::OnDestroy() {
  releaseEngine();
  CStatic::OnDestroy();
}

// Applies the movement since lastPoint according to the mouse mode, then makes the new point the
// reference for the next move. Points are in the control's own coordinates. Modes without a drag
// action return early, leaving lastPoint alone and causing no redraw.
void CStaticCoherenceMap::dragTo(CPoint point) {
  CWaitCursor wait;
  switch (mouseMode) {
    case Rotation:
      if (engine) {
        const CGxyz r = engine->getRotateValue();
        // Vertical movement changes the x angle and horizontal movement the y angle, by one unit
        // per 3.6 pixels: 36 pixels down add 10 to x. The z angle is set to 0.
        engine->setRotateValue(r.x + (point.y - lastPoint.y) / 3.6, r.y + (point.x - lastPoint.x) / 3.6, 0);
        engine->setRotateBoolean(1, 1, 1);
        engine->mouseLeftButtonDown(point.x, point.y);
      }
      break;
    case Zoom:
      if (engine) engine->addViewDistanceZ(float(lastPoint.y - point.y));
      break;
    case SensorSize:
      // A radius at or below 0 would draw the sphere inside out and leave no pick buffer.
      map.sensorRadius = std::max(1.0, map.sensorRadius - (lastPoint.y - point.y) / 10.0);
      // Moving lastPoint here makes the distance in the next case 0. The fall-through then leaves
      // the link radius as it is, apart from raising a value below 1 to 1.
      lastPoint = point;
      Invalidate(FALSE);
      [[fallthrough]];
    case LineWidth:
      // Ten pixels change the radius by 1, and dragging up makes it smaller: from 3, a move of 15
      // pixels up gives 1.5 and one of 40 stops at 1.
      map.linkRadius = std::max(1.0, map.linkRadius - (lastPoint.y - point.y) / 10.0);
      break;
    default:
      return;
  }
  lastPoint = point;
  Invalidate(FALSE);
}

// Draws the sensors in OpenGL selection mode around the point and returns the channel index of the
// nearest one, or -1 if there is no engine, context, buffer or hit. The picked channel also
// becomes the trial's current one. Index 0 is a valid result, so test for a value below 0.
int CStaticCoherenceMap::pickAt(CPoint point) {
  if (!engine) return -1;
  // The flag stays set for the whole drawing pass. There is no return between here and the reset
  // at the end, and an added one would leave it set.
  picking = 1;
  int picked = -1;
  CDC* dc = GetDC();
  if (dc && engine->setViewGLContextCurrent(*dc)) {
    engine->viewWindow = this;
    // The buffer grows with the sphere radius, 6400 entries per unit: a radius of 2 asks for
    // 12800.
    const double size = map.sensorRadius * 400 * 4 * 4;
    // The range is tested before the cast, since converting a double that does not fit an int is
    // undefined. A radius of 15625 or more reaches 1e8 and gives 0.
    const int n = size > 0 && size < 1e8 ? int(size) : 0;
    if (GLuint* buffer = engine->glqvPickBegin(n, point.x, point.y, 4, 4)) {
      map.drawSensor();  // each sphere under its channel index
      const int hits = engine->glqvPickEnd();
      // The nearest hit: the smallest minimum depth, the first of equals.
      GLuint nearest = 0;
      // A selection record holds the number of names, the minimum depth, the maximum depth and
      // then the names. The test of i + 3 against n keeps the reads inside the buffer even if the
      // count of hits promises more.
      for (int h = 0, i = 0; h < hits && i + 3 < n; ++h) {
        const GLuint names = buffer[i];
        // Records without a name are passed over. With channel 7 at depth 500 followed by channel
        // 2 at depth 300, the result is 2; a later record at 300 does not replace it because the
        // comparison is strict.
        if (names > 0 && (picked < 0 || buffer[i + 1] < nearest)) {
          nearest = buffer[i + 1];
          picked = int(buffer[i + 3]);
        }
        // Records vary in length: one with a single name takes 4 entries, one without names takes
        // 3.
        i += 3 + int(names);
      }
    }
    engine->killGLCurrentContext();
  }
  // The device context is given back on every path that obtained one, including a failed switch to
  // the GL context.
  if (dc) ReleaseDC(dc);
  if (picked >= 0 && map.trial) {
    map.trial->setCurrentChannel(picked);
    Invalidate(FALSE);
  }
  picking = 0;
  return picked;
}

IMPLEMENT_DYNAMIC(CStaticCoherenceMapSpctm, CStaticCoherenceMap)

IMPLEMENT_DYNAMIC(CStaticCoherenceMapTimDmn, CStaticCoherenceMapSpctm)

BEGIN_MESSAGE_MAP(CStaticCoherenceMapTimDmn, CStaticCoherenceMapSpctm)
  ON_COMMAND(kCmdNormal, &CStaticCoherenceMapTimDmn::OnNormal)
  ON_COMMAND(kCmdRotate, &CStaticCoherenceMapTimDmn::OnRotate)
  ON_COMMAND(kCmdZoom, &CStaticCoherenceMapTimDmn::OnZoom)
  ON_COMMAND(kCmdPickSensor, &CStaticCoherenceMapTimDmn::OnPickSensor)
  ON_COMMAND(kCmdSensorSize, &CStaticCoherenceMapTimDmn::OnSensorSize)
  ON_COMMAND(kCmdLineWidth, &CStaticCoherenceMapTimDmn::OnLineWidth)
  ON_WM_SETCURSOR()
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CStaticCoherenceMapTimDmn::OnPickSensor() {
  // Besides changing the mode, this ticks the mark option through the pointer the map holds.
  // Updating the owner writes all its fields to the controls, so text typed there but not yet
  // applied is replaced.
  mouseMode = Pick;
  if (map.markSelect) *map.markSelect = 1;
  if (owner) owner->UpdateData(FALSE);
}

// Returns 0 for modes without a cursor of their own, which OnSetCursor takes as the sign to use
// the default handling.
UINT CStaticCoherenceMapTimDmn::cursorForMode() const {
  switch (mouseMode) {
    case Rotation: return kCursorRotate;
    case Zoom: return kCursorZoom;
    case Pick: return kCursorPick;
    default: return 0;
  }
}

BOOL CStaticCoherenceMapTimDmn::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (const UINT id = cursorForMode()) {
    ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(id)));
    // TRUE ends the processing of the message; otherwise the default handling could put the
    // standard cursor back.
    return TRUE;
  }
  return CStatic::OnSetCursor(window, hitTest, message);
}

// Constructing the paint context validates the update region. Without it Windows would keep
// sending WM_PAINT.
void CStaticCoherenceMapTimDmn::OnPaint() { CPaintDC dc(this); }

// ---- sensor settings dialog ----

IMPLEMENT_DYNAMIC(CDlgCohShowSnsrSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgCohShowSnsrSettings, CDialog)
  ON_BN_CLICKED(kCheckDataRange, &CDlgCohShowSnsrSettings::OnCheckDataRange)
  ON_BN_CLICKED(kCheckSensorPosition, &CDlgCohShowSnsrSettings::OnCheckSensorPosition)
  ON_BN_CLICKED(kSensorApply, &CDlgCohShowSnsrSettings::OnApply)
END_MESSAGE_MAP()

CDlgCohShowSnsrSettings::CDlgCohShowSnsrSettings() : CDialog(IDD) {}

// Fields are exchanged in this order, and a number that does not parse stops the exchange. Earlier
// members may then already hold new values, so callers must look at the result of UpdateData
// before using any of them.
void CDlgCohShowSnsrSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, kSensors, sensors);
  DDX_Check(pDX, kSensorColor, sensorColor);
  DDX_Check(pDX, kContourmap, contourmap);
  DDX_Check(pDX, kContourmapColor, contourmapColor);
  DDX_Text(pDX, kMinimum, minimum);
  DDX_Text(pDX, kMaximum, maximum);
  DDX_Text(pDX, kNegative, negative);
  DDX_Text(pDX, kPositive, positive);
}

// Copies the map's sensor settings to the fields and then to the controls. The names differ on the
// two sides: contourmap is the map's drawFans, minimum and maximum are its thresholds, negative
// and positive its steps. Returns 0 and leaves the controls alone if no map is set.
int CDlgCohShowSnsrSettings::loadFromMap() {
  if (!map) return 0;
  sensors = map->drawSensors;
  sensorColor = map->sensorColor;
  contourmap = map->drawFans;
  contourmapColor = map->fanColor;
  minimum = map->sensorThresholdN;
  maximum = map->sensorThresholdP;
  negative = map->sensorStepN;
  positive = map->sensorStepP;
  UpdateData(FALSE);
  return 1;
}

// The map works on its own settings first and the fields are then reloaded from it, so entries not
// yet applied are lost.
void CDlgCohShowSnsrSettings::OnCheckDataRange() {
  if (!map) return;
  map->checkSensorDataRange();
  loadFromMap();
}

void CDlgCohShowSnsrSettings::OnCheckSensorPosition() {
  if (!map) return;
  map->checkSensorPosition();
  loadFromMap();
}

// Mirrors loadFromMap in the other direction; a setting added to one belongs in the other too. The
// copy starts after the exchange has succeeded, so the map gets all the fields or none.
void CDlgCohShowSnsrSettings::OnApply() {
  if (!map) return;
  if (!UpdateData(TRUE)) return;  // a field that is not a number changes nothing
  map->drawSensors = sensors;
  map->sensorColor = sensorColor;
  map->drawFans = contourmap;
  map->fanColor = contourmapColor;
  map->sensorThresholdN = minimum;
  map->sensorThresholdP = maximum;
  map->sensorStepN = negative;
  map->sensorStepP = positive;
  if (viewWindow) viewWindow->Invalidate(TRUE);
}

// ---- settings window ----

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
  // The map keeps a pointer to this window's markSelect, so the pick command can tick the box.
  // Both live in the same object, which keeps the pointer valid as long as the map exists.
  mapControl.map.markSelect = &markSelect;
  mapControl.map.spectrumFlag = 0;
}

CDlgCoherence3DTimeData::~CDlgCoherence3DTimeData() {
  // The sensor dialog holds pointers to the map control and its map. Deleting it in the
  // destructor's body removes it before those members are destroyed.
  delete sensorSettings;
  sensorSettings = nullptr;
}

void CDlgCoherence3DTimeData::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The first exchange attaches the control objects to their windows; until then mapControl has no
  // handle, which is why other methods test GetSafeHwnd.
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
  // The base call runs the first data exchange and so attaches the map control; the mouse routing
  // comes after it.
  CDialog::OnInitDialog();
  afxui::routeMouseMessages(this, false);  // the map control leaves the mouse to the window
  return TRUE;
}

// Copies the map's settings to the fields and shows them, replacing whatever was typed and not
// applied. Some names differ: autofitPlace is the map's centerFlag, and the ratios are its
// coherence steps.
int CDlgCoherence3DTimeData::loadSettings() {
  const CShowCoh3DMap01Sensor& map = mapControl.map;
  coherence = map.coherence;
  coherenceColor = map.coherenceColor;
  loci = map.loci;
  lociColor = map.lociColor;
  autofitColor = map.autofitColor;
  autofitPlace = map.centerFlag;
  fiducials = map.fiducialFlag;
  mapControl.map.markSelect = &markSelect;
  // The thresholds are narrowed to float, so digits beyond float precision do not reach the
  // fields.
  thresholdN = float(map.cohThresholdN);
  thresholdP = float(map.cohThresholdP);
  ratioN = map.cohStepN;
  ratioP = map.cohStepP;
  // The range is for display and is not written back by storeSettings; -0.2 and 0.8 read as
  // -0.200->0.800.
  rangeText.Format("%0.3f->%0.3f", map.rangeMin, map.rangeMax);
  UpdateData(FALSE);
  return 1;
}

// The reverse of loadSettings, returning 0 if the exchange fails and 1 once the map is updated.
// The current, time and frequency fields are read from the controls but not passed to the map.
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

// Serves the check boxes as well as Apply, so a click on any box wired to it also applies the
// numbers typed so far. The redraw happens even if the store failed, then with the map's old
// settings.
void CDlgCoherence3DTimeData::OnStoreAndRedraw() {
  storeSettings();
  mapControl.Invalidate(TRUE);
}

// Serves both check commands of the Data menu: the fields return to what the map holds.
void CDlgCoherence3DTimeData::OnLoadAndRedraw() {
  loadSettings();
  mapControl.Invalidate(TRUE);
}

void CDlgCoherence3DTimeData::OnDefaultCoherence() {
  // The map must set its default range before the reload, otherwise the fields would show the old
  // thresholds.
  mapControl.map.defaultCohDataRange();
  OnLoadAndRedraw();
}

// The dialog is created on first use and kept for later calls, so the command returns while it
// stays open. If creation fails, the object is deleted and the pointer cleared, which lets the
// next command try again.
void CDlgCoherence3DTimeData::OnSetupSensor() {
  if (!sensorSettings) {
    sensorSettings = new (std::nothrow) CDlgCohShowSnsrSettings;
    if (!sensorSettings) return;
    if (!sensorSettings->Create(CDlgCohShowSnsrSettings::IDD, nullptr)) {
      delete sensorSettings;
      sensorSettings = nullptr;
      return;
    }
  }
  sensorSettings->viewWindow = &mapControl;
  sensorSettings->map = &mapControl.map;
  sensorSettings->ShowWindow(SW_SHOW);
}

// Gives the map control the first chance at each command, so the View Mode entries of this
// window's menu reach it. What it does not handle goes on to the window's own map. An id handled
// by both would end at the control. The handle test covers commands that arrive before the control
// is attached.
BOOL CDlgCoherence3DTimeData::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (mapControl.GetSafeHwnd() && mapControl.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The same order applies to keyboard and other queued messages: a message the map control consumes
// does not reach the dialog's own translation.
BOOL CDlgCoherence3DTimeData::PreTranslateMessage(MSG* pMsg) {
  if (mapControl.GetSafeHwnd() && mapControl.PreTranslateMessage(pMsg)) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

// Converts a point by way of the screen and reports whether it lies on the map. If the window's
// client area starts at screen (200, 100) and the borderless control at (400, 110), the point
// (300, 50) becomes (500, 150) and then (100, 40). controlPoint is written just on success, so
// callers must not use it after false.
bool CDlgCoherence3DTimeData::overMap(CPoint dialogPoint, CPoint& controlPoint) const {
  if (!mapControl.GetSafeHwnd()) return false;
  CRect rect;
  mapControl.GetWindowRect(&rect);
  CPoint screen = dialogPoint;
  ClientToScreen(&screen);
  if (!rect.PtInRect(screen)) return false;
  controlPoint = screen;
  mapControl.ScreenToClient(&controlPoint);
  return true;
}

void CDlgCoherence3DTimeData::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // A size message can arrive while the window is being created, before the control is attached.
  if (!mapControl.GetSafeHwnd()) return;
  CRect rect;
  mapControl.GetWindowRect(&rect);
  ScreenToClient(&rect);
  // The top left corner stays and a margin of 10 pixels remains at the right and bottom: with cx
  // 600 and left 165 the control becomes 425 wide.
  mapControl.MoveWindow(rect.left, rect.top, cx - 10 - rect.left, cy - 10 - rect.top, FALSE);
  mapControl.Invalidate(FALSE);
  CGL4dqv* engine = mapControl.engine;
  CRect client;
  mapControl.GetClientRect(&client);
  // A minimised or very small window leaves no client area, and the viewport is not reshaped to an
  // empty size.
  if (!engine || client.Width() <= 0 || client.Height() <= 0) return;
  CDC* dc = mapControl.GetDC();
  // Reshaping needs the engine's context to be current, and the context is released again right
  // after.
  if (dc && engine->setViewGLContextCurrent(*dc)) {
    engine->reshape(client.Width(), client.Height());
    engine->killGLCurrentContext();
  }
  if (!dc || !mapControl.ReleaseDC(dc)) AfxMessageBox("Release hDC error!");
  mapControl.Invalidate(TRUE);
}

// Records where a drag starts, in control coordinates, so the first move has a reference. The
// capture is taken even off the map, which ensures the matching button release arrives here
// wherever the mouse is by then.
void CDlgCoherence3DTimeData::OnLButtonDown(UINT, CPoint point) {
  CPoint at;
  if (overMap(point, at)) {
    mapControl.lastPoint = at;
    mapControl.buttonDown = 1;
  }
  SetCapture();
}

void CDlgCoherence3DTimeData::OnMouseMove(UINT, CPoint point) {
  CPoint at;
  // The capture stands for a button held down since OnLButtonDown. Moves off the map are ignored,
  // so lastPoint stays at the last position on it and the drag resumes from there.
  if (GetCapture() == this && overMap(point, at)) mapControl.dragTo(at);
}

// Picking happens on release, at the point of release, and not on the press. The button state is
// cleared wherever the release falls, so a drag that ends outside the map does not stay active.
void CDlgCoherence3DTimeData::OnLButtonUp(UINT, CPoint point) {
  CPoint at;
  if (overMap(point, at)) {
    mapControl.lastPoint = at;
    if (mapControl.mouseMode == CStaticCoherenceMap::Pick) mapControl.pickAt(at);
  }
  mapControl.buttonDown = 0;
  // Releases the capture if this window still holds it; another window may have taken it during
  // the drag.
  if (GetCapture() == this) ReleaseCapture();
}
