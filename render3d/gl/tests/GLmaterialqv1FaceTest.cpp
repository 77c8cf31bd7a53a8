// The material record: the writer against bytes built by hand, the three readable versions and
// what each leaves alone, a refused version, and records cut short or failing anywhere.
#include "render3d/gl/GLmaterialqv.h"

#include "render3d/gl/tests/GlRecordTest.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::Bytes;

namespace {

// The five colour records of sample(): current colour, ambient, diffuse, specular, emission.
Bytes sampleColours() {
  return Bytes()
      .f64s({0.5, 0.375, 0.25, 0.125})
      .f64s({1, 0.9, 0.8, 0.7})
      .f64s({0.75, 0.6, 0.5, 0.4})
      .f64s({0.25, 0.3, 0.2, 0.1})
      .f64s({0.625, 0.05, 0.15, 0.35});
}

CGLmaterialqv1Face sample() {
  CGLmaterialqv1Face m;
  m.colorMaterialOn = 0;
  m.colorMaterialMode = GL_DIFFUSE;
  m.face = GL_BACK;
  m.shininess = 64.5f;
  m.blending = 1;
  m.tissue = 7;
  m.currentColor = CGrgba(0.125, 0.25, 0.375, 0.5);
  m.ambient = CGrgba(0.7, 0.8, 0.9, 1);
  m.diffuse = CGrgba(0.4, 0.5, 0.6, 0.75);
  m.specular = CGrgba(0.1, 0.2, 0.3, 0.25);
  m.emission = CGrgba(0.35, 0.15, 0.05, 0.625);
  return m;
}

Bytes f32(Bytes b, float v) { return b.raw(&v, 4); }

// The body of each version for sample().
Bytes body0408() { return f32(Bytes().u32(GL_DIFFUSE).u32(GL_BACK), 64.5f).append(sampleColours()); }
Bytes body0409() {
  return f32(Bytes().i32(0).u32(GL_DIFFUSE).u32(GL_BACK), 64.5f).i32(1).append(sampleColours());
}
Bytes body0804() {
  return f32(Bytes().i32(0).u32(GL_DIFFUSE).u32(GL_BACK), 64.5f).i32(1).i32(7).append(sampleColours());
}

// Every member a load may change, as one record of the current version (the writer is checked
// against the hand-built bytes first).
std::vector<BYTE> state(CGLmaterialqv1Face m) {
  return testsupport::storeWith([&](CArchive& ar) { return m.Serialize(ar); });
}

// A material that differs from sample() in every member.
CGLmaterialqv1Face other() {
  CGLmaterialqv1Face m;
  m.setMaterial2Tissue(2);
  m.blending = 0;
  m.colorMaterialOn = 1;
  m.currentColor = CGrgba(0.9, 0.9, 0.9, 0.9);
  return m;
}

int load(CGLmaterialqv1Face& m, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return m.Serialize(ar); }, left);
}

}  // namespace

TEST(GLmaterialqv1Face, StoreWritesVersion20020804AndItsBody) {
  CGLmaterialqv1Face m = sample();
  int result = 0;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return m.Serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(bytes, Bytes().i32(20020804).append(body0804()).b);
  const BYTE version[] = {0x44, 0x7E, 0x31, 0x01};  // 20020804
  EXPECT_EQ(std::memcmp(bytes.data(), version, 4), 0);
  EXPECT_EQ(bytes.size(), 4 + 6 * 4 + 5 * 32u);
}

