// Head localisation: defaults, selecting and averaging localisations, sensor location and
// rotation from fiducials, the partial assignment and the "HEADLOCATIONTRIAL" record.
#include "core/sensors/magnetic/HeadLocalization.h"

#include "core/sensors/magnetic/tests/MagneticFixtures.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace magtest;

namespace {

// Sets nothing but the nasion; the other points keep what a new set holds.
CFiducialqv fiducialWithNasion(double x, double y, double z) {
  CFiducialqv f;
  f.setNasionf(x, y, z);
  return f;
}

// The record is on the heap because the lists hold plain pointers. Once added it belongs to the
// localisation, so a test that empties a slot by hand has to delete the record itself.
FIDRECORD* newRecord(double nasionZ, double value1 = 0) {
  auto* r = new FIDRECORD;
  r->fiducial = fiducialWithNasion(0, 0, nasionZ);
  r->value1 = value1;
  return r;
}

// Appends eight bytes, lowest first, for the 64-bit counts and value3. The unsigned copy keeps the
// shifts well defined for negative input: -7 gives F9 and seven FF bytes, 3000000000 gives 00 5E
// D0 B2 and four zero bytes.
Bytes& i64(Bytes& b, long long v) {
  const auto u = static_cast<unsigned long long>(v);
  for (int s = 0; s < 64; s += 8) b.b.push_back(static_cast<BYTE>(u >> s));
  return b;
}

// A fiducial set's own record, from its writer (its bytes are checked by the set's own tests).
Bytes fiducialRecord(const CFiducialqv& f) {
  CFiducialqv copy = f;
  Bytes b;
  b.b = storeWith([&](CArchive& ar) { copy.serialize(ar); });
  return b;
}

// A sphere record by its field table: centre, radius, two flags, name.
Bytes sphereRecord(double x, double y, double z, double r, const char* name) {
  Bytes b;
  // The flags 1 and 0 have to match a sphere on which just centre and name were set, because the
  // store test sets nothing else and compares the bytes.
  b.str("SPHERE").i32(20100803).f64(x).f64(y).f64(z).f64(r).i32(1).i32(0).str(name);
  return b;
}

// One occupied list slot: the leading 1 says that a record follows, where an empty slot is a lone
// 0. value3 takes eight bytes, value4 an ordinary int.
Bytes recordEntry(double v1, double v2, long long v3, int v4, const CFiducialqv& f) {
  Bytes b;
  b.i32(1).f64(v1).f64(v2);
  i64(b, v3).i32(v4);
  return b.append(fiducialRecord(f));
}

// No two of these sets share a nasion, so a set that lands in the wrong member shows up in a
// coordinate check.
const CFiducialqv kFidA = fiducialWithNasion(1, 2, 3);
const CFiducialqv kFidPA0 = fiducialWithNasion(0, 0, 10);
const CFiducialqv kFidPA1 = fiducialWithNasion(0, 0, 12);
const CFiducialqv kStd = fiducialWithNasion(0, -21, 8);
const CFiducialqv kDewar = fiducialWithNasion(4, 5, 6);
const CFiducialqv kHead = fiducialWithNasion(7, 8, 9);
const CFiducialqv kCurrent = fiducialWithNasion(10, 11, 12);

// The body from its table: modes, index, flag, value, label, four record lists (list A one
// record, the raw list an empty slot and a record, list C empty, fidPAList two records), two
// texts, the two spheres and the four fiducial sets.
Bytes body(int curLocalizeIndex = 1) {
  Bytes b;
  // In order: headLocalType, fidCoilCount, fidWorkMode, curLocalizeIndex, averagedFlag,
  // localizeValue, localizeLabel. The numbers differ from a new object's 1, 3, 2, 0, 0 and 10
  // (unless the index passed is 0), so an item that the load skips is noticed.
  b.i32(2).i32(4).i32(1).i32(curLocalizeIndex).i32(1).f64(12.5).str("label");
  i64(b, 1).append(recordEntry(1.5, 2.5, 3000000000LL, 4, kFidA));
  // The count is of slots, not of records: 2 covers the lone 0 and the record after it, and
  // loading them gives a list of one.
  i64(b, 2).i32(0).append(recordEntry(5.5, 6.5, -7, 8, kFidA));
  i64(b, 0);
  i64(b, 2).append(recordEntry(9.5, 10.5, 11, 12, kFidPA0)).append(recordEntry(13.5, 14.5, 15, 16, kFidPA1));
  i64(b, 2).str("t1").str("t2");
  // The rotation travels as a sphere too, with its three angles in place of the centre.
  b.append(sphereRecord(1.25, -2.5, 3.75, 0, "Loc")).append(sphereRecord(5.5, 0, -6.5, 0, "Rot"));
  // The order is fidDewarStd, fidDewarMsr, fidHeadMsr, fidCurrent.
  return b.append(fiducialRecord(kStd)).append(fiducialRecord(kDewar)).append(fiducialRecord(kHead)).append(fiducialRecord(kCurrent));
}

Bytes record(int version, const Bytes& bodyBytes) {
  Bytes b;
  b.str("HEADLOCATIONTRIAL").i32(version);
  return b.append(bodyBytes);
}

// left receives the number of bytes not consumed. Callers preset it to 99, so a 0 afterwards must
// come from the load.
int load(CHeadLocalizationqv& h, const Bytes& bytes, ULONGLONG* left = nullptr) {
  return loadWith(bytes.b, [&](CArchive& ar) { return h.serializeqv(ar); }, left);
}

FIDRECORD* at(const CPtrArray& list, INT_PTR i) { return static_cast<FIDRECORD*>(list[i]); }

double nasionZ(const CFiducialqv& f) { return f.fidPt[CFiducial::kNasion].posXYZ[2]; }

}  // namespace

