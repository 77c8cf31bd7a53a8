// The ten cross-spectral operators, at full size and folded, and the element-wise pair
// assignments: each pair record of the channels that hold a spectrum gets, per data kind, the
// mean of the operator's values that fall into each of its cells.
#include "analysis/spectrum_cc_process/SpctmDataCxC.h"

#include "analysis/data_process/WorkerThreads.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmChnl.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <thread>

// The list is compact: an entry's place in it is the pair row or column it fills, while position
// keeps its index in the caller's array. If only channels 0, 2 and 3 pass, they take rows 0, 1 and
// 2 with positions 0, 2 and 3. cmpTrlSpctmCCDataX sizes the records from this list's length, so
// both must be built with the same grid and class.
std::vector<SpctmCxcChannel> CSpctmDataCxC02Prcs::spectralChannels(INT64 channelCount, CMDChannelqv** channels,
                                                                  INT64 timePoints, INT64 freqPoints) const {
  std::vector<SpctmCxcChannel> list;
  if (!channels || channelCount <= 0) return list;
  for (INT64 c = 0; c < channelCount; ++c) {
    CMDChannelqv* channel = channels[c];
    if (!channel) continue;
    const CSpctmChnlqv* s = channel->getSpctmChnl(false, spctmClass);
    // A spectrum of another size would be read past its end: it takes no part.
    if (!s || s->m_timePt != timePoints || s->m_freqPt != freqPoints) continue;
    list.push_back({c, s});
  }
  return list;
}

// Counts the leading rows that are allocated and stops at the first null one, so a row behind a
// gap is not counted. The operators may index spctmCC only below this number.
INT64 filledRows(INT64 channels, const CSpctmTrlCCDataqv* record) {
  if (!record || !record->spctmCC) return 0;
  INT64 rows = 0;
  while (rows < channels && rows < record->actSnsCount && record->spctmCC[rows]) ++rows;
  return rows;
}

namespace {

// Population covariance and Pearson correlation of two windows; the correlation of a constant
// window is 0.
void windowMeans(const double* x, const double* y, INT64 n, double& mx, double& my) {
  // n must be at least 1 because the sums are divided by it; runOperator turns away a window below
  // 1 before it gets here.
  mx = 0;
  my = 0;
  for (INT64 k = 0; k < n; ++k) {
    mx += x[k];
    my += y[k];
  }
  mx /= static_cast<double>(n);
  my /= static_cast<double>(n);
}

// Divides by n, not n - 1. For x = 1, 3 and y = 2, 6 the means are 2 and 4, the products add up to
// 4 and the result is 2.
double windowCovariance(const double* x, const double* y, INT64 n) {
  double mx = 0, my = 0;
  windowMeans(x, y, n, mx, my);
  double s = 0;
  for (INT64 k = 0; k < n; ++k) s += (x[k] - mx) * (y[k] - my);
  return s / static_cast<double>(n);
}

double windowCorrelation(const double* x, const double* y, INT64 n) {
  double mx = 0, my = 0;
  windowMeans(x, y, n, mx, my);
  double sxy = 0, sxx = 0, syy = 0;
  for (INT64 k = 0; k < n; ++k) {
    const double dx = x[k] - mx, dy = y[k] - my;
    sxy += dx * dy;
    sxx += dx * dx;
    syy += dy * dy;
  }
  // Tested before the division: a constant window would otherwise give 0 / 0, and that NaN would
  // spoil the whole sum of its cell.
  if (sxx <= 0.0 || syy <= 0.0) return 0.0;
  return sxy / std::sqrt(sxx * syy);
}

// The element operators' arithmetic for a pair below (j < i), on (j == i) or above the
// diagonal: 0 a + b, 1 a - b, 2 a b.
int elementOperation(int code, INT64 i, INT64 j) {
  const int where = j < i ? 0 : j == i ? 1 : 2;
  // One row per code 0 to 7, with the columns below, on and above the diagonal. Code 0 thus gives
  // a - b below, a + b on and a b above it. Codes 8 and 9 have no row, so the caller must keep
  // them out.
  static const int table[8][3] = {{1, 0, 2}, {0, 1, 1}, {0, 0, 1}, {1, 1, 1},
                                  {1, 0, 1}, {0, 0, 0}, {2, 2, 2}, {0, 0, 2}};
  return table[code][where];
}

// Adds g(a, b) of every time step and frequency into cell (t mod R, f mod C) of sum, in time
// order, with the column channel read D steps later.
template <int Op>
void foldElementsOf(const double* a, const double* b, INT64 F, INT64 S, INT64 D, INT64 R, INT64 C, double* sum) {
  // Carries t mod R as a counter. With S = 7 and R = 3 the steps go to slices 0, 1, 2, 0, 1, 2, 0.
  INT64 slice = 0;
  for (INT64 t = 0; t < S; ++t) {
    const double* x = a + t * F;
    // The last step read here is S - 1 + D, which is T - 1 because the caller passes S = T - D; a
    // larger S would run past the spectrum.
    const double* y = b + (t + D) * F;
    double* row = sum + slice * C;
    // With as many columns as frequencies f % C is f itself, so the division is left out of the
    // inner loop.
    if (C == F) {
      for (INT64 f = 0; f < F; ++f) row[f] += Op == 0 ? x[f] + y[f] : Op == 1 ? x[f] - y[f] : x[f] * y[f];
    } else {
      for (INT64 f = 0; f < F; ++f) row[f % C] += Op == 0 ? x[f] + y[f] : Op == 1 ? x[f] - y[f] : x[f] * y[f];
    }
    if (++slice == R) slice = 0;
  }
}

// Turns the run-time operation into a template argument, so that the inner loops work with a
// constant Op. Any value other than 0 and 1 means the product.
void foldElements(int op, const double* a, const double* b, INT64 F, INT64 S, INT64 D, INT64 R, INT64 C, double* sum) {
  if (op == 0) foldElementsOf<0>(a, b, F, S, D, R, C, sum);
  else if (op == 1) foldElementsOf<1>(a, b, F, S, D, R, C, sum);
  else foldElementsOf<2>(a, b, F, S, D, R, C, sum);
}

}  // namespace

