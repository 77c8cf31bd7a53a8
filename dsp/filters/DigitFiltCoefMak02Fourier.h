// Brick-wall filters in the frequency domain (radix-2 FFT over a zero-filled record, or a
// DFT of the record's own length), and Hamming-windowed sinc FIR designs.
#pragma once

#include "dsp/filters/DigitFiltCoefMak.h"

class CDigitFiltCoefMak02Fourier : public CDigitFiltCoefMak {
 public:
  CDigitFiltCoefMak02Fourier();
  ~CDigitFiltCoefMak02Fourier();
  // Copies own their tap arrays.
  CDigitFiltCoefMak02Fourier(const CDigitFiltCoefMak02Fourier& other);
  CDigitFiltCoefMak02Fourier& operator=(const CDigitFiltCoefMak02Fourier& other);

  // Each filter overwrites the count samples of values with the filtered record: 1, or 0 with
  // the record unchanged when count < 1 or the work arrays cannot be had ("Memory enough?").
  // The fft filters zero-fill the record up to the next power of two.
  int fftLowPass(double* values, int count, double sampleRate, double cutoff);
  int fftHighPass(double* values, int count, double sampleRate, double cutoff);
  int fftBandPass(double* values, int count, double sampleRate, double lowEdge, double highEdge);
  int fftNotch(double* values, int count, double sampleRate, double lowEdge, double highEdge);
  // The band-pass without zero fill; 0 when count is not a power of two.
  int fftBandPassD(double* values, int count, double sampleRate, double lowEdge, double highEdge);
  int dftLowPass(double* values, int count, double sampleRate, double cutoff);
  int dftHighPass(double* values, int count, double sampleRate, double cutoff);
  int dftBandPass(double* values, int count, double sampleRate, double lowEdge, double highEdge);
  int dftNotch(double* values, int count, double sampleRate, double lowEdge, double highEdge);

  // Hamming-windowed sinc designs of length / 2 taps either side of the centre; frequencies
  // are fractions of the sampling rate. 1, or 0 for a negative length or no memory.
  int nonRcsvLowPass(double cutoff, int length);
  int nonRcsvHighPass(double cutoff, int length);
  int nonRcsvBandPass(double lowEdge, double highEdge, int length);

  // A half array holds half + 1 values used from index 1; a full array holds 2 (half + 1)
  // values, of which 0 ... 2 half are the symmetric taps with the centre at index half.
  double* lpHalfTaps = nullptr;
  int lpHalfLength = 0;
  double* lpTaps = nullptr;
  int hpHalfLength = 0;
  double* hpHalfTaps = nullptr;
  double* hpTaps = nullptr;
  int bpHalfLength = 0;
  double* bpHalfTaps = nullptr;
  double* bpTaps = nullptr;

 protected:
  // In-place complex transform of 2^exponent points; direction 1 is forward (e^-j, divided by
  // the length), -1 the inverse. Always 1.
  int FFTd(int direction, int exponent, double* re, double* im);
  // In-place complex DFT of count points, forward (e^-j, divided by count) for direction 1,
  // by a transform of any length in O(count log count). 0 when its work arrays cannot be
  // allocated.
  int DFTd(int direction, int count, double* re, double* im);
  double sinc(double x);

 private:
  enum class Band { LowPass, HighPass, BandPass, Notch };
  // Transforms the record (zero-filled to n points), clears the bins of the band and writes
  // the first count values back.
  int filterBins(double* values, int count, long long n, bool fft, Band band, double sampleRate,
                 double a, double b);
  // Windowed sinc low-pass of cut-off c (fraction of the rate) into a pair of arrays.
  static bool windowedSinc(double c, int half, double*& halfTaps, double*& taps);
  void copyFrom(const CDigitFiltCoefMak02Fourier& other);
  void release();
};
