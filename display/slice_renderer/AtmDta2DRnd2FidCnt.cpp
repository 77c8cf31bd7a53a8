// Head coordinates, fiducial points and the digitiser overlay of the slice renderer.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt.h"

#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "outside/ph_digital_data/DigitData.h"

#include <algorithm>
#include <cmath>

namespace {

// COLORREF keeps red in the low byte, so the six slots come out as blue, green, red, cyan, yellow
// and magenta. The index is the point's slot in the fiducial set, so the order ties a colour to a
// point.
constexpr COLORREF kSetColours[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
// Same byte order as above, giving green, red, blue, yellow, cyan and magenta for the digitised
// fiducials.
constexpr COLORREF kDigitColours[6] = {0x00FF00, 0x0000FF, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF};

// Selects a pen and a brush into a DC and puts the previous ones back when it goes.
class PenAndBrush {
 public:
  // A null brush leaves the DC's current brush selected, which suits callers that draw only lines.
  // Pen widths below 1 are raised to 1.
  PenAndBrush(CDC& dc, int penWidth, COLORREF pen, const COLORREF* brush)
      : m_dc(dc), m_pen(PS_SOLID, std::max(1, penWidth), pen) {
    m_oldPen = dc.SelectObject(&m_pen);
    if (brush) {
      m_brush.CreateSolidBrush(*brush);
      m_oldBrush = dc.SelectObject(&m_brush);
    }
  }
  // The DC's current pen with a brush of its own.
  PenAndBrush(CDC& dc, COLORREF brush) : m_dc(dc) {
    m_brush.CreateSolidBrush(brush);
    m_oldBrush = dc.SelectObject(&m_brush);
  }
  // The body runs before the members are destroyed, so pen and brush are out of the DC by the time
  // their own destructors run.
  ~PenAndBrush() {
    if (m_oldPen) m_dc.SelectObject(m_oldPen);
    if (m_oldBrush) m_dc.SelectObject(m_oldBrush);
  }
  // A copy would put the old objects back a second time, hence no copying.
  PenAndBrush(const PenAndBrush&) = delete;
  PenAndBrush& operator=(const PenAndBrush&) = delete;

 private:
  CDC& m_dc;
  CPen m_pen;
  CBrush m_brush;
  CPen* m_oldPen = nullptr;
  CBrush* m_oldBrush = nullptr;
};

}  // namespace

INT64 CAtmDta2DRnd2FidCnt00Basic::planeSlice(int plane) const {
  // A plane code that is neither coronal nor sagittal falls through to planeY, so callers check
  // the code first where that matters.
  if (!anaData) return 0;
  return plane == kPlaneCoronal ? anaData->planeZ : plane == kPlaneSagittal ? anaData->planeX : anaData->planeY;
}

int CAtmDta2DRnd2FidCnt00Basic::pixelOf(int plane, double x, double y, double z, double zoomFactor, int& px,
                                        int& py, int& slice) {
  px = py = slice = 0;
  if (!anaData) return 0;
  plane = resolvePlane(plane);
  // The drawing layers check their plane before they convert, so the box never comes from a paint.
  if (!warnUnlessViewPlane(plane)) return 0;
  const int k = planeSlot(plane);
  const CAnaDataqv& v = *anaData;
  // A negative factor stands for the plane's own zoom; fidCntPtMm2ImgPixelZoom passes -1 for this.
  const double f = zoomFactor < 0 ? planeZoom(plane) : zoomFactor;
  const CSphereqv& o = v.lftPstBtmMm;
  if (plane == kPlaneCoronal) {
    // imgLeft and imgTop are the pixel of head coordinate 0, not of the volume's corner. With x =
    // 20 mm, spacing 2, zoom 3 and imgLeft 100, px is 20 / 2 * 3 + 100 = 130. The vertical term is
    // subtracted because window y grows downward.
    px = static_cast<int>(x / v.spaceX * f + imgLeft[k]);
    py = static_cast<int>(imgTop[k] - y / v.spaceY * f);
    // The slice index, unlike the pixels, counts from the volume's corner: z = -10 with corner -90
    // and spacing 2 gives slice 40. It is not limited to the volume, so a caller has to compare it
    // with a real slice.
    slice = static_cast<int>((z - o.centreZ) / v.spaceZ);
  } else if (plane == kPlaneSagittal) {
    px = static_cast<int>(z / v.spaceZ * f + imgLeft[k]);
    py = static_cast<int>(imgTop[k] - y / v.spaceY * f);
    slice = static_cast<int>((x - o.centreX) / v.spaceX);
  } else {
    px = static_cast<int>(x / v.spaceX * f + imgLeft[k]);
    py = static_cast<int>(imgTop[k] - z / v.spaceZ * f);
    slice = static_cast<int>((y - o.centreY) / v.spaceY);
  }
  return 1;
}

int CAtmDta2DRnd2FidCnt00Basic::fidCntPtMm2ImgPixelZoom(int plane, double x, double y, double z, int& px, int& py,
                                                        int& slice) {
  return pixelOf(plane, x, y, z, -1, px, py, slice);
}

int CAtmDta2DRnd2FidCnt00Basic::fidCntPtMm2ImgPixel_NoZoom(int plane, double x, double y, double z, int& px,
                                                           int& py, int& slice) {
  // Only the scale is fixed at 1; the plane's image offset still applies.
  return pixelOf(plane, x, y, z, 1.0, px, py, slice);
}

int CAtmDta2DRnd2FidCnt00Basic::fidCntPtMm2ImgVoxel(double x, double y, double z, INT64& vx, INT64& vy, INT64& vz) {
  if (!anaData) return 0;
  const CAnaDataqv& v = *anaData;
  // The cast drops the fraction toward zero and no range is checked, so a point outside the volume
  // can give a negative or too large index.
  vx = static_cast<INT64>((x - v.lftPstBtmMm.centreX) / v.spaceX);
  vy = static_cast<INT64>((y - v.lftPstBtmMm.centreY) / v.spaceY);
  vz = static_cast<INT64>((z - v.lftPstBtmMm.centreZ) / v.spaceZ);
  return 1;
}

int CAtmDta2DRnd2FidCnt00Basic::imgVoxel2fidCntPtMm(INT64 vx, INT64 vy, INT64 vz, double& x, double& y, double& z) {
  if (!anaData) return 0;
  const CAnaDataqv& v = *anaData;
  // Gives the voxel's grid point, so going from mm to voxel and back loses the fraction: with
  // corner -90 and spacing 2, 1.5 mm becomes voxel 45 and returns as 0 mm.
  x = vx * v.spaceX + v.lftPstBtmMm.centreX;
  y = vy * v.spaceY + v.lftPstBtmMm.centreY;
  z = vz * v.spaceZ + v.lftPstBtmMm.centreZ;
  return 1;
}

int CAtmDta2DRnd2FidCnt00Basic::mousePt2ImgVxlFidCnt(CPoint pt, int plane, INT64& vx, INT64& vy, INT64& vz) {
  // On this return and the plane check below, the outputs keep the caller's values.
  if (!anaData) return 0;
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return 0;
  const CAnaDataqv& v = *anaData;
  int ox, oy, s;
  // The pixel of the volume's corner is voxel 0 on both in-plane axes, so the click can be
  // measured from it without going through millimetres.
  fidCntPtMm2ImgPixelZoom(plane, v.lftPstBtmMm.centreX, v.lftPstBtmMm.centreY, v.lftPstBtmMm.centreZ, ox, oy, s);
  const double f = planeZoom(plane);
  // With ox = 10 and zoom 2, a click at x = 31 gives 10.5, so voxel 10. Truncation toward zero
  // also makes a click less than one voxel before the corner count as voxel 0.
  const INT64 across = static_cast<INT64>((pt.x - ox) / f), up = static_cast<INT64>((oy - pt.y) / f);
  // A click fixes only two axes; the third is the slice now shown on that plane.
  if (plane == kPlaneCoronal) vx = across, vy = up, vz = v.planeZ;
  else if (plane == kPlaneSagittal) vz = across, vy = up, vx = v.planeX;
  else vx = across, vz = up, vy = v.planeY;
  return vx >= 0 && vx < v.dimX && vy >= 0 && vy < v.dimY && vz >= 0 && vz < v.dimZ ? 1 : 0;
}

int CAtmDta2DRnd2FidCnt00Basic::drawFidShape(CDC& dc, const CFiduciaryPtqv& pt, COLORREF colour, int px, int py,
                                             INT64 sliceOfPoint, int plane) {
  // With slice 40 shown, points on slices 39 to 41 are drawn; overlap2D lifts that limit. A point
  // left out this way still counts as handled and returns 1.
  if (!pt.overlap2D && std::llabs(planeSlice(plane) - sliceOfPoint) > 1) return 1;
  const int a = std::max(1, pt.size2D), r = a / 2;
  // Clears the high byte, so the value is a plain RGB colour.
  colour &= 0xFFFFFF;
  if (pt.ptShape == 1) {
    PenAndBrush tools(dc, 1, colour, &colour);
    dc.Ellipse(px - r, py - r, px + a, py + a);
  } else if (pt.ptShape == 4) {
    PenAndBrush tools(dc, std::max(1, a / 4), colour, nullptr);
    // Equal start and end points make Arc draw the whole ellipse, and unlike Ellipse it does not
    // fill it. The line then runs from the centre down by the point's size.
    dc.Arc(px - r, py - r, px + r, py + r, px + r, py, px + r, py);
    dc.MoveTo(px, py);
    dc.LineTo(px, py + a);
  } else {
    CBrush brush(colour);
    // The right and bottom edges are not filled, so the square is exactly a pixels wide: size 5 at
    // px 10 gives 8 to 13, which covers pixels 8 to 12.
    const CRect box(px - r, py - r, px - r + a, py - r + a);
    dc.FillRect(&box, &brush);
  }
  return 1;
}

int CAtmDta2DRnd2FidCnt00Basic::drawSnsSrcFidPts2FidCnt(CDC* dc, CFiduciaryPtqv* pt, COLORREF colour, int plane) {
  if (!dc || !pt || !pt->isSet || !anaData) return 0;
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return 0;
  // The plane becomes current even when the point then proves to lie too far from the slice to be
  // drawn.
  currentViewPlane = static_cast<UINT32>(plane);
  int px, py, s;
  fidCntPtMm2ImgPixelZoom(plane, pt->posXYZ[0], pt->posXYZ[1], pt->posXYZ[2], px, py, s);
  return drawFidShape(*dc, *pt, colour, px, py, s, plane);
}

int CAtmDta2DRnd2FidCnt00Basic::drawAnaVoxelFidPts2FidCnt(CDC* dc, CFiduciaryPtqv* pt, COLORREF colour, int plane) {
  if (!dc || !pt || !pt->isSet || !anaData) return 0;
  plane = resolvePlane(plane);
  if (!isViewPlane(plane)) return 0;
  currentViewPlane = static_cast<UINT32>(plane);
  const CAnaDataqv& v = *anaData;
  int ox, oy, s;
  // These points hold voxel indices, not millimetres, so they are scaled from the pixel of the
  // volume's corner.
  fidCntPtMm2ImgPixelZoom(plane, v.lftPstBtmMm.centreX, v.lftPstBtmMm.centreY, v.lftPstBtmMm.centreZ, ox, oy, s);
  const double f = planeZoom(plane);
  const int vx = static_cast<int>(pt->posXYZ[0]), vy = static_cast<int>(pt->posXYZ[1]),
            vz = static_cast<int>(pt->posXYZ[2]);
  int px, py;
  INT64 k;
  // With ox = 20, voxel 30 and zoom 2, px is 80. The index on the third axis is the point's slice
  // and goes to drawFidShape unscaled.
  if (plane == kPlaneCoronal) px = static_cast<int>(ox + vx * f), py = static_cast<int>(oy - vy * f), k = vz;
  else if (plane == kPlaneSagittal) px = static_cast<int>(ox + vz * f), py = static_cast<int>(oy - vy * f), k = vx;
  else px = static_cast<int>(ox + vx * f), py = static_cast<int>(oy - vz * f), k = vy;
  return drawFidShape(*dc, *pt, colour, px, py, k, plane);
}

int CAtmDta2DRnd2FidCnt00Basic::showSnsSrcFids2FidCnt(CDC* dc, CFiducialqv* set, int plane) {
  if (!dc || !set || !set->showFids || set->getTotalFiduciaryPts(true) <= 0) return 0;
  // Unset slots need no test here, since the drawing method returns 0 for them. The result 1 says
  // the set was shown, not that a point fell on this slice.
  for (int i = 0; i < 6; ++i) drawSnsSrcFidPts2FidCnt(dc, &set->fidPt[i], kSetColours[i], plane);
  return 1;
}

int CAtmDta2DRnd2FidCnt00Basic::showAnaVoxelFids2FidCnt(CDC* dc, CAnaDataqv* volume, int plane) {
  if (!volume) volume = anaData;
  if (!dc || !volume) return 0;
  CFiducialqv& set = volume->fiducialsVoxel;
  if (!set.showFids || set.getTotalFiduciaryPts(true) <= 0) return 0;
  // The points are placed on this renderer's slices, so its volume is the one they belong to.
  CAnaDataqv* shown = anaData;
  // drawAnaVoxelFidPts2FidCnt and the conversions under it read anaData, so the volume is swapped
  // in for the loop. No return may come between this line and the one that puts the old pointer
  // back.
  anaData = volume;
  for (int i = 0; i < 6; ++i) drawAnaVoxelFidPts2FidCnt(dc, &set.fidPt[i], kSetColours[i], plane);
  anaData = shown;
  return 1;
}

void CAtmDta2DRnd2FidCnt01Digit::makeTrackPointer() {
  // Creates the pointer once; a later call leaves its radius and centre alone.
  if (!trackPointer) {
    trackPointer = std::make_unique<CSphereqv>();
    trackPointer->radius = 16;
  }
}

int CAtmDta2DRnd2FidCnt01Digit::setDigitTrackPtrSize(float size) {
  makeTrackPointer();
  // The old radius is returned without its fraction. When the pointer did not exist yet, that is
  // the default 16.
  const int previous = static_cast<int>(trackPointer->radius);
  trackPointer->radius = size;
  return previous;
}

int CAtmDta2DRnd2FidCnt01Digit::setDisplayPlanes4DigitTrakPtr(float x, float y, float z) {
  if (!anaData) return 0;
  // The three slices through the point (head mm), each clamped into the volume.
  anaData->setDisplayPlanes4centerPt(x, y, z);
  // Display is switched on only when this call creates the pointer. Later positions leave
  // showTrackPointer alone, so a pointer the user has hidden stays hidden while tracking goes on.
  if (!trackPointer) {
    makeTrackPointer();
    showTrackPointer = true;
  }
  // The centre is kept in voxels, read back from the planes after clamping. showDigitPtr depends
  // on this: it compares the centre with slice indices and scales it by zoom alone.
  trackPointer->centreX = static_cast<double>(anaData->planeX);
  trackPointer->centreY = static_cast<double>(anaData->planeY);
  trackPointer->centreZ = static_cast<double>(anaData->planeZ);
  return 1;
}

int CAtmDta2DRnd2FidCnt01Digit::showDigit(CDC* dc, int x0, int y0, float zoom, int plane, int slice) {
  if (!showDigitOverlay || !digitData) return 0;
  // The plane is resolved once for all layers, while a slice of -1 is resolved by each layer
  // itself. Later layers paint over earlier ones, so the pointer ends up on top.
  plane = resolvePlane(plane);
  if (showShapePts) showDigitShape(dc, x0, y0, zoom, plane, slice);
  if (showSensorPts) showDigitSensor(dc, x0, y0, zoom, plane, slice);
  if (showFiducialPts) showDigitFiduciaryPts(dc, x0, y0, zoom, plane, slice);
  if (showTrackPointer) showDigitPtr(dc, x0, y0, zoom, plane, slice);
  return 1;
}

namespace {

// Where a centre-relative point (mm) lies on a plane: its slice index and in-plane voxel
// position (vertical already flipped), with or without the half-dimension offset.
struct PlacedPoint {
  INT64 slice;
  INT64 across, up;
};

PlacedPoint place(const CAnaDataqv& v, int plane, double x, double y, double z, bool centred) {
  // The slice index drops the fraction before the half dimension is added, whereas pos adds first
  // and drops it once. For p / s = -2.5 and n = 256, idx gives -2 + 128 = 126, but pos gives
  // 125.5, cut to 125.
  const auto idx = [centred](double p, double s, INT64 n) {
    return centred ? static_cast<INT64>(static_cast<INT64>(p / s) + n * 0.5) : static_cast<INT64>(p / s);
  };
  const auto pos = [centred](double p, double s, INT64 n) {
    return centred ? static_cast<INT64>(p / s + n * 0.5) : static_cast<INT64>(p / s);
  };
  // Subtracting from the dimension turns the upward axis into a distance from the top edge, as
  // window y needs.
  if (plane == kPlaneCoronal) return {idx(z, v.spaceZ, v.dimZ), pos(x, v.spaceX, v.dimX), v.dimY - pos(y, v.spaceY, v.dimY)};
  if (plane == kPlaneSagittal) return {idx(x, v.spaceX, v.dimX), pos(z, v.spaceZ, v.dimZ), v.dimY - pos(y, v.spaceY, v.dimY)};
  return {idx(y, v.spaceY, v.dimY), pos(x, v.spaceX, v.dimX), v.dimZ - pos(z, v.spaceZ, v.dimZ)};
}

INT64 fixedDim(const CAnaDataqv& v, int plane) {
  // The number of slices across the plane, the upper limit for PlacedPoint::slice.
  return plane == kPlaneCoronal ? v.dimZ : plane == kPlaneSagittal ? v.dimX : v.dimY;
}

}  // namespace

int CAtmDta2DRnd2FidCnt01Digit::showDigitShape(CDC* dc, int x0, int y0, float zoom, int plane, int slice) {
  if (!dc || !anaData || !isViewPlane(plane) || digitData->shapes.lastIndex < 0) return 0;
  int count = 0;
  CDigitPtqv* pts = digitData->getShapePts(count);
  if (!pts || count <= 0) return 0;
  if (slice == -1) slice = static_cast<int>(planeSlice(plane));
  // The radius is in pixels and does not follow the zoom; only the centre does.
  const int r = std::max(1, static_cast<int>(digitData->shapeRadius));
  PenAndBrush tools(*dc, 0xFFFF00);
  for (int i = 0; i < count; ++i) {
    const CLxyzRxyz& p = pts[i].location[1];
    const PlacedPoint q = place(*anaData, plane, p.x, p.y, p.z, true);
    // A point outside the volume is dropped before its distance to the slice counts, so slice 0
    // does not pick up a point at index -1.
    if (q.slice < 0 || q.slice >= fixedDim(*anaData, plane) || std::llabs(slice - q.slice) > 1) continue;
    const int cx = static_cast<int>(q.across * zoom + x0), cy = static_cast<int>(q.up * zoom + y0);
    dc->Ellipse(cx - r, cy - r, cx + r, cy + r);
  }
  return 1;
}

int CAtmDta2DRnd2FidCnt01Digit::showDigitSensor(CDC* dc, int x0, int y0, float zoom, int plane, int slice) {
  if (!dc || !anaData || !isViewPlane(plane) || digitData->sensors.lastIndex < 0) return 0;
  int count = 0;
  CDigitPtqv* pts = digitData->getSensorPts(count);
  if (!pts || count <= 0) return 0;
  if (slice == -1) slice = static_cast<int>(planeSlice(plane));
  const int r = std::max(1, static_cast<int>(digitData->sensorRadius));
  PenAndBrush tools(*dc, 0x0000FF);
  for (int i = 0; i < count; ++i) {
    const CLxyzRxyz& p = pts[i].location[1];
    // Sensors are placed without the half-dimension offset: at spacing 2, x = 30 mm is voxel 15,
    // where a shape point in a volume 256 wide would be at 143.
    const PlacedPoint q = place(*anaData, plane, p.x, p.y, p.z, false);
    if (std::llabs(slice - q.slice) > 1) continue;
    const int cx = static_cast<int>(q.across * zoom + x0), cy = static_cast<int>(q.up * zoom + y0);
    dc->Ellipse(cx - r, cy - r, cx + r, cy + r);
  }
  return 1;
}

int CAtmDta2DRnd2FidCnt01Digit::drawDigitFiduciaryPts(CDC* dc, int x0, int y0, float zoom, int plane, int slice,
                                                      CLxyzRxyz* location, COLORREF colour) {
  if (!dc || !anaData || !location) return 0;
  // Half the length of each stroke; unlike the dots, the cross grows with the zoom.
  const int e = static_cast<int>(zoom * digitData->fiducialCrossSize);
  if (e < 0) return 0;
  const PlacedPoint q = place(*anaData, plane, location->x, location->y, location->z, true);
  if (q.slice < 0 || q.slice >= fixedDim(*anaData, plane) || std::llabs(slice - q.slice) > 1) return 0;
  const int px = static_cast<int>(q.across * zoom + x0), py = static_cast<int>(q.up * zoom + y0);
  PenAndBrush tools(*dc, static_cast<int>(digitData->pointerPenWidth), colour, nullptr);
  dc->MoveTo(px - e, py);
  dc->LineTo(px + e, py);
  dc->MoveTo(px, py - e);
  dc->LineTo(px, py + e);
  return 1;
}

int CAtmDta2DRnd2FidCnt01Digit::showDigitFiduciaryPts(CDC* dc, int x0, int y0, float zoom, int plane, int slice) {
  if (!dc || !anaData || !isViewPlane(plane) || digitData->fiducials.lastIndex < 0) return 0;
  int count = 0;
  CDigitPtqv* pts = digitData->getFiducialPts(count);
  if (!pts || count <= 0) return 0;
  if (slice == -1) slice = static_cast<int>(planeSlice(plane));
  // There are six colours, so further points are not drawn.
  const int n = std::min(count, 6);
  for (int i = 0; i < n; ++i)
    drawDigitFiduciaryPts(dc, x0, y0, zoom, plane, slice, &pts[i].location[1], kDigitColours[i]);
  // Fewer than six points are still drawn, but the result is then 0.
  return n == 6 ? 1 : 0;
}

int CAtmDta2DRnd2FidCnt01Digit::showDigitPtr(CDC* dc, int x0, int y0, float zoom, int plane, int slice) {
  if (!dc || !trackPointer || !showTrackPointer || !anaData || !anaData->get3DPtData() || !isViewPlane(plane))
    return 0;
  if (slice == -1) slice = static_cast<int>(planeSlice(plane));
  const CAnaDataqv& v = *anaData;
  const double c[3] = {std::trunc(trackPointer->centreX), std::trunc(trackPointer->centreY),
                       std::trunc(trackPointer->centreZ)};
  // The radius here only sets how far the direction line reaches, at least 3 voxels; the disc
  // takes its size from pointerSize.
  const double radius = std::max(3.0, std::trunc(trackPointer->radius));
  const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  double d[3] = {c[0], c[1], c[2]};
  // d lies beyond the centre on the ray from voxel (0, 0, 0). For c = (30, 40, 0) the length is
  // 50, so radius 16 gives (39.6, 52.8, 0). At length 0 there is no direction: d stays equal to c
  // and no division by zero occurs.
  if (length > 0)
    for (int i = 0; i < 3; ++i) d[i] = c[i] + c[i] / length * radius;
  // Projects a voxel position onto the plane, writes its pixel and returns its slice index.
  const auto map = [&](const double* p, int& px, int& py) -> INT64 {
    if (plane == kPlaneCoronal) {
      px = static_cast<int>(p[0] * zoom + x0), py = static_cast<int>((v.dimY - p[1]) * zoom + y0);
      return static_cast<INT64>(p[2]);
    }
    if (plane == kPlaneSagittal) {
      px = static_cast<int>(p[2] * zoom + x0), py = static_cast<int>((v.dimY - p[1]) * zoom + y0);
      return static_cast<INT64>(p[0]);
    }
    px = static_cast<int>(p[0] * zoom + x0), py = static_cast<int>((v.dimZ - p[2]) * zoom + y0);
    return static_cast<INT64>(p[1]);
  };
  int px, py, ex, ey;
  // The pointer shows on its exact slice only, without the one-slice margin of the other layers.
  // The slice of d is ignored, as only its projection is drawn.
  if (map(c, px, py) != slice) return 0;
  map(d, ex, ey);
  const COLORREF red = 0x0000FF;
  PenAndBrush tools(*dc, static_cast<int>(digitData->pointerPenWidth), red, &red);
  const int s = static_cast<int>(digitData->pointerSize), half = s / 2;
  dc->Ellipse(px - half, py - half, px + half, py + half);
  // Style 2 adds a cross reaching 8 times the size each way, 32 pixels for size 4; style 3 adds
  // the direction line; other styles show the disc alone.
  if (digitData->pointerStyle == 2) {
    dc->MoveTo(px - 8 * s, py);
    dc->LineTo(px + 8 * s, py);
    dc->MoveTo(px, py - 8 * s);
    dc->LineTo(px, py + 8 * s);
  } else if (digitData->pointerStyle == 3) {
    dc->MoveTo(px, py);
    dc->LineTo(ex, ey);
  }
  return 1;
}
