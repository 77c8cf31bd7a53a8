// The image view of the MRI viewer: attaching a volume, painting through the back buffer, and
// the mouse tools.
#include "anatomy/mri_view/StateMriAnalysis.h"

#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "afxui/WndClass.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_analyze/AnaDatAnalyzeqv.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "anatomy/mri_view/DlgDavaredar2DViewer.h"
#include "anatomy/mri_view/DlgMIToolbar.h"
#include "anatomy/mri_view/MriViewResources.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "records/medimage_note/DavaredarNoteFace.h"
#include "records/medimage_note/DlgDavaredarNoteEditor.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

using namespace mriview;

// Shared by all views. Each use goes through a dynamic_cast, so a null pointer or a dialog of
// another class just skips that step.
CDialog* CStateMriAnalysis::m_pActiveViewTools = nullptr;
CDialog* CStateMriAnalysis::m_pActiveEditor = nullptr;

namespace mriview {

// Made at the first call and used by every view, so a view hands over its own volume before it
// measures. The analyzer also holds the polygon being drawn: its points gather there from button
// down to button up.
CAnaDatAnalyzeqv& sharedAnalyzer() {
  static CAnaDatAnalyzeqv* analyzer = new CAnaDatAnalyzeqv();  // kept for the process
  return *analyzer;
}

}  // namespace mriview

namespace {

// The tool cursors: one small arrow picture per resource, so that each tool has its own handle.
const char* const kArrow[] = {"X         ", "XX        ", "XoX       ", "XooX      ", "XoooX     ",
                              "XooooX    ", "XoooooX   ", "XooooooX  ", "XoooXXXXX ", "XooX      ",
                              "XoX       ", "XX        "};
// The work is done in the constructor: the file-level constant below registers the pictures during
// static initialisation, before a view can ask toolCursor() for one.
struct CursorPictures {
  CursorPictures() {
    const UINT ids[] = {IDR_EXCHANGE,   IDR_MOVE_SLICE, IDR_LINE_ANGLE, IDR_ANGLE_0,     IDR_ANGLE_1,
                        IDR_ANGLE_2,    IDR_ELLIPSE,    IDR_POLYGON,    IDR_RECT,        IDR_DISTANCE,
                        IDR_BRIGHTNESS, IDR_CONTRAST,   IDR_ANIMATION,  IDR_TOOL_20,     IDR_POINTER,
                        IDR_RANGE,      IDR_ZOOM,       IDR_POPUP_ZOOM, IDR_NOTE_LINE,   IDR_NOTE_ELLIPSE,
                        IDR_NOTE_POLYGON, IDR_NOTE_RECT};
    afxui::CursorPicture picture;
    picture.rows.assign(std::begin(kArrow), std::end(kArrow));
    picture.hotSpot = CPoint(0, 0);
    for (UINT id : ids) afxui::registerCursorResource(id, picture);
  }
};
const CursorPictures registerCursors;

// Rounding toward zero makes both drag directions alike: 7 / 3 gives 2 and -7 / 3 gives -2, while
// a move of one or two pixels gives 0 either way.
int truncDiv(int a, int b) { return a / b; }  // C++ division truncates toward zero

// The number of slices along the plane's axis. An unknown plane gives 0, which stepPlaneSlice()
// takes as nothing to step through.
int planeExtent(const CAnaDataqv* v, int plane) {
  switch (plane) {
    case 10: return static_cast<int>(v->dimZ);
    case 11: return static_cast<int>(v->dimX);
    case 12: return static_cast<int>(v->dimY);
    default: return 0;
  }
}

// Points into the volume itself, so writing through it changes the current slice for everyone who
// reads that volume. Null for a plane other than 10, 11 or 12.
INT64* planeIndex(CAnaDataqv* v, int plane) {
  switch (plane) {
    case 10: return &v->planeZ;
    case 11: return &v->planeX;
    case 12: return &v->planeY;
    default: return nullptr;
  }
}

}  // namespace

// Step 0 waits for the first press, step 1 has the first point, and step 2 has the first two and
// waits for the third.
int CTwoLineAngle::init() {
  step = 0;
  first = second = third = CPoint(0, 0);
  return 1;
}

CStateMriAnalysis::CStateMriAnalysis() {
  screenHeight = GetSystemMetrics(SM_CYSCREEN);
  screenWidth = GetSystemMetrics(SM_CXSCREEN);
  measurePen.CreatePen(PS_DASHDOTDOT, 2, RGB(250, 0, 0));
}

CStateMriAnalysis::~CStateMriAnalysis() {
  // The note editor lives for the process and writes the chosen shape into the tool of the
  // view that opened it last: it lets go of this one.
  if (auto* editor = dynamic_cast<CDlgDavaredarNoteEditor*>(CDavaredarNoteFaceqv::getNoteEditDlg());
      editor && editor->m_pnNoteType == reinterpret_cast<UINT*>(&tool))
    editor->m_pnNoteType = nullptr;
  releaseBackBuffer();
}

// True only when there is a renderer, so code behind this test may use the renderer without
// checking it again.
bool CStateMriAnalysis::inMontage() const { return renderer && renderer->fullScreenOn != 0; }

// Without a window the rectangle of the last back buffer stands in, so placement and zoom still
// have a size to work with.
CRect CStateMriAnalysis::viewClient() const {
  CRect client(backRect);
  if (GetSafeHwnd()) GetClientRect(&client);
  return client;
}

// With a window the system is asked, so a capture that has gone to another window counts as lost
// at once. The flag decides only while there is no window.
bool CStateMriAnalysis::hasCapture() const {
  if (GetSafeHwnd()) return CWnd::GetCapture() == this;
  return m_captured;
}

