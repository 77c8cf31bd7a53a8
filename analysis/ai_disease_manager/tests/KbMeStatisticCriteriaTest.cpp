// The statistic and criteria knowledge items: the stretch rules and statistics against a
// two-pass restatement, the limits, the parameter copy, and their archives (a hand-built byte
// fixture of the 20170714 statistic record, round trips, wrong tags and versions).
#include "analysis/ai_disease_manager/KbMeStatistic.h"
#include "analysis/ai_disease_manager/KbMeWaveCriteria.h"

#include "core/settings/FilterDcLtSetting.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// mean, SD (n - 1), population skewness and excess kurtosis by two passes, as CRunStatistic
// reports them by default.
MeWavStatisParam twoPass(const std::vector<double>& v) {
  const double n = static_cast<double>(v.size());
  double m = 0;
  for (double x : v) m += x;
  m /= n;
  // These stay plain sums of powers of the deviations; the formulas below fold the division by n
  // into their own factors.
  double m2 = 0, m3 = 0, m4 = 0;
  for (double x : v) {
    const double d = x - m;
    m2 += d * d;
    m3 += d * d * d;
    m4 += d * d * d * d;
  }
  MeWavStatisParam p;
  p.dMean = m;
  // Needs at least two values, or the divisor is zero; the shortest input in this file has three.
  p.dVariance = m2 / (n - 1);
  p.dSD = std::sqrt(p.dVariance);
  p.dThreshold = m + 3 * p.dSD;
  // Same as (m3 / n) / (m2 / n)^1.5, since the powers of n reduce to sqrt(n). A constant series
  // would give 0 / 0, so the inputs here must vary.
  p.dSkewness = std::sqrt(n) * m3 / std::pow(m2, 1.5);
  p.dKurtosis = n > 3 ? n * m4 / (m2 * m2) - 3 : 0.0;  // the accumulator's 0 below four values
  p.nValues = static_cast<INT64>(v.size());
  return p;
}

// The doubles get a tolerance because a different order of summation rounds differently; the count
// has to match exactly. A NaN on either side fails, as EXPECT_NEAR does not accept it.
void expectSet(const MeWavStatisParam& a, const MeWavStatisParam& b) {
  EXPECT_NEAR(a.dMean, b.dMean, 1e-12);
  EXPECT_NEAR(a.dSD, b.dSD, 1e-12);
  EXPECT_NEAR(a.dThreshold, b.dThreshold, 1e-12);
  EXPECT_NEAR(a.dVariance, b.dVariance, 1e-12);
  EXPECT_NEAR(a.dSkewness, b.dSkewness, 1e-12);
  EXPECT_NEAR(a.dKurtosis, b.dKurtosis, 1e-12);
  EXPECT_EQ(a.nValues, b.nValues);
}

// Nine samples, so 0 to 8 covers the whole wave; the first and last positions passed to the
// setters are both inclusive.
const std::vector<double> kWave = {0.5, -1.0, 2.0, 3.5, -0.25, 1.0, 4.0, -2.0, 0.0};

TEST(KbMeStatistic, WholeStretchNeedsFourSamples) {
  CKbMeStatisticqv item;
  CFilterDcLtSettingqv filter;
  EXPECT_EQ(item.kbType, 1);
  EXPECT_EQ(item.setWave4StatB(kWave.data(), 2, 4, 500, &filter, 1, "MEG", "MLC11", 1, 7), 0);  // 3 samples
  // A refused stretch must leave the set empty, not partly filled.
  EXPECT_EQ(item.statB.nValues, 0);
  EXPECT_EQ(item.setWave4StatB(nullptr, 0, 5, 500, &filter, 1, "MEG", "MLC11", 1, 7), 0);
  ASSERT_EQ(item.setWave4StatB(kWave.data(), 2, 5, 500, &filter, 1, "MEG", "MLC11", 1, 7), 1);
  // Positions 2 to 5 with both ends counted: 5 - 2 + 1 = 4 samples, the shortest stretch accepted.
  expectSet(item.statB, twoPass({2.0, 3.5, -0.25, 1.0}));
  EXPECT_EQ(item.sampleRate, 500);
  EXPECT_EQ(item.chnlType, 1);
  EXPECT_EQ(item.chnlIndex, 7);
  ASSERT_NE(item.filterSetting, nullptr);
  // The item holds a filter object other than the one passed in, so it does not depend on the
  // lifetime of the caller's local.
  EXPECT_NE(item.filterSetting, &filter);
  // A null filter to copy: the statistics are stored, the result is 0.
  EXPECT_EQ(item.setWave4StatA(kWave.data(), 0, 8, 500, nullptr, 1, "MEG", "MLC11", 1, 7), 0);
  // A result of 0 therefore does not always mean that nothing changed: here the set already holds
  // all nine samples.
  expectSet(item.statA, twoPass(kWave));
}

