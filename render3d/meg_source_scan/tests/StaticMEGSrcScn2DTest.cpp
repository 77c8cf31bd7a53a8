// The workspace slice views on a phantom: three views painted offscreen through their double
// buffer, marker and source centroids against the expected pictures and the renderer's inverse
// mapping, the cross-hair, the buffer's life, the context menu and its commands.
#include "render3d/meg_source_scan/StaticMEGSrcScn2D.h"

#include "afxui/DC.h"
#include "afxui/DialogTemplate.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "source/volume_source_image/DlgSrcImagAnalysis.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace phantom {
#include "render3d/meg_source_scan/tests/data/SlicePhantom.inc"
}  // namespace phantom

namespace {

using namespace phantom;
using testsupport::MenuAnswer;

constexpr COLORREF kHotColour = RGB(255, 0, 0);
constexpr COLORREF kBackground = RGB(0, 0, 128);

class ParentWindow : public CDialog {
 public:
  ParentWindow() : CDialog(afxui::DialogTemplate{.id = 0, .caption = "Slice views", .cx = 80, .cy = 40, .controls = {}}) {
    Create(0u);
    ShowWindow(SW_SHOW);
    testsupport::resizeClient(*this, 3 * kClient + 20, kClient + 20);
  }
};

// The phantom of the expected pictures: head ball, markers, voxel (0, 0, 0) at kCorner mm.
std::unique_ptr<CAnaDataqv> makePhantom() {
  auto v = std::make_unique<CAnaDataqv>();
  WORD* block = new WORD[static_cast<size_t>(kN) * kN * kN];
  for (int x = 0; x < kN; ++x)
    for (int y = 0; y < kN; ++y)
      for (int z = 0; z < kN; ++z) {
        const double r2 = double(x - 32) * (x - 32) + double(y - 32) * (y - 32) + double(z - 32) * (z - 32);
        WORD g = r2 <= kHeadRadius * kHeadRadius ? kHeadGrey : 0;
        for (const Marker& m : kMarkers)
          if (x >= m.corner[0] && x < m.corner[0] + 4 && y >= m.corner[1] && y < m.corner[1] + 4 &&
              z >= m.corner[2] && z < m.corner[2] + 4)
            g = static_cast<WORD>(m.grey);
        block[(static_cast<size_t>(x) * kN + y) * kN + z] = g;
      }
  v->setVoxels(block, kN, kN, kN);
  v->spaceX = v->spaceY = v->spaceZ = 1;
  v->lftPstBtmMm.centreX = v->lftPstBtmMm.centreY = v->lftPstBtmMm.centreZ = kCorner;
  v->showMin2D = 0, v->showMax2D = 256, v->brightness2D = 0, v->contrast2D = 1.0;  // grey g shows as g
  v->planeX = v->planeY = v->planeZ = kCurrent;
  return v;
}

// One hot cell in an 8 mm grid whose cell (0, 0, 0) lies at kCorner mm.
CVolumSourcImagqv* makeSource() {
  auto* s = new CVolumSourcImagqv;
  const int n = kGrid * kGrid * kGrid;
  double* data = new double[n]();
  data[(kHot[0] * kGrid + kHot[1]) * kGrid + kHot[2]] = kHotValue;
  EXPECT_EQ(s->setSamTimVxlData(1, kGrid, kGrid, kGrid, 1, data), 1);
  s->stepX = s->stepY = s->stepZ = kStep;
  s->originSphere.centreX = s->originSphere.centreY = s->originSphere.centreZ = kCorner;
  s->colorMode = 1;
  s->cutPos[0] = 0.5, s->cutNeg[0] = -0.5;
  s->colorActive = static_cast<int>(kHotColour);
  return s;
}

struct Centroid {
  double x = 0, y = 0;
  int count = 0;
};
Centroid centroidOf(const CBitmap& seen, COLORREF colour) {
  Centroid c;
  for (int y = 0; y < kClient; ++y)
    for (int x = 0; x < kClient; ++x)
      if (seen.pixel(x, y) == colour) c.x += x, c.y += y, ++c.count;
  if (c.count) c.x /= c.count, c.y /= c.count;
  return c;
}

class SliceViews : public ::testing::Test {
 protected:
  void SetUp() override {
    volume = makePhantom();
    renderer.highQualityScaling = 0;
    data = std::make_unique<CMEGDataqv>();
    ASSERT_EQ(data->initMEGData(1, 1, 8), 1);
    ASSERT_EQ(data->getTrialqv(-1)->addVolumeSrc(makeSource(), false), 1);
    window = std::make_unique<ParentWindow>();
    const int planes[3] = {msi2d::kPlaneCoronal, msi2d::kPlaneSagittal, msi2d::kPlaneAxial};
    for (int k = 0; k < 3; ++k) {
      CStaticMEGSrcScn2Dqv& v = views[k];
      const CRect place(k * kClient, 0, (k + 1) * kClient, kClient);
      ASSERT_TRUE(v.Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, place, window.get(), 2183 + k));
      v.m_iPlane = planes[k];
      v.m_clrBackground = kBackground;
      v.m_iSelectInfo = 0;
      v.m_pRnd = &renderer;
      v.m_pAnaData = volume.get();
      v.m_piMouseMode = &mode;
      v.m_pSwitches = &switches;
      v.m_redrawAll = [this] { ++redraws; };
      v.setMegData(data.get());
      v.autoFit2DShow();  // as the workspace does when it binds its views
    }
  }
  void TearDown() override {
    for (auto& v : views) v.DestroyWindow();
    window.reset();
  }
  CStaticMEGSrcScn2Dqv& view(int plane) { return views[plane - msi2d::kPlaneCoronal]; }

