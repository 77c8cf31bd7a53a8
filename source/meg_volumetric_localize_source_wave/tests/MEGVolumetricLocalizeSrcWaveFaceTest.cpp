// The wavelet-beamformer front end: its loads, lists and checks driven by control id with their
// exact messages, scans with the fake engine (done title, stop, refusals while scanning, the
// pipeline's kernels untouched meanwhile) and one real scan through the source-wave pipeline and
// engine with the time-frequency facade's wavelet kernels.
#include "source/meg_volumetric_localize_source_wave/MEGVolumetricLocalizeSrcWaveFace.h"

#include "analysis/data_process/MEGDataProcFace.h"
#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/transforms/CwtData01CMorlet06Cmp.h"
#include "source/cai_engines/meg_cell_assemble_image_source_wave/MEGVlmScnSrcWavBeam.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "source/meg_volumetric_localize_source_wave/DlgWaveletBeamformerVlmSrcScn.h"
#include "source/scan_pipelines/meg_basic_process_source_wave/SrcSnsSpctmPrcs.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/tests/FakeScanEngine.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "testsupport/TestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// At 1000 samples per second one sample lasts 1 ms, so sample numbers can be read as milliseconds.
constexpr double kRate = 1000.0;
// Shared by the sensor helmet and the sphere model of the real scan, so that the two are
// concentric.
const double kCentre[3] = {2.0, 45.0, -3.0};

using scantest::titleOf;

using scantest::texts;

// Wavelet kernels for windows of n samples, as the facade's settings window makes them.
bool prepareMorlet(CMEGTimeFreqAnalyzFaceqv& face, INT64 n) {
  // Fails at once when the facade cannot supply its wavelet analysis, before any parameter is
  // written.
  CCwtData01CMorletqv* w = face.cwtAnalyz.cwtInit(0);
  if (!w) return false;
  w->m_sigma = 7;
  w->m_sigmaX = 14;
  // Each step builds on the ones before it, and the && chain stops at the first that fails. The
  // set comes out with four kernels, which the tests later find as knlRows.
  return w->defaultFreqScal4DataSzSrFb(n, kRate, 4) && w->checkKernelParam(kRate, 20, 60, 4, 0, 0, false) &&
         w->checkDataSzAcmSpctm4Kernel(n, 0, 0, false) && face.cwtAnalyz.checkSetAdvSet2Cwt() && w->_initKernel() &&
         w->_computeKernel() && w->checkInitSpctmBuffer() && w->initTimeDataBuffer();
}

// One trial of 600 samples at 1 kHz on a helmet of 40 radial gradiometers, owned by the list.
struct Session {
  CArrayMEDataSetqv list;
  CMEGDataqv* data = new CMEGDataqv;
  CMDTrialqv* trial = nullptr;
  Session() {
    data->initMEGData(1, 40, 600);
    data->getMEGRecordInfoqv()->sampleRate = kRate;
    list.addNewData(data);
    trial = data->getTrialqv(0);
    fwdtest::build(*trial, fwdtest::helmet(40, kCentre, 100.0, 50.0));
    for (int c = 0; c < trial->getTotalChannel(); ++c) trial->getChannel(c)->initData(600, true);
    // From 100 to 399 are 300 points, the same length the tests prepare the kernels for.
    data->setSelect(100, 399);
  }
};

using CFakeWaveDialog = scantest::CFakeEngineDialog<CDlgWaveletBeamformerVlmSrcScnqv>;

// The dialog is declared last and so destroyed first, while the datasets and facades it points to
// still exist.
struct WaveDialog : ::testing::Test {
  testsupport::MessageBoxRecorder boxes;
  Session s;
  CMEGTimeFreqAnalyzFaceqv timeFrequency;
  CMEGDataProcFaceqv processing;
  CFakeWaveDialog d;

