// Channel-pair spectral records: buffers, sizing, backup and restore, adding, the value
// operations, and the record archive "SPCTMCHNLQV" with its bytes and damaged forms.
#include "analysis/spectrum_cc/SpctmChnChnData.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// A record of t x f with real values v(t, f) = 10 t + f (+ 0.5 imaginary, - for power/phase).
void fill(CSpctmChnChnDataqv& r, INT64 t, INT64 f, bool imaginary, bool powerPhase) {
  // A failed ASSERT returns from fill alone, so the calling test carries on. The clearing flag is
  // true, which lets a second fill of the same size start from zeros.
  ASSERT_EQ(r.checkInitpctmSpace(t, f, true, imaginary, powerPhase), 1);
  for (INT64 i = 0; i < t; ++i) {
    for (INT64 j = 0; j < f; ++j) {
      // Row and column can be read off the value: t = 2, f = 1 gives 21.0. This holds while f
      // stays below 10, which is why an expected 31.0 below means time 3, frequency 1.
      r.spctmR[i][j] = 10.0 * static_cast<double>(i) + static_cast<double>(j);
      if (imaginary) r.spctmI[i][j] = r.spctmR[i][j] + 0.5;
      if (powerPhase) r.spctmX[i][j] = -r.spctmR[i][j];
    }
  }
}

// Two absent buffers count as equal, one absent buffer does not. Values are compared by their
// bytes, so a NaN equals the same NaN, while 0.0 and -0.0 differ.
bool sameBuffer(double** a, double** b, INT64 t, INT64 f) {
  if (!a || !b) return a == b;
  // Goes through the row pointers one at a time, so nothing is assumed about rows lying next to
  // each other in memory.
  for (INT64 i = 0; i < t; ++i)
    if (std::memcmp(a[i], b[i], static_cast<size_t>(f) * sizeof(double)) != 0) return false;
  return true;
}

void expectSameRecord(const CSpctmChnChnDataqv& a, const CSpctmChnChnDataqv& b) {
  EXPECT_EQ(a.timePt, b.timePt);
  EXPECT_EQ(a.freqPt, b.freqPt);
  EXPECT_EQ(a.bkTimePt, b.bkTimePt);
  EXPECT_EQ(a.bkFreqPt, b.bkFreqPt);
  // The doubles are compared as 8 raw bytes, because EXPECT_EQ would fail on a NaN that was
  // restored correctly.
  EXPECT_EQ(std::memcmp(&a.rangeMax, &b.rangeMax, 8), 0);
  EXPECT_EQ(std::memcmp(&a.rangeMin, &b.rangeMin, 8), 0);
  EXPECT_EQ(std::memcmp(&a.storedAverage, &b.storedAverage, 8), 0);
  EXPECT_EQ(a.firstChannel, b.firstChannel);
  EXPECT_EQ(a.secondChannel, b.secondChannel);
  EXPECT_EQ(a.selected, b.selected);
  EXPECT_EQ(a.tagWord, b.tagWord);
  EXPECT_TRUE(sameBuffer(a.spctmR, b.spctmR, a.timePt, a.freqPt));
  EXPECT_TRUE(sameBuffer(a.spctmI, b.spctmI, a.timePt, a.freqPt));
  EXPECT_TRUE(sameBuffer(a.spctmX, b.spctmX, a.timePt, a.freqPt));
  // The backup is walked with its own counts, since it can have another size than the live
  // buffers, for example after a resize.
  EXPECT_TRUE(sameBuffer(a.bkSpctmR, b.bkSpctmR, a.bkTimePt, a.bkFreqPt));
  EXPECT_TRUE(sameBuffer(a.bkSpctmI, b.bkSpctmI, a.bkTimePt, a.bkFreqPt));
  EXPECT_TRUE(sameBuffer(a.bkSpctmX, b.bkSpctmX, a.bkTimePt, a.bkFreqPt));
}