TEST(CHeadLocalization, NewObjectDefaults) {
  CHeadLocalizationqv h;
  EXPECT_EQ(h.headLocalType, 1);
  EXPECT_EQ(h.fidCoilCount, 3);
  EXPECT_EQ(h.fidWorkMode, 2);
  EXPECT_EQ(h.localizeValue, 10.0);
  EXPECT_EQ(h.curLocalizeIndex, 0);
  EXPECT_EQ(h.averagedFlag, 0);
  EXPECT_EQ(h.getHeadLocalizeTime(), 0);
  EXPECT_TRUE(h.fidListA.IsEmpty() && h.fidPARawList.IsEmpty() && h.fidListC.IsEmpty());
  EXPECT_EQ(h.getCurntFiducailPts(), &h.fidCurrent);
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(CHeadLocalization::getStdCTFheadCnt(x, y, z), 1);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, -27.0);
  EXPECT_EQ(z, 0.0);
  EXPECT_EQ(h.resetSensorPosDirName(), 1);
  EXPECT_EQ(h.initSensorFiducial2HeadCenter(), 0);
}

TEST(CHeadLocalization, DefaultDewarPositionsLeaveTheSetFlags) {
  CHeadLocalizationqv h;
  EXPECT_EQ(h.initDefaultHeadLocalParams(), 1);
  // Nasion, left, right and inion lie 8 away from (0, -21, 0) in the x-z plane; the top lies 8
  // from it along y, at -21 + 8 = -13.
  const struct {
    int point;
    double x, y, z;
  } expected[] = {{CFiducial::kNasion, 0, -21, 8}, {CFiducial::kLeft, 8, -21, 0}, {CFiducial::kRight, -8, -21, 0},
                  {CFiducial::kInion, 0, -21, -8}, {CFiducial::kTop, 0, -13, 0},  {CFiducial::kBottom, 0, 0, 0}};
  for (const auto& e : expected) {
    const CFiduciaryPtqv& p = h.fidDewarStd.fidPt[e.point];
    EXPECT_EQ(p.posXYZ[0], e.x) << e.point;
    EXPECT_EQ(p.posXYZ[1], e.y) << e.point;
    EXPECT_EQ(p.posXYZ[2], e.z) << e.point;
    // Writing a default position does not mark the point as set, so the flag has to equal that of
    // a fresh set.
    EXPECT_EQ(p.isSet, CFiducialqv().fidPt[e.point].isSet);
  }
}