// Adds one set of cell means to the record and never clears it first, which lets a result record
// collect several trials. Codes 0 to 7 fold single elements, 8 and 9 fold covariances or
// correlations of time windows. The return value tells that the input was usable, not that a pair
// was filled.
int CSpctmDataCxC02Prcs::runOperator(int code, INT64 F, INT64 T, int N, CMDChannelqv** channels,
                                     CSpctmTrlCCDataqv* record, INT64 rows, INT64 columns,
                                     const std::vector<std::vector<double>>* magnitudes) {
  if (N <= 0 || F <= 0 || T <= 0 || !channels || !record || code < 0 || code > 9) return 0;
  const INT64 D = causalOn ? causalDelay : 0;
  // S counts the steps that still have a partner D steps later: T = 100 with a delay of 10 leaves
  // 90.
  const INT64 S = T - D;
  if (D < 0 || S <= 0) return 0;
  const bool windowed = code == 8 || code == 9;
  const INT64 W = cxcWindow;
  const INT64 step = cxcStep > 1 ? cxcStep : 1;
  const INT64 steps = windowed ? steppedWindows(S, W) : S;
  if (windowed && (W < 1 || steps <= 0)) return 0;
  if (windowed && (!rowBand.checkInitData(T, false) || !colBand.checkInitData(T, false))) return 0;
  const std::vector<SpctmCxcChannel> list = spectralChannels(N, channels, T, F);
  const INT64 n = static_cast<INT64>(list.size());
  // No more threads than listed channels, yet at least one: with an empty list the single part
  // just finds no row to do.
  const int threads = static_cast<int>(std::max<INT64>(1, std::min<INT64>(spctmcxc::computeThreads(), n)));
  // The index is a place in the list, not a channel position, so magnitudes must be in list order.
  // An empty or absent entry falls back to the spectrum's own kind 2.
  auto plane = [&](INT64 c, int kind) -> const double* {
    if (kind == 2 && magnitudes && static_cast<size_t>(c) < magnitudes->size() &&
        !(*magnitudes)[static_cast<size_t>(c)].empty())
      return (*magnitudes)[static_cast<size_t>(c)].data();
    return list[static_cast<size_t>(c)].spectrum->m_pSpctm[kind];
  };
  // The rows of pairs are shared out over the threads; each has its own sums and work vectors,
  // and only the first posts progress.
  const INT64 filled = filledRows(n, record);
  // Part p takes rows p, p + threads and so on; with 3 threads and 7 rows part 0 does 0, 3 and 6.
  // No two parts share a row of pairs, so the cells are written without a lock.
  auto rowsOf = [&](int part) {
    std::vector<double> sum, x(windowed ? static_cast<size_t>(S) : 0), y(windowed ? static_cast<size_t>(S) : 0);
    std::vector<INT64> count;
    // No real size matches -1, so the first usable pair builds the counts.
    INT64 countedR = -1, countedC = -1;
    for (INT64 i = part; i < n; i += threads) {
      if (part == 0) updateProgress(N, static_cast<int>(list[i].position));
      // Goes on instead of leaving the loop, so that progress is still posted for channels without
      // a row.
      if (i >= filled) continue;
      const INT64 row = i;
      for (INT64 j = 0; j < n && j < record->cxcSnsCount; ++j) {
        CSpctmChnChnDataqv& pair = record->spctmCC[row][j];
        const auto [R, C] = namePairCells(pair, list[i], list[j], rows, columns);
        if (R <= 0 || C <= 0) {
          if (stopped()) return;
          continue;
        }
        // The counts depend only on R, C, F and steps, so they serve all three kinds and each
        // following pair of the same size. With 5 steps, 3 frequencies, R = 2 and C = 1, the first
        // cell gets 3 x 3 = 9 values and the second 2 x 3 = 6.
        if (R != countedR || C != countedC) {
          count.assign(static_cast<size_t>(R * C), 0);
          for (INT64 f = 0; f < F; ++f)
            for (INT64 t = 0; t < steps; ++t) ++count[static_cast<size_t>((t % R) * C + f % C)];
          countedR = R;
          countedC = C;
        }
        for (int kind = 0; kind < 3; ++kind) {
          const double* a = plane(i, kind);
          const double* b = plane(j, kind);
          double** out = pair.buffer(kind);
          if (!a || !b || !out) continue;
          sum.assign(static_cast<size_t>(R * C), 0.0);
          if (!windowed) foldElements(elementOperation(code, row, j), a, b, F, S, D, R, C, sum.data());
          for (INT64 f = 0; windowed && f < F; ++f) {
            const INT64 column = f % C;
            // The spectrum stores F values per time step, so one frequency's series is scattered.
            // It is gathered here, with the delay applied to y, because the window functions need
            // neighbouring samples.
            for (INT64 t = 0; t < S; ++t) {
              x[static_cast<size_t>(t)] = a[t * F + f];
              y[static_cast<size_t>(t)] = b[(t + D) * F + f];
            }
            INT64 slice = 0;
            for (INT64 p = 0; p < steps; ++p) {
              // With a step of 5 and W = 20, window 3 covers samples 15 to 34 of the gathered
              // series.
              const INT64 start = p * step;
              sum[static_cast<size_t>(slice * C + column)] += code == 8
                                                                  ? windowCovariance(x.data() + start, y.data() + start, W)
                                                                  : windowCorrelation(x.data() + start, y.data() + start, W);
              if (++slice == R) slice = 0;
            }
          }
          for (INT64 r = 0; r < R; ++r)
            for (INT64 c = 0; c < C; ++c) {
              const INT64 k = count[static_cast<size_t>(r * C + c)];
              // A cell that nothing folds into, as when R exceeds steps, has count 0 and keeps its
              // value instead of being divided by zero.
              if (k > 0) out[r][c] += sum[static_cast<size_t>(r * C + c)] / static_cast<double>(k);
            }
        }
        // A stop ends the loops after the pair that saw it.
        if (stopped()) return;
      }
    }
  };
  workers::runParts(threads, rowsOf);
  // Also reached after a stop, with some pairs unfilled; cmpTrlSpctmCCDataX therefore tests
  // stopped() too before it keeps a trial's own record.
  return 1;
}

