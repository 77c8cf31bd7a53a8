// C3DPtB2cNeighborGradientOperator: neighbour-gradient operations: darkening dark voxels near bright ones.
#pragma once

#include "anatomy/segmentation/3DPtB2bVisibilityOperate.h"

class C3DPtB2cNeighborGradientOperator : public C3DPtB2bVisibilityOperate {
 public:
  C3DPtB2cNeighborGradientOperator() = default;
  ~C3DPtB2cNeighborGradientOperator() override = default;
};
