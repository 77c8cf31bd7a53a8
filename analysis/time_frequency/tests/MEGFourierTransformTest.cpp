#include "analysis/time_frequency/MEGFourierTransform.h"

#include "analysis/time_frequency/tests/TfaFixture.h"
#include "analysis/time_frequency/tests/TfaGoldens.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "analysis/wave_result/WaveAnalyzDataxFrq.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"
#include "dsp/transforms/MeFourierTrnsfm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

using cplx = std::complex<double>;
using tfatest::TfaDataset;

namespace {

const goldens::FourierCase& G = goldens::kFourierCase;

CFreqDataChnlqv* recordOf(CMDTrialqv* trial, int channel, int kind) {
  CMDChannelqv* ch = trial ? trial->getChannel(channel) : nullptr;
  return ch ? static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(false, kind)) : nullptr;
}

// The largest distance of the record's bins from the golden's, as a fraction of the golden's
// largest modulus times scale.
double deviation(const CFreqDataChnlqv* r, const double* z, double scale = 1) {
  double peak = 0, worst = 0;
  for (int k = 0; k < G.n; ++k) {
    const cplx want = scale * cplx(z[2 * k], z[2 * k + 1]);
    peak = std::max(peak, std::abs(want));
    worst = std::max(worst, std::abs(cplx(r->m_real[k], r->m_imag[k]) - want));
  }
  return worst / peak;
}

void setUp(CMEGFourierTransformqv& a, TfaDataset& d) {
  a.datasetList = d.list();
  a.activeStart = G.active0;
  a.activeEnd = G.active1;
}

}  // namespace

// A window of 100 samples is padded to 128 points: the bins are numpy.fft.fft / 128 (the
// Standard transform), the unscaled transform for the Professional one, and with the offset
// removed the transform of the window less its own mean.
TEST(FourierAnalyser, BinsAreNumpysTransformOfThePaddedWindow) {
  const struct {
    int variant, dcOffset;
    double scale;
  } cases[] = {{0, 0, 1}, {1, 0, 128}, {0, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "variant " << c.variant << " offset " << c.dcOffset);
    TfaDataset d;
    CMEGFourierTransformqv a;
    setUp(a, d);
    a.ftVariant = c.variant;
    a.dcOffset = c.dcOffset;
    ASSERT_EQ(a.ft4MEGDataset(), 1);
    const CFreqDataChnlqv* r = recordOf(d.trial(0), 1, 0);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->m_nFreq, G.n);
    EXPECT_LE(deviation(r, c.dcOffset ? G.centred[0][0] : G.plain[0][0], c.scale), 1e-12);
    for (int k = 0; k < G.n; ++k) {
      EXPECT_DOUBLE_EQ(r->m_magnitude[k], std::hypot(r->m_real[k], r->m_imag[k]));
      EXPECT_DOUBLE_EQ(r->m_angle[k], std::atan2(r->m_imag[k], r->m_real[k]));
    }
    EXPECT_EQ(r->m_fftPts, 128);
    EXPECT_EQ(r->m_halfPts, 64);
    EXPECT_DOUBLE_EQ(r->m_freqStep, 1000.0 / 128);
    EXPECT_DOUBLE_EQ(r->m_freqMax, 500.0);
    EXPECT_EQ(r->m_firstSample, G.active0);
    EXPECT_EQ(r->m_lastSample, G.active1);
    EXPECT_EQ(r->m_name, CString("M1"));
    const auto* head = static_cast<CFreqDataTrialqv*>(d.trial(0)->getFreqDataTrial(0, false));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->m_size, 128);
    EXPECT_EQ(head->m_winLength, 100);
    EXPECT_EQ(head->m_trialCount, 1);
  }
}

