// The ten time-domain cross-channel operators and their dispatch: eight point-wise sums,
// differences and products chosen by the pair's place against the diagonal, and the windowed
// covariance and Pearson correlation of every ordered pair of working channels.
//
// The windowed operators work on all pairs at once: the products of the two channels' samples
// are summed in blocks of g = gcd(window, step) samples as channel x channel matrices (Eigen's
// matrix product), so that every sample enters one product however much the windows overlap;
// a window is the sum of its blocks. Where a window would need too many blocks, the sums run
// instead: the entering step is added, the leaving one taken away, and the window is summed
// anew every few windows so that rounding cannot drift. Windows are shared among threads.
#include "analysis/coherence_process/MEGDataCoherence.h"

#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/data_process/WorkerThreads.h"
#include "analysis/coherence_process/CoherenceRunState.h"
#include "analysis/coherence_process/WindowProductsKernel.h"
#include "dataset/channel/MDChannelqv.h"
#include "dsp/math/basic/MathBasic.h"

#include <Eigen/Core>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <thread>
#include <vector>

namespace {

using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic>;
using Samples = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// The combination of one sample pair for operator `code` at the pair's place, and its kind.
struct Combination {
  int op;    // 0 difference, 1 sum, 2 product
  short kind;
};

Combination combination(int code, int i, int j) {
  const int place = j < i ? 0 : j == i ? 1 : 2;  // below, on, above the diagonal
  static const Combination table[8][3] = {
      {{0, 0}, {1, 1}, {2, 2}},  // SubAddCov
      {{1, 1}, {0, 0}, {0, 0}},  // Add Sub0D
      {{1, 1}, {1, 1}, {0, 0}},  // Add Sub2D
      {{0, 0}, {0, 0}, {0, 0}},  // Sub All0D
      {{0, 0}, {1, 1}, {0, 0}},  // Sub All2D
      {{1, 1}, {1, 1}, {1, 1}},  // Add All
      {{2, 1}, {2, 1}, {2, 1}},  // Time All (kind 1 for products)
      {{1, 1}, {1, 1}, {2, 2}},  // Add Time
  };
  return table[code][place];
}

// The working channels of a trial in index order.
template <class IsWorking>
std::vector<int> workingList(int count, CMDChannelqv** channels, IsWorking isWorking) {
  std::vector<int> list;
  for (int i = 0; i < count; ++i)
    if (channels[i] && channels[i]->getDataWave() && isWorking(channels[i], i)) list.push_back(i);
  return list;
}

}  // namespace

int CMEGDataCoherence00operator::pointWise(int code, INT64 first, INT64 last, int channelCount, CMDChannelqv** channels,
                                           CSnsCohDataqv* data) {
  if (channelCount <= 0 || first < 0 || first >= last || !channels || !data || !data->matrices) return 0;
  const INT64 d = causalitySwitch ? causalityDelay : 0;
  const INT64 L = last - d;
  if (causalitySwitch && first >= L) return 0;
  const INT64 slices = L - first + 1;
  const std::vector<int> list = workingList(channelCount, channels, [this](CMDChannelqv* c, int i) { return isWkChnl(c, i) != 0; });
  // Every working channel must hold the samples the pairs read, and the result one cell per pair.
  for (int i : list)
    if (channels[i]->getTotalSample() <= last) return 0;
  if (static_cast<INT64>(list.size()) > data->rowTotal || static_cast<INT64>(list.size()) > data->columnTotal ||
      slices > data->timeTotal)
    return 0;
  // Rows are shared among threads; each writes only its own rows' cells.
  const bool fresh = cohprocess::writeFresh();
  const size_t rows = list.size();
  const int threads = static_cast<int>(std::min<size_t>(static_cast<size_t>(cohprocess::computeThreads()), rows));
  std::atomic<bool> halted{false};
  auto part = [&](int th) {
    const size_t r0 = rows * static_cast<size_t>(th) / static_cast<size_t>(threads);
    const size_t r1 = rows * static_cast<size_t>(th + 1) / static_cast<size_t>(threads);
    for (size_t r = r0; r < r1; ++r) {
      const int i = list[r];
      if (th == 0) updateProgress(channelCount, i);
      if (stopped() || halted.load()) {
        halted.store(true);
        return;
      }
      const double* x = channels[i]->getDataWave() + first;
      for (size_t c = 0; c < rows; ++c) {
        const int j = list[c];
        const double* y = channels[j]->getDataWave() + first + d;
        CWavChnlChnlDataqv& cell = data->matrices[r][c];
        double* out = cell.data;
        cell.rowChannel = i;
        cell.colChannel = j;
        const Combination how = combination(code, i, j);
        if (fresh) {
          switch (how.op) {
            case 0: for (INT64 t = 0; t < slices; ++t) out[t] = x[t] - y[t]; break;
            case 1: for (INT64 t = 0; t < slices; ++t) out[t] = x[t] + y[t]; break;
            default: for (INT64 t = 0; t < slices; ++t) out[t] = x[t] * y[t]; break;
          }
        } else {
          switch (how.op) {
            case 0: for (INT64 t = 0; t < slices; ++t) out[t] += x[t] - y[t]; break;
            case 1: for (INT64 t = 0; t < slices; ++t) out[t] += x[t] + y[t]; break;
            default: for (INT64 t = 0; t < slices; ++t) out[t] += x[t] * y[t]; break;
          }
        }
        cell.combineCode = how.kind;
      }
    }
  };
  workers::runParts(threads, part);
  if (halted.load()) return 0;
  rowCounter = columnCounter = static_cast<uint64_t>(rows);
  return 1;
}