  // Follows the same order as showDlgSrcWaveBeamform, but on the dialog with the fake engine. A
  // failed ASSERT leaves only this method; the calling test goes on.
  void open(bool kernels = true) {
    if (kernels) ASSERT_TRUE(prepareMorlet(timeFrequency, 300));
    ASSERT_TRUE(d.Create(CDlgWaveletBeamformerVlmSrcScnqv::IDD, nullptr));
    d.setFacades(&s.list, &timeFrequency, &processing, nullptr);
    d.takeCurrentData();
    ASSERT_TRUE(d.setupScanKernel());
    d.ShowWindow(SW_SHOW);
    d.loadSettings();
    // Drops the messages of the opening, so that each test counts its own.
    boxes.clear();
  }
};

}  // namespace

TEST(MEGVolumetricLocalizeSrcWaveFace, ShowingWithoutDataSaysSoAndFillsTheLists) {
  testsupport::MessageBoxRecorder boxes;
  CArrayMEDataSetqv empty;
  CMEGVolumetricLocalizeSrcWaveFaceqv face;
  ASSERT_EQ(face.showDlgSrcWaveBeamform(&empty, nullptr, nullptr, nullptr, nullptr), 1);
  CDlgWaveletBeamformerVlmSrcScnqv& d = *face.getDialog();
  EXPECT_TRUE(d.IsWindowVisible());
  // The first message belongs to the trial list and the second to the storing list, in the order
  // in which loadSettings fills them.
  EXPECT_EQ(boxes.texts(), texts({"No data for average!?", "No data for storing!?"}));
  EXPECT_EQ(titleOf(d), CString("Source wavelet-beamforming---volumetric scan"));
  EXPECT_EQ(testsupport::itemsOf(d, 1067), texts({"CWT", "GBT"}));
  EXPECT_EQ(testsupport::itemsOf(d, 1062), texts({"LfdPickBeam", "BcmPickBeam"}));
  EXPECT_EQ(testsupport::itemsOf(d, 1063), texts({"Pattern Match", "Spatial Filte"}));
  EXPECT_EQ(testsupport::itemsOf(d, 1101).size(), 8u);
  // The new pipeline's values reach the dialog defined: no fix trigger shift, trial data
  // normalised, real time with the slice edit disabled.
  EXPECT_EQ(testsupport::checkOf(d, 1100), BST_UNCHECKED);
  EXPECT_EQ(testsupport::checkOf(d, 1099), BST_CHECKED);
  EXPECT_EQ(testsupport::checkOf(d, 1055), BST_CHECKED);
  EXPECT_FALSE(d.GetDlgItem(1065)->IsWindowEnabled());
  EXPECT_EQ(testsupport::textOf(d, 1073), CString("21"));
  ASSERT_NE(d.getPipeline(), nullptr);
  EXPECT_EQ(d.getPipeline()->getSamSettings(false)->dimX, 27) << "the default region, set once";
  boxes.clear();
  // The check ends inside storeSettings, where takeCurrentData finds nothing, before a message of
  // its own is reached.
  testsupport::clickButton(d, 1025);
  EXPECT_EQ(boxes.count(), 0u) << "no dataset: the check fails without a message";
}

TEST_F(WaveDialog, WindowEditsSetTheSelectionAndSelectAllTakesTheTrial) {
  open();
  // The window comes from the dataset's selection set in Session: 399 - 100 + 1 = 300 points, and
  // in real time as many slices.
  EXPECT_EQ(testsupport::textOf(d, 1107), CString("100"));
  EXPECT_EQ(testsupport::textOf(d, 1109), CString("300"));
  EXPECT_EQ(testsupport::textOf(d, 1065), CString("300"));
  // The edit goes through OnChangeWindow into the dataset, and the length follows as 149 - 100 + 1
  // = 50.
  testsupport::typeInto(d, 1108, "149");
  INT64 a = 0, b = 0;
  s.data->getSelect(a, b);
  EXPECT_EQ(b, 149);
  EXPECT_EQ(testsupport::textOf(d, 1109), CString("50"));
  // The trial has 600 samples, so the last index is 599 and the length 600.
  testsupport::clickButton(d, 1044);
  EXPECT_EQ(testsupport::textOf(d, 1107), CString("0"));
  EXPECT_EQ(testsupport::textOf(d, 1108), CString("599"));
  EXPECT_EQ(testsupport::textOf(d, 1109), CString("600"));
  s.data->getSelect(a, b);
  EXPECT_EQ(b, 149) << "Select All leaves the dataset's selection";
  // Region edits recompute the dimensions.
  testsupport::typeInto(d, 1031, "16");
  EXPECT_EQ(testsupport::textOf(d, 1038), CString("16"));
}

