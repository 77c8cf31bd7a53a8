// The USB-to-parallel printer driver on a FIFO standing in for the printer node: the bytes of
// value and pin sends, results from the real write, the write deadline of a stalled printer,
// trains, refusal of undetected nodes, and the archive in both readable versions.
#include "acquisition/ports/parallel_port_trig/UsbParallelPrint.h"

#include "ParallelFaceTestUtil.h"
#include "parport/testing/FakeParportTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>

#include "fixtures/ParallelFaceFixtures.inc"

using namespace parallel_face_testing;
using parport::testing::FakeParportTree;
using parport::testing::FifoPrinter;

namespace {

std::vector<uint8_t> le(std::initializer_list<uint32_t> values) {
  std::vector<uint8_t> b;
  for (uint32_t v : values)
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  return b;
}

class PrinterOnFifo : public ::testing::Test {
 protected:
  void SetUp() override { printer.m_sPrinterName = "lp0"; }
  // The bytes that reached the printer once `n` are there.
  std::vector<uint8_t> received(size_t n) {
    EXPECT_TRUE(fifo.waitForBytes(n));
    return fifo.bytes();
  }
  FakeParportTree tree;
  std::string path = tree.addPrinterFifo(0);
  FifoPrinter fifo{path};
  CUsbParallelPrintqv printer;
};

}  // namespace

TEST_F(PrinterOnFifo, NothingIsSentWithoutAnOpenPrinter) {
  EXPECT_EQ(printer.sendTrig(5), 0);
  EXPECT_EQ(printer.sendTrigPin(2), 0);
  EXPECT_EQ(printer.sendTrigValue(5), 0);
  EXPECT_EQ(printer.writeTrig(5), 0);
  EXPECT_EQ(printer.isPortOpen(), 0);
  EXPECT_EQ(printer.closePrinter(), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(fifo.bytes().empty());
}

TEST_F(PrinterOnFifo, SendsWriteTheirFourByteValues) {
  struct Case {
    const char* what;
    int pinMode, reset;
    int value;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"value 258", 0, 1, 258, le({258})},
      {"pin mode with reset: 0, then the pin's value", 1, 1, 2, le({0, 4})},
      {"pin mode without reset: the value only", 1, 0, 2, le({4})},
      {"pin 9 is pin 7", 1, 0, 9, le({128})},
  };
  ASSERT_EQ(printer.openPrinter(true), 1);
  EXPECT_EQ(printer.isPortOpen(), 1);
  EXPECT_EQ(printer.isDriverLoaded(), 1);
  ASSERT_EQ(printer.startTrigDoc(), 1);
  std::vector<uint8_t> all;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    printer.setTrigValue2PinMode(c.pinMode);
    printer.m_bTrigReset = static_cast<BYTE>(c.reset);
    printer.m_bTrigSent = 0;
    EXPECT_EQ(printer.sendTrig(static_cast<UINT>(c.value)), 1);
    EXPECT_EQ(printer.m_bTrigSent, 1);  // the result of the real write
    all.insert(all.end(), c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(received(all.size()), all);
  }
  printer.m_bTrigReset = 0;
  EXPECT_EQ(printer.sendTrigPin(-1), 1);
  all.insert(all.end(), {1, 0, 0, 0});
  EXPECT_EQ(received(all.size()), all);
  EXPECT_EQ(printer.endTrigDoc(), 1);
  EXPECT_EQ(printer.closePrinter(), 1);
  EXPECT_EQ(printer.isPortOpen(), 0);
  EXPECT_EQ(printer.sendTrig(1), 0);
}

TEST_F(PrinterOnFifo, AStalledPrinterMakesTheSendFailWithinItsDeadline) {
  ASSERT_EQ(printer.openPrinter(true), 1);
  fifo.pause();
  // Fill the pipe: once it is full each write meets its deadline and fails.
  int sent = 0;
  const auto start = std::chrono::steady_clock::now();
  while (printer.sendTrigValue(0x01020304) == 1 && sent < 1'000'000) ++sent;
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GT(sent, 0);
  EXPECT_LT(sent, 1'000'000);
  EXPECT_LT(waited, std::chrono::seconds(3));
  EXPECT_EQ(printer.sendTrig(5), 0);
  EXPECT_EQ(printer.m_bTrigSent, 0);
  fifo.resume();
}

