// The parallel trigger facade: answers without a driver, mode selection, the active driver's
// sends and port table, the printer mode, the test of the printer port, and the archive with its
// nested driver archives (settings only, nothing opened; damage leaves the facade as it was).
#include "acquisition/ports/parallel_port_trig/ParallelPortTrigFace.h"

#include "ParallelFaceTestUtil.h"
#include "acquisition/ports/parallel_port_trig/TrigParalPortInpoutDll.h"
#include "acquisition/ports/parallel_port_trig/TrigParalPortMe.h"
#include "acquisition/ports/parallel_port_trig/TrigParalPortWinIO.h"
#include "acquisition/ports/parallel_port_trig/UsbParallelPrint.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "fixtures/ParallelFaceFixtures.inc"

using namespace parallel_face_testing;
using parport::Register;
using parport::testing::FakeParportBus;
using parport::testing::FakeParportTree;
using parport::testing::FifoPrinter;

// A facade alone owns its drivers: no copy can share them.
static_assert(!std::is_copy_constructible_v<CParallelPortTrigFaceqv>);
static_assert(!std::is_copy_assignable_v<CParallelPortTrigFaceqv>);

namespace {

// Members are destroyed in reverse order, so face goes first and its drivers let go of the port
// while the fake bus, the tree and the clock still exist. Keep face last, and keep clock ahead of
// useClock, which refers to it.
class FaceOnFakePort : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.addPort(0, 0x378, 0, "PCSPP,TRISTATE,COMPAT");
    bus.registers(0);
  }
  // The values written to the data register of port 0, in order and without their times. The log
  // keeps growing through a test, so a caller that wants one step's writes clears it first.
  std::vector<int> dataWrites() {
    std::vector<int> v;
    for (const auto& a : bus.registers(0).accesses(Register::Data, true)) v.push_back(a.value);
    return v;
  }
  FakeParportTree tree;
  FakeParportBus bus;
  JumpClock clock;
  afx::ScopedClock useClock{clock};
  MessageRecorder boxes;
  CParallelPortTrigFaceqv face;
};

}  // namespace