void CStateMriAnalysis::takeCapture() {
  m_captured = true;
  if (GetSafeHwnd()) SetCapture();
}

// Releases the mouse only if this view holds it, so another window keeps its capture. A second
// call does nothing, which handleLButtonUp() relies on.
void CStateMriAnalysis::dropCapture() {
  m_captured = false;
  if (GetSafeHwnd() && CWnd::GetCapture() == this) ReleaseCapture();
}

void CStateMriAnalysis::invalidate(bool erase) {
  if (GetSafeHwnd()) Invalidate(erase ? TRUE : FALSE);
}

void CStateMriAnalysis::invalidateRect(CRect rect) {
  if (GetSafeHwnd()) InvalidateRect(&rect, FALSE);
}

// Null detaches the volume and gives 0, leaving the tool, the colour and the pending first display
// as they were. Otherwise the view takes its tool and background from the renderer, and the first
// volume also gets an initial placement.
int CStateMriAnalysis::setAnaData(CAnaDataqv* v) {
  CWaitCursor wait;
  volume = v;
  if (!v) return 0;
  if (renderer) {
    tool = renderer->viewerMouseTool;
    backgroundColour = renderer->viewerBackground;
  }
  // Done for the first volume only; a later one keeps the display mode and position that the
  // renderer has. The first display starts in single-plane mode.
  if (firstDisplayPending && renderer) {
    renderer->fullScreenOn = 0;
    if (renderer->anaData != v) renderer->attachAnaData(v);
    renderer->prepare2Display(-1, plane);
    if (GetSafeHwnd() && IsWindowVisible()) {
      placeFirstDisplay();
    } else {
      // A view not shown yet has no size to fit to: the first paint places the image instead,
      // or it would stay at true size in a corner of the pane.
      placementOwed = true;
    }
  }
  firstDisplayPending = false;
  return 1;
}

// Reached from setAnaData() when the view is already visible, otherwise from the first OnPaint().
// The flag is cleared first, so the placement happens once and later paints keep what the user has
// moved or zoomed.
void CStateMriAnalysis::placeFirstDisplay() {
  placementOwed = false;
  if (!renderer || !volume) return;
  const CRect client = viewClient();
  if (inMontage()) renderer->getDefaultLocationFS(client, true, true, -1);
  else renderer->getDefaultLocationPlane(client, true, true, -1);
  activateView(true);
}

// Makes this view the one that the shared helpers work for: renderer, processor and analyzer get
// its volume, and the renderer gets its plane. Most tools end here after changing something. Gives
// 0 and touches nothing without a renderer or volume.
int CStateMriAnalysis::activateView(bool erase) {
  if (!renderer || !volume) return 0;
  // Another view may have attached its own volume to the renderer since this one was last active.
  // This has to come before the colours are cleaned, so that the cleaning applies to the right
  // volume.
  if (renderer->anaData != volume) renderer->attachAnaData(volume);
  if (inMontage()) renderer->_cleanFullScreenColor();
  else renderer->_clean3PlaneColor();
  volume->viewerAnalyz2DInvalidate(erase ? 1 : 0, this, true);
  renderer->setCurrentViewPlane(plane);
  // The processor is optional; when present it must follow the same volume and renderer, or a
  // slice operation would work on what another view left there.
  if (processor) {
    processor->anaData = volume;
    processor->renderer = renderer;
  }
  CAnaDatAnalyzeqv& analyzer = sharedAnalyzer();
  analyzer.setAnaDat(volume);
  analyzer.renderer = renderer;
  invalidate(erase);
  return 1;
}

// Gives 1 in every case, also when there is no toolbar to show. The target is set before the
// window check, so a toolbar without a window still learns which viewer it serves.
int CStateMriAnalysis::showToolWindowBeside() {
  auto* tools = dynamic_cast<CDlgMIToolbarViewAnalyze*>(m_pActiveViewTools);
  if (!tools) return 1;
  tools->target = ownerViewer;
  if (!tools->GetSafeHwnd()) return 1;
  tools->ShowWindow(SW_SHOWNORMAL);
  tools->SetFocus();
  if (autoPlaceToolbars && GetSafeHwnd()) {
    // Ten pixels below the top left of the view's client area, turned into screen coordinates for
    // the toolbar.
    CPoint corner(0, 10);
    ClientToScreen(&corner);
    CRect r, client;
    tools->GetWindowRect(&r);
    tools->GetClientRect(&client);
    // For example, a window 60 wide with a client width of 44 has 16 of frame. The width is
    // clamped to 40, and 44 - (60 - 40) = 24 is passed on, which is 40 less the frame.
    const int width = std::clamp(r.Width(), 20, 40);
    // The window rectangle includes the frame, which MoveWindow does not size: the frame's
    // share is taken off, so that the height is kept and the width is the clamped one.
    tools->MoveWindow(corner.x, corner.y, std::max(1, client.Width() - (r.Width() - width)), client.Height());
  }
  return 1;
}

// The view gives way, not the dialog, and keeps its size. The result is 0 whether or not it moved.
int CStateMriAnalysis::moveOutOfAttachedDlg() {
  if (!attachedDialog || !attachedDialog->GetSafeHwnd() || !GetSafeHwnd()) return 0;
  CRect dialogRect, viewRect, overlap;
  attachedDialog->GetWindowRect(&dialogRect);
  GetWindowRect(&viewRect);
  if (!overlap.IntersectRect(dialogRect, viewRect)) return 0;
  // Takes the shorter way out. With a dialog at 0..300 by 0..100 and a view at 50..450 by 80..480,
  // the overlap is 250 wide and 20 high, so the view goes below the dialog, to (50, 100). An
  // overlap at least as high as wide sends it to the dialog's right.
  CPoint to = overlap.Height() < overlap.Width() ? CPoint(viewRect.left, dialogRect.bottom)
                                                 : CPoint(dialogRect.right, viewRect.top);
  // The rectangles are in screen coordinates, but a child window is moved in its parent's client
  // coordinates.
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&to);
  MoveWindow(to.x, to.y, viewRect.Width(), viewRect.Height());
  return 0;
}

