// The criteria detection's sizes, filters and event filing, and the analyser's post-processing
// of marks: the filters against SciPy, the turn count against a brute-force count, the filing
// and suppression rules on small marker fixtures.
#include "analysis/ai_analysis/AiaCriteriaChain.h"
#include "analysis/ai_analysis/AiaCriteriaWork.h"
#include "analysis/ai_analysis/AiaMexOneWave.h"

#include "analysis/ai_analysis/tests/AiaCompare.h"
#include "analysis/ai_disease_manager/KbMeWaveCriteria.h"
#include "core/markers/MarkerData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "analysis/ai_analysis/tests/data/AiHfoGoldens.inc"

namespace {

// Two helpers let the tests state marks as short tables: fill loads a marker class with samples
// and strengths, and points reads a class back as these values in list order. The stages under
// test communicate through the slots of matchValue. Event filing stores the detected value in slot
// 2, setMarkM2r derives the ratio in slot 0 and the strength in slot 1 from it, and
// removeShadowMark compares slot 1. Each stage can therefore run alone once a test has written the
// slot it reads. List order is part of most expectations, because filing and suppression both
// depend on it.
struct Pt {
  INT64 sample;
  double value;
  int channel;
};

// A marker class holding points at the given samples with value v and strength v (ratio slot 0
// left 0), as the suppression reads the strength.
void fill(CMarkerData& m, const std::vector<std::pair<INT64, double>>& strengths) {
  for (const auto& [s, st] : strengths) {
    // The class's array takes the pointer, and the tests do not delete the points themselves.
    auto* p = new MarkTrigClass;
    p->ptBegin = p->ptEnd = s;
    p->matchValue[1] = st;
    m.m_arrMarkPts.Add(p);
  }
}

// Entries are read without a null check, so the list must not hold null ones. The value comes from
// slot 2, which fill does not set, so the suppression tests use just the sample.
std::vector<Pt> points(const CMarkerData& m) {
  std::vector<Pt> out;
  for (INT_PTR k = 0; k < m.m_arrMarkPts.GetSize(); ++k) {
    const MarkTrigClass* p = m.pointAt(k);
    out.push_back({p->ptBegin, p->matchValue[2], p->channel});
  }
  return out;
}

TEST(AiaCriteriaSizes, WindowAndGapFromCyclesAndRate) {
  // The window drops its fraction while the gap rounds a half up. In the last case 3 / 100 * 2000
  // + 0.5 = 60.5 gives 60, but 2 / 50 * 2000 + 0.5 = 80.5 gives 81. The solve length 0.0012 * 2000
  // = 2.4 gives 2.
  struct Case {
    double rate, meanFreq, highPass, solveSeconds;
    int wndCycles, gapCycles;
    INT64 solve, wnd, gap;
  } cases[] = {
      // 4 / 152.98... * 2000 + 0.5 = 52.79 -> 52; 4 / 80 * 2000 + 0.5 = 100.5 -> 101
      {2000, 152.98346463870416, 80, 0.5, 4, 4, 1000, 52, 101},
      {1000, 152.98346463870416, 80, 0.25, 4, 4, 250, 26, 51},
      {2000, 100, 50, 0.0012, 3, 2, 2, 60, 81},
  };
  for (const Case& c : cases) {
    AiaCriteriaSizes s;
    ASSERT_TRUE(aiaCriteriaSizes(c.rate, c.solveSeconds, c.wndCycles, c.meanFreq, c.gapCycles, c.highPass, s));
    EXPECT_EQ(s.solveSize, c.solve) << c.rate;
    EXPECT_EQ(s.wndSize, c.wnd) << c.rate;
    EXPECT_EQ(s.gapSize, c.gap) << c.rate;
    EXPECT_DOUBLE_EQ(s.wndSeconds, c.wndCycles / c.meanFreq);
    EXPECT_DOUBLE_EQ(s.gapSeconds, c.gapCycles / c.highPass);
  }
  AiaCriteriaSizes s;
  // The marker value 7 shows that a refused call leaves the caller's sizes alone.
  s.wndSize = 7;
  EXPECT_FALSE(aiaCriteriaSizes(0, 1, 4, 150, 4, 80, s));
  EXPECT_FALSE(aiaCriteriaSizes(2000, 1, 4, 0, 4, 80, s));
  EXPECT_FALSE(aiaCriteriaSizes(2000, 1, 4, 150, 4, -1, s));
  EXPECT_EQ(s.wndSize, 7);
}

// The sections of the three filters are those of scipy.signal.butter (to a few units in the last
// place), and the forward-backward
// runs on a copy of the record give scipy.signal.sosfiltfilt; the record itself is not written.
TEST(AiaCriteriaFilters, SectionsAndRunsMatchScipy) {
  // The first argument chooses the kind: 0 low pass, 1 high pass, 2 band pass. Both cut-offs are
  // passed each time, and the kind decides which of them count.
  const sos::Cascade low = sos::butterworth(0, kHfoOrder, kHfoLowCut, kHfoHighCut, kHfoRate);
  const sos::Cascade band = sos::butterworth(2, kHfoOrder, kHfoLowCut, kHfoHighCut, kHfoRate);
  const sos::Cascade high = sos::butterworth(1, kHfoOrder, kHfoLowCut, kHfoHighCut, kHfoRate);
  const std::pair<const sos::Cascade*, std::pair<const double*, int>> designs[] = {
      {&low, {kHfoSos_low, kHfoSos_low_rows}},
      {&band, {kHfoSos_band, kHfoSos_band_rows}},
      {&high, {kHfoSos_high, kHfoSos_high_rows}}};
  for (const auto& [c, want] : designs) {
    // The row count must agree before the loop indexes the sections by reference row.
    ASSERT_EQ(static_cast<int>(c->size()), want.second);
    for (int r = 0; r < want.second; ++r) {
      const sos::Section& s = (*c)[r];
      // A reference row has five numbers, hence the 5 * r + k below; the leading denominator
      // coefficient is 1 in a normalised section and is not stored.
      const double got[5] = {s.b0, s.b1, s.b2, s.a1, s.a2};
      for (int k = 0; k < 5; ++k) EXPECT_NEAR(got[k], want.first[5 * r + k], 1e-15) << "row " << r << " " << k;
    }
  }

  const AiaCriteriaFilters f = designedFilters(kHfoOrder, kHfoLowCut, kHfoHighCut, kHfoRate);
  const std::vector<double> raw(kHfoRaw, kHfoRaw + kHfoCount);
  std::vector<double> lowPassed(kHfoCount), bandPassed(kHfoCount), turn(kHfoCount), diff(kHfoCount);
  ASSERT_TRUE(f.lowPass(raw.data(), lowPassed.data(), kHfoCount));
  ASSERT_TRUE(f.bandPass(raw.data(), bandPassed.data(), kHfoCount));
  expectSeriesNear(lowPassed.data(), kHfoLowPassed, kHfoCount, 1e-12, "low passed");
  expectSeriesNear(bandPassed.data(), kHfoBandPassed, kHfoCount, 1e-12, "band passed");
  EXPECT_EQ(raw, std::vector<double>(kHfoRaw, kHfoRaw + kHfoCount));

  // the high-passed turn count of SciPy's own band-passed record
  aiaTurnCount(kHfoBandPassed, turn.data(), kHfoCount);
  // Starting from the reference's band-passed series keeps the rounding of this program's band
  // pass out of the comparison.
  ASSERT_TRUE(f.highPass(turn.data(), diff.data(), kHfoCount));
  expectSeriesNear(diff.data(), kHfoBandDiff, kHfoCount, 1e-11, "band-pass difference");
  aiaTurnCount(kHfoLowPassed, turn.data(), kHfoCount);
  ASSERT_TRUE(f.highPass(turn.data(), diff.data(), kHfoCount));
  expectSeriesNear(diff.data(), kHfoLowDiff, kHfoCount, 1e-11, "low-pass difference");

  // A band whose lower edge lies above its upper one, and a high pass at 0 Hz, give an empty
  // cascade, which callers can test for.
  EXPECT_TRUE(sos::butterworth(2, 4, 250, 80, kHfoRate).empty());
  EXPECT_TRUE(sos::butterworth(1, 4, 0, 250, kHfoRate).empty());
}

TEST(AiaCriteriaTurnCount, MatchesBruteForceCountOfRisesAndFalls) {
  const std::vector<std::vector<double>> series = {
      {1.0},
      {1, 2, 3, 2, 2, 5, -1, -1, -2},
      {0, 0, 0, 0},
      {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5},
  };
  for (const auto& x : series) {
    const auto n = static_cast<int64_t>(x.size());
    // No count can reach -99, since the longest series has 11 samples and so at most 10 steps; an
    // unwritten sample is sure to fail.
    std::vector<double> got(x.size(), -99);
    aiaTurnCount(x.data(), got.data(), n);
    for (int64_t i = 0; i < n; ++i) {
      int rises = 0, falls = 0;
      // Equal neighbours count as neither. The series 1, 2, 3, 2, 2, 5, -1, -1, -2 gives 0, 1, 2,
      // 1, 1, 2, 1, 1, 0.
      for (int64_t j = 1; j <= i; ++j) rises += x[j] > x[j - 1], falls += x[j] < x[j - 1];
      EXPECT_EQ(got[i], rises - falls) << "sample " << i << " of " << n;
    }
  }
}

// Events: a point within minDistance decides (kept, or raised to a larger value); past the cap
// a larger value replaces the smallest stored one (first of equals), a smaller one is dropped.
TEST(AiaCriteriaEvent, FilingRules) {
  struct In {
    INT64 sample;
    double v;
    int channel;
  };
  // Raising a point moves its sample and channel along with the value. In the case where the first
  // near point decides, sample 8 is near both 0 and 15, but 0 comes first in the list and is the
  // one moved. The result then has points 7 samples apart, closer than the minimum distance of 10.
  // Replacing at the cap keeps the list slot, so the event at 30 ends up between 0 and 20.
  struct Case {
    const char* name;
    int maxEvents;
    INT64 minDistance;
    std::vector<In> in;
    std::vector<Pt> want;
  } cases[] = {
      {"closer than the gap: one event at the larger value", 100, 153, {{1000, 2, 0}, {1100, 5, 3}, {1200, 4, 1}},
       {{1100, 5, 3}}},
      {"a smaller value nearby leaves the point", 100, 153, {{1000, 5, 0}, {1100, 2, 3}}, {{1000, 5, 0}}},
      {"exactly the gap apart: two events", 100, 10, {{0, 1, 0}, {10, 2, 0}}, {{0, 1, 0}, {10, 2, 0}}},
      {"the first near point decides", 100, 10, {{0, 1, 0}, {15, 1, 0}, {8, 3, 2}}, {{8, 3, 2}, {15, 1, 0}}},
      {"at the cap a larger value replaces the smallest", 3, 5, {{0, 3, 0}, {10, 1, 0}, {20, 2, 0}, {30, 2.5, 1}},
       {{0, 3, 0}, {30, 2.5, 1}, {20, 2, 0}}},
      {"at the cap a smaller value is dropped", 2, 5, {{0, 3, 0}, {10, 2, 0}, {20, 1, 0}}, {{0, 3, 0}, {10, 2, 0}}},
      {"of equal smallest values the first is replaced", 2, 5, {{0, 1, 0}, {10, 1, 0}, {20, 4, 1}},
       {{20, 4, 1}, {10, 1, 0}}},
  };
  for (const Case& c : cases) {
    CMarkerDataqv m;
    for (const In& e : c.in) aiaAddCriteriaEvent(&m, 7, e.channel, e.sample, e.v, c.minDistance, c.maxEvents);
    const std::vector<Pt> got = points(m);
    ASSERT_EQ(got.size(), c.want.size()) << c.name;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].sample, c.want[k].sample) << c.name << " point " << k;
      EXPECT_EQ(got[k].value, c.want[k].value) << c.name << " point " << k;
      EXPECT_EQ(got[k].channel, c.want[k].channel) << c.name << " point " << k;
      EXPECT_EQ(m.pointAt(k)->trial, 7);
      // An event is a single sample, so the end has to follow the begin when a point is raised or
      // replaced.
      EXPECT_EQ(m.pointAt(k)->ptEnd, got[k].sample);
    }
  }
  // Without a marker class the event is not filed and the result is 0.
  EXPECT_EQ(aiaAddCriteriaEvent(nullptr, 0, 0, 0, 1, 1, 1), 0);
}

