#include "source/eeg_source_process/MultipleSignalClassificationScan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "source/eeg_source_process/tests/EegFitGoldens.h"
#include "testsupport/TestSupport.h"

namespace {

struct Scan : EegFitHead {
  Table1 grid;

  Scan() {
    Table1& points = g.at("music_grid");
    grid.reset(points.rows, 4);
    for (int i = 1; i <= points.rows; ++i)
      for (int a = 1; a <= 3; ++a) grid.at(i, a) = points.at(i, a);
  }
  int run(Table1* data, int p, CString* message = nullptr) {
    CMultipleSignalClassificationScanqv scan;
    return scan.musicScan(grid.m(), radii, sigmas, electrodes.m(), data ? data->m() : nullptr,
                          grid.rows, 4, n, data ? data->rows : 0, p, message);
  }
  int index(const double* point) {
    for (int i = 1; i <= grid.rows; ++i)
      if (std::abs(grid.at(i, 1) - point[0]) + std::abs(grid.at(i, 2) - point[1]) +
              std::abs(grid.at(i, 3) - point[2]) < 1e-9)
        return i;
    return 0;
  }
};

}  // namespace

// One and two sources: the values against the NumPy restatement (subspace correlations of the
// average-referenced lead field with the p strongest eigenvectors), and the peaks at the sources.
TEST(MultipleSignalClassificationScan, MatchesTheNumpyScanAndPeaksAtTheSources) {
  for (int c = 1; c <= 2; ++c) {
    SCOPED_TRACE(c);
    Scan s;
    Table1& data = s.g.at("music_data_" + std::to_string(c));
    Table1& sources = s.g.at("music_sources_" + std::to_string(c));
    Table1& expected = s.g.at("music_values_" + std::to_string(c));
    ASSERT_EQ(0, s.run(&data, sources.rows));
    double worst = 0.0;
    for (int i = 1; i <= s.grid.rows; ++i) {
      const double want = expected.at(1, i);
      // Away from the sources the values are well conditioned; at a source both are large.
      if (want < 5.0) worst = std::max(worst, std::abs(s.grid.at(i, 4) - want));
    }
    EXPECT_LT(worst, 1e-6);
    double outsideSources = 0.0;
    std::vector<int> at;
    for (int k = 1; k <= sources.rows; ++k) at.push_back(s.index(sources.row(k) + 1));
    for (int i = 1; i <= s.grid.rows; ++i)
      if (std::find(at.begin(), at.end(), i) == at.end())
        outsideSources = std::max(outsideSources, s.grid.at(i, 4));
    for (int i : at) {
      ASSERT_GT(i, 0);
      EXPECT_GT(s.grid.at(i, 4), outsideSources + 3.0);
    }
  }
}

// Outside the innermost sphere the value is 0; with an empty signal subspace every value is 0;
// channel offsets constant over time change nothing (two-pass covariance).
TEST(MultipleSignalClassificationScan, EdgeCases) {
  Scan s;
  Table1& data = s.g.at("music_data_1");
  ASSERT_EQ(0, s.run(&data, 1));
  const double outside[3] = {0.0, 0.0, 0.075};
  const int far = s.index(outside);
  ASSERT_GT(far, 0);
  EXPECT_EQ(s.grid.at(far, 4), 0.0);
  std::vector<double> reference(s.grid.rows + 1);
  for (int i = 1; i <= s.grid.rows; ++i) reference[i] = s.grid.at(i, 4);

  Table1 offset = data;
  for (int t = 1; t <= offset.rows; ++t)
    for (int i = 1; i <= s.n; ++i) offset.at(t, i) += 1e-3 * i;
  ASSERT_EQ(0, s.run(&offset, 1));
  for (int i = 1; i <= s.grid.rows; ++i) {
    if (reference[i] < 5.0) {
      ASSERT_NEAR(s.grid.at(i, 4), reference[i], 1e-6) << i;
    }
  }

  ASSERT_EQ(0, s.run(&data, 0));
  for (int i = 1; i <= s.grid.rows; ++i) {
    ASSERT_NEAR(s.grid.at(i, 4), 0.0, 1e-12) << i;
  }
}

TEST(MultipleSignalClassificationScan, MissingDataIsReported) {
  Scan s;
  for (int i = 1; i <= s.grid.rows; ++i) s.grid.at(i, 4) = 9.0;
  testsupport::MessageBoxRecorder boxes;
  CString message;
  EXPECT_EQ(-1, s.run(nullptr, 1, &message));
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Covariance data error!"}));
  EXPECT_TRUE(message.IsEmpty());
  for (int i = 1; i <= s.grid.rows; ++i) ASSERT_EQ(s.grid.at(i, 4), 0.0);
}
