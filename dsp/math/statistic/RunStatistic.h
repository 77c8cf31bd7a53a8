// One-pass statistics of a stream of doubles with merge (CRunStatistic), a running simple
// linear regression (CRunRegression) and the median index and interquartile range of an array
// (CRunStatisticqv).
#pragma once

#include "dsp/math/basic/RunMeanSdSkwKts.h"

#include <atomic>
#include <cstdint>

// The count and moments (m_n, m_M1 ... m_M4) and their one-value update are the running
// moments' (CRunMeanSdSkwKts); this adds the extremes, the sums of |x| and x^2, and the guarded,
// switchable forms of the higher moments.
class CRunStatistic : public CRunMeanSdSkwKts {
 public:
  CRunStatistic() = default;
  void Clear();
  void Push(double x);
  // NumDataValues, Mean and Variance (divisor n - 1; 0 for fewer than two values) are the
  // running moments'.
  double StandardDeviation() const;
  // By default the population skewness g1 and excess kurtosis g2 (scipy.stats with
  // bias=True); with the adjust switch the sample forms G1 and G2 (bias=False). The switches
  // below choose the normalisation for every accumulator of the process.
  double Skewness() const;
  double Kurtosis() const;
  double Min() const { return m_min; }
  double Max() const { return m_max; }
  double absMin() const { return m_absMin; }
  double absMax() const { return m_absMax; }
  double absMean() const;
  double Rms() const;
  // As if every value of other had been pushed here; the count products are formed in
  // doubles, so totals of any size merge.
  CRunStatistic& operator+=(const CRunStatistic& other);

  // Each switch, set or get returns the value now held.
  static int switchSampleEffect();
  static int getSampleEffect();
  static int setSampleEffect(int v);
  static int switchSqrtSmaple();
  static int getSqrtSmaple();
  static int setSqrtSmaple(int v);
  static int switchAdjustSample();
  static int getAdjustSample();
  static int setAdjustSample(int v);
  static int switchExcessKurtosis();
  static int getExcessKurtosis();
  static int setExcessKurtosis(int v);

  double m_min = 0;
  double m_max = 0;
  double m_absMin = 0;
  double m_absSum = 0;
  double m_absMax = 0;
  double m_sqSum = 0;

  // Read at every Skewness and Kurtosis call; toggled from the user interface thread.
  static std::atomic<int> s_bRemoveSampleEffect;
  static std::atomic<int> s_bSqrtSample;
  static std::atomic<int> s_bAdjustSample;
  static std::atomic<int> s_bUseExcessKurtosis;

 protected:
  double SkewnessNs() const;         // sqrt(n) M3 / M2^1.5
  double KurtosisNs() const;         // n M4 / M2^2 - 3
  double KurtosisExcessNs() const;   // the same
  double KurtosisNoExcess() const;   // the sample excess kurtosis G2
};

class CRunRegression {
 public:
  CRunRegression() = default;
  void Clear();
  void Push(double x, double y);
  int64_t NumDataValues() const { return m_n; }
  // Not guarded: fewer than two pairs or a constant x (y) give infinities or not-a-number.
  double Slope() const;
  double Intercept() const;
  double Correlation() const;
  CRunRegression& operator+=(const CRunRegression& other);

  CRunStatistic m_x;
  CRunStatistic m_y;
  double m_Sxy = 0;
  int64_t m_n = 0;
};

class CRunStatisticqv {
 public:
  // (last - first + 2)/2 + first - 1: the lower middle index of first..last.
  int64_t getMedian(int64_t first, int64_t last);
  // Sorts values[0..n-1] ascending in place (not-a-number last) and returns the interquartile
  // range with linearly interpolated quartiles (numpy's percentile, scipy.stats.iqr); 0 for
  // fewer than two values or a null array.
  double getIQR(double* values, int64_t n);
};
