// The EEG/ECoG amplitude CxC front end driven by control id: its lists and texts, the checks with
// their messages, and the scan flow with the fake engine, whose end tells no view.
#include "source/eeg_volumetric_localize_amplitude_cxc/EEGVolumetricLocalizeAmpCxcFace.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/eeg_volumetric_localize_amplitude_cxc/DlgEVolumLocalizeWaveAmpCxc.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/DlgVolumLocalizeMagCxcResource.h"
#include "source/pattern_match/source_sensor_pattern_match/DlgPatternMatchSettings.h"
#include "source/solver_core/eeg/EDataTimeInverse.h"
#include "source/volumetric_localize_frame/VolumScanSetupMenu.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "source/scan_pipelines/eeg_basic_process_amplitude_cxc/EEGAmpCxcSrcPrcs.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/tests/FakeScanEngine.h"
#include "source/volumetric_localize_frame/tests/SetupMenuDialogs.h"
#include "testsupport/TestSupport.h"

#include <functional>

using scantest::CReadyView;
using scantest::texts;
using scantest::titleOf;

// An empty dataset list still gives a working dialog: it is shown, its lists are filled and its
// pipeline and engine exist, while both Check and Start refuse.
TEST(EEGVolumetricLocalizeAmpCxcFace, ShownWithoutDataListsItsChoicesAndRefusesToScan) {
  testsupport::MessageBoxRecorder boxes;
  CEEGVolumetricLocalizeAmpCxcFaceqv face;
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showVolumLocalizeWavAmpCxcDlg(&empty, nullptr, nullptr), 1);
  CDlgEVolumLocalizeWaveAmpCxc* d = face.getDialog();
  ASSERT_NE(d, nullptr);
  // The recorder was made before the face, so it holds what the show itself reports, and the order
  // counts too.
  EXPECT_EQ(boxes.texts(), texts({"No data for storing!?", "No data for average!?"}));
  EXPECT_EQ(titleOf(*d), CString("EEG/ECoG Volumetric Localization -- Waveform AmpCxc Data"));
  EXPECT_EQ(testsupport::itemsOf(*d, 1163), texts({"Wave Amp", "Wave Cxc", "Wave Mix"}));
  EXPECT_EQ(testsupport::itemsOf(*d, 1164), texts({"Amp"}));
  EXPECT_EQ(testsupport::checkOf(*d, 1183), BST_CHECKED) << "read back from the pipeline, where it is on";
  EXPECT_NE(d->getEngine(), nullptr) << "the pipeline was made and initialised";
  // The recorder keeps adding messages, so it is emptied before each click to compare that click's
  // messages alone.
  boxes.clear();
  // Without data the window is empty: the check's first refusal, and Start's line after it.
  testsupport::clickButton(*d, 1142);  // "Check Kernel"
  EXPECT_EQ(boxes.texts(), texts({"Please select at least 3 data points for active time-windows"}));
  boxes.clear();
  // Start runs the same check first and then adds its own line, so one refusal gives two messages
  // here and one under "Check Kernel".
  testsupport::clickButton(*d, 1141);
  EXPECT_EQ(boxes.texts(), texts({"Please select at least 3 data points for active time-windows",
                                  "Please check the parameters and try again!"}));
  EXPECT_FALSE(d->isScanning());
}

namespace {

// Gives these tests a suite name of their own; the list, view, data and boxes they use come from
// the base fixture.
struct AmpCxcSession : scantest::SmallDataset {};

}  // namespace

