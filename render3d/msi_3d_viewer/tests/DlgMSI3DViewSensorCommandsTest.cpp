// The MSI 3D viewer window's electrode, sensor and structural commands on a window opened
// through its facade with the small sensor dataset and a 64^3 volume: what each switch and mode
// command changes, the dialogs they open, their refusals and messages, and the structural lists.
#include "render3d/msi_3d_viewer/DlgMSI3DViewqv.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/DlgAnaData3DOptions.h"
#include "anatomy/analysis_data/DlgAnaData3DSelect.h"
#include "anatomy/analysis_data/DlgAnadataManager.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "anatomy/analysis_data_process/DlgAnaDataProcess.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "anatomy/segmentation/DlgSegment3DPick.h"
#include "anatomy/segmentation/DlgSegment3DToolbar.h"
#include "anatomy/segmentation/DlgSegmentMainWnd.h"
#include "dataset/dialogs/DlgSeegProbeManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "render3d/mri_render_3d_surface_d3d/DlgMSI3DRendSettings.h"
#include "render3d/mri_render_3d_surface_d3d/FaceMsiRnd.h"
#include "render3d/msi_3d_viewer/MSI3DViewFace.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

using D = CDlgMSI3DViewqv;
constexpr int kSide = 64;

// A named volume; with voxels, a 64^3 block of 1 mm voxels of the given grey.
CAnaDataqv* makeVolume(const char* name, bool withVoxels, WORD grey = 0) {
  auto* volume = new CAnaDataqv;
  volume->name = name;
  if (withVoxels) {
    auto* block = new WORD[size_t(kSide) * kSide * kSide];
    std::fill(block, block + size_t(kSide) * kSide * kSide, grey);
    volume->setVoxels(block, kSide, kSide, kSide);
    volume->spaceX = volume->spaceY = volume->spaceZ = 1.0;
  }
  return volume;
}

bool visible(const CWnd* w) { return w && w->GetSafeHwnd() && w->IsWindowVisible(); }

struct MSI3DViewerCommands : ::testing::Test {
  void SetUp() override {
    volume = makeVolume("T1", true, 300);
    ASSERT_EQ(volumes.addAnaData(-1, volume), 1);
  }
  void TearDown() override { face.reset(); }
  // The window as the program opens it, on the dataset list given (the fixture's by default).
  D* open(CArrayMEDataSetqv* list, CFaceAnaDataqv* structural) {
    CDialog* shown = face->showDlgMSI3DView(list, structural, nullptr, nullptr);
    EXPECT_NE(shown, nullptr);
    return static_cast<D*>(shown);
  }
  D* open() { return open(&data.list, &volumes); }
  void command(D* dlg, UINT id) { dlg->SendMessage(WM_COMMAND, id, 0); }
  const CDatasetDisplay& display() const { return data.data->getDisplaySettings(); }

  testsupport::MessageBoxRecorder boxes;
  sensortest::DatasetList data;
  CFaceAnaDataqv volumes;
  CAnaDataqv* volume = nullptr;  // owned by the list
  std::unique_ptr<CMSI3DViewFaceqv> face = std::make_unique<CMSI3DViewFaceqv>();
};

// One switch command: the state it turns over, and whether it needs a dataset with a trial.
struct SwitchCase {
  UINT id;
  const char* what;
  bool needsTrial;
  std::function<int(D&, CMEGDataqv&, CFaceAnaDataqv&)> state;
};

