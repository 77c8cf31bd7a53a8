// The Fastrak on a serial port, with its documented RS-232 commands: 'S' status (the probe),
// 'l' station state, 'O' output list, 'f' binary output, 'u'/'U' centimetres/inches, 'P' one
// record set, 'C'/'c' continuous output on/off.
#pragma once

#include "pdi/PdiLink.h"

#include <memory>

namespace pdi {

// Opens the port of `serial` (COMn) and probes for a Fastrak. With `connect` the link is
// returned; without, a Fastrak that answers only gives `why` = PI_CNX_ERR_USE_FASTRAK (the
// generic device does not drive it) and null. Null with PI_CNX_ERR_PORT or
// PI_CNX_ERR_NONE_FOUND otherwise.
std::unique_ptr<TrackerLink> openFastrakSerial(const CPDIser& serial, bool connect, ePiErrCode& why);

}  // namespace pdi
