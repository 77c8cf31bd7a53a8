/*
 * Searches for the shield through the board of the configured type and records the outcome in the
 * detection configuration and the activity step. detectDevices makes the board when it is missing,
 * whereas link_wifi_shield needs one that already exists and returns 0 otherwise.
 */
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim02FindHdwr.h"

#include "acquisition/common_hardware_measure/HdwrConfig.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"

int CFaceBoardShim02FindHdwr::detectDevices() {
  if (!checkInitConfigUserDetect(1, 1) || !m_pConfigUser || !m_pConfigDetect) return 0;
  m_nBusy = 1;
  foundFlag(*m_pConfigDetect) = 0;
  connectedFlag(*m_pConfigDetect) = 0;
  // A failed search leaves the step at 4 and both flags at 0.
  m_nAcqStep = 4;
  CMeBoardqvWifiOBqv* board = getDevice(1);
  if (board) {
    // Discovery, then the web probe; either finds the shield.
    board->find_wifi_shield();
    if (board->isFound()) {
      foundFlag(*m_pConfigDetect) = 1;
      connectedFlag(*m_pConfigDetect) = 1;
      board->m_bFound = 1;
      board->registDeviceBoardInfoInfo(1);
      m_nBusy = 0;
      m_nAcqStep = 5;
      return 1;
    }
  }
  m_nBusy = 0;
  return 0;
}

int CFaceBoardShim02FindHdwr::link_wifi_shield(const char* address, int port) {
  CMeBoardqvWifiOBqv* board = getDevice(0);
  if (!board || !address) return 0;
  board->find_wifi_shield();
  return board->link_wifi_shield(address, port) ? 1 : 0;
}