// Body of a record without buffers: three doubles, the channel pair -1 and -1, the two counts and
// three buffer flags, then counts and flags again for the backup. That is 68 + 28 = 96 bytes. Tag,
// version and trailer are left to the caller, because the older version has no trailer.
Bytes emptyBlocks() {
  Bytes b;
  b.f64s({0.0, 0.0, 0.0}).i64(-1).i64(-1).i64(0).i64(0).i32(0).i32(0).i32(0);
  b.i64(0).i64(0).i32(0).i32(0).i32(0);
  return b;
}

}  // namespace

TEST(SpctmChnChnData, NewRecordAndBufferRoutines) {
  CSpctmChnChnDataqv r;
  EXPECT_EQ(r.firstChannel, -1);
  EXPECT_EQ(r.secondChannel, -1);
  EXPECT_TRUE(r.selected);
  EXPECT_EQ(r.spctmR, nullptr);
  // Starting at 7 proves that the 0 comes from the call: without a buffer the counts are still
  // written.
  INT64 t = 7, f = 7;
  EXPECT_EQ(r.getSpctmDataPtr(0, &t, &f), nullptr);
  EXPECT_EQ(t, 0);

  double** b = nullptr;
  // Freeing a null table is allowed and reports 0; a real free reports 1 and nulls the caller's
  // pointer.
  EXPECT_EQ(CSpctmBasicx::freeBufferF2d(3, 3, b), 0);
  EXPECT_EQ(CSpctmBasicx::newBufferF2d(0, 3, true), nullptr);
  b = CSpctmBasicx::newBufferF2d(3, 4, true);
  ASSERT_NE(b, nullptr);
  b[2][3] = 5.0;
  // Cell [1][2] was never written, so its 0.0 shows the clearing asked for by the third argument.
  EXPECT_EQ(b[1][2], 0.0);
  // The row count passed is 0 although the table has 3 rows; the table is still released and the
  // pointer nulled.
  EXPECT_EQ(CSpctmBasicx::freeBufferF2d(0, 4, b), 1);
  EXPECT_EQ(b, nullptr);
}

TEST(SpctmChnChnData, SizingKeepsClearsOrRebuilds) {
  CSpctmChnChnDataqv r;
  fill(r, 2, 3, true, true);
  r.spctmR[1][2] = 42.0;
  // With the same size and no clearing asked for, the values survive, so 42.0 is still there; the
  // next call differs in that flag alone and wipes it.
  ASSERT_EQ(r.checkInitpctmSpace(2, 3, false, 1, 1), 1);
  EXPECT_EQ(r.spctmR[1][2], 42.0);
  ASSERT_EQ(r.checkInitpctmSpace(2, 3, true, 1, 1), 1);
  EXPECT_EQ(r.spctmR[1][2], 0.0);
  // Parts not asked for go; the real buffer stays.
  r.spctmR[0][0] = 3.0;
  ASSERT_EQ(r.checkInitpctmSpace(2, 3, false, 0, 0), 1);
  EXPECT_EQ(r.spctmI, nullptr);
  EXPECT_EQ(r.spctmX, nullptr);
  EXPECT_EQ(r.spctmR[0][0], 3.0);
  // Going from 2 x 3 to 4 x 1 needs new buffers. They start at zero even though clearing was not
  // asked for, so the 3.0 is gone.
  ASSERT_EQ(r.checkInitpctmSpace(4, 1, false, 1, 0), 1);
  EXPECT_EQ(r.spctmR[0][0], 0.0);
  // A count of 0 is refused, but not without effect: the old buffers are released and the counts
  // go to 0 with them.
  EXPECT_EQ(r.checkInitpctmSpace(0, 1, false, 1, 0), 0);
  EXPECT_EQ(r.spctmR, nullptr);
  EXPECT_EQ(r.timePt, 0);

  INT64 t = 0, f = 0;
  fill(r, 2, 3, false, false);
  // Index 3 lies past the three buffers 0 to 2, so the pointer is null, yet the counts are still
  // filled in. A caller has to test the pointer, not the counts.
  EXPECT_EQ(r.getSpctmDataPtr(3, &t, &f), nullptr);
  EXPECT_EQ(t, 2);
  EXPECT_EQ(f, 3);
  EXPECT_EQ(r.verifySpctmData(2, 3, 0, 0), 1);
  // The size fits, but an imaginary buffer is demanded and fill made none, so the check fails.
  EXPECT_EQ(r.verifySpctmData(2, 3, 1, 0), 0);
  EXPECT_EQ(r.verifySpctmData(3, 3, 0, 0), 0);
}

