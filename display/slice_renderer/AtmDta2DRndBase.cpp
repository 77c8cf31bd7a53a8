// The renderer's base layer: plane state, conversions, layouts and ellipse outlines.
#include "display/slice_renderer/AtmDta2DRndBase.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/PlaneDrawing.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

// Places the three slice planes of a volume in a window and converts between window pixels, voxels
// and centre-relative millimetres. The layout methods set a plane's zoom and image rectangle, and
// the two conversions read the same members, so a conversion uses whatever stands there at the
// time: zoom 1 and origin 0 until something sets them. Layouts and conversions turn plane code -1
// into the current plane and leave the geometry alone for a code that is none of the three. The
// volume is borrowed through anaData and may be null, so it is tested before it is read.
bool warnUnlessViewPlane(int plane) {
  if (isViewPlane(plane)) return true;
  AfxMessageBox("Wrong paint plane", MB_OK);
  return false;
}

CAtmDta2DRnd::CAtmDta2DRnd() {
  // A COLORREF is laid out 0x00BBGGRR, so this is red 240, green 255, blue 255. The width stays 1
  // because GDI draws the dashed styles of such pens only up to that width.
  dashDotPen1.CreatePen(PS_DASHDOT, 1, 0xFFFFF0);
  dashDotPen2.CreatePen(PS_DASHDOT, 1, 0xFFFFF0);
}

CAtmDta2DRnd::~CAtmDta2DRnd() = default;

// Code -1 is not resolved here but refused like an unknown one, so it can't end up stored as the
// current plane.
int CAtmDta2DRnd::setCurrentViewPlane(int code) {
  if (!isViewPlane(code)) return 0;
  currentViewPlane = static_cast<UINT32>(code);
  return 1;
}

// Computed from the volume's 2D display limits at each call; nothing is cached, so changed limits
// show at once.
int CAtmDta2DRnd::getViewPoint() const { return anaData ? windowCentre(anaData->showMin2D, anaData->showMax2D) : 0; }

int CAtmDta2DRnd::getViewRange() const { return anaData ? windowWidth(anaData->showMin2D, anaData->showMax2D) : 0; }

double CAtmDta2DRnd::planeZoom(int plane) const {
  switch (plane) {
    case kPlaneCoronal: return zoomCoronal;
    case kPlaneSagittal: return zoomSagittal;
    case kPlaneAxial: return zoomAxial;
    default: return 0;
  }
}

// The sizes are in voxels, before any zoom. A volume with a zero side still gives true, so a
// caller that divides by a size must test it first.
bool CAtmDta2DRnd::planeSize(int plane, INT64& w, INT64& h) const {
  w = h = 0;
  if (!anaData) return false;
  switch (plane) {
    case kPlaneCoronal: w = anaData->dimX, h = anaData->dimY; return true;
    case kPlaneSagittal: w = anaData->dimZ, h = anaData->dimY; return true;
    case kPlaneAxial: w = anaData->dimX, h = anaData->dimZ; return true;
    default: return false;
  }
}

int CAtmDta2DRnd::centerPt2showPlanePt(double x, double y, double z, int& px, int& py, int plane) {
  plane = resolvePlane(plane);
  if (!anaData || !isViewPlane(plane)) return 1;
  const CAnaDataqv& v = *anaData;
  // Millimetres from the volume's centre to a voxel index, cut to a whole number: -10 mm at
  // spacing 2 with 256 voxels gives -5 + 128 = 123.
  const auto idx = [](double p, double s, INT64 n) { return static_cast<int>(p / s + n * 0.5); };
  const int k = planeSlot(plane);
  const double f = planeZoom(plane);
  if (plane == kPlaneCoronal) {
    px = static_cast<int>(idx(x, v.spaceX, v.dimX) * f + imgLeft[k]);
    // Rows count upwards in the volume but downwards in the window, hence the subtraction. With
    // dimY 100, index 30, zoom 2 and top 5 the result is (100 - 30) * 2 + 5 = 145.
    py = static_cast<int>((v.dimY - idx(y, v.spaceY, v.dimY)) * f + imgTop[k]);
  } else if (plane == kPlaneSagittal) {
    px = static_cast<int>(idx(z, v.spaceZ, v.dimZ) * f + imgLeft[k]);
    py = static_cast<int>((v.dimY - idx(y, v.spaceY, v.dimY)) * f + imgTop[k]);
  } else {
    px = static_cast<int>(idx(x, v.spaceX, v.dimX) * f + imgLeft[k]);
    py = static_cast<int>((v.dimZ - idx(z, v.spaceZ, v.dimZ)) * f + imgTop[k]);
  }
  return 1;
}

