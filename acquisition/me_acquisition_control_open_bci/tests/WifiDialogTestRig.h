// A board controller on the Wi-Fi shield for the dialog tests: the configured hardware type and
// the board of that type (owned here, lent to the controller); plus pointing a board at the
// loopback shield peer.
#pragma once

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShimqv.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"
#include "acquisition/me_acquisition_control_open_bci/MeHttp.h"

#include <memory>
#include <string>

namespace wifidlgtest {

class Rig {
 public:
  // Hardware type `type`; with `withBoard` the board of that type (4 Cyton, 5 Daisy; any other
  // type gets none), its geometry list linked.
  Rig(int type, bool withBoard) {
    controller.checkInitConfigUserDetect(1, 1);
    controller.m_pConfigUser->m_nHardwareType = type;
    if (!withBoard) return;
    if (type == CFaceBoardShim::kTypeCyton) {
      cyton = std::make_unique<CMeBoardqvWifiOBqvCyton>();
      cyton->selectChnGeom2Link(DEVICE_LINK_TYPE(type));
      controller.m_pBoardCyton = cyton.get();
    } else if (type == CFaceBoardShim::kTypeDaisy) {
      daisy = std::make_unique<CMeBoardqvWifiOBqvCytonDaisy>();
      daisy->selectChnGeom2Link(DEVICE_LINK_TYPE(type));
      controller.m_pBoardDaisy = daisy.get();
    }
  }
  // Takes back the lent board; one the controller made itself stays its own.
  ~Rig() {
    if (controller.m_pBoardCyton == cyton.get()) controller.m_pBoardCyton = nullptr;
    if (controller.m_pBoardDaisy == daisy.get()) controller.m_pBoardDaisy = nullptr;
  }
  CMeBoardqvWifiOBqv* board() const {
    return cyton ? static_cast<CMeBoardqvWifiOBqv*>(cyton.get()) : static_cast<CMeBoardqvWifiOBqv*>(daisy.get());
  }

  CFaceBoardShimqv controller;
  std::unique_ptr<CMeBoardqvWifiOBqvCyton> cyton;
  std::unique_ptr<CMeBoardqvWifiOBqvCytonDaisy> daisy;
};

// Points a board at the loopback shield, with short polls so that failures end quickly.
inline void pointAt(CMeBoardqvWifiOB& board, int httpPort) {
  board.m_strShieldDefaultIp = "127.0.0.1";
  board.m_strShieldIp = "127.0.0.1";
  board.m_nShieldDefaultPort = httpPort;
  board.m_nShieldPort = httpPort;
  board.m_strShieldPort = std::to_string(httpPort);
  board.m_strComputerDefaultIp = "127.0.0.1";
  board.m_nConnectPollMs = 20;
  board.m_nConnectPolls = 100;
  board.m_pHttp->m_nPollInterval = 20;
  board.m_pHttp->m_nTimeOut = 200;
}

}  // namespace wifidlgtest
