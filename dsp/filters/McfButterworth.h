// Butterworth designs by the state-space route (CMcfButterworth): the analogue prototype as a
// state matrix, transformed to the band, mapped by the prewarped bilinear transform, the
// denominator from the eigenvalues of the digital state matrix (balancing, Hessenberg
// reduction, QR iteration), the numerator from the known zeros at unit gain in the pass band.
// CMcfButterworth03Filter runs a design forward and backward over a record: as second-order
// sections, since one transfer function of the design is unstable in floating point for
// ordinary MEG bands (0.1-40 Hz at 1 kHz), from steady-state starts over 3n odd-reflected
// samples at each end, n the number of poles.
#pragma once

#include "dsp/filters/DigitFiltCoefMak.h"
#include "dsp/filters/SosCascade.h"

struct LONG_COMPLEX {
  double re, im;
};

class CMcfButterworth : public CDigitFiltCoefMak {
 public:
  CMcfButterworth() = default;
  CMcfButterworth(const CMcfButterworth& other);
  CMcfButterworth& operator=(const CMcfButterworth& other);
  ~CMcfButterworth();

  // Type 1 low pass at f1, 2 band pass f1 ... f2, 3 high pass at f1, 4 band stop f1 ... f2 (Hz
  // at rate fs); n = order poles for 1 and 3, 2 order for 2 and 4. n, or -1 for an unknown type
  // ("Unrecognized filter type %d"), edges outside 0 < f1 (< f2) < fs / 2, an order below 1, a
  // singular matrix, an eigenvalue search that does not converge or coefficients that are not
  // finite; a failed design leaves the last good one in place.
  int mcButter(int type, double fs, int order, double f1, double f2);

  int designOrder = 0;
  int coefLength = 0;
  double* numeratorB = nullptr;    // b[0 ... n]
  double* denominatorA = nullptr;  // a[0 ... n], a[0] = 1
  double* initialState = nullptr;  // z[0 ... n-1]: the states a unit step leaves

 protected:
  // The steady-state states of b / a for a unit step (scipy.signal.lfilter_zi); a new array
  // for the caller, or null when the system is singular.
  double* generate_initial_conditions(double* b, double* a, int n);
  // out = in^-1 by Gauss-Jordan elimination with full pivoting (in and out may be the same
  // n x n row tables); 1, or -1 for a singular matrix (out then unusable).
  int invert_matrix(double** in, double** out, int n);
  // C (rowsA x colsB, rows one after another) = A B; a factor with one row or one column is a
  // plain array of doubles, any other a row table.
  void mat_multl(void* A, void* B, double* C, int rowsA, int colsA, int colsB);

  sos::Cascade sections;  // the last good design as sections

 private:
  // The n eigenvalues of a real matrix (destroyed); 1, or -1 when the QR iteration does not
  // converge.
  int unsymmeig(double** a, int n, LONG_COMPLEX* roots);
  void balance(double** a, int n);
  void elmhes(double** a, int n);
  int hqr(double** a, int n, LONG_COMPLEX* roots);
  void complex_expl(LONG_COMPLEX* z, LONG_COMPLEX* result);
  void complex_multl(LONG_COMPLEX* a, LONG_COMPLEX* b, LONG_COMPLEX* result);
  void complex_divl(LONG_COMPLEX* a, LONG_COMPLEX* b, LONG_COMPLEX* result);
  void copyArrays(const CMcfButterworth& other);
  void release();
};

class CMcfButterworth03Filter : public CMcfButterworth {
 public:
  // Zero-phase run of len samples of x into y[0 ... len-1] with the last good design; y and
  // work (when not null) hold len + 6n doubles. Nothing happens without a design or samples.
  void filtfilt(double* x, INT64 len, double* y, double* work);
};

class CMcfButterworthqv : public CMcfButterworth03Filter {};
