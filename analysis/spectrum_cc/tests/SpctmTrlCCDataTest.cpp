// Trial cross-channel spectra: sizing, lookups, ranges, axes, windows, display support,
// statistics texts, adding datasets and the reductions.
#include "analysis/spectrum_cc/SpctmTrlCCData.h"

#include "analysis/spectrum_cc/tests/CxcFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using cxctest::fill;
using testsupport::MessageBoxRecorder;

// Asking for the shape already held keeps the values and the current record; asking for another
// shape zeroes the records and moves the current record back to row 0, column 0. A size of 0 is
// refused before anything is touched.
TEST(SpctmTrlCCData, SizingKeepsOrResetsTheCurrentRecord) {
  CSpctmTrlCCDataqv d;
  EXPECT_EQ(d.name, CString("CxC Data"));
  EXPECT_EQ(d.measureText, CString("None"));
  EXPECT_EQ(d.dataKindName[2], CString("Power/Phase"));
  EXPECT_EQ(d.getActSns(), -1);
  // A dataset without records does not match even the smallest shape.
  EXPECT_EQ(d.verifySpctmCCData(1, 1, 1, 1, 0, 0), 0);

  fill(d, 3, 3, 2, 2, true, false);
  d.actSns = 2;
  d.cxcSns = 1;
  // The fixture leaves 0.0 at this place, so the marker 77.0 tells kept buffers from newly made
  // ones.
  d.spctmCC[0][0].spctmR[0][0] = 77.0;
  EXPECT_EQ(d.checkInitSpctmCCData(0, 3, 2, 2, true, 1, 0, nullptr, nullptr), 0);
  EXPECT_EQ(d.spctmCC[0][0].spctmR[0][0], 77.0);  // a size of 0 leaves the records
  ASSERT_EQ(d.checkInitSpctmCCData(3, 3, 2, 2, false, 1, 0, nullptr, nullptr), 1);
  EXPECT_EQ(d.actSns, 2);
  EXPECT_EQ(d.spctmCC[0][0].spctmR[0][0], 77.0);
  // The last two arguments ask for the second and third buffers. These records were filled with
  // the second but not the third, so (1, 0) matches and (1, 1) does not.
  EXPECT_EQ(d.verifySpctmCCData(3, 3, 2, 2, 1, 0), 1);
  EXPECT_EQ(d.verifySpctmCCData(3, 3, 2, 2, 1, 1), 0);
  // One more row is enough to count as another shape: the marker is gone and the current record, 2
  // and 1 before, is 0 and 0.
  ASSERT_EQ(d.checkInitSpctmCCData(4, 3, 2, 2, false, 1, 0, nullptr, nullptr), 1);
  EXPECT_EQ(d.actSns, 0);
  EXPECT_EQ(d.cxcSns, 0);
  EXPECT_EQ(d.spctmCC[0][0].spctmR[0][0], 0.0);

  CSpctmTrlCCDataqv like;
  like.hasDataI = 1;
  // The sizes are taken from the other dataset, which now has 4 rows of 3 records with 2 time
  // points, so [3][2] is the last record made here.
  ASSERT_EQ(like.checkInitSpctmCCDataP(&d), 1);
  EXPECT_EQ(like.actSnsCount, 4);
  EXPECT_EQ(like.spctmCC[3][2].timePt, 2);
  EXPECT_EQ(like.checkInitSpctmCCDataP(nullptr), 0);
}

