// The template and native renderer: plane geometry, fits, conversions, fiducial markers and the
// outline primitives.
#include "display/temp_native/AnaTempNatv2D.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_temp_native_data/FaceAnaTempNatvData.h"
#include "display/slice_renderer/AtmDta2DRndBase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

CAnaTempNatv2D::CAnaTempNatv2D() { font.CreatePointFont(120, "Arial"); }

// The headers and colour tables are C heap memory held by raw pointers, so they go through the two
// cleaning methods; the merge bitmaps are released one by one.
CAnaTempNatv2D::~CAnaTempNatv2D() {
  _clean3BMhdr();
  _clean3PlaneColor();
  for (auto& plane : mergeBitmaps)
    for (CMBitmapx& b : plane) b.release();
}

// Each pointer is nulled after its free, so the method can run again, and a slot that was never
// filled costs nothing because free accepts null.
int CAnaTempNatv2D::_clean3BMhdr() {
  for (auto& plane : headers)
    for (BITMAPINFO*& h : plane) {
      std::free(h);
      h = nullptr;
    }
  return 1;
}

// Colours and drawers share the index pair of plane slot and kind and are cleared together, so no
// drawer keeps data for a slot whose colours are gone. The bitmap headers stay.
int CAnaTempNatv2D::_clean3PlaneColor() {
  for (int k = 0; k < 3; ++k) {
    for (int kind = 0; kind < kKinds; ++kind) {
      std::free(colours[k][kind]);
      colours[k][kind] = nullptr;
      drawers[k][kind].cleanData();
    }
  }
  return 1;
}

// Clears one plane for each kind. A plane code without a slot has nothing to free and also counts
// as success.
int CAnaTempNatv2D::_cleanPlaneColor(int plane) {
  const int k = geometrySlot(resolvePlane(plane));
  if (k < 0) return 1;
  for (int kind = 0; kind < kKinds; ++kind) {
    std::free(colours[k][kind]);
    colours[k][kind] = nullptr;
    drawers[k][kind].cleanData();
  }
  return 1;
}

// Turns the plane codes 10, 11 and 12 into the index 0, 1 or 2 of the per-plane arrays. Other
// codes give -1, which must be tested before indexing. It doesn't resolve a default plane; callers
// that accept one run resolvePlane first.
int CAnaTempNatv2D::geometrySlot(int plane) { return plane == 10 ? 0 : plane == 11 ? 1 : plane == 12 ? 2 : -1; }

double CAnaTempNatv2D::planeZoom(int plane) const {
  const int k = geometrySlot(resolvePlane(plane));
  return k < 0 ? 0.0 : zoom[k];
}

// Orders the volume's dimensions, spacings and origins as across, up and depth. Plane 10 shows X
// across and Y up and is sliced along Z; 11 shows Z across and Y up, sliced along X; 12 shows X
// across and Z up, sliced along Y. For another code it returns false and leaves the output
// untouched.
bool CAnaTempNatv2D::axesOf(const CAnaDataqv& v, int plane, PlaneAxes& a) {
  const double ox = v.lftPstBtmMm.centreX, oy = v.lftPstBtmMm.centreY, oz = v.lftPstBtmMm.centreZ;
  switch (plane) {
    case 10: a = {v.dimX, v.dimY, v.dimZ, v.spaceX, v.spaceY, v.spaceZ, ox, oy, oz}; return true;
    case 11: a = {v.dimZ, v.dimY, v.dimX, v.spaceZ, v.spaceY, v.spaceX, oz, oy, ox}; return true;
    case 12: a = {v.dimX, v.dimZ, v.dimY, v.spaceX, v.spaceZ, v.spaceY, ox, oz, oy}; return true;
    default: return false;
  }
}

// Codes other than 10 and 11 are taken as 12, so the plane has to be checked before the call. The
// slice comes back as stored, without a range check.
INT64 CAnaTempNatv2D::currentSliceOf(const CAnaDataqv& v, int plane) {
  return plane == 10 ? v.planeZ : plane == 11 ? v.planeX : v.planeY;
}

