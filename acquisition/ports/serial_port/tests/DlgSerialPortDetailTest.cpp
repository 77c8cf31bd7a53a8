// The detail dialogs of a serial port (status, event mask, time-outs, waited-event log, DCB and
// flow control, properties) driven by control id on pty peers and a fake line.
#include "acquisition/ports/serial_port/DlgCommPropt.h"
#include "acquisition/ports/serial_port/DlgSPcomstate.h"
#include "acquisition/ports/serial_port/DlgSPevtMask.h"
#include "acquisition/ports/serial_port/DlgSPtimeoutSet.h"
#include "acquisition/ports/serial_port/DlgSPwaitEvtLog.h"
#include "acquisition/ports/serial_port/DlgSerialPortDcbFlowCtl.h"

#include "SerialPortTestUtil.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace serial_port_testing;
using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::setChecked;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

// A first-family port open on the pty peer (COM7).
class MegOnPeer : public PeerTest {
 protected:
  // The base has to be set up first, because the port is opened under its peer's name.
  void SetUp() override {
    PeerTest::SetUp();
    ASSERT_EQ(port.openOlpRW(CString(peer.comName())), 1);
  }
  // A member of the derived class, so it is destroyed before the peer it is open on.
  CMegSerialPortqv port;
};

// A first-family port open on a fake line (COM4), which keeps every line setting.
class MegOnFake : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(port.openOlpRW(CString("COM4")), 1); }
  // Declared before the port: the line exists when SetUp opens COM4 and is still there when the
  // port is destroyed.
  FakeLineCom fake{4};
  CMegSerialPortqv port;
  MessageRecorder boxes;
};

// A second-family port open on the pty peer.
class SecondOnPeer : public PeerTest {
 protected:
  void SetUp() override {
    PeerTest::SetUp();
    ASSERT_EQ(port.openComORW(CString(peer.comName())), 1);
  }
  CSerialPortqv5PortEvents port;
};

// Links a dialog to a first-family port. The pointer and the flag belong together; a second-family
// port is set through m_pSP instead, with the flag left alone. The dialog keeps a plain pointer,
// so the port must outlive it.
template <class Dlg>
void onMeg(Dlg& dlg, CMegSerialPortqv& port) {
  dlg.m_pMegSP = &port;
  dlg.m_bMegSP = TRUE;
}

}  // namespace

TEST_F(MegOnPeer, EventMaskShownFromThePortAndSetFromTheCheckedBoxes) {
  ASSERT_EQ(port.setSPEvtMask(EV_RXCHAR | EV_BREAK), 1);
  CDlgSPevtMask dlg;
  onMeg(dlg, port);
  DialogScript script;
  // The script runs while DoModal is blocked below, so it has to close the dialog itself.
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::checkOf(d, 3614), 1);  // EV_RXCHAR
    EXPECT_EQ(testsupport::checkOf(d, 3615), 1);  // EV_BREAK
    EXPECT_EQ(testsupport::checkOf(d, 3613), 0);
    setChecked(d, 3614, 0);
    setChecked(d, 3615, 0);
    setChecked(d, 3613, 1);  // CTS changes
    setChecked(d, 3612, 1);  // DSR changes
    clickButton(d, CDlgSPevtMask::kIdSetMask);
    // Cancel just closes the dialog: the mask already went to the port with the Set button and is
    // not undone.
    clickButton(d, IDCANCEL);
  });
  dlg.DoModal();
  DWORD mask = 0;
  ASSERT_EQ(port.getEvtMask(&mask), 1);
  // CTS is 0x08 and DSR is 0x10. The receive and break bits set at the start are gone, so the mask
  // was replaced and not added to.
  EXPECT_EQ(mask, 0x18u);
  EXPECT_TRUE(boxes.texts.empty());
}

