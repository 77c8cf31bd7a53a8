/*
 * Pins down how a set of six fiducial points counts, moves, compares, averages and serializes
 * them. One fixture exists twice, as hand-built record bytes and as an object filled field by
 * field, so loading and storing are each checked independently of the other. Tests of refused or
 * cancelled work start from headSet() and compare with a second headSet() afterwards. Message
 * boxes and dialogs go through recorders and scripts, which makes their number and wording part of
 * the expected result. fidPt is indexed in storage order: nasion, left, right, inion, top, bottom.
 */
#include "core/geometry/Fiducial.h"

#include "afx/Archive.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using Bytes = testsupport::Bytes;

// Point k of the fixture: every value carries k, so a point in the wrong place shows.
double pos(int k, int i) { return 100 * k + i + 0.5; }
// The offsets 10, 20 and 30 keep the vectors of one point apart, and 100 * k keeps the points
// apart. For k = 2, i = 1 the values are pos 201.5, dir 211, axis 221, aux 231 and colour 0.12.
double dir(int k, int i) { return 100 * k + 10 + i; }
double axis(int k, int i) { return 100 * k + 20 + i; }
double aux(int k, int i) { return 100 * k + 30 + i; }
double colour(int k, int i) { return 0.01 * k + 0.1 * i; }
const char* const kNames[6] = {"N1", "L2", "R3", "I4", "T5", "B6"};

// The order of these writes is the record layout: tag, version, four rounds that interleave one
// component of each vector, then the scalars and the name. The store test compares whole byte
// vectors, so a field moved here breaks it even if loading still works.
void appendPointRecord(Bytes& f, int k) {
  f.str("FIDPT3D").i32(20211230);
  for (int i = 0; i < 4; ++i) f.f64(pos(k, i)).f64(dir(k, i)).f64(axis(k, i)).f64(aux(k, i)).f64(colour(k, i));
  // For k = 5 this gives 50 degrees, 0.5 radian, isSet 1, shape 7, overlap 2, size3D 7.5, size2D
  // 25 and "B6". The k % 2 marks points 1, 3 and 5 as set.
  f.f64(10.0 * k).f64(0.1 * k).i32(k % 2).i32(k + 2).i32(k % 3).f64(1.5 * k).i32(k + 20).str(kNames[k]);
}

// showFids 0, size3D 3.25, size2D 8, overlap2D 2, spare64, totalFidPts 5, six points.
std::vector<BYTE> setFixture() {
  Bytes f;
  // The stored count 5 disagrees on purpose with the three points marked as set, so a load that
  // recounted would be noticed. The eight bytes of spare64 all differ, which exposes a wrong byte
  // order or a lost half.
  f.str("FIDS3D").i32(20100626).i32(0).f64(3.25).i32(8).i32(2).i64(0x0102030405060708LL).i32(5);
  for (int k = 0; k < 6; ++k) appendPointRecord(f, k);
  return f.b;
}

// In-memory twin of setFixture(); change both together. Fields are assigned directly because the
// named setters would also change isSet and the count. spareInt is not in the record, so it keeps
// its constructed value on both sides of a comparison.
CFiducialqv fixtureSet() {
  CFiducialqv s;
  s.showFids = 0;
  s.size3D = 3.25;
  s.size2D = 8;
  s.overlap2D = 2;
  s.spare64 = 0x0102030405060708LL;
  s.totalFidPts = 5;
  for (int k = 0; k < 6; ++k) {
    CFiduciaryPtqv& p = s.fidPt[k];
    // The same helper functions feed the byte record, so both sides hold bit-identical doubles and
    // can be compared without a tolerance.
    for (int i = 0; i < 4; ++i) {
      p.posXYZ[i] = pos(k, i);
      p.dirXYZ[i] = dir(k, i);
      p.rotAxis[i] = axis(k, i);
      p.auxXYZ[i] = aux(k, i);
      p.colorRGBA[i] = colour(k, i);
    }
    p.rotDegree = 10.0 * k;
    p.rotRadian = 0.1 * k;
    p.isSet = k % 2;
    p.ptShape = k + 2;
    p.overlap2D = k % 3;
    p.size3D = 1.5 * k;
    p.size2D = k + 20;
    p.name = kNames[k];
  }
  return s;
}

