// Network and coherence-link overlays.
#include "display/slice_renderer/AtmDta2DRnd2FidCnt07Net.h"

#include "afxui/DC.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "source/source_coherence/SrcCohData.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <cmath>

namespace {

// Draws connectivity networks over a slice as lines with optional arrowheads and end discs. One
// class walks pairs of grid voxels and reads their values from a matrix; the other walks a list of
// point pairs given in millimetres. Both filter by threshold, convert the ends to zoomed pixels,
// draw through the same two static helpers and stop at a maximum count. The count is one shared
// member that each drawing pass resets once its early checks succeed, so it describes the latest
// pass of either kind.
constexpr COLORREF kGrey = RGB(125, 125, 125), kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0), kMagenta = RGB(255, 0, 255);

// The order single, positive, negative is what drawConnection indexes. The pens are starting
// values, since drawConnection re-creates the one it uses with its own width and colour; the
// brushes are used as made here.
void makePens(CPen pens[3], CBrush& start, CBrush& end) {
  pens[0].CreatePen(PS_SOLID, 1, kGrey);
  pens[1].CreatePen(PS_SOLID, 1, kRed);
  pens[2].CreatePen(PS_SOLID, 1, kGreen);
  start.CreateSolidBrush(kYellow);
  end.CreateSolidBrush(kMagenta);
}

// The integer part of an arrowhead offset; rounding noise of the angle (sin of pi is not 0 in
// doubles) must not move an exact offset such as -15 to -14.
int offsetPart(double v) { return static_cast<int>(std::trunc(std::round(v * 1e6) / 1e6)); }

// Index of the axis across a plane (0 x, 1 y, 2 z), and of the columns and rows; false for
// another code.
bool planeAxes(int plane, int& across, int& colAxis, int& rowAxis) {
  // The axis numbers index the spacing, origin, step and size arrays alike. In the coronal plane,
  // for example, z runs across while x gives columns and y gives rows.
  if (plane == kPlaneCoronal) across = 2, colAxis = 0, rowAxis = 1;
  else if (plane == kPlaneSagittal) across = 0, colAxis = 2, rowAxis = 1;
  else if (plane == kPlaneAxial) across = 1, colAxis = 0, rowAxis = 2;
  else return false;
  return true;
}

}  // namespace

CAtmDta2DRnd2FidCnt07NetGtSw::CAtmDta2DRnd2FidCnt07NetGtSw() { makePens(netPens, netStartBrush, netEndBrush); }
CAtmDta2DRnd2FidCnt07NetGtSw::~CAtmDta2DRnd2FidCnt07NetGtSw() = default;

// Without bySign the value plays no part in the colour. With it, a value of 0 counts as positive.
void CAtmDta2DRnd2FidCnt07NetGtSw::drawConnection(CDC* dc, CPen pens[3], int xs, int ys, int xe, int ye, int width,
                                                  bool bySign, COLORREF single, COLORREF negative,
                                                  COLORREF positive, bool arrows, double value) {
  CPen& pen = !bySign ? pens[0] : value < 0 ? pens[2] : pens[1];
  const COLORREF colour = !bySign ? single : value < 0 ? negative : positive;
  // The old pen has to be deleted before the object can hold a new one. That works because the
  // previous pen is selected back at the end of each call, so this one is not in use by the device
  // context.
  pen.DeleteObject();
  pen.CreatePen(PS_SOLID, width, colour);
  CPen* previous = dc->SelectObject(&pen);
  dc->MoveTo(xs, ys);
  dc->LineTo(xe, ye);
  if (arrows) {
    // The angle points from the end back to the start, so the head opens towards the start. For a
    // line from (0, 0) to (100, 0) the angle is pi, and the two strokes end at (70, -15) and (70,
    // 15).
    const double a = std::atan2(static_cast<double>(ys - ye), static_cast<double>(xs - xe));
    const double c = std::cos(a), s = std::sin(a);
    dc->MoveTo(xe, ye);
    dc->LineTo(xe + offsetPart(30 * c - 15 * s), ye + offsetPart(30 * s + 15 * c));
    dc->MoveTo(xe, ye);
    dc->LineTo(xe + offsetPart(15 * s + 30 * c), ye - offsetPart(15 * c - 30 * s));
  }
  dc->SelectObject(previous);
}

