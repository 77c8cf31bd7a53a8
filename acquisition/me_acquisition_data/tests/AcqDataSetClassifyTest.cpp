// The classification layer of the acquired data set: pulse detectors on small trigger lines, the
// four scans over all trials with their questions, dialogs, names and merging, the stores by
// mark-line kind, recorded triggers, bad segments, reports, channel queries and reordering.
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data/tests/ChannelSamples.h"
#include "acquisition/me_acquisition_data/tests/DataSetFixture.h"
#include "core/markers/DlgTrigSetup.h"
#include "core/markers/MarkerData.h"
#include "testsupport/TestSupport.h"

using namespace datasettest;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;

namespace {

constexpr int kMEG = 100;
constexpr int kMEGRef = 10;
constexpr int kEEG = 302;
constexpr int kStim = 600;

// A data set of trials with a MEG channel "M1" and a trigger channel "STI" (channel 1) holding
// each trial's line; trial t is labelled "Trial<t>"; 1000 Hz.
void pulseDataSet(CMeAcqDataqv& d, const std::vector<std::vector<double>>& lines) {
  makeSlots(d, static_cast<int>(lines.size()));
  for (size_t t = 0; t < lines.size(); ++t) {
    CMeAcqTrialqv* trial = putTrial(d, static_cast<int>(t));
    // The MEG channel gets as many samples as the trigger line because the detectors walk the
    // length of the current channel; a shorter one would cut off pulses at the end of the line.
    trialtest::add(*trial, kMEG, "M1", std::vector<double>(lines[t].size(), 0.25));
    trialtest::add(*trial, kStim, "STI", lines[t]);
    trial->trialLabel.Format("Trial%d", static_cast<int>(t));
  }
  d.recordInfo.sampleRate = 1000.0;
  d.realTrialCount = static_cast<int>(lines.size());
}

// One mark flattened to plain numbers, so that whole scan results can be compared as vectors; both
// ends are sample indices and the end is inclusive.
struct Pulse {
  INT64 begin, end;
  INT64 code;
  int trial;
  // Exact equality over the four fields, in the form that EXPECT_EQ on vectors of Pulse needs.
  bool operator==(const Pulse& o) const {
    return std::tie(begin, end, code, trial) == std::tie(o.begin, o.end, o.code, o.trial);
  }
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of Pulse; without it a failed comparison would show raw bytes.
void PrintTo(const Pulse& p, std::ostream* os) {
  *os << "{" << p.begin << ".." << p.end << " code " << p.code << " trial " << p.trial << "}";
}

// Every mark of every class of the store, in order.
std::vector<Pulse> pulsesOf(const CMarkerManagerqv& store) {
  // The result follows the class order first and the mark order inside a class second, so expected
  // lists depend on the order in which a scan creates its classes, not on sample position.
  std::vector<Pulse> v;
  for (int i = 0; i < store.getTotalMarkqv(); ++i) {
    const CMarkerDataqv* cls = store.markerAt(i);
    for (INT_PTR k = 0; k < cls->m_arrMarkPts.GetSize(); ++k) {
      const MarkTrigClass* m = cls->pointAt(k);
      // The code is taken from the mark's own preValue and not from the class's m_nTrigValue,
      // which the tests check separately.
      v.push_back({m->ptBegin, m->ptEnd, m->preValue, m->trial});
    }
  }
  return v;
}

// What each trigger setup dialog showed; every one confirmed with OK.
struct SetupSeen {
  // The values are copied while the dialog is open, because the scan goes on to work with the
  // marker after the dialog has closed.
  CString name;
  bool withParams;
  CString description;  // as the dialog got it (its edit control keeps line ends as CR LF)
};

// Queues n handlers, one per expected dialog, and returns before any of them has run. The handlers
// keep a reference to seen, so the vector must stay alive until the scan under test has returned.
void confirmSetups(DialogScript& script, int n, std::vector<SetupSeen>& seen) {
  for (int i = 0; i < n; ++i)
    script.then([&seen](CDialog& dlg) {
      auto* setup = dynamic_cast<CDlgTrigSetup*>(&dlg);
      // A failed assertion leaves just this handler, before the click on OK; the test body itself
      // goes on.
      ASSERT_TRUE(setup && setup->m_pMarker);
      seen.push_back({setup->m_pMarker->m_strName, setup->m_pScanParam != nullptr, setup->m_pMarker->m_strComments});
      testsupport::clickButton(dlg, IDOK);
    });
}

// Two pulses of value 5, at samples 2..4 and at 6. The sum is 20 over 8 samples, so the mean is
// 2.5 and every sample lies exactly 2.5 away from it, while the minimum is 0.
const std::vector<double> kLine = {0, 0, 5, 5, 5, 0, 5, 0};

}  // namespace

// Pulse detectors.

TEST(AcqDataSetTrigScan, DetectorsFindPulsesOnTheirPreparedSamplesWithoutChangingTheTrial) {
  // The sum is 7, so the mean is 0.875: -6 lies 6.875 away and 9 lies 8.125 away, both over the
  // threshold of 3, while the baseline of 2 lies 1.125 away. The absolute values are 2 2 6 6 2 9 2
  // 2, with minimum 2 and mean 3.875.
  const std::vector<double> line = {2, 2, -6, -6, 2, 9, 2, 2};
  using Detector = int (CMeAcqDataqv::*)(CMarkerManagerqv&, CMeAcqTrialqv*, TrigScanParam*);
  const struct {
    const char* name;
    Detector detector;
    // The basic detector reports the recorded value as code, -6 or 9. The others report the
    // prepared value: less the minimum, 6 gives 4 and 9 gives 7; less the mean, 6 gives 2.125,
    // which misses the threshold, and 9 gives 5.125, cut to code 5.
    std::vector<Pulse> pulses;
    // The statistics describe the prepared samples. In the mean form, values below the mean count
    // as 0: (2.125 + 2.125 + 5.125) / 8 = 1.171875, with a minimum of 0 and not -1.875.
    const char* report;
  } cases[] = {
      {"basic: distance from the mean", &CMeAcqDataqv::getTrialTriggers, {{2, 3, -6, 0}, {5, 5, 9, 0}},
       "Data points:8 (Min -6.000000000; Mean 0.875000000;  Max 9.000000000; MaxAbsValue 9.000000000 \n)"},
      {"absolute values less their minimum", &CMeAcqDataqv::getTrialTrigAbsDc, {{2, 3, 4, 0}, {5, 5, 7, 0}},
       "Data points:8 (Min 0.000000000; Mean 1.875000000;  Max 7.000000000; MaxAbsValue 7.000000000 \n)"},
      {"absolute values less their mean", &CMeAcqDataqv::getTrialTrigAbsDcM, {{5, 5, 5, 0}},
       "Data points:8 (Min 0.000000000; Mean 1.171875000;  Max 5.125000000; MaxAbsValue 5.125000000 \n)"},
      {"the same detector by its other name", &CMeAcqDataqv::getTrialTrigPro, {{5, 5, 5, 0}},
       "Data points:8 (Min 0.000000000; Mean 1.171875000;  Max 5.125000000; MaxAbsValue 5.125000000 \n)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMeAcqDataqv d;
    pulseDataSet(d, {line});
    // The threshold is changed in a copy, so the parameters stored in the data set keep their
    // value.
    TrigScanParam param = d.trigManager.m_trigScanParam;
    param.dThreshold = 3.0;
    CMarkerManagerqv scratch;
    // With a null trial the detector takes the trial from the data set, here Trial0, as the
    // description below confirms. The return value is the number of pulses found.
    EXPECT_EQ((d.*c.detector)(scratch, nullptr, &param), static_cast<int>(c.pulses.size()));
    EXPECT_EQ(pulsesOf(scratch), c.pulses);
    EXPECT_EQ(scratch.m_strDescription, CString("Trial0\n") + CString(c.report));
    // Channel index 1 is the trigger line "STI"; the index is kept both in the class and in its
    // mark.
    for (int i = 0; i < scratch.getTotalMarkqv(); ++i) {
      EXPECT_EQ(scratch.markerAt(i)->m_nAuxIndex, 1);
      EXPECT_EQ(scratch.markerAt(i)->m_nPostRangeWidth, 1);
      EXPECT_EQ(scratch.markerAt(i)->pointAt(0)->channel, 1);
    }
    // The trigger samples stay as recorded, in both arrays.
    EXPECT_EQ(wave(*d.trials[0]->channels[1]), line);
    EXPECT_EQ(backup(*d.trials[0]->channels[1]), line);
  }
}

TEST(AcqDataSetTrigScan, PulsesOfOneValueGiveOneClassEachWithStartAndEnd) {
  CMeAcqDataqv d;
  pulseDataSet(d, {kLine});
  // At 1000 Hz a sample index and its time in milliseconds are the same number, which would hide a
  // missing conversion. At 250 Hz a sample lasts 4 ms, so sample 2 must give 8 ms and sample 4
  // must give 16 ms.
  d.recordInfo.sampleRate = 250.0;
  CMarkerManagerqv scratch;
  // Both pulses have value 5, yet a detector on one trial makes a class for each; gathering by
  // value happens in the scans over all trials.
  ASSERT_EQ(d.getTrialTrigAbsDc(scratch, d.trials[0], &d.trigManager.m_trigScanParam), 2);
  const MarkTrigClass* first = scratch.markerAt(0)->pointAt(0);
  const MarkTrigClass* second = scratch.markerAt(1)->pointAt(0);
  EXPECT_EQ(scratch.markerAt(0)->m_nTrigValue, 5);
  EXPECT_EQ(scratch.markerAt(1)->m_nTrigValue, 5);
  EXPECT_EQ(std::make_tuple(first->ptBegin, first->ptEnd, first->timeBegin, first->timeEnd),
            std::make_tuple(INT64{2}, INT64{4}, 2000.0 / 250.0, 4000.0 / 250.0));
  // A pulse of one sample ends where it starts.
  EXPECT_EQ(std::make_tuple(second->ptBegin, second->ptEnd, second->timeBegin, second->timeEnd),
            std::make_tuple(INT64{6}, INT64{6}, 6000.0 / 250.0, 6000.0 / 250.0));
  EXPECT_EQ(first->secondValue, 5);
}

TEST(AcqDataSetTrigScan, TheWalkCoversTheCurrentChannelButNoTriggerLineBeyondItsEnd) {
  CMeAcqDataqv d;
  makeSlots(d, 1);
  CMeAcqTrialqv* t = putTrial(d, 0);
  // The six samples of this channel set the length of the walk, since it is made the current
  // channel below.
  trialtest::add(*t, kMEG, "M1", std::vector<double>(6, 0.0));
  trialtest::add(*t, kStim, "STI", {0, 0, 3, 0, 0, 0, 0, 4});  // longer than the current channel
  trialtest::add(*t, kStim, "ST2", {0, 3});                    // shorter
  t->currentChannel = 0;
  d.recordInfo.sampleRate = 1000.0;
  CMarkerManagerqv scratch;
  EXPECT_EQ(d.getTrialTrigAbsDc(scratch, t, &d.trigManager.m_trigScanParam), 2);
  // The 4 at sample 7 of "STI" lies past the six walked samples and is not found. "ST2" ends after
  // two samples, and its pulse at sample 1 is closed there. The marks come channel by channel,
  // which is why sample 2 stands before sample 1.
  EXPECT_EQ(pulsesOf(scratch), (std::vector<Pulse>{{2, 2, 3, 0}, {1, 1, 3, 0}}));
  t->currentChannel = 7;  // outside the channels: nothing is walked
  CMarkerManagerqv none;
  EXPECT_EQ(d.getTrialTrigAbsDc(none, t, &d.trigManager.m_trigScanParam), 0);
  CMeAcqTrialqv empty;
  // A trial without channels gives 0 even with null scan parameters.
  EXPECT_EQ(d.getTrialTriggers(scratch, &empty, nullptr), 0);
}

// Scans over all trials.

TEST(AcqDataSetTrigCheck, PulsesOfAllTrialsGatherByValueAndNeverContinueAcrossTrials) {
  MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  // Trial 0 ends inside a pulse of 5 and trial 1 starts with one, which would merge into one mark
  // if the pulse state were carried over. Trial 2 has no pulse, and trial 3 has one at each edge.
  pulseDataSet(d, {{0, 0, 0, 5, 5}, {5, 5, 0, 8, 0}, {0, 0, 0, 0, 0}, {5, 0, 0, 0, 5}});
  DialogScript script;
  std::vector<SetupSeen> seen;
  // One dialog is for the template and one for each of the two resulting classes, of values 5 and
  // 8.
  confirmSetups(script, 3, seen);
  // The result 1 reports a completed scan, not a count: two classes come out of it.
  ASSERT_EQ(d.checkTrigAbsDc(true), 1);
  EXPECT_EQ(script.runs(), 3);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Would you like to delete the old triggers?")});
  ASSERT_EQ(d.trigManager.getTotalMarkqv(), 2);
  const struct {
    const char* name;
    INT64 value;
    int number;
    INT64 repeats;
    std::vector<Pulse> pulses;
  } expected[] = {{"ScnTrig5", 5, 1, 4, {{3, 4, 5, 0}, {0, 1, 5, 1}, {0, 0, 5, 3}, {4, 4, 5, 3}}},
                  {"ScnTrig8", 8, 2, 1, {{3, 3, 8, 1}}}};
  for (int i = 0; i < 2; ++i) {
    const CMarkerDataqv* cls = d.trigManager.markerAt(i);
    // The class goes through a store of its own so that pulsesOf can read it. A heap copy is
    // added, because adding cls itself would put one object into two stores.
    CMarkerManagerqv one;
    auto* copy = new CMarkerDataqv;
    *copy = *cls;
    one.addMarker(copy);
    EXPECT_EQ(pulsesOf(one), expected[i].pulses);
    EXPECT_EQ(cls->m_strName, CString(expected[i].name));
    EXPECT_EQ(cls->m_strSourceName, CString(expected[i].name));  // the label
    EXPECT_EQ(cls->m_nTrigValue, expected[i].value);
    EXPECT_EQ(cls->m_nSourceValue, expected[i].value);
    EXPECT_EQ(cls->m_nMainClass, 100);  // not bit-coded
    // Classes are numbered from 1 in the order in which their values first appear over the trials.
    EXPECT_EQ(cls->m_nSubType, expected[i].number);
    // The repeat count equals the number of marks: value 5 occurs once in trial 0, once in trial 1
    // and twice in trial 3.
    EXPECT_EQ(cls->m_nTrialCount, expected[i].repeats);
    EXPECT_EQ(cls->m_nAuxIndex, 1);
  }
  for (int t = 0; t < 4; ++t) EXPECT_EQ(backup(*d.trials[t]->channels[1]), wave(*d.trials[t]->channels[1]));
  // Comparing the two arrays with each other would not notice the same change in both, so one
  // trial is also compared with its input.
  EXPECT_EQ(wave(*d.trials[1]->channels[1]), (std::vector<double>{5, 5, 0, 8, 0}));
  // The scan moves the current trial along and leaves it on the last one; a caller that needs the
  // former trial has to restore it.
  EXPECT_EQ(d.currentTrial, 3);
}

TEST(AcqDataSetTrigCheck, TheFourEntriesDifferInQuestionDialogsNamesAndDescriptions) {
  using Entry = int (CMeAcqDataqv::*)(bool);
  // checkTrig uses the absolute values less their mean: each 5 becomes 2.5 and each 0 stays 0, so
  // the mean is 4 * 2.5 / 8 = 1.25. The code 2.5 is cut to 2, hence the name "Pre2".
  const CString meanReport("Trial0\nData points:8 (Min 0.000000000; Mean 1.250000000;  Max 2.500000000; "
                           "MaxAbsValue 2.500000000 \n)");
  // Less their minimum of 0 the samples stay as they are, so the mean is 20 / 8 = 2.5, the maximum
  // is 5 and the name is "Pre5".
  const CString miniReport("Trial0\nData points:8 (Min 0.000000000; Mean 2.500000000;  Max 5.000000000; "
                           "MaxAbsValue 5.000000000 \n)");
  const struct {
    const char* entry;
    Entry scan;
    const char* question;
    bool templateParams, classParams;
    const char* name;
    CString description;
  } cases[] = {
      {"checkTrig", &CMeAcqDataqv::checkTrig, "Data may be averaged, would you  like to continue?", true, false, "Pre2",
       meanReport},
      {"checkTrigAbsDc", &CMeAcqDataqv::checkTrigAbsDc, "Data may be averaged!   Would you  like to continue?", true,
       false, "ScnTrig5", CString("Non")},
      {"checkTrigAbsDcM", &CMeAcqDataqv::checkTrigAbsDcM, "Data are averaged, Would you like to continue?", false, false,
       "ScnTrig2", CString("Non")},
      {"checkTrigPro", &CMeAcqDataqv::checkTrigPro, "Data may be averaged, Would you like to continue?", true, true,
       "Pre5", miniReport},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    CMeAcqDataqv d;
    pulseDataSet(d, {kLine});
    // A count of averaged trials makes the scan ask before it starts; the scans that leave this
    // field alone go straight to the question about old triggers.
    d.recordInfo.trials4Avrg = 3;
    // The base name shows up in the class names of checkTrig and checkTrigPro, while the other two
    // entries name their classes "ScnTrig" whatever is set here.
    d.trigManager.m_trigScanParam.strBaseName = "Pre";
    d.trigManager.m_trigScanParam.nScanMethod = 2;  // checkTrigPro: absolute values less their minimum
    {
      MessageBoxRecorder boxes;
      // Answering no ends the scan with 0 before any setup dialog opens; the script holds no
      // handler for one.
      boxes.answer(IDNO);
      DialogScript none;
      EXPECT_EQ((d.*c.scan)(true), 0);
      EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(c.question)});
      EXPECT_EQ(boxes.types(), std::vector<UINT>{MB_YESNO});
    }
    MessageBoxRecorder boxes;
    // The answers are used in the order of the questions: yes to continuing, then no to deleting
    // the old triggers.
    boxes.answer(IDYES);
    boxes.answer(IDNO);
    DialogScript script;
    std::vector<SetupSeen> seen;
    // Two dialogs are enough although the line has two pulses, because both have the same code and
    // end up in one class with a repeat count of 2.
    confirmSetups(script, 2, seen);
    ASSERT_EQ((d.*c.scan)(true), 1);
    EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString(c.question), CString("Would you like to delete the old triggers?")}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, CString("ScanTrig"));
    EXPECT_EQ(seen[0].withParams, c.templateParams);
    EXPECT_EQ(seen[1].name, CString(c.name));
    EXPECT_EQ(seen[1].withParams, c.classParams);
    ASSERT_EQ(d.trigManager.getTotalMarkqv(), 1);
    EXPECT_EQ(d.trigManager.markerAt(0)->m_nTrialCount, 2);
    EXPECT_EQ(seen[1].description, c.description);
    EXPECT_EQ(wave(*d.trials[0]->channels[1]), kLine);
  }
}

