// The selection box of a grid in voxel indices.
#include "source/volume_source_image/GridAxis.h"

#include "ui/3DSelect.h"

// Asks the box for its six millimetre limits and turns each into a voxel index on its own axis, so
// a limit outside the grid lands on the border voxel.
void gridSelectionVoxels(const C3DSelectqv& box, const GridFrame& grid, GridAxisRule rule, int64_t& xFrom, int64_t& xTo,
                         int64_t& yFrom, int64_t& yTo, int64_t& zFrom, int64_t& zTo) {
  double mm[6] = {0, 0, 0, 0, 0, 0};
  box.getSelect8Pts4Draw(mm[0], mm[1], mm[2], mm[3], mm[4], mm[5]);
  int64_t* out[6] = {&xFrom, &xTo, &yFrom, &yTo, &zFrom, &zTo};
  for (int k = 0; k < 6; ++k) {
    // Limits come in from-to pairs: k = 3 gives a = 1, the upper y limit.
    const int a = k / 2;
    bool inside = true;
    *out[k] = gridAxisIndex(mm[k], grid.origin[a], grid.step[a], grid.size[a], rule, inside);
  }
}
