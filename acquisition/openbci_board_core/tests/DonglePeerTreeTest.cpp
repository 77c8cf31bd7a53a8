// The dongle peer as the board drivers' tests reach it: behind a fake FTDI converter with the
// dongle's USB identity, opened through the converter library.
#include "acquisition/openbci_board_core/testing/DonglePeer.h"

#include "FtTestTree.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DongleTree : public FtTree {};

TEST_F(DongleTree, RadioStatusThroughTheConverterLibrary) {
  devenum::testing::FakeUsbSerial dongle = converter("ttyUSB0", "2", "DQ0081");
  dongle.productId = 0x6015;
  dongle.product = "FT231X USB UART";
  const int pty = addConverter(dongle);
  openbci::testing::DonglePeer peer(master(pty), {});

  CUsbComBscqv port;
  ASSERT_EQ(port.openPro("DQ0081", "", 0, -1), 1);
  ASSERT_EQ(port.seTimeOut(50, 500), 0);
  const unsigned char status[2] = {0xF0, 0x07};
  for (unsigned char b : status) {
    DWORD written = 0;
    ASSERT_EQ(port.write(&b, 1, written), 1);
  }
  unsigned char buffer[128] = {};
  DWORD position = 0;
  for (int i = 0; i < 100 && std::string(reinterpret_cast<char*>(buffer), position).find("$$$") == std::string::npos; ++i)
    port.readSynWait(buffer, position, sizeof buffer - 1, 10, 50);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), position), "Success: System is Up$$$");
  EXPECT_EQ(peer.written(), std::string("\xF0\x07", 2));
}

}  // namespace
