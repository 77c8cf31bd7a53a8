// The spectral cross-channel front end: loads, window edits on the cross-channel spectra and
// the checks driven by control id with their exact messages, scans with the fake engine (done
// title, stop, refusals while scanning) and one real scan through the cross-channel pipeline and
// engine.
#include "source/meg_volumetric_localize_spectrum_cxc/MEGVolumetricLocalizeSpctmCxCFace.h"

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmChnChnData.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/meg_cell_assemble_image_spectrum_cxc/MEGVlmScanSpctmCxC.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/tests/ForwardFixtures.h"
#include "source/meg_volumetric_localize_spectrum_cxc/DlgVolumLocalizeSpctmCxC.h"
#include "source/scan_pipelines/meg_basic_process_spectrum_cxc/MEGSpctmCxCSrcPrcs.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "source/volumetric_localize_frame/tests/FakeScanEngine.h"
#include "source/volumetric_localize_frame/tests/ScanDialogTestSupport.h"
#include "source/solver_core/spectrum/MDataSpctm.h"
#include "testsupport/TestSupport.h"

#include <complex>
#include <string>
#include <vector>

namespace {

// Drives the dialog by control id as a user would, on a trial whose cross spectra are synthetic.
// Session builds the trial and fills its spectra; the CxCDialog fixture opens a dialog with a fake
// engine on it, while the tests on the facade use the dialog's own engine. Most checks compare
// window edits, pipeline values and message texts. The two real scans compute lead fields first,
// derive the spectra of a known source from them, and then look for that source in the image.
const double kCentre[3] = {2.0, 45.0, -3.0};
constexpr int64_t kS = 40;

using scantest::titleOf;

using scantest::texts;

// One trial on a helmet of 40 radial gradiometers, owned by the list.
struct Session {
  CArrayMEDataSetqv list;
  CMEGDataqv* data = new CMEGDataqv;
  CMDTrialqv* trial = nullptr;
  Session() {
    data->initMEGData(1, static_cast<int>(kS), 16);
    list.addNewData(data);
    trial = data->getTrialqv(0);
    // The helmet is built around kCentre, the point the real scans also give the sphere model, so
    // sensors and conductor share one centre.
    fwdtest::build(*trial, fwdtest::helmet(static_cast<int>(kS), kCentre, 100.0, 50.0));
  }
  // Cross spectra of a class, T x F, every pair from value(a, b, t, f).
  template <class V>
  CSpctmTrlCCDataqv* spectra(int cls, int64_t T, int64_t F, V value) {
    CSpctmTrlCCDataqv* d = trial->getTrlSpctmCCDataFace(1)->checkInitSpctmCxCData4Class(cls, kS, kS, T, F, true, 1, 1,
                                                                                        nullptr, nullptr);
    // Fills all 40 x 40 = 1600 ordered pairs, the diagonal included, so value must answer for (a,
    // b) and (b, a) alike. Calling again for the same class overwrites each pair, which the real
    // scans use to replace their first constant spectra.
    for (int64_t a = 0; a < kS; ++a)
      for (int64_t b = 0; b < kS; ++b) {
        CSpctmChnChnDataqv* r = d->getSnsActCC(a, b);
        r->firstChannel = a;
        r->secondChannel = b;
        for (int64_t t = 0; t < T; ++t)
          for (int64_t f = 0; f < F; ++f) {
            const std::complex<double> c = value(a, b, t, f);
            r->spctmR[t][f] = c.real();
            r->spctmI[t][f] = c.imag();
          }
      }
    d->spctmChnlCount = kS;
    d->setSpctmTimePtFreqPt(T, F, 1);
    d->goodChnlOnly = 0;  // the synthetic channels carry no good-channel marks
    return d;
  }
  // The constant 1 + 0.5i is enough where only sizes, windows and messages matter; it carries no
  // source to localise.
  CSpctmTrlCCDataqv* plain(int cls, int64_t T, int64_t F) {
    return spectra(cls, T, F, [](int64_t, int64_t, int64_t, int64_t) { return std::complex<double>(1.0, 0.5); });
  }
};

using CFakeCxCDialog = scantest::CFakeEngineDialog<CDlgVolumLocalizeSpctmCxCqv>;

// Members are destroyed in reverse order: the dialog goes first, then the session whose list it
// points to, and the message recorder last. Keep this order when adding members.
struct CxCDialog : ::testing::Test {
  testsupport::MessageBoxRecorder boxes;
  Session s;
  CFakeCxCDialog d;
  // Spectra a test wants to see in the window must be made before this call, because the data is
  // read here. The steps follow the front end's own order, and the messages of loading are dropped
  // at the end, so a test sees only what it causes itself.
  void open() {
    ASSERT_TRUE(d.Create(CDlgVolumLocalizeSpctmCxCqv::IDD, nullptr));
    d.setFacades(&s.list, nullptr, nullptr, nullptr);
    d.updateCurrentData();
    ASSERT_TRUE(d.setupScanKernel());
    d.ShowWindow(SW_SHOW);
    d.loadSettings();
    boxes.clear();
  }
};

}  // namespace

