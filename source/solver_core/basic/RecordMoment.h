// The source dipole of a voxel record with a moment given in the record's lead-field components,
// and the unit moment, that the MEG and EEG computed-field operators share (sensors or
// electrodes alike).
//
// Holder: CFISrcLfT<...> (numLf, srcDipole, frame.q); Source: its dipole (mom[3], kind).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace recordmoment {

// Each sensor's computed field of moment m through the record's lead field, into the record.
template <class H>
int fieldIntoRecord(H* record, const double* m) {
  if (record == nullptr || record->snsLf == nullptr || m == nullptr) return 0;
  for (int64_t i = 0; i < record->numSns; ++i) {
    double s = 0.0;
    for (int64_t j = 0; j < record->numLf; ++j) s += record->snsLf[i].getLf(j) * m[j];
    record->snsLf[i].bcmp = s;
  }
  return 1;
}

// For every sensor pair i < j (i ascending, then j): sum_k m[k] (LF_i[k] - LF_j[k]).
template <class H>
int pairDifferenceField(const H* record, const double* m, double* g) {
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

// B[i] = sum over sources s and components c < nCmp of LF[i][3 s + c] m[3 s + c].
inline int fieldOfSources(int64_t nSns, int64_t nSrc, int64_t nCmp, double** LF, const double* m, double* B) {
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

// The same with one lead-field matrix LF[s] (sensors x nCmp) and one moment m[s] per source.
inline int fieldOfSourceMatrices(int64_t nSns, int64_t nSrc, int64_t nCmp, double*** LF, double** m, double* B) {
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

// fieldOfSources scaled to the range of the measured b (each range including 0); 0 when the
// computed range is 0.
inline int fieldOfSourcesInRange(int64_t nSns, int64_t nSrc, int64_t nCmp, double** LF, const double* m,
                                 const double* b, double* B) {
  if (b == nullptr || !fieldOfSources(nSns, nSrc, nCmp, LF, m, B)) return 0;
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

// The record's source with moment m: one or three components taken as they are (the others
// 0), two as the combination of the record's two tangential directions; kind = the number of
// components. False (source untouched) for a record of no or more than three components.
template <class H, class Source>
bool sourceWithMoment(const H& record, const double* m, Source& source) {
  const int64_t nMnt = record.numLf;
  if (nMnt < 1 || nMnt > 3) return false;
  source = record.srcDipole;
  if (nMnt == 2) {
    for (int k = 0; k < 3; ++k) source.mom[k] = m[0] * record.frame.q[0][k] + m[1] * record.frame.q[1][k];
  } else {
    for (int k = 0; k < 3; ++k) source.mom[k] = k < nMnt ? m[k] : 0.0;
  }
  source.kind = static_cast<int>(nMnt);
  return true;
}

// The n components of m divided by their root mean square; false (m untouched) when that is 0.
inline bool toUnitRms(int64_t n, double* m) {
  double sum = 0.0;
  for (int64_t j = 0; j < n; ++j) sum += m[j] * m[j];
  const double r = std::sqrt(sum / static_cast<double>(n));
  if (!(r > 0.0)) return false;
  for (int64_t j = 0; j < n; ++j) m[j] /= r;
  return true;
}

}  // namespace recordmoment
