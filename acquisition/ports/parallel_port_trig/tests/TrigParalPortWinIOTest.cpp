// Register-write driver on the fake port: claims only on load and only detected ports, data-byte
// pulses with their hold, register reads with the inversions, trains on their schedule, and the
// "PARAL_PORT_WINIO" archive.
#include "acquisition/ports/parallel_port_trig/TrigParalPortWinIO.h"
#include "testsupport/JumpClock.h"

#include "ParallelTrigTestUtil.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "data/ParallelTrigFixtures.inc"

using namespace partrigtest;

TEST(TrigParalPortWinIO, ClaimsNothingUntilLoadedAndOnlyADetectedAddress) {
  PortRig rig;
  CTrigParalPortWinIOqv d;
  EXPECT_EQ(rig.bus.openCount(), 0);
  EXPECT_EQ(d.isDriverLoaded(), 0);
  EXPECT_EQ(d.sendTrig(5), 0);
  DWORD v = 99;
  EXPECT_EQ(d.readTrig(v), 0);
  EXPECT_EQ(v, 0u);
  EXPECT_TRUE(rig.lpt1().log().empty());

  d.setParallelPortAddress(0x3BC);  // no port there
  EXPECT_EQ(d.loadWinIoDriver(), 0);
  EXPECT_EQ(d.isPortOpen(), 0);
  EXPECT_EQ(rig.bus.openCount(), 0);

  d.setParallelPortAddress(0x378);
  EXPECT_EQ(d.loadWinIoDriver(), 1);
  EXPECT_EQ(d.isPortOpen(), 1);
  EXPECT_EQ(rig.bus.claimedCount(), 1);
  EXPECT_EQ(d.loadWinIoDriver(), 1);  // reloading releases the old claim first
  EXPECT_EQ(rig.bus.claimedCount(), 1);
  EXPECT_EQ(d.shutdownWinIoDriver(), 1);
  EXPECT_EQ(d.isDriverLoaded(), 0);
  EXPECT_EQ(rig.bus.claimedCount(), 0);
  EXPECT_EQ(rig.boxes.count(), 0u);
}

TEST(TrigParalPortWinIO, DefaultSendIsZeroValueHoldZero) {
  PortRig rig;
  CTrigParalPortWinIOqv d;
  ASSERT_EQ(d.loadWinIoDriver(), 1);
  rig.lpt1().clearLog();
  const int r = runPulse([&] { return d.sendTrig(5); }, 2000, [&] {
    EXPECT_EQ(rig.lpt1().writes(Register::Data), (std::vector<uint8_t>{0, 5}));
  });
  EXPECT_EQ(r, 1);
  const auto w = rig.lpt1().accesses(Register::Data, true);
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[2].value, 0);
  EXPECT_EQ(w[2].tUs - w[1].tUs, 2000u);  // the 2 ms pulse width of the defaults
  EXPECT_EQ(rig.lpt1().log().size(), 3u);  // nothing but the three data writes
}

TEST(TrigParalPortWinIO, SendsWriteOnlyTheDataByte) {
  PortRig rig;
  struct Case {
    const char* name;
    BYTE size;
    int pinMode;
    BYTE reset;
    int value;
    std::vector<uint8_t> data;
  } cases[] = {
      {"size 1, 300 cut to a byte", 1, 0, 1, 300, {0, 44, 0}},
      {"pin 3", 2, 1, 1, 3, {0, 8, 0}},
      {"pin 12 clamps to 7", 2, 1, 1, 12, {0, 128, 0}},
      {"reset off still pulses", 2, 0, 0, 9, {0, 9, 0}},
      {"size 4 writes no other register", 4, 0, 1, 0x12345678, {0, 0x78, 0}},
  };
  for (const Case& c : cases) {
    CTrigParalPortWinIOqv d;
    ASSERT_EQ(d.loadWinIoDriver(), 1);
    d.m_byTrigSize = c.size;
    d.setTrigValue2PinMode(c.pinMode);
    d.m_bTrigReset = c.reset;
    d.m_nTpdMode = 1;  // "Count": no hold, so the case runs on the real clock
    rig.lpt1().clearLog();
    EXPECT_EQ(d.sendTrig(c.value), 1) << c.name;
    EXPECT_EQ(rig.lpt1().writes(Register::Data), c.data) << c.name;
    EXPECT_EQ(rig.lpt1().log().size(), c.data.size()) << c.name;
  }
  // A port pulled away mid-run: the send reports the failure.
  CTrigParalPortWinIOqv d;
  ASSERT_EQ(d.loadWinIoDriver(), 1);
  rig.lpt1().setFailing(true);
  EXPECT_EQ(d.sendTrig(5), 0);
  EXPECT_EQ(d.m_bTrigSent, 0);
  DWORD v = 7;
  EXPECT_EQ(d.readTrig(v), 0);
  EXPECT_EQ(d.m_sStatus, CString("Reading failed.\n"));
}