TEST_F(WaveDialog, ChecksSayWhatIsWrongInTheirOwnWords) {
  open();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::vector<CString> messages;
  };
  // Each case makes one change to a valid setup and lists the exact messages of Check Kernel. End
  // 101 leaves 101 - 100 = 1, below the 2 required. The Gabor case fails because open() prepared
  // wavelet kernels only. An empty list means that the check passes in silence.
  const std::vector<Case> cases = {
      {"two points", [&] { testsupport::typeInto(d, 1108, "101"); },
       texts({"Please select at least 3 data points for active/control time-windows"})},
      {"no time-frequency facade", [&] { d.setFacades(&s.list, nullptr, &processing, nullptr); },
       texts({"Initializing time-frequency analysis error !"})},
      {"no Gabor kernels", [&] { testsupport::chooseItem(d, 1067, 1); },
       texts({"Set CWT/GBT Kernel to source wavelet-beamformer error!!"})},
      {"accumulating as many slices as points",
       [&] {
         // Accumulation comes first, since only then is the slice edit enabled and the typed count
         // kept.
         testsupport::clickButton(d, 1056);
         // Equal to the window length, the highest count the name of the case speaks of, and
         // accepted.
         testsupport::typeInto(d, 1065, "300");
       },
       {}},
      {"a window longer than the trial", [&] { testsupport::typeInto(d, 1108, "750"); },
       texts({" data selection is incorrect!"})},
  };
  // Window, algorithm, kernel type and facades are put back before each case, because the one
  // before may have changed any of them.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    testsupport::typeInto(d, 1107, "100");
    testsupport::typeInto(d, 1108, "399");
    testsupport::clickButton(d, 1055);
    testsupport::chooseItem(d, 1067, 0);
    d.setFacades(&s.list, &timeFrequency, &processing, nullptr);
    // Cleared after the reset, so messages caused by restoring the controls do not count.
    boxes.clear();
    k.arrange();
    testsupport::clickButton(d, 1025);
    EXPECT_EQ(boxes.texts(), k.messages);
  }
  // A Start the check refuses shows the check's own message and nothing more.
  testsupport::typeInto(d, 1107, "100");
  testsupport::typeInto(d, 1108, "101");
  boxes.clear();
  // Start goes through the same check; m_bStartSaysCheckParameters is false, so no second message
  // follows.
  testsupport::clickButton(d, 1024);
  EXPECT_FALSE(d.isScanning());
  EXPECT_EQ(boxes.texts(), texts({"Please select at least 3 data points for active/control time-windows"}));
  // All in order: the kernels are in the pipeline.
  testsupport::typeInto(d, 1108, "399");
  testsupport::clickButton(d, 1055);
  testsupport::chooseItem(d, 1067, 0);
  d.setFacades(&s.list, &timeFrequency, &processing, nullptr);
  boxes.clear();
  testsupport::clickButton(d, 1025);
  EXPECT_EQ(boxes.count(), 0u);
  // The four rows are those made by prepareMorlet, so the facade's kernels did arrive in the
  // pipeline.
  EXPECT_EQ(d.getPipeline()->knlRows, 4);
  EXPECT_EQ(d.getPipeline()->windowLength, 300);
  // "Current" without a filter: the message, and the option goes back to "No More".
  testsupport::clickButton(d, 1098);
  EXPECT_EQ(boxes.texts(), texts({"Please setup filter and process data at least once to check the reliability"}));
  EXPECT_EQ(testsupport::checkOf(d, 1097), BST_CHECKED);
}

