// CAnaData7BasicProcess: the small edits applied to the cube itself: clearing or keeping a box,
// removing the marks, rescaling raw words into the 12-bit grey range and installing a cube
// computed elsewhere. Callers that want an edit undone later keep the undo copy first and
// repaint through the viewer registry afterwards; these operations do neither.
#pragma once

#include "anatomy/analysis_data/AnaData6Viewers.h"

class CAnaData7BasicProcess : public CAnaData6Viewers {
 public:
  CAnaData7BasicProcess() = default;
  ~CAnaData7BasicProcess() override = default;

  // Zeroes the box (ends included, each clamped into the cube); 1, or 0 with "Clean empty
  // cube" without voxels.
  int clearCube(INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1);
  // clearCube of the box of sizes w centred at c (halves by integer division).
  int delete3DRect(INT64 cx, INT64 cy, INT64 cz, INT64 wx, INT64 wy, INT64 wz);
  // Zeroes every voxel outside the box; an upper end of -1 is the axis' last voxel.
  int isolateCube(INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1);
  // isolateCube of the box of sizes w centred at c.
  int cropCube(INT64 cx, INT64 cy, INT64 cz, INT64 wx, INT64 wy, INT64 wz);
  // Every word becomes its grey value; 0 without voxels.
  int cleanMarkers();
  // Whole words scaled by 4094 / (highest - lowest) into 0..4094; 0 without voxels or (after
  // "Data range (%d) is too small!") when every word is the same.
  int scaleUnmarkGray0x0FFF();
  // Takes over block (dimX x dimY x dimZ words, new[]), its sizes and spacing; the selector
  // takes the sizes and the voxel-to-surface index goes. 0 (block released) when a size is
  // below 1 or block is null.
  int setProcessedData(INT64 dimX, INT64 dimY, INT64 dimZ, double spaceX, double spaceY, double spaceZ, WORD* block);
  // Grey value for position pos on a scale of width steps centred at centre.
  INT64 getWinCW4Show(INT64 pos, INT64 centre, INT64 width) const;
  // Leaves its outputs as they are; 1.
  int selectCenterDimension2VoxelRange(INT64 cx, INT64 cy, INT64 cz, INT64 wx, INT64 wy, INT64 wz, INT64& x0,
                                       INT64& x1, INT64& y0, INT64& y1, INT64& z0, INT64& z1) const;
};
