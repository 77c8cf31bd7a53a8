// The cDAQ-9171 / NI 9205 driver on the DAQmx simulator and the virtual clock: the DAQmx call
// sequences, the search, the rate lists, exact values through monitoring and recording, and
// the ways a reading ends.
#include "acquisition/me_acquisition_control_ni_dacx/MeNicDaq9171Driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_ni_dacx/DlgNiSetup.h"
#include "acquisition/me_acquisition_control_ni_dacx/MeDeviceNI9205.h"
#include "acquisition/me_acquisition_data/MeAcgChannelqv.h"
#include "acquisition/me_acquisition_data/MeAcqDataqv.h"
#include "acquisition/me_acquisition_data/MeAcqTrialqv.h"
#include "afx/Clock.h"
#include "afxui/Controls.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "nidaqmx/SimDaqmx.h"
#include "testsupport/TestSupport.h"
#include "ui/RichInfo.h"

namespace {

using nidaqmx::SimDaqmx;

std::vector<std::string> texts(const testsupport::MessageBoxRecorder& box) {
  std::vector<std::string> out;
  for (const auto& t : box.texts()) out.push_back(t.toUtf8());
  return out;
}

// The physical input that feeds task channel c of a layout.
int aiOf(int link, int c) { return CMeNicDaq9171Driver::isDiffLayout(link) && c >= 8 ? c + 8 : c; }

class NiDriver : public ::testing::Test {
 protected:
  afx::VirtualClock clock;
  afx::ScopedClock useClock{clock};
  SimDaqmx sim;
  nidaqmx::ScopedBackend useSim{sim};
  testsupport::MessageBoxRecorder box{IDNO};
  testsupport::TempDir folder;
  CMeAcqDataqv data;
  CHdwrConfigqv config;
  CMeNicDaq9171Driverqv driver;
  TaskHandle task = nullptr;

  ~NiDriver() override { finish(); }

  // Connects, builds the layout's task at the rate of `rateIndex` and the dataset.
  void prepare(int link, int rateIndex, int record, int samplesPerTrial, int trials = 1) {
    config.m_nHardwareType = link;
    config.m_sHardwareName = "NI9205";
    ASSERT_EQ(driver._01findConnectHdwr(&config, &data), 1) << ::testing::PrintToString(texts(box));
    const int* table = CMeNicDaq9171Driver::sampleRateTable(link);
    ASSERT_NE(table, nullptr);
    driver.m_nRateIndex = rateIndex;
    driver.m_dSampleRate = table[rateIndex];
    driver.m_dSamplePeriod = 1.0 / table[rateIndex];
    ASSERT_GT(driver._03makeAcgSns(), 0) << ::testing::PrintToString(texts(box));
    data.recordInfo.samplesPerTrial = samplesPerTrial;
    data.recordInfo.trials = trials;
    data.recordFolder = CString(folder.path().c_str());
    data.dataSetName = "niRun";
    ASSERT_GE(driver._09CheckInitTrlChn(&data, record), driver.m_nChnlsInTask) << ::testing::PrintToString(texts(box));
  }

  void start() {
    ASSERT_EQ(driver.AcqStart(&data, nullptr), 1) << ::testing::PrintToString(texts(box));
    task = driver.m_hTask;
  }

