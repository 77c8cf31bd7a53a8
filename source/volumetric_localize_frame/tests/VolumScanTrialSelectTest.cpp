// The choice of a trigger list entry the volumetric front ends share: the current trial, all
// trials, a trigger marker's trials with the storing-trial search, and the rules for a marker
// the dataset no longer holds.
#include "source/volumetric_localize_frame/VolumScanTrialSelect.h"

#include "afx/Collections.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "afxui/DialogTemplate.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using vlscan::LostMarker;
using vlscan::StoringTrialSearch;
using vlscan::TriggerChoice;
using vlscan::TriggerRules;

constexpr UINT kListDialog = 29874;
constexpr int kStoringList = 1179;

const afxui::DialogTemplateRegistration registerList({
    .id = kListDialog,
    .caption = "Trials",
    .cx = 120,
    .cy = 40,
    .style = WS_POPUP | WS_CAPTION,
    .controls = {{kStoringList, afxui::Control::DropDownList, "", 5, 5, 100, 80, WS_VSCROLL}},
});

// Four trials, the last one virtual, trial 1 current. Trial 1 comes from "StimA"; marker "A"
// (entry 2) has two trigger points and names "StimA", marker "B" (entry 3) has none.
struct Choosing : ::testing::Test {
  testsupport::MessageBoxRecorder boxes;
  std::unique_ptr<CMEGDataqv> data = std::make_unique<CMEGDataqv>();
  CMarkerDataqv* a = new CMarkerDataqv;
  CMarkerDataqv* b = new CMarkerDataqv;
  CDialog dialog{kListDialog};
  // Attached to the dialog's list in SetUp; TearDown destroys the window while both objects still
  // exist.
  CComboBox storing;

  void SetUp() override {
    ASSERT_EQ(data->initMEGData(4, 2, 16), 1);
    CStringArray paths;
    for (const char* p : {"t0.trl", "t1.trl", "t2.trl", "t3.trl"}) paths.Add(CString(p));
    ASSERT_EQ(data->setTrialFilePaths(paths), 1);
    data->setTrialRecordVirtual(3, 1);
    data->setCurrentTrialIndx(1);
    // The mark is a local copy, so the changed name has to be written back with setTrigMark to
    // reach the trial.
    CTrialTrigMark mark = data->getTrialqv(1)->getTrigMark();
    mark.sourceName = "StimA";
    data->getTrialqv(1)->setTrigMark(mark);
    a->m_strName = "A";
    a->m_strSourceName = "StimA";
    // Both points lie in trial 1, yet the tests expect 2 trials for this marker: the trigger
    // points are counted, not the distinct trials.
    a->addClassifyTrial(1, 0, 2, 4, 1000, 0);
    a->addClassifyTrial(1, 0, 8, 10, 1000, 0);
    b->m_strName = "B";
    data->getTrigManager()->addMarker(a);
    data->getTrigManager()->addMarker(b);
    ASSERT_TRUE(dialog.Create(kListDialog));
    ASSERT_TRUE(storing.SubclassDlgItem(kStoringList, &dialog));
    // The rows are added in trial order, so a row number in this list is a trial index and can be
    // compared with storingTrial.
    for (int i = 0; i < 4; ++i) storing.AddString(data->getTrialFileName(i));
  }
  void TearDown() override { dialog.DestroyWindow(); }
};

void expectChoice(const TriggerChoice& c, const TriggerChoice& want, const char* what) {
  EXPECT_EQ(c.type, want.type) << what;
  EXPECT_EQ(c.marker, want.marker) << what;
  EXPECT_EQ(c.trials, want.trials) << what;
  EXPECT_EQ(c.multiTrialSum, want.multiTrialSum) << what;
  EXPECT_EQ(c.storingTrial, want.storingTrial) << what;
}

TEST_F(Choosing, CurrentAllAndAMarkersTrialsSelectTheirStoringTrial) {
  // With the file paths set, the three ways of counting agree on four trials, so one table serves
  // them all.
  for (vlscan::TrialCount count :
       {vlscan::TrialCount::Total, vlscan::TrialCount::TotalReadFirst, vlscan::TrialCount::RecordVirtual}) {
    const TriggerRules allTrials{.search = StoringTrialSearch::AllTrials, .count = count};
    // The wanted values stand in the order type, marker, trials, multiTrialSum, storingTrial. All
    // Trials thus wants type 1, no marker, 4 trials, summing on and storage in trial 3, the
    // virtual one.
    const struct {
      const char* what;
      int entry;
      TriggerChoice want;
    } cases[] = {
        {"Current", 0, {0, nullptr, 1, 0, 1}},
        {"All Trials", 1, {1, nullptr, 4, 1, 3}},
        {"marker A: its matching trial stores", 2, {2, a, 2, 1, 1}},
        {"marker B without trigger points: the current trial", 3, {2, b, 0, 0, 1}},
    };
    for (const auto& c : cases) {
      // No case wants row 0, so a call that forgot to move the selection would be caught.
      storing.SetCurSel(0);
      TriggerChoice choice{};
      EXPECT_EQ(vlscan::chooseTrialTrigger(*data, c.entry, allTrials, choice, storing), 1) << c.what;
      expectChoice(choice, c.want, c.what);
      EXPECT_EQ(storing.GetCurSel(), c.want.storingTrial) << c.what;
    }
  }
  EXPECT_EQ(boxes.count(), 0u);
}

