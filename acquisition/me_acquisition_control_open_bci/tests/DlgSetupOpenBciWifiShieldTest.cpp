// The Wi-Fi shield setup dialog driven offscreen: captions, hint lists and defaults, address
// look-ups on 127.0.0.1 with the hints translated by name, the ten address groups, the Find
// Wifi questions, and the session buttons against the loopback shield peer.
#include "acquisition/me_acquisition_control_open_bci/DlgSetupOpenBciWifiShield.h"

#include "ShieldPeer.h"
#include "WifiDialogTestRig.h"
#include "acquisition/me_acquisition_control_open_bci/DlgSetupElectrodeWifi.h"
#include "outside/wifi/WifiUtilityqv.h"
#include "outside/wifi/tests/NmStandIn.h"
#include "afxui/WinApp.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using D = CDlgSetupOpenBciWifiShield;
using testsupport::clickButton;
using testsupport::itemsOf;
using testsupport::selectionOf;
using testsupport::textOf;
using testsupport::typeInto;
using wifidlgtest::Rig;

// A utility whose NetworkManager bus does not exist: no adapter, no network, and the kernel
// tables read from paths that do not exist.
std::unique_ptr<CWifiUtilityqv> offlineUtility() {
  auto u = std::make_unique<CWifiUtilityqv>("unix:path=/nonexistent/soravex-test-bus");
  u->m_nCallTimeoutMs = 200;
  u->m_sIgmpPath = u->m_sIgmp6Path = u->m_sAnycast6Path = "/nonexistent/table";
  return u;
}

bool endsWith(const CString& text, const std::string& tail) {
  const std::string t = text.toUtf8();
  return t.size() >= tail.size() && t.compare(t.size() - tail.size(), tail.size(), tail) == 0;
}

class ShieldDialog : public ::testing::Test {
 protected:
  void TearDown() override {
    if (m_dlg) m_dlg->DestroyWindow();
    m_dlg.reset();
    m_rig.reset();
  }
  void open(int type, bool withBoard, bool withUtility = true) {
    m_rig = std::make_unique<Rig>(type, withBoard);
    if (withUtility) m_utility = offlineUtility();
    m_dlg = std::make_unique<D>(&m_rig->controller, m_utility.get());
    ASSERT_TRUE(m_dlg->Create(D::IDD));
    m_dlg->ShowWindow(SW_SHOW);
  }
  bool enabled(int id) { return m_dlg->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  void enable(int id) { m_dlg->GetDlgItem(id)->EnableWindow(TRUE); }

  testsupport::MessageBoxRecorder m_boxes{IDNO};
  std::unique_ptr<Rig> m_rig;
  std::unique_ptr<CWifiUtilityqv> m_utility;
  std::unique_ptr<D> m_dlg;
};

TEST_F(ShieldDialog, CaptionDefaultsAndHintLists) {
  open(CFaceBoardShim::kTypeCyton, true, false);
  CString caption;
  m_dlg->GetWindowText(caption);
  EXPECT_EQ(caption, CString("Setup Wifi Shield for Wireless EEG"));
  EXPECT_EQ(textOf(*m_dlg, D::kIdNode), CString("192.168.4.1"));
  EXPECT_EQ(textOf(*m_dlg, D::kIdService), CString("HTTP"));
  EXPECT_EQ(textOf(*m_dlg, D::kIdBufferSize), CString("21600000"));
  EXPECT_EQ(textOf(*m_dlg, D::kIdStartStream), CString("Start Stream.."));
  for (int id : {D::kIdStartStream, D::kIdStopStream, D::kIdRelease}) EXPECT_FALSE(enabled(id)) << id;
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdHintFlag).size(), 14u);
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdHintFamily).size(), 35u);
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdHintSocketType).size(), 5u);
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdHintProtocol).size(), 29u);
  // The defaults name all addresses, IPv4, stream sockets and TCP.
  const auto selected = [&](int id) { return itemsOf(*m_dlg, id)[size_t(selectionOf(*m_dlg, id))]; };
  EXPECT_EQ(selected(D::kIdHintFlag), CString("AI_ALL"));
  EXPECT_EQ(selected(D::kIdHintFamily), CString("AF_INET"));
  EXPECT_EQ(selected(D::kIdHintSocketType), CString("SOCK_STREAM"));
  EXPECT_EQ(selected(D::kIdHintProtocol), CString("IPPROTO_TCP"));
  // Without a utility Find Wifi says nothing.
  EXPECT_EQ(m_boxes.count(), 0u);
}

