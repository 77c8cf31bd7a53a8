// The connectivity measures between the channels of a trial, at full size and folded. With
// S = z1 conj(z2) of the two channels' complex coefficients over the points of a cell:
// phase locking value |<S/|S|>|, phase lag index |<sign Im S>|, weighted phase lag index
// |<Im S>| / <|Im S|>, directed phase lag index <H(Im S)> (H(0) = 1/2), and the phase slope
// index after Nolte, Im sum conj(C(f)) C(f+1) of the coherency C over neighbouring
// frequencies. The real grid of a pair holds the measure, the imaginary grid the angle of
// <S/|S|>, the mean phase difference of the cell. The Rho index is the entropy index of Tass et
// al. (1998) of the phase differences arg S of the cell: (ln N - H) / ln N, H the Shannon
// entropy of their histogram over N equal bins of [-pi, pi), N = round(exp(0.626 + 0.4 ln(M - 1)))
// for M phases (at least 2). "Cross-Correlation" keeps its element-wise arithmetic (real,
// imaginary and magnitude products), as a mean per cell.
#include "analysis/spectrum_cc_process/SpctmDataCxC.h"

#include "analysis/data_process/WorkerThreads.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmChnl.h"

#include <Eigen/Core>

#include <algorithm>
#include <cmath>
#include <complex>
#include <thread>

namespace {

struct PhaseSums {
  double unitRe = 0, unitIm = 0;  // sum of S/|S|
  double unitCount = 0;           // points with S != 0
  double points = 0;
  double signIm = 0;  // sum of sign(Im S)
  double heaviside = 0;
  double im = 0, absIm = 0;
  double psi = 0;  // sum over the cell's groups of their slope index
  double groups = 0;
};

double measureOf(int code, const PhaseSums& s) {
  switch (code) {
    case 11: return s.groups > 0 ? s.psi / s.groups : 0.0;
    case 12:
      return s.unitCount > 0 ? std::hypot(s.unitRe, s.unitIm) / s.unitCount : 0.0;
    case 13: return s.points > 0 ? std::fabs(s.signIm) / s.points : 0.0;
    // |sum| <= sum of magnitudes: rounding never takes the index above 1.
    case 14: return s.absIm > 0 ? std::min(1.0, std::fabs(s.im) / s.absIm) : 0.0;
    case 15: return s.points > 0 ? s.heaviside / s.points : 0.0;
    default: return 0.0;
  }
}

// The entropy index of the phase differences (radians) of a cell; 0 without any.
double rhoIndexOf(const std::vector<double>& phases) {
  const size_t M = phases.size();
  if (M == 0) return 0.0;
  const double guess = std::exp(0.626 + 0.4 * std::log(static_cast<double>(std::max<size_t>(M - 1, 1))));
  const int N = std::max(2, static_cast<int>(std::floor(guess + 0.5)));
  std::vector<double> counts(static_cast<size_t>(N), 0.0);
  const double pi = 3.14159265358979323846;
  for (double phi : phases) {
    int k = static_cast<int>(std::floor((phi + pi) / (2 * pi) * N));
    counts[static_cast<size_t>(std::clamp(k, 0, N - 1))] += 1.0;
  }
  double H = 0;
  for (double c : counts)
    if (c > 0) {
      const double p = c / static_cast<double>(M);
      H -= p * std::log(p);
    }
  const double Hmax = std::log(static_cast<double>(N));
  return (Hmax - H) / Hmax;
}

}  // namespace

