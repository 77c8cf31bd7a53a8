// The serial port manager dialog over a facade: the facade's openers, the selection caption,
// the open commands and their I/O modes on a pty peer, the information commands and the
// list's margins.
#include "acquisition/ports/serial_port/DlgSerialPortManag4Me.h"

#include "acquisition/ports/serial_port/FaceMegSerialPort.h"
#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "afxui/ScreenGrab.h"
#include "afxui/UserInput.h"
#include "comm/testing/PtyPeer.h"
#include "testsupport/TestSupport.h"
#include "ui/DlgRichInfo.h"

#include <gtest/gtest.h>

using D = CDlgSerialPortManag4Me;
using testsupport::clickButton;
using testsupport::clickListRow;
using testsupport::textOf;

namespace {

// Puts the library's own hooks back after the facade (and a modeless dialog it made) is gone.
struct HooksRemoved {
  ~HooksRemoved() { CDlgSerialPortManag4Me::installAsFacadeManager(); }
};

class PortManager : public ::testing::Test {
 protected:
  HooksRemoved hooksRemoved;
  void add(std::initializer_list<const char*> names) {
    for (const char* n : names) ASSERT_EQ(face.acquireCom(n), 1);
  }
  void open() {
    dlg.m_pFace = &face;
    dlg.m_bConnectMode = 0;
    ASSERT_TRUE(dlg.Create(D::IDD));
  }
  void command(UINT id) { EXPECT_TRUE(afxui::input::chooseMenuCommand(dlg, id)); }
  // The text and title an information command shows.
  std::pair<CString, CString> infoOf(UINT id) {
    std::pair<CString, CString> shown;
    testsupport::DialogScript script;
    script.then([&](CDialog& d) {
      shown = {textOf(d, IDC_RICHEDIT_INFO), CString()};
      d.GetWindowText(shown.second);
      d.EndDialog(IDOK);
    });
    command(id);
    return shown;
  }
  static CString captionOf(CWnd& w) {
    CString c;
    w.GetWindowText(c);
    return c;
  }

  comm::testing::TempSettings settings;
  testsupport::MessageBoxRecorder boxes;
  CFaceMegSerialPortqv face;
  D dlg;
};

}  // namespace

TEST_F(PortManager, TheModalOpenerReturnsTheSelectedOrTheCurrentPort) {
  add({"COM1", "COM2", "COM3"});
  CDlgSerialPortManag4Me::installAsFacadeManager();
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(textOf(d, IDOK), CString("Connect"));
    EXPECT_EQ(testsupport::rowsOf(d, D::kIdList), 3);
    clickListRow(d, D::kIdList, 2);
    EXPECT_EQ(captionOf(d), CString("Serial Port Manager => COM3"));
    EXPECT_EQ(textOf(d, D::kIdPortName), CString("COM3"));
    clickButton(d, IDOK);
  });
  CMegSerialPortqv* chosen = face.showDlgSerialPortManagerMC(nullptr);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->m_strPortName, CString("COM3"));

  face.m_nCurrentIndex = 1;
  script.then([](CDialog& d) { clickButton(d, IDOK); });
  chosen = face.showDlgSerialPortManagerMC(nullptr);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->m_strPortName, CString("COM2")) << "no row chosen: the facade's current port";

  script.then([](CDialog& d) {
    clickButton(d, D::kIdCancel);  // does nothing
    EXPECT_TRUE(d.IsWindowVisible());
    afxui::input::pressEscape(d);
  });
  EXPECT_EQ(face.showDlgSerialPortManagerMC(nullptr), nullptr);

  CDialog* modeless = face.showDlgSerialPortManagerS(nullptr);
  ASSERT_NE(modeless, nullptr);
  EXPECT_EQ(textOf(*modeless, IDOK), CString("Exit"));
  EXPECT_EQ(face.showDlgSerialPortManagerS(nullptr), modeless);
  EXPECT_EQ(boxes.count(), 0u);
}

