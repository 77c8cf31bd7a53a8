// The part of the TopoPatch and TopoLink windows they share: menu, view commands, sizing, mouse
// and cursor, animation button, boxes, the autofit from the data and the scene reset.
#include "render3d/meg_spectrum_show_3d_cc_d3d/CxcTopoWindow.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DataExchange.h"
#include "afxui/Menu.h"
#include "afxui/MessageMap.h"
#include "afxui/MouseInput.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmDlgCombo.h"
#include "render3d/meg_spectrum_show_3d_d3d/StatContourMapSpctm3D.h"

#include <algorithm>

namespace cxctopownd {

namespace {

// Registers the shared menu and implements the dialog base that hosts a 3D topography control.
// Mouse messages arrive at the dialog, which converts points to the control's coordinates and then
// picks, rotates or shifts the renderer's window. Fields pass through takeFields and showFields,
// while derived windows supply initTimeWindow, applySettings and animationStep. The control
// becomes usable once DoDataExchange has attached it, so several methods test its handle first.
// Data access goes through windowData, which refreshes the renderer's binding before handing out a
// pointer.
const afxui::MenuTemplateRegistration kMenuRegistration({
    .id = kMenuId,
    .items = {{0, "File", {{IDOK, "Exit", {}}}},
              {0, "View", {{ID_VIEW_NORMAL, "Normal", {}}, {ID_VIEW_ROTATE, "Rotate", {}},
                           {ID_VIEW_ZOOM, "Zoom", {}}, {ID_VIEW_MOVE, "Move", {}},
                           {ID_VIEW_PICK, "Pick Sensor", {}}, {ID_VIEW_SENSOR_SIZE, "Sensor Size", {}}}},
              {0, "Option", {{0, "Sensor Shape", {{ID_SHAPE_CUBE, "Cube", {}}, {ID_SHAPE_BALL, "Ball", {}},
                                                   {ID_SHAPE_TORUS, "Torus", {}}}},
                             {ID_LINE_WIDTH, "Line Width", {}}, {ID_SHOW_INFORMATION, "Show Information", {}}}}}});

}  // namespace

// Lays the right column out from top to bottom with a running y in dialog units, so adding a row
// pushes everything below it down. With four edits and no pairs, y goes from 40 to 104 before the
// check boxes start.
afxui::DialogTemplate windowTemplate(UINT id, const char* caption, std::initializer_list<TemplateItem> edits,
                                     std::initializer_list<TemplateItem> pairs,
                                     std::initializer_list<TemplateItem> checks,
                                     std::initializer_list<TemplateItem> buttons) {
  using afxui::Control;
  using B = CDlgCxcTopoWindow;
  std::vector<afxui::DialogControl> rows;
  rows.push_back({B::IDC_CONTROL, Control::Text, "", 7, 7, 330, 286, SS_NOTIFY});
  const int x = 345;
  rows.push_back({B::IDC_DATA_PART, Control::DropDownList, "", x, 7, 100, 60, WS_VSCROLL | WS_TABSTOP});
  rows.push_back({B::IDC_SENSOR, Control::DropDownList, "", x, 23, 100, 120, WS_VSCROLL | WS_TABSTOP});
  int y = 40;
  for (const TemplateItem& e : edits) {
    rows.push_back({IDC_STATIC, Control::Text, e.text, x, y + 2, 50, 8});
    rows.push_back({e.id, Control::Edit, "", x + 52, y, 48, 13, ES_AUTOHSCROLL | WS_TABSTOP});
    y += 16;
  }
  for (const TemplateItem& e : pairs) {
    rows.push_back({IDC_STATIC, Control::Text, e.text, x, y + 2, 24, 8});
    rows.push_back({e.id, Control::Edit, "", x + 26, y, 36, 13, ES_AUTOHSCROLL | WS_TABSTOP});
    // The second edit of a pair takes the id after the first, so the caller must keep id + 1 free.
    // The two fields span 371 to 407 and 409 to 445.
    rows.push_back({e.id + 1, Control::Edit, "", x + 64, y, 36, 13, ES_AUTOHSCROLL | WS_TABSTOP});
    y += 16;
  }
  for (const TemplateItem& e : checks) {
    rows.push_back({e.id, Control::CheckBox, e.text, x, y + 2, 100, 10, WS_TABSTOP});
    y += 11;
  }
  y += 6;
  int i = 0;
  for (const TemplateItem& e : buttons) {
    const Control kind = e.id == B::IDC_APPLY ? Control::DefPushButton : Control::PushButton;
    // Even indexes go to the left column and odd ones to the right, with a new row after every
    // two. Button 3 lands at x + 52, y + 16.
    rows.push_back({e.id, kind, e.text, x + (i % 2) * 52, y + (i / 2) * 16, 48, 14});
    ++i;
  }
  return {.id = id,
          .caption = caption,
          .cx = 452,
          .cy = 300,
          .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
          .controls = rows,
          .menu = kMenuId};
}

}  // namespace cxctopownd