  // Moves the virtual clock in 10 ms steps until the reader has read `samples` per channel
  // (or has ended), waiting each time for it to take every whole block that is due.
  void runUntilRead(uint64_t samples) {
    const double rate = driver.m_dTaskRate;
    const uint64_t block = static_cast<uint64_t>(CMeNicDaq9171Driver::samplesPerBlock(rate));
    uint64_t elapsedUs = 0;
    while (driver.m_bReaderRunning.load() && sim.samplesRead(task) < samples) {
      clock.advanceMs(10);
      elapsedUs += 10000;
      const uint64_t due = static_cast<uint64_t>(std::floor(static_cast<double>(elapsedUs) * rate / 1e6 + 1e-9));
      const uint64_t expected = std::min<uint64_t>(due / block * block, (samples + block - 1) / block * block);
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (driver.m_bReaderRunning.load() && sim.samplesRead(task) < expected &&
             std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      ASSERT_LT(std::chrono::steady_clock::now(), until) << "the reader did not take its block";
    }
  }

  // Waits (real time) until the reader has published every sample it read.
  void waitPublished() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (data.acqSampleTotal.load() != static_cast<INT64>(sim.samplesRead(task)) &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
  }

  // Stops the reader (the clock runs on until its last read returns) and joins it.
  void finish() {
    driver.AcqStop();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (driver.m_bReaderRunning.load() && std::chrono::steady_clock::now() < until) {
      clock.advanceMs(10);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (driver.m_threadReader.joinable()) driver.m_threadReader.join();
  }

  // Every sample of the first `samples` of the trial's task channels equals the signal times
  // the layout's scale, exactly.
  void expectExact(CMeAcqTrialqv* trial, int link, int64_t samples, double scale) {
    ASSERT_NE(trial, nullptr);
    for (int c = 0; c < driver.m_nChnlsInTask; ++c) {
      const CMeAcgChannelqv* ch = trial->channels[c];
      ASSERT_NE(ch, nullptr);
      ASSERT_GE(ch->getTotalSample(), samples);
      int64_t wrong = 0, first = -1;
      for (int64_t s = 0; s < samples; ++s)
        if (ch->getDataWave()[s] != scale * SimDaqmx::signal(aiOf(link, c), static_cast<uint64_t>(s))) {
          ++wrong;
          if (first < 0) first = s;
        }
      ASSERT_EQ(wrong, 0) << "channel " << c << " first wrong sample " << first;
    }
  }
};

}  // namespace

// The DAQmx calls of a short monitoring run per layout, as the simulator logged them.
TEST_F(NiDriver, CallSequencesOfTheLayouts) {
  struct Case {
    int link;
    std::vector<std::string> channels;  // DAQmxCreateAIVoltageChan lines
    std::string timing;
    std::string read;
  } cases[] = {
      {9,
       {"DAQmxCreateAIVoltageChan(task1, \"cDAQ1Mod1/ai0:31\", \"\", 10083, -10, 10, 10348, null)"},
       "DAQmxCfgSampClkTiming(task1, \"\", 250, 10280, 10123, 13)",
       "DAQmxReadAnalogF64(task1, 13, 1.052, 0, 416)"},
      {10,
       {"DAQmxCreateAIVoltageChan(task1, \"cDAQ1Mod1/ai0:7\", \"\", 10106, -10, 10, 10348, null)",
        "DAQmxCreateAIVoltageChan(task1, \"cDAQ1Mod1/ai16:23\", \"\", 10106, -10, 10, 10348, null)"},
       "DAQmxCfgSampClkTiming(task1, \"\", 250, 10280, 10123, 13)",
       "DAQmxReadAnalogF64(task1, 13, 1.052, 0, 208)"},
      {12,
       {"DAQmxCreateAIVoltageChan(task1, \"cDAQ1Mod1/ai0:7\", \"\", 10106, -10, 10, 10348, null)",
        "DAQmxCreateAIVoltageChan(task1, \"cDAQ1Mod1/ai16:23\", \"\", 10106, -10, 10, 10348, null)"},
       "DAQmxCfgSampClkTiming(task1, \"\", 250, 10280, 10123, 13)",
       "DAQmxReadAnalogF64(task1, 13, 1.052, 0, 208)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("link type " + std::to_string(c.link));
    SimDaqmx fresh;
    nidaqmx::ScopedBackend use(fresh);
    CMeAcqDataqv run;
    CMeNicDaq9171Driverqv d;
    CHdwrConfigqv cfg;
    cfg.m_nHardwareType = c.link;
    ASSERT_EQ(d._01findConnectHdwr(&cfg, &run), 1);
    ASSERT_GT(d._03makeAcgSns(), 0);
    run.recordInfo.samplesPerTrial = 250;
    ASSERT_GT(d._09CheckInitTrlChn(&run, 0), 0);
    ASSERT_EQ(d.AcqStart(&run, nullptr), 1);
    // Two blocks, then the stop; the read that waits when the stop comes returns with the third.
    const TaskHandle t = d.m_hTask;
    for (int k = 1; k <= 2; ++k) {
      clock.advanceMs(52);
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (fresh.samplesRead(t) < static_cast<uint64_t>(13 * k) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    d.AcqStop();
    while (d.m_bReaderRunning.load()) {
      clock.advanceMs(52);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    d.m_threadReader.join();

    std::vector<std::string> expected = {
        "DAQmxGetSystemInfoAttribute(6459, 0)",
        "DAQmxGetSystemInfoAttribute(6459, 17)",
        "DAQmxGetDeviceAttribute(\"cDAQ1\", 1585, 1024)",
        "DAQmxGetDeviceAttribute(\"cDAQ1Mod1\", 1585, 1024)",
        "DAQmxGetDevProductType(\"cDAQ1\", 1024)",
        "DAQmxGetDevProductType(\"cDAQ1Mod1\", 1024)",
        "DAQmxCreateTask(\"\")",
    };
    expected.insert(expected.end(), c.channels.begin(), c.channels.end());
    const std::vector<std::string> tail = {
        "DAQmxGetTaskName(task1, 1024)",
        c.timing,
        "DAQmxGetTaskNumChans(task1)",
        "DAQmxGetTaskChannels(task1, 0)",
        std::string("DAQmxGetTaskChannels(task1, ") + (c.link == 9 ? "8192" : "4096") + ")",
        "DAQmxStartTask(task1)",
        c.read,
        "DAQmxStopTask(task1)",
        "DAQmxIsTaskDone(task1)",
        "DAQmxClearTask(task1)",
    };
    expected.insert(expected.end(), tail.begin(), tail.end());
    // The reads: the two blocks and the one waiting when the stop comes; whether the reader has
    // begun that one, or one more, before it sees the stop is the threads' timing. The reads are
    // counted and stand as one line in the sequence.
    std::vector<std::string> got = fresh.callLog();
    const auto firstRead = std::find(got.begin(), got.end(), c.read);
    auto endRead = firstRead;
    while (endRead != got.end() && *endRead == c.read) ++endRead;
    const auto reads = endRead - firstRead;
    EXPECT_GE(reads, 2);
    EXPECT_LE(reads, 4);
    if (reads > 1) got.erase(firstRead + 1, endRead);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(fresh.openTasks(), 0);
    EXPECT_EQ(d.lastReaderError(), "");
  }
}

// 32 channels at 4460 Hz for ten virtual seconds into one monitoring trial; then the 16-channel
// and magnetic layouts at their highest rates.
TEST_F(NiDriver, MonitoringStoresEverySampleExactly) {
  prepare(9, 0, 0, 44600);
  ASSERT_EQ(driver.m_dTaskRate, 4460.0);
  start();
  EXPECT_EQ(driver.m_nAcqState.load(), kNiAcqMonitoring);
  runUntilRead(44600);
  EXPECT_EQ(sim.samplesRead(task), 44600u);
  waitPublished();
  EXPECT_EQ(data.acqSampleTotal.load(), 44600);
  // 200 block reads instead of 44,600 one-sample reads (the 201st waits for the stop).
  EXPECT_GE(sim.callCount("DAQmxReadAnalogF64"), 200u);
  EXPECT_LE(sim.callCount("DAQmxReadAnalogF64"), 201u);
  finish();
  expectExact(data.trials[0], 9, 44600, CMeDeviceNI9205::kScaleEeg);
  EXPECT_EQ(data.acqStatus.load(), kAcqMonitEnded);
  EXPECT_EQ(driver.m_nAcqState.load(), kNiAcqMonitEnded);
  EXPECT_EQ(driver.m_hTask, nullptr);
  EXPECT_EQ(sim.openTasks(), 0);
  EXPECT_EQ(driver.lastReaderError(), "");
}

// A stop asked at once after the start, before the reader has read anything, ends the run.
TEST_F(NiDriver, StopRightAfterTheStartEndsTheReader) {
  prepare(9, 0, 0, 44600);
  start();
  driver.AcqStop();
  finish();
  EXPECT_FALSE(driver.m_bReaderRunning.load());
  EXPECT_LE(sim.samplesRead(task), 2u * static_cast<uint64_t>(CMeNicDaq9171Driver::samplesPerBlock(driver.m_dTaskRate)));
  EXPECT_EQ(data.acqStatus.load(), kAcqMonitEnded);
}

TEST_F(NiDriver, SixteenChannelAndMagneticLayoutsScaleExactly) {
  struct Case {
    int link;
    int samples;
    double scale;
  } cases[] = {{10, 8930, CMeDeviceNI9205::kScaleEeg},
               {12, 8930, CMeDeviceNI9205::kScaleMag},
               {11, 4460, CMeDeviceNI9205::kScaleMag}};
  for (const auto& c : cases) {
    SCOPED_TRACE("link type " + std::to_string(c.link));
    prepare(c.link, 0, 0, c.samples);
    ASSERT_EQ(driver.m_nChnlsInTask, CMeNicDaq9171Driver::isDiffLayout(c.link) ? 16 : 32);
    start();
    runUntilRead(static_cast<uint64_t>(c.samples));
    finish();
    expectExact(data.trials[0], c.link, c.samples, c.scale);
  }
}

// Monitoring overwrites its one trial from the start: sample k of the second pass lands at k.
TEST_F(NiDriver, MonitoringWrapsAtTheEndOfTheTrial) {
  prepare(9, 7, 0, 100);  // 250 Hz, blocks of 13: trial ends inside a block
  start();
  runUntilRead(130);
  const uint64_t read = sim.samplesRead(task);
  waitPublished();
  EXPECT_EQ(data.acqSampleTotal.load(), static_cast<INT64>(read));
  finish();
  const CMeAcgChannelqv* ch = data.trials[0]->channels[4];
  ASSERT_GE(read, 130u);
  // The last pass wrote samples 0 .. read - 1 - 100k at the trial's start.
  const uint64_t lastPass = (read - 1) / 100 * 100;
  for (uint64_t s = 0; s < read - lastPass; ++s)
    ASSERT_EQ(ch->getDataWave()[s], 1e6 * SimDaqmx::signal(4, lastPass + s)) << s;
}

// Three recorded trials: the state goes 6, the trials and the data set are saved (8), the
// driver ends in 20; every sample of every trial file is exact.
TEST_F(NiDriver, RecordingThreeTrialsSavesTheDataset) {
  prepare(9, 3, 1, 2230, 3);  // 2230 Hz, one second per trial
  start();
  EXPECT_EQ(driver.m_nAcqState.load(), kNiAcqRecording);
  runUntilRead(3 * 2230);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (driver.m_bReaderRunning.load() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_FALSE(driver.m_bReaderRunning.load()) << "the recording did not end by itself";
  driver.m_threadReader.join();
  EXPECT_EQ(driver.lastReaderError(), "");
  EXPECT_EQ(data.acqStatus.load(), kAcqSaved);
  EXPECT_EQ(driver.m_nAcqState.load(), kNiAcqRecordEnded);
  EXPECT_EQ(data.getWrittenTrialCount(), 3);
  int trla = 0, mega = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
    trla += e.path().extension() == ".trla";
    mega += e.path().extension() == ".mega";
  }
  EXPECT_EQ(trla, 3);
  EXPECT_EQ(mega, 1);
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE("trial " + std::to_string(t));
    CMeAcqTrialqv* trial = data.getTrialRecord(t, 0);
    ASSERT_NE(trial, nullptr);
    const CMeAcgChannelqv* ch = trial->channels[17];
    for (int s = 0; s < 2230; ++s)
      ASSERT_EQ(ch->getDataWave()[s], 1e6 * SimDaqmx::signal(17, static_cast<uint64_t>(t) * 2230 + s)) << s;
  }
}

// A failed read ends the run with DAQmx's text; nothing is written from the failed read.
TEST_F(NiDriver, OverflowStopsTheReadingWithAMessage) {
  prepare(9, 0, 0, 44600);
  sim.injectOverflowAt(223 * 5 + 10);
  start();
  runUntilRead(44600);
  EXPECT_FALSE(driver.m_bReaderRunning.load());
  finish();
  const std::string error = driver.lastReaderError();
  EXPECT_NE(error.find("NI reading stopped: DAQmx status"), std::string::npos) << error;
  EXPECT_NE(error.find("overflowed"), std::string::npos) << error;
  EXPECT_EQ(data.acqStatus.load(), kAcqMonitEnded);
  EXPECT_EQ(driver.m_nAcqState.load(), kNiAcqMonitEnded);
  EXPECT_EQ(sim.openTasks(), 0);
  // The samples after the last good block stay as they were (zero).
  EXPECT_EQ(data.trials[0]->channels[0]->getDataWave()[223 * 5], 0.0);
  expectExact(data.trials[0], 9, 223 * 5, CMeDeviceNI9205::kScaleEeg);
}

TEST_F(NiDriver, RecordingStoppedByAFailedReadIsMarkedEndedEarly) {
  prepare(9, 3, 1, 2230, 3);
  sim.injectOverflowAt(3000);
  start();
  runUntilRead(3 * 2230);
  finish();
  EXPECT_NE(driver.lastReaderError().find("overflowed"), std::string::npos);
  EXPECT_EQ(data.acqStatus.load(), kAcqRecordEndedEarly);
  EXPECT_EQ(driver.m_nAcqState.load(), kNiAcqRecordEnded);
}

TEST_F(NiDriver, SearchWithoutDevicesAsksAndTheConnectionAsksAgain) {
  sim.setNoDevice(true);
  config.m_nHardwareType = 9;
  CAcqDriver02Prcs::setInfoErr(CString("NI search: "));
  EXPECT_EQ(driver._01findConnectHdwr(&config, &data), 0);
  EXPECT_EQ(texts(box), (std::vector<std::string>{"Please check if NI Card is connected!",
                                                  "Could not find NI cDAC9171 and DSUB9205! Continue?",
                                                  "No NI Daq card/device connected? Continue?"}));
  EXPECT_EQ(driver.m_nLinkState.load(), 1);
  EXPECT_EQ(driver.m_arrDeviceType.GetSize(), 0);
  // The failed DAQmx calls of the search show DAQmx's own texts nowhere, not even in the
  // drivers' error box: once a text posted after the search has arrived, nothing else came.
  CAcqDriver02Prcs::postError(CString("search over"));
  ASSERT_TRUE(testsupport::pumpUntil([] { return CAcqDriver::m_reDrvErr.getInfo().Find(u"search over") >= 0; }));
  EXPECT_EQ(CAcqDriver::m_reDrvErr.getInfo().Find(u"DAQmx"), -1) << CAcqDriver::m_reDrvErr.getInfo().toUtf8();
}

TEST_F(NiDriver, SearchNeedsBothProductTypesAndUsesTheModuleItFound) {
  struct Case {
    std::vector<nidaqmx::SimDevice> devices;
    int found;
    const char* firstRange;  // of the task built afterwards
  } cases[] = {
      {{{"cDAQ1", "cDAQ-9171", 0, 0}}, 0, nullptr},
      {{{"cDAQ1", "cDAQ-9171", 0, 0}, {"Dev2", "USB-6009", 8, 2}}, 0, nullptr},
      {{{"cDAQ2", "cDAQ-9171", 0, 0}, {"cDAQ2Mod3", "NI 9205 (DSUB)", 32, 0}}, 1, "cDAQ2Mod3/ai0:31"},
  };
  for (const auto& c : cases) {
    nidaqmx::SimConfig cfg;
    cfg.devices = c.devices;
    SimDaqmx own(cfg);
    nidaqmx::ScopedBackend use(own);
    box.clear();
    CMeNicDaq9171Driverqv d;
    EXPECT_EQ(d.detectDevice(), c.found);  // the question is answered No
    EXPECT_EQ(box.count(), c.found ? 0u : 1u);
    EXPECT_EQ(d.m_arrDeviceType.GetSize(), static_cast<INT_PTR>(c.devices.size()));
    EXPECT_EQ(d.m_arrProduct.GetSize(), static_cast<INT_PTR>(c.devices.size()));
    if (!c.firstRange) continue;
    own.clearLog();
    ASSERT_EQ(d.creatTask4PinChnlTimeClock(9), 1);
    EXPECT_EQ(own.callLog()[1],
              std::string("DAQmxCreateAIVoltageChan(task1, \"") + c.firstRange + "\", \"\", 10083, -10, 10, 10348, null)");
    EXPECT_EQ(d.checkDaqLinkChnl(), 32);
    EXPECT_EQ(d.m_arrPin2Chnl[31], CString("cDAQ2Mod3/ai31"));
  }
}

TEST_F(NiDriver, TaskOnlyForTheNiLinkTypes) {
  for (int link : {8, 21, -1}) {
    driver.m_nChnlsInTask = 7;
    EXPECT_EQ(driver.creatTask4PinChnlTimeClock(link), 0) << link;
    EXPECT_EQ(driver.m_nChnlsInTask, 0);
    EXPECT_EQ(driver.m_hTask, nullptr);
  }
  // A rate beyond the module's limit fails the clock: no task is reported built.
  driver.m_dSampleRate = 20000;
  EXPECT_EQ(driver.creatTask4PinChnlTimeClock(9), 0);
  EXPECT_NE(driver.m_hTask, nullptr);  // as far as it got
  EXPECT_EQ(driver.stopCheckCleanTask(), 1);
  EXPECT_EQ(driver.m_sTaskKind, "Unset");
  EXPECT_EQ(driver.m_sLastTaskName, "_unnamedTask<0>");
  EXPECT_EQ(driver.stopCheckCleanTask(), 0);
}

TEST_F(NiDriver, RateListsOfTheLayouts) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), CString("p").GetString(), WS_POPUP, 0, 0, 200, 100, nullptr, 0));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 150, 80), &parent, 100));
  EXPECT_EQ(driver.setupSampRate(combo), 0);  // no device record yet
  EXPECT_EQ(driver.getSampRate(combo), 0.0);
  driver.getDevice(1);
  struct Case {
    int link;
    int index;  // stored before the list is filled
    int shownIndex;
    std::vector<std::string> rates;
  } cases[] = {
      {10, 7, 7, {"8930", "6000", "5000", "4460", "2230", "1000", "500", "250", "10", "1"}},
      {12, 12, 9, {"8930", "6000", "5000", "4460", "2230", "1000", "500", "250", "10", "1"}},
      {9, -3, 0, {"4460", "4000", "3000", "2230", "1480", "1000", "500", "250", "10", "1"}},
      {20, 3, 3, {"4460", "4000", "3000", "2230", "1480", "1000", "500", "250", "10", "1"}},
      {21, 3, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("link type " + std::to_string(c.link));
    driver.m_pDevice->m_nLinkType = c.link;
    driver.m_nRateIndex = c.index;
    driver.m_dSampleRate = 123.0;
    EXPECT_EQ(driver.setupSampRate(combo), 1);
    std::vector<std::string> shown;
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString s;
      combo.GetLBText(i, s);
      shown.push_back(s.toUtf8());
    }
    EXPECT_EQ(shown, c.rates);
    EXPECT_EQ(combo.GetCurSel(), c.shownIndex);
    if (c.shownIndex < 0) {
      EXPECT_EQ(driver.m_dSampleRate, 123.0);
      continue;
    }
    EXPECT_EQ(driver.m_nRateIndex, c.shownIndex);
    EXPECT_EQ(driver.m_dSampleRate, std::stod(c.rates[c.shownIndex]));
    EXPECT_EQ(driver.m_dSamplePeriod, 1.0 / driver.m_dSampleRate);
    combo.SetCurSel(4);
    EXPECT_EQ(driver.getSampRate(combo), std::stod(c.rates[4]));
    EXPECT_EQ(driver.m_nRateIndex, 4);
  }
  // While a reading runs the rate stays.
  driver.m_pDevice->m_nLinkType = 9;
  driver.m_nAcqState = kNiAcqRecording;
  box.clear();
  driver.m_nRateIndex = 4;
  combo.SetCurSel(0);
  EXPECT_EQ(driver.getSampRate(combo), 0.0);
  EXPECT_EQ(texts(box), std::vector<std::string>{"Monitoring/Recording in progress..., No change!"});
  EXPECT_EQ(driver.m_nRateIndex, 4);
  driver.m_nAcqState = kNiAcqIdle;
}

