// The TCP server as the Wi-Fi shield board uses it: the stream server, and the probe of the
// shield's web server at the shield's own address.
#pragma once

#include "acquisition/me_acquisition_control_open_bci/MeSocketServer.h"

class CMeSocketServerTcpqv : public CMeSocketServerTcp {
 public:
  CMeSocketServerTcpqv();
  CMeSocketServerTcpqv(const char* address, int port);
  CMeSocketServerTcpqv(const char* address, int port, bool wholeBlock);
  virtual ~CMeSocketServerTcpqv();

  int setLocalIpPortRcv(const char* address, int port, bool wholeBlock);
  // 1 when the probe ran (m_strFoundIp is set when the shield identified itself), 0 when no
  // connection to the shield could be made.
  int findWifiShieldHttp();

  // Pause between the probe's reads when nothing came.
  int m_nProbePauseMs = 100;

 private:
  void setAddress(const char* address, int port);
};
