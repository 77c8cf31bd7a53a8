// SQUID hardware model: defaults, reset, the partial assignment and the "MSQUIDQV" record.
#include "core/sensors/magnetic/MegSquid.h"

#include "core/sensors/magnetic/tests/MagneticFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace magtest;

namespace {

// The basis and count values of the model fixture, with every field distinct.
void fillLikeRecord(CMegSquidqv& m) {
  m.runNumber = 17;
  m.scaleFactor = 2.5;
  m.gainOffset = 0.125;
  m.rangeLimit = 3e16;
  m.properGain = -4.5;
  m.gainFactor2 = 0.75;
  m.gainFactor3 = 8.25;
  m.totalGain = 27.75;
  m.gradOrderNo = 3;
  // This record does carry auxCode, so it is set here and written by squidHead; only the name is
  // left to the tests.
  m.auxCode = 1;
  m.realIdealCoefMode = true;
  m.adaptiveBalance = false;
  m.extraA = 6.5;
  m.extraB = 7.5;
  // Each slot gets its own value, so a reader or writer that mixes up the arrays or their indexes
  // cannot pass.
  for (int k = 0; k < 4; ++k) {
    m.reserveA[k] = 100.5 + k;
    m.reserveB[k] = 200.5 + k;
    m.reserveCode[k] = 300 + k;
  }
  m.reserveCount = 4;
  m.coilCount = 2;
  m.currentCoil = 1;
  for (int i = 0; i < 8; ++i) {
    // Bank numbers 0, 1 and 2 stand for dewar, head and working coils here, in squidRecord and in
    // the load test; the three must agree.
    fillCoilLikeRecord(m.dewarCoils[i], elementSeed(0, i));
    fillCoilLikeRecord(m.headCoils[i], elementSeed(1, i));
    fillCoilLikeRecord(m.workCoils[i], elementSeed(2, i));
  }
}

// The body up to the coils, from the record's field table.
Bytes squidHead(int coilCount = 2, int currentCoil = 1, int version = 20190201) {
  Bytes b;
  b.str("MSQUIDQV").i32(version);
  b.i32(17);
  b.f64(2.5).f64(0.125).f64(3e16).f64(-4.5).f64(0.75).f64(8.25).f64(27.75);
  // The two integers are gradOrderNo and then auxCode, and the two booleans are realIdealCoefMode
  // and then adaptiveBalance. Swapping neighbours of equal size would still parse, which is why
  // their values differ.
  b.i32(3).i32(1).boolean(true).boolean(false).f64(6.5).f64(7.5);
  // Stored by index, one entry of each array at a time: 100.5, 200.5, 300, then 101.5, 201.5, 301.
  for (int k = 0; k < 4; ++k) b.f64(100.5 + k).f64(200.5 + k).i32(300 + k);
  b.i32(4).i32(coilCount).i32(currentCoil);
  return b;
}

// Builds the full record: the head, then dewar, head and working coil for index 0, the same for
// index 1, up to index 7. All 24 coils are written although the head's coil count is 2.
Bytes squidRecord() {
  Bytes b = squidHead();
  for (int i = 0; i < 8; ++i)
    for (int bank = 0; bank < 3; ++bank) b.append(coilRecord20211230(elementSeed(bank, i)));
  return b;
}

}  // namespace

TEST(CMegSquid, NewModelHasNoCoilsInUseAndTwentyFourDefaultCoils) {
  CMegSquidqv m;
  EXPECT_EQ(m.coilCount, 0);
  EXPECT_EQ(m.currentCoil, 0);
  EXPECT_EQ(m.reserveCount, 0);
  EXPECT_TRUE(m.name.IsEmpty());
  EXPECT_EQ(m.properGain, 1.0);
  EXPECT_EQ(m.totalGain, 1.0);
  EXPECT_EQ(m.rangeLimit, 1e17);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(m.dewarCoils[i].coilName, "Coil");
    EXPECT_EQ(m.headCoils[i].coilName, "Coil");
    EXPECT_EQ(m.workCoils[i].coilName, "Coil");
    EXPECT_EQ(m.workCoils[i].unitScale, 1.0);
  }
}

TEST(CMegSquid, ResetKeepsNameAndReserveCountAndClearsTheRest) {
  CMegSquidqv m;
  // Filling first makes the test tell apart what the reset clears (auxCode goes from 1 to 0) and
  // what it keeps (reserveCount stays 4).
  fillLikeRecord(m);
  m.name = "Grad7";
  EXPECT_EQ(m.resetSensors(), 1);
  EXPECT_EQ(m.name, "Grad7");
  EXPECT_EQ(m.reserveCount, 4);
  EXPECT_EQ(m.auxCode, 0);
  EXPECT_EQ(m.coilCount, 0);
  EXPECT_EQ(m.currentCoil, 0);
  EXPECT_EQ(m.properGain, 1.0);
  EXPECT_EQ(m.scaleFactor, 1.0);
  EXPECT_EQ(m.reserveCode[2], 0);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(m.headCoils[i].coilName, "Coil");
    EXPECT_EQ(m.dewarCoils[i].posP4[1], 0);
    // A coil reset keeps the outer rows of its points.
    EXPECT_EQ(m.workCoils[i].coilB12Pts[9].ptPos[0], posValue(elementSeed(2, i), 9, 0));
  }
}

