// The AI wave-analysis dialog driven without a screen on the synthetic recording: what it shows
// of the knowledge base, dataset and analyser, the switches it writes back, the coefficient
// range after each kind of run, the event cap and the signal saved to new trials by the
// criteria run, refused fields that stop a command, and "Exit".
#include "analysis/ai_analysis/DlgAiAnalyzeWaveDisease.h"

#include "analysis/ai_analysis/AiaCriteriaChain.h"
#include "analysis/ai_analysis/AiaCriteriaWork.h"
#include "analysis/ai_analysis/AiaMexOneWave.h"
#include "analysis/ai_analysis/DlgAiMarkDiagnosis.h"
#include "analysis/ai_analysis/tests/CriteriaBackup.h"
#include "analysis/ai_analysis/tests/SyntheticRecording.h"
#include "analysis/ai_disease_manager/KbMeStatistic.h"
#include "analysis/ai_disease_manager/KbMeWaveCriteria.h"
#include "analysis/ai_disease_manager/KbMeWaveSample.h"
#include "analysis/ai_disease_manager/ManageOneWaveDisease.h"
#include "analysis/data_process/MEGFilterqv.h"
#include "analysis/pattern_detect/tests/PatternFixture.h"
#include "core/markers/MarkerManager.h"
#include "core/settings/FilterDcLtSetting.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using D = CDlgAiAnalyzeWaveDisease;
using namespace testsupport;

// Runs the dialog through its own controls and checks the effect in the analyser, the dataset's
// marker manager and the dialog's texts. A test fills the knowledge base and analyser, shows the
// dialog, types or ticks, then clicks a command; the command first applies the fields and runs
// only if they are accepted. State is shared through the analyser: it holds the settings, the
// coefficient range, the criteria work area and pointers to both dialogs. Marks gather in the
// dataset from run to run, so the expected counts grow within a test.
constexpr double kRate = 1000;
constexpr int64_t kHalf = synthetic::kSamples / 2;

// The synthetic recording as two trials of half its length each.
std::vector<std::vector<std::vector<double>>> twoTrials() {
  // Trial t takes samples t * kHalf up to, but not including, (t + 1) * kHalf, so the trials share
  // no sample.
  const auto x = synthetic::recording();
  std::vector<std::vector<std::vector<double>>> trials(2);
  for (int t = 0; t < 2; ++t)
    for (const auto& ch : x) trials[t].emplace_back(ch.begin() + t * kHalf, ch.begin() + (t + 1) * kHalf);
  return trials;
}

// Members are built in the order declared and destroyed in reverse, so the analyser goes before
// the knowledge base and the recording it works on, and the message box recorder outlives them
// all. Keep that order when adding members.
class AnalyzeDialogTest : public ::testing::Test {
 protected:
  AnalyzeDialogTest() {
    kb.name = "Spikes KB";
    a.visibleOnly = 0;
    keepRawAsBackup(rec);
  }
  // The record and its item are handed to the knowledge base as raw pointers, and the fixture
  // deletes neither. The uid is taken before the record is added, so the first gets 2000 and the
  // second 2001.
  COneWaveDiseaseqv* addRecord(CKbMeBaseqv* item, const char* name) {
    auto* r = new COneWaveDiseaseqv;
    r->kbItem = item;
    r->name = name;
    r->uid = 2000 + kb.records.GetSize();
    kb.records.Add(r);
    return r;
  }
  // Returns void because ASSERT_EQ needs it. A failure there leaves only this helper: the test
  // goes on without the record. The sample's range is given by its first and last index, both
  // included.
  void addSample() {
    std::vector<double> t(synthetic::kLength);
    for (int64_t k = 0; k < synthetic::kLength; ++k) t[k] = synthetic::spikeWave(k);
    auto* item = new CKbMeWaveSampleqv;
    ASSERT_EQ(item->setdOneWave(t.data(), 0, synthetic::kLength - 1, kRate, nullptr, 0, "MEG", "M1", 0, 1), 1);
    addRecord(item, "spike-wave");
  }
  // Only the SD-peak test is switched on. nValues serves as the window length, one spike-wave
  // long, and so must stay below the length of a trial.
  void addStatistic() {
    auto* item = new CKbMeStatisticqv;
    item->kbType = 1;
    item->statB.dSD = 0.2;
    item->statB.dKurtosis = item->statB.dSkewness = 100;
    item->statB.nValues = synthetic::kLength;
    item->useSdPeak = 1;
    addRecord(item, "baseline");
  }
  // A criteria record whose lower limits let every sample be an event candidate.
  CKbMeWaveCriteriaqv* addCriteria() {
    auto* item = new CKbMeWaveCriteriaqv;
    item->ampLow = item->fdomLow = item->prodLow = 0;
    addRecord(item, "ripple");
    return item;
  }
  // The dialog takes its contents from the analyser and knowledge base when shown, so set both up
  // first; a record added later needs updateDlg().
  D& show(const char* title = "Run1") {
    EXPECT_EQ(a.showDlgAiAnalyzeW2D(nullptr, CString(title), &kb, rec.list()), 1);
    EXPECT_NE(a.dlgAnalyze, nullptr);
    return *a.dlgAnalyze;
  }
  // A sample or statistics run files one mark here, a criteria run three, one for each class.
  CMarkerManagerqv* filed() { return rec.data()->getAiMarkWave2Disease(); }

