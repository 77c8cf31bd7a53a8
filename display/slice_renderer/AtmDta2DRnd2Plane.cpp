// The plane view of the slice renderer.
#include "display/slice_renderer/AtmDta2DRnd2Plane.h"

#include "afxui/DC.h"
#include "display/slice_renderer/CrossHairReadout.h"
#include "anatomy/analysis_data/AnaData9File.h"

#include <algorithm>
#include <cmath>

namespace {

// Paints one slice of the volume on a device context and turns window points back into voxels or
// image pixels. The paint entries meet in displayPlane, which builds the plane's pixels when they
// are missing or of other sizes, refits the view on request, lets drawImage stretch them and
// reports the box. Origin and zoom are kept per plane; drawImage derives the right and bottom
// edges from them, so these two are only as fresh as the last draw. The current slice indices live
// in the volume itself, so a step taken here changes the volume's state.
INT64 clampIndex(INT64 i, INT64 size) { return std::max<INT64>(0, std::min(i, size - 1)); }

}  // namespace

CAtmDta2DRnd2Plane::~CAtmDta2DRnd2Plane() { _clean3PlaneColor(); }

// Coronal slices are stacked along z, sagittal along x and axial along y. The pointer leads into
// the volume, so writing through it moves the volume's own slice. A plane of -1 has to be resolved
// first, since any code but the three gives null.
INT64* CAtmDta2DRnd2Plane::sliceRef(int plane) {
  if (!anaData) return nullptr;
  switch (plane) {
    case kPlaneCoronal: return &anaData->planeZ;
    case kPlaneSagittal: return &anaData->planeX;
    case kPlaneAxial: return &anaData->planeY;
    default: return nullptr;
  }
}

// Has to name the same axis as sliceRef for each plane, because callers wrap or clamp that index
// against this size.
INT64 CAtmDta2DRnd2Plane::axisSize(int plane) const {
  if (!anaData) return 0;
  return plane == kPlaneCoronal ? anaData->dimZ : plane == kPlaneSagittal ? anaData->dimX
                                              : plane == kPlaneAxial   ? anaData->dimY
                                                                       : 0;
}

bool CAtmDta2DRnd2Plane::volumeReady() const {
  return anaData && anaData->get3DPtData() && anaData->dimX > 0 && anaData->dimY > 0 && anaData->dimZ > 0;
}

int CAtmDta2DRnd2Plane::prepare2Display(int slice, int plane) {
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return 0;
  // Stored only after the check, so a wrong code leaves the current plane as it was.
  currentViewPlane = static_cast<UINT32>(plane);
  return prepare2DisplayPlane(plane, slice);
}

int CAtmDta2DRnd2Plane::prepare2DisplayAll() {
  // Having no volume counts as nothing to do, not as a failure. With a volume each plane is built
  // at its own stored slice.
  if (!anaData) return 1;
  prepare2DisplayCoronal(static_cast<int>(anaData->planeZ));
  prepare2DisplaySagittal(static_cast<int>(anaData->planeX));
  prepare2DisplayAxial(static_cast<int>(anaData->planeY));
  return 1;
}

int CAtmDta2DRnd2Plane::update3PlaneDisplay(bool cleanHeaders, bool cleanImages) {
  return updateAllPlanes(*this, cleanHeaders, cleanImages);
}

int CAtmDta2DRnd2Plane::updateVisiblePlaneDisplay() {
  if (!anaData || !anaData->switchPts) return 0;
  const int plane = static_cast<int>(currentViewPlane);
  // Checked before anything is cleaned, so a wrong plane code does not cost the images that
  // already exist.
  if (!warnUnlessViewPlane(plane)) return 0;
  _clean3BMhdr();
  _clean3PlaneColor();
  prepare2DisplayPlane(plane, -1);
  return 1;
}