// Compares exactly, fourth components included. That suits values that were copied or stored, not
// recomputed ones, where rounding would need EXPECT_NEAR.
void expectSamePoint(const CFiduciaryPt& a, const CFiduciaryPt& b) {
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

// The checks are non-fatal, so one run reports every differing field, and the trace adds the index
// of the point to each message.
void expectSameSet(const CFiducial& a, const CFiducial& b) {
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    expectSamePoint(a.fidPt[k], b.fidPt[k]);
  }
  EXPECT_EQ(a.totalFidPts, b.totalFidPts);
  EXPECT_EQ(a.showFids, b.showFids);
  EXPECT_EQ(a.overlap2D, b.overlap2D);
  EXPECT_EQ(a.spareInt, b.spareInt);
  EXPECT_EQ(a.size3D, b.size3D);
  EXPECT_EQ(a.size2D, b.size2D);
  EXPECT_EQ(a.spare64, b.spare64);
}

// Returns the result of serialize() and lets its exceptions through, which the test with the
// shortened record depends on. The file is declared before the archive so that it outlives it.
int load(CFiducialqv& s, const std::vector<BYTE>& bytes) {
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  return s.serialize(ar);
}

// Nasion (0, 0, -90), left (75, 0, 0), right (-75, 0, 0), all set.
CFiducialqv headSet() {
  // The named setters mark their points and bring the count to 3. Inion, top and bottom keep their
  // default positions and stay unset, so the set meets the three-point condition of the radius,
  // the directions and the comparison.
  CFiducialqv s;
  s.setNasionf(0, 0, -90);
  s.setLeftEarf(75, 0, 0);
  s.setRightEarf(-75, 0, 0);
  return s;
}

}  // namespace

TEST(CFiducial, NewSetHasNamedUnitPointsWithDefaultColours) {
  // Row k describes fidPt[k], so the rows must stay in storage order.
  struct Want {
    const char* name;
    double pos[3];
    double dir[3];
    double colour[3];
  } want[6] = {
      {"Nasion", {0, 0, -1}, {0, 0, 1}, {0, 0, 1}}, {"Left", {1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {"Right", {-1, 0, 0}, {-1, 0, 0}, {1, 0, 0}}, {"Inion", {0, 0, 1}, {0, 0, -1}, {0, 1, 1}},
      {"Top", {0, 1, 0}, {0, 1, 0}, {1, 1, 0}},     {"Bottom", {0, -1, 0}, {0, -1, 0}, {1, 0, 1}},
  };
  const CFiducialqv s;
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(want[k].name);
    const CFiduciaryPtqv& p = s.fidPt[k];
    EXPECT_EQ(p.name, want[k].name);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(p.posXYZ[i], want[k].pos[i]);
      EXPECT_EQ(p.dirXYZ[i], want[k].dir[i]);
      EXPECT_EQ(p.colorRGBA[i], want[k].colour[i]);
    }
    EXPECT_EQ(p.colorRGBA[3], 1);
    EXPECT_EQ(p.rotAxis[3], 1);  // rotation derived from the direction
    EXPECT_EQ(p.isSet, 0);
    EXPECT_EQ(p.ptShape, 1u);
    EXPECT_EQ(p.overlap2D, 1);
    EXPECT_EQ(p.size3D, 10.0);
    EXPECT_EQ(p.size2D, 6);
  }
  // The angle is measured from the +y axis: nasion points along +z, a quarter turn away, and
  // bottom along -y, half a turn away.
  EXPECT_NEAR(s.fidPt[CFiducial::kNasion].rotDegree, 90, 1e-12);
  EXPECT_NEAR(s.fidPt[CFiducial::kBottom].rotDegree, 180, 1e-12);
  EXPECT_EQ(s.totalFidPts, 0);
  EXPECT_EQ(s.showFids, 1);
  EXPECT_EQ(s.overlap2D, 0);
  EXPECT_EQ(s.spareInt, 0);
  // The size and overlap of the set are fields of their own: a new set has size3D 6 and overlap2D
  // 0, while its points start with 10 and 1.
  EXPECT_EQ(s.size3D, 6.0);
  EXPECT_EQ(s.size2D, 6);
  EXPECT_EQ(s.spare64, 0);
}