TEST_F(ShieldDialog, FindWifiAsksWhileStreamingAndTellsToCheckTheShield) {
  open(CFaceBoardShim::kTypeCyton, true);
  // Initialisation ran Find Wifi: no adapter, so only the closing reminder.
  EXPECT_EQ(m_boxes.texts(), std::vector<CString>{CString("Is the WifiShield turned on and connected to computer?!")});
  EXPECT_TRUE(itemsOf(*m_dlg, D::kIdNetwork).empty());

  struct Case {
    int step;
    int answer;
    std::vector<CString> texts;
  };
  const CString risky("Changing Wifi during data streaming is risky, Continue?!");
  const CString reminder("Is the WifiShield turned on and connected to computer?!");
  const Case cases[] = {
      {19, IDNO, {risky}},
      {22, IDNO, {risky}},
      {19, IDYES, {risky, reminder}},
      {5, IDNO, {reminder}},
  };
  for (const Case& c : cases) {
    m_boxes.clear();
    m_rig->controller.m_nAcqStep.store(c.step);
    m_boxes.answer(c.answer);
    clickButton(*m_dlg, D::kIdFindWifi);
    EXPECT_EQ(m_boxes.texts(), c.texts) << c.step << " " << c.answer;
  }
}

// Find Wifi against a stand-in NetworkManager: wlan0 is joined to "HomeNet" and sees two shields.
TEST_F(ShieldDialog, FindWifiJoinsTheShieldsNetworkOnlyWhenAskedAndKeepsToIt) {
  nmstandin::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << bus.reason();
  nmstandin::State state;
  nmstandin::Device wlan;
  wlan.iface = "wlan0";
  wlan.accessPoints = {{"HomeNet", 80}, {"openbci-1A2B", 60}, {"OpenBCI-FFFF", 40}};
  wlan.activeAccessPoint = 0;
  state.devices = {wlan};
  nmstandin::Service service(bus.address(), state);
  ASSERT_TRUE(service.started());
  m_utility = std::make_unique<CWifiUtilityqv>(bus.address());

  const CString join("Connect this computer to the wireless network \"openbci-1A2B\"?");
  const CString reminder("Is the WifiShield turned on and connected to computer?!");
  const auto joins = [&] {
    int n = 0;
    for (const std::string& line : service.state().log) n += line.rfind("activate", 0) == 0;
    return n;
  };
  // The dialog's start runs Find Wifi: the user refuses the join, nothing is joined or pinned.
  m_rig = std::make_unique<Rig>(CFaceBoardShim::kTypeCyton, true);
  m_dlg = std::make_unique<D>(&m_rig->controller, m_utility.get());
  ASSERT_TRUE(m_dlg->Create(D::IDD));
  EXPECT_EQ(m_boxes.texts(), (std::vector<CString>{join, reminder}));
  EXPECT_EQ(joins(), 0);
  EXPECT_TRUE(m_utility->pinnedNetworkName().IsEmpty());
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdAdaptor), std::vector<CString>{CString("wlan0")});
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdNetwork),
            (std::vector<CString>{CString("HomeNet"), CString("openbci-1A2B"), CString("OpenBCI-FFFF")}));
  EXPECT_EQ(selectionOf(*m_dlg, D::kIdNetwork), 1);

  // Agreed: the network is joined and its name pinned.
  m_boxes.clear();
  m_boxes.answer(IDYES);
  clickButton(*m_dlg, D::kIdFindWifi);
  EXPECT_EQ(m_boxes.texts(), (std::vector<CString>{join, reminder}));
  EXPECT_EQ(service.state().log.back(), "activate openbci-1A2B wlan0 1");
  EXPECT_EQ(m_utility->pinnedNetworkName(), CString("openbci-1A2B"));

  // Another shield now comes first: Find Wifi keeps to the pinned one, and once it is the
  // joined network, says nothing at all.
  service.edit([](nmstandin::State& s) {
    auto& aps = s.devices[0].accessPoints;
    aps.insert(aps.begin(), {"OpenBCI-0000", 90});
    s.devices[0].activeAccessPoint = 2;
  });
  m_boxes.clear();
  clickButton(*m_dlg, D::kIdFindWifi);
  EXPECT_TRUE(m_boxes.texts().empty()) << m_boxes.last().toUtf8();
  EXPECT_EQ(joins(), 1);
}

