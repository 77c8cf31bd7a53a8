// C3DPtB2cNeighborGradientOperator: deepens the dark valleys of the grey image before a
// watershed-style segmentation: a dark voxel with clearly brighter voxels near it is made
// darker still, so that the boundaries between tissues stand out.
#pragma once

#include "anatomy/segmentation/3DPtB2bVisibilityOperate.h"

class C3DPtB2cNeighborGradientOperator : public C3DPtB2bVisibilityOperate {
 public:
  C3DPtB2cNeighborGradientOperator() = default;
  ~C3DPtB2cNeighborGradientOperator() override = default;

  // Every non-zero voxel whose grey g0 is below threshold loses lowReduce grey (down to 0) for
  // each neighbour within the ball of radius distance (offsets -distance .. distance on each
  // axis, trunc of the Euclidean length at most distance) whose grey is at least g0 + gradient;
  // mark bits stay. Decisions read the words as they were before the pass. highRaise is
  // accepted and not used. 1 when processed; 0 when a parameter is not positive, without voxel
  // data, or (after "Not enough memory") when the new array cannot be allocated. Not undoable
  // here: the caller keeps the undo copy.
  int gradntNeighbWaterShed(int distance, int gradient, int threshold, int lowReduce, int highRaise);
};
