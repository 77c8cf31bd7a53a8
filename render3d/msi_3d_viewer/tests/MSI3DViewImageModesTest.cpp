// The structural and source image layers of the MSI 3D view without a device: the pointer
// drags and wheel turns of modes 612 to 719, the commands that set them and the switches they
// turn over, and what the layers do without a volume list, volume or source facade.
#include "render3d/msi_3d_viewer/StaticMSI3DViewqv.h"

#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "render3d/meg_render_3d_d3d/tests/SrcImageFixture.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "source/volume_source_image/DlgSrcImagAnalysis.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using View = CStaticMSI3DViewqv;

struct MSI3DViewImageModes : ::testing::Test {
  void SetUp() override {
    volume = new CAnaDataqv;
    ASSERT_EQ(list.addAnaData(-1, volume), 1);
    view.setCbfGetMEGData(&data.list);
    view.setFaceAna(&list);
    face = data.data->getMDTrial(0)->getVolumeSrcFaceqv(true);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->addSam3Dqv(new CVolumSourcImagqv, false), 1);
    fresh();
  }
  // The values the cases start from.
  void fresh() {
    volume->grayMin = 0;
    volume->grayMax = 4095;
    volume->visibleMin3D = 1000;
    volume->visibleMax3D = 2000;
    volume->brightness3D = 255;
    volume->contrast3D = 1.0;
    volume->setFiducialDrawSize(3);
    list.selector = C3DSelectqv();
    face->selectBox = C3DSelectqv();
    face->getCurrentSam3Dqv()->getFiducialSamWk()->setAllFiducialSize3D(3);
  }
  // A drag from (100, 100) by (dx, dy); the layer's answer.
  int drag(int mode, int dx, int dy) {
    view.m_iMouseMode = mode;
    view.m_ptMouseLast = CPoint(100, 100);
    return view.mouseMoveMSI(CPoint(100 + dx, 100 + dy));
  }
  double sourceFiducialSize() { return face->getCurrentSam3Dqv()->getFiducialSamWk()->size3D; }

  sensortest::DatasetList data;
  CFaceAnaDataqv list;
  CAnaDataqv* volume = nullptr;  // owned by the list
  CFaceVolumSourceImageqv* face = nullptr;
  View view;
};