TEST(AiaMexOneWave, ShadowMarksWithinTheDistanceGoWhenWeaker) {
  // Both comparisons are strict: marks exactly minDistance apart both stay, and so do equal
  // strengths. In the five-mark case the mark at 5 removes those at 0 and 9, and the one at 50
  // removes the one at 60.
  struct Case {
    std::vector<std::pair<INT64, double>> marks;
    INT64 minDistance;
    std::vector<INT64> kept;
  } cases[] = {
      {{{100, 0.81}, {110, 0.64}}, 20, {100}},
      {{{100, 0.64}, {110, 0.81}}, 20, {110}},
      {{{100, 0.81}, {110, 0.64}}, 10, {100, 110}},
      {{{100, 0.64}, {110, 0.64}}, 20, {100, 110}},
      // the weaker middle mark goes; the third is far enough from the first
      {{{0, 0.81}, {10, 0.64}, {25, 0.49}}, 20, {0, 25}},
      {{{0, 0.3}, {5, 0.9}, {9, 0.5}, {50, 0.2}, {60, 0.1}}, 12, {5, 50}},
      // list order decides: a mark deleted before its turn deletes nothing ...
      {{{0, 0.9}, {15, 0.5}, {30, 0.3}}, 20, {0, 30}},
      // ... and one examined before it goes has already deleted its weaker neighbours
      {{{15, 0.5}, {0, 0.9}, {30, 0.3}}, 20, {0}},
  };
  for (const Case& c : cases) {
    CMarkerDataqv m;
    fill(m, c.marks);
    CAiaMexOneWave a;
    ASSERT_EQ(a.removeShadowMark(&m, c.minDistance), 1);
    std::vector<INT64> kept;
    for (const Pt& p : points(m)) kept.push_back(p.sample);
    EXPECT_EQ(kept, c.kept) << "distance " << c.minDistance << " marks " << c.marks.size();
  }
  CMarkerDataqv m;
  fill(m, {{0, 1}, {1, 0.5}});
  // A null entry between the two marks checks that the list may have gaps. The refused call with
  // distance 0 leaves all three entries, while the call with distance 10 drops the null entry
  // together with the weaker mark.
  m.m_arrMarkPts.InsertAt(1, nullptr);
  CAiaMexOneWave a;
  EXPECT_EQ(a.removeShadowMark(&m, 0), 0);
  EXPECT_EQ(m.getTotalTrgMrkPts(), 3);
  EXPECT_EQ(a.removeShadowMark(nullptr, 10), 0);
  EXPECT_EQ(a.removeShadowMark(&m, 10), 1);
  ASSERT_EQ(m.getTotalTrgMrkPts(), 1);
  EXPECT_EQ(m.pointAt(0)->ptBegin, 0);
}

