#include "analysis/time_frequency/MEGTimFreqAnalyzGabor.h"

#include "analysis/time_frequency/tests/TfaFixture.h"
#include "analysis/time_frequency/tests/TfaGoldens.h"
#include "core/markers/MarkerData.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using tfatest::DatasetShape;
using tfatest::TfaDataset;

namespace {

const goldens::GaborCase& G = goldens::kGaborCase;

// The Gabor bands of the golden: the bins k0 .. k1 of rate / (2 border - 1).
void setUpGolden(CMEGTimFreqAnalyzGaborqv& a, TfaDataset& d, int windowKind) {
  a.datasetList = d.list();
  a.activeStart = G.start;
  a.activeEnd = G.start + G.size - 1;
  const double bin = G.rate / (2 * G.border - 1);
  ASSERT_TRUE(tfatest::prepareGabor(a, G.size, G.k0 * bin, G.k1 * bin, G.k1 - G.k0 + 1, G.border, windowKind));
}

DatasetShape small(int trials, bool resultTrial) {
  DatasetShape s;
  s.trials = trials;
  s.channels = 2;
  s.samples = 400;
  s.resultTrial = resultTrial;
  return s;
}

void setUpSmall(CMEGTimFreqAnalyzGaborqv& a, TfaDataset& d, int mode = 0, INT64 bins = 0) {
  a.datasetList = d.list();
  a.activeStart = 100;
  a.activeEnd = 299;
  ASSERT_TRUE(tfatest::prepareGabor(a, 200, 40, 200, 5, 30, 6, mode, bins));
}

}  // namespace

// The Gabor spectrum of the window is scipy.signal.stft's with the same window, as the kernel's
// coefficient e^(i 2 pi f k / fs) correlation relates to it: conj(Zxx e^(2 pi i f (L // 2) / fs)
// sum(window)) at frame t + 1 for row t.
TEST(GaborAnalyser, TheSpectrumIsScipysShortTimeFourierTransformWithTheKernelsWindow) {
  for (int kind : {0, 6}) {
    SCOPED_TRACE(kind == 0 ? "square" : "Hann");
    TfaDataset d;
    CMEGTimFreqAnalyzGaborqv a;
    setUpGolden(a, d, kind);
    ASSERT_EQ(a.gbt4MEGDataset(), 1);
    ASSERT_EQ(a.gaborT->m_spctmTimePts, G.size - 2 * G.border);
    const CSpctmChnlqv* s = tfatest::spectrumOf(d.trial(0), 0, 0);
    ASSERT_NE(s, nullptr);
    const int bands = G.k1 - G.k0 + 1;
    ASSERT_EQ(s->m_freqPt, bands);
    const double* ref = kind == 0 ? G.square : G.hann;
    double peak = 0, worst = 0;
    for (int i = 0; i < G.frames * bands; ++i) peak = std::max(peak, std::hypot(ref[2 * i], ref[2 * i + 1]));
    for (int j = 0; j < G.frames; ++j)
      for (int b = 0; b < bands; ++b) {
        const INT64 k = static_cast<INT64>(j) * G.stride * bands + b;
        const double* z = ref + 2 * (j * bands + b);
        worst = std::max(worst, std::hypot(s->m_pSpctm[0][k] - z[0], s->m_pSpctm[1][k] - z[1]));
        EXPECT_DOUBLE_EQ(s->m_pSpctm[2][k], std::hypot(s->m_pSpctm[0][k], s->m_pSpctm[1][k]));
      }
    EXPECT_LE(worst, 1e-9 * peak);
  }
}