TEST(DlgSPevtMask, EachBoxIsItsOwnBitAndAClosedPortIsLeftAlone) {
  CDlgSPevtMask dlg;
  for (int bit = 0; bit < CDlgSPevtMask::kBits; ++bit) {
    // Cleared in each round so that a single box is checked: box 3 alone must give 1 << 3 = 0x08.
    for (int& b : dlg.m_box) b = 0;
    dlg.m_box[bit] = 1;
    EXPECT_EQ(dlg.checkedMask(), DWORD{1} << bit) << bit;
  }
  // The event mask steps answer a closed port with 0 and no message, unlike the time-out and
  // status dialogs.
  CMegSerialPortqv closed;
  onMeg(dlg, closed);
  MessageRecorder boxes;
  EXPECT_EQ(dlg.applyEventMask(), 0);
  EXPECT_EQ(dlg.showEventMask(), 0);
  EXPECT_TRUE(boxes.texts.empty());
}

// The values go in as typed text and are read back from the port itself, so the test covers both
// the conversion and the two port calls behind OK.
TEST_F(SecondOnPeer, TimeOutsAndQueueSizesReadBackAfterOk) {
  CDlgSPtimeoutSet dlg;
  dlg.m_pSP = &port;
  DialogScript script;
  script.then([](CDialog& d) {
    typeInto(d, CDlgSPtimeoutSet::kIdReadInterval, "16");
    typeInto(d, CDlgSPtimeoutSet::kIdReadMultiplier, "2");
    typeInto(d, CDlgSPtimeoutSet::kIdReadConstant, "40");
    typeInto(d, CDlgSPtimeoutSet::kIdWriteMultiplier, "3");
    typeInto(d, CDlgSPtimeoutSet::kIdWriteConstant, "50");
    typeInto(d, CDlgSPtimeoutSet::kIdInBuf, "4096");
    typeInto(d, CDlgSPtimeoutSet::kIdOutBuf, "2048");
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  COMMTIMEOUTS t{};
  ASSERT_EQ(port.getComTimeOut(&t), 1);
  EXPECT_EQ(t.ReadIntervalTimeout, 16u);
  EXPECT_EQ(t.ReadTotalTimeoutMultiplier, 2u);
  EXPECT_EQ(t.ReadTotalTimeoutConstant, 40u);
  EXPECT_EQ(t.WriteTotalTimeoutMultiplier, 3u);
  EXPECT_EQ(t.WriteTotalTimeoutConstant, 50u);
  DWORD in = 0, out = 0;
  ASSERT_EQ(port.getSPbuff(in, out), 1);
  EXPECT_EQ(in, 4096u);
  EXPECT_EQ(out, 2048u);

  // "Update" shows what the port holds.
  CDlgSPtimeoutSet again;
  again.m_pSP = &port;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, CDlgSPtimeoutSet::kIdReadConstant), CString("40"));
    EXPECT_EQ(textOf(d, CDlgSPtimeoutSet::kIdInBuf), CString("4096"));
    clickButton(d, IDCANCEL);
  });
  again.DoModal();
  EXPECT_TRUE(boxes.texts.empty());
}

// Both steps are made to fail, and the order of their messages gives away the order in which the
// steps ran.
TEST_F(SecondOnPeer, OkSetsTheBuffersBeforeTheTimeOutsAndSetTheOtherWayRound) {
  // Values the port refuses, so that each step shows its own message.
  auto refused = [](CDialog& d) {
    typeInto(d, CDlgSPtimeoutSet::kIdReadMultiplier, "4294967295");
    typeInto(d, CDlgSPtimeoutSet::kIdReadConstant, "4294967295");
    // This is 2 to the 27th, or 128 MiB, more than the port accepts as a queue size.
    typeInto(d, CDlgSPtimeoutSet::kIdInBuf, "134217728");
  };
  CDlgSPtimeoutSet dlg;
  dlg.m_pSP = &port;
  DialogScript script;
  script.then([&](CDialog& d) {
    refused(d);
    clickButton(d, CDlgSPtimeoutSet::kIdSet);
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Set serial port time parameters error",
                                                     "Set serial port buffer error"}));
    // Emptied so that the messages of OK are compared without those of Set.
    boxes.texts.clear();
    clickButton(d, IDOK);
  });
  // OK closes the dialog with IDOK even though both steps failed; the messages are the only sign
  // of it.
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(boxes.texts,
            (std::vector<std::string>{"Set serial port buffer error", "Set serial port time parameters error"}));
}