// The view owns both objects. Setting the pointers to null makes the next render() build a new
// pair and lets this be called again without effect.
int CStateMriAnalysis::releaseBackBuffer() {
  delete backBitmap;
  backBitmap = nullptr;
  delete memoryDC;
  memoryDC = nullptr;
  return 1;
}

// Called after the switch between single plane and montage. Entering the montage also selects the
// move tool; going back to the single plane leaves the tool alone.
int CStateMriAnalysis::applyViewModeChange() {
  CWaitCursor wait;
  if (volume && inMontage()) {
    // The montage is prepared only when it is marked as pending, so switching back and forth does
    // not repeat the work.
    if (montagePending) {
      renderer->prepare2DisplayFS(plane);
      montagePending = false;
    }
    tool = kToolMove;
  }
  activateView(true);
  return 1;
}

// Gives the new slice index, or -1 without a volume or renderer, for an unknown plane, or for an
// empty extent. With 20 slices and index 18, a step of 5 ends at 19 and a step of -30 at 0.
int CStateMriAnalysis::stepPlaneSlice(int step) {
  if (!volume || !renderer) return -1;
  INT64* index = planeIndex(volume, plane);
  const int n = planeExtent(volume, plane);
  if (!index || n < 1) return -1;
  // The index stays inside the plane's extent whatever the step.
  *index = std::clamp<INT64>(*index + step, 0, n - 1);
  renderer->prepare2Display(static_cast<int>(*index), plane);
  return static_cast<int>(*index);
}

// For changes that alter the pixels, such as brightness or range: the slice or montage is prepared
// again before it is painted. Pure moves and zooms call repaint() directly.
void CStateMriAnalysis::redisplay(CPoint point) {
  if (renderer) {
    if (inMontage()) renderer->prepare2DisplayFS(plane);
    else renderer->prepare2Display(-1, plane);
  }
  repaint(point);
}

// Moving the start to the current point makes a drag incremental: the next move measures only the
// distance since this one. Nothing is erased, because render() covers the whole client area.
void CStateMriAnalysis::repaint(CPoint point) {
  toolStart = point;
  invalidate(false);
}

// Which slice of the montage lies under a point, given the montage's current origin. The renderer
// is used unchecked, so callers test for it first.
int CStateMriAnalysis::montageSliceAt(CPoint point) {
  int ox = 0, oy = 0;
  renderer->getDrawOriginFullScreen(plane, ox, oy);
  return renderer->pt2slice(point, ox, oy, plane);
}

// Starts a gesture: notes the start point, points the shared toolbars and analyzer at this view,
// and takes the capture that the move and release handlers look for. Without a volume it gives 0
// and no tool starts.
int CStateMriAnalysis::handleLButtonDown(UINT, CPoint point) {
  toolStart = point;
  moveOutOfAttachedDlg();
  // The toolbars serve several viewers; the one clicked last becomes their target, even when it
  // has no volume.
  if (auto* tools = dynamic_cast<CDlgMIToolbarViewAnalyze*>(m_pActiveViewTools)) tools->target = ownerViewer;
  if (auto* editor = dynamic_cast<CDlgMIToobarEditor*>(m_pActiveEditor)) editor->target = ownerViewer;
  if (!volume) return 0;
  CAnaDatAnalyzeqv& analyzer = sharedAnalyzer();
  analyzer.setAnaDat(volume);
  analyzer.renderer = renderer;
  switch (tool) {
    case kToolView: case kToolPointer: case kToolRange: case kToolBrightness: case kToolContrast:
    case kToolMove: case kToolContrastBrightness: case kToolZoom:
    case kToolDistance: case kToolLineAngle: case kToolRectArea: case kToolEllipseArea:
    case kToolNoteLine: case kToolNoteRect: case kToolNoteEllipse:
      takeCapture();
      // The shape starts empty: a click without a drag must not reach the previous end point.
      toolEnd = point;
      break;
    case kToolPopupZoom:
      // The memory DC holds the picture as last painted, so the popup gets the displayed image
      // with its overlays.
      if (renderer) renderer->showPopupZoomWnd(this, memoryDC, point, 2.0f);
      takeCapture();
      // No cursor is asked for while the view holds the mouse: its captured cursor is set here.
      if (GetSafeHwnd()) ::SetCursor(toolCursor());
      break;
    case kToolCleanSlice: case kToolCleanSliceRenderer:
      // These tools work in the montage only. In single-plane mode the press takes no capture, so
      // the moves that follow do nothing.
      if (renderer && inMontage()) {
        takeCapture();
        montageSliceAt(point);
        toolStart = point;
        activateView(true);
      }
      break;
    case kToolMoveSlice: case kToolExchangeSlices:
      if (renderer && inMontage()) {
        takeCapture();
        // Both ends start on the same slice, so a click without a drag leaves them equal and the
        // release changes nothing.
        startSlice = endSlice = montageSliceAt(point);
        toolStart = point;
        activateView(true);
      }
      break;
    case kToolPolygonArea: case kToolNotePolygon:
      takeCapture();
      // Drops the points of the previous polygon, which may come from another view, and begins a
      // new one with the pressed point.
      analyzer.polygon.resetPolygon();
      analyzer.polygon.addPt2Polygon(point);
      toolEnd = point;
      break;
    case kToolAngle:
      angleStep(point, true);
      break;
    default:
      break;
  }
  return 1;
}

