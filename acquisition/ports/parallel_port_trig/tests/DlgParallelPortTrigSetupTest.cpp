// The parallel trigger setup dialog on a fake parport tree and register model: what it shows of
// a new facade, the address edits, detected ports only, connect and disconnect, pins, printer
// names, the drivers' debug lines and the test sweep on its schedule.
#include "acquisition/ports/parallel_port_trig/DlgParallelPortTrigSetup.h"

#include "acquisition/ports/parallel_port_trig/ParallelPortTrigFace.h"
#include "acquisition/ports/parallel_port_trig/TrigParalPort.h"
#include "acquisition/ports/parallel_port_trig/TrigParalPortInpoutDll.h"
#include "acquisition/ports/parallel_port_trig/UsbParallelPrint.h"
#include "afx/Clock.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using D = CDlgParallelPortTrigSetup;
using parport::Register;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

// Sleeps return at once with the time moved to their deadline; the test moves it on by hand.
class StepClock final : public afx::Clock {
 public:
  uint64_t nowUs() const override { return m_now; }
  void sleepUntilUs(uint64_t deadlineUs) override {
    // A deadline that has already passed leaves the time as it is, so a sleep can't turn the clock
    // back. With m_now at 1,027,000 a sleep until 1,025,000 returns at 1,027,000, which is how a
    // late trigger shows up in the sweep.
    if (deadlineUs > m_now) m_now = deadlineUs;
  }
  void preciseSleepUntilUs(uint64_t deadlineUs) override { sleepUntilUs(deadlineUs); }
  bool waitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override {
    // The condition is asked before the time moves and once more at the deadline. The lock and the
    // condition variable aren't used, so a notify from another thread doesn't end this wait early.
    if (ready()) return true;
    sleepUntilUs(deadlineUs);
    return ready();
  }
  int64_t pollBudgetUs(uint64_t) const override { return 1000; }
  void advanceUs(uint64_t us) { m_now += us; }
  static constexpr uint64_t kStartUs = 1'000'000;

 private:
  uint64_t m_now = kStartUs;
};

// A multi-line control's text with its line ends as the code writes them ("\n").
CString infoText(CWnd& dlg, int id) {
  CString text = textOf(dlg, id);
  // Expected texts can then be written with plain "\n", and lengths and positions count one
  // character for each line end.
  text.Replace(CString("\r\n"), CString("\n"));
  return text;
}

bool endsWith(const CString& text, const char* tail) {
  const CString t(tail);
  // The length is compared first, so a text shorter than the tail is no match. Tests use this for
  // the status box, where earlier lines may stand before the one they look for.
  return text.GetLength() >= t.GetLength() && text.Right(t.GetLength()) == t;
}

// Runs each dialog test against one fake port, LPT1 at 0x378, with a stepped clock and recorded
// message boxes. A test that needs a second port or a printer adds it to the tree before open(),
// because opening the dialog is what detects and lists.
class ParallelSetupDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.addPort(0, 0x378, 0x778, "PCSPP,TRISTATE,EPP");
    regs = &bus.registers(0);
  }
  void TearDown() override {
    // Some tests never call open() on this dialog, or end its modal run themselves, so there may
    // be no window left to destroy.
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
    CTrigParalPort::setDlg4Debug(nullptr);
    // The debug lines and the registered dialog belong to the class, not to one driver, so they
    // outlive a test. Taking lines until an empty one comes back keeps them out of the next test's
    // status box.
    while (!CTrigParalPort::takeDebugInfo().IsEmpty()) {
    }
  }
  void open() {
    // The facade has to be set before Create, since the dialog fills its lists and texts from it
    // while opening. Without it the buttons do nothing.
    dlg.m_pFace = &face;
    ASSERT_TRUE(dlg.Create(D::IDD));
  }
  // Asks the facade each time instead of keeping a pointer, because choosing another mode makes
  // another driver.
  CTrigParalPort02Basic* driver() { return face.getTrigParalPort02Basic(); }
  // Connects the inpout driver on the fake LPT1 and forgets the accesses made so far.
  void connect() {
    clickButton(dlg, D::kIdConnect);
    // A failed ASSERT leaves this helper only; the calling test runs on and may report further
    // failures that follow from this one.
    ASSERT_TRUE(face.isPortOpen()) << infoText(dlg, D::kIdTrigStatus).toUtf8();
    regs->clearLog();
  }
  // The values written to the data register since the last clearLog, zeros left out.
  std::vector<int> dataValues() const {
    // Leaves the sent values without the resets around them: writes of 0, 5, 0 become {5}. A
    // trigger whose own value is 0 would vanish as well, so tests that care about the resets read
    // the register log directly.
    std::vector<int> out;
    for (uint8_t v : regs->writes(Register::Data))
      if (v) out.push_back(v);
    return out;
  }

  // The order of these members matters. They're built from top to bottom and destroyed in reverse,
  // so the clock exists before useClock refers to it, and the dialog goes before the facade it
  // points to.
  StepClock clock;
  afx::ScopedClock useClock{clock};
  parport::testing::FakeParportTree tree;
  parport::testing::FakeParportBus bus;
  parport::testing::FakeRegisters* regs = nullptr;
  testsupport::MessageBoxRecorder boxes;
  CParallelPortTrigFaceqv face;
  D dlg;
};

}  // namespace

