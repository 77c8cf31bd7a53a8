// Channel-pair value series: allocation, backup, value operations and the form "MMATRIX1DX".
#include "analysis/channel_coherence/WavChnlChnlData.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// The storage is requested without clearing because each element is written right after. A failed
// ASSERT leaves this helper only, not the test that called it.
void setValues(CWavChnlChnlDataqv& s, std::vector<double> v) {
  ASSERT_NE(s.checkInitData(static_cast<INT64>(v.size()), false), nullptr);
  for (size_t i = 0; i < v.size(); ++i) s.data[i] = v[i];
}

// The calls chain on a temporary, so its content is moved into the returned value before the
// temporary is destroyed.
Bytes head() { return std::move(Bytes().str("MMATRIX1DX").i32(20120222)); }

}  // namespace

TEST(WavChnlChnlData, NewSeriesAndAllocation) {
  CWavChnlChnlDataqv s;
  EXPECT_EQ(s.getSize(), 0);
  EXPECT_EQ(s.getData(), nullptr);
  EXPECT_EQ(s.combineCode, 1);
  EXPECT_EQ(s.getValueMax(), 0.0);
  EXPECT_EQ(s.allValueNonZero(), 0);
  double lo = 1, mean = 1, hi = 1;
  EXPECT_EQ(s.getDataRange(lo, mean, hi), 0);
  EXPECT_EQ(lo, 0.0);

  double* first = s.checkInitData(5, true);
  ASSERT_NE(first, nullptr);
  first[3] = 2.0;
  // The same size reuses the array and clears it; pointers held by callers stay valid.
  EXPECT_EQ(s.checkInitData(5, true), first);
  EXPECT_EQ(first[3], 0.0);

  setValues(s, {1, 2, 3, 4});
  s.current = 3;
  ASSERT_EQ(s.resize(2), 1);
  EXPECT_EQ(s.getSize(), 2);
  EXPECT_EQ(s.data[1], 2.0);
  // Shrinking from four values to two keeps the first ones, but position 3 no longer exists, so
  // current returns to 0.
  EXPECT_EQ(s.current, 0);
  // A size of 0 counts as success and frees the values.
  ASSERT_EQ(s.resize(0), 1);
  EXPECT_EQ(s.getData(), nullptr);

  setValues(s, {5, 6, 7});
  // The source lies inside the array being replaced, so the old storage may be freed only after
  // the copy: 5, 6, 7 becomes 6, 7.
  ASSERT_EQ(s.copy2Mtx(s.data + 1, 2), 1);  // a part of itself
  EXPECT_EQ(s.getSize(), 2);
  EXPECT_EQ(s.data[0], 6.0);
  auto* adopted = new double[3]{1, 1, 1};
  // The series adopts the array without copying it, so it must have been allocated with new[].
  ASSERT_EQ(s.setData(adopted, 3), 1);
  EXPECT_EQ(s.getData(), adopted);
  double* taken = s.getData();
  // The opposite of setData: the series forgets the array without freeing it, which is why the
  // test deletes it. The pointer has to be fetched before this call.
  ASSERT_EQ(s.deRefData(), 1);
  EXPECT_EQ(s.getSize(), 0);
  delete[] taken;

  // A copy holds its own values.
  setValues(s, {8, 9});
  s.rowChannel = 4;
  CWavChnlChnlDataqv copy(s);
  copy.data[0] = -1.0;
  EXPECT_EQ(s.data[0], 8.0);
  EXPECT_EQ(copy.rowChannel, 4);
}

