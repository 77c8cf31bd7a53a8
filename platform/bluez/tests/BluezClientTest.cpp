// The BlueZ client against the fake org.bluez service on a private bus: the object walk,
// devices by address, the characteristic calls, notifications and the bounded time-outs.
#include "bluez/Bluez.h"

#include "bluez/testing/FakeBluez.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using bluez::Client;
using bluez::testing::FakeBluez;
using bluez::testing::FakeCharacteristic;
using bluez::testing::FakeDevice;
using bluez::testing::FakeService;
using bluez::testing::PrivateBus;

namespace {

// Checks the BlueZ client end to end: the fixture holds a private bus and a fake service whose
// device tree is filled in before the fake starts. A test then makes a Client on the same bus
// address, calls it, and compares the results with the tree and with the fake's own count of
// calls. Two cases leave pieces out on purpose, one the bus and one the service, to see how the
// client fails.
constexpr const char* kAddress = "C0:FF:EE:00:12:AB";

// The tests pick characteristics by position, so the order matters: 0 only notifies, 1 reads {1,
// 2, 3} but cannot notify, 2 reads and indicates, 3 does neither. The descriptor counts 1, 0, 2, 0
// differ so that a descriptor filed under the wrong characteristic shows up.
FakeDevice board() {
  FakeDevice d;
  d.address = kAddress;
  d.name = "Ganglion-1a2b";
  d.services = {
      FakeService{"fe84",
                  {FakeCharacteristic{"2d30c082", {"notify"}, {}, 1},
                   FakeCharacteristic{"2d30c083", {"read", "write"}, {1, 2, 3}, 0},
                   FakeCharacteristic{"2d30c084", {"read", "indicate"}, {9}, 2},
                   FakeCharacteristic{"2d30c085", {"write-without-response"}, {}, 0}}},
      FakeService{"180f", {FakeCharacteristic{"2a19", {"read"}, {77}, 0}}},
  };
  return d;
}

class BluezClientTest : public ::testing::Test {
 protected:
  // A failed assertion here skips the test body. The fake is filled but not started, so that a
  // test can still add devices or set a delay; board() becomes device 0 under hci0.
  void SetUp() override {
    ASSERT_TRUE(bus.ok()) << bus.error();
    fake.addAdapter("00:1A:7D:DA:71:13");
    fake.addDevice(board());
  }
  void start() { ASSERT_TRUE(fake.start(bus.address())); }

  // Declared before the fake so that it is destroyed after it: the bus outlives the service
  // connected to it.
  PrivateBus bus;
  FakeBluez fake;
};

}  // namespace

TEST(BluezAddressTest, AcceptsOnlySixHexPairs) {
  EXPECT_TRUE(bluez::isValidAddress("C0:FF:EE:00:12:AB"));
  EXPECT_TRUE(bluez::isValidAddress("c0:ff:ee:00:12:ab"));
  // One kind of mistake each: empty, five pairs, a trailing colon, wrong separators, a digit that
  // is not hex, half a last pair, and a device path.
  for (const char* bad : {"", "C0:FF:EE:00:12", "C0:FF:EE:00:12:AB:", "C0-FF-EE-00-12-AB", "G0:FF:EE:00:12:AB",
                          "C0:FF:EE:00:12:A", "/dev/ttyUSB0"})
    EXPECT_FALSE(bluez::isValidAddress(bad)) << bad;
}

