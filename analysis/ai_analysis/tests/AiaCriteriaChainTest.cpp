// The detection signals against a NumPy/SciPy restatement on SciPy's own filtered record, and
// the scan over channels on synthetic 150 Hz bursts: each found once, the same on any number of
// threads, the raw samples untouched.
#include "analysis/ai_analysis/AiaCriteriaChain.h"

#include "analysis/ai_analysis/AiaMexOneWave.h"
#include "analysis/ai_disease_manager/KbMeCriteriaSignal.h"
#include "analysis/ai_analysis/tests/AiaCompare.h"
#include "core/markers/MarkerData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <random>
#include <vector>

#include "analysis/ai_analysis/tests/data/AiHfoGoldens.inc"

namespace {

// The running maximum is the quantile filter at proportion 1, to the last bit, with plateaus,
// even windows and windows as long as the record or longer.
TEST(AiaCriteriaChain, RunningMaxIsTheQuantileFilterAtProportionOne) {
  // The fixed seed makes a failure repeat on the next run.
  std::mt19937_64 rng(3);
  std::uniform_int_distribution<int> level(0, 6);
  std::normal_distribution<double> g(0, 1);
  for (int64_t n : {1, 2, 7, 60, 500}) {
    std::vector<double> x(static_cast<size_t>(n));
    // Every third sample is a whole number from 0 to 6, so equal values keep meeting inside one
    // window; the others are continuous and practically never tie.
    for (int64_t i = 0; i < n; ++i) x[i] = (i % 3 == 0) ? level(rng) : g(rng);
    // 59 to 61 and 499 to 501 straddle the record lengths 60 and 500, and for n = 1 every window
    // but the first is longer than the record.
    for (int w : {1, 2, 3, 4, 9, 52, 59, 60, 61, 499, 500, 501}) {
      // Both outputs start at -7, so a sample that just one of the two functions writes shows up
      // as a difference. The quantile filter works on a copy, so the running maximum gets x as
      // generated whatever happens to that input.
      std::vector<double> in = x, want(x.size(), -7.0), got(x.size(), -7.0);
      proportion_filt(in.data(), want.data(), n, 1.0, w);
      aiaRunningMax(x.data(), got.data(), n, w);
      EXPECT_EQ(got, want) << "n " << n << " window " << w;
    }
  }
}

// The sliding ratio runs on running sums, NumPy sums every window afresh: they agree to 1e-12.
TEST(AiaCriteriaChain, SignalsMatchNumpyOnTheSameFilteredRecord) {
  const AiaCriteriaFilters f = designedFilters(kHfoOrder, kHfoLowCut, kHfoHighCut, kHfoRate);
  AiaCriteriaSignals s;
  ASSERT_TRUE(s.resize(kHfoCount));
  // Taking the reference's low-passed and band-passed series leaves out this program's own two
  // filters, so a mismatch here points to the steps after them or to the high pass.
  s.lowPassed.assign(kHfoLowPassed, kHfoLowPassed + kHfoCount);
  s.bandPassed.assign(kHfoBandPassed, kHfoBandPassed + kHfoCount);
  ASSERT_TRUE(aiaCriteriaFromFiltered(f.highPass, kHfoWindow, s));
  expectSeriesNear(s.amp.data(), kHfoAmp, s.amp.size(), 1e-13, "amplitude");
  expectSeriesNear(s.fdom.data(), kHfoFdom, s.fdom.size(), 1e-11, "frequency domain");
  expectSeriesNear(s.prod.data(), kHfoProd, s.prod.size(), 1e-11, "product");

  // from the raw record, the filters included
  AiaCriteriaSignals r;
  // The bounds stay the same although the low-pass and band-pass runs now add their own rounding.
  ASSERT_TRUE(aiaCriteriaChannel(kHfoRaw, kHfoCount, f, kHfoWindow, r));
  expectSeriesNear(r.amp.data(), kHfoAmp, r.amp.size(), 1e-13, "amplitude from raw");
  expectSeriesNear(r.fdom.data(), kHfoFdom, r.fdom.size(), 1e-11, "frequency domain from raw");
}

// 8-cycle 150 Hz bursts (Hann-tapered) in noise at 2 kHz, detected with the default band 80-250 Hz.
struct BurstRecord {
  static constexpr double kRate = 2000;
  static constexpr int64_t kN = 8000;
  std::vector<std::vector<double>> channels;
  std::vector<std::vector<int64_t>> bursts;  // burst centres per channel

