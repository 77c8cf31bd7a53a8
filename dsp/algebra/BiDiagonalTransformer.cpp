// Householder bidiagonalisation in the form of Apache Commons Math.
#include "dsp/algebra/BiDiagonalTransformer.h"

#include <algorithm>
#include <cmath>

// Factors a matrix A into U B V^T, where B is zero except on its diagonal and one neighbouring
// diagonal. transformM has to succeed first: it overwrites A's own storage with the reflection
// vectors and keeps the two diagonals in m_main and m_secondary. getU and getV replay those
// vectors on their first call, while getB only places the diagonals; the results are cached and
// owned by this object until the next successful transformM or assignment. A's storage is
// borrowed, so it must stay alive and unchanged until U and V have been built.
CBiDiagonalTransformer::CBiDiagonalTransformer(const CBiDiagonalTransformer& other) { *this = other; }

// U, B and V are copied deeply, but m_householder is copied as a pointer, so both objects read
// their vectors from the same matrix storage. Pointers handed out earlier by this object's getters
// dangle afterwards.
CBiDiagonalTransformer& CBiDiagonalTransformer::operator=(const CBiDiagonalTransformer& other) {
  if (this == &other) return *this;
  m_m = other.m_m;
  m_n = other.m_n;
  m_p = other.m_p;
  m_householder = other.m_householder;
  m_main = other.m_main;
  m_secondary = other.m_secondary;
  m_U.reset(other.m_U ? new CMMatrix2Dqv(*other.m_U) : nullptr);
  m_B.reset(other.m_B ? new CMMatrix2Dqv(*other.m_B) : nullptr);
  m_V.reset(other.m_V ? new CMMatrix2Dqv(*other.m_V) : nullptr);
  return *this;
}

int CBiDiagonalTransformer::transformM(CMMatrix2Dqv* A) {
  // An empty matrix has no diagonal: p - 1 secondary entries would be -1.
  if (A == nullptr || A->getDataPP() == nullptr || A->m_nRows < 1 || A->m_nCols < 1) return 0;
  // Refused input has returned before any member changes, so an earlier decomposition stays
  // available.
  m_m = A->m_nRows;
  m_n = A->m_nCols;
  m_p = std::min(m_m, m_n);
  m_householder = A->getDataPP();
  m_main.assign(static_cast<size_t>(m_p), 0.0);
  m_secondary.assign(static_cast<size_t>(std::max<int64_t>(m_p - 1, 0)), 0.0);
  m_U.reset();
  m_B.reset();
  m_V.reset();
  // A square matrix counts as upper here, and the getters' m >= n tests have to agree with that.
  if (m_m < m_n) {
    transformToLowerBiDiagonal();
  } else {
    transformToUpperBiDiagonal();
  }
  return 1;
}

void CBiDiagonalTransformer::transformToUpperBiDiagonal() {
  double** h = m_householder;
  const int64_t m = m_m, n = m_n;
  for (int64_t k = 0; k < n; ++k) {
    // Zero out a column.
    double xNormSqr = 0.0;
    for (int64_t i = k; i < m; ++i) xNormSqr += h[i][k] * h[i][k];
    double* hK = h[k];
    // The sign is opposite to the leading entry's, so the subtraction below adds magnitudes
    // instead of cancelling. For the column (3, 4), a is -5 and the stored vector becomes (8, 4).
    const double a = hK[k] > 0 ? -std::sqrt(xNormSqr) : std::sqrt(xNormSqr);
    m_main[static_cast<size_t>(k)] = a;
    if (a != 0.0) {
      hK[k] -= a;
      for (int64_t j = k + 1; j < n; ++j) {
        double alpha = 0.0;
        for (int64_t i = k; i < m; ++i) alpha -= h[i][j] * h[i][k];
        // The squared length of the vector is -2 * a * h[k][k], so this divisor already includes
        // the reflection's factor 2: for (8, 4), 80 = -2 * -5 * 8.
        alpha /= a * h[k][k];
        for (int64_t i = k; i < m; ++i) h[i][j] -= alpha * h[i][k];
      }
    }
    // Starting at k + 1 leaves column k out of the row reflection, which keeps the zeros just made
    // there.
    if (k < n - 1) {
      // Zero out a row.
      xNormSqr = 0.0;
      for (int64_t j = k + 1; j < n; ++j) xNormSqr += hK[j] * hK[j];
      const double b = hK[k + 1] > 0 ? -std::sqrt(xNormSqr) : std::sqrt(xNormSqr);
      m_secondary[static_cast<size_t>(k)] = b;
      if (b != 0.0) {
        hK[k + 1] -= b;
        for (int64_t i = k + 1; i < m; ++i) {
          double* hI = h[i];
          double beta = 0.0;
          for (int64_t j = k + 1; j < n; ++j) beta -= hI[j] * hK[j];
          beta /= b * hK[k + 1];
          for (int64_t j = k + 1; j < n; ++j) hI[j] -= beta * hK[j];
        }
      }
    }
  }
}