// Unlike runOperator this overwrites the cells, applies no delay or folding and works on the
// calling thread.
int CSpctmDataCxC02Prcs::pairAssign(int code, INT64 N, INT64 F, INT64 T, CMDChannelqv** channels,
                                    CSpctmTrlCCDataqv* record, bool progress) {
  if (N <= 0 || F <= 0 || T <= 0 || !channels || !record) return 0;
  const std::vector<SpctmCxcChannel> list = spectralChannels(N, channels, T, F);
  const INT64 n = static_cast<INT64>(list.size());
  const INT64 filled = filledRows(n, record);
  for (INT64 i = 0; i < n; ++i) {
    if (progress) updateProgress(static_cast<int>(N), static_cast<int>(list[i].position));
    if (i >= filled) continue;
    const INT64 row = i;
    for (INT64 j = 0; j < n && j < record->cxcSnsCount; ++j) {
      CSpctmChnChnDataqv& pair = record->spctmCC[row][j];
      pair.firstChannel = list[i].position;
      pair.secondChannel = list[j].position;
      for (int kind = 0; kind < 3; ++kind) {
        const double* a = list[i].spectrum->m_pSpctm[kind];
        const double* b = list[j].spectrum->m_pSpctm[kind];
        double** out = pair.buffer(kind);
        if (!a || !b || !out) continue;
        // The last time slice is left as it was.
        const INT64 tt = std::min(T - 1, pair.timePt), ff = std::min(F, pair.freqPt);
        // Both bounds also respect the pair's own size. With T = 50 and a pair of 60 slices, t
        // runs from 0 to 48.
        for (INT64 f = 0; f < ff; ++f)
          for (INT64 t = 0; t < tt; ++t) {
            const double x = a[t * F + f], y = b[t * F + f];
            double v = 0.0;
            // Code 2 keeps the shared sign of x and y and cancels opposite signs: -2 and -3 give
            // -6, while -2 and 3 give 0. Code 4 takes its sign from y alone, so -2 and 3 give 6.
            switch (code) {
              case 0: v = x + y; break;
              case 1: v = x - y; break;
              case 2: v = (std::fabs(x) * y + std::fabs(y) * x) / 2.0; break;
              case 3: v = x * y; break;
              case 4: v = std::fabs(x) * y; break;
              case 5: v = kind == 2 ? y + x : std::fabs(y) * x; break;
              default: break;
            }
            out[t][f] = v;
          }
      }
    }
  }
  return 1;
}