TEST(CMegSquid09File, RecordLoadsFromHandBuiltBytes) {
  CMegSquidqv m;
  m.name = "Kept";
  testsupport::MessageBoxRecorder boxes;
  // Any value but 0 would do: the later check then proves that loadWith reported the remaining
  // bytes and that none were left over.
  ULONGLONG left = 99;
  EXPECT_EQ(loadWith(squidRecord().b, [&](CArchive& ar) { return m.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(m.name, "Kept");  // the record does not carry the name
  EXPECT_EQ(m.runNumber, 17);
  EXPECT_EQ(m.scaleFactor, 2.5);
  EXPECT_EQ(m.gainOffset, 0.125);
  EXPECT_EQ(m.rangeLimit, 3e16);
  EXPECT_EQ(m.properGain, -4.5);
  EXPECT_EQ(m.gainFactor2, 0.75);
  EXPECT_EQ(m.gainFactor3, 8.25);
  EXPECT_EQ(m.totalGain, 27.75);
  EXPECT_EQ(m.gradOrderNo, 3);
  EXPECT_EQ(m.auxCode, 1);
  EXPECT_TRUE(m.realIdealCoefMode);
  EXPECT_FALSE(m.adaptiveBalance);
  EXPECT_EQ(m.extraA, 6.5);
  EXPECT_EQ(m.extraB, 7.5);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(m.reserveA[k], 100.5 + k);
    EXPECT_EQ(m.reserveB[k], 200.5 + k);
    EXPECT_EQ(m.reserveCode[k], 300 + k);
  }
  EXPECT_EQ(m.reserveCount, 4);
  EXPECT_EQ(m.coilCount, 2);
  EXPECT_EQ(m.currentCoil, 1);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(testing::Message() << "coil " << i);
    // The position in this array doubles as the bank number passed to elementSeed, so the order is
    // fixed.
    const CMagCoilqv* banks[] = {&m.dewarCoils[i], &m.headCoils[i], &m.workCoils[i]};
    for (int bank = 0; bank < 3; ++bank) {
      const int seed = elementSeed(bank, i);
      // A name, a turns value and one vector component are sampled from each coil; a coil loaded
      // into the wrong bank or index would show another seed's values.
      EXPECT_EQ(banks[bank]->coilName, CString(coilNameOf(seed)));
      EXPECT_EQ(banks[bank]->coilTurns, coilTurnsOf(seed));
      EXPECT_EQ(banks[bank]->oriP4[2], vecValue(seed, 1, 2));
    }
  }
}

TEST(CMegSquid09File, StoreWritesTheHandBuiltBytes) {
  CMegSquidqv m;
  fillLikeRecord(m);
  m.name = "NotStored";
  // The result of serialize is checked inside the lambda because storeWith hands back the written
  // bytes. Their equality with the hand-built record also shows that the name is not written.
  EXPECT_EQ(storeWith([&](CArchive& ar) { EXPECT_EQ(m.serialize(ar), 1); }), squidRecord().b);
}

TEST(CMegSquid09File, WrongTagOrVersionIsRefused) {
  // The two version cases lie on either side of the accepted 20190201, one of them just one
  // higher, so the reader must match the number exactly and not accept a range.
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"OPM tag", Bytes().str("MEGOPMQV").i32(20190201), "The opened file is not MEG file or corrupted!"},
      {"older version", squidHead(2, 1, 20140513), "Wrong MSQUID file format!!?"},
      {"newer version", squidHead(2, 1, 20190202), "Wrong MSQUID file format!!?"},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    testsupport::MessageBoxRecorder boxes;
    CMegSquidqv m;
    EXPECT_EQ(loadWith(t.bytes.b, [&](CArchive& ar) { return m.serialize(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), t.message);
    // The version cases carry run number 17, so a 0 here means the refusal came before any field
    // was read.
    EXPECT_EQ(m.runNumber, 0);
  }
}

// The coil count is held to the bank of eight; the current coil stays as stored.
TEST(CMegSquid09File, LoadedCoilCountIsHeldToTheBanks) {
  // Counts of 12 and -1 load as 8 and 0, while current coils of -3 and 9 come through unchanged. A
  // loaded currentCoil can therefore lie outside 0 to 7, and code that indexes a bank with it has
  // to check first.
  struct Case {
    int count, current, wantCount, wantCurrent;
  } cases[] = {{12, -3, 8, -3}, {-1, 9, 0, 9}, {8, 7, 8, 7}, {0, 0, 0, 0}};
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << t.count << "/" << t.current);
    Bytes b = squidHead(t.count, t.current);
    // The record holds full banks whatever the count says, so 24 coils are needed even for a count
    // of 0.
    for (int i = 0; i < 24; ++i) b.append(coilRecord20211230(i));
    CMegSquidqv m;
    ASSERT_EQ(loadWith(b.b, [&](CArchive& ar) { return m.serialize(ar); }), 1);
    EXPECT_EQ(m.coilCount, t.wantCount);
    EXPECT_EQ(m.currentCoil, t.wantCurrent);
  }
}

