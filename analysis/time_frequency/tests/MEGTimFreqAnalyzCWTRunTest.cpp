// Dataset runs of the Morlet analyser: trials, triggers, result trials, windows, filtering, memory,
// the processing flag and the channel threads.
#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"

#include "analysis/time_frequency/TimFreqLinks.h"
#include "analysis/time_frequency/tests/TfaFixture.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/tests/HeldTrial.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using tfatest::DatasetShape;
using tfatest::TfaDataset;

namespace {

constexpr INT64 kWindow = 200;

// Trial t holds (t + 1) times the recording of trial 0, so its spectra are (t + 1) times trial 0's.
DatasetShape scaledTrials(int trials, bool resultTrial, int channels = 2) {
  DatasetShape s;
  s.trials = trials;
  s.channels = channels;
  s.samples = 400;
  s.resultTrial = resultTrial;
  s.samplesOf = [](int t, int c, INT64 n) {
    std::vector<double> x = tfatest::recordOf(0, c, n);
    for (double& v : x) v *= t + 1;
    return x;
  };
  return s;
}

// An analyser on the dataset with the active window [100, 299] in real time.
void setUp(CMEGTimFreqAnalyzCWTqv& a, TfaDataset& d, int mode = 0, INT64 bins = 0) {
  a.datasetList = d.list();
  a.activeStart = 100;
  a.activeEnd = 100 + kWindow - 1;
  ASSERT_TRUE(tfatest::prepareMorlet(a, kWindow, mode, bins));
}

// The active spectrum of trial 0 channel c computed on its own (current trial, spectra kept).
std::vector<double> referenceOf(int c, int part) {
  TfaDataset d(scaledTrials(1, false));
  CMEGTimFreqAnalyzCWTqv a;
  setUp(a, d);
  EXPECT_EQ(a.cwt4MEGDataset(), 1);
  return tfatest::planeOf(d.trial(0), c, 0, part);
}

double worstDifference(const std::vector<double>& x, const std::vector<double>& y, double scale = 1) {
  if (x.size() != y.size() || x.empty()) return INFINITY;
  double worst = 0;
  for (size_t i = 0; i < x.size(); ++i) worst = std::max(worst, std::abs(x[i] - scale * y[i]));
  return worst;
}

// Doubles every sample of the trial it is given and counts the calls.
class DoublingFilter : public CTimFreqTrialFilter {
 public:
  CString getCurrentFilterName() override { return "Butterworth"; }
  int filterOffsetMEGTrl(CMDTrialqv* trial, INT64, double*, double*, double*) override {
    ++calls;
    for (int i = 0; i < trial->getTotalChannel(); ++i) {
      CMDChannelqv* ch = trial->getChannel(i);
      for (INT64 s = 0; s < ch->getTotalSample(); ++s) ch->getDataWave()[s] *= 2;
    }
    return 1;
  }
  int filterButterworthSettings(CMEGDataqv*, CArrayMEDataSetqv*, CWnd*) override { return 1; }
  int showDlgFrqKnlDataView(double**, INT64, INT64, CString) override { return 1; }
  int calls = 0;
};

// An analyser that sees as much memory as it is told.
class Tight : public CMEGTimFreqAnalyzCWTqv {
 public:
  double mb = 1e9;
  // The memory in MB a channel run of the current trial's channels keeps.
  double need() { return channelRunNeedMB(getTotalChnl4Spctm(), cwtData->m_spctmTimePts, cwtData->m_spctmFreqPts); }

 protected:
  double availableMemoryMB() override { return mb; }
};

}  // namespace

TEST(MorletRun, OneTrialRunsAsTheCurrentTrialWithoutAResultTrial) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(scaledTrials(1, false));
  CMEGTimFreqAnalyzCWTqv a;
  setUp(a, d);
  a.trialMode = 1;
  a.multiTrialResults = 1;
  ASSERT_EQ(a.cwt4MEGDataset(), 1);
  EXPECT_EQ(a.trialMode, 0);
  EXPECT_EQ(a.workTrial, nullptr);
  EXPECT_EQ(d.data()->getProcessing(), 0);
  EXPECT_EQ(boxes.count(), 0u);
  CMDTrialqv* trial = d.trial(0);
  const CSpctmTrialqv* head = trial->getSpctmTrial(false, 0);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->m_cmptType, 1);
  EXPECT_EQ(head->m_cmptMode, 0);
  EXPECT_EQ(head->m_timePt, a.cwtData->m_spctmTimePts);
  EXPECT_EQ(head->m_freqPt, 11);
  EXPECT_EQ(head->m_winBegin, 100);
  EXPECT_EQ(head->m_winEnd, 299);
  EXPECT_EQ(head->m_beginOffset, a.cwtData->m_border);
  EXPECT_EQ(head->m_analysisValue, 2);  // channels computed
  EXPECT_EQ(head->m_trialCount, 1);
  EXPECT_EQ(tfatest::planeOf(trial, 1, 0, 0).size(), static_cast<size_t>(head->m_timePt * 11));
  EXPECT_EQ(trial->getSpctmTrial(false, 1), nullptr);  // no control window
}

