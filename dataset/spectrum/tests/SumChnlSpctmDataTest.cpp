/*
 * Checks a record of six optional planes over one time by frequency grid plus a block of
 * statistics, first in memory and then through an archive. The memory tests follow what checkInit,
 * clean and _cleanSpctmGlobeRange free, zero or keep. The archive tests run serialSumChnl both
 * ways against bytes spelled out field by field, so a symmetric mistake in writing and reading
 * cannot cancel itself out. Older record versions, failed allocations and refused or cut records
 * are only loaded, and there the message boxes are checked along with the result.
 */
#include "dataset/spectrum/SumChnlSpctmData.h"

#include "afx/Archive.h"
#include "dataset/spectrum/tests/SpectrumBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using spectrumtest::Bytes;

namespace {

// The length comes from the grid stored in s, so call this only while m_timePt and m_freqPt
// describe the allocated plane. A null plane gives an empty vector, which keeps "not allocated"
// distinct from "all zeros".
std::vector<double> plane(const CSumChnlSpctmData& s, int k) {
  const double* p = s.m_pPlane[k];
  if (!p) return {};
  return std::vector<double>(p, p + s.m_timePt * s.m_freqPt);
}

// Each field gets its own offset from base, so that swapped fields show up in a comparison. With
// base 100 the maximum is 101, the RMS 106, m_further 110 to 112 and m_more 120 to 122.
void setStats(CSumChnlSpctmData& s, double base) {
  s.m_computed = 1;
  s.m_chnlCount = static_cast<INT64>(base);
  s.m_max = base + 1;
  s.m_mean = base + 2;
  s.m_min = base + 3;
  s.m_positiveMean = base + 4;
  s.m_negativeMean = base + 5;
  s.m_rms = base + 6;
  for (int k = 0; k < 3; ++k) {
    s.m_further[k] = base + 10 + k;
    s.m_more[k] = base + 20 + k;
  }
}

int load(CSumChnlSpctmDataqv& s, const std::vector<BYTE>& bytes, ULONGLONG* remaining = nullptr) {
  return spectrumtest::loadWith(bytes, [&](CArchive& ar) {
    const int r = s.serialSumChnl(ar);
    // Read here because the archive is only at hand inside the callback. When serialSumChnl
    // throws, the caller's value stays as it was.
    if (remaining) *remaining = ar.GetRemaining();
    return r;
  });
}

}  // namespace

TEST(CSumChnlSpctmData, CheckInitKeepsPlanesOfTheSameGrid) {
  CSumChnlSpctmDataqv s;
  ASSERT_EQ(s.checkInit(2, 3), 1);
  for (int k = 0; k < CSumChnlSpctmData::kPlaneCount; ++k) {
    EXPECT_EQ(plane(s, k), std::vector<double>(6, 0.0)) << k;
  }
  s.m_pPlane[CSumChnlSpctmData::kRms][5] = 4;
  setStats(s, 100);
  ASSERT_EQ(s.checkInit(2, 3), 1);
  EXPECT_EQ(s.m_pPlane[CSumChnlSpctmData::kRms][5], 4);
  EXPECT_EQ(s.m_chnlCount, 100);
  // 3 x 2 holds six values just like 2 x 3, so comparing totals would not be enough: a changed
  // shape has to zero the planes and the statistics.
  ASSERT_EQ(s.checkInit(3, 2), 1);
  EXPECT_EQ(plane(s, CSumChnlSpctmData::kRms), std::vector<double>(6, 0.0));
  EXPECT_EQ(s.m_chnlCount, 0);
  // A zero dimension is refused, and the planes of the earlier grid are gone afterwards.
  EXPECT_EQ(s.checkInit(0, 2), 0);
  EXPECT_EQ(s.m_pPlane[0], nullptr);
  // 2^40 times 2^40 is 2^80, beyond INT64. The size has to be refused before a wrapped product
  // reaches an allocation, and the grid is left at zero.
  EXPECT_EQ(s.checkInit(INT64(1) << 40, INT64(1) << 40), 0);
  EXPECT_EQ(s.m_timePt, 0);
  EXPECT_EQ(s.m_pPlane[0], nullptr);
}

