// The direct-register driver on the fake register model: pulses and their hold, pin sends, byte
// access, refusals of undetected addresses, register reads, detection that writes nothing, trains
// on an absolute schedule, and the archive in every readable version.
#include "acquisition/ports/parallel_port_trig/TrigParalPortInpoutDll.h"

#include "ParallelFaceTestUtil.h"
#include "afxui/Dialog.h"
#include "afxui/DialogTemplate.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/ParallelFaceFixtures.inc"

using namespace parallel_face_testing;
using parport::Register;
using parport::testing::FakeParportBus;
using parport::testing::FakeParportTree;

namespace {

// Two ports let a test show not just that a write arrived but that the other port stayed
// untouched. Port 0 has an ECP block at 0x778, port 1 has none. The driver is the last member, so
// it is destroyed first and gives up its claim while the fake bus still exists.
class InpoutOnFakePort : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.addPort(0, 0x378, 0x778, "PCSPP,TRISTATE,COMPAT,ECP,DMA");
    tree.addPort(1, 0x278, 0, "PCSPP,TRISTATE,COMPAT");
    bus.registers(0);
    bus.registers(1);
  }
  // Returns whole access records, since the tests measure pulse lengths and schedules from their
  // tUs times; values() strips them down to the bytes.
  std::vector<parport::testing::Access> dataWrites(int index) {
    return bus.registers(index).accesses(Register::Data, true);
  }
  FakeParportTree tree;
  FakeParportBus bus;
  JumpClock clock;
  afx::ScopedClock useClock{clock};
  MessageRecorder boxes;
  CTrigParalPortInpoutDllqv driver;
};

std::vector<int> values(const std::vector<parport::testing::Access>& log) {
  std::vector<int> v;
  for (const auto& a : log) v.push_back(a.value);
  return v;
}

}  // namespace

TEST_F(InpoutOnFakePort, DefaultSendIsAPulseHeldForTheWaitTime) {
  ASSERT_EQ(driver.loadInpoutDll(), 1);
  EXPECT_EQ(driver.isPortOpen(), 1);
  EXPECT_EQ(driver.isDriverLoaded(), 1);
  EXPECT_EQ(driver.sendTrig(5), 1);
  const auto writes = dataWrites(0);
  ASSERT_EQ(values(writes), (std::vector<int>{0, 5, 0}));
  // The hold is the default pulse time of 2 ms. The test clock moves by sleeping alone, so the
  // difference is exact and needs no tolerance.
  EXPECT_EQ(writes[2].tUs - writes[1].tUs, 2000u);
  EXPECT_EQ(driver.m_bTrigSent, 1);
  EXPECT_EQ(driver.m_wLastTrig, 5);
  EXPECT_TRUE(dataWrites(1).empty());
}

