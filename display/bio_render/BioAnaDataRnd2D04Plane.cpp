// Drawing and viewing the planes of a bio-image.
#include "display/bio_render/BioAnaDataRnd2D04Plane.h"

#include "afxui/DC.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"
#include "display/slice_renderer/CrossHairReadout.h"

#include <algorithm>
#include <cmath>

namespace {

// The lower bound is applied last, so a size of 0 gives index 0 rather than -1. With size 10,
// index 12 becomes 9 and -3 becomes 0.
INT64 clampIndex(INT64 i, INT64 size) { return std::max<INT64>(0, std::min(i, size - 1)); }

INT64 pixelUnder(double offset, double zoom) { return pixelUnderOffset(offset, zoom); }

// Callers divide by the plane sizes and index the words after this check alone, so it tests the
// dimensions as well as the pointer.
bool hasWords(const CBioAnaDataqv* v) {
  return v && v->get3DPtData() && v->dimX > 0 && v->dimY > 0 && v->dimZ > 0;
}

}  // namespace

// The plane becomes current before its bitmap is built, so it stays current even when preparePlane
// then fails.
int CBioAnaDataRnd2D04Plane::prepare2Display(int slice, int plane) {
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return 0;
  currentViewPlane = plane;
  return preparePlane(plane, slice);
}

// Slice -1 makes each plane keep its stored position. The three results are dropped, so 1 does not
// tell whether the bitmaps exist.
int CBioAnaDataRnd2D04Plane::prepare2DisplayAll() {
  prepare2DisplayCoronal(-1);
  prepare2DisplaySagittal(-1);
  prepare2DisplayAxial(-1);
  return 1;
}

int CBioAnaDataRnd2D04Plane::update3PlaneDisplay(bool releaseHeaders, bool releaseBuffers) {
  return updateAllPlanes(*this, releaseHeaders, releaseBuffers);
}

// Only the current plane is rebuilt here. The other two lose their bitmaps and are prepared again
// by displayPlane when they are next drawn.
int CBioAnaDataRnd2D04Plane::updateVisiblePlaneDisplay() {
  if (!bioImage || !bioImage->shown) return 0;
  _clean3BMhdr();
  _clean3PlaneColor();
  if (!warnUnlessViewPlane(currentViewPlane)) return 0;
  preparePlane(currentViewPlane, -1);
  return 1;
}

// The plane's header and buffer must exist, since the header is dereferenced without a test;
// displayPlane makes sure of both before it calls this.
void CBioAnaDataRnd2D04Plane::blitPlane(CDC& dc, int plane, int left, int top, int width, int height) {
  INT64 w, h;
  planeSize(plane, w, h);
  const INT64 slice = *planeSliceOf(plane);
  // In this mode shrinking drops rows and columns instead of combining them, so the mark colours
  // are not mixed with their neighbours.
  dc.SetStretchBltMode(COLORONCOLOR);
  bool drawn = false;
  // The smooth drawer may decline by returning 0; the plain stretch below then draws the picture.
  if (highQualityDraw)
    drawn = planeDrawer(plane)->drawHighQualityImage(dc.GetSafeHdc(), planePixels(plane), w, h, width, height,
                                                     left, top, slice, plane) != 0;
  if (!drawn)
    dc.StretchDIBits(left, top, width, height, 0, 0, static_cast<int>(w), static_cast<int>(h), planePixels(plane),
                     planeHeader(plane)->info(), DIB_RGB_COLORS, SRCCOPY);
}