// Out-of-range indices are pulled to the nearest valid one, except by the summing call at the end,
// which refuses them. The dataset has 5 rows and 3 columns, so the valid indices run 0..4 and
// 0..2.
TEST(SpctmTrlCCData, LookupsClampAndCurrentRecord) {
  CSpctmTrlCCDataqv d;
  fill(d, 5, 3, 1, 1, false, false);
  d.actSns = 9;
  EXPECT_EQ(d.getActSns(), 4);
  // The getter also repairs the stored index, so code that reads actSns directly afterwards gets
  // 4, not 9.
  EXPECT_EQ(d.actSns, 4);
  d.actSns = 1;
  d.cxcSns = 2;
  // -1 stands for the current row or column, here [1][2]. Other values are clamped: -7 becomes row
  // 0 and 100 becomes column 2. The lookup leaves the current row where it was.
  EXPECT_EQ(d.getSnsActCC(-1, -1), &d.spctmCC[1][2]);
  EXPECT_EQ(d.getSnsActCC(-7, 100), &d.spctmCC[0][2]);
  EXPECT_EQ(d.actSns, 1);
  EXPECT_EQ(d.setActSns(99), 4);
  EXPECT_EQ(d.setActSns(-3), 0);
  EXPECT_EQ(d.setCxcSns(7), 2);

  CSpctmTrlCCDataqv none;
  // Without records the row setter answers 0 and the column setter -1, so a row of 0 is no proof
  // that a record exists.
  EXPECT_EQ(none.setActSns(3), 0);
  EXPECT_EQ(none.actSns, 0);
  EXPECT_EQ(none.setCxcSns(3), -1);

  double sum = 0;
  INT64 count = 0;
  EXPECT_EQ(d.getSelectSpctmCCDValueX(0, 0, 0, 0, 5, 0, 0, sum, count), 0);  // no clamping here
  EXPECT_EQ(d.getSelectSpctmCCDValueX(0, 0, 0, 0, 4, 2, 0, sum, count), 1);
  // The fixture writes 1000 x row + 100 x column + 10 x time + frequency. Row 4, column 2 at time
  // 0 and frequency 0 gives 4200.
  EXPECT_EQ(sum, 4200.0);
}

// Ranges come either from walking the records or from the stored summary, depending on its valid
// mark. The largest fixture value is 2000 + 200 + 10 + 1 = 2211, in record [2][2].
TEST(SpctmTrlCCData, RangesOfRecordsRowsAndSummaries) {
  CSpctmTrlCCDataqv d;
  fill(d, 3, 3, 2, 2, false, false);
  double lo = 0, hi = 0;
  // Both output pointers are required; a null one is refused.
  EXPECT_EQ(d.getSpctmRange4AllChnl(nullptr, &hi, 1, 0), 0);
  ASSERT_EQ(d.getSpctmRange4AllChnl(&lo, &hi, 0, 0), 1);  // not computed yet: walks the records
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 2211.0);
  EXPECT_EQ(d.sumCCSpctmData[0].allMax, 2211.0);
  EXPECT_EQ(d.spctmCC[1][1].rangeMin, 1100.0);
  // A value that no record holds is planted in the summary, so the next call shows which source it
  // read.
  d.sumCCSpctmData[0].valid = 1;
  d.sumCCSpctmData[0].allMax = -5.0;
  ASSERT_EQ(d.getSpctmRange4AllChnl(&lo, &hi, 0, 0), 1);
  EXPECT_EQ(hi, -5.0);  // the summary's, without walking the records
  // One row of records: row 2 starts at 2000 and ends at 2211. Row 3 does not exist and is
  // refused, not clamped.
  ASSERT_EQ(d.getSpctmRange4ChnlArray(&lo, &hi, 1, 0, 2), 1);
  EXPECT_EQ(lo, 2000.0);
  EXPECT_EQ(hi, 2211.0);
  EXPECT_EQ(d.getSpctmRange4ChnlArray(&lo, &hi, 1, 0, 3), 0);
  // The last argument picks the buffer, 0 to 2, so 3 is refused.
  EXPECT_EQ(d.getSpctmRange4AllChnl(&lo, &hi, 1, 3), 0);

  // A large negative value separates the absolute ranges from the plain ones: its magnitude 4000
  // exceeds 2211. The walk also stores it as absMax in the summary.
  d.spctmCC[2][0].spctmR[1][1] = -4000.0;
  ASSERT_EQ(d.getSpctmRange4ChnlArrayAbs(&lo, &hi, 0, 0, 2), 1);
  EXPECT_EQ(hi, 4000.0);
  ASSERT_EQ(d.getSpctmRange4AllChnlAbs(&lo, &hi, 1, 0), 1);
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(d.sumCCSpctmData[0].absMax, 4000.0);

  // One record: row -1 is refused by the plain form, taken as current by the absolute one.
  EXPECT_EQ(d.getSpctmRange4ChnlChnl(&lo, &hi, 1, 0, -1, 0), 0);
  // Row 2 is made current because its record in column 0 holds the -4000 that the absolute form
  // must find.
  d.actSns = 2;
  ASSERT_EQ(d.getSpctmRange4ChnlChnlAbs(&lo, &hi, 1, 0, -1, 0), 1);
  EXPECT_EQ(hi, 4000.0);
  ASSERT_EQ(d.getSpctmRange4ChnlChnl(&lo, &hi, 1, 1, 0, 0), 1);  // no imaginary buffer: presets
  EXPECT_EQ(lo, -1.0);
  EXPECT_EQ(hi, 1.0);
  ASSERT_EQ(d.getSpctmRange4OneChnlShow(&lo, &hi, 1, 0, 0, 0, 1), 1);  // no mean grid: presets
  EXPECT_EQ(hi, 1.0);
  EXPECT_EQ(d.getSpctmRange4OneChnlShow(&lo, &hi, 1, 0, 0, 0, 4), 0);

  // A missing row fails every range that picks one record of it; the walks pass over it.
  delete[] d.spctmCC[1];
  // The rows are separate arrays. Clearing the pointer after delete[] keeps the freed row from
  // being read or deleted again.
  d.spctmCC[1] = nullptr;
  // The missing row becomes the current one, so that -1 leads to it as well.
  d.actSns = 1;
  EXPECT_EQ(d.getSpctmRange4ChnlChnl(&lo, &hi, 1, 0, 1, 0), 0);
  EXPECT_EQ(d.getSpctmRange4ChnlChnlAbs(&lo, &hi, 1, 0, -1, 0), 0);
  EXPECT_EQ(d.getSpctmRange4OneChnlShow(&lo, &hi, 1, 0, 1, 2, 0), 0);
  EXPECT_EQ(d.getSpctmRange4OneChnlShowAbs(&lo, &hi, 1, 0, 1, 2, 0), 0);
  EXPECT_EQ(d.getSpctmRange4AllChnl(&lo, &hi, 1, 0), 1);
}

