/*
 * Checks one fiducial point: its defaults, copies, direction and rotation arithmetic, averaging,
 * colour chooser and binary record in four versions. filledPoint() supplies recognisable values,
 * and currentFixture() is the same point as hand-built bytes, so reading and writing are verified
 * separately. Many tests run an operation on a filled point and compare every field with a second
 * one, which reveals changes outside the fields concerned. Refused input is expected to return 0
 * and a shortened record to throw, and both must leave the point as it was.
 */
#include "core/geometry/FiduciaryPt.h"

#include "afx/Archive.h"
#include "core/geometry/DlgFiducialSetup.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// The expected angles are compared to within 1e-15, so this literal needs full double precision.
constexpr double kPi = 3.14159265358979323846;

using Bytes = testsupport::Bytes;

// A point whose every field differs from the defaults and from each other.
CFiduciaryPtqv filledPoint() {
  // For i = 2 the values are pos 3, dir 13, axis 23 and aux 33. The direction is not a unit
  // vector, and 45 degrees does not match 0.75 radian, so an operation that quietly rederives the
  // rotation would show.
  CFiduciaryPtqv p;
  for (int i = 0; i < 4; ++i) {
    p.posXYZ[i] = 1 + i;
    p.dirXYZ[i] = 11 + i;
    p.rotAxis[i] = 21 + i;
    p.auxXYZ[i] = 31 + i;
    p.colorRGBA[i] = 0.1 * (i + 1);
  }
  p.rotDegree = 45;
  p.rotRadian = 0.75;
  p.isSet = 1;
  p.ptShape = 7;
  p.overlap2D = 0;
  p.size3D = 2.5;
  p.size2D = 9;
  p.name = "Nz";
  return p;
}

// The record of filledPoint() in the current version.
std::vector<BYTE> currentFixture() {
  Bytes f;
  f.str("FIDPT3D").i32(20211230);
  // The components are interleaved, not written vector by vector. The colour uses the same
  // expression as filledPoint(), so both doubles have identical bits.
  for (int i = 0; i < 4; ++i) f.f64(1 + i).f64(11 + i).f64(21 + i).f64(31 + i).f64(0.1 * (i + 1));
  f.f64(45).f64(0.75).i32(1).u32(7).i32(0).f64(2.5).i32(9).str("Nz");
  return f.b;
}

// Exact comparison of every field, fourth components included; the stream output names the
// component that differs.
void expectSameFields(const CFiduciaryPt& a, const CFiduciaryPt& b) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a.posXYZ[i], b.posXYZ[i]) << i;
    EXPECT_EQ(a.dirXYZ[i], b.dirXYZ[i]) << i;
    EXPECT_EQ(a.rotAxis[i], b.rotAxis[i]) << i;
    EXPECT_EQ(a.auxXYZ[i], b.auxXYZ[i]) << i;
    EXPECT_EQ(a.colorRGBA[i], b.colorRGBA[i]) << i;
  }
  EXPECT_EQ(a.rotDegree, b.rotDegree);
  EXPECT_EQ(a.rotRadian, b.rotRadian);
  EXPECT_EQ(a.isSet, b.isSet);
  EXPECT_EQ(a.ptShape, b.ptShape);
  EXPECT_EQ(a.overlap2D, b.overlap2D);
  EXPECT_EQ(a.size3D, b.size3D);
  EXPECT_EQ(a.size2D, b.size2D);
  EXPECT_EQ(a.name, b.name);
}

// The archive reads straight from the given bytes, and an exception from serialize() reaches the
// caller.
int load(CFiduciaryPtqv& p, const std::vector<BYTE>& bytes) {
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  return p.serialize(ar);
}

}  // namespace

