// The steps of the Parks-McClellan design shared by the Remez filter maker and the m engine:
// dense grid, start extremals, the weighting of the four linear-phase cases, barycentric
// interpolation at the extremals, weighted error, extremal search, convergence test and the
// frequency sampling of the optimal amplitude into taps. Frequencies are in cycles per sample
// (0.5 is half the sampling rate).
#pragma once

#include "afx/Types.h"

namespace remezx {

// Cosines (sines) that the amplitude of a linear-phase filter of numTaps taps is made of:
// numTaps / 2, one more for an odd symmetric length. The exchange runs on r + 1 extremals.
INT64 coefficientCount(INT64 numTaps, bool symmetric);

// Points the dense grid lays down for these bands: floor(width / delf + 0.5) per band with
// delf = 0.5 / (r density), the first band of an antisymmetric design starting at delf or
// above. -1 for a band without a point, bands out of order or outside 0 ... 0.5, or
// arguments below their minimum (r, density, a band).
INT64 gridPoints(INT64 r, INT64 numBands, const double* bandEdges, bool symmetric, INT64 gridDensity);

// Lays the grid: in band b the desired value runs linearly from desired[2b] to desired[2b+1]
// and the weight is weights[b]; the last point of a band sits on its upper edge, and an odd
// antisymmetric design keeps its last point at or below 0.5 - delf. The number of points, or
// -1 as gridPoints says or when they exceed capacity.
INT64 denseGrid(INT64 r, INT64 numTaps, INT64 numBands, const double* bandEdges, const double* desiredPairs,
                const double* weights, bool symmetric, INT64 gridDensity, double* grid, double* D, double* W,
                INT64 capacity);

// Extremal i at grid point (gridSize - 1) i / r, i = 0 ... r.
void initialGuess(INT64 r, INT64 gridSize, int* ext);

// A differentiator's desired values are slopes: D becomes D f, and W is divided by f where
// the slope exceeds 0.0001. Then D divided and W multiplied by the factor of the linear-phase case (cos pi f for a
// symmetric even length, sin 2 pi f or sin pi f for an odd or even antisymmetric length).
// -1 with nothing changed when a differentiator's grid holds frequency 0.
int adjust(INT64 gridSize, const double* grid, double* D, double* W, INT64 numTaps, bool symmetric,
           bool differentiator);

// The factor of adjust at frequency f.
double caseFactor(double f, INT64 numTaps, bool symmetric);

// x, the barycentric weights ad and the levelled values y at the extremals; false for an
// extremal index outside the grid, a zero weight at an extremal or a zero denominator.
bool calcParms(INT64 r, const int* ext, INT64 gridSize, const double* grid, const double* D, const double* W,
               double* ad, double* x, double* y);

// Barycentric amplitude at f over extremals 0 ... r; false when the denominator is 0.
bool amplitude(double f, INT64 r, const double* ad, const double* x, const double* y, double& a);

// E[i] = (D[i] - A(grid[i])) W[i]; false when an amplitude fails.
bool calcError(INT64 r, const double* ad, const double* x, const double* y, INT64 gridSize, const double* grid,
               const double* D, const double* W, double* E);

// New extremals from the local extrema of E: 1, -2 for fewer than r + 1 extrema, -3 for more
// than maxFound of them (maxFound 0: as many as the grid holds; found needs gridSize entries).
int search(INT64 r, int* ext, int* found, INT64 maxFound, INT64 gridSize, const double* E);

// The largest and smallest |E| at the extremals differ by less than 1e-4 of the largest.
bool isDone(INT64 r, const int* ext, INT64 gridSize, const double* E);

// Amplitude samples A(i / N) times the case factor, i = 0 ... N / 2; false when one fails.
bool findTaps(INT64 numTaps, bool symmetric, INT64 r, const double* ad, const double* x, const double* y,
              double* A);

// Taps from the amplitude samples by the inverse transform of the linear-phase case.
void freqSample(const double* A, double* h, INT64 numTaps, bool symmetric);

}  // namespace remezx
