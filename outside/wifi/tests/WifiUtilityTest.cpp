#include "outside/wifi/WifiUtilityqv.h"

#include "afx/Clock.h"
#include "outside/wifi/tests/NmStandIn.h"

#include <gtest/gtest.h>

#include <netdb.h>
#include <sys/socket.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

namespace {

using nmstandin::Activation;
using nmstandin::Device;
using nmstandin::State;

std::vector<CString> texts(std::initializer_list<const char*> list) {
  std::vector<CString> out;
  for (const char* s : list) out.emplace_back(s);
  return out;
}

// A wired device, then two wireless ones; wlan0 is joined to "HomeNet" and sees two shields.
State sampleState() {
  State s;
  Device eth;
  eth.iface = "eth0";
  eth.type = 1;
  eth.ip4 = {{"10.0.0.5", 8}};
  eth.dns4 = {"10.0.0.1"};
  Device w0;
  w0.iface = "wlan0";
  w0.hwAddress = "02:00:00:00:00:01";
  // Position counts: openbci-1A2B is index 1, the number the log shows when it is activated. Two
  // spellings of the prefix let the tests tell a search that ignores case from an exact one.
  w0.accessPoints = {{"HomeNet", 80}, {"openbci-1A2B", 60}, {"OpenBCI-FFFF", 40}};
  w0.activeAccessPoint = 0;
  w0.ip4 = {{"192.168.4.2", 24}};
  w0.dns4 = {"192.168.4.1"};
  w0.ip6 = {{"fe80::1:2", 64}};
  // The length is passed because the value contains zero bytes; read as a C string it would end
  // after the first four. The address test expects it as 2001:db8::1.
  w0.dns6 = {QByteArray("\x20\x01\x0d\xb8\0\0\0\0\0\0\0\0\0\0\0\x01", 16)};
  Device w1;
  w1.iface = "wlan1";
  w1.hwAddress = "02:00:00:00:00:02";
  s.devices = {eth, w0, w1};
  return s;
}

class WifiUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp keeps the test body from running, so a machine without dbus-daemon reports
    // a skip, and the bodies can use m_wifi without a null check.
    if (m_bus.address().empty()) GTEST_SKIP() << m_bus.reason();
    m_service = std::make_unique<nmstandin::Service>(m_bus.address(), sampleState());
    ASSERT_TRUE(m_service->started());
    m_wifi = std::make_unique<CWifiUtilityqv>(m_bus.address());
  }

  // Adapter and network as the dialog's Find Wifi takes them.
  const WifiNetwork* findShield() {
    // The adapter search has to come first, as the network search takes the m_arrAdaptors it
    // leaves behind. Null means either no adapter or no matching network.
    std::vector<CString> names;
    if (!m_wifi->findWifiAdaptor(names)) return nullptr;
    return m_wifi->findWifiAdaptorNetwk(m_wifi->m_arrAdaptors, CString("OpenBCI"), names);
  }

  nmstandin::PrivateBus m_bus;
  std::unique_ptr<nmstandin::Service> m_service;
  std::unique_ptr<CWifiUtilityqv> m_wifi;
};

TEST_F(WifiUtilityTest, ListsOnlyWirelessAdaptersAndTheirNetworks) {
  std::vector<CString> adapters;
  const WifiAdapter* chosen = m_wifi->findWifiAdaptor(adapters);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(adapters, texts({"wlan0", "wlan1"}));
  EXPECT_EQ(chosen->m_sName, CString("wlan0"));
  EXPECT_EQ(chosen->m_sHwAddress, CString("02:00:00:00:00:01"));

  std::vector<CString> networks;
  const WifiNetwork* net = m_wifi->findWifiAdaptorNetwk(m_wifi->m_arrAdaptors, CString("OpenBCI"), networks);
  EXPECT_EQ(networks, texts({"HomeNet", "openbci-1A2B", "OpenBCI-FFFF"}));
  ASSERT_NE(net, nullptr);
  // The first name of the prefix, case ignored; the joined network is marked as such.
  EXPECT_EQ(net->m_sSsid, CString("openbci-1A2B"));
  EXPECT_FALSE(net->m_bConnected);
  EXPECT_TRUE(m_wifi->m_arrNetworks[0].m_bConnected);
  EXPECT_EQ(m_wifi->m_arrNetworks[1].m_nStrength, 60);
  // Comparing the whole log shows that both searches together caused exactly one scan, on the
  // chosen adapter, and none on wlan1.
  EXPECT_EQ(m_service->state().log, std::vector<std::string>{"scan wlan0"});

  // The second adapter sees nothing: no network, an empty list.
  m_wifi->m_nCurAdaptor = 1;
  EXPECT_EQ(m_wifi->findWifiAdaptorNetwk(m_wifi->m_arrAdaptors, CString("OpenBci"), networks), nullptr);
  EXPECT_TRUE(networks.empty());
}