  std::unique_ptr<CAnaDataqv> volume;
  CAtmDta2DRndqv renderer;
  std::unique_ptr<CMEGDataqv> data;
  std::unique_ptr<ParentWindow> window;
  CStaticMEGSrcScn2Dqv views[3];
  CMSI2DViewSwitches switches;
  testsupport::MessageBoxRecorder boxes;
  int mode = 0;
  int redraws = 0;
  CBitmap seen;
};

// Every marker on the current slice lies where the expected picture has it and maps back into
// its cube; markers off the slice are absent; the hot cell shows as drawn over the slice or
// merged into it; the cross-hair runs through the current voxel's centre, one pixel wide.
TEST_F(SliceViews, PhantomMarkersSourceAndCrossHair) {
  for (const int merge : {1, 0}) {
    renderer.mergeMriSam = merge;
    for (const View& want : kViews) {
      SCOPED_TRACE(testing::Message() << "plane " << want.plane << " merge " << merge);
      CStaticMEGSrcScn2Dqv& v = view(want.plane);
      ASSERT_TRUE(afxui::renderWindow(&v, seen));
      for (int m = 0; m < 3; ++m) {
        const Marker& marker = kMarkers[m];
        const Centroid c = centroidOf(seen, RGB(marker.grey, marker.grey, marker.grey));
        if (want.markers[m][0] < 0) {
          EXPECT_EQ(c.count, 0) << marker.name;
          continue;
        }
        ASSERT_GT(c.count, 0) << marker.name;
        EXPECT_NEAR(c.x, want.markers[m][0], 1.0) << marker.name;
        EXPECT_NEAR(c.y, want.markers[m][1], 1.0) << marker.name;
        INT64 i = -1, j = -1, k = -1;
        const CPoint at(int(std::lround(c.x)), int(std::lround(c.y)));
        ASSERT_EQ(renderer.mousePt2ImgVxlFidCnt(at, want.plane, i, j, k), 1);
        const INT64 got[3] = {i, j, k};
        for (int a = 0; a < 3; ++a) {
          EXPECT_GE(got[a], marker.corner[a]) << marker.name << " axis " << a;
          EXPECT_LT(got[a], marker.corner[a] + 4) << marker.name << " axis " << a;
        }
      }
      const Centroid hot = centroidOf(seen, kHotColour);
      ASSERT_GT(hot.count, 0);
      if (!merge) {
        EXPECT_NEAR(hot.x, want.hot[0], 1.0);
        EXPECT_NEAR(hot.y, want.hot[1], 1.0);
      } else {
        // The merged bitmap paints each cell two voxels wider and taller than the cell (the
        // renderer's own widening): the cell is covered and its centre is source-coloured.
        EXPECT_EQ(seen.pixel(int(want.hot[0]), int(want.hot[1])), kHotColour);
        EXPECT_NEAR(hot.x, want.hot[0], kZoom + 1.0);
        EXPECT_NEAR(hot.y, want.hot[1], kZoom + 1.0);
      }

      for (int y = 0; y < kClient; ++y) ASSERT_EQ(seen.pixel(want.lineX, y), msi2d::kSelectLineColour) << y;
      for (int x = 0; x < kClient; ++x) ASSERT_EQ(seen.pixel(x, want.lineY), msi2d::kSelectLineColour) << x;
      int beside = 0;
      for (int y = 0; y < kClient; ++y)
        for (const int x : {want.lineX - 1, want.lineX + 1}) beside += seen.pixel(x, y) == msi2d::kSelectLineColour;
      EXPECT_LE(beside, 2) << "only where the other line crosses";
    }
  }
}

