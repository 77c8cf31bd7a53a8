// The statistics scans of one trial on the synthetic recording: the SD-peak test finds each
// embedded copy once after ratios and shadow suppression; switched-off tests and missing
// classes file nothing; the current-channel scan keeps the limit as value.
#include "analysis/ai_analysis/AiaMexOneWave.h"

#include "analysis/ai_analysis/tests/SyntheticRecording.h"
#include "analysis/ai_disease_manager/KbMeStatistic.h"
#include "analysis/pattern_detect/tests/PatternFixture.h"
#include "core/markers/MarkerData.h"

#include <gtest/gtest.h>

namespace {

constexpr double kRate = 1000;

// Noise of SD 0.2 about 0 as baseline: mean + 3 SD = 0.6, above the noise windows (about 0.3)
// and below the windows that hold a copy. Channel 4 (offset 50) is hidden.
struct StatMatched {
  Recording rec{{synthetic::recording()}, 0, kRate};
  CAiaMexOneWaveqv a;
  CKbMeStatisticqv item;
  CMarkerData sd, kurt, skew;
  StatMatched() {
    item.statB.dMean = 0;
    item.statB.dSD = 0.2;
    item.statB.dKurtosis = 100;
    item.statB.dSkewness = 100;
    item.statB.nValues = synthetic::kLength;
    item.useSdPeak = 1;
    int good[8], shown[8];
    for (int c = 0; c < 8; ++c) good[c] = 1, shown[c] = c != 4;
    EXPECT_EQ(rec.data()->setChannelFlags(8, good, shown, good, nullptr), 1);
    a.datasets = rec.list();
    EXPECT_EQ(a.updateMEGData(), 1);
  }
};

TEST(AiaStatMatch, SdPeakFindsEachCopyOnce) {
  StatMatched m;
  ASSERT_EQ(m.a.aiaStatTrial(nullptr, 0, &m.sd, &m.kurt, &m.skew, &m.item, 0), 1);
  EXPECT_EQ(m.kurt.getTotalTrgMrkPts(), 0);
  EXPECT_EQ(m.skew.getTotalTrgMrkPts(), 0);
  ASSERT_EQ(m.a.setMarkM2r(&m.sd), 1);
  ASSERT_EQ(m.a.removeShadowMark(&m.sd, synthetic::kLength), 1);
  ASSERT_EQ(m.sd.getTotalTrgMrkPts(), 5);
  for (int c = 0; c < 5; ++c) {
    const synthetic::Copy& copy = synthetic::kCopies[c];
    bool found = false;
    for (INT_PTR k = 0; k < 5; ++k) {
      const MarkTrigClass* p = m.sd.pointAt(k);
      if (p->ptBegin > copy.start + 40 || p->ptEnd <= copy.start + 40) continue;  // holds the spike
      found = true;
      EXPECT_EQ(p->channel, copy.channel);
      EXPECT_EQ(p->ptEnd - p->ptBegin, synthetic::kLength);
      EXPECT_DOUBLE_EQ(p->timeBegin, p->ptBegin * 1000.0 / kRate);
      EXPECT_GT(p->matchValue[2], 0.6);
    }
    EXPECT_TRUE(found) << "copy " << c;
  }
  EXPECT_EQ(m.sd.m_strComments, CString("AI for MEG sensor :threshold0.600 Size:200 visibleC:1"));
}

TEST(AiaStatMatch, OnlySwitchedOnTestsWithAClassFilePoints) {
  struct Case {
    int useSd, useKurt, useSkew;
    bool giveSd;
    bool sdFiled;
  } cases[] = {{0, 1, 1, true, false}, {1, 0, 0, false, false}, {1, 0, 0, true, true}};
  for (const Case& c : cases) {
    StatMatched m;
    m.item.useSdPeak = c.useSd, m.item.useKurtosis = c.useKurt, m.item.useSkewness = c.useSkew;
    ASSERT_EQ(m.a.aiaStatTrial(nullptr, 0, c.giveSd ? &m.sd : nullptr, &m.kurt, &m.skew, &m.item, 0), 1);
    EXPECT_EQ(m.sd.getTotalTrgMrkPts() > 0, c.sdFiled);
    // Limits of 300 are never passed by a window of this recording.
    EXPECT_EQ(m.kurt.getTotalTrgMrkPts(), 0);
    EXPECT_EQ(m.skew.getTotalTrgMrkPts(), 0);
  }
}

TEST(AiaStatMatch, CurrentChannelKeepsTheLimitAndRefusesUnsuitedChannels) {
  StatMatched m;
  CMDTrialqv* t = m.rec.data()->getTrialqv(0);
  t->setCurrentChannel(3);
  ASSERT_EQ(m.a.aiaStatActSns(t, 1, &m.sd, nullptr, nullptr, &m.item, 1), 1);
  ASSERT_GT(m.sd.getTotalTrgMrkPts(), 0);
  for (INT_PTR k = 0; k < m.sd.m_arrMarkPts.GetSize(); ++k) {
    const MarkTrigClass* p = m.sd.pointAt(k);
    EXPECT_EQ(p->channel, 3);
    EXPECT_EQ(p->trial, 1);
    EXPECT_DOUBLE_EQ(p->matchValue[2], 0.6);
    EXPECT_LT(p->ptBegin, 5200 + synthetic::kLength);  // overlaps the copy on channel 3
    EXPECT_GT(p->ptEnd, 5200);
  }
  CMarkerData none;
  EXPECT_EQ(m.a.aiaStatActSns(t, 0, &none, nullptr, nullptr, &m.item, 2), 0);
  EXPECT_EQ(m.a.aiaStatActSns(nullptr, 0, &none, nullptr, nullptr, &m.item, 1), 0);
  EXPECT_EQ(m.a.aiaStatTrial(nullptr, 0, &none, nullptr, nullptr, nullptr, 1), 0);
  m.item.statB.nValues = synthetic::kSamples;
  EXPECT_EQ(m.a.aiaStatTrial(nullptr, 0, &none, nullptr, nullptr, &m.item, 1), 0);
  EXPECT_EQ(none.getTotalTrgMrkPts(), 0);
}

}  // namespace
