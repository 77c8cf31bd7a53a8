// The document's own commands, its virtual-channel and processing layers and its callbacks,
// and the main frame's hand-over of new datasets and its background import, driven offscreen.
#include "source/volume_source_image/DlgSrcImagManager.h"
#include "app/SoravexDoc.h"
#include "analysis/ica_process/FaceIcaProcess.h"
#include "dataset/dialogs/DlgReSamplingMEGData.h"

#include "afx/File.h"
#include "afx/ProfileSettings.h"
#include "afxui/CmdUI.h"
#include "afxui/DC.h"
#include "afxui/DialogTemplate.h"
#include "afxui/DocTemplate.h"
#include "afxui/FrameInput.h"
#include "afxui/Ui.h"
#include "afxui/UserInput.h"
#include "afxui/WndClass.h"
#include "analysis/data_process/DlgAverager.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "app/AboutDlg.h"
#include "app/DlgMEGDataImporter.h"
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"
#include "testsupport/Json.h"
#include "testsupport/Mutate.h"
#include "app/tests/ProgramFixture.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/DlgVirtWaveManager.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"

#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <thread>

namespace {

// A dataset of `trials` trials of `channels` MEG channels of 200 samples, built in memory.
CMEGDataqv* memoryDataset(int trials, int channels = 3, const char* name = "mem") {
  auto* data = new CMEGDataqv();
  EXPECT_EQ(data->initMEGData(trials, channels, 200), 1);
  for (int t = 0; t < trials; ++t) {
    CMDTrialqv* trial = data->getMDTrial(t);
    for (int c = 0; c < channels; ++c) {
      CMDChannelqv* ch = trial->getChannel(c);
      ch->setChannelType(100);
      CString channelName;
      channelName.Format("MLC%02d", c + 1);
      ch->setChannelName(channelName, false);
      ch->_cleanTimeDataC(true);
      std::vector<double> samples(200, static_cast<double>(c + t));
      EXPECT_EQ(ch->addData(200, samples.data()), 200);
    }
    EXPECT_EQ(data->checkInitChnlParam(trial), 1);
  }
  data->getMEGRecordInfoqv()->sampleRate = 1000.0;
  data->setSessionName(CString(name));
  return data;
}

// The manager command of each virtual wave group, 1 to 9.
const UINT kWaveManagers[9] = {33010, 33081, 33084, 33088, 33092, 33096, 33100, 33104, 33108};

using programtest::Probe;

class DocLayersTest : public programtest::ProgramFixture {
 protected:
  // These tests name the document's own file; the dataset-folder switch has its own test.
  void SetUp() override { start(false); }
  CSoravexDocqv* activeDoc() { return main().activeDocument(); }
  // A new document window (saved nowhere: the tests answer no question).
  CSoravexDocqv* newDocument() {
    app->OnFileNew();
    afxui::processEvents();
    return activeDoc();
  }
};

TEST_F(DocLayersTest, CommandsAreOnOnlyWhenTheirDataIsThere) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  struct Case {
    UINT id;
    bool empty, oneTrial, twoTrials;
  };
  const Case cases[] = {
      {184, false, true, true},      // Single
      {185, false, true, true},      // Multiple
      {171, false, true, true},      // Delete Trial
      {172, false, true, true},      // Delete Session
      {150, true, true, true},       // Normalize
      {300, true, true, true},       // Update Combo Box...
      {359, false, true, true},      // Select-Cut Settings
      {357, false, true, true},      // Re-Sampling
      {160, false, true, true},      // Average Trials
      {33023, false, false, true},   // Combine Trials needs two trials
      {33024, false, true, true},    // Cut Data to Trials
      {33017, false, true, true},    // Trial Manager
      {364, false, true, true},      // Multi-Trial Operator
      {278, false, true, true},      // Update All Virtual Channels
      {273, false, true, true},      // Add Virtual MEG Sensor... (no action)
      {277, false, true, true},      // Edit Virtual Sensor... (no action)
      {280, true, true, true},       // Set All Virtual Sensor visible: always on
      {276, false, false, false},    // a wave group's show: no wave set in the trial
      {33073, false, false, false},  // and its analysis
      {33109, false, false, false},
      {33010, false, false, false},  // a group's manager
      {33111, false, false, false},  // the package's manager
      {340, false, false, false},    // the wave coherence maker needs the first wave set
      {274, false, true, true},      // the virtual wave makers need a current dataset
      {33056, false, true, true},
      {338, false, true, true},      // the virtual spectrum maker needs a current trial
      // "Forward Simulation..." has no action and is always on.
      {191, true, true, true},
  };
  for (const Case& c : cases) EXPECT_EQ(enabled(c.id), c.empty) << "empty document, " << c.id;
  doc->addNewDataset(memoryDataset(1));
  for (const Case& c : cases) EXPECT_EQ(enabled(c.id), c.oneTrial) << "one trial, " << c.id;
  doc->addNewDataset(memoryDataset(2));
  for (const Case& c : cases) EXPECT_EQ(enabled(c.id), c.twoTrials) << "two trials, " << c.id;
  // The check marks follow the choice of Single and Multiple.
  EXPECT_TRUE(probe(184).checked);
  EXPECT_FALSE(probe(185).checked);
  ASSERT_TRUE(main().OnCmdMsg(185, 0, nullptr, nullptr));
  EXPECT_EQ(doc->m_nDrawDatasets, 8);
  EXPECT_FALSE(probe(184).checked);
  EXPECT_TRUE(probe(185).checked);
}

TEST_F(DocLayersTest, AWaveSetInTheTrialTurnsOnItsGroupOnly) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  doc->addNewDataset(memoryDataset(1));
  CMDTrialqv* trial = doc->getCurrentData()->getTrialqv(-1);
  ASSERT_TRUE(trial);
  ASSERT_TRUE(trial->getFaceVirtChnlWave(0, 1));
  ASSERT_TRUE(trial->getFaceVirtChnlWave(1, 1));
  ASSERT_TRUE(trial->getFaceVirtChnlWave(2, 1));
  // Groups 1 to 3 exist, 4 to 9 do not; the manager, show and analysis of a group follow its set.
  const UINT shows[9] = {276, 33082, 33085, 33089, 33093, 33097, 33101, 33105, 33109};
  const UINT analyses[9] = {33073, 33083, 33086, 33090, 33094, 33098, 33102, 33106, 33110};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(enabled(kWaveManagers[k]), k < 3) << kWaveManagers[k];
    EXPECT_EQ(enabled(shows[k]), k < 3) << shows[k];
    EXPECT_EQ(enabled(analyses[k]), k < 3) << analyses[k];
  }
  // Showing group 3 by its analysis command makes group 3's display, once.
  ASSERT_TRUE(main().OnCmdMsg(33086, 0, nullptr, nullptr));
  ASSERT_TRUE(main().OnCmdMsg(33085, 0, nullptr, nullptr));
  EXPECT_EQ(CSoravexDoc01VirtualChnl::waveGroupOf(33086), 3);
  EXPECT_EQ(CSoravexDoc01VirtualChnl::waveGroupOf(33084), 0);
}