TEST_F(WaveDialog, FakeScanKeepsThePipelineAndItsKernelsAndEndsWithItsTitle) {
  open();
  testsupport::clickButton(d, 1025);
  ASSERT_EQ(d.getPipeline()->knlRows, 4);
  // Remembers where the first kernel row is stored. Start's own check copies the kernels once
  // more, so the comparison further down also expects a copy of equal size to use the same
  // storage.
  const double* kernels = d.getPipeline()->knlReal.getDataPP()[0];
  // Lets the fake scan pause until gate is set, so the dialog can be examined while a scan is
  // surely running.
  d.fake.holdAfter = 1;
  testsupport::clickButton(d, 1024);
  ASSERT_TRUE(d.isScanning());
  EXPECT_EQ(titleOf(d), CString("Preparing for imaging funcitonal activity, please wait..."));
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.fake.held.load(); }));
  // A sample of the locked controls: kernel buttons, check, kernel type, window, trigger list and
  // slices.
  for (int id : {1106, 1105, 1025, 1067, 1107, 1094, 1065}) EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
  // Check Wave, the kernel views and a second Start are refused: the kernels stay as they are.
  d.SendMessage(WM_COMMAND, MAKEWPARAM(1106, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(1106)->GetSafeHwnd()));
  // Sent messages reach the dialog even though the controls are disabled, so this tests the
  // refusal in the handlers too. The zero lParam makes it a menu command for OnCommand.
  d.SendMessage(WM_COMMAND, 1117, 0);
  d.SendMessage(WM_COMMAND, MAKEWPARAM(1024, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(1024)->GetSafeHwnd()));
  EXPECT_EQ(d.getPipeline()->knlReal.getDataPP()[0], kernels);
  d.fake.gate = true;
  // The end of the scan reaches the dialog through its message queue, so waiting has to keep the
  // queue moving.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }));
  // One scan in all shows that the second Start had no effect.
  EXPECT_EQ(d.fake.scans.load(), 1);
  EXPECT_EQ(titleOf(d), CString("Time Data: source wave is done!"));
  ASSERT_FALSE(d.progressTitles.empty());
  EXPECT_EQ(d.progressTitles.back(), CString("Spectral source imaging has been done successfully!"));
  EXPECT_EQ(s.data->getProcessing(), 0);
  EXPECT_FALSE(d.GetDlgItem(1065)->IsWindowEnabled()) << "real time again after the reload";
  // Stop mid-scan.
  scantest::stopFakeScanMidWay(d, 1024, 1089);
}