TEST(CFiducial, ResetGivesResetColoursWithoutAlphaAndKeepsDisplayFields) {
  // Starting from the fixture gives the reset something to clear, such as directions, rotations
  // and spare64 that are not zero.
  CFiducialqv s = fixtureSet();
  EXPECT_EQ(s.resetAllFiducialPt(), 1);
  // Not the constructor's table: after a reset index 4 (top) has (1, 0, 1) and index 5 (bottom)
  // has (1, 1, 0), the reverse of a new set.
  const double colours[6][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 0}};
  const CFiducialqv fresh;
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    const CFiduciaryPtqv& p = s.fidPt[k];
    EXPECT_EQ(p.name, fresh.fidPt[k].name);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(p.posXYZ[i], fresh.fidPt[k].posXYZ[i]);
      EXPECT_EQ(p.colorRGBA[i], colours[k][i]);
      // Construction derives directions, a reset leaves them at zero. Code that needs directions
      // after a reset has to set them again.
      EXPECT_EQ(p.dirXYZ[i], 0);
    }
    EXPECT_EQ(p.colorRGBA[3], 0);
    EXPECT_EQ(p.rotRadian, 0);
    EXPECT_EQ(p.isSet, 0);
    EXPECT_EQ(p.size2D, 6);
  }
  EXPECT_EQ(s.totalFidPts, 0);
  EXPECT_EQ(s.spare64, 0);
  // The four display fields of the set still hold the fixture's values, although the size2D of
  // each point went back to 6.
  EXPECT_EQ(s.showFids, 0);
  EXPECT_EQ(s.size3D, 3.25);
  EXPECT_EQ(s.size2D, 8);
  EXPECT_EQ(s.overlap2D, 2);
}

TEST(CFiducial, PointNumberingDiffersFromStorageOrder) {
  CFiducialqv s;
  // Numbers 0, 1, 2 mean left, right, nasion, while storage begins with nasion; from 3 on both
  // orders agree. Comparing addresses also proves that the caller gets the stored point and not a
  // copy. Numbers outside 0 to 5 give a null pointer.
  const int storage[6] = {1, 2, 0, 3, 4, 5};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(s.getFiducialNum(k), &s.fidPt[storage[k]]) << k;
  EXPECT_EQ(s.getFiducialNum(6), nullptr);
  EXPECT_EQ(s.getFiducialNum(-1), nullptr);
}

TEST(CFiducial, NamedSettersCountEachPointOnce) {
  CFiducialqv s;
  s.setNasionf(1, 2, 3);
  // The second call replaces the position, but the point is already set, so the count stays at 1.
  s.setNasionf(4, 5, 6);
  EXPECT_EQ(s.totalFidPts, 1);
  EXPECT_EQ(s.fidPt[CFiducial::kNasion].posXYZ[2], 6);
  s.setTopf(0, 9, 0);
  s.setBottomf(0, -9, 0);
  EXPECT_EQ(s.totalFidPts, 3);
  EXPECT_EQ(s.fidPt[CFiducial::kTop].isSet, 1);
  EXPECT_EQ(s.fidPt[CFiducial::kBottom].isSet, 1);
  EXPECT_EQ(s.fidPt[CFiducial::kInion].isSet, 0);

  // Every setter on its own point.
  int (CFiducial03Operator::*setters[6])(double, double, double) = {
      &CFiducial03Operator::setNasionf, &CFiducial03Operator::setLeftEarf, &CFiducial03Operator::setRightEarf,
      &CFiducial03Operator::setInionf,  &CFiducial03Operator::setTopf,     &CFiducial03Operator::setBottomf};
  // The setter table is in storage order, so setter k must mark fidPt[k]. A new set for each
  // setter and a forced recount of 1 show that no other point was marked.
  for (int k = 0; k < 6; ++k) {
    CFiducialqv t;
    (t.*setters[k])(7, 8, 9);
    EXPECT_EQ(t.getTotalFiduciaryPts(true), 1) << k;
    EXPECT_EQ(t.fidPt[k].isSet, 1) << k;
    EXPECT_EQ(t.fidPt[k].posXYZ[1], 8) << k;
  }

  // The stored count is reported until a recount.
  s.fidPt[CFiducial::kInion].isSet = 1;
  // Writing isSet directly bypasses the count, so 3 is out of date here. Passing true counts the
  // flags and also stores the result, 4.
  EXPECT_EQ(s.getTotalFiduciaryPts(false), 3);
  EXPECT_EQ(s.getTotalFiduciaryPts(true), 4);
  EXPECT_EQ(s.totalFidPts, 4);
}

