// OPM hardware model: defaults, reset, cell count set-up, the partial assignment and the
// "MEGOPMQV" record.
#include "core/sensors/magnetic/MegOpm.h"

#include "core/sensors/magnetic/tests/MagneticFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace magtest;

namespace {

// Gives the model, by assignment, the same values that opmHead and opmRecord write as bytes, so
// the store test can compare the two whole. A value changed here must change there and in
// RecordLoadsFromHandBuiltBytes too. The name and auxCode are left alone because the record holds
// neither.
void fillLikeRecord(CMegOpmqv& m) {
  m.runNumber = 23;
  m.scaleFactor = 1.5;
  m.gainOffset = 0.375;
  m.rangeLimit = 4e15;
  m.properGain = 2.25;
  m.gainFactor2 = -0.5;
  m.gainFactor3 = 12.5;
  m.totalGain = -14.0625;
  m.gradOrderNo = 2;
  m.realIdealCoefMode = false;
  m.adaptiveBalance = true;
  m.extraA = 8.5;
  m.extraB = 9.5;
  // Adding k gives every slot its own value, so a swapped or skipped slot shows. The fractions
  // used are exact in binary, which is why the tests can compare doubles with EXPECT_EQ.
  for (int k = 0; k < 4; ++k) {
    m.reserveA[k] = 400.5 + k;
    m.reserveB[k] = 500.5 + k;
    m.reserveCode[k] = 600 + k;
  }
  m.cellCount = 3;
  m.currentCell = 2;
  for (int i = 0; i < 8; ++i) {
    // The first argument of elementSeed is the bank: 0 dewar, 1 head, 2 working. opmRecord and the
    // load test use the same numbering.
    fillCellLikeRecord(m.dewarCells[i], elementSeed(0, i));
    fillCellLikeRecord(m.headCells[i], elementSeed(1, i));
    fillCellLikeRecord(m.workCells[i], elementSeed(2, i));
  }
}

// The body up to the cells, from the record's field table (no auxCode in this record).
Bytes opmHead(int cellCount = 3, int currentCell = 2, int version = 20190201) {
  Bytes b;
  // The version is a parameter so that a test can build a head that must be refused; 20190201 is
  // the one that loads.
  b.str("MEGOPMQV").i32(version);
  b.i32(23);
  b.f64(1.5).f64(0.375).f64(4e15).f64(2.25).f64(-0.5).f64(12.5).f64(-14.0625);
  b.i32(2).boolean(false).boolean(true).f64(8.5).f64(9.5);
  // The three reserve arrays are interleaved by index, not stored one after another: 400.5, 500.5,
  // 600, then 401.5, 501.5, 601 and so on.
  for (int k = 0; k < 4; ++k) b.f64(400.5 + k).f64(500.5 + k).i32(600 + k);
  b.i32(cellCount).i32(currentCell);
  return b;
}

// Builds a full record: the head, then 24 cells. The cells go index by index across the banks
// (dewar 0, head 0, working 0, dewar 1 and so on), and all 24 are present although the head's cell
// count is 3.
Bytes opmRecord() {
  Bytes b = opmHead();
  for (int i = 0; i < 8; ++i)
    for (int bank = 0; bank < 3; ++bank) b.append(cellRecord20211230(elementSeed(bank, i)));
  return b;
}

}  // namespace

TEST(CMegOpm, NewModelNamesTheDewarCellsByIndex) {
  CMegOpmqv m;
  EXPECT_EQ(m.cellCount, 0);
  EXPECT_EQ(m.currentCell, 0);
  EXPECT_EQ(m.properGain, 1.0);
  EXPECT_EQ(m.totalGain, 1.0);
  EXPECT_EQ(m.rangeLimit, 1e17);
  // A literal name beside the formatted ones in the loop pins the numbering as zero-based: index 3
  // is "OPMg3".
  EXPECT_EQ(m.dewarCells[3].coilName, "OPMg3");
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(m.dewarCells[i].coilName, CString::Formatted("OPMg%d", i));
    EXPECT_EQ(m.headCells[i].coilName, "OPM");
    EXPECT_EQ(m.workCells[i].coilName, "OPM");
  }
}

TEST(CMegOpm, ResetKeepsNameAndAuxCode) {
  CMegOpmqv m;
  // The model is filled first, so the defaults checked below can only come from the reset.
  fillLikeRecord(m);
  m.name = "OPM-A";
  m.auxCode = 1;
  EXPECT_EQ(m.resetSensors(), 1);
  EXPECT_EQ(m.name, "OPM-A");
  EXPECT_EQ(m.auxCode, 1);
  EXPECT_EQ(m.cellCount, 0);
  EXPECT_EQ(m.currentCell, 0);
  EXPECT_EQ(m.properGain, 1.0);
  EXPECT_TRUE(!m.adaptiveBalance);
  // The reset has to rebuild the numbered dewar names as well, not just give each cell the plain
  // "OPM" of a fresh head or working cell.
  EXPECT_EQ(m.dewarCells[5].coilName, "OPMg5");
  EXPECT_EQ(m.headCells[5].coilName, "OPM");
  EXPECT_EQ(m.workCells[5].posP4[0], 0);
}