TEST_F(InpoutOnFakePort, SendSettingsGiveTheirRegisterWrites) {
  // In pin mode the byte written is 1 shifted left by the pin, with the pin limited to 0 to 7: 3
  // gives 8, 9 becomes 7 and gives 128, -2 becomes 0 and gives 1. In raw mode the low byte is
  // kept, so 300 is written as 300 - 256 = 44. With reset off there is neither a clearing write
  // before the value nor one after it.
  struct Case {
    const char* what;
    int reset, tpdMode, pinMode, value;
    std::vector<int> writes;
    uint64_t holdUs;
  } cases[] = {
      {"count mode: no wait", 1, 1, 0, 5, {0, 5, 0}, 0},
      {"reset off: the value stays", 0, 0, 0, 5, {5}, 0},
      {"pin mode: pin 3", 1, 0, 1, 3, {0, 8, 0}, 2000},
      {"pin mode: 9 is pin 7", 1, 0, 1, 9, {0, 128, 0}, 2000},
      {"pin mode: -2 is pin 0", 1, 0, 1, -2, {0, 1, 0}, 2000},
      {"a value past a byte keeps its low byte", 1, 0, 0, 300, {0, 44, 0}, 2000},
  };
  ASSERT_EQ(driver.loadInpoutDll(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bus.registers(0).clearLog();
    driver.m_bTrigReset = static_cast<BYTE>(c.reset);
    driver.m_nTpdMode = c.tpdMode;
    driver.m_nTpdCount = 3;
    driver.setTrigValue2PinMode(c.pinMode);
    EXPECT_EQ(driver.sendTrig(c.value), 1);
    const auto writes = dataWrites(0);
    EXPECT_EQ(values(writes), c.writes);
    // With reset off there is one write and so no pulse to measure.
    if (writes.size() == 3) {
      EXPECT_EQ(writes[2].tUs - writes[1].tUs, c.holdUs);
    }
  }
}

TEST_F(InpoutOnFakePort, ByteAccessWritesAtTheByteAddress) {
  // Byte access and its address are set before the load, because the load claims the port for the
  // address in use then. The ordinary port address is left alone, and the empty log of port 0
  // shows that it plays no part.
  driver.m_nByteAccess = 1;
  driver.m_wByteAddress = 0x278;
  ASSERT_EQ(driver.loadInpoutDll(), 1);
  EXPECT_EQ(driver.sendTrig(6), 1);
  EXPECT_EQ(values(dataWrites(1)), (std::vector<int>{0, 6, 0}));
  EXPECT_TRUE(dataWrites(0).empty());
}

TEST_F(InpoutOnFakePort, AnAddressTheKernelDidNotDetectIsNeverWritten) {
  // A typed address, such as an ISA card's 0x3BC, reaches no register.
  driver.setParallelPortAddress(0x3BC);
  EXPECT_EQ(driver.loadInpoutDll(), 0);
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"loading 64 InpOut Dll and Driver failed!?"}));
  EXPECT_EQ(driver.sendTrig(3), 0);
  EXPECT_EQ(driver.m_bTrigSent, 0);
  EXPECT_EQ(driver.writeParPortData(7), 0);
  EXPECT_EQ(driver.isPortOpen(), 0);
  // The refusal comes before any device is opened, so the open count stays at zero as well as the
  // register log.
  EXPECT_EQ(bus.openCount(), 0);
  EXPECT_TRUE(bus.registers(0).log().empty());

  // Claimed at 0x378, then pointed elsewhere: the writes are refused, not redirected.
  driver.setParallelPortAddress(0x378);
  ASSERT_EQ(driver.loadInpoutDll(), 1);
  driver.setParallelPortAddress(0x278);
  EXPECT_EQ(driver.sendTrig(3), 0);
  // Neither port sees the value: not the one that is claimed, nor the one the address now names.
  EXPECT_TRUE(dataWrites(0).empty());
  EXPECT_TRUE(dataWrites(1).empty());
}

TEST_F(InpoutOnFakePort, ANoPortMachineRefusesEverything) {
  FakeParportTree empty;  // discovery now sees no ports
  CTrigParalPortInpoutDllqv lone;
  EXPECT_EQ(lone.loadInpoutDll(), 0);
  EXPECT_EQ(lone.sendTrig(3), 0);
  short s = 9;
  UINT u = 9;
  EXPECT_EQ(lone.readTrig(s), 0);
  EXPECT_EQ(lone.readTrig(u), 0);
  // A failed read leaves both outputs as they were, so the 9 put in beforehand survives.
  EXPECT_EQ(s, 9);
  EXPECT_EQ(u, 9u);
  EXPECT_EQ(lone.readParPortStatus(), 0);
  std::string expected = "\n";
  // The check walks LPT0 to LPT8 and reports each of the nine names, even when there is no port at
  // all.
  for (int n = 0; n <= 8; ++n)
    expected += "Failed to open parallel port: \\\\.\\LPT" + std::to_string(n) + ", Error:2 (No parallel port) \n";
  expected += "\n Total opened ports:0 \n";
  EXPECT_EQ(lone.checkPortSettings().toUtf8(), expected);
}

TEST_F(InpoutOnFakePort, RegisterReadsShowThePinLevels) {
  ASSERT_EQ(driver.loadInpoutDll(), 1);
  auto& regs = bus.registers(0);
  regs.setStatusPins(0x88);  // BUSY and ERROR high
  // BUSY is bit 7 (0x80) and ERROR is bit 3 (0x08); together they make 0x88, which the driver
  // hands on unchanged.
  EXPECT_EQ(driver.readParPortStatus(), 0x88);
  EXPECT_EQ(driver.writeParPortData(0x5A), 1);
  EXPECT_EQ(driver.readParPortData(), 0x5A);
  short s = 0;
  UINT u = 0;
  EXPECT_EQ(driver.readTrig(s), 0x5A);
  EXPECT_EQ(driver.readTrig(u), 0x5A);
  EXPECT_EQ(u, 0x5Au);
  regs.writeControl(0x04);  // INIT high only: pins 0x04 ^ 0x0B
  // The control port inverts strobe, autofeed and select, the bits of 0x0B. The written 0x04
  // therefore stands on the pins as 0x0F, and it is this level that the driver reports.
  EXPECT_EQ(driver.readParPortCtl(), regs.controlPins());
}

