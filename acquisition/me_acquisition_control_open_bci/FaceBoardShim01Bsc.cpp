#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim01Bsc.h"

#include "acquisition/me_acquisition_control_open_bci/MeBoardqvStream.h"
#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"

#include <vector>

int CFaceBoardShim01Bsc::getChannels() {
  CMeBoardqvWifiOBqv* board = getDevice(0);
  return board ? board->m_nChannelCount : 0;
}

int CFaceBoardShim01Bsc::stream2socket() {
  // The session is never prepared, so the stream board refuses the start and nothing is sent.
  CMeBoardqvStream board{BrainFlowInputParams()};
  const std::string description = "streaming_board://" + m_sStreamTestGroup + ":" + std::to_string(m_nStreamTestPort);
  std::vector<char> text(description.begin(), description.end());
  text.push_back('\0');
  board.start_stream(450000, text.data());
  board.release_session();
  return 1;
}