namespace {

// A clock on which every reading is 300 ms after the one before, so that a write into a full
// pipe meets its deadline at its first look. `afterReadings(n, fn)` runs fn once, within the
// n-th reading made on the calling thread from then on (the FIFO's reader thread reads it too).
class SteppingClock final : public afx::Clock {
 public:
  uint64_t nowUs() const override {
    if (m_armed.load(std::memory_order_acquire) && std::this_thread::get_id() == m_thread && --m_readingsLeft == 0) {
      m_armed = false;
      std::function<void()> action = std::move(m_action);
      action();
    }
    return m_now.fetch_add(300'000);
  }
  void afterReadings(int n, std::function<void()> fn) {
    m_thread = std::this_thread::get_id();
    m_readingsLeft = n;
    m_action = std::move(fn);
    m_armed.store(true, std::memory_order_release);
  }
  void sleepUntilUs(uint64_t deadlineUs) override {
    uint64_t now = m_now.load();
    while (deadlineUs > now && !m_now.compare_exchange_weak(now, deadlineUs)) {
    }
  }
  void preciseSleepUntilUs(uint64_t deadlineUs) override { sleepUntilUs(deadlineUs); }
  bool waitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override {
    if (ready()) return true;
    sleepUntilUs(deadlineUs);
    return ready();
  }
  int64_t pollBudgetUs(uint64_t) const override { return 1000; }

 private:
  mutable std::atomic<uint64_t> m_now{1'000'000};
  mutable std::atomic<bool> m_armed{false};
  mutable std::function<void()> m_action;
  mutable int m_readingsLeft = 0;
  std::thread::id m_thread;
};

}  // namespace

// The reset write of a pin trigger meets a full printer and fails; the printer then takes data
// again, and the pin's value still goes out and gives the result.
TEST_F(PrinterOnFifo, AFailedResetWriteStillSendsThePinsValue) {
  SteppingClock clock;
  afx::ScopedClock useClock{clock};
  ASSERT_EQ(printer.openPrinter(true), 1);
  ASSERT_EQ(printer.startTrigDoc(), 1);
  fifo.pause();
  size_t filled = 0;
  while (filled < 1'000'000 && printer.sendTrigValue(0xA5A5A5A5) == 1) filled += 4;
  ASSERT_GT(filled, 0u);
  ASSERT_LT(filled, 1'000'000u);
  // The reset write reads the clock for its deadline, then finds it passed; the printer empties
  // its queue in between, after the reset's bytes were refused.
  bool drained = false;
  clock.afterReadings(2, [&] {
    fifo.resume();
    drained = fifo.waitForBytes(filled);
  });
  printer.setTrigValue2PinMode(1);
  printer.m_bTrigReset = 1;
  ASSERT_NE(printer.m_dwPinTrig[2], 0u);
  EXPECT_EQ(printer.sendTrigPin(2), 1);
  ASSERT_TRUE(drained);
  std::vector<uint8_t> expected(filled, 0xA5);
  const std::vector<uint8_t> value = le({printer.m_dwPinTrig[2]});
  expected.insert(expected.end(), value.begin(), value.end());
  EXPECT_EQ(received(expected.size()), expected);
}

TEST_F(PrinterOnFifo, OnlyDetectedPrinterNodesOpen) {
  const std::string plain = tree.root() + "/not-a-printer";
  for (const char* name : {"lp7", "", "/etc/passwd", "lpx", "lp99999999999999999999", "../usb/lp0"}) {
    SCOPED_TRACE(name);
    printer.m_sPrinterName = name;
    EXPECT_EQ(printer.openPrinter(true), 0);
    EXPECT_EQ(printer.isPortOpen(), 0);
  }
  printer.m_sPrinterName = CString(plain.c_str());
  EXPECT_EQ(printer.openPrinter(true), 0);
  // Without a name: the first detected printer; the stored name stays.
  printer.m_sPrinterName = "lp7";
  EXPECT_EQ(printer.openPrinter(false), 1);
  EXPECT_EQ(printer.m_sPrinterName, CString("lp7"));
  // The node's own path names it too.
  printer.m_sPrinterName = CString(path.c_str());
  EXPECT_EQ(printer.openPrinter(true), 1);
}

TEST_F(PrinterOnFifo, TrainsCountStartAndStep) {
  JumpClock clock;
  afx::ScopedClock useClock{clock};
  ASSERT_EQ(printer.openPrinter(true), 1);
  printer.m_bTrigReset = 0;
  struct Case {
    const char* what;
    int start, count;
    bool increment;
    int step;
    std::vector<uint32_t> sent;
    int after;
  } cases[] = {
      {"count 0 sends one", 4, 0, false, 1, {4}, 4},
      {"a negative start begins at 0", -5, 2, false, 1, {0, 0}, 0},
      {"step 2 from 1", 1, 3, true, 2, {1, 3, 5}, 7},
  };
  size_t total = 0;
  std::vector<uint8_t> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int v = c.start;
    const uint64_t t0 = clock.nowUs();
    clock.preciseDeadlines.clear();
    EXPECT_EQ(printer.testAllTrigger(v, c.count, c.increment, c.step, 5, nullptr), 1);
    EXPECT_EQ(v, c.after);
    // Trigger k waits for t0 + k * 5 ms, the end of the train for t0 + count * 5 ms.
    std::vector<uint64_t> due;
    for (int k = 1; k <= std::max(c.count, 1); ++k) due.push_back(t0 + 5000u * static_cast<uint64_t>(k));
    EXPECT_EQ(clock.preciseDeadlines, due);
    for (uint32_t s : c.sent) {
      const std::vector<uint8_t> b = le({s});
      expected.insert(expected.end(), b.begin(), b.end());
    }
    total = expected.size();
    EXPECT_EQ(received(total), expected);
  }
}

