// The input, menu, animation-button and box handling shared by the TopoPatch and TopoLink
// windows.
#include "render3d/meg_spectrum_show_3d_cc_d3d/CxcTopoWindowInput.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/StatTopoMapSpctmCxC3D.h"
#include "render3d/meg_spectrum_show_3d_d3d/StatContourMapSpctm3D.h"

#include <algorithm>

namespace cxctopownd {

// Provides the topography windows' menu, mouse, timer and box handling as free functions that take
// the dialog and control as arguments. They keep no dialog state themselves: the last mouse point,
// animating flag and timer id belong to the caller and are updated through references. A drag
// starts in leftButtonDown, which takes the capture, continues in mouseMove while the dialog holds
// it, and ends in leftButtonUp. The data functions go through windowData, which refreshes the
// renderer's binding before looking up the window's data.
void registerMenu() {
  // A function-local static is built on the first call only, so each window can call this without
  // registering the menu twice.
  static const afxui::MenuTemplateRegistration registration({
      .id = kMenuId,
      .items = {{0, "File", {{IDOK, "Exit", {}}}},
                {0, "View", {{ID_VIEW_NORMAL, "Normal", {}}, {ID_VIEW_ROTATE, "Rotate", {}},
                             {ID_VIEW_ZOOM, "Zoom", {}}, {ID_VIEW_MOVE, "Move", {}},
                             {ID_VIEW_PICK, "Pick Sensor", {}}, {ID_VIEW_SENSOR_SIZE, "Sensor Size", {}}}},
                {0, "Option", {{0, "Sensor Shape", {{ID_SHAPE_CUBE, "Cube", {}}, {ID_SHAPE_BALL, "Ball", {}},
                                                     {ID_SHAPE_TORUS, "Torus", {}}}},
                               {ID_LINE_WIDTH, "Line Width", {}}, {ID_SHOW_INFORMATION, "Show Information", {}}}}}});
  (void)registration;
}

void redraw(CStatTopoMapSpctmCxC3Dqv& control) {
  if (control.GetSafeHwnd()) control.Invalidate(FALSE);
}

// Mode changes only set the value that later mouse messages read. Sensor size and the shape
// entries also repaint. The shape number is the distance from ID_SHAPE_CUBE, so the three ids must
// stay consecutive and in this order.
void viewCommand(CStatTopoMapSpctmCxC3Dqv& control, UINT id) {
  switch (id) {
    case ID_VIEW_NORMAL: control.m_iMouseMode = 300; break;
    case ID_VIEW_ROTATE: control.m_iMouseMode = 301; break;
    case ID_VIEW_ZOOM: control.m_iMouseMode = 302; break;
    case ID_VIEW_MOVE: control.m_iMouseMode = 303; break;
    case ID_VIEW_PICK:
      control.m_iMouseMode = 403;
      control.m_iShowMegSelMark = 1;
      break;
    case ID_VIEW_SENSOR_SIZE:
      control.m_iMouseMode = 407;
      redraw(control);
      break;
    case ID_SHAPE_CUBE:
    case ID_SHAPE_BALL:
    case ID_SHAPE_TORUS:
      control.m_iCoilShape = int(id) - ID_SHAPE_CUBE;
      redraw(control);
      break;
    default: break;  // "Line Width", "Show Information"
  }
}

// The top left corner stays where it is and only the size follows the client area: a client of 800
// by 600 gives 790 by 590. The max keeps a very small client, such as 6 wide, from producing a
// negative size.
void fitControl(CWnd& dlg, CWnd& control, int cx, int cy) {
  if (!control.GetSafeHwnd()) return;
  CRect rc;
  control.GetWindowRect(&rc);
  dlg.ScreenToClient(&rc);
  control.MoveWindow(rc.left, rc.top, std::max(0, cx - 10), std::max(0, cy - 10));
}

namespace {

// Expects the point in dialog client coordinates. The control's rectangle is brought into the same
// system for the test.
bool overControl(CWnd& dlg, CWnd& control, CPoint point) {
  if (!control.GetSafeHwnd()) return false;
  CRect rc;
  control.GetWindowRect(&rc);
  dlg.ScreenToClient(&rc);
  return rc.PtInRect(point) != 0;
}

// Goes through screen coordinates, so the result is right wherever the control sits in the dialog.
// It may be negative or beyond the control's size during a drag that has left it.
CPoint inControl(CWnd& dlg, CWnd& control, CPoint point) {
  dlg.ClientToScreen(&point);
  control.ScreenToClient(&point);
  return point;
}

bool captured(CWnd& dlg) { return CWnd::GetCapture() == &dlg; }

}  // namespace

// The position is recorded even when the press misses the control, because mouseWheel is given the
// last point for its hit test. Only a press on the control can pick or begin a drag.
void leftButtonDown(CWnd& dlg, CStatTopoMapSpctmCxC3Dqv& control, CPoint point, CPoint& last) {
  last = point;
  if (!overControl(dlg, control, point)) return;
  const CPoint p = inControl(dlg, control, point);
  control.m_ptAnchor = p;
  control.m_ptMouseLast = p;
  if (control.m_iMouseMode == 403) {
    control.pick3DSnsr02(p);
    redraw(control);
  } else {
    dlg.SetCapture();
  }
}

void mouseMove(CWnd& dlg, CStatTopoMapSpctmCxC3Dqv& control, CPoint point, CPoint& last) {
  if (!captured(dlg)) return;
  CWaitCursor wait;
  if (control.m_iMouseMode != kSpctmMoveMouseMode) {
    control.mouseMoveSns(inControl(dlg, control, point));
    last = point;
    return;
  }
  if (!overControl(dlg, control, point)) return;
  const int dTime = (point.x - last.x) / 2;
  const int dFreq = (last.y - point.y) / 2;
  // Returning before last is updated is what keeps the remainder: one pixel gives 1 / 2 = 0, and
  // the next pixel in the same direction gives 2 / 2 = 1.
  if (dTime == 0 && dFreq == 0) return;  // smaller moves add up until they make a step
  if (control.renderer) control.renderer->mouseMoveSpctm(dTime, dFreq, control.timeWindow);
  if (control.m_iAutofitColor) control.autofitColour();
  redraw(control);
  last = point;
}

void leftButtonUp(CWnd& dlg, CStatTopoMapSpctmCxC3Dqv& control, CPoint point, CPoint& last) {
  if (control.m_iMouseMode == kSpctmMoveMouseMode && overControl(dlg, control, point)) last = point;
  // Releases only a capture the dialog itself holds, so a button release after a pick or outside
  // the control does not take it from another window.
  if (captured(dlg)) ::ReleaseCapture();
}

BOOL mouseWheel(CWnd& dlg, CStatTopoMapSpctmCxC3Dqv& control, UINT flags, short delta, CPoint point,
                CPoint last) {
  CWaitCursor wait;
  // Tests the last recorded point because the wheel message's own point is in screen coordinates.
  // FALSE tells the caller that the wheel was not used.
  if (!overControl(dlg, control, last)) return FALSE;
  control.mouseWheelSns(flags, delta, point);
  return TRUE;
}

BOOL setCursor(CStatTopoMapSpctmCxC3Dqv& control, CWnd* window, UINT hitTest, UINT message) {
  if (control.m_iMouseMode == kSpctmMoveMouseMode) {
    ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kMoveCursor)));
    // TRUE ends the cursor handling, so default processing does not replace the cursor just set.
    // In the other modes the control chooses.
    return TRUE;
  }
  return control.OnSetCursor(window, hitTest, message);
}