TEST_F(DocLayersTest, WaveManagersOpenTheWindowOfTheirOwnSet) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  // No dataset, then a trial without sets: every manager is off, and reached anyway does nothing.
  for (int step = 0; step < 2; ++step) {
    if (step == 1) doc->addNewDataset(memoryDataset(1));
    EXPECT_FALSE(enabled(33111)) << "step " << step;
    for (UINT id : kWaveManagers) {
      EXPECT_FALSE(enabled(id)) << "step " << step << ", " << id;
      EXPECT_TRUE(main().OnCmdMsg(id, 0, nullptr, nullptr)) << id;
    }
    EXPECT_TRUE(main().OnCmdMsg(33111, 0, nullptr, nullptr));
  }
  CMDTrialqv* trial = doc->getCurrentData()->getTrialqv(-1);
  ASSERT_TRUE(trial);
  CPkgFaceVirtChnlWaveqv* package = trial->getPkgFaceVirtChnlWave();
  EXPECT_EQ(trial->getTotalFaceVirtSnsWave(), 0) << "a command made a set";

  CFaceVirtChnlWaveqv* first = trial->getFaceVirtChnlWave(0, 1);
  CFaceVirtChnlWaveqv* second = trial->getFaceVirtChnlWave(1, 1);
  ASSERT_TRUE(first && second);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(enabled(kWaveManagers[k]), k < 2) << kWaveManagers[k];
  EXPECT_TRUE(enabled(33111));

  // Manager 2 opens the second set's window, bound to that set, and leaves the first set's alone.
  ASSERT_TRUE(main().OnCmdMsg(33081, 0, nullptr, nullptr));
  ASSERT_TRUE(second->managerDlg);
  EXPECT_TRUE(second->managerDlg->IsWindowVisible());
  EXPECT_EQ(second->managerDlg->waveList.virtWaveSet, second);
  EXPECT_EQ(first->managerDlg, nullptr);
  // Manager 1 opens the first set's; a second command brings the same window back.
  ASSERT_TRUE(main().OnCmdMsg(33010, 0, nullptr, nullptr));
  CDlgVirtWaveManager* opened = first->managerDlg;
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->waveList.virtWaveSet, first);
  opened->ShowWindow(SW_HIDE);
  ASSERT_TRUE(main().OnCmdMsg(33010, 0, nullptr, nullptr));
  EXPECT_EQ(first->managerDlg, opened);
  EXPECT_TRUE(opened->IsWindowVisible());
  // Manager 3 has no set: the command makes none.
  ASSERT_TRUE(main().OnCmdMsg(33084, 0, nullptr, nullptr));
  EXPECT_EQ(trial->getTotalFaceVirtSnsWave(), 2);

  // The group managers open the package's window on this trial's package.
  ASSERT_TRUE(main().OnCmdMsg(33111, 0, nullptr, nullptr));
  ASSERT_TRUE(package->managerDlg);
  EXPECT_TRUE(package->managerDlg->IsWindowVisible());
  EXPECT_EQ(package->managerDlg->packageList.virtWavePackage, package);
  EXPECT_EQ(trial->getTotalFaceVirtSnsWave(), 2);

  // Once the sets are gone the items are off again.
  trial->cleanFaceVirtWave();
  EXPECT_FALSE(enabled(33111));
  for (UINT id : kWaveManagers) EXPECT_FALSE(enabled(id)) << id;
}

TEST_F(DocLayersTest, CallbacksActOnTheDocumentThatHandedThemOut) {
  CSoravexDocqv* a = activeDoc();
  ASSERT_TRUE(a);
  a->addNewDataset(memoryDataset(1, 3, "a"));
  CSoravexDocqv* b = newDocument();
  ASSERT_TRUE(b && b != a);
  b->addNewDataset(memoryDataset(1, 3, "b"));
  auto showA = a->m_cbShowTrialSample;
  auto channelsA = a->m_cbSetCurrentChannels;
  ASSERT_TRUE(showA && channelsA);
  EXPECT_NE(showA, b->m_cbShowTrialSample);
  // B is drawn and used after A handed its callbacks out.
  b->setDisplayCallbacks();
  b->setDataCallbacks();
  ASSERT_EQ(CSoravexDoc::lastCallbackDocument(), b);
  CMEGDrawqv* drawA = a->getShow2DFace()->getMegDrawqv();
  CMEGDrawqv* drawB = b->getShow2DFace()->getMegDrawqv();
  drawA->endSample = drawB->endSample = 20;
  const INT64 beforeB = drawB->beginSample;
  EXPECT_EQ(showA(0, 0, 150, false), 1);
  EXPECT_EQ(drawA->beginSample, 150);
  EXPECT_EQ(drawB->beginSample, beforeB);
  EXPECT_EQ(channelsA(2, 3), 1);

  // A callback kept after its document closed finds nothing to act on.
  a->OnCloseDocument();
  afxui::processEvents();
  EXPECT_EQ(showA(0, 0, 10, false), 0);
  EXPECT_EQ(channelsA(0, 1), 0);
  EXPECT_EQ(drawB->beginSample, beforeB);
  // Documents made since do not take the closed document's callbacks.
  CSoravexDocqv* c = newDocument();
  ASSERT_TRUE(c);
  EXPECT_NE(c->m_cbShowTrialSample, showA);
  EXPECT_EQ(showA(0, 0, 10, false), 0);
}

// The go-to-sample callback moves the window only while the dataset follows
// its marks, and then to the dataset's follow offset from the sample (an offset that would leave
// the sample off the page puts it at the page's begin), asking for the waveforms to be drawn
// again.
TEST_F(DocLayersTest, TheGoToSampleCallbackFollowsTheDatasetsSwitchAndOffset) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  doc->addNewDataset(memoryDataset(1, 3, "follow"));
  CMEGDataqv* data = doc->getCurrentData();
  CMEGDrawqv* draw = doc->getShow2DFace()->getMegDrawqv();
  ASSERT_EQ(draw->setDrawMEGData(doc->getDatasetList()), 1);
  const auto show = doc->m_cbShowTrialSample;
  ASSERT_TRUE(show);
  const struct {
    int follow;
    INT64 offset;
    INT64 sample;
    INT64 begin;  // where the window then begins
  } cases[] = {{1, 0, 150, 150},  {1, -20, 150, 130}, {1, -20, 15, 10}, {0, 0, 150, 10},
               {1, 10, 150, 150}, {1, -25, 150, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sample);
    wave2d::setSyncView(data, c.follow);
    wave2d::setSyncOffset(data, c.offset);
    wave2d::clearMainRedraw(data);
    draw->beginSample = 10;
    draw->endSample = 30;
    draw->ptsPerView = 21;
    EXPECT_EQ(show(0, 0, c.sample, false), 1);
    EXPECT_EQ(draw->beginSample, c.begin);
    EXPECT_EQ(wave2d::mainRedrawRequested(data) != 0, c.begin != 10);
  }
}

