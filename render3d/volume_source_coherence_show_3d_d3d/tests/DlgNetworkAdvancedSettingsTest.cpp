// The "Advanced Settings" dialog without a screen: millimetre boxes to voxel index ranges on an
// anisotropic grid, the texts without an image, the connection sizes of both bound views,
// refused fields and closing.
#include "render3d/volume_source_coherence_show_3d_d3d/DlgNetworkAdvancedSettings.h"

#include "render3d/volume_source_coherence_show_3d_d3d/StatVlmSrcCohShow3DDx.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"
#include "render3d/volume_source_coherence_show_3d_d3d/tests/VicsFixture.h"
#include "source/volume_source_coherence_image/NtwkRegion.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace testsupport;
using D = CDlgNetworkAdvancedSettings;

namespace {

const int kSeed[6] = {D::IDC_SEED_XMIN, D::IDC_SEED_XMAX, D::IDC_SEED_YMIN,
                      D::IDC_SEED_YMAX, D::IDC_SEED_ZMIN, D::IDC_SEED_ZMAX};
const int kResult[6] = {D::IDC_RESULT_XMIN, D::IDC_RESULT_XMAX, D::IDC_RESULT_YMIN,
                        D::IDC_RESULT_YMAX, D::IDC_RESULT_ZMIN, D::IDC_RESULT_ZMAX};

// A renderer on a 4 x 5 x 6 grid with origin (-10, 20, 5) mm and steps 2, 3 and 5 mm, its
// region dialog open.
struct Opened {
  explicit Opened(bool withImage = true) {
    if (!withImage) net.face->deleteImageAt(0);
    EXPECT_EQ(r.showDlgVlmSrcCohShowAdvancedSet(&net.list, nullptr), 1);
  }
  D& dlg() { return *r.dlgAdvancedSettings; }
  CNtwkRegionqv& region() { return *r.region; }
  vicstest::NetworkData net{4, 5, 6, {-10, 20, 5}, {2, 3, 5}};
  CVICS3Drenderqv r;
};

void typeBox(D& d, const int* ids, const char* const values[6]) {
  for (int i = 0; i < 6; ++i) typeInto(d, ids[i], CString(values[i]));
}

}  // namespace

