// The session life cycle of the controller on the Wi-Fi shield: each operation goes to the board
// of the configured type.
#include "acquisition/me_acquisition_control_open_bci/FaceBoardShim08Operation.h"

#include "acquisition/me_acquisition_control_open_bci/MeBoardqvWifiOB.h"

CMeBoardqvWifiOBqv* CFaceBoardShim08Operation::sessionBoard() {
  CMeBoardqvWifiOBqv* board = getDevice(0);
  if (!board) return nullptr;
  // The board's own link type picks the object, made when that slot is still empty.
  switch (board->m_nLinkType) {
    case kTypeCyton: return m_pBoardCyton ? m_pBoardCyton : createBoard(kTypeCyton);
    case kTypeDaisy: return m_pBoardDaisy ? m_pBoardDaisy : createBoard(kTypeDaisy);
    default: return nullptr;
  }
}

int CFaceBoardShim08Operation::prepare_session() {
  CMeBoardqvWifiOBqv* board = sessionBoard();
  return board ? board->prepare_session() : 0;
}

bool CFaceBoardShim08Operation::is_prepared() {
  CMeBoardqvWifiOBqv* board = sessionBoard();
  return board && board->isPrepared() == 1;
}

int CFaceBoardShim08Operation::start_stream() {
  CMeBoardqvWifiOBqv* board = sessionBoard();
  return board ? board->start_streamAcq() : 0;
}

int CFaceBoardShim08Operation::stop_stream() {
  CMeBoardqvWifiOBqv* board = sessionBoard();
  return board ? board->stop_stream() : 0;
}

int CFaceBoardShim08Operation::release_session() {
  CMeBoardqvWifiOBqv* board = sessionBoard();
  return board ? board->release_session() : 0;
}
