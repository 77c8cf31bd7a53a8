// The impedance update, the new-data step and the one- and all-channel runs.
#include "acquisition/me_acquisition_test_impedance/StaticImpedanceMap.h"

#include <gtest/gtest.h>

#include <thread>

#include "ImpedanceRig.h"
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen07Impedance.h"
#include "acquisition/me_acquisition_controller/FaceMeAcq.h"
#include "afx/Clock.h"
#include "testsupport/TestSupport.h"

using namespace imptest;

namespace {

// The map bound to the rig with a one-channel run on `channel` as the run would set it up.
void bindRun(CStaticImpedanceMapqv& map, AcqRig& rig, int channel) {
  map.bindData(&rig.data);
  map.m_nChannel.store(channel);
  map.m_nStop.store(0);
  map.m_nRunMode.store(1);
  map.m_nLastPos.store(rig.data.getAcqPosition().samples);
  map.m_nRepeat.store(static_cast<uint64_t>(rig.data.getAcqPosition().switchCount));
}

}  // namespace

TEST(ImpedanceOfSpread, SpreadToOhms) {
  struct Case {
    double sigma;
    double ohms;
  };
  const Case cases[] = {{1000.0, 233502.26039551585}, {0.0, 0.0}, {1.0, 0.0}, {60.0 / std::sqrt(2.0), 7800.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sigma);
    if (c.ohms == 0.0)
      EXPECT_EQ(impedanceOfSpread(c.sigma), 0.0);
    else
      EXPECT_NEAR(impedanceOfSpread(c.sigma), c.ohms, c.ohms * 1e-9);
  }
}

TEST(ImpedanceModeOfTypeIndex, TheTypeBoxNamesTheInputThatIsDriven) {
  // "N Channel" is index 0 and must drive N (channel 0: "z101Z"); "P Channel" is index 1
  // ("z110Z"). The driver's own tests hold the bytes of each mode.
  EXPECT_EQ(impedanceModeOfTypeIndex(0), CExgDriverBciOpen07Impedance::kImpedanceN);
  EXPECT_EQ(impedanceModeOfTypeIndex(1), CExgDriverBciOpen07Impedance::kImpedanceP);
}

TEST(AddImpedanceSamples, WindowBoundsAndTheSpread) {
  AcqRig rig({{302, "E1", 0, 0}}, 2000);
  CStaticImpedanceMapqv map;
  CMeAcgChannelqv* c = rig.channel(0);
  for (INT64 i = 0; i < 2000; ++i) c->dataWave[i] = static_cast<double>(i);
  CElectrodeStatusqv* s = rig.status(0);
  const double before = s->impedance;

  // Refused arguments change nothing.
  EXPECT_EQ(map.addImpedanceSamples(nullptr, 0, 10), 0);
  EXPECT_EQ(map.addImpedanceSamples(c, 5, 5), 0);
  EXPECT_EQ(map.addImpedanceSamples(c, 6, 5), 0);
  EXPECT_TRUE(s->values.empty());

  // Two samples: kept, the impedance stays; the third computes it.
  EXPECT_EQ(map.addImpedanceSamples(c, 0, 2), 0);
  EXPECT_EQ(s->values.size(), 2u);
  EXPECT_EQ(s->impedance, before);
  EXPECT_EQ(map.addImpedanceSamples(c, 2, 3), 1);
  EXPECT_EQ(s->impedance, impedanceOfSpread(CAcqDataStatusqv::stdx({0, 1, 2})));

  // 1200 more keep the newest 1000; an end past the buffer stops at its last sample.
  s->values.clear();
  EXPECT_EQ(map.addImpedanceSamples(c, 800, 5000), 1);
  ASSERT_EQ(s->values.size(), 1000u);
  EXPECT_EQ(s->values.front(), 1000.0);
  EXPECT_EQ(s->values.back(), 1999.0);

  // A constant signal has no spread: 0 ohm, not -2200.
  for (INT64 i = 0; i < 2000; ++i) c->dataWave[i] = 42.0;
  s->values.clear();
  EXPECT_EQ(map.addImpedanceSamples(c, 0, 100), 1);
  EXPECT_EQ(s->impedance, 0.0);

  // A typed length below 3 trims the window to it and the spread is still taken.
  for (INT64 i = 0; i < 2000; ++i) c->dataWave[i] = static_cast<double>(i % 7);
  map.m_nWindowLength.store(2);
  s->values.clear();
  s->impedance = -1.0;
  EXPECT_EQ(map.addImpedanceSamples(c, 0, 4), 1);
  EXPECT_EQ(s->values, (std::vector<double>{2, 3}));
  EXPECT_EQ(s->impedance, impedanceOfSpread(CAcqDataStatusqv::stdx({2, 3})));
  // A length of 0 leaves no sample to take the spread of: the impedance stays.
  map.m_nWindowLength.store(0);
  EXPECT_EQ(map.addImpedanceSamples(c, 0, 4), 0);
  EXPECT_TRUE(s->values.empty());
  EXPECT_EQ(s->impedance, impedanceOfSpread(CAcqDataStatusqv::stdx({2, 3})));
}

