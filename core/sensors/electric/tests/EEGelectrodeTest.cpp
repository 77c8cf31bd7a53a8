/*
 * Tests the electrode and its geometry base: defaults, type codes, projections, copying and the
 * archive record in seven versions. The record builders write each value into the bytes and into
 * an expected electrode at once, so one call gives both the file and the answer. The archive tests
 * mostly load into prefilled(), whose values differ from the file's, and compare with
 * expectSameElectrode(). A field that a version does not store must then still hold its prefilled
 * value.
 */
#include "core/sensors/electric/EEGelectrode.h"

#include "core/sensors/electric/tests/ElectricArchiveBytes.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

using electric_test::Bytes;
using electric_test::loadWith;
using electric_test::storeWith;

namespace {

// Also compares the channel type and the two angles, which are not in the record, so a test must
// bring those into line before it compares a loaded electrode. A new field has to be added here
// and in prefilled(), or a load or copy that misses it goes unnoticed.
void expectSameElectrode(const CEEGelectrode& a, const CEEGelectrode& b) {
  EXPECT_EQ(a.hwParam0, b.hwParam0);
  EXPECT_EQ(a.hwParam1, b.hwParam1);
  EXPECT_EQ(a.hwParam2, b.hwParam2);
  EXPECT_EQ(a.chnlGeomType, b.chnlGeomType);
  EXPECT_EQ(a.hwName0, b.hwName0);
  EXPECT_EQ(a.hwName1, b.hwName1);
  EXPECT_EQ(a.comPort, b.comPort);
  EXPECT_EQ(a.ipAddress, b.ipAddress);
  EXPECT_EQ(a.hwParam3, b.hwParam3);
  EXPECT_EQ(a.hwParam4, b.hwParam4);
  EXPECT_EQ(a.hwParam5, b.hwParam5);
  EXPECT_EQ(a.givenName, b.givenName);
  EXPECT_EQ(a.electrodeName, b.electrodeName);
  EXPECT_EQ(a.auxName, b.auxName);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a.position[i], b.position[i]) << "position " << i;
    EXPECT_EQ(a.direction[i], b.direction[i]) << "direction " << i;
    EXPECT_EQ(a.auxVector[i], b.auxVector[i]) << "auxVector " << i;
  }
  EXPECT_EQ(a.impedance, b.impedance);
  EXPECT_EQ(a.digitizerId, b.digitizerId);
  EXPECT_EQ(a.electrodeType, b.electrodeType);
  EXPECT_EQ(a.channelType, b.channelType);
  EXPECT_EQ(a.nameFromChannel, b.nameFromChannel);
  EXPECT_EQ(a.positionSet, b.positionSet);
  EXPECT_EQ(a.azimuthDeg, b.azimuthDeg);
  EXPECT_EQ(a.elevationDeg, b.elevationDeg);
  EXPECT_EQ(a.auxInt, b.auxInt);
  EXPECT_EQ(a.seegProbeId, b.seegProbeId);
  EXPECT_EQ(a.seegContactId, b.seegContactId);
}

// An electrode whose every field differs from the defaults and from the file values below.
CEEGelectrodeqv prefilled() {
  CEEGelectrodeqv e;
  e.hwParam0 = -10;
  e.hwParam1 = -11;
  e.hwParam2 = -12;
  // Differs from the 2 that the file holds. Versions before 20200210 do not store the kind, so
  // after loading one of them it must still be 0.
  e.chnlGeomType = 0;
  e.hwName0 = "old0";
  e.hwName1 = "old1";
  e.comPort = "COM1";
  e.ipAddress = "1.2.3.4";
  e.hwParam3 = -13;
  e.hwParam4 = -14;
  e.hwParam5 = -15;
  e.givenName = "oldGiven";
  e.electrodeName = "oldName";
  e.auxName = "oldAux";
  for (int i = 0; i < 4; ++i) {
    e.position[i] = -100.0 - i;
    e.direction[i] = -200.0 - i;
    e.auxVector[i] = -300.0 - i;
  }
  e.impedance = 9.0;
  e.digitizerId = -16;
  // Index 6 and code 330 belong together in the type mapping. A load may change the index alone,
  // as the code is not stored.
  e.electrodeType = 6;
  e.channelType = 330;
  e.nameFromChannel = 0;
  e.positionSet = 0;
  e.azimuthDeg = 33.0;
  e.elevationDeg = 44.0;
  e.auxInt = -17;
  e.seegProbeId = -18;
  e.seegContactId = -19;
  return e;
}

