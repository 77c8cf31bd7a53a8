// MNE-Python's, SciPy's and NumPy's values for the analyser tests (made by
// scripts/make_tfa_goldens.py) of the recording TfaFixture.h makes.
#pragma once

namespace goldens {

// tfr_array_morlet(output='complex', n_cycles=sigma, zero_mean) of every trial and channel of
// a record at the `bands` frequencies of the transform from low to high in linear steps, at
// samples picks[0 .. count-1] inside the analysis windows ([start, end] pairs, the active one
// first): (re, im) pairs [trial][channel][pick][band]. The record is input [trial][channel][sample]
// or, when null, tfatest::recordOf. zeroMean and normalised are the transform's settings.
struct MorletCase {
  const char* name;
  double rate, low, high, sigma;
  int bands, zeroMean, normalised, trials, channels, samples, windowCount;
  const int* windows;
  const double* input;
  int count;
  const int* picks;
  const double* tfr;
};

// The Gabor coefficients (re, im) [frame][bin] of the window [start, start + size - 1] of
// trial 0 channel 0 for bins k0 .. k1 of k rate / (2 border - 1), at the transform's rows 0,
// stride, 2 stride, ... (frames of them), for the square and the Hann window.
struct GaborCase {
  double rate;
  int border, k0, k1, start, size, stride, frames;
  const double* square;
  const double* hann;
};

// numpy.fft.fft / n of the active [active0, active1] and control [control0, control1] windows of
// channel 1 padded to n points, [window][trial]; also with the window's own mean removed.
struct FourierCase {
  int active0, active1, control0, control1, n;
  const double* plain[2][2];
  const double* centred[2][2];
};

// scipy.signal.hilbert of the window [start, end] of trial 0 channel 2 padded to n points.
struct HilbertCase {
  int start, end, n;
  const double* analytic;
};

extern const MorletCase kMorletCases[];
extern const int kMorletCaseCount;
extern const GaborCase kGaborCase;
extern const FourierCase kFourierCase;
extern const HilbertCase kHilbertCase;

}  // namespace goldens