// Selecting limits the index to 0..count-1, stores the limited value and copies that record's
// fiducials into fidCurrent.
TEST(CHeadLocalization, SelectingALocalisationClampsTheIndex) {
  CHeadLocalizationqv h;
  // 4 is neither the default nor the requested 1, so it shows that an empty list leaves the index
  // unwritten.
  h.curLocalizeIndex = 4;
  EXPECT_EQ(h.setHeadLocalizeTime(1), 0);  // no records
  EXPECT_EQ(h.curLocalizeIndex, 4);
  for (double z : {20.0, 21.0, 22.0}) h.fidPAList.Add(newRecord(z));
  const struct {
    int index, stored;
    double nasionZ;
  } cases[] = {{-5, 0, 20}, {7, 2, 22}, {3, 2, 22}, {1, 1, 21}};
  // With three records the last index is 2: -5 becomes 0, while 7 and 3, the first index past the
  // end, become 2. The row with 1 stands last because the step after the loop needs nasion z 21 as
  // the current value.
  for (const auto& c : cases) {
    EXPECT_EQ(h.setHeadLocalizeTime(c.index), 1) << c.index;
    EXPECT_EQ(h.curLocalizeIndex, c.stored);
    EXPECT_EQ(nasionZ(h.fidCurrent), c.nasionZ);
  }
  // The list still counts three slots after this. Without the null it would keep a dangling
  // pointer.
  delete at(h.fidPAList, 1);
  h.fidPAList[1] = nullptr;
  EXPECT_EQ(h.setHeadLocalizeTime(1), 0);
  EXPECT_EQ(h.curLocalizeIndex, 1);
  // An empty slot leaves fidCurrent alone, and the 21 outlives its deleted record because
  // fidCurrent holds a copy.
  EXPECT_EQ(nasionZ(h.fidCurrent), 21.0);
}

// headLocalType picks what goes into fidCurrent: 0 takes fidDewarStd, 1 takes fidHeadMsr, 2
// averages the two fidPAList records. The result points at fidCurrent, or is null when nothing was
// made current.
TEST(CHeadLocalization, MakingFiducialsCurrentByType) {
  testsupport::MessageBoxRecorder boxes;
  CHeadLocalizationqv h;
  h.fidDewarStd = fiducialWithNasion(0, 0, 1);
  h.fidHeadMsr = fiducialWithNasion(0, 0, 2);
  h.headLocalType = 0;
  EXPECT_EQ(h.getAverageFiducialPts(), &h.fidCurrent);
  EXPECT_EQ(nasionZ(h.fidCurrent), 1.0);
  h.headLocalType = 1;
  EXPECT_EQ(h.getAverageFiducialPts(), &h.fidCurrent);
  EXPECT_EQ(nasionZ(h.fidCurrent), 2.0);

  // Type 2 without two records: null, and the current set survives.
  h.headLocalType = 2;
  h.fidPAList.Add(newRecord(10));
  EXPECT_EQ(h.getAverageFiducialPts(), nullptr);
  EXPECT_EQ(nasionZ(h.fidCurrent), 2.0);
  // A null slot raises the list size to 2 without giving a second record, so a check of the size
  // alone would end in a null dereference.
  h.fidPAList.Add(nullptr);
  EXPECT_EQ(h.getAverageFiducialPts(), nullptr);
  EXPECT_EQ(nasionZ(h.fidCurrent), 2.0);
  EXPECT_EQ(h.averagedFlag, 0);

  FIDRECORD* second = newRecord(12);
  second->fiducial.setLeftEarf(4, 6, 8);
  h.fidPAList[1] = second;
  at(h.fidPAList, 0)->fiducial.setLeftEarf(2, 2, 2);
  // Marks on a point outside the average: if the inion were averaged as well, or the reset were
  // left out, a trace of 50 or 70 would show below.
  at(h.fidPAList, 0)->fiducial.fidPt[CFiducial::kInion].posXYZ[0] = 50;
  h.fidCurrent.fidPt[CFiducial::kInion].posXYZ[0] = 70;
  ASSERT_EQ(h.getAverageFiducialPts(), &h.fidCurrent);
  // Plain means per coordinate: nasion z (10 + 12) / 2 = 11, left ear x (2 + 4) / 2 = 3 and z (2 +
  // 8) / 2 = 5.
  EXPECT_EQ(nasionZ(h.fidCurrent), 11.0);
  EXPECT_EQ(h.fidCurrent.fidPt[CFiducial::kLeft].posXYZ[0], 3.0);
  EXPECT_EQ(h.fidCurrent.fidPt[CFiducial::kLeft].posXYZ[2], 5.0);
  // Only the nine coordinates are averaged; the rest is as the reset left it.
  EXPECT_EQ(h.fidCurrent.fidPt[CFiducial::kInion].posXYZ[0], CFiducialqv().fidPt[CFiducial::kInion].posXYZ[0]);
  EXPECT_EQ(h.averagedFlag, 1);
  EXPECT_EQ(boxes.count(), 0u);

  h.headLocalType = 3;
  EXPECT_EQ(h.getAverageFiducialPts(), nullptr);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), "head localization type error");
}

