// The frequency data of a trial made again from the Fourier results its channels keep: the
// whole spectrum of a known signal back from its stored bins, the header, kinds left alone, and
// the data back after the dataset paged the trial out to its file and in again.
#include "dataset/trial/MDTrialFreqRestore.h"

#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "analysis/wave_result/WaveAnalyzDataxFrq.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGData.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

constexpr int kLength = 16;

// The discrete Fourier transform of channel c's signal, every bin.
std::vector<std::complex<double>> spectrumOf(int c) {
  std::vector<std::complex<double>> x(kLength);
  for (int k = 0; k < kLength; ++k)
    for (int t = 0; t < kLength; ++t) {
      const double sample = std::sin(0.7 * t * (c + 1)) + 0.25 * t - 0.5 * c;
      x[k] += sample * std::polar(1.0, -2 * M_PI * k * t / kLength);
    }
  return x;
}

// What a Fourier run keeps of channel c in the channel's wave-analysis result of `kind`: the
// bins 0 .. n/2 with their amplitudes and phases.
void storeRecord(CMDChannelqv* channel, int c, int kind) {
  const std::vector<std::complex<double>> x = spectrumOf(c);
  CWaveAnalyzDataxFrqqv* record = channel->getWaveAnalyzeResult(1, kind)->getFrqAnalyData(1);
  ASSERT_EQ(record->checkInit(kLength / 2 + 1), 1);
  for (int k = 0; k <= kLength / 2; ++k) {
    record->real[k] = x[k].real();
    record->imag[k] = x[k].imag();
    record->amplitude[k] = std::abs(x[k]);
    record->phase[k] = std::arg(x[k]);
  }
}

void expectWholeSpectrum(CMDTrialqv* trial, int channels, int kind, double rate) {
  auto* head = static_cast<CFreqDataTrialqv*>(trial->getFreqDataTrial(kind, false));
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->m_size, kLength);
  EXPECT_EQ(head->m_halfSize, kLength / 2);
  EXPECT_EQ(head->m_sampleRate, rate);
  EXPECT_TRUE(trial->hasFreqData4draw(kind, 2));
  for (int c = 0; c < channels; ++c) {
    SCOPED_TRACE(c);
    auto* f = static_cast<CFreqDataChnlqv*>(trial->getChannel(c)->getFreqChnl(false, kind));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->m_nFreq, kLength);
    const std::vector<std::complex<double>> x = spectrumOf(c);
    for (int k = 0; k < kLength; ++k) {
      EXPECT_NEAR(f->m_real[k], x[k].real(), 1e-9) << k;
      EXPECT_NEAR(f->m_imag[k], x[k].imag(), 1e-9) << k;
      EXPECT_NEAR(f->m_magnitude[k], std::abs(x[k]), 1e-9) << k;
    }
    EXPECT_EQ(f->m_sampleRate, rate);
    EXPECT_EQ(f->m_freqStep, rate / kLength);
  }
}

}  // namespace

TEST(TrialFreqRestore, TheStoredBinsGiveTheWholeSpectrumBack) {
  testsupport::MessageBoxRecorder boxes;
  CMEGData data;
  ASSERT_EQ(data.initMEGData(1, 3, kLength), 1);
  CMDTrialqv* trial = data.getMDTrial(0);
  ASSERT_NE(trial, nullptr);
  for (int c = 0; c < 3; ++c) storeRecord(trial->getChannel(c), c, 1);
  // Kind 0 has frequency data of its own: they stay as they are.
  auto* own = static_cast<CFreqDataChnlqv*>(trial->getChannel(0)->getFreqChnl(true, 0));
  std::vector<double> ones(4, 1.0), zeros(4, 0.0);
  ASSERT_EQ(own->setRealImag(ones.data(), zeros.data(), 4, 0, 0), 1);
  storeRecord(trial->getChannel(0), 0, 0);

  EXPECT_EQ(restoreTrialFreqData(*trial, 0.0), 0);
  EXPECT_EQ(trial->getFreqDataTrial(1, false), nullptr);
  EXPECT_EQ(restoreTrialFreqData(*trial, 1200.0), 1);
  expectWholeSpectrum(trial, 3, 1, 1200.0);
  EXPECT_EQ(own->m_nFreq, 4);
  EXPECT_EQ(trial->getFreqDataTrial(2, false), nullptr) << "a kind without records is made";
  // A second call finds the data there and makes nothing.
  EXPECT_EQ(restoreTrialFreqData(*trial, 600.0), 0);
  EXPECT_EQ(static_cast<CFreqDataTrialqv*>(trial->getFreqDataTrial(1, false))->m_sampleRate, 1200.0);
  EXPECT_EQ(boxes.count(), 0u);
}

// The trial file keeps the Fourier results, not the frequency data: paged out to its file and
// read again, the trial has its frequency data back.
TEST(TrialFreqRestore, TheFrequencyDataComeBackWithTheTrialFromItsFile) {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CMEGData data;
  ASSERT_EQ(data.initMEGData(2, 2, kLength), 1);
  data.getMEGRecordInfoqv()->sampleRate = 1000.0;
  datasettest::clearTrialPaths(data);
  for (int t = 0; t < 2; ++t) {
    CString path;
    path.Format("%s/ds_Trial%d.trl", CString(dir.path().c_str()), t);
    datasettest::addTrialPath(data, path);
  }
  datasettest::placeFiles(data, CString((dir.path() + "/ds").c_str()), CString((dir.path() + "/").c_str()));
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.saveAllTrials(), 1);
  ASSERT_EQ(data.openTrial(0), 1);
  CMDTrialqv* trial = data.getMDTrial(0);
  ASSERT_NE(trial, nullptr);
  for (int c = 0; c < 2; ++c) storeRecord(trial->getChannel(c), c, 0);
  ASSERT_EQ(restoreTrialFreqData(*trial, 1000.0), 1);
  ASSERT_EQ(data.openTrial(1), 1);
  ASSERT_EQ(data.saveTrialFiles(), 1);
  ASSERT_EQ(data.getMDTrial(0), nullptr) << "trial 0 was written to its file and unloaded";
  ASSERT_EQ(data.openTrial(0), 1);
  expectWholeSpectrum(data.getMDTrial(0), 2, 0, 1000.0);
  EXPECT_EQ(boxes.count(), 0u);
}