// Opening the dialog reads the time-outs and the buffers as two steps. Each one checks the port
// for itself, so the same message comes twice.
TEST(DlgSPtimeoutSet, MissingAndClosedPortsAreReportedOncePerStep) {
  MessageRecorder boxes;
  DialogScript script;
  CDlgSPtimeoutSet none;
  script.then([](CDialog& d) { clickButton(d, IDCANCEL); });
  none.DoModal();
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Please initialize serial port first",
                                                    "Please initialize serial port first"}));
  boxes.texts.clear();
  // This port object exists but was never opened, which gives a different message from having no
  // port at all.
  CMegSerialPortqv closed;
  CDlgSPtimeoutSet dlg;
  onMeg(dlg, closed);
  script.then([](CDialog& d) { clickButton(d, IDCANCEL); });
  dlg.DoModal();
  EXPECT_EQ(boxes.texts,
            (std::vector<std::string>{"The serial port is not opened", "The serial port is not opened"}));
}

TEST(DlgSPcomstate, LineErrorsAddTheirLinesAtEveryRefreshAndModemLinesShow) {
  FakeLineCom fake(4);
  CMegSerialPortqv port;
  ASSERT_EQ(port.openOlpRW("COM4"), 1);
  MessageRecorder boxes;
  // The inputs are raised before Create because the dialog reads the modem lines as it is created.
  fake.line->setInputs(comm::kLineCts | comm::kLineRing);
  CDlgSPcomstate dlg;
  onMeg(dlg, port);
  ASSERT_TRUE(dlg.Create(CDlgSPcomstate::IDD));
  EXPECT_EQ(testsupport::checkOf(dlg, CDlgSPcomstate::kIdCts), 1);
  EXPECT_EQ(testsupport::checkOf(dlg, CDlgSPcomstate::kIdRing), 1);
  EXPECT_EQ(testsupport::checkOf(dlg, CDlgSPcomstate::kIdDsr), 0);
  EXPECT_EQ(testsupport::checkOf(dlg, CDlgSPcomstate::kIdRlsd), 0);
  EXPECT_TRUE(dlg.m_strErr.IsEmpty());

  fake.line->injectOverrun();
  fake.line->injectFrameError();
  ASSERT_EQ(dlg.refreshStatus(), 1);
  // The text so far is kept, because refreshes add to it and what follows must still begin with
  // exactly this.
  const CString once = dlg.m_strErr;
  EXPECT_NE(once.Find(CString("Receive Overrun Error \n")), -1) << once.toUtf8();
  EXPECT_NE(once.Find(CString(" Receive Framing error \n")), -1) << once.toUtf8();
  fake.line->injectOverrun();
  ASSERT_EQ(dlg.refreshStatus(), 1);
  EXPECT_TRUE(dlg.m_strErr.Left(once.GetLength()) == once);
  // The search starts behind the earlier text, so the overrun line already there cannot satisfy
  // it.
  EXPECT_NE(dlg.m_strErr.Find(CString("Receive Overrun Error \n"), once.GetLength()), -1);
  EXPECT_TRUE(boxes.texts.empty());
  dlg.DestroyWindow();
}

TEST(DlgSPcomstate, RefusalsOfMissingAndClosedPorts) {
  MessageRecorder boxes;
  CDlgSPcomstate dlg;
  // A refresh runs both steps, and each refuses the missing port.
  EXPECT_EQ(dlg.refreshStatus(), 0);
  CMegSerialPortqv closed;
  onMeg(dlg, closed);
  // The modem step alone gives one message, and the wording now tells of a closed port where the
  // two before told of a missing one.
  EXPECT_EQ(dlg.showModemStatus(), 0);
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Please initialize serial port first",
                                                   "Please initialize serial port first",
                                                   "The serial port is not opened"}));
}