TEST(CHeadLocalization, SensorLocationAndRotationFromFiducials) {
  CHeadLocalizationqv h;
  CFiducialqv mri;
  mri.setLeftEarf(200, 120, 130);
  mri.setRightEarf(60, 120, 130);
  mri.setNasionf(130, 130, 230);
  // The midpoint of the ears is (130, 120, 130); less half of 256 on each axis it gives the
  // location (2, -8, 2).
  EXPECT_EQ(h.registerMEGFiducial2MRIFiducialPts(&mri, true, nullptr, 256, 256, 256, 1, 1, 1), 1);
  double x, y, z;
  h.getSensorLocation(x, y, z);
  EXPECT_EQ(x, 2.0);
  EXPECT_EQ(y, -8.0);
  EXPECT_EQ(z, 2.0);
  h.getSensorRotation(x, y, z);
  // The x angle sets the nasion against the ear midpoint: atan((130 - 120) / (230 - 130)) =
  // atan(0.1), in degrees. The ears share y and z and the nasion's x equals the midpoint's, so the
  // other two angles are 0.
  EXPECT_NEAR(x, 5.710593137499649, 1e-12);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(z, 0.0);

  // Without rotation the angles are zeroed, not kept.
  h.setSensorRotation(1, 2, 3);
  EXPECT_EQ(h.registerMEGFiducial2MRIFiducialPts(&mri, false, nullptr, 256, 256, 256, 1, 1, 1), 1);
  h.getSensorRotation(x, y, z);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(z, 0.0);
  EXPECT_EQ(h.registerMEGFiducial2MRIFiducialPts(nullptr, true, nullptr, 1, 1, 1, 1, 1, 1), 0);
}

TEST(CHeadLocalization, AngleCentreIsTruncatedTowardZero) {
  CHeadLocalizationqv h;
  CFiducialqv f;
  f.setLeftEarf(10, -7.2, 0);
  f.setRightEarf(-10, -7.2, 0);
  f.setNasionf(0, 3, 10);
  // With dimensions of 0 nothing is taken off, so the location is the bare ear midpoint, y = -7.2.
  // The angles use that midpoint cut to whole numbers, -7, so location and rotation work from
  // different centres.
  ASSERT_EQ(h.registerMEGFiducial2MRIFiducialPts(&f, true, nullptr, 0, 0, 0, 1, 1, 1), 1);
  double x, y, z;
  h.getSensorLocation(x, y, z);
  EXPECT_DOUBLE_EQ(y, -7.2);
  h.getSensorRotation(x, y, z);
  EXPECT_NEAR(x, 45.0, 1e-9);  // (3 + 7) / 10; a floor to -8 would give 47.7
  // The left ear at y -7.2 lies 0.2 below the cut centre and 10 beside it, which tilts the angle
  // although both ears are level.
  EXPECT_NEAR(z, std::atan(-0.2 / 10) * 180 / 3.14159265358979, 1e-12);
  // A degenerate set gives angles, not NaN.
  CFiducialqv zero;
  // Where points coincide, the ratio behind an angle is 0 / 0, which is NaN in floating point.
  ASSERT_EQ(h.registerMEGFiducial2MRIFiducialPts(&zero, true, nullptr, 0, 0, 0, 1, 1, 1), 1);
  h.getSensorRotation(x, y, z);
  EXPECT_FALSE(std::isnan(x) || std::isnan(y) || std::isnan(z));
}

TEST(CHeadLocalization, WorkModeAcceptsOnlyItsThreeValues) {
  CHeadLocalizationqv h;
  // 2 is tried last, so the refused 3 and -1 below have to leave that value in place.
  for (int mode : {0, 1, 2}) {
    EXPECT_EQ(h.setFidWorkMode(mode), 1);
    EXPECT_EQ(h.fidWorkMode, mode);
  }
  EXPECT_EQ(h.setFidWorkMode(3), 0);
  EXPECT_EQ(h.setFidWorkMode(-1), 0);
  EXPECT_EQ(h.fidWorkMode, 2);
}

