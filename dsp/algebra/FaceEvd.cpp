// The eigen decomposition facade.
#include "dsp/algebra/FaceEvd.h"

#include "outside/matrix/Matrix1D.h"
#include "outside/matrix/Matrix2D.h"

// Runs a square matrix through one of two solvers held by value, giving 1 only when both vectors
// and values reached the caller's objects. Assignment leaves the solvers' state alone.
CFaceEvd& CFaceEvd::operator=(const CFaceEvd& other) {
  m_nEvdType = other.m_nEvdType;
  return *this;
}

int CFaceEvd::evdM(const CMMatrix2Dqv* A, CMMatrix2Dqv* V, CMMatrix1Dqv* d) {
  if (A == nullptr || A->getDataPP() == nullptr || A->m_nRows < 1 || A->m_nCols != A->m_nRows) return 0;
  const int64_t n = A->m_nRows;
  if (m_nEvdType == kJama) {
    if (!m_jama.EigenvalueDecomposition(A)) return 0;
    if (V == nullptr || !m_jama.getEigVctMx(V)) return 0;
    if (d == nullptr || !m_jama.getRealEigenvalueM1(d)) return 0;
    return 1;
  }
  // The solver works in place on V, so A is copied there first; V == A would overwrite the input.
  if (V == nullptr || d == nullptr || V == A || !V->copy(A)) return 0;
  // Sized to n: a shorter d would be written past its end.
  if (d->getSize() != n && d->checkInitData(n, true) == nullptr) return 0;
  return m_std.eigen(V->getDataPP(), d->getData(), n) == 1 ? 1 : 0;
}
