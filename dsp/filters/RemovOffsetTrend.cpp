// Offset, mean and trend removal from records, time-frequency matrices and acquired blocks.
#include "dsp/filters/RemovOffsetTrend.h"

#include <algorithm>

namespace {

// Both ends are inclusive, and start == end is refused: a line through one sample would make
// fitLine divide by a zero Sdd.
bool rangeOk(const void* p, INT64 count, INT64 start, INT64 end) {
  return p && start >= 0 && start < end && end < count && start < count;
}

// Least-squares line a + b k over the values y(k), k = start ... end. The sums are taken
// about the middle of the range, so that ranges far into long records keep their precision.
template <class Y>
void fitLine(Y y, INT64 start, INT64 end, double& a, double& b) {
  const double mid = (static_cast<double>(start) + static_cast<double>(end)) / 2;
  const double S0 = static_cast<double>(end - start + 1);
  double Sy = 0, Sdy = 0, Sdd = 0;
  for (INT64 k = start; k <= end; ++k) {
    const double v = y(k), d = static_cast<double>(k) - mid;
    Sy += v;
    Sdy += d * v;
    Sdd += d * d;
  }
  // The distances d sum to zero about the middle, so slope and mean separate without a cross term.
  // For y = 1, 3, 5 at k = 0 ... 2: mid = 1, Sdy = 4, Sdd = 2, b = 2.
  b = Sdy / Sdd;
  // Moves the intercept from the middle back to k = 0, so callers evaluate a + b k with the plain
  // index. In the example a = 9 / 3 - 2 * 1 = 1.
  a = Sy / S0 - b * mid;
}

// Column-wise work on count rows of n values: at(k, i) gives the element of row k, column i.
template <class At>
void columnsOffset(At at, INT64 count, INT64 n, INT64 start, INT64 end) {
  for (INT64 i = 0; i < n; ++i) {
    double sum = 0;
    for (INT64 k = start; k <= end; ++k) sum += at(k, i);
    const double m = sum / static_cast<double>(end - start + 1);
    // The mean comes from start ... end, but it is taken off all rows, also those outside that
    // range.
    for (INT64 k = 0; k < count; ++k) at(k, i) -= m;
  }
}

// Each column gets its own line. The fit is finished before the column is changed, and the line is
// extended over the rows outside start ... end. The accessor must return a reference for the
// subtraction to reach the data.
template <class At>
void columnsTrend(At at, INT64 count, INT64 n, INT64 start, INT64 end) {
  for (INT64 i = 0; i < n; ++i) {
    double a, b;
    fitLine([&](INT64 k) { return at(k, i); }, start, end, a, b);
    for (INT64 k = 0; k < count; ++k) at(k, i) -= a + b * static_cast<double>(k);
  }
}

template <class At>
void columnsMean(At at, INT64 count, INT64 n) {
  // Keeps the division below from running with a count of 0.
  if (count <= 0) return;
  for (INT64 i = 0; i < n; ++i) {
    double sum = 0;
    for (INT64 k = 0; k < count; ++k) sum += at(k, i);
    const double m = sum / static_cast<double>(count);
    for (INT64 k = 0; k < count; ++k) at(k, i) -= m;
  }
}

// Looks at all row pointers before any value is changed, so a null row cannot leave the matrix
// half corrected.
bool rowsOk(double** rows, INT64 count) {
  if (!rows) return false;
  for (INT64 k = 0; k < count; ++k)
    if (!rows[k]) return false;
  return true;
}

}  // namespace

int CRemovOffsetTrendqv::dcOffset(double* x, INT64 count, INT64 start, INT64 end) {
  if (!rangeOk(x, count, start, end)) return 0;
  double sum = 0;
  for (INT64 k = start; k <= end; ++k) sum += x[k];
  const double m = sum / static_cast<double>(end - start + 1);
  // For x = {1, 3, 8} and the range 0 ... 1 the mean is 2, and the whole record becomes {-1, 1,
  // 6}.
  for (INT64 k = 0; k < count; ++k) x[k] -= m;
  return 1;
}

int CRemovOffsetTrendqv::dcOffsetTimeFreq(double** rows, INT64 count, INT64 n, INT64 start, INT64 end) {
  if (!rangeOk(rows, count, start, end) || n <= 0 || !rowsOk(rows, count)) return 0;
  columnsOffset([&](INT64 k, INT64 i) -> double& { return rows[k][i]; }, count, n, start, end);
  return 1;
}

int CRemovOffsetTrendqv::dcOffsetTimeFreqx(double* m, INT64 count, INT64 n, INT64 start, INT64 end) {
  if (!rangeOk(m, count, start, end) || n <= 0) return 0;
  // Rows lie one after another in the flat array: with n = 4, row 2, column 1 is element 9.
  columnsOffset([&](INT64 k, INT64 i) -> double& { return m[k * n + i]; }, count, n, start, end);
  return 1;
}

