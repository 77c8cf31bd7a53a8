// "Setup a Trigger" on a facade with fake parports and a fake serial line: which rows it enables,
// devices made and closed from the dialog, what reaches the package at once and what only on
// OK, values passed as typed, and typed addresses that never reach a port.
#include "acquisition/ports/trigger_response/DlgSetupTrigPackage.h"

#include "TriggerResponseFaceTestUtil.h"
#include "acquisition/ports/parallel_port_trig/DlgParallelPortTrigSetup.h"
#include "acquisition/ports/parallel_port_trig/ParallelPortTrigFace.h"
#include "acquisition/ports/serial_port/SerialPortqv5trigger.h"
#include "acquisition/ports/trigger_response/TriggerPackage.h"
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"
#include "comm/ComAlias.h"
#include "comm/testing/FakeLine.h"
#include "comm/testing/PtyPeer.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "outside/wifi_net_for_computer_connect/DlgStimServer.h"
#include "outside/wifi_net_for_computer_connect/StimWinsockServer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using D = CDlgSetupTrigPackage;
using testsupport::checkOf;
using testsupport::clickButton;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

enum { NT1, NT2, NT3, PP1, PP2, PP3, SP1, SP2, SP3, USB1, USB2, USB3, Other };

bool enabled(CWnd& dlg, int id) { return dlg.GetDlgItem(id) && dlg.GetDlgItem(id)->IsWindowEnabled(); }

// The check box, address and value edit of a route are enabled (all three) or disabled.
void expectRow(CWnd& dlg, int route, bool on) {
  const D::RouteIds& ids = D::kRouteIds[route];
  for (int id : {ids.check, ids.address, ids.value}) EXPECT_EQ(enabled(dlg, id), on) << "route " << route << " id " << id;
}

class SetupTrigger : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.addPort(0, 0x378, 0, "PCSPP,TRISTATE");
    tree.addPort(1, 0x278, 0, "PCSPP");
    tree.addPort(2, 0x3BC, 0, "PCSPP");
  }
  void TearDown() override {
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
  }
  void open() {
    dlg.m_pTrigRespFace = &face;
    dlg.m_pTrigPackage = &pkg;
    ASSERT_TRUE(dlg.Create(D::IDD));
  }
  // A parallel device in slot n with its driver, as the dialog makes one.
  CParallelPortTrigFaceqv* addParallel(int n) {
    auto port = std::make_unique<CParallelPortTrigFaceqv>();
    port->selectParalPortMode(-1);
    port->setParallelPort(n);
    CParallelPortTrigFaceqv* raw = port.get();
    face.setParallelPortSlot(n, std::move(port));
    return raw;
  }

  comm::testing::TempSettings settings;
  facetest::CleanApp app;
  testsupport::MessageBoxRecorder boxes;
  parport::testing::FakeParportTree tree;
  parport::testing::FakeParportBus bus;
  CTriggerResponseFaceqv face;
  CTriggerPackageqv pkg;
  D dlg;
};

}  // namespace

TEST_F(SetupTrigger, AFacadeWithoutDevicesShowsOnlyTheNetworkRowsEnabled) {
  open();
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Setup a Trigger"));
  for (int r : {PP1, PP2, PP3, SP1, SP2, SP3}) expectRow(dlg, r, false);
  for (int r : {USB1, USB2, USB3, Other}) {
    expectRow(dlg, r, false);
    EXPECT_FALSE(enabled(dlg, D::kRouteIds[r].setup));
  }
  for (int r : {NT1, NT2, NT3}) expectRow(dlg, r, true);
  EXPECT_EQ(textOf(dlg, D::kIdStatePP1), CString("LPT1 Closed"));
  EXPECT_EQ(textOf(dlg, D::kIdStatePP2), CString("LPT2 Closed"));
  EXPECT_EQ(textOf(dlg, D::kIdStatePP3), CString("LPT3 Closed"));
  // The package's defaults: NT1 and PP1 on with value 1.
  EXPECT_EQ(checkOf(dlg, D::kRouteIds[NT1].check), 1);
  EXPECT_EQ(checkOf(dlg, D::kRouteIds[PP1].check), 1);
  EXPECT_EQ(textOf(dlg, D::kRouteIds[NT1].value), CString("1"));
  EXPECT_EQ(textOf(dlg, D::kRouteIds[PP1].value), CString("1"));
  EXPECT_EQ(textOf(dlg, D::kRouteIds[SP2].address), CString("COM2"));
  EXPECT_EQ(textOf(dlg, D::kRouteIds[USB3].address), CString("USB3"));
}

