// Tests of the dataset's classification layer: the marker managers, trigger scans of small known
// trigger channels, the trigger checks over trials in files, recorded triggers, the trigger
// reports, bad segments and the channel queries.
#include "dataset/megdata/MEGData6Classify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/markers/DlgTrigSetup.h"
#include "core/markers/MarkerData.h"
#include "core/markers/TrigResources.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"
#include "ui/DlgRichInfo.h"

namespace {

// The trigger scans below pick up channels of type 600 and pass over type 100. Type 601 is another
// stimulus kind that they also pass over.
constexpr int kMEG = 100;
constexpr int kStim = 600;

// A dataset of `trials` trials in memory, channel c of every trial of type types[c], named
// "C<c>", with `samples` zero samples; trial t is named "Trial<t>"; `rate` Hz.
void build(CMEGData6Classify& d, int trials, const std::vector<int>& types, INT64 samples, double rate = 1000.0) {
  // A failed ASSERT returns from this helper only. The calling test runs on, so its first failure
  // is the one to read.
  ASSERT_EQ(d.initMEGData(trials, static_cast<int>(types.size()), samples), 1);
  for (int t = 0; t < trials; ++t) {
    CMDTrialqv* trial = d.getMDTrial(t);
    {
      // The identity is edited in a local copy, so the new name reaches the trial only through
      // setTrialIdentity.
      CTrialIdentity identity = trial->getTrialIdentity();
      identity.name.Format("Trial%d", t);
      trial->setTrialIdentity(identity);
    }
    for (int c = 0; c < static_cast<int>(types.size()); ++c) {
      trial->getChannel(c)->setChannelType(types[c]);
      CString name;
      name.Format("C%d", c);
      trial->getChannel(c)->setChannelName(name, false);
    }
  }
  CMEGRecordInfoqvProqv& info = *d.getMEGRecordInfoqv();
  // Expected times in the tests follow from this rate: at 1000 Hz a sample lasts 1 ms, at 500 Hz 2
  // ms, so sample 2 lies at 2 ms or at 4 ms.
  info.samplesPerTrial = info.orgSamplesPerTrial = samples;
  info.sampleRate = info.orgSampleRate = rate;
}

void setSamples(CMEGData6Classify& d, int trial, int channel, const std::vector<double>& values) {
  CMDChannelqv* ch = d.getMDTrial(trial)->getChannel(channel);
  // The loop writes straight into the channel's buffer, so this check has to stop a list longer
  // than the channel before it writes past the end.
  ASSERT_EQ(ch->getTotalSample(), static_cast<INT64>(values.size()));
  for (size_t k = 0; k < values.size(); ++k) ch->samples[k] = values[k];
}

// Returns a copy, which stays valid when the trial is later written to its file and unloaded.
std::vector<double> samplesOf(const CMDChannelqv* ch) { return std::vector<double>(ch->samples, ch->samples + ch->sampleCount); }

// Gives every trial a file in the folder, writes them and unloads them all.
void moveToFiles(CMEGData6Classify& d, const testsupport::TempDir& dir) {
  // Samples, types and names have to be set before this call. Afterwards no trial is in memory:
  // getCurrentTrialPt gives null although the current index can be 0, and a trial must be opened
  // before its channels can be read.
  datasettest::clearTrialPaths(d);
  // Paths are added in trial order, so that path t belongs to trial t.
  for (int t = 0; t < d.getTotalTrial(); ++t)
    datasettest::addTrialPath(d, dir.file("ds_Trial" + std::to_string(t) + ".trl"));
  datasettest::placeFiles(d, dir.file("ds"), dir.file(""));
  ASSERT_EQ(d.saveTrialFiles(), 1);
  ASSERT_EQ(d.saveAllTrials(), 1);
}

// Trial 0's trigger channel: a pulse of 8 on samples 2..4 and one of 4 on sample 7; trial 1's:
// 8 on 1..3 and 4 on 8. Channel 0 is a MEG channel with a larger pulse that no scan may see.
const std::vector<double> kStim0 = {0, 0, 8, 8, 8, 0, 0, 4, 0, 0};
// Both lists have minimum 0 and mean (3 x 8 + 4) / 10 = 2.8. Scans less the minimum therefore see
// 8 and 4 in both trials, scans less the mean 5.2 and 1.2, and equal values of the two trials can
// be gathered in one class.
const std::vector<double> kStim1 = {0, 8, 8, 8, 0, 0, 0, 0, 4, 0};

void buildPulses(CMEGData6Classify& d, const testsupport::TempDir& dir) {
  build(d, 2, {kMEG, kStim}, 10);
  setSamples(d, 0, 1, kStim0);
  setSamples(d, 1, 1, kStim1);
  // This pulse overlaps the one of the trigger channel. A scan that read the wrong channel would
  // show up as a class of about 50.
  setSamples(d, 0, 0, {0, 0, 0, 50, 50, 0, 0, 0, 0, 0});
  setSamples(d, 1, 0, {0, 0, 0, 50, 50, 0, 0, 0, 0, 0});
  moveToFiles(d, dir);
}

// One event of a class. Both bounds are inclusive, so an event of one sample has begin equal to
// end.
struct Point {
  int trial;
  INT64 begin;
  INT64 end;
};

// Keeps the order in which the points were added, so comparing the result checks that order as
// well as the contents.
std::vector<Point> pointsOf(const CMarkerDataqv* cls) {
  std::vector<Point> out;
  for (INT_PTR i = 0; i < cls->m_arrMarkPts.GetSize(); ++i)
    out.push_back({cls->pointAt(i)->trial, cls->pointAt(i)->ptBegin, cls->pointAt(i)->ptEnd});
  return out;
}

// Comparing vectors of points needs this. It stands in the namespace of Point because the lookup
// from inside the standard library goes by the argument's type.
bool operator==(const Point& a, const Point& b) { return a.trial == b.trial && a.begin == b.begin && a.end == b.end; }

// GoogleTest finds this by argument type. Without it a failed comparison would print the raw bytes
// of the struct.
void PrintTo(const Point& p, std::ostream* os) { *os << "{trial " << p.trial << ", " << p.begin << ".." << p.end << "}"; }

// What a trigger setup dialog showed before it was confirmed, and the description its class
// held then (the dialog's multi-line box gives it back with Windows line ends).
struct Shown {
  CString baseName;
  CString name;
  CString value;
  CString threshold;
  // Read from the marker object and not from the dialog's box, so the line ends stay as the scan
  // wrote them.
  CString classComments;
};

// classComments is left out. The tests can give it as {} in an expected entry and check the text
// separately where it matters.
bool operator==(const Shown& a, const Shown& b) {
  return a.baseName == b.baseName && a.name == b.name && a.value == b.value && a.threshold == b.threshold;
}

void PrintTo(const Shown& s, std::ostream* os) {
  *os << "{" << s.baseName << ", " << s.name << ", " << s.value << ", " << s.threshold << "}";
}

// Confirms the next `n` setup dialogs with OK, recording what each showed; a `threshold` typed
// into the first one when given.
void confirmSetups(testsupport::DialogScript& script, int n, std::vector<Shown>& shown, const char* threshold = nullptr) {
  // This only queues handlers; each runs when the code under test opens its next dialog. The
  // handlers hold `shown` by reference, so the vector has to live until the last of the `n`
  // dialogs has been answered.
  for (int i = 0; i < n; ++i) {
    script.then([&shown, threshold, i](CDialog& dlg) {
      auto* setup = dynamic_cast<CDlgTrigSetup*>(&dlg);
      // The cast shows that the dialog is a trigger setup, and the marker pointer is read a few
      // lines further down, so both are checked first.
      ASSERT_TRUE(setup && setup->m_pMarker);
      // Recorded before anything is typed, so a test sees the threshold the dialog came up with,
      // not the one it enters.
      shown.push_back({testsupport::textOf(dlg, IDC_SETUP_BASE_NAME), testsupport::textOf(dlg, IDC_SETUP_NAME),
                       testsupport::textOf(dlg, IDC_SETUP_VALUE), testsupport::textOf(dlg, IDC_SETUP_THRESHOLD),
                       setup->m_pMarker->m_strComments});
      // The first dialog is the template's, and its threshold is the one the following scan uses.
      // Later dialogs belong to classes already found.
      if (threshold && i == 0) testsupport::typeInto(dlg, IDC_SETUP_THRESHOLD, threshold);
      testsupport::clickButton(dlg, IDOK);
    });
  }
}

CString str(const char* s) { return CString(s); }

}  // namespace

// ---- Managers ------------------------------------------------------------------------------