std::vector<SwitchCase> switchCases() {
  return {
      {2343, "show electrodes", true,
       [](D&, CMEGDataqv& m, CFaceAnaDataqv&) { return m.getDisplaySettings().electrodes.showElectrodes; }},
      {2344, "show electrodes active", true,
       [](D&, CMEGDataqv& data, CFaceAnaDataqv&) { return data.getDisplaySettings().electrodes.showActiveElectrodes; }},
      {2349, "electrode fiducials", true,
       [](D&, CMEGDataqv& m, CFaceAnaDataqv&) { return m.getFidWorkEeg()->showFids; }},
      {2356, "show SEEG probes", true,
       [](D&, CMEGDataqv& m, CFaceAnaDataqv&) { return m.getDisplaySettings().electrodes.showSeegProbes; }},
      {2357, "show SEEG probes active", true,
       [](D&, CMEGDataqv& m, CFaceAnaDataqv&) { return m.getDisplaySettings().electrodes.seegFlag; }},
      {2361, "show SEEG contacts", true,
       [](D&, CMEGDataqv& m, CFaceAnaDataqv&) { return m.getDisplaySettings().electrodes.showSeegContacts; }},
      {2615, "sensor fiducials", true, [](D&, CMEGDataqv& m, CFaceAnaDataqv&) { return m.getFidWorkMeg()->showFids; }},
      {2611, "show sensors active", true,
       [](D&, CMEGDataqv& m, CFaceAnaDataqv&) { return m.getDisplaySettings().sensors.showActiveSensors; }},
      {2624, "show sensor orientation", true,
       [](D&, CMEGDataqv& m, CFaceAnaDataqv&) { return m.getDisplaySettings().kept.afterSensorSwitches[1]; }},
      {2672, "reference sensors", false,
       [](D& d, CMEGDataqv&, CFaceAnaDataqv&) { return int(d.m_view.m_iAllMegChnl); }},
      {2673, "all coils", false, [](D& d, CMEGDataqv&, CFaceAnaDataqv&) { return int(d.m_view.m_iShowAllCoils); }},
      {2617, "show structural images", false,
       [](D& d, CMEGDataqv&, CFaceAnaDataqv&) { return int(d.m_view.m_iShowStructural); }},
      {2621, "image selector", false, [](D&, CMEGDataqv&, CFaceAnaDataqv& l) { return int(l.selector.m_bShown); }},
      {2619, "image fiducials", false,
       [](D&, CMEGDataqv&, CFaceAnaDataqv& l) { return l.getAnaData(-1)->getFiducialPtsMm()->showFids; }},
      {2718, "show all visible volumes", false,
       [](D&, CMEGDataqv&, CFaceAnaDataqv& l) { return int(CFaceMsiRnd8Show3D::showAllSwitch(l)); }},
  };
}

