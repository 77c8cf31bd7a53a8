// The settings dialogs run their analysers on what the user set in them: the wavelet and Gabor
// dialogs, their cross-channel twins, the Fourier and Hilbert dialogs, and their checks.
#include "analysis/time_frequency/DlgCWTsettings.h"
#include "analysis/time_frequency/DlgFourierTransform.h"
#include "analysis/time_frequency/DlgGaborSettings.h"
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"
#include "analysis/time_frequency/TimFreqCommon.h"
#include "analysis/time_frequency/TimFreqLinks.h"
#include "analysis/time_frequency/tests/TfaFixture.h"
#include "analysis/time_frequency/tests/TfaGoldens.h"
#include "afxui/WndClass.h"
#include "testsupport/AllocFailure.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "analysis/wave_result/WaveAnalyzDataxHilbert.h"
#include "core/markers/MarkerData.h"
#include "core/markers/MarkerManager.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "display/wave2d/DatasetSwitches.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

using tfatest::DatasetShape;
using tfatest::TfaDataset;
using testsupport::clickButton;
using testsupport::textOf;
using testsupport::typeInto;

namespace {

DatasetShape shape(int trials, int channels, INT64 samples) {
  DatasetShape s;
  s.trials = trials;
  s.channels = channels;
  s.samples = samples;
  return s;
}

CString text(INT64 v) {
  CString s;
  s.Format("%lld", static_cast<long long>(v));
  return s;
}

bool shown(const testsupport::MessageBoxRecorder& boxes, const CString& t) {
  return std::find(boxes.texts().begin(), boxes.texts().end(), t) != boxes.texts().end();
}

// Presses Start and waits for the run's end.
bool startAndWait(CWnd& dialog, int startId, const CDlgTimFreqTimeData& d) {
  clickButton(dialog, startId);
  return testsupport::pumpUntil([&] { return !d.isRunning(); }, 60000);
}

// A cross-channel processor that counts the trials it is given.
class PairCounter : public CTimFreqCrossChnl {
 public:
  int cmpTrlSpctmCCDataX(CMDTrialqv*, CMDTrialqv*, int type) override {
    ++pairs[std::clamp(type, 0, 2)];
    return 1;
  }
  int cmpTrlSpctmCCData2TrlSum(CMDTrialqv*, int) override { return 1; }
  int hasCCData(CMDTrialqv*, int) override { return 1; }
  int scaleCCData(CMDTrialqv*, int, double) override { return 1; }
  int addCCData(CMDTrialqv*, CMDTrialqv*, int, bool) override { return 1; }
  int showDlgCwtGbtCCDSet(CArrayMEDataSetqv*) override { return 1; }
  int pairs[3] = {0, 0, 0};
};

}  // namespace

// The window typed into the wavelet dialog is the one the run analyses, with the frequencies
// typed into it; the run leaves the dataset free and gives what the analyser's own run gives.
TEST(CwtDialog, TheRunAnalysesTheTypedWindowLikeTheAnalysersOwnRun) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 3, 600));
  d.data()->setSelect(50, 120);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgCWTsettings& dlg = *face.dlgCwt;
  // First shown from the dataset's selection.
  EXPECT_EQ(dlg.activeStart, 50);
  EXPECT_EQ(dlg.activeEnd, 120);
  typeInto(dlg, CDlgCWTsettings::IDC_ACTIVE_START, "100");
  typeInto(dlg, CDlgCWTsettings::IDC_ACTIVE_END, "399");
  EXPECT_EQ(textOf(dlg, CDlgCWTsettings::IDC_ACTIVE_SIZE), CString("300"));
  typeInto(dlg, CDlgCWTsettings::IDC_LOW, "20");
  typeInto(dlg, CDlgCWTsettings::IDC_HIGH, "60");
  typeInto(dlg, CDlgCWTsettings::IDC_BANDS, "9");
  ASSERT_TRUE(startAndWait(dlg, CDlgCWTsettings::IDC_START, dlg));
  EXPECT_EQ(d.data()->getProcessing(), 0);
  const CSpctmTrialqv* head = d.trial(0)->getSpctmTrial(false, 0);
  ASSERT_NE(head, nullptr) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  EXPECT_EQ(head->m_winBegin, 100);
  EXPECT_EQ(head->m_winEnd, 399);
  EXPECT_EQ(head->m_freqPt, 9);
  EXPECT_DOUBLE_EQ(face.cwtAnalyz.cwtData->m_freqLow, 20);
  EXPECT_DOUBLE_EQ(face.cwtAnalyz.cwtData->m_freqHigh, 60);
  std::vector<std::vector<double>> fromDialog;
  for (int c = 0; c < 3; ++c) fromDialog.push_back(tfatest::planeOf(d.trial(0), c, 0, 2));
  ASSERT_FALSE(fromDialog[2].empty());
  ASSERT_EQ(face.cwtAnalyz.cwt4MEGDataset(), 1);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(tfatest::planeOf(d.trial(0), c, 0, 2), fromDialog[c]) << c;
}

