// The workspace's electrode, sensor and structural-image commands on the CTF recording and a
// 64^3 volume: the option each switch flips and the redraw it asks for, the mouse modes and 3D
// operations, the dialogs the commands open (bound to this window's redraw), the refusals
// without dataset or volume, the menu states, and a document without MRI that gets no volume.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afxui/Document.h"
#include "afxui/Menu.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "core/geometry/Fiducial.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "readers/ctf/MEGReaderFace.h"
#include "render3d/mri_render_3d_surface_d3d/FaceMsiRnd.h"
#include "render3d/multi_modal_integration/DlgRotateTranslate.h"
#include "render3d/multi_modal_integration/MultiModalUtility.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace megsrcscn;

constexpr int kN = 64;

// A 64^3 volume of 1 mm voxels, its current point in the middle.
CAnaDataqv* makeVolume(const char* name) {
  auto* v = new CAnaDataqv;
  v->setVoxels(new WORD[size_t(kN) * kN * kN](), kN, kN, kN);
  v->spaceX = v->spaceY = v->spaceZ = 1;
  v->planeX = v->planeY = v->planeZ = kN / 2;
  v->name = name;
  return v;
}

// The CTF recording in the document's dataset list.
class CtfDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    SORAVEX_REQUIRE_TESTDATA(folder);
    doc.SetPathName(dir.file("Session.meg"), false);
    CPtrArray datasets;
    CMEGReaderFaceqv reader;
    const std::string ds = folder + "/ctf/somMDYO-18av.ds";
    ASSERT_EQ(reader.readCTFMEGData2HdPa(CString(ds + "/somMDYO-18av.meg4"), &datasets, &doc, nullptr), 1);
    ASSERT_EQ(datasets.GetSize(), 1);
    data = static_cast<CMEGDataqv*>(datasets[0]);
    list.addNewData(data);
  }
  // Binds the window to the document and shows it.
  void open(CDlgMEGSourceScanqv& window, bool dataset = true) {
    window.m_pRnd = &renderer;
    window.m_pMultiModal = &utility;
    window.m_pAnaDatProcess = &processor;
    window.bindDatasetList(dataset ? &list : nullptr);
    window.bindAnaData(&volumes);
    ASSERT_TRUE(window.Create(IDD_WORKSPACE));
    window.ShowWindow(SW_SHOW);
  }

  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  CDocument doc;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CFaceAnaDataqv volumes;
  CAtmDta2DRndqv renderer;
  CMultiModalUtilityqv utility;
  CAnaDatProcessqv processor;
};