TEST_F(InpoutOnFakePort, DetectionReportsTheKernelsPortsAndWritesNothing) {
  // The list of found ports is static and shared by all drivers in the process, so earlier tests
  // may have filled it. The test counts from the present size and expects its own two records at
  // the end.
  const INT_PTR before = CTrigParalPort::s_foundPortSets.GetSize();
  const CString report = driver.checkPortSettings();
  std::string expected = "\nFailed to open parallel port: \\\\.\\LPT0, Error:2 (No parallel port) \n";
  // parport0 is reported as LPT1, so LPT0 fails. Type 3 is the port with ECP and type 1 the one
  // without. The ECP mode stays -1 even for type 3, as raw reads are not allowed here. An entry
  // for a found port has no line end, so the next entry follows on the same line.
  expected += "Open parallel port:\\\\.\\LPT1 ok\n baseAddress:378; Type:3 ECPMode:-1";
  expected += "Open parallel port:\\\\.\\LPT2 ok\n baseAddress:278; Type:1 ECPMode:-1";
  for (int n = 3; n <= 8; ++n)
    expected += "Failed to open parallel port: \\\\.\\LPT" + std::to_string(n) + ", Error:2 (No parallel port) \n";
  expected += "\n Total opened ports:2 \n";
  EXPECT_EQ(report.toUtf8(), expected);
  EXPECT_TRUE(bus.registers(0).log().empty());
  EXPECT_TRUE(bus.registers(1).log().empty());
  EXPECT_EQ(bus.openCount(), 0);
  ASSERT_EQ(CTrigParalPort::s_foundPortSets.GetSize(), before + 2);
  const CParallelPortSettingsqv& found = CTrigParalPort::s_foundPortSets[before + 1];
  EXPECT_EQ(found.m_wBaseAddress, 0x278);
  EXPECT_EQ(found.m_nType, 1);
  EXPECT_EQ(found.m_sName, CString("\\\\.\\LPT2"));

  CParallelPortSettingsqv rec;
  // For an address without a detected port the call returns 0, and the record reads type -1 and
  // base address 0.
  EXPECT_EQ(driver.detectParPort(0x3BC, rec), 0);
  EXPECT_EQ(rec.m_nType, -1);
  EXPECT_EQ(rec.m_wBaseAddress, 0);
  EXPECT_TRUE(bus.registers(0).log().empty());
}

TEST_F(InpoutOnFakePort, TrainsKeepTheirAbsoluteSchedule) {
  ASSERT_EQ(driver.loadInpoutDll(), 1);
  int v = 7;
  EXPECT_EQ(driver.testAllTrigger(v, 500, false, 1, 5, nullptr), 1);
  std::vector<parport::testing::Access> sends;
  // Each pulse is logged as 0, 7, 0; dropping the zeros leaves one record per trigger, timed at
  // the moment its value reached the register.
  for (const auto& a : dataWrites(0))
    if (a.value != 0) sends.push_back(a);
  ASSERT_EQ(sends.size(), 500u);
  for (size_t k = 0; k < sends.size(); ++k) {
    ASSERT_EQ(sends[k].value, 7);
    // Trigger k must start exactly k * 5 ms after the first. Each send also holds its pulse for 2
    // ms, so a loop that slept a full 5 ms after each send would take 7 ms per round and be 998 ms
    // late at trigger 499.
    ASSERT_EQ(sends[k].tUs - sends[0].tUs, k * 5000) << "trigger " << k;
  }
  EXPECT_EQ(v, 7);

  // With step the values are clamped into range before each send: 254 is the top.
  bus.registers(0).clearLog();
  v = 250;
  driver.testAllTrigger(v, 4, true, 2, 5, nullptr);
  std::vector<int> stepped;
  for (const auto& a : dataWrites(0))
    if (a.value != 0) stepped.push_back(a.value);
  // Counting up by 2 from 250 gives 252 and 254; the next value, 256, is cut back to 254, so the
  // last trigger repeats the one before.
  EXPECT_EQ(stepped, (std::vector<int>{250, 252, 254, 254}));
}

