// Pearson, Spearman, windowed, template and lagged correlation, against numpy and scipy.stats.
#include "dsp/algebra/Correlation.h"

#include "dsp/algebra/tests/AlgebraFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace golden {
#include "dsp/algebra/tests/data/CorrelationGoldens.inc"
}

namespace {

using fixtures::Matrix;

// The channels of scripts/make_stats_goldens.py: row i = u_i + 0.5 u_(i-1), the last row
// floor(3 u), u_i = uniform(samples, 100 + i).
Matrix channels(int sensors, int samples) {
  Matrix u;
  for (int i = 0; i < sensors; ++i) u.push_back(fixtures::uniform(1, samples, 100 + i)[0]);
  Matrix x = u;
  for (int i = 1; i < sensors; ++i) {
    for (int t = 0; t < samples; ++t) x[i][t] = u[i][t] + 0.5 * u[i - 1][t];
  }
  for (int t = 0; t < samples; ++t) x[sensors - 1][t] = std::floor(3.0 * u[sensors - 1][t]);
  return x;
}

void expectMatrix(double* const* out, const double* golden, int n, double tol) {
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      EXPECT_NEAR(out[i][j], golden[i * n + j], tol) << "(" << i << ", " << j << ")";
      EXPECT_EQ(out[i][j], out[j][i]);
    }
  }
}

}  // namespace

TEST(Ccorrelation, PearsonPairs) {
  Ccorrelationqv c;
  const double x[] = {0.5, -1.0, 2.0, 3.5, 0.25};
  double y[5], z[5];
  for (int i = 0; i < 5; ++i) {
    y[i] = 2 * x[i] + 3;
    z[i] = -x[i];
  }
  const double constant[] = {0.1, 0.1, 0.1, 0.1, 0.1};  // its mean does not round to 0.1
  EXPECT_DOUBLE_EQ(c.pearsoncorrelation(x, y, 5), 1.0);
  EXPECT_DOUBLE_EQ(c.pearsoncorrelation(x, z, 5), -1.0);
  EXPECT_EQ(c.pearsoncorrelation(x, constant, 5), 0.0);
  EXPECT_EQ(c.pearsoncorrelation(constant, x, 5), 0.0);
  EXPECT_EQ(c.pearsoncorrelation(x, y, 1), 0.0);
  EXPECT_EQ(c.pearsoncorrelation(nullptr, y, 5), 0.0);

  const double a[] = {1, 2, 3, 4}, b[] = {1, 4, 9, 16};
  EXPECT_DOUBLE_EQ(c.spearmanRankCorrelation(a, b, 4), 1.0);
  EXPECT_LT(c.pearsoncorrelation(a, b, 4), 1.0);
  EXPECT_DOUBLE_EQ(c.spearmanRankCorrOptm(a, b, 4, nullptr), 1.0);
  CSpearManCorrDataqv work;
  EXPECT_DOUBLE_EQ(c.spearmanRankCorrOptm(a, b, 4, &work), 1.0);
  EXPECT_EQ(work.m_capacity, 4);
  EXPECT_EQ(work.m_rankY[3], 4.0);
  EXPECT_EQ(c.spearmanRankCorrelation(a, b, 1), 0.0);
}

