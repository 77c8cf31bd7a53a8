// Tests of the dataset's spectrum layers: channel-summed spectra and frequency data of a trial
// on known values, the channel filters, latencies of spectrum time points, sizes, ranges,
// counts, clean-up and the whole-dataset passes over trials kept in trial files.
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/megdata/MEGData3Spctm.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/dialogs/DlgChnlSelect.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/spectrum/SumChnlSpctmData.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"
#include "dsp/math/frequency_data/FreqDatasetFace.h"
#include "dsp/math/frequency_data/SumChnlFreqData2Trial.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Values = std::vector<double>;
using Data = CMEGData4SpctmProcess;

// Class indexes. Each channel and each trial keeps spectra per class, so a plane given under one
// class is not found under the other.
constexpr int kActive = 0;
constexpr int kControl = 1;
// Plane kinds, used as the index into m_pSpctm. Tests that go over all kinds run from 0 to 3, so
// these two are only the ones named most often.
constexpr int kR = 0;
constexpr int kM = 2;

// Trials in memory with channels of the given types, 8 samples each, per-channel flags made,
// recorded at 1000 Hz with 200 pre-trigger samples.
void build(Data& data, int trials, const std::vector<int>& types) {
  // An ASSERT in a helper that returns void leaves only the helper. The calling test goes on, so a
  // failed build shows up first here and then as later failures in the test.
  ASSERT_EQ(data.initMEGData(trials, static_cast<int>(types.size()), 8), 1);
  for (int t = 0; t < trials; ++t) {
    for (size_t c = 0; c < types.size(); ++c)
      data.getMDTrial(t)->getChannel(static_cast<int>(c))->setChannelType(types[c]);
  }
  // The types are set first and the per-channel flags are made from the finished trial. Tests that
  // mark channels bad or hidden do so after build() has returned.
  ASSERT_EQ(data.checkInitChnlParam(data.getMDTrial(0)), 1);
  // With these two values sample s lies at s - 200 ms: sample 0 is -200 ms, sample 200 is the
  // trigger and sample 300 is 100 ms. The latency tests rely on this scale.
  data.getMEGRecordInfoqv()->sampleRate = 1000.0;
  data.getMEGRecordInfoqv()->preTrigPts = 200;
}

// Looks the channel up anew on each call, so after a trial has been unloaded and opened again the
// caller gets the channel that is in memory now.
CMDChannelqv* channel(Data& data, int trial, int c) { return data.getMDTrial(trial)->getChannel(c); }

// The channel's class spectrum gets a plane of `kind` of nt x nf values (time-major).
void givePlane(CMDChannelqv* ch, int cls, int kind, INT64 nt, INT64 nf, const Values& values) {
  // The copy below writes as many values as it is given into a plane of nt * nf cells. A longer
  // list would run past the end, so a mismatch stops here.
  ASSERT_EQ(values.size(), static_cast<size_t>(nt * nf));
  CSpctmChnlqv* s = ch->getSpctmChnl(true, cls);
  ASSERT_NE(s, nullptr);
  // The planes of all kinds share one m_timePt and m_freqPt. When the size changes, the old planes
  // must go, or a plane of another kind would be read with the wrong row length. With an unchanged
  // size the other kinds stay.
  if (s->m_timePt != nt || s->m_freqPt != nf) s->_cleanSpctmData();
  s->m_timePt = nt;
  s->m_freqPt = nf;
  // Only the plane of this kind is replaced, so a test may give the same kind twice. delete[] on a
  // null pointer does nothing, which covers a kind that had no plane yet.
  delete[] s->m_pSpctm[kind];
  s->m_pSpctm[kind] = CSpctmChnl::newPlane(nt, nf, false);
  std::copy(values.begin(), values.end(), s->m_pSpctm[kind]);
}

// The channel's class frequency data of magnitudes.
void giveMagnitudes(CMDChannelqv* ch, int cls, const Values& values) {
  // A null pointer stays null through static_cast, so the check on the next line still catches
  // frequency data that was not made.
  auto* d = static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(true, cls));
  ASSERT_NE(d, nullptr);
  // Sets the number of points before m_magnitude is written. Channels of one trial may get
  // different lengths, which the summing test uses.
  ASSERT_EQ(d->checkInit(static_cast<INT64>(values.size())), 1);
  std::copy(values.begin(), values.end(), d->m_magnitude);
}

// Copies one statistic plane of a finished sum into a flat vector, time-major: the cell at time t
// and frequency f is at t * m_freqPt + f. The sum must already hold its planes, because the
// pointer is not checked.
Values plane(const CSumChnlSpctmDataqv* sum, int which) {
  const double* p = sum->m_pPlane[which];
  return Values(p, p + sum->m_timePt * sum->m_freqPt);
}

void expectNear(const Values& actual, const Values& expected, const char* what) {
  // The loop uses one index for both vectors, so different lengths must stop here before anything
  // is read past the end of the shorter one.
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " at " << i;
}

// Gives every trial a file in the folder, writes them and unloads them all.
void moveToFiles(Data& data, const testsupport::TempDir& dir) {
  // Old paths are removed first, so that after the loop the list holds exactly one path per trial,
  // in trial order.
  datasettest::clearTrialPaths(data);
  for (int t = 0; t < data.getTotalTrial(); ++t)
    datasettest::addTrialPath(data, dir.file("ds_Trial" + std::to_string(t) + ".trl"));
  datasettest::placeFiles(data, dir.file("ds"), dir.file(""));
  // Both calls are needed, in this order; later tests repeat the pair after changing a loaded
  // trial. Afterwards a test calls getTrialqv() before it touches a trial's channels again.
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);
}

}  // namespace

// ---- Channel-summed spectrum ------------------------------------------------------------------

