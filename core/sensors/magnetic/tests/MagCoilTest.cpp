// SQUID coil: defaults, reset, unit conversions and every version of the "MEGCOILQV" record.
#include "core/sensors/magnetic/MagCoil.h"

#include "core/sensors/magnetic/tests/MagneticFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace magtest;

namespace {

// Fills every field with values unlike any fixture, so that untouched fields show.
void fillPrevious(CMagCoilqv& c) {
  // The counter runs on through all nine vectors, so the 36 components get -1 to -36, each a
  // different value. For example posP4 holds -1 to -4 and rotAxis, the vector with number 3, holds
  // -13 to -16.
  int n = 0;
  for (double* v : vectorsOf(c))
    for (int k = 0; k < 4; ++k) v[k] = -1.0 - n++;
  c.coilName = "Before";
  c.rotAngleRad = -0.5;
  c.rotAngleDeg = -28.5;
  c.auxInt1 = -7;
  for (int r = 0; r < 12; ++r)
    for (int k = 0; k < 3; ++k) {
      // The three components of a row share one value, and the two hundreds tell positions from
      // fields: row 11 holds -111 in ptPos and -211 in ptField. The fixture values are positive,
      // so no row can match by chance.
      c.coilB12Pts[r].ptPos[k] = -100 - r;
      c.coilB12Pts[r].ptField[k] = -200 - r;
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
}

// Checks all nine vectors after a load: those whose number is in loadedVectors must hold the
// fixture values of the seed, and the rest must still equal before. The numbers index the list
// from vectorsOf, so both must keep the same order. The objects are not const because vectorsOf
// hands out plain double pointers.
void expectVectors(CMagCoilqv& c, int seed, const std::vector<int>& loadedVectors, CMagCoilqv& before) {
  auto got = vectorsOf(c);
  auto old = vectorsOf(before);
  for (int vec = 0; vec < 9; ++vec) {
    const bool inBody = std::find(loadedVectors.begin(), loadedVectors.end(), vec) != loadedVectors.end();
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(testing::Message() << "vector " << vec << " component " << k);
      // With seed 4 and kEightVectors, vector 4 component 0 must read 4000 + 50 + 0 + 0.25 =
      // 4050.25, while vector 3 must keep its old -13. The fixture values are multiples of 0.25
      // and exact in binary, so no tolerance is needed.
      EXPECT_EQ(got[vec][k], inBody ? vecValue(seed, vec, k) : old[vec][k]);
    }
  }
}

// Checks all 72 numbers of the table. Field and position of the same cell differ by 200.25, so a
// loader that swaps the two shows: for seed 3, row 11, component 2 they are 3612.5 and 3812.75.
void expectPointTable(const CMagCoilqv& c, int seed) {
  for (int r = 0; r < 12; ++r)
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(c.coilB12Pts[r].ptField[k], fieldValue(seed, r, k));
      EXPECT_EQ(c.coilB12Pts[r].ptPos[k], posValue(seed, r, k));
    }
}

}  // namespace

TEST(CMagCoil, NewCoilIsNamedCoilWithUnitScaleOne) {
  CMagCoilqv c;
  EXPECT_EQ(c.coilName, "Coil");
  EXPECT_EQ(c.unitScale, 1.0);
  EXPECT_EQ(c.getCoilTurns(), 0);
  EXPECT_EQ(c.getCoilArea(), 0.0);
  EXPECT_EQ(c.posP4[0], 0.0);
}