  MessageBoxRecorder boxes{IDYES};
  Recording rec{twoTrials(), 0, kRate};
  CManageOneWaveDiseaseqv kb;
  CAiaMexOneWaveqv a;
};

TEST_F(AnalyzeDialogTest, ShowsTheKnowledgeBaseDatasetAndSettings) {
  addSample();
  addStatistic();
  a.threshold = 0.75;
  a.allTrials = 1;
  a.activeOnly = 1;
  a.maxEvents = 42;
  D& dlg = show("Run1");
  EXPECT_TRUE(dlg.IsWindowVisible());
  CString title;
  dlg.GetWindowText(title);
  EXPECT_EQ(title, CString("AI analyze waveform data->Run1"));
  EXPECT_EQ(textOf(dlg, D::IDC_KC_NAME), CString("Spikes KB"));
  EXPECT_EQ(textOf(dlg, D::IDC_TOTAL_ITEMS), CString("2"));
  // Without this check the next comparison would also pass with both texts empty.
  EXPECT_FALSE(rec.data()->getSessionName().IsEmpty());
  EXPECT_EQ(textOf(dlg, D::IDC_DATA_NAME), rec.data()->getSessionName());
  EXPECT_EQ(textOf(dlg, D::IDC_TOTAL_TRIALS), CString("2"));
  // Only four characters are compared, so further decimals in the field do not matter.
  EXPECT_EQ(textOf(dlg, D::IDC_THRESHOLD).Left(4), CString("0.75"));
  EXPECT_EQ(textOf(dlg, D::IDC_MAX_EVENTS), CString("42"));
  // The analyser's starting range, before any run has set it.
  EXPECT_EQ(textOf(dlg, D::IDC_CMP_RANGE), CString("CmpR:-0.000100->0.000100"));
  const struct {
    int id, state;
  } checks[] = {{D::IDC_ALL_ITEMS, 0},       {D::IDC_ALL_TRIALS, 1},      {D::IDC_VISIBLE_CHANNEL, 0},
                {D::IDC_ACTIVE_CHANNEL, 1},  {D::IDC_CONTROL_LP_HP, 1},   {D::IDC_SAVE_TO_TRIALS, 0}};
  for (const auto& c : checks) EXPECT_EQ(checkOf(dlg, c.id), c.state) << c.id;
  // The order is part of the contract: the position in this list is the value stored as
  // showSignal, so "Products" gives 3.
  EXPECT_EQ(itemsOf(dlg, D::IDC_SHOW_SIGNAL),
            (std::vector<CString>{"None", "Amplitude", "FreqDomain", "Products", "Cycles", "Bandpass Diff",
                                  "Lowpass Diff"}));
  EXPECT_EQ(selectionOf(dlg, D::IDC_SHOW_SIGNAL), 0);
  EXPECT_EQ(a.dataset, rec.data());
  EXPECT_TRUE(boxes.texts().empty());
  // A second show keeps the dialog and takes the new title.
  show("Run2");
  dlg.GetWindowText(title);
  EXPECT_EQ(title, CString("AI analyze waveform data->Run2"));
}

