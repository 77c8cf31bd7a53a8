// C3DPtB4Mark2D: marking per slice, seeded and edge marking.
#pragma once

#include "anatomy/segmentation/3DPtB3Edit.h"

class C3DPtB4Mark2D : public C3DPtB3Edit {
 public:
  C3DPtB4Mark2D() = default;
  ~C3DPtB4Mark2D() override = default;
};