// Collects three points from presses and releases, so the angle can be made by clicking or by
// dragging. The first press sets the first point; each later event counts only when it is far
// enough from the point before it. The third point triggers the measurement.
void CStateMriAnalysis::angleStep(CPoint point, bool buttonDown) {
  auto farFrom = [&](CPoint a) {
    // The distance is cut to whole pixels and must exceed 60. From (100, 100), the point (140,
    // 145) is 60.2 away, becomes 60 and is refused; (145, 142) is 61.5 away, becomes 61 and is
    // taken. This keeps the release of the first click from counting as the second point.
    const double d = std::hypot(double(point.x - a.x), double(point.y - a.y));
    return static_cast<int>(d) > 60;
  };
  if (angle.step == 0) {
    if (!buttonDown) return;
    takeCapture();
    angle.init();
    angle.first = point;
    angle.step = 1;
    return;
  }
  // A press always takes the step; a release only while the view holds the capture.
  if (!buttonDown && !hasCapture()) return;
  if (angle.step == 1) {
    if (farFrom(angle.first)) {
      angle.second = point;
      angle.step = 2;
    }
  } else if (angle.step == 2) {
    if (farFrom(angle.second)) {
      angle.third = point;
      // Back to the start, so the next press begins a new angle and drawMeasurement() stops
      // drawing this one.
      angle.step = 0;
      CAnaDatAnalyzeqv& analyzer = sharedAnalyzer();
      analyzer.setForegroundWindow(this);
      analyzer.setAnaDat(volume);
      analyzer.getAngle3PtZS(angle.first.x, angle.first.y, angle.second.x, angle.second.y, angle.third.x,
                             angle.third.y);
    }
  }
}

// Measures the shape between toolStart and toolEnd, in view pixels. Without the capture the press
// did not start here, or the capture was lost, and nothing is measured.
void CStateMriAnalysis::measureAtButtonUp() {
  if (!volume || !hasCapture()) return;
  dropCapture();
  CAnaDatAnalyzeqv& analyzer = sharedAnalyzer();
  analyzer.setForegroundWindow(this);
  analyzer.setAnaDat(volume);
  const CPoint a = toolStart, b = toolEnd;
  switch (tool) {
    case kToolDistance: analyzer.get2PtDistanceZS(float(a.x), float(a.y), float(b.x), float(b.y)); break;
    case kToolLineAngle: analyzer.getAngle2PtZS(a.x, a.y, b.x, b.y); break;
    case kToolRectArea: analyzer.getRectAreaZS(a.x, a.y, b.x, b.y); break;
    case kToolEllipseArea: analyzer.getEllipseAreaZS(a.x, a.y, b.x, b.y); break;
    case kToolPolygonArea: analyzer.getRoiArea(b); break;
    default: break;
  }
}

// Turns the drawn shape into a note on the current slice. The release point is ignored: the shape
// ends at toolEnd, the last point that was drawn.
void CStateMriAnalysis::notesAtButtonUp(CPoint) {
  if (!volume || !hasCapture()) return;
  // The mouse is given back before the note is added, since adding it can open a text prompt that
  // needs the mouse.
  dropCapture();
  if (!renderer) return;
  CPoint a = toolStart, b = toolEnd;
  // The polygon's points on the plane, owned here; the note takes copies.
  std::vector<std::unique_ptr<CPoint>> corrected;
  CPtrArray polygon;
  if (tool == kToolNotePolygon) {
    CAnaDatAnalyzeqv& analyzer = sharedAnalyzer();
    for (INT_PTR i = 0; i < analyzer.polygon.count(); ++i) {
      const CPoint p = analyzer.polygon.point(i);
      // A point for which the renderer gives nothing is left out, so the note can have fewer
      // points than were drawn. The array holds bare pointers, and `corrected` must keep the
      // points alive until addNoteItemA() returns.
      if (std::unique_ptr<CPoint> c = renderer->correctPtOnPlane(&p, plane, 0)) {
        polygon.Add(c.get());
        corrected.push_back(std::move(c));
      }
    }
  } else {
    if (tool == kToolNoteRect || tool == kToolNoteEllipse) {
      // The first point is the top-left corner.
      const CPoint lo(std::min(a.x, b.x), std::min(a.y, b.y)), hi(std::max(a.x, b.x), std::max(a.y, b.y));
      // A drag from (80, 20) to (30, 60) becomes (30, 20) and (80, 60). A note line skips this
      // step, because sorting the coordinates could turn it into the other diagonal.
      a = lo, b = hi;
    }
    renderer->correct2PtsOnPlane(a, b, plane, 0);
  }
  // The renderer is shared by the viewer windows and its current plane is the one painted
  // last: the note goes to the list of this view's plane and slice.
  renderer->setCurrentViewPlane(plane);
  noteFace = renderer->getDavaredarNoteFace();
  if (!noteFace) return;
  // 1 when the note was added, 2 when its text prompt was cancelled; the view and the note
  // list window are refreshed either way.
  if (tool == kToolNotePolygon) noteFace->addNoteItemA(polygon, tool);
  else noteFace->addNoteItem(a, b, tool);
  activateView(false);
  noteFace->updateMINoteList(this, -1);
}

