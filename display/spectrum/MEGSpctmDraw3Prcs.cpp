// Window moves, the animation step and the range fit.
#include "display/spectrum/MEGSpctmDraw3Prcs.h"

#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Index arithmetic on values that may have been set to anything: kept far from the ends of
// the integer range first, so that no sum overflows.
INT64 tame(INT64 v) { return std::clamp<INT64>(v, -(INT64(1) << 50), INT64(1) << 50); }
}  // namespace

// Relies on spectrumTrial giving positive counts, which keeps both clamp ranges valid. With 100
// time points, begin 95 and a move of 10 stop at 99.
int CMEGSpctmDraw3Prcs::mouseMoveSpctm(int dTime, int dFreq, int spectralClass) {
  if (dTime == 0 && dFreq == 0) return 0;
  if (!refresh()) return 0;
  CSpctmTrialqv* s = spectrumTrial(spectralClass);
  if (!s) return 0;
  const INT64 nt = s->getTrialSpctmTimePt(), nf = s->getTrialSpctmFreqPt();
  m_beginTimeIdx = std::clamp<INT64>(tame(m_beginTimeIdx) + dTime, 0, nt - 1);
  m_beginFreqIdx = std::clamp<INT64>(tame(m_beginFreqIdx) + dFreq, 0, nf - 1);
  return 1;
}

int CMEGSpctmDraw3Prcs::animateSpctm(INT64 timeStep, INT64 freqStep, int spectralClass, int applyToTrial) {
  if (timeStep <= 0 || freqStep <= 0) return 0;
  if (!refresh()) return 0;
  CSpctmTrialqv* s = spectrumTrial(spectralClass);
  if (!s) return 0;
  const INT64 nt = s->getTrialSpctmTimePt(), nf = s->getTrialSpctmFreqPt();
  // The widths are taken before the begin moves, since the ends are rebuilt from them: begin 10,
  // end 19 and a step of 5 give 15 and 24.
  const INT64 wt = tame(m_endTimeIdx) - tame(m_beginTimeIdx);
  const INT64 wf = tame(m_endFreqIdx) - tame(m_beginFreqIdx);
  m_beginTimeIdx = tame(m_beginTimeIdx) + tame(timeStep);
  // Frequency advances only when time runs off its end, so the animation sweeps all times at one
  // frequency begin before going on to the next.
  if (m_beginTimeIdx >= nt) {
    m_beginTimeIdx = 0;
    m_beginFreqIdx = tame(m_beginFreqIdx) + tame(freqStep);
    if (m_beginFreqIdx >= nf) m_beginFreqIdx = 0;
  }
  m_endTimeIdx = std::clamp<INT64>(m_beginTimeIdx + wt, 0, nt - 1);
  m_endFreqIdx = std::clamp<INT64>(tame(m_beginFreqIdx) + wf, 0, nf - 1);
  if (applyToTrial) {
    s->setTrialSpctmSelectTime(m_beginTimeIdx, m_endTimeIdx);
    s->setTrialSpctmSelectFreq(m_beginFreqIdx, m_endFreqIdx);
  }
  return 1;
}

// The data is time-major, nf values per time point. One point takes one pixel, time going right
// from left and frequency going up from bottom, and the box edges are inclusive: left 0 and right
// 9 cover 10 time points.
int CMEGSpctmDraw3Prcs::autoFitStdViewRng4CrntShowPro(int left, int bottom, int right, int top, CSpctmChnlqv* chnl,
                                                      int, int component) {
  if (!chnl) return 0;
  INT64 nt = 0, nf = 0;
  const double* data = chnl->getSpctmDataPtr(component, &nt, &nf);
  if (!data || m_beginTimeIdx >= nt) return 0;
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  bool seen = false;
  const INT64 t0 = tame(m_beginTimeIdx), f0 = tame(m_beginFreqIdx);
  // A negative begin starts the loop at point 0 but keeps its offset: with t0 = -3, point 0 falls
  // on left + 3.
  for (INT64 t = std::max<INT64>(t0, 0); t < nt && left + (t - t0) <= right; ++t) {
    for (INT64 f = std::max<INT64>(f0, 0); f < nf && bottom - (f - f0) >= top; ++f) {
      const double a = std::fabs(data[t * nf + f]);
      if (std::isnan(a)) continue;
      lo = std::min(lo, a);
      hi = std::max(hi, a);
      seen = true;
    }
  }
  // When every visited value is NaN, or none is visited, the limits keep their former values.
  if (!seen) return 0;
  m_stdThreshold = lo;
  m_peakMin = lo;
  m_peakMax = hi;
  // For lo 2 and hi 10 this gives 6; the standard rules then show magnitudes from 6 up in the
  // ramp's last colour.
  m_stdMax = lo + (hi - lo) / 2;
  return 1;
}
