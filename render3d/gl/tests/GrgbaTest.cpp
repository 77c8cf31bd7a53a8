// The colour and point values: setters and both untagged records against bytes built by hand,
// cut short and failing.
#include "render3d/gl/Grgba.h"

#include "render3d/gl/tests/GlRecordTest.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using testsupport::Bytes;

namespace {

// Takes red, green, blue, alpha, the order of the constructor and the reverse of the record's, so
// a mix-up of the two shows.
void expectColour(const CGrgba& c, double r, double g, double b, double a) {
  EXPECT_EQ(c.red, r);
  EXPECT_EQ(c.green, g);
  EXPECT_EQ(c.blue, b);
  EXPECT_EQ(c.alpha, a);
}

}  // namespace

TEST(Grgba, DefaultsAndSetters) {
  CGrgba c;
  expectColour(c, 0.5, 0.5, 0.5, 1.0);
  // The array is in the record's order: alpha first, red last.
  double values[] = {1, 0.25, 0.5, 0.75};
  EXPECT_EQ(c.setRGBA(values), 1);
  expectColour(c, 0.75, 0.5, 0.25, 1);
  // A null array is refused with 0 and the colour set just before stays.
  EXPECT_EQ(c.setRGBA(nullptr), 0);
  expectColour(c, 0.75, 0.5, 0.25, 1);
  EXPECT_EQ(c.setBlack(), 1);
  // Black clears alpha as well, although a new colour has alpha 1.
  expectColour(c, 0, 0, 0, 0);

  CGxyz p(1, 2, 3);
  EXPECT_EQ(p.zero(), 1);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(p.z, 0);
}

TEST(Grgba, RecordsAreTheFieldsInTheirOrderWithNoTag) {
  CGrgba c(0.125, 0.25, 0.375, 0.5);
  int result = 0;
  // Alpha is written first: the colour (0.125, 0.25, 0.375, 0.5) comes out as 0.5, 0.375, 0.25,
  // 0.125. The point below keeps x, y, z.
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return c.Serialize(ar); }, &result),
            Bytes().f64s({0.5, 0.375, 0.25, 0.125}).b);
  EXPECT_EQ(result, 1);
  // 1e300 does not fit a float, so it comes through only if the fields are stored as full doubles.
  CGxyz p(-1.5, 2.25, 1e300);
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return p.serialize(ar); }, &result),
            Bytes().f64s({-1.5, 2.25, 1e300}).b);
  EXPECT_EQ(result, 1);

  CGrgba readColour;
  // Starts at 1 so that the 0 expected below must come from the load, showing that the record was
  // read to its last byte.
  ULONGLONG left = 1;
  EXPECT_EQ(testsupport::loadWith(Bytes().f64s({1, 0.75, 0.5, 0.25}).b,
                                  [&](CArchive& ar) { return readColour.Serialize(ar); }, &left),
            1);
  expectColour(readColour, 0.25, 0.5, 0.75, 1);
  EXPECT_EQ(left, 0u);
  CGxyz readPoint;
  EXPECT_EQ(testsupport::loadWith(Bytes().f64s({4, 5, 6}).b, [&](CArchive& ar) { return readPoint.serialize(ar); }),
            1);
  EXPECT_EQ(readPoint.x, 4);
  EXPECT_EQ(readPoint.y, 5);
  EXPECT_EQ(readPoint.z, 6);
}

// A record cut anywhere throws the archive's end-of-file error to the caller and changes
// nothing; a file error is caught, said once and gives 0, also changing nothing.
TEST(Grgba, CutOrFailingRecordsLeaveTheValueAsItWas) {
  const std::vector<BYTE> colour = Bytes().f64s({1, 0.75, 0.5, 0.25}).b;
  // Tries every length from 0 to 31 of the 32 bytes. From 8 on, alpha has been read whole and the
  // colour must still be unchanged, so no field may be assigned before the last read succeeds.
  for (size_t n = 0; n < colour.size(); ++n) {
    SCOPED_TRACE(n);
    CGrgba c(0.1, 0.2, 0.3, 0.4);
    EXPECT_THROW(testsupport::loadWith(Bytes(colour).cut(n).b, [&](CArchive& ar) { return c.Serialize(ar); }),
                 CArchiveException);
    expectColour(c, 0.1, 0.2, 0.3, 0.4);

    // Made anew on each pass, so the count of one message belongs to this length alone.
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(glrectest::loadFailingAfter(colour, n, [&](CArchive& ar) { return c.Serialize(ar); }), 0);
    expectColour(c, 0.1, 0.2, 0.3, 0.4);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("3VOzE file could not be opened "));
  }
  const std::vector<BYTE> point = Bytes().f64s({4, 5, 6}).b;
  // Steps of 7 give 0, 7, 14 and 21 of the 24 bytes: nothing at all, then a cut inside x, inside y
  // and inside z.
  for (size_t n = 0; n < point.size(); n += 7) {
    SCOPED_TRACE(n);
    CGxyz p(1, 2, 3);
    EXPECT_THROW(testsupport::loadWith(Bytes(point).cut(n).b, [&](CArchive& ar) { return p.serialize(ar); }),
                 CArchiveException);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(glrectest::loadFailingAfter(point, n, [&](CArchive& ar) { return p.serialize(ar); }), 0);
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 3);
  }
}
