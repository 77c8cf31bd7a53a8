// The facade and point-set settings blocks: their bytes against the fixtures of
// scripts/make_segmentation_fixtures.py, round trips, and refusals that leave the facade as
// it was.
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"

#include "afx/Exception.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace segfixtures {
// Declared ahead of the fixture include, because included data can only use types already seen. It
// is an aggregate, so braced rows fill it by position, and reordering the int members would shift
// values without a compile error.
struct ShapeCase {
  int kind, volume;
  std::vector<int> args;
  int mark, code, result, minimum, maximum;
  std::vector<int> changed;
};
}  // namespace segfixtures

#include "anatomy/segmentation/tests/data/SegmentationFixtures.inc"

namespace {

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

// The options take indices 0 to 7 and the seed 0 to 4, with the grey maximum before the minimum.
// optionsOf must list the fields in this same order, or comparisons with fixtureOptions would pair
// the wrong values.
void setFixtureOptions(C3DPtB& p) {
  const std::vector<int>& o = segfixtures::kOptions;
  p.m_bClusterConnect = o[0];
  p.m_nGreyTolerance = o[1];
  p.m_nMarkLayerMk1 = static_cast<UINT32>(o[2]);
  p.m_bMarkLayerAll = o[3];
  p.m_bMarkVisiblePtMk1 = o[4];
  p.m_nBaseOption = o[5];
  p.m_nEditOption = o[6];
  p.m_nTraceWidth = o[7];
  const std::vector<int>& s = segfixtures::kSeed;
  p.m_dilation.m_nSeedX = s[0];
  p.m_dilation.m_nSeedY = s[1];
  p.m_dilation.m_nSeedZ = s[2];
  p.m_dilation.m_nGreyMax = s[3];
  p.m_dilation.m_nGreyMin = s[4];
}

// Flattens the 13 settings into one vector, so a single comparison covers them all. A setting left
// out here could change without the refusal tests noticing.
std::vector<int> optionsOf(const C3DPtB& p) {
  return {p.m_bClusterConnect, p.m_nGreyTolerance, static_cast<int>(p.m_nMarkLayerMk1), p.m_bMarkLayerAll,
          p.m_bMarkVisiblePtMk1, p.m_nBaseOption, p.m_nEditOption, p.m_nTraceWidth,
          p.m_dilation.m_nSeedX, p.m_dilation.m_nSeedY, p.m_dilation.m_nSeedZ, p.m_dilation.m_nGreyMax,
          p.m_dilation.m_nGreyMin};
}

std::vector<int> fixtureOptions() {
  std::vector<int> v = segfixtures::kOptions;
  v.insert(v.end(), segfixtures::kSeed.begin(), segfixtures::kSeed.end());
  return v;
}

// A facade holding a point set with the defaults but a tolerance of 99.
struct Facade {
  Facade() {
    // 99 differs from the default tolerance of 36, so a point set swapped for a fresh one is
    // noticed even if it lands at the same address.
    face.initSurfaceMake()->m_nGreyTolerance = 99;
    old = face.get3DPtBqv();
    before = optionsOf(*old);
  }
  // Loads bytes; 0 also when the archive ran out.
  int load(const std::vector<BYTE>& bytes) {
    // A refused block returns 0 and a short one throws; both count as a failed load here. Other
    // exceptions pass through and fail the test.
    try {
      return loadWith(bytes, [&](CArchive& ar) { return face.serialize(ar); });
    } catch (const CArchiveException&) {
      return 0;
    }
  }
  // The pointer is compared first, so the old point set is read only while the facade still holds
  // it.
  bool unchanged() const { return face.get3DPtBqv() == old && optionsOf(*old) == before; }
  C3DSurfaceMakerqv face;
  C3DPtBqv* old = nullptr;
  std::vector<int> before;
};

TEST(SegmentArchive, StoredBytesMatchTheLayout) {
  C3DSurfaceMakerqv empty;
  int result = 0;
  EXPECT_EQ(storeWith([&](CArchive& ar) { return empty.serialize(ar); }, &result), segfixtures::kFacadeEmpty);
  EXPECT_EQ(result, 1);
  C3DSurfaceMakerqv full;
  setFixtureOptions(*full.initSurfaceMake());
  EXPECT_EQ(storeWith([&](CArchive& ar) { return full.serialize(ar); }), segfixtures::kFacadeFull);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return full.get3DPtBqv()->serialize3DPtB6Filex(ar); }),
            segfixtures::kPointSetOnly);
}

