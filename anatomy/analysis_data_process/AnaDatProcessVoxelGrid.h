// Voxel loops of the bio-image processor (32-bit words), written for any word type: axis
// exchanges, mirrors, the empty border and the three neighbour means on a grid whose voxel
// (x, y, z) of sizes d lies at (x * d[1] + y) * d[2] + z. The volume processor (16-bit words)
// computes the same results with its own blocked transposes and running-sum means, which its
// large volumes need.
#pragma once

#include "afx/Types.h"
#include "ui/Progress.h"

#include <algorithm>
#include <utility>

namespace voxelgrid {

// out (sizes d with d[a] and d[b] exchanged) receives in with axes a and b exchanged. The
// progress moves to x for every x plane of the source.
template <class W>
void exchangeAxes(const W* in, W* out, const INT64 d[3], int a, int b, CProgressqv& progress) {
  INT64 nd[3] = {d[0], d[1], d[2]};
  std::swap(nd[a], nd[b]);
  // Old axis k lands on new axis k, with a and b exchanged.
  INT64 stride[3] = {nd[1] * nd[2], nd[2], 1};
  std::swap(stride[a], stride[b]);
  for (INT64 x = 0; x < d[0]; ++x) {
    progress.setPosition(static_cast<int>(x));
    for (INT64 y = 0; y < d[1]; ++y) {
      const W* row = in + (x * d[1] + y) * d[2];
      W* base = out + x * stride[0] + y * stride[1];
      for (INT64 z = 0; z < d[2]; ++z) base[z * stride[2]] = row[z];
    }
  }
}

// out (sizes d) receives in mirrored along one axis: c becomes d[axis] - 1 - c.
template <class W>
void reverseAxis(const W* in, W* out, const INT64 d[3], int axis, CProgressqv& progress) {
  for (INT64 x = 0; x < d[0]; ++x) {
    progress.setPosition(static_cast<int>(x));
    const INT64 tx = axis == 0 ? d[0] - 1 - x : x;
    for (INT64 y = 0; y < d[1]; ++y) {
      const INT64 ty = axis == 1 ? d[1] - 1 - y : y;
      const W* row = in + (x * d[1] + y) * d[2];
      W* target = out + (tx * d[1] + ty) * d[2];
      if (axis == 2)
        for (INT64 z = 0; z < d[2]; ++z) target[d[2] - 1 - z] = row[z];
      else
        std::copy_n(row, d[2], target);
    }
  }
}

// Copies in (sizes d) into the zero-filled out of sizes d + 2 * border, shifted by border on
// every axis.
template <class W>
void padBorder(const W* in, W* out, const INT64 d[3], INT64 border) {
  const INT64 py = d[1] + 2 * border, pz = d[2] + 2 * border;
  for (INT64 x = 0; x < d[0]; ++x)
    for (INT64 y = 0; y < d[1]; ++y)
      std::copy_n(in + (x * d[1] + y) * d[2], d[2], out + ((x + border) * py + y + border) * pz + border);
}

// The inclusive bounds of half width n around one voxel, clipped to the grid.
struct Bounds {
  INT64 lo[3], hi[3];
};

// Runs voxel(x, y, z, bounds) for every voxel of the grid and stores its result in out; the
// progress moves to x after every x plane. A negative n counts as 0.
template <class W, class F>
void eachNeighbourhood(W* out, const INT64 d[3], INT64 n, CProgressqv& progress, F&& voxel) {
  n = std::max<INT64>(n, 0);
  Bounds b{};
  for (INT64 x = 0; x < d[0]; ++x) {
    b.lo[0] = std::max<INT64>(x - n, 0);
    b.hi[0] = std::min(x + n, d[0] - 1);
    for (INT64 y = 0; y < d[1]; ++y) {
      b.lo[1] = std::max<INT64>(y - n, 0);
      b.hi[1] = std::min(y + n, d[1] - 1);
      for (INT64 z = 0; z < d[2]; ++z) {
        b.lo[2] = std::max<INT64>(z - n, 0);
        b.hi[2] = std::min(z + n, d[2] - 1);
        out[(x * d[1] + y) * d[2] + z] = voxel(x, y, z, b);
      }
    }
    progress.setPosition(static_cast<int>(x));
  }
}

template <class W>
double cubeSum(const W* in, const INT64 d[3], const Bounds& b, W greyMask) {
  double sum = 0;
  for (INT64 i = b.lo[0]; i <= b.hi[0]; ++i)
    for (INT64 j = b.lo[1]; j <= b.hi[1]; ++j)
      for (INT64 k = b.lo[2]; k <= b.hi[2]; ++k) sum += in[(i * d[1] + j) * d[2] + k] & greyMask;
  return sum;
}

inline INT64 cubeCount(const Bounds& b) {
  return (b.hi[0] - b.lo[0] + 1) * (b.hi[1] - b.lo[1] + 1) * (b.hi[2] - b.lo[2] + 1);
}

// The mean grey of the voxel and the three symmetric axis lines of half width n through it
// (each line holding the voxel again); neighbours outside the grid are skipped.
template <class W>
void neighbourMeanCross(const W* in, W* out, const INT64 d[3], INT64 n, W greyMask, CProgressqv& progress) {
  eachNeighbourhood(out, d, n, progress, [&](INT64 x, INT64 y, INT64 z, const Bounds& b) {
    double sum = in[(x * d[1] + y) * d[2] + z] & greyMask;
    for (INT64 i = b.lo[0]; i <= b.hi[0]; ++i) sum += in[(i * d[1] + y) * d[2] + z] & greyMask;
    for (INT64 j = b.lo[1]; j <= b.hi[1]; ++j) sum += in[(x * d[1] + j) * d[2] + z] & greyMask;
    for (INT64 k = b.lo[2]; k <= b.hi[2]; ++k) sum += in[(x * d[1] + y) * d[2] + k] & greyMask;
    const INT64 count = 1 + (b.hi[0] - b.lo[0] + 1) + (b.hi[1] - b.lo[1] + 1) + (b.hi[2] - b.lo[2] + 1);
    return static_cast<W>(sum / static_cast<double>(count));
  });
}

// Voxels whose grey is below the threshold become the mean grey of the cube of half width n;
// the others keep their whole word.
template <class W>
void neighbourMeanCubeBelow(const W* in, W* out, const INT64 d[3], INT64 n, W threshold, W greyMask,
                            CProgressqv& progress) {
  eachNeighbourhood(out, d, n, progress, [&](INT64 x, INT64 y, INT64 z, const Bounds& b) {
    const W word = in[(x * d[1] + y) * d[2] + z];
    if (static_cast<W>(word & greyMask) >= threshold) return word;
    return static_cast<W>(cubeSum(in, d, b, greyMask) / static_cast<double>(cubeCount(b)));
  });
}

// The mean grey of the voxel and the cube of half width n around it (the voxel counted twice).
template <class W>
void neighbourMeanCube(const W* in, W* out, const INT64 d[3], INT64 n, W greyMask, CProgressqv& progress) {
  eachNeighbourhood(out, d, n, progress, [&](INT64 x, INT64 y, INT64 z, const Bounds& b) {
    const double sum = (in[(x * d[1] + y) * d[2] + z] & greyMask) + cubeSum(in, d, b, greyMask);
    return static_cast<W>(sum / static_cast<double>(1 + cubeCount(b)));
  });
}

}  // namespace voxelgrid
