// The "Spectral 3D Contourmap" window: its template and menu, the exchange of its controls with
// the 3D control and the dataset, the animation, the mouse drag of the time-frequency window and
// the view commands.
#include "render3d/meg_spectrum_show_3d_d3d/DlgContourMapSpctm3D.h"

#include "afx/MessageBox.h"
#include "afxui/Cursor.h"
#include "afxui/DataExchange.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmDlgCombo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using afxui::Control;
using D = CDlgContourMapSpctm3D;

namespace {

// Ties the dialog template to the menu registered below; both must use this id.
constexpr UINT kMenuId = 3911;

// Lays out the window in dialog units: the 3D control on the left, and from x = 345 a column with
// the part list, the edits, the check boxes and the buttons. The heights are fixed by hand. The
// last edit ends at 88 + 13 = 101 and the first check box starts at 108, so one more edit row
// would run into the check boxes unless everything below moves down.
afxui::DialogTemplate contourTemplate() {
  std::vector<afxui::DialogControl> rows;
  // A plain static holds the place; DoDataExchange binds m_ctrl3D to it by its id.
  rows.push_back({D::IDC_CONTROL, Control::Text, "", 7, 7, 330, 286, SS_NOTIFY});
  const int x = 345;
  rows.push_back({D::IDC_DATA_PART, Control::DropDownList, "", x, 7, 100, 60, WS_VSCROLL | WS_TABSTOP});
  const struct {
    int id;
    const char* label;
  } edits[] = {{D::IDC_WIDTH, "Time (Wide)"}, {D::IDC_HEIGHT, "Freq (Hight)"}, {D::IDC_STEP_X, "Step X"},
               {D::IDC_STEP_Y, "Step Y"},     {D::IDC_SPEED, "Speed"}};
  // The loop counts here and below are written out, so a new table entry needs its count raised
  // too.
  for (int i = 0; i < 5; ++i) {
    rows.push_back({IDC_STATIC, Control::Text, edits[i].label, x, 26 + 16 * i, 50, 8});
    rows.push_back({edits[i].id, Control::Edit, "", x + 52, 24 + 16 * i, 48, 13, ES_AUTOHSCROLL | WS_TABSTOP});
  }
  const struct {
    int id;
    const char* text;
  } checks[] = {{D::IDC_AUTOFIT_COLOUR, "Autofit Color"}, {D::IDC_AUTOFIT_PLACE, "Autofit  Place"},
                {D::IDC_SENSORS, "Sensors"},            {D::IDC_SENSOR_ACT, "Sensor Act"},
                {D::IDC_CONTOURMAP, "Contourmap"},      {D::IDC_CONTOUR_ACT, "Contour Act"},
                {D::IDC_MARK_SELECT, "Mark Select"}};
  for (int i = 0; i < 7; ++i)
    rows.push_back({checks[i].id, Control::CheckBox, checks[i].text, x, 108 + 13 * i, 100, 10, WS_TABSTOP});
  const struct {
    int id;
    const char* text;
  } buttons[] = {{D::IDC_APPLY, "Apply"},   {D::IDC_UPDATE, "Update"},        {D::IDC_SETTINGS, "Settings"},
                 {D::IDC_RESET, "Reset"},   {D::IDC_ANIMATE, "Animate..."},   {D::IDC_MOVE, "Move"}};
  // Two buttons to a row: i % 2 picks the column and i / 2 the row. Reset, with i = 3, lands at x
  // + 52 = 397 and y = 203 + 18 = 221.
  for (int i = 0; i < 6; ++i)
    rows.push_back({buttons[i].id, buttons[i].id == D::IDC_APPLY ? Control::DefPushButton : Control::PushButton,
                    buttons[i].text, x + (i % 2) * 52, 203 + (i / 2) * 18, 48, 14});
  return {.id = IDD_DLG_CONTOURMAP_SPCTM3D,
          .caption = "Spectral 3D Contourmap",
          .cx = 452,
          .cy = 300,
          .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
          .controls = rows,
          .menu = kMenuId};
}

// This object and the next register their templates when they are constructed, during static
// initialisation, so no call is needed before the dialog is created. Entries with id 0 are
// submenus and send no command.
const afxui::MenuTemplateRegistration registerContourMenu({
    .id = kMenuId,
    .items = {{0, "View", {{D::ID_VIEW_NORMAL, "Normal", {}}, {D::ID_VIEW_ROTATE, "Rotate", {}},
                           {D::ID_VIEW_MOVE, "Move", {}}, {D::ID_VIEW_ZOOM, "Zoom", {}},
                           {D::ID_VIEW_SENSOR_SIZE, "Sensor Size", {}}, {D::ID_VIEW_PICK, "Pick Sensor", {}}}},
              {0, "Option", {{0, "Sensor Shape", {{D::ID_SHAPE_CUBE, "Cube", {}}, {D::ID_SHAPE_BALL, "Ball", {}},
                                                   {D::ID_SHAPE_TORUS, "Torus", {}}}}}}}});
const afxui::DialogTemplateRegistration registerContourDialog(contourTemplate());

// The position in this table is the list index, and that index is stored as m_iDataPart, so the
// order must not change by itself.
const char* const kPartTexts[3] = {"Real Data", "Imag Data", "Power/Phase"};

}  // namespace

