// CFaceBoardShim02FindHdwr: finding the Wi-Fi shield (SSDP discovery, then the HTTP probe).
#pragma once

#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim01Bsc.h"

class CFaceBoardShim02FindHdwr : public CFaceBoardShim01Bsc {
 public:
  using CFaceBoardShim01Bsc::CFaceBoardShim01Bsc;

  // 1 when the board of the configured type reports a shield found (flags set, activity 5).
  int detectDevices();
  int link_wifi_shield(const char* address, int port);
};