// Each half needs three samples, so six inclusive positions would seem enough, yet the setter
// takes seven as its minimum here. Seven split as 7 / 2 = 3 and the remaining 4, the odd sample
// going to the second window.
TEST(KbMeStatistic, DualWindowsSplitAndChange) {
  CKbMeStatisticqv item;
  CFilterDcLtSettingqv filter;
  EXPECT_EQ(item.setWave4StatDwB(kWave.data(), 0, 5, 500, &filter, 1, "", "", 1, 0), 0);  // 6 samples
  ASSERT_EQ(item.setWave4StatDwB(kWave.data(), 0, 6, 500, &filter, 1, "", "", 1, 0), 1);
  const MeWavStatisParam one = twoPass({0.5, -1.0, 2.0}), two = twoPass({3.5, -0.25, 1.0, 4.0});
  expectSet(item.statDwB1, one);
  // The second set carries the first window's mean, 0.5, although its own samples average 2.0625.
  // Its threshold is still built on 2.0625, so threshold and mean in this set do not belong
  // together.
  EXPECT_EQ(item.statDwB2.dMean, item.statDwB1.dMean);
  EXPECT_NEAR(item.statDwB2.dThreshold, two.dMean + 3 * two.dSD, 1e-12);
  EXPECT_NEAR(item.statDwB2.dSD, two.dSD, 1e-12);
  EXPECT_EQ(item.statDwBChange.dMean, item.statDwB1.dMean);
  EXPECT_NEAR(item.statDwBChange.dSD, two.dSD - one.dSD, 1e-12);
  // The first window has only three values and so a kurtosis of 0, which makes this difference
  // equal to the second window's kurtosis.
  EXPECT_NEAR(item.statDwBChange.dKurtosis, two.dKurtosis - one.dKurtosis, 1e-12);
  EXPECT_NEAR(item.statDwBChange.dSkewness, two.dSkewness - one.dSkewness, 1e-12);
  // The change set counts the samples of both windows, 3 + 4.
  EXPECT_EQ(item.statDwBChange.nValues, 7);
}

TEST(KbMeStatistic, LimitsOfTheSetInForce) {
  CKbMeStatisticqv item;
  CFilterDcLtSettingqv filter;
  ASSERT_EQ(item.setWave4StatB(kWave.data(), 0, 8, 500, &filter, 1, "", "", 1, 0), 1);
  ASSERT_EQ(item.setWave4StatDwB(kWave.data(), 0, 8, 500, &filter, 1, "", "", 1, 0), 1);
  const double before = item.statB.dThreshold;
  double t, k, s;
  // The result tells which set supplied the limits: 1 for the whole stretch, 3 once dualWindow is
  // on.
  EXPECT_EQ(item.getStatParam(t, k, s), 1);
  EXPECT_EQ(t, before);  // k = 3 leaves mean + 3 SD
  // Unlike the threshold, these two limits are the statistic times the factor, with no mean added.
  EXPECT_EQ(k, 3 * item.statB.dKurtosis);
  EXPECT_EQ(s, 3 * item.statB.dSkewness);
  // The argument is a position in the list of choices, not the factor: choice 4 gives 5. The
  // stored threshold is already updated before getStatParam is called again.
  ASSERT_EQ(item.setSdFactorChoice(4), 1);  // "Mean+5SD"
  EXPECT_EQ(item.sdFactor, 5);
  EXPECT_EQ(item.statB.dThreshold, 5 * item.statB.dSD + item.statB.dMean);
  item.dualWindow = 1;
  EXPECT_EQ(item.getStatParam(t, k, s), 3);
  EXPECT_EQ(t, 5 * item.statDwBChange.dSD + item.statDwBChange.dMean);
  EXPECT_EQ(item.statDwBChange.dThreshold, t);
  EXPECT_EQ(k, 5 * item.statDwBChange.dKurtosis);
  EXPECT_EQ(item.setSdFactorChoice(9), 0);
}

