// CZidoreDevice, CZidoreDeviceqv: the place of the device type 7 device record; it does nothing.
#pragma once

class CZidoreDevice {
 public:
  CZidoreDevice();
  ~CZidoreDevice();
  CZidoreDevice(const CZidoreDevice&) = default;
  CZidoreDevice& operator=(const CZidoreDevice&) { return *this; }
};

class CZidoreDeviceqv : public CZidoreDevice {
 public:
  CZidoreDeviceqv();
  ~CZidoreDeviceqv();
  CZidoreDeviceqv(const CZidoreDeviceqv&) = default;
  CZidoreDeviceqv& operator=(const CZidoreDeviceqv&) { return *this; }
};