// Thousands of marks in dense clusters, equal strengths and repeated begin samples among
// them, against the examination in list order done mark by mark; a backup list that runs
// alongside loses the same entries.
TEST(AiaMexOneWave, ShadowMarksOfManyMarksAsExaminedOneByOne) {
  std::vector<std::pair<INT64, double>> marks;
  // Unsigned arithmetic wraps by definition, so this simple generator gives the same marks on
  // every platform with 32-bit unsigned, unlike the standard distributions.
  unsigned state = 7u;
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  for (int i = 0; i < 4000; ++i) {
    const INT64 begin = static_cast<INT64>(next() % 20000);
    // The shift skips the lowest bits, which repeat after a few steps in a generator of this kind.
    // Just 50 levels among 4000 marks make equal strengths common.
    const double strength = static_cast<double>((next() >> 8) % 50) / 50.0;
    marks.emplace_back(begin, strength);
  }
  // At distance 1 only marks with the same begin sample compete. 100000 exceeds the whole range of
  // 20000, so all marks compete and just those of the greatest strength remain.
  for (INT64 minDistance : {INT64{1}, INT64{7}, INT64{40}, INT64{100000}}) {
    SCOPED_TRACE(minDistance);
    // Mark by mark: each mark still there deletes every weaker one less than minDistance away.
    std::vector<std::pair<INT64, double>> want = marks;
    for (size_t k = 0; k < want.size(); ++k) {
      // A copy is needed because want is replaced below while p is still the mark being examined.
      const auto p = want[k];
      std::vector<std::pair<INT64, double>> rest;
      size_t at = 0;
      for (size_t j = 0; j < want.size(); ++j) {
        const bool weaker = j != k && std::llabs(want[j].first - p.first) < minDistance && want[j].second < p.second;
        if (weaker) continue;
        if (j == k) at = rest.size();
        rest.push_back(want[j]);
      }
      want.swap(rest);
      // Deletions ahead of the mark shift it down, so k follows it to its new place. If two marks
      // before position 5 go, k becomes 3 and the loop goes on with 4; without this it would skip
      // survivors.
      k = at;
    }
    CMarkerDataqv m;
    fill(m, marks);
    for (INT_PTR i = 0; i < m.m_arrMarkPts.GetSize(); ++i) {
      // The backup gets points of its own, so deleting an entry from one list cannot touch the
      // other's object.
      auto* b = new MarkTrigClass(*m.pointAt(i));
      m.m_arrBkMarkPts.Add(b);
    }
    CAiaMexOneWave a;
    ASSERT_EQ(a.removeShadowMark(&m, minDistance), 1);
    ASSERT_EQ(m.getTotalTrgMrkPts(), static_cast<INT64>(want.size()));
    // Equal lengths have to be certain before the loop reads both lists with the same index.
    ASSERT_EQ(m.m_arrBkMarkPts.GetSize(), m.m_arrMarkPts.GetSize());
    for (INT_PTR k = 0; k < m.m_arrMarkPts.GetSize(); ++k) {
      ASSERT_EQ(m.pointAt(k)->ptBegin, want[k].first) << k;
      ASSERT_EQ(m.pointAt(k)->matchValue[1], want[k].second) << k;
      ASSERT_EQ(static_cast<MarkTrigClass*>(m.m_arrBkMarkPts.GetAt(k))->ptBegin, want[k].first) << k;
    }
  }
}