TEST_F(SecondOnPeer, EventLogStartsTheMonitorAndDrainsItsTextOnTheTimer) {
  CDlgSPwaitEvtLog dlg;
  dlg.m_pSP = &port;
  ASSERT_TRUE(dlg.Create(CDlgSPwaitEvtLog::IDD));
  EXPECT_TRUE(port.isMonitorRunning());
  // The text is put in directly, so the test does not depend on a real event arriving on the line.
  port.appendEventText(CString("EV_RXCHAR \n"));
  // The monitor is still running and may add text between this copy and the tick, so only the
  // beginning of the log is compared.
  const CString waited = port.getEventText();
  dlg.OnTimer(CDlgSPwaitEvtLog::kTimerId);
  EXPECT_EQ(dlg.m_strLog.Left(waited.GetLength()), waited);
  // Taken, not copied: the next tick adds only what came since.
  const int shown = dlg.m_strLog.GetLength();
  // The monitor is told to end and then waited for. After the join nothing more is added, so the
  // remaining text can be compared by its exact length.
  port.monitPortEvtEnd();
  port.monitPortEvtJoin();
  const CString rest = port.getEventText();
  dlg.OnTimer(CDlgSPwaitEvtLog::kTimerId);
  EXPECT_EQ(dlg.m_strLog.GetLength(), shown + rest.GetLength());
  clickButton(dlg, CDlgSPwaitEvtLog::kIdCleanLog);
  EXPECT_TRUE(dlg.m_strLog.IsEmpty());
  dlg.DestroyWindow();
}

TEST_F(MegOnPeer, EventLogOfTheFirstFamilyDrainsThePendingText) {
  CDlgSPwaitEvtLog dlg;
  onMeg(dlg, port);
  ASSERT_TRUE(dlg.Create(CDlgSPwaitEvtLog::IDD));
  EXPECT_TRUE(port.isMonitorThreadRunning()) << "the dialog starts the port's event monitor";
  // Ended before the pending text is set, so that the log can be compared with that text alone.
  port.monitPortEvtEnd();
  port.m_strLogPending.set(CString("EV_RXCHAR \n"));
  dlg.OnTimer(CDlgSPwaitEvtLog::kTimerId);
  EXPECT_EQ(dlg.m_strLog, CString("EV_RXCHAR \n"));
  EXPECT_EQ(port.m_strLogPending.length(), 0);
  // Nothing is pending any more, so a second tick must leave the log as it is and not show the
  // line twice.
  dlg.OnTimer(CDlgSPwaitEvtLog::kTimerId);
  EXPECT_EQ(dlg.m_strLog, CString("EV_RXCHAR \n"));
  dlg.DestroyWindow();
}

// Builds the record by hand, so the expected lines follow from known members: subtype 1 is the
// RS-232 line, and the receive queue of 0 is reported as unavailable and not as a size.
TEST(DlgCommPropt, TextOfTheRecordAtStartAndAgainOnCheck) {
  COMMPROP p{};
  p.dwProvSubType = 1;
  p.dwMaxBaud = 0x10000000;
  p.dwCurrentTxQueue = 512;
  p.dwCurrentRxQueue = 0;
  CDlgCommPropt dlg;
  dlg.m_commProp = p;
  ASSERT_TRUE(dlg.Create(CDlgCommPropt::IDD));
  const CString text = dlg.m_strText;
  EXPECT_NE(text.Find(CString("specific communications provider type:\tRS-232 serial port\n")), -1);
  EXPECT_EQ(text.Find(CString("RS-422")), -1);
  EXPECT_NE(text.Find(CString("Programmable baud rates available \n")), -1);
  EXPECT_NE(text.Find(CString("Current Tx buffer size (in bytes):512 \n")), -1);
  EXPECT_NE(text.Find(CString("Driver's internal input buffer is unavailable \n")), -1);
  clickButton(dlg, CDlgCommPropt::kIdCheckCommProp);
  // The box's own line ends may differ; the record's text is appended once more.
  EXPECT_GT(dlg.m_strText.GetLength(), text.GetLength());
  // Compared from the end, since the new copy is the last thing in the text whatever happened to
  // the line ends before it.
  EXPECT_EQ(dlg.m_strText.Right(text.GetLength()), text);
  dlg.DestroyWindow();

  CDlgCommPropt other;
  // 0x101 shares its lowest bit with subtype 1, so a bit test in place of a comparison would
  // wrongly print the provider line.
  other.m_commProp.dwProvSubType = 0x101;
  other.formatCommProp2Text();
  EXPECT_EQ(other.m_strText.Find(CString("specific communications provider type")), -1);
}

