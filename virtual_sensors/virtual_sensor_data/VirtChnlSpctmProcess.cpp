// Processing of one working table of a virtual channel spectrum: ranges, band averages and
// normalisations, logarithm, baseline ratio, invalid values, filled blocks and block sums.
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Visits each cell row by row and passes it by reference, so a lambda can rewrite the table in
// place. It does no checking: callers first get the table from tableOf, which returns null for a
// bad kind, a missing table or a size below 1.
template <class F>
void forEach(SpctmTable table, INT64 rows, INT64 cols, F&& f) {
  for (INT64 t = 0; t < rows; ++t) {
    double* row = table[t];
    for (INT64 c = 0; c < cols; ++c) f(row[c]);
  }
}

}  // namespace

// Without compute the band is ignored and the stored cachedMean comes back, which getSpctmRange
// fills when it recomputes.
double CVirtChnlSpctm03Process::getSpctmFreqAverage(INT64 band, bool compute, int kind) {
  SpctmTable table = tableOf(kind);
  if (!table || !table[0]) return 0.0;
  if (!compute) return cachedMean;
  if (band < 0 || band >= frequencyBands) return 0.0;
  double sum = 0;
  // Dividing each term by the number of time points makes the sum the mean itself: values 2, 4 and
  // 6 add 2/3, 4/3 and 2, giving 4.
  for (INT64 t = 0; t < timePoints; ++t) sum += table[t][band] / static_cast<double>(timePoints);
  return sum;
}

int CVirtChnlSpctm03Process::globaleNormalSpctmFreq(INT64 band, double divisor, int kind) {
  SpctmTable table = tableOf(kind);
  // A zero divisor is refused before any cell is touched, so a failed call leaves the band
  // unchanged.
  if (!table || !table[0] || band < 0 || band >= frequencyBands || divisor == 0.0) return 0;
  for (INT64 t = 0; t < timePoints; ++t) table[t][band] /= divisor;
  return 1;
}

// The cached range belongs to the spectrum, not to a kind, and the operations in this file that
// change cells do not refresh it. Pass recompute after such a change or when asking about another
// kind.
int CVirtChnlSpctm03Process::getSpctmRange(double* min, double* max, double* mean, int recompute, int kind) {
  if (min) *min = 0;
  if (max) *max = 0;
  if (mean) *mean = 0;
  SpctmTable table = tableOf(kind);
  // Fails without the first row, as the band queries do: the range would start by reading it.
  if (!table || !table[0]) return 0;
  if (recompute) {
    double lo = table[0][0], hi = table[0][0], sum = 0;
    // The product is formed in double so that two large sizes cannot overflow an integer. With 2
    // rows of 3 cells summing to 6 and 12, the mean builds up as 6/6 + 12/6 = 3.
    const double cells = static_cast<double>(timePoints) * static_cast<double>(frequencyBands);
    for (INT64 t = 0; t < timePoints; ++t) {
      double rowSum = 0;
      for (INT64 f = 0; f < frequencyBands; ++f) {
        const double v = table[t][f];
        // A NaN cell loses both comparisons and leaves lo and hi alone, unless it is the very
        // first cell, which seeds them. The mean turns NaN in either case.
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        rowSum += v;
      }
      sum += rowSum / cells;
    }
    cachedMinimum = lo;
    cachedMaximum = hi;
    cachedMean = sum;
  }
  if (min) *min = cachedMinimum;
  if (max) *max = cachedMaximum;
  if (mean) *mean = cachedMean;
  return 1;
}

// Works on absolute values and always scans the table; the cached range is neither read nor
// written, which lets the method be const.
int CVirtChnlSpctm03Process::getSpctmRangeAbs(double* min, double* max, double* mean, int, int kind) const {
  if (min) *min = 0;
  if (max) *max = 0;
  if (mean) *mean = 0;
  SpctmTable table = tableOf(kind);
  // Fails without the first row, as the band queries do: the range would start by reading it.
  if (!table || !table[0]) return 0;
  double lo = std::fabs(table[0][0]), hi = lo, sum = 0;
  for (INT64 t = 0; t < timePoints; ++t) {
    double rowSum = 0;
    for (INT64 f = 0; f < frequencyBands; ++f) {
      const double v = std::fabs(table[t][f]);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      rowSum += v;
    }
    sum += rowSum / static_cast<double>(frequencyBands);
  }
  if (min) *min = lo;
  if (max) *max = hi;
  if (mean) *mean = sum / static_cast<double>(timePoints);
  return 1;
}

int CVirtChnlSpctm03Process::transformSpctm2log(int kind) {
  SpctmTable table = tableOf(kind);
  if (!table) return 0;
  // A zero cell becomes minus infinity and a negative one NaN; setSpctmNAN2zero can turn both into
  // 0 afterwards.
  forEach(table, timePoints, frequencyBands, [](double& v) { v = std::log(v); });
  return 1;
}

