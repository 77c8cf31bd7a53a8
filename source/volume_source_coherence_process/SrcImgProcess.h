// CSrcImgProcessqv: the whole-image operations that prepare volume source images before they
// are viewed or turned into networks: the basic voxel operations of the image process library,
// with the 0-to-100 range scaling taken from the data themselves.
#pragma once

#include "source/volume_source_image_process/SrcImgProcess01Basic.h"

class CVolumSourcImagqv;

class CSrcImgProcess02cmp : public CSrcImgProcess01Basic {
 public:
  // For every voxel item separately, the non-negative values mapped linearly onto 0 .. 100
  // between their own smallest and largest value, and the negative values the same between
  // theirs; a group whose span is 0 becomes 0. The image's parameter record keeps, per item,
  // both groups' extremes, span, count, scale and validity; the first component's display
  // range becomes -60 .. 60 with both scale factors 1. 0 without data to show, and when the
  // record cannot be sized (it is freed then).
  int normalize_rang100X(CVolumSourcImagqv* image);
};

class CSrcImgProcessqv : public CSrcImgProcess02cmp {};