TEST_F(AmpCxcSession, ChecksRefuseWithTheirMessagesAndABusyDatasetLast) {
  using Case = scantest::RefusedCheck<CDlgEVolumLocalizeWaveAmpCxc>;
  // A row holds a name, the change made to the dialog, the answers given to questions, the
  // messages expected in order, and an optional look at the state left behind. In the first row
  // end = start + 1 makes two points, because both ends of a window count.
  const Case cases[] = {
      {"two points", [](CDlgEVolumLocalizeWaveAmpCxc& d) { d.m_act.end = d.m_act.start + 1; }, {},
       texts({"Please select at least 3 data points for active time-windows"}), nullptr},
      {"short control window",
       [](CDlgEVolumLocalizeWaveAmpCxc& d) {
         // The control window is checked only when it is in use, so the flag goes with the bounds.
         // 5 to 6 is two points, one short of the three required.
         d.m_bComputeControl = 1;
         d.m_ctl.start = 5;
         d.m_ctl.end = 6;
       },
       {}, texts({"Please select at least 3 data points for control time-windows"}), nullptr},
      {"too wide, Yes, with a control window",
       [](CDlgEVolumLocalizeWaveAmpCxc& d) {
         // One slice above the 12000 named in the question, which is enough to make the dialog
         // ask.
         d.m_slices.sourceSlice = 12001;
         d.m_bComputeControl = 1;
         // 30 to 49 is 20 points, long enough for the control window's own check, so the refusal
         // that follows can come only from the accumulation scan.
         d.m_ctl.start = 30;
         d.m_ctl.end = 49;
       },
       {IDYES},
       texts({"Active source time window is too wide, would you like to limit to 12000?",
              "Accumulation source scan does not support control-selection currently!"}),
       [](CDlgEVolumLocalizeWaveAmpCxc& d) {
         // The check refuses but still leaves changes: Yes switches the algorithm to accumulation,
         // and the control window that this algorithm cannot use is turned off.
         EXPECT_EQ(d.m_slices.algorithm, vlscan::kAccumulation);
         EXPECT_EQ(d.m_bComputeControl, 0);
       }},
      {"fix trigger shift on a single trial",
       [](CDlgEVolumLocalizeWaveAmpCxc& d) { d.m_bFixTriggerShift = 1; }, {},
       texts({"Source localization for current trial should not have trigger issue!"}),
       [](CDlgEVolumLocalizeWaveAmpCxc& d) { EXPECT_EQ(testsupport::checkOf(d, 1186), BST_UNCHECKED); }},
      {"dataset busy", [this](CDlgEVolumLocalizeWaveAmpCxc&) { data->setProcessing(1); }, {},
       texts({"Data Processing in progress...?!"}),
       [this](CDlgEVolumLocalizeWaveAmpCxc& d) {
         // The dataset belongs to the fixture, not to the row, so it must be released here or the
         // passing check at the end of the test would find it busy.
         data->setProcessing(0);
         // Every other check passed: the settings are in the pipeline all the same.
         EXPECT_EQ(d.getPipeline()->megData, data);
         EXPECT_EQ(d.getPipeline()->windows[0].begin, 10);
         EXPECT_EQ(d.getPipeline()->windows[0].end, 29);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a new face and so a new dialog; otherwise the settings changed by one row
    // would carry over into the next.
    CEEGVolumetricLocalizeAmpCxcFaceqv face;
    ASSERT_EQ(face.showVolumLocalizeWavAmpCxcDlg(&list, &view, nullptr), 1);
    CDlgEVolumLocalizeWaveAmpCxc& d = *face.getDialog();
    scantest::expectCheckRefuses(d, c, boxes);
  }
  // The counterpart of the table: untouched settings pass without a message, so each refusal above
  // is due to its row's change and not to the dataset.
  CEEGVolumetricLocalizeAmpCxcFaceqv face;
  ASSERT_EQ(face.showVolumLocalizeWavAmpCxcDlg(&list, &view, nullptr), 1);
  boxes.clear();
  EXPECT_EQ(face.getDialog()->checkScanSettings(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  // The window runs from 10 to 29 with both ends included: 29 - 10 + 1 = 20.
  EXPECT_EQ(face.getDialog()->getPipeline()->windows[0].slices, 20);
}

// "Global Channel Normalization" goes into the pipeline with the other settings and comes back
// from it when the settings are loaded.
TEST_F(AmpCxcSession, GlobalChannelNormalizationIsThePipelines) {
  CEEGVolumetricLocalizeAmpCxcFaceqv face;
  ASSERT_EQ(face.showVolumLocalizeWavAmpCxcDlg(&list, &view, nullptr), 1);
  CDlgEVolumLocalizeWaveAmpCxc& d = *face.getDialog();
  CEEGAmpCxcSrcPrcsqv& p = *d.getPipeline();
  // Both values are stored and read back, and the switch is crossed in both directions.
  for (int on : {0, 1, 0}) {
    SCOPED_TRACE(on);
    testsupport::setChecked(d, 1183, on ? BST_CHECKED : BST_UNCHECKED);
    ASSERT_EQ(d.storeSettings(), 1);
    EXPECT_EQ(p.channelNorm, on);
    // The opposite value is put into the pipeline without the dialog knowing. After on = 1 the
    // pipeline holds 0, so the box must come back unchecked; a load that kept the dialog's own
    // value would fail here.
    p.channelNorm = 1 - on;
    d.loadSettings();
    EXPECT_EQ(testsupport::checkOf(d, 1183), on ? BST_UNCHECKED : BST_CHECKED);
    EXPECT_EQ(d.m_bGlobalNorm, 1 - on);
  }
}

TEST_F(AmpCxcSession, TheMatchListFollowsTheDataKind) {
  CEEGVolumetricLocalizeAmpCxcFaceqv face;
  ASSERT_EQ(face.showVolumLocalizeWavAmpCxcDlg(&list, &view, nullptr), 1);
  CDlgEVolumLocalizeWaveAmpCxc& d = *face.getDialog();
  // 5 lies past the end of the four-item list that comes next. The selection is then expected at
  // 3, the last item, so an index that is too large ends on the last choice.
  d.m_nMatchMethod = 5;
  testsupport::chooseItem(d, 1163, 1);
  EXPECT_EQ(testsupport::itemsOf(d, 1164), texts({"Sub", "Add", "Tim", "Cov"}));
  EXPECT_EQ(testsupport::selectionOf(d, 1164), 3);
  // The choice reaches the pipeline at once; storeSettings is not called in this test.
  EXPECT_EQ(d.getPipeline()->scanMode, 1);
  testsupport::chooseItem(d, 1164, 2);
  EXPECT_EQ(d.getPipeline()->cxcMode, 2);
  // Going back to the first kind must rebuild the list again, not leave the four CxC items in
  // place.
  testsupport::chooseItem(d, 1163, 0);
  EXPECT_EQ(testsupport::itemsOf(d, 1164), texts({"Amp"}));
}

namespace {

using CFakeAmpCxcDialog = scantest::CFakeScanDialog<CDlgEVolumLocalizeWaveAmpCxc>;

}  // namespace

// The done title after a scan; a stopped one keeps the engine's last line; no view is told.
TEST_F(AmpCxcSession, AScanEndsWithItsTitleAndTellsNoView) {
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped" : "done");
    CFakeAmpCxcDialog d;
    // The face can make only the real dialog type, so the test creates the fake one itself and
    // hands it the list and view before loading the settings.
    ASSERT_TRUE(d.Create(CDlgEVolumLocalizeWaveAmpCxc::IDD, nullptr));
    d.setScanObjects(&list, &view, nullptr);
    d.ShowWindow(SW_SHOW);
    d.loadSettings();
    // Makes the fake engine pause in mid-scan and report it through held, so the locked controls
    // can be checked while the scan is certain to be running. Opening gate lets it finish.
    d.fake.holdAfter = 1;
    testsupport::clickButton(d, 1141);
    ASSERT_TRUE(d.isScanning());
    // A second click on Start during the scan must not begin another one: the scan count below
    // stays at 1.
    scantest::sendClick(d, 1141);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return d.fake.held.load(); }));
    EXPECT_EQ(d.fake.scans.load(), 1);
    EXPECT_FALSE(d.GetDlgItem(1173)->IsWindowEnabled()) << "Filter Setup is locked";
    EXPECT_FALSE(d.GetDlgItem(1142)->IsWindowEnabled());
    // Control 1174 stops the held scan; in the other pass the opened gate lets it run to its
    // normal end.
    if (stop) testsupport::clickButton(d, 1174);
    else d.fake.gate = true;
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }));
    if (stop) EXPECT_EQ(titleOf(d), CString("FakeScan stopped"));
    else EXPECT_EQ(titleOf(d), CString("Wave CxC Data: Volumetrical  estimation is done!"));
    EXPECT_EQ(view.ready, 0);
    EXPECT_TRUE(d.GetDlgItem(1141)->IsWindowEnabled());
    // The dataset's busy mark must be gone after a stop as well as after a normal end, or the next
    // check would refuse it.
    EXPECT_EQ(data->getProcessing(), 0);
  }
}

