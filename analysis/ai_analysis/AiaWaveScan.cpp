// The Pearson and running-statistics window scans.
#include "AiaWaveScan.h"

#include <algorithm>
#include <cmath>

#include "analysis/pattern_detect/PatternTemplateMatchCrl.h"
#include "dsp/math/statistic/RunStatistic.h"

namespace {

// Windows handled per block; the running sums restart from exact sums at each block.
constexpr int64_t kBlock = 256;
// Below this share of the shifted square sum a window's spread is lost in rounding; such a
// window is summed afresh.
constexpr double kIllConditioned = 1e-6;
// Windows per restart of the running power sums.
constexpr int64_t kMomentBlock = 64;

// Neumaier's compensated sum.
struct CompensatedSum {
  // s is the plain running sum and c gathers the rounding lost in it; only s + c is the result, so
  // s alone must not be read.
  double s = 0, c = 0;
  void add(double v) {
    const double t = s + v;
    // The smaller operand is the one that loses digits, so the branch recovers its lost part.
    // Adding 1, 1e100, 1 and -1e100 leaves s = 0 and c = 2, hence 2 where a plain sum gives 0.
    c += std::fabs(s) >= std::fabs(v) ? (s - t) + v : (v - t) + s;
    s = t;
  }
  double value() const { return s + c; }
};

// Keeps the channel with the largest passing |value| of one window.
struct Best {
  // Starts at |limit| and then rises to the best value so far, so one comparison serves both the
  // limit and the contest between channels.
  double absValue;
  double value = 0;
  int channel = -1;
  explicit Best(double limit) : absValue(std::fabs(limit)) {}
  void offer(double v, int channel_, bool acceptEqual) {
    const double a = std::fabs(v);
    // acceptEqual matters only while no channel is held; afterwards a tie keeps the earlier
    // channel. With limit 0.5 and acceptEqual, -0.5 on the first channel is taken and 0.5 on the
    // next is not. A NaN fails each comparison and is never kept.
    const bool pass = channel >= 0 ? a > absValue : (acceptEqual ? a >= absValue : a > absValue);
    if (pass) {
      absValue = a;
      value = v;
      channel = channel_;
    }
  }
};

// acc[b] = sum over k of t[k] y[b + k] for b < nb: four template samples per pass over the
// sums (fewer loads and stores of acc) in a loop the vectoriser widens; on processors with AVX2
// and FMA a clone of it runs four lanes wide.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
void crossSums(const double* t, int64_t L, const double* y, double* acc, int64_t nb) {
  std::fill(acc, acc + nb, 0.0);
  int64_t k = 0;
  for (; k + 4 <= L; k += 4) {
    const double t0 = t[k], t1 = t[k + 1], t2 = t[k + 2], t3 = t[k + 3];
    const double* yk = y + k;
    // The furthest read is y[nb + L - 2], so the caller must fill nb + L - 1 values of y.
    for (int64_t b = 0; b < nb; ++b) acc[b] += t0 * yk[b] + t1 * yk[b + 1] + t2 * yk[b + 2] + t3 * yk[b + 3];
  }
  // Takes the L % 4 samples left over: for L = 10 the loop above ends at k = 8 and this one does 8
  // and 9.
  for (; k < L; ++k) {
    const double tk = t[k];
    const double* yk = y + k;
    for (int64_t b = 0; b < nb; ++b) acc[b] += tk * yk[b];
  }
}

// N >= count guarantees at least one window, and sd > 0 keeps the division in pearson defined.
bool templateSizesOk(const AiaScanChannel* channels, int nChannels, int64_t N, const AiaTemplate& tpl) {
  return channels && nChannels > 0 && tpl.centered && tpl.count >= 2 && N >= tpl.count && tpl.sd > 0;
}

double pearson(double sxt, double sxx, int64_t L, double sd) {
  // A flat window has no spread to divide by and counts as r = 0; the negated test also catches
  // NaN and a sum that rounding made negative.
  if (!(sxx > 0)) return 0.0;
  const double l = static_cast<double>(L);
  // Both spreads must use the divisor L for a perfect match to give 1. With L = 4, sd = 1, sxx =
  // 16 and sxt = 8 this is (8 / 4) / (sqrt(4) * 1) = 1.
  return (sxt / l) / (std::sqrt(sxx / l) * sd);
}

// m, sxx and sxt of one window summed afresh.
double windowPearson(const double* x, const double* t, int64_t L, double sd) {
  double sxx = 0, sxt = 0;
  ptm::windowSums(x, t, L, sxx, sxt);
  return pearson(sxt, sxx, L, sd);
}

// The moments of one window in an accumulator, as CRunStatistic reports them.
CRunStatistic momentsOf(int64_t n, double mean, double m2, double m3, double m4) {
  CRunStatistic r;
  // m2, m3 and m4 are sums of powered deviations from the mean, not yet divided by n.
  r.m_n = n;
  r.m_M1 = mean;
  r.m_M2 = m2;
  r.m_M3 = m3;
  r.m_M4 = m4;
  return r;
}

void storeMoments(const CRunStatistic& r, AiaWindowMoments& out, int64_t s) {
  out.mean[s] = r.Mean();
  out.sd[s] = r.StandardDeviation();
  out.skewness[s] = r.Skewness();
  out.kurtosis[s] = r.Kurtosis();
}

// Costs W pushes per window but carries no rounding over from earlier windows, which is why the
// running sums fall back on it.
CRunStatistic freshMoments(const double* x, int64_t W) {
  CRunStatistic r;
  for (int64_t k = 0; k < W; ++k) r.Push(x[k]);
  return r;
}

// The statistics of the tests for one window given its moments (or its halves' moments).
struct WindowStats {
  double sdPeak, kurtosis, skewness;
};

WindowStats statsSingle(const CRunStatistic& r, int k) {
  return {r.Mean() + k * r.StandardDeviation(), r.Kurtosis(), r.Skewness()};
}

WindowStats statsDual(const CRunStatistic& a, const CRunStatistic& b, int k) {
  // The level comes from the first half and the changes are second half minus first. With mean 1,
  // SDs 2 and 5 and k = 3, the SD peak is 1 + 3 * (5 - 2) = 10.
  return {a.Mean() + k * (b.StandardDeviation() - a.StandardDeviation()), b.Kurtosis() - a.Kurtosis(),
          b.Skewness() - a.Skewness()};
}

bool statSizesOk(const AiaScanChannel* channels, int nChannels, int64_t N, int64_t W,
                 const AiaStatLimits& limits, std::vector<AiaStatHit>* hits) {
  if (!channels || nChannels <= 0 || !hits || W < 2 || N < W) return false;
  // Each half needs at least two samples, so a dual window needs W >= 5 (halves of 2 and 3).
  // aiaStatisticsScan relies on this, as it ignores the result of aiaWindowMoments.
  if (limits.dualWindow && (W - 1) / 2 < 2) return false;
  return true;
}

// Files the window's statistics of every channel as hits.
class StatCollector {
 public:
  StatCollector(const AiaStatLimits& limits, bool oneChannel, std::vector<AiaStatHit>* hits)
      : m_limits(limits), m_one(oneChannel), m_hits(hits) {}