TEST(CSumChnlSpctmData, CleanKeepsOnlyTheFirstGroupOfFurtherValues) {
  CSumChnlSpctmDataqv s;
  ASSERT_EQ(s.checkInit(1, 1), 1);
  setStats(s, 50);
  EXPECT_EQ(s.clean(), 1);
  EXPECT_EQ(s.m_timePt, 0);
  EXPECT_EQ(s.m_freqPt, 0);
  EXPECT_EQ(s.m_pPlane[3], nullptr);
  EXPECT_EQ(s.m_computed, 0);
  EXPECT_EQ(s.m_chnlCount, 0);
  for (double v : {s.m_max, s.m_mean, s.m_min, s.m_positiveMean, s.m_negativeMean, s.m_rms}) {
    EXPECT_EQ(v, 0);
  }
  // setStats put 50 + 10 + 2 = 62 here. m_further outlives clean while m_more is zeroed, so a
  // reused object still carries the old m_further values.
  EXPECT_EQ(s.m_further[2], 62);
  EXPECT_EQ(s.m_more[0], 0);
  EXPECT_EQ(s.m_more[2], 0);
}

TEST(CSumChnlSpctmData, GlobeRangeCleanFreesOnlyMinimumMeanAndMaximum) {
  CSumChnlSpctmDataqv s;
  ASSERT_EQ(s.checkInit(1, 2), 1);
  EXPECT_EQ(s._cleanSpctmGlobeRange(), 1);
  EXPECT_EQ(s.m_pPlane[CSumChnlSpctmData::kMin], nullptr);
  EXPECT_EQ(s.m_pPlane[CSumChnlSpctmData::kMean], nullptr);
  EXPECT_EQ(s.m_pPlane[CSumChnlSpctmData::kMax], nullptr);
  EXPECT_NE(s.m_pPlane[CSumChnlSpctmData::kPositive], nullptr);
  EXPECT_NE(s.m_pPlane[CSumChnlSpctmData::kRms], nullptr);
  // The grid outlives the three freed planes, so a non-zero grid does not imply that a given plane
  // exists.
  EXPECT_EQ(s.m_timePt, 1);
}

namespace {

// Minimum and RMS planes on a 1 x 2 grid, every statistic distinct.
void fillForArchive(CSumChnlSpctmDataqv& s) {
  // ASSERT_EQ needs a void function and leaves only this helper on failure; the calling test would
  // carry on.
  ASSERT_EQ(s.checkInit(1, 2), 1);
  for (int k : {1, 2, 3, 4}) {
    delete[] s.m_pPlane[k];
    // Null is what marks a plane as absent, here and in plane(), so the freed pointer must not be
    // left behind.
    s.m_pPlane[k] = nullptr;
  }
  s.m_pPlane[0][0] = -3;
  s.m_pPlane[0][1] = -4;
  s.m_pPlane[5][0] = 0.5;
  s.m_pPlane[5][1] = 1.5;
  s.m_computed = 1;
  s.m_chnlCount = 17;
  s.m_min = -9;
  s.m_mean = 0.125;
  s.m_max = 8;
  s.m_positiveMean = 2.5;
  s.m_negativeMean = -1.5;
  s.m_rms = 3.25;
  s.m_further[0] = 31;
  s.m_further[1] = 32;
  s.m_further[2] = 33;
  s.m_more[0] = 41;
  s.m_more[1] = 42;
  s.m_more[2] = 43;
}

// The current layout: tag, version, the two grid sizes, then per plane a flag followed by its
// samples when the flag is 1. The statistics come last, with minimum, mean and maximum in that
// order, unlike the order in setStats.
std::vector<BYTE> currentFixture() {
  Bytes f;
  f.str("SUMCHNLQV").i32(20131220).i64(1).i64(2);
  f.i32(1).f64s({-3, -4}).i32(0).i32(0).i32(0).i32(0).i32(1).f64s({0.5, 1.5});
  f.i32(1).i64(17).f64s({-9, 0.125, 8}).f64s({2.5, -1.5, 3.25}).f64s({31, 32, 33});
  // m_more is stored back to front: 41, 42, 43 in memory become 43, 42, 41 in the archive.
  // m_further is stored in its memory order.
  f.f64s({43, 42, 41});
  return f.b;
}

}  // namespace

