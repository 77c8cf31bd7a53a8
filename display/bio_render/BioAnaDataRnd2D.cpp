// The bio-image renderer's base layer: plane state, fits, conversions and outlines.
#include "display/bio_render/BioAnaDataRnd2D.h"

#include "afxui/DC.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "display/slice_renderer/PlaneDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Maps a view plane to volume axes (0 = x, 1 = y, 2 = z) in the order horizontal, vertical, slice.
// The sagittal view thus shows z across and y down the screen, and steps through x. For any other
// plane it returns false and leaves `axes` untouched.
bool bioPlaneAxes(int plane, BioPlaneAxes& axes) {
  switch (plane) {
    case kPlaneCoronal: axes = {0, 1, 2}; return true;
    case kPlaneSagittal: axes = {2, 1, 0}; return true;
    case kPlaneAxial: axes = {0, 2, 1}; return true;
    default: return false;
  }
}

// Truncates toward zero and saturates at the ends of the range; NaN gives 0. A plain cast of such
// values would be undefined behaviour.
INT64 bioTruncate64(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is the first double past INT64's range; every double below it truncates exactly.
  if (value >= 9223372036854775808.0) return std::numeric_limits<INT64>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<INT64>::min();
  return static_cast<INT64>(value);
}

int bioTruncate32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0) return std::numeric_limits<int>::max();
  // The bound is one below the smallest int because truncation goes toward zero: -2147483648.5
  // still casts to -2147483648, and only from -2147483649 on is the result out of range.
  if (value <= -2147483649.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

namespace {
INT64 dimOf(const CBioAnaDataqv& v, int axis) { return axis == 0 ? v.dimX : axis == 1 ? v.dimY : v.dimZ; }
double spaceOf(const CBioAnaDataqv& v, int axis) { return axis == 0 ? v.spaceX : axis == 1 ? v.spaceY : v.spaceZ; }
}  // namespace

CBioAnaDataRnd2D::CBioAnaDataRnd2D() {
  dashPen1.CreatePen(PS_DASHDOT, 1, 0xFFFFF0);
  dashPen2.CreatePen(PS_DASHDOT, 1, 0xFFFFF0);
  _resetRender();
}

CBioAnaDataRnd2D::~CBioAnaDataRnd2D() { _clean3PlaneColor(); }

// Returns 0 when no image is held, and then leaves the plane buffers as they are.
int CBioAnaDataRnd2D::_resetRender() {
  if (!bioImage) return 0;
  // Zeroing the sizes and word pointer of the caller's image would lose its words (the array is
  // not the renderer's to free): the renderer only lets go of the image and of its planes.
  bioImage = nullptr;
  _clean3PlaneColor();
  return 1;
}

// The counts are zeroed together with the buffers they describe; planePixelCount relies on the two
// agreeing.
int CBioAnaDataRnd2D::_clean3PlaneColor() {
  axialPixels.reset();
  coronalPixels.reset();
  sagittalPixels.reset();
  for (INT64& n : m_pixelCount) n = 0;
  hqAxial.cleanData();
  hqCoronal.cleanData();
  hqSagittal.cleanData();
  return 1;
}

int CBioAnaDataRnd2D::getViewPoint() const {
  return bioImage ? windowCentre(bioImage->displayMin, bioImage->displayMax) : 0;
}

int CBioAnaDataRnd2D::getViewRange() const {
  return bioImage ? windowWidth(bioImage->displayMin, bioImage->displayMax) : 0;
}

int CBioAnaDataRnd2D::setCurrentViewPlane(int plane) {
  if (!isViewPlane(plane)) return 0;
  currentViewPlane = plane;
  return 1;
}

double* CBioAnaDataRnd2D::planeZoomOf(int plane) {
  switch (plane) {
    case kPlaneCoronal: return &zoomCoronal;
    case kPlaneSagittal: return &zoomSagittal;
    case kPlaneAxial: return &zoomAxial;
    default: return nullptr;
  }
}

double CBioAnaDataRnd2D::planeZoom(int plane) const {
  return plane == kPlaneCoronal ? zoomCoronal : plane == kPlaneSagittal ? zoomSagittal
                                              : plane == kPlaneAxial    ? zoomAxial
                                                                        : 0.0;
}

// Both sizes are zeroed first, so a caller that ignores the result, as autoFit2Dshow does, still
// works with 0 x 0 when there is no image.
bool CBioAnaDataRnd2D::planeSize(int plane, INT64& w, INT64& h) const {
  w = h = 0;
  BioPlaneAxes a;
  if (!bioImage || !bioPlaneAxes(plane, a)) return false;
  w = dimOf(*bioImage, a.horizontal);
  h = dimOf(*bioImage, a.vertical);
  return true;
}

// The pointer leads into the caller's image, so writing through it moves the slice of that image,
// even though this method is const.
INT64* CBioAnaDataRnd2D::planeSliceOf(int plane) const {
  if (!bioImage) return nullptr;
  switch (plane) {
    case kPlaneCoronal: return &bioImage->planeZ;
    case kPlaneSagittal: return &bioImage->planeX;
    case kPlaneAxial: return &bioImage->planeY;
    default: return nullptr;
  }
}

// Hands out the owning pointer itself, so that a caller can replace the buffer; a new buffer needs
// its count set through planeCountOf.
std::unique_ptr<RGBQUAD[]>* CBioAnaDataRnd2D::planeBufferOf(int plane) {
  switch (plane) {
    case kPlaneCoronal: return &coronalPixels;
    case kPlaneSagittal: return &sagittalPixels;
    case kPlaneAxial: return &axialPixels;
    default: return nullptr;
  }
}

INT64* CBioAnaDataRnd2D::planeCountOf(int plane) {
  const int k = planeSlot(plane);
  return k < 0 ? nullptr : &m_pixelCount[k];
}

RGBQUAD* CBioAnaDataRnd2D::planePixels(int plane) const {
  switch (plane) {
    case kPlaneCoronal: return coronalPixels.get();
    case kPlaneSagittal: return sagittalPixels.get();
    case kPlaneAxial: return axialPixels.get();
    default: return nullptr;
  }
}

INT64 CBioAnaDataRnd2D::planePixelCount(int plane) const {
  const int k = planeSlot(plane);
  return k < 0 || !planePixels(plane) ? 0 : m_pixelCount[k];
}

CBitmapHighQualityDrawqv* CBioAnaDataRnd2D::planeDrawer(int plane) {
  switch (plane) {
    case kPlaneCoronal: return &hqCoronal;
    case kPlaneSagittal: return &hqSagittal;
    case kPlaneAxial: return &hqAxial;
    default: return nullptr;
  }
}

// Without an image this still selects the plane, stores the flags and returns 1.
int CBioAnaDataRnd2D::autoFit2Dshow(CRect window, int fit, int centre, int plane) {
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return 0;
  currentViewPlane = plane;
  centreImage = centre;
  autoFit = fit;
  rectCentredMode = 0;
  INT64 w, h;
  planeSize(plane, w, h);
  const int k = planeSlot(plane);
  fitPlaneIntoWindow(window.Width(), window.Height(), w, h, fit != 0, centre != 0, *planeZoomOf(plane), drawLeft[k],
                     drawTop[k], drawRight[k], drawBottom[k]);
  return 1;
}

// Lays out a plane from an extent and offset in the image's length unit, with a whole-number zoom.
// Example: a 100 x 75 extent at spacing 0.5 is 200 x 150 pixels; a 500 x 450 window allows min(2,
// 3) = 2, so with no offset the plane spans 50 to 450 across and 75 to 375 down. An offset of 10
// shifts it by 20 pixels.
int CBioAnaDataRnd2D::autofit2DShowX(CRect window, double extentX, double extentY, double extentZ, double offsetX,
                                     double offsetY, double offsetZ, int plane) {
  if (!bioImage) return 0;
  plane = resolvePlane(plane);
  BioPlaneAxes a;
  if (!bioPlaneAxes(plane, a)) return 0;
  currentViewPlane = plane;
  autoFit = 1;
  rectCentredMode = 0;
  const CBioAnaDataqv& v = *bioImage;
  // The extent in pixels of the image's spacing. The image keeps its own sizes: its word array
  // holds those, so the layout is computed aside.
  const auto pixels = [](double extent, double space) {
    // A spacing of zero or less, a non-finite quotient or one too large for an int gives 0, which
    // the size check below rejects. An extent under one pixel also truncates to 0.
    const double n = space > 0 ? extent / space : 0;
    return std::isfinite(n) && n > 0 && n < 2147483647.0 ? static_cast<INT64>(n) : INT64(0);
  };
  const INT64 n[3] = {pixels(extentX, v.spaceX), pixels(extentY, v.spaceY), pixels(extentZ, v.spaceZ)};
  const double offset[3] = {offsetX, offsetY, offsetZ};
  const INT64 w = n[a.horizontal], h = n[a.vertical];
  if (w <= 0 || h <= 0) return 0;
  const INT64 ww = window.Width(), wh = window.Height();
  // Integer division gives 0 when the plane is larger than the window; the lower limit of 1 then
  // lets it overhang both edges evenly.
  const INT64 zoom = std::max<INT64>(1, std::min(ww / w, wh / h));
  const int k = planeSlot(plane);
  *planeZoomOf(plane) = static_cast<double>(zoom);
  drawLeft[k] = static_cast<INT32>(offset[a.horizontal] / spaceOf(v, a.horizontal) + (ww - w * zoom) / 2);
  drawTop[k] = static_cast<INT32>(offset[a.vertical] / spaceOf(v, a.vertical) + (wh - h * zoom) / 2);
  // Right and bottom build on the already truncated left and top, so the drawn size stays exactly
  // the pixel size times the zoom.
  drawRight[k] = static_cast<INT32>(drawLeft[k] + w * zoom);
  drawBottom[k] = static_cast<INT32>(drawTop[k] + h * zoom);
  return 1;
}

int CBioAnaDataRnd2D::autoFit2DShowRectCnt(CRect window, int fit, int plane) {
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return 0;
  currentViewPlane = plane;
  // A `fit` of -1 keeps the present setting.
  if (fit != -1) autoFit = fit;
  rectCentredMode = 1;
  centreImage = 1;
  const int k = planeSlot(plane);
  INT64 w = 0, h = 0;
  const bool sized = planeSize(plane, w, h) && w > 0 && h > 0;
  return fitPlaneAroundCentre(window, sized, w, h, autoFit != 0, *planeZoomOf(plane), drawLeft[k], drawTop[k],
                              drawRight[k], drawBottom[k])
             ? 1
             : 0;
}

// Turns a screen point into a position measured from the volume's centre. Example: with 200 voxels
// of spacing 0.5, left edge 50 and zoom 2, sx = 250 gives voxel 100 and position 0. Without an
// image or a known plane it returns 1 as well, leaving x, y and z unchanged.
int CBioAnaDataRnd2D::centerPt4showPlanePt(int sx, int sy, double& x, double& y, double& z, int plane) {
  plane = resolvePlane(plane);
  BioPlaneAxes a;
  if (!bioImage || !bioPlaneAxes(plane, a)) return 1;
  const CBioAnaDataqv& v = *bioImage;
  const int k = planeSlot(plane);
  const double f = planeZoom(plane);
  const INT64 i = bioTruncate64((sx - drawLeft[k]) / f);
  // Screen y grows downward and the vertical voxel axis upward, hence the subtraction from the
  // size.
  const INT64 j = bioTruncate64(dimOf(v, a.vertical) - (sy - drawTop[k]) / f);
  // The screen point says nothing about depth; that coordinate comes from the image's current
  // slice.
  const INT64 slice = *planeSliceOf(plane);
  double out[3];
  out[a.horizontal] = spaceOf(v, a.horizontal) * (i - dimOf(v, a.horizontal) * 0.5);
  out[a.vertical] = spaceOf(v, a.vertical) * (j - dimOf(v, a.vertical) * 0.5);
  out[a.slice] = spaceOf(v, a.slice) * (slice - dimOf(v, a.slice) * 0.5);
  x = out[0], y = out[1], z = out[2];
  return 1;
}

// The inverse of centerPt4showPlanePt, up to whole voxels: the position is truncated to a voxel
// before zooming. With the numbers there, x = 0.3 falls in voxel 100 and gives sx = 250, the same
// as x = 0.
int CBioAnaDataRnd2D::centerPt2showPlanePt(double x, double y, double z, int& sx, int& sy, int plane) {
  plane = resolvePlane(plane);
  BioPlaneAxes a;
  if (!bioImage || !bioPlaneAxes(plane, a)) return 1;
  const CBioAnaDataqv& v = *bioImage;
  const double mm[3] = {x, y, z};
  const auto index = [&](int axis) {
    return bioTruncate64(mm[axis] / spaceOf(v, axis) + dimOf(v, axis) * 0.5);
  };
  const int k = planeSlot(plane);
  const double f = planeZoom(plane);
  sx = bioTruncate32(static_cast<double>(index(a.horizontal)) * f + drawLeft[k]);
  sy = bioTruncate32((static_cast<double>(dimOf(v, a.vertical)) - static_cast<double>(index(a.vertical))) * f +
                     drawTop[k]);
  return 1;
}

// Returns -1 without image data or a known plane, and 0 outside the volume, which a voxel inside
// may hold too. A slice of -1 means the image's current one. Here j counts along the volume axis
// itself, without the vertical flip of the screen conversions.
int CBioAnaDataRnd2D::getPixel4Pt(int i, int j, float, int slice, int plane) {
  plane = resolvePlane(plane);
  if (!bioImage || !bioImage->get3DPtData() || !isViewPlane(plane)) return -1;
  const CBioAnaDataqv& v = *bioImage;
  const int s = slice == -1 ? static_cast<int>(*planeSliceOf(plane)) : slice;
  int x, y, z;
  if (plane == kPlaneCoronal) x = i, y = j, z = s;
  else if (plane == kPlaneSagittal) x = s, y = j, z = i;
  else x = i, y = s, z = j;
  if (!v.isPtInVolume(x, y, z)) return 0;
  // z runs fastest and x slowest: with dimY 200 and dimZ 100, voxel (1, 2, 3) is word 20203.
  // Widening x first keeps the product from overflowing int in large volumes.
  return static_cast<int>(v.get3DPtData()[(static_cast<INT64>(x) * v.dimY + y) * v.dimZ + z] & kBioValueMask);
}

int CBioAnaDataRnd2D::drawEllipse(CDC* dc, int left, int top, int right, int bottom) {
  return drawBoxEllipse(dc, left, top, right, bottom);
}

int CBioAnaDataRnd2D::drawEllipseR(CDC* dc, int cx, int cy, int rx, int ry, double angle) {
  return drawTurnedEllipse(dc, cx, cy, rx, ry, angle);
}

int CBioAnaDataRnd2D::drawRect(CDC* dc, CPoint p1, CPoint p2) { return drawRectOutline(dc, p1, p2); }

// A null shape draws the renderer's own polygon instead.
int CBioAnaDataRnd2D::drawPolygon(CDC* dc, CPolyGonqv* shape) {
  (shape ? shape : &polygon)->drawPolygon(dc);
  return 1;
}
