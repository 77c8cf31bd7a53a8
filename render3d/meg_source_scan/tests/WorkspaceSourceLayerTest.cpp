// The workspace's source-image layer headless on a small dataset and a 64^3 volume: the
// "Source" menu and its states, the switches, the source tools, the source list, stepping and
// playing time slices (timer ticks sent directly), the refusals without images, and the MRI/CT
// constraint against a NumPy golden with the original image kept.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afxui/Menu.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "source/meg_volumetric_localize/DlgVolumLocalizeTime.h"
#include "source/meg_volumetric_localize/MEGVolumetricLocalizeFace.h"
#include "source/meg_volumetric_localize_source_wave/DlgWaveletBeamformerVlmSrcScn.h"
#include "source/meg_volumetric_localize_source_wave/MEGVolumetricLocalizeSrcWaveFace.h"
#include "source/meg_volumetric_localize_spectrum/DlgVolumLocalizeSpctm.h"
#include "source/meg_volumetric_localize_spectrum/MEGVolumetricLocalizeSpctmFace.h"
#include "source/volume_source_coherence_process/DlgSrcVtxProcess.h"
#include "source/volume_source_coherence_process/FaceVolumSourceCoherenProcess.h"
#include "source/volume_source_image/DlgSrcImagAnalysis.h"
#include "source/volume_source_image/DlgSrcImagManager.h"
#include "source/volume_source_image/DlgSrcImagPeakSettings.h"
#include "source/volume_source_image/DlgSrcImagSettings.h"
#include "source/volume_source_image/DlgSrcImg6DSelect.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volume_source_image_process/DlgVlmSrcImgPrcs.h"
#include "source/volume_source_image_process/FaceVlmSrcImgPrcs.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

#include "render3d/meg_source_scan/tests/data/SourceConstraint.inc"

using namespace megsrcscn;

constexpr UINT kPlaybackTimer = 100;

// The constraint's phantom: a ball of grey 100, a bright cube and one voxel with only a mark.
CAnaDataqv* makePhantomVolume() {
  auto* v = new CAnaDataqv;
  const size_t n = size_t(kVolN);
  WORD* block = new WORD[n * n * n]();
  for (int i = 0; i < kVolN; ++i)
    for (int j = 0; j < kVolN; ++j)
      for (int k = 0; k < kVolN; ++k) {
        WORD& w = block[(size_t(i) * n + size_t(j)) * n + size_t(k)];
        if ((i - 32) * (i - 32) + (j - 32) * (j - 32) + (k - 32) * (k - 32) <= kBallRadius * kBallRadius) w = kBallGrey;
        const bool bright = i >= kBrightLo && i < kBrightHi && j >= kBrightLo && j < kBrightHi && k >= kBrightLo &&
                            k < kBrightHi;
        if (bright) w = kBrightGrey;
      }
  block[(size_t(kMarked[0]) * n + size_t(kMarked[1])) * n + size_t(kMarked[2])] = WORD(kMarkWord);
  v->setVoxels(block, kVolN, kVolN, kVolN);
  v->spaceX = v->spaceY = v->spaceZ = 1;
  v->lftPstBtmMm.centreX = v->lftPstBtmMm.centreY = v->lftPstBtmMm.centreZ = kVolCorner;
  v->planeX = v->planeY = v->planeZ = 32;
  // A display window of grey = raw, 0 .. 255: the bright cube is beyond it.
  v->showMin2D = 0;
  v->showMax2D = 256;
  v->brightness2D = 0;
  v->contrast2D = 1.0;
  v->name = "Phantom64";
  return v;
}

// The constraint's source image: 7 x 6 x 5 voxels, 3 slices, 2 values, as the script makes it.
std::vector<double> phantomSourceValues() {
  const int voxels = kGrid[0] * kGrid[1] * kGrid[2];
  std::vector<double> values(size_t(kSlices) * voxels * kValues);
  for (int t = 0; t < kSlices; ++t)
    for (int v = 0; v < voxels; ++v)
      for (int h = 0; h < kValues; ++h)
        values[(size_t(t) * voxels + v) * kValues + h] = v == 0 ? kBig : (1.0 + v) * (h + 1) + 0.25 * t;
  return values;
}