// cleanFiducialPARaw empties the raw list, cleanFiducialPA empties fidPAList, and cleanFiducialPt
// takes lists A and C, the texts and the index. The checks between the calls look at a list that
// the call just made must spare.
TEST(CHeadLocalization, CleaningFreesTheRecordsOfTheNamedLists) {
  CHeadLocalizationqv h;
  h.fidListA.Add(newRecord(1));
  h.fidPARawList.Add(newRecord(2));
  h.fidPARawList.Add(nullptr);
  h.fidListC.Add(newRecord(3));
  h.fidPAList.Add(newRecord(4));
  h.localizeTexts.Add("t");
  EXPECT_EQ(h.cleanFiducialPARaw(), 1);
  EXPECT_TRUE(h.fidPARawList.IsEmpty());
  EXPECT_EQ(h.fidListA.GetSize(), 1);
  EXPECT_EQ(h.cleanFiducialPA(), 1);
  EXPECT_EQ(h.getHeadLocalizeTime(), 0);
  EXPECT_EQ(h.fidListC.GetSize(), 1);
  EXPECT_EQ(h.cleanFiducialPt(), 1);
  // The index ends at -1, not at the 0 of a new object.
  EXPECT_EQ(h.curLocalizeIndex, -1);
  EXPECT_TRUE(h.fidListA.IsEmpty() && h.fidListC.IsEmpty() && h.localizeTexts.IsEmpty());
}

// The lists hold owning pointers; copying them would make two objects free the same records. So
// the target keeps its lists, and with them the index, flag and values that go with its own
// records.
TEST(CHeadLocalizationqv, AssignmentCopiesTheGeometryAndLeavesTheLists) {
  CHeadLocalizationqv source;
  source.headLocalType = 2;
  source.fidCoilCount = 5;
  source.fidWorkMode = 0;
  source.fidDewarStd = fiducialWithNasion(1, 0, 0);
  source.fidDewarMsr = fiducialWithNasion(2, 0, 0);
  source.fidHeadMsr = fiducialWithNasion(3, 0, 0);
  source.fidCurrent = fiducialWithNasion(4, 0, 0);
  source.setSensorLocation(5, 6, 7);
  source.setSensorRotation(8, 9, 10);
  source.fidPAList.Add(newRecord(99));
  source.curLocalizeIndex = 0;
  source.averagedFlag = 1;
  source.localizeValue = 3;
  source.localizeLabel = "src";
  source.localizeTexts.Add("src");
  source.spareSphere1.centreX = 11;

  CHeadLocalizationqv target;
  target.fidListA.Add(newRecord(1));
  target.curLocalizeIndex = -1;
  target.localizeLabel = "tgt";
  target.spareSphere1.centreX = 22;
  target = source;
  EXPECT_EQ(target.headLocalType, 2);
  EXPECT_EQ(target.fidCoilCount, 5);
  EXPECT_EQ(target.fidWorkMode, 0);
  EXPECT_EQ(target.fidDewarStd.fidPt[0].posXYZ[0], 1.0);
  EXPECT_EQ(target.fidDewarMsr.fidPt[0].posXYZ[0], 2.0);
  EXPECT_EQ(target.fidHeadMsr.fidPt[0].posXYZ[0], 3.0);
  EXPECT_EQ(target.fidCurrent.fidPt[0].posXYZ[0], 4.0);
  double x, y, z;
  target.getSensorLocation(x, y, z);
  EXPECT_EQ(z, 7.0);
  target.getSensorRotation(x, y, z);
  EXPECT_EQ(x, 8.0);
  // What the target keeps: its lists (never shared with the source), index, flag, values.
  EXPECT_EQ(target.getHeadLocalizeTime(), 0);
  EXPECT_EQ(target.fidListA.GetSize(), 1);
  EXPECT_EQ(target.curLocalizeIndex, -1);
  EXPECT_EQ(target.averagedFlag, 0);
  EXPECT_EQ(target.localizeValue, 10.0);
  EXPECT_EQ(target.localizeLabel, "tgt");
  EXPECT_TRUE(target.localizeTexts.IsEmpty());
  EXPECT_EQ(target.spareSphere1.centreX, 22.0);

  // The reference keeps compilers from warning about a self-assignment. An operator that cleared
  // its left side first would lose record 99 here.
  CHeadLocalizationqv& alias = source;
  source = alias;
  EXPECT_EQ(source.getHeadLocalizeTime(), 1);
  EXPECT_EQ(nasionZ(at(source.fidPAList, 0)->fiducial), 99.0);
}