TEST_F(AnalyzeDialogTest, ApplySettingsWritesEverySwitch) {
  D& dlg = show();
  typeInto(dlg, D::IDC_THRESHOLD, CString("0.35"));
  typeInto(dlg, D::IDC_MAX_EVENTS, CString("7"));
  setChecked(dlg, D::IDC_ALL_ITEMS, 1);
  setChecked(dlg, D::IDC_ALL_TRIALS, 1);
  setChecked(dlg, D::IDC_VISIBLE_CHANNEL, 1);
  setChecked(dlg, D::IDC_ACTIVE_CHANNEL, 1);
  setChecked(dlg, D::IDC_SAVE_TO_TRIALS, 1);
  // The criteria work area is made on demand; ticking the save box alone does not create it.
  EXPECT_EQ(a.getCriteriaWork(0), nullptr);
  // Choosing a signal makes the work area with that signal.
  chooseItem(dlg, D::IDC_SHOW_SIGNAL, CString("Products"));
  ASSERT_NE(a.getCriteriaWork(0), nullptr);
  EXPECT_EQ(a.getCriteriaWork(0)->showSignal, 3);
  // The box is already ticked, but choosing a signal carries over only the signal. The tick
  // reaches the work area with applySettings().
  EXPECT_EQ(a.getCriteriaWork(0)->saveToTrials, 0);
  ASSERT_EQ(dlg.applySettings(), 1);
  EXPECT_DOUBLE_EQ(a.threshold, 0.35);
  EXPECT_EQ(a.maxEvents, 7);
  EXPECT_EQ(a.allItems, 1);
  EXPECT_EQ(a.allTrials, 1);
  EXPECT_EQ(a.visibleOnly, 1);
  EXPECT_EQ(a.activeOnly, 1);
  EXPECT_EQ(a.getCriteriaWork(0)->showSignal, 3);
  EXPECT_EQ(a.getCriteriaWork(0)->saveToTrials, 1);
  // Unchecked again, the switches go back to 0.
  for (int id : {D::IDC_ALL_ITEMS, D::IDC_ALL_TRIALS, D::IDC_VISIBLE_CHANNEL, D::IDC_ACTIVE_CHANNEL,
                 D::IDC_SAVE_TO_TRIALS})
    setChecked(dlg, id, 0);
  ASSERT_EQ(dlg.applySettings(), 1);
  EXPECT_EQ(a.allItems + a.allTrials + a.visibleOnly + a.activeOnly + a.getCriteriaWork(0)->saveToTrials, 0);
  // "Exit" applies and hides.
  typeInto(dlg, D::IDC_MAX_EVENTS, CString("9"));
  clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(a.maxEvents, 9);
  // Exit hides the dialog without destroying it, so the analyser's pointer stays valid for the
  // next show.
  EXPECT_EQ(a.dlgAnalyze, &dlg);
}

TEST_F(AnalyzeDialogTest, RefusedFieldStopsTheCommand) {
  addSample();
  const struct {
    int field;
    const char* text;
    const char* message;
    int button;
  } cases[] = {
      {D::IDC_THRESHOLD, "high", "Please enter a number.", D::IDC_ANALYZE_SAMPLE},
      {D::IDC_THRESHOLD, "", "Please enter a number.", D::IDC_ANALYZE_STATISTICS},
      {D::IDC_MAX_EVENTS, "1.5", "Please enter an integer.", D::IDC_ANALYZE_CRITERIA},
      {D::IDC_MAX_EVENTS, "many", "Please enter an integer.", D::IDC_SETUP_FILTER},
  };
  D& dlg = show();
  for (const auto& c : cases) {
    boxes.clear();
    // Both fields get valid text before the case overwrites one, so a single field is refused and
    // exactly one message is due.
    typeInto(dlg, D::IDC_THRESHOLD, CString("0.5"));
    typeInto(dlg, D::IDC_MAX_EVENTS, CString("100"));
    typeInto(dlg, c.field, CString(c.text));
    // Differs from the 0.5 in the field, so any write would show. In the max-events cases the
    // threshold text is valid and must still not be stored: both fields are checked before either
    // is applied.
    a.threshold = 0.9;
    clickButton(dlg, c.button);
    ASSERT_EQ(boxes.count(), 1u) << c.text;
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(filed()->getTotalMarkqv(), 0) << c.text;
    EXPECT_DOUBLE_EQ(a.threshold, 0.9) << "nothing applied";
    EXPECT_EQ(a.getCriteriaWork(0), nullptr);
    EXPECT_EQ(a.filterModified, 0);
    EXPECT_EQ(textOf(dlg, D::IDC_CMP_RANGE), CString("CmpR:-0.000100->0.000100"));
  }
}

