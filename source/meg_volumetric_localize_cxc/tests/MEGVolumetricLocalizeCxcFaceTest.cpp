// The waveform CxC front end driven by control id: its lists and texts, the windows on the
// trial's CxC data, the checks with their messages, the scan flow with the fake engine, and a
// scan of the channel-by-channel engine over pair data of the shared CTF recording.
#include "source/meg_volumetric_localize_cxc/MEGVolumetricLocalizeCxcFace.h"

#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image_cxc/MEGVolumScanCxc.h"
#include "source/cai_engines/source_scan_basic_process/DlgMomImgSettings.h"
#include "source/meg_volumetric_localize_cxc/DlgVolumLocalizeTimeCxC.h"
#include "source/scan_pipelines/meg_basic_process_cxc/MEGCxcSrcPrcs.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "source/volumetric_localize_frame/tests/FakeScanEngine.h"
#include "testsupport/TestSupport.h"

#include <memory>
#include <string>

namespace {

using scantest::CReadyView;
using scantest::texts;
using scantest::titleOf;

// A dataset of `trials` trials whose current trial holds active CxC data of `activePoints` time
// points (selection 2..9) and, when asked, control data of `controlPoints` (selection 0..11).
struct CxcSession : ::testing::Test {
  // Records message boxes from construction on, so tests compare their texts; a test clears it to
  // look at one step alone.
  testsupport::MessageBoxRecorder boxes;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CReadyView view;

  // Has to run before cxc() or any use of data. The selections are inclusive, so activePoints must
  // be at least 10 and a non-zero controlPoints at least 12. A controlPoints of 0 leaves the trial
  // without control data.
  void build(int trials, INT64 activePoints, INT64 controlPoints) {
    data = scantest::makeDataset(trials, 4, 64);
    list.addNewData(data);
    CSnsCohFaceqv* face = data->getTrialqv(-1)->getCoherenceFaceqvTime(true);
    CSnsCohDataqv* a = face->checkInitSnsCoh4Class(4, activePoints, 0, true);
    a->name = CString("Act");
    a->sampleRate = 100.0;
    a->setSelect(2, 9);
    // The upper limit is read back from the pipeline's SAM settings in
    // SetupAndCheckPassOnAWindowThatFits.
    a->freqLow = 8;
    a->freqHigh = 12;
    if (controlPoints > 0) {
      CSnsCohDataqv* c = face->checkInitSnsCoh4Class(4, controlPoints, 1, true);
      c->sampleRate = 100.0;
      c->setSelect(0, 11);
    }
  }
  // The scan dialog notifies its parent by window message, so the view needs a real window, though
  // it is never shown.
  void SetUp() override { ASSERT_TRUE(view.CreateEx(0, nullptr, _T("view"), WS_POPUP, 0, 0, 10, 10, nullptr, 0)); }
  // Class 0 is the active data and 1 the control data, as build() makes them. It reads the trial
  // afresh, so a test sees what the dialog wrote there.
  CSnsCohDataqv* cxc(int cls) { return data->getTrialqv(-1)->getCoherenceFaceqvTime(false)->cohData[cls]; }
};

}  // namespace