TEST(MEGData4SpctmSum, TwoChannelsGiveTheCellAndGridStatistics) {
  // Records the message boxes raised during the test, so that a sum over channels of equal size
  // can be shown to raise none.
  testsupport::MessageBoxRecorder boxes;
  Data data;
  build(data, 1, {100, 302});
  givePlane(channel(data, 0, 0), kActive, kM, 2, 2, {1, -2, 0, 4});
  givePlane(channel(data, 0, 1), kActive, kM, 2, 2, {3, -4, 2, -1});

  // The four flags are, in order, MEG only, EEG only, good only and shown only. All are off here,
  // so both channels take part although one is MEG and the other EEG.
  CSumChnlSpctmDataqv* sum = data.computTrialSpctm(nullptr, false, false, false, false, kActive, kM);
  ASSERT_NE(sum, nullptr);
  // The returned sum is the object kept in the trial's own spectrum, not a copy. The lookup passes
  // false, so it finds only what the computation has already made.
  EXPECT_EQ(sum, data.getMDTrial(0)->getSpctmTrial(false, kActive)->getSumChnlSpctmData(kM));
  EXPECT_EQ(sum->m_computed, 1);
  EXPECT_EQ(sum->m_chnlCount, 2);
  EXPECT_EQ(sum->m_timePt, 2);
  EXPECT_EQ(sum->m_freqPt, 2);
  // Values 1 and 3 at the first cell: minimum 1, mean 2, maximum 3, positive 4, negative 0,
  // RMS sqrt(5). A zero of the first channel lies on neither side.
  expectNear(plane(sum, CSumChnlSpctmData::kMin), {1, -4, 0, -1}, "min");
  // Each cell is divided by the number of channels: (1 + 3) / 2 = 2, (-2 - 4) / 2 = -3, (0 + 2) /
  // 2 = 1 and (4 - 1) / 2 = 1.5.
  expectNear(plane(sum, CSumChnlSpctmData::kMean), {2, -3, 1, 1.5}, "mean");
  expectNear(plane(sum, CSumChnlSpctmData::kMax), {3, -2, 2, 4}, "max");
  // The positive and negative planes are sums over the channels, not averages. In the last cell 4
  // goes to the positive plane and -1 to the negative one, so they do not cancel.
  expectNear(plane(sum, CSumChnlSpctmData::kPositive), {4, 0, 2, 4}, "positive");
  expectNear(plane(sum, CSumChnlSpctmData::kNegative), {0, -6, 0, -1}, "negative");
  // Root of the mean square over the channels. The last cell gives (16 + 1) / 2 = 8.5 under the
  // root.
  expectNear(plane(sum, CSumChnlSpctmData::kRms), {std::sqrt(5.0), std::sqrt(10.0), std::sqrt(2.0), std::sqrt(8.5)},
             "rms");
  // Grid means per channel: 0.75 and 0; positive 1.25 and 1.25; negative -0.5 and -1.25;
  // squares 5.25 and 7.5.
  EXPECT_DOUBLE_EQ(sum->m_min, -4);
  EXPECT_DOUBLE_EQ(sum->m_max, 4);
  // The channels' grid means are averaged: (0.75 + 0) / 2 = 0.375.
  EXPECT_DOUBLE_EQ(sum->m_mean, 0.375);
  // Unlike the mean, the positive and negative parts are added over the channels and not divided
  // by their number: 1.25 + 1.25 = 2.5 and -0.5 - 1.25 = -1.75.
  EXPECT_DOUBLE_EQ(sum->m_positiveMean, 2.5);
  EXPECT_DOUBLE_EQ(sum->m_negativeMean, -1.75);
  // The mean squares are averaged over the channels before the root is taken: (5.25 + 7.5) / 2 =
  // 6.375.
  EXPECT_DOUBLE_EQ(sum->m_rms, std::sqrt(6.375));
  EXPECT_EQ(boxes.count(), 0u);

  // Summing again on the same grid gives the same planes, not squares added to the old ones.
  ASSERT_EQ(data.computTrialSpctm(nullptr, false, false, false, false, kActive, kM), sum);
  expectNear(plane(sum, CSumChnlSpctmData::kRms), {std::sqrt(5.0), std::sqrt(10.0), std::sqrt(2.0), std::sqrt(8.5)},
             "rms again");
  expectNear(plane(sum, CSumChnlSpctmData::kMean), {2, -3, 1, 1.5}, "mean again");
}

// With a single channel, minimum, mean and maximum coincide, and the root still has to be taken: a
// sum left as squares would show 9 and 4 instead of 3 and 2.
TEST(MEGData4SpctmSum, OneChannelKeepsItsValuesAndTakesTheRoot) {
  Data data;
  build(data, 1, {100});
  givePlane(channel(data, 0, 0), kActive, kR, 1, 3, {-3, 2, 0});
  CSumChnlSpctmDataqv* sum = data.computTrialSpctm(nullptr, false, false, false, false, kActive, kR);
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->m_chnlCount, 1);
  expectNear(plane(sum, CSumChnlSpctmData::kMean), {-3, 2, 0}, "mean");
  expectNear(plane(sum, CSumChnlSpctmData::kPositive), {0, 2, 0}, "positive");
  expectNear(plane(sum, CSumChnlSpctmData::kNegative), {-3, 0, 0}, "negative");
  // The root of a square loses the sign, so -3 becomes 3 here while the mean plane keeps -3.
  expectNear(plane(sum, CSumChnlSpctmData::kRms), {3, 2, 0}, "rms");
  // The grid averages divide by all three cells, including the zero and those of the other sign:
  // -1 / 3 for the mean, 2 / 3 for the positive part and -3 / 3 for the negative part.
  EXPECT_DOUBLE_EQ(sum->m_mean, -1.0 / 3);
  EXPECT_DOUBLE_EQ(sum->m_positiveMean, 2.0 / 3);
  EXPECT_DOUBLE_EQ(sum->m_negativeMean, -1.0);
  EXPECT_DOUBLE_EQ(sum->m_rms, std::sqrt(13.0 / 3));
}

