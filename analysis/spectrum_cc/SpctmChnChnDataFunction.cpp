// Value-level operations of a channel-pair spectral record: magnitude, phase, scaling,
// deviations, ranges, logarithms, baselines, cuts, value reading and statistics.
#include "analysis/spectrum_cc/SpctmChnChnData.h"

#include "analysis/spectrum_cc/SpctmBuffers.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

using spctmcc::clampIndex;

namespace {

// Hands fn a reference to each value, row by row, so one walk serves operations that rewrite
// values and those that only read them. Nothing is checked here: callers pass a buffer obtained
// from guarded, together with the record's own counts.
template <class F>
void forEach(double** b, INT64 t, INT64 f, F fn) {
  for (INT64 i = 0; i < t; ++i) {
    double* row = b[i];
    for (INT64 j = 0; j < f; ++j) fn(row[j]);
  }
}

// fn(value) for each value of the t x f buffer b in the block of times time0..time1 and
// frequencies freq0..freq1, each edge held within the grid first.
template <class F>
void forBlock(double** b, INT64 t, INT64 f, INT64 time0, INT64 time1, INT64 freq0, INT64 freq1, F fn) {
  // Edges are clamped one by one and never swapped. With 10 time points, times 12..15 become 9..9
  // and visit the last row, while 7..3 stays reversed and visits nothing, so a caller that divides
  // by the number of visits must allow for 0.
  time0 = clampIndex(time0, t);
  time1 = clampIndex(time1, t);
  freq0 = clampIndex(freq0, f);
  freq1 = clampIndex(freq1, f);
  for (INT64 i = time0; i <= time1; ++i)
    for (INT64 j = freq0; j <= freq1; ++j) fn(b[i][j]);
}

}  // namespace

namespace {

// The third buffer (made when missing) filled from the real and imaginary parts by
// complex(re, im), or from the real part alone by real(re); 2 or 1 for the parts used, 0 when
// there is no real part or no buffer.
template <class Record, class Complex, class Real>
int fillThirdPart(Record& d, Complex complex, Real real) {
  if (!d.spctmR || d.timePt < 1 || d.freqPt < 1) return 0;
  // An existing third buffer is overwritten in place. It serves both magnitude and phase, so
  // whichever was computed last replaces the other.
  if (!d.spctmX) {
    d.spctmX = Record::newBufferF2d(d.timePt, d.freqPt, true);
    if (!d.spctmX) return 0;
  }
  for (INT64 t = 0; t < d.timePt; ++t) {
    const double* re = d.spctmR[t];
    double* x = d.spctmX[t];
    if (d.spctmI) {
      const double* im = d.spctmI[t];
      for (INT64 f = 0; f < d.freqPt; ++f) x[f] = complex(re[f], im[f]);
    } else {
      for (INT64 f = 0; f < d.freqPt; ++f) x[f] = real(re[f]);
    }
  }
  return d.spctmI ? 2 : 1;
}

}  // namespace

// With both parts, 3 and 4 give 5; with the real part alone the magnitude is its absolute value.
int CSpctmChnChnData01Function::computeMagnitude() {
  return fillThirdPart(
      *this, [](double re, double im) { return std::sqrt(re * re + im * im); }, [](double re) { return std::fabs(re); });
}

int CSpctmChnChnData01Function::computePhase() {
  // The two-argument arc tangent takes the signs of both parts into account, so the phase covers
  // the full circle in radians: re = -1 and im = 0 give pi, not 0.
  return fillThirdPart(
      *this, [](double re, double im) { return std::atan2(im, re); }, [](double re) { return std::atan(re); });
}