CVolumSourcImagqv* makePhantomSource() {
  const std::vector<double> values = phantomSourceValues();
  auto* s = new CVolumSourcImagqv;
  double* data = new double[values.size()];
  std::memcpy(data, values.data(), values.size() * sizeof(double));
  EXPECT_EQ(s->setSamTimVxlData(kSlices, kGrid[0], kGrid[1], kGrid[2], kValues, data), 1);
  s->stepX = s->stepY = s->stepZ = kSrcStep;
  s->setSamOriginal(kSrcOrigin[0], kSrcOrigin[1], kSrcOrigin[2]);
  s->setSamName("Phantom source");
  return s;
}

// A small image of the given slices, one value per voxel.
CVolumSourcImagqv* makeSource(const char* name, int slices) {
  auto* s = new CVolumSourcImagqv;
  double* data = new double[size_t(8) * slices]();
  for (int i = 0; i < 8 * slices; ++i) data[i] = i % 8 + 1;
  EXPECT_EQ(s->setSamTimVxlData(slices, 2, 2, 2, 1, data), 1);
  s->setSamName(name);
  return s;
}

class WorkspaceSources : public ::testing::Test {
 protected:
  void SetUp() override {
    volumes.addAnaData(-1, makePhantomVolume());
    open(w);
  }
  void open(CDlgMEGSourceScanqv& window) {
    window.m_pRnd = &renderer;
    window.bindDatasetList(&data.list);
    window.bindAnaData(&volumes);
    ASSERT_TRUE(window.Create(IDD_WORKSPACE));
    window.ShowWindow(SW_SHOW);
  }
  CMDTrialqv* trial() { return data.data->getTrialqv(-1); }
  CFaceVolumSourceImageqv* images() { return trial()->getVolumeSrcFaceqv(false); }
  void addSource(CVolumSourcImagqv* image) {
    ASSERT_EQ(trial()->addVolumeSrc(image, false), 1);
    w.updateWorkspace();
  }
  void command(UINT id) { w.SendMessage(WM_COMMAND, id, 0); }
  CString playLabel() { return testsupport::textOf(w, IDC_PLAY); }

  testsupport::MessageBoxRecorder boxes;
  sensortest::DatasetList data;
  CFaceAnaDataqv volumes;
  CAtmDta2DRndqv renderer;
  CDlgMEGSourceScanqv w;
};

