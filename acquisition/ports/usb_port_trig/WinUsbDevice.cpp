// Implementation follows.
#include "acquisition/ports/usb_port_trig/WinUsbDevice.h"
