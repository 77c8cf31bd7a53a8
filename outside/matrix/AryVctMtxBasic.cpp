// Row-pointer matrices in one block with a hidden slot that remembers the block.
#include "outside/matrix/AryVctMtxBasic.h"

#include <cstring>
#include <limits>
#include <new>

// Builds two- and three-dimensional arrays from one block of doubles plus tables of pointers into
// it. The 3D form is a 2D matrix of ni * nj rows with a further table of planes on top, so its
// allocation and release both go through the 2D functions. Each allocation that fails releases
// what was made before it, and the caller gets null.
double** CAryVctMtxBasic::newMatrix2D(int64_t rows, int64_t cols, bool zero) {
  if (rows <= 0 || cols <= 0) return nullptr;
  constexpr int64_t kMaxDoubles = std::numeric_limits<int64_t>::max() / static_cast<int64_t>(sizeof(double));
  // Dividing the limit by cols tests the product without forming it; the second test keeps the
  // byte size of rows + 1 pointers in range.
  if (rows > kMaxDoubles / cols || rows >= std::numeric_limits<int64_t>::max() / 8 - 1) return nullptr;
  const int64_t count = rows * cols;
  double* block = new (std::nothrow) double[static_cast<size_t>(count)];
  if (block == nullptr) return nullptr;
  // Slot 0 holds the block; the caller sees the table from slot 1.
  double** table = new (std::nothrow) double*[static_cast<size_t>(rows) + 1];
  if (table == nullptr) {
    delete[] block;
    return nullptr;
  }
  if (zero) std::memset(block, 0, static_cast<size_t>(count) * sizeof(double));
  table[0] = block;
  // For 2 x 3 the caller's p[0] is block and p[1] is block + 3.
  for (int64_t i = 0; i < rows; ++i) table[i + 1] = block + i * cols;
  return table + 1;
}

void CAryVctMtxBasic::freeMatrix2D(double** p, int64_t, int64_t) {
  if (p == nullptr) return;
  // Swapping row pointers never touches slot 0, so the block is still found here.
  double** table = p - 1;
  delete[] table[0];
  delete[] table;
}

void CAryVctMtxBasic::freeMatrix2D(double*** p, int64_t rows, int64_t cols) {
  if (p == nullptr) return;
  freeMatrix2D(*p, rows, cols);
  *p = nullptr;
}

bool CAryVctMtxBasic::isContiguous(double* const* p, int64_t rows, int64_t cols) {
  if (p == nullptr || rows <= 0 || cols <= 0) return false;
  for (int64_t i = 1; i < rows; ++i) {
    if (p[i] != p[0] + i * cols) return false;
  }
  return true;
}

double*** CAryVctMtxBasic::newMatrix3D(int64_t ni, int64_t nj, int64_t nk, bool zero) {
  if (ni <= 0 || nj <= 0 || nk <= 0) return nullptr;
  constexpr int64_t kMaxDoubles = std::numeric_limits<int64_t>::max() / static_cast<int64_t>(sizeof(double));
  // The first test proves that nj * nk fits before the second uses it; the third covers ni * nj.
  if (nj > kMaxDoubles / nk || ni > kMaxDoubles / (nj * nk) || ni > kMaxDoubles / nj) return nullptr;
  // The rows of all planes are one row-pointer matrix of ni * nj rows; the planes point into
  // its row table.
  double** rows = newMatrix2D(ni * nj, nk, zero);
  if (rows == nullptr) return nullptr;
  double*** planes = new (std::nothrow) double**[static_cast<size_t>(ni)];
  if (planes == nullptr) {
    freeMatrix2D(rows);
    return nullptr;
  }
  // With nj = 3, planes[1] starts at rows + 3, so a[1][2] is row 5.
  for (int64_t i = 0; i < ni; ++i) planes[i] = rows + i * nj;
  return planes;
}

void CAryVctMtxBasic::freeMatrix3D(double*** p) {
  if (p == nullptr) return;
  // The first plane must still be p[0], since it marks the start of the row table.
  freeMatrix2D(p[0]);
  delete[] p;
}

void CAryVctMtxBasic::setValue2pD(double* v, double value, int64_t n) {
  for (int64_t i = 0; i < n; ++i) v[i] = value;
}
