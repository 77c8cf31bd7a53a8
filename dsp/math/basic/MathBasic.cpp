// Scalar routines and window index arithmetic.
#include "dsp/math/basic/MathBasic.h"

#include <cfloat>
#include <cmath>
#include <limits>

double CMMathBasic::maxElement1D(const double* values, int64_t count) {
  if (values == nullptr) return 0.0;
  double best = values[0];
  for (int64_t i = 1; i < count; ++i) {
    if (!(best > values[i])) best = values[i];
  }
  return best;
}

double CMMathBasic::hypotX(const double& a, const double& b) {
  if (a == 0.0) return std::fabs(b);
  // Dividing by the smaller of the two would square a ratio that can overflow (|b/a| above
  // 1e154 gives infinity for a finite result); std::hypot scales by the larger.
  return std::hypot(a, b);
}

double CMMathBasic::getSignD1(double x) { return std::fabs(x) > 2.0 * x ? -1.0 : 1.0; }

double CMMathBasic::eps_tolerance(unsigned bits) { return std::ldexp(1.0, 1 - static_cast<int>(bits)); }

int CMMathBasic::Tol_abEps(double a, double b, double tol) {
  const double q = std::fabs(a - b) / std::fmin(std::fabs(a), std::fabs(b));
  return tol >= q ? 1 : 0;
}

double CMMathBasic::sign_AB(const double& a, const double& b) { return b >= 0.0 ? std::fabs(a) : -std::fabs(a); }

double CMMathBasic::safe_div(double num, double den, double fallback) const {
  if (std::fabs(den) < 1.0 && std::fabs(num) >= std::fabs(den * static_cast<double>(FLT_MAX))) return fallback;
  return num / den;
}

double CMMathBasicqv::squareRootNR(double a, double tol) const {
  if (!(a >= 0.0)) return std::numeric_limits<double>::quiet_NaN();
  if (a == 0.0 || std::isinf(a)) return a;
  double x = a / 2.0;
  if (x == 0.0) x = a;
  // Far from the root each step halves x, so a few thousand steps reach any double; near it
  // the steps converge quadratically. The step x - (x^2 - a) / 2x is taken as (x + a/x) / 2,
  // which does not overflow for large a.
  for (int step = 0; step < 4000 && std::fabs(std::pow(x, 2) - a) > tol; ++step) x = 0.5 * (x + a / x);
  return x;
}

int64_t CMMathMisc::getSquareMtxUpTrgSz(int64_t n) { return n <= 0 ? 0 : n * (n - 1) / 2; }

int64_t CMMathMisc::getSlice4SampleStepScale(int64_t sample, int64_t step, int64_t scale) {
  if (step < 1 || sample < scale) return 0;
  return (sample - scale) / step + 1;
}

int CMMathMisc::getTailHeadID4SlidWnd(int64_t n, int64_t width, int64_t centre, int64_t& tail, int64_t& head) {
  if (centre < 0 || centre >= n || width > n) return 0;
  const int64_t r = width % 2;
  const int64_t half = (width - r) / 2;
  tail = centre - half;
  if (tail < 0) return 0;
  head = centre + half + r - 1;
  return head >= n ? 0 : 1;
}

int CMMathMisc::getTailHeadID4SlidWnd_Round(int64_t n, int64_t width, int64_t centre, int64_t& tail, int64_t& head) {
  if (width >= n) {
    tail = 0;
    head = n - 1;
    return 1;
  }
  const int64_t r = width % 2;
  const int64_t half = (width - r) / 2;
  tail = centre - half;
  if (tail < 0) {
    tail = 0;
    head = width - 1;
  } else {
    head = centre + half + r - 1;
  }
  if (head >= n) {
    tail += n - 1 - head;
    head = n - 1;
  }
  return 1;
}