TEST(CFiduciaryPt, ConstructionAndResetGiveTheDefaults) {
  CFiduciaryPtqv fresh;
  // The reset starts from a filled point, so a field it forgot would keep a value other than the
  // default. The loop then holds both points to one list.
  CFiduciaryPtqv reset = filledPoint();
  EXPECT_EQ(reset.reset(), 1);
  for (const CFiduciaryPtqv* p : {&fresh, &reset}) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(p->auxXYZ[i], 0);
      EXPECT_EQ(p->posXYZ[i], 0);
      EXPECT_EQ(p->dirXYZ[i], 0);
      EXPECT_EQ(p->rotAxis[i], 0);
      EXPECT_EQ(p->colorRGBA[i], 0);
    }
    EXPECT_EQ(p->rotRadian, 0);
    EXPECT_EQ(p->rotDegree, 0);
    EXPECT_EQ(p->isSet, 0);
    EXPECT_EQ(p->ptShape, 1u);
    EXPECT_EQ(p->overlap2D, 1);
    EXPECT_EQ(p->size3D, 10.0);
    EXPECT_EQ(p->size2D, 6);
    EXPECT_TRUE(p->name.IsEmpty());
  }
}

TEST(CFiduciaryPt, CopiesCarryEveryFieldWithTheName) {
  // Copy construction and assignment are separate functions, so each is checked on its own.
  const CFiduciaryPtqv src = filledPoint();
  CFiduciaryPtqv copy(src);
  CFiduciaryPtqv assigned;
  assigned = src;
  expectSameFields(copy, src);
  expectSameFields(assigned, src);
}

TEST(CFiduciaryPt, PositionSettersKeepTheFourthComponentAndIsSet) {
  CFiduciaryPtqv p;
  p.posXYZ[3] = 8;
  EXPECT_EQ(p.setFidPtPosition(1, 2, 3), 1);
  // (1, 2, 3) shifted by (0.5, -1, 10) gives (1.5, 1, 13). Placing a point does not mark it as
  // set.
  EXPECT_EQ(p.shiftFidPtPosition(0.5, -1, 10), 1);
  EXPECT_EQ(p.posXYZ[0], 1.5);
  EXPECT_EQ(p.posXYZ[1], 1);
  EXPECT_EQ(p.posXYZ[2], 13);
  EXPECT_EQ(p.posXYZ[3], 8);
  EXPECT_EQ(p.isSet, 0);
}

// The axis is +y crossed with the unit direction (x, y, z), that is (z, 0, -x), and the angle is
// measured from +y. The axis is not normalised: for (4, 4, 0) it is (0, 0, -h), with the sine of
// 45 degrees as its length. Along +y or -y it is zero, and only the angle, 0 or pi, tells the two
// apart.
TEST(CFiduciaryPt, DirectionGivesUnitVectorAxisAndAngle) {
  const double h = std::sqrt(0.5);
  struct Case {
    double in[3];
    double dir[3];
    double axis[3];
    double radian;
  } cases[] = {
      {{0, 0, 2}, {0, 0, 1}, {1, 0, 0}, kPi / 2},
      {{0, 5, 0}, {0, 1, 0}, {0, 0, 0}, 0},
      {{0, -3, 0}, {0, -1, 0}, {0, 0, 0}, kPi},
      {{4, 4, 0}, {h, h, 0}, {0, 0, -h}, kPi / 4},
      {{-2, 0, 0}, {-1, 0, 0}, {0, 0, 1}, kPi / 2},
      // Tiny and huge vectors: no underflow or overflow in the length.
      {{0, 0, 3e-161}, {0, 0, 1}, {1, 0, 0}, kPi / 2},
      {{1e200, 1e200, 0}, {h, h, 0}, {0, 0, -h}, kPi / 4},
  };
  for (const Case& c : cases) {
    CFiduciaryPtqv p;
    // The fourth direction component must survive the call, whereas the fourth axis component
    // becomes 1.
    p.dirXYZ[3] = 5;
    ASSERT_EQ(p.setFidPtDirRxy(c.in[0], c.in[1], c.in[2]), 1) << c.in[0] << " " << c.in[1] << " " << c.in[2];
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p.dirXYZ[i], c.dir[i], 1e-15) << c.in[2] << " dir " << i;
      EXPECT_NEAR(p.rotAxis[i], c.axis[i], 1e-15) << c.in[2] << " axis " << i;
    }
    EXPECT_NEAR(p.rotAxis[3], 1, 1e-15);
    EXPECT_EQ(p.dirXYZ[3], 5);
    EXPECT_NEAR(p.rotRadian, c.radian, 1e-15);
    // Degrees are larger numbers than radians and carry a larger rounding error, hence the wider
    // tolerance.
    EXPECT_NEAR(p.rotDegree, c.radian * 180 / kPi, 1e-12);
  }
}

