// Summaries of cross-channel spectra: sizing, clean-up and the archive "SUMCCSPCTMDATA".
#include "analysis/spectrum_cc/SumCCSpctmData.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

// The tail of a stored summary with nothing in it: the valid mark, the record count, nine doubles
// and three 64-bit integers, in the order the round-trip test writes them with values.
Bytes zeroStatistics() {
  Bytes b;
  b.i32(0).i64(0);
  for (int k = 0; k < 9; ++k) b.f64(0.0);
  return std::move(b.i64(0).i64(0).i64(0));
}

}  // namespace

// A summary has six grids, and an index past them gives null. Sizing keeps the grids at the same
// size, zeroes them at another and frees them at a size of 0.
TEST(SumCCSpctmData, SizingCleaningAndReset) {
  CSumCCSpctmDataqv s;
  ASSERT_EQ(s.checkInit(2, 3), 1);
  for (int k = 0; k < 6; ++k) ASSERT_NE(s.grid(k), nullptr) << k;
  EXPECT_EQ(s.grid(6), nullptr);
  s.gridMean[1][2] = 4.0;
  ASSERT_EQ(s.checkInit(2, 3), 1);
  EXPECT_EQ(s.gridMean[1][2], 4.0);  // kept at the same size
  ASSERT_EQ(s.checkInit(2, 4), 1);
  EXPECT_EQ(s.gridMean[1][2], 0.0);
  EXPECT_EQ(s.checkInit(0, 4), 0);
  EXPECT_EQ(s.gridMin, nullptr);

  s.absMax = 5.0;
  s.absMin = 1.0;
  s.spareValue = 2.0;
  s.spareInt2 = 9;
  s.valid = 1;
  s.allRms = 3.0;
  // Cleaning spares absMax, absMin and spareValue but clears the other statistics checked here.
  // Only the reset that follows brings absMax to 0 too.
  ASSERT_EQ(s.cleanAll(), 1);
  EXPECT_EQ(s.absMax, 5.0);
  EXPECT_EQ(s.absMin, 1.0);
  EXPECT_EQ(s.spareValue, 2.0);
  EXPECT_EQ(s.spareInt2, 0);
  EXPECT_EQ(s.valid, 0);
  EXPECT_EQ(s.allRms, 0.0);
  ASSERT_EQ(s.reset(), 1);
  EXPECT_EQ(s.absMax, 0.0);
}

TEST(SumCCSpctmDataFile, EmptySummaryBytes) {
  CSumCCSpctmDataqv s;
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return s.serializeSumCCD(ar); });
  Bytes expected;
  expected.str("SUMCCSPCTMDATA").i32(20130514).i64(0).i64(0);
  // Each absent grid is stored as a single 0 flag, so an empty summary still has six of them.
  for (int k = 0; k < 6; ++k) expected.i32(0);
  expected.append(zeroStatistics());
  EXPECT_EQ(bytes, expected.b);
}

TEST(SumCCSpctmDataFile, GridsAndStatisticsRoundTrip) {
  CSumCCSpctmDataqv s;
  ASSERT_EQ(s.checkInit(2, 3), 1);
  // The value names its place: 100 x grid + 10 x row + column. A swapped grid, row or column would
  // therefore change the bytes.
  for (int k = 0; k < 6; ++k)
    for (int t = 0; t < 2; ++t)
      for (int f = 0; f < 3; ++f) s.grid(k)[t][f] = 100.0 * k + 10.0 * t + f;
  s.valid = 1;
  s.recordCount = 9;
  s.allMin = -1;
  s.allMean = 0.25;
  s.allMax = 7;
  s.allPos = 3;
  s.allNeg = -2;
  s.allRms = 4;
  s.absMax = 8;
  s.spareValue = 0.5;
  s.absMin = 0.125;
  s.spareInt1 = 1;
  s.spareInt2 = 2;
  s.spareInt3 = 3;
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return s.serializeSumCCD(ar); });
  Bytes expected;
  expected.str("SUMCCSPCTMDATA").i32(20130514).i64(2).i64(3);
  for (int k = 0; k < 6; ++k) {
    expected.i32(1);
    for (int t = 0; t < 2; ++t)
      for (int f = 0; f < 3; ++f) expected.f64(100.0 * k + 10.0 * t + f);
  }
  // The doubles are allMin, allMean, allMax, allPos, allNeg, allRms, absMax, spareValue and
  // absMin. The three spare integers are stored in reverse, spareInt3 first.
  expected.i32(1).i64(9).f64s({-1, 0.25, 7, 3, -2, 4, 8, 0.5, 0.125}).i64(3).i64(2).i64(1);
  EXPECT_EQ(bytes, expected.b);

  CSumCCSpctmDataqv back;
  // The target already has grids of another size, so the load has to replace them.
  ASSERT_EQ(back.checkInit(5, 5), 1);
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serializeSumCCD(ar); }), 1);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return back.serializeSumCCD(ar); }), bytes);
  // Grid 5, row 1, column 2: 500 + 10 + 2 = 512. Sizing to 2 x 3 afterwards keeps it, which shows
  // that the loaded counts match the loaded grids.
  EXPECT_EQ(back.gridRms[1][2], 512.0);
  ASSERT_EQ(back.checkInit(2, 3), 1);
  EXPECT_EQ(back.gridRms[1][2], 512.0);
}

