// The settings dialog of the source-image facade: the image list, and the lists, boxes and
// buttons reaching the current renderer and its image.
#include "render3d/meg_render_3d_d3d/DlgSrcImg3DRendSettings.h"

#include "render3d/meg_render_3d_d3d/FaceSrcImg3D.h"
#include "render3d/meg_render_3d_d3d/SrcImg3D.h"
#include "render3d/meg_render_3d_d3d/tests/SrcImageFixture.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using D = CDlgSrcImg3DRendSettingsqv;

TEST(CDlgSrcImg3DRendSettingsqv, WithoutAnyImageListsNoSource) {
  CFaceSrcImg3Dqv face;
  face.m_pRendItems[3] = new CSrcImg3Dqv;
  face.m_nCurrentRendID = 3;
  ASSERT_EQ(face.showDlgSrcImg3Dsetup(nullptr), 1);
  CDialog& dlg = *face.m_pDlgSetup;
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Sourc Image 3D Render  Settings"));
  EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_IMAGES), (std::vector<CString>{"No Source"}));
  EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_SHAPE_KIND), (std::vector<CString>{"Cube", "Sphere"}));
  // A renderer nobody has configured yet appears as Sphere, the second entry.
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_SHAPE_KIND), 1);
  EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_REGION), (std::vector<CString>{"All", "In", "Out"}));
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_REGION), 0);
  // A list of one entry changes nothing.
  testsupport::chooseItem(dlg, D::IDC_IMAGES, 0);
  // The current renderer sits in slot 3 while the chosen entry has index 0, so an ID of 0 here
  // would show that the list had been applied.
  EXPECT_EQ(face.getCurrentRendID(), 3);
  // The region list needs an image.
  testsupport::chooseItem(dlg, D::IDC_REGION, 2);
  // The index -1 stands for the current renderer, here the one in slot 3.
  EXPECT_EQ(face.getSI3DRender(-1)->m_pSam, nullptr);
}

TEST(CDlgSrcImg3DRendSettingsqv, ControlsReachTheCurrentRendererAndItsImage) {
  CFaceVolumSourceImageqv faces;
  auto a = srcimgtest::image(1, 1, 1, 1, {5});
  a->setSamName("first");
  auto b = srcimgtest::image(2, 1, 1, 1, {5, 5});
  b->setSamName("second");
  // The plain pointer is taken now because release() below leaves b empty, and the test still has
  // to look at this image.
  CVolumSourcImagqv* second = b.get();
  ASSERT_EQ(faces.addSam3Dqv(a.release(), false), 1);
  ASSERT_EQ(faces.addSam3Dqv(b.release(), false), 2);
  CFaceSrcImg3Dqv face;
  face.m_pFaceSam = &faces;
  for (int i : {0, 1}) {
    face.m_pRendItems[i] = new CSrcImg3Dqv;
    face.m_pRendItems[i]->m_pSam = faces.getSam3Dqv(i);
  }
  // Only the second renderer gets a parsed grid; its voxel step is what the grid-space checks
  // further down multiply by.
  ASSERT_EQ(face.m_pRendItems[1]->parseSam2RndGrid(), 1);
  // Starting on slot 0 makes the later choice of the second image a real change of the current
  // renderer.
  face.m_nCurrentRendID = 0;
  ASSERT_EQ(face.showDlgSrcImg3Dsetup(nullptr), 1);
  CDialog& dlg = *face.m_pDlgSetup;
  EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_IMAGES), (std::vector<CString>{"first", "second"}));
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_IMAGES), 0);

  testsupport::chooseItem(dlg, D::IDC_IMAGES, 1);
  EXPECT_EQ(face.getCurrentRendID(), 1);
  CSrcImg3Dqv& r = *face.m_pRendItems[1];
  testsupport::chooseItem(dlg, D::IDC_REGION, CString("Out"));
  // The list order All, In, Out gives the stored mode directly, so Out is 2. It lands on the
  // second image because that one was chosen just before.
  EXPECT_EQ(second->hideSelectRegion, 2);
  testsupport::chooseItem(dlg, D::IDC_SHAPE_KIND, CString("Cube"));
  EXPECT_EQ(r.m_nShapeKind, 0);

  // The size is typed and automatic colour switched off before the shape box is ticked, so that
  // tick finds both new settings in the dialog to store.
  testsupport::typeInto(dlg, D::IDC_SHAPE_SIZE, "5");
  testsupport::setChecked(dlg, D::IDC_AUTO_COLOR, 0);
  testsupport::setChecked(dlg, D::IDC_SHOW_SHAPE, 1);  // stores like "Apply"
  EXPECT_EQ(r.m_bShowShape, 1);
  EXPECT_FLOAT_EQ(r.m_fShapeSize, 5.0f);
  EXPECT_EQ(r.m_bAutoColor, 0);
  // Slot 0 was current when the dialog opened, so its untouched size shows that the controls
  // follow the current renderer and not the one they started with.
  EXPECT_EQ(face.m_pRendItems[0]->m_fShapeSize, 3.0f) << "only the current renderer";

  // "Grid Space..." shows the largest grid step (mm) and gives it to the renderer's normals,
  // whose distance counts grid voxels: one step, not ten.
  testsupport::clickButton(dlg, D::IDC_GRID_SPACE);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_DISTANCE), CString("10"));
  // The fixture's voxels are 10 apart, so a tolerance of 1 voxel times a step of 10 gives the 10
  // shown in the dialog.
  EXPECT_DOUBLE_EQ(r.m_nml.m_dMergeTol * r.m_rndGrid.dVoxel[0], 10.0);
  EXPECT_DOUBLE_EQ(r.m_nml.m_dMergeTol, 1.0);

  // "Update" reads the renderer back.
  r.m_fShapeSize = 7;
  testsupport::clickButton(dlg, D::IDC_UPDATE);
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_SHAPE_SIZE), CString("7"));
  // The refresh must also keep the region and image chosen earlier, and not fall back to the first
  // entries.
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_REGION), 2);
  EXPECT_EQ(testsupport::selectionOf(dlg, D::IDC_IMAGES), 1);
}

}  // namespace