// The count is forced into 1 to 8: 0 and -4 become 1, and 12 becomes 8. Loading differs, since
// there a count of 0 is allowed.
TEST(CMegOpm, CheckInitVaporsHoldsTheCountToTheBank) {
  struct Case {
    int count, want;
  } cases[] = {{0, 1}, {-4, 1}, {12, 8}, {5, 5}, {8, 8}, {1, 1}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.count);
    CMegOpmqv m;
    // Starts away from 0 to show that the call rewinds the current cell, even for a count of 8,
    // where index 6 would still be in range.
    m.currentCell = 6;
    EXPECT_EQ(m.checkInitVapors(t.count), t.want);
    EXPECT_EQ(m.cellCount, t.want);
    EXPECT_EQ(m.currentCell, 0);
  }
}

TEST(CMegOpm09File, RecordLoadsFromHandBuiltBytes) {
  CMegOpmqv m;
  m.name = "Kept";
  m.auxCode = 5;
  testsupport::MessageBoxRecorder boxes;
  // Starts at a value other than the expected 0, so the check below cannot pass unless loadWith
  // sets it. Zero bytes left means the reader consumed the record exactly.
  ULONGLONG left = 99;
  EXPECT_EQ(loadWith(opmRecord().b, [&](CArchive& ar) { return m.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(m.name, "Kept");
  EXPECT_EQ(m.auxCode, 5);  // not in this record
  EXPECT_EQ(m.runNumber, 23);
  EXPECT_EQ(m.scaleFactor, 1.5);
  EXPECT_EQ(m.gainOffset, 0.375);
  EXPECT_EQ(m.rangeLimit, 4e15);
  EXPECT_EQ(m.properGain, 2.25);
  EXPECT_EQ(m.gainFactor2, -0.5);
  EXPECT_EQ(m.gainFactor3, 12.5);
  EXPECT_EQ(m.totalGain, -14.0625);
  EXPECT_EQ(m.gradOrderNo, 2);
  EXPECT_FALSE(m.realIdealCoefMode);
  EXPECT_TRUE(m.adaptiveBalance);
  EXPECT_EQ(m.extraA, 8.5);
  EXPECT_EQ(m.extraB, 9.5);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(m.reserveA[k], 400.5 + k);
    EXPECT_EQ(m.reserveB[k], 500.5 + k);
    EXPECT_EQ(m.reserveCode[k], 600 + k);
  }
  EXPECT_EQ(m.cellCount, 3);
  EXPECT_EQ(m.currentCell, 2);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(testing::Message() << "cell " << i);
    // The array order must match the bank numbers of elementSeed, because the loop index serves as
    // both.
    const CMagVaporqv* banks[] = {&m.dewarCells[i], &m.headCells[i], &m.workCells[i]};
    for (int bank = 0; bank < 3; ++bank) {
      const int seed = elementSeed(bank, i);
      EXPECT_EQ(banks[bank]->coilName, CString(cellNameOf(seed)));
      EXPECT_EQ(banks[bank]->vaporAux1, cellAux1Of(seed));
      EXPECT_EQ(banks[bank]->posP4[3], vecValue(seed, 0, 3));
    }
  }
}

// The name and auxCode get values that the expected bytes do not contain, so writing either one
// would break the comparison.
TEST(CMegOpm09File, StoreWritesTheHandBuiltBytes) {
  CMegOpmqv m;
  fillLikeRecord(m);
  m.name = "NotStored";
  m.auxCode = 3;
  EXPECT_EQ(storeWith([&](CArchive& ar) { EXPECT_EQ(m.serialize(ar), 1); }), opmRecord().b);
}

TEST(CMegOpm09File, WrongTagOrVersionIsRefused) {
  // The first case ends right after the version and the second holds no cells, so both must be
  // refused before the body is read.
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"SQUID tag", Bytes().str("MSQUIDQV").i32(20190201), "The opened file is not MEG file or corrupted!"},
      {"other version", opmHead(3, 2, 20200210), "Wrong MEGOPM file format!!?"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    testsupport::MessageBoxRecorder boxes;
    CMegOpmqv m;
    EXPECT_EQ(loadWith(t.bytes.b, [&](CArchive& ar) { return m.serialize(ar); }), 0);
    // The assertion is fatal because last() is only meaningful once a message was recorded.
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), t.message);
    // In the version case the head carries run number 23, so a 0 here shows that nothing of the
    // body reached the model.
    EXPECT_EQ(m.runNumber, 0);
  }
}

