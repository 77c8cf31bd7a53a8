// CAnaDatProcess1Transform: axis exchanges and mirrors of the processor's volume, and spacing
// exchanges. Along with the voxels they map the sizes, spacings, orientation cosines, the
// selection box, the current slices, the voxel and millimetre landmarks and the origin, so
// that every landmark keeps its place in the anatomy.
#pragma once

#include "anatomy/analysis_data_process/AnaDatProcess0Operate.h"

class CAnaDatProcess1Transform : public CAnaDatProcess0Operate {
 public:
  CAnaDatProcess1Transform() = default;
  ~CAnaDatProcess1Transform() override = default;

  // new (y, x, z) = old (x, y, z) and the like; 0 without voxels or when memory runs out.
  int flipX2Y();
  int flipX2Z();
  int flipY2Z();
  // new (nx-1-x, y, z) = old (x, y, z) and the like; the axis' millimetres change sign.
  int reverseX();
  int reverseY();
  int reverseZ();
  // Spacings only; always 1.
  int exchangeSpaceX_Y();
  int exchangeSpaceX_Z();
  int exchangeSpaceY_Z();

 protected:
  // An uninitialised block of count words for a layer's new volume (the caller owns it and
  // releases it with delete[]); null when count is below 1 or memory runs out. A large block
  // is backed by huge pages where the kernel gives them only on request: a volume written
  // once then costs a few dozen page faults instead of thousands.
  static WORD* newVoxelBlock(INT64 count);

 private:
  int exchangeAxes(int a, int b);
  int reverseAxis(int axis);
};
