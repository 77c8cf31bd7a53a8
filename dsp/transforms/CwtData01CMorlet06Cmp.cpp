// The wavelet transform's computing strategies and their output kinds.
#include "dsp/transforms/CwtData01CMorlet06Cmp.h"

#include "afx/MessageBox.h"
#include "dsp/transforms/CoefficientValue.h"
#include "dsp/transforms/CwtCorrelator.h"
#include "dsp/transforms/Truncate.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Turns channel data into time-frequency slots in three ways: real-time gives each position its
// own row, accumulation folds positions cyclically over timePts rows, and sequence gives each row
// a run of consecutive positions. Slots a and b take the real and imaginary parts or their
// statistics, and slot c a value derived from the coefficient. Each strategy is a template over
// the output kind, and checkInitCwtCmpMode points the three entry routines at the versions for
// m_outputKind. Kernels must be computed first and m_timeStep be at least 1; the statistic kinds
// also merge their running statistics into the object.
enum Kind { kPower = 0, kPhase = 1, kPsPhase = 2, kPsReal = 3, kPsImag = 4, kFirstStatistic = 5 };

// Kinds from 5 on form groups of four, one group per statistic; within a group the order is power,
// power X, phase, phase X. Kind 12 is offset 7: 7 / 4 = 1 is skewness, 7 % 2 = 1 is an X kind, and
// 7 / 2 % 2 = 1 is of phase, which is SkewPhaseX.
constexpr bool isStatistic(int kind) { return kind >= kFirstStatistic; }
// 0 kurtosis, 1 skewness, 2 standard deviation.
constexpr int statisticOf(int kind) { return (kind - kFirstStatistic) / 4; }
// An X kind derives slot c from the statistics in a and b instead of keeping statistics of the
// values themselves.
constexpr bool isX(int kind) { return isStatistic(kind) && (kind - kFirstStatistic) % 2 == 1; }
constexpr bool ofPhase(int kind) { return isStatistic(kind) && (kind - kFirstStatistic) / 2 % 2 == 1; }

// sqrt(re^2 + im^2); std::hypot guards against an overflow that coefficients never reach, at
// about the cost of the whole transform per value.
double modulus(double re, double im) { return std::sqrt(re * re + im * im); }

double plainValue(int kind, double re, double im) { return coefficient_value::of(kind, re, im, modulus(re, im)); }

// The running statistics of real parts, imaginary parts and values of one cell or frequency.
struct Moments {
  CRunMeanSdSkwKts re, im, value;
  void clear() {
    re.Clear();
    im.Clear();
    value.Clear();
  }
};

template <int Kind>
void push(Moments& m, double re, double im) {
  m.re.Push(re);
  m.im.Push(im);
  // For X kinds the value statistics stay empty, which spares a square root or arctangent per
  // coefficient.
  if (!isX(Kind)) m.value.Push(ofPhase(Kind) ? std::atan2(im, re) : modulus(re, im));
}

double statistic(int kind, const CRunMeanSdSkwKts& r) {
  switch (statisticOf(kind)) {
    case 0: return r.Kurtosis();
    case 1: return r.Skewness();
    default: return r.StandardDeviation();
  }
}

// The three slot values of a kind's statistics.
template <int Kind>
void statistics(const Moments& m, double& a, double& b, double& c) {
  // The X kinds combine the two results: standard deviations of 3 and 4 give 5 for SdPowerX, or
  // atan2(4, 3) for SdPhaseX.
  a = statistic(Kind, m.re);
  b = statistic(Kind, m.im);
  if (!isX(Kind))
    c = statistic(Kind, m.value);
  else
    c = ofPhase(Kind) ? std::atan2(b, a) : modulus(a, b);
}

