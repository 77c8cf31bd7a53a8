// The workspace's pointer, wheel and scroll handling over its four views: the view under the
// pointer, the capture during a drag, the hand-over to the 3D view and what each mouse mode of
// the slice views does while dragging.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afxui/Cursor.h"
#include "afxui/MessageMap.h"
#include "afxui/MouseInput.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "core/geometry/Fiducial.h"
#include "dataset/megdata/MEGDataqv.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "outside/msi_2d_viewer/FaceMsi2DViewer.h"
#include "render3d/msi_3d_viewer/MSI3DViewFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>

namespace {

constexpr UINT kCursorMoveSphere = 2108;
constexpr UINT kCursorSphereBorder = 2111;

// Both pictures are nine by nine with the hot spot (4, 4) on the "o" in the middle. OnSetCursor
// loads them by the same numbers, so an id has to change in both places through its constant.
const afxui::CursorResourceRegistration kMoveSphereCursor(
    kCursorMoveSphere, {{"....X....", "...XXX...", "....X....", ".X..X..X.", "XXXXoXXXX", ".X..X..X.", "....X....",
                         "...XXX...", "....X...."},
                        CPoint(4, 4)});
const afxui::CursorResourceRegistration kSphereBorderCursor(
    kCursorSphereBorder, {{"XXX......", "XX.......", "X.X......", "...X.....", "....o....", ".....X...", "......X.X",
                           ".......XX", "......XXX"},
                          CPoint(4, 4)});

// The size after a vertical drag of dy: down makes it smaller, up larger, never below 1.
int draggedSize(int size, int dy) {
  // The step is one per call, however long the drag: size 5 with dy 12 gives 4, and size 1 with dy
  // 3 stays 1. A dy of 0 keeps the size, except that a size below 1 is still raised to 1.
  if (dy > 0) --size;
  if (dy < 0) ++size;
  return size > 0 ? size : 1;
}

void dragFiducialSize(CFiducialqv* fids, int dy) {
  if (fids) fids->setAllFiducialSize2D(draggedSize(fids->size2D, dy));
}

// mouseMoveWorkspace sends these modes to its size switch, whose default case takes the source
// fiducials. A mode added here without its own case there would resize those instead.
bool isSizeMode(int mode) {
  return mode == msi2d::kModeSensorFiducialSize || mode == msi2d::kModeSensorSize ||
         mode == msi2d::kModeImageFiducialSize || mode == msi2d::kModeSourceFiducialSize;
}

// The 3D operations whose press redraws the four views.
bool pressRedraws3D(int operation) {
  // mouseDownWorkspace asks this only after handling 403, 800 and 801 itself, so those three are
  // not listed.
  return (operation >= 300 && operation <= 302) || (operation >= 404 && operation <= 409) ||
         (operation >= 710 && operation <= 712) || operation == 716 || operation == 717 || operation == 719 ||
         operation == 1018;
}

// The workspace modes whose press in a slice view redraws the four views.
bool pressRedrawsSlice(int mode) {
  return mode == msi2d::kModeDefault || mode == 203 || mode == 204 || (mode >= 207 && mode <= 213) || mode == 408 ||
         mode == 409;
}

constexpr int kModeZoomPlane = 207;
// Entered from mouseMoveWorkspace when the pointer reaches the sphere centre. It lies within 207
// to 213, so a press in it redraws the views.
constexpr int kModeMovingSphere = 209;

}  // namespace

int CDlgMEGSourceScan01::routePointer() { return afxui::routeMouseMessages(this, false) ? 1 : 0; }

// The slice position is kept in the volume, not in the view. -1 means there is no volume or the
// plane is unknown; scrollSliceBar stops on it, and setViewSlice refuses both cases by itself.
INT64 CDlgMEGSourceScan01::viewSlice(const CStaticMEGSrcScn2Dqv& view) const {
  if (!m_pAnaData) return -1;
  switch (view.m_iPlane) {
    case msi2d::kPlaneCoronal: return m_pAnaData->planeZ;
    case msi2d::kPlaneSagittal: return m_pAnaData->planeX;
    case msi2d::kPlaneAxial: return m_pAnaData->planeY;
    default: return -1;
  }
}