TEST_F(NiDriver, StoppingABusyTaskAsksEverySecond) {
  ASSERT_EQ(driver.creatTask4PinChnlTimeClock(9), 1);
  sim.injectNotDone(5);
  box.answer(IDYES);
  box.answer(IDNO);
  const uint64_t t0 = clock.nowUs();
  std::thread stopper([&] { EXPECT_EQ(driver.stopCheckCleanTask(), 1); });
  // Each second of waiting ends in one more question of DAQmx.
  for (uint64_t i = 0; i < 2; ++i) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((sim.callCount("DAQmxIsTaskDone") < i + 1 || clock.sleepers() < 1) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    clock.advanceMs(1000);
  }
  stopper.join();
  EXPECT_EQ(clock.nowUs() - t0, 2'000'000u);
  EXPECT_EQ(texts(box), (std::vector<std::string>{"Wait for task to complete...?", "Wait for task to complete...?"}));
  EXPECT_EQ(sim.callCount("DAQmxIsTaskDone"), 3u);
  EXPECT_EQ(sim.callCount("DAQmxClearTask"), 1u);
  EXPECT_EQ(driver.m_hTask, nullptr);
}

TEST_F(NiDriver, StartRefusals) {
  prepare(10, 7, 0, 250);
  // A task of 32 inputs for a trial of 16 + 6 channels.
  ASSERT_EQ(driver.creatTask4PinChnlTimeClock(9), 1);
  EXPECT_EQ(driver.AcqStart(&data, nullptr), 0);
  EXPECT_EQ(box.last(), CString("Channels in trial should more than DAQ pines?!"));
  // The task does not start and the user declines to go on.
  ASSERT_EQ(driver.creatTask4PinChnlTimeClock(10), 1);
  sim.failNext("DAQmxStartTask");
  EXPECT_EQ(driver.AcqStart(&data, nullptr), 0);
  EXPECT_EQ(box.last(), CString("Start NI Reading error!, Continue?"));
  EXPECT_FALSE(driver.m_threadReader.joinable());
  // Without a task.
  driver.stopCheckCleanTask();
  EXPECT_EQ(driver.AcqStart(&data, nullptr), 0);
  EXPECT_EQ(box.last(), CString("Prepare card for channels failed?!"));
  EXPECT_EQ(driver.AcqStop(), 1);
  driver.cleanDevice();
  EXPECT_EQ(driver.AcqStop(), 0);
}

