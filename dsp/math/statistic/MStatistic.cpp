// Means, variances, t and F tests, Fisher transforms and the Spearman significance.
#include "dsp/math/statistic/MStatistic.h"

#include <cmath>
#include <limits>

#include <libalglib/ap.h>
#include <libalglib/specialfunctions.h>
#include <libalglib/statistics.h>

namespace {

// Computes means, variances and correlations, and turns test statistics into probabilities. The
// CMStatistic moments divide by count, while getAverageVariance divides by n - 1 and feeds the t
// and F tests. Those tests form a statistic and its degrees of freedom, then get a two-sided
// probability from betai, which relies on ALGLIB. A sample too small for a variance yields 0 with
// NaN in both outputs, and ALGLIB errors are caught here and do not reach callers.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTinyNormal = 2.2250738585072014e-308;

}  // namespace

double CMStatistic::getAverage(double* values, int count) {
  if (count <= 0) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += values[i];
  return sum / count;
}

double CMStatistic::getVariance(double* values, int count) {
  // An empty array gives 0.0 / 0, which is NaN, unlike the 0 of getAverage; getStdev passes the
  // NaN on.
  if (count <= 0) return 0.0 / count;
  const double mean = getAverage(values, count);
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += std::pow(values[i] - mean, 2);
  // Division by count: 1, 2, 3, 4 give 5 / 4 = 1.25, where getAverageVariance gives 5 / 3.
  return sum / count;
}

double CMStatistic::getStdev(double* values, int count) { return std::sqrt(getVariance(values, count)); }

int CMStatistic::getCorrelation(double* x, double* y, int count, double& covariance, double& r) {
  if (count <= 0) return 0;
  const double mx = getAverage(x, count), my = getAverage(y, count);
  double sum = 0.0;
  for (int i = 0; i < count; ++i) sum += (x[i] - mx) * (y[i] - my);
  covariance = sum / count;
  // Covariance and deviations all divide by count, so it cancels in r. If one series has no
  // spread, r is not finite although the result is still 1.
  r = covariance / (getStdev(x, count) * getStdev(y, count));
  return 1;
}

// Logarithm of the gamma function by a Lanczos series, for x above 0. y is raised before each
// division, so the denominators run from x + 1 to x + 6.
double CMStatistic01NR::gammln(double x) {
  static const double cof[6] = {76.18009172947146,     -86.50532032941677,    24.01409824083091,
                                -1.231739572450155,    0.1208650973866179e-2, -0.5395239384953e-5};
  double y = x;
  double tmp = x + 5.5;
  tmp -= (x + 0.5) * std::log(tmp);
  double ser = 1.000000000190015;
  for (double c : cof) ser += c / ++y;
  return -tmp + std::log(2.5066282746310005 * ser / x);
}

// The range checks are negated so that a NaN argument fails them as well. A t of 0 / 0 from two
// constant samples thus ends as a NaN probability.
double CMStatistic01NR::betai(double a, double b, double x) {
  // The Recipes continued fraction stops after 100 terms and then misses the tail
  // probabilities of large samples by percents; ALGLIB's evaluation converges everywhere.
  if (!(a > 0.0) || !(b > 0.0) || !(x >= 0.0 && x <= 1.0)) return kNaN;
  try {
    return alglib::incompletebeta(a, b, x);
  } catch (const alglib::ap_error&) {
    return kNaN;
  }
}

