// The default voxel box of a template image.
#include "source/cai_engines/source_scan_basic_process/TemplateBox.h"

#include "source/volume_source_image/VolumSourcImag.h"

#include <cmath>

namespace srcscan {

// Derives the default box's point counts from its constants and writes ranges, counts and step
// into an image. Flooring keeps the last point inside the box: 160 / 6 on x gives 26 whole steps,
// so 27 points from -80 to 76.
void templateBoxPoints(int64_t dims[3]) {
  for (int a = 0; a < 3; ++a)
    dims[a] = static_cast<int64_t>(std::floor((kTemplateBoxHigh[a] - kTemplateBoxLow[a]) / kTemplateBoxStep)) + 1;
}

// dims is written as given, so the caller must pass counts that suit the step.
int placeTemplateBox(CVolumSourcImagqv* image, const int64_t dims[3]) {
  if (image == nullptr) return 0;
  double* ranges[3] = {image->rangeX, image->rangeY, image->rangeZ};
  int64_t* target[3] = {&image->dimX, &image->dimY, &image->dimZ};
  for (int a = 0; a < 3; ++a) {
    ranges[a][0] = kTemplateBoxLow[a];
    ranges[a][1] = kTemplateBoxHigh[a];
    ranges[a][2] = kTemplateBoxHigh[a] - kTemplateBoxLow[a];
    *target[a] = dims[a];
  }
  image->stepX = image->stepY = image->stepZ = kTemplateBoxStep;
  return 1;
}

int resetTemplateBox(CVolumSourcImagqv* image) {
  int64_t dims[3];
  templateBoxPoints(dims);
  return placeTemplateBox(image, dims);
}

}  // namespace srcscan
