// The channel-by-channel and the row-by-row matrix matchers.
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsMatrixMatch.h"

#include "afx/MessageBox.h"
#include "outside/matrix/Matrix2D.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// The sums of the two measure routines over the entries of A and B in row order.
struct EntrySums {
  EntrySums(const CMMatrix2Dqv& A, const CMMatrix2Dqv& B, bool removeMean) {
    const int64_t rows = A.m_nRows, cols = A.m_nCols;
    m = static_cast<double>(rows * cols);
    double sa = 0.0, sb = 0.0;
    for (int64_t i = 0; i < rows; ++i)
      for (int64_t j = 0; j < cols; ++j) {
        sa += A[i][j];
        sb += B[i][j];
      }
    const double ma = rows > 0 ? sa / m : 0.0, mb = rows > 0 ? sb / m : 0.0;
    double va = 0.0, vb = 0.0, cab = 0.0;
    for (int64_t i = 0; i < rows; ++i)
      for (int64_t j = 0; j < cols; ++j) {
        const double a = A[i][j], b = B[i][j];
        va += (a - ma) * (a - ma);
        vb += (b - mb) * (b - mb);
        cab += (a - ma) * (b - mb);
        saa += a * a;
        d += (a - b) * (a - b);
        sab += a * b;
        scaled += (removeMean ? (a - ma) * (b - mb) : a * b) / m;
      }
    r = rows > 0 && va != 0.0 && vb != 0.0 ? cab / (std::sqrt(vb) * std::sqrt(va)) : 0.0;
    t = srcSnsMatchT(r, m);
    x = removeMean ? cab : sab;
  }
  double m = 0, r = 0, t = 0, saa = 0, d = 0, sab = 0, x = 0, scaled = 0;
};

double signedRoot(double z) { return z > 0.0 ? std::sqrt(z) : (z < 0.0 ? -std::sqrt(-z) : 0.0); }

}  // namespace

int CSrcSnsCxcMatch02CrlGofCov::ccgCmpSelect(int number) {
  if (number == -1) number = m_nMeasure;
  m_bFit = number != 0 && number != 1;
  m_nMeasure = m_bFit ? 2 : number;
  return 1;
}

int CSrcSnsCxcMatch02CrlGofCov::measure(const CMMatrix2Dqv& first, const CMMatrix2Dqv& second, int& count,
                                        double* out) const {
  return m_bFit ? bcmBmea62GofMix(first, second, count, out) : bcmBmea61CrlCov(first, second, count, out);
}

int CSrcSnsCxcMatch02CrlGofCov::bcmBmea61CrlCov(const CMMatrix2Dqv& first, const CMMatrix2Dqv& second, int& count,
                                                double* out) const {
  const EntrySums s(first, second, m_bRemoveMean != 0);
  out[0] = s.t;
  out[1] = s.d != 0.0 ? s.saa / s.d : 0.0;
  out[2] = s.m > 0.0 ? signedRoot((s.x - s.d) / s.m) : 0.0;
  count = 3;
  return 3;
}

int CSrcSnsCxcMatch02CrlGofCov::bcmBmea62GofMix(const CMMatrix2Dqv& first, const CMMatrix2Dqv& second, int& count,
                                                double* out) const {
  const EntrySums s(first, second, m_bRemoveMean != 0);
  out[0] = s.t;
  out[1] = s.saa > 0.0 ? (1.0 - s.d / s.saa) * 100.0 : 0.0;
  out[2] = s.m > 0.0 ? s.scaled / (s.m * s.m) : 0.0;
  count = 3;
  return 3;
}

namespace {

// Both matrices there, of one shape and not empty; the size message otherwise.
bool sameShape(const CMMatrix2Dqv* a, const CMMatrix2Dqv* b) {
  if (a->m_nRows == b->m_nRows && a->m_nCols == b->m_nCols && a->m_nRows > 0 && a->m_nCols > 0) return true;
  AfxMessageBox("SrcSnsCxcMatch07PM Matrix size does not match!?");
  return false;
}

}  // namespace

int CSrcSnsCxcMatch07PM::patternMatch01AllSns(const CMMatrix2Dqv* first, const CMMatrix2Dqv* second, int& count,
                                              double* out) {
  if (first == nullptr || second == nullptr || out == nullptr || count < 3) return 0;
  if (!sameShape(first, second)) return 0;
  if (first->getDataPP() == nullptr || second->getDataPP() == nullptr) return 0;
  return measure(*first, *second, count, out);
}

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

int CSrcSnsCxcMatchqv::patternMatch01AllSns(const CMMatrix2Dqv* measured, const CMMatrix2Dqv* computed, int& count,
                                            double* out) {
  if (measured == nullptr || computed == nullptr || out == nullptr) return 0;
  if (!sameShape(measured, computed)) return 0;
  const int64_t rows = measured->m_nRows, cols = measured->m_nCols, n = rows * cols;
  m_measured.resize(static_cast<size_t>(n));
  m_computed.resize(static_cast<size_t>(n));
  for (int64_t r = 0; r < rows; ++r) {
    const double* a = measured->getDataPPr(r);
    const double* b = computed->getDataPPr(r);
    if (a == nullptr || b == nullptr) return 0;
    std::copy(a, a + cols, m_measured.begin() + r * cols);
    std::copy(b, b + cols, m_computed.begin() + r * cols);
  }
  double results[CSrcSnsAmpMatch::kResults];
  int64_t made = 0;
  if (m_ampMatch.patternMatch01AllSns(n, m_measured.data(), m_computed.data(), made, results) <= 0) return 0;
  const int written = static_cast<int>(std::min<int64_t>(made, std::max(count, 0)));
  std::copy(results, results + written, out);
  count = written;
  return written;
}