TEST(CFiducial, GettersCopyThePositionAndTellWhetherItIsSet) {
  CFiducialqv s;
  s.setLeftEarf(75, 1, 2);
  double x = 0, y = 0, z = 0;
  EXPECT_TRUE(s.getLeftEar(x, y, z));
  EXPECT_EQ(x, 75);
  EXPECT_EQ(z, 2);
  // False means "not set", not "nothing written": the default position (-1, 0, 0) still replaces
  // the earlier x of 75. Callers have to look at the result before they use the coordinates.
  EXPECT_FALSE(s.getRightEar(x, y, z));
  EXPECT_EQ(x, -1);  // copied although not set
  EXPECT_FALSE(s.getNasion(x, y, z));
  EXPECT_EQ(z, -1);
}

TEST(CFiducial, RadiusAndEarCentreNeedTheirPoints) {
  CFiducialqv fresh;
  double x = 5, y = 5, z = 5;
  EXPECT_EQ(fresh.getFiducialPointsRadius(), 0);
  // Without both ears the outputs are left alone, so x keeps the 5 it had before the call.
  EXPECT_EQ(fresh.getLeftRightFiduciaryPtsCenter(x, y, z), 0);
  EXPECT_EQ(x, 5);

  CFiducialqv s = headSet();
  // Mean z distance from nasion to the ears is 90, ear distance in x is 150, and the radius is
  // half their sum: 0.5 * (90 + 150) = 120.
  EXPECT_EQ(s.getFiducialPointsRadius(), 120);
  EXPECT_EQ(s.getLeftRightFiduciaryPtsCenter(x, y, z), 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(z, 0);

  s.setRightEarf(-65, 4, -10);
  // Now the ears lie 90 and 80 from nasion in z and 140 apart in x, which gives 0.5 * (85 + 140) =
  // 112.5. The right ear's y of 4 does not enter.
  EXPECT_EQ(s.getFiducialPointsRadius(), 0.5 * (0.5 * (80 + 90) + 140));
  s.getLeftRightFiduciaryPtsCenter(x, y, z);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 2);
  EXPECT_EQ(z, -5);
}

TEST(CFiducial, DimensionCoversOnlyThePointsThatAreSet) {
  CFiducialqv s;
  double b[6] = {9, 9, 9, 9, 9, 9};
  // A wrong count of 4 with no point set: the call must go by the isSet flags, zero all six bounds
  // and correct the count.
  s.totalFidPts = 4;
  EXPECT_EQ(s.getFidPtsDimension(b[0], b[1], b[2], b[3], b[4], b[5]), 0);
  for (double v : b) EXPECT_EQ(v, 0);
  EXPECT_EQ(s.totalFidPts, 0);

  s.setLeftEarf(70, -5, 3);
  s.setInionf(-2, 8, 95);
  s.setBottomf(1, -40, 10);
  s.fidPt[CFiducial::kTop].setFidPtPosition(0, 500, 0);  // not set: ignored
  // Clearing the count shows that the 3 comes from the flags and not from the stored value.
  s.totalFidPts = 0;
  EXPECT_EQ(s.getFidPtsDimension(b[0], b[1], b[2], b[3], b[4], b[5]), 3);
  // The order is min x, max x, min y, max y, min z, max z. For y the set points give -5, 8 and
  // -40, hence -40 and 8; the unset top would have made the maximum 500.
  const double want[6] = {-2, 70, -40, 8, 3, 95};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b[i], want[i]) << i;
  EXPECT_EQ(s.totalFidPts, 3);
}

