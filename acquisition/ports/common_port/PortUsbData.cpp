// Implementation follows.
#include "acquisition/ports/common_port/PortUsbData.h"
