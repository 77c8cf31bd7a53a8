// Computed fields from moments: lead-field sums, pair differences, the forward model.
#include "source/solver_core/meg/MMomToBcmp.h"

#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/basic/RecordMoment.h"

#include <algorithm>
#include <cmath>

CMMomToBcmp::CMMomToBcmp(const CMMomToBcmp& other)
    : CMForwardqv(other), m_nValue(other.m_nValue), m_source(other.m_source) {}

CMMomToBcmp& CMMomToBcmp::operator=(const CMMomToBcmp& other) {
  if (this == &other) return *this;
  CMForwardqv::operator=(other);
  m_nValue = other.m_nValue;
  m_source = other.m_source;
  return *this;
}

int CMMomToBcmp02Mom_Lfd::getBcmp4MomLfd01(const CFISrcSnsLf* record, const double* m, double* B) const {
  if (record == nullptr || record->snsLf == nullptr || m == nullptr || B == nullptr) return 0;
  for (int64_t i = 0; i < record->numSns; ++i) {
    // The sensor's values read in place; components it lacks count as 0.
    const CFISnsLf& r = record->snsLf[i];
    const int64_t n = r.lf != nullptr ? std::min(record->numLf, r.numLf) : 0;
    double s = 0.0;
    for (int64_t j = 0; j < n; ++j) s += r.lf[j] * m[j];
    B[i] = s;
  }
  return 1;
}

int CMMomToBcmp02Mom_Lfd::getBcmp4MomLfd01X(CFISrcSnsLf* record, const double* m) const {
  if (record == nullptr || record->snsLf == nullptr || m == nullptr) return 0;
  for (int64_t i = 0; i < record->numSns; ++i) {
    double s = 0.0;
    for (int64_t j = 0; j < record->numLf; ++j) s += record->snsLf[i].getLf(j) * m[j];
    record->snsLf[i].bcmp = s;
  }
  return 1;
}

int CMMomToBcmp02Mom_Lfd::getBcmpGrd4MomLfd01(const CFISrcSnsLf* record, const double* m, double* g) const {
  if (record == nullptr || record->snsLf == nullptr || m == nullptr || g == nullptr) return 0;
  int64_t out = 0;
  for (int64_t i = 0; i < record->numSns; ++i) {
    for (int64_t j = i + 1; j < record->numSns; ++j) {
      double s = 0.0;
      for (int64_t k = 0; k < record->numLf; ++k) s += m[k] * (record->snsLf[i].getLf(k) - record->snsLf[j].getLf(k));
      g[out++] = s;
    }
  }
  return 1;
}

int CMMomToBcmp02Mom_Lfd::getBcmp4MomLfd02(int64_t nSns, int64_t nSrc, int64_t nCmp, double** LF, const double* m,
                                           double* B) const {
  if (nSrc <= 0 || nSns <= 0 || nCmp < 1 || nCmp > 3 || LF == nullptr || m == nullptr || B == nullptr) return 0;
  for (int64_t i = 0; i < nSns; ++i) {
    double s = 0.0;
    for (int64_t src = 0; src < nSrc; ++src) {
      for (int64_t c = 0; c < nCmp; ++c) s += LF[i][3 * src + c] * m[3 * src + c];
    }
    B[i] = s;
  }
  return 1;
}

int CMMomToBcmp02Mom_Lfd::getBcmp4MomLfd03(int64_t nSns, int64_t nSrc, int64_t nCmp, double*** LF, double** m,
                                           double* B) const {
  if (nSrc <= 0 || nSns <= 0 || nCmp < 1 || LF == nullptr || m == nullptr || B == nullptr) return 0;
  for (int64_t i = 0; i < nSns; ++i) {
    double s = 0.0;
    for (int64_t src = 0; src < nSrc; ++src) {
      for (int64_t c = 0; c < nCmp; ++c) s += LF[src][i][c] * m[src][c];
    }
    B[i] = s;
  }
  return 1;
}

int CMMomToBcmp02Mom_Lfd::getBcmp4MomLfdBmea01(int64_t nSns, int64_t nSrc, int64_t nCmp, double** LF,
                                               const double* m, const double* b, double* B) const {
  if (b == nullptr || !getBcmp4MomLfd02(nSns, nSrc, nCmp, LF, m, B)) return 0;
  double bmax = 0.0, bmin = 0.0, fmax = 0.0, fmin = 0.0;
  for (int64_t i = 0; i < nSns; ++i) {
    bmax = std::max(bmax, b[i]);
    bmin = std::min(bmin, b[i]);
    fmax = std::max(fmax, B[i]);
    fmin = std::min(fmin, B[i]);
  }
  if (fmax - fmin == 0.0) return 0;
  const double scale = (bmax - bmin) / (fmax - fmin);
  for (int64_t i = 0; i < nSns; ++i) B[i] *= scale;
  return 1;
}

int CMMomToBcmp03MomFwd::getBcmp4MomFwd01(CMDataForwardqv* fwd, CFISrcSnsLf* record, const double* m, double* B) {
  if (record == nullptr || record->snsLf == nullptr || m == nullptr || B == nullptr) return 0;
  if (!recordmoment::sourceWithMoment(*record, m, m_source)) return 0;
  if (!dewarSrcMom2Bcmp(fwd, &m_source, record)) return 0;
  for (int64_t i = 0; i < record->numSns; ++i) B[i] = record->snsLf[i].bcmp;
  return 1;
}

int CMMomToBcmp06MomUnit::getBcmp4MomUnitLfd01(const CFISrcSnsLf* record, double* m, double* B) const {
  if (record == nullptr || m == nullptr || B == nullptr || record->numLf <= 0) return 0;
  if (!recordmoment::toUnitRms(record->numLf, m)) return 0;
  return getBcmp4MomLfd01(record, m, B);
}