// The expected values fix how odd characters count. "1G" gives 1 * 16 + 0 = 16, so a letter past F
// stands for a zero digit and doesn't end the number. The x of "0x378" does no harm for the same
// reason: 3 * 256 + 7 * 16 + 8 = 888.
TEST(ParallelSetupHex, HexTextToNumber) {
  const struct {
    const char* text;
    unsigned int value;
  } cases[] = {
      {"", 0},          {"378", 888},   {"3BC", 956},       {"3bc", 956},
      {"0x378", 888},   {"FFFF", 65535}, {"1G", 16},         {"FFFFFFFF", 0xFFFFFFFFu},
      {"123456789", 0xFFFFFFFFu},  // more than fits: the largest value, no undefined conversion
  };
  for (const auto& c : cases) EXPECT_EQ(D::hexText2Number(CString(c.text)), c.value) << c.text;
  // The two sides of the length limit: 256 digits still give the largest value, one more gives 0.
  EXPECT_EQ(D::hexText2Number(CString(std::string(256, '1'))), 0xFFFFFFFFu);
  EXPECT_EQ(D::hexText2Number(CString(std::string(257, '1'))), 0u) << "longer than 256 characters";
}

TEST(ParallelSetupLog, EachRepaintShiftsTheBandsByOne) {
  CStaticPortLog log;
  // A COLORREF keeps red in its lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
  const COLORREF r = 0x0000FF, g = 0x00FF00, b = 0xFF0000;
  // Each row moves the colours one band on and brings the last one round to the front. The fourth
  // row equals the first, so the cycle length of three is checked too.
  const COLORREF expected[4][3] = {{r, g, b}, {b, r, g}, {g, b, r}, {r, g, b}};
  for (const auto& e : expected) {
    COLORREF bands[3];
    log.nextBands(bands);
    EXPECT_EQ(bands[0], e[0]);
    EXPECT_EQ(bands[1], e[1]);
    EXPECT_EQ(bands[2], e[2]);
  }
  log.m_nColorIndex = 7;  // out of range starts again at red
  COLORREF bands[3];
  log.nextBands(bands);
  EXPECT_EQ(bands[0], r);
}