// The merged image stands for the structural and source layers: with it the hot cell's
// pixels are the source colour; without a source image neither layer draws the colour.
TEST_F(SliceViews, MergedLayerReplacesTheStructuralAndSourceLayers) {
  CStaticMEGSrcScn2Dqv& v = view(msi2d::kPlaneCoronal);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, kClient, kClient);
  dc.SelectObject(&bitmap);
  v.autoFit2DShow();
  renderer.mergeMriSam = 1;
  EXPECT_EQ(v._p2D06MergeMriSam(&dc), 1);
  renderer.mergeMriSam = 0;
  EXPECT_EQ(v._p2D06MergeMriSam(&dc), 0);
  switches.showSources = 0;
  renderer.mergeMriSam = 1;
  EXPECT_EQ(v._p2D06MergeMriSam(&dc), 0);
  EXPECT_EQ(v._p2D02FunctionImag(&dc), 0);
  switches.showSources = 1;
  ASSERT_TRUE(afxui::renderWindow(&v, seen));
  EXPECT_GT(centroidOf(seen, kHotColour).count, 0);
  switches.showSources = 0;
  ASSERT_TRUE(afxui::renderWindow(&v, seen));
  EXPECT_EQ(centroidOf(seen, kHotColour).count, 0);
  EXPECT_GT(centroidOf(seen, RGB(kHeadGrey, kHeadGrey, kHeadGrey)).count, 0) << "the structural image instead";
}

// The information text writes in the top-left corner; with the option off nothing is there.
TEST_F(SliceViews, SelectInformationText) {
  CStaticMEGSrcScn2Dqv& v = view(msi2d::kPlaneAxial);
  v.m_strCaption = "Axial";
  for (const int on : {0, 1}) {
    v.m_iSelectInfo = on;
    ASSERT_TRUE(afxui::renderWindow(&v, seen));
    int text = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < kClient; ++x) text += seen.pixel(x, y) == msi2d::kSelectInfoColour;
    if (on) EXPECT_GT(text, 20);
    else EXPECT_EQ(text, 0);
  }
}

// The information text reads the shown source value at the current voxel while sources are
// shown: the hot cell's value inside it, 0 beside it, nothing with the sources off.
TEST_F(SliceViews, SelectInformationReadsTheSourceValueAtTheCurrentPoint) {
  CStaticMEGSrcScn2Dqv& v = view(msi2d::kPlaneAxial);
  const struct {
    INT64 voxel;
    int showSources;
    const char* ending;
  } cases[] = {{kCurrent, 1, " mm: 60 Src: 10"}, {44, 1, " mm: 60 Src: 0"}, {kCurrent, 0, " mm: 60"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "voxel " << c.voxel << " sources " << c.showSources);
    volume->planeX = volume->planeY = volume->planeZ = c.voxel;
    switches.showSources = c.showSources;
    const CString text = v.selectInfoText();
    const CString ending(c.ending);
    ASSERT_GE(text.GetLength(), ending.GetLength()) << text.toUtf8();
    EXPECT_EQ(text.Right(ending.GetLength()), ending) << text.toUtf8();
  }
}