TEST_F(InpoutOnFakePort, FreeReleasesThePortForTheNextUser) {
  ASSERT_EQ(driver.loadInpoutDll(), 1);
  EXPECT_EQ(bus.claimedCount(), 1);
  EXPECT_EQ(driver.freeInpoutDll(), 1);
  EXPECT_EQ(bus.claimedCount(), 0);
  EXPECT_EQ(driver.isPortOpen(), 0);
  EXPECT_EQ(driver.sendTrig(1), 0);
  {
    // A second driver takes the same port while the first, already freed, is still alive. Nobody
    // frees it explicitly, so the count after the block depends on its destructor.
    CTrigParalPortInpoutDllqv scoped;
    ASSERT_EQ(scoped.loadInpoutDll(), 1);
  }
  EXPECT_EQ(bus.claimedCount(), 0);  // destruction releases
}

namespace {

// Raw port I/O allowed (root and the opt-in) with the accesses logged instead of made.
struct RawIoStandIn {
  // The hooks are process-wide and the lambdas hold this, so the object must stay where it was
  // built for as long as they are installed. The destructor sets them to null and false and does
  // not bring back earlier ones, so two of these must not be nested.
  RawIoStandIn() {
    parport::setRootCheck([] { return true; });
    parport::setRawPortIoOptIn(true);
    const parport::RawPortAccess access{[this](uint16_t a, uint8_t& v) {
                                          reads.push_back(a);
                                          v = inValue;
                                          return 1;
                                        },
                                        [this](uint16_t a, uint8_t v) {
                                          writes.push_back({a, v});
                                          return 1;
                                        }};
    parport::setRawPortAccess(&access);
  }
  ~RawIoStandIn() {
    parport::setRawPortAccess(nullptr);
    parport::setRawPortIoOptIn(false);
    parport::setRootCheck(nullptr);
  }
  uint8_t inValue = 0;
  std::vector<uint16_t> reads;
  std::vector<std::pair<uint16_t, uint8_t>> writes;
};

}  // namespace

TEST_F(InpoutOnFakePort, AnEcpPortsModeComesFromItsEcrWhereRawReadsAreAllowed) {
  RawIoStandIn raw;
  // The mode is the top three bits of the ECR; the low five bits are the same in all cases and
  // must not matter. Fields 0, 1 and 3 are reported as they are, 5 gives -1, 6 gives 5 and 7 gives
  // 6. For example 0xD5 >> 5 is 6, reported as 5.
  struct Case {
    uint8_t ecr;
    int mode;
  } cases[] = {{0x15, 0}, {0x35, 1}, {0x75, 3}, {0xB5, -1}, {0xD5, 5}, {0xF5, 6}};
  for (const Case& c : cases) {
    raw.inValue = c.ecr;
    raw.reads.clear();
    // A new record for each case, so a mode left from the case before cannot pass for a result.
    CParallelPortSettingsqv rec;
    ASSERT_EQ(driver.detectParPort(0x378, rec), 1);
    EXPECT_EQ(rec.m_nType, 3);
    EXPECT_EQ(rec.m_nEcpMode, c.mode) << std::hex << int(c.ecr);
    // The ECR lies two above the start of the ECP block, 0x778 + 2 = 0x77A, and one read of it is
    // all the raw access that detection makes.
    EXPECT_EQ(raw.reads, (std::vector<uint16_t>{0x77A})) << "the ECR of the kernel's ECR block";
  }
  // A port without ECP reads no ECR; nothing is ever written.
  raw.reads.clear();
  CParallelPortSettingsqv spp;
  ASSERT_EQ(driver.detectParPort(0x278, spp), 1);
  EXPECT_EQ(spp.m_nEcpMode, -1);
  EXPECT_TRUE(raw.reads.empty());
  EXPECT_TRUE(raw.writes.empty());
  EXPECT_TRUE(bus.registers(0).log().empty());
  // The port check reports the mode too (the stand-in's ECR now holds field 7).
  EXPECT_NE(driver.checkPortSettings().Find(CString("baseAddress:378; Type:3 ECPMode:6")), -1);
}