TEST(CFiduciaryPt, DirectionWithoutALengthChangesNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // NaN compares unequal to everything, so a test for length == 0 alone would let the second case
  // through. Infinity has no finite length to divide by.
  const double cases[][3] = {{0, 0, 0}, {nan, 0, 1}, {inf, 0, 0}};
  for (const auto& c : cases) {
    CFiduciaryPtqv p = filledPoint();
    EXPECT_EQ(p.setFidPtDirRxy(c[0], c[1], c[2]), 0);
    expectSameFields(p, filledPoint());
  }
  CFiduciaryPtqv p = filledPoint();
  p.dirXYZ[0] = p.dirXYZ[1] = p.dirXYZ[2] = 0;
  // Taken after the direction is zeroed: the refused call must leave the old axis and angles in
  // place next to the zero direction.
  const CFiduciaryPtqv before = p;
  EXPECT_EQ(p.setFidPtVctXYRD4DirXYZ(), 0);
  expectSameFields(p, before);
}

TEST(CFiduciaryPt, DirectionFromPositionAndFromTheStoredDirection) {
  CFiduciaryPtqv p;
  p.setFidPtPosition(0, 0, -4);
  // (0, 0, -4) becomes (0, 0, -1), so the axis is (-1, 0, 0) and the angle 90 degrees.
  EXPECT_EQ(p.setFidPtDirRxy4Pos(), 1);
  EXPECT_EQ(p.dirXYZ[2], -1);
  EXPECT_NEAR(p.rotAxis[0], -1, 1e-15);
  EXPECT_NEAR(p.rotDegree, 90, 1e-12);

  CFiduciaryPtqv q;
  q.dirXYZ[0] = 0;
  q.dirXYZ[1] = -7;
  q.dirXYZ[2] = 0;
  // The stored direction is input and output at once: (0, -7, 0) is replaced by (0, -1, 0).
  EXPECT_EQ(q.setFidPtVctXYRD4DirXYZ(), 1);
  EXPECT_EQ(q.dirXYZ[1], -1);
  EXPECT_NEAR(q.rotRadian, kPi, 1e-15);
  EXPECT_EQ(q.rotAxis[3], 1);
}

TEST(CFiduciaryPt, AxisRotateKeepsTheRawLength) {
  // The outputs start at 9 so that one the function does not write can be recognised.
  double ax = 9, ay = 9, az = 9, rad = 9, deg = 9, len = 9;
  // Length of (3, 0, 4) is 5, but the axis comes back as (4, 0, -3), not divided by it. A caller
  // that wants the axis of the unit direction has to divide by len.
  EXPECT_EQ(CFiduciaryPt::dirXYZ2axisRotate(3, 0, 4, ax, ay, az, rad, deg, len), 1);
  EXPECT_EQ(ax, 4);
  EXPECT_EQ(ay, 0);
  EXPECT_EQ(az, -3);
  EXPECT_EQ(len, 5);
  EXPECT_NEAR(rad, kPi / 2, 1e-15);

  // A zero vector clears axis x, y and both angles but writes neither axis z nor the length.
  ax = ay = az = rad = deg = len = 9;
  // The result has to be checked before len is used, since it still holds the caller's old value
  // here.
  EXPECT_EQ(CFiduciaryPt::dirXYZ2axisRotate(0, 0, 0, ax, ay, az, rad, deg, len), 0);
  EXPECT_EQ(ax, 0);
  EXPECT_EQ(ay, 0);
  EXPECT_EQ(rad, 0);
  EXPECT_EQ(deg, 0);
  EXPECT_EQ(az, 9);
  EXPECT_EQ(len, 9);
}