TEST(MEGData6ClassifyManagers, MarkLineTypesChooseTheManagersAndBecomeCurrent) {
  CMEGData6Classify d;
  // Each manager is asked for twice. The same address both times shows that a getter hands out one
  // lasting object, so pointers such as those in the table below can be kept.
  EXPECT_EQ(d.getTrigManager(), d.getTrigManager());
  EXPECT_EQ(d.getMarkerManager(), d.getMarkerManager());
  EXPECT_EQ(d.getSegmentManager(), d.getSegmentManager());
  EXPECT_EQ(d.getClassManager(), d.getClassManager());
  EXPECT_EQ(d.getThreshodMkManager(), d.getThreshodMkManager());
  EXPECT_EQ(d.getPatternMkManager(), d.getPatternMkManager());
  EXPECT_EQ(d.getAiMarkWave2Disease(), d.getAiMarkWave2Disease());
  EXPECT_EQ(d.getMkManagerSelect4Move(), d.getMkManagerSelect4Move());

  testsupport::MessageBoxRecorder boxes;
  // The position in this table is the mark line type: 0 triggers, 1 markers, 2 segments, 3
  // classes, 4 thresholds, 5 patterns, 6 the selection to move, 7 the AI marks.
  const CMarkerManagerqv* byType[] = {d.getTrigManager(),          d.getMarkerManager(),     d.getSegmentManager(),
                                      d.getClassManager(),         d.getThreshodMkManager(), d.getPatternMkManager(),
                                      d.getMkManagerSelect4Move(), d.getAiMarkWave2Disease()};
  for (int type = 0; type < 8; ++type) {
    // Asking with a type of 0 or more also changes the display settings. -1 changes nothing and
    // returns the manager of the type set last.
    EXPECT_EQ(d.getShowMarkLineManager(type), byType[type]) << type;
    EXPECT_EQ(d.getDisplaySettings().waves.markLineType, type);
    EXPECT_EQ(d.getShowMarkLineManager(-1), byType[type]) << type;
  }
  EXPECT_EQ(boxes.count(), 0u);

  // A type without a manager still becomes current.
  EXPECT_EQ(d.getShowMarkLineManager(8), nullptr);
  EXPECT_EQ(d.getDisplaySettings().waves.markLineType, 8);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{str("Wrong Mark Line type!?")});
  // Type 8 was stored by the call before, so asking for the current type fails the same way and
  // brings a second message box.
  EXPECT_EQ(d.getShowMarkLineManager(-1), nullptr);
  EXPECT_EQ(boxes.count(), 2u);
}

TEST(MEGData6ClassifyManagers, TotalTrigsCountsTheClassesOfTheTriggerManagerOnly) {
  CMEGData6Classify d;
  EXPECT_EQ(d.getTotalTrigs(), 0);
  d.getTrigManager()->addTrigger(1, 0, 0, 0);
  d.getTrigManager()->addTrigger(4, 0, 0, 0);
  EXPECT_EQ(d.getTotalTrigs(), 2);
  // Classes of the other managers, the recorded copy included, are not triggers.
  d.getMarkerManager()->newMegMarkerqv("mark", 0);
  d.getClassManager()->newMegMarkerqv("class", 0);
  // The record takes a copy of the two triggers here. Deleting one from the trigger manager
  // afterwards brings the total to 1 and leaves the record at 2.
  ASSERT_EQ(d.setTrig2Record(), 1);
  d.getTrigManager()->deleteMegMarkerqv(0);
  EXPECT_EQ(d.getTotalTrigs(), 1);
  EXPECT_EQ(d.getTrigRecordManager()->getTotalMarkqv(), 2);
}

TEST(MEGData6ClassifyManagers, GroupIdsGiveMarkLineTypes) {
  CMEGData6Classify d;
  testsupport::MessageBoxRecorder boxes;
  const struct {
    int groupId;
    int type;
  } cases[] = {{1, 1}, {100, 0}, {200, 3}, {300, 2}, {360, 4}, {366, 5}, {460, 6}};
  // The types are those getShowMarkLineManager takes. Group 200, for instance, gives type 3, the
  // class manager, and group 300 gives type 2, the segment manager.
  for (const auto& c : cases) EXPECT_EQ(d.getTRIGMRK_GRPID2MK_LINE_TYPE(c.groupId), c.type) << c.groupId;
  EXPECT_EQ(boxes.count(), 0u);
  // 302 is refused here although it is the sub type that bad segments carry: only the group's own
  // number counts. The result -1 would mean "the current type" to getShowMarkLineManager, so a
  // caller has to test it before passing it on.
  for (int wrong : {0, 2, 302, -1}) {
    EXPECT_EQ(d.getTRIGMRK_GRPID2MK_LINE_TYPE(wrong), -1) << wrong;
    EXPECT_EQ(boxes.last(), str("Wrong Trigger Mark Group ID!?"));
  }
  EXPECT_EQ(boxes.count(), 4u);
}

// ---- One trial's scan ----------------------------------------------------------------------

TEST(MEGData6ClassifyScan, EachPulseOfATriggerChannelBecomesOneClassWithItsSpan) {
  CMEGData6Classify d;
  // At 500 Hz a sample lasts 2 ms, so the expected times differ from the sample numbers and a
  // mix-up of the two would show.
  build(d, 1, {kMEG, kStim, 601}, 10, 500.0);
  setSamples(d, 0, 0, {0, 9, 9, 0, 0, 0, 0, 0, 0, 0});
  setSamples(d, 0, 1, kStim0);
  setSamples(d, 0, 2, {9, 9, 9, 9, 9, 0, 0, 0, 0, 0});  // another stimulus kind: not scanned
  CMarkerManagerqv receiver;
  TrigScanParam param{2, 0, 1.0, str("X")};
  // With a null trial the scan takes the dataset's own trial, here the only one.
  EXPECT_EQ(d.getTrialTrigAbsDc(receiver, nullptr, &param), 2);

  // Absolute values less their minimum (0): the samples stay as they were.
  EXPECT_EQ(samplesOf(d.getMDTrial(0)->getChannel(1)), kStim0);
  // The figures describe the prepared values. With a minimum of 0 these equal the recorded ones:
  // three samples of 8 and one of 4 over ten samples give the mean 2.8.
  EXPECT_EQ(receiver.m_strDescription,
            str("Trial0\nData points:10 (Min 0.000000000; Mean 2.800000000;  Max 8.000000000; "
                "MaxAbsValue 8.000000000 \n)"));
  const struct {
    int value;
    INT64 begin, end;
    // Sample number times 2 ms: samples 2 and 4 give 4 and 8 ms. The event on sample 7 begins and
    // ends at 14 ms.
    double beginMs, endMs;
  } expected[] = {{8, 2, 4, 4.0, 8.0}, {4, 7, 7, 14.0, 14.0}};
  for (int i = 0; i < 2; ++i) {
    const CMarkerDataqv* cls = receiver.markerAt(i);
    const auto& e = expected[i];
    EXPECT_EQ(cls->m_nTrigValue, e.value) << i;
    EXPECT_EQ(cls->m_nValueTolerance, 1) << i;
    EXPECT_EQ(cls->m_nPreRangeCentre, e.begin) << i;
    // The post-range reaches from the event's first sample to the end of the trial: 10 - 2 = 8 for
    // the first event, 10 - 7 = 3 for the second.
    EXPECT_EQ(cls->m_nPostRangeCentre, 10 - e.begin) << i;
    EXPECT_EQ(cls->m_nPostRangeWidth, 1) << i;
    // The index of the trigger channel within the trial, the same number the point carries as its
    // channel.
    EXPECT_EQ(cls->m_nAuxIndex, 1) << i;
    // A trial's scan gives every class this same name. Names with a prefix and a value come from
    // the checks, which gather the classes of all trials.
    EXPECT_EQ(cls->m_strName, str("Mark1")) << i;
    ASSERT_EQ(cls->getTotalTrgMrkPts(), 1) << i;
    const MarkTrigClass* p = cls->pointAt(0);
    EXPECT_EQ(p->trial, 0);
    EXPECT_EQ(p->channel, 1);
    EXPECT_EQ(p->ptBegin, e.begin) << i;
    EXPECT_EQ(p->ptEnd, e.end) << i;
    EXPECT_DOUBLE_EQ(p->timeBegin, e.beginMs) << i;
    EXPECT_DOUBLE_EQ(p->timeEnd, e.endMs) << i;
    EXPECT_EQ(p->preValue, e.value) << i;
    EXPECT_EQ(p->secondValue, e.value) << i;
  }
}

