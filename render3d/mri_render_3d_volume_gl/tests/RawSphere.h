// The raw grey sphere of scripts/make_volume_point_goldens.py (radius 20 about (31.5, 31.5,
// 31.5) in a 64^3 cube, grey 1000 + 40 z) and the check of a drawing of it, read back at one
// voxel per pixel, against the NumPy reference.
#pragma once

#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"

#include <gtest/gtest.h>

#include <string>

#include "render3d/mri_render_3d_volume_gl/tests/data/RawSphereGoldens.inc"

namespace volgltest {

constexpr int kRawSphereSize = 64;

// The sphere into `v`, shown from grey 1 up so that the background stays undrawn.
inline void fillRawSphere(CAnaDataqv& v) {
  const double c = 31.5;
  fillVolume(v, kRawSphereSize, kRawSphereSize, kRawSphereSize, [&](INT64 x, INT64 y, INT64 z) {
    const bool inside = (x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c) <= 400.0;
    return (unsigned short)(inside ? 1000 + 40 * z : 0);
  });
  v.visibleMin3D = 1;
}

// The target's last read equals the reference exactly: the pixels drawn, the mask and every
// pixel's grey. `what` names the drawing in a failure.
inline void expectRawSphere(const Target& target, const std::string& what = "") {
  int drawn = 0, maskMismatches = 0, greyMismatches = 0;
  for (int y = 0; y < kRawSphereSize; ++y)
    for (int x = 0; x < kRawSphereSize; ++x) {
      const auto p = target.pixel(x, y);
      const bool on = p[0] != 0 || p[1] != 0 || p[2] != 0;
      drawn += on;
      maskMismatches += on != (kRawSphere[y][x] != 0);
      greyMismatches += p[0] != kRawSphere[y][x] || p[1] != kRawSphere[y][x] || p[2] != kRawSphere[y][x];
    }
  EXPECT_EQ(drawn, kRawSphereDrawn) << what;
  EXPECT_EQ(maskMismatches, 0) << what;
  EXPECT_EQ(greyMismatches, 0) << what;
}

}  // namespace volgltest