// Real time with a control window over two trials into a result trial: its C layer is the mean
// of the trials' C layers like A and R.
TEST(GaborAnalyser, TheResultTrialAveragesEveryLayerOfTheTrials) {
  std::vector<double> perTrial[2][3];
  TfaDataset d(small(2, true));
  CMEGTimFreqAnalyzGaborqv a;
  setUpSmall(a, d);
  a.useControl = 1;
  a.controlStart = 0;
  a.controlEnd = 199;
  a.trialMode = 1;
  a.workTrialIndex = 2;
  a.discardWorkTrial = 0;
  ASSERT_EQ(a.gbt4MEGDataset(), 1);
  EXPECT_EQ(a.computedTrials, 2);
  for (int t = 0; t < 2; ++t)
    for (int layer = 0; layer < 3; ++layer) perTrial[t][layer] = tfatest::planeOf(d.trial(t), 1, layer, 1);
  CMDTrialqv* r = d.trial(2);
  for (int layer = 0; layer < 3; ++layer) {
    const std::vector<double> mean = tfatest::planeOf(r, 1, layer, 1);
    ASSERT_FALSE(mean.empty());
    ASSERT_EQ(mean.size(), perTrial[0][layer].size());
    for (size_t i = 0; i < mean.size(); ++i)
      ASSERT_NEAR(mean[i], 0.5 * (perTrial[0][layer][i] + perTrial[1][layer][i]), 1e-13) << layer;
    EXPECT_EQ(r->getSpctmTrial(false, layer)->m_trialCount, 2);
  }
}

// Trigger shifts move the windows without a range test: a window that leaves the trial is
// clamped to it and the loop goes on.
TEST(GaborAnalyser, MovedWindowsOutsideTheTrialAreClampedAndTheTriggerLoopGoesOn) {
  TfaDataset d(small(3, false));
  CMEGTimFreqAnalyzGaborqv a;
  setUpSmall(a, d);
  auto marks = tfatest::marksAt({{0, 100}, {1, 300}, {2, 380}});
  marks->m_strName = "T";
  a.trialMode = 2;
  a.trigger = marks.get();
  a.multiTrialResults = 0;
  a.fixTriggerShift = 1;
  ASSERT_EQ(a.gbt4MEGDataset(), 1);
  EXPECT_EQ(a.computedTrials, 3);
  EXPECT_EQ(a.getProgressText(),
            CString("T trigger:3 (shift range:280):computed:3 with ") + a.analysisName + " ");
  EXPECT_EQ(d.trial(0)->getSpctmTrial(false, 0)->m_winBegin, 0);  // 100 - 160, clamped
  EXPECT_EQ(d.trial(2)->getSpctmTrial(false, 0)->m_winEnd, 399);  // 299 + 120, clamped
}

TEST(GaborAnalyser, ASequenceRunEndsWithASequenceHeaderOnTheResultTrial) {
  TfaDataset d(small(2, true));
  CMEGTimFreqAnalyzGaborqv a;
  setUpSmall(a, d, 2, 6);
  a.trialMode = 1;
  a.workTrialIndex = 2;
  ASSERT_EQ(a.gbt4MEGDataset(), 1);
  const CSpctmTrialqv* head = d.trial(2)->getSpctmTrial(false, 0);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->m_cmptMode, 2);
  EXPECT_EQ(head->m_timePt, a.gaborT->m_spctmTimePts);
  EXPECT_EQ(a.analysisName, CString("Accumulation ") + a.gaborT->m_name);
}

TEST(GaborAnalyser, AnUnknownModeIsRefusedPerTrialAndNoChannelNeedsNoMemory) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d(small(1, false));
  CMEGTimFreqAnalyzGaborqv a;
  setUpSmall(a, d);
  a.gaborT->m_acumMode = 3;
  EXPECT_EQ(a.gbt4MEGDataset(), 0);
  EXPECT_NE(std::find(boxes.texts().begin(), boxes.texts().end(), CString("STW time-frequqncy analysis type error!")),
            boxes.texts().end());
  EXPECT_EQ(a.getProgressText(), CString("Computing GBT error!"));
  boxes.clear();
  a.channelType = 2;  // EEG, of which there is none; the question is not answered Yes
  EXPECT_EQ(a.checkMemoryGB(), 0);
  ASSERT_EQ(boxes.count(), 1u);  // no message of its own
  EXPECT_EQ(boxes.last(), CString("No channel for spectral computing, Use Invisible Channel?!"));
}
