// C3DPtB4Mark3D: marking in 3D, region growing and directional layers.
#pragma once

#include "anatomy/segmentation/3DPtB4Mark2D.h"

class C3DPtB4Mark3D : public C3DPtB4Mark2D {
 public:
  C3DPtB4Mark3D() = default;
  ~C3DPtB4Mark3D() override = default;
};
