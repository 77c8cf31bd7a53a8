// The comparisons with the knowledge base on the synthetic recording: each run files its marker
// classes in the dataset's AI wave-to-disease markers, labelled as suggestions; an empty
// knowledge base or one without the needed kind of item files nothing; the dataset's samples
// are left as they were even when a record's filter is applied.
#include "analysis/ai_analysis/AiaMexOneWave.h"

#include "analysis/ai_analysis/tests/SyntheticRecording.h"
#include "analysis/ai_disease/Disease.h"
#include "analysis/ai_disease_manager/KbMeStatistic.h"
#include "analysis/ai_disease_manager/KbMeWaveSample.h"
#include "analysis/ai_disease_manager/ManageOneWaveDisease.h"
#include "analysis/pattern_detect/tests/PatternFixture.h"
#include "afx/MessageBox.h"
#include "core/markers/MarkerManager.h"
#include "core/settings/FilterDcLtSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Compares a synthetic recording with knowledge-base records, by sample wave and by statistics,
// and checks which marker classes reach the dataset. KbRun joins the recording, an empty knowledge
// base, the analyser and a message log; addSample and addStatistic fill the base through
// addRecord, whose order fixes both index and uid. The tests then choose between the current
// record and the whole base with curRecord and allItems, start a run and read its result through
// filed(). The fixture leaves updateMEGData out, since these runs find the dataset from the list
// by themselves.
constexpr double kRate = 1000;

// Answers OK and logs the text. The lambda holds this object's address, so the previous handler
// has to come back before the object goes.
struct Messages {
  std::vector<CString> shown;
  AfxMessageBoxHandler previous;
  Messages() {
    previous = AfxSetMessageBoxHandler([this](const CString& text, UINT) {
      shown.push_back(text);
      return IDOK;
    });
  }
  ~Messages() { AfxSetMessageBoxHandler(previous); }
};

struct KbRun {
  Recording rec{{synthetic::recording()}, 0, kRate};
  CManageOneWaveDiseaseqv kb;
  CAiaMexOneWaveqv a;
  Messages messages;
  CFilterDcLtSettingqv filter;
  KbRun() {
    a.datasets = rec.list();
    a.manager = &kb;
    a.visibleOnly = 0;
  }
  COneWaveDiseaseqv* addRecord(CKbMeBaseqv* item, const char* name) {
    auto* r = new COneWaveDiseaseqv;
    r->kbItem = item;
    r->name = name;
    // Taken before the record is added, so the uid is 1000 plus the index: the first record gets
    // 1000, the second 1001.
    r->uid = 1000 + kb.records.GetSize();
    kb.records.Add(r);
    return r;
  }
  // Returns void because a failing ASSERT leaves the function it stands in; the record is then not
  // added. Without a filter the item is stored unfiltered.
  void addSample(const char* name, CFilterDcLtSettingqv* f = nullptr) {
    std::vector<double> t(synthetic::kLength);
    for (int64_t k = 0; k < synthetic::kLength; ++k) t[k] = synthetic::spikeWave(k);
    auto* item = new CKbMeWaveSampleqv;
    // The end index is inclusive, so 0 to kLength - 1 covers the whole template.
    ASSERT_EQ(item->setdOneWave(t.data(), 0, synthetic::kLength - 1, kRate, f, 0, "MEG", "M1", 0, 1), 1);
    if (f) ASSERT_EQ(item->setFilterParam(f, 1), 1);
    addRecord(item, name);
  }
  void addStatistic(const char* name) {
    auto* item = new CKbMeStatisticqv;
    item->kbType = 1;
    item->statB.dSD = 0.2;
    // Limits far beyond what the synthetic signal reaches: the skewness test is switched on yet
    // yields a class without marks.
    item->statB.dKurtosis = item->statB.dSkewness = 100;
    // Sets the window length to that of the spike-wave template.
    item->statB.nValues = synthetic::kLength;
    // The two switches decide how many classes the record produces; kurtosis has a limit but no
    // switch set here, so no class comes from it.
    item->useSdPeak = 1;
    item->useSkewness = 1;
    addRecord(item, name);
  }
  CMarkerManagerqv* filed() { return rec.data()->getAiMarkWave2Disease(); }
};