namespace {

// One frequency's values of a channel over time: unit phasor z/|z| (0 where z is 0) and |z|.
struct Phasors {
  std::vector<double> x, y, m;
};

// The sums of a cell from per-point values, kept as running window sums.
struct Running {
  double re = 0, im = 0, count = 0, sign = 0, heaviside = 0, weighted = 0, absWeighted = 0;
};

// The weighted sums of wPLI are made afresh once the weights added and taken away since they
// were last made exceed this many times the window's own: a running sum carries the rounding of
// every value that passed through it, so after a burst of large values the small windows that
// follow would otherwise keep an error of the burst's size.
constexpr double kWeightedRefresh = 8.0;

double measureOfRunning(int code, const Running& s, double points) {
  switch (code) {
    case 12: return s.count > 0 ? std::hypot(s.re, s.im) / s.count : 0.0;
    case 13: return points > 0 ? std::fabs(s.sign) / points : 0.0;
    case 14: return s.absWeighted > 0 ? std::min(1.0, std::fabs(s.weighted) / s.absWeighted) : 0.0;
    case 15: return points > 0 ? s.heaviside / points : 0.0;
    default: return 0.0;
  }
}

// Adds a point's share (sign +1) or takes it away (-1); only the sums the measure and the
// angle need. Returns the point's weight |w| for wPLI, else 0.
template <int Code>
inline double addPoint(Running& s, const Phasors& a, const Phasors& b, size_t t, size_t u, double sign) {
  const double x1 = a.x[t], y1 = a.y[t], x2 = b.x[u], y2 = b.y[u];
  const double q = y1 * x2 - x1 * y2;
  s.re += sign * (x1 * x2 + y1 * y2);
  s.im += sign * q;
  s.count += sign * (a.m[t] > 0 && b.m[u] > 0 ? 1.0 : 0.0);
  if constexpr (Code == 13) s.sign += sign * (q > 0 ? 1.0 : q < 0 ? -1.0 : 0.0);
  if constexpr (Code == 15) s.heaviside += sign * (q > 0 ? 1.0 : q < 0 ? 0.0 : 0.5);
  if constexpr (Code == 14) {
    const double w = a.m[t] * b.m[u] * q;
    s.weighted += sign * w;
    s.absWeighted += sign * std::fabs(w);
    return std::fabs(w);
  }
  return 0.0;
}

// The window sums of one pair at frequency f, slid one point at a time over the groups. The
// counts are whole numbers and the unit phasors bounded, so their running sums stay at rounding;
// wPLI's weighted sums are made afresh as kWeightedRefresh says.
template <int Code>
void slide(const Phasors& a, const Phasors& b, INT64 D, INT64 W, INT64 groups, INT64 f, double** outRe,
           double** outIm) {
  Running sums;
  const size_t d = static_cast<size_t>(D);
  double touched = 0;  // weights added or taken away since the sums were made afresh
  auto fresh = [&](size_t first) {
    sums = Running{};
    for (size_t t = first; t < first + static_cast<size_t>(W); ++t) addPoint<Code>(sums, a, b, t, t + d, 1.0);
    touched = sums.absWeighted;
  };
  fresh(0);
  for (INT64 g = 0; g < groups; ++g) {
    if (g > 0) {
      const size_t out = static_cast<size_t>(g - 1), in = static_cast<size_t>(g + W - 1);
      touched += addPoint<Code>(sums, a, b, out, out + d, -1.0);
      touched += addPoint<Code>(sums, a, b, in, in + d, 1.0);
      if constexpr (Code == 14) {
        if (touched > kWeightedRefresh * sums.absWeighted) fresh(static_cast<size_t>(g));
      }
    }
    if (outRe) outRe[g][f] += measureOfRunning(Code, sums, static_cast<double>(W));
    if (outIm) outIm[g][f] += sums.count > 0 ? std::atan2(sums.im, sums.re) : 0.0;
  }
}

void pairSums(int code, const Phasors& a, const Phasors& b, INT64 D, INT64 W, INT64 groups, INT64 f, double** outRe,
              double** outIm) {
  switch (code) {
    case 12: slide<12>(a, b, D, W, groups, f, outRe, outIm); break;
    case 13: slide<13>(a, b, D, W, groups, f, outRe, outIm); break;
    case 14: slide<14>(a, b, D, W, groups, f, outRe, outIm); break;
    case 15: slide<15>(a, b, D, W, groups, f, outRe, outIm); break;
    default: break;
  }
}

// The locking value over every time point of each frequency as products of the channels'
// unit-phasor matrices: G = U V^H sums S/|S| of every pair at once, and the product of the
// nonzero masks counts the points that took part.
int lockingByProducts(const std::vector<SpctmCxcChannel>& list, INT64 F, INT64 T, INT64 D, CSpctmTrlCCDataqv* record,
                      INT64 filled, INT64 columnsHeld, int threads, const std::atomic<int>& stop) {
  using Complex = Eigen::Matrix<std::complex<double>, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
  using Real = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
  const INT64 n = static_cast<INT64>(list.size()), S = T - D;
  auto frequencies = [&](INT64 first, INT64 step) {
    Complex U(n, S), V(n, S);
    Real A(n, S), B(n, S);
    for (INT64 f = first; f < F; f += step) {
      if (stop.load(std::memory_order_relaxed)) return;
      for (INT64 c = 0; c < n; ++c) {
        const double* re = list[static_cast<size_t>(c)].spectrum->m_pSpctm[0];
        const double* im = list[static_cast<size_t>(c)].spectrum->m_pSpctm[1];
        for (INT64 t = 0; t < T; ++t) {
          const double a = re[t * F + f], b = im[t * F + f], m = std::hypot(a, b);
          const std::complex<double> u = m > 0 ? std::complex<double>(a / m, b / m) : std::complex<double>(0, 0);
          if (t < S) {
            U(c, t) = u;
            A(c, t) = m > 0 ? 1.0 : 0.0;
          }
          if (t >= D) {
            V(c, t - D) = u;
            B(c, t - D) = m > 0 ? 1.0 : 0.0;
          }
        }
      }
      Complex G(n, n);
      Real K(n, n);
      if (D == 0) {
        // Without a delay both sides are the same matrix: one triangle of each product.
        G.setZero();
        K.setZero();
        G.selfadjointView<Eigen::Lower>().rankUpdate(U);
        K.selfadjointView<Eigen::Lower>().rankUpdate(A);
        for (INT64 i = 0; i < n; ++i)
          for (INT64 j = i + 1; j < n; ++j) {
            G(i, j) = std::conj(G(j, i));
            K(i, j) = K(j, i);
          }
      } else {
        G.noalias() = U * V.adjoint();
        K.noalias() = A * B.transpose();
      }
      for (INT64 i = 0; i < filled; ++i) {
        for (INT64 j = 0; j < columnsHeld; ++j) {
          CSpctmChnChnDataqv& pair = record->spctmCC[i][j];
          const double k = K(i, j);
          if (double** out = pair.buffer(0)) out[0][f] += k > 0 ? std::abs(G(i, j)) / k : 0.0;
          if (double** out = pair.buffer(1)) out[0][f] += k > 0 ? std::arg(G(i, j)) : 0.0;
        }
      }
    }
  };
  const int parts = static_cast<int>(std::max<INT64>(1, std::min<INT64>(threads, F)));
  workers::runParts(parts, [&](int k) { frequencies(k, parts); });
  return 1;
}

// 1 when a pair record of the record holds a power/phase grid.
bool holdsPowerPhase(const CSpctmTrlCCDataqv* record) {
  if (!record->spctmCC) return false;
  for (INT64 i = 0; i < record->actSnsCount; ++i) {
    if (!record->spctmCC[i]) continue;
    for (INT64 j = 0; j < record->cxcSnsCount; ++j)
      if (record->spctmCC[i][j].spctmX) return true;
  }
  return false;
}

}  // namespace