// Running statistics for `count` cells, or an empty vector (and the message) when they would not
// fit in half the machine's memory: the system would grant more lazily and end the process when
// they were cleared.
std::vector<Moments> newMoments(INT64 count) {
  const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  const double memory = pages > 0 && pageSize > 0 ? static_cast<double>(pages) * static_cast<double>(pageSize) : 1e300;
  std::vector<Moments> out;
  try {
    // Thrown by hand so that the size check and a failed resize share one message and one empty
    // result. Callers take an empty vector as failure, so count must be above 0.
    if (static_cast<double>(count) * sizeof(Moments) > memory / 2) throw std::bad_alloc();
    out.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Has enough memory?");
    out.clear();
  }
  return out;
}

// Adds to what the object holds, so calling it once per cell or frequency pools them all.
void merge(CCwtData& d, const Moments& m) {
  d.m_runReal += m.re;
  d.m_runImag += m.im;
  d.m_runValue += m.value;
}

// Does nothing when from is at or past to, as when every row was written.
void zeroRows(double** m, INT64 from, INT64 to, INT64 cols) {
  for (INT64 r = std::max<INT64>(from, 0); r < to; ++r) std::fill(m[r], m[r] + cols, 0.0);
}

// Cells with more than one contribution become means; the phase kind then takes the phase of the
// mean coefficient (averaging the angles would take +pi and -pi to 0).
void average(int kind, double** a, double** b, double** c, double** count, INT64 rows, INT64 cols) {
  for (INT64 r = 0; r < rows; ++r)
    for (INT64 f = 0; f < cols; ++f) {
      // Cells with one contribution are already means, and untouched ones keep their cleared
      // values.
      const double n = count[r][f];
      if (n > 1) {
        a[r][f] /= n;
        b[r][f] /= n;
        c[r][f] /= n;
      }
      // Also needed for a single contribution, because the phase kind never adds to slot c while
      // the coefficients are gathered.
      if (kind == kPhase && n >= 1) c[r][f] = std::atan2(b[r][f], a[r][f]);
    }
}

}  // namespace

// Bound to power from the start, so the entry routine can be called before checkInitCwtCmpMode.
CCwtData01CMorlet06Cmp00RealTime::CCwtData01CMorlet06Cmp00RealTime()
    : m_fnRealtime(&CCwtData01CMorlet06Cmp00RealTime::cwtRealtimeRIP_power) {}

int CCwtData01CMorlet06Cmp00RealTime::cwtRealtimeRIP(double* data, INT64 dataSize, double** slotA, double** slotB,
                                                     double** slotC, INT64 timePts, INT64 freqPts, INT64& rowsDone,
                                                     INT64& colsDone) {
  return (this->*m_fnRealtime)(data, dataSize, slotA, slotB, slotC, timePts, freqPts, rowsDone, colsDone);
}

INT64 CCwtData01CMorlet06Cmp00RealTime::walkStride() const {
  // The negated test refuses NaN along with steps below 1. The 0 it returns is turned down by each
  // strategy; a step of 2.7 is cut to 2.
  if (!(m_timeStep >= 1)) return 0;
  return transforms::truncToInt64(m_timeStep);
}

