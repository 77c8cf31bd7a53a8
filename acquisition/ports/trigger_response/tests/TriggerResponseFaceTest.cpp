// The trigger/response facade: sending over the routes with real devices (network pipes with the
// acquisition's client, serial triggers on a pty), the package description, the profile's
// presence keys and the setup entries.
#include "acquisition/ports/trigger_response/TriggerResponseFace.h"

#include "TriggerResponseFaceTestUtil.h"
#include "acquisition/ports/parallel_port_trig/ParallelPortTrigFace.h"
#include "acquisition/ports/serial_port/SerialPortqv5trigger.h"
#include "acquisition/ports/trigger_response/InputRouteTrigPackage.h"
#include "acquisition/ports/trigger_response/ResponsePackage.h"
#include "acquisition/ports/usb_port_trig/UsbPortTrigFace.h"
#include "comm/testing/PtyPeer.h"
#include "parport/testing/FakeParport.h"
#include "parport/testing/FakeParportTree.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

using facetest::CleanApp;
using facetest::NetPeer;
using facetest::package;

namespace {

// A serial trigger port open on a pty (COM<n>), sending each value as one byte.
std::unique_ptr<CSerialPortqv6trigx> serialOn(comm::testing::PtyPeer& peer) {
  auto port = std::make_unique<CSerialPortqv6trigx>();
  CString name;
  name.Format("COM%d", peer.comNumber());
  EXPECT_EQ(port->openComORW(name), 1);
  port->setTrigMethod(CSerialPortqv6trigx::kMethodNumber);
  return port;
}

TEST(TriggerResponseFace, NetworkAndSerialRoutesSendTheirValuesAndTheResultCountsWhatWentOut) {
  CleanApp app;
  comm::testing::PtyPeer pty(7);
  ASSERT_TRUE(pty.ok());
  CTriggerResponseFaceqv face;
  face.setNetPipeSlot(0, std::make_unique<CStimWinsockServerqv>());
  face.setNetPipeSlot(2, std::make_unique<CStimWinsockServerqv>());
  NetPeer nt1(*face.getNetPipe(0));
  NetPeer nt3(*face.getNetPipe(2));
  ASSERT_TRUE(nt1.ok());
  ASSERT_TRUE(nt3.ok());
  face.setSerialPortSlot(1, serialOn(pty));

  CTriggerPackageqv pkg = package({{kTrigRouteNT1, 11}, {kTrigRouteNT3, 33}, {kTrigRouteSP2, 0x42}});
  EXPECT_EQ(face.sendTrigger(&pkg), 3);
  EXPECT_EQ(nt1.waitCodes(1), std::vector<int>{11});
  EXPECT_EQ(nt3.waitCodes(1), std::vector<int>{33});
  EXPECT_EQ(pty.receive(1), std::string("\x42"));

  // The package's switch off, or no package: nothing goes anywhere.
  pkg.m_sendTrig = 0;
  EXPECT_EQ(face.sendTrigger(&pkg), 0);
  EXPECT_EQ(face.sendTrigger(nullptr), 0);
  EXPECT_EQ(pty.receive(1, 100), std::string());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(nt1.codes().size(), 1u);
  EXPECT_EQ(nt3.codes().size(), 1u);
}

TEST(TriggerResponseFace, SkippedAndFailedRoutesAddNothingToTheResult) {
  CleanApp app;
  comm::testing::PtyPeer pty(7);
  ASSERT_TRUE(pty.ok());
  CTriggerResponseFaceqv face;
  // NT1: a server with its client; NT2: a server nobody is connected to; SP1: a port that was
  // never opened; SP2: open on the pty; NT3, SP3 and the USB routes: no device.
  face.setNetPipeSlot(0, std::make_unique<CStimWinsockServerqv>());
  face.setNetPipeSlot(1, std::make_unique<CStimWinsockServerqv>());
  NetPeer nt1(*face.getNetPipe(0));
  ASSERT_TRUE(nt1.ok());
  face.setSerialPortSlot(0, std::make_unique<CSerialPortqv6trigx>());
  face.setSerialPortSlot(1, serialOn(pty));

  struct Case {
    const char* name;
    std::initializer_list<std::pair<int, int>> routes;
    int result;
  };
  const Case cases[] = {
      {"connected pipe", {{kTrigRouteNT1, 1}}, 1},
      {"pipe without a client", {{kTrigRouteNT2, 2}}, 0},
      {"route without a device", {{kTrigRouteNT3, 3}, {kTrigRouteSP3, 3}, {kTrigRouteUSB1, 3}}, 0},
      {"closed serial port", {{kTrigRouteSP1, 4}}, 0},
      {"one of four goes out", {{kTrigRouteNT2, 5}, {kTrigRouteSP1, 5}, {kTrigRouteSP2, 5}, {kTrigRouteUSB2, 5}}, 1},
      {"the Other route is never sent", {{kTrigRouteOther, 6}}, 0},
      {"two out of three", {{kTrigRouteNT1, 7}, {kTrigRouteNT2, 7}, {kTrigRouteSP2, 7}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTriggerPackageqv pkg = package(c.routes);
    EXPECT_EQ(face.sendTrigger(&pkg), c.result);
  }
  EXPECT_EQ(nt1.waitCodes(2), (std::vector<int>{1, 7}));
  EXPECT_EQ(pty.receive(2), std::string("\x05\x07"));
}

TEST(TriggerResponseFace, PackageInfoNamesEachEnabledRouteAndWhetherItsDeviceExists) {
  CleanApp app;
  CTriggerResponseFaceqv face;
  EXPECT_EQ(face.getTriggerPackageInfo(nullptr), CString("Non"));
  CTriggerPackageqv off = package({{kTrigRouteNT1, 5}});
  off.m_sendTrig = 0;
  EXPECT_EQ(face.getTriggerPackageInfo(&off), CString("No sending"));
  CTriggerPackageqv none = package({});
  EXPECT_EQ(face.getTriggerPackageInfo(&none), CString(""));
  CTriggerPackageqv nt1 = package({{kTrigRouteNT1, 5}});
  EXPECT_EQ(face.getTriggerPackageInfo(&nt1), CString("Nt1-?5;"));

  face.setNetPipeSlot(0, std::make_unique<CStimWinsockServerqv>());
  face.setSerialPortSlot(1, std::make_unique<CSerialPortqv6trigx>());
  face.setUsbPortSlot(2, std::make_unique<CUsbPortTrigFaceqv>());
  CTriggerPackageqv all = package({{kTrigRouteNT1, 1}, {kTrigRouteNT2, 2}, {kTrigRoutePP1, 3}, {kTrigRouteSP2, 4},
                                   {kTrigRouteSP3, 5}, {kTrigRouteUSB3, 6}, {kTrigRouteUSB1, 7}, {kTrigRouteOther, 8}});
  EXPECT_EQ(face.getTriggerPackageInfo(&all), CString("Nt1->1;Nt2-?2;PP1-?3;SP2->4;SP3-?5;USB1-?7;USB3->6;"));
}

TEST(TriggerResponseFace, ProfileNamesTheDevicesThatComeBackUnopened) {
  struct Case {
    const char16_t* key;
    int family;  // 0 network, 1 parallel, 2 serial, 3 USB
    int index;
  };
  const Case cases[] = {{u"TRIGGER_NET_PIPE2", 0, 1}, {u"TRIGGER_PORT_SP2", 2, 1}, {u"TRIGGER_PORT_USB3", 3, 2},
                        {u"TRIGGER_PORT_SP1", 2, 0}, {u"TRIGGER_NET_PIPE1", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(CString(c.key).toUtf8());
    CleanApp app;
    app.app.WriteProfileInt(u"TRIGGER_PORT", c.key, 1);
    CTriggerResponseFaceqv face;
    for (int f = 0; f < 4; ++f) {
      for (int i = 0; i < CTriggerResponseFace::kSlots; ++i) {
        const bool filled = (f == 0 && face.getNetPipe(i)) || (f == 1 && face.getParallelPort(i)) ||
                            (f == 2 && face.getSerialPort(i)) || (f == 3 && face.getUsbPort(i));
        EXPECT_EQ(filled, f == c.family && i == c.index) << "family " << f << " slot " << i;
      }
    }
    if (c.family == 0) {
      EXPECT_EQ(face.getNetPipe(c.index)->isNetPilpeOpen(), 0);
    } else if (c.family == 2) {
      EXPECT_FALSE(face.getSerialPort(c.index)->isSerialPortOpening());
    } else if (c.family == 3) {
      EXPECT_EQ(face.getUsbPort(c.index)->isPortOpen(), 0);
    }
  }
}

// A parallel device named by the profile comes back on the port of its own slot.
TEST(TriggerResponseFace, ParallelPortsFromTheProfileTakeThePortOfTheirSlot) {
  parport::testing::FakeParportTree tree;
  tree.addPort(0, 0x378, 0, "PCSPP");
  tree.addPort(1, 0x278, 0, "PCSPP");
  parport::testing::FakeParportBus bus;
  // The addresses are the port table's defaults of LPT1 to LPT3.
  const struct {
    const char16_t* key;
    int slot;
    WORD address;
    const char* name;
  } cases[] = {{u"TRIGGER_PORT_PP1", 0, 0x378, "LPT1"},
               {u"TRIGGER_PORT_PP2", 1, 0x278, "LPT2"},
               {u"TRIGGER_PORT_PP3", 2, 0xDC98, "LPT3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(CString(c.key).toUtf8());
    CleanApp app;
    app.app.WriteProfileInt(u"TRIGGER_PORT", c.key, 1);
    CTriggerResponseFaceqv face;
    CParallelPortTrigFaceqv* port = face.getParallelPort(c.slot);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->getParallelPortAddress(), c.address);
    EXPECT_EQ(port->getParallelPortName(), CString(c.name));
    EXPECT_EQ(port->isPortOpen(), 0);
  }
}

// The first parallel slot is set up once: a port the user put there stays on its address.
TEST(TriggerResponseFace, InitialisingTheParallelTriggerKeepsAFilledSlot) {
  CleanApp app;
  parport::testing::FakeParportTree tree;
  tree.addPort(0, 0x378, 0, "PCSPP");
  tree.addPort(1, 0x278, 0, "PCSPP");
  parport::testing::FakeParportBus bus;
  CTriggerResponseFaceqv face;
  auto chosen = std::make_unique<CParallelPortTrigFaceqv>();
  chosen->selectParalPortMode(-1);
  ASSERT_EQ(chosen->setParallelPort(1), 0x278u);
  CParallelPortTrigFaceqv* held = chosen.get();
  face.setParallelPortSlot(0, std::move(chosen));
  EXPECT_EQ(face.initPPTrig(), 1);
  EXPECT_EQ(face.getParallelPort(0), held);
  EXPECT_EQ(held->getParallelPortAddress(), 0x278);
  // An empty slot gets a new device on the first port, whose address is the result.
  CTriggerResponseFaceqv fresh;
  EXPECT_EQ(fresh.initPPTrig(), 0x378);
  EXPECT_EQ(fresh.initPPTrig(), 1);
}

TEST(TriggerResponseFace, DestroyingWritesOneKeyPerSlotAndNoApplicationMeansNoProfile) {
  {
    CleanApp app;
    for (const char16_t* key : facetest::kProfileKeys) app.app.WriteProfileInt(u"TRIGGER_PORT", key, 1);
    {
      CTriggerResponseFaceqv face;  // slots 1-3 of every family filled from the profile
      EXPECT_NE(face.getUsbPort(2), nullptr);
      face.cleanTrigPackage();
      face.initNetTrig();
    }
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(app.key(facetest::kProfileKeys[i]), i == 0 ? 1 : 0) << CString(facetest::kProfileKeys[i]).toUtf8();
    app.app.WriteProfileInt(u"TRIGGER_PORT", u"TRIGGER_PORT_SP1", 1);
  }
  ASSERT_EQ(AfxGetApp(), nullptr);
  {
    CTriggerResponseFaceqv face;  // reads nothing
    EXPECT_EQ(face.getSerialPort(0), nullptr);
    face.cleanTrigPackage();  // and writes nothing when it goes
  }
  CWinApp later(u"TriggerResponseFaceTest");
  EXPECT_EQ(later.GetProfileInt(u"TRIGGER_PORT", u"TRIGGER_NET_PIPE1", -1), 1u);
  EXPECT_EQ(later.GetProfileInt(u"TRIGGER_PORT", u"TRIGGER_PORT_SP1", -1), 1u);
  later.WriteProfileInt(u"TRIGGER_PORT", u"TRIGGER_NET_PIPE1", 0);
  later.WriteProfileInt(u"TRIGGER_PORT", u"TRIGGER_PORT_SP1", 0);
}

namespace {

// A loopback port that nothing listens on at the moment.
int freeLoopbackPort() {
  CStimWinsockServerqv probe;
  probe.setServer(CString("127.0.0.1"), 0);
  if (probe.openNetPipe() != 1) return 0;
  const int port = probe.getListenPort();
  probe.closeNetPipe();
  return port;
}

}  // namespace

// Every network pipe keeps its own address and port: the three pipes the profile names come
// back on ports of their own, and NT2 and NT3, each set up on its port, listen at once after a
// restart.
TEST(TriggerResponseFace, EachNetworkPipeKeepsItsOwnSettingsSoThePipesListenTogether) {
  comm::testing::TempSettings settings;  // no server settings stored yet
  CleanApp app;
  for (int i = 0; i < 3; ++i) app.app.WriteProfileInt(u"TRIGGER_PORT", facetest::kProfileKeys[i], 1);
  const int nt2 = freeLoopbackPort(), nt3 = freeLoopbackPort();
  ASSERT_TRUE(nt2 > 0 && nt3 > 0 && nt2 != nt3);
  {
    CTriggerResponseFaceqv face;
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(face.getNetPipe(i), nullptr);
      EXPECT_EQ(face.getNetPipe(i)->getServerPort(), CStimWinSockBsc::kDefaultPort + i) << "NT" << i + 1;
    }
    // What the server's dialog keeps on OK, for NT2 and NT3.
    for (const auto& [slot, port] : {std::pair{1, nt2}, std::pair{2, nt3}}) {
      CStimWinsockServerqv* server = face.getNetPipe(slot);
      ASSERT_EQ(server->setServer(CString("127.0.0.1"), port), 1);
      server->manageSettings(1);
    }
  }
  CTriggerResponseFaceqv again;
  ASSERT_TRUE(again.getNetPipe(0) && again.getNetPipe(1) && again.getNetPipe(2));
  EXPECT_EQ(again.getNetPipe(0)->getServerPort(), CStimWinSockBsc::kDefaultPort);
  EXPECT_EQ(again.getNetPipe(1)->getServerPort(), nt2);
  EXPECT_EQ(again.getNetPipe(2)->getServerPort(), nt3);
  EXPECT_EQ(again.getNetPipe(1)->openNetPipe(), 1);
  EXPECT_EQ(again.getNetPipe(2)->openNetPipe(), 1);
  EXPECT_EQ(again.getNetPipe(1)->getListenPort(), nt2);
  EXPECT_EQ(again.getNetPipe(2)->getListenPort(), nt3);
  again.cleanTrigPackage();
}

TEST(TriggerResponseFace, ReferenceCountAndSlotTable) {
  CleanApp app;
  CTriggerResponseFaceqv face;
  EXPECT_EQ(face.getReference(), 0);
  EXPECT_EQ(face.addReference(), 1);
  EXPECT_EQ(face.addReference(), 2);
  EXPECT_EQ(face.removeReference(), 1);
  EXPECT_EQ(face.getReference(), 1);

  for (int index : {-1, CTriggerResponseFace::kSlots}) {
    EXPECT_EQ(face.setNetPipeSlot(index, std::make_unique<CStimWinsockServerqv>()), 0);
    EXPECT_EQ(face.setSerialPortSlot(index, std::make_unique<CSerialPortqv6trigx>()), 0);
    EXPECT_EQ(face.setUsbPortSlot(index, std::make_unique<CUsbPortTrigFaceqv>()), 0);
    EXPECT_EQ(face.getNetPipe(index), nullptr);
    EXPECT_EQ(face.getParallelPort(index), nullptr);
    EXPECT_EQ(face.getSerialPort(index), nullptr);
    EXPECT_EQ(face.getUsbPort(index), nullptr);
  }
  // Slots 4-6 hold devices too (nothing here fills them, but they are kept and cleaned).
  EXPECT_EQ(face.setSerialPortSlot(5, std::make_unique<CSerialPortqv6trigx>()), 1);
  EXPECT_NE(face.getSerialPort(5), nullptr);
  EXPECT_EQ(face.initNetTrig(), 1);
  CStimWinsockServerqv* first = face.getNetPipe(0);
  EXPECT_EQ(face.initNetTrig(), 1);
  EXPECT_EQ(face.getNetPipe(0), first);  // a filled slot is kept
  EXPECT_EQ(face.setNetPipeSlot(0, nullptr), 1);
  EXPECT_EQ(face.getNetPipe(0), nullptr);
  EXPECT_EQ(face.cleanTrigPackage(), 1);
  EXPECT_EQ(face.getSerialPort(5), nullptr);
}

TEST(TriggerResponseFace, SetupEntriesFillTheFirstSlotAndOpenTheirDialogs) {
  CleanApp app;
  testsupport::MessageBoxRecorder boxes;
  CTriggerResponseFaceqv face;

  testsupport::DialogScript script;
  script.then([](CDialog& dlg) { testsupport::clickButton(dlg, IDCANCEL); });
  EXPECT_EQ(face.setupFirstNetPipe(), IDCANCEL);
  ASSERT_NE(face.getNetPipe(0), nullptr);
  EXPECT_EQ(script.captions().at(0), CString("Trigger Server Setting"));

  testsupport::DialogScript usbViewer;
  usbViewer.then([](CDialog& dlg) { testsupport::clickButton(dlg, IDCANCEL); });
  usbViewer.then([](CDialog& dlg) { testsupport::clickButton(dlg, IDOK); });
  EXPECT_EQ(face.setupFirstUsbPort(), 0);
  CUsbPortTrigFaceqv* usbPort = face.getUsbPort(0);
  ASSERT_NE(usbPort, nullptr);
  EXPECT_EQ(face.setupFirstUsbPort(), 1);
  EXPECT_EQ(face.getUsbPort(0), usbPort);  // the same device, set up again
  EXPECT_EQ(usbViewer.runs(), 2);

  CTriggerPackageqv pkg = package({{kTrigRouteNT1, 3}});
  testsupport::DialogScript trigger;
  trigger.then([](CDialog& dlg) { testsupport::clickButton(dlg, IDOK); });
  trigger.then([](CDialog& dlg) { testsupport::clickButton(dlg, IDCANCEL); });
  trigger.then([](CDialog& dlg) { testsupport::clickButton(dlg, IDOK); });
  EXPECT_EQ(face.setupTrigPackage(&pkg), 1);
  EXPECT_EQ(face.setupTrigPackage(&pkg), 0);
  EXPECT_EQ(face.setupTrigPackage(nullptr), 1);  // on a package of its own, dropped afterwards
  ASSERT_EQ(trigger.runs(), 3);
  EXPECT_EQ(trigger.captions().at(0), CString("Setup a Trigger"));

  EXPECT_EQ(face.setupResponse2TrigPackage(nullptr), 0);
  CInputRouteTrigPackageqv route;
  ASSERT_FALSE(route.m_pExpectedResponse);
  testsupport::DialogScript keypad;
  keypad.then([](CDialog& dlg) { testsupport::clickButton(dlg, IDOK); });
  EXPECT_EQ(face.setupResponse2TrigPackage(&route), 1);
  EXPECT_EQ(CInputRouteTrigPackage::s_pTriggerResponseFace, &face);
  EXPECT_TRUE(route.m_pExpectedResponse);
  EXPECT_EQ(keypad.captions().at(0), CString("Setup Keyboard Response"));
  CInputRouteTrigPackage::s_pTriggerResponseFace = nullptr;
}

}  // namespace
