// CFaceSVD: the one entry through which the system decomposes matrices by SVD and
// back-substitutes, over four engines chosen by a setting; CFaceSVDqv adds the settings
// dialog (CDlgSvdSettings).
//
// Whatever the engine, a decomposition through the facade gives 1 with S in descending order
// and the columns of U and V moved with their values, or 0: refused input (m < n, values that
// are not finite, the default engine's n <= 1), a value that did not converge, or no memory.
// The truncation threshold is the callers' to apply.
#pragma once

#include "outside/matrix/Matrix1D.h"

#include <cstdint>

class CDataSvdqv;
class CSVD01Array;
class CSVD02Std;
class CSVD04SDqv;
class CSVD07Varnock;

class CFaceSVD {
 public:
  // The engine choice (the dialog's radio index); any other value means kTypeI.
  enum { kTypeI = 0, kTypeII = 1, kTypeIII = 2, kTypeIV = 3 };

  CFaceSVD() = default;
  CFaceSVD(const CFaceSVD& other);
  CFaceSVD& operator=(const CFaceSVD& other);  // the settings only
  virtual ~CFaceSVD();

  // Destroys the engines; choice and threshold stay.
  int cleanSvd();
  // Decomposes the record's U in place into U, S, V.
  int svd01DataSvd(CDataSvdqv* data);
  // A (m x n) becomes U.
  int svd01A2SV(double** A, int64_t m, int64_t n, double* S, double** V);
  // U, S, V out; A is destroyed by the Type II engine and kept by the others.
  int svd01A2USV(double** A, int64_t m, int64_t n, double** U, double* S, double** V);
  // x = V diag(1/S) U^T b with the record's factors; x null means the record's moments.
  int svdBksb01(CDataSvdqv* data, int64_t m, int64_t n, const double* b, double* x);
  // The same from given factors; a zero S drops its component. 1, or 0 without memory.
  int svdBksb02(double* const* U, const double* S, double* const* V, int64_t m, int64_t n, const double* b, double* x);

  int m_nSvdType = kTypeI;
  double m_truncation = 1e-6;  // the dialog's "Truncting Single Value"

 private:
  CSVD01Array* arrayEngine();
  CSVD02Std* stdEngine();
  CSVD04SDqv* defaultEngine();
  CSVD07Varnock* golubReinschEngine();

  CSVD01Array* m_pArray = nullptr;
  CSVD02Std* m_pStd = nullptr;
  CSVD04SDqv* m_pDefault = nullptr;
  CSVD07Varnock* m_pGolubReinsch = nullptr;
  CMMatrix1D m_work;
};

class CFaceSVDqv : public CFaceSVD {
 public:
  CFaceSVDqv() = default;
  CFaceSVDqv(const CFaceSVDqv& other) = default;
  CFaceSVDqv& operator=(const CFaceSVDqv& other) = default;
  ~CFaceSVDqv() override = default;
  // Shows the settings dialog modally; 1 when it was closed with OK.
  int setupSVD();
};