// A body with the older format number is accepted but its contents are not kept. It still has to
// be read to its last byte, as whatever follows in the archive is read from there.
TEST(SumCCSpctmDataFile, OldBodyIsReadInStepAndDropped) {
  Bytes b;
  b.str("SUMCCSPCTMDATA").i32(20111222).i32(3);
  for (int k = 0; k < 10; ++k) b.f64(k);
  b.i64(2).i64(2);
  // In this layout each row has a flag of its own behind the grid's flag.
  b.i32(1).i32(1).f64s({1, 2}).i32(0);  // a grid with its second row absent
  b.i32(0);
  b.i32(1).i32(1).f64s({3, 4}).i32(1).f64s({5, 6});
  b.i64(2).i32(1).u32(7).f64(0.5).u32(8).f64(0.25);
  // A marker behind the body: it comes out intact only if the loader consumed exactly the bytes of
  // the summary.
  b.i32(0x5EA7);
  CSumCCSpctmDataqv s;
  ASSERT_EQ(s.checkInit(1, 1), 1);
  int after = 0;
  ASSERT_EQ(loadWith(b.b, [&](CArchive& ar) {
              const int ok = s.serializeSumCCD(ar);
              ar >> after;
              return ok;
            }),
            1);
  EXPECT_EQ(after, 0x5EA7);
  // The 1 x 1 grids made before the load are gone as well, and the count is 0.
  EXPECT_EQ(s.gridMin, nullptr);
  EXPECT_EQ(s.timePt, 0);
}

TEST(SumCCSpctmDataFile, RefusedAndDamagedSummaries) {
  MessageBoxRecorder boxes;
  CSumCCSpctmDataqv s;
  // A wrong tag and an unknown format number are refused with a text of their own and a result of
  // 0, not with an exception.
  EXPECT_EQ(loadWith(Bytes().str("SUMCCSPCTMDATX").i32(20130514).b, [&](CArchive& ar) { return s.serializeSumCCD(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("The opened file is not trial data or corrupted!"));
  EXPECT_EQ(loadWith(Bytes().str("SUMCCSPCTMDATA").i32(20130515).b, [&](CArchive& ar) { return s.serializeSumCCD(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("Wrong SumCCSpctmData09Fileformat!!?"));

  // A grid of a huge stored size is refused before it is allocated.
  Bytes huge;
  // 2^20 rows of 2^20 doubles would take 2^43 bytes, while a single double follows in the archive.
  huge.str("SUMCCSPCTMDATA").i32(20130514).i64(1LL << 20).i64(1LL << 20).i32(1).f64(1.0);
  EXPECT_THROW(loadWith(huge.b, [&](CArchive& ar) { return s.serializeSumCCD(ar); }), CArchiveException);
  EXPECT_EQ(s.gridMin, nullptr);

  CSumCCSpctmDataqv full;
  ASSERT_EQ(full.checkInit(2, 2), 1);
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return full.serializeSumCCD(ar); });
  // The stored summary is cut at each length short of the whole. A load may return 0 or throw
  // CArchiveException, but it must not report success.
  for (size_t n = 0; n < bytes.size(); ++n) {
    CSumCCSpctmDataqv w;
    try {
      EXPECT_EQ(loadWith(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(n)),
                         [&](CArchive& ar) { return w.serializeSumCCD(ar); }),
                0);
    } catch (const CArchiveException&) {
    }
  }
}