namespace W = cxctopownd;

// The edit ids are copied into a vector because the array behind an initializer_list does not
// outlive the constructor call, while PreTranslateMessage needs them for each message.
CDlgCxcTopoWindow::CDlgCxcTopoWindow(UINT icon, std::initializer_list<int> edits) : m_icon(icon), m_edits(edits) {}

CDlgCxcTopoWindow::~CDlgCxcTopoWindow() {
  if (GetSafeHwnd()) KillTimer(kAnimationTimer);
}

BOOL CDlgCxcTopoWindow::Create(UINT id, CWnd* parent) { return CDialog::Create(id, parent); }

// Works before the window exists too: the part is stored in both copies, and OnInitDialog selects
// it in the box later.
void CDlgCxcTopoWindow::setDataPart(int part) {
  dataPart = m_ctrl3D.dataPart = part;
  if (m_comboPart.GetSafeHwnd()) m_comboPart.SetCurSel(part);
}

void CDlgCxcTopoWindow::redraw() {
  if (m_ctrl3D.GetSafeHwnd()) m_ctrl3D.Invalidate(FALSE);
}

// The flag has to span the whole UpdateData call, since edits send their change notifications
// while their text is being set. Without a window there is nothing to show and the members keep
// their values.
void CDlgCxcTopoWindow::showFields() {
  if (!GetSafeHwnd()) return;
  m_bInitialising = true;
  UpdateData(FALSE);
  m_bInitialising = false;
}

// Without a window this returns true, so callers carry on with the values already in the members.
bool CDlgCxcTopoWindow::takeFields() { return !GetSafeHwnd() || UpdateData(TRUE); }

// The refresh comes before the lookup so that the pointer belongs to the current binding. Callers
// must test the result for null.
CSpctmTrlCCDataqv* CDlgCxcTopoWindow::windowData(int window) {
  CMEGSpctmCxC3DRndqv* rnd = m_ctrl3D.renderer;
  if (!rnd) return nullptr;
  rnd->updateMEGData();
  return rnd->getSpctmTrlCCData(window);
}

// With 5 rows an active sensor of 9 becomes 4 and -1 becomes 0. The inner max keeps the upper
// bound at 0 when there are no rows, because std::clamp requires its low bound not to exceed the
// high one.
int64_t CDlgCxcTopoWindow::referenceRow(CSpctmTrlCCDataqv& data) {
  return std::clamp<int64_t>(data.getActSns(), 0, std::max<int64_t>(0, data.actSnsCount - 1));
}

