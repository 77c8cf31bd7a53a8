// Row-pointer matrices of doubles: CMMatrix2D (storage, own or adopted), its layers
// CMMatrix2D01selfProcess (in-place transpose, identity, scaling, raw copies),
// CMMatrix2D06Process (normalisation) and CMMatrix2D07function (row swaps, trace, diagonal),
// and the complete class CMMatrix2Dqv (constructors, deep copies, partial copies).
//
// Own storage comes from CAryVctMtxBasic::newMatrix2D. Adopted storage (setMetrix2D, the
// wrapping constructor) is any row table of the caller; it is freed with the matrix only when
// it was handed over with ownership, and derefMatrixData lets go of it unfreed.
#pragma once

#include <cstdint>

class CMMatrix2D {
 public:
  CMMatrix2D() = default;
  CMMatrix2D(const CMMatrix2D& other);  // deep copy into own storage
  CMMatrix2D& operator=(const CMMatrix2D& other);
  virtual ~CMMatrix2D();

  int64_t m_nRows = 0;
  int64_t m_nCols = 0;

  double** getDataPP() const { return m_ppData; }
  // That row, or null outside the matrix.
  double* getDataPPr(int64_t row) const {
    return m_ppData != nullptr && row >= 0 && row < m_nRows ? m_ppData[row] : nullptr;
  }
  // Every entry v; 0 when the matrix is empty.
  int setAllValue(double v);
  // Every entry 0; 0 when the matrix is empty.
  int zeroValue() { return setAllValue(0.0); }
  // Keeps the storage when it has rows x cols (zeroing it when asked), else replaces it by
  // own storage; null for a size below 1 or a failed allocation (the matrix is then empty).
  double** checkInit(int64_t rows, int64_t cols, bool zero = true);
  // Always fresh own storage of rows x cols, zero-filled only when asked; null on failure.
  double** cleanInit(int64_t rows, int64_t cols, bool zero = false);
  // Frees own storage, lets go of borrowed storage; the matrix is empty afterwards.
  int cleanMatrixData();
  // 0.0 outside the matrix.
  double getValueRowCol(int64_t row, int64_t col) const;
  // 0 outside the matrix.
  int setValueRowCol(int64_t row, int64_t col, double value);
  bool isSquareMtrx() const { return m_ppData != nullptr && m_nRows == m_nCols; }
  // A copy for CAryVctMtxBasic::freeMatrix2D; null when empty or out of memory.
  double** getArrayCopy() const;
  // Holds data (rows x cols) from now on: with owned true it is freed with the matrix (it
  // must come from newMatrix2D), else it stays the caller's. 0 for null data or bad sizes.
  int setMetrix2D(double** data, int64_t rows, int64_t cols, bool owned);
  // Lets go of the held data without freeing it; the matrix is empty afterwards.
  int derefMatrixData();
  bool ownsData() const { return m_bOwned; }
  double* operator[](int64_t row) const { return m_ppData[row]; }

 protected:
  // Deep copy of src's values: into the held storage when the sizes agree, else into new own
  // storage. 0 when src is empty or memory runs out.
  int copyFrom(const CMMatrix2D& src);

  double** m_ppData = nullptr;
  bool m_bOwned = false;
};

class CMMatrix2D01selfProcess : public CMMatrix2D {
 public:
  // In place; a non-square matrix gets new own storage of cols x rows.
  int transpose();
  // m x n with ones on the diagonal and zeros elsewhere; 0 for a size below 1.
  int identityMN(int64_t m, int64_t n);
  // Every entry times s; 0 when the matrix is empty.
  int scale(double s);
  // dst[i][j] = src[i][j] for i < rows, j < cols; 0 when a pointer is null or a size below 1.
  static int copyApp2Bpp(double* const* src, double** dst, int64_t rows, int64_t cols);
};

class CMMatrix2D06Process : public CMMatrix2D01selfProcess {
 public:
  // Divides every entry by the largest absolute entry, so that the largest becomes +-1; 0
  // (values unchanged) when the matrix is empty, all zero or holds a value that is not finite.
  int normalizeAllValue();
};

class CMMatrix2D07function : public CMMatrix2D06Process {
 public:
  // Exchanges the values of two rows (the row table keeps its order); 0 outside the matrix.
  int swapRow(int64_t i, int64_t j);
  // Sum of the diagonal of a square matrix; 0.0 for an empty or non-square one.
  double getTrace4SquareMtx() const;
  // setDiagonal false: the diagonal stays and every other entry becomes v (diagValueSet(false,
  // 0.0) leaves the diagonal matrix); true: the diagonal entries become v. 0 when empty.
  int diagValueSet(bool setDiagonal, double v);
};

class CMMatrix2Dqv : public CMMatrix2D07function {
 public:
  CMMatrix2Dqv() = default;
  CMMatrix2Dqv(int64_t rows, int64_t cols);                // zeros
  CMMatrix2Dqv(int64_t rows, int64_t cols, double value);  // every entry value
  CMMatrix2Dqv(int64_t rows, int64_t cols, double* const* data);  // copies data
  CMMatrix2Dqv(double** data, int64_t rows, int64_t cols);        // wraps data (stays the caller's)
  explicit CMMatrix2Dqv(const CMMatrix2Dqv* src);                  // copies src
  CMMatrix2Dqv(const CMMatrix2Dqv& other) = default;
  CMMatrix2Dqv& operator=(const CMMatrix2Dqv& other);
  ~CMMatrix2Dqv() override = default;

  int copy(const CMMatrix2Dqv* src);
  // Sizes to m x n (reusing storage of that size) and copies a; 0 when a is null or sizing fails.
  int copyAmxn(double* const* a, int64_t m, int64_t n);
  // X = rows piv[0..m-1], columns c0..c1 of this matrix; 0 for an index outside it.
  int copyPartialMatrixPivS2Mtrx(const int64_t* piv, int64_t m, int64_t c0, int64_t c1, CMMatrix2Dqv* X) const;
  // A new matrix of rows r0..r1 and columns c0..c1 (inclusive), owned by the caller; null
  // for a range outside the matrix.
  CMMatrix2Dqv* getPartialMatrix(int64_t r0, int64_t r1, int64_t c0, int64_t c1) const;
};
