// The radiator pattern matchers: the amplitude matcher compares a measured with a computed
// pattern value by value (signed square root of cross product minus residual, power over
// residual, the t value of their correlation); the cross-channel matcher replaces both patterns
// by the differences of all sensor pairs and runs the amplitude matcher on them.
#pragma once

#include "outside/matrix/Matrix1D.h"

#include <cstdint>

class CDlgSrcRadSettings;
class CWnd;

class CSrcRadSnsAmpMatch {
 public:
  int32_t m_nMatchKind = 0;   // the dialog's "PM Type" list; kept for the caller
  int32_t m_bRemoveMean = 1;  // non-zero: the cross product uses mean-free values
  int64_t m_nKeySns = 0;      // lowered by the pipeline to its beam sensor count
  int64_t m_nSecondSel = 0;   // the dialog's second list; kept for the caller
};

class CSrcRadSnsAmpMatch02Cgc : public CSrcRadSnsAmpMatch {
 public:
  // out[0] = sign(A) sqrt(|A|) with A = (X - R) / n, out[1] = P / R (0 for R = 0), out[2] =
  // r sqrt((n - 2) / (1 - r^2)) (0 for n <= 2; infinite for |r| = 1), with P = sum B^2, R =
  // sum (B - C)^2, r the correlation of B and C (0 when either is constant) and X their
  // (mean-free with the remove-mean flag) cross product. count = 3; returns 3. For n < 1 or a
  // missing pattern the three values are 0.
  int ccgBcmpBmea03A(int64_t n, const double* measured, const double* computed, int& count, double* out) const;
};

class CSrcRadSnsAmpMatchqv : public CSrcRadSnsAmpMatch02Cgc {
 public:
  CSrcRadSnsAmpMatchqv() = default;
  // A copy takes the settings; the dialog stays with the matcher that opened it.
  CSrcRadSnsAmpMatchqv(const CSrcRadSnsAmpMatchqv& other) : CSrcRadSnsAmpMatch02Cgc(other) {}
  CSrcRadSnsAmpMatchqv& operator=(const CSrcRadSnsAmpMatchqv& other);
  ~CSrcRadSnsAmpMatchqv();

  int patternMatch01AllSns(int64_t n, const double* measured, const double* computed, int& count, double* out) const {
    return ccgBcmpBmea03A(n, measured, computed, count, out);
  }
  // Opens (the first time creates) the modeless dialog 5342 on this matcher; 1 (0 when the
  // dialog cannot be made).
  int setupPatternMatch(CWnd* parent);
  CDlgSrcRadSettings* getDlg() const { return m_pDlg; }

 private:
  CDlgSrcRadSettings* m_pDlg = nullptr;  // owned
};

class CSrcRadSnsCxcAmpMatch {
 public:
  CSrcRadSnsCxcAmpMatch() = default;
  CSrcRadSnsCxcAmpMatch(const CSrcRadSnsCxcAmpMatch& other) = default;
  CSrcRadSnsCxcAmpMatch& operator=(const CSrcRadSnsCxcAmpMatch& other) = default;
  ~CSrcRadSnsCxcAmpMatch() { cleanPMGrdBuff(); }

  // K sensors, K (K - 1) / 2 pairs; 0 (the counts stored) for fewer than 2 pairs, else both pair
  // vectors sized and zero-filled.
  int checkInitPMGrdBuff(int64_t sensors);
  int cleanPMGrdBuff();

  const CSrcRadSnsAmpMatch02Cgc* m_pAmpMatch = nullptr;  // not owned
  int64_t m_nReserved = 0;
  int64_t m_nSns = 0;
  int64_t m_nPairs = 0;
  CMMatrix1Dqv m_measured;  // measured differences of the pairs j < k (j outer): value j - value k
  CMMatrix1Dqv m_computed;  // computed differences in the same order
};

class CSrcRadSnsCxcAmpMatch02CgC : public CSrcRadSnsCxcAmpMatch {
 public:
  // Fills a pair vector from K values in the pair order; 0 when the vector is not sized for K.
  int setPairs(const double* values, int64_t sensors, CMMatrix1Dqv& pairs) const;
};

class CSrcRadSnsCxcAmpMatchqv : public CSrcRadSnsCxcAmpMatch02CgC {
 public:
  // The amplitude matcher on the two pair vectors; 0 without a matcher or buffers.
  int patternMatch04RadGrdCgc(int& count, double* out) const;
};