// The five out parameters are written only once a bitmap is ready, so an early return leaves them
// as the caller set them. The bitmap is rebuilt when it is missing or has another size, not when
// the plane's slice position has moved.
int CBioAnaDataRnd2D04Plane::displayPlane(int plane, HDC hdc, CRect* window, int& left, int& top, int& width,
                                          int& height, float& zoom, int fit, int centre) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc || !hasWords(bioImage)) return -1;
  INT64 w, h;
  planeSize(plane, w, h);
  // Prepared when missing, or when the image changed size since (its buffer would not match).
  const SliceBitmapHeader* header = planeHeader(plane);
  if (!header || !planePixels(plane) || planePixelCount(plane) != w * h || header->bmiHeader.biWidth != w ||
      header->bmiHeader.biHeight != h) {
    if (!preparePlane(plane, -1)) return plane == kPlaneAxial ? -1 : 0;
  }
  // The fit comes before the zoom and origin are read, so a placement it sets takes effect in this
  // same drawing.
  if ((fit || centre) && window) autoFit2Dshow(*window, fit, centre, plane);
  const int k = planeSlot(plane);
  const double f = planeZoom(plane);
  left = drawLeft[k];
  top = drawTop[k];
  // Truncated to whole screen pixels: 101 columns at zoom 1.5 give a width of 151.
  width = static_cast<int>(w * f);
  height = static_cast<int>(h * f);
  zoom = static_cast<float>(f);
  // The far edges are kept for getPlaneViewPm and getVoxel4PtPlaneX, which therefore answer for
  // the last drawing.
  drawRight[k] = left + width;
  drawBottom[k] = top + height;
  blitPlane(*dc, plane, left, top, width, height);
  return static_cast<int>(*planeSliceOf(plane));
}

int CBioAnaDataRnd2D04Plane::displayCoronal(HDC hdc, CRect* window, int& left, int& top, int& width, int& height,
                                            float& zoom, int fit, int centre) {
  return displayPlane(kPlaneCoronal, hdc, window, left, top, width, height, zoom, fit, centre);
}

int CBioAnaDataRnd2D04Plane::displaySagital(HDC hdc, CRect* window, int& left, int& top, int& width, int& height,
                                            float& zoom, int fit, int centre) {
  return displayPlane(kPlaneSagittal, hdc, window, left, top, width, height, zoom, fit, centre);
}

int CBioAnaDataRnd2D04Plane::displayAxial(HDC hdc, CRect* window, int& left, int& top, int& width, int& height,
                                          float& zoom, int fit, int centre) {
  return displayPlane(kPlaneAxial, hdc, window, left, top, width, height, zoom, fit, centre);
}

int CBioAnaDataRnd2D04Plane::show2Plane(HDC hdc, CRect* window, int& left, int& top, int& width, int& height,
                                        float& zoom, int fit, int centre, int plane) {
  if (!hasWords(bioImage)) return 0;
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return -1;
  currentViewPlane = plane;
  if ((fit || centre) && window) autoFit2Dshow(*window, fit, centre, plane);
  const int slice = displayPlane(plane, hdc, window, left, top, width, height, zoom, fit, centre);
  // Without a picture or a device context there is nothing to put the overlays on. They follow the
  // picture because later painting covers earlier.
  if (slice < 0 || !CDC::FromHandle(hdc)) return slice;
  drawTextInfoX(hdc, left, top, width, height);
  drawImgOrientationDirect3D(hdc, left, top, width, height, false, plane);
  showImageNotes(CDC::FromHandle(hdc), left, top, zoom, plane);
  return static_cast<int>(*planeSliceOf(plane));
}

// With no window and no fit, the plane is drawn at its stored origin and zoom. No overlays are
// added and the current plane stays as it was.
int CBioAnaDataRnd2D04Plane::showStructImag2DPlane(CDC* dc, CRect, int plane) {
  if (!bioImage || !bioImage->shown || !hasWords(bioImage)) return 0;
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return -1;
  if (!dc) return -1;
  int left, top, width, height;
  float zoom;
  return displayPlane(plane, dc->GetSafeHdc(), nullptr, left, top, width, height, zoom, 0, 0);
}

// The cast back to int turns 0xFFFFFFFF into -1, so an unsigned caller can still ask for the
// current plane. Either pointer may be null, and both targets stay untouched for another plane
// code.
int CBioAnaDataRnd2D04Plane::getPlaneSize(unsigned plane, int* w, int* h) const {
  INT64 pw, ph;
  if (planeSize(resolvePlane(static_cast<int>(plane)), pw, ph)) {
    if (w) *w = static_cast<int>(pw);
    if (h) *h = static_cast<int>(ph);
  }
  return 1;
}

int CBioAnaDataRnd2D04Plane::getPlaneViewPm(int& left, int& top, int& right, int& bottom, float& zoom,
                                            int plane) const {
  plane = resolvePlane(plane);
  copyPlaneView(plane, planeZoom(plane), drawLeft, drawTop, drawRight, drawBottom, left, top, right, bottom, zoom);
  return 1;
}