template <int Kind>
int CCwtData01CMorlet06Cmp00RealTime::realtime(double* data, INT64 dataSize, double** a, double** b, double** c,
                                               INT64 timePts, INT64 freqPts, INT64& rowsDone, INT64& colsDone) {
  // Runs ahead of the checks, so it has taken effect even when the call then returns 0.
  if (isStatistic(Kind)) resetSsk();
  if (!kernelFits(freqPts)) return 0;
  const INT64 stride = walkStride();
  if (!a || !b || !c || (!data && dataSize > 0) || stride < 1) return 0;
  const INT64 first = realtimeFirst();
  const INT64 visited = realtimePositions(dataSize, stride);
  // Limits the rows to the caller's arrays, while rowsDone reports every visited position and can
  // exceed timePts.
  const INT64 written = std::min(visited, std::max<INT64>(timePts, 0));
  const INT64 F = freqPts;
  CCwtCorrelator& cor = correlator();
  std::vector<Moments> moments;
  // One set of statistics per frequency, carried along the whole walk. The plain kinds skip the
  // allocation and leave the vector empty.
  if (isStatistic(Kind) && (moments = newMoments(F)).empty()) return 0;
  if (!cor.begin(data, dataSize, m_knlReal, m_knlImag, F, m_knlHalfSz, first, written, stride, bandTapsOrNull())) {
    AfxMessageBox("Has enough memory?");
    return 0;
  }
  const bool weighStatistics = m_useBorderWeight != 0;
  INT64 j = 0, m = 0;
  const double* re = nullptr;
  const double* im = nullptr;
  while (cor.next(j, m, re, im)) {
    for (INT64 i = 0; i < m; ++i) {
      // r counts rows and p samples; with a stride above 1 they drift apart, and the border test
      // and coverage need p.
      const INT64 r = j + i, p = first + r * stride;
      const bool whole = p + 1 >= m_knlHalfSz && p + m_knlHalfSz <= dataSize;
      for (INT64 f = 0; f < F; ++f) {
        const double w = whole ? 1.0 : coverage(p, dataSize, tapsOf(f));
        double x = re[f * m + i], y = im[f * m + i];
        // Plain kinds are always weighted by coverage; statistics see the raw coefficients unless
        // m_useBorderWeight is set.
        if (!isStatistic(Kind) || weighStatistics) {
          x *= w;
          y *= w;
        }
        if constexpr (isStatistic(Kind)) {
          push<Kind>(moments[f], x, y);
          // Row r receives the statistics of positions 0 to r, so the last written row covers all
          // the written positions.
          statistics<Kind>(moments[f], a[r][f], b[r][f], c[r][f]);
        } else {
          a[r][f] = x;
          b[r][f] = y;
          c[r][f] = plainValue(Kind, x, y);
        }
      }
    }
  }
  for (double** s : {a, b, c}) zeroRows(s, written, timePts, F);
  // Pools all frequencies into the object; for plain kinds there is nothing to loop over.
  for (const Moments& mo : moments) merge(*this, mo);
  rowsDone = visited;
  colsDone = F;
  return 1;
}

CCwtData01CMorlet06Cmp01Acum::CCwtData01CMorlet06Cmp01Acum()
    : m_fnAccum(&CCwtData01CMorlet06Cmp01Acum::cwtAccumRIP_power) {}

int CCwtData01CMorlet06Cmp01Acum::cwtAccumRIP(double* data, INT64 dataSize, double** slotA, double** slotB,
                                              double** slotC, double** count, INT64 timePts, INT64 freqPts,
                                              INT64& rowsDone, INT64& colsDone) {
  // The accumulating routines leave rowsDone and colsDone untouched and report through
  // m_spctmTimePtsMax and m_acumCount instead.
  return (this->*m_fnAccum)(data, dataSize, slotA, slotB, slotC, count, timePts, freqPts, rowsDone, colsDone);
}

bool CCwtData01CMorlet06Cmp01Acum::binnedReady(double* data, INT64 dataSize, double** a, double** b, double** c,
                                               double** count, INT64 timePts, INT64 freqPts) {
  // Every routine writes slot C, so a missing one is refused before anything is touched.
  if (!c || !checkZeroSpctmBin(a, b, c, count, timePts, freqPts)) return false;
  // The bins have been cleared by now, so a kernel mismatch leaves the caller with emptied slots.
  if (!kernelFits(freqPts)) return false;
  return (data || dataSize <= 0) && walkStride() >= 1;
}

