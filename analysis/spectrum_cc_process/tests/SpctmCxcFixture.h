// Trials whose channels hold complex spectra of class 0 given as interleaved (re, im) values
// [channel][t][f][2], with the trial spectrum of the same grid.
#pragma once

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

namespace spctmcxctest {

inline void setSpectrum(CMDTrialqv& trial, int channel, INT64 T, INT64 F, const double* interleaved,
                        bool magnitude = false) {
  CSpctmChnlqv* s = trial.getChannel(channel)->getSpctmChnl(true, 0);
  s->m_timePt = T;
  s->m_freqPt = F;
  for (int k = 0; k < 3; ++k) {
    delete[] s->m_pSpctm[k];
    s->m_pSpctm[k] = nullptr;
  }
  s->m_pSpctm[0] = CSpctmChnl::newPlane(T, F, false);
  s->m_pSpctm[1] = CSpctmChnl::newPlane(T, F, false);
  if (magnitude) s->m_pSpctm[2] = CSpctmChnl::newPlane(T, F, false);
  for (INT64 k = 0; k < T * F; ++k) {
    s->m_pSpctm[0][k] = interleaved[2 * k];
    s->m_pSpctm[1][k] = interleaved[2 * k + 1];
    if (magnitude) s->m_pSpctm[2][k] = std::hypot(interleaved[2 * k], interleaved[2 * k + 1]);
  }
}

// A trial of `channels` channels, each with the spectrum at coefficients + c T F 2.
inline std::unique_ptr<CMDTrialqv> makeTrial(int channels, INT64 T, INT64 F, const double* coefficients,
                                             bool magnitude = false) {
  auto trial = std::make_unique<CMDTrialqv>();
  EXPECT_EQ(trial->allocateChannels(channels), 1);
  for (int c = 0; c < channels; ++c) setSpectrum(*trial, c, T, F, coefficients + c * T * F * 2, magnitude);
  CSpctmTrialqv* s = trial->getSpctmTrial(true, 0);
  s->m_timePt = T;
  s->m_freqPt = F;
  s->m_chnlCount = channels;
  s->m_selTimeEnd = T - 1;
  s->m_selFreqEnd = F - 1;
  return trial;
}

// Channel `channel` of class 0 gets re(t, f) and im(t, f) of value(channel, t, f).
template <class Fn>
inline void setSpectrumOf(CMDTrialqv& trial, int channel, INT64 T, INT64 F, Fn value) {
  std::vector<double> v(static_cast<size_t>(T * F * 2));
  for (INT64 t = 0; t < T; ++t)
    for (INT64 f = 0; f < F; ++f) {
      const std::complex<double> z = value(channel, t, f);
      v[static_cast<size_t>((t * F + f) * 2)] = z.real();
      v[static_cast<size_t>((t * F + f) * 2 + 1)] = z.imag();
    }
  setSpectrum(trial, channel, T, F, v.data());
}

// The trial spectrum of class 0 on a T x F grid for `channels` channels.
inline void setTrialGrid(CMDTrialqv& trial, int channels, INT64 T, INT64 F) {
  CSpctmTrialqv* s = trial.getSpctmTrial(true, 0);
  s->m_timePt = T;
  s->m_freqPt = F;
  s->m_chnlCount = channels;
  s->m_selTimeEnd = T - 1;
  s->m_selFreqEnd = F - 1;
}

inline CSpctmTrlCCDataqv* recordOf(CMDTrialqv& trial, int cls) {
  CMEGSpctmCCDataFaceqv* face = trial.getTrlSpctmCCDataFace(0);
  return face ? face->getCCSpctmTrlData4Class(false, cls) : nullptr;
}

}  // namespace spctmcxctest