int CVirtChnlSpctm03Process::rootStrip(INT64 t0, INT64 t1, double scale, int kind) {
  SpctmTable table = tableOf(kind);
  if (!table) return 0;
  // t1 is exclusive here, unlike the inclusive block ends of the cut methods. With 100 time
  // points, t0 = 10 and t1 = 500 give e = 100 and n = 90.
  const INT64 e = std::max<INT64>(std::min(t1, timePoints), 1);
  INT64 s = std::max<INT64>(t0, 0);
  if (s > e) s = e - 1;
  const INT64 n = e - s;
  if (n <= 0) return 0;
  double* baseline = new (std::nothrow) double[static_cast<size_t>(frequencyBands)]();
  if (!baseline) {
    AfxMessageBox("Not enough memory?!");
    return 0;
  }
  // The baseline must be complete before the next loop starts, because that loop overwrites the
  // same rows, including those the means came from.
  for (INT64 t = s; t < e; ++t) {
    for (INT64 f = 0; f < frequencyBands; ++f) baseline[f] += table[t][f] / static_cast<double>(n);
  }
  for (INT64 t = 0; t < timePoints; ++t) {
    for (INT64 f = 0; f < frequencyBands; ++f) table[t][f] = table[t][f] / baseline[f] * scale;
  }
  delete[] baseline;
  return 1;
}

int CVirtChnlSpctm03Process::setSpctmNAN2zero(int kind) {
  SpctmTable table = tableOf(kind);
  if (!table) return 0;
  forEach(table, timePoints, frequencyBands, [](double& v) {
    // Infinities are cleared as well as NaN.
    if (!std::isfinite(v)) v = 0;
  });
  return 1;
}

int CVirtChnlSpctm03Process::normSpctmValue2Shrt(double scale, double offset, int kind) {
  SpctmTable table = tableOf(kind);
  if (!table) return 0;
  // The offset comes off before scaling: v = 5 with offset 2 and scale 10 gives 30.
  forEach(table, timePoints, frequencyBands, [&](double& v) { v = (v - offset) * scale; });
  return 1;
}

int CVirtChnlSpctm03Process::normalizeSpctm4FreqX(double, int kind) {
  SpctmTable table = tableOf(kind);
  if (!table) return 0;
  for (INT64 f = 0; f < frequencyBands; ++f) {
    double m = 0;
    for (INT64 t = 0; t < timePoints; ++t) m += table[t][f] / static_cast<double>(timePoints);
    // A band whose mean is exactly 0 stays as it is, since dividing would fill it with infinities
    // or NaN. Other bands end with a mean of about 1: 2, 4, 6 becomes 0.5, 1, 1.5.
    if (m == 0) continue;
    for (INT64 t = 0; t < timePoints; ++t) table[t][f] /= m;
  }
  processed = 1;
  return 1;
}

int CVirtChnlSpctm03Process::cutSpctmDataExtrama(double low, double high, double fill, int kind) {
  SpctmTable table = tableOf(kind);
  if (!table) return 0;
  forEach(table, timePoints, frequencyBands, [&](double& v) {
    // Values equal to low or high are kept. NaN fails both comparisons and so stays too.
    if (v < low || v > high) v = fill;
  });
  processed = 1;
  return 1;
}

int CVirtChnlSpctm03Process::cutSpctmTimeBlock(INT64 t0, INT64 t1, double fill, int kind) {
  // Block ends are inclusive, so the full band range ends at frequencyBands - 1.
  return cutSpctmSelect(t0, t1, 0, frequencyBands - 1, fill, kind);
}

int CVirtChnlSpctm03Process::cutSpctmFreqBlock(INT64 f0, INT64 f1, double fill, int kind) {
  return cutSpctmSelect(0, timePoints - 1, f0, f1, fill, kind);
}

int CVirtChnlSpctm03Process::cutSpctmSelect(INT64 t0, INT64 t1, INT64 f0, INT64 f1, double fill, int kind) {
  SpctmTable table = tableOf(kind);
  if (!table) return 0;
  // Clamping keeps every index inside the table: time points 10 to 500 of 100 become 10 to 99. A
  // reversed block stays reversed, so the loops do not run, yet the result is still 1.
  const SpctmSpan ts = clampSpctmSpan(t0, t1, timePoints), fs = clampSpctmSpan(f0, f1, frequencyBands);
  for (INT64 t = ts.first; t <= ts.last; ++t) {
    for (INT64 f = fs.first; f <= fs.last; ++f) table[t][f] = fill;
  }
  return 1;
}

double CVirtChnlSpctm03Process::getSelectSpctmValue(INT64 t0, INT64 t1, INT64 f0, INT64 f1, int kind) const {
  double sum = 0;
  INT64 count = 0;
  getSelectSpctmValueX(t0, t1, f0, f1, sum, count, kind);
  // count is 0 after any failure or for an empty block, and this test then avoids 0/0.
  return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

int CVirtChnlSpctm03Process::getSelectSpctmValueX(INT64 t0, INT64 t1, INT64 f0, INT64 f1, double& sum, INT64& count,
                                                  int kind) const {
  // The outputs are cleared before the first check, so they are defined even when the call fails;
  // getSelectSpctmValue relies on that.
  sum = 0;
  count = 0;
  SpctmTable table = tableOf(kind);
  if (!table) return 0;
  const SpctmSpan ts = clampSpctmSpan(t0, t1, timePoints), fs = clampSpctmSpan(f0, f1, frequencyBands);
  if (ts.empty()) return 0;
  for (INT64 t = ts.first; t <= ts.last; ++t) {
    for (INT64 f = fs.first; f <= fs.last; ++f) {
      sum += table[t][f];
      ++count;
    }
  }
  return static_cast<int>(count);
}

int CVirtChnlSpctm03Process::scaleSpctm(double factor, int kind) {
  SpctmTable table = tableOf(kind);
  if (!table) return 0;
  forEach(table, timePoints, frequencyBands, [factor](double& v) { v *= factor; });
  return 1;
}
