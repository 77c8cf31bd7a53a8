// The coherent-sources imaging dialog driven by control id: its lists, the window arithmetic,
// the settings' way into the engine and the pipeline, the checks with their messages, and a
// scan on the worker, stopped or run to its end.
#include "source/volume_source_coherence_for_waveforms/FaceVolumCoheren4Waveform.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/MEGAmpCxcSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_amplitude_cxc/tests/AmpCxcFixture.h"
#include "source/volume_source_coherence_for_waveforms/DlgVolumSourceCoheren4Waveform.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "source/volumetric_localize_frame/tests/SetupMenuDialogs.h"
#include "source/volume_source_coherence_for_waveforms/tests/WaveCohFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using scantest::texts;
using scantest::titleOf;

TEST(WaveCoherenceSlices, WindowArithmetic) {
  struct Case {
    const char* name;
    bool radio;
    int type;
    INT64 length, window, delay, sourceIn, acumIn;
    wavecoh::Slices want;
  } cases[] = {
      // load, real time: SS = L, NS = W, NWS = (L - D - W) / W + 1, AN = L / W / A.
      {"load real time", false, 0, 100, 10, 2, 5, 3, {100, (100 - 2 - 10) / 10 + 1, 10, 3, 100 / 10 / 3}},
      // load, accumulation: SS clamped into [1, L], NS = 1, NWS = SS - D - W + 1.
      {"load accumulation clamps", false, 1, 50, 10, 2, 80, 2, {50, 50 - 2 - 10 + 1, 1, 2, 50 / 10 / 2}},
      {"load accumulation below 1", false, 1, 50, 10, 0, 0, 2, {1, 1 - 10 + 1, 1, 2, 0}},
      // radio accumulation: SS = L, A = min(A, NWS / 2) at least 1.
      {"radio accumulation", true, 1, 40, 5, 0, 7, 30, {40, 36, 1, 18, 40 / 5 / 18}},
      {"radio accumulation short", true, 1, 5, 5, 0, 7, 30, {5, 1, 1, 1, 1}},
      {"radio real time", true, 0, 40, 5, 1, 7, 2, {40, (40 - 1 - 5) / 5 + 1, 5, 2, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wavecoh::Slices s;
    s.sourceSlices = c.sourceIn;
    s.acumSlices = c.acumIn;
    s.acumNum = 9;
    if (c.radio)
      wavecoh::slicesOnScanType(s, c.type, c.length, c.window, c.delay);
    else
      wavecoh::slicesOnLoad(s, c.type, c.length, c.window, c.delay);
    EXPECT_EQ(s.sourceSlices, c.want.sourceSlices);
    EXPECT_EQ(s.networkSlices, c.want.networkSlices);
    EXPECT_EQ(s.ntwkStep, c.want.ntwkStep);
    EXPECT_EQ(s.acumSlices, c.want.acumSlices);
    EXPECT_EQ(s.acumNum, c.want.acumNum);
  }
}

TEST(FaceVolumCoheren4Waveform, ShownWithoutDataListsItsChoicesAndRefusesToScan) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVolumCoheren4Waveformqv face;
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showDlgWave2VlmSrcCoh(&empty, nullptr, nullptr), 1);
  CDlgVolumSourceCoheren4Waveform* d = face.getDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(boxes.texts(), texts({"No data for storing!?"}));
  EXPECT_EQ(titleOf(*d), CString("Volumetric Imaging --Coherent Sources"));
  EXPECT_EQ(testsupport::itemsOf(*d, 6763), texts({"Wave Amp", "Wave Cxc", "Wave Mix"}));
  EXPECT_EQ(testsupport::itemsOf(*d, 6764), texts({"Amp"}));
  EXPECT_EQ(testsupport::itemsOf(*d, 6808), texts({"Correlation", "Covariance"}));
  EXPECT_EQ(testsupport::itemsOf(*d, 6782), texts({"Average", "Best"}));
  EXPECT_EQ(testsupport::textOf(*d, 6804), CString("4"));
  EXPECT_EQ(testsupport::textOf(*d, 6805), CString("6"));
  EXPECT_EQ(testsupport::textOf(*d, 6801), CString("10"));
  EXPECT_EQ(testsupport::checkOf(*d, 23001), BST_CHECKED);
  EXPECT_EQ(testsupport::checkOf(*d, 23000), BST_UNCHECKED);
  EXPECT_FALSE(d->GetDlgItem(6787)->IsWindowEnabled());
  EXPECT_FALSE(d->GetDlgItem(6758)->IsWindowEnabled());
  EXPECT_EQ(face.srcPrcs != nullptr ? face.srcPrcs->progressPrefix : CString(), CString("Waveforms to coherences:"));
  boxes.clear();
  testsupport::clickButton(*d, 6741);
  EXPECT_EQ(boxes.texts(), texts({"Please select at least 3 data points for active time-windows",
                                  "Please check the parameters and try again!"}));
  EXPECT_FALSE(d->isScanning());
  // The method list follows the modality.
  testsupport::chooseItem(*d, 6763, 1);
  EXPECT_EQ(testsupport::itemsOf(*d, 6764), texts({"Sub", "Add", "Tim", "Cov"}));
  testsupport::chooseItem(*d, 6764, 3);
  EXPECT_EQ(face.srcPrcs->cxcMode, 3);
  testsupport::chooseItem(*d, 6763, 2);
  EXPECT_EQ(testsupport::itemsOf(*d, 6764), texts({"AmpSubAdd", "AmpSubtim"}));
  EXPECT_EQ(testsupport::selectionOf(*d, 6764), 1) << "the method clamped into the list";
}

