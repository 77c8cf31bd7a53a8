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

cplx mneAt(const goldens::MorletCase& g, int trial, int channel, int pick) {
  const size_t k = (static_cast<size_t>(trial) * 3 + channel) * g.count + pick;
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

// Two trials of three channels, the active window in the second second and the control window in
// the first, each trial's spectra kept and their average in the result trial: at every frequency
// of the golden, where the transform's kernel ends where MNE's wavelet ends, A, C and the average
// are MNE's transform times one constant per frequency.
TEST(MorletAnalyser, SpectraAndTheirAverageAreMnesWaveletTransformUpToAConstantPerFrequency) {
  for (int k = 0; k < goldens::kMorletCaseCount; ++k) {
    const goldens::MorletCase& g = goldens::kMorletCases[k];
    SCOPED_TRACE(testing::Message() << g.freq << " Hz");
    TfaDataset d({.resultTrial = true});
    CMEGTimFreqAnalyzCWTqv a;
    a.datasetList = d.list();
    a.trialMode = 1;
    a.workTrialIndex = 2;
    a.discardWorkTrial = 0;
    a.useControl = 1;
    a.activeStart = 1000;
    a.activeEnd = 1999;
    a.controlStart = 0;
    a.controlEnd = 999;
    ASSERT_TRUE(tfatest::prepareMorlet(a, 1000, 0, 0, g.low, g.freq, 2, g.sigma));
    ASSERT_EQ(a.cwtData->m_knlHalfSz, g.halfSize);
    ASSERT_EQ(a.cwt4MEGDataset(), 1);
    EXPECT_EQ(a.computedTrials, 2);
    const INT64 row0 = a.cwtData->m_border - 1;  // row r is centred on window sample row0 + r
    std::vector<cplx> ours[3], mne[3];  // A, C, the average of A
    // Opening a trial writes the loaded one to its file: one trial at a time.
    for (int t = 0; t < 3; ++t) {
      CMDTrialqv* trial = d.trial(t);
      for (int m = t < 2 ? 0 : 2; m < (t < 2 ? 2 : 3); ++m) {
        const INT64 start = m == 1 ? a.controlStart : a.activeStart;
        for (int c = 0; c < 3; ++c) {
          const CSpctmChnlqv* s = tfatest::spectrumOf(trial, c, m == 1 ? 1 : 0);
          ASSERT_NE(s, nullptr);
          for (int p = 0; p < g.count; ++p) {
            if (g.picks[p] < start || g.picks[p] >= start + 1000) continue;
            ours[m].push_back(at(s, g.picks[p] - start - row0, 1));
            mne[m].push_back(m < 2 ? mneAt(g, t, c, p) : 0.5 * (mneAt(g, 0, c, p) + mneAt(g, 1, c, p)));
          }
        }
      }
    }
    for (int m = 0; m < 3; ++m) {
      ASSERT_GT(ours[m].size(), 50u);
      const Agreement ag = agreement(ours[m], mne[m]);
      EXPECT_LE(ag.deviation, 1e-6) << "spectrum " << m;
    }
  }
}
