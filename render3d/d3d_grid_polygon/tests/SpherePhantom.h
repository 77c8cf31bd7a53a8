// The 48^3 sphere phantom of the marching-cubes goldens: the distance from the sphere's centre
// at every grid point, cut at the radius.
#pragma once

#include "render3d/d3d_grid_polygon/tests/MeshChecks.h"
#include "render3d/d3d_grid_polygon/tests/data/MarchingCubesGoldens.inc"

#include <cmath>

inline meshcheck::Grid spherePhantom() {
  const double* c = mcgolden::kSphereCentre;
  return meshcheck::Grid(
      mcgolden::kSphereN, mcgolden::kSphereN, mcgolden::kSphereN,
      [&](int64_t x, int64_t y, int64_t z) {
        return float(std::sqrt((x - c[0]) * (x - c[0]) + (y - c[1]) * (y - c[1]) + (z - c[2]) * (z - c[2])));
      },
      mcgolden::kSphereR);
}

// The direction from p to the sphere's centre: the below-iso side of the phantom.
inline meshcheck::P3 towardCentre(const meshcheck::P3& p) {
  const double* c = mcgolden::kSphereCentre;
  return {c[0] - p[0], c[1] - p[1], c[2] - p[2]};
}
