// Tests of the dataset's accessors: timing conversions, channels of the current trial, channel
// types and shown flags, the selection and its value texts, on trials built in memory.
#include "dataset/megdata/MEGData.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A dataset of `trials` trials in memory whose channel c holds `samples` samples of the value
// 1000 * trial + c, with the given type codes.
void build(CMEGData& data, int trials, const std::vector<int>& types, INT64 samples) {
  // A fatal assertion in a helper returns from the helper alone, so a failed allocation is
  // reported but the calling test still runs on. ASSERT_EQ also needs the enclosing function to
  // return void, which is why the dataset is passed by reference rather than returned.
  ASSERT_EQ(data.initMEGData(trials, static_cast<int>(types.size()), samples), 1);
  for (int t = 0; t < trials; ++t) {
    CMDTrialqv* trial = data.getMDTrial(t);
    for (int c = 0; c < static_cast<int>(types.size()); ++c) {
      CMDChannelqv* ch = trial->getChannel(c);
      ch->setChannelType(types[c]);
      for (INT64 i = 0; i < samples; ++i) ch->getDataWave()[i] = 1000.0 * t + c;
    }
  }
}

// Per-channel shown flags for the first `count` channels, all shown.
void giveShownFlags(CMEGData& data, int count) {
  // The count may be smaller than the number of channels in the trial. ChannelTypeAndShownFlag
  // passes 3 for a trial of four channels to get one channel with no flags.
  const std::vector<int> set(static_cast<size_t>(count), 1), cleared(static_cast<size_t>(count), 0);
  ASSERT_EQ(data.setChannelFlags(count, set.data(), set.data(), cleared.data(), cleared.data()), 1);
}

// Replaces the samples of one channel of the current trial, resizing the channel to the number of
// values given. Callers that rely on a selection of 0..3 must therefore pass four values, or the
// selection would reach past the data.
void setSamples(CMEGData& data, int channel, const std::vector<double>& values) {
  CMDChannelqv* ch = data.getCurrentTrialPt()->getChannel(channel);
  ASSERT_EQ(ch->initData(static_cast<INT64>(values.size()), true), 1);
  // The wave pointer is fetched after initData, since resizing may move the buffer.
  for (size_t i = 0; i < values.size(); ++i) ch->getDataWave()[i] = values[i];
}

}  // namespace