TEST_F(MSI3DViewerCommands, EachSwitchCommandTurnsItsSwitchOverAndASecondRestoresIt) {
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  for (const SwitchCase& c : switchCases()) {
    const int before = c.state(*dlg, *data.data, volumes);
    command(dlg, c.id);
    EXPECT_EQ(c.state(*dlg, *data.data, volumes), before ? 0 : 1) << c.id << " " << c.what;
    command(dlg, c.id);
    EXPECT_EQ(c.state(*dlg, *data.data, volumes), before) << c.id << " " << c.what;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

// Every switch with a check mark on the menu bar: after each turn the opened popups mark it
// exactly when it is on ("Show Image Current..." when not all visible volumes are shown).
TEST_F(MSI3DViewerCommands, TheMenuChecksFollowEachSwitchBothWays) {
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  CMenu* bar = dlg->GetMenu();
  ASSERT_NE(bar, nullptr);
  auto marked = [&](UINT id) {
    for (int i = 0; i < bar->GetMenuItemCount(); ++i) {
      CMenu* popup = bar->GetSubMenu(i);
      if (!popup || popup->GetMenuState(id, MF_BYCOMMAND) == UINT(-1)) continue;
      dlg->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), i);
      return (popup->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    ADD_FAILURE() << id << " is on no popup";
    return false;
  };
  const UINT withMarks[] = {2343, 2344, 2356, 2357, 2361, 2608, 2611, 2615, 2617, 2619, 2621, 2718};
  for (const SwitchCase& c : switchCases()) {
    if (std::find(std::begin(withMarks), std::end(withMarks), c.id) == std::end(withMarks)) continue;
    for (int turn = 0; turn < 2; ++turn) {
      command(dlg, c.id);
      const bool on = c.state(*dlg, *data.data, volumes) != 0;
      EXPECT_EQ(marked(c.id), c.id == 2718 ? !on : on) << c.id << " " << c.what << " turn " << turn;
    }
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MSI3DViewerCommands, WithoutATrialTheDatasetSwitchesStayAndTheViewsOwnStillTurn) {
  CArrayMEDataSetqv noData;  // the list has no current dataset
  D* dlg = open(&noData, &volumes);
  ASSERT_NE(dlg, nullptr);
  for (const SwitchCase& c : switchCases()) {
    const int before = c.state(*dlg, *data.data, volumes);
    command(dlg, c.id);
    EXPECT_EQ(c.state(*dlg, *data.data, volumes), c.needsTrial ? before : (before ? 0 : 1)) << c.id << " " << c.what;
    command(dlg, c.id);
  }
  EXPECT_EQ(boxes.count(), 0u);
  // The "Sns" box has nothing to write to and says so.
  testsupport::clickButton(*dlg, D::IDC_SHOW_SNS);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().toUtf8(), "No MEG data!?");
  face.reset();
}

// Without a trial the source wave network export finds nothing to save, even when the view
// still points at the network of a trial shown before.
TEST_F(MSI3DViewerCommands, SourceWaveNetworkExportWithoutATrialSavesNothing) {
  CArrayMEDataSetqv noData;  // the list has no current dataset
  D* dlg = open(&noData, &volumes);
  ASSERT_NE(dlg, nullptr);
  CSrcCohFaceqv earlier;  // stands for the network of a trial no longer current
  dlg->m_view.m_pSrcCohFace = &earlier;
  testsupport::FileDialogScript files;
  command(dlg, D::ID_EXPORT_WAVE_NETWORK);
  EXPECT_TRUE(files.requests().empty()) << "no save dialog";
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().toUtf8(), "No source wave network to export?!");
  dlg->m_view.m_pSrcCohFace = nullptr;
  face.reset();
}

TEST_F(MSI3DViewerCommands, TheSensorBoxIsTheDatasetsSwitchAndTheElectrodeBoxNone) {
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  // The "Elct" box holds no switch: choosing it leaves the dataset's show-electrodes switch;
  // the menu command turns that over.
  const int electrodes = display().electrodes.showElectrodes;
  for (int state : {1, 0}) {
    testsupport::setChecked(*dlg, D::IDC_SHOW_ELCT, state);
    EXPECT_EQ(display().electrodes.showElectrodes, electrodes) << state;
  }
  command(dlg, 2343);
  EXPECT_EQ(display().electrodes.showElectrodes, electrodes ? 0 : 1);

  testsupport::setChecked(*dlg, D::IDC_SHOW_SNS, 0);
  EXPECT_EQ(display().sensors.showSensors, 0);
  // "Show Sensors" reads the boxes and shows them again: the "Sns" box's state is the switch,
  // which the command does not turn over.
  dlg->CheckDlgButton(D::IDC_SHOW_SNS, 1);
  command(dlg, 2608);
  EXPECT_EQ(display().sensors.showSensors, 1);
  EXPECT_EQ(testsupport::checkOf(*dlg, D::IDC_SHOW_SNS), 1);
  command(dlg, 2608);
  EXPECT_EQ(display().sensors.showSensors, 1);
  EXPECT_EQ(testsupport::checkOf(*dlg, D::IDC_SHOW_SNS), 1);
  // The view's own "Show Sensors" exchanges data with the window: the box's state reaches the
  // dataset and is shown again, and the switch is not turned.
  dlg->CheckDlgButton(D::IDC_SHOW_SNS, 0);
  for (int round = 0; round < 2; ++round) {
    dlg->m_view.SendMessage(WM_COMMAND, WPARAM(2608), 0);
    EXPECT_EQ(display().sensors.showSensors, 0) << round;
    EXPECT_EQ(testsupport::checkOf(*dlg, D::IDC_SHOW_SNS), 0) << round;
  }

  // "Show Image" turns the view's structural switch over and the "MRI" box follows.
  ASSERT_EQ(testsupport::checkOf(*dlg, D::IDC_SHOW_MRI), 1);
  command(dlg, 2617);
  EXPECT_EQ(dlg->m_view.m_iShowStructural, 0);
  EXPECT_EQ(testsupport::checkOf(*dlg, D::IDC_SHOW_MRI), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MSI3DViewerCommands, ModeCommandsSetTheViewsPointerMode) {
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  const struct {
    UINT id;
    int mode;
  } cases[] = {{2640, 408}, {2638, 409}, {2634, 407}, {2636, 406}, {2616, 404},
               {2618, 405}, {2623, 717}, {2656, 718}, {2666, 800}, {2669, 801}};
  for (const auto& c : cases) {
    dlg->m_view.m_iMouseMode = 301;
    command(dlg, c.id);
    EXPECT_EQ(dlg->m_view.m_iMouseMode, c.mode) << c.id;
  }
}

TEST_F(MSI3DViewerCommands, TheStructuralDialogsOpenOnTheVolumeListWithTheirCallbacks) {
  CAnaDatProcessqv processor;
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  dlg->m_view.m_pAnaDatProcess = &processor;

  // "MRI Data" opens the manager with no callback, "Image Manager" with the view's refresh.
  testsupport::clickButton(*dlg, D::IDC_MRI_DATA);
  ASSERT_TRUE(visible(volumes.dlgManager));
  EXPECT_EQ(volumes.dlgManager->ownerWnd, dlg);
  EXPECT_EQ(volumes.dlgManager->onChanged, nullptr);
  command(dlg, 2670);
  EXPECT_EQ(volumes.dlgManager->onChanged, dlg->m_view.m_cbfRefresh);
  ASSERT_NE(dlg->m_view.m_cbfRefresh, nullptr);

  // "3D Setup" (menu and button) opens the surface render settings.
  testsupport::clickButton(*dlg, D::IDC_3D_SETUP);
  ASSERT_TRUE(visible(dlg->m_view.m_faceMsiRnd.m_pDlgSettings));
  dlg->m_view.m_faceMsiRnd.m_pDlgSettings->ShowWindow(SW_HIDE);
  command(dlg, 2649);
  EXPECT_TRUE(visible(dlg->m_view.m_faceMsiRnd.m_pDlgSettings));

  // "MRI View" and "3D View Settings" open the list's view settings.
  testsupport::clickButton(*dlg, D::IDC_MRI_VIEW);
  ASSERT_TRUE(visible(volumes.dlgViewCtl));
  volumes.dlgViewCtl->ShowWindow(SW_HIDE);
  command(dlg, 2620);
  EXPECT_TRUE(visible(volumes.dlgViewCtl));

  // The "SEEG" button opens the structural selector, not the SEEG probe manager.
  testsupport::clickButton(*dlg, D::IDC_SEEG);
  EXPECT_TRUE(visible(volumes.dlg3DSelect));
  EXPECT_EQ(data.data->m_pDlgSeegProbeManager, nullptr);
  command(dlg, 2358);
  EXPECT_TRUE(visible(data.data->m_pDlgSeegProbeManager));

  command(dlg, 2665);
  EXPECT_TRUE(visible(volumes.dlgDrawOption));

  // The coordinate dialogs get the current volume.
  command(dlg, 2700);
  EXPECT_EQ(processor.anaData, volume);
  EXPECT_TRUE(visible(processor.dlgXYZTransform));
  processor.anaData = nullptr;
  command(dlg, 2705);
  EXPECT_EQ(processor.anaData, volume);
  EXPECT_TRUE(visible(processor.dlg3DPtSpace));
  EXPECT_EQ(boxes.count(), 0u);
  face.reset();
}

TEST_F(MSI3DViewerCommands, SegmentationOpensTheViewsOwnToolAndRegistersTheViewNotTheWindow) {
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  ASSERT_EQ(dlg->m_view.m_pSegmentFace, nullptr);
  command(dlg, 2664);
  C3DSurfaceMakerqv* tool = dlg->m_view.m_pSegmentFace;
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(dlg->m_view.m_iSegmentFaceOwned, 1);
  EXPECT_TRUE(visible(tool->m_pDlgSegmentToolbar3D));
  EXPECT_EQ(volume->refresh3DSgmntCallback, dlg->m_view.m_cbfSegmentMode);
  EXPECT_EQ(volume->refreshViewersCallback, dlg->m_view.m_cbfRefresh);
  bool viewListed = false, windowListed = false;
  for (INT_PTR i = 0; i < volume->viewers3D.GetSize(); ++i) {
    viewListed |= volume->viewers3D.GetAt(i) == &dlg->m_view;
    windowListed |= volume->viewers3D.GetAt(i) == static_cast<CWnd*>(dlg);
  }
  EXPECT_TRUE(viewListed);
  EXPECT_FALSE(windowListed);

  command(dlg, 2667);
  EXPECT_EQ(dlg->m_view.m_pSegmentFace, tool);  // the same tool
  EXPECT_TRUE(visible(tool->m_pDlg3DPick));
  command(dlg, 2661);
  EXPECT_TRUE(visible(tool->m_pDlgSegmentMainWnd[0]));
  // Once the window is gone the volume lists no view of it.
  face.reset();
  EXPECT_EQ(volume->viewers3D.GetSize(), 0);
}

TEST_F(MSI3DViewerCommands, WithoutAVolumeListTheStructuralCommandsDoNothing) {
  D* dlg = open(&data.list, nullptr);
  ASSERT_NE(dlg, nullptr);
  for (UINT id : {2670u, 2620u, 2654u, 2621u, 2619u, 2665u, 2661u, 2663u, 2664u, 2667u, 2696u, 2697u, 2698u, 2718u})
    command(dlg, id);
  testsupport::clickButton(*dlg, D::IDC_MRI_DATA);
  EXPECT_EQ(dlg->m_view.m_pSegmentFace, nullptr);
  EXPECT_EQ(boxes.count(), 0u);
  // The lists that need a volume say so.
  testsupport::chooseItem(*dlg, D::IDC_MARK_FILTER, 1);
  testsupport::chooseItem(*dlg, D::IDC_SELECT_VIEW, 1);
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0].toUtf8(), "No MRI/CT data?!");
  EXPECT_EQ(boxes.texts()[1].toUtf8(), "No MRI/CT data?!");
}

