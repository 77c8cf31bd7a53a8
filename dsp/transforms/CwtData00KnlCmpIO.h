// The layer of the Morlet wavelet transform that correlates channel data with the kernels.
#pragma once

#include "dsp/transforms/CwtData00Kernel.h"

class CCwtData00KnlCmpIO : public CCwtData00Kernel {};