// All trials into the result trial with the analysed trials' spectra discarded: the bad trial is
// skipped and not counted, and the result is divided once by the trials that were analysed.
TEST(MorletRun, AllTrialsAverageOnceIntoTheResultTrialAndSkipBadTrials) {
  const std::vector<double> base = referenceOf(1, 0);
  TfaDataset d(scaledTrials(3, true));
  d.trial(1)->setTrialGood(false);
  CMEGTimFreqAnalyzCWTqv a;
  setUp(a, d);
  a.trialMode = 1;
  a.workTrialIndex = 3;
  ASSERT_EQ(a.cwt4MEGDataset(), 1);
  EXPECT_EQ(a.computedTrials, 2);
  EXPECT_EQ(a.getProgressText(), CString("All Trials:4 successfully computed:2 with ") + a.cwtData->m_name);
  // (1 + 3) / 2 times trial 0's spectrum; the analysed trials keep none.
  EXPECT_LE(worstDifference(tfatest::planeOf(d.trial(3), 1, 0, 0), base, 2.0), 1e-12);
  const CSpctmTrialqv* head = d.trial(3)->getSpctmTrial(false, 0);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->m_trialCount, 2);
  for (int t = 0; t < 3; ++t) EXPECT_TRUE(tfatest::planeOf(d.trial(t), 1, 0, 0).empty()) << t;
}

TEST(MorletRun, ThePhaseKindOfAnAverageIsThePhaseOfTheAveragedCoefficients) {
  TfaDataset d(scaledTrials(2, true));
  CMEGTimFreqAnalyzCWTqv a;
  a.tfDataKind = 1;
  setUp(a, d);
  a.trialMode = 1;
  a.workTrialIndex = 2;
  ASSERT_EQ(a.cwt4MEGDataset(), 1);
  CMDTrialqv* r = d.trial(2);
  const std::vector<double> re = tfatest::planeOf(r, 0, 0, 0), im = tfatest::planeOf(r, 0, 0, 1),
                            phase = tfatest::planeOf(r, 0, 0, 2);
  ASSERT_FALSE(re.empty());
  for (size_t i = 0; i < re.size(); ++i) ASSERT_NEAR(phase[i], std::atan2(im[i], re[i]), 1e-15) << i;
}

TEST(MorletRun, ARecordedResultTrialIsRefusedWithAMessage) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(scaledTrials(2, false));
  CMEGTimFreqAnalyzCWTqv a;
  setUp(a, d);
  a.trialMode = 1;
  a.workTrialIndex = 1;
  const int current = d.data()->getCurrentTrialIndx();
  EXPECT_EQ(a.cwt4MEGDataset(), 0);
  EXPECT_EQ(boxes.last(), CString("The result trial must be a virtual trial: no trial for storing the multi-trial "
                                  "results!?"));
  EXPECT_EQ(d.data()->getProcessing(), 0);
  // The refused trial was opened to look at it: the trial current before is current again, and
  // the refused one is still in the dataset.
  EXPECT_TRUE(heldtrial::isCurrentTrial(*d.data(), a.currentTrial, current));
  EXPECT_NE(d.trial(1), nullptr);
}