TEST_F(ParallelSetupDialog, ANewFacadeGetsTheInpoutDriverAndShowsItClosed) {
  open();
  ASSERT_NE(driver(), nullptr);
  EXPECT_NE(face.m_pInpout, nullptr);
  EXPECT_EQ(face.getMode(), 1);
  {
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption, CString("Triggering test through parallel port"));
  }
  EXPECT_EQ(testsupport::itemsOf(dlg, D::kIdMode),
            (std::vector<CString>{"ParPort IoW", "ParPort IoD", "ParPort IoF", "ParPort Prn"}));
  // The list position is the mode number: entry 1, "ParPort IoD", is the mode that getMode() gave
  // above.
  EXPECT_EQ(testsupport::selectionOf(dlg, D::kIdMode), 1);
  EXPECT_EQ(testsupport::itemsOf(dlg, D::kIdTestMode), (std::vector<CString>{"Raw", "Pin"}));
  EXPECT_EQ(testsupport::itemsOf(dlg, D::kIdPulseMode), (std::vector<CString>{"Wait", "Count"}));
  EXPECT_TRUE(endsWith(infoText(dlg, D::kIdTrigStatus), "Port closed...\n")) << infoText(dlg, D::kIdTrigStatus).toUtf8();
  EXPECT_EQ(infoText(dlg, D::kIdPortInfo).Left(18), CString("Port information:\n"));
  EXPECT_EQ(textOf(dlg, D::kIdAddressD), CString("888"));
  EXPECT_EQ(textOf(dlg, D::kIdAddressH), CString("378"));
  EXPECT_TRUE(dlg.GetDlgItem(D::kIdConnect)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(D::kIdDisconnect)->IsWindowEnabled());
  // With no printer known the list holds one placeholder entry, and it's disabled so that the
  // placeholder can't be chosen.
  EXPECT_EQ(testsupport::itemsOf(dlg, D::kIdU2Prn), (std::vector<CString>{"No USB2LPT"}));
  EXPECT_FALSE(dlg.GetDlgItem(D::kIdU2Prn)->IsWindowEnabled());
  // Opening detects and lists; it writes nothing to any port.
  for (const auto& a : regs->log()) EXPECT_FALSE(a.write) << parport::registerName(a.reg);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(ParallelSetupDialog, OnlyDetectedPortsAreListedAndChoosingOneTakesItsAddress) {
  tree.addPort(1, 0x278, 0, "PCSPP");
  open();
  // The driver's table holds nine ports; the kernel knows LPT1 and LPT2.
  EXPECT_EQ(testsupport::itemsOf(dlg, D::kIdName), (std::vector<CString>{"LPT1", "LPT2"}));
  EXPECT_EQ(testsupport::selectionOf(dlg, D::kIdName), 0);
  // Entry 1 is the port at 0x278, which is 2 * 256 + 7 * 16 + 8 = 632. The choice has to reach
  // both address edits, the path and the driver's current port.
  testsupport::chooseItem(dlg, D::kIdName, 1);
  EXPECT_EQ(textOf(dlg, D::kIdAddressD), CString("632"));
  EXPECT_EQ(textOf(dlg, D::kIdAddressH), CString("278"));
  EXPECT_EQ(textOf(dlg, D::kIdPortPath), CString("\\\\.\\LPT2"));
  EXPECT_EQ(driver()->m_nCurPort, 1);
  EXPECT_EQ(driver()->m_wPortAddress, 0x278);
}

TEST_F(ParallelSetupDialog, TheAddressEditsConvertEachOtherAndRefuseLettersPastF) {
  open();
  // 3 * 256 + 11 * 16 + 12 = 956. The two edits feed each other, so both directions are tried, and
  // the message box count shows that neither update counts as a wrong entry.
  typeInto(dlg, D::kIdAddressH, "3BC");
  EXPECT_EQ(textOf(dlg, D::kIdAddressD), CString("956"));
  typeInto(dlg, D::kIdAddressH, "378");
  EXPECT_EQ(textOf(dlg, D::kIdAddressD), CString("888"));
  typeInto(dlg, D::kIdAddressD, "1023");
  EXPECT_EQ(textOf(dlg, D::kIdAddressH), CString("3FF"));
  EXPECT_EQ(boxes.count(), 0u);
  // hexText2Number alone would take the G as a zero digit, so the refusal has to come from the
  // edit itself.
  typeInto(dlg, D::kIdAddressH, "3G");
  EXPECT_EQ(boxes.last(), CString("Wrong number!"));
  EXPECT_EQ(textOf(dlg, D::kIdAddressH), CString(""));
  EXPECT_EQ(textOf(dlg, D::kIdAddressD), CString("1023")) << "a refused text leaves the decimal address";
}

