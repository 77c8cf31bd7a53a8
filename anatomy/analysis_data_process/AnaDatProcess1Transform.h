// CAnaDatProcess1Transform: axis exchanges and mirrors of the processor's volume, and spacing
// exchanges. Along with the voxels they map the sizes, spacings, orientation cosines, the
// selection box, the current slices, the voxel and millimetre landmarks and the origin, so
// that every landmark keeps its place in the anatomy.
#pragma once

#include "anatomy/analysis_data_process/AnaDatProcess0Operate.h"
#include "core/geometry/VoxelGridSteps.h"

// The axis commands (flipX2Y ... exchangeSpaceY_Z) give 0 without voxels or when memory runs
// out; the mirrors change the sign of the axis' millimetres; the spacing exchanges give 1.
class CAnaDatProcess1Transform : public CAnaDatProcess0Operate,
                                 public voxelgrid::AxisCommands<CAnaDatProcess1Transform> {
  friend class voxelgrid::AxisCommands<CAnaDatProcess1Transform>;

 public:
  CAnaDatProcess1Transform() = default;
  ~CAnaDatProcess1Transform() override = default;

 protected:
  // An uninitialised block of count words for a layer's new volume (the caller owns it and
  // releases it with delete[]); null when count is below 1 or memory runs out. A large block
  // is backed by huge pages where the kernel gives them only on request: a volume written
  // once then costs a few dozen page faults instead of thousands.
  static WORD* newVoxelBlock(INT64 count);

 private:
  int exchangeAxes(int a, int b);
  int reverseAxis(int axis);
  int exchangeSpacing(int a, int b);
  // A new block of the volume's size; null without voxels, or after "Not enough memory".
  WORD* newSameSizeBlock();
};