// The copy taken before the reset is the reference for what must survive. Of the nine vectors six
// are zeroed and auxP4b, auxP4c and auxP4d stay, as do auxReal1 and auxReal2, although auxInt1 is
// cleared.
TEST(CMagCoil, ResetClearsGeometryAndWindingButKeepsTheOuterRowsAndAuxiliaries) {
  CMagCoilqv c;
  fillPrevious(c);
  CMagCoilqv before = c;
  EXPECT_EQ(c.reset(), 1);
  EXPECT_EQ(c.coilName, "Coil");
  EXPECT_EQ(c.unitScale, 1.0);
  for (int v : {c.coilTurns, c.auxInt1, c.ptsReady, c.coilShape}) EXPECT_EQ(v, 0);
  for (double v : {c.coilArea, c.magApha, c.coilRadius, c.rotAngleRad, c.rotAngleDeg}) EXPECT_EQ(v, 0);
  for (double* v : {c.vctXYRD, c.posP4, c.oriP4, c.nmlDirXYZW, c.rotAxis, c.auxP4a})
    for (int k = 0; k < 4; ++k) EXPECT_EQ(v[k], 0);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(c.auxP4b[k], before.auxP4b[k]);
    EXPECT_EQ(c.auxP4c[k], before.auxP4c[k]);
    EXPECT_EQ(c.auxP4d[k], before.auxP4d[k]);
  }
  // Only the first four rows are cleared. Row 3 must read 0, while row 4 must still hold -104 in
  // ptPos and -204 in ptField. One component of each array stands for its row.
  for (int r = 0; r < 12; ++r) {
    SCOPED_TRACE(testing::Message() << "row " << r);
    EXPECT_EQ(c.coilB12Pts[r].ptPos[1], r < 4 ? 0 : before.coilB12Pts[r].ptPos[1]);
    EXPECT_EQ(c.coilB12Pts[r].ptField[2], r < 4 ? 0 : before.coilB12Pts[r].ptField[2]);
  }
  EXPECT_EQ(c.auxReal1, -11.5);
  EXPECT_EQ(c.auxReal2, -12.5);
}

// The position factor builds up with each call but unitScale is assigned: two CTF calls take x
// from 1 to 10 to 100 and still leave a scale of 10. The conversion does not look at the current
// scale, so a caller must apply it once per coil.
TEST(CMagCoil, UnitConversionsScalePositionAndAreaAndSetTheScale) {
  struct Case {
    const char* name;
    int calls;
    bool ctf;
    double factor, unitScale;
  } cases[] = {
      {"CTF metres to centimetres", 1, true, 10, 10},
      {"CTF twice", 2, true, 100, 10},
      {"Neuromag metres to millimetres", 1, false, 1000, 1000},
      {"Neuromag twice", 2, false, 1e6, 1000},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    CMagCoilqv c;
    c.posP4[0] = 1;
    c.posP4[1] = 2;
    c.posP4[2] = 3;
    c.posP4[3] = 4;
    c.oriP4[2] = 1;
    c.nmlDirXYZW[2] = 1;
    c.coilArea = 0.5;
    // Set to 1 first, so that the 0 expected at the end can only come from the conversion.
    c.ptsReady = 1;
    for (int i = 0; i < t.calls; ++i) EXPECT_EQ(t.ctf ? c.convertCTFm2qvCm() : c.convertNeuromagM2mm(), 1);
    EXPECT_DOUBLE_EQ(c.posP4[0], 1 * t.factor);
    EXPECT_DOUBLE_EQ(c.posP4[1], 2 * t.factor);
    EXPECT_DOUBLE_EQ(c.posP4[2], 3 * t.factor);
    // The fourth component is not a length and must not be scaled; the same holds for the two
    // direction vectors checked below.
    EXPECT_EQ(c.posP4[3], 4);
    EXPECT_DOUBLE_EQ(c.coilArea, 0.5 * t.factor);
    EXPECT_EQ(c.unitScale, t.unitScale);
    EXPECT_EQ(c.oriP4[2], 1);
    EXPECT_EQ(c.nmlDirXYZW[2], 1);
    EXPECT_EQ(c.ptsReady, 0);  // the points were placed at the old scale
  }
}

