// Small images for the dialog tests: a grid with steps and values of one's choosing.
#pragma once

#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <cstdint>

namespace srcimgdlgtest {

// slices x nx x ny x nz voxels of `values` values each; sample i holds base + i.
inline CVolumSourcImagqv* makeImage(const char* name, int64_t nx = 2, int64_t ny = 3, int64_t nz = 4,
                                    int64_t values = 1, int slices = 1, double step = 5.0, double base = 0.0) {
  auto* image = new CVolumSourcImagqv;
  const int64_t n = slices * nx * ny * nz * values;
  auto* samples = new double[static_cast<size_t>(n)];
  for (int64_t i = 0; i < n; ++i) samples[i] = base + static_cast<double>(i);
  image->setSamTimVxlData(slices, nx, ny, nz, values, samples);
  image->stepX = image->stepY = image->stepZ = step;
  image->samName = name;
  return image;
}

// Adds the image to the facade (which owns it) and returns it.
inline CVolumSourcImagqv* addImage(CFaceVolumSourceImageqv& face, CVolumSourcImagqv* image) {
  face.addSam3Dqv(image, false);
  return image;
}

}  // namespace srcimgdlgtest