TEST(MEGData6ClassifyScan, ThresholdsEdgesAndPreparationsOfTheFourScans) {
  using Scan = int (CMEGData6Classify::*)(CMarkerManagerqv&, CMDTrialqv*, TrigScanParam*);
  // In the first case the absolute values {1, 1, 9, 9, 1, 5, 1, 1} less their minimum 1 leave
  // pulses of 8 and 4. Less the mean, {0, 0, 6, 6, 0, 0, 2, 2} has mean 2 and leaves only 4; the
  // zeros below the mean do not count. The scan against the mean looks at the distance on both
  // sides instead, so there zeros can be events.
  const struct Case {
    const char* what;
    Scan scan;
    std::vector<double> stim;
    double threshold;
    // The value is that of the event's first sample, not its peak: the pulse 5, 7 gives 5, and the
    // event {0, 0, 0, 8, 0} gives 0. The scan against the mean reports the recorded value, not the
    // distance.
    std::vector<int> values;              // trigger value of each class
    std::vector<std::pair<INT64, INT64>> spans;  // first and last sample of each event
  } cases[] = {
      {"abs less minimum", &CMEGData6Classify::getTrialTrigAbsDc, {-1, -1, -9, -9, -1, -5, -1, -1}, 1.0,
       {8, 4}, {{2, 3}, {5, 5}}},
      {"abs less mean", &CMEGData6Classify::getTrialTrigAbsDcM, {0, 0, 6, 6, 0, 0, 2, 2}, 1.0, {4}, {{2, 3}}},
      {"extended is abs less mean", &CMEGData6Classify::getTrialTrigPro, {0, 0, 6, 6, 0, 0, 2, 2}, 1.0, {4},
       {{2, 3}}},
      // The mean is 2: every sample further than 1.5 from it counts, zeros included, and the 8
      // right after the zeros only extends their event.
      {"against the mean", &CMEGData6Classify::getTrialTriggers, {0, 0, 0, 8, 0, 2, 2, 4}, 1.5, {0, 4},
       {{0, 4}, {7, 7}}},
      {"against the mean, higher threshold", &CMEGData6Classify::getTrialTriggers, {0, 0, 0, 8, 0, 2, 2, 4}, 3.0,
       {8}, {{3, 3}}},
      // A value equal to the threshold is not above it.
      {"strictly above", &CMEGData6Classify::getTrialTrigAbsDc, {0, 3, 3, 0, 2, 0, 3, 0}, 2.0, {3, 3},
       {{1, 2}, {6, 6}}},
      // One sample below the threshold splits a pulse; pulses at both ends are found.
      {"gap of one sample and the ends", &CMEGData6Classify::getTrialTrigAbsDc, {5, 5, 0, 5, 7, 0, 0, 6}, 1.0,
       {5, 5, 6}, {{0, 1}, {3, 4}, {7, 7}}},
      {"nothing above", &CMEGData6Classify::getTrialTrigAbsDc, {0, 1, 1, 0, 1, 0, 0, 0}, 1.0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new dataset for each case, so that no samples or managers carry over from the case before.
    CMEGData6Classify d;
    build(d, 1, {kStim}, 8);
    setSamples(d, 0, 0, c.stim);
    CMarkerManagerqv receiver;
    TrigScanParam param{1, 1, c.threshold, str("X")};
    // The trial is passed explicitly here, where other tests leave it null. The result is compared
    // with the number of classes because the receiver starts empty.
    EXPECT_EQ((d.*c.scan)(receiver, d.getMDTrial(0), &param), static_cast<int>(c.values.size()));
    std::vector<int> values;
    std::vector<std::pair<INT64, INT64>> spans;
    for (int i = 0; i < receiver.getTotalMarkqv(); ++i) {
      values.push_back(receiver.markerAt(i)->getTrigV());
      // One point per class is enough to read. A trial's scan does not join events of equal value,
      // so two pulses of 3 come out as two classes with one point each.
      const MarkTrigClass* p = receiver.markerAt(i)->pointAt(0);
      spans.emplace_back(p->ptBegin, p->ptEnd);
    }
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(spans, c.spans);
    // The scans read prepared values; the trial keeps the samples it recorded.
    EXPECT_EQ(samplesOf(d.getMDTrial(0)->getChannel(0)), c.stim);
  }
}

TEST(MEGData6ClassifyScan, EventsStartAgainOnEveryTriggerChannel) {
  CMEGData6Classify d;
  build(d, 1, {kStim, kStim}, 6);
  // A pulse at the end of the first channel and one at the start of the second: two events.
  setSamples(d, 0, 0, {0, 0, 0, 0, 3, 3});
  // Laid end to end, the two channels would hold one unbroken pulse. A scan that carried its event
  // state over from channel 0 would miss the start on channel 1.
  setSamples(d, 0, 1, {3, 3, 0, 0, 0, 0});
  CMarkerManagerqv receiver;
  TrigScanParam param{2, 0, 1.0, str("X")};
  // Both events have the value 3 and still make two classes, each with its own channel in
  // m_nAuxIndex and in its point.
  EXPECT_EQ(d.getTrialTrigAbsDc(receiver, nullptr, &param), 2);
  EXPECT_EQ(pointsOf(receiver.markerAt(0)), (std::vector<Point>{{0, 4, 5}}));
  EXPECT_EQ(pointsOf(receiver.markerAt(1)), (std::vector<Point>{{0, 0, 1}}));
  EXPECT_EQ(receiver.markerAt(0)->m_nAuxIndex, 0);
  EXPECT_EQ(receiver.markerAt(1)->m_nAuxIndex, 1);
  EXPECT_EQ(receiver.markerAt(1)->pointAt(0)->channel, 1);
  // The description holds the trial's label and one line of every trigger channel.
  EXPECT_EQ(receiver.m_strDescription,
            str("Trial0\n"
                "Data points:6 (Min 0.000000000; Mean 1.000000000;  Max 3.000000000; MaxAbsValue 3.000000000 \n)"
                "Data points:6 (Min 0.000000000; Mean 1.000000000;  Max 3.000000000; MaxAbsValue 3.000000000 \n)"));
}

TEST(MEGData6ClassifyScan, AShortTriggerChannelIsReadOnlyAsFarAsItGoes) {
  CMEGData6Classify d;
  build(d, 1, {kMEG, kStim}, 10);
  CMDChannelqv* stim = d.getMDTrial(0)->getChannel(1);
  // The trigger channel is cut to 4 samples while the trial keeps 10. A scan that went by the
  // trial's length would read past the buffer.
  ASSERT_EQ(stim->initData(4, true), 1);
  stim->samples[3] = 5.0;
  // The channel current at the time of the scan sets the post-range. With the MEG channel of 10
  // samples it is 10 - 3 = 7; the trigger channel would give 4 - 3 = 1.
  d.getMDTrial(0)->setCurrentChannel(0);
  CMarkerManagerqv receiver;
  TrigScanParam param{2, 0, 1.0, str("X")};
  EXPECT_EQ(d.getTrialTrigAbsDc(receiver, nullptr, &param), 1);
  EXPECT_EQ(pointsOf(receiver.markerAt(0)), (std::vector<Point>{{0, 3, 3}}));
  // Post-points still count from the current channel's length.
  EXPECT_EQ(receiver.markerAt(0)->m_nPostRangeCentre, 7);
}

TEST(MEGData6ClassifyScan, RefusesWithoutTrialOrChannelsAndKeepsWhatTheReceiverHeld) {
  CMEGData6Classify d;
  CMarkerManagerqv receiver;
  TrigScanParam param{2, 0, 1.0, str("X")};
  // There is no trial at all to fall back on, and the scan returns 0.
  EXPECT_EQ(d.getTrialTrigPro(receiver, nullptr, &param), 0);
  // A trial object without channels is refused in the same way as a missing one.
  CMDTrialqv empty;
  EXPECT_EQ(d.getTrialTriggers(receiver, &empty, &param), 0);

  // A scan adds to the classes already there; without parameters the trigger manager's are used.
  build(d, 1, {kStim}, 4);
  setSamples(d, 0, 0, {0, 2, 0, 0});
  receiver.addMarker(new CMarkerDataqv);
  // With null parameters this threshold decides, and 0.5 lets the pulse of 2 through.
  d.getTrigManager()->m_trigScanParam.dThreshold = 0.5;
  d.getTrigManager()->m_trigScanParam.nScanMethod = 0;
  // The result counts all classes in the receiver, the one added before included, so it is not the
  // number of new events.
  EXPECT_EQ(d.getTrialTrigAbsDc(receiver, nullptr, nullptr), 2);
  // The value 2 is the absolute value less the minimum 0. The scan method follows from the
  // function called, not from nScanMethod; less the mean of 0.5 it would have been 1.5.
  EXPECT_EQ(receiver.markerAt(1)->getTrigV(), 2);
}

// ---- Trigger checks ------------------------------------------------------------------------

TEST(MEGData6ClassifyCheck, EqualValuesOfAllTrialsGatherInOneClass) {
  testsupport::TempDir dir;
  CMEGData6Classify d;
  buildPulses(d, dir);
  d.getTrigManager()->m_trigScanParam.nScanMethod = 2;  // absolute values less minimum: values unchanged
  testsupport::MessageBoxRecorder boxes;
  // The question about old triggers comes even though there are none, so the answer makes no
  // difference to the result here.
  boxes.answer(IDNO);
  testsupport::DialogScript script;
  std::vector<Shown> shown;
  // One dialog for the template and one for each of the values 8 and 4. Trial 1 brings the same
  // two values, which join the classes already made without a further dialog.
  confirmSetups(script, 3, shown);

  EXPECT_EQ(d.checkTrigPro(true), 1);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{str("Would you like to delete the old triggers?")});
  EXPECT_EQ(boxes.types(), std::vector<UINT>{MB_YESNO});
  // The template first, then each new class.
  EXPECT_EQ(shown, (std::vector<Shown>{{str("ScnTrig"), str("ScanTrig"), str("1"), str("1"), {}},
                                       {str("ScnTrig"), str("ScnTrig8"), str("8"), str("1"), {}},
                                       {str("ScnTrig"), str("ScnTrig4"), str("4"), str("1"), {}}}));
  ASSERT_EQ(d.getTrigManager()->getTotalMarkqv(), 2);
  const struct {
    const char* name;
    int value;
    // Counts the classes in the order they were made, from 1. The 8 comes first because its pulse
    // lies earlier in trial 0.
    int number;
    std::vector<Point> points;
  } expected[] = {{"ScnTrig8", 8, 1, {{0, 2, 4}, {1, 1, 3}}}, {"ScnTrig4", 4, 2, {{0, 7, 7}, {1, 8, 8}}}};
  for (int i = 0; i < 2; ++i) {
    const CMarkerDataqv* cls = d.getTrigManager()->markerAt(i);
    EXPECT_EQ(cls->m_strName, str(expected[i].name));
    EXPECT_EQ(cls->m_strSourceName, str(expected[i].name));
    EXPECT_EQ(cls->m_nTrigValue, expected[i].value);
    EXPECT_EQ(cls->m_nSourceValue, expected[i].value);
    // The main class is 100 for plain values. With bit-coded values it is the exponent, as the
    // next test shows.
    EXPECT_EQ(cls->m_nMainClass, 100);
    EXPECT_EQ(cls->m_nSubType, expected[i].number);
    EXPECT_EQ(cls->m_nTrialCount, 2);
    EXPECT_EQ(cls->m_nAuxIndex, 1);
    EXPECT_EQ(pointsOf(cls), expected[i].points);
  }
  // The description of a new class is the text of the scan of the trial that made it.
  EXPECT_EQ(shown[1].classComments,
            str("Trial0\nData points:10 (Min 0.000000000; Mean 2.800000000;  Max 8.000000000; "
                "MaxAbsValue 8.000000000 \n)"));
  // The template has not been through a scan yet and still holds the default text.
  EXPECT_EQ(shown[0].classComments, str("Non"));
  // The check opens the trials one after the other and leaves the last one current.
  EXPECT_EQ(d.getCurrentTrialIndx(), 1);
}