CDlgContourMapSpctm3D::CDlgContourMapSpctm3D() { m_ctrl3D.m_iShowSurface = 1; }

// The pointers are only cleared; nothing is deleted through them here.
CDlgContourMapSpctm3D::~CDlgContourMapSpctm3D() {
  m_pFace = nullptr;
  m_pDlgOneChnl = nullptr;
}

BOOL CDlgContourMapSpctm3D::Create(UINT id, CWnd* parent) { return CDialogEx::Create(id, parent); }

// Covers the values of m_iTimeWindow; a number outside 0 to 2 gets the last title instead of an
// error.
CString CDlgContourMapSpctm3Dqv::titleOfWindow(int window) {
  switch (window) {
    case 0: return "Spectral 3D  Contourmap: Active  time window";
    case 1: return "Spectral 3D Contourmap: Control time window";
    case 2: return "Spectral 3D Contourmap: Mix of Active/Control time windows";
    default: return "Spectral 3D Contourmap:Unknown spectral class";
  }
}

// Type 0 selects the MEG sensors and type 1 the EEG electrodes throughout this class. Any other
// type shows a message, and the callers then skip the step that depends on the type.
bool CDlgContourMapSpctm3Dqv::checkKind() {
  if (m_ctrl3D.m_iSnsType == 0 || m_ctrl3D.m_iSnsType == 1) return true;
  AfxMessageBox("Channel type error!");
  return false;
}

// Changes one flag in a copy of the dataset's display settings and writes the whole copy back, so
// the other settings are kept. The caller must have run checkKind first, since any type other than
// 0 ends up in the electrode flag.
void CDlgContourMapSpctm3Dqv::storeShowSensors() {
  CMEGDataqv* data = m_ctrl3D.m_pMEGData;
  if (!data) return;
  CDatasetDisplay d = data->getDisplaySettings();
  (m_ctrl3D.m_iSnsType == 0 ? d.sensors.showSensors : d.electrodes.showElectrodes) = m_iSensors;
  data->setDisplaySettings(d);
}

void CDlgContourMapSpctm3Dqv::rebuildFans() {
  if (checkKind())
    m_ctrl3D.m_iSnsType == 0 ? m_ctrl3D.triMegSnsFan11initx(nullptr) : m_ctrl3D.triEegEltFan11initx(nullptr);
}

// The members can be changed before the window exists, so without a handle there is nothing to
// invalidate. The drawing itself follows with the next paint message.
void CDlgContourMapSpctm3Dqv::redraw() {
  if (m_ctrl3D.GetSafeHwnd()) m_ctrl3D.Invalidate(FALSE);
}

