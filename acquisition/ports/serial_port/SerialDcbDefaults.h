// The line settings both serial-port families start from.
#pragma once

#include "comm/Comm.h"

namespace serial_dcb {

// `baud` with eight data bits, no parity (and no parity check) and one stop bit; the other
// fields of `dcb` stay as they are.
inline void eightNoneOne(DCB& dcb, DWORD baud) {
  dcb.DCBlength = 28;
  dcb.BaudRate = baud;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fParity = 0;
}

// A new port's settings: 9600 baud 8N1, binary, DTR on, RTS handshake, everything else cleared.
inline DCB portDefault() {
  DCB dcb{};
  dcb.fBinary = 1;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fRtsControl = RTS_CONTROL_HANDSHAKE;
  eightNoneOne(dcb, CBR_9600);
  return dcb;
}

}  // namespace serial_dcb