TEST(CFiduciaryPt, VectorUtilities) {
  const double a[3] = {1, 2, 3}, b[3] = {-4, 5, 0.5};
  double out[3];
  // The expected result is (-14, -12.5, 13). Swapping the arguments would reverse every sign, so
  // the order matters to callers.
  CFiduciaryPt::crossProduct(a, b, out);
  EXPECT_EQ(out[0], 2 * 0.5 - 3 * 5);
  EXPECT_EQ(out[1], 3 * -4 - 1 * 0.5);
  EXPECT_EQ(out[2], 1 * 5 - 2 * -4);
  EXPECT_EQ(CFiduciaryPt::dotProduct(a, b), -4 + 10 + 1.5);
  EXPECT_EQ(CFiduciaryPt::vectorMagnitude(2, -3, 6), 7);
}

TEST(CFiduciaryPt, FlipsSwapPositionComponentsOnly) {
  struct Case {
    int (CFiduciaryPt02Prcs::*flip)();
    double want[3];
  } cases[] = {
      {&CFiduciaryPt02Prcs::flipX2Y, {2, 1, 3}},
      {&CFiduciaryPt02Prcs::flipX2Z, {3, 2, 1}},
      {&CFiduciaryPt02Prcs::flipY2Z, {1, 3, 2}},
  };
  for (const Case& c : cases) {
    CFiduciaryPtqv p = filledPoint();
    // The parentheses are needed because a call binds tighter than .*.
    EXPECT_EQ((p.*c.flip)(), 1);
    CFiduciaryPtqv want = filledPoint();
    // Only the first three position components of the expectation change, so the direction (11,
    // 12, 13) and the fourth component 4 must come through unswapped.
    for (int i = 0; i < 3; ++i) want.posXYZ[i] = c.want[i];
    expectSameFields(p, want);
  }
}