  void single(int64_t s, int channel, const WindowStats& w) {
    const double v[3] = {w.sdPeak, w.kurtosis, w.skewness};
    for (int t = 0; t < 3; ++t)
      if (on(t) && std::fabs(v[t]) > std::fabs(limit(t))) m_hits[t].push_back({s, channel, limit(t)});
  }
  // best must point to three entries in test order, each seeded with its test's limit, so a
  // channel of -1 means that nothing passed.
  void collect(int64_t s, const Best* best) {
    for (int t = 0; t < 3; ++t)
      if (on(t) && best[t].channel >= 0) m_hits[t].push_back({s, best[t].channel, best[t].value});
  }
  // Fixes the test order 0 SD peak, 1 kurtosis, 2 skewness, which the hits and best arrays must
  // follow.
  bool on(int t) const {
    return t == 0 ? m_limits.useSdPeak : (t == 1 ? m_limits.useKurtosis : m_limits.useSkewness);
  }
  double limit(int t) const {
    return t == 0 ? m_limits.threshold : (t == 1 ? m_limits.kurtosis : m_limits.skewness);
  }
  bool oneChannel() const { return m_one; }

 private:
  // Held by reference, so the limits must outlive the collector.
  const AiaStatLimits& m_limits;
  bool m_one;
  std::vector<AiaStatHit>* m_hits;
};

}  // namespace

