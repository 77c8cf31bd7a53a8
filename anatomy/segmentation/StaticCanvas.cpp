// The segmentation canvas, the selection rule and the toolbar link.
#include "anatomy/segmentation/StaticCanvas.h"

#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Paints one slice plane of the volume through an off-screen bitmap, turns canvas points into
// voxels and selection boxes, and passes tool gestures to the toolbars' callbacks. A paint fetches
// the volume through the facade, lets the renderer draw it and stores the image origin, size, zoom
// and slice. The selection conversions read these stored values, so they match the last drawing.
// The link holds one set of gestures and one edit canvas shared by all canvases, and a destroyed
// canvas takes itself out of it.
int g_nSegmentTool = 0;
bool g_bShowToolbarTips = true;

namespace {

// Every canvas that exists, for turning all selection overlays off at once.
std::vector<CStaticCanvas*>& liveCanvases() {
  static std::vector<CStaticCanvas*> canvases;
  return canvases;
}

// The rectangle, ellipse and polygon sets share no number, so a tool has at most one shape: 60 is
// a rectangle, 61 an ellipse and 62 a polygon.
bool isRectTool(int t) {
  return (t >= 20 && t <= 25) || t == 60 || t == 63 || t == 70 || t == 73 || t == 80 || t == 83 || t == 91 ||
         t == 120 || t == 170;
}
bool isEllipseTool(int t) {
  return (t >= 30 && t <= 35) || t == 61 || t == 64 || t == 71 || t == 74 || t == 81 || t == 84 || t == 92 ||
         t == 121 || t == 171;
}
bool isPolygonTool(int t) {
  return (t >= 40 && t <= 45) || t == 62 || t == 65 || t == 72 || t == 75 || t == 82 || t == 85 || t == 93 ||
         t == 122 || t == 172;
}

// Whole voxels, rounded down on both sides of the origin: a point left of or above the image
// gets a negative index instead of voxel 0.
int planeIndex(int pixel, int origin, float zoom) {
  // A cast alone would round toward zero: with origin 10 and zoom 2, pixel 9 gives -0.5, which
  // floor makes -1 and a cast would make 0. The zoom must be above 0, which the callers test
  // first.
  return static_cast<int>(std::floor(static_cast<double>(pixel - origin) / static_cast<double>(zoom)));
}

}  // namespace

IMPLEMENT_DYNAMIC(CStaticCanvas, CStatic)

BEGIN_MESSAGE_MAP(CStaticCanvas, CStatic)
  ON_WM_PAINT()
  ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CStaticCanvas::CStaticCanvas() {
  // Colour value 0xFFFFF0: red 240, green 255, blue 255.
  m_penSelect.CreatePen(PS_DASHDOT, 1, 0xFFFFF0);
  // This flag is global, so making another canvas turns the tips on again for all.
  g_bShowToolbarTips = true;
  liveCanvases().push_back(this);
}