TEST(MEGDataAccess, ANewDatasetGivesEmptyAnswers) {
  testsupport::MessageBoxRecorder boxes;
  CMEGData data;
  EXPECT_EQ(data.getTrialqv(-1), nullptr);
  EXPECT_EQ(data.getTotalSample(), 0);
  // Seeded with 7 so that the zeros expected below prove that getSelect wrote both outputs.
  INT64 first = 7, last = 7;
  EXPECT_EQ(data.getSelect(first, last), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(data.getProcessingState().selectFirst, 1);  // the stored selection is left alone
  EXPECT_EQ(data.getTotalChannel(-1), 0);
  EXPECT_EQ(data.hasData2Draw(), 0);
  EXPECT_EQ(data.getCurrentTrialChannelName(0), CString("No Data"));
  EXPECT_EQ(data.getSelectUnit(0), CString("None"));
  EXPECT_EQ(data.getSelectDataValueUnit(0, -1, -1, false), CString("None"));
  EXPECT_EQ(data.getSelectData(0, -1, -1), 0.0);
  // The stored selection starts at 1, so a step of 5 leaves 6 behind even though the call returns
  // 0.
  EXPECT_EQ(data.nextSelect(5, false), 0);
  EXPECT_EQ(data.getProcessingState().selectFirst, 6);  // moved before the missing trial was noticed
  EXPECT_EQ(data.getDataB(nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

// At 1000 samples per second one point lasts 1 ms, which keeps the expected numbers readable.
// Latency is counted from the trigger at point 100, so point 350 is (350 - 100) / 1000 = 0.25 s
// and point 0 is -0.1 s.
TEST(MEGDataAccess, ConversionsAtAKnownRate) {
  CMEGData data;
  data.getMEGRecordInfoqv()->sampleRate = 1000.0;
  data.getMEGRecordInfoqv()->preTrigPts = 100;
  EXPECT_DOUBLE_EQ(data.getSampleRate(), 1000.0);
  EXPECT_DOUBLE_EQ(data.getPreTrigMsc(), 100.0);
  EXPECT_DOUBLE_EQ(data.dataPoints2TimeMs(250), 250.0);
  EXPECT_DOUBLE_EQ(data.getLatency4ptSecond(350), 0.25);
  EXPECT_DOUBLE_EQ(data.getLatency4ptSecond(0), -0.1);
  struct Case {
    double ms;
    INT64 points;  // of timeMs2DataPoints
    INT64 latencyPoint;  // of getPts4LatencyMs
  } cases[] = {{12.9, 12, 112}, {-12.9, -12, 87}, {50.0, 50, 150}, {-100.0, -100, 0}};
  // Both conversions cut towards zero, but at different moments. For -12.9 ms timeMs2DataPoints
  // gives -12, while getPts4LatencyMs first adds the 100 pre-trigger points and then cuts 87.1 to
  // 87. Adding 100 to the already cut -12 would give 88.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    EXPECT_EQ(data.timeMs2DataPoints(c.ms), c.points);
    EXPECT_EQ(data.getPts4LatencyMs(c.ms), c.latencyPoint);
  }
}

TEST(MEGDataAccess, ARateOfZeroNeverReachesADivision) {
  testsupport::MessageBoxRecorder boxes;
  CMEGData data;
  data.getMEGRecordInfoqv()->sampleRate = 0.0;
  data.getMEGRecordInfoqv()->preTrigPts = 50;
  // The time-to-points conversion multiplies: it leaves the rate alone and gives 0.
  EXPECT_EQ(data.timeMs2DataPoints(20.0), 0);
  EXPECT_EQ(data.getMEGRecordInfoqv()->sampleRate, 0.0);
  // The pre-trigger time is 0 at a rate of 0, despite the 50 points, and no message box appears.
  EXPECT_EQ(data.getPreTrigMsc(), 0.0);
  EXPECT_EQ(boxes.count(), 0u);

  // This getter writes the minimum rate back into the record and raises one message box. The
  // second call below finds a valid rate, so the count stays at 1.
  EXPECT_EQ(data.getSampleRate(), CMEGData::minSampleRate);
  // Fatal on purpose: last() on the next line needs a recorded box.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Sampling rate must be larger than 0!"));
  EXPECT_EQ(data.getMEGRecordInfoqv()->sampleRate, CMEGData::minSampleRate);
  EXPECT_EQ(data.getSampleRate(), CMEGData::minSampleRate);
  EXPECT_EQ(boxes.count(), 1u);

  // The other conversions repair a bad rate and a negative pre-trigger count silently.
  const double bad[] = {0.0, -250.0, std::nan("")};
  // NaN has its own case because every ordered comparison with it is false, so a plain "rate <= 0"
  // test would let it through.
  for (double rate : bad) {
    SCOPED_TRACE(rate);
    data.getMEGRecordInfoqv()->sampleRate = rate;
    data.getMEGRecordInfoqv()->preTrigPts = -5;
    const double ms = data.dataPoints2TimeMs(1);
    EXPECT_TRUE(std::isfinite(ms));
    EXPECT_EQ(data.getMEGRecordInfoqv()->sampleRate, CMEGData::minSampleRate);
    EXPECT_EQ(data.getMEGRecordInfoqv()->preTrigPts, 0);
    // The call before has already repaired the stored rate, so the bad value is put back before
    // each conversion. Without that the later ones would be tested on a valid rate.
    data.getMEGRecordInfoqv()->sampleRate = rate;
    EXPECT_TRUE(std::isfinite(data.getLatency4ptSecond(3)));
    data.getMEGRecordInfoqv()->sampleRate = rate;
    // The negative pre-trigger count was set to 0 by the first conversion in this pass, so it adds
    // nothing here.
    EXPECT_EQ(data.getPts4LatencyMs(10.0), 0);
  }
  EXPECT_EQ(boxes.count(), 1u);
  // A huge time at a huge rate saturates instead of overflowing.
  data.getMEGRecordInfoqv()->sampleRate = 1e300;
  // The product of the two overflows even a double to infinity, and converting that to an integer
  // is undefined in C++, so the limit has to be applied before the cast.
  EXPECT_EQ(data.timeMs2DataPoints(1e300), std::numeric_limits<INT64>::max());
}

TEST(MEGDataAccess, RecordInformationAndSessionName) {
  CMEGData data;
  // A null record is refused with 0.
  EXPECT_EQ(data.setMEGRecordInfoqv(nullptr), 0);
  CMEGRecordInfoqvProqv info;
  info.sampleRate = 600.0;
  info.samplesPerTrial = 1200;
  info.averageTrigValue = 17;
  EXPECT_EQ(data.setMEGRecordInfoqv(&info), 1);
  EXPECT_EQ(data.getMEGRecordInfoqv()->samplesPerTrial, 1200);
  EXPECT_EQ(data.getSampleRate(), 600.0);
  EXPECT_EQ(data.getAverageTrigValue(), 17);
  EXPECT_EQ(data.setSessionName("Run 2"), 1);
  EXPECT_EQ(data.getSessionName(), CString("Run 2"));
}

TEST(MEGDataAccess, ChannelsAndSamplesOfTheCurrentTrial) {
  CMEGData data;
  build(data, 3, {100, 302, 600}, 40);
  int channels = 0;
  INT64 samples = 0;
  CMDTrialqv* trial = nullptr;
  // The return value is 0 although all three outputs are filled, so it must not be read as a
  // failure. getCurntTrialChannelSample, below, returns the channel count instead.
  EXPECT_EQ(data.getCurntTrialCSD(&channels, &samples, &trial), 0);
  EXPECT_EQ(channels, 3);
  EXPECT_EQ(samples, 40);
  EXPECT_EQ(trial, data.getMDTrial(0));
  EXPECT_EQ(data.getCurntTrialChannelSample(&channels, &samples), 3);
  EXPECT_EQ(data.getTotalChannel(-1), 3);
  EXPECT_EQ(data.hasData2Draw(), 1);

  int trials = 0;
  double* wave = nullptr;
  EXPECT_EQ(data.getDataB(&trials, &channels, &samples, &wave), 1);
  EXPECT_EQ(trials, 3);
  EXPECT_EQ(wave, data.getMDTrial(0)->getChannel(0)->getDataWave());

  // Loaded trials are reached without opening them; a bad index clears the outputs.
  EXPECT_EQ(data.getChannMEGData(1, 2)[0], 2001.0);
  EXPECT_EQ(data.getChannMEGData(3, 2), nullptr);
  EXPECT_EQ(data.getChannMEGData(0, 3), nullptr);
  // The order is reversed in this accessor: trial, then channel. The same pair 1, 2 now means
  // channel 2 of trial 1, hence 1002. Swapping one call for the other without swapping the
  // arguments reads the wrong wave.
  EXPECT_EQ(data.getChannMEGDataS(&samples, &wave, 1, 2), 1);
  EXPECT_EQ(samples, 40);
  EXPECT_EQ(wave[0], 1002.0);
  EXPECT_EQ(data.getChannMEGDataS(&samples, &wave, 5, 0), 0);
  EXPECT_EQ(samples, 0);
  EXPECT_EQ(wave, nullptr);

  // Trial -1 stands for the current trial, so this picks channel 2 of trial 0, whose samples are
  // 2.0.
  EXPECT_EQ(data.setCurrentChannel(-1, 2), 1);
  EXPECT_EQ(data.getCurntTrialCurntChannDataWave()[0], 2.0);
  EXPECT_EQ(data.setCurrentChannel(4, 0), 0);

  // An empty current slot: the trial lives only in its file.
  data.setLoadedTrial(0, nullptr);
  // The slot index is still valid, yet with no trial loaded in it the queries answer 0 or null.
  EXPECT_EQ(data.getCurntTrialChannelSample(&channels, &samples), 0);
  EXPECT_EQ(data.getTotalSample(), 0);
  EXPECT_EQ(data.hasData2Draw(), 0);
  EXPECT_EQ(data.getCurntTrialCurntChannDataWave(), nullptr);
}

TEST(MEGDataAccess, ChannelTypeAndShownFlag) {
  CMEGData data;
  build(data, 2, {100, 302, 600, 400}, 10);
  unsigned type = 0;
  bool shown = true;
  // Without per-channel arrays there is no shown flag to report.
  EXPECT_EQ(data.getChannelTypeX(type, shown, 1), 0);
  EXPECT_EQ(data.setChannelType(303, false, 1, -1), 0);

  giveShownFlags(data, 3);
  datasettest::setChannelFlag(data, CChannelFlags::shown, 1, 0);
  EXPECT_EQ(data.getChannelTypeX(type, shown, 1), 1);
  EXPECT_EQ(type, 302u);
  EXPECT_FALSE(shown);
  // A return of 0 speaks for the flag alone: the type is still filled in from the channel.
  EXPECT_EQ(data.getChannelTypeX(type, shown, 3), 0);  // beyond the arrays
  EXPECT_EQ(type, 400u);
  data.setCurrentChannel(-1, 2);
  // Channel 2 is flagged as shown, so a value that stays false proves the output was not touched.
  shown = false;
  EXPECT_EQ(data.getChannelTypeX(type, shown, -1), 0);  // the current channel: type only
  EXPECT_EQ(type, 600u);
  EXPECT_FALSE(shown);

  // Type and shown flag change together: channel 1 was hidden above and is shown again afterwards.
  EXPECT_EQ(data.setChannelType(303, true, 1, -1), 1);
  EXPECT_EQ(data.getMDTrial(0)->getChannel(1)->getChannelType(), 303);
  EXPECT_EQ(data.getChannelFlags().values(CChannelFlags::shown)[1], 1);
  EXPECT_EQ(data.setChannelType(101, false, 3, -1), 0);  // beyond the arrays
  // The refused call must leave the type as it was, so the flag index has to be checked before
  // anything is written.
  EXPECT_EQ(data.getMDTrial(0)->getChannel(3)->getChannelType(), 400);
  // With two trials, -2 and 2 lie just outside the accepted range of -1 to 1.
  EXPECT_EQ(data.setChannelType(101, false, 0, -2), 0);
  EXPECT_EQ(data.setChannelType(101, false, 0, 2), 0);

  // Channels beyond the arrays count as hidden.
  datasettest::setChannelFlag(data, CChannelFlags::shown, 0, 0);
  // Passing false counts all four channels. Passing true counts channels 1 and 2: channel 0 has
  // just been hidden and channel 3 has no flag.
  EXPECT_EQ(data.getTotalChnl_Visible(false), 4);
  EXPECT_EQ(data.getTotalChnl_Visible(true), 2);
}

TEST(MEGDataAccess, ChannelNamesAndPositionsGoToOneOrEveryLoadedTrial) {
  CMEGData data;
  build(data, 3, {100, 100}, 5);
  data.setLoadedTrial(2, nullptr);  // trial 2 lives in its file only
  // Trial -1 means every loaded trial here, not the current one. The empty slot 2 is skipped and
  // the call still returns 1.
  EXPECT_EQ(data.setChannelName("MLC11", 1, -1, false), 1);
  EXPECT_EQ(data.getMDTrial(0)->getChannelName(1), CString("MLC11"));
  EXPECT_EQ(data.getMDTrial(1)->getChannelName(1), CString("MLC11"));
  EXPECT_EQ(data.getCurrentTrialChannelName(1), CString("MLC11"));
  EXPECT_EQ(data.setChannelName("X", 0, 1, false), 1);
  EXPECT_NE(data.getMDTrial(0)->getChannelName(0), CString("X"));
  EXPECT_EQ(data.getMDTrial(1)->getChannelName(0), CString("X"));
  for (int bad : {-2, 3}) {
    EXPECT_EQ(data.setChannelName("Y", 0, bad, false), 0);
    EXPECT_EQ(data.setChannelPos(bad, 0, 1.0, 2.0, 3.0), 0);
  }
  // Index 2 is within range, but naming an empty slot directly fails, unlike the call for all
  // trials.
  EXPECT_EQ(data.setChannelName("Y", 0, 2, false), 0);  // not loaded
}

TEST(MEGDataAccess, SetSelectOrdersAndClampsToTheFirstChannel) {
  CMEGData data;
  build(data, 1, {100}, 100);
  struct Case {
    INT64 first, last, wantFirst, wantLast;
  } cases[] = {{10, 5, 5, 5}, {-3, 200, 0, 99}, {20, 30, 20, 30}, {150, 160, 99, 99}, {-9, -4, 0, 0}};
  // Limits are 0 and 99 for 100 samples. A reversed range collapses onto its last point, so 10..5
  // becomes 5..5. Both ends belong to the selection, so 20..30 returns a length of 11.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
    EXPECT_EQ(data.setSelect(c.first, c.last), 1);
    INT64 f = 0, l = 0;
    EXPECT_EQ(data.getSelect(f, l), c.wantLast - c.wantFirst + 1);
    EXPECT_EQ(f, c.wantFirst);
    EXPECT_EQ(l, c.wantLast);
  }
}

TEST(MEGDataAccess, GetSelectRepairsTheStoredRange) {
  CMEGData data;
  build(data, 1, {100}, 100);
  struct Case {
    INT64 first, last, wantFirst, wantLast;
  } cases[] = {{150, 10, 99, 99}, {-5, 3, 0, 3}, {40, 20, 40, 40}, {10, 500, 10, 99}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
    // Stores the range directly, because setSelect would already have put it in order.
    datasettest::storeSelection(data, c.first, c.last);
    INT64 f = 0, l = 0;
    // A reversed range collapses onto its first point here, the opposite of setSelect: 40..20
    // becomes 40..40. The first point is clamped before the last is compared with it, so 150..10
    // ends as 99..99.
    EXPECT_EQ(data.getSelect(f, l), c.wantLast - c.wantFirst + 1);
    EXPECT_EQ(f, c.wantFirst);
    EXPECT_EQ(l, c.wantLast);
    // The repaired range is also written back to the stored state, so this getter changes the
    // dataset.
    EXPECT_EQ(data.getProcessingState().selectFirst, c.wantFirst);
    EXPECT_EQ(data.getProcessingState().selectLast, c.wantLast);
  }
  // A trial without channels.
  data.getCurrentTrialPt()->_cleanTrialChannels();
  INT64 f = 0, l = 0;
  // A trial with no channels gives -1, whereas a missing trial gives 0.
  EXPECT_EQ(data.getSelect(f, l), -1);
}

TEST(MEGDataAccess, NextSelectKeepsTheWidthAndWrapsOrStops) {
  CMEGData data;
  build(data, 1, {100}, 100);
  struct Case {
    INT64 first, last;
    int step;
    bool wrap;
    INT64 wantFirst, wantLast;
  } cases[] = {
      {60, 80, 50, false, 79, 99}, {60, 80, 50, true, 0, 20},   {10, 30, -20, false, 0, 20},
      {10, 30, -20, true, 79, 99}, {10, 30, 5, false, 15, 35},  {30, 20, 10, false, 40, 40},
      {0, 99, 10, false, 0, 99},   {0, 150, 10, true, 0, 99},   {0, 150, -10, true, 0, 99},
  };
  // For 60..80 a step of 50 would reach 110..130. Without wrapping it stops at 79..99, with
  // wrapping it restarts at 0..20, and the distance of 20 is kept. The range is repaired before
  // moving: 30..20 counts as 30..30 and lands on 40..40. A selection covering all samples stays at
  // 0..99 in either direction.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " step " << c.step << " wrap " << c.wrap);
    datasettest::storeSelection(data, c.first, c.last);
    // The return value is the new first point, so 0 is also a normal result.
    EXPECT_EQ(data.nextSelect(c.step, c.wrap), c.wantFirst);
    EXPECT_EQ(data.getProcessingState().selectFirst, c.wantFirst);
    EXPECT_EQ(data.getProcessingState().selectLast, c.wantLast);
  }
}

TEST(MEGDataAccess, SelectedValueAndUnitTexts) {
  CMEGData data;
  build(data, 1, {100, 302, 600, 10, 354}, 4);
  struct Case {
    int channel;
    std::vector<double> samples;
    bool extreme;
    const char* text;
  } cases[] = {
      {0, {1500, 1500, 1500, 1500}, false, "1.50pT"},
      {0, {999, 999, 999, 999}, false, "999fT"},
      {0, {-1000, -1000, -1000, -1000}, false, "-1.00pT"},
      {0, {-3000, 2000, 0, 0}, true, "-3.00pT"},
      {0, {-300, 2000, 0, 0}, true, "2.00pT"},
      {0, {-300, 2000, 0, 0}, false, "425fT"},
      {3, {100, 200, 300, 400}, false, "250fT"},
      {1, {12, 12, 12, 12}, false, "12uV"},
      {4, {2500, 2500, 2500, 2500}, false, "2.50mV"},
      {2, {5, 5, 5, 5}, false, "u"},
  };
  data.setSelect(0, 3);
  // The larger unit starts at a magnitude of 1000: 999 stays in fT, while -1000 becomes -1.00pT.
  // With the extreme flag the sample of largest magnitude is taken with its sign, so -3000 beats
  // 2000. Without it the mean is shown: (-300 + 2000 + 0 + 0) / 4 = 425.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    setSamples(data, c.channel, c.samples);
    EXPECT_EQ(data.getSelectDataValueUnit(c.channel, -1, -1, c.extreme), CString(c.text));
  }
  EXPECT_EQ(data.getSelectDataValueUnit(5, -1, -1, false), CString("OutRange"));
  // Channel -2 is out of range, but -1 is accepted as the current channel, as the last check of
  // this test shows.
  EXPECT_EQ(data.getSelectDataValueUnit(-2, -1, -1, false), CString("OutRange"));

  struct UnitCase {
    int channel;
    const char* unit;
  } units[] = {{0, "fT"}, {3, "fT"}, {1, "uV"}, {4, "uV"}, {2, "u"}, {5, "OutRange"}};
  // The unit alone is not scaled: channel 4 reports uV here although its value text above was in
  // mV.
  for (const UnitCase& u : units) EXPECT_EQ(data.getSelectUnit(u.channel), CString(u.unit)) << u.channel;
  data.setCurrentChannel(-1, 1);
  EXPECT_EQ(data.getSelectUnit(-1), CString("uV"));
}

