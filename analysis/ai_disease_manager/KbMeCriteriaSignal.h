// Signal primitives of the criteria (HFO) detection: means of two band edges, the extrema
// finder, piecewise-linear interpolation through knots, the sliding signal-to-noise ratio and
// the running quantile filter. The criteria item's processing layers call these.
#pragma once

#include <cstdint>

// One node of the running quantile filter's sorted list.
struct NODE_STRUCT {
  double value = 0;
  int64_t index = 0;
  NODE_STRUCT* smaller = nullptr;
  NODE_STRUCT* larger = nullptr;
};

// 0 when a * b < 0; else the arithmetic-geometric mean into out and 1. The iteration stops at
// |a - b| <= 1e-16 or when the means stop changing (they may settle one unit apart), at most 64
// steps.
int arithmetricGeometricMean(double a, double b, double& out);
int getGeometricMean(double a, double b, double& out);
// 0 when a or b is 0 or 1/a + 1/b is 0.
int getHarmonicMean(double a, double b, double& out);

// Extrema of x[0 .. n-1]: idx/sign (room for n + 1 entries each) get the positions and +1 for
// a maximum, -1 for a minimum, starting with 0 and ending with the marker n. Returns the index
// of the last entry written. A series with every sample equal gives idx 0, n (signs -1, +1).
int64_t find_crits(const double* x, uint64_t* idx, int* sign, int64_t n);
// The knot at or before pos nearest to it (first of equals); -1 when none.
int64_t findNearestNeighbourIndex(int64_t pos, const uint64_t* knots, int64_t count);
// out[t] for t = 0 .. nOut-1 on the line of the segment whose knot is at or before t; the last
// knot continues the last segment; DBL_MAX where no knot lies at or before t.
void interp1(const uint64_t* knots, uint32_t nKnots, const double* values, uint32_t nOut, double* out);
// sqrt(E / w) / (N / w) over a window of w sliding samples (E the signal energy, N the energy of
// filtered - signal), centred at w/2 - 1 upward; ends repeat the nearest value; 0 when undefined.
void sliding_snr(const double* signal, const double* filtered, double* out, uint32_t n, int window);
// Running quantile of a centred window (even windows made odd); NaN or infinite inputs are set
// to 0 in the input and their step leaves the window and that output as they were.
void proportion_filt(double* in, double* out, int64_t n, double proportion, int window);
// Whether node `to` lies above node `from` in the sorted list (walking up from `from`).
bool val_equals_prop(const NODE_STRUCT* from, const NODE_STRUCT* to);
