// The acquired data set: trials, time and samples, selection, value texts, channel flags, trial
// paths, counters, file search, folders, folder picking and the stimulus-trigger link.
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "acquisition/channel_geometry/AcqChnlGeom.h"
#include "acquisition/channel_geometry/DadodavozArray.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "acquisition/me_acquisition_data/tests/DataSetFixture.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Document.h"
#include "core/markers/MarkerData.h"
#include "core/sensors/electric/StimTrig.h"
#include "testsupport/TestSupport.h"

using namespace datasettest;
using testsupport::FileDialogScript;
using testsupport::MessageBoxRecorder;
namespace fs = std::filesystem;

TEST(AcqDataSet, NewDataSetGivesNeutralResults) {
  MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  EXPECT_EQ(d.getTotalTrial(), 0);
  EXPECT_EQ(d.getTrialRecord(-1, 0), nullptr);
  EXPECT_EQ(d.getTotalSample(), 0);
  // Starting at 7 shows that getSelect overwrites both outputs even without a trial, so a caller
  // does not go on with old values. The stored selection begins at 1, but it is not what is
  // reported here.
  INT64 b = 7, e = 7;
  EXPECT_EQ(d.getSelect(b, e), 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(e, 0);
  EXPECT_EQ(d.getCurrentTrialChannelName(0), CString("No Data"));
  EXPECT_EQ(d.getTrialFilePath(0), CString("Error > total"));
  EXPECT_EQ(d.getSelectDataValueUnitRecord(-1, -1, -1, 0), CString("None"));
  EXPECT_EQ(d.getSelectUnitRecord(-1), CString("None"));
  EXPECT_EQ(d.hasData2Draw(), 0);
  EXPECT_EQ(d.acqStatus.load(), -1);
  EXPECT_EQ(d.acqSampleCount.load(), -1);
  EXPECT_EQ(d.selectBegin, 1);
  EXPECT_EQ(d.showMEGSensor, 1);
  EXPECT_EQ(d.sensorSize2D, 4);
  // Querying an empty data set is an ordinary situation and must not interrupt the user with a
  // box.
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(AcqDataSet, TrialIndexIsClampedOrTestedAsEachOperationSays) {
  CMeAcqDataqv d;
  oneChannelTrials(d, 3, 100, {1, 2, 3});
  // An index past the end goes to the nearest trial: 5 becomes 2 and -7 becomes 0. Callers must
  // not take a non-null trial as proof that their index was valid.
  EXPECT_EQ(d.getTrialRecord(5, 1), d.trials[2]);   // clamped
  EXPECT_EQ(d.getTrialRecord(-7, 1), d.trials[0]);
  EXPECT_EQ(d.getChannMEGData(0, 5), nullptr);      // tested
  EXPECT_EQ(d.getChannMEGData(0, 1), d.trials[1]->channels[0]->dataWave);
  EXPECT_EQ(d.getChannMEGData(1, 1), nullptr);
  EXPECT_EQ(d.getTotalChannel(9), 1);
  d.currentTrial = 1;
  // The channel comes first and the trial second, and -1 means the current one for both.
  EXPECT_EQ(d.getChannMEGData(-1, -1), d.trials[1]->channels[0]->dataWave);
  INT64 count = 0;
  double* data = nullptr;
  EXPECT_EQ(d.getChannMEGDataS(count, data, -1, 0), 1);
  EXPECT_EQ(count, 3);
  // 3 lies outside the single channel as well as the three trials, so the call is refused.
  EXPECT_EQ(d.setCurrentChannel(3, 0), 0);
  // An empty slot: the getters of the current trial find nothing.
  delete d.trials[1];
  // Clearing the pointer matters, because the slot remains counted and the getters can tell it is
  // empty by the null alone.
  d.trials[1] = nullptr;
  EXPECT_EQ(d.getTrialRecord(1, 1), nullptr);
  EXPECT_EQ(d.hasData2Draw(), 0);
  EXPECT_EQ(d.getCurrentTrialChannelName(0), CString("No Data"));
  // Begins with a value that cannot be right, so the 0 below proves the output is written on
  // failure too.
  int ch = 9;
  INT64 smp = 9;
  EXPECT_EQ(d.getCurntTrialChannelSample(ch, smp), 0);
  EXPECT_EQ(ch, 0);
}

TEST(AcqDataSet, SetDataL2FLaysTheBlockOutTrialByTrialChannelByChannel) {
  CMeAcqDataqv d;
  // 2 trials x 3 channels x 4 samples; value = 100 t + 10 c + s.
  std::vector<int32_t> block;
  // The sample index runs fastest and the trial slowest. The value 123 (trial 1, channel 2, sample
  // 3) thus sits at position 1 * 12 + 2 * 4 + 3 = 23, and any swapped stride gives a number that
  // names its wrong origin.
  for (int t = 0; t < 2; ++t)
    for (int c = 0; c < 3; ++c)
      for (int s = 0; s < 4; ++s) block.push_back(100 * t + 10 * c + s);
  ASSERT_EQ(d.setDataL2F(2, 3, 4, block.data()), 1);
  ASSERT_EQ(d.getTotalTrial(), 2);
  EXPECT_EQ(d.getCurrentTrialIndx(), 0);
  for (int t = 0; t < 2; ++t)
    for (int c = 0; c < 3; ++c) {
      const CMeAcgChannelqv* ch = d.trials[t]->channels[c];
      ASSERT_EQ(ch->totalSample, 4);
      for (int s = 0; s < 4; ++s) EXPECT_EQ(ch->dataWave[s], 100 * t + 10 * c + s) << t << c << s;
      // The second buffer of the channel is filled together with the first and must hold the same
      // samples.
      EXPECT_EQ(ch->bkData[3], ch->dataWave[3]);
    }
  int channels = 0;
  INT64 samples = 0;
  EXPECT_EQ(d.getCurntTrialChannelSample(channels, samples), 2);
  EXPECT_EQ(channels, 3);
  EXPECT_EQ(samples, 4);
  EXPECT_EQ(d.hasData2Draw(), 1);
  // Replacing releases the trials held before.
  ASSERT_EQ(d.setDataL2F(1, 1, 4, block.data()), 1);
  EXPECT_EQ(d.getTotalTrial(), 1);
  // No trials: the trials held before are released, the call succeeds, trial 0 is current.
  ASSERT_EQ(d.setDataL2F(0, 3, 4, block.data()), 1);
  EXPECT_EQ(d.getTotalTrial(), 0);
  // An empty block and _cleanTrialRecord leave different states: the first makes 0 the current
  // trial, the second -1 along with a null trial array. Code that tests currentTrial alone cannot
  // conclude from 0 that a trial exists.
  EXPECT_EQ(d.currentTrial, 0);
  EXPECT_EQ(d.hasData2Draw(), 0);
  EXPECT_EQ(d._cleanTrialRecord(), 1);
  EXPECT_EQ(d.currentTrial, -1);
  EXPECT_EQ(d.trials, nullptr);
}

TEST(AcqDataSet, RateOfZeroWarnsOnceAndIsStoredAsTiny) {
  MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  // This conversion gives 0 for a rate of 0 without storing a replacement, unlike getSampleRate
  // below.
  EXPECT_EQ(d.timeMs2DataPoints(50), 0);  // the rate unchanged
  EXPECT_EQ(d.recordInfo.sampleRate, 0);
  EXPECT_EQ(d.getSampleRate(), 1e-15);
  // The first call replaced the 0 by a tiny positive rate, so the second finds nothing to complain
  // about. That is why just one box is counted.
  EXPECT_EQ(d.getSampleRate(), 1e-15);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Sampling rate must be larger than 0!"));
  // The silent conversions store the tiny rate without a message.
  CMeAcqDataqv quiet;
  // Negative rates are treated like zero: -5 becomes 1e-15 too.
  quiet.recordInfo.sampleRate = -5;
  quiet.dataPoints2TimeMs(1);
  EXPECT_EQ(quiet.recordInfo.sampleRate, 1e-15);
  EXPECT_EQ(boxes.count(), 1u);
  // A rate that is not a number is kept: the pre-trigger time is 0, without a message.
  CMeAcqDataqv nan;
  nan.recordInfo.sampleRate = std::numeric_limits<double>::quiet_NaN();
  nan.recordInfo.preTrigPts = 200;
  EXPECT_EQ(nan.getPreTrigMsc(), 0.0);
  // Comparing not-a-number with 0 is false, so a test for a rate of 0 or less does not catch it
  // and it stays stored. The conversions still have to come out as 0.
  EXPECT_TRUE(std::isnan(nan.recordInfo.sampleRate));
  EXPECT_TRUE(std::isnan(nan.getSampleRate()));
  EXPECT_EQ(nan.getPts4LatencyMs(50), 0);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(AcqDataSet, TimeAndSampleConversions) {
  CMeAcqDataqv d;
  d.recordInfo.sampleRate = 1000;
  d.recordInfo.preTrigPts = 200;
  // Latency counts from the trigger: (200 - 200) / 1000 is 0 s and (1200 - 200) / 1000 is 1 s. The
  // way back adds the pre-trigger samples, so 50 ms is sample 250 and -200 ms is sample 0.
  EXPECT_DOUBLE_EQ(d.getLatency4ptSecond(200), 0.0);
  EXPECT_DOUBLE_EQ(d.getLatency4ptSecond(1200), 1.0);
  EXPECT_EQ(d.getPts4LatencyMs(50), 250);
  EXPECT_EQ(d.getPts4LatencyMs(-200), 0);
  EXPECT_DOUBLE_EQ(d.dataPoints2TimeMs(500), 500.0);
  // Fractions of a sample are cut off, not rounded: 1.9 ms at 1000 Hz is sample 1.
  EXPECT_EQ(d.timeMs2DataPoints(1.9), 1);
  EXPECT_DOUBLE_EQ(d.getPreTrigMsc(), 200.0);
  // A negative pre-trigger count is stored back as 0 by the latency conversions.
  d.recordInfo.preTrigPts = -10;
  // Taking the -10 as it stands would give 0.51 s. The reading call also changes recordInfo, which
  // the next line shows.
  EXPECT_DOUBLE_EQ(d.getLatency4ptSecond(500), 0.5);
  EXPECT_EQ(d.recordInfo.preTrigPts, 0);
}

TEST(AcqDataSet, SelectClampsIntoTheTrial) {
  CMeAcqDataqv d;
  oneChannelTrials(d, 1, 100, std::vector<double>(1000, 0.0));
  // Both ends belong to the selection, so the length is end - begin + 1: 10 to 5000 is cut to 10
  // to 999 and counts 990. When the end lies before the begin, the begin moves down to it, so 30
  // to 10 selects sample 10 alone.
  struct Case {
    INT64 a, b, begin, end, length;
  } cases[] = {
      {30, 10, 10, 10, 1}, {10, 5000, 10, 999, 990}, {-5, 20, 0, 20, 21}, {-9, -3, 0, 0, 1}, {0, 999, 0, 999, 1000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(d.setSelect(c.a, c.b), 1);
    INT64 b = 0, e = 0;
    EXPECT_EQ(d.getSelect(b, e), c.length) << c.a << "," << c.b;
    EXPECT_EQ(b, c.begin);
    EXPECT_EQ(e, c.end);
  }
  CMeAcqDataqv empty;
  EXPECT_EQ(empty.setSelect(1, 2), 0);
}

TEST(AcqDataSet, NextSelectMovesWithOrWithoutWrap) {
  // The width is kept while moving. Samples 950 to 999 cannot go on by 100: without wrap they
  // stay, with wrap they restart as 0 to 49. The range 10 to 5 counts as one sample and moves to
  // 15. An end of 1500 is first lowered to 999, and a range that fills the trial has nowhere to
  // go.
  struct Case {
    INT64 begin, end, step;
    bool wrap;
    INT64 newBegin, newEnd;
  } cases[] = {
      {950, 999, 100, false, 950, 999}, {950, 999, 100, true, 0, 49},   {0, 49, -10, false, 0, 49},
      {0, 49, -10, true, 950, 999},     {100, 149, 50, false, 150, 199}, {10, 5, 5, false, 15, 15},
      {0, 1500, 1, false, 0, 999},
  };
  for (const Case& c : cases) {
    CMeAcqDataqv d;
    oneChannelTrials(d, 1, 100, std::vector<double>(1000, 0.0));
    // The members are written directly, since setSelect would already have corrected ranges such
    // as 10 to 5.
    d.selectBegin = c.begin;
    d.selectEnd = c.end;
    EXPECT_EQ(d.nextSelect(c.step, c.wrap), c.newBegin) << c.begin << " step " << c.step << " wrap " << c.wrap;
    EXPECT_EQ(d.selectBegin, c.newBegin);
    EXPECT_EQ(d.selectEnd, c.newEnd);
  }
  // Without trials the range still moves; the result is 0.
  CMeAcqDataqv d;
  EXPECT_EQ(d.nextSelect(5, false), 0);
  // The default begin of 1 plus the step of 5. The 0 returned above is therefore not the new begin
  // when there are no trials.
  EXPECT_EQ(d.selectBegin, 6);
}

TEST(AcqDataSet, ValueTextsByChannelKind) {
  // With peak 0 the text shows the mean, with 1 the sample of greatest magnitude with its sign, so
  // 10, -2500 and 300 give -2.50mV. From 1000 on the value is divided by 1000 and takes the larger
  // unit and two decimals: 999.4 stays "999fT", 1234.5 becomes "1.23pT". Kind 600 yields the bare
  // unit.
  struct Case {
    int kind;
    std::vector<double> samples;
    INT64 from, to;
    int peak;
    const char* text;
  } cases[] = {
      {100, {999.4}, 0, 0, 0, "999fT"},
      {100, {1234.5}, 0, 0, 0, "1.23pT"},
      {10, {-1000, -2000}, 0, 1, 0, "-1.50pT"},
      {302, {10, -2500, 300}, 0, 2, 1, "-2.50mV"},
      {302, {10, 2500, -300}, 0, 2, 1, "2.50mV"},
      {354, {1, 2, 3, 6}, 0, 3, 0, "3uV"},
      {302, {4, 8, 100}, 1, 0, 0, "8uV"},     // to below from: the sample at from only
      {302, {4, 8, 100}, 1, 50, 0, "54uV"},   // to lowered to the last sample
      {600, {5}, 0, 0, 0, "u"},
  };
  for (const Case& c : cases) {
    CMeAcqDataqv d;
    oneChannelTrials(d, 1, c.kind, c.samples);
    EXPECT_EQ(d.getSelectDataValueUnitRecord(0, c.from, c.to, c.peak), CString(c.text)) << c.text;
  }
  CMeAcqDataqv d;
  oneChannelTrials(d, 1, 100, {1, 2, 3});
  // Index 1 is just past the one entry there is. The answer is a text of its own, different from
  // the "None" of an empty data set.
  EXPECT_EQ(d.getSelectDataValueUnitRecord(1, 0, 0, 0), CString("OutRange"));
  EXPECT_EQ(d.getSelectUnitRecord(1), CString("OutRange"));
  EXPECT_EQ(d.getSelectUnitRecord(0), CString("fT"));
  // The selection stands in for -1.
  d.selectBegin = 0;
  d.selectEnd = 2;
  // The begin and end of -1 take the selection 0 to 2, whose largest sample is 3.
  EXPECT_EQ(d.getSelectDataValueUnitMonit(-1, -1, -1, 1), CString("3fT"));
  d.trials[0]->channels[0]->channelType = 303;
  EXPECT_EQ(d.getSelectUnitMonit(0), CString("uV"));
  d.trials[0]->channels[0]->channelType = 900;
  EXPECT_EQ(d.getSelectUnitMonit(0), CString("u"));
}

TEST(AcqDataSet, ValueTextReadsNothingOutsideTheBuffer) {
  CMeAcqDataqv d;
  oneChannelTrials(d, 1, 100, {5});
  d.trials[0]->channels[0]->totalSample = 0;  // a buffer exists but holds no sample yet
  // The sample count decides, not the buffer: the 5 stored there must not show up in the text.
  EXPECT_EQ(d.getSelectDataValueUnitRecord(0, 3, 8, 0), CString("0fT"));
  CMeAcqDataqv e;
  oneChannelTrials(e, 1, 100, {7, 8});
  // A negative begin other than -1 is not raised to 0, which would have given the mean of 7 and 8.
  // It counts as no samples.
  EXPECT_EQ(e.getSelectDataValueUnitRecord(0, -4, 1, 0), CString("0fT"));
}

TEST(AcqDataSet, ChannelFlagsFollowTheTrialsChannelCount) {
  CMeAcqDataqv d;
  // Trials with three channels and one channel, because it is a change of the count that makes the
  // flags start afresh.
  makeSlots(d, 2);
  CMeAcqTrialqv* a = putTrial(d, 0);
  for (const char* n : {"A", "B", "C"}) trialtest::add(*a, 100, n);
  CMeAcqTrialqv* b = putTrial(d, 1);
  trialtest::add(*b, 100, "X");
  ASSERT_EQ(d.checkInitChnlParam(nullptr), 1);
  ASSERT_EQ(d.chnlParamCount, 3);
  EXPECT_EQ(d.goodChnl[2], 1);
  EXPECT_EQ(d.showChnl[2], 1);
  EXPECT_EQ(d.selectChnl[2], 0);
  EXPECT_EQ(d.enableChnl[2], 1);
  // Two flags are moved off their defaults so that a rebuild of the arrays can be seen.
  d.showChnl[1] = 0;
  d.selectChnl[0] = 1;
  ASSERT_EQ(d.checkInitChnlParam(a), 1);  // same count: flags kept
  EXPECT_EQ(d.showChnl[1], 0);
  EXPECT_EQ(d.selectChnl[0], 1);
  ASSERT_EQ(d.checkInitChnlParam(b), 1);  // another count: all back to the defaults
  EXPECT_EQ(d.chnlParamCount, 1);
  EXPECT_EQ(d.selectChnl[0], 0);
  EXPECT_EQ(d.showChnl[0], 1);
  CMeAcqTrialqv none;
  // A trial without channels leaves no flags at all: the old arrays go, the count is 0 and the
  // call reports failure. Code that indexes the flags has to look at the count first.
  EXPECT_EQ(d.checkInitChnlParam(&none), 0);
  EXPECT_EQ(d.chnlParamCount, 0);
  EXPECT_EQ(d.goodChnl, nullptr);

  // setChannelType writes the show flag only for a channel inside the flags.
  ASSERT_EQ(d.checkInitChnlParam(a), 1);
  // The arguments are kind, show flag, channel and trial.
  EXPECT_EQ(d.setChannelType(302, 0, 2, 0), 1);
  EXPECT_EQ(a->channels[2]->channelType, 302);
  EXPECT_EQ(d.showChnl[2], 0);
  // A refused kind still returns 1, so the result tells that the channel was found and not that
  // its kind changed. Channel 7 and trial 2 below do not exist and give 0.
  EXPECT_EQ(d.setChannelType(5000, 1, 1, 0), 1);  // above 4000: the kind stays
  EXPECT_EQ(a->channels[1]->channelType, 100);
  EXPECT_EQ(d.setChannelType(302, 1, 7, 0), 0);
  EXPECT_EQ(d.setChannelType(302, 1, 0, 2), 0);
  // The 7 cannot be a show flag, so the 0 read next must come from the data set.
  int type = 0, show = 7;
  EXPECT_EQ(d.getChannelTypeX(type, show, 2, 0), 1);
  EXPECT_EQ(type, 302);
  EXPECT_EQ(show, 0);
  a->currentChannel = 1;
  EXPECT_EQ(d.getChannelTypeX(type, show, -1, 0), 0);  // the current channel's kind, result 0
  EXPECT_EQ(type, 100);
}

TEST(AcqDataSet, ChannelFlagsFromTheGeometryList) {
  CMeAcqDataqv d;
  // The first entry keeps the default geometry flags, the last is bad, unused and switched off,
  // and the null between them must yield the same flags as a good channel.
  CAcqChnlGeomqv good, bad;
  bad.m_nBad = 1;
  bad.m_nUsed = 0;
  bad.m_nChnlFlag = 0;
  CDadodavozArray<CAcqChnlGeomqv*> list;
  list.Add(&good);
  list.Add(nullptr);
  list.Add(&bad);
  EXPECT_EQ(d.checkInitChnlParam4AcqChnlGeom(nullptr), 0);
  ASSERT_EQ(d.checkInitChnlParam4AcqChnlGeom(&list), 1);
  ASSERT_EQ(d.chnlParamCount, 3);
  const int expect[3][4] = {{1, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 0, 0}};  // good, show, select, enable
  for (int i = 0; i < 3; ++i) {
    // Marks the channels as selected, so the second call has to clear that as well as refresh the
    // rest.
    d.selectChnl[i] = 1;
  }
  ASSERT_EQ(d.checkInitChnlParam4AcqChnlGeom(&list), 1);  // existing arrays take the list again
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(d.goodChnl[i], expect[i][0]) << i;
    EXPECT_EQ(d.showChnl[i], expect[i][1]) << i;
    EXPECT_EQ(d.selectChnl[i], expect[i][2]) << i;
    EXPECT_EQ(d.enableChnl[i], expect[i][3]) << i;
  }
}

TEST(AcqDataSet, TrialPathTexts) {
  CMeAcqDataqv d;
  makeSlots(d, 2);
  d.currentTrial = 1;
  // The paths come from makeSlots. -1 names the current trial, here 1, whereas -2 is an error. A
  // failed lookup returns its error as the path text, so callers cannot test for an empty path;
  // the file name does come back empty.
  struct Case {
    int trial;
    const char* path;
    const char* name;
  } cases[] = {
      {0, "C:\\rec\\run0.trla", "run0"}, {-1, "C:\\rec\\run1.trla", "run1"}, {2, "Error > total", ""},
      {-2, "Error < 0", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(d.getTrialFilePath(c.trial), CString(c.path)) << c.trial;
    EXPECT_EQ(d.getTrialFileName(c.trial), CString(c.name)) << c.trial;
  }
  d.trialPaths.SetAt(1, "/data/rec/run1.x.trla");
  // The name is taken after a forward slash as well, and just the last extension is cut, so the
  // inner dot stays.
  EXPECT_EQ(d.getTrialFileName(1), CString("run1.x"));
  d.trialPaths.RemoveAt(1);
  // One path for two trials makes the list unreliable as a whole, so even trial 0, whose own path
  // is still there, is refused.
  EXPECT_EQ(d.getTrialFilePath(0), CString("Error Path Array"));
  CMeAcqDataqv noSlots;
  noSlots.trialCount = 2;
  EXPECT_EQ(noSlots.getTrialFilePath(1), CString("Error No Trials"));
}

TEST(AcqDataSet, CountingVirtualTrialsGivesTheSameInEitherDirection) {
  MessageBoxRecorder boxes;
  for (int mode : {1, 2}) {
    CMeAcqDataqv d;
    oneChannelTrials(d, 4, 100, {1});
    d.trials[1]->virtualTrial = 1;
    d.trials[3]->virtualTrial = 1;
    int real = -1, virt = -1;
    // Both modes load the trials one after another. Mode 1 ends on trial 0 and mode 2 on trial 3,
    // so counting changes which trial is current.
    EXPECT_EQ(d.getTrialRecordVirtual(real, virt, mode), 4) << mode;
    EXPECT_EQ(real, 2);
    EXPECT_EQ(virt, 2);
    EXPECT_EQ(d.realTrialCount + d.virtualTrialCount, d.trialCount);
    EXPECT_EQ(d.currentTrial, mode == 1 ? 0 : 3);  // the last one loaded stays current
  }
  // Mode 0 takes the members and mends a sum that disagrees with the trial count.
  CMeAcqDataqv d;
  oneChannelTrials(d, 5, 100, {1});
  d.realTrialCount = 1;
  d.virtualTrialCount = 1;
  int real = 0, virt = 0;
  EXPECT_EQ(d.getTrialRecordVirtual(real, virt, 0), 5);
  // 1 + 1 does not match five trials. The virtual count is believed and the real one becomes 5 - 1
  // = 4.
  EXPECT_EQ(real, 4);
  EXPECT_EQ(virt, 1);
  EXPECT_EQ(d.getTrialRecordVirtual(real, virt, 3), 0);
  EXPECT_EQ(boxes.count(), 0u);

  // Refusals with their texts.
  d.trialPaths.RemoveAt(0);
  // Four paths now face five trials, which is refused even in the mode that loads nothing.
  EXPECT_EQ(d.getTrialRecordVirtual(real, virt, 0), 0);
  EXPECT_EQ(boxes.last(), CString("File path and trial error!"));
  CMeAcqDataqv holes;
  oneChannelTrials(holes, 3, 100, {1});
  delete holes.trials[1];
  holes.trials[1] = nullptr;
  // The walk stops at the empty slot 1 and returns 0, not a partial count.
  EXPECT_EQ(holes.getTrialRecordVirtual(real, virt, 2), 0);
  EXPECT_EQ(boxes.last(), CString("Open trial for checking error!"));
  // Mode 1 adds no message of its own; the review load reports why it failed (here the trials
  // in memory cannot be written back to their files under C:\rec before the load).
  const size_t before = boxes.count();
  EXPECT_EQ(holes.getTrialRecordVirtual(real, virt, 1), 0);
  ASSERT_EQ(boxes.count(), before + 1);
  EXPECT_EQ(boxes.last(), CString("Save trial data error!"));
}

TEST(AcqDataSet, CountersDeriveFromTheOneSampleCounter) {
  CMeAcqDataqv d;
  d.recordInfo.samplesPerTrial = 100;
  d.recordMode = 1;
  // One running total yields the other numbers by division: with 100 samples per trial, 250 is two
  // switches and 50 samples. A total of exactly 100 already belongs to the next trial, with 0
  // samples in it.
  struct Case {
    INT64 total, samples, switches;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {99, 99, 0}, {100, 0, 1}, {101, 1, 1}, {250, 50, 2}, {300, 0, 3}};
  for (const Case& c : cases) {
    d.publishAcqSamples(c.total);
    const AcqPosition p = d.getAcqPosition();
    EXPECT_EQ(p.total, c.total);
    EXPECT_EQ(p.samples, c.samples) << c.total;
    EXPECT_EQ(p.switchCount, c.switches) << c.total;
    EXPECT_EQ(p.trialIndex, c.switches);
    EXPECT_EQ(d.acqSampleCount.load(), c.samples);
    // The separate atomic counters have to agree with the position computed from the total, since
    // they can be read without it.
    EXPECT_EQ(d.acqSamplePos.load(), c.samples);
    EXPECT_EQ(d.trialSwitchCount.load(), c.switches);
  }
  d.recordMode = 0;  // monitoring reuses the one trial
  // The total is still 300, which was trial 3 when recording. Just the mode changed, and the index
  // falls to 0.
  EXPECT_EQ(d.getAcqPosition().trialIndex, 0);
  EXPECT_EQ(d.reset4Acq(), 1);
  EXPECT_EQ(d.getAcqPosition().total, 0);
  EXPECT_EQ(d.acqSampleCount.load(), 0);
}

TEST(AcqDataSet, NoLoadsOrEditsWhileAcquiring) {
  MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  oneChannelTrials(d, 3, 100, {1, 2});
  for (int status : {kAcqMonitoring, kAcqRecording}) {
    d.acqStatus = status;
    EXPECT_EQ(d.openTrialRecord(2), 0) << status;
    EXPECT_EQ(d.currentTrial, 0);
    // Keeping the pointer shows that the refused setDataL2F did not release and rebuild the trial.
    CMeAcqTrialqv* kept = d.trials[0];
    const int32_t block[2] = {1, 2};
    EXPECT_EQ(d.setDataL2F(1, 1, 2, block), 0);
    EXPECT_EQ(d.trials[0], kept);
    EXPECT_EQ(d.openTrialRecord(0), 1);  // the current trial in memory: nothing to load
  }
  d.acqStatus = kAcqRecordEnded;
  // Once recording has ended, the same call that was refused above succeeds and moves the current
  // trial.
  EXPECT_EQ(d.openTrialRecord(2), 1);
  EXPECT_EQ(d.currentTrial, 2);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(AcqDataSet, StimulusTriggersBecomeClassesOfTheTriggerRecord) {
  CStimTrigqv stim;
  stim.trigName = "RunTrig";
  // The mark sets define the classes and their order: pattern 3 becomes class 0 and pattern 7
  // class 1, whatever the order of the triggers.
  for (int pattern : {3, 7}) {
    auto* set = new ACQ_TRIG_MARK_SETS;
    set->pattern = pattern;
    set->setName.Format("P%d", pattern);
    stim.trigMarkSets.Add(set);
  }
  // The arguments are value, trial, channel, first and last sample. The value is matched with the
  // patterns of the mark sets.
  stim.addNewTrg(7, 0, 4, 10, 11);
  stim.addNewTrg(3, 1, 4, 20, 21);
  stim.addNewTrg(7, 2, 4, 30, 31);
  CMeAcqDataqv d;
  ASSERT_EQ(d.setAcqStimTrig2Data(&stim), 1);
  CMarkerManagerqv* rec = d.getTrigRecord();
  EXPECT_EQ(rec->m_strDescription, CString("RunTrig"));
  ASSERT_EQ(rec->getTotalMarkqv(), 2);
  const CMarkerDataqv* p7 = rec->markerAt(1);
  EXPECT_EQ(p7->getName(), CString("P7"));
  EXPECT_EQ(p7->getTrigV(), 7);
  EXPECT_EQ(p7->m_strComments, CString("Quillon-Acq Pattern-value matched"));
  ASSERT_EQ(p7->getTotalTrgMrkPts(), 2);
  // Class P7 takes the first and third trigger, so its second point is the one from trial 2.
  const MarkTrigClass* second = p7->pointAt(1);
  EXPECT_EQ(second->trial, 2);
  EXPECT_EQ(second->channel, 4);
  EXPECT_EQ(second->ptBegin, 30);
  EXPECT_EQ(second->ptEnd, 31);
  EXPECT_EQ(second->preValue, 7);
  EXPECT_EQ(second->secondValue, 7);
  // The trigger manager receives the classes as well as the trigger record; both are checked
  // because callers can ask either.
  EXPECT_EQ(d.getTrigManager()->getTotalMarkqv(), 2);
  EXPECT_EQ(d.getTotalTrigs(), 2);
  EXPECT_EQ(d.getTrigManager()->markerAt(0)->getTotalTrgMrkPts(), 1);

  // Unmatched values add the junk class, after what the record already holds.
  stim.addNewTrg(99, 3, 4, 40, 41);
  ASSERT_EQ(d.setAcqStimTrig2Data(&stim), 1);
  // The call appends and does not replace: two classes from before, the two patterns again and the
  // junk class make five. Passing the same triggers twice therefore doubles their classes.
  ASSERT_EQ(rec->getTotalMarkqv(), 5);
  EXPECT_EQ(rec->markerAt(4)->getName(), CString("JunkStimTrig"));
  EXPECT_EQ(rec->markerAt(4)->m_strComments,
            CString("JunkStimTrigger: Quillon Value and Acq Pattern does not match"));
  EXPECT_EQ(rec->markerAt(4)->pointAt(0)->preValue, 99);
  EXPECT_EQ(d.getTrigManager()->getTotalMarkqv(), 5);
  EXPECT_EQ(d.setAcqStimTrig2Data(nullptr), 0);
}

// Each test folder is new and removed afterwards.
class AcqDataSetFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and neighbouring tests out of each
    // other's folder. Leftovers are removed first, so a file from an aborted run cannot satisfy a
    // search.
    dir = fs::temp_directory_path() / ("acqdata_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
  }
  void TearDown() override { fs::remove_all(dir); }
  // Creates a small file and returns its full path. The parent folder must exist already, since
  // opening a stream does not create it; SetUp makes "sub" for that reason.
  CString file(const std::string& relative) {
    std::ofstream(dir / relative) << "x";
    return CString((dir / relative).string());
  }
  // Builds the path without touching the disk, for expectations and for folders that the code
  // under test has to create.
  CString at(const std::string& relative) const { return CString((dir / relative).string()); }
  fs::path dir;
};

TEST_F(AcqDataSetFiles, FindFileWhereThePathSaysOrInTheWorkFolder) {
  MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  CString path = file("sub/a.trla");
  EXPECT_EQ(d._checkFindFile(path), 1);
  // A successful find remembers the file's folder. The next search depends on it: the name a.trla
  // is cut from the stored Windows path, tried in that folder, and the path is rewritten to the
  // place found.
  EXPECT_EQ(d.workFolder, at("sub"));
  // A stored Windows path whose file lies in the folder of the last find.
  CString stored = "D:\\old\\place\\a.trla";
  EXPECT_EQ(d._checkFindFile(stored), 1);
  EXPECT_EQ(stored, at("sub/a.trla"));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(AcqDataSetFiles, FindFileInTheCurrentDirectory) {
  // The current directory belongs to the whole process. It is put back before the expectations, so
  // a failure does not leave later tests in a folder that TearDown deletes.
  const fs::path previous = fs::current_path();
  file("b.trla");
  fs::current_path(dir);
  CMeAcqDataqv d;
  CString path = "E:\\gone\\b.trla";
  const int found = d._checkFindFile(path);
  fs::current_path(previous);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(path, at("b.trla"));
  EXPECT_EQ(d.workFolder, CString(dir.string()));
}

TEST_F(AcqDataSetFiles, FindFileAsksAndRemembersTheChoice) {
  MessageBoxRecorder boxes;
  FileDialogScript dialogs;
  CMeAcqDataqv d;
  // A folder that exists but does not hold the file, so the search has to go on to the question.
  d.workFolder = at("sub");
  const CString chosen = file("c.trla");
  struct Case {
    int answer;
    bool choose;
    int result;
  } cases[] = {{IDNO, false, 0}, {IDYES, false, 0}, {IDYES, true, 2}};
  for (const Case& c : cases) {
    CString path = "missing.trl";
    boxes.answer(c.answer);
    // A dialog answer is queued just for the cases that agree to search. Declining must open no
    // dialog, which the count of two requests confirms afterwards.
    if (c.answer == IDYES) c.choose ? dialogs.choose(chosen) : dialogs.cancel();
    // 2 tells a file chosen by the user from one found automatically, which gives 1. Declining and
    // cancelling both give 0 and leave the path as it was.
    EXPECT_EQ(d._checkFindFile(path), c.result);
    EXPECT_EQ(boxes.last(), CString("Would like to find the filemissing.trl ?"));
    EXPECT_EQ(path, c.result == 2 ? chosen : CString("missing.trl"));
  }
  ASSERT_EQ(dialogs.requests().size(), 2u);
  EXPECT_EQ(dialogs.requests()[0].filter, CString("MEG trial files (*.trl)|*.trl|All Files (*.*)|*.*||"));
  EXPECT_TRUE(dialogs.requests()[0].flags & OFN_FILEMUSTEXIST);
  EXPECT_EQ(dialogs.requests()[0].filterIndex, 1);
  EXPECT_EQ(d.workFolder, CString(dir.string()));
}

TEST_F(AcqDataSetFiles, SameFolderSearchStartsBesideTheDocument) {
  MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  CDocument doc;
  doc.SetPathName(file("sub/run.mega"), false);
  d.ownerDocument = &doc;
  const CString beside = file("sub/t1.trla");
  file("t1.trla");
  CString path = at("t1.trla");  // exists too, but the document's folder comes first
  EXPECT_EQ(d._checkGetFileSameFold4Path(path), beside);
  EXPECT_EQ(d.workFolder, at("sub"));
  // Not present beside the document, so the given path itself is used and the work folder follows
  // it.
  CString other = file("only.trla");
  EXPECT_EQ(d._checkGetFileSameFold4Path(other), other);
  EXPECT_EQ(d.workFolder, CString(dir.string()));
  CString missing = "X:\\nowhere\\none.trla";
  boxes.answer(IDNO);
  // Declining the search yields an empty path, which callers have to test before opening.
  EXPECT_EQ(d._checkGetFileSameFold4Path(missing), CString());
  EXPECT_EQ(boxes.count(), 1u);
}

TEST_F(AcqDataSetFiles, FoldersAreCreatedWholeOrReportedMissing) {
  EXPECT_EQ(CMeAcqData::checkCreateDir(""), 0);
  EXPECT_EQ(CMeAcqData::checkCreateDir(at("sub")), 1);
  EXPECT_EQ(CMeAcqData::checkCreateDir(at("x/y/z")), 1);
  EXPECT_TRUE(fs::is_directory(dir / "x/y/z"));
  // The flag 1 says that the last part is a file name: p/q is created and the file is not. With 0
  // the last part is a folder too.
  EXPECT_EQ(CMeAcqData::makeSurePathExist(at("p/q/file.trla"), 1), 1);
  EXPECT_TRUE(fs::is_directory(dir / "p/q"));
  EXPECT_FALSE(fs::exists(dir / "p/q/file.trla"));
  EXPECT_EQ(CMeAcqData::makeSurePathExist(at("r/s"), 0), 1);
  EXPECT_TRUE(fs::is_directory(dir / "r/s"));
  // A bare file name has no folder to create. This overload answers 0 and the one taking a wide
  // character pointer answers 1, so their results are not interchangeable.
  EXPECT_EQ(CMeAcqData::makeSurePathExist("plain.trla", 1), 0);
  EXPECT_EQ(CMeAcqData::makeSurePathExistc(u"plain.trla", 1), 1);
  // Keeps the text in a string of its own, because the path it comes from is a temporary and the
  // pointer passed below must stay valid.
  const std::u16string wide = (at("w/v/f.trla")).GetString();
  EXPECT_EQ(CMeAcqData::makeSurePathExistc(wide.c_str(), 1), 1);
  EXPECT_TRUE(fs::is_directory(dir / "w/v"));
  // A file where a folder should be: not a folder.
  file("blocked");
  EXPECT_EQ(CMeAcqData::checkCreateDir(at("blocked")), 0);
}

// The folder chooser is asked; its folder replaces the one given, a cancel keeps it, and a pick
// without a folder's name says so.
TEST(AcqDataSetFolderPick, PickedCancelledOrNameFailed) {
  struct Case {
    int answer;
    const char* chosen;
    int result;
    const char* folder;
    const char* message;  // nullptr: none
  } cases[] = {{IDOK, "/data/rec", 1, "/data/rec", nullptr},
               {IDCANCEL, "", 0, "keep", nullptr},
               {IDOK, "", 0, "keep", "GetIDListName() failed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    MessageBoxRecorder boxes;
    std::vector<FileDialogRequest> asked;
    FileDialogHandler previous = afxui::setFileDialogHandler([&](FileDialogRequest& r, CString& chosen) {
      asked.push_back(r);
      chosen = c.chosen;
      return c.answer;
    });
    CString folder = "keep";
    EXPECT_EQ(CMeAcqData::pickFoldDir(folder), c.result);
    // The handler refers to locals of this loop, so it has to be taken out before they go. Doing
    // so ahead of the assertions also covers ASSERT_EQ, which leaves the test at once when it
    // fails.
    afxui::setFileDialogHandler(previous);
    EXPECT_EQ(folder, CString(c.folder));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].pickFolder);
    // Cancelling is silent, while accepting without a folder gives one message. Both leave the
    // caller's folder unchanged.
    EXPECT_EQ(boxes.texts(), c.message ? std::vector<CString>{CString(c.message)} : std::vector<CString>{});
  }
}

TEST(AcqDataSetQv, SharedPointsAndDialogRefusals) {
  MessageBoxRecorder boxes;
  CMeAcqDataqv d;
  d.setMsiSelect3DPts2Me(1, 2, 3);
  double* px = nullptr;
  double* py = nullptr;
  double* pz = nullptr;
  d.getMsiSelect3DPtrs(px, py, pz);
  // The call hands out addresses of the shared coordinates, not copies, so writing through them
  // would change the point for other data sets too.
  EXPECT_EQ(*pz, 3);
  CMeAcqDataqv other;
  double x = 0, y = 0, z = 0;
  other.getMsiSelect3DPts2Me(x, y, z);  // statics: shared by all data sets
  EXPECT_EQ(y, 2);
  // Set through one object and read through the other. The values outlive both and remain for
  // tests that run later in the same process.
  other.setSeegProbContact2Me(4, 5, 6);
  d.getSeegProbContact2Me(x, y, z);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(d.setTrialDataF(1, 2, 3, nullptr), 0);
  EXPECT_EQ(d.showMEGChannelManagers(nullptr, nullptr, 0), 0);
  EXPECT_EQ(d.showEEGSensorSetupDlg(nullptr), 0);
  // Three calls were refused but two boxes appeared, so one of the refusals is silent.
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString("There is no data!"));
}

TEST(AcqDataSet, ChannelEditsInOneTrialOrInEvery) {
  CMeAcqDataqv d;
  makeSlots(d, 3);
  // Every trial gets a MEG sensor at position 0 and an electrode at position 1, so an edit can be
  // checked by trial and by kind.
  for (int i = 0; i < 3; ++i) {
    CMeAcqTrialqv* t = putTrial(d, i);
    trialtest::placeSensor(trialtest::add(*t, 100, "M1"), 0, 0, 0);
    trialtest::add(*t, 302, "E1");
  }
  // For this edit -1 means every trial, whereas in the getters it means the current one. 3 and -2
  // are refused without renaming anything.
  struct Case {
    int trial;
    int result;
    std::vector<int> renamed;  // trials whose channel 0 takes the new name
  } cases[] = {{-1, 1, {0, 1, 2}}, {1, 1, {1}}, {3, 0, {}}, {-2, 0, {}}};
  for (const Case& c : cases) {
    // Restores the names, or a rename from an earlier case would be counted in the next one.
    for (int i = 0; i < 3; ++i) d.trials[i]->channels[0]->showName = "M1";
    EXPECT_EQ(d.setChannelName("N", 0, c.trial, false), c.result) << c.trial;
    for (int i = 0; i < 3; ++i) {
      const bool expect = std::find(c.renamed.begin(), c.renamed.end(), i) != c.renamed.end();
      EXPECT_EQ(d.trials[i]->channels[0]->showName == CString("N"), expect) << c.trial << " trial " << i;
    }
  }
  // Positions go to MEG sensors only.
  EXPECT_EQ(d.setChannelPos(-1, 0, 1, 2, 3), 1);
  // The trial comes before the channel here, the reverse of setChannelName. The result is 1 even
  // though an electrode's position is left alone.
  EXPECT_EQ(d.setChannelPos(2, 1, 9, 9, 9), 1);  // an electrode: untouched
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(d.getChannelPos(2, 0, x, y, z), 1);
  // Trial 2 took the position given for -1, so that edit reached beyond the current trial.
  EXPECT_EQ(z, 3);
  EXPECT_EQ(d.setChannelPos(3, 0, 1, 2, 3), 0);
  // Loading for a flag makes the trial current.
  d.trials[2]->goodTrial = 0;
  EXPECT_EQ(d.getTrialComments(1), 1);
  // The value returned is the trial's good flag, which was just cleared for trial 2. A 0 therefore
  // need not mean that the trial could not be loaded.
  EXPECT_EQ(d.getTrialComments(2), 0);
  EXPECT_EQ(d.currentTrial, 2);
  EXPECT_EQ(d.applyMEGSnsrGainDirTrial(3, true), 0);
  EXPECT_EQ(d.applyMEGSnsrGainDirTrial(1, true), 1);
  // Applying the gain directions switches the current trial as well. A caller that needs its
  // earlier trial has to open it again.
  EXPECT_EQ(d.currentTrial, 1);
}