TEST(SpctmChnChnData, BackupRestoreAndResult) {
  CSpctmChnChnDataqv r;
  fill(r, 3, 2, true, false);
  ASSERT_EQ(r.storeData2Backupfile(), 1);
  // The backup mirrors the live buffers: fill made no power/phase buffer, so none is backed up.
  EXPECT_EQ(r.bkSpctmX, nullptr);
  ASSERT_EQ(r.scaleSpctm(4.0, 0), 1);
  // Cell [2][1] held 21.0, and 21 * 4 = 84. The reload below must bring back 21.0 from the backup
  // taken before scaling.
  EXPECT_EQ(r.spctmR[2][1], 84.0);
  ASSERT_EQ(r.reloadRawSpctmDataRIX(), 1);
  EXPECT_EQ(r.spctmR[2][1], 21.0);

  // A backup of another size is taken whole by storeSpctmResult.
  ASSERT_EQ(r.checkInitpctmSpace(1, 2, true, 1, 1), 1);
  r.spctmX[0][1] = 9.0;
  ASSERT_EQ(r.storeSpctmResult(), 1);
  EXPECT_EQ(r.bkTimePt, 1);
  ASSERT_NE(r.bkSpctmX, nullptr);
  EXPECT_EQ(r.bkSpctmX[0][1], 9.0);
  r.spctmX[0][1] = 10.0;
  r.spctmR[0][0] = 7.0;
  ASSERT_EQ(r.storeSpctmResult(), 1);  // same size: the power/phase backup alone
  EXPECT_EQ(r.bkSpctmX[0][1], 10.0);
  // The 0.0 dates from the full copy above, made while the real buffer was still cleared. The live
  // value is 7.0 by now, so the raw backup was left alone.
  EXPECT_EQ(r.bkSpctmR[0][0], 0.0);

  CSpctmChnChnDataqv empty;
  // Without live buffers there is nothing to back up, and without a backup nothing to reload; both
  // calls report 0.
  EXPECT_EQ(empty.storeData2Backupfile(), 0);
  EXPECT_EQ(empty.reloadRawSpctmDataRIX(), 0);
}

TEST(SpctmChnChnData, AddingGridsAndRecords) {
  double r0[2] = {1, 2}, r1[2] = {3, 4}, i0[2] = {5, 6}, i1[2] = {7, 8};
  double* re[2] = {r0, r1};
  double* im[2] = {i0, i1};
  CSpctmChnChnDataqv a;
  ASSERT_EQ(a.addSpctmData2ChannelCWTri(re, im, 2, 2), 1);
  EXPECT_EQ(a.spctmI[1][0], 7.0);
  EXPECT_EQ(a.spctmX, nullptr);
  // Adding the grids also fills the backup, so a later reload has raw data without a separate
  // backup call.
  EXPECT_EQ(a.bkSpctmI[1][1], 8.0);

  CSpctmChnChnDataqv b;
  // An empty record has no size to add into. With false the call is refused; with true the record
  // takes its size from the source.
  EXPECT_EQ(b.addSpctmChnlqv(&a, false), 0);
  ASSERT_EQ(b.addSpctmChnlqv(&a, true), 1);
  ASSERT_EQ(b.addSpctmChnlqv(&a, true), 1);
  // Two additions of the same record sum up: 4 + 4 = 8 here, and 5 + 5 = 10 in the imaginary part.
  EXPECT_EQ(b.spctmR[1][1], 8.0);
  EXPECT_EQ(b.spctmI[0][0], 10.0);

  CSpctmChnChnDataqv other;
  fill(other, 3, 2, false, false);
  EXPECT_EQ(b.addSpctmChnlqv(&other, true), 0);  // another size
  EXPECT_EQ(b.spctmR[1][1], 8.0);

  // The counts of a record with buffers always describe them.
  CSpctmChnChnDataqv fresh;
  EXPECT_EQ(fresh.setParameters(&other), 1);
  EXPECT_EQ(fresh.timePt, 3);
  // b holds 2 x 2 buffers; taking over the counts 3 x 2 would send later loops past the last row.
  // fresh had no buffers, so it could accept them.
  EXPECT_EQ(b.setParameters(&other), 0);
  EXPECT_EQ(b.timePt, 2);
  EXPECT_EQ(fresh.setParameters(nullptr), 0);
}