int CAtmDta2DRnd::centerPt4showPlanePt(int px, int py, double& x, double& y, double& z, int plane) {
  plane = resolvePlane(plane);
  if (!anaData || !isViewPlane(plane)) return 1;
  const CAnaDataqv& v = *anaData;
  const int k = planeSlot(plane);
  const double f = planeZoom(plane);
  // Cut to a whole column before the change to millimetres: at zoom 4 the offsets 8 to 11 all give
  // column 2.
  const double across = static_cast<int>((px - imgLeft[k]) / f);
  if (plane == kPlaneCoronal) {
    x = (across - v.dimX * 0.5) * v.spaceX;
    y = (static_cast<int>(v.dimY - (py - imgTop[k]) / f) - v.dimY * 0.5) * v.spaceY;
    // A window point fixes two coordinates; the third comes from the slice the plane currently
    // shows.
    z = (v.planeZ - v.dimZ * 0.5) * v.spaceZ;
  } else if (plane == kPlaneSagittal) {
    z = (across - v.dimZ * 0.5) * v.spaceZ;
    y = (static_cast<int>(v.dimY - (py - imgTop[k]) / f) - v.dimY * 0.5) * v.spaceY;
    x = (v.planeX - v.dimX * 0.5) * v.spaceX;
  } else {
    x = (across - v.dimX * 0.5) * v.spaceX;
    z = (static_cast<int>(v.dimZ - (py - imgTop[k]) / f) - v.dimZ * 0.5) * v.spaceZ;
    y = (v.planeY - v.dimY * 0.5) * v.spaceY;
  }
  return 1;
}

int CAtmDta2DRnd::getPixel4Pt(int i, int j, float, int slice, int plane) {
  // Plane -1 is not resolved here, unlike in the conversions, so it gives -1 as well.
  if (!anaData || !anaData->get3DPtData() || !isViewPlane(plane)) return -1;
  const CAnaDataqv& v = *anaData;
  int x, y, z;
  if (plane == kPlaneCoronal) {
    x = i, y = j, z = slice == -1 ? static_cast<int>(v.planeZ) : slice;
  } else if (plane == kPlaneSagittal) {
    x = slice == -1 ? static_cast<int>(v.planeX) : slice, y = j, z = i;
  } else {
    x = i, y = slice == -1 ? static_cast<int>(v.planeY) : slice, z = j;
  }
  // The caller's indices and slice are unchecked until here, so this test must stay ahead of the
  // array access.
  if (!v.isPtInVolume(x, y, z)) return 0;
  // z runs fastest and x slowest: in a 4 x 5 x 6 volume voxel (1, 2, 3) is element 30 + 12 + 3 =
  // 45. The mask keeps the low 12 bits, so the result is 0 to 4095.
  return v.get3DPtData()[x * v.dimY * v.dimZ + y * v.dimZ + z] & 0x0FFF;
}

int CAtmDta2DRnd::autoFit2Dshow(CRect window, int autoZoomOn, int autoCentreOn, int plane) {
  plane = resolvePlane(plane);
  // The mode flags are stored before the checks, so they change even when the layout then returns
  // 0.
  autoZoom = autoZoomOn;
  autoCentre = static_cast<UINT32>(autoCentreOn);
  centreAnchored = 0;
  INT64 w, h;
  if (!isViewPlane(plane) || !planeSize(plane, w, h)) return 0;
  currentViewPlane = static_cast<UINT32>(plane);
  const int k = planeSlot(plane);
  // Bound as a reference to the plane's own member, so that a zoom set through it is kept.
  double& zoom = plane == kPlaneCoronal ? zoomCoronal : plane == kPlaneSagittal ? zoomSagittal : zoomAxial;
  fitPlaneIntoWindow(window.Width(), window.Height(), w, h, autoZoomOn != 0, autoCentreOn != 0, zoom, imgLeft[k],
                     imgTop[k], imgRight[k], imgBottom[k]);
  return 1;
}

