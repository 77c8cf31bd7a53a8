// The map controls and dialogs of the OpenGL 3D contour maps.
#include "render3d/meg_render_contour_map_3d_gl/ContMapWindows.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "afxui/DataExchange.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/gl/GL4d.h"
#include "render3d/gl/GLMapWindow.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// Menu and control numbers overlap: 2005 is both "Normal" and the Max edit. They stay apart by
// notification code, since a menu command arrives with 0 and EN_CHANGE with 0x300. Button clicks
// also carry 0, so a menu command must not share its number with a button or check box.
enum : UINT {
  kMenu = 2002,
  kCmdNormal = 2005,
  kCmdRotate = 2009,
  kCmdZoom = 2007,
  kCmdPickSensor = 2020,
  kOk = IDOK,
  kControlTime = 2001,
  kControlOther = 2015,
  kAutofitColor = 2003,
  kMin = 2004,
  kMax = 2005,
  kUpdate = 2006,
  kAutofitPlace = 2008,
  kShowSensors = 2010,
  kColorSensors = 2011,
  kShowMap = 2012,
  kColorMap = 2013,
  kMarkSelection = 2014,
};

const afxui::MenuTemplateRegistration registerViewModeMenu({
    .id = kMenu,
    .items = {{0,
               "View Mode",
               {{kCmdNormal, "Normal", {}},
                {kCmdRotate, "Rotate", {}},
                {kCmdZoom, "Zoom", {}},
                {kCmdPickSensor, "Pick Sensor", {}}}}}});

using afxui::Control;

// Map control, thresholds and the six check boxes, where every map dialog has them.
std::vector<afxui::DialogControl> settingsControls(UINT mapId, int sensorActWidth) {
  return {
      {mapId, Control::Text, "", 70, 7, 290, 294},
      {kMin, Control::Edit, "", 7, 7, 31, 14},
      {kMax, Control::Edit, "", 7, 26, 31, 14},
      {IDC_STATIC, Control::Text, "Min", 42, 11, 20, 8},
      {IDC_STATIC, Control::Text, "Max", 42, 28, 19, 8},
      {kAutofitColor, Control::CheckBox, "Autofit Color", 7, 45, 59, 10},
      {kAutofitPlace, Control::CheckBox, "Autofit  Place", 7, 60, 55, 10},
      {kShowSensors, Control::CheckBox, "Sensors", 7, 75, 53, 10},
      {kColorSensors, Control::CheckBox, "Sensor Act", 7, 90, sensorActWidth, 10},
      {kShowMap, Control::CheckBox, "Contourmap", 7, 105, 53, 10},
      {kColorMap, Control::CheckBox, "Contour Act", 7, 120, 53, 10},
  };
}

// The time-domain (and modeling) dialog adds "Mark Selection"; the frequency and spectral
// dialogs have none, their map control is 2015 and their buttons sit higher.
std::vector<afxui::DialogControl> mapControls(bool timeDomain, int sensorActWidth = 55) {
  // The time-domain layout has "Mark Selection" at y 137, which pushes Update to 163 and OK to
  // 179; without it they sit at 137 and 153. OK is inserted in front, because the order in a
  // dialog template is also the tab order.
  std::vector<afxui::DialogControl> controls = settingsControls(timeDomain ? kControlTime : kControlOther, sensorActWidth);
  controls.insert(controls.begin(), {IDOK, Control::DefPushButton, "OK", 7, timeDomain ? 179 : 153, 50, 14});
  if (timeDomain) controls.push_back({kMarkSelection, Control::CheckBox, "Mark Selection", 7, 137, 61, 10});
  controls.push_back({kUpdate, Control::PushButton, "Update", 7, timeDomain ? 163 : 137, 50, 14});
  return controls;
}

afxui::DialogTemplate mapDialog(UINT id, const char* caption, std::vector<afxui::DialogControl> controls) {
  // The style lacks WS_VISIBLE, so a created window stays hidden until the facade has bound its
  // data and calls ShowWindow.
  return {.id = id,
          .caption = caption,
          .cx = 367,
          .cy = 308,
          .fontName = "MS Sans Serif",
          .fontSize = 8,
          .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
          .controls = std::move(controls),
          .menu = kMenu};
}