TEST(CSumChnlSpctmData09File, CurrentRecordMatchesTheFixture) {
  CSumChnlSpctmDataqv s;
  fillForArchive(s);
  int result = 0;
  EXPECT_EQ(spectrumtest::storeWith([&](CArchive& ar) { return s.serialSumChnl(ar); }, &result),
            currentFixture());
  EXPECT_EQ(result, 1);

  CSumChnlSpctmDataqv back;
  // The target starts with a larger grid, all planes allocated and other statistics, so whatever
  // the load fails to replace or free shows up below.
  ASSERT_EQ(back.checkInit(3, 3), 1);
  setStats(back, 100);
  // A non-zero start proves that the count was really taken, and the 0 after it that the record
  // was consumed to its last byte.
  ULONGLONG remaining = 99;
  ASSERT_EQ(load(back, currentFixture(), &remaining), 1);
  EXPECT_EQ(remaining, 0u);
  EXPECT_EQ(back.m_timePt, 1);
  EXPECT_EQ(back.m_freqPt, 2);
  EXPECT_EQ(plane(back, 0), (std::vector<double>{-3, -4}));
  for (int k : {1, 2, 3, 4}) EXPECT_EQ(back.m_pPlane[k], nullptr) << k;
  EXPECT_EQ(plane(back, 5), (std::vector<double>{0.5, 1.5}));
  EXPECT_EQ(back.m_computed, 1);
  EXPECT_EQ(back.m_chnlCount, 17);
  EXPECT_EQ(back.m_min, -9);
  EXPECT_EQ(back.m_mean, 0.125);
  EXPECT_EQ(back.m_max, 8);
  EXPECT_EQ(back.m_positiveMean, 2.5);
  EXPECT_EQ(back.m_negativeMean, -1.5);
  EXPECT_EQ(back.m_rms, 3.25);
  EXPECT_EQ(back.m_further[0], 31);
  EXPECT_EQ(back.m_further[2], 33);
  EXPECT_EQ(back.m_more[0], 41);
  EXPECT_EQ(back.m_more[2], 43);
}

TEST(CSumChnlSpctmData09File, NeverAllocatedWritesSixZeroFlags) {
  CSumChnlSpctmDataqv s;
  // The grid is set by hand without checkInit, giving dimensions with no planes behind them. Both
  // sizes must still be written and come back.
  s.m_timePt = 4;
  s.m_freqPt = 5;
  setStats(s, 7);
  const auto bytes = spectrumtest::storeWith([&](CArchive& ar) { return s.serialSumChnl(ar); });
  Bytes f;
  f.str("SUMCHNLQV").i32(20131220).i64(4).i64(5);
  for (int k = 0; k < 6; ++k) f.i32(0);
  // From base 7: minimum 10, mean 9, maximum 8, then 11, 12, 13 for positive, negative and RMS, 17
  // to 19 for m_further, and 27 to 29 reversed for m_more.
  f.i32(1).i64(7).f64s({10, 9, 8, 11, 12, 13, 17, 18, 19, 29, 28, 27});
  EXPECT_EQ(bytes, f.b);
  CSumChnlSpctmDataqv back;
  ASSERT_EQ(load(back, bytes), 1);
  EXPECT_EQ(back.m_timePt, 4);
  EXPECT_EQ(back.m_rms, 13);
  for (double* p : back.m_pPlane) EXPECT_EQ(p, nullptr);
}

TEST(CSumChnlSpctmData09File, OlderVersions) {
  // 20120725: planes as flag and block, dropped; statistics of today's form.
  Bytes v0725;
  v0725.str("SUMCHNLQV").i32(20120725).i64(2).i64(1);
  v0725.i32(1).f64s({1, 2}).i32(0).i32(0).i32(0).i32(0).i32(1).f64s({3, 4});
  v0725.i32(1).i64(6).f64s({-5, 0.5, 5, 1.5, -2.5, 3.5, 71, 72, 73, 83, 82, 81});
  // 20120423: planes with row flags; statistics without positive, negative and RMS.
  Bytes v0423;
  v0423.str("SUMCHNLQV").i32(20120423).i64(2).i64(1);
  // With two rows of one value, plane 0 has its first row present (1) and its second absent. The
  // next four zeros are the flags of planes 1 to 4, and plane 5 has only its second row (4).
  v0423.i32(1).i32(1).f64(1).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1).i32(0).i32(1).f64(4);
  // Nine doubles instead of twelve; a reader expecting today's form would take 71, 72, 73 for the
  // three missing means.
  v0423.i32(1).i64(6).f64s({-5, 0.5, 5, 71, 72, 73, 83, 82, 81});
  struct Case {
    const char* name;
    Bytes rec;
    int result;
    double positiveMean, negativeMean, rms;
  } cases[] = {
      {"20120725", v0725, 1, 1.5, -2.5, 3.5},
      {"20120423", v0423, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CSumChnlSpctmDataqv s;
    ASSERT_EQ(s.checkInit(1, 1), 1);
    // Positive mean, negative mean and RMS start at 104, 105 and 106, so the zeros expected for
    // 20120423 show that the load resets what that record does not hold.
    setStats(s, 100);
    ULONGLONG remaining = 99;
    EXPECT_EQ(load(s, c.rec.b, &remaining), c.result) << c.name;
    EXPECT_EQ(remaining, 0u) << c.name;
    // A result of 0 does not mean that nothing was read: the 20120423 record is consumed to its
    // end and its statistics are taken over, yet it is reported as unsupported.
    if (c.result == 0) {
      ASSERT_EQ(boxes.count(), 1u) << c.name;
      EXPECT_EQ(boxes.last(), "Old file format is not supported!");
    } else {
      EXPECT_EQ(boxes.count(), 0u) << c.name;
    }
    EXPECT_EQ(s.m_timePt, 2) << c.name;
    EXPECT_EQ(s.m_freqPt, 1) << c.name;
    for (double* p : s.m_pPlane) EXPECT_EQ(p, nullptr) << c.name;
    EXPECT_EQ(s.m_computed, 1) << c.name;
    EXPECT_EQ(s.m_chnlCount, 6) << c.name;
    EXPECT_EQ(s.m_min, -5) << c.name;
    EXPECT_EQ(s.m_mean, 0.5) << c.name;
    EXPECT_EQ(s.m_max, 5) << c.name;
    EXPECT_EQ(s.m_positiveMean, c.positiveMean) << c.name;
    EXPECT_EQ(s.m_negativeMean, c.negativeMean) << c.name;
    EXPECT_EQ(s.m_rms, c.rms) << c.name;
    EXPECT_EQ(s.m_further[0], 71) << c.name;
    EXPECT_EQ(s.m_further[2], 73) << c.name;
    EXPECT_EQ(s.m_more[0], 81) << c.name;
    EXPECT_EQ(s.m_more[2], 83) << c.name;
  }
}