// Ends the gesture. View, move and zoom have already shown their result and are only repainted;
// the display settings and slice tools activate the view again; the drawing tools now measure or
// store what was drawn.
int CStateMriAnalysis::handleLButtonUp(UINT, CPoint point) {
  switch (tool) {
    case kToolView: case kToolMove: case kToolZoom:
      dropCapture();
      invalidate(false);
      break;
    case kToolPointer: case kToolRange: case kToolBrightness: case kToolContrast: case kToolContrastBrightness:
    case kToolCleanSlice: case kToolCleanSliceRenderer:
      dropCapture();
      activateView(false);
      break;
    case kToolPopupZoom:
      if (renderer) renderer->hidePopupZoomWnd(this);
      break;
    case kToolMoveSlice: case kToolExchangeSlices:
      // The capture shows that the drag began in this view; a release that follows a press
      // elsewhere must not change slices.
      if (renderer && hasCapture() && inMontage()) {
        endSlice = montageSliceAt(point);
        if (startSlice != endSlice && processor) {
          // Set again here because the processor may still point at the volume of another view,
          // and the next call changes the volume it is given.
          processor->anaData = volume;
          processor->renderer = renderer;
          if (tool == kToolMoveSlice) processor->relocateSlices(startSlice, endSlice, static_cast<unsigned>(plane));
          else processor->exchangeSlices(startSlice, endSlice, static_cast<unsigned>(plane));
          activateView(false);
        }
      }
      break;
    case kToolDistance: case kToolLineAngle: case kToolRectArea: case kToolEllipseArea: case kToolPolygonArea:
      measureAtButtonUp();
      break;
    case kToolNoteLine: case kToolNoteRect: case kToolNoteEllipse: case kToolNotePolygon:
      notesAtButtonUp(point);
      break;
    case kToolAngle:
      if (volume) angleStep(point, false);
      break;
    default:
      break;
  }
  // Comes after the switch because the angle, slice, measurement and note branches check the
  // capture first. It also frees the capture of the popup zoom, which its own branch leaves alone.
  dropCapture();
  toolStart = point;
  return 1;
}

// Unlike the tools that call repaint(), this leaves toolStart in place as the fixed corner of the
// shape; only the end follows the mouse.
void CStateMriAnalysis::drawingToolMove(CPoint p, bool normalise) {
  const CPoint s = toolStart, old = toolEnd;
  toolEnd = p;
  CRect r(std::min(s.x, p.x) - std::min(s.x, old.x), std::min(s.y, p.y) - std::min(s.y, old.y),
          std::max(s.x, p.x) + std::max(s.x, old.x), std::max(s.y, p.y) + std::max(s.y, old.y));
  if (normalise) r.NormalizeRect();
  invalidateRect(r);
}

// Most tools act only while the view holds the capture and work with the distance from toolStart.
// The angle tool is handled apart, because its segment must follow the mouse between clicks, when
// no button is down.
int CStateMriAnalysis::handleMouseMove(UINT, CPoint p) {
  const bool captured = hasCapture();
  const int x0 = toolStart.x, y0 = toolStart.y;
  if (tool == kToolAngle) {
    // The moving segment's area, before and after the move (with room for the pen).
    auto moveSegment = [&](CPoint fixed, CPoint& moving) {
      // `moving` refers to the angle's own second or third point, so the next paint draws the
      // segment up to the mouse even though the point is not yet accepted.
      const CPoint old = moving;
      moving = p;
      CRect r(std::min({fixed.x, old.x, p.x}), std::min({fixed.y, old.y, p.y}), std::max({fixed.x, old.x, p.x}),
              std::max({fixed.y, old.y, p.y}));
      // With the fixed end at (100, 100) and the other moving from (150, 120) to (130, 170), the
      // area is (100, 100)-(150, 170), grown to (96, 96)-(154, 174). That erases the old segment
      // as well as drawing the new one.
      r.InflateRect(4, 4);
      invalidateRect(r);
    };
    if (renderer && angle.step == 1) moveSegment(angle.first, angle.second);
    else if (renderer && angle.step == 2) moveSegment(angle.second, angle.third);
  } else if (captured) {
    switch (tool) {
      case kToolView: {
        if (!renderer) break;
        // One slice for every ten pixels, forward when dragging down: 25 pixels give 2 and 9 give
        // 0.
        const int step = static_cast<int>(static_cast<double>(p.y - y0) / 10.0);
        // Leaving without repaint() keeps toolStart, so small moves add up until they reach ten
        // pixels.
        if (step == 0) break;
        if (inMontage()) {
          renderer->moveFSViewPt(step, plane);
          renderer->prepare2DisplayFS(plane);
        } else {
          stepPlaneSlice(step);
        }
        repaint(p);
        break;
      }
      case kToolPointer:
        // Screen y grows downward, so start minus current is positive when dragging up: up raises
        // the value. The horizontal tools below use current minus start, so right raises it.
        if (volume && renderer) renderer->increaseDisplayPointer(y0 - p.y), redisplay(p);
        break;
      case kToolRange:
        if (volume && renderer) renderer->increaseDisplayRange(p.x - x0), redisplay(p);
        break;
      case kToolBrightness:
        if (volume && renderer) renderer->increaseDisplayBrightness(truncDiv(y0 - p.y, 3)), redisplay(p);
        break;
      case kToolContrast:
        if (volume && renderer) renderer->increaseContrast2D_unit(truncDiv(p.x - x0, 3)), redisplay(p);
        break;
      case kToolContrastBrightness:
        if (volume && renderer) {
          renderer->increaseContrast2D_unit(truncDiv(p.x - x0, 3));
          renderer->increaseDisplayBrightness(truncDiv(y0 - p.y, 3));
          redisplay(p);
        }
        break;
      case kToolMove: case kToolCleanSlice: case kToolCleanSliceRenderer:
        if (!renderer) break;
        if (inMontage()) renderer->moveShowOriginFullScreen(x0 - p.x, y0 - p.y, plane);
        else renderer->moveShowOrigin(x0 - p.x, y0 - p.y, plane);
        repaint(p);
        break;
      case kToolZoom: {
        if (!renderer) break;
        // The quotient must be above 4, so a step takes at least 20 pixels: 19 / 4 gives 4 and
        // does nothing, 20 / 4 gives 5 and zooms in by 0.125. Shorter moves add up, since
        // toolStart stays.
        const float c = static_cast<float>(truncDiv(y0 - p.y, 4));
        if (std::fabs(c) <= 4.0f) break;
        const float step = c > 4 ? 0.125f : -0.125f;
        const CRect client = viewClient();
        if (inMontage()) {
          renderer->zoomFullScreen(step, false);
          renderer->getDefaultLocationFS(client, true, false, -1);
        } else {
          // The lower bound keeps the zoom above zero: at 0.125 a further step out would give 0,
          // and 0.125 is kept.
          renderer->setViewPlaneZoom(std::max(0.125f, renderer->getViewPlaneZoom(plane) + step), plane);
          renderer->getDefaultLocationPlane(client, true, false, -1);
        }
        repaint(p);
        break;
      }
      case kToolMoveSlice: case kToolExchangeSlices:
        if (renderer && inMontage()) {
          // repaint() moves toolStart, but startSlice still names the slice where the drag began.
          endSlice = montageSliceAt(p);
          repaint(p);
        }
        break;
      case kToolDistance:
        if (volume) drawingToolMove(p, false);
        break;
      case kToolNoteLine:
        if (volume) drawingToolMove(p, false);
        break;
      case kToolLineAngle: case kToolRectArea: case kToolEllipseArea:
        if (renderer) drawingToolMove(p, true);
        break;
      case kToolPolygonArea:
        // Every move adds a point, so the polygon follows the path of the mouse freehand.
        if (renderer) drawingToolMove(p, true), sharedAnalyzer().polygon.addPt2Polygon(p);
        break;
      case kToolNoteRect: case kToolNoteEllipse:
        if (volume) drawingToolMove(p, true);
        break;
      case kToolNotePolygon:
        if (volume) drawingToolMove(p, true), sharedAnalyzer().polygon.addPt2Polygon(p);
        break;
      default:
        break;
    }
  }
  if (renderer) renderer->setSetDlgForeground(this);
  return 1;
}