void CDlgContourMapSpctm3Dqv::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  // Has to come before the block at the end, which exchanges the window size and the steps only
  // once m_ctrl3D has a handle.
  DDX_Control(pDX, IDC_CONTROL, m_ctrl3D);
  DDX_Control(pDX, IDC_DATA_PART, m_comboPart);
  DDX_Control(pDX, IDC_ANIMATE, m_btnAnimate);
  DDX_Check(pDX, IDC_AUTOFIT_COLOUR, m_iAutofitColour);
  DDX_Check(pDX, IDC_AUTOFIT_PLACE, m_iAutofitPlace);
  DDX_Check(pDX, IDC_SENSORS, m_iSensors);
  DDX_Check(pDX, IDC_SENSOR_ACT, m_iSensorAct);
  DDX_Check(pDX, IDC_CONTOURMAP, m_iContourmap);
  DDX_Check(pDX, IDC_CONTOUR_ACT, m_iContourAct);
  DDX_Check(pDX, IDC_MARK_SELECT, m_iMarkSelect);
  DDX_Text(pDX, IDC_SPEED, m_iAnimationPeriod);
  if (m_ctrl3D.GetSafeHwnd()) {
    // The values live in the 3D control, not in the dialog. They go through local copies in both
    // directions: when the edits are filled, the assignments below put back the same numbers; when
    // the edits are read, they carry the new ones.
    long long w = m_ctrl3D.m_llWinWidth, h = m_ctrl3D.m_llWinHeight;
    long long sx = m_ctrl3D.m_llStepTime, sy = m_ctrl3D.m_llStepFreq;
    DDX_Text(pDX, IDC_WIDTH, w);
    DDX_Text(pDX, IDC_HEIGHT, h);
    DDX_Text(pDX, IDC_STEP_X, sx);
    DDX_Text(pDX, IDC_STEP_Y, sy);
    m_ctrl3D.m_llWinWidth = w, m_ctrl3D.m_llWinHeight = h;
    m_ctrl3D.m_llStepTime = sx, m_ctrl3D.m_llStepFreq = sy;
  }
}

BOOL CDlgContourMapSpctm3Dqv::OnInitDialog() {
  // Filling the edits sends change messages. While this flag is set OnEditChange ignores them;
  // otherwise it would read back edits that are only partly filled and apply them.
  m_bInitialising = true;
  CDialogEx::OnInitDialog();
  m_ctrl3D.m_pWndOwner = this;
  for (const char* text : kPartTexts) m_comboPart.AddString(text);
  m_comboPart.SetCurSel(m_iDataPart);
  m_bInitialising = false;
  return TRUE;
}

// Loads the dialog from the 3D control and the dataset, the opposite direction to applySettings.
// Returns 1 if the control has a spectrum for its time window and 0 if not; the title and the
// controls are updated in both cases.
int CDlgContourMapSpctm3Dqv::initTimeWindow() {
  m_iTimeWindow = m_ctrl3D.m_iTimeWindow;
  m_iDataPart = m_ctrl3D.m_iDataPart;
  m_comboPart.SetCurSel(m_iDataPart);
  // Refreshes the control's data first, because the sensor flag below is read from m_pMEGData.
  m_ctrl3D.updateMEGData();
  CMEGDataqv* data = m_ctrl3D.m_pMEGData;
  if (checkKind()) {
    const bool meg = m_ctrl3D.m_iSnsType == 0;
    // Without data the sensor flag keeps its earlier value.
    if (data) m_iSensors = meg ? data->getShowMEGSensor() : data->getDisplaySettings().electrodes.showElectrodes;
    m_iMarkSelect = meg ? m_ctrl3D.m_iShowMegSelMark : m_ctrl3D.m_iShowEegSelMark;
  }
  m_iAutofitColour = m_ctrl3D.m_iSpctmAutofitColour;
  m_iAutofitPlace = m_ctrl3D.m_iSpctmAutofitPlace;
  m_iContourmap = m_ctrl3D.m_iShowSurface;
  m_iContourAct = m_ctrl3D.m_iColorSurface;
  m_iSensorAct = m_ctrl3D.m_iSensorAct;
  m_strTitle = titleOfWindow(m_iTimeWindow);
  if (GetSafeHwnd()) SetWindowText(m_strTitle);
  // The colours are fitted only if the data could be refreshed and fitting on update is switched
  // on.
  if (m_ctrl3D.updateMEGData() && m_iAutofitOnUpdate) m_ctrl3D.autofitColour();
  const int result = m_ctrl3D.windowSpectrum() ? 1 : 0;
  m_bInitialising = true;
  if (GetSafeHwnd()) UpdateData(FALSE);
  m_bInitialising = false;
  return result;
}