TEST(TrigParalPortWinIO, RegisterReadsShowThePinLevels) {
  PortRig rig;
  CTrigParalPortWinIOqv d;
  EXPECT_EQ(d.readParPortStatus(), 0u);  // not loaded: nothing read
  ASSERT_EQ(d.loadWinIoDriver(), 1);
  rig.lpt1().setStatusPins(0xFF);  // the register reads 0x7F
  EXPECT_EQ(d.readParPortStatus(), 0xFFu);
  rig.lpt1().setStatusPins(0x78);
  EXPECT_EQ(d.readParPortStatus(), 0x78u);
  ASSERT_EQ(d.writeParPortData(0x1A5), 1);
  EXPECT_EQ(d.readParPortData(), 0xA5u);
  DWORD v = 0;
  EXPECT_EQ(d.readTrig(v), 1);
  EXPECT_EQ(v, 0xA5u);
  EXPECT_EQ(d.m_sStatus, CString("Reading succeeded.\n"));
  EXPECT_EQ(d.readParPortCtl(), 0x0Bu);  // control register 0: the inverted lines are high
}

// 500 pulses at 5 ms on a clock that jumps to each deadline: every pulse starts exactly at
// t0 + k T, holds its 2 ms and ends with 0, and the train ends at t0 + 500 T.
TEST(TrigParalPortWinIO, TrainOf500At5msKeepsTheAbsoluteSchedule) {
  PortRig rig;
  testsupport::JumpClock clock;
  afx::ScopedClock useClock{clock};
  CTrigParalPortWinIOqv d;
  ASSERT_EQ(d.loadWinIoDriver(), 1);
  rig.lpt1().clearLog();
  const uint64_t t0 = clock.nowUs();
  int v = 1;
  EXPECT_EQ(d.testAllTrigger(v, 500, true, 1, 5, nullptr), 1);
  EXPECT_EQ(v, 501);
  const auto w = rig.lpt1().accesses(Register::Data, true);
  ASSERT_EQ(w.size(), 1500u);
  for (size_t k = 0; k < 500; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(w[3 * k].value, 0);
    ASSERT_EQ(w[3 * k + 1].value, static_cast<uint8_t>((1 + k) & 0xFF));
    ASSERT_EQ(w[3 * k + 2].value, 0);
    ASSERT_EQ(w[3 * k].tUs, t0 + k * 5000);
    ASSERT_EQ(w[3 * k + 1].tUs, t0 + k * 5000);
    ASSERT_EQ(w[3 * k + 2].tUs, t0 + k * 5000 + 2000);
  }
  EXPECT_EQ(clock.nowUs(), t0 + 500 * 5000);
}

// The one train on the real clock, kept short: values and count exact, and no pulse starts before
// its slot (the slots are absolute deadlines, so this holds however loaded the machine is).
TEST(TrigParalPortWinIO, ShortTrainOnTheRealClock) {
  PortRig rig;
  CTrigParalPortWinIOqv d;
  ASSERT_EQ(d.loadWinIoDriver(), 1);
  rig.lpt1().clearLog();
  const uint64_t before = afx::clock().nowUs();
  int v = 1;
  EXPECT_EQ(d.testAllTrigger(v, 20, true, 1, 5, nullptr), 1);
  EXPECT_GE(afx::clock().nowUs(), before + 20 * 5000);
  const Train t = trainOf(rig.lpt1().accesses(Register::Data, true));
  ASSERT_EQ(t.starts.size(), 20u);
  for (size_t k = 0; k < 20; ++k) {
    EXPECT_EQ(t.values[k], 1 + k) << k;
    EXPECT_GE(t.starts[k], before + k * 5000) << k;
  }
}