namespace {

// A dataset of `trials` trials of 40 samples with two coupled sources, in a list; the dialog
// shown on it with the fixture's lead fields as the pipeline's forward data.
struct Session : ::testing::Test {
  testsupport::MessageBoxRecorder boxes;
  ampcxctest::LeadFields L = ampcxctest::ctfTangential();
  CMDataForwardqv fwd;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  scantest::CReadyView view;
  std::unique_ptr<CFaceVolumCoheren4Waveformqv> face = std::make_unique<CFaceVolumCoheren4Waveformqv>();
  CDlgVolumSourceCoheren4Waveform* d = nullptr;

  void open(int trials) {
    ASSERT_TRUE(L.error.empty()) << L.error;
    wavecohtest::fillForward(fwd, L);
    ASSERT_TRUE(view.CreateEx(0, nullptr, _T("view"), WS_POPUP, 0, 0, 10, 10, nullptr, 0));
    const int64_t T = 40;
    data = scantest::makeDataset(trials, static_cast<int>(L.sensors), T);
    list.addNewData(data);
    wavecohtest::fillTrials(
        *data, L, T, [](int) { return std::vector<int64_t>{9, 25}; },
        [](int i) { return std::vector<int>{1 + i, 4 + i}; });
    data->setSelect(0, T - 1);
    ASSERT_EQ(face->showDlgWave2VlmSrcCoh(&list, &view, nullptr), 1);
    d = face->getDialog();
    ASSERT_NE(face->srcPrcs, nullptr);
    boxes.answer(IDYES);  // the forward data the face made give way to the fixture's
    ASSERT_EQ(face->srcPrcs->setFwd(&fwd), 1);
    // The fixture's lead fields as they are.
    face->leadFields = [](CMEGAmpCxcSrcPrcsqv& p) { return p.takeForwardLeadFields(); };
    face->srcPrcs->ampMatch.m_bPickSns = 0;  // every picked sensor scored
    face->srcPrcs->ampTotalSensors = 20;
    face->threads = 2;
    // One voxel per node (the grid is one voxel deep), a short network window.
    testsupport::typeInto(*d, 6804, "1");
    testsupport::typeInto(*d, 6805, "0");
    testsupport::typeInto(*d, 6801, "6");
    boxes.clear();
  }
  ~Session() override {
    face.reset();  // stops and destroys the dialog before the dataset goes
  }
  std::vector<CVolumSourcCoherencImagqv*> networks(int trial) const {
    return wavecohtest::networksOf(data->getMDTrial(trial));
  }
};

}  // namespace

