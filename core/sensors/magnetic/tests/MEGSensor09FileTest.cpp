// The MEG sensor record "MEGSENSORQV": the current body both ways against hand-built bytes,
// the older bodies loaded over a sensor that already holds values, and refused records.
#include "core/sensors/magnetic/MEGSensor.h"

#include "core/sensors/magnetic/MegOpm.h"
#include "core/sensors/magnetic/MegSquid.h"
#include "core/sensors/magnetic/tests/MagneticFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace magtest;

namespace {

// Distinct per vector and component: sensor position 1x, orientation 2x, sphere 3x.
double snsPos(int k) { return 10.5 + k; }
// Halves, and the quarters of the weights, are exact in binary, so loaded doubles can be compared
// with EXPECT_EQ.
double snsOri(int k) { return 20.5 + k; }
double locSph(int k) { return 30.5 + k; }
double weight(int i) { return 0.25 + i; }
double reserveA(int k) { return 100.5 + k; }
double reserveB(int k) { return 200.5 + k; }
int reserveCode(int k) { return 300 + k; }

// Items 2 to 13 of the current body (the whole 20190201 body up to the model).
Bytes sensorFields(int hardwareType, int modelFlag, int integPoints = 12) {
  Bytes b;
  // backupCount, the three names, channelType, sensorType and spareValue. chnlGeomType is not
  // among them; record() puts it in front.
  b.i32(7).str("rw").str("sh").str("ax").i32(100).i32(10).i32(11);
  // The vectors are interleaved by component: 10.5, 20.5, 30.5, then 11.5, 21.5, 31.5. Reading one
  // whole vector after another would mix them up.
  for (int k = 0; k < 4; ++k) b.f64(snsPos(k)).f64(snsOri(k)).f64(locSph(k));
  b.i32(1).i32(2).i32(integPoints);
  // Twelve weights follow whatever integPoints says, so a count of 40 or -2 does not shift the
  // items behind them.
  for (int i = 0; i < 12; ++i) b.f64(weight(i));
  // hardwareType 0 is a SQUID sensor and 1 an OPM sensor; modelFlag says whether a model record
  // follows.
  b.i32(hardwareType).i32(modelFlag);
  return b;
}

// The basis of both model records; auxCode only in the SQUID record.
void addBasis(Bytes& b, bool withAuxCode) {
  b.i32(17).f64(2.5).f64(0.125).f64(3e16).f64(-4.5).f64(0.75).f64(8.25).f64(27.75).i32(3);
  // auxCode sits in the middle of the basis, so reading one kind of model with the layout of the
  // other would shift the two flags and what comes after them.
  if (withAuxCode) b.i32(1);
  b.boolean(true).boolean(false).f64(6.5).f64(7.5);
  for (int k = 0; k < 4; ++k) b.f64(reserveA(k)).f64(reserveB(k)).i32(reserveCode(k));
}

Bytes coils24() {
  Bytes b;
  // The banks alternate within each position: dewar 0, head 0, work 0, dewar 1 and so on. The
  // number of records is 24 whatever coilCount says, and the seed tells them apart.
  for (int i = 0; i < 8; ++i)
    for (int bank = 0; bank < 3; ++bank) b.append(coilRecord20211230(elementSeed(bank, i)));
  return b;
}

Bytes squidModelRecord() {
  Bytes b;
  b.str("MSQUIDQV").i32(20190201);
  addBasis(b, true);
  b.i32(4).i32(2).i32(1);  // reserveCount, coilCount, currentCoil
  return b.append(coils24());
}

// Same shape as the SQUID model record, but without auxCode and reserveCount, and with cells in
// place of coils.
Bytes opmModelRecord() {
  Bytes b;
  b.str("MEGOPMQV").i32(20190201);
  addBasis(b, false);
  b.i32(3).i32(2);  // cellCount, currentCell
  for (int i = 0; i < 8; ++i)
    for (int bank = 0; bank < 3; ++bank) b.append(cellRecord20211230(elementSeed(bank, i)));
  return b;
}

Bytes record(int version, int chnlGeomType, const Bytes& fields, const Bytes& model) {
  Bytes b;
  b.str("MEGSENSORQV").i32(version);
  // Of the layouts built here, 20200210 alone holds chnlGeomType; for 20190201 the argument is
  // ignored.
  if (version == 20200210) b.i32(chnlGeomType);
  return b.append(fields).append(model);
}

// The model has no record of its own in this layout: its basis starts with the 17 right after
// sensorType, its reserves share the loop with the sensor vectors, and the coils close the body.
// hardwareType, the model flag and reserveCount are absent.
Bytes body20140513() {
  Bytes b;
  b.i32(7).str("rw").str("sh").str("ax").i32(100).i32(10).i32(17);
  b.f64(2.5).f64(0.125).f64(3e16).f64(-4.5).f64(0.75).f64(8.25).f64(27.75).i32(3).i32(1);
  b.boolean(true).boolean(false).f64(6.5).f64(7.5).i32(11);
  for (int k = 0; k < 4; ++k)
    b.f64(snsPos(k)).f64(snsOri(k)).f64(locSph(k)).f64(reserveA(k)).f64(reserveB(k)).i32(reserveCode(k));
  b.i32(1).i32(2).i32(12);
  for (int i = 0; i < 12; ++i) b.f64(weight(i));
  b.i32(2).i32(1);  // coilCount, currentCoil
  return b.append(coils24());
}

// The values of the 20140513 body in another order: the names come before backupCount, and
// sensorType follows the two flags. channelType, w12Evaluate, integOrder, the weights and
// scaleFactor are absent. The 4321 goes to no field that these tests check.
Bytes body20080101(int coilCount = 2, int currentCoil = 1) {
  Bytes b;
  b.str("rw").str("sh").str("ax").i32(7).i32(4321).i32(17);
  b.f64(-4.5).f64(0.75).f64(8.25).f64(0.125);
  b.i32(coilCount).i32(currentCoil).i32(3).i32(1).f64(3e16).f64(27.75);
  b.boolean(true).boolean(false).i32(10).f64(6.5).f64(7.5).i32(11);
  for (int k = 0; k < 4; ++k)
    b.f64(snsPos(k)).f64(snsOri(k)).f64(locSph(k)).f64(reserveA(k)).f64(reserveB(k)).i32(reserveCode(k));
  return b.append(coils24());
}

// The integration items come after the coils here, so the coils are not at the end as they are in
// the other two SQUID bodies.
Bytes body20091117() {
  Bytes b = body20080101();
  b.i32(12);
  for (int i = 0; i < 12; ++i) b.f64(weight(i));
  return b;
}

Bytes oldRecord(int version, const Bytes& body) {
  Bytes b;
  b.str("MEGSENSORQV").i32(version);
  return b.append(body);
}

// left works as a check that the whole record was consumed: tests preset it to 99 and expect 0.
int load(CMEGSensorqv& s, const Bytes& bytes, ULONGLONG* left = nullptr) {
  return loadWith(bytes.b, [&](CArchive& ar) { return s.serializeqv(ar); }, left);
}

// Counterpart of addBasis, field by field. A value changed in one has to change in the other and
// in expectBasis.
void fillBasisLikeRecord(CMegGrdBsc& m, bool withAuxCode) {
  m.runNumber = 17;
  m.scaleFactor = 2.5;
  m.gainOffset = 0.125;
  m.rangeLimit = 3e16;
  m.properGain = -4.5;
  m.gainFactor2 = 0.75;
  m.gainFactor3 = 8.25;
  m.totalGain = 27.75;
  m.gradOrderNo = 3;
  if (withAuxCode) m.auxCode = 1;
  m.realIdealCoefMode = true;
  m.adaptiveBalance = false;
  m.extraA = 6.5;
  m.extraB = 7.5;
  for (int k = 0; k < 4; ++k) {
    m.reserveA[k] = reserveA(k);
    m.reserveB[k] = reserveB(k);
    m.reserveCode[k] = reserveCode(k);
  }
}

// chnlGeomType and hardwareType are left out. The store test relies on a new sensor giving 1 for
// the first.
void fillSensorLikeRecord(CMEGSensorqv& s) {
  s.backupCount = 7;
  s.rawName = "rw";
  s.showName = "sh";
  s.auxName = "ax";
  s.channelType = 100;
  s.sensorType = 10;
  s.spareValue = 11;
  for (int k = 0; k < 4; ++k) {
    s.snsPosP4[k] = snsPos(k);
    s.snsOriP4[k] = snsOri(k);
    s.locSphP4[k] = locSph(k);
  }
  s.w12Evaluate = 1;
  s.integOrder = 2;
  s.integPoints = 12;
  for (int i = 0; i < 12; ++i) s.integWeights[i] = weight(i);
}

// A sensor whose every field differs from the fixtures, with a SQUID model named "keep".
CMEGSensorqv heldSensor() {
  CMEGSensorqv s;
  s.chnlGeomType = 0;
  s.backupCount = 70;
  s.rawName = s.showName = s.auxName = "old";
  s.channelType = 555;
  s.sensorType = 55;
  s.spareValue = 66;
  for (int k = 0; k < 4; ++k) s.snsPosP4[k] = s.snsOriP4[k] = s.locSphP4[k] = 9.0;
  s.w12Evaluate = 3;
  s.integOrder = 4;
  s.integPoints = 5;
  for (double& w : s.integWeights) w = 9.5;
  // The model differs from the fixtures as well: scaleFactor 6 against 2.5, reserveCount 8 against
  // 4, auxCode 5 against 1. Records hold no model name, so "keep" tells after a load whether this
  // model was updated or replaced.
  auto* m = new CMegSquidqv;
  m->name = "keep";
  m->scaleFactor = 6;
  m->reserveCount = 8;
  m->auxCode = 5;
  s.attachSquidModel(m);
  return s;
}

// Holds the checks that fit each layout. Some bodies lack channelType or the integration items, so
// the callers check those.
void expectSensorFields(const CMEGSensorqv& s) {
  EXPECT_EQ(s.backupCount, 7);
  EXPECT_EQ(s.rawName, "rw");
  EXPECT_EQ(s.showName, "sh");
  EXPECT_EQ(s.auxName, "ax");
  EXPECT_EQ(s.sensorType, 10);
  EXPECT_EQ(s.spareValue, 11);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(s.snsPosP4[k], snsPos(k)) << k;
    EXPECT_EQ(s.snsOriP4[k], snsOri(k)) << k;
    EXPECT_EQ(s.locSphP4[k], locSph(k)) << k;
  }
}