// The settings image takes the electrodes' working fiducials, its working set follows them, and
// its origin is the region's minimum corner, where the scan's first voxel lies.
TEST_F(AmpCxcSession, TheSettingsImageTakesTheElectrodeFiducialsAndTheRegionsCorner) {
  CDlgEVolumLocalizeWaveAmpCxc d;
  ASSERT_TRUE(d.Create(CDlgEVolumLocalizeWaveAmpCxc::IDD, nullptr));
  d.setScanObjects(&list, &view, nullptr);
  d.loadSettings();
  // The two sets get clearly different values, so 71.5 in the image proves that the electrode set
  // was taken and -3 would show that the MEG set was.
  data->getFidWorkEeg()->fidPt[CFiducial::kLeft].posXYZ[0] = 71.5;
  data->getFidWorkMeg()->fidPt[CFiducial::kLeft].posXYZ[0] = -3;
  // Only the X minimum is typed in; Y and Z keep their loaded values, so the origin is compared
  // with the dialog's members for those two.
  testsupport::typeInto(d, 1147, "-50");  // X minimum
  ASSERT_EQ(d.storeSettings(), 1);
  CVolumSourcImagqv* image = d.getPipeline()->getSamSettings(false);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->fidMegSns.fidPt[CFiducial::kLeft].posXYZ[0], 71.5);
  // The working copy is separate from fidMegSns, so it is checked too: it follows only because
  // storeImage calls setMegSnsCoordinate after setting the fiducials.
  EXPECT_EQ(image->getFiducialSamWk()->fidPt[CFiducial::kLeft].posXYZ[0], 71.5);
  double origin[3];
  image->getSamOriginal(origin[0], origin[1], origin[2]);
  EXPECT_EQ(origin[0], -50);
  EXPECT_EQ(origin[1], d.m_yMin);
  EXPECT_EQ(origin[2], d.m_zMin);
}

