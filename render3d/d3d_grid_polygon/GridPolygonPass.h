// What the whole-grid passes share: the case index of a cube, counting a grid's vertices before
// filling, room in a vertex buffer, and a vertex cut down to a buffer's vertex type.
#pragma once

#include "render3d/d3d_grid_polygon/KSR.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

class CMVB;
class CKSR8PtMarchCube00Basic;

namespace gridpass {

// The threads a whole-grid pass splits its work over: the count set last, or with none set (or
// 0) one per core.
int workerCount();
void setWorkerCount(int n);

// Calls work(begin, end) over contiguous ranges that cover [0, n) in order, at most one per
// worker and none shorter than `grain`; the first range runs on the calling thread.
template <class Work>
void forRanges(int64_t n, int64_t grain, Work&& work) {
  if (n <= 0) return;
  const int64_t parts = std::max<int64_t>(1, std::min<int64_t>(workerCount(), n / std::max<int64_t>(1, grain)));
  if (parts == 1) {
    work(int64_t(0), n);
    return;
  }
  std::vector<std::thread> threads;
  threads.reserve(size_t(parts - 1));
  for (int64_t p = 1; p < parts; ++p)
    threads.emplace_back([&work, p, parts, n] { work(n * p / parts, n * (p + 1) / parts); });
  work(int64_t(0), n / parts);
  for (std::thread& t : threads) t.join();
}

// Bit i set when corner i lies at or below the level (signed; a NaN value is never below).
inline int caseOf(const M3DSRP* const corners[8], double level) {
  int c = 0;
  for (int i = 0; i < 8; ++i)
    if (double(corners[i]->value) <= level) c |= 1 << i;
  return c;
}

// The vertices the marching-cubes table gives the whole grid at `level`, the cubes spanning
// x..x+1, y..y+1, z..z+1 for x < nx-1, y < ny-1, z < nz-1.
int64_t countVertices(const RNDATA4AD& grid, double level);

// One pass over a grid at a level, reading each record's value once: the case (as caseOf) of
// every cube, kept when asked for, cube (x, y, z) at (x (ny-1) + y)(nz-1) + z with 0 standing
// for both cases the surface misses (0 and 255); the vertices the case table gives them all;
// and the grid edges whose two ends lie on different sides.
struct CubeCases {
  std::vector<uint8_t> cases;
  std::vector<int64_t> planeVertices;  // the vertices of the cubes of each plane x (with cubes)
  int64_t vertices = 0;
  int64_t cutEdges = 0;
  // False (the counts made, nothing kept) when the case array cannot be had.
  bool scan(const RNDATA4AD& grid, double level, bool keep);
  // Whether `cases` holds a case for each of the grid's cubes.
  bool covers(const RNDATA4AD& grid) const {
    return grid.nx > 1 && grid.ny > 1 && grid.nz > 1 &&
           cases.size() == size_t((grid.nx - 1) * (grid.ny - 1) * (grid.nz - 1));
  }
};

// Whether the marching-cubes polygoniser's bound cube routine writes nothing for a cube whose
// case has no cut edge (true of its three routines), so that a whole-grid pass may skip such
// cubes; with `setter` also whether its triangle setter gives the case table's vertex count.
bool skipsUncutCubes(const CKSR8PtMarchCube00Basic& poly, bool setter);

// Calls take(x, y, z, case) for every cube of `cases` the surface cuts, in the order x, y, z;
// stops at the first take that gives false. False then, else true.
template <class Take>
bool eachCutCube(const CubeCases& cases, const RNDATA4AD& grid, Take&& take) {
  const int64_t cy = grid.ny - 1, cz = grid.nz - 1;
  const uint8_t* row = cases.cases.data();
  for (int64_t x = 0; x + 1 < grid.nx; ++x)
    for (int64_t y = 0; y < cy; ++y, row += cz) {
      int64_t z = 0;
      for (; z + 8 <= cz; z += 8) {  // eight cubes at a time past the empty ones
        uint64_t word;
        std::memcpy(&word, row + z, 8);
        if (word == 0) continue;
        for (int64_t k = z; k < z + 8; ++k)
          if (row[k] && !take(x, y, k, int(row[k]))) return false;
      }
      for (; z < cz; ++z)
        if (row[z] && !take(x, y, z, int(row[z]))) return false;
    }
  return true;
}

// Bytes of a vertex of type 0..3 (32, 48, 48, 64); 0 for another type.
int strideOf(int type);

// Makes `vb` hold at least `need` vertices of its type, keeping a block that already does;
// vertices used 0. 0 when the block cannot be had.
int makeRoom(CMVB& vb, int64_t need);

// The start of a whole-grid pass into `vb`: vertices used 0; `level` the grid with its iso
// replaced by polygonLevel; the vertices counted and the buffer made to hold them. 1 ready;
// 2 no cubes (or no grid); 0 without a buffer or for a vertex type outside 0..3; -1 when the
// buffer cannot be made.
// With `cases`, the cube cases are kept there from the counting scan (left empty when the array
// cannot be had).
int startPass(const RNDATA4AD* grid, CMVB* vb, RNDATA4AD& level, CubeCases* cases = nullptr);

// Writes the position, normal and colour of `v` (the colour twice for type 3) at `dst`.
void writeVertex(char* dst, int type, const M3DSRP& v);

}  // namespace gridpass
