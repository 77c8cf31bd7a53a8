// The analyser's AI filter setup and the "learn" answer of a criteria run that found nothing:
// No adds nothing, Yes adds one record, a whole copy of the run's record whose criteria ranges
// come from the run's statistics blocks; the run reports success either way.
#include "analysis/ai_analysis/AiaCriteriaWork.h"
#include "analysis/ai_analysis/AiaMexOneWave.h"

#include "analysis/ai_analysis/tests/CriteriaBackup.h"
#include "analysis/ai_analysis/tests/SyntheticRecording.h"
#include "analysis/ai_disease_manager/KbMeWaveCriteria.h"
#include "analysis/ai_disease_manager/ManageOneWaveDisease.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/pattern_detect/tests/PatternFixture.h"
#include "afx/MessageBox.h"
#include "core/markers/MarkerManager.h"
#include "core/settings/FilterDcLtSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// Runs the analyser's criteria detection and its band-filter setup with message boxes answered by
// a script, then reads back markers, records and filter settings. Questions takes over the global
// message-box handler and logs the texts; LearnRun puts it beside a recording, a knowledge base
// with one criteria record and the analyser that points to both. Order counts in LearnRun: data
// and knowledge base are attached first, then the work block is requested and the raw samples are
// stored as backup, before a test starts a run.
const char kLearn[] = "No mark? would like to learn to adjust the parameters?";
// Both texts are compared whole, so they must match the analyser's wording to the character; on a
// mismatch a scripted No would fall back to Yes.
const char kReset[] = "Reset the modified filter setup with current AI item?!";
constexpr double kNever = std::numeric_limits<double>::max();

// Answers the questions named in answers, everything else Yes; keeps every text.
struct Questions {
  std::vector<std::pair<CString, int>> answers;
  std::vector<CString> asked;
  AfxMessageBoxHandler previous;
  Questions() {
    // The handler holds this object's address, so a Questions must stay where it was built until
    // its destructor puts the previous handler back.
    previous = AfxSetMessageBoxHandler([this](const CString& text, UINT) -> int {
      asked.push_back(text);
      for (const auto& [q, a] : answers)
        if (q == text) return a;
      return IDYES;
    });
  }
  ~Questions() { AfxSetMessageBoxHandler(previous); }
  int count(const char* text) const { return static_cast<int>(std::count(asked.begin(), asked.end(), CString(text))); }
};

struct LearnRun {
  // First member, so the handler is in place before the other members are built and is removed
  // after they are destroyed.
  Questions questions;
  Recording rec{{synthetic::recording()}, 0, 1000};
  // Declared before the analyser, which keeps its address in manager; the reverse order of
  // destruction keeps that pointer valid.
  CManageOneWaveDiseaseqv kb;
  CAiaMexOneWaveqv a;
  COneWaveDiseaseqv* record = nullptr;
  CKbMeWaveCriteriaqv* item = nullptr;
  LearnRun() {
    a.datasets = rec.list();
    a.updateMEGData();
    a.manager = &kb;
    a.visibleOnly = 0;
    record = new COneWaveDiseaseqv;
    item = new CKbMeWaveCriteriaqv;
    // Limits no finite signal passes (the frequency-domain ratio grows without bound where the
    // turn counts of the band and of the low pass nearly agree): the run finds nothing.
    item->ampLow = item->fdomLow = item->prodLow = kNever;
    item->chnlType = 0;
    record->kbItem = item;
    record->name = "ripple";
    record->uid = 7;
    record->checkInitDiseaseEpilepsy();
    kb.records.Add(record);
    // The run needs this work block: without it aiMatch2Criteria returns 0 and shows no message.
    a.getCriteriaWork(1);
    keepRawAsBackup(rec);
  }
};

