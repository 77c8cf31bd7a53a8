/*
 * Pins down the binary records of the position classes by comparing them with bytes assembled by
 * hand, in both directions. Loading must yield the fixture's values, and storing the same values
 * must yield the same bytes, so a matching mistake in reader and writer cannot hide. The store and
 * load helpers run a serializer against a memory file, and the fixture helpers keep bytes and
 * fields in step. Other tests cover refused and truncated records, the short record form, and the
 * unit, comparison and direction methods.
 */
#include "core/geometry/LxyzRxyz.h"

#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

namespace {

using Bytes = testsupport::Bytes;

std::vector<BYTE> store(const std::function<void(CArchive&)>& write) {
  CMemFile f;
  {
    // The archive buffers its output, so it is closed, and its scope ended, before the file's
    // bytes are taken.
    CArchive ar(&f, CArchive::store);
    write(ar);
    ar.Close();
  }
  return f.Detach();
}

// Returns whatever the callable returns and lets its exceptions through, which the truncation test
// needs. The file is declared before the archive so that it outlives it.
template <class F>
int load(const std::vector<BYTE>& bytes, F&& read) {
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  return read(ar);
}

// The tagged record with first/second as the two integers and values that differ everywhere.
Bytes taggedFixture(int first, int second, const char16_t* tag = u"LxyzRxyz", int version = 20211129) {
  Bytes b;
  // The two integers are named only by position because the classes assign them to different
  // fields.
  b.str(tag).i32(version).i32(first).i32(second);
  // Ten doubles in the order x, y, z, dirX, dirY, dirZ and auxValue[0] to auxValue[3].
  for (double v : {1.5, 2.5, 3.5, 0.25, 0.5, 0.75, 11.0, 12.0, 13.0, 14.0}) b.f64(v);
  // vectorA, vectorB, vectorC interleaved by component.
  for (double v : {101.0, 201.0, 301.0, 102.0, 202.0, 302.0, 103.0, 203.0, 303.0}) b.f64(v);
  // Four flag bytes, then the name, close the record.
  b.u8(7).u8(8).u8(9).u8(10).str(u"Nz");
  return b;
}

// Leaves out the two integers, whose meaning depends on the class; callers check those themselves.
template <class P>
void expectFixtureBody(const P& p) {
  EXPECT_EQ(p.x, 1.5);
  EXPECT_EQ(p.y, 2.5);
  EXPECT_EQ(p.z, 3.5);
  EXPECT_EQ(p.dirX, 0.25);
  EXPECT_EQ(p.dirY, 0.5);
  EXPECT_EQ(p.dirZ, 0.75);
  EXPECT_EQ(p.auxValue[0], 11.0);
  EXPECT_EQ(p.auxValue[3], 14.0);
  for (int i = 0; i < 3; ++i) {
    // Reading the nine doubles vector by vector would give vectorA = 101, 201, 301 instead of 101,
    // 102, 103, so these checks prove the interleaving.
    EXPECT_EQ(p.vectorA[i], 101.0 + i);
    EXPECT_EQ(p.vectorB[i], 201.0 + i);
    EXPECT_EQ(p.vectorC[i], 301.0 + i);
  }
  EXPECT_EQ(p.flag[0], 7);
  EXPECT_EQ(p.flag[3], 10);
  EXPECT_EQ(p.name, "Nz");
}

// Must assign the same values that taggedFixture writes, or the store comparisons fail.
template <class P>
void fillAsFixture(P& p) {
  p.x = 1.5, p.y = 2.5, p.z = 3.5, p.dirX = 0.25, p.dirY = 0.5, p.dirZ = 0.75;
  for (int i = 0; i < 4; ++i) p.auxValue[i] = 11.0 + i;
  for (int i = 0; i < 3; ++i) p.vectorA[i] = 101.0 + i, p.vectorB[i] = 201.0 + i, p.vectorC[i] = 301.0 + i;
  for (int i = 0; i < 4; ++i) p.flag[i] = static_cast<BYTE>(7 + i);
  p.name = "Nz";
}

}  // namespace

TEST(CLxyzRxyz, TaggedRecordLoadsAndStoresTheHandBuiltBytes) {
  CLxyzRxyz p;
  // For this class the first integer is the status and the second is auxCode.
  EXPECT_EQ(load(taggedFixture(1, 42).b, [&](CArchive& ar) { return p.serializex(ar); }), 1);
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.auxCode, 42);
  expectFixtureBody(p);

  CLxyzRxyz q;
  fillAsFixture(q);
  q.status = 1;
  q.auxCode = 42;
  EXPECT_EQ(store([&](CArchive& ar) { q.serializex(ar); }), taggedFixture(1, 42).b);
}

