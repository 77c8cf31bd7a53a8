// The surface render settings dialog, headless: opened through the facade, its lists, loading
// a renderer, Apply and the handlers that write the renderer, and its messages.
#include "render3d/mri_render_3d_surface_d3d/DlgMSI3DRendSettings.h"

#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "render3d/mri_render_3d_surface_d3d/FaceMsiRnd.h"
#include "render3d/mri_render_3d_surface_d3d/SfcRndqv.h"
#include "render3d/mri_render_3d_surface_d3d/tests/SurfaceVolume.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using D = CDlgMSI3DRendSettings;
using testsupport::textOf;

class MsiDialog : public ::testing::Test {
 protected:
  void TearDown() override { CSfcRnd::m_nCutEdgeSz = 1; }
  // Opens the dialog on slot `id`, holding a renderer when `withRenderer`.
  D& open(int id, bool withRenderer) {
    if (withRenderer) face.m_pSfcRnd[id] = new CSfcRndqv;
    EXPECT_EQ(face.showDlgMSI3Dsetup(nullptr, id), 1);
    return *face.m_pDlgSettings;
  }
  CSfcRndqv& renderer(int id) { return *face.m_pSfcRnd[id]; }
  CFaceMsiRndqv face;
};

TEST_F(MsiDialog, ListsAndInitialValuesOnAnEmptySlot) {
  testsupport::MessageBoxRecorder messages;
  D& dlg = open(7, false);
  EXPECT_EQ(face.getCurrentRendID(), 7);
  EXPECT_TRUE(dlg.IsWindowVisible());
  CString title;
  dlg.GetWindowText(title);
  EXPECT_EQ(title, CString("No data for 3D render settings"));
  const std::vector<CString> roles = testsupport::itemsOf(dlg, D::IDC_ROLE_MRI);
  ASSERT_EQ(roles.size(), 15u);
  // The labels name the colours the engine's role of each position replaces.
  EXPECT_EQ(roles[4], CString("Diffuse-Ambient "));
  EXPECT_EQ(roles[5], CString("Diffuse-Specular "));
  EXPECT_EQ(roles[12], CString("Specu-Abien-Emiss"));
  EXPECT_EQ(roles[13], CString("Abien-Emiss-Diffu"));
  EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_ROLE_EDGE), roles);
  const struct {
    int id;
    size_t count;
    int selected;
    const char* shown;
  } lists[] = {
      {D::IDC_FORMAT_MRI, 4, 1, "PosNmlCd1"},       {D::IDC_FORMAT_EDGE, 4, 1, "PosNmlCd1"},
      {D::IDC_MERGE_MODE, 4, 0, "All MEG "},        {D::IDC_ROLE_MRI, 15, 10, "Diffu-Specu-Abien"},
      {D::IDC_ROLE_EDGE, 15, 13, "Abien-Emiss-Diffu"}, {D::IDC_EDGE_COLOR, 10, 0, "Gray256 "},
      {D::IDC_STEP, 8, 1, "Step 2 voxels"},         {D::IDC_AVERAGE, 3, 0, "No Step Average"},
  };
  for (const auto& l : lists) {
    SCOPED_TRACE(l.id);
    const std::vector<CString> items = testsupport::itemsOf(dlg, l.id);
    ASSERT_EQ(items.size(), l.count);
    EXPECT_EQ(testsupport::selectionOf(dlg, l.id), l.selected);
    EXPECT_EQ(items[l.selected], CString(l.shown));
  }
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_SHOW_MRI), 1);
  EXPECT_EQ(textOf(dlg, D::IDC_SMOOTH_DEGREE), CString("1"));
  // Reading the initial values passes every check; with an empty slot Apply changes nothing.
  testsupport::clickButton(dlg, D::IDC_APPLY);
  testsupport::clickButton(dlg, D::IDC_REFRESH_GRID);
  EXPECT_EQ(messages.count(), 0u);
  EXPECT_EQ(dlg.applySettings(), 1);
  dlg.m_pFace = nullptr;
  EXPECT_EQ(dlg.applySettings(), 0);
  EXPECT_EQ(dlg.loadSettings(), 0);
}

