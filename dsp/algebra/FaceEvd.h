// CFaceEvd: one call, evdM, that decomposes a square matrix into eigenvectors and eigenvalues
// with the Recipes symmetric solver (any choice but 2) or the JAMA decomposition (choice 2);
// CFaceEvdqv is the complete class.
#pragma once

#include "dsp/algebra/EVD01Std.h"
#include "dsp/algebra/EVD02Jama.h"

class CMMatrix1Dqv;
class CMMatrix2Dqv;

class CFaceEvd {
 public:
  enum { kRecipes = 1, kJama = 2 };
  CFaceEvd() = default;
  CFaceEvd(const CFaceEvd& other) : m_nEvdType(other.m_nEvdType) {}
  CFaceEvd& operator=(const CFaceEvd& other);  // the choice only
  ~CFaceEvd() = default;

  // A (n x n) is kept; V gets the eigenvectors as columns and d the n eigenvalues (sized to
  // n when it holds another number). The symmetric solver leaves them unsorted, JAMA sorts a
  // symmetric matrix's ascending (and passes on only the real parts of complex ones). 1, or 0
  // for a null or non-square matrix, null outputs, values that are not finite, no memory or
  // no convergence.
  int evdM(const CMMatrix2Dqv* A, CMMatrix2Dqv* V, CMMatrix1Dqv* d);

  int m_nEvdType = kRecipes;

 private:
  CEVD01Stdqv m_std;
  CEVD02Jama m_jama;
};

class CFaceEvdqv : public CFaceEvd {};
