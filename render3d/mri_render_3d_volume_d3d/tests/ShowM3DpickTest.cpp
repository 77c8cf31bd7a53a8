// The Direct3D pick markers on an engine, and the "3DPICKQV" archive of their materials.
#include "render3d/mri_render_3d_volume_d3d/ShowM3Dpick.h"

#include "afx/Archive.h"
#include "outside/common_analysis_data/AnalysisRecords.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/MaterialBytes.h"
#include "render3d/d3d_11/tests/ShapePixelScene.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The drawing operations made reachable.
class CPickUnderTest : public CShowM3Dpickqv {
 public:
  using CShowM3Dpickqv::drawPickPoint;
  using CShowM3Dpickqv::drawSphere;
  using CShowM3Dpickqv::initPickMaterial;
};

// A pick at (x, y, z) of an 8 x 6 x 4 volume with spacings 3, 2, 1.
C3DPickqv pickAt(int x, int y, int z) {
  C3DPickqv p;
  p.sizeX = 8, p.sizeY = 6, p.sizeZ = 4;
  p.spaceX = 3, p.spaceY = 2, p.spaceZ = 1;
  p.sliceX = x, p.sliceY = y, p.sliceZ = z;
  return p;
}

std::vector<unsigned short> volumeWith(const C3DPickqv& p, unsigned short word) {
  std::vector<unsigned short> v(size_t(p.sizeX) * p.sizeY * p.sizeZ, 0);
  v[(size_t(p.sizeY) * p.sliceX + p.sliceY) * p.sizeZ + p.sliceZ] = word;
  return v;
}

TEST(CShowM3Dpick, WithoutEngineOrRecordNothingIsDrawn) {
  CPickUnderTest s;
  C3DPickqv p = pickAt(4, 3, 2);
  EXPECT_EQ(s.drawPick(nullptr), 0);
  EXPECT_EQ(s.pick, nullptr);
  EXPECT_EQ(s.setMK1Color(), 0);
  EXPECT_EQ(s.drawPick(&p), 0);  // no engine
  EXPECT_EQ(s.pick, &p);
  EXPECT_EQ(s.drawSphere(0, 0, 0, 1), 0);
  p.pickerShown = 0;
  const auto words = volumeWith(p, 100);
  EXPECT_EQ(s.drawPickPoint(words.data(), 0, 4095), 0);
  EXPECT_EQ(p.value, 100);  // a hidden pick still takes the picked value
}

// The colour of the sphere by the colour mode, and the pick's own colour.
TEST(CShowM3Dpick, ColoursFollowTheColourMode) {
  CPickUnderTest s;
  C3DPickqv p;
  s.drawPick(&p);
  struct Case {
    int mode;
    float r, g, b;
  };
  const float v = 0x80 / 256.0f;
  for (const Case& c : {Case{0, v, v, v}, Case{1, v, 0, 0}, Case{2, 0, v, 0}, Case{3, 0, v, 0}, Case{9, v, v, v}}) {
    SCOPED_TRACE(c.mode);
    p.planeColor = c.mode;
    EXPECT_EQ(s.setMK2Color(0x80), 1);
    EXPECT_FLOAT_EQ(s.pointMaterial.m_mat.Diffuse.x, c.r);
    EXPECT_FLOAT_EQ(s.pointMaterial.m_mat.Diffuse.y, c.g);
    EXPECT_FLOAT_EQ(s.pointMaterial.m_mat.Diffuse.z, c.b);
  }
  p.color = RGB(0, 0, 0x40);
  EXPECT_EQ(s.setMK1Color(), 1);
  EXPECT_FLOAT_EQ(s.pickMaterial.m_mat.Diffuse.z, 0.25f);
  EXPECT_FLOAT_EQ(s.pickMaterial.m_mat.Diffuse.x, 0.0f);
  EXPECT_EQ(s.initPickMaterial(), 1);
  EXPECT_FLOAT_EQ(s.pickMaterial.m_mat.Diffuse.x, 0.8f);
  EXPECT_FLOAT_EQ(s.pointMaterial.m_mat.Ambient.x, 0.2f);
}

class PickOnEngine : public shapetest::PixelScene {
 protected:
  void SetUp() override {
    PixelScene::SetUp();
    if (IsSkipped()) return;
    beginFrame();
    show.engine = engine.get();
  }
  CPickUnderTest show;
};

