// The time-frequency facade: its dialogs made once and reloaded, a running dialog left alone,
// the channel-type and source-scan presets and the kernels; and the advanced settings dialog.
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"

#include "analysis/time_frequency/DlgCWTsettings.h"
#include "analysis/time_frequency/DlgFourierTransform.h"
#include "analysis/time_frequency/DlgGaborSettings.h"
#include "analysis/time_frequency/DlgTimFreqAnalyzAdvanceSettings.h"
#include "analysis/time_frequency/TimFreqLinks.h"
#include "analysis/time_frequency/tests/TfaFixture.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <chrono>
#include <thread>

using tfatest::DatasetShape;
using tfatest::TfaDataset;
using testsupport::clickButton;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

DatasetShape shape(INT64 samples) {
  DatasetShape s;
  s.trials = 1;
  s.channels = 2;
  s.samples = samples;
  return s;
}

// A filter that holds the run on its worker until the test lets it go.
class HoldingFilter : public CTimFreqTrialFilter {
 public:
  CString getCurrentFilterName() override { return "Butterworth"; }
  int filterOffsetMEGTrl(CMDTrialqv*, INT64, double*, double*, double*) override {
    holding = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
  }
  int filterButterworthSettings(CMEGDataqv*, CArrayMEDataSetqv*, CWnd*) override { return 1; }
  int showDlgFrqKnlDataView(double**, INT64, INT64, CString) override { return 1; }
  std::atomic<bool> holding{false}, release{false};
};

}  // namespace

// A dialog is made on its first opening and initialised from the selection; later openings show
// the same dialog with what its analyser holds.
TEST(TimeFreqFace, DialogsAreMadeOnceAndReloadedFromTheirAnalysers) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(500));
  d.data()->setSelect(100, 199);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgCWTsettings* first = face.dlgCwt;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(face.firstShowCwt, 0);
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(textOf(*first, CDlgCWTsettings::IDC_ACTIVE_START), CString("100"));
  EXPECT_EQ(face.cwtAnalyz.progressWnd, first);
  face.cwtAnalyz.activeStart = 150;
  face.cwtAnalyz.activeEnd = 349;
  ASSERT_EQ(face.cwtSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(face.dlgCwt, first);
  EXPECT_EQ(textOf(*first, CDlgCWTsettings::IDC_ACTIVE_START), CString("150"));
  EXPECT_EQ(textOf(*first, CDlgCWTsettings::IDC_ACTIVE_SIZE), CString("200"));
  // The Fourier and the Hilbert dialogs are two windows, each first shown on its own.
  ASSERT_EQ(face.ftSettings(d.data(), d.list(), nullptr, nullptr), 1);
  ASSERT_EQ(face.htSettings(d.data(), d.list(), nullptr, nullptr), 1);
  ASSERT_NE(face.dlgFt, nullptr);
  ASSERT_NE(face.dlgHt, nullptr);
  EXPECT_NE(static_cast<CWnd*>(face.dlgFt), static_cast<CWnd*>(face.dlgHt));
  EXPECT_EQ(face.firstShowFt, 0);
  EXPECT_EQ(face.firstShowHt, 0);
  EXPECT_EQ(face.dlgHt->analyser, &face.htAnalyz);
}