  BurstRecord() {
    std::mt19937_64 rng(77);
    std::normal_distribution<double> noise(0, 0.2);
    const int len = static_cast<int>(8 * kRate / 150);  // 106 samples
    // The second channel holds noise and the slow wave but no burst, so a false detection would
    // show there. The third has two bursts 400 samples apart, and the last burst ends at 7890 +
    // 105 = 7995, just inside the 8000 samples.
    const std::vector<std::vector<int64_t>> starts = {{500, 3000, 7000}, {}, {1500, 1900}, {7890}};
    for (const auto& st : starts) {
      std::vector<double> x(kN);
      for (int64_t i = 0; i < kN; ++i) x[i] = noise(rng) + 0.5 * std::sin(2 * M_PI * 7 * i / kRate);
      std::vector<int64_t> centres;
      for (int64_t s0 : st) {
        for (int k = 0; k < len && s0 + k < kN; ++k) {
          // The taper is 0 at k = 0 and at k = 105, so a burst adds no step at its edges that
          // could be detected by itself.
          const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * k / (len - 1));
          x[s0 + k] += 2.0 * std::sin(2 * M_PI * 150 * k / kRate) * hann;
        }
        // A burst starting at 500 has its centre at 500 + 53 = 553; the minimum keeps a centre
        // inside the record.
        centres.push_back(std::min<int64_t>(s0 + len / 2, kN - 1));
      }
      channels.push_back(std::move(x));
      bursts.push_back(centres);
    }
  }
};

// marks and stats run in parallel, one slot per criterion in the order amplitude, frequency
// domain, product. The shown signals have one series per channel.
struct ScanResult {
  CMarkerDataqv marks[3];
  AiaCriteriaStats stats[3];
  std::vector<std::vector<double>> shown;
};

// It returns nothing because the fatal gtest assertions need a void function; a failed one leaves
// scan but not the calling test.
void scan(const BurstRecord& rec, int threads, int showSignal, ScanResult& out) {
  const AiaCriteriaFilters f = designedFilters(4, 80, 250, BurstRecord::kRate);
  AiaCriteriaSizes sz;
  ASSERT_TRUE(aiaCriteriaSizes(BurstRecord::kRate, 1, 4, 152.98346463870416, 4, 80, sz));
  std::vector<AiaCriteriaChannelIn> in;
  // Channel numbers start at 10, so mixing up a channel's number with its index in the list cannot
  // go unnoticed. The entries point into rec, which has to outlive the scan.
  for (size_t c = 0; c < rec.channels.size(); ++c) in.push_back({rec.channels[c].data(), static_cast<int>(c) + 10});
  AiaCriteriaLimits lim;
  lim.ampLow = 1.0;
  // A limit of 1e300 is out of reach, so only the amplitude criterion files events.
  lim.fdomLow = 1e300;
  lim.prodLow = 1e300;
  // 101 + 52 = 153 samples, less than the 400 between the closest bursts, so those stay two
  // events.
  lim.minDistance = sz.gapSize + sz.wndSize;
  CMarkerData* const marks[3] = {&out.marks[0], &out.marks[1], &out.marks[2]};
  ASSERT_TRUE(aiaCriteriaScan(in.data(), static_cast<int>(in.size()), BurstRecord::kN, f,
                              static_cast<int>(sz.wndSize), lim, 3, marks, out.stats, threads, showSignal,
                              &out.shown));
}

TEST(AiaCriteriaChain, EveryBurstFoundOnceAndTheSameOnAnyNumberOfThreads) {
  const BurstRecord rec;
  const BurstRecord copy;
  ScanResult one;
  scan(rec, 1, 1, one);
  // copy comes from the same seed and was never scanned, so equality shows that the scan left rec
  // as it was built.
  EXPECT_EQ(rec.channels, copy.channels);  // the raw samples are only read

  std::vector<std::vector<int64_t>> found(rec.channels.size());
  for (INT_PTR k = 0; k < one.marks[0].m_arrMarkPts.GetSize(); ++k) {
    const MarkTrigClass* p = one.marks[0].pointAt(k);
    EXPECT_EQ(p->trial, 3);
    // This has to stop the test before the subscript below, which would be negative for a smaller
    // channel number.
    ASSERT_GE(p->channel, 10);
    found[p->channel - 10].push_back(p->ptBegin);
  }
  for (size_t c = 0; c < rec.channels.size(); ++c) {
    ASSERT_EQ(found[c].size(), rec.bursts[c].size()) << "channel " << c;
    // 60 samples is a little more than half a burst (53). Comparing by position also requires the
    // events of one channel to be filed in rising sample order.
    for (size_t b = 0; b < found[c].size(); ++b)
      EXPECT_NEAR(static_cast<double>(found[c][b]), static_cast<double>(rec.bursts[c][b]), 60) << "channel " << c;
  }
  EXPECT_EQ(one.marks[1].getTotalTrgMrkPts(), 0);
  // Each sample of each channel counts once, also in the channel without bursts: 8000 * 4 = 32000.
  EXPECT_EQ(one.stats[0].number, BurstRecord::kN * 4);
  EXPECT_GT(one.stats[0].max, 1.0);

  ScanResult four;
  scan(rec, 4, 1, four);
  ASSERT_EQ(four.marks[0].getTotalTrgMrkPts(), one.marks[0].getTotalTrgMrkPts());
  for (INT_PTR k = 0; k < one.marks[0].m_arrMarkPts.GetSize(); ++k) {
    EXPECT_EQ(four.marks[0].pointAt(k)->ptBegin, one.marks[0].pointAt(k)->ptBegin);
    EXPECT_EQ(four.marks[0].pointAt(k)->matchValue[2], one.marks[0].pointAt(k)->matchValue[2]);
  }
  for (int c = 0; c < 3; ++c) {
    // The sums are compared exactly. Floating-point addition depends on its order, so the totals
    // must be combined in an order that does not change with the number of threads.
    EXPECT_EQ(four.stats[c].sum, one.stats[c].sum);
    EXPECT_EQ(four.stats[c].min, one.stats[c].min);
  }
  EXPECT_EQ(four.shown, one.shown);
}

