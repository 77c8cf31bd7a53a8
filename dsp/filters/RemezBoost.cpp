// The minimax engine: problem set-up, the Remez systems, the iteration and the test layer.
#include "dsp/filters/RemezBoost.h"

#include "dsp/filters/RemezBoostSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <numbers>
#include <utility>

namespace {

// Ceiling on the evaluations of one zero search in iterate(). A search normally ends earlier, once
// its bracket agrees to `precision` bits; this limit ends one that does not get there.
constexpr int kZeroEvaluations = 1000;

bool isFiniteValue(double x) { return std::isfinite(x); }

}  // namespace

// epsilon is 2^-52, the gap between 1 and the next double. A stepBudget of 0 lets brentMinimum run
// until its bracket has closed.
CRemezBoost::CRemezBoost() : epsilon(std::ldexp(1.0, -52)) { stepBudget = 0; }

void CRemezBoost::initTestSettings() {
  started = 0;
  rangeA = 0;
  rangeB = 1;
  targetPrecision = 12;
  workingPrecision = 24;
  variant = 0;
  xOffset = yOffset = 0;
  xScale = yScale = 1;
  autoOffsetY = true;
}

// Settings only: the range, the system size and the point vectors stay as they are, so a problem
// still has to be started with reset(). The brake of 50 set here does not outlast that call, which
// puts it to 0; a caller who wants a brake sets it after reset().
int CRemezBoost::init() {
  relError = true;
  pinned = false;
  orderN = 3;
  orderD = 1;
  precision = 24;
  brake = 50;
  skew = 0;
  initTestSettings();
  return 1;
}

int CRemezBoost::reset(long long n, long long d, double min, double max, bool pin, bool rel, int sk, int bits) {
  return reset(n, d, min, max, pin, rel, sk, bits, {});
}

int CRemezBoost::reset(long long n, long long d, double min, double max, bool pin, bool rel, int sk, int bits,
                       const std::vector<double>& points) {
  // All checks come before the first assignment, so a refused call leaves the running problem
  // intact. The negated comparison refuses min == max as well.
  if (n < 0 || d < 0 || !isFiniteValue(min) || !isFiniteValue(max) || !(min < max)) return 0;
  // Bounding each degree first keeps the sum below from overflowing.
  if (n > kMaxSystemSize || d > kMaxSystemSize) return 0;
  // The unknowns are n + 1 numerator coefficients, d denominator coefficients and the error term;
  // pinning drops the numerator's constant. Degrees 3 and 1 give 6 unknowns, or 5 when pinned.
  const long long size = n + d + (pin ? 1 : 2);
  if (size < 2 || size > kMaxSystemSize) return 0;
  if (!points.empty() && static_cast<long long>(points.size()) != size) return 0;

  initTestSettings();
  brake = 0;
  orderN = static_cast<unsigned>(n);
  orderD = static_cast<int>(d);
  pinned = pin;
  relError = rel;
  skew = sk;
  rangeMin = min;
  rangeMax = max;
  systemSize = static_cast<int>(size);
  maxError = 0;
  controlPoints = CPolynomialqv(size);
  solution = CPolynomialqv(size);
  maxima = CPolynomialqv(size);
  // One entry more than there are control points: the two range ends and the zeros between
  // neighbours, so that zeros[i] and zeros[i + 1] enclose the extremum i.
  zeros = CPolynomialqv(size + 1);
  if (points.empty()) {
    const double step = (max - min) / static_cast<double>(size - 1);
    controlPoints[0] = min;
    for (int i = 1; i < systemSize; ++i) controlPoints[i] = controlPoints[i - 1] + step;
  } else {
    for (int i = 0; i < systemSize; ++i) controlPoints[i] = points[static_cast<size_t>(i)];
  }
  // The error term has to start at 0: iterate() reads it as the previous solve's value before it
  // has solved anything.
  solution[systemSize - 1] = 0;
  precision = bits >= 1 && bits <= 24 ? bits : 24;
  maxChangeHistory[0] = maxChangeHistory[1] = 1;
  return 1;
}

double CRemezBoost::error_term() const { return solution.size() ? solution[static_cast<int>(solution.size()) - 1] : 0.0; }

int CRemezBoost::shiftDegrees() {
  --orderN;
  ++orderD;
  return 1;
}

