// The wave-sample scans of one trial on the synthetic recording: one mark per embedded copy
// after shadow suppression, on the right channel and at the right times, and their refusals.
#include "analysis/ai_analysis/AiaMexOneWave.h"

#include "analysis/ai_analysis/tests/SyntheticRecording.h"
#include "analysis/ai_disease_manager/ChnlAiParam.h"
#include "analysis/pattern_detect/tests/PatternFixture.h"
#include "core/markers/MarkerData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Drives the scans from template to filed mark: a fixture joins recording, template and analyser,
// then a test calls aiaTrial or aiaActSns and reads the marks back. Several overlapping windows
// can pass around one copy, so the counts and exact starts hold only after removeShadowMark.
// Results come back in two places, the caller's CMarkerData and the analyser's minR and maxR. At
// 1000 samples per second one sample lasts one millisecond.
constexpr double kRate = 1000, kPreTrigPts = 500;

struct Matched {
  Recording rec{{synthetic::recording()}, kPreTrigPts, kRate};
  CAiaMexOneWaveqv a;
  CChnlAiParamqv sample;
  CMarkerData marks;
  Matched() {
    std::vector<double> t(synthetic::kLength);
    for (int64_t k = 0; k < synthetic::kLength; ++k) t[k] = synthetic::spikeWave(k);
    // gtest's ASSERT macros cannot be used in a constructor, so a failed setup step is reported
    // and the test still runs on.
    EXPECT_EQ(sample.set4PearsonCorrelation(t.data(), synthetic::kLength), 1);
    a.datasets = rec.list();
    a.visibleOnly = 0;
    EXPECT_EQ(a.updateMEGData(), 1);
    a.minR = a.maxR = 0;
  }
};

TEST(AiaWaveMatch, OneMarkPerEmbeddedCopyOverAllChannels) {
  Matched m;
  ASSERT_EQ(m.a.aiaTrial(nullptr, 0, &m.marks, &m.sample, 0), 1);
  ASSERT_EQ(m.a.removeShadowMark(&m.marks, synthetic::kLength), 1);
  ASSERT_EQ(m.marks.getTotalTrgMrkPts(), 5);
  // Marks that start on no copy are skipped below, so these flags do the proof: with exactly five
  // marks, a stray or doubled one leaves some copy unfound.
  std::vector<bool> found(5, false);
  for (INT_PTR k = 0; k < 5; ++k) {
    const MarkTrigClass* p = m.marks.pointAt(k);
    for (int c = 0; c < 5; ++c) {
      const synthetic::Copy& copy = synthetic::kCopies[c];
      if (p->ptBegin != copy.start) continue;
      found[c] = true;
      EXPECT_EQ(p->channel, copy.channel);
      EXPECT_EQ(p->trial, 0);
      EXPECT_EQ(p->ptEnd, copy.start + synthetic::kLength);
      // Times are milliseconds from the trigger: the copy at sample 1500 begins at 1500 - 500 =
      // 1000 ms.
      EXPECT_DOUBLE_EQ(p->timeBegin, copy.start * 1000.0 / kRate - kPreTrigPts * 1000.0 / kRate);
      EXPECT_DOUBLE_EQ(p->timeEnd, (copy.start + synthetic::kLength) * 1000.0 / kRate - kPreTrigPts * 1000.0 / kRate);
      EXPECT_GT(std::fabs(p->matchValue[0]), 0.9);
      EXPECT_EQ(p->matchValue[0] < 0, copy.amplitude < 0);
      EXPECT_DOUBLE_EQ(p->matchValue[1], p->matchValue[0] * p->matchValue[0]);
      EXPECT_EQ(p->matchValue[2], 0);
    }
  }
  for (int c = 0; c < 5; ++c) EXPECT_TRUE(found[c]) << "copy " << c;
  EXPECT_LT(m.a.minR, -0.9);
  EXPECT_GT(m.a.maxR, 0.9);
  EXPECT_EQ(m.marks.m_strComments, CString("AI for MEG sensor :threshold0.500 Size:200 visibleC:0"));
}

