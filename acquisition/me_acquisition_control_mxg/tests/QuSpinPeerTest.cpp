#include "QuSpinPeer.h"

#include "acquisition/me_acquisition_control_mxg/QuSpinDriver03Setup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

class QuSpinPeerStream : public qzfmtest::QuSpinTree {};

// The stream runs on virtual time: one second gives the rate's number of records, each one
// "!" and seven digits and CR LF, with the values the test chose; "8" ends it.
TEST_F(QuSpinPeerStream, RecordsAtTheRateOnVirtualTime) {
  qzfmtest::QuSpinPeer& peer = addSensor("P1");
  peer.setSampleValue([](uint64_t k) { return static_cast<uint32_t>(8388608 + k); });
  CQuSpinDriver03Setup driver;
  driver.m_logConfig.m_nDetectVariant = 1;
  ASSERT_EQ(driver.detectDevices(), 1);
  CUsbComBscqv* port = driver.getCom4Sns(0);
  driver.streamStart(0, 0, 0);
  ASSERT_TRUE(peer.waitReceived(2));
  ASSERT_TRUE(peer.streaming());
  afx::clock().sleepForMs(1000);
  // The records of that second reach the port's queue in real time; a read that had to poll
  // would move the virtual time on and let the peer send more.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (port->getNumBytes4read() < 2000 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::string text;
  while (text.size() < 2000) {
    const CStringA got = port->readSynWaitAll2StrA(10, 100);
    if (got.IsEmpty()) break;
    text += got.str();
  }
  ASSERT_EQ(text.size(), 2000u);
  EXPECT_EQ(peer.recordsSent(), 200u);
  EXPECT_EQ(text.substr(0, 20), "!8388608\r\n!8388609\r\n");
  EXPECT_EQ(text.substr(1990), "!8388807\r\n");

  driver.streamStop(0, 0, 0);
  ASSERT_TRUE(peer.waitReceived(3));
  EXPECT_FALSE(peer.streaming());
  afx::clock().sleepForMs(1000);
  EXPECT_EQ(peer.recordsSent(), 200u);
}

}  // namespace
