// The marching-cubes polygoniser with its protected routines opened to the tests.
#pragma once

#include "render3d/d3d_grid_polygon/KSR8PtMarchCube.h"

// Adds no state or behaviour. Each using-declaration names the base that declares the routine and
// makes it public here, so tests can call it or take its address to compare with the selected one.
struct PolyAccess : CKSR8PtMarchCubeqv {
  using CKSR1InterpolateEdgePtNmlColor::cmpCutPtNmlColor01;
  using CKSR1InterpolateEdgePtNmlColor::cmpCutPtNmlColor02;
  using CKSR1InterpolateEdgePtNmlColor::cmpCutPtNmlColorID01;
  using CKSR8Pt5Triangle::setTriangle01;
  using CKSR8Pt5Triangle::setTriangle02;
  using CKSR8Pt5Triangle::setTriangle03;
  using CKSR8PtMarchCube03Melsoar::grid2Triang3T;
  using CKSR8PtMarchCube03Melsoar::Melsoar_grid2triangle;
  using CKSR8PtMarchCube03Melsoar::origin_gridXYZ2triangles02;
  using CKSR8PtMarchCubeqv::grid2tris;
  using CKSR8PtMarchCubeqv::updateFunctionSelection;
};

// Fields not set below are value-initialised by the braces, so tests need only fill in the
// attributes they check.
inline M3DSRP rec(float x, float y, float z, float value) {
  M3DSRP r{};
  r.position = {x, y, z, 1.0f};
  r.value = value;
  return r;
}