// Every call of the modeless opener makes the dialog the facade's exit-mode manager again, shows
// it, names its OK button "Exit", brings it to the foreground and refreshes its list.
TEST_F(PortManager, TheModelessManagerIsMadeCurrentOnEveryCall) {
  add({"COM1"});
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, u"other", WS_POPUP, 0, 0, 80, 60, nullptr, 0));
  other.ShowWindow(SW_SHOW);
  auto* m = static_cast<D*>(face.showDlgSerialPortManagerS(nullptr));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetParent(), nullptr);
  EXPECT_TRUE(testsupport::pumpUntil([&] { return afxui::foregroundWindow() == m->GetSafeHwnd(); }));
  EXPECT_EQ(testsupport::rowsOf(*m, D::kIdList), 1);
  // Hidden behind another window, put in connect mode, without its facade, one port more.
  m->ShowWindow(SW_HIDE);
  other.SetForegroundWindow();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return afxui::foregroundWindow() == other.GetSafeHwnd(); }));
  m->SetDlgItemText(IDOK, CString("Connect"));
  m->m_bConnectMode = 1;
  m->m_pFace = nullptr;
  m->m_list.m_pFace = nullptr;
  add({"COM2"});
  EXPECT_EQ(face.showDlgSerialPortManagerS(nullptr), m);
  EXPECT_TRUE(m->IsWindowVisible());
  EXPECT_TRUE(testsupport::pumpUntil([&] { return afxui::foregroundWindow() == m->GetSafeHwnd(); }));
  EXPECT_EQ(textOf(*m, IDOK), CString("Exit"));
  EXPECT_EQ(m->m_bConnectMode, 0);
  EXPECT_EQ(m->m_pFace, &face);
  EXPECT_EQ(m->m_list.m_pFace, &face);
  EXPECT_EQ(testsupport::rowsOf(*m, D::kIdList), 2);
  other.DestroyWindow();
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(PortManager, AClickOnEmptySpaceShowsNoSelection) {
  add({"COM1", "COM2"});
  open();
  clickListRow(dlg, D::kIdList, 1);
  EXPECT_EQ(captionOf(dlg), CString("Serial Port Manager => COM2"));
  face.m_nCurrentIndex = 5;  // a click that lands on no row leaves no current port
  NMLISTVIEW nm{};
  nm.hdr.idFrom = D::kIdList;
  nm.hdr.code = LVN_ITEMCHANGED;
  nm.iItem = -1;
  dlg.SendMessage(WM_NOTIFY, D::kIdList, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ(captionOf(dlg), CString("Serial Port Manager->No Selection"));
}

TEST_F(PortManager, OpenCommandsPassTheirSyncArgument) {
  comm::testing::PtyPeer peer{7};
  ASSERT_TRUE(peer.ok());
  add({"COM7"});
  open();
  CMegSerialPortqv* port = face.getSerialPort4Id(0, 0);
  ASSERT_NE(port, nullptr);
  testsupport::setChecked(dlg, D::kIdSyncOption, 1);
  EXPECT_FALSE(port->isOpen()) << "the check box opens nothing";
  // "Open Select Synchronize" passes sync 0 (overlapped I/O), "Open Select Overlappe" sync 1.
  command(D::kIdOpenSelectSync);
  ASSERT_TRUE(port->isOpen());
  EXPECT_TRUE(port->isOpenOlp());
  command(D::kIdOpenSelectOverlapped);
  ASSERT_TRUE(port->isOpen());
  EXPECT_TRUE(port->isOpenSyn());
  // OK hands the option to the facade.
  clickButton(dlg, IDOK);
  EXPECT_EQ(face.m_nOpenMode, 1);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(PortManager, OpenCommandsWithoutAPortSaySo) {
  add({"COM1"});
  open();
  clickListRow(dlg, D::kIdList, 0);
  ASSERT_NE(dlg.m_pSelected, nullptr);
  command(D::kIdOpenAll);  // the facade's port objects are made anew: none of them selected
  EXPECT_EQ(dlg.m_pSelected, nullptr);
  face.closeAllPorts();
  command(D::kIdOpenSelectSync);
  command(D::kIdOpenSelectOverlapped);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.last(), CString("Please open and select a port first!"));
}

TEST_F(PortManager, InformationCommands) {
  comm::testing::PtyPeer peer{7};
  ASSERT_TRUE(peer.ok());
  add({"COM7", "COM8"});
  open();
  CMegSerialPortqv* port = face.getSerialPort4Id(0, 0);
  command(D::kIdOpenSelectOverlapped);
  ASSERT_TRUE(port->isOpen());
  const auto dcb = infoOf(D::kIdDcbInfo);
  EXPECT_EQ(dcb.second, CString("Serial Port DCB information"));
  // One block per port object: the open one's settings, "No DCB!" for the closed one.
  EXPECT_NE(dcb.first.Find("No DCB!"), -1);
  EXPECT_GT(dcb.first.Find("No DCB!"), 0) << "the open port's block comes first";
  const auto all = infoOf(D::kIdAllPortInfo);
  EXPECT_EQ(all.second, CString("Serial Port DCB information"));
  // Listing the COM ports closes (and deletes) the facade's ports; nothing is left selected.
  EXPECT_EQ(face.m_arrPorts.GetSize(), 0);
  EXPECT_EQ(testsupport::rowsOf(dlg, D::kIdList), 0);
  EXPECT_EQ(textOf(dlg, D::kIdPortName), CString());
  command(D::kIdOpenSelectSync);
  EXPECT_EQ(boxes.last(), CString("Please open and select a port first!"));
}

TEST_F(PortManager, TheListKeepsATenPixelMarginOnResize) {
  add({"COM1"});
  open();
  testsupport::resizeClient(dlg, 400, 300);
  CRect r;
  dlg.m_list.GetWindowRect(&r);
  dlg.ScreenToClient(&r);
  EXPECT_EQ(r.right, 390);
  EXPECT_EQ(r.bottom, 290);
}