// The estimate is in units of 1048576 bytes and counts square tables of channels by channels.
TEST(SpctmTrlCCData, SizeEstimateCountsBackupsAndRowTables) {
  EXPECT_EQ(CSpctmTrlCCData::estimateDataSizeMB(0, 10, 10, false, 1, 1), 0.0);
  // 100 x 100 records, real and imaginary buffers of 200 rows of 50 values and their row
  // tables, each held twice (working and backup).
  EXPECT_DOUBLE_EQ(CSpctmTrlCCData::estimateDataSizeMB(100, 200, 50, false, 1, 0),
                   100.0 * 100 * 200 * 51 * 8 * 2 * 2 / 1048576);
  // Two channels make 4 records. A 1 x 1 buffer takes 8 bytes for its value and 8 for its row
  // pointer, 16 in all; three buffers held twice make 4 x 16 x 3 x 2 = 384 bytes.
  EXPECT_DOUBLE_EQ(CSpctmTrlCCData::estimateDataSizeMB(2, 1, 1, true, 1, 1), 4.0 * 16 * 3 * 2 / 1048576);
}

// Index and frequency are converted both ways on an even and on a geometric axis. The even axis
// has the points 2, 3.5, 5, 6.5 and 8 Hz.
TEST(SpctmTrlCCData, FrequencyAxes) {
  CSpctmTrlCCDataqv d;
  d.trialSpctmFreqPt = 5;
  d.freqBeginHz = 2.0;
  d.freqEndHz = 9.0;
  d.freqStepHz = 1.5;
  EXPECT_EQ(d.getSpctmFreq4FreqIndex(1), 3.5);
  // The index is clamped to the last point, 2 + 4 x 1.5 = 8, which is below the stored end of 9. A
  // negative index gives -1 instead of a clamped frequency.
  EXPECT_EQ(d.getSpctmFreq4FreqIndex(7), 8.0);
  EXPECT_EQ(d.getSpctmFreq4FreqIndex(-1), -1.0);
  // (5.1 - 2) / 1.5 is about 2.07, hence point 2. Frequencies outside the axis go to its first or
  // last point.
  EXPECT_EQ(d.getSpctmFreqIndex4Freq(5.1), 2);
  EXPECT_EQ(d.getSpctmFreqIndex4Freq(1.0), 0);
  EXPECT_EQ(d.getSpctmFreqIndex4Freq(20.0), 4);

  // A geometric axis: point i at begin x ratio^i, and back.
  d.logFreqScale = 1;
  // With the ratio 1.5 the points are 2, 3, 4.5, 6.75 and 10.125, the last one capped at 9.
  d.freqRatio = 1.5;
  EXPECT_EQ(d.getSpctmFreq4FreqIndex(0), 2.0);
  EXPECT_EQ(d.getSpctmFreq4FreqIndex(2), 4.5);
  EXPECT_EQ(d.getSpctmFreq4FreqIndex(4), 9.0);  // 10.125 capped at the end
  EXPECT_EQ(d.getSpctmFreqIndex4Freq(4.6), 2);
  // 3.0 lies exactly on point 1, so the way back must not lose it to rounding and answer 0.
  EXPECT_EQ(d.getSpctmFreqIndex4Freq(3.0), 1);

  d.selFreqBegin = d.selFreqEnd = 1;
  double low = 0, high = 0;
  // A window of a single point reaches up to the next point, 3.0 to 4.5 Hz. The window 0..2 below
  // ends at its own last point, which is 4.5 as well.
  EXPECT_EQ(d.getTrialSpctmSelectFreqHz(low, high), 1);
  EXPECT_EQ(low, 3.0);
  EXPECT_EQ(high, 4.5);
  EXPECT_EQ(d.getTrialSpctmGivenFreqID4Hz(0, 2, low, high), 2);
  EXPECT_EQ(high, 4.5);
}