namespace {

// Sums of x y over the windows of the two channel sets, as channel x channel matrices.
class WindowProducts {
 public:
  WindowProducts(const Samples& x, const Samples& y, bool same, INT64 window, INT64 step)
      : m_x(x), m_y(y), m_same(same), m_window(window), m_step(step) {
    m_block = std::gcd(window, step);
    m_perWindow = window / m_block;
    m_perStep = step / m_block;
  }

  // Whether the windows can be summed from stored blocks within the memory given.
  bool ringFits(double bytes) const {
    const double n = static_cast<double>(m_x.rows());
    return m_perWindow <= 64 && static_cast<double>(m_perWindow) * n * n * 8.0 <= bytes;
  }

  // Calls emit(k, sum) for windows k0 .. k1 - 1 in order; false when stop() asks.
  template <class Emit, class Stop>
  bool run(INT64 k0, INT64 k1, bool ring, Emit emit, Stop stop) {
    const Eigen::Index n = m_x.rows();
    Matrix sum(n, n);
    if (ring) {
      std::vector<Matrix> slots(static_cast<size_t>(m_perWindow), Matrix(n, n));
      std::vector<INT64> held(static_cast<size_t>(m_perWindow), -1);
      for (INT64 k = k0; k < k1; ++k) {
        if (stop()) return false;
        const INT64 j0 = k * m_perStep;
        sum.setZero();
        for (INT64 j = j0; j < j0 + m_perWindow; ++j) {
          const size_t s = static_cast<size_t>(j % m_perWindow);
          if (held[s] != j) {
            product(slots[s], j * m_block, m_block, false);
            held[s] = j;
          }
          sum += slots[s];
        }
        emit(k, sum);
      }
      return true;
    }
    // Running sums, summed anew every `renew` windows.
    const INT64 renew = std::max<INT64>(8, m_window / m_step);
    Matrix part(n, n);
    for (INT64 k = k0; k < k1; ++k) {
      if (stop()) return false;
      if ((k - k0) % renew == 0) {
        product(sum, k * m_step, m_window, false);
      } else {
        product(part, (k - 1) * m_step + m_window, m_step, false);
        sum += part;
        product(part, (k - 1) * m_step, m_step, false);
        sum -= part;
      }
      emit(k, sum);
    }
    return true;
  }

  bool same() const { return m_same; }

 private:
  // out = sum over the samples from..from+count-1 of x y'; with the same channels only the
  // lower triangle is formed.
  void product(Matrix& out, INT64 from, INT64 count, bool) const {
    cohkernel::product(m_x.data(), m_y.data(), m_x.rows(), m_x.cols(), from, count, m_same, out.data());
  }

  const Samples& m_x;
  const Samples& m_y;
  bool m_same;
  INT64 m_window, m_step, m_block = 1, m_perWindow = 1, m_perStep = 1;
};

}  // namespace

