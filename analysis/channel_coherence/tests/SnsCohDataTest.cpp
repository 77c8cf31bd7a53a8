// Sensor coherence data: sizing, values, ranges, selection, the exchange with per-slice
// matrices, normalisation, statistics, adding data and the mean over time.
#include "analysis/channel_coherence/SnsCohData.h"

#include "analysis/channel_coherence/tests/CohFixtures.h"
#include "outside/matrix/Matrix2D.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using cohtest::fill;
using testsupport::MessageBoxRecorder;

// A call with unchanged sizes clears the cells in place and keeps currentRow; a call with another
// size releases everything and starts from zero. The pointer saved in cells and the current row
// tell the two paths apart.
TEST(SnsCohData, NewDataAndSizing) {
  CSnsCohDataqv d;
  EXPECT_EQ(d.name, CString("CxcTrial"));
  EXPECT_EQ(d.selectEnd, 1);
  EXPECT_EQ(d.getSnsCohSnsTotal(), 0);
  EXPECT_EQ(d.getMCC4class(), nullptr);
  EXPECT_EQ(d.getValue(-1, -1, -1), 0.0);
  double lo = 5, hi = 5;
  // Both outputs start at 5, so the refused call is seen to reset lo instead of leaving the
  // caller's value.
  EXPECT_EQ(d.getSnsCohRange(lo, hi, false, 0, 0, 1), 0);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(d.checkSelect(0, 0), 0);

  fill(d, 3, 3, 5);
  CWavChnlChnlDataqv* cells = d.matrices[1];
  d.currentRow = 2;
  d.selectEnd = 4;
  ASSERT_EQ(d.checkInitSnsCohData(3, 3, 5, true), 1);
  EXPECT_EQ(d.matrices[1], cells);
  EXPECT_EQ(d.matrices[1][1].data[4], 0.0);
  EXPECT_EQ(d.currentRow, 2);
  // One more slice is enough for the rebuild, even though the matrix stays 3 by 3.
  ASSERT_EQ(d.checkInitSnsCohData(3, 3, 6, false), 1);
  EXPECT_EQ(d.currentRow, 0);
  EXPECT_EQ(d.selectEnd, 0);  // released first, then rebuilt
  EXPECT_EQ(d.matrices[2][2].count, 6);
  // A zero dimension fails and also drops the old cells, so a caller that ignores the result finds
  // null, not data of the previous size.
  EXPECT_EQ(d.checkInitSnsCohData(3, 0, 6, false), 0);
  EXPECT_EQ(d.matrices, nullptr);
  // The arguments are total points, step and window: (100 - 20) / 10 + 1 = 9.
  EXPECT_EQ(CSnsCohData::getCohTim(100, 10, 20), 9);
  // A window longer than the data would give (10 - 20) / 5 + 1 = -1; the result is 1 instead.
  EXPECT_EQ(CSnsCohData::getCohTim(10, 5, 20), 1);
}

TEST(SnsCohData, ValuesResolveTheCurrentCellAndClampTheSlice) {
  CSnsCohDataqv d;
  // Without a function, fill writes row * 100 + column * 10 + slice, so a value names its place:
  // 124 is row 1, column 2, slice 4.
  fill(d, 2, 3, 10);
  d.selectStart = 4;
  d.currentRow = 1;
  d.currentColumn = 2;
  struct Case {
    INT64 t, row, col;
    double expected;
  } cases[] = {
      {-1, -1, -1, 124}, {99, 0, 1, 19}, {-7, 1, 0, 100}, {3, -1, 0, 103},
      {0, 2, 0, 0}, {0, 0, 3, 0}, {0, -2, 0, 0},  // outside the matrix: no value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.t << "," << c.row << "," << c.col);
    // Here -1 means selectStart for the slice and the current row or column for the others. Other
    // slices are clamped: 99 reads slice 9 (19) and -7 reads slice 0 (100). Rows and columns are
    // not clamped.
    EXPECT_EQ(d.getValue(c.t, c.row, c.col), c.expected);
  }
  EXPECT_EQ(d.getValueSelect(7, 3, 0, 0), 0.0);
  // The mean of cell 0,1 over slices 2 to 4, both ends included: (12 + 13 + 14) / 3 = 13.
  EXPECT_EQ(d.getValueSelect(2, 4, 0, 1), 13.0);
  EXPECT_EQ(d.getValueSelect(-9, 99, 9, 9), 0.0);
  EXPECT_EQ(d.getLatency4PtSecond(3), 0.0);
  d.sampleRate = 100.0;
  d.latencyStart = 0.5;
  // 0.5 + 3 / 100 = 0.53 seconds; before the sample rate was set the same call gave 0.
  EXPECT_DOUBLE_EQ(d.getLatency4PtSecond(3), 0.53);
}