void fillSets(CKbMeStatisticqv& item) {
  MeWavStatisParam* sets[8] = {&item.statB, &item.statA, &item.statDwB1, &item.statDwA1,
                               &item.statDwB2, &item.statDwA2, &item.statDwBChange, &item.statDwAChange};
  // The set order is the archive's, with statDwA1 before statDwB2. Skewness gets k + 0.5 and
  // kurtosis k + 0.6, while the archive writes kurtosis first, so a mix-up of the two shows.
  for (int k = 0; k < 8; ++k) *sets[k] = {k + 0.1, k + 0.2, k + 0.3, k + 0.4, k + 0.5, k + 0.6, 10 + k};
  item.sdFactor = 4, item.dualWindow = 1, item.useSdPeak = 1, item.useKurtosis = 0, item.useSkewness = 1;
}

TEST(KbMeStatistic, ArchiveOfTheFirstVersionByteByByte) {
  testsupport::Bytes b;
  b.str("KBMESTATISTIC").i32(20170714);
  for (int k = 0; k < 8; ++k)  // mean, SD, threshold, variance, kurtosis, skewness, count
    b.f64s({k + 0.1, k + 0.2, k + 0.3, k + 0.4, k + 0.6, k + 0.5}).i64(10 + k);
  b.i32(4).i32(1).i32(1).i32(0).i32(1);
  CKbMeStatisticqv item;
  // Starts at a value the load must overwrite; 0 afterwards proves that the reader consumed the
  // record exactly to its end.
  ULONGLONG left = 99;
  ASSERT_EQ(testsupport::loadWith(b.b, [&](CArchive& ar) { return item.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  CKbMeStatisticqv expected;
  fillSets(expected);
  expectSet(item.statB, expected.statB);
  expectSet(item.statDwA1, expected.statDwA1);  // the fourth set written
  expectSet(item.statDwAChange, expected.statDwAChange);
  EXPECT_EQ(item.statB.dKurtosis, 0.6);
  EXPECT_EQ(item.statB.dSkewness, 0.5);
  EXPECT_EQ(item.sdFactor, 4);
  EXPECT_EQ(item.useSkewness, 1);
  EXPECT_EQ(item.useKurtosis, 0);

  testsupport::MessageBoxRecorder boxes;
  testsupport::Bytes wrongTag, wrongVersion;
  wrongTag.str("KBMECHNL").i32(20170714);
  // The tag is right and the number is one too low, so only the version check can refuse it.
  wrongVersion.str("KBMESTATISTIC").i32(20170713);
  EXPECT_EQ(testsupport::loadWith(wrongTag.b, [&](CArchive& ar) { return item.serialize(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("The opened file is not channel file or corrupted!"));
  EXPECT_EQ(testsupport::loadWith(wrongVersion.b, [&](CArchive& ar) { return item.serialize(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("Wrong KbMeBase file format!!?"));
}

TEST(KbMeStatistic, RoundTripKeepsChannelRateAndFilter) {
  CKbMeStatisticqv item;
  CFilterDcLtSettingqv filter;
  filter.highPassOn = 1;
  filter.highPassHz = 3.5;
  ASSERT_EQ(item.setWave4StatB(kWave.data(), 0, 8, 1200, &filter, 1, "EEG", "Fz", 2, 4), 1);
  // Replaces the statistics and flags only; the channel, rate and filter stored by the setter
  // above stay for the round trip.
  fillSets(item);
  int stored = 0;
  const auto bytes = testsupport::storeWith([&](CArchive& ar) { return item.serialize(ar); }, &stored);
  ASSERT_EQ(stored, 1);
  CKbMeStatisticqv back;
  ULONGLONG left = 99;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  for (auto pair : {std::make_pair(&back.statB, &item.statB), std::make_pair(&back.statDwB2, &item.statDwB2),
                    std::make_pair(&back.statDwAChange, &item.statDwAChange)})
    expectSet(*pair.first, *pair.second);
  EXPECT_EQ(back.dualWindow, 1);
  EXPECT_EQ(back.sampleRate, 1200);
  EXPECT_EQ(back.chnlType, 2);
  EXPECT_EQ(back.chnlName, CString("Fz"));
  ASSERT_NE(back.filterSetting, nullptr);
  EXPECT_EQ(back.filterSetting->highPassHz, 3.5);
}

TEST(KbMeWaveCriteria, DefaultsAndParameterCopy) {
  CKbMeWaveCriteriaqv a;
  EXPECT_EQ(a.kbType, 2);
  // The arithmetic-geometric mean of 80 and 250, the filter's band edges checked below. Four
  // cycles of it last about 0.026 s, which is wndSeconds.
  EXPECT_EQ(a.meanFreq, 152.98346463870416);
  EXPECT_EQ(a.wndSeconds, 4 / a.meanFreq);
  EXPECT_EQ(a.wndSize, 15);
  EXPECT_EQ(a.gapSize, 15);
  EXPECT_EQ(a.solveSize, 600);
  ASSERT_NE(a.filterSetting, nullptr);
  EXPECT_EQ(a.filterSetting->highPassOn, 1);
  EXPECT_EQ(a.filterSetting->lowPassOn, 1);
  EXPECT_EQ(a.filterSetting->highPassHz, 80.0);
  EXPECT_EQ(a.filterSetting->lowPassHz, 250.0);

  CKbMeWaveCriteriaqv b;
  b.chnlName = "SEEG A1";
  b.filterSetting->lowPassHz = 400;
  a.ampLow = 3.5, a.prodHigh = 222, a.wndCycles = 6, a.meanFreq = 200;
  // Assignment copies the criteria but not the identity of the target: b keeps its own channel
  // name and its 400 Hz low pass, though a has 250.
  b = a;
  EXPECT_EQ(b.ampLow, 3.5);
  EXPECT_EQ(b.prodHigh, 222);
  EXPECT_EQ(b.wndCycles, 6);
  EXPECT_EQ(b.meanFreq, 200);
  EXPECT_EQ(b.chnlName, CString("SEEG A1"));
  EXPECT_EQ(b.filterSetting->lowPassHz, 400);
  // Self-assignment must leave the values as they were.
  b = b;
  EXPECT_EQ(b.ampLow, 3.5);
}

TEST(KbMeWaveCriteria, ArchiveRoundTripAndWrongTag) {
  CKbMeWaveCriteriaqv a;
  a.ampLow = 2.5, a.fdomHigh = 5.5, a.gapCycles = 3, a.chnlName = "G12", a.chnlType = 3;
  a.filterSetting->lowPassHz = 300;
  const auto bytes = testsupport::storeWith([&](CArchive& ar) { return a.serialize(ar); });
  CKbMeWaveCriteriaqv b;
  ULONGLONG left = 99;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return b.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(b.ampLow, 2.5);
  EXPECT_EQ(b.fdomHigh, 5.5);
  EXPECT_EQ(b.gapCycles, 3);
  EXPECT_EQ(b.chnlName, CString("G12"));
  EXPECT_EQ(b.chnlType, 3);
  EXPECT_EQ(b.filterSetting->lowPassHz, 300);

  testsupport::MessageBoxRecorder boxes;
  testsupport::Bytes wrong;
  // A tag that belongs to the other item type must be refused, with a single message box, leaving
  // c at its defaults.
  wrong.str("KBMESTATISTIC").i32(20261231);
  CKbMeWaveCriteriaqv c;
  EXPECT_EQ(testsupport::loadWith(wrong.b, [&](CArchive& ar) { return c.serialize(ar); }), 0);
  EXPECT_EQ(boxes.count(), 1u);
  EXPECT_EQ(c.ampLow, 2.0);
  // With null arguments the dialog call returns 0 and reports through a message box.
  EXPECT_EQ(c.showDlgSetup1WD(nullptr, "", nullptr, nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("Set One Wave Disease error!"));
}

}  // namespace