int CRemovOffsetTrendqv::linearTrendOff(double* x, INT64 count, INT64 start, INT64 end) {
  if (!rangeOk(x, count, start, end)) return 0;
  double a, b;
  fitLine([&](INT64 k) { return x[k]; }, start, end, a, b);
  // For x = {1, 3, 5, 9} fitted over 0 ... 2 the line is 1 + 2k, which leaves {0, 0, 0, 2}.
  for (INT64 k = 0; k < count; ++k) x[k] -= a + b * static_cast<double>(k);
  return 1;
}

int CRemovOffsetTrendqv::linearTrendOffTimeFreq(double** rows, INT64 count, INT64 n, INT64 start, INT64 end) {
  if (!rangeOk(rows, count, start, end) || n <= 0 || !rowsOk(rows, count)) return 0;
  columnsTrend([&](INT64 k, INT64 i) -> double& { return rows[k][i]; }, count, n, start, end);
  return 1;
}

int CRemovOffsetTrendqv::linearTrendOffTimeFreqx(double* m, INT64 count, INT64 n, INT64 start, INT64 end) {
  if (!rangeOk(m, count, start, end) || n <= 0) return 0;
  columnsTrend([&](INT64 k, INT64 i) -> double& { return m[k * n + i]; }, count, n, start, end);
  return 1;
}

int CRemovOffsetTrendqv::removeMeanV(double* x, INT64 count) {
  // Tested before the pointer, so an empty record counts as done even when x is null. The
  // range-based methods return 0 for an empty record.
  if (count <= 0) return 1;
  if (!x) return 0;
  double sum = 0;
  for (INT64 k = 0; k < count; ++k) sum += x[k];
  const double m = sum / static_cast<double>(count);
  for (INT64 k = 0; k < count; ++k) x[k] -= m;
  return 1;
}

int CRemovOffsetTrendqv::removeMeanVTimeFreq(double** rows, INT64 count, INT64 n) {
  if (count <= 0 || n <= 0) return 1;
  if (!rowsOk(rows, count)) return 0;
  columnsMean([&](INT64 k, INT64 i) -> double& { return rows[k][i]; }, count, n);
  return 1;
}

int CRemovOffsetTrendqv::removeMeanVTimeFreqx(double* m, INT64 count, INT64 n) {
  if (count <= 0 || n <= 0) return 1;
  if (!m) return 0;
  columnsMean([&](INT64 k, INT64 i) -> double& { return m[k * n + i]; }, count, n);
  return 1;
}

int CRemovOffsetTrendqv::checkCorrectDataRnge(INT64 length) {
  // The clamp is stored: after a short record the range stays shortened for longer ones. With
  // length 1000, 200 ... 5000 becomes 200 ... 999 and is usable, while a range wholly beyond the
  // end collapses to 999 ... 999 and gives 0. Negative values are not corrected here.
  if (rangeStart >= length) rangeStart = length - 1;
  if (rangeEnd >= length) rangeEnd = length - 1;
  return rangeStart < rangeEnd ? 1 : 0;
}

// ---- acquisition blocks

CRemovOffsetTrendAcqqv::CRemovOffsetTrendAcqqv() = default;

CRemovOffsetTrendAcqqv& CRemovOffsetTrendAcqqv::operator=(const CRemovOffsetTrendAcqqv& other) {
  if (this == &other) return *this;
  offsetMode = other.offsetMode;
  windowLength = other.windowLength;
  offsetOn = other.offsetOn;
  trendSum = other.trendSum;
  trendSumPos = other.trendSumPos;
  trendOn = other.trendOn;
  rangeStart = other.rangeStart;
  rangeEnd = other.rangeEnd;
  offsetWindow = other.offsetWindow;
  return *this;
}

int CRemovOffsetTrendAcqqv::setDcOffsetMode(int mode) {
  offsetMode = mode;
  // One length serves the offset, median and trend windows. Windows already filled are not
  // cleared; a shorter length takes effect when the next admitted block trims them.
  windowLength = mode ? 2048 : 1024;
  return 1;
}

int CRemovOffsetTrendAcqqv::removeMeanV(double* x, INT64 count) {
  // Works on this block alone through a temporary, so the sliding windows and block records are
  // neither read nor changed.
  CRemovOffsetTrendqv whole;
  return whole.removeMeanV(x, count);
}

int CRemovOffsetTrendAcqqv::checkCorrectDataRnge(INT64 length) {
  if (rangeStart >= length) rangeStart = length - 1;
  if (rangeEnd >= length) rangeEnd = length - 1;
  return rangeStart < rangeEnd ? 1 : 0;
}

