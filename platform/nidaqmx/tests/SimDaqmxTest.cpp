/*
 * Drives the simulated DAQmx driver through the DAQmx calls that an application makes. Most tests
 * use a fixture that puts one simulator and one virtual clock into use, so a sample becomes due
 * when a test advances the clock and not by waiting. A reading follows the order create task, add
 * channels, set the timing, start, read, and the expected voltages come from the simulator's own
 * signal function. Reads that have to wait run on a second thread while the test thread moves the
 * clock. The last tests leave the fixture and check the system configuration stub and the default
 * backend.
 */
#include "nidaqmx/SimDaqmx.h"

#include "afx/Clock.h"
#include "nidaqmx/NiDaqmx.h"
#include "nidaqmx/NiSysCfg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace nidaqmx;

namespace {

// A simulator in use on a virtual clock.
struct SimFixture : ::testing::Test {
  // The order of these members matters: each scoped object is built after the object it refers to
  // and destroyed before it, so neither the clock nor the backend in use outlives its target.
  afx::VirtualClock clock;
  afx::ScopedClock useClock{clock};
  SimDaqmx sim;
  ScopedBackend useSim{sim};

  // Returns a configured but not started task over 32 single-ended channels, so one sample per
  // channel fills 32 array elements. The checks are EXPECT because the ASSERT forms cannot be used
  // in a function that returns a value.
  TaskHandle task32(double rate) {
    TaskHandle t = nullptr;
    EXPECT_EQ(DAQmxCreateTask("", &t), 0);
    EXPECT_EQ(DAQmxCreateAIVoltageChan(t, "cDAQ1Mod1/ai0:31", "", DAQmx_Val_RSE, -10, 10, DAQmx_Val_Volts, nullptr), 0);
    EXPECT_EQ(DAQmxCfgSampClkTiming(t, "", rate, DAQmx_Val_Rising, DAQmx_Val_ContSamps, 1), 0);
    return t;
  }
};

}  // namespace

// A range may run downwards (ai3:1 gives 3, 2, 1), and a later part without a device takes the one
// before it (ai0,ai7). A text is refused as a whole: "cDAQ1Mod1/ai0," must not leave channel 0 in
// the output, which the empty index list checks.
TEST(SimDaqmxParse, PhysicalChannelTexts) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<int> indices;
  } cases[] = {
      {"cDAQ1Mod1/ai0:3", true, {0, 1, 2, 3}},
      {"cDAQ1Mod1/ai16:23", true, {16, 17, 18, 19, 20, 21, 22, 23}},
      {"cDAQ1Mod1/ai5", true, {5}},
      {"cDAQ1Mod1/ai3:1", true, {3, 2, 1}},
      {"cDAQ1Mod1/ai0:1, cDAQ1Mod1/ai16", true, {0, 1, 16}},
      {"cDAQ1Mod1/ai0,ai7", true, {0, 7}},
      {"", false, {}},
      {"ai0:3", false, {}},
      {"cDAQ1Mod1/di0", false, {}},
      {"cDAQ1Mod1/ai", false, {}},
      {"cDAQ1Mod1/ai0:x", false, {}},
      {"cDAQ1Mod1/ai0:", false, {}},
      {"cDAQ1Mod1/ai0,", false, {}},
  };
  for (const auto& c : cases) {
    std::vector<PhysicalChannel> out;
    EXPECT_EQ(parsePhysicalChannels(c.text, out), c.ok) << c.text;
    std::vector<int> idx;
    for (const auto& p : out) idx.push_back(p.index);
    EXPECT_EQ(idx, c.indices) << c.text;
  }
}

// With no buffer the result is the size needed, here 5 characters plus the terminator. A buffer of
// 4 gets 3 characters and a terminator along with the error, so a cut text is still a valid
// string.
TEST(SimDaqmxStrings, SizeQueryTruncationAndFit) {
  char small[4];
  EXPECT_EQ(copyStringOut("cDAQ1", nullptr, 0), 6);
  EXPECT_EQ(copyStringOut("cDAQ1", small, sizeof small), kBufferTooSmall);
  EXPECT_STREQ(small, "cDA");
  char fit[6];
  EXPECT_EQ(copyStringOut("cDAQ1", fit, sizeof fit), 0);
  EXPECT_STREQ(fit, "cDAQ1");
}

