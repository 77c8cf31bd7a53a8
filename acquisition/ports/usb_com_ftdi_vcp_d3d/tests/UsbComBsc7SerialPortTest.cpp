/*
 * Checks how a record passes its converter on to another kind of port, and how COM names are
 * found. In a hand-over the record gives up its own D2XX handle and then opens a port object that
 * it owns and keeps for later calls. The line has one holder at a time, so the tests close one
 * side before they expect the other to open. COM numbers come from the fixture's alias table,
 * which a test fills before the lookup.
 */
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc7SerialPort.h"

#include "UsbComTestTree.h"
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/SerialPortFtd.h"
#include "acquisition/ports/serial_port/MegSerialPortqv.h"
#include "comm/ComAlias.h"
#include "comm/Comm.h"
#include "comm/testing/PtyPeer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class UsbComBridge : public UsbComTree {
 protected:
  void SetUp() override {
    UsbComTree::SetUp();
    m_line = addFake("ttyUSB0", "1", "A600ABCD");
  }
  std::shared_ptr<comm::testing::FakeLineState> m_line;
};

TEST_F(UsbComBridge, ReadyMadeConfigurationsSentBySetConfig) {
  CUsbComBscqv r;
  EXPECT_EQ(r.setConfig(), 0) << "closed";
  ASSERT_EQ(r.openPro("A600ABCD", "", 0, -1), 1);
  // Values unlike the 1000 that config4OpenBci sets below, so it shows which of the two
  // configurations touches the time-outs.
  r.m_dwReadTimeout = 20;
  r.m_dwWriteTimeout = 30;
  EXPECT_EQ(r.config4Qzfm(), 1);
  EXPECT_EQ(r.m_dwReadTimeout, 20u) << "left as the caller set it";
  EXPECT_EQ(r.m_dwWriteTimeout, 30u);
  // Baud rate, parity and flow control are set to something else first, so that config4OpenBci has
  // to replace them.
  r.m_dwBaudRate = 9600;
  r.m_ucParity = FT_PARITY_EVEN;
  r.m_usFlowControl = FT_FLOW_RTS_CTS;
  EXPECT_EQ(r.config4OpenBci(), 1);
  EXPECT_EQ(r.setConfig(), 1);
  const comm::LineSettings s = m_line->settings();
  EXPECT_EQ(s.baud, 115200u);
  EXPECT_EQ(s.dataBits, 8);
  EXPECT_EQ(s.parity, NOPARITY);
  EXPECT_EQ(s.stopBits, ONESTOPBIT);
  EXPECT_FALSE(s.rtsCts);
  EXPECT_FALSE(s.xonXoffOut);
  EXPECT_EQ(m_line->outputs() & (comm::kLineDtr | comm::kLineRts), comm::kLineDtr | comm::kLineRts);
  EXPECT_EQ(r.m_dwReadTimeout, 1000u);
  EXPECT_EQ(r.m_dwWriteTimeout, 1000u);
  // The read time-out is the device's: a read of more than arrived ends after it.
  ASSERT_EQ(r.seTimeOut(40, 40), 0);
  unsigned char buffer[4];
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(r.reads(buffer, 4), 0u);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  // A little under the 40 ms asked for, to allow for timer rounding.
  EXPECT_GE(ms, 35);
  EXPECT_LT(ms, 2000);
}

TEST_F(UsbComBridge, VirtualComHandOverNeedsAComNumber) {
  CUsbComBscqv r;
  EXPECT_EQ(r.usb2Vcp(), 0) << "closed";
  ASSERT_EQ(r.openPro("A600ABCD", "", 0, -1), 1);
  // No COM number assigned: the converter is let go, and nothing is opened in its place.
  EXPECT_EQ(r.usb2Vcp(), 0);
  EXPECT_EQ(r.isOpen(), 0);
  EXPECT_FALSE(m_line->opened());
  alias("ttyUSB0", 300);  // beyond the COM numbers a port can have
  ASSERT_EQ(r.openPro("A600ABCD", "", 0, -1), 1);
  EXPECT_EQ(r.usb2Vcp(), 0);
  EXPECT_EQ(r.isOpen(), 0);
}

