// The source positions of a forward model: the points of a grid (z fastest, then y, then x)
// or the positions of a list of virtual sensors, one row of 3 or 4 values per source, in
// millimetres of the head frame as the caller gives them.
#pragma once

#include "source/common_forward_leadfield/Grid3D.h"

#include <cstdint>

class CVirtSnsPOXlistqv;

class CForwardSrc {
 public:
  CForwardSrc() = default;
  // Copies are deep: each object owns its own positions (a copy that cannot get the memory
  // holds none).
  CForwardSrc(const CForwardSrc& other);
  CForwardSrc& operator=(const CForwardSrc& other);
  ~CForwardSrc();

  // Frees the positions; numSrc and numCol 0. Returns 1.
  int cleanPos();
  // Makes the positions exactly rows x cols: a different size frees them first; the same size
  // keeps them and their values; new ones are zero. 0 for a size below 1 or a failed
  // allocation (then no positions).
  int checkInitSrc(int64_t rows, int64_t cols);
  // One row per virtual sensor of the list, its first n location values (n is clamped into
  // 1 .. numCol); fromGrid 0. 0 for a null or empty list, a null item (rows already written
  // stay) or a failed allocation.
  int setVirtSnsPos(CVirtSnsPOXlistqv* list, int64_t n);
  int64_t getTotalSrc() const { return numSrc; }
  // One row per grid point, the coordinates accumulated by repeated addition of the step; the
  // far corner, total and fromGrid 1. An empty grid: "Please initialize grid first!" and 0.
  int updateGrid2Src();

  CGrid3D grid;
  int64_t numSrc = 0;
  int64_t numCol = 0;      // 3 (x, y, z) or 4
  double** pos = nullptr;  // numSrc x numCol, owned
  int fromGrid = 0;        // 1 filled from the grid, 0 from virtual sensors
};

class CForwardSrcqv : public CForwardSrc {
 public:
  CGrid3D* getGrid3D() { return &grid; }
  // Stores the seven grid values (the far corner and total 0), then updateGrid2Src.
  int64_t setGridWHDxyzs(int64_t width, int64_t height, int64_t depth, double startX, double startY, double startZ,
                         double step);
  // Copies all grid members, then updateGrid2Src; 0 for null.
  int64_t setGrid(const CGrid3D* source);
};
