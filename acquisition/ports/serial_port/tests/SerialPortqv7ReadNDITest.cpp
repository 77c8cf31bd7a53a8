// Digitiser ports: Polhemus readings from a pty peer, stops, NDI line parameters and defaults.
#include "acquisition/ports/serial_port/SerialPortqv7ReadNDI.h"

#include "DigitiserTestUtil.h"
#include "SerialPortqvTestUtil.h"
#include "comm/ComAlias.h"
#include "comm/testing/FakeLine.h"
#include "core/geometry/LxyzRxyz.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace serialtest;
using comm::testing::PtyPeer;

namespace {

// One reading as the tracker sends it: two station lines of more than 48 bytes together.
const char* const kReading = "01 1.00 2.00 3.00 10 20 30\r\n02 0.50 0.50 0.50 0 0 0\r\n";

class DigiOnPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer.ok());
    ASSERT_EQ(port.openComORW(comName(7)), 1);
    ASSERT_EQ(port.setComParmDefault(), 1);
    ASSERT_EQ(port.initializePolhemus(), 1);
  }
  PtyPeer peer{7};
  CSerialPortqvx port;
};

}  // namespace

TEST_F(DigiOnPeer, AReadingOfAPairOfStationLinesGivesThePoint) {
  CLxyzRxyz point;
  CPhRxxFloatSet stations;
  ASSERT_TRUE(peer.send(kReading));
  ASSERT_EQ(port.readPohemusTrackerPosition(point, stations), 1);
  digitest::expectReadingPoint(point);
  EXPECT_EQ(stations.receiver2.receiver, 2);

  // 47 characters are no reading, however they look.
  point.x = 9;
  ASSERT_TRUE(peer.send(std::string(kReading).substr(0, 47)));
  EXPECT_EQ(port.readPohemusTrackerPosition(point, stations), 0);
  ASSERT_TRUE(peer.send("01 1.00 2.00 3.00 10 20 30\r\n03 0.50 0.50 0.50 0 0 0\r\n"));
  EXPECT_EQ(port.readPohemusTrackerPosition(point, stations), 0);
  EXPECT_EQ(point.x, 9);
  // A complete pair of station lines of fewer than 48 characters is no reading either.
  ASSERT_TRUE(peer.send("01 1 2 3 10 20 30\r\n02 0 0 0 0 0 0\r\n"));
  EXPECT_EQ(port.readPohemusTrackerPosition(point, stations), 0);
  EXPECT_EQ(point.x, 9);
  ASSERT_TRUE(peer.send(kReading));
  EXPECT_EQ(port.readPohemusTrackerPosition(point, stations), 1);
  digitest::expectReadingPoint(point);
}

TEST_F(DigiOnPeer, ReadingsSentBackToBackAllComeOutInOrder) {
  // Continuous output: reads end at 100 bytes in the middle of the next reading; the rest of
  // each read must be used by the next call, not thrown away.
  std::string burst;
  for (int i = 0; i < 200; ++i) {
    burst += "01 1.00 2.00 3.00 " + std::to_string(i) + " 20 30\r\n02 0.50 0.50 0.50 0 0 0\r\n";
  }
  ASSERT_TRUE(peer.send(burst));
  for (int i = 0; i < 200; ++i) {
    CLxyzRxyz point;
    CPhRxxFloatSet stations;
    ASSERT_EQ(port.readPohemusTrackerPosition(point, stations), 1) << "reading " << i;
    EXPECT_DOUBLE_EQ(point.dirX, i);
    EXPECT_DOUBLE_EQ(point.x, 0.5);
  }
}

TEST_F(DigiOnPeer, AReadingStopsAtOneHundredBytesAndEveryByteValueComesThrough) {
  CString text;
  DWORD received = 0;
  std::string bytes = allBytes();
  ASSERT_TRUE(peer.send(bytes));
  ASSERT_EQ(port.readPolhemusData2Rx(text, received, 100), 100);
  EXPECT_EQ(received, 100u);
  EXPECT_EQ(bytesOf(text), bytes.substr(0, 100));
  ASSERT_EQ(port.readPolhemusData2Rx(text, received, 200), 156);
  EXPECT_EQ(bytesOf(text), bytes.substr(100));
}