TEST(SpctmChnChnData, MagnitudePhaseAndPolarity) {
  CSpctmChnChnDataqv r;
  ASSERT_EQ(r.checkInitpctmSpace(1, 2, true, 0, 0), 1);
  r.spctmR[0][0] = -3.0;
  r.spctmR[0][1] = 4.0;
  // The result tells which parts were used: 1 for the real part alone, where the magnitude is |-3|
  // = 3, and 2 with the imaginary part. The power/phase buffer is made on demand, as the sizing
  // above did not ask for it.
  EXPECT_EQ(r.computeMagnitude(), 1);
  EXPECT_EQ(r.spctmX[0][0], 3.0);
  // Clearing is off, so -3 and 4 stay in the real buffer. Together with 4 and 3 both cells give
  // sqrt(9 + 16) = 5.
  ASSERT_EQ(r.checkInitpctmSpace(1, 2, false, 1, 1), 1);
  r.spctmI[0][0] = 4.0;
  r.spctmI[0][1] = 3.0;
  EXPECT_EQ(r.computeMagnitude(), 2);
  EXPECT_EQ(r.spctmX[0][0], 5.0);
  EXPECT_EQ(r.spctmX[0][1], 5.0);

  r.spctmR[0][0] = 0.0;
  r.spctmI[0][0] = 1.0;
  // A real part of 0 with an imaginary part of 1 must give pi / 2 and not fail on a division by
  // zero.
  EXPECT_EQ(r.computePhase(), 2);
  EXPECT_DOUBLE_EQ(r.spctmX[0][0], std::numbers::pi / 2);

  CSpctmChnChnDataqv real;
  ASSERT_EQ(real.checkInitpctmSpace(1, 3, true, 1, 0), 1);
  real.spctmR[0][0] = -2.0;
  real.spctmR[0][1] = 2.0;
  real.spctmR[0][2] = 0.0;
  real.spctmI[0][2] = 5.0;
  // The magnitude gets the sign of the real part: -2 gives -2 and 2 gives 2. The power/phase
  // buffer did not exist before this call.
  ASSERT_EQ(real.setPolarity2Magnitude(1), 1);
  EXPECT_EQ(real.spctmX[0][0], -2.0);
  EXPECT_EQ(real.spctmX[0][1], 2.0);
  // A real part of 0 has no sign: the magnitude stays, it does not turn into NaN.
  EXPECT_EQ(real.spctmX[0][2], 5.0);

  CSpctmChnChnDataqv one;
  ASSERT_EQ(one.checkInitpctmSpace(1, 1, true, 0, 0), 1);
  one.spctmR[0][0] = 1.0;
  EXPECT_EQ(one.computePhase(), 1);
  // Without an imaginary buffer the phase is taken from the real value alone: the arctangent of 1
  // is pi / 4.
  EXPECT_DOUBLE_EQ(one.spctmX[0][0], std::numbers::pi / 4);
}

