// Small vector helpers.
#include "outside/matrix/Vector.h"

#include <cmath>
#include <cstdio>

// Reports failed conditions on stderr and does arithmetic on caller-supplied arrays of doubles.
// The array loops take their length from n and do nothing when it is below 1. normP and
// normalizeVect both get the length from normal, while dotVct and scale wrap dotpF and scaleA.
// Only sub keeps storage of its own, one buffer per thread, and plgndr works on scalars alone.
bool CVector::QV_Assert(bool cond, const char* message) {
  if (!cond) std::fprintf(stderr, "assertion failed: %s\n", message != nullptr ? message : "");
  return cond;
}

void CVector01StatFunct::copyA2B(const double* a, double* b, int64_t n) {
  for (int64_t i = 0; i < n; ++i) b[i] = a[i];
}

double CVector01StatFunct::normal(const double* v, int64_t n) {
  // Scaled sum of squares (as LAPACK's dnrm2), so that tiny and huge entries neither
  // underflow nor overflow.
  double scale = 0.0, ssq = 1.0;
  // After each entry scale * scale * ssq equals the sum of squares so far, with scale the largest
  // magnitude met. For (3, 4): scale 3 and ssq 1, then scale 4 and ssq 1 + 9/16 = 1.5625, so the
  // result is 4 * 1.25 = 5.
  for (int64_t i = 0; i < n; ++i) {
    const double a = std::fabs(v[i]);
    if (a == 0.0) continue;
    if (scale < a) {
      ssq = 1.0 + ssq * (scale / a) * (scale / a);
      scale = a;
    } else {
      ssq += (a / scale) * (a / scale);
    }
  }
  return scale * std::sqrt(ssq);
}

double CVector01StatFunct::dotpF(const double* a, const double* b, double* r, int64_t n) {
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) s += a[i] * b[i];
  if (r != nullptr) *r = s;
  return s;
}

void CVector01StatFunct::subAB2A(double* a, const double* b, int64_t n) {
  for (int64_t i = 0; i < n; ++i) a[i] -= b[i];
}

void CVector01StatFunct::addB2Af(double* a, const double* b, int64_t n) {
  for (int64_t i = 0; i < n; ++i) a[i] += b[i];
}

void CVector01StatFunct::scaleA2B(const double* a, double* b, double f, int64_t n) {
  for (int64_t i = 0; i < n; ++i) b[i] = f * a[i];
}

void CVector01StatFunct::addAB2Cf(const double* a, const double* b, double* c, int64_t n) {
  for (int64_t i = 0; i < n; ++i) c[i] = a[i] + b[i];
}

double CVector01StatFunct::dotVct(const double* a, const double* b, int64_t n) { return dotpF(a, b, nullptr, n); }

double CVector01StatFunct::normP(const double* v, double* length, int64_t n) {
  const double l = normal(v, n);
  if (length != nullptr) *length = l;
  return l;
}

double CVector01StatFunct::normalizeVect(double* v, int64_t n) {
  const double l = normal(v, n);
  // Without this test a zero vector would become NaN through 0 / 0.
  if (l > 0.0) {
    for (int64_t i = 0; i < n; ++i) v[i] /= l;
  }
  return l;
}

void CVector01StatFunct::subAB2C(const double* a, const double* b, double* c, int64_t n) {
  for (int64_t i = 0; i < n; ++i) c[i] = a[i] - b[i];
}

void CVector01StatFunct::scaleA(double* a, double f, int64_t n) {
  for (int64_t i = 0; i < n; ++i) a[i] *= f;
}

double* CVector01StatFunct::scale(double* a, double f, int64_t n) {
  scaleA(a, f, n);
  return a;
}

const double* CVector01StatFunct::sub(const double* a, const double* b, int64_t n) {
  constexpr int64_t kMax = 64;
  thread_local double out[kMax];
  // The limit keeps subAB2C inside the buffer. Entries beyond n still hold values of earlier
  // calls.
  if (n < 1 || n > kMax) return nullptr;
  subAB2C(a, b, out, n);
  return out;
}

void CVector01StatFunct::crossAB2C(const double* a, const double* b, double* c) {
  // The three products are finished before c is written, so c may be a or b.
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  c[0] = x;
  c[1] = y;
  c[2] = z;
}

double CVector01StatFunct::plgndr(int l, int m, double x) {
  if (m < 0 || m > 1 || l < m || std::fabs(x) > 1.0) return std::nan("");
  // P_m^m, then the upward recurrence (k - m) P_k^m = x (2k - 1) P_{k-1}^m - (k + m - 1) P_{k-2}^m.
  double pmm = 1.0;
  // The factored form keeps its accuracy near |x| = 1, where 1 - x * x would lose digits to
  // cancellation.
  if (m == 1) pmm = -std::sqrt((1.0 - x) * (1.0 + x));
  if (l == m) return pmm;
  // This is the recurrence at k = m + 1, where the P_{k-2} term vanishes and the divisor is 1.
  double pmmp1 = x * (2 * m + 1) * pmm;
  if (l == m + 1) return pmmp1;
  double pll = 0.0;
  // pmm and pmmp1 hold the values for k - 2 and k - 1. For l = 2, m = 0, x = 0.5 they start as 1
  // and 0.5, and pll = (0.5 * 3 * 0.5 - 1) / 2 = -0.125.
  for (int k = m + 2; k <= l; ++k) {
    pll = (x * (2 * k - 1) * pmmp1 - (k + m - 1) * pmm) / (k - m);
    pmm = pmmp1;
    pmmp1 = pll;
  }
  return pll;
}
