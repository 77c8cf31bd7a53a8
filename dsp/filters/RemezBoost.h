// The rational minimax engine (CRemezBoost ... CRemezBoostqv): the second Remez algorithm for
// the best approximation P / Q of a real function on an interval, P of degree orderN and Q of
// degree orderD with constant term 1, in the absolute or the relative error. Each iteration
// solves for the coefficients and the levelled error at the control points, brackets the zeros
// of the error between neighbouring control points, finds the extrema of the error between
// neighbouring zeros and moves the control points there. It sits on the Remez filter maker
// like the other engines but designs no filter slot.
#pragma once

#include "dsp/algebra/LUDecomp.h"
#include "dsp/filters/DigitFiltCoefMak06Remez.h"
#include "dsp/math/basic/MathBasic.h"
#include "outside/math_std_temp/Func2Approx.h"
#include "outside/math_std_temp/Polynomial.h"
#include "outside/matrix/Matrix1D.h"
#include "outside/matrix/Matrix2D.h"
#include "outside/matrix/MatrixPermut1D.h"

#include <vector>

// The layout of one error function: target, error kind, numerator and denominator.
struct CRemezBoostErrorFunc {
  double (*function)(double* x) = nullptr;
  bool relative = true;
  CPolynomialqv numerator;
  CPolynomialqv denominator;
};

class CRemezBoost : public CDigitFiltCoefMak06Remez00 {
 public:
  using TargetFunction = double (*)(double* x);
  using RawFunction = double (*)(double x, int variant);
  // Problems larger than this are refused: monomial systems of that size are far beyond what
  // doubles resolve.
  static constexpr long long kMaxSystemSize = 400;

  CRemezBoost();
  CRemezBoost(const CRemezBoost&) = default;
  CRemezBoost& operator=(const CRemezBoost&) = default;

  // The default settings: relative error, not pinned, degrees 3 and 1, 24 bits, brake 50, no
  // skew, the test settings on [0, 1]. 1.
  int init();
  // Starts a problem on [min, max] with evenly spread control points; the test settings go
  // back to their defaults and the brake to 0. bits outside 1 ... 24 mean 24. 0 with nothing
  // changed for negative degrees, an interval that is empty or not finite, or a system of
  // fewer than 2 or more than kMaxSystemSize unknowns; else 1.
  int reset(long long orderN, long long orderD, double min, double max, bool pinned, bool relError, int skew, int bits);
  // The same with the caller's control points, which must be as many as the system's size.
  int reset(long long orderN, long long orderD, double min, double max, bool pinned, bool relError, int skew, int bits,
            const std::vector<double>& points);
  int set_brake(int value) {
    brake = value;
    return value;
  }
  CPolynomialqv* chebyshev_points() { return &controlPoints; }
  CPolynomialqv* zero_points() { return &zeros; }
  // The levelled error of the last solve (0 before any).
  double error_term() const;
  double max_error() const { return maxError; }
  double max_change() const { return maxChange; }
  // orderN one less, orderD one more, for the next reset. 1.
  int shiftDegrees();
  // Maps the control points linearly onto [a, b], which becomes the range. 1.
  int rescale(double a, double b);

  TargetFunction targetFunction = nullptr;
  RawFunction rawFunction = nullptr;
  CPolynomialqv controlPoints;
  CPolynomialqv solution;  // numerator, denominator (without its 1), levelled error
  CPolynomialqv maxima;
  int systemSize = 0;
  CPolynomialqv zeros;  // min, the zeros of the error between control points, max
  CPolynomialqv numeratorPoly;
  CPolynomialqv denominatorPoly;
  unsigned int orderN = 3;
  int orderD = 1;
  double maxError = 0;
  double maxChange = 0;
  double rangeMin = 0, rangeMax = 1;
  bool relError = true;
  bool pinned = false;
  double maxChangeHistory[2] = {1, 1};
  int brake = 50;
  int skew = 0;
  int precision = 24;
  // The step limit of every extremum search (0: no limit); the searches do not lower it.
  int stepBudget = 0;
  CFunc2Approx funcApprox;
  CRemezBoostErrorFunc errorFunc1, errorFunc2;
  CMMatrix2Dqv matA;
  CMMatrixPermut1Dqv permutation;
  CMMatrix1Dqv rhs;
  CMMatrix1Dqv lhs;
  CLUDecomp02 luDecomp02;
  CLUDecomp03 luDecomp03;
  CMMathBasic mathBasic;
  double epsilon;
  int started = 0;
  double rangeA = 0, rangeB = 1;
  int targetPrecision = 12;
  int workingPrecision = 24;
  int variant = 0;
  double xOffset = 0, yOffset = 0, xScale = 1;
  double yScale = 1;
  bool autoOffsetY = true;

