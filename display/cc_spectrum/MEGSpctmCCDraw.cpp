// The cross-channel spectrum drawer's data access, colour rules, navigation and map patches.
#include "display/cc_spectrum/MEGSpctmCCDraw.h"

#include "afxui/DC.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>

namespace {

// trunc(|scaled|) clamped to [0, m - 1] in double; 0 for a value that is not a number.
int indexOf(double scaled, int m) { return SpctmColourRule::clampIndex(scaled, m); }

}  // namespace

// Each rule compares with its bounds before it scales, so the index maths mostly sees values
// strictly inside the range. With n = 256, low = -1 and span = 2, a value of 0 gives 256 / 2 * 1 =
// 128, so single[128]. NaN fails every comparison here, and in each rule it ends at the first
// entry of a ramp.
COLORREF SpctmCCColours::operator()(double v) const {
  switch (rule) {
    case window:
      if (v <= low) return cutExtra ? single[n / 2] : single[0];
      if (v >= high) return cutExtra ? single[n / 2] : single[n - 1];
      return single[indexOf(n / span * (v - low), n)];
    case peakColumn:
      // The scaled value is negative on this side; indexOf takes its magnitude, so the index grows
      // with the distance below low. Both tests must hold: with high = 1 and threshold = 2, a
      // value of 1.5 is above the window but not above the threshold, and so gets negative[0] like
      // the values inside the window.
      if (v < low && v < threshold) return negative[indexOf(pairLength / lowSpan * (v - low), pairLength)];
      if (v > high && v > threshold) return positive[indexOf(pairLength / highSpan * (v - high), pairLength)];
      return negative[0];
    case peakPatch:
      // No threshold here: only the window between low and high is flat. A value equal to low has
      // index 0, the same colour as the inside, so the ramp starts without a step.
      if (v <= low) return negative[indexOf(pairLength / lowSpan * (low - v), pairLength)];
      if (v > high) return positive[indexOf(pairLength / highSpan * (v - high), pairLength)];
      return negative[0];
    case absolute: {
      const double a = std::fabs(v);
      // The NaN test is needed because NaN would pass both bound checks and reach the scaling.
      if (std::isnan(a) || a <= low) return single[0];
      if (a >= high) return single[n - 1];
      return single[indexOf(n / span * (a - low), n)];
    }
    case polarity: {
      if (std::isnan(v)) return negative[0];
      // Zero counts as positive. The sign only picks the ramp; the magnitude alone picks the step,
      // so 3 and -3 have the same index in different ramps.
      const DWORD* x = v >= 0 ? positive : negative;
      const double a = std::fabs(v);
      if (a <= low) return x[0];
      if (a >= high) return x[pairLength - 1];
      return x[indexOf(pairLength / span * (a - low), pairLength)];
    }
  }
  // Reached only when rule holds a value outside the enum.
  return single[0];
}

// The base of the other two rule builders, which copy it and replace the rule and bounds but keep
// its ramps. The ramps are held as pointers, not copied.
SpctmCCColours CMEGSpctmCCDraw06Base::windowColours() const {
  const SpctmRamps r = ramps();
  SpctmCCColours c;
  c.single = r.single;
  c.n = r.length;
  c.positive = r.positive;
  c.negative = r.negative;
  c.pairLength = r.pairLength;
  c.rule = SpctmCCColours::window;
  c.cutExtra = m_viewMode == 1;
  c.low = m_windowMin;
  c.high = m_windowMax;
  c.span = m_windowMax - m_windowMin;
  // With equal bounds every ordinary value is caught by the comparisons; the substitute span only
  // keeps the division finite.
  if (c.span == 0) c.span = 1;
  return c;
}

