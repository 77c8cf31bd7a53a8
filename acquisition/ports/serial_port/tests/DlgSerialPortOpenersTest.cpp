// The dialogs installed as the openers of both port families: the first family's modeless
// dialogs kept one per port and re-shown, its status dialog refreshed by updateComInfo, and the
// second family's modal dialogs answering whether they ended with IDOK.
#include "acquisition/ports/serial_port/DlgSPcomstate.h"
#include "acquisition/ports/serial_port/DlgSPevtMask.h"
#include "acquisition/ports/serial_port/DlgSerialPortPorts.h"
#include "acquisition/ports/serial_port/SerialPortReadWriteSetqv.h"

#include "SerialPortTestUtil.h"
#include "afxui/ScreenGrab.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace serial_port_testing;

namespace {

// Installs this library's dialogs for one test and puts the openers back afterwards.
class SerialPortDialogOpeners : public ::testing::Test {
 protected:
  void SetUp() override { installSerialPortDialogs(); }
  void TearDown() override { installSerialPortDialogs(); }
};

}  // namespace

TEST_F(SerialPortDialogOpeners, FirstFamilyDialogsAreKeptPerPortAndReshown) {
  FakeLineCom fake(4);
  MessageRecorder boxes;
  {
    CMegSerialPortqv port;
    ASSERT_EQ(port.openOlpRW(CString("COM4")), 1);
    CDialog* mask = port.showDlgEventMask(nullptr, nullptr, 1);
    ASSERT_NE(dynamic_cast<CDlgSPevtMask*>(mask), nullptr);
    EXPECT_TRUE(mask->IsWindowVisible());
    mask->ShowWindow(SW_HIDE);
    EXPECT_EQ(port.showDlgEventMask(nullptr, nullptr, 1), mask);
    EXPECT_TRUE(mask->IsWindowVisible());

    auto* status = dynamic_cast<CDlgSPcomstate*>(port.showDlgModemState(nullptr, nullptr, 1));
    ASSERT_NE(status, nullptr);
    fake.line->injectOverrun();
    port.updateComInfo();
    EXPECT_NE(status->m_strErr.Find(CString("Receive Overrun Error \n")), -1);
  }  // the port destroys its dialogs
  EXPECT_TRUE(boxes.texts.empty());
}

// Each modeless opener makes its dialog without a parent window, whatever the caller passes, and
// every call brings the dialog to the foreground, also when another window was in front.
TEST_F(SerialPortDialogOpeners, ModelessDialogsHaveNoParentAndComeToTheFront) {
  FakeLineCom fake(4);
  MessageRecorder boxes;
  CWnd caller;
  ASSERT_TRUE(caller.CreateEx(0, nullptr, u"caller", WS_POPUP, 0, 0, 80, 60, nullptr, 0));
  caller.ShowWindow(SW_SHOW);
  auto callerInFront = [&] {
    caller.SetForegroundWindow();
    return testsupport::pumpUntil([&] { return afxui::foregroundWindow() == caller.GetSafeHwnd(); });
  };
  using Opener = CDialog* (CMegSerialPortqv::*)(CDialog*, CWnd*, int);
  const std::pair<const char*, Opener> openers[] = {
      {"set-up", &CMegSerialPortqv::showDlgComW},
      {"DCB", &CMegSerialPortqv::showDlgDcb},
      {"time-outs", &CMegSerialPortqv::showDlgTimeBuf},
      {"event mask", &CMegSerialPortqv::showDlgEventMask},
      {"event log", &CMegSerialPortqv::showDlgWaitEventLog},
      {"modem state", &CMegSerialPortqv::showDlgModemState},
  };
  {
    CMegSerialPortqv port;
    ASSERT_EQ(port.openOlpRW(CString("COM4")), 1);
    for (const auto& [name, opener] : openers) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(callerInFront());
      CDialog* dlg = (port.*opener)(nullptr, &caller, 1);
      ASSERT_NE(dlg, nullptr);
      EXPECT_EQ(dlg->GetParent(), nullptr);
      EXPECT_TRUE(dlg->IsWindowVisible());
      EXPECT_TRUE(testsupport::pumpUntil([&] { return afxui::foregroundWindow() == dlg->GetSafeHwnd(); }));
      // Behind another window, the same dialog comes to the front again.
      ASSERT_TRUE(callerInFront());
      EXPECT_EQ((port.*opener)(nullptr, &caller, 1), dlg);
      EXPECT_TRUE(testsupport::pumpUntil([&] { return afxui::foregroundWindow() == dlg->GetSafeHwnd(); }));
    }
  }
  caller.DestroyWindow();
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(SerialPortDialogOpeners, SecondFamilyModalDialogsAnswerTheirEnding) {
  FakeLineCom fake(5);
  CSerialPortReadWriteSetqv set;
  ASSERT_EQ(set.port().openComORW(CString("COM5")), 1);
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    testsupport::setChecked(d, 3613, 1);
    testsupport::clickButton(d, CDlgSPevtMask::kIdSetMask);
    testsupport::clickButton(d, IDCANCEL);
  });
  set.showSPevtmaskDlg();
  EXPECT_EQ(script.captions(), (std::vector<CString>{CString("Serial port event mask setting dialog")}));
  DWORD mask = 0;
  ASSERT_EQ(set.port().getEvtMask(&mask), 1);
  EXPECT_TRUE(mask & EV_CTS);

  // The properties dialog of getCommProperties without an output.
  script.then([](CDialog& d) {
    EXPECT_NE(testsupport::textOf(d, 3538).Find(CString("Services implemented:")), -1);
    testsupport::clickButton(d, IDOK);
  });
  set.port().getCommProperties(nullptr);
  EXPECT_EQ(script.runs(), 2);
  EXPECT_EQ(script.captions().back(), CString("Communication property"));
}
