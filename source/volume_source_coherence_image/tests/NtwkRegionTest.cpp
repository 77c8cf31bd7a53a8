/*
 * Checks that a CNtwkRegionqv keeps its values through serialize, and that CSrcCohDataParamqv
 * allocates and releases its arrays. The region tests compare written bytes with hand-built ones
 * or with a stored fixture, whose values fixtureRegion must match. Loads that are refused or cut
 * short must leave the region as it was, which is checked through one member set beforehand.
 */
#include "source/volume_source_coherence_image/NtwkRegion.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include "afx/Exception.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::vector<BYTE> fixture(const std::string& name) {
  std::ifstream in(std::string(SORAVEX_NW_TEST_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::vector<BYTE>(std::istreambuf_iterator<char>(in), {});
}

// The region the fixture script writes.
CNtwkRegionqv fixtureRegion() {
  CNtwkRegionqv r;
  r.seedRegionOn = 1;
  r.resultRegionOn = 0;
  // Pairs with bv by position, so the order matters: boxes[1] is seedXmax and gets 10.25.
  double* boxes[] = {&r.seedXmin,   &r.seedXmax,   &r.seedYmin,   &r.seedYmax,   &r.seedZmin,   &r.seedZmax,
                     &r.resultXmin, &r.resultXmax, &r.resultYmin, &r.resultYmax, &r.resultZmin, &r.resultZmax};
  const double bv[] = {-10.5, 10.25, -20.0, 20.0, 0.125, 30.0, 1, 2, 3, 4, 5, 6};
  for (int i = 0; i < 12; ++i) *boxes[i] = bv[i];
  int64_t* vox[] = {&r.seedVxlXmin,   &r.seedVxlXmax,   &r.seedVxlYmin,   &r.seedVxlYmax,
                    &r.seedVxlZmin,   &r.seedVxlZmax,   &r.resultVxlXmin, &r.resultVxlXmax,
                    &r.resultVxlYmin, &r.resultVxlYmax, &r.resultVxlZmin, &r.resultVxlZmax};
  // The last value, 2^40, does not fit 32 bits, so a narrowed voxel bound would not survive the
  // round trip.
  const int64_t vv[] = {0, 7, 1, 8, 2, 9, 3, 10, 4, 11, 5, int64_t{1} << 40};
  for (int i = 0; i < 12; ++i) *vox[i] = vv[i];
  return r;
}

int load(CNtwkRegionqv& r, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return r.serialize(ar); }, left);
}

}  // namespace

TEST(NtwkRegion, ConstructionZeroesEveryMember) {
  const CNtwkRegionqv r;
  const std::vector<BYTE> stored = testsupport::storeWith([&](CArchive& ar) { return CNtwkRegionqv(r).serialize(ar); });
  testsupport::Bytes expected;
  // After the tag and version come two 32-bit integers, twelve doubles and twelve 64-bit integers,
  // all zero here.
  expected.str("NTWKREGION").i32(20160823).i32(0).i32(0);
  for (int i = 0; i < 12; ++i) expected.f64(0);
  for (int i = 0; i < 12; ++i) expected.i64(0);
  EXPECT_EQ(stored, expected.b);
}

TEST(NtwkRegion, WritesTheFixtureBytesAndReadsThemBack) {
  testsupport::MessageBoxRecorder boxes;
  CNtwkRegionqv r = fixtureRegion();
  int result = -1;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return r.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  const std::vector<BYTE> golden = fixture("ntwkregion_20160823.bin");
  EXPECT_EQ(bytes, golden);
  // Behind the tag, three 32-bit integers take 12 bytes and the two groups of twelve 8-byte values
  // 96 each: 12 + 96 + 96 = 204.
  EXPECT_EQ(golden.size() - testsupport::Bytes().str("NTWKREGION").b.size(), 204u);

  // The voxel bounds come back as stored, not recomputed from the boxes.
  CNtwkRegionqv read;
  // Starts non-zero, so the 0 expected below has to come from load and means the whole record was
  // read.
  ULONGLONG left = 99;
  ASSERT_EQ(load(read, golden, &left), 1);
  EXPECT_EQ(left, 0u);
  const std::vector<BYTE> again = testsupport::storeWith([&](CArchive& ar) { return read.serialize(ar); });
  EXPECT_EQ(again, golden);
  EXPECT_EQ(read.resultVxlZmax, int64_t{1} << 40);
  EXPECT_EQ(read.seedXmin, -10.5);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(NtwkRegion, RefusesAnotherTagOrVersionWithTheMessage) {
  std::vector<BYTE> wrongTag = fixture("ntwkregion_20160823.bin");
  wrongTag[5] = 'M';  // first code unit of the tag: "MTWKREGION"
  const std::vector<std::pair<const char*, std::vector<BYTE>>> cases = {
      {"version", fixture("ntwkregion_20160822.bin")}, {"tag", wrongTag}};
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    testsupport::MessageBoxRecorder boxes;
    CNtwkRegionqv r;
    // Differs from the constructed 0, so a refused load that reset or overwrote the member would
    // show.
    r.seedXmax = 3.5;
    EXPECT_EQ(load(r, bytes), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("CNtwkRegion09File File format error"));
    EXPECT_EQ(r.seedXmax, 3.5);
  }
}

TEST(NtwkRegion, ARecordCutAnywhereThrowsAndLeavesTheRegion) {
  const std::vector<BYTE> golden = fixture("ntwkregion_20160823.bin");
  // Stops one byte short of the full record, so each prefix, the empty one included, has to fail.
  for (size_t n = 0; n < golden.size(); ++n) {
    testsupport::MessageBoxRecorder boxes;
    CNtwkRegionqv r;
    r.seedRegionOn = 7;
    const std::vector<BYTE> cut(golden.begin(), golden.begin() + n);
    // A cut may end in a returned 0 or in a CArchiveException; after either, the member must still
    // be 7.
    try {
      EXPECT_EQ(load(r, cut), 0) << n;
    } catch (const CArchiveException&) {
    }
    EXPECT_EQ(r.seedRegionOn, 7) << n;
  }
}

TEST(SrcCohDataParam, AllocatesTwelveArraysAndReleasesThem) {
  CSrcCohDataParamqv p;
  EXPECT_EQ(p.d1[0], nullptr);
  EXPECT_EQ(p.i2, nullptr);
  ASSERT_EQ(p.checkInitParam(5), 1);
  for (double* a : p.d1) ASSERT_NE(a, nullptr);
  for (double* a : p.d2) ASSERT_NE(a, nullptr);
  ASSERT_NE(p.i1, nullptr);
  ASSERT_NE(p.i2, nullptr);
  // Every element is usable (a sanitizer build sees an overrun here).
  for (double* a : p.d2) a[4] = 1.0;
  p.i2[4] = 3;
  p.extra = 9;
  // A count of 0 releases the arrays, nulls their pointers, clears extra and returns 0.
  EXPECT_EQ(p.checkInitParam(0), 0);
  EXPECT_EQ(p.d1[0], nullptr);
  EXPECT_EQ(p.i1, nullptr);
  EXPECT_EQ(p.d2[4], nullptr);
  EXPECT_EQ(p.i2, nullptr);
  EXPECT_EQ(p.extra, 0);
  EXPECT_EQ(p.checkInitParam(-3), 0);
  // Allocates anew after the refused counts, which also gives cleanData something to release.
  ASSERT_EQ(p.checkInitParam(2), 1);
  EXPECT_EQ(p.cleanData(), 1);
  EXPECT_EQ(p.d1[0], nullptr);
}
