// The voxel grid of the volume being segmented, clamped boxes on it and the 6-connected queue
// fill that every growing, filling and connected-marking operation of the point set uses.
// Words are stored x-major: index = (x * ny + y) * nz + z.
#pragma once

#include "afx/Types.h"

#include <algorithm>
#include <cstdint>
#include <deque>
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
    auto c = [](INT64 v, INT64 n) { return std::max<INT64>(0, std::min<INT64>(v, n - 1)); };
    if (!g.valid()) return Box{};
    return Box{c(std::min(xa, xb), g.nx), c(std::max(xa, xb), g.nx), c(std::min(ya, yb), g.ny),
               c(std::max(ya, yb), g.ny), c(std::min(za, zb), g.nz), c(std::max(za, zb), g.nz)};
  }
};

// Visits, once each, every voxel inside the box that is 6-connected to a seed through voxels
// that accept(word, index) admits; seeds outside the box or not admitted are skipped. visit is
// called with the word index in breadth-first order. The number of voxels visited.
template <class Accept, class Visit>
INT64 fill6(const Grid& g, const Box& box, const std::vector<INT64>& seeds, Accept accept, Visit visit) {
  if (!g.valid() || box.empty()) return 0;
  std::vector<std::uint8_t> seen(static_cast<size_t>(g.size()), 0);
  std::deque<INT64> queue;
  auto push = [&](INT64 x, INT64 y, INT64 z) {
    if (!box.contains(x, y, z)) return;
    const INT64 i = g.index(x, y, z);
    if (seen[static_cast<size_t>(i)] || !accept(g.words[i], i)) return;
    seen[static_cast<size_t>(i)] = 1;
    queue.push_back(i);
  };
  for (INT64 s : seeds) {
    if (s < 0 || s >= g.size()) continue;
    INT64 x, y, z;
    g.coords(s, x, y, z);
    push(x, y, z);
  }
  INT64 count = 0;
  while (!queue.empty()) {
    const INT64 i = queue.front();
    queue.pop_front();
    visit(i);
    ++count;
    INT64 x, y, z;
    g.coords(i, x, y, z);
    push(x - 1, y, z);
    push(x + 1, y, z);
    push(x, y - 1, z);
    push(x, y + 1, z);
    push(x, y, z - 1);
    push(x, y, z + 1);
  }
  return count;
}

}  // namespace seggrid