// Null means that the tool has no cursor of its own, as for kToolView and the clean-slice tools;
// OnSetCursor() then leaves the choice to the base class.
HCURSOR CStateMriAnalysis::toolCursor() const {
  UINT id = 0;
  switch (tool) {
    case kToolPointer: id = IDR_POINTER; break;
    case kToolRange: id = IDR_RANGE; break;
    case kToolBrightness: id = IDR_BRIGHTNESS; break;
    case kToolContrast: case kToolContrastBrightness: id = IDR_CONTRAST; break;
    case kToolMove: return ::LoadCursor(nullptr, IDC_SIZEALL);
    case kToolAnimation: id = IDR_ANIMATION; break;
    case kTool20: id = IDR_TOOL_20; break;
    // The only cursor here that depends on the capture: it changes while the popup is held open.
    case kToolPopupZoom: id = hasCapture() ? IDR_POPUP_ZOOM : IDR_ZOOM; break;
    case kToolZoom: id = IDR_ZOOM; break;
    case kToolMoveSlice: id = IDR_MOVE_SLICE; break;
    case kToolExchangeSlices: id = IDR_EXCHANGE; break;
    case kToolDistance: id = IDR_DISTANCE; break;
    case kToolLineAngle: id = IDR_LINE_ANGLE; break;
    case kToolAngle: id = angle.step == 0 ? IDR_ANGLE_0 : angle.step == 1 ? IDR_ANGLE_1 : IDR_ANGLE_2; break;
    case kToolRectArea: id = IDR_RECT; break;
    case kToolEllipseArea: id = IDR_ELLIPSE; break;
    case kToolPolygonArea: id = IDR_POLYGON; break;
    case kToolNoteLine: id = IDR_NOTE_LINE; break;
    case kToolNoteRect: id = IDR_NOTE_RECT; break;
    case kToolNoteEllipse: id = IDR_NOTE_ELLIPSE; break;
    case kToolNotePolygon: id = IDR_NOTE_POLYGON; break;
    default: return nullptr;
  }
  return ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(id));
}

// True means that a measurement tool is selected, even when there is nothing to draw yet; render()
// then skips the note. The test relies on the measurement codes lying together between
// kToolDistance and kToolPolygonArea, so a new code must respect that range.
bool CStateMriAnalysis::drawMeasurement(CDC* dc) {
  if (tool < kToolDistance || tool > kToolPolygonArea) return false;
  const bool captured = hasCapture();
  CPen* old = dc->SelectObject(&measurePen);
  const CPoint s = toolStart, e = toolEnd;
  switch (tool) {
    case kToolDistance: case kToolLineAngle:
      if (captured) dc->MoveTo(s), dc->LineTo(e);
      break;
    case kToolAngle:
      // The angle does not ask for the capture, because it stays unfinished between clicks while
      // the button is up.
      if (volume && angle.step == 1) dc->MoveTo(angle.first), dc->LineTo(angle.second);
      else if (volume && angle.step == 2) dc->MoveTo(angle.first), dc->LineTo(angle.second), dc->LineTo(angle.third);
      break;
    case kToolRectArea:
      if (captured) {
        dc->MoveTo(s), dc->LineTo(e.x, s.y), dc->LineTo(e), dc->LineTo(s.x, e.y), dc->LineTo(s);
      }
      break;
    case kToolEllipseArea:
      if (captured && s.x < e.x) CEllipseqv().drawEllipse(dc, s.x, e.x, s.y, e.y);
      break;
    case kToolPolygonArea:
      if (captured) sharedAnalyzer().polygon.drawPolygon(dc);
      break;
    default: break;
  }
  dc->SelectObject(old);
  return true;
}