TEST_F(DigiOnPeer, AStopFromAnotherThreadEndsAWaitingReadAndHoldsUntilReset) {
  COMMTIMEOUTS none{0, 0, 0, 0, 0};
  ASSERT_EQ(port.setSPComTimeOuts(&none), 1);
  CLxyzRxyz point;
  CPhRxxFloatSet stations;
  auto reading = std::async(std::launch::async, [&] { return port.readPohemusTrackerPosition(point, stations); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto t0 = Clk::now();
  port.stopCurrentReading();
  ASSERT_EQ(reading.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_EQ(reading.get(), 0);
  EXPECT_LT(msSince(t0), 400.0);  // within about one 160 ms slice
  // Until its owner resets it, the stop refuses the next read at once.
  ASSERT_TRUE(peer.send(kReading));
  EXPECT_EQ(port.readPohemusTrackerPosition(point, stations), 0);
  port.resetStopReading();
  ASSERT_EQ(port.initializePolhemus(), 1);
  EXPECT_EQ(port.readPohemusTrackerPosition(point, stations), 1);
}

TEST(SerialPortqv7ReadNDI, DefaultsFormatsAndOpens) {
  comm::testing::TempSettings settings;
  auto line = std::make_shared<comm::testing::FakeLineState>();
  comm::testing::FakeLineInstall install("/dev/fake-ndi-7", line);
  ASSERT_TRUE(comm::setComAlias(7, "/dev/fake-ndi-7"));
  MessageRecorder boxes;
  CSerialPortqvx port;
  EXPECT_EQ(port.getBreakDuration(), 100u);
  EXPECT_EQ(port.getHardwareHandshaking(), 1u);
  EXPECT_EQ(port.storedTimeOuts().ReadIntervalTimeout, 65535u);
  EXPECT_EQ(port.storedTimeOuts().WriteTotalTimeoutConstant, 500u);

  const DCB before = port.storedDCB();
  EXPECT_EQ(port.setNdiFormat(12), 0);
  EXPECT_EQ(boxes.last(), "Invalid COM Port Settings. Please change your settings.");
  {
    testsupport::MessageBoxRecorder titled;
    EXPECT_EQ(port.setNdiFormat(12), 0);
    ASSERT_EQ(titled.count(), 1u);
    EXPECT_EQ(titled.captions()[0], CString("COM Port Settings Error"));
    EXPECT_EQ(titled.types()[0], UINT(MB_SETFOREGROUND | MB_ICONERROR));
  }
  EXPECT_EQ(port.storedDCB().ByteSize, before.ByteSize);
  EXPECT_EQ(port.storedDCB().Parity, before.Parity);

  // Index 9 keeps the current name (COM7 here) and opens it at the given line format.
  ASSERT_EQ(port.openComORW(comName(7)), 1);
  ASSERT_EQ(port.closeComDefORW(), 1);
  ASSERT_EQ(port.openSerialPort4NDI(9, 19200, 9, false, 256), 1);
  EXPECT_EQ(port.getComPortName(), comName(7));
  EXPECT_EQ(port.getBreakDuration(), 256u);
  comm::LineSettings s = line->settings();
  EXPECT_EQ(s.baud, 19200u);
  EXPECT_EQ(s.dataBits, 7);
  EXPECT_EQ(s.parity, ODDPARITY);
  EXPECT_EQ(s.stopBits, TWOSTOPBITS);
  EXPECT_FALSE(s.rtsCts);
  ASSERT_EQ(port.setPort4NDI(57600, 4, true, 100), 1);
  s = line->settings();
  EXPECT_EQ(s.baud, 57600u);
  EXPECT_EQ(s.dataBits, 8);
  EXPECT_EQ(s.parity, EVENPARITY);
  EXPECT_TRUE(s.rtsCts);

  // Back to the NDI defaults closes the open port instead of losing its handle.
  ASSERT_EQ(port.initNdiParamDefault(), 1);
  EXPECT_FALSE(port.isSerialPortOpening());
  CSerialPortqvx other;
  EXPECT_EQ(other.openComORW(comName(7)), 1);  // nobody holds it any more

  boxes.clear();
  port.setDigitiserType(7);
  EXPECT_EQ(port.initDigiTracker(), 0);
  EXPECT_EQ(boxes.last(), "Wrong Digital Tracking system?!");
  port.setDigitiserType(0);
  EXPECT_EQ(port.initDigiTracker(), 0);  // Polhemus set-up on a closed port
  EXPECT_EQ(port.storedTimeOuts().ReadTotalTimeoutMultiplier, 160u);
  // The set-up entry runs the library's set-up dialog on this port; Cancel gives 0.
  testsupport::DialogScript script;
  script.then([](CDialog&) {});
  EXPECT_EQ(port.showSerialPortSetDlg(), 0);
  EXPECT_EQ(script.captions(), std::vector<CString>{CString("Serial port setting")});
}

TEST(SerialPortqv7ReadOLPolhemus, FixedAndQueuedReads) {
  comm::testing::TempSettings settings;  // outlives the port, which keeps its name in the profile
  struct Reader : CSerialPortqvx {
    using CSerialPortqvx::readSerialPortA;
    using CSerialPortqvx::readSPolRx48;
    using CSerialPortqvx::readSP_PhLoop;
  } port;
  PtyPeer peer(7);
  ASSERT_TRUE(peer.ok());
  CString text;
  BYTE buff[16] = {};
  EXPECT_EQ(port.readSPolRx48(text), 0);  // closed
  EXPECT_EQ(port.readSerialPortA(buff, sizeof buff), 0);
  ASSERT_EQ(port.openComORW(comName(7)), 1);
  COMMTIMEOUTS none{0, 0, 0, 0, 0};
  ASSERT_EQ(port.setSPComTimeOuts(&none), 1);
  // Exactly 48 bytes, even when they come in two parts.
  const std::string bytes = allBytes();
  ASSERT_TRUE(peer.send(bytes.substr(0, 30)));
  auto later = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    return peer.send(bytes.substr(30, 40));
  });
  ASSERT_EQ(port.readSPolRx48(text), 48);
  EXPECT_EQ(bytesOf(text), bytes.substr(0, 48));
  ASSERT_TRUE(later.get());
  ASSERT_TRUE(eventually([&] { return port.getReadInQueSize() == 22; }));
  EXPECT_EQ(port.readSerialPortA(buff, sizeof buff), 16);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buff), 16), bytes.substr(48, 16));
  EXPECT_EQ(port.readSerialPortA(buff, sizeof buff), 6);
  // The character wait loop ends on a stop from another thread, leaving the port open.
  ASSERT_EQ(port.setSPEvtMask(EV_RXCHAR), 1);
  auto loop = std::async(std::launch::async, [&] { return port.readSP_PhLoop(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  port.stopCurrentReading();
  ASSERT_EQ(loop.wait_for(std::chrono::seconds(2)), std::future_status::ready);
  EXPECT_EQ(loop.get(), 1);
  EXPECT_TRUE(port.isSerialPortOpening());
}
