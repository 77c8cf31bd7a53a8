// MNE-Python's Morlet wavelets and complex wavelet transforms for the wavelet tests (made by
// scripts/make_cwt_goldens.py); the transformed records are goldens::realInput(samples).
#pragma once

#include <cstddef>

namespace goldens {

// mne.time_frequency.morlet(sampleRate, [freq], n_cycles=sigma, zero_mean=False) from its centre
// outwards: taps (re, im) pairs.
struct MorletGolden {
  double sampleRate, freq, sigma;
  int taps;
  const double* w;
};

extern const MorletGolden kMorletGoldens[];
extern const size_t kMorletGoldenCount;

// tfr_array_morlet(output='complex', n_cycles=sigma, zero_mean) of input (samples values; null:
// goldens::realInput(samples)) at the frequencies of a transform from freqLow to freqHigh in
// `bands` linear or power steps, at samples first, first + stride, ... (count of them): (re, im)
// pairs [sample][band].
struct TfrGolden {
  const char* name;
  double sampleRate, freqLow, freqHigh;
  int bands, powerSteps;
  double sigma;
  int zeroMean, samples, first, stride, count;
  const double* input;
  const double* tfr;
};

extern const TfrGolden kTfrGoldens[];
extern const size_t kTfrGoldenCount;

}  // namespace goldens