template <int Kind>
int CCwtData01CMorlet06Cmp01Acum::accumulate(double* data, INT64 dataSize, double** a, double** b, double** c,
                                             double** count, INT64 timePts, INT64 freqPts) {
  if (isStatistic(Kind)) resetSsk();
  if (!binnedReady(data, dataSize, a, b, c, count, timePts, freqPts)) return 0;
  const INT64 K = m_knlHalfSz, s = m_border, stride = walkStride(), F = freqPts;
  // Positions s + j stride while p + K < N; those from K on are computed, and every position
  // visited before them moves the row on.
  const INT64 j0 = s >= K ? 0 : (K - s + stride - 1) / stride;
  const INT64 lastP = dataSize - K - 1;
  // With K = 50, s = 20, stride 10 and 200 samples, j0 is 3 and the first computed position 50.
  // lastP is 149, so (149 - 20) / 10 + 1 - 3 = 10 positions are computed, up to 140.
  const INT64 computed = lastP < s ? 0 : std::max<INT64>(0, (lastP - s) / stride + 1 - j0);
  std::vector<Moments> cells;
  // One set per cell, laid out as row * F + frequency, since each row gathers its own
  // contributions over the cycles.
  if (isStatistic(Kind) && (cells = newMoments(timePts * F)).empty()) return 0;
  CCwtCorrelator& cor = correlator();
  if (!cor.begin(data, dataSize, m_knlReal, m_knlImag, F, K, s + j0 * stride, computed, stride, bandTapsOrNull())) {
    AfxMessageBox("Has enough memory?");
    return 0;
  }
  // Starting at j0 keeps the row in step with the skipped positions: with j0 = 3 and more than
  // three rows, the first coefficient goes to row 3.
  INT64 t = j0, cycles = 0, j = 0, m = 0;
  const double* re = nullptr;
  const double* im = nullptr;
  while (cor.next(j, m, re, im)) {
    for (INT64 i = 0; i < m; ++i, ++t) {
      // Wraps before writing, so cycles counts only wraps that a further position needed. Ten
      // positions from row 3 with timePts = 5 fill rows 3, 4, 0 to 4 and 0 to 2, which makes 2
      // cycles.
      if (t >= timePts) {
        t = 0;
        ++cycles;
      }
      for (INT64 f = 0; f < F; ++f) {
        const double x = re[f * m + i], y = im[f * m + i];
        if constexpr (isStatistic(Kind)) {
          push<Kind>(cells[t * F + f], x, y);
        } else {
          a[t][f] += x;
          b[t][f] += y;
          // Angles are not summed; average takes the phase from the summed parts afterwards.
          if (Kind != kPhase) c[t][f] += plainValue(Kind, x, y);
        }
        count[t][f] += 1;
      }
    }
  }
  if constexpr (isStatistic(Kind)) {
    for (INT64 r = 0; r < timePts; ++r)
      for (INT64 f = 0; f < F; ++f) {
        const Moments& cell = cells[r * F + f];
        // A cell that no position reached keeps its cleared slots instead of statistics of no
        // data.
        if (cell.re.NumDataValues() > 0) statistics<Kind>(cell, a[r][f], b[r][f], c[r][f]);
        merge(*this, cell);
      }
  } else {
    average(Kind, a, b, c, count, timePts, F);
  }
  // Holds the number of computed positions, not of rows, so it can exceed timePts.
  m_spctmTimePtsMax = computed;
  m_acumCount = static_cast<int>(std::min<INT64>(cycles, INT32_MAX));
  return 1;
}

CCwtData01CMorlet06Cmp02Sequence::CCwtData01CMorlet06Cmp02Sequence()
    : m_fnSequence(&CCwtData01CMorlet06Cmp02Sequence::cwtSequenRIP_power) {}

int CCwtData01CMorlet06Cmp02Sequence::cwtSequenRIP(double* data, INT64 dataSize, double** slotA, double** slotB,
                                                   double** slotC, double** count, INT64 timePts, INT64 freqPts,
                                                   INT64& rowsDone, INT64& colsDone) {
  return (this->*m_fnSequence)(data, dataSize, slotA, slotB, slotC, count, timePts, freqPts, rowsDone, colsDone);
}