TEST_F(MSI3DViewImageModes, DragsChangeWhatTheirModeNames) {
  C3DSelectqv& image = list.selector;
  C3DSelectqv& source = face->selectBox;
  struct Case {
    const char* what;
    int mode, dx, dy;
    std::function<double()> value;
    double before, after;
  } cases[] = {
      // Range: the window moves up by -dy, then widens by dx.
      {"window low", 710, 10, -6, [&] { return double(volume->visibleMin3D); }, 1000, 1001},
      {"window high", 710, 10, -6, [&] { return double(volume->visibleMax3D); }, 2000, 2011},
      {"brightness", 711, 4, -6, [&] { return double(volume->brightness3D); }, 255, 261},
      {"contrast", 711, 4, -6, [&] { return volume->contrast3D; }, 1.0, 5.0},
      {"image selector x", 717, 7, -5, [&] { return double(image.m_nLocX); }, 0, 7},
      {"image selector y", 717, 7, -5, [&] { return double(image.m_nLocY); }, 0, 5},
      {"image selector size", 718, 3, -4, [&] { return double(image.m_nSizeY); }, 66, 70},
      {"fiducial size up 20", 719, 0, -20, [&] { return volume->getFiducialDrawSize(); }, 3, 4},
      {"fiducial size down 10", 719, 0, 10, [&] { return volume->getFiducialDrawSize(); }, 3, 2.5},
      {"source selector x", 612, -3, 8, [&] { return double(source.m_nLocX); }, 0, -3},
      {"source selector y", 612, -3, 8, [&] { return double(source.m_nLocY); }, 0, -8},
      {"source selector size", 613, 0, 5, [&] { return double(source.m_nSizeZ); }, 66, 61},
      {"source fiducial smaller", 619, 0, 9, [&] { return sourceFiducialSize(); }, 3, 2},
      {"source fiducial larger", 619, 0, -1, [&] { return sourceFiducialSize(); }, 3, 4},
      {"source fiducial sideways", 619, 5, 0, [&] { return sourceFiducialSize(); }, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    ASSERT_EQ(c.value(), c.before);
    EXPECT_EQ(drag(c.mode, c.dx, c.dy), 1);
    EXPECT_DOUBLE_EQ(c.value(), c.after);
    EXPECT_EQ(view.m_ptMouseLast, CPoint(100 + c.dx, 100 + c.dy));
  }
}

TEST_F(MSI3DViewImageModes, HiddenSelectorsStayAndSizesKeepTheirFloor) {
  list.selector.m_bShown = 0;
  face->selectBox.m_bShown = 0;
  const C3DSelectqv image = list.selector, source = face->selectBox;
  for (int mode : {717, 718, 612, 613}) {
    EXPECT_EQ(drag(mode, 9, 9), 1) << mode;  // handled: nothing to move
    view.m_iMouseMode = mode;
    view.mouseWheelMSI(0, 120, CPoint(0, 0));
  }
  EXPECT_TRUE(list.selector.isSameSelection(&image));
  EXPECT_TRUE(face->selectBox.isSameSelection(&source));

  // The working fiducial size of a source image never drops below 1.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(drag(619, 0, 3), 1);
  EXPECT_EQ(sourceFiducialSize(), 1.0);
}

TEST_F(MSI3DViewImageModes, WheelTurnsStepOrAreSwallowed) {
  C3DSelectqv& image = list.selector;
  const auto wheel = [&](int mode, short delta) {
    view.m_iMouseMode = mode;
    return view.mouseWheelMSI(0, delta, CPoint(0, 0));
  };
  EXPECT_EQ(wheel(717, 120), 1);
  EXPECT_EQ(wheel(717, 120), 1);
  EXPECT_EQ(wheel(717, -240), 1);
  EXPECT_EQ(image.m_nLocZ, 1);  // one step a turn, whatever its size
  EXPECT_EQ(wheel(717, -1), 1);
  EXPECT_EQ(wheel(717, 0), 1);
  EXPECT_EQ(image.m_nLocZ, -1);
  EXPECT_EQ(wheel(719, 120), 1);
  EXPECT_EQ(volume->getFiducialDrawSize(), 4.0);
  EXPECT_EQ(wheel(719, -120), 1);
  EXPECT_EQ(wheel(719, -120), 1);
  EXPECT_EQ(volume->getFiducialDrawSize(), 2.0);
  EXPECT_EQ(wheel(612, -120), 1);
  EXPECT_EQ(face->selectBox.m_nLocZ, -1);

  // Other views' modes: the turn is used up and nothing changes.
  const C3DSelectqv kept = image;
  for (int mode : {712, 716}) EXPECT_EQ(wheel(mode, 120), 1) << mode;
  EXPECT_TRUE(image.isSameSelection(&kept));
  EXPECT_EQ(image.m_nLocZ, kept.m_nLocZ);
  EXPECT_EQ(volume->getFiducialDrawSize(), 2.0);
  // Drag-only modes and unknown ones are not handled.
  for (int mode : {613, 619, 710, 711, 718, 800, 801, 500}) EXPECT_EQ(wheel(mode, 120), 0) << mode;
}

TEST_F(MSI3DViewImageModes, NothingToChangeIsNotHandled) {
  // An unknown mode: not handled, the last point stays.
  EXPECT_EQ(drag(500, 4, 4), 0);
  EXPECT_EQ(view.m_ptMouseLast, CPoint(100, 100));

  // Without a volume list the structural modes change nothing.
  view.setFaceAna(nullptr);
  for (int mode : {710, 711, 717, 718, 719}) {
    EXPECT_EQ(drag(mode, 4, 4), 0) << mode;
    EXPECT_EQ(view.m_ptMouseLast, CPoint(100, 100)) << mode;
  }
  for (int mode : {717, 719}) {
    view.m_iMouseMode = mode;
    EXPECT_EQ(view.mouseWheelMRI(0, 120), 0) << mode;
  }
  EXPECT_EQ(view.rendMri3D(), 0);
  EXPECT_EQ(view.rendMriSelector(), 0);
  EXPECT_EQ(view.rendMriFidPts(), 0);
  EXPECT_EQ(view.setupMsi3Drender(), 0);
  EXPECT_EQ(view.pick3DPtLink2DViews(10, 10), 0);
  EXPECT_EQ(view.pickPtSgmnt3D(10, 10), 0);
  EXPECT_EQ(view.m_pMsiPick, nullptr);

  // A source image facade without images: no working fiducials to size.
  face->deleteCtfSamFile(-1);
  EXPECT_EQ(drag(619, 0, 5), 0);

  // Without a source facade the source modes change nothing.
  CArrayMEDataSetqv empty;
  view.setCbfGetMEGData(&empty);
  for (int mode : {612, 613, 619}) EXPECT_EQ(drag(mode, 4, 4), 0) << mode;
  view.m_iMouseMode = 612;
  EXPECT_EQ(view.mouseWheelSrc(0, 120, CPoint(0, 0)), 0);
  EXPECT_EQ(view.rendSam3D(), 0);
  EXPECT_EQ(view.rendSrcSelector(), 0);
  EXPECT_EQ(view.rendSrcFidPts(), 0);
}

struct MSI3DViewImageCommands : MSI3DViewImageModes {
  void SetUp() override {
    MSI3DViewImageModes::SetUp();
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), CString("v").GetString(), WS_POPUP, 0, 0, 64, 64, nullptr,
                                0));
    ASSERT_TRUE(view.Create(CString("").GetString(), WS_CHILD, CRect(0, 0, 64, 64), &parent, 1000));
  }
  void TearDown() override { view.DestroyWindow(); }
  void command(UINT id) { view.SendMessage(WM_COMMAND, WPARAM(id), 0); }

  testsupport::MessageBoxRecorder boxes;
  CWnd parent;
};