TEST(Ccorrelation, MatricesAgainstNumpyAndScipy) {
  Matrix x = channels(golden::kSensors, golden::kSamples);
  std::vector<double*> rows = fixtures::rows(x);
  Matrix out(golden::kSensors, std::vector<double>(golden::kSensors, 9.0));
  std::vector<double*> o = fixtures::rows(out);
  Ccorrelationqv c;
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(c.snsTim2CrlSns(rows.data(), o.data(), golden::kSensors, golden::kSamples, kind), 1);
    expectMatrix(o.data(), golden::kCorrcoef, golden::kSensors, 1e-14);
    for (int i = 0; i < golden::kSensors; ++i) EXPECT_EQ(o[i][i], 1.0);
  }
  ASSERT_EQ(c.snsTim2CrlSns(rows.data(), o.data(), golden::kSensors, golden::kSamples, 2), 1);
  expectMatrix(o.data(), golden::kSpearman, golden::kSensors, 1e-14);
  // The pairwise forms give the same numbers.
  EXPECT_NEAR(c.pearsoncorrelation(rows[1], rows[2], golden::kSamples), golden::kCorrcoef[1 * 8 + 2], 1e-14);
  EXPECT_NEAR(c.spearmanRankCorrelation(rows[3], rows[7], golden::kSamples), golden::kSpearman[3 * 8 + 7], 1e-14);

  // Kind -1 runs the stored kind again; an unknown kind leaves out as it was.
  Matrix before = out;
  EXPECT_EQ(c.snsTim2CrlSns(rows.data(), o.data(), golden::kSensors, golden::kSamples, -1), 1);
  EXPECT_EQ(out, before);
  EXPECT_EQ(c.m_nCorrelationKind, 2);
  for (auto& r : out) std::fill(r.begin(), r.end(), 5.0);
  EXPECT_EQ(c.snsTim2CrlSns(rows.data(), o.data(), golden::kSensors, golden::kSamples, 3), 0);
  EXPECT_EQ(out[0][1], 5.0);
}

TEST(Ccorrelation, TiesAndConstantChannels) {
  Matrix x = {{1, 2, 2, 3}, {10, 20, 20, 30}};
  std::vector<double*> rows = fixtures::rows(x);
  Matrix out(2, std::vector<double>(2));
  std::vector<double*> o = fixtures::rows(out);
  Ccorrelationqv c;
  ASSERT_EQ(c.snsTim2CrlSns_spearMan(rows.data(), o.data(), 2, 4), 1);
  EXPECT_EQ(out, (Matrix{{1, 1}, {1, 1}}));

  Matrix k = {{0.3, 0.3, 0.3, 0.3}, {1, 2, 4, 3}};
  rows = fixtures::rows(k);
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(c.snsTim2CrlSns(rows.data(), o.data(), 2, 4, kind), 1);
    EXPECT_EQ(out, (Matrix{{0, 0}, {0, 1}}));
  }
  ASSERT_EQ(c.snsTim2CrlSns_Ctf(rows.data(), o.data(), 2, 0), 1);
  EXPECT_EQ(out, (Matrix{{0, 0}, {0, 0}}));
}

