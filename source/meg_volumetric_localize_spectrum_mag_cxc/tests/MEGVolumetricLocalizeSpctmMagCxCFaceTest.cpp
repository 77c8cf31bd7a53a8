// The spectral-magnitude CxC front end driven by control id: its lists, the checks with their
// messages, the scan flow with the fake engine, the time-frequency test on its own worker, and a
// scan of the spectral-magnitude engine over the shared CTF recording.
#include "source/meg_volumetric_localize_spectrum_mag_cxc/MEGVolumetricLocalizeSpctmMagCxCFace.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image_spectrum_mag_cxc/MEGVlmScanSpctmMagCxC.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeSpctmMagCxC.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/MEGSpctmMagCxCSrcPrcs.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_mag_cxc/tests/TimeFreqSetup.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeMagCxcResource.h"
#include "source/pattern_match/source_sensor_pattern_match/DlgPatternMatchSettings.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volumetric_localize_frame/VolumScanSetupMenu.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/tests/FakeScanEngine.h"
#include "source/volumetric_localize_frame/tests/SetupMenuDialogs.h"
#include "testsupport/TestSupport.h"

#include <functional>
#include <memory>

using scantest::CReadyView;
using scantest::texts;
using scantest::titleOf;

namespace {

// The dialog's window into the pipeline and the pipeline's wavelet analyser set up for it.
void setUpWavelets(CDlgVolumLocalizeSpctmMagCxCqv& d, double rate) {
  // The store comes first so that the wavelets are set up on a pipeline that already holds the
  // dialog's window. A failed ASSERT returns from this helper alone, which is why callers wrap it
  // in ASSERT_NO_FATAL_FAILURE.
  d.storeSettings();
  ASSERT_EQ(tfsetup::setupMorlet(*d.getPipeline(), rate, tfsetup::shortWavelets(rate)), 1);
}

}  // namespace

// Shows the dialog with an empty dataset list and checks its defaults, then that "Check Spectrum"
// and Start both leave it idle.
TEST(MEGVolumetricLocalizeSpctmMagCxCFace, ShownWithoutDataListsItsChoicesAndStartsNothing) {
  testsupport::MessageBoxRecorder boxes;
  CMEGVolumetricLocalizeSpctmMagCxCFaceqv face;
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showDlgSpctmMagCxCVlmSrcScan(&empty, nullptr, nullptr, nullptr, nullptr), 1);
  CDlgVolumLocalizeSpctmMagCxCqv* d = face.getDialog();
  ASSERT_NE(d, nullptr);
  // Showing the dialog without data already produces these two messages, so the recorder is
  // cleared before each later step.
  EXPECT_EQ(boxes.texts(), texts({"No data for storing!?", "No data for average!?"}));
  EXPECT_EQ(titleOf(*d), CString("Volumetric Localization -- Spectral Mag Cxc Data"));
  EXPECT_EQ(testsupport::itemsOf(*d, 1163), texts({"Spectral Mag", "Spectral Cxc", "Spectral Mix"}));
  EXPECT_EQ(testsupport::itemsOf(*d, 1164), texts({"Mag"}));
  EXPECT_EQ(testsupport::itemsOf(*d, 1182), texts({"CWT", "Gabor"}));
  EXPECT_EQ(testsupport::textOf(*d, 1162), CString("3"));
  EXPECT_EQ(testsupport::textOf(*d, 1172), CString("1"));
  EXPECT_EQ(testsupport::textOf(*d, 1169), CString("9"));
  EXPECT_EQ(testsupport::checkOf(*d, 1196), BST_CHECKED);
  EXPECT_FALSE(d->GetDlgItem(1165)->IsWindowEnabled()) << "Source Slice only for Accumulation";
  boxes.clear();
  // The click reaches checkSpectrum, which stops at the missing dataset before a worker is
  // started.
  testsupport::clickButton(*d, 1198);
  EXPECT_EQ(boxes.texts(), texts({"No MEG data for CWT!?"}));
  EXPECT_FALSE(d->isTesting());
  boxes.clear();
  testsupport::clickButton(*d, 1141);  // no trial: nothing, and no message
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_FALSE(d->isScanning());
  // prepareStart disables nothing for good: the button is enabled again after the refusal.
  EXPECT_TRUE(d->GetDlgItem(1141)->IsWindowEnabled());
  // The pipeline holds the settings image, with the default box of its reset.
  ASSERT_NE(d->getPipeline(), nullptr);
  // Passing false asks for the existing image without creating one, so a null here would mean the
  // constructor had not made it.
  CVolumSourcImagqv* image = d->getPipeline()->getSamSettings(false);
  ASSERT_NE(image, nullptr);
  int64_t nx = 0, ny = 0, nz = 0;
  image->getSAMdimension(nx, ny, nz);
  // Packs the three sizes into one number, two digits each for ny and nz: 271734 stands for 27 by
  // 17 by 34.
  EXPECT_EQ(nx * 10000 + ny * 100 + nz, 271734);
}