// The window bounds stay as the inner limits, and each ramp is stretched from its bound to the
// peak on that side. With a window of -1 to 1 and peaks of -5 and 9, lowSpan is 4 and highSpan is
// 8.
SpctmCCColours CMEGSpctmCCDraw06Base::peakColours(bool column) const {
  SpctmCCColours c = windowColours();
  c.rule = column ? SpctmCCColours::peakColumn : SpctmCCColours::peakPatch;
  c.highSpan = m_peakMax - m_windowMax;
  if (c.highSpan == 0) c.highSpan = 1;
  c.lowSpan = m_windowMin - m_peakMin;
  if (c.lowSpan == 0) c.lowSpan = 1;
  // Only the column rule reads this. View mode 2 splits at zero, other modes at the middle of the
  // peaks: peaks of -5 and 9 give 2.
  c.threshold = m_viewMode == 2 ? 0.0 : (m_peakMax + m_peakMin) / 2;
  return c;
}

// The bounds are magnitudes here, since both standard rules compare the absolute value with them.
SpctmCCColours CMEGSpctmCCDraw06Base::standardColours(bool polarity) const {
  SpctmCCColours c = windowColours();
  c.rule = polarity ? SpctmCCColours::polarity : SpctmCCColours::absolute;
  c.cutExtra = false;
  c.low = m_stdThreshold;
  c.high = m_stdMax;
  c.span = m_stdMax - m_stdThreshold;
  if (c.span == 0) c.span = 1e-7;
  return c;
}

CMEGSpctmCCDataFaceqv* CMEGSpctmCCDraw06Base::getSpctmCCDataFace(bool create) {
  if (!refresh()) return nullptr;
  // Data a worker is rebuilding is not read.
  if (m_crntData && m_crntData->getProcessing()) return nullptr;
  // m_crntTrial is used without a check of its own and relies on the successful refresh() above.
  return m_crntTrial->getTrlSpctmCCDataFace(create ? 1 : 0);
}

// Passes false for create, so asking for data never requests a new facade. Callers must expect
// null, also while a rebuild is running.
CSpctmTrlCCDataqv* CMEGSpctmCCDraw06Base::getSpctmTrlCCData(int spectralClass) {
  CMEGSpctmCCDataFaceqv* face = getSpctmCCDataFace(false);
  if (!face || spectralClass < 0 || spectralClass > 2) return nullptr;
  return face->getCCSpctmTrlData4Class(false, spectralClass);
}

int CMEGSpctmCCDraw06Base::mouseMoveSpctmCxC(int dTime, int dFreq, int spectralClass) {
  if (dTime == 0 && dFreq == 0) return 0;
  CSpctmTrlCCDataqv* d = getSpctmTrlCCData(spectralClass);
  if (!d) return 0;
  const INT64 nT = d->getTrialSpctmTimePt(), nF = d->getTrialSpctmFreqPt();
  if (nT <= 0 || nF <= 0) return 0;
  // Clamping to the last index keeps at least one cell in view. The result is 1 even when the
  // clamp leaves the position where it was.
  m_beginTimeIdx = std::clamp<INT64>(m_beginTimeIdx + dTime, 0, nT - 1);
  m_beginFreqIdx = std::clamp<INT64>(m_beginFreqIdx + dFreq, 0, nF - 1);
  return 1;
}

// Steps must be positive or the position could stand still or run backwards. With 10 time points
// and a step of 3, the time goes 0, 3, 6, 9, then back to 0 while the frequency moves one step;
// past the last frequency it restarts at 0 too.
int CMEGSpctmCCDraw06Base::animateSpctmCxC(INT64 timeStep, INT64 freqStep, int spectralClass) {
  if (timeStep <= 0 || freqStep <= 0) return 0;
  CSpctmTrlCCDataqv* d = getSpctmTrlCCData(spectralClass);
  if (!d) return 0;
  const INT64 nT = d->getTrialSpctmTimePt(), nF = d->getTrialSpctmFreqPt();
  if (nT <= 0 || nF <= 0) return 0;
  // Steps beyond the axes wrap like one step to their end; no sum can overflow.
  m_beginTimeIdx = std::clamp<INT64>(m_beginTimeIdx, 0, nT - 1) + std::min(timeStep, nT);
  if (m_beginTimeIdx >= nT) {
    m_beginTimeIdx = 0;
    m_beginFreqIdx = std::clamp<INT64>(m_beginFreqIdx, 0, nF - 1) + std::min(freqStep, nF);
    if (m_beginFreqIdx >= nF) m_beginFreqIdx = 0;
  }
  return 1;
}