// Gives pixels per millimetre. 256 x 256 voxels of 1 mm in a 512 x 400 window get min(2, 1.5625) =
// 1.5625. The zoom never falls below one pixel for the finest spacing, so in a 200 x 200 window
// the same image gets 1.0 and is larger than the window.
double CAnaTempNatv2D::fitZoom(int width, int height, const PlaneAxes& a) {
  const double extentH = static_cast<double>(a.cols) * a.spaceH, extentV = static_cast<double>(a.rows) * a.spaceV;
  const double finest = std::min(a.spaceH, a.spaceV);
  // The negated comparisons also catch NaN, which would pass a plain test for <= 0.
  if (!(extentH > 0) || !(extentV > 0) || !(finest > 0)) return 1.0;
  return std::max(1.0 / finest, std::min(width / extentH, height / extentV));
}

// Kind -1 stands for the active kind. The result is null when the pair, the list of that kind or
// its volume is absent, so callers test it before use.
CAnaDataqv* CAnaTempNatv2D::getActData(int kind) const {
  if (kind == -1) kind = activeKind;
  if (!pair) return nullptr;
  CFaceAnaDataqv* list = kind == kTemplate ? pair->templ : kind == kNative ? pair->native
                                                       : kind == kThird    ? pair->third
                                                                           : nullptr;
  return list ? list->getAnaData(-1) : nullptr;
}

// The slice to show, or -1 for none. The native volume follows the template's slice by its
// position in millimetres; other volumes use their own current slice, clamped to the valid range.
INT64 CAnaTempNatv2D::shownSlice(const CAnaDataqv* vol, int plane) const {
  PlaneAxes a;
  if (!vol || !axesOf(*vol, resolvePlane(plane), a) || a.depth <= 0) return -1;
  plane = resolvePlane(plane);
  const CAnaDataqv* templ = getActData(kTemplate);
  if (templ && vol != templ && vol == getActData(kNative)) {
    PlaneAxes t;
    axesOf(*templ, plane, t);
    if (t.depth <= 0 || !(a.spaceD > 0)) return -1;
    const INT64 ts = std::clamp<INT64>(currentSliceOf(*templ, plane), 0, t.depth - 1);
    // Template slice 40 at 2 mm from origin -70 lies at 10 mm; in a native volume with 1 mm
    // spacing from origin -60 that is slice 70.
    const double at = (static_cast<double>(ts) * t.spaceD + t.originD - a.originD) / a.spaceD;
    if (!std::isfinite(at)) return -1;
    const double k = std::floor(at + 0.5);
    // The range is tested while the value is still a double, so a huge one never reaches the cast.
    // A position outside the native volume gives -1 rather than its nearest edge slice, which
    // would show anatomy from another place.
    return k >= 0 && k < static_cast<double>(a.depth) ? static_cast<INT64>(k) : -1;
  }
  return std::clamp<INT64>(currentSliceOf(*vol, plane), 0, a.depth - 1);
}

// The plane is taken literally here, without resolvePlane. The pixels still belong to this object
// and are gone after either colour cleaning method.
const RGBQUAD* CAnaTempNatv2D::planePixels(int plane, int kind) const {
  const int k = geometrySlot(plane);
  return k < 0 || kind < 0 || kind >= kKinds ? nullptr : colours[k][kind];
}

const BITMAPINFO* CAnaTempNatv2D::planeHeader(int plane, int kind) const {
  const int k = geometrySlot(plane);
  return k < 0 || kind < 0 || kind >= kKinds ? nullptr : headers[k][kind];
}

// Midpoint of the shown value range, from the template when templ is nonzero and otherwise from
// the native volume. The codes -1, -2 and -3 mean no pair, no list and no volume.
int CAnaTempNatv2D::getViewPoint(int templ) const {
  if (!pair) return -1;
  CFaceAnaDataqv* list = templ ? pair->templ : pair->native;
  if (!list) return -2;
  const CAnaDataqv* v = list->getAnaData(-1);
  if (!v) return -3;
  return static_cast<int>((v->showMin2D + v->showMax2D) / 2);
}