// Choosing a hint entry makes it the hint index; choosing an adapter or a network makes it the
// utility's current one, and an adapter refills the networks.
TEST_F(ShieldDialog, ChosenHintsAdapterAndNetworkBecomeCurrent) {
  open(CFaceBoardShim::kTypeCyton, true);
  const struct {
    int id;
    int row;
    const int* member;
  } hints[] = {
      {D::kIdHintFlag, 0, &m_dlg->m_nHintFlag},
      {D::kIdHintFamily, 23, &m_dlg->m_nHintFamily},
      {D::kIdHintSocketType, 1, &m_dlg->m_nHintSocketType},
      {D::kIdHintProtocol, 11, &m_dlg->m_nHintProtocol},
  };
  for (const auto& h : hints) {
    testsupport::chooseItem(*m_dlg, h.id, h.row);
    EXPECT_EQ(*h.member, h.row) << h.id;
  }

  nmstandin::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << bus.reason();
  nmstandin::State state;
  nmstandin::Device first, second;
  first.iface = "wlan0";
  first.accessPoints = {{"HomeNet", 80}};
  second.iface = "wlan1";
  second.accessPoints = {{"Office", 70}, {"OpenBCI-77", 50}};
  state.devices = {first, second};
  nmstandin::Service service(bus.address(), state);
  ASSERT_TRUE(service.started());
  m_dlg->DestroyWindow();
  m_utility = std::make_unique<CWifiUtilityqv>(bus.address());
  m_dlg = std::make_unique<D>(&m_rig->controller, m_utility.get());
  ASSERT_TRUE(m_dlg->Create(D::IDD));
  ASSERT_EQ(itemsOf(*m_dlg, D::kIdAdaptor).size(), 2u);
  testsupport::chooseItem(*m_dlg, D::kIdAdaptor, 1);
  EXPECT_EQ(m_utility->m_nCurAdaptor, 1);
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdNetwork), (std::vector<CString>{CString("Office"), CString("OpenBCI-77")}));
  testsupport::chooseItem(*m_dlg, D::kIdNetwork, 0);
  EXPECT_EQ(m_utility->m_nCurNetwork, 0);
}

TEST_F(ShieldDialog, AddressLookUpsOnLoopback) {
  open(CFaceBoardShim::kTypeCyton, true);
  typeInto(*m_dlg, D::kIdNode, CString("127.0.0.1"));
  typeInto(*m_dlg, D::kIdService, CString("80"));
  clickButton(*m_dlg, D::kIdFindTcp);
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdTcpList), std::vector<CString>{CString("127.0.0.1")});
  clickButton(*m_dlg, D::kIdFindUdp);
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdUdpList), std::vector<CString>{CString("127.0.0.1")});

  clickButton(*m_dlg, D::kIdFindAll);
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdAddressList), std::vector<CString>{CString("127.0.0.1")});
  EXPECT_EQ(selectionOf(*m_dlg, D::kIdAddressList), 0);
  EXPECT_FALSE(m_dlg->m_strInfo.IsEmpty());

  // IPv6 chosen by its name: this system's value, not another platform's number.
  testsupport::chooseItem(*m_dlg, D::kIdHintFamily, CString("AF_INET6"));
  typeInto(*m_dlg, D::kIdNode, CString("::1"));
  clickButton(*m_dlg, D::kIdFindAll);
  EXPECT_EQ(itemsOf(*m_dlg, D::kIdAddressList), std::vector<CString>{CString("::1")});

  // Choosing an entry appends it to the information text; Reset Info empties it.
  testsupport::chooseItem(*m_dlg, D::kIdAddressList, 0);
  EXPECT_TRUE(endsWith(m_dlg->m_strInfo, "\n::1")) << m_dlg->m_strInfo.toUtf8();
  clickButton(*m_dlg, D::kIdResetInfo);
  EXPECT_EQ(textOf(*m_dlg, D::kIdInfo), CString());
}

TEST_F(ShieldDialog, OutOfRangeHintIsClampedAndAMissingConstantRefused) {
  open(CFaceBoardShim::kTypeCyton, true);
  typeInto(*m_dlg, D::kIdNode, CString("127.0.0.1"));
  m_dlg->m_nHintFamily = 40;
  m_dlg->m_nHintFlag = -3;
  clickButton(*m_dlg, D::kIdFindAll);
  EXPECT_EQ(m_dlg->m_nHintFamily, 34);
  EXPECT_EQ(m_dlg->m_nHintFlag, 0);
  EXPECT_EQ(selectionOf(*m_dlg, D::kIdHintFamily), 34);
  // Row 34 names a family this system does not have: no look-up with a made-up value.
  EXPECT_TRUE(itemsOf(*m_dlg, D::kIdAddressList).empty());
  EXPECT_TRUE(endsWith(m_dlg->m_strInfo, "\nAF_LINK is not available on this computer")) << m_dlg->m_strInfo.toUtf8();
}

