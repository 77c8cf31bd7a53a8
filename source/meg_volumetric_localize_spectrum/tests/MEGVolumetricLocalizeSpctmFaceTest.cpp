// The spectral front end: the facade's objects, the dialog's loads and checks driven by control
// id with their exact messages, scans with the fake engine (done title, stop, double start,
// refusals while scanning) and one real scan through the spectral pipeline and engine.
#include "source/meg_volumetric_localize_spectrum/MEGVolumetricLocalizeSpctmFace.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image_spectrum/MEGVlmScnSpctm.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "source/meg_volumetric_localize_spectrum/DlgVolumLocalizeSpctm.h"
#include "source/meg_volumetric_localize_spectrum/MEGSrcScnSpctmFace.h"
#include "source/scan_pipelines/meg_basic_process_spectrum/MEGSpctmSrcPrcs.h"
#include "source/solver_core/spectrum/MDataSpctm.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/tests/FakeScanEngine.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "testsupport/TestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using scantest::titleOf;

// Drives the spectral scan dialog as a user would, by typing, choosing and clicking on control
// ids, and then reads back the controls, the pipeline's fields and the recorded message boxes.
// Session supplies a dataset with made-up channel spectra, and the SpctmDialog fixture opens a
// dialog on it whose scan runs a fake engine that can be held in the middle. Spectra have to exist
// before the dialog loads its settings, because the windows are taken from them at that moment.
// Scans run beside the test, so a test pumps messages until the state it waits for appears. The
// last test uses the real engine and looks for a known source in the image.
std::string joined(const std::vector<CString>& list) {
  std::string out;
  for (const CString& t : list) out += t.toUtf8() + std::string("\n");
  return out;
}

using scantest::texts;

// The sensor helmet and the sphere model of the real scan share this centre, so the geometry and
// the forward model agree.
const double kCentre[3] = {2.0, 45.0, -3.0};

// A dataset of one trial on a helmet of 40 radial gradiometers, owned by the list.
struct Session {
  CArrayMEDataSetqv list;
  CMEGDataqv* data = new CMEGDataqv;
  CMDTrialqv* trial = nullptr;

  // Only trial 0 gets the helmet and is kept in trial; with more trials the others merely exist,
  // which is enough for the tests that count them.
  explicit Session(int trials = 1) {
    data->initMEGData(trials, 40, 16);
    list.addNewData(data);
    trial = data->getTrialqv(0);
    fwdtest::build(*trial, fwdtest::helmet(40, kCentre, 100.0, 50.0));
  }

  // Channel spectra of kind 0 (T x F, from z) and the active spectrogram with a selection.
  template <class Z>
  CSpctmTrialqv* spectra(int64_t T, int64_t F, Z z, int kind = 0) {
    // Each channel gets four planes of T x F values: real part, imaginary part, magnitude and
    // phase. For re = im = 1, as plain() gives, a point holds 1, 1, about 1.414 and about 0.785.
    for (int c = 0; c < trial->getTotalChannel(); ++c) {
      CSpctmChnlqv* s = trial->getChannel(c)->getSpctmChnl(true, kind);
      s->m_timePt = T;
      s->m_freqPt = F;
      for (int plane = 0; plane < 4; ++plane) {
        // The old plane goes first because the new one may have another size; the real-scan test
        // fills the same channels twice.
        delete[] s->m_pSpctm[plane];
        s->m_pSpctm[plane] = CSpctmChnl::newPlane(T, F, false);
        for (int64_t t = 0; t < T; ++t)
          for (int64_t f = 0; f < F; ++f) {
            // z is called once for each plane, so four times for each point, and must give the
            // same answer every time. Both parts start at 0, so z may leave one alone.
            double re = 0, im = 0;
            z(c, t, f, re, im);
            const double v[4] = {re, im, std::hypot(re, im), std::atan2(im, re)};
            // Time is the outer index: with F = 8, the point t = 2, f = 3 is element 19.
            s->m_pSpctm[plane][t * F + f] = v[plane];
          }
      }
    }
    // The trial's own spectrogram carries only the sizes and counts here. They must match the
    // channel planes above, since the dialog takes its windows and figures from this object.
    CSpctmTrialqv* sp = trial->getSpctmTrial(true, kind);
    sp->m_timePt = T;
    sp->m_freqPt = F;
    sp->m_chnlCount = 40;
    sp->m_trialCount = 1;
    return sp;
  }
  CSpctmTrialqv* plain(int64_t T, int64_t F, int kind = 0) {
    return spectra(T, F, [](int, int64_t, int64_t, double& re, double& im) { re = im = 1.0; }, kind);
  }
};