TEST_F(BluezClientTest, WalkGivesTheTreeInHandleOrder) {
  start();
  Client client(bus.address());
  ASSERT_TRUE(client.isConnected()) << client.lastError();
  bluez::ObjectTree tree;
  ASSERT_TRUE(client.walk(tree)) << client.lastError();
  ASSERT_EQ(tree.adapters.size(), 1u);
  EXPECT_EQ(tree.adapters[0].path, "/org/bluez/hci0");
  EXPECT_EQ(tree.adapters[0].address, "00:1A:7D:DA:71:13");
  ASSERT_EQ(tree.devices.size(), 1u);
  const bluez::Device& d = tree.devices[0];
  EXPECT_EQ(d.address, kAddress);
  EXPECT_EQ(d.name, "Ganglion-1a2b");
  EXPECT_EQ(d.adapterPath, "/org/bluez/hci0");
  EXPECT_TRUE(d.connected);
  ASSERT_EQ(d.services.size(), 2u);
  EXPECT_EQ(d.services[0].uuid, "fe84");
  EXPECT_EQ(d.services[0].path, fake.servicePath(0, 0));
  ASSERT_EQ(d.services[0].characteristics.size(), 4u);
  struct Expect {
    const char* uuid;
    bool readable, notifiable;
    size_t descriptors;
  };
  // An indicating characteristic counts as notifiable too, as the third row shows; plain
  // "write-without-response" makes the fourth neither readable nor notifiable.
  const Expect expect[] = {{"2d30c082", false, true, 1}, {"2d30c083", true, false, 0},
                           {"2d30c084", true, true, 2}, {"2d30c085", false, false, 0}};
  for (size_t i = 0; i < 4; ++i) {
    const bluez::GattCharacteristic& c = d.services[0].characteristics[i];
    SCOPED_TRACE(c.uuid);
    EXPECT_EQ(c.uuid, expect[i].uuid);
    EXPECT_EQ(c.path, fake.characteristicPath(0, 0, static_cast<int>(i)));
    EXPECT_EQ(c.isReadable(), expect[i].readable);
    EXPECT_EQ(c.isNotifiable(), expect[i].notifiable);
    EXPECT_EQ(c.descriptors.size(), expect[i].descriptors);
  }
  EXPECT_EQ(d.services[1].characteristics.at(0).uuid, "2a19");
  // The walk only reads the tree.
  EXPECT_TRUE(fake.calls().empty());
}

// Both devices have the same services, so only the name tells which one was found.
TEST_F(BluezClientTest, FindsTheDeviceByAddressOnly) {
  FakeDevice other = board();
  other.address = "11:22:33:44:55:66";
  other.name = "other";
  fake.addDevice(other);
  start();
  Client client(bus.address());
  bluez::Device d;
  ASSERT_TRUE(client.findDevice("11:22:33:44:55:66", d)) << client.lastError();
  EXPECT_EQ(d.name, "other");
  ASSERT_TRUE(client.findDevice("c0:ff:ee:00:12:ab", d));  // any case
  EXPECT_EQ(d.name, "Ganglion-1a2b");
  // Differs from the board's address in the last digit only, so a prefix match would wrongly
  // succeed.
  EXPECT_FALSE(client.findDevice("C0:FF:EE:00:12:AC", d));
  EXPECT_NE(client.lastError().find("no device"), std::string::npos);
  EXPECT_FALSE(client.findDevice("Ganglion-1a2b", d));  // a name is not an address
}

TEST_F(BluezClientTest, ReadsValuesAndReportsRefusedCalls) {
  start();
  Client client(bus.address());
  std::vector<uint8_t> v;
  ASSERT_TRUE(client.readValue(fake.characteristicPath(0, 0, 1), v)) << client.lastError();
  EXPECT_EQ(v, (std::vector<uint8_t>{1, 2, 3}));
  // Characteristic 0 has no "read" flag, so the service itself refuses the call and its D-Bus
  // error name must reach lastError().
  EXPECT_FALSE(client.readValue(fake.characteristicPath(0, 0, 0), v));
  EXPECT_NE(client.lastError().find("org.bluez.Error.NotPermitted"), std::string::npos);
  // The vector still held {1, 2, 3} from the read before; a failed read must not leave old bytes
  // that pass for a new value.
  EXPECT_TRUE(v.empty());
  EXPECT_FALSE(client.startNotify(fake.characteristicPath(0, 0, 1)));
  EXPECT_NE(client.lastError().find("org.bluez.Error.NotSupported"), std::string::npos);
  EXPECT_FALSE(client.readValue("/org/bluez/hci0/none", v));
}