// While a dialog's run goes, opening it again only brings it forward, and the presets pass it by:
// the run keeps its dataset and settings.
TEST(TimeFreqFace, ARunningDialogIsLeftAlone) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(500)), other(shape(500));
  d.data()->setSelect(100, 299);
  HoldingFilter filter;
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings(d.data(), d.list(), &filter, nullptr, nullptr), 1);
  CDlgCWTsettings& dlg = *face.dlgCwt;
  typeInto(dlg, CDlgCWTsettings::IDC_LOW, "20");
  typeInto(dlg, CDlgCWTsettings::IDC_HIGH, "60");
  typeInto(dlg, CDlgCWTsettings::IDC_BANDS, "5");
  testsupport::setChecked(dlg, CDlgCWTsettings::IDC_FILTER, 1);
  clickButton(dlg, CDlgCWTsettings::IDC_START);
  ASSERT_TRUE(testsupport::pumpUntil([&] { return filter.holding.load(); }, 20000)) << boxes.last().toUtf8();
  ASSERT_TRUE(dlg.isRunning());
  EXPECT_EQ(face.cwtSettings(other.data(), other.list(), nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(dlg.dataset, d.data());
  EXPECT_EQ(face.cwtAnalyz.datasetList, d.list());
  EXPECT_EQ(face.cwtAnalyz.filter, &filter);
  EXPECT_EQ(face.setTimeFreqChnlType(2), 0);
  EXPECT_EQ(face.setParam4SrcScn(0, 2), 0);
  EXPECT_EQ(dlg.channelType, 1);
  filter.release = true;
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !dlg.isRunning(); }, 20000));
  EXPECT_NE(d.trial(0)->getSpctmTrial(false, 0), nullptr);
  EXPECT_EQ(d.data()->getProcessing(), 0);
  // Idle again, the presets reach it.
  EXPECT_EQ(face.setTimeFreqChnlType(2), 1);
  EXPECT_EQ(dlg.channelType, 2);
  EXPECT_EQ(testsupport::selectionOf(dlg, CDlgTimFreqTimeData::IDC_CHANNEL_TYPE), 2);
}

// The wavelet, Gabor, Fourier and Hilbert dialogs open on "MEG Sensor"; on a recording without
// MEG sensors they open on its EEG sensors instead, first and later openings alike, while a
// channel type that takes channels of the recording stays as chosen.
TEST(TimeFreqFace, EegRecordingsOpenTheSettingsOnEegSensors) {
  testsupport::MessageBoxRecorder boxes;
  DatasetShape eegShape = shape(400);
  eegShape.types = {302, 302};
  DatasetShape mixedShape = shape(400);
  mixedShape.types = {302, 101};
  TfaDataset eeg(eegShape), meg(shape(400)), mixed(mixedShape);
  CMEGTimeFreqAnalyzFaceqv face;
  struct Opening {
    const char* what;
    std::function<int(TfaDataset&)> open;
    std::function<CDlgTimFreqTimeData*()> dialog;
  } openings[] = {
      {"wavelet", [&](TfaDataset& d) { return face.cwtSettings(d.data(), d.list(), nullptr, nullptr, nullptr); },
       [&] { return static_cast<CDlgTimFreqTimeData*>(face.dlgCwt); }},
      {"Gabor", [&](TfaDataset& d) { return face.gaborSettings(d.data(), d.list(), nullptr, nullptr, nullptr); },
       [&] { return static_cast<CDlgTimFreqTimeData*>(face.dlgGbt); }},
      {"Fourier", [&](TfaDataset& d) { return face.ftSettings(d.data(), d.list(), nullptr, nullptr); },
       [&] { return static_cast<CDlgTimFreqTimeData*>(face.dlgFt); }},
      {"Hilbert", [&](TfaDataset& d) { return face.htSettings(d.data(), d.list(), nullptr, nullptr); },
       [&] { return static_cast<CDlgTimFreqTimeData*>(face.dlgHt); }},
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.what);
    struct Step {
      TfaDataset* data;
      int type;
    } steps[] = {{&eeg, 2}, {&meg, 1}, {&eeg, 2}, {&mixed, 1}};
    for (const Step& step : steps) {
      ASSERT_EQ(o.open(*step.data), 1);
      CDlgTimFreqTimeData* dlg = o.dialog();
      ASSERT_NE(dlg, nullptr);
      EXPECT_EQ(dlg->channelType, step.type);
      EXPECT_EQ(testsupport::selectionOf(*dlg, CDlgTimFreqTimeData::IDC_CHANNEL_TYPE), step.type);
    }
  }
  // A choice that takes channels of the recording is kept.
  ASSERT_EQ(face.setTimeFreqChnlType(3), 2);
  ASSERT_EQ(face.cwtSettings(eeg.data(), eeg.list(), nullptr, nullptr, nullptr), 1);
  face.cwtAnalyz.channelType = 3;
  ASSERT_EQ(face.cwtSettings(eeg.data(), eeg.list(), nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(face.dlgCwt->channelType, 3);
}

TEST(TimeFreqFace, ChannelTypesOutsideZeroToThreeAreRefused) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(300));
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.gaborSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  for (int wrong : {4, -1}) {
    boxes.clear();
    EXPECT_EQ(face.setTimeFreqChnlType(wrong), 0) << wrong;
    EXPECT_EQ(boxes.last(), CString("Time-Frequency Channel Type wrong!?"));
    EXPECT_EQ(face.dlgGbt->channelType, 1);
  }
  EXPECT_EQ(face.setTimeFreqChnlType(3), 1);
  EXPECT_EQ(face.dlgGbt->channelType, 3);
}

