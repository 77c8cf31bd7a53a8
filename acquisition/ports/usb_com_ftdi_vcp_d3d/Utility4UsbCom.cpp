#include "acquisition/ports/usb_com_ftdi_vcp_d3d/Utility4UsbCom.h"

#include "devenum/DeviceEnum.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A hexadecimal ID text ("0403"); false for anything else.
bool parseHexId(const char* text, uint16_t& id) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long v = std::strtoul(text, &end, 16);
  if (errno || *end || v > 0xFFFF) return false;
  id = static_cast<uint16_t>(v);
  return true;
}

}  // namespace

int CUtility4UsbCom::findUsbVendorProductIDs() {
  for (const devenum::UsbDevice& device : devenum::Enumerator().usbDevices()) std::printf("%s\n", device.instanceId.c_str());
  return 0;
}

int CUtility4UsbCom::getComPort4VPid(char16_t* portName, const char* vendorId, const char* productId) {
  std::vector<devenum::TtyDevice> ttys;
  int error = 0;
  if (!devenum::Enumerator().listTtys(ttys, error)) return 0;
  devenum::UsbMatch match;
  // The IDs are compared as numbers, exactly: "60" is not a prefix match for 6001.
  if (!parseHexId(vendorId, match.vendorId) || !parseHexId(productId, match.productId)) return 1;
  for (const devenum::TtyDevice& tty : ttys) {
    if (!devenum::matches(tty, match)) continue;
    const std::string com = devenum::comAliasOf(tty);
    if (com.size() <= 3 || (com.compare(0, 3, "COM") != 0 && com.compare(0, 3, "com") != 0)) continue;
    if (std::atoi(com.c_str() + 3) == 0) continue;
    if (!portName) continue;
    std::size_t i = 0;
    for (; i < com.size() && i < 19; ++i) portName[i] = static_cast<char16_t>(com[i]);
    portName[i] = 0;
  }
  return 1;
}

int CUtility4UsbCom::getComPort() {
  char16_t name[20] = {};
  // The Arduino board and the FTDI FT-X converter, by their hexadecimal vendor and product IDs.
  getComPort4VPid(name, "2341", "0042");
  getComPort4VPid(name, "0403", "6015");
  return 0;
}