// Walks the same cells as drawPatch, one pixel per cell with both edges included, so the fit
// matches what is visible. Nothing is changed when no usable value is found.
int CMEGSpctmCCDraw06Base::autoFitStdViewRng4CrntShowCxC(int left, int bottom, int right, int top,
                                                         CSpctmChnChnDataqv* pair, int, int kind) {
  if (!pair || !refresh()) return 0;
  INT64 nT = 0, nF = 0;
  double** grid = pair->getSpctmDataPtr(kind, &nT, &nF);
  if (!grid) return 0;
  double lo = 0, hi = 0;
  bool any = false;
  for (INT64 i = std::max<INT64>(m_beginTimeIdx, 0); i < nT; ++i) {
    if (left + (i - m_beginTimeIdx) > right) break;
    if (!grid[i]) continue;
    for (INT64 j = std::max<INT64>(m_beginFreqIdx, 0); j < nF; ++j) {
      if (bottom - (j - m_beginFreqIdx) < top) break;
      const double a = std::fabs(grid[i][j]);
      if (std::isnan(a)) continue;
      // The first value seeds both ends; otherwise the initial 0 would always be the minimum.
      if (!any) lo = hi = a;
      lo = std::min(lo, a);
      hi = std::max(hi, a);
      any = true;
    }
  }
  if (!any) return 0;
  m_stdThreshold = lo;
  // The peak range is overwritten as well, and peakColours reads it, so a fit here also affects
  // the peak view.
  m_peakMin = lo;
  m_peakMax = hi;
  // The upper bound is the middle of the range: magnitudes from 2 to 10 give 2 and 6, and
  // everything from 6 up takes the last colour.
  m_stdMax = lo + (hi - lo) / 2;
  return 1;
}

// Time runs to the right and frequency upwards, one pixel per cell, starting at the shared first
// cell. The patch views differ only in the colour rule they pass in. The result is 1 once a grid
// exists, even if no cell fell inside the rectangle.
int CMEGSpctmCCDraw08ContourMap::drawPatch(CDC* dc, int left, int bottom, int right, int top,
                                           CSpctmChnChnDataqv* pair, int kind, const SpctmCCColours& colours) {
  if (!dc || !pair || !refresh()) return 0;
  INT64 nT = 0, nF = 0;
  double** grid = pair->getSpctmDataPtr(kind, &nT, &nF);
  if (!grid) return 0;
  for (INT64 i = std::max<INT64>(m_beginTimeIdx, 0); i < nT; ++i) {
    // Computed in 64 bits and narrowed only after the edge check, when the value lies between left
    // and right.
    const INT64 x = left + (i - m_beginTimeIdx);
    if (x > right) break;
    // A missing row leaves its pixel column as it was, so the background shows through.
    if (!grid[i]) continue;
    for (INT64 j = std::max<INT64>(m_beginFreqIdx, 0); j < nF; ++j) {
      const INT64 y = bottom - (j - m_beginFreqIdx);
      if (y < top) break;
      dc->SetPixelV(static_cast<int>(x), static_cast<int>(y), colours(grid[i][j]));
    }
  }
  return 1;
}

int CMEGSpctmCCDraw08ContourMap::drawSpctmContourmapWinView(CDC* dc, int left, int bottom, int right, int top,
                                                            CSpctmChnChnDataqv* pair, int, int kind) {
  return drawPatch(dc, left, bottom, right, top, pair, kind, windowColours());
}

int CMEGSpctmCCDraw08ContourMap::drawSpctmContourmapPeakView(CDC* dc, int left, int bottom, int right, int top,
                                                             CSpctmChnChnDataqv* pair, int, int kind) {
  return drawPatch(dc, left, bottom, right, top, pair, kind, peakColours(false));
}

