// CFaceBoardShim08Operation: the session life cycle of the board controller on the Wi-Fi shield:
// preparing the shield session, starting and stopping its stream, releasing it.
#pragma once

#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim07Impedance.h"

class CFaceBoardShim08Operation : public CFaceBoardShim07Impedance {
 public:
  using CFaceBoardShim07Impedance::CFaceBoardShim07Impedance;

  // The board's prepare_session (1 prepared); 0 for other types or without a board.
  int prepare_session();
  // The shield's stream connection exists, its socket is open and its client connected.
  bool is_prepared();
  int start_stream();
  int stop_stream();
  int release_session();

 protected:
  // The board object of the configured type, picked by the current board's link type (4 or 5)
  // and made when missing; null for other types or without a board.
  CMeBoardqvWifiOBqv* sessionBoard();
};
