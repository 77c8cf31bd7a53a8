// CAtmDta2DRnd2FidCnt10CoordinateTest: a test pattern in place of the anatomical slice, each
// pixel coloured by its own voxel indices (low 8 bits per channel), so that the orientation,
// placement and scale of the plane views can be seen and checked directly.
#pragma once

#include "display/slice_renderer/AtmDta2DRnd2FidCnt07Net.h"

class CAtmDta2DRnd2FidCnt10CoordinateTest : public CAtmDta2DRnd2FidCnt07VirtWaveNet {
 public:
  CAtmDta2DRnd2FidCnt10CoordinateTest() = default;
  ~CAtmDta2DRnd2FidCnt10CoordinateTest() override = default;

  // Fill the plane's slice bitmap with the pattern: coronal red = x, green = y; sagittal
  // green = y, blue = z; axial red = x, blue = z. 1, or 0 without volume, voxels or sizes.
  int prepare2StdCoronal();
  int prepare2StdSagittal();
  int prepare2StdAxial();
  int prepare2StdPlane(int plane);
  // Draws the pattern of a plane (-1: current; a valid code becomes current) where the
  // structural image goes. The slice index; -1 without DC, when the pattern cannot be made or
  // for another plane code (not stored; "Wrong paint plane" is shown); 0 without volume.
  int showStdGrid2FidCnt(CDC* dc, int plane);
};
