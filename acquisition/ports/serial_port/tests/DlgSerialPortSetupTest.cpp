// The two set-up consoles driven by control id on fake lines: open with the chosen line
// parameters, the reports of "Set new", the drained texts, saving the data, ending with the port
// open, and the first family's lists applied and chosen by position.
#include "acquisition/ports/serial_port/DlgSPcomstate.h"
#include "acquisition/ports/serial_port/DlgSPwaitEvtLog.h"
#include "acquisition/ports/serial_port/DlgSerialPortSetup.h"
#include "acquisition/ports/serial_port/DlgSerialPortSetup4MegEeg.h"

#include "SerialPortTestUtil.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <unistd.h>

using namespace serial_port_testing;
using namespace serial_setup_ids;
using testsupport::checkOf;
using testsupport::chooseItem;
using testsupport::clickButton;
using testsupport::selectionOf;
using testsupport::textOf;

namespace {

// The id has to name a control of the dialog, because the result of GetDlgItem is used without a
// null test.
bool enabled(CWnd& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowEnabled(); }

// Reads in binary mode so that the zero bytes of UTF-16 text arrive unchanged. A file that cannot
// be opened gives an empty string, so a missing file shows up as a failed comparison.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// mkdtemp writes the chosen name over the X's, which is why the pattern is a local array and not a
// pointer to a literal. The returned string is a copy, so it outlives the array.
std::string tempFolder() {
  char pattern[] = "/tmp/serial-setup-XXXXXX";
  return mkdtemp(pattern);
}

// Holds one second-family console on a closed port. Members are destroyed in reverse order, the
// dialog first, then the port it points to, then the fake line under the port, so keep the
// declaration order.
class SecondSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before Create, so that whatever the dialog does while it is being created already finds
    // its port.
    dlg.m_pSP = &port;
    ASSERT_TRUE(dlg.Create(CDlgSerialPortSetup::IDD));
  }
  // Runs before the members are destroyed, so the window goes while the port and the line still
  // exist.
  void TearDown() override { dlg.DestroyWindow(); }
  FakeLineCom fake{5};
  CSerialPortqv5PortEvents port;
  CDlgSerialPortSetup dlg;
};

}  // namespace

// The parsers return whether the text is known and hand the value back through the last argument.
// The same text "256000" is known or refused depending on the flag alone.
TEST(SerialSetupVocabulary, PlainTextsMapToDcbValuesWithoutRegardToCase) {
  struct Case {
    const char* text;
    bool with256000;
    bool known;
    DWORD value;
  };
  // "134.5" gives 134 because a DCB holds the baud rate as a whole number. "CBR_9600" is the
  // spelling of the first family's list and is refused here even with the flag set.
  const Case bauds[] = {{"75", false, true, 75},         {"134.5", false, true, 134},
                        {"115200", false, true, 115200}, {"128000", false, true, 128000},
                        {"256000", false, false, 0},     {"256000", true, true, 256000},
                        {"CBR_9600", true, false, 0},    {"", false, false, 0}};
  for (const Case& c : bauds) {
    // Reset for each case, so a value left by the previous row cannot pass for a result.
    DWORD v = 0;
    EXPECT_EQ(serialSetupBaud(CString(c.text), c.with256000, v), c.known) << c.text;
    // The value is compared for known texts only; what a refused text leaves in it is not pinned
    // down.
    if (c.known) EXPECT_EQ(v, c.value) << c.text;
  }
  BYTE b = 0;
  EXPECT_TRUE(serialSetupParity(CString("eVeN"), b));
  EXPECT_EQ(b, 2);
  EXPECT_TRUE(serialSetupStopBits(CString("1.5"), b));
  // The DCB code for 1.5 stop bits (ONE5STOPBITS) is 1, not a count of bits; likewise the 2 above
  // is EVENPARITY.
  EXPECT_EQ(b, 1);
  EXPECT_TRUE(serialSetupDataBits(CString("16"), b));
  EXPECT_EQ(b, 16);
  // An entry of the data bits list that stands for no number, so the parser refuses it and the
  // console has to deal with it.
  EXPECT_FALSE(serialSetupDataBits(CString("Special wide"), b));
  EXPECT_FALSE(serialSetupParity(CString("NoParity"), b));
}

