// Small source images for the renderer tests: a grid of voxels with given values, step 10 and
// origin 0, one time slice, and the expected node colours of table entries.
#pragma once

#include "render3d/d3d_11/D3DIndex2Color.h"
#include "render3d/d3d_grid_polygon/KSR.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace srcimgtest {

// An image of nx x ny x nz voxels with `values` values each, from `data` in voxel order, cuts
// -1 and 1, range -10 .. 10, display limits -8 and 8, colour mode 2.
inline std::unique_ptr<CVolumSourcImagqv> image(int64_t nx, int64_t ny, int64_t nz, int64_t values,
                                                const std::vector<double>& data) {
  auto s = std::make_unique<CVolumSourcImagqv>();
  double* block = new double[size_t(nx * ny * nz * values)]();
  std::copy(data.begin(), data.end(), block);
  EXPECT_EQ(s->setSamTimVxlData(1, nx, ny, nz, values, block), 1);
  s->stepX = s->stepY = s->stepZ = 10;
  s->setSAMstep(10);
  for (int c = 0; c < 3; ++c) {
    s->cutPos[c] = 1;
    s->cutNeg[c] = -1;
    s->compMax[c] = 10;
    s->compMin[c] = -10;
    s->showHigh[c] = 8;
    s->showLow[c] = -8;
    s->colorScaleRatio[c] = 1;
    s->showComp[c] = 0;
  }
  s->viewMode = 0;
  s->colorMode = 2;
  s->hideSelectRegion = 0;
  return s;
}

using Rgba = std::array<float, 4>;

inline Rgba rgba255(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
inline Rgba rgba255(d3dcolour::Rgb c) { return rgba255(c.r, c.g, c.b); }
inline Rgba colorOf(const M3DSRP& n) { return {n.color.x, n.color.y, n.color.z, n.color.w}; }

}  // namespace srcimgtest
