// "Active MSI..." opens the three MRI viewer windows (coronal, sagittal, axial) on the current
// volume: each shows its plane maximised, paints the slice, and its wheel and mouse move the
// slice within the volume.
#include "app/SoravexDoc.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "afxui/MouseInput.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "anatomy/mri_view/DlgDavaredar2DViewer.h"
#include "anatomy/mri_view/DlgMIToolbar.h"
#include "anatomy/mri_view/MRIViewFace.h"
#include "app/tests/ProgramFixture.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

namespace {

struct Doc : CSoravexDocqv {
  using CSoravexDoc::m_pAnaData;
};

// A list of one 24 x 20 x 16 volume whose grey rises along x.
CFaceAnaDataqv* volumes() {
  auto* list = new CFaceAnaDataqv;
  auto* volume = new CAnaDataqv;
  volume->setNewName(CString("head"));
  const int nx = 24, ny = 20, nz = 16;
  WORD* block = new WORD[nx * ny * nz];
  for (int x = 0; x < nx; ++x)
    for (int y = 0; y < ny; ++y)
      for (int z = 0; z < nz; ++z) block[(x * ny + y) * nz + z] = static_cast<WORD>(100 + x * 150);
  volume->setVoxels(block, nx, ny, nz);
  volume->planeX = 12, volume->planeY = 10, volume->planeZ = 8;
  volume->checkDataRange();
  volume->showMin2D = 100, volume->showMax2D = 3600;
  EXPECT_EQ(list->addAnaData(-1, volume), 1);
  return list;
}

class MriViewerCommandTest : public programtest::ProgramFixture {
 protected:
  static bool run(CCmdTarget& doc, UINT id) { return doc.OnCmdMsg(id, CN_COMMAND, nullptr, nullptr) != FALSE; }
};

}  // namespace

TEST_F(MriViewerCommandTest, ActiveMsiOpensThreePlaneViewersOnTheCurrentVolume) {
  Doc doc;
  doc.m_pAnaData = volumes();
  ASSERT_TRUE(run(doc, 180));
  CAnaDataqv* volume = doc.getAnatomyFace()->getAnaData(-1);
  for (int k = 0; k < 3; ++k) {
    CMRIViewFaceqv* face = doc.getMriViewFace(k);
    ASSERT_NE(face, nullptr);
    CDlgDavaredar2DViewerqv* viewer = face->viewer();
    ASSERT_NE(viewer, nullptr) << k;
    EXPECT_TRUE(viewer->IsWindowVisible()) << k;
    EXPECT_TRUE(viewer->IsZoomed()) << k;
    CStateMriAnalysisqv& view = viewer->view;
    EXPECT_EQ(view.plane, 10 + k);
    EXPECT_EQ(view.volume, volume);
    EXPECT_EQ(view.renderer, doc.getAnatomyRenderer2D(false));
    EXPECT_EQ(face->getAnaData(), volume);
    // Its "Window Manager" command reaches the document's window and monitor layouts.
    EXPECT_EQ(view.wndManager, doc.getWndManageFace()) << k;
    // The slice is painted: the client shows more than the background and no waiting text.
    CRect client;
    view.GetClientRect(&client);
    ASSERT_GT(client.Width(), 50);
    view.render(nullptr, client);
    CDC* dc = view.backBuffer();
    ASSERT_NE(dc, nullptr);
    int grey = 0;
    for (int y = 0; y < client.Height(); y += 3)
      for (int x = 0; x < client.Width(); x += 3) {
        const COLORREF c = dc->GetPixel(x, y);
        grey += GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && GetRValue(c) > 40;
      }
    EXPECT_GT(grey, 15) << "plane " << 10 + k;
  }
  // Under a real display the windows can be looked at: SORAVEX_HOLD_MS keeps them up that long.
  if (const char* hold = std::getenv("SORAVEX_HOLD_MS")) testsupport::pumpUntil([] { return false; }, std::atoi(hold));
  // The view and analysis toolbar is shown beside the last viewer, its target.
  auto* tools = dynamic_cast<CDlgMIToolbarViewAnalyze*>(CMRIViewFace::m_pMITB_ViewTools);
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->target, doc.getMriViewFace(2)->viewer());
  EXPECT_TRUE(tools->IsWindowVisible());
}

TEST_F(MriViewerCommandTest, WheelAndDragOnAViewerMoveItsSliceWithinTheVolume) {
  Doc doc;
  doc.m_pAnaData = volumes();
  ASSERT_TRUE(run(doc, 180));
  CAnaDataqv* volume = doc.getAnatomyFace()->getAnaData(-1);
  CDlgDavaredar2DViewerqv* axial = doc.getMriViewFace(2)->viewer();
  ASSERT_NE(axial, nullptr);
  CStateMriAnalysisqv& view = axial->view;
  // The wheel over the image, one notch at a time, stops at the last slice.
  volume->planeY = 17;
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(afxui::input::mouseWheel(view, CPoint(40, 40), 120));
  EXPECT_EQ(volume->planeY, 19);
  ASSERT_TRUE(afxui::input::mouseWheel(view, CPoint(40, 40), -120));
  EXPECT_EQ(volume->planeY, 18);
  // The view tool: a drag of 30 pixels up steps three slices back.
  view.tool = 10;
  ASSERT_TRUE(afxui::input::mouseDown(view, CPoint(60, 80)));
  ASSERT_TRUE(afxui::input::mouseMove(view, CPoint(60, 50)));
  ASSERT_TRUE(afxui::input::mouseUp(view, CPoint(60, 50)));
  EXPECT_EQ(volume->planeY, 15);
  // A long drag down stops at the last slice.
  ASSERT_TRUE(afxui::input::mouseDown(view, CPoint(60, 10)));
  ASSERT_TRUE(afxui::input::mouseMove(view, CPoint(60, 400)));
  ASSERT_TRUE(afxui::input::mouseUp(view, CPoint(60, 400)));
  EXPECT_EQ(volume->planeY, 19);
}