// Continued fraction of the incomplete beta function by Lentz's method: c and d carry the ratios
// of successive numerators and denominators, and h collects their products. Each pass applies an
// even and an odd coefficient. Values of c or d near zero are replaced by kFpMin so that the
// divisions stay finite.
double CMStatistic01NR::betacf(double a, double b, double x) {
  constexpr int kMaxIt = 100;
  constexpr double kEps = 2.220446049250313e-16;
  constexpr double kFpMin = 1.0020841800044864e-292;
  const double qab = a + b, qap = a + 1.0, qam = a - 1.0;
  double c = 1.0;
  double d = 1.0 - qab * x / qap;
  if (std::fabs(d) < kFpMin) d = kFpMin;
  d = 1.0 / d;
  double h = d;
  for (int m = 1; m <= kMaxIt; ++m) {
    const int m2 = 2 * m;
    double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < kFpMin) d = kFpMin;
    c = 1.0 + aa / c;
    if (std::fabs(c) < kFpMin) c = kFpMin;
    d = 1.0 / d;
    h *= d * c;
    aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
    d = 1.0 + aa * d;
    if (std::fabs(d) < kFpMin) d = kFpMin;
    c = 1.0 + aa / c;
    if (std::fabs(c) < kFpMin) c = kFpMin;
    d = 1.0 / d;
    const double del = d * c;
    h *= del;
    if (std::fabs(del - 1.0) < kEps) break;
  }
  return h;
}

// With n of 1 or less, ave and var are left unset, so callers must test the result before reading
// them.
int CMStatistic01NR::getAverageVariance(double* data, int64_t n, double& ave, double& var) {
  if (n <= 1) return 0;
  double sum = 0.0;
  for (int64_t i = 0; i < n; ++i) sum += data[i];
  const double mean = sum / static_cast<double>(n);
  double ep = 0.0, ss = 0.0;
  for (int64_t i = 0; i < n; ++i) {
    const double d = data[i] - mean;
    ep += d;
    ss += d * d;
  }
  ave = mean;
  // ep would be 0 in exact arithmetic; subtracting its square over n corrects for the rounding of
  // the mean.
  var = (ss - ep * ep / static_cast<double>(n)) / static_cast<double>(n - 1);
  return 1;
}

namespace {

// Two-sided probability of Student's t with df degrees of freedom, I_x(df/2, 1/2) with
// x = df/(df + t^2). For |t| below sqrt(df) x lies near 1 and rounding it would cost digits, so
// the complement is evaluated from 1 - x = t^2/(df + t^2) instead.
double studentTwoSided(CMStatistic01NR& s, double df, double t) {
  const double t2 = t * t;
  // Uses I_x(a, b) = 1 - I_(1-x)(b, a), hence the swapped parameters. For df = 10 and t = 1 it
  // evaluates at 1/11 instead of 10/11.
  if (t2 < df) return 1.0 - s.betai(0.5, 0.5 * df, t2 / (df + t2));
  return s.betai(0.5 * df, 0.5, df / (df + t2));
}

// Returns 0 so that a test can set both outputs and leave in one statement.
int undefined(double& t, double& prob) {
  t = kNaN;
  prob = kNaN;
  return 0;
}

}  // namespace

int CMStatistic01NR::T_test(double* data1, int64_t n1, double* data2, int64_t n2, double& t, double& prob) {
  double ave1, var1, ave2, var2;
  if (!getAverageVariance(data1, n1, ave1, var1) || !getAverageVariance(data2, n2, ave2, var2))
    return undefined(t, prob);
  const double df = static_cast<double>(n1 + n2 - 2);
  // Pools the two variances weighted by their degrees of freedom, which presumes equal population
  // variances; T_testUnequal does without that.
  const double svar = ((n1 - 1) * var1 + (n2 - 1) * var2) / df;
  t = (ave1 - ave2) / std::sqrt(svar * (1.0 / n1 + 1.0 / n2));
  prob = studentTwoSided(*this, df, t);
  return 1;
}

int CMStatistic01NR::T_testUnequal(double* data1, int64_t n1, double* data2, int64_t n2, double& t, double& prob) {
  double ave1, var1, ave2, var2;
  if (!getAverageVariance(data1, n1, ave1, var1) || !getAverageVariance(data2, n2, ave2, var2))
    return undefined(t, prob);
  const double s1 = var1 / n1, s2 = var2 / n2;
  t = (ave1 - ave2) / std::sqrt(s1 + s2);
  // Welch's degrees of freedom, usually fractional. Two samples of 5 with variances 1 and 4 give
  // s1 = 0.2, s2 = 0.8 and df = 1 / 0.17 = 5.88, against 8 when pooled.
  const double df = (s1 + s2) * (s1 + s2) / (s1 * s1 / (n1 - 1) + s2 * s2 / (n2 - 1));
  prob = studentTwoSided(*this, df, t);
  return 1;
}