 protected:
  void initTestSettings();
  // f(x) through targetFunction.
  double target(double x) const;
};

class CRemezBoost03Minima : public CRemezBoost {
 public:
  CRemezBoost03Minima();
  CRemezBoost03Minima(const CRemezBoost03Minima&) = default;
  CRemezBoost03Minima& operator=(const CRemezBoost03Minima&) = default;

  // Replaces the even start by Chebyshev points: interpolates f there, finds the extrema of
  // the error between them and takes those as control points. 1, or 0 without a function or
  // a problem.
  int init_chebyshev();
  // One iteration; the largest relative move of a control point (absolute for a point at 0),
  // or -1 without a function or a problem.
  double iterate();
  // P into p (a new polynomial for the caller when p is null): orderN + 1 coefficients.
  CPolynomialqv* numeratorx(CPolynomialqv* p);
  // Q into p: 1 and then orderD coefficients.
  CPolynomialqv* denominatorx(CPolynomialqv* p);

 protected:
  // The system of the control points x0 with factors c: one row per point, 1 (unpinned),
  // x^(j+1) for the numerator and -x^(j+1) c for the denominator, then lastColumn when given.
  // The solved vector, or false when it cannot be factorised or solved.
  bool solveSystem(const std::vector<double>& x0, const std::vector<double>& c, const std::vector<double>& b,
                   const std::vector<double>* lastColumn, std::vector<double>& out);
  double errorAt(double x, const CPolynomialqv& P, const CPolynomialqv& Q) const;
  // maxima[i] = the abscissa of the largest |error| between zeros[i] and zeros[i + 1];
  // maxError the largest of them.
  void findExtrema(const CPolynomialqv& P, const CPolynomialqv& Q);
  bool ready() const;
  // The evaluation passes of the test layers: f, P, Q and the Chebyshev series of both at the
  // zeros and control points (evaluateAtPoints) or at count + 1 even steps over [a, b]
  // (evaluateOverRange); nothing is kept or reported. The caller checks that a run was made.
  void evaluateAtPoints(TargetFunction f);
  void evaluateOverRange(TargetFunction f, double a, double b, long count);
};

class CRemezBoost06Test : public CRemezBoost03Minima {
 public:
  // Becomes the current test engine, whose test settings the test functions read.
  CRemezBoost06Test();
  // Copies do not change the current test engine.
  CRemezBoost06Test(const CRemezBoost06Test&) = default;
  CRemezBoost06Test& operator=(const CRemezBoost06Test&) = default;
  ~CRemezBoost06Test();

  int traceND();
  // Approximates the test function (variant, offsets, scale) on the test interval with the
  // engine's degrees and modes: restarts the engine and iterates count times. The test
  // settings survive the restart; with autoOffsetY the offset is minus the mean of the
  // function at the ends and the middle. 0 while started is 0 (the caller sets it to make the
  // test settings active; the restart clears it and the run sets it again); 0 also when the
  // problem is refused or a step throws, else 1.
  int stepSome(int count);
  // Evaluate the function, P, Q and their Chebyshev series at the zeros and control points
  // (test01) or at count + 1 even steps over the test interval (test02); nothing is reported.
  // 0 before a run and for count < 1.
  int test01();
  int test02(int count);

  static CRemezBoost06Test* currentTestEngine();
};

class CRemezBoostqv : public CRemezBoost06Test {
 public:
  CRemezBoostqv() = default;
  CRemezBoostqv(const CRemezBoostqv&) = default;
  CRemezBoostqv& operator=(const CRemezBoostqv&) = default;
};