TEST(MEGData4SpctmSum, FiltersChooseTheChannels) {
  // Channel values 1, 2, 3, 4 tell in the mean plane which channels were summed. Channel 0 is
  // bad, channel 2 hidden; type 20 is a MEG channel but not a measurement channel.
  struct Case {
    // Each flag that is set narrows the choice, and a channel must pass all of them. MEG and EEG
    // together therefore select nothing, as no channel is both.
    bool meg, eeg, good, shown;
    // Counting and summing differ under the MEG flag: type 20 is counted but left out of the sum,
    // hence 2 against 1. Without that flag it is summed too, as the mean of 2.5 over all four
    // channels shows.
    int counted;  // by checkChnlSpctmInfo
    int summed;   // 0: no summed spectrum
    // The sum of the chosen values over their number. Good channels only gives (2 + 3 + 4) / 3 =
    // 3, and shown channels only gives (1 + 2 + 4) / 3 = 7 / 3.
    double mean;
  } const cases[] = {
      {false, false, false, false, 4, 4, 2.5},
      {true, false, false, false, 2, 1, 1},
      {false, true, false, false, 1, 1, 3},
      {true, true, false, false, 0, 0, 0},
      {false, false, true, false, 3, 3, 3},
      {false, false, false, true, 3, 3, 7.0 / 3},
      // Only the type-20 channel is a good MEG channel: counted, but nothing to sum.
      {true, false, true, false, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "meg " << c.meg << " eeg " << c.eeg << " good " << c.good << " shown "
                                    << c.shown);
    // A new dataset per case, so that no summed spectrum left by an earlier case can be taken for
    // the result of this one.
    Data data;
    build(data, 1, {100, 20, 302, 600});
    for (int ch = 0; ch < 4; ++ch) givePlane(channel(data, 0, ch), kActive, kM, 1, 1, {ch + 1.0});
    // The first argument is the channel and the second the flag's new value, so channel 0 becomes
    // bad and, on the next line, channel 2 hidden.
    data.setGoodChnl4Alltrials(0, 0);
    data.setShowChnl4Alltrials(2, 0);
    INT64 maxTime = 0, maxFreq = 0;
    EXPECT_EQ(data.checkChnlSpctmInfo(nullptr, c.meg, c.eeg, c.good, c.shown, kActive, kM, maxTime, maxFreq),
              c.counted);
    CSumChnlSpctmDataqv* sum = data.computTrialSpctm(nullptr, c.meg, c.eeg, c.good, c.shown, kActive, kM);
    if (c.summed == 0) {
      EXPECT_EQ(sum, nullptr);
      // A case with nothing to sum ends here. The assertion below would otherwise stop the whole
      // test and skip the remaining cases.
      continue;
    }
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->m_chnlCount, c.summed);
    EXPECT_NEAR(sum->m_pPlane[CSumChnlSpctmData::kMean][0], c.mean, 1e-12);
  }
}

// The summed grid takes the larger size in each direction, here 3 x 3. The second channel's rows
// have two cells, so its value 10 moves from flat index 2 to index 3. Adding by flat index would
// put it at time 0, frequency 2.
TEST(MEGData4SpctmSum, ChannelsOfDifferentSizesAreReportedAndStayAligned) {
  testsupport::MessageBoxRecorder boxes;
  Data data;
  build(data, 1, {100, 101});
  // Value 10 t + f at time t and frequency f.
  givePlane(channel(data, 0, 0), kActive, kM, 2, 3, {0, 1, 2, 10, 11, 12});
  givePlane(channel(data, 0, 1), kActive, kM, 3, 2, {0, 1, 10, 11, 20, 21});
  CSumChnlSpctmDataqv* sum = data.computTrialSpctm(nullptr, false, false, false, false, kActive, kM);
  ASSERT_NE(sum, nullptr);
  ASSERT_EQ(boxes.count(), 1u);
  // Each pair holds the smallest and the largest size found among the channels. The difference is
  // reported, but the sum is made all the same.
  EXPECT_EQ(boxes.last(), CString("Spectral time range (2 3) frequency range (2 3)"));
  EXPECT_EQ(sum->m_timePt, 3);
  EXPECT_EQ(sum->m_freqPt, 3);
  const double* mean = sum->m_pPlane[CSumChnlSpctmData::kMean];
  const double* max = sum->m_pPlane[CSumChnlSpctmData::kMax];
  // Where both channels lie, both hold the same value at the same time and frequency.
  for (int t = 0; t < 2; ++t)
    for (int f = 0; f < 2; ++f) EXPECT_DOUBLE_EQ(mean[t * 3 + f], 10 * t + f) << t << "," << f;
  // Cells that only one channel covers hold that channel's value at its own time and frequency.
  EXPECT_DOUBLE_EQ(max[1 * 3 + 2], 12);
  // Flat index 7 is time 2, frequency 1, which only the second channel reaches. The index uses the
  // grid's row length of 3, not the channel's own 2.
  EXPECT_DOUBLE_EQ(max[2 * 3 + 1], 21);
}

TEST(MEGData4SpctmSum, AllKindsAndClassesGiveTheLastSumMade) {
  Data data;
  build(data, 1, {100, 101});
  for (int ch = 0; ch < 2; ++ch) {
    for (int kind = 0; kind < 4; ++kind) givePlane(channel(data, 0, ch), kActive, kind, 1, 2, {1, 2});
    // The control class gets only this one kind, which makes it the last sum possible when all
    // classes are passed through.
    givePlane(channel(data, 0, ch), kControl, kR, 1, 2, {5, 6});
  }
  CSpctmTrialqv* active = nullptr;
  CSumChnlSpctmDataqv* last = data.computTrialSpctmAllDataType(nullptr, false, false, false, false, kActive);
  // Fetched after the computation, because the trial's spectrum of this class is made by it.
  active = data.getMDTrial(0)->getSpctmTrial(false, kActive);
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(last, active->getSumChnlSpctmData(3));
  for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(active->getSumChnlSpctmData(kind)->m_computed, 1) << kind;

  last = data.computTrialSpctmAllClassDataType(nullptr, false, false, false, false);
  CSpctmTrialqv* control = data.getMDTrial(0)->getSpctmTrial(false, kControl);
  ASSERT_NE(control, nullptr);
  // Control comes after active, and its kinds without channel data add no later result, so the
  // last sum made is that of its only plane.
  EXPECT_EQ(last, control->getSumChnlSpctmData(kR));
  EXPECT_DOUBLE_EQ(control->getSumChnlSpctmData(kR)->m_pPlane[CSumChnlSpctmData::kMean][1], 6);
  // A kind without data still has a sum object in the trial. m_computed, not the pointer, tells
  // whether it holds a result.
  EXPECT_EQ(control->getSumChnlSpctmData(kM)->m_computed, 0);

  // Without trials there is no trial to sum, and both forms answer with null.
  Data empty;
  EXPECT_EQ(empty.computTrialSpctm(nullptr, false, false, false, false, kActive, kR), nullptr);
  EXPECT_EQ(empty.computTrialSpctmAllClassDataType(nullptr, false, false, false, false), nullptr);
}

