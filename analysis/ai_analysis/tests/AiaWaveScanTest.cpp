// The Pearson and statistics window scans: against NumPy/SciPy goldens on the synthetic
// recording, against their naive forms, and on small fixtures for the window range, the sign
// of r, flat channels and the threshold rules.
#include "analysis/ai_analysis/AiaWaveScan.h"

#include "analysis/ai_analysis/tests/SyntheticRecording.h"
#include "dsp/math/statistic/RunStatistic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

using synthetic::kLength;
using synthetic::kSamples;

struct Centered {
  std::vector<double> t;
  AiaTemplate tpl;
};

Centered centre(const std::vector<double>& v) {
  Centered c;
  double m = 0;
  for (double x : v) m += x;
  m /= static_cast<double>(v.size());
  double ss = 0;
  for (double x : v) {
    c.t.push_back(x - m);
    ss += (x - m) * (x - m);
  }
  c.tpl = {c.t.data(), static_cast<int64_t>(v.size()), std::sqrt(ss / static_cast<double>(v.size()))};
  return c;
}

std::vector<AiaScanChannel> channelsOf(const std::vector<std::vector<double>>& x) {
  std::vector<AiaScanChannel> out;
  for (size_t c = 0; c < x.size(); ++c) out.push_back({x[c].data(), static_cast<int>(c)});
  return out;
}

std::ifstream golden() { return std::ifstream(std::string(SORAVEX_AI_SCAN_REFERENCE_DIR) + "/ai_scan_goldens.txt"); }

Centered spikeWaveTemplate() {
  std::vector<double> v;
  for (int64_t k = 0; k < kLength; ++k) v.push_back(synthetic::spikeWave(k));
  return centre(v);
}

TEST(AiaTemplateScan, SyntheticRecordingMatchesCorrcoefAndFindsEveryCopy) {
  const auto x = synthetic::recording();
  const auto ch = channelsOf(x);
  const Centered c = spikeWaveTemplate();
  std::vector<AiaTemplateHit> hits;
  double minR = 0, maxR = 0;
  ASSERT_EQ(aiaTemplateScan(ch.data(), synthetic::kChannels, kSamples, c.tpl, 0.5, false, hits, minR, maxR), 1);

  std::ifstream in = golden();
  ASSERT_TRUE(in) << "golden file missing";
  std::string word;
  size_t n = 0;
  in >> word >> n;
  ASSERT_EQ(word, "hits");
  ASSERT_EQ(hits.size(), n);
  for (size_t k = 0; k < n; ++k) {
    int64_t start;
    int channel;
    double r;
    in >> start >> channel >> r;
    EXPECT_EQ(hits[k].start, start) << k;
    EXPECT_EQ(hits[k].channel, channel) << k;
    EXPECT_NEAR(hits[k].r, r, 1e-12) << k;
  }

  // The strongest hit of each cluster (hits closer than L) sits on a copy, with its sign.
  std::vector<AiaTemplateHit> peaks;
  for (const auto& h : hits) {
    if (peaks.empty() || h.start - peaks.back().start >= kLength)
      peaks.push_back(h);
    else if (std::fabs(h.r) > std::fabs(peaks.back().r))
      peaks.back() = h;
  }
  ASSERT_EQ(peaks.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(peaks[k].start, synthetic::kCopies[k].start);
    EXPECT_EQ(peaks[k].channel, synthetic::kCopies[k].channel);
    EXPECT_GT(peaks[k].r * synthetic::kCopies[k].amplitude, 0.7);
  }
  EXPECT_LT(minR, -0.9);
  EXPECT_GT(maxR, 0.9);
}

