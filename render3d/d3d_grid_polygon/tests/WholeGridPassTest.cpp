// The whole-grid passes against the per-record and per-cube routines they are built from: the
// gradient normals of the whole grid against each record's stencil, and the drivers' meshes
// against a cube-by-cube walk. The results must agree bit for bit.
#include "render3d/d3d_grid_polygon/tests/MeshChecks.h"
#include "render3d/d3d_grid_polygon/tests/NmlAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using meshcheck::Grid;

struct StencilAccess : NmlAccess {
  using CKSRNml01GD::getNmlFace;
};

// Noise in [-2, 2) with plateaus (whole numbers on some rows) and zero differences, so that
// signed zeros, ties and clamps all occur.
float noiseAt(int64_t x, int64_t y, int64_t z) {
  uint32_t s = uint32_t((x * 73856093) ^ (y * 19349663) ^ (z * 83492791));
  s = s * 1103515245u + 12345u;
  const float u = float(s >> 8) / 16777216.0f * 4.0f - 2.0f;
  return (y % 3 == 0) ? std::round(u) : u;
}

}  // namespace

// The whole-grid pass gives every record the bits its own stencil (or face rule) gives it, for
// every stencil, clamp mode and weight, on grids thin along each axis too.
TEST(WholeGridPass, GradientNormalsMatchTheRecordStencils) {
  struct Shape {
    int64_t nx, ny, nz;
  };
  // The last two are long along z, so the interior goes in several bands of rows.
  const Shape shapes[] = {{7, 6, 9}, {3, 5, 4}, {2, 6, 5}, {6, 1, 5}, {5, 4, 3}, {4, 5, 2048}, {3, 9, 1500}};
  for (const Shape& sh : shapes)
    for (int mode = 0; mode < 4; ++mode)
      for (int cut = 0; cut < 4; ++cut) {
        Grid fast(sh.nx, sh.ny, sh.nz, noiseAt, 0.0);
        fast.rec.dVoxel[0] = 0.5;
        fast.rec.dVoxel[1] = 2.0;
        fast.rec.dVoxel[2] = 1.0 / 3.0;
        fast.rec.dLow = -0.75;
        fast.rec.dHigh = 1.25;
        Grid slow = fast;
        slow.rec.pData = slow.points.data();
        fast.points[3].value = std::numeric_limits<float>::quiet_NaN();
        slow.points[3].value = std::numeric_limits<float>::quiet_NaN();

        StencilAccess n;
        n.m_nGrdNmlMode = mode;
        n.m_nCutMode = cut;
        ASSERT_EQ(n.computeNmlDataGrd(&fast.rec), 1);

        StencilAccess ref = n;
        const RNDATA4AD& g = slow.rec;
        const float low = float(g.dLow), high = float(g.dHigh);
        for (int64_t x = 0; x < g.nx; ++x)
          for (int64_t y = 0; y < g.ny; ++y)
            for (int64_t z = 0; z < g.nz; ++z) {
              const bool face = x == 0 || y == 0 || z == 0 || x == g.nx - 1 || y == g.ny - 1 || z == g.nz - 1;
              if (face)
                ref.getNmlFace(g, x, y, z, low, high);
              else if (mode == 1)
                ref.getNmlStd(g.pData, x, y, z, g.ny * g.nz, g.nz);
              else if (mode == 2)
                ref.getNmlPro(g.pData, x, y, z, g.ny * g.nz, g.nz, low, high);
              else
                ref.getNmlBsc(g.pData, x, y, z, g.ny * g.nz, g.nz);
            }
        for (size_t i = 0; i < fast.points.size(); ++i)
          ASSERT_EQ(std::memcmp(&fast.points[i].normal, &slow.points[i].normal, 16), 0)
              << "stencil " << mode << " cut " << cut << " record " << i;
      }
}
