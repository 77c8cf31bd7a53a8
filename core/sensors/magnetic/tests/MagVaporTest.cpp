// OPM vapour cell: defaults, reset, the geometry-only assignment and the "AMOPMQV" record.
#include "core/sensors/magnetic/MagVapor.h"

#include "core/sensors/magnetic/tests/MagneticFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace magtest;

namespace {

// Every field set to values unlike any fixture, so that untouched fields show.
void fillPrevious(CMagVaporqv& c) {
  // As the counter is never restarted, the nine vectors hold -1 to -36 without a repeat, which
  // exposes a vector kept in the wrong place.
  int n = 0;
  for (double* v : vectorsOf(c))
    for (int k = 0; k < 4; ++k) v[k] = -1.0 - n++;
  c.coilName = "Before";
  c.rotAngleRad = -0.5;
  c.rotAngleDeg = -28.5;
  c.auxInt1 = -7;
  for (int r = 0; r < 12; ++r)
    for (int k = 0; k < 3; ++k) {
      // Four arrays get four different hundreds, so a mix-up between the coil points and the
      // cell's own table shows: row 11 holds -111, -211, -311 and -411.
      c.coilB12Pts[r].ptPos[k] = -100 - r;
      c.coilB12Pts[r].ptField[k] = -200 - r;
      c.vaporPointTable[r].ptPos[k] = -300 - r;
      c.vaporPointTable[r].ptField[k] = -400 - r;
    }
  c.ptsReady = 1;
  c.coilTurns = -3;
  c.coilRadius = -0.25;
  c.coilArea = -0.75;
  c.magApha = -9.5;
  c.unitScale = -2;
  c.coilShape = -4;
  c.auxReal1 = -11.5;
  c.auxReal2 = -12.5;
  c.vaporAux0 = -21;
  c.vaporAux1 = -22;
  c.vaporAux2 = -23;
}

// The fields that no cell record holds are those of before.
void expectUnstoredFieldsKept(const CMagVaporqv& c, const CMagVaporqv& before) {
  // Shared by the reset, load and assignment tests, which all must leave these fields alone.
  // ptsReady is left out on purpose: no cell record holds it either, but those operations may have
  // to clear it, so each test states its own expectation.
  EXPECT_EQ(c.vaporAux0, before.vaporAux0);
  EXPECT_EQ(c.coilTurns, before.coilTurns);
  EXPECT_EQ(c.coilRadius, before.coilRadius);
  EXPECT_EQ(c.coilArea, before.coilArea);
  EXPECT_EQ(c.magApha, before.magApha);
  EXPECT_EQ(c.unitScale, before.unitScale);
  EXPECT_EQ(c.coilShape, before.coilShape);
  EXPECT_EQ(c.auxInt1, before.auxInt1);
  EXPECT_EQ(c.auxReal1, before.auxReal1);
  EXPECT_EQ(c.auxReal2, before.auxReal2);
  for (int r = 0; r < 12; ++r) {
    EXPECT_EQ(c.coilB12Pts[r].ptPos[0], before.coilB12Pts[r].ptPos[0]);
    EXPECT_EQ(c.coilB12Pts[r].ptField[2], before.coilB12Pts[r].ptField[2]);
  }
}

}  // namespace

TEST(CMagVapor, NewCellIsNamedOpmWithUnitScaleOneAndZeroGeometry) {
  CMagVaporqv c;
  EXPECT_EQ(c.coilName, "OPM");
  EXPECT_EQ(c.unitScale, 1.0);
  for (double* v : vectorsOf(c))
    for (int k = 0; k < 4; ++k) EXPECT_EQ(v[k], 0);
  EXPECT_EQ(c.vaporAux0, 0);
  EXPECT_EQ(c.vaporAux1, 0);
  EXPECT_EQ(c.vaporAux2, 0);
  EXPECT_EQ(c.vaporPointTable[11].ptField[2], 0);
}