TEST_F(Session, SettingsReachTheEngineAndThePipelineAndComeBack) {
  open(1);
  EXPECT_EQ(testsupport::textOf(*d, 6738), CString("40"));
  EXPECT_EQ(testsupport::textOf(*d, 6765), CString("40"));
  testsupport::typeInto(*d, 6799, "2");  // GC Delay
  testsupport::typeInto(*d, 6810, "3");  // Acumulated Slice
  testsupport::typeInto(*d, 6803, "4");  // NtWk Vxl ID
  testsupport::chooseItem(*d, 6808, 1);  // Covariance
  testsupport::chooseItem(*d, 6782, 1);  // Best
  testsupport::setChecked(*d, 23000, BST_CHECKED);
  testsupport::setChecked(*d, 23001, BST_UNCHECKED);
  // Network Slices follow NtWk Wnd and GC Delay over the NtWk Step the window had when it was
  // loaded (10): (40 - 2 - 6) / 10 + 1.
  testsupport::typeInto(*d, 6801, "6");
  EXPECT_EQ(testsupport::textOf(*d, 6811), CString("4"));
  EXPECT_EQ(testsupport::textOf(*d, 6812), CString("10"));
  ASSERT_EQ(d->storeSettings(), 1);
  const CFaceVolumCoheren4Waveformqv& e = *face;
  EXPECT_EQ(e.gcDelay, 2);
  EXPECT_EQ(e.ntwkWnd, 6);
  EXPECT_EQ(e.dilutStep, 1);
  EXPECT_EQ(e.miniDist, 0);
  EXPECT_EQ(e.acumSlices, 3);
  EXPECT_EQ(e.ntwkVxlID, 4);
  EXPECT_EQ(e.cohType, 1);
  EXPECT_EQ(e.vxlPairMode, 1);
  EXPECT_EQ(e.allVxlItems, 1);
  EXPECT_EQ(e.adjust3DCoord, 0);
  EXPECT_EQ(face->srcPrcs->windows[0].begin, 0);
  EXPECT_EQ(face->srcPrcs->windows[0].end, 39);
  EXPECT_EQ(face->srcPrcs->megData, data);
  // The step of 0 leaves the dimensions; another step recomputes them.
  testsupport::typeInto(*d, 6753, "0");
  EXPECT_EQ(testsupport::textOf(*d, 6754), CString("26"));
  testsupport::typeInto(*d, 6753, "10");
  EXPECT_EQ(testsupport::textOf(*d, 6754), CString("16"));
  EXPECT_EQ(testsupport::textOf(*d, 6806), CString("10")) << "Dilut Step in mm";
  // Exit hides the dialog; opening it again shows the values stored.
  testsupport::clickButton(*d, IDOK);
  EXPECT_FALSE(d->IsWindowVisible());
  ASSERT_EQ(face->showDlgWave2VlmSrcCoh(&list, &view, nullptr), 1);
  EXPECT_TRUE(d->IsWindowVisible());
  EXPECT_EQ(testsupport::textOf(*d, 6799), CString("2"));
  EXPECT_EQ(testsupport::selectionOf(*d, 6808), 1);
  EXPECT_EQ(testsupport::checkOf(*d, 23000), BST_CHECKED);
}

