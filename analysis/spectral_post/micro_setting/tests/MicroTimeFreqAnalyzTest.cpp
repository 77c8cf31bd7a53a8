#include "analysis/spectral_post/micro_setting/MicroTimeFreqAnalyz.h"

#include "analysis/spectral_post/micro_setting/DlgMicroCwtSettings.h"
#include "analysis/spectral_post/micro_setting/DlgMicroGaborSettings.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dsp/transforms/CwtData01CMorlet06Cmp.h"
#include "dsp/transforms/GaborTransform06Cmp.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A channel of n samples: a 40 Hz sine at 1 kHz on an offset of 5.
std::unique_ptr<CMDChannelqv> channelOf(INT64 n) {
  auto ch = std::make_unique<CMDChannelqv>();
  EXPECT_EQ(ch->initData(n, true), 1);
  for (INT64 s = 0; s < n; ++s) ch->getDataWave()[s] = 5 + std::sin(2 * M_PI * 40 * static_cast<double>(s) / 1000);
  return ch;
}

class Tight : public CMicroTimeFreqAnalyzCwtqv {
 public:
  double mb = 1e9;

 protected:
  double availableMemoryMB() override { return mb; }
};

}  // namespace

TEST(MicroCwt, NothingRunsBeforeTheFirstSetup) {
  testsupport::MessageBoxRecorder boxes;
  CMicroTimeFreqAnalyzCwtqv a;
  EXPECT_EQ(a.getCwtKFreq(), 0);
  EXPECT_EQ(a.check4run(1), 0);
  EXPECT_EQ(boxes.last(), CString("CWT transformation has not been initialiazed!"));
  CMicroTimeFreqAnalyzGaborqv g;
  EXPECT_EQ(g.check4run(1), 0);
  EXPECT_EQ(boxes.last(), CString("Gabor transformation has not been initialized!"));
}

// A window shorter than the transform's data points is padded with zeros; with the offset switch
// the window's own mean comes off its samples. Two runs leave the second result.
TEST(MicroCwt, TheWindowOfAChannelIsTransformedIntoItsActiveSpectrum) {
  testsupport::MessageBoxRecorder boxes;
  CMicroTimeFreqAnalyzCwtqv a;
  ASSERT_EQ(a.setupCWT(1000, 300), 1);
  ASSERT_NE(a.dialog, nullptr);
  EXPECT_EQ(a.dialog->analyser, &a);
  ASSERT_EQ(a.check4run(1), 1) << boxes.last().toUtf8();
  ASSERT_GT(a.getCwtKTime(), 0);
  auto ch = channelOf(1000);
  a.dcOffset = 1;
  a.channelsComputed = 0;
  ASSERT_EQ(a.cwt01RealTime(ch.get(), 400, 599), 1);  // 200 samples in 300 points
  ASSERT_EQ(a.cwt01RealTime(ch.get(), 400, 599), 1);
  EXPECT_EQ(a.channelsComputed, 2);
  CSpctmChnlqv* s = ch->getSpctmChnlA(false);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_timePt, a.getCwtKTime());
  EXPECT_EQ(s->m_freqPt, a.getCwtKFreq());
  EXPECT_EQ(a.resultRows, a.getCwtKTime());
  // The same transform of the window less its mean, then zeros.
  CCwtData01CMorletqv* w = a.getUsedCwtData();
  std::vector<double> x(300, 0.0);
  double mean = 0;
  for (int j = 0; j < 200; ++j) mean += ch->getDataWave()[400 + j] / 200;
  for (int j = 0; j < 200; ++j) x[j] = ch->getDataWave()[400 + j] - mean;
  INT64 rows = 0, cols = 0;
  ASSERT_EQ(w->cwtRealtimeRIP(x.data(), 300, w->m_spctmReal, w->m_spctmImag, w->m_spctmValue, w->m_spctmTimePts,
                              w->m_spctmFreqPts, rows, cols),
            1);
  for (INT64 t = 0; t < s->m_timePt; ++t)
    for (INT64 f = 0; f < s->m_freqPt; ++f)
      ASSERT_NEAR(s->m_pSpctm[0][t * s->m_freqPt + f], w->m_spctmReal[t][f], 1e-12 * std::abs(w->m_spctmValue[t][f]) + 1e-15);
}

