/*
 * Checks the pair-series functions of the amplitude CxC pipeline against stored reference series
 * and against small cases worked by hand. The first test reads both input channels and the
 * expected results from one text file, so inputs and references stay matched. It then runs each
 * window length through the per-window and the stepped form. The second test needs no file and
 * covers the sample-by-sample kinds and the return codes.
 */
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/AmpCxcPairSeries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Golden {
  std::vector<double> a, b;
  std::map<std::string, std::vector<double>> series;  // "cov 3", "pearson 7", "stepcov 3 4"
};

// Each line holds a tag, then the window length for cov, pearson and stepcov, then the step for
// stepcov, and the values last. A file that can't be opened gives an empty Golden, which the size
// assertions in the test catch.
Golden readGolden() {
  Golden g;
  std::ifstream in(std::string(SORAVEX_AMPCXC_DATA_DIR) + "/pair_series.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string tag;
    s >> tag;
    std::string key = tag;
    int n = 0;
    if (tag == "cov" || tag == "pearson" || tag == "stepcov") {
      s >> n;
      key += " " + std::to_string(n);
      if (tag == "stepcov") {
        s >> n;
        key += " " + std::to_string(n);
      }
    }
    std::vector<double> v;
    double x;
    while (s >> x) v.push_back(x);
    if (tag == "a") g.a = v;
    else if (tag == "b") g.b = v;
    else g.series[key] = v;
  }
  return g;
}

}  // namespace

// Running covariance and Pearson correlation of two real CTF channels (with their large offset)
// against NumPy's cov(bias=True) and corrcoef on sliding windows: one value per window start,
// m - L + 1 of them; the rows after them are left untouched.
TEST(AmpCxcPairSeries, RunningCovarianceAndPearsonMatchNumPy) {
  const Golden g = readGolden();
  ASSERT_EQ(g.a.size(), 120u);
  ASSERT_EQ(g.b.size(), 120u);
  const int64_t m = 120;
  for (const int kind : {ampcxc::kCovariance, ampcxc::kPearson}) {
    for (const int64_t L : {3, 7, 20}) {
      const std::string key = std::string(kind == ampcxc::kCovariance ? "cov " : "pearson ") + std::to_string(L);
      SCOPED_TRACE(key);
      const std::vector<double>& want = g.series.at(key);
      std::vector<double> out(2 * m, -7.0);  // two columns: the second must stay as it was
      // The stride of 2 puts value j at out[2 * j]; with L = 20, 120 samples give 101 values.
      ASSERT_EQ(ampcxc::pairSeries(kind, g.a.data(), g.b.data(), m, L, out.data(), 2), m - L + 1);
      ASSERT_EQ(static_cast<int64_t>(want.size()), m - L + 1);
      // The tolerance follows the largest expected value, so it keeps its meaning whatever the
      // unit of the data.
      double scale = 0.0;
      for (double w : want) scale = std::max(scale, std::fabs(w));
      for (int64_t j = 0; j < m - L + 1; ++j) EXPECT_NEAR(out[2 * j], want[j], 1e-12 * scale) << j;
      for (int64_t j = m - L + 1; j < m; ++j) EXPECT_EQ(out[2 * j], -7.0) << "row past the valid ones";
      for (int64_t j = 0; j < m; ++j) EXPECT_EQ(out[2 * j + 1], -7.0);
    }
  }
  // The stand-alone operator takes every step-th window.
  for (const int64_t L : {3, 7, 20}) {
    const std::vector<double>& want = g.series.at("stepcov " + std::to_string(L) + " 4");
    std::vector<double> out(m, 0.0);
    ASSERT_EQ(ampcxc::pairSeriesStep(ampcxc::kCovariance, g.a.data(), g.b.data(), 0, m, L, 4, out.data(), 1),
              static_cast<int64_t>(want.size()));
    double scale = 0.0;
    for (double w : want) scale = std::max(scale, std::fabs(w));
    for (size_t j = 0; j < want.size(); ++j) EXPECT_NEAR(out[j], want[j], 1e-12 * scale) << L << " " << j;
  }
}

TEST(AmpCxcPairSeries, PointwiseKindsAndRefusals) {
  const double a[4] = {1.0, -2.0, 3.5, 0.0}, b[4] = {0.5, 4.0, -1.0, 2.0};
  struct Case {
    int kind;
    double want[4];
  };
  // Second sample: a = -2 and b = 4 give -6, 2 and -8. All the values are exact in binary, so they
  // are compared with EXPECT_EQ.
  const Case cases[] = {{ampcxc::kDifference, {0.5, -6.0, 4.5, -2.0}},
                        {ampcxc::kSum, {1.5, 2.0, 2.5, 2.0}},
                        {ampcxc::kProduct, {0.5, -8.0, -3.5, 0.0}}};
  for (const Case& c : cases) {
    double out[4] = {};
    // The window length 3 has no effect on these kinds: 4 samples give 4 values, not 2.
    ASSERT_EQ(ampcxc::pairSeries(c.kind, a, b, 4, 3, out, 1), 4);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(out[r], c.want[r]) << c.kind << " " << r;
  }
  double out[4] = {9, 9, 9, 9};
  // Refused arguments answer -1, distinct from the 0 of a valid call in which no window fits.
  EXPECT_EQ(ampcxc::pairSeries(5, a, b, 4, 3, out, 1), -1);
  EXPECT_EQ(ampcxc::pairSeries(ampcxc::kCovariance, a, b, 4, 0, out, 1), -1);
  EXPECT_EQ(ampcxc::pairSeries(ampcxc::kSum, a, b, 0, 3, out, 1), -1);
  // A window longer than the data gives no values; a constant window correlates as 0.
  EXPECT_EQ(ampcxc::pairSeries(ampcxc::kPearson, a, b, 4, 5, out, 1), 0);
  // The 9 from the initialisation shows that neither the refused calls nor the empty one wrote
  // here.
  EXPECT_EQ(out[0], 9.0);
  // A constant window has zero variance, so a plain quotient would be 0/0.
  const double flat[3] = {2.0, 2.0, 2.0};
  EXPECT_EQ(ampcxc::pearson(flat, b, 3), 0.0);
  // A window of 2 fits the 4 samples, so the step of 0 alone causes the refusal.
  EXPECT_EQ(ampcxc::pairSeriesStep(ampcxc::kCovariance, a, b, 0, 4, 2, 0, out, 1), -1);
}