// Out-of-range counts are corrected and the load still succeeds: the cell count is held to 0 to 8
// and the current cell to 0 to 7, so 9/8 loads as 8/7 and -2/-1 as 0/0.
TEST(CMegOpm09File, LoadedCountsAreHeldToTheBanks) {
  struct Case {
    int count, current, wantCount, wantCurrent;
  } cases[] = {{9, 8, 8, 7}, {-2, -1, 0, 0}, {1, 0, 1, 0}};
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << t.count << "/" << t.current);
    Bytes b = opmHead(t.count, t.current);
    // All 24 cells follow whatever the count says, because the reader takes the full banks each
    // time.
    for (int i = 0; i < 24; ++i) b.append(cellRecord20211230(i));
    CMegOpmqv m;
    ASSERT_EQ(loadWith(b.b, [&](CArchive& ar) { return m.serialize(ar); }), 1);
    EXPECT_EQ(m.cellCount, t.wantCount);
    EXPECT_EQ(m.currentCell, t.wantCurrent);
  }
}

TEST(CMegOpm09File, RefusedCellRecordFailsTheModelAndStopsReading) {
  Bytes b = opmHead();
  b.append(cellRecord20211230(elementSeed(0, 0)));
  b.append(cellRecord20211230(elementSeed(1, 0)));
  b.str("MEGCOILQV").i32(20211230);  // a coil where working cell 0 belongs
  // The 21 valid cells complete the 24 places, so a reader that went on after the refusal would
  // find data to load.
  for (int i = 0; i < 21; ++i) b.append(cellRecord20211230(i));
  testsupport::MessageBoxRecorder boxes;
  CMegOpmqv m;
  EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return m.serialize(ar); }), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), "The opened file is not MEG file or corrupted!");
  // Cells read before the refusal stay loaded; there is no rollback. Dewar cell 1, next in the
  // record after the refused one, still has its default name.
  EXPECT_EQ(m.headCells[0].coilName, "V20");
  EXPECT_EQ(m.dewarCells[1].coilName, "OPMg1");
}

TEST(CMegOpmqv, AssignmentKeepsNameScaleFactorAndAuxCode) {
  CMegOpmqv source;
  fillLikeRecord(source);
  source.name = "A";
  source.scaleFactor = 2;
  source.auxCode = 4;
  // This value tells the cell's partial assignment from a full copy: assignment leaves the target
  // at 0, the copy constructor carries 77.
  source.workCells[6].vaporAux0 = 77;
  CMegOpmqv target;
  target.name = "B";
  target.scaleFactor = 1;
  target.auxCode = 8;
  target.workCells[6].rotAngleRad = 0.5;
  target = source;
  EXPECT_EQ(target.name, "B");
  EXPECT_EQ(target.scaleFactor, 1);
  EXPECT_EQ(target.auxCode, 8);
  // The cells are copied with their own assignment: the target cell keeps its angle and
  // its auxiliary integer.
  EXPECT_EQ(target.workCells[6].rotAngleRad, 0.5);
  EXPECT_EQ(target.workCells[6].vaporAux0, 0);
  // Everything that the record holds follows the source, apart from the scale factor and
  // the cell angles.
  target.scaleFactor = 2;
  for (int i = 0; i < 8; ++i)
    for (CMagVaporqv* c : {&target.dewarCells[i], &target.headCells[i], &target.workCells[i]}) {
      // Finds the source cell for the target cell at hand by comparing addresses, so one loop can
      // serve all three banks.
      const CMagVaporqv& from = c == &target.dewarCells[i]  ? source.dewarCells[i]
                                : c == &target.headCells[i] ? source.headCells[i]
                                                            : source.workCells[i];
      c->rotAngleRad = from.rotAngleRad;
      c->rotAngleDeg = from.rotAngleDeg;
    }
  // The bytes match although name, auxCode and vaporAux0 still differ, so none of these three is
  // part of the record.
  EXPECT_EQ(storeWith([&](CArchive& ar) { target.serialize(ar); }), storeWith([&](CArchive& ar) { source.serialize(ar); }));

  // Self-assignment must leave the counts and cells as they were.
  target = target;
  EXPECT_EQ(target.cellCount, 3);
  EXPECT_EQ(target.headCells[2].coilName, CString(cellNameOf(elementSeed(1, 2))));

  const CMegOpmqv copy(source);
  EXPECT_EQ(copy.name, "A");
  EXPECT_EQ(copy.auxCode, 4);
  EXPECT_EQ(copy.workCells[6].vaporAux0, 77);
  // Assigning to the lower layer takes the name, scale factor and auxCode too, so leaving them out
  // is particular to CMegOpmqv's own operator.
  CMegOpm09File lower;
  lower = source;
  EXPECT_EQ(lower.name, "A");
  EXPECT_EQ(lower.scaleFactor, 2);
  EXPECT_EQ(lower.auxCode, 4);
  EXPECT_EQ(lower.workCells[6].vaporAux0, 0);  // still the cells' own assignment
}
