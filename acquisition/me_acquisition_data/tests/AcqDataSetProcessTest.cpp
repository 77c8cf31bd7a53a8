// The processing layer of the acquired data set: re-sampling from the raw samples against NumPy,
// timing values and trigger marks for a factor, trial preparation, cut ranges and blanking,
// selection matching, the filter range, channel flags and electrode positions.
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"

#include <gtest/gtest.h>

#include <vector>

#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data/tests/ChannelSamples.h"
#include "acquisition/me_acquisition_data/tests/DataSetFixture.h"
#include "core/markers/MarkerData.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include "acquisition/me_acquisition_data/tests/data/AcqResampleGoldens.inc"

using namespace datasettest;
using testsupport::MessageBoxRecorder;

namespace {

// These numbers go to trialtest::add as the channel's type. kMEG is also the default kind in
// oneChannel; kStim is used only where a test needs a channel that is neither MEG nor EEG.
constexpr int kMEG = 100;
constexpr int kEEG = 302;
constexpr int kStim = 600;

// Copies n values of a golden table into a vector, so that a whole wave can be compared with ==
// and its size checked. The caller must pass an n that the table really holds.
std::vector<double> span(const double* p, size_t n) { return std::vector<double>(p, p + n); }

// Two trials of the two raw channels of the goldens, recorded at 1000 Hz with 1000 samples per
// trial and 100 pre-trigger samples; the working samples differ from the raw ones.
void goldenDataSet(CMeAcqDataqv& d) {
  // The slots come first, because putTrial fills a slot that has to exist. A slot that gets no
  // trial stays empty, which other tests use on purpose.
  makeSlots(d, 2);
  for (int t = 0; t < 2; ++t) {
    CMeAcqTrialqv* trial = putTrial(d, t);
    CMeAcgChannelqv* a = trialtest::add(*trial, kMEG, "A", span(kResampleRaw0, std::size(kResampleRaw0)));
    trialtest::add(*trial, kMEG, "B", span(kResampleRaw1, std::size(kResampleRaw1)));
    // Spoils one working sample and leaves its raw sample alone. Had the re-sampling read dataWave
    // instead of the raw samples, the first result of channel A would carry 12345 and miss the
    // golden value.
    a->dataWave[0] = 12345.0;
  }
  // The current and the recorded (org) timing start out equal. Factors are applied to the recorded
  // values, so both have to be set for the expected results to be simple quotients such as 1000 /
  // 4 = 250.
  CMEGRecordInfoqv& info = d.recordInfo;
  info.samplesPerTrial = info.orgSamplesPerTrial = kResampleN0;
  info.preTrigPts = info.orgPreTrigPts = 100;
  info.sampleRate = info.orgSampleRate = 1000.0;
}

// A trial of one channel of the kind whose raw and working samples are the values.
CMeAcqTrialqv* oneChannel(CMeAcqDataqv& d, int slot, const std::vector<double>& values, int kind = kMEG) {
  CMeAcqTrialqv* t = putTrial(d, slot);
  trialtest::add(*t, kind, "C1", values);
  return t;
}

// Gives from, from + 1 and so on. With the default start, index i holds the value i + 1, so an
// expected wave shows directly which raw sample each value came from.
std::vector<double> iota(int n, double from = 1.0) {
  std::vector<double> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = from + i;
  return v;
}

}  // namespace