TEST(AiaTemplateScan, FastScanEqualsNaiveScan) {
  // Noise with a DC offset, a flat stretch, a flat channel and an embedded multiple.
  std::mt19937_64 rng(7);
  std::normal_distribution<double> noise(0.0, 1.0);
  const int64_t N = 3000, L = 37;
  std::vector<std::vector<double>> x(4, std::vector<double>(N));
  for (auto& v : x[0]) v = 1e3 + noise(rng);
  for (auto& v : x[1]) v = noise(rng);
  std::fill(x[1].begin() + 500, x[1].begin() + 900, 2.5);
  std::fill(x[2].begin(), x[2].end(), -0.3);
  for (auto& v : x[3]) v = 1e-12 * noise(rng);
  std::vector<double> t(L);
  for (auto& v : t) v = noise(rng);
  for (int64_t k = 0; k < L; ++k) x[1][2000 + k] = 3 * t[k] + 1;
  const Centered c = centre(t);
  const auto ch = channelsOf(x);
  for (double threshold : {0.0, 0.3, 0.999}) {
    std::vector<AiaTemplateHit> a, b;
    double minA = 0, maxA = 0, minB = 0, maxB = 0;
    ASSERT_EQ(aiaTemplateScan(ch.data(), 4, N, c.tpl, threshold, false, a, minA, maxA), 1);
    ASSERT_EQ(aiaTemplateScanNaive(ch.data(), 4, N, c.tpl, threshold, false, b, minB, maxB), 1);
    ASSERT_EQ(a.size(), b.size()) << threshold;
    for (size_t k = 0; k < a.size(); ++k) {
      EXPECT_EQ(a[k].start, b[k].start);
      EXPECT_EQ(a[k].channel, b[k].channel);
      EXPECT_NEAR(a[k].r, b[k].r, 1e-10);
    }
    EXPECT_NEAR(minA, minB, 1e-10);
    EXPECT_NEAR(maxA, maxB, 1e-10);
  }
}

TEST(AiaTemplateScan, WindowRangeSignFlatChannelAndThresholdRules) {
  std::vector<double> t = {0.0, 1.0, 3.0, -1.0, 0.5, 2.0};
  const Centered c = centre(t);
  const int64_t L = 6;
  // A trial of 30: window starts 0 .. 24, the last window on the final samples.
  std::vector<double> x(30, 0.0), flat(30, 4.0);
  for (int64_t k = 0; k < L; ++k) {
    x[24 + k] = 2 * t[k] + 7;   // positive multiple at the end: r = 1
    x[3 + k] = -0.5 * t[k];     // negated: r = -1
  }
  for (auto scan : {&aiaTemplateScan, &aiaTemplateScanNaive}) {
    const AiaScanChannel ch[2] = {{flat.data(), 0}, {x.data(), 5}};
    std::vector<AiaTemplateHit> hits;
    double minR = 0, maxR = 0;
    ASSERT_EQ(scan(ch, 2, 30, c.tpl, 0.0, false, hits, minR, maxR), 1);
    // Threshold 0: every window of channel 5 whose r is not 0; the flat channel never wins.
    ASSERT_FALSE(hits.empty());
    for (const auto& h : hits) EXPECT_EQ(h.channel, 5);
    EXPECT_EQ(hits.back().start, 24);
    EXPECT_NEAR(hits.back().r, 1.0, 1e-14);
    const auto neg = std::find_if(hits.begin(), hits.end(), [](const AiaTemplateHit& h) { return h.start == 3; });
    ASSERT_NE(neg, hits.end());
    EXPECT_NEAR(neg->r, -1.0, 1e-14);

    // Only the flat channel: r = 0 everywhere, no hit even at threshold 0.
    hits.clear();
    ASSERT_EQ(scan(ch, 1, 30, c.tpl, 0.0, false, hits, minR, maxR), 1);
    EXPECT_TRUE(hits.empty());
    // With acceptEqual (the current-channel rule) |r| = threshold is a hit.
    hits.clear();
    ASSERT_EQ(scan(ch, 1, 30, c.tpl, 0.0, true, hits, minR, maxR), 1);
    EXPECT_EQ(hits.size(), 25u);

    // Equal |r| on two channels: the first channel in order wins.
    const AiaScanChannel twice[2] = {{x.data(), 1}, {x.data(), 2}};
    hits.clear();
    ASSERT_EQ(scan(twice, 2, 30, c.tpl, 0.5, false, hits, minR, maxR), 1);
    for (const auto& h : hits) EXPECT_EQ(h.channel, 1);

    // Bad sizes.
    EXPECT_EQ(scan(ch, 2, L - 1, c.tpl, 0.5, false, hits, minR, maxR), 0);
    EXPECT_EQ(scan(ch, 0, 30, c.tpl, 0.5, false, hits, minR, maxR), 0);
  }
}

