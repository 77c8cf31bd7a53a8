// The steps of a one-dimensional minimum search shared by the Powell minimisers: one step of
// golden-ratio bracketing with parabolic extrapolation, and Brent's parabolic/golden search.
// The callers keep their own caps, tolerances and reports.
#pragma once

#include "dsp/math/basic/MathBasic.h"

#include <algorithm>
#include <cmath>

namespace linesearch {

// |magnitude| with the sign of sign (zero and negative zero count as positive).
inline double withSign(double magnitude, double sign) { return CMMathBasic::sign_AB(magnitude, sign); }

// One step of bracketing while fb > fc: true when a bracket (a, b, c) was found inside the
// step; otherwise the three points have moved on downhill.
template <class F>
bool bracketStep(double& a, double& b, double& c, double& fa, double& fb, double& fc, F&& f) {
  constexpr double kGold = 1.618034;         // golden ratio of the bracketing steps
  constexpr double kParabolicLimit = 100.0;  // largest parabolic step, in current intervals
  constexpr double kTiny = 1e-20;            // smallest denominator of the parabolic step
  const double r = (b - a) * (fb - fc);
  const double q = (b - c) * (fb - fa);
  double u = b - ((b - c) * q - (b - a) * r) / (2.0 * withSign(std::max(std::fabs(q - r), kTiny), q - r));
  const double ulim = b + kParabolicLimit * (c - b);
  double fu;
  if ((b - u) * (u - c) > 0.0) {
    // Parabolic u between b and c.
    fu = f(u);
    if (fu < fc) {
      a = b;
      b = u;
      fa = fb;
      fb = fu;
      return true;
    }
    if (fu > fb) {
      c = u;
      fc = fu;
      return true;
    }
    u = c + kGold * (c - b);
    fu = f(u);
  } else if ((c - u) * (u - ulim) > 0.0) {
    // Parabolic u between c and its limit.
    fu = f(u);
    if (fu < fc) {
      b = c;
      c = u;
      u = c + kGold * (c - b);
      fb = fc;
      fc = fu;
      fu = f(u);
    }
  } else if ((u - ulim) * (ulim - c) >= 0.0) {
    u = ulim;
    fu = f(u);
  } else {
    u = c + kGold * (c - b);
    fu = f(u);
  }
  a = b;
  b = c;
  c = u;
  fa = fb;
  fb = fc;
  fc = fu;
  return false;
}

// The first bracketing points: b downhill of a, c one golden step beyond b.
template <class F>
void bracketStart(double& a, double& b, double& c, double& fa, double& fb, double& fc, F&& f) {
  constexpr double kGold = 1.618034;
  fa = f(a);
  fb = f(b);
  if (fb > fa) {
    std::swap(a, b);
    std::swap(fa, fb);
  }
  c = b + kGold * (b - a);
  fc = f(c);
}

// Brent's search of the bracket (ax, bx, cx) to tolerance * |x| + absolute, at most
// maxIterations evaluations: xmin and fmin the best point; true when it converged.
template <class F>
bool brentMinimum(double ax, double bx, double cx, F&& f, double tolerance, double absolute, int maxIterations,
                  double& xmin, double& fmin) {
  constexpr double kGoldenFraction = 0.3819660;
  double a = std::min(ax, cx);
  double b = std::max(ax, cx);
  double x = bx, w = bx, v = bx;
  double fx = f(x), fw = fx, fv = fx;
  double d = 0.0, e = 0.0;
  bool converged = false;
  for (int iteration = 1; iteration <= maxIterations; ++iteration) {
    const double xm = 0.5 * (a + b);
    const double tol1 = tolerance * std::fabs(x) + absolute;
    const double tol2 = 2.0 * tol1;
    if (std::fabs(x - xm) <= tol2 - 0.5 * (b - a)) {
      converged = true;
      break;
    }
    bool golden = true;
    if (std::fabs(e) > tol1) {
      // Parabola through x, w and v; taken only when it is shorter than half the step before
      // last and falls inside the interval.
      const double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double p = (x - v) * q - (x - w) * r;
      q = 2.0 * (q - r);
      if (q > 0.0) p = -p;
      q = std::fabs(q);
      const double before = e;
      e = d;
      if (!(std::fabs(p) >= std::fabs(0.5 * q * before) || p <= q * (a - x) || p >= q * (b - x))) {
        d = p / q;
        const double u = x + d;
        if (u - a < tol2 || b - u < tol2) d = withSign(tol1, xm - x);
        golden = false;
      }
    }
    if (golden) {
      e = (x >= xm) ? a - x : b - x;
      d = kGoldenFraction * e;
    }
    const double u = (std::fabs(d) >= tol1) ? x + d : x + withSign(tol1, d);
    const double fu = f(u);
    if (fu <= fx) {
      if (u >= x) a = x; else b = x;
      v = w; w = x; x = u;
      fv = fw; fw = fx; fx = fu;
    } else {
      if (u < x) a = u; else b = u;
      if (fu <= fw || w == x) {
        v = w; w = u;
        fv = fw; fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u;
        fv = fu;
      }
    }
  }
  xmin = x;
  fmin = fx;
  return converged;
}

}  // namespace linesearch