int CAtmDta2DRnd::autoFit2DShowRectCnt(CRect window, int autoZoomOn, int plane) {
  plane = resolvePlane(plane);
  if (autoZoomOn == -1) autoZoomOn = autoZoom;
  if (!isViewPlane(plane)) return 0;
  currentViewPlane = static_cast<UINT32>(plane);
  autoZoom = autoZoomOn;
  centreAnchored = 1;
  autoCentre = 1;
  const int k = planeSlot(plane);
  INT64 w = 0, h = 0;
  // A missing or empty volume doesn't end the call; it is passed on as unsized, and the helper's
  // answer decides the result.
  const bool sized = planeSize(plane, w, h) && w != 0 && h != 0;
  double& zoom = plane == kPlaneCoronal ? zoomCoronal : plane == kPlaneSagittal ? zoomSagittal : zoomAxial;
  return fitPlaneAroundCentre(window, sized, w, h, autoZoomOn != 0, zoom, imgLeft[k], imgTop[k], imgRight[k],
                              imgBottom[k])
             ? 1
             : 0;
}

int CAtmDta2DRnd::autofit2DShowX(CRect window, double sizeX, double sizeY, double sizeZ, double offsetX,
                                 double offsetY, double offsetZ, int plane) {
  if (!anaData) return 0;
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return 0;
  currentViewPlane = static_cast<UINT32>(plane);
  autoZoom = 1;
  centreAnchored = 0;
  const CAnaDataqv& v = *anaData;
  // The extent in voxels of the volume's spacing; the volume itself is not resized.
  const auto voxels = [](double size, double space) {
    // The finiteness test keeps infinity and NaN away from the integer cast, which is undefined
    // for them. 250 mm at spacing 1.5 gives 166 voxels.
    return space > 0 && std::isfinite(size / space) ? static_cast<INT64>(size / space) : INT64(0);
  };
  const INT64 nx = voxels(sizeX, v.spaceX), ny = voxels(sizeY, v.spaceY), nz = voxels(sizeZ, v.spaceZ);
  INT64 w, h;
  double offH, offV, spH, spV;
  if (plane == kPlaneCoronal) {
    w = nx, h = ny, offH = offsetX, offV = offsetY, spH = v.spaceX, spV = v.spaceY;
  } else if (plane == kPlaneSagittal) {
    w = nz, h = ny, offH = offsetZ, offV = offsetY, spH = v.spaceZ, spV = v.spaceY;
  } else {
    w = nx, h = nz, offH = offsetX, offV = offsetZ, spH = v.spaceX, spV = v.spaceZ;
  }
  // Also guards the divisions by spH and spV below: a spacing not above 0 has already produced an
  // extent of 0.
  if (w <= 0 || h <= 0) return 0;
  const int ww = window.Width(), wh = window.Height();
  // Whole-number zoom, at least 1. A 200 x 100 extent in a 512 x 512 window gets min(2, 5) = 2 and
  // a left margin of (512 - 400) / 2 = 56; an extent wider than the window stays at 1 with a
  // negative margin.
  const INT64 zoom = std::max<INT64>(1, std::min(ww / w, wh / h));
  const int k = planeSlot(plane);
  (plane == kPlaneCoronal ? zoomCoronal : plane == kPlaneSagittal ? zoomSagittal : zoomAxial) =
      static_cast<double>(zoom);
  imgLeft[k] = static_cast<INT32>(offH / spH + (ww - w * zoom) / 2);
  imgTop[k] = static_cast<INT32>(offV / spV + (wh - h * zoom) / 2);
  imgRight[k] = static_cast<INT32>(imgLeft[k] + w * zoom);
  imgBottom[k] = static_cast<INT32>(imgTop[k] + h * zoom);
  return 1;
}

int CAtmDta2DRnd::drawEllipse(CDC* dc, int left, int top, int right, int bottom) {
  return drawBoxEllipse(dc, left, top, right, bottom);
}

int CAtmDta2DRnd::drawEllipseR(CDC* dc, int cx, int cy, int a, int b, double angle) {
  return drawTurnedEllipse(dc, cx, cy, a, b, angle);
}

int CAtmDta2DRnd::drawPolygon(CDC* dc, const CPolyGonqv* shape) const {
  return (shape ? shape : &polygon)->drawPolygon(dc);
}

int CAtmDta2DRnd::drawRect(CDC* dc, CPoint p1, CPoint p2) { return drawRectOutline(dc, p1, p2); }