TEST_F(AnalyzeDialogTest, RangeShowsTheSampleRunsCoefficientsAndZeroAfterStatistics) {
  addSample();
  addStatistic();
  // With "all items" off, a run compares only the current record: 0 is the sample, 1 the
  // statistic, in the order they were added.
  kb.curRecord = 0;
  D& dlg = show();
  setChecked(dlg, D::IDC_ALL_TRIALS, 1);
  clickButton(dlg, D::IDC_ANALYZE_SAMPLE);
  ASSERT_EQ(filed()->getTotalMarkqv(), 1);
  // The negated copy and the positive copies give coefficients near -1 and 1.
  EXPECT_LT(a.minR, -0.9);
  EXPECT_GT(a.maxR, 0.9);
  CString expected;
  // Formatted from the analyser's own values, so the label is held to what the run stored; the two
  // checks above make sure those values are real coefficients.
  expected.Format("CmpR:%f->%f", a.minR, a.maxR);
  EXPECT_EQ(textOf(dlg, D::IDC_CMP_RANGE), expected);
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_ANALYZE_SAMPLE)->IsWindowEnabled());
  EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowEnabled());

  kb.curRecord = 1;
  clickButton(dlg, D::IDC_ANALYZE_STATISTICS);
  EXPECT_EQ(filed()->getTotalMarkqv(), 2);
  // A statistics run has no coefficients and must clear the range, or the sample run's values
  // would still be shown.
  EXPECT_EQ(textOf(dlg, D::IDC_CMP_RANGE), CString("CmpR:0.000000->0.000000"));
  EXPECT_TRUE(dlg.GetDlgItem(D::IDC_ANALYZE_SAMPLE)->IsWindowEnabled());
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(AnalyzeDialogTest, TheDiagnosisOpensAfterASuccessfulComparisonAndAfterEveryCriteriaRun) {
  D& dlg = show();
  // Nothing to compare with: the sample and statistics runs fail and open nothing.
  clickButton(dlg, D::IDC_ANALYZE_SAMPLE);
  clickButton(dlg, D::IDC_ANALYZE_STATISTICS);
  EXPECT_EQ(a.dlgDiagnosis, nullptr);
  // The criteria run opens it whatever it found.
  clickButton(dlg, D::IDC_ANALYZE_CRITERIA);
  ASSERT_NE(a.dlgDiagnosis, nullptr);
  EXPECT_TRUE(a.dlgDiagnosis->IsWindowVisible());
  // Hidden so that the last check can pass only if the sample run shows the window again.
  a.dlgDiagnosis->ShowWindow(SW_HIDE);

  // A sample run that files its mark shows it again.
  addSample();
  kb.curRecord = 0;
  // The record was added after the dialog was shown.
  dlg.updateDlg();
  setChecked(dlg, D::IDC_ALL_TRIALS, 1);
  clickButton(dlg, D::IDC_ANALYZE_SAMPLE);
  EXPECT_GT(a.maxR, 0.9);
  EXPECT_TRUE(a.dlgDiagnosis->IsWindowVisible());
}