// Runs each golden factor, averaged or picked, on a fresh data set and checks three things
// together: the working samples, the untouched raw samples and the timing values that have to
// follow the factor.
TEST(AcqDataSetResample, WorkingSamplesFromTheRawOnesMatchNumPy) {
  for (const ResampleGolden& g : kResampleGoldens) {
    SCOPED_TRACE(testing::Message() << "factor " << g.factor << (g.average ? " averaged" : " picked"));
    MessageBoxRecorder boxes;
    CMeAcqDataqv d;
    goldenDataSet(d);
    ASSERT_EQ(d.reSampleData(g.average, g.factor, true), 1);
    // A re-sampled channel has one point more than samplesPerTrial reports. For factor 4 the
    // channel holds 1000 / 4 + 1 = 251 points, while the record info says 250. Code that sizes
    // buffers must know which of the two it uses.
    const INT64 length = kResampleN0 / g.factor + 1;
    for (int t = 0; t < 2; ++t) {
      const CMeAcqTrialqv* trial = d.trials[t];
      EXPECT_EQ(trial->resampleFactor, g.factor);
      EXPECT_EQ(trial->resampleOn, g.average ? 1 : 0);
      const std::vector<double> expected[2] = {span(g.channel0, static_cast<size_t>(length)),
                                               span(g.channel1, static_cast<size_t>(length))};
      for (int c = 0; c < 2; ++c) {
        const std::vector<double> got = wave(*trial->channels[c]);
        ASSERT_EQ(got.size(), expected[c].size());
        // Compared within a few units in the last place, not exactly, since an average may be
        // summed in another order than NumPy does and then round differently.
        for (size_t k = 0; k < got.size(); ++k) ASSERT_DOUBLE_EQ(got[k], expected[c][k]) << "trial " << t << " sample " << k;
      }
      // The raw samples are never changed.
      EXPECT_EQ(backup(*trial->channels[0]), span(kResampleRaw0, std::size(kResampleRaw0)));
    }
    EXPECT_EQ(d.recordInfo.samplesPerTrial, kResampleN0 / g.factor);
    // Integer division: a factor that does not divide 100 drops the remainder, so factor 3 would
    // give 33 pre-trigger points. The sampling rate below is divided as a double and keeps its
    // fraction.
    EXPECT_EQ(d.recordInfo.preTrigPts, 100 / g.factor);
    EXPECT_DOUBLE_EQ(d.recordInfo.sampleRate, 1000.0 / static_cast<double>(g.factor));
    EXPECT_EQ(d.recordInfo.resampleRatio, g.factor);
    EXPECT_TRUE(boxes.texts().empty());
  }
}

// The third argument of reSampleData chooses between the whole data set (true) and currentTrial
// alone (false). Trial 0 has to keep its old working samples, the spoiled one included, while
// trial 1 shrinks to 251 points.
TEST(AcqDataSetResample, OnlyTheCurrentTrialWithoutAllTrials) {
  CMeAcqDataqv d;
  goldenDataSet(d);
  d.currentTrial = 1;
  const std::vector<double> before = wave(*d.trials[0]->channels[0]);
  ASSERT_EQ(d.reSampleData(false, 4, false), 1);
  EXPECT_EQ(wave(*d.trials[0]->channels[0]), before);
  EXPECT_EQ(d.trials[1]->channels[0]->totalSample, 251);
}

// Pins the limit from both sides. The fixture has 1000 samples at 1000 Hz, so half is 500 either
// way: 500 itself is refused and 499 is the largest factor that passes.
TEST(AcqDataSetResample, FactorOfHalfTheTrialOrMoreIsRefused) {
  MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  goldenDataSet(d);
  EXPECT_EQ(d.reSampleData(true, 500, true), 0);
  EXPECT_EQ(boxes.last(), CString("Re-sampling factor (500) cannot be larger than half of the sampling rate (500)"));
  // The refusal comes before any work, so neither the working length nor the ratio has moved.
  EXPECT_EQ(d.trials[0]->channels[0]->totalSample, kResampleN0);
  EXPECT_EQ(d.recordInfo.resampleRatio, 1);
  EXPECT_EQ(d.reSampleData(true, 499, true), 1);
  // 1000 / 499 is 2 in integers, and the extra last point makes 3.
  EXPECT_EQ(d.trials[0]->channels[0]->totalSample, 3);
}

// Shows the state left behind when memory runs out halfway. The work is not rolled back: channel A
// keeps its new samples, channel B has lost its old ones, and the timing still describes the data
// as it was before the call.
TEST(AcqDataSetResample, NoMemoryForTheWorkingSamplesEndsWithTheMessage) {
  MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  goldenDataSet(d);
  {
    // The count starts at 0, so 1 lets channel A's array succeed and fails channel B's. The guard
    // lives in its own block so that the checks after it allocate normally.
    allocfail::FailNothrowAllocation fail(1);  // the second channel's new working array
    EXPECT_EQ(d.reSampleData(true, 4, true), 0);
    // Without this check the 0 above could come from some other refusal, and the test would pass
    // without reaching the allocation.
    EXPECT_TRUE(fail.happened());
  }
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Not enough memory!")});
  // The channel done before stays done; the timing values are not changed.
  EXPECT_EQ(d.trials[0]->channels[0]->totalSample, 251);
  // A channel whose allocation failed has no working samples, so a caller that goes on after a 0
  // result must test dataWave for null before reading it.
  EXPECT_EQ(d.trials[0]->channels[1]->dataWave, nullptr);
  EXPECT_EQ(d.recordInfo.resampleRatio, 1);
  EXPECT_EQ(d.recordInfo.samplesPerTrial, kResampleN0);
}

