// The mesh maker's settings, its grid built from a volume, the checks that rebuild it, the
// selection refill and the normal rules, on small volumes without drawing.
#include "render3d/mri_render_3d_surface_gl/MeshMaker7Render1Std.h"
#include "render3d/mri_render_3d_volume_gl/tests/VolumeGlTest.h"
#include "source/dipole/DipoleFace.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using volgltest::fillVolume;

TEST(MeshMaker, SettersRefuseOtherValues) {
  testsupport::MessageBoxRecorder boxes;
  CMeshMaker m;
  struct Case {
    unsigned value;
    bool accepted;
  };
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{3, true}, Case{4, false}}) {
    boxes.clear();
    ASSERT_EQ(m.setMeshMakeMode(2), 1);
    EXPECT_EQ(m.setMeshMakeMode(c.value), c.accepted ? 1 : 0) << c.value;
    EXPECT_EQ(m.getMeshMakeMode(), c.accepted ? c.value : 2u) << c.value;
    EXPECT_EQ(boxes.count(), c.accepted ? 0u : 1u) << c.value;
    if (!c.accepted) {
      EXPECT_EQ(boxes.last(), CString("Set wrong mesh making mode"));
    }
  }
  for (const Case c : {Case{100, true}, Case{101, false}, Case{103, true}, Case{105, true}, Case{106, false},
                       Case{110, false}, Case{21, false}}) {
    boxes.clear();
    ASSERT_EQ(m.setMeshMakePt(104), 104u);
    EXPECT_EQ(m.setMeshMakePt(c.value), c.accepted ? c.value : 0u) << c.value;
    EXPECT_EQ(m.getMeshMakePt(), c.accepted ? c.value : 104u) << c.value;
    EXPECT_EQ(boxes.count(), c.accepted ? 0u : 1u) << c.value;
    if (!c.accepted) {
      EXPECT_EQ(boxes.last(), CString("Wrong mesh make point set"));
    }
  }
}

// A 5 x 4 x 4 volume: the mark code is x (0 unmarked, 1 to 4 marks), grey 500, except voxel
// (x, 3, 3), grey 50, below the visible range from 100.
void fillMarked(CAnaDataqv& v) {
  fillVolume(v, 5, 4, 4, [](INT64 x, INT64 y, INT64 z) {
    return static_cast<unsigned short>((x << 12) | (y == 3 && z == 3 ? 50 : 500));
  });
  v.visibleMin3D = 100;
  v.colorBasic = 0x00112233;
  v.colorMark1 = 0x00445566;
  v.colorMark4 = 0x00778899;
}

TEST(MeshMaker, GridKeepsTheVoxelsOfThePointSet) {
  struct Case {
    unsigned set;
    std::set<int> marks;  // mark codes kept
  };
  const Case cases[] = {
      {100, {0, 1, 2, 3, 4}}, {101, {1, 2, 3, 4}}, {102, {0, 1, 2, 3, 4}}, {103, {1}}, {104, {2}},
      {105, {3}},             {106, {4}},          {107, {0, 2, 3, 4}},    {108, {0, 1, 3, 4}},
      {109, {0, 1, 2, 4}},    {111, {0}},          {110, {}},              {7, {}},
  };
  for (const Case& c : cases) {
    CAnaDataqv v;
    fillMarked(v);
    v.mkComponents = INT32(c.set);
    CMeshMaker7Render1Std m;
    ASSERT_EQ(m.initData4SfcRnd(&v, nullptr), 1) << c.set;
    ASSERT_EQ(m.m_nGridX, 5);
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(m.gridAt(x, 1, 2), c.marks.count(x) ? 500 : 0) << c.set << " mark " << x;
      EXPECT_EQ(m.gridAt(x, 3, 3), 0) << c.set << " below the visible range";
    }
    EXPECT_EQ(m.m_nMeshMakePt, c.set);
  }
}

TEST(MeshMaker, CrossSectionKeepsUnmarkedVoxelsOnTheSelectionPlanes) {
  CAnaDataqv v;
  fillMarked(v);
  C3DSelectqv select;
  select.m_nLocX = 4;
  select.m_nLocY = 2;
  select.m_nLocZ = 1;
  v.set3DSelect(&select);
  v.mkComponents = 21;
  CMeshMaker7Render1Std m;
  ASSERT_EQ(m.initData4SfcRnd(&v, nullptr), 1);
  EXPECT_EQ(m.gridAt(0, 0, 0), 0);    // unmarked, off every plane
  EXPECT_EQ(m.gridAt(0, 2, 0), 500);  // on the y plane
  EXPECT_EQ(m.gridAt(0, 0, 1), 500);  // on the z plane
  EXPECT_EQ(m.gridAt(3, 0, 0), 500);  // marked
  EXPECT_EQ(m.m_select.m_nLocY, 2);
}

