// Brent's minimisation and the bracketing zero search of Algorithm 748.
#include "dsp/filters/RemezBoostSearch.h"

#include "dsp/math/basic/MathBasic.h"
#include "outside/math_std_temp/EpsToleranc.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace minimaxsearch {

// x is the best point so far, w the second best and v the one before; lo and hi enclose x. With
// several minima in the interval the result may be a local one. Equal ends return at once with
// steps 0 and f(hi) as the value.
double brentMinimum(const Function& f, double lo, double hi, int maxSteps, int& steps, double& value) {
  // A budget of 0 (or less) sets no limit: the bracket shrinks every step, so the search ends.
  if (maxSteps < 1) maxSteps = std::numeric_limits<int>::max();
  // The golden-section factor held in single precision, as the step rule was tuned with it.
  const double golden = static_cast<double>(0.3819660f);
  const double tolerance = std::ldexp(1.0, -52);
  double x = hi, w = hi, v = hi;
  double fx = f(x), fw = fx, fv = fx;
  double delta = 0, delta2 = 0;
  steps = 0;
  while (steps < maxSteps) {
    const double mid = (lo + hi) / 2;
    // The constant part keeps the tolerance above 0 when x is 0.
    const double tol1 = tolerance * std::fabs(x) + tolerance / 4;
    const double tol2 = 2 * tol1;
    // The same as asking that the end farther from x lies within tol2 of it.
    if (std::fabs(x - mid) <= tol2 - (hi - lo) / 2) break;
    bool golden_step = true;
    if (std::fabs(delta2) > tol1) {
      // A parabola through x, w and v.
      double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double p = (x - v) * q - (x - w) * r;
      q = 2 * (q - r);
      // The sign goes into p so that q is not negative, and the tests below can compare products
      // without dividing.
      if (q > 0) p = -p;
      q = std::fabs(q);
      const double before = delta2;
      delta2 = delta;
      // The parabola's step is taken only if it lands inside the bracket and is shorter than half
      // the step before last. With q = 0 the first test fails, so the division is not reached.
      if (std::fabs(p) < std::fabs(q * before / 2) && p > q * (lo - x) && p < q * (hi - x)) {
        golden_step = false;
        delta = p / q;
        const double u = x + delta;
        if (u - lo < tol2 || hi - u < tol2) delta = mid - x < 0 ? -tol1 : tol1;
      }
    }
    if (golden_step) {
      // The golden step goes into the larger part. On [0, 1] the start x = 1 gives delta2 = -1,
      // and the first trial is at about 0.618.
      delta2 = x >= mid ? lo - x : hi - x;
      delta = golden * delta2;
    }
    // Trials keep at least tol1 away from x; closer ones would compare values that differ by
    // little more than rounding.
    const double u = std::fabs(delta) >= tol1 ? x + delta : (delta > 0 ? x + tol1 : x - tol1);
    const double fu = f(u);
    ++steps;
    // A trial at least as good becomes x, and the old x becomes an end of the bracket. A worse
    // trial becomes an end itself, so the best point stays enclosed.
    if (fu <= fx) {
      if (u >= x)
        lo = x;
      else
        hi = x;
      v = w;
      w = x;
      x = u;
      fv = fw;
      fw = fx;
      fx = fu;
    } else {
      if (u < x)
        lo = u;
      else
        hi = u;
      // w == x holds at the start, when the three points coincide; accepting a worse point then
      // lets them spread.
      if (fu <= fw || w == x) {
        v = w;
        w = u;
        fv = fw;
        fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u;
        fv = fu;
      }
    }
  }
  value = fx;
  return x;
}

namespace {

const double kEpsilon = std::numeric_limits<double>::epsilon();

// Holds the function by reference, so a Search must not outlive the function it was made with.
struct Search {
  const Function& f;
  CEpsToleranc precise;
  CMMathBasic basic;
  int evaluations = 0;

  double sign(double x) const { return CMMathBasic::getSignD1(x); }

  // Puts c inside the bracket, evaluates it and makes it replace the end of its sign; the end
  // it replaces goes to d.
  void bracket(double& a, double& b, double c, double& fa, double& fb, double& d, double& fd) {
    const double tol = 2 * kEpsilon;
    // Keeps c a little inside the ends, since evaluating at an end again would gain nothing. A
    // bracket too narrow for that margin is halved instead.
    if (b - a < 2 * tol * a)
      c = a + (b - a) / 2;
    else if (c <= a + std::fabs(a) * tol)
      c = a + std::fabs(a) * tol;
    else if (c >= b - std::fabs(b) * tol)
      c = b - std::fabs(b) * tol;
    const double fc = f(c);
    ++evaluations;
    // An exact zero is stored in a with fa = 0, the sign for the caller to stop. b keeps its old
    // place until collapse() pulls it onto a.
    if (fc == 0) {
      a = c;
      fa = 0;
      d = 0;
      fd = 0;
      return;
    }
    if (sign(fa) * sign(fc) < 0) {
      d = b;
      fd = fb;
      b = c;
      fb = fc;
    } else {
      d = a;
      fd = fa;
      a = c;
      fa = fc;
    }
  }

  static double secant(double a, double b, double fa, double fb) {
    const double tol = 5 * kEpsilon;
    const double c = a - (fa / (fb - fa)) * (b - a);
    // A step that lands on or beyond an end falls back to the midpoint. With a = 1, b = 2 and
    // values -1 and 3 the step gives 1.25, which is kept.
    if (c <= a + std::fabs(a) * tol || c >= b - std::fabs(b) * tol) return (a + b) / 2;
    return c;
  }