// List positions 0 to 14 and rates map onto each other exactly. A rate between two entries, such
// as 134, gives -1 and not its neighbour, and a position outside the list gives 115200.
TEST(DlgSerialPortDcbFlowCtl, BaudPositionsBothWays) {
  const DWORD bauds[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000,
                         256000};
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(CDlgSerialPortDcbFlowCtl::baudToIndex(bauds[i]), i);
    EXPECT_EQ(CDlgSerialPortDcbFlowCtl::indexToBaud(i), bauds[i]);
  }
  EXPECT_EQ(CDlgSerialPortDcbFlowCtl::baudToIndex(250000), -1);
  EXPECT_EQ(CDlgSerialPortDcbFlowCtl::baudToIndex(134), -1);
  EXPECT_EQ(CDlgSerialPortDcbFlowCtl::indexToBaud(-1), 115200u);
  EXPECT_EQ(CDlgSerialPortDcbFlowCtl::indexToBaud(15), 115200u);
}

TEST_F(MegOnFake, DcbShownAndWrittenBackIntoTheHeldDcb) {
  DCB set{};
  // The port's whole DCB is read first and four members are changed, so the others go back as the
  // port had them.
  ASSERT_TRUE(port.getDCB(&set));
  set.BaudRate = 57600;
  set.Parity = EVENPARITY;
  set.ByteSize = 7;
  set.StopBits = TWOSTOPBITS;
  ASSERT_EQ(port.setDCB(&set), 1);
  CDlgSerialPortDcbFlowCtl dlg;
  onMeg(dlg, port);
  ASSERT_TRUE(dlg.Create(CDlgSerialPortDcbFlowCtl::IDD));
  EXPECT_EQ(textOf(dlg, CDlgSerialPortDcbFlowCtl::kIdBaud), CString("CBR_57600"));
  EXPECT_EQ(textOf(dlg, CDlgSerialPortDcbFlowCtl::kIdParity), CString("EvenParity"));
  EXPECT_EQ(textOf(dlg, CDlgSerialPortDcbFlowCtl::kIdDataBits), CString("7"));
  EXPECT_EQ(textOf(dlg, CDlgSerialPortDcbFlowCtl::kIdStopBits), CString("2 Stopbit"));
  // Showing the members is no edit: the device's DCB stays as it was.
  const DCB before = port.m_dcb;
  clickButton(dlg, CDlgSerialPortDcbFlowCtl::kIdGetOpenCom);
  EXPECT_EQ(port.m_dcb.XonLim, before.XonLim);
  EXPECT_EQ(port.m_dcb.BaudRate, 57600u);

  // Position 6 in the list of rates.
  testsupport::chooseItem(dlg, CDlgSerialPortDcbFlowCtl::kIdBaud, 6);  // CBR_9600
  testsupport::chooseItem(dlg, CDlgSerialPortDcbFlowCtl::kIdRtsControl, 3);
  typeInto(dlg, CDlgSerialPortDcbFlowCtl::kIdXonChar, "17");
  typeInto(dlg, CDlgSerialPortDcbFlowCtl::kIdErrorChar, "511");  // low byte 255
  typeInto(dlg, CDlgSerialPortDcbFlowCtl::kIdEvtChar, "200");
  clickButton(dlg, CDlgSerialPortDcbFlowCtl::kIdSetOpenCom);
  EXPECT_EQ(port.m_dcb.BaudRate, 9600u);
  EXPECT_EQ(port.m_dcb.fRtsControl, 3u);
  EXPECT_EQ(static_cast<BYTE>(port.m_dcb.XonChar), 17);
  EXPECT_EQ(static_cast<BYTE>(port.m_dcb.ErrorChar), 255);
  // The DCB's characters are plain char, which is signed on common platforms: 200 would compare as
  // -56 without the cast.
  EXPECT_EQ(static_cast<BYTE>(port.m_dcb.EvtChar), 200);
  // Parity and data bits were not touched in the dialog, so Set has to write back the values it
  // showed, not defaults.
  EXPECT_EQ(port.m_dcb.Parity, EVENPARITY);
  EXPECT_EQ(port.m_dcb.ByteSize, 7);
  EXPECT_TRUE(boxes.texts.empty());
  dlg.DestroyWindow();
}

