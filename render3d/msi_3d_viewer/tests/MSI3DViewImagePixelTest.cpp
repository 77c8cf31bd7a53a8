// The structural and source image layers of the MSI 3D view painted on EGL into a 256 x 256
// frame, lights off: volume surfaces, the image selector, source voxels and the source
// selector where their points project, in their colours; picks on the surfaces; the viewer
// lists the view leaves when its window is destroyed.
#include "render3d/msi_3d_viewer/StaticMSI3DViewqv.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "render3d/d3d_11/D3DIndex2Color.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/meg_render_3d_d3d/SrcImg3D.h"
#include "render3d/meg_render_3d_d3d/tests/SrcImageFixture.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "render3d/msi_3d_viewer/tests/MSI3DViewFrame.h"
#include "render3d/mri_render_3d_surface_d3d/tests/SurfaceVolume.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using msi3dtest::kSize;
const double kSpace[3] = {10, 10, 10};

// A ball of radius 40 mm about (cx, cy, cz) mm in a 13^3 grid of 10 mm voxels.
std::unique_ptr<surftest::Volume> ball(double cx, double cy, double cz) {
  const double origin[3] = {cx - 60, cy - 60, cz - 60};
  auto v = std::make_unique<surftest::Volume>(
      13, 13, 13,
      [](INT64 x, INT64 y, INT64 z) {
        const double d = std::sqrt((x - 6.0) * (x - 6.0) + (y - 6.0) * (y - 6.0) + (z - 6.0) * (z - 6.0));
        return WORD(d <= 4.0 ? 1000 : 0);
      },
      500, 4000, kSpace, origin);
  return v;
}