// Fewer than 7 samples are refused before anything runs; 7 pass that check.
TEST(CwtDialog, WindowsOfFewerThanSevenSamplesAreRefused) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 2, 400));
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgCWTsettings& dlg = *face.dlgCwt;
  const CString tooSmall("The selected time data points seem too small");
  typeInto(dlg, CDlgCWTsettings::IDC_ACTIVE_START, "200");
  typeInto(dlg, CDlgCWTsettings::IDC_ACTIVE_END, "205");
  clickButton(dlg, CDlgCWTsettings::IDC_START);
  EXPECT_FALSE(dlg.isRunning());
  EXPECT_EQ(boxes.last(), tooSmall);
  EXPECT_EQ(d.trial(0)->getSpctmTrial(false, 0), nullptr);
  boxes.clear();
  typeInto(dlg, CDlgCWTsettings::IDC_ACTIVE_END, "206");
  clickButton(dlg, CDlgCWTsettings::IDC_CHECK_KERNEL);
  EXPECT_FALSE(shown(boxes, tooSmall));
}

// Above 765536 samples the real-time spectrum is refused and the dialog turns to the accumulated
// one; choosing it and the whole trial gives at most 8191 accumulated bins.
TEST(CwtDialog, LongWindowsTurnToTheAccumulatedSpectrumOfAtMost8191Bins) {
  testsupport::MessageBoxRecorder boxes;
  DatasetShape s = shape(1, 1, 765537);
  s.samplesOf = [](int, int, INT64 n) { return std::vector<double>(static_cast<size_t>(n), 0.0); };
  TfaDataset d(s);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgCWTsettings& dlg = *face.dlgCwt;
  boxes.answer(IDYES);  // select all data?
  clickButton(dlg, CDlgCWTsettings::IDC_ACCUMULATE);
  EXPECT_EQ(boxes.last(), CString("Would you like to select all data?!"));
  EXPECT_EQ(dlg.activeStart, 0);
  EXPECT_EQ(dlg.activeEnd, 765536);
  EXPECT_EQ(textOf(dlg, CDlgCWTsettings::IDC_ACUM_BINS), CString("8191"));
  clickButton(dlg, CDlgCWTsettings::IDC_REAL_TIME);
  ASSERT_EQ(dlg.activeSize, 765537);
  clickButton(dlg, CDlgCWTsettings::IDC_START);
  EXPECT_FALSE(dlg.isRunning());
  EXPECT_TRUE(shown(boxes, "The selected time data points seem too large, you may need to select less or change to "
                           "accumulated spectrogram"));
  EXPECT_EQ(testsupport::checkOf(dlg, CDlgCWTsettings::IDC_ACCUMULATE), 1);
  EXPECT_EQ(testsupport::checkOf(dlg, CDlgCWTsettings::IDC_REAL_TIME), 0);
  // More accumulated bins than 8191 are refused by the check.
  boxes.clear();
  typeInto(dlg, CDlgCWTsettings::IDC_ACUM_BINS, "8192");
  clickButton(dlg, CDlgCWTsettings::IDC_CHECK_KERNEL);
  EXPECT_TRUE(shown(boxes, "Acumulated spectral bins may be too large"));
}

// All trials into a recorded result trial: the dialog makes a virtual trial, says so, and the
// run averages both trials into it.
TEST(CwtDialog, MultiTrialResultsGoIntoAVirtualTrialTheDialogMakesAndTells) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(2, 2, 500));
  d.data()->setSelect(100, 299);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgCWTsettings& dlg = *face.dlgCwt;
  typeInto(dlg, CDlgCWTsettings::IDC_LOW, "25");
  typeInto(dlg, CDlgCWTsettings::IDC_HIGH, "50");
  typeInto(dlg, CDlgCWTsettings::IDC_BANDS, "6");
  testsupport::chooseItem(dlg, CDlgCWTsettings::IDC_TRIGGER, 1);  // All Trials
  EXPECT_EQ(dlg.trialMode, 1);
  EXPECT_EQ(textOf(dlg, CDlgCWTsettings::IDC_SELECT_TRIALS), CString("2"));
  EXPECT_EQ(dlg.resultTrial, 1);  // recorded
  boxes.clear();
  ASSERT_TRUE(startAndWait(dlg, CDlgCWTsettings::IDC_START, dlg));
  ASSERT_EQ(d.data()->getTotalTrial(), 3);
  CMDTrialqv* result = d.trial(2);
  ASSERT_TRUE(result->isVirtualTrial());
  // (The kernel's sigma of 6 first advises a longer window for 25 Hz; the run goes on.)
  CString told;
  for (const CString& t : boxes.texts())
    if (t.Left(62) == CString("The multi-trial results need a virtual trial: they go into tri")) told = t;
  ASSERT_FALSE(told.IsEmpty());
  EXPECT_NE(told.Find("trial 2 ("), -1) << told.toUtf8();
  EXPECT_EQ(dlg.resultTrial, 2);
  const CSpctmTrialqv* head = result->getSpctmTrial(false, 0);
  ASSERT_NE(head, nullptr) << boxes.last().toUtf8();
  EXPECT_EQ(head->m_trialCount, 2);
  EXPECT_EQ(d.data()->getProcessing(), 0);
}

