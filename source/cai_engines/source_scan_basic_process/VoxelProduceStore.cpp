// Raw and radial voxel records and their averaging.
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"

#include "outside/matrix/Matrix1D.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <cmath>

namespace {

int64_t sampleCount(const CVolumSourcImagqv& image) {
  return image.getTimeSliceTotal() * image.getSizeWHD() * image.getDataPts4Voxel();
}

bool inside(const CVolumSourcImagqv* image, int64_t first, int64_t count) {
  return image != nullptr && image->getTimeVoxelPt() != nullptr && first >= 0 && count >= 0 &&
         first + count <= sampleCount(*image);
}

}  // namespace

int CVoxelProduceStore::srcImgStorRaw(int64_t index, CVolumSourcImagqv* image, int64_t n, const double* values) {
  if (values == nullptr || n < 1 || !inside(image, index, n)) return 0;
  double* record = image->getTimeVoxelPt() + index;
  for (int64_t k = 0; k < n; ++k) record[k] = values[k];
  return 1;
}

int CVoxelProduceStore::srcRadImgStor(int64_t index, CVolumSourcImagqv* image, int64_t n, double* values) {
  if (values == nullptr || n < 1 || !inside(image, index, 3 * n)) return 0;
  double* record = image->getTimeVoxelPt() + index;
  for (int64_t k = 0; k < n; ++k) {
    if (values[k] > record[k]) record[k] = values[k];
  }
  for (int64_t k = 0; k < n; ++k) {
    if (values[k] < 0.0) values[k] = 0.0;
    record[n + k] += std::fabs(values[k]);
    record[2 * n + k] += values[k];
  }
  return 1;
}

int CVoxelProduceStore::srcRadAcumDivid(CVolumSourcImagqv* image, int64_t voxel, int64_t sliceStride, int64_t n,
                                        const CMMatrix1Dqv* divisors) {
  if (image == nullptr || divisors == nullptr || n < 1 || voxel < 0) return 0;
  const int64_t slices = image->getTimeSliceTotal();
  if (divisors->getSize() < slices) return 0;
  for (int64_t s = 0; s < slices; ++s) {
    const int64_t first = voxel * image->getDataPts4Voxel() + s * sliceStride;
    if (!inside(image, first, 3 * n)) return 0;
    const double d = (*divisors)[s];
    if (d == 0.0) continue;
    double* record = image->getTimeVoxelPt() + first;
    for (int64_t k = n; k < 3 * n; ++k) record[k] /= d;
  }
  return 1;
}

int CVoxelProduceStore::srcRadAvrg(CVolumSourcImagqv* image, int64_t voxel, int64_t sliceStride, int64_t n,
                                   int64_t count) {
  if (image == nullptr || n < 1 || voxel < 0 || count < 1) return 0;
  for (int64_t s = 0; s < image->getTimeSliceTotal(); ++s) {
    const int64_t first = voxel * image->getDataPts4Voxel() + s * sliceStride;
    if (!inside(image, first, 3 * n)) return 0;
    double* record = image->getTimeVoxelPt() + first;
    for (int64_t k = n; k < 3 * n; ++k) record[k] /= static_cast<double>(count);
  }
  return 1;
}