TEST(MEGVolumetricLocalizeSpctmCxCFace, ShowingWithoutCrossSpectraSaysSoAndFillsTheLists) {
  testsupport::MessageBoxRecorder boxes;
  Session s;
  CMEGVolumetricLocalizeSpctmCxCFaceqv face;
  ASSERT_EQ(face.showDlgSpctmCxCVlmSrcScan(&s.list, nullptr, nullptr, nullptr, nullptr), 1);
  CDlgVolumLocalizeSpctmCxCqv& d = *face.getDialog();
  // With no cross spectra the show itself still returns 1; the single message comes while the
  // dialog is being filled.
  EXPECT_EQ(boxes.texts(), texts({"No data for storing!?"}));
  EXPECT_EQ(titleOf(d), CString("Spectral Data - volumetrical source estimation"));
  EXPECT_EQ(testsupport::itemsOf(d, 1105),
            texts({"Add-Sub", "Add-Time", "Add All", "Sub All", "Covarience", "Correlation"}));
  EXPECT_EQ(testsupport::selectionOf(d, 1105), 2);
  // The type shown first is the one a scan runs before the list is touched.
  ASSERT_NE(d.getPipeline(), nullptr);
  EXPECT_EQ(d.getPipeline()->cxcOperator, CDlgVolumLocalizeSpctmCxCqv::cxcOperatorCode(2));
  EXPECT_NE(d.getPipeline()->getInvSpctm(false), nullptr) << "the kernel makes the inverse data the picks count from";
  EXPECT_EQ(testsupport::itemsOf(d, 1088), texts({"Active", "Control", "Mix Act-Ctl"}));
  EXPECT_EQ(testsupport::itemsOf(d, 1064), texts({"LfdPickBeam", "BcmPickBeam"}));
  EXPECT_EQ(testsupport::textOf(d, 10000), CString("No Spectral Information"));
  EXPECT_EQ(testsupport::textOf(d, 1083), CString("Active Range"));
  // The CxC type reaches the pipeline at once, in its operator code.
  testsupport::chooseItem(d, 1105, 4);
  // The operator code is not the row number: row 4 gives 8 and row 2 gives 5, while row 3 gives 3.
  EXPECT_EQ(d.getPipeline()->cxcOperator, 8);
  testsupport::chooseItem(d, 1105, 3);
  EXPECT_EQ(d.getPipeline()->cxcOperator, 3);
}

TEST_F(CxCDialog, ActiveSpectraWithoutDataAnswerInTheirOwnWords) {
  // Makes the class's object without filling it, so the dialog finds spectra that exist but hold
  // no computed data. That is a different case from spectra that are missing altogether.
  CSpctmTrlCCDataqv* a = s.trial->getTrlSpctmCCDataFace(1)->getCCSpctmTrlData4Class(true, 0);
  ASSERT_NE(a, nullptr);
  open();
  EXPECT_EQ(testsupport::textOf(d, 1083), CString("Active Range")) << "the window stays as it was";
  testsupport::clickButton(d, 1044);
  testsupport::clickButton(d, 1043);
  // Select All and Get Active each give one message, in that order, and the wording differs
  // between them.
  EXPECT_EQ(boxes.texts(), texts({"No spectral cross-channel data!!",
                                  "No spectral cross-channel data!!, Please Compute CWT or Gabor!"}));
}

