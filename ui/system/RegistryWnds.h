// CRegistryWnds, CRegistryWndsqv: the latency timer of the FTDI USB serial converters and the
// restart of serial ports that makes a new setting take effect.
#pragma once

#include "afx/String.h"

#include <string>

class CRegistryWnds {
 public:
  virtual ~CRegistryWnds() = default;

  // Gives the FTDI converter of `port` the latency (ms). When its value changed, restarts that
  // port and returns that result; else 0 (also when no converter driver is present). A port is
  // named by its name ("ttyUSB1"), its device path ("/dev/ttyUSB1") or its whole friendly name.
  int set_ftdi_latency_in_registryx(int latency, CString port);
  int set_ftdi_latency_in_registry(int latency, std::string port);
  // Restarts the present serial port that the text names (as above; case-sensitive), then lets
  // it settle for restartSettleMs on the clock in use, the user-interface thread's events
  // running meanwhile. 0, or the error of the last restart that failed.
  int restart_usb_devicex(CString text);
  int restart_usb_device(std::string text);

  // How long a restart lets the ports settle (ms).
  static inline unsigned restartSettleMs = 7000;

 private:
  // Writes the latency to the converter of `port` where it differs; `changed` when something was
  // written. 0, or the error of the named converter whose latency could not be read or written
  // (0 also when the driver folder cannot be read).
  static int writeLatencies(int latency, const std::string& port, bool& changed);
};

class CRegistryWndsqv : public CRegistryWnds {};