// Carries the dialog's values to the 3D control and the dataset. It also works before the window
// exists and then uses the members as they stand. The caller redraws.
int CDlgContourMapSpctm3Dqv::applySettings() {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  // GetCurSel gives a negative index when nothing is selected; the part chosen before is then
  // kept.
  if (GetSafeHwnd() && m_comboPart.GetCurSel() >= 0) m_iDataPart = m_comboPart.GetCurSel();
  m_ctrl3D.m_iTimeWindow = m_iTimeWindow;
  m_ctrl3D.m_iDataPart = m_iDataPart;
  m_ctrl3D.m_iSpctmAutofitColour = m_iAutofitColour;
  m_ctrl3D.m_iSpctmAutofitPlace = m_iAutofitPlace;
  m_ctrl3D.m_iSensorAct = m_iSensorAct;
  m_ctrl3D.m_iShowSurface = m_iContourmap;
  m_ctrl3D.m_iColorSurface = m_iContourAct;
  m_ctrl3D.updateMEGData();
  if (checkKind()) {
    const bool meg = m_ctrl3D.m_iSnsType == 0;
    storeShowSensors();
    (meg ? m_ctrl3D.m_iShowMegSelMark : m_ctrl3D.m_iShowEegSelMark) = m_iMarkSelect;
  }
  // Refreshes once more after the display flags have been stored, so that the result is read from
  // the control's current state.
  m_ctrl3D.updateMEGData();
  return m_ctrl3D.windowSpectrum() ? 1 : 0;
}

// One timer tick. The animation goes on only while the window is visible and the renderer reports
// a step; otherwise the timer is stopped. Hiding the window through OnOK or OnCancel therefore
// ends the animation at the next tick.
void CDlgContourMapSpctm3Dqv::animationStep() {
  CMEGSpctm3DRndqv* rnd = m_ctrl3D.m_pRnd;
  if (IsWindowVisible() && rnd &&
      rnd->animateSpctm(m_ctrl3D.m_llStepTime, m_ctrl3D.m_llStepFreq, m_iTimeWindow)) {
    if (m_iAutofitColour) m_ctrl3D.autofitColour();
    redraw();
    m_btnAnimate.SetWindowText(m_iAnimating ? "Stop..." : "Start?!");
    return;
  }
  // From here on the same state as after a stop in toggleAnimation: no timer, flag cleared, button
  // back to "Start".
  if (m_timer) KillTimer(kAnimationTimer);
  m_timer = 0;
  m_iAnimating = 0;
  m_btnAnimate.SetWindowText("Start");
}

void CDlgContourMapSpctm3Dqv::toggleAnimation() {
  if (m_iAnimating) {
    KillTimer(kAnimationTimer);
    m_timer = 0;
    m_iAnimating = 0;
    m_btnAnimate.SetWindowText("Start");
    return;
  }
  // The period is read once at the start, so a new speed counts from the next start. The lower
  // limit of 1 matters because a negative period would become a huge number in the cast to UINT.
  m_timer = SetTimer(kAnimationTimer, UINT(std::max(1, m_iAnimationPeriod)));
  m_iAnimating = 1;
  m_btnAnimate.SetWindowText("Stop");
}

// Moves the time-frequency window by the distance from m_ptLast. Both points are in the dialog's
// client coordinates, which is why the control's rectangle is converted to them before the hit
// test.
void CDlgContourMapSpctm3Dqv::mouseDrag(CPoint point, bool leftHeld) {
  if (m_ctrl3D.m_iMouseMode != kSpctmMoveMouseMode || !m_ctrl3D.GetSafeHwnd()) return;
  CRect rc;
  m_ctrl3D.GetWindowRect(&rc);
  ScreenToClient(&rc);
  // m_ptLast stays as it is here, so a drag that leaves the control and comes back counts the
  // whole distance from the last step.
  if (!leftHeld || !rc.PtInRect(point)) return;
  // Two pixels make one step, and the frequency rises as y falls. From (100, 100) to (107, 95) the
  // window moves 7 / 2 = 3 in time and 5 / 2 = 2 in frequency.
  const int dTime = (point.x - m_ptLast.x) / 2;
  const int dFreq = (m_ptLast.y - point.y) / 2;
  if (std::abs(dTime) < 1 && std::abs(dFreq) < 1) return;  // smaller moves accumulate
  if (m_ctrl3D.m_pRnd) m_ctrl3D.m_pRnd->mouseMoveSpctm(dTime, dFreq, m_iTimeWindow);
  if (m_iAutofitColour) m_ctrl3D.autofitColour();
  redraw();
  m_ptLast = point;
}

