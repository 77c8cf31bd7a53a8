// The 3D selection box: bounds, moving between grids, and its archive byte for byte.
#include "ui/3DSelect.h"

#include "afx/Exception.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using testsupport::Bytes;

namespace {

// Tag, version and the 100-byte body of a box, in the order the archive keeps them.
Bytes boxBytes(const char* tag, int version, const C3DSelectqv& b) {
  // Sizes go out as z, y, x but locations as x, y, z, so the two runs must not be brought into the
  // same order. The body adds up to 48 bytes of sizes and locations, 4 for the shown flag, 24 for
  // the resolutions, 16 for colours and mode and 8 for the parameters. m_clrCutEdge is not among
  // them.
  Bytes bytes;
  bytes.str(tag).i32(version);
  bytes.i64(b.m_nSizeZ).i64(b.m_nSizeY).i64(b.m_nSizeX);
  bytes.i64(b.m_nLocX).i64(b.m_nLocY).i64(b.m_nLocZ);
  bytes.i32(b.m_bShown);
  bytes.f64(b.m_dResX).f64(b.m_dResY).f64(b.m_dResZ);
  bytes.u32(b.m_clrSelect).u32(b.m_clrNonSelect).i32(b.m_nCutEdgeColorMode).u32(b.m_clrOutline);
  bytes.i32(b.m_nParamA).i32(b.m_nParamB);
  return bytes;
}

// Fields of the same type hold different values, so two of them swapped in the archive code cannot
// pass unnoticed. m_clrCutEdge keeps what the constructor gave it, and tests that care about it
// set it themselves.
C3DSelectqv distinctBox() {
  C3DSelectqv b;
  b.m_nSizeX = 11;
  b.m_nSizeY = 12;
  b.m_nSizeZ = 13;
  b.m_nLocX = -4;
  b.m_nLocY = 5;
  // This is above 2^32, so a path that kept only 32 bits would give 1705032704 instead.
  b.m_nLocZ = 6000000000LL;
  b.m_bShown = 0;
  b.m_dResX = 0.5;
  b.m_dResY = 2.25;
  b.m_dResZ = 3.0;
  b.m_clrSelect = 0x00123456;
  b.m_clrNonSelect = 0x00654321;
  b.m_nCutEdgeColorMode = 3;
  b.m_clrOutline = 0x00ABCDEF;
  b.m_nParamA = 17;
  b.m_nParamB = -9;
  return b;
}

// Compares location and size through isSameSelection and the other archived fields one by one.
// m_clrCutEdge is left out because neither assignment nor loading carries it. The resolutions are
// compared exactly, since a copy or an eight-byte double loses nothing.
void expectSameFields(const C3DSelectqv& a, const C3DSelectqv& b) {
  EXPECT_TRUE(a.isSameSelection(&b));
  EXPECT_EQ(a.m_bShown, b.m_bShown);
  EXPECT_EQ(a.m_dResX, b.m_dResX);
  EXPECT_EQ(a.m_dResY, b.m_dResY);
  EXPECT_EQ(a.m_dResZ, b.m_dResZ);
  EXPECT_EQ(a.m_clrSelect, b.m_clrSelect);
  EXPECT_EQ(a.m_clrNonSelect, b.m_clrNonSelect);
  EXPECT_EQ(a.m_nCutEdgeColorMode, b.m_nCutEdgeColorMode);
  EXPECT_EQ(a.m_clrOutline, b.m_clrOutline);
  EXPECT_EQ(a.m_nParamA, b.m_nParamA);
  EXPECT_EQ(a.m_nParamB, b.m_nParamB);
}

}  // namespace

TEST(Select3D, DefaultBoundsInIndicesAndLengthUnits) {
  C3DSelectqv box;
  INT64 x0, x1, y0, y1, z0, z1;
  box.getSelectRange(x0, x1, y0, y1, z0, z1);
  // The default size is 66 around location 0, so the bounds are 0 - 33 and 0 + 33.
  EXPECT_EQ(x0, -33);
  EXPECT_EQ(x1, 33);
  EXPECT_EQ(z0, -33);
  double dx0, dx1, dy0, dy1, dz0, dz1;
  // Only the y step changes, which shows that each axis is scaled by its own resolution: 33 * 2.0
  // is 66, while x stays at 33 * 1.0.
  box.m_dResY = 2.0;
  box.getSelect8Pts4Draw(dx0, dx1, dy0, dy1, dz0, dz1);
  EXPECT_DOUBLE_EQ(dx0, -33.0);
  EXPECT_DOUBLE_EQ(dx1, 33.0);
  EXPECT_DOUBLE_EQ(dy0, -66.0);
  EXPECT_DOUBLE_EQ(dy1, 66.0);

  // An odd size loses its half voxel on each side.
  box.m_nSizeX = 5;
  box.m_nLocX = 10;
  box.getSelectRange(x0, x1, y0, y1, z0, z1);
  // 5 / 2 is 2 in integer division, giving 10 - 2 and 10 + 2.
  EXPECT_EQ(x0, 8);
  EXPECT_EQ(x1, 12);
}

