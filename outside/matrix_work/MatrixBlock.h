// Row-major views of row-pointer matrices for the work classes: the matrix's own block when
// its rows follow one another in memory, else a packed copy; and a result block that is
// written back into the target matrix. Internal to matrix_work.
#pragma once

#include "outside/matrix/AryVctMtxBasic.h"
#include "outside/matrix/Matrix2D.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace matrixwork {

inline bool filled(const CMMatrix2Dqv* A) { return A != nullptr && A->getDataPP() != nullptr; }

// The values of A as one row-major block with leading dimension cols.
class ConstBlock {
 public:
  explicit ConstBlock(const CMMatrix2Dqv& A) : rows(A.m_nRows), cols(A.m_nCols) {
    double* const* p = A.getDataPP();
    if (CAryVctMtxBasic::isContiguous(p, rows, cols)) {
      data = p[0];
      return;
    }
    packed.resize(static_cast<size_t>(rows * cols));
    for (int64_t i = 0; i < rows; ++i) std::memcpy(&packed[static_cast<size_t>(i * cols)], p[i], cols * sizeof(double));
    data = packed.data();
  }
  int64_t rows;
  int64_t cols;
  const double* data = nullptr;

 private:
  std::vector<double> packed;
};

// A rows x cols result for C: C's own block when C already has that shape in one block and is
// not one of the operands, else a separate block that commit() moves into C.
class ResultBlock {
 public:
  ResultBlock(CMMatrix2Dqv* C, int64_t r, int64_t c, const CMMatrix2Dqv* a, const CMMatrix2Dqv* b = nullptr)
      : target(C), rows(r), cols(c) {
    const bool alias = C == a || C == b;
    if (!alias && C->getDataPP() != nullptr && C->m_nRows == r && C->m_nCols == c &&
        CAryVctMtxBasic::isContiguous(C->getDataPP(), r, c)) {
      data = C->getDataPP()[0];
      return;
    }
    if (!alias && C->checkInit(r, c, false) != nullptr && CAryVctMtxBasic::isContiguous(C->getDataPP(), r, c)) {
      data = C->getDataPP()[0];
      return;
    }
    separate.resize(static_cast<size_t>(r * c));
    data = separate.data();
  }
  // False when C cannot be sized.
  bool commit() {
    if (separate.empty()) return true;
    if (target->checkInit(rows, cols, false) == nullptr) return false;
    double** p = target->getDataPP();
    for (int64_t i = 0; i < rows; ++i) {
      std::memcpy(p[i], &separate[static_cast<size_t>(i * cols)], cols * sizeof(double));
    }
    return true;
  }
  CMMatrix2Dqv* target;
  int64_t rows;
  int64_t cols;
  double* data = nullptr;

 private:
  std::vector<double> separate;
};

}  // namespace matrixwork