int CSpctmDataCxC04Connectivity::phaseByFrequency(int code, INT64 F, INT64 T, int N,
                                                  const std::vector<SpctmCxcChannel>& list, CSpctmTrlCCDataqv* record,
                                                  INT64 rows, bool timeWindows) {
  const INT64 D = causalOn ? causalDelay : 0;
  const INT64 S = T - D;
  const INT64 W = timeWindows ? phaseWindow() : S;
  const INT64 groups = S - W + 1;
  const INT64 n = static_cast<INT64>(list.size());
  const INT64 rowsHeld = std::min(n, record->actSnsCount), columnsHeld = std::min(n, record->cxcSnsCount);
  if (!record->spctmCC) return 0;
  for (INT64 i = 0; i < rowsHeld; ++i) {
    if (!record->spctmCC[i]) continue;
    for (INT64 j = 0; j < columnsHeld; ++j) {
      const CSpctmChnChnDataqv& pair = record->spctmCC[i][j];
      const INT64 R = rows > 0 ? std::min(rows, pair.timePt) : std::min<INT64>(1, pair.timePt);
      if (R < groups || pair.freqPt != F) return 0;
    }
  }
  for (const SpctmCxcChannel& c : list)
    if (!c.spectrum->m_pSpctm[0] || !c.spectrum->m_pSpctm[1]) return 0;
  const int threads = static_cast<int>(std::max<INT64>(1, std::min<INT64>(spctmcxc::computeThreads(), rowsHeld)));
  const INT64 filled = filledRows(n, record);
  if (code == 12 && !timeWindows) {
    for (INT64 i = 0; i < filled; ++i)
      for (INT64 j = 0; j < columnsHeld; ++j) {
        record->spctmCC[i][j].firstChannel = list[static_cast<size_t>(i)].position;
        record->spctmCC[i][j].secondChannel = list[static_cast<size_t>(j)].position;
      }
    updateProgress(N, 0);
    return lockingByProducts(list, F, T, D, record, filled, columnsHeld, threads, stopFlag);
  }
  std::vector<Phasors> phasors(static_cast<size_t>(n));
  for (Phasors& p : phasors) {
    p.x.resize(static_cast<size_t>(T));
    p.y.resize(static_cast<size_t>(T));
    p.m.resize(static_cast<size_t>(T));
  }
  for (INT64 f = 0; f < F; ++f) {
    updateProgress(N, static_cast<int>(f));
    for (INT64 c = 0; c < n; ++c) {
      const double* re = list[static_cast<size_t>(c)].spectrum->m_pSpctm[0];
      const double* im = list[static_cast<size_t>(c)].spectrum->m_pSpctm[1];
      Phasors& p = phasors[static_cast<size_t>(c)];
      for (INT64 t = 0; t < T; ++t) {
        const double a = re[t * F + f], b = im[t * F + f], m = std::hypot(a, b);
        p.x[static_cast<size_t>(t)] = m > 0 ? a / m : 0.0;
        p.y[static_cast<size_t>(t)] = m > 0 ? b / m : 0.0;
        p.m[static_cast<size_t>(t)] = m;
      }
    }
    auto rowsOf = [&](int part) {
      for (INT64 i = part; i < filled; i += threads) {
        const INT64 row = i;
        const Phasors& a = phasors[static_cast<size_t>(i)];
        for (INT64 j = 0; j < columnsHeld; ++j) {
          if (stopped()) return;
          CSpctmChnChnDataqv& pair = record->spctmCC[row][j];
          pair.firstChannel = list[static_cast<size_t>(i)].position;
          pair.secondChannel = list[static_cast<size_t>(j)].position;
          double** outRe = pair.buffer(0);
          double** outIm = pair.buffer(1);
          const Phasors& b = phasors[static_cast<size_t>(j)];
          pairSums(code, a, b, D, W, groups, f, outRe, outIm);
        }
      }
    };
    workers::runParts(threads, rowsOf);
    if (stopped()) return 1;
  }
  return 1;
}

