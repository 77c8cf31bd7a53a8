// The GATT walk against the fake BlueZ service: StartNotify once per notifiable characteristic,
// ReadValue only for readable ones, no descriptor writes, the device by its address, bounded.
#include "acquisition/ports/me_blue_tooth/BlueToothLe.h"

#include "bluez/testing/FakeBluez.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

using bluez::testing::FakeBluez;
using bluez::testing::FakeCharacteristic;
using bluez::testing::FakeDevice;
using bluez::testing::FakeService;
using bluez::testing::PrivateBus;

namespace {

constexpr const char* kAddress = "C0:FF:EE:00:12:AB";

// First service: notify only (two descriptors), read only, read + notify, write only, indicate.
FakeDevice board(const char* address = kAddress) {
  FakeDevice d;
  d.address = address;
  d.name = "Ganglion";
  // The position in the list is the index used by the tests: 0, 2 and 4 are notifiable (indicate
  // counts too), 1 and 2 are readable. The second service is there to show that the walk leaves it
  // alone.
  d.services = {
      FakeService{"fe84",
                  {FakeCharacteristic{"c082", {"notify"}, {}, 2},
                   FakeCharacteristic{"c083", {"read"}, {1, 2}, 1},
                   FakeCharacteristic{"c084", {"read", "notify"}, {3}, 1},
                   FakeCharacteristic{"c085", {"write"}, {}, 0},
                   FakeCharacteristic{"c086", {"indicate"}, {}, 1}}},
      FakeService{"180f", {FakeCharacteristic{"2a19", {"read", "notify"}, {77}, 1}}},
  };
  return d;
}

// Returns a set, so repeated calls on one path collapse; a test that cares about the number of
// calls has to count them itself.
std::set<std::string> pathsOf(const FakeBluez& fake, const std::string& method) {
  std::set<std::string> out;
  for (const auto& c : fake.calls())
    if (c.method == method) out.insert(c.path);
  return out;
}

class BlueToothLeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bus.ok()) << bus.error(); }
  void start() { ASSERT_TRUE(fake.start(bus.address())); }
  void aim(CBlueToothLe& ble, const char* address = kAddress) {
    ble.setBusAddress(bus.address());
    ble.setDeviceAddress(address);
    ble.setListenMs(100);
    ble.setCallTimeoutMs(500);
  }
  // The service index is fixed at 0, the only service the walk visits.
  std::string ch(int c, int device = 0) const { return fake.characteristicPath(device, 0, c); }

  PrivateBus bus;
  FakeBluez fake;
};

}  // namespace

// Both walks subscribe once to every notifiable characteristic of the first service and never
// write a descriptor; they differ in whether a readable and notifiable one is read.
TEST_F(BlueToothLeTest, SubscribesOnceAndReadsOnlyReadableCharacteristics) {
  fake.addDevice(board());
  // Two value changes per StartNotify: with three subscriptions the walk must report 2 * 3 = 6
  // notifications.
  fake.setNotificationsOnStart(2);
  start();
  struct Case {
    const char* name;
    bool link;
    std::set<int> read;
  };
  // The sets hold the indexes that must be read. Index 2 is both readable and notifiable, so
  // linkBle leaves it out.
  const Case cases[] = {{"getBtDvcInfo", false, {1, 2}}, {"linkBle", true, {1}}};
  size_t callsBefore = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBlueToothLeqv ble;
    aim(ble);
    const auto t0 = std::chrono::steady_clock::now();
    const int result = c.link ? ble.linkBle() : ble.getBtDvcInfo();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(result, 0) << ble.getLastError().toUtf8();
    EXPECT_LT(ms, 1000);

    std::vector<bluez::testing::FakeCall> calls = fake.calls();
    // The fake keeps its calls across both cases, so those of the earlier case are cut off before
    // counting.
    calls.erase(calls.begin(), calls.begin() + static_cast<long>(callsBefore));
    callsBefore += calls.size();
    std::map<std::string, std::map<std::string, int>> n;  // method -> path -> count
    for (const auto& call : calls) ++n[call.method][call.path];
    // Comparing whole maps demands exactly one call per path and also rules out calls on other
    // paths.
    EXPECT_EQ(n["StartNotify"], (std::map<std::string, int>{{ch(0), 1}, {ch(2), 1}, {ch(4), 1}}));
    EXPECT_EQ(n["StopNotify"], (std::map<std::string, int>{{ch(0), 1}, {ch(2), 1}, {ch(4), 1}}));
    std::map<std::string, int> reads;
    for (int r : c.read) reads[ch(r)] = 1;
    EXPECT_EQ(n["ReadValue"], reads);
    EXPECT_TRUE(n["WriteValue"].empty());
    // This board keeps the fake's default connection state and needs no Connect; the next test
    // clears the flag and expects one.
    EXPECT_TRUE(n["Connect"].empty());

    EXPECT_EQ(ble.getLastWalk().characteristics, 5);
    EXPECT_EQ(ble.getLastWalk().subscribed, 3);
    EXPECT_EQ(ble.getLastWalk().read, static_cast<int>(c.read.size()));
    EXPECT_EQ(ble.getLastWalk().notifications, 6);
  }
}

