/*
 * Checks the channel geometry through small objects built by kind number, with or without a sensor
 * object of the matching class. The tests follow a geometry through its life: default fields,
 * names, position and orientation, set-up dialogs, cleaning, and the two ways of copying.
 * Ownership runs through all of it: a geometry's destructor leaves the sensor alone, so a test
 * that creates one must have exactly one clean() per sensor, or keep the sensor in a smart pointer
 * that clean() does not touch. Many expected values are tables of cases, with the kind streamed
 * into the failure message.
 */
#include "acquisition/channel_geometry/AcqChnlGeom.h"

#include "acquisition/channel_geometry/DadodavozArray.h"
#include "core/sensors/electric/DlgSnsElectrodGeom.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <utility>

namespace {

// A geometry of the kind with a new sensor object of the kind's class (none for kinds that
// have no class).
CGeomqv* newSensorOfKind(int kind) {
  // The numbers are the GeomKind values, and the classes must agree with
  // CAcqChnlGeomqv::copySensor, because CopyMakesTheSensorClassOfTheKind compares the dynamic
  // types. Kinds 4, 7 and 8 share one class. The caller takes ownership of the object.
  switch (kind) {
    case 1: return new CMEGSensorqv;
    case 2: return new CEEGelectrodeqv;
    case 3: return new CStimTrigqv;
    case 4:
    case 7:
    case 8: return new CMisceSnsrqv;
    case 5: return new CSensorAcceleratorqv;
    case 6: return new CSensorAnalogqv;
    default: return nullptr;
  }
}

// The result holds its own sensor, which the caller has to clean. For a kind outside 1 to 8,
// withSensor makes no difference: the pointer stays null.
CAcqChnlGeomqv geometry(int kind, bool withSensor) {
  CAcqChnlGeomqv g;
  g.m_nGeomType = kind;
  if (withSensor) g.m_pSensor = newSensorOfKind(kind);
  return g;
}

// Cleans the geometry when the test ends (the geometry's destructor does not).
struct Cleaner {
  // Held by reference, so a Cleaner must be declared after its geometry: locals are destroyed in
  // reverse order, and clean() then runs while the geometry still exists. It also runs when an
  // ASSERT leaves the test early.
  CAcqChnlGeom& g;
  ~Cleaner() { g.clean(); }
};

}  // namespace

TEST(CAcqChnlGeom, NewGeometry) {
  CAcqChnlGeomqv g;
  EXPECT_EQ(g.m_nState, 1);
  EXPECT_EQ(g.m_nGeomType, 0);
  EXPECT_EQ(g.m_pSensor, nullptr);
  EXPECT_EQ(g.m_nChnlFlag, 1);
  EXPECT_EQ(g.m_nBad, 0);
  EXPECT_EQ(g.m_nUsed, 1);
  // The defaults of gain, link and byte block matter beyond this test: CAcqChnlGeomqv's assignment
  // does not copy them, so a fresh copy shows these values.
  EXPECT_EQ(g.m_dGain, 1.0);
  EXPECT_EQ(g.m_nChnlId, -1);
  EXPECT_EQ(g.m_nLink, -1);
  EXPECT_EQ(g.m_nBlockSize, 0);
  EXPECT_EQ(g.m_pBlock, nullptr);
}

TEST(CAcqChnlGeom, NamesByKind) {
  struct Case {
    int kind;
    const char* typeName;
    const char* emptyName;
    const char* sensorName;  // the default channel name of the kind's sensor object
  };
  // The type name and the channel name do not cover the same kinds. Kinds 7 and 8 have no type
  // name of their own but do read a sensor name, while kind 6 gets the fixed default text from
  // both functions even with a sensor present. The texts are compared exactly, spelling included.
  const Case cases[] = {
      {1, "Magnetic Sensor", "MagSns empty!?", "SnsRaw"},
      {2, "EEG Electrode", "Electrode empty!?", "Electrode"},
      {3, "Trigger", "Stim empty!?", "Trig"},
      {4, "Misc Channel", "Misc empty!?", "Miscellaneous"},
      {5, "Acceleration sensor", "Acc empty!?", "Accelarator"},
      {6, "Unknown Channel", "Unknown Geomtry-Channel", "Unknown Geomtry-Channel"},
      {7, "Unknown Channel", "Response empty!?", "Miscellaneous"},
      {8, "Unknown Channel", "Timer empty!?", "Miscellaneous"},
      {0, "Unknown Channel", "Unknown Geomtry-Channel", "Unknown Geomtry-Channel"},
      {9, "Unknown Channel", "Unknown Geomtry-Channel", "Unknown Geomtry-Channel"},
      {-1, "Unknown Channel", "Unknown Geomtry-Channel", "Unknown Geomtry-Channel"},
  };
  for (const Case& c : cases) {
    CAcqChnlGeomqv empty = geometry(c.kind, false);
    EXPECT_EQ(empty.getGeomTypeName(), c.typeName) << c.kind;
    EXPECT_EQ(empty.getGeom2ChnlName(), c.emptyName) << c.kind;
    CAcqChnlGeomqv full = geometry(c.kind, true);
    Cleaner cleaner{full};
    EXPECT_EQ(full.getGeom2ChnlName(), c.sensorName) << c.kind;
  }
}