void CDlgContourMapSpctm3Dqv::autofitColourButton() {
  UpdateData(TRUE);
  m_ctrl3D.m_iSpctmAutofitColour = m_iAutofitColour;
  // Clearing the box only ends the fitting; the present colour range stays.
  if (!m_iAutofitColour) return;
  m_ctrl3D.updateMEGData();
  CMEGSpctm3DRndqv* rnd = m_ctrl3D.m_pRnd;
  // The trial is used below without a check of its own, so a missing spectrum has to end the
  // method here.
  if (!rnd || !m_ctrl3D.windowSpectrum()) return;
  double lo = 0, hi = 0, other = 0;
  m_ctrl3D.m_pTrial->getSpctmRangeAllChann(&lo, &hi, &other, 1, m_iTimeWindow, m_iDataPart);
  // Constant data has no range to spread the colours over; the old limits are kept.
  if (hi - lo <= 0) {
    AfxMessageBox("Spectral data range error!");
    return;
  }
  // The lower limit is never below zero, and the upper one lies halfway from there to the largest
  // magnitude. A range of -4 to 10 gives 0 and 5; a range of 2 to 10 gives 2 and 2 + (10 - 2) / 2
  // = 6.
  rnd->m_dColorLow = lo <= 0 ? 0.0 : lo;
  rnd->m_dColorHigh = rnd->m_dColorLow + (std::max(std::fabs(lo), std::fabs(hi)) - rnd->m_dColorLow) / 2;
  redraw();
}

// Puts the selection back to the origin and rebuilds the 3D content. The order matters: the coils
// and fans are released first, then the scene is set up again, and only then are new fans built,
// since a later cleaning would throw them away.
void CDlgContourMapSpctm3Dqv::resetView() {
  if (m_ctrl3D.m_pRnd) m_ctrl3D.m_pRnd->m_nSelectTime = m_ctrl3D.m_pRnd->m_nSelectFreq = 0;
  m_ctrl3D.releaseSnsCoilD3DAll();
  m_ctrl3D.cleanTriMegSnsVtx();
  m_ctrl3D.cleanTriEegEltVtx();
  m_ctrl3D.m_snsFanMeg.cleanTriSnsVtx();
  m_ctrl3D.m_snsFanEeg.cleanTriSnsVtx();
  m_ctrl3D.snsSrc3Dinit(this);
  rebuildFans();
  redraw();
}

BOOL CDlgContourMapSpctm3Dqv::PreTranslateMessage(MSG* message) {
  // The 3D control sees the keys first, unless it had them already as the focused window, or
  // they are typed into one of the edits (which would otherwise never get a key in mode 902).
  if (!message) return FALSE;
  // An edit added to the dialog has to be listed here as well, or the 3D control may take the keys
  // typed into it.
  static const int kEdits[] = {IDC_WIDTH, IDC_HEIGHT, IDC_STEP_X, IDC_STEP_Y, IDC_SPEED};
  if (spctmdlg::controlTakesKey(*this, m_ctrl3D, message, kEdits)) return TRUE;
  return CDialogEx::PreTranslateMessage(message);
}

// OK and Cancel only hide the window. The dialog and its settings stay alive and can be shown
// again.
void CDlgContourMapSpctm3Dqv::OnOK() { ShowWindow(SW_HIDE); }
void CDlgContourMapSpctm3Dqv::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgContourMapSpctm3Dqv::OnTimer(UINT_PTR id) {
  if (id == kAnimationTimer) animationStep();
}

void CDlgContourMapSpctm3Dqv::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  spctmdlg::fitControl(*this, m_ctrl3D, cx, cy);
}

void CDlgContourMapSpctm3Dqv::OnMouseMove(UINT flags, CPoint point) {
  // Returns before m_ptLast is set below, because mouseDrag updates it itself. Setting it on each
  // move would lose the small moves that are meant to add up.
  if (m_ctrl3D.m_iMouseMode == kSpctmMoveMouseMode) {
    mouseDrag(point, (flags & MK_LBUTTON) != 0);
    return;
  }
  if (flags & MK_LBUTTON) {
    // The control expects its own client coordinates, so the point goes from the dialog to the
    // screen and from there to the control.
    CPoint p = point;
    ClientToScreen(&p);
    m_ctrl3D.ScreenToClient(&p);
    m_ctrl3D.mouseMoveSns(p);
  }
  m_ptLast = point;
}

