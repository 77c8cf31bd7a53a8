// The Remez-boost designer: its test functions, runs and evaluation passes.
#include "dsp/filters/DigitFiltCoefMak10RemezBoost.h"

#include <limits>
#include <memory>
#include <vector>

namespace {

// State behind the two function pointers: a plain pointer carries no object, so rawDesign and
// scaledDesign read the designer through this. The last one constructed owns it; while it is null
// both functions return NaN.
CDigitFiltCoefMak10RemezBoost* g_designer = nullptr;

double rawDesign(double x, int variant) {
  if (g_designer == nullptr) return std::numeric_limits<double>::quiet_NaN();
  return g_designer->funcApprox.approxmt(x, variant);
}

double scaledDesign(double* x) {
  const CDigitFiltCoefMak10RemezBoost* d = g_designer;
  if (d == nullptr) return std::numeric_limits<double>::quiet_NaN();
  // The shift comes before the scale: x = 0.5 with offset 1 and scale 2 evaluates the raw function
  // at 3.
  return rawDesign((*x + d->designXOffset) * d->designXScale, d->designVariant) + d->designYOffset;
}

}  // namespace

CDigitFiltCoefMak10RemezBoost::CDigitFiltCoefMak10RemezBoost()
    : scaledFunction(scaledDesign), rawTestFunction(rawDesign) {
  g_designer = this;
}

CDigitFiltCoefMak10RemezBoost::~CDigitFiltCoefMak10RemezBoost() {
  // An older designer that dies leaves a newer one current.
  if (g_designer == this) g_designer = nullptr;
}

CDigitFiltCoefMak10RemezBoost* CDigitFiltCoefMak10RemezBoost::currentDesigner() { return g_designer; }

int CDigitFiltCoefMak10RemezBoost::stepSome(unsigned count) {
  precision = 12;
  if (designStarted == 0) return 0;
  try {
    const double a = designRangeA, b = designRangeB;
    if (designAutoOffsetY) {
      // Samples the raw function, so the previous designYOffset does not enter the new one.
      // Samples 1, 3 and 2 give -(1 + 3 + 2) / 3 = -2. This precedes the engine's start because
      // scaledDesign adds the offset on each call.
      auto g = [&](double x) { return rawTestFunction((x + designXOffset) * designXScale, designVariant); };
      designYOffset = -(g(a) + g(b) + g((a + b) / 2)) / 3;
    }
    targetFunction = scaledFunction;
    if (!reset(orderN, orderD, a, b, pinned, relError, skew, designWorkingPrecision)) return 0;
    designStarted = 1;
    for (unsigned i = 0; i < count; ++i) iterate();
    return 1;
  } catch (...) {
    return 0;
  }
}

int CDigitFiltCoefMak10RemezBoost::graph_poly() {
  if (designStarted == 0) return 0;
  precision = designWorkingPrecision;
  CPolynomialqv P, Q;
  numeratorx(&P);
  denominatorx(&Q);
  return 1;
}

int CDigitFiltCoefMak10RemezBoost01::do_test() {
  if (designStarted == 0 || scaledFunction == nullptr) return 0;
  evaluateAtPoints(scaledFunction);
  return 1;
}

int CDigitFiltCoefMak10RemezBoost01::do_test_n(long count) {
  if (designStarted == 0 || scaledFunction == nullptr || count < 1) return 0;
  evaluateOverRange(scaledFunction, designRangeA, designRangeB, count);
  return 1;
}
