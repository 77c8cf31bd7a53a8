// The coherence map control: its view, the mouse modes, picking, the cursors and the empty paint.
#include "render3d/meg_data_show_coherence_3d_open_gl/StaticCoherenceMap.h"

#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_data_show_coherence_3d_open_gl/CoherenceMapResources.h"
#include "render3d/gl/GL4d.h"

#include <GL/gl.h>

#include <algorithm>

using namespace cohmap;

namespace {

// The cursors of the turning, zooming and picking modes.
const afxui::CursorResourceRegistration registerRotateCursor(kCursorRotate,
                                                            {{"..XXX..", ".X...X.", "X.....X", "X..X..X", "X.....X",
                                                              ".X...X.", "..XXX.."},
                                                             CPoint(3, 3)});
// The hot spot (3, 3) is the middle of the 7 x 7 pattern, counted from 0.
const afxui::CursorResourceRegistration registerZoomCursor(kCursorZoom, {{"...X...", "..XXX..", ".X.X.X.", "...X...",
                                                                          ".X.X.X.", "..XXX..", "...X..."},
                                                                         CPoint(3, 3)});
const afxui::CursorResourceRegistration registerPickCursor(kCursorPick, {{"...X...", "...X...", "...X...", "XXXoXXX",
                                                                          "...X...", "...X...", "...X..."},
                                                                         CPoint(3, 3)});


}  // namespace

IMPLEMENT_DYNAMIC(CStaticCoherenceMap, CStatic)

BEGIN_MESSAGE_MAP(CStaticCoherenceMap, CStatic)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CStaticCoherenceMap::CStaticCoherenceMap() { font.CreatePointFont(90, "Arial"); }

// A control that never had a window gets no WM_DESTROY, so the view is released here as well;
// after OnDestroy this finds null and does nothing.
CStaticCoherenceMap::~CStaticCoherenceMap() { releaseEngine(); }

void CStaticCoherenceMap::releaseEngine() {
  if (!engine) return;
  // The context is let go before the view is deleted, so the thread is not left with a current
  // context whose owner is gone.
  engine->killGLCurrentContext();
  delete engine;
  engine = nullptr;
}

void CStaticCoherenceMap::setEngine(CGL4dqv* view) {
  // Without this test, passing the view already held would delete it and then store the dead
  // pointer.
  if (view == engine) return;
  releaseEngine();
  engine = view;
}

void CStaticCoherenceMap::OnDestroy() {
  // The view goes first, while the control's window still exists.
  releaseEngine();
  CStatic::OnDestroy();
}

void CStaticCoherenceMap::dragTo(CPoint point) {
  CWaitCursor wait;
  switch (mouseMode) {
    case Rotation:
      if (engine) {
        const CGxyz r = engine->getRotateValue();
        // Vertical movement changes the x rotation and horizontal movement the y rotation, and z
        // is set to 0. A drag of 36 pixels down adds 10 to x.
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
      // Stored before falling through, so the next case sees a move of 0 and keeps the link
      // radius, apart from raising one below 1. A drag from y 100 to 80 thus takes a sensor radius
      // of 6 to 4 and changes nothing else.
      lastPoint = point;
      Invalidate(FALSE);
      [[fallthrough]];
    case LineWidth:
      // Dragging up thins the links by 1 for every 10 pixels.
      map.linkRadius = std::max(1.0, map.linkRadius - (lastPoint.y - point.y) / 10.0);
      break;
    default:
      // Normal and Pick keep the last point and ask for no redraw.
      return;
  }
  lastPoint = point;
  Invalidate(FALSE);
}

int CStaticCoherenceMap::pickAt(CPoint point) {
  if (!engine) return 0;
  // Raised only for the length of the call; each path after the view check lowers it again.
  picking = 1;
  int began = 0;
  CDC* dc = GetDC();
  // Selection needs a current context, so picking begins only once the view has taken this device
  // context.
  if (dc && engine->setViewGLContextCurrent(*dc)) {
    engine->viewWindow = this;
    const double size = map.sensorRadius * 400 * 4 * 4;
    // A radius of 6 asks for 38400 entries. The limits keep the conversion to int in range and
    // turn NaN into 0.
    const int n = size > 0 && size < 1e8 ? int(size) : 0;
    if (engine->glqvPickBegin(n, point.x, point.y, 4, 4)) {
      // Nothing is drawn under selection names: the hits are not read.
      engine->glqvPickEnd();
      began = 1;
    }
    // Undone in reverse order: the context is released before the device context it was made
    // current on.
    engine->killGLCurrentContext();
  }
  if (dc) ReleaseDC(dc);
  picking = 0;
  return began;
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
  mouseMode = Pick;
  // The flag lives in the owner, so it must be set before UpdateData(FALSE) copies members to
  // controls. That copy also overwrites edits in the owner's controls that have not been read yet.
  if (map.markSelect) *map.markSelect = 1;
  if (owner) owner->UpdateData(FALSE);
}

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
    // TRUE ends the handling of the message; passing it on would let the default cursor replace
    // this one.
    return TRUE;
  }
  return CStatic::OnSetCursor(window, hitTest, message);
}

// Constructing CPaintDC validates the update region; without it Windows would keep sending
// WM_PAINT.
void CStaticCoherenceMapTimDmn::OnPaint() { CPaintDC dc(this); }

