// The serial trigger diagnosis dialog on pty peers and a fake line: the opener's round trip,
// connecting with the port addresses, each send method, and test series on a fixed schedule.
#include "acquisition/ports/serial_port/DlgSpTrigDiagnosis.h"

#include "acquisition/ports/serial_port/DlgSerialPortPorts.h"
#include "acquisition/ports/serial_port/SerialPortqv5trigger.h"
#include "afx/Clock.h"
#include "comm/ComAlias.h"
#include "comm/testing/FakeLine.h"
#include "comm/testing/PtyPeer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

using D = CDlgSpTrigDiagnosis;
using comm::testing::PtyPeer;
using testsupport::clickButton;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

CString com(int n) { return CString::Formatted(CString("COM%d"), n); }

// Sleeps end 1 ms late (a loaded machine); every deadline asked for is kept.
class LateClock final : public afx::Clock {
 public:
  uint64_t nowUs() const override { return m_now; }
  // The request is noted before the check, so a deadline that has already passed is kept too,
  // while time itself never runs backwards. At 1,000,000 a sleep until 1,030,000 records 30,000
  // and leaves the clock at 1,031,000.
  void sleepUntilUs(uint64_t deadlineUs) override {
    m_deadlines.push_back(deadlineUs - kStartUs);
    if (deadlineUs > m_now) m_now = deadlineUs + 1000;
  }
  void preciseSleepUntilUs(uint64_t deadlineUs) override { sleepUntilUs(deadlineUs); }
  // Nothing blocks here, and neither the lock nor the condition variable is touched. Time jumps
  // exactly to the deadline, without the late millisecond and without an entry in m_deadlines, and
  // the predicate is asked again at the new time.
  bool waitUntil(std::unique_lock<std::mutex>&, std::condition_variable&, uint64_t deadlineUs,
                 const std::function<bool()>& ready) override {
    if (ready()) return true;
    if (deadlineUs > m_now) m_now = deadlineUs;
    return ready();
  }
  int64_t pollBudgetUs(uint64_t) const override { return 1000; }
  static constexpr uint64_t kStartUs = 1'000'000;
  // Offsets from kStartUs in microseconds, in the order the sleeps were asked for.
  std::vector<uint64_t> m_deadlines;

 private:
  // Read by the port's reader thread too.
  std::atomic<uint64_t> m_now{kStartUs};
};

class TrigDiagnosis : public ::testing::Test {
 protected:
  // The library's own dialogs again, for the tests that follow.
  void TearDown() override { installSerialPortDialogs(); }
  // The dialog made modeless on `port`, as its opener would fill it.
  void open(CSerialPortqv6trigx& port) {
    dlg.m_pPort = &port;
    ASSERT_TRUE(dlg.Create(D::IDD));
  }
  comm::testing::TempSettings settings;
  testsupport::MessageBoxRecorder boxes;
  // Declared last, so it is destroyed first, while the temporary settings and the box recorder are
  // still in place.
  D dlg;
};

}  // namespace