// A trigger class chooses its marks' trials; no trial carries its name, so the dialog asks
// whether to search every trial and, told no, keeps the last trial for the result.
TEST(CwtDialog, ATriggerClassChoosesItsMarkedTrials) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(3, 1, 300));
  auto cls = tfatest::marksAt({{0, 100}, {2, 110}});
  cls->m_strName = "Tone";
  ASSERT_GE(d.data()->getTrigManager()->addMarker(cls.release()), 0);
  auto empty = tfatest::marksAt({});
  empty->m_strName = "Nothing";
  ASSERT_GE(d.data()->getTrigManager()->addMarker(empty.release()), 0);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgCWTsettings& dlg = *face.dlgCwt;
  const std::vector<CString> items = testsupport::itemsOf(dlg, CDlgCWTsettings::IDC_TRIGGER);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[2], CString("Tone"));
  boxes.clear();
  boxes.answer(IDNO);
  testsupport::chooseItem(dlg, CDlgCWTsettings::IDC_TRIGGER, 2);
  EXPECT_EQ(boxes.last(), CString("Would you like to search all trials for a trial with same trigger for storing result?"));
  EXPECT_EQ(dlg.trialMode, 2);
  EXPECT_EQ(dlg.selectedTrials, 2);
  EXPECT_EQ(dlg.multiTrialResults, 1);
  EXPECT_EQ(dlg.resultTrial, 2);
  EXPECT_EQ(testsupport::selectionOf(dlg, CDlgCWTsettings::IDC_RESULT_TRIAL), 2);
  // A class without marks analyses the current trial alone.
  testsupport::chooseItem(dlg, CDlgCWTsettings::IDC_TRIGGER, 3);
  EXPECT_EQ(dlg.selectedTrials, 0);
  EXPECT_EQ(dlg.multiTrialResults, 0);
  EXPECT_EQ(dlg.resultTrial, d.data()->getCurrentTrialIndx());
}

// Without a cross-channel processor the cross-channel dialog refuses to run.
TEST(CwtCxcDialog, WithoutACrossChannelProcessorTheRunIsRefused) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 2, 400));
  d.data()->setSelect(100, 299);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings4CCD(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgCwtCxcSettings& dlg = *face.dlgCwtCCD;
  EXPECT_EQ(dlg.discardWorkTrial, 0);
  EXPECT_FALSE(afxui::input::isEnabled(dlg, CDlgCWTsettings::IDC_DISCARD));
  clickButton(dlg, CDlgCWTsettings::IDC_START);
  EXPECT_FALSE(dlg.isRunning());
  EXPECT_TRUE(shown(boxes, "The settings are not for cross-channel Spectral computing!?"));
  EXPECT_EQ(d.trial(0)->getSpctmTrial(false, 0), nullptr);
  EXPECT_EQ(d.data()->getProcessing(), 0);
}

// The Gabor dialog's run: the typed window, frequencies and border, and what the analyser's own
// run gives.
TEST(GaborDialog, TheRunAnalysesTheTypedWindowLikeTheAnalysersOwnRun) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 2, 600));
  d.data()->setSelect(100, 399);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.gaborSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgGaborSettings& dlg = *face.dlgGbt;
  EXPECT_EQ(dlg.activeStart, 100);
  EXPECT_EQ(dlg.activeEnd, 399);
  typeInto(dlg, CDlgGaborSettings::IDC_LOW, "20");
  typeInto(dlg, CDlgGaborSettings::IDC_HIGH, "60");
  typeInto(dlg, CDlgGaborSettings::IDC_BANDS, "5");
  typeInto(dlg, CDlgGaborSettings::IDC_BORDER, "64");
  ASSERT_TRUE(startAndWait(dlg, CDlgGaborSettings::IDC_START, dlg));
  const CSpctmTrialqv* head = d.trial(0)->getSpctmTrial(false, 0);
  ASSERT_NE(head, nullptr) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  EXPECT_EQ(head->m_winBegin, 100);
  EXPECT_EQ(head->m_winEnd, 399);
  EXPECT_EQ(head->m_freqPt, 5);
  EXPECT_EQ(face.gbtAnalyz.gaborT->m_border, 64);
  const std::vector<double> fromDialog = tfatest::planeOf(d.trial(0), 1, 0, 2);
  ASSERT_FALSE(fromDialog.empty());
  ASSERT_EQ(face.gbtAnalyz.gbt4MEGDataset(), 1);
  EXPECT_EQ(tfatest::planeOf(d.trial(0), 1, 0, 2), fromDialog);
  EXPECT_EQ(d.data()->getProcessing(), 0);
}

TEST(GaborDialog, AKernelBorderOfHalfTheWindowIsRefused) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 1, 600));
  d.data()->setSelect(100, 399);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.gaborSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgGaborSettings& dlg = *face.dlgGbt;
  typeInto(dlg, CDlgGaborSettings::IDC_BORDER, "150");
  clickButton(dlg, CDlgGaborSettings::IDC_START);
  EXPECT_FALSE(dlg.isRunning());
  EXPECT_TRUE(shown(boxes, "The size of the kernel-border should be in 1-150"));
  EXPECT_EQ(d.trial(0)->getSpctmTrial(false, 0), nullptr);
}