int CSpctmChnChnData01Function::setPolarity2Magnitude(int source) {
  // Magnitudes are rebuilt on every call, which replaces a phase held in the buffer and keeps a
  // second call from flipping signs set by the first.
  if (timePt < 1 || freqPt < 1 || !computeMagnitude()) return 0;
  // Source 2 on a record without an imaginary part, or a source other than 1 and 2, leaves plain
  // magnitudes and still counts as success.
  double** sign = source == 1 ? spctmR : source == 2 ? spctmI : nullptr;
  if (!sign) return 1;
  for (INT64 t = 0; t < timePt; ++t) {
    for (INT64 f = 0; f < freqPt; ++f) {
      // A part of exactly 0 keeps the magnitude: re / |re| would put NaN into every zeroed record
      // (the zeroed diagonal), and that NaN into every range and sum read from it.
      if (sign[t][f] < 0.0) spctmX[t][f] = -spctmX[t][f];
    }
  }
  return 1;
}

// Works in place, so repeated calls multiply up. The cached rangeMin and rangeMax are not scaled
// along; a range read afterwards needs compute set.
int CSpctmChnChnData01Function::scaleSpctm(double factor, int selector) {
  double** b = guarded(selector);
  if (!b) return 0;
  forEach(b, timePt, freqPt, [factor](double& v) { v *= factor; });
  return 1;
}

double* CSpctmChnChnData01Function::stdOverTime(int selector, INT64& count) const {
  // Resolved before the buffer is checked, so the caller gets the frequency count back even when
  // the result is null.
  if (count == -1) count = freqPt;
  double** b = guarded(selector);
  if (!b) return nullptr;
  // guarded has already ensured at least one frequency, which the clamp needs for its bounds to be
  // in order. A count of 0 becomes 1.
  count = std::clamp<INT64>(count, 1, freqPt);
  double* out = new (std::nothrow) double[static_cast<size_t>(count)];
  if (!out) return nullptr;
  std::fill(out, out + count, 0.0);
  const double n = static_cast<double>(timePt);
  for (INT64 f = 0; f < freqPt; ++f) {
    double sum = 0.0;
    for (INT64 t = 0; t < timePt; ++t) sum += b[t][f];
    const double mean = sum / n;
    double squares = 0.0;
    for (INT64 t = 0; t < timePt; ++t) squares += (b[t][f] - mean) * (b[t][f] - mean);
    // The deviation divides by n, not n - 1: values 1 and 3 have mean 2, squares 2 and result 1.
    // When count is below the number of frequencies, later ones overwrite earlier ones: with 5
    // frequencies and count 2, slot 0 ends with frequency 4 and slot 1 with frequency 3.
    out[f % count] = std::sqrt(squares / n);
  }
  return out;
}

double CSpctmChnChnData03Process::getSpctmFreqAverage(INT64 frequency, bool compute, int selector) const {
  double** b = guarded(selector);
  if (!b || !b[0]) return 0.0;
  // The stored average belongs to the record, so neither the frequency nor the choice of buffer
  // affects it.
  if (!compute) return storedAverage;
  if (frequency < 0 || frequency >= freqPt) return 0.0;
  const double n = static_cast<double>(timePt);
  double sum = 0.0;
  for (INT64 t = 0; t < timePt; ++t) sum += b[t][frequency] / n;
  return sum;
}

int CSpctmChnChnData03Process::globaleNormalSpctmFreq(INT64 frequency, double divisor, int selector) {
  double** b = guarded(selector);
  // All refusals come before the first division, so a failed call leaves the column unchanged.
  if (!b || !b[0] || frequency < 0 || frequency >= freqPt || divisor == 0.0) return 0;
  for (INT64 t = 0; t < timePt; ++t) b[t][frequency] /= divisor;
  return 1;
}

// The record caches a single pair for all selectors. With compute 0 the caller gets the range
// stored last, whichever buffer it came from.
int CSpctmChnChnData03Process::getSpctmRange(double* minimum, double* maximum, int compute, int selector) {
  double** b = guarded(selector);
  if (!b || !minimum || !maximum) return 0;
  if (compute) {
    double lo = b[0][0], hi = b[0][0];
    forEach(b, timePt, freqPt, [&](double& v) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    });
    rangeMin = lo;
    rangeMax = hi;
  }
  *minimum = rangeMin;
  *maximum = rangeMax;
  return 1;
}

