// CAnaDatProcess3Scale: the processor layer that changes the number of voxels of the bound
// volume: doubling and halving one axis, size limits, resampling to cubic voxels and cropping
// to the visible block. Every operation keeps sizes, spacings, scale values, current slices,
// voxel fiducials, the millimetre origin and the selection box on the same anatomy.
#pragma once

#include "anatomy/analysis_data_process/AnaDatProcess2Rotate.h"

class CAnaDatProcess3Scale : public CAnaDatProcess2Rotate {
 public:
  CAnaDatProcess3Scale() = default;
  ~CAnaDatProcess3Scale() override = default;

  // 2n voxels along the axis: the old voxels at the even places, the grey of a new voxel between
  // two old ones their mean, its mark the lower neighbour's; the last old voxel is repeated.
  int doubleX();
  int doubleY();
  int doubleZ();
  // n/2 voxels along the axis, each with the mean grey of a pair and the mark of its first
  // voxel; with an odd n the last voxel is dropped.
  int halfX();
  int halfY();
  int halfZ();
  // Halve once each axis above the limit, X, Y, Z in turn; 64 and 32 first apply the next
  // larger limit when some axis exceeds it. Always 1.
  int scaleDimensionTo512();
  int scaleDimensionTo256();
  int scaleDimensionTo128();
  int scaleDimensionTo64();
  int scaleDimensionTo32();
  // Resamples to cubic voxels of the smallest spacing (nearest lower source voxel, marks kept),
  // the new grid centred on the old extent.
  int spatial3Dformat();
  // Crops to the block of voxels brighter than the display minimum, as the renderer finds it.
  int squeeze3DPts();

  // Largest voxel count an operation of this layer makes (8 GiB of words).
  static constexpr INT64 kMaxVoxels = INT64(1) << 32;

 protected:
  // The renderer's display made again from the volume; nothing without a renderer.
  void resetRendererDisplay();

 private:
  int doubleAxis(int axis);
  int halfAxis(int axis);
  void limitDimension(INT64 limit);
};
