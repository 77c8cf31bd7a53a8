// The latency of the bridge chip under a port: only that converter changes.
#include "acquisition/ports/serial_port/MegSerialPort.h"
#include "acquisition/ports/serial_port/tests/SerialPortDiscoveryFixture.h"

#include <cerrno>
#include <fstream>

namespace {

using serial_port_testing::DiscoveryTest;
using serial_port_testing::usbSerial;

// Checks that setting the latency through a port reaches the converter its name resolves to and no
// other. Each test adds converters to the fixture's device tree, maps a COM number with
// setComAlias and names the port without opening it. The latency files are then read back through
// latencyIn.
int latencyIn(const std::string& file) {
  std::ifstream in(file);
  int ms = -1;
  in >> ms;
  return ms;
}

class PortLatency : public DiscoveryTest {};

TEST_F(PortLatency, OnlyTheConverterUnderThePortGetsIt) {
  tree.addUsbSerial(usbSerial("ttyUSB0", "1", "A600AAAA"));
  tree.addUsbSerial(usbSerial("ttyUSB1", "2", "A600BBBB"));
  ASSERT_TRUE(comm::setComAlias(7, "/dev/ttyUSB1"));
  CMegSerialPort00New port;
  port.m_strPortName = "COM7";
  EXPECT_EQ(port.setFtdiLatency2Registry(2), 0);
  EXPECT_EQ(latencyIn(tree.latencyFile("ttyUSB1")), 2);
  EXPECT_EQ(latencyIn(tree.latencyFile("ttyUSB0")), 16);
  // Already held: nothing written, still 0.
  EXPECT_EQ(port.setFtdiLatency2Registry(2), 0);
}

TEST_F(PortLatency, APortWithoutAConverterOrWithoutTheRightSaysSo) {
  auto readOnly = usbSerial("ttyUSB0", "1", "A600AAAA");
  readOnly.readOnlyLatency = true;
  tree.addUsbSerial(readOnly);
  ASSERT_TRUE(comm::setComAlias(3, "/dev/ttyUSB0"));
  CMegSerialPort00New port;
  port.m_strPortName = "COM9";
  EXPECT_EQ(port.setFtdiLatency2Registry(1), static_cast<int>(ERROR_FILE_NOT_FOUND));
  port.m_strPortName = "COM3";
  // The superuser passes file permission checks, so EACCES can be expected from an ordinary user
  // alone; 16 then shows that the refused call left the value as it was.
  if (geteuid() != 0) {
    EXPECT_EQ(port.setFtdiLatency2Registry(1), EACCES);
    EXPECT_EQ(latencyIn(tree.latencyFile("ttyUSB0")), 16);
  }
}

}  // namespace
