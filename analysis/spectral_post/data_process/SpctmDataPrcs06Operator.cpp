// Class operators, normalisations and the spatial offset removal of the spectral processing core.
#include "analysis/spectral_post/data_process/SpctmDataBasic.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/spectrum/SumChnlSpctmData.h"
#include "dataset/trial/MDTrialqv.h"

#include <vector>

namespace {

// The phase (part 3) is never combined or scaled.
constexpr int kValueParts = 3;

// Keeps a zero control weight from making the divisor zero in the divide operators.
double nonZeroWeight(double w) { return w == 0 ? 0.00001 : w; }

// Applies a type 0..2 combination against a reference value.
double combine(int type, double a, double wA, double m, double wR) {
  // m already carries the control weight. With a = 3, wA = 2, m = 1 and wR = 0.5, add gives 3.5,
  // subtract 2.5 and multiply 3. Divide never comes here; runOperator handles it itself.
  switch (type) {
    case 0: return (a * wA + m) * wR;
    case 1: return (a * wA - m) * wR;
    default: return a * wA * m * wR;
  }
}

}  // namespace

// Works in place on the shown channels, so a second call subtracts again from values already
// shifted. Two shown channels holding 4 and 8 have the mean 6; with a divisor of 2 both lose 3 and
// become 1 and 5.
int CSpctmDataPrcs03Normalize::normalizeChannelSpctm(CMEGDataqv* dataset) {
  CMDTrialqv* trial = dataset ? dataset->getCurrentTrialPt() : nullptr;
  // A divisor of 0 would turn every value into an infinity or NaN.
  if (!trial || !trial->getSpctmTrial(false, m_layer) || m_meanDivisor == 0) return 0;
  // The planes are gathered first, so unequal grids are found before any value has changed.
  std::vector<double*> planes;
  INT64 nt = -1, nf = -1;
  int shown = 0;
  for (int c = 0; c < trial->getTotalChannel(); ++c) {
    if (!dataset->isShowChnl4Alltrials(c)) continue;
    ++shown;
    CMDChannelqv* channel = trial->getChannel(c);
    CSpctmChnlqv* s = channel ? channel->getSpctmChnl(false, m_layer) : nullptr;
    INT64 t = 0, f = 0;
    double* p = s ? s->getSpctmDataPtr(0, &t, &f) : nullptr;
    if (!p) continue;
    if (nt >= 0 && (t != nt || f != nf)) return 0;  // unequal grids cannot share a mean
    nt = t;
    nf = f;
    planes.push_back(p);
  }
  if (planes.empty()) return 1;
  for (INT64 k = 0; k < nt * nf; ++k) {
    double m = 0;
    // The mean of cell k must be complete before the subtraction below overwrites the values it is
    // made from.
    for (const double* p : planes) m += p[k] / shown;
    m /= m_meanDivisor;
    for (double* p : planes) p[k] -= m;
  }
  return 1;
}