// File values, distinct per field and per vector component. Each builder writes its fields
// into the bytes and the same values into the expected electrode.
const double kDir[4] = {1.25, 1.5, 1.75, 1.875};
const double kPos[4] = {21.5, 22.5, 23.5, 24.5};
const double kAux[4] = {31.125, 32.125, 33.125, 34.125};

void header(Bytes& b, int version) { b.str(u"EEGELECTRODESQV").i32(version); }

// The vectors are interleaved by component, not stored one after the other. With the auxiliary
// vector the file starts 1.25, 21.5, 31.125 and goes on with 1.5, 22.5, 32.125; without it every
// third number is absent.
void groups(Bytes& b, CEEGelectrode& e, bool withAux) {
  for (int i = 0; i < 4; ++i) {
    b.f64(kDir[i]).f64(kPos[i]);
    e.direction[i] = kDir[i];
    e.position[i] = kPos[i];
    if (withAux) {
      b.f64(kAux[i]);
      e.auxVector[i] = kAux[i];
    }
  }
}

// The shared middle of all versions. The electrode name comes before the given name, and the two
// switches stand for fields that arrived at different times: the auxiliary vector with 20151013
// and the auxiliary name with 20170725.
void namesAndImpedance(Bytes& b, CEEGelectrode& e, bool withAux, bool withAuxName) {
  b.f64(5.5);
  e.impedance = 5.5;
  groups(b, e, withAux);
  b.i32(41).str(u"Cz-file").str(u"Given");
  e.digitizerId = 41;
  e.electrodeName = "Cz-file";
  e.givenName = "Given";
  if (withAuxName) {
    b.str(u"Aux");
    e.auxName = "Aux";
  }
}

// hwParam1, hwParam0, hwParam2, the skipped integer, positionSet, nameFromChannel, electrodeType.
void hwAndFlags(Bytes& b, CEEGelectrode& e) {
  // The 999 has no field in the expected electrode. The loader has to read it and drop it, or
  // positionSet would become 999 and every later field would shift by one integer. Note also that
  // parameter 1 precedes parameter 0.
  b.i32(51).i32(50).i32(52).i32(999).i32(1).i32(1).i32(7);
  e.hwParam1 = 51;
  e.hwParam0 = 50;
  e.hwParam2 = 52;
  e.positionSet = 1;
  e.nameFromChannel = 1;
  e.electrodeType = 7;
}

void seeg(Bytes& b, CEEGelectrode& e) {
  b.i32(44).i32(45).i32(46);
  e.auxInt = 44;
  e.seegProbeId = 45;
  e.seegContactId = 46;
}

// From this version on the geometry kind leads the body, and the four integers that hwAndFlags
// writes before its flags are gone. Parameters 0 to 2 therefore keep the values the electrode had
// before the load.
void fields20200210(Bytes& b, CEEGelectrode& e) {
  b.i32(2);
  e.chnlGeomType = 2;
  namesAndImpedance(b, e, true, true);
  b.i32(1).i32(1).i32(7);
  e.positionSet = 1;
  e.nameFromChannel = 1;
  e.electrodeType = 7;
  seeg(b, e);
}

// Extends the 20200210 layout at its end only, with four strings and three integers.
void fields20230101(Bytes& b, CEEGelectrode& e) {
  fields20200210(b, e);
  b.str(u"H0").str(u"H1").str(u"COM7").str(u"10.0.0.7").i32(53).i32(54).i32(55);
  e.hwName0 = "H0";
  e.hwName1 = "H1";
  e.comPort = "COM7";
  e.ipAddress = "10.0.0.7";
  e.hwParam3 = 53;
  e.hwParam4 = 54;
  e.hwParam5 = 55;
}