TEST_F(CxCDialog, WindowEditsWriteTheChosenCrossSpectraThroughTheirClampingSetters) {
  // Ten time and six frequency points with the selection 2..7 by 1..4, so the counts shown are 7 -
  // 2 + 1 = 6 and 4 - 1 + 1 = 4. The range label shows the last indices, 9 and 5, not the sizes.
  CSpctmTrlCCDataqv* a = s.plain(0, 10, 6);
  a->selTimeBegin = 2;
  a->selTimeEnd = 7;
  a->selFreqBegin = 1;
  a->selFreqEnd = 4;
  open();
  EXPECT_EQ(testsupport::textOf(d, 1015), CString("2"));
  EXPECT_EQ(testsupport::textOf(d, 1020), CString("6"));
  EXPECT_EQ(testsupport::textOf(d, 1023), CString("4"));
  EXPECT_EQ(testsupport::textOf(d, 1083), CString("Active Time: 9 Freq:5"));
  // The slice count follows the number of selected time points.
  EXPECT_EQ(testsupport::textOf(d, 1068), CString("6"));
  // The setter clamps 50 to the last index 9, but the edit keeps the typed text. The count comes
  // from the clamped selection: 9 - 2 + 1 = 8.
  testsupport::typeInto(d, 1018, "50");
  EXPECT_EQ(a->selTimeEnd, 9);
  EXPECT_EQ(testsupport::textOf(d, 1018), CString("50"));
  EXPECT_EQ(testsupport::textOf(d, 1020), CString("8"));
  EXPECT_EQ(s.trial->getSpctmTrial(false, 0), nullptr) << "the plain spectrogram is not made or written";
  // A smaller control class takes the window clamped at the check.
  CSpctmTrlCCDataqv* c = s.plain(1, 4, 3);
  testsupport::clickButton(d, 1044);  // Select All: 0..9 x 0..5
  // The window 0..9 by 0..5 does not fit the 4 x 3 control class, so its ends are cut to 3 and 2
  // while the active class stays chosen.
  testsupport::clickButton(d, 1090);
  EXPECT_EQ(c->selTimeEnd, 3);
  EXPECT_EQ(c->selFreqEnd, 2);
}

// "Check" writes the active window into every class's cross spectra that exist, each clamped
// to its own size; "Get Spectral..." shows the figures of the spectra the pipeline scans.
TEST_F(CxCDialog, CheckWritesEveryClassAndGetSpectralShowsTheScannedFigures) {
  CSpctmTrlCCDataqv* a = s.plain(0, 10, 6);
  CSpctmTrlCCDataqv* c = s.plain(1, 4, 3);
  CSpctmTrlCCDataqv* m = s.plain(2, 8, 5);
  open();
  testsupport::clickButton(d, 1044);  // the whole active range: 0..9 x 0..5
  // Only the begins are typed; the ends stay at the whole active range, which gives the window
  // 1..9 by 2..5.
  testsupport::typeInto(d, 1015, "1");
  testsupport::typeInto(d, 1050, "2");
  testsupport::clickButton(d, 1045);
  struct Case {
    const CSpctmTrlCCDataqv* cc;
    // The ends are cut per class: 4 x 3 points give 1..3 by 2..2, and 8 x 5 points give 1..7 by
    // 2..4. The control class is left with a single frequency point, and the button still shows no
    // message.
    INT64 timeBegin, timeEnd, freqBegin, freqEnd;
  } cases[] = {{a, 1, 9, 2, 5}, {c, 1, 3, 2, 2}, {m, 1, 7, 2, 4}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.timeEnd);
    EXPECT_EQ(k.cc->selTimeBegin, k.timeBegin);
    EXPECT_EQ(k.cc->selTimeEnd, k.timeEnd);
    EXPECT_EQ(k.cc->selFreqBegin, k.freqBegin);
    EXPECT_EQ(k.cc->selFreqEnd, k.freqEnd);
  }
  EXPECT_EQ(boxes.count(), 0u);
  // The sizes come from the active class, the one chosen in the list, and not from the smaller
  // control or mixed spectra.
  testsupport::clickButton(d, 1053);
  EXPECT_EQ(testsupport::textOf(d, 10000), CString("Sensor:40;Time:10;Freq:6"));
}

