// The SVD record: sizing and its messages, the source layout derived from the column count,
// copies, span and noise, the moment total and the back substitution.
#include "dsp/algebra/DataSvd.h"

#include "outside/matrix/Matrix2D.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

// The size check comes in two steps. 3 rows against 4 columns breaks the rows rule and is
// reported, but 0 rows against 1 column breaks it too and raises no second box, so a count that is
// not positive is turned away in silence first.
TEST(DataSvd, SizingRefusesMoreColumnsThanRowsWithTheMessage) {
  testsupport::MessageBoxRecorder boxes;
  CDataSvdqv d;
  EXPECT_EQ(d.initDataMN(3, 4), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Rows must be >= than columns"));
  // A refused size leaves the record empty, with no array and zero rows.
  EXPECT_EQ(d.m_U, nullptr);
  EXPECT_EQ(d.m_m, 0);
  EXPECT_EQ(d.initDataMN(0, 1), 0);
  EXPECT_EQ(d.initDataMN(4, -1), 0);
  EXPECT_EQ(boxes.count(), 1u);
}

TEST(DataSvd, SourceLayoutFollowsTheColumnCount) {
  struct Case {
    int64_t m, n, components, sources;
  };
  // A factor of 3 wins over a factor of 2: 6 columns become 2 sources of 3 components, not 3 of 2.
  // 8 gives 4 sources of 2, while 7 and 1 fall back to one component per source.
  for (const Case& c : {Case{10, 9, 3, 3}, {10, 7, 1, 7}, {10, 8, 2, 4}, {10, 6, 3, 2}, {10, 1, 1, 1}}) {
    SCOPED_TRACE(c.n);
    CDataSvdqv d;
    ASSERT_EQ(d.initDataMN(c.m, c.n), 1);
    EXPECT_EQ(d.m_nComponents, c.components);
    EXPECT_EQ(d.m_nSources, c.sources);
    EXPECT_EQ(d.m_nSensors, c.m);
    EXPECT_EQ(d.m_initMode, 1);
    EXPECT_EQ(d.m_decomposed, 0);
    // The last corner is in range and zero, which pins V to at least n by n and cleared storage.
    EXPECT_EQ(d.m_V[c.n - 1][c.n - 1], 0.0);
  }
  // The column count is sources times components, so 2 x 3 = 6 needs at least 6 sensors.
  CDataSvdqv d;
  EXPECT_EQ(d.initData(5, 2, 3), 0);  // 5 sensors < 6 columns
  EXPECT_EQ(d.initData(6, 2, 4), 0);  // more than 3 components
  ASSERT_EQ(d.initData(6, 2, 3), 1);
  EXPECT_EQ(d.m_initMode, 2);
  EXPECT_EQ(d.m_n, 6);
  ASSERT_EQ(d.initData(8, 4, 2), 1);  // the given layout, not the derived one (8 = 3 x ...)
  EXPECT_EQ(d.m_nComponents, 2);
  EXPECT_EQ(d.m_nSources, 4);
  CDataSvdqv made(12, 2, 3);
  EXPECT_EQ(made.m_n, 6);
}

TEST(DataSvd, CheckInitKeepsContentsOfTheSameSize) {
  CDataSvdqv d;
  ASSERT_EQ(d.initDataMN(4, 2), 1);
  d.m_U[3][1] = 5.0;
  d.m_S[1] = 2.0;
  EXPECT_EQ(d.checkInitDataMN(4, 2), 1);
  EXPECT_EQ(d.m_U[3][1], 5.0);
  EXPECT_EQ(d.m_S[1], 2.0);
  // One more row counts as a new size, so the 5.0 written above must be gone.
  EXPECT_EQ(d.checkInitDataMN(5, 2), 1);
  EXPECT_EQ(d.m_U[3][1], 0.0);

  CMMatrix2Dqv M(5, 2, 1.5);
  // The row address shows whether storage is kept: a matrix of the same 5 x 2 size is written into
  // the existing arrays.
  const double* before = d.m_U[0];
  ASSERT_EQ(d.checkInitDataMtx(&M), 1);
  EXPECT_EQ(d.m_U[0], before);
  EXPECT_EQ(d.m_U[4][1], 1.5);
  CMMatrix2Dqv other(6, 3, 2.0);
  ASSERT_EQ(d.checkInitDataMtx(&other), 1);
  EXPECT_EQ(d.m_m, 6);
  EXPECT_EQ(d.m_U[5][2], 2.0);
  EXPECT_EQ(d.checkInitDataMtx(nullptr), 0);
}

TEST(DataSvd, CopiesAreDeep) {
  CDataSvdqv a;
  ASSERT_EQ(a.initData(6, 2, 3), 1);
  a.m_U[5][5] = 1.0;
  a.m_V[2][3] = 2.0;
  a.m_S[4] = 3.0;
  a.m_moments[0] = 4.0;
  a.m_noise = 0.5;
  a.m_span = 8.0;
  a.m_decomposed = 1;
  CDataSvdqv b;
  b = a;
  CDataSvdqv c;
  ASSERT_EQ(c.checkCopy(&a), 1);
  CDataSvdqv d(a);
  // Changed after the three copies were taken; a shared array would now show -1.0 in them.
  a.m_U[5][5] = -1.0;
  for (const CDataSvdqv* copy : {&b, &c, &d}) {
    EXPECT_NE(copy->m_U, a.m_U);
    EXPECT_EQ(copy->m_U[5][5], 1.0);
    EXPECT_EQ(copy->m_V[2][3], 2.0);
    EXPECT_EQ(copy->m_S[4], 3.0);
    EXPECT_EQ(copy->m_moments[0], 4.0);
    EXPECT_EQ(copy->m_nComponents, 3);
    EXPECT_EQ(copy->m_initMode, 2);
    EXPECT_EQ(copy->m_decomposed, 1);
    EXPECT_EQ(copy->m_span, 8.0);
  }
  CDataSvdqv empty;
  // Assignment and checkCopy differ on an empty source: the first empties the target, the second
  // returns 0.
  b = empty;
  EXPECT_EQ(b.m_U, nullptr);
  EXPECT_EQ(b.m_m, 0);
  EXPECT_EQ(c.checkCopy(&empty), 0);
}

TEST(DataSvd, SpanNoiseAndMomentTotal) {
  CDataSvdqv d;
  ASSERT_EQ(d.initDataMN(3, 3), 1);
  // The zero in the middle makes findSpanNoise return 0 and leave both -1 markers alone. Once it
  // is 1, the noise is that smallest value, although it is not the last.
  d.m_S[0] = 4;
  d.m_S[1] = 0;
  d.m_S[2] = 2;
  d.m_noise = -1;
  d.m_span = -1;
  EXPECT_EQ(d.findSpanNoise(), 0);
  EXPECT_EQ(d.m_noise, -1.0);
  EXPECT_EQ(d.m_span, -1.0);
  d.m_S[1] = 1;
  EXPECT_EQ(d.findSpanNoise(), 1);
  EXPECT_EQ(d.m_noise, 1.0);
  EXPECT_EQ(d.m_span, 4.0);

  EXPECT_EQ(CDataSvdqv().getMomentTotal(), 0.0);
  d.m_moments[0] = 1;
  d.m_moments[1] = 2;
  d.m_moments[2] = 3;
  // The total is a sum of squares without a root: 1 + 4 + 9 = 14.
  EXPECT_EQ(d.getMomentTotal(), 14.0);  // 3 columns: one source of three components
}

TEST(DataSvd, BackSubstitutionDropsZeroSingularValues) {
  CDataSvdqv d;
  ASSERT_EQ(d.initDataMN(3, 2), 1);
  // U = first two unit vectors, V = identity, S = (2, 0): x = (b0 / 2, 0).
  d.m_U[0][0] = 1;
  d.m_U[1][1] = 1;
  d.m_V[0][0] = 1;
  d.m_V[1][1] = 1;
  d.m_S[0] = 2;
  d.m_S[1] = 0;
  const double b[] = {6, 5, 4};
  // The -1 start values prove that x[1] is really written as 0 and not just left out.
  double x[2] = {-1, -1}, work[2];
  ASSERT_EQ(d.svdBacksubst(3, 2, b, x, work), 1);
  EXPECT_EQ(x[0], 3.0);
  EXPECT_EQ(x[1], 0.0);
  // Zero columns count as success with nothing to solve, unlike a row count above the stored 3.
  EXPECT_EQ(d.svdBacksubst(3, 0, b, x, work), 1);
  EXPECT_EQ(d.svdBacksubst(4, 2, b, x, work), 0);  // more rows than stored
}