// auxCode is left to the callers because an OPM record has none. scaleFactor can be skipped
// because the two oldest bodies lack it.
void expectBasis(const CMegGrdBsc& m, bool withScaleFactor) {
  EXPECT_EQ(m.runNumber, 17);
  if (withScaleFactor) {
    EXPECT_EQ(m.scaleFactor, 2.5);
  }
  EXPECT_EQ(m.gainOffset, 0.125);
  EXPECT_EQ(m.rangeLimit, 3e16);
  EXPECT_EQ(m.properGain, -4.5);
  EXPECT_EQ(m.gainFactor2, 0.75);
  EXPECT_EQ(m.gainFactor3, 8.25);
  EXPECT_EQ(m.totalGain, 27.75);
  EXPECT_EQ(m.gradOrderNo, 3);
  EXPECT_TRUE(m.realIdealCoefMode);
  EXPECT_FALSE(m.adaptiveBalance);
  EXPECT_EQ(m.extraA, 6.5);
  EXPECT_EQ(m.extraB, 7.5);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(m.reserveA[k], reserveA(k));
    EXPECT_EQ(m.reserveB[k], reserveB(k));
    EXPECT_EQ(m.reserveCode[k], reserveCode(k));
  }
}

// Maps the alternating file order back to the three banks, so a coil that went to the wrong bank
// or position fails by its name, and the message gives both numbers.
void expectCoils(const CMegSquidqv& m) {
  for (int i = 0; i < 8; ++i) {
    const CMagCoilqv* banks[] = {&m.dewarCoils[i], &m.headCoils[i], &m.workCoils[i]};
    for (int bank = 0; bank < 3; ++bank) {
      const int seed = elementSeed(bank, i);
      EXPECT_EQ(banks[bank]->coilName, CString(coilNameOf(seed))) << bank << "/" << i;
      EXPECT_EQ(banks[bank]->posP4[3], vecValue(seed, 0, 3)) << bank << "/" << i;
    }
  }
}

}  // namespace

