// The name of the spatial unit a forward data's unit factor stands for, as the forward settings
// dialogs show it.
#pragma once

#include "afx/String.h"

namespace fwdlf {

// "Spatial Unit mm" (factor 1 up to 1.009), "Spatial Unit cm", "Spatial Unit dm",
// "Spatial Unit m" (down to 0.001), else "Spatial Unit Unknown".
CString spatialUnitLabel(double factor);

}  // namespace fwdlf