TEST_F(Session, ChecksRefuseWithTheirMessages) {
  open(1);
  using Case = scantest::RefusedCheck<CDlgVolumSourceCoheren4Waveform>;
  const Case cases[] = {
      {"two points", [](CDlgVolumSourceCoheren4Waveform& d) { d.m_act.end = d.m_act.start + 1; }, {},
       texts({"Please select at least 3 data points for active time-windows"}), nullptr},
      {"short control window",
       [](CDlgVolumSourceCoheren4Waveform& d) {
         d.m_bComputeControl = 1;
         d.m_ctl.start = 5;
         d.m_ctl.end = 6;
       },
       {}, texts({"Please select at least 3 data points for control time-windows"}), nullptr},
      {"too wide, Yes, with a control window",
       [](CDlgVolumSourceCoheren4Waveform& d) {
         d.m_slices.sourceSlices = 12001;
         d.m_bComputeControl = 1;
         d.m_ctl.start = 10;
         d.m_ctl.end = 19;
       },
       {IDYES},
       texts({"Active source time window is too wide, would you like to limit to 12000?",
              "Accumulation source scan does not support control-selection currently!"}),
       [](CDlgVolumSourceCoheren4Waveform& d) {
         EXPECT_EQ(d.m_nScanType, 1);
         EXPECT_EQ(d.m_slices.sourceSlices, 12000);
         EXPECT_EQ(d.m_bComputeControl, 0);
       }},
      {"fix trigger shift on a single trial",
       [](CDlgVolumSourceCoheren4Waveform& d) { d.m_bFixTriggerShift = 1; }, {},
       texts({"Source localization for current trial should not have trigger issue!"}),
       [](CDlgVolumSourceCoheren4Waveform& d) { EXPECT_EQ(testsupport::checkOf(d, 6786), BST_UNCHECKED); }},
      {"dataset busy", [this](CDlgVolumSourceCoheren4Waveform&) { data->setProcessing(1); }, {},
       texts({"Data Processing in progress...?!"}), [this](CDlgVolumSourceCoheren4Waveform&) { data->setProcessing(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data->setSelect(0, 39);  // a case's window edits move the dataset's selection
    ASSERT_EQ(face->showDlgWave2VlmSrcCoh(&list, &view, nullptr), 1);
    scantest::expectCheckRefuses(*d, c, boxes);
  }
  data->setSelect(0, 39);
  ASSERT_EQ(face->showDlgWave2VlmSrcCoh(&list, &view, nullptr), 1);
  d->m_act.end = d->m_act.start + 2;
  d->UpdateData(FALSE);
  boxes.clear();
  EXPECT_EQ(d->checkScanSettings(), 1) << scantest::allTexts(boxes);
}

// "All Trials" without a virtual trial is refused.
TEST_F(Session, AllTrialsNeedAVirtualTrial) {
  open(2);
  testsupport::chooseItem(*d, 6777, 1);
  EXPECT_EQ(testsupport::textOf(*d, 6778), CString("2"));
  boxes.clear();
  EXPECT_EQ(d->checkScanSettings(), 0);
  EXPECT_EQ(boxes.texts(),
            texts({"Please making at least one virtual trial by averaging data for multiple-trial source analyses!"}));
}

// A scan on the worker: the trial receives its source image and network, the caption says so,
// the window to notify hears 33666, and the dataset is free again.
TEST_F(Session, ScanRunsOnTheWorkerAndHandsTheNetworkOver) {
  open(1);
  scantest::runScanToItsEnd(*d, 6741, boxes, 30000);
  EXPECT_EQ(titleOf(*d), CString("Computing sourc coherence with waveform has been done sucessfully!"))
      << scantest::allTexts(boxes);
  ASSERT_EQ(networks(0).size(), 1u);
  EXPECT_EQ(networks(0)[0]->getTimeSliceTotal(), 40 - 6 + 1);
  EXPECT_EQ(view.ready, 1);
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_TRUE(d->GetDlgItem(6741)->IsWindowEnabled());
  EXPECT_FALSE(d->GetDlgItem(6774)->IsWindowEnabled());
  EXPECT_TRUE(d->GetDlgItem(6777)->IsWindowEnabled());
}

// Stop pressed before the trial's images are handed over: the trial receives nothing and the
// caption says the scan stopped.
TEST_F(Session, StoppedScanHandsNothingOver) {
  open(1);
  // The worker waits at the hand-over until Stop has been clicked.
  std::atomic<bool> clicked{false};
  const auto inner = face->handOver;
  face->handOver = [&clicked, inner](const std::function<int()>& give) {
    while (!clicked.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return inner(give);
  };
  testsupport::clickButton(*d, 6741);
  ASSERT_TRUE(d->isScanning()) << scantest::allTexts(boxes);
  EXPECT_FALSE(d->GetDlgItem(6777)->IsWindowEnabled()) << "the settings are locked";
  EXPECT_FALSE(d->GetDlgItem(6741)->IsWindowEnabled());
  testsupport::clickButton(*d, 6774);
  clicked = true;
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d->isScanning(); }, 30000));
  EXPECT_EQ(titleOf(*d), CString("Computing sourc coherence with waveform stopped ?!"));
  EXPECT_TRUE(networks(0).empty());
  EXPECT_EQ(data->getProcessing(), 0);
}

// A failing preparation: its message is shown on the dialog's thread after the scan, and the
// caption says the scan met an error.
TEST_F(Session, FailedPreparationSaysSo) {
  open(1);
  // The lead fields are computed from the trial's sensors, which this dataset's channels do not
  // have: the preparation fails.
  boxes.answer(IDYES);
  ASSERT_EQ(face->srcPrcs->setFwd(nullptr), 1);
  boxes.clear();
  face->leadFields = nullptr;
  scantest::runScanToItsEnd(*d, 6741, boxes, 30000);
  EXPECT_EQ(titleOf(*d), CString("Computing sourc coherence with waveform met error?!"));
  ASSERT_FALSE(boxes.texts().empty());
  EXPECT_EQ(boxes.last(), CString("Initializing scan error!"));
  EXPECT_EQ(view.ready, 1);  // the window to notify hears the end of every scan
  EXPECT_TRUE(networks(0).empty());
}

namespace {
struct CtfCoherenceSession : scantest::CtfRecording {};
}  // namespace

// The whole way on the CTF recording of the test data: a small box, Check Kernel, Start; the
// lead fields come from the recording's sensors, and the current trial receives the source
// image and its network of 3 x 3 x 3 nodes.
TEST_F(CtfCoherenceSession, AScanOfTheRecordingGivesTheTrialItsNetwork) {
  CFaceVolumCoheren4Waveformqv face;
  ASSERT_GE(data->getTotalSample(), 120);
  ASSERT_EQ(data->setSelect(100, 119), 1);
  ASSERT_EQ(face.showDlgWave2VlmSrcCoh(&list, &view, nullptr), 1);
  CDlgVolumSourceCoheren4Waveform& d = *face.getDialog();
  EXPECT_EQ(testsupport::textOf(d, 6738), CString("20"));
  const std::pair<int, const char*> edits[] = {{6747, "-30"}, {6748, "30"}, {6749, "30"}, {6750, "90"},
                                               {6751, "-30"}, {6752, "30"}, {6753, "10"}, {6804, "2"},
                                               {6805, "2"},   {6801, "6"}};
  for (auto [id, text] : edits) testsupport::typeInto(d, id, text);
  EXPECT_EQ(testsupport::textOf(d, 6754), CString("6"));
  face.srcPrcs->ampMatch.m_bPickSns = 0;  // every picked sensor scored
  boxes.clear();
  testsupport::clickButton(d, 6742);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{}) << scantest::allTexts(boxes);
  scantest::runScanToItsEnd(d, 6741, boxes, 120000);
  EXPECT_EQ(titleOf(d), CString("Computing sourc coherence with waveform has been done sucessfully!"))
      << scantest::allTexts(boxes);
  EXPECT_EQ(view.ready, 1);
  EXPECT_EQ(data->getProcessing(), 0);
  const std::vector<CVolumSourcCoherencImagqv*> nets = wavecohtest::networksOf(data->getTrialqv(-1));
  ASSERT_EQ(nets.size(), 1u);
  int64_t w = 0, h = 0, depth = 0;
  nets[0]->getSAMdimension(w, h, depth);
  EXPECT_EQ(w * 100 + h * 10 + depth, 333);
  EXPECT_EQ(nets[0]->getTimeSliceTotal(), 20 - 6 + 1);
  CFaceVolumSourceImageqv* images = data->getTrialqv(-1)->getVolumeSrcFaceqv(false);
  ASSERT_NE(images, nullptr);
  ASSERT_EQ(images->getTotalSamFiles(), 1);
  EXPECT_EQ(images->samFiles[0]->getTimeSliceTotal(), 20);
  EXPECT_EQ(images->samFiles[0]->actPoints[0], 100);
  // The network carries the scan's window latencies and frame.
  EXPECT_DOUBLE_EQ(nets[0]->origRanges[2][0], images->samFiles[0]->actLatencyMs[0]);
  EXPECT_DOUBLE_EQ(nets[0]->origRanges[2][0], data->getLatency4ptSecond(100) * 1000.0);
}