TEST_F(SetupTrigger, WithoutAPackageOrFacadeNothingIsShownOrApplied) {
  D lone;
  EXPECT_EQ(lone.showTrigPackage(), 0);
  lone.m_pTrigPackage = &pkg;
  ASSERT_TRUE(lone.Create(D::IDD));
  EXPECT_EQ(lone.showTrigPackage(), 0) << "no facade";
  EXPECT_EQ(lone.applyTrigPackage(), 1);
  for (int id : {11004, 11036, 11012, static_cast<int>(D::kIdClosePP1)}) clickButton(lone, id);
  EXPECT_EQ(face.getParallelPort(0), nullptr);
  lone.DestroyWindow();
}

TEST_F(SetupTrigger, SetupPP2MakesTheDeviceOfTheSecondPortAndEnablesItsRow) {
  open();
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    // The parallel setup dialog of the new device shows the machine's second port.
    EXPECT_EQ(textOf(d, CDlgParallelPortTrigSetup::kIdAddressD), CString("632"));
    clickButton(d, IDOK);
  });
  clickButton(dlg, D::kRouteIds[PP2].setup);
  EXPECT_EQ(script.runs(), 1);
  CParallelPortTrigFaceqv* port = face.getParallelPort(1);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->getParallelPortAddress(), 0x278);
  expectRow(dlg, PP2, true);
  expectRow(dlg, PP1, false);
  EXPECT_EQ(textOf(dlg, D::kRouteIds[PP2].address), CString("LPT2"));
  EXPECT_EQ(textOf(dlg, D::kIdStatePP2), CString("LPT2 Closed"));
}

TEST_F(SetupTrigger, ClosePP1RemovesTheDeviceAndWritesTheProfile) {
  addParallel(0);
  app.app.WriteProfileInt(u"TRIGGER_PORT", u"TRIGGER_PORT_PP1", 1);
  open();
  expectRow(dlg, PP1, true);
  clickButton(dlg, D::kIdClosePP1);
  EXPECT_EQ(face.getParallelPort(0), nullptr);
  EXPECT_EQ(app.key(u"TRIGGER_PORT_PP1"), 0);
  expectRow(dlg, PP1, false);
  EXPECT_EQ(textOf(dlg, D::kIdStatePP1), CString("LPT1 Closed"));
}

TEST_F(SetupTrigger, AnOpenParallelPortShowsOpened) {
  bus.registers(0);
  CParallelPortTrigFaceqv* port = addParallel(0);
  ASSERT_EQ(port->initPPTrig(), 1);
  open();
  EXPECT_EQ(textOf(dlg, D::kIdStatePP1), CString("LPT1 Opened"));
  EXPECT_EQ(textOf(dlg, D::kIdStatePP2), CString("LPT2 Closed"));
}

TEST_F(SetupTrigger, PortRowsChangeThePackageAtOnceTheNetworkRowsOnlyOnOk) {
  addParallel(0);
  face.setSerialPortSlot(0, std::make_unique<CSerialPortqv6trigx>());
  pkg.m_routeEnable[SP1] = 1;
  open();
  expectRow(dlg, SP1, true);
  testsupport::setChecked(dlg, D::kRouteIds[SP1].check, 0);
  EXPECT_EQ(pkg.m_routeEnable[SP1], 0) << "before OK";
  typeInto(dlg, D::kRouteIds[PP1].value, "42");
  EXPECT_EQ(pkg.m_routeValue[PP1], 42);
  typeInto(dlg, D::kRouteIds[NT2].value, "9");
  testsupport::setChecked(dlg, D::kRouteIds[NT2].check, 1);
  EXPECT_EQ(pkg.m_routeEnable[NT2], 0);
  EXPECT_EQ(pkg.m_routeValue[NT2], 0);
  clickButton(dlg, IDOK);
  EXPECT_EQ(dlg.modalResult(), IDOK);
  EXPECT_EQ(pkg.m_routeEnable[NT2], 1);
  EXPECT_EQ(pkg.m_routeValue[NT2], 9);
  EXPECT_EQ(pkg.m_sendTrig, 1) << "the send switch is not the dialog's";
}