// The source-scan preset sets the channel type of the wavelet and Gabor dialogs that exist and
// the cross-channel switch of the cross-channel ones, on screen as well.
TEST(TimeFreqFace, TheSourceScanPresetReachesTheDialogsThatExist) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(400));
  CMEGTimeFreqAnalyzFaceqv face;
  EXPECT_EQ(face.setParam4SrcScn(0, 2), 0);
  ASSERT_EQ(face.cwtSettings4CCD(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  ASSERT_EQ(face.gaborSettings4CCD(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  ASSERT_EQ(face.dlgCwtCCD->computeCxC, 1);
  EXPECT_EQ(face.setParam4SrcScn(0, 2), 2);
  for (CDlgTimFreqTimeData* dlg : {static_cast<CDlgTimFreqTimeData*>(face.dlgCwtCCD),
                                   static_cast<CDlgTimFreqTimeData*>(face.dlgGbtCCD)}) {
    EXPECT_EQ(dlg->channelType, 2);
    EXPECT_EQ(testsupport::selectionOf(*dlg, CDlgTimFreqTimeData::IDC_CHANNEL_TYPE), 2);
  }
  EXPECT_EQ(face.dlgCwtCCD->computeCxC, 0);
  EXPECT_EQ(face.dlgGbtCCD->computeCxC, 0);
  EXPECT_EQ(testsupport::checkOf(*face.dlgCwtCCD, CDlgCWTsettings::IDC_COMPUTE_CXC), 0);
  EXPECT_EQ(testsupport::checkOf(*face.dlgGbtCCD, CDlgGaborSettings::IDC_COMPUTE_CXC), 0);
}

// The kernels are handed out only once a transform has computed them.
TEST(TimeFreqFace, KernelsAreHandedOutOnceComputed) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(600));
  d.data()->setSelect(100, 399);
  CMEGTimeFreqAnalyzFaceqv face;
  INT64 kernels = -1, length = -1, border = -1;
  double** re = nullptr;
  double** im = nullptr;
  EXPECT_EQ(face.getGBTKernels(kernels, length, re, im, border), nullptr);
  EXPECT_EQ(face.getCWTKernels(kernels, length, re, im, border), nullptr);
  ASSERT_EQ(face.gaborSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(face.getGBTKernels(kernels, length, re, im, border), nullptr);  // made, not computed
  CDlgGaborSettings& g = *face.dlgGbt;
  typeInto(g, CDlgGaborSettings::IDC_LOW, "20");
  typeInto(g, CDlgGaborSettings::IDC_HIGH, "60");
  typeInto(g, CDlgGaborSettings::IDC_BANDS, "5");
  typeInto(g, CDlgGaborSettings::IDC_BORDER, "64");
  clickButton(g, CDlgGaborSettings::IDC_CHECK_KERNEL);
  ASSERT_NE(face.getGBTKernels(kernels, length, re, im, border), nullptr) << boxes.last().toUtf8();
  EXPECT_EQ(kernels, 5);
  EXPECT_EQ(border, 64);
  EXPECT_GT(length, 0);
  EXPECT_EQ(re, face.gbtAnalyz.gaborT->m_knlReal);
  EXPECT_EQ(im, face.gbtAnalyz.gaborT->m_knlImag);
  ASSERT_EQ(face.cwtSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgCWTsettings& c = *face.dlgCwt;
  typeInto(c, CDlgCWTsettings::IDC_LOW, "20");
  typeInto(c, CDlgCWTsettings::IDC_HIGH, "60");
  typeInto(c, CDlgCWTsettings::IDC_BANDS, "7");
  clickButton(c, CDlgCWTsettings::IDC_CHECK_KERNEL);
  ASSERT_NE(face.getCWTKernels(kernels, length, re, im, border), nullptr) << boxes.last().toUtf8();
  EXPECT_EQ(kernels, 7);
  EXPECT_EQ(border, face.cwtAnalyz.cwtData->m_border);
}

// The derived quantity is taken when chosen; the check boxes with OK only; nothing while the
// analyser runs.
TEST(TimeFreqAdvancedDialog, TheKindIsTakenWhenChosenAndTheSwitchesWithOk) {
  testsupport::MessageBoxRecorder boxes;
  CMEGTimFreqAnalyzCWTqv analyser;
  bool busy = false;
  CDlgTimFreqAnalyzAdvanceSettings dlg;
  dlg.analyser = &analyser;
  dlg.analyserBusy = [&] { return busy; };
  ASSERT_TRUE(dlg.Create(CDlgTimFreqAnalyzAdvanceSettings::IDD, nullptr));
  dlg.ShowWindow(SW_SHOW);
  EXPECT_EQ(testsupport::itemsOf(dlg, CDlgTimFreqAnalyzAdvanceSettings::IDC_KIND).size(), 17u);
  EXPECT_EQ(testsupport::checkOf(dlg, CDlgTimFreqAnalyzAdvanceSettings::IDC_EDGE), analyser.rmvEdgeArtifact);
  testsupport::chooseItem(dlg, CDlgTimFreqAnalyzAdvanceSettings::IDC_KIND, 3);
  EXPECT_EQ(analyser.tfDataKind, 3);
  const int edge = analyser.rmvEdgeArtifact;
  testsupport::setChecked(dlg, CDlgTimFreqAnalyzAdvanceSettings::IDC_EDGE, edge ? 0 : 1);
  testsupport::setChecked(dlg, CDlgTimFreqAnalyzAdvanceSettings::IDC_FIX_SHIFT, 1);
  clickButton(dlg, IDCANCEL);
  EXPECT_EQ(analyser.tfDataKind, 3);  // the choice stays
  EXPECT_EQ(analyser.rmvEdgeArtifact, edge);
  EXPECT_EQ(analyser.fixTriggerShift, 0);
  dlg.ShowWindow(SW_SHOW);
  dlg.loadFromAnalyser();
  testsupport::setChecked(dlg, CDlgTimFreqAnalyzAdvanceSettings::IDC_EDGE, edge ? 0 : 1);
  testsupport::setChecked(dlg, CDlgTimFreqAnalyzAdvanceSettings::IDC_ONE_TRIGGER, 1);
  clickButton(dlg, IDOK);
  EXPECT_EQ(analyser.rmvEdgeArtifact, edge ? 0 : 1);
  EXPECT_EQ(analyser.oneTriggerOneTrial, 1);
  // While the analyser runs: the choice goes back and the switches stay.
  busy = true;
  dlg.ShowWindow(SW_SHOW);
  dlg.loadFromAnalyser();
  testsupport::chooseItem(dlg, CDlgTimFreqAnalyzAdvanceSettings::IDC_KIND, 5);
  EXPECT_EQ(analyser.tfDataKind, 3);
  EXPECT_EQ(testsupport::selectionOf(dlg, CDlgTimFreqAnalyzAdvanceSettings::IDC_KIND), 3);
  EXPECT_EQ(boxes.last(), CString("A run is under way: its settings cannot change until it has ended!"));
  testsupport::setChecked(dlg, CDlgTimFreqAnalyzAdvanceSettings::IDC_ONE_TRIGGER, 0);
  clickButton(dlg, IDOK);
  EXPECT_EQ(analyser.oneTriggerOneTrial, 1);
}