template <int Kind>
int CCwtData01CMorlet06Cmp02Sequence::sequence(double* data, INT64 dataSize, double** a, double** b, double** c,
                                               double** count, INT64 timePts, INT64 freqPts) {
  if (isStatistic(Kind)) resetSsk();
  if (!binnedReady(data, dataSize, a, b, c, count, timePts, freqPts)) return 0;
  const INT64 s = m_border, stride = walkStride(), F = freqPts;
  const INT64 span = dataSize - 2 * s;
  // Makes sure that lastP is not below s, so at least one position is visited.
  if (span < 1 || s < 0) return 0;
  // The run length comes from the samples, not the positions: 1000 samples with a border of 100
  // and timePts = 300 give ceil(800 / 300) = 3. A stride above 1 leaves R as it is, so fewer rows
  // are filled.
  const INT64 R = std::max<INT64>(1, transforms::truncToInt64(std::ceil(static_cast<double>(span) /
                                                                        static_cast<double>(timePts))));
  // Up to and including dataSize - s, but never past the last sample.
  const INT64 lastP = std::min(dataSize - s, dataSize - 1);
  const INT64 positions = (lastP - s) / stride + 1;
  std::vector<Moments> runs;
  // One set per frequency is enough, because rows are filled one after another and each set is
  // cleared when its run closes.
  if (isStatistic(Kind) && (runs = newMoments(F)).empty()) return 0;
  CCwtCorrelator& cor = correlator();
  if (!cor.begin(data, dataSize, m_knlReal, m_knlImag, F, m_knlHalfSz, s, positions, stride, bandTapsOrNull())) {
    AfxMessageBox("Has enough memory?");
    return 0;
  }
  INT64 t = 0, inRun = 0, j = 0, m = 0;
  const double* re = nullptr;
  const double* im = nullptr;
  while (cor.next(j, m, re, im)) {
    for (INT64 i = 0; i < m; ++i) {
      for (INT64 f = 0; f < F; ++f) {
        const double x = re[f * m + i], y = im[f * m + i];
        if constexpr (isStatistic(Kind)) {
          push<Kind>(runs[f], x, y);
        } else {
          // Plain kinds add each coefficient straight to the row, so a last run shorter than R
          // still counts; the statistic kinds write only when a run is complete.
          a[t][f] += x;
          b[t][f] += y;
          if (Kind != kPhase) c[t][f] += plainValue(Kind, x, y);
          count[t][f] += 1;
        }
      }
      if (++inRun < R) continue;
      // A run is complete: the statistic kinds close their row.
      if constexpr (isStatistic(Kind)) {
        for (INT64 f = 0; f < F; ++f) {
          double sa, sb, sc;
          statistics<Kind>(runs[f], sa, sb, sc);
          // Added rather than assigned, because the last row can close several runs; count then
          // holds the number of runs, and average turns the sums into means.
          a[t][f] += sa;
          b[t][f] += sb;
          c[t][f] += sc;
          count[t][f] += 1;
          // Without this the next row would carry on the statistics of the previous one.
          runs[f].clear();
        }
      }
      inRun = 0;
      // Holds surplus runs in the last row. With 1000 samples, a border of 100, stride 1 and
      // timePts = 800, R is 1 but there are 801 positions, so row 799 takes two.
      t = std::min(t + 1, timePts - 1);
    }
  }
  // Every row close clears the statistics and every frequency starts from cleared ones: what the
  // object keeps are the last frequency's values after its last complete row.
  if (!runs.empty()) merge(*this, runs.back());
  average(Kind, a, b, c, count, timePts, F);
  m_spctmTimePtsMax = positions;
  // Keeps the run length, in positions per row, limited to what an int can hold.
  m_seqRowSize = static_cast<int>(std::min<INT64>(R, INT32_MAX));
  return 1;
}

// One named routine per strategy and output kind, each the strategy's template for that kind.
#define SORAVEX_CWT_KINDS(X)                                                                                  \
  X(power, 0) X(phase, 1) X(psPhase, 2) X(psReal, 3) X(psImag, 4) X(KurtPower, 5) X(KurtPowerX, 6)            \
  X(KurtPhase, 7) X(KurtPhaseX, 8) X(SkewPower, 9) X(SkewPowerX, 10) X(SkewPhase, 11) X(SkewPhaseX, 12)       \
  X(SdPower, 13) X(SdPowerX, 14) X(SdPhase, 15) X(SdPhaseX, 16)