// 500 triggers at 5 ms: trigger k waits for t0 + k T (k = 1..499) and the train for t0 + 500 T,
// on a clock that jumps to each deadline; every trigger reaches the printer in order.
TEST_F(PrinterOnFifo, ATrainOf500At5MsKeepsItsPeriod) {
  JumpClock clock;
  afx::ScopedClock useClock{clock};
  ASSERT_EQ(printer.openPrinter(true), 1);
  printer.m_bTrigReset = 0;
  const uint64_t t0 = clock.nowUs();
  int v = 1;
  EXPECT_EQ(printer.testAllTrigger(v, 500, true, 1, 5, nullptr), 1);
  std::vector<uint64_t> due;
  for (uint64_t k = 1; k <= 500; ++k) due.push_back(t0 + k * 5000);
  EXPECT_EQ(clock.preciseDeadlines, due);
  const std::vector<uint8_t> bytes = received(2000);
  ASSERT_EQ(bytes.size(), 2000u);
  for (uint32_t k = 0; k < 500; ++k) ASSERT_EQ(bytes[4 * k] | (bytes[4 * k + 1] << 8), int(k + 1)) << k;
}

// Archives.

TEST(UsbParallelPrintArchive, GoldenBytesAndRoundTrip) {
  CUsbParallelPrintqv fresh;
  EXPECT_EQ(store(fresh), bytesOf(kPrinterDefault20141127, sizeof(kPrinterDefault20141127)));

  CUsbParallelPrintqv printer;
  ASSERT_EQ(load(printer, bytesOf(kPrinterDistinct20141127, sizeof(kPrinterDistinct20141127))), 1);
  EXPECT_EQ(printer.m_sPrinterName, CString("lp1"));
  ASSERT_EQ(printer.m_saPrinterNames.GetSize(), 3);
  EXPECT_EQ(printer.m_saPrinterNames[2], CString("\u4e2d"));
  EXPECT_EQ(printer.m_nPrinterIndex, 1);
  EXPECT_EQ(printer.m_nTrigValue2PinMode, 1);
  EXPECT_EQ(printer.m_wPortAddress, 0xE800);
  EXPECT_EQ(printer.getPortCount(), 2);
  EXPECT_EQ(store(printer), bytesOf(kPrinterDistinctStored20141127, sizeof(kPrinterDistinctStored20141127)));
}

TEST(UsbParallelPrintArchive, TheOldVersionFillsItsFieldsAndStoresAsTheNewOne) {
  CUsbParallelPrintqv printer;
  printer.m_saPrinterNames.Add("kept");
  printer.m_nPrinterIndex = 0;
  ASSERT_EQ(load(printer, bytesOf(kPrinterLegacy20141118, sizeof(kPrinterLegacy20141118))), 1);
  EXPECT_EQ(printer.m_sPrinterName, CString("lp3"));
  EXPECT_EQ(printer.m_sStatus, CString("old"));
  EXPECT_EQ(printer.m_nTestTrig, 42);
  EXPECT_EQ(printer.m_nPin, 5);
  EXPECT_EQ(printer.getPortCount(), 9);  // table untouched
  EXPECT_EQ(printer.m_saPrinterNames.GetSize(), 1);
  EXPECT_EQ(printer.isPortOpen(), 0);  // its stored open flag opens nothing
  const std::vector<BYTE> bytes = store(printer);
  ASSERT_GT(bytes.size(), 34u);
  uint32_t version = 0;
  std::memcpy(&version, bytes.data() + 4 + 2 * 13, 4);  // after the tag "USB_LPT_PRINT"
  EXPECT_EQ(version, 20141127u);
  CUsbParallelPrintqv again;
  ASSERT_EQ(load(again, bytes), 1);
  EXPECT_EQ(again.m_sPrinterName, CString("lp3"));
}

TEST(UsbParallelPrintArchive, DamageThrowsAndLeavesTheDriver) {
  MessageRecorder boxes;
  CUsbParallelPrintqv reference;
  reference.m_nPrinterIndex = 4;
  const std::vector<BYTE> before = store(reference);
  const std::vector<BYTE> versions[] = {
      bytesOf(kPrinterDistinct20141127, sizeof(kPrinterDistinct20141127)),
      bytesOf(kPrinterLegacy20141118, sizeof(kPrinterLegacy20141118)),
  };
  for (const std::vector<BYTE>& good : versions) {
    for (size_t n = 0; n < good.size(); ++n) {
      CUsbParallelPrintqv printer;
      printer.m_nPrinterIndex = 4;
      const std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
      ASSERT_EQ(load(printer, cut), -1) << "cut at " << n << " of " << good.size();  // the archive threw
      ASSERT_EQ(store(printer), before) << "cut at " << n << " of " << good.size();
    }
  }
  CUsbParallelPrintqv printer;
  printer.m_nPrinterIndex = 4;
  EXPECT_EQ(load(printer, bytesOf(kPrinterHugeNames, sizeof(kPrinterHugeNames))), -1);
  EXPECT_EQ(store(printer), before);
  boxes.texts.clear();
  EXPECT_EQ(load(printer, bytesOf(kPrinterBadVersion, sizeof(kPrinterBadVersion))), 0);
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"CUsbParallelPrint09File:: wrong file format!"}));
}
