// Computed fields from moments: lead-field sums, pair differences, the forward model.
#include "source/solver_core/meg/MMomToBcmp.h"

#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/basic/RecordMoment.h"

#include <algorithm>
#include <cmath>

// Turns a source moment into the field at the sensors by several routes. The lead-field sum is
// written out here; the in-place, pairwise and multi-source forms are delegated to recordmoment.
// The forward-model route builds a source in m_source, runs the model on the record and copies the
// record's fields out, and the unit-moment route normalises m before using the plain sum. Copies
// carry the base, m_nValue and m_source but not m_work.
CMMomToBcmp::CMMomToBcmp(const CMMomToBcmp& other)
    : CMForwardqv(other), m_nValue(other.m_nValue), m_source(other.m_source) {}

// m_work is neither copied nor cleared, so the target keeps its own work vector.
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
    // The shorter of the two counts bounds the sum: with numLf 3 and a sensor holding 2 values,
    // two products are added. A null lf gives n = 0 and so B[i] = 0.
    const int64_t n = r.lf != nullptr ? std::min(record->numLf, r.numLf) : 0;
    double s = 0.0;
    for (int64_t j = 0; j < n; ++j) s += r.lf[j] * m[j];
    B[i] = s;
  }
  return 1;
}

int CMMomToBcmp02Mom_Lfd::getBcmp4MomLfd01X(CFISrcSnsLf* record, const double* m) const {
  return recordmoment::fieldIntoRecord(record, m);
}

int CMMomToBcmp02Mom_Lfd::getBcmpGrd4MomLfd01(const CFISrcSnsLf* record, const double* m, double* g) const {
  return recordmoment::pairDifferenceField(record, m, g);
}

int CMMomToBcmp02Mom_Lfd::getBcmp4MomLfd02(int64_t nSns, int64_t nSrc, int64_t nCmp, double** LF, const double* m,
                                           double* B) const {
  return recordmoment::fieldOfSources(nSns, nSrc, nCmp, LF, m, B);
}

int CMMomToBcmp02Mom_Lfd::getBcmp4MomLfd03(int64_t nSns, int64_t nSrc, int64_t nCmp, double*** LF, double** m,
                                           double* B) const {
  return recordmoment::fieldOfSourceMatrices(nSns, nSrc, nCmp, LF, m, B);
}

int CMMomToBcmp02Mom_Lfd::getBcmp4MomLfdBmea01(int64_t nSns, int64_t nSrc, int64_t nCmp, double** LF,
                                               const double* m, const double* b, double* B) const {
  return recordmoment::fieldOfSourcesInRange(nSns, nSrc, nCmp, LF, m, b, B);
}

int CMMomToBcmp03MomFwd::getBcmp4MomFwd01(CMDataForwardqv* fwd, CFISrcSnsLf* record, const double* m, double* B) {
  if (record == nullptr || record->snsLf == nullptr || m == nullptr || B == nullptr) return 0;
  // m_source is rewritten by each call and stays set afterwards, so two threads must not share one
  // object here.
  if (!recordmoment::sourceWithMoment(*record, m, m_source)) return 0;
  if (!dewarSrcMom2Bcmp(fwd, &m_source, record)) return 0;
  // B is filled only after the model has succeeded; the earlier returns leave it as it was.
  for (int64_t i = 0; i < record->numSns; ++i) B[i] = record->snsLf[i].bcmp;
  return 1;
}

int CMMomToBcmp06MomUnit::getBcmp4MomUnitLfd01(const CFISrcSnsLf* record, double* m, double* B) const {
  if (record == nullptr || m == nullptr || B == nullptr || record->numLf <= 0) return 0;
  // Must precede the sum, which reads the scaled m. For m = (3, 0, 4) the divisor is sqrt(25/3) =
  // 2.887, giving (1.039, 0, 1.386).
  if (!recordmoment::toUnitRms(record->numLf, m)) return 0;
  return getBcmp4MomLfd01(record, m, B);
}
