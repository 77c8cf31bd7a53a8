// Tests of oscillation processing against NumPy's values (OscillationGoldens.inc): the three
// background rules, offset and trend removal, trial selections and the run's outcome.
#include "analysis/spectral_post/oscillation/OscillationProcessTimFreqSpctm.h"

#include "afxui/Document.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

namespace {

namespace golden {
#include "analysis/spectral_post/oscillation/tests/OscillationGoldens.inc"
}

using Values = std::vector<double>;
// Number of values in one part's table. The tables are handled flat, so index k runs over
// golden::kT times golden::kF entries.
constexpr size_t kN = golden::kT * golden::kF;

// Parts 0 to 2 all receive the same kN values and part 3 the constant phase, so a test can see
// that processing changes the first three and leaves the fourth. v must point to at least kN
// values. A failed ASSERT_EQ leaves only this helper; the calling test goes on.
void setParts(CSpctmChnlqv* s, const double* v, double phase) {
  ASSERT_EQ(s->initSpctmSpace(golden::kT, golden::kF, 1, 1, 1), 1);
  for (int p = 0; p < 3; ++p) std::copy(v, v + kN, s->getSpctmDataPtr(p));
  for (size_t k = 0; k < kN; ++k) s->getSpctmDataPtr(3)[k] = phase;
}

// `trials` trials of one channel with the golden active and control tables and a result spectrum
// holding kPrevious; trial 1 is marked bad.
struct Dataset {
  // Declared first so that it is destroyed last: the document's path lies in this directory, and
  // the list and document go before it.
  testsupport::TempDir dir;
  CDocument doc;
  CArrayMEDataSetqv list;
  // Handed to the list in the constructor and not deleted here.
  CMEGDataqv* data = new CMEGDataqv();
  // The checks in this body are EXPECT rather than ASSERT because GoogleTest's fatal assertions
  // need a function returning void, which a constructor is not.
  explicit Dataset(int trials) {
    doc.SetPathName(dir.file("Run1.meg"), false);
    list.addNewData(data);
    list.setCurrentSession(0);
    EXPECT_EQ(data->setDocument(&doc, true), 1);
    data->getMEGRecordInfoqv()->sampleRate = 1000;
    data->getMEGRecordInfoqv()->orgSampleRate = 1000;
    data->getMEGRecordInfoqv()->samplesPerTrial = 8;
    for (int t = 0; t < trials; ++t) {
      auto* added = new CMDTrialqv();
      EXPECT_EQ(added->allocateChannels(1), 1);
      EXPECT_EQ(added->getChannel(0)->initData(8, true), 1);
      EXPECT_EQ(data->addTrial(added, 0), 1);
      // The trial is fetched back from the dataset before its spectra are filled, so the tables go
      // into the object that the dataset itself returns for index t.
      CMDTrialqv* trial = data->getTrialqv(t);
      if (!trial) {
        ADD_FAILURE() << "trial " << t;
        // Without a trial there is no channel to fill. The failure is already recorded, so the
        // constructor stops instead of following a null pointer.
        return;
      }
      CMDChannelqv* ch = trial->getChannel(0);
      setParts(ch->getSpctmChnlA(true), golden::kActive, 0.25);
      setParts(ch->getSpctmChnlC(true), golden::kControl, 0.25);
      const Values previous(kN, golden::kPrevious);
      setParts(ch->getSpctmChnlR(true), previous.data(), 0.25);
      // The trial-level spectrum carries its own table size, which has to agree with the size
      // setParts gave the channel tables.
      CSpctmTrialqv* h = trial->getSpctmTrialA(true);
      h->m_timePt = golden::kT;
      h->m_freqPt = golden::kF;
    }
    // With a single trial there is no index 1, so that trial stays good.
    if (trials > 1) data->getTrialqv(1)->setTrialGood(false);
    // Fetching a trial makes it the current one, and the loop ended on the last. This call puts
    // trial 0 back, which the "current" selection and the getCurrentTrialPt() calls in the tests
    // rely on.
    data->getTrialqv(0);
  }
  // Returns a copy of one part: layer 0 is the active spectrum and layer 2 the result. It fetches
  // the trial by index, so it can also move the dataset's current trial.
  Values part(int trial, int layer, int p) {
    CSpctmChnlqv* s = data->getTrialqv(trial)->getChannel(0)->getSpctmChnl(false, layer);
    const double* d = s->getSpctmDataPtr(p);
    return Values(d, d + kN);
  }
};

// The tolerance is 1e-12 for expected values up to 1 in size and relative above that: for 200 it
// is 2e-10.
void expectNear(const Values& got, const double* want, const std::string& what) {
  ASSERT_EQ(got.size(), kN) << what;
  for (size_t k = 0; k < kN; ++k) EXPECT_NEAR(got[k], want[k], 1e-12 * std::max(1.0, std::fabs(want[k]))) << what << " " << k;
}

// The returned process points into d.list, so the Dataset has to outlive it.
COscillationProcessTimFreqSpctmqv backgroundRun(Dataset& d, int rule) {
  COscillationProcessTimFreqSpctmqv p;
  p.m_pDataSetList = &d.list;
  p.m_removeBackground = 1;
  p.m_bkRule = rule;
  p.m_bkTimeBegin = golden::kBkT0;
  p.m_bkTimeEnd = golden::kBkT1;
  p.m_bkFreqBegin = golden::kBkF0;
  p.m_bkFreqEnd = golden::kBkF1;
  return p;
}

// Each rule gets a fresh Dataset, so no result is left over from the rule before. Beyond the
// values, the test holds that the phase part is unchanged to the last bit, that the active layer
// is only read, and that the processing flag is down again after the run.
TEST(OscillationBackground, RulesMatchNumpy) {
  const struct {
    const char* name;
    int rule;
    const double* want;
  } cases[] = {{"PR", 0, golden::kPowerRatio}, {"PO", 1, golden::kPowerOffset}, {"DR", 2, golden::kDcOffset}};
  for (const auto& k : cases) {
    Dataset d(1);
    COscillationProcessTimFreqSpctmqv p = backgroundRun(d, k.rule);
    ASSERT_EQ(p.startOscillationProcess(), 1) << k.name;
    for (int part : {0, 1, 2}) expectNear(d.part(0, 2, part), k.want, std::string(k.name) + " part " + std::to_string(part));
    EXPECT_EQ(d.part(0, 2, 3), Values(kN, 0.25)) << k.name << ": phase";
    expectNear(d.part(0, 0, 0), golden::kActive, std::string(k.name) + ": the active spectrum stays");
    EXPECT_EQ(d.data->getProcessing(), 0);
  }
}

TEST(OscillationBackground, PowerOffsetShrinksTowardsZero) {
  // A control of 3 everywhere in the window: 5 -> 2, -5 -> -2, 2 and -3 -> 0.
  COscillationProcessTimFreqSpctmqv p;
  Dataset d(1);
  CMDChannelqv* ch = d.data->getCurrentTrialPt()->getChannel(0);
  // setParts reads kN values from a, so the golden table may not grow beyond these 15 without this
  // list growing too.
  const Values three(kN, 3.0), a = {5, -5, 2, -3, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  setParts(ch->getSpctmChnlC(false), three.data(), 0);
  setParts(ch->getSpctmChnlA(false), a.data(), 0);
  p.m_bkRule = 1;
  p.m_bkTimeEnd = golden::kT - 1;
  p.m_bkFreqEnd = golden::kF - 1;
  // The rule is called directly on the trial, so p needs no dataset list, and m_removeBackground
  // can stay unset.
  ASSERT_EQ(p.bkGrdPowerOffset_AC2M(d.data->getCurrentTrialPt()), 1);
  const Values r = d.part(0, 2, 0);
  EXPECT_EQ(r[0], 2);
  EXPECT_EQ(r[1], -2);
  EXPECT_EQ(r[2], 0);
  EXPECT_EQ(r[3], 0);
}

// The window ends are inclusive indices: with kT rows, kT - 1 is the largest accepted and kT is
// refused with a message and a 0.
TEST(OscillationBackground, WindowLimits) {
  testsupport::MessageBoxRecorder boxes;
  Dataset d(1);
  COscillationProcessTimFreqSpctmqv p = backgroundRun(d, 2);
  p.m_bkTimeEnd = golden::kT - 1;  // the last row is accepted
  EXPECT_EQ(p.bkGrdDcOffset_AC2M(d.data->getCurrentTrialPt()), 1);
  p.m_bkTimeEnd = golden::kT;
  EXPECT_EQ(p.bkGrdDcOffset_AC2M(d.data->getCurrentTrialPt()), 0);
  // The time window is made valid again so that the next refusal can come only from the frequency
  // window.
  p.m_bkTimeEnd = 1;
  p.m_bkFreqEnd = golden::kF;
  EXPECT_EQ(p.bkGrdDcOffset_AC2M(d.data->getCurrentTrialPt()), 0);
  // Comparing the whole list also proves that the accepted call showed no message. It is checked
  // before the run below, which may add messages of its own.
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Selected background-time-window is too large!",
                                                 "Selected background-frequency-window is too large!"}));
  // A run whose only trial is refused is a failure, not a success with 0 trials.
  p.m_bkFreqEnd = golden::kF + 4;
  EXPECT_EQ(p.startOscillationProcess(), 0);
  EXPECT_EQ(p.m_processed, 0);
  EXPECT_EQ(d.data->getProcessing(), 0);
}

