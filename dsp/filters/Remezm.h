// The m engine: Parks-McClellan designs of the Remez filter slots (CRemezm ... CRemezmqv), the
// engine the dataset filter uses. Filter type 1 designs a symmetric multiband filter, 2 a
// differentiator (desired values are slopes), any other an antisymmetric (Hilbert) filter.
// Designs of odd length, the exchange reported honestly: a design that does not converge, or
// whose error curve has too few extrema, is a failure.
#pragma once

#include "dsp/filters/DigitFiltCoefMak06Remez.h"

class CRemezm : public CDigitFiltCoefMak06Remez00 {
 public:
  CRemezm() = default;
  // Copies the base part and the settings; work arrays are not shared.
  CRemezm(const CRemezm& other);
  CRemezm& operator=(const CRemezm& other);

  int maxIterations = 40;
  int gridDensity = 16;  // taken from each slot before its design
  int gridSize = 0;      // allocation bound of the last design
  // The work arrays of the last remez01 design are the maker's workData.
};

class CRemezm01 : public CRemezm {
 public:
  // Grid with one desired value per band (step delf = 0.5 / (r gridDensity)); the number of
  // points laid (at most gridCapacity), or 0 when the bands give no usable grid. The caller's
  // band edges are not changed.
  int createDenseGrid01(int r, int numTaps, int numBands, double* bands, double* des, double* weight, int gridCapacity,
                        double* grid, double* D, double* W, int symmetric);
  // The same with a start and an end value per band, at the given density.
  static int createDenseGrid02(int r, int numTaps, int numBands, const double* bands, const double* des,
                               const double* weight, int gridCapacity, double* grid, double* D, double* W, int symmetric,
                               int gridDensity);
  static int initialGuess(int r, int* ext, int gridSize);
  // 1, or 0 for a zero weight at an extremal or a zero denominator.
  static int calcParms(int r, int* ext, double* grid, double* D, double* W, double* ad, double* x, double* y);
  // Barycentric amplitude at freq; 1 where the interpolation has no denominator.
  static double computeA(double freq, int r, double* ad, double* x, double* y);
  static int calcError(int r, double* ad, double* x, double* y, int gridSize, double* grid, double* D, double* W,
                       double* E);
  // New extremals; 1, or -2 when the error has fewer than r + 1 extrema (found holds gridSize).
  static int search01(int r, int* ext, int* found, int gridSize, double* E);
  // The same with at most 2r candidates: 1, -2, or -3 for more.
  static int search02(int r, int* ext, int gridSize, double* E);
  static bool isDone(int r, int* ext, double* E);
  static int freqSample01(double* A, int N, int symmetric, double* h);
  static int freqSample02(int N, double* A, double* h, int symmetric);
};

class CRemezm02 : public CRemezm01 {
 public:
  // Type 2: W divided by f where D > 0.0001 and D multiplied by f; then the linear-phase factor.
  static int setPMdw(int gridSize, double* grid, double* W, double* D, int numTaps, int symmetric, int type);
  static int findTaps(int numTaps, int symmetric, int r, double* ad, double* x, double* y, double* A);
};

class CRemezm03 : public CRemezm02 {
 public:
  // numTaps taps into h with one desired value and one weight per band, on the grid density
  // of the engine; 1 when the exchange converged within maxIterations, 0 otherwise (taps
  // written when the exchange ran to its end, none when it failed).
  int remez01(double* h, int numTaps, int numBands, double* bands, double* des, double* weight, int type);
  // Two desired values per band (linear across it), its own density and buffers: 1 converged,
  // 0 not within maxIterations (taps written), -2 or -3 from the search (nothing written), 0
  // for unusable inputs.
  int remez02(double* h, int numTaps, int numBands, const double* bands, const double* des, const double* weight,
              int type, int gridDensity);
  // The predicted grid size goes nowhere; null.
  double* pre_remez(int ignored, int numBands, int r, int type, double* bands);
};

class CRemezmqv : public CRemezm03 {
 public:
  CRemezmqv() = default;
  CRemezmqv(const CRemezmqv&) = default;
  CRemezmqv& operator=(const CRemezmqv&) = default;

  int makeAllCoef() override;
  // Designs an enabled slot into new coefficients: requestedTaps made odd (an even request gets
  // one tap more) in designTaps and numTaps, the slot's grid density, remez01. 1, or 0 (the
  // slot is left without coefficients).
  int computeCoef(Filter_Remez* slot);
  // Checks and converts an Octave-style call (edges normalised to half the rate) without
  // designing; 1, or 0 for fewer than 4 taps, no band, or edges out of order or range.
  int remez_OctaveInterface(int order, int numBands, double* bandEdges, double* responses);
  int remez_OctaveInterface02(int, int, double*, double*) { return 1; }
};
