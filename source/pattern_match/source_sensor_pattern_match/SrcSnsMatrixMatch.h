// The matrix matchers: the channel-by-channel matcher (two matrices of one shape compared entry
// by entry with three-number measures of its own; the wave beamformer's match of measured and
// computed coherence), the row-by-row matrix matcher (the amplitude matcher's measure set on
// each row pair of two matrices) and the channel-by-channel picked matcher family, which holds
// nothing.
#pragma once

#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"

#include <cstdint>
#include <vector>

class CMMatrix2Dqv;

// The channel-by-channel matcher's settings.
class CSrcSnsCxcMatch {
 public:
  int32_t m_nMeasure = 0;     // 0 or 1: the correlation measures, 2: the fit measures
  int32_t m_bRemoveMean = 0;  // the covariance about the means instead of the raw sum of products
  int32_t m_nReserved = 0;    // copied, read by nothing
};

// The two three-number measures of two matrices A (first) and B (second) of one shape, their
// R x C entries walked row by row as two vectors of M = R C values: with the Pearson r of the
// two (0 when one is constant or there are no entries), its t-value t, D = sum (A - B)^2 and X
// the sum of (A - mean A)(B - mean B) with the remove-mean flag, of A B without it:
//   correlation: t, sum A^2 / D (0 when D is 0), the signed square root of (X - D) / M;
//   fit:         t, (1 - D / sum A^2) 100, X / M^3 (each term divided by M, the sum then by
//                M^2).
// Where these formulas divide by zero (t at |r| = 1 or M <= 2, M = 0, sum A^2 = 0) the results
// are the bounded t of the amplitude matcher and 0, so that no image value is infinite or NaN.
class CSrcSnsCxcMatch02CrlGofCov : public CSrcSnsCxcMatch {
 public:
  // number -1: the stored one. 0 and 1 select the correlation measures and are stored; every
  // other number selects the fit measures and stores 2. 1.
  int ccgCmpSelect(int number);

 protected:
  // The selected measures of two matrices of one shape; count 3, returns 3.
  int measure(const CMMatrix2Dqv& first, const CMMatrix2Dqv& second, int& count, double* out) const;

 private:
  int bcmBmea61CrlCov(const CMMatrix2Dqv& first, const CMMatrix2Dqv& second, int& count, double* out) const;
  int bcmBmea62GofMix(const CMMatrix2Dqv& first, const CMMatrix2Dqv& second, int& count, double* out) const;
  bool m_bFit = false;  // the selected measures: false the correlation, true the fit ones
};

class CSrcSnsCxcMatch07PM : public CSrcSnsCxcMatch02CrlGofCov {
 public:
  // The selected three measures of first against second: count 3, returns 3 (two empty
  // matrices give 0, 0, 0). "SrcSnsCxcMatch07PM Matrix size does not match!?" and 0 when the
  // row or the column counts differ; 0 for a null pointer or fewer than 3 result slots in
  // count. The results are untouched on failure.
  int patternMatch01AllSns(const CMMatrix2Dqv* first, const CMMatrix2Dqv* second, int& count, double* out);
};

// The wave beamformer's matcher of its measured and computed coherence matrices.
class CSrcSnsCxcMatchqv : public CSrcSnsCxcMatch07PM {};

class CMatrixBmeaBcmpMatchqv {
 public:
  // Row i of first (measured) against row i of second (computed), for every row: six results
  // of row i at results + 6 i. On entry count holds the result slots provided (at least 6 per
  // row); on return 6, the results of one row (unchanged without rows). 1; 0 without a
  // matcher, for shapes that differ, too few slots, or at the first row whose run gives 0
  // (rows before it are done). The matrices are not changed.
  int mtrxMatchCGC(const CMMatrix2Dqv* first, const CMMatrix2Dqv* second, int& count, double* results);

  CSrcSnsAmpMatchqv* m_pAmpMatch = nullptr;  // not owned; set by the owner

 private:
  std::vector<double> m_measured, m_computed;
};

class CSrcSnsCxcBcmPickMatch {};
class CSrcSnsCxcBcmPickMatch04KeySns : public CSrcSnsCxcBcmPickMatch {};
class CSrcSnsCxcBcmPickMatchqv : public CSrcSnsCxcBcmPickMatch04KeySns {};