// Scans on every call and leaves the cached signed range alone. Values -4, 1 and 3 give 1..4.
int CSpctmChnChnData03Process::getSpctmRangeAbs(double* minimum, double* maximum, int, int selector) const {
  double** b = guarded(selector);
  if (!b || !minimum || !maximum) return 0;
  double lo = std::fabs(b[0][0]), hi = lo;
  forEach(b, timePt, freqPt, [&](double& v) {
    lo = std::min(lo, std::fabs(v));
    hi = std::max(hi, std::fabs(v));
  });
  *minimum = lo;
  *maximum = hi;
  return 1;
}

// Natural logarithm in place. A 0 becomes minus infinity and a negative value NaN;
// setSpctmNAN2zero afterwards turns both into 0.
int CSpctmChnChnData03Process::transformSpctm2log(int selector) {
  double** b = guarded(selector);
  if (!b) return 0;
  forEach(b, timePt, freqPt, [](double& v) { v = std::log(v); });
  return 1;
}

int CSpctmChnChnData03Process::rootStrip(INT64 from, INT64 to, double scale, int selector) {
  double** b = guarded(selector);
  if (!b) return 0;
  std::vector<double> baseline;
  try {
    // Reserved before any value changes, so running out of memory leaves the buffer as it was.
    baseline.assign(static_cast<size_t>(freqPt), 0.0);
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Not enough memory?!");
    return 0;
  }
  // The window end is held within 1..timePt and a start beyond it falls back to the last point:
  // with 10 time points, 12..20 becomes the single point 9. A start equal to the end leaves no
  // points and is refused.
  INT64 end = std::max<INT64>(std::min(to, timePt), 1);
  if (from > end) from = end - 1;
  if (from < 0) from = 0;
  const INT64 n = end - from;
  if (n <= 0) return 0;
  const double dn = static_cast<double>(n);
  // All means are taken before the first division, because the division rewrites the rows of the
  // window too.
  for (INT64 f = 0; f < freqPt; ++f) {
    double sum = 0.0;
    for (INT64 t = from; t < end; ++t) sum += b[t][f] / dn;
    baseline[static_cast<size_t>(f)] = sum;
  }
  // The division covers every time point, not just the window. With a mean of 4 and scale 100, a
  // value of 6 becomes 150.
  for (INT64 t = 0; t < timePt; ++t)
    for (INT64 f = 0; f < freqPt; ++f) b[t][f] = b[t][f] / baseline[static_cast<size_t>(f)] * scale;
  return 1;
}

int CSpctmChnChnData03Process::setSpctmNAN2zero(int selector) {
  double** b = guarded(selector);
  if (!b) return 0;
  forEach(b, timePt, freqPt, [](double& v) {
    // Infinities are cleared as well as NaN.
    if (!std::isfinite(v)) v = 0.0;
  });
  return 1;
}

// The offset comes off before scaling: value 5, offset 2 and scale 10 give 30.
int CSpctmChnChnData03Process::normSpctmValue2Shrt(double scale, double offset, int selector) {
  double** b = guarded(selector);
  if (!b) return 0;
  forEach(b, timePt, freqPt, [=](double& v) { v = (v - offset) * scale; });
  return 1;
}

// The divisor comes from the data, not from the first argument: each frequency is divided by its
// mean over all time points, so 2, 4, 6 become 0.5, 1, 1.5.
int CSpctmChnChnData03Process::normalizeSpctm4FreqX(double, int selector) {
  double** b = guarded(selector);
  if (!b) return 0;
  const double n = static_cast<double>(timePt);
  for (INT64 f = 0; f < freqPt; ++f) {
    double mean = 0.0;
    for (INT64 t = 0; t < timePt; ++t) mean += b[t][f] / n;
    // A mean of exactly 0 would turn the column into infinities or NaN, so that frequency stays as
    // it is.
    if (mean == 0.0) continue;
    for (INT64 t = 0; t < timePt; ++t) b[t][f] /= mean;
  }
  return 1;
}