int CSpctmDataCxC04Connectivity::runMeasure(int code, INT64 F, INT64 T, int N, CMDChannelqv** channels,
                                            CSpctmTrlCCDataqv* record, INT64 rows, INT64 columns, bool timeWindows,
                                            bool poolFrequency) {
  if (N <= 0 || F <= 0 || T <= 0 || !channels || !record) return 0;
  if (code == 10) {
    // At full size with the preparation on, the products of the magnitudes are made from the
    // magnitudes sqrt((R^2 + I^2) / 2) (|R| without an imaginary part), computed here: the
    // trial's spectra are only read. Only records that hold a power/phase grid read them; the
    // folded twin prepares phases, which no measure reads, so it reads the stored magnitudes.
    if (!phasePower || rows < (INT64(1) << 62) || !holdsPowerPhase(record))
      return runOperator(6, F, T, N, channels, record, rows, columns);
    const std::vector<SpctmCxcChannel> list = spectralChannels(N, channels, T, F);
    std::vector<std::vector<double>> magnitudes(list.size());
    for (size_t c = 0; c < list.size(); ++c) {
      const double* re = list[c].spectrum->m_pSpctm[0];
      const double* im = list[c].spectrum->m_pSpctm[1];
      if (!re) continue;  // nothing to make it from: the spectrum's own magnitude is read
      std::vector<double>& m = magnitudes[c];
      m.resize(static_cast<size_t>(T * F));
      for (INT64 k = 0; k < T * F; ++k)
        m[static_cast<size_t>(k)] = im ? std::sqrt(0.5 * (re[k] * re[k] + im[k] * im[k])) : std::fabs(re[k]);
    }
    return runOperator(6, F, T, N, channels, record, rows, columns, &magnitudes);
  }
  if (code < 11 || code > 16) return 0;
  const INT64 D = causalOn ? causalDelay : 0;
  const INT64 S = T - D;
  if (D < 0 || S <= 0) return 0;
  const INT64 W = timeWindows ? phaseWindow() : 1;
  const INT64 groups = timeWindows ? S - W + 1 : 1;
  if (groups <= 0) return 0;
  const INT64 groupLength = timeWindows ? W : S;
  const std::vector<SpctmCxcChannel> list = spectralChannels(N, channels, T, F);
  const INT64 n = static_cast<INT64>(list.size());
  if (code >= 12 && code <= 15 && !poolFrequency && phaseByFrequency(code, F, T, N, list, record, rows, timeWindows))
    return 1;
  std::vector<PhaseSums> cells;
  std::vector<std::vector<double>> phases;  // per cell, for the Rho index
  std::vector<double> cohRe, cohIm;
  const INT64 filled = filledRows(n, record);
  for (INT64 i = 0; i < n; ++i) {
    updateProgress(N, static_cast<int>(list[i].position));
    if (i >= filled) continue;
    const INT64 row = i;
    for (INT64 j = 0; j < n && j < record->cxcSnsCount; ++j) {
      CSpctmChnChnDataqv& pair = record->spctmCC[row][j];
      const auto [R, C] = namePairCells(pair, list[i], list[j], rows, columns);
      const CSpctmChnlqv* a = list[i].spectrum;
      const CSpctmChnlqv* b = list[j].spectrum;
      if (R > 0 && C > 0) {        const double* r1 = a->m_pSpctm[0];
        const double* i1 = a->m_pSpctm[1];
        const double* r2 = b->m_pSpctm[0];
        const double* i2 = b->m_pSpctm[1];
        double** outRe = pair.buffer(0);
        double** outIm = pair.buffer(1);
        if (r1 && i1 && r2 && i2 && (outRe || outIm)) {
          cells.assign(static_cast<size_t>(R * C), PhaseSums{});
          if (code == 16) phases.assign(static_cast<size_t>(R * C), {});
          cohRe.assign(static_cast<size_t>(F), 0.0);
          cohIm.assign(static_cast<size_t>(F), 0.0);
          for (INT64 g = 0; g < groups; ++g) {
            const INT64 row = g % R;
            for (INT64 f = 0; f < F; ++f) {
              const size_t at = static_cast<size_t>(row * C + (poolFrequency ? 0 : f % C));
              PhaseSums& cell = cells[at];
              double sRe = 0, sIm = 0, p1 = 0, p2 = 0;
              for (INT64 t = g; t < g + groupLength; ++t) {
                const double x1 = r1[t * F + f], y1 = i1[t * F + f];
                const double x2 = r2[(t + D) * F + f], y2 = i2[(t + D) * F + f];
                const double re = x1 * x2 + y1 * y2;  // z1 conj(z2)
                const double im = y1 * x2 - x1 * y2;
                const double mag = std::hypot(re, im);
                if (mag > 0) {
                  cell.unitRe += re / mag;
                  cell.unitIm += im / mag;
                  cell.unitCount += 1;
                  if (code == 16) phases[at].push_back(std::atan2(im, re));
                }
                cell.points += 1;
                cell.signIm += im > 0 ? 1.0 : im < 0 ? -1.0 : 0.0;
                cell.heaviside += im > 0 ? 1.0 : im < 0 ? 0.0 : 0.5;
                cell.im += im;
                cell.absIm += std::fabs(im);
                sRe += re;
                sIm += im;
                p1 += x1 * x1 + y1 * y1;
                p2 += x2 * x2 + y2 * y2;
              }
              const double norm = std::sqrt(p1 * p2);
              cohRe[static_cast<size_t>(f)] = norm > 0 ? sRe / norm : 0.0;
              cohIm[static_cast<size_t>(f)] = norm > 0 ? sIm / norm : 0.0;
            }
            if (code == 11) {
              // Im(conj(C(f)) C(f+1)); a frequency without a neighbour above adds nothing.
              double band = 0;
              for (INT64 f = 0; f < F; ++f) {
                const double slope = f + 1 < F ? cohRe[static_cast<size_t>(f)] * cohIm[static_cast<size_t>(f + 1)] -
                                                     cohIm[static_cast<size_t>(f)] * cohRe[static_cast<size_t>(f + 1)]
                                               : 0.0;
                if (poolFrequency) {
                  band += slope;
                } else {
                  PhaseSums& cell = cells[static_cast<size_t>(row * C + f % C)];
                  cell.psi += slope;
                  cell.groups += 1;
                }
              }
              if (poolFrequency) {
                cells[static_cast<size_t>(row * C)].psi += band;
                cells[static_cast<size_t>(row * C)].groups += 1;
              }
            }
          }
          for (INT64 r = 0; r < R; ++r)
            for (INT64 c = 0; c < C; ++c) {
              const PhaseSums& cell = cells[static_cast<size_t>(r * C + c)];
              if (cell.points <= 0) continue;
              if (outRe) outRe[r][c] += code == 16 ? rhoIndexOf(phases[static_cast<size_t>(r * C + c)]) : measureOf(code, cell);
              if (outIm) outIm[r][c] += cell.unitCount > 0 ? std::atan2(cell.unitIm, cell.unitRe) : 0.0;
            }
        }
      }
      if (stopped()) return 1;
    }
  }
  return 1;
}