int CAnaTempNatv2D::getViewRange(int templ) const {
  if (!pair) return -1;
  CFaceAnaDataqv* list = templ ? pair->templ : pair->native;
  if (!list) return -2;
  const CAnaDataqv* v = list->getAnaData(-1);
  if (!v) return -3;
  return static_cast<int>(v->showMax2D - v->showMin2D);
}

// The outlines are those of the slice renderer, which draws them without any of its state.
int CAnaTempNatv2D::drawEllipse(CDC* dc, int left, int top, int right, int bottom) {
  CAtmDta2DRnd shapes;
  return shapes.drawEllipse(dc, left, top, right, bottom);
}

int CAnaTempNatv2D::drawEllipseR(CDC* dc, int cx, int cy, int rx, int ry, double angle) {
  CAtmDta2DRnd shapes;
  return shapes.drawEllipseR(dc, cx, cy, rx, ry, angle);
}

int CAnaTempNatv2D::drawRect(CDC* dc, CPoint p1, CPoint p2) {
  CAtmDta2DRnd shapes;
  return shapes.drawRect(dc, p1, p2);
}

// A null shape draws the object's own polygon.
int CAnaTempNatv2D::drawPolygon(CDC* dc, CPolyGonqv* shape) {
  if (!dc) return 0;
  (shape ? shape : &polygon)->drawPolygon(dc);
  return 1;
}

// Converts a window pixel to millimetres from the middle voxel (dim / 2), taking the origin as the
// image's top left corner. With zoom 2, origin 10, 256 voxels and 1 mm spacing, pixel 110 is voxel
// 50, hence 50 - 128 = -78 mm. The third coordinate comes from the volume's current slice. Without
// a volume or a known plane the outputs keep their values.
int CAnaTempNatv2D::centerPt4showPlanePt(int px, int py, double& x, double& y, double& z, int plane) {
  const CAnaDataqv* v = getActData(-1);
  plane = resolvePlane(plane);
  const int k = geometrySlot(plane);
  if (!v || k < 0) return 1;
  const double f = zoom[k];
  const double Y = static_cast<double>(v->dimY), Z = static_cast<double>(v->dimZ);
  const INT64 hx = v->dimX / 2, hy = v->dimY / 2, hz = v->dimZ / 2;
  const auto across = [&](double s) { return static_cast<double>(static_cast<int>((px - originX[k]) / (f * s))); };
  // Screen rows grow downwards and voxel rows upwards, so the row is counted back from the full
  // height.
  const auto up = [&](double n, double s) { return static_cast<double>(static_cast<int>(n - (py - originY[k]) / (f * s))); };
  if (plane == 10) {
    x = (across(v->spaceX) - hx) * v->spaceX;
    y = (up(Y, v->spaceY) - hy) * v->spaceY;
    z = static_cast<double>(v->planeZ - hz) * v->spaceZ;
  } else if (plane == 11) {
    z = (across(v->spaceZ) - hz) * v->spaceZ;
    y = (up(Y, v->spaceY) - hy) * v->spaceY;
    x = static_cast<double>(v->planeX - hx) * v->spaceX;
  } else {
    x = (across(v->spaceX) - hx) * v->spaceX;
    z = (up(Z, v->spaceZ) - hz) * v->spaceZ;
    y = static_cast<double>(v->planeY - hy) * v->spaceY;
  }
  return 1;
}

// The reverse of centerPt4showPlanePt. The position is cut to a whole voxel before zooming, so all
// points within a voxel land on one pixel: -78 mm gives voxel 50 and, with zoom 2 and origin 10,
// pixel 110.
int CAnaTempNatv2D::centerPt2showPlanePt(double x, double y, double z, int& px, int& py, int plane) {
  const CAnaDataqv* v = getActData(-1);
  plane = resolvePlane(plane);
  const int k = geometrySlot(plane);
  if (!v || k < 0) return 1;
  const double f = zoom[k];
  const auto column = [&](double mm, double s, INT64 n) {
    return static_cast<int>(static_cast<int>(mm / s + static_cast<double>(n / 2)) * f * s + originX[k]);
  };
  const auto row = [&](double mm, double s, INT64 n) {
    return static_cast<int>((static_cast<double>(n) - static_cast<int>(mm / s + static_cast<double>(n / 2))) * f * s +
                            originY[k]);
  };
  if (plane == 10) px = column(x, v->spaceX, v->dimX), py = row(y, v->spaceY, v->dimY);
  else if (plane == 11) px = column(z, v->spaceZ, v->dimZ), py = row(y, v->spaceY, v->dimY);
  else px = column(x, v->spaceX, v->dimX), py = row(z, v->spaceZ, v->dimZ);
  return 1;
}