// A refused border of half the window stays; a larger one becomes ceil(size / 2), which the next
// Start refuses again; one of 0 becomes 1.
TEST(GaborDialog, ARefusedKernelBorderIsCorrectedToTheHalfWindow) {
  struct Case {
    INT64 end;  // the window starts at 100
    const char* typed;
    INT64 corrected;
    const char* message;
  } cases[] = {
      {399, "150", 150, "The size of the kernel-border should be in 1-150"},
      {399, "200", 150, "The size of the kernel-border should be in 1-150"},
      {398, "200", 150, "The size of the kernel-border should be in 1-149"},
      {398, "0", 1, "The size of the kernel-border should be in 1-149"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.typed) + " of " + std::to_string(k.end - 99));
    testsupport::MessageBoxRecorder boxes;
    TfaDataset d(shape(1, 1, 600));
    d.data()->setSelect(100, k.end);
    CMEGTimeFreqAnalyzFaceqv face;
    ASSERT_EQ(face.gaborSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
    CDlgGaborSettings& dlg = *face.dlgGbt;
    typeInto(dlg, CDlgGaborSettings::IDC_BORDER, k.typed);
    EXPECT_EQ(dlg.checkBeforeRun(), 0);
    ASSERT_GE(boxes.count(), 1);
    EXPECT_EQ(boxes.texts().front(), CString(k.message));
    EXPECT_EQ(dlg.kernelBorder, k.corrected);
    EXPECT_EQ(textOf(dlg, CDlgGaborSettings::IDC_BORDER), text(k.corrected));
    if (k.corrected > 1) {
      EXPECT_EQ(dlg.checkBeforeRun(), 0);
      EXPECT_EQ(std::count(boxes.texts().begin(), boxes.texts().end(), CString(k.message)), 2);
      EXPECT_EQ(dlg.kernelBorder, k.corrected);
    }
  }
}

// For an odd window of 299 samples the border 149 lies below half the window and passes the
// border check.
TEST(GaborDialog, TheLargestBorderOfAnOddWindowIsTaken) {
  testsupport::MessageBoxRecorder boxes(IDYES);
  TfaDataset d(shape(1, 1, 600));
  d.data()->setSelect(100, 398);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.gaborSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgGaborSettings& dlg = *face.dlgGbt;
  typeInto(dlg, CDlgGaborSettings::IDC_BORDER, "149");
  dlg.checkBeforeRun();
  for (const CString& t : boxes.texts()) EXPECT_EQ(t.Find("kernel-border"), -1) << t.toUtf8();
  EXPECT_EQ(dlg.kernelBorder, 149);
}

// A transformer that cannot be made is said once, by the analyser, before the dialog's own
// refusal.
TEST(GaborDialog, ATransformerThatCannotBeMadeIsSaidOnce) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 1, 600));
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.gaborSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgGaborSettings& dlg = *face.dlgGbt;
  delete face.gbtAnalyz.gaborT;
  face.gbtAnalyz.gaborT = nullptr;
  boxes.clear();
  int result = -1;
  {
    allocfail::FailNothrowAllocation fail;
    result = dlg.checkBeforeRun();
  }
  EXPECT_EQ(result, 0);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"Initializing Gabor Transformer error!",
                                                 "Gabor transformer has not been initialized or error!"}));
}

// The Fourier dialog first shows the channel type the recording holds.
// Without data the trigger list keeps its two fixed entries and says so, in each dialog's words.
TEST(FourierDialog, WithoutDataTheTriggerListSaysSoInItsOwnWords) {
  testsupport::MessageBoxRecorder boxes;
  CDlgFourierTransform fourier;
  ASSERT_TRUE(fourier.Create(CDlgFourierTransform::IDD, nullptr));
  EXPECT_EQ(fourier.fillTriggerList(), 0);
  EXPECT_EQ(boxes.last(), CString("No data for  frequency analysis!?"));
  EXPECT_EQ(fourier.triggerCombo.GetCount(), 2);
  CDlgHilbertTransform hilbert;
  ASSERT_TRUE(hilbert.Create(CDlgHilbertTransform::IDD, nullptr));
  EXPECT_EQ(hilbert.fillTriggerList(), 0);
  EXPECT_EQ(boxes.last(), CString("No data for time-frequency analysis!?"));
}

TEST(FourierDialog, TheChannelTypeFollowsTheRecording) {
  struct Case {
    std::vector<int> types;
    int index;
    const char* text;
  } cases[] = {
      {{600, 101, 101}, 1, "MEG Sensor"},
      {{302, 302, 310}, 2, "EEG Sensor"},
      {{302, 101}, 1, "MEG Sensor"},
      {{600, 400}, 0, "All Type"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    testsupport::MessageBoxRecorder boxes;
    DatasetShape sh = shape(1, static_cast<int>(k.types.size()), 600);
    sh.types = k.types;
    TfaDataset d(sh);
    CMEGTimeFreqAnalyzFaceqv face;
    ASSERT_EQ(face.ftSettings(d.data(), d.list(), nullptr, nullptr), 1);
    CDlgFourierTransform& dlg = *face.dlgFt;
    EXPECT_EQ(dlg.channelTypeCombo.GetCurSel(), k.index);
    CString shown;
    dlg.channelTypeCombo.GetLBText(dlg.channelTypeCombo.GetCurSel(), shown);
    EXPECT_EQ(shown, CString(k.text));
  }
}

// The Fourier dialog's run of a typed window gives numpy's transform of the padded window.
TEST(FourierDialog, TheRunOfTheTypedWindowIsNumpysTransform) {
  const goldens::FourierCase& G = goldens::kFourierCase;
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d;
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.ftSettings(d.data(), d.list(), nullptr, nullptr), 1);
  CDlgFourierTransform& dlg = *face.dlgFt;
  typeInto(dlg, CDlgFourierTransform::IDC_ACTIVE_START, text(G.active0));
  typeInto(dlg, CDlgFourierTransform::IDC_ACTIVE_END, text(G.active1));
  EXPECT_EQ(textOf(dlg, CDlgFourierTransform::IDC_FFT_SIZE), CString("128"));
  ASSERT_TRUE(startAndWait(dlg, CDlgFourierTransform::IDC_START, dlg));
  CMDChannelqv* ch = d.trial(0)->getChannel(1);
  const auto* r = static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(false, 0));
  ASSERT_NE(r, nullptr) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  ASSERT_EQ(r->m_nFreq, G.n);
  double peak = 0, worst = 0;
  for (int k = 0; k < G.n; ++k) {
    const std::complex<double> want(G.plain[0][0][2 * k], G.plain[0][0][2 * k + 1]);
    peak = std::max(peak, std::abs(want));
    worst = std::max(worst, std::abs(std::complex<double>(r->m_real[k], r->m_imag[k]) - want));
  }
  EXPECT_LE(worst / peak, 1e-12);
  EXPECT_EQ(d.data()->getProcessing(), 0);
}

