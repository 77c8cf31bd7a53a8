#include "acquisition/me_acquisition_control_open_bci/MeMultiCast.h"
#include "acquisition/me_acquisition_control_open_bci/tests/PrivateNetwork.h"

#include "afx/Clock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <net/if.h>
#include <net/route.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const char* kGroup = "239.255.43.21";

#define CHILD_CHECK(cond) \
  if (!(cond)) return std::string("line ") + std::to_string(__LINE__) + ": " #cond

}  // namespace

// Nothing here sends: constructors, parse failures, the sender's time-to-live.
TEST(MeMultiCast, GroupTextAndSettingsWithoutTraffic) {
  const std::string g31(31, '1'), g32(32, '1'), g79(79, '1'), g80(80, '1');
  EXPECT_STREQ(CMeMultiCastClient(g31.c_str(), 1).m_szGroup, g31.c_str());
  EXPECT_STREQ(CMeMultiCastClient(g32.c_str(), 1).m_szGroup, "");
  EXPECT_STREQ(CMeMultiCastServer(g79.c_str(), 1).m_szGroup, g79.c_str());
  EXPECT_STREQ(CMeMultiCastServer(g80.c_str(), 1).m_szGroup, "");

  CMeMultiCastClient longGroup(g32.c_str(), 0);
  EXPECT_EQ(longGroup.init(), 4);
  CMeMultiCastServer badGroup("not.an.address", 0);
  EXPECT_EQ(badGroup.init(), 4);
  EXPECT_EQ(badGroup.m_sock, INVALID_SOCKET);

  CMeMultiCastServer server(kGroup, 14650);
  ASSERT_EQ(server.init(), 0);
  unsigned char ttl = 99;
  socklen_t len = sizeof ttl;
  ASSERT_EQ(::getsockopt(server.m_sock, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, &len), 0);
  EXPECT_EQ(ttl, 0);
  EXPECT_EQ(ntohs(server.m_addrGroup.sin_port), 14650);
  server.close();
  EXPECT_EQ(server.m_sock, INVALID_SOCKET);

  char buf[8] = {};
  CMeMultiCastClient closed(kGroup, 1);
  EXPECT_EQ(closed.recv(buf, 8), -1);
  EXPECT_EQ(server.send(buf, 8), -1);
}

TEST(MeMultiCast, TwoReceiversGetEveryRowWithItsExactLength) {
  privnet::expectInPrivateNetwork([]() -> std::string {
    CMeMultiCastClient a(kGroup, 14651), b(kGroup, 14651);
    CHILD_CHECK(a.init() == 0);
    CHILD_CHECK(b.init() == 0);
    CMeMultiCastServer server(kGroup, 14651);
    CHILD_CHECK(server.init() == 0);
    unsigned char ttl = 99;
    socklen_t len = sizeof ttl;
    CHILD_CHECK(::getsockopt(server.m_sock, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, &len) == 0 && ttl == 0);
    for (int i = 0; i < 3; ++i) {
      double row[4] = {1000.5 + i, 1.0 * i, -2.0 * i, 3.25};
      CHILD_CHECK(server.send(row, sizeof row) == int(sizeof row));
      for (CMeMultiCastClient* c : {&a, &b}) {
        double got[8] = {};
        CHILD_CHECK(c->recv(got, sizeof got) == int(sizeof row));
        CHILD_CHECK(std::memcmp(got, row, sizeof row) == 0);
        sockaddr_in from{};
        socklen_t fromLen = sizeof from;
        CHILD_CHECK(::getsockname(server.m_sock, reinterpret_cast<sockaddr*>(&from), &fromLen) == 0);
        CHILD_CHECK(c->m_addr.sin_port == from.sin_port);  // the sender's address replaced the bound one
      }
    }
    // A datagram longer than the buffer is refused, not cut.
    char big[40] = {}, small[32];
    CHILD_CHECK(server.send(big, sizeof big) == 40);
    CHILD_CHECK(a.recv(small, sizeof small) == -1);
    return "";
  });
}

TEST(MeMultiCast, JoiningAUnicastAddressFailsAfterBinding) {
  privnet::expectInPrivateNetwork([]() -> std::string {
    CMeMultiCastClient c("127.0.0.1", 14652);
    CHILD_CHECK(c.init() == 5);
    sockaddr_in bound{};
    socklen_t len = sizeof bound;
    CHILD_CHECK(::getsockname(c.m_sock, reinterpret_cast<sockaddr*>(&bound), &len) == 0);
    CHILD_CHECK(ntohs(bound.sin_port) == 14652);
    return "";
  });
}

// The receive time-out runs on the clock in use: exactly 5000 ms of virtual time.
TEST(MeMultiCast, ReceiveWithoutSenderEndsAfterFiveSeconds) {
  privnet::expectInPrivateNetwork([]() -> std::string {
    CMeMultiCastClient c(kGroup, 14653);
    CHILD_CHECK(c.init() == 0);
    afx::VirtualClock clock;
    afx::ScopedClock use(clock);
    const uint64_t start = clock.nowUs();
    std::atomic<int> result{1};
    std::atomic<bool> done{false};
    std::thread t([&] {
      char buf[32];
      result = c.recv(buf, sizeof buf);
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    clock.setUs(start + 4'999'000);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const bool early = done;
    clock.setUs(start + 5'000'000);
    t.join();
    CHILD_CHECK(!early);
    CHILD_CHECK(result == -1);
    return "";
  });
}