TEST(AiaWindowMoments, MatchScipyStats) {
  const auto x = synthetic::recording();
  std::ifstream in = golden();
  ASSERT_TRUE(in);
  std::string line;
  int blocks = 0;
  while (std::getline(in, line)) {
    std::istringstream head(line);
    std::string word;
    head >> word;
    if (word != "moments") continue;
    int channel;
    int64_t W;
    size_t count;
    head >> channel >> W >> count;
    AiaWindowMoments m;
    ASSERT_TRUE(aiaWindowMoments(x[channel].data(), kSamples, W, m));
    ASSERT_EQ(m.mean.size(), static_cast<size_t>(kSamples - W + 1));
    for (size_t k = 0; k < count; ++k) {
      int64_t s;
      double mean, sd, skew, kurt;
      in >> s >> mean >> sd >> skew >> kurt;
      EXPECT_NEAR(m.mean[s], mean, 1e-12 * std::max(1.0, std::fabs(mean))) << s;
      EXPECT_NEAR(m.sd[s], sd, 1e-12) << s;
      EXPECT_NEAR(m.skewness[s], skew, 1e-12) << s;
      EXPECT_NEAR(m.kurtosis[s], kurt, 1e-12) << s;
    }
    ++blocks;
  }
  EXPECT_EQ(blocks, 2);
}

// The hits of both scans agree: same windows and channels, values to 1e-10 relative (the two
// accumulate their rounding differently; a 12-sigma step in a 30-sample half is the worst case).
void expectSameHits(const std::vector<AiaStatHit>* a, const std::vector<AiaStatHit>* b) {
  for (int t = 0; t < 3; ++t) {
    ASSERT_EQ(a[t].size(), b[t].size()) << "test " << t;
    for (size_t k = 0; k < a[t].size(); ++k) {
      EXPECT_EQ(a[t][k].start, b[t][k].start);
      EXPECT_EQ(a[t][k].channel, b[t][k].channel);
      EXPECT_NEAR(a[t][k].value, b[t][k].value, 1e-10 * std::max(1.0, std::fabs(b[t][k].value)));
    }
  }
}

struct Bursts {
  std::vector<std::vector<double>> x;
  std::vector<AiaScanChannel> ch;
};

Bursts burstRecording(int64_t N) {
  std::mt19937_64 rng(11);
  std::normal_distribution<double> noise(0.0, 1.0);
  Bursts b;
  b.x.assign(3, std::vector<double>(N));
  for (auto& c : b.x)
    for (auto& v : c) v = 5.0 + noise(rng);
  for (int64_t k = 1000; k < 1100; ++k) b.x[1][k] = 5.0 + 6.0 * noise(rng);  // variance burst
  for (int64_t k = 2500; k < 2540; ++k) b.x[2][k] += 12.0;                    // a step
  std::fill(b.x[0].begin() + 300, b.x[0].begin() + 420, 5.0);                // flat stretch
  b.ch = channelsOf(b.x);
  return b;
}

TEST(AiaStatisticsScan, FastEqualsNaiveInEveryMode) {
  const int64_t N = 4000, W = 60;
  Bursts b = burstRecording(N);
  AiaStatLimits lim;
  lim.threshold = 9.0;
  lim.kurtosis = 2.0;
  lim.skewness = 1.0;
  lim.useSdPeak = lim.useKurtosis = lim.useSkewness = true;
  for (bool dual : {false, true})
    for (bool one : {false, true}) {
      lim.dualWindow = dual;
      lim.threshold = dual ? 7.0 : 9.0;
      std::vector<AiaStatHit> fast[3], naive[3];
      ASSERT_EQ(aiaStatisticsScan(b.ch.data(), one ? 1 : 3, N, W, lim, one, fast), 1);
      ASSERT_EQ(aiaStatisticsScanNaive(b.ch.data(), one ? 1 : 3, N, W, lim, one, naive), 1);
      SCOPED_TRACE(testing::Message() << "dual " << dual << " one " << one);
      expectSameHits(fast, naive);
    }
}