// Time and frequency windows are repaired differently when the begin lies past the end, and the
// setters keep a window in order and on the axis.
TEST(SpctmTrlCCData, SelectionWindowsRepairAndClamp) {
  CSpctmTrlCCDataqv d;
  d.trialSpctmTimePt = 5;
  d.trialSpctmFreqPt = 5;
  d.selTimeBegin = 7;
  d.selTimeEnd = 2;
  INT64 a = 0, b = 0;
  // Only the end is moved, to the last point 4. The begin stays at 7, so the returned count is 4 -
  // 7 + 1 = -2 and a caller must be ready for a negative one.
  EXPECT_EQ(d.getTrialSpctmSelectTime(a, b), -2);
  EXPECT_EQ(d.selTimeBegin, 7);
  EXPECT_EQ(d.selTimeEnd, 4);
  d.selFreqBegin = 7;
  d.selFreqEnd = 2;
  // On the frequency axis the begin is brought to the end instead, which leaves one point, 2..2.
  EXPECT_EQ(d.getTrialSpctmSelectFreq(a, b), 1);
  EXPECT_EQ(d.selFreqBegin, 2);
  EXPECT_EQ(d.selFreqEnd, 2);
  d.selTimeBegin = 3;
  d.setTrialSpctmSelectTimeFreqEE(1, -1);
  // An end of 1 would lie before the begin of 3, so it is raised to 3.
  EXPECT_EQ(d.selTimeEnd, 3);
  // -1 leaves the begin as it is, and 99 is clamped to the last point, 4.
  d.setTrialSpctmSelectTime(-1, 99);
  EXPECT_EQ(d.selTimeBegin, 3);
  EXPECT_EQ(d.selTimeEnd, 4);
  d.setTrialSpctmSelectTimeFreqBB(-9, 9);
  EXPECT_EQ(d.selTimeBegin, 0);
  EXPECT_EQ(d.selFreqBegin, 4);
}