TEST(CFiducial, SetWideDisplaySetters) {
  CFiducialqv s;
  s.setAllFiducial2DOverlap(3);
  s.setAllFiducialPtShap(4);
  s.setAllFiducialSize2D(12);
  s.setAllFiducialSize3D(2.5);
  // One call writes the value into all six points, set or not, and the overlap and both sizes also
  // into the field of the set.
  for (const CFiduciaryPtqv& p : s.fidPt) {
    EXPECT_EQ(p.overlap2D, 3);
    EXPECT_EQ(p.ptShape, 4u);
    EXPECT_EQ(p.size2D, 12);
    EXPECT_EQ(p.size3D, 2.5);
  }
  EXPECT_EQ(s.overlap2D, 3);
  EXPECT_EQ(s.size2D, 12);
  EXPECT_EQ(s.size3D, 2.5);
}

TEST(CFiducial, DirectionsFromPositionsOnlyWithTheThreeMainPoints) {
  CFiducialqv s = headSet();
  s.fidPt[CFiducial::kTop].setFidPtPosition(0, 0, 0);  // at the origin: keeps its direction
  // The inion gets a direction although it is not set: (0, 3, 4) has length 5, hence 0.6 and 0.8.
  // Only the three main points have to be set.
  s.fidPt[CFiducial::kInion].setFidPtPosition(0, 3, 4);
  EXPECT_EQ(s.setFidDirXYZ_vctXYRD_Pos(), 1);
  EXPECT_EQ(s.fidPt[CFiducial::kNasion].dirXYZ[2], -1);
  EXPECT_EQ(s.fidPt[CFiducial::kRight].dirXYZ[0], -1);
  EXPECT_EQ(s.fidPt[CFiducial::kInion].dirXYZ[1], 0.6);
  EXPECT_EQ(s.fidPt[CFiducial::kInion].dirXYZ[2], 0.8);
  EXPECT_EQ(s.fidPt[CFiducial::kTop].dirXYZ[1], 1);

  // Without the right point: the standard directions.
  CFiducialqv t;
  t.setNasionf(0, 0, -90);
  t.setLeftEarf(75, 0, 0);
  // This overwrites the default direction so that the fallback has something to restore. The
  // expected z is +1, the standard value; deriving it from the position (0, 0, -90) would give -1.
  t.fidPt[CFiducial::kNasion].setFidPtDirRxy(1, 1, 1);
  EXPECT_EQ(t.setFidDirXYZ_vctXYRD_Pos(), 1);
  EXPECT_EQ(t.fidPt[CFiducial::kNasion].dirXYZ[2], 1);
  EXPECT_EQ(t.fidPt[CFiducial::kNasion].dirXYZ[0], 0);
}

TEST(CFiducial, DirectionsRederivedFromStoredOnes) {
  CFiducialqv s;
  // Left now holds (0, -2, 0), which is not a unit vector. The call normalises it to (0, -1, 0)
  // and recomputes the angle, 180 degrees from +y.
  s.fidPt[CFiducial::kLeft].dirXYZ[0] = 0;
  s.fidPt[CFiducial::kLeft].dirXYZ[1] = -2;
  EXPECT_EQ(s.setFidVctXYRD4DirXYZ(), 1);
  EXPECT_EQ(s.fidPt[CFiducial::kLeft].dirXYZ[1], -1);
  EXPECT_NEAR(s.fidPt[CFiducial::kLeft].rotDegree, 180, 1e-12);
  EXPECT_NEAR(s.fidPt[CFiducial::kNasion].rotDegree, 90, 1e-12);
}

