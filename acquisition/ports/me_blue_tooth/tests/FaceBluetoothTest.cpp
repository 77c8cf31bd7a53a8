// The Bluetooth facade: the serial read of a set port (a pty here), and no port without one.
#include "acquisition/ports/me_blue_tooth/FaceBluetooth.h"

#include "comm/testing/PtyPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

TEST(FaceBluetoothTest, ReadsTheSetPortForItsPassesAndDropsTheBytes) {
  comm::testing::PtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  CFaceBluetoothqv face;
  EXPECT_EQ(face.getBlueToothInfo(), 1);
  face.setPortName(CString("COM7"));
  face.setReadPasses(3);
  // 1500 bytes: more than one 1024-byte buffer of a pass.
  ASSERT_TRUE(peer.send(std::string(1500, '\x5a')));
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(face.openPort(), 0);
  const auto elapsed = std::chrono::steady_clock::now() - t0;
  EXPECT_EQ(face.getLastBytesRead(), 1500);
  EXPECT_GE(elapsed, std::chrono::milliseconds(300));  // three passes of 100 ms
  EXPECT_LT(elapsed, std::chrono::milliseconds(1500));
}

TEST(FaceBluetoothTest, OpensNothingButASerialLine) {
  const char* names[] = {"", "COM5" /* no alias */, "/dev/null" /* not a tty */, "../../etc/passwd"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    CFaceBluetooth face;
    face.setPortName(CString(name));
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(face.openPort(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));  // no passes run
    EXPECT_EQ(face.getLastBytesRead(), 0);
  }
}