TEST_F(AnalyzeDialogTest, MaxEventsLimitsEveryCriteriaClass) {
  addCriteria();
  D& dlg = show();
  typeInto(dlg, D::IDC_MAX_EVENTS, CString("5"));
  clickButton(dlg, D::IDC_ANALYZE_CRITERIA);
  ASSERT_NE(a.getCriteriaWork(0), nullptr);
  ASSERT_EQ(filed()->getTotalMarkqv(), 3);
  // The cap holds for each class by itself, so 15 points are filed in all, not 5.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(filed()->getMarker(k, false)->getTotalTrgMrkPts(), 5) << "class " << k;
  // The work area the run made shows nothing, so no trial is added.
  EXPECT_EQ(a.getCriteriaWork(0)->showSignal, 0);
  EXPECT_EQ(selectionOf(dlg, D::IDC_SHOW_SIGNAL), 0);
  EXPECT_EQ(rec.data()->getTotalTrial(), 2);
}

TEST_F(AnalyzeDialogTest, SaveToNewTrialsAddsOneTrialPerAnalysedTrialHoldingTheSignal) {
  CKbMeWaveCriteriaqv* item = addCriteria();
  D& dlg = show();
  setChecked(dlg, D::IDC_ALL_TRIALS, 1);
  chooseItem(dlg, D::IDC_SHOW_SIGNAL, CString("Amplitude"));
  setChecked(dlg, D::IDC_SAVE_TO_TRIALS, 1);
  clickButton(dlg, D::IDC_ANALYZE_CRITERIA);
  ASSERT_EQ(filed()->getTotalMarkqv(), 3);
  ASSERT_EQ(rec.data()->getTotalTrial(), 4);
  EXPECT_EQ(selectionOf(dlg, D::IDC_SHOW_SIGNAL), 1);
  EXPECT_EQ(checkOf(dlg, D::IDC_SAVE_TO_TRIALS), 1);

  // The amplitude signal of each channel, as the detection makes it from the raw samples with
  // the analyser's filter objects.
  const auto trials = twoTrials();
  // Prepared for the rate and length of one trial, to match the run; other values could give
  // different filters and break the exact comparison below.
  AiaCriteriaFilters filters;
  ASSERT_EQ(a.prepareCriteriaFilters(kRate, kHalf, filters), 1);
  for (int t = 0; t < 2; ++t) {
    // Built as "ImportTrial<t> AP1Data", named by the dataset as it is added.
    CString name;
    name.Format("ImportTrial%d", 2 + t);
    // New trials are appended after the two originals: trial 0's signal is in trial 2, trial 1's
    // in trial 3.
    CMDTrialqv* made = rec.data()->getTrialqv(2 + t);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getTrialName(), name);
    ASSERT_EQ(made->getTotalChannel(), synthetic::kChannels);
    for (int c = 0; c < synthetic::kChannels; ++c) {
      AiaCriteriaSignals s;
      ASSERT_TRUE(aiaCriteriaChannel(trials[t][c].data(), kHalf, filters, item->wndSize, s));
      const CMDChannelqv* ch = made->getChannel(c);
      ASSERT_EQ(ch->getTotalSample(), kHalf);
      // Compared without tolerance, because the same function with equal filters and samples must
      // repeat its result bit for bit. The length check above keeps std::equal within the channel.
      EXPECT_TRUE(std::equal(s.amp.begin(), s.amp.end(), ch->getDataWave())) << "trial " << t << " channel " << c;
    }
    // The analysed trial's channels keep their samples.
    CMDTrialqv* source = rec.data()->getTrialqv(t);
    ASSERT_NE(source, nullptr);
    for (int c = 0; c < synthetic::kChannels; ++c)
      EXPECT_TRUE(std::equal(trials[t][c].begin(), trials[t][c].end(), source->getChannel(c)->getDataWave()))
          << "trial " << t << " channel " << c;
  }
}

TEST_F(AnalyzeDialogTest, SetupFilterOpensTheAiFiltersSettings) {
  D& dlg = show();
  clickButton(dlg, D::IDC_SETUP_FILTER);
  ASSERT_NE(a.aiFilter, nullptr);
  // Opening the settings is enough to set the flag; nothing has been changed in them here.
  EXPECT_EQ(a.filterModified, 1);
  EXPECT_NE(a.aiFilter->dlgButterworthSettings, nullptr);
}

}  // namespace