// Sums each window of each channel afresh, so the work grows with windows times channels times L.
// Hits are appended, and minR and maxR widen the caller's range without being reset here.
int aiaTemplateScanNaive(const AiaScanChannel* channels, int nChannels, int64_t N,
                         const AiaTemplate& tpl, double threshold, bool acceptEqual,
                         std::vector<AiaTemplateHit>& hits, double& minR, double& maxR) {
  if (!templateSizesOk(channels, nChannels, N, tpl)) return 0;
  const int64_t L = tpl.count;
  for (int64_t i = 0; i + L <= N; ++i) {
    Best best(threshold);
    for (int c = 0; c < nChannels; ++c) {
      if (!channels[c].x) continue;
      const double r = windowPearson(channels[c].x + i, tpl.centered, L, tpl.sd);
      best.offer(r, channels[c].index, acceptEqual);
      minR = std::min(minR, r);
      maxR = std::max(maxR, r);
    }
    if (best.channel >= 0) hits.push_back({i, best.channel, best.value});
  }
  return 1;
}

// Works block by block: crossSums gives the products with the template for all starts of a block
// at once, while the window's sum and square sum slide along. N = 1000 and L = 100 give 901
// starts, in blocks of 256, 256, 256 and 133.
int aiaTemplateScan(const AiaScanChannel* channels, int nChannels, int64_t N, const AiaTemplate& tpl,
                    double threshold, bool acceptEqual, std::vector<AiaTemplateHit>& hits,
                    double& minR, double& maxR) {
  if (!templateSizesOk(channels, nChannels, N, tpl)) return 0;
  const int64_t L = tpl.count;
  const double* t = tpl.centered;
  double sumT = 0;
  // Centred values may still sum to a small remainder; it is kept so that the shift of the samples
  // can be taken out exactly below.
  for (int64_t k = 0; k < L; ++k) sumT += t[k];
  const int64_t starts = N - L + 1;
  std::vector<double> y(static_cast<size_t>(kBlock + L)), acc(kBlock);
  std::vector<Best> best;
  for (int64_t b0 = 0; b0 < starts; b0 += kBlock) {
    const int64_t nb = std::min(kBlock, starts - b0);
    best.assign(static_cast<size_t>(nb), Best(threshold));
    for (int c = 0; c < nChannels; ++c) {
      const double* x = channels[c].x;
      if (!x) continue;
      // Shift by a sample of the block so that a flat stretch sums to exact zeros.
      const double ref = x[b0];
      const int64_t span = nb + L - 1;
      for (int64_t k = 0; k < span; ++k) y[k] = x[b0 + k] - ref;
      crossSums(t, L, y.data(), acc.data(), nb);
      double s1 = 0, s2 = 0;
      for (int64_t k = 0; k < L; ++k) {
        s1 += y[k];
        s2 += y[k] * y[k];
      }
      const double l = static_cast<double>(L);
      for (int64_t b = 0; b < nb; ++b) {
        // The first window of a block was summed in full above; later ones drop the sample before
        // the window and take in its new last one.
        if (b > 0) {
          const double out = y[b - 1], in = y[b + L - 1];
          s1 += in - out;
          s2 += in * in - out * out;
        }
        const double mu = s1 / l;
        // Sum of squared deviations from the window mean: y = 0, 2, 4 gives s1 = 6, s2 = 20, mu =
        // 2 and 20 - 12 = 8.
        const double sxx = s2 - s1 * mu;
        double r;
        // Ten samples near 1000 after the shift give s2 of about 1e7, so any sxx below about 10 is
        // recomputed from the raw samples. An all-zero window has s2 = 0, skips this branch and
        // gets 0 from pearson.
        if (sxx < kIllConditioned * s2)
          r = windowPearson(x + b0 + b, t, L, tpl.sd);
        else
          r = pearson(acc[b] - mu * sumT, sxx, L, tpl.sd);
        best[b].offer(r, channels[c].index, acceptEqual);
        minR = std::min(minR, r);
        maxR = std::max(maxR, r);
      }
    }
    // Filed only after all channels have made their offers, in ascending order of window start.
    for (int64_t b = 0; b < nb; ++b)
      if (best[b].channel >= 0) hits.push_back({b0 + b, best[b].channel, best[b].value});
  }
  return 1;
}