// A peak search changes nothing the views draw: their layers are the source image and its
// fiducials, then the structural fiducials, with no mark of the found peaks between them.
TEST_F(SliceViews, FoundPeaksAddNoLayer) {
  CVolumSourcImagqv* image = view(msi2d::kPlaneCoronal).m_pSrcImg;
  ASSERT_NE(image, nullptr);
  for (const View& want : kViews) {
    SCOPED_TRACE(testing::Message() << "plane " << want.plane);
    image->resetSamPeaks();
    CBitmap before;
    ASSERT_TRUE(afxui::renderWindow(&view(want.plane), before));
    double thresholds[1] = {0};
    ASSERT_EQ(image->setSamPeaks(thresholds, 2.5 * kStep, 2, 0, 1), 1);
    ASSERT_TRUE(image->peaks.hasSrcPeaks());
    ASSERT_TRUE(afxui::renderWindow(&view(want.plane), seen));
    const CSize size = seen.GetBitmapDimension();
    ASSERT_EQ(size, before.GetBitmapDimension());
    int differing = 0;
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x) differing += seen.pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(differing, 0);
  }
  ASSERT_EQ(boxes.count(), 0u);
}

// The buffer is made at the first paint, kept while the size stays and rebuilt at the new size
// after a resize; freeing it leaves no buffer.
TEST_F(SliceViews, DoubleBufferFollowsTheClientSize) {
  CStaticMEGSrcScn2Dqv& v = view(msi2d::kPlaneSagittal);
  ASSERT_TRUE(afxui::renderWindow(&v, seen));
  ASSERT_NE(v.m_pMemoBitmap, nullptr);
  ASSERT_NE(v.m_pMemoDC, nullptr);
  EXPECT_EQ(v.m_rcMemo, CRect(0, 0, kClient, kClient));
  CBitmap* first = v.m_pMemoBitmap;
  ASSERT_TRUE(afxui::renderWindow(&v, seen));
  EXPECT_EQ(v.m_pMemoBitmap, first);
  v.MoveWindow(kClient, 0, 100, 80);
  ASSERT_TRUE(afxui::renderWindow(&v, seen));
  EXPECT_EQ(v.m_rcMemo, CRect(0, 0, 100, 80));
  BITMAP info{};
  ASSERT_TRUE(v.m_pMemoBitmap->GetBitmap(&info));
  EXPECT_EQ(info.bmWidth, 100);
  EXPECT_EQ(info.bmHeight, 80);
  EXPECT_EQ(v._cleanMemoDraw(), 1);
  EXPECT_EQ(v.m_pMemoBitmap, nullptr);
  EXPECT_EQ(v.m_pMemoDC, nullptr);
}

// A press in the default mode moves the other planes' slices to the voxel under the point.
TEST_F(SliceViews, PressSynchronisesTheThreeViews) {
  CStaticMEGSrcScn2Dqv& v = view(msi2d::kPlaneCoronal);
  v.autoFit2DShow();
  int px = 0, py = 0;
  ASSERT_EQ(v.voxelCentrePixel(10, 20, kCurrent, px, py), 1);
  v.m_ptLast = CPoint(px, py);
  EXPECT_EQ(v.mouseDnPtSync3Views(), 1);
  EXPECT_EQ(volume->planeX, 10);
  EXPECT_EQ(volume->planeY, 20);
  EXPECT_EQ(volume->planeZ, kCurrent);
  EXPECT_EQ(redraws, 1);
  v.m_ptLast = CPoint(kClient - 1, 0);  // above the image: outside
  v.MoveWindow(0, 0, kClient + 40, kClient);
  v.autoFit2DShow();
  v.m_ptLast = CPoint(kClient + 30, kClient / 2);
  EXPECT_EQ(v.mouseDnPtSync3Views(), 0);
  EXPECT_EQ(volume->planeX, 10);
}