// A plain function pointer is enough because the table's lambdas capture nothing.
struct VersionCase {
  int version;
  void (*body)(Bytes&, CEEGelectrode&);
};

// One row for each layout. The test that walks this table checks both the values and that no byte
// is left over, so a new version is covered once it has a row here.
const VersionCase kVersions[] = {
    {20090701, [](Bytes& b, CEEGelectrode& e) { namesAndImpedance(b, e, false, false); }},
    {20151013, [](Bytes& b, CEEGelectrode& e) { namesAndImpedance(b, e, true, false); }},
    {20160216,
     [](Bytes& b, CEEGelectrode& e) {
       namesAndImpedance(b, e, true, false);
       hwAndFlags(b, e);
     }},
    {20161122,
     [](Bytes& b, CEEGelectrode& e) {
       namesAndImpedance(b, e, true, false);
       hwAndFlags(b, e);
       seeg(b, e);
     }},
    {20170725,
     [](Bytes& b, CEEGelectrode& e) {
       namesAndImpedance(b, e, true, true);
       hwAndFlags(b, e);
       seeg(b, e);
     }},
    {20200210, fields20200210},
    {20230101, fields20230101},
};

}  // namespace

TEST(CGeomqv, DefaultsResetAndVirtualDestructor) {
  static_assert(std::has_virtual_destructor_v<CGeomqv>);
  CGeomqv g;
  EXPECT_EQ(g.chnlGeomType, 0);
  EXPECT_EQ(g.hwName0, "None");
  EXPECT_EQ(g.hwName1, "None");
  EXPECT_EQ(g.comPort, "COM?");
  EXPECT_EQ(g.ipAddress, "IP?");
  // The electrode's constructor sets kind 2, and reset, called through the base pointer, has to
  // bring it back to 0.
  CGeomqv* viaBase = new CEEGelectrodeqv("Cz", 0, 90);
  EXPECT_EQ(viaBase->getChnlGeomType(), 2);
  EXPECT_EQ(viaBase->reset(), 1);
  EXPECT_EQ(viaBase->getChnlGeomType(), 0);
  delete viaBase;  // through the base: the electrode's names are released too
}

TEST(CGeomqv, ChannelTypeCodesNameTheirGeometryKind) {
  // A code with no kind gives -1, which is distinct from kind 0, the result for 420. Code 352
  // still counts as an electrode although it has no type index of its own, while 353 is already
  // outside.
  const std::pair<int, int> cases[] = {{100, 1}, {300, 2}, {302, 2}, {351, 2}, {352, 2}, {602, 3},
                                       {632, 4}, {900, 5}, {420, 0}, {0, -1},  {601, -1}, {353, -1}};
  for (auto [code, kind] : cases) EXPECT_EQ(CGeomqv::geomTypeOfChannelType(code), kind) << code;
}

TEST(CEEGelectrode, DefaultsAndNamedConstructor) {
  CEEGelectrodeqv e;
  EXPECT_EQ(e.chnlGeomType, 2);
  EXPECT_EQ(e.comPort, "COM?");
  EXPECT_EQ(e.givenName, "Electrode");
  EXPECT_EQ(e.electrodeName, "Electrode");
  EXPECT_EQ(e.auxName, "Electrode");
  EXPECT_EQ(e.impedance, 1.0);
  EXPECT_EQ(e.electrodeType, 2);
  EXPECT_EQ(e.channelType, 302);
  EXPECT_EQ(e.azimuthDeg, 0.0);
  EXPECT_EQ(e.elevationDeg, 90.0);
  EXPECT_EQ(e.position[3], 0.0);

  // The arguments are name, azimuth and elevation. The name goes to both the electrode name and
  // the given name, but the auxiliary name keeps its default.
  CEEGelectrodeqv named("Fp1", 108, 0);
  EXPECT_EQ(named.electrodeName, "Fp1");
  EXPECT_EQ(named.givenName, "Fp1");
  EXPECT_EQ(named.auxName, "Electrode");
  EXPECT_EQ(named.azimuthDeg, 108.0);
  EXPECT_EQ(named.elevationDeg, 0.0);
  EXPECT_EQ(named.chnlGeomType, 2);
}