TEST_F(SecondSetup, ConnectOpensWithTheChosenParametersAndSetNewReportsThem) {
  EXPECT_EQ(afxui::iconResourceId(dlg.GetIcon(TRUE)), 3501u);
  MessageRecorder boxes;
  EXPECT_TRUE(enabled(dlg, kConnect));
  EXPECT_FALSE(enabled(dlg, kDisconnect));
  EXPECT_EQ(textOf(dlg, kBaud), CString("115200"));
  chooseItem(dlg, kPortName, 4);  // COM5
  chooseItem(dlg, kBaud, 2);      // 134.5
  chooseItem(dlg, kParity, 2);    // Even
  chooseItem(dlg, kDataBits, 2);  // 7
  chooseItem(dlg, kStopBits, 2);  // 2
  clickButton(dlg, kConnect);
  ASSERT_TRUE(port.isSerialPortOpening());
  EXPECT_TRUE(port.isMonitorRunning());
  // Read back from the port itself, so the checks below cover what was applied and not what the
  // boxes show.
  DCB dcb{};
  ASSERT_EQ(port.getDCB(&dcb), 1);
  EXPECT_EQ(dcb.BaudRate, 134u);
  EXPECT_EQ(dcb.Parity, EVENPARITY);
  EXPECT_EQ(dcb.ByteSize, 7);
  EXPECT_EQ(dcb.StopBits, TWOSTOPBITS);
  // The order counts: the line parameters are reported before the opening.
  EXPECT_EQ(dlg.m_strLog, CString("Set communication device DCB ok \nOpen serial port:COM5 \n"));
  EXPECT_FALSE(enabled(dlg, kConnect));
  EXPECT_FALSE(enabled(dlg, kBaud));
  EXPECT_TRUE(enabled(dlg, kDisconnect));
  EXPECT_TRUE(enabled(dlg, kSetNew));

  // Emptied so that the next comparison covers the report of "Set new" alone.
  dlg.m_strLog.Empty();
  clickButton(dlg, kSetNew);
  // The report shows the rate as 134, not the chosen 134.5. The parity check part follows the flag
  // read from the port above, so the test does not fix which value that flag has.
  EXPECT_EQ(dlg.m_strLog, CString("Set communication device DCB ok \nBaud rate:134 \nData byte size:7 \nStop bits:2 \n"
                                  "Even parity \nSerial port parity check: ") +
                              CString(dcb.fParity ? "true \n" : "false \n"));
  clickButton(dlg, kDisconnect);
  EXPECT_FALSE(port.isSerialPortOpening());
  EXPECT_TRUE(enabled(dlg, kConnect));
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(SecondSetup, RefusalsWithTheSpecialWidthAndAClosedPort) {
  MessageRecorder boxes;
  // "Set new" and "Property" act on an open port only: disabled while it is closed.
  EXPECT_FALSE(enabled(dlg, kSetNew));
  EXPECT_FALSE(enabled(dlg, kProperty));
  // Called directly because the disabled button cannot reach it. It refuses with its return value
  // and shows no message: the list below holds just the two from the clicks.
  EXPECT_FALSE(dlg.applyPortChoices());
  clickButton(dlg, kFlowControl);
  clickButton(dlg, kEventLog);
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Please open serial port first", "Please open one port first"}));
  boxes.texts.clear();
  chooseItem(dlg, kPortName, 4);
  chooseItem(dlg, kDataBits, 5);  // "Special wide"
  clickButton(dlg, kConnect);
  ASSERT_TRUE(port.isSerialPortOpening());
  // The unsupported width is only a warning. The port still opens, and ends up with 8 data bits at
  // the preselected 115200 baud.
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Unsupported Databits:Special wide"}));
  DCB dcb{};
  ASSERT_EQ(port.getDCB(&dcb), 1);
  EXPECT_EQ(dcb.BaudRate, 115200u);
  EXPECT_EQ(dcb.ByteSize, 8);
  port.monitPortEvtEnd();
}

TEST_F(SecondSetup, TimerDrainsReceivedDataAndTheCommandIsSent) {
  chooseItem(dlg, kPortName, 4);
  clickButton(dlg, kConnect);
  ASSERT_TRUE(port.isSerialPortOpening());
  port.appendReceivedText(CString("abc"));
  port.setStatusText(CString("line 1\n"));
  // Calling the handler directly makes the tick happen now instead of waiting for a timer message.
  // One tick takes both the received data and the status text.
  dlg.OnTimer(kTimerId);
  EXPECT_EQ(dlg.m_strData, CString("abc"));
  EXPECT_TRUE(dlg.m_strLog.Right(7) == CString("line 1\n"));
  EXPECT_TRUE(port.getReceivedText().IsEmpty());
  EXPECT_TRUE(port.getStatusText().IsEmpty());
  // A second tick on emptied buffers must add nothing; text left in the port would show up twice
  // here.
  dlg.OnTimer(kTimerId);
  EXPECT_EQ(dlg.m_strData, CString("abc"));

  testsupport::typeInto(dlg, kCommand, "ping");
  clickButton(dlg, kSendCommand);
  // The far end is polled because the command need not have gone out by the time the click
  // returns.
  EXPECT_TRUE(eventually([&] { return fake.line->peerTake() == "ping"; }));
  EXPECT_EQ(textOf(dlg, kCommand), CString());
  port.monitPortEvtEnd();
}

// "Stop sending" drops what still waits to go out; "Stop receiving" ends the reading, so data
// that arrives later never reaches the data box. Without a port both ask for one.
TEST_F(SecondSetup, StopSendingDropsQueuedOutputAndStopReceivingEndsTheReading) {
  {
    MessageRecorder boxes;
    // Only the pointer is cleared, the port object stays; it is put back at the end of this block
    // for the rest of the test.
    dlg.m_pSP = nullptr;
    clickButton(dlg, kStopSending);
    clickButton(dlg, kStopReceiving);
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Please open one port first", "Please open one port first"}));
    dlg.m_pSP = &port;
  }
  chooseItem(dlg, kPortName, 4);
  clickButton(dlg, kConnect);
  ASSERT_TRUE(port.isSerialPortOpening());
  ASSERT_TRUE(port.isMonitorRunning());

  // With the output held, "ping" is still waiting when the stop is clicked. Without the hold it
  // could already have left, and there would be nothing to drop.
  fake.line->holdOutput(true);
  testsupport::typeInto(dlg, kCommand, "ping");
  clickButton(dlg, kSendCommand);
  clickButton(dlg, kStopSending);
  fake.line->holdOutput(false);
  // Checked after the release, when anything still queued would be free to go out.
  EXPECT_EQ(fake.line->peerTake(), "");
  EXPECT_TRUE(port.getTextToWrite().IsEmpty());

  fake.line->peerSend("early");
  // The condition runs the tick itself, since received data reaches the data box only when the
  // timer handler fetches it.
  EXPECT_TRUE(eventually([&] {
    dlg.OnTimer(kTimerId);
    return dlg.m_strData == CString("early");
  }));
  // Text already in the port's buffer at the time of the stop must stay out of the data box too;
  // the last check would otherwise find it behind "early".
  port.appendReceivedText(CString("not shown"));
  clickButton(dlg, kStopReceiving);
  // Waits for the monitor to finish, so the next check does not race with a thread that is still
  // ending.
  EXPECT_TRUE(port.monitPortEvtJoin());
  EXPECT_FALSE(port.isMonitorRunning());
  EXPECT_TRUE(port.isSerialPortOpening());
  fake.line->peerSend("late");
  // Five ticks 20 ms apart give a reader that was still running about 100 ms to deliver "late".
  for (int i = 0; i < 5; ++i) {
    dlg.OnTimer(kTimerId);
    ::usleep(20000);
  }
  EXPECT_EQ(dlg.m_strData, CString("early"));
}

TEST_F(SecondSetup, SavedDataGetsItsExtensionAndIsWrittenAsUtf16) {
  MessageRecorder boxes;
  testsupport::FileDialogScript files;
  // With no data the refusal comes before the file dialog, so no file request is recorded.
  clickButton(dlg, kSaveData);
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"No data"}));
  EXPECT_TRUE(files.requests().empty());

  const std::string folder = tempFolder();
  dlg.m_strData = CString(u"A\u00e9");
  files.choose(CString((folder + "/out").c_str()));
  clickButton(dlg, kSaveData);
  // Two characters make four bytes, low byte first and without a byte order mark. The explicit
  // length 4 is needed because the zero bytes would otherwise end the literal after "A".
  EXPECT_EQ(fileBytes(folder + "/out.doc"), std::string("A\0\xe9\0", 4));
  // This name already contains ".doc", though not at its end, and is used as it stands.
  files.choose(CString((folder + "/named.doc.bak").c_str()));
  clickButton(dlg, kSaveData);
  EXPECT_EQ(fileBytes(folder + "/named.doc.bak").size(), 4u);
}

