// C3DPtB4Segment: segment fills, cuts, slice shapes, dilation and grey shaping.
#pragma once

#include "anatomy/segmentation/3DPtB4MarkM2.h"

class C3DPtB4Segment : public C3DPtB4MarkM2 {
 public:
  C3DPtB4Segment() = default;
  ~C3DPtB4Segment() override = default;
};