// The image imports make the volume list through the one operation that makes it once.
TEST_F(DocLayersTest, TheVolumeListIsMadeOnceForTheDocument) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->getAnatomyFace(), nullptr);
  EXPECT_EQ(doc->checkInitFaceAnaData(), 1);
  CFaceAnaDataqv* made = doc->getAnatomyFace();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(doc->checkInitFaceAnaData(), 1);
  EXPECT_EQ(doc->getAnatomyFace(), made);
  EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(DocLayersTest, NewDatasetsReachTheirDocumentThroughTheCallbacks) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  doc->addNewDataset(memoryDataset(2, 3, "source"));
  ASSERT_TRUE(doc->m_cbNewDocumentAndSave && doc->m_cbAddDatasetsToDocument && doc->m_cbTakeDatasets);
  // A library asks for a new document, then hands its datasets to it. Nothing is asked or
  // written: the new document keeps its trial files in its working folder until it is saved.
  CDocument* made = doc->m_cbNewDocumentAndSave();
  auto* target = dynamic_cast<CSoravexDocqv*>(made);
  ASSERT_TRUE(target && target != doc);
  EXPECT_TRUE(target->GetPathName().IsEmpty());
  EXPECT_TRUE(target->workingFolder().isMade());
  EXPECT_TRUE(files.requests().empty());
  CPtrArray results;
  results.Add(memoryDataset(1, 3, "r1"));
  results.Add(nullptr);
  results.Add(memoryDataset(1, 3, "r2"));
  // A refused hand-over (no document) says so and leaves the datasets with the caller.
  EXPECT_EQ(doc->m_cbAddDatasetsToDocument(&results, nullptr), 0);
  EXPECT_EQ(results.GetSize(), 3);
  EXPECT_EQ(doc->m_cbAddDatasetsToDocument(&results, target), 1) << "the caller must not delete them";
  EXPECT_EQ(results.GetSize(), 0);
  ASSERT_TRUE(target->getDatasetList());
  EXPECT_EQ(target->getDatasetList()->getTotalDataset(), 2);
  EXPECT_EQ(target->getCurrentData()->getSessionName(), CString(u"r2"));
  EXPECT_TRUE(target->IsModified());  // for the user to save
  EXPECT_EQ(doc->getDatasetList()->getTotalDataset(), 1);

  // The trial operator's results go to a new document of their own.
  const int before = documentCount();
  CPtrArray taken;
  taken.Add(memoryDataset(1, 3, "t"));
  EXPECT_EQ(doc->m_cbTakeDatasets(&taken), 1);
  EXPECT_EQ(taken.GetSize(), 0);
  EXPECT_EQ(documentCount(), before + 1);
  CSoravexDocqv* newest = dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
  ASSERT_TRUE(newest && newest->getCurrentData());
  EXPECT_EQ(newest->getCurrentData()->getSessionName(), CString(u"t"));
}

TEST_F(DocLayersTest, SessionsAreDeletedAndAccumulatingNeedsMoreThanOneTrial) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  doc->addNewDataset(memoryDataset(1, 3, "only"));
  ASSERT_TRUE(main().OnCmdMsg(177, 0, nullptr, nullptr));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString(u"No data for accumulating!"));
  EXPECT_EQ(doc->getDatasetList()->getTotalDataset(), 1);
  // The current dataset is the one added last, whichever was current before.
  doc->addNewDataset(memoryDataset(1, 3, "second"));
  doc->selectSession(0);
  doc->addNewDataset(memoryDataset(1, 3, "third"));
  EXPECT_EQ(doc->getCurrentData()->getSessionName(), CString(u"third"));
  ASSERT_TRUE(main().OnCmdMsg(172, 0, nullptr, nullptr));
  EXPECT_EQ(doc->getDatasetList()->getTotalDataset(), 2);
  boxes.clear();
  ASSERT_TRUE(main().OnCmdMsg(171, 0, nullptr, nullptr));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString(u"It is not allowed to delete the current trial!"));
  EXPECT_EQ(doc->getDatasetList()->getTotalDataset(), 2);
}

// The dataset list drops down as wide as its widest name, the trial list at least as wide; the
// layout box selects the overlay type the drawer keeps.
TEST_F(DocLayersTest, TheDisplayToolbarsListsShowTheirWidestNameAndTheLayoutBoxTheStoredOverlay) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  const CString name(u"a dataset whose name is far wider than the box that lists it");
  doc->addNewDataset(memoryDataset(2, 3, "short"));
  doc->getCurrentData()->setSessionName(name);
  main().refreshDisplayBar(doc, TRUE);
  CComboBox& datasets = main().m_boxes[0];
  CComboBox& trials = main().m_boxes[1];
  int nameWidth = 0;
  {
    CClientDC dc(&datasets);
    CFont* old = dc.SelectObject(datasets.GetFont());
    nameWidth = dc.GetTextExtent(name).cx;
    dc.SelectObject(old);
  }
  CRect box;
  datasets.GetWindowRect(&box);
  ASSERT_GT(nameWidth, box.Width()) << "the name must not fit the box";
  const int edges = 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_GT(datasets.GetDroppedWidth(), nameWidth + edges);
  EXPECT_GE(trials.GetDroppedWidth(), datasets.GetDroppedWidth());

  CMEGShow2DFaceqv* show = doc->getShow2DFace();
  ASSERT_TRUE(show);
  show->setDisplayMode(0);
  const char16_t* const entries[] = {u"All", u"Two Sides", u"Four Regions"};
  for (int type = 0; type < 3; ++type) {
    show->getMegDrawqv()->setOverlayType(type);
    main().refreshDisplayBar(doc, TRUE);
    CString shown;
    main().m_boxes[4].GetLBText(main().m_boxes[4].GetCurSel(), shown);
    EXPECT_EQ(shown, CString(entries[type])) << type;
  }
}

// A document without datasets has its display facade; once its last dataset is deleted it has
// none, and the display toolbar's mode, layout and group boxes keep what they held.
TEST_F(DocLayersTest, ADocumentWhoseDatasetsAreAllDeletedHasNoDisplayFacade) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  EXPECT_NE(doc->getShow2DFace(), nullptr);
  doc->addNewDataset(memoryDataset(1, 3, "only"));
  ASSERT_NE(doc->getShow2DFace(), nullptr);
  main().refreshDisplayBar(doc, TRUE);
  const int modes = main().m_boxes[3].GetCount(), groups = main().m_boxes[5].GetCount();
  ASSERT_EQ(modes, 2);
  ASSERT_EQ(groups, 9);
  ASSERT_TRUE(main().OnCmdMsg(172, 0, nullptr, nullptr));
  ASSERT_TRUE(doc->getDatasetList());
  EXPECT_EQ(doc->getDatasetList()->getTotalDataset(), 0);
  EXPECT_EQ(doc->getShow2DFace(), nullptr);
  EXPECT_EQ(main().m_boxes[0].GetCount(), 0);
  EXPECT_EQ(main().m_boxes[3].GetCount(), modes);
  EXPECT_EQ(main().m_boxes[5].GetCount(), groups);
  // A dataset added again brings the facade back.
  doc->addNewDataset(memoryDataset(1, 3, "again"));
  EXPECT_NE(doc->getShow2DFace(), nullptr);
}