// The period is read only on a start, so a changed speed takes effect after the animation has been
// stopped and started again. A period of 0 becomes 1 ms.
void toggleAnimation(CWnd& dlg, CButton& button, int32_t& animating, int64_t& timerId, int periodMs) {
  if (animating) {
    dlg.KillTimer(kAnimationTimer);
    timerId = 0;
    animating = 0;
    button.SetWindowText("Start");
    return;
  }
  dlg.KillTimer(kAnimationTimer);
  // A period below 1 ms would make a timer that never waits.
  timerId = int64_t(dlg.SetTimer(kAnimationTimer, UINT(std::max(1, periodMs))));
  animating = 1;
  button.SetWindowText("Stop");
}

// The caller passes whether its step worked. On failure the timer, id and flag are cleared
// together, so the next toggleAnimation call starts afresh instead of stopping.
void animationTicked(CWnd& dlg, CButton& button, int32_t& animating, int64_t& timerId, bool stepped) {
  if (stepped) {
    button.SetWindowText(animating ? "Stop..." : "Start?!");
    return;
  }
  dlg.KillTimer(kAnimationTimer);
  timerId = 0;
  animating = 0;
  button.SetWindowText("Start?!");
}

CSpctmTrlCCDataqv* windowData(CStatTopoMapSpctmCxC3Dqv& control, int window) {
  CMEGSpctmCxC3DRndqv* rnd = control.renderer;
  if (!rnd) return nullptr;
  rnd->updateMEGData();
  return rnd->getSpctmTrlCCData(window);
}