// Marks in trials 4, 4, 4, 5, 4: one trigger one trial analyses trial 4 twice and trial 5 once;
// the trigger shift moves the windows by each mark's distance from the mean position.
TEST(MorletRun, TriggerMarksChooseTheTrialsAndMoveTheWindows) {
  struct Case {
    std::vector<std::pair<int, INT64>> marks;
    int oneTriggerOneTrial, fixShift, computed;
    const char* title;
  };
  const Case cases[] = {
      {{{4, 200}, {4, 200}, {4, 200}, {5, 200}, {4, 200}}, 1, 0, 3, "T trig:5 (shift range:0, out:2):computed:3 with "},
      {{{4, 200}, {4, 200}, {4, 200}, {5, 200}, {4, 200}}, 0, 0, 5, "T trig:5 (shift range:0, out:0):computed:5 with "},
      {{{0, 180}, {1, 200}, {2, 220}}, 1, 1, 3, "T trig:3 (shift range:40, out:0):computed:3 with "},
      // The first moved window that leaves the trial ends the loop: the mark and those after it
      // are out.
      {{{0, 110}, {1, 300}, {2, 320}}, 1, 1, 0, "T trig:3 (shift range:210, out:3):computed:0 with "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TfaDataset d(scaledTrials(6, false, 1));
    CMEGTimFreqAnalyzCWTqv a;
    setUp(a, d);
    auto marks = tfatest::marksAt(c.marks);
    marks->m_strName = "T";
    a.trialMode = 2;
    a.trigger = marks.get();
    a.multiTrialResults = 0;
    a.oneTriggerOneTrial = c.oneTriggerOneTrial;
    a.fixTriggerShift = c.fixShift;
    ASSERT_EQ(a.cwt4MEGDataset(), 1);
    EXPECT_EQ(a.computedTrials, c.computed);
    EXPECT_EQ(a.getProgressText(), CString(c.title) + a.analysisName + " ");
    EXPECT_EQ(a.activeStart, 100);  // the windows are back at their own place
    EXPECT_EQ(a.activeEnd, 299);
    if (c.fixShift && c.computed == 3) {
      for (int t = 0; t < 3; ++t) {
        const CSpctmTrialqv* head = d.trial(t)->getSpctmTrial(false, 0);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->m_analysisSetting, 20 * (t - 1));  // the trigger shift
        EXPECT_EQ(head->m_winBegin, 100 + 20 * (t - 1));
      }
    }
  }
}

TEST(MorletRun, ActiveAndControlWindowsOfDifferentLengthsAreRefused) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(scaledTrials(1, false));
  CMEGTimFreqAnalyzCWTqv a;
  setUp(a, d);
  a.useControl = 1;
  a.controlStart = 0;
  a.controlEnd = 200;  // 201 samples against 200
  EXPECT_EQ(a.cwt4MEGDataset(), 0);
  EXPECT_NE(std::find(boxes.texts().begin(), boxes.texts().end(),
                      CString("The data points in active and control window must be the same!?")),
            boxes.texts().end());
  EXPECT_EQ(a.getProgressText(), CString("Computing CWT error!"));
}

// R holds the active coefficients less the control's mean of every bin, with its third matrix
// the modulus of those corrected coefficients; wave-cross X is the mean of A and C.
TEST(MorletRun, MixingSubtractsTheControlMeanAndWaveCrossAveragesBothSigmas) {
  TfaDataset d(scaledTrials(1, false));
  {
    CMEGTimFreqAnalyzCWTqv a;
    setUp(a, d);
    a.useControl = 1;
    a.controlStart = 0;
    a.controlEnd = kWindow - 1;
    ASSERT_EQ(a.cwt4MEGDataset(), 1);
    CMDTrialqv* trial = d.trial(0);
    const INT64 T = a.cwtData->m_spctmTimePts, F = 11;
    const std::vector<double> ar = tfatest::planeOf(trial, 0, 0, 0), ai = tfatest::planeOf(trial, 0, 0, 1);
    const std::vector<double> cr = tfatest::planeOf(trial, 0, 1, 0), ci = tfatest::planeOf(trial, 0, 1, 1);
    const std::vector<double> rr = tfatest::planeOf(trial, 0, 2, 0), ri = tfatest::planeOf(trial, 0, 2, 1),
                              rp = tfatest::planeOf(trial, 0, 2, 2);
    ASSERT_EQ(rr.size(), static_cast<size_t>(T * F));
    for (INT64 f = 0; f < F; ++f) {
      double mr = 0, mi = 0;
      for (INT64 t = 0; t < T; ++t) mr += cr[t * F + f], mi += ci[t * F + f];
      mr /= static_cast<double>(T);
      mi /= static_cast<double>(T);
      for (INT64 t = 0; t < T; ++t) {
        const INT64 k = t * F + f;
        ASSERT_NEAR(rr[k], ar[k] - mr, 1e-12);
        ASSERT_NEAR(ri[k], ai[k] - mi, 1e-12);
        ASSERT_NEAR(rp[k], std::hypot(rr[k], ri[k]), 1e-12);
      }
    }
  }
  CMEGTimFreqAnalyzCWTqv x;
  setUp(x, d, 3);
  ASSERT_EQ(x.cwt4MEGDataset(), 1);
  ASSERT_NE(x.cwtDataX, nullptr);
  EXPECT_EQ(x.cwtDataX->m_sigma, 14);
  CMDTrialqv* trial = d.trial(0);
  const std::vector<double> a0 = tfatest::planeOf(trial, 1, 0, 0), c0 = tfatest::planeOf(trial, 1, 1, 0),
                            x0 = tfatest::planeOf(trial, 1, 2, 0);
  ASSERT_EQ(a0.size(), c0.size());
  ASSERT_EQ(a0.size(), x0.size());
  EXPECT_GT(worstDifference(a0, c0), 1e-3);  // two kernels
  for (size_t i = 0; i < a0.size(); ++i) ASSERT_NEAR(x0[i], 0.5 * (a0[i] + c0[i]), 1e-14);
  EXPECT_EQ(trial->getSpctmTrial(false, 1)->m_cmptMode, 3);
}