// Each version reads its own body whole; the members an older body lacks keep their values.
TEST(GLmaterialqv1Face, LoadsEveryKnownVersion) {
  struct Case {
    const char* name;
    Bytes record;
    int expectTissue, expectBlending, expectColorMaterialOn;
  };
  const CGLmaterialqv1Face before = other();
  const Case cases[] = {
      {"0", Bytes().i32(0).append(body0408()), before.tissue, before.blending, before.colorMaterialOn},
      {"1", Bytes().i32(1).append(body0408()), before.tissue, before.blending, before.colorMaterialOn},
      {"20020409", Bytes().i32(20020409).append(body0409()), before.tissue, 1, 0},
      {"20020804", Bytes().i32(20020804).append(body0804()), 7, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGLmaterialqv1Face m = other();
    testsupport::MessageBoxRecorder boxes;
    ULONGLONG left = 99;
    EXPECT_EQ(load(m, c.record.b, &left), 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(boxes.count(), 0u);
    CGLmaterialqv1Face expected = sample();
    expected.tissue = c.expectTissue;
    expected.blending = c.expectBlending;
    expected.colorMaterialOn = c.expectColorMaterialOn;
    EXPECT_EQ(state(m), state(expected));
  }
}

// The body of 20020408 comes under the numbers 0 and 1 only; its own number is refused too.
TEST(GLmaterialqv1Face, RefusesOtherVersionsWithoutReadingOn) {
  for (int version : {5, 2, -1, 20020408, 20020805, 20130329}) {
    SCOPED_TRACE(version);
    CGLmaterialqv1Face m = other();
    testsupport::MessageBoxRecorder boxes;
    ULONGLONG left = 0;
    EXPECT_EQ(load(m, Bytes().i32(version).append(body0804()).b, &left), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("CGLmaterialqv1Face::Serialize:Wrong file format or version "));
    EXPECT_EQ(left, body0804().b.size());
    EXPECT_EQ(state(m), state(other()));
  }
}

// A record of any version cut anywhere throws to the caller; one whose file fails anywhere gives
// 0 with one message. Neither changes the material.
TEST(GLmaterialqv1Face, CutOrFailingRecordsLeaveTheMaterialAsItWas) {
  const Bytes records[] = {Bytes().i32(1).append(body0408()), Bytes().i32(20020409).append(body0409()),
                           Bytes().i32(20020804).append(body0804())};
  const std::vector<BYTE> unchanged = state(other());
  for (const Bytes& record : records) {
    for (size_t n = 0; n < record.b.size(); ++n) {
      SCOPED_TRACE("version " + std::to_string(record.b[0]) + ", " + std::to_string(n) + " bytes");
      CGLmaterialqv1Face m = other();
      EXPECT_THROW(load(m, record.cut(n).b), CArchiveException);
      EXPECT_EQ(state(m), unchanged);
      testsupport::MessageBoxRecorder boxes;
      EXPECT_EQ(glrectest::loadFailingAfter(record.b, n, [&](CArchive& ar) { return m.Serialize(ar); }), 0);
      EXPECT_EQ(state(m), unchanged);
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString("3VOzE file could not be opened "));
    }
  }
}

// Written and read back, the material has every member of the record again.
TEST(GLmaterialqv1Face, RoundTrip) {
  CGLmaterialqv1Face m = sample();
  const std::vector<BYTE> bytes = state(m);
  CGLmaterialqv1Face read;
  EXPECT_EQ(load(read, bytes), 1);
  EXPECT_EQ(state(read), bytes);
  EXPECT_EQ(read.tissue, 7);
  EXPECT_EQ(read.face, static_cast<GLenum>(GL_BACK));
  EXPECT_EQ(read.currentColor.red, 0.125);
}

// Damage anywhere in a record gives a whole load, a refusal or the archive's end-of-file error;
// the last two leave the material as it was.
TEST(GLmaterialqv1Face, DamagedRecordsLoadWholeOrNotAtAll) {
  const std::vector<BYTE> record = Bytes().i32(20020804).append(body0804()).b;
  const std::vector<BYTE> unchanged = state(other());
  const testsupport::SystematicMutants mutants(record);
  ASSERT_GT(mutants.size(), record.size());
  for (size_t i = 0; i < mutants.size(); ++i) {
    const testsupport::Mutant mutant = mutants[i];
    CGLmaterialqv1Face m = other();
    testsupport::MessageBoxRecorder boxes;
    int result = -1;
    try {
      result = load(m, mutant.bytes);
    } catch (CArchiveException&) {
    }
    if (result != 1) {
      EXPECT_EQ(state(m), unchanged) << mutant.what;
    }
  }
}