TEST_F(CxCDialog, ChecksSayWhatIsWrongInTheirOwnWords) {
  s.plain(0, 10, 6);
  open();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::vector<CString> messages;
  };
  // After Select All the window is 0..9 by 0..5, so a begin of 8 leaves the two times 8 and 9, and
  // a frequency begin of 4 leaves the two points 4 and 5. Both fall below the minimum of three.
  // The slice case must stay last, because the pipeline values it stores are read after the loop.
  const std::vector<Case> cases = {
      {"two time points", [&] { testsupport::typeInto(d, 1015, "8"); },
       texts({"Please select at least 3 spectral time points for active/control time-windows"})},
      {"two frequency points", [&] { testsupport::typeInto(d, 1050, "4"); },
       texts({"Please select at least 3 spectral frequency points for active/control time-windows"})},
      {"a class without cross spectra", [&] { testsupport::chooseItem(d, 1088, 1); }, {}},
      {"slices other than the window: no correction here", [&] { testsupport::typeInto(d, 1068, "4"); },
       texts({})},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case starts again from the active class and its whole range, so no edit of the case
    // before leaks in. The messages are cleared only after this reset.
    testsupport::chooseItem(d, 1088, 0);
    testsupport::clickButton(d, 1044);
    boxes.clear();
    k.arrange();
    testsupport::clickButton(d, 1090);
    EXPECT_EQ(boxes.texts(), k.messages);
  }
  // The typed slice count reaches the pipeline unchanged although the window holds ten time
  // points, and the window's end is still 9.
  EXPECT_EQ(d.getPipeline()->srcTimeSlices, 4);
  EXPECT_EQ(d.getPipeline()->timeSelect[1], 9);
  // A Start the check refuses shows the check's own message and nothing more.
  testsupport::clickButton(d, 1044);
  testsupport::typeInto(d, 1015, "8");
  boxes.clear();
  testsupport::clickButton(d, 1082);
  EXPECT_FALSE(d.isScanning());
  EXPECT_EQ(boxes.texts(), texts({"Please select at least 3 spectral time points for active/control time-windows"}));
}

TEST_F(CxCDialog, FakeScanEndsWithTheDoneTitleAndRefusesChangesMeanwhile) {
  s.plain(0, 10, 6);
  open();
  testsupport::clickButton(d, 1044);
  // The fake engine pauses after its first step and waits for the gate, which keeps the dialog in
  // its scanning state while the refusals are tried.
  d.fake.holdAfter = 1;
  testsupport::clickButton(d, 1082);
  ASSERT_TRUE(d.isScanning()) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  ASSERT_TRUE(testsupport::pumpUntil([&] { return d.fake.held.load(); }));
  const int code = d.getPipeline()->cxcOperator;
  // The notifications go straight to the dialog, since a disabled control would not send them.
  // This tests the handlers' own refusal apart from the locking of the controls.
  d.SendMessage(WM_COMMAND, MAKEWPARAM(1105, CBN_SELCHANGE), reinterpret_cast<LPARAM>(d.GetDlgItem(1105)->GetSafeHwnd()));
  d.SendMessage(WM_COMMAND, MAKEWPARAM(1082, BN_CLICKED), reinterpret_cast<LPARAM>(d.GetDlgItem(1082)->GetSafeHwnd()));
  EXPECT_EQ(d.getPipeline()->cxcOperator, code);
  for (int id : {1105, 1090, 1044, 1015, 10001, 1103}) EXPECT_FALSE(d.GetDlgItem(id)->IsWindowEnabled()) << id;
  // Opening the gate lets the held scan run to its end; without it the wait below could not
  // succeed.
  d.fake.gate = true;
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !d.isScanning(); }));
  // One scan in total shows that the Start sent in the meantime did not begin or queue a second
  // one.
  EXPECT_EQ(d.fake.scans.load(), 1);
  EXPECT_EQ(titleOf(d), CString("Spectral Data: Volumetrical  estimation is done!"));
  ASSERT_FALSE(d.progressTitles.empty());
  EXPECT_EQ(d.progressTitles.back(), CString("Spectral source imaging has been done successfully!"));
  EXPECT_EQ(s.data->getProcessing(), 0);
  // A second scan on the same dialog, stopped half way with 1081, shows that Start works again
  // after a finished scan.
  scantest::stopFakeScanMidWay(d, 1082, 1081);
}

