// The control rows of the CxC front ends' dialog templates: the time-domain rows of the frame.
#pragma once

#include "source/volumetric_localize_frame/VolumScanTimeRows.h"

namespace cxcscan {

using vlscan::addMultiTrialRows;
using vlscan::addRegionRows;
using vlscan::addTrialRows;
using vlscan::addWindowRows;

}  // namespace cxcscan