// Callers may pass a slice beyond either end: with an extent of 256, 300 becomes 255 and -1
// becomes 0. The result is 1 even when clamping leaves the slice where it was; 0 means nothing was
// changed.
int CDlgMEGSourceScan01::setViewSlice(CStaticMEGSrcScn2Dqv& view, INT64 slice) {
  if (!m_pAnaData) return 0;
  CAnaDataqv& v = *m_pAnaData;
  INT64* index = nullptr;
  INT64 extent = 0;
  CScrollBar* bar = nullptr;
  // The pairing of plane and axis has to match viewSlice. Otherwise a step would read its start
  // from one axis and write the result to another.
  switch (view.m_iPlane) {
    case msi2d::kPlaneCoronal: index = &v.planeZ, extent = v.dimZ, bar = &m_scrollCoronal; break;
    case msi2d::kPlaneSagittal: index = &v.planeX, extent = v.dimX, bar = &m_scrollSagittal; break;
    case msi2d::kPlaneAxial: index = &v.planeY, extent = v.dimY, bar = &m_scrollAxial; break;
    default: return 0;
  }
  // An empty axis would make the upper bound -1, below the lower bound 0, which std::clamp does
  // not allow.
  if (extent <= 0) return 0;
  *index = std::clamp<INT64>(slice, 0, extent - 1);
  // The renderer prepares the plane from the stored, clamped index before the view is invalidated,
  // so the next paint finds the new slice.
  if (m_pRnd) m_pRnd->prepare2Display(int(*index), view.m_iPlane);
  view.m_strCaption.Format("%d", int(*index));
  // The bar and the view are touched only once their windows exist; the index and the caption are
  // set regardless.
  if (bar->GetSafeHwnd()) bar->SetScrollPos(int(*index));
  if (view.GetSafeHwnd()) view.Invalidate(FALSE);
  return 1;
}

namespace {
// The point of the window in the child's coordinates.
CPoint inChild(CWnd& window, CWnd& child, CPoint point) {
  // The two windows have different origins, so the point goes through screen coordinates. If the
  // child's client area starts at (200, 50) in the window's, (210, 60) becomes (10, 10).
  window.ClientToScreen(&point);
  child.ScreenToClient(&point);
  return point;
}
}  // namespace

// Starts a drag: marks the view pressed, stores the point in that view's own coordinates and
// captures the mouse. With no view under the pointer it returns 0, and OnLButtonDown hands the
// press to CDialog.
int CDlgMEGSourceScan01::mouseDownWorkspace(UINT, CPoint point) {
  m_ptLast = point;
  CWnd* view = viewAt(point);
  if (!view) return 0;
  m_pViewUnder = view;
  CStaticMEGSrcScn2Dqv* const slices[3] = {&m_viewCoronal, &m_viewSagittal, &m_viewAxial};
  // mouseMoveWorkspace finds the slice view of a captured drag by this flag, so a press clears the
  // old marks before setting its own. After a press in the 3D view none is set.
  for (CStaticMEGSrcScn2Dqv* s : slices) s->m_bActive = false;
  const CPoint at = inChild(*this, *view, point);
  if (view == &m_view3D) {
    m_i3DActive = 1;
    m_view3D.SetFocus();
    m_view3D.m_ptAnchor = at;
    m_view3D.m_ptMouseLast = at;
    // Tells a 3D drag from a slice drag while the mouse is captured; mouseUpWorkspace clears it.
    m_i3DDragging = 1;
    switch (m_view3D.m_iMouseMode) {
      case 403:
        m_view3D.pick3DSnsr02(at);
        m_view3D.Invalidate(TRUE);
        break;
      case 800: m_view3D.pickPtSgmnt3D(at.x, at.y); break;
      case 801: m_view3D.pick3DPtLink2DViews(at.x, at.y); break;
      default:
        if (pressRedraws3D(m_view3D.m_iMouseMode)) invalidateViews(FALSE);
        break;
    }
    // The workspace takes the capture, not the child view, so moves and the release still arrive
    // here when the pointer leaves the view. The other handlers recognise a drag by comparing
    // GetCapture with this window.
    SetCapture();
    return 1;
  }
  // The cast relies on viewAt returning one of the four views: whatever is not the 3D view is
  // taken for a slice view.
  auto* slice = static_cast<CStaticMEGSrcScn2Dqv*>(view);
  m_i3DActive = 0;
  slice->m_bActive = true;
  // The first move of the drag measures its distance from this point.
  slice->m_ptLast = at;
  if (m_iMouseMode == msi2d::kModeDefault) slice->mouseDnPtSync3Views();
  if (pressRedrawsSlice(m_iMouseMode)) invalidateViews(FALSE);
  SetCapture();
  return 1;
}