// The end disc is drawn second and covers the start disc where they overlap. The outline uses
// whatever pen the device context holds, not the connection's pen.
void CAtmDta2DRnd2FidCnt07NetGtSw::drawEndDiscs(CDC* dc, CBrush& start, CBrush& end, int xs, int ys, int xe, int ye,
                                                int r) {
  CBrush* previous = dc->SelectObject(&start);
  dc->Ellipse(xs - r, ys - r, xs + r, ys + r);
  dc->SelectObject(&end);
  dc->Ellipse(xe - r, ye - r, xe + r, ye + r);
  dc->SelectObject(previous);
}

// The negative colour comes from colorSuppress and the positive one from colorActive.
int CAtmDta2DRnd2FidCnt07NetGtSw::drawVntConnectLine(int xs, int ys, int xe, int ye, int width, CDC* dc,
                                                     CVolumSourcCoherencImagqv* image, double value) {
  drawConnection(dc, netPens, xs, ys, xe, ye, width, image->connectColor != 0,
                 static_cast<COLORREF>(image->colorBasic), static_cast<COLORREF>(image->colorSuppress),
                 static_cast<COLORREF>(image->colorActive), image->connectDirection != 0, value);
  return 1;
}

int CAtmDta2DRnd2FidCnt07NetGtSw::drawVntConnectSrcPts(int xs, int ys, int xe, int ye, int radius, CDC* dc) {
  drawEndDiscs(dc, netStartBrush, netEndBrush, xs, ys, xe, ye, radius);
  return 1;
}

int CAtmDta2DRnd2FidCnt07NetGtSw::showVntOverMri(CDC* dc, CVolumSourcCoherencImagqv* image, int plane) {
  if (!image || !dc) return 0;
  return image->netSliceMode == 1 ? showVntOverMri_OnSlice(dc, image, plane)
                                  : showVntOverMri_AllSlice(dc, image, plane);
}

int CAtmDta2DRnd2FidCnt07NetGtSw::showVntOverMri_OnSlice(CDC* dc, CVolumSourcCoherencImagqv* image, int plane) {
  return showVnt(dc, image, plane, true);
}

int CAtmDta2DRnd2FidCnt07NetGtSw::showVntOverMri_AllSlice(CDC* dc, CVolumSourcCoherencImagqv* image, int plane) {
  return showVnt(dc, image, plane, false);
}