int64_t referenceRow(CSpctmTrlCCDataqv& data) {
  // The lower clamp covers a negative active sensor and the inner max an empty data set; both give
  // row 0. Row 0 need not exist then, so fillSensorBox checks actSnsCount first.
  return std::clamp<int64_t>(data.getActSns(), 0, std::max<int64_t>(0, data.actSnsCount - 1));
}

void fillPartBox(CComboBox& box, int part) {
  box.ResetContent();
  for (const char* text : {"Real Data", "Imag Data", "Power/Phase"}) box.AddString(text);
  box.SetCurSel(part);
}

void fillSensorBox(CComboBox& box, CStatTopoMapSpctmCxC3Dqv& control) {
  if (!box.GetSafeHwnd() || !control.updateMEGData()) return;
  CSpctmTrlCCDataqv* data = windowData(control, control.timeWindow);
  CMDTrialqv* trial = control.renderer ? control.renderer->m_pTrial : nullptr;
  if (!data || !data->spctmCC || data->actSnsCount < 1 || !trial || trial->getTotalChannel() < 1) return;
  const int64_t row = referenceRow(*data);
  // Emptying the box also drops its selection. If the reference row's own column is missing or not
  // selected, the box ends up with no current entry.
  box.ResetContent();
  for (int64_t c = 0; c < data->cxcSnsCount; ++c) {
    const CSpctmChnChnDataqv* rec = data->getSnsActCC(row, c);
    if (!rec || !rec->selected) continue;
    const int index = box.AddString(trial->getChannelName(int(rec->secondChannel)));
    box.SetItemData(index, DWORD_PTR(c));
    if (c == row) box.SetCurSel(index);
  }
}

void autofitRowRange(CStatTopoMapSpctmCxC3Dqv& control, int window, int part) {
  control.updateMEGData();
  CSpctmTrlCCDataqv* data = windowData(control, window);
  if (!data) return;
  double lo = 0, hi = 0;
  data->getSpctmRange4ChnlArrayAbs(&lo, &hi, 1, part, -1);
  if (hi - lo <= 0) AfxMessageBox("Spectral data range error!?");
  // Half of the width remains, centred on the same middle: 0 to 8 becomes 2 to 6. An empty range
  // brings up the message and then sets both limits to the same value.
  const double q = (hi - lo) * 0.25;
  control.renderer->m_dColorHigh = hi - q;
  control.renderer->m_dColorLow = lo + q;
  redraw(control);
}

// The order matters: the old coils, fans and picking data are dropped first, the scene is then set
// up on the dialog, and the fans are made last, before the repaint is requested.
void resetScene(CWnd& dlg, CStatTopoMapSpctmCxC3Dqv& control) {
  control.patchesBuilt = 0;
  control.releaseSnsCoilD3DAll();
  control.cleanTriMegSnsVtx();
  control.cleanD3DPick();
  control.snsSrc3Dinit(&dlg);
  control.triMegSnsFan11initx(nullptr);
  redraw(control);
}

}  // namespace cxctopownd