TEST(MEGData4SpctmSum, TheDialogFormAsksForTheChannelsAndReportsEachSum) {
  Data data;
  build(data, 1, {100, 101});
  for (int ch = 0; ch < 2; ++ch) {
    for (int kind = 0; kind < 4; ++kind) givePlane(channel(data, 0, ch), kActive, kind, 1, 2, {1, 2});
  }
  testsupport::MessageBoxRecorder boxes;
  {
    // Cancel: nothing is computed.
    testsupport::DialogScript script;
    // The handler plays the user when the dialog opens. Its script lives only in this block, so
    // the second run starts with a script of its own.
    script.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
    EXPECT_EQ(data.computTrialSpctmAllPro(nullptr, true), 0);
    // The return value is 0 for Cancel and for OK alike, so the test looks for the trial's
    // spectrum to see whether anything was computed.
    EXPECT_EQ(data.getMDTrial(0)->getSpctmTrial(false, kActive), nullptr);
    EXPECT_EQ(boxes.count(), 0u);
  }
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    for (int id : {CDlgChnlSelect::IDC_MEG_CHANNEL, CDlgChnlSelect::IDC_EEG_CHANNEL, CDlgChnlSelect::IDC_GOOD_CHANNEL,
                   CDlgChnlSelect::IDC_VISIBLE})
      EXPECT_EQ(testsupport::checkOf(d, id), 1) << id;
    // All four boxes start checked. With MEG and EEG both left on, no channel would qualify, so
    // one of them has to be cleared before OK.
    testsupport::setChecked(d, CDlgChnlSelect::IDC_EEG_CHANNEL, 0);
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(data.computTrialSpctmAllPro(nullptr, true), 0);
  CSpctmTrialqv* active = data.getMDTrial(0)->getSpctmTrial(false, kActive);
  ASSERT_NE(active, nullptr);
  for (int kind = 0; kind < 4; ++kind) EXPECT_EQ(active->getSumChnlSpctmData(kind)->m_computed, 1) << kind;
  // One message per kind of the active class. The control class has no channel data and adds none.
  ASSERT_EQ(boxes.count(), 4u);
  EXPECT_EQ(boxes.texts()[0],
            CString("MEG:1, EEG:0, Class:0 data:0 channels:2,time:1, Freq:2, Rang(1.0000~2.0000,mean:1.5000)"));
}

// ---- Channel-summed frequency data ----------------------------------------------------------

TEST(MEGData4SpctmFreqData, ChannelsAreSummedPointByPoint) {
  // The two good channels have 3 and 2 points and the third is marked bad. Its values of 100 would
  // stand out in every statistic if the good-channel flag were not respected.
  testsupport::MessageBoxRecorder boxes;
  Data data;
  build(data, 1, {100, 302, 101});
  giveMagnitudes(channel(data, 0, 0), kActive, {1, -2, 3});
  giveMagnitudes(channel(data, 0, 1), kActive, {3, -4});
  data.setGoodChnl4Alltrials(2, 0);
  giveMagnitudes(channel(data, 0, 2), kActive, {100, 100, 100});

  INT64 maxPoints = 0;
  EXPECT_EQ(data.checkChnlFreqDataInfo(nullptr, false, false, true, false, kActive, kM, maxPoints), 2);
  EXPECT_EQ(maxPoints, 3);
  // Checked before the sum is made, so this message belongs to the size check alone.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("  frequency range (2 3)"));

  CSumChnlFreqData2Trialqv* sum = data.computTrialFreqData(nullptr, false, false, true, false, kActive, kM);
  ASSERT_NE(sum, nullptr);
  auto* trialData = static_cast<CFreqDataTrialqv*>(data.getMDTrial(0)->getFreqDataTrial(kActive, false));
  ASSERT_NE(trialData, nullptr);
  EXPECT_EQ(sum, trialData->getSumChnlFreqData(kM));
  EXPECT_EQ(sum->m_valid, 1);
  EXPECT_EQ(sum->m_nChnl, 2);
  ASSERT_EQ(sum->m_nFreq, 3);
  // At the third point only the first channel has a value. The minimum stays 3 there, so the
  // shorter channel does not put a zero into it.
  expectNear(Values(sum->m_minF, sum->m_minF + 3), {1, -4, 3}, "min");
  // The third point is still divided by both channels: 3 / 2 = 1.5. The RMS does the same, with 9
  // / 2 = 4.5 under the root.
  expectNear(Values(sum->m_meanF, sum->m_meanF + 3), {2, -3, 1.5}, "mean");
  expectNear(Values(sum->m_maxF, sum->m_maxF + 3), {3, -2, 3}, "max");
  expectNear(Values(sum->m_posF, sum->m_posF + 3), {4, 0, 3}, "positive");
  expectNear(Values(sum->m_negF, sum->m_negF + 3), {0, -6, 0}, "negative");
  expectNear(Values(sum->m_rmsF, sum->m_rmsF + 3), {std::sqrt(5.0), std::sqrt(10.0), std::sqrt(4.5)}, "rms");
  // Point means 2/3 and -1/2; positive 4/3 and 3/2; negative -2/3 and -2; squares 14/3 and 12.5.
  EXPECT_DOUBLE_EQ(sum->m_minAll, -4);
  EXPECT_DOUBLE_EQ(sum->m_maxAll, 3);
  // Each channel is averaged over its own number of points, (1 - 2 + 3) / 3 and (3 - 4) / 2, and
  // the two results are then averaged.
  EXPECT_DOUBLE_EQ(sum->m_meanAll, (2.0 / 3 - 0.5) / 2);
  // As in the summed spectrum, the positive and negative parts are added over the channels and not
  // divided by two.
  EXPECT_DOUBLE_EQ(sum->m_posAll, 4.0 / 3 + 1.5);
  EXPECT_DOUBLE_EQ(sum->m_negAll, -2.0 / 3 - 2);
  EXPECT_DOUBLE_EQ(sum->m_rmsAll, std::sqrt((14.0 / 3 + 12.5) / 2));

  // Both MEG and EEG: nothing qualifies.
  EXPECT_EQ(data.computTrialFreqData(nullptr, true, true, false, false, kActive, kM), nullptr);
  // Every class and kind: the last one made is the magnitude of the active class.
  EXPECT_EQ(data.computTrialFreqDataAllClassDataType(nullptr, false, false, true, false), trialData->getSumChnlFreqData(3));
}