TEST(AcqDataSetTrigCheck, TheProEntryChoosesItsDetectorByTheScanMethod) {
  // On 0 0 5 5 5 0 5 0 with threshold 1: every sample is 2.5 from the mean (basic, one pulse of
  // code 0), 2.5 above the mean of the absolute values (code 2) or 5 above their minimum (code 5).
  const struct {
    int method;
    // Methods 1 and 3 lead to the same detector. Methods 4 and -1 run none, and the scan then ends
    // without a class. For method 0 all eight samples pass the threshold, so the single pulse
    // starts at sample 0 and takes its value 0 as code.
    std::vector<INT64> values;
  } cases[] = {{0, {0}}, {1, {2}}, {2, {5}}, {3, {2}}, {4, {}}, {-1, {}}};
  for (const auto& c : cases) {
    CMeAcqDataqv d;
    pulseDataSet(d, {kLine});
    d.trigManager.m_trigScanParam.nScanMethod = c.method;
    MessageBoxRecorder boxes;
    DialogScript script;
    std::vector<SetupSeen> seen;
    // The template dialog comes even when no class follows, so the script needs one handler more
    // than there are values.
    confirmSetups(script, 1 + static_cast<int>(c.values.size()), seen);
    ASSERT_EQ(d.checkTrigPro(true), 1);
    std::vector<INT64> values;
    for (int i = 0; i < d.trigManager.getTotalMarkqv(); ++i) values.push_back(d.trigManager.markerAt(i)->m_nTrigValue);
    EXPECT_EQ(values, c.values) << "method " << c.method;
  }
}

