// The fixed-function light: what it sends to OpenGL (read back with glGetLightfv), its record
// against bytes built by hand, records cut short or failing, and the light model.
#include "render3d/gl/GLightqv.h"

#include "render3d/gl/tests/GlRecordTest.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using glrectest::lightFloats;
using testsupport::Bytes;
using F4 = std::array<float, 4>;

namespace {

// Reaches the protected operations.
class TestLight : public CGLightqvx {
 public:
  using CGLightqv1Process::rlocatePosition;
};

// Light i's parameters set to values no light object has, to see which ones a call sends.
void markLight(GLenum light) {
  const F4 marker = {0.25f, 0.5f, 0.75f, 0.125f};
  for (GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_POSITION}) glLightfv(light, what, marker.data());
  glLightfv(light, GL_SPOT_DIRECTION, marker.data());
  glLightf(light, GL_SPOT_CUTOFF, 45);
  glLightf(light, GL_SPOT_EXPONENT, 7);
  for (GLenum what : {GL_CONSTANT_ATTENUATION, GL_LINEAR_ATTENUATION, GL_QUADRATIC_ATTENUATION})
    glLightf(light, what, 3);
}

float lightFloat(GLenum light, GLenum what) { return lightFloats(light, what)[0]; }

void expectLightZeroDefaults(GLenum light) {
  EXPECT_EQ(lightFloats(light, GL_AMBIENT), (F4{0, 0, 0, 1}));
  EXPECT_EQ(lightFloats(light, GL_DIFFUSE), (F4{1, 1, 1, 1}));
  EXPECT_EQ(lightFloats(light, GL_SPECULAR), (F4{1, 1, 1, 1}));
  EXPECT_EQ(lightFloats(light, GL_POSITION), (F4{0, 0, 1, 0}));
  const F4 d = lightFloats(light, GL_SPOT_DIRECTION);
  EXPECT_EQ((F4{d[0], d[1], d[2], 0}), (F4{0, 0, -1, 0}));
  EXPECT_EQ(lightFloat(light, GL_SPOT_EXPONENT), 0);
  EXPECT_EQ(lightFloat(light, GL_SPOT_CUTOFF), 180);
  EXPECT_EQ(lightFloat(light, GL_CONSTANT_ATTENUATION), 1);
  EXPECT_EQ(lightFloat(light, GL_LINEAR_ATTENUATION), 0);
  EXPECT_EQ(lightFloat(light, GL_QUADRATIC_ATTENUATION), 0);
}

// A light with a distinct value in every field of the record and outside it.
CGLightqvx sampleLight() {
  CGLightqvx l;
  l.constantAttenuation = 1.5f;
  l.spotCutoff = 30;
  l.linearAttenuation = 0.25f;
  l.quadraticAttenuation = 0.125f;
  l.positionW = 1;
  l.setLightID(5);
  l.ambient = CGrgba(0.1, 0.2, 0.3, 0.4);
  l.diffuse = CGrgba(0.5, 0.6, 0.7, 0.8);
  l.areaTranslation = CGxyz(1, 2, 3);
  l.position = CGxyz(4, 5, 6);
  l.areaRotation = CGxyz(7, 8, 9);
  l.specular = CGrgba(0.9, 1.0, 0.0, 0.5);
  l.lightOn = 0;
  l.spotEnabled = 1;
  l.spotDirection = CGxyz(1, 0, 0);
  l.spotExponent = 3;
  return l;
}

// The record of sampleLight(), field by field.
Bytes sampleRecord() {
  const float floats[] = {1.5f, 30, 0.25f, 0.125f, 1};
  return Bytes()
      .raw(floats, sizeof floats)
      .u32(GL_LIGHT5)
      .f64s({0.4, 0.3, 0.2, 0.1})
      .f64s({0.8, 0.7, 0.6, 0.5})
      .f64s({1, 2, 3})
      .f64s({4, 5, 6})
      .f64s({7, 8, 9})
      .f64s({0.5, 0.0, 1.0, 0.9});
}

void expectSameLight(const CGLightqv2File& a, const CGLightqv2File& b) {
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return const_cast<CGLightqv2File&>(a).serialize(ar); }),
            testsupport::storeWith([&](CArchive& ar) { return const_cast<CGLightqv2File&>(b).serialize(ar); }));
  EXPECT_EQ(a.lightOn, b.lightOn);
  EXPECT_EQ(a.spotEnabled, b.spotEnabled);
  EXPECT_EQ(a.spotExponent, b.spotExponent);
  EXPECT_EQ(a.spotDirection.x, b.spotDirection.x);
  EXPECT_EQ(a.spotDirection.z, b.spotDirection.z);
}

}  // namespace