// The usual two steps: ask for the size with a null buffer, then read into a buffer of just that
// size.
TEST_F(SimFixture, ListsDevicesAndProductTypes) {
  const int32 size = DAQmxGetSystemInfoAttribute(DAQmx_Sys_DevNames, nullptr, 0);
  ASSERT_GT(size, 0);
  std::vector<char> names(static_cast<size_t>(size));
  ASSERT_EQ(DAQmxGetSystemInfoAttribute(DAQmx_Sys_DevNames, names.data(), static_cast<uInt32>(size)), 0);
  EXPECT_STREQ(names.data(), "cDAQ1, cDAQ1Mod1");
  char type[1024];
  ASSERT_EQ(DAQmxGetDeviceAttribute("cDAQ1Mod1", DAQmx_Dev_ProductType, type, sizeof type), 0);
  EXPECT_STREQ(type, "NI 9205 (DSUB)");
  ASSERT_EQ(DAQmxGetDevProductType("cDAQ1", type, sizeof type), 0);
  EXPECT_STREQ(type, "cDAQ-9171");
  EXPECT_EQ(DAQmxGetDevProductType("Dev9", type, sizeof type), kNoDevice);

  sim.setNoDevice(true);
  // Starts as "x" so that the empty text below proves that the call wrote to the buffer. Without
  // devices the list read succeeds and only the size query fails, so a caller has to handle both.
  char list[1024] = "x";
  EXPECT_EQ(DAQmxGetSysDevNames(list, sizeof list), 0);
  EXPECT_STREQ(list, "");
  EXPECT_LT(DAQmxGetSysDevNames(nullptr, 0), 0);
  EXPECT_EQ(DAQmxGetDeviceAttribute("cDAQ1Mod1", DAQmx_Dev_ProductType, type, sizeof type), kNoDevice);
}

// In differential mode channel n is paired with n + 8, so only 0..7 and 16..23 can be named;
// single-ended mode allows 0..31. Limits beyond 10 V or with no span between them are refused as
// bad attributes, not as bad channels.
TEST_F(SimFixture, ChannelRangesAreCheckedAgainstTheModule) {
  struct Case {
    const char* physical;
    int32 terminal;
    double min, max;
    int32 status;
  } cases[] = {
      {"cDAQ1Mod1/ai0:7", DAQmx_Val_Diff, -10, 10, 0},
      {"cDAQ1Mod1/ai16:23", DAQmx_Val_Diff, -10, 10, 0},
      {"cDAQ1Mod1/ai8", DAQmx_Val_Diff, -10, 10, kBadPhysicalChannel},   // negative input of ai0
      {"cDAQ1Mod1/ai24:31", DAQmx_Val_Diff, -10, 10, kBadPhysicalChannel},
      {"cDAQ1Mod1/ai0:31", DAQmx_Val_RSE, -10, 10, 0},
      {"cDAQ1Mod1/ai32", DAQmx_Val_RSE, -10, 10, kBadPhysicalChannel},
      {"cDAQ1/ai0", DAQmx_Val_RSE, -10, 10, kBadPhysicalChannel},         // the chassis has no inputs
      {"Dev1/ai0", DAQmx_Val_RSE, -10, 10, kNoDevice},
      {"cDAQ1Mod1/ai0", DAQmx_Val_RSE, -11, 10, kBadAttribute},
      {"cDAQ1Mod1/ai0", DAQmx_Val_RSE, 5, 5, kBadAttribute},
  };
  for (const auto& c : cases) {
    TaskHandle t = nullptr;
    ASSERT_EQ(DAQmxCreateTask("", &t), 0);
    EXPECT_EQ(DAQmxCreateAIVoltageChan(t, c.physical, "", c.terminal, c.min, c.max, DAQmx_Val_Volts, nullptr), c.status)
        << c.physical;
    EXPECT_EQ(DAQmxClearTask(t), 0);
  }
  // The same channel twice in one task.
  TaskHandle t = nullptr;
  ASSERT_EQ(DAQmxCreateTask("", &t), 0);
  EXPECT_EQ(DAQmxCreateAIVoltageChan(t, "cDAQ1Mod1/ai0:7", "", DAQmx_Val_Diff, -10, 10, DAQmx_Val_Volts, nullptr), 0);
  EXPECT_EQ(DAQmxCreateAIVoltageChan(t, "cDAQ1Mod1/ai7", "", DAQmx_Val_Diff, -10, 10, DAQmx_Val_Volts, nullptr),
            kBadPhysicalChannel);
  // The refused ai7 must leave the task as it was: 8 channels, not 9.
  uInt32 n = 0;
  EXPECT_EQ(DAQmxGetTaskNumChans(t, &n), 0);
  EXPECT_EQ(n, 8u);
  char names[4096];
  ASSERT_EQ(DAQmxGetTaskChannels(t, names, sizeof names), 0);
  // 31 characters cover two names of 13, the separator of 2 between them and the start of a third
  // entry, so this checks the order and the ", " separator.
  EXPECT_EQ(std::string(names).substr(0, 31), "cDAQ1Mod1/ai0, cDAQ1Mod1/ai1, c");
}