TEST_F(NiDriver, ErrorCheckAndSavedTasks) {
  for (int status : {0, 1, -1, 200, static_cast<int>(nidaqmx::kOverflow)}) EXPECT_EQ(driver.daqMxErrChk(status), status == 0 ? 1 : 0);
  EXPECT_EQ(CMeNicDaq9171Driver::daqmxErrorText(nidaqmx::kNoDevice).rfind("DAQmx status -52003: The device is not present.", 0), 0u);
  EXPECT_EQ(driver.loadLastTask(), 0);  // no task was cleared yet
  nidaqmx::SimConfig cfg;
  cfg.savedTasks = {"Meg"};
  SimDaqmx withSaved(cfg);
  nidaqmx::ScopedBackend use(withSaved);
  EXPECT_EQ(driver.read01(), 0);
  EXPECT_EQ(driver.getTaskName(), "Meg");
  box.answer(IDNO);
  driver.m_sLastTaskName = "Meg";
  EXPECT_EQ(driver.loadLastTask(), 0);  // declined to clear the active task
  EXPECT_EQ(box.last(), CString("Stop and clean the active task?"));
  box.answer(IDYES);
  EXPECT_EQ(driver.loadLastTask(), 1);
  EXPECT_EQ(withSaved.openTasks(), 1);
  EXPECT_EQ(driver.m_sTaskName, "Meg");
  driver.stopCheckCleanTask();
  driver.m_sLastTaskName = "Unknown";
  EXPECT_EQ(driver.loadLastTask(), 0);
  EXPECT_EQ(driver.m_hTask, nullptr);
  EXPECT_EQ(driver.resetDevice(), 1);
  EXPECT_EQ(withSaved.callCount("DAQmxResetDevice"), 2u);
  EXPECT_EQ(driver.resetDeviceB("cDAQ1Mod1"), 1);
  EXPECT_EQ(withSaved.callCount("DAQmxSelfTestDevice"), 1u);
}

