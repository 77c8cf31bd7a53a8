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
#include <memory>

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

inline CSpctmTrlCCDataqv* recordOf(CMDTrialqv& trial, int cls) {
  CMEGSpctmCCDataFaceqv* face = trial.getTrlSpctmCCDataFace(0);
  return face ? face->getCCSpctmTrlData4Class(false, cls) : nullptr;
}

}  // namespace spctmcxctest
