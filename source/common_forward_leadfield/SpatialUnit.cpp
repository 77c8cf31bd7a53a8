// The spatial unit of a unit factor.
#include "source/common_forward_leadfield/SpatialUnit.h"

namespace fwdlf {

CString spatialUnitLabel(double f) {
  if (f > 1.009) return CString("Spatial Unit Unknown");
  if (f >= 1.0) return CString("Spatial Unit mm");
  if (f >= 0.1) return CString("Spatial Unit cm");
  if (f >= 0.01) return CString("Spatial Unit dm");
  if (f >= 0.001) return CString("Spatial Unit m");
  return CString("Spatial Unit Unknown");
}

}  // namespace fwdlf
