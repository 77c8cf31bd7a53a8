// CKSR8PtXMC01: a single-pass marching cubes straight into a vertex buffer, with its own corner
// order (z towards the lower index) and the bound edge rule.
#pragma once

#include "render3d/d3d_grid_polygon/KSR8Pt5Triangle.h"

class CMVBqv;

class CKSR8PtXMC01 : public CKSR8Pt5Triangle {
 public:
  CKSR8PtXMC01() = default;
  CKSR8PtXMC01(const CKSR8PtXMC01&) = default;
  CKSR8PtXMC01& operator=(const CKSR8PtXMC01&) = default;

  // The whole grid into vb as a triangle list of its vertex type; the vertices are counted
  // first and the buffer made to hold them, and each triangle faces the corners at or below the
  // iso (integer volumes cut at iso - 0.5). The vertices used; 0 for a vertex type outside
  // 0..3; -1 when the buffer cannot be made.
  int mc01(RNDATA4AD* grid, CMVBqv* vb);
};