// The whole scan: a 20 Hz burst of a dipole at one voxel of a 2 x 2 x 2 grid, the facade's
// wavelet kernels, the source-wave pipeline and engine; the trial receives the image.
TEST(MEGVolumetricLocalizeSrcWaveFace, RealScanAttachesTheImageToTheTrial) {
  testsupport::MessageBoxRecorder boxes;
  Session s;
  CMEGTimeFreqAnalyzFaceqv timeFrequency;
  // The length must match the selection of 300 points that the dialog loads as its window.
  ASSERT_TRUE(prepareMorlet(timeFrequency, 300));
  CMEGVolumetricLocalizeSrcWaveFaceqv face;
  ASSERT_EQ(face.showDlgSrcWaveBeamform(&s.list, &timeFrequency, nullptr, nullptr, nullptr), 1);
  CDlgWaveletBeamformerVlmSrcScnqv& d = *face.getDialog();
  CSrcSnsSpctmPrcsqv* p = d.getPipeline();
  CMDataFwdSrcWaveqv* fwd = p->getFwd(true);
  // Uses the centre the helmet was built around.
  fwd->userSphere.setSphere(kCentre[0], kCentre[1], kCentre[2], 90.0);
  fwd->sphereModel = 1;
  fwd->constrained = 0;
  fwd->applySnsGain = 0;
  p->getInvSpctm(true)->m_nBeamMode = 0;
  // Each axis spans 36, for example 27 to 63, and the step of 18 divides it into 2. Three such
  // axes make the 8 voxels expected below.
  const std::pair<int, const char*> region[] = {{1030, "-18"}, {1031, "18"}, {1033, "27"}, {1034, "63"},
                                                {1035, "-21"}, {1036, "15"}, {1037, "18"}};
  for (const auto& [id, text] : region) testsupport::typeInto(d, id, text);
  testsupport::setChecked(d, 1075, BST_UNCHECKED);  // the synthetic channels carry no good-channel marks
  CWnd view;
  ASSERT_TRUE(view.CreateEx(0, nullptr, _T("view"), WS_POPUP, 0, 0, 10, 10, nullptr, 0));
  d.setParentView(&view);
  // Brings the typed region into the pipeline, which the lead fields computed next depend on.
  ASSERT_EQ(d.storeSettings(), 1);
  // The filter dialogs of the pipeline open over the document's view.
  EXPECT_NE(p->parentWnd, nullptr);
  EXPECT_EQ(p->parentWnd, CWnd::FromHandle(view.GetSafeHwnd()));
  // Computed ahead of the scan because the test needs the lead fields itself to write the signal
  // into the channels.
  ASSERT_EQ(p->grdSrcDewar2VoxSnsLfx(), 1);
  ASSERT_EQ(fwd->getNumSrc(), 8);
  // An index into the 8 voxels, so it has to stay between 0 and 7.
  const int64_t source = 5;
  const CFISrcSnsLf& lf = fwd->getVoxSnsLfx()[source];
  const double q[3] = {0.4, -1.0, 0.7};
  for (int64_t j = 0; j < lf.numSns; ++j) {
    double b = 0;
    // Projects the dipole onto one sensor. Lead field values of 1, 0 and 2 would give 0.4 + 0 +
    // 1.4 = 1.8. The moment has three entries, so numLf may not exceed 3.
    for (int64_t k = 0; k < lf.numLf; ++k) b += lf.snsLf[j].lf[k] * q[k];
    // The lead field rows carry their channel's id; the row number j is not used as a channel
    // index.
    double* x = s.trial->getChannel(static_cast<int>(lf.snsLf[j].chnlID))->getDataWave();
    // At 20 Hz a period takes 50 samples, so samples 200 to 299 hold two full cycles. They lie
    // inside the window of 100 to 399, and the rest of the trial is zero.
    for (int64_t t = 0; t < 600; ++t)
      x[t] = t >= 200 && t < 300 ? b * std::sin(2.0 * M_PI * 20.0 * t / kRate) : 0.0;
  }
  boxes.clear();
  // Passes a fatal failure inside the helper on to this test, which would otherwise continue with
  // an unfinished scan.
  ASSERT_NO_FATAL_FAILURE(scantest::runScanToItsEnd(d, 1024, boxes, 60000));
  EXPECT_EQ(titleOf(d), CString("Time Data: source wave is done!")) << d.getEngine()->m_strReport.toUtf8();
  CFaceVolumSourceImageqv* images = s.trial->getVolumeSrcFaceqv(false);
  ASSERT_NE(images, nullptr);
  ASSERT_EQ(images->getTotalSamFiles(), 1);
  const CVolumSourcImagqv* image = images->samFiles[0];
  EXPECT_EQ(image->getSizeWHD(), 8);
  // Real time gives one slice for each point of the window, 100 to 399.
  EXPECT_EQ(image->sliceTotal, 300);
  EXPECT_EQ(s.data->getProcessing(), 0);
}
