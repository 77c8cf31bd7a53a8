// Helpers on std::vector values and on matrices held as vectors of rows, with a Gauss-Jordan
// solve.
#pragma once

#include <cstddef>
#include <vector>

class CVector04VUtil {
 public:
  using Vector = std::vector<double>;
  using Matrix = std::vector<std::vector<double>>;

  static void CopyMatrix(const Matrix& src, Matrix* dst);
  static void CopyVector(const Vector& src, Vector* dst);
  // Resizes only when the size differs (new entries 0).
  static void ResizeVectorIfNecessary(Vector* v, size_t n);
  static void ResizeMatrixIfNecessary(Matrix* m, size_t rows, size_t cols);
  static void ClearMatrix(Matrix* m);  // every entry 0, shape kept
  static double SumSq(const Vector& v);
  // Solves a x = b for square a (n x n) and b (n): b receives x and a its inverse. False, with
  // a and b unchanged, when a is not square of b's size, holds a value that is not finite, or
  // is singular to working precision (rank by full pivoting with a relative threshold).
  static bool GaussJordan(Matrix& a, Vector& b);
};