// The Hilbert dialog's run of a typed window gives scipy's Hilbert transform of the padded window.
TEST(HilbertDialog, TheRunOfTheTypedWindowIsScipysHilbertTransform) {
  const goldens::HilbertCase& G = goldens::kHilbertCase;
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d;
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.htSettings(d.data(), d.list(), nullptr, nullptr), 1);
  CDlgHilbertTransform& dlg = *face.dlgHt;
  typeInto(dlg, CDlgHilbertTransform::IDC_ACTIVE_START, text(G.start));
  typeInto(dlg, CDlgHilbertTransform::IDC_ACTIVE_END, text(G.end));
  // The bands start at 0, which the checks refuse.
  clickButton(dlg, CDlgHilbertTransform::IDC_START);
  EXPECT_FALSE(dlg.isRunning());
  EXPECT_EQ(boxes.last(), CString("The frequency band must be larger than 1"));
  EXPECT_EQ(d.trial(0)->getChannel(2)->getWaveAnalyzeResultA(false), nullptr);
  typeInto(dlg, CDlgHilbertTransform::IDC_BANDS, "10");
  ASSERT_TRUE(startAndWait(dlg, CDlgHilbertTransform::IDC_START, dlg));
  CChnlWaveAnalyzedResultqv* res = d.trial(0)->getChannel(2)->getWaveAnalyzeResultA(false);
  const CWaveAnalyzDataxHilbertqv* h = res ? res->getHilbertAnalyData(false) : nullptr;
  ASSERT_NE(h, nullptr) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  ASSERT_EQ(h->sampleCount, G.n);
  double peak = 0;
  for (int k = 0; k < G.n; ++k) peak = std::max(peak, std::hypot(G.analytic[2 * k], G.analytic[2 * k + 1]));
  for (int k = 0; k < G.n; ++k) EXPECT_NEAR(h->series0[k], G.analytic[2 * k + 1], 1e-12 * peak) << k;
}

// With a processor, the cross-channel dialogs run the pairs of the analysed trial; the Gabor one
// refuses when its Compute CxC switch is off.
TEST(CxcDialogs, TheRunsHandTheTrialToTheCrossChannelProcessor) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 3, 500));
  d.data()->setSelect(100, 299);
  PairCounter ccd;
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings4CCD(d.data(), d.list(), nullptr, &ccd, nullptr), 1);
  CDlgCwtCxcSettings& cwt = *face.dlgCwtCCD;
  typeInto(cwt, CDlgCWTsettings::IDC_LOW, "20");
  typeInto(cwt, CDlgCWTsettings::IDC_HIGH, "60");
  typeInto(cwt, CDlgCWTsettings::IDC_BANDS, "5");
  ASSERT_TRUE(startAndWait(cwt, CDlgCWTsettings::IDC_START, cwt));
  EXPECT_EQ(ccd.pairs[0], 1) << (boxes.count() ? boxes.last().toUtf8() : std::string());
  EXPECT_NE(d.trial(0)->getSpctmTrial(false, 0), nullptr);
  ASSERT_EQ(face.gaborSettings4CCD(d.data(), d.list(), nullptr, &ccd, nullptr), 1);
  CDlgGaborCxcSettings& gbt = *face.dlgGbtCCD;
  typeInto(gbt, CDlgGaborSettings::IDC_LOW, "20");
  typeInto(gbt, CDlgGaborSettings::IDC_HIGH, "60");
  typeInto(gbt, CDlgGaborSettings::IDC_BANDS, "5");
  typeInto(gbt, CDlgGaborSettings::IDC_BORDER, "64");
  testsupport::setChecked(gbt, CDlgGaborSettings::IDC_COMPUTE_CXC, 0);
  clickButton(gbt, CDlgGaborSettings::IDC_START);
  EXPECT_FALSE(gbt.isRunning());
  EXPECT_EQ(boxes.last(), CString("The settings are not for computing cross-channel spectrogram!?"));
  testsupport::setChecked(gbt, CDlgGaborSettings::IDC_COMPUTE_CXC, 1);
  ASSERT_TRUE(startAndWait(gbt, CDlgGaborSettings::IDC_START, gbt));
  EXPECT_EQ(ccd.pairs[0], 2) << boxes.last().toUtf8();
  EXPECT_EQ(d.data()->getProcessing(), 0);

  // Unticked and left with Exit, the switch is still unticked when the dialog is opened again
  // (the last run had it on).
  testsupport::setChecked(gbt, CDlgGaborSettings::IDC_COMPUTE_CXC, 0);
  clickButton(gbt, IDOK);
  EXPECT_EQ(face.dlgGbtCCD->analyser->cmpCCData, 0);
  ASSERT_EQ(face.gaborSettings4CCD(d.data(), d.list(), nullptr, &ccd, nullptr), 1);
  EXPECT_EQ(face.dlgGbtCCD->computeCxC, 0);
  EXPECT_EQ(face.dlgGbtCCD->IsDlgButtonChecked(CDlgGaborSettings::IDC_COMPUTE_CXC), 0u);
}