TEST_F(SecondSetup, OkWithTheAnswerNoLeavesThePortOpenButStopsItsMonitor) {
  chooseItem(dlg, kPortName, 4);
  clickButton(dlg, kConnect);
  ASSERT_TRUE(port.isMonitorRunning());
  testsupport::MessageBoxRecorder boxes;
  // Set before the click, because the question is asked while the click on OK is being handled.
  boxes.answer(IDNO);
  testsupport::typeInto(dlg, kResetWait, "33");
  clickButton(dlg, IDOK);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Would you like to close the open port?")}));
  EXPECT_TRUE(port.isSerialPortOpening());
  // Joined first, so that the running state is read after the monitor has ended.
  EXPECT_TRUE(port.monitPortEvtJoin());
  EXPECT_FALSE(port.isMonitorRunning());
  // OK also stores the typed reset wait in the port, even when the port is left open.
  EXPECT_EQ(port.getBreakDuration(), 33u);
}

TEST(DlgSerialPortSetup4MegEeg, FixedPortListHoldsOnlyThePortAndStaysDisabled) {
  FakeLineCom fake(4);
  CMegSerialPortqv port;
  ASSERT_EQ(port.openOlpRW(CString("COM4")), 1);
  CDlgSerialPortSetup4MegEeg dlg;
  dlg.m_pMegSP = &port;
  // Like the port, set before Create, since the list is already reduced to one entry and disabled
  // right after it.
  dlg.m_bFixedPort = TRUE;
  ASSERT_TRUE(dlg.Create(CDlgSerialPortSetup4MegEeg::IDD));
  EXPECT_EQ(afxui::iconResourceId(dlg.GetIcon(TRUE)), 3501u);
  EXPECT_EQ(dlg.m_cbPortName.GetCount(), 1);
  EXPECT_EQ(textOf(dlg, kPortName), CString("COM4"));
  EXPECT_FALSE(enabled(dlg, kPortName));
  EXPECT_FALSE(enabled(dlg, kConnect));
  EXPECT_TRUE(enabled(dlg, kDisconnect));
  clickButton(dlg, kDisconnect);
  EXPECT_FALSE(port.isOpen());
  // Closing the port must not free the list: a fixed port stays fixed in both states.
  EXPECT_FALSE(enabled(dlg, kPortName));
  dlg.DestroyWindow();
}

