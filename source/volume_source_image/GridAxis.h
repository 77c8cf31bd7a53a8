// Millimetre positions along one axis of a regular voxel grid to voxel indices: the arithmetic
// the source image and the network image coordinate layers share.
#pragma once

#include "core/geometry/Sphere.h"

#include <cmath>
#include <cstdint>

class C3DSelectqv;

enum class GridAxisRule {
  Truncate,  // (position - origin) / step truncated toward zero
  Nearest,   // the voxel whose centre (origin + index * step) lies nearest
};

// The index of a position along an axis of n voxels, brought into 0 .. n - 1 (0 when n < 1).
// inside is cleared when the index had to be brought in; a quotient that is not a number
// (a zero step at the origin) and an axis without voxels count as outside.
inline int64_t gridAxisIndex(double position, double origin, double step, int64_t n, GridAxisRule rule, bool& inside) {
  const double q = (position - origin) / step;
  const double r = rule == GridAxisRule::Nearest ? std::floor(q + 0.5) : std::trunc(q);
  if (!(r >= 0)) {
    inside = false;
    return 0;
  }
  if (r >= static_cast<double>(n)) {
    inside = false;
    return n > 0 ? n - 1 : 0;
  }
  return static_cast<int64_t>(r);
}

// A regular grid: millimetre position of voxel (0, 0, 0), the step and the voxel count per axis.
struct GridFrame {
  double origin[3];
  double step[3];
  int64_t size[3];
};

// The selection box's extent in voxel indices, each brought into the grid.
void gridSelectionVoxels(const C3DSelectqv& box, const GridFrame& grid, GridAxisRule rule, int64_t& xFrom, int64_t& xTo,
                         int64_t& yFrom, int64_t& yTo, int64_t& zFrom, int64_t& zTo);

// The millimetre position of voxel index i along an axis.
inline double gridVoxelMm(int64_t i, double step, double origin) { return static_cast<double>(i) * step + origin; }
// The origin that centres n voxels of step on 0.
inline double gridCentredStart(int64_t n, double step) { return -static_cast<double>(n) * step / 2; }
// The mean of the three half extents of the ranges (start, end) along y, x and z.
inline double gridMeanHalfExtent(const double* rangeX, const double* rangeY, const double* rangeZ) {
  return (std::fabs((rangeY[1] - rangeY[0]) / 2) + std::fabs((rangeX[1] - rangeX[0]) / 2) +
          std::fabs((rangeZ[1] - rangeZ[0]) / 2)) /
         3;
}
// A sphere's centre used as a triple (the images keep their origin and rotation so). Returns 1.
inline int setSphereCentre(CSphereqv& sphere, double x, double y, double z) {
  sphere.centreX = x;
  sphere.centreY = y;
  sphere.centreZ = z;
  return 1;
}
inline int getSphereCentre(const CSphereqv& sphere, double& x, double& y, double& z) {
  x = sphere.centreX;
  y = sphere.centreY;
  z = sphere.centreZ;
  return 1;
}

// Corner `end` (0 the start, 1 the end) of a grid box given by its three axis ranges
// (value 0 the start, value 1 the end of each).
inline void gridBoxCorner(const double* rx, const double* ry, const double* rz, int end, double& x, double& y,
                          double& z) {
  x = rx[end];
  y = ry[end];
  z = rz[end];
}
inline void setGridBoxCorner(double* rx, double* ry, double* rz, int end, double x, double y, double z) {
  rx[end] = x;
  ry[end] = y;
  rz[end] = z;
}