TEST(CMegSquid09File, RefusedCoilRecordFailsTheModelAndStopsReading) {
  // Head coil 0 has a version without a reader: its body cannot be skipped, so the model
  // must not go on reading coils from the middle of it.
  Bytes b = squidHead();
  b.append(coilRecord20211230(elementSeed(0, 0)));
  // One above the coil version used elsewhere in these tests, so the tag is accepted and the
  // version is what gets refused.
  b.str("MEGCOILQV").i32(20211231);
  const Bytes rest = coilRecord20211230(elementSeed(1, 0));
  // An MFC Unicode string of 9 characters takes 4 bytes of prefix and 18 of text; with the 4-byte
  // version that makes the 26 skipped here.
  b.b.insert(b.b.end(), rest.b.begin() + 26, rest.b.end());  // the body after tag and version
  // With the good coil and the refused one, these 22 fill the 24 places, so running out of data
  // cannot be what stops the load.
  for (int i = 0; i < 22; ++i) b.append(coilRecord20211230(i));
  testsupport::MessageBoxRecorder boxes;
  CMegSquidqv m;
  EXPECT_EQ(loadWith(b.b, [&](CArchive& ar) { return m.serialize(ar); }), 0);
  ASSERT_EQ(boxes.count(), 1u);
  // The single message is the coil reader's own; the model adds none and just returns 0.
  EXPECT_EQ(boxes.last(), "Wrong file format!!?");
  // The dewar coil read before the refusal stays loaded, while the refused coil and the one after
  // it keep their defaults.
  EXPECT_EQ(m.dewarCoils[0].coilName, "C10");
  EXPECT_EQ(m.headCoils[0].coilName, "Coil");
  EXPECT_EQ(m.workCoils[0].coilName, "Coil");
}

TEST(CMegSquidqv, AssignmentKeepsNameScaleFactorAndReserveCount) {
  CMegSquidqv source;
  fillLikeRecord(source);
  source.name = "A";
  source.scaleFactor = 2;
  source.reserveCount = 5;
  CMegSquidqv target;
  target.name = "B";
  target.scaleFactor = 1;
  // Source, target and default hold three different counts (5, 9 and 0), so a kept value cannot be
  // mistaken for a copied or a reset one.
  target.reserveCount = 9;
  target = source;
  EXPECT_EQ(target.name, "B");
  EXPECT_EQ(target.scaleFactor, 1);
  EXPECT_EQ(target.reserveCount, 9);
  // Everything else follows the source: the stored bytes differ only in those two fields.
  target.scaleFactor = 2;
  // reserveCount and the scale factor are both stored, so they must be made equal before the bytes
  // are compared; the name is not stored and may differ.
  target.reserveCount = 5;
  const auto bytes = storeWith([&](CArchive& ar) { target.serialize(ar); });
  EXPECT_EQ(bytes, storeWith([&](CArchive& ar) { source.serialize(ar); }));
  EXPECT_EQ(target.auxCode, 1);
  EXPECT_EQ(target.workCoils[7].ptsReady, 1);

  // Self-assignment must not lose the coils.
  target = target;
  EXPECT_EQ(target.headCoils[3].coilName, CString(coilNameOf(elementSeed(1, 3))));

  // The lower layers and the copy constructor take every field, the name included.
  const CMegSquidqv copy(source);
  EXPECT_EQ(copy.name, "A");
  EXPECT_EQ(copy.scaleFactor, 2);
  EXPECT_EQ(copy.reserveCount, 5);
  CMegSquid09File lower;
  // The lower layer's assignment is a full one, so the three kept fields are an exception made by
  // CMegSquidqv alone.
  lower = source;
  EXPECT_EQ(lower.name, "A");
  EXPECT_EQ(lower.scaleFactor, 2);
  EXPECT_EQ(lower.reserveCount, 5);
  EXPECT_EQ(lower.dewarCoils[4].coilName, CString(coilNameOf(elementSeed(0, 4))));
}
