/*
 * Tests the locator parser, the setting that maps an interface GUID to a device, the libusb opener
 * and the fake bus. The fake-bus tests install a FakeUsbTransport with ScopedOpener, so code that
 * asks opener() for a device reaches it, and a VirtualClock with ScopedClock, so deadlines and log
 * times are exact numbers. Both guards are declared after the objects they refer to and so are
 * destroyed before them. The tests then drive a device through its handle and check the outcome on
 * the bus object.
 */
#include "usb/UsbDevice.h"

#include "afx/Clock.h"
#include "afx/ProfileSettings.h"
#include "usb/testing/FakeUsbTransport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace usb;
using usb::testing::FakeUsbTransport;
using usb::testing::TransferMode;

TEST(UsbDeviceLocator, ParsesOnlyWellFormedLocators) {
  struct Case {
    const char* text;
    bool ok;
    Locator::Kind kind;
    uint16_t vid, pid;
    // Compared with the path for a portPath row and with the serial for an ids row.
    const char* serialOrPath;
  };
  // The accepted rows fix how device interface paths are read: hex digits match in either case,
  // and the instance part "0001" becomes the serial, while "6&1a2b&0&0000" behind an mi_00 part
  // leaves it empty. The refused rows fix the limits: bus 0, port 256, an overlong port chain, a
  // trailing dot and ids without exactly four hex digits.
  const Case cases[] = {
      {"1-2", true, Locator::portPath, 0, 0, "1-2"},
      {"3-1.4.2", true, Locator::portPath, 0, 0, "3-1.4.2"},
      {"0403:6001", true, Locator::ids, 0x0403, 0x6001, ""},
      {"0403:6001:A5XK3RJT", true, Locator::ids, 0x0403, 0x6001, "A5XK3RJT"},
      {"\\\\?\\usb#vid_04D8&pid_F2BF#0001#{a5dcbf10-6530-11d2-901f-00c04fb951ed}", true, Locator::ids, 0x04d8, 0xf2bf,
       "0001"},
      {"\\\\?\\usb#vid_04d8&pid_f2bf&mi_00#6&1a2b&0&0000#{guid}", true, Locator::ids, 0x04d8, 0xf2bf, ""},
      // What must not select anything: file names, traversal, shell text, out-of-range numbers.
      {"", false, Locator::portPath, 0, 0, ""},
      {"/dev/bus/usb/001/002", false, Locator::portPath, 0, 0, ""},
      {"1-2/../../etc", false, Locator::portPath, 0, 0, ""},
      {"1-", false, Locator::portPath, 0, 0, ""},
      {"0-1", false, Locator::portPath, 0, 0, ""},
      {"1-2.", false, Locator::portPath, 0, 0, ""},
      {"1-256", false, Locator::portPath, 0, 0, ""},
      {"1-1.1.1.1.1.1.1.1", false, Locator::portPath, 0, 0, ""},
      {"0403:60", false, Locator::ids, 0, 0, ""},
      {"0403:600g", false, Locator::ids, 0, 0, ""},
      {"0403:6001:a b", false, Locator::ids, 0, 0, ""},
      {"xvid_04", false, Locator::ids, 0, 0, ""},
      {"vid_0403&pid_60", false, Locator::ids, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto l = parseLocator(c.text);
    // An ASSERT leaves the whole test, so the dereferences below are reached only with a value
    // present.
    ASSERT_EQ(l.has_value(), c.ok);
    // For refused rows the remaining columns are fillers and are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(l->kind, c.kind);
    if (c.kind == Locator::portPath) {
      EXPECT_EQ(l->path, c.serialOrPath);
    } else {
      EXPECT_EQ(l->vendorId, c.vid);
      EXPECT_EQ(l->productId, c.pid);
      EXPECT_EQ(l->serial, c.serialOrPath);
    }
  }
}

TEST(UsbDeviceGuidSetting, MapsAnInterfaceGuidToIdsAndRefusesOtherValues) {
  // The process id keeps test runs going on at the same time out of each other's settings file.
  auto dir = std::filesystem::temp_directory_path() / ("usbguid_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  afx::profile::setFile((dir / "settings.ini").string());
  GUID g{0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};
  // The key is lower-case hex without braces; the eight trailing bytes are split after the second,
  // giving "bfc1-08002be10318".
  EXPECT_EQ(guidKey(g), "4d36e978-e325-11ce-bfc1-08002be10318");
  EXPECT_FALSE(guidDevice(g).has_value());
  EXPECT_FALSE(setGuidDevice(g, "1-2"));  // a port path is not an identity
  ASSERT_TRUE(setGuidDevice(g, "04d8:f2bf:77"));
  auto l = guidDevice(g);
  ASSERT_TRUE(l.has_value());
  EXPECT_EQ(l->vendorId, 0x04d8);
  EXPECT_EQ(l->productId, 0xf2bf);
  EXPECT_EQ(l->serial, "77");
  // Writes the value past setGuidDevice() and its check, which shows that guidDevice() validates
  // what it reads as well.
  afx::profile::setString("USB_GUID_DEVICES", guidKey(g).c_str(), "/dev/sda");
  EXPECT_FALSE(guidDevice(g).has_value());
  afx::profile::setFile("");
  std::filesystem::remove_all(dir);
}

TEST(UsbDeviceLibusb, StartsWithoutDevicesAndFindsNone) {
  // This machine has no USB bus: the context still starts and nothing matches.
  Status s = Status::ok;
  // The locator is well formed, so the dereference holds and the failure must come from the
  // opener. The status starts as ok, so it has to be overwritten.
  EXPECT_EQ(libusbOpener().open(*parseLocator("250-7.7"), s), nullptr);
  EXPECT_NE(s, Status::ok);
  for (const DeviceInfo& d : libusbOpener().devices()) EXPECT_NE(d.portPath, "250-7.7");
}

TEST(UsbDeviceFake, OpensByPathOrIdsAndLogsBulkWrites) {
  afx::VirtualClock clock(5'000'000);
  afx::ScopedClock useClock(clock);
  FakeUsbTransport bus;
  bus.addDevice(usb::testing::makeTriggerDevice("1-2", 0x04d8, 0xf2bf, "A1"));
  // Same ids as the device before it, so only the serial can lead the lookup below to 1-3.
  bus.addDevice(usb::testing::makeTriggerDevice("1-3", 0x04d8, 0xf2bf, "B2"));
  ScopedOpener use(bus);

  Status s;
  EXPECT_EQ(opener().open(*parseLocator("1-4"), s), nullptr);
  EXPECT_EQ(s, Status::notFound);
  auto byIds = opener().open(*parseLocator("04d8:f2bf:B2"), s);
  ASSERT_NE(byIds, nullptr);
  EXPECT_EQ(byIds->info().portPath, "1-3");

  auto dev = opener().open(*parseLocator("1-2"), s);
  ASSERT_NE(dev, nullptr);
  InterfaceInfo iface;
  ASSERT_EQ(dev->interfaceInfo(0, iface), Status::ok);
  EXPECT_EQ(iface.bNumEndpoints, 2);
  EXPECT_EQ(dev->interfaceInfo(1, iface), Status::notFound);
  ASSERT_EQ(dev->claimInterface(0), Status::ok);
  EXPECT_EQ(bus.claimed("1-2"), std::vector<int>{0});

  const uint8_t bytes[4] = {2, 1, 0, 0};
  int n = 0;
  EXPECT_EQ(dev->bulkOut(0x02, bytes, 4, clock.nowUs() + 100'000, n), Status::ok);
  EXPECT_EQ(n, 4);
  // Refused because 0x81 is an IN address. The refusal comes before logging, so the log below
  // still holds one entry.
  EXPECT_EQ(dev->bulkOut(0x81, bytes, 4, clock.nowUs() + 100'000, n), Status::invalid);
  auto log = bus.transfers();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].endpoint, 0x02);
  EXPECT_EQ(log[0].bytes, std::vector<uint8_t>(bytes, bytes + 4));
  // Accepted transfers do not move the virtual clock, so the time is still its starting value.
  EXPECT_EQ(log[0].timeUs, 5'000'000u);

  dev->close();
  EXPECT_TRUE(bus.claimed("1-2").empty());
  EXPECT_EQ(dev->bulkOut(0x02, bytes, 4, clock.nowUs() + 100'000, n), Status::notOpen);
  // This handle is closed by its destructor and the other was closed by hand; the count reaches 0
  // only if both ways count once.
  byIds.reset();
  EXPECT_EQ(bus.openHandles(), 0);
}

TEST(UsbDeviceFake, FailuresStallsTimeoutsAndUnplugReachTheCaller) {
  afx::VirtualClock clock(1'000'000);
  afx::ScopedClock useClock(clock);
  FakeUsbTransport bus;
  bus.addDevice(usb::testing::makeTriggerDevice("2-1", 1, 2));
  ScopedOpener use(bus);
  Status s;
  auto dev = opener().open(*parseLocator("2-1"), s);
  ASSERT_NE(dev, nullptr);
  const uint8_t b[4] = {};
  int n = 0;
  struct Case {
    TransferMode mode;
    Status expect;
  };
  for (Case c : {Case{TransferMode::fail, Status::io}, Case{TransferMode::stall, Status::stall}}) {
    // Changed while the handle is open: the mode is looked up at each transfer, not at opening.
    bus.setTransferMode("2-1", c.mode);
    EXPECT_EQ(dev->bulkOut(0x02, b, 4, clock.nowUs() + 1000, n), c.expect);
    EXPECT_EQ(n, 0);
  }
  bus.setTransferMode("2-1", TransferMode::timeout);
  // Failing and stalling left the clock alone, so this is 1'000'000 + 100'000 = 1'100'000, the
  // time the clock must show after the call.
  uint64_t deadline = clock.nowUs() + 100'000;
  EXPECT_EQ(dev->bulkOut(0x02, b, 4, deadline, n), Status::timeout);
  EXPECT_EQ(clock.nowUs(), deadline);  // returned at its deadline
  EXPECT_TRUE(bus.transfers().empty());

  // With transfers accepted again, only the missing device can make the next write fail.
  bus.setTransferMode("2-1", TransferMode::accept);
  bus.unplug("2-1");
  EXPECT_EQ(dev->bulkOut(0x02, b, 4, clock.nowUs() + 1000, n), Status::noDevice);
  EXPECT_EQ(opener().open(*parseLocator("2-1"), s), nullptr);
}
