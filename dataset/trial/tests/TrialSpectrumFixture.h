// Small trials with hand-set channel spectra, trial spectra and summed spectra for the tests of
// the trial's spectrum layers.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "dataset/channel/MDChannelqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

namespace trialspctm {

using Values = std::vector<double>;

// Time-major values v(t, f) of an nt x nf plane.
template <class Fn>
Values grid(INT64 nt, INT64 nf, Fn v) {
  Values out;
  for (INT64 t = 0; t < nt; ++t) {
    for (INT64 f = 0; f < nf; ++f) out.push_back(v(t, f));
  }
  return out;
}

// Channel `index` gets a spectrum of `kind` (made when missing) whose plane holds `values`.
inline CSpctmChnlqv* setChannelPlane(CMDTrialqv& t, int index, int kind, int plane, INT64 nt,
                                     INT64 nf, const Values& values) {
  CSpctmChnlqv* s = t.getChannel(index)->getSpctmChnl(true, kind);
  s->m_timePt = nt;
  s->m_freqPt = nf;
  delete[] s->m_pSpctm[plane];
  s->m_pSpctm[plane] = CSpctmChnl::newPlane(nt, nf, false);
  std::copy(values.begin(), values.end(), s->m_pSpctm[plane]);
  return s;
}

// The values of a channel spectrum's plane; empty when there is none.
inline Values channelPlane(CMDTrialqv& t, int index, int kind, int plane) {
  const CSpctmChnlqv* s = t.getChannel(index)->getSpctmChnl(false, kind);
  if (!s) return {};
  INT64 nt = 0, nf = 0;
  const double* p = s->getSpctmDataPtr(plane, &nt, &nf);
  return p ? Values(p, p + nt * nf) : Values{};
}

// The trial spectrum of `kind` with an nt x nf grid and the whole grid selected.
inline CSpctmTrialqv* setTrialSpectrum(CMDTrialqv& t, int kind, INT64 nt, INT64 nf) {
  CSpctmTrialqv* s = t.getSpctmTrial(true, kind);
  s->m_timePt = nt;
  s->m_freqPt = nf;
  s->m_selTimeBegin = 0;
  s->m_selTimeEnd = nt - 1;
  s->m_selFreqBegin = 0;
  s->m_selFreqEnd = nf - 1;
  return s;
}

// The summed array `array` (CSumChnlSpctmData::kMin ...) of a plane, on the trial spectrum's grid.
inline void setSummed(CSpctmTrialqv* s, int plane, int array, const Values& values) {
  CSumChnlSpctmDataqv* sum = s->getSumChnlSpctmData(plane);
  sum->checkInit(s->m_timePt, s->m_freqPt);
  std::copy(values.begin(), values.end(), sum->m_pPlane[array]);
}

// Keeps only the given summed arrays of a plane; the others are freed.
inline void keepSummed(CSpctmTrialqv* s, int plane, std::initializer_list<int> kept) {
  CSumChnlSpctmDataqv* sum = s->getSumChnlSpctmData(plane);
  for (int k = 0; k < CSumChnlSpctmData::kPlaneCount; ++k) {
    if (std::find(kept.begin(), kept.end(), k) != kept.end()) continue;
    delete[] sum->m_pPlane[k];
    sum->m_pPlane[k] = nullptr;
  }
}

}  // namespace trialspctm
