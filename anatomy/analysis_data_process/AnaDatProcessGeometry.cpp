// Mapping a volume's positional fields onto a transposed, mirrored or shifted grid.
#include "anatomy/analysis_data_process/AnaDatProcessGeometry.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_process/GridFieldMaps.h"

namespace anadatprocess {

namespace {

// Returns a reference because exchangeAxesOfFields hands this function on as the accessor through
// which the scale values are swapped.
double& resampleOf(CAnaDataqv& v, int axis) { return axis == 0 ? v.resampleX : axis == 1 ? v.resampleY : v.resampleZ; }

}  // namespace

// The field mappings below leave the sizes alone, so code that changes the grid updates them
// separately.
INT64& dimOf(CAnaDataqv& v, int axis) { return axis == 0 ? v.dimX : axis == 1 ? v.dimY : v.dimZ; }
double& spaceOf(CAnaDataqv& v, int axis) { return gridfields::spaceOf(v, axis); }
INT64& planeOf(CAnaDataqv& v, int axis) { return gridfields::planeOf(v, axis); }

void exchangeAxesOfFields(CAnaDataqv& v, int a, int b) { gridfields::exchangeAxes(v, a, b, resampleOf); }
// n is the axis size used for mirroring: with n = 10, voxel coordinate 2 becomes 7.
void reverseAxisOfFields(CAnaDataqv& v, int axis, INT64 n) { gridfields::reverseAxis(v, axis, n); }
void shiftGridOfFields(CAnaDataqv& v, const INT64 d[3]) { gridfields::shiftGrid(v, d); }

}  // namespace anadatprocess