TEST(SpctmChnChnData, DeviationsAveragesAndRanges) {
  CSpctmChnChnDataqv r;
  ASSERT_EQ(r.checkInitpctmSpace(2, 2, true, 0, 0), 1);
  r.spctmR[0][0] = 1;
  r.spctmR[1][0] = 3;
  r.spctmR[0][1] = -4;
  r.spctmR[1][1] = -4;
  // A count of -1 asks for one slot per frequency, and the number of slots comes back in count.
  // The returned array belongs to the caller, who frees it with delete[].
  INT64 count = -1;
  double* sd = r.getStdR_T1Fn(count);
  ASSERT_NE(sd, nullptr);
  EXPECT_EQ(count, 2);
  // Frequency 0 holds 1 and 3: the mean is 2 and the squared deviations sum to 2. Divided by n = 2
  // this gives 1.0; dividing by n - 1 would give about 1.41.
  EXPECT_EQ(sd[0], 1.0);
  EXPECT_EQ(sd[1], 0.0);
  delete[] sd;
  count = 1;  // both frequencies land in slot 0, the last one wins
  sd = r.getStdR_T1Fn(count);
  EXPECT_EQ(sd[0], 0.0);
  delete[] sd;
  EXPECT_EQ(r.getStdI_T1Fn(count), nullptr);

  EXPECT_EQ(r.getSpctmFreqAverage(0, true, 0), 2.0);
  // Frequency 2 is past the last one, and the average comes back as 0.0. That value alone does not
  // tell a bad index from a true zero mean.
  EXPECT_EQ(r.getSpctmFreqAverage(2, true, 0), 0.0);
  EXPECT_EQ(r.getSpctmFreqAverage(0, false, 0), 0.0);  // the stored average

  double lo = 9, hi = 9;
  ASSERT_EQ(r.getSpctmRange(&lo, &hi, 0, 0), 1);  // nothing computed yet: the cache
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(hi, 0.0);
  // The flag 1 scans the data and refreshes the cached range, here -4 to 3. Calls with 0 return
  // that cache even after the data has changed.
  ASSERT_EQ(r.getSpctmRange(&lo, &hi, 1, 0), 1);
  EXPECT_EQ(lo, -4.0);
  EXPECT_EQ(hi, 3.0);
  r.spctmR[1][0] = 100.0;
  ASSERT_EQ(r.getSpctmRange(&lo, &hi, 0, 0), 1);
  EXPECT_EQ(hi, 3.0);  // still the cached range
  // The absolute range follows the current data even with 0 in that place: the values 1, 100, -4,
  // -4 give 1 to 100.
  ASSERT_EQ(r.getSpctmRangeAbs(&lo, &hi, 0, 0), 1);
  EXPECT_EQ(lo, 1.0);
  EXPECT_EQ(hi, 100.0);
  EXPECT_EQ(r.getSpctmRange(&lo, &hi, 1, 1), 0);  // no imaginary buffer

  // The smallest value in the first frequency of the last time point is found.
  r.spctmR[1][0] = -50.0;
  ASSERT_EQ(r.getSpctmRange(&lo, &hi, 1, 0), 1);
  EXPECT_EQ(lo, -50.0);
}