TEST(GLightqv, LightIdsAreTheEightOpenGLLights) {
  CGLightqv l;
  EXPECT_EQ(l.lightId, static_cast<GLenum>(GL_LIGHT0));
  for (unsigned i = 0; i < 8; ++i) {
    EXPECT_EQ(l.setLightID(i), 1);
    EXPECT_EQ(l.lightId, GL_LIGHT0 + i);
  }
  for (unsigned bad : {8u, 100u, 0xFFFFFFFFu}) {
    EXPECT_EQ(l.setLightID(bad), 0);
    EXPECT_EQ(l.lightId, static_cast<GLenum>(GL_LIGHT7));
  }
  l.spotEnabled = 1;
  l.spotCutoff = 20;
  l.spotExponent = 2;
  l.spotDirection = CGxyz(1, 1, 1);
  EXPECT_EQ(l.setSpotDefault(), 1);
  EXPECT_EQ(l.spotEnabled, 0);
  EXPECT_EQ(l.spotCutoff, 180);
  EXPECT_EQ(l.spotExponent, 0);
  EXPECT_EQ(l.spotDirection.z, -1);
}

// A default light gives exactly the light-0 defaults, also to a light whose own OpenGL defaults
// differ, and enables it.
TEST(GLightqv, DefaultLightSendsTheLightZeroDefaults) {
  GLREC_COMPAT_OR_SKIP(context);
  for (unsigned index : {0u, 4u}) {
    SCOPED_TRACE(index);
    CGLightqv l;
    l.setLightID(index);
    markLight(l.lightId);
    glDisable(l.lightId);
    EXPECT_EQ(l.enableLight(), 1);
    expectLightZeroDefaults(l.lightId);
    EXPECT_TRUE(glIsEnabled(l.lightId));
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GLightqv, SpotLightIsAppliedAsPositional) {
  GLREC_COMPAT_OR_SKIP(context);
  CGLightqv l;
  l.setLightID(2);
  l.spotEnabled = 1;
  l.spotCutoff = 25;
  l.spotExponent = 4;
  l.spotDirection = CGxyz(0, -1, 0);
  l.position = CGxyz(1, 2, 3);
  l.linearAttenuation = 0.5f;
  EXPECT_EQ(l.enableLight(), 1);
  EXPECT_EQ(lightFloats(GL_LIGHT2, GL_POSITION), (F4{1, 2, 3, 1}));
  EXPECT_EQ(l.positionW, 0.0f);
  EXPECT_EQ(lightFloat(GL_LIGHT2, GL_SPOT_CUTOFF), 25);
  EXPECT_EQ(lightFloat(GL_LIGHT2, GL_SPOT_EXPONENT), 4);
  EXPECT_EQ(lightFloats(GL_LIGHT2, GL_SPOT_DIRECTION)[1], -1);
  EXPECT_EQ(lightFloat(GL_LIGHT2, GL_LINEAR_ATTENUATION), 0.5f);

  // Without the spot switch the stored w goes out as it is.
  l.spotEnabled = 0;
  l.enableLight();
  EXPECT_EQ(lightFloats(GL_LIGHT2, GL_POSITION), (F4{1, 2, 3, 0}));
}

TEST(GLightqv, LightSwitchedOffIsDisabledAndSendsNothing) {
  GLREC_COMPAT_OR_SKIP(context);
  CGLightqv l;
  l.setLightID(1);
  glEnable(GL_LIGHT1);
  markLight(GL_LIGHT1);
  EXPECT_EQ(l.setLightOn(0), 1);
  EXPECT_EQ(l.lightOn, 0);
  EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
  EXPECT_EQ(lightFloats(GL_LIGHT1, GL_DIFFUSE), (F4{0.25f, 0.5f, 0.75f, 0.125f}));
  EXPECT_EQ(lightFloat(GL_LIGHT1, GL_CONSTANT_ATTENUATION), 3);
  EXPECT_EQ(lightFloat(GL_LIGHT1, GL_SPOT_CUTOFF), 45);

  EXPECT_EQ(l.setLightOn(1), 1);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
  expectLightZeroDefaults(GL_LIGHT1);
}

// The light's frame: the translation first, then the turns about x, y and z in that order.
TEST(GLightqv, AreaPlacementTranslatesThenTurnsAboutXYZ) {
  GLREC_COMPAT_OR_SKIP(context);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  TestLight l;
  l.areaTranslation = CGxyz(1, 2, 3);
  l.areaRotation = CGxyz(90, 0, 90);
  EXPECT_EQ(l.rlocatePosition(), 1);
  GLdouble m[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  const double kTol = 1e-6;  // OpenGL keeps the matrix in single precision
  // Column-major: the image of (0, 1, 0, 1) is column 1 plus column 3. Rz takes it to (-1, 0, 0),
  // Rx keeps that, T gives (0, 2, 3); the other order would give (1, 2, 4).
  EXPECT_NEAR(m[4] + m[12], 0, kTol);
  EXPECT_NEAR(m[5] + m[13], 2, kTol);
  EXPECT_NEAR(m[6] + m[14], 3, kTol);
  // (1, 0, 0, 1): Rz gives (0, 1, 0), Rx (0, 0, 1), T (1, 2, 4).
  EXPECT_NEAR(m[0] + m[12], 1, kTol);
  EXPECT_NEAR(m[1] + m[13], 2, kTol);
  EXPECT_NEAR(m[2] + m[14], 4, kTol);
  glLoadIdentity();
}

TEST(GLightqv2File, RecordIsTheTwelveFieldsInOrder) {
  CGLightqvx l = sampleLight();
  int result = 0;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return l.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(bytes, sampleRecord().b);
  EXPECT_EQ(bytes.size(), 5 * 4 + 4 + 3 * 32 + 3 * 24u);
}

// Loading restores the twelve fields and leaves the switch, the spot settings and the window.
TEST(GLightqv2File, LoadRestoresTheRecordAndKeepsTheRest) {
  CGLightqvx read;
  read.lightOn = 1;
  read.spotDirection = CGxyz(0, 1, 0);
  ULONGLONG left = 1;
  EXPECT_EQ(testsupport::loadWith(sampleRecord().b, [&](CArchive& ar) { return read.serialize(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  CGLightqvx expected = sampleLight();
  expected.lightOn = 1;
  expected.spotEnabled = 0;
  expected.spotExponent = 0;
  expected.spotDirection = CGxyz(0, 1, 0);
  expectSameLight(read, expected);
  EXPECT_EQ(read.spotDirection.y, 1);
}

// A record cut anywhere throws to the caller, one whose file fails anywhere gives 0 with one
// message, and one naming no OpenGL light is refused: each leaves the light as it was and
// reads no field after the failure.
TEST(GLightqv2File, RefusedRecordsLeaveTheLightAsItWas) {
  const std::vector<BYTE> record = sampleRecord().b;
  for (size_t n = 0; n < record.size(); ++n) {
    SCOPED_TRACE("cut or failing at " + std::to_string(n));
    CGLightqvx light;
    EXPECT_THROW(testsupport::loadWith(Bytes(record).cut(n).b, [&](CArchive& ar) { return light.serialize(ar); }),
                 CArchiveException);
    expectSameLight(light, CGLightqvx());
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(glrectest::loadFailingAfter(record, n, [&](CArchive& ar) { return light.serialize(ar); }), 0);
    expectSameLight(light, CGLightqvx());
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("3VOzE file could not be opened "));
  }
  for (uint32_t id : {0u, static_cast<uint32_t>(GL_LIGHT0) - 1, static_cast<uint32_t>(GL_LIGHT7) + 1, 0xFFFFFFFFu}) {
    SCOPED_TRACE(id);
    std::vector<BYTE> bad = record;
    std::memcpy(bad.data() + 20, &id, 4);
    CGLightqvx light;
    EXPECT_EQ(testsupport::loadWith(bad, [&](CArchive& ar) { return light.serialize(ar); }), 0);
    expectSameLight(light, CGLightqvx());
  }
}

TEST(LightModel, AppliesItsAmbientAndSwitches) {
  GLREC_COMPAT_OR_SKIP(context);
  CLightModel m;
  EXPECT_EQ(m.apply(), 1);
  F4 ambient{};
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
  EXPECT_EQ(ambient, (F4{0.2f, 0.2f, 0.2f, 1.0f}));
  GLboolean local = GL_TRUE, twoSide = GL_TRUE;
  glGetBooleanv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local);
  glGetBooleanv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
  EXPECT_EQ(local, GL_FALSE);
  EXPECT_EQ(twoSide, GL_FALSE);

  m.ambient[0] = 0.5;
  m.ambient[3] = 0.25;
  m.localViewer = 7;
  m.twoSide = 1;
  m.apply();
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient.data());
  EXPECT_EQ(ambient, (F4{0.5f, 0.2f, 0.2f, 0.25f}));
  glGetBooleanv(GL_LIGHT_MODEL_LOCAL_VIEWER, &local);
  glGetBooleanv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
  EXPECT_EQ(local, GL_TRUE);
  EXPECT_EQ(twoSide, GL_TRUE);
}

TEST(LightModel, RecordIsAlphaBlueGreenRedThenTheSwitches) {
  CLightModel m;
  m.ambient[0] = 0.1;
  m.ambient[1] = 0.2;
  m.ambient[2] = 0.3;
  m.ambient[3] = 0.4;
  m.localViewer = 1;
  m.twoSide = 2;
  const std::vector<BYTE> bytes = Bytes().f64s({0.4, 0.3, 0.2, 0.1}).i32(1).i32(2).b;
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return m.serialize(ar); }), bytes);

  CLightModel read;
  EXPECT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return read.serialize(ar); }), 1);
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return read.serialize(ar); }), bytes);
  const std::vector<BYTE> defaults = testsupport::storeWith([](CArchive& ar) { return CLightModel().serialize(ar); });
  for (size_t n = 0; n < bytes.size(); n += 3) {
    CLightModel cut;
    EXPECT_THROW(testsupport::loadWith(Bytes(bytes).cut(n).b, [&](CArchive& ar) { return cut.serialize(ar); }),
                 CArchiveException);
    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(glrectest::loadFailingAfter(bytes, n, [&](CArchive& ar) { return cut.serialize(ar); }), 0);
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return cut.serialize(ar); }), defaults);
  }
}