// A note shape shows only during the drag; once released it belongs to the note list and is no
// longer drawn here.
bool CStateMriAnalysis::drawNote(CDC* dc) {
  if (tool < kToolNoteLine || tool > kToolNotePolygon || !hasCapture()) return false;
  CPen pen(PS_DASHDOTDOT, tool == kToolNoteEllipse ? 2 : 1, RGB(250, 250, 250));
  CPen* old = dc->SelectObject(&pen);
  const CPoint s = toolStart, e = toolEnd;
  switch (tool) {
    case kToolNoteLine: dc->MoveTo(s), dc->LineTo(e); break;
    case kToolNoteRect: dc->MoveTo(s), dc->LineTo(e.x, s.y), dc->LineTo(e), dc->LineTo(s.x, e.y), dc->LineTo(s); break;
    case kToolNoteEllipse:
      if (s.x < e.x) CEllipseqv().drawEllipse(dc, s.x, e.x, s.y, e.y);
      break;
    case kToolNotePolygon: sharedAnalyzer().polygon.drawPolygon(dc); break;
    default: break;
  }
  // The pen is local and is destroyed on return, so the old one must be back in the DC before
  // that.
  dc->SelectObject(old);
  return true;
}

// Draws the whole picture into the back buffer and copies it to the target in one go, which avoids
// flicker. A null target is accepted: the picture then stays in the buffer.
int CStateMriAnalysis::render(CDC* target, CRect client) {
  // When there is a list, its volume replaces the view's at each paint, so a change in the list
  // appears without a call to setAnaData().
  if (volumeList) volume = volumeList->getAnaData(-1);
  if (!memoryDC || !(CRect(backRect) == client)) {
    releaseBackBuffer();
    memoryDC = new CDC();
    memoryDC->CreateCompatibleDC(target);
    backBitmap = new CBitmap();
    // Made compatible with the target, because a new memory DC holds a monochrome bitmap and a
    // bitmap made from it would have no colour.
    backBitmap->CreateCompatibleBitmap(target ? target : memoryDC, client.Width(), client.Height());
    memoryDC->SelectObject(backBitmap);
    // Remembered to notice the next change of size, and used by viewClient() while there is no
    // window.
    backRect = client;
  }
  CDC* dc = memoryDC;
  dc->FillSolidRect(&client, backgroundColour);
  if (volume && renderer) {
    // The renderer is shared, so the last paint of another view may have left a different volume
    // attached.
    if (renderer->anaData != volume) renderer->attachAnaData(volume);
    if (inMontage()) {
      renderer->display2FS(dc->GetSafeHdc(), client, plane);
      drawMeasurement(dc);
    } else {
      int left = 0, top = 0, width = 0, height = 0;
      float zoom = 1.0f;
      renderer->show2Plane(dc->GetSafeHdc(), client, left, top, width, height, zoom, 0, 0, plane);
      // At most one of the two overlays is drawn, since one tool is active at a time. The montage
      // above shows measurements but no note shape.
      if (!drawMeasurement(dc)) drawNote(dc);
      if (tool == kToolView) renderer->drawMousePtrInf(dc, client, toolStart, plane);
    }
  } else if (!volume) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    dc->TextOut(client.CenterPoint().x, client.CenterPoint().y, CString("Waiting for imaging..."));
  }
  if (target) target->BitBlt(0, 0, client.Width(), client.Height(), dc, 0, 0, SRCCOPY);
  return 1;
}

// True means that the id is known, even if the command had nothing to work on; false leaves the id
// to the caller.
bool CStateMriAnalysis03PopupMen::runCommand(UINT id) {
  CAnaDatAnalyzeqv& analyzer = sharedAnalyzer();
  // Without a volume the current tool stays selected. Otherwise the result window is asked for
  // first, and the chosen tool then waits for a press in the view.
  auto measureTool = [&](int code) {
    if (!volume) return;
    analyzer.showAnalyzeResult(this);
    tool = code;
  };
  switch (id) {
    case ID_CLEAN_MARKS: {
      CWaitCursor wait;
      if (volumeList && volumeList->getAnaData(-1)) {
        // The backup has to come before the markers are cleaned, or it would hold the volume
        // without them.
        volumeList->_backupCurrentAnaData(true);
        volumeList->getAnaData(-1)->cleanMarkers();
      }
      activateView(true);
      return true;
    }
    case ID_ANGLE: case ID_LINE: measureTool(kToolLineAngle); return true;
    case ID_ELLIPSE: measureTool(kToolEllipseArea); return true;
    case ID_POLYGON: measureTool(kToolPolygonArea); return true;
    case ID_RECTANGLE: measureTool(kToolRectArea); return true;
    case ID_AUTOFOCUS: {
      CWaitCursor wait;
      if (volume && renderer) {
        renderer->setShowFocusScale(0);
        if (inMontage()) renderer->prepare2DisplayFS(-1);
        else renderer->prepare2Display(-1, -1);
      }
      activateView(true);
      return true;
    }
    case ID_CENTER_IMAGE:
      if (renderer) {
        if (inMontage()) renderer->getDefaultLocationFS(viewClient(), true, true, -1);
        else renderer->getDefaultLocationPlane(viewClient(), true, true, -1);
      }
      tool = kToolView;
      invalidate(false);
      return true;
    case ID_EXIT:
      // Only hidden, not destroyed, so the viewer keeps its state and can be shown again.
      if (ownerViewer && ownerViewer->GetSafeHwnd()) ownerViewer->ShowWindow(SW_HIDE);
      return true;
    case ID_REFRESH: activateView(true); return true;
    case ID_IMAGE_INFO:
      if (renderer) renderer->toggleShowSubjectInfo();
      activateView(false);
      return true;
    case ID_ZOOM_1_1:
      if (renderer) {
        if (inMontage()) renderer->zoomFullScreen(1.0f, true);
        else renderer->setViewPlaneZoom(1.0f, plane);
        // Placed after the zoom is set, as in the zoom tool, so that the position is worked out
        // for the new size.
        if (inMontage()) renderer->getDefaultLocationFS(viewClient(), true, false, -1);
        else renderer->getDefaultLocationPlane(viewClient(), true, false, -1);
        activateView(false);
      }
      return true;
    case ID_POPUP_ZOOM: tool = kToolPopupZoom; return true;
    case ID_CONTEXT_UNDO:
      if (volumeList) volumeList->_redoCurrentAnaData();
      activateView(true);
      return true;
    case ID_IMAGE_DIRECTION:
      if (renderer) renderer->toggleShowImgOrnt();
      activateView(false);
      return true;
    default: return false;
  }
}