TEST(AcqDataSetTrigCheck, BitCodedValuesAreNamedByTheirHighestBit) {
  // The value 8 has only its fourth bit set, counted from 1. Bit-coded data therefore give class 4
  // and "ScnTrig4"; otherwise the class is the fixed 100 and the name carries the value itself.
  for (int coded : {1, 0}) {
    CMeAcqDataqv d;
    pulseDataSet(d, {{0, 8, 8, 0}});
    d.recordInfo.deviceValue = coded;
    MessageBoxRecorder boxes;
    DialogScript script;
    std::vector<SetupSeen> seen;
    confirmSetups(script, 2, seen);
    ASSERT_EQ(d.checkTrigAbsDc(true), 1);
    ASSERT_EQ(d.trigManager.getTotalMarkqv(), 1);
    EXPECT_EQ(d.trigManager.markerAt(0)->m_nMainClass, coded ? 4 : 100);
    EXPECT_EQ(d.trigManager.markerAt(0)->m_strName, CString(coded ? "ScnTrig4" : "ScnTrig8"));
  }
}

TEST(AcqDataSetTrigCheck, KnownTriggersAreKeptWithoutForceAndDeletedOnRequest) {
  CMeAcqDataqv d;
  pulseDataSet(d, {kLine});
  // Three triggers are put in by hand, so the 3 returned below can only be the existing count: a
  // scan of this line would give a single class.
  for (int i = 0; i < 3; ++i) d.trigManager.addTrigger(40 + i, 1, 0, 1);
  {
    MessageBoxRecorder boxes;
    DialogScript none;  // any dialog would fail the test
    EXPECT_EQ(d.checkTrigPro(false), 3);
    EXPECT_TRUE(boxes.texts().empty());
  }
  MessageBoxRecorder boxes;
  // The single question here is the one about deletion, since no averaging is recorded. After a
  // yes, the three earlier triggers must be gone.
  boxes.answer(IDYES);
  DialogScript script;
  std::vector<SetupSeen> seen;
  confirmSetups(script, 2, seen);
  ASSERT_EQ(d.checkTrigAbsDcM(true), 1);
  ASSERT_EQ(d.trigManager.getTotalMarkqv(), 1);
  // 5 less the mean 2.5 is 2.5, cut to 2.
  EXPECT_EQ(d.trigManager.markerAt(0)->m_nTrigValue, 2);
  CMeAcqDataqv empty;
  EXPECT_EQ(empty.checkTrig(true), 0);
  EXPECT_EQ(d.checkTrig_bk01(true), 1);
}