// Expects a volume and one of the three plane codes: the slot and the slice pointer are used
// without a test. displayPlane checks the volume, and its callers check or fix the code.
int CAtmDta2DRnd2Plane::drawImage(CDC* dc, int plane) {
  INT64 cols, rows;
  planeSize(plane, cols, rows);
  const int k = planeSlot(plane);
  const double f = planeZoom(plane);
  const int x = imgLeft[k], y = imgTop[k];
  // The size is cut to whole pixels: 181 columns at zoom 1.5 give 271, not 271.5.
  const int w = static_cast<int>(cols * f), h = static_cast<int>(rows * f);
  // The far edges are stored with each draw because the hit test of getVoxel4PtPlaneX takes them
  // as the limits of the drawn image.
  imgRight[k] = x + w;
  imgBottom[k] = y + h;
  const RGBQUAD* pixels = planePixels(plane);
  const INT64 slice = *sliceRef(plane);
  dc->SetStretchBltMode(COLORONCOLOR);
  // The smooth drawer is tried first; when it reports false, the plain stretch below fills the
  // same box, so the stored edges hold either way.
  if (highQualityScaling &&
      drawers[k].drawHighQualityImage(dc->GetSafeHdc(), pixels, cols, rows, w, h, x, y, slice, plane))
    return static_cast<int>(slice);
  dc->StretchDIBits(x, y, w, h, 0, 0, static_cast<int>(cols), static_cast<int>(rows), pixels,
                    planeHeader(plane)->info(), DIB_RGB_COLORS, SRCCOPY);
  return static_cast<int>(slice);
}

int CAtmDta2DRnd2Plane::displayPlane(CDC* dc, CRect rect, int& x, int& y, int& width, int& height, float& zoom,
                                     int fitZoom, int centre, int plane) {
  if (!dc || !volumeReady()) return -1;
  INT64 cols, rows;
  planeSize(plane, cols, rows);
  const SliceBitmapHeader* header = planeHeader(plane);
  // A header of other sizes (the volume changed since) would make the copy read past the pixels.
  const bool stale = header && (header->bmiHeader.biWidth != cols || header->bmiHeader.biHeight != rows);
  if ((!header || !planePixels(plane) || stale) && !prepare2DisplayPlane(plane, -1))
    return plane == kPlaneAxial ? -1 : 0;
  // Has to come before drawImage, which reads the stored origin and zoom. With both switches 0 the
  // view stays where it was.
  if (fitZoom || centre) autoFit2Dshow(rect, fitZoom, centre, plane);
  const int result = drawImage(dc, plane);
  const int k = planeSlot(plane);
  // The out parameters are written only here, after a draw; on an early return they keep what the
  // caller had in them.
  x = imgLeft[k], y = imgTop[k];
  width = imgRight[k] - x, height = imgBottom[k] - y;
  zoom = static_cast<float>(planeZoom(plane));
  return result;
}

int CAtmDta2DRnd2Plane::displayCoronal(HDC hdc, CRect rect, int& x, int& y, int& width, int& height, float& zoom,
                                       int fitZoom, int centre) {
  return displayPlane(CDC::FromHandle(hdc), rect, x, y, width, height, zoom, fitZoom, centre, kPlaneCoronal);
}

int CAtmDta2DRnd2Plane::displaySagital(HDC hdc, CRect rect, int& x, int& y, int& width, int& height, float& zoom,
                                       int fitZoom, int centre) {
  return displayPlane(CDC::FromHandle(hdc), rect, x, y, width, height, zoom, fitZoom, centre, kPlaneSagittal);
}

int CAtmDta2DRnd2Plane::displayAxial(HDC hdc, CRect rect, int& x, int& y, int& width, int& height, float& zoom,
                                     int fitZoom, int centre) {
  return displayPlane(CDC::FromHandle(hdc), rect, x, y, width, height, zoom, fitZoom, centre, kPlaneAxial);
}

int CAtmDta2DRnd2Plane::show2Plane(HDC hdc, CRect rect, int& x, int& y, int& width, int& height, float& zoom,
                                   int fitZoom, int centre, int plane) {
  if (!anaData || !anaData->get3DPtData()) return 0;
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return -1;
  currentViewPlane = static_cast<UINT32>(plane);
  CDC* dc = CDC::FromHandle(hdc);
  const int slice = displayPlane(dc, rect, x, y, width, height, zoom, fitZoom, centre, plane);
  // After a negative result the box and the zoom were not written, so the overlays below must not
  // be placed by them.
  if (slice < 0 || !dc) return slice;
  // The configured subject information (nothing unless it is switched on), then the letters.
  drawTextInfoX(hdc, x, y, width, height, false, plane);
  if (showOrientation) drawImgOrientationOpenGL(hdc, x, y, width, height, false, plane);
  showDigit(dc, x, y, zoom, plane, slice);
  showImageNotes(dc, x, y, zoom, plane);
  return slice;
}

int CAtmDta2DRnd2Plane::showStructImag2DPlane(CDC* dc, CRect rect, int plane) {
  if (!volumeReady() || !anaData->switchPts) return 0;
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return -1;
  int x, y, w, h;
  float zoom;
  // Zoom fitting and centring are both off, so the stored view is kept; the reported box is
  // dropped.
  const int r = displayPlane(dc, rect, x, y, w, h, zoom, 0, 0, plane);
  return r;
}