void CDlgCxcTopoWindow::fillSensorBox() {
  if (!m_comboSensor.GetSafeHwnd() || !m_ctrl3D.updateMEGData()) return;
  CSpctmTrlCCDataqv* data = windowData(m_ctrl3D.timeWindow);
  CMDTrialqv* trial = m_ctrl3D.renderer ? m_ctrl3D.renderer->m_pTrial : nullptr;
  // All conditions are tested before ResetContent, so a failed refill leaves the old entries in
  // place.
  if (!data || !data->spctmCC || data->actSnsCount < 1 || !trial || trial->getTotalChannel() < 1) return;
  const int64_t row = referenceRow(*data);
  m_comboSensor.ResetContent();
  for (int64_t c = 0; c < data->cxcSnsCount; ++c) {
    const CSpctmChnChnDataqv* rec = data->getSnsActCC(row, c);
    if (!rec || !rec->selected) continue;
    const int index = m_comboSensor.AddString(trial->getChannelName(int(rec->secondChannel)));
    // Skipped columns make the box index differ from the column: if columns 0, 2 and 3 are
    // selected, entries 0, 1 and 2 carry 0, 2 and 3. Code reading the box must use the item data,
    // not the index.
    m_comboSensor.SetItemData(index, DWORD_PTR(c));
    if (c == row) m_comboSensor.SetCurSel(index);
  }
}

void CDlgCxcTopoWindow::autofitRowRange(int window, int part) {
  m_ctrl3D.updateMEGData();
  CSpctmTrlCCDataqv* data = windowData(window);
  if (!data) return;
  double lo = 0, hi = 0;
  data->getSpctmRange4ChnlArrayAbs(&lo, &hi, 1, part, -1);
  if (hi - lo <= 0) AfxMessageBox("Spectral data range error!?");
  // For a range of 2 to 10, q is 2 and the colours run from 4 to 8, so values in the outer
  // quarters lie beyond the colour limits. When lo equals hi, q is 0 and both limits get the same
  // value.
  const double q = (hi - lo) * 0.25;
  // The renderer needs no test of its own here, because windowData returns a non-null pointer only
  // when there is one.
  m_ctrl3D.renderer->m_dColorHigh = hi - q;
  m_ctrl3D.renderer->m_dColorLow = lo + q;
  redraw();
}

// The old coils, fans and picking data go before snsSrc3Dinit sets the scene up again, and the
// fans are made after it. Clearing patchesBuilt marks the patches as not built.
void CDlgCxcTopoWindow::resetScene() {
  m_ctrl3D.patchesBuilt = 0;
  m_ctrl3D.releaseSnsCoilD3DAll();
  m_ctrl3D.cleanTriMegSnsVtx();
  m_ctrl3D.cleanD3DPick();
  m_ctrl3D.snsSrc3Dinit(this);
  m_ctrl3D.triMegSnsFan11initx(nullptr);
  redraw();
}

// The timer is killed in both directions, so a start never runs beside an older timer with the
// same id. The caller's animating value decides the direction, and timerId is 0 whenever the
// animation is stopped here.
void CDlgCxcTopoWindow::toggleTimer(CButton& button, int32_t& animating, int64_t& timerId, int periodMs) {
  KillTimer(kAnimationTimer);
  if (animating) {
    timerId = 0;
    animating = 0;
    button.SetWindowText("Start");
    return;
  }
  // A period below 1 ms would make a timer that never waits.
  timerId = int64_t(SetTimer(kAnimationTimer, UINT(std::max(1, periodMs))));
  animating = 1;
  button.SetWindowText("Stop");
}

// A failed step stops the timer at once, so the same failure is not repeated on every period. A
// successful step only refreshes the caption and leaves the timer running.
void CDlgCxcTopoWindow::animationTicked(CButton& button, int32_t& animating, int64_t& timerId, bool stepped) {
  if (stepped) {
    button.SetWindowText(animating ? "Stop..." : "Start?!");
    return;
  }
  KillTimer(kAnimationTimer);
  timerId = 0;
  animating = 0;
  button.SetWindowText("Start?!");
}

void CDlgCxcTopoWindow::toggleAnimation() {
  if (!takeFields()) return;
  toggleTimer(m_btnAnimate, animating, timerId, speedMs);
  showFields();
}

// DDX_Control attaches the members to their child windows on the first exchange. Until then their
// GetSafeHwnd is null, which is what the handle tests in the other methods rely on.
void CDlgCxcTopoWindow::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_CONTROL, m_ctrl3D);
  DDX_Control(pDX, IDC_DATA_PART, m_comboPart);
  DDX_Control(pDX, IDC_SENSOR, m_comboSensor);
}