TEST_F(WorkspaceSources, SourceMenuListsItsItemsAndFollowsTheImagesAndSwitches) {
  CMenu* menu = w.GetMenu();
  ASSERT_NE(menu, nullptr);
  const std::pair<UINT, const char*> items[] = {
      {2167, "Show Source..."},         {2204, "Show Source Fiducial..."},   {2175, "Show Source Current..."},
      {2168, "Show source in latency..."}, {2169, "Source Manager..."},     {2170, "Source Setting...."},
      {2173, "Source Analysis..."},     {2355, "Source Peak Compute..."},    {2171, "Source Peak Analyze..."},
      {2172, "Source Transform..."},    {2174, "Setup Source 3D Selector"},  {2228, "Post-imaging Process"},
      {2255, "Source Color Bar"},       {2405, "Source Color Bar Multiple Items"},
      {2236, "Show Source 3D Selector (Red)"}, {2403, "Check Sources"},   {2404, "Show Multiple Items"},
      {2414, "Source Process"},         {2230, "MRI/CT Constrain MEG/EEG"},
      {2165, "Basic Source Imaging..."}, {2166, "Standard Source Imaging..."},
      {2233, "Professional Source Imaging..."}};
  for (const auto& [id, text] : items) {
    CString shown;
    EXPECT_GT(menu->GetMenuString(id, shown, MF_BYCOMMAND), 0) << id;
    EXPECT_EQ(shown, CString(text)) << id;
  }
  auto grey = [&](UINT id) { return (menu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  auto ticked = [&](UINT id) { return (menu->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
  const UINT tools[] = {2169, 2170, 2173, 2171, 2172, 2174};

  w.initMenuState(menu);  // no source images
  for (UINT id : tools) EXPECT_TRUE(grey(id)) << id;
  for (UINT id : {2175u, 2168u, 2228u}) EXPECT_TRUE(grey(id)) << id;

  addSource(makeSource("Src0", 2));
  struct Case {
    int sources, fiducials, all, latency;
  };
  const Case cases[] = {{1, 1, 0, 0}, {0, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sources);
    w.m_switches.showSources = c.sources;
    w.m_switches.showSourceFiducials = c.fiducials;
    w.m_switches.showAllSources = c.all;
    w.m_switches.showSourceInLatency = c.latency;
    w.initMenuState(menu);
    for (UINT id : tools) EXPECT_FALSE(grey(id)) << id;
    for (UINT id : {2167u, 2204u, 2175u, 2168u, 2228u}) EXPECT_FALSE(grey(id)) << id;
    EXPECT_EQ(ticked(2167), c.sources != 0);
    EXPECT_EQ(ticked(2204), c.fiducials != 0);
    EXPECT_EQ(ticked(2175), c.all == 0);
    EXPECT_EQ(ticked(2168), c.latency != 0);
  }
}

TEST_F(WorkspaceSources, SwitchCommandsTurnTheirSwitchAndRedraw) {
  struct Case {
    UINT id;
    INT32 CMSI2DViewSwitches::*windowSwitch;
    INT32 CStaticMSI3DViewqv::*viewSwitch;  // the 3D view's copy, or null when it keeps its own
    bool rebuilds3D;                         // a refresh with erase
  };
  const Case cases[] = {
      {2167, &CMSI2DViewSwitches::showSources, &CStaticMSI3DViewqv::m_iShowSources, true},
      {2204, &CMSI2DViewSwitches::showSourceFiducials, nullptr, false},
      {2168, &CMSI2DViewSwitches::showSourceInLatency, nullptr, true},
      {2404, &CMSI2DViewSwitches::multipleItems, &CStaticMSI3DViewqv::m_iShowAllSources, true},
  };
  const INT32 viewFiducials = w.m_view3D.m_iShowSourceFiducials, viewLatency = w.m_view3D.m_iShowInLatency;
  for (const Case& c : cases) {
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(testing::Message() << c.id << " round " << round);
      const INT32 before = w.m_switches.*c.windowSwitch;
      w.m_view3D.m_iSourceRefresh = 0;
      command(c.id);
      EXPECT_EQ(w.m_switches.*c.windowSwitch, before ? 0 : 1);
      if (c.viewSwitch) {
        EXPECT_EQ(w.m_view3D.*c.viewSwitch, w.m_switches.*c.windowSwitch);
      }
      EXPECT_EQ(w.m_view3D.m_iSourceRefresh, c.rebuilds3D ? 1 : 0);
    }
  }
  // The fiducial and latency switches are the window's own: the 3D view keeps its flags.
  EXPECT_EQ(w.m_view3D.m_iShowSourceFiducials, viewFiducials);
  EXPECT_EQ(w.m_view3D.m_iShowInLatency, viewLatency);

  // The check box "SRC" is the same command, and shows the switch.
  const int sources = w.m_switches.showSources;
  testsupport::clickButton(w, IDC_SHOW_SRC);
  EXPECT_EQ(w.m_switches.showSources, sources ? 0 : 1);
  EXPECT_EQ(testsupport::checkOf(w, IDC_SHOW_SRC), w.m_switches.showSources);

  // "Show Source Current..." only ever sets the current-source mode, and says why.
  w.m_switches.showAllSources = 1;
  command(2175);
  EXPECT_EQ(w.m_switches.showAllSources, 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Pelmira can only show current source! MSI 3D viewer can show all visible sources!"));
}

TEST_F(WorkspaceSources, ToolsOpenTheImageSetsDialogsAndRefuseWithoutImages) {
  // Without images nothing opens and nothing is said.
  const UINT toolIds[] = {2169, 2170, 2173, 2355, 2171, 2172, 2174, 2255, 2405, 2228, 2236, 2403, 2414, 2177};
  for (UINT id : toolIds) command(id);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(images(), nullptr);
  testsupport::clickButton(w, IDC_MEASURE);
  EXPECT_EQ(boxes.count(), 0u);

  addSource(makeSource("Src0", 2));
  CFaceVolumSourceImageqv* face = images();
  ASSERT_NE(face, nullptr);
  auto shown = [](CWnd* dialog) { return dialog && dialog->GetSafeHwnd() && dialog->IsWindowVisible(); };
  command(2169);
  EXPECT_TRUE(shown(face->getSamManager()));
  command(2170);
  EXPECT_TRUE(shown(face->dlgSettings));
  // The settings reach the workspace's three slice views and its 3D view.
  EXPECT_EQ(face->analyz2DViewers.size(), 3);
  bool view3D = false;
  for (int i = 0; i < face->viewers3D.size(); ++i) view3D = view3D || face->viewers3D.at(i) == &w.m_view3D;
  EXPECT_TRUE(view3D);
  command(2172);
  EXPECT_TRUE(shown(face->dlgTransform));
  command(2174);
  EXPECT_TRUE(shown(face->dlg6DSelect));
  command(2355);
  EXPECT_TRUE(shown(face->dlgPeakSettings));
  command(2255);
  EXPECT_TRUE(shown(face->dlgColorBar));
  EXPECT_EQ(boxes.count(), 0u);

  // "Measure" hands the whole image's measurement to the analysis results.
  testsupport::clickButton(w, IDC_MEASURE);
  CDlgSrcImagAnalysis* results = CFaceVolumSourceImageqv::m_pDlgSamAnalyzeqv;
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(shown(results));
  EXPECT_EQ(results->facade, face);
  EXPECT_EQ(results->image, face->getCurrentSam3Dqv());
  EXPECT_NE(results->result.Find(face->getCurrentSam3Dqv()->getAllItemMMMR()), -1);

  // The red source selector turns over only while sources are shown.
  const int selector = face->selectBox.m_bShown;
  command(2236);
  EXPECT_NE(face->selectBox.m_bShown, selector);
  w.m_view3D.m_iShowSources = 0;
  command(2236);
  EXPECT_NE(face->selectBox.m_bShown, selector);
}

// The analysis, peak, legend and check items with images, each from its menu command.
TEST_F(WorkspaceSources, AnalysisPeakLegendAndCheckItemsWithImages) {
  addSource(makeSource("Src0", 2));
  CFaceVolumSourceImageqv* face = images();
  ASSERT_NE(face, nullptr);
  auto shown = [](CWnd* dialog) { return dialog && dialog->GetSafeHwnd() && dialog->IsWindowVisible(); };
  command(2173);
  CDlgSrcImagAnalysis* analysis = CFaceVolumSourceImageqv::m_pDlgSamAnalyzeqv;
  ASSERT_NE(analysis, nullptr);
  EXPECT_TRUE(shown(analysis));
  EXPECT_EQ(analysis->facade, face);
  EXPECT_EQ(analysis->image, face->getCurrentSam3Dqv());
  command(2171);
  EXPECT_TRUE(shown(face->dlgPeakAnalyze));
  command(2405);
  EXPECT_TRUE(shown(face->dlgColorBarMltVlm));

  // "Check Sources" binds every view to the trial's images again and rebuilds the 3D scene.
  for (CStaticMEGSrcScn2Dqv* v : {&w.m_viewCoronal, &w.m_viewSagittal, &w.m_viewAxial}) v->m_pSrcFace = nullptr;
  w.m_view3D.m_pFaceSam = nullptr;
  w.m_view3D.m_iSourceRefresh = 0;
  command(2403);
  for (CStaticMEGSrcScn2Dqv* v : {&w.m_viewCoronal, &w.m_viewSagittal, &w.m_viewAxial}) EXPECT_EQ(v->m_pSrcFace, face);
  EXPECT_EQ(w.m_view3D.m_pFaceSam, face);
  EXPECT_EQ(w.m_view3D.m_iSourceRefresh, 1);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(WorkspaceSources, OpensTheProcessingToolsAndTheSourceImagingFrontEnds) {
  auto shown = [](CWnd* dialog) { return dialog && dialog->GetSafeHwnd() && dialog->IsWindowVisible(); };
  // The front ends of the "Source" menu open only when the window holds them, and their items
  // are greyed until then.
  CMenu* menu = w.GetMenu();
  ASSERT_NE(menu, nullptr);
  auto grey = [&](UINT id) { return (menu->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  for (UINT id : {2165u, 2166u, 2233u, 2414u}) command(id);
  w.initMenuState(menu);
  for (UINT id : {2165u, 2166u, 2233u}) EXPECT_TRUE(grey(id)) << id;
  CMEGVolumetricLocalizeFaceqv timeScan;
  CMEGVolumetricLocalizeSpctmFaceqv spectralScan;
  CMEGVolumetricLocalizeSrcWaveFaceqv sourceWaveScan;
  w.m_pLocalize = &timeScan;
  w.m_pLocalizeSpctm = &spectralScan;
  w.m_pLocalizeSrcWave = &sourceWaveScan;
  w.initMenuState(menu);
  for (UINT id : {2165u, 2166u, 2233u}) EXPECT_FALSE(grey(id)) << id;
  command(2165);
  EXPECT_TRUE(shown(timeScan.getDialog()));
  command(2166);
  EXPECT_TRUE(shown(spectralScan.getDialog()));
  command(2233);
  EXPECT_TRUE(shown(sourceWaveScan.getDialog()));

  // The post-processing tools need source images.
  CFaceVlmSrcImgPrcsqv postProcessor;
  w.m_pSrcImgPrcs = &postProcessor;
  command(2414);
  command(2228);
  EXPECT_EQ(postProcessor.dialog(), nullptr);
  EXPECT_EQ(w.m_pSrcCohProcess->dlgSrcVtxProcess, nullptr);
  addSource(makeSource("Src0", 2));
  command(2414);
  EXPECT_TRUE(shown(postProcessor.dialog()));
  for (CWnd* view : std::initializer_list<CWnd*>{&w.m_viewAxial, &w.m_viewCoronal, &w.m_viewSagittal})
    EXPECT_EQ(postProcessor.setviewer(view), 1);
  command(2228);
  EXPECT_TRUE(shown(w.m_pSrcCohProcess->dlgSrcVtxProcess));
  w.m_pLocalize = nullptr;
  w.m_pLocalizeSpctm = nullptr;
  w.m_pLocalizeSrcWave = nullptr;
  w.m_pSrcImgPrcs = nullptr;
}

TEST_F(WorkspaceSources, StepsAndWrapsTimeSlices) {
  addSource(makeSource("Four", 4));
  CVolumSourcImagqv* image = images()->getCurrentSam3Dqv();
  EXPECT_EQ(testsupport::textOf(w, IDC_SLICE_COUNT), CString("4"));
  struct Step {
    int button;
    const char* typed;  // into the index edit first, or null
    INT64 shown;
  };
  const Step steps[] = {
      {IDC_NEXT_SLICE, nullptr, 1}, {IDC_NEXT_SLICE, nullptr, 2}, {IDC_NEXT_SLICE, nullptr, 3},
      {IDC_NEXT_SLICE, nullptr, 0},  // past the last: the first
      {IDC_PREV_SLICE, nullptr, 3},  // before the first: the last
      {IDC_PREV_SLICE, nullptr, 2}, {IDC_APPLY, "1", 1},
      {IDC_APPLY, "9", 3},   // the image keeps the index inside its slices
      {IDC_APPLY, "-4", 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.button << " " << (s.typed ? s.typed : "") << " -> " << s.shown);
    if (s.typed) testsupport::typeInto(w, IDC_SLICE_INDEX, s.typed);
    const int stamp = image->showDataID;
    testsupport::clickButton(w, s.button);
    EXPECT_EQ(image->getTimeSliceID(), s.shown);
    EXPECT_EQ(w.m_llTimeSlice, s.shown);
    EXPECT_EQ(testsupport::textOf(w, IDC_SLICE_INDEX), CString(std::to_string(s.shown).c_str()));
    // Stepping marks the image for the 3D views to rebuild.
    EXPECT_EQ(image->showDataID != stamp, s.button != IDC_APPLY);
  }
  // A typed index that is no number stops the command.
  testsupport::typeInto(w, IDC_SLICE_INDEX, "two");
  testsupport::clickButton(w, IDC_APPLY);
  EXPECT_EQ(image->getTimeSliceID(), 0);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer."));

  // The wrap follows the image shown even when the count edit still shows another's.
  addSource(makeSource("Two", 2));
  ASSERT_EQ(images()->getCurrentSam3Dqv()->getSamName(), CString("Two"));
  w.m_llTimeSlices = 4;
  w.UpdateData(FALSE);
  testsupport::clickButton(w, IDC_PREV_SLICE);
  EXPECT_EQ(w.m_llTimeSlice, 1);
  EXPECT_EQ(testsupport::textOf(w, IDC_SLICE_COUNT), CString("2"));
}

TEST_F(WorkspaceSources, SourceListChoosesTheCurrentImage) {
  addSource(makeSource("Three", 3));
  addSource(makeSource("Five", 5));
  ASSERT_EQ(testsupport::itemsOf(w, IDC_SRC_LIST), (std::vector<CString>{"Three", "Five"}));
  struct Case {
    int row;
    const char* name;
    const char* slices;
  };
  const Case cases[] = {{0, "Three", "3"}, {1, "Five", "5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.m_view3D.m_iSourceRefresh = 0;
    testsupport::chooseItem(w, IDC_SRC_LIST, c.row);
    EXPECT_EQ(images()->getCurrentSamFileID(), c.row);
    EXPECT_EQ(images()->getCurrentSam3Dqv()->getSamName(), CString(c.name));
    EXPECT_EQ(testsupport::textOf(w, IDC_SLICE_COUNT), CString(c.slices));
    EXPECT_EQ(w.m_view3D.m_iSourceRefresh, 1);
  }
  // Another window showing the set hears of the change and selects the new current image.
  CDlgMEGSourceScanqv other;
  open(other);
  EXPECT_EQ(testsupport::selectionOf(other, IDC_SRC_LIST), 1);
  testsupport::chooseItem(w, IDC_SRC_LIST, 0);
  EXPECT_EQ(testsupport::selectionOf(other, IDC_SRC_LIST), 0);
}

TEST_F(WorkspaceSources, PlaysTimeSlicesOnTheTimerAndStops) {
  addSource(makeSource("Three", 3));
  CVolumSourcImagqv* image = images()->getCurrentSam3Dqv();
  testsupport::clickButton(w, IDC_PLAY);
  EXPECT_EQ(w.m_iPlaying, 1);
  EXPECT_EQ(w.m_timerId, kPlaybackTimer);
  EXPECT_EQ(playLabel(), CString("Stop"));
  // Ticks advance and wrap.
  for (INT64 expected : {1, 2, 0, 1}) {
    w.SendMessage(WM_TIMER, kPlaybackTimer, 0);
    EXPECT_EQ(image->getTimeSliceID(), expected);
    EXPECT_EQ(testsupport::textOf(w, IDC_SLICE_INDEX), CString(std::to_string(expected).c_str()));
    EXPECT_EQ(playLabel(), CString("Stop"));
  }
  // A hidden window keeps its timer but shows nothing new.
  w.ShowWindow(SW_HIDE);
  w.SendMessage(WM_TIMER, kPlaybackTimer, 0);
  EXPECT_EQ(image->getTimeSliceID(), 1);
  EXPECT_EQ(w.m_iPlaying, 1);
  w.ShowWindow(SW_SHOW);
  // "Play" again stops.
  testsupport::clickButton(w, IDC_PLAY);
  EXPECT_EQ(w.m_iPlaying, 0);
  EXPECT_EQ(w.m_timerId, 0u);
  EXPECT_EQ(playLabel(), CString("Start"));

  // An image of one slice stops the playback at the first tick.
  addSource(makeSource("One", 1));
  testsupport::clickButton(w, IDC_PLAY);
  ASSERT_EQ(w.m_iPlaying, 1);
  w.SendMessage(WM_TIMER, kPlaybackTimer, 0);
  EXPECT_EQ(w.m_iPlaying, 0);
  EXPECT_EQ(playLabel(), CString("Start"));
  EXPECT_EQ(images()->getCurrentSam3Dqv()->getTimeSliceID(), 0);
}

TEST_F(WorkspaceSources, PlaybackStopsWhenTheTrialHasNoImages) {
  testsupport::clickButton(w, IDC_PLAY);
  ASSERT_EQ(w.m_iPlaying, 1);
  w.SendMessage(WM_TIMER, kPlaybackTimer, 0);
  EXPECT_EQ(w.m_iPlaying, 0);
  EXPECT_EQ(playLabel(), CString("Start"));
  // Stepping without images changes nothing.
  for (int button : {IDC_NEXT_SLICE, IDC_PREV_SLICE, IDC_APPLY}) testsupport::clickButton(w, button);
  EXPECT_EQ(w.m_llTimeSlice, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(WorkspaceSources, RefreshButtonShowsTheTypedSliceAndRebuilds) {
  addSource(makeSource("Four", 4));
  w.m_iMouseMode = 211;
  w.m_view3D.m_iSourceRefresh = 0;
  testsupport::typeInto(w, IDC_SLICE_INDEX, "2");
  testsupport::clickButton(w, IDC_REFRESH);
  EXPECT_EQ(images()->getCurrentSam3Dqv()->getTimeSliceID(), 2);
  EXPECT_EQ(w.m_iMouseMode, 200);
  EXPECT_EQ(w.m_view3D.m_iSourceRefresh, 1);
}

// The constraint masks on the raw voxels into a new image; the original stays as it was.
TEST_F(WorkspaceSources, ConstraintMasksOnRawVoxelsIntoANewImage) {
  addSource(makePhantomSource());
  CFaceVolumSourceImageqv* face = images();
  CVolumSourcImagqv* original = face->getCurrentSam3Dqv();
  const std::vector<double> before = phantomSourceValues();
  CAnaDataqv* volume = volumes.getAnaData(-1);
  // The display grey of the bright cube is 0: a mask on it would drop these voxels.
  for (const auto& voxel : kBrightSource) {
    double mm[3];
    original->samVoxel2fidCntPtMm(voxel[0], voxel[1], voxel[2], mm[0], mm[1], mm[2]);
    int grey = -1;
    EXPECT_EQ(volume->getAnaDataPtVoxel(mm[0], mm[1], mm[2], grey), 1);
    EXPECT_EQ(grey, 0);
  }

  command(2230);
  ASSERT_EQ(face->getTotalSamFiles(), 2);
  CVolumSourcImagqv* masked = face->getCurrentSam3Dqv();
  ASSERT_NE(masked, original);
  EXPECT_EQ(face->getSam3Dqv(0), original);
  EXPECT_EQ(masked->getSamName(), CString("Phantom source (MRI/CT constrained)"));
  ASSERT_EQ(masked->getTimeSliceTotal(), kSlices);
  ASSERT_EQ(masked->getDataPts4Voxel(), kValues);
  const size_t count = std::size(kMasked);
  ASSERT_EQ(count, before.size());
  int differing = 0;
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(masked->getTimeVoxelPt()[i], kMasked[i]) << i;
    EXPECT_EQ(original->getTimeVoxelPt()[i], before[i]) << i;
    differing += masked->getTimeVoxelPt()[i] != before[i];
  }
  const int voxels = kGrid[0] * kGrid[1] * kGrid[2];
  EXPECT_EQ(differing, (voxels - kInsideVoxels) * kSlices * kValues);
  // The statistics are the masked image's own; the original's still see the outside voxel.
  for (int c = 0; c < kValues; ++c) EXPECT_DOUBLE_EQ(masked->param.posMax[c], kPosMax[c]) << c;
  original->checkDataParam();
  EXPECT_DOUBLE_EQ(original->param.posMax[0], kBig);
  // The list shows both; undoing is choosing (or deleting) the image.
  EXPECT_EQ(testsupport::itemsOf(w, IDC_SRC_LIST),
            (std::vector<CString>{"Phantom source", "Phantom source (MRI/CT constrained)"}));
  EXPECT_EQ(testsupport::selectionOf(w, IDC_SRC_LIST), 1);
  // Applying it again changes nothing more: no further copy, the copy as it was.
  command(2230);
  ASSERT_EQ(face->getTotalSamFiles(), 2);
  for (size_t i = 0; i < count; ++i) ASSERT_EQ(face->getSam3Dqv(1)->getTimeVoxelPt()[i], kMasked[i]) << i;
  EXPECT_EQ(testsupport::itemsOf(w, IDC_SRC_LIST),
            (std::vector<CString>{"Phantom source", "Phantom source (MRI/CT constrained)"}));
}

TEST_F(WorkspaceSources, ConstraintRefusesWithoutImagesOrAnatomy) {
  command(2230);  // no source images
  EXPECT_EQ(images(), nullptr);
  addSource(makePhantomSource());
  // A volume without voxels.
  CAnaDataqv* volume = volumes.getAnaData(-1);
  volume->cleanAnaData();
  command(2230);
  EXPECT_EQ(images()->getTotalSamFiles(), 1);
  EXPECT_EQ(boxes.count(), 0u);
}

// Without a document volume the views show a placeholder: it is no anatomy to mask with.
class WorkspaceSourcesWithoutVolume : public WorkspaceSources {
 protected:
  void SetUp() override { open(w); }
};

TEST_F(WorkspaceSourcesWithoutVolume, ConstraintLeavesTheImagesAlone) {
  ASSERT_EQ(volumes.getTotalVolumeItem(), 0);
  ASSERT_NE(w.placeholderVolume(), nullptr);
  // Give the placeholder voxels: it still is not the patient's anatomy.
  w.placeholderVolume()->setVoxels(new WORD[8](), 2, 2, 2);
  addSource(makePhantomSource());
  command(2230);
  EXPECT_EQ(images()->getTotalSamFiles(), 1);
  const std::vector<double> before = phantomSourceValues();
  for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(images()->getSam3Dqv(0)->getTimeVoxelPt()[i], before[i]);
}

}  // namespace