TEST(SnsCohData, RangesWithAndWithoutTheWindow) {
  CSnsCohDataqv d;
  // The diagonal is 1000, cell 1,0 runs 1 to 4 and cell 0,1 runs -1 to -4. The window of slices 1
  // and 2 therefore spans -3 to 3, and a 1000 in the result shows that the diagonal was counted.
  fill(d, 2, 2, 4, [](INT64 r, INT64 c, INT64 t) { return r == c ? 1000.0 : (r - c) * (t + 1.0); });
  d.selectStart = 1;
  d.selectEnd = 2;
  double lo = 0, hi = 0;
  ASSERT_EQ(d.getSnsCohRange(lo, hi, true, -1, -1, 1), 1);
  EXPECT_EQ(lo, -3.0);
  EXPECT_EQ(hi, 3.0);
  ASSERT_EQ(d.getSnsCohRange(lo, hi, false, 0, 0, 1), 1);
  EXPECT_EQ(lo, -4.0);
  EXPECT_EQ(hi, 4.0);
  EXPECT_EQ(d.valueMean, 0.0);
  ASSERT_EQ(d.getSnsCohRange(lo, hi, false, 0, 0, 0), 1);
  EXPECT_EQ(hi, 1000.0);
  // Eight of the sixteen values are 1000 and the rest cancel out: 8000 / 16 = 500.
  EXPECT_EQ(d.valueMean, 500.0);
  // Slice 4 lies one past the last, so the windowed range is refused rather than cut short.
  d.selectEnd = 4;
  EXPECT_EQ(d.getSnsCohRange(lo, hi, true, -1, -1, 1), 0);
  ASSERT_EQ(d.getCxcAbsRange(lo, hi, false, false, -1, -1), 1);
  EXPECT_EQ(lo, 1.0);
  // The midpoint of the magnitudes, (1 + 1000) / 2, not their mean.
  EXPECT_EQ(d.absMid, 500.5);
}

TEST(SnsCohData, SelectionAndStepping) {
  CSnsCohDataqv d;
  fill(d, 1, 1, 10);
  struct Set {
    INT64 a, b, start, end, width;
  } sets[] = {{-4, 2, 0, 2, 3}, {8, 3, 8, 8, 1}, {12, 20, 9, 9, 1}};
  for (const Set& s : sets) {
    // Bounds are clamped to slices 0 to 9, and an end before its start moves up to the start. The
    // returned width counts both ends: -4 to 2 becomes 0 to 2, width 3.
    EXPECT_EQ(d.setSelect(s.a, s.b), s.width);
    EXPECT_EQ(d.selectStart, s.start);
    EXPECT_EQ(d.selectEnd, s.end);
  }
  struct Step {
    INT64 start, end;
    int step, wrap;
    INT64 newStart, newEnd;
  } steps[] = {{8, 9, 1, 1, 0, 1}, {8, 9, 1, 0, 8, 9}, {0, 1, -1, 1, 8, 9}, {0, 1, -1, 0, 0, 1}};
  for (const Step& s : steps) {
    d.selectStart = s.start;
    d.selectEnd = s.end;
    // At either end, wrapping carries the selection to the opposite end with its width of two
    // slices kept; without wrapping it stays where it is.
    EXPECT_EQ(d.nextSelect(s.step, s.wrap), s.newStart);
    EXPECT_EQ(d.selectEnd, s.newEnd);
  }
  EXPECT_EQ(d.checkSelect(0, 9), 1);
  EXPECT_EQ(d.checkSelect(0, 10), 0);
}

TEST(SnsCohData, MatricesPerSlice) {
  CSnsCohDataqv d;
  fill(d, 3, 3, 4);
  CMMatrix2Dqv* mats = nullptr;
  INT64 n = 0;
  // The layout turns from row, column, slice into one matrix per slice. The array belongs to the
  // caller, hence the delete[] at the end.
  ASSERT_EQ(d.getData2MCohTimSnsSns(mats, n), 1);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(mats[2].getDataPP()[1][2], 122.0);
  mats[3].getDataPP()[0][1] = -5.0;
  CSnsCohDataqv back;
  ASSERT_EQ(back.setData4MCohTimSnsSns(mats, n), 1);
  EXPECT_EQ(back.getValue(3, 0, 1), -5.0);
  EXPECT_EQ(back.getValue(2, 2, 1), 212.0);
  // Shrinking slice 0 to 2 by 2 makes the slices disagree, which the next call must refuse; the
  // same matrix then serves as the wrong size for addMSnsSnsTimID.
  ASSERT_EQ(mats[0].checkInit(2, 2, true) != nullptr, true);
  EXPECT_EQ(back.setData4MCohTimSnsSns(mats, n), 0);  // one slice of another size
  EXPECT_EQ(d.addMSnsSnsTimID(&mats[1], 1), 1);
  EXPECT_EQ(d.addMSnsSnsTimID(&mats[0], 1), 0);
  EXPECT_EQ(d.addMSnsSnsTimID(&mats[1], 4), 0);
  delete[] mats;
}