// The accumulating modes store what the transform's routine makes of the window.
TEST(MorletRun, AccumulateAndSequenceStoreTheRoutinesOutputForTheWindow) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    TfaDataset d(scaledTrials(1, false));
    CMEGTimFreqAnalyzCWTqv a;
    setUp(a, d, mode, 8);
    ASSERT_EQ(a.cwt4MEGDataset(), 1);
    const std::vector<double> stored = tfatest::planeOf(d.trial(0), 1, 0, 2);
    ASSERT_EQ(stored.size(), 8u * 11);
    CCwtData01CMorletqv* w = a.cwtData;
    std::vector<double> x = tfatest::recordOf(0, 1, 400);
    INT64 rows = 0, cols = 0;
    const double* window = x.data() + 100;
    std::copy(window, window + kWindow, w->m_timeBuf);
    ASSERT_EQ(mode == 1 ? w->cwtAccumRIP(w->m_timeBuf, kWindow, w->m_spctmReal, w->m_spctmImag, w->m_spctmValue,
                                         w->m_spctmCount, 8, 11, rows, cols)
                        : w->cwtSequenRIP(w->m_timeBuf, kWindow, w->m_spctmReal, w->m_spctmImag, w->m_spctmValue,
                                          w->m_spctmCount, 8, 11, rows, cols),
              1);
    for (INT64 t = 0; t < 8; ++t)
      for (INT64 f = 0; f < 11; ++f) ASSERT_EQ(stored[t * 11 + f], w->m_spctmValue[t][f]) << t << " " << f;
    EXPECT_EQ(d.trial(0)->getSpctmTrial(false, 0)->m_cmptMode, 1);
  }
}

// Filtering works on a copy: the recorded samples stay, and a second run filters them once again
// from the same recorded samples.
TEST(MorletRun, FilteringBeforeTheAnalysisFiltersACopyOfTheTrial) {
  const std::vector<double> base = referenceOf(0, 0);
  TfaDataset d(scaledTrials(1, false));
  DoublingFilter filter;
  CMEGTimFreqAnalyzCWTqv a;
  setUp(a, d);
  a.filterOn = 1;
  a.filter = &filter;
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(a.cwt4MEGDataset(), 1);
    EXPECT_EQ(filter.calls, run + 1);
    EXPECT_LE(worstDifference(tfatest::planeOf(d.trial(0), 0, 0, 0), base, 2.0), 1e-12);
  }
  const std::vector<double> recorded = tfatest::recordOf(0, 0, 400);
  const CMDChannelqv* ch = d.trial(0)->getChannel(0);
  for (INT64 s = 0; s < 400; ++s) ASSERT_EQ(ch->getDataWave()[s], recorded[s]);
}

TEST(MorletRun, ARunThatDoesNotFitInMemoryIsRefusedBeforeItAllocates) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(scaledTrials(2, true));
  Tight a;
  setUp(a, d);
  a.trialMode = 1;
  a.workTrialIndex = 2;
  a.mb = 0.001;
  EXPECT_EQ(a.cwt4MEGDataset(), 0);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("There is no memory for computing Channel-cross spectral data!"));
  const double need = a.need();
  EXPECT_GT(need, 0.1);
  EXPECT_EQ(a.workTrial, nullptr);  // the result trial was not rented
  EXPECT_EQ(d.data()->getTotalTrial(), 3);
  EXPECT_EQ(d.data()->getProcessing(), 0);
  EXPECT_TRUE(tfatest::planeOf(d.trial(0), 0, 0, 0).empty());
  // The dialog's check: 1 without room, the question for a tight fit (No: 2), else 3.
  boxes.clear();
  EXPECT_EQ(a.checkMemoryCwt(), 1);
  a.mb = 1e9;
  EXPECT_EQ(a.checkMemoryCwt(), 3);
  a.mb = 1.5 * need;
  boxes.answer(IDNO);
  EXPECT_EQ(a.checkMemoryCwt(), 2);
  EXPECT_EQ(boxes.last(),
            CString("The memory size may be not enough for efficiently computing spectrum, would you like to continue?!"));
}