TEST(AiaMexOneWave, RatiosAndStrengthsFromTheLargestAbsoluteValue) {
  CMarkerDataqv m;
  CAiaMexOneWave a;
  EXPECT_EQ(a.setMarkM2r(&m), 0);
  EXPECT_EQ(a.setMarkM2r(nullptr), 0);
  // The largest magnitude belongs to a negative value, which tells the absolute maximum from the
  // plain one: dividing by 4 gives -1, 0.5 and 0.25, whereas the plain maximum 2 would give -2, 1
  // and 0.5.
  for (double v : {-4.0, 2.0, 1.0}) {
    auto* p = new MarkTrigClass;
    p->matchValue[2] = v;
    m.m_arrMarkPts.Add(p);
  }
  ASSERT_EQ(a.setMarkM2r(&m), 1);
  // The ratio keeps its sign and the strength is its square. All these numbers are exact in
  // binary, so the comparison needs no tolerance.
  const double ratio[] = {-1, 0.5, 0.25}, strength[] = {1, 0.25, 0.0625};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(m.pointAt(k)->matchValue[0], ratio[k]);
    EXPECT_EQ(m.pointAt(k)->matchValue[1], strength[k]);
    EXPECT_EQ(m.pointAt(k)->matchValue[3], 0);
  }
  CMarkerDataqv zeros;
  zeros.m_arrMarkPts.Add(new MarkTrigClass);
  zeros.pointAt(0)->matchValue[0] = 9;
  // With a largest value of 0 there is nothing to divide by: the call reports 0 and the old ratio
  // 9 stays.
  EXPECT_EQ(a.setMarkM2r(&zeros), 0);
  EXPECT_EQ(zeros.pointAt(0)->matchValue[0], 9);
}