TEST(SnsCohData, NormalisationStatisticsAndDiagonal) {
  MessageBoxRecorder boxes;
  CSnsCohDataqv d;
  fill(d, 2, 2, 3, [](INT64, INT64, INT64) { return 2.0; });
  ASSERT_EQ(d.normRMS(), 1);
  // The RMS of values that are all 2 is 2, and dividing by it leaves 1 in the cells.
  EXPECT_EQ(d.rmsDivisor, 2.0);
  EXPECT_EQ(d.normalised, 1);
  EXPECT_EQ(d.matrices[1][0].data[2], 1.0);
  fill(d, 2, 2, 3, [](INT64, INT64, INT64) { return 0.0; });
  EXPECT_EQ(d.normRMS(), 0);
  EXPECT_EQ(boxes.last(), CString("RMS value in leadfields is smaller than zero!?"));

  fill(d, 2, 2, 1, [](INT64 r, INT64 c, INT64) {
    const double v[2][2] = {{1, -1}, {3, -3}};
    return v[r][c];
  });
  d.name = "S";
  // AbsSum and RmsSum are averages over the four values: (1 + 1 + 3 + 3) / 4 = 2 and sqrt((1 + 1 +
  // 9 + 9) / 4) = 2.236068.
  EXPECT_EQ(d.getStatistics(), CString("S Min: -3.000000\tMean: 0.000000 Max: 3.000000 AbsSum: 2.000000 RmsSum: 2.236068 \n"));
  ASSERT_EQ(d.checkDataRange(), 1);
  EXPECT_EQ(d.valueMin, -3.0);
  ASSERT_EQ(d.zeroDiagonal(), 1);
  // The second call changes no value but adds its line to computeInfo again, as the text below
  // expects.
  ASSERT_EQ(d.zeroDiagonal(), 1);
  EXPECT_EQ(d.matrices[1][1].data[0], 0.0);
  EXPECT_EQ(d.matrices[1][0].data[0], 3.0);
  EXPECT_EQ(d.computeInfo, CString("CxC ComputeInfo\nSet Diagonal value to 0\nSet Diagonal value to 0"));
  EXPECT_EQ(d.setColumnCrt(7), 1);
  EXPECT_EQ(d.getChnlTypeIDname(), CString("All Type"));
  d.chnlTypeID = 7;
  EXPECT_EQ(d.getChnlTypeIDname(), CString("Unknown"));
}

TEST(SnsCohData, TotalsChangeOnlyWithoutMatrices) {
  CSnsCohDataqv d;
  fill(d, 3, 3, 4);
  d.latencyEnd = 2.0;
  // Totals that no longer describe the cells would be walked past them: the cells go first.
  EXPECT_EQ(d.setChnlRowCol(5, 5), 1);
  EXPECT_EQ(d.matrices, nullptr);
  EXPECT_EQ(d.rowTotal, 5);
  // Row and column 4 fit the new totals, so it is the absent matrices that must give 0 here.
  EXPECT_EQ(d.getValue(0, 4, 4), 0.0);
  fill(d, 2, 2, 1);
  EXPECT_EQ(d.resetSnsCoh(), 1);
  EXPECT_EQ(d.matrices, nullptr);
  EXPECT_EQ(d.rowTotal, 0);
  EXPECT_EQ(d.latencyEnd, 0.0);
}

TEST(SnsCohData, SumsAndTheMeanOverTime) {
  CSnsCohDataqv a, b;
  fill(a, 2, 2, 4, [](INT64, INT64, INT64 t) { return static_cast<double>(t == 3 ? 6 : t + 1); });
  fill(b, 2, 2, 5);
  // A different slice count is refused before a value is added: the first one is still 1.
  EXPECT_EQ(a.sumDatSetSns(b), 0);
  EXPECT_EQ(a.matrices[0][0].data[0], 1.0);
  fill(b, 2, 2, 4);
  ASSERT_EQ(a.sumDatSetSns(b), 1);
  // Slice 3 held 6, and cell 1,1 of b adds 100 + 10 + 3.
  EXPECT_EQ(a.matrices[1][1].data[3], 6.0 + 113);
  fill(a, 2, 2, 4, [](INT64, INT64, INT64 t) { return static_cast<double>(t == 3 ? 6 : t + 1); });
  a.matrices[0][1].combineCode = 4;
  // The four slices 1, 2, 3 and 6 shrink to one holding their mean, 12 / 4 = 3. The backup gets
  // the same value, while the combine code set above is carried over.
  ASSERT_EQ(a.accumulateTime1(), 1);
  EXPECT_EQ(a.timeTotal, 1);
  EXPECT_EQ(a.selectEnd, 0);
  EXPECT_EQ(a.matrices[0][1].data[0], 3.0);
  EXPECT_EQ(a.matrices[0][1].bkData[0], 3.0);
  EXPECT_EQ(a.matrices[0][1].combineCode, 4);
  EXPECT_EQ(a.matrices[0][1].colChannel, 2);
}
