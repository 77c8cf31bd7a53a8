// What the whole-grid passes share: the case index of a cube, counting a grid's vertices before
// filling, room in a vertex buffer, and a vertex cut down to a buffer's vertex type.
#pragma once

#include "render3d/d3d_grid_polygon/KSR.h"

#include <cstdint>

class CMVB;

namespace gridpass {

// Bit i set when corner i lies at or below the level (signed; a NaN value is never below).
inline int caseOf(const M3DSRP* const corners[8], double level) {
  int c = 0;
  for (int i = 0; i < 8; ++i)
    if (double(corners[i]->value) <= level) c |= 1 << i;
  return c;
}

// The vertices the marching-cubes table gives the whole grid at `level`, the cubes spanning
// x..x+1, y..y+1, z..z+1 for x < nx-1, y < ny-1, z < nz-1.
int64_t countVertices(const RNDATA4AD& grid, double level);

// Bytes of a vertex of type 0..3 (32, 48, 48, 64); 0 for another type.
int strideOf(int type);

// Makes `vb` hold at least `need` vertices of its type, keeping a block that already does;
// vertices used 0. 0 when the block cannot be had.
int makeRoom(CMVB& vb, int64_t need);

// The start of a whole-grid pass into `vb`: vertices used 0; `level` the grid with its iso
// replaced by polygonLevel; the vertices counted and the buffer made to hold them. 1 ready;
// 2 no cubes (or no grid); 0 without a buffer or for a vertex type outside 0..3; -1 when the
// buffer cannot be made.
int startPass(const RNDATA4AD* grid, CMVB* vb, RNDATA4AD& level);

// Writes the position, normal and colour of `v` (the colour twice for type 3) at `dst`.
void writeVertex(char* dst, int type, const M3DSRP& v);

}  // namespace gridpass