// An owner's stretch may begin before the first sample: zeros stand there, as past the last one.
TEST(MicroCwt, AStretchBeforeTheFirstSampleReadsZerosThere) {
  testsupport::MessageBoxRecorder boxes;
  CMicroTimeFreqAnalyzCwtqv a;
  ASSERT_EQ(a.setupCWT(1000, 300), 1);
  ASSERT_EQ(a.check4run(1), 1) << boxes.last().toUtf8();
  auto ch = channelOf(1000);
  CCwtData01CMorletqv* w = a.getUsedCwtData();
  struct Case {
    INT64 begin, end, zeros;
  } cases[] = {{-50, 249, 50}, {-400, -101, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.begin);
    ASSERT_EQ(a.cwt01RealTime(ch.get(), c.begin, c.end), 1);
    CSpctmChnlqv* s = ch->getSpctmChnlA(false);
    ASSERT_NE(s, nullptr);
    std::vector<double> x(300, 0.0);
    for (INT64 j = c.zeros; j < 300; ++j) x[j] = ch->getDataWave()[c.begin + j];
    INT64 rows = 0, cols = 0;
    ASSERT_EQ(w->cwtRealtimeRIP(x.data(), 300, w->m_spctmReal, w->m_spctmImag, w->m_spctmValue, w->m_spctmTimePts,
                                w->m_spctmFreqPts, rows, cols),
              1);
    for (INT64 t = 0; t < s->m_timePt; ++t)
      for (INT64 f = 0; f < s->m_freqPt; ++f) {
        ASSERT_EQ(s->m_pSpctm[0][t * s->m_freqPt + f], w->m_spctmReal[t][f]);
        ASSERT_EQ(s->m_pSpctm[1][t * s->m_freqPt + f], w->m_spctmImag[t][f]);
      }
  }
}

TEST(MicroCwt, TheRunCheckCorrectsTheStepAndTheMode) {
  testsupport::MessageBoxRecorder boxes;
  CMicroTimeFreqAnalyzCwtqv a;
  ASSERT_EQ(a.setupCWT(1000, 300), 1);
  CDlgMicroCwtSettings& d = *a.dialog;
  d.timeStep = 3;  // the edit is read-only
  d.UpdateData(FALSE);
  EXPECT_EQ(a.check4run(1), 0);
  EXPECT_EQ(boxes.texts()[boxes.count() - 2], CString("Window Step must be one for real-time spectral computing!"));
  EXPECT_EQ(d.timeStep, 1);
  EXPECT_EQ(a.check4run(1), 1);
  d.dataPoints = 765537;
  d.UpdateData(FALSE);
  EXPECT_EQ(d.checkRunSettings(), 0);
  EXPECT_EQ(boxes.last(),
            CString("The size of the selected time data  is too big!, you may choose Gabor Accumlated  computing"));
  EXPECT_EQ(d.spectrumMode, 1);
  // A changed window makes the dialog start again from the data.
  ASSERT_EQ(a.setupCWT(1000, 500), 1);
  EXPECT_EQ(d.dataPoints, 500);
  EXPECT_EQ(d.freqLimitsText, CString("SR:1000.000 FR(2.000 -> 480.769)"));
}

TEST(MicroCwt, MemoryChecksAnswerByTheAvailableMemory) {
  testsupport::MessageBoxRecorder boxes;
  Tight a;
  EXPECT_EQ(a.checkMemoryCwt(10, false), 0);  // no transform yet
  ASSERT_EQ(a.setupCWT(1000, 300), 1);
  ASSERT_EQ(a.check4run(1), 1);
  EXPECT_EQ(a.checkMemoryCwt(0, false), 0);
  EXPECT_EQ(a.checkMemoryCwt(64, false), 3);
  a.mb = 0.01;
  EXPECT_EQ(a.checkMemoryCwt(64, false), 1);
  EXPECT_EQ(boxes.last(), CString("There is no memory for computing Channel-cross spectral data!"));
  a.crossChannelRun = 1;
  a.mb = 100;
  boxes.answer(IDNO);
  EXPECT_EQ(a.checkMemoryCwtCCD(60), 2);
  EXPECT_EQ(a.crossChannelRun, 0);
  // A cross-channel size at the available memory is refused with the same text.
  a.crossChannelRun = 1;
  boxes.clear();
  EXPECT_EQ(a.checkMemoryCwtCCD(100), 1);
  EXPECT_EQ(a.crossChannelRun, 0);
  EXPECT_EQ(boxes.last(), CString("There is no memory for computing Channel-cross spectral data!"));
}

