// C3DPtB2bVisibilityOperate: a layer of the point-set chain that adds nothing of its own; it
// keeps the chain's shape between the basic layer and the neighbour-gradient layer.
#pragma once

#include "anatomy/segmentation/3DPtB2aBasicOperate.h"

class C3DPtB2bVisibilityOperate : public C3DPtB2aBasicOperate {
 public:
  C3DPtB2bVisibilityOperate() = default;
  ~C3DPtB2bVisibilityOperate() override = default;
};