// These registrations are namespace-scope objects and run during static initialization, so the
// templates are known by their IDD when the facade creates a dialog.
const afxui::DialogTemplateRegistration registerTimeDomain(
    mapDialog(CDlgContMap3DTimedomain::IDD, "Time-domain 3D Contour Map", mapControls(true)));
const afxui::DialogTemplateRegistration registerFrequency(
    mapDialog(CDlg3DContourMapFrq::IDD, "Frequency 3D Contourmap", mapControls(false)));
const afxui::DialogTemplateRegistration registerModeling(
    mapDialog(CDlgContmap3DModeling::IDD, "Modeling 3D Contour Map", mapControls(true)));
const afxui::DialogTemplateRegistration registerSpectral(
    mapDialog(CDlg3DContourmapSpctm::IDD, "Spectral 3D Contourmap", mapControls(false, 58)));

// Binding shared by the time-domain and spectral controls: checks the dataset, stores trial and
// dataset. The trial the dataset gave (possibly none).
CMDTrialqv* checkedCurrentTrial(CMEGDataqv* data) {
  // No dataset is a silent null, so unbinding a control brings no message.
  if (!data) return nullptr;
  int channels = 0;
  INT64 samples = 0;
  CMDTrialqv* trial = nullptr;
  const int index = data->getCurntTrialCSD(&channels, &samples, &trial);
  // The check reports but does not reject: a trial with 0 samples brings the message box and is
  // still returned for binding.
  if (samples <= 0 || channels <= 0 || !trial || index < 0) {
    CString text;
    text.Format("Data error: sample%I64d channel:%d!", samples, channels);
    AfxMessageBox(text);
  }
  return trial;
}

}  // namespace

// ---- map controls ----

IMPLEMENT_DYNAMIC(CStaticContMapBase, CStatic)

BEGIN_MESSAGE_MAP(CStaticContMapBase, CStatic)
  ON_WM_PAINT()
  ON_COMMAND(kCmdRotate, &CStaticContMapBase::OnViewRotate)
  ON_COMMAND(kCmdZoom, &CStaticContMapBase::OnViewZoom)
END_MESSAGE_MAP()

CStaticContMapBase::CStaticContMapBase() { textFont.CreatePointFont(90, "Arial"); }

CStaticContMapBase::~CStaticContMapBase() = default;

// Drops the view together with its rotation and distance. The next OnPaint finds none and builds a
// new one.
void CStaticContMapBase::releaseView() { m_view.reset(); }

// Creates the GL view at the first paint, when the window has a device context, then draws in a
// fixed order: make the context current, draw, swap, release the context, and only then write the
// text with GDI.
void CStaticContMapBase::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (!m_view) {
    auto view = std::make_unique<CGL4dqv>();
    view->viewWindow = this;
    // On failure the local view is discarded and m_view stays null, so the next paint tries again.
    // Returning still validates the window through CPaintDC, which avoids an endless run of paint
    // messages.
    if (!view->setWindowPixelFormat(dc) || !view->createViewGLContext(dc)) return;
    view->glqvInit();
    if (client.Width() > 0 && client.Height() > 0) view->reshape(client.Width(), client.Height());
    m_view = std::move(view);
    Invalidate(FALSE);
  }
  if (!m_view->setViewGLContextCurrent(dc)) return;
  m_view->viewWindow = this;
  m_view->glqvInit();
  m_view->beginGLqv();
  // Without a trial the frame is still begun, ended and swapped, just with no map in it.
  if (trial) drawMap();
  m_view->endGLqv();
  m_view->glSwapBuffers(dc);
  m_view->killGLCurrentContext();
  // The text goes straight to the window after the swap; written earlier, it would be covered by
  // the swapped frame.
  if (!showText) return;
  CFont* oldFont = dc.SelectObject(&textFont);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.SetBkColor(RGB(0, 0, 0));
  const int line = dc.GetTextExtent(CString("A")).cy;
  double rx = 0, ry = 0, rz = 0, tx = 0, ty = 0, tz = 0;
  m_view->getRotate(rx, ry, rz);
  m_view->getTranslate(tx, ty, tz);
  CString text;
  text.Format("Rotation: %.0f %.0f %.0f ", rx, ry, rz);
  dc.TextOut(0, 0, text);
  text.Format("Distance: %.0f", -tz);
  dc.TextOut(0, line, text);
  extraText(dc, 0, 2 * line);
  dc.SelectObject(oldFont);
}

