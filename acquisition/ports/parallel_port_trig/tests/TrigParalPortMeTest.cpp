// Port-file driver on the fake port and on a FIFO printer node: opening only detected devices,
// pulses and value writes, stalled devices ending at the deadline, trains on their schedule, and
// the "PARAL_PORT_ME" archive.
#include "acquisition/ports/parallel_port_trig/TrigParalPortMe.h"
#include "testsupport/JumpClock.h"

#include "ParallelTrigTestUtil.h"
#include "parport/DeviceFile.h"

#include <algorithm>
#include <chrono>

#include "data/ParallelTrigFixtures.inc"

using namespace partrigtest;

// The tests drive a CTrigParalPortMeqv against a PortRig, which stands in for the parallel ports,
// the device tree and the message boxes. Nothing reaches a port until openParPortFile() succeeds,
// so the sending tests open first, then trigger, then compare the logged data-register writes or
// the printer's bytes with the expected pulse: a 0, the value and usually a closing 0. The sweep
// swaps in a clock that jumps, which allows exact time comparisons. The archive tests load kept
// byte sequences and check that loading opens no device and that a refused or truncated load
// leaves the checked fields at their defaults.
TEST(TrigParalPortMe, NothingIsWrittenBeforeOpeningAndUnknownPathsAreRefused) {
  PortRig rig;
  CTrigParalPortMeqv d;
  EXPECT_EQ(d.sendTrig(5), 0);
  DWORD v = 0;
  EXPECT_EQ(d.readTrig(v), 0);
  EXPECT_EQ(d.isPortOpen(), 0);
  EXPECT_EQ(rig.bus.openCount(), 0);

  for (const char* path : {"\\\\.\\LPT7", "/etc/passwd", "/dev/usb/lp3", "COM1"}) {
    d.m_sPortPath = CString(path);
    EXPECT_EQ(d.openParPortFile(), 0) << path;
    EXPECT_EQ(rig.boxes.last(), CString("Couldn't open handle to parallel port")) << path;
    EXPECT_EQ(d.isPortOpen(), 0) << path;
    EXPECT_EQ(d.isDriverLoaded(), 0) << path;
    // The three attempts were made; the last one is what the flags record.
    EXPECT_EQ(d.m_dwFileAccess, CTrigParalPort::kGenericWrite) << path;
    EXPECT_EQ(d.m_dwFileFlags, CTrigParalPort::kFileAttributeNormal) << path;
  }
  EXPECT_EQ(rig.bus.openCount(), 0);
  EXPECT_TRUE(rig.lpt1().log().empty());
}

TEST(TrigParalPortMe, DefaultSendOnTheParallelPortIsZeroValueHoldZero) {
  PortRig rig;
  CTrigParalPortMeqv d;
  ASSERT_EQ(d.openParPortFile(), 1);  // \\.\LPT1 = parport0
  EXPECT_EQ(d.isPortOpen(), 1);
  EXPECT_EQ(d.isDriverLoaded(), 1);
  EXPECT_EQ(rig.bus.claimedCount(), 1);
  const int r = runPulse([&] { return d.sendTrig(5); }, 2000);
  EXPECT_EQ(r, 1);
  const auto w = rig.lpt1().accesses(Register::Data, true);
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0].value, 0);
  EXPECT_EQ(w[1].value, 5);
  EXPECT_EQ(w[2].value, 0);
  // The default pulse width is 2 ms, so the value stays on the lines for exactly 2000 us before
  // the closing 0.
  EXPECT_EQ(w[2].tUs - w[1].tUs, 2000u);
  EXPECT_EQ(d.closeParPortFile(), 1);
  EXPECT_EQ(d.isPortOpen(), 0);
  EXPECT_EQ(d.isDriverLoaded(), 0);
  EXPECT_EQ(rig.bus.claimedCount(), 0);
  EXPECT_EQ(d.closeParPortFile(), 0);  // nothing left to close
}