// Common body of both views: it sets up the grid-to-pixel mapping, then passes source and target
// cells to the pair function until the loops end or the limit is reached.
int CAtmDta2DRnd2FidCnt07NetGtSw::showVnt(CDC* dc, CVolumSourcCoherencImagqv* image, int plane, bool onSlice) {
  if (!image || !dc || !anaData) return 0;
  plane = resolvePlane(plane);
  int across, colAxis, rowAxis;
  if (!planeAxes(plane, across, colAxis, rowAxis)) return 0;
  double** rows = image->getTimeSliceData(-1);
  if (!rows) return 0;
  currentViewPlane = static_cast<UINT32>(plane);
  connectCount = 0;
  const CAnaDataqv& v = *anaData;
  const INT64 n[3] = {image->sizeW, image->sizeH, image->sizeD};
  const double space[3] = {v.spaceX, v.spaceY, v.spaceZ};
  const double origin[3] = {image->samOriginal.centreX, image->samOriginal.centreY, image->samOriginal.centreZ};
  // An empty grid or unusable spacing is treated as a network with nothing to draw, hence 1. The
  // negated comparisons also reject NaN.
  for (int a = 0; a < 3; ++a)
    if (n[a] <= 0 || !(space[a] > 0) || !(image->samStep[a] > 0)) return 1;
  const double f = planeZoom(plane);
  // Pixels per grid step: a step of 5 mm at a spacing of 1 mm and zoom 2 gives 10 pixels.
  const double cw = image->samStep[colAxis] / space[colAxis] * f, ch = image->samStep[rowAxis] / space[rowAxis] * f;
  int px0, py0, s;
  fidCntPtMm2ImgPixelZoom(plane, origin[0], origin[1], origin[2], px0, py0, s);

  const INT64 nyz = n[1] * n[2];
  // The z index runs fastest. For a 10 x 12 x 8 grid, cell (1, 2, 3) has index 96 + 16 + 3 = 115;
  // the matrix uses this index for both row and column.
  const auto indexOf = [&](const INT64 g[3]) { return g[0] * nyz + g[1] * n[2] + g[2]; };
  const auto pointOf = [&](const INT64 g[3], int& x, int& y) {
    x = pixelPart(g[colAxis] * cw + px0);
    // Image y runs down while the grid row runs up, hence the subtraction.
    y = pixelPart(py0 - g[rowAxis] * ch);
  };
  const double threshold = image->netThreshold[0];
  const int width = pixelPart(image->connectSize);
  // Discs keep the unweighted size even when line widths follow the value.
  const int radius = width;
  // Draws one pair; false once the maximum number of connections is reached.
  const auto pair = [&](const INT64 src[3], const INT64 dst[3]) {
    const double value = rows[indexOf(src)][indexOf(dst)];
    // Written as a negation so that a NaN value is skipped too.
    if (!(std::fabs(value) >= threshold)) return true;
    // Tested before drawing, so a maximum of 0 draws nothing.
    if (connectCount >= image->connectMax) return false;
    int xs, ys, xe, ye;
    pointOf(src, xs, ys);
    pointOf(dst, xe, ye);
    if (image->showConnect) {
      const int w = image->connectWeighted ? pixelPart(image->getConnectSz4CohValue(value)) : width;
      drawVntConnectLine(xs, ys, xe, ye, w, dc, image, value);
    }
    if (image->showSources) drawVntConnectSrcPts(xs, ys, xe, ye, radius, dc);
    // Counts a pair that passed the threshold even if both lines and discs are switched off.
    ++connectCount;
    return connectCount < image->connectMax;
  };

  if (onSlice) {
    const INT64 slice[3] = {v.planeX, v.planeY, v.planeZ};
    const double corner[3] = {v.lftPstBtmMm.centreX, v.lftPstBtmMm.centreY, v.lftPstBtmMm.centreZ};
    // Position of the slice in grid steps from the grid origin: slice 60, spacing 1, corner -100,
    // origin -70 and step 5 give (60 - 100 + 70) / 5 = 6.
    const double q = (slice[across] * space[across] + corner[across] - origin[across]) / image->samStep[across];
    // The range is checked before the cast because converting NaN or a huge value to an integer is
    // undefined. Values between -1 and 0 truncate to layer 0.
    if (!std::isfinite(q) || q <= -1 || q >= static_cast<double>(n[across])) return 1;
    const INT64 fixed = static_cast<INT64>(q);
    if (fixed < 0 || fixed >= n[across]) return 1;
    INT64 src[3], dst[3];
    // Both ends stay on this one layer, so connections that leave it are not drawn in this view.
    src[across] = dst[across] = fixed;
    for (INT64 sa = 0; sa < n[colAxis]; ++sa)
      for (INT64 sb = 0; sb < n[rowAxis]; ++sb) {
        src[colAxis] = sa, src[rowAxis] = sb;
        for (INT64 ta = 0; ta < n[colAxis]; ++ta)
          for (INT64 tb = 0; tb < n[rowAxis]; ++tb) {
            dst[colAxis] = ta, dst[rowAxis] = tb;
            if (!pair(src, dst)) return 1;
          }
      }
    return 1;
  }
  // Visits each ordered pair, including a cell with itself, so 1000 cells mean a million pairs.
  // When the limit stops the loops, the connections kept are the first in grid order, not the
  // strongest.
  INT64 src[3], dst[3];
  for (src[0] = 0; src[0] < n[0]; ++src[0])
    for (src[1] = 0; src[1] < n[1]; ++src[1])
      for (src[2] = 0; src[2] < n[2]; ++src[2])
        for (dst[0] = 0; dst[0] < n[0]; ++dst[0])
          for (dst[1] = 0; dst[1] < n[1]; ++dst[1])
            for (dst[2] = 0; dst[2] < n[2]; ++dst[2])
              if (!pair(src, dst)) return 1;
  return 1;
}

CAtmDta2DRnd2FidCnt07VirtWaveNet::CAtmDta2DRnd2FidCnt07VirtWaveNet() {
  makePens(cohPens, cohStartBrush, cohEndBrush);
}
CAtmDta2DRnd2FidCnt07VirtWaveNet::~CAtmDta2DRnd2FidCnt07VirtWaveNet() = default;