TEST(Select3D, ZoomKeepsSizesAtLeastTwo) {
  C3DSelectqv box;
  box.m_nSizeY = 200;
  // The limit works per axis: 66 - 100 would be -34 and becomes 2, while 200 - 100 stays 100.
  box.zoomSize(-100);
  EXPECT_EQ(box.m_nSizeX, 2);
  EXPECT_EQ(box.m_nSizeY, 100);
  EXPECT_EQ(box.m_nSizeZ, 2);
  // Growth starts from the limited size, 2 + 3, and not from the -34 that was cut off.
  box.zoomSize(3);
  EXPECT_EQ(box.m_nSizeX, 5);
}

TEST(Select3D, LocationsMoveBetweenGrids) {
  C3DSelectqv fine, coarse;
  fine.m_nLocX = fine.m_nLocY = fine.m_nLocZ = 10;
  fine.m_dResX = fine.m_dResY = fine.m_dResZ = 2.0;
  coarse.m_dResX = coarse.m_dResY = coarse.m_dResZ = 4.0;
  coarse.m_nSizeX = 7;
  // The location is carried over by its place in length units: index 10 at step 2.0 lies at 20,
  // which is index 5 at step 4.0. Sizes are not converted, so the 7 stays.
  EXPECT_EQ(coarse.synLocation(&fine), 1);
  EXPECT_EQ(coarse.m_nLocX, 5);
  EXPECT_EQ(coarse.m_nLocY, 5);
  EXPECT_EQ(coarse.m_nLocZ, 5);
  EXPECT_EQ(coarse.m_nSizeX, 7);
  EXPECT_EQ(coarse.synLocation(nullptr), 0);

  // Positions and sizes in length units, truncated toward zero.
  const double position[3] = {-9.0, 10.0, 3.9};
  coarse.setLocation(position, 0);
  // -9.0 / 4.0 is -2.25 and gives -2, where rounding down would give -3. The others are 2.5 to 2
  // and 0.975 to 0.
  EXPECT_EQ(coarse.m_nLocX, -2);
  EXPECT_EQ(coarse.m_nLocY, 2);
  EXPECT_EQ(coarse.m_nLocZ, 0);
  EXPECT_EQ(coarse.m_nSizeX, 7);
  // With 0 as second argument the sizes stayed as they were. A positive one replaces them: x had 7
  // and z the default 66, and both end at 10.
  coarse.setLocation(position, 2.5);
  EXPECT_EQ(coarse.m_nSizeX, 10);
  EXPECT_EQ(coarse.m_nSizeZ, 10);
}

TEST(Select3D, SameSelectionComparesOnlyLocationAndSize) {
  C3DSelectqv a, b;
  b.m_dResX = 3.0;
  b.m_clrSelect = 0;
  b.m_bShown = 0;
  EXPECT_TRUE(a.isSameSelection(&b));
  b.m_nSizeZ = 65;
  EXPECT_FALSE(a.isSameSelection(&b));
  // Back to the default size, so that the location alone makes the next difference.
  b.m_nSizeZ = 66;
  b.m_nLocY = 1;
  EXPECT_FALSE(a.isSameSelection(&b));
}

TEST(Select3D, AssignmentKeepsTheTargetsCutEdgeColour) {
  C3DSelectqv source = distinctBox();
  source.m_clrCutEdge = 0x111111;
  // The copy constructor takes m_clrCutEdge along and operator= does not, so constructing a copy
  // and assigning to an existing box are not interchangeable.
  C3DSelectqv copy(source);
  EXPECT_EQ(copy.m_clrCutEdge, 0x111111u);
  C3DSelectqv target;
  target.m_clrCutEdge = 0x222222;
  target = source;
  expectSameFields(target, source);
  EXPECT_EQ(target.m_clrCutEdge, 0x222222u);
}