// The difference record is active minus control, array by array.
TEST(FourierAnalyser, TheDifferenceRecordIsActiveLessControl) {
  TfaDataset d;
  CMEGFourierTransformqv a;
  setUp(a, d);
  a.useControl = 1;
  a.controlStart = G.control0;
  a.controlEnd = G.control1;
  ASSERT_EQ(a.ft4MEGDataset(), 1);
  CMDTrialqv* trial = d.trial(0);
  const CFreqDataChnlqv *A = recordOf(trial, 1, 0), *C = recordOf(trial, 1, 1), *X = recordOf(trial, 1, 2);
  ASSERT_TRUE(A && C && X);
  EXPECT_LE(deviation(C, G.plain[1][0]), 1e-12);
  for (int k = 0; k < G.n; ++k) {
    EXPECT_DOUBLE_EQ(X->m_real[k], A->m_real[k] - C->m_real[k]);
    EXPECT_DOUBLE_EQ(X->m_imag[k], A->m_imag[k] - C->m_imag[k]);
    EXPECT_DOUBLE_EQ(X->m_magnitude[k], A->m_magnitude[k] - C->m_magnitude[k]);
    EXPECT_DOUBLE_EQ(X->m_angle[k], A->m_angle[k] - C->m_angle[k]);
  }
  EXPECT_EQ(X->m_kind, 2);
  EXPECT_EQ(X->m_name, CString("M1M1"));
}

// Two trials into the result trial with their own records discarded: its records are the
// averages of the complex bins, with magnitude and phase formed from the averages, and its
// header counts both trials.
TEST(FourierAnalyser, TheResultTrialHoldsTheAverageOfTheComplexBins) {
  TfaDataset d({.resultTrial = true});
  CMEGFourierTransformqv a;
  setUp(a, d);
  a.useControl = 1;
  a.controlStart = G.control0;
  a.controlEnd = G.control1;
  a.trialMode = 1;
  a.workTrialIndex = 2;
  ASSERT_EQ(a.ft4MEGDataset(), 1);
  EXPECT_EQ(a.computedTrials, 2);
  // Trial files keep no frequency data: the result trial is looked at while it is loaded.
  CMDTrialqv* r = d.trial(2);
  std::vector<double> mean[2];
  for (int w = 0; w < 2; ++w) {
    mean[w].resize(2 * G.n);
    for (int i = 0; i < 2 * G.n; ++i) mean[w][i] = 0.5 * (G.plain[w][0][i] + G.plain[w][1][i]);
    const CFreqDataChnlqv* rec = recordOf(r, 1, w);
    ASSERT_NE(rec, nullptr);
    EXPECT_LE(deviation(rec, mean[w].data()), 1e-12) << w;
    for (int k = 0; k < G.n; ++k) {
      EXPECT_DOUBLE_EQ(rec->m_magnitude[k], std::hypot(rec->m_real[k], rec->m_imag[k]));
      EXPECT_DOUBLE_EQ(rec->m_angle[k], std::atan2(rec->m_imag[k], rec->m_real[k]));
    }
  }
  const CFreqDataChnlqv *A = recordOf(r, 1, 0), *C = recordOf(r, 1, 1), *X = recordOf(r, 1, 2);
  ASSERT_NE(X, nullptr);
  for (int k = 0; k < G.n; ++k) EXPECT_DOUBLE_EQ(X->m_real[k], A->m_real[k] - C->m_real[k]);
  const auto* head = static_cast<CFreqDataTrialqv*>(r->getFreqDataTrial(0, false));
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->m_trialCount, 2);
  EXPECT_EQ(a.getProgressText(), CString("All Trials:3 successfully computed:2 with ") + a.analysisName);
}

TEST(FourierAnalyser, WindowsBelowTheTransformsSmallestSizeAreReported) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d;
  CMEGFourierTransformqv a;
  setUp(a, d);
  a.activeEnd = a.activeStart + 3;  // N = 4
  EXPECT_EQ(a.ft4MEGDataset(), 0);
  const std::vector<CString>& t = boxes.texts();
  EXPECT_NE(std::find(t.begin(), t.end(), CString("Invalid FFT type or size.")), t.end());
  EXPECT_NE(std::find(t.begin(), t.end(), CString("Fourier transform computing error!")), t.end());
}

// "All Trials" into a recorded trial says why it cannot run; without a result trial every trial
// gets its own records.
TEST(FourierAnalyser, AllTrialsNeedAVirtualResultTrialOrNone) {
  testsupport::MessageBoxRecorder boxes;
  TfaDataset d;
  CMEGFourierTransformqv a;
  setUp(a, d);
  a.trialMode = 1;
  a.workTrialIndex = 1;
  EXPECT_EQ(a.ft4MEGDataset(), 0);
  EXPECT_EQ(boxes.last(), CString("The result trial must be a virtual trial: no trial for storing the multi-trial "
                                  "results!?"));
  a.multiTrialResults = 0;
  ASSERT_EQ(a.ft4MEGDataset(), 1);
  EXPECT_EQ(a.computedTrials, 2);
  EXPECT_LE(deviation(recordOf(d.trial(1), 1, 0), G.plain[0][1]), 1e-12);  // the trial still loaded
}