class MSI3DViewImages : public msi3dtest::ViewOnEgl {
 protected:
  void SetUp() override {
    msi3dtest::ViewOnEgl::SetUp();
    if (IsSkipped()) return;
    view->setCbfGetMEGData(&data.list);
    CDatasetDisplay d = data.data->getDisplaySettings();
    d.sensors.showSensors = 0;
    d.electrodes.showSeegProbes = 0;
    data.data->setDisplaySettings(d);
    view->m_faceMsiRnd.setDefaultSfcRndStep(1);
    view->setFaceAna(&list);
  }
  void TearDown() override {
    view.reset();
    for (CAnaDataqv*& item : list.items) item = nullptr;
    list.totalItem = 0;
    msi3dtest::ViewOnEgl::TearDown();
  }
  // The list borrows the volumes, the last one current.
  void borrow(std::vector<std::unique_ptr<surftest::Volume>> volumes) {
    vols = std::move(volumes);
    for (size_t i = 0; i < vols.size(); ++i) list.items[i] = &vols[i]->v;
    list.totalItem = int(vols.size());
    list.currentItem = int(vols.size()) - 1;
  }
  // The pixel where the point projects.
  std::uint32_t at(const std::vector<std::uint32_t>& frame, double x, double y, double z) const {
    double col = 0, row = 0;
    project(x, y, z, col, row);
    return frame[size_t(row) * kSize + size_t(col)] & 0xFFFFFFu;
  }
  // The client point (rows from the top) where the point projects.
  CPoint client(double x, double y, double z) const {
    double col = 0, row = 0;
    project(x, y, z, col, row);
    return CPoint(int(col), int(kSize - row));
  }
  // Whether the pixel has the colour (0x00BBGGRR as read back) within one step a channel.
  static bool near(std::uint32_t p, std::uint32_t colour) {
    for (int shift : {0, 8, 16})
      if (std::abs(int((p >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 1) return false;
    return true;
  }
  static bool allLitAre(const std::vector<std::uint32_t>& frame, std::uint32_t colour) {
    for (std::uint32_t p : frame)
      if ((p & 0xFFFFFFu) && !near(p, colour)) return false;
    return true;
  }
  // Whether the eight corners of the box about the centre, half its size, project onto lit
  // pixels of the colour.
  bool cornersLit(const std::vector<std::uint32_t>& frame, const double centre[3], double half,
                  std::uint32_t colour) const {
    for (int k = 0; k < 8; ++k) {
      const double x = centre[0] + (k & 1 ? half : -half), y = centre[1] + (k & 2 ? half : -half),
                   z = centre[2] + (k & 4 ? half : -half);
      if (!near(at(frame, x, y, z), colour)) return false;
    }
    return true;
  }

  sensortest::DatasetList data;
  CFaceAnaDataqv list;
  std::vector<std::unique_ptr<surftest::Volume>> vols;
};

TEST_P(MSI3DViewImages, TheSurfacesOfTheShownVolumesLandWhereTheyProject) {
  std::vector<std::unique_ptr<surftest::Volume>> v;
  v.push_back(ball(-60, 0, 0));
  v.push_back(ball(60, 0, 0));
  borrow(std::move(v));
  struct Case {
    int showAll, shown0, current;
    bool left, right;
  } cases[] = {
      {1, 1, 1, true, true},
      {1, 0, 1, false, true},
      {0, 1, 0, true, false},  // the current volume alone, shown or not
      {0, 0, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "show all " << c.showAll << " shown " << c.shown0 << " current " << c.current);
    CFaceMsiRnd8Show3D::showAllSwitch(list) = c.showAll;
    vols[0]->v.show3DWord = c.shown0;
    list.currentItem = c.current;
    const std::vector<std::uint32_t> frame = paint(1);
    ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
    EXPECT_EQ(at(frame, -60, 0, 0) != 0, c.left);
    EXPECT_EQ(at(frame, 60, 0, 0) != 0, c.right);
    EXPECT_EQ(at(frame, 0, 0, 0), 0u);
    EXPECT_EQ(view->m_faceMsiRnd.getCurrentRendID(), c.current);
    if (!c.showAll) {
      EXPECT_EQ(view->m_iCurrentStructuralItem, c.current);
    }
  }
  // Without structural images nothing is drawn and the volumes are not touched.
  view->m_iShowStructural = 0;
  const std::vector<std::uint32_t> frame = paint(1);
  double col = 0, row = 0;
  EXPECT_FALSE(centroid(frame, col, row));
  EXPECT_EQ(messages.count(), 0u);
}

TEST_P(MSI3DViewImages, TheImageSelectorIsABoxInTheSelectorsColourAboutItsCentre) {
  std::vector<std::unique_ptr<surftest::Volume>> v;
  v.push_back(std::make_unique<surftest::Volume>(4, 4, 4, [](INT64, INT64, INT64) { return WORD(0); }));
  borrow(std::move(v));
  C3DSelectqv& s = list.selector;
  s.m_clrSelect = RGB(0, 0, 255);
  s.m_nSizeX = s.m_nSizeY = s.m_nSizeZ = 100;
  const INT64 centres[][3] = {{0, 0, 0}, {30, -20, 10}};
  for (const auto& centre : centres) {
    SCOPED_TRACE(testing::Message() << centre[0] << " " << centre[1] << " " << centre[2]);
    s.m_nLocX = centre[0];
    s.m_nLocY = centre[1];
    s.m_nLocZ = centre[2];
    s.m_bShown = 1;
    std::vector<std::uint32_t> frame = paint(1);
    ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
    const double middle[3] = {double(centre[0]), double(centre[1]), double(centre[2])};
    EXPECT_TRUE(cornersLit(frame, middle, 50, 0xFF0000u));
    EXPECT_EQ(at(frame, middle[0], middle[1], middle[2]), 0u);  // edges only
    EXPECT_TRUE(allLitAre(frame, 0xFF0000u));  // blue

    s.m_bShown = 0;
    frame = paint(1);
    double col = 0, row = 0;
    EXPECT_FALSE(centroid(frame, col, row));
  }
  // A volume without voxels shows no selector.
  s.m_bShown = 1;
  vols[0]->v.cleanAnaData();
  double col = 0, row = 0;
  EXPECT_FALSE(centroid(paint(1), col, row));
}

TEST_P(MSI3DViewImages, TheCurrentVolumesFiducialsAreDrawnAtTheirMillimetres) {
  std::vector<std::unique_ptr<surftest::Volume>> v;
  v.push_back(std::make_unique<surftest::Volume>(4, 4, 4, [](INT64, INT64, INT64) { return WORD(0); }));
  borrow(std::move(v));
  list.selector.m_bShown = 0;
  CFiducialqv& points = *vols[0]->v.getFiducialPtsMm();
  points.setNasionf(70, 0, 0);
  points.setLeftEarf(-70, 0, 0);
  vols[0]->v.setFiducialDrawSize(12);
  points.showFids = 1;
  std::vector<std::uint32_t> frame = paint(1);
  ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
  EXPECT_NE(at(frame, 70, 0, 0), 0u);
  EXPECT_NE(at(frame, -70, 0, 0), 0u);
  EXPECT_EQ(at(frame, 0, 0, 0), 0u);
  for (const CFiduciaryPtqv& p : points.fidPt) EXPECT_EQ(p.ptShape, 1u);

  points.showFids = 0;
  double col = 0, row = 0;
  EXPECT_FALSE(centroid(paint(1), col, row));
}

TEST_P(MSI3DViewImages, ASourceVoxelIsDrawnWhereItProjectsInItsTableColour) {
  CFaceVolumSourceImageqv* face = data.data->getMDTrial(0)->getVolumeSrcFaceqv(true);
  ASSERT_NE(face, nullptr);
  face->selectBox.m_bShown = 0;
  // Voxels at x = -40, 0, 40 (origin -40, step 40), the one at 40 above the cut.
  auto image = srcimgtest::image(3, 1, 1, 1, {0, 0, 5});
  image->stepX = image->stepY = image->stepZ = 40;
  image->originSphere.centreX = -40;
  ASSERT_EQ(face->addSam3Dqv(image.release(), false), 1);
  view->m_iSourceRefresh = 1;
  ASSERT_EQ(paint().size(), size_t(kSize) * kSize);  // makes the renderer of slot 0
  CSrcImg3Dqv* r = view->m_faceSrcImg3D.getSI3DRender(0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(view->m_iSourceRefresh, 1);  // a drawn image keeps the refresh request
  r->m_bShowShape = 1;
  r->m_nShapeKind = 0;
  r->m_fShapeSize = 16;
  view->m_iSourceRefresh = 1;
  std::vector<std::uint32_t> frame = paint();
  ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
  double col = 0, row = 0, wantCol = 0, wantRow = 0;
  ASSERT_TRUE(centroid(frame, col, row));
  project(40, 0, 0, wantCol, wantRow);
  EXPECT_NEAR(col, wantCol, 2.0);
  EXPECT_NEAR(row, wantRow, 2.0);
  const d3dcolour::Rgb want = d3dcolour::rampColour(4, 113);
  EXPECT_EQ(at(frame, 40, 0, 0), std::uint32_t(want.r | want.g << 8 | want.b << 16));
  EXPECT_EQ(at(frame, 0, 0, 0), 0u);
  EXPECT_EQ(face->viewers3D.size(), 1);
  EXPECT_EQ(face->viewers3D.at(0), view.get());

  // Hidden sources: nothing drawn.
  view->m_iShowSources = 0;
  EXPECT_FALSE(centroid(paint(), col, row));
}

TEST_P(MSI3DViewImages, TheSourceSelectorIsARedBox) {
  CFaceVolumSourceImageqv* face = data.data->getMDTrial(0)->getVolumeSrcFaceqv(true);
  ASSERT_NE(face, nullptr);
  C3DSelectqv& s = face->selectBox;
  s.m_clrSelect = RGB(0, 255, 0);
  s.m_nLocX = -20;
  s.m_nLocY = 10;
  s.m_nLocZ = 0;
  s.m_nSizeX = s.m_nSizeY = s.m_nSizeZ = 80;
  s.m_bShown = 1;
  std::vector<std::uint32_t> frame = paint(1);
  ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
  EXPECT_EQ(s.m_clrSelect, COLORREF(255));
  const double middle[3] = {-20, 10, 0};
  EXPECT_TRUE(cornersLit(frame, middle, 40, 0x0000FFu));
  EXPECT_EQ(at(frame, -20, 10, 0), 0u);
  EXPECT_TRUE(allLitAre(frame, 0x0000FFu));
  s.m_bShown = 0;
  double col = 0, row = 0;
  EXPECT_FALSE(centroid(paint(1), col, row));
}

TEST_P(MSI3DViewImages, AClickOnASurfacePicksItsVolumeAndPoint) {
  std::vector<std::uint32_t> frame;
  std::vector<std::unique_ptr<surftest::Volume>> v;
  v.push_back(ball(-60, 0, 0));
  v.push_back(ball(60, 0, 0));
  v.push_back(ball(60, 0, 0));  // the same place as volume 1
  v.push_back(ball(0, 70, 0));  // drawn, then hidden
  borrow(std::move(v));
  CFaceMsiRnd8Show3D::showAllSwitch(list) = 1;
  list.currentItem = 0;
  frame = paint(1);
  ASSERT_EQ(frame.size(), size_t(kSize) * kSize);
  ASSERT_NE(at(frame, 0, 70, 0), 0u);
  vols[3]->v.show3DWord = 0;  // its surface stays in its render set

  // A miss (between the balls, and on the hidden volume) changes nothing.
  for (const CPoint p : {client(0, 0, 0), client(0, 70, 0), CPoint(2, 2)}) {
    EXPECT_EQ(view->pick3DPtLink2DViews(p.x, p.y), 0);
    EXPECT_EQ(view->pickPtSgmnt3D(p.x, p.y), 0);
  }
  EXPECT_EQ(list.getCurrentAnaDataID(), 0);
  EXPECT_EQ(view->getSegmentFace(false), nullptr);
  EXPECT_EQ(vols[1]->v.planeX, 0);

  // A click on the right ball: of the two equally near volumes the lower index wins; its 2D
  // planes go through the point on the near side of the ball, 40 mm from its centre.
  list.currentItem = 2;
  const CPoint right = client(60, 0, 0);
  ASSERT_EQ(view->pick3DPtLink2DViews(right.x, right.y), 1);
  EXPECT_EQ(list.getCurrentAnaDataID(), 1);
  EXPECT_EQ(view->m_pAnaData, &vols[1]->v);
  // (The pixel's point lies within a voxel of the centre line; the facets within one of the
  // ball.)
  EXPECT_NEAR(vols[1]->v.planeX, 6, 1);
  EXPECT_NEAR(vols[1]->v.planeY, 6, 1);
  EXPECT_NEAR(vols[1]->v.planeZ, depth(60, 0, -40) < depth(60, 0, 40) ? 2 : 10, 1);

  // The same click for the 3D segmentation: the view builds and owns the tool and hands it the
  // list; a click on the left ball makes volume 0 current.
  const CPoint left = client(-60, 0, 0);
  ASSERT_EQ(view->pickPtSgmnt3D(left.x, left.y), 1);
  EXPECT_EQ(list.getCurrentAnaDataID(), 0);
  C3DSurfaceMakerqv* tool = view->getSegmentFace(false);
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(view->m_iSegmentFaceOwned, 1);
  ASSERT_NE(tool->get3DPtBqv(), nullptr);
  EXPECT_EQ(tool->get3DPtBqv()->m_pFaceAna, &list);

  // The world turned: the pick follows it.
  view->m_pM3D->arcBall().setRotateWorld(0, 90, 0);
  frame = paint(1);
  double col = 0, row = 0;
  ASSERT_TRUE(centroid(frame, col, row));
  const CPoint turned = client(60, 0, 0);
  list.currentItem = 0;
  ASSERT_EQ(view->pick3DPtLink2DViews(turned.x, turned.y), 1);
  EXPECT_EQ(list.getCurrentAnaDataID(), 1);
  EXPECT_NEAR(vols[1]->v.planeY, 6, 1);
  EXPECT_NEAR(vols[1]->v.planeZ, 6, 1);
  EXPECT_NEAR(vols[1]->v.planeX, depth(20, 0, 0) < depth(100, 0, 0) ? 2 : 10, 1);
  EXPECT_EQ(messages.count(), 0u);
}

TEST_P(MSI3DViewImages, AClosedViewLeavesEveryViewerListItJoined) {
  std::vector<std::unique_ptr<surftest::Volume>> v;
  v.push_back(ball(0, 0, 0));
  borrow(std::move(v));
  auto first = std::make_unique<sensortest::DatasetList>();
  sensortest::DatasetList second;
  CFaceVolumSourceImageqv* kept = second.data->getMDTrial(0)->getVolumeSrcFaceqv(true);
  ASSERT_NE(first->data->getMDTrial(0)->getVolumeSrcFaceqv(true), nullptr);
  ASSERT_NE(kept, nullptr);

  // The view joins the first document's facade, then the second's; the first document closes.
  view->setCbfGetMEGData(&first->list);
  ASSERT_EQ(paint().size(), size_t(kSize) * kSize);
  view->setCbfGetMEGData(&second.list);
  ASSERT_EQ(paint().size(), size_t(kSize) * kSize);
  first.reset();
  ASSERT_EQ(kept->viewers3D.size(), 1);
  EXPECT_EQ(vols[0]->v.viewer3DRemove(view.get(), false) >= 0, true);
  vols[0]->v.viewer3DAdd(view.get());

  // Another volume list: the first no longer lists the view.
  CFaceAnaDataqv other;
  view->setFaceAna(&other);
  EXPECT_EQ(vols[0]->v.viewer3DRemove(view.get(), false), -1);
  view->setFaceAna(&list);
  ASSERT_EQ(paint().size(), size_t(kSize) * kSize);

  view->DestroyWindow();
  EXPECT_EQ(kept->viewers3D.size(), 0);
  EXPECT_EQ(vols[0]->v.viewer3DRemove(view.get(), false), -1);
}

INSTANTIATE_TEST_SUITE_P(Profiles, MSI3DViewImages, ::testing::Values(d3d11gl::GLProfile::Core),
                         d3d11gltest::profileName);

}  // namespace
