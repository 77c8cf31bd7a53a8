// Moment values for the image records and the radial measures.
#include "source/cai_engines/source_scan_basic_process/SrcMomentDirPrcs.h"

#include "outside/matrix/Matrix2D.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns one row of a moment matrix into image values, and compares two vectors by their element
// ratios. Both image methods return the number of values for the chosen image type, or 0 for
// unusable input, and the second also weights them by a squared correlation. This constant is the
// smallest normal double; it keeps the orientation quotient finite for a zero row and is too small
// to alter ordinary ones.
constexpr double kTiniest = 2.2250738585072014e-308;

}  // namespace

int64_t CSrcMomentDirPrcs::mom2SrcImg(const CMMatrix2Dqv* moments, int64_t r, int64_t& room, double* out) const {
  if (moments == nullptr || out == nullptr || moments->getDataPPr(r) == nullptr) return 0;
  const double* m = moments->getDataPPr(r);
  // Components past the caller's room would be written over whatever follows the output array.
  const int64_t c = std::clamp<int64_t>(room, 0, moments->m_nCols);
  // The magnitude uses the whole row even when room cuts the output short, so the values written
  // do not depend on the caller's room.
  const int64_t all = moments->m_nCols;
  double s = 0.0;
  for (int64_t k = 0; k < all; ++k) s += m[k] * m[k];
  // The divisor is fixed at 3, whatever the column count. A row of 1, 2, 2 has the square sum 9
  // and gives about 1.732; its orientation is then about 0.577, 1.155, 1.155.
  const double a = std::sqrt(s / 3.0);
  switch (m_nMomImgType) {
    case kRawMoment:
      std::copy(m, m + c, out);
      return c;
    case kMagnitude:
      if (room < 1) return 0;
      out[0] = a;
      return 1;
    case kOrientation:
      for (int64_t k = 0; k < c; ++k) out[k] = m[k] / (a + kTiniest);
      return c;
    default:
      return 0;
  }
}

int64_t CSrcMomentDirPrcs::mom2SrcImg_crl(const CMMatrix2Dqv* moments, int64_t r, int64_t& room, double* out,
                                          double crl) const {
  if (moments == nullptr || out == nullptr || moments->getDataPPr(r) == nullptr) return 0;
  const double* m = moments->getDataPPr(r);
  // Components past the caller's room would be written over whatever follows the output array.
  const int64_t c = std::clamp<int64_t>(room, 0, moments->m_nCols);
  const int64_t all = moments->m_nCols;
  // A negative crl counts as 0 before squaring, since its square would otherwise give a positive
  // weight: 0.5 weighs 0.25 and -0.5 weighs 0.
  const double w = std::max(crl, 0.0) * std::max(crl, 0.0);
  double s = 0.0;
  for (int64_t k = 0; k < all; ++k) s += m[k] * m[k];
  const double a = std::sqrt(s / 3.0);
  switch (m_nMomImgType) {
    case kRawMoment:
      for (int64_t k = 0; k < c; ++k) out[k] = m[k] * w;
      return c;
    case kMagnitude:
      if (room < 1) return 0;
      out[0] = a * w;
      return 1;
    case kOrientation:
      if (a > 0.0) {
        for (int64_t k = 0; k < c; ++k) out[k] = m[k] / a * w;
      }
      return c;
    default:
      return 0;
  }
}

// Root mean square of q / p. Elements with p = 0 add nothing but still count in n: p = 1, 2, 0 and
// q = 3, 4, 5 give sqrt(13 / 3), about 2.08.
double CSrcMomentDirPrcs::getRadMom(int64_t n, const double* p, const double* q) {
  if (n < 1 || p == nullptr || q == nullptr) return 0.0;
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    if (p[i] != 0.0) s += (q[i] / p[i]) * (q[i] / p[i]);
  }
  return std::sqrt(s / static_cast<double>(n));
}

// Here the ratios keep their signs until the sum is done, so opposite ones cancel: ratios 2 and -2
// give 0, where getRadMom gives 2.
double CSrcMomentDirPrcs::getRadMom2(int64_t n, const double* p, const double* q) {
  if (n < 1 || p == nullptr || q == nullptr) return 0.0;
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    if (p[i] != 0.0) s += q[i] / p[i];
  }
  return std::fabs(s / static_cast<double>(n));
}

double CSrcMomentDirPrcs::getRadMom3(int64_t n, const double* p, const double* q) {
  if (n < 1 || p == nullptr || q == nullptr) return 0.0;
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    // Averages the quotient and the product: p = 2 and q = 4 add (2 + 8) / 2 = 5. For p of 1 or -1
    // both terms agree and the result equals that of getRadMom2.
    if (p[i] != 0.0) s += (q[i] / p[i] + q[i] * p[i]) / 2.0;
  }
  return std::fabs(s / static_cast<double>(n));
}