// Stores.

TEST(AcqDataSetStores, MarkLineKindsChooseTheStores) {
  MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  // The position in this list is the mark-line kind, so the order is what the test checks and must
  // not be rearranged.
  const std::vector<CMarkerManagerqv*> stores = {&d.trigManager,    &d.markerManager, &d.segmentManager,
                                                 &d.classManager,   &d.thresholdMarks, &d.patternMarks,
                                                 &d.select4Move,    &d.aiWave2Disease};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(d.getShowMarkLineManager(k), stores[static_cast<size_t>(k)]) << k;
    // The kind -1 stands for the kind asked for last, so each call with a real kind also sets what
    // later calls with -1 return.
    EXPECT_EQ(d.getShowMarkLineManager(-1), stores[static_cast<size_t>(k)]) << k;
  }
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(d.getShowMarkLineManager(9), nullptr);
  // The unknown kind 9 has been remembered as well, so -1 fails in the same way and brings a
  // second message. It takes a call with a valid kind to make -1 usable again.
  EXPECT_EQ(d.getShowMarkLineManager(-1), nullptr);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>(2, CString("Wrong Mark Line type!?"))));
  EXPECT_EQ(d.markLineKind, 9);

  // Each pair holds a group number and the mark-line kind it leads to, and the kind is the index
  // in the list of stores above: group 300 gives kind 2, the segment store.
  const std::pair<int, int> groups[] = {{1, 1}, {100, 0}, {200, 3}, {300, 2}, {360, 4}, {366, 5}, {460, 6}};
  for (const auto& g : groups) EXPECT_EQ(d.getTRIGMRK_GRPID2MK_LINE_TYPE(g.first), g.second) << g.first;
  boxes.clear();
  // Group numbers must match exactly; 301 is not taken as part of 300.
  EXPECT_EQ(d.getTRIGMRK_GRPID2MK_LINE_TYPE(301), -1);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Wrong Trigger Mark Group ID!?")});
}

