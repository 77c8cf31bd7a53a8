// The colour of one channel on the spectral contour map: its spectrum reduced over the
// selected time-frequency window to one colour-table entry.
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"

#include "afx/MessageBox.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmColourIndex.h"

#include <cmath>

using spctmcolour::forWindow;
using spctmcolour::rangeIndex;

// Reduces the spectrum values of one channel inside a time-frequency window to a table index and
// writes that entry to a material, a float colour or both. showSpctmContourMap picks a path by
// m_nStdDraw: the Std path averages the values and then looks up one index, the Pro path looks up
// an index per value and then averages. Both paths run updateMEGData and need m_pData before they
// choose a drawing method. The drawing methods fetch the tables from ramps() on each call and,
// unless they stop early, end in applyEntry, which skips a null material or colour.
void CMEGSpctm3DRnd08Contourmap::applyEntry(DWORD entry, CMMaterialqv* material, float* color) {
  if (material) material->initMaterialColorDAS(COLORREF(entry));
  if (color) {
    const DirectX::XMFLOAT4 c = spctmcolour::entryColour(entry);
    color[0] = c.x;
    color[1] = c.y;
    color[2] = c.z;
    color[3] = c.w;
  }
}

namespace {

// Both sizes are zeroed first, so they are defined even when the channel is null and nullptr comes
// back.
const double* channelData(CSpctmChnlqv* chnl, int part, INT64& T, INT64& F) {
  T = F = 0;
  return chnl ? chnl->getSpctmDataPtr(part, &T, &F) : nullptr;
}

}  // namespace

int CMEGSpctm3DRnd08Contourmap::drawSpctmContourmapPro(int64_t timeFrom, int64_t freqFrom, int64_t timeTo,
                                                       int64_t freqTo, CSpctmChnlqv* chnl, int window, int part,
                                                       CMMaterialqv* material, float* color) {
  if (!updateMEGData() || !m_pData) {
    AfxMessageBox("No MEG data? \n");
    return 0;
  }
  // View types 0 and 1 share the single-ramp method; any other value takes the two-sided peak
  // method.
  return m_nViewType == 0 || m_nViewType == 1
             ? drawSpctmContourmapWinView(timeFrom, freqFrom, timeTo, freqTo, chnl, window, part, material, color)
             : drawSpctmContourmapPeakView(timeFrom, freqFrom, timeTo, freqTo, chnl, window, part, material, color);
}

int CMEGSpctm3DRnd08Contourmap::drawSpctmContourmapWinView(int64_t timeFrom, int64_t freqFrom, int64_t timeTo,
                                                           int64_t freqTo, CSpctmChnlqv* chnl, int, int part,
                                                           CMMaterialqv* material, float* color) {
  INT64 T, F;
  const double* data = channelData(chnl, part, T, F);
  if (!data) return 0;
  const ContourRamps r = ramps();
  const int n = r.length;
  double sum = 0;
  // The average is taken over table indices, not over the data, so one extreme value can shift the
  // result by no more than its own index allows.
  const int64_t count = forWindow(data, T, F, timeFrom, freqFrom, timeTo, freqTo, [&](double x) {
    // In view type 1, values on or outside the limits count as the middle of the table. With n =
    // 64 that is index 31, so two such values and one of index 60 give 122 / 3, which is cut to
    // entry 40.
    if (m_nViewType == 1 && (x <= m_dProMin || x >= m_dProMax))
      sum += n / 2 - 1;
    else
      sum += rangeIndex(x, n, m_dProMin, m_dProMax, 1.0);
  });
  // An empty window would divide by zero below. It yields opaque black and 0, and the material
  // keeps its colour; with no data at all, even the colour is left as it was.
  if (count == 0) {
    if (color) {
      color[0] = color[1] = color[2] = 0.0f;
      color[3] = 1.0f;
    }
    return 0;
  }
  applyEntry(r.single[spctmcolour::clampIndex(std::trunc(sum / double(count)), n)], material, color);
  return 1;
}

