// Beside the sphere phantom: the 14^3 noise volume of the marching-cubes goldens, an integer
// volume, and the soup a pass wrote to a buffer.
#pragma once

#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/tests/MeshChecks.h"
#include "render3d/d3d_grid_polygon/tests/SpherePhantom.h"
#include "render3d/d3d_grid_polygon/tests/data/MarchingCubesGoldens.inc"

#include <algorithm>
#include <cmath>
#include <vector>

namespace meshcheck {

// Uniform noise with a border above the level, so that every surface is closed.
inline Grid noiseVolume() {
  const int n = mcgolden::kNoiseN;
  return Grid(
      n, n, n, [&](int64_t x, int64_t y, int64_t z) { return mcgolden::kNoise[(x * n + y) * n + z]; },
      mcgolden::kNoiseIso);
}

// A bright ball of whole-number 12-bit grey around the sphere's centre, iso 1000: the below-iso
// side is the outside.
inline Grid integerBall() {
  const double* c = mcgolden::kSphereCentre;
  return Grid(
      mcgolden::kSphereN, mcgolden::kSphereN, mcgolden::kSphereN,
      [&](int64_t x, int64_t y, int64_t z) {
        const double d = std::sqrt((x - c[0]) * (x - c[0]) + (y - c[1]) * (y - c[1]) + (z - c[2]) * (z - c[2]));
        return float(std::lround(std::max(0.0, 2000.0 - 100.0 * d)));
      },
      1000.0);
}

// The positions of the vertices used in vb.
inline std::vector<P3> soupOf(const CMVBqv& vb) {
  std::vector<P3> soup;
  const int stride = vb.getMVBStride();
  for (int64_t i = 0; i < vb.m_nVtxUsed; ++i) {
    const float* v = reinterpret_cast<const float*>(static_cast<const char*>(vb.m_pBuf) + i * stride);
    soup.push_back({v[0], v[1], v[2]});
  }
  return soup;
}

}  // namespace meshcheck
