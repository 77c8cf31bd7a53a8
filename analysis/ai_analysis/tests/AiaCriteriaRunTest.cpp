// The criteria (HFO) run with the knowledge base's current record: three classes filed as
// suggestions with event times from their samples, the channels left as they were, and the
// refusals that file nothing.
#include "analysis/ai_analysis/AiaMexOneWave.h"

#include "analysis/ai_analysis/AiaCriteriaWork.h"
#include "analysis/ai_analysis/tests/AiaCompare.h"

#include "analysis/ai_disease_manager/KbMeWaveCriteria.h"
#include "analysis/ai_disease_manager/ManageOneWaveDisease.h"
#include "analysis/pattern_detect/tests/PatternFixture.h"
#include "afx/MessageBox.h"
#include "core/markers/MarkerManager.h"
#include "core/settings/FilterDcLtSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/ai_analysis/tests/data/AiHfoGoldens.inc"

namespace {

// Runs the criteria detection on a reference recording and checks the filed marker classes, the
// saved amplitude trial and the cases where the run refuses. The fixture puts the same signal on
// two channels, stores it again as raw backup and logs message texts while answering Yes. A test
// adds the criteria record with addCriteria and requests the work block with getCriteriaWork(1)
// before it calls aiMatch2Criteria; leaving out either step makes the run return 0. Results are
// read from the dataset's markers through filed(), or from a second trial.
struct CriteriaRun {
  std::vector<double> raw{kHfoRaw, kHfoRaw + kHfoCount};
  // The 200 is the number of samples before time zero, so marks in the first 200 samples have
  // negative times.
  Recording rec{{{raw, raw}}, 200, kHfoRate};
  CManageOneWaveDiseaseqv kb;
  CAiaMexOneWaveqv a;
  std::vector<CString> messages;
  AfxMessageBoxHandler previous;
  CKbMeWaveCriteria* item = nullptr;
  CriteriaRun() {
    previous = AfxSetMessageBoxHandler([this](const CString& text, UINT) {
      messages.push_back(text);
      return IDYES;
    });
    // The raw backup the detection reads: the recording as taken.
    for (int c = 0; c < 2; ++c) {
      auto* copy = new double[kHfoCount];
      std::copy(raw.begin(), raw.end(), copy);
      rec.data()->getTrialqv(0)->getChannel(c)->setBkData(copy, kHfoCount);
    }
    a.datasets = rec.list();
    a.updateMEGData();
    a.manager = &kb;
    a.visibleOnly = 0;
  }
  ~CriteriaRun() { AfxSetMessageBoxHandler(previous); }
  // Kept out of the constructor so that a test can also run against an empty knowledge base; item
  // stays null until this is called.
  void addCriteria() {
    auto* r = new COneWaveDiseaseqv;
    item = new CKbMeWaveCriteriaqv;
    item->ampLow = item->fdomLow = item->prodLow = 0;  // every sample is an event candidate
    // The reference series belong to this filter order; another order would give a different
    // amplitude.
    item->filterSetting->filterOrder = kHfoOrder;
    r->kbItem = item;
    r->name = "ripple";
    r->uid = 7;
    kb.records.Add(r);
  }
  CMarkerManagerqv* filed() { return rec.data()->getAiMarkWave2Disease(); }
};

TEST(AiaCriteriaRun, FilesThreeSuggestionClassesWithTimesAndLeavesTheChannels) {
  CriteriaRun r;
  r.addCriteria();
  // With the lower limits at 0 there are far more candidates than wanted; this caps the points
  // filed for a class.
  r.a.maxEvents = 5;
  ASSERT_NE(r.a.getCriteriaWork(1), nullptr);
  ASSERT_EQ(r.a.aiMatch2Criteria(), 1);
  ASSERT_EQ(r.filed()->getTotalMarkqv(), 3);
  // Sample 200 lies at 0 ms and sample 0 at -preMs; at a rate of 2000 Hz, for example, 200 samples
  // are 100 ms.
  const double preMs = 200 * 1000.0 / kHfoRate;
  for (int k = 0; k < 3; ++k) {
    CMarkerDataqv* m = r.filed()->getMarker(k, false);
    EXPECT_EQ(m->m_strName, CString("ripple"));
    EXPECT_EQ(m->m_nAiModelID, 7);
    // Position 0 means the text starts with the label, while the criteria text below may stand
    // anywhere in the comment.
    EXPECT_EQ(m->m_strDiseaseNames.Find("Suggestion"), 0);
    EXPECT_GE(m->m_strComments.Find("Criteria Amp:"), 0);
    // Without this check an empty class would pass, since the loop below would have nothing to
    // test.
    ASSERT_GT(m->getTotalTrgMrkPts(), 0) << "class " << k;
    EXPECT_LE(m->getTotalTrgMrkPts(), 5);
    for (INT_PTR p = 0; p < m->m_arrMarkPts.GetSize(); ++p) {
      const MarkTrigClass* pt = m->pointAt(p);
      EXPECT_DOUBLE_EQ(pt->timeBegin, pt->ptBegin * 1000.0 / kHfoRate - preMs);
      EXPECT_LE(std::fabs(pt->matchValue[0]), 1.0);
    }
  }
  for (int c = 0; c < 2; ++c) {
    const double* x = r.rec.data()->getTrialqv(0)->getChannel(c)->getDataWave();
    // Compared bit for bit: the filtering has to work on copies, and even rounding from a filter
    // undone afterwards would fail here.
    EXPECT_TRUE(std::equal(r.raw.begin(), r.raw.end(), x)) << "channel " << c;
  }
}

// The amplitude a run saves to a new trial is SciPy's on the band the filter objects pass.
TEST(AiaCriteriaRun, TheSavedAmplitudeIsThatOfTheFilterObjectsBand) {
  CriteriaRun r;
  r.addCriteria();
  AI_CRITERIA_WORK* work = r.a.getCriteriaWork(1);
  ASSERT_NE(work, nullptr);
  // Both switches are set before the run, which then appends the amplitude as trial 1 behind the
  // recording's trial 0.
  work->showSignal = 1;
  work->saveToTrials = 1;
  ASSERT_EQ(r.a.aiMatch2Criteria(), 1);
  // The reference amplitude holds for this window length, so a different window is reported here
  // and not as a puzzling series mismatch.
  ASSERT_EQ(r.item->wndSize, kHfoWindow);
  ASSERT_EQ(r.rec.data()->getTotalTrial(), 2);
  for (int c = 0; c < 2; ++c) {
    const CMDChannelqv* ch = r.rec.data()->getTrialqv(1)->getChannel(c);
    // The comparison reads kHfoCount values through a plain pointer, so the length is checked
    // first.
    ASSERT_EQ(ch->getTotalSample(), kHfoCount);
    expectSeriesNear(ch->getDataWave(), kHfoObjAmp, kHfoCount, 1e-12, "amplitude");
  }
}

TEST(AiaCriteriaRun, AFirstRunWithoutADatasetOnlyTakesTheCurrentOne) {
  CriteriaRun r;
  r.addCriteria();
  ASSERT_NE(r.a.getCriteriaWork(1), nullptr);
  // Clears what updateMEGData set in the fixture, to get the state of an analyser that has not yet
  // picked its data.
  r.a.dataset = nullptr;
  r.a.trial = nullptr;
  EXPECT_EQ(r.a.aiMatch2Criteria(), 0);
  EXPECT_EQ(r.a.dataset, r.rec.data());
  EXPECT_NE(r.a.trial, nullptr);
  EXPECT_EQ(r.filed()->getTotalMarkqv(), 0);
  EXPECT_TRUE(r.messages.empty());
  // The first call did the selecting, so the same call now goes through and files its three
  // classes.
  EXPECT_EQ(r.a.aiMatch2Criteria(), 1);
  EXPECT_EQ(r.filed()->getTotalMarkqv(), 3);
}

TEST(AiaCriteriaRun, NothingIsFiledWhenTheRunCannotGo) {
  struct Case {
    bool criteria, work;
    double lowPassHz;
    int method;
    // Null stands for a refusal without any message box.
    const char* message;
  } cases[] = {
      {false, true, 250, 1, "No HFO creteria!?"},
      {true, false, 250, 1, nullptr},
      {true, true, 1000, 1, "Filter settings and sampling-rate error!?"},  // at half the rate
      {true, true, 250, 3, "The filtering method has not been implementd!"},  // Remez, not for one array
  };
  for (const Case& c : cases) {
    // A fresh fixture for each case, because messages, markers and settings would otherwise carry
    // over.
    CriteriaRun r;
    if (c.criteria) {
      r.addCriteria();
      // Must stay inside this branch: without addCriteria the item pointer is null, and the case's
      // band and method go unused.
      r.item->filterSetting->lowPassHz = c.lowPassHz;
      r.item->filterSetting->filterAlgorithm = c.method;
    }
    if (c.work) r.a.getCriteriaWork(1);
    EXPECT_EQ(r.a.aiMatch2Criteria(), 0);
    EXPECT_EQ(r.filed()->getTotalMarkqv(), 0);
    if (c.message) {
      ASSERT_FALSE(r.messages.empty());
      // Compares the last text only, so boxes shown earlier in the run do not matter; the check
      // above keeps back() off an empty list.
      EXPECT_EQ(r.messages.back(), CString(c.message));
    } else {
      EXPECT_TRUE(r.messages.empty());
    }
  }
}

}  // namespace
