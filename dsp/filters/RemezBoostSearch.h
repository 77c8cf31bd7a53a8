// The two one-dimensional searches of the minimax engine: Brent's minimisation without
// derivatives, which finds the extrema of the error curve, and Algorithm 748 of Alefeld, Potra
// and Shi, which brackets its zeros.
#pragma once

#include <functional>

namespace minimaxsearch {

using Function = std::function<double(double)>;

// The minimum of f on [lo, hi] to full double precision (tolerance 2^-52 |x| + 2^-54),
// starting from hi. At most maxSteps steps (maxSteps < 1: 1000). steps receives the steps
// taken, value f at the result.
double brentMinimum(const Function& f, double lo, double hi, int maxSteps, int& steps, double& value);

// Narrows the bracket [a, b] around a zero of f, given fa = f(a) and fb = f(b), until its ends
// agree to bits bits (relative), f vanishes at an end (the bracket then collapses onto it) or
// maxEvaluations evaluations are spent. Ends of the same sign are searched anyway. The number
// of evaluations made.
int toms748(const Function& f, double& a, double& b, double fa, double fb, int bits, int maxEvaluations);

}  // namespace minimaxsearch