TEST(MeshMaker, GridStepsCellsColourAndOrigin) {
  CAnaDataqv v;
  fillVolume(v, 6, 7, 8, [](INT64 x, INT64 y, INT64 z) { return static_cast<unsigned short>(x * 100 + y * 10 + z); });
  v.rendStepX = v.rendStepY = v.rendStepZ = 2;
  v.spaceX = 0.5;
  v.spaceY = 1.5;
  v.spaceZ = 2.0;
  v.lftPstBtmMm.centreX = -7;
  v.colorBasic = 0x00FFFFFF;
  CMeshMaker7Render1Std m;
  ASSERT_EQ(m.initData4SfcRnd(&v, nullptr), 1);
  EXPECT_EQ(m.m_nGridX, 3);
  EXPECT_EQ(m.m_nGridY, 3);
  EXPECT_EQ(m.m_nGridZ, 4);
  EXPECT_EQ(m.m_nGridPlane, 12);
  EXPECT_EQ(m.gridAt(2, 1, 3), 4 * 100 + 2 * 10 + 6);
  EXPECT_EQ(m.m_dCellX, 1.0);
  EXPECT_EQ(m.m_dCellY, 3.0);
  EXPECT_EQ(m.m_dCellZ, 4.0);
  EXPECT_EQ(m.m_pOrigin, v.getLftPstBtmMm());
  EXPECT_EQ(m.m_rgbMesh, 0x00FFFFFFu);
  for (const float c : m.m_fRgbMesh) EXPECT_EQ(c, 0.99609375f);

  // An axis shorter than its step: no grid and no message.
  testsupport::MessageBoxRecorder boxes;
  v.rendStepY = 8;
  CMeshMaker7Render1Std n;
  EXPECT_EQ(n.initData4SfcRnd(&v, nullptr), 0);
  EXPECT_EQ(n.checkUpdateStepRndData(&v, nullptr), 0);
  EXPECT_EQ(n.m_pGrid, nullptr);
  EXPECT_EQ(boxes.count(), 0u);
  // A step of 0 gives no grid either instead of dividing by it.
  v.rendStepY = 0;
  EXPECT_EQ(n.initData4SfcRnd(&v, nullptr), 0);
}

struct ShowProbe : CMeshMaker7Render1Std {
  using CMeshMaker7Render1Std::prepareShow;
};