TEST(CFiducial, ShiftsSwapsAndReversalsMoveAllSixPoints) {
  struct Case {
    const char* what;
    void (*apply)(CFiducialqv&);
    double want[3];  // for a point at (1, 2, 3)
  } cases[] = {
      {"add", [](CFiducialqv& s) { s.addXYZ2FidPts(10, 20, 30); }, {11, 22, 33}},
      {"flipX2Y", [](CFiducialqv& s) { s.flipX2Y(); }, {2, 1, 3}},
      {"flipX2Z", [](CFiducialqv& s) { s.flipX2Z(); }, {3, 2, 1}},
      {"flipY2Z", [](CFiducialqv& s) { s.flipY2Z(); }, {1, 3, 2}},
      {"reverseX", [](CFiducialqv& s) { s.reverseX(); }, {-1, 2, 3}},
      {"reverseY", [](CFiducialqv& s) { s.reverseY(); }, {1, -2, 3}},
      {"reverseZ", [](CFiducialqv& s) { s.reverseZ(); }, {1, 2, -3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CFiducialqv s;
    // The named setter supplies the count of 1; the loop below then places the six points without
    // marking them. Afterwards the count and the flags must be as they were.
    s.setNasionf(1, 2, 3);
    for (CFiduciaryPtqv& p : s.fidPt) p.setFidPtPosition(1, 2, 3);
    c.apply(s);
    for (const CFiduciaryPtqv& p : s.fidPt)
      for (int i = 0; i < 3; ++i) EXPECT_EQ(p.posXYZ[i], c.want[i]);
    EXPECT_EQ(s.fidPt[CFiducial::kNasion].dirXYZ[2], 1);  // directions stay
    EXPECT_EQ(s.totalFidPts, 1);
    EXPECT_EQ(s.fidPt[CFiducial::kLeft].isSet, 0);
  }
}

TEST(CFiducial, RecordLoadsFromHandBuiltBytes) {
  CFiducialqv s;
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(load(s, setFixture()), 1);
  expectSameSet(s, fixtureSet());  // the count is taken as stored
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(CFiducial, RecordIsWrittenAsTheHandBuiltBytes) {
  CFiducialqv s = fixtureSet();
  CMemFile f;
  CArchive ar(&f, CArchive::store);
  EXPECT_EQ(s.serialize(ar), 1);
  EXPECT_EQ(f.GetData(), setFixture());  // flushed by serialize
}

TEST(CFiducial, BadRecordsAreRefusedAndLeaveTheSetWhole) {
  Bytes badTag, badVersion, badPoint;
  // Each header has one wrong part: the tag with a valid version here, a valid tag with a version
  // one too high on the next line.
  badTag.str("FIDS2D").i32(20100626);
  badVersion.str("FIDS3D").i32(20100627);
  // The third point record carries an unknown version.
  badPoint.str("FIDS3D").i32(20100626).i32(0).f64(3.25).i32(8).i32(2).i64(7).i32(5);
  appendPointRecord(badPoint, 0);
  appendPointRecord(badPoint, 1);
  // The record may end here because the version is refused before more is read. Two good points
  // have been read by then, so the set stays whole only if nothing is stored until the entire
  // record is accepted.
  badPoint.str("FIDPT3D").i32(19990101);
  struct Case {
    std::vector<BYTE> bytes;
    const char* message;
  } cases[] = {
      {badTag.b, "Fiducial points  File format error"},
      {badVersion.b, "Unsupported fiducial points file"},
      {badPoint.b, "Unsupported Fiducial file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    testsupport::MessageBoxRecorder boxes;
    CFiducialqv s = headSet();
    EXPECT_EQ(load(s, c.bytes), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
    expectSameSet(s, headSet());
  }
}

TEST(CFiducial, RecordCutShortThrowsAndLeavesTheSetWhole) {
  std::vector<BYTE> bytes = setFixture();
  // The numbers after a point's version take 160 + 16 + 12 + 8 + 4 = 200 bytes and the name
  // follows them, so the data ends within the last point's vectors. Missing data throws, unlike a
  // bad header, which returns 0.
  bytes.resize(bytes.size() - 200);  // inside the last point
  CFiducialqv s = headSet();
  EXPECT_THROW(load(s, bytes), CArchiveException);
  expectSameSet(s, headSet());
}

TEST(CFiducial, AverageOfTwoSetsAveragesEachPointAndKeepsSetFields) {
  CFiducialqv a = headSet(), b = headSet(), s;
  b.addXYZ2FidPts(10, -4, 2);
  s.totalFidPts = 2;
  s.size2D = 11;
  ASSERT_EQ(s.average2Fiducial(&a, &b), 1);
  for (int k = 0; k < 6; ++k) {
    // b lies (10, -4, 2) from a, so the mean is a plus half of that: left x is (75 + 85) / 2 = 80.
    // The flags come from neither source, hence isSet 0 even for the ears.
    EXPECT_EQ(s.fidPt[k].posXYZ[0], a.fidPt[k].posXYZ[0] + 5) << k;
    EXPECT_EQ(s.fidPt[k].posXYZ[1], a.fidPt[k].posXYZ[1] - 2) << k;
    EXPECT_EQ(s.fidPt[k].isSet, 0) << k;
  }
  EXPECT_EQ(s.totalFidPts, 2);
  EXPECT_EQ(s.size2D, 11);
  EXPECT_EQ(s.average2Fiducial(nullptr, &b), 0);
  EXPECT_EQ(s.average2Fiducial(&a, nullptr), 0);
}

TEST(CFiducial, CompareGivesTheSignedMeanDifference) {
  const CFiducialqv s = headSet();
  CFiducialqv moved = headSet();
  for (int k : {CFiducial::kNasion, CFiducial::kLeft, CFiducial::kRight}) moved.fidPt[k].shiftFidPtPosition(1, 0, 0);
  {
    testsupport::MessageBoxRecorder boxes;
    // Three of nine coordinates differ by -1, so the mean is -3 / 9 = -1/3. The limit is held
    // against the signed value: with limit 0 there is no box although the magnitude is larger, nor
    // is there one when both are equal.
    for (double limit : {-1.0 / 3, 0.0, 5.0}) EXPECT_DOUBLE_EQ(s.compare3FiducialPts(&moved, limit), -1.0 / 3);
    EXPECT_EQ(boxes.count(), 0u);
  }
  testsupport::MessageBoxRecorder boxes;
  EXPECT_DOUBLE_EQ(moved.compare3FiducialPts(&s, 0.25), 1.0 / 3);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), "Fiduciary difference is 0.3333 (0.2500)");
}

TEST(CFiducial, CompareNeedsThreeCountedPointsInBothSets) {
  const CFiducialqv full = headSet();
  CFiducialqv few;
  few.setNasionf(0, 0, -90);
  few.setLeftEarf(75, 0, 0);
  using Pair = std::pair<const CFiducialqv*, const CFiducialqv*>;
  // Both orders are tried because either set may be the one with only two points. A null set also
  // returns 0, but without a message.
  for (auto [a, b] : {Pair{&full, &few}, Pair{&few, &full}}) {
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(a->compare3FiducialPts(b, 0), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), "At least 3 fiduciary points have to be set!");
  }
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(full.compare3FiducialPts(nullptr, 0), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(CFiducial, PointSetupAndTracing) {
  CFiducialqv s = headSet();
  testsupport::DialogScript script;
  // Out of range: no dialog at all.
  for (int index : {-1, 6}) EXPECT_EQ(s.setUpFiducialPoint(index), 0) << index;
  EXPECT_EQ(script.runs(), 0);
  // Cancelled: the point stays.
  script.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
  EXPECT_EQ(s.setUpFiducialPoint(5), 0);
  // Neither trace call opens a dialog: the run count at the end is 2, one cancelled and one
  // confirmed.
  EXPECT_EQ(s.traceFiduciaryOrn(), 0);
  s.traceFiduciaryPts();
  expectSameSet(s, headSet());
  // Confirmed: only the point at that storage index takes the typed position and name.
  script.then([](CDialog& d) {
    // Storage index 1 is the left point, so the x field shows 75. By the numbering of
    // getFiducialNum(), 1 would be the right one.
    EXPECT_EQ(testsupport::textOf(d, 23003), CString("75"));
    testsupport::typeInto(d, 23005, "4.5");
    testsupport::typeInto(d, 23002, "Left");
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(s.setUpFiducialPoint(1), 1);
  EXPECT_EQ(script.runs(), 2);
  CFiducialqv want = headSet();
  want.fidPt[1].posXYZ[2] = 4.5;
  want.fidPt[1].name = "Left";
  // Comparing the whole set shows that confirming changed neither isSet nor the count.
  expectSameSet(s, want);
}