TEST(AiaKnowledgeRun, SampleRunFilesOneClassPerRecordWithOneMarkPerCopy) {
  for (int all = 0; all < 2; ++all) {
    KbRun r;
    // Placed at index 0 on purpose: the sample run over the whole base has to pass over an item of
    // the other kind.
    r.addStatistic("baseline");
    r.addSample("spike-wave");
    r.addSample("spike-wave 2");
    // Points to the first sample; left at the statistic record, the run for the current record
    // alone would have no sample to compare.
    r.kb.curRecord = 1;
    r.a.allItems = all;
    ASSERT_EQ(r.a.aiMatch2SampleWaveX(), 1);
    // Two sample records give two classes when the whole base is used, and one class when just the
    // current record is.
    ASSERT_EQ(r.filed()->getTotalMarkqv(), all ? 2 : 1);
    for (int k = 0; k < r.filed()->getTotalMarkqv(); ++k) {
      CMarkerDataqv* m = r.filed()->getMarker(k, false);
      EXPECT_EQ(m->m_strName, CString(k ? "spike-wave 2" : "spike-wave"));
      // The statistic took uid 1000, so the samples have 1001 and 1002, in the order of their
      // classes.
      EXPECT_EQ(m->m_nAiModelID, 1001 + k);
      EXPECT_EQ(m->m_strDiseaseNames.Find("Suggestion"), 0);
      EXPECT_EQ(m->m_dSampleRate, kRate);
      // The larger magnitude of the two correlation limits is filed: limits of -0.7 and 0.9, for
      // example, would give 0.9.
      EXPECT_EQ(m->m_dAiThreshold, std::max(std::fabs(r.a.minR), std::fabs(r.a.maxR)));
      ASSERT_EQ(m->getTotalTrgMrkPts(), 5);
      std::vector<int64_t> starts;
      for (INT_PTR p = 0; p < 5; ++p) starts.push_back(m->pointAt(p)->ptBegin);
      // Sorted first, so the test does not depend on the order in which the marks were filed.
      std::sort(starts.begin(), starts.end());
      EXPECT_EQ(starts, (std::vector<int64_t>{1500, 5200, 9000, 14000, 19800}));
    }
    EXPECT_TRUE(r.messages.shown.empty());
  }
}

// A class is named after its record even before the user has named the record, and carries
// the record's diseases, its diagnoses labelled as a suggestion.
TEST(AiaKnowledgeRun, AClassTakesTheRecordsNameUidAndDiseaseTexts) {
  KbRun r;
  r.addSample("");
  COneWaveDiseaseqv* record = r.kb.getOneWaveDisease(0);
  auto* disease = new CDiseaseqv;
  disease->diagnosis = "focal epilepsy";
  // Added after the record is already in the base; the run reads the diseases when it files, so
  // the class still shows them.
  record->diseases.Add(disease);
  ASSERT_EQ(r.a.aiMatch2SampleWaveX(), 1);
  ASSERT_EQ(r.filed()->getTotalMarkqv(), 1);
  const CMarkerDataqv* m = r.filed()->getMarker(0, false);
  EXPECT_EQ(m->m_strName, CString());
  EXPECT_EQ(m->m_nAiModelID, record->uid);
  EXPECT_EQ(m->m_strDiseaseNames, CString("Suggestion: ") + record->getAllDiseaseName());
  EXPECT_EQ(m->m_strDiseaseInfo, record->getAllDiseaseInfo());
  // The equality above would also hold for two empty texts; this makes sure the diagnosis really
  // arrived.
  EXPECT_NE(m->m_strDiseaseInfo.Find("focal epilepsy"), -1);
}

