#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim01Bsc.h"

#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"

int CFaceBoardShim01Bsc::getChannels() {
  CMeBoardqvWifiOBqv* board = getDevice(0);
  return board ? board->m_nChannelCount : 0;
}

int CFaceBoardShim01Bsc::stream2socket() { return 1; }