TEST(TrigParalPortWinIOArchive, GoldenBytesEveryVersionRefusalsAndTruncations) {
  PortRig rig;
  const std::vector<BYTE> golden = testsupport::keptBytes(WINIO_20141127);
  const std::vector<BYTE> compact = testsupport::keptBytes(WINIO_20141127_COMPACT);
  auto ser = [](CTrigParalPortWinIOqv& d) { return [&d](CArchive& ar) { return d.serialize(ar); }; };

  CTrigParalPortWinIOqv d;
  ASSERT_EQ(load(ser(d), golden), 1);
  // The missing middle slot is skipped; the two present records keep their order.
  ASSERT_EQ(d.getPortCount(), 2);
  EXPECT_EQ(d.getPortName4id(1), CString("LPT2 中"));
  EXPECT_EQ(d.getPortSet(1)->m_nType, 3);
  EXPECT_EQ(d.getPortSet(1)->m_nEcpMode, 4);
  EXPECT_EQ(d.m_sStatus, CString("Sent 5 ü"));
  EXPECT_EQ(d.m_byCarried1, 7);
  EXPECT_EQ(d.m_dwCarried, 1234u);
  EXPECT_EQ(d.m_nCurPort, 1);
  EXPECT_EQ(d.m_wPortAddress, 0xBC00);
  EXPECT_EQ(d.m_wByteAddress, 0x278);
  EXPECT_EQ(d.m_sPortPath, CString("\\\\.\\LPT2"));
  EXPECT_EQ(d.m_byTrigSize, 1);
  EXPECT_EQ(d.m_nPin, 3);
  EXPECT_EQ(d.m_dwPinTrig[7], 3u << 7);
  EXPECT_EQ(d.m_wPinTrig[7], 12);
  EXPECT_EQ(d.m_wLastTrig, 0x1234);
  EXPECT_EQ(d.m_nTrigRangeLimit, 0);
  EXPECT_EQ(d.m_dwFileFlags, 0x40000000u);
  EXPECT_EQ(d.m_ovPortFile.OffsetHigh, 4u);
  EXPECT_EQ(d.m_nTpdTime, 2u);  // this version carries no pulse settings
  EXPECT_EQ(store(ser(d)), compact);

  // Stored as loaded: nothing is claimed while the settings load.
  CTrigParalPortWinIOqv l;
  ASSERT_EQ(load(ser(l), testsupport::keptBytes(WINIO_20141127_LOADED)), 1);
  EXPECT_EQ(rig.bus.openCount(), 0);
  EXPECT_EQ(l.isDriverLoaded(), 0);
  EXPECT_EQ(l.isPortOpen(), 0);

  // Legacy form: settings only, the table, addresses and path stay.
  CTrigParalPortWinIOqv old;
  ASSERT_EQ(load(ser(old), testsupport::keptBytes(WINIO_20061002)), 1);
  EXPECT_EQ(old.m_sStatus, CString("old"));
  EXPECT_EQ(old.m_nTestTrig, 42);
  EXPECT_EQ(old.m_nPin, 5);
  EXPECT_EQ(old.m_byTrigSize, 1);
  EXPECT_EQ(old.getPortCount(), 9);
  EXPECT_EQ(old.m_wPortAddress, 0x378);
  EXPECT_EQ(old.m_sPortPath, CString("\\\\.\\LPT1"));
  EXPECT_EQ(old.isDriverLoaded(), 0);
  EXPECT_EQ(rig.bus.openCount(), 0);
  EXPECT_EQ(rig.boxes.count(), 0u);

  // Wrong tag, other version (the ME driver's current and legacy ones among them).
  for (const auto& bad : {testsupport::keptBytes(ME_20141127), testsupport::keptBytes(ME_20141112)}) {
    CTrigParalPortWinIOqv x;
    EXPECT_EQ(load(ser(x), bad), 0);
    EXPECT_EQ(rig.boxes.last(), CString("CTrigParalPortWinIO9File:: wrong file format!"));
  }
  std::vector<BYTE> other = golden;
  other[36] = 0x99;  // version 20141127 -> another number
  CTrigParalPortWinIOqv x;
  EXPECT_EQ(load(ser(x), other), 0);
  EXPECT_EQ(rig.boxes.last(), CString("CTrigParalPortWinIO9File:: wrong file format!"));

  // Every cut of the archive throws to the caller, and the driver stays as it was.
  for (const auto& bytes : {golden, testsupport::keptBytes(WINIO_20061002)}) {
    for (size_t n = 0; n < bytes.size(); ++n) {
      CTrigParalPortWinIOqv cut;
      EXPECT_THROW(load(ser(cut), std::vector<BYTE>(bytes.begin(), bytes.begin() + n)), CArchiveException) << n;
      ASSERT_EQ(cut.getPortCount(), 9) << n;
      ASSERT_EQ(cut.m_sStatus, CString("Trigger Status")) << n;
      ASSERT_EQ(cut.m_nTestTrig, 1) << n;
    }
  }
}

TEST(TrigParalPortWinIOArchive, HugeTableCountIsRefusedWithoutAllocating) {
  PortRig rig;
  std::vector<BYTE> bytes = testsupport::keptBytes(WINIO_20141127);
  // The table count follows tag (36 bytes), version, and items 1-9 (with the 8-unit status).
  const size_t at = 36 + 4 + 4 + 1 + 4 + 1 + (4 + 2 * 8) + 1 + 1 + 4 + 4;
  ASSERT_EQ(bytes[at], 3);
  // A count the data cannot hold ends the archive before anything is allocated.
  for (int count : {0x7FFFFFFF, 1000}) {
    std::memcpy(&bytes[at], &count, 4);
    CTrigParalPortWinIOqv d;
    EXPECT_THROW(load([&](CArchive& ar) { return d.serialize(ar); }, bytes), CArchiveException) << count;
    EXPECT_EQ(d.getPortCount(), 9) << count;
  }
}