TEST_F(NiDriver, DeviceAndPinLists) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), CString("p").GetString(), WS_POPUP, 0, 0, 200, 100, nullptr, 0));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 150, 80), &parent, 100));
  auto shown = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString s;
      combo.GetLBText(i, s);
      out.push_back(s.toUtf8());
    }
    return out;
  };
  EXPECT_EQ(driver.updateDeviceLIst(combo), 0);
  EXPECT_EQ(shown(), std::vector<std::string>{"No device?!"});
  EXPECT_EQ(driver.updatePin2ChnlList(combo), 0);
  EXPECT_EQ(shown(), std::vector<std::string>{"No pin to channel?!"});
  EXPECT_EQ(combo.GetCurSel(), 0);
  ASSERT_EQ(driver.detectDevice(), 1);
  EXPECT_EQ(driver.updateDeviceLIst(combo), 1);
  EXPECT_EQ(shown(), (std::vector<std::string>{"cDAQ-9171", "NI 9205 (DSUB)"}));
  ASSERT_EQ(driver.creatTask4PinChnlTimeClock(12), 1);
  EXPECT_EQ(driver.updatePin2ChnlList(combo), 1);
  const auto pins = shown();
  ASSERT_EQ(pins.size(), 16u);
  EXPECT_EQ(pins[7], "cDAQ1Mod1/ai7");
  EXPECT_EQ(pins[8], "cDAQ1Mod1/ai16");
  EXPECT_EQ(combo.GetCurSel(), 0);
}