// Applies the movement since lastPoint, then moves lastPoint on, so each call adds only its own
// step. In other modes it returns before touching either.
void CStaticContMapBase::turnOrZoom(CPoint point) {
  if (!m_view || (viewMode != Turn && viewMode != Zoom)) return;
  CWaitCursor wait;
  if (viewMode == Turn) {
    const CGxyz r = m_view->getRotateValue();
    // Vertical movement turns about x and horizontal about y, 3.6 pixels to a unit: dragging 36
    // pixels down and 18 right adds 10 to x and 5 to y. The z rotation is set to 0.
    m_view->setRotateValue(r.x + (point.y - lastPoint.y) / 3.6, r.y + (point.x - lastPoint.x) / 3.6, 0);
    m_view->setRotateBoolean(1, 1, 1);
    m_view->mouseLeftButtonDown(point.x, point.y);
  } else {
    // Client y grows downwards, so the difference is reversed: dragging up from 120 to 100 adds
    // 20.
    m_view->addViewDistanceZ(float(lastPoint.y - point.y));
  }
  lastPoint = point;
  Invalidate(FALSE);
}

// Does nothing before the first paint, which shapes the new view to the client area itself. Empty
// sizes, as from a minimized window, are ignored. The context must be current for reshape and is
// released again afterwards.
void CStaticContMapBase::resizeView(int width, int height) {
  if (!m_view || width <= 0 || height <= 0) return;
  CDC* dc = GetDC();
  if (dc && m_view->setViewGLContextCurrent(*dc)) {
    m_view->reshape(width, height);
    m_view->killGLCurrentContext();
  }
  if (dc && !ReleaseDC(dc)) AfxMessageBox("Release hDC error!");
  Invalidate();
}

IMPLEMENT_DYNAMIC(CStaticContMap, CStaticContMapBase)

BEGIN_MESSAGE_MAP(CStaticContMap, CStaticContMapBase)
  ON_COMMAND(kCmdNormal, &CStaticContMap::OnViewNormal)
  ON_COMMAND(kCmdPickSensor, &CStaticContMap::OnViewPickSensor)
END_MESSAGE_MAP()

int CStaticContMap::bindData(CMEGDataqv* data) {
  // The trial is fetched once, here. Painting, picking and the coil text go on using this pointer
  // until the next bind, so it must stay valid that long.
  trial = checkedCurrentTrial(data);
  dataset = data;
  if (!data) trial = nullptr;
  return map.setMegData(data);
}

// Picking implies marking: the flag behind markFlag is set, and the owner's UpdateData(FALSE)
// carries it to the check box. Both pointers are optional, because the control works without a
// dialog that sets them.
void CStaticContMap::OnViewPickSensor() {
  viewMode = PickSensor;
  if (map.markFlag) *map.markFlag = 1;
  if (owner) owner->UpdateData(FALSE);
}

// Null means the mode has no cursor of its own; OnSetCursor then leaves the choice to CDialog.
HCURSOR CStaticContMap::cursorForMode() const {
  switch (viewMode) {
    case Turn: return LoadCursor(nullptr, IDC_SIZEALL);
    case Zoom: return LoadCursor(nullptr, IDC_SIZENS);
    case PickSensor: return LoadCursor(nullptr, IDC_CROSS);
    default: return nullptr;
  }
}

