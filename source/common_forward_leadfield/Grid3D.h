// A regular cubic grid of source points: counts along x, y and z, the first point, one step,
// the far corner and the number of points. Also used as a bounding box (start and end corners).
#pragma once

#include <cstdint>

class CGrid3D {
 public:
  // All members 0; returns 1.
  int reset();
  // width x height x depth, stored in total (0 when a count is negative or the product does
  // not fit).
  int64_t getTotalGrid();
  // Of the full extents end - start along x, y and z: kind 0 the smallest, 1 the mean, 2 the
  // largest; 0.0 for any other kind.
  double getRadiusMin0Mean1Max2(int kind) const;

  int64_t width = 0;   // points along x
  int64_t height = 0;  // points along y
  int64_t depth = 0;   // points along z
  double startX = 0.0;
  double startY = 0.0;
  double startZ = 0.0;
  double step = 0.0;  // the same along all three axes
  double endX = 0.0;  // start + count x step: one step beyond the last point
  double endY = 0.0;
  double endZ = 0.0;
  int64_t total = 0;
};