// A driver destroyed while it monitors ends its reader at once, on the frozen virtual clock
// too, and leaves no task behind.
TEST_F(NiDriver, DestroyedWhileMonitoringEndsTheReader) {
  SimDaqmx own;
  nidaqmx::ScopedBackend use(own);
  CMeAcqDataqv run;
  {
    CMeNicDaq9171Driverqv d;
    CHdwrConfigqv cfg;
    cfg.m_nHardwareType = 11;
    ASSERT_EQ(d._01findConnectHdwr(&cfg, &run), 1);
    ASSERT_GT(d._03makeAcgSns(), 0);
    run.recordInfo.samplesPerTrial = 250;
    ASSERT_GT(d._09CheckInitTrlChn(&run, 0), 0);
    ASSERT_EQ(d.AcqStart(&run, nullptr), 1);
    ASSERT_TRUE(clock.waitForSleepers(1));
  }
  EXPECT_EQ(own.openTasks(), 0);
  EXPECT_EQ(run.acqStatus.load(), kAcqMonitEnded);
}

namespace {
// Holds every trial save until released: the recorder falls behind the reader.
struct HeldSaves {
  std::mutex mutex;
  std::condition_variable cv;
  bool released = false;
  static int hook(int, void* self) {
    auto* h = static_cast<HeldSaves*>(self);
    std::unique_lock lock(h->mutex);
    h->cv.wait_for(lock, std::chrono::seconds(20), [h] { return h->released; });
    return 1;
  }
  void release() {
    {
      std::lock_guard lock(mutex);
      released = true;
    }
    cv.notify_all();
  }
};
}  // namespace