// data1[i] and data2[i] must belong to the same pair, since the covariance is taken index by
// index.
int CMStatistic01NR::T_testPaired(double* data1, double* data2, int64_t n, double& t, double& prob) {
  double ave1, var1, ave2, var2;
  if (!getAverageVariance(data1, n, ave1, var1) || !getAverageVariance(data2, n, ave2, var2))
    return undefined(t, prob);
  double cov = 0.0;
  for (int64_t i = 0; i < n; ++i) cov += (data1[i] - ave1) * (data2[i] - ave2);
  const double df = static_cast<double>(n - 1);
  cov /= df;
  // The variance of the differences is var1 + var2 - 2 cov, so cov needs the same n - 1 divisor as
  // the variances.
  const double sd = std::sqrt((var1 + var2 - 2.0 * cov) / n);
  t = (ave1 - ave2) / sd;
  prob = studentTwoSided(*this, df, t);
  return 1;
}

int CMStatistic01NR::F_test(double* data1, int64_t n1, double* data2, int64_t n2, double& f, double& prob) {
  double ave1, var1, ave2, var2;
  if (!getAverageVariance(data1, n1, ave1, var1) || !getAverageVariance(data2, n2, ave2, var2))
    return undefined(f, prob);
  double df1, df2;
  // The larger variance goes on top, so f is at least 1, and the degrees of freedom must be
  // exchanged along with it.
  if (var1 > var2) {
    f = var1 / var2;
    df1 = static_cast<double>(n1 - 1);
    df2 = static_cast<double>(n2 - 1);
  } else {
    f = var2 / var1;
    df1 = static_cast<double>(n2 - 1);
    df2 = static_cast<double>(n1 - 1);
  }
  prob = 2.0 * betai(0.5 * df2, 0.5 * df1, df2 / (df2 + df1 * f));
  // Doubling one tail can pass 1; a doubled value of 1.2 is folded back to 0.8.
  if (prob > 1.0) prob = 2.0 - prob;
  return 1;
}

double CMStatistic01NR::getCorZ(double r) {
  // The tiny terms keep r = 1 and r = -1 finite, at about 354.5 and -354.5. Beyond that range the
  // logarithm gives NaN.
  return 0.5 * std::log((1.0 + r + kTinyNormal) / (1.0 - r + kTinyNormal));
}

double CMStatistic01NR::getCorT(double r, int64_t n) {
  // For r = 0.6 and n = 18 this is 0.6 * sqrt(16 / 0.64) = 3.
  return r * std::sqrt(static_cast<double>(n - 2) / ((1.0 - r + kTinyNormal) * (1.0 + r + kTinyNormal)));
}

int CMStatistic02SignTest4Corr::rankcorrelationsignificance(double r, int64_t n, double* bothTails, double* leftTail,
                                                             double* rightTail) {
  // Callers receive 1 in each requested tail when n is below 5, r is not finite or ALGLIB fails,
  // so only the result tells that from a computed 1. Null output pointers are skipped.
  double both = 1.0, left = 1.0, right = 1.0;
  int result = 0;
  if (n >= 5 && std::isfinite(r)) {
    try {
      alglib::spearmanrankcorrelationsignificance(r, static_cast<alglib::ae_int_t>(n), both, left, right);
      result = 1;
    } catch (const alglib::ap_error&) {
      // Resets anything the call may have written before it threw.
      both = left = right = 1.0;
    }
  }
  if (bothTails) *bothTails = both;
  if (leftTail) *leftTail = left;
  if (rightTail) *rightTail = right;
  return result;
}

double CMStatisticqv::staticR2T(double r, int n) {
  // Returns 0 where no degrees of freedom remain, which also avoids dividing by zero at n = 2.
  if (n <= 2) return 0.0;
  return r / std::sqrt((1.0 - r * r) / (n - 2));
}

int CMStatisticqv::staticTvalue2Pvalue(double, int) { return 0; }

int CMStatisticqv::staticZvalue2Pvalue() { return 0; }