TEST(WavChnlChnlData, BackupAndRestore) {
  CWavChnlChnlDataqv s;
  EXPECT_EQ(s.bkDataIn(), 0);
  setValues(s, {1, 2, 3, 4, 5});
  ASSERT_EQ(s.bkDataIn(), 1);
  // Drops the working values but not the backup, which the next call restores from.
  s.cleanData();
  ASSERT_EQ(s.bkDataInOut(), 1);
  EXPECT_EQ(s.getSize(), 5);
  EXPECT_EQ(s.data[4], 5.0);
  s.data[4] = -1.0;
  s.current = 7;
  ASSERT_EQ(s.bkDataInOut(), 1);
  EXPECT_EQ(s.data[4], 5.0);
  // Position 7 lies beyond the five restored values and is pulled back to the last index, 4.
  EXPECT_EQ(s.current, 4);
  ASSERT_EQ(s.cleanbkData(), 1);
  EXPECT_EQ(s.bkDataInOut(), 0);
}

TEST(WavChnlChnlData, ValueOperations) {
  CWavChnlChnlDataqv s;
  setValues(s, {1, -3});
  // The divisor is the square root of the summed magnitudes: sqrt(1 + 3) = 2.
  ASSERT_EQ(s.normSumSqrt(), 1);
  EXPECT_EQ(s.data[0], 0.5);
  EXPECT_EQ(s.data[1], -1.5);
  setValues(s, {0, 0});
  // Zeros would give a divisor of 0, so the call is refused.
  EXPECT_EQ(s.normSumSqrt(), 0);
  EXPECT_EQ(s.allValueNonZero(), 0);

  setValues(s, {1, 0, 3});
  // The index is the power: 1 + 0 * 2 + 3 * 4 = 13.
  EXPECT_EQ(s.polynmlEval(2.0), 13.0);
  setValues(s, {3, -4});
  double v[6];
  ASSERT_EQ(s.getStatistic(v[0], v[1], v[2], v[3], v[4], v[5]), 1);
  // For 3 and -4: minimum, mean and maximum come first; the last two are the mean magnitude 3.5
  // and the RMS, sqrt((9 + 16) / 2).
  const double expected[6] = {-4, -0.5, 3, -0.5, 3.5, std::sqrt(12.5)};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(v[k], expected[k]) << k;

  setValues(s, {1, -7, 3, 6});
  // The range is clamped to the series: (1 - 7 + 3 + 6) / 4 = 0.75.
  EXPECT_EQ(s.getSelectDataMean(-5, 99, 0), 0.75);
  // Mode 1 picks the value of largest magnitude and keeps its sign.
  EXPECT_EQ(s.getSelectDataMean(0, 3, 1), -7.0);
  // A range that runs backwards gives 0, and so does mode 2 on the next line.
  EXPECT_EQ(s.getSelectDataMean(3, 1, 0), 0.0);
  EXPECT_EQ(s.getSelectDataMean(0, 3, 2), 0.0);
  EXPECT_EQ(s.getValueMax(), 6.0);
  setValues(s, {2, -2});
  EXPECT_EQ(s.getSelectDataMean(0, 1, 1), -2.0);  // a tie gives the smaller
  // NaN compares unequal to 0 and so does not count as a zero.
  setValues(s, {std::nan(""), 1});
  EXPECT_EQ(s.allValueNonZero(), 1);
}