TEST_F(MsiDialog, LoadsTheCurrentRendererAndTheTitle) {
  CFaceAnaDataqv list;
  list.name = "Medical 3D Image";
  auto* volume = new CAnaDataqv;
  volume->name = "Skin";
  list.addAnaData(-1, volume);
  face.m_pFaceAnaData = &list;
  face.m_pSfcRnd[0] = new CSfcRndqv;
  CSfcRndqv& r = renderer(0);
  r.m_bShowCutEdge = 1;
  r.m_bSmooth = 1;
  r.m_nSmoothDegree = 6;
  r.m_nmlMaker.m_dMergeTol = 4.5;
  r.m_nMergeMode = 3;
  r.m_dMriRatio = 0.25;
  r.m_dSrcRatio = 0.75;
  r.m_nCutEdgeColor = 7;
  r.m_nGridStep = 8;
  r.m_nLocalAvrg = 2;
  r.m_dataMriMsi.m_nVtxColorRole = 14;
  r.m_dataCutEdge.m_nVtxColorRole = 0;
  r.m_dataCutEdge.m_mvbMri.m_nVtxType = 7;  // a format no list entry names
  CSfcRnd::m_nCutEdgeSz = 3;
  D& dlg = open(0, false);
  CString title;
  dlg.GetWindowText(title);
  EXPECT_EQ(title, CString("Setup 3D Render for Medical 3D Image (Skin)"));
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_SHOW_CUT_EDGE), 1);
  EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_SMOOTH), 1);
  EXPECT_EQ(textOf(dlg, D::IDC_SMOOTH_DEGREE), CString("6"));
  EXPECT_EQ(textOf(dlg, D::IDC_EDGE_WIDE), CString("3"));
  EXPECT_DOUBLE_EQ(dlg.m_dSmoothDistance, 4.5);
  EXPECT_DOUBLE_EQ(dlg.m_dMriPercent, 25.0);
  EXPECT_DOUBLE_EQ(dlg.m_dSrcPercent, 75.0);
  const struct {
    int id, selected;
  } lists[] = {{D::IDC_FORMAT_MRI, 1}, {D::IDC_FORMAT_EDGE, -1}, {D::IDC_MERGE_MODE, 3}, {D::IDC_ROLE_MRI, 14},
               {D::IDC_ROLE_EDGE, 0},  {D::IDC_EDGE_COLOR, 7},   {D::IDC_STEP, 7},       {D::IDC_AVERAGE, 2}};
  for (const auto& l : lists) EXPECT_EQ(testsupport::selectionOf(dlg, l.id), l.selected) << l.id;
  // The loaded values read back unchanged.
  const int count = r.m_nSettingCount;
  EXPECT_EQ(dlg.applySettings(), 1);
  EXPECT_EQ(r.m_nSmoothDegree, 6);
  EXPECT_DOUBLE_EQ(r.m_dMriRatio, 0.25);
  EXPECT_DOUBLE_EQ(r.m_nmlMaker.m_dMergeTol, 4.5);
  EXPECT_EQ(r.m_nSettingCount, count + 1);

  // A single volume drawn later names only the volume.
  face.m_pFaceAnaData = nullptr;
  face.m_pAnaData = volume;
  dlg.loadSettings();
  dlg.GetWindowText(title);
  EXPECT_EQ(title, CString("Setup 3D Render for (Skin)"));
}