// The common gate of the three block methods: it picks the method's own window, restart flag and
// last-block record, adds the new samples and tells whether the caller may correct x[start ...
// end]. start is a reference because an overlap with the previous block moves it forward.
bool CRemovOffsetTrendAcqqv::admit(Method m, double* x, INT64 count, INT64& start, INT64 end, int channel) {
  if (end < 0 || start < 0 || end >= count || start >= count || !x) return false;
  if (m == Method::Trend ? start > end : start >= end) return false;
  std::deque<double>& window = m == Method::Offset ? offsetWindow : m == Method::Median ? medianWindow : trendWindow;
  int& restart = m == Method::Offset ? restartOffset : m == Method::Median ? restartMedian : restartTrend;
  BlockRecord& last = m == Method::Offset ? lastOffsetBlock : m == Method::Median ? lastMedianBlock : lastTrendBlock;
  // A block beginning at index 0 restarts the method even without the flag, so a continuing series
  // has to arrive with rising indices.
  const bool restarting = restart || start == 0;
  if (restarting) {
    window.clear();
    last = BlockRecord{x, count, start, end, channel};
    restart = 0;
    if (m == Method::Trend) trendSum = trendSumPos = 0;
    // The mean and the median start from the next block; the line takes this one in.
    if (m != Method::Trend) return false;
  } else {
    if (end <= last.end) return false;
    // Samples already seen are skipped: after a block ending at 99, the block 80 ... 149 is
    // reduced to 100 ... 149. Otherwise they would enter the window twice and be corrected twice.
    if (start <= last.end) start = last.end + 1;
    // A single new sample is refused too. The record stays as it was, so that sample can still
    // come in with the next block.
    if (start >= end) return false;
  }
  // The samples go in before the caller corrects them, so the window holds raw input, and the
  // statistics include the block they are applied to.
  for (INT64 k = start; k <= end; ++k) window.push_back(x[k]);
  while (static_cast<INT64>(window.size()) > windowLength) window.pop_front();
  last.samples = x;
  last.count = count;
  last.start = start;
  last.end = end;
  if (m != Method::Median || restarting) last.channel = channel;
  // The line waits for a full window. With windowLength 1024 and blocks of 512, the first block is
  // stored but left uncorrected, and the second fills the window and is corrected.
  if (m == Method::Trend) return static_cast<INT64>(window.size()) >= windowLength;
  return !window.empty();
}

int CRemovOffsetTrendAcqqv::dcOffset(double* x, INT64 count, INT64 start, INT64 end, int channel) {
  if (!admit(Method::Offset, x, count, start, end, channel)) return 0;
  double sum = 0;
  // Summed afresh for each block, so no rounding error builds up over a long acquisition.
  for (double v : offsetWindow) sum += v;
  const double mean = sum / static_cast<double>(offsetWindow.size());
  for (INT64 k = start; k <= end; ++k) x[k] -= mean;
  return 1;
}

// Has its own window and restart flag, so it can run beside dcOffset without disturbing that
// method's state.
int CRemovOffsetTrendAcqqv::medianFlt(double* x, INT64 count, INT64 start, INT64 end, int channel) {
  if (!admit(Method::Median, x, count, start, end, channel)) return 0;
  // Selected on a copy, so that the window keeps its order and loses its oldest samples.
  std::vector<double> copy(medianWindow.begin(), medianWindow.end());
  const double median = medianSelector.quickMedianStd(copy);
  for (INT64 k = start; k <= end; ++k) x[k] -= median;
  return 1;
}

int CRemovOffsetTrendAcqqv::linearTrendOff(double* x, INT64 count, INT64 start, INT64 end, int channel) {
  if (!admit(Method::Trend, x, count, start, end, channel)) return 0;
  const INT64 n = static_cast<INT64>(trendWindow.size());
  double a, b;
  // The fit runs over window positions 0 ... n - 1, not over the indices of x.
  fitLine([&](INT64 k) { return trendWindow[static_cast<size_t>(k)]; }, 0, n - 1, a, b);
  // Refreshed from the trimmed window as a plain and a position-weighted sum: {2, 4, 6} gives 12
  // and 0 + 4 + 12 = 16. The fit above forms its own sums.
  trendSum = 0;
  trendSumPos = 0;
  for (INT64 k = 0; k < n; ++k) {
    trendSum += trendWindow[static_cast<size_t>(k)];
    trendSumPos += static_cast<double>(k) * trendWindow[static_cast<size_t>(k)];
  }
  // The block's samples are the newest of the window: sample k sits at position
  // n - (end - k) - 1, counted from the window's oldest sample.
  for (INT64 k = start; k <= end; ++k) x[k] -= a + b * static_cast<double>(n - 1 - (end - k));
  return 1;
}