// A cell's reset touches less than a coil's: unitScale stays at the earlier -2 and does not return
// to 1, and auxInt1, the winding and the coil points stay too. Only the name, the cell auxiliaries
// 1 and 2, the angles and the placement are reset.
TEST(CMagVapor, ResetClearsCellGeometryAndKeepsWindingAndOuterRows) {
  CMagVaporqv c;
  fillPrevious(c);
  CMagVaporqv before = c;
  EXPECT_EQ(c.reset(), 1);
  EXPECT_EQ(c.coilName, "OPM");
  EXPECT_EQ(c.vaporAux1, 0);
  EXPECT_EQ(c.vaporAux2, 0);
  EXPECT_EQ(c.rotAngleRad, 0);
  EXPECT_EQ(c.rotAngleDeg, 0);
  for (double* v : {c.vctXYRD, c.posP4, c.oriP4, c.nmlDirXYZW, c.rotAxis, c.auxP4a})
    for (int k = 0; k < 4; ++k) EXPECT_EQ(v[k], 0);
  // auxP4d is outside the six cleared vectors and must keep -33 to -36.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(c.auxP4d[k], before.auxP4d[k]);
  for (int r = 0; r < 12; ++r) {
    SCOPED_TRACE(testing::Message() << "row " << r);
    // The cell's own table is cleared in rows 0 to 3 only, so row 4 must still read -304 in ptPos
    // and -404 in ptField.
    EXPECT_EQ(c.vaporPointTable[r].ptPos[1], r < 4 ? 0 : before.vaporPointTable[r].ptPos[1]);
    EXPECT_EQ(c.vaporPointTable[r].ptField[0], r < 4 ? 0 : before.vaporPointTable[r].ptField[0]);
  }
  expectUnstoredFieldsKept(c, before);
  // The cell moved to the origin: the points placed for the old position are not ready.
  EXPECT_EQ(c.ptsReady, 0);
}

// Starting from a filled cell checks two things in one load: each stored field takes its fixture
// value, and the fields without a place in the record keep theirs. ptsReady is the exception, as
// it goes from 1 to 0.
TEST(CMagVapor09File, CurrentRecordLoadsFromHandBuiltBytes) {
  CMagVaporqv c;
  fillPrevious(c);
  CMagVaporqv before = c;
  testsupport::MessageBoxRecorder boxes;
  ULONGLONG left = 99;
  EXPECT_EQ(loadWith(cellRecord20211230(6).b, [&](CArchive& ar) { return c.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(c.vaporAux1, cellAux1Of(6));
  EXPECT_EQ(c.coilName, "V6");
  EXPECT_EQ(c.vaporAux2, cellAux2Of(6));
  EXPECT_EQ(c.rotAngleRad, cellAngleRadOf(6));
  EXPECT_EQ(c.rotAngleDeg, cellAngleDegOf(6));
  auto got = vectorsOf(c);
  for (int vec = 0; vec < 9; ++vec)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(got[vec][k], vecValue(6, vec, k)) << vec << "/" << k;
  for (int r = 0; r < 12; ++r)
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(c.vaporPointTable[r].ptField[k], fieldValue(6, r, k));
      EXPECT_EQ(c.vaporPointTable[r].ptPos[k], posValue(6, r, k));
    }
  expectUnstoredFieldsKept(c, before);
  EXPECT_EQ(c.ptsReady, 0);  // the kept integration points belong to the old geometry
}

TEST(CMagVapor09File, StoreWritesTheHandBuiltBytes) {
  CMagVaporqv c;
  // The order matters: the second call overwrites just the stored fields, so the others still hold
  // negative values while the record is written.
  fillPrevious(c);  // fields that the record does not hold must not reach the bytes
  fillCellLikeRecord(c, 7);
  EXPECT_EQ(storeWith([&](CArchive& ar) { EXPECT_EQ(c.serializeqv(ar), 1); }), cellRecord20211230(7).b);
}

TEST(CMagVapor09File, OlderRecordKeepsRotationAxisAndAngles) {
  Bytes b;
  // This version has no angles between the second auxiliary and the vectors, and its vector list
  // skips number 3, rotAxis. The point table is the same as in the current record.
  b.str("AMOPMQV").i32(20190121).i32(cellAux1Of(2)).str(cellNameOf(2)).i32(cellAux2Of(2));
  addVectors(b, 2, kEightVectors);
  addPointTable(b, 2);
  CMagVaporqv c;
  fillPrevious(c);
  CMagVaporqv before = c;
  ULONGLONG left = 99;
  EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return c.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(c.vaporAux1, cellAux1Of(2));
  EXPECT_EQ(c.coilName, "V2");
  EXPECT_EQ(c.vaporAux2, cellAux2Of(2));
  EXPECT_EQ(c.rotAngleRad, before.rotAngleRad);
  EXPECT_EQ(c.rotAngleDeg, before.rotAngleDeg);
  auto got = vectorsOf(c);
  auto old = vectorsOf(before);
  // Vector 3 must keep -13 to -16. The vectors behind it must not slip into its place: vctXYRD,
  // number 4, has to start with 2050.25.
  for (int vec = 0; vec < 9; ++vec)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(got[vec][k], vec == 3 ? old[vec][k] : vecValue(2, vec, k)) << vec << "/" << k;
  EXPECT_EQ(c.vaporPointTable[7].ptPos[1], posValue(2, 7, 1));
  expectUnstoredFieldsKept(c, before);
}

// The unknown version 20190122 lies between the two that load, 20190121 and 20211230, so versions
// must be matched exactly and not as a range. The 8 and 4 unread bytes show that reading stops
// right after the tag or right after the version.
TEST(CMagVapor09File, WrongTagAndUnknownVersionAreRefused) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
    ULONGLONG left;
  } cases[] = {
      {"wrong tag", Bytes().str("MEGCOILQV").i32(20211230).i32(5), "The opened file is not MEG file or corrupted!", 8},
      {"unknown version", Bytes().str("AMOPMQV").i32(20190122).i32(5), "Wrong AMOPM file format!!?", 4},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    testsupport::MessageBoxRecorder boxes;
    CMagVaporqv c;
    ULONGLONG left = 0;
    EXPECT_EQ(loadWith(t.bytes.b, [&](CArchive& ar) { return c.serializeqv(ar); }, &left), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), t.message);
    EXPECT_EQ(left, t.left);
    EXPECT_EQ(c.coilName, "OPM");
  }
}