// The menu's items are enabled by what the view is bound to, and its mode commands write the
// workspace's mouse mode.
TEST_F(SliceViews, ContextMenuStatesAndModes) {
  CStaticMEGSrcScn2Dqv& v = view(msi2d::kPlaneCoronal);
  const UINT dataItems[] = {2128, 2134, 2127, 2135}, sourceItems[] = {2213, 2169, 2170},
             volumeItems[] = {2141, 2138, 2193, 2190, 2192, 2196, 2194, 2195, 2143, 2197};
  for (const bool bound : {true, false}) {
    SCOPED_TRACE(bound ? "bound" : "unbound");
    if (!bound) {
      v.setMegData(nullptr);
      v.m_pAnaData = nullptr;
    }
    MenuAnswer look(0);
    v.showContextMenu(CPoint(300, 200), CPoint(7, 9));
    ASSERT_EQ(look.shown.size(), 1u);
    EXPECT_EQ(look.shown[0].point, CPoint(300, 200));
    EXPECT_EQ(v.m_ptLast, CPoint(7, 9));
    for (UINT id : {2139u, 2163u, 2140u, 2132u, 2133u, 2234u}) EXPECT_TRUE(look.entry(id)->enabled) << id;
    for (UINT id : dataItems) EXPECT_EQ(look.entry(id)->enabled, bound) << id;
    for (UINT id : sourceItems) EXPECT_EQ(look.entry(id)->enabled, bound) << id;
    for (UINT id : volumeItems) EXPECT_EQ(look.entry(id)->enabled, bound) << id;
  }
  const struct {
    UINT command;
    int mode;
  } modes[] = {{2139, 200}, {2128, 204}, {2127, 203}, {2213, 214}, {2141, 213},
               {2138, 211}, {2140, 212}, {2132, 208}, {2133, 210}};
  for (const auto& c : modes) {
    mode = 0;
    v.SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(mode, c.mode) << c.command;
  }
}

// The overlap and shape items flip what they tick and redraw every view.
TEST_F(SliceViews, OverlapAndShapeToggles) {
  CStaticMEGSrcScn2Dqv& v = view(msi2d::kPlaneAxial);
  const int sensorOverlap = data->getShowSensor2DOverlap();
  {
    MenuAnswer answer(2134);
    v.showContextMenu(CPoint(0, 0), CPoint(0, 0));
    EXPECT_EQ(answer.entry(2134)->checked, sensorOverlap != 0);
    EXPECT_EQ(data->getShowSensor2DOverlap() != 0, sensorOverlap == 0);
  }
  {
    MenuAnswer answer(2163);
    v.showContextMenu(CPoint(0, 0), CPoint(0, 0));
    EXPECT_FALSE(answer.entry(2163)->checked);
    EXPECT_EQ(switches.sensorActivity, 1);
    v.showContextMenu(CPoint(0, 0), CPoint(0, 0));
    EXPECT_TRUE(answer.entry(2163)->checked);
    EXPECT_EQ(switches.sensorActivity, 0);
  }
  CFiducialqv& mm = *volume->getFiducialPtsMm();
  CFiducialqv& vx = *volume->getFiducialPtsVoxel();
  const int mmOverlap = mm.overlap2D, vxOverlap = vx.overlap2D;
  redraws = 0;
  MenuAnswer answer(2197);
  v.showContextMenu(CPoint(0, 0), CPoint(0, 0));
  EXPECT_EQ(answer.entry(2197)->checked, mmOverlap != 0);
  EXPECT_EQ(mm.overlap2D != 0, mmOverlap == 0);
  EXPECT_EQ(vx.overlap2D != 0, vxOverlap == 0);
  EXPECT_EQ(redraws, 2);
}

