// Mapping a bio-image's positional fields onto a changed grid, so that every landmark keeps
// its millimetre position and its voxel.
#include "anatomy/bio_analysis_data_process/BioAnaDataProcessFields.h"

#include "anatomy/analysis_data_process/GridFieldMaps.h"
#include "anatomy/bio_analysis_data/BioAnaDataFile.h"

namespace bioprocess {

namespace {

double& loadScaleOf(CBioAnaDataqv& v, int axis) {
  return axis == 0 ? v.loadScaleX : axis == 1 ? v.loadScaleY : v.loadScaleZ;
}

}  // namespace

void exchangeAxesOfFields(CBioAnaDataqv& v, int a, int b) { gridfields::exchangeAxes(v, a, b, loadScaleOf); }
void reverseAxisOfFields(CBioAnaDataqv& v, int axis, INT64 n) { gridfields::reverseAxis(v, axis, n); }
void shiftGridOfFields(CBioAnaDataqv& v, const INT64 d[3]) { gridfields::shiftGrid(v, d); }

}  // namespace bioprocess
