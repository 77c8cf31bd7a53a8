// The Direct3D volume scans, selection drawings and show dispatch: which voxels become points
// (counted in the point holder before it draws), the materials made current, the messages and
// the results.
#include "render3d/mri_render_3d_volume_d3d/VlmRndMXFast.h"

#include "anatomy/analysis_data/3Dxyz2li.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "outside/common_analysis_data/AnalysisRecords.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "testsupport/TestSupport.h"
#include "ui/3DSelect.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class Probe : public CVlmRndMXFastqv {
 public:
  using CVlmRndM::setVlmRndData;
  using CVlmRndMXFast01MkMk::drawXAll;
  using CVlmRndMXFast01MkMk::drawXAllLightMks;
  using CVlmRndMXFast01MkMk::drawXMkMk;
  using CVlmRndMXFast01MkMk::drawXMksAll;
  using CVlmRndMXFast01MkMk::drawXSamColorAll;
  using CVlmRndMXFast01MkMk::drawXSamColorMkMk;
  using CVlmRndMXFast01MkMk::drawXSamColorMksAll;
  using CVlmRndMXFast02Select::drawCubeCenterCrossEdgeGrayScale;
  using CVlmRndMXFast02Select::drawCubeCenterCrossEdgeGrayScaleSAM;
  using CVlmRndMXFast02Select::drawCubeEdgeGrayScale;
  using CVlmRndMXFast02Select::drawCubeEdgeGrayScaleSAM;
  using CVlmRndMXFast02Select::drawCubeEdgeNmlLightMkMk;
  using CVlmRndMXFast02Select::drawCubeEdgeNmlMergeSAM;
  using CVlmRndMXFast02Select::drawXCubeHide;
  using CVlmRndMXFast02Select::drawXCubeHideMergeSAM;
  using CVlmRndMXFast03Show::showBasic;
  using CVlmRndMXFast03Show::showMergeSAM;
};