// Zero in the recorded fields means they were never set. The call then has to take the current
// 1000 samples, 100 pre-trigger points and 1000 Hz as the recorded ones before dividing; dividing
// the zeros would give a trial of length 0.
TEST(AcqDataSetResample, RecordedTimingTakenFromTheCurrentOneWhenNeverSet) {
  CMeAcqDataqv d;
  goldenDataSet(d);
  d.recordInfo.orgSamplesPerTrial = 0;
  d.recordInfo.orgPreTrigPts = 0;
  d.recordInfo.orgSampleRate = 0;
  ASSERT_EQ(d.reSampleData(false, 4, true), 1);
  EXPECT_EQ(d.recordInfo.samplesPerTrial, 250);
  EXPECT_EQ(d.recordInfo.preTrigPts, 25);
  EXPECT_DOUBLE_EQ(d.recordInfo.sampleRate, 250.0);
}

namespace {

// Adds a class of marks that each end 8 samples after their start. The store takes the class over,
// so the tests use the returned pointer but never delete it. At 1000 Hz a start at sample 100 has
// the latency 100 ms.
CMarkerDataqv* classWithMarks(CMarkerManagerqv& store, const std::vector<INT64>& starts) {
  auto* cls = new CMarkerDataqv;
  for (INT64 s : starts) cls->addClassifyTrial(0, 0, s, s + 8, 1000.0, 0.0);
  store.addMarker(cls);
  return cls;
}

std::vector<INT64> startsOf(const CMarkerDataqv* cls) {
  std::vector<INT64> v;
  for (INT_PTR i = 0; i < cls->m_arrMarkPts.GetSize(); ++i) v.push_back(cls->pointAt(i)->ptBegin);
  return v;
}

}  // namespace

// The class is backed up with five marks and then reduced to three. Re-sampling has to bring back
// the five first and divide afterwards: starts 100 to 500 become 25 to 125. Dividing first would
// leave restored marks at positions of the old rate.
TEST(AcqDataSetResample, ReducedTriggerMarksAreRestoredBeforeTheirPositionsAreDivided) {
  MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  goldenDataSet(d);
  CMarkerDataqv* cls = classWithMarks(d.trigManager, {100, 200, 300, 400, 500});
  cls->m_nPreRangeCentre = 40;
  cls->m_nPostRangeWidth = 80;
  // Takes the backup while the five marks are still there. It is what the restore reads, so it has
  // to come before the deletion below.
  ASSERT_EQ(cls->setMarkPts2Bk(), 1);
  // RemoveAt only takes the pointers out of the array, so the two marks are deleted first, while
  // the array can still reach them.
  delete cls->pointAt(4);
  delete cls->pointAt(3);
  cls->m_arrMarkPts.RemoveAt(3, 2);
  ASSERT_EQ(d.reSampleData(false, 4, true), 1);
  EXPECT_EQ(boxes.texts(),
            std::vector<CString>{CString("The triggers have been modified and the re-sampling needs to restore original data!")});
  EXPECT_EQ(startsOf(cls), (std::vector<INT64>{25, 50, 75, 100, 125}));
  EXPECT_EQ(cls->pointAt(0)->ptEnd, 108 / 4);
  EXPECT_DOUBLE_EQ(cls->pointAt(0)->timeBegin, 100.0);  // latencies in ms stay
  // The pre and post ranges are counted in samples like the positions, so they are divided too: 40
  // / 4 = 10 and 80 / 4 = 20.
  EXPECT_EQ(cls->m_nPreRangeCentre, 10);
  EXPECT_EQ(cls->m_nPostRangeWidth, 20);
}

// Changes the factor three times in a row. Each position must come from the recorded one, not from
// the last result: 120 gives 30 at factor 4 and then 60 at factor 2, where dividing again would
// give 15. Factor 1 brings back the recorded 120 and 480.
TEST(AcqDataSetResample, MarksWithoutBackupFollowEveryFactorWithoutDividingTwice) {
  MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  goldenDataSet(d);
  CMarkerDataqv* cls = classWithMarks(d.trigManager, {120, 480});
  const struct {
    INT64 factor;
    std::vector<INT64> starts;
  } steps[] = {{4, {30, 120}}, {2, {60, 240}}, {1, {120, 480}}};
  for (const auto& s : steps) {
    ASSERT_EQ(d.setResampleParameter(false, s.factor), 1);
    EXPECT_EQ(startsOf(cls), s.starts) << "factor " << s.factor;
  }
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(d.recordInfo.samplesPerTrial, kResampleN0);
}