namespace {

// The fixture supplies the list, data, view and message recorder that the tests below use;
// deriving from it gives them a suite name of their own.
struct SpectralSession : scantest::SmallDataset {};

}  // namespace

// The method list follows the data kind, the stored method clamped into it.
TEST_F(SpectralSession, TheMatchListFollowsTheDataKind) {
  // Each case puts a method index into the dialog, picks a data kind and compares the list that
  // results. A stored 5 becomes 3 in the list of four, 3 becomes 1 in the list of two, 1 becomes 0
  // in the list of one, and 2 fits and stays.
  CMEGVolumetricLocalizeSpctmMagCxCFaceqv face;
  ASSERT_EQ(face.showDlgSpctmMagCxCVlmSrcScan(&list, nullptr, nullptr, nullptr, &view), 1);
  CDlgVolumLocalizeSpctmMagCxCqv& d = *face.getDialog();
  struct Case {
    int kind, storedMethod;
    std::vector<CString> items;
    int shown;
  } cases[] = {
      {1, 5, texts({"Sub", "Add", "Tim", "Cov"}), 3},
      {2, 3, texts({"AmpSubAdd", "AmpSubtim"}), 1},
      {0, 1, texts({"Mag"}), 0},
      {1, 2, texts({"Sub", "Add", "Tim", "Cov"}), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Set before the kind is chosen, since the choice rebuilds the list and clamps this value.
    d.m_nMatchMethod = c.storedMethod;
    testsupport::chooseItem(d, 1163, c.kind);
    EXPECT_EQ(testsupport::itemsOf(d, 1164), c.items);
    EXPECT_EQ(testsupport::selectionOf(d, 1164), c.shown);
    // The kind reaches the pipeline with the selection itself, without a separate store.
    EXPECT_EQ(d.getPipeline()->scanMode, c.kind);
  }
  // The last case left kind 1 selected, so index 1 exists in the list and is "Add".
  testsupport::chooseItem(d, 1164, 1);
  EXPECT_EQ(d.getPipeline()->cxcSubMode, 1);
  // Index 1 is Gabor; OnSelchangeTransform writes it straight into the pipeline.
  testsupport::chooseItem(d, 1182, 1);
  EXPECT_EQ(d.getPipeline()->timeFreqMode, 1);
}

// Each case changes one thing in a dialog that would otherwise pass, gives the answers for the
// expected questions, and lists the messages in order. The optional last function checks the state
// left behind or undoes the change.
TEST_F(SpectralSession, ChecksRefuseWithTheirMessages) {
  using Case = scantest::RefusedCheck<CDlgVolumLocalizeSpctmMagCxCqv>;
  const Case cases[] = {
      {"two points",
       [](CDlgVolumLocalizeSpctmMagCxCqv& d) { d.m_act.end = d.m_act.start + 1; },
       {},
       texts({"Please select at least 3 data points for active time-windows"}),
       nullptr},
      {"five points are too few for the transform",
       [](CDlgVolumLocalizeSpctmMagCxCqv& d) { d.m_act.end = d.m_act.start + 4; },
       {},
       texts({"The selected time data points seem too small for time-frequency transform!?"}),
       nullptr},
      {"too wide, Yes, with a control window",
       [](CDlgVolumLocalizeSpctmMagCxCqv& d) {
         // One above the limit of 12000, so the width question appears. Yes limits the count to
         // 12000 and selects accumulation, which then refuses the control window from 30 to 49, so
         // two messages follow each other.
         d.m_slices.sourceSlice = 12001;
         d.m_bComputeControl = 1;
         d.m_ctl.start = 30;
         d.m_ctl.end = 49;
       },
       {IDYES},
       texts({"Active source time window is too wide, would you like to limit to 12000?",
              "Accumulation source scan does not support control-selection currently!"}),
       [](CDlgVolumLocalizeSpctmMagCxCqv& d) {
         // The limited count and the new algorithm stay although the check refused, while the
         // control window's box is cleared.
         EXPECT_EQ(d.m_slices.sourceSlice, 12000);
         EXPECT_EQ(d.m_slices.algorithm, vlscan::kAccumulation);
         EXPECT_EQ(testsupport::checkOf(d, 1166), BST_UNCHECKED);
       }},
      {"accumulation without a segment",
       [](CDlgVolumLocalizeSpctmMagCxCqv& d) { d.m_slices.algorithm = vlscan::kAccumulation; },
       {},
       texts({"The accumulation points must lie between 1 and 12000!"}),
       nullptr},
      {"dataset busy",
       [this](CDlgVolumLocalizeSpctmMagCxCqv& d) {
         // Stored before the flag is set, so the busy flag is what the check itself runs into.
         d.storeSettings();
         data->setProcessing(1);
       },
       {},
       texts({"Data Processing in progress...?!"}),
       [this](CDlgVolumLocalizeSpctmMagCxCqv&) { data->setProcessing(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new dialog for each case, so values changed by one don't reach the next.
    CMEGVolumetricLocalizeSpctmMagCxCFaceqv face;
    ASSERT_EQ(face.showDlgSpctmMagCxCVlmSrcScan(&list, nullptr, nullptr, nullptr, &view), 1);
    CDlgVolumLocalizeSpctmMagCxCqv& d = *face.getDialog();
    // With the transform set up, a refusal comes from the case's own change and not from missing
    // wavelets.
    ASSERT_NO_FATAL_FAILURE(setUpWavelets(d, data->getSampleRate()));
    scantest::expectCheckRefuses(d, c, boxes);
  }
  // A window that fits passes, with the settings in the pipeline.
  CMEGVolumetricLocalizeSpctmMagCxCFaceqv face;
  // A fresh dialog again, this time with nothing changed, to show that the unmodified settings
  // pass without a message.
  ASSERT_EQ(face.showDlgSpctmMagCxCVlmSrcScan(&list, nullptr, nullptr, nullptr, &view), 1);
  CDlgVolumLocalizeSpctmMagCxCqv& d = *face.getDialog();
  ASSERT_NO_FATAL_FAILURE(setUpWavelets(d, data->getSampleRate()));
  boxes.clear();
  EXPECT_EQ(d.checkScanSettings(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(d.getPipeline()->windows[0].begin, 10);
  EXPECT_EQ(d.getPipeline()->windows[0].end, 29);
  // The window from 10 to 29 has 20 points, and border - 1 rows drop out at each end. A border of
  // 4, for example, would leave 20 - 6 = 14.
  EXPECT_EQ(d.getPipeline()->windows[0].timeCount, 20 - 2 * (d.getPipeline()->getSpctmKBorder() - 1))
      << "the rows whose wavelets lie in the window";
  EXPECT_EQ(d.getPipeline()->megData, data);
}

// Start before the transform is set up runs "Spectral..." instead of a scan: the wavelet
// analyser's window is shown.
TEST_F(SpectralSession, StartWithoutATransformStartsNothing) {
  // setUpWavelets is left out on purpose, so the pipeline's transform check fails when Start is
  // clicked.
  CMEGVolumetricLocalizeSpctmMagCxCFaceqv face;
  ASSERT_EQ(face.showDlgSpctmMagCxCVlmSrcScan(&list, nullptr, nullptr, nullptr, &view), 1);
  CDlgVolumLocalizeSpctmMagCxCqv& d = *face.getDialog();
  boxes.clear();
  testsupport::clickButton(d, 1141);
  // prepareStart called OnSpectral, which opened the analyser's window for the default mode, CWT.
  CDialog* w = d.getPipeline()->cwtAnalyser.dialog;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(titleOf(*w), CString("Micro CWT Settings"));
  EXPECT_TRUE(w->IsWindowVisible());
  EXPECT_FALSE(d.isScanning());
  EXPECT_EQ(boxes.texts(), texts({"CWT transformation has not been initialiazed!"}));
  // Start can be clicked again once the transform has been set up.
  EXPECT_TRUE(d.GetDlgItem(1141)->IsWindowEnabled());
}

namespace {

using CFakeSpectralDialog = scantest::CFakeScanDialog<CDlgVolumLocalizeSpctmMagCxCqv>;

}  // namespace

// Runs the same scan twice with a fake engine, once ending with 1 and once with 0. Holding the
// engine at a known point lets the locked state be examined while the scan is certain to be
// running.
TEST_F(SpectralSession, AScanRunsOnceLocksTheTestAndReportsItsEnd) {
  for (int result : {1, 0}) {
    SCOPED_TRACE(result);
    // The view belongs to the fixture and outlives the round, so its count has to be reset.
    view.ready = 0;
    // The dialog is made directly instead of through the facade, because the facade would create
    // the real class without the fake. The calls below follow the facade's order.
    CFakeSpectralDialog d;
    ASSERT_TRUE(d.Create(CDlgVolumLocalizeSpctmMagCxCqv::IDD, nullptr));
    d.setScanObjects(&list, &view, nullptr);
    d.ShowWindow(SW_SHOW);
    d.loadSettings();
    ASSERT_NO_FATAL_FAILURE(setUpWavelets(d, data->getSampleRate()));
    // Set before Start, because the worker reads these values once it runs.
    d.fake.holdAfter = 0;
    d.fake.result = result;
    testsupport::clickButton(d, 1141);
    ASSERT_TRUE(d.isScanning());
    // A second click is sent while the scan runs; the count of 1 below shows that it started
    // nothing.
    scantest::sendClick(d, 1141);
    // The fake runs on the worker thread, so the test pumps messages until it reports that it is
    // held, and reads its state through atomics.
    ASSERT_TRUE(testsupport::pumpUntil([&] { return d.fake.held.load(); }));
    EXPECT_EQ(d.fake.scans.load(), 1);
    for (int id : {1141, 1198, 1142, 1158, 1182, 1183, 1185, 1163, 1133, static_cast<int>(IDOK)})
      EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
    // The scan claims the dataset's processing flag, and the flag must be back at 0 after the end.
    EXPECT_EQ(data->getProcessing(), 1);
    // Opens the gate, which lets the held engine return its result.
    d.fake.gate = true;
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }));
    // The failure title is compared whole: the fake leaves the pipeline's lastMessage empty, so
    // onScanEnded appends nothing to it.
    EXPECT_EQ(titleOf(d), CString(result ? "Spectral Mag Cxc source scan has been done!"
                                         : "Spectral Mag Cxc source scan failed or met errors!"));
    // The view hears of a successful scan and not of a failed one, so its count equals the result.
    EXPECT_EQ(view.ready, result);
    EXPECT_TRUE(d.GetDlgItem(1198)->IsWindowEnabled());
    EXPECT_TRUE(d.GetDlgItem(1141)->IsWindowEnabled());
    EXPECT_FALSE(d.GetDlgItem(1174)->IsWindowEnabled());
    EXPECT_EQ(data->getProcessing(), 0);
  }
}

// Stops a scan in the middle. The engine is held first, so Stop is sure to arrive while slices are
// still being scanned.
TEST_F(SpectralSession, StopEndsTheScanWithoutTheDoneTitle) {
  CFakeSpectralDialog d;
  ASSERT_TRUE(d.Create(CDlgVolumLocalizeSpctmMagCxCqv::IDD, nullptr));
  d.setScanObjects(&list, &view, nullptr);
  d.ShowWindow(SW_SHOW);
  d.loadSettings();
  ASSERT_NO_FATAL_FAILURE(setUpWavelets(d, data->getSampleRate()));
  d.fake.holdAfter = 1;
  testsupport::clickButton(d, 1141);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.fake.held.load(); }));
  testsupport::clickButton(d, 1174);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }));
  // The run ends with two slices counted, which shows that the stop flag reached the engine.
  EXPECT_EQ(d.fake.slicesDone.load(), 2);
  EXPECT_NE(titleOf(d), CString("Spectral Mag Cxc source scan has been done!"));
  // A stopped scan doesn't tell the view that images are ready.
  EXPECT_EQ(view.ready, 0);
}