// With sensors hidden only the sensor-size and sensor-overlap items grey; the sensor fiducial
// overlap is ticked by the working MEG fiducials while they are shown, and its item flips them.
TEST_F(SliceViews, SensorItemsFollowTheSensorSwitchAndTheFiducials) {
  CStaticMEGSrcScn2Dqv& v = view(msi2d::kPlaneAxial);
  CDatasetDisplay display = data->getDisplaySettings();
  display.sensors.showSensors = 0;
  data->setDisplaySettings(display);
  CFiducialqv* fids = data->getFidWorkMeg();
  ASSERT_NE(fids, nullptr);
  fids->showFids = 1;
  fids->setAllFiducial2DOverlap(1);
  {
    MenuAnswer look(0);
    v.showContextMenu(CPoint(0, 0), CPoint(0, 0));
    for (UINT id : {2128u, 2134u}) EXPECT_FALSE(look.entry(id)->enabled) << id;
    for (UINT id : {2127u, 2135u}) EXPECT_TRUE(look.entry(id)->enabled) << id;
    EXPECT_TRUE(look.entry(2135)->checked);
  }
  redraws = 0;
  {
    MenuAnswer answer(2135);
    v.showContextMenu(CPoint(0, 0), CPoint(0, 0));
  }
  EXPECT_EQ(fids->overlap2D, 0);
  EXPECT_EQ(redraws, 1);
  fids->showFids = 0;
  MenuAnswer look(0);
  v.showContextMenu(CPoint(0, 0), CPoint(0, 0));
  EXPECT_FALSE(look.entry(2135)->checked) << "hidden fiducials tick nothing";
}

// Each item of "Set Image Fiduciary Points" sets its own point of the volume.
TEST_F(SliceViews, EachFiducialItemSetsItsOwnPoint) {
  CStaticMEGSrcScn2Dqv& v = view(msi2d::kPlaneSagittal);
  v.autoFit2DShow();
  v.m_bActive = true;
  int px = 0, py = 0;
  ASSERT_EQ(v.voxelCentrePixel(kCurrent, 40, 12, px, py), 1);
  const std::pair<UINT, int> items[] = {{2193, 0}, {2190, 1}, {2192, 2}, {2196, 3}, {2194, 4}, {2195, 5}};
  for (const auto& [id, n] : items) {
    CFiducialqv& voxels = *volume->getFiducialPtsVoxel();
    for (int i = 0; i < 6; ++i) voxels.fidPt[i].isSet = false;
    MenuAnswer answer(id);
    v.showContextMenu(CPoint(0, 0), CPoint(px, py));
    for (int i = 0; i < 6; ++i) {
      if (i != n) {
        EXPECT_FALSE(volume->getFiducialPtsVoxel()->fidPt[i].isSet) << id << " touched point " << i;
        continue;
      }
      const CFiduciaryPtqv& p = volume->getFiducialPtsVoxel()->fidPt[i];
      EXPECT_TRUE(p.isSet) << id;
      EXPECT_EQ(p.posXYZ[1], 40) << id;
      EXPECT_EQ(p.posXYZ[2], 12) << id;
    }
  }
}

// "Set Image Fiduciary Points" sets the voxel under the last point, only on the active view
// and only inside the image; the volume's current point then moves to its best place.
TEST_F(SliceViews, FiducialFromTheMenu) {
  CStaticMEGSrcScn2Dqv& v = view(msi2d::kPlaneSagittal);
  v.autoFit2DShow();
  int px = 0, py = 0;
  ASSERT_EQ(v.voxelCentrePixel(kCurrent, 40, 12, px, py), 1);
  const CFiduciaryPtqv before = volume->getFiducialPtsVoxel()->fidPt[0];
  const struct {
    bool active;
    CPoint last;
    bool set;
  } cases[] = {{false, CPoint(px, py), false}, {true, CPoint(-5, py), false}, {true, CPoint(px, py), true}};
  for (const auto& c : cases) {
    v.m_bActive = c.active;
    MenuAnswer answer(2193);  // "Nasion"
    v.showContextMenu(CPoint(0, 0), c.last);
    const CFiduciaryPtqv& now = volume->getFiducialPtsVoxel()->fidPt[0];
    if (!c.set) {
      EXPECT_EQ(now.isSet, before.isSet);
      EXPECT_EQ(now.posXYZ[0], before.posXYZ[0]);
      continue;
    }
    EXPECT_TRUE(now.isSet);
    EXPECT_EQ(now.posXYZ[0], kCurrent);
    EXPECT_EQ(now.posXYZ[1], 40);
    EXPECT_EQ(now.posXYZ[2], 12);
  }
}

}  // namespace