int CAtmDta2DRnd2FidCnt07VirtWaveNet::drawSwntConnectLine(int xs, int ys, int xe, int ye, int width, CDC* dc,
                                                          CSrcCohFaceqv* set, double value) {
  // Any non-zero drawMode2D turns on colouring by sign, while showSwntOverMri limits the view to
  // the slice just for mode 1.
  drawConnection(dc, cohPens, xs, ys, xe, ye, width, set->drawMode2D != 0, set->linkColour, set->negColour,
                 set->posColour, set->showArrows2D != 0, value);
  return 1;
}

int CAtmDta2DRnd2FidCnt07VirtWaveNet::drawSwntConnectSrcPts(int xs, int ys, int xe, int ye, int radius, CDC* dc) {
  drawEndDiscs(dc, cohStartBrush, cohEndBrush, xs, ys, xe, ye, radius);
  return 1;
}

int CAtmDta2DRnd2FidCnt07VirtWaveNet::showSwntOverMri(CDC* dc, CSrcCohFaceqv* set, int plane) {
  if (!set || !dc) return 0;
  return set->drawMode2D == 1 ? showSwntOverMri_OnSlice(dc, set, plane) : showSwntOverMri_AllSlice(dc, set, plane);
}

int CAtmDta2DRnd2FidCnt07VirtWaveNet::showSwntOverMri_OnSlice(CDC* dc, CSrcCohFaceqv* set, int plane) {
  return showSwnt(dc, set, plane, true);
}

int CAtmDta2DRnd2FidCnt07VirtWaveNet::showSwntOverMri_AllSlice(CDC* dc, CSrcCohFaceqv* set, int plane) {
  return showSwnt(dc, set, plane, false);
}

// Unlike the grid network, each end is a free point in millimetres and is converted to pixels on
// its own.
int CAtmDta2DRnd2FidCnt07VirtWaveNet::showSwnt(CDC* dc, CSrcCohFaceqv* set, int plane, bool onSlice) {
  if (!set || !dc || !anaData) return 0;
  plane = resolvePlane(plane);
  int across, colAxis, rowAxis;
  if (!planeAxes(plane, across, colAxis, rowAxis)) return 0;
  currentViewPlane = static_cast<UINT32>(plane);
  connectCount = 0;
  const CAnaDataqv& v = *anaData;
  const double space[3] = {v.spaceX, v.spaceY, v.spaceZ};
  const double corner[3] = {v.lftPstBtmMm.centreX, v.lftPstBtmMm.centreY, v.lftPstBtmMm.centreZ};
  const INT64 slice[3] = {v.planeX, v.planeY, v.planeZ};
  // Millimetre position of the current slice along the across axis: slice 60, spacing 1 and corner
  // -100 give -40.
  const double position = slice[across] * space[across] + corner[across];
  // Within one slice: the integer part of (slice position - coordinate) / spacing is -1, 0 or 1.
  const auto near = [&](const double* p) {
    // With position -40 and spacing 2, a point at -43 gives 1.5 and is near, while one at -44.5
    // gives 2.25 and is not.
    const double q = (position - p[across]) / space[across];
    return std::isfinite(q) && q > -2 && q < 2;
  };
  const INT64 total = set->getCohDataPtsTotal();
  for (INT64 i = 0; i < total; ++i) {
    const CSrcCohDataqv* p = set->getSrcCohData(i);
    // Pairs drawn before a missing entry stay on the device context and in the count.
    if (!p) return 0;
    const double value = p->getCohV(set->crntSlice);
    if (!p->show || set->cohThreshold > std::fabs(value)) continue;
    // One near end is enough to keep a pair, so links that leave the slice are shown as well.
    if (onSlice && !near(p->position1) && !near(p->position2)) continue;
    // Covers a maximum of 0; the check after the increment ends the loop once the last allowed
    // pair is drawn.
    if (connectCount >= set->maxLinks2D) break;
    int xs, ys, xe, ye, s;
    fidCntPtMm2ImgPixelZoom(plane, p->position1[0], p->position1[1], p->position1[2], xs, ys, s);
    fidCntPtMm2ImgPixelZoom(plane, p->position2[0], p->position2[1], p->position2[2], xe, ye, s);
    if (set->showLinks2D) {
      const int w = set->linkSizeByValue2D ? set->getLinkSize4CohValue2D(value) : set->linkSize2D;
      drawSwntConnectLine(xs, ys, xe, ye, w, dc, set, value);
    }
    if (set->showHubs2D) drawSwntConnectSrcPts(xs, ys, xe, ye, set->hubSize2D, dc);
    if (++connectCount >= set->maxLinks2D) break;
  }
  return 1;
}
