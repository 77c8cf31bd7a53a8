// The dongle search against the board peer on a pty: the peer answers on its own thread, and
// each of the driver's pauses lasts until the peer has read what was sent and its answer has
// arrived.
#include "DongleTestRig.h"
#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_exg/ExgDevice.h"
#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen07Impedance.h"
#include "acquisition/openbci_board_core/testing/DonglePeer.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <sys/ioctl.h>

namespace {

using Driver = CExgDriverBciOpen07Impedance;

class ExgBoardPeer : public DongleRig {
 protected:
  void TearDown() override {
    m_driver.reset();
    m_peer.reset();
    DongleRig::TearDown();
  }
  // Waits (real time) until the peer has read all that was written to it and the bytes
  // arriving at the port have stopped growing.
  void settle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int pending = 1;
    while (std::chrono::steady_clock::now() < end && ioctl(master(m_index), FIONREAD, &pending) == 0 && pending > 0)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    DWORD last = ~DWORD(0);
    int still = 0;
    while (still < 3 && std::chrono::steady_clock::now() < end) {
      const DWORD now = m_driver && m_driver->m_pPort ? m_driver->m_pPort->getNumBytes4read() : 0;
      still = now == last ? still + 1 : 0;
      last = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  int m_index = -1;
  std::unique_ptr<openbci::testing::DonglePeer> m_peer;
  std::unique_ptr<Driver> m_driver;
};

TEST_F(ExgBoardPeer, SearchFindsRadioChannelPollTimeAndDaisy) {
  devenum::testing::FakeUsbSerial dongle = converter("ttyUSB0", "1", "DQ00PEER");
  dongle.productId = 0x6015;
  m_index = addConverter(dongle);
  m_aliases["ttyUSB0"] = 3;
  openbci::testing::DonglePeer::Options options;
  options.boardChannel = 7;
  options.dongleChannel = 20;
  options.daisy = true;
  m_peer = std::make_unique<openbci::testing::DonglePeer>(master(m_index), options);
  m_clock.hook = [this] { settle(); };

  testsupport::MessageBoxRecorder boxes;
  m_face = std::make_unique<CFaceFtdiCdmqv>();
  m_driver = std::make_unique<Driver>();
  m_driver->checkInitConfigUserDetect(1, 1);
  m_driver->m_pConfigUser->m_nHardwareType = 3;
  m_driver->m_pFtdi = m_face.get();
  EXPECT_EQ(m_driver->findAllComDevices(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(m_driver->m_ucRadioChannel, 7);
  EXPECT_EQ(m_peer->dongleChannel(), 7);
  EXPECT_EQ(m_driver->m_ucPollTime, 60);
  EXPECT_EQ(m_peer->pollTime(), 60);
  EXPECT_EQ(m_driver->m_pConfigDetect->m_nHardwareType, 3);
  ASSERT_TRUE(m_driver->m_pDevice);
  EXPECT_EQ(m_driver->m_pDevice->GetType(), 3u);
  ASSERT_TRUE(m_peer->waitWritten(searchLog(true)));
  EXPECT_EQ(m_peer->written(), searchLog(true));
  EXPECT_EQ(m_peer->channelCount(), 16);
  m_clock.hook = nullptr;
}

}  // namespace
