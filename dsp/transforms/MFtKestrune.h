// FFT and DFT engines that keep their work for one size, so that repeated transforms of that
// size allocate nothing; with Goertzel and single-frequency DFT magnitude and phase, and the
// analysis windows of the FFT engine.
#pragma once

#include "afx/Types.h"
#include "dsp/transforms/FourierPlan.h"

#include <vector>

enum TTransFormType : int { tfForward = 0, tfInverse = 1 };

enum TWindowType : int {
  wndNone = 1,
  wndKaiser = 2,
  wndSinc = 3,
  wndHann = 4,
  wndHamming = 5,
  wndBlackman = 6,
  wndFlatTop = 7,
  wndBlackmanHarris = 8,
  wndBlackmanNuttall = 9,
  wndNuttall = 10,
  wndCosine4 = 11,
  wndTrapezoid = 12,
  wndGauss = 13,
  wndSine = 14,
};

// Power-of-two FFT of 8 ... 2^29 points. A forward transform is scaled by 1 / n,
// X[k] = (1/n) sum_j x[j] e^(-2 pi i j k / n); an inverse one is not.
class CMFtKestruneFft {
 public:
  CMFtKestruneFft();
  ~CMFtKestruneFft();
  // A copy starts without buffers.
  CMFtKestruneFft(const CMFtKestruneFft& other);
  CMFtKestruneFft& operator=(const CMFtKestruneFft& other);

  // The FFT size for n points: 8 for n <= 8, else the power of two reached by doubling from 8.
  static INT64 RequiredFFTSize(INT64 n);
  // log2 n for a valid size, else 0.
  static INT64 IsValidFFTSize(INT64 n);
  // Complex data through the radix-2 steps below with temporary work arrays; inRe and inIm are
  // the transform's second pair of arrays and are overwritten (for odd log2 n they keep the
  // unscaled result). A null inIm counts as zeros.
  void FFT(double* inRe, double* inIm, INT64 n, TTransFormType type, double* outRe, double* outIm);
  // Real data with the engine's buffers: n values of outRe and outIm; 1, or 0 after "Invalid
  // FFT type or size." or a failed checkInitBuff. data is the transform's work array and is
  // overwritten (callers fill it before every call).
  int doFFT(double* data, INT64 n, TTransFormType type, double* outRe, double* outIm);
  // The steps of the radix-2 transform: bit-reversed copy, twiddle factors e^(-+2 pi i k / n) for
  // k < n / 2, and the stages that alternate between (inRe, inIm) and (workRe, workIm); the
  // result lies in the in arrays for odd log2 n, in the work arrays for even log2 n.
  static void ReArrangeInput(double* inRe, double* inIm, double* workRe, double* workIm, INT64* index, INT64 n);
  static void FillTwiddleArray(double* twiddleCos, double* twiddleSin, INT64 n, TTransFormType type);
  static void Transform(double* inRe, double* inIm, double* workRe, double* workIm, double* twiddleCos,
                        double* twiddleSin, INT64 n);
  // Magnitude of one bin; freq as a fraction of the Nyquist frequency.
  static double Goertzel(double* data, INT64 n, double freq);
  int checkInitBuff(INT64 n);
  int cleanBuff();

  // Multiplies data by a window whose fraction alpha stays at full weight, each end shaped as
  // half the window; beta is the Kaiser beta or the exponent of the sinc and sine windows.
  void WindowData(double* data, INT64 n, TWindowType type, double alpha, double beta, bool unityGain);
  // The modified Bessel function I0.
  static double Bessel(double x);
  static double Sinc(double x);

  INT64 m_bits;
  INT64 m_size;

 private:
  CRealFourierPlan m_plan;  // of m_size points
};

// DFT of any size n >= 1, scaled as the FFT engine: forward by 1 / n, inverse not.
class CMFtKestruneDft {
 public:
  CMFtKestruneDft();
  ~CMFtKestruneDft();
  CMFtKestruneDft(const CMFtKestruneDft& other);
  CMFtKestruneDft& operator=(const CMFtKestruneDft& other);

  void DFT(double* inRe, double* inIm, INT64 n, TTransFormType type, double* outRe, double* outIm);
  int doDFT(double* data, INT64 n, TTransFormType type, double* outRe, double* outIm);
  // Forward transform of real data scaled by 1 / n; the bins above n / 2 are the conjugates.
  void RealSigDFT(double* data, double* re, double* im, INT64 n);
  // Unscaled magnitude and phase (degrees) of one frequency, a fraction of the Nyquist one.
  static double SingleFreqDftPower(double* data, INT64 n, double freq);
  static double SingleFreqDftPhase(double* data, INT64 n, double freq);
  int checkInitBuff(INT64 n);
  int cleanBuff();

  INT64 m_size;

 private:
  CRealFourierPlan m_plan;
  std::vector<double> m_bins;
  CFourierPlan m_complexPlan;
  std::vector<double> m_complexWork;
};
