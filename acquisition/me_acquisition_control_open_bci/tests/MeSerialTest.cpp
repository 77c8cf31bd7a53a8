#include "acquisition/me_acquisition_control_open_bci/MeSerial.h"

#include "comm/ComAlias.h"
#include "comm/testing/FakeLine.h"
#include "comm/testing/PtyPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

using comm::testing::FakeLineInstall;
using comm::testing::FakeLineState;
using comm::testing::PtyPeer;
using comm::testing::TempSettings;

TEST(MeSerial, MissingDeviceStaysClosed) {
  TempSettings settings;
  for (const char* name : {"\\\\.\\COM42", "/dev/no-such-tty", ""}) {
    CMeSerial port{CStringW(name)};
    EXPECT_EQ(port.open_serial_port(), -1) << name;
    EXPECT_FALSE(port.is_port_open());
    EXPECT_EQ(port.set_serial_port_settings(1000), -2);
    EXPECT_EQ(port.close_serial_port(), 0);
  }
}

TEST(MeSerial, ExchangesBytesWithTheBoardSide) {
  PtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  CMeSerial port{CStringW(peer.comName())};
  EXPECT_EQ(port.get_port_name(), CStringW(u"\\\\.\\COM7"));
  ASSERT_EQ(port.open_serial_port(), 0);
  EXPECT_TRUE(port.is_port_open());
  ASSERT_EQ(port.set_serial_port_settings(1000), 0);

  EXPECT_EQ(port.send_to_serial_port("v", 1), 1);
  EXPECT_EQ(peer.receive(1), "v");

  std::string packet("\xA0\x01", 2);
  packet.append(30, '\x7F');
  packet.push_back('\xC0');
  ASSERT_TRUE(peer.send(packet));
  std::string got;
  char buf[64];
  for (int i = 0; i < 10 && got.size() < packet.size(); ++i) {
    const int n = port.read_from_serial_port(buf, int(packet.size() - got.size()));
    if (n > 0) got.append(buf, size_t(n));
  }
  EXPECT_EQ(got, packet);

  EXPECT_EQ(port.close_serial_port(), 0);
  EXPECT_FALSE(port.is_port_open());
  EXPECT_EQ(port.close_serial_port(), 0);  // nothing is closed twice
  EXPECT_EQ(port.read_from_serial_port(buf, 4), 0);
  EXPECT_EQ(port.send_to_serial_port("x", 1), 0);
}

// A read with nothing arriving ends at its time-outs and returns 0.
TEST(MeSerial, ReadWithoutDataEndsAtTheTimeOut) {
  PtyPeer peer(8);
  ASSERT_TRUE(peer.ok());
  CMeSerial port{CStringW(peer.comName())};
  ASSERT_EQ(port.open_serial_port(), 0);
  ASSERT_EQ(port.set_serial_port_settings(50), 0);
  char buf[1];
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(port.read_from_serial_port(buf, 1), 0);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GT(s, 0.1);  // 100 ms per byte + 50 ms
  EXPECT_LT(s, 5.0);
}

TEST(MeSerial, LineSettingsAndRefusedBaudRate) {
  TempSettings settings;
  ASSERT_TRUE(comm::setComAlias(5, "/dev/fake-meserial-5"));
  auto line = std::make_shared<FakeLineState>();
  FakeLineInstall install("/dev/fake-meserial-5", line);
  {
    CMeSerial port{CStringW(u"COM5")};
    ASSERT_EQ(port.open_serial_port(), 0);
    ASSERT_EQ(port.set_serial_port_settings(1000), 0);
    const comm::LineSettings s = line->settings();
    EXPECT_EQ(s.baud, 115200u);
    EXPECT_EQ(s.dataBits, 8);
    EXPECT_EQ(s.parity, 0);
    EXPECT_EQ(s.stopBits, 0);
  }
  line->refuseBaudAbove(57600);
  CMeSerial port{CStringW(u"COM5")};
  ASSERT_EQ(port.open_serial_port(), 0);
  EXPECT_EQ(port.set_serial_port_settings(1000), -3);
  EXPECT_FALSE(port.is_port_open());
}