TEST_F(InpoutOnFakePort, BeepProgramsTheTimerAndGatesTheSpeakerWhereRawIoIsAllowed) {
  RawIoStandIn raw;
  raw.inValue = 0x30;
  EXPECT_EQ(driver.beep(0x1234), 1);
  // The argument is the timer divisor itself. 0xB6 on port 0x43 sets up channel 2 for a square
  // wave and a divisor sent low byte first, so 0x1234 goes out as 0x34, then 0x12. Port 0x61 is
  // read first so that its other bits survive: 0x30 | 0x03 = 0x33.
  EXPECT_EQ(raw.writes, (std::vector<std::pair<uint16_t, uint8_t>>{{0x43, 0xB6}, {0x42, 0x34}, {0x42, 0x12},
                                                                      {0x61, 0x33}}));
  EXPECT_EQ(raw.reads, (std::vector<uint16_t>{0x61}));
  raw.writes.clear();
  raw.inValue = 0x33;
  EXPECT_EQ(driver.stopBeep(), 1);
  // Stopping clears just the two speaker bits, so 0x33 goes back to 0x30 and the rest of the port
  // keeps its state.
  EXPECT_EQ(raw.writes, (std::vector<std::pair<uint16_t, uint8_t>>{{0x61, 0x30}}));
}

TEST_F(InpoutOnFakePort, BeepNeedsRawIoAndReportsTheRefusal) {
  // Nothing has to be restored afterwards, since false is also what RawIoStandIn leaves behind.
  parport::setRawPortIoOptIn(false);
  EXPECT_EQ(driver.beep(1193), 0);
  EXPECT_EQ(driver.stopBeep(), 0);
}

TEST_F(InpoutOnFakePort, TheOpenSetupDialogGetsLoadLinesAndTheStatusText) {
  afxui::DialogTemplate t;
  t.id = 29873;
  t.caption = "Setup stand-in";
  t.cx = 100;
  t.cy = 40;
  afxui::registerDialogTemplate(t);
  CDialog dlg(29873);
  ASSERT_TRUE(dlg.Create(29873));
  dlg.ShowWindow(SW_SHOW);
  CTrigParalPort::setDlg4Debug(&dlg);
  auto drain = [] {
    std::vector<std::string> lines;
    // An empty string means that the queue has run dry, so the loop ends at the first one.
    for (CString l = CTrigParalPort::takeDebugInfo(); !l.IsEmpty(); l = CTrigParalPort::takeDebugInfo())
      lines.push_back(l.toUtf8());
    return lines;
  };
  // The queue is static, so lines left by earlier tests are thrown away before the load is
  // watched.
  drain();
  ASSERT_EQ(driver.loadInpoutDll(), 1);
  // The load frees first, which explains the free line ahead of the load line. The port address is
  // printed in decimal here: 888 is 0x378.
  EXPECT_EQ(drain(), (std::vector<std::string>{"Free Inpout  Lib: ok \n",
                                               "load driver:ok \n load Inpout64bit Dll: Ok \n get Outport:888 ok\n"}));
  driver.m_sStatus = "";
  EXPECT_EQ(driver.sendTrig(5), 1);
  driver.setTrigValue2PinMode(1);
  EXPECT_EQ(driver.sendTrig(3), 1);
  driver.setTrigValue2PinMode(0);
  driver.m_nTpdTime = 0;
  EXPECT_EQ(driver.sendTrig(6), 1);
  driver.m_nTpdTime = 2;
  driver.freeInpoutDll();
  drain();
  // The driver is already freed and the send fails, yet the status below has a fourth entry for
  // it: the text is added whether or not the send succeeds. Pin sends add the same text as raw
  // pulses, so the status cannot tell them apart.
  EXPECT_EQ(driver.sendTrig(7), 0);
  EXPECT_EQ(driver.m_sStatus.toUtf8(), "Sending trigger (pulse:2)... \nSending trigger (pulse:2)... \n"
                                       "Sending trigger (No TPD)... \nSending trigger (pulse:2)... \n");
  // The dialog pointer is static and the dialog a local, so it is withdrawn before the window
  // goes; otherwise later drivers would find a pointer to a dead dialog.
  CTrigParalPort::setDlg4Debug(nullptr);
  dlg.DestroyWindow();
}