// The next trial is not ready when the reader reaches it: the recording ends with a message
// and stays marked as ended early, with the trials that were written.
TEST_F(NiDriver, RecordingWhoseNextTrialIsNotReadyEndsWithAMessage) {
  HeldSaves held;
  data.setTrialSaveHook(&HeldSaves::hook, &held);
  prepare(9, 7, 1, 13, 20);  // 250 Hz, a trial per block
  start();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (driver.lastReaderError().empty() && std::chrono::steady_clock::now() < until) {
    clock.advanceMs(52);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  held.release();
  finish();
  EXPECT_EQ(driver.lastReaderError().rfind("NI recording stopped early: ", 0), 0u) << driver.lastReaderError();
  EXPECT_EQ(data.acqStatus.load(), kAcqRecordEndedEarly);
  EXPECT_EQ(data.getRecordStopCause(), kAcqStopNextNotReady);
  EXPECT_EQ(driver.m_nAcqState.load(), kNiAcqRecordEnded);
  EXPECT_EQ(sim.openTasks(), 0);
}

// Opening the setup dialog with a configuration of another layout rebuilds the task for it.
TEST_F(NiDriver, SetupDialogFollowsTheConfiguredLayout) {
  config.m_nHardwareType = 12;
  ASSERT_EQ(driver.showDlgNiDaqSetting(&config, &data), 1) << ::testing::PrintToString(texts(box));
  ASSERT_NE(driver.m_pDlgSetup, nullptr);
  EXPECT_TRUE(driver.m_pDlgSetup->IsWindowVisible());
  EXPECT_EQ(driver.m_pDevice->m_nLinkType, 12);
  EXPECT_EQ(driver.m_sTaskKind, "NiAiPair4Diff16");
  EXPECT_EQ(driver.m_arrPin2Chnl.GetSize(), 16);
  CDlgNiSetupqv* first = driver.m_pDlgSetup;
  EXPECT_EQ(driver.showDlgNiDaqSetting(&config, &data), 1);
  EXPECT_EQ(driver.m_pDlgSetup, first);  // created once
  EXPECT_EQ(sim.callCount("DAQmxCreateTask"), 1u);  // same layout: the task stays
}