TEST_F(SetupTrigger, ATypedNetworkValueGivesWayToThePackageOnASetupOrClose) {
  open();
  typeInto(dlg, D::kRouteIds[NT1].value, "7");
  clickButton(dlg, D::kIdClosePP3);
  EXPECT_EQ(textOf(dlg, D::kRouteIds[NT1].value), CString("1"));
  clickButton(dlg, IDOK);
  EXPECT_EQ(pkg.m_routeValue[NT1], 1);
}

// The dialog applies no range test: values wider than a byte reach the package as typed (the
// package's own question and the devices limit them); only text that is not a number is refused,
// and a refused exchange leaves the package as it was.
TEST_F(SetupTrigger, ValuesPassAsTypedAndOnlyNonNumbersAreRefused) {
  addParallel(0);
  ASSERT_TRUE(comm::setComAlias(1, "/dev/fake-setup-trigger-range"));
  auto line = std::make_shared<comm::testing::FakeLineState>();
  comm::testing::FakeLineInstall install{"/dev/fake-setup-trigger-range", line};
  face.setSerialPortSlot(0, std::make_unique<CSerialPortqv6trigx>());
  open();
  const struct {
    int route;
    const char* text;
    int stored;           // what the package holds afterwards
    const char* message;  // the exchange's refusal, or none
  } cases[] = {
      // Refusals first: a refused OK leaves the dialog's result unset.
      {PP1, "abc", 1, "Please enter an integer."},
      {NT1, "x7", 1, "Please enter a positive integer."},
      {PP1, "300", 300, nullptr},
      {PP1, "-1", -1, nullptr},
      {NT1, "256", 256, nullptr},
      {NT1, "70000", 70000, nullptr},
      {SP1, "1000", 1000, nullptr},  // the text method sends "1000"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    boxes.clear();
    pkg.m_routeValue[c.route] = 1;
    dlg.showTrigPackage();
    typeInto(dlg, D::kRouteIds[c.route].value, c.text);
    clickButton(dlg, IDOK);
    EXPECT_EQ(pkg.m_routeValue[c.route], c.stored);
    if (c.message) {
      EXPECT_EQ(dlg.modalResult(), -1) << "OK is refused";
      EXPECT_EQ(boxes.last(), CString(c.message));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
}

// "Setup SP2" on an empty slot makes the serial trigger device on the machine's second port and
// runs its diagnosis dialog, which shows the port's names with COM2 chosen.
TEST_F(SetupTrigger, SetupSP2RunsTheSerialTriggerDiagnosisOfANewDevice) {
  ASSERT_TRUE(comm::setComAlias(2, "/dev/fake-setup-trigger-sp2"));
  auto line = std::make_shared<comm::testing::FakeLineState>();
  comm::testing::FakeLineInstall install{"/dev/fake-setup-trigger-sp2", line};
  open();
  testsupport::DialogScript script;
  script.then([](CDialog& d) { EXPECT_EQ(textOf(d, 3593), CString("COM2")); });
  clickButton(dlg, D::kRouteIds[SP2].setup);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Serial triggering diagnosis dialog")});
  ASSERT_NE(face.getSerialPort(1), nullptr);
  expectRow(dlg, SP2, true);
  EXPECT_EQ(textOf(dlg, D::kRouteIds[SP2].address), CString("COM2"));
}

TEST_F(SetupTrigger, ThePP3AddressReachesThePortOnlyWhenItIsADetectedPort) {
  CParallelPortTrigFaceqv* pp3 = addParallel(2);
  addParallel(0);
  const WORD before = pp3->getParallelPortAddress();
  open();
  // The row shows the port's name; applying it must not turn into address 0.
  clickButton(dlg, D::kRouteIds[PP1].check);
  EXPECT_EQ(pp3->getParallelPortAddress(), before);
  const struct {
    const char* text;
    WORD address;
  } cases[] = {{"0x9999", before}, {"0x80", before}, {"LPT3", before}, {"0x3bc", 0x3BC}};
  for (const auto& c : cases) {
    dlg.SetDlgItemText(D::kRouteIds[PP3].address, CString(c.text));
    EXPECT_EQ(pp3->getParallelPortAddress(), c.address) << c.text;
  }
}

TEST_F(SetupTrigger, ACheckedSerialRouteOpensItsPortOnceNotAtEveryEdit) {
  ASSERT_TRUE(comm::setComAlias(1, "/dev/fake-setup-trigger-1"));
  auto line = std::make_shared<comm::testing::FakeLineState>();
  comm::testing::FakeLineInstall install{"/dev/fake-setup-trigger-1", line};
  face.setSerialPortSlot(0, std::make_unique<CSerialPortqv6trigx>());
  open();
  CSerialPortqv6trigx* port = face.getSerialPort(0);
  ASSERT_NE(port, nullptr);
  dlg.SetDlgItemText(D::kRouteIds[SP1].address, CString("COM1"));
  testsupport::setChecked(dlg, D::kRouteIds[SP1].check, 1);
  ASSERT_TRUE(port->isSerialPortOpening());
  const int modemCalls = line->setModemCalls();
  for (const char* v : {"1", "12", "123"}) typeInto(dlg, D::kRouteIds[SP1].value, v);
  EXPECT_TRUE(port->isSerialPortOpening());
  EXPECT_EQ(line->setModemCalls(), modemCalls) << "the open port is not opened again";
  EXPECT_EQ(pkg.m_routeValue[SP1], 123);
}

TEST_F(SetupTrigger, TheFacadesSetupEntryRunsTheDialogOnItsPackage) {
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    typeInto(d, D::kRouteIds[NT3].value, "17");
    testsupport::setChecked(d, D::kRouteIds[NT3].check, 1);
    clickButton(d, IDOK);
  });
  script.then([](CDialog& d) {
    typeInto(d, D::kRouteIds[NT3].value, "99");
    clickButton(d, IDCANCEL);
  });
  EXPECT_EQ(face.setupTrigPackage(&pkg), 1);
  EXPECT_EQ(pkg.m_routeValue[NT3], 17);
  EXPECT_EQ(pkg.m_routeEnable[NT3], 1);
  EXPECT_EQ(face.setupTrigPackage(&pkg), 0);
  EXPECT_EQ(pkg.m_routeValue[NT3], 17) << "the network values reach the package only on OK";
  EXPECT_EQ(script.captions(), (std::vector<CString>{"Setup a Trigger", "Setup a Trigger"}));
}