TEST(NewImpedanceData, TakesOnlyNewSamplesAndFollowsTheWrap) {
  AcqRig rig({{302, "E1", 0, 0}}, 100);
  CStaticImpedanceMapqv map;
  auto ramp = [](int, INT64 g) { return static_cast<double>(g); };
  rig.write(90, ramp);
  // No run: nothing taken.
  map.bindData(&rig.data);
  EXPECT_EQ(map.takeNewSamples(&rig.data), 0);

  bindRun(map, rig, 0);
  EXPECT_EQ(map.m_nLastPos.load(), 90);
  rig.write(3, ramp);
  EXPECT_EQ(map.takeNewSamples(&rig.data), 0);  // fewer than 4 new samples
  EXPECT_TRUE(rig.status(0)->values.empty());
  rig.write(1, ramp);
  EXPECT_EQ(map.takeNewSamples(&rig.data), 1);
  EXPECT_EQ(rig.status(0)->values, (std::vector<double>{90, 91, 92, 93}));
  EXPECT_EQ(map.m_nLastPos.load(), 94);

  // The driver wraps to the trial's start: the tail to the buffer's last sample, then the head.
  rig.write(8, ramp);  // samples 94 .. 101: positions 94 .. 99, then 0 and 1
  EXPECT_EQ(map.takeNewSamples(&rig.data), 1);
  EXPECT_EQ(rig.status(0)->values,
            (std::vector<double>{90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101}));
  EXPECT_EQ(map.m_nLastPos.load(), 2);
  EXPECT_EQ(map.m_nRepeat.load(), 1u);

  // A channel that is not EEG, or a stopped run, takes nothing.
  map.m_nStop.store(1);
  rig.write(10, ramp);
  EXPECT_EQ(map.takeNewSamples(&rig.data), 0);
}

TEST(NewImpedanceData, ARecordingsNextTrialGivesNoTailFromItsOwnBufferEnd) {
  // Two trials of 100 samples; the reader fills trial 0, switches and writes on in trial 1.
  CMeAcqDataqv data;
  data.recordInfo.sampleRate = 250;
  data.recordInfo.samplesPerTrial = 100;
  data.recordMode = 1;
  data.trials = new CMeAcqTrialqv*[2]();
  data.trialCount = 2;
  const std::vector<double> stale(100, 1e6);  // what a reused buffer may hold at its end
  for (int k = 0; k < 2; ++k) {
    data.trials[k] = new CMeAcqTrialqv;
    data.trials[k]->allocateChannels(1);
    data.trials[k]->channels[0]->channelType = 302;
    data.trials[k]->channels[0]->addData(100, stale.data());
  }
  for (INT64 g = 0; g < 95; ++g) data.trials[0]->channels[0]->dataWave[g] = double(g % 3);
  data.publishAcqSamples(90);
  CStaticImpedanceMapqv map;
  map.bindData(&data);
  map.m_nChannel.store(0);
  map.m_nStop.store(0);
  map.m_nRunMode.store(1);
  map.m_nLastPos.store(80);
  EXPECT_EQ(map.takeNewSamples(&data), 1);
  for (INT64 g = 0; g < 6; ++g) data.trials[1]->channels[0]->dataWave[g] = double(g % 3);
  data.currentTrial = 1;
  data.publishAcqSamples(106);
  map.bindData(&data);  // as the new-data step does: the trial now written
  EXPECT_EQ(map.takeNewSamples(&data), 1);
  EXPECT_EQ(map.m_nLastPos.load(), 6);
  EXPECT_EQ(map.m_nRepeat.load(), 1u);
  // The new trial's window holds its first six samples and none of its buffer's stale end.
  ASSERT_NE(data.trials[1]->channels[0]->getAcqDataStatus(0), nullptr);
  EXPECT_EQ(data.trials[1]->channels[0]->getAcqDataStatus(0)->values, (std::vector<double>{0, 1, 2, 0, 1, 2}));
}

