// The general inverses of the matrix work object: the pseudo-inverse of an m x n matrix
// (CSFFMatrix08Invers01MNrctmtx) and the square inverse by the chosen method
// (CSFFMatrix08Invers02MMsqrmtx), with the engines they use (CMatrixInvMxNPseudo00Svd,
// CMatrixInvNxN07CtfSam).
#pragma once

#include "outside/matrix_work/SFFMatrix.h"

#include <cstdint>

class CMMatrix2Dqv;

// Pseudo-inverse of any shape by the SVD: singular values at or below relCut times the
// largest contribute nothing.
class CMatrixInvMxNPseudo00Svd {
 public:
  // P (n x m) = A^+ of the m x n matrix A; 0 for an empty A or a value that is not finite.
  static int pinv(const CMMatrix2Dqv* A, double relCut, CMMatrix2Dqv* P);
};

// Square inverses by the methods of CSFFMatrix::Method.
class CMatrixInvNxN07CtfSam {
 public:
  // B = A^-1 by method (B may be A); 0 (B unchanged) for a matrix that is not square, not
  // finite, singular by the relative cut (the pseudo-inverse methods never fail on that), not
  // symmetric for the Cholesky and LDL^T methods or not positive definite for Cholesky.
  static int invert(const CMMatrix2Dqv* A, int method, double relCut, CMMatrix2Dqv* B);
};

class CSFFMatrix08Invers01MNrctmtx : public CSFFMatrix07Inverse2PP {
 public:
  // B, shaped like the m x n matrix A, receives the transpose of A^+ (callers transpose it
  // back). The flag is kept for the callers' symmetry.
  int getInvsMtrxMNA2B(const CMMatrix2Dqv* A, CMMatrix2Dqv* B, bool flag = false);
};

class CSFFMatrix08Invers02MMsqrmtx : public CSFFMatrix08Invers01MNrctmtx {
 public:
  CSFFMatrix08Invers02MMsqrmtx();
  CSFFMatrix08Invers02MMsqrmtx(const CSFFMatrix08Invers02MMsqrmtx&) = default;
  CSFFMatrix08Invers02MMsqrmtx& operator=(const CSFFMatrix08Invers02MMsqrmtx&) = default;
  ~CSFFMatrix08Invers02MMsqrmtx();

  // B = A^-1 of a square A, or A^+ (n x m) of an m x n one. rankRevealing true (covariances,
  // possibly rank deficient): the pseudo-inverse on the rank subspace whatever the method;
  // false: the chosen method, which fails (0) on a singular matrix.
  int invMtxA2B(const CMMatrix2Dqv* A, CMMatrix2Dqv* B, bool rankRevealing);
  // B, shaped like the square A, receives the transpose of A^-1 (the chosen method).
  int getInvsMtrxMMA2B(const CMMatrix2Dqv* A, CMMatrix2Dqv* B, bool rankRevealing = false);
  // A new inverse as invMtxA2B makes it, owned by the caller; null on failure.
  CMMatrix2Dqv* getInvsMtxMM(const CMMatrix2Dqv* A, bool rankRevealing);
};
