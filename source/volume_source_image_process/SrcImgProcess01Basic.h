// CSrcImgProcess01Basic: four operations on the values of one volume source image (range
// normalisation to 0..100, removal of the mean, neighbourhood high-pass, inversion of one value
// of every voxel). The image filters of this library and the source coherence offer them.
#pragma once

#include <cstdint>

class CVolumSourcImagqv;

class CSrcImgProcess01Basic {
 public:
  // For every value index separately, the non-negative and the negative values each rescaled to
  // (v - smallest) x 100 / (largest - smallest) of their group, the extremes taken from the
  // group's own values (0 where the group's span is 0). The image's parameter record keeps, per
  // index, both groups' extremes, span, count, scale and validity; the first component's display
  // range becomes -60..60 with both scale factors 1. 0 when the image has no data to show, and
  // when the record cannot be sized (it is freed then).
  int normalize_rang100X(CVolumSourcImagqv* image);
  // The mean of every value index over all slices and voxels subtracted; ranges recomputed.
  int normalize_DCoffset(CVolumSourcImagqv* image);
  // Every value v becomes 2 v - the mean of its slice and value index over the cube of voxels
  // within +-range along x, y and z (clipped to the grid); ranges recomputed. A negative range
  // acts as 0 (the voxel alone).
  int highpass_NeighborOff(CVolumSourcImagqv* image, int64_t range);
  // Value k of every voxel of every slice becomes 1 / v where it is not 0; ranges recomputed.
  int voxel_inverse(CVolumSourcImagqv* image, int64_t k);
};