TEST_F(BluezClientTest, CountsValueChangesWhileNotifying) {
  start();
  Client client(bus.address());
  const std::string path = fake.characteristicPath(0, 0, 0);
  // Characteristic 2 could send values as well, but StartNotify is never called for it.
  const std::string quiet = fake.characteristicPath(0, 0, 2);
  ASSERT_TRUE(client.startNotify(path)) << client.lastError();
  EXPECT_EQ(fake.count("StartNotify", path), 1);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(fake.emitValueChanged(path, {static_cast<uint8_t>(i)}));
  ASSERT_TRUE(fake.emitValueChanged(quiet, {1}));  // not subscribed: not counted
  // Signals arrive asynchronously, so the loop listens in short turns and stops as soon as three
  // are counted, giving up after 100 turns.
  for (int i = 0; i < 100 && client.notificationCount() < 3; ++i) client.listen(10);
  // The loop stops at three, so a wrongly counted fourth change could still be waiting; this extra
  // turn gives it time to show.
  client.listen(50);
  EXPECT_EQ(client.notificationCount(), 3);
  ASSERT_TRUE(client.stopNotify(path));
  EXPECT_EQ(fake.count("StopNotify", path), 1);
  // The fake sends this although notifying has stopped, so the count stays at 3 only if the client
  // ignores it.
  ASSERT_TRUE(fake.emitValueChanged(path, {4}));
  client.listen(100);
  EXPECT_EQ(client.notificationCount(), 3);
}

// The fake answers after 600 ms and the client waits 100 ms. The 500 ms limit lies between them:
// it leaves room for a slow machine, yet a client that waited for the answer would exceed it.
TEST_F(BluezClientTest, CallsEndAtTheirTimeOut) {
  fake.setReplyDelayMs(600);
  start();
  Client client(bus.address(), 100);
  const auto t0 = std::chrono::steady_clock::now();
  bluez::ObjectTree tree;
  EXPECT_FALSE(client.walk(tree));
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(ms, 500);
  EXPECT_FALSE(client.lastError().empty());
}

TEST_F(BluezClientTest, ConnectsADisconnectedDeviceFirst) {
  FakeDevice off = board();
  off.address = "11:22:33:44:55:66";
  off.connected = false;
  const std::string path = fake.addDevice(off);
  start();
  Client client(bus.address());
  bluez::Device d;
  ASSERT_TRUE(client.findDevice("11:22:33:44:55:66", d));
  EXPECT_FALSE(d.connected);
  // Services are expected only after connecting; the two checked below must come from a fresh look
  // at the tree, made by connectDevice.
  EXPECT_TRUE(d.services.empty());
  ASSERT_TRUE(client.connectDevice("11:22:33:44:55:66", d)) << client.lastError();
  EXPECT_TRUE(d.connected);
  EXPECT_EQ(d.services.size(), 2u);
  EXPECT_EQ(fake.count("Connect", path), 1);
  // A connected device is not connected again.
  ASSERT_TRUE(client.connectDevice(kAddress, d));
  // Counted without a path, so a Connect sent to either device would raise it above 1.
  EXPECT_EQ(fake.count("Connect"), 1);
}

// Uses no fixture, since it needs neither bus nor fake. The socket path does not exist, so the
// constructor cannot connect, and later calls must return false with an error text.
TEST(BluezClientNoBusTest, WithoutABusEveryCallFails) {
  Client client("unix:path=/nonexistent/soravex-bus", 200);
  EXPECT_FALSE(client.isConnected());
  bluez::ObjectTree tree;
  EXPECT_FALSE(client.walk(tree));
  std::vector<uint8_t> v;
  EXPECT_FALSE(client.readValue("/org/bluez/hci0/dev_C0_FF_EE_00_12_AB/service000a/char000b", v));
  EXPECT_FALSE(client.startNotify("/org/bluez/hci0/dev_C0_FF_EE_00_12_AB/service000a/char000b"));
  EXPECT_FALSE(client.lastError().empty());
}

TEST_F(BluezClientTest, WithoutTheServiceCallsFail) {
  // The bus runs, but nobody owns org.bluez.
  Client client(bus.address(), 500);
  // Being connected means having the bus, not the service: start() is not called here, so the
  // failure first appears in walk().
  ASSERT_TRUE(client.isConnected());
  bluez::ObjectTree tree;
  EXPECT_FALSE(client.walk(tree));
  EXPECT_NE(client.lastError().find("ServiceUnknown"), std::string::npos) << client.lastError();
}