int CSpctmDataCxC02Prcs::cmpTrlSpctmCC_add(INT64 n, INT64 f, INT64 t, CMDChannelqv** c, CSpctmTrlCCDataqv* r) {
  return pairAssign(0, n, f, t, c, r, true);
}
int CSpctmDataCxC02Prcs::cmpTrlSpctmCC_sub(INT64 n, INT64 f, INT64 t, CMDChannelqv** c, CSpctmTrlCCDataqv* r) {
  return pairAssign(1, n, f, t, c, r, true);
}
int CSpctmDataCxC02Prcs::cmpTrlSpctmCC_TimX(INT64 n, INT64 f, INT64 t, CMDChannelqv** c, CSpctmTrlCCDataqv* r) {
  return pairAssign(2, n, f, t, c, r, true);
}
// Stores the plain product of each cell; no mean is subtracted, unlike in code 8 of runOperator.
int CSpctmDataCxC02Prcs::cmpTrlSpctmCC_cov(INT64 n, INT64 f, INT64 t, CMDChannelqv** c, CSpctmTrlCCDataqv* r) {
  return pairAssign(3, n, f, t, c, r, true);
}
int CSpctmDataCxC02Prcs::cmpTrlSpctmCC_preAbsTime(INT64 n, INT64 f, INT64 t, CMDChannelqv** c,
                                                  CSpctmTrlCCDataqv* r) {
  return pairAssign(4, n, f, t, c, r, false);
}
int CSpctmDataCxC02Prcs::cmpTrlSpctmCC_pstAbsTime(INT64 n, INT64 f, INT64 t, CMDChannelqv** c,
                                                  CSpctmTrlCCDataqv* r) {
  return pairAssign(5, n, f, t, c, r, false);
}