class SensorCommands : public CtfDocument {
 protected:
  void SetUp() override {
    CtfDocument::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    volumes.addAnaData(-1, makeVolume("Phantom64"));
    volume = volumes.getAnaData(-1);
    open(w);
    // The 3D view paints on a GL device, which these tests do without: hidden, it never tries.
    w.m_view3D.ShowWindow(SW_HIDE);
    boxes.clear();
  }
  void command(UINT id) { w.SendMessage(WM_COMMAND, id, 0); }
  // Whether the command (or the action) has the coronal slice view painted again.
  bool repaints(const std::function<void()>& act) {
    CStaticMEGSrcScn2Dqv& v = w.m_viewCoronal;
    if (!v.m_pMemoBitmap) v.Invalidate(FALSE);  // the last command drew nothing
    testsupport::pumpUntil([&] { return v.m_pMemoBitmap != nullptr; });
    testsupport::pumpUntil([] { return false; }, 20);
    v._cleanMemoDraw();
    act();
    return testsupport::pumpUntil([&] { return v.m_pMemoBitmap != nullptr; }, 400);
  }
  bool checked(UINT id) { return (w.GetMenu()->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
  bool enabled(UINT id) { return (w.GetMenu()->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) == 0; }
  const CDatasetDisplay& display() const { return data->getDisplaySettings(); }

  CAnaDataqv* volume = nullptr;
  CDlgMEGSourceScanqv w;
};

TEST_F(SensorCommands, SwitchCommandsFlipTheirOptionAndRedraw) {
  enum Redraw { kNone, kViews, k3DOnly };
  struct Case {
    UINT id;
    bool click;  // a check box of the tool row rather than a menu item
    std::function<int()> value;
    Redraw redraw;
  };
  const Case cases[] = {
      {2385, false, [&] { return display().electrodes.showElectrodes; }, kViews},
      {2386, false, [&] { return display().electrodes.showActiveElectrodes; }, kViews},
      {2387, false, [&] { return data->getFidWorkEeg()->showFids; }, kNone},  // shown at the next redraw
      {IDC_SHOW_EEG, true, [&] { return display().electrodes.showElectrodes; }, kViews},
      {2406, false, [&] { return display().electrodes.showSeegProbes; }, kViews},
      {2407, false, [&] { return display().electrodes.seegFlag; }, kViews},
      {2411, false, [&] { return display().electrodes.showSeegContacts; }, kViews},
      {2412, false, [&] { return display().electrodes.seegValues[0]; }, kViews},
      {2413, false, [&] { return display().electrodes.seegValues[1]; }, kViews},
      {2123, false, [&] { return display().sensors.showSensors; }, kViews},
      {2124, false, [&] { return display().sensors.showActiveSensors; }, kViews},
      {2126, false, [&] { return data->getFidWorkMeg()->showFids; }, kViews},
      {2154, false, [&] { return display().kept.afterSensorSwitches[1]; }, kViews},
      {2159, false, [&] { return data->getDewarRegion().shown; }, kViews},
      {IDC_SHOW_MRI, true, [&] { return volume->show3DWord; }, kViews},
      {2136, false, [&] { return volume->show3DWord; }, kViews},
      {2137, false, [&] { return volume->getFiducialPtsMm()->showFids; }, kViews},
      {2197, false, [&] { return volume->getFiducialPtsMm()->overlap2D; }, kViews},
      {2402, false, [&] { return renderer.syncViews; }, kViews},
      {2254, false, [&] { return CFaceMsiRnd8Show3D::showAllSwitch(volumes) ? 0 : 1; }, k3DOnly},
      {2147, false, [&] { return volumes.selector.m_bShown; }, k3DOnly},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    for (int round = 0; round < 2; ++round) {
      const int before = c.value();
      auto act = [&] {
        if (c.click)
          testsupport::clickButton(w, int(c.id));
        else
          command(c.id);
      };
      if (c.redraw == k3DOnly)
        act();
      else
        EXPECT_EQ(repaints(act), c.redraw == kViews);
      EXPECT_EQ(c.value(), before ? 0 : 1);
    }
  }
  // The switches that go together stay together.
  EXPECT_EQ(w.m_switches.sensorActivity, display().sensors.showActiveSensors);
  EXPECT_EQ(w.m_view3D.m_iShowStructural, volume->show3DWord);
  EXPECT_EQ(volume->getFiducialPtsVoxel()->showFids, volume->getFiducialPtsMm()->showFids);
  EXPECT_EQ(volume->getFiducialPtsVoxel()->overlap2D, volume->getFiducialPtsMm()->overlap2D);
  EXPECT_EQ(testsupport::checkOf(w, IDC_SHOW_EEG), display().electrodes.showElectrodes);
  EXPECT_EQ(testsupport::checkOf(w, IDC_SHOW_MRI), volume->show3DWord);
  EXPECT_EQ(boxes.count(), 0u) << (boxes.count() ? boxes.texts()[0].toUtf8() : "");
}

// The commands that first take the tool row's values stop when one does not parse.
TEST_F(SensorCommands, UnparsedToolRowStopsTheElectrodeCommands) {
  testsupport::typeInto(w, IDC_SLICE_INDEX, "abc");
  const int shown = display().electrodes.showElectrodes, eegFids = data->getFidWorkEeg()->showFids;
  for (UINT id : {2385u, 2386u, 2387u}) command(id);
  EXPECT_EQ(display().electrodes.showElectrodes, shown);
  EXPECT_EQ(display().electrodes.showActiveElectrodes, 1);
  EXPECT_EQ(data->getFidWorkEeg()->showFids, eegFids);
  EXPECT_GE(boxes.count(), 1u);
}

// "Show Sensor Active" flips the window's shared copy too, so the slice views follow it.
TEST_F(SensorCommands, SensorActivityReachesTheSliceViews) {
  const int before = display().sensors.showActiveSensors;
  command(2124);
  ASSERT_NE(display().sensors.showActiveSensors, before);
  EXPECT_EQ(w.m_viewAxial.m_pSwitches->sensorActivity, display().sensors.showActiveSensors);
}

TEST_F(SensorCommands, ModeCommandsSetTheMouseModeOrThe3DOperation) {
  struct Case {
    UINT id;
    int windowMode;  // -1: unchanged
    int operation3D;  // -1: unchanged
  };
  const Case cases[] = {
      {2200, 408, 408}, {2199, 409, 409}, {2138, 211, -1}, {2141, 213, -1}, {2139, 200, -1},
      {2148, -1, 717},  {2238, -1, 718},  {2144, -1, 710}, {2145, -1, 711}, {2152, -1, 719},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    w.m_iMouseMode = 1;
    w.m_view3D.m_iMouseMode = 1;
    command(c.id);
    EXPECT_EQ(w.m_iMouseMode, c.windowMode < 0 ? 1 : c.windowMode);
    EXPECT_EQ(w.m_view3D.m_iMouseMode, c.operation3D < 0 ? 1 : c.operation3D);
  }
  // The 3D select view modes and voxel sources of the 3D view's volume, the dewar region shapes.
  const std::pair<UINT, int> selects[] = {{2151, 2}, {2219, 1}, {2150, 0}};
  for (const auto& [id, mode] : selects) {
    command(id);
    EXPECT_EQ(volume->selectorViewMode, mode) << id;
  }
  const std::pair<UINT, int> sources[] = {{2247, 101}, {2244, 100}};
  for (const auto& [id, source] : sources) {
    w.m_view3D.m_iShowStructural = 0;
    command(id);
    EXPECT_EQ(volume->mkComponents, source) << id;
    EXPECT_EQ(w.m_view3D.m_iShowStructural, 1) << id;
  }
  const std::pair<UINT, int> shapes[] = {{2218, 1}, {2217, 0}};
  for (const auto& [id, shape] : shapes) {
    command(id);
    EXPECT_EQ(data->getDewarRegion().shape, shape) << id;
  }
  // The empty items change nothing.
  w.m_iMouseMode = 5;
  for (UINT id : {2388u, 2390u, 2391u, 2392u, 2394u, 2395u, 2198u}) command(id);
  EXPECT_EQ(w.m_iMouseMode, 5);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(SensorCommands, CoordinateResetsTakeTheirFiducialSet) {
  CHeadLocalizationqv& head = *data->getHeadLocationDataset();
  struct Case {
    UINT id;
    const CFiducialqv* expected;
  };
  const Case cases[] = {{2206, &head.fidDewarStd}, {2207, &head.fidDewarMsr}, {2208, &head.fidHeadMsr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    data->getFidWorkMeg()->fidPt[0].posXYZ[0] = 999;
    command(c.id);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(data->getFidWorkMeg()->fidPt[0].posXYZ[k], c.expected->fidPt[0].posXYZ[k]);
  }
}

TEST_F(SensorCommands, DialogCommandsOpenTheirDialogsBoundToThisWindow) {
  // The coordinate dialogs redraw this window through its own callback, not the latest one's.
  CDlgMEGSourceScanqv other;
  open(other);
  ASSERT_NE(w.m_pfnRedraw, other.m_pfnRedraw);

  command(2205);
  auto* fi = static_cast<CDlgRotateTranslateFI*>(utility.dlgFI);
  ASSERT_NE(fi, nullptr);
  EXPECT_TRUE(fi->IsWindowVisible());
  EXPECT_EQ(fi->dataset, data);
  EXPECT_EQ(fi->redraw, w.m_pfnRedraw);

  command(2203);
  auto* ai = static_cast<CDlgRotateTranslateAI*>(utility.dlgAI);
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->volume, volume);
  EXPECT_EQ(ai->redraw, w.m_pfnRedraw);

  // Source coordinates need source images of the current trial.
  command(2209);
  EXPECT_EQ(utility.dlgSI, nullptr);
  auto* image = new CVolumSourcImagqv;
  ASSERT_EQ(image->setSamTimVxlData(2, 2, 2, 2, 1, new double[16]()), 1);
  CMDTrialqv* trial = data->getTrialqv(-1);
  ASSERT_EQ(trial->addVolumeSrc(image, false), 1);
  command(2209);
  auto* si = static_cast<CDlgRotateTranslateSI*>(utility.dlgSI);
  ASSERT_NE(si, nullptr);
  EXPECT_EQ(si->face, trial->getVolumeSrcFaceqv(false));
  EXPECT_EQ(si->redraw, w.m_pfnRedraw);

  // The dataset's, the volume list's, the renderer's and the processor's dialogs.
  command(2215);
  EXPECT_NE(data->m_pDlgSetupROIDewar, nullptr);
  command(2408);
  EXPECT_NE(data->m_pDlgSeegProbeManager, nullptr);
  command(2237);
  EXPECT_NE(volumes.dlgManager, nullptr);
  command(2142);
  EXPECT_NE(volumes.dlgViewCtl, nullptr);
  command(2220);
  EXPECT_NE(volumes.dlg3DSelect, nullptr);
  EXPECT_EQ(w.m_view3D.m_pAnaData, volume);
  command(2143);
  EXPECT_NE(renderer.settingsWindow(), nullptr);
  for (auto* v : {&w.m_viewCoronal, &w.m_viewSagittal, &w.m_viewAxial}) EXPECT_EQ(v->m_pRegisteredVolume, volume);
  command(2231);
  EXPECT_NE(processor.dlgXYZTransform, nullptr);
  EXPECT_EQ(processor.anaData, volume);
  EXPECT_EQ(processor.renderer, &renderer);
  command(2232);
  EXPECT_NE(processor.dlg3DPtSpace, nullptr);
  command(2239);
  EXPECT_NE(w.m_view3D.m_faceMsiRnd.m_pDlgSettings, nullptr);
  EXPECT_EQ(boxes.count(), 0u) << (boxes.count() ? boxes.last().toUtf8() : "");
}

TEST_F(SensorCommands, CheckFiducialPointsPlacesTheOriginAndResetsTheRenderer) {
  // Fewer than three voxel fiducials: the origin goes to minus half the grid.
  volume->lftPstBtmMm.centreX = 7;
  renderer.anaData = nullptr;
  command(2210);
  EXPECT_DOUBLE_EQ(volume->lftPstBtmMm.centreX, -kN / 2.0);
  EXPECT_DOUBLE_EQ(volume->lftPstBtmMm.centreZ, -kN / 2.0);
  EXPECT_EQ(renderer.anaData, volume);
}

// A selection in the MRI/CT list makes that volume current everywhere and is kept, so that the
// next full refresh shows the same volume selected.
TEST_F(SensorCommands, MriListSelectionMakesTheVolumeCurrent) {
  volumes.addAnaData(-1, makeVolume("Second"));
  volumes.setCurrentVolumeItem(0);
  w.updateWorkspace();
  ASSERT_EQ(testsupport::itemsOf(w, IDC_MRI_LIST).size(), 2u);
  testsupport::chooseItem(w, IDC_MRI_LIST, 1);
  CAnaDataqv* second = volumes.getAnaData(1);
  EXPECT_EQ(volumes.getCurrentAnaDataID(), 1);
  EXPECT_EQ(w.m_pAnaData, second);
  EXPECT_EQ(renderer.anaData, second);
  EXPECT_EQ(w.m_view3D.m_pAnaData, second);
  for (auto* v : {&w.m_viewCoronal, &w.m_viewSagittal, &w.m_viewAxial}) EXPECT_EQ(v->m_pAnaData, second);
  w.updateWorkspace();
  EXPECT_EQ(testsupport::selectionOf(w, IDC_MRI_LIST), 1);
}

TEST_F(SensorCommands, MenuStatesFollowTheOptions) {
  CMenu* menu = w.GetMenu();
  ASSERT_NE(menu, nullptr);
  // The items of the layers, with their texts.
  const std::pair<UINT, const char*> texts[] = {
      {2385, "Show Electrode"},       {2413, "Show SEEG Probe Overlap"},    {2123, "Show Sensors"},
      {2216, "Set Dewar ROI to 2D Frame"}, {2136, "Show Images.."},       {2152, "Set 3D Image Fiduciary  Size"},
      {2402, "Synchronize Views to Mouse Point"}, {2203, "MRI/CT Coordinates..."}, {2209, "Source Coordinates..."},
  };
  for (const auto& [id, text] : texts) {
    CString s;
    EXPECT_GT(menu->GetMenuString(id, s, MF_BYCOMMAND), 0) << id;
    EXPECT_EQ(s, CString(text)) << id;
  }

  struct Case {
    UINT id;
    std::function<int()> value;
  };
  const Case cases[] = {
      {2385, [&] { return display().electrodes.showElectrodes; }},
      {2386, [&] { return display().electrodes.showActiveElectrodes; }},
      {2123, [&] { return display().sensors.showSensors; }},
      {2124, [&] { return display().sensors.showActiveSensors; }},
      {2134, [&] { return data->getShowSensor2DOverlap(); }},
      {2154, [&] { return display().kept.afterSensorSwitches[1]; }},
      {2126, [&] { return data->getFidWorkMeg()->showFids; }},
      {2159, [&] { return data->getDewarRegion().shown; }},
      {2406, [&] { return display().electrodes.showSeegProbes; }},
      {2411, [&] { return display().electrodes.showSeegContacts; }},
      {2412, [&] { return display().electrodes.seegValues[0]; }},
      {2413, [&] { return display().electrodes.seegValues[1]; }},
      {2136, [&] { return volume->show3DWord; }},
      {2137, [&] { return volume->getFiducialPtsMm()->showFids; }},
      {2402, [&] { return renderer.syncViews; }},
      {2254, [&] { return CFaceMsiRnd8Show3D::showAllSwitch(volumes) ? 0 : 1; }},
      {2147, [&] { return volumes.selector.m_bShown; }},
  };
  for (int round = 0; round < 2; ++round) {
    w.initMenuState(menu);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.id << " round " << round);
      EXPECT_EQ(checked(c.id), c.value() != 0);
      EXPECT_TRUE(enabled(c.id));
    }
    // Flip every option for the second round (2134 through its view command).
    for (const Case& c : cases) {
      if (c.id == 2134)
        data->setShowSensor2DOverlap(!data->getShowSensor2DOverlap());
      else
        command(c.id);
    }
  }
  // The sensor fiducial overlap only while the fiducials are shown; the selector move only while
  // the selector is.
  for (int shown : {0, 1}) {
    data->getFidWorkMeg()->showFids = shown;
    volumes.selector.m_bShown = shown;
    w.initMenuState(menu);
    EXPECT_EQ(enabled(2135), shown != 0);
    EXPECT_EQ(enabled(2148), shown != 0);
  }
  // The voxel fiducial set in voxel-fiducial mode.
  volume->getFiducialPtsMm()->showFids = 1;
  volume->getFiducialPtsVoxel()->showFids = 0;
  w.m_switches.voxelFiducialMode = 1;
  w.initMenuState(menu);
  EXPECT_FALSE(checked(2137));
}

// Without a dataset the sensor commands do nothing and their items are grey; without a volume
// the structural items are grey and "All Voxels" says so.
TEST_F(CtfDocument, RefusalsWithoutDatasetOrVolume) {
  CDlgMEGSourceScanqv w;
  open(w, false);
  w.bindAnaData(nullptr);
  w.m_view3D.m_pAnaData = nullptr;
  w.m_pAnaData = nullptr;
  boxes.clear();
  const CDatasetDisplay before = data->getDisplaySettings();
  for (UINT id : {2385u, 2386u, 2387u, 2406u, 2407u, 2408u, 2411u, 2412u, 2413u, 2123u, 2124u, 2126u, 2154u, 2159u,
                  2205u, 2209u, 2206u, 2207u, 2208u, 2215u, 2217u, 2218u, 2216u, 2136u, 2137u, 2143u, 2197u, 2203u,
                  2210u, 2142u, 2231u, 2237u, 2254u, 2147u, 2220u, 2150u})
    w.SendMessage(WM_COMMAND, id, 0);
  EXPECT_EQ(data->getDisplaySettings().sensors.showSensors, before.sensors.showSensors);
  EXPECT_EQ(data->getDisplaySettings().electrodes.showSeegProbes, before.electrodes.showSeegProbes);
  EXPECT_EQ(utility.dlgFI, nullptr);
  EXPECT_EQ(utility.dlgAI, nullptr);
  EXPECT_EQ(data->m_pDlgSetupROIDewar, nullptr);
  EXPECT_EQ(volumes.getTotalVolumeItem(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  for (UINT id : {2244u, 2247u}) {
    w.SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(boxes.last(), CString("No MRI/CT data?!")) << id;
  }
  CMenu* menu = w.GetMenu();
  w.initMenuState(menu);
  for (UINT id : {2123u, 2124u, 2126u, 2127u, 2134u, 2135u, 2154u, 2159u, 2163u, 2199u, 2200u, 2206u, 2207u, 2208u,
                  2215u, 2216u, 2217u, 2218u, 2221u, 2136u, 2137u, 2210u, 2143u, 2141u, 2139u, 2197u, 2138u, 2142u,
                  2152u, 2144u, 2145u, 2147u, 2148u, 2220u, 2150u, 2151u, 2219u})
    EXPECT_NE(menu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED, 0u) << id;
}

// "Set Dewar ROI to 2D Frame" on a document without MRI fits the window's placeholder to the
// sensors, again on each use, and never adds a volume to the document.
TEST_F(CtfDocument, DewarFrameWithoutMriFitsThePlaceholderOnly) {
  CDlgMEGSourceScanqv w;
  open(w);
  CAnaDataqv* placeholder = w.placeholderVolume();
  ASSERT_NE(placeholder, nullptr);
  const double fitted = placeholder->lftPstBtmMm.centreX;
  for (int use = 0; use < 2; ++use) {
    placeholder->lftPstBtmMm.centreX = 12345;
    w.SendMessage(WM_COMMAND, 2216, 0);
    EXPECT_EQ(w.placeholderVolume(), placeholder);
    EXPECT_DOUBLE_EQ(placeholder->lftPstBtmMm.centreX, fitted);
    EXPECT_EQ(volumes.getTotalVolumeItem(), 0);
    EXPECT_EQ(renderer.anaData, placeholder);
    EXPECT_EQ(w.m_view3D.m_pAnaData, placeholder);
    for (auto* v : {&w.m_viewCoronal, &w.m_viewSagittal, &w.m_viewAxial}) EXPECT_EQ(v->m_pAnaData, placeholder);
  }
  // The placeholder is given to no dialog or processor that would outlive it.
  w.SendMessage(WM_COMMAND, 2203, 0);
  w.SendMessage(WM_COMMAND, 2231, 0);
  w.SendMessage(WM_COMMAND, 2143, 0);
  EXPECT_EQ(utility.dlgAI, nullptr);
  EXPECT_EQ(processor.anaData, nullptr);
  for (auto* v : {&w.m_viewCoronal, &w.m_viewSagittal, &w.m_viewAxial}) EXPECT_EQ(v->m_pRegisteredVolume, nullptr);

  // With a document volume the command binds that volume and adds nothing; an image with voxels
  // keeps its own frame.
  volumes.addAnaData(-1, makeVolume("Phantom64"));
  CAnaDataqv* volume = volumes.getAnaData(-1);
  volume->lftPstBtmMm.centreX = 12345;
  w.SendMessage(WM_COMMAND, 2216, 0);
  EXPECT_EQ(volumes.getTotalVolumeItem(), 1);
  EXPECT_DOUBLE_EQ(volume->lftPstBtmMm.centreX, 12345);
  EXPECT_EQ(w.m_pAnaData, volume);
  EXPECT_EQ(w.placeholderVolume(), nullptr);
  EXPECT_EQ(w.m_viewAxial.m_pFaceAnaData, &volumes);
  EXPECT_EQ(boxes.count(), 0u);
}

}  // namespace
