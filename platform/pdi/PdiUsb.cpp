// Trackers on USB: the device's bulk endpoints as a byte channel, through libusb, carrying the
// Liberty family's commands and frames or the Fastrak's commands and records. No tracker is attached here, so this path is built but not tested on this machine.
#include "pdi/PdiChannel.h"
#include "pdi/PdiSerial.h"

#include <libusb-1.0/libusb.h>

namespace pdi {
namespace {

constexpr uint16_t kPolhemusVendor = 0x0F44;

class UsbChannel : public Channel {
 public:
  UsbChannel(libusb_context* ctx, libusb_device_handle* h, int iface, uint8_t in, uint8_t out, int inPacket)
      : m_ctx(ctx), m_h(h), m_iface(iface), m_in(in), m_out(out), m_inPacket(inPacket > 0 ? inPacket : 64) {}
  ~UsbChannel() override {
    libusb_release_interface(m_h, m_iface);
    libusb_close(m_h);
    libusb_exit(m_ctx);
  }
  bool write(const std::string& bytes) override {
    int done = 0;
    const int r = libusb_bulk_transfer(m_h, m_out, reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data())),
                                       int(bytes.size()), &done, 1000);
    return r == 0 && done == int(bytes.size());
  }
  bool readSome(std::vector<uint8_t>& into, size_t max, DWORD timeoutMs) override {
    (void)max;  // a bulk read takes whole packets; the surplus stays in `into` for the next frame
    std::vector<unsigned char> buf(size_t(m_inPacket) * 8);
    int got = 0;
    const int r = libusb_bulk_transfer(m_h, m_in, buf.data(), int(buf.size()), &got, timeoutMs ? timeoutMs : 1);
    if (r != 0 && r != LIBUSB_ERROR_TIMEOUT) return false;
    into.insert(into.end(), buf.begin(), buf.begin() + got);
    return true;
  }
  void purge() override {
    std::vector<uint8_t> drop;
    for (int k = 0; k < 64; ++k) {
      drop.clear();
      if (!readSome(drop, 0, 2) || drop.empty()) return;
    }
  }

 private:
  libusb_context* m_ctx;
  libusb_device_handle* m_h;
  int m_iface;
  uint8_t m_in, m_out;
  int m_inPacket;
};

// The first bulk IN and OUT endpoints of interface 0.
bool bulkEndpoints(libusb_device* dev, uint8_t& in, uint8_t& out, int& inPacket) {
  libusb_config_descriptor* config = nullptr;
  if (libusb_get_active_config_descriptor(dev, &config) != 0 || !config) return false;
  in = out = 0;
  if (config->bNumInterfaces > 0 && config->interface[0].num_altsetting > 0) {
    const libusb_interface_descriptor& alt = config->interface[0].altsetting[0];
    for (int e = 0; e < alt.bNumEndpoints; ++e) {
      const libusb_endpoint_descriptor& ep = alt.endpoint[e];
      if ((ep.bmAttributes & 3) != LIBUSB_TRANSFER_TYPE_BULK) continue;
      if (ep.bEndpointAddress & 0x80) {
        if (!in) in = ep.bEndpointAddress, inPacket = ep.wMaxPacketSize;
      } else if (!out) {
        out = ep.bEndpointAddress;
      }
    }
  }
  libusb_free_config_descriptor(config);
  return in && out;
}

}  // namespace

std::unique_ptr<TrackerLink> openUsbTracker(bool fastrak, ePiErrCode& why) {
  why = PI_CNX_ERR_NONE_FOUND;
  libusb_context* ctx = nullptr;
  if (libusb_init(&ctx) != 0) return nullptr;
  libusb_device** list = nullptr;
  const ssize_t n = libusb_get_device_list(ctx, &list);
  libusb_device_handle* h = nullptr;
  uint8_t in = 0, out = 0;
  int inPacket = 0;
  for (ssize_t i = 0; i < n && !h; ++i) {
    libusb_device_descriptor d{};
    if (libusb_get_device_descriptor(list[i], &d) != 0 || d.idVendor != kPolhemusVendor) continue;
    why = PI_CNX_ERR_USB_NO_READER;
    if (!bulkEndpoints(list[i], in, out, inPacket)) continue;
    if (libusb_open(list[i], &h) != 0) {
      h = nullptr;
      continue;
    }
    libusb_set_auto_detach_kernel_driver(h, 1);
    if (libusb_claim_interface(h, 0) != 0) {
      libusb_close(h);
      h = nullptr;
    }
  }
  if (list) libusb_free_device_list(list, 1);
  if (!h) {
    libusb_exit(ctx);
    return nullptr;
  }
  std::unique_ptr<Channel> channel = std::make_unique<UsbChannel>(ctx, h, 0, in, out, inPacket);
  // The Liberty family first (its probe leaves a Fastrak in ASCII output, which the Fastrak
  // probe sets back to binary).
  const ePiTrackerType type = probeLibertyFamily(*channel);
  if (type != PI_TRK_UNKNOWN) {
    if (fastrak) {
      why = PI_CNX_ERR_NONE_FOUND;
      return nullptr;
    }
    why = PI_NOERROR;
    return makeLibertyLink(std::move(channel), type, PI_CNX_USB);
  }
  if (auto found = openFastrakOn(channel, PI_CNX_USB)) {
    if (!fastrak) {
      why = PI_CNX_ERR_USE_FASTRAK;
      return nullptr;
    }
    why = PI_NOERROR;
    return found;
  }
  return nullptr;
}

}  // namespace pdi