TEST(Select3D, CutEdgeColourComesFromTheColourChooser) {
  testsupport::ColorDialogScript colours;
  // The answers are used up in the order given: the first opening of the chooser picks a colour,
  // the second is cancelled and must leave the picked one in place.
  colours.choose(0x00445566);
  colours.cancel();
  C3DSelectqv box;
  EXPECT_EQ(box.setDrawCutEdgeColor(), 1);
  EXPECT_EQ(box.m_clrCutEdge, 0x00445566u);
  EXPECT_EQ(box.setDrawCutEdgeColor(), 0);
  EXPECT_EQ(box.m_clrCutEdge, 0x00445566u);
  ASSERT_EQ(colours.initialColors().size(), 2u);
  EXPECT_EQ(colours.initialColors()[0], 0u);
}

TEST(Select3D, StoresTheDocumentedBytes) {
  const C3DSelectqv box = distinctBox();
  int result = 0;
  // serialize serves both directions and so is not const. The cast on a const box holds only as
  // long as storing changes no member.
  const auto bytes = testsupport::storeWith([&](CArchive& ar) { return const_cast<C3DSelectqv&>(box).serialize(ar); },
                                            &result);
  EXPECT_EQ(result, 1);
  const Bytes expected = boxBytes("3DSelectqv", 20050516, box);
  EXPECT_EQ(bytes, expected.b);
  // Tag FF FE FF 0A + 20 bytes, version 4, body 100.
  EXPECT_EQ(bytes.size(), 24u + 4u + 100u);
}

TEST(Select3D, LoadsAHandBuiltArchiveInAnyLetterCase) {
  const C3DSelectqv source = distinctBox();
  for (const char* tag : {"3DSelectqv", "3dselectQV"}) {
    SCOPED_TRACE(tag);
    testsupport::MessageBoxRecorder boxes;
    C3DSelectqv loaded;
    loaded.m_clrCutEdge = 0x333333;
    // Starts at a value other than 0, so the 0 below has to come from loadWith.
    ULONGLONG remaining = 99;
    EXPECT_EQ(testsupport::loadWith(boxBytes(tag, 20050516, source).b,
                                    [&](CArchive& ar) { return loaded.serialize(ar); }, &remaining),
              1);
    EXPECT_EQ(remaining, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    expectSameFields(loaded, source);
    EXPECT_EQ(loaded.m_nLocZ, 6000000000LL);
    EXPECT_EQ(loaded.m_clrCutEdge, 0x333333u);
  }
}

TEST(Select3D, RoundTripOfADefaultBox) {
  C3DSelectqv stored;
  stored.m_clrCutEdge = 0x444444;
  const auto bytes = testsupport::storeWith([&](CArchive& ar) { return stored.serialize(ar); });
  C3DSelectqv loaded;
  // Moved off the defaults, so that equality afterwards must come from the archive and not from
  // the constructor.
  loaded.m_nLocX = 3;
  loaded.m_dResZ = 9.0;
  EXPECT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return loaded.serialize(ar); }), 1);
  expectSameFields(loaded, stored);
  EXPECT_NE(loaded.m_clrCutEdge, 0x444444u);
}