// A scratch row that cannot be allocated while an old plane is dropped is said once, by the
// allocation itself, for the plane of flag and block and for the plane of row flags.
TEST(CSumChnlSpctmData09File, AScratchRowThatCannotBeMadeIsSaidOnce) {
  const INT64 freqPt = 37;  // a row of 296 bytes, a size nothing else here asks for
  auto row = [&](Bytes& b) -> Bytes& {
    for (INT64 f = 0; f < freqPt; ++f) b.f64(1.5);
    return b;
  };
  Bytes block;
  block.str("SUMCHNLQV").i32(20120725).i64(2).i64(freqPt).i32(1);
  // Two rows make up the 2 x 37 block of plane 0. The record can stop there, since the load gives
  // up at this plane.
  row(row(block));
  Bytes rows;
  rows.str("SUMCHNLQV").i32(20120423).i64(2).i64(freqPt).i32(1).i32(1);
  // The first row has its flag and its samples; the 0 is the flag of the absent second row.
  row(rows).i32(0);
  for (const Bytes* rec : {&block, &rows}) {
    testsupport::MessageBoxRecorder boxes;
    CSumChnlSpctmDataqv s;
    testsupport::ThrowingAllocation fails(static_cast<size_t>(freqPt) * sizeof(double));
    EXPECT_EQ(load(s, rec->b), 0);
    // Without this check the 0 above could have come from some other refusal.
    EXPECT_TRUE(fails.happened());
    EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Has enough memory?"}));
  }
}

// A foreign tag, an unknown version and a present plane on a grid without time points each give 0
// and one message.
TEST(CSumChnlSpctmData09File, RefusedAndShortRecords) {
  struct Case {
    Bytes rec;
    const char* message;
  } cases[] = {
      {Bytes().str("SPCTMCHNLQV").i32(20131220), "The opened file is not trial data or corrupted!"},
      {Bytes().str("SUMCHNLQV").i32(20131221), "Wrong trial sum-channel spectrum!!?"},
      {Bytes().str("SUMCHNLQV").i32(20131220).i64(0).i64(4).i32(1),
       "Wrong trial sum-channel spectrum!!?"},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CSumChnlSpctmDataqv s;
    EXPECT_EQ(load(s, c.rec.b), 0) << c.message;
    ASSERT_EQ(boxes.count(), 1u) << c.message;
    EXPECT_EQ(boxes.last(), c.message);
  }
  // 2^20 x 2^20 is 2^40 values, or 2^43 bytes: it fits INT64, so overflow does not catch it. The
  // record ends right after the plane flag, and the load must end in an archive exception for each
  // of the versions.
  const INT64 big = INT64(1) << 20;
  for (int version : {20131220, 20120725, 20120423}) {
    CSumChnlSpctmDataqv s;
    const Bytes rec = Bytes().str("SUMCHNLQV").i32(version).i64(big).i64(big).i32(1);
    EXPECT_THROW(load(s, rec.b), CArchiveException) << version;
  }
}