TEST(CMagCoil09File, CurrentRecordLoadsFromHandBuiltBytes) {
  const Bytes fixture = coilRecord20211230(3);
  CMagCoilqv c;
  fillPrevious(c);
  c.ptsReady = 0;  // the fixture says 1
  CMagCoilqv before = c;
  testsupport::MessageBoxRecorder boxes;
  // A value that no complete load can leave behind, so the 0 below proves that the count of unread
  // bytes was really written and that the record was used up exactly.
  ULONGLONG left = 99;
  EXPECT_EQ(loadWith(fixture.b, [&](CArchive& ar) { return c.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(c.auxInt1, coilAuxInt(3));
  EXPECT_EQ(c.coilRadius, coilRadiusOf(3));
  EXPECT_EQ(c.coilArea, coilAreaOf(3));
  EXPECT_EQ(c.coilTurns, coilTurnsOf(3));
  EXPECT_EQ(c.magApha, coilMagAphaOf(3));
  EXPECT_EQ(c.unitScale, coilUnitScaleOf(3));
  EXPECT_EQ(c.coilShape, coilShapeOf(3));
  EXPECT_EQ(c.coilName, "C3");
  EXPECT_EQ(c.ptsReady, 1);
  EXPECT_EQ(c.auxReal1, coilAuxReal1Of(3));
  EXPECT_EQ(c.auxReal2, coilAuxReal2Of(3));
  EXPECT_EQ(c.rotAngleRad, coilAngleRadOf(3));
  EXPECT_EQ(c.rotAngleDeg, coilAngleDegOf(3));
  expectVectors(c, 3, kNineVectors, before);
  expectPointTable(c, 3);
}

// Compares the writer with bytes put together by hand, not with its own reader, so a mistake made
// alike in storing and loading cannot cancel out. It also fixes 20211230 as the version that is
// written.
TEST(CMagCoil09File, StoreWritesTheHandBuiltBytes) {
  CMagCoilqv c;
  fillCoilLikeRecord(c, 5);
  EXPECT_EQ(storeWith([&](CArchive& ar) { EXPECT_EQ(c.serializeqv(ar), 1); }), coilRecord20211230(5).b);
}

TEST(CMagCoil09File, OlderVersionsLoadTheirFieldsAndKeepTheRest) {
  const int seed = 4;
  // 20140513: the 11 leading scalars, eight 4-vectors (no rotAxis), the points.
  Bytes v2014;
  // Against the current layout this body lacks the two angles and rotAxis. The literal 1 in its
  // scalars is ptsReady, which is why this case expects the flag to be 1 after the load.
  v2014.str("MEGCOILQV").i32(20140513);
  v2014.i32(coilAuxInt(seed)).f64(coilRadiusOf(seed)).f64(coilAreaOf(seed)).i32(coilTurnsOf(seed));
  v2014.f64(coilMagAphaOf(seed)).f64(coilUnitScaleOf(seed)).i32(coilShapeOf(seed)).str(coilNameOf(seed));
  v2014.i32(1).f64(coilAuxReal1Of(seed)).f64(coilAuxReal2Of(seed));
  addVectors(v2014, seed, kEightVectors);
  addPointTable(v2014, seed);
  // 20091117 and 20080102: turns, area, radius, unit scale, auxInt1, shape, name, five
  // 4-vectors, the points; the 2008 record in the 8-bit string form of its time.
  auto oldBody = [&](int version, bool eightBit) {
    Bytes b;
    // The string form must change for the tag here and for the name further down alike, since both
    // strings of the 2008 record are 8-bit.
    eightBit ? b.str8("MEGCOILQV") : b.str("MEGCOILQV");
    b.i32(version);
    b.i32(coilTurnsOf(seed)).f64(coilAreaOf(seed)).f64(coilRadiusOf(seed)).f64(coilUnitScaleOf(seed));
    b.i32(coilAuxInt(seed)).i32(coilShapeOf(seed));
    eightBit ? b.str8(coilNameOf(seed)) : b.str(coilNameOf(seed));
    addVectors(b, seed, kFiveVectors);
    addPointTable(b, seed);
    return b;
  };
  struct Case {
    const char* name;
    Bytes bytes;
    // A reference is enough here, because the vector lists are constants at namespace scope and
    // outlive the table.
    const std::vector<int>& vectors;
    bool hasMagApha;   // magApha, ptsReady, auxReal1, auxReal2
    int ptsReadyAfter;
  } cases[] = {
      {"20140513", v2014, kEightVectors, true, 1},
      // The old bodies carry points but no ready flag: the kept flag must not vouch for them.
      {"20091117", oldBody(20091117, false), kFiveVectors, false, 0},
      {"20080102", oldBody(20080102, true), kFiveVectors, false, 0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    CMagCoilqv c;
    fillPrevious(c);
    CMagCoilqv before = c;
    ULONGLONG left = 99;
    EXPECT_EQ(loadWith(t.bytes.b, [&](CArchive& ar) { return c.serializeqv(ar); }, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(c.coilTurns, coilTurnsOf(seed));
    EXPECT_EQ(c.coilArea, coilAreaOf(seed));
    EXPECT_EQ(c.coilRadius, coilRadiusOf(seed));
    EXPECT_EQ(c.unitScale, coilUnitScaleOf(seed));
    EXPECT_EQ(c.auxInt1, coilAuxInt(seed));
    EXPECT_EQ(c.coilShape, coilShapeOf(seed));
    EXPECT_EQ(c.coilName, "C4");
    EXPECT_EQ(c.magApha, t.hasMagApha ? coilMagAphaOf(seed) : before.magApha);
    EXPECT_EQ(c.auxReal1, t.hasMagApha ? coilAuxReal1Of(seed) : before.auxReal1);
    EXPECT_EQ(c.auxReal2, t.hasMagApha ? coilAuxReal2Of(seed) : before.auxReal2);
    // fillPrevious left the flag at 1, so the 0 for the two oldest versions shows that the load
    // clears it and does not merely leave it alone.
    EXPECT_EQ(c.ptsReady, t.ptsReadyAfter);
    EXPECT_EQ(c.rotAngleRad, before.rotAngleRad);
    EXPECT_EQ(c.rotAngleDeg, before.rotAngleDeg);
    expectVectors(c, seed, t.vectors, before);
    expectPointTable(c, seed);
  }
}

TEST(CMagCoil09File, FreshCoilFromAnOldRecordHasNoDerivedValuesUntilAsked) {
  Bytes b;
  b.str("MEGCOILQV").i32(20091117).i32(2).f64(1.5).f64(0.25).f64(1).i32(0).i32(1).str("Old");
  // Components are interleaved: the x of all five vectors comes first, then every y, and so on.
  // The second number of each group belongs to oriP4, so only its z becomes 1.
  for (int k = 0; k < 4; ++k) b.f64(0).f64(k == 2 ? 1.0 : 0.0).f64(0).f64(0).f64(0);  // oriP4 = (0,0,1)
  addPointTable(b, 0);
  CMagCoilqv c;
  ASSERT_EQ(loadWith(b.b, [&](CArchive& ar) { return c.serializeqv(ar); }), 1);
  EXPECT_EQ(c.magApha, 0);
  EXPECT_EQ(c.rotAngleRad, 0);
  EXPECT_EQ(c.rotAxis[0], 0);
  // The load itself leaves magApha at 0, so this call has to come after the zero checks. The
  // expected 3.0 is the 2 turns times the area 1.5 from the record.
  EXPECT_EQ(c.updateMagApha(), 3.0);
  EXPECT_EQ(c.orient2DirXYZW_VctXYRD(), 1);
  EXPECT_EQ(c.rotAxis[0], 1);
}

// The unread bytes show where loading stops. After a wrong tag the version and the integer behind
// it remain, 4 + 4 = 8 bytes; after an unknown version only the integer remains, 4 bytes. The
// refused coil keeps its turns, and exactly one message box appears.
TEST(CMagCoil09File, WrongTagAndUnknownVersionAreRefused) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
    ULONGLONG left;
  } cases[] = {
      {"wrong tag", Bytes().str("AMOPMQV").i32(20211230).i32(5), "The opened file is not MEG file or corrupted!", 8},
      // The body of an unknown version cannot be skipped: the load fails so that an
      // enclosing record stops instead of reading on from the middle of the body.
      {"unknown version", Bytes().str("MEGCOILQV").i32(20211231).i32(5), "Wrong file format!!?", 4},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    testsupport::MessageBoxRecorder boxes;
    CMagCoilqv c;
    c.coilTurns = 6;
    ULONGLONG left = 0;
    EXPECT_EQ(loadWith(t.bytes.b, [&](CArchive& ar) { return c.serializeqv(ar); }, &left), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), t.message);
    EXPECT_EQ(left, t.left);
    EXPECT_EQ(c.coilTurns, 6);
  }
}

TEST(CMagCoil09File, ShortRecordThrowsWithTheFieldsReadSoFar) {
  Bytes b = coilRecord20211230(1);
  // Cuts off the last double, which is ptPos[2] of row 11. The name lies far ahead of that point,
  // so it has already been stored when the exception leaves serializeqv; nothing is rolled back,
  // and the coil is then a mix of new and earlier values.
  b.b.resize(b.b.size() - 8);
  CMagCoilqv c;
  EXPECT_THROW(loadWith(b.b, [&](CArchive& ar) { return c.serializeqv(ar); }), CArchiveException);
  EXPECT_EQ(c.coilName, "C1");
}

TEST(CMagCoilqv, AssignmentCopiesEveryField) {
  CMagCoilqv source;
  fillCoilLikeRecord(source, 2);
  CMagCoilqv target;
  fillPrevious(target);
  target = source;
  // Storing the target compares every field of the record at once. Since the target held the
  // negative values before, a field that the assignment forgets would change the bytes.
  EXPECT_EQ(storeWith([&](CArchive& ar) { target.serializeqv(ar); }), coilRecord20211230(2).b);
  target = target;  // self-assignment keeps everything
  EXPECT_EQ(target.coilName, "C2");
  const CMagCoilqv copy(source);
  EXPECT_EQ(copy.coilB12Pts[11].ptPos[2], posValue(2, 11, 2));
}