// Channels that keep recorded counts show their values through their unit factor; a channel
// neither MEG nor EEG shows "u", whatever unit it names, and a MEG channel of a unit of its own
// (fT/cm) shows that unit.
TEST(MEGDataAccess, ValueTextsGoThroughTheChannelsUnit) {
  CMEGData data;
  build(data, 1, {100, 302, 400, 600, 100, 100}, 4);
  data.setSelect(0, 3);
  CMDTrialqv* trial = data.getCurrentTrialPt();
  trial->getChannel(5)->setUnit(1.0, "fT/cm");  // a planar gradiometer keeps its own unit
  // The factor multiplies the stored sample before the larger unit is chosen: 3000 * 0.5 = 1500
  // gives 1.50pT, and 1000 * 0.5 gives 500fT.
  trial->getChannel(0)->setUnit(0.5, "femtotesla");
  // A negative factor flips the sign: -400 * -0.25 = 100uV, and 8000 * -0.25 = -2000 shows as
  // -2.00mV.
  trial->getChannel(1)->setUnit(-0.25, "microvolt");
  trial->getChannel(2)->setUnit(2.0, "mmHg");
  trial->getChannel(3)->setUnit(1.0, "");
  trial->getChannel(4)->setUnit(std::nan(""), "femtotesla");  // no factor: the samples are in fT
  struct Case {
    int channel;
    double sample;
    const char* text;
    const char* unit;
  } cases[] = {
      {0, 3000, "1.50pT", "fT"}, {0, 1000, "500fT", "fT"}, {1, -400, "100uV", "uV"},
      {1, 8000, "-2.00mV", "uV"}, {2, 5, "u", "u"}, {3, 5, "u", "u"}, {4, 700, "700fT", "fT"},
      {5, 12.5, "12.50fT/cm", "fT/cm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Four equal samples make the mean equal to the sample. The channel is initialised again here,
    // so the unit set above has to survive initData.
    setSamples(data, c.channel, {c.sample, c.sample, c.sample, c.sample});
    EXPECT_EQ(data.getSelectDataValueUnit(c.channel, -1, -1, false), CString(c.text));
    EXPECT_EQ(data.getSelectUnit(c.channel), CString(c.unit));
  }
}

TEST(MEGDataAccess, SelectDataAveragesTheRangeOrTheSelection) {
  CMEGData data;
  build(data, 1, {100}, 6);
  setSamples(data, 0, {1, 2, 3, 4, 5, 6});
  data.setSelect(1, 3);
  // With -1 for both ends the selection 1..3 is used: (2 + 3 + 4) / 3 = 3. An explicit range takes
  // its place, again with both ends included: (5 + 6) / 2 = 5.5 for 4..5.
  EXPECT_DOUBLE_EQ(data.getSelectData(0, -1, -1), 3.0);
  EXPECT_DOUBLE_EQ(data.getSelectData(0, 4, 5), 5.5);
  EXPECT_DOUBLE_EQ(data.getSelectData(-1, 0, 0), 1.0);
  // A channel past the end gives 0.0, which a caller cannot tell from a true mean of zero.
  EXPECT_EQ(data.getSelectData(1, -1, -1), 0.0);
}
