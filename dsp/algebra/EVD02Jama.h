// CEVD02Jama: the eigenvalue decomposition of the JAMA package on row-pointer matrices. A
// symmetric matrix goes through Householder tridiagonalisation and the symmetric QL algorithm
// (eigenvalues ascending, orthonormal eigenvectors); any other through reduction to Hessenberg
// form and the shifted QR algorithm for the real Schur form (complex pairs as d +- i e with
// their vectors' real and imaginary parts in adjacent columns of V).
//
// A matrix counts as symmetric when it differs from its transpose by no more than rounding
// (8 n eps max|A|); its symmetric part is then decomposed. Non-square matrices and values that
// are not finite are refused, and an iteration limit ends a QR run that does not converge
// with result 0.
#pragma once

#include <cstdint>

class CMMatrix1Dqv;
class CMMatrix2Dqv;

class CEVD02Jama {
 public:
  CEVD02Jama() = default;
  CEVD02Jama(const CEVD02Jama& other);
  CEVD02Jama& operator=(const CEVD02Jama& other);
  ~CEVD02Jama();

  // 1, or 0 for an empty, non-square or non-finite matrix, no memory, or no convergence.
  int EigenvalueDecomposition(const CMMatrix2Dqv* A);
  // Takes A as symmetric without testing (its lower triangle is read by the reduction).
  int EVD01Sym(const CMMatrix2Dqv* A);
  int clean();
  const double* getRealEigenvalues() const { return m_d; }
  const double* getImagEigenvalues() const { return m_e; }
  int getRealEigenvalueM1(CMMatrix1Dqv* v) const;
  // A new n x n copy of V (the caller owns it), null without a decomposition.
  CMMatrix2Dqv* getEigVctM() const;
  int getEigVctMx(CMMatrix2Dqv* M) const;
  // The block diagonal eigenvalue matrix D, new (the caller owns it).
  CMMatrix2Dqv* getEigValDiagM() const;
  int getD(CMMatrix2Dqv* M) const;

  int m_nSymmetric = 0;
  int64_t m_n = 0;

 private:
  bool allocate(int64_t n, bool general);
  void tred2();
  bool tql2();
  void orthes();
  bool hqr2();
  void cdiv(double xr, double xi, double yr, double yi);
  void fillD(double** D) const;

  double* m_d = nullptr;
  double* m_e = nullptr;
  double** m_V = nullptr;
  double** m_H = nullptr;
  double* m_ort = nullptr;
  double m_cdivr = 0.0;
  double m_cdivi = 0.0;
};
