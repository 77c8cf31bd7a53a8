// Display queries of a network image: value colours, link sizes, the coherence range and the
// colour legend for the 2D views; point queries, display limits and colours for the 3D views.
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/SrcImagShowCommon.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"

#include <algorithm>
#include <cmath>

namespace {

// A colour channel: truncated toward zero and brought into 0 .. 255 (not a number: 0).
int channel(double v) {
  // The range is tested before the cast because converting a double that does not fit an int is
  // undefined in C++.
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<int>(v);
}

// Red goes into the low byte and blue into the third, the layout of a Windows COLORREF: rgb(255,
// 128, 0) is 255 + 128 * 256 = 33023.
unsigned int rgb(double red, double green, double blue) {
  return static_cast<unsigned int>(channel(red)) | (static_cast<unsigned int>(channel(green)) << 8) |
         (static_cast<unsigned int>(channel(blue)) << 16);
}

// Index into a ramp of top + 1 colours of a value offset beyond its cut, over the range from the
// cut to the extreme (both of the same sign). A range that is empty or has the other sign puts
// the value beyond the extreme: the end of the ramp.
int rampIndex(double offset, double range, int top) {
  if (!(range > 0)) return top;
  // With top 255, range 4 and offset 1 this is 63.75, which truncates to entry 63.
  const double f = top / range * offset;
  // Written as a negation so that NaN also ends at top; the index can then never leave the table.
  if (!(f < top)) return top;
  return f > 0 ? static_cast<int>(f) : 0;
}

// Intensity 0 .. 255 of one value for the two- and three-value colours: its distance beyond a
// cut over that cut's range to the extreme; an empty range gives 0.
int intensity(double v, double cutActive, double cutSuppress, double activeRange, double suppressRange, double ratio) {
  double i = 0;
  if (v > cutActive) {
    // With v 3, cut 2 and extreme 4 this is 1 * 255 / 2 = 127.5. The ratio is applied before
    // truncation, so ratio 1 gives 127 and ratio 2 gives 255. Values between the cuts stay 0.
    if (activeRange != 0) i = std::fabs(v - cutActive) * 255 / std::fabs(activeRange);
  } else if (v < cutSuppress) {
    if (suppressRange != 0) i = std::fabs(cutSuppress - v) * 255 / std::fabs(suppressRange);
  }
  return channel(i * ratio);
}

// Accepts a null pointer, so the point queries below can clear their output without checking it
// first.
template <class T>
void zero3(T* out) {
  if (out) out[0] = out[1] = out[2] = 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 2D

double** CVolumSourcCoherencImag04Show2D::getSam2DView(double& step, double& originX, double& originY, double& originZ,
                                                       int64_t& w, int64_t& h, int64_t& d) {
  // Without a current slice the output arguments are left unset, so callers must test the returned
  // pointer before using them.
  if (!crntSliceData) return nullptr;
  step = samStep[0];
  originX = samOriginal.centreX;
  originY = samOriginal.centreY;
  originZ = samOriginal.centreZ;
  w = sizeW;
  h = sizeH;
  d = sizeD;
  // Hands out the image's own rows, not a copy: writing through them changes the image.
  return crntSliceData;
}

// Maps the magnitude linearly from netThreshold[0] .. cohRangeMax onto linkSizeMin .. linkSizeMax.
// With a range of 2 to 10 and sizes 1 to 5, the value -6 gives (6 - 2) * 4 / 8 + 1 = 3. Values
// outside the range get the nearer end size.
double CVolumSourcCoherencImag04Show2D::getConnectSz4CohValue(double v) const {
  const double lo = netThreshold[0], hi = cohRangeMax;
  // Guards the division below; an empty, reversed or NaN range gives the neutral size 1.
  if (!(hi - lo > 0)) return 1.0;
  double size = (std::fabs(v) - lo) * (linkSizeMax - linkSizeMin) / (hi - lo) + linkSizeMin;
  if (size < linkSizeMin) size = linkSizeMin;
  if (size > linkSizeMax) size = linkSizeMax;
  return size;
}

// Sets the range and threshold that getConnectSz4CohValue reads, from the magnitudes of one slice.
// If every value is skipped, all three become 0, and that method then returns 1.0 for any value.
int CVolumSourcCoherencImag04Show2D::autoFitColor2Sci(int excludeDiagonal) {
  if (!netTimVxlData || timeSliceTotal < 1) return 0;
  // The clamp brings a timeSliceID that is out of range to the nearest existing slice.
  double** rows = netTimVxlData[std::clamp<int64_t>(timeSliceID, 0, timeSliceTotal - 1)];
  if (!rows) return 0;
  const int64_t n = getSizeWHD();
  bool found = false;
  double least = 0, greatest = 0;
  for (int64_t i = 0; i < n; ++i) {
    const double* row = rows[i];
    for (int64_t j = 0; j < n; ++j) {
      if (excludeDiagonal && i == j) continue;
      const double a = std::fabs(row[j]);
      // A NaN taken as the first value would stay in both ends, because every later comparison
      // with it is false.
      if (std::isnan(a)) continue;
      if (!found) {
        least = greatest = a;
        found = true;
      } else if (a < least) {
        least = a;
      } else if (a > greatest) {
        greatest = a;
      }
    }
  }
  cohRangeMin = least;
  cohRangeMax = greatest;
  // The midpoint of the magnitudes: 2 and 10 give 6, so links below 6 are drawn at the smallest
  // size.
  netThreshold[0] = (least + greatest) / 2;
  return 1;
}

unsigned int CVolumSourcCoherencImag04Show2D::getRGB4VoxelV1D1(double v) {
  if (samShown == 0 || !crntSliceData) return 0;
  const double cut = cutActive[0], cutS = cutSuppress[0];
  switch (colorMode) {
    case 0:
      return static_cast<unsigned int>(colorBasic);
    case 1:
      // Both cuts are exclusive: a value equal to a cut counts as lying between them and is black.
      if (v > cut) return static_cast<unsigned int>(colorActive);
      if (v < cutS) return static_cast<unsigned int>(colorSuppress);
      return 0;
    case 2:
    case 3:
    case 4: {
      // The last index of the chosen ramp: mode 4 uses the 768-entry tables, modes 2 and 3 the
      // 256-entry ones.
      const int top = colorMode == 4 ? 767 : 255;
      const DWORD* act = colorMode == 2 ? indexColor.red256 : (colorMode == 3 ? indexColor.hot256 : indexColor.hot768);
      const DWORD* sup =
          colorMode == 2 ? indexColor.blue256 : (colorMode == 3 ? indexColor.cold256 : indexColor.cold768);
      if (v > cut) {
        // Modes 3 and 4 saturate at the display limit, while mode 2 ignores it and runs up to
        // samMax. With cut 2, limit 6 and samMax 10, the value 6 takes entry 255 in mode 3 but
        // entry 127 in mode 2.
        if (colorMode != 2 && v >= limitActive[0]) return act[top];
        return act[rampIndex(v - cut, samMax[0] - cut, top)];
      }
      if (v < cutS) {
        if (colorMode != 2 && v <= limitSuppress[0]) return sup[top];
        // Offset and range are both measured downward from the cut, so both are positive as
        // rampIndex needs: cut -2, samMin -10 and value -4 give 2 of 8, entry 63.
        return sup[rampIndex(cutS - v, cutS - samMin[0], top)];
      }
      return 0;
    }
    default:
      return 0;
  }
}

unsigned int CVolumSourcCoherencImag04Show2D::getRGB4VoxelV1D2all(double a, double b) {
  if (samShown == 0 || !crntSliceData) return 0;
  const double v[2] = {a, b};
  int ch[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    const double act = samMax[k] - cutActive[k], sup = samMin[k] - cutSuppress[k];
    // One empty range in either component blacks out the whole colour, unlike the three-value
    // version, where only that component's share becomes 0.
    if (act == 0 || sup == 0) return 0;
    ch[k] = intensity(v[k], cutActive[k], cutSuppress[k], act, sup, colorRatio[k]);
  }
  // The first value drives red and the second green: channels 200 and 100 give 200 + 25600 =
  // 25800. A channel sum of 0 or 1 is treated as black.
  return ch[0] + ch[1] > 1 ? static_cast<unsigned int>(ch[0] + 256 * ch[1]) : 0;
}

unsigned int CVolumSourcCoherencImag04Show2D::getRGB4VoxelV1D3all(double a, double b, double c) {
  if (samShown == 0 || !crntSliceData) return 0;
  const double v[3] = {a, b, c};
  int ch[3] = {0, 0, 0};
  for (int k = 0; k < 3; ++k) {
    const double act = samMax[k] - cutActive[k], sup = samMin[k] - cutSuppress[k];
    ch[k] = intensity(v[k], cutActive[k], cutSuppress[k], act, sup, colorRatio[k]);
  }
  return ch[0] + ch[1] + ch[2] > 1 ? static_cast<unsigned int>(ch[0] + 256 * ch[1] + 65536 * ch[2]) : 0;
}

void CVolumSourcCoherencImag04Show2D::clampShowComponent() { showComponentID = std::clamp(showComponentID, 0, 2); }

unsigned int CVolumSourcCoherencImag04Show2D::getRGB4VoxelW(int64_t, int64_t, int64_t) {
  if (crntSliceData && sizeW > 0 && sizeH > 0 && sizeD > 0) clampShowComponent();
  return 0;
}

unsigned int CVolumSourcCoherencImag04Show2D::getRGB4VoxelP(int64_t ix, int64_t iy, int64_t iz) {
  return getRGB4VoxelW(ix, iy, iz);
}

unsigned int CVolumSourcCoherencImag04Show2D::getRGB4Voxel(int64_t ix, int64_t iy, int64_t iz) {
  return mergeSamPeak ? getRGB4VoxelP(ix, iy, iz) : getRGB4VoxelW(ix, iy, iz);
}

namespace {

// Colour of one legend band at value s of a ramp of the colour mode: r is s's share of the range
// from the cut to the extreme; beyond is set past the display limit.
unsigned int legendActive(int mode, double r, bool beyond) {
  switch (mode) {
    case 2:
      return beyond ? rgb(255, 0, 0) : rgb(256 * r, 0, 0);
    case 3: {
      if (beyond) return rgb(255, 255, 0);
      // The offset makes the ramp start at a visible dark red of 125 at the cut instead of black.
      // Green joins once v passes 256, at r just above 0.51.
      const double v = 256 * r + 125;
      return v > 256 ? rgb(255, v - 125, 0) : rgb(v, 0, 0);
    }
    case 4: {
      if (beyond) return rgb(255, 255, 255);
      // Not (s - cut) * (768 / range - 125) + 125: that term goes black for ranges beyond about 1.
      const double v = 768 * r + 125;
      // v runs from 125 to 893 and fills red, then green, then blue. r 0.25 gives v 317, which is
      // rgb(255, 61, 0); r 0.75 gives 701, which is rgb(255, 255, 189). Channel sums past 255 are
      // capped in channel.
      if (v <= 256) return rgb(v, 0, 0);
      if (v <= 512) return rgb(255, v - 256, 0);
      return rgb(255, 255, v - 512);
    }
    default:
      return 0;
  }
}

// The caller divides two negative distances, so r is a positive share here too, growing from the
// cut toward samMin.
unsigned int legendSuppress(int mode, double r, bool beyond) {
  switch (mode) {
    case 2:
      return beyond ? rgb(0, 0, 255) : rgb(0, 0, 256 * r);
    case 3: {
      if (beyond) return rgb(0, 255, 255);
      const double v = 256 * r + 125;
      return v > 256 ? rgb(0, v - 125, 255) : rgb(0, 0, v);
    }
    case 4: {
      if (beyond) return rgb(255, 255, 255);
      // As the activation ramp: a share of the range, whatever the range's unit.
      const double v = 768 * r + 125;
      // Blue is full from the cut on; the max holds green at 0 until v passes 256.
      if (v <= 512) return rgb(0, std::max(0.0, v - 256), 255);
      return rgb(255, v - 512, 255);
    }
    default:
      return 0;
  }
}

CString label(double v) {
  CString s;
  s.Format("%.3f", v);
  return s;
}

}  // namespace

// Draws the activation ramp upward and the suppression ramp downward from the middle, with four
// labels at the side. It also changes the image's settings: the repaired extremes and cuts are
// stored, and later colour queries use them.
int CVolumSourcCoherencImag04Show2D::drawSamColorScale(CDC* dc, CRect rect, int steps) {
  if (!crntSliceData || !dc || rect.Width() <= 4 || rect.Height() <= 4) return 0;
  // The extreme is repaired before its cut, because the cut is then compared with the new extreme.
  // The activation side ends with a positive samMax, the suppression side with a negative samMin.
  if (samMax[0] <= 0) samMax[0] = 1e-16;
  if (cutActive[0] >= samMax[0]) cutActive[0] = samMax[0] - 1e-16;
  if (samMin[0] >= 0) samMin[0] = -1e-16;
  if (cutSuppress[0] <= samMin[0]) cutSuppress[0] = samMin[0] + 1e-16;
  steps = std::min(steps, 1 << 16);  // far beyond any pixel count
  // An even count splits equally between the two ramps: 7 becomes 8, four steps a side. The
  // minimum of 6 below also takes care of zero and negative requests.
  if (steps % 2 != 0) steps += 1;
  if (steps < 6) steps = 6;
  const int half = steps / 2;
  const int h = rect.Height(), w = rect.Width();
  // Half a step's share of the height, so each ramp covers about a quarter of it, like the plain
  // blocks of mode 1. Height 240 with 12 steps gives bands of 10 pixels, and six of them reach 60
  // pixels from the middle.
  const int band = h / steps / 2;
  const int middle = h / 2;

  switch (colorMode) {
    case 0:
      dc->FillSolidRect(rect.left, h / 4, w, h / 2, static_cast<COLORREF>(colorBasic));
      break;
    case 1:
      dc->FillSolidRect(rect.left, h / 4, w, h / 4, static_cast<COLORREF>(colorActive));
      dc->FillSolidRect(rect.left, h / 2, w, h / 4, static_cast<COLORREF>(colorSuppress));
      break;
    case 2:
    case 3:
    case 4: {
      // The cuts lie inside the ranges (repaired above), so both ranges are not empty. At most
      // half + 1 bands each: a step too small to change a large value must not loop forever.
      const double cut = cutActive[0], range = samMax[0] - cut;
      const double step = std::max(range / half, 1e-16);
      int k = 0;
      for (double s = cut; s <= samMax[0] && k <= half; s += step, ++k) {
        const unsigned int c = s < cut ? 0 : legendActive(colorMode, (s - cut) / range, s > limitActive[0]);
        // The rectangle is given by its top edge, so band 0 needs the extra 1 to end at the middle
        // line; the suppression bands start there and need none.
        dc->FillSolidRect(rect.left, middle - (k + 1) * band, w, band, c);
      }
      const double cutS = cutSuppress[0], rangeS = samMin[0] - cutS;
      // rangeS is negative, so min plays the part that max has above: it keeps the step from being
      // zero and s moving down toward samMin.
      const double stepS = std::min(rangeS / half, -1e-16);
      k = 0;
      for (double s = cutS; s >= samMin[0] && k <= half; s += stepS, ++k) {
        const unsigned int c = s > cutS ? 0 : legendSuppress(colorMode, (s - cutS) / rangeS, s < limitSuppress[0]);
        dc->FillSolidRect(rect.left, middle + k * band, w, band, c);
      }
      break;
    }
    default:
      break;
  }
  const int x = rect.right + 7;
  // The outer labels show the display limits, not samMax and samMin, although the ramps run as far
  // as the extremes.
  dc->TextOut(x, static_cast<int>(h * 0.25 + 10), label(limitActive[0]));
  dc->TextOut(x, static_cast<int>(h * 0.5 - 20), label(cutActive[0]));
  dc->TextOut(x, static_cast<int>(h * 0.5), label(cutSuppress[0]));
  dc->TextOut(x, static_cast<int>(h * 0.75 - 20), label(limitSuppress[0]));
  return 1;
}

// ---------------------------------------------------------------------------------------------
// 3D

int CVolumSourcCoherencImag04Show3D::setShowFiducialPt(int flag) {
  showFiducialPt = flag;
  return 1;
}

int CVolumSourcCoherencImag04Show3D::setActiveColor() { return srcimgshow::chooseColour(colorActive); }
int CVolumSourcCoherencImag04Show3D::setSuppressiveColor() { return srcimgshow::chooseColour(colorSuppress); }
int CVolumSourcCoherencImag04Show3D::setBasicColor() { return srcimgshow::chooseColour(colorBasic); }

int CVolumSourcCoherencImag04Show3D::getShowMaxLimits(int i, double& active, double& suppress) const {
  // An index outside 0 to 2 is moved to the nearest component rather than refused, so the call
  // always succeeds.
  i = std::clamp(i, 0, 2);
  active = limitActive[i];
  suppress = limitSuppress[i];
  return 1;
}

int CVolumSourcCoherencImag04Show3D::setShowMaxLimits(int i, double active, double suppress) {
  i = std::clamp(i, 0, 2);
  // The extreme is applied first and the cut second, so the cut wins if they conflict. With samMax
  // 10 and cut 4, a request of 15 becomes 10 and one of 2 becomes 4.
  if (active > samMax[i]) active = samMax[i];
  if (active < cutActive[i]) active = cutActive[i];
  limitActive[i] = active;
  if (suppress < samMin[i]) suppress = samMin[i];
  // The limit may not lie nearer to zero than the cut: with cutSuppress -4, a request of -1 is
  // stored as -4.
  limitSuppress[i] = std::min(suppress, cutSuppress[i]);
  return 1;
}

// Reads the stored samMax and samMin without scanning the data, so they must be up to date before
// the call. Extremes of 8 and -6 give limits 8 and -6, cuts 4 and -3, and color ratios of 1.
int CVolumSourcCoherencImag04Show3D::autoFocusCurrentSlice() {
  for (int i = 0; i < 3; ++i) {
    limitActive[i] = samMax[i];
    limitSuppress[i] = samMin[i];
    cutActive[i] = samMax[i] / 2;
    cutSuppress[i] = samMin[i] / 2;
    colorRatio[i] = 1.0;
  }
  return 1;
}

int CVolumSourcCoherencImag04Show3D::autoFocusAllSlices() { return autoFocusCurrentSlice(); }

int CVolumSourcCoherencImag04Show3D::getSamColorRange(double* out) const {
  out[0] = out[1] = out[2] = 0;
  if (crntSliceData && colorMode >= 0 && colorMode <= 4) out[0] = out[1] = out[2] = 256;
  return 0;
}

// needSlice separates the queries that demand a current slice from those that only ask whether the
// point lies in the grid.
int CVolumSourcCoherencImag04Show3D::gridRoute(const double* point, bool needSlice) {
  if (needSlice && !crntSliceData) return 0;
  int64_t ix, iy, iz;
  return pointInGrid(point, ix, iy, iz) ? 1 : 0;
}

int CVolumSourcCoherencImag04Show3D::peakRoute(const double* point) {
  const int64_t total = peaksInUse();
  int64_t ix, iy, iz;
  if (!crntSliceData || total <= 0 || !pointInGrid(point, ix, iy, iz)) return 0;
  // Peaks are stored as grid positions, so each is converted to the coordinates of the point
  // before the distance is taken.
  auto distance = [&](const SAM_PEAK& p) {
    double x, y, z;
    samVoxel2fidCntPtMm(p.gridX, p.gridY, p.gridZ, x, y, z);
    return std::sqrt((x - point[0]) * (x - point[0]) + (y - point[1]) * (y - point[1]) +
                     (z - point[2]) * (z - point[2]));
  };
  const SAM_PEAK* chosen = nullptr;
  if (nearestPeak) {
    // Starting from peakSize makes it the search radius: a peak must be strictly nearer than that
    // to be chosen, and of two equally near peaks the first one stays.
    double best = peakSize;
    for (int64_t k = 0; k < total; ++k) {
      const double d = distance(samPeaks[k]);
      if (d < best) {
        best = d;
        chosen = &samPeaks[k];
      }
    }
  } else {
    // An unset current peak stands for the first one. Any other id outside the list is reported
    // and ends the query.
    const int64_t k = crntPeakID == -1 ? 0 : crntPeakID;
    if (k < 0 || k >= total) {
      AfxMessageBox(kPeakIndexError);
      return 0;
    }
    if (distance(samPeaks[k]) < peakSize) chosen = &samPeaks[k];
  }
  // The flag is tested after the choice, so a nearest peak that is switched off gives 0 even when
  // another peak lies within the radius.
  if (!chosen || chosen->flag == 0) return 0;
  clampShowComponent();
  return 1;
}

int CVolumSourcCoherencImag04Show3D::getSamPtVoxelD(const double* point, double& value) {
  value = 0;
  return gridRoute(point, true);
}

int CVolumSourcCoherencImag04Show3D::getSamPtColorF(const double* point, float* rgb) {
  // The peak variant clears rgb itself, so the branch can come before zero3.
  if (mergeSamPeak) return getSamPtColorF_peak(point, rgb);
  zero3(rgb);
  return gridRoute(point, true);
}

int CVolumSourcCoherencImag04Show3D::getSamPtColorFX(const double* point, float& red, float& green, float& blue) {
  if (mergeSamPeak) return getSamPtColorFX_peak(point, red, green, blue);
  red = green = blue = 0;
  return gridRoute(point, true);
}

int CVolumSourcCoherencImag04Show3D::getSamPtColorDW(const double* point, uint32_t* rgb) {
  if (mergeSamPeak) return getSamPtColorDW_peak(point, rgb);
  zero3(rgb);
  return gridRoute(point, true);
}

int CVolumSourcCoherencImag04Show3D::getSamPtColor(const double* point, double* rgb) {
  zero3(rgb);
  // Unlike the F, FX and DW queries, this one and getSamPtColorUC neither need a current slice nor
  // follow mergeSamPeak.
  return gridRoute(point, false);
}

int CVolumSourcCoherencImag04Show3D::getSamPtColorUC(const double* point, unsigned char* rgb) {
  zero3(rgb);
  return gridRoute(point, false);
}

int CVolumSourcCoherencImag04Show3D::getSamPtColorF_peak(const double* point, float* rgb) {
  zero3(rgb);
  return peakRoute(point);
}

int CVolumSourcCoherencImag04Show3D::getSamPtColorDW_peak(const double* point, uint32_t* rgb) {
  zero3(rgb);
  return peakRoute(point);
}

int CVolumSourcCoherencImag04Show3D::getSamPtColorFX_peak(const double* point, float& red, float& green, float& blue) {
  red = green = blue = 0;
  return peakRoute(point);
}

int CVolumSourcCoherencImag04Show3D::setHideSelectRegion(bool hide) {
  return srcimgshow::setFlag(hideSelectRegion, hide);
}

int CVolumSourcCoherencImag04Show3D::changeShowDataID(int id) {
  return srcimgshow::changeShowDataID(showDataID, id);
}
