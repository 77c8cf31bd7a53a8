#include "analysis/time_frequency/MEGTimFreqAnalyzCWT.h"

#include "analysis/time_frequency/tests/TfaFixture.h"
#include "analysis/time_frequency/tests/TfaGoldens.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

using cplx = std::complex<double>;
using tfatest::TfaDataset;

namespace {

cplx mneAt(const goldens::MorletCase& g, int trial, int channel, int pick, int band) {
  const size_t k = ((static_cast<size_t>(trial) * g.channels + channel) * g.count + pick) * g.bands + band;
  return {g.tfr[2 * k], g.tfr[2 * k + 1]};
}

cplx at(const CSpctmChnlqv* s, INT64 row, INT64 band) {
  return {s->m_pSpctm[0][row * s->m_freqPt + band], s->m_pSpctm[1][row * s->m_freqPt + band]};
}

// How far ours is from one constant multiple of MNE's: with k the least-squares complex factor,
// the largest |ours - k mne| over the largest |k mne|, so that the power ratio and the phase
// offset are constant to that fraction wherever the band has its power. factor is k.
struct Agreement {
  double deviation = 0;
  cplx factor;
};
Agreement agreement(const std::vector<cplx>& ours, const std::vector<cplx>& mne) {
  cplx cross = 0;
  double norm = 0, peak = 0, worst = 0;
  for (size_t i = 0; i < ours.size(); ++i) {
    cross += ours[i] * std::conj(mne[i]);
    norm += std::norm(mne[i]);
  }
  const cplx k = cross / norm;
  for (size_t i = 0; i < ours.size(); ++i) {
    peak = std::max(peak, std::abs(k * mne[i]));
    worst = std::max(worst, std::abs(ours[i] - k * mne[i]));
  }
  return {worst / peak, k};
}

}  // namespace

// Every band of the transform is MNE's wavelet transform of the record: on the test formula
// (two windows, the spectra of both trials and their average in the result trial, kernels
// zero-mean and normalised as the analyser makes them by default: one constant per band) and
// on two channels of a shared recording with their offsets and drifts (kernels plain and not
// normalised: the constant is 1 / (sqrt(0.5) |kernel|), as MNE normalises its wavelets, and
// nothing is fitted).
TEST(MorletAnalyser, SpectraAndTheirAverageAreMnesWaveletTransform) {
  for (int k = 0; k < goldens::kMorletCaseCount; ++k) {
    const goldens::MorletCase& g = goldens::kMorletCases[k];
    SCOPED_TRACE(g.name);
    tfatest::DatasetShape shape;
    shape.trials = g.trials;
    shape.channels = g.channels;
    shape.samples = g.samples;
    shape.resultTrial = true;
    if (g.input) {
      shape.samplesOf = [&g](int t, int c, INT64 n) {
        const double* from = g.input + (static_cast<INT64>(t) * g.channels + c) * g.samples;
        return std::vector<double>(from, from + n);
      };
    }
    TfaDataset d(shape);
    CMEGTimFreqAnalyzCWTqv a;
    a.datasetList = d.list();
    a.trialMode = 1;
    a.workTrialIndex = g.trials;
    a.discardWorkTrial = 0;
    a.activeStart = g.windows[0];
    a.activeEnd = g.windows[1];
    a.useControl = g.windowCount > 1 ? 1 : 0;
    if (a.useControl) {
      a.controlStart = g.windows[2];
      a.controlEnd = g.windows[3];
    }
    CCwtData01CMorletqv* w = a.cwtInit(0);
    ASSERT_NE(w, nullptr);
    w->m_knlShiftDcenter = g.zeroMean;
    w->m_knlNormalize = g.normalised;
    const INT64 n = a.activeEnd - a.activeStart + 1;
    ASSERT_TRUE(tfatest::prepareMorlet(a, n, 0, 0, g.low, g.high, g.bands, g.sigma));
    ASSERT_EQ(a.cwt4MEGDataset(), 1);
    EXPECT_EQ(a.computedTrials, g.trials);
    const INT64 row0 = w->m_border - 1;  // row r is centred on window sample row0 + r
    for (int band = 0; band < g.bands; ++band) {
      SCOPED_TRACE(testing::Message() << "band " << band);
      double norm = w->m_knlReal[band][0] * w->m_knlReal[band][0];
      for (INT64 t = 1; t < w->m_knlHalfSz; ++t)
        norm += 2 * (w->m_knlReal[band][t] * w->m_knlReal[band][t] + w->m_knlImag[band][t] * w->m_knlImag[band][t]);
      const double scale = 1 / (std::sqrt(0.5) * std::sqrt(norm));
      // Per window kind (active, control) each trial's spectra, then the average of the active ones.
      std::vector<cplx> ours[3], mne[3];
      // Opening a trial writes the loaded one to its file: one trial at a time.
      for (int t = 0; t <= g.trials; ++t) {
        CMDTrialqv* trial = d.trial(t);
        for (int m = 0; m < (t < g.trials ? g.windowCount : 1); ++m) {
          const int kind = t < g.trials ? m : 2;
          const INT64 start = g.windows[2 * m], end = g.windows[2 * m + 1];
          for (int c = 0; c < g.channels; ++c) {
            const CSpctmChnlqv* s = tfatest::spectrumOf(trial, c, m);
            ASSERT_NE(s, nullptr);
            for (int p = 0; p < g.count; ++p) {
              if (g.picks[p] < start || g.picks[p] > end) continue;
              ours[kind].push_back(at(s, g.picks[p] - start - row0, band));
              cplx want = 0;
              for (int u = 0; u < g.trials; ++u) want += mneAt(g, u, c, p, band);
              mne[kind].push_back(kind < 2 ? mneAt(g, t, c, p, band) : want / static_cast<double>(g.trials));
            }
          }
        }
      }
      for (int kind = 0; kind < 3; ++kind) {
        if (kind == 1 && g.windowCount < 2) continue;
        ASSERT_GT(ours[kind].size(), 20u) << kind;
        if (g.normalised) {
          const Agreement ag = agreement(ours[kind], mne[kind]);
          EXPECT_LE(ag.deviation, 1e-10) << "spectrum " << kind;
        } else {
          double worst = 0, peak = 0;
          for (size_t i = 0; i < ours[kind].size(); ++i) {
            worst = std::max(worst, std::abs(scale * ours[kind][i] - mne[kind][i]));
            peak = std::max(peak, std::abs(mne[kind][i]));
          }
          EXPECT_LE(worst, 1e-10 * peak) << "spectrum " << kind;
        }
      }
    }
  }
}
