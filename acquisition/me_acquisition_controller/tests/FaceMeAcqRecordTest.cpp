// Recordings and monitoring through the facade with the simulated driver on virtual time: trial
// counts, every sample in the trial files through both readers, stops in mid-trial with a
// shorter last trial, the data-set file; a slow or failing file layer and a killed recording, as
// the recorder's own checks run them on the test feeder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_simulate/DriverVirtual.h"
#include "acquisition/me_acquisition_controller/FaceMeAcq.h"
#include "acquisition/me_acquisition_controller/tests/RecordWaveReaders.h"
#include "acquisition/me_acquisition_data/tests/RecordFixture.h"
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
    data.dataSetName = name;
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
  // Eight trials recorded with every deadline passed at once, saves going through `saves`.
  void recordEightTrialsThrough(recordtest::SaveLog& saves) {
    data.setTrialSaveHook(&recordtest::SaveLog::hook, &saves);
    prepare(8, true);
    ASSERT_EQ(face.acqStart(&data, nullptr, nullptr), 1);
    ASSERT_TRUE(clock.waitForSleepers(1));
    setSample(8 * kPerTrial + 1000);
    ASSERT_TRUE(waitEnd());
  }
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
  CString name = "sim";  // each case of a test records under its own name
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
    name.Format("sim%d", trials);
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
    name.Format("stop%lld", static_cast<long long>(k.stopAt));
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


// A generated sample cannot be lost: with saves slower than the trials, the generator waits
// for the recorder at each switch and every sample still reaches its trial.
TEST_F(FaceRecordTest, ASlowFileLayerMakesTheGeneratorWaitAndLosesNothing) {
  recordtest::SaveLog saves;
  saves.sleepMs = 40;
  ASSERT_NO_FATAL_FAILURE(recordEightTrialsThrough(saves));
  EXPECT_EQ(drv().m_nSmpCount.load(), 8 * kPerTrial);
  EXPECT_EQ(data.acqStatus.load(), kAcqSaved);
  EXPECT_EQ(data.getRecordStopCause(), kAcqStopNone);
  // The recorder saves trial k at the switch to trial k + 2; the end step saves the last two.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(saves.timesSaved(k), 1) << k;
  EXPECT_LE(data.getTrialsInMemoryHigh(), 4);
  expectTrials(8, 8 * kPerTrial);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
}

// A trial that cannot be written ends the recording at the next switch with the save's text;
// the recorder writes nothing after it, and the end step still saves every trial acquired.
TEST_F(FaceRecordTest, AFailedTrialSaveEndsTheRecordingWithItsText) {
  recordtest::SaveLog saves;
  saves.failAt = 1;
  ASSERT_NO_FATAL_FAILURE(recordEightTrialsThrough(saves));
  const INT64 acquired = drv().m_nSmpCount.load();
  EXPECT_LT(acquired, 8 * kPerTrial);
  EXPECT_EQ(data.getRecordStopCause(), kAcqStopSaveFailed);
  EXPECT_EQ(data.getRecordStopText().Find("Save trial data error!"), 0) << data.getRecordStopText().toUtf8();
  EXPECT_EQ(saves.timesSaved(1), 1);
  for (int k = 2; k < 8; ++k) EXPECT_EQ(saves.timesSaved(k), 0) << k;
  const int received = static_cast<int>((acquired + kPerTrial - 1) / kPerTrial);
  // The early end stays visible after the good save of what was acquired.
  EXPECT_EQ(data.acqStatus.load(), kAcqRecordEndedEarly);
  expectTrials(received, acquired);
}

int pauseFd = -1;

// Puts the written temporary file of trial 3 in place only after the process is killed: the
// kill falls inside that trial's write.
int pausingRename(const char* from, const char* to) {
  if (std::strstr(to, "/sim3.trla")) {
    const char w = 'w';
    (void)!::write(pauseFd, &w, 1);
    for (;;) ::pause();
  }
  return ::rename(from, to);
}

// The child's recording: 40 trials of the square wave on a virtual clock run at ten times real
// time, until the parent kills it.
[[noreturn]] void recordUntilKilled(const std::string& folder, int fd) {
  afx::VirtualClock clock{kStartUs};
  afx::ScopedClock scoped{clock};
  testsupport::MessageBoxRecorder boxes;
  CMeAcqDataqv data;
  CFaceMeAcqqv face;
  CHdwrConfigqv c;
  c.virtualDevice();
  data.recordInfo.sampleRate = kRate;
  data.recordInfo.samplesPerTrial = kPerTrial;
  data.recordInfo.setTrial(40);
  data.recordFolder = CString(folder.c_str());
  data.dataSetName = "sim";
  bool ok = face._01findConnectHdwr(&c, &data) == 1 && face._02connectCom2Device(&c, &data) == 1 &&
            face._03makeAcqSns() == 1 && face._09CheckInitTrlChn(&data, 1) == 1;
  if (ok) {
    CDriverVirtualqv* drv = face.m_pDrvVirtual;
    drv->m_nSignalType = CDriverVirtual::kSquare;
    drv->m_dFrequency = 10.0;
    drv->m_nRdmAmpSns = 0;
    drv->m_nRdmAmpSpatiotemporal = 0;
    ok = face.acqStart(&data, nullptr, nullptr) == 1;
  }
  const char p = ok ? 'p' : 'x';
  (void)!::write(fd, &p, 1);
  for (;;) {
    clock.advanceUs(10'000);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Killed at random moments and inside the write of trial 3, a recording of the simulated driver
// is recovered when it is opened: its data-set file lists the whole trials (trial 3 from the
// temporary file its write had finished), each holding every sample of the wave, and nothing of
// the interrupted saves is left behind.
TEST(FaceRecordKilled, AKilledRecordingIsRecoveredWithItsWholeTrials) {
  std::mt19937 random(67);
  std::uniform_int_distribution<int> delay(300, 2500);
  const int cases[] = {delay(random), delay(random), 0};  // 0: inside the paused write of trial 3
  for (int delayMs : cases) {
    SCOPED_TRACE(delayMs);
    testsupport::TempDir dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      pauseFd = fds[1];
      if (delayMs == 0) CMeAcqTrial09FileB::renameFunction = &pausingRename;
      recordUntilKilled(dir.path(), fds[1]);
    }
    ::close(fds[1]);
    char got = 0;
    ASSERT_EQ(::read(fds[0], &got, 1), 1);
    ASSERT_EQ(got, 'p');
    if (delayMs == 0) {
      ASSERT_EQ(::read(fds[0], &got, 1), 1);
      ASSERT_EQ(got, 'w');
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    testsupport::MessageBoxRecorder boxes;
    const CString mega = CString((dir.path() + "/sim.mega").c_str());
    CMeAcqDataqv back;
    ASSERT_EQ(back.openDataSetFile(mega), 1);
    const int listed = back.getTotalTrial();
    if (delayMs == 0) {
      EXPECT_EQ(listed, 4);
    }
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string file = e.path().filename().string();
      EXPECT_EQ(file.find(".tmp-"), std::string::npos) << file;
      EXPECT_EQ(file.find(".recording-"), std::string::npos) << file;
    }
    RecordProperty("listed" + std::to_string(delayMs), listed);
    EXPECT_EQ(recordtest::dataSetModelTrials(mega), listed);
    ASSERT_EQ(back.trialPaths.GetSize(), listed);
    for (int k = 0; k < listed; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(facetest::checkOurTrialReader(back.trialPaths.GetAt(k), kChannels, kPerTrial, kPerTrial), 0);
    }
  }
}

}  // namespace