// The old range is read for every point, so it may be overwritten only after the loop. From [0, 1]
// to [2, 6] the scale is 4 and a point at 0.25 goes to 3. Zeros, maxima and coefficients keep the
// old scale until the next iteration computes them again.
int CRemezBoost::rescale(double a, double b) {
  const double scale = (b - a) / (rangeMax - rangeMin);
  for (size_t i = 0; i < controlPoints.size(); ++i) {
    double& p = controlPoints[static_cast<int>(i)];
    p = scale * (p - rangeMin) + a;
  }
  rangeMin = a;
  rangeMax = b;
  return 1;
}

// The target takes a pointer; giving it the address of a copy keeps a target that writes through
// it from changing the caller's x.
double CRemezBoost::target(double x) const {
  double v = x;
  return targetFunction(&v);
}

CRemezBoost03Minima::CRemezBoost03Minima() { init(); }

// The guard for the unchecked indexing in iterate() and init_chebyshev(): the vectors must have
// the sizes that reset() gave them, which also rules out an engine that was never reset.
bool CRemezBoost03Minima::ready() const {
  return targetFunction != nullptr && systemSize >= 2 && controlPoints.size() == static_cast<size_t>(systemSize) &&
         zeros.size() == static_cast<size_t>(systemSize) + 1;
}

CPolynomialqv* CRemezBoost03Minima::numeratorx(CPolynomialqv* p) {
  CPolynomialqv* out = p ? p : new (std::nothrow) CPolynomialqv;
  if (out == nullptr) return nullptr;
  out->resize(0);
  out->resize(orderN + 1);
  // A pinned system has no unknown for the constant, so solution[0] is then the coefficient of x
  // and the indices shift by one.
  const int from = pinned ? 1 : 0;
  for (int k = from; k <= static_cast<int>(orderN); ++k) {
    const int s = k - from;
    (*out)[k] = s < static_cast<int>(solution.size()) ? solution[s] : 0.0;
  }
  return out;
}

CPolynomialqv* CRemezBoost03Minima::denominatorx(CPolynomialqv* p) {
  CPolynomialqv* out = p ? p : new (std::nothrow) CPolynomialqv;
  if (out == nullptr) return nullptr;
  out->resize(0);
  out->resize(static_cast<size_t>(std::max(orderD, 0)) + 1);
  (*out)[0] = 1.0;
  // The denominator's coefficients follow the numerator's. With orderN 3 they start at
  // solution[4], or at solution[3] when pinned; the fixed 1 has no place in the solution.
  const int offset = static_cast<int>(orderN) + (pinned ? 0 : 1);
  for (int k = 1; k <= orderD; ++k) {
    const int s = offset + k - 1;
    (*out)[k] = s < static_cast<int>(solution.size()) ? solution[s] : 0.0;
  }
  return out;
}

// Row i states P(x) - c (Q(x) - 1) + last * E = b, where the last term is present only with
// lastColumn. Moving Q's constant 1 to the right-hand side is what makes the system linear in the
// coefficients for a given c.
bool CRemezBoost03Minima::solveSystem(const std::vector<double>& x0, const std::vector<double>& c,
                                      const std::vector<double>& b, const std::vector<double>* lastColumn,
                                      std::vector<double>& out) {
  const int64_t n = static_cast<int64_t>(x0.size());
  const int offsetN = pinned ? 0 : 1;
  const int offsetD = offsetN + static_cast<int>(orderN);
  const int m = std::max(static_cast<int>(orderN), orderD);
  CMMatrix2Dqv A(n, n);
  if (A.getDataPP() == nullptr) return false;
  for (int64_t i = 0; i < n; ++i) {
    double* row = A[i];
    if (!pinned) row[0] = 1.0;
    // The power starts at x, not 1, because the constant column is filled separately. For x = 2
    // and c = 3 the numerator columns after the constant get 2, 4, 8 and the denominator columns
    // -6, -12.
    double power = x0[static_cast<size_t>(i)];
    for (int j = 0; j < m; ++j) {
      if (j < static_cast<int>(orderN) && offsetN + j < n) row[offsetN + j] = power;
      if (j < orderD && offsetD + j < n) row[offsetD + j] = -power * c[static_cast<size_t>(i)];
      power *= x0[static_cast<size_t>(i)];
    }
    if (lastColumn) row[n - 1] = (*lastColumn)[static_cast<size_t>(i)];
  }
  if (rhs.checkInitData(n) == nullptr || lhs.checkInitData(n) == nullptr) return false;
  for (int64_t i = 0; i < n; ++i) rhs[i] = b[static_cast<size_t>(i)];
  if (luDecomp03.lud01(&A, &matA, &permutation) == 0) return false;
  if (luDecomp03.solveLU_B2Xvct(&matA, &rhs, &lhs, &permutation) == 0) return false;
  out.assign(lhs.getData(), lhs.getData() + n);
  // A nearly singular matrix can be solved and still give infinities or NaN. They are refused
  // here, and the callers do not use `out` after a false.
  for (double v : out)
    if (!isFiniteValue(v)) return false;
  return true;
}