// A trigger class deleted after the list was filled leaves no class chosen: the run would
// read the deleted class.
TEST(CwtDialog, ATriggerClassDeletedSinceTheListWasFilledIsNotKept) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(3, 1, 300));
  auto cls = tfatest::marksAt({{0, 100}, {2, 110}});
  cls->m_strName = "Tone";
  CMarkerDataqv* tone = cls.get();
  ASSERT_GE(d.data()->getTrigManager()->addMarker(cls.release()), 0);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgCWTsettings& dlg = *face.dlgCwt;
  boxes.answer(IDNO);
  testsupport::chooseItem(dlg, CDlgCWTsettings::IDC_TRIGGER, 2);
  EXPECT_EQ(dlg.trigger, tone);
  d.data()->getTrigManager()->deleteMegMarkerqv(0);
  ASSERT_EQ(d.data()->getTrigManager()->getTotalMarkqv(), 0);
  testsupport::chooseItem(dlg, CDlgCWTsettings::IDC_TRIGGER, 2);
  EXPECT_EQ(dlg.trigger, nullptr);
}

// Taking the active window from the selection or selecting the whole trial shows the band in the
// few digits of the display.
TEST(CwtDialog, TakingAWindowShowsTheBandSimply) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 2, 600));
  d.data()->setSelect(100, 399);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgCWTsettings& dlg = *face.dlgCwt;
  for (int button : {static_cast<int>(CDlgCWTsettings::IDC_GET_ACTIVE), static_cast<int>(CDlgCWTsettings::IDC_SELECT_ALL)}) {
    SCOPED_TRACE(button);
    typeInto(dlg, CDlgCWTsettings::IDC_HIGH, "123.4567");
    typeInto(dlg, CDlgCWTsettings::IDC_LOW, "23.4567");
    ASSERT_GT(std::fabs(dlg.freqLow - tfa::simpleFloat(dlg.freqLow)), 1e-6);
    clickButton(dlg, button);
    EXPECT_DOUBLE_EQ(dlg.freqLow, tfa::simpleFloat(dlg.freqLow));
    EXPECT_DOUBLE_EQ(dlg.freqHigh, tfa::simpleFloat(dlg.freqHigh));
    EXPECT_DOUBLE_EQ(dlg.freqLow, 23);
    EXPECT_DOUBLE_EQ(dlg.freqHigh, 123);
  }
  EXPECT_EQ(dlg.activeEnd, 599);
}

// The wavelet dialog widens its result-trial list to its names and the list's horizontal extent;
// its cross-channel twin leaves the list as wide as the box.
TEST(CwtDialog, TheResultTrialListIsWidenedInTheWaveletDialogOnly) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(3, 2, 600));
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  ASSERT_EQ(face.cwtSettings4CCD(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  const int extra = 2 * ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXVSCROLL);
  for (CDlgCWTsettings* dlg : {static_cast<CDlgCWTsettings*>(face.dlgCwt), static_cast<CDlgCWTsettings*>(face.dlgCwtCCD)}) {
    const bool widened = dlg == face.dlgCwt;
    SCOPED_TRACE(widened ? "CWT" : "CWT CxC");
    CRect box;
    dlg->resultCombo.GetWindowRect(&box);
    dlg->resultCombo.SetHorizontalExtent(static_cast<UINT>(box.Width() + 300));
    ASSERT_EQ(dlg->fillTrialList(), 1);
    EXPECT_EQ(dlg->resultCombo.GetCount(), 3);
    EXPECT_EQ(dlg->resultCombo.GetDroppedWidth(), widened ? box.Width() + 300 + extra : box.Width());
  }
}

// A new time step changes the total of spectral bins only; a new sigma 1 recounts the
// accumulation.
TEST(CwtDialog, ATimeStepChangesTheTotalBinsOnly) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 2, 600));
  d.data()->setSelect(100, 399);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgCWTsettings& dlg = *face.dlgCwt;
  // An edit of the count is recounted from the bins.
  typeInto(dlg, CDlgCWTsettings::IDC_ACUM_COUNT, "1");
  const INT64 count = dlg.acumCount;
  ASSERT_EQ(count, dlg.totalBins / dlg.acumBins);
  typeInto(dlg, CDlgCWTsettings::IDC_TIME_STEP, "3");
  CCwtData01CMorletqv* w = face.cwtAnalyz.getUsedCwtData();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(dlg.totalBins, w->getSpctmPts4TmdtszKnlszStep(dlg.activeSize, dlg.border, 3));
  EXPECT_EQ(dlg.acumCount, count);
  ASSERT_GT(dlg.acumBins, 0);
  ASSERT_NE(count, dlg.totalBins / dlg.acumBins);
  typeInto(dlg, CDlgCWTsettings::IDC_SIGMA1, "5");
  EXPECT_EQ(dlg.acumCount, dlg.totalBins / dlg.acumBins);
}

// The Fourier and Hilbert dialogs carry their large icons.
TEST(FourierDialog, TheTransformDialogsShowTheirIcons) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 2, 600));
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.ftSettings(d.data(), d.list(), nullptr, nullptr), 1);
  ASSERT_EQ(face.htSettings(d.data(), d.list(), nullptr, nullptr), 1);
  EXPECT_EQ(afxui::iconResourceId(face.dlgFt->GetIcon(TRUE)), 1104u);
  EXPECT_EQ(afxui::iconResourceId(face.dlgHt->GetIcon(TRUE)), 1102u);
}