BOOL CDlgCxcTopoWindow::OnInitDialog() {
  // Set before the base call, because that call runs the first data exchange and fills the edits.
  m_bInitialising = true;
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(m_icon), TRUE);
  m_ctrl3D.m_pWndOwner = this;
  afxui::routeMouseMessages(this, false);  // the control leaves the mouse to the dialog
  m_comboPart.ResetContent();
  for (const char* text : {"Real Data", "Imag Data", "Power/Phase"}) m_comboPart.AddString(text);
  m_comboPart.SetCurSel(dataPart);
  m_bInitialising = false;
  return TRUE;
}

BOOL CDlgCxcTopoWindow::PreTranslateMessage(MSG* message) {
  if (!message) return FALSE;
  if (spctmdlg::controlTakesKey(*this, m_ctrl3D, message, m_edits)) return TRUE;
  return CDialogEx::PreTranslateMessage(message);
}

// Reached from the "Exit" menu entry, which uses IDOK. It applies the fields and hides the window
// even if applySettings reports 0; the base version is not called because it would end the dialog.
void CDlgCxcTopoWindow::OnOK() {
  applySettings();
  ShowWindow(SW_HIDE);
}

void CDlgCxcTopoWindow::OnCancel() { ShowWindow(SW_HIDE); }

void CDlgCxcTopoWindow::OnTimer(UINT_PTR id) {
  if (id == kAnimationTimer) animationStep();
}

void CDlgCxcTopoWindow::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  spctmdlg::fitControl(*this, m_ctrl3D, cx, cy);
}

bool CDlgCxcTopoWindow::overControl(CPoint point) {
  if (!m_ctrl3D.GetSafeHwnd()) return false;
  CRect rc;
  m_ctrl3D.GetWindowRect(&rc);
  ScreenToClient(&rc);
  return rc.PtInRect(point) != 0;
}

CPoint CDlgCxcTopoWindow::inControl(CPoint point) {
  ClientToScreen(&point);
  m_ctrl3D.ScreenToClient(&point);
  return point;
}

// lastPoint stays in dialog coordinates, while the anchor and last mouse position of the control
// are in its own. Pick mode acts on the press itself; the other modes take the capture, which
// OnMouseMove requires before it treats movement as a drag.
void CDlgCxcTopoWindow::OnLButtonDown(UINT, CPoint point) {
  lastPoint = point;
  if (!overControl(point)) return;
  const CPoint p = inControl(point);
  m_ctrl3D.m_ptAnchor = p;
  m_ctrl3D.m_ptMouseLast = p;
  if (m_ctrl3D.m_iMouseMode == 403) {
    m_ctrl3D.pick3DSnsr02(p);
    redraw();
  } else {
    SetCapture();
  }
}

void CDlgCxcTopoWindow::OnMouseMove(UINT, CPoint point) {
  CWaitCursor wait;
  if (CWnd::GetCapture() != this) return;
  // In these modes the drag goes on outside the control, since the capture keeps the messages
  // coming. The move mode below ignores points outside it and leaves lastPoint alone.
  if (m_ctrl3D.m_iMouseMode != kSpctmMoveMouseMode) {
    m_ctrl3D.mouseMoveSns(inControl(point));
    lastPoint = point;
    return;
  }
  if (!overControl(point)) return;
  // Two pixels make one step. Client y grows downwards, so the subtraction is reversed to make an
  // upward drag raise the frequency: 6 pixels right and 4 up give dTime 3 and dFreq 2.
  const int dTime = (point.x - lastPoint.x) / 2;
  const int dFreq = (lastPoint.y - point.y) / 2;
  if (dTime == 0 && dFreq == 0) return;  // smaller moves add up until they make a step
  if (m_ctrl3D.renderer) m_ctrl3D.renderer->mouseMoveSpctm(dTime, dFreq, m_ctrl3D.timeWindow);
  // The colour fit follows the shift and precedes the redraw, so the repaint uses limits fitted to
  // the new window.
  if (m_ctrl3D.m_iAutofitColor) m_ctrl3D.autofitColour();
  redraw();
  lastPoint = point;
}