int CSpctmDataPrcs03Normalize::normFreqSR(CMDTrialqv* trial, double rate, double weight) {
  // Written as negated comparisons so that a NaN rate or weight is refused as well.
  if (!(rate > 0) || !(weight > 0) || !trial) return 0;
  CSpctmTrialqv* header = trial->getSpctmTrial(false, m_layer);
  const int channels = trial->getTotalChannel();
  if (!header || channels <= 0 || header->m_freqPt <= 0 || header->m_timePt <= 0) return 0;
  const INT64 nt = header->m_timePt, nf = header->m_freqPt;
  // A channel on another grid than the trial's would be read and written past its end: refused
  // before anything changes.
  std::vector<CSpctmChnlqv*> spectra;
  for (int c = 0; c < channels; ++c) {
    CMDChannelqv* channel = trial->getChannel(c);
    CSpctmChnlqv* s = channel ? channel->getSpctmChnl(false, m_layer) : nullptr;
    if (!s) continue;
    if (s->m_timePt != nt || s->m_freqPt != nf) return 0;
    spectra.push_back(s);
  }
  std::vector<double> factor(static_cast<size_t>(nf));
  // Column frequencies are rebuilt from the trial's header, by ratio on a logarithmic axis and by
  // step on a linear one. From 2 with a step of 2, rate 200 and weight 50, the factors are 0.5, 1,
  // 1.5; with a ratio of 2 they are 0.5, 1, 2.
  double phi = header->m_freqLow;
  for (INT64 j = 0; j < nf; ++j) {
    factor[j] = phi / rate * weight;
    phi = header->m_logFreq ? phi * header->m_freqRatio : phi + header->m_freqStep;
  }
  for (CSpctmChnlqv* s : spectra) {
    // Real and imaginary parts take the same factor, so for a positive factor the angle between
    // them, and with it the phase, stays as it was.
    for (int part = 0; part < kValueParts; ++part) {
      double* p = s->getSpctmDataPtr(part);
      if (!p) continue;
      for (INT64 t = 0; t < nt; ++t) {
        for (INT64 j = 0; j < nf; ++j) p[t * nf + j] *= factor[j];
      }
    }
  }
  return 1;
}

// The weights stay in the object and apply to each later operator call until they are set again.
int CSpctmDataPrcs06Operator::setSpctralOperatorWt(double active, double control, double result) {
  m_weightA = nonZeroWeight(active);
  m_weightC = nonZeroWeight(control);
  m_weightR = nonZeroWeight(result);
  return 1;
}

int CSpctmDataPrcs06Operator::spctmOperatorA(CSpctmChnlqv* active, CSpctmChnlqv* control,
                                             CSpctmChnlqv* result, int type) {
  return runOperator('A', active, control, result, type);
}

int CSpctmDataPrcs06Operator::spctmOperatorB(CSpctmChnlqv* active, CSpctmChnlqv* control,
                                             CSpctmChnlqv* result, int type) {
  return runOperator('B', active, control, result, type);
}

int CSpctmDataPrcs06Operator::spctmOperatorC(CSpctmChnlqv* active, CSpctmChnlqv* control,
                                             CSpctmChnlqv* result, int type) {
  return runOperator('C', active, control, result, type);
}

