// Stateless statistics of arrays of doubles: mean, variance and correlation (CMStatistic),
// Student's t and F tests with the Fisher transforms (CMStatistic01NR), the significance of a
// Spearman rank correlation (CMStatistic02SignTest4Corr) and the complete class CMStatisticqv.
#pragma once

#include <cstdint>

class CMStatistic {
 public:
  // Sum in index order divided by count; 0 for count <= 0.
  double getAverage(double* values, int count);
  // Population variance (divisor count); 0/count, not a number for 0, when count <= 0.
  double getVariance(double* values, int count);
  double getStdev(double* values, int count);
  // Population covariance and Pearson r; 0 with both outputs untouched when count <= 0.
  int getCorrelation(double* x, double* y, int count, double& covariance, double& r);
};

class CMStatistic01NR : public CMStatistic {
 public:
  // ln Gamma(x) by Lanczos' six-term series.
  double gammln(double x);
  // The regularised incomplete beta function I_x(a, b), evaluated to full precision by
  // ALGLIB; not a number for arguments outside its domain (x outside 0..1, a or b <= 0).
  double betai(double a, double b, double x);
  // The continued fraction of the incomplete beta function (modified Lentz), at most 100
  // terms; when those do not converge it returns the value reached.
  double betacf(double a, double b, double x);
  // Mean and sample variance (divisor n - 1, corrected two-pass); 0 with the outputs
  // untouched when n <= 1.
  int getAverageVariance(double* data, int64_t n, double& ave, double& var);
  // The tests below return 1 with t (or f) and the two-sided probability, or 0 with both set
  // to not-a-number when a sample holds fewer than two values.
  int T_test(double* data1, int64_t n1, double* data2, int64_t n2, double& t, double& prob);
  int T_testUnequal(double* data1, int64_t n1, double* data2, int64_t n2, double& t, double& prob);
  int T_testPaired(double* data1, double* data2, int64_t n, double& t, double& prob);
  int F_test(double* data1, int64_t n1, double* data2, int64_t n2, double& f, double& prob);
  // Fisher's z of r, with the smallest normal double added inside the logarithm.
  double getCorZ(double r);
  // The t value of a correlation r over n pairs.
  double getCorT(double r, int64_t n);
};

class CMStatistic02SignTest4Corr : public CMStatistic01NR {
 public:
  // Two-sided, left and right tail probabilities of a Spearman correlation r of n pairs (any
  // output may be null). n < 5 gives 1.0 in each and result 0, as does input ALGLIB refuses.
  int rankcorrelationsignificance(double r, int64_t n, double* bothTails, double* leftTail, double* rightTail);
};

class CMStatisticqv : public CMStatistic02SignTest4Corr {
 public:
  // r / sqrt((1 - r^2)/(n - 2)); 0 for n <= 2.
  double staticR2T(double r, int n);
  int staticTvalue2Pvalue(double t, int n);  // does nothing; 0
  int staticZvalue2Pvalue();                 // does nothing; 0
};
