// A 6-connected fill that visits the same voxels as seggrid::fill6 but works on runs along z
// (the contiguous axis of the words). One pass in word order cuts every row of the box into
// runs of admitted voxels and joins each run with the runs it overlaps in the rows (x, y-1) and
// (x-1, y) (union-find); the components that hold a seed are then visited run by run. Memory is
// read in order, once, which a voxel-by-voxel queue on a whole-head volume does not do.
#pragma once

#include "anatomy/segmentation/SegmentGrid.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace mark3dfill {

// Visits, once each, every voxel inside the box that is 6-connected to a seed through open
// voxels, in word order. classify(word, index) tells each voxel of the box, once and before any
// visit: 0 closed, 1 open, 2 open and a seed. The number of voxels visited.
template <class Classify, class Visit>
INT64 spanFill6Classified(const seggrid::Grid& g, const seggrid::Box& box, Classify classify, Visit visit) {
  if (!g.valid() || box.empty()) return 0;
  using Id = std::uint32_t;
  const INT64 bx = box.x1 - box.x0 + 1, by = box.y1 - box.y0 + 1;
  // A box of more runs than an Id can count, or of rows longer than a run can hold, is left
  // to the queue fill.
  if ((box.z1 - box.z0 + 2) / 2 * bx * by >= static_cast<INT64>(std::numeric_limits<Id>::max()) ||
      box.z1 >= std::numeric_limits<std::int32_t>::max()) {
    std::vector<INT64> seeds;
    for (INT64 x = box.x0; x <= box.x1; ++x)
      for (INT64 y = box.y0; y <= box.y1; ++y)
        for (INT64 z = box.z0; z <= box.z1; ++z) {
          const INT64 i = g.index(x, y, z);
          if (classify(g.words[i], i) == 2) seeds.push_back(i);
        }
    return seggrid::fill6(g, box, seeds, [&](WORD w, INT64 i) { return classify(w, i) != 0; }, visit);
  }
  struct Run {
    std::int32_t z0, z1;  // inclusive
  };
  std::vector<Run> runs;
  std::vector<Id> parent;
  std::vector<std::uint8_t> held;  // a run with a seed; after the pass, also the root of its component
  std::vector<size_t> rowStart(static_cast<size_t>(bx * by) + 1, 0);
  // Room for runs of eight voxels on average, so that most boxes never move their runs.
  const size_t room = static_cast<size_t>(std::min(bx * by * ((box.z1 - box.z0) / 8 + 1), g.size() / 2 + 1));
  runs.reserve(room);
  parent.reserve(room);
  held.reserve(room);
  auto find = [&](Id a) {
    while (parent[a] != a) a = parent[a] = parent[parent[a]];
    return a;
  };
  auto unite = [&](Id a, Id b) {
    a = find(a), b = find(b);
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  };
  // Joins the runs first .. runs.size()-1 of the current row with the overlapping runs of the
  // row that starts at run p0 and ends before p1.
  auto joinRow = [&](size_t first, size_t p0, size_t p1) {
    size_t j = p0;
    for (size_t k = first; k < runs.size(); ++k) {
      while (j < p1 && runs[j].z1 < runs[k].z0) ++j;
      for (size_t i = j; i < p1 && runs[i].z0 <= runs[k].z1; ++i) unite(static_cast<Id>(k), static_cast<Id>(i));
    }
  };
  for (INT64 xr = 0; xr < bx; ++xr)
    for (INT64 yr = 0; yr < by; ++yr) {
      const size_t r = static_cast<size_t>(xr * by + yr);
      const size_t first = runs.size();
      rowStart[r] = first;
      const INT64 base = g.index(box.x0 + xr, box.y0 + yr, 0);
      for (INT64 z = box.z0; z <= box.z1; ++z) {
        int c = classify(g.words[base + z], base + z);
        if (c == 0) continue;
        const INT64 z0 = z;
        bool seeded = c == 2;
        while (z < box.z1 && (c = classify(g.words[base + z + 1], base + z + 1)) != 0) {
          seeded = seeded || c == 2;
          ++z;
        }
        parent.push_back(static_cast<Id>(runs.size()));
        runs.push_back(Run{static_cast<std::int32_t>(z0), static_cast<std::int32_t>(z)});
        held.push_back(seeded ? 1 : 0);
      }
      if (yr > 0) joinRow(first, rowStart[r - 1], first);
      if (xr > 0) joinRow(first, rowStart[r - static_cast<size_t>(by)], rowStart[r - static_cast<size_t>(by) + 1]);
    }
  rowStart.back() = runs.size();
  // Every run's parent becomes its root (a root is the lowest run of its component, so the
  // parents of lower runs are roots already), and the roots of seeded runs are held.
  bool any = false;
  for (size_t k = 0; k < runs.size(); ++k) {
    parent[k] = parent[parent[k]];
    if (held[k]) held[parent[k]] = 1, any = true;
  }
  if (!any) return 0;
  INT64 count = 0;
  for (INT64 xr = 0; xr < bx; ++xr)
    for (INT64 yr = 0; yr < by; ++yr) {
      const size_t r = static_cast<size_t>(xr * by + yr);
      const INT64 base = g.index(box.x0 + xr, box.y0 + yr, 0);
      for (size_t k = rowStart[r]; k < rowStart[r + 1]; ++k) {
        if (!held[parent[k]]) continue;
        for (INT64 z = runs[k].z0; z <= runs[k].z1; ++z) visit(base + z);
        count += runs[k].z1 - runs[k].z0 + 1;
      }
    }
  return count;
}

// The form of seggrid::fill6: the seeds listed (those outside the box or not admitted are
// skipped) through the voxels accept(word, index) admits.
template <class Accept, class Visit>
INT64 spanFill6(const seggrid::Grid& g, const seggrid::Box& box, const std::vector<INT64>& seeds, Accept accept,
                Visit visit) {
  if (!g.valid()) return 0;
  std::vector<std::uint8_t> seed(static_cast<size_t>(g.size()), 0);
  for (INT64 s : seeds)
    if (s >= 0 && s < g.size()) seed[static_cast<size_t>(s)] = 1;
  return spanFill6Classified(
      g, box, [&](WORD w, INT64 i) { return accept(w, i) ? 1 + seed[static_cast<size_t>(i)] : 0; }, visit);
}

}  // namespace mark3dfill