// The whole scan: the covariance cross spectra of a source at one voxel of a 2 x 2 x 2 grid,
// the cross-channel pipeline's own lead fields and pairs and its engine; the trial receives an
// image that peaks at the source.
TEST(MEGVolumetricLocalizeSpctmCxCFace, RealScanAttachesTheImageOfTheSourceToTheTrial) {
  testsupport::MessageBoxRecorder boxes;
  Session s;
  // The spectra of the source need the lead fields, which need the opened dialog's pipeline.
  // Constant spectra of the same 4 x 3 size stand in until then, so the dialog has a range to
  // select.
  s.plain(0, 4, 3);
  CMEGVolumetricLocalizeSpctmCxCFaceqv face;
  ASSERT_EQ(face.showDlgSpctmCxCVlmSrcScan(&s.list, nullptr, nullptr, nullptr, nullptr), 1);
  CDlgVolumLocalizeSpctmCxCqv& d = *face.getDialog();
  CMEGSpctmCxCSrcPrcsqv* p = d.getPipeline();
  CMDataForwardqv* fwd = p->getFwd(true);
  fwd->userSphere.setSphere(kCentre[0], kCentre[1], kCentre[2], 90.0);
  fwd->sphereModel = 1;
  fwd->constrained = 0;
  fwd->applySnsGain = 0;
  p->patternFit.ccgCmpSelect(4);
  p->beamNormal = 40;
  p->beamVector = 5;
  // Each pair of bounds spans 36 and the step is 18, so there are two cells along each axis and 2
  // x 2 x 2 = 8 voxels, the count checked below.
  const std::pair<int, const char*> region[] = {{1030, "-18"}, {1031, "18"}, {1033, "27"}, {1034, "63"},
                                                {1035, "-21"}, {1036, "15"}, {1037, "18"}};
  for (const auto& [id, text] : region) testsupport::typeInto(d, id, text);
  testsupport::chooseItem(d, 1105, 4);  // covariance
  testsupport::clickButton(d, 1044);
  // The typed region has to be stored in the pipeline before the lead fields are computed, or they
  // would belong to another grid.
  ASSERT_EQ(d.storeSettings(), 1);
  ASSERT_EQ(p->grdSrcDewar2VoxSnsLfx(), 1);
  ASSERT_EQ(fwd->getNumSrc(), 8);
  const int64_t source = 5;
  const CFISrcSnsLf& lf = fwd->getVoxSnsLfx()[source];
  // Sums the lead fields of voxel 5 over its components, weighted by the complex moment q. Values
  // are gathered under the channel id, because the position in the lead field list need not be the
  // channel number.
  std::vector<std::complex<double>> x(static_cast<size_t>(kS));
  const std::complex<double> q[3] = {{3.0, 1.0}, {-2.0, 4.0}, {1.0, 2.0}};
  for (int64_t j = 0; j < lf.numSns; ++j)
    for (int64_t k = 0; k < lf.numLf; ++k) x[static_cast<size_t>(lf.snsLf[j].chnlID)] += lf.snsLf[j].lf[k] * q[k];
  // Each pair holds x[a] times the conjugate of x[b], so one source explains all pairs at a time
  // and frequency point. The strength grows with time and is greatest at frequency 1: at t = 3 the
  // factor is 1.3 there and 1.3 x 0.3 = 0.39 at the others.
  s.spectra(0, 4, 3, [&](int64_t a, int64_t b, int64_t t, int64_t f) {
    return (1.0 + 0.1 * t) * (f == 1 ? 1.0 : 0.3) * x[static_cast<size_t>(a)] * std::conj(x[static_cast<size_t>(b)]);
  });
  boxes.clear();
  ASSERT_NO_FATAL_FAILURE(scantest::runScanToItsEnd(d, 1082, boxes, 60000));
  EXPECT_EQ(titleOf(d), CString("Spectral Data: Volumetrical  estimation is done!")) << d.getEngine()->m_strReport.toUtf8();
  CFaceVolumSourceImageqv* images = s.trial->getVolumeSrcFaceqv(false);
  ASSERT_NE(images, nullptr);
  ASSERT_EQ(images->getTotalSamFiles(), 1);
  const CVolumSourcImagqv* image = images->samFiles[0];
  ASSERT_EQ(image->getSizeWHD(), 8);
  // One slice for each of the four time points of the window.
  EXPECT_EQ(image->sliceTotal, 4);
  const int64_t values = image->ptsPerVoxel;
  const double* slice = image->getTimeVoxelPt();
  int64_t peak = 0;
  // Compares the value at offset 2 of each voxel in the first slice. The comparison is strict, so
  // on a tie the lower voxel wins, and an image of equal values would give 0 instead of 5.
  for (int64_t v = 1; v < 8; ++v)
    if (slice[v * values + 2] > slice[peak * values + 2]) peak = v;
  EXPECT_EQ(peak, source);
  EXPECT_EQ(s.data->getProcessing(), 0);
}

