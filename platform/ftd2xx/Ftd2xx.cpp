// The bridge-chip calls on the kernel's USB-serial driver.
#include "ftd2xx/Ftd2xx.h"