double CRemezBoost03Minima::errorAt(double x, const CPolynomialqv& P, const CPolynomialqv& Q) const {
  const double fx = target(x);
  double e = fx - P.evaluate(x) / Q.evaluate(x);
  // Dividing by |f| keeps the sign of the error, which the zero search depends on: f = -2 against
  // -1.5 gives -0.5 and then -0.25. Where f is 0 the absolute error stands, as there is nothing to
  // divide by.
  if (relError && fx != 0) e /= std::fabs(fx);
  return e;
}

void CRemezBoost03Minima::findExtrema(const CPolynomialqv& P, const CPolynomialqv& Q) {
  // The search finds minima, so the largest |error| is sought as the smallest -|error|; the value
  // it hands back is negated again below.
  const minimaxsearch::Function minusAbs = [&](double x) { return -std::fabs(errorAt(x, P, Q)); };
  maxError = 0;
  for (int i = 0; i < systemSize; ++i) {
    int steps = 0;
    double value = 0;
    maxima[i] = minimaxsearch::brentMinimum(minusAbs, zeros[i], zeros[i + 1], stepBudget, steps, value);
    // Every search gets the whole budget: holding each to the steps of the one before cuts the
    // later searches short, and the approximation then no longer levels its error.
    if (-value > maxError) maxError = -value;
  }
}

// Optional step between reset() and the first iterate(). Interpolating leaves the error term out,
// so there is one equation fewer than the system size, and the interpolation points are themselves
// zeros of the error. They can therefore go straight into `zeros` for findExtrema().
int CRemezBoost03Minima::init_chebyshev() {
  if (!ready()) return 0;
  const int terms = systemSize - 1;
  const double min = rangeMin, max = rangeMax;
  for (int i = 0; i < terms; ++i) {
    // The angle falls as i rises, so the points ascend, strictly inside (0, 1). Two terms give
    // about 0.146 and 0.854.
    double c = (std::cos((2.0 * terms - 1 - 2.0 * i) * std::numbers::pi / (2.0 * terms)) + 1) / 2;
    // A positive skew crowds the points toward the lower end, a negative one toward the upper. A
    // skew of 200 squares them: 0.854 becomes about 0.729.
    if (skew != 0) c = std::pow(c, (200.0 + skew) / 200.0);
    zeros[i + 1] = c * (max - min) + min;
  }
  zeros[0] = min;
  zeros[systemSize] = max;

  std::vector<double> x0(static_cast<size_t>(terms)), b(static_cast<size_t>(terms)), solved;
  for (int i = 0; i < terms; ++i) {
    x0[static_cast<size_t>(i)] = zeros[i + 1];
    b[static_cast<size_t>(i)] = target(zeros[i + 1]);
  }
  // With c = b = f the rows read P - f Q = 0, which is already linear, so one solve is enough. If
  // it fails all coefficients become 0 and the extrema are taken for the approximation 0 / 1; the
  // result is still 1.
  const bool ok = solveSystem(x0, b, b, nullptr, solved);
  for (int i = 0; i < systemSize; ++i) solution[i] = ok && i < terms ? solved[static_cast<size_t>(i)] : 0.0;

  numeratorx(&numeratorPoly);
  denominatorx(&denominatorPoly);
  findExtrema(numeratorPoly, denominatorPoly);
  controlPoints = maxima;
  return 1;
}

