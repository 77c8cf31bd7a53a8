// The default voxel box of a template image.
#include "source/cai_engines/source_scan_basic_process/TemplateBox.h"

#include "source/volume_source_image/VolumSourcImag.h"

#include <cmath>
#include <cstdint>

namespace srcscan {

int resetTemplateBox(CVolumSourcImagqv* image) {
  if (image == nullptr) return 0;
  const double step = 6.0;
  const double lo[3] = {-80.0, 20.0, -100.0}, hi[3] = {80.0, 120.0, 100.0};
  double* ranges[3] = {image->rangeX, image->rangeY, image->rangeZ};
  int64_t* dims[3] = {&image->dimX, &image->dimY, &image->dimZ};
  for (int a = 0; a < 3; ++a) {
    ranges[a][0] = lo[a];
    ranges[a][1] = hi[a];
    ranges[a][2] = hi[a] - lo[a];
    *dims[a] = static_cast<int64_t>(std::floor(ranges[a][2] / step)) + 1;
  }
  image->stepX = image->stepY = image->stepZ = step;
  return 1;
}

}  // namespace srcscan