TEST_F(ShieldDialog, LocalIpLooksUpThisHostAsIpv4StreamAddresses) {
  open(CFaceBoardShim::kTypeCyton, true);
  m_dlg->m_nHintFamily = 99;
  clickButton(*m_dlg, D::kIdLocalIp);
  EXPECT_EQ(m_dlg->m_nHintFamily, 34);
  // Every address found is IPv4; a host name that does not resolve leaves a reason instead.
  const std::vector<CString> found = itemsOf(*m_dlg, D::kIdAddressList);
  for (const CString& a : found) EXPECT_NE(a.toUtf8().find('.'), std::string::npos) << a.toUtf8();
  if (!found.empty()) {
    EXPECT_EQ(selectionOf(*m_dlg, D::kIdAddressList), 0);
    EXPECT_GT(m_dlg->m_cmbAddress.GetHorizontalExtent(), 0u);
  }
  EXPECT_FALSE(m_dlg->m_strInfo.IsEmpty());
}

TEST_F(ShieldDialog, TimerShowsTheFieldsOnlyWhileTheBoardStreams) {
  open(CFaceBoardShim::kTypeCyton, true);
  const auto tick = [&] { m_dlg->SendMessage(WM_TIMER, D::kTimerId, 0); };
  m_dlg->m_strNode = CString("10.1.2.3");
  tick();
  EXPECT_EQ(textOf(*m_dlg, D::kIdNode), CString("192.168.4.1"));
  m_rig->board()->m_bStreaming = 1;
  tick();
  EXPECT_EQ(textOf(*m_dlg, D::kIdNode), CString("10.1.2.3"));
  m_rig->board()->m_bStreaming = 0;
}

TEST_F(ShieldDialog, ListIpAddressesShowsTheTenGroups) {
  open(CFaceBoardShim::kTypeCyton, true);
  clickButton(*m_dlg, D::kIdListIp);
  const std::vector<CString> items = itemsOf(*m_dlg, D::kIdAddressList);
  std::vector<CString> expected;
  for (const char* h : {"--UnicastIpV4--", "--UnicastIpV6--", "--AnycastIpV4--", "--AnycastIpV6--", "--MulticastIpV4--",
                        "--MulticastIpV6--", "--DnsServerIpV4--", "--DnsServerIpV6--", "--PrefixIpV4--", "--PrefixIpV6--"})
    expected.emplace_back(h);
  EXPECT_EQ(items, expected);
  EXPECT_EQ(selectionOf(*m_dlg, D::kIdAddressList), 1);
}

TEST_F(ShieldDialog, SessionButtonsDriveTheShield) {
  shieldtest::ShieldPeer peer;
  peer.setPacketLimit(0);
  open(CFaceBoardShim::kTypeCyton, true);
  wifidlgtest::pointAt(*m_rig->board(), peer.httpPort());
  clickButton(*m_dlg, D::kIdPrepare);
  ASSERT_TRUE(m_rig->board()->isSessionPrepared()) << m_rig->board()->sessionLog().toUtf8();
  for (int id : {D::kIdStartStream, D::kIdStopStream, D::kIdRelease}) EXPECT_TRUE(enabled(id)) << id;
  const size_t prepared = peer.requestLines().size();

  clickButton(*m_dlg, D::kIdStartStream);
  clickButton(*m_dlg, D::kIdStartStream);  // a second start leaves one timer and asks nothing
  EXPECT_EQ(m_dlg->m_uTimer, D::kTimerId);
  clickButton(*m_dlg, D::kIdStopStream);
  EXPECT_EQ(m_dlg->m_uTimer, 0u);
  std::vector<std::string> lines = peer.requestLines();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + long(prepared), lines.end()),
            (std::vector<std::string>{"GET /stream/start HTTP/1.1", "GET /stream/stop HTTP/1.1"}));

  clickButton(*m_dlg, D::kIdRelease);
  EXPECT_FALSE(m_rig->board()->isSessionPrepared());
  for (int id : {D::kIdStartStream, D::kIdStopStream, D::kIdRelease}) EXPECT_FALSE(enabled(id)) << id;
  EXPECT_EQ(peer.requestLines().size(), prepared + 2);

}