TEST(AiaMexOneWave, LatenciesFromSamplesRateAndPreTrigger) {
  CMarkerDataqv m;
  auto* p = new MarkTrigClass;
  p->ptBegin = 400;
  p->ptEnd = 500;
  m.m_arrMarkPts.Add(p);
  // Latencies are in milliseconds after the pre-trigger time: 400 / 2000 * 1000 - 100 = 100 and
  // 500 / 2000 * 1000 - 100 = 150.
  EXPECT_EQ(CAiaMexOneWave::setMarkLatency(&m, 2000, 100), 1);
  EXPECT_DOUBLE_EQ(p->timeBegin, 100);
  EXPECT_DOUBLE_EQ(p->timeEnd, 150);
  EXPECT_EQ(CAiaMexOneWave::setMarkLatency(&m, 0, 100), 0);
  CAiaMexOneWave a;  // no dataset
  EXPECT_EQ(a.setMarkLatency(&m), 0);
}

TEST(AiaCriteriaWork, ArraysSizedOnceAndClearedShowingNothingByDefault) {
  CAiaMexOneWaveqv a;
  // Argument 0 only asks for the work area and gives null while there is none; 1 creates it, and
  // asking again returns the same one.
  EXPECT_EQ(a.getCriteriaWork(0), nullptr);
  AI_CRITERIA_WORK* w = a.getCriteriaWork(1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(a.getCriteriaWork(1), w);
  EXPECT_EQ(w->showSignal, 0);
  EXPECT_EQ(w->collectStats, 1);
  EXPECT_EQ(w->saveToTrials, 0);
  // Before the first allocation there is nothing to clear, so the result is 0, as it is for a
  // requested length of 0.
  EXPECT_EQ(w->clearArrays(), 0);
  EXPECT_EQ(w->allocArrays(0), 0);
  ASSERT_EQ(w->allocArrays(64), 1);
  EXPECT_EQ(w->signals.count, 64);
  EXPECT_EQ(w->signals.amp.size(), 64u);
  // The peak index array has one entry more than there are samples, so 65 for 64.
  EXPECT_EQ(w->signals.peakIdx.size(), 65u);
  EXPECT_EQ(w->cycles.size(), 64u);
  w->signals.amp[3] = 5;
  w->cycles[1] = 2;
  ASSERT_EQ(w->allocArrays(64), 1);
  EXPECT_EQ(w->signals.amp[3], 5);  // same length: kept
  ASSERT_EQ(w->clearArrays(), 1);
  EXPECT_EQ(w->signals.amp[3], 0);
  EXPECT_EQ(w->cycles[1], 0);
  // A different length resizes the arrays, including those outside signals.
  ASSERT_EQ(w->allocArrays(10), 1);
  EXPECT_EQ(w->other.size(), 10u);
  w->releaseArrays();
  EXPECT_EQ(w->signals.count, 0);
  EXPECT_TRUE(w->signals.amp.empty());
}

TEST(AiaCriteriaStats, FirstValueStartsTheRange) {
  AiaCriteriaStats s;
  // All values are positive, so a minimum that started from 0 instead of the first value would
  // stay at 0 and fail.
  for (double v : {3.0, 1.5, 4.5}) s.add(v);
  EXPECT_EQ(s.min, 1.5);
  EXPECT_EQ(s.max, 4.5);
  EXPECT_EQ(s.sum, 9);
  EXPECT_EQ(s.number, 3);
  EXPECT_EQ(s.mean, 3);
}


// The default item (band 80-250 Hz) at 2 kHz: 4 cycles at the band's mean make 52 samples, 4
// cycles of the high-pass cut-off 100.5 + 0.5 rounded away from the half, 101.
TEST(AiaCriteriaItem, SizesLimitsAndDescriptionOfTheDefaultItem) {
  CKbMeWaveCriteriaqv item;
  ASSERT_EQ(CAiaMexOneWave09File::setCriteriaSizes(&item, 2000), 1);
  EXPECT_EQ(item.wndSize, 52);
  EXPECT_EQ(item.gapSize, 101);
  EXPECT_EQ(item.solveSize, 2000);
  EXPECT_DOUBLE_EQ(item.gapSeconds, 4.0 / 80);
  // A refused rate leaves the sizes of the successful call in the item, and the limits and
  // description below rely on them.
  EXPECT_EQ(CAiaMexOneWave09File::setCriteriaSizes(&item, 0), 0);
  EXPECT_EQ(item.wndSize, 52);
  EXPECT_EQ(CAiaMexOneWave09File::setCriteriaSizes(nullptr, 2000), 0);

  CAiaMexOneWaveqv a;
  // The cap on events comes from the analyser, while the three lower limits and the distance come
  // from the item.
  a.maxEvents = 7;
  AiaCriteriaLimits lim;
  a.criteriaLimits(item, lim);
  EXPECT_EQ(lim.ampLow, item.ampLow);
  EXPECT_EQ(lim.fdomLow, item.fdomLow);
  EXPECT_EQ(lim.prodLow, item.prodLow);
  // Gap plus window, 101 + 52 = 153.
  EXPECT_EQ(lim.minDistance, 153);
  EXPECT_EQ(lim.maxEvents, 7);

  CMarkerDataqv m;
  // The description is appended, so the text already in the comment must come out in front. The
  // two values below give the sum 2 and the mean 1.
  m.m_strComments = "HFO ";
  AiaCriteriaStats st;
  st.add(1.5);
  st.add(0.5);
  CAiaMexOneWave09File::describeCriteriaMarks(&m, st, item);
  // The text is compared character by character, so spacing, six decimals and the line ends all
  // count.
  EXPECT_EQ(m.m_strComments,
            CString("HFO Data min:0.500000 mean1.000000 max:1.500000 sum:2.000000 sample:2 \n"
                    "Criteria Amp:2.000000->10.000000 Fdom:1.000000->4.000000 Prod:20.000000->180.000000 \n"
                    "Wnd Cycs:4 Gap Cycs4 Wnd Siz:52 SolvSiz:2000 Gap Size:101 \n"));
}

}  // namespace