TEST(MEGData6ClassifyCheck, BitCodedValuesAreNumberedByTheirExponent) {
  testsupport::TempDir dir;
  CMEGData6Classify d;
  buildPulses(d, dir);
  // This setting switches to bit coding: the class name ends in the binary exponent instead of the
  // value, and the exponent also becomes the main class. The sub type goes on counting from 1.
  d.getMEGRecordInfoqv()->deviceValue = 1;
  d.getTrigManager()->m_trigScanParam.nScanMethod = 2;
  d.getTrigManager()->m_trigScanParam.strBaseName = "Bit";
  testsupport::MessageBoxRecorder boxes;
  testsupport::DialogScript script;
  std::vector<Shown> shown;
  confirmSetups(script, 3, shown);
  EXPECT_EQ(d.checkTrigPro(true), 1);
  ASSERT_EQ(d.getTrigManager()->getTotalMarkqv(), 2);
  // 8 = 0.5 * 2^4, 4 = 0.5 * 2^3.
  EXPECT_EQ(d.getTrigManager()->markerAt(0)->m_strName, str("Bit4"));
  EXPECT_EQ(d.getTrigManager()->markerAt(0)->m_nMainClass, 4);
  EXPECT_EQ(d.getTrigManager()->markerAt(0)->m_nSubType, 1);
  EXPECT_EQ(d.getTrigManager()->markerAt(1)->m_strName, str("Bit3"));
  EXPECT_EQ(d.getTrigManager()->markerAt(1)->m_nMainClass, 3);
  EXPECT_EQ(d.getTrigManager()->markerAt(1)->m_nSubType, 2);
}