// ---- Latencies of spectrum time points ------------------------------------------------------

namespace {

// The current trial's class spectrum with its timing.
CSpctmTrialqv* giveTrialSpectrum(Data& data, int cls, INT64 timePt, INT64 timeStep, INT64 offset, INT64 winBegin) {
  // Makes the trial's own spectrum and sets only its timing. No channel plane is needed, because
  // the latencies come from these fields and the recording information.
  CSpctmTrialqv* s = data.getMDTrial(0)->getSpctmTrial(true, cls);
  s->m_timePt = timePt;
  s->m_timeStep = timeStep;
  s->m_beginOffset = offset;
  s->m_winBegin = winBegin;
  return s;
}

}  // namespace

TEST(MEGData3SpctmLatency, TimePointsBecomeLatencies) {
  struct Case {
    // The sample is winBegin + offset + point * step, and the latency is (sample - pre) * 1000 /
    // rate. The third case gives sample 20 at 500 Hz, which is 40 ms.
    double rate;
    INT64 pre, winBegin, offset, step, point;
    double ms;
  } const cases[] = {
      {1000, 200, 0, 0, 10, 30, 100},
      {1000, 200, 100, 5, 2, 10, -75},  // sample 125
      {500, 0, 0, 0, 4, 5, 40},
      {1000, 200, 0, 0, 10, 80, 290},   // clamped to the last of 50 time points
      {1000, 200, 0, 0, 10, -4, -200},  // clamped to the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "point " << c.point);
    Data data;
    build(data, 1, {100});
    data.getMEGRecordInfoqv()->sampleRate = c.rate;
    data.getMEGRecordInfoqv()->preTrigPts = c.pre;
    // With 50 time points the valid range is 0 to 49. Point 80 is taken as 49, so sample 490 gives
    // 290 ms, and point -4 is taken as 0.
    giveTrialSpectrum(data, kControl, 50, c.step, c.offset, c.winBegin);
    EXPECT_NEAR(data.getLatencyMs4SpctmTimePt(c.point, kControl, 0), c.ms, 1e-9);
  }
}

TEST(MEGData3SpctmLatency, BadTimingIsPutRightAndMissingDataFails) {
  Data data;
  build(data, 1, {100});
  giveTrialSpectrum(data, kActive, 50, 10, 0, 0);
  data.getMEGRecordInfoqv()->sampleRate = 0;
  data.getMEGRecordInfoqv()->preTrigPts = -5;
  // Sample 10 over the replaced rate gives about 1e19 ms. Neighbouring doubles of that size lie
  // 2048 apart, so the tolerance has to be this wide.
  EXPECT_NEAR(data.getLatencyMs4SpctmTimePt(1, kActive, 0), 10 / 1e-15 * 1000, 1e6);
  // The corrected rate and pre-trigger count are written back into the recording information, so
  // the call changes the dataset as well as returning a latency.
  EXPECT_EQ(data.getMEGRecordInfoqv()->sampleRate, 1e-15);
  EXPECT_EQ(data.getMEGRecordInfoqv()->preTrigPts, 0);

  // No spectrum of the class, no trials, no channels: -1.
  EXPECT_EQ(data.getLatencyMs4SpctmTimePt(1, kControl, 0), -1);
  Data none;
  EXPECT_EQ(none.getLatencyMs4SpctmTimePt(1, kActive, 0), -1);
  Data noChannels;
  ASSERT_EQ(noChannels.initMEGData(1, 1, 4), 1);
  // initMEGData() makes the trial with a channel, so it is removed afterwards to get a trial that
  // has none.
  noChannels.getMDTrial(0)->_cleanTrialChannels();
  EXPECT_EQ(noChannels.getLatencyMs4SpctmTimePt(1, kActive, 0), -1);
}

TEST(MEGData3SpctmLatency, PairsOfTimePoints) {
  Data data;
  build(data, 1, {100});
  CSpctmTrialqv* s = giveTrialSpectrum(data, kActive, 50, 10, 0, 0);
  double b = 0, e = 0;
  // One point: its latency and that of the next one.
  EXPECT_EQ(data.getTrialSpctmGivenTime2LatencyMsec(30, 30, b, e, kActive, 0), 1);
  // Point 30 is sample 300, which is 100 ms, and point 31 is sample 310, which is 110 ms. The
  // return value is the number of points given: 1 when both are equal, otherwise 2.
  EXPECT_DOUBLE_EQ(b, 100);
  EXPECT_DOUBLE_EQ(e, 110);
  EXPECT_EQ(data.getTrialSpctmGivenTime2LatencyMsec(30, 40, b, e, kActive, 0), 2);
  EXPECT_DOUBLE_EQ(b, 100);
  EXPECT_DOUBLE_EQ(e, 200);

  // The selection is kept in the trial's spectrum in time points. Points 10 and 20 are samples 100
  // and 200, hence -100 and 0 ms.
  s->m_selTimeBegin = 10;
  s->m_selTimeEnd = 20;
  EXPECT_EQ(data.getTrialSpctmSelectTime2LatencyMsec(b, e, kActive, 0), 2);
  EXPECT_DOUBLE_EQ(b, -100);
  EXPECT_DOUBLE_EQ(e, 0);
  s->m_selTimeEnd = 10;
  EXPECT_EQ(data.getTrialSpctmSelectTime2LatencyMsec(b, e, kActive, 0), 1);
  // A selection of one point is widened to the next one, as in the form with given points: point
  // 11 is sample 110, which is -90 ms.
  EXPECT_DOUBLE_EQ(e, -90);
  EXPECT_EQ(data.getTrialSpctmSelectTime2LatencyMsec(b, e, kControl, 0), 0);

  // The cross-channel forms need a facade, and data of the class in it; their time points map
  // to samples with the cross-channel data's own step.
  EXPECT_EQ(data.getLatencyMs4SpctmCCDTimePt(3, kActive, kM, nullptr), -1);
  EXPECT_EQ(data.getTrialSpctmCCDSelectTime2LatencyMsec(b, e, nullptr, kActive, 0), 0);
  CMEGSpctmCCDataFaceqv cxc;
  // The trial has an active spectrum, but that does not stand in for cross-channel data: a facade
  // without data of the class still gives -1.
  EXPECT_EQ(data.getLatencyMs4SpctmCCDTimePt(30, kActive, kM, &cxc), -1);
  EXPECT_EQ(data.getTrialSpctmCCDSelectTime2LatencyMsec(b, e, &cxc, kActive, 0), 0);
  // Passing true makes the class data inside the facade. Only the active class gets any, so the
  // control calls below still fail.
  CSpctmTrlCCDataqv* cc = cxc.getCCSpctmTrlData4Class(true, kActive);
  ASSERT_TRUE(cc);
  cc->trialSpctmTimeStep = 10;
  cc->selTimeBegin = 10;
  cc->selTimeEnd = 20;
  EXPECT_DOUBLE_EQ(data.getLatencyMs4SpctmCCDTimePt(30, kActive, kM, &cxc), 100);
  EXPECT_EQ(data.getTrialSpctmCCDSelectTime2LatencyMsec(b, e, &cxc, kActive, 0), 2);
  EXPECT_DOUBLE_EQ(b, -100);
  EXPECT_DOUBLE_EQ(e, 0);
  EXPECT_EQ(data.getLatencyMs4SpctmCCDTimePt(30, kControl, kM, &cxc), -1);
  EXPECT_EQ(data.getTrialSpctmCCDSelectTime2LatencyMsec(b, e, &cxc, kControl, 0), 0);

  // A current trial without channels.
  data.getMDTrial(0)->_cleanTrialChannels();
  EXPECT_EQ(data.getTrialSpctmGivenTime2LatencyMsec(30, 40, b, e, kActive, 0), 0);
  EXPECT_EQ(data.getTrialSpctmSelectTime2LatencyMsec(b, e, kActive, 0), 0);

  Data none;
  EXPECT_EQ(none.getTrialSpctmGivenTime2LatencyMsec(3, 3, b, e, kActive, 0), 0);
  EXPECT_EQ(none.getTrialSpctmSelectTime2LatencyMsec(b, e, kActive, 0), 0);
}