int CMEGSpctmCCDraw08ContourMap::drawSpctmContourmapPro(CDC* dc, int left, int bottom, int right, int top,
                                                        CSpctmChnChnDataqv* pair, int unused, int kind) {
  // Modes 0 and 1 share the window rule and differ only in cutExtra, which windowColours sets for
  // mode 1. Any other mode takes the peak view.
  if (m_viewMode == 0 || m_viewMode == 1)
    return drawSpctmContourmapWinView(dc, left, bottom, right, top, pair, unused, kind);
  return drawSpctmContourmapPeakView(dc, left, bottom, right, top, pair, unused, kind);
}

int CMEGSpctmCCDraw08ContourMap01Std::drawSpctmContourmap01AbsoluteValue(CDC* dc, int left, int bottom, int right,
                                                                         int top, CSpctmChnChnDataqv* pair, int,
                                                                         int kind) {
  return drawPatch(dc, left, bottom, right, top, pair, kind, standardColours(false));
}

int CMEGSpctmCCDraw08ContourMap01Std::drawSpctmContourmap02PolarityValue(CDC* dc, int left, int bottom, int right,
                                                                         int top, CSpctmChnChnDataqv* pair, int,
                                                                         int kind) {
  return drawPatch(dc, left, bottom, right, top, pair, kind, standardColours(true));
}

// m_polarity decides whether the sign is shown by a separate ramp or dropped.
int CMEGSpctmCCDraw08ContourMap01Std::drawSpctmContourmapStd(CDC* dc, int left, int bottom, int right, int top,
                                                             CSpctmChnChnDataqv* pair, int unused, int kind) {
  if (m_polarity) return drawSpctmContourmap02PolarityValue(dc, left, bottom, right, top, pair, unused, kind);
  return drawSpctmContourmap01AbsoluteValue(dc, left, bottom, right, top, pair, unused, kind);
}

int CMEGSpctmCCDrawqv::showSpctmContourMap(CDC* dc, int left, int bottom, int right, int top,
                                           CSpctmChnChnDataqv* pair, int unused, int kind) {
  if (m_stdDisplay) drawSpctmContourmapStd(dc, left, bottom, right, top, pair, unused, kind);
  else drawSpctmContourmapPro(dc, left, bottom, right, top, pair, unused, kind);
  return 0;
}

int CMEGSpctmCCDrawqv::showSpctmColorScale(CDC* dc, CRect rect, int a, int b, int c) {
  // Tested before m_stdDisplay, so the horizontal strip, 20 pixels high at the bottom edge, is the
  // same for both displays.
  if (m_colorScaleHorizontal) {
    drawSpctmColorScaleStdHrz(dc, CRect(rect.left, rect.bottom - 20, rect.right, rect.bottom), a, b, c);
    return 1;
  }
  // A band 30 pixels wide that leaves 60 pixels free at its right: with rect.right = 500 it spans
  // 410 to 440.
  const CRect band(rect.right - 90, rect.top, rect.right - 60, rect.bottom);
  if (m_stdDisplay) drawSpctmColorScaleStdVtc(dc, band, a, b, c);
  else drawSpctmColorScalePro(dc, band, a, b, c);
  return 1;
}

int CMEGSpctmCCDrawqv::showSpctmOne(CDC* dc, CRect rect, int spectralClass, int kind) {
  if (m_stdDisplay) {
    drawOneSpctmColumnStd(dc, rect, spectralClass, kind);
  } else {
    if (dc) dc->FillSolidRect(&rect, m_bkColor);
    if (m_viewMode == 0 || m_viewMode == 1) drawOneSpctmColumnWindView(dc, rect, spectralClass, kind);
    else drawOneSpctmColumnPeakView(dc, rect, spectralClass, kind);
  }
  // Drawn last so that it lies over the spectrogram. The class data is looked up again here, and
  // without it the selection is left out.
  if (dc && getSpctmTrlCCData(spectralClass)) drawOneSpctmSelectInfo(dc, rect, spectralClass, kind);
  return 1;
}