double CRemezBoost03Minima::iterate() {
  if (!ready()) return -1;
  const int n = systemSize;
  std::vector<double> x0(static_cast<size_t>(n)), b(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    double& p = controlPoints[i];
    // At x = 0 all the powers vanish and a pinned row would hold nothing but its error column. The
    // point moves to a third of its neighbour, for example to 0.1 beside 0.3.
    if (pinned && p == 0) p = i > 0 ? controlPoints[i - 1] / 3 : controlPoints[i + 1] / 3;
    x0[static_cast<size_t>(i)] = p;
    b[static_cast<size_t>(i)] = target(p);
  }

  // Levelled solves: with a denominator the error term enters the matrix, so the system is
  // solved again until the error term settles.
  std::vector<double> c(static_cast<size_t>(n)), last(static_cast<size_t>(n)), solved;
  // c is the value P / Q should take at a point, built from the previous error term. Once the new
  // term equals the old one the rows reduce to P = c Q, the levelled condition. The loop ends when
  // the term moves by 0.1 % or less, or after 81 solves.
  for (int solves = 0; solves < 81;) {
    const double eLast = solution[n - 1];
    for (int i = 0; i < n; ++i) {
      const double s = i % 2 ? -1.0 : 1.0;
      const double bi = b[static_cast<size_t>(i)];
      // The wanted error alternates in sign. For f = 2 and a relative error term of 0.1, c is 1.8
      // at even points and 2.2 at odd ones.
      c[static_cast<size_t>(i)] = relError ? bi - s * std::fabs(bi) * eLast : bi - s * eLast;
      last[static_cast<size_t>(i)] = relError ? s * std::fabs(bi) : s;
    }
    // A failed solve leaves the coefficients of the one before in place. The error term is then
    // unchanged, and unless it is 0 the loop ends on a change of 0.
    if (solveSystem(x0, c, b, &last, solved))
      for (int i = 0; i < n; ++i) solution[i] = solved[static_cast<size_t>(i)];
    const double eNew = solution[n - 1];
    const double change = eLast == 0 ? 1.0 : std::fabs((std::fabs(eNew) - std::fabs(eLast)) / eLast);
    ++solves;
    // Without a denominator c does not enter the matrix, so a second solve would repeat the first.
    if (orderD == 0 || !(change > 0.001)) break;
  }

  CPolynomialqv P, Q;
  numeratorx(&P);
  denominatorx(&Q);
  auto rational = [&](double x) { return P.evaluate(x) / Q.evaluate(x); };

  // The error must change sign from one control point to the next; a point where it does not
  // is moved toward a neighbour until it does.
  double e1 = b[0] - rational(controlPoints[0]);
  for (int i = 1; i < n; ++i) {
    double e2 = b[static_cast<size_t>(i)] - rational(controlPoints[i]);
    if (e2 * e1 > 0) {
      bool moved = false;
      // The left neighbour is tried first, then the right, in steps of 5 % up to 75 % of the way.
      // The last point has no right neighbour. If no trial flips the sign the point stays where it
      // was.
      for (int side = -1; side <= 1 && !moved; side += 2) {
        const int j = i + side;
        if (j >= n) break;
        for (int k = 1; k < 16; ++k) {
          const double t = 0.05 * k;
          const double trial = (1 - t) * controlPoints[i] + t * controlPoints[j];
          const double e = target(trial) - rational(trial);
          if (e * e1 < 0) {
            controlPoints[i] = trial;
            e2 = e;
            moved = true;
            break;
          }
        }
      }
    }
    e1 = e2;
  }

  // Zeros of the error between neighbouring control points.
  const minimaxsearch::Function err = [&](double x) { return errorAt(x, P, Q); };
  zeros[0] = rangeMin;
  zeros[n] = rangeMax;
  for (int i = 1; i < n; ++i) {
    double a = controlPoints[i - 1], z = controlPoints[i];
    // toms748 needs its ends in ascending order, and a moved control point may have broken that
    // order.
    if (a > z) std::swap(a, z);
    // The search narrows a and z in place, relying on the opposite signs arranged above. An end
    // where the error is exactly 0 collapses the bracket onto itself, so the midpoint below is
    // that zero.
    minimaxsearch::toms748(err, a, z, err(a), err(z), precision, kZeroEvaluations);
    zeros[i] = (a + z) / 2;
  }

  findExtrema(P, Q);

  // The extrema become the control points, held back toward the old ones by the brake.
  std::swap(controlPoints, maxima);
  maxChange = 0;
  for (int i = 0; i < n; ++i) {
    double& p = controlPoints[i];
    // After the swap `maxima` holds the old control points. With brake 50, an extremum at 0.4 and
    // an old point at 0.2 give 0.3, and a relative move of 0.1 / 0.3, about 0.33. Brake 0 takes
    // the extremum as it is.
    p = ((100 - brake) * p + brake * maxima[i]) / 100;
    const double change = p != 0 ? (p - maxima[i]) / p : p - maxima[i];
    if (std::fabs(change) > maxChange) maxChange = std::fabs(change);
  }
  maxChangeHistory[0] = maxChangeHistory[1];
  maxChangeHistory[1] = std::fabs(maxChange);
  return maxChange;
}