int CMEGSpctm3DRnd08Contourmap::drawSpctmContourmapPeakView(int64_t timeFrom, int64_t freqFrom, int64_t timeTo,
                                                            int64_t freqTo, CSpctmChnlqv* chnl, int, int part,
                                                            CMMaterialqv* material, float* color) {
  INT64 T, F;
  const double* data = channelData(chnl, part, T, F);
  if (!data) return 0;
  const ContourRamps r = ramps();
  const int n = r.pairLength;
  // The distance from the display limit to the auto-fit limit is the full length of the ramp. The
  // floor of 1e-7 keeps the divisions below defined when the two limits coincide.
  const double d1 = std::max(std::fabs(m_dAutoFitLow - m_dProMin), 1e-7);
  const double d2 = std::max(std::fabs(m_dAutoFitHigh - m_dProMax), 1e-7);
  double negSum = 0, posSum = 0;
  int64_t negCount = 0, posCount = 0;
  forWindow(data, T, F, timeFrom, freqFrom, timeTo, freqTo, [&](double x) {
    if (x > 0 && x > m_dProMax) {
      // With n = 100, m_dProMax = 2 and m_dAutoFitHigh = 6, d2 is 4 and a value of 3 gives 100 / 4
      // * 1 = 25.
      posSum += spctmcolour::clampIndex(std::fabs(n / d2 * (x - m_dProMax)), n);
      ++posCount;
    } else {
      if (x < 0 && x < m_dProMin) negSum += spctmcolour::clampIndex(std::fabs(n / d1 * (x - m_dProMin)), n);
      // Values inside the limits are counted here too but add nothing to negSum, so they pull the
      // negative mean towards 0. The positive mean is taken over the values above the maximum
      // alone.
      ++negCount;
    }
  });
  // Continuing the example with limits of -2 and -6 on the low side, the values 3, -5, 0 and 1
  // give a positive mean of 25 and a negative mean of 75 / 3 = 25. The comparison is strict, so
  // this tie shows the negative side.
  const double negMean = negCount ? negSum / double(negCount) : 0.0;
  // Without values above the maximum there is no positive peak: the negative side is shown.
  if (posCount > 0 && negMean < posSum / double(posCount))
    applyEntry(r.positive[spctmcolour::clampIndex(posSum / double(posCount), n)], material, color);
  else
    applyEntry(r.negative[spctmcolour::clampIndex(negMean, n)], material, color);
  return 1;
}

int CMEGSpctm3DRnd08Contourmap01Std::drawSpctmContourmapStd(int64_t timeFrom, int64_t freqFrom, int64_t timeTo,
                                                            int64_t freqTo, CSpctmChnlqv* chnl, int window,
                                                            int part, CMMaterialqv* material, float* color) {
  if (!updateMEGData() || !m_pData) {
    AfxMessageBox("No MEG data? \n");
    return 0;
  }
  return m_nPolarity ? drawSpctmContourmap02PolarityValue(timeFrom, freqFrom, timeTo, freqTo, chnl, window, part,
                                                          material, color)
                     : drawSpctmContourmap01AbsoluteValue(timeFrom, freqFrom, timeTo, freqTo, chnl, window, part,
                                                          material, color);
}

int CMEGSpctm3DRnd08Contourmap01Std::drawSpctmContourmap01AbsoluteValue(int64_t timeFrom, int64_t freqFrom,
                                                                        int64_t timeTo, int64_t freqTo,
                                                                        CSpctmChnlqv* chnl, int, int part,
                                                                        CMMaterialqv* material, float* color) {
  double mean = 0;
  const int64_t count = spctmcolour::windowMean(chnl, part, timeFrom, freqFrom, timeTo, freqTo, true, mean);
  // A negative count means failure and leaves material and colour untouched. A count of 0 is no
  // failure: it takes entry 0 and returns 1.
  if (count < 0) return 0;
  const ContourRamps r = ramps();
  applyEntry(r.single[count ? rangeIndex(mean, r.length, m_dColorLow, m_dColorHigh, 1e-7) : 0], material, color);
  return 1;
}

int CMEGSpctm3DRnd08Contourmap01Std::drawSpctmContourmap02PolarityValue(int64_t timeFrom, int64_t freqFrom,
                                                                        int64_t timeTo, int64_t freqTo,
                                                                        CSpctmChnlqv* chnl, int, int part,
                                                                        CMMaterialqv* material, float* color) {
  double mean = 0;
  const int64_t count = spctmcolour::windowMean(chnl, part, timeFrom, freqFrom, timeTo, freqTo, false, mean);
  if (count < 0) return 0;
  const ContourRamps r = ramps();
  // An empty window and a mean of exactly 0 both take the negative table.
  const int index = count ? rangeIndex(std::fabs(mean), r.pairLength, m_dColorLow, m_dColorHigh, 1e-7) : 0;
  // The magnitude of the mean selects the entry and its sign selects the table, so means of 4 and
  // -4 use the same index in different tables.
  applyEntry(mean > 0 ? r.positive[index] : r.negative[index], material, color);
  return 1;
}

int CMEGSpctm3DRndqv::showSpctmContourMap(int64_t timeFrom, int64_t freqFrom, int64_t timeTo, int64_t freqTo,
                                          CSpctmChnlqv* chnl, int window, int part, CMMaterialqv* material,
                                          float* color) {
  if (m_nStdDraw)
    drawSpctmContourmapStd(timeFrom, freqFrom, timeTo, freqTo, chnl, window, part, material, color);
  else
    drawSpctmContourmapPro(timeFrom, freqFrom, timeTo, freqTo, chnl, window, part, material, color);
  // The result of the drawing call is dropped, so a caller cannot tell from the return value
  // whether a colour was written.
  return 0;
}