// A dialog whose scan runs the fake engine.
using CFakeSpctmDialog = scantest::CFakeEngineDialog<CDlgVolumLocalizeSpctmqv>;

// Members are destroyed in reverse order, so the dialog goes first, while the set-up object and
// the dataset list it points to still exist. The recorder comes first and outlives them all,
// catching messages shown during teardown.
struct SpctmDialog : ::testing::Test {
  testsupport::MessageBoxRecorder boxes;
  Session s;
  CMEGSrcScnSpctmFaceqv setup;
  CFakeSpctmDialog d;

  // Call it after the spectra are made, since loadSettings() reads the windows from them. The
  // kernel is set up before loading so that there is a pipeline to load from. A failed ASSERT
  // leaves only this helper, not the calling test.
  void open() {
    ASSERT_TRUE(d.Create(CDlgVolumLocalizeSpctmqv::IDD, nullptr));
    d.setSetupObject(&setup);
    d.setFacades(&s.list, nullptr, nullptr, nullptr);
    d.takeCurrentData();
    ASSERT_TRUE(d.setupScanKernel());
    d.ShowWindow(SW_SHOW);
    d.loadSettings();
    // Whatever opening has reported is dropped, so each test sees only the messages of its own
    // actions.
    boxes.clear();
  }
};

}  // namespace

TEST(MEGVolumetricLocalizeSpctmFace, SetupObjectIsMadeOnRequestAndSetsUpItsEngineOnce) {
  CMEGVolumetricLocalizeSpctmFaceqv face;
  EXPECT_EQ(face.getMEGVolumLocSpctmqv(false), nullptr);
  CMEGSrcScnSpctmFaceqv* setup = face.getMEGVolumLocSpctmqv(true);
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->getSSSact(0), nullptr) << "no engine or pipeline before setupSSS";
  EXPECT_EQ(setup->startSSS(), 0);
  ASSERT_EQ(setup->setupSSS(), 1);
  CMEGSpctmSrcPrcsqv* p = setup->getSSSact(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(setup->getEngine()->getSettings(), p);
  EXPECT_EQ(setup->initSSS(), 1);
  EXPECT_EQ(setup->getSSSact(1), p) << "made once";
  // A busy set-up object refuses both a new set-up and a start, even though engine and pipeline
  // are in place.
  setup->m_bBusy = 1;
  EXPECT_EQ(setup->setupSSS(), 0);
  EXPECT_EQ(setup->startSSS(), 0);
}

TEST(MEGVolumetricLocalizeSpctmFace, FirstShowWithoutSpectrogramsKeepsTheWindows) {
  testsupport::MessageBoxRecorder boxes;
  Session s;
  CMEGVolumetricLocalizeSpctmFaceqv face;
  ASSERT_EQ(face.showDlgSpctmVlmSrcScan(&s.list, nullptr, nullptr, nullptr, nullptr), 1);
  CDlgVolumLocalizeSpctmqv& d = *face.getDialog();
  EXPECT_TRUE(d.IsWindowVisible());
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(titleOf(d), CString("Spectral Data - volumetrical source estimation"));
  // Without spectra both captions show zeros; with a 10 x 8 spectrogram they show the last
  // indices, 9 and 7, as the next test expects.
  EXPECT_EQ(testsupport::textOf(d, 1083), CString("Active Time: 0 Freq:0"));
  EXPECT_EQ(testsupport::textOf(d, 1084), CString("Control Time: 0 Freq:0"));
  EXPECT_EQ(testsupport::itemsOf(d, 1064), texts({"LfdPickBeam", "BcmPickBeam", "BcmPickCxC"}));
  EXPECT_EQ(testsupport::selectionOf(d, 1064), 0) << "the pipeline's pick method";
  // The pipeline's data type (real and imaginary together) is shown as its row.
  EXPECT_EQ(testsupport::selectionOf(d, 1087), 3);
  EXPECT_EQ(testsupport::itemsOf(d, 1103), texts({"Current", "All Trials"}));
  EXPECT_EQ(testsupport::textOf(d, 1038), CString("26"));
  // Select All and Get Active each report the missing spectra, hence the same text twice.
  testsupport::clickButton(d, 1044);
  testsupport::clickButton(d, 1043);
  EXPECT_EQ(boxes.texts(), texts({"No spectral data!!, Please Compute CWT or Gabor!",
                                  "No spectral data!!, Please Compute CWT or Gabor!"}));
  // Menu: forward and inverse settings act with a pipeline; the others do nothing.
  ASSERT_EQ(face.showDlgSpctmVlmSrcScan(&s.list, nullptr, nullptr, nullptr, nullptr), 1);
  // The second show reuses the dialog, so references taken after the first one stay valid.
  EXPECT_EQ(face.getDialog(), &d);
}