void CDlgCxcTopoWindow::OnLButtonUp(UINT, CPoint point) {
  if (m_ctrl3D.m_iMouseMode == kSpctmMoveMouseMode && overControl(point)) lastPoint = point;
  if (CWnd::GetCapture() == this) ::ReleaseCapture();
}

BOOL CDlgCxcTopoWindow::OnMouseWheel(UINT flags, short delta, CPoint point) {
  CWaitCursor wait;
  // The wheel message gives its point in screen coordinates, so the hit test uses lastPoint, which
  // is in dialog coordinates. ChildWindowFromPoint returns the dialog itself when no child lies
  // there.
  CWnd* under = ChildWindowFromPoint(lastPoint);
  if (!under || under == this) return FALSE;
  m_ctrl3D.mouseWheelSns(flags, delta, point);
  return TRUE;
}

BOOL CDlgCxcTopoWindow::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  return spctmWindowCursor(m_ctrl3D, wnd, hitTest, message) || CDialogEx::OnSetCursor(wnd, hitTest, message);
}

void CDlgCxcTopoWindow::OnSelchangePart() {
  if (spctmdlg::takePart(m_comboPart, dataPart, m_ctrl3D.dataPart)) redraw();
}

void CDlgCxcTopoWindow::OnApply() {
  applySettings();
  redraw();
}

void CDlgCxcTopoWindow::OnUpdateButton() { initTimeWindow(); }

void CDlgCxcTopoWindow::OnViewCommand(UINT id) {
  switch (id) {
    case W::ID_VIEW_NORMAL: m_ctrl3D.m_iMouseMode = 300; break;
    case W::ID_VIEW_ROTATE: m_ctrl3D.m_iMouseMode = 301; break;
    case W::ID_VIEW_ZOOM: m_ctrl3D.m_iMouseMode = 302; break;
    case W::ID_VIEW_MOVE: m_ctrl3D.m_iMouseMode = 303; break;
    case W::ID_VIEW_PICK:
      m_ctrl3D.m_iMouseMode = 403;
      m_ctrl3D.m_iShowMegSelMark = 1;
      break;
    case W::ID_VIEW_SENSOR_SIZE:
      m_ctrl3D.m_iMouseMode = 407;
      redraw();
      break;
    case W::ID_SHAPE_CUBE:
    case W::ID_SHAPE_BALL:
    case W::ID_SHAPE_TORUS:
      // The shape ids are consecutive from ID_SHAPE_CUBE, so the subtraction gives 0 for the cube,
      // 1 for the ball and 2 for the torus. Renumbering the ids would change the shape stored.
      m_ctrl3D.m_iCoilShape = int(id) - W::ID_SHAPE_CUBE;
      redraw();
      break;
    default: break;  // "Line Width", "Show Information"
  }
}

BEGIN_MESSAGE_MAP(CDlgCxcTopoWindow, CDialogEx)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEWHEEL()
  ON_WM_SETCURSOR()
  ON_CBN_SELCHANGE(IDC_DATA_PART, &CDlgCxcTopoWindow::OnSelchangePart)
  ON_BN_CLICKED(IDC_APPLY, &CDlgCxcTopoWindow::OnApply)
  ON_BN_CLICKED(IDC_AUTOFIT_PLACE, &CDlgCxcTopoWindow::OnApply)
  ON_BN_CLICKED(IDC_UPDATE, &CDlgCxcTopoWindow::OnUpdateButton)
  ON_COMMAND_RANGE(W::ID_VIEW_ZOOM, W::ID_VIEW_NORMAL, &CDlgCxcTopoWindow::OnViewCommand)
  ON_COMMAND_RANGE(W::ID_VIEW_PICK, W::ID_VIEW_PICK, &CDlgCxcTopoWindow::OnViewCommand)
  ON_COMMAND_RANGE(W::ID_LINE_WIDTH, W::ID_SHOW_INFORMATION, &CDlgCxcTopoWindow::OnViewCommand)
END_MESSAGE_MAP()
