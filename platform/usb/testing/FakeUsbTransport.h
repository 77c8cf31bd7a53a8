// A fake USB bus for tests: devices with their interfaces, an opener over them, and a log of
// every transfer (endpoint, bytes, time on afx::clock()). A device can refuse to open, fail,
// stall or time out its transfers, and be unplugged.
#pragma once

#include "usb/UsbDevice.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace usb::testing {

struct Transfer {
  std::string portPath;
  uint8_t endpoint = 0;
  std::vector<uint8_t> bytes;
  uint64_t timeUs = 0;
};

// What the next transfers of a device do.
enum class TransferMode { accept, fail, stall, timeout };

struct FakeDeviceSpec {
  DeviceInfo info;
  std::vector<InterfaceInfo> interfaces;  // interface index -> alternate setting 0
  Status openStatus = Status::ok;         // what opening gives (busy, access, ...)
  Status claimStatus = Status::ok;
};

// A device with one interface of the given endpoints (bulk 0x81 IN and 0x02 OUT by default).
FakeDeviceSpec makeTriggerDevice(const std::string& portPath, uint16_t vid, uint16_t pid,
                                 const std::string& serial = {},
                                 std::vector<EndpointInfo> endpoints = {{0x81, EndpointType::bulk, 64},
                                                                       {0x02, EndpointType::bulk, 64}});

class FakeUsbTransport final : public Opener {
 public:
  FakeUsbTransport();
  ~FakeUsbTransport() override;
  FakeUsbTransport(const FakeUsbTransport&) = delete;
  FakeUsbTransport& operator=(const FakeUsbTransport&) = delete;

  void addDevice(FakeDeviceSpec spec);
  // Removes the device from the bus; its open handles then answer noDevice.
  void unplug(const std::string& portPath);
  void setTransferMode(const std::string& portPath, TransferMode mode);
  void setOpenStatus(const std::string& portPath, Status s);
  void setClaimStatus(const std::string& portPath, Status s);

  std::vector<Transfer> transfers() const;
  void clearTransfers();
  int openCount() const;    // successful opens so far
  int openHandles() const;  // handles not yet closed
  std::vector<int> claimed(const std::string& portPath) const;

  std::vector<DeviceInfo> devices() override;
  std::unique_ptr<Device> open(const Locator& where, Status& status) override;

  struct State;

 private:
  std::shared_ptr<State> m_state;
};

}  // namespace usb::testing
