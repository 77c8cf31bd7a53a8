// The Remez filter maker's own Parks-McClellan design: the exchange steps (layer 01), the
// search driver and frequency sampling (02), the design entry points (03) and an order search
// for low-pass and high-pass slots (04). Every step works on the work arrays of a CRemezData.
// A design of N taps approximates with r = N / 2 cosines or sines (one more for an odd
// symmetric N) on r + 1 extremal frequencies.
#pragma once

#include "dsp/filters/DigitFiltCoefMak06Remez.h"

#include <functional>

class CDigitFiltCoefMak06Remez01 : public CDigitFiltCoefMak06Remez00 {
 public:
  // Lays the grid into data (data->gridSize points); 1, or 0 when the bands give no usable
  // grid or it does not fit the work arrays. desired holds a start and an end value per band.
  static int _01createDenseGrid(INT64 r, INT64 numTaps, INT64 numBands, double* bandEdges, double* desired,
                                double* weights, CRemezData* data, INT64 symmetric, INT64 gridDensity);
  static int _02initialGuess(INT64 r, CRemezData* data);
  // x, ad and the levelled values at the extremals; 0 for a bad extremal, a zero weight or a
  // zero denominator.
  static int _03calcParms(INT64 r, CRemezData* data);
  static int _04calcError(INT64 r, CRemezData* data);
  // 1, -2 too few extrema, -3 more than 2r, 0 for a bad extremal index.
  static int _05search(INT64 r, CRemezData* data);
  static bool _06isDone(INT64 r, CRemezData* data);
  // Filter type 10 is a differentiator (its desired values are slopes); -1 when its grid
  // holds frequency 0.
  static int _07SetParksMcClellanDW(int gridSize, double* grid, double* weights, double* desired, int numTaps,
                                    int symmetric, int filterType);
  static int _08findTap(int numTaps, CRemezData* data);
  static int _10Freq2FiltRspAmp(double frequency, INT64 r, CRemezData* data, double& amplitude);
};

class CDigitFiltCoefMak06Remez02 : public CDigitFiltCoefMak06Remez01 {
 public:
  static int freqSample(double* amplitudes, double* h, INT64 numTaps, INT64 symmetric);
  // A new array of numTaps taps for the caller, or "Is memeory enough?!" and null.
  static double* freqSampleX(double* amplitudes, INT64 numTaps, INT64 symmetric);
  // Runs the exchange into data: the number of iterations before the one that converged (0
  // when the first did), or -1 for unusable inputs, a failed step or 40 iterations without
  // convergence.
  static INT64 rmzSearch(INT64 numTaps, INT64 numBands, double* bandEdges, double* desired, double* weights,
                         CRemezData* data, INT64 gridDensity, INT64 filterType);
  static INT64 rmzSearchX(Filter_Remez* slot, CRemezData* data);
};

class CDigitFiltCoefMak06Remez03 : public CDigitFiltCoefMak06Remez02 {
 public:
  // Checked design of numTaps taps into h (messages of checkCorrectRemezInputs); 1 or 0. Every
  // design gives a differentiator (type 10) the sign of the derivative and an antisymmetric
  // filter of another type the Hilbert transform's (a cosine becomes a sine).
  int remez00(double* h, INT64 numTaps, INT64 numBands, double* bandEdges, double* desired, double* weights,
              INT64 filterType, INT64 gridDensity);
  // remez00 at density 16, then the maker's response tables over points frequencies; the
  // number of points, or 0.
  int remez01(double* h, INT64 numTaps, INT64 numBands, double* bandEdges, double* desired, double* weights,
              INT64 filterType, INT64 points);
  // remez00 at density 16 with the response written into the caller's arrays; 1 or 0.
  int remez02(double* h, INT64 numTaps, INT64 numBands, double* bandEdges, double* desired, double* weights,
              INT64 filterType, double* frequencies, double* amplitudes, double* gainsDb, INT64 points);
  // The slot's design into its coefficients (designTaps of them) without the message checks; 1 or 0.
  int remezPM03k(Filter_Remez* slot);

 private:
  // The exchange, the final taps and, before the work arrays go, response(r).
  int design(double* h, INT64 numTaps, INT64 numBands, double* bandEdges, double* desired, double* weights,
             INT64 filterType, INT64 gridDensity, const std::function<int(INT64)>& response);
};

class CDigitFiltCoefMak06Remez04 : public CDigitFiltCoefMak06Remez03 {
 public:
  // The odd length within 59 of designTaps (at most 1000, above 4) whose exchange converges
  // in the fewest iterations, earlier candidates winning ties; it becomes designTaps and
  // requestedTaps. 0 when none converges within 40.
  int searchBestOrder(Filter_Remez* slot);
  // Fit the transition band of a two-band low-pass or high-pass slot, check and search.
  int findParameterLP(Filter_Remez* slot);
  int findParameterHP(Filter_Remez* slot);
};