TEST(MEGData6ClassifyCheck, TheFourChecksDifferInScanNamesNotesAndDialogs) {
  using Check = int (CMEGData6Classify::*)(bool);
  // Less the mean of 2.8 the pulses become 5.2 and 1.2, and samples below the mean are set to 0,
  // not to -2.8. That is why the minimum is 0 and the mean (3 x 5.2 + 1.2) / 10 = 1.68.
  const CString receiverText =
      str("Trial0\nData points:10 (Min 0.000000000; Mean 1.680000000;  Max 5.200000000; MaxAbsValue 5.200000000 \n)");
  const struct Case {
    const char* what;
    Check check;
    // The extended checks take the prefix from the scan parameters, here Px. The other two use
    // their own ScnTrig whatever the parameters say.
    const char* names[2];
    // The text expected in m_strSourceName. checkTrig leaves the scan's Mark1 there; the other
    // three checks put the class name in.
    const char* notes[2];
    // Whether a new class takes over the text of the scan that found it, or keeps the default.
    bool described;
    // Whether the template dialog gets the scan parameters; classParams says the same for the
    // dialogs of the new classes. checkTrigPro passes them to both, checkTrigAbsDcM to neither.
    bool templateParams;
    bool classParams;
  } cases[] = {
      // Absolute values less their mean (2.8): the pulses of 8 and 4 become 5 and 1.
      {"extended", &CMEGData6Classify::checkTrig, {"Px5", "Px1"}, {"Mark1", "Mark1"}, true, true, false},
      {"by mode (extended)", &CMEGData6Classify::checkTrigPro, {"Px5", "Px1"}, {"Px5", "Px1"}, true, true, true},
      {"abs less minimum", &CMEGData6Classify::checkTrigAbsDc, {"ScnTrig8", "ScnTrig4"}, {"ScnTrig8", "ScnTrig4"},
       false, true, false},
      {"abs less mean", &CMEGData6Classify::checkTrigAbsDcM, {"ScnTrig5", "ScnTrig1"}, {"ScnTrig5", "ScnTrig1"},
       false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    CMEGData6Classify d;
    buildPulses(d, dir);
    // Prefix and threshold both differ from what a dialog shows on its own, ScanTrig and 1, so
    // each dialog reveals whether it was given the parameters.
    d.getTrigManager()->m_trigScanParam.strBaseName = "Px";
    d.getTrigManager()->m_trigScanParam.dThreshold = 0.5;
    testsupport::MessageBoxRecorder boxes;
    testsupport::DialogScript script;
    std::vector<Shown> shown;
    confirmSetups(script, 3, shown);
    EXPECT_EQ((d.*c.check)(true), 1);
    ASSERT_EQ(d.getTrigManager()->getTotalMarkqv(), 2);
    for (int i = 0; i < 2; ++i) {
      const CMarkerDataqv* cls = d.getTrigManager()->markerAt(i);
      EXPECT_EQ(cls->m_strName, str(c.names[i])) << i;
      EXPECT_EQ(cls->m_strSourceName, str(c.notes[i])) << i;
      EXPECT_EQ(cls->m_nTrialCount, 2) << i;
      EXPECT_EQ(pointsOf(cls).size(), 2u) << i;
    }
    EXPECT_EQ(shown[1].classComments, c.described ? receiverText : str("Non"));
    if (!c.described) {
      EXPECT_EQ(d.getTrigManager()->markerAt(0)->m_strComments, str("Non"));
    }
    // A dialog with the scan parameters shows their prefix and threshold, one without its own.
    const Shown withParams{str("Px"), {}, {}, str("0.5"), {}};
    const Shown without{str("ScanTrig"), {}, {}, str("1"), {}};
    ASSERT_EQ(shown.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      // Entry 0 is the template's dialog, the other two belong to the new classes.
      const Shown& expect = (i == 0 ? c.templateParams : c.classParams) ? withParams : without;
      EXPECT_EQ(shown[i].baseName, expect.baseName) << i;
      EXPECT_EQ(shown[i].threshold, expect.threshold) << i;
    }
    EXPECT_EQ(shown[1].name, str(c.names[0]));
    // The scans read prepared values: the trials, written to their files as the check moved on,
    // keep the samples they recorded.
    for (int t = 0; t < 2; ++t) {
      // By now the trial has been through its file, so this compares what was written there, not
      // just what was in memory.
      ASSERT_NE(d.getTrialqv(t), nullptr);
      EXPECT_EQ(samplesOf(d.getTrialqv(t)->getChannel(1)), t == 0 ? kStim0 : kStim1) << t;
    }
  }
}

TEST(MEGData6ClassifyCheck, TheThresholdSetInTheTemplateDialogIsTheOneScanned) {
  testsupport::TempDir dir;
  CMEGData6Classify d;
  buildPulses(d, dir);
  d.getTrigManager()->m_trigScanParam.nScanMethod = 2;
  testsupport::MessageBoxRecorder boxes;
  testsupport::DialogScript script;
  std::vector<Shown> shown;
  // A threshold of 5 leaves the pulse of 8 and drops the one of 4, so there is one class dialog
  // after the template's.
  confirmSetups(script, 2, shown, "5");
  EXPECT_EQ(d.checkTrigPro(true), 1);
  EXPECT_EQ(d.getTrigManager()->m_trigScanParam.dThreshold, 5.0);
  ASSERT_EQ(d.getTrigManager()->getTotalMarkqv(), 1);
  EXPECT_EQ(d.getTrigManager()->markerAt(0)->getTrigV(), 8);
}

TEST(MEGData6ClassifyCheck, OldTriggersAreDeletedOnYesAndExtendedOnNo) {
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
    testsupport::TempDir dir;
    CMEGData6Classify d;
    buildPulses(d, dir);
    d.getTrigManager()->m_trigScanParam.nScanMethod = 2;
    auto* old = new CMarkerDataqv;
    old->m_strName = "Old";
    // An old class is matched by its value. This one equals the first pulse and takes up those
    // events if it is kept.
    old->m_nTrigValue = 8;
    d.getTrigManager()->addMarker(old);
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(answer);
    testsupport::DialogScript script;
    std::vector<Shown> shown;
    // On Yes both values need a new class. On No the old class already stands for 8, so only the
    // template and the class for 4 open a dialog.
    confirmSetups(script, answer == IDYES ? 3 : 2, shown);
    EXPECT_EQ(d.checkTrigPro(true), 1);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{str("Would you like to delete the old triggers?")});
    ASSERT_EQ(d.getTrigManager()->getTotalMarkqv(), 2);
    // A kept class keeps its own name; the check adds points and the trial count to it but does
    // not rename it.
    EXPECT_EQ(d.getTrigManager()->markerAt(0)->m_strName, str(answer == IDYES ? "ScnTrig8" : "Old"));
    EXPECT_EQ(pointsOf(d.getTrigManager()->markerAt(0)), (std::vector<Point>{{0, 2, 4}, {1, 1, 3}}));
    EXPECT_EQ(d.getTrigManager()->markerAt(0)->m_nTrialCount, 2);
    EXPECT_EQ(d.getTrigManager()->markerAt(1)->m_strName, str("ScnTrig4"));
    // The sub type counts the classes made by this check only. Next to the kept class the one for
    // 4 is therefore number 1, not 2.
    EXPECT_EQ(d.getTrigManager()->markerAt(1)->m_nSubType, answer == IDYES ? 2 : 1);
  }
}

TEST(MEGData6ClassifyCheck, WithoutRescanPresentTriggersAreCountedAndNothingIsAsked) {
  testsupport::TempDir dir;
  CMEGData6Classify d;
  buildPulses(d, dir);
  // Two classes make the returned count 2, which can be told from the 1 that a finished scan
  // returns.
  d.getTrigManager()->addMarker(new CMarkerDataqv);
  d.getTrigManager()->addMarker(new CMarkerDataqv);
  testsupport::MessageBoxRecorder boxes;
  testsupport::DialogScript script;  // any dialog would fail the test
  EXPECT_EQ(d.checkTrig(false), 2);
  EXPECT_EQ(d.checkTrigPro(false), 2);
  EXPECT_EQ(d.checkTrigAbsDc(false), 2);
  EXPECT_EQ(d.checkTrigAbsDcM(false), 2);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(script.runs(), 0);

  // Without triggers the question comes all the same.
  CMEGData6Classify fresh;
  testsupport::TempDir dir2;
  buildPulses(fresh, dir2);
  std::vector<Shown> shown;
  confirmSetups(script, 3, shown);
  EXPECT_EQ(fresh.checkTrig(false), 1);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{str("Would you like to delete the old triggers?")});
}

TEST(MEGData6ClassifyCheck, AveragedDataAskFirstAndNoEndsTheOperation) {
  using Op = int (*)(CMEGData6Classify&);
  const struct Case {
    // Lambdas without captures turn into plain function pointers, so calls with different
    // arguments fit in one table.
    Op op;
    // The wording differs from one operation to the next, down to the spaces, and is compared
    // exactly.
    const char* question;
    int dialogs;  // the setup dialogs of the work that follows Yes
  } cases[] = {
      {[](CMEGData6Classify& d) { return d.checkTrig(true); }, "Data may be averaged, would you  like to continue?", 3},
      {[](CMEGData6Classify& d) { return d.checkTrigPro(true); }, "Data may be averaged, Would you like to continue?",
       3},
      {[](CMEGData6Classify& d) { return d.checkTrigAbsDc(true); },
       "Data may be averaged!   Would you  like to continue?", 3},
      {[](CMEGData6Classify& d) { return d.checkTrigAbsDcM(true); }, "Data are averaged, Would you like to continue?",
       3},
      {[](CMEGData6Classify& d) { return d.trigChannelDcoff(0); }, "Data may be averaged, Would you like to continue?",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    testsupport::TempDir dir;
    CMEGData6Classify d;
    buildPulses(d, dir);
    // A count of averaged trials in the record is what brings up the question.
    d.getMEGRecordInfoqv()->trials4Avrg = 3;
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(IDNO);
    testsupport::DialogScript script;
    EXPECT_EQ(c.op(d), 0);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{str(c.question)});
    EXPECT_EQ(boxes.types(), std::vector<UINT>{MB_YESNO});
    EXPECT_EQ(d.getTrigManager()->getTotalMarkqv(), 0);
    // No has to take effect before the work starts: besides the unchanged triggers, no trial may
    // have been read from its file.
    EXPECT_EQ(d.getCurrentTrialPt(), nullptr);  // no trial was opened

    // Yes goes on to the work.
    boxes.clear();
    boxes.answer(IDYES);
    std::vector<Shown> shown;
    confirmSetups(script, c.dialogs, shown);
    EXPECT_EQ(c.op(d), 1);
    ASSERT_FALSE(boxes.texts().empty());
    // Only the first box is compared, since a check goes on to ask about the old triggers as well.
    EXPECT_EQ(boxes.texts().front(), str(c.question));
    // The refused call opened no dialog, so the count covers the second call alone. Removing the
    // DC offset opens none at all.
    EXPECT_EQ(script.runs(), c.dialogs);
  }
}

TEST(MEGData6ClassifyCheck, WithoutTrialsNothingIsAskedAndTrialsThatDoNotOpenAreSkipped) {
  CMEGData6Classify none;
  testsupport::MessageBoxRecorder boxes;
  testsupport::DialogScript script;
  // The data count as averaged and still no question comes, so the test for trials has to stand
  // before the one for averaging.
  none.getMEGRecordInfoqv()->trials4Avrg = 2;
  EXPECT_EQ(none.checkTrig(true), 0);
  EXPECT_EQ(none.checkTrigPro(true), 0);
  EXPECT_EQ(none.trigChannelDcoff(1), 0);
  EXPECT_EQ(boxes.count(), 0u);

  // The middle trial has no channels: it opens without data and adds nothing.
  testsupport::TempDir dir;
  CMEGData6Classify d;
  build(d, 3, {kStim}, 10);
  setSamples(d, 0, 0, {0, 0, 3, 0, 0, 0, 0, 0, 0, 0});
  setSamples(d, 2, 0, {0, 0, 0, 0, 0, 3, 0, 0, 0, 0});
  d.getMDTrial(1)->_cleanTrialChannels();
  moveToFiles(d, dir);
  std::vector<Shown> shown;
  // The pulses of trials 0 and 2 both have the value 3: one template dialog and one class dialog.
  confirmSetups(script, 2, shown);
  EXPECT_EQ(d.checkTrigAbsDc(true), 1);
  ASSERT_EQ(d.getTrigManager()->getTotalMarkqv(), 1);
  // The points keep the trials' own numbers, 0 and 2; the skipped trial does not move the later
  // one up.
  EXPECT_EQ(pointsOf(d.getTrigManager()->markerAt(0)), (std::vector<Point>{{0, 2, 2}, {2, 5, 5}}));
}

