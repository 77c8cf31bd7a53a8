// Hilbert transforms of one block of real samples: through the FFT (the transform itself, or
// the analytic signal) or by a finite impulse response filter that yields the instantaneous
// amplitude and frequency.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "dsp/transforms/MeFourierTrnsfm.h"

// The transforms through the radix-2 FFT of m_ft: n must be a power of two of at least 2.
class CHilbertx {
 public:
  CHilbertx();
  ~CHilbertx();
  CHilbertx(const CHilbertx& other);
  CHilbertx& operator=(const CHilbertx& other);

  // out1 = the Hilbert transform H[x] (a cosine gives the sine), out2 = 0 up to rounding.
  // 0, with the outputs untouched, when n is not a power of two or no FFT is chosen.
  int transform(double* x, INT64 n, double* out1, double* out2);
  // The analytic signal x + i H[x]: out1 = x, out2 = H[x]; 0 as transform.
  int transform2(double* x, INT64 n, double* out1, double* out2);
  int _checkInitBuf(INT64 n);
  int _cleanBuf();

  INT64 m_nWork;
  double* m_workRe;
  double* m_workIm;
  CMeFourierTrnsfmqv m_ft;
};

// The FIR Hilbert filter of even length L, coefficients 1 / ((i - L/2 - 0.5) pi) at i = 1 ... L.
// Arrays of HT and convol are indexed from 1.
class CHilbertDornek {
 public:
  CHilbertDornek();
  ~CHilbertDornek();
  CHilbertDornek(const CHilbertDornek& other);
  CHilbertDornek& operator=(const CHilbertDornek& other);

  // 0 for a length below 1 or odd (the half-sample filter needs an even length).
  int checkInitHilb(INT64 length);
  int cleanHilb();
  int checkInitBuf(INT64 n);
  int cleanBuf();
  // amplitude[i] and frequency[i] (cycles per sample, in -0.5 ... 0.5) for i = L/2 + 1 ... n - L/2;
  // 0 without a filter, with fewer than L samples or when memory is short.
  int HT(INT64 n, double* x, double* amplitude, double* frequency);
  // The filtered signal, moved to the centre of the filter, with L/2 zeros at each end.
  int convol(double* source, double* target, int n, double* filt, int nFilt);

  INT64 m_nFilt;
  double* m_filt;
  INT64 m_nBuf;
  double* m_xh;
  double* m_phase;
};

class CHiblbertTrnsform : public CHilbertx {
 public:
  CHiblbertTrnsform();
  ~CHiblbertTrnsform();
  CHiblbertTrnsform(const CHiblbertTrnsform& other);
  CHiblbertTrnsform& operator=(const CHiblbertTrnsform& other);

  // By m_mode: 0 CHilbertx::transform, 1 transform2, 2 the FIR transform; 0 for another mode.
  int transform(double* x, INT64 n, double* out1, double* out2);
  int checkInitWorkBuf(INT64 n);

  CHilbertDornek m_dornek;
  int m_mode;
  INT64 m_nWin;
  double* m_winBuf;
  CString m_htName;
};

class CHiblbertTrnsformqv : public CHiblbertTrnsform {
 public:
  int setFilter4Hilbert(INT64 length);
};