TEST_F(WifiUtilityTest, JoinActivatesTheChosenNetworkAndPinsItsName) {
  const WifiNetwork* net = findShield();
  ASSERT_NE(net, nullptr);
  const WifiNetwork shield = *net;
  ASSERT_EQ(m_wifi->meConnect(*m_wifi->currentAdaptor(), shield), 1) << m_wifi->lastError();
  EXPECT_EQ(m_service->state().log.back(), "activate openbci-1A2B wlan0 1");
  EXPECT_EQ(m_wifi->pinnedNetworkName(), CString("openbci-1A2B"));

  // Another shield's network now comes first in the list: the pinned name is still the one
  // taken, and joining the other is refused without asking NetworkManager.
  m_service->edit([](State& s) {
    auto& aps = s.devices[1].accessPoints;
    // The insertion shifts the rest by one: OpenBCI-0000 is 0, HomeNet 1, openbci-1A2B 2 and
    // OpenBCI-FFFF 3.
    aps.insert(aps.begin(), {"OpenBCI-0000", 90});
    s.devices[1].activeAccessPoint = -1;
  });
  net = findShield();
  ASSERT_NE(net, nullptr);
  EXPECT_EQ(net->m_sSsid, CString("openbci-1A2B"));
  // Counted after findShield(), whose scan may add to the log; from here on, the refused join must
  // add nothing.
  const size_t calls = m_service->state().log.size();
  EXPECT_EQ(m_wifi->meConnect(*m_wifi->currentAdaptor(), m_wifi->m_arrNetworks[0]), 0);
  EXPECT_EQ(m_service->state().log.size(), calls);

  // When the pinned network is gone, nothing is chosen, even with other shields in sight.
  m_service->edit([](State& s) { s.devices[1].accessPoints.erase(s.devices[1].accessPoints.begin() + 2); });
  // Index 2 was the pinned openbci-1A2B; OpenBCI-0000 and OpenBCI-FFFF still match the prefix, and
  // neither may be taken instead.
  EXPECT_EQ(findShield(), nullptr);
}

TEST_F(WifiUtilityTest, JoinFailuresAreFailures) {
  struct Case {
    Activation activation;
    const char* what;
  };
  for (const Case& c : {Case{Activation::refused, "refused"}, Case{Activation::failed, "deactivated"}}) {
    SCOPED_TRACE(c.what);
    m_service->edit([&](State& s) { s.activation = c.activation; });
    const WifiNetwork* net = findShield();
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(m_wifi->meConnect(*m_wifi->currentAdaptor(), *net), 0);
    EXPECT_FALSE(m_wifi->lastError().IsEmpty());
    // A name pinned by a failed join would tie later searches to a network that was never joined.
    EXPECT_TRUE(m_wifi->pinnedNetworkName().IsEmpty());
  }
}