TEST_F(TrigDiagnosis, TheOpenerHandsTheSettingsInAndTakesThemBackOnOk) {
  CDlgSpTrigDiagnosis::installAsTriggerDiagnosis();
  CSerialPortqv6trigx port;
  port.m_triggerValue = 7;
  port.m_portAddress = 232;
  port.setTrigMethod(CSerialPortqv6trigx::kMethodNumber);
  testsupport::DialogScript script;
  // Registered before showSpTrigDiag, because that call is modal and comes back only after a step
  // has pressed OK or Cancel.
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::itemsOf(d, D::kIdPortNames).size(), 9u);
    EXPECT_EQ(testsupport::selectionOf(d, D::kIdPortNames), 0);
    EXPECT_EQ(textOf(d, D::kIdTrigger), CString("7"));
    EXPECT_EQ(textOf(d, D::kIdAddress), CString("232"));
    EXPECT_EQ(testsupport::checkOf(d, D::kIdMethodNumber), 1);
    EXPECT_EQ(testsupport::checkOf(d, D::kIdPin1), 1);
    EXPECT_TRUE(d.GetDlgItem(D::kIdConnect)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(D::kIdDisconnect)->IsWindowEnabled());
    testsupport::chooseItem(d, D::kIdPortNames, CString("COM7"));
    clickButton(d, D::kIdMethodPulse);
    typeInto(d, D::kIdTrigger, "25");
    typeInto(d, D::kIdAddress, "248");
    clickButton(d, IDOK);
  });
  EXPECT_EQ(port.showSpTrigDiag(), 1);
  EXPECT_EQ(port.m_triggerValue, 25u);
  EXPECT_EQ(port.m_portAddress, 248);
  EXPECT_EQ(port.getTrigMethod(), CSerialPortqv6trigx::kMethodPulse);
  EXPECT_EQ(port.getComPortName(), CString("COM7"));

  script.then([](CDialog& d) {
    typeInto(d, D::kIdTrigger, "99");
    clickButton(d, IDCANCEL);
  });
  // Cancel gives 0, not IDCANCEL, which is 2: the result says whether the dialog was accepted.
  EXPECT_EQ(port.showSpTrigDiag(), 0);
  EXPECT_EQ(port.m_triggerValue, 25u) << "a cancelled dialog hands nothing back";

  // The port set-up opener is installed with it.
  int setups = 0;
  // The hook refers to the local counter and must not outlive this test; TearDown replaces it.
  CDlgSpTrigDiagnosis::installAsTriggerDiagnosis([&setups](CSerialPortqv6trigx&) -> INT_PTR {
    ++setups;
    return IDOK;
  });
  EXPECT_EQ(port.openTrigSerialPortPro(), 1);
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(TrigDiagnosis, ConnectingSetsTheAddressOfTheFirstFourPorts) {
  // Each case first types 5 as the address. COM3 and COM2 replace it with 248 and 232. COM7 has no
  // known address, so the 5 stays and one box appears, yet the port is connected all the same.
  struct Case {
    int number;
    const char* address;
    const char* box;  // nullptr: none
  } cases[] = {{3, "248", nullptr}, {2, "232", nullptr}, {7, "5", "Unknown port"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    PtyPeer peer{c.number};
    ASSERT_TRUE(peer.ok());
    CSerialPortqv6trigx port;
    // A dialog for each case instead of the fixture's; declared after the port it points to, so it
    // goes first.
    D d;
    d.m_pPort = &port;
    ASSERT_TRUE(d.Create(D::IDD));
    // List positions count from 0: COM3 is item 2.
    testsupport::chooseItem(d, D::kIdPortNames, c.number - 1);
    typeInto(d, D::kIdAddress, "5");
    clickButton(d, D::kIdConnect);
    EXPECT_TRUE(port.isSerialPortOpening());
    EXPECT_EQ(port.getComPortName(), com(c.number));
    EXPECT_EQ(textOf(d, D::kIdAddress), CString(c.address));
    EXPECT_EQ(boxes.count(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(boxes.last(), CString(c.box));
    }
    EXPECT_FALSE(d.GetDlgItem(D::kIdConnect)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(D::kIdDisconnect)->IsWindowEnabled());
    clickButton(d, D::kIdDisconnect);
    EXPECT_FALSE(port.isSerialPortOpening());
    EXPECT_TRUE(d.GetDlgItem(D::kIdConnect)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(D::kIdDisconnect)->IsWindowEnabled());
    // Keeps the box count per case, wherever the case with a box stands in the table.
    boxes.clear();
    d.DestroyWindow();
  }
}

TEST_F(TrigDiagnosis, AFailedConnectSaysSoAndStaysClosed) {
  CSerialPortqv6trigx port;
  open(port);
  // No peer is set up for COM9, so the open has to fail.
  testsupport::chooseItem(dlg, D::kIdPortNames, CString("COM9"));
  clickButton(dlg, D::kIdConnect);
  EXPECT_FALSE(port.isSerialPortOpening());
  EXPECT_EQ(boxes.last(), CString("Open serial port:COM9 error \n"));
  EXPECT_TRUE(dlg.GetDlgItem(D::kIdConnect)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(D::kIdDisconnect)->IsWindowEnabled());
}

TEST_F(TrigDiagnosis, EachMethodAndPinButtonSendsItsBytesAndAClosedPortNothing) {
  PtyPeer peer{7};
  ASSERT_TRUE(peer.ok());
  CSerialPortqv6trigx port;
  open(port);
  clickButton(dlg, D::kIdSendTrigger);  // closed: nothing is sent
  testsupport::chooseItem(dlg, D::kIdPortNames, CString("COM7"));
  clickButton(dlg, D::kIdConnect);
  ASSERT_TRUE(port.isSerialPortOpening());
  // Asked only after connecting, so it shows both that the press on the closed port was not kept
  // for later and that connecting sends nothing itself.
  EXPECT_EQ(peer.receive(1, 100), "");
  // The rows share one open port and run in order. Number sends the low byte: 300 - 256 = 44,
  // which is 0x2C. Pin sends the character with code 65, an A. The last row leaves the method as
  // it was, and the pin button sends its own "0" whatever the trigger edit holds.
  struct Case {
    int methodButton;  // 0: press the button alone
    const char* trigger;
    int button;
    std::string bytes;
  } cases[] = {
      {D::kIdMethodSerialData, "25", D::kIdSendTrigger, "25"},
      {D::kIdMethodNumber, "300", D::kIdSendTrigger, "\x2C"},
      {D::kIdMethodPulse, "12", D::kIdSendTrigger, "12"},
      {D::kIdMethodPin, "65", D::kIdSendTrigger, "A"},
      {0, "65", D::kIdPin1, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    if (c.methodButton) clickButton(dlg, c.methodButton);
    typeInto(dlg, D::kIdTrigger, c.trigger);
    clickButton(dlg, c.button);
    // Only the expected number of bytes is asked for, so a surplus byte would show up in the next
    // row.
    EXPECT_EQ(peer.receive(c.bytes.size()), c.bytes);
  }
}

TEST_F(TrigDiagnosis, TestSeriesRunAtLeastTenPulsesEachFollowedByTheInterval) {
  ASSERT_TRUE(comm::setComAlias(5, "/dev/fake-diagnosis-5"));
  auto line = std::make_shared<comm::testing::FakeLineState>();
  comm::testing::FakeLineInstall install{"/dev/fake-diagnosis-5", line};
  // Three trials are asked for and ten are run. With the run box off, 25 goes out ten times. With
  // it on, the step is added before the first send, so a trigger of 1 starts at 2.
  struct Case {
    const char* trigger;
    int run;
    std::string bytes;
    int rtsPulses;
  } cases[] = {
      {"25", 0, "25252525252525252525", 0},
      {"1", 1, "34567891011", 1},  // 2 to 11: the 2 is an RTS pulse
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    // The clock is declared before the port and the dialog so that it outlives both; the port's
    // reader thread may read it until the port is gone.
    LateClock clock;
    afx::ScopedClock use(clock);
    CSerialPortqv6trigx port;
    D d;
    d.m_pPort = &port;
    ASSERT_TRUE(d.Create(D::IDD));
    testsupport::chooseItem(d, D::kIdPortNames, CString("COM5"));
    clickButton(d, D::kIdConnect);
    ASSERT_TRUE(port.isSerialPortOpening());
    typeInto(d, D::kIdTrials, "3");
    typeInto(d, D::kIdTrigger, c.trigger);
    typeInto(d, D::kIdStep, "1");
    testsupport::setChecked(d, D::kIdTriggerRun, c.run);
    // Taken after connecting, so that modem calls made while opening do not count; the line is
    // shared by both cases.
    const int modemCalls = line->setModemCalls();
    clock.m_deadlines.clear();
    clickButton(d, D::kIdTest);
    EXPECT_EQ(line->peerTake(), c.bytes);
    EXPECT_EQ(textOf(d, D::kIdTrigger), CString(c.trigger)) << "the trigger edit is restored";
    // Each send is followed by a wait until 30 ms after it, the last one's too; every sleep ends
    // 1 ms late, so each send comes 31 ms after the one before. A pulse holds its 5 ms.
    std::vector<uint64_t> expected;
    // The time of the first send is worked back from the first deadline, which is the end of the
    // pulse (5 ms) if there is one and otherwise the end of the interval (30 ms). The check for an
    // empty list avoids front() on nothing.
    const uint64_t s0 = clock.m_deadlines.empty() ? 0 : clock.m_deadlines.front() - (c.rtsPulses ? 5000 : 30000);
    for (int k = 0; k < 10; ++k) {
      const uint64_t sent = s0 + uint64_t(k) * 31000;
      // The pulse ends late at 6 ms, but the interval counts from the send: its deadline stays at
      // 30 ms and the next send at 31 ms.
      if (k == 0 && c.rtsPulses) expected.push_back(sent + 5000);
      expected.push_back(sent + 30000);
    }
    EXPECT_EQ(clock.m_deadlines, expected);
    EXPECT_EQ(line->setModemCalls() > modemCalls, c.rtsPulses > 0);
    d.DestroyWindow();
  }
}

TEST_F(TrigDiagnosis, OkAsksToCloseAnOpenPortAndKeepsTheChosenName) {
  PtyPeer peer{7};
  ASSERT_TRUE(peer.ok());
  // The answer decides only whether the port stays open; the name is stored and the dialog ends
  // with IDOK either way.
  struct Case {
    int answer;
    bool openAfter;
  } cases[] = {{IDYES, false}, {IDNO, true}};
  for (const Case& c : cases) {
    CSerialPortqv6trigx port;
    D d;
    d.m_pPort = &port;
    ASSERT_TRUE(d.Create(D::IDD));
    testsupport::chooseItem(d, D::kIdPortNames, CString("COM7"));
    clickButton(d, D::kIdConnect);
    ASSERT_TRUE(port.isSerialPortOpening());
    boxes.clear();
    // Queued before the click, since the question is put and answered while OK is being handled.
    boxes.answer(c.answer);
    clickButton(d, IDOK);
    EXPECT_EQ(boxes.last(), CString("Would you like to close the open port?"));
    EXPECT_EQ(static_cast<bool>(port.isSerialPortOpening()), c.openAfter);
    EXPECT_EQ(port.getComPortName(), CString("COM7"));
    // The dialog is modeless here, so its result is read from the object, not from a DoModal
    // return.
    EXPECT_EQ(d.modalResult(), IDOK);
    d.DestroyWindow();
  }
}