int CMEGDataCoherence00operator::windowed(int code, INT64 first, INT64 last, int channelCount, CMDChannelqv** channels,
                                          CSnsCohDataqv* data) {
  if (channelCount <= 0 || first < 0 || first >= last || !channels || !data || !data->matrices) return 0;
  const INT64 N = last - first + 1, W = window, s = step;
  // The windows of this range, not of the active-count member: that member is stale for the
  // control class and for callers that set only the range ends, and would refuse valid runs.
  if (W < 1 || s < 1 || CMMathMisc::getSlice4SampleStepScale(N, s, W) <= 0) return 0;
  const char* selectError = code == 8 ? "Covx select data range error!" : "Crlx select data range error!";
  const char* rangeError = code == 8 ? "Covx data range error!" : "Crlx data range error!";
  if (!rowWindow.checkInitData(N, false) || !columnWindow.checkInitData(N, false)) return 0;
  const INT64 d = causalitySwitch ? causalityDelay : 0;
  const INT64 K = sliceCount;
  if (K < 1 || K > data->timeTotal) return 0;
  if ((K - 1) * s + W > N) {
    cohprocess::message(rangeError);
    return 0;
  }
  const std::vector<int> list = workingList(channelCount, channels, [this](CMDChannelqv* c, int i) { return isWkChnl(c, i) != 0; });
  const Eigen::Index n = static_cast<Eigen::Index>(list.size());
  if (n > data->rowTotal || n > data->columnTotal) return 0;
  // Both ranges must lie inside every channel; the column range is shifted by the delay.
  for (int i : list) {
    if (channels[i]->getTotalSample() <= last + d) {
      cohprocess::message(selectError);
      return 0;
    }
  }
  const bool meanRemoved = code == 9 || covariance.m_nRemoveMean != 0;
  const bool same = d == 0;
  Samples x, y;
  try {
    x.resize(n, N);
    if (!same) y.resize(n, N);
  } catch (const std::bad_alloc&) {
    cohprocess::message("Is memory enough?!");
    return 0;
  }
  for (Eigen::Index r = 0; r < n; ++r) {
    const double* xs = channels[list[static_cast<size_t>(r)]]->getDataWave() + first;
    std::copy(xs, xs + N, x.row(r).data());
    if (!same) std::copy(xs + d, xs + d + N, y.row(r).data());
  }
  // Per channel and window: the mean and (for the correlation) 1 / the root of the sum of
  // squared deviations from it, taken in a second pass, or 0 for a constant window. With the
  // means removed, every channel is first moved by its mean over the range, which leaves
  // covariances as they are and keeps the sums of products small.
  struct Sums {
    std::vector<double> mean, inverse;
  };
  const int sumThreads = static_cast<int>(std::min<INT64>(cohprocess::computeThreads(), n));
  auto windowSums = [&](Samples& v) {
    Sums out;
    out.mean.assign(static_cast<size_t>(n * K), 0.0);
    if (code == 9) out.inverse.assign(static_cast<size_t>(n * K), 0.0);
    auto channelsOf = [&](int th) {
      for (Eigen::Index r = n * th / sumThreads; r < n * (th + 1) / sumThreads; ++r) {
        double* row = v.row(r).data();
        if (meanRemoved) {
          double mean = 0.0;
          for (INT64 t = 0; t < N; ++t) mean += row[t];
          mean /= static_cast<double>(N);
          for (INT64 t = 0; t < N; ++t) row[t] -= mean;
        }
        for (INT64 k = 0; k < K; ++k) {
          const double* w = row + k * s;
          double total = 0.0, lo = w[0], hi = w[0];
          for (INT64 t = 0; t < W; ++t) {
            total += w[t];
            lo = std::min(lo, w[t]);
            hi = std::max(hi, w[t]);
          }
          const double m = total / static_cast<double>(W);
          out.mean[static_cast<size_t>(r * K + k)] = m;
          if (code != 9 || lo == hi) continue;
          double dev = 0.0;
          for (INT64 t = 0; t < W; ++t) dev += (w[t] - m) * (w[t] - m);
          if (dev > 0.0) out.inverse[static_cast<size_t>(r * K + k)] = 1.0 / std::sqrt(dev);
        }
      }
    };
    workers::runParts(sumThreads, channelsOf);
    return out;
  };
  const Sums sx = windowSums(x);
  const Sums sy = same ? Sums() : windowSums(y);
  const Sums& syRef = same ? sx : sy;

  const short kind = code == 8 ? 3 : 4;
  for (Eigen::Index r = 0; r < n; ++r) {
    for (Eigen::Index c = 0; c < n; ++c) {
      CWavChnlChnlDataqv& cell = data->matrices[r][c];
      cell.rowChannel = list[static_cast<size_t>(r)];
      cell.colChannel = list[static_cast<size_t>(c)];
      cell.combineCode = kind;
    }
  }
  const double dW = static_cast<double>(W);
  // The value of pair (r, c) in window k from the window's sum of products.
  auto value = [&](INT64 k, Eigen::Index r, Eigen::Index c, double xy) {
    const double mx = sx.mean[static_cast<size_t>(r * K + k)], my = syRef.mean[static_cast<size_t>(c * K + k)];
    if (code == 8) return meanRemoved ? xy / dW - mx * my : xy / dW;
    if (W <= 1) return 0.0;
    const double scale = sx.inverse[static_cast<size_t>(r * K + k)] * syRef.inverse[static_cast<size_t>(c * K + k)];
    if (scale == 0.0) return 0.0;
    return std::clamp((xy - dW * mx * my) * scale, -1.0, 1.0);
  };
  // Windows are gathered a few at a time, pair by pair, and then added to each pair's series
  // in one run: the series are separate arrays, and writing one value into each of them per
  // window would touch a new cache line for every value.
  constexpr INT64 kChunk = 16;
  struct Gather {
    std::vector<double> values;  // pair (r, c), window j of the chunk at (r n + c) kChunk + j
    INT64 first = 0, count = 0;
  };
  const bool fresh = cohprocess::writeFresh();
  auto flush = [&](Gather& g) {
    for (Eigen::Index r = 0; r < n; ++r) {
      for (Eigen::Index c = 0; c < n; ++c) {
        double* out = data->matrices[r][c].data + g.first;
        const double* in = g.values.data() + static_cast<size_t>((r * n + c) * kChunk);
        if (fresh) {
          std::copy(in, in + g.count, out);
        } else {
          for (INT64 j = 0; j < g.count; ++j) out[j] += in[j];
        }
      }
    }
    g.count = 0;
  };
  auto emit = [&](Gather& g, INT64 k, const Matrix& products) {
    if (g.count == 0) g.first = k;
    const INT64 j = g.count++;
    for (Eigen::Index c = 0; c < n; ++c) {
      // Column c of the products holds (r, c) at r, and with the same channels only r >= c.
      for (Eigen::Index r = same ? c : 0; r < n; ++r) {
        const double xy = products(r, c);
        g.values[static_cast<size_t>((r * n + c) * kChunk + j)] = value(k, r, c, xy);
        if (same && r != c) g.values[static_cast<size_t>((c * n + r) * kChunk + j)] = value(k, c, r, xy);
      }
    }
    if (g.count == kChunk) flush(g);
  };
  WindowProducts products(x, same ? x : y, same, W, s);
  const int threads = static_cast<int>(std::min<INT64>(cohprocess::computeThreads(), K));
  const bool ring = products.ringFits(256.0 * 1024 * 1024 / threads);
  std::atomic<bool> halted{false};
  auto part = [&](int t) {
    const INT64 k0 = K * t / threads, k1 = K * (t + 1) / threads;
    INT64 reported = -1;
    Gather gather;
    try {
      gather.values.assign(static_cast<size_t>(n * n * kChunk), 0.0);
    } catch (const std::bad_alloc&) {
      halted.store(true);
      return;
    }
    const bool done = products.run(
        k0, k1, ring,
        [&](INT64 k, const Matrix& m) {
          emit(gather, k, m);
          if (t == 0) {
            const INT64 at = (k - k0) * channelCount / std::max<INT64>(k1 - k0, 1);
            if (at != reported) updateProgress(channelCount, static_cast<int>(at));
            reported = at;
          }
        },
        [&] { return stopped() || halted.load(); });
    if (gather.count > 0) flush(gather);
    if (!done) halted.store(true);
  };
  workers::runParts(threads, part);
  if (halted.load()) return 0;
  rowCounter = columnCounter = static_cast<uint64_t>(n);
  return 1;
}

