// The kernel layer of the Morlet wavelet transform: checks of a set-up with the scales, kernel
// half sizes and border derived from it, the output time points for a data size, and the kernel
// arrays with their centring and normalisation.
#pragma once

#include "dsp/transforms/CwtData.h"

#include <vector>

// Kernels are stored as halves [frequency][tap], tap 0 at the centre; the full kernel of a
// frequency spans 2K - 1 samples, its real part even and its imaginary part odd. Each band has
// its own length (m_knlTaps, at most K); its taps beyond it are zero.
class CCwtData00Kernel : public CCwtData {
 public:
  CCwtData00Kernel();
  ~CCwtData00Kernel() override;
  // A copy starts without kernel arrays.
  CCwtData00Kernel(const CCwtData00Kernel& other);
  CCwtData00Kernel& operator=(const CCwtData00Kernel& other);

  // Stores and checks a set-up and derives steps, scales, the four odd half sizes and the
  // border; each half size also holds the whole kernel of its frequency (bandTaps). 0 at the
  // first failure (its message shown when showMsg).
  int checkKernelParam(double sampleRate, double freqLow, double freqHigh, INT64 bands, int stepPower,
                       int borderByLowFreq, bool showMsg);
  // Fits m_spctmTimePts to a data size and a store type (0 real-time, 1 accumulating,
  // 2 sequence, 3 wave-cross).
  int checkDataSzAcmSpctm4Kernel(INT64 dataSize, INT64 timePtsReq, int storeType, bool showMsg);
  // The octave below sampleRate / 2.08 with the sizes derived as by checkKernelParam.
  int defaultFreqScal4DataSzSrFb(INT64 dataSize, double sampleRate, INT64 bands);
  // Clamps both to 1 .. 8191; 1 when their product did not change.
  int checkCorrectKnlSz(INT64& bands, INT64& halfSz);

  INT64 getTimeDataSize4SpctmTimePts();
  INT64 scaleSigma2KnlSz(INT64 n, double factor);
  static INT64 getSpecSzTime(double sampleRate, double freqLow, double freqHigh, double sigma, INT64 dataSize,
                             int useLow);
  static double getMinFreq4SigmaSrSample(double sigma, double sampleRate, INT64 samples);
  static INT64 getMinSample4SigmaSrLf(double sigma, double sampleRate, double freqLow);
  static double getSigma4SrSaLfSample(double sampleRate, double freqLow, INT64 samples);

  // Kernel arrays for m_freqBands x kernelWidth(), kept while that shape stays; every band's
  // length is the whole width until the kernels are computed.
  int _checkInitKernelBuff();
  int _cleanKernelBuff();
  // Subtracts m_knlMeanReal from each real half when m_knlShiftDcenter is set (the odd
  // imaginary part has no mean and is left alone) and divides each part by the sum of squares
  // of its full kernel when m_knlNormalize is set.
  int kernelShiftDcenterNormalize();
  int getKernelData(INT64& freqPts, INT64& halfSz, double**& real, double**& imag);
  int getSfKtData(double**& kernel, INT64& freqPts, INT64& halfSz, bool real, CString& name);

  INT64 m_knlFreqPts = 0;
  INT64 m_knlHalfSz = 0;
  double** m_knlReal = nullptr;
  double** m_knlImag = nullptr;
  double* m_knlEnergyReal = nullptr;
  double* m_knlEnergyImag = nullptr;
  double* m_knlMeanReal = nullptr;
  double* m_knlMeanImag = nullptr;
  // Taps of each band's own kernel from its centre (m_knlFreqPts of them).
  std::vector<INT64> m_knlTaps;

  // Taps from the centre of the kernel at freq: those closer to it than kKernelReach standard
  // deviations of its Gaussian, counted as mne.time_frequency.morlet does; 0 for a set-up
  // without a rate or a frequency.
  INT64 bandTaps(double freq, double sigma) const;
  // The width of the kernel arrays: m_knlSzLow, or the lowest band's own length when longer.
  INT64 kernelWidth() const;

  static constexpr double kKernelReach = 5.0;

 protected:
  // The standard deviation, in seconds, of the Gaussian envelope of the kernel at freq; the
  // Morlet layers answer for their sub-type. Here: the standard Morlet, sigma cycles per 2 pi.
  virtual double kernelEnvelopeSd(double freq, double sigma) const;

 private:
  INT64 halfSize(INT64 halfScale, double sigma, double freq) const;
  void deriveHalfSizes(double freqLow, double freqHigh);
};
