// CFFTqv ... CFFTqvx: the spectrum chain of the sound library. A radix-2 complex FFT on doubles,
// its use on 8- and 16-bit mono or stereo sound, magnitude and log-magnitude spectra per
// channel, bin frequencies, colour rows for the spectrogram, and (layer 5) the band limit with
// its inverse transform. Every array is a C-heap block owned by the layer that fills it.
#pragma once

#include "afx/Object.h"
#include "afx/Types.h"
#include "stimulus/sound/SoundBank/SoundBank.h"

#include <cstdint>

class CFFTqv : public CObject {
 public:
  CFFTqv() = default;
  ~CFFTqv() override = default;
};

class CFFTqv1Double : public CFFTqv {
 public:
  ~CFFTqv1Double() override = default;

  // inverse 0: X[k] = sum x[m] e^(+2 pi i km/n); inverse 1: X[k] = (1/n) sum x[m] e^(-2 pi i km/n),
  // which is numpy's fft divided by n. imagIn may be null (real input). The outputs may not
  // overlap the inputs.
  int fft_double(uint32_t n, bool inverse, const double* realIn, const double* imagIn, double* realOut,
                 double* imagOut);
  int getMagnitude(int n, const double* re, const double* im, double* out);
  // out[m] = sum X[k] e^(+2 pi i km/n) for a spectrum with X[n-k] = conj X[k] (a real signal's):
  // the inverse of the inverse = 1 transform, at half the cost of the complex one.
  int realInverse(uint32_t n, const double* re, const double* im, double* out);
  static bool isPowerOfTwo(uint32_t n);
  static uint32_t numberOfBitsNeeded(uint32_t n);
  static uint32_t reverseBits(uint32_t index, uint32_t bits);
  static uint32_t findBestFftSampleNumber(uint32_t n);
  uint32_t getSampleCount() const { return sampleCount; }

 protected:
  uint32_t sampleCount = 0;
};

class CFFTqv2SndData : public CFFTqv1Double {
 public:
  ~CFFTqv2SndData() override;

  // Transforms the first N frames (N the largest power of two not above the frame count) of
  // each channel; gives N, 0 on failure.
  uint32_t doSndDataFft(uint32_t byteCount, const char* data, WAVEFORMATEX format);
  int freeSndBuffers();

  const double* getLeftReal() const { return leftReal; }
  const double* getLeftImag() const { return leftImag; }
  const double* getRightReal() const { return rightReal; }
  const double* getRightImag() const { return rightImag; }
  uint32_t getFftSize() const { return fftSize; }
  WAVEFORMATEX getFormat() const { return format; }

 protected:
  // Transforms frames 0..n-1 of the samples (n a power of two; padding beyond the frames the
  // data holds is zero) into the four transform arrays.
  uint32_t transformFrames(uint32_t n, uint32_t framesInData, const char* data);

  WAVEFORMATEX format{};
  double* leftReal = nullptr;
  double* rightReal = nullptr;
  double* leftImag = nullptr;
  double* rightImag = nullptr;
  uint32_t fftSize = 0;
};

class CFFTqv3SndDataMagnitude : public CFFTqv2SndData {
 public:
  ~CFFTqv3SndDataMagnitude() override;

  uint32_t doSndDataMagnitude(uint32_t byteCount, const char* data, WAVEFORMATEX format);
  const double* getLeftMagnitude() const { return leftMagnitude; }
  const double* getRightMagnitude() const { return rightMagnitude; }
  uint32_t getMagnitudeCount() const { return magnitudeCount; }
  const uint32_t* getLeftColours() const { return leftColours; }
  const uint32_t* getRightColours() const { return rightColours; }
  // Range over bins 1..N/2 (min starts at 0); 0 with min = max = 0 without magnitudes.
  int getLeftMagnitudeRange(double* min, double* max, uint32_t* halfCount) const;
  int getRightMagnitudeRange(double* min, double* max, uint32_t* halfCount) const;
  const double* getLeftLogMagnitude();
  const double* getRightLogMagnitude();
  int makeLogMagnitude();
  // Turns the magnitudes into colours (and releases the magnitudes); min/max may be null.
  int makeColourRows(const double* min, const double* max, int colourRange);
  int freeMagnitudeBuffers();

 protected:
  double* leftMagnitude = nullptr;
  double* rightMagnitude = nullptr;
  uint32_t magnitudeCount = 0;
  uint32_t* leftColours = nullptr;
  uint32_t* rightColours = nullptr;
  double* leftLogMagnitude = nullptr;
  double* rightLogMagnitude = nullptr;
};

class CFFTqv4SndDataFrequency : public CFFTqv3SndDataMagnitude {
 public:
  ~CFFTqv4SndDataFrequency() override;

  // Hertz of bin k of an N-point transform (whole hertz, negative above N/2).
  double getBinFrequency(uint32_t bin);
  int getFrequencyRange(double* min, double* max, uint32_t* halfCount);
  int setFrequencyCount(uint32_t n) {
    frequencyCount = n;
    return 1;
  }
  int freeFrequencyBuffer();

 protected:
  uint32_t binCount();

  double* frequencyTable = nullptr;
  uint32_t frequencyCount = 0;
};

class CFFTqv5SndDataReverse : public CFFTqv4SndDataFrequency {
 public:
  ~CFFTqv5SndDataReverse() override = default;

  // Keeps the band lowHz..highHz of the whole sound (a missing bound counts as 0 Hz) and gives
  // a new C-heap block of as many frames as the sound, in its own format (caller frees), or
  // null. The count of frames is left in reverseFrameCount.
  char* doSndDataReverse(uint32_t byteCount, const char* data, WAVEFORMATEX format, const uint32_t* lowHz,
                         const uint32_t* highHz);

 protected:
  uint32_t reverseFrameCount = 0;
};

class CFFTqvx : public CFFTqv5SndDataReverse {
 public:
  CFFTqvx();
  ~CFFTqvx() override;

  int getAuditableSampleRange(double sampleRate, double* lowCount, double* highCount);
  int doSndDataFftAudible(unsigned long byteCount, char* data, WAVEFORMATEX format);
  uint32_t getReverseFrameCount() const { return reverseFrameCount; }
};