TEST(SegmentArchive, LoadsReplaceOrRemoveThePointSet) {
  testsupport::MessageBoxRecorder boxes;
  Facade f;
  // Starts at 99 so that the 0 expected below must come from the load, showing that the whole
  // block was consumed.
  ULONGLONG left = 99;
  EXPECT_EQ(loadWith(segfixtures::kFacadeFull, [&](CArchive& ar) { return f.face.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  ASSERT_NE(f.face.get3DPtBqv(), nullptr);
  EXPECT_EQ(optionsOf(*f.face.get3DPtBqv()), fixtureOptions());
  // The block carries settings only; a loaded point set is not bound to a volume list.
  EXPECT_EQ(f.face.get3DPtBqv()->m_pFaceAna, nullptr);
  // Round trip of what was read.
  EXPECT_EQ(storeWith([&](CArchive& ar) { return f.face.serialize(ar); }), segfixtures::kFacadeFull);
  // A flag of 0 removes the point set.
  EXPECT_EQ(loadWith(segfixtures::kFacadeEmpty, [&](CArchive& ar) { return f.face.serialize(ar); }), 1);
  EXPECT_EQ(f.face.get3DPtBqv(), nullptr);
  // The facade tag in another case loads.
  std::vector<BYTE> lower = Bytes().str("facesegamentdata").i32(20101004).i32(0).b;
  // This facade starts with a point set, so the null pointer below shows that the load removed it.
  Facade g;
  EXPECT_EQ(g.load(lower), 1);
  EXPECT_EQ(g.face.get3DPtBqv(), nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(SegmentArchive, RefusedBlocksKeepTheFacade) {
  // Valid options follow the point-set headers in the rows below, so only the tag or version named
  // by the row can cause the refusal.
  const Bytes opts = [] {
    Bytes b;
    for (int v : segfixtures::kOptions) b.i32(v);
    for (int v : segfixtures::kSeed) b.i32(v);
    return b;
  }();
  struct Row {
    const char* name;
    std::vector<BYTE> bytes;
    const char* message;
  };
  // The facade rows carry flag 0, so a wrongly accepted one would drop the point set and fail
  // unchanged(). The point-set tag must match in case, although the facade tag need not. The wrong
  // versions are one off the accepted one.
  const std::vector<Row> rows = {
      {"facade tag", Bytes().str("FACESEGMENTDATA").i32(20101004).i32(0).b,
       "Face Segmentation:Wrong file format or version "},
      {"facade version", Bytes().str("FACESEGAMENTDATA").i32(20101005).i32(0).b,
       "Face Segmentation:Wrong file format or version "},
      {"point-set tag case",
       Bytes().str("FACESEGAMENTDATA").i32(20101004).i32(1).str("SetmentationData").i32(20101004).append(opts).b,
       "Segmentation file format error!"},
      {"point-set version",
       Bytes().str("FACESEGAMENTDATA").i32(20101004).i32(1).str("SETMENTATIONDATA").i32(20101003).append(opts).b,
       "Wrong file format or version "},
  };
  for (const Row& r : rows) {
    testsupport::MessageBoxRecorder boxes;
    Facade f;
    EXPECT_EQ(f.load(r.bytes), 0) << r.name;
    EXPECT_TRUE(f.unchanged()) << r.name;
    // Stops the test here if no box was shown, before the last message is read.
    ASSERT_EQ(boxes.count(), 1u) << r.name;
    EXPECT_EQ(boxes.last(), CString(r.message)) << r.name;
  }
}

TEST(SegmentArchive, EveryTruncationAndLengthMutationIsRefused) {
  testsupport::MessageBoxRecorder boxes;
  const std::vector<BYTE>& full = segfixtures::kFacadeFull;
  for (size_t n = 0; n < full.size(); ++n) {
    Facade f;
    // From 44 bytes on, the facade head is complete and its flag announces a point set, yet a cut
    // must still leave the old one in place. The new set may therefore replace it only after its
    // own block has been read in full.
    EXPECT_EQ(f.load(Bytes(full).cut(n).b), 0) << n;
    EXPECT_TRUE(f.unchanged()) << n;
  }
  // The length bytes of the two tags (offset 3, and 3 past the facade's 44-byte head).
  const size_t pointSetTag = segfixtures::kFacadeEmpty.size();
  // Each tag has 16 characters, stored as a 3-byte prefix, a length byte and 32 bytes of text;
  // with version and flag the facade head comes to 44. The lengths 15 and 17 miss by one, 0xFE
  // runs far past the text, and 0xFF announces a wider length field.
  for (size_t at : {size_t(3), pointSetTag + 3})
    for (BYTE len : {BYTE(0), BYTE(15), BYTE(17), BYTE(0xFE), BYTE(0xFF)}) {
      std::vector<BYTE> bytes = full;
      bytes[at] = len;
      Facade f;
      EXPECT_EQ(f.load(bytes), 0) << at << " " << int(len);
      EXPECT_TRUE(f.unchanged()) << at << " " << int(len);
    }
  // The point-set block alone, cut short: the point set keeps its options.
  const std::vector<BYTE>& block = segfixtures::kPointSetOnly;
  for (size_t n = 0; n < block.size(); ++n) {
    C3DPtBqv p;
    const std::vector<int> before = optionsOf(p);
    // Either a 0 or an archive exception is accepted, and the options are compared after both.
    try {
      EXPECT_EQ(loadWith(Bytes(block).cut(n).b, [&](CArchive& ar) { return p.serialize3DPtB6Filex(ar); }), 0);
    } catch (const CArchiveException&) {
    }
    EXPECT_EQ(optionsOf(p), before) << n;
  }
}

TEST(SegmentArchive, SeedBlockRoundTrip) {
  C3DDilationqv seed;
  seed.m_nSeedX = -3;
  seed.m_nGreyMax = 4094;
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { return seed.serialize(ar); });
  // Five 32-bit values in the order x, y, z, grey maximum, grey minimum; the 60 is the untouched
  // default.
  EXPECT_EQ(bytes, Bytes().i32(-3).i32(0).i32(0).i32(4094).i32(60).b);
  C3DDilationqv back;
  EXPECT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.m_nSeedX, -3);
  EXPECT_EQ(back.m_nGreyMax, 4094);
  C3DDilationqv cut;
  // Twelve of the 20 bytes hold the three coordinates but neither grey. Although -3 could be read,
  // x must stay 0, so serialize may set its fields only once all five values have arrived.
  EXPECT_THROW(loadWith(Bytes(bytes).cut(12).b, [&](CArchive& ar) { return cut.serialize(ar); }), CArchiveException);
  EXPECT_EQ(cut.m_nSeedX, 0);
  EXPECT_EQ(cut.m_nGreyMax, 68);
}

}  // namespace