// "Check..." of the wavelet block and "Check Select" of the Fourier dialog select the checked
// window and ask the views to draw their data again; a refused window asks nothing.
TEST(CwtDialog, CheckingTheWindowsAsksTheViewsToRedraw) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 2, 600));
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  ASSERT_EQ(face.ftSettings(d.data(), d.list(), nullptr, nullptr), 1);
  const struct {
    CDlgTimFreqTimeData* dlg;
    int start, end, check;
  } dialogs[] = {{face.dlgCwt, CDlgCWTsettings::IDC_ACTIVE_START, CDlgCWTsettings::IDC_ACTIVE_END, CDlgCWTsettings::IDC_CHECK},
                 {face.dlgFt, CDlgFourierTransform::IDC_ACTIVE_START, CDlgFourierTransform::IDC_ACTIVE_END,
                  CDlgFourierTransform::IDC_CHECK}};
  for (const auto& k : dialogs) {
    SCOPED_TRACE(k.check);
    typeInto(*k.dlg, k.start, "200");
    typeInto(*k.dlg, k.end, "204");
    wave2d::clearMainRedraw(d.data());
    clickButton(*k.dlg, k.check);
    EXPECT_EQ(boxes.last(), CString("Too few time data to calculate frequency data!"));
    EXPECT_EQ(wave2d::mainRedrawRequested(d.data()), 0);
    typeInto(*k.dlg, k.end, "299");
    clickButton(*k.dlg, k.check);
    EXPECT_EQ(wave2d::mainRedrawRequested(d.data()), 1);
    INT64 b = 0, e = 0;
    d.data()->getSelect(b, e);
    EXPECT_EQ(b, 200);
    EXPECT_EQ(e, 299);
  }
}

// A first opening on a 10000-sample selection turns to the sequence spectrum with an
// accumulation count of 4 over 2048 bins; the cross-channel twin shows the kernel's band, not
// the window's, and counts at least 2 accumulations.
TEST(CwtDialog, TheFirstOpeningSetsItsCountsAndTheKernelsBand) {
  testsupport::MessageBoxRecorder boxes;
  DatasetShape s = shape(1, 1, 12000);
  s.samplesOf = [](int, int, INT64 n) { return std::vector<double>(static_cast<size_t>(n), 0.0); };
  TfaDataset d(s);
  d.data()->setSelect(0, 9999);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgCWTsettings& dlg = *face.dlgCwt;
  EXPECT_EQ(dlg.mode, 2);
  EXPECT_EQ(dlg.acumCount, 4);
  EXPECT_EQ(dlg.acumBins, 2048);
  EXPECT_EQ(textOf(dlg, CDlgCWTsettings::IDC_ACUM_COUNT), CString("4"));

  d.data()->setSelect(100, 399);
  ASSERT_EQ(face.cwtSettings4CCD(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgCwtCxcSettings& cxc = *face.dlgCwtCCD;
  const CCwtData01CMorletqv* w = face.cwtAnalyzCCD.getUsedCwtData();
  ASSERT_NE(w, nullptr);
  const double rate = d.data()->getSampleRate();
  ASSERT_NE(tfa::simpleFloat(w->m_freqLow), tfa::simpleFloat(rate / 300));
  EXPECT_DOUBLE_EQ(cxc.freqLow, tfa::simpleFloat(w->m_freqLow));
  EXPECT_DOUBLE_EQ(cxc.freqHigh, tfa::simpleFloat(w->m_freqHigh));
  CString status;
  status.Format("SR:%0.3f FR(%0.3f -> %.3f)", rate, w->m_freqLow, w->m_freqHigh);
  EXPECT_EQ(cxc.statusText, status);
  EXPECT_EQ(cxc.acumCount, 2);
  EXPECT_EQ(cxc.acumBins, 150);
}

// The first opening sizes the kernel with its own sigmas and shows them, in both wavelet dialogs.
TEST(CwtDialog, TheFirstOpeningShowsTheKernelsOwnSigmas) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 2, 600));
  d.data()->setSelect(100, 399);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  ASSERT_EQ(face.cwtSettings4CCD(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  struct Case {
    const char* name;
    CDlgCWTsettings* dlg;
    const CCwtData01CMorletqv* kernel;
  };
  for (const Case& c : {Case{"wavelet", face.dlgCwt, face.cwtAnalyz.getUsedCwtData()},
                        Case{"cross-channel", face.dlgCwtCCD, face.cwtAnalyzCCD.getUsedCwtData()}}) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.dlg, nullptr);
    ASSERT_NE(c.kernel, nullptr);
    EXPECT_EQ(c.kernel->m_sigma, 6.0);
    EXPECT_EQ(c.kernel->m_sigmaX, 12.0);
    EXPECT_EQ(c.dlg->sigma1, 6.0);
    EXPECT_EQ(c.dlg->sigma2, 12.0);
    EXPECT_EQ(textOf(*c.dlg, CDlgCWTsettings::IDC_SIGMA1), CString("6"));
  }
}

