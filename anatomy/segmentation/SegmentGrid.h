// The voxel grid of the volume being segmented, clamped boxes on it and the 6-connected
// region fill that every growing, filling and connected-marking operation of the point set uses.
// Words are stored x-major: index = (x * ny + y) * nz + z.
#pragma once

#include "afx/Types.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CAnaDataqv;

namespace seggrid {

struct Grid {
  WORD* words = nullptr;
  INT64 nx = 0, ny = 0, nz = 0;

  bool valid() const { return words != nullptr && nx > 0 && ny > 0 && nz > 0; }
  INT64 size() const { return nx * ny * nz; }
  INT64 index(INT64 x, INT64 y, INT64 z) const { return (x * ny + y) * nz + z; }
  bool inside(INT64 x, INT64 y, INT64 z) const {
    return x >= 0 && y >= 0 && z >= 0 && x < nx && y < ny && z < nz;
  }
  WORD& at(INT64 x, INT64 y, INT64 z) const { return words[index(x, y, z)]; }
  void coords(INT64 i, INT64& x, INT64& y, INT64& z) const {
    z = i % nz;
    y = (i / nz) % ny;
    x = i / (nz * ny);
  }
};

// The grid of the volume's words; invalid (words null) without a volume or voxel data.
Grid gridOf(CAnaDataqv* volume);

// A copy of the volume's words, to compare against after an operation; empty without voxels.
std::vector<WORD> snapshot(CAnaDataqv* volume);

// A box with inclusive ends on every axis.
struct Box {
  INT64 x0 = 0, x1 = -1, y0 = 0, y1 = -1, z0 = 0, z1 = -1;

  bool empty() const { return x1 < x0 || y1 < y0 || z1 < z0; }
  bool contains(INT64 x, INT64 y, INT64 z) const {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1 && z >= z0 && z <= z1;
  }
  // The whole grid.
  static Box all(const Grid& g) { return Box{0, g.nx - 1, 0, g.ny - 1, 0, g.nz - 1}; }
  // The bounds put in order and clamped into the grid; empty when the grid is.
  static Box clamped(const Grid& g, INT64 xa, INT64 xb, INT64 ya, INT64 yb, INT64 za, INT64 zb) {
    return clampedEnds(g, std::min(xa, xb), std::max(xa, xb), std::min(ya, yb), std::max(ya, yb), std::min(za, zb),
                       std::max(za, zb));
  }
  // Each bound clamped into its axis, in the order given: a box given backwards stays empty.
  // Empty when the grid is.
  static Box clampedEnds(const Grid& g, INT64 x0, INT64 x1, INT64 y0, INT64 y1, INT64 z0, INT64 z1) {
    auto c = [](INT64 v, INT64 n) { return std::max<INT64>(0, std::min<INT64>(v, n - 1)); };
    if (!g.valid()) return Box{};
    return Box{c(x0, g.nx), c(x1, g.nx), c(y0, g.ny), c(y1, g.ny), c(z0, g.nz), c(z1, g.nz)};
  }
};

// Visits, once each, every voxel inside the box that is 6-connected to a seed through voxels
// that accept(word, index) admits; seeds outside the box or not admitted are skipped. The region
// is walked run by run along z (the fastest axis), which keeps memory access in order: visit is
// called with the word index, a whole run at a time, in no particular order between runs.
// accept is asked before a run is visited, so visit may change the words it is given. The number
// of voxels visited.
template <class Accept, class Visit>
INT64 fill6(const Grid& g, const Box& box, const std::vector<INT64>& seeds, Accept accept, Visit visit) {
  if (!g.valid() || box.empty()) return 0;
  std::vector<std::uint8_t> seen(static_cast<size_t>(g.size()), 0);
  auto open = [&](INT64 i) { return !seen[static_cast<size_t>(i)] && accept(g.words[i], i); };
  const INT64 stepX = g.ny * g.nz, stepY = g.nz;
  std::vector<INT64> pending;
  for (INT64 s : seeds) {
    if (s < 0 || s >= g.size()) continue;
    INT64 x, y, z;
    g.coords(s, x, y, z);
    if (box.contains(x, y, z)) pending.push_back(s);
  }
  INT64 count = 0;
  while (!pending.empty()) {
    const INT64 i = pending.back();
    pending.pop_back();
    if (!open(i)) continue;
    INT64 x, y, z;
    g.coords(i, x, y, z);
    const INT64 row = i - z;
    INT64 z0 = z, z1 = z;
    while (z0 > box.z0 && open(row + z0 - 1)) --z0;
    while (z1 < box.z1 && open(row + z1 + 1)) ++z1;
    for (INT64 k = z0; k <= z1; ++k) seen[static_cast<size_t>(row + k)] = 1;
    // The start of every open run of the four neighbouring rows over z0 .. z1 waits its turn;
    // they are found before this run's words are handed to visit.
    auto scan = [&](INT64 other) {
      bool inside = false;
      for (INT64 k = z0; k <= z1; ++k) {
        const bool now = open(other + k);
        if (now && !inside) pending.push_back(other + k);
        inside = now;
      }
    };
    if (x > box.x0) scan(row - stepX);
    if (x < box.x1) scan(row + stepX);
    if (y > box.y0) scan(row - stepY);
    if (y < box.y1) scan(row + stepY);
    for (INT64 k = z0; k <= z1; ++k) visit(row + k);
    count += z1 - z0 + 1;
  }
  return count;
}

}  // namespace seggrid