int CDlgMEGSourceScan01::mouseMoveWorkspace(UINT, CPoint point) {
  m_ptLast = point;
  const bool captured = CWnd::GetCapture() == this;
  // A drag stays with the view it began in; otherwise the view under the pointer.
  CWnd* view = nullptr;
  if (captured && m_i3DDragging) {
    view = &m_view3D;
  } else if (captured) {
    for (CStaticMEGSrcScn2Dqv* s : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial})
      if (s->m_bActive) view = s;
  }
  if (!view) view = viewAt(point);
  if (!view) return 0;
  m_pViewUnder = view;
  const CPoint at = inChild(*this, *view, point);
  if (view == &m_view3D) {
    // Without a drag, a move over the 3D view counts as handled but has no effect on it.
    if (captured) m_view3D.mouseMoveMSI(at);
    return 1;
  }
  CStaticMEGSrcScn2Dqv& slice = *static_cast<CStaticMEGSrcScn2Dqv*>(view);
  const int mode = m_iMouseMode;
  // This return comes before m_ptLast is updated, so in the default mode the slice view keeps the
  // point of the press.
  if (mode == msi2d::kModeDefault) return 1;
  // Copied before the branches below overwrite m_ptLast. For modes that store each move, dy is
  // therefore the distance since the previous move, not since the press.
  const CPoint previous = slice.m_ptLast;
  const int dy = at.y - previous.y;
  switch (mode) {
    // The sphere modes change by hovering, without a button. Reaching the centre turns
    // kModeMoveSphere into kModeMovingSphere; leaving the centre, or the border in
    // kModeSphereSize, goes back to the default mode and not to the mode before.
    case msi2d::kModeMoveSphere:
      slice.m_ptLast = at;
      if (slice._isOverSphereCenter(at)) m_iMouseMode = kModeMovingSphere;
      return 1;
    case kModeMovingSphere:
      slice.m_ptLast = at;
      // During a drag the centre test is skipped, so a fast move that outruns the centre does not
      // end the mode.
      if (captured) {
        slice._moveSphereCenter(at);
        invalidateViews(FALSE);
      } else if (!slice._isOverSphereCenter(at)) {
        m_iMouseMode = msi2d::kModeDefault;
      }
      return 1;
    case msi2d::kModeSphereSize:
      if (!slice._isOverSphereBorder(at)) {
        slice.m_ptLast = at;
        m_iMouseMode = msi2d::kModeDefault;
      }
      return 1;
    default: break;
  }
  if (!captured) return 1;

  if (isSizeMode(mode)) {
    updateDatasetAndTrial();
    switch (mode) {
      case msi2d::kModeSensorFiducialSize:
        if (m_pMEGData) dragFiducialSize(m_pMEGData->getFidWorkMeg(), dy);
        break;
      case msi2d::kModeSensorSize:
        if (m_pMEGData && m_pTrial) {
          // The settings are changed in a local copy, so the new size takes effect only through
          // setDisplaySettings.
          CDatasetDisplay d = m_pMEGData->getDisplaySettings();
          d.sensors.size2D = draggedSize(d.sensors.size2D, dy);
          m_pMEGData->setDisplaySettings(d);
        }
        break;
      case msi2d::kModeImageFiducialSize:
        if (m_pAnaData) {
          // The millimetre and voxel lists each step from their own size, so sizes that differ
          // stay different until one reaches 1.
          dragFiducialSize(m_pAnaData->getFiducialPtsMm(), dy);
          dragFiducialSize(m_pAnaData->getFiducialPtsVoxel(), dy);
        }
        break;
      default:  // the source image's working fiducials
        if (m_pSrcFace && m_pSrcFace->getTotalSamFiles() > 0)
          if (CVolumSourcImagqv* image = m_pSrcFace->getCurrentSam3Dqv()) dragFiducialSize(image->getFiducialSamWk(), dy);
        break;
    }
    slice.m_ptLast = at;
    invalidateViews(FALSE);
    return 1;
  }

  switch (mode) {
    case kModeZoomPlane:
      // Without the dy test a purely horizontal move would count as upward and enlarge the plane.
      if (m_pRnd && dy != 0) {
        float zoom = m_pRnd->getViewPlaneZoom(slice.m_iPlane) + (dy > 0 ? -0.25f : 0.25f);
        // The floor shifts the later steps: dragging down from 0.25 gives 0.125 instead of 0, and
        // the next step up gives 0.375.
        zoom = std::max(zoom, 0.125f);
        // With the switch on, all three planes take the value computed from the dragged plane,
        // even if their zooms differed before.
        if (m_iZoomAllPlanes) {
          m_pRnd->set3PlaneZoom(zoom);
        } else {
          m_pRnd->setViewPlaneZoom(zoom, slice.m_iPlane);
        }
      }
      slice.m_ptLast = at;
      invalidateViews(FALSE);
      break;
    case msi2d::kModeImageSliceFlip:
      // One slice per move message, up for the next and down for the previous; setViewSlice stops
      // at the ends and repaints this view alone.
      if (m_pAnaData && dy != 0) setViewSlice(slice, viewSlice(slice) + (dy < 0 ? 1 : -1));
      slice.m_ptLast = at;
      break;
    case msi2d::kModeImageVisibility:
      if (m_pAnaData && m_pRnd) {
        // Unlike the size and zoom modes, this one passes on the full pixel distance: up raises
        // the first value, right raises the second. The planes are prepared once, after both
        // changes.
        m_pRnd->increaseDisplayPointer(previous.y - at.y);
        m_pRnd->increaseDisplayRange(at.x - previous.x);
        m_pRnd->prepare2DisplayAll();
        for (CStaticMEGSrcScn2Dqv* s : {&m_viewCoronal, &m_viewSagittal, &m_viewAxial})
          if (s->GetSafeHwnd()) s->Invalidate(FALSE);
      }
      slice.m_ptLast = at;
      break;
    default: break;
  }
  return 1;
}