TEST(AiaCriteriaLearn, NoMarkQuestionAddsTheLearnedRecordOnlyOnYes) {
  for (int answer : {IDNO, IDYES}) {
    LearnRun r;
    r.questions.answers = {{CString(kLearn), answer}};
    ASSERT_EQ(r.a.aiMatch2Criteria(), 1) << "the run reports what it found";
    EXPECT_EQ(r.questions.count(kLearn), 1);
    CMarkerManagerqv* filed = r.rec.data()->getAiMarkWave2Disease();
    ASSERT_EQ(filed->getTotalMarkqv(), 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(filed->getMarker(k, false)->getTotalTrgMrkPts(), 0);
    // The learned record is appended but does not become the current one, so a further run would
    // still use record 0.
    EXPECT_EQ(r.kb.curRecord, 0);
    if (answer == IDNO) {
      EXPECT_EQ(r.kb.getTotalAiKnowledgeItem(), 1);
      continue;
    }
    ASSERT_EQ(r.kb.getTotalAiKnowledgeItem(), 2);
    COneWaveDiseaseqv* learned = r.kb.getOneWaveDisease(1);
    ASSERT_NE(learned, r.record);
    EXPECT_EQ(learned->name, CString("ripple"));
    // Marker classes carry the record's uid as their model ID, so a copied uid would make the two
    // records' marks indistinguishable.
    EXPECT_NE(learned->uid, 7);
    EXPECT_EQ(learned->getAllDiseaseName(), r.record->getAllDiseaseName());
    ASSERT_NE(learned->kbItem, nullptr);
    // Stops the test before the cast below if the item is of another kind.
    ASSERT_EQ(learned->kbItem->kbType, 2);
    auto* c = static_cast<CKbMeWaveCriteriaqv*>(learned->kbItem);
    ASSERT_NE(c, r.item);
    ASSERT_NE(c->filterSetting, nullptr);
    // A shared settings object would let a change to one record's band alter the other's.
    ASSERT_NE(c->filterSetting, r.item->filterSetting);
    EXPECT_EQ(c->filterSetting->highPassHz, r.item->filterSetting->highPassHz);
    EXPECT_EQ(c->filterSetting->lowPassHz, r.item->filterSetting->lowPassHz);
    EXPECT_EQ(c->wndSize, r.item->wndSize);
    EXPECT_EQ(c->gapSize, r.item->gapSize);
    // The work block still holds the statistics of the finished run, from which the learned limits
    // are checked.
    const AI_CRITERIA_WORK& w = *r.a.getCriteriaWork(0);
    const struct {
      double low, high;
      const AiaCriteriaStats& block;
    } ranges[] = {{c->ampLow, c->ampHigh, w.ampStats}, {c->fdomLow, c->fdomHigh, w.fdomStats},
                  {c->prodLow, c->prodHigh, w.prodStats}};
    for (const auto& g : ranges) {
      // The whole recording enters the statistics, channels times samples, although no sample
      // passed the limits.
      EXPECT_EQ(g.block.number, synthetic::kChannels * synthetic::kSamples);
      EXPECT_GT(g.block.mean, 0);
      EXPECT_LT(g.block.mean, g.block.max);
      // Exact comparison works because the limits are the block's values themselves: low is the
      // mean, high the maximum.
      EXPECT_EQ(g.low, g.block.mean);
      EXPECT_EQ(g.high, g.block.max);
    }
    // The run's own record keeps its limits.
    EXPECT_EQ(r.item->ampLow, kNever);
    EXPECT_EQ(r.item->prodLow, kNever);
  }
}

TEST(AiaCriteriaLearn, NoQuestionWhenTheRunFoundMarks) {
  LearnRun r;
  // Opens the amplitude limit and leaves the other two at kNever, so marks from one criterion are
  // enough to keep the question away.
  r.item->ampLow = 0;
  ASSERT_EQ(r.a.aiMatch2Criteria(), 1);
  EXPECT_EQ(r.questions.count(kLearn), 0);
  EXPECT_EQ(r.kb.getTotalAiKnowledgeItem(), 1);
}

TEST(AiaSetupFilter, TakesTheCurrentRecordsSettingsAndAsksBeforeResettingAChangedOne) {
  {
    CAiaMexOneWaveqv a;
    Questions q;
    // With neither data nor knowledge base the setup refuses quietly and creates no filter.
    EXPECT_EQ(a.setupFilterBp(), 0);
    EXPECT_EQ(a.filterModified, 0);
    EXPECT_EQ(a.aiFilter, nullptr);
    EXPECT_TRUE(q.asked.empty());
  }
  for (int answer : {IDNO, IDYES}) {
    LearnRun r;
    r.questions.answers = {{CString(kReset), answer}};
    r.a.updateMEGData();
    ASSERT_EQ(r.a.setupFilterBp(), 1);
    ASSERT_NE(r.a.aiFilter, nullptr);
    // The flag is set by the setup itself, before any change by the user; the second call below
    // finds it set.
    EXPECT_EQ(r.a.filterModified, 1);
    EXPECT_NE(r.a.aiFilter->dlgButterworthSettings, nullptr);
    // LearnRun does not touch the filter settings, so 80 and 250 Hz are the values a new criteria
    // item starts with.
    EXPECT_EQ(r.a.aiFilter->getFilterDcLtSettingqv()->highPassHz, 80.0);
    EXPECT_EQ(r.a.aiFilter->getFilterDcLtSettingqv()->lowPassHz, 250.0);
    EXPECT_EQ(r.questions.count(kReset), 0);
    // The user's change, then the setup again: the question decides.
    r.a.aiFilter->getFilterDcLtSettingqv()->highPassHz = 100.0;
    ASSERT_EQ(r.a.setupFilterBp(), 1);
    EXPECT_EQ(r.questions.count(kReset), 1);
    // Yes brings back the record's 80 Hz, No keeps the user's 100 Hz; the call returns 1 in both
    // cases.
    EXPECT_EQ(r.a.aiFilter->getFilterDcLtSettingqv()->highPassHz, answer == IDYES ? 80.0 : 100.0);
    EXPECT_EQ(r.a.filterModified, 1);
  }
}

}  // namespace
