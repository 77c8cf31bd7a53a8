// Implementation follows.
#include "acquisition/ports/usb_port_trig/MeUsbPort.h"