// Uses no fixture, because the point is an empty dataset list: the dialog still has to open, fill
// its lists and answer its buttons.
TEST(MEGVolumetricLocalizeCxcFace, ShownWithoutDataListsItsMethodsAndRefusesToScan) {
  testsupport::MessageBoxRecorder boxes;
  CMEGVolumetricLocalizeCxcFaceqv face;
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showVolumLocalizeTimeCxcDlg(&empty, nullptr, nullptr), 1);
  CDlgVolumLocalizeTimeCxC* d = face.getDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->IsWindowVisible());
  // Both messages come from the show itself; an empty list does not make it return 0.
  EXPECT_EQ(boxes.texts(), texts({"No data for storing!?", "No data for average!?"}));
  EXPECT_EQ(titleOf(*d), CString("Data time - volumetric source estimation"));
  EXPECT_EQ(testsupport::itemsOf(*d, 1163), texts({"CAI Wave", "CAI Beamform"}));
  EXPECT_EQ(testsupport::itemsOf(*d, 1164), texts({"Subtype 0", "Subtype 1", "Subtype 2", "Subtype 3", "Subtype 4",
                                                   "Subtype 5", "Subtype 6", "Subtype 7"}));
  EXPECT_EQ(testsupport::checkOf(*d, 1170), BST_CHECKED) << "Good Sensor";
  boxes.clear();
  // One message is expected from each of the two buttons, hence the same text twice.
  testsupport::clickButton(*d, 1157);
  testsupport::clickButton(*d, 1162);
  EXPECT_EQ(boxes.texts(), texts({"Could not find waveform CxC data!?", "Could not find waveform CxC data!?"}));
  boxes.clear();
  // Check stays silent here, so the zero count after Start below covers both clicks.
  testsupport::clickButton(*d, 1142);
  EXPECT_EQ(boxes.count(), 0u);
  testsupport::clickButton(*d, 1141);
  EXPECT_EQ(boxes.count(), 0u) << "a refused Start adds no message of its own";
  EXPECT_FALSE(d->isScanning());
  // A second show has to reuse the dialog; the pointer comparison would catch a new one.
  ASSERT_EQ(face.showVolumLocalizeTimeCxcDlg(&empty, nullptr, nullptr), 1);
  EXPECT_EQ(face.getDialog(), d);
  // "SVD Operation" opens the settings of the pipeline's decompositions.
  {
    // The script has to be in place before the command is sent: SendMessage returns only after the
    // handler, and the handler waits for the SVD dialog to close. The queued step picks 7004 and
    // confirms, which leaves kTypeIII in the pipeline.
    testsupport::DialogScript script;
    script.then([](CDialog& svd) {
      testsupport::clickButton(svd, 7004);
      testsupport::clickButton(svd, IDOK);
    });
    d->SendMessage(WM_COMMAND, 1191, 0);
    ASSERT_EQ(script.captions().size(), 1u);
    EXPECT_EQ(script.captions().at(0), CString("SVD Settings"));
    EXPECT_EQ(d->getPipeline()->svdFace.m_nSvdType, CFaceSVD::kTypeIII);
  }
  // "Moment Mode" opens the pipeline's moment-direction settings, once.
  CSrcMomentDirPrcsqv& moments = face.getDialog()->getPipeline()->momDirPrcs;
  // Null until the first command, so the window checked below was made by the command and not by
  // the show.
  EXPECT_EQ(moments.getDlgMomImg(), nullptr);
  d->SendMessage(WM_COMMAND, 32775, 0);
  ASSERT_NE(moments.getDlgMomImg(), nullptr);
  EXPECT_TRUE(moments.getDlgMomImg()->IsWindowVisible());
  CWnd* settings = moments.getDlgMomImg();
  // The first settings window is still open; sending the command again must keep that same window.
  d->SendMessage(WM_COMMAND, 32775, 0);
  EXPECT_EQ(moments.getDlgMomImg(), settings);
}

TEST_F(CxcSession, WindowsFollowTheCxcDataAndOnlyCheckSelectWritesThem) {
  build(1, 20, 20);
  CMEGVolumetricLocalizeCxcFaceqv face;
  ASSERT_EQ(face.showVolumLocalizeTimeCxcDlg(&list, &view, nullptr), 1);
  CDlgVolumLocalizeTimeCxC& d = *face.getDialog();
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});
  // The selection 2..9 is inclusive, so the length in 1138 is 9 - 2 + 1 = 8. The control window
  // 0..11 gives 12 in 1145 the same way.
  EXPECT_EQ(testsupport::textOf(d, 1133), CString("2"));
  EXPECT_EQ(testsupport::textOf(d, 1136), CString("9"));
  EXPECT_EQ(testsupport::textOf(d, 1138), CString("8"));
  EXPECT_EQ(testsupport::textOf(d, 1134), CString("0"));
  EXPECT_EQ(testsupport::textOf(d, 1145), CString("12"));
  EXPECT_EQ(testsupport::textOf(d, 15000), CString("Act: T20 Sns(4x4)"));
  EXPECT_EQ(testsupport::textOf(d, 1165), CString("8")) << "Real-time: one slice per point";
  // The CxC data's latency is in seconds and the window's in milliseconds, hence the factor 1000.
  EXPECT_DOUBLE_EQ(d.m_act.startMs, cxc(0)->getLatency4PtSecond(2) * 1000.0);
  // Typing does not move the window: the CxC data's selection is put back.
  testsupport::typeInto(d, 1133, "5");
  EXPECT_EQ(testsupport::textOf(d, 1133), CString("2"));
  testsupport::typeInto(d, 1143, "4");
  EXPECT_EQ(testsupport::textOf(d, 1143), CString("11"));
  // "Check Select..." writes the active window into the CxC data.
  d.m_act.start = 4;
  d.m_act.end = 15;
  d.UpdateData(FALSE);
  testsupport::clickButton(d, 3074);
  INT64 s = 0, e = 0;
  cxc(0)->getSelect(s, e);
  EXPECT_EQ(s, 4);
  EXPECT_EQ(e, 15);
  // "Select All..." selects every point of the active data.
  testsupport::clickButton(d, 1184);
  // With 20 points the last index is 19, and the length shown becomes 20.
  cxc(0)->getSelect(s, e);
  EXPECT_EQ(e, 19);
  EXPECT_EQ(testsupport::textOf(d, 1138), CString("20"));
}

