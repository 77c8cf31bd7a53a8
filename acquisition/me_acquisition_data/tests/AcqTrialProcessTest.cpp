// Buffer access, scaling and the EEG average channel of a trial.
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"

#include <gtest/gtest.h>

#include <vector>

#include "acquisition/me_acquisition_data/tests/TrialFixture.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

using namespace trialtest;

// Types 302 and 303 enter the average, while the MEG channel and the type 300 reference, both
// filled with 7, stay out of it. The sum is divided by 2 even past the end of the shorter channel:
// at 799 it is (799 - 1598) / 2 = -399.5, at 800 it is (800 + 0) / 2 = 400.
TEST(AcqTrialProcess, EegAverageAveragesTheMeasurementChannelsOverTheFirstChannelsLength) {
  CMeAcqTrialqv t;
  std::vector<double> a(1000), b(800), first(1000, 7.0);
  for (int k = 0; k < 1000; ++k) a[k] = k;
  for (int k = 0; k < 800; ++k) b[k] = -2.0 * k;
  add(t, 100, "MEG", first);
  add(t, 302, "E1", a);
  add(t, 300, "Ref", first);
  add(t, 303, "E2", b);
  t.getChannel(3)->bkData[0] = 50;  // the raw buffer is averaged on its own
  t.setCurrentChannel(2);
  ASSERT_EQ(t.checkInitEegMeaAvrg(1), 1);
  ASSERT_EQ(t.getTotalChannel(), 5);
  // Appending the average must not move the selection.
  EXPECT_EQ(t.currentChannel, 2);
  const CMeAcgChannelqv* avg = t.getChannel(4);
  EXPECT_EQ(avg->channelType, 360);
  EXPECT_EQ(avg->showName, "EEG MEASURE CHANNEL AVERAGE");
  EXPECT_EQ(avg->rawName, "EEG MEASURE CHANNEL AVERAGE");
  EXPECT_EQ(avg->channelTypeName, "EEG MEASURE CHANNEL AVERAGE");
  ASSERT_EQ(avg->totalSample, 1000);
  ASSERT_EQ(avg->bkDataSample, 1000);
  for (int k : {0, 1, 799, 800, 999}) EXPECT_DOUBLE_EQ(avg->dataWave[k], (a[k] + (k < 800 ? b[k] : 0)) / 2) << k;
  // E1 gives 0 and E2 the changed 50, so the raw average starts at 25 while dataWave[0] stays 0.
  // At 900 E2 has ended: 900 / 2 = 450.
  EXPECT_DOUBLE_EQ(avg->bkData[0], 25);
  EXPECT_DOUBLE_EQ(avg->bkData[900], 450);

  // Present already: 1 and nothing changes.
  EXPECT_EQ(t.checkInitEegMeaAvrg(0), 1);
  EXPECT_EQ(t.getTotalChannel(), 5);
}

TEST(AcqTrialProcess, EegAverageRefusalsLeaveTheTrialAsItWas) {
  CMeAcqTrialqv refOnly;
  add(refOnly, 300, "Ref", {1, 2});
  EXPECT_EQ(refOnly.checkInitEegMeaAvrg(1), 0);
  EXPECT_EQ(refOnly.getTotalChannel(), 1);

  CMeAcqTrialqv t;
  add(t, 302, "E", {1, 2});
  EXPECT_EQ(t.checkInitEegMeaAvrg(0), 0);
  CMeAcgChannelqv** array = t.channels;
  {
    testsupport::MessageBoxRecorder boxes;
    allocfail::FailNothrowAllocation fail;
    EXPECT_EQ(t.checkInitEegMeaAvrg(1), 0);
    EXPECT_EQ(boxes.last(), "Not enough memory!");
  }
  // The skip moves the failure past the channel array, so these refusals come after a new array
  // was obtained. The old array and the count must still be in place afterwards.
  for (int skip : {1, 2, 3}) {
    testsupport::MessageBoxRecorder boxes;
    allocfail::FailNothrowAllocation fail(skip);
    EXPECT_EQ(t.checkInitEegMeaAvrg(1), 0) << skip;
    EXPECT_EQ(boxes.count(), 0u) << "silent after the array";
  }
  EXPECT_EQ(t.channels, array);
  EXPECT_EQ(t.getTotalChannel(), 1);

  // The length comes from channel 0, here a MEG channel without samples, so the electrode's one
  // sample is not enough.
  CMeAcqTrialqv emptyFirst;
  add(emptyFirst, 100, "M");
  add(emptyFirst, 302, "E", {1});
  EXPECT_EQ(emptyFirst.checkInitEegMeaAvrg(1), 0);
  EXPECT_EQ(emptyFirst.getTotalChannel(), 2);
}

// The channel without samples does not turn the result into a failure. The second sample becomes
// -2 * 2 = -4 for both values of raw; the raw buffer keeps -2 when raw is 0.
TEST(AcqTrialProcess, ScalingMultipliesSamplesAndOnRequestTheRawBuffer) {
  for (int raw : {0, 1}) {
    CMeAcqTrialqv t;
    add(t, 302, "E", {1, -2});
    add(t, 302, "Empty");
    ASSERT_EQ(t.scaleWaveData(2.0, raw, 123.0), 1);
    EXPECT_EQ(t.getChannMEGData(0)[1], -4);
    EXPECT_EQ(t.getChnlBkData(0)[1], raw ? -4 : -2);
  }
  CMeAcqTrialqv none;
  EXPECT_EQ(none.scaleWaveData(2.0, 1, 0), 0);
  EXPECT_EQ(none.getTotalSample(-1), 0);
  EXPECT_EQ(none.getChnlBkDataSz(0), 0);
  EXPECT_EQ(none.getChannMEGData(0), nullptr);
  EXPECT_EQ(none.applyMEGSnsrGainDir2Chnls(true), 0);
  EXPECT_EQ(none.setStimTrigChannel2AbsDc(0), 0);
}