// Only the zoom changes here; drawRight and drawBottom keep the last drawing's extent until
// displayPlane computes them again.
int CBioAnaDataRnd2D04Plane::setViewPlaneZoom(float zoom, int plane) {
  if (double* z = planeZoomOf(resolvePlane(plane))) *z = zoom;
  return 1;
}

float CBioAnaDataRnd2D04Plane::getViewPlaneZoom(int plane) const {
  plane = resolvePlane(plane);
  return isViewPlane(plane) ? static_cast<float>(planeZoom(plane)) : 1.0f;
}

// The step is subtracted, as in scrolling: with drawLeft at 100, a dx of 30 moves the picture left
// to 70. The far edges follow at the next drawing.
int CBioAnaDataRnd2D04Plane::moveShowOrigin(int dx, int dy, int plane) {
  const int k = planeSlot(resolvePlane(plane));
  if (k >= 0) {
    drawLeft[k] -= dx;
    drawTop[k] -= dy;
  }
  return 1;
}

// Moves the stored position only. The bitmap still shows the old slice until the plane is prepared
// again, for which slice -1 is enough.
int CBioAnaDataRnd2D04Plane::movePlaneViewPt(int step, int plane) {
  plane = resolvePlane(plane);
  INT64* slice = planeSliceOf(plane);
  if (!slice) return 0;
  const CBioAnaDataqv& v = *bioImage;
  const INT64 count = plane == kPlaneCoronal ? v.dimZ : plane == kPlaneSagittal ? v.dimX : v.dimY;
  INT64 s = *slice + step;
  // An overshoot goes to the opposite end and the excess is dropped: with 10 slices, 8 plus a step
  // of 5 gives 0, not 3, and 1 minus 5 gives 9.
  if (s >= count) s = 0;
  else if (s < 0) s = std::max<INT64>(count - 1, 0);
  *slice = s;
  return static_cast<int>(s);
}

int CBioAnaDataRnd2D04Plane::getDefaultLocationPlane(CRect window, bool fit, bool integerFit, int plane) {
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return 0;
  INT64 w, h;
  planeSize(plane, w, h);
  const int k = planeSlot(plane);
  double d = 1.0;
  // The zoom goes into a local first, so a refused placement leaves the plane's zoom as it was.
  if (!defaultPlacement(window, w, h, fit, integerFit, planeZoom(plane), d, drawLeft[k], drawTop[k])) return 0;
  *planeZoomOf(plane) = d;
  return 1;
}

// The placement is worked out afresh from the window, the autoFit and centreImage settings and a
// whole-number zoom; the stored origin and zoom are not used. Contrast getVoxel4PtPlaneX, which
// goes by the last drawing.
int CBioAnaDataRnd2D04Plane::getVoxel4PtPlane(int& x, int& y, int& z, CRect window, CPoint point, int plane) {
  if (!hasWords(bioImage)) return -1;
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return -1;
  const CBioAnaDataqv& v = *bioImage;
  INT64 w, h;
  planeSize(plane, w, h);
  const INT64 ww = window.Width(), wh = window.Height();
  INT64 k = 1;
  // A 256 x 200 plane in a 1000 x 800 window gets min(3, 4) = 3, and with centring the origin is
  // (116, 100). A plane larger than the window stays at zoom 1.
  if (autoFit) k = std::max<INT64>(1, std::min(ww / w, wh / h));
  INT64 ox = 0, oy = 0;
  if (centreImage) {
    ox = std::max<INT64>((ww - w * k) / 2, 0);
    oy = std::max<INT64>((wh - h * k) / 2, 0);
  }
  const INT64 column = pixelUnder(static_cast<double>(point.x - ox), static_cast<double>(k));
  // Plane rows run bottom-up: the top screen row shows the last image row (Y - py / k would
  // name the row above at every multiple of the zoom, so every row at zoom 1).
  const INT64 up = h - 1 - pixelUnder(static_cast<double>(point.y - oy), static_cast<double>(k));
  INT64 vx, vy, vz;
  planeVoxel(v, plane, column, up, vx, vy, vz);
  heldVoxel(v, vx, vy, vz, x, y, z);
  // Words run fastest along z, then y, then x: in a 10 x 20 x 30 image, voxel (1, 2, 3) is word (1
  // * 20 + 2) * 30 + 3 = 663.
  return static_cast<int>(v.get3DPtData()[(static_cast<INT64>(x) * v.dimY + y) * v.dimZ + z] & kBioValueMask);
}