TEST(CAcqChnlGeom, SetNameReachesTheSensorFields) {
  // The two name fields of each kind's sensor, as (first, second); the second is where the
  // label goes, or a field the kind leaves alone.
  using Fields = std::pair<CString, CString>;
  struct Case {
    int kind;
    Fields (*read)(CAcqChnlGeom&);
    const char* second;  // expected second field after setting ("New", "Label")
  };
  // Kinds 3 and 5 store only the name, so their second field must still hold the sensor's default
  // after the label "Label" was passed in.
  const Case cases[] = {
      {1, [](CAcqChnlGeom& g) { auto* s = g.sensorAs<CMEGSensorqv>(); return Fields{s->rawName, s->showName}; },
       "Label"},
      {2,
       [](CAcqChnlGeom& g) { auto* s = g.sensorAs<CEEGelectrodeqv>(); return Fields{s->electrodeName, s->givenName}; },
       "Label"},
      {3, [](CAcqChnlGeom& g) { auto* s = g.sensorAs<CStimTrigqv>(); return Fields{s->trigName, s->acqTrigName}; },
       "AcqTrig"},
      {4,
       [](CAcqChnlGeom& g) { auto* s = g.sensorAs<CMisceSnsrqv>(); return Fields{s->sensorName, s->acqSensorName}; },
       "Label"},
      {5,
       [](CAcqChnlGeom& g) {
         auto* s = g.sensorAs<CSensorAcceleratorqv>();
         return Fields{s->sensorName, s->acqSensorName};
       },
       "Accelarator"},
  };
  for (const Case& c : cases) {
    CAcqChnlGeomqv g = geometry(c.kind, true);
    Cleaner cleaner{g};
    EXPECT_EQ(g.setGeom2ChnlName("New", "Label"), 1) << c.kind;
    const Fields fields = c.read(g);
    EXPECT_EQ(fields.first, "New") << c.kind;
    EXPECT_EQ(fields.second, c.second) << c.kind;
    EXPECT_EQ(g.getGeom2ChnlName(), "New") << c.kind;
  }
}

TEST(CAcqChnlGeom, SetNameResults) {
  struct Case {
    int kind;
    bool withSensor;
    int result;
  };
  // The result tells whether the kind is supported, not whether a name was stored: kinds 1 to 5
  // give 1 without a sensor, and kinds 6 to 8 give 0 with one. Kinds 7 and 8 can thus be read by
  // getGeom2ChnlName but not renamed.
  const Case cases[] = {{1, false, 1}, {2, false, 1}, {3, false, 1}, {4, false, 1}, {5, false, 1},
                        {6, true, 0},  {7, true, 0},  {8, true, 0},  {0, false, 0}, {9, false, 0}};
  for (const Case& c : cases) {
    CAcqChnlGeomqv g = geometry(c.kind, c.withSensor);
    Cleaner cleaner{g};
    const CString before = g.getGeom2ChnlName();
    EXPECT_EQ(g.setGeom2ChnlName("New", "Label"), c.result) << c.kind;
    EXPECT_EQ(g.getGeom2ChnlName(), before) << c.kind;
  }
  // For kind 6 getGeom2ChnlName returns a fixed text, so the loop above could not notice a changed
  // sensor. The fields are therefore read directly.
  CAcqChnlGeomqv analog = geometry(6, true);
  Cleaner cleaner{analog};
  analog.setGeom2ChnlName("New", "Label");
  EXPECT_EQ(analog.sensorAs<CSensorAnalogqv>()->sensorName, "Analog");
  EXPECT_EQ(analog.sensorAs<CSensorAnalogqv>()->acqSensorName, "Analog");
}