namespace {

const CWaveAnalyzDataxFrqqv* waveResultOf(CMDTrialqv* trial, int channel, int kind) {
  CMDChannelqv* ch = trial ? trial->getChannel(channel) : nullptr;
  CChnlWaveAnalyzedResultqv* results = ch ? ch->getWaveAnalyzeResult(0, kind) : nullptr;
  return results ? results->getFrqAnalyData(0) : nullptr;
}

bool endsWith(const CString& text, const CString& end) {
  return text.GetLength() >= end.GetLength() && text.Right(end.GetLength()) == end;
}

}  // namespace

// The run names its method in the success text and leaves each channel's spectrum up to the
// Nyquist bin in the channel's wave-analysis results, where the result viewer reads it: the
// active record in result A, the control in C and their difference in X.
TEST(FourierAnalyser, TheSpectraAreTheChannelsFrequencyResultsAndTheTextNamesTheMethod) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    TfaDataset d;
    CMEGFourierTransformqv a;
    setUp(a, d);
    a.ftMethod = method;
    a.useControl = 1;
    a.controlStart = G.control0;
    a.controlEnd = G.control1;
    ASSERT_EQ(a.ft4MEGDataset(), 1);
    const CString text = a.getProgressText();
    EXPECT_EQ(text.Left(8), CString("Current "));
    EXPECT_TRUE(endsWith(text, CString(method ? " has been analyzed with DFT  successfully!"
                                              : " has been analyzed with FFT  successfully!")))
        << text.toUtf8();
    CMDTrialqv* trial = d.trial(0);
    for (int kind = 0; kind < 3; ++kind) {
      const CFreqDataChnlqv* r = recordOf(trial, 1, kind);
      const CWaveAnalyzDataxFrqqv* w = waveResultOf(trial, 1, kind);
      ASSERT_TRUE(r && w) << kind;
      ASSERT_EQ(w->sampleCount, G.n / 2 + 1) << kind;
      for (INT64 k = 0; k < w->sampleCount; ++k) {
        EXPECT_EQ(w->real[k], r->m_real[k]);
        EXPECT_EQ(w->imag[k], r->m_imag[k]);
        EXPECT_EQ(w->amplitude[k], r->m_magnitude[k]);
        EXPECT_EQ(w->phase[k], r->m_angle[k]);
      }
    }
    // A second run without the control window leaves no control result of the first behind.
    a.useControl = 0;
    ASSERT_EQ(a.ft4MEGDataset(), 1);
    EXPECT_NE(waveResultOf(trial, 1, 0), nullptr);
    EXPECT_EQ(waveResultOf(trial, 1, 1), nullptr);
    EXPECT_EQ(waveResultOf(trial, 1, 2), nullptr);
  }
}

// Channel settings that leave no channel to transform make the run fail with a message, after
// the offer to take every visible channel, instead of a success with nothing computed.
TEST(FourierAnalyser, ARunWithoutAChannelToTransformFails) {
  TfaDataset d;
  CMEGFourierTransformqv a;
  setUp(a, d);
  a.channelType = 2;  // EEG channels of a MEG recording
  testsupport::MessageBoxRecorder boxes(IDNO);
  EXPECT_EQ(a.ft4MEGDataset(), 0);
  EXPECT_EQ(boxes.last(), CString("No channel for Fourier transform computing!"));
  EXPECT_EQ(recordOf(d.trial(0), 1, 0), nullptr);
  EXPECT_EQ(d.data()->getProcessing(), 0);
  // MEG sensors on an EEG recording: the offer of all visible channels, taken, runs.
  a.channelType = 1;
  tfatest::DatasetShape electrodes;
  electrodes.types = {302, 302, 302};
  TfaDataset eeg(electrodes);
  setUp(a, eeg);
  boxes.clear();
  boxes.answer(IDYES);
  ASSERT_EQ(a.ft4MEGDataset(), 1);
  EXPECT_EQ(boxes.texts().front(), CString("No channel for spectral computing, Use all Visible Channel?!"));
  EXPECT_NE(recordOf(eeg.trial(0), 1, 0), nullptr);
}