TEST(CMagVapor09File, ShortRecordThrows) {
  Bytes b = cellRecord20211230(1);
  // One missing byte is enough: the last double has 7 of its 8 bytes left, and the load must throw
  // and not accept a partial value.
  b.b.resize(b.b.size() - 1);
  CMagVaporqv c;
  EXPECT_THROW(loadWith(b.b, [&](CArchive& ar) { return c.serializeqv(ar); }), CArchiveException);
}

TEST(CMagVaporqv, AssignmentCopiesPlacementAndNameOnly) {
  CMagVaporqv source;
  fillCellLikeRecord(source, 3);
  // These fields are set by hand because fillCellLikeRecord does not touch them. Each value
  // differs from what fillPrevious gives the target, so a field copied by mistake shows.
  source.vaporAux0 = 91;
  source.coilTurns = 92;
  source.coilArea = 9.25;
  source.magApha = 9.5;
  source.coilRadius = 9.75;
  source.unitScale = 10;
  source.coilShape = 2;
  source.auxInt1 = 93;
  source.auxReal1 = 9.125;
  source.auxReal2 = 9.375;
  source.coilB12Pts[5].ptPos[1] = 94;
  source.ptsReady = 1;
  CMagVaporqv target;
  fillPrevious(target);
  const CMagVaporqv before = target;
  // The assignment of the complete class is selective. All nine vectors come across, rotAxis
  // included, but the two angles do not, so afterwards the target's angles need not belong to its
  // axis. Code that needs a full copy has to use the copy constructor.
  target = source;
  // Copied: what the cell record holds, except the two angles.
  EXPECT_EQ(target.vaporAux1, cellAux1Of(3));
  EXPECT_EQ(target.coilName, "V3");
  EXPECT_EQ(target.vaporAux2, cellAux2Of(3));
  auto got = vectorsOf(target);
  for (int vec = 0; vec < 9; ++vec)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(got[vec][k], vecValue(3, vec, k)) << vec << "/" << k;
  EXPECT_EQ(target.vaporPointTable[11].ptPos[2], posValue(3, 11, 2));
  EXPECT_EQ(target.vaporPointTable[0].ptField[0], fieldValue(3, 0, 0));
  // Left: the angles, the winding, the scale, the auxiliaries and the integration points,
  // which no longer fit the copied position and are marked not ready.
  EXPECT_EQ(target.rotAngleRad, before.rotAngleRad);
  EXPECT_EQ(target.rotAngleDeg, before.rotAngleDeg);
  expectUnstoredFieldsKept(target, before);
  EXPECT_EQ(target.ptsReady, 0);

  // Assigning a cell to itself must not lose its name.
  target = target;
  EXPECT_EQ(target.coilName, "V3");

  // The lower layers and the copy constructor take every field.
  const CMagVaporqv copy(source);
  EXPECT_EQ(copy.vaporAux0, 91);
  EXPECT_EQ(copy.rotAngleRad, cellAngleRadOf(3));
  EXPECT_EQ(copy.ptsReady, 1);
  CMagVapor09File lower;
  // The static type on the left picks the operator: through CMagVapor09File the same source also
  // hands over its winding, angles and coil points, which the assignment above left behind.
  lower = source;
  EXPECT_EQ(lower.vaporAux0, 91);
  EXPECT_EQ(lower.coilTurns, 92);
  EXPECT_EQ(lower.rotAngleDeg, cellAngleDegOf(3));
  EXPECT_EQ(lower.coilB12Pts[5].ptPos[1], 94);
}
