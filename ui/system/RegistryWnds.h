// CRegistryWnds, CRegistryWndsqv: the latency timer of the FTDI USB serial converters and the
// restart of serial ports that makes a new setting take effect.
#pragma once

#include "afx/String.h"

#include <string>

class CRegistryWnds {
 public:
  virtual ~CRegistryWnds() = default;

  // Gives every FTDI converter the latency (ms). When at least one value changed, restarts the
  // ports whose friendly name contains `port` and returns that result; else 0 (also when no
  // converter driver is present).
  int set_ftdi_latency_in_registryx(int latency, CString port);
  int set_ftdi_latency_in_registry(int latency, std::string port);
  // Restarts every present serial port whose friendly name contains the text (case-sensitive);
  // 0, or the error of the last restart that failed.
  int restart_usb_devicex(CString text);
  int restart_usb_device(std::string text);

  // How long a restart lets the ports settle (ms); tests shorten it.
  static inline unsigned restartSettleMs = 7000;

 private:
  // Writes the latency where it differs; true when something was written, false also when the
  // driver folder cannot be read.
  static bool writeLatencies(int latency);
};

class CRegistryWndsqv : public CRegistryWnds {};
