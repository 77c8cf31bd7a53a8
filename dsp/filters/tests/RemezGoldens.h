// SciPy's Remez designs, centred FIR outputs and Butterworth references (made by
// scripts/make_remez_goldens.py) for the Remez, FIR and matrix Butterworth tests.
#pragma once

#include <cstddef>

namespace remezgold {

// scipy.signal.remez(numTaps, edges, desired, weights, type, grid_density=16, fs=1); type 1
// band pass, 2 differentiator, 3 Hilbert transformer.
struct RemezCase {
  const char* name;
  int numTaps;
  int numBands;
  double edges[6];
  double desired[3];
  double weights[3];
  int type;
  const double* taps;
};

// The record of fs and seconds (its first count samples) through the taps of Remez case
// remezCase, or, for remezCase -1, a Hamming-windowed sinc band pass f1 ... f2 Hz of sincTaps
// taps: the first and last 40 output samples and every step-th one from sample 0.
struct FirCase {
  const char* name;
  double fs, seconds;
  int count;
  int remezCase;
  int sincTaps;
  double f1, f2;
  int step;
  const double* head;
  const double* tail;
  const double* every;
};

// A Butterworth design (type 1 low pass at f1, 2 band pass, 3 high pass at f1, 4 band stop):
// butter's b and a (n + 1 values), lfilter_zi (n values), and the zero-phase output over the
// record padded by 3n odd-reflected samples: filtfilt of b, a where transferForm, else
// sosfiltfilt of the sections.
struct McfCase {
  int type;
  double fs;
  int order;
  double f1, f2;
  double seconds;
  bool transferForm;
  int step;
  const double* b;
  const double* a;
  const double* zi;
  const double* head;
  const double* tail;
  const double* every;
};

extern const RemezCase kRemezCases[];
extern const size_t kRemezCaseCount;
extern const FirCase kFirCases[];
extern const size_t kFirCaseCount;
extern const McfCase kMcfCases[];
extern const size_t kMcfCaseCount;

// The windowed sinc of the long FIR case.
void windowedSinc(int taps, double f1, double f2, double fs, double* h);

}  // namespace remezgold
