// The result image of the cube, fit and subspace scans.
#include "source/scan_pipelines/meg_basic_process/GridResultImage.h"

#include "source/common_forward_leadfield/Grid3D.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <new>

namespace gridimage {

// Builds the image that a scan writes its results into: a zeroed block of T × V × P doubles, with
// V counted from the inverse data's grid, wrapped in a new image object. The settings image is
// copied first and the size, geometry and moment count are set over it, so the order of those
// steps matters. Each failure returns null, and the block is freed here when the image object
// cannot be created.
CVolumSourcImagqv* newResultImage(CMEGVolumLocalqvTimeqv* pipeline, const CMDataTimeInverseqv* inv, int64_t T, int64_t P) {
  if (pipeline == nullptr || inv == nullptr || inv->getGrid3D() == nullptr || T < 1 || P < 1) return nullptr;
  CGrid3D& grid = *inv->getGrid3D();
  const int64_t V = grid.width * grid.height * grid.depth;
  if (V < 1) return nullptr;
  // The grid is reached through a pointer, so this count is stored in the inverse data's own grid
  // although inv is const.
  grid.total = V;
  double* values = nullptr;
  // The product is formed in double so that the memory check sees a size that has not wrapped;
  // 1000 slices, 8000 voxels and 3 values give 192,000,000 bytes.
  const double bytes = 8.0 * static_cast<double>(T) * static_cast<double>(V) * static_cast<double>(P);
  if (pipeline->checkMemory(bytes, "the source image") == 1) values = new (std::nothrow) double[static_cast<size_t>(T * V * P)]();
  if (values == nullptr) {
    pipeline->showMessage(CString("Is memory enough for time domain source estimation?!"));
    return nullptr;
  }
  CVolumSourcImagqv* image = new (std::nothrow) CVolumSourcImagqv;
  if (image == nullptr) {
    delete[] values;
    pipeline->showMessage(CString("Initialize functional volume error in scanGOF2volume"));
    return nullptr;
  }
  if (pipeline->samSettings != nullptr) *image = *pipeline->samSettings;
  image->setSamTimVxlData(static_cast<int>(T), grid.width, grid.height, grid.depth, P, values);
  image->setSAMstartPoint(grid.startX, grid.startY, grid.startZ);
  // The image ends one step before the grid's end: an endX of 20 with a step of 10 gives 10.
  image->setSAMendPoint(grid.endX - grid.step, grid.endY - grid.step, grid.endZ - grid.step);
  image->setSrcMoments(static_cast<int>(inv->getNumLfMnt()));
  image->zeroVolume();
  return image;
}

}  // namespace gridimage