// Shared body of the three operators, with the control's grid as reference. Each value or column
// is read before its result is written, so result may be the same spectrum as active or control.
int CSpctmDataPrcs06Operator::runOperator(char kind, CSpctmChnlqv* active, CSpctmChnlqv* control,
                                          CSpctmChnlqv* result, int type) {
  if (type < 0 || type > 3 || !active || !control || !result) return 0;
  const INT64 nt = control->m_timePt, nf = control->m_freqPt;
  // Kinds A and C average over the time rows and need at least one; B goes cell by cell and has
  // nothing to do on an empty grid.
  if (kind != 'B' && nt <= 0) return 0;
  if (kind == 'A' && nf <= 0) return 0;
  // The three spectra are addressed on one grid, so any other size is refused.
  if (active->m_timePt != nt || active->m_freqPt != nf || result->m_timePt != nt ||
      result->m_freqPt != nf)
    return 0;
  // Checked for all parts before the first write, so a missing result plane cannot leave real
  // combined and magnitude not. A part that active or control lacks needs no result plane, as it
  // is skipped below.
  for (int part = 0; part < kValueParts; ++part) {
    if (active->getSpctmDataPtr(part) && control->getSpctmDataPtr(part) &&
        !result->getSpctmDataPtr(part))
      return 0;
  }
  const double wA = m_weightA, wC = m_weightC, wR = m_weightR;
  for (int part = 0; part < kValueParts; ++part) {
    const double* a = active->getSpctmDataPtr(part);
    const double* c = control->getSpctmDataPtr(part);
    double* r = result->getSpctmDataPtr(part);
    if (!a || !c) continue;
    if (kind == 'B') {
      for (INT64 k = 0; k < nt * nf; ++k) {
        if (type == 3) {
          // A zero control value leaves the result cell as it was rather than storing an infinity.
          // Otherwise a = 6 with weight 1 over c = 2 with weight 1.5 gives 2.
          if (c[k] != 0) r[k] = a[k] * wA / (c[k] * wC);
        } else {
          r[k] = type == 0 ? c[k] * wC + a[k] * wA
                           : type == 1 ? a[k] * wA - c[k] * wC : a[k] * wA * c[k] * wC;
        }
      }
      continue;
    }
    for (INT64 f = 0; f < nf; ++f) {
      // Divide in operator C uses the plain time mean, exactly as in A; only types 0 to 2 separate
      // the signs.
      if (kind == 'A' || type == 3) {
        double m = 0;
        for (INT64 t = 0; t < nt; ++t) m += c[t * nf + f] * wC;
        m /= static_cast<double>(nt);
        for (INT64 t = 0; t < nt; ++t) {
          const INT64 k = t * nf + f;
          if (type == 3) {
            // A column whose control mean is 0 keeps its old result values.
            if (m != 0) r[k] = a[k] * wA / m * wR;
          } else {
            r[k] = combine(type, a[k], wA, m, wR);
          }
        }
        continue;
      }
      // Each sign's sum over half the rows doubles the mean of a one-signed column: each sign's
      // sum is divided by its own count (zero and NaN count as negative).
      double pos = 0, neg = 0;
      INT64 nPos = 0, nNeg = 0;
      for (INT64 t = 0; t < nt; ++t) {
        const double v = c[t * nf + f];
        if (v > 0) {
          pos += v * wC;
          ++nPos;
        } else {
          neg += v * wC;
          ++nNeg;
        }
      }
      // A sign that does not occur gets the mean 0 instead of 0 / 0. A control column of 2, 4, -3
      // with weight 1 gives p = 3 and n = -3.
      const double p = nPos ? pos / static_cast<double>(nPos) : 0;
      const double n = nNeg ? neg / static_cast<double>(nNeg) : 0;
      for (INT64 t = 0; t < nt; ++t) {
        const INT64 k = t * nf + f;
        // The active value's sign picks the mean: with p = 3, n = -3 and weights of 1, subtract
        // turns 5 into 2 and -5 into -2. An active value of 0 uses the negative mean.
        r[k] = combine(type, a[k], wA, a[k] > 0 ? p : n, wR);
      }
    }
  }
  return 1;
}

// Subtracts the means the trial already holds and computes none itself, so they must be up to date
// beforehand. The channel changes in place, and a repeated call with the same means subtracts them
// twice.
int CSpctmDataPrcs07TrlAllChnlPrcs::SpatialOffsetTrl_Chnl(CSpctmTrialqv* trial,
                                                          CSpctmChnlqv* channel) {
  if (!trial || !channel) return 0;
  const INT64 nt = channel->m_timePt, nf = channel->m_freqPt;
  // A pass of checks only: a wrong grid in a later part must be found before an earlier part has
  // been shifted.
  for (int part = 0; part < kValueParts; ++part) {
    CSumChnlSpctmDataqv* sum = trial->getSumChnlSpctmData(part);
    if (sum && sum->m_pPlane[CSumChnlSpctmData::kMean] && channel->getSpctmDataPtr(part) &&
        (sum->m_timePt != nt || sum->m_freqPt != nf))
      return 0;  // a mean on another grid would be read out of place
  }
  for (int part = 0; part < kValueParts; ++part) {
    CSumChnlSpctmDataqv* sum = trial->getSumChnlSpctmData(part);
    const double* mean = sum ? sum->m_pPlane[CSumChnlSpctmData::kMean] : nullptr;
    double* p = channel->getSpctmDataPtr(part);
    // A part without a mean or a plane is left alone, and the call still returns 1.
    if (!mean || !p) continue;
    for (INT64 k = 0; k < nt * nf; ++k) p[k] -= mean[k];
  }
  return 1;
}