TEST_F(MegOnFake, RateOutsideTheListGivesNoChoiceAndIsWrittenAs115200) {
  DCB dcb{};
  ASSERT_TRUE(port.getDCB(&dcb));
  dcb.BaudRate = 250000;
  ASSERT_EQ(port.setDCB(&dcb), 1);
  ASSERT_TRUE(port.getDCB(&dcb));
  // The rate is read back because a line may not keep an unusual one; without 250000 in the DCB
  // the rest would test nothing.
  if (dcb.BaudRate != 250000) GTEST_SKIP() << "the pty does not keep 250000 baud";
  CDlgSerialPortDcbFlowCtl dlg;
  onMeg(dlg, port);
  ASSERT_TRUE(dlg.Create(CDlgSerialPortDcbFlowCtl::IDD));
  EXPECT_EQ(testsupport::selectionOf(dlg, CDlgSerialPortDcbFlowCtl::kIdBaud), -1);
  clickButton(dlg, CDlgSerialPortDcbFlowCtl::kIdSetOpenCom);
  // The position is still -1, which indexToBaud turns into 115200, so pressing Set changes the
  // rate even though none was chosen.
  EXPECT_EQ(port.m_dcb.BaudRate, 115200u);
  dlg.DestroyWindow();
}

TEST_F(MegOnPeer, BufferInfoProposesLimitsAndParityBoxStaysClear) {
  COMMPROP props{};
  ASSERT_EQ(port.getCommProperties(&props), 1);
  CDlgSerialPortDcbFlowCtl dlg;
  onMeg(dlg, port);
  ASSERT_TRUE(dlg.Create(CDlgSerialPortDcbFlowCtl::IDD));
  clickButton(dlg, CDlgSerialPortDcbFlowCtl::kIdGetBufInfo);
  // Integer arithmetic throughout: a largest queue of 4096 would propose 8192 / 3 = 2730 for XOFF
  // and 4096 / 6 = 682 for XON.
  EXPECT_EQ(dlg.m_xoffLim, 2 * props.dwMaxRxQueue / 3);
  EXPECT_EQ(dlg.m_xonLim, props.dwMaxRxQueue / 6);
  // The text shows the limits held in the port's DCB; the proposals above are so far only in the
  // dialog's members.
  EXPECT_EQ(textOf(dlg, CDlgSerialPortDcbFlowCtl::kIdBufInfo),
            CString::Formatted(u"InBuf Max:%d Use:%d XonLim:%d XoffLim:%d ", static_cast<int>(props.dwMaxRxQueue),
                               static_cast<int>(props.dwCurrentRxQueue), static_cast<int>(port.m_dcb.XonLim),
                               static_cast<int>(port.m_dcb.XoffLim)));
  // A click does not check this box: it is clear again afterwards.
  clickButton(dlg, CDlgSerialPortDcbFlowCtl::kIdParityCheck);
  EXPECT_EQ(testsupport::checkOf(dlg, CDlgSerialPortDcbFlowCtl::kIdParityCheck), 0);
  EXPECT_TRUE(boxes.texts.empty());
  dlg.DestroyWindow();
}

// All three calls fail on the closed port, yet together they open one message box.
TEST(DlgSerialPortDcbFlowCtl, WithoutAnOpenPortNothingIsWritten) {
  MessageRecorder boxes;
  CMegSerialPortqv closed;
  CDlgSerialPortDcbFlowCtl dlg;
  onMeg(dlg, closed);
  EXPECT_EQ(dlg.getPortDcb(), nullptr);
  EXPECT_EQ(dlg.applyDcb(), 0);
  EXPECT_EQ(dlg.suggestXonXoffLimits(), 0);
  EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Can't find Opened Com?"}));
}

