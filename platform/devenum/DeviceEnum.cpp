// sysfs walker for the serial devices.
#include "devenum/DeviceEnum.h"