// Defines the named member for one kind as a call to the template; the two numbers it passes on as
// r and k are the rowsDone and colsDone of the caller.
#define SORAVEX_CWT_REALTIME(name, kind)                                                                       \
  int CCwtData01CMorlet06Cmp00RealTime::cwtRealtimeRIP_##name(double* d, INT64 n, double** a, double** b,       \
                                                              double** c, INT64 t, INT64 f, INT64& r, INT64& k) { \
    return realtime<kind>(d, n, a, b, c, t, f, r, k);                                                          \
  }
// The last two parameters stay unnamed since accumulate has no use for them; the sequence macro
// does the same.
#define SORAVEX_CWT_ACCUM(name, kind)                                                                          \
  int CCwtData01CMorlet06Cmp01Acum::cwtAccumRIP_##name(double* d, INT64 n, double** a, double** b, double** c,  \
                                                       double** x, INT64 t, INT64 f, INT64&, INT64&) {          \
    return accumulate<kind>(d, n, a, b, c, x, t, f);                                                           \
  }
#define SORAVEX_CWT_SEQUENCE(name, kind)                                                                       \
  int CCwtData01CMorlet06Cmp02Sequence::cwtSequenRIP_##name(double* d, INT64 n, double** a, double** b,         \
                                                            double** c, double** x, INT64 t, INT64 f, INT64&,   \
                                                            INT64&) {                                          \
    return sequence<kind>(d, n, a, b, c, x, t, f);                                                             \
  }

// Each expansion defines one member per entry of the kind list, so a new kind added there also
// needs its declarations in the three classes.
SORAVEX_CWT_KINDS(SORAVEX_CWT_REALTIME)
SORAVEX_CWT_KINDS(SORAVEX_CWT_ACCUM)
SORAVEX_CWT_KINDS(SORAVEX_CWT_SEQUENCE)

int CCwtData01CMorletqv::checkInitCwtCmpMode() {
  using Q = CCwtData01CMorletqv;
// These entries drop the kind number, so a routine's table index is its place in
// SORAVEX_CWT_KINDS. The list must stay in ascending order without gaps, or m_outputKind would
// select another kind's routine.
#define SORAVEX_CWT_RT_ENTRY(name, kind) &Q::cwtRealtimeRIP_##name,
#define SORAVEX_CWT_AC_ENTRY(name, kind) &Q::cwtAccumRIP_##name,
#define SORAVEX_CWT_SQ_ENTRY(name, kind) &Q::cwtSequenRIP_##name,
  static const CCwtData01CMorlet06Cmp00RealTime::Routine realtimes[] = {SORAVEX_CWT_KINDS(SORAVEX_CWT_RT_ENTRY)};
  static const CCwtData01CMorlet06Cmp01Acum::Routine accums[] = {SORAVEX_CWT_KINDS(SORAVEX_CWT_AC_ENTRY)};
  static const CCwtData01CMorlet06Cmp02Sequence::Routine sequences[] = {SORAVEX_CWT_KINDS(SORAVEX_CWT_SQ_ENTRY)};
#undef SORAVEX_CWT_RT_ENTRY
#undef SORAVEX_CWT_AC_ENTRY
#undef SORAVEX_CWT_SQ_ENTRY
  // Any code outside 1 to 16 falls back to power, which keeps the index inside the tables.
  const int kind = m_outputKind >= 1 && m_outputKind <= 16 ? m_outputKind : 0;
  // All three strategies switch together. A change of m_outputKind has no effect on them until
  // this method runs again.
  m_fnRealtime = realtimes[kind];
  m_fnAccum = accums[kind];
  m_fnSequence = sequences[kind];
  return 1;
}

#undef SORAVEX_CWT_REALTIME
#undef SORAVEX_CWT_ACCUM
#undef SORAVEX_CWT_SEQUENCE
#undef SORAVEX_CWT_KINDS
