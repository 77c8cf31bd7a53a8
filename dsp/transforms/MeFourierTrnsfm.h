// The Fourier transform of real data that the analyses call (meFt), choosing per call between
// the FFT (power-of-two sizes) and the DFT (any size), and between the buffered engines and the
// class's own transforms. Every path computes in O(n log n) with exact twiddle factors.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "dsp/transforms/FourierPlan.h"
#include "dsp/transforms/MFtKestrune.h"

#include <vector>

// The own transforms follow X[k] = sum_j x[j] e^(-2 pi i j k / n), unscaled, with the inverse
// scaled by 1 / n; the engines scale the forward transform by 1 / n instead.
class CMeFourierTrnsfm {
 public:
  CMeFourierTrnsfm();
  ~CMeFourierTrnsfm();
  // Copies take the settings and the name; work buffers are made again on first use.
  CMeFourierTrnsfm(const CMeFourierTrnsfm& other);
  CMeFourierTrnsfm& operator=(const CMeFourierTrnsfm& other);

  int m_ftMethod;   // 0 FFT where the size allows, 1 DFT
  int m_ftEngine;   // 0 the engines, any other value the own transforms
  int m_fftVariant;  // 0 doFftB, any other value no own FFT
  int m_dftVariant;  // 0 doDftB, 1 doDftK, any other value no own DFT
  CString m_ftName;
  CMFtKestruneDft m_dft;
  CMFtKestruneFft m_fft;

 protected:
  // Complex transform of n points through the own plan; false when memory is short.
  bool ownComplex(const double* realIn, const double* imagIn, INT64 n, bool forward, double scale, double* realOut,
                  double* imagOut);
  // Unscaled forward transform of n real samples into all n bins.
  bool ownReal(const double* data, INT64 n, double* re, double* im);

  CFourierPlan m_plan;
  std::vector<double> m_work;
  CRealFourierPlan m_realPlan;
  std::vector<double> m_bins;
};

class CMeFourierTrnsfm02Dft : public CMeFourierTrnsfm {
 public:
  // Forward DFT of complex data (imagIn may be null); 1, or 0 when memory is short.
  int doDftB(const double* realIn, const double* imagIn, double* realOut, double* imagOut, int n);
  // Forward DFT of real data into all n bins (the upper ones the conjugates).
  int doDftK(double* data, double* re, double* im, INT64 n);
  int dftFwdR2RI(double* data, double* re, double* im, INT64 n);
  // The real part of the inverse DFT (scaled by 1 / n) of re + i im.
  int dftInvsRI2R(double* re, double* im, double* out, INT64 n);
  // Adds to out[0 .. nOut-1] the real signal whose unscaled forward bins 0 ... nIn are re + i im
  // (bins above nIn and above nOut / 2 count as zero); re and im are not changed.
  int invsDftK(double* re, double* im, int nIn, double* out, int nOut);
  // Direction 1: the forward DFT of the chosen variant; any other direction: the inverse DFT
  // (scaled by 1 / n) of realIn + i imagIn into realOut and imagOut.
  int doDft(double* realIn, double* imagIn, INT64 n, int direction, double* realOut, double* imagOut);
};

class CMeFourierTrnsfm03Fft : public CMeFourierTrnsfm02Dft {
 public:
  // 0 when m_fftVariant is not 0, else doFftB.
  int doFft(double* realIn, double* imagIn, INT64 n, int direction, double* realOut, double* imagOut);

 protected:
  // Radix-2 FFT for n a power of two >= 2; direction -1 is the inverse (scaled by 1 / n), any
  // other value the forward transform. imagIn may be null.
  int doFftB(double* realIn, double* imagIn, double* realOut, double* imagOut, INT64 n, int direction);
};

class CMeFourierTrnsfm06Select : public CMeFourierTrnsfm03Fft {};

class CMeFourierTrnsfmqv : public CMeFourierTrnsfm06Select {
 public:
  // The spectrum of n real samples into re[0 .. n-1] and im[0 .. n-1]: the FFT for powers of
  // two as m_ftMethod says, the DFT for every other size (chosen anew at every call). The
  // engines' FFT works in data and overwrites it.
  int meFt(double* data, double* re, double* im, INT64 n);
};