TEST(AiaStatisticsScan, BurstsFlaggedNoiseNotAndLastWindowScanned) {
  const int64_t N = 4000, W = 60;
  Bursts b = burstRecording(N);
  AiaStatLimits lim;
  lim.threshold = 5.0 + 3 * 2.0;  // mean + 3 SD of a window twice as wide as the noise
  lim.useSdPeak = true;
  lim.sdFactor = 3;
  std::vector<AiaStatHit> hits[3];
  ASSERT_EQ(aiaStatisticsScan(b.ch.data(), 2, N, W, lim, false, hits), 1);
  ASSERT_FALSE(hits[0].empty());
  EXPECT_TRUE(hits[1].empty());
  EXPECT_TRUE(hits[2].empty());
  for (const auto& h : hits[0]) {
    EXPECT_EQ(h.channel, 1);
    EXPECT_GT(h.start + W, 1000);
    EXPECT_LT(h.start, 1100);
    EXPECT_GT(std::fabs(h.value), lim.threshold);
  }
  // A window of 20 over 50 samples: starts 0 .. 30, the last one included.
  std::vector<double> x(50, 0.0);
  for (int64_t k = 40; k < 50; ++k) x[k] = (k % 2) ? 30.0 : -30.0;
  const AiaScanChannel one[1] = {{x.data(), 3}};
  AiaStatLimits sd;
  sd.threshold = 1.0;
  sd.useSdPeak = true;
  std::vector<AiaStatHit> h[3];
  ASSERT_EQ(aiaStatisticsScan(one, 1, 50, 20, sd, true, h), 1);
  ASSERT_FALSE(h[0].empty());
  EXPECT_EQ(h[0].back().start, 30);
  EXPECT_EQ(h[0].back().channel, 3);
  EXPECT_EQ(h[0].back().value, 1.0);  // the current-channel scan keeps the limit
  EXPECT_EQ(aiaStatisticsScan(one, 1, 19, 20, sd, true, h), 0);
}

TEST(AiaStatisticsScan, DualWindowTestsEachWindowsOwnHalfChange) {
  // Stationary noise: the half-window SD change stays small, so with a limit taken from a
  // stretch whose second half is four times as wide no noise window passes; the windows whose
  // second half holds the wide stretch, the one that splits at its start among them, do.
  const int64_t N = 3000, W = 101;
  std::mt19937_64 rng(5);
  std::normal_distribution<double> noise(0.0, 1.0);
  std::vector<double> x(N);
  for (auto& v : x) v = noise(rng);
  const int64_t h1 = (W - 1) / 2, change = 2000;
  for (int64_t k = change; k < change + W - h1; ++k) x[k] *= 4.0;
  AiaStatLimits lim;
  lim.dualWindow = true;
  lim.useSdPeak = true;
  lim.sdFactor = 3;
  lim.threshold = 0.0 + 3 * 2.0;  // mean1 + k (sd2 - sd1) for sd1 = 1, sd2 = 3
  const AiaScanChannel ch[1] = {{x.data(), 0}};
  std::vector<AiaStatHit> hits[3];
  ASSERT_EQ(aiaStatisticsScan(ch, 1, N, W, lim, false, hits), 1);
  ASSERT_FALSE(hits[0].empty());
  bool atChange = false;
  for (const auto& h : hits[0]) {
    EXPECT_GT(h.start, change - W);
    EXPECT_LT(h.start, change + (W - h1));  // a wide first half gives |g| above the limit too
    atChange = atChange || h.start == change - h1;
  }
  EXPECT_TRUE(atChange);
}

}  // namespace