TEST(MEGData6ClassifyCheck, AScanModeWithoutAScanFindsNothing) {
  testsupport::TempDir dir;
  CMEGData6Classify d;
  buildPulses(d, dir);
  d.getTrigManager()->m_trigScanParam.nScanMethod = 4;
  testsupport::MessageBoxRecorder boxes;
  testsupport::DialogScript script;
  std::vector<Shown> shown;
  confirmSetups(script, 1, shown);
  // 1 means that the check ran to its end, not that it found anything. The template dialog is
  // shown before the mode matters.
  EXPECT_EQ(d.checkTrigPro(true), 1);
  EXPECT_EQ(d.getTrigManager()->getTotalMarkqv(), 0);
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(d.checkTrig_bk01(true), 1);
}

// ---- Recorded triggers ---------------------------------------------------------------------

TEST(MEGData6ClassifyRecord, TheRecordIsADeepCopyThatCanBeReloaded) {
  CMEGData6Classify d;
  testsupport::MessageBoxRecorder boxes;
  // Without triggers there is nothing to record. This is refused silently, whereas reloading
  // without a record brings a message.
  EXPECT_EQ(d.setTrig2Record(), 0);
  EXPECT_EQ(boxes.count(), 0u);

  auto* cls = new CMarkerDataqv;
  cls->m_strName = "T1";
  cls->addClassifyTrial(0, 0, 5, 6, 1000.0, 0.0);
  d.getTrigManager()->addMarker(cls);
  EXPECT_EQ(d.reloadTrigRecord(), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{str("No recorded triggers can be found!")});
  ASSERT_EQ(d.getTrigManager()->getTotalMarkqv(), 1);
  // The refused reload has to leave the present triggers alone, so even the pointer is still the
  // same.
  EXPECT_EQ(d.getTrigManager()->markerAt(0), cls);

  EXPECT_EQ(d.setTrig2Record(), 1);
  // Name, points and number of classes are all changed after recording. A record that shared
  // anything with the trigger manager would change with them.
  cls->m_strName = "changed";
  cls->cleanMarkedPts();
  d.getTrigManager()->addMarker(new CMarkerDataqv);
  EXPECT_EQ(d.getTrigRecordManager()->getTotalMarkqv(), 1);
  // This replaces the trigger manager's classes, so `cls` must not be used from here on.
  EXPECT_EQ(d.reloadTrigRecord(), 1);
  ASSERT_EQ(d.getTrigManager()->getTotalMarkqv(), 1);
  EXPECT_EQ(d.getTrigManager()->markerAt(0)->m_strName, str("T1"));
  EXPECT_EQ(pointsOf(d.getTrigManager()->markerAt(0)), (std::vector<Point>{{0, 5, 6}}));
  // The reload copies out of the record as well. Later changes to the triggers leave it intact,
  // and it can be loaded again.
  EXPECT_NE(d.getTrigManager()->markerAt(0), d.getTrigRecordManager()->markerAt(0));
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(MEGData6ClassifyRecord, ANoteMatchesATrialNameIgnoringCase) {
  CMEGData6Classify d;
  CMarkerDataqv cls;
  CMDTrialqv trial;
  cls.m_strSourceName = "StimA";
  const struct {
    const char* trialName;
    int expected;
  } cases[] = {{"StimA", 1}, {"stima", 1}, {"STIMA", 1}, {"StimB", 0}, {"", 0}, {"StimA ", 0}};
  for (const auto& c : cases) {
    {
      // What is compared is the source name in the trial's trigger mark, not the trial's own name.
      // The mark is edited as a copy and has to be set back.
      CTrialTrigMark mark = trial.getTrigMark();
      mark.sourceName = c.trialName;
      trial.setTrigMark(mark);
    }
    // Only the case of the letters is ignored. A trailing blank is not trimmed and makes the names
    // differ, and an empty name does not match.
    EXPECT_EQ(d.isMarkTrig2TrlMatch(&cls, &trial), c.expected) << c.trialName;
  }
  EXPECT_EQ(d.isMarkTrig2TrlMatch(nullptr, &trial), 0);
  EXPECT_EQ(d.isMarkTrig2TrlMatch(&cls, nullptr), 0);
}

// ---- Reports -------------------------------------------------------------------------------

namespace {

// The text a report window showed.
struct Reported {
  CString text;
};

// The two pulse trials of the run "Run1", scanned with their values kept.
void checkPulses(CMEGData6Classify& d, const testsupport::TempDir& dir) {
  buildPulses(d, dir);
  d.setSessionName("Run1");
  d.getTrigManager()->m_trigScanParam.nScanMethod = 2;
  // Recorder and script end with this function, so the caller's own ones start without the boxes
  // and dialogs of the scan.
  testsupport::MessageBoxRecorder boxes;
  testsupport::DialogScript script;
  std::vector<Shown> shown;
  confirmSetups(script, 3, shown);
  ASSERT_EQ(d.checkTrigPro(true), 1);
}

// Reads the next report window's text and closes it.
void readReport(testsupport::DialogScript& script, Reported& out) {
  // `out` is held by reference until the window opens, so it has to outlive the call that makes
  // the report.
  script.then([&out](CDialog& dlg) {
    auto* info = dynamic_cast<CDlgRichInfoqv*>(&dlg);
    ASSERT_NE(info, nullptr);
    out.text = info->m_szInfo;
    testsupport::clickButton(dlg, IDOK);
  });
}

}  // namespace

TEST(MEGData6ClassifyReport, StandardReportHasAHeaderForTheMostTriggersOfATrial) {
  testsupport::TempDir dir;
  CMEGData6Classify d;
  checkPulses(d, dir);
  testsupport::MessageBoxRecorder boxes;
  testsupport::DialogScript script;
  Reported shown;
  readReport(script, shown);
  const CString rows = d.getTrialTrigInfoStd();
  // A line holds the trial, then for each event the class name, time, first sample and repetition,
  // and at the end the number of events. In trial 0 the pulse of 8 starts at sample 2, which is 2
  // ms at 1000 Hz.
  EXPECT_EQ(rows, str("0  ScnTrig8  2.000000   2   1   ScnTrig4  7.000000   7   1   2  \n"
                      "1  ScnTrig8  1.000000   1   1   ScnTrig4  8.000000   8   1   2  \n"));
  // The window shows a header above the rows, but the function returns the rows alone. The four
  // trigger columns appear twice because no trial has more than two events.
  EXPECT_EQ(shown.text, str("TrlID  TrigName  Time2SyncTrig(ms) Point2SyncTrig Repetition "
                            "TrigName  Time2SyncTrig(ms) Point2SyncTrig Repetition  TotalTrig \n") +
                            rows);
  // The trigger number counts events, not classes: two classes with one event in each of two
  // trials make 4.
  EXPECT_EQ(script.captions(), std::vector<CString>{str("Run1 (Trials:2 Triggers:4")});
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(MEGData6ClassifyReport, ProReportHasNoHeader) {
  testsupport::TempDir dir;
  CMEGData6Classify d;
  checkPulses(d, dir);
  testsupport::DialogScript script;
  Reported shown;
  readReport(script, shown);
  const CString rows = d.getTrialTrigInfoPro();
  // This report gives both ends of each event. The first pulse of trial 0 covers samples 2 to 4,
  // so its times are 2 and 4 ms.
  EXPECT_EQ(rows, str("Trial 0  Time2SpBC:2.000000 Time2SpE:4.000000 Pt2SpBC:2 Pt2SpE:4   *Repeat:1  "
                      " Time2SpBC:7.000000 Time2SpE:7.000000 Pt2SpBC:7 Pt2SpE:7   *Repeat:1  *TotalMark:2  \n"
                      "Trial 1  Time2SpBC:1.000000 Time2SpE:3.000000 Pt2SpBC:1 Pt2SpE:3   *Repeat:1  "
                      " Time2SpBC:8.000000 Time2SpE:8.000000 Pt2SpBC:8 Pt2SpE:8   *Repeat:1  *TotalMark:2  \n"));
  EXPECT_EQ(shown.text, rows);
  EXPECT_EQ(script.captions(), std::vector<CString>{str("Run1 (Trials:2 Triggers:4")});
}

TEST(MEGData6ClassifyReport, WithoutTrialsThereIsNoReport) {
  CMEGData6Classify d;
  testsupport::MessageBoxRecorder boxes;
  testsupport::DialogScript script;
  EXPECT_EQ(d.getTrialTrigInfoStd(), str("No Trial"));
  EXPECT_EQ(d.getTrialTrigInfoPro(), str("No Trial"));
  // The message box and the returned text differ by one letter, and no report window opens.
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{str("No Trials"), str("No Trials")}));
  EXPECT_EQ(script.runs(), 0);

  // Trials without triggers: a header without trigger columns and one line a trial.
  build(d, 2, {kStim}, 4);
  Reported shown;
  readReport(script, shown);
  EXPECT_EQ(d.getTrialTrigInfoStd(), str("0  \n1  \n"));
  EXPECT_EQ(shown.text, str("TrlID   TotalTrig \n0  \n1  \n"));
  // The caption begins with a blank because this dataset was given no session name.
  EXPECT_EQ(script.captions().back(), str(" (Trials:2 Triggers:0"));
}