TEST_F(SpctmDialog, LoadTakesTheWindowFromTheSpectrogramAndTheWholeRangeForASinglePoint) {
  CSpctmTrialqv* a = s.plain(10, 8);
  // A selection of one point counts as no selection on loading, so time becomes 0..9 with length
  // 10. Frequency 2..5 is a real selection and stays, with length 5 - 2 + 1 = 4.
  a->m_selTimeBegin = a->m_selTimeEnd = 4;  // a single time point
  a->m_selFreqBegin = 2;
  a->m_selFreqEnd = 5;
  open();
  EXPECT_EQ(testsupport::textOf(d, 1015), CString("0"));
  EXPECT_EQ(testsupport::textOf(d, 1018), CString("9"));
  EXPECT_EQ(testsupport::textOf(d, 1020), CString("10"));
  EXPECT_EQ(testsupport::textOf(d, 1050), CString("2"));
  EXPECT_EQ(testsupport::textOf(d, 1023), CString("4"));
  EXPECT_EQ(testsupport::textOf(d, 1083), CString("Active Time: 9 Freq:7"));
  EXPECT_EQ(testsupport::textOf(d, 1068), CString("10")) << "real time: slices follow the window";
  EXPECT_EQ(testsupport::textOf(d, 1042), CString("40"));
  // Get Active keeps the single point, and the check refuses it.
  testsupport::clickButton(d, 1043);
  EXPECT_EQ(testsupport::textOf(d, 1020), CString("1"));
  testsupport::clickButton(d, 1090);
  EXPECT_EQ(boxes.texts(), texts({"Please select at least 3 spectral time points for active/control time-windows"}));
  // An edited end beyond the spectrogram is clamped in its selection; the edit keeps the value.
  boxes.clear();
  // The start is still 4 from Get Active. The end is clamped to the last index 9, and the length
  // follows the clamped selection: 9 - 4 + 1 = 6.
  testsupport::typeInto(d, 1018, "50");
  EXPECT_EQ(a->m_selTimeEnd, 9);
  EXPECT_EQ(testsupport::textOf(d, 1018), CString("50"));
  EXPECT_EQ(testsupport::textOf(d, 1020), CString("6"));
}

