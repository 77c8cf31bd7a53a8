// Implementation follows.
#include "acquisition/ports/usb_port_trig/UsbPortTrigFace.h"