// ---- Sizes, counts, ranges and the facade ----------------------------------------------------

TEST(MEGData3SpctmSizes, CurrentTrialSizesAgreeOrAreReported) {
  testsupport::MessageBoxRecorder boxes;
  Data data;
  build(data, 1, {100, 101});
  // Both start at a value that is no size, so the zero checked below must have been written by the
  // call.
  INT64 maxTime = -1, maxFreq = -1;
  // No spectra: no size, no message.
  EXPECT_EQ(data.checkSpctmTF(0, maxTime, maxFreq, false), 0);
  EXPECT_EQ(maxTime, 0);
  EXPECT_EQ(boxes.count(), 0u);

  givePlane(channel(data, 0, 0), kActive, kM, 3, 4, Values(12, 1.0));
  // The two channels hold different classes and kinds. The check compares sizes across all of
  // them, so equal sizes still count as agreement here.
  givePlane(channel(data, 0, 1), kControl, kR, 3, 4, Values(12, 1.0));
  EXPECT_EQ(data.checkSpctmTF(0, maxTime, maxFreq, false), 1);
  EXPECT_EQ(maxTime, 3);
  EXPECT_EQ(maxFreq, 4);

  // The new size replaces the channel's old spectrum. Time alone now differs, 3 against 5, and
  // that is enough for a refusal; the largest sizes are returned all the same.
  givePlane(channel(data, 0, 1), kControl, kR, 5, 4, Values(20, 1.0));
  EXPECT_EQ(data.checkSpctmTF(0, maxTime, maxFreq, false), 0);
  EXPECT_EQ(maxTime, 5);
  EXPECT_EQ(maxFreq, 4);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Spectrograms have different dimensions!"));

  Data none;
  EXPECT_EQ(none.checkSpctmTF(0, maxTime, maxFreq, true), 0);
}

TEST(MEGData3SpctmSizes, EveryTrialIsOpenedFromItsFile) {
  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  Data data;
  build(data, 3, {100});
  for (int t = 0; t < 3; ++t) givePlane(channel(data, t, 0), kActive, kM, 3, 4, Values(12, t));
  moveToFiles(data, dir);
  INT64 maxTime = 0, maxFreq = 0;
  // With the last argument true the check goes through all trials, opening them from their files.
  // With false it looks at the current trial only.
  EXPECT_EQ(data.checkSpctmTF(0, maxTime, maxFreq, true), 1);
  EXPECT_EQ(maxTime, 3);
  EXPECT_EQ(maxFreq, 4);
  EXPECT_EQ(boxes.count(), 0u);

  // The second trial is made larger and written back; the current trial alone still agrees.
  ASSERT_NE(data.getTrialqv(1), nullptr);
  givePlane(channel(data, 1, 0), kActive, kM, 3, 6, Values(18, 1.0));
  // The change exists only in memory so far. It must be written back, because the pass over all
  // trials reads the files.
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);
  // Makes the first, unchanged trial current again, so that the check of the current trial alone
  // does not see the larger one.
  ASSERT_NE(data.getTrialqv(0), nullptr);
  EXPECT_EQ(data.checkSpctmTF(0, maxTime, maxFreq, false), 1);
  EXPECT_EQ(data.checkSpctmTF(0, maxTime, maxFreq, true), 0);
  EXPECT_EQ(maxFreq, 6);
  EXPECT_EQ(boxes.last(), CString("Spectrograms have different dimensions!"));
}

TEST(MEGData3SpctmCounts, MegAndEegChannelsWithSpectra) {
  Data data;
  build(data, 1, {100, 12, 20, 302, 300, 303, 310, 600, 103});
  // The planes are spread over classes 0, 1 and 2, so a channel counts when it has a spectrum in
  // any of them. MEG is counted for types 100 and 12, EEG for 302, 300 and 303.
  for (int ch = 0; ch < 8; ++ch) givePlane(channel(data, 0, ch), ch % 3, kM, 1, 1, {1});
  int meg = -1, eeg = -1;
  // Channel 8 (type 103) has no spectrum; types 20, 310 and 600 count for neither.
  EXPECT_EQ(data.getSpctmChnlMegEeg(meg, eeg), 5);
  EXPECT_EQ(meg, 2);
  EXPECT_EQ(eeg, 3);
  Data none;
  EXPECT_EQ(none.getSpctmChnlMegEeg(meg, eeg), 0);
  EXPECT_EQ(meg, 0);
  EXPECT_EQ(eeg, 0);
}