TEST_F(MSI3DViewerCommands, TheMriBoxWarnsOfAVolumeWithoutImageData) {
  auto* empty = makeVolume("no voxels", false);
  ASSERT_GT(volumes.addAnaData(-1, empty), 0);
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  struct Case {
    int current;
    int box;
    size_t messages;
  };
  // Shown and empty: the message; shown with voxels, or not shown: none. Each case turns the
  // box over, as a click does.
  ASSERT_EQ(testsupport::checkOf(*dlg, D::IDC_SHOW_MRI), 1);
  for (const Case c : {Case{1, 0, 0}, Case{1, 1, 1}, Case{0, 0, 0}, Case{0, 1, 0}}) {
    boxes.clear();
    volumes.setCurrentVolumeItem(c.current);
    testsupport::setChecked(*dlg, D::IDC_SHOW_MRI, c.box);
    EXPECT_EQ(dlg->m_view.m_iShowStructural, c.box);
    ASSERT_EQ(boxes.count(), c.messages) << c.current << " " << c.box;
    if (c.messages) {
      EXPECT_EQ(boxes.last().toUtf8(), "No MRI or other structural image data!?");
    }
  }
  face.reset();
}

TEST_F(MSI3DViewerCommands, TheStructuralListsChangeTheCurrentVolumeItsMarksAndItsSelectMode) {
  ASSERT_GT(volumes.addAnaData(-1, makeVolume("CT", true, 0)), 0);
  ASSERT_GT(volumes.addAnaData(-1, makeVolume("T2", true, 0)), 0);
  volumes.setCurrentVolumeItem(0);
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  ASSERT_EQ(testsupport::itemsOf(*dlg, D::IDC_VOLUMES).size(), 3u);

  testsupport::chooseItem(*dlg, D::IDC_VOLUMES, 2);
  EXPECT_EQ(volumes.getCurrentAnaDataID(), 2);
  EXPECT_EQ(dlg->m_view.m_pAnaData, volumes.getAnaData(2));
  ASSERT_TRUE(visible(volumes.dlgManager));
  EXPECT_EQ(volumes.dlgManager->ownerWnd, nullptr);

  testsupport::chooseItem(*dlg, D::IDC_MARK_FILTER, 5);
  EXPECT_EQ(volumes.getAnaData(2)->mkComponents, 105);
  EXPECT_EQ(volumes.getAnaData(0)->mkComponents, volume->mkComponents);
  for (int mode : {1, 2, 0}) {
    testsupport::chooseItem(*dlg, D::IDC_SELECT_VIEW, mode);
    EXPECT_EQ(volumes.getAnaData(2)->selectorViewMode, mode);
  }
  // The select commands set the current volume's mode.
  const struct {
    UINT id;
    int mode;
  } selects[] = {{2698, 1}, {2697, 2}, {2696, 0}};
  for (const auto& s : selects) {
    command(dlg, s.id);
    EXPECT_EQ(volumes.getAnaData(2)->selectorViewMode, s.mode) << s.id;
  }

  // While all visible volumes are shown the one entry stands for all: no volume becomes current.
  command(dlg, 2718);
  ASSERT_EQ(testsupport::itemsOf(*dlg, D::IDC_VOLUMES).size(), 1u);
  EXPECT_EQ(testsupport::itemsOf(*dlg, D::IDC_VOLUMES)[0].toUtf8(), "Show All Visible");
  testsupport::chooseItem(*dlg, D::IDC_VOLUMES, 0);
  EXPECT_EQ(volumes.getCurrentAnaDataID(), 2);
  EXPECT_EQ(boxes.count(), 0u);
  face.reset();
}