TEST(MeshMaker, SettingsCheckRebuildsOnlyWhenTheGridNoLongerFits) {
  CAnaDataqv v;
  fillMarked(v);
  ShowProbe m;
  // The preparation of each frame; true when it built the grid anew (a kept grid keeps the
  // mark left in it).
  auto frame = [&] {
    if (m.m_pGrid) m.m_pGrid[0] = 0xBEEF;
    EXPECT_EQ(m.prepareShow(&v, nullptr, nullptr, nullptr), 1);
    EXPECT_NE(m.m_pGrid, nullptr);
    return m.m_pGrid && m.m_pGrid[0] != 0xBEEF;
  };
  EXPECT_TRUE(frame());
  EXPECT_FALSE(frame());
  // A colour change keeps the grid and the colour of the last build.
  v.colorBasic = 0x000000FF;
  EXPECT_FALSE(frame());
  EXPECT_EQ(m.m_rgbMesh, 0x00112233u);
  v.visibleMin3D = 200;
  EXPECT_TRUE(frame());
  EXPECT_EQ(m.m_nIsoLow, 200);
  EXPECT_EQ(m.m_rgbMesh, 0x000000FFu);
  v.mkComponents = 103;
  EXPECT_TRUE(frame());
  v.mkComponents = 31;
  EXPECT_TRUE(frame());
  EXPECT_TRUE(frame());  // every frame for the moving cross-section
  v.mkComponents = 100;
  EXPECT_TRUE(frame());
  v.rendStepX = 2;
  EXPECT_TRUE(frame());
  EXPECT_EQ(m.m_nGridX, 2);
  m.m_bShow = 0;
  EXPECT_EQ(m.prepareShow(&v, nullptr, nullptr, nullptr), 0);
  m.m_bShow = 1;

  // Merges without their colour source fail quietly; no voxels says so.
  testsupport::MessageBoxRecorder boxes;
  v.mergeModality = 2;
  EXPECT_EQ(m.checkMergeModalities(&v, nullptr, nullptr), 0);
  CDipoleFaceqv dipoles;
  EXPECT_EQ(m.checkMergeModalities(&v, nullptr, &dipoles), 1);
  v.mergeModality = 1;
  EXPECT_EQ(m.checkMergeModalities(&v, nullptr, &dipoles), 0);
  EXPECT_EQ(boxes.count(), 0u);
  CAnaDataqv empty;
  EXPECT_EQ(m.checkUpdateStepRndData(&empty, nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("No valume data for surface rendering"));
}

TEST(MeshMaker, SelectionRefillClearsTheInsideOfTheNewBox) {
  CAnaDataqv v;
  fillVolume(v, 8, 8, 8, [](INT64, INT64, INT64) { return 700; });
  v.visibleMin3D = 100;
  C3DSelectqv select;
  select.m_nLocX = select.m_nLocY = select.m_nLocZ = 4;
  select.m_nSizeX = select.m_nSizeY = select.m_nSizeZ = 4;  // voxels 2 to 6
  v.set3DSelect(&select);
  CMeshMaker7Render1Std m;
  EXPECT_EQ(m.updateSelectRngData(&v), 0);  // no grid yet
  ASSERT_EQ(m.initData4SfcRnd(&v, nullptr), 1);
  ASSERT_EQ(m.updateSelectRngData(&v), 1);
  for (INT64 i = 0; i < 8; ++i)
    for (INT64 j = 0; j < 8; ++j)
      for (INT64 k = 0; k < 8; ++k) {
        const bool inside = i > 2 && i < 6 && j > 2 && j < 6 && k > 2 && k < 6;
        ASSERT_EQ(m.gridAt(i, j, k), inside ? 0 : 700) << i << j << k;
      }
  INT64 s[6];
  m.getCubeSelectShift(s[0], s[1], s[2], s[3], s[4], s[5]);
  EXPECT_EQ((std::vector<INT64>(s, s + 6)), (std::vector<INT64>{2, 5, 2, 5, 2, 5}));
  // Moving the box refills the union of both boxes: the old inside comes back.
  select.m_nLocX = 3;  // voxels 1 to 5 on x
  ASSERT_EQ(m.updateSelectRngData(&v), 1);
  EXPECT_EQ(m.gridAt(5, 4, 4), 700);
  EXPECT_EQ(m.gridAt(2, 4, 4), 0);
  EXPECT_EQ((std::vector<INT64>(m.m_cubeUpdated.bound, m.m_cubeUpdated.bound + 6)),
            (std::vector<INT64>{1, 6, 2, 6, 2, 6}));
  // A changed visible range no longer fits the grid.
  v.visibleMin3D = 101;
  EXPECT_EQ(m.updateSelectRngData(&v), 0);
}

TEST(MeshMaker, CopyOwnsItsGrid) {
  CAnaDataqv v;
  fillMarked(v);
  CMeshMaker7Render1Std m;
  ASSERT_EQ(m.initData4SfcRnd(&v, nullptr), 1);
  CMeshMaker7Render1Std copy(m);
  ASSERT_NE(copy.m_pGrid, nullptr);
  EXPECT_NE(copy.m_pGrid, m.m_pGrid);
  EXPECT_EQ(copy.gridAt(4, 2, 1), 500);
  m.m_pGrid[0] = 1;
  EXPECT_EQ(copy.gridAt(0, 0, 0), 500);
  CMeshMaker7Render1Std assigned;
  assigned = m;
  EXPECT_EQ(assigned.gridAt(0, 0, 0), 1);
  EXPECT_EQ(m.cleanSfcRndData(), 1);
  EXPECT_EQ(assigned.gridAt(0, 0, 0), 1);
}

TEST(MeshMaker, NormalRulesOnARamp) {
  CMeshMaker7Render1Std m;
  std::vector<unsigned short> grid(125);
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y)
      for (int z = 0; z < 5; ++z) grid[size_t(x * 25 + y * 5 + z)] = static_cast<unsigned short>(10 * x + 3 * y + z);
  m.m_pGrid = grid.data();
  m.m_nGridX = m.m_nGridY = m.m_nGridZ = 5;
  m.m_nGridPlane = 25;
  struct Case {
    int x, y, z;
    bool border;
    XYZf n;
  };
  const Case cases[] = {
      {2, 2, 2, false, {-50, -15, -5}},
      {2, 2, 2, true, {-50, -15, -5}},
      // On the first x plane minus half the cross sum at the point, on the last plus half; the
      // y and z crosses lose their points outside the grid.
      {0, 2, 2, true, {-20, -12, -4}},
      {4, 2, 2, true, {120, -12, -4}},
      {2, 2, 0, true, {-40, -12, -65}},
  };
  for (const Case& c : cases) {
    XYZf n;
    if (c.border) m.getNmlStd4SfcBorder(n, c.x, c.y, c.z);
    else m.getNmlStd4Sfc(n, c.x, c.y, c.z);
    EXPECT_EQ(n.x, c.n.x) << c.x << c.y << c.z << c.border;
    EXPECT_EQ(n.y, c.n.y) << c.x << c.y << c.z << c.border;
    EXPECT_EQ(n.z, c.n.z) << c.x << c.y << c.z << c.border;
  }
  XYZf n{1, 1, 1};
  EXPECT_EQ(m.getGradienNormal(n, 2, 2, 2), 0);
  m.getNormalPro(n, 2, 2, 2);
  EXPECT_EQ(n.x + n.y + n.z, 0.0f);
  m.m_pGrid = nullptr;
}

}  // namespace