namespace {

// "2D View Settings" registers the view with the volume once and opens the renderer's
// settings; a destroyed view leaves the volume's list.
TEST_F(SliceViews, ViewSettingsRegisterAndDestroyedViewsLeaveTheVolume) {
  auto extra = std::make_unique<CStaticMEGSrcScn2Dqv>();
  ASSERT_TRUE(extra->Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), window.get(), 2190));
  extra->m_pRnd = &renderer;
  extra->m_pAnaData = volume.get();
  for (int i = 0; i < 2; ++i) extra->SendMessage(WM_COMMAND, 2143, 0);
  ASSERT_EQ(volume->analyz2DViewers.GetSize(), 1);
  EXPECT_EQ(volume->analyz2DViewers[0], extra.get());
  EXPECT_NE(renderer.settingsWindow(), nullptr);
  extra->DestroyWindow();
  extra.reset();
  EXPECT_EQ(volume->analyz2DViewers.GetSize(), 0);
}

}  // namespace

namespace {

// "Soure Point Measure..." sends the current image's text for the voxel under the last point
// to the shared results window.
TEST_F(SliceViews, PointMeasureSendsTheTextOfTheVoxelUnderThePoint) {
  CStaticMEGSrcScn2Dqv& v = view(msi2d::kPlaneCoronal);
  v.autoFit2DShow();
  const INT64 voxel[3] = {36, 37, kCurrent};  // inside the hot cell
  int px = 0, py = 0;
  ASSERT_EQ(v.voxelCentrePixel(voxel[0], voxel[1], voxel[2], px, py), 1);
  v.m_ptLast = CPoint(px, py);
  v.SendMessage(WM_COMMAND, 2234, 0);
  CDlgSrcImagAnalysis* results = CFaceVolumSourceImageqv::m_pDlgSamAnalyzeqv;
  ASSERT_NE(results, nullptr);
  double point[3];
  for (int a = 0; a < 3; ++a) point[a] = kCorner + voxel[a];
  const CString expected = v.m_pSrcImg->getPointItmMMMRx(point);
  EXPECT_NE(expected, CString("Out of Region"));
  EXPECT_GE(results->result.Find(expected), 0);
  EXPECT_EQ(results->image, v.m_pSrcImg);
}

}  // namespace

namespace {

// The fitted sphere on a slice: its centre and the border of its cut with the current slice
// within 3 pixels; moving the centre takes the point's two in-plane coordinates.
TEST_F(SliceViews, SphereCentreBorderAndMove) {
  CSphereqv sphere;
  sphere.setSphere(0, 0, 0, 10);
  renderer.megSphere = &sphere;
  CStaticMEGSrcScn2Dqv& v = view(msi2d::kPlaneCoronal);
  int cx = 0, cy = 0, slice = 0;
  ASSERT_EQ(renderer.fidCntPtMm2ImgPixelZoom(msi2d::kPlaneCoronal, 0, 0, 0, cx, cy, slice), 1);
  // The current slice lies 1 mm from the centre: the cut's radius is sqrt(99) mm.
  const int border = int(std::lround(std::sqrt(99.0) * kZoom));
  const struct {
    CPoint pt;
    int centre, rim;
  } cases[] = {{CPoint(cx, cy), 1, 0},           {CPoint(cx + 3, cy), 1, 0},
               {CPoint(cx + 5, cy), 0, 0},       {CPoint(cx + border, cy), 0, 1},
               {CPoint(cx, cy - border - 2), 0, 1}, {CPoint(cx + border + 5, cy), 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(v._isOverSphereCenter(c.pt), c.centre) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(v._isOverSphereBorder(c.pt), c.rim) << c.pt.x << "," << c.pt.y;
  }
  int px = 0, py = 0;
  ASSERT_EQ(v.voxelCentrePixel(40, 20, kCurrent, px, py), 1);
  EXPECT_EQ(v._moveSphereCenter(CPoint(px, py)), 1);
  EXPECT_DOUBLE_EQ(sphere.centreX, kCorner + 40);
  EXPECT_DOUBLE_EQ(sphere.centreY, kCorner + 20);
  EXPECT_DOUBLE_EQ(sphere.centreZ, 0);
  renderer.megSphere = nullptr;
  EXPECT_EQ(v._isOverSphereCenter(CPoint(cx, cy)), 0);
  EXPECT_EQ(v._moveSphereCenter(CPoint(px, py)), 0);
}

}  // namespace