// Preparation rebuilds a trial's working samples from its raw ones with the trial's own factor,
// not the data set's. The two trials carry factors 1 and 4 to keep these apart, and the last part
// adds blanking on top.
TEST(AcqDataSetResample, TrialPreparationRebuildsFromRawAndBlanksWhenSegmentsAreRemoved) {
  MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  makeSlots(d, 2);
  d.recordInfo.samplesPerTrial = d.recordInfo.orgSamplesPerTrial = 20;
  d.recordInfo.sampleRate = d.recordInfo.orgSampleRate = 100.0;
  CMeAcqTrialqv* plain = oneChannel(d, 0, iota(20));
  CMeAcqTrialqv* reduced = oneChannel(d, 1, iota(20));
  // A value that exists only in the working samples. It has to vanish after preparation, or the
  // samples were not rebuilt from the raw ones.
  plain->channels[0]->dataWave[3] = -7.0;
  // The data set and the second trial were re-sampled by 4 with averaging.
  d.recordInfo.resampleRatio = 4;
  d.recordInfo.resampleByAveraging = 1;
  d.recordInfo.samplesPerTrial = 5;
  // The factor and the averaging flag are set by hand without re-sampling, so the trial still
  // holds 20 working samples and only the preparation can bring it down to 6.
  reduced->resampleFactor = 4;
  reduced->resampleOn = 1;

  EXPECT_EQ(d.prepareRawData4DcOffFiltDatset(reduced, 1), 1);
  // Each value averages four raw samples: (1 + 2 + 3 + 4) / 4 = 2.5, up to (17 + 18 + 19 + 20) / 4
  // = 18.5. The extra last point has no full group left and is the last raw sample, 20.
  EXPECT_EQ(wave(*reduced->channels[0]), (std::vector<double>{2.5, 6.5, 10.5, 14.5, 18.5, 20.0}));

  // The first trial carries factor 1: a copy of its raw samples, and the data set's timing follows it.
  EXPECT_EQ(d.prepareRawData4DcOffFiltDatset(nullptr, 0), 1);
  // With a null trial the second argument picks the slot, here 0. The -7 is gone, so the copy came
  // from the raw samples.
  EXPECT_EQ(wave(*plain->channels[0]), iota(20));
  EXPECT_EQ(d.recordInfo.resampleRatio, 1);
  EXPECT_EQ(d.recordInfo.samplesPerTrial, 20);

  // Once segments are removed, preparing blanks the cut ranges too.
  d.select4Move.addMarker(new CMarkerDataqv);
  // Both ends belong to the range, so 2 to 4 covers three samples, the ones with the values 3, 4
  // and 5.
  d.select4Move.markerAt(0)->addClassifyTrial(0, 0, 2, 4, 100.0, 0.0);
  ASSERT_EQ(d.segmentRemove(false, 0), 1);
  // Spoils a sample inside the cut range. Preparation has to rebuild first and blank afterwards;
  // in the other order the raw values 3, 4 and 5 would come back.
  plain->channels[0]->dataWave[3] = -7.0;
  EXPECT_EQ(d.prepareRawData4DcOffFiltDatset(nullptr, 0), 1);
  EXPECT_EQ(wave(*plain->channels[0]), (std::vector<double>{1, 2, 0, 0, 0, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                                            18, 19, 20}));
  // Slot 2 lies past the two slots, and the single-trial call has no slot number to fall back on
  // when the trial is null. Both report 0.
  EXPECT_EQ(d.prepareRawData4DcOffFiltDatset(nullptr, 2), 0);
  EXPECT_EQ(d.reSampleTrl4DcOffFilt(nullptr), 0);
}

// Cut ranges.

