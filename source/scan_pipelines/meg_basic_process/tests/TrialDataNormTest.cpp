// The trial normalisation: the root mean square of the scan's sensors over its windows, found
// without changing the trial.
#include "source/scan_pipelines/meg_basic_process/MEGTrialDataNorm.h"

#include "source/scan_pipelines/meg_basic_process/tests/ScanFixture.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(TrialDataNorm, RootMeanSquareOverTheWindows) {
  struct Case {
    const char* name;
    int on0, on1;
    int64_t s0, e0, s1, e1;
    int result;
    double factor;
  } cases[] = {
      // Channel 0 holds 3, 4, 0, 0, 0, 0; channel 1 holds zeros.
      {"window 0 = [0, 1], one sensor", 1, 0, 0, 1, 0, 0, 1, std::sqrt(12.5 / 2)},
      {"both windows", 1, 1, 0, 0, 1, 1, 1, std::sqrt((9.0 / 2 + 16.0 / 2) / 2)},
      {"both off", 0, 0, 0, 1, 0, 0, 0, 0.0},
      {"zeros only", 1, 0, 2, 5, 0, 0, 0, 0.0},
      {"clamped", 1, 0, -4, 1000, 0, 0, 1, std::sqrt(25.0 / 6 / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMEGDataqv data;
    scantest::makeData(data, 1, 2, 6, [](int, int j, int64_t t) { return j == 0 && t < 2 ? 3.0 + t : 0.0; });
    CMDataForwardqv fwd;
    scantest::makeForward(fwd, 2, 2, 3, [](int64_t, int64_t, int64_t) { return 1.0; });
    CMEGVolumLocalqvTimeqv p;
    p.setMEGDataqv(&data);
    p.setFwd(&fwd);
    p.windowOn[0] = c.on0;
    p.windowOn[1] = c.on1;
    p.windowStart[0] = c.s0;
    p.windowEnd[0] = c.e0;
    p.windowStart[1] = c.s1;
    p.windowEnd[1] = c.e1;
    CMEGTrialDataNormqv norm;
    CMDTrialqv* trial = data.getTrialqv(0);
    EXPECT_EQ(norm.normSelectData4FwdSns(trial, &p), c.result);
    EXPECT_EQ(trial->getChannel(0)->getDataWave()[1], 4.0);
    if (c.result) {
      EXPECT_DOUBLE_EQ(p.normFactor, c.factor);
      EXPECT_TRUE(p.normTrial.is(trial));
      EXPECT_EQ(p.normTrial.index(), 0);
    } else {
      EXPECT_EQ(p.normFactor, 1.0);
      EXPECT_FALSE(p.normTrial.is(trial));
    }
  }
}

TEST(TrialDataNorm, ALaterCallUsesTheStoredPipelineAndCountsAChannelOnce) {
  CMEGDataqv data;
  scantest::makeData(data, 1, 2, 2, [](int, int j, int64_t t) { return j == 0 ? 3.0 + t : 0.0; });
  CMDataForwardqv fwd;
  scantest::makeForward(fwd, 1, 2, 3, [](int64_t, int64_t, int64_t) { return 1.0; });
  fwd.getVoxSnsLfx()[0].snsLf[1].chnlID = 0;  // the same channel listed twice
  CMEGVolumLocalqvTimeqv p;
  p.setMEGDataqv(&data);
  p.setFwd(&fwd);
  p.windowEnd[0] = 1;
  CMEGTrialDataNormqv norm;
  EXPECT_EQ(norm.normSelectData4FwdSns(data.getTrialqv(0), nullptr), 0) << "no pipeline yet";
  ASSERT_EQ(norm.normSelectData4FwdSns(data.getTrialqv(0), &p), 1);
  EXPECT_DOUBLE_EQ(p.normFactor, std::sqrt(12.5));
  p.normFactor = 1.0;
  ASSERT_EQ(norm.normSelectData4FwdSns(data.getTrialqv(0), nullptr), 1);
  EXPECT_DOUBLE_EQ(p.normFactor, std::sqrt(12.5));
  EXPECT_EQ(norm.normEachSelectDataPt4FwdSns(data.getTrialqv(0), &p), 0);
}

// The factor belongs to a trial of the pipeline's dataset: a trial it does not hold is not
// normalised and leaves the factor and its trial as they were.
TEST(TrialDataNorm, ATrialOutsideThePipelinesDatasetIsNotNormalised) {
  CMEGDataqv data, other;
  scantest::makeData(data, 1, 2, 2, [](int, int j, int64_t t) { return j == 0 ? 3.0 + t : 0.0; });
  scantest::makeData(other, 1, 2, 2, [](int, int j, int64_t t) { return j == 0 ? 5.0 + t : 0.0; });
  CMDataForwardqv fwd;
  scantest::makeForward(fwd, 1, 2, 3, [](int64_t, int64_t, int64_t) { return 1.0; });
  CMEGVolumLocalqvTimeqv p;
  p.setFwd(&fwd);
  p.windowEnd[0] = 1;
  CMEGTrialDataNormqv norm;
  EXPECT_EQ(norm.normSelectData4FwdSns(data.getTrialqv(0), &p), 0) << "the pipeline has no dataset";
  p.setMEGDataqv(&data);
  ASSERT_EQ(norm.normSelectData4FwdSns(data.getTrialqv(0), &p), 1);
  const double factor = p.normFactor;
  EXPECT_EQ(norm.normSelectData4FwdSns(other.getTrialqv(0), &p), 0);
  EXPECT_EQ(p.normFactor, factor);
  EXPECT_TRUE(p.normTrial.is(data.getTrialqv(0)));
  EXPECT_FALSE(p.normTrial.is(other.getTrialqv(0)));
}

// The factor measures the samples as the scan reads them: stored samples times the size of the
// channel's unit, less their mean before the trigger under filter mode 0 (as filtered, mode 1).
TEST(TrialDataNorm, MeasuresTheSamplesInTheirUnitLessTheirPreTriggerMean) {
  const struct {
    const char* what;
    int filterMode;
    double factor;
  } cases[] = {
      // Channel 0 holds 10, 20, 13, 14: its pre-trigger mean 15 and, in the unit, -4 and -2 at
      // samples 2 and 3 (size 2, sign kept by the channel).
      {"mode 0: offset taken, unit applied", 0, std::sqrt((16.0 + 4.0) / 2 / 2)},
      {"mode 1: the filter offsets, unit applied", 1, std::sqrt((26.0 * 26.0 + 28.0 * 28.0) / 2 / 2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CMEGDataqv data;
    scantest::makeData(data, 1, 2, 4, [](int, int j, int64_t t) {
      const double x[4] = {10, 20, 13, 14};
      return j == 0 ? x[t] : 0.0;
    });
    data.getMEGRecordInfoqv()->preTrigPts = 2;
    data.getTrialqv(0)->getChannel(0)->setUnit(-2.0, CString("femtotesla"));
    CMDataForwardqv fwd;
    scantest::makeForward(fwd, 1, 2, 3, [](int64_t, int64_t, int64_t) { return 1.0; });
    CMEGVolumLocalqvTimeqv p;
    p.setMEGDataqv(&data);
    p.setFwd(&fwd);
    p.filterMode = c.filterMode;
    p.windowStart[0] = 2;
    p.windowEnd[0] = 3;
    CMEGTrialDataNormqv norm;
    ASSERT_EQ(norm.normSelectData4FwdSns(data.getTrialqv(0), &p), 1);
    EXPECT_DOUBLE_EQ(p.normFactor, c.factor);
  }
}