// A pick at the volume centre puts the box around the origin: its edges one voxel size to each
// side, the inside left empty.
TEST_P(PickOnEngine, TheBoxSurroundsThePickedVoxel) {
  C3DPickqv p = pickAt(4, 3, 2);
  p.spaceX = 10, p.spaceY = 8, p.spaceZ = 6;
  ASSERT_EQ(show.drawPick(&p), 1);
  readBack();
  for (auto [x, y] : {std::pair{-10, 0}, {9, 0}, {0, -8}, {0, 7}, {-10, -8}, {9, 7}})
    EXPECT_TRUE(drawn(x, y)) << x << ", " << y;
  for (auto [x, y] : {std::pair{0, 0}, {-5, 3}, {-14, 0}, {0, 12}}) EXPECT_FALSE(drawn(x, y)) << x << ", " << y;
}

// An off-centre pick moves the box by (p - n/2) voxel sizes; a hidden pick draws nothing.
TEST_P(PickOnEngine, TheBoxMovesWithThePickAndAHiddenPickIsNotDrawn) {
  C3DPickqv p = pickAt(7, 3, 2);  // x centre (7 - 4) * 3 = 9: box edges at x 6 and 12
  p.spaceY = 8;                    // edges along x at y -8 and 8, clear of the centre
  ASSERT_EQ(show.drawPick(&p), 1);
  readBack();
  EXPECT_TRUE(drawn(6, 0));
  EXPECT_TRUE(drawn(11, 0));
  EXPECT_FALSE(drawn(9, 0));
  EXPECT_FALSE(drawn(-3, 0));

  beginFrame();
  p.pickerShown = 0;
  EXPECT_EQ(show.drawPick(&p), 0);
  readBack();
  EXPECT_EQ(drawnCount(), 0);
}

// The sphere takes the 12-bit grey level of the voxel word (0x1234 gives 0x234, and 0x1200 is
// not lost to a zero low byte), its colour from that level, and stays away outside [low, high].
TEST_P(PickOnEngine, ThePointSphereUsesTheTwelveBitGreyLevel) {
  C3DPickqv p = pickAt(4, 3, 2);
  p.spaceX = p.spaceY = p.spaceZ = 4;  // sphere diameter 12 at the origin
  p.planeColor = 2;
  show.drawPick(&p);
  beginFrame();  // the sphere alone
  auto words = volumeWith(p, 0x1234);
  ASSERT_EQ(show.drawPickPoint(words.data(), 1, 4095), 1);
  EXPECT_EQ(p.value, 0x234);
  readBack();
  const std::uint32_t centre = at(0, 0);
  EXPECT_GT(green(centre), 0);
  EXPECT_EQ(red(centre), 0);
  EXPECT_EQ(blue(centre), 0);
  EXPECT_TRUE(drawn(0, 5));
  EXPECT_FALSE(drawn(0, 8));
  EXPECT_FALSE(drawn(8, 0));

  words = volumeWith(p, 0x1200);
  EXPECT_EQ(show.drawPickPoint(words.data(), 1, 4095), 1);
  EXPECT_EQ(p.value, 0x200);
  struct Case {
    unsigned short word;
    int low, high;
    WORD value;
  };
  for (const Case& c : {Case{0xF000, 0, 4095, 0}, Case{300, 301, 4095, 300}, Case{300, 0, 299, 300}}) {
    words = volumeWith(p, c.word);
    EXPECT_EQ(show.drawPickPoint(words.data(), c.low, c.high), 0) << c.word;
    EXPECT_EQ(p.value, c.value);
  }
  // A pick outside the volume reads no word.
  p.sliceX = 8;
  p.value = 7;
  EXPECT_EQ(show.drawPickPoint(words.data(), 0, 4095), 0);
  EXPECT_EQ(p.value, 7);
}

INSTANTIATE_TEST_SUITE_P(Profiles, PickOnEngine,
                         ::testing::Values(d3d11gl::GLProfile::Core, d3d11gl::GLProfile::Compatibility),
                         d3d11gltest::profileName);

// The archive: tag, version, pick material, point material.
testsupport::Bytes pickArchive(const materialbytes::Fields& pick, const materialbytes::Fields& point,
                               const char* tag = "3DPICKQV", int version = 20100528) {
  testsupport::Bytes b;
  b.str(tag).i32(version);
  b.append(materialbytes::record(pick)).append(materialbytes::record(point));
  return b;
}

int load(CShowM3Dpickqv& s, const std::vector<BYTE>& bytes, ULONGLONG* left = nullptr) {
  return testsupport::loadWith(bytes, [&](CArchive& ar) { return s.serialize(ar); }, left);
}

