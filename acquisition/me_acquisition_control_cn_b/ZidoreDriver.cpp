// The type 7 driver and device records: nothing to set up or release.
#include "acquisition/me_acquisition_control_cn_b/ZidoreDriver.h"

#include "acquisition/me_acquisition_control_cn_b/ZidoreDevice.h"

CZidoreDriver::CZidoreDriver() = default;
CZidoreDriver::~CZidoreDriver() = default;
CZidoreDriverqv::CZidoreDriverqv() = default;
CZidoreDriverqv::~CZidoreDriverqv() = default;
CZidoreDevice::CZidoreDevice() = default;
CZidoreDevice::~CZidoreDevice() = default;
CZidoreDeviceqv::CZidoreDeviceqv() = default;
CZidoreDeviceqv::~CZidoreDeviceqv() = default;
