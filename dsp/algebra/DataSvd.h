// CDataSvdqv: the record in which a singular value decomposition A = U diag(S) V^T of an
// m x n matrix (m >= n) travels between the SVD engines, the facade and their callers, with a
// moment vector for back substitution and the smallest singular value and the span.
#pragma once

#include <cstdint>

class CMMatrix2Dqv;

class CDataSvdqv {
 public:
  CDataSvdqv() = default;
  CDataSvdqv(int64_t sensors, int64_t sources, int64_t components);
  CDataSvdqv(const CDataSvdqv& other);
  CDataSvdqv& operator=(const CDataSvdqv& other);
  ~CDataSvdqv();

  // Frees U, V, S and the moments (m = n = 0); the other fields keep their values.
  int cleanData();
  // Fresh zero-filled buffers of m x n, n x n, n and n; the source layout is derived from n
  // (3 components when n is divisible by 3, else 1 when n is odd, else 2). m < n shows "Rows
  // must be >= than columns". 0 (empty) for sizes below 1 or when memory runs out.
  int initDataMN(int64_t m, int64_t n);
  // initDataMN(sensors, sources x components) with the given layout; 0 for sizes below 1,
  // components above 3 or fewer sensors than columns.
  int initData(int64_t sensors, int64_t sources, int64_t components);
  // Keeps the buffers when they have that size already.
  int checkInitDataMN(int64_t m, int64_t n);
  // Sizes to M when needed and copies M into U.
  int checkInitDataMtx(const CMMatrix2Dqv* M);
  int isSameSize(int64_t m, int64_t n) const;
  // Copies another result, reallocating only when the sizes differ.
  int checkCopy(const CDataSvdqv* source);
  // noise = the smallest singular value, span = largest / smallest; 0 (unchanged) when the
  // smallest is exactly 0 or there is no S.
  int findSpanNoise();
  // Sum of the squared moments (no square root); 0 without moments.
  double getMomentTotal() const;
  // x = V diag(1/S) U^T b over the stored factors, a zero S dropping its component; work holds
  // n doubles. 1 (also for n <= 0); 0 for null arrays or sizes beyond the stored ones.
  int svdBacksubst(int64_t m, int64_t n, const double* b, double* x, double* work) const;

  double** m_U = nullptr;      // m x n: A before, the left singular vectors after
  double** m_V = nullptr;      // n x n: right singular vectors, one per column
  double* m_S = nullptr;       // n singular values
  double* m_moments = nullptr; // n: default target of the back substitution
  int64_t m_m = 0;
  int64_t m_n = 0;
  int64_t m_nComponents = 0;   // per source: 1, 2 or 3
  int64_t m_nSources = 0;
  int64_t m_nSensors = 0;      // m after every initialisation
  double m_noise = 0.0;        // smallest singular value
  double m_span = 0.0;         // largest / smallest
  int m_initMode = 0;          // 0 never, 1 by initDataMN, 2 by initData
  int m_decomposed = 0;        // set by the callers around a decomposition

 private:
  void copyFields(const CDataSvdqv& source);
};