// Uses the rectangle and zoom kept for the plane, so its answer fits the screen only after the
// plane has been drawn with them.
int CBioAnaDataRnd2D04Plane::getVoxel4PtPlaneX(int& x, int& y, int& z, CPoint point, int plane, bool clampAndTest) {
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return 0;
  if (!bioImage) return 0;
  INT64 w, h;
  planeSize(plane, w, h);
  const int k = planeSlot(plane);
  return voxelUnderPoint(*bioImage, plane, h, point, drawLeft[k], drawTop[k], drawRight[k], drawBottom[k],
                         planeZoom(plane), clampAndTest, x, y, z);
}

// Converts coronal points only; for the other two planes the image point is left unchanged and the
// result is still 1. The point is neither clamped nor flipped, so y counts from the top and may
// lie outside the picture.
int CBioAnaDataRnd2D04Plane::_showPt2DataPt(CPoint screen, CPoint& image, CRect window, int, int plane) {
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return 0;
  if (plane != kPlaneCoronal || !bioImage) return 1;
  const INT64 X = bioImage->dimX, Y = bioImage->dimY;
  if (X <= 0 || Y <= 0) return 1;
  const INT64 ww = window.Width(), wh = window.Height();
  INT64 k = 1;
  if (autoFit) k = std::max<INT64>(1, std::min(ww / X, wh / Y));
  INT64 ox = 0, oy = 0;
  if (centreImage) {
    ox = std::max<INT64>(static_cast<INT64>((ww - X * k) * 0.5), 0);
    oy = std::max<INT64>(static_cast<INT64>((wh - Y * k) * 0.5), 0);
  }
  image = CPoint(static_cast<int>((screen.x - ox) / k), static_cast<int>((screen.y - oy) / k));
  return 1;
}

// The plane code must be valid, because its slot indexes the origin arrays; the callers check it
// first. Rows count from the top of the screen, with no bottom-up flip.
bool CBioAnaDataRnd2D04Plane::correctPoint(CPoint& p, int plane) const {
  INT64 w, h;
  planeSize(plane, w, h);
  const int k = planeSlot(plane);
  // A zoom of zero or less is replaced by 1, since it is a divisor below.
  const double f = planeZoom(plane) > 0 ? planeZoom(plane) : 1.0;
  // With the left edge at 50, zoom 2 and 100 columns, screen x 151 gives column 50, while 400
  // gives 175 and is held at 99.
  p.x = static_cast<int>(clampIndex(static_cast<INT64>((p.x - drawLeft[k]) / f), std::max<INT64>(w, 1)));
  p.y = static_cast<int>(clampIndex(static_cast<INT64>((p.y - drawTop[k]) / f), std::max<INT64>(h, 1)));
  return true;
}

CPoint* CBioAnaDataRnd2D04Plane::correctPtOnPlane(CPoint* point, int plane) {
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return nullptr;
  if (!point) return nullptr;
  auto* p = new CPoint(*point);
  correctPoint(*p, plane);
  return p;
}

int CBioAnaDataRnd2D04Plane::correct2PtsOnPlane(CPoint& p1, CPoint& p2, int plane) {
  plane = resolvePlane(plane);
  if (!warnUnlessViewPlane(plane)) return 0;
  correctPoint(p1, plane);
  correctPoint(p2, plane);
  return 1;
}

int CBioAnaDataRnd2D04Plane::drawMousePtrInf(CDC* dc, CRect window, CPoint point, int plane) {
  if (!bioImage) return 0;
  if (!dc) return 1;
  // The readout gets its voxel through getVoxel4PtPlane, so it follows the window-based placement.
  // The lambda refers to this call's arguments and must not outlive it.
  drawCrossHairReadout(*dc, window, point, *bioImage,
                       [&](int& x, int& y, int& z) { return getVoxel4PtPlane(x, y, z, window, point, plane); });
  return 1;
}