TEST(CMEGSensor09File, CurrentRecordWithSquidModelLoadsFromHandBuiltBytes) {
  CMEGSensorqv s = heldSensor();
  // 0 differs from the stored 1, so the check below proves that the item is read.
  s.chnlGeomType = 0;
  testsupport::MessageBoxRecorder boxes;
  ULONGLONG left = 99;
  ASSERT_EQ(load(s, record(20200210, 1, sensorFields(0, 1), squidModelRecord()), &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(s.chnlGeomType, 1);
  expectSensorFields(s);
  EXPECT_EQ(s.channelType, 100);
  EXPECT_EQ(s.w12Evaluate, 1);
  EXPECT_EQ(s.integOrder, 2);
  EXPECT_EQ(s.integPoints, 12);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(s.integWeights[i], weight(i));
  EXPECT_EQ(s.hardwareType, 0);
  const CMegSquidqv* m = s.getSquidModel();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->name.IsEmpty());  // the load starts from a new model; records carry no name
  expectBasis(*m, true);
  EXPECT_EQ(m->auxCode, 1);
  EXPECT_EQ(m->reserveCount, 4);
  EXPECT_EQ(m->coilCount, 2);
  EXPECT_EQ(m->currentCoil, 1);
  expectCoils(*m);
}

TEST(CMEGSensor09File, StoreWritesTheHandBuiltBytes) {
  CMEGSensorqv squid;
  fillSensorLikeRecord(squid);
  auto* m = new CMegSquidqv;
  fillBasisLikeRecord(*m, true);
  // A name that reached the archive would lengthen the bytes and break the comparison.
  m->name = "not stored";
  m->reserveCount = 4;
  m->coilCount = 2;
  m->currentCoil = 1;
  for (int i = 0; i < 8; ++i) {
    fillCoilLikeRecord(m->dewarCoils[i], elementSeed(0, i));
    fillCoilLikeRecord(m->headCoils[i], elementSeed(1, i));
    fillCoilLikeRecord(m->workCoils[i], elementSeed(2, i));
  }
  squid.attachSquidModel(m);
  EXPECT_EQ(storeWith([&](CArchive& ar) { EXPECT_EQ(squid.serializeqv(ar), 1); }),
            record(20200210, 1, sensorFields(0, 1), squidModelRecord()).b);

  CMEGSensorqv kindOnly;
  fillSensorLikeRecord(kindOnly);
  kindOnly.hardwareType = 1;  // an OPM sensor without model writes flag 0 and nothing after it
  EXPECT_EQ(storeWith([&](CArchive& ar) { EXPECT_EQ(kindOnly.serializeqv(ar), 1); }),
            record(20200210, 1, sensorFields(1, 0), Bytes()).b);
}

TEST(CMEGSensor09File, OpmModelRoundTripsAndFlagZeroLoadsWithoutModel) {
  CMEGSensorqv s;
  ASSERT_EQ(load(s, record(20200210, 1, sensorFields(1, 1), opmModelRecord())), 1);
  const CMegOpmqv* m = s.getOpmModel();
  ASSERT_NE(m, nullptr);
  expectBasis(*m, true);
  EXPECT_EQ(m->cellCount, 3);
  EXPECT_EQ(m->currentCell, 2);
  // Cell 5 of the head bank is record 5 * 3 + 1 = 16, counted from 0. A reader that filled one
  // bank after the other would put a different cell here.
  EXPECT_EQ(m->headCells[5].coilName, CString(cellNameOf(elementSeed(1, 5))));
  // Storing what was just loaded has to give the same bytes, which covers the OPM writer without
  // filling 24 cells by hand.
  const std::vector<BYTE> bytes = storeWith([&](CArchive& ar) { EXPECT_EQ(s.serializeqv(ar), 1); });
  EXPECT_EQ(bytes, record(20200210, 1, sensorFields(1, 1), opmModelRecord()).b);

  // The sensor holds a SQUID model beforehand, and flag 0 has to remove it. getTotalCoils then
  // answers -1, which keeps "no model" apart from a model with 0 coils.
  CMEGSensorqv flagZero = heldSensor();
  ULONGLONG left = 99;
  ASSERT_EQ(load(flagZero, record(20200210, 1, sensorFields(1, 0), Bytes()), &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(flagZero.hardwareType, 1);
  EXPECT_EQ(flagZero.getBscSns(), nullptr);
  EXPECT_EQ(flagZero.getTotalCoils(), -1);
}

// Each older body over a sensor that already holds values: what the body lacks stays.
TEST(CMEGSensor09File, OlderVersionsKeepWhatTheirBodyLacks) {
  // A false in the last four flags means that the held value must survive. For 20091117 that
  // leaves channelType 555, w12Evaluate 3, integOrder 4 and scaleFactor 6, while integPoints
  // becomes 12.
  struct Case {
    int version;
    Bytes bytes;
    bool clearsFirst;    // 20190201 starts from cleanHardwareType, the SQUID bodies do not
    bool channelType;    // body holds channelType
    bool w12AndOrder;    // body holds w12Evaluate and integOrder
    bool weights;        // body holds integPoints and the weights
    bool scaleFactor;    // body holds the model's scaleFactor
  } cases[] = {
      {20190201, record(20190201, 0, sensorFields(0, 1), squidModelRecord()), true, true, true, true, true},
      {20140513, oldRecord(20140513, body20140513()), false, true, true, true, true},
      {20091117, oldRecord(20091117, body20091117()), false, false, false, true, false},
      {20080101, oldRecord(20080101, body20080101()), false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    testsupport::MessageBoxRecorder boxes;
    CMEGSensorqv s = heldSensor();
    ULONGLONG left = 99;
    ASSERT_EQ(load(s, c.bytes, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(s.chnlGeomType, 0);  // no older body holds it
    expectSensorFields(s);
    EXPECT_EQ(s.channelType, c.channelType ? 100 : 555);
    EXPECT_EQ(s.w12Evaluate, c.w12AndOrder ? 1 : 3);
    EXPECT_EQ(s.integOrder, c.w12AndOrder ? 2 : 4);
    EXPECT_EQ(s.integPoints, c.weights ? 12 : 5);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(s.integWeights[i], c.weights ? weight(i) : 9.5) << i;
    EXPECT_EQ(s.hardwareType, 0);
    const CMegSquidqv* m = s.getSquidModel();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, c.clearsFirst ? "" : "keep");
    // Of these bodies, the one with a separate model record is the one that holds reserveCount, so
    // the 8 stays wherever the held model is reused.
    EXPECT_EQ(m->reserveCount, c.clearsFirst ? 4 : 8);
    EXPECT_EQ(m->scaleFactor, c.scaleFactor ? 2.5 : 6.0);
    // scaleFactor has its own expectation just above, hence the false.
    expectBasis(*m, false);
    EXPECT_EQ(m->auxCode, 1);
    EXPECT_EQ(m->coilCount, 2);
    EXPECT_EQ(m->currentCoil, 1);
    expectCoils(*m);
  }
}

TEST(CMEGSensor09File, OlderSquidBodyTurnsAnOpmSensorIntoASquidSensor) {
  CMEGSensorqv s;
  // The old bodies hold no hardwareType, so the load itself has to set 0, drop the OPM model and
  // provide a SQUID model for the coils.
  s.attachOpmModel(new CMegOpmqv);
  ASSERT_EQ(load(s, oldRecord(20080101, body20080101())), 1);
  EXPECT_EQ(s.hardwareType, 0);
  EXPECT_EQ(s.getOpmModel(), nullptr);
  ASSERT_NE(s.getSquidModel(), nullptr);
  // The count is coilCount, 2, not the 24 coil records in the body.
  EXPECT_EQ(s.getTotalCoils(), 2);

  // With no model at the start, the load has to create one before it can place the basis.
  CMEGSensorqv bare;
  ASSERT_EQ(load(bare, oldRecord(20140513, body20140513())), 1);
  ASSERT_NE(bare.getSquidModel(), nullptr);
  EXPECT_EQ(bare.getSquidModel()->scaleFactor, 2.5);
}

// The integration point count and the current coil are kept as stored (their users check them
// against the arrays); the coil count is held to the bank of eight.
TEST(CMEGSensor09File, LoadedItemsAreKeptAsStoredButTheCoilCount) {
  CMEGSensorqv s;
  ASSERT_EQ(load(s, record(20200210, 1, sensorFields(0, 0, 40), Bytes())), 1);
  EXPECT_EQ(s.integPoints, 40);
  ASSERT_EQ(load(s, record(20200210, 1, sensorFields(0, 0, -2), Bytes())), 1);
  EXPECT_EQ(s.integPoints, -2);
  // The count of 20 is cut to 8, while the current coil -3 passes unchanged. The body has 24 coil
  // records all the same, so the count must not steer how many are read.
  ASSERT_EQ(load(s, oldRecord(20080101, body20080101(20, -3))), 1);
  EXPECT_EQ(s.getTotalCoils(), 8);
  EXPECT_EQ(s.getCurrentCoilID(), -3);
  // -1 asks for the current coil. That is -3 here, outside the bank, so the answer is null, while
  // an explicit 0 still finds its coil.
  EXPECT_EQ(s.getCoil(-1), nullptr);  // the current coil names no coil of the bank
  EXPECT_NE(s.getCoil(0), nullptr);
}

TEST(CMEGSensor09File, RefusedRecordsGiveTheirMessageAndZero) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"wrong tag", Bytes().str("MEGSENSOR").i32(20200210), "The opened file is not MEG sensor file or corrupted!"},
      {"unknown version", Bytes().str("MEGSENSORQV").i32(20200211), "Wrong file format!!?"},
      {"version of another record", Bytes().str("MEGSENSORQV").i32(200200210), "Wrong file format!!?"},
      // An electrode's kind would make the owning channel treat the sensor as an electrode.
      {"electrode kind", record(20200210, 2, sensorFields(0, 0), Bytes()),
       "The opened file is not MEG sensor file or corrupted!"},
      {"unknown kind", record(20200210, 9, sensorFields(0, 0), Bytes()),
       "The opened file is not MEG sensor file or corrupted!"},
      // A model follows, but its kind is unknown, so it cannot be read in step.
      {"model of unknown kind", record(20200210, 1, sensorFields(4, 1), squidModelRecord()),
       "The opened file is not MEG sensor file or corrupted!"},
      {"model record of the other kind", record(20200210, 1, sensorFields(1, 1), squidModelRecord()),
       "The opened file is not MEG file or corrupted!"},
  };
  // One box per case also means that no second message follows an inner one. In the last row
  // hardwareType 1 calls for an OPM record but the bytes open with the SQUID tag, so the text
  // differs from that of the sensor's own refusals.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CMEGSensorqv s = heldSensor();
    EXPECT_EQ(load(s, c.bytes), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
  }

  // A refused kind is found before the sensor is touched.
  testsupport::MessageBoxRecorder boxes;
  CMEGSensorqv s = heldSensor();
  // chnlGeomType comes right after the version, so it can be refused before a field is written or
  // the held model is dropped.
  EXPECT_EQ(load(s, record(20200210, 2, sensorFields(0, 0), Bytes())), 0);
  EXPECT_EQ(s.chnlGeomType, 0);
  EXPECT_EQ(s.showName, "old");
  ASSERT_NE(s.getSquidModel(), nullptr);
  EXPECT_EQ(s.getSquidModel()->name, "keep");
}

// A coil record of a version without a reader cannot be skipped: the sensor load fails
// instead of reading on from the middle of that coil.
TEST(CMEGSensor09File, RefusedCoilRecordFailsTheOlderBodies) {
  Bytes badCoil;
  badCoil.str("MEGCOILQV").i32(20211231);
  const Bytes rest = coilRecord20211230(3);
  // Skips the tag and version of a good record: a four-byte prefix for a Unicode string, 18 bytes
  // for nine characters and four for the version make 26. What follows the refused header is thus
  // a well-formed coil body.
  badCoil.b.insert(badCoil.b.end(), rest.b.begin() + 26, rest.b.end());

  // Keeps the body up to its first coil, puts the refused coil there and adds 23 good ones. The
  // body still has 24 coil records, so the refused version is what has to stop the load, not a
  // lack of bytes.
  auto withBadCoil = [&](Bytes body, size_t coilsAt) {
    Bytes b;
    b.b.assign(body.b.begin(), body.b.begin() + static_cast<long>(coilsAt));
    b.append(badCoil);
    for (int i = 1; i < 24; ++i) b.append(coilRecord20211230(i));
    return b;
  };
  // The coils close both bodies, so their offset is the total size less that of the 24 records.
  // The 20091117 body has the weights behind them and would need a different offset.
  const size_t coilsBytes = coils24().b.size();
  const Bytes b2014 = body20140513();
  const Bytes b2008 = body20080101();
  struct Case {
    int version;
    Bytes body;
  } cases[] = {
      {20140513, withBadCoil(b2014, b2014.b.size() - coilsBytes)},
      {20080101, withBadCoil(b2008, b2008.b.size() - coilsBytes)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    testsupport::MessageBoxRecorder boxes;
    CMEGSensorqv s;
    EXPECT_EQ(load(s, oldRecord(c.version, c.body)), 0);
    // The coil and the sensor around it may each report, so the number of messages is left open.
    EXPECT_GE(boxes.count(), 1u);
  }
}

TEST(CMEGSensor09File, TruncatedRecordThrows) {
  Bytes b = record(20200210, 1, sensorFields(0, 1), squidModelRecord());
  // The five bytes come off the last coil of the model record, so the exception starts in a nested
  // load and has to pass through the sensor's load to the caller.
  b.b.resize(b.b.size() - 5);
  CMEGSensorqv s;
  EXPECT_THROW(load(s, b), CArchiveException);
}