// Apply and the edits write the renderer's own settings, which the merge uses.
TEST_F(MsiDialog, EditsAndApplyWriteTheRenderer) {
  testsupport::MessageBoxRecorder messages;
  D& dlg = open(2, true);
  CSfcRndqv& r = renderer(2);
  testsupport::typeInto(dlg, D::IDC_MRI_PERCENT, "30");
  EXPECT_EQ(textOf(dlg, D::IDC_SRC_PERCENT), CString("70"));
  EXPECT_DOUBLE_EQ(r.m_dMriRatio, 0.3);
  EXPECT_DOUBLE_EQ(r.m_dSrcRatio, 0.7);
  testsupport::typeInto(dlg, D::IDC_SRC_PERCENT, "120");  // limited to 100
  EXPECT_EQ(textOf(dlg, D::IDC_MRI_PERCENT), CString("0"));
  EXPECT_DOUBLE_EQ(r.m_dSrcRatio, 1.0);
  EXPECT_EQ(messages.count(), 0u);

  testsupport::typeInto(dlg, D::IDC_SMOOTH_DEGREE, "4");
  testsupport::typeInto(dlg, D::IDC_SMOOTH_DISTANCE, "2.5");
  testsupport::setChecked(dlg, D::IDC_VIEW_FAT, 1);
  testsupport::typeInto(dlg, D::IDC_EDGE_WIDE, "2");
  testsupport::clickButton(dlg, D::IDC_APPLY);
  EXPECT_EQ(r.m_nSmoothDegree, 4);
  EXPECT_DOUBLE_EQ(r.m_nmlMaker.m_dMergeTol, 2.5);
  EXPECT_EQ(r.m_bViewFat, 1);
  EXPECT_EQ(CSfcRnd::m_nCutEdgeSz, 2);
  EXPECT_EQ(messages.count(), 0u);

  // Out of range: the framework's message, and the renderer keeps every setting.
  const struct {
    int id;
    const char* text;
    const char* message;
    const char* good;
  } refused[] = {{D::IDC_SMOOTH_DEGREE, "0", "Please enter an integer between 1 and 9.", "4"},
                 {D::IDC_EDGE_WIDE, "4", "Please enter an integer between 0 and 3.", "2"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.text);
    testsupport::MessageBoxRecorder m;
    testsupport::typeInto(dlg, c.id, c.text);
    testsupport::clickButton(dlg, D::IDC_APPLY);
    ASSERT_GE(m.count(), 1u);
    EXPECT_EQ(m.last(), CString(c.message));
    EXPECT_EQ(r.m_nSmoothDegree, 4);
    EXPECT_EQ(CSfcRnd::m_nCutEdgeSz, 2);
    EXPECT_DOUBLE_EQ(r.m_dSrcRatio, 1.0);
    EXPECT_EQ(dlg.applySettings(), 1);
    testsupport::typeInto(dlg, c.id, c.good);  // the value the renderer holds
  }

  // After the message Apply goes on: the fields read before the refused one reach the renderer.
  {
    testsupport::MessageBoxRecorder m;
    ASSERT_EQ(r.m_bShowCutEdge, 0);
    const int count = r.m_nSettingCount;
    testsupport::typeInto(dlg, D::IDC_SMOOTH_DEGREE, "2147483647");
    testsupport::setChecked(dlg, D::IDC_SHOW_CUT_EDGE, 1);
    EXPECT_NE(std::find(m.texts().begin(), m.texts().end(), CString("Please enter an integer between 1 and 9.")),
              m.texts().end());
    EXPECT_EQ(r.m_bShowCutEdge, 1);
    EXPECT_EQ(r.m_nSmoothDegree, 4);
    EXPECT_GT(r.m_nSettingCount, count);
    testsupport::setChecked(dlg, D::IDC_SHOW_CUT_EDGE, 0);
    testsupport::typeInto(dlg, D::IDC_SMOOTH_DEGREE, "4");
  }

  // The percentage: the message, then the field is limited and the pair written.
  {
    testsupport::MessageBoxRecorder m;
    testsupport::typeInto(dlg, D::IDC_MRI_PERCENT, "130");
    ASSERT_GE(m.count(), 1u);
    EXPECT_EQ(m.last(), CString("Please enter a number between 0 and 100."));
    EXPECT_EQ(textOf(dlg, D::IDC_MRI_PERCENT), CString("100"));
    EXPECT_EQ(textOf(dlg, D::IDC_SRC_PERCENT), CString("0"));
    EXPECT_DOUBLE_EQ(r.m_dMriRatio, 1.0);
    EXPECT_DOUBLE_EQ(r.m_dSrcRatio, 0.0);
  }

  // The settings counter wraps from the largest value to 1.
  r.m_nSettingCount = 2147483647;
  testsupport::clickButton(dlg, D::IDC_APPLY);
  EXPECT_EQ(r.m_nSettingCount, 1);
}

TEST_F(MsiDialog, ListsWriteTheRenderer) {
  D& dlg = open(0, true);
  CSfcRndqv& r = renderer(0);
  testsupport::chooseItem(dlg, D::IDC_STEP, 7);
  EXPECT_EQ(r.m_nGridStep, 8);
  testsupport::chooseItem(dlg, D::IDC_STEP, 0);
  EXPECT_EQ(r.m_nGridStep, 1);
  testsupport::chooseItem(dlg, D::IDC_ROLE_MRI, 4);
  EXPECT_EQ(r.m_dataMriMsi.m_nVtxColorRole, 4);
  testsupport::chooseItem(dlg, D::IDC_ROLE_EDGE, 12);
  EXPECT_EQ(r.m_dataCutEdge.m_nVtxColorRole, 12);
  testsupport::chooseItem(dlg, D::IDC_EDGE_COLOR, 9);
  EXPECT_EQ(r.m_nCutEdgeColor, 9);
  const int count = r.m_nSettingCount;
  testsupport::chooseItem(dlg, D::IDC_AVERAGE, 2);
  EXPECT_EQ(r.m_nLocalAvrg, 2);
  EXPECT_EQ(r.m_nSettingCount, count + 1);
  testsupport::typeInto(dlg, D::IDC_MRI_PERCENT, "20");
  r.m_dMriRatio = r.m_dSrcRatio = 0;
  testsupport::chooseItem(dlg, D::IDC_MERGE_MODE, 2);
  EXPECT_EQ(r.m_nMergeMode, 2);
  EXPECT_DOUBLE_EQ(r.m_dMriRatio, 0.2);
  EXPECT_DOUBLE_EQ(r.m_dSrcRatio, 0.8);
  {
    testsupport::MessageBoxRecorder messages;
    testsupport::chooseItem(dlg, D::IDC_FORMAT_EDGE, 3);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last(), CString("One vertex color is supported!"));
    EXPECT_EQ(r.m_dataCutEdge.m_mvbMri.m_nVtxType, 1);  // the format does not change
  }
}