TEST(SpctmTrlCCData, AnimationAndWindowSteps) {
  CSpctmTrlCCDataqv d;
  fill(d, 1, 1, 2, 2, false, false);
  // Starting from (0, 0), time moves first and frequency advances when time wraps. After four
  // steps on a 2 x 2 grid the walk is back at its start.
  const std::pair<INT64, INT64> walk[] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
  for (const auto& [t, f] : walk) {
    ASSERT_EQ(d.animateCCDSpctmPx(), 1);
    EXPECT_EQ(d.selTimeBegin, t);
    EXPECT_EQ(d.selFreqBegin, f);
    EXPECT_EQ(d.selTimeEnd, t);
  }

  // One step of a window: the axis length and window before, the step and whether it wraps, and
  // the window expected after.
  struct Case {
    INT64 points, begin, end;
    int step, wrap;
    INT64 newBegin, newEnd;
  };
  // The width is kept when the window wraps: 8..9 becomes 0..1, and 0..2 going back becomes 7..9.
  // Without wrapping a window at the border stays put. The reversed window 5..3 is repaired to
  // 5..5 even by a step of 0.
  const Case cases[] = {
      {10, 8, 9, 1, 0, 8, 9}, {10, 8, 9, 1, 1, 0, 1}, {10, 0, 2, -1, 1, 7, 9},
      {10, 0, 2, -1, 0, 0, 2}, {10, 5, 3, 0, 0, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.begin << ".." << c.end << " step " << c.step << " wrap " << c.wrap);
    // Both axes get the same numbers, so the time and frequency steps are held to one table.
    d.trialSpctmTimePt = d.trialSpctmFreqPt = c.points;
    d.selTimeBegin = d.selFreqBegin = c.begin;
    d.selTimeEnd = d.selFreqEnd = c.end;
    EXPECT_EQ(d.nextSelectT(c.step, c.wrap), c.newBegin);
    EXPECT_EQ(d.selTimeEnd, c.newEnd);
    EXPECT_EQ(d.nextSelectF(c.step, c.wrap), c.newBegin);
    EXPECT_EQ(d.selFreqEnd, c.newEnd);
  }

  d.trialSpctmTimePt = 4;
  d.trialSpctmFreqPt = 2;
  d.selTimeBegin = d.selTimeEnd = 3;
  d.selFreqBegin = d.selFreqEnd = 0;
  // Here frequency moves first, unlike in the animation: time stays at 3 while frequency goes to
  // 1, and the second call wraps both to 0.
  d.nextSelectTF(1, 1);
  EXPECT_EQ(d.selTimeBegin, 3);
  EXPECT_EQ(d.selTimeEnd, 3);
  EXPECT_EQ(d.selFreqBegin, 1);
  d.nextSelectTF(1, 1);
  EXPECT_EQ(d.selTimeBegin, 0);
  EXPECT_EQ(d.selTimeEnd, 0);
  EXPECT_EQ(d.selFreqBegin, 0);
  EXPECT_EQ(d.selFreqEnd, 0);
}

TEST(SpctmTrlCCData, IntegrityRepairAndRecordOperations) {
  CSpctmTrlCCDataqv d;
  EXPECT_EQ(d.checkDataIntegraty(), 0);
  fill(d, 3, 3, 2, 3, true, true);
  // The dataset's counts and indices are put out of step with its records, which have 2 time
  // points. The check takes the records as the truth and pulls the rest back to them.
  d.trialSpctmTimePt = 9;
  d.actSns = 5;
  d.selTimeEnd = 8;
  d.selFreqBegin = 4;
  ASSERT_EQ(d.checkDataIntegraty(), 1);
  EXPECT_EQ(d.actSns, 2);
  EXPECT_EQ(d.trialSpctmTimePt, 2);
  EXPECT_EQ(d.selTimeEnd, 1);
  EXPECT_EQ(d.selFreqBegin, 0);
  EXPECT_EQ(d.hasDataI, 1);
  EXPECT_EQ(d.hasDataX, 1);

  // Zero times NaN is still NaN, so the diagonal has to be assigned zeros and not scaled by 0.
  d.spctmCC[1][1].spctmX[0][0] = std::nan("");
  ASSERT_EQ(d.zeroDiagnonal(), 1);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(d.spctmCC[1][1].buffer(k)[0][0], 0.0) << k;
  EXPECT_NE(d.spctmCC[0][1].spctmR[1][2], 0.0);
  EXPECT_NE(d.spctmCC[2][0].spctmR[0][0], 0.0);

  ASSERT_EQ(d.scaleSpctmAllDataType4Class(2.0), 1);
  EXPECT_EQ(d.spctmCC[2][1].spctmR[1][2], 2.0 * 2112.0);
  EXPECT_EQ(d.reloadSpctmDataTrl(), 0);  // nothing backed up yet
  for (INT64 r = 0; r < 3; ++r)
    for (INT64 c = 0; c < 3; ++c) d.spctmCC[r][c].storeData2Backupfile();
  // The magnitude goes to the third buffer. The fixture puts 2112 and 2112.25 in the first two,
  // doubled above to 4224 and 4224.5.
  ASSERT_EQ(d.computeMagnitude(1), 1);
  EXPECT_DOUBLE_EQ(d.spctmCC[2][1].spctmX[1][2], std::hypot(4224.0, 4224.5));
  d.spctmCC[2][1].spctmR[1][2] = -1.0;
  // The result counts the restored records, 3 x 3. The backup was taken after the scaling, so 4224
  // comes back and not 2112.
  EXPECT_EQ(d.reloadSpctmDataTrl(), 9);
  EXPECT_EQ(d.spctmCC[2][1].spctmR[1][2], 2.0 * 2112.0);
}