TEST(OscillationOffsetTrend, MatchNumpyOnEveryLayer) {
  const struct {
    const char* name;
    bool trend;
    int rangeMode;
    const double* want;
  } cases[] = {{"DC over rows 1..3", false, 1, golden::kDcRange},
               {"trend over rows 1..3", true, 1, golden::kTrendRange},
               {"trend over the epoch", true, 0, golden::kTrendAll}};
  for (const auto& k : cases) {
    Dataset d(1);
    COscillationProcessTimFreqSpctmqv p;
    // The conditional picks which of the two flags is set, so each case runs either offset or
    // trend removal, not both.
    p.m_pDataSetList = &d.list;
    (k.trend ? p.m_removeTrend : p.m_removeDc) = 1;
    // Mode 1 uses the rows from rangeStart to rangeEnd and mode 0 the whole epoch. Both bounds are
    // set in every case, so the epoch case also shows that mode 0 ignores them.
    p.m_rangeMode = k.rangeMode;
    p.m_offset.rangeStart = golden::kR0;
    p.m_offset.rangeEnd = golden::kR1;
    ASSERT_EQ(p.startOscillationProcess(), 1) << k.name;
    for (int part : {0, 1, 2}) expectNear(d.part(0, 0, part), k.want, std::string(k.name) + " active");
    EXPECT_EQ(d.part(0, 0, 3), Values(kN, 0.25)) << k.name << ": phase";
  }
}