void CDlgContourMapSpctm3Dqv::OnLButtonDown(UINT, CPoint point) {
  m_ptLast = point;
  CPoint p = point;
  ClientToScreen(&p);
  m_ctrl3D.ScreenToClient(&p);
  // Two starting points are kept: m_ptLast in dialog coordinates for mouseDrag and this one in the
  // control's coordinates.
  m_ctrl3D.m_ptMouseLast = p;
  // 403 is the mode set by the Pick Sensor command.
  if (m_ctrl3D.m_iMouseMode == 403) m_ctrl3D.pick3DSnsr02(p);
}

BOOL CDlgContourMapSpctm3Dqv::OnMouseWheel(UINT flags, short delta, CPoint point) {
  // The wheel message brings its point in screen coordinates, so the last recorded client position
  // is tested instead. ChildWindowFromPoint returns the dialog itself where there is no child, and
  // null outside it; both leave the message unhandled.
  CWnd* under = ChildWindowFromPoint(m_ptLast);
  if (!under || under == this) return FALSE;
  m_ctrl3D.mouseWheelSns(flags, delta, point);
  return TRUE;
}

// Cursor 3961 while the mouse drags the time-frequency window, else the control's.
BOOL CDlgContourMapSpctm3Dqv::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return spctmWindowCursor(m_ctrl3D, wnd, hitTest, message) || CDialogEx::OnSetCursor(wnd, hitTest, message);
}

void CDlgContourMapSpctm3Dqv::OnSelchangePart() {
  if (spctmdlg::takePart(m_comboPart, m_iDataPart, m_ctrl3D.m_iDataPart)) redraw();
}

// Runs on each change of an edit, so typing takes effect without Apply.
void CDlgContourMapSpctm3Dqv::OnEditChange() {
  if (m_bInitialising) return;
  applySettings();
  redraw();
}

void CDlgContourMapSpctm3Dqv::OnApply() {
  applySettings();
  redraw();
}

void CDlgContourMapSpctm3Dqv::OnCheckApply() { OnApply(); }

// Stores the sensor flag in the dataset without the full round through applySettings.
void CDlgContourMapSpctm3Dqv::OnSensors() {
  UpdateData(TRUE);
  m_ctrl3D.updateMEGData();
  if (!checkKind()) return;
  storeShowSensors();
  redraw();
}

// Serves both the Contourmap and the Contour Act box. The flags must reach the control before the
// fans are rebuilt, hence applySettings first.
void CDlgContourMapSpctm3Dqv::OnContourmap() {
  applySettings();
  rebuildFans();
  redraw();
}

void CDlgContourMapSpctm3Dqv::OnUpdateButton() { initTimeWindow(); }

// Does nothing unless both the data face and the callback that opens the parameter dialog have
// been set.
void CDlgContourMapSpctm3Dqv::OnSettings() {
  if (m_pFace && m_openParameterDialog) m_openParameterDialog(&m_ctrl3D, m_iTimeWindow, m_iDataPart);
}

// The mode lasts until a View command chooses another one.
void CDlgContourMapSpctm3Dqv::OnMove() { m_ctrl3D.m_iMouseMode = kSpctmMoveMouseMode; }

// Translates menu commands into the control's mouse modes. The numbers do not follow the menu
// order: Move is 303 and Zoom is 302.
void CDlgContourMapSpctm3Dqv::OnViewMode(UINT id) {
  switch (id) {
    case ID_VIEW_NORMAL: m_ctrl3D.m_iMouseMode = 300; break;
    case ID_VIEW_ROTATE: m_ctrl3D.m_iMouseMode = 301; break;
    case ID_VIEW_MOVE: m_ctrl3D.m_iMouseMode = 303; break;
    case ID_VIEW_ZOOM: m_ctrl3D.m_iMouseMode = 302; break;
    case ID_VIEW_SENSOR_SIZE: m_ctrl3D.m_iMouseMode = 407; break;
    case ID_VIEW_PICK:
      m_ctrl3D.m_iMouseMode = 403;
      m_ctrl3D.m_iShowMegSelMark = 1;
      break;
    default: break;
  }
}