int CAtmDta2DRnd2Plane::getPlaneSize(unsigned plane, int* width, int* height) {
  INT64 w, h;
  // The result is 1 here too. The caller's width and height then stay untouched, so they need a
  // value beforehand.
  if (!isViewPlane(static_cast<int>(plane)) || !planeSize(static_cast<int>(plane), w, h)) return 1;
  if (width) *width = static_cast<int>(w);
  if (height) *height = static_cast<int>(h);
  return 1;
}

int CAtmDta2DRnd2Plane::getPlaneViewPm(int& x0, int& y0, int& x1, int& y1, float& zoom, int plane) {
  plane = resolvePlane(plane);
  copyPlaneView(plane, planeZoom(plane), imgLeft, imgTop, imgRight, imgBottom, x0, y0, x1, y1, zoom);
  return 1;
}

int CAtmDta2DRnd2Plane::getDefaultLocationPlane(CRect rect, bool zoomed, bool fitToRect, int plane) {
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return 0;
  INT64 w, h;
  const int k = planeSlot(plane);
  double c = 1;
  if (!planeSize(plane, w, h) ||
      !defaultPlacement(rect, w, h, zoomed, fitToRect, planeZoom(plane), c, imgLeft[k], imgTop[k]))
    return 0;
  // The zoom is stored only when a placement was found; a failure above leaves the old one.
  setViewPlaneZoom(static_cast<float>(c), plane);
  return 1;
}

int CAtmDta2DRnd2Plane::setViewPlaneZoom(float zoom, int plane) {
  switch (resolvePlane(plane)) {
    case kPlaneCoronal: zoomCoronal = zoom; break;
    case kPlaneSagittal: zoomSagittal = zoom; break;
    case kPlaneAxial: zoomAxial = zoom; break;
    default: break;
  }
  return 1;
}

float CAtmDta2DRnd2Plane::getViewPlaneZoom(int plane) {
  plane = resolvePlane(plane);
  return isViewPlane(plane) ? static_cast<float>(planeZoom(plane)) : 1.0f;
}

int CAtmDta2DRnd2Plane::moveShowOrigin(int dx, int dy, int plane) {
  const int k = planeSlot(resolvePlane(plane));
  if (k < 0) return 1;
  // The origin moves against the offset: 40 with dx 15 becomes 25. The right and bottom edges
  // follow at the next draw.
  imgLeft[k] -= dx;
  imgTop[k] -= dy;
  return 1;
}

// Only the index changes here. displayPlane rebuilds for missing pixels or changed sizes, not for
// a new slice, so the image has to be prepared again after a step.
int CAtmDta2DRnd2Plane::movePlaneViewPt(int step, int plane) {
  plane = resolvePlane(plane);
  if (!anaData || !isViewPlane(plane)) return 0;
  INT64& s = *sliceRef(plane);
  const INT64 size = axisSize(plane);
  s += step;
  // A step past the end lands on the first slice and does not carry the rest over: with 100
  // slices, 98 plus 5 gives 0, and 0 minus 1 gives 99.
  if (s >= size) s = 0;
  else if (s < 0) s = std::max<INT64>(size - 1, 0);
  return static_cast<int>(s);
}

void CAtmDta2DRnd2Plane::pixelUnder(CPoint pt, int x0, int y0, double zoom, INT64& column, INT64& row) {
  // Whole image pixels, rounded down on both sides of the origin, so that a point left of or
  // above the image gets a negative index instead of pixel 0.
  const double z = zoom > 0 ? zoom : 1.0;
  // At zoom 2 with the image starting at 10, point 13 gives column 1 and point 9 gives -1; a plain
  // cast would turn -0.5 into 0.
  column = static_cast<INT64>(std::floor((pt.x - x0) / z));
  row = static_cast<INT64>(std::floor((pt.y - y0) / z));
}

void CAtmDta2DRnd2Plane::fittedGeometry(CRect rect, INT64 cols, INT64 rows, double& zoom, int& x0, int& y0) const {
  INT64 m = 1;
  // Whole zoom steps, never below 1: a 181 x 217 image in an 800 x 600 window allows 4 across and
  // 2 down, so 2 is taken and centring puts it at 219, 83. An image larger than the window keeps
  // zoom 1 and starts at 0.
  if (autoZoom && cols > 0 && rows > 0) m = std::max<INT64>(1, std::min(rect.Width() / cols, rect.Height() / rows));
  zoom = static_cast<double>(m);
  x0 = y0 = 0;
  if (autoCentre) {
    x0 = static_cast<int>(std::max<INT64>(0, (rect.Width() - cols * m) / 2));
    y0 = static_cast<int>(std::max<INT64>(0, (rect.Height() - rows * m) / 2));
  }
}

