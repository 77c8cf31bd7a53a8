// CFaceBoardShim01Bsc: the board's channel count and the stream-board test of the board
// controller on the Wi-Fi shield.
#pragma once

#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim.h"

class CFaceBoardShim01Bsc : public CFaceBoardShim {
 public:
  // The multicast port of the stream-board test.
  static constexpr int kStreamTestPort = 6677;

  using CFaceBoardShim::CFaceBoardShim;

  int getChannels();
  int stream2socket();

  // Where the stream-board test streams to (a setting): group and port.
  std::string m_sStreamTestGroup = "225.1.1.1";
  int m_nStreamTestPort = kStreamTestPort;
};