TEST(AiaWaveMatch, ChannelKindAndVisibilityChooseTheChannels) {
  Matched m;
  // Channel 1 (first copy) becomes EEG; channel 3 (second copy) is hidden.
  m.rec.data()->getTrialqv(0)->getChannel(1)->setChannelType(302);
  int good[8], shown[8];
  // Channel 3 is cleared in both arrays, yet the {1, 0} case still expects its copy at 5200: with
  // visibleOnly off, neither flag keeps a channel out.
  for (int c = 0; c < 8; ++c) good[c] = shown[c] = c != 3;
  ASSERT_EQ(m.rec.data()->setChannelFlags(8, good, shown, good, nullptr), 1);
  struct Case {
    int chnlType, visibleOnly;
    std::vector<int64_t> starts;
  } cases[] = {
      {2, 0, {1500}},
      {1, 0, {5200, 9000, 14000, 19800}},
      {1, 1, {9000, 14000, 19800}},
      {0, 1, {1500, 9000, 14000, 19800}},
  };
  for (const Case& c : cases) {
    CMarkerData marks;
    m.a.visibleOnly = c.visibleOnly;
    ASSERT_EQ(m.a.aiaTrial(nullptr, 0, &marks, &m.sample, c.chnlType), 1);
    m.a.removeShadowMark(&marks, synthetic::kLength);
    std::vector<int64_t> starts;
    for (INT_PTR k = 0; k < marks.m_arrMarkPts.GetSize(); ++k) starts.push_back(marks.pointAt(k)->ptBegin);
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(starts, c.starts) << c.chnlType << " " << c.visibleOnly;
  }
}

TEST(AiaWaveMatch, CurrentChannelScanMarksOnlyThatChannel) {
  Matched m;
  CMDTrialqv* t = m.rec.data()->getTrialqv(0);
  t->setCurrentChannel(5);
  // The index 2 is only a label copied into the marks; the samples come from t, which is trial 0
  // of the dataset.
  ASSERT_EQ(m.a.aiaActSns(t, 2, &m.marks, &m.sample, 1), 1);
  m.a.removeShadowMark(&m.marks, synthetic::kLength);
  ASSERT_EQ(m.marks.getTotalTrgMrkPts(), 1);
  EXPECT_EQ(m.marks.pointAt(0)->ptBegin, 9000);
  EXPECT_EQ(m.marks.pointAt(0)->channel, 5);
  EXPECT_EQ(m.marks.pointAt(0)->trial, 2);
  EXPECT_LT(m.marks.pointAt(0)->matchValue[0], -0.9);
  EXPECT_EQ(m.marks.m_strComments, CString("AI for MEG sensor: Threshold0.500 Size:200 VisibleC:0"));
  // An MEG channel does not suit the EEG kind, nor the "other" kind.
  CMarkerData none;
  EXPECT_EQ(m.a.aiaActSns(t, 0, &none, &m.sample, 2), 0);
  // Kind 0 differs between the scans: aiaTrial takes every kind of channel with it, while
  // aiaActSns refuses an MEG channel.
  EXPECT_EQ(m.a.aiaActSns(t, 0, &none, &m.sample, 0), 0);
  EXPECT_EQ(m.a.aiaActSns(nullptr, 0, &none, &m.sample, 1), 0);
  EXPECT_EQ(none.getTotalTrgMrkPts(), 0);
}

TEST(AiaWaveMatch, RefusesWhatCannotBeScanned) {
  Matched m;
  CChnlAiParamqv empty;
  CChnlAiParamqv tooLong;
  // A template as long as the whole trial is refused, although one window would fit. The sine
  // gives it a shape that set4PearsonCorrelation accepts, so the refusal comes from the length.
  std::vector<double> ramp(synthetic::kSamples);
  for (size_t k = 0; k < ramp.size(); ++k) ramp[k] = std::sin(0.01 * k);
  ASSERT_EQ(tooLong.set4PearsonCorrelation(ramp.data(), synthetic::kSamples), 1);
  EXPECT_EQ(m.a.aiaTrial(nullptr, 0, &m.marks, nullptr, 0), 0);
  EXPECT_EQ(m.a.aiaTrial(nullptr, 0, &m.marks, &empty, 0), 0);
  EXPECT_EQ(m.a.aiaTrial(nullptr, 0, &m.marks, &tooLong, 0), 0);
  EXPECT_EQ(m.a.aiaTrial(nullptr, 0, nullptr, &m.sample, 0), 0);
  CAiaMexOneWaveqv noData;
  EXPECT_EQ(noData.aiaTrial(m.a.trial, 0, &m.marks, &m.sample, 0), 0);
  EXPECT_EQ(m.marks.getTotalTrgMrkPts(), 0);
  // A refused scan must leave even the comment text as a new CMarkerData has it.
  EXPECT_EQ(m.marks.m_strComments, CMarkerData().m_strComments);
}

}  // namespace