namespace {

// A shown window that counts its paints.
class CPaintCounter : public CDialog {
 public:
  CPaintCounter() : CDialog(afxui::DialogTemplate{.id = 0, .caption = "Slices", .cx = 80, .cy = 40, .controls = {}}) {}
  int paints = 0;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintCounter, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

}  // namespace

// "Update All Virtual Channels" repaints the 2D viewers of the document's volumes, not only its
// first view.
TEST_F(DocLayersTest, UpdatingTheVirtualChannelsRepaintsTheVolumesViewers) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  doc->addNewDataset(memoryDataset(1));
  ASSERT_TRUE(doc->getCurrentData()->getTrialqv(-1));
  ASSERT_EQ(doc->checkInitFaceAnaData(), 1);
  auto* volume = new CAnaDataqv;
  ASSERT_TRUE(doc->getAnatomyFace()->addAnaData(-1, volume));
  CPaintCounter viewer;
  ASSERT_TRUE(viewer.Create(0u));
  viewer.ShowWindow(SW_SHOW);
  volume->viewerAnalyz2DAdd(&viewer);
  testsupport::pumpUntil([] { return false; }, 50);
  const int before = viewer.paints;
  ASSERT_TRUE(enabled(278));
  ASSERT_TRUE(command(278));
  EXPECT_TRUE(testsupport::pumpUntil([&] { return viewer.paints > before; }));
  volume->viewerAnalyz2DRemove(&viewer, false);
}

TEST_F(DocLayersTest, SelectCutSettingsShowsTheMarksSelectedForMoving) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  doc->addNewDataset(memoryDataset(1));
  ASSERT_NE(doc->getCurrentData()->getMarkLineType(), 6);
  ASSERT_TRUE(main().OnCmdMsg(359, 0, nullptr, nullptr));
  EXPECT_EQ(doc->getCurrentData()->getMarkLineType(), 6);
  EXPECT_TRUE(doc->getDataEditFace()->cutSelectDialog);
  // Averaging opens its window for the document's datasets.
  ASSERT_TRUE(main().OnCmdMsg(160, 0, nullptr, nullptr));
  EXPECT_TRUE(doc->getDataProcFace()->dlgAverager);
}

TEST_F(DocLayersTest, TheBackgroundImportMakesOneDocumentPerSuccessOnThisThread) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  const CString meg4((testsupport::testDataDir() + "/ctf/somMDYO-18av.ds/somMDYO-18av.meg4").c_str());
  static std::thread::id endedOn;
  static int endedTaken = -1;
  endedOn = std::thread::id();
  main().m_pfnImportEnded = [](int taken) {
    endedOn = std::this_thread::get_id();
    endedTaken = taken;
  };
  const int before = documentCount();
  for (int round = 1; round <= 2; ++round) {
    // Nothing is asked: the read goes into a working folder that the new document takes over.
    ASSERT_EQ(main().startImportWithMarkers(meg4, nullptr), 1);
    // One import at a time.
    EXPECT_EQ(main().startImportSelectSample(meg4, 0, 10), 0);
    EXPECT_TRUE(main().isImporting());
    main().waitForImport();
    afxui::processEvents();
    EXPECT_EQ(endedOn, std::this_thread::get_id());
    EXPECT_EQ(endedTaken, 1) << (boxes.count() ? boxes.last().toUtf8() : std::string());
    // A new document every time, even with documents open.
    EXPECT_EQ(documentCount(), before + round);
    auto* doc = dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
    ASSERT_TRUE(doc && doc->getCurrentData());
    EXPECT_GT(doc->getCurrentData()->getTotalChannel(0), 0);
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(doc->GetTitle(), CString(u"somMDYO-18av.meg"));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->workingFolder().holds(doc->getCurrentData()->getTrialFilePath(0)));
    EXPECT_FALSE(CFile::Exists(doc->getCurrentData()->getTrialFilePath(0)));  // written at Save
    EXPECT_TRUE(files.requests().empty());
    for (const CString& t : boxes.texts()) ADD_FAILURE() << t.toUtf8();
  }
  // A read that fails adds nothing, makes no document and leaves no working folder.
  namespace fs = std::filesystem;
  auto workingFolders = [] {
    int n = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(CWorkingFolder::root().toUtf8(), ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
      n += it.depth() == 1;
    return n;
  };
  const int folders = workingFolders();
  endedTaken = -1;
  ASSERT_EQ(main().startImportWithMarkers(tmp.file("missing.meg4"), nullptr), 1);
  main().waitForImport();
  afxui::processEvents();
  EXPECT_EQ(endedTaken, 0);
  EXPECT_EQ(documentCount(), before + 2);
  EXPECT_EQ(workingFolders(), folders);
  main().m_pfnImportEnded = nullptr;
}

}  // namespace

namespace {

// A volume list file of `count` empty volumes written at path.
void writeVolumeList(testsupport::FileDialogScript& files, const CString& path, int count) {
  CFaceAnaDataqv list;
  for (int i = 0; i < count; ++i) ASSERT_TRUE(list.addAnaData(-1, new CAnaDataqv));
  files.choose(path);
  ASSERT_EQ(list.saveFaceAnaData(), 1);
}

TEST_F(DocLayersTest, ImagesAndVolumeListsOpenByTheirFinalExtensionAndAFailedReadKeepsTheVolumes) {
  struct Case {
    const char* name;
    bool image;
  } names[] = {{"head.bmp", true},  {"HEAD.JPG", true},          {"t1.img", true},         {"scan.dcm", true},
               {"vol.M3D", false},  {"head.vhdr", false},        {"notes.dcm.xyz", false}, {"x.hdr", true},
               {"head.mri", true}};
  for (const Case& c : names)
    EXPECT_EQ(CSoravexDoc09FileA::isImageFileName(CString(c.name)), c.image) << c.name;

  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  const CString volumes = tmp.file("two.m3d");
  writeVolumeList(files, volumes, 2);
  ASSERT_TRUE(doc->importFile(volumes));
  ASSERT_TRUE(doc->getAnatomyFace());
  EXPECT_EQ(doc->getAnatomyFace()->getTotalVolumeItem(), 2);
  // An image the reader cannot read: the volumes loaded before stay, the new one goes.
  const std::string picture = tmp.path() + "/head.bmp";
  testsupport::writeFileBytes(picture, {'B', 'M', 0, 0});
  EXPECT_FALSE(doc->importFile(CString(picture.c_str())));
  ASSERT_TRUE(doc->getAnatomyFace());
  EXPECT_EQ(doc->getAnatomyFace()->getTotalVolumeItem(), 2);
  // A damaged volume list changes nothing either.
  const std::string damaged = tmp.path() + "/damaged.m3d";
  testsupport::writeFileBytes(damaged, {0xFF, 0xFE, 0xFF, 3, 'a', 0});
  EXPECT_FALSE(doc->importFile(CString(damaged.c_str())));
  EXPECT_EQ(doc->getAnatomyFace()->getTotalVolumeItem(), 2);

  // Dropped on the program with no document to add to, an image that cannot be read opens no
  // window; a volume list opens one.
  const int before = documentCount();
  app->m_pCurDoc = nullptr;
  EXPECT_EQ(app->openFileByExtension(CString(picture.c_str())), 1);
  afxui::processEvents();
  EXPECT_EQ(documentCount(), before);
  app->m_pCurDoc = nullptr;
  app->openFileByExtension(volumes);
  afxui::processEvents();
  EXPECT_EQ(documentCount(), before + 1);
  auto* opened = dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
  ASSERT_TRUE(opened && opened->getAnatomyFace());
  EXPECT_EQ(opened->getAnatomyFace()->getTotalVolumeItem(), 2);
}

namespace {
// A 4 x 2 24-bit BMP with a grey ramp (bottom row first, rows padded to 4 bytes).
std::vector<unsigned char> rampBmp() {
  const int w = 4, h = 2, row = w * 3, size = 54 + row * h;
  std::vector<unsigned char> b(size, 0);
  auto u32 = [&](int at, unsigned v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  u32(2, size);
  u32(10, 54);
  u32(14, 40);
  u32(18, w);
  u32(22, h);
  b[26] = 1;
  b[28] = 24;
  u32(34, row * h);
  for (int i = 0; i < w * h; ++i) b[54 + 3 * i] = b[55 + 3 * i] = b[56 + 3 * i] = static_cast<unsigned char>(30 * i);
  return b;
}
}  // namespace

// "Import 3D MRI/CT" and "Import MRI/CT Pro..." read a new volume through the reader's file
// dialog; a cancelled or failed read of either takes away only that volume.
TEST_F(DocLayersTest, StructuralImportsAddAVolumeAndACancelKeepsTheOthers) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  EXPECT_TRUE(enabled(159));
  EXPECT_TRUE(enabled(313));
  const CString volumes = tmp.file("two.m3d");
  writeVolumeList(files, volumes, 2);
  ASSERT_TRUE(doc->importFile(volumes));
  ASSERT_EQ(doc->getAnatomyFace()->getTotalVolumeItem(), 2);