// Redraws the sensors in GL selection mode within 4 by 4 pixels around the point and takes the
// nearest hit's name as the channel index. Returns 1 for a hit, even when no callback is set, and
// 0 otherwise.
int CStaticContMap::pickAt(CPoint point) {
  picking = 1;
  int picked = -1;
  CDC* dc = GetDC();
  if (m_view && dc && m_view->setViewGLContextCurrent(*dc)) {
    m_view->viewWindow = this;
    const double size = map.getSensorSize() * 400 * 4 * 4;
    // The range check keeps the conversion to int from overflowing: a sensor size of 1 gives 6400
    // entries, while zero, negative or huge sizes give 0.
    const int n = size > 0 && size < 1e8 ? int(size) : 0;
    if (GLuint* buffer = m_view->glqvPickBegin(n, point.x, point.y, 4, 4)) {
      map.pickSensor();
      const int hits = m_view->glqvPickEnd();
      // The nearest hit: smallest minimum depth, the first of equals.
      GLuint best = 0;
      // A hit record is the name count, minimum depth, maximum depth, then the names. With {1,
      // 500, 600, 7} and {1, 300, 400, 12}, the first sets picked to 7 and the second, at 300,
      // replaces it with 12. The tests against n keep reads inside the buffer, and a negative hit
      // count skips the loop.
      for (int h = 0, i = 0; h < hits && i + 3 <= n; ++h) {
        const GLuint names = buffer[i];
        if (names > 0 && i + 3 < n && (picked < 0 || buffer[i + 1] < best)) {
          best = buffer[i + 1];
          picked = int(buffer[i + 3]);
        }
        // Records vary in length, so the step is 3 plus the number of names; a record without
        // names is passed over.
        i += 3 + int(names);
      }
    }
    // Outside the buffer test, so the context is released even when picking could not begin.
    m_view->killGLCurrentContext();
  }
  if (dc) ReleaseDC(dc);
  if (picked >= 0 && channelCallback) {
    // The trial gets its new channel before the callback runs, so the callback already finds it
    // current. Without a callback the selection stays as it was. The picking flag remains 1 until
    // the callback returns.
    if (trial) trial->setCurrentChannel(picked);
    channelCallback(picked, -1);
  }
  picking = 0;
  return picked >= 0;
}

// Third text line of OnPaint: name and first coil position of the current channel, the one pickAt
// sets. It appears only while marking is on and for a shown MEG channel with waveform data; any
// missing piece leaves the line out. A coordinate of 0.05 reads 0.0500.
void CStaticContMap::extraText(CDC& dc, int x, int y) {
  if (!map.markFlag || !*map.markFlag || !trial || !dataset) return;
  const int index = trial->getCurntChnlIndx();
  CMDChannelqv** channels = trial->getAllChannelPt();
  // The index comes from the trial and may be out of range, so it is checked before the array is
  // read.
  if (!channels || index < 0 || index >= trial->getTotalChannel()) return;
  CMDChannelqv* channel = channels[index];
  if (!channel || !channel->getDataWave() || !dataset->isShowChnl4Alltrials(index) ||
      !channel->isMEGMeasureChannel())
    return;
  const CBscMagSnsqv* coil = channel->getMEGCoilqv(0);
  double cx = 0, cy = 0, cz = 0;
  if (!coil || !coil->getCoilPositionD(cx, cy, cz)) return;
  CString text;
  text.Format("%s:(%0.4f;%0.4f;%0.4f)", trial->getChannelName(index), cx, cy, cz);
  dc.TextOut(x, y, text);
}

IMPLEMENT_DYNAMIC(CStaticContMapFrqc, CStaticContMapBase)

int CStaticContMapFrqc::bindData(CMEGDataqv* data) {
  // Unlike the other two controls, this one does not check samples and channels, so binding shows
  // no data error here; a null dataset gives a null trial.
  dataset = data;
  trial = data ? data->getTrialqv(-1) : nullptr;
  return map.setMegDataFrqc(data);
}

IMPLEMENT_DYNAMIC(CStaticContMapSpctm, CStaticContMapBase)

int CStaticContMapSpctm::bindData(CMEGDataqv* data) {
  // Same check and map call as the time-domain control, but without a channel callback or mark
  // flag.
  trial = checkedCurrentTrial(data);
  dataset = data;
  if (!data) trial = nullptr;
  return map.setMegData(data);
}

// ---- dialogs ----

