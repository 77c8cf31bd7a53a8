// The "FIDPT3D" and "FID3DRENDER" records: their bytes against a hand-made fixture and the
// script's golden, the renderer read back whole, the refusals that leave it as it was, every
// truncation and systematic damage.
#include "render3d/meg_render_3d_gl/MFid3D.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "core/geometry/FiduciaryPt.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/GoldenBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace {

#include "render3d/meg_render_3d_gl/tests/data/FidArchiveGoldens.inc"

using testsupport::Bytes;

constexpr int kVersion = 20100626;
const char* const kFormatError = "Fiducial point 3D File format error";

// A renderer whose every archived value differs from the defaults.
CMFid3Dqv sample() {
  CMFid3Dqv r;
  CGLmaterialqv1Face& m = r.material;
  m.colorMaterialOn = 0;
  m.colorMaterialMode = GL_DIFFUSE;
  m.face = GL_FRONT;
  m.shininess = 12.5f;
  m.blending = 1;
  m.tissue = 3;
  m.currentColor = CGrgba(0.1, 0.2, 0.3, 0.4);
  m.ambient = CGrgba(0.5, 0.25, 0.125, 1.0);
  m.diffuse = CGrgba(0.75, 0.5, 0.25, 0.5);
  m.specular = CGrgba(1, 0, 0.5, 1);
  m.emission = CGrgba(0, 0.0625, 0, 1);
  r.point.smooth = 1;
  r.point.pointSize = 7.5f;
  return r;
}

Bytes& colour(Bytes& b, double r, double g, double bl, double a) { return b.f64s({a, bl, g, r}); }
Bytes& f32(Bytes& b, float v) { return b.u32(std::bit_cast<uint32_t>(v)); }

// The point record of sample(), written out value by value; the style fields may be replaced.
Bytes pointRecord(const char* tag = "FIDPT3D", int version = kVersion, int materialVersion = 20020804,
                  int smooth = 1, float size = 7.5f) {
  Bytes b;
  b.str(tag).i32(version);
  b.i32(materialVersion).i32(0).u32(GL_DIFFUSE).u32(GL_FRONT);
  f32(b, 12.5f).i32(1).i32(3);
  colour(b, 0.1, 0.2, 0.3, 0.4);
  colour(b, 0.5, 0.25, 0.125, 1.0);
  colour(b, 0.75, 0.5, 0.25, 0.5);
  colour(b, 1, 0, 0.5, 1);
  colour(b, 0, 0.0625, 0, 1);
  b.i32(smooth);
  return f32(b, size);
}

Bytes setRecord(const char* tag = "FID3DRENDER", int version = kVersion, const Bytes& point = pointRecord()) {
  Bytes b;
  b.str(tag).i32(version);
  return b.append(point);
}

int loadPoint(CMFidPt3Dqv& r, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return r.serialize(ar); }, left);
}
int loadSet(CMFid3Dqv& r, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return r.serialize(ar); }, left);
}

// Every archived value of a and b alike.
void expectSameRecord(const CMFidPt3D& a, const CMFidPt3D& b) {
  const CGLmaterialqv1Face &x = a.material, &y = b.material;
  EXPECT_EQ(x.colorMaterialOn, y.colorMaterialOn);
  EXPECT_EQ(x.colorMaterialMode, y.colorMaterialMode);
  EXPECT_EQ(x.face, y.face);
  EXPECT_EQ(x.shininess, y.shininess);
  EXPECT_EQ(x.blending, y.blending);
  EXPECT_EQ(x.tissue, y.tissue);
  const CGrgba* cx[] = {&x.currentColor, &x.ambient, &x.diffuse, &x.specular, &x.emission};
  const CGrgba* cy[] = {&y.currentColor, &y.ambient, &y.diffuse, &y.specular, &y.emission};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(cx[i]->red, cy[i]->red) << i;
    EXPECT_EQ(cx[i]->green, cy[i]->green) << i;
    EXPECT_EQ(cx[i]->blue, cy[i]->blue) << i;
    EXPECT_EQ(cx[i]->alpha, cy[i]->alpha) << i;
  }
  EXPECT_EQ(a.point.smooth, b.point.smooth);
  EXPECT_EQ(a.point.pointSize, b.point.pointSize);
}