  double quadratic(double a, double b, double d, double fa, double fb, double fd, int newtonSteps) const {
    const double B = basic.safe_div(fb - fa, b - a, DBL_MAX);
    double A = basic.safe_div(fd - fb, d - b, DBL_MAX);
    A = basic.safe_div(A - B, d - a, 0.0);
    if (a == 0) return secant(a, b, fa, fb);
    // Newton's steps on the parabola start at the end where its value and its curvature have the
    // same sign, from which they approach the zero without overshooting.
    double c = sign(A) * sign(fa) > 0 ? a : b;
    for (int i = 0; i < newtonSteps; ++i)
      c -= basic.safe_div(fa + (B + A * (c - b)) * (c - a), B + A * (2 * c - a - b), 1 + c - a);
    if (c <= a || c >= b) c = secant(a, b, fa, fb);
    return c;
  }

  // Inverse cubic interpolation through the four points.
  double cubic(double a, double b, double d, double e, double fa, double fb, double fd, double fe) const {
    const double q11 = (d - e) * fd / (fe - fd);
    const double q21 = (b - d) * fb / (fd - fb);
    const double q31 = (a - b) * fa / (fb - fa);
    const double d21 = (b - d) * fd / (fd - fb);
    const double d31 = (a - b) * fb / (fb - fa);
    const double q22 = (d21 - q11) * fb / (fe - fb);
    const double q32 = (d31 - q21) * fa / (fd - fa);
    const double d32 = (d31 - q21) * fd / (fd - fa);
    const double q33 = (d32 - q22) * fa / (fe - fa);
    const double c = q31 + q32 + q33 + a;
    // Written negated so that a NaN, like a point outside the bracket, goes to the quadratic step.
    if (!(c > a && c < b)) return quadratic(a, b, d, fa, fb, fd, 3);
    return c;
  }
};

// The cubic step divides by the differences of all six pairs of the four values, so one nearly
// equal pair is enough to rule it out.
bool nearlyEqualPair(double fa, double fb, double fd, double fe) {
  const double minDiff = std::ldexp(1.0, -1017);  // 32 times the smallest normal double
  return std::fabs(fa - fb) < minDiff || std::fabs(fa - fd) < minDiff || std::fabs(fa - fe) < minDiff ||
         std::fabs(fb - fd) < minDiff || std::fabs(fb - fe) < minDiff || std::fabs(fd - fe) < minDiff;
}

}  // namespace

// Needs a < b and values of opposite sign, or a 0 at one end. The bracket is narrowed in place;
// the count returned leaves out the two values the caller supplies.
int toms748(const Function& f, double& a, double& b, double fa, double fb, int bits, int maxEvaluations) {
  Search s{f, CEpsToleranc(bits), CMMathBasic(), 0};
  auto collapse = [&] {
    if (fa == 0)
      b = a;
    else if (fb == 0)
      a = b;
  };
  if (s.precise(a, b) || fa == 0 || fb == 0) {
    collapse();
    return 0;
  }
  auto done = [&] { return s.evaluations >= maxEvaluations || fa == 0 || s.precise(a, b); };
  double d = 0, fd = 0;
  // Placeholders: whenever the loop below is entered, the step before it has replaced them.
  double e = 1e5, fe = 1e5;
  s.bracket(a, b, Search::secant(a, b, fa, fb), fa, fb, d, fd);
  if (!done()) {
    const double c = s.quadratic(a, b, d, fa, fb, fd, 2);
    e = d;
    fe = fd;
    s.bracket(a, b, c, fa, fb, d, fd);
  }
  while (s.evaluations < maxEvaluations && fa != 0 && !CMMathBasic::Tol_abEps(a, b, kEpsilon) && !s.precise(a, b)) {
    const double a0 = a, b0 = b;
    double c = nearlyEqualPair(fa, fb, fd, fe) ? s.quadratic(a, b, d, fa, fb, fd, 2)
                                               : s.cubic(a, b, d, e, fa, fb, fd, fe);
    // bracket() overwrites d, so its point is saved as e first; the next cubic step needs both.
    e = d;
    fe = fd;
    s.bracket(a, b, c, fa, fb, d, fd);
    if (done()) break;
    c = nearlyEqualPair(fa, fb, fd, fe) ? s.quadratic(a, b, d, fa, fb, fd, 3) : s.cubic(a, b, d, e, fa, fb, fd, fe);
    s.bracket(a, b, c, fa, fb, d, fd);
    if (done()) break;
    // A double-length secant step from the end nearer the zero.
    const bool atA = std::fabs(fa) < std::fabs(fb);
    const double u = atA ? a : b, fu = atA ? fa : fb;
    // Interpolation tends to move one end only. Doubling the step aims past the zero to bring in
    // the other end: a = 1, b = 2 with values -0.1 and 0.9 gives 1.2, where the plain secant gives
    // 1.1.
    c = u - 2 * (fu / (fb - fa)) * (b - a);
    if (std::fabs(c - u) > (b - a) / 2) c = a + (b - a) / 2;
    e = d;
    fe = fd;
    s.bracket(a, b, c, fa, fb, d, fd);
    if (done()) break;
    // A round that has not halved the bracket is followed by a bisection, so slow interpolation
    // cannot stall the search.
    if (b - a < 0.5 * (b0 - a0)) continue;
    e = d;
    fe = fd;
    s.bracket(a, b, a + (b - a) / 2, fa, fb, d, fd);
  }
  // After an exact zero both ends become that point, so the caller's midpoint is the zero itself.
  collapse();
  return s.evaluations;
}

}  // namespace minimaxsearch