TEST_F(MSI3DViewImageCommands, ModeCommandsSetTheirPointerModes) {
  const struct {
    UINT id;
    int mode;
  } cases[] = {{View::ID_SET_IMAGEFIDUCIALSIZE, 719}, {View::ID_SET_IMAGERANGE, 710},
               {View::ID_SET_IMAGECONTRAST, 711},     {View::ID_MOVE_IMAGESELECTOR, 717},
               {View::ID_ZOOM_IMAGESELECTOR, 718},    {View::ID_SET_SOURCEFIDUCIALSIZE, 619},
               {View::ID_MOVE_SOURCESELECTOR, 612},   {View::ID_ZOOM_SOURCESELECTOR, 613}};
  for (const auto& c : cases) {
    view.m_iMouseMode = 301;
    command(c.id);
    EXPECT_EQ(view.m_iMouseMode, c.mode) << c.id;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MSI3DViewImageCommands, SwitchCommandsTurnTheirSwitchesOver) {
  const struct {
    UINT id;
    std::function<int()> value;
  } cases[] = {
      {View::ID_SHOW_IMAGE, [&] { return view.m_iShowStructural; }},
      {View::ID_VIEW_SHOWIMAGESELECTOR, [&] { return list.selector.m_bShown; }},
      {View::ID_SHOW_SOURCESELECTOR, [&] { return face->selectBox.m_bShown; }},
      {View::ID_SHOW_SOURCES, [&] { return view.m_iShowSources; }},
  };
  for (const auto& c : cases) {
    const int before = c.value();
    command(c.id);
    EXPECT_EQ(c.value(), before ? 0 : 1) << c.id;
    command(c.id);
    EXPECT_EQ(c.value(), before) << c.id;
  }
  // The source selector is switched only while sources are shown.
  view.m_iShowSources = 0;
  const int shown = face->selectBox.m_bShown;
  command(View::ID_SHOW_SOURCESELECTOR);
  EXPECT_EQ(face->selectBox.m_bShown, shown);

  // The select view mode of the current volume.
  const struct {
    UINT id;
    int mode;
  } modes[] = {{View::ID_SELECT_OUT, 2}, {View::ID_SELECT_IN, 1}, {View::ID_SELECT_ALL, 0}};
  for (const auto& m : modes) {
    command(m.id);
    EXPECT_EQ(volume->selectorViewMode, m.mode) << m.id;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MSI3DViewImageCommands, SetupCommandsOpenTheListsDialogs) {
  command(View::ID_SETUP_IMAGESELECTOR);
  EXPECT_NE(list.dlg3DSelect, nullptr);
  EXPECT_EQ(view.m_pAnaData, volume);
  EXPECT_EQ(view.setupMsi3Drender(), 1);
  EXPECT_NE(view.m_faceMsiRnd.m_pDlgSettings, nullptr);
}

TEST_F(MSI3DViewImageCommands, RegionMeasureSendsTheSelectorBoxRegionOfTheCurrentImage) {
  // A 4 x 4 x 4 image of 10 mm voxels with one strong voxel, and the box over its corner.
  std::vector<double> values(64, 0.0);
  values[(1 * 4 + 1) * 4 + 1] = 7.5;
  auto image = srcimgtest::image(4, 4, 4, 1, values);
  CVolumSourcImagqv* current = image.get();
  ASSERT_EQ(face->addSam3Dqv(image.release(), false), 2);
  C3DSelectqv& box = face->selectBox;
  box.m_dResX = box.m_dResY = box.m_dResZ = 10;
  box.m_nLocX = 1;
  box.m_nLocY = 2;
  box.m_nLocZ = 1;
  box.m_nSizeX = box.m_nSizeY = box.m_nSizeZ = 2;
  // The bounds go over in the selector's order: x from, x to, y from, y to, z from, z to.
  const CString want = current->getRegionItemMMMR(0, 20, 10, 30, 0, 20);
  ASSERT_FALSE(want.IsEmpty());

  view.m_iShowSources = 0;
  command(View::ID_SOURCE_REGIONMEASURE);  // sources hidden: nothing measured
  CDlgSrcImagAnalysis* results = CFaceVolumSourceImageqv::m_pDlgSamAnalyzeqv;
  const int before = results ? results->result.GetLength() : 0;
  view.m_iShowSources = 1;
  command(View::ID_SOURCE_REGIONMEASURE);
  results = CFaceVolumSourceImageqv::m_pDlgSamAnalyzeqv;
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->image, current);
  EXPECT_EQ(results->facade, face);
  EXPECT_GE(results->result.Mid(before).Find(want), 0) << results->result.Mid(before);
}

}  // namespace