TEST(AiaKnowledgeRun, StatisticsRunFilesOneClassPerSwitchedOnTest) {
  KbRun r;
  // Takes index 0, so the statistics run must skip a sample item before it reaches the baseline.
  r.addSample("spike-wave");
  r.addStatistic("baseline");
  r.a.allItems = 1;
  ASSERT_EQ(r.a.aiMatch2AllStatistics(), 1);
  ASSERT_EQ(r.filed()->getTotalMarkqv(), 2);  // SD peak and skewness
  CMarkerDataqv* sd = r.filed()->getMarker(0, false);
  EXPECT_EQ(sd->m_strName, CString("baseline"));
  EXPECT_EQ(sd->m_strDiseaseNames.Find("Suggestion"), 0);
  // Channel 4 (offset 50) has the largest mean + 3 SD everywhere, so its windows win, spaced
  // by at least the window length once shadows are gone.
  ASSERT_GT(sd->getTotalTrgMrkPts(), 0);
  for (INT_PTR p = 0; p < sd->m_arrMarkPts.GetSize(); ++p) {
    EXPECT_EQ(sd->pointAt(p)->channel, 4);
    // The match value is a ratio close to 1 for the winning windows, hence a tolerance and not an
    // exact value.
    EXPECT_NEAR(sd->pointAt(p)->matchValue[0], 1, 0.05);
  }
  // A switched-on test files its class even when nothing passed, so class positions depend on the
  // switches and not on the findings.
  EXPECT_EQ(r.filed()->getMarker(1, false)->getTotalTrgMrkPts(), 0);
}

TEST(AiaKnowledgeRun, NothingIsFiledWithoutTheNeededItems) {
  struct Case {
    bool sample, statistic, statisticRun;
    const char* message;  // null: none
  } cases[] = {
      {false, false, false, nullptr},  // empty knowledge base, every record
      {false, true, false, "No AI Knowledge database? Please pick a sample or open a knowledge file! "},
      {true, false, true, "No statistical parameters!?"},
      {false, false, true, nullptr},
  };
  for (const Case& c : cases) {
    KbRun r;
    if (c.sample) r.addSample("spike-wave");
    if (c.statistic) r.addStatistic("baseline");
    r.a.allItems = 1;
    // The flag picks the comparison; the same knowledge base may suit one run and be refused by
    // the other.
    EXPECT_EQ(c.statisticRun ? r.a.aiMatch2AllStatistics() : r.a.aiMatch2SampleWaveX(), 0);
    EXPECT_EQ(r.filed()->getTotalMarkqv(), 0);
    if (c.message) {
      // Exactly one box: the refusal is reported once for the whole run, not once per unsuitable
      // record.
      ASSERT_EQ(r.messages.shown.size(), 1u);
      EXPECT_EQ(r.messages.shown[0], CString(c.message));
    } else {
      EXPECT_TRUE(r.messages.shown.empty());
    }
  }
  KbRun r;  // the current record of an empty knowledge base
  // Called directly, past the choice made by allItems; with no current record both calls must
  // return 0 without touching one.
  EXPECT_EQ(r.a.aiMatch2ActSampleWaves(nullptr), 0);
  EXPECT_EQ(r.a.aiMatch2ActStatistic(), 0);
  EXPECT_EQ(r.filed()->getTotalMarkqv(), 0);
}

TEST(AiaKnowledgeRun, FilteringForARecordLeavesTheDatasetAsItWas) {
  KbRun r;
  r.filter.highPassOn = 1;
  r.filter.highPassHz = 5;
  r.filter.lowPassOn = 1;
  r.filter.lowPassHz = 100;
  r.addSample("spike-wave", &r.filter);
  // A second, freshly built copy serves as reference, which relies on recording() giving the same
  // samples on every call.
  const auto before = synthetic::recording();
  ASSERT_EQ(r.a.aiMatch2SampleWaveX(), 1);
  CMDTrialqv* t = r.rec.data()->getTrialqv(0);
  for (int c = 0; c < synthetic::kChannels; ++c) {
    const double* x = t->getChannel(c)->getDataWave();
    ASSERT_TRUE(std::equal(before[c].begin(), before[c].end(), x)) << "channel " << c;
  }
  // Shows that the comparison really ran; an early exit would also have left the samples
  // unchanged.
  EXPECT_EQ(r.filed()->getTotalMarkqv(), 1);
}

}  // namespace