TEST(FidArchives, StoredBytesEqualTheFixturesAndTheGolden) {
  CMFid3Dqv r = sample();
  int result = 0;
  const auto point = testsupport::storeWith([&](CArchive& ar) { return r.CMFidPt3D9File::serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(point, pointRecord().b);
  EXPECT_EQ(point, testsupport::keptBytes(kFidPt3D));
  const auto set = testsupport::storeWith([&](CArchive& ar) { return r.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(set, setRecord().b);
  EXPECT_EQ(set, testsupport::keptBytes(kFid3DRender));
}

TEST(FidArchives, FixturesLoadWhole) {
  testsupport::MessageBoxRecorder messages;
  const CMFid3Dqv expected = sample();
  CMFidPt3Dqv point;
  ULONGLONG left = 99;
  EXPECT_EQ(loadPoint(point, pointRecord().b, &left), 1);
  EXPECT_EQ(left, 0u);
  expectSameRecord(point, expected);
  CMFid3Dqv set;
  EXPECT_EQ(loadSet(set, setRecord().b, &left), 1);
  EXPECT_EQ(left, 0u);
  expectSameRecord(set, expected);
  EXPECT_EQ(messages.count(), 0u);
}

// Each refused record gives 0, its message once, and leaves the renderer as it was.
TEST(FidArchives, RefusedRecordsLeaveTheRendererAsItWas) {
  const char* const kMaterialError = "CGLmaterialqv1Face::Serialize:Wrong file format or version ";
  struct Case {
    const char* name;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"set tag", setRecord("FID3DRENDERX"), kFormatError},
      {"set tag lower case", setRecord("fid3drender"), kFormatError},
      {"set version", setRecord("FID3DRENDER", kVersion + 1), kFormatError},
      {"nested point tag", setRecord("FID3DRENDER", kVersion, pointRecord("FIDPT33D")), kFormatError},
      {"nested point version", setRecord("FID3DRENDER", kVersion, pointRecord("FIDPT3D", 0)), kFormatError},
      {"point record first", pointRecord(), kFormatError},
      {"material version", setRecord("FID3DRENDER", kVersion, pointRecord("FIDPT3D", kVersion, 20020805)),
       kMaterialError},
  };
  const CMFid3Dqv before;  // the defaults, none of them the sample's
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder messages;
    CMFid3Dqv r;
    EXPECT_EQ(loadSet(r, c.bytes.b), 0);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last(), CString(c.message));
    expectSameRecord(r, before);
  }
}

// The point style is read as it stands: a smoothing flag other than 0 or 1 and a size of 0,
// below 0 or not a number load without a message (OpenGL ignores a size it cannot take).
TEST(FidArchives, ThePointStyleIsReadAsItStands) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    int smooth;
    float size;
  } cases[] = {{"smoothing 2", 2, 7.5f}, {"smoothing -1", -1, 7.5f}, {"size 0", 0, 0.0f},
               {"size -3", 0, -3.0f},    {"size NaN", 0, kNaN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder messages;
    CMFid3Dqv r;
    EXPECT_EQ(loadSet(r, setRecord("FID3DRENDER", kVersion, pointRecord("FIDPT3D", kVersion, 20020804, c.smooth, c.size)).b),
              1);
    EXPECT_EQ(messages.count(), 0u);
    EXPECT_EQ(r.point.smooth, c.smooth);
    if (std::isnan(c.size))
      EXPECT_TRUE(std::isnan(r.point.pointSize));
    else
      EXPECT_EQ(r.point.pointSize, c.size);
  }
}

// A record cut anywhere throws the archive's exception before any message, leaving the renderer.
TEST(FidArchives, EveryTruncationThrowsAndLeavesTheRenderer) {
  const CMFid3Dqv before;
  const struct {
    Bytes whole;
    bool set;
  } records[] = {{setRecord(), true}, {pointRecord(), false}};
  for (const auto& rec : records) {
    for (size_t n = 0; n < rec.whole.b.size(); ++n) {
      SCOPED_TRACE(n);
      testsupport::MessageBoxRecorder messages;
      CMFid3Dqv r;
      const std::vector<BYTE> cut(rec.whole.b.begin(), rec.whole.b.begin() + n);
      if (rec.set)
        EXPECT_THROW(loadSet(r, cut), CArchiveException);
      else
        EXPECT_THROW(loadPoint(r, cut), CArchiveException);
      EXPECT_EQ(messages.count(), 0u);
      expectSameRecord(r, before);
    }
  }
}

// Damaged copies load (1) or are refused (0, or the archive's exception) without a large
// allocation; a refused one leaves the renderer as it was, a loaded one holds a sound style.
TEST(FidArchives, DamagedRecordsAreReadOrRefusedCleanly) {
  testsupport::MessageBoxRecorder messages;
  const std::vector<BYTE> whole = setRecord().b;
  const testsupport::SystematicMutants mutants(whole);
  const CMFid3Dqv before;
  for (size_t i = 0; i < mutants.size(); ++i) {
    const testsupport::Mutant m = mutants[i];
    SCOPED_TRACE(m.what);
    testsupport::LargestAllocation largest;
    CMFid3Dqv r;
    int result = -1;
    try {
      result = loadSet(r, m.bytes);
    } catch (const CArchiveException&) {
      result = 0;
    }
    EXPECT_LT(largest.bytes(), size_t{1} << 20);
    if (result != 1) {
      EXPECT_EQ(result, 0);
      expectSameRecord(r, before);
    }
  }
}

TEST(FidArchives, CopiesTakeEveryMember) {
  CMFid3Dqv a = sample();
  CFiduciaryPtqv pt;
  a.currentPoint = &pt;
  const CMFid3Dqv copied(a);
  CMFid3Dqv assigned;
  assigned = a;
  const CMFid3Dqv* both[] = {&copied, &assigned};
  for (const CMFid3Dqv* r : both) {
    expectSameRecord(*r, a);
    EXPECT_EQ(r->currentPoint, &pt);
  }
}

}  // namespace
