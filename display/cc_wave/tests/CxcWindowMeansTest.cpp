// The pairs' window means: fresh passes equal to plain sums, sums carried over moved windows,
// and the fresh pass they fall back to.
#include "display/cc_wave/CxcWindowMeans.h"

#include "analysis/channel_coherence/SnsCohData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPairs = 6;
constexpr int kSlices = 60;

// 6 x 6 pairs of 60 slices of large, uneven values; pair (1, 2) holds only 30 slices and
// pair (3, 4) none.
struct Data {
  Data() {
    d.checkInitSnsCohData(kPairs, kPairs, kSlices, true);
    for (int r = 0; r < kPairs; ++r)
      for (int c = 0; c < kPairs; ++c) fill(r, c);
    d.matrices[1][2].checkInitData(30, true);
    fill(1, 2);
    d.matrices[3][4].cleanData();
  }
  void fill(int r, int c) {
    CWavChnlChnlDataqv& cell = d.matrices[r][c];
    for (INT64 t = 0; t < cell.count; ++t) cell.data[t] = 1e4 * std::sin(0.37 * t + 7 * r + 3 * c) + r - 0.1 * c;
  }
  // The map's own window mean: a plain sum over the window held inside the pair's values.
  double plainMean(int r, int c) const {
    const CWavChnlChnlDataqv& cell = d.matrices[r][c];
    const INT64 b = std::max<INT64>(d.selectStart, 0);
    const INT64 e = std::min({d.selectEnd, d.timeTotal - 1, cell.count - 1});
    if (!cell.data || e < b) return 0.0;
    double s = 0.0;
    for (INT64 t = b; t <= e; ++t) s += cell.data[t];
    return s / static_cast<double>(e - b + 1);
  }
  CSnsCohDataqv d;
};

void expectMeans(const Data& data, const CCxcWindowMeans& means, bool exact, bool upper) {
  for (int r = 0; r < kPairs; ++r)
    for (int c = 0; c < kPairs; ++c) {
      SCOPED_TRACE(testing::Message() << "pair " << r << "," << c);
      if (upper && c <= r) {
        EXPECT_EQ(means.mean(r, c), 0.0);
        continue;
      }
      const double want = data.plainMean(r, c);
      if (exact)
        EXPECT_EQ(means.mean(r, c), want);
      else
        EXPECT_NEAR(means.mean(r, c), want, 1e-12 * 1e4);
    }
}

TEST(CxcWindowMeans, CarriedSumsFollowTheWindow) {
  Data data;
  CCxcWindowMeans means;
  struct Move {
    INT64 begin, end;
    bool carried;  // else a fresh pass, whose means equal the plain sums bit for bit
  } moves[] = {
      {10, 29, false},  // first pass
      {11, 30, true},   {12, 31, true},  {11, 30, true},  // one slice either way
      {10, 35, true},                                     // wider on both sides
      {14, 33, true},                                     // narrower on both sides
      {20, 45, false},                                    // moved by more than half its width
      {21, 46, true},                                     // pair (1, 2) ends inside the window
      {40, 59, false},  {41, 60, true},                   // pair (1, 2) ends before it; the end held
      {0, 5, false},                                      // a jump back, as the wrapping animation makes
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(testing::Message() << m.begin << ".." << m.end);
    data.d.selectStart = m.begin;
    data.d.selectEnd = m.end;
    ASSERT_EQ(means.update(data.d, true), 1);
    EXPECT_EQ(means.carriedSteps() > 0, m.carried);
    expectMeans(data, means, !m.carried, false);
  }
  // Outside the matrix and with an empty window every mean is 0.
  EXPECT_EQ(means.mean(-1, 0), 0.0);
  EXPECT_EQ(means.mean(0, kPairs), 0.0);
  data.d.selectStart = 8, data.d.selectEnd = 7;
  EXPECT_EQ(means.update(data.d, true), 0);
  EXPECT_EQ(means.mean(0, 1), 0.0);
}

TEST(CxcWindowMeans, FreshPassWhenTheCellsChangeOrTheLimitIsReached) {
  Data data;
  CCxcWindowMeans means;
  data.d.setSelect(5, 24);
  ASSERT_EQ(means.update(data.d, true, true), 1);
  expectMeans(data, means, true, true);
  // A pair given new values in a new buffer is not carried over with the old sums.
  data.d.matrices[0][5].checkInitData(kSlices + 1, true);
  data.fill(0, 5);
  data.d.setSelect(6, 25);
  ASSERT_EQ(means.update(data.d, true, true), 1);
  EXPECT_EQ(means.carriedSteps(), 0);
  expectMeans(data, means, true, true);
  // Neither is a pass without carry allowed, nor one of the other shape (all pairs).
  data.d.setSelect(7, 26);
  means.update(data.d, false, true);
  EXPECT_EQ(means.carriedSteps(), 0);
  means.update(data.d, true, false);
  EXPECT_EQ(means.carriedSteps(), 0);
  expectMeans(data, means, true, false);
  // After the limit of carried steps the sums are made afresh.
  for (int k = 1; k <= CCxcWindowMeans::kCarryLimit; ++k) {
    data.d.setSelect(7 + k % 2, 26 + k % 2);
    means.update(data.d, true, false);
    ASSERT_EQ(means.carriedSteps(), k);
  }
  expectMeans(data, means, false, false);
  means.update(data.d, true, false);
  EXPECT_EQ(means.carriedSteps(), 0);
  expectMeans(data, means, true, false);
  // Without matrices: 0 and no means.
  CSnsCohDataqv empty;
  EXPECT_EQ(means.update(empty, true), 0);
  EXPECT_EQ(means.mean(0, 1), 0.0);
}

}  // namespace