TEST_F(MsiDialog, MessagesOfTheButtons) {
  surftest::Volume vol(4, 4, 4, [](INT64, INT64, INT64) { return WORD(0); });
  D& dlg = open(1, true);
  CSfcRndqv& r = renderer(1);
  {
    testsupport::MessageBoxRecorder messages;
    testsupport::clickButton(dlg, D::IDC_REFRESH_GRID);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last(), CString("No Structural data for refreshing!"));
  }
  // Smoothing a renderer that has no grid to polygonise: its message, and the buffer stays empty.
  {
    testsupport::MessageBoxRecorder messages;
    testsupport::clickButton(dlg, D::IDC_SMOOTH_NOW);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last(), CString("check smooth data error!"));
    EXPECT_EQ(r.m_dataMriMsi.m_mvb.m_nVtxUsed, 0);
    // The normal tools on the empty buffer change nothing and say nothing.
    for (int id : {D::IDC_SWAP_VERTEX, D::IDC_REVERSE_Z, D::IDC_TRIANGLE_NORMAL, D::IDC_GRID_TRI_NORM})
      testsupport::clickButton(dlg, id);
    EXPECT_EQ(messages.count(), 1u);
    EXPECT_EQ(r.m_dataMriMsi.m_mvb.getBufPtr(), nullptr);
  }
  // The MRI/MSI surface shown and no selection active: ticking the cut edge warns once and
  // stays ticked.
  r.m_dataMriMsi.m_pAnaData = &vol.v;
  vol.v.selectorViewMode = 0;
  {
    testsupport::MessageBoxRecorder messages;
    testsupport::setChecked(dlg, D::IDC_SHOW_CUT_EDGE, 1);
    ASSERT_EQ(messages.count(), 1u);
    EXPECT_EQ(messages.last(), CString("Cut edge may be invisible due to all voxel are selected for showing!"));
    EXPECT_EQ(testsupport::checkOf(dlg, D::IDC_SHOW_CUT_EDGE), 1);
    EXPECT_EQ(r.m_bShowCutEdge, 1);
    testsupport::setChecked(dlg, D::IDC_SHOW_CUT_EDGE, 0);
    vol.v.selectorViewMode = 1;
    testsupport::setChecked(dlg, D::IDC_SHOW_CUT_EDGE, 1);
    EXPECT_EQ(messages.count(), 1u);
  }
  // Grid space: the largest step x spacing (the grid's voxel sizes hold both: step 2 on
  // spacings 0.5, 1.75, 1 mm), in the dialog and the normal maker, counted in grid voxels,
  // so that the smoothing reaches 3.5 mm on the coarsest axis, not 7 voxels (24.5 mm).
  r.m_rndData.nStep[0] = r.m_rndData.nStep[1] = r.m_rndData.nStep[2] = 2;
  r.m_rndData.dVoxel[0] = 1.0;
  r.m_rndData.dVoxel[1] = 3.5;
  r.m_rndData.dVoxel[2] = 2.0;
  testsupport::clickButton(dlg, D::IDC_GRID_SPACE);
  EXPECT_DOUBLE_EQ(r.m_nmlMaker.m_dMergeTol * r.m_rndData.dVoxel[1], 3.5);
  EXPECT_EQ(textOf(dlg, D::IDC_SMOOTH_DISTANCE), CString("1"));
  // "Exit" hides; opening again shows the same dialog.
  testsupport::clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(face.showDlgMSI3Dsetup(nullptr, -1), 1);
  EXPECT_EQ(face.m_pDlgSettings, &dlg);
  EXPECT_TRUE(dlg.IsWindowVisible());
}

}  // namespace