TEST(MEGData3SpctmRange, LoadedTrialsWithSpectraGiveTheDatasetRange) {
  Data data;
  build(data, 3, {100});
  // The trial's mean is (-2 + 5 + 0 + 1) / 4 = 1; for the next trial it is (-4 + 3 + 4 + 5) / 4 =
  // 2.
  givePlane(channel(data, 0, 0), kActive, kM, 2, 2, {-2, 5, 0, 1});   // mean 1
  givePlane(channel(data, 1, 0), kActive, kM, 2, 2, {-4, 3, 4, 5});   // mean 2
  // The third trial has no spectrum of the class and does not count.
  for (int t = 0; t < 2; ++t) data.getMDTrial(t)->getSpctmTrial(true, kActive);
  // Starting values that differ from all expected results show that each output is written, also
  // for the dataset without trials.
  double mn = 9, mx = 9, mean = 9;
  EXPECT_EQ(data.getSpctmRangeDataset(mn, mx, mean, 1, kActive, kM), 1);
  EXPECT_DOUBLE_EQ(mn, -4);
  EXPECT_DOUBLE_EQ(mx, 5);
  // The average of the trial means, (1 + 2) / 2. Had the third trial been counted with a mean of
  // 0, this would be 1.
  EXPECT_DOUBLE_EQ(mean, 1.5);

  Data none;
  // Here an empty dataset still returns 1 and gives a range of zeros, unlike the size and count
  // checks, which return 0.
  EXPECT_EQ(none.getSpctmRangeDataset(mn, mx, mean, 1, kActive, kM), 1);
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(mx, 0);
  EXPECT_EQ(mean, 0);
}

TEST(MEGData3SpctmFacade, MadeOnceWhenAsked) {
  Data data;
  EXPECT_EQ(data.getFreqDatasetFace(false), nullptr);
  CFreqDatasetFaceqv* face = data.getFreqDatasetFace(true);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->m_zoom, 1.0);
  EXPECT_EQ(face->m_selFirst, -1);
  // Asking again must return the same facade, or settings made through the first pointer would be
  // lost.
  EXPECT_EQ(data.getFreqDatasetFace(true), face);
  EXPECT_EQ(data.getFreqDatasetFace(false), face);
}

TEST(MEGData3SpctmDraw, DataToDrawIsFoundInTheCurrentTrial) {
  Data data;
  build(data, 1, {100, 101, 102});
  EXPECT_EQ(data.hasSpectmData2Draw(kActive, kM), 0);
  givePlane(channel(data, 0, 2), kActive, kM, 1, 1, {1});
  // The query also changes state: in looking for data it moves the trial's current channel from 0
  // to 2, so it is not a plain read.
  EXPECT_EQ(data.hasSpectmData2Draw(kActive, kM), 1);
  // Class and kind must both match. The one plane given is found neither under another kind nor
  // under another class.
  EXPECT_EQ(data.hasSpectmData2Draw(kActive, kR), 0);
  EXPECT_EQ(data.hasSpectmData2Draw(kControl, kM), 0);
  // The trial moves its current channel up to the channel with data.
  EXPECT_EQ(data.getMDTrial(0)->getCurntChnlIndx(), 2);
  EXPECT_EQ(data.hasWaveAnalyzDataX4draw(0, 0), 0);
  Data none;
  EXPECT_EQ(none.hasSpectmData2Draw(kActive, kM), 0);
}

// ---- Clean-up --------------------------------------------------------------------------------

TEST(MEGData3SpctmClean, OneChannelOrAllSpectraOfLoadedTrials) {
  Data data;
  build(data, 2, {100, 101});
  for (int t = 0; t < 2; ++t)
    for (int ch = 0; ch < 2; ++ch)
      for (int cls : {kActive, kControl}) givePlane(channel(data, t, ch), cls, kM, 1, 2, {1, 2});
  // The spectrum is used without a null check, so this works only while cleaning drops the planes
  // and leaves the channel's spectrum object in place.
  auto planeOf = [&](int t, int ch, int cls) {
    return channel(data, t, ch)->getSpctmChnl(false, cls)->getSpctmDataPtr(kM);
  };

  // Channel -1 is the trial's current channel (0), in the current trial only.
  EXPECT_EQ(data._cleanSpctmDataChann(false, -1, -1, kActive), 1);
  EXPECT_EQ(planeOf(0, 0, kActive), nullptr);
  EXPECT_NE(planeOf(0, 0, kControl), nullptr);
  EXPECT_NE(planeOf(0, 1, kActive), nullptr);
  EXPECT_NE(planeOf(1, 0, kActive), nullptr);
  // Every loaded trial.
  EXPECT_EQ(data._cleanSpctmDataChann(true, 0, 1, kControl), 1);
  EXPECT_EQ(planeOf(0, 1, kControl), nullptr);
  // Trial 0 was named in the call, but the first argument is true, so the same channel is cleaned
  // in the second trial too.
  EXPECT_EQ(planeOf(1, 1, kControl), nullptr);
  EXPECT_NE(planeOf(1, 0, kControl), nullptr);
  // Refusals: a channel or trial outside, no trials.
  EXPECT_EQ(data._cleanSpctmDataChann(false, 0, 2, kActive), 0);
  EXPECT_EQ(data._cleanSpctmDataChann(false, 2, 0, kActive), 0);
  // -1 stands for the current trial, so -2 is the first negative index to be refused.
  EXPECT_EQ(data._cleanSpctmDatasetData(false, -2), 0);

  EXPECT_EQ(data._cleanSpctmDatasetData(false, 1), 1);
  // The clean-up of a whole trial takes no class: active and control spectra of both channels are
  // gone, while the first trial keeps its own.
  EXPECT_FALSE(channel(data, 1, 0)->hasSpctmData());
  EXPECT_FALSE(channel(data, 1, 1)->hasSpctmData());
  EXPECT_TRUE(channel(data, 0, 0)->hasSpctmData());
  EXPECT_EQ(data._cleanSpctmDatasetData(true, -1), 1);
  EXPECT_FALSE(channel(data, 0, 0)->hasSpctmData());

  Data none;
  EXPECT_EQ(none._cleanSpctmDataChann(true, -1, -1, kActive), 0);
  EXPECT_EQ(none._cleanSpctmDatasetData(true, -1), 0);
}