TEST(MorletRun, ADatasetThatIsBeingProcessedIsNotTouched) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(scaledTrials(1, false));
  CMEGTimFreqAnalyzCWTqv a;
  setUp(a, d);
  d.data()->setProcessing(1);
  EXPECT_EQ(a.cwt4MEGDataset(), 0);
  EXPECT_EQ(boxes.last(), CString("Data processing in progress... Please wait until it has finished!"));
  EXPECT_EQ(d.data()->getProcessing(), 1);  // the other run's flag stays
  EXPECT_TRUE(tfatest::planeOf(d.trial(0), 0, 0, 0).empty());
}

TEST(MorletRun, ChannelsOnSeveralThreadsGiveWhatOneThreadGives) {
  std::vector<std::vector<double>> spectra[2];
  for (int k = 0; k < 2; ++k) {
    TfaDataset d(scaledTrials(1, false, 5));
    CMEGTimFreqAnalyzCWTqv a;
    a.workThreads = k == 0 ? 1 : 3;
    setUp(a, d);
    a.useControl = 1;
    a.controlStart = 0;
    a.controlEnd = kWindow - 1;
    ASSERT_EQ(a.cwt4MEGDataset(), 1);
    EXPECT_EQ(a.channelsDone, 5);
    for (int c = 0; c < 5; ++c)
      for (int layer = 0; layer < 3; ++layer)
        for (int part = 0; part < 3; ++part) spectra[k].push_back(tfatest::planeOf(d.trial(0), c, layer, part));
  }
  EXPECT_EQ(spectra[0], spectra[1]);
}

TEST(MorletRun, AStopRequestEndsTheChannelWalkAfterTheChannel) {
  TfaDataset d(scaledTrials(1, false, 3));
  CMEGTimFreqAnalyzCWTqv a;
  a.workThreads = 1;
  setUp(a, d);
  a.dataset = d.data();
  a.stopRequested = true;
  ASSERT_EQ(a.cmpTimeFreqCwt(d.trial(0), nullptr), 1);
  EXPECT_EQ(a.channelsDone, 1);
  EXPECT_FALSE(tfatest::planeOf(d.trial(0), 0, 0, 0).empty());
  EXPECT_TRUE(tfatest::planeOf(d.trial(0), 1, 0, 0).empty());
}

TEST(MorletRun, HeadersOnlyForTheThreeClassesAndTheModeIsChecked) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(scaledTrials(1, false));
  CMEGTimFreqAnalyzCWTqv a;
  setUp(a, d);
  a.dataset = d.data();
  EXPECT_EQ(a.setCwtData2Trial(a.cwtData, d.trial(0), 3, 0, 1, 1, true), 0);
  EXPECT_EQ(boxes.last(), CString("Getting spectral trial failed !?"));
  a.cwtData->m_spctmStoreType = 5;
  EXPECT_EQ(a.cmpTimeFreqCwt(d.trial(0), nullptr), 0);
  EXPECT_EQ(boxes.last(), CString("CWT Time-frequency analysis type error!"));
}

TEST(MorletRun, NoMegChannelsAsksToTakeEveryVisibleChannel) {
  testsupport::MessageBoxRecorder boxes;
  DatasetShape shape = scaledTrials(1, false, 3);
  shape.types = {302, 302, 303};
  TfaDataset d(shape);
  CMEGTimFreqAnalyzCWTqv a;
  a.datasetList = d.list();
  boxes.answer(IDYES);
  EXPECT_EQ(a.getTotalChnl4Spctm(), 3);
  EXPECT_EQ(a.channelType, 0);
  EXPECT_EQ(boxes.last(), CString("No channel for spectral computing, Use all Visible Channel?!"));
  a.channelType = 1;
  boxes.answer(IDNO);
  boxes.answer(IDNO);
  EXPECT_EQ(a.getTotalChnl4Spctm(), 0);
  EXPECT_EQ(boxes.last(), CString("No channel for spectral computing, Use Invisible Channel?!"));
  EXPECT_EQ(a.channelType, 1);
}