// The setup buttons of the three network rows each set up the pipe of their own slot, which
// starts from that slot's settings: NT2 and NT3 listen side by side, NT1 is left alone.
TEST_F(SetupTrigger, EachNetworkRowSetsUpThePipeOfItsSlotAndTheyListenTogether) {
  open();
  // Ports free at the moment, typed where the defaults might be taken on this machine.
  std::vector<int> free;
  for (int k = 0; k < 2; ++k) {
    CStimWinsockServerqv probe;
    probe.setServer(CString("127.0.0.1"), 0);
    ASSERT_EQ(probe.openNetPipe(), 1);
    free.push_back(probe.getListenPort());
  }
  std::vector<int> shownPorts;
  testsupport::DialogScript script;
  for (int k = 0; k < 2; ++k)
    script.then([&, k](CDialog& d) {
      shownPorts.push_back(std::atoi(textOf(d, CDlgStimServer::kIdPort).toUtf8().c_str()));
      typeInto(d, CDlgStimServer::kIdPort, std::to_string(free[k]).c_str());
      clickButton(d, CDlgStimServer::kIdListen);
      clickButton(d, IDOK);
    });
  clickButton(dlg, D::kRouteIds[NT2].setup);
  clickButton(dlg, D::kRouteIds[NT3].setup);
  EXPECT_EQ(script.runs(), 2);
  EXPECT_EQ(shownPorts, (std::vector<int>{CStimWinSockBsc::kDefaultPort + 1, CStimWinSockBsc::kDefaultPort + 2}));
  EXPECT_EQ(face.getNetPipe(0), nullptr);
  for (int slot : {1, 2}) {
    CStimWinsockServerqv* server = face.getNetPipe(slot);
    ASSERT_NE(server, nullptr) << slot;
    EXPECT_EQ(server->isNetPilpeOpen(), 1) << slot;
    EXPECT_EQ(server->getSettingsSlot(), slot);
    EXPECT_EQ(textOf(dlg, D::kRouteIds[NT1 + slot].address), server->getServerName());
  }
  EXPECT_NE(face.getNetPipe(1)->getListenPort(), face.getNetPipe(2)->getListenPort());
  face.cleanTrigPackage();
}