int CDlgMEGSourceScan01::mouseUpWorkspace(UINT, CPoint point) {
  m_ptLast = point;
  const bool captured = CWnd::GetCapture() == this;
  // Tested before looking for the view under the pointer, so a 3D drag ends wherever the button is
  // released, and the flag is cleared even if the capture was already lost.
  if (m_i3DDragging) {
    m_view3D.m_ptMouseLast = inChild(*this, m_view3D, point);
    m_i3DDragging = 0;
    if (captured) ReleaseCapture();
    return 1;
  }
  CWnd* view = viewAt(point);
  if (!captured && !view) return 0;
  if (!captured && view == &m_view3D) {
    m_view3D.m_ptMouseLast = inChild(*this, m_view3D, point);
    return 1;
  }
  // The end of a drag in a slice view, or a release over one.
  if (captured) ReleaseCapture();
  // Moves in the default mode repaint nothing, so the views are redrawn on release.
  if (m_iMouseMode == msi2d::kModeDefault) invalidateViews(FALSE);
  return 1;
}

int CDlgMEGSourceScan01::mouseWheelWorkspace(UINT flags, short delta, CPoint screenPoint) {
  // Wheel messages carry screen coordinates, unlike the other mouse messages, so the point is
  // converted before viewAt and m_ptLast use it.
  CPoint point = screenPoint;
  ScreenToClient(&point);
  m_ptLast = point;
  CWnd* view = viewAt(point);
  if (!view || !view->IsWindowVisible()) return 0;
  m_pViewUnder = view;
  if (view == &m_view3D) {
    m_view3D.mouseWheelMSI(flags, delta, inChild(*this, m_view3D, point));
    return 1;
  }
  if (!m_pAnaData) return 1;
  auto& slice = *static_cast<CStaticMEGSrcScn2Dqv*>(view);
  slice.m_bActive = true;
  // The wheel moves one slice per message whatever the size of delta: 120 and 360 both add 1.
  setViewSlice(slice, viewSlice(slice) + (delta > 0 ? 1 : -1));
  return 1;
}

int CDlgMEGSourceScan01::mouseDoubleClickWorkspace(CPoint point) {
  m_ptLast = point;
  CWnd* view = viewAt(point);
  m_pViewUnder = view;
  if (!view) return 0;
  if (view == &m_view3D) {
    // Set before the viewer is checked, so the mode changes even when no dialog opens. 301 is one
    // of the operations whose press redraws the views.
    m_view3D.m_iMouseMode = 301;
    if (!m_pMsi3DFace) return 0;
    m_pMsi3DFace->setSegmentTools(m_pSegTools);
    return m_pMsi3DFace->showDlgMSI3DView(m_pArrMEGData, m_pFaceAnaData, m_pAnaDatProcess, m_pMultiModal) ? 1 : 0;
  }
  auto& slice = *static_cast<CStaticMEGSrcScn2Dqv*>(view);
  CFaceMsi2DViewerqv* viewer = slice.m_pMsi2DFace;
  if (!viewer) return 0;
  viewer->setSegmentTools(slice.m_pSegTools);
  // The three viewer methods share one signature, so the plane only selects which is called and
  // the arguments are written once.
  CDialog* (CFaceMsi2DViewerqv::*show)(CArrayMEDataSetqv*, CFaceAnaDataqv*, CAnaDatProcessqv*, CMultiModalUtilityqv*) =
      nullptr;
  switch (slice.m_iPlane) {
    case msi2d::kPlaneAxial: show = &CFaceMsi2DViewerqv::showDlgMsi2dViewAxial; break;
    case msi2d::kPlaneCoronal: show = &CFaceMsi2DViewerqv::showDlgMsi2dViewCoronal; break;
    case msi2d::kPlaneSagittal: show = &CFaceMsi2DViewerqv::showDlgMsi2dViewSagittal; break;
    default: return 0;
  }
  return (viewer->*show)(m_pArrMEGData, m_pFaceAnaData, m_pAnaDatProcess, m_pMultiModal) ? 1 : 0;
}