void CDlgContourMapSpctm3Dqv::OnShape(UINT id) {
  // The shape is the distance from the first id, so Cube gives 0 and the shape ids have to be
  // consecutive in menu order.
  m_ctrl3D.m_iCoilShape = int(id - ID_SHAPE_CUBE);
  redraw();
}

// Each View command is entered as a range of one id, because a range handler receives the id and
// OnViewMode needs it for its switch. A new View command needs an entry here as well as a case
// there.
BEGIN_MESSAGE_MAP(CDlgContourMapSpctm3Dqv, CDialogEx)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETCURSOR()
  ON_CBN_SELCHANGE(IDC_DATA_PART, &CDlgContourMapSpctm3Dqv::OnSelchangePart)
  ON_EN_CHANGE(IDC_WIDTH, &CDlgContourMapSpctm3Dqv::OnEditChange)
  ON_EN_CHANGE(IDC_HEIGHT, &CDlgContourMapSpctm3Dqv::OnEditChange)
  ON_EN_CHANGE(IDC_STEP_X, &CDlgContourMapSpctm3Dqv::OnEditChange)
  ON_EN_CHANGE(IDC_STEP_Y, &CDlgContourMapSpctm3Dqv::OnEditChange)
  ON_EN_CHANGE(IDC_SPEED, &CDlgContourMapSpctm3Dqv::OnEditChange)
  ON_BN_CLICKED(IDC_APPLY, &CDlgContourMapSpctm3Dqv::OnApply)
  ON_BN_CLICKED(IDC_AUTOFIT_COLOUR, &CDlgContourMapSpctm3Dqv::autofitColourButton)
  ON_BN_CLICKED(IDC_AUTOFIT_PLACE, &CDlgContourMapSpctm3Dqv::OnCheckApply)
  ON_BN_CLICKED(IDC_SENSOR_ACT, &CDlgContourMapSpctm3Dqv::OnCheckApply)
  ON_BN_CLICKED(IDC_MARK_SELECT, &CDlgContourMapSpctm3Dqv::OnCheckApply)
  ON_BN_CLICKED(IDC_SENSORS, &CDlgContourMapSpctm3Dqv::OnSensors)
  ON_BN_CLICKED(IDC_CONTOURMAP, &CDlgContourMapSpctm3Dqv::OnContourmap)
  ON_BN_CLICKED(IDC_CONTOUR_ACT, &CDlgContourMapSpctm3Dqv::OnContourmap)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgContourMapSpctm3Dqv::OnUpdateButton)
  ON_BN_CLICKED(IDC_SETTINGS, &CDlgContourMapSpctm3Dqv::OnSettings)
  ON_BN_CLICKED(IDC_RESET, &CDlgContourMapSpctm3Dqv::resetView)
  ON_BN_CLICKED(IDC_ANIMATE, &CDlgContourMapSpctm3Dqv::toggleAnimation)
  ON_BN_CLICKED(IDC_MOVE, &CDlgContourMapSpctm3Dqv::OnMove)
  ON_COMMAND_RANGE(ID_VIEW_NORMAL, ID_VIEW_NORMAL, &CDlgContourMapSpctm3Dqv::OnViewMode)
  ON_COMMAND_RANGE(ID_VIEW_ROTATE, ID_VIEW_ROTATE, &CDlgContourMapSpctm3Dqv::OnViewMode)
  ON_COMMAND_RANGE(ID_VIEW_MOVE, ID_VIEW_MOVE, &CDlgContourMapSpctm3Dqv::OnViewMode)
  ON_COMMAND_RANGE(ID_VIEW_ZOOM, ID_VIEW_ZOOM, &CDlgContourMapSpctm3Dqv::OnViewMode)
  ON_COMMAND_RANGE(ID_VIEW_SENSOR_SIZE, ID_VIEW_SENSOR_SIZE, &CDlgContourMapSpctm3Dqv::OnViewMode)
  ON_COMMAND_RANGE(ID_VIEW_PICK, ID_VIEW_PICK, &CDlgContourMapSpctm3Dqv::OnViewMode)
  ON_COMMAND_RANGE(ID_SHAPE_CUBE, ID_SHAPE_TORUS, &CDlgContourMapSpctm3Dqv::OnShape)
END_MESSAGE_MAP()