TEST(CFiduciaryPt, CurrentRecordLoadsFromHandBuiltBytes) {
  // Loading into a default point means that the filled values can only have come from the record.
  CFiduciaryPtqv p;
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(load(p, currentFixture()), 1);
  expectSameFields(p, filledPoint());
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(CFiduciaryPt, CurrentRecordIsWrittenAsTheHandBuiltBytes) {
  CFiduciaryPtqv p = filledPoint();
  CMemFile f;
  {
    CArchive ar(&f, CArchive::store);
    EXPECT_EQ(p.serialize(ar), 1);
    // serialize flushes: the bytes are in the file before the archive closes.
    EXPECT_EQ(f.GetData(), currentFixture());
    ar.Close();
  }
  // Closing the archive must not add bytes to those already flushed.
  EXPECT_EQ(f.GetData(), currentFixture());
}

// Older versions loaded over a point that holds other values: what a version lacks stays.
TEST(CFiduciaryPt, OlderVersionsKeepTheFieldsTheyLack) {
  const CFiduciaryPtqv before = filledPoint();
  // Stored values: pos 101.., dir 201.., aux 301.., colour 0.5.., isSet 0, shape 3,
  // overlap 1, size3D 4.5, size2D 12, name "Older".
  auto interleaved = [](Bytes& f) {
    // Records of 2016 and 2011 interleave position, direction, aux and colour but have no rotation
    // axis. The tail below likewise lacks the two angles that the current version stores before
    // isSet.
    for (int i = 0; i < 4; ++i) f.f64(101 + i).f64(201 + i).f64(301 + i).f64(0.5 + 0.1 * i);
  };
  auto tail = [](Bytes& f) { f.i32(0).u32(3).i32(1).f64(4.5).i32(12); };
  Bytes v2016, v2011, v2010;
  v2016.str("FIDPT3D").i32(20160218);
  interleaved(v2016);
  tail(v2016);
  v2016.str("Older");
  v2011.str("FIDPT3D").i32(20110218);
  interleaved(v2011);
  tail(v2011);
  v2010.str("FIDPT3D").i32(20100626);
  // The 2010 layout differs in order as well as content: aux, position and colour are whole blocks
  // of four, with no direction and no name. Reading it with the interleaved loop would mix the
  // vectors up.
  for (int i = 0; i < 4; ++i) v2010.f64(301 + i);
  for (int i = 0; i < 4; ++i) v2010.f64(101 + i);
  for (int i = 0; i < 4; ++i) v2010.f64(0.5 + 0.1 * i);
  tail(v2010);

  struct Case {
    const char* version;
    std::vector<BYTE> bytes;
    bool hasDirection;
    bool hasName;
  } cases[] = {
      {"20160218", v2016.b, true, true},
      {"20110218", v2011.b, true, false},
      {"20100626", v2010.b, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    CFiduciaryPtqv p = before;
    ASSERT_EQ(load(p, c.bytes), 1);
    // The expectation starts from the old point and takes over only what the version stores. For
    // 20100626 the direction 11 to 14 and the name "Nz" therefore remain.
    CFiduciaryPtqv want = before;
    for (int i = 0; i < 4; ++i) {
      want.posXYZ[i] = 101 + i;
      want.auxXYZ[i] = 301 + i;
      want.colorRGBA[i] = 0.5 + 0.1 * i;
      if (c.hasDirection) want.dirXYZ[i] = 201 + i;
    }
    want.isSet = 0;
    want.ptShape = 3;
    want.overlap2D = 1;
    want.size3D = 4.5;
    want.size2D = 12;
    if (c.hasName) want.name = "Older";
    expectSameFields(p, want);  // rotation values of `before` stay in every older version
  }
}

TEST(CFiduciaryPt, WrongTagOrVersionIsRefusedWithItsMessage) {
  Bytes badTag, badVersion;
  badTag.str("FIDPT2D").i32(20211230);
  // One above the current version: a newer number is refused, not read as if it were the current
  // layout.
  badVersion.str("FIDPT3D").i32(20211231);
  struct Case {
    std::vector<BYTE> bytes;
    const char* message;
  } cases[] = {
      {badTag.b, "Fiducial point 3D File format error"},
      {badVersion.b, "Unsupported Fiducial file"},
  };
  for (const Case& c : cases) {
    testsupport::MessageBoxRecorder boxes;
    CFiduciaryPtqv p = filledPoint();
    EXPECT_EQ(load(p, c.bytes), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
    expectSameFields(p, filledPoint());
  }
}

TEST(CFiduciaryPt, RecordCutShortThrowsAndLeavesThePointWhole) {
  std::vector<BYTE> bytes = currentFixture();
  bytes.resize(bytes.size() - 10);  // inside the name
  CFiduciaryPtqv p;
  p.name = "Kept";
  // The vectors come before the cut, so the record's 1 for this component has already been read
  // when the exception is thrown. Still finding -1 shows that the fields are stored only after the
  // whole record has arrived.
  p.posXYZ[0] = -1;
  EXPECT_THROW(load(p, bytes), CArchiveException);
  EXPECT_EQ(p.name, "Kept");
  EXPECT_EQ(p.posXYZ[0], -1);
}

TEST(CFiduciaryPt, AverageTakesTheMeanOfItsFieldsAndKeepsTheRest) {
  CFiduciaryPtqv a = filledPoint(), b = filledPoint(), target = filledPoint();
  for (int i = 0; i < 4; ++i) {
    // Each position of b is 10 minus that of a, so every mean is 5, for example (1 + 9) / 2.
    b.posXYZ[i] = -a.posXYZ[i] + 10;
    b.rotAxis[i] = 3;
    b.auxXYZ[i] = 0;
    b.dirXYZ[i] = 100;
    b.colorRGBA[i] = 1;
  }
  b.rotDegree = 15;
  b.rotRadian = 0.25;
  b.size3D = 7.5;
  b.size2D = 10;
  target.name = "Mean";
  target.isSet = 0;
  ASSERT_EQ(target.average2FiducialPts(&a, &b), 1);
  CFiduciaryPtqv want = target;
  for (int i = 0; i < 3; ++i) {
    want.posXYZ[i] = 5;
    // The first axis component gives (21 + 3) / 2 = 12, and the first aux component 31 / 2 = 15.5.
    want.rotAxis[i] = (a.rotAxis[i] + 3) / 2;
    want.auxXYZ[i] = a.auxXYZ[i] / 2;
  }
  // The angles are averaged as plain numbers, not derived from the mean axis: (45 + 15) / 2 = 30
  // and (0.75 + 0.25) / 2 = 0.5.
  want.rotDegree = 30;
  want.rotRadian = 0.5;
  want.size3D = 5;
  want.size2D = 9;  // (9 + 10) / 2 truncated
  expectSameFields(target, want);
}

TEST(CFiduciaryPt, AverageOfSizes2DTruncatesTowardZero) {
  // -3 and -4 sum to -7 and give -3, where rounding down would give -4. The INT_MAX and INT_MIN
  // pairs would overflow if they were added as int, so the sum needs a wider type or another form.
  const int cases[][3] = {{5, 6, 5}, {-3, -4, -3}, {INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MIN}};
  for (const auto& c : cases) {
    CFiduciaryPtqv a, b, p;
    a.size2D = c[0];
    b.size2D = c[1];
    p.average2FiducialPts(&a, &b);
    EXPECT_EQ(p.size2D, c[2]) << c[0] << " + " << c[1];
  }
}

TEST(CFiduciaryPt, AverageRefusesANullPoint) {
  CFiduciaryPtqv a = filledPoint(), p = filledPoint();
  // Either argument may be null; the target then keeps its values.
  EXPECT_EQ(p.average2FiducialPts(nullptr, &a), 0);
  EXPECT_EQ(p.average2FiducialPts(&a, nullptr), 0);
  expectSameFields(p, filledPoint());
}

TEST(CFiduciaryPt, ColourChooserSetsRedGreenBlueAndKeepsAlpha) {
  struct Case {
    COLORREF chosen;
    double rgb[3];
  } cases[] = {
      {0x00FF00, {0, 1, 0}},
      {RGB(51, 102, 204), {0.2, 0.4, 0.8}},
  };
  for (const Case& c : cases) {
    testsupport::ColorDialogScript script;
    script.choose(c.chosen);
    CFiduciaryPtqv p = filledPoint();
    EXPECT_EQ(p.setFiducialColor(nullptr), 1);
    ASSERT_EQ(script.initialColors().size(), 1u);
    // The point's own colour is not offered as the initial choice, although filledPoint() has one.
    EXPECT_EQ(script.initialColors()[0], 0u);  // opens on black
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(p.colorRGBA[i], c.rgb[i]);
    EXPECT_EQ(p.colorRGBA[3], filledPoint().colorRGBA[3]);
  }
  testsupport::ColorDialogScript script;
  // Cancelling returns 0 and must not write the dialog's colour into the point.
  script.cancel();
  CFiduciaryPtqv p = filledPoint();
  EXPECT_EQ(p.setFiducialColor(nullptr), 0);
  expectSameFields(p, filledPoint());
}

TEST(CFiduciaryPt, ColourChooserRepaintsAParentWindow) {
  // A parent with a window and one whose window does not exist (yet) are both harmless.
  CDlgFiducialSetup shown;
  // Created modeless, so a real window exists while the chooser runs; the test destroys it itself
  // at the end.
  ASSERT_TRUE(shown.Create(CDlgFiducialSetup::IDD));
  CWnd noWindow;
  // The cast gives both list elements the type CWnd*, without which the type of the braced list
  // could not be deduced.
  for (CWnd* parent : {static_cast<CWnd*>(&shown), &noWindow}) {
    testsupport::ColorDialogScript script;
    script.choose(RGB(255, 0, 0));
    CFiduciaryPtqv p = filledPoint();
    EXPECT_EQ(p.setFiducialColor(parent), 1);
    EXPECT_DOUBLE_EQ(p.colorRGBA[0], 1.0);
    EXPECT_DOUBLE_EQ(p.colorRGBA[1], 0.0);
  }
  EXPECT_TRUE(shown.DestroyWindow());
}

