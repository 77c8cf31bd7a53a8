/*
 * Builds contour map records by hand and checks that serializeqv writes exactly those bytes and
 * reads them back. header() and body() make the file side, while filled() makes an object with
 * other values. A load that is refused or that throws is then checked with expectFilled(), which
 * would show a file value that had slipped in.
 */
#include "core/sensors/electric/ContourMap2DInfo.h"

#include "core/sensors/electric/tests/HandBytes.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using handbytes::Bytes;

namespace {

Bytes header(int version, const std::u16string& tag = u"CONTOURMAP2DPARAMETERS") {
  return Bytes().str(tag).i32(version);
}

// Eleven distinct doubles and a distinct reserved value, so a shifted field cannot pass.
Bytes body() {
  Bytes b;
  for (int i = 0; i < 11; ++i) b.f64(1.5 + i);
  return b.i32(77);
}

// Every double is negative, from -10.25 down to -20.25, while body() holds 1.5 to 11.5, so no
// value can be mistaken for one from the file.
CContourMap2DInfoqv filled() {
  CContourMap2DInfoqv m;
  double* v[] = {&m.xMin3D, &m.xMax3D, &m.yMin3D, &m.yMax3D, &m.zMin3D, &m.zMax3D,
                 &m.xMin2D, &m.xMax2D, &m.yMin2D, &m.yMax2D, &m.projScale};
  for (int i = 0; i < 11; ++i) *v[i] = -10.25 - i;
  m.reservedValue = -3;
  return m;
}

// Samples both ends of the record: yMax2D is the tenth pointer in filled(), so it holds -10.25 - 9
// = -19.25.
void expectFilled(const CContourMap2DInfoqv& m) {
  EXPECT_EQ(m.xMin3D, -10.25);
  EXPECT_EQ(m.yMax2D, -19.25);
  EXPECT_EQ(m.projScale, -20.25);
  EXPECT_EQ(m.reservedValue, -3);
}

}  // namespace

TEST(ContourMap2DInfo, NewObjectStoresTenZerosOneAndZeroIn92Bytes) {
  CContourMap2DInfoqv m;
  int result = 0;
  auto bytes = handbytes::store(m, &CContourMap2DInfoqv::serializeqv, &result);
  EXPECT_EQ(result, 1);
  Bytes want = header(20151216);
  const size_t headerSize = want.b.size();
  for (int i = 0; i < 10; ++i) want.f64(0.0);
  want.f64(1.0).i32(0);
  EXPECT_EQ(bytes, want.b);
  // Eleven doubles of 8 bytes and one 4-byte integer make 92.
  EXPECT_EQ(bytes.size() - headerSize, 92u);
}

TEST(ContourMap2DInfo, LoadsHandBuiltRecordAndStoresItBack) {
  CContourMap2DInfoqv m = filled();
  const auto fixture = header(20151216).append(body()).b;
  // Starts at 1, so the zero below must come from the load and shows that the whole record was
  // consumed.
  ULONGLONG left = 1;
  EXPECT_EQ(handbytes::load(m, &CContourMap2DInfoqv::serializeqv, fixture, &left), 1);
  EXPECT_EQ(left, 0u);
  const double want[] = {1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5};
  const double got[] = {m.xMin3D, m.xMax3D, m.yMin3D, m.yMax3D, m.zMin3D, m.zMax3D,
                        m.xMin2D, m.xMax2D, m.yMin2D, m.yMax2D, m.projScale};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(got[i], want[i]) << "field " << i;
  EXPECT_EQ(m.reservedValue, 77);
  EXPECT_EQ(handbytes::store(m, &CContourMap2DInfoqv::serializeqv), fixture);
}

TEST(ContourMap2DInfo, RefusedRecordsLeaveTheObjectUnchanged) {
  struct Case {
    const char* name;
    Bytes bytes;
    size_t messages;
  };
  const Case cases[] = {
      {"older version", header(20151215).append(body()), 0},
      {"newer version", header(20200101).append(body()), 0},
      {"other tag", header(20151216, u"CONTOURMAP2DPARAMETER").append(body()), 1},
      {"lower-case tag", header(20151216, u"contourmap2dparameters").append(body()), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CContourMap2DInfoqv m = filled();
    EXPECT_EQ(handbytes::load(m, &CContourMap2DInfoqv::serializeqv, c.bytes.b), 0);
    expectFilled(m);
    // A wrong version is refused silently and a wrong tag with one message. The assertion stops
    // the test before last() is asked for a message that did not come.
    ASSERT_EQ(boxes.count(), c.messages);
    if (c.messages) {
      EXPECT_EQ(boxes.last(), "The opened file is not contour map parameters or corrupted!");
    }
  }
}

TEST(ContourMap2DInfo, TruncatedRecordThrowsAndKeepsTheObject) {
  CContourMap2DInfoqv m = filled();
  auto fixture = header(20151216).append(body()).b;
  // The lost byte belongs to the closing integer, so all eleven doubles can still be read before
  // the throw. The object keeps its values only if the load holds back what it has read until the
  // record is complete.
  fixture.pop_back();
  EXPECT_THROW(handbytes::load(m, &CContourMap2DInfoqv::serializeqv, fixture), CArchiveException);
  expectFilled(m);
}

TEST(ContourMap2DInfo, AssignmentCopiesEveryField) {
  CContourMap2DInfoqv src = filled();
  CContourMap2DInfoqv dst;
  dst = src;
  expectFilled(dst);
  EXPECT_EQ(dst.xMax3D, -11.25);
  EXPECT_EQ(dst.zMin3D, -14.25);
}
