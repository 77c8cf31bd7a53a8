// The board controller on the loopback shield for tests and benchmarks: a controller of the
// 8- or 16-channel board whose board talks to a ShieldPeer on 127.0.0.1, with short polls.
#pragma once

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShimqv.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"
#include "acquisition/me_acquisition_control_open_bci/MeHttp.h"

#include <memory>
#include <string>

namespace shieldtest {

// A controller of hardware type 4 or 5 with its board pointed at the shield's web server on
// 127.0.0.1:httpPort; null for other types.
inline std::unique_ptr<CFaceBoardShimqv> makeLoopbackDriver(int type, int httpPort) {
  if (type != CFaceBoardShim::kTypeCyton && type != CFaceBoardShim::kTypeDaisy) return nullptr;
  auto d = std::make_unique<CFaceBoardShimqv>();
  if (d->checkInitConfigUserDetect(1, 1) != 1) return nullptr;
  d->m_pConfigUser->m_nHardwareType = type;
  CMeBoardqvWifiOBqv* board = nullptr;
  if (type == CFaceBoardShim::kTypeCyton) board = d->m_pBoardCyton = new CMeBoardqvWifiOBqvCyton();
  else board = d->m_pBoardDaisy = new CMeBoardqvWifiOBqvCytonDaisy();
  board->m_nLinkType = type;
  board->m_strShieldDefaultIp = board->m_strShieldIp = "127.0.0.1";
  board->m_nShieldDefaultPort = board->m_nShieldPort = httpPort;
  board->m_strShieldPort = std::to_string(httpPort);
  board->m_strComputerDefaultIp = "127.0.0.1";
  board->m_nConnectPollMs = 20;
  board->m_nConnectPolls = 100;
  board->m_pHttp->m_nPollInterval = 20;
  board->m_pHttp->m_nTimeOut = 500;
  return d;
}

}  // namespace shieldtest