// ---- Bad segments --------------------------------------------------------------------------

TEST(MEGData6ClassifySegment, SegmentsGoToTheFirstClassOfTheSegmentManager) {
  testsupport::TempDir dir;
  CMEGData6Classify d;
  build(d, 3, {kMEG}, 100, 500.0);
  moveToFiles(d, dir);
  ASSERT_EQ(d.getCurrentTrialIndx(), 0);
  // Moving the trials to files left index 0 current. It is cleared here so that the next call
  // finds no current trial.
  d.setCurrentTrialIndx(-1);

  // No current trial: the first one is opened.
  EXPECT_EQ(d.addTrialBadSegment(-1, 10.0, 20.0), 1);
  EXPECT_EQ(d.getCurrentTrialIndx(), 0);
  ASSERT_NE(d.getCurrentTrialPt(), nullptr);
  EXPECT_EQ(d.getSegmentManager()->m_strDescription, str("Bad_segment"));
  ASSERT_EQ(d.getSegmentManager()->getTotalMarkqv(), 1);
  EXPECT_EQ(d.getSegmentManager()->markerAt(0)->m_nSubType, 302);

  // An index past the last trial opens the last one; samples are truncated (500 Hz).
  EXPECT_EQ(d.addTrialBadSegment(7, 10.9, 31.99), 1);
  EXPECT_EQ(d.getCurrentTrialIndx(), 2);
  // The call before made trial 2 current, so -1 now means that one.
  EXPECT_EQ(d.addTrialBadSegment(-1, 40.0, 42.0), 1);
  EXPECT_EQ(d.addTrialBadSegment(1, 0.0, 4.0), 1);
  ASSERT_EQ(d.getSegmentManager()->getTotalMarkqv(), 1);
  // The points stay in the order they were added, with trial 1 after trial 2. They are not sorted
  // by trial.
  EXPECT_EQ(pointsOf(d.getSegmentManager()->markerAt(0)),
            (std::vector<Point>{{0, 5, 10}, {2, 5, 15}, {2, 20, 21}, {1, 0, 2}}));
  const MarkTrigClass* p = d.getSegmentManager()->markerAt(0)->pointAt(1);
  // The times are kept as they were given, not worked back from the samples, which would give 10
  // ms for sample 5.
  EXPECT_DOUBLE_EQ(p->timeBegin, 10.9);
  EXPECT_DOUBLE_EQ(p->timeEnd, 31.99);
}

TEST(MEGData6ClassifySegment, RefusalsChangeNeitherTheTrialNorTheManager) {
  testsupport::TempDir dir;
  CMEGData6Classify d;
  EXPECT_EQ(d.addTrialBadSegment(-1, 1.0, 2.0), 0);  // no trials
  EXPECT_EQ(d.getCurrentTrialIndx(), -1);
  build(d, 2, {kMEG}, 100);
  moveToFiles(d, dir);
  ASSERT_EQ(d.openTrial(1), 1);
  // Only -1 means the current trial. Another negative index is refused, whereas one past the end
  // is brought down to the last trial.
  EXPECT_EQ(d.addTrialBadSegment(-5, 1.0, 2.0), 0);
  EXPECT_EQ(d.getCurrentTrialIndx(), 1);
  EXPECT_NE(d.getCurrentTrialPt(), nullptr);
  EXPECT_EQ(d.getSegmentManager()->getTotalMarkqv(), 0);
  EXPECT_EQ(d.getSegmentManager()->m_strDescription, str(""));

  // Memory running out for the point or for the first class leaves the manager as it was.
  for (int skip = 0; skip < 2; ++skip) {
    // With skip 0 the first allocation fails, with skip 1 the first succeeds and the second fails.
    // Something already made then has to be given up without a trace in the manager.
    allocfail::FailNothrowAllocation fail(skip);
    EXPECT_EQ(d.addTrialBadSegment(1.0, 2.0), 0) << skip;
    // Confirms that an allocation was really refused, so the 0 does not come from some other
    // refusal.
    EXPECT_TRUE(fail.happened());
    EXPECT_EQ(d.getSegmentManager()->getTotalMarkqv(), 0);
    EXPECT_EQ(d.getSegmentManager()->m_strDescription, str(""));
  }
  ASSERT_EQ(d.addTrialBadSegment(1.0, 2.0), 1);
  {
    // The class exists by now, so the first allocation is the one for the new point. Its failure
    // must not touch the segment stored before.
    allocfail::FailNothrowAllocation fail(0);
    EXPECT_EQ(d.addTrialBadSegment(3.0, 4.0), 0);
  }
  // The call without a trial index went to the current trial 1, and at 1000 Hz the milliseconds
  // equal the sample numbers.
  EXPECT_EQ(pointsOf(d.getSegmentManager()->markerAt(0)), (std::vector<Point>{{1, 1, 2}}));
}

// ---- Channel queries -----------------------------------------------------------------------