// Reads one voxel by its across and up indices in the plane; slice -1 means the current one.
// Returns -1 without data or with an unknown plane, and 0 outside the volume.
int CAnaTempNatv2D::getPixel4Pt(int a, int b, float, int slice, int plane) {
  const CAnaDataqv* v = getActData(-1);
  if (!v || !v->get3DPtData()) return -1;
  plane = resolvePlane(plane);
  if (geometrySlot(plane) < 0) return -1;
  const INT64 s = slice == -1 ? currentSliceOf(*v, plane) : slice;
  INT64 x, y, z;
  if (plane == 10) x = a, y = b, z = s;
  else if (plane == 11) x = s, y = b, z = a;
  else x = a, y = s, z = b;
  if (x < 0 || y < 0 || z < 0 || x >= v->dimX || y >= v->dimY || z >= v->dimZ) return 0;
  // Z runs fastest and X slowest: in a 4 x 5 x 6 volume, voxel (1, 2, 3) is at (1 * 5 + 2) * 6 + 3
  // = 45. The mask keeps the low 12 bits.
  return v->get3DPtData()[(x * v->dimY + y) * v->dimZ + z] & 0x0FFF;
}

// Takes only the literal codes 10, 11 and 12; anything else returns 0 and keeps the current plane.
int CAnaTempNatv2D::setCurrentViewPlane(int plane) {
  if (geometrySlot(plane) < 0) return 0;
  currentPlane = plane;
  return 1;
}

// Places the image by its top left corner. 200 x 200 voxels of 1 mm in a 600 x 400 rectangle get
// zoom 2, origin (100, 0) and end (500, 400). Only the rectangle's size counts, not its position.
// The plane and the flags are stored even when no volume is found.
int CAnaTempNatv2D::autoFit2Dshow(CRect r, int autoZoomOn, int centre, int plane, CAnaDataqv* vol) {
  plane = resolvePlane(plane);
  const int k = geometrySlot(plane);
  if (k < 0) return 0;
  currentPlane = plane;
  autoZoom = autoZoomOn;
  centring = centre;
  centredInRect = 0;
  if (!vol) vol = getActData(-1);
  PlaneAxes a;
  if (!vol || !axesOf(*vol, plane, a)) return 0;
  const int w = r.Width(), h = r.Height();
  if (autoZoomOn) zoom[k] = fitZoom(w, h, a);
  const double f = zoom[k];
  const double iw = f * static_cast<double>(a.cols) * a.spaceH, ih = f * static_cast<double>(a.rows) * a.spaceV;
  if (centre) {
    // An image larger than the window, which the lower limit in fitZoom allows, starts at the edge
    // instead of at a negative origin.
    originX[k] = std::max(0, static_cast<int>((w - iw) / 2));
    originY[k] = std::max(0, static_cast<int>((h - ih) / 2));
  }
  endX[k] = static_cast<int>(originX[k] + iw);
  endY[k] = static_cast<int>(originY[k] + ih);
  return 1;
}

