// CAnaDatProcess2Rotate: neighbour smoothing of the processor's volume and the two-voxel
// empty border.
#pragma once

#include "anatomy/analysis_data_process/AnaDatProcess1Transform.h"

class CAnaDatProcess2Rotate : public CAnaDatProcess1Transform {
 public:
  CAnaDatProcess2Rotate() = default;
  ~CAnaDatProcess2Rotate() override = default;

  // Mean grey of the voxel itself and three axis lines through it, x - n ... x + n,
  // y - n ... y + n and z - n ... z + n - 1 (the centre counted four times for n >= 1, three
  // for n = 0), without marks. Neighbours outside are skipped.
  int lowpassNeighborAverage(INT64 n);
  // Voxels with grey below the threshold become the mean of the cube of half width n
  // (without marks); the others stay whole. 0 also for a size below 1.
  int lowpassNeighborAverageS(INT64 n, unsigned short threshold);
  // Every voxel becomes the mean grey of itself and the cube of half width n around it (the
  // centre counted twice, neighbours outside the volume skipped), without marks. 0 without
  // voxels, or (with "Not enough memory?") when the output cannot be allocated.
  int lowpassNeighborAverageX(INT64 n);
  // A border of two zero voxels on every side; landmarks and the box move with the voxels,
  // the origin is recomputed (setXYZoMm2Best), the current slices and the renderer stay.
  int pad3DMarkedData();
  int pad3DRawData();
};