// The analyser's post-processing on the bursts' events: ratios against the largest value, then
// of the two bursts 400 samples apart only the stronger stays when marks within 500 samples
// shadow each other; the others lie farther apart and stay.
TEST(AiaCriteriaChain, RatiosAndShadowSuppressionOnTheBurstEvents) {
  const BurstRecord rec;
  ScanResult r;
  scan(rec, 2, 0, r);
  CMarkerDataqv& m = r.marks[0];
  // 3 + 0 + 2 + 1 bursts on the four channels.
  ASSERT_EQ(m.getTotalTrgMrkPts(), 6);
  CAiaMexOneWave a;
  // This has to run before the suppression: it derives the strength in slot 1 from the value in
  // slot 2, and the suppression compares strengths.
  ASSERT_EQ(a.setMarkM2r(&m), 1);
  double largest = 0;
  for (INT_PTR k = 0; k < 6; ++k) largest = std::max(largest, m.pointAt(k)->matchValue[2]);
  // The strengths are noted before points are deleted. The begin sample works as key because the
  // six bursts lie at different places, and the sorted map lets the close pair be looked up by
  // sample.
  std::map<INT64, double> strength;
  for (INT_PTR k = 0; k < 6; ++k) {
    const MarkTrigClass* p = m.pointAt(k);
    EXPECT_EQ(p->matchValue[0], p->matchValue[2] / largest);
    EXPECT_EQ(p->matchValue[1], p->matchValue[0] * p->matchValue[0]);
    EXPECT_GT(p->matchValue[0], 0.5);
    strength[p->ptBegin] = p->matchValue[1];
  }
  // The close pair has centres near 1553 and 1953, within 500. The next smallest distance, 7053 to
  // 7943, is about 890, so exactly one of the six marks goes.
  ASSERT_EQ(a.removeShadowMark(&m, 500), 1);
  std::vector<INT64> kept;
  for (INT_PTR k = 0; k < m.m_arrMarkPts.GetSize(); ++k) kept.push_back(m.pointAt(k)->ptBegin);
  std::sort(kept.begin(), kept.end());
  ASSERT_EQ(kept.size(), 5u);
  // the pair near samples 1550 and 1950
  auto first = strength.lower_bound(1400), second = std::next(first);
  ASSERT_LT(second->first, 2100);
  const INT64 stronger = first->second >= second->second ? first->first : second->first;
  EXPECT_EQ(std::count(kept.begin(), kept.end(), stronger), 1);
  EXPECT_EQ(std::count(kept.begin(), kept.end(), stronger == first->first ? second->first : first->first), 0);
}

TEST(AiaCriteriaChain, ShownSignalChoices) {
  const BurstRecord rec;
  ScanResult amp, cycles, none;
  scan(rec, 2, 1, amp);
  scan(rec, 2, 4, cycles);
  scan(rec, 2, 0, none);
  ASSERT_EQ(amp.shown.size(), rec.channels.size());
  ASSERT_EQ(cycles.shown.size(), rec.channels.size());
  EXPECT_TRUE(none.shown.empty());
  const AiaCriteriaFilters f = designedFilters(4, 80, 250, BurstRecord::kRate);
  AiaCriteriaSignals s;
  // The window of 52 must be the one scan computes from the rate and the cycles, or the exact
  // comparison below fails.
  ASSERT_TRUE(aiaCriteriaChannel(rec.channels[2].data(), BurstRecord::kN, f, 52, s));
  EXPECT_EQ(amp.shown[2], s.amp);
  // Choice 4 still yields a full-length series for each channel, here all zeros.
  for (const auto& ch : cycles.shown) EXPECT_EQ(ch, std::vector<double>(BurstRecord::kN, 0.0));
}

TEST(AiaCriteriaChain, BadSizes) {
  // The filters stay default-constructed, so these calls exercise the handling of sizes and
  // pointers, not filtering.
  AiaCriteriaFilters f;
  AiaCriteriaSignals s;
  const double x[4] = {1, 2, 3, 4};
  EXPECT_FALSE(aiaCriteriaChannel(x, 0, f, 3, s));
  EXPECT_FALSE(aiaCriteriaChannel(x, 4, f, 0, s));
  EXPECT_FALSE(aiaCriteriaChannel(nullptr, 4, f, 3, s));
  // a window longer than the record: no amplitude
  ASSERT_TRUE(aiaCriteriaChannel(x, 4, f, 9, s));
  EXPECT_EQ(s.amp, std::vector<double>(4, 0.0));
  CMarkerDataqv m0, m1, m2;
  CMarkerData* const marks[3] = {&m0, &m1, &m2};
  EXPECT_FALSE(aiaCriteriaScan(nullptr, 1, 4, f, 3, AiaCriteriaLimits(), 0, marks, nullptr, 1));
}

}  // namespace