// "BcmPickBeam" as a user runs it: the "Add All" pair spectra of a source at one voxel of a
// 2 x 2 x 2 grid and the trial's channel spectra of it (both in channel units), the pick chosen
// in the window, the scan started there; the trial receives an image whose every slice peaks at
// the source with a perfect fit of the picked sensors' spectra.
TEST(MEGVolumetricLocalizeSpctmCxCFace, BcmPickBeamScanAttachesTheImageOfTheSourceToTheTrial) {
  testsupport::MessageBoxRecorder boxes;
  Session s;
  const int64_t T = 4, F = 3;
  s.plain(0, T, F);
  CMEGVolumetricLocalizeSpctmCxCFaceqv face;
  ASSERT_EQ(face.showDlgSpctmCxCVlmSrcScan(&s.list, nullptr, nullptr, nullptr, nullptr), 1);
  CDlgVolumLocalizeSpctmCxCqv& d = *face.getDialog();
  CMEGSpctmCxCSrcPrcsqv* p = d.getPipeline();
  CMDataForwardqv* fwd = p->getFwd(true);
  fwd->userSphere.setSphere(kCentre[0], kCentre[1], kCentre[2], 90.0);
  fwd->sphereModel = 1;
  fwd->constrained = 0;
  fwd->applySnsGain = 0;
  // This scan sets the pattern fit held in the pipeline's work beam, where the covariance scan
  // sets the pipeline's own.
  p->work.beam.patternFit.ccgCmpSelect(4);
  p->getInvSpctm(true)->m_nKeySns = 20;
  p->beamNormal = 40;
  p->beamVector = 5;
  const std::pair<int, const char*> region[] = {{1030, "-18"}, {1031, "18"}, {1033, "27"}, {1034, "63"},
                                                {1035, "-21"}, {1036, "15"}, {1037, "18"}};
  for (const auto& [id, text] : region) testsupport::typeInto(d, id, text);
  testsupport::chooseItem(d, 1105, 2);  // "Add All"
  // Choosing the row writes the pick method into the pipeline at once, before settings are stored.
  testsupport::chooseItem(d, 1064, 1);  // "BcmPickBeam"
  EXPECT_EQ(p->srcScanType, 1);
  testsupport::clickButton(d, 1044);
  ASSERT_EQ(d.storeSettings(), 1);
  ASSERT_EQ(p->grdSrcDewar2VoxSnsLfx(), 1);
  ASSERT_EQ(fwd->getNumSrc(), 8);
  const int64_t source = 5;
  const CFISrcSnsLf& lf = fwd->getVoxSnsLfx()[source];
  std::vector<std::complex<double>> x(static_cast<size_t>(kS));  // stored values of each channel
  const std::complex<double> q[3] = {{3.0, 1.0}, {-2.0, 4.0}, {1.0, 2.0}};
  for (int64_t j = 0; j < lf.numSns; ++j)
    for (int64_t k = 0; k < lf.numLf; ++k) x[static_cast<size_t>(lf.snsLf[j].chnlID)] += lf.snsLf[j].lf[k] * q[k];
  // Dividing by the size of the unit factor turns the computed field into the values a channel
  // stores. Pair spectra and channel spectra below both use these values; if only one did, the two
  // would disagree in scale.
  for (int64_t c = 0; c < kS; ++c) x[static_cast<size_t>(c)] /= std::fabs(s.trial->getChannel(static_cast<int>(c))->getUnitFactor());
  // One amplitude serves both kinds of spectra, so they describe the same source at each point: at
  // t = 2 it is 1.2 for frequency 1 and 0.36 for the others.
  auto amp = [](int64_t t, int64_t f) { return (1.0 + 0.1 * t) * (f == 1 ? 1.0 : 0.3); };
  // The pair value is the plain sum of both channels, to match the "Add All" type chosen above. It
  // is not a product as in the covariance scan.
  s.spectra(0, T, F, [&](int64_t a, int64_t b, int64_t t, int64_t f) {
    return amp(t, f) * (x[static_cast<size_t>(a)] + x[static_cast<size_t>(b)]);
  });
  for (int64_t c = 0; c < kS; ++c) {
    CSpctmChnlqv* sp = s.trial->getChannel(static_cast<int>(c))->getSpctmChnl(true, 0);
    ASSERT_NE(sp, nullptr);
    sp->m_timePt = T;
    sp->m_freqPt = F;
    for (int plane = 0; plane < 3; ++plane) {
      // The old plane is freed and replaced because its size need not be T x F. The channel keeps
      // the new one.
      delete[] sp->m_pSpctm[plane];
      sp->m_pSpctm[plane] = CSpctmChnl::newPlane(T, F, false);
      for (int64_t t = 0; t < T; ++t)
        for (int64_t f = 0; f < F; ++f) {
          const std::complex<double> z = amp(t, f) * x[static_cast<size_t>(c)];
          // Planes 0, 1 and 2 take the real part, the imaginary part and the magnitude. Time is
          // the outer index: t = 2, f = 1 lands at 2 x 3 + 1 = 7.
          sp->m_pSpctm[plane][t * F + f] = plane == 0 ? z.real() : plane == 1 ? z.imag() : std::abs(z);
        }
    }
  }
  // The trial's spectrogram keeps its own point counts, so they are set to match the channel
  // planes just written.
  CSpctmTrialqv* spectrogram = s.trial->getSpctmTrial(true, 0);
  spectrogram->m_timePt = T;
  spectrogram->m_freqPt = F;
  boxes.clear();
  ASSERT_NO_FATAL_FAILURE(scantest::runScanToItsEnd(d, 1082, boxes, 60000));
  EXPECT_EQ(titleOf(d), CString("Spectral Data: Volumetrical  estimation is done!")) << d.getEngine()->m_strReport.toUtf8();
  EXPECT_EQ(d.getEngine()->m_strReport.Find("SptcmCCDSC for trial"), 0) << d.getEngine()->m_strReport.toUtf8();
  // Operator code 5 belongs to row 2, "Add All", and has to come through the whole scan unchanged.
  EXPECT_EQ(p->cxcOperator, 5);
  EXPECT_EQ(p->progressPrefix, CString("Volumetrical BcmSpctm Realtime source-imaging: "));
  CFaceVolumSourceImageqv* images = s.trial->getVolumeSrcFaceqv(false);
  ASSERT_NE(images, nullptr);
  ASSERT_EQ(images->getTotalSamFiles(), 1);
  const CVolumSourcImagqv* image = images->samFiles[0];
  ASSERT_EQ(image->getSizeWHD(), 8);
  ASSERT_EQ(image->sliceTotal, T);
  const int64_t values = image->ptsPerVoxel;
  for (int64_t t = 0; t < T; ++t) {
    // Slices lie one after another, each of 8 voxels times the values per voxel, so slice t begins
    // at t x 8 x values.
    const double* slice = image->getTimeVoxelPt() + t * 8 * values;
    int64_t peak = 0;
    for (int64_t v = 1; v < 8; ++v)
      if (slice[v * values + 2] > slice[peak * values + 2]) peak = v;
    EXPECT_EQ(peak, source) << t;
    // The spectra hold nothing but this source, so the fit at its voxel must reach 100 in each
    // slice, up to rounding.
    EXPECT_NEAR(slice[source * values + 2], 100.0, 1e-6) << t;
  }
}