TEST(CPhRxFloatSet, TaggedRecordKeepsItsOwnIntegerOrder) {
  CPhRxFloatSet p;
  EXPECT_EQ(load(taggedFixture(42, 2).b, [&](CArchive& ar) { return p.serializex(ar); }), 1);
  // Here the first integer is auxCode and the second is the receiver, although tag and version are
  // the same as for CLxyzRxyz.
  EXPECT_EQ(p.auxCode, 42);
  EXPECT_EQ(p.receiver, 2);
  expectFixtureBody(p);

  CPhRxFloatSet q;
  fillAsFixture(q);
  q.auxCode = 42;
  q.receiver = 2;
  EXPECT_EQ(store([&](CArchive& ar) { q.serializex(ar); }), taggedFixture(42, 2).b);
}

TEST(CPhRxFloatSet, ARecordOfTheOtherClassSwapsTheTwoIntegers) {
  CLxyzRxyz src;
  src.status = 1;
  src.auxCode = 5;
  auto bytes = store([&](CArchive& ar) { src.serializex(ar); });
  CPhRxFloatSet dst;
  // The shared tag and version let the record through, so the integers 1 and 5, written as status
  // and auxCode, arrive as auxCode and receiver.
  ASSERT_EQ(load(bytes, [&](CArchive& ar) { return dst.serializex(ar); }), 1);
  EXPECT_EQ(dst.auxCode, 1);
  EXPECT_EQ(dst.receiver, 5);
}

TEST(CLxyzRxyz, WrongTagOrVersionLeavesTheRecordAndSaysSo) {
  struct Case {
    const char16_t* tag;
    int version;
  } cases[] = {{u"LxyzRxyZ", 20211129}, {u"LxyzRxyz", 20211128}, {u"LxyzRxyz", 0}};
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CLxyzRxyz p;
    // Values other than the defaults reveal a loader that clears or fills fields before it has
    // checked the header.
    p.status = 3;
    p.name = "keep";
    CPhRxFloatSet r;
    r.receiver = 9;
    auto bytes = taggedFixture(1, 42, c.tag, c.version).b;
    EXPECT_EQ(load(bytes, [&](CArchive& ar) { return p.serializex(ar); }), 0);
    EXPECT_EQ(load(bytes, [&](CArchive& ar) { return r.serializex(ar); }), 0);
    EXPECT_EQ(p.status, 3);
    EXPECT_EQ(p.name, "keep");
    EXPECT_EQ(r.receiver, 9);
    // One message per refused load; both classes report the same text, with the same class name in
    // it.
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.texts()[0], "CLxyzRxyz:Wrong file format!");
    EXPECT_EQ(boxes.texts()[1], "CLxyzRxyz:Wrong file format!");
  }
}

TEST(CLxyzRxyz, TruncatedRecordThrowsAndChangesNothing) {
  auto bytes = taggedFixture(1, 42).b;
  // The tag, version and leading numbers remain intact, so the read fails late. A loader that
  // assigned fields as it went would already have replaced x with 1.5.
  bytes.resize(bytes.size() - 10);
  CLxyzRxyz p;
  p.x = -8.0;
  EXPECT_THROW(load(bytes, [&](CArchive& ar) { return p.serializex(ar); }), CArchiveException);
  EXPECT_EQ(p.x, -8.0);
  EXPECT_EQ(p.status, 0);
}