TEST_F(MSI3DViewerCommands, ShowImageCurrentAppliesTheSliceAndJoinsTheSourceSettings) {
  CFaceVolumSourceImageqv* sources = data.data->getMDTrial(0)->getVolumeSrcFaceqv(true);
  auto* image = new CVolumSourcImagqv;
  ASSERT_EQ(image->setSamTimVxlData(3, 1, 1, 1, 1, new double[3]()), 1);
  ASSERT_EQ(sources->addSam3Dqv(image, false), 1);
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  sources->imgSettingDlgs.remove(dlg, true);
  ASSERT_EQ(sources->imgSettingDlgs.size(), 0);
  dlg->SetDlgItemInt(D::IDC_SLICE, 2);
  command(dlg, 2718);
  EXPECT_EQ(image->getTimeSliceID(), 2);
  ASSERT_EQ(sources->imgSettingDlgs.size(), 1);
  EXPECT_EQ(sources->imgSettingDlgs.at(0), dlg);
  EXPECT_EQ(CFaceMsiRnd8Show3D::showAllSwitch(volumes), 1);
  face.reset();
}

TEST_F(MSI3DViewerCommands, TheSensorAndFiducialSetupsRunAsModalDialogs) {
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  testsupport::DialogScript script;
  script.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
  script.then([](CDialog& d) { testsupport::clickButton(d, IDCANCEL); });
  testsupport::clickButton(*dlg, D::IDC_SENSORS);
  command(dlg, 2350);
  ASSERT_EQ(script.runs(), 2);
  EXPECT_EQ(script.unfinished(), 0);
  EXPECT_EQ(script.captions()[0].toUtf8(), "Sensor Coils 3D Settings");
  EXPECT_EQ(script.captions()[1].toUtf8(), "Setup Fiducial Point");
  // Without a trial the fiducial setup does not open.
  CArrayMEDataSetqv noData;
  open(&noData, &volumes);
  command(dlg, 2350);
  EXPECT_EQ(script.runs(), 2);
  face.reset();
}

}  // namespace