TEST(SpctmTrlCCData, StatisticsTextsPerFrequencyAndTime) {
  CSpctmTrlCCDataqv d;
  EXPECT_EQ(d.getStatisticsFx(0), CString());
  // Four records with one value each: 1, -1, 3 and -3. Their mean is 0, the mean magnitude 8 / 4 =
  // 2 and the root mean square sqrt(20 / 4) = 2.236068.
  fill(d, 2, 2, 1, 1, false, false, [](INT64 r, INT64 c, INT64, INT64, int) {
    const double v[2][2] = {{1, -1}, {3, -3}};
    return v[r][c];
  });
  d.name = "X";
  d.freqBeginHz = 4.0;
  const CString fx = d.getStatisticsFx(0);
  EXPECT_EQ(fx, CString("X: 4.000000   -3.000000   0.000000   3.000000   2.000000   2.236068 \n"
                        "All Time-Freq:-3.000000   0.000000   3.000000   2.000000   2.236068 \n"));
  EXPECT_EQ(d.freqMeans.getSize(), 1);
  EXPECT_EQ(d.getStatisticsF(0), CString("X: Freq:4.000000 Min:-3.000000\tMean:0.000000 Max:3.000000 AbsSum:2.000000 "
                                         "RmsSum:2.236068 \n"));
  d.latencyBeginMs = 10.0;
  d.timeScale = 2.0;
  const CString tx = d.getStatisticsTx(0);
  EXPECT_EQ(tx.Left(10), CString("X: 10.0000"));
  EXPECT_EQ(d.timeMeans.getSize(), 1);
  // A kind without buffers counts every record with zeros.
  EXPECT_EQ(d.getStatisticsF(1), CString("X: Freq:4.000000 Min:0.000000\tMean:0.000000 Max:0.000000 AbsSum:0.000000 "
                                         "RmsSum:0.000000 \n"));
}

// -------------------------------------------------------------------------------------------
// Adding and reductions