TEST_F(ParallelSetupDialog, AddPortTakesOnlyADetectedPortsAddress) {
  tree.addPort(1, 0x278, 0, "PCSPP");
  open();
  const int before = driver()->getPortCount();
  // A typed address of no detected port never reaches the driver's table.
  typeInto(dlg, D::kIdAddressD, "956");
  clickButton(dlg, D::kIdAddPort);
  // 956 is 0x3BC, while the tree holds 0x378 and 0x278. The refusal shows in the status text, and
  // both the table's size and its first entry stay as they were.
  EXPECT_EQ(driver()->getPortCount(), before);
  EXPECT_EQ(driver()->getPortAddrs4id(0), 0x378);
  EXPECT_NE(infoText(dlg, D::kIdTrigStatus).Find(CString("is not a detected parallel port")), -1);
  // LPT2's own address and path are taken for the chosen entry.
  typeInto(dlg, D::kIdAddressD, "632");
  typeInto(dlg, D::kIdPortPath, "\\\\.\\LPT2");
  clickButton(dlg, D::kIdAddPort);
  // The address replaces that of the chosen entry 0, which held 0x378 until now, and becomes the
  // driver's current address.
  EXPECT_EQ(driver()->getPortAddrs4id(0), 0x278);
  EXPECT_EQ(driver()->m_wPortAddress, 0x278);
}

TEST_F(ParallelSetupDialog, ConnectOpensTheDetectedPortAndDisconnectAsksFirst) {
  open();
  connect();
  EXPECT_FALSE(dlg.GetDlgItem(D::kIdConnect)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(D::kIdName)->IsWindowEnabled());
  EXPECT_TRUE(dlg.GetDlgItem(D::kIdDisconnect)->IsWindowEnabled());
  EXPECT_TRUE(endsWith(infoText(dlg, D::kIdTrigStatus), "Port is opening...\n"));
  EXPECT_EQ(CTrigParalPort::s_pDlgParPortSet, &dlg) << "Connect registers the dialog for debug lines";

  // The answer is set before the click because the question comes up inside the click handler.
  // With No the port must stay open.
  boxes.answer(IDNO);
  clickButton(dlg, D::kIdDisconnect);
  EXPECT_EQ(boxes.last(), CString("Would you like to shut down the driver?"));
  EXPECT_TRUE(face.isPortOpen());
  boxes.answer(IDYES);
  clickButton(dlg, D::kIdDisconnect);
  EXPECT_FALSE(face.isPortOpen());
  EXPECT_TRUE(dlg.GetDlgItem(D::kIdConnect)->IsWindowEnabled());
  EXPECT_TRUE(endsWith(infoText(dlg, D::kIdTrigStatus), "Port closed...\n"));
}

TEST_F(ParallelSetupDialog, ConnectWithARefusedFieldOpensNothing) {
  open();
  // Kept to compare with later: the size field gets a good number and the trigger field a bad one,
  // so taking fields one by one would change the size before the refusal.
  const BYTE size = driver()->m_byTrigSize;
  typeInto(dlg, D::kIdTriggerSize, "12");
  typeInto(dlg, D::kIdTrigger, "five");
  const int before = boxes.count();
  clickButton(dlg, D::kIdConnect);
  EXPECT_GT(boxes.count(), before) << "the exchange says which field it refused";
  EXPECT_FALSE(face.isPortOpen());
  EXPECT_EQ(driver()->m_byTrigSize, size) << "nothing typed is taken while a field is refused";
  EXPECT_TRUE(dlg.GetDlgItem(D::kIdConnect)->IsWindowEnabled());
}

TEST_F(ParallelSetupDialog, SendATrigWritesTheValueAndShowsTheStatus) {
  open();
  connect();
  typeInto(dlg, D::kIdTrigger, "5");
  clickButton(dlg, D::kIdSendTrig);
  // The whole pulse counts here: 0 first, then the value, then 0 again. dataValues() would hide
  // the two zeros.
  EXPECT_EQ(regs->writes(Register::Data), (std::vector<uint8_t>{0, 5, 0}));
  EXPECT_EQ(infoText(dlg, D::kIdTrigStatus), face.getPortStatus());
  EXPECT_EQ(dlg.m_nPin, 3) << "the pin number of value 5";
}

