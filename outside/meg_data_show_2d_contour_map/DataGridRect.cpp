// The arrays of the sensor-to-grid container: one block per kind of cell data, with a column
// table into it, so that a grid is a handful of allocations whatever its size.
#include "outside/meg_data_show_2d_contour_map/DataGridRect.h"

#include <cstddef>
#include <new>

namespace {

// A column table over one block of columns x rows cells; null without memory.
template <class T>
T** makeColumns(int columns, int rows) {
  const size_t n = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  // The trailing parentheses value-initialize the cells, so plain doubles start at zero.
  T* block = new (std::nothrow) T[n]();
  if (!block) return nullptr;
  T** table = new (std::nothrow) T*[static_cast<size_t>(columns)];
  if (!table) {
    delete[] block;
    return nullptr;
  }
  // Columns lie one after another in the block: with 4 rows, column 2 starts at cell 8.
  for (int c = 0; c < columns; ++c) table[c] = block + static_cast<size_t>(c) * static_cast<size_t>(rows);
  return table;
}

template <class T>
void freeColumns(T**& table) {
  if (!table) return;
  // table[0] is the start of the block, so it has to go before the table that holds it.
  delete[] table[0];
  delete[] table;
  table = nullptr;
}

}  // namespace

CDataGridRect::~CDataGridRect() {
  cleanDataGridRect();
  cleanSnsrLoc2D();
}

SnsrLocIndx* CDataGridRect::checkInitSnsrLoc2D(int n) {
  // The old entries go first, so they are lost even when n is refused or the allocation fails.
  cleanSnsrLoc2D();
  if (n <= 0) return nullptr;
  sensors = new (std::nothrow) SnsrLocIndx[static_cast<size_t>(n)];
  if (!sensors) return nullptr;
  sensorCapacity = n;
  return sensors;
}

int CDataGridRect::cleanSnsrLoc2D() {
  delete[] sensors;
  sensors = nullptr;
  sensorCapacity = 0;
  sensorCount = 0;
  return 1;
}

void CDataGridRect::releaseCell(GridCellWeights& cell) {
  if (!cell.lender) {
    delete[] cell.channels;
    delete[] cell.weights;
  }
  // Clearing the pointers and the lender makes a second release harmless.
  cell = GridCellWeights();
}

// A null lender is refused because releaseCell would then take the cell for an owner and delete
// pointers into the middle of shared arrays. Both arrays must hold at least the sum of the
// positive counts.
int CDataGridRect::lendCells(const int* counts, int* channels, double* weights, const void* lender) {
  if (!cellWeights || !counts || !lender) return 0;
  size_t at = 0;
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r) {
      GridCellWeights& cell = cellWeights[c][r];
      releaseCell(cell);
      const int n = counts[static_cast<size_t>(c) * static_cast<size_t>(rows) + static_cast<size_t>(r)];
      if (n <= 0) continue;
      cell.count = n;
      cell.channels = channels + at;
      cell.weights = weights + at;
      cell.lender = lender;
      // With 2 rows and counts 2, 0, 3, cell (0, 0) starts at 0, (0, 1) stays empty and (1, 0)
      // starts at 2.
      at += static_cast<size_t>(n);
    }
  return 1;
}

double** CDataGridRect::initDataGridRect(int c, int r) {
  // The product is taken in long long, since two large int sizes could overflow before the
  // comparison.
  if (c <= 0 || r <= 0 || static_cast<long long>(c) * r > maxCells) {
    cleanDataGridRect();
    return nullptr;
  }
  // This must run before the new size is stored, because the cleaning walks the old cells by the
  // old columns and rows.
  if (c != columns || r != rows) cleanDataGridRect();
  columns = c;
  rows = r;
  // Arrays kept from a grid of the same size also keep their contents; only new ones start zeroed.
  if (!points) points = makeColumns<GridPoint2D>(c, r);
  if (!cellWeights) cellWeights = makeColumns<GridCellWeights>(c, r);
  if (!values) values = makeColumns<double>(c, r);
  if (!xOffsets) xOffsets = new (std::nothrow) double[static_cast<size_t>(c)]();
  if (!yOffsets) yOffsets = new (std::nothrow) double[static_cast<size_t>(r)]();
  if (!points || !cellWeights || !values || !xOffsets || !yOffsets) {
    cleanDataGridRect();
    return nullptr;
  }
  return values;
}

int CDataGridRect::cleanDataGridRect() {
  // The cells' own arrays are reachable only through cellWeights, so they are released before the
  // table is freed and before columns and rows become 0.
  if (cellWeights) {
    for (int c = 0; c < columns; ++c)
      for (int r = 0; r < rows; ++r) releaseCell(cellWeights[c][r]);
  }
  freeColumns(points);
  freeColumns(cellWeights);
  freeColumns(values);
  delete[] xOffsets;
  delete[] yOffsets;
  xOffsets = yOffsets = nullptr;
  columns = rows = 0;
  return 1;
}