TEST(DlgSerialPortSetup4MegEeg, NamedListsAreAppliedAndChosenByPosition) {
  FakeLineCom fake(4);
  CMegSerialPortqv port;
  MessageRecorder boxes;
  CDlgSerialPortSetup4MegEeg dlg;
  dlg.m_pMegSP = &port;
  ASSERT_TRUE(dlg.Create(CDlgSerialPortSetup4MegEeg::IDD));
  EXPECT_EQ(dlg.m_cbPortName.GetCount(), 9);
  // Positions count from 0, so 3 is COM4, the line the fake provides.
  chooseItem(dlg, kPortName, 3);  // COM4
  chooseItem(dlg, kBaud, CString("CBR_9600"));
  chooseItem(dlg, kParity, CString("EvenParity"));
  chooseItem(dlg, kDataBits, CString("7"));
  chooseItem(dlg, kStopBits, CString("2 Stopbit"));
  clickButton(dlg, kConnect);
  ASSERT_TRUE(port.isOpen());
  DCB dcb{};
  ASSERT_TRUE(port.getDCB(&dcb));
  EXPECT_EQ(dcb.BaudRate, 9600u);
  EXPECT_EQ(dcb.Parity, EVENPARITY);
  EXPECT_EQ(dcb.ByteSize, 7);
  EXPECT_EQ(dcb.StopBits, TWOSTOPBITS);
  EXPECT_EQ(dlg.m_strLog, CString("Set communication device DCB ok \nOpen serial port:COM4 successfully\n"));
  EXPECT_TRUE(boxes.texts.empty());
  // The event monitor runs: what the far end sends reaches the data box through the timer.
  EXPECT_TRUE(port.isMonitorThreadRunning());
  fake.line->peerSend("hello");
  EXPECT_TRUE(eventually([&] {
    dlg.OnTimer(kTimerId);
    return dlg.m_strData == CString("hello");
  }));
  // Emptied so that the later check for "xyz" sees only the text put in there.
  dlg.m_strData.Empty();

  // Changes the port behind the console's back; the boxes follow only when "Get DCB" reads the
  // settings and looks up the matching names, here 19200 as "CBR_19200".
  dcb.BaudRate = 19200;
  dcb.Parity = ODDPARITY;
  ASSERT_EQ(port.setDCB(&dcb), 1);
  clickButton(dlg, kGetDcb);
  EXPECT_EQ(textOf(dlg, kBaud), CString("CBR_19200"));
  EXPECT_EQ(textOf(dlg, kParity), CString("OddParity"));
  // 134 has no entry in this family's baud list, so the lookup fails and is reported in the log,
  // not in a message box.
  dcb.BaudRate = 134;
  ASSERT_EQ(port.setDCB(&dcb), 1);
  dlg.m_strLog.Empty();
  clickButton(dlg, kGetDcb);
  EXPECT_EQ(dlg.m_strLog, CString("Cannot find matched BaudRate:134 error \n"));

  // Goes straight into the port's buffer, without the line, to show that a tick both copies the
  // text and empties the buffer.
  port.m_strReceived.set(CString("xyz"));
  dlg.OnTimer(kTimerId);
  EXPECT_EQ(dlg.m_strData, CString("xyz"));
  EXPECT_EQ(port.m_strReceived.length(), 0);
  port.monitPortEvtEnd();
  dlg.DestroyWindow();
}

