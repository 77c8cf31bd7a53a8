// Direct-form coefficients of digital Butterworth filters (bilinear transform): denominator
// from the poles, numerator from the zeros and the factor that gives unit pass-band gain.
// Frequencies are fractions of half the sample rate; polynomials are in z^-1, constant first.
// Every array returned comes from malloc and is released by the caller with free; null
// when it cannot be allocated or the order is below 1.
#pragma once

#include "dsp/filters/MeFilterButterworth.h"

class CFilterDcLtSetAcqqv;

class CMeFilterButterworth03Prcs : public CMeFilterButterworth {
 public:
  // Coefficients c_1 ... c_n of prod_k (1 + p_k z^-1) for n complex p_k (interleaved real and
  // imaginary parts); 2n doubles.
  double* binomial_mult(int n, double* p);
  // Coefficients e_1 ... e_2n of prod_k (1 + b_k z^-1 + c_k z^-2); 4n doubles.
  double* trinomial_mult(int n, double* b, double* c);

  // n + 1 denominator coefficients of the low pass and of the high pass (the same).
  double* dcof_bwlp(int n, double fc);
  double* dcof_bwhp(int n, double fc);
  // 2n + 1 denominator coefficients of the band pass and the band stop between f1 and f2.
  double* dcof_bwbp(int n, double f1, double f2);
  double* dcof_bwbs(int n, double f1, double f2);

  int* ccof_bwlp(int n);
  int* ccof_bwhp(int n);
  int* ccof_bwbp(int n);
  double* ccof_bwbs(int n, double f1, double f2);

  double sf_bwlp(int n, double fc);
  double sf_bwhp(int n, double fc);
  double sf_bwbp(int n, double f1, double f2);
  double sf_bwbs(int n, double f1, double f2);
};

class CMeFilterButterworthqv : public CMeFilterButterworth03Prcs {
 public:
  CMeFilterButterworthqv() = default;
  // Takes the range fields, copies of the other list's records and its bookkeeping.
  CMeFilterButterworthqv& operator=(const CMeFilterButterworthqv& other);

  // Builds the (undesigned) records from the acquisition settings, clamping the settings'
  // frequencies into the range of their sample rate; the number of records, or 0.
  int setCheckCoefs(CFilterDcLtSetAcqqv& settings);
  // An enabled 80 Hz low-pass and 4 Hz high-pass of order 4 at 250 Hz, not designed; 2.
  int initIIRFilters4Acq();
  // Name and section count of every enabled record, then its sections' coefficients and states.
  CStringA getFilterInfo(int);
  int getEnableFilters();
  // The low-pass denominator dcof_bwlp(n, fc); scale has no effect.
  double* coefLowpass(int n, double fc, int scale);
};