// m_processed counts passes, not distinct trials: trial 2 is marked twice and gives 2, while marks
// -1 and 7 lie outside the three trials and add nothing. "all" includes the bad trial 1, and "all
// good" leaves it out.
TEST(OscillationRun, TrialSelections) {
  const struct {
    const char* name;
    int selection, goodOnly;
    std::vector<int> marks;
    int processed;
    std::vector<int> changed;
  } cases[] = {
      {"current", 0, 0, {}, 1, {0}},
      {"all", 1, 0, {}, 3, {0, 1, 2}},
      {"all good", 1, 1, {}, 2, {0, 2}},
      {"marks, twice in trial 2, outside skipped", 2, 0, {2, -1, 2, 7}, 2, {2}},
  };
  for (const auto& k : cases) {
    Dataset d(3);
    COscillationProcessTimFreqSpctmqv p = backgroundRun(d, 2);
    p.m_trialSelection = k.selection;
    p.m_goodTrialsOnly = k.goodOnly;
    CMarkerDataqv marker;
    for (int t : k.marks) marker.addClassifyTrial(t, 0, 0, 1, 1000, 0);
    if (k.selection == 2) p.m_pMarker = &marker;
    std::vector<CString> captions;
    p.m_progress = [&](const CString& s) { captions.push_back(s); };
    ASSERT_EQ(p.startOscillationProcess(), 1) << k.name;
    EXPECT_EQ(p.m_processed, k.processed) << k.name;
    // The walk leaves the last trial it opened current: the run holds it and its spectrum.
    EXPECT_TRUE(heldtrial::isCurrentTrial(*d.data, p.m_pTrial, d.data->getCurrentTrialIndx())) << k.name;
    ASSERT_NE(p.m_pTrial, nullptr);
    EXPECT_EQ(p.m_pSpctmTrial, p.m_pTrial->getSpctmTrialA(false)) << k.name;
    // This loop comes after the current-trial checks because part() fetches each trial in turn. A
    // trial counts as changed when its first result value is no longer kPrevious, the value the
    // fixture stored there.
    for (int t = 0; t < 3; ++t) {
      const bool changed = std::find(k.changed.begin(), k.changed.end(), t) != k.changed.end();
      EXPECT_EQ(d.part(t, 2, 0)[0] != golden::kPrevious, changed) << k.name << " trial " << t;
    }
    // Fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(captions.empty());
    EXPECT_NE(captions.back().Find("Spectral processing for"), -1) << k.name;
  }
}

// With one trial the selection is forced to 0, the current trial, before it is judged: neither the
// unknown value 5 nor "all" with recorded trials only keeps that trial from being processed.
TEST(OscillationRun, OneTrialIsAlwaysTheCurrentTrial) {
  Dataset d(1);
  COscillationProcessTimFreqSpctmqv p = backgroundRun(d, 2);
  p.m_trialSelection = 5;  // would be refused with more trials
  EXPECT_EQ(p.startOscillationProcess(), 1);
  EXPECT_EQ(p.m_processed, 1);
  // The one trial is the current trial for the trial check too: recorded trials only does not
  // skip it when it is virtual.
  CTrialIdentity identity = d.data->getTrialqv(0)->getTrialIdentity();
  identity.virtualTrial = 1;
  d.data->getTrialqv(0)->setTrialIdentity(identity);
  p.m_recordedTrialsOnly = 1;
  p.m_trialSelection = 1;
  EXPECT_EQ(p.startOscillationProcess(), 1);
  EXPECT_EQ(p.m_trialSelection, 0);
  EXPECT_EQ(p.m_processed, 1);
}

}  // namespace