TEST_F(ShieldDialog, SetupElectrodesOpensTheControllersElectrodeDialogWithItsRows) {
  open(CFaceBoardShim::kTypeCyton, true);
  clickButton(*m_dlg, D::kIdSetupElectrodes);
  CDlgSetupElectrodeWifi* electrodes = m_rig->controller.m_pDlgElectrode;
  ASSERT_NE(electrodes, nullptr);
  EXPECT_TRUE(electrodes->IsWindowVisible());
  EXPECT_EQ(testsupport::rowsOf(*electrodes, CDlgSetupElectrodeWifi::kIdList), 8);
  EXPECT_EQ(testsupport::cellOf(*electrodes, CDlgSetupElectrodeWifi::kIdList, 7, 0), CString("O2"));
  // A second request shows the same window with the rows made again.
  clickButton(*electrodes, IDOK);
  clickButton(*m_dlg, D::kIdSetupElectrodes);
  EXPECT_EQ(m_rig->controller.m_pDlgElectrode, electrodes);
  EXPECT_TRUE(electrodes->IsWindowVisible());
  EXPECT_EQ(testsupport::rowsOf(*electrodes, CDlgSetupElectrodeWifi::kIdList), 8);
  // The only message is the reminder of this dialog's own Find Wifi at its start.
  EXPECT_EQ(m_boxes.texts(), std::vector<CString>{CString("Is the WifiShield turned on and connected to computer?!")});
}

TEST_F(ShieldDialog, AnotherHardwareTypeLeavesTheShieldAloneButStopEndsTheTimer) {
  shieldtest::ShieldPeer peer;
  open(CFaceBoardShim::kTypeCyton, true);
  wifidlgtest::pointAt(*m_rig->board(), peer.httpPort());
  m_rig->controller.m_pConfigUser->m_nHardwareType = 3;
  clickButton(*m_dlg, D::kIdPrepare);
  for (int id : {D::kIdStartStream, D::kIdStopStream, D::kIdRelease}) enable(id);
  clickButton(*m_dlg, D::kIdStartStream);
  EXPECT_EQ(m_dlg->m_uTimer, D::kTimerId);
  clickButton(*m_dlg, D::kIdStopStream);
  EXPECT_EQ(m_dlg->m_uTimer, 0u);
  clickButton(*m_dlg, D::kIdRelease);
  EXPECT_TRUE(peer.requests().empty());
  EXPECT_FALSE(m_rig->board()->isSessionPrepared());
}

}  // namespace

namespace {

// "Find Wifi Shield..." runs the board's discovery and web probe, then the controller's
// detection: with a shield answering on loopback the board and the detected configuration
// are marked found; with nothing answering they stay unmarked.
TEST_F(ShieldDialog, FindWifiShieldRunsDiscoveryProbeAndDetection) {
  CWinApp app(u"ShieldDialogTest");  // the found board registers its information
  for (bool shield : {true, false}) {
    SCOPED_TRACE(shield);
    shieldtest::DiscoveryPeer ssdp(shield ? shieldtest::DiscoveryPeer::Kind::shield
                                          : shieldtest::DiscoveryPeer::Kind::silent);
    std::unique_ptr<shieldtest::ShieldPeer> web;
    if (shield) web = std::make_unique<shieldtest::ShieldPeer>();
    open(CFaceBoardShim::kTypeCyton, true);
    CMeBoardqvWifiOBqv& board = *m_rig->board();
    wifidlgtest::pointAt(board, web ? web->httpPort() : 9);
    board.m_strSsdpGroupIp = "127.0.0.1";
    board.m_nSsdpPort = ssdp.port();
    board.m_nSsdpTimeoutMs = 300;
    m_boxes.clear();
    clickButton(*m_dlg, D::kIdFindShield);
    // The board's own search, then the controller's.
    EXPECT_EQ(ssdp.searches().size(), 2u);
    EXPECT_EQ(board.isFound(), shield);
    EXPECT_EQ(m_rig->controller.foundFlag(*m_rig->controller.m_pConfigDetect), shield ? 1 : 0);
    EXPECT_EQ(m_rig->controller.m_nAcqStep.load(), shield ? 5 : 4);
    // The second probe finds the first one's connection to the shield still open and asks;
    // the answer No keeps it.
    EXPECT_EQ(m_boxes.texts(), shield ? std::vector<CString>{CString("Close found WiFi socket and find again?")}
                                      : std::vector<CString>{});
    TearDown();
  }
}

}  // namespace