TEST_F(InpoutOnFakePort, EachSendWritesItsDebugLine) {
  afxui::DialogTemplate t;
  t.id = 29874;
  t.caption = "Setup stand-in";
  t.cx = 100;
  t.cy = 40;
  afxui::registerDialogTemplate(t);
  CDialog dlg(29874);
  ASSERT_TRUE(dlg.Create(29874));
  dlg.ShowWindow(SW_SHOW);
  ASSERT_EQ(driver.loadInpoutDll(), 1);
  CTrigParalPort::setDlg4Debug(&dlg);
  // The cases with a loaded driver have to come first: the loop frees the driver at the first
  // unloaded case and does not load it again. The spacing inside the texts is uneven and is
  // compared exactly.
  struct Case {
    int pinMode;
    DWORD tpdTime;
    int byteAccess;
    bool loaded;
    int value;
    const char* line;
  } cases[] = {
      {0, 2, 0, true, 5, "Inpout send Trig Result  (Raw, pulse duration:2):5->0x378 ::Ok\n"},
      {0, 2, 1, true, 5, "Inpout send Trig Result (polarity,Raw, pulse duration:2):5->0x378 ::Ok\n"},
      {0, 0, 0, true, 6, "Inpout send Trig  (Raw):6->0x378 ::Ok\n"},
      {0, 0, 1, true, 6, "Inpout send Trig (Raw):6->0x378 ::Ok\n"},
      {1, 2, 0, true, 3, "Inpout send Trig pin (pulse):0x378 3 \n"},
      {1, 0, 0, true, 3, "Inpout send Trig pin:0x378 3 \n"},
      {0, 2, 0, false, 7, "Inpout send Trig (Raw, pulse duration:2):7->0x378 :: failed\n"},
      {0, 0, 0, false, 7, "Inpout send Trig (Raw):7->0x378 :: failed\n"},
      {0, 0, 1, false, 7, "Inpout send Trig (Raw):7->0x378 ::failed\n"},
      {1, 2, 0, false, 3, "Inpout send Trig pin (pulse):0x378 3 failed?!\n"},
      {1, 0, 0, false, 3, "Inpout send Trig pin:0x378 3 failed?!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    if (!c.loaded) driver.freeInpoutDll();
    // Emptied after the free and before the send, so that the next line taken is the one this send
    // wrote.
    while (!CTrigParalPort::takeDebugInfo().IsEmpty()) {
    }
    driver.setTrigValue2PinMode(c.pinMode);
    driver.m_nTpdTime = c.tpdTime;
    driver.m_nByteAccess = c.byteAccess;
    EXPECT_EQ(driver.sendTrig(c.value), c.loaded ? 1 : 0);
    EXPECT_EQ(CTrigParalPort::takeDebugInfo().toUtf8(), c.line);
  }
  CTrigParalPort::setDlg4Debug(nullptr);
  dlg.DestroyWindow();
}

// A hidden dialog still gets the plain sends' lines but not the pulse lines; with none set, a
// send leaves the debug text and queue as they were.
TEST_F(InpoutOnFakePort, DebugLinesFollowTheDialogsPresenceAndVisibility) {
  afxui::DialogTemplate t;
  t.id = 29875;
  t.caption = "Setup stand-in";
  t.cx = 100;
  t.cy = 40;
  afxui::registerDialogTemplate(t);
  CDialog dlg(29875);
  ASSERT_TRUE(dlg.Create(29875));
  ASSERT_EQ(driver.loadInpoutDll(), 1);
  CTrigParalPort::setDlg4Debug(&dlg);
  dlg.ShowWindow(SW_HIDE);
  // The dialog was hidden, not destroyed, and remains the registered one. Old lines are removed
  // first so that the checks below see nothing but what these sends add.
  while (!CTrigParalPort::takeDebugInfo().IsEmpty()) {
  }
  driver.m_nTpdTime = 0;
  EXPECT_EQ(driver.sendTrig(6), 1);
  EXPECT_EQ(CTrigParalPort::takeDebugInfo().toUtf8(), "Inpout send Trig  (Raw):6->0x378 ::Ok\n");
  driver.m_nTpdTime = 2;
  EXPECT_EQ(driver.sendTrig(5), 1);
  EXPECT_TRUE(CTrigParalPort::takeDebugInfo().IsEmpty()) << "a pulse line goes to a visible dialog only";
  // getDebugInfo returns the last text and does not depend on the queue: the line was taken from
  // the queue above and is still readable here. A pulse sent while the dialog is hidden therefore
  // changes neither of the two.
  EXPECT_EQ(CTrigParalPort::getDebugInfo().toUtf8(), "Inpout send Trig  (Raw):6->0x378 ::Ok\n");

  CTrigParalPort::setDlg4Debug(nullptr);
  driver.m_nTpdTime = 0;
  EXPECT_EQ(driver.sendTrig(9), 1);
  EXPECT_TRUE(CTrigParalPort::takeDebugInfo().IsEmpty());
  EXPECT_EQ(CTrigParalPort::getDebugInfo().toUtf8(), "Inpout send Trig  (Raw):6->0x378 ::Ok\n");
  dlg.DestroyWindow();
}

// Archives.

TEST(TrigParalPortInpoutDllArchive, AFreshDriverStoresTheGoldenBytes) {
  // Storing needs no port, so the archive tests do without the fixture. The bytes fix both the
  // layout and the default value of each stored field.
  CTrigParalPortInpoutDllqv driver;
  int result = 0;
  const std::vector<BYTE> bytes = store(driver, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(bytes, bytesOf(kInpoutDefault20150329, sizeof(kInpoutDefault20150329)));
}

TEST(TrigParalPortInpoutDllArchive, EveryReadableVersionLoads) {
  // Fields that a version lacks keep the values of a fresh driver: mode 0, count 3 and time 2. The
  // middle version brings the time 9 alone, the newest all three settings.
  struct Case {
    const char* what;
    const unsigned char* data;
    size_t size;
    int tpdMode, tpdCount;
    DWORD tpdTime;
  } cases[] = {
      {"20150329", kInpoutDistinct20150329, sizeof(kInpoutDistinct20150329), 1, 6, 9},
      {"20150122: pulse time only", kInpoutDistinct20150122, sizeof(kInpoutDistinct20150122), 0, 3, 9},
      {"20141127: pulse settings kept", kInpoutDistinct20141127, sizeof(kInpoutDistinct20141127), 0, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTrigParalPortInpoutDllqv driver;
    ASSERT_EQ(load(driver, bytesOf(c.data, c.size)), 1);
    EXPECT_EQ(driver.m_nTpdMode, c.tpdMode);
    EXPECT_EQ(driver.m_nTpdCount, c.tpdCount);
    EXPECT_EQ(driver.m_nTpdTime, c.tpdTime);
    EXPECT_EQ(driver.m_bTrigReset, 0);
    EXPECT_EQ(driver.m_nTrigValue2PinMode, 1);
    // The text holds an accented Latin letter and a Chinese character, so it shows that strings
    // survive beyond plain ASCII.
    EXPECT_EQ(driver.m_sStatus, CString("st\u00e9 \u4e2d"));
    ASSERT_EQ(driver.getPortCount(), 2);  // the missing slot is skipped
    ASSERT_NE(driver.getPortSet(1), nullptr);
    EXPECT_EQ(driver.getPortSet(1)->m_wBaseAddress, 0xE800);
    EXPECT_EQ(driver.getPortSet(1)->m_nEcpMode, 1);
    EXPECT_EQ(driver.m_wPortAddress, 0xE800);
    EXPECT_EQ(driver.m_wByteAddress, 0x3BC);
    EXPECT_EQ(driver.m_sPortPath, CString("/dev/parport0"));
    EXPECT_EQ(driver.m_byTrigSize, 1);
    EXPECT_EQ(driver.m_dwPinTrig[7], 22u);
    EXPECT_EQ(driver.m_wPinTrig[7], 37);
    EXPECT_EQ(driver.m_nTestTrig, 77);
    EXPECT_EQ(driver.m_wLastTrig, 0xBEEF);
    EXPECT_EQ(driver.m_nByteAccess, 1);
    EXPECT_EQ(driver.m_sPortList, CString("lp list"));
  }
}

TEST(TrigParalPortInpoutDllArchive, StoringAgainKeepsEveryFieldAndDropsTheMissingSlot) {
  CTrigParalPortInpoutDllqv driver;
  ASSERT_EQ(load(driver, bytesOf(kInpoutDistinct20150329, sizeof(kInpoutDistinct20150329))), 1);
  EXPECT_EQ(store(driver), bytesOf(kInpoutDistinctStored20150329, sizeof(kInpoutDistinctStored20150329)));
}

TEST(TrigParalPortInpoutDllArchive, TheLegacyFormFillsItsFieldsOnly) {
  CTrigParalPortInpoutDllqv driver;
  // The port table and address are changed before the load so that there is something to lose:
  // afterwards the count is still 10 and the port address still 0x3BC.
  driver.setNewPPort(8, 0x3BC, "\\\\.\\LPT3");
  ASSERT_EQ(load(driver, bytesOf(kInpoutLegacy20141112, sizeof(kInpoutLegacy20141112))), 1);
  EXPECT_EQ(driver.m_sStatus, CString("legacy"));
  EXPECT_EQ(driver.m_nTestTrig, 42);
  EXPECT_EQ(driver.m_nPin, 5);
  EXPECT_EQ(driver.m_wLastTrig, 0x1234);
  EXPECT_EQ(driver.m_wByteAddress, 0x3BC);
  EXPECT_EQ(driver.m_byTrigSize, 1);
  EXPECT_EQ(driver.getPortCount(), 10);  // the port table is not emptied
  EXPECT_EQ(driver.m_wPortAddress, 0x3BC);
}

TEST(TrigParalPortInpoutDllArchive, LoadingOpensNothing) {
  FakeParportTree tree;
  // The port really exists in the fake tree, so an attempt to open it during the load would show
  // in the open count and not just fail unnoticed.
  tree.addPort(0, 0x378, 0, "PCSPP,TRISTATE");
  FakeParportBus bus;
  bus.registers(0);
  CTrigParalPortInpoutDllqv driver;
  ASSERT_EQ(load(driver, bytesOf(kInpoutOpenFlags20150329, sizeof(kInpoutOpenFlags20150329))), 1);
  EXPECT_EQ(bus.openCount(), 0);
  EXPECT_EQ(driver.isPortOpen(), 0);
  EXPECT_EQ(driver.m_nDriverLoaded, 0);
  EXPECT_EQ(driver.m_bPortOpen, 0);
  EXPECT_TRUE(bus.registers(0).log().empty());
}

TEST(TrigParalPortInpoutDllArchive, DamageThrowsAndLeavesTheDriver) {
  MessageRecorder boxes;
  const std::vector<BYTE> fresh = [] {
    CTrigParalPortInpoutDllqv d;
    return store(d);
  }();
  const std::vector<BYTE> versions[] = {
      bytesOf(kInpoutDistinct20150329, sizeof(kInpoutDistinct20150329)),
      bytesOf(kInpoutDistinct20150122, sizeof(kInpoutDistinct20150122)),
      bytesOf(kInpoutDistinct20141127, sizeof(kInpoutDistinct20141127)),
      bytesOf(kInpoutLegacy20141112, sizeof(kInpoutLegacy20141112)),
  };
  for (const std::vector<BYTE>& good : versions) {
    for (size_t n = 0; n < good.size(); ++n) {
      // A new driver for each cut, so one failed load cannot hide or add to the damage of another.
      // Storing it afterwards and comparing with a fresh driver checks all stored fields at once.
      CTrigParalPortInpoutDllqv driver;
      const std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
      ASSERT_EQ(load(driver, cut), -1) << "cut at " << n << " of " << good.size();  // the archive threw
      ASSERT_EQ(store(driver), fresh) << "cut at " << n << " of " << good.size();
    }
  }
  CTrigParalPortInpoutDllqv driver;
  EXPECT_EQ(load(driver, bytesOf(kInpoutHugeCount, sizeof(kInpoutHugeCount))), -1);  // thrown before allocating
  // The same driver goes on to the next check, so it must still be as new after the refused count.
  EXPECT_EQ(store(driver), fresh);
  boxes.texts.clear();
  EXPECT_EQ(load(driver, bytesOf(kInpoutBadVersion, sizeof(kInpoutBadVersion))), 0);
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"CTrigParalPortInpoutDll09File:: wrong file format!"}));
}