// A copy has a transform of its own with the same settings; both go their own way.
TEST(MicroCwt, CopiesOwnTheirTransforms) {
  auto copy = std::make_unique<CMicroTimeFreqAnalyzCwtqv>();
  {
    CMicroTimeFreqAnalyzCwtqv a;
    ASSERT_NE(a.cwtInit(false), nullptr);
    a.getUsedCwtData()->m_sigma = 9;
    *copy = a;
    CMicroTimeFreqAnalyzCwtqv other(a);
    ASSERT_NE(other.getUsedCwtData(), nullptr);
    EXPECT_NE(other.getUsedCwtData(), a.getUsedCwtData());
    EXPECT_EQ(other.getUsedCwtData()->m_sigma, 9);
    EXPECT_EQ(other.dialog, nullptr);
  }
  ASSERT_NE(copy->getUsedCwtData(), nullptr);
  EXPECT_EQ(copy->getUsedCwtData()->m_sigma, 9);
}

TEST(MicroTimeFreq, AShortControlWindowAtTheStartGrowsOnlyAtItsEnd) {
  CMicroTimeFreqAnalyzCwtqv a;
  auto ch = channelOf(100);
  INT64 as = 50, ae = 60, cs = 0, ce = 4;
  EXPECT_EQ(a.matchAtiveControl(ch.get(), as, ae, cs, ce), 1);
  EXPECT_EQ(cs, 0);
  EXPECT_EQ(ce, 10);
  INT64 b = 90, e = 100;
  EXPECT_EQ(a.checkSelection(ch.get(), b, e, false), 10);  // one past the last sample
  EXPECT_EQ(e, 99);
}

TEST(MicroGabor, SetupCheckAndTransformOfAWindow) {
  testsupport::MessageBoxRecorder boxes;
  CMicroTimeFreqAnalyzGaborqv a;
  ASSERT_EQ(a.setupGabor(1000, 400), 1);
  CDlgMicroGaborSettings& d = *a.dialog;
  EXPECT_EQ(d.windowCombo.GetCount(), 12);
  boxes.answer(IDYES);  // a kernel shorter than one cycle of the lowest band is accepted
  ASSERT_EQ(a.check4run(1), 1) << (boxes.count() > 1 ? boxes.texts()[boxes.count() - 2].toUtf8() : "");
  auto ch = channelOf(1000);
  ASSERT_EQ(a.gb01RealTime(ch.get(), 100, 499), 1);
  CSpctmChnlqv* s = ch->getSpctmChnlA(false);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_timePt, a.getGaborKTime());
  EXPECT_EQ(s->m_freqPt, a.getGaborKFreq());
  // A border of 0 is set to 1 with its message and the check fails once.
  d.kernelBorder = 0;
  d.UpdateData(FALSE);
  EXPECT_EQ(d.checkRunSettings(), 0);
  EXPECT_EQ(boxes.last(), CString("The size of the kernel-border should be in 1~200"));
  EXPECT_EQ(d.kernelBorder, 1);
}

// A border above half the window is set to half, rounded down, which the check takes next time.
TEST(MicroGabor, ARefusedKernelBorderIsCorrectedToOneTheCheckTakes) {
  struct Case {
    INT64 points, typed, corrected;
    const char* message;
  } cases[] = {
      {400, 201, 200, "The size of the kernel-border should be in 1~200"},
      {401, 201, 200, "The size of the kernel-border should be in 1~200"},
      {401, 300, 200, "The size of the kernel-border should be in 1~200"},
      {403, 202, 201, "The size of the kernel-border should be in 1~201"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.typed) + " of " + std::to_string(k.points));
    testsupport::MessageBoxRecorder boxes;
    CMicroTimeFreqAnalyzGaborqv a;
    ASSERT_EQ(a.setupGabor(1000, k.points), 1);
    CDlgMicroGaborSettings& d = *a.dialog;
    ASSERT_EQ(d.dataPoints, k.points);
    d.kernelBorder = k.typed;
    d.UpdateData(FALSE);
    EXPECT_EQ(d.checkRunSettings(), 0);
    EXPECT_EQ(boxes.last(), CString(k.message));
    EXPECT_EQ(d.kernelBorder, k.corrected);
    boxes.answer(IDYES);  // a kernel shorter than one cycle of the lowest band is accepted
    d.checkRunSettings();
    EXPECT_EQ(std::count(boxes.texts().begin(), boxes.texts().end(), CString(k.message)), 1);
    EXPECT_EQ(d.kernelBorder, k.corrected);
  }
}