TEST_F(SimFixture, TaskLifeCycleAndNames) {
  TaskHandle a = nullptr, b = nullptr;
  ASSERT_EQ(DAQmxCreateTask("", &a), 0);
  ASSERT_EQ(DAQmxCreateTask("Meg", &b), 0);
  char name[64];
  ASSERT_EQ(DAQmxGetTaskName(a, name, sizeof name), 0);
  EXPECT_STREQ(name, "_unnamedTask<0>");
  ASSERT_EQ(DAQmxGetTaskName(b, name, sizeof name), 0);
  EXPECT_STREQ(name, "Meg");
  // Both starting and timing need at least one channel in the task.
  EXPECT_EQ(DAQmxStartTask(a), kNoChannels);
  EXPECT_EQ(DAQmxCfgSampClkTiming(a, "", 1000, DAQmx_Val_Rising, DAQmx_Val_ContSamps, 1), kNoChannels);
  EXPECT_EQ(sim.openTasks(), 2);
  EXPECT_EQ(DAQmxClearTask(a), 0);
  // A cleared handle stays invalid for every later call tried here, including a second clear.
  EXPECT_EQ(DAQmxClearTask(a), kInvalidTask);
  EXPECT_EQ(DAQmxStopTask(a), kInvalidTask);
  EXPECT_EQ(DAQmxClearTask(b), 0);
  EXPECT_EQ(sim.openTasks(), 0);
  // The default configuration has no saved tasks, so any name is unknown.
  TaskHandle loaded = nullptr;
  EXPECT_EQ(DAQmxLoadTask("Saved", &loaded), kTaskNotFound);
}

// The limit applies to the rate times the number of channels, and the limit itself is allowed: 32
// x 7812.5 = 250000 passes, 32 x 7813 = 250016 fails. With 16 channels the rate may be twice as
// high, and 16 x 15626 = 250016 fails again.
TEST_F(SimFixture, AggregateRateLimit) {
  struct Case {
    const char* physical;
    int32 terminal;
    double rate;
    int32 status;
  } cases[] = {
      {"cDAQ1Mod1/ai0:31", DAQmx_Val_RSE, 4460, 0},
      {"cDAQ1Mod1/ai0:31", DAQmx_Val_RSE, 7812.5, 0},   // exactly 250 kS/s
      {"cDAQ1Mod1/ai0:31", DAQmx_Val_RSE, 7813, kRateTooHigh},
      {"cDAQ1Mod1/ai0:7,cDAQ1Mod1/ai16:23", DAQmx_Val_Diff, 8930, 0},
      {"cDAQ1Mod1/ai0:7,cDAQ1Mod1/ai16:23", DAQmx_Val_Diff, 15626, kRateTooHigh},
  };
  for (const auto& c : cases) {
    TaskHandle t = nullptr;
    ASSERT_EQ(DAQmxCreateTask("", &t), 0);
    ASSERT_EQ(DAQmxCreateAIVoltageChan(t, c.physical, "", c.terminal, -10, 10, DAQmx_Val_Volts, nullptr), 0);
    EXPECT_EQ(DAQmxCfgSampClkTiming(t, "", c.rate, DAQmx_Val_Rising, DAQmx_Val_ContSamps, 1), c.status) << c.rate;
    DAQmxClearTask(t);
  }
}

