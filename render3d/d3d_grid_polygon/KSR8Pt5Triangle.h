// CKSR8Pt5Triangle: turns a marching-cubes case into up to five triangles of cut points.
#pragma once

#include "render3d/d3d_grid_polygon/KSR2Interpolate4IntersectPoints.h"

class CKSR8Pt5Triangle : public CKSR2Interpolate4IntersectPoints {
 public:
  using SetTriangleFn = int (CKSR8Pt5Triangle::*)(int, M3DSRP*);
  CKSR8Pt5Triangle();
  CKSR8Pt5Triangle(const CKSR8Pt5Triangle&) = default;
  CKSR8Pt5Triangle& operator=(const CKSR8Pt5Triangle&) = default;

  // The setter of a triangle mode (0..2); null otherwise.
  static SetTriangleFn setterOfMode(int mode);

  SetTriangleFn m_fnSetTriangle;

 protected:
  // Copy the cut points m_edgePt of the case's triangles, in table order, to out; three
  // vertices per triangle written. The triangles face the corners below the iso level.
  // 01: at most five triangles. 02: 0 at once for an empty row. 03: as 02, null out = m_cubeTri.
  int setTriangle01(int c, M3DSRP* out);
  int setTriangle02(int c, M3DSRP* out);
  int setTriangle03(int c, M3DSRP* out);
};
