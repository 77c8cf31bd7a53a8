// The detection signals against a NumPy/SciPy restatement on SciPy's own filtered record, and
// the scan over channels on synthetic 150 Hz bursts: each found once, the same on any number of
// threads, the raw samples untouched.
#include "analysis/ai_analysis/AiaCriteriaChain.h"

#include "core/markers/MarkerData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/ai_analysis/tests/data/AiHfoGoldens.inc"

namespace {

void expectNear(const std::vector<double>& got, const double* want, double tol, const char* what) {
  double worst = 0;
  size_t at = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    const double d = std::fabs(got[i] - want[i]) / (1.0 + std::fabs(want[i]));
    if (d > worst) worst = d, at = i;
  }
  EXPECT_LE(worst, tol) << what << " worst at " << at << ": " << got[at] << " vs " << want[at];
}

TEST(AiaCriteriaChain, SignalsMatchNumpyOnTheSameFilteredRecord) {
  AiaCriteriaFilters f;
  ASSERT_TRUE(aiaDesignCriteriaFilters(kHfoOrder, kHfoLowCut, kHfoHighCut, kHfoRate, f));
  AiaCriteriaSignals s;
  ASSERT_TRUE(s.resize(kHfoCount));
  s.lowPassed.assign(kHfoLowPassed, kHfoLowPassed + kHfoCount);
  s.bandPassed.assign(kHfoBandPassed, kHfoBandPassed + kHfoCount);
  ASSERT_TRUE(aiaCriteriaFromFiltered(f.highPass, kHfoWindow, s));
  expectNear(s.amp, kHfoAmp, 1e-12, "amplitude");
  expectNear(s.fdom, kHfoFdom, 1e-9, "frequency domain");
  expectNear(s.prod, kHfoProd, 1e-9, "product");

  // from the raw record, the filters included
  AiaCriteriaSignals r;
  ASSERT_TRUE(aiaCriteriaChannel(kHfoRaw, kHfoCount, f, kHfoWindow, r));
  expectNear(r.amp, kHfoAmp, 1e-9, "amplitude from raw");
  expectNear(r.fdom, kHfoFdom, 1e-7, "frequency domain from raw");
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
    const std::vector<std::vector<int64_t>> starts = {{500, 3000, 7000}, {}, {1500, 1900}, {7890}};
    for (const auto& st : starts) {
      std::vector<double> x(kN);
      for (int64_t i = 0; i < kN; ++i) x[i] = noise(rng) + 0.5 * std::sin(2 * M_PI * 7 * i / kRate);
      std::vector<int64_t> centres;
      for (int64_t s0 : st) {
        for (int k = 0; k < len && s0 + k < kN; ++k) {
          const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * k / (len - 1));
          x[s0 + k] += 2.0 * std::sin(2 * M_PI * 150 * k / kRate) * hann;
        }
        centres.push_back(std::min<int64_t>(s0 + len / 2, kN - 1));
      }
      channels.push_back(std::move(x));
      bursts.push_back(centres);
    }
  }
};

struct ScanResult {
  CMarkerDataqv marks[3];
  AiaCriteriaStats stats[3];
  std::vector<std::vector<double>> shown;
};

void scan(const BurstRecord& rec, int threads, int showSignal, ScanResult& out) {
  AiaCriteriaFilters f;
  ASSERT_TRUE(aiaDesignCriteriaFilters(4, 80, 250, BurstRecord::kRate, f));
  AiaCriteriaSizes sz;
  ASSERT_TRUE(aiaCriteriaSizes(BurstRecord::kRate, 1, 4, 152.98346463870416, 4, 80, sz));
  std::vector<AiaCriteriaChannelIn> in;
  for (size_t c = 0; c < rec.channels.size(); ++c) in.push_back({rec.channels[c].data(), static_cast<int>(c) + 10});
  AiaCriteriaLimits lim;
  lim.ampLow = 1.0;
  lim.fdomLow = 1e300;
  lim.prodLow = 1e300;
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
  EXPECT_EQ(rec.channels, copy.channels);  // the raw samples are only read

  std::vector<std::vector<int64_t>> found(rec.channels.size());
  for (INT_PTR k = 0; k < one.marks[0].m_arrMarkPts.GetSize(); ++k) {
    const MarkTrigClass* p = one.marks[0].pointAt(k);
    EXPECT_EQ(p->trial, 3);
    ASSERT_GE(p->channel, 10);
    found[p->channel - 10].push_back(p->ptBegin);
  }
  for (size_t c = 0; c < rec.channels.size(); ++c) {
    ASSERT_EQ(found[c].size(), rec.bursts[c].size()) << "channel " << c;
    for (size_t b = 0; b < found[c].size(); ++b)
      EXPECT_NEAR(static_cast<double>(found[c][b]), static_cast<double>(rec.bursts[c][b]), 60) << "channel " << c;
  }
  EXPECT_EQ(one.marks[1].getTotalTrgMrkPts(), 0);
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
    EXPECT_EQ(four.stats[c].sum, one.stats[c].sum);
    EXPECT_EQ(four.stats[c].min, one.stats[c].min);
  }
  EXPECT_EQ(four.shown, one.shown);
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
  AiaCriteriaFilters f;
  ASSERT_TRUE(aiaDesignCriteriaFilters(4, 80, 250, BurstRecord::kRate, f));
  AiaCriteriaSignals s;
  ASSERT_TRUE(aiaCriteriaChannel(rec.channels[2].data(), BurstRecord::kN, f, 52, s));
  EXPECT_EQ(amp.shown[2], s.amp);
  for (const auto& ch : cycles.shown) EXPECT_EQ(ch, std::vector<double>(BurstRecord::kN, 0.0));
}

TEST(AiaCriteriaChain, BadSizes) {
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