TEST_F(BlueToothLeTest, OnlyTheAddressedDeviceIsTouched) {
  // The other device is added first and takes index 0, so the addressed one has index 1 in the
  // paths checked below.
  fake.addDevice(board("11:22:33:44:55:66"));
  FakeDevice off = board();
  off.connected = false;
  const std::string path = fake.addDevice(off);
  start();
  CBlueToothLeqv ble;
  // Lower case on purpose: the address must match the device's upper-case one.
  aim(ble, "c0:ff:ee:00:12:ab");
  EXPECT_EQ(ble.getBtDvcInfo(), 0) << ble.getLastError().toUtf8();
  EXPECT_EQ(fake.count("Connect", path), 1);  // not connected yet: connected first
  // rfind with position 0 is a prefix test, so each called path must be the device's own or lie
  // below it.
  for (const auto& call : fake.calls())
    EXPECT_EQ(call.path.rfind(path, 0), 0u) << call.method << " " << call.path;
  EXPECT_EQ(pathsOf(fake, "StartNotify"), (std::set<std::string>{ch(0, 1), ch(2, 1), ch(4, 1)}));
}

TEST_F(BlueToothLeTest, FailuresGiveOneAndNothingIsCalled) {
  fake.addDevice(board());
  start();
  struct Case {
    const char* name;
    const char* address;
  };
  // The last address is well formed but differs from the board's in its final digits, so it passes
  // the format check and fails in the lookup.
  const Case cases[] = {{"no address", ""}, {"not an address", "COM5"}, {"unknown device", "C0:FF:EE:00:12:AC"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBlueToothLeqv ble;
    aim(ble, c.address);
    EXPECT_EQ(ble.getBtDvcInfo(), 1);
    EXPECT_FALSE(ble.getLastError().IsEmpty());
    // linkBle and getBle2 return 0 even here; only getBtDvcInfo reports the failure in its result.
    EXPECT_EQ(ble.linkBle(), 0);
    EXPECT_EQ(ble.getBle2(), 0);
  }
  EXPECT_TRUE(fake.calls().empty());
}

TEST_F(BlueToothLeTest, AServiceWithoutCharacteristicsOnlyCloses) {
  FakeDevice d = board();
  // Only the first service is emptied. The second still has a readable and notifiable
  // characteristic, so a walk that moved on to it would leave calls behind.
  d.services.front().characteristics.clear();
  fake.addDevice(d);
  start();
  CBlueToothLeqv ble;
  aim(ble);
  ble.setListenMs(5000);  // nothing to listen to: no wait
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(ble.getBtDvcInfo(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
  EXPECT_TRUE(fake.calls().empty());
  // getBle2 only looks the device up, which the fake does not record as a call.
  EXPECT_EQ(ble.getBle2(), 0);
  EXPECT_TRUE(fake.calls().empty());
}

// A service that does not answer holds the walk for the call time-out, not longer.
TEST_F(BlueToothLeTest, AStalledServiceEndsAtTheTimeOut) {
  fake.addDevice(board());
  // The reply would come after 800 ms, far beyond the 150 ms time-out set below, so the walk has
  // to give up by itself.
  fake.setReplyDelayMs(800);
  start();
  CBlueToothLeqv ble;
  aim(ble);
  ble.setCallTimeoutMs(150);
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(ble.getBtDvcInfo(), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1000));
  EXPECT_FALSE(ble.getLastError().IsEmpty());
}