int CSpctmChnChnData03Process::cutSpctmDataExtrama(double low, double high, double fill, int selector) {
  double** b = guarded(selector);
  if (!b) return 0;
  forEach(b, timePt, freqPt, [=](double& v) {
    // Both limits are kept values. NaN fails both comparisons and therefore also stays.
    if (v < low || v > high) v = fill;
  });
  return 1;
}

int CSpctmChnChnData03Process::cutSpctmTimeBlock(INT64 from, INT64 to, double fill, int selector) {
  return cutSpctmSelect(from, to, 0, freqPt - 1, fill, selector);
}

int CSpctmChnChnData03Process::cutSpctmFreqBlock(INT64 from, INT64 to, double fill, int selector) {
  return cutSpctmSelect(0, timePt - 1, from, to, fill, selector);
}

int CSpctmChnChnData03Process::cutSpctmSelect(INT64 time0, INT64 time1, INT64 freq0, INT64 freq1, double fill,
                                              int selector) {
  double** b = guarded(selector);
  if (!b) return 0;
  forBlock(b, timePt, freqPt, time0, time1, freq0, freq1, [fill](double& v) { v = fill; });
  return 1;
}

double CSpctmChnChnData03Process::getSelectSpctmValue(INT64 time0, INT64 time1, INT64 freq0, INT64 freq1,
                                                      int selector) const {
  double sum = 0.0;
  INT64 count = 0;
  // Reversed edges or a missing buffer give no values; returning here avoids dividing by a count
  // of 0.
  if (getSelectSpctmValueX(time0, time1, freq0, freq1, sum, count, selector) <= 0) return 0.0;
  return sum / static_cast<double>(count);
}

double CSpctmChnChnData03Process::getSpctmValue(INT64 time, INT64 frequency, int selector) const {
  double** b = guarded(selector);
  if (!b) return 0.0;
  // An index outside the grid reads the nearest edge value instead of failing.
  return b[clampIndex(time, timePt)][clampIndex(frequency, freqPt)];
}

int CSpctmChnChnData03Process::getSelectSpctmValueX(INT64 time0, INT64 time1, INT64 freq0, INT64 freq1,
                                                    double& sum, INT64& count, int selector) const {
  double** b = guarded(selector);
  // Without a buffer, sum and count keep what the caller had in them, so initialise them
  // beforehand.
  if (!b) return 0;
  sum = 0.0;
  count = 0;
  forBlock(b, timePt, freqPt, time0, time1, freq0, freq1, [&](double v) {
    sum += v;
    ++count;
  });
  // The return value is capped at the largest int; count carries the full number.
  return static_cast<int>(std::min<INT64>(count, 0x7FFFFFFF));
}

int CSpctmChnChnData06Show::has3Data() const {
  return timePt >= 1 && freqPt >= 1 && spctmR && spctmI && spctmX ? 1 : 0;
}

using spctmcc::statistics;

int CSpctmChnChnData06Show::getStatisticF(int selector, INT64 frequency, double& minimum, double& mean,
                                          double& maximum, double& meanAbs, double& rms) const {
  minimum = mean = maximum = meanAbs = rms = 0.0;
  double** b = buffer(selector);
  // Unlike getSpctmValue, an index outside the grid is refused here, with all five results already
  // set to 0.
  if (!b || frequency < 0 || frequency >= freqPt) return 0;
  if (timePt < 1) return 1;
  statistics(timePt, [&](INT64 t) { return b[t][frequency]; }, minimum, mean, maximum, meanAbs, rms);
  return 1;
}

int CSpctmChnChnData06Show::getStatisticT(int selector, INT64 time, double& minimum, double& mean, double& maximum,
                                          double& meanAbs, double& rms) const {
  minimum = mean = maximum = meanAbs = rms = 0.0;
  double** b = buffer(selector);
  if (!b || time < 0 || time >= timePt) return 0;
  if (freqPt < 1) return 1;
  statistics(freqPt, [&](INT64 f) { return b[time][f]; }, minimum, mean, maximum, meanAbs, rms);
  return 1;
}