TEST(SpctmChnChnData, BaselineCutsAndWindows) {
  CSpctmChnChnDataqv r;
  fill(r, 10, 3, false, false);
  // rootStrip(2, 1): the single time point 0 as baseline; its zero frequency gives NaN.
  ASSERT_EQ(r.rootStrip(2, 1, 2.0, 0), 1);
  // The value is divided by the baseline of its own frequency and then scaled: 31 / 1 * 2 = 62.
  EXPECT_EQ(r.spctmR[3][1], 31.0 / 1.0 * 2.0);
  EXPECT_TRUE(std::isnan(r.spctmR[0][0]));
  // Replaces infinities as well as NaN; both arise here from the baseline 0 at frequency 0.
  ASSERT_EQ(r.setSpctmNAN2zero(0), 1);
  EXPECT_EQ(r.spctmR[0][0], 0.0);
  EXPECT_EQ(r.spctmR[5][0], 0.0);  // 50 / 0 was infinite

  fill(r, 10, 3, false, false);
  // A start after the end is no error: the call reports 1 and time 5 keeps its 51.0.
  ASSERT_EQ(r.cutSpctmTimeBlock(7, 3, -1.0, 0), 1);
  EXPECT_EQ(r.spctmR[5][1], 51.0);
  // Bounds outside the data are clipped to times 0 to 9, so the first and last cells are both
  // overwritten.
  ASSERT_EQ(r.cutSpctmTimeBlock(-5, 100, -1.0, 0), 1);
  EXPECT_EQ(r.spctmR[9][2], -1.0);
  EXPECT_EQ(r.spctmR[0][0], -1.0);

  fill(r, 10, 3, false, false);
  ASSERT_EQ(r.cutSpctmFreqBlock(2, 5, 0.0, 0), 1);
  EXPECT_EQ(r.spctmR[4][2], 0.0);
  EXPECT_EQ(r.spctmR[4][1], 41.0);
  // Values outside 10 to 50 become -7: the 1.0 at [0][1] and the 60.0 at [6][0] are replaced.
  ASSERT_EQ(r.cutSpctmDataExtrama(10.0, 50.0, -7.0, 0), 1);
  EXPECT_EQ(r.spctmR[0][1], -7.0);
  EXPECT_EQ(r.spctmR[1][0], 10.0);  // a bound itself stays
  EXPECT_EQ(r.spctmR[6][0], -7.0);

  fill(r, 10, 3, false, false);
  double sum = -1;
  INT64 count = -1;
  // Both frequencies beyond the last: the last frequency over times 2 .. 3.
  EXPECT_EQ(r.getSelectSpctmValueX(2, 3, 7, 9, sum, count, 0), 2);
  EXPECT_EQ(sum, 22.0 + 32.0);
  // A reversed time range selects nothing; count is reset to 0, so the 2 of the call before does
  // not linger.
  EXPECT_EQ(r.getSelectSpctmValueX(4, 3, 0, 2, sum, count, 0), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(r.getSelectSpctmValue(1, 2, 0, 1, 0), (10 + 11 + 20 + 21) / 4.0);
  EXPECT_EQ(r.getSelectSpctmValue(0, 9, 2, 1, 0), 0.0);
  // Both indices are clamped to the grid: time -4 becomes 0 and frequency 99 becomes 2, which
  // holds 2.0.
  EXPECT_EQ(r.getSpctmValue(-4, 99, 0), 2.0);
  ASSERT_EQ(r.normSpctmValue2Shrt(2.0, 1.0, 0), 1);
  // The second argument is subtracted before the first multiplies: (11 - 1) * 2 = 20.
  EXPECT_EQ(r.spctmR[1][1], 20.0);
  ASSERT_EQ(r.normalizeSpctm4FreqX(0.0, 0), 1);
  // Frequency 1 now runs 0, 20 .. 180 over time, with a mean of 90, and the 20 is divided by that.
  EXPECT_DOUBLE_EQ(r.spctmR[1][1], 20.0 / 90.0);
  ASSERT_EQ(r.scaleSpctm(0.0, 0), 1);
  EXPECT_EQ(r.spctmR[9][2], 0.0);
  EXPECT_EQ(r.scaleSpctm(2.0, 3), 0);
  ASSERT_EQ(r.transformSpctm2log(0), 1);
  // The scaling by 0 above left zeros, and their logarithm is infinite. The transform still
  // reports 1, so a caller has to expect infinities.
  EXPECT_TRUE(std::isinf(r.spctmR[0][0]));
}

TEST(SpctmChnChnData, StatisticsOverTimeAndFrequency) {
  CSpctmChnChnDataqv r;
  ASSERT_EQ(r.checkInitpctmSpace(2, 2, true, 0, 0), 1);
  r.spctmR[0][1] = 3.0;
  r.spctmR[1][1] = -4.0;
  double lo, mean, hi, absMean, rms;
  // Takes frequency 1 over time, the values 3 and -4: mean -0.5, mean of the absolute values 3.5,
  // mean square (9 + 16) / 2 = 12.5.
  ASSERT_EQ(r.getStatisticF(0, 1, lo, mean, hi, absMean, rms), 1);
  EXPECT_EQ(lo, -4.0);
  EXPECT_EQ(mean, -0.5);
  EXPECT_EQ(hi, 3.0);
  EXPECT_EQ(absMean, 3.5);
  EXPECT_EQ(rms, std::sqrt(12.5));
  ASSERT_EQ(r.getStatisticT(0, 1, lo, mean, hi, absMean, rms), 1);
  // Here index 1 is a time point, whose values over frequency are 0 and -4.
  EXPECT_EQ(mean, -2.0);
  EXPECT_EQ(r.getStatisticF(0, 2, lo, mean, hi, absMean, rms), 0);
  // A refused index still writes the outputs: they become 0 and do not keep the numbers of the
  // call before.
  EXPECT_EQ(lo, 0.0);
  EXPECT_EQ(rms, 0.0);
  EXPECT_EQ(r.has3Data(), 0);
}

// -------------------------------------------------------------------------------------------
// Record archive

TEST(SpctmChnChnDataFile, NewRecordBytes) {
  CSpctmChnChnDataqv r;
  r.tagWord = 0x1234;
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return r.serializeSpctmCqv(ar); });
  Bytes expected = std::move(Bytes().str("SPCTMCHNLQV").i32(20130517).append(emptyBlocks()).boolean(true).i32(0x1234));
  EXPECT_EQ(bytes, expected.b);
  CSpctmChnChnDataqv back;
  // Set against the stored true, so an archive flag that is not read back shows up.
  back.selected = false;
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serializeSpctmCqv(ar); }), 1);
  expectSameRecord(back, r);
}