TEST(TrigParalPortMe, ValueAndPinForms) {
  PortRig rig;
  // With pinMode 0 the low byte of the value goes out, so 0x1234 writes 0x34. With pinMode 1 a
  // single bit goes out, so pin 2 writes 1 << 2 = 4 and pin -1 becomes pin 0, which writes 1. The
  // reset flag decides about the closing 0 in value mode only: the pin 2 case has reset 0 and
  // still ends with 0.
  struct Case {
    const char* name;
    int pinMode;
    BYTE reset;
    int value;
    std::vector<uint8_t> data;
  } cases[] = {
      {"value with reset", 0, 1, 5, {0, 5, 0}},
      {"value without reset stays on the lines", 0, 0, 5, {0, 5}},
      {"value wider than a byte", 0, 0, 0x1234, {0, 0x34}},
      {"pin 2", 1, 0, 2, {0, 4, 0}},
      {"pin -1 clamps to 0", 1, 1, -1, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    CTrigParalPortMeqv d;
    ASSERT_EQ(d.openParPortFile(), 1) << c.name;
    d.setTrigValue2PinMode(c.pinMode);
    d.m_bTrigReset = c.reset;
    d.m_nTpdMode = 1;  // no hold
    // Cleared after opening, so that the counts below cover the send alone.
    rig.lpt1().clearLog();
    EXPECT_EQ(d.sendTrig(c.value), 1) << c.name;
    EXPECT_EQ(rig.lpt1().writes(Register::Data), c.data) << c.name;
    // The full log is as long as the list of data writes, which shows that the send read nothing
    // back and touched no other register.
    EXPECT_EQ(rig.lpt1().log().size(), c.data.size()) << c.name;
  }
}

TEST(TrigParalPortMe, PrinterNodeGetsDataBytesAndAStalledOneEndsAtTheDeadline) {
  PortRig rig;
  const std::string fifo = rig.tree.addPrinterFifo(0);
  parport::testing::FifoPrinter printer(fifo);
  CTrigParalPortMeqv d;
  d.m_sPortPath = CString("/dev/usb/lp0");
  d.setParPortRead(0);
  ASSERT_EQ(d.openParPortFile(), 1);
  d.m_nTpdMode = 1;
  EXPECT_EQ(d.sendTrig(5), 1);
  d.setTrigValue2PinMode(1);
  EXPECT_EQ(d.sendTrig(3), 1);
  ASSERT_TRUE(printer.waitForBytes(6));
  // The first three bytes are value 5 in value mode; the last three are pin 3, sent as 1 << 3 = 8.
  // The reader gets them asynchronously, hence the wait for all six before comparing.
  EXPECT_EQ(printer.bytes(), (std::vector<uint8_t>{0, 5, 0, 0, 8, 0}));

  // The printer stops taking data: fill the pipe, then a trigger gives 0 within its deadline.
  printer.pause();
  parport::DeviceFile filler;
  ASSERT_EQ(filler.open(fifo, false), 1);
  // One MiB is far more than a pipe holds by default, so with the reader paused this write fills
  // it and cannot complete. Its result is ignored for that reason.
  std::vector<uint8_t> block(1 << 20, 0);
  (void)filler.write(block.data(), block.size(), 20'000);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(d.sendTrig(5), 0);
  EXPECT_EQ(d.m_bTrigSent, 0);
  // A plain blocking write would hang here, since nobody drains the pipe. Two seconds is a loose
  // upper bound, not the deadline itself.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// A stepped sweep of 500 at 5 ms clamps at 254 and starts every pulse exactly at t0 + k T (on a
// clock that jumps to each deadline), each held for the pulse width before its 0.
TEST(TrigParalPortMe, ClampedSweepOf500At5msKeepsTheAbsoluteSchedule) {
  PortRig rig;
  testsupport::JumpClock clock;
  afx::ScopedClock useClock{clock};
  CTrigParalPortMeqv d;
  ASSERT_EQ(d.openParPortFile(), 1);
  rig.lpt1().clearLog();
  const uint64_t t0 = clock.nowUs();
  const uint64_t holdUs = d.pulseHoldUs();
  ASSERT_GT(holdUs, 0u);
  int v = 1;
  EXPECT_EQ(d.testAllTrigger(v, 500, true, 1, 5, nullptr), 1);
  const auto w = rig.lpt1().accesses(Register::Data, true);
  ASSERT_EQ(w.size(), 1500u);
  for (size_t k = 0; k < 500; ++k) {
    SCOPED_TRACE(k);
    // The value 1 + k reaches 254 at k = 253, and the remaining pulses repeat 254 instead of
    // wrapping to 0.
    ASSERT_EQ(w[3 * k + 1].value, std::min<int>(1 + k, 254));
    // The OR is 0 only if both the leading and the closing write are 0.
    ASSERT_EQ(w[3 * k].value | w[3 * k + 2].value, 0);
    ASSERT_EQ(w[3 * k].tUs, t0 + k * 5000);
    ASSERT_EQ(w[3 * k + 2].tUs, t0 + k * 5000 + holdUs);
  }
  // The train also waits out the period of its last pulse: that pulse starts at t0 + 2,495,000 us
  // and the call returns at t0 + 2,500,000 us.
  EXPECT_EQ(clock.nowUs(), t0 + 500 * 5000);
}

TEST(TrigParalPortMeArchive, GoldenBytesEveryVersionAndRefusals) {
  PortRig rig;
  // Wraps a driver in the callable that store() and load() take. It holds the driver by reference,
  // so the driver must outlive it.
  auto ser = [](CTrigParalPortMeqv& d) { return [&d](CArchive& ar) { return d.serialize(ar); }; };

  CTrigParalPortMeqv fresh;
  EXPECT_EQ(store(ser(fresh)), testsupport::keptBytes(ME_DEFAULT_20141127));

  const std::vector<BYTE> golden = testsupport::keptBytes(ME_20141127);
  CTrigParalPortMeqv d;
  ASSERT_EQ(load(ser(d), golden), 1);
  EXPECT_EQ(d.getPortCount(), 2);
  EXPECT_EQ(d.m_sPortPath, CString("\\\\.\\LPT2"));
  EXPECT_EQ(d.m_sPortList, CString("\nAvialable Ports on this computer:\nLPT1: \n"));
  EXPECT_EQ(store(ser(d)), golden);

  // Neither the loaded flags nor the legacy form open the device.
  CTrigParalPortMeqv l;
  ASSERT_EQ(load(ser(l), testsupport::keptBytes(ME_20141127_LOADED)), 1);
  CTrigParalPortMeqv old;
  ASSERT_EQ(load(ser(old), testsupport::keptBytes(ME_20141112)), 1);
  // The legacy form supplies these settings but not the port table or path, which keep their fresh
  // values of nine ports and LPT1.
  EXPECT_EQ(old.m_nTestTrig, 42);
  EXPECT_EQ(old.m_nTrigValue2PinMode, 1);
  EXPECT_EQ(old.getPortCount(), 9);
  EXPECT_EQ(old.m_sPortPath, CString("\\\\.\\LPT1"));
  EXPECT_EQ(rig.bus.openCount(), 0);
  EXPECT_EQ(l.isPortOpen(), 0);
  EXPECT_EQ(old.isPortOpen(), 0);
  EXPECT_EQ(rig.boxes.count(), 0u);

  for (const auto& bad : {testsupport::keptBytes(WINIO_20141127), testsupport::keptBytes(WINIO_20061002)}) {
    CTrigParalPortMeqv x;
    EXPECT_EQ(load(ser(x), bad), 0);
    EXPECT_EQ(rig.boxes.last(), CString("CTrigParalPortMe09File:: wrong file format!"));
  }
  for (const auto& bytes : {golden, testsupport::keptBytes(ME_20141112)}) {
    // Stops one short of the full size, because the complete archive loads. A partial load would
    // show up in the port count for the current form (2 instead of 9) and in the test trigger for
    // the legacy form (42 instead of 1).
    for (size_t n = 0; n < bytes.size(); ++n) {
      CTrigParalPortMeqv cut;
      EXPECT_THROW(load(ser(cut), std::vector<BYTE>(bytes.begin(), bytes.begin() + n)), CArchiveException) << n;
      ASSERT_EQ(cut.getPortCount(), 9) << n;
      ASSERT_EQ(cut.m_nTestTrig, 1) << n;
    }
  }
  // A settings block inside the body with a wrong version ends the load with its message.
  std::vector<BYTE> inner = golden;
  // Adds up the field sizes before the first settings block's version. A string takes 4 bytes of
  // length plus 2 per character, so the 13-character driver tag takes 30 (36 - 6) and the block's
  // own 19-character tag takes 4 + 38. The sum is 124.
  const size_t at = 36 - 6 + 4 + 4 + 1 + 4 + 1 + (4 + 16) + 1 + 1 + 4 + 4 + 4 + 4 + (4 + 38);
  ASSERT_EQ(inner[at], 0x3a);  // low byte of 20141114
  inner[at] = 0x3b;
  CTrigParalPortMeqv x;
  EXPECT_EQ(load(ser(x), inner), 0);
  EXPECT_EQ(rig.boxes.last(), CString("CParallelPortSettingsqv:: wrong file format!"));
  EXPECT_EQ(x.getPortCount(), 9);
}

TEST(TrigParalPortMe, PortListingAndProbeTouchNoRegister) {
  PortRig rig;
  rig.tree.addPrinterFifo(0);
  // The second port is busy, yet both the listing and the probe below still report LPT2, so
  // neither depends on claiming it.
  rig.bus.setBusy(1, true);
  CTrigParalPortMeqv d;
  CTrigParalPort::setDlg4Debug(nullptr);
  const CString list = d.getSpoolerPorts();
  EXPECT_EQ(list, CString("\nAvialable Ports on this computer:\nLPT1: \nLPT2: \n") +
                      CString((rig.tree.printerPath(0) + " \n").c_str()));
  EXPECT_EQ(d.m_sPortList, list);
  const CString probe = d.probeLptPorts();
  CString expected("\nOpen parallel port:\\\\.\\LPT1 sucessful\nOpen parallel port:\\\\.\\LPT2 sucessful\n");
  // The probe stops at LPT8, although a fresh driver's table has nine entries.
  for (int n = 3; n <= 8; ++n)
    expected.AppendFormat(CString("Failed to open parallel port: \\\\.\\LPT%d, Error:2 (No parallel port) \n"), n);
  EXPECT_EQ(probe, expected);
  // Each line went into the debug text, also with no setup dialog open.
  EXPECT_EQ(CTrigParalPort::getDebugInfo(),
            CString("Failed to open parallel port: \\\\.\\LPT8, Error:2 (No parallel port) \n"));
  EXPECT_TRUE(rig.bus.registers(0).log().empty());
  EXPECT_TRUE(rig.bus.registers(1).log().empty());
  EXPECT_EQ(rig.bus.claimedCount(), 0);
}