TEST_F(SpctmDialog, ChecksSayWhatIsWrongInTheirOwnWords) {
  s.plain(10, 8);
  CSpctmTrialqv* c = s.plain(10, 8, 1);
  open();
  // arrange spoils one setting of an otherwise valid dialog, and messages lists what Check Kernel
  // must then show, in order.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::vector<CString> messages;
  };
  const std::vector<Case> cases = {
      {"two time points", [&] { testsupport::typeInto(d, 1015, "0"); testsupport::typeInto(d, 1018, "1"); },
       texts({"Please select at least 3 spectral time points for active/control time-windows"})},
      {"two frequency points", [&] { testsupport::typeInto(d, 1050, "3"); testsupport::typeInto(d, 1052, "4"); },
       texts({"Please select at least 3 spectral frequency points for active/control time-windows"})},
      {"slices that do not follow the window",
       [&] { testsupport::typeInto(d, 1068, "4"); },
       texts({"Wrong parameters, please check and try again!"})},
      {"a control window of another size",
       [&] {
         // The control selection shrinks to 4 x 4 points while the active window stays 10 x 8, so
         // the two sizes differ once 1079 is checked.
         c->m_selTimeEnd = c->m_selFreqEnd = 3;
         testsupport::clickButton(d, 1047);  // Get Control: 4 x 4 points
         testsupport::setChecked(d, 1079, BST_CHECKED);
       },
       texts({"The size for active (act-ctl) and control selection must be equal"})},
      {"trial counts that the dataset cannot give",
       [&] {
         d.m_nSelectType = 1;
         d.m_bMultiTrialSum = 1;
         // The members were set directly, so they are written to the controls here; the check
         // reads the controls again and would otherwise lose them.
         d.UpdateData(FALSE);
       },
       texts({"File path and trial error!", "Error in checking data trials for source analyses !"})},
      {"phase match with power/phase data",
       [&] {
         // Phase match is set in the advanced dialog and reaches the pipeline through its OK
         // button. Together with row 2 of the data type list it makes the conflict.
         testsupport::chooseItem(d, 1087, 2);
         testsupport::clickButton(d, 1075);
         CDlgVlmSrcSpctmAdvanceSet* adv = d.getAdvancedDialog();
         testsupport::setChecked(*adv, 16010, BST_CHECKED);
         testsupport::clickButton(*adv, IDOK);
       },
       texts({"Phase match and phase-data source scan can not be selected simutaneously!"})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The steps up to clear() undo the previous case, so the cases don't depend on each other.
    // Phase match isn't undone here, but its case is the last one and the check itself switches it
    // off.
    testsupport::clickButton(d, 1044);  // Select All: the whole 10 x 8 window, slices 10
    testsupport::setChecked(d, 1079, BST_UNCHECKED);
    d.m_nSelectType = 0;
    d.m_bMultiTrialSum = 0;
    testsupport::chooseItem(d, 1087, 0);
    boxes.clear();
    k.arrange();
    testsupport::clickButton(d, 1090);
    EXPECT_EQ(boxes.texts(), k.messages);
  }
  // Start refused by the check shows the check's own message and nothing more.
  testsupport::clickButton(d, 1044);
  testsupport::typeInto(d, 1015, "0");
  testsupport::typeInto(d, 1018, "1");
  boxes.clear();
  testsupport::clickButton(d, 1082);
  EXPECT_FALSE(d.isScanning());
  EXPECT_EQ(boxes.texts(), texts({"Please select at least 3 spectral time points for active/control time-windows"}));
  EXPECT_EQ(d.getPipeline()->sourcePhaseMatch, 0) << "the phase check switches phase match off";
  // The slice correction is kept: a second check passes that step.
  testsupport::clickButton(d, 1044);
  testsupport::typeInto(d, 1068, "4");
  // The first check finds 4 slices against a window of 10 points and sets them to 10. The next
  // check therefore passes without a message.
  testsupport::clickButton(d, 1090);
  boxes.clear();
  testsupport::clickButton(d, 1090);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(d.getPipeline()->srcTimeSlices, 10);
  EXPECT_EQ(d.getPipeline()->activeSelect[1], 9);
}

TEST_F(SpctmDialog, ControlWindowIsWrittenThroughTheClampingSetters) {
  s.plain(10, 8);
  CSpctmTrialqv* c = s.plain(4, 3, 1);  // a smaller control spectrogram
  open();
  // The control window is copied from the active one, 0..9 x 0..7, but the control spectrogram has
  // only 4 x 3 points, so its selection must end at 3 and 2.
  testsupport::clickButton(d, 1044);  // Select All: control := active (0..9 x 0..7)
  testsupport::clickButton(d, 1090);
  EXPECT_EQ(c->m_selTimeEnd, 3);
  EXPECT_EQ(c->m_selFreqEnd, 2);
}

