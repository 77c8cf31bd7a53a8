// Sensor x sensor population covariances (divisor N) by five methods, in either data
// orientation, and the covariance of two sample vectors: the chain Covariance01 -> ... ->
// Covariance09 (selectors) -> Covarianceqv (settings dialog and helpers).
//
// Methods 0 to 2 divide by the number of samples; methods 3 and 4 by the number of active
// samples (time points at which some sensor is not exactly 0), over which their means and sums
// also run, so that zero-padded stretches do not dilute the covariance. Whether the means are
// removed is the object's switch (on by default).
#pragma once

#include <cstdint>

class CMMatrix2Dqv;

class Covariance01 {
 public:
  Covariance01() = default;
  Covariance01(const Covariance01&) = default;
  Covariance01& operator=(const Covariance01&) = default;
  ~Covariance01() = default;

  int m_nMethod = 0;      // 0 to 4
  int m_nRemoveMean = 1;  // 1 removes the means

  double calculateMeanValue(int64_t n, const double* x);
  // remove-mean on: sum (y - mean y)(x - mean x) / n; off: sum x y / n.
  double calculateConVariance(int64_t n, const double* x, const double* y);
  // The same value, each term divided by n before it is added.
  double cmpCovx(const double* x, const double* y, int64_t n);

  // Matrix forms: out must hold S x S doubles; 1, or 0 for null arrays, sizes below 1 or a
  // lack of memory. Every matrix form gives an exactly symmetric result.
  int timeSnsrsData2SnsCovariance01(double** data, double** out, int64_t T, int64_t S);
  int snsTimData2SnsCovariance01(double** data, double** out, int64_t S, int64_t T);
  // A new S x S matrix of the sensor x time matrix M (the caller owns it); null for a null or
  // empty M or a lack of memory.
  CMMatrix2Dqv* snsrDataCov01_RN(const CMMatrix2Dqv* M);
};

class Covariance02 : public Covariance01 {};

class Covariance03 : public Covariance02 {
 public:
  double average_mean(const double* x, int64_t n);
  double covarianceSS(const double* x, const double* y, int64_t n);  // as cmpCovx
  int timeSnsrData2SnsCovariance03(double** data, double** out, int64_t T, int64_t S);
  int snsrTimeData2SnsCovariance03(double** data, double** out, int64_t S, int64_t T);
  CMMatrix2Dqv* snsrDataCov03_RN(const CMMatrix2Dqv* M);
};

class Covariance04ctf : public Covariance03 {};

class Covariance05sam : public Covariance04ctf {
 public:
  // 0 also when no sample is active.
  int timeSnsrData2SnsCovariance05sam(double** data, double** out, int64_t T, int64_t S);
  int snsrTimeData2SnsCovariance05sam(double** data, double** out, int64_t S, int64_t T);
  // All zeros when no sample is active.
  CMMatrix2Dqv* snsrDataCov05sam_RN(const CMMatrix2Dqv* M);
};

class Covariance09 : public Covariance05sam {
 public:
  // method -1 uses the stored method; any other is used for this call only. 0 or null for a
  // method outside 0..4.
  int timeSnsrsData2SnsCovariance(double** data, double** out, int64_t T, int64_t S, int method);
  int snsTimData2SnsCovariance(double** data, double** out, int64_t S, int64_t T, int method);
  CMMatrix2Dqv* snTmDataCov_RN(const CMMatrix2Dqv* M);  // M sensor x time
  CMMatrix2Dqv* tmSnDataCov_RN(const CMMatrix2Dqv* M);  // M time x sensor
  // Into C, which must already be S x S (0 otherwise; it is not sized here).
  int snsTimMtx2SnsCovMtx(const CMMatrix2Dqv* M, CMMatrix2Dqv* C, int method);
  int timSnsMtx2SnsCovMtx(const CMMatrix2Dqv* M, CMMatrix2Dqv* C, int method);
};

class Covarianceqv : public Covariance09 {
 public:
  Covarianceqv() = default;
  Covarianceqv(const Covarianceqv&) = default;
  Covarianceqv& operator=(const Covarianceqv&) = default;  // method and remove-mean

  // The "Covariance Settings" dialog, modal; 1 when closed with OK.
  int setupCovarianceCmpt();
  // C[i][j] += b[i] b[j] for i, j < n; 0 for null arrays or n <= 0.
  int addSrcBcmp2Cov(const double* b, double** C, int64_t n);
  // Runs every method on a small fixed data set; 1.
  int xtestCovariance();
  // 0 when either is null, else 1; compares nothing.
  int xtraceCompare2M(const CMMatrix2Dqv* A, const CMMatrix2Dqv* B);
};