#define SPCTM_CXC_NET(cls, name, code, zip)                                                                  \
  int cls::name(int, INT64 freqPoints, INT64 timePoints, int channelCount, CMDChannelqv** channels,         \
                CSpctmTrlCCDataqv* record) {                                                                \
    if (!zip)                                                                                               \
      return runMeasure(code, freqPoints, timePoints, channelCount, channels, record, INT64(1) << 62,       \
                        INT64(1) << 62, true, false);                                                       \
    return runMeasure(code, freqPoints, timePoints, channelCount, channels, record, cxcTimeCount,          \
                      cxcFreqCount, zipMode == 2, zipMode == 2 || zipMode == 3);                            \
  }

SPCTM_CXC_NET(CSpctmDataCxC04Connectivity, acumTrlSpctmNetwk_CrossCorelt, 10, false)
SPCTM_CXC_NET(CSpctmDataCxC04Connectivity, acumTrlSpctmNetwk_PhaseSlopIndex, 11, false)
SPCTM_CXC_NET(CSpctmDataCxC04Connectivity, acumTrlSpctmNetwk_PhaseLockValue, 12, false)
SPCTM_CXC_NET(CSpctmDataCxC04Connectivity, acumTrlSpctmNetwk_PhaseLagIndex, 13, false)
SPCTM_CXC_NET(CSpctmDataCxC04Connectivity, acumTrlSpctmNetwk_WeightPhaseLagIndex, 14, false)
SPCTM_CXC_NET(CSpctmDataCxC04Connectivity, acumTrlSpctmNetwk_DirectPhaseIndex, 15, false)
SPCTM_CXC_NET(CSpctmDataCxC04Connectivity, acumTrlSpctmNetwk_RhoIndex, 16, false)

SPCTM_CXC_NET(CSpctmDataCxC04ConnectivityZip, acumTrlSpctmNetwkT1Fn_CrossCorelt, 10, true)
SPCTM_CXC_NET(CSpctmDataCxC04ConnectivityZip, acumTrlSpctmNetwkT1Fn_PhaseSlopIndex, 11, true)
SPCTM_CXC_NET(CSpctmDataCxC04ConnectivityZip, acumTrlSpctmNetwkT1Fn_PhaseLockValue, 12, true)
SPCTM_CXC_NET(CSpctmDataCxC04ConnectivityZip, acumTrlSpctmNetwkT1Fn_PhaseLagIndex, 13, true)
SPCTM_CXC_NET(CSpctmDataCxC04ConnectivityZip, acumTrlSpctmNetwkT1Fn_WeightPhaseLagIndex, 14, true)
SPCTM_CXC_NET(CSpctmDataCxC04ConnectivityZip, acumTrlSpctmNetwkT1Fn_DirectPhaseIndex, 15, true)
SPCTM_CXC_NET(CSpctmDataCxC04ConnectivityZip, acumTrlSpctmNetwkT1Fn_RhoIndex, 16, true)
