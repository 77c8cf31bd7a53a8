// Small vector helpers.
#include "outside/matrix/Vector.h"

#include <cmath>
#include <cstdio>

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