// Puts the origin at the middle of the rectangle, where the fiducial conversions place 0 mm,
// whereas autoFit2Dshow puts the image's corner there. An autoZoomOn of -1 repeats the last
// setting.
int CAnaTempNatv2D::autoFit2DShowRectCnt(CRect r, int autoZoomOn, int plane, CAnaDataqv* vol) {
  plane = resolvePlane(plane);
  const int k = geometrySlot(plane);
  if (autoZoomOn == -1) autoZoomOn = autoZoom;
  if (k < 0) return 0;
  currentPlane = plane;
  autoZoom = autoZoomOn;
  centredInRect = 1;
  centring = 1;
  const int w = r.Width(), h = r.Height();
  originX[k] = static_cast<int>(w / 2);
  originY[k] = static_cast<int>(h / 2);
  if (!vol) vol = getActData(-1);
  PlaneAxes a;
  if (!vol || !axesOf(*vol, plane, a) || a.cols == 0 || a.rows == 0) return 0;
  if (autoZoomOn) zoom[k] = fitZoom(w, h, a);
  // The end values hold the image's size in pixels here, not its far corner.
  endX[k] = static_cast<int>(zoom[k] * static_cast<double>(a.cols) * a.spaceH);
  endY[k] = static_cast<int>(zoom[k] * static_cast<double>(a.rows) * a.spaceV);
  return 1;
}

// Fits a given extent in millimetres instead of the volume's own: 200 mm at 2 mm spacing counts as
// 100 voxels. The zoom is always recomputed, and the origin may become negative.
int CAnaTempNatv2D::autofit2DShowX(CRect r, double wx, double wy, double wz, double ox, double oy, double oz,
                                   int plane, CAnaDataqv* vol) {
  plane = resolvePlane(plane);
  const int k = geometrySlot(plane);
  if (k < 0) return 0;
  currentPlane = plane;
  autoZoom = 1;
  centredInRect = 0;
  if (!vol) vol = getActData(-1);
  if (!vol) return 0;
  // The voxel counts of the extent in this volume's spacing; the volume itself stays as it is.
  const auto voxels = [](double size, double space) {
    // A zero spacing, a non-finite quotient or one too large for the cast becomes 0 voxels, which
    // ends the fit below before the zoom or origin changes.
    return space > 0 && std::isfinite(size / space) && size / space < 1e15 ? static_cast<INT64>(size / space)
                                                                          : INT64(0);
  };
  const CAnaDataqv& v = *vol;
  const INT64 nx = voxels(wx, v.spaceX), ny = voxels(wy, v.spaceY), nz = voxels(wz, v.spaceZ);
  PlaneAxes a;
  axesOf(v, plane, a);
  double offH, offV;
  if (plane == 10) a.cols = nx, a.rows = ny, offH = ox, offV = oy;
  else if (plane == 11) a.cols = nz, a.rows = ny, offH = oz, offV = oy;
  else a.cols = nx, a.rows = nz, offH = ox, offV = oz;
  if (a.cols <= 0 || a.rows <= 0) return 0;
  const int w = r.Width(), h = r.Height();
  const double f = zoom[k] = fitZoom(w, h, a);
  const double iw = f * static_cast<double>(a.cols) * a.spaceH, ih = f * static_cast<double>(a.rows) * a.spaceV;
  // The offsets move the origin by their voxel counts, unzoomed.
  originX[k] = static_cast<int>((w - iw) / 2 + offH / a.spaceH);
  originY[k] = static_cast<int>((h - ih) / 2 + offV / a.spaceV);
  endX[k] = static_cast<int>(originX[k] + iw);
  endY[k] = static_cast<int>(originY[k] + ih);
  return 1;
}