TEST(CShowM3DpickFile, StoresTheByteLayoutAndReadsItBack) {
  CShowM3Dpickqv s;
  s.pickMaterial.m_mat.SpecularPower = 33;
  s.pointMaterial.m_mat.SpecularPower = 44;
  s.pickMaterial.m_strName = "Pick";
  s.pointMaterial.m_strName = "Point";
  int result = 0;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return s.serialize(ar); }, &result);
  EXPECT_EQ(result, 1);
  materialbytes::Fields pick{33, s.pickMaterial.m_mapColor, s.pickMaterial.m_nSpecular, s.pickMaterial.m_nReserved,
                             s.pickMaterial.m_nTissueType, CString("Pick")};
  materialbytes::Fields point = pick;
  point.power = 44;
  point.name = "Point";
  EXPECT_EQ(bytes, pickArchive(pick, point).b);

  CShowM3Dpickqv r;
  testsupport::MessageBoxRecorder messages;
  ULONGLONG left = 1;
  EXPECT_EQ(load(r, pickArchive(materialbytes::sample(), materialbytes::other()).b, &left), 1);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(r.pickMaterial.m_strName, CString("Cortex"));
  EXPECT_EQ(r.pointMaterial.m_strName, CString("Before"));
  EXPECT_FLOAT_EQ(r.pointMaterial.m_mat.SpecularPower, 12.25f);
  // The tag is compared ignoring case.
  EXPECT_EQ(load(r, pickArchive(materialbytes::other(), materialbytes::sample(), "3dpickqv").b), 1);
  EXPECT_EQ(r.pointMaterial.m_strName, CString("Cortex"));
  EXPECT_EQ(messages.count(), 0u);
}

// A wrong tag or version, or a material record of another kind inside (as the OpenGL pick
// display writes), is refused and leaves both materials as they were.
TEST(CShowM3DpickFile, RefusedArchivesKeepTheMaterials) {
  struct Case {
    const char* name;
    testsupport::Bytes bytes;
  };
  testsupport::Bytes otherMaterial;
  otherMaterial.str("3DPICKQV").i32(20100528).append(materialbytes::record(materialbytes::sample()));
  otherMaterial.append(materialbytes::record(materialbytes::sample(), "GLMATERIALQV"));
  testsupport::Bytes otherPickMaterial;
  otherPickMaterial.str("3DPICKQV").i32(20100528).append(materialbytes::record(materialbytes::sample(), "GLMATERIAL"));
  const Case cases[] = {
      {"other tag", pickArchive(materialbytes::sample(), materialbytes::sample(), "3DPICKQX")},
      {"other version", pickArchive(materialbytes::sample(), materialbytes::sample(), "3DPICKQV", 20100529)},
      {"point material of another kind", otherMaterial},
      {"pick material of another kind", otherPickMaterial},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::MessageBoxRecorder messages;
    CShowM3Dpickqv s;
    s.pickMaterial.m_strName = "Kept pick";
    s.pointMaterial.m_strName = "Kept point";
    EXPECT_EQ(load(s, c.bytes.b), 0);
    EXPECT_GE(messages.count(), 1u);
    EXPECT_EQ(messages.texts().front(), CString("Wrong pick file format or version "));
    EXPECT_EQ(s.pickMaterial.m_strName, CString("Kept pick"));
    EXPECT_EQ(s.pointMaterial.m_strName, CString("Kept point"));
  }
}

// Every cut of a whole archive throws the archive's exception and keeps both materials.
TEST(CShowM3DpickFile, EveryTruncationThrowsAndKeepsTheMaterials) {
  const testsupport::Bytes whole = pickArchive(materialbytes::sample(), materialbytes::other());
  for (size_t n = 0; n < whole.b.size(); ++n) {
    SCOPED_TRACE(n);
    testsupport::MessageBoxRecorder messages;
    CShowM3Dpickqv s;
    s.pickMaterial.m_strName = "Kept pick";
    s.pointMaterial.m_strName = "Kept point";
    const std::vector<BYTE> cut(whole.b.begin(), whole.b.begin() + n);
    EXPECT_THROW(load(s, cut), CArchiveException);
    EXPECT_EQ(s.pickMaterial.m_strName, CString("Kept pick"));
    EXPECT_EQ(s.pointMaterial.m_strName, CString("Kept point"));
  }
}

}  // namespace
