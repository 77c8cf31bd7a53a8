// The row-by-row matrix matcher.
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsMatrixMatch.h"

#include "outside/matrix/Matrix2D.h"
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsAmpMatch.h"

#include <new>

int CMatrixBmeaBcmpMatchqv::mtrxMatchCGC(const CMMatrix2Dqv* first, const CMMatrix2Dqv* second, int& count,
                                         double* results) {
  if (m_pAmpMatch == nullptr || first == nullptr || second == nullptr || results == nullptr) return 0;
  const int64_t rows = first->m_nRows, cols = first->m_nCols;
  if (second->m_nRows != rows || second->m_nCols != cols || cols < 1) return 0;
  if (count < 0 || static_cast<int64_t>(count) < rows * CSrcSnsAmpMatch::kResults) return 0;
  try {
    m_measured.resize(static_cast<size_t>(cols));
    m_computed.resize(static_cast<size_t>(cols));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  for (int64_t i = 0; i < rows; ++i) {
    const double* a = first->getDataPPr(i);
    const double* b = second->getDataPPr(i);
    if (a == nullptr || b == nullptr) return 0;
    m_measured.assign(a, a + cols);
    m_computed.assign(b, b + cols);
    int64_t made = CSrcSnsAmpMatch::kResults;
    if (m_pAmpMatch->patternMatch01AllSns(cols, m_measured.data(), m_computed.data(), made,
                                          results + i * CSrcSnsAmpMatch::kResults) <= 0)
      return 0;
    count = static_cast<int>(made);
  }
  return 1;
}