TEST_F(ParallelSetupDialog, DataPinsWriteTheirSumAndReadBack) {
  open();
  connect();
  testsupport::setChecked(dlg, D::kIdDataPin02 + 5, 1);  // Pin 07: bit 5
  EXPECT_EQ(regs->writes(Register::Data), (std::vector<uint8_t>{0x20}));
  // The box is cleared before the register is set behind the dialog's back. A check mark on Pin 07
  // afterwards can then come only from reading the port.
  testsupport::setChecked(dlg, D::kIdDataPin02 + 5, 0);
  regs->writeData(0x20);
  clickButton(dlg, D::kIdDataPins);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(checkOf(dlg, D::kIdDataPin02 + i), i == 5 ? 1 : 0) << "Pin 0" << i + 2;
}

TEST_F(ParallelSetupDialog, ResetPinsFromTheMenuRebuildsThePinTable) {
  open();
  driver()->m_dwPinTrig[3] = 99;
  dlg.SendMessage(WM_COMMAND, D::kCmdResetPins, 0);
  // Entry 3 of a rebuilt table is 1 << 3 = 8, one bit for each pin.
  EXPECT_EQ(driver()->m_dwPinTrig[3], 8u);
  ASSERT_NE(dlg.GetMenu(), nullptr);
}

TEST_F(ParallelSetupDialog, DebugLinesArriveAsPostedCopiesInOrder) {
  open();
  CTrigParalPort::setDlg4Debug(&dlg);
  const CString before = infoText(dlg, D::kIdTrigStatus);
  CTrigParalPort::postDebugLine(CString("first line\n"));
  CTrigParalPort::postDebugLine(CString("second line\n"));
  EXPECT_EQ(infoText(dlg, D::kIdTrigStatus), before) << "nothing is shown before the messages run";
  // The lines travel as posted messages, so the message loop has to run before they show. Waiting
  // for the second one means that the first must have arrived too, and the next check proves their
  // order.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return endsWith(infoText(dlg, D::kIdTrigStatus), "second line\n"); }));
  EXPECT_EQ(infoText(dlg, D::kIdTrigStatus), before + CString("first line\nsecond line\n"));
  // A field being typed in is left alone: no message for each line, the text stays.
  typeInto(dlg, D::kIdTrigger, "1x");
  for (int i = 0; i < 3; ++i) CTrigParalPort::postDebugLine(CString("more\n"));
  ASSERT_TRUE(testsupport::pumpUntil([&] { return endsWith(infoText(dlg, D::kIdTrigStatus), "more\nmore\nmore\n"); }));
  // "1x" is no number, so reading all fields back from the controls would raise a message box, as
  // "five" does on Connect. No box means that the debug lines update the status text alone.
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(textOf(dlg, D::kIdTrigger), CString("1x"));
}

TEST_F(ParallelSetupDialog, TheSweepRunsBetweenTheLimitsOnAnAbsoluteSchedule) {
  open();
  // Plain value writes (no reset, no hold), so the times show the schedule alone; Connect
  // hands the settings over.
  testsupport::setChecked(dlg, D::kIdTriggerReset, 0);
  typeInto(dlg, D::kIdTpdTime, "0");
  connect();
  typeInto(dlg, D::kIdTrigger, "250");
  typeInto(dlg, D::kIdStep, "3");
  typeInto(dlg, D::kIdTrials, "6");
  typeInto(dlg, D::kIdTimeMs, "5");
  // Taken just before the click, as the trial times below are counted from the start of the test.
  const uint64_t start = clock.nowUs();
  clickButton(dlg, D::kIdTestTrigs);
  EXPECT_EQ(dlg.m_nTestRunning, 1);
  // The timer fires early each time, once it comes 12 ms late.
  for (int tick = 0; tick < 7; ++tick) {
    // Before the fourth tick the time goes from 15 ms to 27 ms, past the trial times of 20 ms and
    // 25 ms. Those two go out at once at 27 ms, and the sixth is back on time at 30 ms.
    if (tick == 3) clock.advanceUs(12000);
    dlg.SendMessage(WM_TIMER, D::kTestTimer, 0);
  }
  // After 253 the next step would give 256, so the upper limit 254 is sent and the direction
  // turns: 254 - 3 = 251, then 248 and 245. The cleared "up" box below shows the same turn.
  EXPECT_EQ(dataValues(), (std::vector<int>{250, 253, 254, 251, 248, 245}));
  EXPECT_EQ(dlg.m_nTestRunning, 0) << "the seventh tick ends the test";
  EXPECT_EQ(checkOf(dlg, D::kIdTriggerUp), 0);
  std::vector<uint64_t> times;
  for (const auto& a : regs->accesses(Register::Data, true)) times.push_back(a.tUs - start);
  // Trial k at start + (k + 1) * 5 ms; the late tick goes out late without moving the others.
  EXPECT_EQ(times, (std::vector<uint64_t>{5000, 10000, 15000, 27000, 27000, 30000}));
}