TEST(CAcqChnlGeom, PositionAndOrientationRoundTrip) {
  // Position first, then an orientation of length one (0.36 + 0.64 = 1).
  const double v[6] = {0.01, -0.02, 0.09, 0.0, 0.6, 0.8};
  for (int kind : {1, 2}) {
    CAcqChnlGeomqv g = geometry(kind, true);
    Cleaner cleaner{g};
    // A new MEG sensor has no hardware model yet; give it an OPM one.
    if (kind == 1) g.sensorAs<CMEGSensorqv>()->setSnsPos(CMEGSensor::hwOpm, 0, 0, 0, 0);
    EXPECT_EQ(g.setPosOrn(v), 1) << kind;
    double back[6] = {};
    EXPECT_EQ(g.getPosOrn(back), 1) << kind;
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(back[i], v[i]) << kind << " value " << i;
  }
  CAcqChnlGeomqv e = geometry(2, true);
  Cleaner cleaner{e};
  e.setPosOrn(v);
  // A round trip would also pass if setter and getter mixed up the elements in the same way.
  // Reading the fields pins the layout: v[2] is position z and v[4] is direction y.
  EXPECT_EQ(e.sensorAs<CEEGelectrodeqv>()->position[2], 0.09);
  EXPECT_EQ(e.sensorAs<CEEGelectrodeqv>()->direction[1], 0.6);
}

TEST(CAcqChnlGeom, PositionResults) {
  double v[6] = {1, 2, 3, 4, 5, 6};
  struct Case {
    int kind;
    bool withSensor;
    const double* values;
    int result;
  };
  // The null check comes before the kind check, so kinds 1 and 2 give 0 for a null pointer
  // although they otherwise give 1.
  const Case cases[] = {{1, false, v, 1},      {2, false, v, 1},       {3, true, v, 0}, {4, true, v, 0},
                        {0, false, v, 0},      {1, true, nullptr, 0}, {2, true, nullptr, 0}};
  for (const Case& c : cases) {
    CAcqChnlGeomqv g = geometry(c.kind, c.withSensor);
    Cleaner cleaner{g};
    EXPECT_EQ(g.setPosOrn(c.values), c.result) << c.kind;
    // None of these cases writes through the pointer: each lacks a sensor, has another kind or
    // passes null. So v still holds 1 to 6 for the check at the end.
    EXPECT_EQ(g.getPosOrn(const_cast<double*>(c.values)), c.result) << c.kind;
  }
  CAcqChnlGeomqv missing = geometry(2, false);
  missing.getPosOrn(v);
  EXPECT_EQ(v[0], 1.0) << "without a sensor nothing is written";
}

TEST(CAcqChnlGeom, GradientAndSetupWithoutSensor) {
  CAcqChnlGeomqv meg = geometry(1, true);
  Cleaner cleaner{meg};
  EXPECT_EQ(meg.getGradient(), meg.sensorAs<CMEGSensorqv>()->getCurrentCoilID());
  EXPECT_EQ(geometry(1, false).getGradient(), -1);
  CAcqChnlGeomqv trig = geometry(3, true);
  Cleaner trigCleaner{trig};
  EXPECT_EQ(trig.getGradient(), -1);
  // Kinds 1 to 3 give 0 here for want of a sensor, kinds 4 and 9 because they have no dialog; the
  // misc geometry below shows the latter with a sensor present.
  for (int kind : {1, 2, 3, 4, 9}) EXPECT_EQ(geometry(kind, false).geomSetup(), 0) << kind;
  CAcqChnlGeomqv misc = geometry(4, true);
  Cleaner miscCleaner{misc};
  EXPECT_EQ(misc.geomSetup(), 0);
}