  const std::string picture = tmp.path() + "/ramp.bmp";
  testsupport::writeFileBytes(picture, rampBmp());
  files.choose(CString(picture.c_str()));
  ASSERT_TRUE(main().OnCmdMsg(159, 0, nullptr, nullptr));
  ASSERT_EQ(doc->getAnatomyFace()->getTotalVolumeItem(), 3);
  INT64 x = 0, y = 0, z = 0;
  doc->getAnatomyFace()->getAnaData(2)->getDimensionXYZ(&x, &y, &z);
  EXPECT_EQ(x * y * z, 8);

  files.cancel();
  ASSERT_TRUE(main().OnCmdMsg(159, 0, nullptr, nullptr));
  EXPECT_EQ(doc->getAnatomyFace()->getTotalVolumeItem(), 3);
  files.cancel();
  ASSERT_TRUE(main().OnCmdMsg(313, 0, nullptr, nullptr));
  EXPECT_EQ(doc->getAnatomyFace()->getTotalVolumeItem(), 3) << "the professional import keeps the volumes too";
  const std::string damaged = tmp.path() + "/damaged.nii";
  testsupport::writeFileBytes(damaged, std::vector<unsigned char>(100, 7));
  files.choose(CString(damaged.c_str()));
  ASSERT_TRUE(main().OnCmdMsg(313, 0, nullptr, nullptr));
  EXPECT_EQ(doc->getAnatomyFace()->getTotalVolumeItem(), 3);
}

// "Import Fif MRI/CT..." hands the volume list to the FIF reader, which asks for the file: a
// cancel leaves no volume list behind; a FIF volume becomes the current volume, the question
// whether to fit its coordinates asked as it has no fiducials. "Import CTF Dipoles" asks for
// dipole files (several at once, with the filter index it remembers) and only marks the document
// modified.
TEST_F(DocLayersTest, FifVolumesAreReadAndCtfDipolesAreAskedForAndNotRead) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  EXPECT_TRUE(enabled(33025));
  files.cancel();
  ASSERT_TRUE(main().OnCmdMsg(33025, 0, nullptr, nullptr));
  EXPECT_EQ(boxes.count(), 0u) << boxes.last().toUtf8();
  EXPECT_EQ(doc->getAnatomyFace(), nullptr);
  files.choose(CString(SORAVEX_SOURCE_DIR "/outside/meg_reader_neuro_mag/tests/data/mri_sagittal_words.fif"));
  ASSERT_TRUE(main().OnCmdMsg(33025, 0, nullptr, nullptr));
  ASSERT_TRUE(doc->getAnatomyFace());
  ASSERT_EQ(doc->getAnatomyFace()->getTotalVolumeItem(), 1);
  const CAnaDataqv* volume = doc->getAnatomyFace()->getAnaData(-1);
  ASSERT_TRUE(volume);
  EXPECT_EQ(volume->dimX, 3);
  EXPECT_EQ(volume->dimY, 5);
  EXPECT_EQ(volume->dimZ, 4);
  ASSERT_GE(boxes.count(), 1u);
  EXPECT_EQ(boxes.texts()[0], CString("Autofit structural Image coordinate?"));
  ASSERT_EQ(files.requests().size(), 2u);
  EXPECT_EQ(files.requests()[1].filter, CString("FIF Files(*.fif)|*.fif|All Files(*.*)|*.*||"));
  boxes.clear();

  doc->SetModifiedFlag(FALSE);
  EXPECT_TRUE(enabled(181));
  files.cancel();
  ASSERT_TRUE(main().OnCmdMsg(181, 0, nullptr, nullptr));
  EXPECT_FALSE(doc->IsModified()) << "cancelled";
  ASSERT_EQ(files.requests().size(), 3u);
  const FileDialogRequest& asked = files.requests()[2];
  EXPECT_TRUE(asked.open);
  EXPECT_EQ(asked.filter, CString("CTF Dipole Files(*.DIP)|*.DIP|All Files(*.*)|*.*||"));
  EXPECT_NE(asked.flags & OFN_ALLOWMULTISELECT, 0u);
  EXPECT_EQ(asked.filterIndex, CSoravexDoc09FileC::s_nDipoleFilterIndex);
  const int kept = CSoravexDoc09FileC::s_nDipoleFilterIndex;
  CSoravexDoc09FileC::s_nDipoleFilterIndex = 2;
  const std::string dipoles = tmp.path() + "/run.dip";
  testsupport::writeFileBytes(dipoles, std::vector<unsigned char>(16, 1));
  files.choose(CString(dipoles.c_str()));
  const int datasets = doc->getDatasetList() ? doc->getDatasetList()->getTotalDataset() : 0;
  ASSERT_TRUE(main().OnCmdMsg(181, 0, nullptr, nullptr));
  EXPECT_EQ(files.requests().back().filterIndex, 2);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(doc->getDatasetList() ? doc->getDatasetList()->getTotalDataset() : 0, datasets) << "nothing read";
  CSoravexDoc09FileC::s_nDipoleFilterIndex = kept;
}

// Without a trial to take them, imported source images are read and then discarded; without
// images nothing is exported.
TEST_F(DocLayersTest, SourceImagesNeedACurrentTrial) {
  ASSERT_TRUE(activeDoc());
  CFaceVolumSourceImageqv written;
  written.addSam3Dqv(new CVolumSourcImagqv, false);
  const CString path = tmp.file("images.vsi");
  ASSERT_EQ(written.saveFaceVolumeSrcImg(path), 1);
  files.choose(path);
  const size_t before = boxes.count();
  ASSERT_TRUE(main().OnCmdMsg(33027, 0, nullptr, nullptr));
  ASSERT_EQ(boxes.count(), before + 1);
  EXPECT_EQ(boxes.last(), CString("No Source Images to be imported?!"));
  ASSERT_TRUE(main().OnCmdMsg(33015, 0, nullptr, nullptr));
  EXPECT_EQ(boxes.last(), CString("No Source Images to export?!"));
}

