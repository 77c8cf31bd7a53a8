// C3DPtB4MarkM2: mark exchange, erosion, dilation, borders and similar-material growth.
#pragma once

#include "anatomy/segmentation/3DPtB4Mark3D.h"

class C3DPtB4MarkM2 : public C3DPtB4Mark3D {
 public:
  C3DPtB4MarkM2() = default;
  ~C3DPtB4MarkM2() override = default;
};