// Every version with a reader loads the same body; the object held records before.
TEST(CHeadLocalization09File, BodyLoadsFromHandBuiltBytesForEachVersion) {
  for (int version : {20090606, 20110217, 20160320}) {
    SCOPED_TRACE(version);
    testsupport::MessageBoxRecorder boxes;
    CHeadLocalizationqv h;
    // Earlier contents must be replaced, not added to: two old records plus the loaded one would
    // give 3 where 1 is expected.
    h.fidListA.Add(newRecord(70));
    h.fidListA.Add(newRecord(71));
    h.fidPAList.Add(newRecord(72));
    h.localizeTexts.Add("old");
    ULONGLONG left = 99;
    ASSERT_EQ(load(h, record(version, body()), &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(h.headLocalType, 2);
    EXPECT_EQ(h.fidCoilCount, 4);
    EXPECT_EQ(h.fidWorkMode, 1);
    EXPECT_EQ(h.curLocalizeIndex, 1);
    EXPECT_EQ(h.averagedFlag, 1);
    EXPECT_EQ(h.localizeValue, 12.5);
    EXPECT_EQ(h.localizeLabel, "label");
    ASSERT_EQ(h.fidListA.GetSize(), 1);  // the earlier records are gone
    EXPECT_EQ(at(h.fidListA, 0)->value1, 1.5);
    EXPECT_EQ(at(h.fidListA, 0)->value2, 2.5);
    // The value is above 2147483647, the largest 32-bit int, so it survives only when read as 64
    // bits.
    EXPECT_EQ(at(h.fidListA, 0)->value3, 3000000000LL);
    EXPECT_EQ(at(h.fidListA, 0)->value4, 4);
    EXPECT_EQ(at(h.fidListA, 0)->fiducial.fidPt[0].posXYZ[1], 2.0);
    ASSERT_EQ(h.fidPARawList.GetSize(), 1);  // the empty slot adds nothing
    EXPECT_EQ(at(h.fidPARawList, 0)->value3, -7);
    EXPECT_TRUE(h.fidListC.IsEmpty());
    ASSERT_EQ(h.getHeadLocalizeTime(), 2);
    EXPECT_EQ(at(h.fidPAList, 1)->value4, 16);
    EXPECT_EQ(nasionZ(at(h.fidPAList, 1)->fiducial), 12.0);
    ASSERT_EQ(h.localizeTexts.GetSize(), 2);
    EXPECT_EQ(h.localizeTexts[1], "t2");
    double x, y, z;
    h.getSensorLocation(x, y, z);
    EXPECT_EQ(x, 1.25);
    EXPECT_EQ(y, -2.5);
    EXPECT_EQ(z, 3.75);
    h.getSensorRotation(x, y, z);
    EXPECT_EQ(x, 5.5);
    EXPECT_EQ(z, -6.5);
    EXPECT_EQ(h.sensorRotation.name, "Rot");
    EXPECT_EQ(h.fidDewarStd.fidPt[0].posXYZ[1], -21.0);
    EXPECT_EQ(h.fidDewarMsr.fidPt[0].posXYZ[0], 4.0);
    EXPECT_EQ(h.fidHeadMsr.fidPt[0].posXYZ[1], 8.0);
    EXPECT_EQ(nasionZ(h.fidCurrent), 12.0);
  }
}

TEST(CHeadLocalization09File, StoreWritesTheHandBuiltBytesWithEmptySlots) {
  CHeadLocalizationqv h;
  h.headLocalType = 2;
  h.fidCoilCount = 4;
  h.fidWorkMode = 1;
  h.curLocalizeIndex = 1;
  h.averagedFlag = 1;
  h.localizeValue = 12.5;
  h.localizeLabel = "label";
  auto add = [](CPtrArray& list, double v1, double v2, long long v3, int v4, const CFiducialqv& f) {
    auto* r = new FIDRECORD;
    r->value1 = v1;
    r->value2 = v2;
    r->value3 = v3;
    r->value4 = v4;
    r->fiducial = f;
    list.Add(r);
  };
  add(h.fidListA, 1.5, 2.5, 3000000000LL, 4, kFidA);
  // The writer keeps the null slot as a lone 0 and counts it. A stored list of two slots therefore
  // comes back as a list of one record.
  h.fidPARawList.Add(nullptr);
  add(h.fidPARawList, 5.5, 6.5, -7, 8, kFidA);
  add(h.fidPAList, 9.5, 10.5, 11, 12, kFidPA0);
  add(h.fidPAList, 13.5, 14.5, 15, 16, kFidPA1);
  h.localizeTexts.Add("t1");
  h.localizeTexts.Add("t2");
  h.setSensorLocation(1.25, -2.5, 3.75);
  h.sensorLocation.name = "Loc";
  h.setSensorRotation(5.5, 0, -6.5);
  h.sensorRotation.name = "Rot";
  h.fidDewarStd = kStd;
  h.fidDewarMsr = kDewar;
  h.fidHeadMsr = kHead;
  h.fidCurrent = kCurrent;
  // The inner check covers the return value, the outer one the bytes, which carry the newest
  // version number.
  EXPECT_EQ(storeWith([&](CArchive& ar) { EXPECT_EQ(h.serializeqv(ar), 1); }), record(20160320, body()).b);
}

TEST(CHeadLocalization09File, RefusedRecordsAndCounts) {
  Bytes hugeCount;
  hugeCount.i32(1).i32(3).i32(2).i32(0).i32(0).f64(1).str("");
  // 2 to the power of 40 entries for list A with nothing behind them; reserving pointers by this
  // count would ask for terabytes.
  i64(hugeCount, 1LL << 40);
  Bytes negativeTexts;
  negativeTexts.i32(1).i32(3).i32(2).i32(0).i32(0).f64(1).str("");
  // Four zero counts pass the record lists and bring the reader to the text count, where -1
  // follows.
  for (int list = 0; list < 4; ++list) i64(negativeTexts, 0);
  i64(negativeTexts, -1);
  Bytes badFiducial;
  badFiducial.i32(1).i32(3).i32(2).i32(0).i32(0).f64(1).str("");
  // The slot is complete up to value4, so the refusal comes from the header of the fiducial set
  // behind it.
  i64(badFiducial, 1).i32(1).f64(1).f64(2);
  i64(badFiducial, 3).i32(4).str("FIDS3D").i32(1);
  const char* notFile = "The opened file is not trial head localization!";
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"wrong tag", Bytes().str("HEADLOCATION").i32(20160320), notFile},
      {"unknown version", Bytes().str("HEADLOCATIONTRIAL").i32(20160321),
       "Wrong file format int CHeadLocalization09File!!?"},
  };
  // The bytes end after the header, so the refusal has to come from the tag or the version;
  // 20160321 is one above the newest version. Each case gives its message once.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CHeadLocalizationqv h;
    EXPECT_EQ(load(h, c.bytes), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
    EXPECT_TRUE(h.fidListA.IsEmpty());
  }

  // A count that the rest of the file cannot hold is the archive ending inside the record: the
  // end-of-file exception reaches the caller, before anything is allocated, without a message.
  const struct {
    const char* name;
    Bytes bytes;
  } shortCases[] = {
      {"list count beyond the file", record(20160320, hugeCount)},
      {"negative text count", record(20160320, negativeTexts)},
  };
  for (const auto& c : shortCases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder boxes;
    CHeadLocalizationqv h;
    // Caught by hand because the cause is checked too; EXPECT_THROW looks at the type alone.
    try {
      load(h, c.bytes);
      ADD_FAILURE() << "no exception";
    } catch (CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_TRUE(h.fidListA.IsEmpty());
  }

  // A fiducial record that is refused inside a localisation record stops the load.
  testsupport::MessageBoxRecorder boxes;
  CHeadLocalizationqv h;
  EXPECT_EQ(load(h, record(20160320, badFiducial)), 0);
  EXPECT_GE(boxes.count(), 1u);
  EXPECT_EQ(h.fidListA.GetSize(), 1);  // the record read so far stays
}

TEST(CHeadLocalization09File, LoadedIndexIsCarriedAsStored) {
  // The index is the one last made current; a selection clamps it, the record only carries it.
  for (int stored : {1, 5, -4, -1, 0}) {
    CHeadLocalizationqv h;
    ASSERT_EQ(load(h, record(20160320, body(stored))), 1);
    EXPECT_EQ(h.curLocalizeIndex, stored);
  }
}

TEST(CHeadLocalization09File, TruncatedRecordThrows) {
  Bytes b = record(20160320, body());
  // The three bytes come off the last item, the fidCurrent set, so the reader gets through the
  // rest before it runs out.
  b.b.resize(b.b.size() - 3);
  CHeadLocalizationqv h;
  EXPECT_THROW(load(h, b), CArchiveException);
}