// The dialog reaches this port through m_pSP. Reading the DCB back from the port after OK shows
// that the edits left the dialog.
TEST(DlgSerialPortDcbFlowCtl, SecondFamilyEditsReachThePort) {
  FakeLineCom fake(5);
  CSerialPortqv5PortEvents port;
  ASSERT_EQ(port.openComORW(CString("COM5")), 1);
  CDlgSerialPortDcbFlowCtl dlg;
  dlg.m_pSP = &port;
  DialogScript script;
  script.then([](CDialog& d) {
    testsupport::chooseItem(d, CDlgSerialPortDcbFlowCtl::kIdBaud, 8);      // CBR_19200
    testsupport::chooseItem(d, CDlgSerialPortDcbFlowCtl::kIdDataBits, 3);  // 7
    clickButton(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  DCB dcb{};
  ASSERT_EQ(port.getDCB(&dcb), 1);
  EXPECT_EQ(dcb.BaudRate, 19200u);
  EXPECT_EQ(dcb.ByteSize, 7);
}

TEST_F(MegOnFake, PresetsFollowTheProviderAndClearTheFlowCharacters) {
  DCB set{};
  ASSERT_TRUE(port.getDCB(&set));
  // The fields show characters as decimal numbers, so 0x11 and 0x13 appear below as 17 and 19.
  set.XonChar = 0x11;
  set.XoffChar = 0x13;
  set.XonLim = 100;
  set.XoffLim = 300;
  ASSERT_EQ(port.setDCB(&set), 1);
  CDlgSerialPortDcbFlowCtl dlg;
  onMeg(dlg, port);
  ASSERT_TRUE(dlg.Create(CDlgSerialPortDcbFlowCtl::IDD));

  // "None" clears both characters.
  clickButton(dlg, CDlgSerialPortDcbFlowCtl::kIdNone);
  EXPECT_EQ(textOf(dlg, CDlgSerialPortDcbFlowCtl::kIdXonChar), CString("0"));
  EXPECT_EQ(textOf(dlg, CDlgSerialPortDcbFlowCtl::kIdXoffChar), CString("0"));

  // Xon/Xoff: the provider can, so both boxes are usable and the DCB's limits and characters show.
  clickButton(dlg, CDlgSerialPortDcbFlowCtl::kIdXonXoff);
  EXPECT_TRUE(dlg.GetDlgItem(CDlgSerialPortDcbFlowCtl::kIdOutX)->IsWindowEnabled());
  EXPECT_TRUE(dlg.GetDlgItem(CDlgSerialPortDcbFlowCtl::kIdInX)->IsWindowEnabled());
  EXPECT_EQ(textOf(dlg, CDlgSerialPortDcbFlowCtl::kIdXonChar), CString("17"));
  EXPECT_EQ(textOf(dlg, CDlgSerialPortDcbFlowCtl::kIdXoffChar), CString("19"));
  EXPECT_EQ(textOf(dlg, CDlgSerialPortDcbFlowCtl::kIdXonLim), CString("100"));
  EXPECT_EQ(textOf(dlg, CDlgSerialPortDcbFlowCtl::kIdXoffLim), CString("300"));

  // DTR-DSR on a line with modem signals and settable handshaking: short list, "Handshake" chosen,
  // DSR output checked; the flow characters stay cleared.
  clickButton(dlg, CDlgSerialPortDcbFlowCtl::kIdDtrDsr);
  EXPECT_EQ(testsupport::itemsOf(dlg, CDlgSerialPortDcbFlowCtl::kIdDtrControl),
            (std::vector<CString>{CString("Disable"), CString("Enable"), CString("Handshake")}));
  // Position 2 is "Handshake" in the shortened list checked just above.
  EXPECT_EQ(testsupport::selectionOf(dlg, CDlgSerialPortDcbFlowCtl::kIdDtrControl), 2);
  EXPECT_EQ(testsupport::checkOf(dlg, CDlgSerialPortDcbFlowCtl::kIdDsrOut), 1);
  EXPECT_TRUE(dlg.GetDlgItem(CDlgSerialPortDcbFlowCtl::kIdDsrOut)->IsWindowEnabled());
  EXPECT_EQ(textOf(dlg, CDlgSerialPortDcbFlowCtl::kIdXonChar), CString("0"));
  EXPECT_TRUE(boxes.texts.empty());
  dlg.DestroyWindow();
}

// The pty has no modem signals. The list is still cut to three entries, but the list and the DSR
// box are disabled, whereas the fake line in the test before leaves the DSR box usable.
TEST_F(MegOnPeer, DtrDsrPresetDisablesWhatALineWithoutModemSignalsCannotDo) {
  CDlgSerialPortDcbFlowCtl dlg;
  onMeg(dlg, port);
  ASSERT_TRUE(dlg.Create(CDlgSerialPortDcbFlowCtl::IDD));
  clickButton(dlg, CDlgSerialPortDcbFlowCtl::kIdDtrDsr);
  EXPECT_FALSE(dlg.GetDlgItem(CDlgSerialPortDcbFlowCtl::kIdDsrOut)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(CDlgSerialPortDcbFlowCtl::kIdDtrControl)->IsWindowEnabled());
  EXPECT_EQ(testsupport::itemsOf(dlg, CDlgSerialPortDcbFlowCtl::kIdDtrControl).size(), 3u);
  EXPECT_TRUE(boxes.texts.empty());
  dlg.DestroyWindow();
}

TEST(DlgSerialPortDcbFlowCtl, PresetsNeedAnOpenPort) {
  MessageRecorder boxes;
  CMegSerialPortqv closed;
  CDlgSerialPortDcbFlowCtl dlg;
  onMeg(dlg, closed);
  ASSERT_TRUE(dlg.Create(CDlgSerialPortDcbFlowCtl::IDD));
  // Creating the dialog on a closed port may report that by itself; the test is about the presets.
  boxes.texts.clear();
  // A value to lose: both presets clear or reload this field when a port is open.
  typeInto(dlg, CDlgSerialPortDcbFlowCtl::kIdXonChar, "17");
  clickButton(dlg, CDlgSerialPortDcbFlowCtl::kIdXonXoff);
  clickButton(dlg, CDlgSerialPortDcbFlowCtl::kIdDtrDsr);
  // Nothing happens without an open port: not even the characters are cleared.
  EXPECT_EQ(textOf(dlg, CDlgSerialPortDcbFlowCtl::kIdXonChar), CString("17"));
  EXPECT_TRUE(boxes.texts.empty());
  dlg.DestroyWindow();
}

TEST_F(MegOnFake, CommProptShowsTheHeldPropertiesOnceCreatedAndAgainOnEachPress) {
  // Runs before the button is pressed, because the properties dialog shows the record that the
  // port holds at that time.
  ASSERT_EQ(port.traceCommProp(0), 1);
  CDlgSerialPortDcbFlowCtl dlg;
  onMeg(dlg, port);
  ASSERT_TRUE(dlg.Create(CDlgSerialPortDcbFlowCtl::IDD));
  clickButton(dlg, CDlgSerialPortDcbFlowCtl::kIdCommPropt);
  CDlgCommPropt* props = dlg.m_pDlgCommProp;
  ASSERT_NE(props, nullptr);
  EXPECT_TRUE(props->IsWindowVisible());
  EXPECT_EQ(props->m_pMegSP, &port);
  EXPECT_EQ(props->m_commProp.dwProvSubType, port.m_commProp.dwProvSubType);
  const CString report = CMegSerialPort01Info::commPropWordedReport(port.m_commProp);
  // Only the end of the text is compared, so whatever the dialog put in front of the report does
  // not matter.
  EXPECT_EQ(props->m_strText.Right(report.GetLength()), report);
  const int before = props->m_strText.GetLength();
  clickButton(dlg, CDlgSerialPortDcbFlowCtl::kIdCommPropt);
  EXPECT_EQ(dlg.m_pDlgCommProp, props) << "one properties dialog, shown again";
  // The second press reuses the same dialog and adds exactly one more report behind the first.
  EXPECT_EQ(props->m_strText.GetLength(), before + report.GetLength());

  // "GetCommProp" replaces the text with the port's own properties report.
  clickButton(*props, CDlgCommPropt::kIdGetCommProp);
  EXPECT_EQ(props->m_strText, port.m_strProperties);
  EXPECT_TRUE(boxes.texts.empty());
  // Destroying the owner also ends the properties dialog and clears the owner's pointer, so props
  // must not be used after this.
  dlg.DestroyWindow();
  EXPECT_EQ(dlg.m_pDlgCommProp, nullptr);
}