// Mode 1 is set from the start although no driver object exists, so each call falls back to a
// fixed answer. setParPortAddressCrnt returns the address it was given, and the status is "*", not
// the empty text that cleanPortStatus leaves. None of this may raise a message box.
TEST_F(FaceOnFakePort, ANewFacadeHasNoDriverToAnswer) {
  EXPECT_EQ(face.getMode(), 1);
  EXPECT_EQ(face.sendTrig(5), 0);
  EXPECT_EQ(face.isPortOpen(), 0);
  EXPECT_EQ(face.getPortStatus(), CString("*"));
  EXPECT_EQ(face.getParallelPortName(), CString("Unknown Mode?!"));
  EXPECT_EQ(face.getPortSetting(), CString("Wrong ParPort Mode \n"));
  EXPECT_EQ(face.getPortInfo(), CString("IOPD\n"));
  EXPECT_EQ(face.setParallelPort(1), 0u);
  EXPECT_EQ(face.getParallelPortAddress(), 0);
  EXPECT_EQ(face.setParPortAddressCrnt(0x278), 0x278u);
  EXPECT_EQ(face.getTrigParalPort02Basic(), nullptr);
  UINT v = 9;
  EXPECT_EQ(face.readTrig(v), 0);
  int train = 1;
  EXPECT_EQ(face.testAllTrigger(train, 3, false, 1, 5, nullptr), 0);
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(FaceOnFakePort, SelectingAModeMakesItsDriverAndOpensNothing) {
  // -1 keeps the current mode, here 1, and still creates the driver that belongs to it.
  EXPECT_EQ(face.selectParalPortMode(-1), 1);
  EXPECT_EQ(face.getMode(), 1);
  ASSERT_NE(face.m_pInpout, nullptr);
  EXPECT_EQ(face.getTrigParalPort02Basic(), face.m_pInpout.get());
  EXPECT_EQ(bus.openCount(), 0);
  // The addresses come from the driver's own port table, not from detection: index 1 answers 0x278
  // although the fake tree has a single port, at 0x378. An index past the table, such as 20,
  // answers with all bits set.
  EXPECT_EQ(face.setParallelPort(1), 0x278u);
  EXPECT_EQ(face.setParallelPort(20), 0xFFFFFFFFu);
  EXPECT_EQ(face.getParPorAddresCrnt(0), 0x378u);

  // An unknown mode costs one message box and changes nothing: the mode stays 1.
  EXPECT_EQ(face.selectParalPortMode(7), 0);
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Unknow Paral port Mode!?"}));
  EXPECT_EQ(face.getMode(), 1);

  EXPECT_EQ(face.selectParalPortMode(3), 1);
  EXPECT_EQ(face.getMode(), 3);
  EXPECT_NE(face.m_pInpout, nullptr);  // the other drivers live on
  // The text starts with the tag of the active mode, followed by lines for each driver that
  // exists, active or not. That is why Inpout is listed while mode 3 is selected.
  EXPECT_EQ(face.getPortInfo(), CString("PRTIO\nInpout created \nPrnPort created \n"));
}

TEST_F(FaceOnFakePort, ConnectSendsThroughTheActiveDriver) {
  ASSERT_EQ(face.initPPTrig(), 1);
  EXPECT_EQ(face.isPortOpen(), 1);
  EXPECT_EQ(face.getPortInfo(), CString("IOPD\nInpout created \nInpout driver loaded \nInpout port opened \n"));
  EXPECT_EQ(face.sendTrig(5), 1);
  // One send makes three writes: the lines are cleared, the value is set, and the lines are
  // cleared again. writePortData below sets the byte without a reset, so 0x21 can still be read
  // back.
  EXPECT_EQ(dataWrites(), (std::vector<int>{0, 5, 0}));
  EXPECT_EQ(face.writePortData(0x21), 1);
  EXPECT_EQ(face.readParPortData(), 0x21);
  // Connecting again closes first: one claim at a time.
  ASSERT_EQ(face.initPPTrig(), 1);
  EXPECT_EQ(bus.claimedCount(), 1);
  EXPECT_EQ(face.closePort(), 1);
  EXPECT_EQ(face.isPortOpen(), 0);
  EXPECT_EQ(bus.claimedCount(), 0);
  EXPECT_EQ(face.sendTrig(5), 0);
  EXPECT_EQ(face.cleanPortStatus(), 1);
  EXPECT_EQ(face.getPortStatus(), CString(""));
}

TEST_F(FaceOnFakePort, ThePrinterModeHasNoInput) {
  ASSERT_EQ(face.selectParalPortMode(3), 1);
  CString info = "Port information:\n";
  face.m_psPortInfo = &info;
  UINT v = 0;
  EXPECT_EQ(face.readTrig(v), 0);
  // The output becomes 1 even though the read failed with 0, so a caller has to go by the return
  // value and not by v.
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(info, CString("Port information:\n\n No Input information from Print-port (USB To Parallel) \n"));
  // info is a local of this test and face outlives it, so the pointer is taken back before it can
  // dangle.
  face.m_psPortInfo = nullptr;
  EXPECT_EQ(face.readParPortStatus(), 0);
  EXPECT_EQ(face.writePortData(1), 0);
}

TEST_F(FaceOnFakePort, ThePrinterPortTestRunsOnTheStoredPrinter) {
  const std::string path = tree.addPrinterFifo(2);
  FifoPrinter fifo(path);
  ASSERT_EQ(face.selectParalPortMode(3), 1);
  face.m_pUsbPrint->m_sPrinterName = "lp2";
  face.m_pUsbPrint->m_bTrigReset = 0;
  // The name passed in does not choose the printer; m_sPrinterName does. Two sends starting at 3
  // with step 1 give the values 3 and 4, each written as a four-byte integer with the low byte
  // first, hence eight bytes.
  EXPECT_EQ(face.testPorts("ignored", 3, 2, true, 1, 5), 1);
  ASSERT_TRUE(fifo.waitForBytes(8));
  EXPECT_EQ(fifo.bytes(), (std::vector<uint8_t>{3, 0, 0, 0, 4, 0, 0, 0}));
  EXPECT_EQ(face.isPortOpen(), 0);  // closed after the test

  // Connect in printer mode: the first printer, then a trigger.
  ASSERT_EQ(face.initPPTrig(), 1);
  EXPECT_EQ(face.sendTrig(9), 1);
  // The count runs from the creation of the fifo: eight bytes from the port test plus four for the
  // trigger 9.
  ASSERT_TRUE(fifo.waitForBytes(12));
  face.m_pUsbPrint->m_sPrinterName = "lp5";
  EXPECT_EQ(face.testPorts("lp2", 3, 2, true, 1, 5), 0);  // the stored printer is not there
}

// Archives.

TEST_F(FaceOnFakePort, StoringWritesTheModeAndThePresentDrivers) {
  ASSERT_EQ(face.selectParalPortMode(1), 1);
  int result = 0;
  // Mode 1 created a single driver, so the archive holds the mode and one nested driver archive.
  // Comparing whole byte arrays pins the layout, and any change to the format shows up here.
  EXPECT_EQ(store(face, &result), bytesOf(kFaceInpoutOnly, sizeof(kFaceInpoutOnly)));
  EXPECT_EQ(result, 1);
}

TEST_F(FaceOnFakePort, LoadingReplacesTheDriversAndOpensNothing) {
  // The facade starts with a printer driver and a WinIO driver, neither of which is in the
  // archive. Loading has to remove both and not merely add the Inpout driver beside them.
  ASSERT_EQ(face.selectParalPortMode(3), 1);
  ASSERT_EQ(face.selectParalPortMode(0), 1);
  ASSERT_EQ(load(face, bytesOf(kFaceInpoutOnly, sizeof(kFaceInpoutOnly))), 1);
  EXPECT_EQ(face.getMode(), 1);
  EXPECT_NE(face.m_pInpout, nullptr);
  EXPECT_EQ(face.m_pWinIo, nullptr);
  EXPECT_EQ(face.m_pPortFile, nullptr);
  EXPECT_EQ(face.m_pUsbPrint, nullptr);
  EXPECT_EQ(face.isPortOpen(), 0);
  EXPECT_EQ(bus.openCount(), 0);

  ASSERT_EQ(load(face, bytesOf(kFacePrinterOnly, sizeof(kFacePrinterOnly))), 1);
  EXPECT_EQ(face.getMode(), 3);
  ASSERT_NE(face.m_pUsbPrint, nullptr);
  EXPECT_EQ(face.m_pInpout, nullptr);
  EXPECT_EQ(face.m_pUsbPrint->m_sPrinterName, CString("lp1"));
  EXPECT_EQ(face.isPortOpen(), 0);
  // The expected bytes have a fixture of their own, since what a store writes after this load is
  // not taken to equal the bytes that were read.
  EXPECT_EQ(store(face), bytesOf(kFacePrinterOnlyStored, sizeof(kFacePrinterOnlyStored)));
}

TEST_F(FaceOnFakePort, TheOldVersionFillsTheRegisterWriteDriverAndKeepsTheMode) {
  // Mode 2 creates the port-file driver. Unlike the current format, which replaces the whole set,
  // the old one fills the WinIO driver and leaves the mode and the port-file driver as they were.
  ASSERT_EQ(face.selectParalPortMode(2), 1);
  ASSERT_EQ(load(face, bytesOf(kFaceLegacy20061002, sizeof(kFaceLegacy20061002))), 1);
  EXPECT_EQ(face.getMode(), 2);
  ASSERT_NE(face.m_pWinIo, nullptr);
  EXPECT_EQ(face.m_pWinIo->m_sStatus, CString("winio"));
  EXPECT_EQ(face.m_pWinIo->m_nTestTrig, 42);
  EXPECT_NE(face.m_pPortFile, nullptr);
  EXPECT_EQ(bus.openCount(), 0);

  // A cut nested archive throws to the caller (-1), and the driver made for it goes again.
  CParallelPortTrigFaceqv other;
  const std::vector<BYTE> good = bytesOf(kFaceLegacy20061002, sizeof(kFaceLegacy20061002));
  EXPECT_EQ(load(other, std::vector<BYTE>(good.begin(), good.end() - 1)), -1);
  EXPECT_EQ(other.m_pWinIo, nullptr);
  EXPECT_EQ(other.getMode(), 1);
}

TEST_F(FaceOnFakePort, DamageThrowsAndLeavesTheFacade) {
  ASSERT_EQ(face.selectParalPortMode(3), 1);
  face.m_pUsbPrint->m_sPrinterName = "mine";
  const std::vector<BYTE> before = store(face);
  const CUsbParallelPrintqv* printer = face.m_pUsbPrint.get();
  const std::vector<BYTE> good = bytesOf(kFaceInpoutOnly, sizeof(kFaceInpoutOnly));
  // Tries each shorter length, from the empty file to one byte short. Comparing the printer's
  // pointer, not just its settings, shows that the driver was neither deleted nor rebuilt along
  // the way.
  for (size_t n = 0; n < good.size(); ++n) {
    const std::vector<BYTE> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    ASSERT_EQ(load(face, cut), -1) << "cut at " << n;  // the archive threw
    ASSERT_EQ(face.m_pUsbPrint.get(), printer) << "cut at " << n;
    ASSERT_EQ(face.m_pInpout, nullptr) << "cut at " << n;
  }
  EXPECT_EQ(store(face), before);
  boxes.texts.clear();
  // A wrong version is reported by a message box and the result 0, whereas a cut file throws,
  // which the load helper turns into -1.
  EXPECT_EQ(load(face, bytesOf(kFaceBadVersion, sizeof(kFaceBadVersion))), 0);
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"CParallelPortTrigFace9File:: wrong file format!"}));
  EXPECT_EQ(face.getMode(), 3);
}