// The checks of Check (1142), each from a fresh dialog over the same data.
TEST_F(CxcSession, ChecksRefuseWithTheirMessages) {
  // The data is built once and shared by the cases; only the facade and its dialog are made anew
  // for each.
  build(1, 20, 20);
  using Case = scantest::RefusedCheck<CDlgVolumLocalizeTimeCxC>;
  // Each row holds a name, the change that makes the settings unacceptable, the answers to
  // questions, the expected texts and an optional look at what the refusal left behind. nullptr
  // means there is nothing further to look at.
  const Case cases[] = {
      {"two points",
       [](CDlgVolumLocalizeTimeCxC& d) {
         // 3..4 is inclusive and holds 2 points, one below the minimum of 3.
         d.m_act.start = 3;
         d.m_act.end = 4;
       },
       {},
       texts({"Please select at least 3 data points for active/control time-windows"}),
       nullptr},
      {"control of another size",
       [](CDlgVolumLocalizeTimeCxC& d) {
         // The active window 0..9 has 10 points and the control window 0..11 has 12. The check
         // refuses, yet leaves both with equal lengths, so the user can go on from there.
         d.m_act.start = d.m_ctl.start = 0;
         d.m_act.end = 9;
         d.m_ctl.end = 11;
         d.m_bComputeControl = 1;
       },
       {},
       texts({"Source estimation requires the active and control windows have the same size ?!"}),
       [](CDlgVolumLocalizeTimeCxC& d) { EXPECT_EQ(d.m_act.length, d.m_ctl.length) << "matched"; }},
      {"real time with fewer slices",
       [](CDlgVolumLocalizeTimeCxC& d) { d.m_slices.sourceSlice = 3; },
       {},
       texts({"Real-time source estimation: source window == data sampe?!"}),
       [](CDlgVolumLocalizeTimeCxC& d) { EXPECT_EQ(d.m_slices.sourceSlice, 8); }},
      {"accumulation with all slices",
       [](CDlgVolumLocalizeTimeCxC& d) {
         // Accumulation needs fewer slices than points, so 8 slices on the 8-point window just
         // fail. The refusal leaves 4 in the field.
         d.m_slices.algorithm = vlscan::kAccumulation;
         d.m_slices.sourceSlice = 8;
       },
       {},
       texts({"Accumulated source estimation: source window < data sampe?!"}),
       [](CDlgVolumLocalizeTimeCxC& d) { EXPECT_EQ(d.m_slices.sourceSlice, 4); }},
      {"sequence with all slices",
       [](CDlgVolumLocalizeTimeCxC& d) {
         // 9 slices exceed the 8 points of the window, which Sequence refuses as well.
         d.m_slices.algorithm = vlscan::kSequence;
         d.m_slices.sourceSlice = 9;
       },
       {},
       texts({"Sequence source estimation: source window < data sampe?!"}),
       nullptr},
      {"too wide, Yes",
       [](CDlgVolumLocalizeTimeCxC& d) { d.m_slices.sourceSlice = 12001; },
       {IDYES},
       texts({"Active source time window is too wide, would you like to limit to 12000?"}),
       [](CDlgVolumLocalizeTimeCxC& d) {
         // 12001 is one over the limit. Yes brings it down to 12000 and also switches the
         // algorithm to Sequence. The question is the only text expected, although 12001 does not
         // match the 8-point window either. Check still refuses after this answer.
         EXPECT_EQ(d.m_slices.sourceSlice, 12000);
         EXPECT_EQ(d.m_slices.algorithm, vlscan::kSequence);
       }},
      {"too wide, No",
       [](CDlgVolumLocalizeTimeCxC& d) { d.m_slices.sourceSlice = 12001; },
       {IDNO},
       texts({"Active source time window is too wide, would you like to limit to 12000?"}),
       [](CDlgVolumLocalizeTimeCxC& d) { EXPECT_EQ(d.m_slices.sourceSlice, 12001); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restores both selections, because a check can change the windows and the next dialog reads
    // its own from this data.
    cxc(0)->setSelect(2, 9);
    cxc(1)->setSelect(0, 11);
    // Declared inside the loop, so the dialog and its changed settings are gone before the next
    // case.
    CMEGVolumetricLocalizeCxcFaceqv face;
    ASSERT_EQ(face.showVolumLocalizeTimeCxcDlg(&list, &view, nullptr), 1);
    CDlgVolumLocalizeTimeCxC& d = *face.getDialog();
    scantest::expectCheckRefuses(d, c, boxes);
  }
}

TEST_F(CxcSession, SetupAndCheckPassOnAWindowThatFits) {
  // 0 control points: the checks have to pass with active data alone.
  build(1, 20, 0);
  CMEGVolumetricLocalizeCxcFaceqv face;
  ASSERT_EQ(face.showVolumLocalizeTimeCxcDlg(&list, &view, nullptr), 1);
  CDlgVolumLocalizeTimeCxC& d = *face.getDialog();
  boxes.clear();
  EXPECT_EQ(d.checkScanSettings(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  CMEGCxcSrcPrcsqv* p = d.getPipeline();
  // A passed check has filled the pipeline: the inclusive bounds 2 and 9, and a step value of 8,
  // the slice count for the 8-point window.
  EXPECT_EQ(p->activeStart, 2);
  EXPECT_EQ(p->activeEnd, 9);
  EXPECT_EQ(p->stepValue, 8);
  // The pipeline points at the trial's own facade, so it depends on the trial staying alive.
  EXPECT_EQ(p->snsCohFace, data->getTrialqv(-1)->getCoherenceFaceqvTime(false));
  EXPECT_DOUBLE_EQ(p->getSamSettings(false)->actFreqHz[1], 12.0);
  testsupport::clickButton(d, 1158);
  EXPECT_EQ(boxes.count(), 0u);
  // A slice count the store mode refuses.
  d.m_slices.sourceSlice = 3;
  d.UpdateData(FALSE);
  testsupport::clickButton(d, 1158);
  EXPECT_EQ(boxes.texts(), texts({"Time window setting error!"}));
}

// Accumulation checks "Source Slice" against the window and scans with "Acum Slice".
TEST_F(CxcSession, AccumulationScansWithTheAcumSliceItChecksTheSourceSliceOf) {
  build(1, 20, 0);
  CMEGVolumetricLocalizeCxcFaceqv face;
  ASSERT_EQ(face.showVolumLocalizeTimeCxcDlg(&list, &view, nullptr), 1);
  CDlgVolumLocalizeTimeCxC& d = *face.getDialog();
  // The two counts differ on purpose, so the step value below shows which one was used: 3 passes
  // the check against 8 points, and 2 is what the scan takes.
  d.m_slices.algorithm = vlscan::kAccumulation;
  d.m_slices.sourceSlice = 3;
  d.m_slices.acumSlice = 2;
  d.UpdateData(FALSE);
  boxes.clear();
  EXPECT_EQ(d.checkScanSettings(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  CMEGCxcSrcPrcsqv* p = d.getPipeline();
  EXPECT_EQ(p->storeMode, vlscan::kAccumulation);
  // Had the source slice been passed on, this would read 3.
  EXPECT_EQ(p->stepValue, 2);
  EXPECT_EQ(d.m_slices.acumSlice, 2);
}

namespace {

using CFakeCxcDialog = scantest::CFakeScanDialog<CDlgVolumLocalizeTimeCxC>;

}  // namespace

// Creates the dialog itself instead of going through the facade, because the facade would make the
// real class and not the one with the fake engine. The calls before the scan follow the order the
// facade uses.
TEST_F(CxcSession, AScanRunsToItsDoneTitleLocksTheSettingsAndStartsOnce) {
  build(1, 20, 0);
  CFakeCxcDialog d;
  ASSERT_TRUE(d.Create(CDlgVolumLocalizeTimeCxC::IDD, nullptr));
  d.setScanObjects(&list, &view);
  d.updateCurrentData();
  d.ShowWindow(SW_SHOW);
  d.loadSettings();
  // Has to be set before Start. The fake then pauses mid-scan until gate opens, which gives the
  // checks below a steady state to look at.
  d.fake.holdAfter = 1;
  testsupport::clickButton(d, 1141);
  ASSERT_TRUE(d.isScanning());
  EXPECT_FALSE(d.GetDlgItem(1141)->IsWindowEnabled());
  scantest::sendClick(d, 1141);  // a second click that was already queued starts nothing
  // Waits while pumping messages, since the dialog's progress and end are handled on this thread.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.fake.held.load(); }));
  // Checked once the fake is held, so a second scan started by the extra click would show in the
  // count.
  EXPECT_EQ(d.fake.scans.load(), 1);
  EXPECT_EQ(data->getProcessing(), 1);
  EXPECT_EQ(titleOf(d), CString("FakeScan slice 2 of 5"));
  // Settings, Setup, Check and the menus are refused while the scan reads the pipeline.
  for (int id : {1133, 1153, 1158, 1142, 1177, 1163, 1186}) EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
  EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
  EXPECT_TRUE(d.GetDlgItem(1174)->IsWindowEnabled());
  boxes.clear();
  // Sent as the menu would send it, but straight to the dialog, so the refusal is tested in the
  // handler and not only in the look of the menu.
  d.SendMessage(WM_COMMAND, 32774, 0);  // "Source Match"
  EXPECT_EQ(boxes.count(), 0u);
  d.fake.gate = true;
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }));
  EXPECT_EQ(titleOf(d), CString("Time Data: Volumetrical  estimation is done!"));
  // Exactly one notification is expected for one finished scan.
  EXPECT_EQ(view.ready, 1);
  EXPECT_EQ(data->getProcessing(), 0);
  EXPECT_TRUE(d.GetDlgItem(1141)->IsWindowEnabled());
  // The lock is reversed as a whole: Start and the settings come back, while Stop goes off again.
  EXPECT_FALSE(d.GetDlgItem(1174)->IsWindowEnabled());
  EXPECT_TRUE(d.GetDlgItem(1153)->IsWindowEnabled());
}

TEST_F(CxcSession, StopAndAFailedScanAreNotReportedAsDone) {
  build(1, 20, 0);
  // Both ways of ending run the same checks; only the cause differs.
  for (bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "stopped" : "failed");
    CFakeCxcDialog d;
    ASSERT_TRUE(d.Create(CDlgVolumLocalizeTimeCxC::IDD, nullptr));
    d.setScanObjects(&list, &view);
    d.ShowWindow(SW_SHOW);
    d.loadSettings();
    // 0 holds the fake before it can finish, so that Stop meets a running scan. In the other pass
    // the fake runs through and returns 0, the result for failure.
    if (stop) d.fake.holdAfter = 0;
    else d.fake.result = 0;
    testsupport::clickButton(d, 1141);
    ASSERT_TRUE(d.isScanning());
    if (stop) {
      // Stop is clicked only once the fake is held; an earlier click could come before the engine
      // has begun. The gate is never opened here, so the wait below ends only if Stop itself
      // releases the scan.
      ASSERT_TRUE(testsupport::pumpUntil([&] { return d.fake.held.load(); }));
      testsupport::clickButton(d, 1174);
    }
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }));
    EXPECT_NE(titleOf(d), CString("Time Data: Volumetrical  estimation is done!"));
    // The view must not be told of images when the scan was stopped or failed.
    EXPECT_EQ(view.ready, 0);
    EXPECT_TRUE(d.GetDlgItem(1141)->IsWindowEnabled());
  }
}