TEST_F(WifiUtilityTest, JoinThatNeverBecomesActiveTimesOutOnTheClock) {
  m_service->edit([](State& s) { s.activation = Activation::pending; });
  const WifiNetwork* net = findShield();
  ASSERT_NE(net, nullptr);
  const WifiNetwork shield = *net;
  // The task below captures by reference, so its arguments are local copies declared before it.
  // The future from std::async waits for the task when destroyed, and join, declared after them,
  // is destroyed before them.
  const WifiAdapter adapter = *m_wifi->currentAdaptor();
  m_wifi->m_nJoinTimeoutMs = 1000;
  afx::VirtualClock clock;
  afx::ScopedClock scoped(clock);
  const uint64_t start = clock.nowMs();
  auto join = std::async(std::launch::async, [&] { return m_wifi->meConnect(adapter, shield); });
  // It waits for the activation between polls, and gives up once the deadline has passed.
  ASSERT_TRUE(clock.waitForSleepers(1));
  // These 50 ms are real time while the virtual clock stands still, so a join that finished here
  // would not be keeping to afx::clock().
  EXPECT_NE(join.wait_for(std::chrono::milliseconds(50)), std::future_status::ready);
  clock.advanceMs(1000);
  EXPECT_EQ(join.get(), 0);
  EXPECT_EQ(clock.nowMs() - start, 1000u);
  EXPECT_TRUE(m_wifi->pinnedNetworkName().IsEmpty());
}

TEST_F(WifiUtilityTest, AddressListsFromTheIpConfigurationsAndKernelTables) {
  const std::filesystem::path dir = testing::TempDir() + "wifi-tables";
  std::filesystem::create_directories(dir);
  // Each temporary stream is closed at the end of its statement, so the file is complete before
  // the utility reads it. In this table the group lines name no interface; they belong to the
  // device line above them. The address is hex with its bytes reversed: FB0000E0 read from the end
  // is E0 00 00 FB, or 224.0.0.251.
  std::ofstream(dir / "igmp") << "Idx\tDevice    : Count Querier\tGroup    Users Timer\tReporter\n"
                                 "1\tlo        :     1      V3\n"
                                 "\t\t\t\t010000E0     1 0:00000000\t\t0\n"
                                 "3\twlan0     :     2      V3\n"
                                 "\t\t\t\tFB0000E0     1 0:00000000\t\t0\n"
                                 "\t\t\t\t010000E0     1 0:00000000\t\t0\n";
  std::ofstream(dir / "igmp6") << "3    wlan0           ff020000000000000000000000000001     1 0000000C 0\n"
                                  "9    eth9            ff0200000000000000000000000000fb     1 00000004 0\n";
  std::ofstream(dir / "anycast6") << "3    wlan0           fe800000000000000000000000000000     1\n";
  m_wifi->m_sIgmpPath = (dir / "igmp").string();
  m_wifi->m_sIgmp6Path = (dir / "igmp6").string();
  m_wifi->m_sAnycast6Path = (dir / "anycast6").string();

  ASSERT_EQ(m_wifi->listNtwkAdaptorInfox(), 1);
  const auto& a = m_wifi->m_arrAddress;
  EXPECT_EQ(a[CWifiUtilityqv::kUnicastIpV4], texts({"10.0.0.5", "192.168.4.2"}));
  EXPECT_EQ(a[CWifiUtilityqv::kPrefixIpV4], texts({"10.0.0.0/8", "192.168.4.0/24"}));
  EXPECT_EQ(a[CWifiUtilityqv::kDnsServerIpV4], texts({"10.0.0.1", "192.168.4.1"}));
  EXPECT_EQ(a[CWifiUtilityqv::kUnicastIpV6], texts({"fe80::1:2"}));
  EXPECT_EQ(a[CWifiUtilityqv::kPrefixIpV6], texts({"fe80::/64"}));
  EXPECT_EQ(a[CWifiUtilityqv::kDnsServerIpV6], texts({"2001:db8::1"}));
  // Groups of the listed interfaces only (lo and eth9 are not NetworkManager's here).
  EXPECT_EQ(a[CWifiUtilityqv::kMulticastIpV4], texts({"224.0.0.251", "224.0.0.1"}));
  EXPECT_EQ(a[CWifiUtilityqv::kMulticastIpV6], texts({"ff02::1"}));
  EXPECT_EQ(a[CWifiUtilityqv::kAnycastIpV6], texts({"fe80::"}));
  EXPECT_TRUE(a[CWifiUtilityqv::kAnycastIpV4].empty());
  std::filesystem::remove_all(dir);
}