bool sameColour(const DirectX::XMFLOAT4& a, const DirectX::XMFLOAT4& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A renderer on an engine without a device: the points are gathered, never drawn, so that a
// test counts them.
struct Scans : ::testing::Test {
  CAnaDataqv volume;
  CM3Dqv engine;
  Probe r;
  C3DSelectqv selection;
  CFaceVolumSourceImageqv source;  // holds no image: every point takes its fallback
  testsupport::MessageBoxRecorder boxes;

  // n^3 voxels of word(x, y, z), spacing 1, grey window 1 .. 4095.
  void fill(INT64 n, const std::function<unsigned short(INT64, INT64, INT64)>& word) {
    WORD* w = new WORD[size_t(n * n * n)];
    for (INT64 x = 0; x < n; ++x)
      for (INT64 y = 0; y < n; ++y)
        for (INT64 z = 0; z < n; ++z) w[(x * n + y) * n + z] = word(x, y, z);
    volume.setVoxels(w, n, n, n);
    volume.spaceX = volume.spaceY = volume.spaceZ = 1.0;
    volume.visibleMin3D = 1;
    volume.visibleMax3D = 4095;
  }
  void steps(INT64 s) { volume.rendStepX = volume.rendStepY = volume.rendStepZ = s; }
  // The selection box from..to on every axis.
  void box(INT64 centre, INT64 size) {
    selection.m_nLocX = selection.m_nLocY = selection.m_nLocZ = centre;
    selection.m_nSizeX = selection.m_nSizeY = selection.m_nSizeZ = size;
    volume.set3DSelect(&selection);
  }
  void load(CFaceVolumSourceImageqv* s = nullptr) {
    r.engine = &engine;
    ASSERT_EQ(r.setVlmRndData(&volume, s), 1);
    ASSERT_EQ(r.initNormal4AnaData(&volume), 1);
    r.point.clearPoints();
  }
  // The points gathered since the last call.
  int64_t drawn() {
    const int64_t n = r.point.getPointCount();
    r.point.clearPoints();
    return n;
  }
};

// The scan covers 1 <= x, y, z <= N - 2 by the steps, keeping the grey window (inclusive).
TEST_F(Scans, TraversalReachesNMinusTwoByStepsInTheWindow) {
  struct Case {
    INT64 step, low, high;
    int64_t expected;
  };
  const Case cases[] = {
      {1, 1, 4095, 6 * 6 * 6},  // x = 1 .. 6 of 8
      {2, 1, 4095, 3 * 3 * 3},  // 1, 3, 5
      {1, 200, 400, 3 * 6 * 6},  // grey 100 x: layers 2, 3 and 4
      {0, 600, 600, 1 * 6 * 6},  // a step below 1 counts as 1; the layer at N - 2
  };
  fill(8, [](INT64 x, INT64, INT64) { return static_cast<unsigned short>(100 * x); });
  for (const Case& c : cases) {
    steps(c.step);
    volume.visibleMin3D = c.low;
    volume.visibleMax3D = c.high;
    load();
    EXPECT_EQ(r.drawXAll(), 1);
    EXPECT_EQ(drawn(), c.expected) << "step " << c.step << " window " << c.low << ".." << c.high;
  }
}

// Layers x = 1 .. 4 carry marks 1 .. 4, layers 5 and 6 none; each inner layer is 36 points.
TEST_F(Scans, MarkFiltersAndTheirMaterials) {
  fill(8, [](INT64 x, INT64, INT64) {
    return static_cast<unsigned short>((x >= 1 && x <= 4 ? 0x1000 * x : 0) | 500);
  });
  load(&source);
  struct Case {
    const char* name;
    std::function<int()> draw;
    int64_t expected;
    const CMMaterialqv* current;  // the engine's material afterwards; null: not checked
  };
  const Case cases[] = {
      {"mark 1", [&] { return r.drawXMkMk(0x1000, 1); }, 36, &r.mark1Material},
      {"not mark 1", [&] { return r.drawXMkMk(0x1000, 0); }, 180, &r.mark1Material},
      {"mark 2", [&] { return r.drawXMkMk(0x2000, 1); }, 36, &r.mark2Material},
      {"mark 4 in the basic colour", [&] { return r.drawXMkMk(0x4000, 1); }, 36, &r.basicMaterial},
      {"marked", [&] { return r.drawXMksAll(1); }, 144, &r.marksMaterial},
      {"unmarked", [&] { return r.drawXMksAll(0); }, 72, &r.marksMaterial},
      {"all by mark", [&] { return r.drawXAllLightMks(); }, 216, &r.basicMaterial},  // the last is unmarked
      {"source all", [&] { return r.drawXSamColorAll(); }, 216, &r.basicMaterial},
      {"source mark 4 falls back to marks", [&] { return r.drawXSamColorMkMk(0x4000, true); }, 36,
       &r.marksMaterial},
      {"source not mark 3", [&] { return r.drawXSamColorMkMk(0x3000, false); }, 180, &r.marksMaterial},
      {"source marked", [&] { return r.drawXSamColorMksAll(true); }, 144, nullptr},
      {"source unmarked", [&] { return r.drawXSamColorMksAll(false); }, 72, nullptr},
  };
  // Distinct colours, so that a wrong material shows.
  ASSERT_FALSE(sameColour(r.basicMaterial.m_mat.Diffuse, r.marksMaterial.m_mat.Diffuse));
  ASSERT_FALSE(sameColour(r.basicMaterial.m_mat.Diffuse, r.mark1Material.m_mat.Diffuse));
  for (const Case& c : cases) {
    EXPECT_EQ(c.draw(), 1) << c.name;
    EXPECT_EQ(drawn(), c.expected) << c.name;
    if (c.current) EXPECT_TRUE(sameColour(engine.m_material.m_mat.Diffuse, c.current->m_mat.Diffuse)) << c.name;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Scans, SourceScansWithoutSourceImageDrawNothing) {
  fill(6, [](INT64, INT64, INT64) { return static_cast<unsigned short>(0x1000 | 500); });
  load();
  for (const auto& draw : std::vector<std::function<int()>>{
           [&] { return r.drawXSamColorAll(); }, [&] { return r.drawXSamColorMkMk(0x1000, true); },
           [&] { return r.drawXSamColorMksAll(true); }}) {
    boxes.clear();
    EXPECT_EQ(draw(), 0);
    EXPECT_EQ(drawn(), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("No SAM data available"));
  }
  // The merged shell has no such message: it draws nothing and ends with 1.
  box(3, 6);
  load();
  boxes.clear();
  EXPECT_EQ(r.drawCubeEdgeNmlMergeSAM(false), 1);
  EXPECT_EQ(drawn(), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(Scans, WithoutEngineNothingIsDrawn) {
  fill(6, [](INT64, INT64, INT64) { return static_cast<unsigned short>(500); });
  load();
  r.engine = nullptr;
  EXPECT_EQ(r.drawXAll(), 0);
  EXPECT_EQ(r.showBasic(), 1);  // a listed mode
  EXPECT_EQ(drawn(), 0);
}

// Box 10 .. 20 on every axis, step 1, in a 32^3 volume; only the voxels of one x layer lie in
// the grey window. A voxel on a face (the low face is the bound and the layer above it, the
// high face the bound) is drawn when the other two coordinates lie strictly inside; the edges
// are left out; the high bound is visited by both variants.
TEST_F(Scans, BoxFacesPerLayer) {
  fill(32, [](INT64 x, INT64, INT64) { return static_cast<unsigned short>(x + 100); });
  box(15, 10);
  INT64 xl, xh, yl, yh, zl, zh;
  ASSERT_EQ(volume.get3DSelectRect(xl, xh, yl, yh, zl, zh, false), 1);
  ASSERT_EQ(xl, 10);
  ASSERT_EQ(xh, 20);
  load(&source);
  struct Case {
    INT64 layer;
    int64_t expected;
  };
  // Inner y, z: 11 .. 19 (9); faces: 10, 11 and 20 (3).
  const Case cases[] = {
      {9, 0},
      {10, 9 * 9},               // the x face
      {11, 9 * 9 + 2 * 9 + 2 * 9},  // x face, and inside x: the y and z faces 10 and 20 too
      {15, 3 * 9 + 3 * 9 - 1},   // inside x: y faces and z faces ((11, 11) counted once)
      {19, 3 * 9 + 3 * 9 - 1},
      {20, 9 * 9},               // the high face
      {21, 0},
  };
  for (const Case& c : cases) {
    volume.visibleMin3D = volume.visibleMax3D = c.layer + 100;
    load(&source);
    EXPECT_EQ(r.drawCubeEdgeGrayScale(), 1);
    EXPECT_EQ(drawn(), c.expected) << "layer " << c.layer;
    EXPECT_EQ(r.drawCubeEdgeGrayScaleSAM(), 1);
    EXPECT_EQ(drawn(), c.expected) << "source variant, layer " << c.layer;
  }
  // A box reaching the end of the volume stops at its last voxel.
  box(28, 8);
  volume.visibleMin3D = 1;
  volume.visibleMax3D = 4095;
  load(&source);
  EXPECT_EQ(r.drawCubeEdgeGrayScale(), 1);
  EXPECT_GT(drawn(), 0);
}

TEST_F(Scans, CentreCrossDrawsTheThreePlanesOverTheWholeVolume) {
  fill(8, [](INT64, INT64, INT64) { return static_cast<unsigned short>(500); });
  box(3, 4);
  selection.m_nLocX = 2;
  selection.m_nLocY = 3;
  selection.m_nLocZ = 4;
  load(&source);
  EXPECT_EQ(r.drawCubeCenterCrossEdgeGrayScale(), 1);
  EXPECT_EQ(drawn(), 8 * 8 * 8 - 7 * 7 * 7);
  EXPECT_EQ(r.drawCubeCenterCrossEdgeGrayScaleSAM(), 1);
  EXPECT_EQ(drawn(), 8 * 8 * 8 - 7 * 7 * 7);
}

// The shell samples the box 10 .. 20 from its low bound by the step up to the high bound; inner
// samples three or more from every side are hollowed to grey 0, which the window (from 1)
// leaves out.
TEST_F(Scans, ShellSampleCountsAndHollow) {
  fill(32, [](INT64, INT64, INT64) { return static_cast<unsigned short>(500); });
  box(15, 10);
  struct Case {
    INT64 step;
    int64_t expected;
  };
  const Case cases[] = {
      {3, 4 * 4 * 4},              // positions 0, 3, 6, 9 after from; too few to hollow
      {4, 3 * 3 * 3},              // 0, 4, 8
      {1, 11 * 11 * 11 - 5 * 5 * 5},  // 11 samples, 3 .. 7 hollowed
  };
  for (const Case& c : cases) {
    steps(c.step);
    load(&source);
    EXPECT_EQ(r.drawCubeEdgeNmlLightMkMk(false), 1);
    EXPECT_EQ(drawn(), c.expected) << "step " << c.step;
    EXPECT_EQ(r.drawCubeEdgeNmlLightMkMk(true), 1);
    EXPECT_EQ(drawn(), c.expected) << "by marks, step " << c.step;
    EXPECT_EQ(r.drawCubeEdgeNmlMergeSAM(false), 1);
    EXPECT_EQ(drawn(), c.expected) << "source, step " << c.step;
  }
  // Without marks the normal threshold of the volume's settings keeps brighter samples only.
  steps(1);
  volume.getRawVtxNmls()->normalThreshold = 501;
  load(&source);
  EXPECT_EQ(r.drawCubeEdgeNmlLightMkMk(false), 1);
  EXPECT_EQ(drawn(), 0);
  EXPECT_EQ(r.drawCubeEdgeNmlLightMkMk(true), 1);
  EXPECT_GT(drawn(), 0);
}

TEST_F(Scans, AShellOfFewerThanSixIsRefused) {
  fill(32, [](INT64, INT64, INT64) { return static_cast<unsigned short>(500); });
  box(15, 10);
  selection.m_nSizeY = 5;
  load(&source);
  for (const auto& draw : std::vector<std::function<int()>>{[&] { return r.drawCubeEdgeNmlLightMkMk(false); },
                                                             [&] { return r.drawCubeEdgeNmlMergeSAM(true); }}) {
    boxes.clear();
    EXPECT_EQ(draw(), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("The selected region is too small!"));
  }
  EXPECT_EQ(drawn(), 0);
}

// Box 2 .. 4 (27 inner voxels) in an 8^3 volume: the cut-away draws the other 189 of the scan.
TEST_F(Scans, CutAwayLeavesTheBoxOut) {
  fill(8, [](INT64, INT64, INT64) { return static_cast<unsigned short>(0x2000 | 500); });
  box(3, 2);
  load(&source);
  EXPECT_EQ(r.drawXCubeHide(false), 1);
  EXPECT_EQ(drawn(), 216 - 27);
  EXPECT_EQ(r.drawXCubeHide(true), 1);
  EXPECT_EQ(drawn(), 216 - 27);
  EXPECT_TRUE(sameColour(engine.m_material.m_mat.Diffuse, r.mark2Material.m_mat.Diffuse));
  EXPECT_EQ(r.drawXCubeHideMergeSAM(true), 1);
  EXPECT_EQ(drawn(), 216 - 27);
  // Marks 1 to 3 fall back to the mark-1 colour.
  EXPECT_TRUE(sameColour(engine.m_material.m_mat.Diffuse, r.mark1Material.m_mat.Diffuse));
}

TEST_F(Scans, SelectionDrawingsWithoutSelectionSayWhichAndFallBackToMode100) {
  fill(8, [](INT64, INT64, INT64) { return static_cast<unsigned short>(500); });
  load(&source);
  struct Case {
    std::function<int()> draw;
    const char* message;
  };
  const Case cases[] = {
      {[&] { return r.drawCubeEdgeGrayScale(); }, "3DSelectqv is not initialized \n"},
      {[&] { return r.drawCubeEdgeGrayScaleSAM(); }, "3DSelectqv is not initialized \n"},
      {[&] { return r.drawCubeCenterCrossEdgeGrayScale(); }, "3DSelectqv is not initialized \n"},
      {[&] { return r.drawCubeEdgeNmlLightMkMk(true); }, "3DSelectqv is not initialized \n"},
      {[&] { return r.drawCubeEdgeNmlMergeSAM(false); }, "3DSelectqv is not initialized \n"},
      {[&] { return r.drawXCubeHide(false); }, "The selection is not initialized \n"},
      {[&] { return r.drawXCubeHideMergeSAM(false); }, "Selection is not initialized \n"},
  };
  for (const Case& c : cases) {
    r.displayMode = 21;
    boxes.clear();
    EXPECT_EQ(c.draw(), 0) << c.message;
    ASSERT_EQ(boxes.count(), 1u) << c.message;
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(r.displayMode, 100) << c.message;
  }
  EXPECT_EQ(drawn(), 0);
}

// Layers 1 .. 4 marked 1 .. 4 as above, a selection over the whole volume.
TEST_F(Scans, DisplayModeTable) {
  fill(8, [](INT64 x, INT64, INT64) {
    return static_cast<unsigned short>((x >= 1 && x <= 4 ? 0x1000 * x : 0) | 500);
  });
  box(3, 4);
  load(&source);
  struct Case {
    int mode;
    int result;
    int64_t basic, merged;  // points of showBasic and showMergeSAM
  };
  const int64_t cross = 8 * 8 * 8 - 7 * 7 * 7;
  const Case cases[] = {
      {110, 0, 0, 0},  {5, 0, 0, 0},       {31, 1, 108 + cross, 108 + cross},
      {100, 1, 216, 216}, {101, 1, 144, 144}, {102, 1, 216, 216},
      {103, 1, 36, 36},   {106, 1, 36, 36},   {107, 1, 180, 180},
      {109, 1, 180, 180}, {111, 1, 72, 72},
  };
  for (const Case& c : cases) {
    r.displayMode = c.mode;
    r.mergeMode = 0;
    EXPECT_EQ(r.showBasic(), c.result) << c.mode;
    EXPECT_EQ(drawn(), c.basic) << c.mode;
    r.mergeMode = 1;
    EXPECT_EQ(r.showMergeSAM(), c.result) << c.mode;
    EXPECT_EQ(drawn(), c.merged) << "merged " << c.mode;
  }
  // Mode 106 draws mark 4: basic colour plain, the marks colour as source fallback.
  r.displayMode = 106;
  r.showBasic();
  EXPECT_TRUE(sameColour(engine.m_material.m_mat.Diffuse, r.basicMaterial.m_mat.Diffuse));
  r.mergeMode = 1;
  r.showMergeSAM();
  EXPECT_TRUE(sameColour(engine.m_material.m_mat.Diffuse, r.marksMaterial.m_mat.Diffuse));
  drawn();
  // Mode 31 with merge draws the marks in their colours, not by source.
  r.displayMode = 31;
  r.sourceImage = nullptr;
  EXPECT_EQ(r.showMergeSAM(), 0);  // no source: refused, merge mode off
  EXPECT_EQ(boxes.last(), CString("No SAM data?"));
  EXPECT_EQ(r.mergeMode, 0);
  r.mergeMode = 0;
  EXPECT_EQ(r.showMergeSAM(), 0);  // merge mode not 1
  EXPECT_EQ(drawn(), 0);
}

// The show takes the volume's modes, builds the normal field only when the volume has none
// and returns by mode.
TEST_F(Scans, ShowBuildsTheNormalFieldOncePerVolume) {
  fill(8, [](INT64 x, INT64, INT64) { return static_cast<unsigned short>(100 * x + 50); });
  r.engine = &engine;
  EXPECT_EQ(r.showAllVR(nullptr, nullptr), 0);
  volume.mkComponents = 100;
  EXPECT_EQ(r.showAllVR(&volume, nullptr), 1);
  C3Dxyz2liqv* normals = volume.get3Dxyz2liqv(false, false);
  ASSERT_NE(normals, nullptr);
  EXPECT_TRUE(normals->getVlmRndNmlInitStatus());
  ASSERT_NE(r.normalField, nullptr);
  const INT64 inner = (3 * 8 + 3) * 8 + 3;
  EXPECT_NE(r.normalField[3 * inner], 0.0);  // the gradient along x
  r.normalField[3 * inner + 1] = 12345.0;  // a mark a rebuild would clear
  EXPECT_EQ(r.showAllVR(&volume, nullptr), 1);
  EXPECT_EQ(r.normalField[3 * inner + 1], 12345.0);
  volume.invalidateVlmRndParam(true);
  EXPECT_EQ(r.showAllVR(&volume, nullptr), 1);
  EXPECT_NE(r.normalField[3 * inner + 1], 12345.0);
  EXPECT_EQ(r.point.getPointCount(), 0);  // the show drew (or dropped) what it gathered

  for (int mode : {110, 5}) {
    volume.mkComponents = mode;
    EXPECT_EQ(r.showAllVR(&volume, nullptr), 0) << mode;
  }
  // Merge mode 1 without a source image shows plainly.
  volume.mkComponents = 100;
  volume.mergeModality = 1;
  EXPECT_EQ(r.showAllVR(&volume, nullptr), 1);
  EXPECT_EQ(r.mergeMode, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

}  // namespace