// "Moment Mode" and "Voxel Acum Mode" of the Setup menu open the settings of the pipeline's own
// moment-direction processor and voxel store, whose accumulation the scan then uses.
TEST(FaceVolumCoheren4Waveform, MomentAndVoxelAcumModeOpenThePipelinesSettings) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVolumCoheren4Waveformqv face;
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showDlgWave2VlmSrcCoh(&empty, nullptr, nullptr), 1);
  CDlgVolumSourceCoheren4Waveform* d = face.getDialog();
  ASSERT_NE(d->getPipeline(), nullptr);
  scantest::expectMomentAndVoxelStoreSettings(*d, *d->getPipeline(), 6810, 6811);
}

// "Source Match Amp" and "Source Match Cxc" read the amplitude and the channel-by-channel inverse
// data themselves, whatever the scan mode, and make none: without them the user is told.
TEST(FaceVolumCoheren4Waveform, SourceMatchReadsItsOwnInverseData) {
  testsupport::MessageBoxRecorder boxes;
  CFaceVolumCoheren4Waveformqv face;
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showDlgWave2VlmSrcCoh(&empty, nullptr, nullptr), 1);
  CDlgVolumSourceCoheren4Waveform* d = face.getDialog();
  CMEGAmpCxcSrcPrcsqv* p = d->getPipeline();
  ASSERT_NE(p, nullptr);
  CMDataTimeInverseqv* amp = p->getInvAmp();
  ASSERT_NE(amp, nullptr);
  amp->m_nTotalSns = 11;
  amp->m_nKeySns = 5;
  CMDataTimeInverseqv* cxc = p->getInvCxc();
  if (cxc != nullptr) {
    cxc->m_nTotalSns = 22;
    cxc->m_nKeySns = 6;
  }
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    p->scanMode = mode;
    p->ampMatch.m_nSns = p->cxcMatch.m_nSns = 0;
    boxes.clear();
    ASSERT_TRUE(afxui::input::chooseMenuCommand(*d, 6812));
    EXPECT_EQ(p->ampMatch.m_nSns, 11);
    EXPECT_EQ(p->ampMatch.m_nKeySns, 5);
    ASSERT_TRUE(afxui::input::chooseMenuCommand(*d, 6809));
    if (cxc != nullptr) {
      EXPECT_EQ(p->cxcMatch.m_nSns, 22);
      EXPECT_EQ(p->cxcMatch.m_nKeySns, 6);
      EXPECT_TRUE(boxes.texts().empty());
    } else {
      EXPECT_EQ(boxes.texts(), texts({"Please initialize the inverse data first!"}));
      EXPECT_EQ(p->getInvCxc(), nullptr) << "none is made";
    }
  }
}