TEST_F(SimFixture, ReadsExactValuesOnTheSampleClock) {
  TaskHandle t = task32(1000);
  ASSERT_EQ(DAQmxStartTask(t), 0);
  std::vector<double> buf(32 * 10);
  int32 got = -1;
  // Nothing has been sampled yet: a zero time-out gives a time-out and no samples.
  EXPECT_EQ(DAQmxReadAnalogF64(t, 10, 0.0, DAQmx_Val_GroupByChannel, buf.data(), 320, &got, nullptr), kTimeout);
  EXPECT_EQ(got, 0);
  // A reader waits on the virtual clock until the tenth sample is due (10 ms).
  std::atomic<int32> status{1};
  // The test thread looks at buf and got only after the join; status is atomic because it is also
  // read while the reader runs.
  std::thread reader([&] { status = DAQmxReadAnalogF64(t, 10, 1.0, DAQmx_Val_GroupByChannel, buf.data(), 320, &got, nullptr); });
  // The clock may move only once the reader sleeps on it, otherwise the result would depend on
  // which thread is faster.
  ASSERT_TRUE(clock.waitForSleepers(1));
  // At 1000 Hz sample index 9 is due at 10 ms, so 9999 us is one microsecond short and the status
  // must still be its start value 1.
  clock.advanceUs(9999);
  ASSERT_TRUE(clock.waitForSleepers(1));
  EXPECT_EQ(status.load(), 1);
  clock.advanceUs(1);
  reader.join();
  ASSERT_EQ(status.load(), 0);
  ASSERT_EQ(got, 10);
  for (int c = 0; c < 32; ++c)
    for (int s = 0; s < 10; ++s) ASSERT_EQ(buf[c * 10 + s], SimDaqmx::signal(c, s)) << c << " " << s;
  // By scan: sample after sample.
  clock.advanceMs(10);
  // The first read took samples 0..9, so this one starts at 10. With fill mode 1 channel c of row
  // s lies at s * 32 + c, so row 3, channel 5 is sample 13.
  ASSERT_EQ(DAQmxReadAnalogF64(t, 10, 0.0, 1, buf.data(), 320, &got, nullptr), 0);
  EXPECT_EQ(buf[3 * 32 + 5], SimDaqmx::signal(5, 13));
  // Two reads of 10; the read that timed out took nothing.
  EXPECT_EQ(sim.samplesRead(t), 20u);
  // Too small an array.
  EXPECT_EQ(DAQmxReadAnalogF64(t, 11, 0.0, 0, buf.data(), 320, &got, nullptr), kBufferSizeMismatch);
  // What is there (DAQmx's "auto" count): nothing new.
  EXPECT_EQ(DAQmxReadAnalogF64(t, -1, 0.0, 0, buf.data(), 320, &got, nullptr), 0);
  EXPECT_EQ(got, 0);
}