TEST(CAcqChnlGeom, SetupOpensTheDialogOfTheKindAndReturnsItsResult) {
  struct Case {
    int kind;
    const char* caption;
  };
  const Case cases[] = {{1, "Setup MEG Sensor (Gradient OPM)"},
                        {2, "Electrode Geometric Settings"},
                        {3, "Digital Trigger Setting"}};
  for (const Case& c : cases) {
    CAcqChnlGeomqv g = geometry(c.kind, true);
    Cleaner cleaner{g};
    testsupport::DialogScript script;
    script.then([](CDialog&) {});  // left open: the script cancels it
    EXPECT_EQ(g.geomSetup(), 0) << c.kind;
    // An ASSERT, because the next line reads the first caption and needs it to exist.
    ASSERT_EQ(script.captions().size(), 1u) << c.kind;
    EXPECT_EQ(script.captions()[0], c.caption) << c.kind;
  }
  CAcqChnlGeomqv g = geometry(2, true);
  Cleaner cleaner{g};
  testsupport::DialogScript script;
  // Confirming with OK gives 1, and the typed text reaches the electrode's name, which
  // getGeom2ChnlName then returns.
  script.then([](CDialog& d) {
    testsupport::typeInto(d, CDlgSnsElectrodGeom::IDC_NAME, "Pz");
    testsupport::clickButton(d, IDOK);
  });
  EXPECT_EQ(g.geomSetup(), 1);
  EXPECT_EQ(g.getGeom2ChnlName(), "Pz");
}

TEST(CAcqChnlGeom, SensorOfAnotherClassIsNotUsed) {
  CAcqChnlGeomqv g = geometry(1, false);
  g.m_pSensor = new CEEGelectrodeqv;  // wrong class for kind 1
  // clean() goes by the kind number alone, so the electrode is deleted even though sensorAs
  // refuses to use it as a magnetic sensor.
  Cleaner cleaner{g};
  EXPECT_EQ(g.getGeom2ChnlName(), "MagSns empty!?");
  EXPECT_EQ(g.getGradient(), -1);
}

TEST(CAcqChnlGeom, CleanDeletesByKindAndKeepsTheBlock) {
  // The block lives on the stack, so clean() must leave it alone; freeing it would be invalid.
  unsigned char block[4] = {1, 2, 3, 4};
  CAcqChnlGeomqv g = geometry(2, true);
  g.m_pBlock = block;
  g.m_nBlockSize = 4;
  EXPECT_EQ(g.clean(), 1);
  EXPECT_EQ(g.m_nGeomType, 0);
  EXPECT_EQ(g.m_pSensor, nullptr);
  EXPECT_EQ(g.m_pBlock, block);
  EXPECT_EQ(g.m_nBlockSize, 4);

  // Kinds without a sensor class only forget the pointer.
  auto kept = std::make_unique<CMisceSnsrqv>();
  // The sensor belongs to the smart pointer and is lent to three geometries in turn. Reading its
  // name after the loop relies on none of them having deleted it.
  for (int kind : {0, -3, 9}) {
    CAcqChnlGeomqv other;
    other.m_nGeomType = kind;
    other.m_pSensor = kept.get();
    EXPECT_EQ(other.clean(), 1);
    EXPECT_EQ(other.m_pSensor, nullptr);
  }
  EXPECT_EQ(kept->sensorName, "Miscellaneous");
}

TEST(CAcqChnlGeom, LowerLayerAssignmentSharesTheSensor) {
  CAcqChnlGeom a;
  a.m_nGeomType = 2;
  a.m_pSensor = new CEEGelectrodeqv;
  a.m_dGain = 3.5;
  a.m_nLink = 7;
  CAcqChnlGeom b;
  // The base class copies every field, gain and link included, so both geometries now point to one
  // electrode.
  b = a;
  EXPECT_EQ(b.m_pSensor, a.m_pSensor);
  EXPECT_EQ(b.m_dGain, 3.5);
  EXPECT_EQ(b.m_nLink, 7);
  // Only one of the two may be cleaned; a second clean() would delete the same electrode again.
  a.clean();
}