// ---- Processing of whole trials --------------------------------------------------------------

TEST(MEGData4SpctmProcessing, MagnitudeReachesEveryTrialInItsFile) {
  testsupport::TempDir dir;
  Data data;
  build(data, 3, {100, 302});
  for (int t = 0; t < 3; ++t)
    for (int ch = 0; ch < 2; ++ch) givePlane(channel(data, t, ch), kActive, kR, 1, 2, {-(t + 1.0), ch + 0.0});
  // Unloads the trials, so the pass below has to open each one from its file and write the result
  // back.
  moveToFiles(data, dir);

  EXPECT_EQ(data.doSpctmMagnitude(kActive), 1);
  // Writes out what the pass has left in memory, so that the loop below checks what reached the
  // files.
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);
  for (int t = 0; t < 3; ++t) {
    ASSERT_NE(data.getTrialqv(t), nullptr) << t;
    for (int ch = 0; ch < 2; ++ch) {
      const double* m = channel(data, t, ch)->getSpctmChnl(false, kActive)->getSpctmDataPtr(kM);
      ASSERT_NE(m, nullptr) << t << "," << ch;
      // There is no imaginary plane, so the magnitude is the absolute value of the real one: trial
      // 2 holds -3 and gives 3.
      EXPECT_DOUBLE_EQ(m[0], t + 1.0);
      EXPECT_DOUBLE_EQ(m[1], ch);
    }
  }
  Data none;
  EXPECT_EQ(none.doSpctmMagnitude(kActive), 0);
}

TEST(MEGData4SpctmProcessing, NanCleaningOverAllTrials) {
  Data data;
  build(data, 2, {100});
  for (int t = 0; t < 2; ++t) givePlane(channel(data, t, 0), kActive, kM, 1, 2, {std::nan(""), 2});
  EXPECT_EQ(data.setAllTrialSpctmNAN2zero(kActive, kM), 1);
  for (int t = 0; t < 2; ++t) {
    const double* m = channel(data, t, 0)->getSpctmChnl(false, kActive)->getSpctmDataPtr(kM);
    // NaN compares unequal to everything, itself included, so this also fails if the cell was left
    // as it was.
    EXPECT_EQ(m[0], 0.0) << t;
    EXPECT_EQ(m[1], 2.0) << t;
  }
  // Puts a NaN back into one trial to show that the conversion to short values clears it too,
  // without a separate cleaning pass.
  givePlane(channel(data, 1, 0), kActive, kM, 1, 2, {std::nan(""), 3});
  EXPECT_EQ(data.normSpctmValue2ShrtAllTrial(kActive, kM), 1);
  EXPECT_EQ(channel(data, 1, 0)->getSpctmChnl(false, kActive)->getSpctmDataPtr(kM)[0], 0.0);
}

TEST(MEGData4SpctmProcessing, SingleTrialFormsCheckTheTrialIndex) {
  Data data;
  build(data, 5, {100, 101});
  // Only the first of the five trials has spectra. The others are there to give the index check a
  // range of 0 to 4.
  for (int ch = 0; ch < 2; ++ch) givePlane(channel(data, 0, ch), kActive, kM, 1, 2, {1, std::exp(2.0)});
  // Index -1 is the current trial; indexes outside the five trials are refused.
  EXPECT_EQ(data.rootStrip(5, false, 0, 0, 1.0, kActive, kM), 0);
  EXPECT_EQ(data.rootStrip(-2, false, 0, 0, 1.0, kActive, kM), 0);
  EXPECT_EQ(data.transformSpctm2log(5, kActive, false, -1, true), 0);
  // The logarithm acts on the plane that the bool kind names: 0 R, here absent, or 1 I.
  EXPECT_EQ(data.transformSpctm2log(-1, kActive, false, -1, true), 1);
  givePlane(channel(data, 0, 1), kActive, 1, 1, 2, {1, std::exp(3.0)});
  // The flag true names kind 1, the plane just given. The logarithm is natural: ln 1 = 0 and
  // ln(e^3) = 3.
  EXPECT_EQ(data.transformSpctm2log(0, kActive, true, 1, false), 1);
  const double* imaginary = channel(data, 0, 1)->getSpctmChnl(false, kActive)->getSpctmDataPtr(1);
  EXPECT_NEAR(imaginary[0], 0, 1e-12);
  EXPECT_NEAR(imaginary[1], 3, 1e-12);
  // The baseline ratio over time point 0 leaves a one-point baseline at the scale factor.
  EXPECT_EQ(data.rootStrip(-1, false, 0, 0, 1.0, kActive, kM), 1);
  const double* m = channel(data, 0, 0)->getSpctmChnl(false, kActive)->getSpctmDataPtr(kM);
  // Each frequency is divided by its own baseline, which here is the value itself: 1 / 1 and e^2 /
  // e^2, times the scale of 1.0. One baseline for both frequencies could not bring both to 1.
  EXPECT_NEAR(m[0], 1, 1e-12);
  EXPECT_NEAR(m[1], 1, 1e-12);

  EXPECT_EQ(data.findSpctmPeaks(0, 0, 0, kActive), 0);
  // The peak search needs the trial's own spectrum of the class. The channel planes were there
  // before and did not suffice, so the same call succeeds only after this line.
  data.getMDTrial(0)->getSpctmTrial(true, kActive);
  EXPECT_EQ(data.findSpctmPeaks(0, 0, 0, kActive), 1);
  EXPECT_EQ(data.findSpctmPeaks(0, 0, 0, kControl), 0);

  Data none;
  EXPECT_EQ(none.rootStrip(-1, true, 0, 0, 1.0, kActive, kM), 0);
  EXPECT_EQ(none.transformSpctm2log(-1, kActive, false, -1, true), 0);
  EXPECT_EQ(none.findSpctmPeaks(0, 0, 0, kActive), 0);
}
