// The row-by-row matrix matcher (the amplitude matcher's measure set on each row pair of two
// matrices) and the channel-by-channel picked matcher family, which holds nothing.
#pragma once

#include <cstdint>
#include <vector>

class CMMatrix2Dqv;
class CSrcSnsAmpMatchqv;

class CMatrixBmeaBcmpMatchqv {
 public:
  // Row i of first (measured) against row i of second (computed), for every row: six results
  // of row i at results + 6 i. On entry count holds the result slots provided (at least 6 per
  // row); on return 6, the results of one row. 1; 0 without a matcher, for shapes that differ,
  // too few slots, or at the first row whose run gives 0 (rows before it are done). The
  // matrices are not changed.
  int mtrxMatchCGC(const CMMatrix2Dqv* first, const CMMatrix2Dqv* second, int& count, double* results);

  CSrcSnsAmpMatchqv* m_pAmpMatch = nullptr;  // not owned; set by the owner

 private:
  std::vector<double> m_measured, m_computed;
};

class CSrcSnsCxcBcmPickMatch {};
class CSrcSnsCxcBcmPickMatch04KeySns : public CSrcSnsCxcBcmPickMatch {};
class CSrcSnsCxcBcmPickMatchqv : public CSrcSnsCxcBcmPickMatch04KeySns {};
