/*
 * Tests a sphere value class: its defaults, arithmetic, comparison, copying and archive record.
 * One set of values exists both as hand-built bytes and as a filled object, and the record tests
 * compare the two for loading and storing. Refused or truncated input must leave a new sphere with
 * its default values.
 */
#include "core/geometry/Sphere.h"

#include "afx/Archive.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = testsupport::Bytes;

std::vector<BYTE> fixture() {
  // Order of the record: tag, version, centre x, y, z, radius, the two flags and the name.
  return Bytes().str("SPHERE").i32(20100803).f64(1.5).f64(-2.25).f64(40).f64(88).i32(3).i32(-4).str("Local").b;
}

CSphereqv fixtureSphere() {
  CSphereqv s;
  s.setSphere(1.5, -2.25, 40, 88);
  s.sphereFlag1 = 3;
  s.sphereFlag2 = -4;
  s.name = "Local";
  return s;
}

// Taking the base type lets objects of the derived sphere classes be compared field by field too.
void expectSame(const CSphere& a, const CSphere& b) {
  EXPECT_EQ(a.centreX, b.centreX);
  EXPECT_EQ(a.centreY, b.centreY);
  EXPECT_EQ(a.centreZ, b.centreZ);
  EXPECT_EQ(a.radius, b.radius);
  EXPECT_EQ(a.sphereFlag1, b.sphereFlag1);
  EXPECT_EQ(a.sphereFlag2, b.sphereFlag2);
  EXPECT_EQ(a.name, b.name);
}

int load(CSphereqv& s, const std::vector<BYTE>& bytes) {
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  return s.serialize(ar);
}

}  // namespace

TEST(CSphere, NewSphereDefaults) {
  const CSphereqv s;
  EXPECT_EQ(s.centreX, 0);
  EXPECT_EQ(s.centreY, 0);
  EXPECT_EQ(s.centreZ, 0);
  EXPECT_EQ(s.radius, 0);
  EXPECT_EQ(s.sphereFlag1, 1);
  EXPECT_EQ(s.sphereFlag2, 0);
  EXPECT_EQ(s.name, "Sphere");
}

TEST(CSphere, SetAddAndZero) {
  CSphereqv s = fixtureSphere();
  // Adds to each value, so a negative last argument shrinks the radius: 88 - 8 = 80.
  EXPECT_EQ(s.addXYZR(1, 2, 3, -8), 1);
  EXPECT_EQ(s.centreX, 2.5);
  EXPECT_EQ(s.centreY, -0.25);
  EXPECT_EQ(s.centreZ, 43);
  EXPECT_EQ(s.radius, 80);
  EXPECT_EQ(s.zeroSphere(), 1);
  CSphereqv want = fixtureSphere();
  want.setSphere(0, 0, 0, 0);
  expectSame(s, want);  // flags and name stay
  EXPECT_EQ(s.traceValue(), 1);
}

TEST(CSphere, NormalIsTheCentreDistanceWhateverTheRadius) {
  CSphere s;
  for (double r : {0.0, 1.0, 90.0}) {
    // 3, 4, 0 gives sqrt(9 + 16) = 5 for each radius; below, sqrt(4 + 9 + 36) = 7 shows that signs
    // drop out.
    s.setSphere(3, 4, 0, r);
    EXPECT_EQ(s.getNormal(), 5);
  }
  s.setSphere(-2, 3, -6, 1);
  EXPECT_EQ(s.getNormal(), 7);
}

TEST(CSphere, SameCentreIgnoresRadiusFlagsAndName) {
  const CSphereqv a = fixtureSphere();
  CSphereqv b;
  b.setSphere(1.5, -2.25, 40, 1);
  EXPECT_EQ(a.isSame0001(&b), 1);
  EXPECT_EQ(a.isSame0001(nullptr), 0);
  struct Case {
    double dx, dy, dz;
  } cases[] = {{1e-15, 0, 0}, {0, -1e-15, 0}, {0, 0, 1e-14}};
  // Each case moves one coordinate slightly away from the origin. Even 1e-15 makes the centres
  // differ, so the comparison is exact.
  for (const Case& c : cases) {
    CSphereqv d;
    d.setSphere(c.dx, c.dy, c.dz, 0);
    EXPECT_EQ(CSphereqv().isSame0001(&d), 0) << c.dx << " " << c.dy << " " << c.dz;
  }
}

TEST(CSphere, CompleteAssignmentKeepsTheTargetsSecondFlag) {
  CSphereqv src = fixtureSphere();
  // The target starts with 0 here, so 7 after the assignment would mean the flag had been copied.
  // The copy constructor, unlike the assignment, does take it.
  src.sphereFlag2 = 7;
  CSphereqv target;
  target = src;
  CSphereqv want = src;
  want.sphereFlag2 = 0;
  expectSame(target, want);
  const CSphereqv copy(src);
  EXPECT_EQ(copy.sphereFlag2, 7);
  // The lower layers copy every field.
  CSphere9File lower;
  lower = src;
  EXPECT_EQ(lower.sphereFlag2, 7);
}

TEST(CSphere, RecordLoadsFromHandBuiltBytes) {
  CSphereqv s;
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(load(s, fixture()), 1);
  expectSame(s, fixtureSphere());
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(CSphere, RecordIsWrittenAsTheHandBuiltBytes) {
  CSphereqv s = fixtureSphere();
  CMemFile f;
  CArchive ar(&f, CArchive::store);
  EXPECT_EQ(s.serialize(ar), 1);
  // The archive is still open at this point, so the bytes are complete only because of that flush.
  EXPECT_EQ(f.GetData(), fixture());  // flushed by serialize
}

TEST(CSphere, BadRecordsAreRefusedAndLeaveTheSphereWhole) {
  std::vector<BYTE> cut = fixture();
  // The last three bytes belong to the name, so the numbers and flags are read before the data
  // runs out.
  cut.resize(cut.size() - 3);
  struct Case {
    std::vector<BYTE> bytes;
    const char* message;
  } cases[] = {
      {Bytes().str("SPHERA").i32(20100803).b, "Sphere File format error"},
      {Bytes().str("SPHERE").i32(20100802).b, "Unsupported Sphere file"},
  };
  // The bad records end after the version: the header alone must lead to the refusal, without
  // reading on and throwing.
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CSphereqv s;
    EXPECT_EQ(load(s, c.bytes), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
    expectSame(s, CSphereqv());
  }
  CSphereqv s;
  EXPECT_THROW(load(s, cut), CArchiveException);
  expectSame(s, CSphereqv());
}
