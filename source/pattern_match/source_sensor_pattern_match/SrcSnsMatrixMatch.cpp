// The channel-by-channel and the row-by-row matrix matchers.
#include "source/pattern_match/source_sensor_pattern_match/SrcSnsMatrixMatch.h"

#include "afx/MessageBox.h"
#include "outside/matrix/Matrix2D.h"

#include <cmath>
#include <new>

namespace {

// The sums of the two measure routines over the entries of A and B in row order.
struct EntrySums {
  // Two passes over the entries: the first gives the means, the second needs them for the centred
  // sums. The fields start at 0 through their member initialisers and are added to in place. B is
  // read at A's row and column counts, so the shapes must be matched beforehand.
  EntrySums(const CMMatrix2Dqv& A, const CMMatrix2Dqv& B, bool removeMean) {
    const int64_t rows = A.m_nRows, cols = A.m_nCols;
    m = static_cast<double>(rows * cols);
    double sa = 0.0, sb = 0.0;
    for (int64_t i = 0; i < rows; ++i)
      for (int64_t j = 0; j < cols; ++j) {
        sa += A[i][j];
        sb += B[i][j];
      }
    const double ma = m > 0.0 ? sa / m : 0.0, mb = m > 0.0 ? sb / m : 0.0;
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
        // Each term is divided by m as it is added, so the total is already X / M. The division
        // sits inside the loop and therefore never runs with m = 0.
        scaled += (removeMean ? (a - ma) * (b - mb) : a * b) / m;
      }
    // The roots are taken separately because the product va * vb could overflow or underflow where
    // each factor does not.
    r = rows > 0 && va != 0.0 && vb != 0.0 ? cab / (std::sqrt(vb) * std::sqrt(va)) : 0.0;
    t = srcSnsMatchT(r, m);  // bounded: an infinite t at |r| = 1 would make the image values infinite
    x = removeMean ? cab : sab;
  }
  double m = 0, r = 0, t = 0, saa = 0, d = 0, sab = 0, x = 0, scaled = 0;
};

// Keeps the sign of a negative argument instead of giving NaN: -9 becomes -3. A NaN fails both
// comparisons and becomes 0.
double signedRoot(double z) { return z > 0.0 ? std::sqrt(z) : (z < 0.0 ? -std::sqrt(-z) : 0.0); }

}  // namespace

int CSrcSnsCxcMatch02CrlGofCov::ccgCmpSelect(int number) {
  // The measures are chosen by m_bFit alone, so after a direct change of the public m_nMeasure a
  // call with -1 brings the flag into line. For example, 5 selects the fit and stores 2.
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
  // Without mean removal, A = (1, 2) and B = (1, 3) give X = 7, D = 1 and M = 2, so the root of 3,
  // about 1.73.
  out[2] = s.m > 0.0 ? signedRoot((s.x - s.d) / s.m) : 0.0;  // no entries: 0, not 0 / 0
  count = 3;
  return 3;
}

int CSrcSnsCxcMatch02CrlGofCov::bcmBmea62GofMix(const CMMatrix2Dqv& first, const CMMatrix2Dqv& second, int& count,
                                                double* out) const {
  const EntrySums s(first, second, m_bRemoveMean != 0);
  out[0] = s.t;
  // Scaled by the first matrix only, so swapping the arguments changes the result. It goes
  // negative once D exceeds sum A^2: B = 3A gives -300.
  out[1] = s.saa > 0.0 ? (1.0 - s.d / s.saa) * 100.0 : 0.0;  // an all-zero A: 0, not -inf or NaN
  // With M = 6 and X = 12, scaled is 2 and the result 2 / 36.
  out[2] = s.m > 0.0 ? s.scaled / (s.m * s.m) : 0.0;
  count = 3;
  return 3;
}

int CSrcSnsCxcMatch07PM::patternMatch01AllSns(const CMMatrix2Dqv* first, const CMMatrix2Dqv* second, int& count,
                                              double* out) {
  if (first == nullptr || second == nullptr || out == nullptr || count < 3) return 0;
  // The columns too: the measures read every column of the first matrix in the second.
  if (first->m_nRows != second->m_nRows || first->m_nCols != second->m_nCols) {
    AfxMessageBox("SrcSnsCxcMatch07PM Matrix size does not match!?");
    return 0;
  }
  // Empty matrices may lack data pointers, since no entry is read from them.
  if (first->m_nRows > 0 && first->m_nCols > 0 && (first->getDataPP() == nullptr || second->getDataPP() == nullptr))
    return 0;
  return measure(*first, *second, count, out);
}

int CMatrixBmeaBcmpMatchqv::mtrxMatchCGC(const CMMatrix2Dqv* first, const CMMatrix2Dqv* second, int& count,
                                         double* results) {
  if (m_pAmpMatch == nullptr || first == nullptr || second == nullptr || results == nullptr) return 0;
  const int64_t rows = first->m_nRows, cols = first->m_nCols;
  if (rows == 0 && second->m_nRows == 0) return 1;  // no row to run
  if (second->m_nRows != rows || second->m_nCols != cols || cols < 1) return 0;
  // Must precede the loop, which overwrites count with 6. A caller that reuses the variable has to
  // set it back to the slot count: 10 rows need 60.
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
    // The matcher takes non-const arrays, so it gets copies of the const rows.
    m_measured.assign(a, a + cols);
    m_computed.assign(b, b + cols);
    // Passed by reference and so set afresh for each row.
    int64_t made = CSrcSnsAmpMatch::kResults;
    if (m_pAmpMatch->patternMatch01AllSns(cols, m_measured.data(), m_computed.data(), made,
                                          results + i * CSrcSnsAmpMatch::kResults) <= 0)
      return 0;
    count = static_cast<int>(made);
  }
  return 1;
}
