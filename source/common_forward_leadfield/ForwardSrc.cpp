// Source positions from a grid or from virtual sensors.
#include "source/common_forward_leadfield/ForwardSrc.h"

#include "afx/MessageBox.h"
#include "outside/matrix/AryVctMtxBasic.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <algorithm>
#include <cstring>

// The member defaults are in place before the assignment runs, so it finds a null pos and zero
// sizes and has nothing to free.
CForwardSrc::CForwardSrc(const CForwardSrc& other) { *this = other; }

CForwardSrc& CForwardSrc::operator=(const CForwardSrc& other) {
  if (this == &other) return *this;
  grid = other.grid;
  fromGrid = other.fromGrid;
  if (other.pos == nullptr) {
    cleanPos();
    // The column count is kept even without positions, because setVirtSnsPos and updateGrid2Src
    // take the wanted width from it.
    numCol = other.numCol;
    return *this;
  }
  if (!checkInitSrc(other.numSrc, other.numCol)) return *this;
  // Rows are copied one by one through their own pointers, so nothing here depends on how they lie
  // in memory relative to each other.
  for (int64_t i = 0; i < numSrc; ++i) std::memcpy(pos[i], other.pos[i], static_cast<size_t>(numCol) * sizeof(double));
  return *this;
}

CForwardSrc::~CForwardSrc() { cleanPos(); }

int CForwardSrc::cleanPos() {
  // The sizes are passed to the release, so they may be zeroed only after it. checkInitSrc relies
  // on pos being null from here on.
  CAryVctMtxBasic::freeMatrix2D(&pos, numSrc, numCol);
  numSrc = numCol = 0;
  return 1;
}

int CForwardSrc::checkInitSrc(int64_t rows, int64_t cols) {
  // This comes before the size test, so a request for 0 rows also frees what is held.
  if (rows != numSrc || cols != numCol) cleanPos();
  if (rows <= 0 || cols <= 0) return 0;
  if (pos != nullptr) return 1;
  pos = CAryVctMtxBasic::newMatrix2D(rows, cols, true);
  if (pos == nullptr) return 0;
  numSrc = rows;
  numCol = cols;
  return 1;
}

int CForwardSrc::setVirtSnsPos(CVirtSnsPOXlistqv* list, int64_t n) {
  if (list == nullptr || list->GetSize() == 0) return 0;
  // The width is read before checkInitSrc, which may reset numCol to 0. A fresh object gets 3
  // columns and a width of 4 is kept.
  const int64_t cols = std::clamp<int64_t>(numCol, 3, 4);
  if (!checkInitSrc(list->GetSize(), cols)) return 0;
  n = std::clamp<int64_t>(n, 1, numCol);
  for (int64_t i = 0; i < numSrc; ++i) {
    const CVirtSnsParamqv* item = list->elementAt(static_cast<INT_PTR>(i));
    if (item == nullptr) return 0;
    for (int64_t k = 0; k < n; ++k) pos[i][k] = item->location[k];
  }
  fromGrid = 0;
  return 1;
}

int CForwardSrc::updateGrid2Src() {
  CGrid3D g = grid;
  const int64_t n = g.getTotalGrid();
  // An empty grid returns before the positions are touched, so rows and fromGrid from an earlier
  // fill stay.
  if (n <= 0) {
    AfxMessageBox("Please initialize grid first!", MB_OK);
    return 0;
  }
  if (!checkInitSrc(n, std::max<int64_t>(numCol, 3))) return 0;
  int64_t row = 0;
  double x = grid.startX;
  for (int64_t i = 0; i < grid.width; ++i, x += grid.step) {
    double y = grid.startY;
    for (int64_t j = 0; j < grid.height; ++j, y += grid.step) {
      double z = grid.startZ;
      // The row equals (i * height + j) * depth + k. For 2 x 2 x 2 points from 0 with step 5, row
      // 1 is (0, 0, 5), row 2 (0, 5, 0) and row 4 (5, 0, 0). A fourth column is not written.
      for (int64_t k = 0; k < grid.depth; ++k, z += grid.step, ++row) {
        pos[row][0] = x;
        pos[row][1] = y;
        pos[row][2] = z;
      }
    }
  }
  // The far corner as the accumulation leaves it after the last increment of each axis.
  double ex = grid.startX, ey = grid.startY, ez = grid.startZ;
  // The corner lies one step past the last point: two points at 0 and 5 end at 10.
  for (int64_t i = 0; i < grid.width; ++i) ex += grid.step;
  for (int64_t j = 0; j < grid.height; ++j) ey += grid.step;
  for (int64_t k = 0; k < grid.depth; ++k) ez += grid.step;
  grid.endX = ex;
  grid.endY = ey;
  grid.endZ = ez;
  grid.total = n;
  fromGrid = 1;
  return 1;
}

int64_t CForwardSrcqv::setGridWHDxyzs(int64_t width, int64_t height, int64_t depth, double startX, double startY,
                                      double startZ, double step) {
  grid.width = width;
  grid.height = height;
  grid.depth = depth;
  grid.startX = startX;
  grid.startY = startY;
  grid.startZ = startZ;
  grid.step = step;
  grid.endX = grid.endY = grid.endZ = 0.0;
  grid.total = 0;
  return updateGrid2Src();
}

int64_t CForwardSrcqv::setGrid(const CGrid3D* source) {
  if (source == nullptr) return 0;
  grid = *source;
  return updateGrid2Src();
}
