// Sends each row as one UDP datagram to a multicast group: the row's values, then the time
// stamp, as little-endian IEEE-754 doubles, no header (the stream board reads this layout).
#pragma once

#include "Streamer.h"

#include <vector>

class CMeMultiCastServer;

class CStreamerMultiCast : public CStreamer {
 public:
  // The address is copied (at most 127 characters); no sender yet.
  CStreamerMultiCast(const char* groupAddress, int port);
  ~CStreamerMultiCast() override;
  CStreamerMultiCast(const CStreamerMultiCast&) = delete;
  CStreamerMultiCast& operator=(const CStreamerMultiCast&) = delete;

  // Creates and initialises the sender (its datagrams keep time-to-live m_nTtl, 0 by default:
  // they do not leave this computer): 0, or 17 when that fails.
  int init_streamer() override;
  // One datagram of (count + 1) doubles; send errors are ignored.
  void stream_data(double* row, int count, double timestamp) override;

  char m_szGroup[128];
  int m_nPort;
  int m_nTtl = 0;
  CMeMultiCastServer* m_pServer = nullptr;  // owned

 private:
  std::vector<double> m_datagram;
};
