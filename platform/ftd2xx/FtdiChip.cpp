// libftdi1 behind the chip seam. libftdi1 claims the chip's interface, which the kernel's
// ftdi_sio driver holds: the driver is detached for the call and attached again when the
// context closes (the caller reopens its tty after that).
#include "ftd2xx/FtdiChip.h"

#include <libftdi1/ftdi.h>

#include <mutex>

namespace ftd2xx {
namespace {

// Chip types that libftdi1 reports and the switch does not list come out as Unknown, which
// d2xxType turns into FT_DEVICE_UNKNOWN.
ChipType fromLibftdi(int type) {
  switch (type) {
    case TYPE_AM: return ChipType::AM;
    case TYPE_BM: return ChipType::BM;
    case TYPE_2232C: return ChipType::C2232;
    case TYPE_R: return ChipType::R;
    case TYPE_2232H: return ChipType::H2232;
    case TYPE_4232H: return ChipType::H4232;
    case TYPE_232H: return ChipType::H232;
    case TYPE_230X: return ChipType::X230;
    default: return ChipType::Unknown;
  }
}

// Owns an opened context: the opener hands it over on success, and the destructor closes and frees
// it, so the chip's interface stays claimed for as long as this object lives.
class LibftdiChip final : public FtdiChip {
 public:
  explicit LibftdiChip(ftdi_context* context) : m_context(context) {}
  ~LibftdiChip() override {
    // Closing comes first because it works on the context. It releases the interface, and the tty
    // cannot be used again until that has happened.
    ftdi_usb_close(m_context);
    ftdi_free(m_context);
  }
  ChipType type() const override { return fromLibftdi(m_context->type); }
  int readChipId(DWORD& chipId) override {
    // The result goes through a local so that the caller's value stays as it was when the read
    // fails.
    unsigned int id = 0;
    const int r = ftdi_read_chipid(m_context, &id);
    if (r == 0) chipId = id;
    return r;
  }
  int setBitMode(UCHAR mask, UCHAR mode) override { return ftdi_set_bitmode(m_context, mask, mode); }
  int readPins(UCHAR& pins) override { return ftdi_read_pins(m_context, &pins); }
  // The offset counts 16-bit words, not bytes: offset 3 is bytes 6 and 7 of the EEPROM.
  int readEepromWord(int wordOffset, WORD& value) override {
    unsigned short v = 0;
    const int r = ftdi_read_eeprom_location(m_context, wordOffset, &v);
    if (r == 0) value = v;
    return r;
  }

 private:
  ftdi_context* m_context;
};

class LibftdiOpener final : public FtdiChipOpener {
 public:
  std::unique_ptr<FtdiChip> open(const ChipAddress& address) override {
    // Both numbers are narrowed to uint8_t below, where 256 would turn into 0. A default
    // ChipAddress, with bus 0, is refused here too, before a context exists.
    if (address.bus <= 0 || address.bus > 255 || address.deviceNumber <= 0 || address.deviceNumber > 255) return nullptr;
    ftdi_context* context = ftdi_new();
    if (!context) return nullptr;
    // Has to be set before the open, which is the step that detaches the kernel driver.
    context->module_detach_mode = AUTO_DETACH_REATACH_SIO_MODULE;
    // libftdi1 counts interfaces from 1 and takes 0 as any: interface 0 (A) becomes 1, interface 3
    // becomes 4, and a number outside 0 to 3 becomes 0.
    const int port = address.interfaceNumber >= 0 && address.interfaceNumber < 4 ? address.interfaceNumber + 1 : 0;
    // The interface must be chosen before the device is opened. If either step fails, the context
    // still belongs to this function and is freed here.
    if (ftdi_set_interface(context, static_cast<ftdi_interface>(port)) != 0 ||
        ftdi_usb_open_bus_addr(context, static_cast<uint8_t>(address.bus), static_cast<uint8_t>(address.deviceNumber)) != 0) {
      ftdi_free(context);
      return nullptr;
    }
    return std::make_unique<LibftdiChip>(context);
  }
};

std::mutex g_mutex;
std::shared_ptr<FtdiChipOpener> g_opener;

}  // namespace

// A cast would swap two types: AM is 0 in ChipType and 1 in D2XX, BM the other way round.
DWORD d2xxType(ChipType type) {
  switch (type) {
    case ChipType::AM: return FT_DEVICE_AM;
    case ChipType::BM: return FT_DEVICE_BM;
    case ChipType::C2232: return FT_DEVICE_2232C;
    case ChipType::R: return FT_DEVICE_232R;
    case ChipType::H2232: return FT_DEVICE_2232H;
    case ChipType::H4232: return FT_DEVICE_4232H;
    case ChipType::H232: return FT_DEVICE_232H;
    case ChipType::X230: return FT_DEVICE_X_SERIES;
    case ChipType::Unknown: break;
  }
  return FT_DEVICE_UNKNOWN;
}

const char* chipTypeName(ChipType type) {
  switch (type) {
    case ChipType::AM: return "AM";
    case ChipType::BM: return "BM";
    case ChipType::C2232: return "2232C";
    case ChipType::R: return "R";
    case ChipType::H2232: return "2232H";
    case ChipType::H4232: return "4232H";
    case ChipType::H232: return "232H";
    case ChipType::X230: return "230X";
    case ChipType::Unknown: break;
  }
  return "unknown";
}

std::shared_ptr<FtdiChipOpener> chipOpener() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Built on the first call, and again after a null was installed. The returned shared_ptr keeps
  // an opener alive for its caller even when another one replaces it meanwhile.
  if (!g_opener) g_opener = std::make_shared<LibftdiOpener>();
  return g_opener;
}

void setChipOpener(std::shared_ptr<FtdiChipOpener> opener) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_opener = std::move(opener);
}

}  // namespace ftd2xx