// Other places keep plain pointers to the canvas, so each has to drop it here. The toolbar command
// runs after the facade is cleared but while the canvas is still in the live list.
CStaticCanvas::~CStaticCanvas() {
  freeCanvasBuffer();
  CSegmentToolbarLink::forget(this, nullptr);
  C3DSurfaceMaker9CmnTb2D::forgetCanvas(this);
  m_pFacade = nullptr;
  if (CSegmentToolbarLink::toolbarCommand) CSegmentToolbarLink::toolbarCommand(CSegmentToolbarLink::kCanvasGone, *this, nullptr);
  auto& live = liveCanvases();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

int CStaticCanvas::freeCanvasBuffer() {
  // The DC goes first because the bitmap is still selected into it, and GDI does not delete a
  // selected bitmap. Nulling both pointers lets the next draw see that it must build new ones.
  delete m_pMemDC;
  m_pMemDC = nullptr;
  delete m_pBitmap;
  m_pBitmap = nullptr;
  return 1;
}

void CStaticCanvas::OnSetFocus(CWnd* oldWindow) { CStatic::OnSetFocus(oldWindow); }

void CStaticCanvas::OnPaint() {
  // Made before the early return, because constructing it validates the window; otherwise Windows
  // would keep sending WM_PAINT while there is nothing to draw.
  CPaintDC dc(this);
  if (m_pFacade) m_pPtSet = m_pFacade->get3DPtBqv();
  if (!drawCanvasBuffer() || !m_pMemDC) return;
  dc.BitBlt(0, 0, m_rectBuffer.right - m_rectBuffer.left, m_rectBuffer.bottom - m_rectBuffer.top, m_pMemDC, 0, 0,
            SRCCOPY);
}

CAnaDataqv* CStaticCanvas::getCanvasAnaData() {
  if (!m_pFacade) return nullptr;
  C3DPtBqv* points = m_pFacade->get3DPtBqv();
  if (!points || !points->m_pFaceAna) return nullptr;
  m_pPtSet = points;
  CAnaDataqv* volume = points->m_pFaceAna->getAnaData(m_volumeItem);
  if (!volume) return nullptr;
  // The lookup also switches shared state: the point set, its renderer and the current volume item
  // all move to this canvas's volume, so code reading them afterwards sees the volume of the
  // canvas that asked last.
  points->m_pAnaData = volume;
  if (CAtmDta2DRndqv* r = points->getAnaDataRnd(false)) r->anaData = volume;
  points->m_pFaceAna->setCurrentVolumeItem(m_volumeItem);
  return volume;
}

int CStaticCanvas::drawCanvasBuffer() {
  // Getting the window's DC may paint the canvas from inside; that paint draws nothing.
  if (m_bDrawing) return 0;
  m_bDrawing = true;
  // The destructor clears the flag on every return below, so a draw that stops early for want of a
  // volume does not block later ones.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{m_bDrawing};
  CAnaDataqv* volume = getCanvasAnaData();
  if (!volume) return 0;
  m_pRender = m_pPtSet->getAnaDataRnd(true);
  if (!m_pRender) return 0;
  CRect client;
  GetClientRect(&client);
  client.NormalizeRect();
  if (client.IsRectEmpty()) return 0;
  // The buffer is kept between paints and rebuilt only when the client rectangle changes.
  if (!m_pBitmap || !m_pMemDC || CRect(m_rectBuffer) != client) {
    freeCanvasBuffer();
    CDC* window = GetSafeHwnd() ? GetDC() : nullptr;
    m_pBitmap = new CBitmap;
    m_pMemDC = new CDC;
    m_pBitmap->CreateCompatibleBitmap(window, client.Width(), client.Height());
    m_pMemDC->CreateCompatibleDC(window);
    m_pMemDC->SelectObject(m_pBitmap);
    if (window) ReleaseDC(window);
    m_rectBuffer = client;
  }
  m_pMemDC->FillSolidRect(&client, RGB(0, 0, 0));
  // These start as the whole client area at zoom 1. What they hold after show2Plane is stored as
  // the mapping from canvas pixels to the image.
  int left = client.left, top = client.top, width = client.Width(), height = client.Height();
  float zoom = 1.0f;
  m_pRender->show2Plane(m_pMemDC->GetSafeHdc(), client, left, top, width, height, zoom, 1, 1, m_plane);
  m_imageLeft = left, m_imageTop = top, m_imageWidth = width, m_imageHeight = height;
  m_zoom = zoom;
  // The slice runs along the axis the plane does not show: Z for coronal, X for sagittal, Y for
  // axial. getSelectBox uses it as the fixed coordinate.
  if (m_plane == kPlaneCoronal) m_slice = static_cast<int>(volume->planeZ);
  else if (m_plane == kPlaneSagittal) m_slice = static_cast<int>(volume->planeX);
  else if (m_plane == kPlaneAxial) m_slice = static_cast<int>(volume->planeY);
  if (m_bShowSelection) drawSelection(m_pMemDC);
  if (m_pTool) {
    if (*m_pTool == 1) {
      drawMouseInfo(m_pMemDC);
    } else if (*m_pTool == 3) {
      m_pRender->drawImgSpinInfo(m_pMemDC->GetSafeHdc(), 0, 0, m_plane);
    } else if (*m_pTool == 101) {
      CBrush brush(0xFF00FF);
      CBrush* previous = m_pMemDC->SelectObject(&brush);
      // An end point of (100, 50) gives the rectangle (98, 48) to (104, 54). The old brush is put
      // back before the local one is destroyed at the end of the block.
      m_pMemDC->Ellipse(m_ptEnd.x - 2, m_ptEnd.y - 2, m_ptEnd.x + 4, m_ptEnd.y + 4);
      m_pMemDC->SelectObject(previous);
    }
  }
  return 1;
}

int CStaticCanvas::drawSelection(CDC* dc) {
  if (!m_bShowSelection || !m_pPtSet || !m_pTool || !m_pRender || !dc) return 0;
  // The outline stays on the image: at most its right and bottom edge, at least 0.
  const int right = m_imageLeft + m_imageWidth, bottom = m_imageTop + m_imageHeight;
  const auto clamp = [right, bottom](CPoint p) {
    // std::clamp needs its upper bound to be no lower than its lower one, hence the inner max with
    // 0.
    return CPoint(std::clamp<LONG>(p.x, 0, std::max(right, 0)), std::clamp<LONG>(p.y, 0, std::max(bottom, 0)));
  };
  const CPoint a = clamp(m_ptStart), b = clamp(m_ptEnd);
  CPen* previous = dc->SelectObject(&m_penSelect);
  const int tool = *m_pTool;
  if (isRectTool(tool)) m_pRender->drawRect(dc, a, b);
  else if (isEllipseTool(tool)) m_pRender->drawEllipse(dc, a.x, a.y, b.x, b.y);
  else if (isPolygonTool(tool)) m_pRender->drawPolygon(dc);
  dc->SelectObject(previous);
  return 1;
}

int CStaticCanvas::drawMouseInfo(CDC* dc) {
  if (!m_pRender) return 1;
  return m_pRender->drawMousePtrInf(dc, CRect(m_rectBuffer), m_ptStart, m_plane);
}

// A restart begins a new outline at the start point, and later calls append the end point, so the
// matching member must be set before the call.
int CStaticCanvas::addPolygonPt(bool restart) {
  if (!m_pPolygon) return 0;
  if (restart) {
    m_pPolygon->resetPolygon();
    m_pPolygon->addPt2PolygonFill(m_ptStart);
  } else {
    m_pPolygon->addPt2PolygonFill(m_ptEnd);
  }
  return 1;
}

int CStaticCanvas::getVoxel4CanvasPt(int* x, int* y, int* z, CPoint pt) {
  CWaitCursor wait;
  if (!m_pRender) return 0;
  // The canvas draws its plane fitted into the buffer rectangle with no zoom or pan of its own,
  // so the fit of that rectangle is the drawn mapping.
  int vx = 0, vy = 0, vz = 0;
  const int grey = m_pRender->getVoxel4PtPlane(vx, vy, vz, m_rectBuffer, pt, m_plane);
  // A negative result is passed on with the caller's coordinates untouched.
  if (grey < 0) return grey;
  if (x) *x = vx;
  if (y) *y = vy;
  if (z) *z = vz;
  return grey;
}

bool CStaticCanvas::planeSize(INT64& columns, INT64& rows) const {
  const CAnaDataqv* v = m_pPtSet ? m_pPtSet->m_pAnaData : nullptr;
  if (!v && m_pRender) v = m_pRender->anaData;
  if (!v || !isViewPlane(m_plane)) return false;
  // A volume of 512 x 400 x 300 voxels (X, Y, Z) gives 512 x 400 for coronal, 300 x 400 for
  // sagittal and 512 x 300 for axial.
  columns = m_plane == kPlaneSagittal ? v->dimZ : v->dimX;
  rows = m_plane == kPlaneAxial ? v->dimZ : v->dimY;
  return columns > 0 && rows > 0;
}

bool CStaticCanvas::canvasPt2PlanePt(CPoint p, int& column, int& row) const {
  INT64 columns = 0, rows = 0;
  if (!planeSize(columns, rows) || !(m_zoom > 0)) return false;
  column = planeIndex(p.x, m_imageLeft, m_zoom);
  // Rows count from the bottom: with 400 rows, image top 10 and zoom 2, pixel 10 is row 399 and
  // pixel 809 is row 0. Column and row are written even when the result is false, which
  // getSelectCorners relies on.
  row = static_cast<int>(rows) - 1 - planeIndex(p.y, m_imageTop, m_zoom);
  return column >= 0 && column < columns && row >= 0 && row < rows;
}

int CStaticCanvas::getSelectCorners(int& x1, int& y1, int& x2, int& y2) const {
  INT64 columns = 0, rows = 0;
  if (!planeSize(columns, rows) || !(m_zoom > 0)) return 0;
  int cs = 0, rs = 0, ce = 0, re = 0;
  // The results are ignored on purpose, since a corner may lie off the image. With 512 columns, a
  // drag from column -20 to 99 is clipped to 0 to 99.
  canvasPt2PlanePt(m_ptStart, cs, rs);
  canvasPt2PlanePt(m_ptEnd, ce, re);
  int left = std::min(cs, ce), right = std::max(cs, ce), low = std::min(rs, re), high = std::max(rs, re);
  // A selection wholly off the image selects nothing; one partly on it is clipped.
  if (right < 0 || left >= columns || high < 0 || low >= rows) return 0;
  x1 = std::max(left, 0), x2 = std::min(right, static_cast<int>(columns) - 1);
  y1 = std::max(low, 0), y2 = std::min(high, static_cast<int>(rows) - 1);
  return 1;
}

int CStaticCanvas::getSelectBox(int& xFrom, int& xTo, int& yFrom, int& yTo, int& zFrom, int& zTo) const {
  int u1 = 0, v1 = 0, u2 = 0, v2 = 0;
  if (!getSelectCorners(u1, v1, u2, v2)) return 0;
  // No null test is needed on the renderer: getSelectCorners succeeds only if one of these two
  // sources has a volume.
  const CAnaDataqv* v = m_pPtSet && m_pPtSet->m_pAnaData ? m_pPtSet->m_pAnaData : m_pRender->anaData;
  // The slice, kept inside its axis.
  const INT64 depth = m_plane == kPlaneCoronal ? v->dimZ : m_plane == kPlaneSagittal ? v->dimX : v->dimY;
  const int s = static_cast<int>(std::clamp<INT64>(m_slice, 0, std::max<INT64>(depth - 1, 0)));
  // One axis shrinks to the slice. On sagittal slice 40, columns 10 to 20 and rows 5 to 9 become x
  // 40 to 40, y 5 to 9 and z 10 to 20.
  if (m_plane == kPlaneCoronal) xFrom = u1, xTo = u2, yFrom = v1, yTo = v2, zFrom = zTo = s;
  else if (m_plane == kPlaneSagittal) xFrom = xTo = s, yFrom = v1, yTo = v2, zFrom = u1, zTo = u2;
  else xFrom = u1, xTo = u2, yFrom = yTo = s, zFrom = v1, zTo = v2;
  return 1;
}

int CStaticCanvas::prepareSelectPolygon() {
  if (!m_pPolygon || !(m_zoom > 0) || !m_pPolygon->initWorkPolygon()) return 0;
  // The work points are converted in place from canvas pixels to image pixels, so initWorkPolygon
  // has to run before each conversion. Points off the image are not clipped and may turn negative.
  for (POINT& p : m_pPolygon->work) {
    p.x = planeIndex(p.x, m_imageLeft, m_zoom);
    p.y = planeIndex(p.y, m_imageTop, m_zoom);
  }
  INT64 columns = 0, rows = 0;
  if (planeSize(columns, rows)) return m_pPolygon->reverseY(static_cast<int>(rows) - 1);
  return 1;
}

int CStaticCanvas::refreshCanvas() {
  if (!m_pFacade || !m_pRender || !m_pPtSet || !m_pPtSet->m_pAnaData) return 0;
  m_pRender->_clean3PlaneColor();
  // Every segmentation 2D viewer of the volume shows the change, not only this one.
  if (auto* viewers = dynamic_cast<C3DSurfaceMaker2AViewer*>(m_pFacade)) viewers->viewerSgmnt2DInvalidate(0, nullptr, true);
  if (CSegmentToolbarLink::invalidateViewers) CSegmentToolbarLink::invalidateViewers(false);
  else if (m_pRefresh) m_pRefresh(false);
  m_pRender->setCurrentViewPlane(m_plane);
  if (GetSafeHwnd()) {
    SetFocus();
    // No background erase is needed, as the buffer covers the whole client area.
    Invalidate(FALSE);
  }
  return 1;
}

// The toolbar link.

namespace {

struct LinkState {
  std::map<std::pair<int, int>, CSegmentToolbarLink::Gesture> gestures;
  CStaticCanvas* canvas = nullptr;
  CWnd* window = nullptr;
};

LinkState& link() {
  // Built on first use, so a call made during static initialisation still finds it ready.
  static LinkState state;
  return state;
}

}  // namespace

std::function<void(bool)> CSegmentToolbarLink::invalidateViewers;
std::function<int(UINT, CStaticCanvas&, CWnd*)> CSegmentToolbarLink::toolbarCommand;

void CSegmentToolbarLink::setGesture(int tool, Phase phase, Gesture gesture) {
  const auto key = std::make_pair(tool, static_cast<int>(phase));
  // An empty gesture removes the entry, so hasGesture never reports one that cannot be called.
  if (gesture) link().gestures[key] = std::move(gesture);
  else link().gestures.erase(key);
}

bool CSegmentToolbarLink::hasGesture(int tool, Phase phase) {
  return link().gestures.count(std::make_pair(tool, static_cast<int>(phase))) != 0;
}

int CSegmentToolbarLink::runGesture(int tool, Phase phase) {
  LinkState& s = link();
  auto it = s.gestures.find(std::make_pair(tool, static_cast<int>(phase)));
  if (it == s.gestures.end() || !s.canvas) return 0;
  // The entry may replace itself while it runs.
  const Gesture gesture = it->second;
  return gesture(*s.canvas, tool, phase);
}

void CSegmentToolbarLink::clearGestures() { link().gestures.clear(); }

void CSegmentToolbarLink::setEditCanvas(CStaticCanvas* canvas, CWnd* window) {
  link().canvas = canvas;
  link().window = window;
}

CStaticCanvas* CSegmentToolbarLink::editCanvas() { return link().canvas; }
CWnd* CSegmentToolbarLink::editWindow() { return link().window; }

void CSegmentToolbarLink::forget(CStaticCanvas* canvas, CWnd* window) {
  LinkState& s = link();
  // A match on either one clears both. Null arguments match nothing, so the canvas destructor,
  // which passes a null window, leaves another canvas's link alone.
  if ((canvas && s.canvas == canvas) || (window && s.window == window)) {
    s.canvas = nullptr;
    s.window = nullptr;
  }
}

void CSegmentToolbarLink::showSelectionAll(bool show) {
  for (CStaticCanvas* c : liveCanvases()) {
    // A canvas without a window still takes the flag and follows it at its first paint.
    c->m_bShowSelection = show ? 1 : 0;
    if (c->GetSafeHwnd()) c->Invalidate(FALSE);
  }
}