TEST(ImpedanceOneRun, MeasuresTheFirstEegChannelWhenTheCurrentOneIsNot) {
  testsupport::MessageBoxRecorder boxes;
  AcqRig rig({{600, "Trig", 0, 0}, {100, "MEG1", 0, 0}, {302, "E1", 0, 0}, {302, "E2", 1, 1}}, 500);
  CFaceMeAcqqv controller;
  CStaticImpedanceMapqv map;
  map.bindData(&rig.data);
  map.m_pFaceAcq = &controller;
  map.setShown(true);
  rig.trial->currentChannel = 0;
  rig.write(40, [](int, INT64 g) { return double(g % 7); });
  rig.status(2)->values = {1, 2, 3};  // a window left from before is emptied by the start
  ASSERT_EQ(map.startRunOne(), 1);
  EXPECT_EQ(map.startRunOne(), 0);  // one run at a time
  ASSERT_TRUE(testsupport::pumpUntil([&] { return map.m_nRunMode.load() == 1; }));
  EXPECT_EQ(rig.trial->currentChannel, 2);
  EXPECT_EQ(map.m_nChannel.load(), 2);
  EXPECT_EQ(map.m_nLastPos.load(), 40);
  EXPECT_EQ(rig.status(2)->measureStart, 40.0);
  EXPECT_EQ(rig.status(2)->impedanceMeasuring, 1);
  EXPECT_TRUE(rig.status(2)->values.empty());
  rig.write(20, [](int, INT64 g) { return double(g % 7); });
  EXPECT_EQ(map.takeNewSamples(&rig.data), 1);
  EXPECT_EQ(rig.status(2)->values.size(), 20u);

  // Hiding the map ends the run.
  map.setShown(false);
  EXPECT_TRUE(map.waitRunEnd(5000));
  EXPECT_EQ(map.m_nRunMode.load(), 0);
  EXPECT_EQ(map.m_nStop.load(), 1);
  EXPECT_EQ(rig.status(2)->impedanceMeasuring, 0);
  EXPECT_EQ(rig.status(2)->measureEnd, 60.0);
  EXPECT_FALSE(map.isRunNoted());
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(ImpedanceRuns, WithoutAnEegChannelEitherRunEndsAtOnce) {
  AcqRig rig({{600, "Trig", 0, 0}, {100, "MEG1", 0, 0}}, 100);
  for (bool all : {false, true}) {
    SCOPED_TRACE(all);
    CStaticImpedanceMapqv map;
    map.bindData(&rig.data);
    map.setShown(true);
    ASSERT_EQ(all ? map.startRunAll() : map.startRunOne(), 1);
    EXPECT_TRUE(map.waitRunEnd(5000));
    EXPECT_FALSE(map.isRunNoted());
    EXPECT_EQ(map.m_nRunMode.load(), 0);
    EXPECT_EQ(map.m_nStop.load(), 1);
    EXPECT_EQ(rig.channel(0)->getAcqDataStatus(0), nullptr);
  }
}

TEST(ImpedanceAllRun, DwellsWindowLengthPerEegChannelOnTheClockAndStopsAtOnce) {
  afx::VirtualClock clock;
  afx::ScopedClock use(clock);
  AcqRig rig(fourElectrodes(), 500);
  CStaticImpedanceMapqv map;
  map.bindData(&rig.data);
  map.setShown(true);
  map.m_nWindowLength.store(500);  // 2 s at 250 Hz
  map.m_nChnlInterval.store(4000);
  const uint64_t t0 = clock.nowUs();
  ASSERT_EQ(map.startRunAll(), 1);
  ASSERT_TRUE(clock.waitForSleepers(1));
  EXPECT_EQ(map.m_nRunMode.load(), 2);
  EXPECT_EQ(map.m_nChannel.load(), 0);
  EXPECT_EQ(rig.status(0)->impedanceMeasuring, 1);

  // Each EEG channel for 2 s, then a pause of 4 s; the trigger line (2) is skipped and the
  // sweep starts again. Each step waits until the run has gone back to sleep.
  auto measuring = [&](int c) { return rig.status(c)->impedanceMeasuring; };
  auto settled = [&](int c, int flag) {
    return testsupport::pumpUntil(
        [&] { return map.m_nChannel.load() == c && measuring(c) == flag && clock.sleepers() >= 1; });
  };
  const int order[] = {0, 1, 3, 4, 0};
  uint64_t start = 0;
  for (int c : order) {
    SCOPED_TRACE(c);
    clock.setUs(t0 + start * 1000);
    ASSERT_TRUE(settled(c, 1));
    clock.setUs(t0 + (start + 1999) * 1000);
    EXPECT_EQ(measuring(c), 1);
    clock.setUs(t0 + (start + 2000) * 1000);
    ASSERT_TRUE(settled(c, 0));
    start += 6000;
  }
  EXPECT_EQ(rig.channel(2)->getAcqDataStatus(0), nullptr);

  // A stop during the pause ends the run without time passing.
  const uint64_t stopAt = clock.nowUs();
  map.requestStop();
  EXPECT_TRUE(map.waitRunEnd(1000));
  EXPECT_EQ(clock.nowUs(), stopAt);
  EXPECT_EQ(map.m_nRunMode.load(), 0);
  EXPECT_EQ(rig.status(0)->impedanceMeasuring, 0);
}

TEST(ImpedanceAllRun, WithoutASampleRateTheDwellEndsOnlyWithAStop) {
  testsupport::MessageBoxRecorder boxes;
  afx::VirtualClock clock;
  afx::ScopedClock use(clock);
  AcqRig rig(fourElectrodes(), 500, 0.0);
  CStaticImpedanceMapqv map;
  map.bindData(&rig.data);
  map.setShown(true);
  ASSERT_EQ(map.startRunAll(), 1);
  ASSERT_TRUE(clock.waitForSleepers(1));
  clock.advanceMs(1000ull * 3600 * 24 * 365);
  ASSERT_TRUE(clock.waitForSleepers(1));
  EXPECT_EQ(map.m_nChannel.load(), 0);
  EXPECT_EQ(rig.status(0)->impedanceMeasuring, 1);
  map.requestStop();
  EXPECT_TRUE(map.waitRunEnd(1000));
  EXPECT_EQ(map.m_nRunMode.load(), 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Sampling rate must be larger than 0!"}));
}