int CMEGDataCoherence00operator::acumTrlCxc_SubAddCov(INT64 a, INT64 b, int n, CMDChannelqv** ch, CSnsCohDataqv* d) {
  return pointWise(0, a, b, n, ch, d);
}
int CMEGDataCoherence00operator::acumTrlCxc_AddSub0D(INT64 a, INT64 b, int n, CMDChannelqv** ch, CSnsCohDataqv* d) {
  return pointWise(1, a, b, n, ch, d);
}
int CMEGDataCoherence00operator::acumTrlCxc_AddSub2D(INT64 a, INT64 b, int n, CMDChannelqv** ch, CSnsCohDataqv* d) {
  return pointWise(2, a, b, n, ch, d);
}
int CMEGDataCoherence00operator::acumTrlCxc_SubAll0D(INT64 a, INT64 b, int n, CMDChannelqv** ch, CSnsCohDataqv* d) {
  return pointWise(3, a, b, n, ch, d);
}
int CMEGDataCoherence00operator::acumTrlCxc_SubAll2D(INT64 a, INT64 b, int n, CMDChannelqv** ch, CSnsCohDataqv* d) {
  return pointWise(4, a, b, n, ch, d);
}
int CMEGDataCoherence00operator::acumTrlCxc_AddAll(INT64 a, INT64 b, int n, CMDChannelqv** ch, CSnsCohDataqv* d) {
  return pointWise(5, a, b, n, ch, d);
}
int CMEGDataCoherence00operator::acumTrlCxc_TimAll(INT64 a, INT64 b, int n, CMDChannelqv** ch, CSnsCohDataqv* d) {
  return pointWise(6, a, b, n, ch, d);
}
int CMEGDataCoherence00operator::acumTrlCxc_AddTim(INT64 a, INT64 b, int n, CMDChannelqv** ch, CSnsCohDataqv* d) {
  return pointWise(7, a, b, n, ch, d);
}
int CMEGDataCoherence00operator::acumTrlCxc_Covx(INT64 a, INT64 b, int n, CMDChannelqv** ch, CSnsCohDataqv* d) {
  return windowed(8, a, b, n, ch, d);
}
int CMEGDataCoherence00operator::acumTrlCxc_Crlx(INT64 a, INT64 b, int n, CMDChannelqv** ch, CSnsCohDataqv* d) {
  return windowed(9, a, b, n, ch, d);
}