// The virtual trials are searched first; without a match there the user is asked whether to
// search all trials, and a declined search stores as the rules say.
TEST_F(Choosing, AVirtualFirstSearchAsksAndADeclinedOneStoresByTheRules) {
  // Trial 3 is the only virtual one and does not carry "StimA", so each case reaches the question.
  // Yes finds trial 1 by its source name; No gives trial 3 or the current trial 1. Two cases thus
  // store in trial 1 for different reasons.
  const struct {
    const char* what;
    int answer;
    bool noMatchStoresCurrent;
    int storingTrial;
  } cases[] = {
      {"searched all trials", IDYES, false, 1},
      {"declined: the last trial", IDNO, false, 3},
      {"declined: the current trial", IDNO, true, 1},
  };
  for (const auto& c : cases) {
    boxes.clear();
    boxes.answer(c.answer);
    // The search is left at its default, which looks through the virtual trials first.
    const TriggerRules rules{.noMatchStoresCurrent = c.noMatchStoresCurrent};
    TriggerChoice choice{};
    EXPECT_EQ(vlscan::chooseTrialTrigger(*data, 2, rules, choice, storing), 1) << c.what;
    EXPECT_EQ(choice.storingTrial, c.storingTrial) << c.what;
    ASSERT_EQ(boxes.count(), 1u) << c.what;
    EXPECT_EQ(boxes.last(), CString("Would you like to search all trials for a trial with same trigger for storing result?"));
  }
}

TEST_F(Choosing, AnEntryWithoutItsMarkerFollowsTheLostMarkerRule) {
  // The 7 trials and storing trial 2 match no real choice in this dataset, so fields that a rule
  // leaves alone are easy to recognise.
  const TriggerChoice before{1, a, 7, 1, 2};
  const struct {
    const char* what;
    LostMarker lost;
    int result;
    TriggerChoice want;
  } cases[] = {
      {"refused", LostMarker::Refuse, 0, before},
      {"refused, marked as a marker's", LostMarker::RefuseWithType, 0, {2, a, 7, 1, 2}},
      {"kept", LostMarker::KeepChoice, 1, {2, a, 7, 1, 2}},
      {"cleared to the current trial", LostMarker::ClearToCurrent, 1, {2, nullptr, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    // Entries 2 and 3 are the two markers: 4 is the first one past the end, 40 is far beyond it,
    // and -1 is what a combo box reports without a selection.
    for (int entry : {4, 40, -1}) {
      // Each call starts from a fresh copy, since some rules change the choice even when they
      // refuse.
      TriggerChoice choice = before;
      EXPECT_EQ(vlscan::chooseTrialTrigger(*data, entry, TriggerRules{.lost = c.lost}, choice, storing), c.result)
          << c.what << " entry " << entry;
      expectChoice(choice, c.want, c.what);
    }
  }
}

// Trials without their paths: the recorded and virtual count says so and counts none, so the
// choice falls back to the current trial; the dataset's own count still has four.
TEST_F(Choosing, TheTrialCountRuleDecidesWhatAPathlessDatasetOffers) {
  // The same four trials as in the fixture, but setTrialFilePaths is never called.
  CMEGDataqv pathless;
  ASSERT_EQ(pathless.initMEGData(4, 2, 16), 1);
  // The requested entry is All Trials, so type 1 means it was granted and type 0 means the fall
  // back to the current trial. TotalReadFirst shows the message and still grants it.
  const struct {
    vlscan::TrialCount count;
    int type;
    size_t messages;
  } cases[] = {
      {vlscan::TrialCount::Total, 1, 0},
      {vlscan::TrialCount::TotalReadFirst, 1, 1},
      {vlscan::TrialCount::RecordVirtual, 0, 1},
  };
  for (const auto& c : cases) {
    boxes.clear();
    TriggerChoice choice{};
    EXPECT_EQ(vlscan::chooseTrialTrigger(pathless, 1, TriggerRules{.count = c.count}, choice, storing), 1);
    EXPECT_EQ(choice.type, c.type) << static_cast<int>(c.count);
    ASSERT_EQ(boxes.count(), c.messages) << static_cast<int>(c.count);
    // The first rule shows no box, so there is no last text to compare.
    if (c.messages) {
      EXPECT_EQ(boxes.last(), CString("File path and trial error!"));
    }
  }
}

TEST_F(Choosing, ASingleTrialIsAlwaysTheCurrentOne) {
  CMEGDataqv one;
  ASSERT_EQ(one.initMEGData(1, 2, 16), 1);
  // With more trials these would be All Trials, a marker and a lost marker; with a single trial
  // the entry no longer matters.
  for (int entry : {1, 2, 5}) {
    // Starts from a filled choice, so the test also shows that all five fields are overwritten,
    // including the old marker pointer.
    TriggerChoice choice{2, a, 7, 1, 2};
    EXPECT_EQ(vlscan::chooseTrialTrigger(one, entry, TriggerRules{}, choice, storing), 1);
    expectChoice(choice, {0, nullptr, 1, 0, one.getCurrentTrialIndx()}, "one trial");
  }
}

}  // namespace
