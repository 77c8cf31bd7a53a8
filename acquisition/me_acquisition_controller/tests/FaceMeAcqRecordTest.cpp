// Recordings and monitoring through the facade with the simulated driver on virtual time: trial
// counts, every sample in the trial files through both readers, stops in mid-trial with a
// shorter last trial, the data-set file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_simulate/DriverVirtual.h"
#include "acquisition/me_acquisition_controller/FaceMeAcq.h"
#include "acquisition/me_acquisition_controller/tests/RecordWaveReaders.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Clock.h"
#include "testsupport/TestSupport.h"

namespace {

constexpr uint64_t kStartUs = 1'000'000;
constexpr double kRate = 300.0;
constexpr INT64 kPerTrial = 300;
constexpr int kChannels = 31;

class FaceRecordTest : public ::testing::Test {
 protected:
  // The host's steps up to the start, with a plain 10 Hz square wave.
  void prepare(int trials, bool record) {
    CHdwrConfigqv c;
    c.virtualDevice();
    data.recordInfo.sampleRate = kRate;
    data.recordInfo.samplesPerTrial = kPerTrial;
    data.recordInfo.setTrial(trials);
    data.recordFolder = CString(dir.path().c_str());
    data.dataSetName = "sim";
    ASSERT_EQ(face._01findConnectHdwr(&c, &data), 1);
    ASSERT_EQ(face._02connectCom2Device(&c, &data), 1);
    ASSERT_EQ(face._03makeAcqSns(), 1);
    ASSERT_EQ(face._09CheckInitTrlChn(&data, record ? 1 : 0), 1);
    CDriverVirtualqv* drv = face.m_pDrvVirtual;
    drv->m_nSignalType = CDriverVirtual::kSquare;
    drv->m_dFrequency = 10.0;
    drv->m_nRdmAmpSns = 0;
    drv->m_nRdmAmpSpatiotemporal = 0;
    // The virtual time stands still until the test moves it: the run starts now.
    base = clock.nowUs();
  }
  CDriverVirtualqv& drv() { return *face.m_pDrvVirtual; }
  void setSample(INT64 n) { clock.setUs(base + static_cast<uint64_t>(std::llround(n * 1e6 / kRate))); }
  // Time to sample n; the generator has made it and waits for the next one.
  void runTo(INT64 n) {
    setSample(n);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return drv().m_nSmpCount.load() >= n; }, 20000));
    ASSERT_TRUE(clock.waitForSleepers(1));
    ASSERT_EQ(drv().m_nSmpCount.load(), n);
  }
  bool waitEnd() { return drv().waitGeneratorEnd(20000); }
  // Every listed trial holds the wave through both readers; trial k received min(n, total - k n).
  void expectTrials(int listed, INT64 total) {
    ASSERT_EQ(data.getTotalTrial(), listed);
    ASSERT_EQ(data.trialPaths.GetSize(), listed);
    for (int k = 0; k < listed; ++k) {
      SCOPED_TRACE(k);
      const INT64 length = std::clamp<INT64>(total - k * kPerTrial, 0, kPerTrial);
      const CString path = data.trialPaths.GetAt(k);
      EXPECT_EQ(facetest::checkOurTrialReader(path, kChannels, kPerTrial, length), 0);
      EXPECT_EQ(facetest::checkDataSetTrialReader(path, kChannels, kPerTrial, length), 0);
    }
    CMeAcqDataqv back;
    ASSERT_EQ(back.openDataSetFile(data.dataSetFilePath), 1);
    EXPECT_EQ(back.getTotalTrial(), listed);
    EXPECT_EQ(recordtest::dataSetModelTrials(data.dataSetFilePath), listed);
  }

  uint64_t base = kStartUs;
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  afx::VirtualClock clock{kStartUs};
  afx::ScopedClock scoped{clock};
  CMeAcqDataqv data;
  CFaceMeAcqqv face;
};

// A recording that ends by itself: every trial full, saved, listed, state 8.
TEST_F(FaceRecordTest, RecordingsEndWhenTheLastTrialIsFull) {
  for (int trials : {1, 3, 5}) {
    SCOPED_TRACE(trials);
    prepare(trials, true);
    ASSERT_EQ(face.acqStart(&data, nullptr, nullptr), 1);
    ASSERT_TRUE(clock.waitForSleepers(1));
    EXPECT_EQ(data.acqStatus.load(), kAcqRecording);
    // All the time at once: the generator runs through every deadline, waiting only for the
    // recorder to have the next trial ready.
    setSample(trials * kPerTrial + 1000);
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(drv().m_nSmpCount.load(), trials * kPerTrial);
    EXPECT_EQ(data.acqStatus.load(), kAcqSaved);
    EXPECT_EQ(data.getRecordStopCause(), kAcqStopNone);
    EXPECT_EQ(data.getWrittenTrialCount(), trials);
    EXPECT_LE(data.getTrialsInMemoryHigh(), 4);
    EXPECT_EQ(data.getAcqPosition().total, trials * kPerTrial);
    expectTrials(trials, trials * kPerTrial);
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
  }
}

// Stops asked in mid-trial and at a trial's end: the trials that received samples are listed,
// the last one shorter, and nothing after it.
TEST_F(FaceRecordTest, StopKeepsWhatWasRecorded) {
  struct Case {
    INT64 stopAt;
    int listed;
  } cases[] = {{450, 2}, {1, 1}, {300, 1}, {899, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.stopAt);
    prepare(3, true);
    ASSERT_EQ(face.acqStart(&data, nullptr, nullptr), 1);
    ASSERT_TRUE(clock.waitForSleepers(1));
    runTo(k.stopAt);
    EXPECT_EQ(face.acqStop(), 1);
    ASSERT_TRUE(waitEnd());
    EXPECT_EQ(drv().m_nSmpCount.load(), k.stopAt);
    EXPECT_EQ(data.acqStatus.load(), kAcqSaved);
    expectTrials(k.listed, k.stopAt);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/sim" + std::to_string(k.listed) + ".trla"));
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
  }
}

// Monitoring refills its one trial; a stop leaves state 4 and writes no file.
TEST_F(FaceRecordTest, MonitoringWrapsAndWritesNothing) {
  prepare(1, false);
  ASSERT_EQ(face.acqMonitor(&data, nullptr, nullptr), 1);
  ASSERT_TRUE(clock.waitForSleepers(1));
  EXPECT_EQ(data.acqStatus.load(), kAcqMonitoring);
  runTo(700);
  const AcqPosition p = data.getAcqPosition();
  EXPECT_EQ(p.total, 700);
  EXPECT_EQ(p.samples, 100);
  EXPECT_EQ(p.switchCount, 2);
  EXPECT_EQ(face.acqStop(), 1);
  ASSERT_TRUE(waitEnd());
  EXPECT_EQ(data.acqStatus.load(), kAcqMonitEnded);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  // The trial holds the last 300 samples of the wave: the trial restarts the wave at sample 0.
  for (int c = 0; c < kChannels; ++c)
    for (INT64 j = 0; j < kPerTrial; ++j) ASSERT_EQ(data.trials[0]->channels[c]->getDataWave()[j], facetest::squareWave(c, j));
}

}  // namespace