TEST(WifiUtilityNoService, WithoutNetworkManagerEverythingIsEmpty) {
  nmstandin::PrivateBus bus;
  if (bus.address().empty()) GTEST_SKIP() << bus.reason();
  // A bus on which nobody serves NetworkManager, and an address nobody listens on.
  for (const std::string& address : {bus.address(), std::string("unix:path=/nonexistent/soravex-bus")}) {
    SCOPED_TRACE(address);
    CWifiUtilityqv wifi(address);
    wifi.m_nCallTimeoutMs = 2000;
    // A leftover entry gives the check below its meaning: a failed search has to empty the list,
    // not just leave it alone.
    std::vector<CString> names{CString("stale")};
    EXPECT_EQ(wifi.findWifiAdaptor(names), nullptr);
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(wifi.hasAdaptorList());
    EXPECT_EQ(wifi.listNtwkAdaptorInfox(), 0);
    EXPECT_FALSE(wifi.lastError().IsEmpty());
  }
}

TEST(WifiUtilityAddress, LookUpsByNameAndService) {
  CWifiUtilityqv wifi(std::string("unix:path=/nonexistent/soravex-bus"));
  std::vector<CString> list;
  EXPECT_EQ(wifi.findWifiAddressTcp(CString("127.0.0.1"), CString("80"), list), 1);
  EXPECT_EQ(list, texts({"127.0.0.1"}));
  EXPECT_EQ(wifi.findWifiAddressUdp(CString("::1"), CString("1900"), list), 1);
  EXPECT_EQ(list, texts({"::1"}));

  struct Case {
    const char* node;
    const char* service;
    int flags, family, type;
    int count;
    const char* info;
  };
  // Where a result is expected, info is the exact text that gets appended; nullptr marks a
  // failure, for which only the length is checked. The service may be a name: domain over UDP
  // comes out as protocol 17, port 53.
  const Case cases[] = {
      {"127.0.0.1", "80", AI_NUMERICHOST, AF_INET, SOCK_STREAM, 1, "\nIPv4 stream protocol 6: 127.0.0.1 port 80"},
      {"::1", "domain", AI_NUMERICHOST, AF_INET6, SOCK_DGRAM, 1, "\nIPv6 datagram protocol 17: ::1 port 53"},
      // A name given where only numbers are allowed: no result, the reason in the text.
      {"no-such-host", "80", AI_NUMERICHOST, AF_INET, SOCK_STREAM, 0, nullptr},
      {"127.0.0.1", "no-such-service", AI_NUMERICHOST, AF_INET, SOCK_STREAM, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.node) + " " + c.service);
    CString info("start");
    EXPECT_EQ(wifi.findWifiAddressAllx(CString(c.node), CString(c.service), c.flags, c.family, c.type, list, info),
              c.count);
    EXPECT_EQ(int(list.size()), c.count);
    // The text is appended to what the caller passes in. In the failure branch, "start" is 5
    // characters, so a length above 6 means that a reason was added.
    if (c.info) EXPECT_EQ(info, CString("start") + CString(c.info));
    else EXPECT_GT(info.GetLength(), 6);
  }

  // Only the four hint words are read: a hint with stray pointers is safe.
  addrinfo hint{};
  hint.ai_flags = AI_NUMERICHOST;
  hint.ai_family = AF_INET;
  hint.ai_socktype = SOCK_STREAM;
  // Address 1 is not readable, so following either pointer would crash the test.
  hint.ai_canonname = reinterpret_cast<char*>(0x1);
  hint.ai_next = reinterpret_cast<addrinfo*>(0x1);
  CString info;
  EXPECT_EQ(wifi.findWifiAddressAllp(CString("127.0.0.1"), CString("80"), hint, list, info), 1);
  EXPECT_FALSE(CWifiUtilityqv::localHostName().IsEmpty());
}

}  // namespace