TEST(DlgNetworkAdvancedSettings, MillimetreBoxesBecomeVoxelRangesOfTheAnisotropicGrid) {
  Opened o;
  D& d = o.dlg();
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Advanced Settings"));
  // The grid text shows the image's stored extents (smaller end first), not its voxel centres.
  CVolumSourcCoherencImagqv& image = *o.net.image;
  image.samRangeX[0] = -11, image.samRangeX[1] = -3;
  image.samRangeY[0] = 33.5, image.samRangeY[1] = 18.5;
  image.samRangeZ[0] = 2.5, image.samRangeZ[1] = 32.5;
  d.loadSettings();
  EXPECT_EQ(textOf(d, D::IDC_GRID_TEXT), CString("Wx(-11.0~-3.0) Hy(18.5~33.5) Dz(2.5~32.5) Step(2.0)"));

  setChecked(d, D::IDC_SEED_ON, 1);
  setChecked(d, D::IDC_RESULT_ON, 1);
  // Nearest voxel centre per axis with its own step; outside the grid held at its edge; a box
  // whose minimum equals its maximum is one voxel wide.
  const char* const seed[6] = {"-9.1", "-4.9", "23", "29.1", "12.4", "12.6"};
  const char* const result[6] = {"-100", "-7.1", "26.4", "26.6", "5", "5"};
  typeBox(d, kSeed, seed);
  typeBox(d, kResult, result);
  clickButton(d, D::IDC_APPLY);

  const CNtwkRegionqv& g = o.region();
  EXPECT_EQ(g.seedRegionOn, 1);
  EXPECT_EQ(g.resultRegionOn, 1);
  struct {
    int64_t got, want;
    const char* what;
  } cases[] = {
      {g.seedVxlXmin, 0, "-9.1 mm: 0.45 steps"},   {g.seedVxlXmax, 3, "-4.9 mm: 2.55 steps"},
      {g.seedVxlYmin, 1, "23 mm: 1 step of 3"},     {g.seedVxlYmax, 3, "29.1 mm: 3.03 steps"},
      {g.seedVxlZmin, 1, "12.4 mm: 1.48 steps of 5"}, {g.seedVxlZmax, 2, "12.6 mm: 1.52 steps"},
      {g.resultVxlXmin, 0, "far below the grid"},   {g.resultVxlXmax, 1, "-7.1 mm: 1.45 steps"},
      {g.resultVxlYmin, 2, "26.4 mm: 2.13 steps"},  {g.resultVxlYmax, 2, "26.6 mm: 2.2 steps"},
      {g.resultVxlZmin, 0, "the origin"},           {g.resultVxlZmax, 0, "the origin"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  EXPECT_EQ(g.seedYmax, 29.1);
  EXPECT_EQ(g.resultXmin, -100.0);

  // The load after the apply shows the index ranges and the dimensions.
  EXPECT_EQ(textOf(d, D::IDC_SEED_W), CString("W4(0~3)"));
  EXPECT_EQ(textOf(d, D::IDC_SEED_H), CString("H5(1~3)"));
  EXPECT_EQ(textOf(d, D::IDC_SEED_D), CString("D6(1~2)"));
  EXPECT_EQ(textOf(d, D::IDC_RESULT_W), CString("W4(0~1)"));
  EXPECT_EQ(textOf(d, D::IDC_RESULT_D), CString("D6(0~0)"));
  EXPECT_EQ(textOf(d, D::IDC_SEED_DY), CString("6.1"));
  EXPECT_EQ(textOf(d, D::IDC_RESULT_DZ), CString("0"));
}

TEST(DlgNetworkAdvancedSettings, WithoutAnImageTheBoxesAreKeptAndTheIndicesAreUnknown) {
  Opened o(false);
  D& d = o.dlg();
  EXPECT_EQ(textOf(d, D::IDC_GRID_TEXT), CString("No Network data"));
  o.region().seedVxlXmin = 2;
  o.region().seedVxlXmax = 5;
  const char* const seed[6] = {"1", "2", "3", "4", "5", "7.5"};
  typeBox(d, kSeed, seed);
  clickButton(d, D::IDC_APPLY);
  EXPECT_EQ(o.region().seedZmax, 7.5);
  EXPECT_EQ(o.region().seedXmin, 1.0);
  EXPECT_EQ(o.region().seedVxlXmin, 2) << "index boxes keep their values";
  EXPECT_EQ(o.region().seedVxlXmax, 5);
  EXPECT_EQ(textOf(d, D::IDC_SEED_W), CString("W?(2~5)"));
  EXPECT_EQ(textOf(d, D::IDC_RESULT_H), CString("H?(0~0)"));
  EXPECT_EQ(textOf(d, D::IDC_SEED_DZ), CString("2.5"));
}

TEST(DlgNetworkAdvancedSettings, ConnectionSizesGoToBothBoundViewsAndTheRendererIsShown) {
  Opened o;
  D& d = o.dlg();
  CStatVlmSrcCohShow3DDxqv viewer;
  viewer.connectSizeMin = 7;
  o.r.connectSizeMin = 1.5;
  d.m_pViewer = &viewer;
  d.loadSettings();
  EXPECT_EQ(textOf(d, D::IDC_SIZE_MIN), CString("1.5")) << "the renderer wins";
  setChecked(d, D::IDC_WEIGHTED, 1);
  typeInto(d, D::IDC_SIZE_MIN, "0.5");
  typeInto(d, D::IDC_SIZE_MAX, "4");
  clickButton(d, IDOK);
  EXPECT_FALSE(d.IsWindowVisible());
  EXPECT_EQ(viewer.connectWeighted, 1);
  EXPECT_EQ(viewer.connectSizeMin, 0.5);
  EXPECT_EQ(viewer.connectSizeMax, 4.0);
  EXPECT_EQ(o.r.connectWeighted, 1);
  EXPECT_EQ(o.r.connectSizeMin, 0.5);
  EXPECT_EQ(o.r.connectSizeMax, 4.0);
}

TEST(DlgNetworkAdvancedSettings, ARefusedFieldStopsApplyAndCancelAppliesNothing) {
  Opened o;
  D& d = o.dlg();
  MessageBoxRecorder boxes;
  setChecked(d, D::IDC_SEED_ON, 1);
  typeInto(d, D::IDC_SEED_XMIN, "-8");
  typeInto(d, D::IDC_SEED_YMAX, "wide");
  clickButton(d, IDOK);
  EXPECT_GE(boxes.count(), 1u) << "the field is refused";
  EXPECT_TRUE(d.IsWindowVisible()) << "OK does not close on a refused field";
  EXPECT_EQ(o.region().seedRegionOn, 0) << "nothing stored";
  EXPECT_EQ(o.region().seedXmin, 0.0);
  EXPECT_EQ(textOf(d, D::IDC_SEED_YMAX), CString("wide")) << "the typed text is left to correct";

  typeInto(d, D::IDC_SEED_YMAX, "30");
  clickButton(d, IDCANCEL);
  EXPECT_FALSE(d.IsWindowVisible());
  EXPECT_EQ(o.region().seedRegionOn, 0);
  clickButton(d, D::IDC_APPLY);
  EXPECT_EQ(o.region().seedXmin, -8.0);
  EXPECT_EQ(o.region().seedVxlXmin, 1);

  // The region of a renderer that loaded or took another one is read from the renderer again.
  CVICS3Drenderqv other;
  other.getNtwkRegionqv(true)->seedXmin = 11;
  o.r = other;
  o.r.showDlgVlmSrcCohShowAdvancedSet(nullptr, nullptr);
  EXPECT_EQ(textOf(d, D::IDC_SEED_XMIN), CString("11"));
}