// Turns a scroll code into a slice for the bar's view. Results past the ends are left to
// setViewSlice: a page left from slice 5 asks for -5 and lands on 0. Other codes, such as the end
// of scrolling, return 0 and change nothing.
int CDlgMEGSourceScan01::scrollSliceBar(int barId, UINT code, UINT position) {
  CStaticMEGSrcScn2Dqv* view = nullptr;
  switch (barId) {
    case megsrcscn::IDC_SCROLL_CORONAL: view = &m_viewCoronal; break;
    case megsrcscn::IDC_SCROLL_SAGITTAL: view = &m_viewSagittal; break;
    case megsrcscn::IDC_SCROLL_AXIAL: view = &m_viewAxial; break;
    default: return 0;
  }
  const INT64 current = viewSlice(*view);
  if (current < 0) return 0;
  INT64 slice = current;
  switch (code) {
    case SB_LINELEFT: slice -= 1; break;
    case SB_LINERIGHT: slice += 1; break;
    case SB_PAGELEFT: slice -= 10; break;
    case SB_PAGERIGHT: slice += 10; break;
    // The thumb position is taken directly as a slice index, matching setViewSlice, which sets the
    // bar to the index.
    case SB_THUMBTRACK: slice = INT64(position); break;
    default: return 0;
  }
  return setViewSlice(*view, slice);
}

// ---- the frame's messages

void CDlgMEGSourceScanqv::OnLButtonDown(UINT flags, CPoint point) {
  if (!mouseDownWorkspace(flags, point)) CDialog::OnLButtonDown(flags, point);
}

void CDlgMEGSourceScanqv::OnLButtonUp(UINT flags, CPoint point) {
  if (!mouseUpWorkspace(flags, point)) CDialog::OnLButtonUp(flags, point);
}

void CDlgMEGSourceScanqv::OnLButtonDblClk(UINT, CPoint point) { mouseDoubleClickWorkspace(point); }

void CDlgMEGSourceScanqv::OnMouseMove(UINT flags, CPoint point) {
  // The result is ignored: CDialog gets every move, while presses and releases reach it only when
  // the workspace did not handle them.
  mouseMoveWorkspace(flags, point);
  CDialog::OnMouseMove(flags, point);
}

BOOL CDlgMEGSourceScanqv::OnMouseWheel(UINT flags, short delta, CPoint point) {
  return mouseWheelWorkspace(flags, delta, point) ? TRUE : FALSE;
}

BOOL CDlgMEGSourceScanqv::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  // The cursor message brings no position, so the last point stored by the pointer handlers
  // decides when the window passed in is not the 3D view itself.
  const bool over3D = m_view3D.GetSafeHwnd() && (window == &m_view3D || viewAt(m_ptLast) == &m_view3D);
  if (over3D && m_view3D.OnSetCursor(window, hitTest, message)) return TRUE;
  // kModeMoveSphere has no cursor of its own here; the move cursor appears once hovering over the
  // centre has switched the mode.
  const UINT cursor = m_iMouseMode == kModeMovingSphere ? kCursorMoveSphere
                      : m_iMouseMode == msi2d::kModeSphereSize ? kCursorSphereBorder
                                                               : 0;
  if (cursor) {
    ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(cursor)));
    // TRUE ends the handling, so the default handler does not put its own cursor back.
    return TRUE;
  }
  return CDialog::OnSetCursor(window, hitTest, message);
}

void CDlgMEGSourceScanqv::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  // The bar is null when the message comes from the window's own scroll bar, which has no slice
  // view.
  if (bar) scrollSliceBar(bar->GetDlgCtrlID(), code, position);
  CDialog::OnHScroll(code, position, bar);
}

void CDlgMEGSourceScanqv::OnVScroll(UINT code, UINT position, CScrollBar* bar) { CDialog::OnVScroll(code, position, bar); }