TEST_F(ParallelSetupDialog, AddPrintAsksToChangeModeAndDeletePrintKeepsAValidEntry) {
  open();
  typeInto(dlg, D::kIdPrinterName, "lp0");
  boxes.answer(IDNO);
  clickButton(dlg, D::kIdAddPrint);
  EXPECT_EQ(boxes.last(), CString("Change Port output to USB-to-Parallel Printer?"));
  EXPECT_EQ(face.getMode(), 1);
  // A No must not leave a printer driver behind, even an unused one.
  EXPECT_EQ(face.m_pUsbPrint, nullptr);

  boxes.answer(IDYES);
  clickButton(dlg, D::kIdAddPrint);
  ASSERT_NE(face.m_pUsbPrint, nullptr);
  EXPECT_EQ(face.getMode(), 3);
  for (const char* name : {"lp1", "lp2"}) {
    typeInto(dlg, D::kIdPrinterName, name);
    clickButton(dlg, D::kIdAddPrint);
  }
  CUsbParallelPrintqv& p = *face.m_pUsbPrint;
  EXPECT_EQ(testsupport::itemsOf(dlg, D::kIdU2Prn), (std::vector<CString>{"lp0", "lp1", "lp2"}));
  // The entry added last becomes the current one: three names, index 2.
  EXPECT_EQ(p.m_nPrinterIndex, 2);
  EXPECT_TRUE(dlg.GetDlgItem(D::kIdU2Prn)->IsWindowEnabled());

  testsupport::chooseItem(dlg, D::kIdU2Prn, 0);
  EXPECT_EQ(p.m_sPrinterName, CString("lp0"));
  p.m_nPrinterIndex = 5;  // an index from elsewhere that is past the list
  // Index 5 lies past the three names, so the delete falls back to the last one, "lp2". The index
  // then moves to 1, the new last entry, and the name field follows it.
  clickButton(dlg, D::kIdDeletePrint);
  EXPECT_EQ(testsupport::itemsOf(dlg, D::kIdU2Prn), (std::vector<CString>{"lp0", "lp1"}));
  EXPECT_EQ(p.m_nPrinterIndex, 1);
  EXPECT_EQ(textOf(dlg, D::kIdPrinterName), CString("lp1"));
  clickButton(dlg, D::kIdDeletePrint);
  clickButton(dlg, D::kIdDeletePrint);
  EXPECT_EQ(p.m_saPrinterNames.GetSize(), 0);
  EXPECT_EQ(textOf(dlg, D::kIdPrinterName), CString(""));
  clickButton(dlg, D::kIdDeletePrint);  // nothing left: still nothing
  EXPECT_EQ(p.m_saPrinterNames.GetSize(), 0);
}

TEST_F(ParallelSetupDialog, ButtonsWithoutAFacadeDoNothing) {
  ASSERT_TRUE(dlg.Create(D::IDD));
  // The dialog is created here without open(), so m_pFace stays unset.
  EXPECT_EQ(dlg.refreshPortInfo(), 0);
  EXPECT_EQ(dlg.applySettings(), 0);
  for (int id : {D::kIdConnect, D::kIdSendTrig, D::kIdUpdateInfo, D::kIdGetSetting, D::kIdDataPins, D::kIdAddPrint,
                 D::kIdTestPorts, D::kIdCloseAll, D::kIdReset})
    clickButton(dlg, id);
  EXPECT_EQ(boxes.count(), 0u);
  // Not even a read reaches the port, whereas with a facade the dialog may read registers while it
  // opens.
  EXPECT_TRUE(regs->log().empty());
}