TEST(SpctmTrlCCDataAccum, AddSizesAnEmptyDatasetAndRefusesOtherSensors) {
  // The recorder catches the message boxes, so their texts can be compared.
  MessageBoxRecorder boxes;
  CSpctmTrlCCDataqv source;
  fill(source, 3, 3, 2, 2, true, false);
  source.hasDataI = 1;
  CSpctmTrlCCDataqv sum;
  ASSERT_EQ(sum.add(&source, nullptr, nullptr), 1);
  // The first add sizes the empty sum and the second adds to it, so the values are twice the
  // source's. The third buffer stays null because the source has none.
  ASSERT_EQ(sum.add(&source, nullptr, nullptr), 1);
  EXPECT_EQ(sum.spctmCC[2][1].spctmR[1][1], 2 * 2111.0);
  EXPECT_EQ(sum.spctmCC[2][1].spctmI[1][1], 2 * 2111.25);
  EXPECT_EQ(sum.spctmCC[0][0].spctmX, nullptr);
  EXPECT_EQ(boxes.count(), 0u);

  CSpctmTrlCCDataqv four;
  fill(four, 4, 4, 2, 2, true, false);
  four.spctmCC[0][0].spctmR[0][0] = 5.0;
  EXPECT_EQ(four.add(&source, nullptr, nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("The number of sensor for spectral CC-data does not match?!"));
  // The refusal comes before any value is added: the marker is still there.
  EXPECT_EQ(four.spctmCC[0][0].spctmR[0][0], 5.0);
  EXPECT_EQ(four.add(nullptr, nullptr, nullptr), 0);

  CSpctmTrlCCDataqv longer;
  // The sensors match but there are 3 time points against 2, which is reported with another text.
  fill(longer, 3, 3, 3, 2, true, false);
  EXPECT_EQ(sum.add(&longer, nullptr, nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("add spectral CCData error! \n"));
}

TEST(SpctmTrlCCDataAccum, ReductionsAverageOverTheDatasetsPoints) {
  MessageBoxRecorder boxes;
  CSpctmTrlCCDataqv d;
  // The values are 1 to 5 along time at each frequency, so the mean over time is 15 / 5 = 3.
  fill(d, 2, 2, 5, 3, true, false, [](INT64, INT64, INT64 t, INT64, int) { return static_cast<double>(t + 1); });
  d.spctmCC[1][0].tagWord = 6;
  d.selTimeEnd = 4;
  ASSERT_EQ(d.accumulateTime1(), 1);
  EXPECT_EQ(d.trialSpctmTimePt, 1);
  // The selection shrinks with the axis; an end of 4 would point past the single slice left.
  EXPECT_EQ(d.selTimeEnd, 0);
  EXPECT_EQ(d.spctmCC[1][0].timePt, 1);
  EXPECT_EQ(d.spctmCC[1][0].spctmR[0][2], 3.0);
  // The backup is reduced too, so working and backup values agree at the new size. The record's
  // tag and channel survive.
  EXPECT_EQ(d.spctmCC[1][0].bkSpctmR[0][2], 3.0);
  EXPECT_EQ(d.spctmCC[1][0].tagWord, 6);
  EXPECT_EQ(d.spctmCC[1][0].firstChannel, 1);
  EXPECT_EQ(d.accumulateTime1(), 0);
  EXPECT_EQ(boxes.last(), CString("Spectral data have only 1 time-slice!?"));

  CSpctmTrlCCDataqv tf;
  fill(tf, 1, 1, 2, 2, false, false, [](INT64, INT64, INT64 t, INT64 f, int) { return 1.0 + 2 * t + f; });
  ASSERT_EQ(tf.accumulateTimeFreq1(), 1);
  // The four values 1, 2, 3 and 4 average to 2.5.
  EXPECT_EQ(tf.spctmCC[0][0].spctmR[0][0], 2.5);
  EXPECT_EQ(tf.accumulateTimeFreq1(), 0);
  EXPECT_EQ(boxes.last(), CString("Spectral data have only 1 time and 1 frequency slices!?"));

  CSpctmTrlCCDataqv f1;
  fill(f1, 1, 1, 4, 1, false, false, [](INT64, INT64, INT64 t, INT64, int) { return static_cast<double>(t); });
  EXPECT_EQ(f1.accumulateFreq1(), 0);
  EXPECT_EQ(boxes.last(), CString("Spectral data have only 1 frequency-slice!?"));
  // One frequency slice is no obstacle here, because there are 4 time slices to reduce: (0 + 1 + 2
  // + 3) / 4 = 1.5. The joint reduction is refused when both axes have one point.
  ASSERT_EQ(f1.accumulateTimeFreq1(), 1);
  EXPECT_EQ(f1.spctmCC[0][0].spctmR[0][0], 1.5);

  // A record of another size than the dataset's cannot be reduced: nothing changes.
  CSpctmTrlCCDataqv odd;
  fill(odd, 2, 1, 3, 2, false, false);
  // This record gets 5 time points while the dataset says 3.
  ASSERT_EQ(odd.spctmCC[1][0].checkInitpctmSpace(5, 2, true, 0, 0), 1);
  EXPECT_EQ(odd.accumulateTime1(), 0);
  EXPECT_EQ(odd.trialSpctmTimePt, 3);
}

TEST(SpctmTrlCCDataAccum, SetParametersCopiesAxesNotRecords) {
  CSpctmTrlCCDataqv a, b;
  fill(a, 2, 2, 3, 4, false, false);
  a.freqRatio = 1.25;
  a.selFreqEnd = 3;
  EXPECT_EQ(b.setParameters(nullptr), 0);
  // Grids of 7 x 7 are made first, so that the copied counts of 3 and 4 no longer fit them.
  ASSERT_EQ(b.sumCCSpctmData[1].checkInit(7, 7), 1);
  ASSERT_EQ(b.setParameters(&a), 1);
  EXPECT_EQ(b.actSnsCount, 0);
  EXPECT_EQ(b.trialSpctmFreqPt, 4);
  EXPECT_EQ(b.freqRatio, 1.25);
  EXPECT_EQ(b.selFreqEnd, 3);
  EXPECT_EQ(b.sumCCSpctmData[1].timePt, 3);
  // Grids of the old size do not stay behind counts of the new one.
  EXPECT_EQ(b.sumCCSpctmData[1].gridMin, nullptr);
}