// Images that do not fit the trial's full facade are refused one by one by the facade, with no
// box of the import's own; a manager open on the facade lists the images it took.
TEST_F(DocLayersTest, ImportedSourceImagesThatDoNotFitAreRefusedByTheFacade) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  doc->addNewDataset(memoryDataset(1));
  CFaceVolumSourceImageqv* held = doc->getCurrentData()->getCurrentTrialPt()->getVolumeSrcFaceqv(true);
  ASSERT_TRUE(held);
  for (int i = 0; i < CFaceVolumSourceImageqv::kMaxImages - 1; ++i) held->addSam3Dqv(new CVolumSourcImagqv, false);
  CFaceVolumSourceImageqv written;
  for (int i = 0; i < 3; ++i) written.addSam3Dqv(new CVolumSourcImagqv, false);
  const CString path = tmp.file("three.vsi");
  ASSERT_EQ(written.saveFaceVolumeSrcImg(path), 1);
  files.choose(path);
  ASSERT_TRUE(main().OnCmdMsg(32966, 0, nullptr, nullptr));
  auto* manager = dynamic_cast<CDlgSrcImagManager*>(held->getSamManager());
  ASSERT_TRUE(manager);
  ASSERT_EQ(manager->list.GetItemCount(), CFaceVolumSourceImageqv::kMaxImages - 1);
  boxes.clear();
  ASSERT_TRUE(main().OnCmdMsg(33027, 0, nullptr, nullptr));
  EXPECT_EQ(held->getTotalSamFiles(), CFaceVolumSourceImageqv::kMaxImages);
  EXPECT_EQ(manager->list.GetItemCount(), CFaceVolumSourceImageqv::kMaxImages);
  ASSERT_EQ(boxes.count(), 2u);
  for (const CString& text : boxes.texts())
    EXPECT_EQ(text, CString("This is no space for new Source Imaging Images, please delete one and try again!"));
}

TEST_F(DocLayersTest, AnAcquiredRecordThatCannotBeReadOpensNothingAndLeavesNoDocumentFile) {
  const std::string record = tmp.path() + "/session.mega";
  testsupport::writeFileBytes(record, std::vector<unsigned char>(40, 3));
  const int before = documentCount();
  app->m_pCurDoc = nullptr;
  EXPECT_EQ(app->openFileByExtension(CString(record.c_str())), 0);
  afxui::processEvents();
  EXPECT_EQ(documentCount(), before);
  EXPECT_FALSE(CFile::Exists(tmp.file("session.meg")));
  EXPECT_EQ(testsupport::readFileBytes(record), std::vector<unsigned char>(40, 3));
}

// "Import Record MEX" adds a dataset only for a recording that was read.
TEST_F(DocLayersTest, ImportRecordMexOfARecordThatCannotBeReadAddsNoDataset) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  const int before = doc->getDatasetList() ? doc->getDatasetList()->getTotalDataset() : 0;
  const std::string record = tmp.path() + "/broken.mega";
  testsupport::writeFileBytes(record, std::vector<unsigned char>(40, 3));
  boxes.clear();
  files.choose(CString(record.c_str()));
  ASSERT_TRUE(main().OnCmdMsg(33114, 0, nullptr, nullptr));
  afxui::processEvents();
  EXPECT_EQ(doc->getDatasetList() ? doc->getDatasetList()->getTotalDataset() : 0, before);
  EXPECT_GE(boxes.count(), 1u);  // the reader has said why
}

// The two imports that make a dataset say so in their own words when memory for it runs out, and
// add nothing.
TEST_F(DocLayersTest, ImportsWhoseDatasetCannotBeMadeShowTheirMessage) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->getCurrentData(), nullptr);
  const struct {
    UINT id;
    const char* message;
  } cases[] = {
      {33114, "CSoravexDoc09FileC::OnFileImportrecordmex:error?!"},
      {189, "CSoravexDocqv::OnFileAddMegCtf:error?!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    boxes.clear();
    {
      testsupport::ThrowingAllocation fail(sizeof(CMEGDataqv));
      ASSERT_TRUE(main().OnCmdMsg(c.id, 0, nullptr, nullptr));
      EXPECT_TRUE(fail.happened());
    }
    afxui::processEvents();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_TRUE(files.requests().empty());
    EXPECT_EQ(doc->getDatasetList() ? doc->getDatasetList()->getTotalDataset() : 0, 0);
  }
}

TEST_F(DocLayersTest, ExportsWithoutADatasetDoNothingAndTheVolumeExportSaysThereIsNone) {
  ASSERT_TRUE(activeDoc());
  for (UINT id : {187u, 33037u, 33038u, 188u, 206u}) {
    boxes.clear();
    ASSERT_TRUE(main().OnCmdMsg(id, 0, nullptr, nullptr)) << id;
    EXPECT_TRUE(boxes.texts().empty()) << id;
    EXPECT_TRUE(files.requests().empty()) << id;
  }
  ASSERT_TRUE(main().OnCmdMsg(215, 0, nullptr, nullptr));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString(u"No MRI, CT or other structural images  for exporting"));
  // The import folder: the chosen file's folder in the profile; Cancel keeps the default.
  files.choose(tmp.file("imports/x.meg"));
  EXPECT_EQ(CSoravexDoc09FileC::setupImportDirectory(), CString((tmp.path() + "/imports/").c_str()));
  EXPECT_EQ(app->GetProfileString(u"SoravexDataImport", u"Directory"), CString((tmp.path() + "/imports/").c_str()));
  files.cancel();
  EXPECT_EQ(CSoravexDoc09FileC::setupImportDirectory(), CString(u"C:\\SORAVCDATA\\"));
}

}  // namespace