TEST(CPhRxxFloatSet, ShortRecordsReceiverTwoFirst) {
  CPhRxxFloatSet set;
  EXPECT_EQ(set.receiver1.receiver, 1);
  EXPECT_EQ(set.receiver2.receiver, 2);
  set.receiver1.x = 1, set.receiver1.y = 2, set.receiver1.z = 3;
  set.receiver1.dirX = 4, set.receiver1.dirY = 5, set.receiver1.dirZ = 6;
  set.receiver2.x = 7, set.receiver2.y = 8, set.receiver2.z = 9;
  set.receiver2.dirX = 10, set.receiver2.dirY = 11, set.receiver2.dirZ = 12;
  Bytes want;
  // Each half is six doubles and the receiver number, and receiver2 comes before receiver1.
  for (double v : {7, 8, 9, 10, 11, 12}) want.f64(v);
  want.i32(2);
  for (double v : {1, 2, 3, 4, 5, 6}) want.f64(v);
  want.i32(1);
  EXPECT_EQ(store([&](CArchive& ar) { set.serialize(ar); }), want.b);

  CPhRxxFloatSet back;
  // Clears the receiver numbers set by the constructor, so the 1 and 2 checked below must come
  // from the record.
  back.zeroPts();
  ASSERT_EQ(load(want.b, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.receiver1.x, 1.0);
  EXPECT_EQ(back.receiver1.dirZ, 6.0);
  EXPECT_EQ(back.receiver1.receiver, 1);
  EXPECT_EQ(back.receiver2.x, 7.0);
  EXPECT_EQ(back.receiver2.receiver, 2);
}

TEST(CLxyzRxyz, ShortRecordCarriesTheStatus) {
  CLxyzRxyz p;
  // auxCode is set but does not appear in the expected bytes: the short form holds only position,
  // direction and status.
  p.x = 1, p.y = 2, p.z = 3, p.dirX = 4, p.dirY = 5, p.dirZ = 6, p.status = 1, p.auxCode = 99;
  Bytes want;
  for (double v : {1, 2, 3, 4, 5, 6}) want.f64(v);
  want.i32(1);
  EXPECT_EQ(store([&](CArchive& ar) { p.serialize(ar); }), want.b);
}

TEST(CPhRxxFloatSet, ZeroPtsReturnsZeroAndClearsTheReceiverNumbers) {
  CPhRxxFloatSet set;
  set.receiver1.name = "a";
  set.receiver2.flag[2] = 5;
  EXPECT_EQ(set.zeroPts(), 0);
  // The numbers go to 0, not back to the 1 and 2 of a new set.
  EXPECT_EQ(set.receiver1.receiver, 0);
  EXPECT_EQ(set.receiver2.receiver, 0);
  EXPECT_TRUE(set.receiver1.name.IsEmpty());
  EXPECT_EQ(set.receiver2.flag[2], 0);
}

TEST(CLxyzRxyz, UnitPositionComparisonAndDirection) {
  CLxyzRxyz p;
  p.x = 1, p.y = 2, p.z = 3, p.dirZ = 1;
  // The factor applies to the position only; dirZ must stay 1 because a direction has no unit.
  EXPECT_EQ(p.changePositionUnit(10), 1);
  EXPECT_EQ(p.x, 10.0);
  EXPECT_EQ(p.y, 20.0);
  EXPECT_EQ(p.z, 30.0);
  EXPECT_EQ(p.dirZ, 1.0);

  CLxyzRxyz q(p);
  // Name and direction differ, yet the points count as the same because the positions agree.
  q.name = "other";
  q.dirX = 5;
  EXPECT_EQ(CLxyzRxyz::isSamePt(&p, &q), 1);
  // The next double above 30 is the smallest possible change, so the comparison has no tolerance.
  q.z = std::nextafter(q.z, 100.0);
  EXPECT_EQ(CLxyzRxyz::isSamePt(&p, &q), 0);
  q = p;
  // NaN is unequal even to itself, so two points that share it are not the same.
  q.x = p.x = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(CLxyzRxyz::isSamePt(&p, &q), 0);

  CLxyzRxyz d;
  // The length of (3, 0, 4) is 5, which gives 0.6 and 0.8.
  d.dirX = 3, d.dirY = 0, d.dirZ = 4;
  EXPECT_EQ(d.normalizeDirection(), 1);
  EXPECT_DOUBLE_EQ(d.dirX, 0.6);
  EXPECT_DOUBLE_EQ(d.dirZ, 0.8);
}

TEST(CLxyzRxyz, ZeroDirectionIsNotDividedByZero) {
  CLxyzRxyz p;
  CPhRxFloatSet r;
  // A zero length is reported as 0 and the direction stays zero instead of turning into NaN.
  EXPECT_EQ(p.normalizeDirection(), 0);
  EXPECT_EQ(r.normalizeDirection(), 0);
  EXPECT_EQ(p.dirX, 0.0);
  EXPECT_EQ(p.dirY, 0.0);
  EXPECT_EQ(r.dirZ, 0.0);
}

TEST(CPhRxFloatSet, CopyTakesEveryField) {
  CPhRxFloatSet a;
  fillAsFixture(a);
  a.receiver = 2;
  a.auxCode = 6;
  CPhRxFloatSet b;
  b = a;
  expectFixtureBody(b);
  EXPECT_EQ(b.receiver, 2);
  EXPECT_EQ(b.auxCode, 6);
  EXPECT_EQ(b.isSamePt(&a, &b), 1);
  CPhRxxStrSet s;
  s.receiver1Text = "one";
  s.receiver2Text = "two";
  CPhRxxStrSet t(s);
  EXPECT_EQ(t.receiver2Text, "two");
  EXPECT_EQ(t.emptyStr(), 1);
  EXPECT_TRUE(t.receiver1Text.IsEmpty() && t.receiver2Text.IsEmpty());
}
