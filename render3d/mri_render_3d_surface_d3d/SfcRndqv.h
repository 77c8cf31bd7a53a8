// CSfcRndqv: the complete Direct3D surface renderer of one segmented volume.
#pragma once

#include "render3d/mri_render_3d_surface_d3d/SfcRnd9File.h"

class CSfcRndqv : public CSfcRnd9File {
 public:
  CSfcRndqv() = default;
  ~CSfcRndqv() = default;
};