namespace {

TEST_F(DocLayersTest, TheImporterChecksAFileAndReadsItInTheBackgroundWithCheckingOffMeanwhile) {
  if (testsupport::testDataDir().empty()) GTEST_SKIP() << "SORAVEX_TESTDATA is not set";
  const std::string ds = testsupport::testDataDir() + "/ctf/somMDYO-18av.ds";
  ASSERT_TRUE(main().OnCmdMsg(214, 0, nullptr, nullptr));
  CDlgMEGDataImporter* importer = main().m_pImporterWindow.get();
  ASSERT_TRUE(importer && importer->IsWindowVisible());
  // A check that fails leaves the fields as they were.
  const std::string junk = tmp.path() + "/junk.meg4";
  testsupport::writeFileBytes(junk, std::vector<unsigned char>(32, 1));
  files.choose(CString(junk.c_str()));
  testsupport::clickButton(*importer, 123);
  EXPECT_EQ(testsupport::textOf(*importer, 239), CString(u"0"));
  EXPECT_EQ(testsupport::textOf(*importer, 250), CString(u"2"));

  // The recording: what the independent reader says of it.
  testsupport::json::Value summary;
  ASSERT_TRUE(testsupport::json::parse(
      [&] {
        const auto bytes = testsupport::readFileBytes(testsupport::testDataDir() + "/ctf/somMDYO-18av.mne.json");
        return std::string(bytes.begin(), bytes.end());
      }(),
      summary));
  files.choose(CString(ds.c_str()));
  boxes.clear();
  testsupport::clickButton(*importer, 123);
  EXPECT_EQ(importer->m_nChannels, static_cast<int>(summary["n_channels"].number));
  EXPECT_EQ(importer->m_nTrials * importer->m_nSamples, static_cast<int>(summary["n_samples"].number));
  EXPECT_DOUBLE_EQ(importer->m_dSampleRate, summary["sfreq"].number);
  EXPECT_EQ(importer->m_nEndID, static_cast<int>(importer->m_nSamples * 0.25 - 1));
  EXPECT_EQ(importer->m_nReadTrials, importer->m_nTriggerTrials);
  // Splitting: the size of each trial and what is left over, both ways.
  testsupport::typeInto(*importer, 262, u"3");
  EXPECT_EQ(importer->m_nNewSize, importer->m_nSamples / 3);
  EXPECT_EQ(importer->m_nResidue, importer->m_nSamples - 3 * (importer->m_nSamples / 3));
  testsupport::typeInto(*importer, 263, u"100");
  EXPECT_EQ(importer->m_nSplitTrials, importer->m_nSamples / 100);
  EXPECT_EQ(importer->m_nResidue, importer->m_nSamples - importer->m_nSplitTrials * 100);

  // The recording has no trigger class: "Import" finds none selected and starts nothing.
  ASSERT_EQ(importer->m_nTotalTriggers, 0);
  testsupport::clickButton(*importer, 243);
  EXPECT_FALSE(main().isImporting());
  EXPECT_TRUE(afxui::input::isEnabled(*importer, 243));
  // A sample-range read: the actions and the check are off until it has ended, then one new
  // document holds what was read.
  const int before = documentCount();
  testsupport::clickButton(*importer, 252);
  EXPECT_FALSE(afxui::input::isEnabled(*importer, 123));
  EXPECT_FALSE(afxui::input::isEnabled(*importer, 252));
  main().waitForImport();
  ASSERT_TRUE(testsupport::pumpUntil([&] { return afxui::input::isEnabled(*importer, 123); }));
  EXPECT_TRUE(afxui::input::isEnabled(*importer, 243));
  EXPECT_FALSE(afxui::input::isEnabled(*importer, 244));  // "Average" reads nothing
  EXPECT_EQ(documentCount(), before + 1);
  auto* doc = dynamic_cast<CSoravexDocqv*>(app->m_pCurDoc);
  ASSERT_TRUE(doc && doc->getCurrentData());
  EXPECT_TRUE(doc->GetPathName().IsEmpty());
  EXPECT_TRUE(doc->workingFolder().isMade());
}

TEST_F(DocLayersTest, MeasurementResultsAreKeptAndSavedWithTheirLength) {
  ASSERT_TRUE(main().OnCmdMsg(289, 0, nullptr, nullptr));
  CDlgMEGMeasureResults* results = CDlgMEGMeasureResults::instance();
  ASSERT_TRUE(results && results->IsWindowVisible());
  // Its big icon is the program's icon.
  EXPECT_EQ(afxui::iconResourceId(results->GetIcon(TRUE)), 226u);
  testsupport::clickButton(*results, 128);  // Reset: the header goes too
  EXPECT_TRUE(results->m_strResults.IsEmpty());
  results->appendText(u"run1  3  140  112.0\n");
  EXPECT_GE(testsupport::textOf(*results, 253).Find(u"run1  3  140  112.0"), 0);
  // Saved under a name without extension: a ".doc" file that begins with the unit count.
  files.choose(tmp.file("measured"));
  testsupport::clickButton(*results, 126);
  const auto bytes = testsupport::readFileBytes(tmp.path() + "/measured.doc");
  const CString text(u"run1  3  140  112.0\n");
  ASSERT_EQ(bytes.size(), 8u + 2u * (text.GetLength() + 1));
  EXPECT_EQ(bytes[0], text.GetLength() + 1);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(bytes[i], 0);
  EXPECT_EQ(bytes[8], 'r');
  EXPECT_EQ(bytes[bytes.size() - 2], 0);
  // Exit hides the window and keeps the text; the command shows the same window again.
  testsupport::clickButton(*results, IDOK);
  EXPECT_FALSE(results->IsWindowVisible());
  ASSERT_TRUE(main().OnCmdMsg(289, 0, nullptr, nullptr));
  EXPECT_EQ(CDlgMEGMeasureResults::instance(), results);
  EXPECT_GE(results->m_strResults.Find(u"run1  3  140  112.0"), 0);
  // ".doc" is looked for as written: a path holding ".DOC" or ".txt" in another case gets it.
  const struct {
    const char* chosen;
    const char* written;
  } names[] = {{"upper.DOC", "upper.DOC.doc"}, {"notes.TXT", "notes.TXT.doc"}, {"kept.txt", "kept.txt"},
               {"a.doc.bak", "a.doc.bak"}};
  for (const auto& n : names) {
    ASSERT_TRUE(CDlgMEGMeasureResults::writeResults(tmp.file(n.chosen), text)) << n.chosen;
    EXPECT_TRUE(std::filesystem::exists(tmp.path() + "/" + n.written)) << n.chosen;
  }
  // A folder that does not exist: nothing is written and the user is told.
  EXPECT_FALSE(CDlgMEGMeasureResults::writeResults(tmp.file("none/at/all.doc"), text));
}

}  // namespace