TEST(MicroGabor, OptimizingALongWindowSwitchesToTheAccumulatedSpectrum) {
  testsupport::MessageBoxRecorder boxes;
  CMicroTimeFreqAnalyzGaborqv a;
  ASSERT_EQ(a.setupGabor(1000, 10000), 1);
  CDlgMicroGaborSettings& d = *a.dialog;
  EXPECT_EQ(d.spectrumMode, 1);
  d.spectrumMode = 0;
  d.lowFreq = 7;
  d.UpdateData(FALSE);
  testsupport::clickButton(d, CDlgMicroGaborSettings::IDC_OPTIMIZE);
  EXPECT_EQ(d.spectrumMode, 1);
}

// The Gabor run preparation says what its check refuses even when not asked for a final check.
TEST(MicroGabor, PreparingARunSaysWhatTheCheckRefuses) {
  testsupport::MessageBoxRecorder boxes;
  CMicroTimeFreqAnalyzGaborqv a;
  EXPECT_EQ(a.checkParameters(false), 0) << "no transform";
  ASSERT_NE(a.getGaborT(true), nullptr);
  a.sampleRate = 1000;
  a.freqLow = 0;
  a.freqHigh = 40;
  a.freqBands = 10;
  a.kernelBorder = 100;
  a.dataPoints = 1000;
  EXPECT_EQ(a.checkParameters(false), 0);
  ASSERT_EQ(boxes.texts().size(), 1u);
  EXPECT_EQ(boxes.texts()[0], CString("Low Frequency must be > 0 and high frequency  must be < 480.769"));
}

// The phase and resolution edits are read-only: a change of their text from elsewhere than the
// dialog's own exchange reaches the transformer (a low phase gives the low edge, a delta T or
// delta F the width); a phase the check refuses leaves the controls unwritten.
TEST(MicroGabor, ThePhaseAndResolutionEditsReachTheTransformer) {
  testsupport::MessageBoxRecorder boxes;
  CMicroTimeFreqAnalyzGaborqv a;
  ASSERT_EQ(a.setupGabor(1000, 400), 1);
  CDlgMicroGaborSettings& d = *a.dialog;
  d.highFreq = 200;
  d.UpdateData(FALSE);
  d.SetDlgItemText(CDlgMicroGaborSettings::IDC_LOW_PHI, "0.02");
  EXPECT_DOUBLE_EQ(d.lowFreq, 20);
  EXPECT_DOUBLE_EQ(a.gabor->m_phi, 0.02);
  EXPECT_EQ(testsupport::textOf(d, CDlgMicroGaborSettings::IDC_LOW), "20");
  d.SetDlgItemText(CDlgMicroGaborSettings::IDC_DELTA_T, "10");
  EXPECT_NEAR(a.gabor->m_sigma, 10 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(d.sigma, 10 * std::sqrt(2.0), 1e-9);
  d.SetDlgItemText(CDlgMicroGaborSettings::IDC_DELTA_F, "0.01");
  EXPECT_NEAR(a.gabor->m_sigma, 1 / (2 * M_PI * std::sqrt(2.0) * 0.01), 1e-9);
  EXPECT_NEAR(d.sigma, 1 / (2 * M_PI * std::sqrt(2.0) * 0.01), 1e-9);

  // A low edge of 300 Hz above the high edge: the check refuses it and nothing is written back.
  d.SetDlgItemText(CDlgMicroGaborSettings::IDC_LOW_PHI, "0.3");
  EXPECT_DOUBLE_EQ(d.lowFreq, 300);
  EXPECT_EQ(testsupport::textOf(d, CDlgMicroGaborSettings::IDC_LOW), "20");
  EXPECT_TRUE(boxes.texts().empty());
}