// Works on the geometry fitted into rect, not on the stored origin and zoom; getVoxel4PtPlaneX is
// the counterpart for the stored view.
int CAtmDta2DRnd2Plane::getVoxel4PtPlane(int& x, int& y, int& z, CRect rect, CPoint pt, int plane) {
  if (!volumeReady()) return -1;
  const CAnaDataqv& v = *anaData;
  plane = resolvePlane(plane);
  if (isViewPlane(plane)) {
    INT64 cols, rows, column, row;
    planeSize(plane, cols, rows);
    double m;
    int ox, oy;
    fittedGeometry(rect, cols, rows, m, ox, oy);
    pixelUnder(pt, ox, oy, m, column, row);
    // Image rows run bottom-up: the top row of the window is the last row of the image.
    const INT64 up = rows - 1 - row;
    INT64 vx, vy, vz;
    planeVoxel(v, plane, column, up, vx, vy, vz);
    heldVoxel(v, vx, vy, vz, x, y, z);
  } else if (!v.isPtInVolume(x, y, z)) {
    return -1;
  }
  // z runs fastest, then y, then x: with dimY 217 and dimZ 181, one step in x is 39277 voxels.
  // Only the low 12 bits are taken as the grey value.
  return v.get3DPtData()[(static_cast<INT64>(x) * v.dimY + y) * v.dimZ + z] & 0x0FFF;
}

int CAtmDta2DRnd2Plane::getVoxel4PtPlaneX(int& x, int& y, int& z, CPoint pt, int plane, bool clampAndTest) {
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return 0;
  if (!anaData) return 0;
  const int k = planeSlot(plane);
  INT64 cols, rows;
  planeSize(plane, cols, rows);
  return voxelUnderPoint(*anaData, plane, rows, pt, imgLeft[k], imgTop[k], imgRight[k], imgBottom[k],
                         planeZoom(plane), clampAndTest, x, y, z);
}

int CAtmDta2DRnd2Plane::_showPt2DataPt(CPoint pt, CPoint& out, CRect rect, int plane, int) {
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return 0;
  // The coronal image is dimX wide and dimY high, which is why these two are passed below. The
  // pixel is not clamped, so a point outside the image gives an index outside it.
  if (plane != kPlaneCoronal || !anaData) return 1;
  double m;
  int ox, oy;
  fittedGeometry(rect, anaData->dimX, anaData->dimY, m, ox, oy);
  INT64 column, row;
  pixelUnder(pt, ox, oy, m, column, row);
  out = CPoint(static_cast<int>(column), static_cast<int>(row));
  return 1;
}

int CAtmDta2DRnd2Plane::correct2PtsOnPlane(CPoint& a, CPoint& b, int plane, int unused) {
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return 0;
  // The plane is already resolved, so both points are converted for the same one. Each point is
  // replaced in place by its image pixel.
  auto pa = correctPtOnPlane(&a, plane, unused);
  auto pb = correctPtOnPlane(&b, plane, unused);
  if (pa) a = *pa;
  if (pb) b = *pb;
  return 1;
}

std::unique_ptr<CPoint> CAtmDta2DRnd2Plane::correctPtOnPlane(const CPoint* pt, int plane, int) {
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return nullptr;
  if (!pt) return nullptr;
  INT64 cols, rows, column, row;
  planeSize(plane, cols, rows);
  const int k = planeSlot(plane);
  pixelUnder(*pt, imgLeft[k], imgTop[k], planeZoom(plane), column, row);
  // With 181 columns, zoom 2 and the image starting at 10, point 400 falls on column 195 and is
  // held at 180.
  return std::make_unique<CPoint>(static_cast<int>(clampIndex(column, std::max<INT64>(cols, 1))),
                                  static_cast<int>(clampIndex(row, std::max<INT64>(rows, 1))));
}

int CAtmDta2DRnd2Plane::drawMousePtrInf(CDC* dc, CRect rect, CPoint pt, int plane) {
  if (!anaData || !dc) return 0;
  // The readout finds its voxel through the geometry fitted into rect, so it does not follow a
  // view that was moved or zoomed by hand.
  drawCrossHairReadout(*dc, rect, pt, *anaData,
                       [&](int& x, int& y, int& z) { return getVoxel4PtPlane(x, y, z, rect, pt, plane); });
  return 1;
}