TEST(SpctmChnChnDataFile, BufferSectionBytesAndRoundTrip) {
  CSpctmChnChnDataqv r;
  ASSERT_EQ(r.checkInitpctmSpace(2, 1, true, 0, 1), 1);
  r.spctmR[0][0] = 1.5;
  r.spctmR[1][0] = -2.5;
  r.spctmX[1][0] = 8.0;
  r.firstChannel = 3;
  r.secondChannel = 4;
  r.rangeMax = 2.0;
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return r.serializeSpctmCqv(ar); });
  Bytes expected;
  expected.str("SPCTMCHNLQV").i32(20130517).f64s({2.0, 0.0, 0.0}).i64(3).i64(4).i64(2).i64(1);
  expected.i32(1).i32(1).f64(1.5).i32(1).f64(-2.5);  // real: per row a flag and its value
  expected.i32(0);                                   // no imaginary buffer
  expected.i32(1).i32(1).f64(0.0).i32(1).f64(8.0);
  expected.i64(0).i64(0).i32(0).i32(0).i32(0).boolean(true).i32(0);
  EXPECT_EQ(bytes, expected.b);

  ASSERT_EQ(r.storeData2Backupfile(), 1);
  // The NaN goes in after the backup was taken, so live and backup data differ and a mix-up of the
  // two sections would show. The reload below must return the 0.0 of the backup.
  r.spctmX[0][0] = std::nan("");
  r.selected = false;
  const std::vector<BYTE> full = storeWith([&](CArchive& ar) { return r.serializeSpctmCqv(ar); });
  CSpctmChnChnDataqv back;
  ASSERT_EQ(loadWith(full, [&](CArchive& ar) { return back.serializeSpctmCqv(ar); }), 1);
  expectSameRecord(back, r);
  ASSERT_EQ(back.reloadRawSpctmDataRIX(), 1);
  EXPECT_EQ(back.spctmX[0][0], 0.0);
}

TEST(SpctmChnChnDataFile, OldVersionReadsInStepWithoutTrailer) {
  Bytes b;
  // The number after the record is a marker. If the reader took a trailer that this version does
  // not have, it would swallow the marker and the later read would fail.
  b.str("SPCTMCHNLQV").i32(20090726).append(emptyBlocks()).i32(0x7EA7);
  CSpctmChnChnDataqv r;
  r.selected = false;
  r.tagWord = 5;
  int after = 0;
  ASSERT_EQ(loadWith(b.b, [&](CArchive& ar) {
              const int ok = r.serializeSpctmCqv(ar);
              ar >> after;
              return ok;
            }),
            1);
  EXPECT_EQ(after, 0x7EA7);
  EXPECT_FALSE(r.selected);
  EXPECT_EQ(r.tagWord, 5);
}

