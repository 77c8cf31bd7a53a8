// The drawer's state, its data binding and the value-to-colour rules.
#include "display/spectrum/MEGSpctmDraw.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

#include <cmath>

// Turns spectral values into colours and keeps the drawer bound to the current dataset and trial.
// A rule is built once from the window, peak or standard limits together with the ramps, then
// applied value by value: each branch measures the distance from a limit, scales it to the ramp
// length, and the clamp here makes it an index. refresh() must succeed before spectrumTrial() can
// return anything, because it sets the trial pointer that the lookup reads.
int SpctmColourRule::clampIndex(double scaled, int length) {
  if (length <= 0 || std::isnan(scaled)) return 0;
  const double a = std::fabs(scaled);
  if (a >= static_cast<double>(length)) return length - 1;
  return static_cast<int>(a);
}

COLORREF SpctmColourRule::operator()(double v) const {
  const SpctmRamps& r = ramps;
  switch (kind) {
    case windowStandard:
    case windowCutExtra: {
      if (std::isnan(v)) return r.single[0];
      // Both bounds count as outside, so low == high catches every number and the scaling below is
      // not reached. Inside, low -1, high 1 and length 256 put v = 0 at 256 / 2 * 1 = 128.
      if (v <= low || v >= high) {
        if (kind == windowCutExtra) return r.single[cutEntry];
        return v <= low ? r.single[0] : r.single[r.length - 1];
      }
      return r.single[clampIndex(r.length / span * (v - low), r.length)];
    }
    case peak: {
      // The scaled value is negative here; clampIndex takes its magnitude. With low -1, lowSpan 1
      // and pairLength 128, v = -1.5 gives -64 and so entry 64. NaN fails both comparisons and
      // ends at negative[0].
      if (v < low && v < split) return r.negative[clampIndex(r.pairLength / lowSpan * (v - low), r.pairLength)];
      if (v > high && v > split) return r.positive[clampIndex(r.pairLength / highSpan * (v - high), r.pairLength)];
      return r.negative[0];
    }
    case standardAbsolute: {
      const double a = std::fabs(v);
      if (std::isnan(a) || a <= low) return r.single[0];
      if (a >= high) return r.single[r.length - 1];
      return r.single[clampIndex(r.length / span * (a - low), r.length)];
    }
    case standardPolarity: {
      if (std::isnan(v)) return r.negative[0];
      // Zero takes the positive ramp; values within the threshold keep the first colour of their
      // own sign.
      const DWORD* ramp = v < 0 ? r.negative : r.positive;
      const double a = std::fabs(v);
      if (a <= low) return ramp[0];
      if (a >= high) return ramp[r.pairLength - 1];
      return ramp[clampIndex(r.pairLength / span * (a - low), r.pairLength)];
    }
  }
  return r.single[0];
}

CMEGSpctmDraw::CMEGSpctmDraw() = default;

CMEGSpctmDraw::~CMEGSpctmDraw() {
  m_dataSets = nullptr;
  m_crntData = nullptr;
  m_crntTrial = nullptr;
  delete m_font;
  m_font = nullptr;
}

int CMEGSpctmDraw::refresh() {
  if (m_dataSets) m_crntData = m_dataSets->getSessionData(-1);
  if (!m_crntData) return 0;
  m_crntTrial = m_crntData->getTrialqv(-1);
  return m_crntTrial ? 1 : 0;
}

int CMEGSpctmDraw::setDrawMEGData(CArrayMEDataSetqv* dataSets) {
  m_dataSets = dataSets;
  return refresh();
}

int CMEGSpctmDraw::updateMEGData() { return refresh(); }

// Callers rely on the positive counts: they clamp indexes to count - 1, which needs at least one
// point.
CSpctmTrialqv* CMEGSpctmDraw::spectrumTrial(int spectralClass) const {
  if (!m_crntTrial) return nullptr;
  CSpctmTrialqv* s = m_crntTrial->getSpctmTrial(false, spectralClass);
  if (!s || s->getTrialSpctmTimePt() <= 0 || s->getTrialSpctmFreqPt() <= 0) return nullptr;
  return s;
}

SpctmRamps spctmRamps(const CADRindex2Colorqv& m, int colorCount) { return m.getContourRamps(colorCount); }

SpctmRamps CMEGSpctmDraw::ramps() const { return spctmRamps(*this, m_colorCount); }

SpctmColourRule CMEGSpctmDraw::windowRule(bool mapCut) const {
  SpctmColourRule rule;
  rule.ramps = ramps();
  rule.kind = m_viewMode == 1 ? SpctmColourRule::windowCutExtra : SpctmColourRule::windowStandard;
  rule.low = m_windowMin;
  rule.high = m_windowMax;
  rule.span = m_windowMax - m_windowMin;
  if (rule.span == 0) rule.span = 1;
  const int middle = static_cast<int>(rule.ramps.length * 0.5);
  rule.cutEntry = mapCut ? middle - 1 : middle;
  return rule;
}

SpctmColourRule CMEGSpctmDraw::peakRule(bool zeroSplit) const {
  SpctmColourRule rule;
  rule.ramps = ramps();
  rule.kind = SpctmColourRule::peak;
  rule.low = m_windowMin;
  rule.high = m_windowMax;
  rule.lowSpan = std::fabs(m_peakMin - m_windowMin);
  // A window edge lying on the peak would divide by zero; the tiny span sends practically any
  // value beyond it to the ramp's end.
  if (rule.lowSpan == 0) rule.lowSpan = 1e-7;
  rule.highSpan = std::fabs(m_peakMax - m_windowMax);
  if (rule.highSpan == 0) rule.highSpan = 1e-7;
  // A value must be outside the window and on its own side of the split to leave negative[0].
  // Peaks of -2 and 4 split at 1.
  rule.split = (zeroSplit || m_viewMode == 2) ? 0.0 : (m_peakMax + m_peakMin) / 2;
  return rule;
}

SpctmColourRule CMEGSpctmDraw::standardRule(bool polarity) const {
  SpctmColourRule rule;
  rule.ramps = ramps();
  rule.kind = polarity ? SpctmColourRule::standardPolarity : SpctmColourRule::standardAbsolute;
  rule.low = m_stdThreshold;
  rule.high = m_stdMax;
  rule.span = m_stdMax - m_stdThreshold;
  if (rule.span == 0) rule.span = 1e-7;
  return rule;
}

// The standard display takes precedence, so m_viewMode counts only when m_stdDisplay is 0.
SpctmColourRule CMEGSpctmDraw::displayRule(bool mapCut, bool zeroSplit) const {
  if (m_stdDisplay) return standardRule(m_polarity != 0);
  if (m_viewMode == 0 || m_viewMode == 1) return windowRule(mapCut);
  return peakRule(zeroSplit);
}