IMPLEMENT_DYNAMIC(CDlgContMap3DBase, CDialog)

BEGIN_MESSAGE_MAP(CDlgContMap3DBase, CDialog)
  ON_BN_CLICKED(kUpdate, &CDlgContMap3DBase::OnUpdateMap)
  ON_BN_CLICKED(kAutofitColor, &CDlgContMap3DBase::OnUpdateMap)
  ON_BN_CLICKED(kAutofitPlace, &CDlgContMap3DBase::OnUpdateMap)
  ON_BN_CLICKED(kShowSensors, &CDlgContMap3DBase::OnUpdateMap)
  ON_BN_CLICKED(kColorSensors, &CDlgContMap3DBase::OnUpdateMap)
  ON_BN_CLICKED(kShowMap, &CDlgContMap3DBase::OnUpdateMap)
  ON_BN_CLICKED(kColorMap, &CDlgContMap3DBase::OnUpdateMap)
  ON_EN_CHANGE(kMin, &CDlgContMap3DBase::OnUpdateMap)
  ON_EN_CHANGE(kMax, &CDlgContMap3DBase::OnUpdateMap)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CDlgContMap3DBase::CDlgContMap3DBase(UINT id, CStaticContMapBase& control, int controlId)
    : CDialog(id), m_control(control), m_controlId(controlId) {}

void CDlgContMap3DBase::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The first exchange, during OnInitDialog, attaches m_control to its window. Until then it has
  // no handle, which is why OnCmdMsg tests for one.
  DDX_Control(pDX, m_controlId, m_control);
  DDX_Check(pDX, kAutofitColor, m_autofitColor);
  DDX_Check(pDX, kAutofitPlace, m_autofitPlace);
  DDX_Text(pDX, kMax, m_max);
  DDX_Text(pDX, kMin, m_min);
  DDX_Check(pDX, kColorMap, m_colorMap);
  DDX_Check(pDX, kColorSensors, m_colorSensors);
  DDX_Check(pDX, kShowMap, m_showMap);
  DDX_Check(pDX, kShowSensors, m_showSensors);
}

BOOL CDlgContMap3DBase::OnInitDialog() {
  CDialog::OnInitDialog();
  afxui::routeMouseMessages(this, false);  // the map control leaves the mouse to the dialog
  return TRUE;
}

// Copies map to members to controls, the reverse of applyToMap. m_loaded is set last, so
// notifications raised by the first fill cannot write half-filled fields into the map.
void CDlgContMap3DBase::loadFromMap() {
  const CShow3DCntMapqv& map = m_control.map;
  m_autofitColor = map.autofitColor;
  m_autofitPlace = map.autofitPlace;
  m_colorMap = map.colorMap;
  m_colorSensors = map.colorSensors;
  m_showMap = map.showMap;
  m_showSensors = map.showSensors;
  m_max = float(map.upperThreshold);
  m_min = float(map.lowerThreshold);
  UpdateData(FALSE);
  m_loaded = true;
}

// The controls are read first and checkMap runs last, when the map holds all the new settings.
// Nothing is painted here; OnUpdateMap asks for that.
void CDlgContMap3DBase::applyToMap() {
  UpdateData(TRUE);
  CShow3DCntMapqv& map = m_control.map;
  map.autofitColor = m_autofitColor;
  map.autofitPlace = m_autofitPlace;
  map.colorMap = m_colorMap;
  map.colorSensors = m_colorSensors;
  map.showMap = m_showMap;
  map.showSensors = m_showSensors;
  map.upperThreshold = m_max;
  map.lowerThreshold = m_min;
  checkMap();
}

// Shared by the Update button, the six check boxes and both edits, so each typed character is
// applied at once.
void CDlgContMap3DBase::OnUpdateMap() {
  // Edits notify while the dialog is built and loaded: not before the fields hold the map.
  if (!m_loaded) return;
  applyToMap();
  m_control.Invalidate();
}

// Menu commands reach the dialog, but the view mode belongs to the map control, so the control is
// asked first. "Zoom" (2007) ends there, while Update (2006) has no entry in the control and goes
// on to the dialog.
BOOL CDlgContMap3DBase::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_control.GetSafeHwnd() && m_control.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDlgContMap3DBase::OnLButtonDown(UINT, CPoint point) { glmapwnd::press(*this, m_control, point); }