TEST_F(FaceOnFakePort, EveryModeSendsThroughItsOwnDriver) {
  const std::string path = tree.addPrinterFifo(0);
  FifoPrinter fifo(path);
  // The order of the cases matters: drivers pile up on the one facade, so each expected text lists
  // those created by the cases before it. The loaded and opened lines appear for the active driver
  // alone.
  struct Case {
    int mode;
    const char* info;
  } cases[] = {
      {0, "WinIO\nWinIO created \nWinIO driver loaded \nWinIO port opened \n"},
      {1, "IOPD\nWinIO created \nInpout created \nInpout driver loaded \nInpout port opened \n"},
      {2, "FILIO\nWinIO created \nInpout created \nParFile created \nParFile opened \n"},
      {3, "PRTIO\nWinIO created \nInpout created \nParFile created \nPrnPort created \nPrnPort opened \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Without this the printer case would find the register writes of the earlier modes and its
    // check for an empty log would fail.
    bus.registers(0).clearLog();
    ASSERT_EQ(face.selectParalPortMode(c.mode), 1);
    ASSERT_EQ(face.initPPTrig(), 1);
    EXPECT_EQ(face.getPortInfo(), CString(c.info));
    EXPECT_EQ(face.isPortOpen(), 1);
    EXPECT_EQ(face.sendTrig(5), 1);
    if (c.mode == 3) {
      ASSERT_TRUE(fifo.waitForBytes(4));
      EXPECT_EQ(fifo.bytes(), (std::vector<uint8_t>{5, 0, 0, 0}));
      EXPECT_TRUE(dataWrites().empty());
    } else {
      const std::vector<int> writes = dataWrites();
      // Looks for the value anywhere in the log, so the test does not depend on what a driver
      // writes before or after it.
      EXPECT_NE(std::find(writes.begin(), writes.end(), 5), writes.end());
    }
    // Selecting a mode closes the current one first: the port is free for the next driver.
    ASSERT_EQ(face.selectParalPortMode(c.mode), 1);
    EXPECT_EQ(face.isPortOpen(), 0);
    EXPECT_EQ(bus.claimedCount(), 0);
  }
}

TEST_F(FaceOnFakePort, TheSetupDialogRunsOnThisFacadeAndReceivesTheDebugLines) {
  ASSERT_EQ(face.selectParalPortMode(1), 1);
  testsupport::DialogScript script;
  // Both facts hold just while the dialog is open, so the script notes them from inside; after the
  // call the two pointers are null again. Each script step serves one dialog run: OK makes the
  // setup return 1, Cancel makes it return 0.
  bool registered = false;
  bool infoShared = false;
  script
      .then([&](CDialog& d) {
        registered = CTrigParalPort::s_pDlgParPortSet == &d;
        infoShared = face.m_psPortInfo != nullptr;
        testsupport::clickButton(d, IDOK);
      })
      .then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
  EXPECT_EQ(face.setupParallelPortTrig(), 1);
  EXPECT_TRUE(registered);
  EXPECT_TRUE(infoShared);
  EXPECT_EQ(CTrigParalPort::s_pDlgParPortSet, nullptr);
  EXPECT_EQ(face.m_psPortInfo, nullptr);
  EXPECT_EQ(face.setupParallelPortTrig(), 0);
  EXPECT_EQ(script.runs(), 2);
}