TEST_F(UsbComBridge, VirtualComHandOverOpensTheConvertersComPort) {
  comm::testing::TempSettings settings;  // the COM alias table of this test only
  alias("ttyUSB0", 7);
  // Two mappings are needed: alias() leads from the tty to COM7, and this one from COM7 to the
  // device node. The path must match the one addFake builds for this tty.
  ASSERT_TRUE(comm::setComAlias(7, "/dev/ttyFAKE-ttyUSB0-usbcom"));
  CUsbComBscqv r;
  ASSERT_EQ(r.openPro("A600ABCD", "", 0, -1), 1);
  EXPECT_EQ(r.usb2Vcp(), 1);
  EXPECT_EQ(r.isOpen(), 0) << "the D2XX handle is given up";
  ASSERT_TRUE(r.m_pVcpPort);
  EXPECT_TRUE(r.m_pVcpPort->isOpen()) << CStringA(r.m_pVcpPort->m_strLastError.get()).GetString();
  EXPECT_TRUE(m_line->opened());
  // Asked again with the converter closed, the owned port is kept.
  CMegSerialPortqv* port = r.m_pVcpPort.get();
  ASSERT_EQ(r.openPro("A600ABCD", "", 0, -1), 0) << "the COM port holds the line";
  // Without this close the next openPro would fail like the one above.
  r.m_pVcpPort->closeCom(0);
  ASSERT_EQ(r.openPro("A600ABCD", "", 0, -1), 1);
  EXPECT_EQ(r.usb2Vcp(), 1);
  EXPECT_EQ(r.m_pVcpPort.get(), port);
}

TEST_F(UsbComBridge, Win32StyleHandOverOpensTheSameConverterBySerialNumber) {
  // A second converter is present so that opening the wrong one could be noticed.
  addFake("ttyUSB1", "2", "A600ABCE");
  CUsbComBscqv r;
  ASSERT_EQ(r.openPro("A600ABCD", "", 0, 0), 1);
  r.m_nDeviceIndex = 0;
  ASSERT_EQ(r.usb2Wcp(), 1);
  EXPECT_EQ(r.isOpen(), 0) << "the D2XX handle is given up";
  ASSERT_TRUE(r.m_pW32Port);
  CSerialPortFtdqv& port = *r.m_pW32Port;
  EXPECT_EQ(port.m_strSerialNumber, CString("A600ABCD"));
  // The serial-number flag with 0x80, but without the 0x40000000 that appears when a port is
  // opened overlapped.
  EXPECT_EQ(port.m_dwFlags, 0x81u);
  EXPECT_EQ(port.writeCmdUc1('Q'), 1);
  EXPECT_EQ(takeSent(*m_line, 1), "Q");
  // Asked again, the owned port is closed and reused.
  CSerialPortFtdqv* same = r.m_pW32Port.get();
  EXPECT_EQ(r.usb2Wcp(), 1);
  EXPECT_EQ(r.m_pW32Port.get(), same);
}

TEST_F(UsbComBridge, ComPortOfAVendorAndProductIsMatchedExactly) {
  devenum::testing::FakeUsbSerial arduino = converter("ttyACM0", "3", "ARD1");
  arduino.driver = "cdc_acm";
  arduino.vendorId = 0x2341;
  arduino.productId = 0x0042;
  // Added by hand because addFake offers no way to set driver, vendor and product. No fake line is
  // installed, since this port is looked up but not opened.
  m_tree->addUsbSerial(arduino);
  m_tree->addDevNode("ttyACM0");
  addFake("ttyUSB1", "2", "A600ABCE");
  alias("ttyUSB0", 7);
  alias("ttyUSB1", 0);  // "COM0" is never taken
  alias("ttyACM0", 12);
  CUtility4UsbCom u;
  struct Case {
    const char *vendor, *product, *name;
  };
  // The identifiers are compared as hexadecimal numbers: "403" equals 0403, but "60" is no prefix
  // match for 6001. "zz" is not a number and matches nothing.
  const Case cases[] = {{"0403", "6001", "COM7"}, {"2341", "0042", "COM12"}, {"0403", "60", "keep"},
                        {"403", "6001", "COM7"},  {"0403", "6015", "keep"}, {"zz", "6001", "keep"}};
  for (const Case& c : cases) {
    // The call returns 1 with or without a match, so the preset text is what shows whether a name
    // was written.
    char16_t name[20] = u"keep";
    EXPECT_EQ(u.getComPort4VPid(name, c.vendor, c.product), 1) << c.vendor << ":" << c.product;
    EXPECT_EQ(CStringA(CString(name)), CStringA(c.name)) << c.vendor << ":" << c.product;
  }
  EXPECT_EQ(u.getComPort(), 0);
}

}  // namespace