namespace {

// A plain function pointer carries no object, so the test functions find their settings through
// this pointer. All engines share it; the one constructed last by the default constructor holds
// it.
CRemezBoost06Test* g_testEngine = nullptr;

double rawTest(double x, int variant) {
  if (g_testEngine == nullptr) return std::numeric_limits<double>::quiet_NaN();
  return g_testEngine->funcApprox.approxmt(x, variant);
}

double scaledTest(double* x) {
  const CRemezBoost06Test* e = g_testEngine;
  if (e == nullptr) return std::numeric_limits<double>::quiet_NaN();
  // The offset is added before the scaling: x = 0.5 with offset 1 and scale 2 evaluates the
  // function at 3.
  return e->funcApprox.approxmt((*x + e->xOffset) * e->xScale, e->variant) + e->yOffset;
}

}  // namespace

CRemezBoost06Test::CRemezBoost06Test() {
  g_testEngine = this;
  targetFunction = scaledTest;
  rawFunction = rawTest;
}

CRemezBoost06Test::~CRemezBoost06Test() {
  // Destroying an engine that is no longer current must not unregister the newer one.
  if (g_testEngine == this) g_testEngine = nullptr;
}

CRemezBoost06Test* CRemezBoost06Test::currentTestEngine() { return g_testEngine; }

// iterate() works on polynomials of its own, so the two members are stale after a run until this
// refreshes them from the solution.
int CRemezBoost06Test::traceND() {
  numeratorx(&numeratorPoly);
  denominatorx(&denominatorPoly);
  return 1;
}

int CRemezBoost06Test::stepSome(int count) {
  precision = 12;
  if (started == 0) return 0;
  try {
    // Copied before the restart, which sets rangeA and rangeB back to 0 and 1.
    const double a = rangeA, b = rangeB;
    if (autoOffsetY) {
      auto g = [&](double x) { return funcApprox.approxmt((x + xOffset) * xScale, variant); };
      yOffset = -(g(a) + g(b) + g((a + b) / 2)) / 3;
    }
    // The restart re-initialises the test settings (yOffset back to 0, variant 0, unscaled):
    // the run approximates the unscaled first test function over the interval it was given.
    if (!reset(orderN, orderD, a, b, pinned, relError, skew, workingPrecision)) return 0;
    // The restart has cleared the flag, and test01() and test02() refuse to work without it.
    started = 1;
    for (int i = 0; i < count; ++i) iterate();
    return 1;
  } catch (...) {
    return 0;
  }
}

namespace {

// f, P, Q and the Chebyshev series of both at x, for the evaluation passes.
double evaluateAll(CRemezBoost::TargetFunction f, double x, const CPolynomialqv& P, const CPolynomialqv& Q,
                   const std::vector<double>& cp, const std::vector<double>& cq) {
  double v = x;
  return f(&v) + P.evaluate(x) + Q.evaluate(x) + CFunc2Approx::evaluate_chebyshev(cp, x) +
         CFunc2Approx::evaluate_chebyshev(cq, x);
}

}  // namespace

void CRemezBoost03Minima::evaluateAtPoints(TargetFunction f) {
  CPolynomialqv P, Q;
  numeratorx(&P);
  denominatorx(&Q);
  const std::vector<double> cp = P.chebyshev(), cq = Q.chebyshev();
  // Volatile, so the sums count as used and the evaluations cannot be dropped as dead code.
  volatile double sink = 0;
  for (size_t i = 0; i < zeros.size(); ++i) sink = sink + evaluateAll(f, zeros[static_cast<int>(i)], P, Q, cp, cq);
  for (size_t i = 0; i < controlPoints.size(); ++i)
    sink = sink + evaluateAll(f, controlPoints[static_cast<int>(i)], P, Q, cp, cq);
}

void CRemezBoost03Minima::evaluateOverRange(TargetFunction f, double a, double b, long count) {
  CPolynomialqv P, Q;
  numeratorx(&P);
  denominatorx(&Q);
  const std::vector<double> cp = P.chebyshev(), cq = Q.chebyshev();
  // count must be at least 1, which test02() checks. A count of 4 over [0, 1] visits 0, 0.25, 0.5,
  // 0.75 and 1.
  const double h = (b - a) / static_cast<double>(count);
  volatile double sink = 0;
  for (long i = 0; i <= count; ++i) sink = sink + evaluateAll(f, a + static_cast<double>(i) * h, P, Q, cp, cq);
}

int CRemezBoost06Test::test01() {
  if (started == 0 || targetFunction == nullptr) return 0;
  evaluateAtPoints(targetFunction);
  return 1;
}

int CRemezBoost06Test::test02(int count) {
  if (started == 0 || targetFunction == nullptr || count < 1) return 0;
  evaluateOverRange(targetFunction, rangeA, rangeB, count);
  return 1;
}
