// The default scan grid and the image arithmetic after a scan.
#include "source/cai_engines/source_scan_basic_process/BuildSrcImg4SrcScan.h"

#include "source/cai_engines/source_scan_basic_process/TemplateBox.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <cmath>
#include <cstdint>

namespace {

// Prepares the image grid for a scan and does the arithmetic on finished images. Both arithmetic
// methods rely on one layout test: samples must be present, and the voxel product and points per
// voxel must agree. The number of time slices is not part of that test, so each method sets its
// own rule for it. Samples are addressed as slice times values per slice plus offset. Refusals
// return 0 before anything is written.
bool sameLayout(const CVolumSourcImagqv* a, const CVolumSourcImagqv* b) {
  return a->getTimeVoxelPt() != nullptr && b->getTimeVoxelPt() != nullptr && a->getSizeWHD() == b->getSizeWHD() &&
         a->getDataPts4Voxel() == b->getDataPts4Voxel();
}

}  // namespace

int CBuildSrcImg4SrcScan::resetSrcImg(CVolumSourcImagqv* image) const {
  if (image == nullptr) return 0;
  int64_t dims[3];
  srcscan::templateBoxPoints(dims);
  // Held samples are laid out by the grid: a grid of another size would misread them.
  if (image->getTimeVoxelPt() != nullptr && image->getSizeWHD() != dims[0] * dims[1] * dims[2]) return 0;
  return srcscan::placeTemplateBox(image, dims);
}

// The control mean is a baseline for each voxel and point, so the two windows may differ in slice
// count. With control values 2 and 4 the mean is 3, and active values 5 and 3 become 2 and 0.
int CBuildSrcImg4SrcScan::_10ActCtlSubCGCQ(const CVolumSourcImagqv* active, const CVolumSourcImagqv* control,
                                          CVolumSourcImagqv* result) const {
  if (active == nullptr || control == nullptr || result == nullptr) return 0;
  if (!sameLayout(active, control) || !sameLayout(active, result)) return 0;
  const int64_t v = active->getDataPts4Voxel() * active->getSizeWHD();
  const int64_t ta = active->getTimeSliceTotal(), tc = control->getTimeSliceTotal();
  // The result may have more slices than active; the extra ones keep their values. At least one
  // control slice is needed, as the mean divides by tc.
  if (v <= 0 || ta <= 0 || tc <= 0 || result->getTimeSliceTotal() < ta) return 0;
  const double *a = active->getTimeVoxelPt(), *c = control->getTimeVoxelPt();
  double* o = result->getTimeVoxelPt();
  for (int64_t i = 0; i < v; ++i) {
    double mean = 0.0;
    for (int64_t t = 0; t < tc; ++t) mean += c[t * v + i];
    mean /= static_cast<double>(tc);
    for (int64_t t = 0; t < ta; ++t) o[t * v + i] = a[t * v + i] - mean;
  }
  result->notes += CString("Active-Control substract\n");
  return 1;
}

int CBuildSrcImg4SrcScan::_11Sam2SumCGCQ(const CVolumSourcImagqv* image, CVolumSourcImagqv* sum) const {
  if (image == nullptr || sum == nullptr || image->valueKind != 0 || sum->valueKind != 0 || !sameLayout(image, sum))
    return 0;
  const int64_t n = image->getDataPts4Voxel() * image->getSizeWHD() * image->getTimeSliceTotal();
  // The addition runs over one flat index, so unlike the subtraction it needs equal slice counts.
  if (n <= 0 || sum->getTimeSliceTotal() != image->getTimeSliceTotal()) return 0;
  const double* s = image->getTimeVoxelPt();
  double* o = sum->getTimeVoxelPt();
  for (int64_t i = 0; i < n; ++i) o[i] += s[i];
  return 1;
}
