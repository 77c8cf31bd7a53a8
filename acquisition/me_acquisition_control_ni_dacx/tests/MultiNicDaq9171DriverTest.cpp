// The multi-chassis NI driver on the DAQmx simulator: the search, one task per module on its
// own channels, the pin lists, the output tasks, the stop wait, the block reader's exact values
// on the virtual clock, a failed read, and the System Configuration probe.
#include "acquisition/me_acquisition_control_ni_dacx/MultiNicDaq9171Driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "acquisition/me_acquisition_control_ni_dacx/DlgNiSetup.h"
#include "acquisition/me_acquisition_control_ni_dacx/MeDeviceNI9205.h"
#include "acquisition/me_acquisition_control_ni_dacx/tests/NiDevTestUtil.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Clock.h"
#include "nidaqmx/NiSysCfg.h"
#include "nidaqmx/SimDaqmx.h"
#include "testsupport/TestSupport.h"
#include "ui/RichInfo.h"

using MessageRecorder = testsupport::MessageBoxRecorder;
using nidev_testing::textsOf;

namespace {

nidaqmx::SimConfig twoModules() {
  nidaqmx::SimConfig c;
  c.devices = {{"cDAQ1", "cDAQ-9171", 0, 0},
               {"cDAQ1Mod1", "NI 9205 (DSUB)", 32, 0},
               {"cDAQ2", "cDAQ-9171", 0, 0},
               {"cDAQ2Mod1", "NI 9205 (DSUB)", 32, 0}};
  return c;
}

bool logHas(const nidaqmx::SimDaqmx& sim, const std::string& needle) {
  for (const std::string& line : sim.callLog())
    if (line.find(needle) != std::string::npos) return true;
  return false;
}

// The driver on the simulator, on a clock of the test's kind.
template <class ClockT>
struct MultiRig {
  explicit MultiRig(nidaqmx::SimConfig config = {}) : sim(std::move(config)) {}
  ClockT clock;
  afx::ScopedClock useClock{clock};
  nidaqmx::SimDaqmx sim;
  nidaqmx::ScopedBackend useSim{sim};
  MessageRecorder boxes;
  CMultiNicDaq9171Driverqv driver;
};

struct MultiFixture : ::testing::Test, MultiRig<afx::VirtualClock> {
  explicit MultiFixture(nidaqmx::SimConfig config = {}) : MultiRig(std::move(config)) {}
};

// Runs `body` on a thread and moves the virtual time on in 50 ms steps until it has returned;
// after each step `stepped` waits until the reader has taken what the step released (the
// trigger watcher sleeps on the same clock, so sleepers alone do not say the reader is waiting).
template <class F>
void runToEnd(afx::VirtualClock& clock, F body, const std::function<void(int, const std::atomic<bool>&)>& stepped) {
  std::atomic<bool> done{false};
  std::thread t([&] {
    body();
    done = true;
  });
  for (int step = 0; !done.load(); ++step) {
    clock.waitForSleepers(1, 20);
    clock.advanceMs(50);
    stepped(step, done);
  }
  t.join();
}

// Waits (real time, up to two seconds) until `ready()` or the reader has returned.
template <class F>
void waitFor(F ready, const std::atomic<bool>& done) {
  for (int i = 0; i < 2000 && !ready() && !done.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

struct TwoChassis : MultiFixture {
  TwoChassis() : MultiFixture(twoModules()) {}
};

}  // namespace

TEST_F(MultiFixture, OneChassisWithOneModule) {
  EXPECT_EQ(driver.detectDevice(), 1);
  EXPECT_TRUE(textsOf(boxes).empty());
  ASSERT_EQ(driver.m_arrFoundDvc.size(), 2u);
  EXPECT_EQ(driver.m_arrFoundDvc[0]->deviceName, "cDAQ1");
  EXPECT_EQ(driver.m_arrFoundDvc[0]->chassis, 1);
  EXPECT_EQ(driver.m_arrFoundDvc[0]->module, 0);
  EXPECT_EQ(driver.m_arrFoundDvc[1]->deviceName, "cDAQ1Mod1");
  EXPECT_EQ(driver.m_arrFoundDvc[1]->productType, "NI 9205 (DSUB)");
  EXPECT_EQ(driver.m_arrFoundDvc[1]->module, 1);
  // Only the module has analog inputs: one task, not one per device.
  ASSERT_EQ(driver.creatTask4PinChnlTimeClock(9), 1);
  ASSERT_EQ(driver.m_arrTask.size(), 1u);
  EXPECT_EQ(driver.m_arrTask[0]->kind, "NiAiSingle2Com32");
  EXPECT_EQ(driver.m_nTotalChannels, 32);
  EXPECT_EQ(sim.openTasks(), 1);
}

TEST_F(TwoChassis, OneTaskPerModuleOnItsOwnChannels) {
  struct Case {
    int link;
    int perTask;
    const char* kind;
    const char* lastPin;
  };
  const Case cases[] = {{9, 32, "NiAiSingle2Com32", "ai31"}, {10, 16, "NiAiPair4Diff16", "ai23"},
                        {12, 16, "NiAiPair4Diff16", "ai23"}, {20, 32, "NiAiSingle2Com32", "ai31"}};
  ASSERT_EQ(driver.detectDevice(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    ASSERT_EQ(driver.creatTask4PinChnlTimeClock(c.link), 1);
    ASSERT_EQ(driver.m_arrTask.size(), 2u);
    EXPECT_EQ(sim.openTasks(), 2);  // the previous tasks were cleared
    EXPECT_EQ(driver.checkDaqLinkChnl(), 2 * c.perTask);
    const char* modules[2] = {"cDAQ1Mod1", "cDAQ2Mod1"};
    for (int k = 0; k < 2; ++k) {
      const NiTaskInfo& t = *driver.m_arrTask[static_cast<size_t>(k)];
      EXPECT_EQ(t.kind, c.kind);
      ASSERT_EQ(t.pins.size(), static_cast<size_t>(c.perTask));
      EXPECT_EQ(t.pins.front(), std::string(modules[k]) + "/ai0");
      EXPECT_EQ(t.pins.back(), std::string(modules[k]) + "/" + c.lastPin);
      EXPECT_FALSE(t.name.empty());
    }
  }
  EXPECT_TRUE(logHas(sim, "\"cDAQ2Mod1/ai16:23\""));
  // Outside the NI link types nothing is built and the tasks stay.
  EXPECT_EQ(driver.creatTask4PinChnlTimeClock(21), 0);
  EXPECT_EQ(driver.creatTask4PinChnlTimeClock(8), 0);
  EXPECT_EQ(driver.m_arrTask.size(), 2u);
  EXPECT_EQ(driver.cleanNiDevice4task(), 1);
  EXPECT_TRUE(driver.m_arrTask.empty());
  EXPECT_EQ(sim.openTasks(), 0);
}

TEST_F(MultiFixture, NoDeviceAsksWhetherToGoOn) {
  sim.setNoDevice(true);
  struct Case {
    int answer;
    int result;
  };
  for (const Case& c : {Case{IDNO, 0}, Case{IDYES, 1}}) {
    boxes.clear();
    boxes.answer(IDOK);
    boxes.answer(c.answer);
    EXPECT_EQ(driver.detectDevice(), c.result);
    EXPECT_EQ(textsOf(boxes), (std::vector<std::string>{"Please check if NI Card is connected!",
                                                     "Could not find NI cDAC9171 and DSUB9205! Continue?"}));
    EXPECT_TRUE(driver.m_arrFoundDvc.empty());
  }
  // Without a module there is no task to build.
  EXPECT_EQ(driver.creatTask4PinChnlTimeClock(9), 0);
}

TEST_F(MultiFixture, OutputTasksOnDev1WhateverWasFound) {
  driver.m_nOutSampsPerChnl = 200;
  EXPECT_EQ(driver.setupMutiTasks4SyncTrig(), 0);
  for (const char* s : {"\"IndexTapper\"", "\"MiddleTapper\"", "\"Dev1/ao0:1\"", "\"Dev1/ao2:3\"", "\"/Dev1/PFI0\"",
                        "\"/Dev1/PFI12\""})
    EXPECT_TRUE(logHas(sim, s)) << s;
  EXPECT_EQ(sim.callCount("DAQmxWriteAnalogF64"), 2u);
  EXPECT_EQ(sim.callCount("DAQmxStartTask"), 0u);
  // Neither started nor cleared: both stay with the library.
  EXPECT_EQ(sim.callCount("DAQmxClearTask"), 0u);
  EXPECT_EQ(sim.openTasks(), 2);
  EXPECT_EQ(driver.getDeviceType("anything"), 0);
}

TEST(MultiNicDaq9171DriverStop, AsksEachSecondWhileTheTaskIsBusy) {
  MultiRig<nidev_testing::JumpClock> rig;
  auto [clock, sim, boxes, driver] = std::tie(rig.clock, rig.sim, rig.boxes, rig.driver);
  ASSERT_EQ(driver.detectDevice(), 1);
  ASSERT_EQ(driver.creatTask4PinChnlTimeClock(11), 1);
  const std::string name = driver.m_arrTask[0]->name;
  sim.injectNotDone(5);
  boxes.answer(IDYES);
  boxes.answer(IDNO);
  const uint64_t t0 = clock.nowUs();
  EXPECT_EQ(driver.stopCheckCleanTask(), 1);
  // A second of waiting before each question; the second answer ends the wait.
  EXPECT_EQ(clock.nowUs() - t0, 2000000u);
  EXPECT_EQ(textsOf(boxes), (std::vector<std::string>{"Wait for task to complete...?", "Wait for task to complete...?"}));
  const NiTaskInfo& t = *driver.m_arrTask[0];
  EXPECT_EQ(t.task, nullptr);
  EXPECT_EQ(t.kind, "Unset");
  EXPECT_TRUE(t.pins.empty());
  EXPECT_EQ(t.name, name);
  EXPECT_EQ(driver.m_sLastTaskName, name);
  EXPECT_EQ(driver.m_nTotalChannels, 0);
  EXPECT_EQ(sim.openTasks(), 0);
}

TEST_F(MultiFixture, LoadLastTaskAsksBeforeStoppingARunningOne) {
  ASSERT_EQ(driver.detectDevice(), 1);
  ASSERT_EQ(driver.creatTask4PinChnlTimeClock(9), 1);
  TaskHandle before = driver.m_arrTask[0]->task;
  boxes.answer(IDNO);
  EXPECT_EQ(driver.loadLastTask(), 1);
  EXPECT_EQ(driver.m_arrTask[0]->task, before);  // No leaves it untouched
  EXPECT_EQ(textsOf(boxes), std::vector<std::string>{"Stop and clean the active task?"});
  // Yes clears it and loads the task saved under its name, which the simulator does not know.
  CAcqDriver02Prcs::setInfoErr(CString("NI multi: "));
  boxes.answer(IDYES);
  EXPECT_EQ(driver.loadLastTask(), 0);
  EXPECT_EQ(driver.m_arrTask[0]->task, nullptr);
  // The failed load shows DAQmx's texts nowhere, not in the drivers' error box either: once a
  // text posted afterwards has arrived, nothing else came.
  CAcqDriver02Prcs::postError(CString("load over"));
  ASSERT_TRUE(testsupport::pumpUntil([] { return CAcqDriver::m_reDrvErr.getInfo().Find(u"load over") >= 0; }));
  EXPECT_EQ(CAcqDriver::m_reDrvErr.getInfo().Find(u"DAQmx"), -1) << CAcqDriver::m_reDrvErr.getInfo().toUtf8();
}

TEST_F(TwoChassis, BlockReaderStoresEveryTaskScaledExactly) {
  ASSERT_EQ(driver.detectDevice(), 1);
  CMeDeviceNI9205qv* device = driver.getDevice(1);
  ASSERT_NE(device, nullptr);
  // 16 differential channels on each module, 32 in all: the 32-electrode layout receives them.
  device->selectChnGeom2Link(9);
  driver.m_dSampleRate = 1000.0;
  ASSERT_EQ(driver.creatTask4PinChnlTimeClock(10), 1);
  ASSERT_EQ(driver.checkDaqLinkChnl(), 32);
  CMeAcqDataqv data;
  ASSERT_EQ(device->acgSns2chnl(&data, 1, 1000, 0), 1);
  driver.m_pAcqData = &data;

  int result = -1;
  const int blocks = 4;  // 50 samples each at 1000 Hz
  runToEnd(clock, [&] { result = driver.s0ReadNi32SC1(); },
           [&](int step, const std::atomic<bool>& done) {
             // Each step releases one block; after the fourth is stored the reading is stopped.
             waitFor([&] { return data.getAcqPosition().total >= 50 * std::min(step + 1, blocks); }, done);
             if (data.getAcqPosition().total >= 50 * blocks) driver.m_nStop = 1;
           });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(data.getAcqPosition().total, 50 * blocks);
  EXPECT_EQ(data.acqStatus.load(), kAcqMonitEnded);
  EXPECT_EQ(sim.openTasks(), 0);
  // Trial channel c holds task (c / 16)'s channel c % 16: ai0..7 then ai16..23 of its module.
  CMeAcqTrialqv* trial = data.trials[0];
  ASSERT_NE(trial, nullptr);
  const double scale = device->m_dScale;
  for (int c = 0; c < 32; ++c) {
    const int local = c % 16;
    const int ai = local < 8 ? local : local + 8;
    const double* wave = trial->getChannel(c)->getDataWave();
    for (int s = 0; s < 50 * blocks; ++s)
      ASSERT_EQ(wave[s], scale * nidaqmx::SimDaqmx::signal(ai, static_cast<uint64_t>(s))) << c << " " << s;
  }
}

TEST_F(MultiFixture, FailedReadEndsTheReadingWithoutStoringIt) {
  ASSERT_EQ(driver.detectDevice(), 1);
  CMeDeviceNI9205qv* device = driver.getDevice(1);
  device->selectChnGeom2Link(11);
  driver.m_dSampleRate = 1000.0;
  ASSERT_EQ(driver.creatTask4PinChnlTimeClock(11), 1);
  CMeAcqDataqv data;
  ASSERT_EQ(device->acgSns2chnl(&data, 1, 1000, 0), 1);
  driver.m_pAcqData = &data;
  sim.injectOverflowAt(75);  // inside the second block
  int result = -1;
  runToEnd(clock, [&] { result = driver.s0ReadNi32SC1(); }, [&](int step, const std::atomic<bool>& done) {
    waitFor([&] { return data.getAcqPosition().total >= 50 * (step + 1); }, done);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(data.getAcqPosition().total, 50);
  const double* wave = data.trials[0]->getChannel(0)->getDataWave();
  EXPECT_EQ(wave[49], device->m_dScale * nidaqmx::SimDaqmx::signal(0, 49));
  EXPECT_EQ(wave[50], 0.0);  // the failed block is not stored
  EXPECT_EQ(sim.openTasks(), 0);
}

TEST_F(MultiFixture, ReaderWithoutTasksReturnsAtOnce) { EXPECT_EQ(driver.s0ReadNi32SC1(), 0); }

TEST(MultiNicDaq9171DriverSysCfg, ProbeReleasesEveryHandle) {
  nisyscfg::StubConfig config;
  nisyscfg::setStubConfig(config);
  CMultiNicDaq9171Driverqv driver;
  EXPECT_EQ(driver.cfgsession(), 0);
  EXPECT_EQ(nisyscfg::openHandles(), 0);
  config.connectFails = true;
  nisyscfg::setStubConfig(config);
  EXPECT_EQ(driver.cfgsession(), 0);
  EXPECT_EQ(nisyscfg::openHandles(), 0);
  EXPECT_FALSE(driver.m_sStatusText.empty());
  EXPECT_EQ(driver.m_sStatusText[0], '\n');
  nisyscfg::setStubConfig(nisyscfg::StubConfig{});
  int status = 0;
  EXPECT_EQ(driver.checkCfgStatusDscrip(nullptr, &status), 0);
}

TEST_F(MultiFixture, RecordingOfThreeTrialsIsSaved) {
  testsupport::TempDir dir;
  ASSERT_EQ(driver.detectDevice(), 1);
  CMeDeviceNI9205qv* device = driver.getDevice(1);
  device->selectChnGeom2Link(11);
  driver.m_dSampleRate = 1000.0;
  ASSERT_EQ(driver.creatTask4PinChnlTimeClock(11), 1);
  CMeAcqDataqv data;
  data.recordFolder = CString(dir.path().c_str());
  data.dataSetName = "rec";
  ASSERT_EQ(device->acgSns2chnl(&data, 3, 100, 1), 1);
  driver.m_pAcqData = &data;
  int result = -1;
  runToEnd(clock, [&] { result = driver.s0ReadNi32SC1(); }, [&](int step, const std::atomic<bool>& done) {
    waitFor([&] { return data.getAcqPosition().total >= std::min(50 * (step + 1), 300); }, done);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(data.acqStatus.load(), kAcqSaved);
  EXPECT_EQ(data.getAcqPosition().total, 300);
  ASSERT_EQ(data.trialPaths.GetSize(), 3);
  EXPECT_EQ(sim.openTasks(), 0);
  // Each trial holds its own stretch of the stream, read back from its file.
  const double scale = device->m_dScale;
  for (int k = 0; k < 3; ++k) {
    CMeAcqTrialqv* t = data.getTrialRecord(k, 0);
    ASSERT_NE(t, nullptr) << k;
    for (int c : {0, 31})
      for (int s : {0, 99})
        EXPECT_EQ(t->getChannel(c)->getDataWave()[s], scale * nidaqmx::SimDaqmx::signal(c, 100 * k + s)) << k;
  }
}

TEST(MultiNicDaq9171DriverLists, RatesDevicesAndPins) {
  nidaqmx::SimDaqmx sim;
  nidaqmx::ScopedBackend useSim{sim};
  testsupport::MessageBoxRecorder boxes;
  // The setup dialog's three lists serve as the host's combo boxes.
  CDlgNiSetupqv lists;
  ASSERT_TRUE(lists.Create(CDlgNiSetupqv::IDD));
  CMultiNicDaq9171Driverqv driver;
  using D = CDlgNiSetupqv;
  EXPECT_EQ(driver.setupSampRate(lists.m_cmbRate), 0);  // no device record
  EXPECT_EQ(driver.updateDeviceLIst(lists.m_cmbDevice), 0);
  EXPECT_EQ(nidev_testing::utf8(testsupport::itemsOf(lists, D::kIdDevice)), std::vector<std::string>{"No device?!"});
  EXPECT_EQ(driver.updatePin2ChnlList(lists.m_cmbPin), 0);
  EXPECT_EQ(nidev_testing::utf8(testsupport::itemsOf(lists, D::kIdPin)), std::vector<std::string>{"No Task?!"});

  driver.getDevice(1)->m_nLinkType = 12;
  driver.m_nRateIndex = 12;  // shown and used as the last entry
  EXPECT_EQ(driver.setupSampRate(lists.m_cmbRate), 1);
  EXPECT_EQ(testsupport::itemsOf(lists, D::kIdRate).front(), CString("8930"));
  EXPECT_EQ(testsupport::selectionOf(lists, D::kIdRate), 9);
  EXPECT_EQ(driver.m_dSampleRate, 1.0);
  lists.m_cmbRate.SetCurSel(3);
  EXPECT_EQ(driver.getSampRate(lists.m_cmbRate), 4460.0);
  EXPECT_EQ(driver.m_dSamplePeriod, 1.0 / 4460.0);

  ASSERT_EQ(driver.detectDevice(), 1);
  driver.m_nSelectDevice = 5;  // clamped to the list
  EXPECT_EQ(driver.updateDeviceLIst(lists.m_cmbDevice), 1);
  EXPECT_EQ(nidev_testing::utf8(testsupport::itemsOf(lists, D::kIdDevice)),
            (std::vector<std::string>{"cDAQ1", "cDAQ1Mod1"}));
  EXPECT_EQ(testsupport::selectionOf(lists, D::kIdDevice), 1);
  ASSERT_EQ(driver.creatTask4PinChnlTimeClock(12), 1);
  // The first call finds the pin list empty, fills it and lists it at once.
  driver.m_arrTask[0]->selectedPin = 3;
  EXPECT_EQ(driver.updatePin2ChnlList(lists.m_cmbPin), 1);
  const std::vector<CString> pins = testsupport::itemsOf(lists, D::kIdPin);
  ASSERT_EQ(pins.size(), 16u);
  EXPECT_EQ(pins[8], CString("cDAQ1Mod1/ai16"));
  EXPECT_EQ(testsupport::selectionOf(lists, D::kIdPin), 3);
  EXPECT_EQ(driver.updatePin2ChnlList(lists.m_cmbPin), 1);
  EXPECT_EQ(testsupport::itemsOf(lists, D::kIdPin).size(), 16u);
  lists.DestroyWindow();
}
