// The k engine (CRemezk ... CRemezkqv): the Remez filter slots designed by the REMEZ procedure
// of the McClellan-Parks-Rabiner FIR program in its 1-based array form (element 0 unused), with
// that program's grid, local extremal search and inverse-transform coefficient step, and its
// frequency-response listing. Types: 1 multiband (symmetric), 2 differentiator, any other a
// Hilbert transformer. Each design keeps its arrays to itself, so engines on different threads
// do not meet.
#pragma once

#include "dsp/filters/DigitFiltCoefMak06Remez.h"

struct complex_ri {
  double re, im;
};

class CRemezk : public CDigitFiltCoefMak06Remez00 {
 public:
  // The desired value of band lband, times freq for a differentiator.
  static double eff(double freq, double* fx, int lband, int jtype);
  // The weight of band lband, over freq for a differentiator whose slope is at least 0.0001.
  static double wate(double freq, double* fx, double* wtx, int lband, int jtype);
  // 1 / prod over j != k of 2 (x[k] - x[j]), j = 1 ... n visited in m interleaved passes.
  static double dKNM(int k, int n, int m, double* x);
  // Barycentric value at cos(2 pi grid[k]) over the nodes 1 ... n (a node's value on it).
  static double gee(int k, int n, double* grid, double* x, double* y, double* ad);
};

class CRemezk02 : public CRemezk {
 public:
  // Lays the grid from 1 (grid, des, wt hold at least the returned count + 2 entries); the
  // number of points.
  static int setupGrdWt(int lgrid, int nfcns, int nbands, double* edge, double* fx, double* wtx, double* grid,
                        double* des, double* wt, int neg, int nodd, int jtype);
  static int setApprox(int neg, int nodd, int ngrid, double* grid, double* des, double* wt);
  static int initExt(int ngrid, int nfcns, int* iext);
  static int impulsRespons(int neg, int nodd, int nfcns, double* alpha, double* h);
};

class CRemezk03 : public CRemezk02 {
 public:
  // The exchange on the grid from the start extremals iext[1 ... nfcns + 1] (iext holds
  // nfcns + 3 entries), then the coefficients alpha[1 ... nfcns + 2]; *dev the final
  // deviation. 1 when the extremals settled, 0 when the deviation fell or 25 iterations passed
  // (alpha is then that of the last extremal set), or for nfcns outside 1 ... 2048. Works in the
  // exchange arrays every k engine of the process shares: one design at a time.
  static int remezEx(double* dev, double* des, double* grid, double* edge, double* wt, int ngrid, int nbands,
                     int* iext, double* alpha, int nfcns);
  // In-place radix-2 transform of x[1 ... 2^m], twiddles e^(+i pi k / L), unscaled.
  static int fft(int m, complex_ri* x, int ignored);
  // Lists the response of the design (half response h[1 ... nfcns]) to the diagnostic sink,
  // one line per frequency up to half the rate; buffer holds at least 4097 points. The lower
  // plot limit below the smallest gain in dB.
  static double dofft(double* h, int nfcns, int nfilt, int neg, int nodd, double rate, complex_ri* buffer, int ignored);
};

class CRemezkqv : public CRemezk03 {
 public:
  CRemezkqv() = default;
  CRemezkqv(const CRemezkqv&) = default;
  CRemezkqv& operator=(const CRemezkqv&) = default;

  int makeAllCoef() override;
  // As the m engine: requestedTaps made odd, the slot's grid density (kept in
  // workGridDensity), remezPM; 1, or 0 with the slot left without coefficients.
  int computeCoef(Filter_Remez* slot);
  // One design of nfilt taps into h: 1, or 0 when the exchange did not settle or the design
  // is beyond the program's limits (32800 grid points, 2048 functions). A Hilbert transformer
  // turns a cosine into the sine, a differentiator takes the derivative's sign.
  int remezPM(double* h, int nfilt, int nbands, double* edge, double* fx, double* wtx, int jtype);
};
