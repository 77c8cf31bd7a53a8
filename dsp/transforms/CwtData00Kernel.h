// The kernel layer of the Morlet wavelet transform: checks of a set-up with the scales, kernel
// half sizes and border derived from it, the output time points for a data size, and the kernel
// arrays with their centring and normalisation.
#pragma once

#include "dsp/transforms/CwtData.h"

// Kernels are stored as halves [frequency][tap], tap 0 at the centre; the full kernel of a
// frequency spans 2K - 1 samples, its real part even and its imaginary part odd.
class CCwtData00Kernel : public CCwtData {
 public:
  CCwtData00Kernel();
  ~CCwtData00Kernel() override;
  // A copy starts without kernel arrays.
  CCwtData00Kernel(const CCwtData00Kernel& other);
  CCwtData00Kernel& operator=(const CCwtData00Kernel& other);

  // Stores and checks a set-up and derives steps, scales, the four odd half sizes and the
  // border; each half size also covers three standard deviations of the kernel's Gaussian at its
  // frequency. 0 at the first failure (its message shown when showMsg).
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

  // Kernel arrays for m_freqBands x m_knlSzLow, kept while that shape stays.
  int _checkInitKernelBuff();
  int _cleanKernelBuff();
  // Subtracts from each real half the mean of its full even kernel (m_knlMeanReal; the odd
  // imaginary part has no mean and is left alone) and divides each part by the sum of squares
  // of its full kernel.
  int kernelShiftDcenterNormalize();
  int getKernelData(INT64& freqPts, INT64& halfSz, double**& real, double**& imag);
  int getSfKtData(double**& kernel, INT64& freqPts, INT64& halfSz, bool real, CString& name);

  INT64 m_knlFreqPts;
  INT64 m_knlHalfSz;
  double** m_knlReal;
  double** m_knlImag;
  double* m_knlEnergyReal;
  double* m_knlEnergyImag;
  double* m_knlMeanReal;
  double* m_knlMeanImag;

 protected:
  // The standard deviation, in samples, of the Gaussian envelope of the kernel at freq; the
  // Morlet layers answer for their sub-type. Here: the standard Morlet, sigma cycles per 2 pi.
  virtual double kernelEnvelopeSd(double freq, double sigma) const;

 private:
  INT64 halfSize(INT64 halfScale, double sigma, double freq) const;
  void deriveHalfSizes(double freqLow, double freqHigh);
};