TEST(CEEGelectrodeArchive, CurrentVersionFromHandBuiltBytesBothWays) {
  Bytes file;
  header(file, 20230101);
  // Starts from the same values as the loaded electrode, so whatever the builder does not set is
  // expected to survive the load.
  CEEGelectrodeqv expected = prefilled();
  fields20230101(file, expected);

  CEEGelectrodeqv e = prefilled();
  ULONGLONG left = 1;
  EXPECT_EQ(loadWith(file.b, [&](CArchive& ar) { return e.serializeqv(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  expectSameElectrode(e, expected);
  // Not in the record: the type code and the angles keep their values.
  EXPECT_EQ(e.channelType, 330);
  EXPECT_EQ(e.azimuthDeg, 33.0);
  EXPECT_EQ(e.elevationDeg, 44.0);

  // Storing the expected electrode must give the hand-built bytes again. This works for the
  // current version because each value in its record has a field to come from.
  EXPECT_EQ(storeWith([&](CArchive& ar) { EXPECT_EQ(expected.serializeqv(ar), 1); }), file.b);
}

TEST(CEEGelectrodeArchive, DefaultElectrodeRoundTrips) {
  CEEGelectrodeqv source;
  source.channelType = 330;
  auto bytes = storeWith([&](CArchive& ar) { source.serializeqv(ar); });
  CEEGelectrodeqv back;
  ASSERT_EQ(loadWith(bytes, [&](CArchive& ar) { return back.serializeqv(ar); }), 1);
  EXPECT_EQ(back.channelType, 302);  // never stored
  // Set by hand to match the source, so the full comparison can be used for all the fields that
  // are stored.
  back.channelType = 330;
  expectSameElectrode(back, source);
}

// Every version loaded into an electrode that already holds other values: the fields of the
// version take the file's values, every other field keeps its own.
TEST(CEEGelectrodeArchive, EveryVersionLoadsOnlyItsFields) {
  for (const auto& c : kVersions) {
    SCOPED_TRACE(c.version);
    Bytes file;
    header(file, c.version);
    CEEGelectrodeqv expected = prefilled();
    c.body(file, expected);
    CEEGelectrodeqv e = prefilled();
    // Not zero, so that the load itself must report that nothing is left.
    ULONGLONG left = 1;
    EXPECT_EQ(loadWith(file.b, [&](CArchive& ar) { return e.serializeqv(ar); }, &left), 1);
    EXPECT_EQ(left, 0u);
    expectSameElectrode(e, expected);
  }
}

TEST(CEEGelectrodeArchive, RefusedRecordsShowTheirMessageAndChangeNothing) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  };
  // Builds the body of the newest version whatever version the header names, then overwrites its
  // first four bytes with the kind under test. A 20200210 header is thus followed by surplus
  // bytes, which does not matter as that record is refused for its kind. The scratch electrode is
  // there only because the builder needs one to fill.
  auto withBody = [](const char16_t* tag, int version, int geomType) {
    Bytes b;
    b.str(tag).i32(version);
    Bytes body;
    CEEGelectrodeqv scratch;
    fields20230101(body, scratch);
    std::memcpy(body.b.data(), &geomType, 4);  // chnlGeomType comes first
    return b.append(body);
  };
  const Case cases[] = {
      {"tag in other letter case", withBody(u"EEGElectrodesQV", 20230101, 2),
       "The opened file is not EEG electrodes file or corrupted!"},
      {"unknown version", withBody(u"EEGELECTRODESQV", 20230102, 2), "Wrong file format!!?"},
      {"nine-digit version", withBody(u"EEGELECTRODESQV", 200200210, 2), "Wrong file format!!?"},
      {"trigger kind in an electrode record", withBody(u"EEGELECTRODESQV", 20230101, 3),
       "The opened file is not EEG electrodes file or corrupted!"},
      {"MEG kind in an electrode record", withBody(u"EEGELECTRODESQV", 20200210, 1),
       "The opened file is not EEG electrodes file or corrupted!"},
      {"unknown kind", withBody(u"EEGELECTRODESQV", 20230101, 77),
       "The opened file is not EEG electrodes file or corrupted!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::MessageBoxRecorder boxes;
    CEEGelectrodeqv e = prefilled();
    EXPECT_EQ(loadWith(c.bytes.b, [&](CArchive& ar) { return e.serializeqv(ar); }), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), c.message);
    // Includes the geometry kind, still 0 as prefilled, so a refused kind must not reach the
    // electrode either.
    expectSameElectrode(e, prefilled());
  }
}

TEST(CEEGelectrodeArchive, ATruncatedRecordThrows) {
  Bytes file;
  header(file, 20230101);
  CEEGelectrodeqv scratch;
  fields20230101(file, scratch);
  // Cuts the last integer, hwParam5, in half: everything before it is readable, and the throw
  // comes at the very end of the record.
  file.b.resize(file.b.size() - 2);
  CEEGelectrodeqv e;
  EXPECT_THROW(loadWith(file.b, [&](CArchive& ar) { return e.serializeqv(ar); }), CArchiveException);
}

TEST(CEEGelectrodeCopy, CompleteAssignmentKeepsTheTargetsHardwareFields) {
  CEEGelectrodeqv source = prefilled();
  // The target gets kind 0 below, so the assignment shows whether the kind is copied.
  source.chnlGeomType = 2;
  CEEGelectrodeqv target;
  target.comPort = "COM9";
  target.ipAddress = "9.9.9.9";
  target.hwName0 = "keep0";
  target.hwName1 = "keep1";
  target.hwParam0 = 70;
  target.hwParam1 = 71;
  target.hwParam2 = 72;
  target.hwParam3 = 73;
  target.hwParam4 = 74;
  target.hwParam5 = 75;
  target.chnlGeomType = 0;
  // Copies just the geometry base of the target, before the assignment can touch it.
  const CGeomqv targetGeom = target;

  target = source;
  CEEGelectrodeqv expected = source;  // copy constructor: everything
  // The expected result is the source with its whole base part put back to the target's. The next
  // line then takes the kind from the source, as it is the one base field that the complete
  // assignment does copy.
  static_cast<CGeomqv&>(expected) = targetGeom;
  expected.chnlGeomType = source.chnlGeomType;
  expectSameElectrode(target, expected);

  // Through the lower layer everything is copied, the hardware fields included.
  CEEGelectrodeqv lower;
  // The cast selects the assignment of CEEGelectrode, which has no such exception. What gets
  // copied therefore depends on the static type on the left.
  static_cast<CEEGelectrode&>(lower) = source;
  expectSameElectrode(lower, source);
  CEEGelectrodeqv copied(source);
  expectSameElectrode(copied, source);

  target = target;  // self-assignment changes nothing
  expectSameElectrode(target, expected);
}

TEST(CEEGelectrode, TypeIndexAndChannelCodeMapping) {
  const int codes[10] = {300, 301, 302, 303, 310, 320, 330, 340, 350, 351};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(CEEGelectrode::electrode2channel(i), codes[i]);
    EXPECT_EQ(CEEGelectrode::channel2electrode(codes[i]), i);
  }
  // Anything out of range ends as the last type, index 9 with code 351. The way back is then no
  // inverse: 352 gives index 9, and index 9 gives 351.
  EXPECT_EQ(CEEGelectrode::electrode2channel(-1), 351);
  EXPECT_EQ(CEEGelectrode::electrode2channel(10), 351);
  EXPECT_EQ(CEEGelectrode::channel2electrode(352), 9);
  EXPECT_EQ(CEEGelectrode::channel2electrode(0), 9);
}

TEST(CEEGelectrode, AzimuthalProjection) {
  struct Case {
    double x, y, z, u, v;
  };
  // The distance from the centre is the angle from the upper pole, with 90 degrees giving 5/6: 45
  // degrees gives 5/12 and the lower pole 5/3. The length of the vector has no effect, so (0, 2,
  // 0) also lands at 5/6. The lower pole has no direction of its own and goes to the positive u
  // axis, and the zero vector is placed like (1, 0, 0).
  const Case cases[] = {
      {0, 0, 5, 0, 0},          {0, 0, -5, 5.0 / 3, 0}, {1, 0, 0, 5.0 / 6, 0},
      {0, 0, 0, 5.0 / 6, 0},    {0, 2, 0, 0, 5.0 / 6},  {-3, 0, 0, -5.0 / 6, 0},
      {1, 0, 1, 5.0 / 12, 0},   // 45 degrees from the pole
  };
  CEEGelectrodeqv e;
  for (const auto& c : cases) {
    // Values that no case expects, so an output left unwritten fails the comparison.
    double u = 99, v = 99;
    EXPECT_EQ(e.flatten3Dto2D(c.x, c.y, c.z, u, v), 1);
    EXPECT_NEAR(u, c.u, 1e-12) << c.x << "," << c.y << "," << c.z;
    EXPECT_NEAR(v, c.v, 1e-12) << c.x << "," << c.y << "," << c.z;
  }
}

TEST(CEEGelectrode, ProjectionRadiusAndPositionsFromAngles) {
  CEEGelectrodeqv e;
  EXPECT_EQ(e.getRadiusFrom3DProjection(90), 0.0);
  EXPECT_EQ(e.getRadiusFrom3DProjection(0), 1.0);
  // The radius is 1 - elevation / 90, here 1 + 0.25, so it grows past 1 below the equator. There
  // is no 5/6 factor as in flatten3Dto2D.
  EXPECT_EQ(e.getRadiusFrom3DProjection(-22.5), 1.25);

  auto p2 = e.get2DPosition(0, 90);
  EXPECT_NEAR(p2.x, 0, 1e-12);
  EXPECT_NEAR(p2.y, 1, 1e-12);
  EXPECT_EQ(p2.z, 1.0);
  EXPECT_TRUE(p2.name.IsEmpty());

  struct Case {
    double az, el, x, y, z;
  };
  // At elevation 90 the azimuth has no effect. On the equator azimuth 90 points along negative y
  // and 180 along positive x, so azimuth 0 would point along negative x.
  const Case cases[] = {{0, 90, 0, 0, 80}, {123, 90, 0, 0, 80}, {90, 0, 0, -80, 0}, {180, 0, 80, 0, 0}};
  for (const auto& c : cases) {
    auto p = e.get3DPosition(80, c.az, c.el);
    EXPECT_NEAR(p.x, c.x, 1e-12) << c.az << "/" << c.el;
    EXPECT_NEAR(p.y, c.y, 1e-12) << c.az << "/" << c.el;
    EXPECT_NEAR(p.z, c.z, 1e-12) << c.az << "/" << c.el;
  }
}

TEST(CEEGelectrode, SetPositionDirectionAndAcquisitionRecord) {
  CEEGelectrodeqv e;
  const double pos[3] = {1, 2, 3};
  const double dir[3] = {4, 5, 6};
  // A marker: with a null direction the call must leave this 7 in place.
  e.direction[0] = 7;
  // The result counts the vectors that were taken: 1 for the position alone, 0 when both are null,
  // 2 for both.
  EXPECT_EQ(e.setPosDiir(pos, nullptr), 1);
  EXPECT_EQ(e.position[2], 3.0);
  EXPECT_EQ(e.direction[0], 7.0);
  EXPECT_EQ(e.setPosDiir(nullptr, nullptr), 0);
  EXPECT_EQ(e.setPosDiir(pos, dir), 2);
  EXPECT_EQ(e.direction[2], 6.0);
  EXPECT_EQ(e.cleanContacts(), 0);

  // The codes 301 and 999 differ from the electrode's defaults, so using either of them would show
  // in the type checks below.
  ELCTD_POS_NAME_PXYZ rec{"C3", 10, 20, 30, 301, 999};
  EXPECT_EQ(e.setAcqElcParam(&rec), 1);
  EXPECT_EQ(e.electrodeName, "C3");
  EXPECT_EQ(e.givenName, "C3");
  EXPECT_EQ(e.position[0], 10.0);
  EXPECT_EQ(e.position[2], 30.0);
  EXPECT_EQ(e.electrodeType, 2);  // the record's type fields are not used
  EXPECT_EQ(e.channelType, 302);
  EXPECT_EQ(e.setAcqElcParam(nullptr), 0);
}