// Each id has its own range of one, so the ids need not be consecutive, and the range form passes
// the id to the single handler. A new command needs both an entry here and a case in runCommand().
BEGIN_MESSAGE_MAP(CStateMriAnalysis03PopupMen, CStatic)
  ON_COMMAND_RANGE(ID_CLEAN_MARKS, ID_CLEAN_MARKS, &CStateMriAnalysis03PopupMen::OnPopupCommand)
  ON_COMMAND_RANGE(ID_ANGLE, ID_ANGLE, &CStateMriAnalysis03PopupMen::OnPopupCommand)
  ON_COMMAND_RANGE(ID_ELLIPSE, ID_ELLIPSE, &CStateMriAnalysis03PopupMen::OnPopupCommand)
  ON_COMMAND_RANGE(ID_POLYGON, ID_POLYGON, &CStateMriAnalysis03PopupMen::OnPopupCommand)
  ON_COMMAND_RANGE(ID_RECTANGLE, ID_RECTANGLE, &CStateMriAnalysis03PopupMen::OnPopupCommand)
  ON_COMMAND_RANGE(ID_LINE, ID_LINE, &CStateMriAnalysis03PopupMen::OnPopupCommand)
  ON_COMMAND_RANGE(ID_AUTOFOCUS, ID_AUTOFOCUS, &CStateMriAnalysis03PopupMen::OnPopupCommand)
  ON_COMMAND_RANGE(ID_CENTER_IMAGE, ID_CENTER_IMAGE, &CStateMriAnalysis03PopupMen::OnPopupCommand)
  ON_COMMAND_RANGE(ID_EXIT, ID_EXIT, &CStateMriAnalysis03PopupMen::OnPopupCommand)
  ON_COMMAND_RANGE(ID_REFRESH, ID_REFRESH, &CStateMriAnalysis03PopupMen::OnPopupCommand)
  ON_COMMAND_RANGE(ID_IMAGE_INFO, ID_IMAGE_INFO, &CStateMriAnalysis03PopupMen::OnPopupCommand)
  ON_COMMAND_RANGE(ID_ZOOM_1_1, ID_ZOOM_1_1, &CStateMriAnalysis03PopupMen::OnPopupCommand)
  ON_COMMAND_RANGE(ID_POPUP_ZOOM, ID_POPUP_ZOOM, &CStateMriAnalysis03PopupMen::OnPopupCommand)
  ON_COMMAND_RANGE(ID_CONTEXT_UNDO, ID_CONTEXT_UNDO, &CStateMriAnalysis03PopupMen::OnPopupCommand)
  ON_COMMAND_RANGE(ID_IMAGE_DIRECTION, ID_IMAGE_DIRECTION, &CStateMriAnalysis03PopupMen::OnPopupCommand)
END_MESSAGE_MAP()

void CStateMriAnalysis03PopupMen::OnPopupCommand(UINT id) { runCommand(id); }

// Chains to the popup map above, so menu commands sent to this window still reach runCommand().
// The mouse entries only pass on to the handle functions, which also work without a window.
BEGIN_MESSAGE_MAP(CStateMriAnalysisqv, CStateMriAnalysis03PopupMen)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_SETCURSOR()
  ON_MESSAGE(WM_LBUTTONDBLCLK, &CStateMriAnalysisqv::OnDoubleClick)
END_MESSAGE_MAP()

LRESULT CStateMriAnalysisqv::OnDoubleClick(WPARAM, LPARAM point) {
  if (ownerViewer) ownerViewer->doubleClick(pointFromLParam(point));
  return 0;
}

void CStateMriAnalysisqv::OnPaint() {
  CPaintDC dc(this);
  // The window now has its real size. The placement comes before render(), so the first picture is
  // already drawn in its fitted position.
  if (placementOwed) placeFirstDisplay();
  CRect client;
  GetClientRect(&client);
  render(&dc, client);
}

void CStateMriAnalysisqv::OnLButtonDown(UINT flags, CPoint point) { handleLButtonDown(flags, point); }
void CStateMriAnalysisqv::OnLButtonUp(UINT flags, CPoint point) { handleLButtonUp(flags, point); }
void CStateMriAnalysisqv::OnMouseMove(UINT flags, CPoint point) { handleMouseMove(flags, point); }

BOOL CStateMriAnalysisqv::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // TRUE tells the system that the cursor is set; passing on to the base class as well could
  // replace it with the default one.
  if (HCURSOR cursor = toolCursor()) {
    ::SetCursor(cursor);
    return TRUE;
  }
  return CStatic::OnSetCursor(window, hitTest, message);
}