TEST_F(ParallelSetupDialog, OkAndExitEndTheModalRun) {
  dlg.m_pFace = &face;
  testsupport::DialogScript script;
  // The steps are queued before DoModal, which doesn't return until the dialog ends. The first
  // step answers the first run and the second step the next one.
  script.then([](CDialog& d) { clickButton(d, IDOK); }).then([](CDialog& d) { clickButton(d, IDCANCEL); });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  D second;
  second.m_pFace = &face;
  EXPECT_EQ(second.DoModal(), IDCANCEL);
  EXPECT_EQ(script.captions(), (std::vector<CString>{"Triggering test through parallel port",
                                                     "Triggering test through parallel port"}));
}

TEST_F(ParallelSetupDialog, TestPortsRunsATrainOnThePrinterNode) {
  const std::string fifo = tree.addPrinterFifo(0);
  // The reader is attached before anything is sent, since a FIFO needs an open reading end for a
  // writer to get its bytes through.
  parport::testing::FifoPrinter reader(fifo);
  open();
  typeInto(dlg, D::kIdPrinterName, "lp0");
  boxes.answer(IDYES);
  clickButton(dlg, D::kIdAddPrint);
  ASSERT_EQ(face.getMode(), 3);
  typeInto(dlg, D::kIdTrials, "3");
  typeInto(dlg, D::kIdStep, "2");
  typeInto(dlg, D::kIdTimeMs, "5");
  clickButton(dlg, D::kIdTestPorts);
  // From the pin number (1) up in steps of 2, each value as four bytes, least significant first.
  ASSERT_TRUE(reader.waitForBytes(12));
  // Three triggers: 1, 1 + 2 = 3 and 3 + 2 = 5. No group of four zeros stands between them, as a
  // reset before each value would give.
  EXPECT_EQ(reader.bytes(), (std::vector<uint8_t>{1, 0, 0, 0, 3, 0, 0, 0, 5, 0, 0, 0}));
  EXPECT_FALSE(face.isPortOpen()) << "the test closes the printer again";
}

TEST_F(ParallelSetupDialog, InfoButtonsAppendAndCleanTheTexts) {
  open();
  clickButton(dlg, D::kIdCleanInfo);
  EXPECT_EQ(infoText(dlg, D::kIdPortInfo), CString(""));
  EXPECT_EQ(infoText(dlg, D::kIdTrigStatus), CString(""));
  clickButton(dlg, D::kIdUpdateInfo);
  // The box was emptied just before, so the appended text is the whole text and can be compared
  // exactly.
  EXPECT_EQ(infoText(dlg, D::kIdPortInfo), face.getPortInfo());
  EXPECT_EQ(infoText(dlg, D::kIdPortInfo).Left(5), CString("IOPD\n"));
  clickButton(dlg, D::kIdGetSetting);
  EXPECT_GT(infoText(dlg, D::kIdPortInfo).GetLength(), face.getPortInfo().GetLength());
  // Choosing another mode makes its driver; the port file driver of mode 2 here.
  testsupport::chooseItem(dlg, D::kIdMode, 2);
  EXPECT_EQ(face.getMode(), 2);
  EXPECT_NE(face.m_pPortFile, nullptr);
  for (const auto& a : regs->log()) EXPECT_FALSE(a.write) << parport::registerName(a.reg);
}

TEST_F(ParallelSetupDialog, LinesWrittenBeforeTheWindowExistsAreShownWhenItOpens) {
  // The facade registers the dialog before it runs; a driver line of that moment is kept.
  CTrigParalPort::setDlg4Debug(&dlg);
  CTrigParalPort::postDebugLine(CString("early line\n"));
  open();
  EXPECT_NE(infoText(dlg, D::kIdTrigStatus).Find(CString("early line\n")), -1);
  // The condition is never true, so this just runs the message loop for a while and its result
  // doesn't matter. A second copy of the line, still waiting as a posted message, would arrive in
  // that time.
  testsupport::pumpUntil([] { return false; }, 50);
  const CString status = infoText(dlg, D::kIdTrigStatus);
  const int first = status.Find(CString("early line\n"));
  // The search starts one character after the first hit, so it can find only another copy.
  EXPECT_EQ(status.Find(CString("early line\n"), first + 1), -1) << "shown once";
}