TEST(CAcqChnlGeom, CopyHasItsOwnSensor) {
  CAcqChnlGeomqv source = geometry(2, true);
  Cleaner cleaner{source};
  // The values set here differ from the defaults, so each check below can tell a copied field from
  // one left alone.
  source.m_nState = 5;
  source.m_nChnlFlag = 0;
  source.m_nBad = 1;
  source.m_nUsed = 0;
  source.m_nChnlId = 12;
  source.m_dGain = 2.0;
  source.m_nLink = 3;
  unsigned char block[2] = {9, 9};
  source.m_pBlock = block;
  source.m_nBlockSize = 2;
  source.setGeom2ChnlName("O1", "EEG-O1");
  const double v[6] = {1, 2, 3, 0, 0, 1};
  source.setPosOrn(v);

  CAcqChnlGeomqv copy = geometry(1, true);  // its own MEG sensor is deleted by the assignment
  copy = source;
  EXPECT_EQ(copy.m_nState, 5);
  EXPECT_EQ(copy.m_nGeomType, 2);
  EXPECT_EQ(copy.m_nChnlFlag, 0);
  EXPECT_EQ(copy.m_nBad, 1);
  EXPECT_EQ(copy.m_nUsed, 0);
  EXPECT_EQ(copy.m_nChnlId, 12);
  EXPECT_EQ(copy.m_dGain, 1.0) << "the gain is not copied";
  EXPECT_EQ(copy.m_nLink, -1) << "the link word is not copied";
  EXPECT_EQ(copy.m_pBlock, nullptr) << "the byte block is not copied";
  EXPECT_EQ(copy.m_nBlockSize, 0);
  ASSERT_NE(copy.m_pSensor, nullptr);
  EXPECT_NE(copy.m_pSensor, source.m_pSensor);
  EXPECT_EQ(copy.getGeom2ChnlName(), "O1");
  double back[6] = {};
  copy.getPosOrn(back);
  EXPECT_EQ(back[2], 3.0);

  // Cleaning here takes the place of a Cleaner for the copy, and the source's name read afterwards
  // shows that the two sensors are separate.
  copy.clean();
  EXPECT_EQ(source.getGeom2ChnlName(), "O1") << "the source's electrode is alive";

  CAcqChnlGeomqv constructed(source);
  Cleaner constructedCleaner{constructed};
  EXPECT_NE(constructed.m_pSensor, source.m_pSensor);
  EXPECT_EQ(constructed.getGeom2ChnlName(), "O1");

  // Without the early return for self-assignment, clean() would set the kind to 0 before it is
  // read back from the same object, and the name would become the unknown-channel text.
  source = source;
  EXPECT_EQ(source.getGeom2ChnlName(), "O1") << "self-assignment keeps the sensor";
}

TEST(CAcqChnlGeom, CopyMakesTheSensorClassOfTheKind) {
  for (int kind = 1; kind <= 8; ++kind) {
    CAcqChnlGeomqv source = geometry(kind, true);
    Cleaner cleaner{source};
    CAcqChnlGeomqv copy;
    copy = source;
    Cleaner copyCleaner{copy};
    ASSERT_NE(copy.m_pSensor, nullptr) << kind;
    // typeid on the dereferenced pointers compares the dynamic classes. The names alone would not
    // do for kind 6, whose text is the same with or without a sensor.
    EXPECT_EQ(typeid(*copy.m_pSensor), typeid(*source.m_pSensor)) << kind;
    EXPECT_EQ(copy.getGeom2ChnlName(), source.getGeom2ChnlName()) << kind;
  }
  CAcqChnlGeomqv unknown;
  unknown.m_nGeomType = 9;
  // Kind 9 lies outside the range clean() deletes, so the smart pointer keeps ownership and
  // neither geometry needs a Cleaner.
  auto stray = std::make_unique<CMisceSnsrqv>();
  unknown.m_pSensor = stray.get();
  CAcqChnlGeomqv copy;
  copy = unknown;
  EXPECT_EQ(copy.m_pSensor, nullptr) << "a kind without a sensor class gives no sensor";
  EXPECT_EQ(copy.m_nGeomType, 9);
}

TEST(CAcqChnlGeom, ListOfGeometryPointers) {
  CDadodavozArray<CAcqChnlGeomqv*> list;
  auto a = std::make_unique<CAcqChnlGeomqv>();
  auto b = std::make_unique<CAcqChnlGeomqv>();
  list.Add(a.get());
  list.Add(b.get());
  list[1]->m_nChnlId = 4;
  // This frees the list's own block of pointers only; the geometries belong to the smart pointers
  // and stay valid.
  list.Clear(true);
  EXPECT_EQ(b->m_nChnlId, 4) << "emptying the list leaves the geometries";
}