TEST_F(SpctmDialog, FakeScanRunsToTheDoneTitleAndFreesTheDataset) {
  s.plain(10, 8);
  open();
  // The fake engine will pause in the scan, set held and wait for gate, which gives the test a
  // stable moment to look at the running state.
  d.fake.holdAfter = 1;
  testsupport::clickButton(d, 1044);
  testsupport::clickButton(d, 1075);  // the advanced settings stay open during the scan
  testsupport::clickButton(d, 1082);
  ASSERT_TRUE(d.isScanning()) << joined(boxes.texts());
  EXPECT_EQ(s.data->getProcessing(), 1) << "claimed at Start";
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.fake.held.load(); }));
  EXPECT_FALSE(d.GetDlgItem(1082)->IsWindowEnabled());
  EXPECT_FALSE(d.GetDlgItem(IDOK)->IsWindowEnabled());
  EXPECT_TRUE(d.GetDlgItem(1081)->IsWindowEnabled());
  // While it runs: a second Start, Setup, Check Kernel, Advanced Set, the lists and the menu
  // are refused, and the pipeline keeps its values.
  const int dataType = d.getPipeline()->dataType;
  // The message is sent straight to the dialog because a disabled button gives no clicks. This
  // shows that the handlers themselves refuse during a scan, not just the greyed controls.
  d.SendMessage(WM_COMMAND, MAKEWPARAM(1082, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(1082)->GetSafeHwnd()));
  for (int id : {1074, 1090, 1075, 1044, 1049}) EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
  d.SendMessage(WM_COMMAND, MAKEWPARAM(1087, CBN_SELCHANGE), reinterpret_cast<LPARAM>(d.GetDlgItem(1087)->GetSafeHwnd()));
  d.SendMessage(WM_COMMAND, 1116, 0);
  EXPECT_EQ(d.getPipeline()->dataType, dataType);
  EXPECT_EQ(d.getPipeline()->getDlgFwd(), nullptr) << "no forward settings dialog while scanning";
  CDlgVlmSrcSpctmAdvanceSet& advanced = *d.getAdvancedDialog();
  // The advanced dialog was opened before the start and still takes input. Its OK is accepted now,
  // but the value may not reach the pipeline while the worker reads it.
  testsupport::setChecked(advanced, 16010, BST_CHECKED);
  testsupport::clickButton(advanced, IDOK);
  EXPECT_EQ(d.getPipeline()->sourcePhaseMatch, 0) << "the advanced settings wait for the scan's end";
  d.fake.gate = true;
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }));
  EXPECT_EQ(d.getPipeline()->sourcePhaseMatch, 1) << "and reach the pipeline after it";
  // Exactly one scan ran, so the second Start sent above was not queued for later either.
  EXPECT_EQ(d.fake.scans.load(), 1);
  EXPECT_EQ(titleOf(d), CString("Spectral Data: volumetrical estimation is done!"));
  ASSERT_FALSE(d.progressTitles.empty());
  EXPECT_EQ(d.progressTitles.back(), CString("Spectral source imaging has been done successfully!"));
  EXPECT_EQ(s.data->getProcessing(), 0);
  EXPECT_TRUE(d.GetDlgItem(1082)->IsWindowEnabled());
  EXPECT_TRUE(d.GetDlgItem(1074)->IsWindowEnabled());
  EXPECT_FALSE(d.GetDlgItem(1081)->IsWindowEnabled());
}

TEST_F(SpctmDialog, StopMidScanAndAFailedScanSaySoInTheTitle) {
  s.plain(10, 8);
  open();
  testsupport::clickButton(d, 1044);
  // With 0 the fake pauses after its first slice. The gate stays closed in this test, so the click
  // on Stop alone has to end the scan.
  d.fake.holdAfter = 0;
  testsupport::clickButton(d, 1082);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.fake.held.load(); }));
  testsupport::clickButton(d, 1081);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }));
  EXPECT_EQ(d.fake.slicesDone.load(), 1);
  EXPECT_EQ(titleOf(d), CString("FakeScan stopped"));
  // A scan that fails (result 0) is not reported as done.
  d.fake.holdAfter = -1;
  d.fake.held = false;
  d.fake.result = 0;
  testsupport::clickButton(d, 1082);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }));
  EXPECT_EQ(titleOf(d), CString("Spectral source imaging met error!"));
}

TEST_F(SpctmDialog, StartIsRefusedWhileTheDatasetIsProcessed) {
  s.plain(10, 8);
  open();
  testsupport::clickButton(d, 1044);
  // This stands for another operation that already holds the dataset. Start must then leave the
  // engine untouched, and it adds its general message after the specific one.
  s.data->setProcessing(1);
  testsupport::clickButton(d, 1082);
  EXPECT_FALSE(d.isScanning());
  EXPECT_EQ(d.fake.scans.load(), 0);
  EXPECT_EQ(boxes.texts(), texts({"Data Processing in progress...?!", "Please check the parameters and try again!"}));
  s.data->setProcessing(0);
}