// In the cross-channel wavelet dialog a window edit sets the band from the window, a sigma edit
// leaves it as it is.
TEST(CwtCxcDialog, ASigmaEditLeavesTheBand) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 2, 600));
  d.data()->setSelect(100, 399);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.cwtSettings4CCD(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgCwtCxcSettings& dlg = *face.dlgCwtCCD;
  typeInto(dlg, CDlgCWTsettings::IDC_ACTIVE_START, "200");
  EXPECT_DOUBLE_EQ(dlg.freqLow, 1000.0 / 200);
  EXPECT_DOUBLE_EQ(dlg.freqHigh, 1000 / 2.08);
  typeInto(dlg, CDlgCWTsettings::IDC_LOW, "20");
  typeInto(dlg, CDlgCWTsettings::IDC_HIGH, "60");
  const double low = dlg.freqLow, high = dlg.freqHigh;
  ASSERT_NE(low, 1000.0 / 200);
  typeInto(dlg, CDlgCWTsettings::IDC_SIGMA1, "5");
  EXPECT_DOUBLE_EQ(dlg.sigma1, 5);
  EXPECT_DOUBLE_EQ(dlg.freqLow, low);
  EXPECT_DOUBLE_EQ(dlg.freqHigh, high);
}

// The Gabor dialog's phase and resolution edits are read-only: a change of their text from
// elsewhere than the dialog's own exchange takes the value into the transformer (a low phase
// gives the low edge, a delta T or delta F the width).
TEST(GaborDialog, ThePhaseAndResolutionEditsReachTheTransformer) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 2, 600));
  d.data()->setSelect(100, 399);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.gaborSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgGaborSettings& dlg = *face.dlgGbt;
  dlg.SetDlgItemText(CDlgGaborSettings::IDC_LOW_PHI, "0.02");
  EXPECT_DOUBLE_EQ(dlg.lowFreq, 20);
  EXPECT_DOUBLE_EQ(face.gbtAnalyz.gaborT->m_phi, 0.02);
  dlg.SetDlgItemText(CDlgGaborSettings::IDC_DELTA_T, "10");
  EXPECT_NEAR(dlg.sigma, 10 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(face.gbtAnalyz.gaborT->m_sigma, 10 * std::sqrt(2.0), 1e-9);
  dlg.SetDlgItemText(CDlgGaborSettings::IDC_DELTA_F, "0.01");
  EXPECT_NEAR(dlg.sigma, 1 / (2 * M_PI * std::sqrt(2.0) * 0.01), 1e-9);
}

// A refused "Check Select" of the Gabor dialog leaves the frequency range as it is; a passed one
// raises the low edge to what the window resolves.
TEST(GaborDialog, ARefusedWindowCheckLeavesTheFrequencyRange) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 2, 600));
  d.data()->setSelect(100, 399);
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.gaborSettings(d.data(), d.list(), nullptr, nullptr, nullptr), 1);
  CDlgGaborSettings& dlg = *face.dlgGbt;
  ASSERT_EQ(dlg.activeSize, 300);
  typeInto(dlg, CDlgGaborSettings::IDC_LOW, "2");
  ASSERT_DOUBLE_EQ(dlg.lowFreq, 2);
  testsupport::setChecked(dlg, CDlgGaborSettings::IDC_CONTROL_ON, 1);
  typeInto(dlg, CDlgGaborSettings::IDC_CONTROL_START, "10");
  typeInto(dlg, CDlgGaborSettings::IDC_CONTROL_END, "12");
  clickButton(dlg, CDlgGaborSettings::IDC_CHECK);
  EXPECT_EQ(boxes.last(), CString("Too few control data to calculate frequency data!"));
  EXPECT_DOUBLE_EQ(dlg.lowFreq, 2);
  testsupport::setChecked(dlg, CDlgGaborSettings::IDC_CONTROL_ON, 0);
  clickButton(dlg, CDlgGaborSettings::IDC_CHECK);
  EXPECT_DOUBLE_EQ(dlg.lowFreq, 4);  // ceil(1000 / 300)
}

// "Get Data Active" of the Fourier dialog takes the band shown through the display digits and
// raises its low edge to what the new window resolves, never lowers it.
TEST(FourierDialog, TakingTheActiveWindowKeepsTheBandItShows) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 2, 2000));
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.ftSettings(d.data(), d.list(), nullptr, nullptr), 1);
  CDlgFourierTransform& dlg = *face.dlgFt;
  d.data()->setSelect(100, 199);
  clickButton(dlg, CDlgFourierTransform::IDC_GET_ACTIVE);
  EXPECT_EQ(dlg.activeSize, 100);
  EXPECT_DOUBLE_EQ(dlg.lowFreq, 10);
  d.data()->setSelect(0, 999);
  clickButton(dlg, CDlgFourierTransform::IDC_GET_ACTIVE);
  EXPECT_EQ(dlg.activeSize, 1000);
  EXPECT_DOUBLE_EQ(dlg.lowFreq, 10);
  EXPECT_DOUBLE_EQ(dlg.highFreq, 500);
}

// The Hilbert dialog shows a bands edit as it read it.
TEST(HilbertDialog, ABandsEditIsShownAsRead) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(shape(1, 2, 600));
  CMEGTimeFreqAnalyzFaceqv face;
  ASSERT_EQ(face.htSettings(d.data(), d.list(), nullptr, nullptr), 1);
  CDlgHilbertTransform& dlg = *face.dlgHt;
  typeInto(dlg, CDlgHilbertTransform::IDC_BANDS, "012");
  EXPECT_EQ(dlg.bands, 12);
  EXPECT_EQ(textOf(dlg, CDlgHilbertTransform::IDC_BANDS), CString("12"));
}