TEST(AcqDataSetStores, RecordedTriggersAreCopiedBothWays) {
  MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  EXPECT_EQ(d.setTrig2Record(), 0);
  EXPECT_EQ(d.reloadTrigRecord(), 0);
  EXPECT_EQ(boxes.last(), CString("No recorded triggers can be found!"));
  d.trigManager.addTrigger(7, 1, 0, 1);
  d.trigManager.markerAt(0)->addClassifyTrial(0, 1, 5, 6, 1000.0, 0.0);
  ASSERT_EQ(d.setTrig2Record(), 1);
  // The working store is emptied first, so the trigger found after the reload must come from the
  // record.
  d.trigManager.cleanMarks();
  ASSERT_EQ(d.reloadTrigRecord(), 1);
  ASSERT_EQ(d.trigManager.getTotalMarkqv(), 1);
  EXPECT_EQ(d.trigManager.markerAt(0)->m_nTrigValue, 7);
  EXPECT_EQ(d.trigManager.markerAt(0)->pointAt(0)->ptBegin, 5);
  EXPECT_NE(d.trigManager.markerAt(0), d.trigRecord.markerAt(0));  // copies, not shared classes
}

TEST(AcqDataSetStores, TriggerChannelDcRemovalTouchesTriggerChannelsOnly) {
  CMeAcqDataqv d;
  pulseDataSet(d, {{1, 3, 5, 7}, {2, 2, 2, 2}});
  MessageBoxRecorder boxes;
  // The mean of 1 3 5 7 is 4, which leaves -3 -1 1 3, and a constant line becomes zero. Both
  // trials are changed, but just in the working samples: the backup keeps the recorded values.
  ASSERT_EQ(d.trigChannelDcoff(0), 1);
  EXPECT_EQ(wave(*d.trials[0]->channels[1]), (std::vector<double>{-3, -1, 1, 3}));
  EXPECT_EQ(backup(*d.trials[0]->channels[1]), (std::vector<double>{1, 3, 5, 7}));
  EXPECT_EQ(wave(*d.trials[1]->channels[1]), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(wave(*d.trials[0]->channels[0]), (std::vector<double>(4, 0.25)));
  d.recordInfo.trials4Avrg = 1;
  boxes.answer(IDNO);
  EXPECT_EQ(d.trigChannelDcoff(1), 0);
  EXPECT_EQ(boxes.last(), CString("Data may be averaged, Would you like to continue?"));
}

// Bad segments.

TEST(AcqDataSetBadSegments, SegmentsGoIntoOneClassOfNumber302) {
  CMeAcqDataqv d;
  pulseDataSet(d, {kLine, kLine, kLine});
  // Without a trial argument the segment goes to the current trial, here 0. At 1000 Hz its points
  // and its times are the same numbers.
  ASSERT_EQ(d.addTrialBadSegment(100.0, 200.0), 1);
  ASSERT_EQ(d.segmentManager.getTotalMarkqv(), 1);
  const CMarkerDataqv* cls = d.segmentManager.markerAt(0);
  EXPECT_EQ(cls->m_nSubType, 302);
  EXPECT_EQ(d.segmentManager.m_strDescription, CString("Bad_segment"));
  const MarkTrigClass* m = cls->pointAt(0);
  EXPECT_EQ(std::make_tuple(m->trial, m->ptBegin, m->ptEnd, m->timeBegin, m->timeEnd),
            std::make_tuple(0, INT64{100}, INT64{200}, 100.0, 200.0));
  const struct {
    int trial;
    int result;
    int markTrial;
  } cases[] = {{2, 1, 2}, {9, 1, 2}, {-1, 1, 2}, {0, 1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(d.addTrialBadSegment(c.trial, 1.5, 2.5), c.result) << c.trial;
    EXPECT_EQ(cls->pointAt(cls->getTotalTrgMrkPts() - 1)->trial, c.markTrial) << c.trial;
    // The start 1.5 is cut to point 1, not rounded to 2.
    EXPECT_EQ(cls->pointAt(cls->getTotalTrgMrkPts() - 1)->ptBegin, 1) << c.trial;
  }
  EXPECT_EQ(d.segmentManager.getTotalMarkqv(), 1);
  // The current trial is set to 2 so that its change to 0 can be seen. Unlike -1, the index -4 is
  // refused: no mark is added, and the total stays at the first segment plus the four cases.
  d.currentTrial = 2;
  EXPECT_EQ(d.addTrialBadSegment(-4, 1.0, 2.0), 0);
  EXPECT_EQ(d.currentTrial, 0);
  EXPECT_EQ(cls->getTotalTrgMrkPts(), 5);
}

// Channel queries.

TEST(AcqDataSetChannelQueries, CountsOfTheCurrentTrial) {
  CMeAcqDataqv d;
  makeSlots(d, 1);
  CMeAcqTrialqv* t = putTrial(d, 0);
  for (int kind : {kMEG, kMEG, kMEGRef, kEEG, kStim, 101}) trialtest::add(*t, kind, "C");
  // The shared channel flags are set up here, so this has to come before the single flags are
  // changed below.
  ASSERT_EQ(d.checkInitChnlParam(t), 1);
  d.goodChnl[1] = 0;
  d.showChnl[5] = 0;
  d.showChnl[3] = 0;
  EXPECT_EQ(d.getTotalMEGChannel(false, false), 3);  // 0, 1 and the reference; 5 is hidden
  EXPECT_EQ(d.getTotalMEGChannel(true, false), 2);
  EXPECT_EQ(d.getTotalMEGChannelMeasure(false), 3);
  EXPECT_EQ(d.getTotalMEGChannelMeasure(true), 2);
  EXPECT_EQ(d.getTotalChnlMonit(false), 6);
  // With true, hidden channels are left out: six less channels 3 and 5. The bad channel 1 still
  // counts, because it is shown.
  EXPECT_EQ(d.getTotalChnlMonit(true), 4);

  EXPECT_EQ(d.showAllBadChannels(false), 1);
  // Hiding the bad channels clears the flag of channel 1 and leaves the others alone, so 3 and 5
  // stay hidden for their own reason.
  EXPECT_EQ(std::vector<int>(d.showChnl, d.showChnl + 6), (std::vector<int>{1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(d.showAllBadChannels(true), 1);
  EXPECT_EQ(d.showChnl[1], 1);

  uint32_t type = 0;
  bool shown = false;
  // The last argument picks the trial: -1 takes the current one, and 1 lies outside this set of
  // one trial and gives 0.
  EXPECT_EQ(d.getChannelType(type, shown, 4, -1), 1);
  EXPECT_EQ(type, static_cast<uint32_t>(kStim));
  EXPECT_EQ(d.getChannelType(type, shown, 4, 1), 0);

  CMeAcqDataqv none;
  EXPECT_EQ(none.getTotalChnlMonit(false), 0);
  EXPECT_EQ(none.showAllBadChannels(true), 0);
}

TEST(AcqDataSetChannelQueries, PeakChannel) {
  CMeAcqDataqv d;
  makeSlots(d, 1);
  CMeAcqTrialqv* t = putTrial(d, 0);
  // The peaks are compared by absolute value: -9 in A at sample 2, 10 in B at sample 4 and 8 in C
  // at sample 3. At sample 1, B and C tie with 5 and -5.
  trialtest::add(*t, kMEG, "A", {0, 1, -9, 0, 0});
  trialtest::add(*t, kMEG, "B", {0, 5, 0, 0, 10});
  trialtest::add(*t, kMEG, "C", {0, -5, 0, 8, 0});
  d.checkInitChnlParam(t);
  const struct {
    INT64 first, last;
    bool shownOnly;
    const char* name;  // findPeakChnl_RN: last excluded
    int index;         // findPeakChnl_RID: last included
  } cases[] = {
      {0, 4, false, "A", 1},  // -9 at 2 against 10 at 4, which only the index form reads
      {1, 1, false, "A", 1},  // no sample: channel 0; the one sample: 5 of B before -5 of C
      {3, 3, false, "A", 2},
      {0, 9, false, "A", 1},    // the last sample clamped into the trial
      {-1, -1, false, "B", 0},  // the selection 1 .. 2
  };
  d.selectBegin = 1;
  d.selectEnd = 2;
  for (const auto& c : cases) {
    EXPECT_EQ(d.findPeakChnl_RN(c.first, c.last, false, c.shownOnly), CString(c.name)) << c.first << ".." << c.last;
    EXPECT_EQ(d.findPeakChnl_RID(c.first, c.last, false, c.shownOnly), c.index) << c.first << ".." << c.last;
  }
  d.showChnl[0] = 0;
  t->currentChannel = 0;
  // With A hidden and sample 4 excluded, the 8 of C beats the 5 of B. The third argument makes the
  // found channel the current one.
  EXPECT_EQ(d.findPeakChnl_RN(0, 4, true, true), CString("C"));
  EXPECT_EQ(t->currentChannel, 2);
  CMeAcqDataqv none;
  EXPECT_EQ(none.findPeakChnl_RN(0, 1, false, false), CString("Unknown Trial"));
  EXPECT_EQ(none.findPeakChnl_RID(0, 1, false, false), 0);
}

TEST(AcqDataSetChannelQueries, ChannelReordering) {
  const struct {
    const char* name;
    // With move set, the channel is taken out and put in again at the target, and those between
    // shift by one; with 0 the two channels change places. A target past the end counts as the
    // last position, so 5 gives index 4.
    int from, to, move;
    int result;
    std::string order;
    // The current channel follows the moved one to its new position; when nothing moves it stays
    // at 0.
    int current;
  } cases[] = {
      {"move the first past the end", 0, 5, 1, 1, "BCDEA", 4},
      {"move the last to the front", 4, 0, 1, 1, "EABCD", 0},
      {"move inside", 1, 3, 1, 1, "ACDBE", 3},
      {"swap", 0, 3, 0, 1, "DBCAE", 3},
      {"same place", 2, 2, 1, 1, "ABCDE", 0},
      {"from outside", 5, 1, 1, 0, "ABCDE", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMeAcqDataqv d;
    makeSlots(d, 2);
    for (int i = 0; i < 2; ++i) {
      CMeAcqTrialqv* t = putTrial(d, i);
      for (const char* n : {"A", "B", "C", "D", "E"}) trialtest::add(*t, kMEG, n);
      t->currentChannel = 0;
    }
    // Trial 1 is reordered and trial 0 serves as the control that must keep its order.
    d.currentTrial = 1;
    EXPECT_EQ(d.changeChannelOrderID(c.from, c.to, c.move, 0), c.result);
    std::string order, untouched;
    for (int i = 0; i < 5; ++i) {
      order += d.trials[1]->channels[i]->showName.toUtf8();
      untouched += d.trials[0]->channels[i]->showName.toUtf8();
    }
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(untouched, "ABCDE");
    EXPECT_EQ(d.trials[1]->channelCount, 5);
    EXPECT_EQ(d.trials[1]->currentChannel, c.current);
    // Over all trials a trial that cannot take the change is left alone.
    EXPECT_EQ(d.changeChannelOrderID(c.from, c.to, c.move, 1), 1);
  }
  CMeAcqDataqv d;
  makeSlots(d, 3);
  // Slot 1 gets no trial, so the loop over all trials has to cope with a gap.
  for (int i : {0, 2}) {
    CMeAcqTrialqv* t = putTrial(d, i);
    for (const char* n : {"A", "B", "C"}) trialtest::add(*t, kMEG, n);
  }
  ASSERT_EQ(d.changeChannelOrderID(0, 2, 1, 1), 1);  // the empty slot is passed over
  for (int i : {0, 2}) EXPECT_EQ(d.trials[i]->channels[2]->showName.toUtf8(), "A");
}

// The good, shown and selected flags shared by all trials go with their channels, once however
// many trials were reordered; when only the current one of several trials is reordered they stay
// with the positions, which the other trials still hold in the old order.
TEST(AcqDataSetClassify, ChannelFlagsFollowTheChannelOrder) {
  struct Case {
    int from, to, move, allTrials, slots;
    // B starts at position 1, so "1011" means the flags did not move. Moving A from 0 to 2 gives B
    // C A D and "0111"; if the flags moved once per trial, two trials would give "1101".
    const char* good;  // the good flag at positions 0..3 ("1" good); B starts bad
  } cases[] = {{0, 2, 1, 0, 2, "1011"}, {0, 2, 1, 0, 1, "0111"}, {0, 2, 1, 1, 2, "0111"},
               {3, 0, 1, 1, 2, "1101"}, {0, 3, 0, 1, 2, "1011"}, {1, 1, 1, 1, 2, "1011"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " move " << c.move << " all " << c.allTrials
                                    << " slots " << c.slots);
    CMeAcqDataqv d;
    makeSlots(d, c.slots);
    for (int i = 0; i < c.slots; ++i) {
      CMeAcqTrialqv* t = putTrial(d, i);
      for (const char* n : {"A", "B", "C", "D"}) trialtest::add(*t, kMEG, n);
    }
    // One call is enough for both trials, because the flags belong to the data set and not to a
    // trial.
    ASSERT_EQ(d.checkInitChnlParam(d.trials[0]), 1);
    d.setGoodChnl4Alltrials(1, 0);  // B is bad
    d.setShowChnl4Alltrials(1, 0);
    ASSERT_EQ(d.changeChannelOrderID(c.from, c.to, c.move, c.allTrials), 1);
    std::string good, shown;
    for (int i = 0; i < 4; ++i) {
      good += d.isGoodChnl4Alltrials(i) ? '1' : '0';
      shown += d.isShowChnl4Alltrials(i) ? '1' : '0';
    }
    EXPECT_EQ(good, c.good);
    EXPECT_EQ(shown, c.good);
  }
}

// Reports.

TEST(AcqDataSetReports, TriggerReportsOverTheRealTrials) {
  MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  EXPECT_EQ(d.getTrialTrigInfoStd(), CString("No Trial"));
  EXPECT_EQ(d.getTrialTrigInfoPro(), CString("No Trial"));
  EXPECT_EQ(boxes.texts(), (std::vector<CString>(2, CString("No Trials"))));
  pulseDataSet(d, {kLine, kLine});
  d.trigManager.addTrigger(5, 1, 0, 1);
  d.trigManager.addTrigger(9, 1, 0, 1);
  d.trigManager.markerAt(0)->m_strName = "T5";
  d.trigManager.markerAt(1)->m_strName = "T9";
  // Trial 0 gets a mark of both classes and trial 1 a mark of T5 alone, so the two trials give
  // different report lines.
  d.trigManager.markerAt(0)->addClassifyTrial(0, 1, 2, 4, 1000.0, 0.0);
  d.trigManager.markerAt(1)->addClassifyTrial(0, 1, 6, 6, 1000.0, 0.0);
  d.trigManager.markerAt(0)->addClassifyTrial(1, 1, 3, 3, 1000.0, 0.0);
  __int64 n = 0;
  const CString report = d.getTrialTrigInfoStd();
  const CString header("TrlID  TrigName  Time2SyncTrig(ms) Point2SyncTrig Repetition TrigName  Time2SyncTrig(ms) "
                       "Point2SyncTrig Repetition  TotalTrig \n");
  // The standard report is one header followed by the store's text for each trial in order; the
  // Pro report below joins the trial texts without a header.
  EXPECT_EQ(report, header + d.trigManager.getTrialAllTrigInfoStd(0, n) + d.trigManager.getTrialAllTrigInfoStd(1, n));
  EXPECT_EQ(d.getTrialTrigInfoPro(),
            d.trigManager.getTrialAllTrigInfoPro(0, n) + d.trigManager.getTrialAllTrigInfoPro(1, n));
  CMeAcqTrialqv* t = d.trials[0];
  // The label differs from the trigger's name in case, and the match must still succeed.
  t->trigMarkLabel = "t5";
  d.trigManager.markerAt(0)->m_strSourceName = "T5";
  EXPECT_EQ(d.isMarkTrig2TrlMatch(d.trigManager.markerAt(0), t), 1);
  EXPECT_EQ(d.isMarkTrig2TrlMatch(d.trigManager.markerAt(1), t), 0);
  EXPECT_EQ(d.isMarkTrig2TrlMatch(nullptr, t), 0);
}