// "Moment Mode" and "Voxel Acum Mode" of the Setup menu open the settings of the pipeline's own
// moment-direction processor and voxel store.
TEST(EEGVolumetricLocalizeAmpCxcFace, MomentAndVoxelAcumModeOpenThePipelinesSettings) {
  testsupport::MessageBoxRecorder boxes;
  CEEGVolumetricLocalizeAmpCxcFaceqv face;
  // No data is needed, as the pipeline whose settings are opened is made on the first show even
  // for an empty list.
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showVolumLocalizeWavAmpCxcDlg(&empty, nullptr, nullptr), 1);
  CDlgEVolumLocalizeWaveAmpCxc* d = face.getDialog();
  ASSERT_NE(d->getPipeline(), nullptr);
  scantest::expectMomentAndVoxelStoreSettings(*d, *d->getPipeline());
}

// "Source Match Amp" takes the counts of the amplitude inverse data and "Source Match Cxc" those
// of the CxC inverse data, whatever the data kind, both into the amplitude matcher; inverse data
// not made yet are named.
TEST(EEGVolumetricLocalizeAmpCxcFace, SourceMatchAmpAndCxcTakeTheirOwnInverseData) {
  testsupport::MessageBoxRecorder boxes;
  CEEGVolumetricLocalizeAmpCxcFaceqv face;
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showVolumLocalizeWavAmpCxcDlg(&empty, nullptr, nullptr), 1);
  CDlgEVolumLocalizeWaveAmpCxc* d = face.getDialog();
  CEEGAmpCxcSrcPrcsqv* p = d->getPipeline();
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->scanMode, 0);
  ASSERT_EQ(p->getInvCxc(), nullptr) << "the amplitude kind makes no CxC inverse data";
  boxes.clear();
  d->SendMessage(WM_COMMAND, magcxc::kCmdSourceMatchCxc, 0);
  EXPECT_EQ(boxes.texts(), texts({"Please initialize the inverse data first!"}));
  // The refusal must come before the matcher is touched, so no settings window may exist yet.
  EXPECT_EQ(p->ampMatch.getDlg(), nullptr);
  // Kind 2 needs both inverse data, so they can all be made here once. They stay when scanMode is
  // changed later, which lets the table combine any kind with either command.
  p->scanMode = 2;
  ASSERT_NE(p->getInvTime(true), nullptr);
  ASSERT_NE(p->getInvAmp(), nullptr);
  ASSERT_NE(p->getInvCxc(), nullptr);
  // Four different counts, so the numbers found in the matcher tell which inverse data they came
  // from.
  p->getInvAmp()->m_nTotalSns = 24;
  p->getInvAmp()->m_nKeySns = 12;
  p->getInvCxc()->m_nTotalSns = 40;
  p->getInvCxc()->m_nKeySns = 20;
  struct Case {
    int scanMode;
    UINT command;
    int64_t sensors, keySensors;
  };
  // The first two rows pair a kind with the other kind's command, which shows that the command
  // alone decides. The last two keep kind 2 and change the command, so the shared matcher must
  // replace 24 and 12 with 40 and 20.
  const Case cases[] = {{0, magcxc::kCmdSourceMatchCxc, 40, 20},
                        {1, vlscan::kCmdSourceMatch, 24, 12},
                        {2, vlscan::kCmdSourceMatch, 24, 12},
                        {2, magcxc::kCmdSourceMatchCxc, 40, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scan mode " << c.scanMode << ", command " << c.command);
    p->scanMode = c.scanMode;
    boxes.clear();
    d->SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_NE(p->ampMatch.getDlg(), nullptr);
    EXPECT_TRUE(p->ampMatch.getDlg()->IsWindowVisible());
    EXPECT_EQ(p->ampMatch.m_nSns, c.sensors);
    EXPECT_EQ(p->ampMatch.m_nKeySns, c.keySensors);
  }
}