// The trial-trigger choices set the selection type, "Multi-trial Sum" and the storing trial.
TEST(MEGVolumetricLocalizeSpctmFace, TrialTriggerChoicesSetTheSumAndTheStoringTrial) {
  testsupport::MessageBoxRecorder boxes;
  Session s(3);
  CMEGVolumetricLocalizeSpctmFaceqv face;
  ASSERT_EQ(face.showDlgSpctmVlmSrcScan(&s.list, nullptr, nullptr, nullptr, nullptr), 1);
  CDlgVolumLocalizeSpctmqv& d = *face.getDialog();
  EXPECT_EQ(testsupport::rowsOf(d, 1096), 3);
  testsupport::chooseItem(d, 1103, 1);  // "All Trials"
  EXPECT_EQ(d.m_nSelectType, 1);
  EXPECT_EQ(testsupport::checkOf(d, 1092), BST_CHECKED);
  // "All Trials" stores into the last trial, index 3 - 1 = 2; "Current" goes back to the dataset's
  // current index.
  EXPECT_EQ(d.m_nStoringTrial, 2);
  EXPECT_EQ(testsupport::selectionOf(d, 1096), 2);
  testsupport::chooseItem(d, 1103, 0);  // "Current"
  EXPECT_EQ(d.m_nSelectType, 0);
  EXPECT_EQ(testsupport::checkOf(d, 1092), BST_UNCHECKED);
  EXPECT_EQ(d.m_nStoringTrial, s.data->getCurrentTrialIndx());
  // One trial: the choice falls back to "Current".
  Session one;
  ASSERT_EQ(face.showDlgSpctmVlmSrcScan(&one.list, nullptr, nullptr, nullptr, nullptr), 1);
  testsupport::chooseItem(d, 1103, 1);
  EXPECT_EQ(d.m_nSelectType, 0);
  EXPECT_EQ(d.m_nTrialTrigger, 0) << "the trigger index goes back to Current";
  EXPECT_EQ(testsupport::checkOf(d, 1092), BST_UNCHECKED);
  // one was declared after face and is destroyed before it, so the window is closed here while the
  // list it shows still exists.
  face.getDialog()->DestroyWindow();
}

TEST(MEGVolumetricLocalizeSpctmFace, ADialogDestroyedMidScanStopsAndFreesTheDataset) {
  testsupport::MessageBoxRecorder boxes;
  Session s;
  s.plain(10, 8);
  CMEGSrcScnSpctmFaceqv setup;
  int slices = 0;
  {
    // The inner scope destroys the dialog with the worker still held at the closed gate. Its
    // destructor has to stop the scan and wait, or the worker would go on using a dead dialog.
    CFakeSpctmDialog d;
    ASSERT_TRUE(d.Create(CDlgVolumLocalizeSpctmqv::IDD, nullptr));
    d.setSetupObject(&setup);
    d.setFacades(&s.list, nullptr, nullptr, nullptr);
    d.takeCurrentData();
    ASSERT_TRUE(d.setupScanKernel());
    d.ShowWindow(SW_SHOW);
    d.loadSettings();
    testsupport::clickButton(d, 1044);
    d.fake.holdAfter = 0;
    testsupport::clickButton(d, 1082);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return d.fake.held.load(); }));
    // Copied while the scan is held, because the fake engine goes away together with the dialog.
    slices = d.fake.slicesDone.load();
  }
  EXPECT_EQ(slices, 1);
  EXPECT_EQ(s.data->getProcessing(), 0);
}