// Draws one marker at its voxel position, using the origin as the screen point of 0 mm. The return
// value is 0 when the point is unset or its slice isn't near the shown one.
int CAnaTempNatv2D::drawVoxelFid(CDC* dc, const CAnaDataqv& vol, CFiduciaryPtqv* pt, COLORREF colour, int plane) {
  if (!dc || !pt || !pt->isSet) return 0;
  plane = resolvePlane(plane);
  const int k = geometrySlot(plane);
  PlaneAxes a;
  if (k < 0 || !axesOf(vol, plane, a)) return 0;
  const double f = zoom[k];
  // The screen point of the volume's voxel (0, 0, 0), then the point's voxel offset in mm.
  const int qx = static_cast<int>(a.originH * f + originX[k]);
  const int qy = static_cast<int>(originY[k] - a.originV * f);
  const double vx = pt->posXYZ[0], vy = pt->posXYZ[1], vz = pt->posXYZ[2];
  double h, v, d;
  if (plane == 10) h = vx, v = vy, d = vz;
  else if (plane == 11) h = vz, v = vy, d = vx;
  else h = vx, v = vz, d = vy;
  const INT64 shown = shownSlice(&vol, plane);
  // With slice 40 shown, a point in slice 41 is drawn and one in 42 is not. When no slice is
  // shown, only points marked overlap2D appear.
  if (!pt->overlap2D && (shown < 0 || std::fabs(static_cast<double>(shown) - d) > 1)) return 0;
  const int x = static_cast<int>(qx + h * a.spaceH * f), y = static_cast<int>(qy - v * a.spaceV * f);
  const int s = std::max(1, pt->size2D), r = s / 2;
  // Clears the top byte of the COLORREF, which GDI would read as a palette flag.
  colour &= 0xFFFFFF;
  if (pt->ptShape == 1) {
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Ellipse(x - r, y - r, x + s, y + s);
    // The old objects go back before the pen and brush are destroyed, since GDI objects must not
    // be deleted while selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
  } else if (pt->ptShape == 4) {
    CPen pen(PS_SOLID, std::max(1, s / 4), colour);
    CPen* oldPen = dc->SelectObject(&pen);
    // Equal start and end points make GDI draw the whole circle, and Arc leaves it unfilled; the
    // line then runs down from the centre.
    dc->Arc(x - r, y - r, x + r, y + r, x + r, y, x + r, y);
    dc->MoveTo(x, y);
    dc->LineTo(x, y + s);
    dc->SelectObject(oldPen);
  } else {
    CBrush brush(colour);
    const CRect box(x - r, y - r, x - r + s, y - r + s);
    dc->FillRect(&box, &brush);
  }
  return 1;
}

// Projects millimetres to a pixel and a slice for an already resolved plane. The outputs are
// zeroed first, so a failure leaves no old values. At z = 10 with origin -70 and 2 mm spacing the
// slice is 40; it isn't checked against the volume's depth.
int CAnaTempNatv2D02Basic::mm2Pixel(int plane, double x, double y, double z, double f, int& px, int& py,
                                   int& slice) {
  px = py = slice = 0;
  const int k = geometrySlot(plane);
  if (k < 0) {
    AfxMessageBox("Wrong paint plane");
    return 0;
  }
  const CAnaDataqv* v = getActData(-1);
  if (!v) return 0;
  const double ox = v->lftPstBtmMm.centreX, oy = v->lftPstBtmMm.centreY, oz = v->lftPstBtmMm.centreZ;
  if (plane == 10) {
    px = static_cast<int>(x * f + originX[k]), py = static_cast<int>(originY[k] - y * f);
    slice = static_cast<int>((z - oz) / v->spaceZ);
  } else if (plane == 11) {
    px = static_cast<int>(z * f + originX[k]), py = static_cast<int>(originY[k] - y * f);
    slice = static_cast<int>((x - ox) / v->spaceX);
  } else {
    px = static_cast<int>(x * f + originX[k]), py = static_cast<int>(originY[k] - z * f);
    slice = static_cast<int>((y - oy) / v->spaceY);
  }
  return 1;
}

int CAnaTempNatv2D02Basic::fidCntPtMm2ImgPixelZoom(int plane, double x, double y, double z, int& px, int& py,
                                                   int& slice) {
  plane = resolvePlane(plane);
  const int k = geometrySlot(plane);
  // The factor 1.0 for an unknown plane only avoids indexing the zoom with -1; mm2Pixel then
  // reports the plane and fails.
  return mm2Pixel(plane, x, y, z, k < 0 ? 1.0 : zoom[k], px, py, slice);
}

// One pixel per millimetre, though the plane's origin is still added.
int CAnaTempNatv2D02Basic::fidCntPtMm2ImgPixel_NoZoom(int plane, double x, double y, double z, int& px, int& py,
                                                      int& slice) {
  return mm2Pixel(resolvePlane(plane), x, y, z, 1.0, px, py, slice);
}