TEST(SpctmChnChnDataFile, RefusedRecords) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  Bytes headT2F1 = std::move(Bytes().str("SPCTMCHNLQV").i32(20130517).f64s({0, 0, 0}).i64(-1).i64(-1).i64(2).i64(1));
  // The tag is one letter short and the version one too high. The row case promises two rows but
  // flags the second as absent; the size case has 0 time points yet announces a real buffer.
  const Case cases[] = {
      {"tag", Bytes().str("SPCTMCHNLQ").i32(20130517), "This is error in opening channel spectral data!"},
      {"version", Bytes().str("SPCTMCHNLQV").i32(20130518), "This is error in opening channel spectral data!!!?"},
      // A missing row would be walked by every later operation.
      {"row", Bytes(headT2F1).i32(1).i32(1).f64(1).i32(0).f64(0).i32(0).i32(0), "This is error in opening channel spectral data!"},
      {"size", std::move(Bytes().str("SPCTMCHNLQV").i32(20130517).f64s({0, 0, 0}).i64(-1).i64(-1).i64(0).i64(4).i32(1)),
       "This is error in opening channel spectral data!"},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    CSpctmChnChnDataqv r;
    // The record starts with 1 x 1 data, so the null buffer and zero count checked below prove
    // that a refusal inside the body drops the old contents.
    fill(r, 1, 1, false, false);
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return r.serializeSpctmCqv(ar); }), 0) << c.what;
    EXPECT_EQ(boxes.last(), CString(c.message)) << c.what;
    if (std::string(c.what) == "row" || std::string(c.what) == "size") {
      EXPECT_EQ(r.spctmR, nullptr) << c.what;
      EXPECT_EQ(r.timePt, 0) << c.what;
    }
  }
}

TEST(SpctmChnChnDataFile, DamagedRecordsEndCleanly) {
  CSpctmChnChnDataqv r;
  fill(r, 3, 4, true, true);
  ASSERT_EQ(r.storeData2Backupfile(), 1);
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return r.serializeSpctmCqv(ar); });
  MessageBoxRecorder boxes;
  // Runs through each proper prefix of the archive, so the data ends once at each possible byte.
  // The full length is left out, as it would load.
  for (size_t n = 0; n < bytes.size(); ++n) {
    CSpctmChnChnDataqv w;
    int result = -1;
    try {
      result = loadWith(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(n)),
                        [&](CArchive& ar) { return w.serializeSpctmCqv(ar); });
    } catch (const CArchiveException&) {
      // Running out of data may surface as a returned 0 or as an archive exception; both count as
      // a refusal, while the initial -1 would fail the check.
      result = 0;
    }
    EXPECT_EQ(result, 0) << n;
    // Counts never describe buffers that are not there.
    if (w.timePt > 0) {
      EXPECT_NE(w.spctmR, nullptr) << n;
    }
  }
  // Counts far beyond the data are refused before anything is allocated.
  for (const testsupport::Mutant& m : testsupport::makeMutants(bytes, 300, 17, bytes.size())) {
    CSpctmChnChnDataqv w;
    try {
      loadWith(m.bytes, [&](CArchive& ar) { return w.serializeSpctmCqv(ar); });
    } catch (const CArchiveException&) {
    }
    if (w.spctmR) {
      // A damaged archive may still load, so the result is not checked. Each stored value takes 8
      // bytes, so a real buffer cannot need more than the archive holds: 3 x 4 values are 96
      // bytes.
      EXPECT_LE(static_cast<size_t>(w.timePt * w.freqPt) * sizeof(double), bytes.size()) << m.what;
    }
  }
}
