// Trackers on a serial port and on USB with their documented RS-232 commands (the same on
// USB). The Fastrak: 'S' status (the probe), 'l' station state, 'O' output list, 'f' binary output, 'u'/'U'
// centimetres/inches, 'P' one record set, 'C'/'c' continuous output on/off; its records are
// turned into Liberty-form frames. The Liberty and Patriot: 'F1' binary output, 'U1' centimetres,
// 'O*' output list, 'P' one frame per station (also ending continuous output), 'C' continuous
// output; their frames come with 8-byte headers already.
#pragma once

#include "pdi/PdiLink.h"

#include <memory>

namespace pdi {

// Opens the port of `serial` (COMn) and probes for a Fastrak ('S' answered), then for a Liberty
// or Patriot ('F1' binary output, then 'P' answered with "LY" or "PA" frames). A tracker of
// the family the caller drives (`fastrak`: the Fastrak device; else the generic device) is
// returned as a link; one of the other family gives null with `why` = PI_CNX_ERR_USE_FASTRAK
// (a Fastrak found by the generic device) or PI_CNX_ERR_NONE_FOUND. Null with PI_CNX_ERR_PORT
// when the port cannot be opened.
std::unique_ptr<TrackerLink> openSerialTracker(const CPDIser& serial, bool fastrak, ePiErrCode& why);

// The first Polhemus USB device (vendor 0x0F44) whose bulk endpoints answer as a Liberty or
// Patriot ('F1', 'P'), or else as a Fastrak ('S'). As on the serial port, a tracker of the other
// family than the caller drives gives null with PI_CNX_ERR_USE_FASTRAK or PI_CNX_ERR_NONE_FOUND.
// Null with PI_CNX_ERR_NONE_FOUND (no such device) or PI_CNX_ERR_USB_NO_READER (one is there but
// could not be opened or did not answer).
std::unique_ptr<TrackerLink> openUsbTracker(bool fastrak, ePiErrCode& why);

}  // namespace pdi