TEST_F(SimFixture, OverflowWhenTheReaderFallsBehindOrWhenInjected) {
  TaskHandle t = task32(1000);
  ASSERT_EQ(DAQmxStartTask(t), 0);
  std::vector<double> buf(32);
  int32 got = 0;
  // The buffer holds 10000 samples per channel at 1000 Hz.
  clock.advanceMs(10000);
  // 10000 unread samples just fill the buffer and are no overflow. This read leaves 9999, and the
  // next 2 ms make it 10001, one more than fits.
  EXPECT_EQ(DAQmxReadAnalogF64(t, 1, 0.0, 0, buf.data(), 32, &got, nullptr), 0);
  clock.advanceMs(2);
  EXPECT_EQ(DAQmxReadAnalogF64(t, 1, 0.0, 0, buf.data(), 32, &got, nullptr), kOverflow);
  EXPECT_EQ(DAQmxReadAnalogF64(t, 1, 0.0, 0, buf.data(), 32, &got, nullptr), kOverflow);  // sticks
  char text[1024];
  DAQmxGetExtendedErrorInfo(text, sizeof text);
  EXPECT_NE(std::string(text).find("overwritten"), std::string::npos);

  TaskHandle u = task32(1000);
  // The count is from zero: a read of samples 0..2 still succeeds, and the one that needs sample 3
  // fails.
  sim.injectOverflowAt(3);
  ASSERT_EQ(DAQmxStartTask(u), 0);
  clock.advanceMs(5);
  // Three samples of 32 channels need 96 elements. The size error takes no samples, or the same
  // read with the larger array would reach the injected overflow.
  EXPECT_EQ(DAQmxReadAnalogF64(u, 3, 0.0, 0, buf.data(), 32, &got, nullptr), kBufferSizeMismatch);
  std::vector<double> big(96);
  EXPECT_EQ(DAQmxReadAnalogF64(u, 3, 0.0, 0, big.data(), 96, &got, nullptr), 0);
  EXPECT_EQ(DAQmxReadAnalogF64(u, 1, 0.0, 0, big.data(), 96, &got, nullptr), kOverflow);
}

TEST_F(SimFixture, StopWhileAReadWaitsEndsTheRead) {
  TaskHandle t = task32(10);
  ASSERT_EQ(DAQmxStartTask(t), 0);
  std::vector<double> buf(32);
  std::atomic<int32> status{1};
  std::thread reader([&] {
    int32 got = 0;
    status = DAQmxReadAnalogF64(t, 1, 10.0, 0, buf.data(), 32, &got, nullptr);
  });
  ASSERT_TRUE(clock.waitForSleepers(1));
  // The stop has to return while the read still sleeps. The first sample is due at 100 ms, yet the
  // woken read must report the stopped task and not deliver it.
  EXPECT_EQ(DAQmxStopTask(t), 0);
  clock.advanceMs(100);
  reader.join();
  EXPECT_EQ(status.load(), kNotRunning);
}

TEST_F(SimFixture, InjectedFaultsAndTheCallLog) {
  TaskHandle t = nullptr;
  // The injected failure applies to one call and leaves the handle null. That call is logged too
  // but uses up no task number, so the next task is task1.
  sim.failNext("DAQmxCreateTask", -7);
  EXPECT_EQ(DAQmxCreateTask("", &t), -7);
  EXPECT_EQ(t, nullptr);
  ASSERT_EQ(DAQmxCreateTask("", &t), 0);
  sim.injectNotDone(2);
  // Starts as 1 so that the zeros below must come from the call.
  bool32 done = 1;
  EXPECT_EQ(DAQmxIsTaskDone(t, &done), 0);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(DAQmxIsTaskDone(t, &done), 0);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(DAQmxIsTaskDone(t, &done), 0);
  EXPECT_EQ(done, 1u);
  EXPECT_EQ(DAQmxCfgDigEdgeStartTrig(t, "PFI0", DAQmx_Val_Rising), 0);
  const std::vector<std::string> expected = {
      "DAQmxCreateTask(\"\")", "DAQmxCreateTask(\"\")", "DAQmxIsTaskDone(task1)", "DAQmxIsTaskDone(task1)",
      "DAQmxIsTaskDone(task1)", "DAQmxCfgDigEdgeStartTrig(task1, \"PFI0\", 10280)"};
  EXPECT_EQ(sim.callLog(), expected);
  EXPECT_EQ(sim.callCount("DAQmxIsTaskDone"), 3u);
  sim.setLogging(false);
  DAQmxClearTask(t);
  EXPECT_EQ(sim.callLog().size(), expected.size());
  EXPECT_EQ(sim.callCount("DAQmxClearTask"), 1u);
}