bool aiaWindowMoments(const double* x, int64_t N, int64_t W, AiaWindowMoments& out) {
  // On false, out is left as it was, so its arrays may still hold another channel's values.
  if (!x || W < 2 || N < W) return false;
  const int64_t starts = N - W + 1;
  out.mean.assign(starts, 0.0);
  out.sd.assign(starts, 0.0);
  out.skewness.assign(starts, 0.0);
  out.kurtosis.assign(starts, 0.0);
  const double w = static_cast<double>(W);
  for (int64_t b0 = 0; b0 < starts; b0 += kMomentBlock) {
    const int64_t nb = std::min(kMomentBlock, starts - b0);
    // About the mean of the block's first window, so that the central moments lose little to
    // cancellation; compensated sums keep a large sample leaving the window from leaving its
    // rounding behind.
    double ref = 0;
    for (int64_t k = 0; k < W; ++k) ref += x[b0 + k];
    ref /= w;
    CompensatedSum s1, s2, s3, s4;
    // A sign of -1 takes a sample out again. ref must stay the same for the whole block, or the
    // removed powers would not match those added.
    auto add = [&](double v, double sign) {
      const double y = v - ref, y2 = y * y;
      s1.add(sign * y);
      s2.add(sign * y2);
      s3.add(sign * y2 * y);
      s4.add(sign * y2 * y2);
    };
    for (int64_t k = 0; k < W; ++k) add(x[b0 + k], 1.0);
    for (int64_t b = 0; b < nb; ++b) {
      const int64_t s = b0 + b;
      if (b > 0) {
        add(x[s - 1], -1.0);
        add(x[s + W - 1], 1.0);
      }
      const double S1 = s1.value(), S2 = s2.value(), S3 = s3.value(), S4 = s4.value();
      const double mu = S1 / w;
      const double m2 = S2 - S1 * mu;
      // The second test catches flat windows, where S2 and m2 are both 0 and the first test does
      // not fire.
      if (m2 < kIllConditioned * S2 || !(m2 > 0)) {
        storeMoments(freshMoments(x + s, W), out, s);
        continue;
      }
      const double mu2 = mu * mu;
      // Expands the powered deviations about mu, using S1 = w * mu. For y = 0, 0, 3: mu = 1, S2 =
      // 9, S3 = 27 and S4 = 81, so m3 = 27 - 27 + 6 = 6 and m4 = 81 - 108 + 54 - 9 = 18.
      const double m3 = S3 - 3.0 * mu * S2 + 2.0 * w * mu2 * mu;
      const double m4 = S4 - 4.0 * mu * S3 + 6.0 * mu2 * S2 - 3.0 * w * mu2 * mu2;
      // Only the mean needs ref added back; central moments do not change with a shift.
      storeMoments(momentsOf(W, ref + mu, m2, m3, m4), out, s);
    }
  }
  return true;
}