// The whole scan through the spectral pipeline and engine: the dialog's region becomes the
// grid, the channel spectra carry a rotating dipole at one voxel, and the trial receives an
// image that peaks there.
TEST(MEGVolumetricLocalizeSpctmFace, RealScanAttachesTheImageOfTheDipoleToTheTrial) {
  testsupport::MessageBoxRecorder boxes;
  Session s;
  // Three points an axis is the smallest window the check accepts, which keeps the real scan
  // short.
  s.plain(3, 3);
  CMEGVolumetricLocalizeSpctmFaceqv face;
  ASSERT_EQ(face.showDlgSpctmVlmSrcScan(&s.list, nullptr, nullptr, nullptr, nullptr), 1);
  CDlgVolumLocalizeSpctmqv& d = *face.getDialog();
  CMEGSpctmSrcPrcsqv* p = d.getPipeline();
  ASSERT_NE(p, nullptr);
  CMDataFwdSpctmqv* fwd = p->getFwd(true);
  fwd->userSphere.setSphere(kCentre[0], kCentre[1], kCentre[2], 90.0);
  fwd->sphereModel = 1;
  fwd->constrained = 0;
  fwd->applySnsGain = 0;
  p->invData->m_nBeamMode = 0;
  p->inverse.m_nInvType = CMInverse::kSvd;
  p->patternFit.ccgCmpSelect(4);
  // Region -18..18 x 27..63 x -21..15 at 18 mm: 2 x 2 x 2 voxels.
  const std::pair<int, const char*> region[] = {{1030, "-18"}, {1031, "18"}, {1033, "27"}, {1034, "63"},
                                                {1035, "-21"}, {1036, "15"}, {1037, "18"}};
  for (const auto& [id, text] : region) testsupport::typeInto(d, id, text);
  testsupport::clickButton(d, 1044);
  testsupport::chooseItem(d, 1087, 3);  // real and imaginary
  // The typed region has to be in the pipeline before its grid and lead fields are computed,
  // because the test calls that step itself instead of waiting for Start.
  ASSERT_EQ(d.storeSettings(), 1);
  ASSERT_EQ(p->grdSrcDewar2VoxSnsLfx(), 1);
  ASSERT_EQ(fwd->getNumSrc(), 8);
  const int64_t source = 5;
  const CFISrcSnsLf& lf = fwd->getVoxSnsLfx()[source];
  // The real and imaginary moments point in different directions, so the dipole turns during a
  // cycle instead of swinging along one line.
  const double qr[3] = {0.4, -1.0, 0.7}, qi[3] = {-0.6, 0.2, 0.5};
  std::vector<double> br(40, 0.0), bi(40, 0.0);
  // A channel's signal is the sum over the moment's components of lead field times moment. The
  // entry's chnlID picks the channel, since the position j in the lead field need not be the
  // channel number.
  for (int64_t j = 0; j < lf.numSns; ++j)
    for (int64_t k = 0; k < lf.numLf; ++k) {
      br[static_cast<size_t>(lf.snsLf[j].chnlID)] += lf.snsLf[j].lf[k] * qr[k];
      bi[static_cast<size_t>(lf.snsLf[j].chnlID)] += lf.snsLf[j].lf[k] * qi[k];
    }
  // Only the real part grows with frequency: at t = 2 the factors are 3 and 3 for f = 0, but 9 and
  // 3 for f = 2. The two parts thus vary independently over the window and both directions show in
  // the data. The size stays 3 x 3, so the stored window still fits.
  s.spectra(3, 3, [&](int c, int64_t t, int64_t f, double& re, double& im) {
    re = br[static_cast<size_t>(c)] * (1.0 + t) * (1.0 + f);
    im = bi[static_cast<size_t>(c)] * (1.0 + t);
  });
  boxes.clear();
  testsupport::clickButton(d, 1082);
  ASSERT_TRUE(d.isScanning()) << joined(boxes.texts());
  // The real engine computes for a while, so this wait gets a longer limit than the fake scans
  // need.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }, 60000));
  EXPECT_EQ(titleOf(d), CString("Spectral Data: volumetrical estimation is done!"))
      << face.getMEGVolumLocSpctmqv(false)->getEngine()->report;
  CFaceVolumSourceImageqv* images = s.trial->getVolumeSrcFaceqv(false);
  ASSERT_NE(images, nullptr);
  ASSERT_EQ(images->getTotalSamFiles(), 1);
  const CVolumSourcImagqv* image = images->samFiles[0];
  ASSERT_EQ(image->getSizeWHD(), 8);
  const int64_t values = image->ptsPerVoxel;
  for (int64_t t = 0; t < 3; ++t) {
    // The image is stored slice by slice, then voxel by voxel, with ptsPerVoxel values each. Value
    // 2 of voxel 5 in slice 1 is at (8 + 5) * values + 2.
    const double* slice = image->getTimeVoxelPt() + t * 8 * values;
    int64_t peak = 0;
    // Value 2 of each voxel is compared, and a tie keeps the lower voxel index.
    for (int64_t v = 1; v < 8; ++v)
      if (slice[v * values + 2] > slice[peak * values + 2]) peak = v;
    EXPECT_EQ(peak, source) << "slice " << t;
  }
  EXPECT_EQ(s.data->getProcessing(), 0);
}