TEST(MEGData6ClassifyPeak, TheLargestMagnitudeInTheRangeWinsAndTheEarlierChannelOnATie) {
  CMEGData6Classify d;
  build(d, 1, {kMEG, kMEG, kMEG, kMEG}, 8);
  // The 9 stands on the last sample only, so a search shows by its result whether it includes the
  // end of the range.
  setSamples(d, 0, 0, {1, 1, 1, 1, 1, 2, 1, 9});
  setSamples(d, 0, 1, {0, 0, -6, 0, 0, 3, 0, 0});
  // The same magnitude as channel 1 but with the other sign. The peak goes by magnitude, and a tie
  // stays with the channel met first.
  setSamples(d, 0, 2, {0, 0, 6, 0, 0, 3, 0, 0});
  setSamples(d, 0, 3, {0, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(d.checkInitChnlParam(d.getMDTrial(0)), 1);
  const struct {
    INT64 first, last;
    bool shownOnly;
    int rid;          // peak over first..last
    const char* rn;   // peak over first..last-1
  } cases[] = {
      {0, 7, false, 0, "C1"},   // 9 at the last sample counts only inclusively
      {0, 6, false, 1, "C1"},   // -6 and 6 tie: the earlier channel
      {5, 5, false, 1, "C0"},   // one sample a channel; none for the other search
      {4, 6, false, 1, "C1"},
      {-20, 100, false, 0, "C1"},  // limited to the samples
      {6, 2, false, 0, "C0"},      // nothing looked at
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
    // Over 4..6 the largest magnitudes are 2, 3, 3 and 0, so channel 1 wins the tie with channel
    // 2. A reversed range looks at no sample and leaves the answer at channel 0.
    EXPECT_EQ(d.findPeakChnl_RID(c.first, c.last, false, c.shownOnly), c.rid);
    // findPeakChnl_RID makes its result the current channel even with false as third argument.
    // findPeakChnl_RN does so only with true.
    EXPECT_EQ(d.getMDTrial(0)->getCurntChnlIndx(), c.rid);
    // Channel 3 is all zeros and is the result of no case, so a change of the current channel by
    // the next search would be seen.
    d.getMDTrial(0)->setCurrentChannel(3);
    EXPECT_EQ(d.findPeakChnl_RN(c.first, c.last, false, c.shownOnly), str(c.rn));
    EXPECT_EQ(d.getMDTrial(0)->getCurntChnlIndx(), 3);
  }
  EXPECT_EQ(d.findPeakChnl_RN(0, 6, true, false), str("C1"));
  EXPECT_EQ(d.getMDTrial(0)->getCurntChnlIndx(), 1);

  // Hidden channels are passed over with shownOnly; -1 takes the selection.
  d.setShowChnl4Alltrials(1, 0);
  // With channel 1 hidden, channel 2 with its 6 is the first of the largest.
  EXPECT_EQ(d.findPeakChnl_RID(0, 6, false, true), 2);
  EXPECT_EQ(d.findPeakChnl_RID(0, 6, false, false), 1);
  // The selection 5..7 reaches the 9 of channel 0 when its end is included. Without it the values
  // 2 and 3 remain, and with channel 1 hidden channel 2 wins.
  datasettest::storeSelection(d, 5, 7);
  EXPECT_EQ(d.findPeakChnl_RID(-1, -1, false, false), 0);
  EXPECT_EQ(d.findPeakChnl_RN(-1, -1, false, true), str("C2"));
}

TEST(MEGData6ClassifyPeak, ShortChannelsAreReadOnlyAsFarAsTheyGoAndMissingTrialsAreNamed) {
  CMEGData6Classify d;
  // Without a trial the index search returns 0, which is also a valid channel index. A trial
  // without channels gives -1, as checked at the end of the test.
  EXPECT_EQ(d.findPeakChnl_RID(0, 5, false, false), 0);
  EXPECT_EQ(d.findPeakChnl_RN(0, 5, false, false), str("Unknown Trial"));
  build(d, 1, {kMEG, kMEG}, 8);
  setSamples(d, 0, 0, {1, 1, 1, 1, 1, 1, 1, 1});
  CMDChannelqv* shortChannel = d.getMDTrial(0)->getChannel(1);
  ASSERT_EQ(shortChannel->initData(3, true), 1);
  shortChannel->samples[2] = 4.0;
  EXPECT_EQ(d.findPeakChnl_RID(0, 7, false, false), 1);
  // The range starts past the end of the short channel, so it adds nothing and the ones of channel
  // 0 win.
  EXPECT_EQ(d.findPeakChnl_RN(3, 8, false, false), str("C0"));

  d.getMDTrial(0)->_cleanTrialChannels();
  EXPECT_EQ(d.findPeakChnl_RID(0, 5, false, false), -1);
  EXPECT_EQ(d.findPeakChnl_RN(0, 5, false, false), str("Unknown"));
}

TEST(MEGData6ClassifyChannels, CountsTypesAndBadChannelsFollowTheFlagsOfAllTrials) {
  CMEGData6Classify d;
  EXPECT_EQ(d.getTotalMEGChannel(false, false), 0);
  EXPECT_EQ(d.getTotalMEGChannelMeasure(false), 0);
  EXPECT_EQ(d.showAllBadChannels(false), 0);
  unsigned type = 0;
  bool flag = false;
  EXPECT_EQ(d.getChannelType(type, flag, 0, -1), 0);

  testsupport::TempDir dir;
  // Two references, three sensors, an EEG and a trigger channel.
  build(d, 2, {10, 11, 100, 101, 103, 302, kStim}, 4);
  moveToFiles(d, dir);
  ASSERT_EQ(d.openTrial(0), 1);
  ASSERT_EQ(d.checkInitChnlParam(d.getMDTrial(0)), 1);
  // The five are the two references and the three sensors. The EEG and the trigger channel do not
  // count, and the measuring count leaves out the references too.
  EXPECT_EQ(d.getTotalMEGChannel(false, false), 5);
  EXPECT_EQ(d.getTotalMEGChannelMeasure(false), 3);
  // The good reference 0 is hidden, sensor 2 and EEG 5 are marked bad but still shown. The two
  // kinds of flag are set apart so that a mix-up of them would change the results.
  d.setShowChnl4Alltrials(0, 0);
  d.setGoodChnl4Alltrials(2, 0);
  d.setGoodChnl4Alltrials(5, 0);
  EXPECT_EQ(d.getTotalMEGChannel(false, true), 4);
  EXPECT_EQ(d.getTotalMEGChannel(true, false), 3);
  // Sensor 2 is bad and drops out. The bad mark of the EEG has no effect on a count of sensors.
  EXPECT_EQ(d.getTotalMEGChannelMeasure(true), 2);
  EXPECT_EQ(d.getTotalMEGChannelMeasure(false), 3);

  // Bad channels hidden and shown again; good ones keep their own state.
  EXPECT_EQ(d.showAllBadChannels(false), 1);
  EXPECT_FALSE(d.isShowChnl4Alltrials(2));
  EXPECT_FALSE(d.isShowChnl4Alltrials(5));
  EXPECT_FALSE(d.isShowChnl4Alltrials(0));
  EXPECT_TRUE(d.isShowChnl4Alltrials(1));
  // The call sets the display state of every bad channel, the EEG included, and brings back no
  // earlier state.
  EXPECT_EQ(d.showAllBadChannels(true), 1);
  EXPECT_TRUE(d.isShowChnl4Alltrials(2));
  EXPECT_TRUE(d.isShowChnl4Alltrials(5));
  EXPECT_FALSE(d.isShowChnl4Alltrials(0));

  // Channel types of a loaded trial only.
  EXPECT_EQ(d.getChannelType(type, flag, 6, -1), 1);
  EXPECT_EQ(type, 600u);
  EXPECT_TRUE(flag);
  EXPECT_EQ(d.getChannelType(type, flag, 0, 0), 1);
  EXPECT_EQ(type, 10u);
  EXPECT_FALSE(flag);
  EXPECT_EQ(d.getChannelType(type, flag, 0, 1), 0);  // in its file
  // Trial 2 does not exist, and in the next line channel 7 lies one past the last.
  EXPECT_EQ(d.getChannelType(type, flag, 0, 2), 0);
  EXPECT_EQ(d.getChannelType(type, flag, 7, 0), 0);
  ASSERT_EQ(d.openTrial(1), 1);
  EXPECT_EQ(d.getChannelType(type, flag, 3, 1), 1);
  EXPECT_EQ(type, 101u);
  // Trial 0 answered before. Opening trial 1 put it back in its file, and asking for a channel
  // type does not load a trial.
  EXPECT_EQ(d.getChannelType(type, flag, 3, 0), 0);

  // A trial of one channel is refused.
  CMEGData6Classify single;
  build(single, 1, {kMEG}, 4);
  EXPECT_EQ(single.showAllBadChannels(true), 0);
}

TEST(MEGData6ClassifyChannels, DcRemovalTakesTheMeanOffEveryTriggerChannelOfEveryTrial) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    testsupport::TempDir dir;
    CMEGData6Classify d;
    build(d, 2, {kMEG, kStim}, 4);
    for (int t = 0; t < 2; ++t) {
      setSamples(d, t, 0, {1, 2, 3, 6});
      // The means are 3 in trial 0 and 4 in trial 1, so taking one trial's mean off both would be
      // noticed.
      setSamples(d, t, 1, {2, 2, 2, 6 + 4.0 * t});
      // The backup has to be made before the trials go to their files, so that it is written and
      // read back with them.
      d.getMDTrial(t)->getChannel(1)->backup2RawData();
    }
    moveToFiles(d, dir);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(d.trigChannelDcoff(mode), 1);
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_EQ(d.openTrial(0), 1);  // writes trial 1 back
    // {2, 2, 2, 6} less 3 and {2, 2, 2, 10} less 4.
    const std::vector<double> expected[2] = {{-1, -1, -1, 3}, {-2, -2, -2, 6}};
    for (int t = 0; t < 2; ++t) {
      const CMDChannelqv* stim = d.getTrialqv(t)->getChannel(1);
      EXPECT_EQ(samplesOf(stim), expected[t]) << t;
      const std::vector<double> backup(stim->getBkData(), stim->getBkData() + stim->getBkDataSample());
      // Mode 0 leaves the backup as recorded, so the offset can still be found there. Mode 1 puts
      // the corrected samples in the backup too.
      EXPECT_EQ(backup, mode ? expected[t] : std::vector<double>({2, 2, 2, 6 + 4.0 * t})) << t;
      // The MEG channel has a mean of 3 as well and keeps it, since only trigger channels are
      // corrected.
      EXPECT_EQ(samplesOf(d.getTrialqv(t)->getChannel(0)), (std::vector<double>{1, 2, 3, 6})) << t;
    }
  }
}