namespace {

const char* const kDescriptions[10] = {
    "Two sensor SubAddCov",   "Two sensor add-sub0D", "Two sensor add-sub2D", "Two sensor suball_0D",
    "Two sensor suball_2D",   "Two sensor add-all",   "Two sensor time-all",  "Two sensor add-time",
    "Two sensor covariance", "Two sensor correlation",
};

}  // namespace

int CMEGDataCoherence01Prcs::cmpAccumCCData(CMDChannelqv** channels, CSnsCohDataqv* data, INT64 channelCount, INT64,
                                            INT64 first, INT64 last) {
  if (!data) return 0;
  data->operatorIndex = operatorCode;
  const int n = static_cast<int>(channelCount);
  int ok = 0;
  switch (operatorCode) {
    case 0: ok = acumTrlCxc_SubAddCov(first, last, n, channels, data); break;
    case 1: ok = acumTrlCxc_AddSub0D(first, last, n, channels, data); break;
    case 2: ok = acumTrlCxc_AddSub2D(first, last, n, channels, data); break;
    case 3: ok = acumTrlCxc_SubAll0D(first, last, n, channels, data); break;
    case 4: ok = acumTrlCxc_SubAll2D(first, last, n, channels, data); break;
    case 5: ok = acumTrlCxc_AddAll(first, last, n, channels, data); break;
    case 6: ok = acumTrlCxc_TimAll(first, last, n, channels, data); break;
    case 7: ok = acumTrlCxc_AddTim(first, last, n, channels, data); break;
    case 8: ok = acumTrlCxc_Covx(first, last, n, channels, data); break;
    case 9: ok = acumTrlCxc_Crlx(first, last, n, channels, data); break;
    default: return 0;
  }
  if (!ok) return 0;
  data->computeInfo = kDescriptions[operatorCode];
  if (causalitySwitch) {
    CString delay;
    delay.Format("Causality delay:%I64d", causalityDelay);
    data->computeInfo += delay;
  }
  return 1;
}
