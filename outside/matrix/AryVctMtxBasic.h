// Allocation of row-pointer matrices: an array of row pointers, each to a row of doubles; the
// same for three-dimensional arrays a[i][j][k].
//
// A matrix from newMatrix2D keeps its doubles in one row-major block; the row table may be
// permuted (rows swapped by pointer) and freeMatrix2D still frees it, because the block is
// remembered beside the table. freeMatrix2D frees only matrices made by newMatrix2D.
#pragma once

#include <cstdint>

class CAryVctMtxBasic {
 public:
  // rows x cols doubles, zero-filled when asked; null for a size below 1, a size whose byte
  // count does not fit, or a failed allocation.
  static double** newMatrix2D(int64_t rows, int64_t cols, bool zero = true);
  // Frees a matrix of newMatrix2D (null is ignored). rows and cols are not needed to free it;
  // they are taken for the callers' symmetry.
  static void freeMatrix2D(double** p, int64_t rows = 0, int64_t cols = 0);
  // The same, and sets the caller's pointer to null.
  static void freeMatrix2D(double*** p, int64_t rows = 0, int64_t cols = 0);
  // True when the rows of p follow one another in memory in row order (so that the matrix can
  // be viewed as one row-major block starting at p[0]).
  static bool isContiguous(double* const* p, int64_t rows, int64_t cols);

  // ni x nj x nk doubles addressed a[i][j][k] (k fastest, in one block), zero-filled when
  // asked; null for a size below 1, a size whose byte count does not fit, or a failed
  // allocation. Owned by the caller, freed with freeMatrix3D.
  static double*** newMatrix3D(int64_t ni, int64_t nj, int64_t nk, bool zero = true);
  // Frees an array of newMatrix3D (null is ignored).
  static void freeMatrix3D(double*** p);
  // v[0 .. n-1] = value.
  static void setValue2pD(double* v, double value, int64_t n);
};