TEST(AcqDataSetSegments, BlankingHoldsTheLastKeptValueOrZero) {
  // Index i holds i + 1, and ranges include both ends. For {10, 19} with hold, index 9's value 10
  // is repeated; a range from the start has nothing to repeat and gives 0. {4, 5} directly follows
  // {2, 3}, so it goes on holding the 2 of index 1. {20, 40} stops at the last index, 21, and {-5,
  // 1} begins at 0.
  const struct {
    const char* name;
    std::vector<std::pair<INT64, INT64>> ranges;
    int hold;
    std::vector<double> expected;
  } cases[] = {
      {"range at the start, hold", {{0, 9}}, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
      {"range inside, hold", {{10, 19}}, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 21, 22}},
      {"range inside, zero", {{10, 19}}, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 21, 22}},
      {"two ranges and one past the end, hold",
       {{2, 3}, {4, 5}, {20, 40}},
       1,
       {1, 2, 2, 2, 2, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 20, 20}},
      {"range before the start", {{-5, 1}}, 1, {0, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CMeAcqDataqv d;
    makeSlots(d, 2);
    oneChannel(d, 0, iota(22));
    oneChannel(d, 1, iota(22));
    auto* cls = new CMarkerDataqv;
    for (const auto& r : c.ranges) cls->addClassifyTrial(0, 0, r.first, r.second, 1000.0, 0.0);
    d.select4Move.addMarker(cls);
    ASSERT_EQ(d.segmentRemove(true, c.hold), 1);
    for (int t = 0; t < 2; ++t) {
      EXPECT_EQ(wave(*d.trials[t]->channels[0]), c.expected);
      // Blanking works on the working samples only. The raw ones stay whole, which is what lets a
      // later preparation rebuild the trial.
      EXPECT_EQ(backup(*d.trials[t]->channels[0]), iota(22));
    }
    // The flag and the mode are stored so that later preparation can repeat the same blanking
    // after it has rebuilt the samples.
    EXPECT_EQ(d.segmentsRemoved, 1);
    EXPECT_EQ(d.segmentHoldMode, c.hold);
  }
}

TEST(AcqDataSetSegments, BlankingNeedsACutClassAndUsesTheStoredMode) {
  CMeAcqDataqv d;
  makeSlots(d, 1);
  CMeAcqTrialqv* t = oneChannel(d, 0, iota(6));
  // Without a class in select4Move there is nothing to cut. The call fails and must not set
  // segmentsRemoved, since preparation would then try to blank.
  EXPECT_EQ(d.segmentRemove(false, 1), 0);
  EXPECT_EQ(d.segmentsRemoved, 0);
  EXPECT_EQ(d.segmentRemov4DcOffFilt(t), 1);  // nothing removed yet: no change
  d.select4Move.addMarker(new CMarkerDataqv);
  d.select4Move.markerAt(0)->addClassifyTrial(0, 0, 3, 4, 1000.0, 0.0);
  // A mode of -1 means the stored one. Stored 0 puts zeros at indices 3 and 4; with hold they
  // would have become 3.
  d.segmentHoldMode = 0;
  ASSERT_EQ(d.segmentRemove(false, -1), 1);
  EXPECT_EQ(wave(*t->channels[0]), (std::vector<double>{1, 2, 3, 0, 0, 6}));
  EXPECT_EQ(d.segmentRemov4DcOffFilt(nullptr), 0);
  // A trial object without channels is refused like a null one.
  CMeAcqTrialqv empty;
  EXPECT_EQ(d.segmentRemov4DcOffFilt(&empty), 0);
}

// Walks through one class of cut ranges: an empty selection, explicit limits, limits from the
// selection and a changed sampling rate. The result is the new mark's index, so 0 is also what the
// first mark returns; the mark count tells that apart from a refused range.
TEST(AcqDataSetSegments, AddingCutRanges) {
  MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  makeSlots(d, 1);
  oneChannel(d, 0, iota(50));
  // The trial has a single channel, so 9 is out of range. Adding a range has to bring it back to
  // 0, and the mark then stores that channel.
  d.trials[0]->currentChannel = 9;
  d.recordInfo.samplesPerTrial = 50;
  d.recordInfo.sampleRate = 1000.0;
  d.recordInfo.preTrigPts = 10;
  // Limits of -1 mean the current selection, which is empty here because both ends are 10.
  d.selectBegin = d.selectEnd = 10;
  EXPECT_EQ(d.addSegment4Cut(-1, -1), 0);  // first not below last
  // The class is created before the limits are checked, so it is there, still without marks,
  // although the range was refused.
  EXPECT_EQ(d.select4Move.getTotalMarkqv(), 1);

  EXPECT_EQ(d.addSegment4Cut(5, 80), 0);  // the first mark's index
  CMarkerDataqv* cls = d.select4Move.markerAt(0);
  ASSERT_EQ(cls->getTotalTrgMrkPts(), 1);
  const MarkTrigClass* mark = cls->pointAt(0);
  EXPECT_EQ(mark->ptBegin, 5);
  EXPECT_EQ(mark->ptEnd, 49);  // clamped to the trial
  EXPECT_EQ(mark->channel, 0);
  EXPECT_EQ(d.trials[0]->currentChannel, 0);
  // Latency counts from the trigger: sample 5 with 10 pre-trigger points at 1000 Hz is -5 ms.
  EXPECT_DOUBLE_EQ(mark->timeBegin, 5.0 - 10.0);
  d.selectBegin = 20;
  d.selectEnd = 30;
  EXPECT_EQ(d.addSegment4Cut(-1, -1), 1);
  EXPECT_TRUE(boxes.texts().empty());

  // A changed rate asks first: No keeps the ranges, Yes starts anew.
  d.recordInfo.sampleRate = 500.0;
  // Queues the answer that the next message box returns, so it has to be set before the call that
  // asks.
  boxes.answer(IDNO);
  EXPECT_EQ(d.addSegment4Cut(1, 3), 0);
  EXPECT_EQ(cls->getTotalTrgMrkPts(), 2);
  EXPECT_EQ(boxes.last(), CString("The sampling rate changed, would you like to remove all the old selection?!"));
  boxes.answer(IDYES);
  // After Yes the old marks go first, so the new one is index 0 again and the class takes over the
  // rate of 500 Hz.
  EXPECT_EQ(d.addSegment4Cut(1, 3), 0);
  EXPECT_EQ(cls->getTotalTrgMrkPts(), 1);
  EXPECT_DOUBLE_EQ(cls->m_dSampleRate, 500.0);
}

// Selections and filter range.

TEST(AcqDataSetSelections, ActiveAndControlMatching) {
  // The shorter range is widened on both sides until the lengths agree. Active 0 to 10 has length
  // 10 and control 5 to 8 has 3, so the missing 7 are split into 4 in front and 3 behind, giving 1
  // to 11. With a range of 30 in a trial of 20 samples, the control stops at 0 to 19 and the call
  // fails, yet the widened limits stay written.
  const struct {
    const char* name;
    INT64 in[4];
    int result;
    INT64 out[4];
    const char* message;
  } cases[] = {
      {"control widened", {0, 10, 5, 8}, 1, {0, 10, 1, 11}, nullptr},
      {"active widened", {5, 8, 0, 10}, 1, {1, 11, 0, 10}, nullptr},
      {"equal lengths", {0, 4, 10, 14}, 1, {0, 4, 10, 14}, nullptr},
      {"both empty", {4, 4, 9, 2}, 0, {4, 4, 9, 2}, "The selected data range is wrong!"},
      {"longer than the trial", {0, 30, 5, 8}, 0, {0, 30, 0, 19}, "Can't match the active and control selections!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBoxRecorder boxes;
    CMeAcqDataqv d;
    makeSlots(d, 1);
    oneChannel(d, 0, iota(20));
    // The four limits are passed by reference and changed in place, so each case works on a copy
    // of the constant table.
    INT64 v[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
    EXPECT_EQ(d.matchAtiveControl(v[0], v[1], v[2], v[3]), c.result);
    EXPECT_EQ(std::vector<INT64>(v, v + 4), std::vector<INT64>(c.out, c.out + 4));
    EXPECT_EQ(boxes.last(), CString(c.message ? c.message : ""));
  }
}

TEST(AcqDataSetFilter, FilterRangeFollowsTheSettingsOnceSet) {
  CMeAcqDataqv d;
  d.recordInfo.sampleRate = 600.0;
  double lo = -1, hi = -1;
  // Without settings the range runs from 0 to half the sampling rate, 600 / 2 = 300 Hz.
  ASSERT_EQ(d.getFilterRange(lo, hi), 1);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 300.0);
  // A null setting is accepted with 1 but changes nothing, so the counter stays at 0.
  EXPECT_EQ(d.setFilterDcLtSettingqv(nullptr), 1);
  EXPECT_EQ(d.filterChangeCount, 0);
  // High-pass gives the low edge and low-pass the high edge; the band-pass gives both when it is
  // on alone. An edge that nothing sets falls back to 0 or to 300. With all three on the result is
  // 4 to 30, which also lies inside the band of 2.5 to 100.
  const struct {
    int hp, lp, bp;
    double low, high;
  } cases[] = {{1, 1, 1, 4.0, 30.0}, {0, 0, 1, 2.5, 100.0}, {0, 1, 0, 0.0, 30.0}, {1, 0, 0, 4.0, 300.0}, {0, 0, 0, 0.0, 300.0}};
  for (const auto& c : cases) {
    CFilterDcLtSettingqv s;
    s.highPassOn = c.hp;
    s.lowPassOn = c.lp;
    s.bandPassOn = c.bp;
    s.highPassHz = 4.0;
    s.lowPassHz = 30.0;
    s.bandPassLowHz = 2.5;
    s.bandPassHighHz = 100.0;
    ASSERT_EQ(d.setFilterDcLtSettingqv(&s), 1);
    ASSERT_EQ(d.getFilterRange(lo, hi), 1);
    EXPECT_EQ(lo, c.low) << c.hp << c.lp << c.bp;
    EXPECT_EQ(hi, c.high) << c.hp << c.lp << c.bp;
  }
  // One count for each of the five settings accepted; the null call before them did not count.
  EXPECT_EQ(d.filterChangeCount, 5);
  // The last settings object went out of scope with the loop, so the data set has to hold its own
  // copy for this read.
  EXPECT_EQ(d.getFilterDcLtSettingqv()->highPassOn, 0);
}

// Channel flags and electrodes.

TEST(AcqDataSetFlags, FlagsForAllTrialsInsideTheirRangeOnly) {
  CMeAcqDataqv d;
  makeSlots(d, 1);
  CMeAcqTrialqv* t = putTrial(d, 0);
  trialtest::add(*t, kMEG, "MEG011");
  trialtest::add(*t, kMEG, "MEG012");
  trialtest::add(*t, kMEG, "MEG012x");
  // The flag arrays exist only after checkInitChnlParam. Before that the query answers 0 even for
  // a valid channel.
  EXPECT_EQ(d.isGoodChnl4Alltrials(0), 0);  // no flags yet
  ASSERT_EQ(d.checkInitChnlParam(t), 1);
  // The first index on either side of the valid range 0 to 2.
  for (int channel : {-1, 3}) {
    EXPECT_EQ(d.setGoodChnl4Alltrials(channel, 0), 0);
    EXPECT_EQ(d.setShowChnl4Alltrials(channel, 0), 0);
    EXPECT_EQ(d.setSelectChnl4Alltrials(channel, 1, false), 0);
    EXPECT_EQ(d.CMeAcqData02Process::setMEGSensorShow(false, channel, 0, 0), 0);
    EXPECT_EQ(d.isShowChnl4Alltrials(channel), 0);
  }
  // Called through its layer: the display layer has a show setter of the same name.
  EXPECT_EQ(d.CMeAcqData02Process::setMEGSensorShow(false, 1, 0, 0), 1);
  EXPECT_EQ(d.isShowChnl4Alltrials(1), 0);
  EXPECT_EQ(d.isShowChnl4Alltrials(0), 1);
  // The last argument selects the whole set of channels, so the index is ignored and the -1
  // refused above passes here.
  EXPECT_EQ(d.setSelectChnl4Alltrials(-1, 1, true), 1);
  EXPECT_EQ(std::vector<int>(d.selectChnl, d.selectChnl + 3), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(d.isSelectChnl4Alltrials(2), 1);
  // By name: the first channel whose shown name contains the text.
  EXPECT_EQ(d.setChannelGood4Name("012", false, -1, 0), 1);
  // Both MEG012 and MEG012x contain the text, but only the first match, index 1, is marked bad.
  EXPECT_EQ(std::vector<int>(d.goodChnl, d.goodChnl + 3), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(d.setChannelGood4Name("EEG", false, 0, 0), 0);
  // The third argument is the trial: -1 stands for all trials, while 1 lies past the single trial
  // and -2 is no valid choice.
  EXPECT_EQ(d.setChannelGood4Name("012", false, 1, 0), 0);
  EXPECT_EQ(d.setChannelGood4Name("012", false, -2, 0), 0);
}

TEST(AcqDataSetElectrodes, DigitisedPositionIntoTheMatchingElectrodeOfEveryTrial) {
  CMeAcqDataqv d;
  makeSlots(d, 3);
  for (int i = 0; i < 2; ++i) {
    CMeAcqTrialqv* t = putTrial(d, i);
    // The digitizer number ties a digitised point to its electrode. Fz gets 4 and Cz gets 7, so a
    // call with 7 must move Cz and leave Fz at the origin.
    trialtest::placeElectrode(trialtest::add(*t, kEEG, "Fz"), 0, 0, 0)->digitizerId = 4;
    trialtest::placeElectrode(trialtest::add(*t, kEEG, "Cz"), 0, 0, 0)->digitizerId = 7;
  }
  // Slot 2 holds no trial: it cannot be opened and is skipped.
  EXPECT_EQ(d.setEEG_electrodesPositionPohemus(7, 1.5, 2.5, 3.5, -1, true), 1);
  for (int i = 0; i < 2; ++i) {
    const auto* cz = dynamic_cast<const CEEGelectrodeqv*>(d.trials[i]->channels[1]->geomHw);
    const auto* fz = dynamic_cast<const CEEGelectrodeqv*>(d.trials[i]->channels[0]->geomHw);
    EXPECT_EQ(std::vector<double>(cz->position, cz->position + 3), (std::vector<double>{1.5, 2.5, 3.5}));
    EXPECT_EQ(fz->position[0], 0.0);
  }
  // Asked for by number, the empty slot is an error, whereas the all-trials form above passed over
  // it.
  EXPECT_EQ(d.setEEG_electrodesPositionPohemus(4, 9, 9, 9, 2, false), 0);
  // A whole electrode goes to the channel whose raw name is its name.
  CEEGelectrodeqv given;
  given.givenName = "Fz";
  given.position[0] = 42.0;
  EXPECT_EQ(d.setEEG_electrodes(&given, -1, true), 1);
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(dynamic_cast<const CEEGelectrodeqv*>(d.trials[i]->channels[0]->geomHw)->position[0], 42.0);
  EXPECT_EQ(d.setEEG_electrodes(nullptr, 0, false), 0);
  // A trial without channels ends the all-trials form.
  delete d.trials[2];
  // A trial that exists but has no channels is treated differently from an empty slot: it makes
  // the all-trials call fail instead of being skipped.
  d.trials[2] = new CMeAcqTrialqv;
  EXPECT_EQ(d.setEEG_electrodesPositionPohemus(4, 9, 9, 9, -1, true), 0);
}

// Processing calls have to refuse work while the acquisition is monitoring or recording. The data
// set is filled so that re-sampling and blanking would otherwise have valid work to do, which
// makes the 0 a result of the status.
TEST(AcqDataSetProcessWhileRecording, TrialsAreNotChangedWhileARunWrites) {
  CMeAcqDataqv d;
  makeSlots(d, 1);
  d.recordInfo.samplesPerTrial = d.recordInfo.orgSamplesPerTrial = 40;
  CMeAcqTrialqv* t = oneChannel(d, 0, iota(40));
  trialtest::add(*t, kStim, "STI", std::vector<double>(40, 0.0));
  d.select4Move.addMarker(new CMarkerDataqv);
  d.select4Move.markerAt(0)->addClassifyTrial(0, 0, 0, 9, 1000.0, 0.0);
  for (int status : {kAcqMonitoring, kAcqRecording}) {
    d.acqStatus = status;
    EXPECT_EQ(d.reSampleData(false, 2, true), 0);
    EXPECT_EQ(d.reSampleTrl4DcOffFilt(t), 0);
    EXPECT_EQ(d.segmentRemove(true, 1), 0);
    EXPECT_EQ(d.changeChannelOrderID(0, 1, 1, 0), 0);
    EXPECT_EQ(d.setEEG_electrodesPositionPohemus(1, 0, 0, 0, -1, false), 0);
    EXPECT_EQ(d.checkTrigAbsDcM(true), 0);
    EXPECT_EQ(d.trigChannelDcoff(0), 0);
    // Checked again for each status: a call that returned 0 but had already touched the samples
    // would show up here.
    EXPECT_EQ(wave(*t->channels[0]), iota(40));
    EXPECT_EQ(t->channels[1]->channelType, kStim);
  }
  d.acqStatus = kAcqRecordEnded;
  // The same re-sampling call passes once recording has ended, which shows that the refusals above
  // came from the status and not from the fixture.
  EXPECT_EQ(d.reSampleData(false, 2, true), 1);
}