namespace {

// The Help item names the box as each menu bar does: the document menu "&About ...", the frame's
// own menu without a document "&About Soravex...".
TEST_F(DocLayersTest, TheHelpItemOfEachMenuBarNamesTheAboutBox) {
  auto aboutText = [&]() -> CString {
    for (int index = 0;; ++index) {
      const auto entries = afxui::input::openMenu(main(), index);
      if (entries.empty()) return CString(u"(no About item)");
      for (const auto& e : entries)
        if (e.id == ID_APP_ABOUT) return e.text;
    }
  };
  ASSERT_TRUE(activeDoc());
  EXPECT_EQ(aboutText(), CString(u"&About ..."));
  activeDoc()->SetModifiedFlag(FALSE);
  activeDoc()->OnCloseDocument();
  afxui::processEvents();
  ASSERT_EQ(main().MDIGetActive(), nullptr);
  EXPECT_EQ(aboutText(), CString(u"&About Soravex..."));
}

TEST_F(DocLayersTest, TheAboutBoxShowsTodaysDateAndReportsBugsByMail) {
  EXPECT_EQ(CAboutDlg::versionText(u"(Linux 64 bits)", 2026, 3, 7),
            CString(u"Soravex\nResearch Ed \n(Linux 64 bits) \n2026 3 7"));
  app->WriteProfileString(u"About", u"Contact", u"support@example.org");
  testsupport::ShellRecorder shell;
  CString shown;
  testsupport::DialogScript script;
  script.then([&](CDialog& about) {
    shown = testsupport::textOf(about, 260);
    testsupport::clickButton(about, 395);
    testsupport::clickButton(about, IDOK);
  });
  ASSERT_TRUE(main().OnCmdMsg(ID_APP_ABOUT, 0, nullptr, nullptr));
  EXPECT_EQ(script.runs(), 1);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  CString today;
  today.Format(u"%d %d %d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  EXPECT_GE(shown.Find(today), 0) << shown.toUtf8();
  ASSERT_EQ(shell.requests().size(), 1u);
  EXPECT_EQ(shell.requests()[0].operation, CString(u"open"));
  EXPECT_EQ(shell.requests()[0].file.Find(u"mailto:support@example.org?subject=(Linux%2064%20bits)%20&body=Here%20are"),
            0)
      << shell.requests()[0].file.toUtf8();
}

}  // namespace

namespace {

TEST_F(DocLayersTest, EveryRowOfTheOpenDispatchTellsTheCallerWhetherToGoOn) {
  // Files no reader can read, one for each way in: no document is made and the caller learns
  // whether a drop goes on to its next item (0: a document or a recording, which stops it).
  struct Case {
    const char* name;
    int goOn;
  } cases[] = {
      {"doc.meg", 0},      {"doc.EXG", 0},     {"acq.mega", 0},    {"vision.vhdr", 1}, {"vamp.AHDR", 1}, {"run.ds", 0},
      {"run.MEG4", 0},     {"run.res4", 0},    {"run.fif", 0},     {"opm.asc", 0},     {"opm.lvm", 0},
      {"eeg.edf", 0},      {"eeg.BDF", 0},     {"scan.cnt", 0},    {"scan.avg", 0},    {"run.infods", 0},
      {"c,rfDC", 0},       {"config", 0},      {"head.bmp", 1},    {"head.DCM", 1},    {"notes.xyz", 1},
      {"head.MRI", 0},
  };
  const int before = documentCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = tmp.path() + "/" + c.name;
    if (std::string(c.name) == "run.ds")
      std::filesystem::create_directory(path);
    else
      testsupport::writeFileBytes(path, std::vector<unsigned char>(48, 5));
    app->m_pCurDoc = nullptr;
    EXPECT_EQ(app->openFileByExtension(CString(path.c_str())), c.goOn);
    afxui::processEvents();
    EXPECT_EQ(documentCount(), before);
    if (std::string(c.name) != "run.ds") EXPECT_EQ(testsupport::readFileBytes(path), std::vector<unsigned char>(48, 5));
  }
  // A folder lets the caller go on; one holding nothing a reader takes is named in one message
  // (its files are not each refused).
  std::filesystem::create_directory(tmp.path() + "/folder");
  testsupport::writeFileBytes(tmp.path() + "/folder/b.xyz", {1});
  testsupport::writeFileBytes(tmp.path() + "/folder/a.xyz", {1});
  boxes.clear();
  EXPECT_EQ(app->openFileByExtension(tmp.file("folder")), 1);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("No recording was found in the folder \"") + tmp.file("folder") + CString("\"."));
  // Sub-folders are not looked at, a CTF dataset folder among them too: only the folder's own
  // files are opened.
  std::filesystem::create_directories(tmp.path() + "/folder/run.ds");
  testsupport::writeFileBytes(tmp.path() + "/folder/run.ds/run.res4", std::vector<unsigned char>(48, 5));
  std::filesystem::create_directories(tmp.path() + "/folder/inner");
  testsupport::writeFileBytes(tmp.path() + "/folder/inner/scan.cnt", std::vector<unsigned char>(48, 5));
  boxes.clear();
  EXPECT_EQ(app->openFileByExtension(tmp.file("folder")), 1);
  afxui::processEvents();
  EXPECT_EQ(documentCount(), before);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("No recording was found in the folder \"") + tmp.file("folder") + CString("\"."));
}

}  // namespace

namespace {

// The Edit menu's checks and the ICA menu: enable states, the questions in their order, the
// current trial given back, the ICA settings and projection reached through the document.
TEST_F(DocLayersTest, ClassificationChecksAndIcaCommandsWorkOnTheCurrentDataset) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  struct Case {
    UINT id;
    bool empty, loaded;
  } cases[] = {{200, false, true},   {301, false, true},   {32991, false, true}, {310, false, true},
               {33018, doc->getDatasetList() != nullptr, true},
               {33021, false, false}, {33019, false, false}, {33058, true, true},  {33059, true, true},
               {33122, false, false}, {33125, false, false}};
  for (const Case& c : cases) EXPECT_EQ(enabled(c.id), c.empty) << "empty document, " << c.id;
  CMEGDataqv* data = memoryDataset(3);
  doc->addNewDataset(data);
  for (const Case& c : cases) EXPECT_EQ(enabled(c.id), c.loaded) << "loaded, " << c.id;

  // "Check Trial Record" on trials that have no files says so and keeps the current trial.
  const int current = data->getCurrentTrialIndx();
  boxes.clear();
  boxes.answer(IDYES);
  ASSERT_TRUE(main().OnCmdMsg(301, 0, nullptr, nullptr));
  ASSERT_GE(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Would you like a fast check?"));
  EXPECT_EQ(boxes.last(), CString("Check trial error"));
  EXPECT_EQ(data->getCurrentTrialIndx(), current);

  // "Check Channel Polarity" asks twice; No to all trials applies it to the current one only.
  boxes.clear();
  boxes.answer(IDYES);
  boxes.answer(IDNO);
  ASSERT_TRUE(main().OnCmdMsg(200, 0, nullptr, nullptr));
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0], CString("Apply polarity once?"));
  EXPECT_EQ(boxes.texts()[1], CString("Check All Trials?"));
  EXPECT_EQ(data->getCurrentTrialIndx(), current);

  // "ICA Std" shows the ICA settings for the document's list.
  ASSERT_TRUE(main().OnCmdMsg(33018, 0, nullptr, nullptr));
  ASSERT_TRUE(doc->getIcaProcessFace());
  EXPECT_TRUE(doc->getIcaProcessFace()->getDialog());
}

}  // namespace

namespace {

// "Re-Sampling" opens the list's re-sampling dialog on the current dataset with the document's
// callbacks, so that a new dataset goes to a new document.
TEST_F(DocLayersTest, ResamplingOpensTheListsDialogOnTheCurrentDataset) {
  CSoravexDocqv* doc = activeDoc();
  ASSERT_TRUE(doc);
  CMEGDataqv* data = memoryDataset(2);
  doc->addNewDataset(data);
  ASSERT_TRUE(main().OnCmdMsg(357, 0, nullptr, nullptr));
  CDlgReSamplingMEGData* dialog = doc->getDatasetList()->m_pDlgReSampling;
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->m_pMEGData, data);
  EXPECT_TRUE(dialog->IsWindowVisible());
  EXPECT_EQ(dialog->m_pfnDocumentProvider, doc->m_cbNewDocumentAndSave);
  EXPECT_EQ(dialog->m_pfnDatasetReceiver, doc->m_cbAddDatasetsToDocument);
  EXPECT_TRUE(dialog->m_pfnDocumentProvider && dialog->m_pfnDatasetReceiver);
}

}  // namespace