TEST(DlgSerialPortSetup4MegEeg, WithoutAPortOpenMakesAnOwnedOne) {
  testsupport::MessageBoxRecorder boxes;
  // Agrees in advance to the question asked when the console has no port.
  boxes.answer(IDYES);
  CDlgSerialPortSetup4MegEeg dlg;
  ASSERT_TRUE(dlg.Create(CDlgSerialPortSetup4MegEeg::IDD));
  EXPECT_EQ(selectionOf(dlg, kDataBits), 4);
  EXPECT_EQ(checkOf(dlg, kEnableParity), 0);
  clickButton(dlg, kConnect);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Make a Com?")}));
  ASSERT_NE(dlg.m_pMegSP, nullptr);
  EXPECT_TRUE(dlg.m_bOwnsPort);
  // Making the port and opening it are separate steps: the new object is kept although it did not
  // open.
  EXPECT_FALSE(dlg.m_pMegSP->isOpen());
  dlg.DestroyWindow();
}

// The buttons both consoles route through their shared checks: without a port and with a closed
// one, each refuses with its own message (or silently) before any detail dialog or port call.
TEST(SerialSetupConsoles, PortButtonsRefuseAlikeWithoutAnOpenPort) {
  struct Case {
    int id;
    const char* withoutPort;  // null: no message
    const char* closedPort;
  };
  // With a closed port, the buttons that have a null entry do nothing and stay silent, while flow
  // control, event mask and event log repeat the message they show without a port.
  const Case cases[] = {
      {kState, "Please open one port first", nullptr},
      {kFlowControl, "Please open serial port first", "Please open serial port first"},
      {kEventMask, "Please open serial port first", "Please open serial port first"},
      {kEventLog, "Please open one port first", "Please open one port first"},
      {kSendCommand, "Please open one port first", nullptr},
      {kSendFile, "Please open one port first", nullptr},
      {kStopSending, "Please open one port first", nullptr},
      {kStopReceiving, "Please open one port first", nullptr},
      {kReceiveFile, "Please open one port first", nullptr},
  };
  // Turns a null entry into an empty list, so that silence is compared as strictly as a message.
  auto expected = [](const char* text) {
    return text ? std::vector<std::string>{text} : std::vector<std::string>{};
  };
  FakeLineCom fake(4);
  // Declared outside the loop so that both ports outlive the dialogs pointing to them; neither is
  // ever opened.
  CSerialPortqv5PortEvents second;
  CMegSerialPortqv first;
  for (bool withPort : {false, true}) {
    CDlgSerialPortSetup secondDlg;
    CDlgSerialPortSetup4MegEeg firstDlg;
    if (withPort) {
      secondDlg.m_pSP = &second;
      firstDlg.m_pMegSP = &first;
    }
    ASSERT_TRUE(secondDlg.Create(CDlgSerialPortSetup::IDD));
    ASSERT_TRUE(firstDlg.Create(CDlgSerialPortSetup4MegEeg::IDD));
    for (const Case& c : cases) {
      for (CDialog* dlg : {static_cast<CDialog*>(&secondDlg), static_cast<CDialog*>(&firstDlg)}) {
        // A new recorder for each click, so messages of one button cannot count for the next.
        MessageRecorder boxes;
        clickButton(*dlg, c.id);
        EXPECT_EQ(boxes.texts, expected(withPort ? c.closedPort : c.withoutPort))
            << "button " << c.id << (withPort ? " closed port" : " no port")
            << (dlg == &secondDlg ? " second family" : " first family");
      }
    }
    // A refused "State" or "Event log" must leave no detail window behind.
    EXPECT_EQ(secondDlg.m_pDlgComState, nullptr);
    EXPECT_EQ(secondDlg.m_pDlgEvtLog, nullptr);
    secondDlg.DestroyWindow();
    firstDlg.DestroyWindow();
  }
}

// With the port open, "State" and "Event log" show their detail windows; a second click
// replaces the window with a new one on the same port.
TEST_F(SecondSetup, StateAndEventLogShowTheirWindowsOnTheOpenPort) {
  MessageRecorder boxes;
  chooseItem(dlg, kPortName, 4);
  clickButton(dlg, kConnect);
  ASSERT_TRUE(port.isSerialPortOpening());
  // Each button is clicked twice, so the checks below look at the replacement window and not the
  // first one.
  for (int id : {kState, kEventLog}) {
    clickButton(dlg, id);
    clickButton(dlg, id);
  }
  ASSERT_NE(dlg.m_pDlgComState, nullptr);
  ASSERT_NE(dlg.m_pDlgEvtLog, nullptr);
  EXPECT_NE(dlg.m_pDlgComState->GetSafeHwnd(), nullptr);
  EXPECT_NE(dlg.m_pDlgEvtLog->GetSafeHwnd(), nullptr);
  EXPECT_EQ(dlg.m_pDlgComState->m_pSP, &port);
  EXPECT_EQ(dlg.m_pDlgEvtLog->m_pSP, &port);
  EXPECT_TRUE(boxes.texts.empty());
  clickButton(dlg, kDisconnect);
}
