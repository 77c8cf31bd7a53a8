// The recording and transform set-ups of the analyser tests.
#include "analysis/time_frequency/tests/TfaFixture.h"

#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"
#include "analysis/time_frequency/MEGTimFreqAnalyzGabor.h"
#include "core/markers/MarkerData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/trial/MDTrialqv.h"

#include <cmath>
#include <cstdint>

namespace tfatest {

namespace {

// splitmix64 outputs as doubles in [0, 1) (the generator of make_fourier_goldens.py).
double uniform(uint64_t seed, uint64_t k) {
  // The value depends on seed and k alone, with no state carried between calls, so draws can be
  // made in any order. The unsigned arithmetic wraps modulo 2^64, which the mixing relies on.
  uint64_t z = seed + (k + 1) * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z = z ^ (z >> 31);
  // Keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 - 2^-53
  // and 1 is not reached.
  return static_cast<double>(z >> 11) * 0x1p-53;
}

}  // namespace

std::vector<double> recordOf(int trial, int channel, INT64 samples) {
  std::vector<double> x(static_cast<size_t>(samples));
  // Seeds differ between trials as long as channel stays below 10: trial 1 channel 2 gives 109,
  // but trial 0 channel 10 and trial 1 channel 0 would both give 107 and share their noise.
  const uint64_t seed = 97 + 10 * trial + channel;
  double sum = 0;
  for (INT64 s = 0; s < samples; ++s) {
    const double t = static_cast<double>(s) / kRate;
    // The phase of this burst moves by 1.3 rad per trial, while the 45 Hz burst below keeps its
    // phase and changes only in amplitude, so averaging over trials treats the two differently.
    double v = (1 + 0.3 * channel) * std::exp(-std::pow((t - 1.45) / 0.12, 2)) *
               std::sin(2 * M_PI * 25 * t + 0.7 * channel + 1.3 * trial);
    v += (0.8 + 0.2 * trial) * std::exp(-std::pow((t - 1.65) / 0.08, 2)) * std::sin(2 * M_PI * 45 * t + 0.4 * channel);
    v += 0.5 * std::exp(-std::pow((t - 0.5) / 0.1, 2)) * std::sin(2 * M_PI * 30 * t + channel);
    // Four draws per sample: sample s takes 4s to 4s + 3, so no draw is used twice. Their sum less
    // 2 lies in [-2, 2), which bounds the noise to about 0.8 either way.
    const uint64_t k = 4 * static_cast<uint64_t>(s);
    v += 0.4 * (((uniform(seed, k) + uniform(seed, k + 1)) + uniform(seed, k + 2)) + uniform(seed, k + 3) - 2.0);
    x[s] = v;
    sum += v;
  }
  // The mean is that of the requested length, so a 400-sample record differs from the start of a
  // 2000-sample one by a constant.
  const double mean = sum / static_cast<double>(samples);
  for (double& v : x) v -= mean;
  return x;
}

TfaDataset::TfaDataset(const DatasetShape& shape) : m_shape(shape) {
  m_doc.SetPathName(m_dir.file("Run1.meg"), false);
  m_data = new CMEGDataqv();
  m_list.addNewData(m_data);
  m_list.setCurrentSession(0);
  // EXPECT is used throughout because ASSERT returns from the function and cannot be used in a
  // constructor; a failed step is reported and the set-up goes on.
  EXPECT_EQ(m_data->setDocument(&m_doc, true), 1);
  CMEGRecordInfoqvProqv* info = m_data->getMEGRecordInfoqv();
  info->sampleRate = kRate;
  info->orgSampleRate = kRate;
  info->samplesPerTrial = shape.samples;
  // With two recorded trials the result trial has index 2. Its channels get buffers of the same
  // length, but no samples are written to them here.
  const int trials = shape.trials + (shape.resultTrial ? 1 : 0);
  for (int t = 0; t < trials; ++t) {
    auto* trial = new CMDTrialqv();
    EXPECT_EQ(trial->allocateChannels(shape.channels), 1);
    for (int c = 0; c < shape.channels; ++c) {
      CMDChannelqv* ch = trial->getChannel(c);
      EXPECT_EQ(ch->initData(shape.samples, true), 1);
      if (t < shape.trials) {
        const std::vector<double> x =
            shape.samplesOf ? shape.samplesOf(t, c, shape.samples) : recordOf(t, c, shape.samples);
        // Copies all that samplesOf returned, so it must not return more than shape.samples
        // values.
        std::copy(x.begin(), x.end(), ch->getDataWave());
      }
      // A types list shorter than the channel count leaves the remaining channels at 101.
      ch->setChannelType(static_cast<size_t>(c) < shape.types.size() ? shape.types[c] : 101);
      CString name;
      name.Format("M%d", c);
      ch->setChannelName(name, false);
      ch->setChannelName(name, true);
    }
    EXPECT_EQ(m_data->addTrial(trial, t < shape.trials ? 0 : 1), 1);
  }
  std::vector<int> ones(static_cast<size_t>(shape.channels), 1);
  EXPECT_EQ(m_data->setChannelFlags(shape.channels, ones.data(), ones.data(), ones.data(), nullptr), 1);
  EXPECT_NE(m_data->getTrialqv(0), nullptr);
}

CMDTrialqv* TfaDataset::trial(int i) const { return m_data->getTrialqv(i); }

bool prepareMorlet(CMEGTimFreqAnalyzCWTqv& a, INT64 n, int mode, INT64 bins, double low, double high, INT64 bands,
                   double sigma) {
  CCwtData01CMorletqv* w = a.cwtInit(0);
  if (!w) return false;
  w->m_sigma = sigma;
  w->m_sigmaX = 2 * sigma;
  // The chain stops at the first step that fails. Its order matters: the advanced settings go in
  // before the kernel is computed, and the buffers come last.
  return w->defaultFreqScal4DataSzSrFb(n, kRate, bands) && w->checkKernelParam(kRate, low, high, bands, 0, 0, false) &&
         w->checkDataSzAcmSpctm4Kernel(n, bins, mode, false) && a.checkSetAdvSet2Cwt() && w->_initKernel() &&
         w->_computeKernel() && w->checkInitSpctmBuffer() && w->initTimeDataBuffer();
}

bool prepareGabor(CMEGTimFreqAnalyzGaborqv& a, INT64 n, double low, double high, INT64 bands, INT64 border,
                  int windowKind, int mode, INT64 bins) {
  CGaborTransformqv* g = a.getGaborT(1);
  if (!g) return false;
  // These settings are made before the check and the kernel computation, so the kernel does not
  // depend on what the analyser held before.
  g->m_windowKind = windowKind;
  g->m_knlShiftDcenter = 0;
  g->m_knlNormalize = 0;
  g->m_tau = 1;
  if (!g->checkGabor4QV(kRate, low, high, bands, border, n, mode, bins, false)) return false;
  return a.checkSetAdvSet2Gb() && g->_computeKernel() && g->checkInitGbSpctmBuffer() && g->checkInitGbTimeData();
}

CSpctmChnlqv* spectrumOf(CMDTrialqv* trial, int c, int layer) {
  CMDChannelqv* ch = trial ? trial->getChannel(c) : nullptr;
  return ch ? ch->getSpctmChnl(false, layer) : nullptr;
}

std::unique_ptr<CMarkerDataqv> marksAt(const std::vector<std::pair<int, INT64>>& marks) {
  auto out = std::make_unique<CMarkerDataqv>();
  for (const auto& [trial, pos] : marks) out->addClassifyTrial(trial, 0, pos, pos, kRate, 0);
  return out;
}

std::vector<double> planeOf(CMDTrialqv* trial, int c, int layer, int part) {
  CSpctmChnlqv* s = spectrumOf(trial, c, layer);
  // An empty result also stands for a missing plane, so a test should check for it before
  // comparing two planes, as two empty ones are equal.
  if (!s || !s->m_pSpctm[part]) return {};
  // Values lie row by row in time, with band b of row j at j * m_freqPt + b. Being a copy, the
  // result outlasts later changes to the spectrum.
  return std::vector<double>(s->m_pSpctm[part], s->m_pSpctm[part] + s->m_timePt * s->m_freqPt);
}

}  // namespace tfatest