TEST_F(SimFixture, AnalogOutputOnAConfiguredDevice) {
  SimConfig config;
  config.devices.push_back({"Dev1", "PCIe-6321", 16, 2});
  // Replaces the fixture's simulator for this test; the scoped object comes second so that it is
  // gone before the simulator it points to.
  SimDaqmx withAo(config);
  ScopedBackend use(withAo);
  TaskHandle t = nullptr;
  ASSERT_EQ(DAQmxCreateTask("IndexTapper", &t), 0);
  ASSERT_EQ(DAQmxCreateAOVoltageChan(t, "Dev1/ao0:1", "", -10, 10, DAQmx_Val_Volts, nullptr), 0);
  EXPECT_EQ(DAQmxCreateAOVoltageChan(t, "Dev1/ao2", "", -10, 10, DAQmx_Val_Volts, nullptr), kBadPhysicalChannel);
  std::vector<double> zeros(2 * 100, 0.0);
  int32 written = 0;
  // The task was never started and has no timing, yet the write is accepted. The count is per
  // channel: 100, not the 200 values passed.
  EXPECT_EQ(DAQmxWriteAnalogF64(t, 100, 0, 10.0, DAQmx_Val_GroupByChannel, zeros.data(), &written, nullptr), 0);
  EXPECT_EQ(written, 100);
}

TEST(NiSysCfgStub, SessionResourceAndClosedHandles) {
  NISysCfgSessionHandle session = nullptr;
  ASSERT_EQ(NISysCfgInitializeSession("localhost", "", "", 100000, &session), NISysCfg_OK);
  NISysCfgEnumResourceHandle resources = nullptr;
  ASSERT_EQ(NISysCfgFindHardware(session, 2, nullptr, &resources), NISysCfg_OK);
  NISysCfgResourceHandle resource = nullptr;
  ASSERT_EQ(NISysCfgNextResource(session, resources, &resource), NISysCfg_OK);
  NISysCfgResourceHandle none = nullptr;
  EXPECT_EQ(NISysCfgNextResource(session, resources, &none), NISysCfg_EndOfEnum);
  char value[64];
  ASSERT_EQ(NISysCfgGetResourceProperty(resource, 0x1006000, value, sizeof value), NISysCfg_OK);
  EXPECT_STREQ(value, "cDAQ-9171");
  NISysCfgEnumSystemHandle systems = nullptr;
  ASSERT_EQ(NISysCfgFindSystems(session, 100000, &systems), NISysCfg_OK);
  char text[256];
  ASSERT_EQ(NISysCfgGetStatusDescription(session, nisyscfg::kNotConnected, text, sizeof text), NISysCfg_OK);
  EXPECT_NE(std::string(text).find("Not connected"), std::string::npos);
  // The handles derived from the session are closed before the session itself, and the count of
  // zero shows that none is left open.
  for (void* h : {static_cast<void*>(systems), resource, static_cast<void*>(resources), session})
    EXPECT_EQ(NISysCfgCloseHandle(h), NISysCfg_OK);
  EXPECT_EQ(nisyscfg::openHandles(), 0);
  EXPECT_EQ(NISysCfgGetResourceProperty(resource, 0x1006000, value, sizeof value), nisyscfg::kNotConnected);

  nisyscfg::StubConfig failing;
  failing.connectFails = true;
  // The stub's configuration is global, so the test has to put the default back at its end or
  // later sessions would fail too.
  nisyscfg::setStubConfig(failing);
  EXPECT_EQ(NISysCfgInitializeSession("", "", "", 100000, &session), nisyscfg::kNotConnected);
  // The variable still held the closed session, so null here shows that a failed call overwrites
  // it.
  EXPECT_EQ(session, nullptr);
  nisyscfg::setStubConfig({});
}

// Uses no fixture on purpose: a scoped backend would hide the default one that is checked here.
TEST(NiDaqmxBackend, DefaultIsTheSimulatorWithoutTheVendorLibrary) {
  if (vendorBackend()) GTEST_SKIP() << "the vendor library is installed";
  EXPECT_STREQ(backend().name(), "simulated");
  char type[64];
  EXPECT_EQ(DAQmxGetDevProductType("cDAQ1Mod1", type, sizeof type), 0);
  EXPECT_STREQ(type, "NI 9205 (DSUB)");
}