// The casts cut towards zero and nothing is checked against the dimensions, so a point less than
// one voxel below the origin still gives index 0.
int CAnaTempNatv2D02Basic::fidCntPtMm2ImgVoxel(double x, double y, double z, INT64& vx, INT64& vy, INT64& vz) {
  const CAnaDataqv* v = getActData(-1);
  if (!v) return 0;
  vx = static_cast<INT64>((x - v->lftPstBtmMm.centreX) / v->spaceX);
  vy = static_cast<INT64>((y - v->lftPstBtmMm.centreY) / v->spaceY);
  vz = static_cast<INT64>((z - v->lftPstBtmMm.centreZ) / v->spaceZ);
  return 1;
}

int CAnaTempNatv2D02Basic::imgVoxel2fidCntPtMm(INT64 vx, INT64 vy, INT64 vz, double& x, double& y, double& z) {
  const CAnaDataqv* v = getActData(-1);
  if (!v) return 0;
  x = static_cast<double>(vx) * v->spaceX + v->lftPstBtmMm.centreX;
  y = static_cast<double>(vy) * v->spaceY + v->lftPstBtmMm.centreY;
  z = static_cast<double>(vz) * v->spaceZ + v->lftPstBtmMm.centreZ;
  return 1;
}

// Finds the voxel under the mouse, with the depth from shownSlice. The indices may be written even
// when the result is 0, so test the result before using them.
int CAnaTempNatv2D02Basic::mousePt2ImgVxlFidCnt(CPoint point, int plane, INT64& vx, INT64& vy, INT64& vz) {
  const CAnaDataqv* v = getActData(-1);
  plane = resolvePlane(plane);
  const int k = geometrySlot(plane);
  PlaneAxes a;
  if (!v || k < 0 || !axesOf(*v, plane, a)) return 0;
  const double f = zoom[k];
  const double qx = a.originH * f + originX[k], qy = originY[k] - a.originV * f;
  // Whole voxels from the image's lower-left corner; a point left of or below it is outside.
  const double hs = f * a.spaceH, vs = f * a.spaceV;
  if (!(hs > 0) || !(vs > 0)) return 0;
  // Floor matters left of and below the image: -0.4 becomes -1 and is refused, where a plain cast
  // would give voxel 0.
  const double across = std::floor((point.x - qx) / hs), up = std::floor((qy - point.y) / vs);
  if (!std::isfinite(across) || !std::isfinite(up) || std::fabs(across) > 1e15 || std::fabs(up) > 1e15) return 0;
  const INT64 h = static_cast<INT64>(across), u = static_cast<INT64>(up), d = shownSlice(v, plane);
  if (plane == 10) vx = h, vy = u, vz = d;
  else if (plane == 11) vz = h, vy = u, vx = d;
  else vx = h, vz = u, vy = d;
  return vx >= 0 && vx < v->dimX && vy >= 0 && vy < v->dimY && vz >= 0 && vz < v->dimZ ? 1 : 0;
}

// The current plane changes even if there is then nothing to draw.
int CAnaTempNatv2D02Basic::showAnaVoxelFids2FidCnt(CDC* dc, CAnaDataqv* vol, int plane) {
  plane = resolvePlane(plane);
  if (!setCurrentViewPlane(plane)) return 0;
  if (!dc || !vol || vol->fiducialsVoxel.getTotalFiduciaryPts(true) == 0) return 0;
  // COLORREF keeps red in the lowest byte, so the first entry is blue and the third red.
  static const COLORREF kColours[CFiducial::kPoints] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
  for (int i = 0; i < CFiducial::kPoints; ++i) drawVoxelFid(dc, *vol, &vol->fiducialsVoxel.fidPt[i], kColours[i], plane);
  return 1;
}

int CAnaTempNatv2D02Basic::drawAnaVoxelFidPts2FidCnt(CDC* dc, CFiduciaryPtqv* pt, COLORREF colour, int plane) {
  const CAnaDataqv* v = getActData(-1);
  return v ? drawVoxelFid(dc, *v, pt, colour, plane) : 0;
}

// The test also refuses NaN. Origins and end values stay as the last fit left them.
int CAnaTempNatv2D02Basic::set3PlaneZoom(double f) {
  if (!(f > 0) || !std::isfinite(f)) return 0;
  zoom[0] = zoom[1] = zoom[2] = f;
  return 1;
}