// The dialog tracks the mouse for the control. Moves for which dragPoint returns false are
// ignored, and turnOrZoom itself sorts out the modes.
void CDlgContMap3DBase::OnMouseMove(UINT, CPoint point) {
  CPoint at;
  if (glmapwnd::dragPoint(*this, m_control, point, at)) m_control.turnOrZoom(at);
}

// The base only passes the release point on to released(), where the time-domain dialog does its
// picking.
void CDlgContMap3DBase::OnLButtonUp(UINT, CPoint point) {
  glmapwnd::release(*this, m_control, point, [this](CPoint at) { released(at); });
}

// The control is fitted first, so GetClientRect measures its new size. resizesToClient then
// decides whether the view takes that size or the dialog's cx by cy.
void CDlgContMap3DBase::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!glmapwnd::fitControl(*this, m_control, cx, cy, TRUE)) return;
  CRect client;
  m_control.GetClientRect(&client);
  if (resizesToClient())
    m_control.resizeView(client.Width(), client.Height());
  else
    m_control.resizeView(cx, cy);
}

// The base constructor receives m_contMap before that member is constructed, so it may store the
// reference but not use the control. The frequency and spectral dialogs depend on the same rule.
IMPLEMENT_DYNAMIC(CDlgContMap3DTimedomain, CDlgContMap3DBase)

BEGIN_MESSAGE_MAP(CDlgContMap3DTimedomain, CDlgContMap3DBase)
  ON_BN_CLICKED(kMarkSelection, &CDlgContMap3DTimedomain::OnMarkSelection)
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CDlgContMap3DTimedomain::CDlgContMap3DTimedomain() : CDlgContMap3DBase(IDD, m_contMap, kControlTime) {}

void CDlgContMap3DTimedomain::DoDataExchange(CDataExchange* pDX) {
  CDlgContMap3DBase::DoDataExchange(pDX);
  DDX_Check(pDX, kMarkSelection, m_markSelection);
}

// Reads the check box into m_markSelection, which extraText sees through markFlag at the next
// paint. The map settings are not applied, only a repaint is requested.
void CDlgContMap3DTimedomain::OnMarkSelection() {
  UpdateData(TRUE);
  m_contMap.map.markFlag = &m_markSelection;
  m_contMap.Invalidate();
}

// Hides instead of calling CDialog::OnOK, so the facade can show the same window again. The view
// goes while its window still exists; rotation and distance are lost with it, but the control's
// viewMode stays.
void CDlgContMap3DTimedomain::OnOK() {
  m_contMap.releaseView();
  ShowWindow(SW_HIDE);
}

// Picks on release, not on press, and only in PickSensor mode; turning and zooming have already
// been done by the moves.
void CDlgContMap3DTimedomain::released(CPoint point) {
  if (m_contMap.viewMode == CStaticContMapBase::PickSensor) m_contMap.pickAt(point);
}

// The hit test is not consulted, so the mode's cursor appears wherever the dialog receives this
// message, not just over the map. TRUE stops further handling, which could put the default cursor
// back.
BOOL CDlgContMap3DTimedomain::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (HCURSOR cursor = m_contMap.cursorForMode()) {
    SetCursor(cursor);
    return TRUE;
  }
  return CDialog::OnSetCursor(window, hitTest, message);
}

IMPLEMENT_DYNAMIC(CDlg3DContourMapFrq, CDlgContMap3DBase)
CDlg3DContourMapFrq::CDlg3DContourMapFrq() : CDlgContMap3DBase(IDD, m_contMap, kControlOther) {}

IMPLEMENT_DYNAMIC(CDlg3DContourmapSpctm, CDlgContMap3DBase)
CDlg3DContourmapSpctm::CDlg3DContourmapSpctm() : CDlgContMap3DBase(IDD, m_contMap, kControlOther) {}

IMPLEMENT_DYNAMIC(CDlgContmap3DModeling, CDialog)