int aiaStatisticsScan(const AiaScanChannel* channels, int nChannels, int64_t N, int64_t W,
                      const AiaStatLimits& limits, bool oneChannel, std::vector<AiaStatHit> hits[3]) {
  if (!statSizesOk(channels, nChannels, N, W, limits, hits)) return 0;
  const int64_t starts = N - W + 1;
  // For odd W the second half is one sample longer, for even W two: W = 9 splits into 4 and 5, W =
  // 10 into 4 and 6.
  const int64_t h1 = (W - 1) / 2, h2 = W - h1;
  StatCollector collect(limits, oneChannel, hits);
  std::vector<Best> best[3];
  for (int t = 0; t < 3; ++t) best[t].assign(static_cast<size_t>(starts), Best(collect.limit(t)));
  // Per channel the window statistics, then each window's best channel over the channels.
  AiaWindowMoments a, b;
  std::vector<WindowStats> stats(static_cast<size_t>(starts));
  for (int c = 0; c < nChannels; ++c) {
    const double* x = channels[c].x;
    if (!x) continue;
    if (limits.dualWindow) {
      aiaWindowMoments(x, N - h2, h1, a);  // first halves start at s = 0 .. N - W
      // Index s here is the half starting at s + h1, so a and b line up. With N = 100 and W = 10,
      // both calls yield 91 windows: 94 samples by 4 and 96 by 6.
      aiaWindowMoments(x + h1, N - h1, h2, b);
      for (int64_t s = 0; s < starts; ++s)
        stats[s] = {a.mean[s] + limits.sdFactor * (b.sd[s] - a.sd[s]), b.kurtosis[s] - a.kurtosis[s],
                    b.skewness[s] - a.skewness[s]};
    } else {
      aiaWindowMoments(x, N, W, a);
      for (int64_t s = 0; s < starts; ++s)
        stats[s] = {a.mean[s] + limits.sdFactor * a.sd[s], a.kurtosis[s], a.skewness[s]};
    }
    for (int64_t s = 0; s < starts; ++s) {
      if (oneChannel) {
        collect.single(s, channels[c].index, stats[s]);
        continue;
      }
      best[0][s].offer(stats[s].sdPeak, channels[c].index, false);
      best[1][s].offer(stats[s].kurtosis, channels[c].index, false);
      best[2][s].offer(stats[s].skewness, channels[c].index, false);
    }
    // Reached only by a channel that has samples, since a null one was skipped above.
    if (oneChannel) break;
  }
  if (!oneChannel) {
    for (int64_t s = 0; s < starts; ++s) {
      // best is laid out by test, then window; collect wants one window's three tests side by
      // side.
      const Best w[3] = {best[0][s], best[1][s], best[2][s]};
      collect.collect(s, w);
    }
  }
  return 1;
}

int aiaStatisticsScanNaive(const AiaScanChannel* channels, int nChannels, int64_t N, int64_t W,
                           const AiaStatLimits& limits, bool oneChannel,
                           std::vector<AiaStatHit> hits[3]) {
  if (!statSizesOk(channels, nChannels, N, W, limits, hits)) return 0;
  const int64_t h1 = (W - 1) / 2;
  StatCollector collect(limits, oneChannel, hits);
  // Each window is finished over its channels before the next, so three Best entries suffice here
  // instead of three per start.
  for (int64_t s = 0; s + W <= N; ++s) {
    Best best[3] = {Best(collect.limit(0)), Best(collect.limit(1)), Best(collect.limit(2))};
    for (int c = 0; c < (oneChannel ? 1 : nChannels); ++c) {
      const double* x = channels[c].x;
      if (!x) continue;
      const WindowStats w = limits.dualWindow
                                ? statsDual(freshMoments(x + s, h1), freshMoments(x + s + h1, W - h1),
                                            limits.sdFactor)
                                : statsSingle(freshMoments(x + s, W), limits.sdFactor);
      if (oneChannel) {
        collect.single(s, channels[c].index, w);
        continue;
      }
      best[0].offer(w.sdPeak, channels[c].index, false);
      best[1].offer(w.kurtosis, channels[c].index, false);
      best[2].offer(w.skewness, channels[c].index, false);
    }
    if (!oneChannel) collect.collect(s, best);
  }
  return 1;
}