TEST(WavChnlChnlDataFile, RecordBytesAndRoundTrip) {
  CWavChnlChnlDataqv s;
  setValues(s, {1.5, -2.0});
  ASSERT_EQ(s.bkDataIn(), 1);
  // Changed after the backup, so the two stored blocks differ (4.0 and 1.5) and a mix-up between
  // them would show.
  s.data[0] = 4.0;
  s.current = 1;
  s.rowChannel = 12;
  s.colChannel = 30;
  s.combineCode = 3;
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return s.serialize(ar); });
  // After tag and version come current, row channel, column channel and the 16-bit combine code,
  // followed by count, flag and values, first for the data and then for the backup.
  EXPECT_EQ(bytes, head().i64(1).i64(12).i64(30).u16(3).i64(2).i32(1).f64s({4.0, -2.0}).i64(2).i32(1).f64s({1.5, -2.0}).b);
  CWavChnlChnlDataqv back;
  setValues(back, {9});
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return back.serialize(ar); }), bytes);

  // Without values: the flag is 0, and the count comes back as stored.
  CWavChnlChnlDataqv none;
  none.count = 0;
  const std::vector<BYTE> empty = storeWith([&](CArchive& ar) { return none.serialize(ar); });
  EXPECT_EQ(empty, head().i64(0).i64(0).i64(0).u16(1).i64(0).i32(0).i64(0).i32(0).b);
  const Bytes counted = head().i64(0).i64(0).i64(0).u16(1).i64(6).i32(0).i64(0).i32(0);
  ASSERT_EQ(loadWith(counted.b, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  // A size of 6 with a null pointer is a possible state after loading, so code must test getData()
  // and not rely on getSize().
  EXPECT_EQ(back.getSize(), 6);
  EXPECT_EQ(back.getData(), nullptr);
}

TEST(WavChnlChnlDataFile, ShortAndWrongRecords) {
  MessageBoxRecorder boxes;
  CWavChnlChnlDataqv s;
  // The backup cut short is kept as far as it goes.
  const Bytes shortBackup = head().i64(0).i64(0).i64(0).u16(1).i64(1).i32(1).f64(3).i64(3).i32(1).f64(8);
  // The backup announces three values but holds one; the load still succeeds, and bkCount is
  // corrected to 1.
  ASSERT_EQ(loadWith(shortBackup.b, [&](CArchive& ar) { return s.serialize(ar); }), 1);
  EXPECT_EQ(s.bkCount, 1);
  EXPECT_EQ(s.bkData[0], 8.0);
  // Values cut short: refused before they are allocated; the header read before them stays.
  const Bytes shortValues = head().i64(2).i64(7).i64(9).u16(4).i64(3).i32(1).f64(3);
  EXPECT_EQ(loadWith(shortValues.b, [&](CArchive& ar) { return s.serialize(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("Read Cxc data error!?"));
  EXPECT_EQ(s.getData(), nullptr);
  EXPECT_EQ(s.getSize(), 0);
  EXPECT_EQ(s.bkData, nullptr);  // released with the values
  EXPECT_EQ(s.rowChannel, 7);
  EXPECT_EQ(s.colChannel, 9);
  EXPECT_EQ(s.combineCode, 4);
  EXPECT_EQ(s.current, 2);
  // A wrong version or tag changes nothing: the values and the backup stay.
  CWavChnlChnlDataqv kept;
  setValues(kept, {1.0, 2.0});
  ASSERT_EQ(kept.bkDataIn(), 1);
  kept.rowChannel = 5;
  // First a later version under the right tag, then the right version under a foreign tag. Each
  // gives its own message, checked in this order below.
  for (const Bytes& wrong : {Bytes().str("MMATRIX1DX").i32(20120228), Bytes().str("MMATRIX2DX").i32(20120222)}) {
    EXPECT_EQ(loadWith(wrong.b, [&](CArchive& ar) { return kept.serialize(ar); }), 0);
    ASSERT_EQ(kept.getSize(), 2);
    ASSERT_NE(kept.getData(), nullptr);
    EXPECT_EQ(kept.getData()[1], 2.0);
    EXPECT_EQ(kept.bkCount, 2);
    EXPECT_EQ(kept.rowChannel, 5);
  }
  EXPECT_EQ(boxes.texts().at(boxes.count() - 2), CString("MMatrix1D format error!"));
  EXPECT_EQ(boxes.last(), CString("Unknown MMatrix1D file!"));
  // A backup that is present but empty fails after the values, which stay.
  const Bytes noBackup = head().i64(0).i64(0).i64(0).u16(1).i64(1).i32(1).f64(6).i64(2).i32(1);
  EXPECT_EQ(loadWith(noBackup.b, [&](CArchive& ar) { return s.serialize(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("Read back up data error!?"));
  ASSERT_EQ(s.getSize(), 1);
  EXPECT_EQ(s.getData()[0], 6.0);
  EXPECT_EQ(s.bkData, nullptr);
}