using CtfSpectralSession = scantest::CtfRecording;

// The time-frequency test and then a scan of the current trial through the real pipeline and
// engine on a small box: the spectra are computed under the processing flag, and the trial holds
// the scan's image with the dialog's window and grid.
TEST_F(CtfSpectralSession, TheTestAndAScanAttachTheImageToTheTrial) {
  CMEGVolumetricLocalizeSpctmMagCxCFaceqv face;
  // Selected before the dialog is shown, so that the dialog starts with this window: 300 to 319 is
  // 20 samples, both ends included.
  data->setSelect(300, 319);
  ASSERT_EQ(face.showDlgSpctmMagCxCVlmSrcScan(&list, nullptr, nullptr, nullptr, &view), 1);
  CDlgVolumLocalizeSpctmMagCxCqv& d = *face.getDialog();
  ASSERT_NO_FATAL_FAILURE(setUpWavelets(d, data->getSampleRate()));
  d.getPipeline()->ampMatch.m_bPickSns = 0;  // every picked sensor scored
  // A small grid keeps the real scan short; its 3 by 3 by 3 voxels are checked on the image at the
  // end.
  scantest::typeSmallBox(d);
  EXPECT_EQ(testsupport::textOf(d, 1154), CString("3"));
  // Taken from the dialog rather than assumed, because the slice count expected below is derived
  // from it.
  const INT64 points = d.m_act.length;
  ASSERT_GE(points, 7) << "enough points for the transform";

  testsupport::clickButton(d, 1198);
  // The worker is started inside the click's handler, so the test already counts as running when
  // the click returns. On failure the last message box is printed, as it tells the reason.
  ASSERT_TRUE(d.isTesting()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  EXPECT_FALSE(d.GetDlgItem(1141)->IsWindowEnabled());
  EXPECT_FALSE(d.GetDlgItem(1142)->IsWindowEnabled());
  EXPECT_FALSE(d.GetDlgItem(1198)->IsWindowEnabled());
  EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
  // Stop is the one button that a test enables.
  EXPECT_TRUE(d.GetDlgItem(1174)->IsWindowEnabled());
  EXPECT_TRUE(d.GetDlgItem(1177)->IsWindowEnabled()) << "the trial trigger stays enabled during a test";
  EXPECT_EQ(data->getProcessing(), 1);
  // The done message is handled by the message loop, so the test has to pump messages here instead
  // of just waiting.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isTesting(); }, 120000));
  EXPECT_EQ(titleOf(d), CString("MEG time-frequency test has been done successfully!"));
  // The flag claimed at the start has been released, without which the scan below would be refused
  // as busy.
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_EQ(view.ready, 0) << "a test tells no view";
  EXPECT_TRUE(d.GetDlgItem(1141)->IsWindowEnabled());
  EXPECT_TRUE(d.GetDlgItem(1198)->IsWindowEnabled());
  EXPECT_FALSE(d.GetDlgItem(1174)->IsWindowEnabled());

  // "Check Source..." on the same settings must pass without a message before the scan is started.
  testsupport::clickButton(d, 1142);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});
  ASSERT_NO_FATAL_FAILURE(scantest::runScanToItsEnd(d, 1141, boxes, 300000));
  EXPECT_EQ(titleOf(d), CString("Spectral Mag Cxc source scan has been done!")) << titleOf(d).toUtf8();
  EXPECT_EQ(view.ready, 1);
  CFaceVolumSourceImageqv* images = data->getTrialqv(-1)->getVolumeSrcFaceqv(false);
  ASSERT_NE(images, nullptr);
  // The time-frequency test attached no image, so the one found here comes from the scan.
  ASSERT_EQ(images->getTotalSamFiles(), 1);
  const CVolumSourcImagqv* image = images->samFiles[0];
  // With 20 points and a border of 4, for example, the image would hold 20 - 2 * 3 = 14 slices.
  EXPECT_EQ(image->getTimeSliceTotal(), points - 2 * (d.getPipeline()->getSpctmKBorder() - 1))
      << "real time: one slice per row whose wavelets lie in the window";
  EXPECT_EQ(image->getSizeWHD(), 3 * 3 * 3) << "the box typed into the dialog";
}