TEST(Ccorrelation, WindowedCovarianceCountsOnlyActiveSamples) {
  // Two channels whose window [0, 7] is silent at samples 0..3 in both: the result is the
  // covariance of the active half, as if the padding were not there.
  Matrix x = {{0, 0, 0, 0, 1, 2, 3, 6, 99}, {0, 0, 0, 0, 2, 1, 5, 4, 99}};
  std::vector<double*> rows = fixtures::rows(x);
  Matrix out(2, std::vector<double>(2));
  std::vector<double*> o = fixtures::rows(out);
  Ccorrelationqv c;
  ASSERT_EQ(c.corr_Ctf(rows.data(), 2, 9, 0, 7, o.data()), 1);
  // numpy.cov([[1, 2, 3, 6], [2, 1, 5, 4]], bias=True). Summing over the whole window with the
  // active count as divisor would add 4 m_i m_j / 4 and give [[12.5, 10.75], [10.75, 11.5]].
  EXPECT_DOUBLE_EQ(out[0][0], 3.5);
  EXPECT_DOUBLE_EQ(out[1][1], 2.5);
  EXPECT_DOUBLE_EQ(out[0][1], 1.75);
  EXPECT_DOUBLE_EQ(out[1][0], 1.75);

  // Silent samples scattered through the window [1, 7] of three channels; at sample 2 only the
  // third channel is 0, so that sample is active and its 0 counts. Against
  // w = x[:, 1:8]; a = (w != 0).any(0); numpy.cov(w[:, a], bias=True).
  Matrix y = {{7, 0, 1.5, 0, -2, 0, 0, 4, 3}, {0, 0, 2, 0, 0.5, 0, 1, -1, 5}, {1, 0, 0, 0, 3, 0, 2, 2, -4}};
  std::vector<double*> yr = fixtures::rows(y);
  Matrix cov(3, std::vector<double>(3));
  std::vector<double*> co = fixtures::rows(cov);
  ASSERT_EQ(c.corr_Ctf(yr.data(), 3, 9, 1, 7, co.data()), 1);
  const Matrix numpyCov = {{4.796875, -1.046875, -1.03125}, {-1.046875, 1.171875, -0.71875}, {-1.03125, -0.71875, 1.1875}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(cov[i][j], numpyCov[i][j], 1e-15) << i << ", " << j;

  Matrix silent = {{0, 0, 0}, {0, 0, 0}};
  std::vector<double*> s = fixtures::rows(silent);
  struct Case {
    const char* name;
    double** data;
    int64_t samples, start, end;
  } cases[] = {{"end at the length", rows.data(), 9, 0, 9},
               {"empty window", rows.data(), 9, 3, 3},
               {"negative start", rows.data(), 9, -1, 4},
               {"no active sample", s.data(), 3, 0, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(c.corr_Ctf(k.data, 2, k.samples, k.start, k.end, o.data()), 0);
  }
}

TEST(Ccorrelation, CrossCorrelationAgainstNumpyCorrelate) {
  Matrix x = channels(golden::kSensors, golden::kSamples);
  Ccorrelationqv c;
  // 2 maxLag values, for the lags -maxLag .. maxLag - 1 (the goldens hold -maxLag .. maxLag).
  for (bool circular : {false, true}) {
    SCOPED_TRACE(circular);
    std::unique_ptr<double[]> r(c.crossCorrl01(x[1].data(), x[2].data(), golden::kSamples, golden::kMaxLag, circular));
    ASSERT_NE(r, nullptr);
    const double* g = circular ? golden::kCircularCrossCorrelation : golden::kCrossCorrelation;
    for (int k = 0; k < 2 * golden::kMaxLag; ++k) EXPECT_NEAR(r[k], g[k], 1e-14) << "lag " << k - golden::kMaxLag;
  }
  std::unique_ptr<double[]> zero(c.crossCorrl01(x[1].data(), x[2].data(), golden::kSamples, 0, false));
  EXPECT_NEAR(zero[0], c.pearsoncorrelation(x[1].data(), x[2].data(), golden::kSamples), 1e-14);

  // A negative maximum lag gives one value, at lag -maxLag.
  std::unique_ptr<double[]> one(c.crossCorrl01(x[1].data(), x[2].data(), golden::kSamples, -1, false));
  ASSERT_NE(one, nullptr);
  EXPECT_NEAR(one[0], golden::kCrossCorrelation[golden::kMaxLag + 1], 1e-14);
  // However far below zero, still one value: at a lag beyond the series it is 0.
  for (int64_t lag : {INT64_MIN / 2 - 1, INT64_MIN + 1}) {
    std::unique_ptr<double[]> far(c.crossCorrl01(x[1].data(), x[2].data(), golden::kSamples, lag, false));
    ASSERT_NE(far, nullptr) << lag;
    EXPECT_EQ(far[0], 0.0) << lag;
  }
  EXPECT_EQ(c.crossCorrl01(x[1].data(), x[2].data(), golden::kSamples, INT64_MIN, false), nullptr);

  // A constant or empty series correlates 0 at every lag instead of dividing by zero.
  const double flat[] = {2, 2, 2, 2};
  std::unique_ptr<double[]> f(c.crossCorrl01(flat, x[0].data(), 4, 2, false));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(f[k], 0.0);
  std::unique_ptr<double[]> empty(c.crossCorrl01(flat, flat, 0, 1, false));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty[0], 0.0);
  EXPECT_EQ(empty[1], 0.0);
  EXPECT_EQ(c.crossCorrl01(nullptr, flat, 4, 1, false), nullptr);
}

TEST(Ccorrelation, TemplateAgainstSlidingWindows) {
  // Rows are time points; column 1 holds the series, column 0 is never read.
  Matrix data(10, std::vector<double>(2, -7.0));
  const double series[] = {0, 1, 4, 2, 2, 2, 2, 3, 1, 0};
  for (int t = 0; t < 10; ++t) data[t][1] = series[t];
  Matrix tmpl = {{0, 1}, {0, 3}, {0, 2}, {0, 5}};
  std::vector<double*> d = fixtures::rows(data), m = fixtures::rows(tmpl);
  std::vector<double> out(10, 42.0);
  Ccorrelationqv c;
  ASSERT_EQ(c.timeFreq2pearson(m.data(), 3, 6, d.data(), 0, 10, 1, out.data()), 1);
  const double t4[] = {1, 3, 2, 5};
  for (int w = 0; w < 7; ++w) EXPECT_NEAR(out[w], c.pearsoncorrelation(series + w, t4, 4), 1e-14) << w;
  EXPECT_EQ(out[3], 0.0);   // the window 2, 2, 2, 2 is constant
  EXPECT_EQ(out[7], 42.0);  // seven windows only
  EXPECT_NEAR(c.m_tmplMean, 2.75, 1e-15);
  EXPECT_NEAR(c.m_tmplSumSq, 8.75, 1e-14);

  std::fill(out.begin(), out.end(), 42.0);
  EXPECT_EQ(c.timeFreq2pearson(m.data(), 3, 6, d.data(), 4, 7, 1, out.data()), 1);
  EXPECT_EQ(out[0], 42.0);
  EXPECT_EQ(c.timeFreq2pearson(m.data(), 3, 3, d.data(), 0, 10, 1, out.data()), 0);  // one row
  Matrix flat = {{0, 2}, {0, 2}, {0, 2}};
  std::vector<double*> f = fixtures::rows(flat);
  EXPECT_EQ(c.timeFreq2pearson(f.data(), 0, 2, d.data(), 0, 10, 1, out.data()), 0);

  // A copy carries its own template deviations.
  Ccorrelationqv copy(c);
  ASSERT_NE(copy.m_tmplDeviation, nullptr);
  EXPECT_NE(copy.m_tmplDeviation, c.m_tmplDeviation);
}

TEST(CSpearManCorrDataqv, WorkspaceAndResultHolder) {
  CSpearManCorrDataqv w;
  EXPECT_EQ(w.initData(0), 0);
  EXPECT_EQ(w.initData(-2), 0);
  ASSERT_EQ(w.initData(3), 1);
  w.m_rankX[2] = 1.5;
  CSpearManCorrDataqv copy = w;
  EXPECT_NE(copy.m_rankX, w.m_rankX);
  EXPECT_EQ(copy.m_rankX[2], 1.5);
  EXPECT_EQ(w.cleanData(), 0);
  EXPECT_EQ(w.m_capacity, 0);
  EXPECT_EQ(w.m_sortIndex, nullptr);

  CDataCorrelationqv r;
  r.m_nData = 2;
  r.m_data = new double[2]{1, 2};
  r.m_nRow = 3;
  CDataCorrelationqv s;
  s = r;
  EXPECT_NE(s.m_data, r.m_data);
  EXPECT_EQ(s.m_data[1], 2.0);
  EXPECT_EQ(s.m_nRow, 3);
  EXPECT_EQ(r.clean(), 1);
  EXPECT_EQ(r.m_data, nullptr);
  EXPECT_EQ(r.m_nData, 0);
}