// The limits of 2^62 rows and columns lie beyond any real grid, so they ask for no folding. The
// unnamed first argument is there only to match the signature shared by the operator table.
#define SPCTM_CXC_STD(cls, name, code)                                                                    \
  int cls::name(int, INT64 freqPoints, INT64 timePoints, int channelCount, CMDChannelqv** channels,      \
                CSpctmTrlCCDataqv* record) {                                                             \
    return runOperator(code, freqPoints, timePoints, channelCount, channels, record, INT64(1) << 62,      \
                       INT64(1) << 62);                                                                  \
  }
// Reads cxcTimeCount and cxcFreqCount at the time of the call, so they must be set beforehand, as
// cmpTrlSpctmCCDataX does from zipMode. For mode 1 they are 1 and F, which leaves one time mean
// per frequency.
#define SPCTM_CXC_ZIP(cls, name, code)                                                                    \
  int cls::name(int, INT64 freqPoints, INT64 timePoints, int channelCount, CMDChannelqv** channels,      \
                CSpctmTrlCCDataqv* record) {                                                             \
    return runOperator(code, freqPoints, timePoints, channelCount, channels, record, cxcTimeCount,       \
                       cxcFreqCount);                                                                    \
  }

// The codes equal the first ten indices of kOperators, which cxcType selects, and the zipped list
// repeats them. Changing a code here alters the arithmetic but not the text the record gets, so
// the lists have to change together.
SPCTM_CXC_STD(CSpctmDataCxC03Operator, acumTrlSpctmCC_SubAddCov, 0)
SPCTM_CXC_STD(CSpctmDataCxC03Operator, acumTrlSpctmCC_AddSub0D, 1)
SPCTM_CXC_STD(CSpctmDataCxC03Operator, acumTrlSpctmCC_AddSub2D, 2)
SPCTM_CXC_STD(CSpctmDataCxC03Operator, acumTrlSpctmCC_SubAll0D, 3)
SPCTM_CXC_STD(CSpctmDataCxC03Operator, acumTrlSpctmCC_SubAll2D, 4)
SPCTM_CXC_STD(CSpctmDataCxC03Operator, acumTrlSpctmCC_AddAll, 5)
SPCTM_CXC_STD(CSpctmDataCxC03Operator, acumTrlSpctmCC_TimAll, 6)
SPCTM_CXC_STD(CSpctmDataCxC03Operator, acumTrlSpctmCC_AddTim, 7)
SPCTM_CXC_STD(CSpctmDataCxC03Operator, acumTrlSpctmCC_Covx, 8)
SPCTM_CXC_STD(CSpctmDataCxC03Operator, acumTrlSpctmCC_Crlx, 9)

SPCTM_CXC_ZIP(CSpctmDataCxC03OperatorZip, acumTrlSpctmCCzip_SubAddCov, 0)
SPCTM_CXC_ZIP(CSpctmDataCxC03OperatorZip, acumTrlSpctmCCzip_AddSub0D, 1)
SPCTM_CXC_ZIP(CSpctmDataCxC03OperatorZip, acumTrlSpctmCCzip_AddSub2D, 2)
SPCTM_CXC_ZIP(CSpctmDataCxC03OperatorZip, acumTrlSpctmCCzip_SubAll0D, 3)
SPCTM_CXC_ZIP(CSpctmDataCxC03OperatorZip, acumTrlSpctmCCzip_SubAll2D, 4)
SPCTM_CXC_ZIP(CSpctmDataCxC03OperatorZip, acumTrlSpctmCCzip_AddAll, 5)
SPCTM_CXC_ZIP(CSpctmDataCxC03OperatorZip, acumTrlSpctmCCzip_TimAll, 6)
SPCTM_CXC_ZIP(CSpctmDataCxC03OperatorZip, acumTrlSpctmCCzip_AddTim, 7)
SPCTM_CXC_ZIP(CSpctmDataCxC03OperatorZip, acumTrlSpctmCCzip_Covx, 8)
SPCTM_CXC_ZIP(CSpctmDataCxC03OperatorZip, acumTrlSpctmCCzip_Crlx, 9)