// The row is reduced first, from the diagonal on, then the column from one below it, so the
// secondary entries end up under the diagonal.
void CBiDiagonalTransformer::transformToLowerBiDiagonal() {
  double** h = m_householder;
  const int64_t m = m_m, n = m_n;
  for (int64_t k = 0; k < m; ++k) {
    // Zero out a row.
    double* hK = h[k];
    double xNormSqr = 0.0;
    for (int64_t j = k; j < n; ++j) xNormSqr += hK[j] * hK[j];
    const double a = hK[k] > 0 ? -std::sqrt(xNormSqr) : std::sqrt(xNormSqr);
    m_main[static_cast<size_t>(k)] = a;
    if (a != 0.0) {
      hK[k] -= a;
      for (int64_t i = k + 1; i < m; ++i) {
        double* hI = h[i];
        double alpha = 0.0;
        for (int64_t j = k; j < n; ++j) alpha -= hI[j] * hK[j];
        alpha /= a * h[k][k];
        for (int64_t j = k; j < n; ++j) hI[j] -= alpha * hK[j];
      }
    }
    if (k < m - 1) {
      // Zero out a column.
      double* hKp1 = h[k + 1];
      xNormSqr = 0.0;
      for (int64_t i = k + 1; i < m; ++i) xNormSqr += h[i][k] * h[i][k];
      const double b = hKp1[k] > 0 ? -std::sqrt(xNormSqr) : std::sqrt(xNormSqr);
      m_secondary[static_cast<size_t>(k)] = b;
      if (b != 0.0) {
        hKp1[k] -= b;
        for (int64_t j = k + 1; j < n; ++j) {
          double beta = 0.0;
          for (int64_t i = k + 1; i < m; ++i) beta -= h[i][j] * h[i][k];
          beta /= b * hKp1[k];
          for (int64_t i = k + 1; i < m; ++i) h[i][j] -= beta * h[i][k];
        }
      }
    }
  }
}

CMMatrix2Dqv* CBiDiagonalTransformer::getU() {
  if (m_U || m_householder == nullptr) return m_U.get();
  double** h = m_householder;
  const int64_t m = m_m, n = m_n, p = m_p;
  const int64_t offset = m >= n ? 0 : 1;
  const std::vector<double>& diagonal = m >= n ? m_main : m_secondary;
  m_U = std::make_unique<CMMatrix2Dqv>(m, m);
  CMMatrix2Dqv& U = *m_U;
  for (int64_t k = m - 1; k >= p; --k) U[k][k] = 1.0;
  // Going from the last reflection to the first, U is still the identity outside the block from k
  // on, so earlier rows and columns need no work.
  for (int64_t k = p - 1; k >= offset; --k) {
    const int64_t c = k - offset;
    U[k][k] = 1.0;
    // Zero means that no reflection was made at this step; diagonal[c] is 0 as well, and the
    // division below would give NaN.
    if (h[k][c] == 0.0) continue;
    for (int64_t j = k; j < m; ++j) {
      double alpha = 0.0;
      for (int64_t i = k; i < m; ++i) alpha -= U[i][j] * h[i][c];
      alpha /= diagonal[static_cast<size_t>(c)] * h[k][c];
      for (int64_t i = k; i < m; ++i) U[i][j] += -alpha * h[i][c];
    }
  }
  if (offset > 0) U[0][0] = 1.0;
  return m_U.get();
}

CMMatrix2Dqv* CBiDiagonalTransformer::getB() {
  if (m_B || m_householder == nullptr) return m_B.get();
  m_B = std::make_unique<CMMatrix2Dqv>(m_m, m_n);
  CMMatrix2Dqv& B = *m_B;
  for (int64_t i = 0; i < m_p; ++i) {
    B[i][i] = m_main[static_cast<size_t>(i)];
    if (m_m >= m_n) {
      if (i < m_p - 1) B[i][i + 1] = m_secondary[static_cast<size_t>(i)];
    } else if (i > 0) {
      // For a 2 x 3 matrix, m_secondary[0] lands in B[1][0].
      B[i][i - 1] = m_secondary[static_cast<size_t>(i - 1)];
    }
  }
  return m_B.get();
}

CMMatrix2Dqv* CBiDiagonalTransformer::getV() {
  if (m_V || m_householder == nullptr) return m_V.get();
  double** h = m_householder;
  const int64_t m = m_m, n = m_n, p = m_p;
  // In the upper form the vector for column k of V lies in row k - 1, hence the shift; in the
  // lower form it starts on the diagonal.
  const int64_t offset = m >= n ? 1 : 0;
  const std::vector<double>& diagonal = m >= n ? m_secondary : m_main;
  m_V = std::make_unique<CMMatrix2Dqv>(n, n);
  CMMatrix2Dqv& V = *m_V;
  for (int64_t k = n - 1; k >= p; --k) V[k][k] = 1.0;
  for (int64_t k = p - 1; k >= offset; --k) {
    const double* hK = h[k - offset];
    V[k][k] = 1.0;
    if (hK[k] == 0.0) continue;
    for (int64_t j = k; j < n; ++j) {
      double beta = 0.0;
      for (int64_t i = k; i < n; ++i) beta -= V[i][j] * hK[i];
      beta /= diagonal[static_cast<size_t>(k - offset)] * hK[k];
      for (int64_t i = k; i < n; ++i) V[i][j] += -beta * hK[i];
    }
  }
  // With the shift no reflection touches index 0, so the loop stops before it and its 1 is set
  // here.
  if (offset > 0) V[0][0] = 1.0;
  return m_V.get();
}