TEST(Select3D, RefusesOtherTagsAndVersionsAndLeavesTheBoxAlone) {
  const C3DSelectqv source = distinctBox();
  struct Case {
    const char* name;
    Bytes bytes;
    ULONGLONG remaining;  // what the refusal leaves unread
  };
  // The tag is checked before the version is read, so a wrong tag leaves 4 + 100 bytes and a wrong
  // version only the 100 of the body. The version must match exactly; a lower and a higher one are
  // both refused.
  const Case cases[] = {
      {"other tag", boxBytes("3DSelect", 20050516, source), 104},
      {"older version", boxBytes("3DSelectqv", 20050515, source), 100},
      {"newer version", boxBytes("3DSelectqv", 20220918, source), 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    C3DSelectqv loaded;
    ULONGLONG remaining = 0;
    EXPECT_EQ(testsupport::loadWith(c.bytes.b, [&](CArchive& ar) { return loaded.serialize(ar); }, &remaining), 0);
    EXPECT_EQ(remaining, c.remaining);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Wrong selection file format or version "));
    expectSameFields(loaded, C3DSelectqv());
  }
}

TEST(Select3D, TruncatedBodyThrowsAfterTheFieldsItHeld) {
  const C3DSelectqv source = distinctBox();
  const Bytes full = boxBytes("3DSelectqv", 20050516, source);
  // Header (28 bytes), then sizes and locations (48), the shown flag (4), resolution x (8) and
  // half of resolution y.
  const Bytes cut = full.cut(28 + 60 + 4);
  C3DSelectqv loaded;
  EXPECT_THROW(testsupport::loadWith(cut.b, [&](CArchive& ar) { return loaded.serialize(ar); }), CArchiveException);
  EXPECT_EQ(loaded.m_nSizeX, 11);
  EXPECT_EQ(loaded.m_nLocZ, 6000000000LL);
  EXPECT_EQ(loaded.m_bShown, 0);
  EXPECT_DOUBLE_EQ(loaded.m_dResX, 0.5);
  // Fields are assigned as they are read and nothing is rolled back. The box now mixes loaded
  // values with defaults: the half-read y resolution is still 1.0 and m_nParamA still 4000.
  EXPECT_DOUBLE_EQ(loaded.m_dResY, 1.0);
  EXPECT_EQ(loaded.m_nParamA, 4000);

  // Cut inside the tag or the version: nothing of the body is touched.
  for (size_t n : {size_t(5), size_t(26)}) {
    C3DSelectqv untouched;
    EXPECT_THROW(testsupport::loadWith(full.cut(n).b, [&](CArchive& ar) { return untouched.serialize(ar); }),
                 CArchiveException);
    expectSameFields(untouched, C3DSelectqv());
  }
}

// A damaged selection file (a trial or a source image holds one) may give a resolution of 0 or no
// number at all: the box keeps its own, the rest of the file is read, and moving the box between
// grids stays defined whatever the resolutions are.
TEST(Select3D, ResolutionsThatCannotDivideAreNotTakenFromAFile) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // -0.0 compares equal to 0.0, but NaN compares unequal to everything, so a test against zero
  // alone would let it through.
  for (double bad : {0.0, -0.0, nan, inf, -inf}) {
    SCOPED_TRACE(bad);
    C3DSelectqv source = distinctBox();
    source.m_dResY = bad;
    C3DSelectqv loaded;
    // Neither the default 1.0 nor the 2.25 of distinctBox, so finding it again proves that the box
    // kept its own value.
    loaded.m_dResY = 7.5;
    EXPECT_EQ(testsupport::loadWith(boxBytes("3DSelectqv", 20050516, source).b,
                                    [&](CArchive& ar) { return loaded.serialize(ar); }),
              1);
    EXPECT_EQ(loaded.m_dResX, 0.5);
    EXPECT_EQ(loaded.m_dResY, 7.5);
    EXPECT_EQ(loaded.m_dResZ, 3.0);
    // The last field of the body arrives intact, so the refused resolution was still consumed as
    // eight bytes.
    EXPECT_EQ(loaded.m_nParamB, -9);

    // A box that holds such a resolution anyway keeps the locations it cannot compute.
    C3DSelectqv box;
    box.m_nLocX = 3, box.m_nLocY = 4, box.m_nLocZ = 5;
    box.m_dResX = bad;
    box.m_dResZ = 1e-320;  // a position over it lies outside the 64-bit range
    const double position[3] = {8.0, 8.0, 8.0};
    // Each axis is decided by itself and the call still returns 1. Converting NaN or an
    // out-of-range double to an integer is undefined in C++, so such an axis has to be skipped
    // before the conversion.
    EXPECT_EQ(box.setLocation(position, 0), 1);
    const INT64 x = std::isinf(bad) ? 0 : 3;  // a position over an infinite step is 0
    EXPECT_EQ(box.m_nLocX, x);
    EXPECT_EQ(box.m_nLocY, 8);
    EXPECT_EQ(box.m_nLocZ, 5);
    C3DSelectqv other;
    other.m_nLocX = other.m_nLocY = other.m_nLocZ = 10;
    EXPECT_EQ(box.synLocation(&other), 1);
    EXPECT_EQ(box.m_nLocX, x);
    EXPECT_EQ(box.m_nLocY, 10);
    EXPECT_EQ(box.m_nLocZ, 5);
  }
}
