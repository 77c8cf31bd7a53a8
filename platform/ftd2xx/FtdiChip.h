// The chip calls that the kernel's ftdi_sio driver does not offer (bit modes, chip ID, EEPROM)
// go to the chip itself through libftdi1. They are behind this seam so that tests, which have
// no USB device, install a fake.
#pragma once

#include "ftd2xx/Ftd2xx.h"

#include <memory>
#include <string>

namespace ftd2xx {

// libftdi1's chip types by name. Its numbers differ from the D2XX device types (AM is 0 there,
// BM 0 here): convert only through d2xxType.
enum class ChipType { AM, BM, C2232, R, H2232, H4232, H232, X230, Unknown };
DWORD d2xxType(ChipType type);
const char* chipTypeName(ChipType type);

// Where a converter sits: the USB bus and device numbers and the interface (0 = A) of its port.
struct ChipAddress {
  int bus = 0;
  int deviceNumber = 0;
  int interfaceNumber = 0;
  WORD vendorId = 0;
  WORD productId = 0;
  std::string serial;
};

// One open chip. Results are 0 or a negative libftdi1 code.
class FtdiChip {
 public:
  virtual ~FtdiChip() = default;
  virtual ChipType type() const = 0;
  virtual int readChipId(DWORD& chipId) = 0;
  virtual int setBitMode(UCHAR mask, UCHAR mode) = 0;
  virtual int readPins(UCHAR& pins) = 0;
  virtual int readEepromWord(int wordOffset, WORD& value) = 0;
};

// Opens chips; null when the chip cannot be reached (no permission, detached, absent).
class FtdiChipOpener {
 public:
  virtual ~FtdiChipOpener() = default;
  virtual std::unique_ptr<FtdiChip> open(const ChipAddress& address) = 0;
};

// The opener the calls use: libftdi1's unless a test installed another (null restores it).
std::shared_ptr<FtdiChipOpener> chipOpener();
void setChipOpener(std::shared_ptr<FtdiChipOpener> opener);

}  // namespace ftd2xx
