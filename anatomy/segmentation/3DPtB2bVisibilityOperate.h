// C3DPtB2bVisibilityOperate: visibility operations on the volume's points.
#pragma once

#include "anatomy/segmentation/3DPtB2aBasicOperate.h"

class C3DPtB2bVisibilityOperate : public C3DPtB2aBasicOperate {
 public:
  C3DPtB2bVisibilityOperate() = default;
  ~C3DPtB2bVisibilityOperate() override = default;
};
