// The Remez-boost designer (CDigitFiltCoefMak10RemezBoost ... qv): a driver of the minimax
// engine with its own test settings. It approximates f(x) = raw((x + designXOffset)
// designXScale) + designYOffset on [designRangeA, designRangeB], raw being test function
// designVariant, and offers evaluation passes over the result.
#pragma once

#include "dsp/filters/RemezBoost.h"

class CDigitFiltCoefMak10RemezBoost : public CRemezBoost03Minima {
 public:
  using ScaledFunction = double (*)(double* x);
  using RawTestFunction = double (*)(double x, int variant);

  // Becomes the current designer, whose settings the two test functions read.
  CDigitFiltCoefMak10RemezBoost();
  // Copies do not change the current designer.
  CDigitFiltCoefMak10RemezBoost(const CDigitFiltCoefMak10RemezBoost&) = default;
  CDigitFiltCoefMak10RemezBoost& operator=(const CDigitFiltCoefMak10RemezBoost&) = default;
  ~CDigitFiltCoefMak10RemezBoost();

  // Restarts the engine on the designer's function and interval with the engine's degrees
  // and modes at designWorkingPrecision bits, then iterates count times; with
  // designAutoOffsetY the offset first becomes minus the mean of the function at the ends and
  // the middle. 0 while designStarted is 0 (the caller sets it to make a run active); 0 also
  // when the engine refuses the problem or a step throws, else 1.
  int stepSome(unsigned count);
  // P and Q of the run at designWorkingPrecision; 0 before a run.
  int graph_poly();

  static CDigitFiltCoefMak10RemezBoost* currentDesigner();

  int designStarted = 0;
  double designRangeA = 0, designRangeB = 1;
  int designTargetPrecision = 12;
  int designWorkingPrecision = 24;
  int designVariant = 0;
  double designXOffset = 0, designYOffset = 0, designXScale = 1;
  int designAutoOffsetY = 1;
  ScaledFunction scaledFunction;
  RawTestFunction rawTestFunction;
};

class CDigitFiltCoefMak10RemezBoost01 : public CDigitFiltCoefMak10RemezBoost {
 public:
  // Evaluate the function, P, Q and their Chebyshev series at the engine's zeros and control
  // points (do_test) or at count + 1 even steps over the interval (do_test_n); nothing is
  // reported. 0 before a run and for count < 1.
  int do_test();
  int do_test_n(long count);
};

class CDigitFiltCoefMak10RemezBoostqv : public CDigitFiltCoefMak10RemezBoost01 {};