// Closing mid-scan: the facade stops and waits; the dataset is free again.
TEST_F(CxcSession, TheFacadesEndStopsARunningScan) {
  build(1, 20, 0);
  // Held by pointer so that the facade can end while the dataset list and the view still exist.
  auto face = std::make_unique<CMEGVolumetricLocalizeCxcFaceqv>();
  ASSERT_EQ(face->showVolumLocalizeTimeCxcDlg(&list, &view, nullptr), 1);
  face.reset();
  EXPECT_EQ(data->getProcessing(), 0);
}

#include "dataset/channel/MDChannelqv.h"
#include "source/meg_volumetric_localize_cxc/tests/CxcPairData.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

namespace {

// The recording of the test data; its current trial gets difference pair data (operator 3) of
// its first `channels` MEG channels (cxcpairs::kAllMeg: every one) over `rows` samples.
struct CtfCxcSession : scantest::CtfRecording {
  void addPairData(int channels, INT64 first, INT64 rows) {
    cxcpairs::addPairData(data->getTrialqv(-1), data->getSampleRate(), channels, first, rows);
    // Drops the messages recorded so far, so a test starts with an empty list.
    boxes.clear();
  }
};

}  // namespace

// Check, Start and Done over the real pipeline and engine on a small box: the trial holds the
// active image with the window of the CxC data, one slice per point, and the view heard 33666.
TEST_F(CtfCxcSession, AScanOfPairDataAttachesItsImageToTheTrial) {
  // Samples 300 to 309 of the recording become points 0..9 of the pair data, all selected.
  addPairData(cxcpairs::kAllMeg, 300, 10);
  CMEGVolumetricLocalizeCxcFaceqv face;
  ASSERT_EQ(face.showVolumLocalizeTimeCxcDlg(&list, &view, nullptr), 1);
  CDlgVolumLocalizeTimeCxC& d = *face.getDialog();
  // Counted from the recording, so the expected type text does not depend on a fixed sensor
  // number.
  const int n = cxcpairs::megChannelCount(data->getTrialqv(-1));
  CString type;
  type.Format("Diff: T10 Sns(%dx%d)", n, n);
  EXPECT_EQ(testsupport::textOf(d, 15000), type);
  // Set after the show, because the pipeline belongs to the dialog and does not exist before it.
  CMDataTimeInverseqv* inverse = d.getPipeline()->getInvData(1);
  inverse->m_nNormalSns = 8;
  inverse->m_nVectorSns = 0;
  // Keeps the scan small: the box gives 3 x 3 x 3 = 27 voxels, which the last check relies on.
  scantest::typeSmallBox(d);
  boxes.clear();
  testsupport::clickButton(d, 1142);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{});
  // A fatal failure inside the helper returns only from the helper. The macro ends the test too,
  // so the image is not looked up after a scan that did not finish.
  ASSERT_NO_FATAL_FAILURE(scantest::runScanToItsEnd(d, 1141, boxes, 300000));
  EXPECT_EQ(titleOf(d), CString("Time Data: Volumetrical  estimation is done!")) << titleOf(d).toUtf8();
  EXPECT_EQ(view.ready, 1);
  EXPECT_EQ(data->getProcessing(), 0);
  CFaceVolumSourceImageqv* images = data->getTrialqv(-1)->getVolumeSrcFaceqv(false);
  ASSERT_NE(images, nullptr);
  // Has to be fatal, because samFiles[0] is read next.
  ASSERT_EQ(images->getTotalSamFiles(), 1);
  const CVolumSourcImagqv* image = images->samFiles[0];
  // Real-time gives one slice per point, so 10 points make 10 slices.
  EXPECT_EQ(image->getTimeSliceTotal(), 10);
  EXPECT_NE(image->getSamName().Find(CString("CxcSI Act")), -1) << image->getSamName().toUtf8();
  // Compared with the pipeline first and with the typed box next, so a box that never reached the
  // pipeline shows up as well.
  EXPECT_EQ(image->getSizeWHD(), d.getPipeline()->pairVoxels());
  EXPECT_EQ(image->getSizeWHD(), 3 * 3 * 3) << "the box typed into the dialog";
}