// "Source Match Amp" and "Source Match Cxc" open the settings of the pipeline's amplitude and CxC
// matchers with the counts of their inverse data; without the inverse data they say so.
TEST(MEGVolumetricLocalizeSpctmMagCxCFace, SourceMatchOpensTheMatchersSettings) {
  testsupport::MessageBoxRecorder boxes;
  CMEGVolumetricLocalizeSpctmMagCxCFaceqv face;
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showDlgSpctmMagCxCVlmSrcScan(&empty, nullptr, nullptr, nullptr, nullptr), 1);
  CDlgVolumLocalizeSpctmMagCxCqv* d = face.getDialog();
  CMEGSpctmMagCxCSrcPrcsqv* p = d->getPipeline();
  ASSERT_NE(p, nullptr);
  // The constructor created the inverse data, so it is removed here to reach the branch that
  // reports it missing.
  p->slotInverse[0].reset();
  boxes.clear();
  // lParam 0 makes this a menu command, which OnCommand requires for the Setup entries.
  d->SendMessage(WM_COMMAND, magcxc::kCmdSourceMatchCxc, 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Please initialize the inverse data first!")});
  // The refusal comes before the matcher is touched, so no settings window was made.
  EXPECT_EQ(p->cxcMatch.getDlg(), nullptr);
  // Passing true creates the inverse data again where it is missing.
  ASSERT_NE(p->getInvTime(true), nullptr);
  // Two different numbers, so swapped arguments would show in the checks below.
  p->ampInverse->m_nTotalSns = 24;
  p->ampInverse->m_nKeySns = 12;
  d->SendMessage(WM_COMMAND, vlscan::kCmdSourceMatch, 0);
  ASSERT_NE(p->ampMatch.getDlg(), nullptr);
  EXPECT_TRUE(p->ampMatch.getDlg()->IsWindowVisible());
  // The matcher took its counts from ampInverse, the partner of the amplitude command.
  EXPECT_EQ(p->ampMatch.m_nSns, 24);
  EXPECT_EQ(p->ampMatch.m_nKeySns, 12);
}

// "Moment Mode" and "Voxel Acum Mode" of the Setup menu open the settings of the pipeline's own
// moment-direction processor and voxel store.
TEST(MEGVolumetricLocalizeSpctmMagCxCFace, MomentAndVoxelAcumModeOpenThePipelinesSettings) {
  testsupport::MessageBoxRecorder boxes;
  CMEGVolumetricLocalizeSpctmMagCxCFaceqv face;
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showDlgSpctmMagCxCVlmSrcScan(&empty, nullptr, nullptr, nullptr, nullptr), 1);
  CDlgVolumLocalizeSpctmMagCxCqv* d = face.getDialog();
  ASSERT_NE(d->getPipeline(), nullptr);
  // The helper needs just the dialog and its pipeline, so an empty dataset list is enough here.
  scantest::expectMomentAndVoxelStoreSettings(*d, *d->getPipeline());
}
