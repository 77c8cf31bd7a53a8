// The per-voxel inverse operators of the four types over any lead-field holder (MEG sensors or
// EEG electrodes): preparation into the holder's own slots and application to a measured
// vector. The MEG and EEG operator chains both call these, so they compute alike.
//
// Holder: CFISrcLfT<...> (numSns, numLf, snsLf[i].getLf(k), the invLf, svd, lu and qr slots).
#pragma once

#include "source/solver_core/basic/MInverse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace recordinverse {

template <class H>
bool ready(const H* r) {
  return r != nullptr && r->snsLf != nullptr && r->numSns > 0 && r->numLf > 0;
}

// The record's lead field into L (nSns x nMnt).
template <class H>
bool copyLeadField(const H& r, CMMatrix2Dqv& L) {
  if (L.checkInit(r.numSns, r.numLf, false) == nullptr) return false;
  for (int64_t i = 0; i < r.numSns; ++i)
    for (int64_t k = 0; k < r.numLf; ++k) L[i][k] = r.snsLf[i].getLf(k);
  return true;
}

inline bool allZero(const CMMatrix2Dqv& M) {
  for (int64_t i = 0; i < M.m_nRows; ++i)
    for (int64_t j = 0; j < M.m_nCols; ++j)
      if (M[i][j] != 0.0) return false;
  return true;
}

// |d_j| at or below max(m, n) eps max|d| counts as zero, as the algebra library decides rank.
inline bool negligiblePivot(const double* d, int64_t count, int64_t m, int64_t n) {
  double largest = 0.0;
  for (int64_t j = 0; j < count; ++j) largest = std::max(largest, std::fabs(d[j]));
  const double cut = static_cast<double>(std::max(m, n)) * std::numeric_limits<double>::epsilon() * largest;
  for (int64_t j = 0; j < count; ++j)
    if (!(std::fabs(d[j]) > cut)) return true;
  return false;
}

// H (nMnt x nSns) = the inverse of the lead field (pseudo-inverse unless square).
template <class H>
int directPrepare(CMInverse& inv, H* record) {
  if (!ready(record)) return 0;
  CMMatrix2Dqv& L = inv.m_mtx[0];
  CMMatrix2Dqv& T = inv.m_mtx[3];
  if (!copyLeadField(*record, L) || allZero(L)) return 0;
  const int ok = record->numSns != record->numLf ? inv.m_matrix.getInvsMtrxMNA2B(&L, &T, false)
                                                  : inv.m_matrix.getInvsMtrxMMA2B(&L, &T, false);
  if (!ok || allZero(T)) return 0;
  if (record->invLf == nullptr) {
    record->invLf = new (std::nothrow) CMMatrix2Dqv;
    if (record->invLf == nullptr) return 0;
  }
  return inv.m_matrix.transposeMatrixA2B(&T, record->invLf);
}

template <class H>
int directApply(const H* record, const double* b, double* m) {
  if (record == nullptr || b == nullptr || m == nullptr || record->invLf == nullptr) return 0;
  const CMMatrix2Dqv& Hm = *record->invLf;
  if (Hm.getDataPP() == nullptr || Hm.m_nRows != record->numLf || Hm.m_nCols != record->numSns) return 0;
  for (int64_t i = 0; i < Hm.m_nRows; ++i) {
    double s = 0.0;
    for (int64_t k = 0; k < Hm.m_nCols; ++k) s += Hm[i][k] * b[k];
    m[i] = s;
  }
  return 1;
}

// The relative cut of the operator applied to a decomposed d (values below cut x largest
// become 0); false, d marked not decomposed, when no value is positive.
inline bool cutSingularValues(const CMInverse& inv, CDataSvdqv& d) {
  d.findSpanNoise();
  d.m_decomposed = 1;
  const double largest = d.m_n > 0 ? CMMathBasic::maxElement1D(d.m_S, d.m_n) : 0.0;
  if (!(largest > 0.0)) {
    d.m_decomposed = 0;
    return false;
  }
  const double cut = inv.m_faceSvd.m_truncation;
  for (int64_t i = 0; i < d.m_n; ++i)
    if (d.m_S[i] / largest < cut) d.m_S[i] = 0.0;
  return true;
}

// The record's SVD with the facade's relative cut (values below cut x largest become 0).
template <class H>
int svdPrepare(CMInverse& inv, H* record) {
  if (!ready(record) || record->numSns < record->numLf) return 0;
  const int64_t n = record->numLf;
  if (!record->setleadfield2SVDu()) return 0;
  CDataSvdqv& d = *record->svd;
  int r = inv.m_faceSvd.svd01DataSvd(&d);
  if (r == 0 && n == 1) {
    // One column: its norm and direction are the decomposition.
    double norm = 0.0;
    for (int64_t i = 0; i < d.m_m; ++i) norm += d.m_U[i][0] * d.m_U[i][0];
    norm = std::sqrt(norm);
    if (norm > 0.0 && std::isfinite(norm)) {
      for (int64_t i = 0; i < d.m_m; ++i) d.m_U[i][0] /= norm;
      d.m_S[0] = norm;
      d.m_V[0][0] = 1.0;
      r = 1;
    }
  }
  if (r == 0 || r >= 100) {
    if (d.m_S != nullptr) std::fill(d.m_S, d.m_S + std::min(n, d.m_n), 0.0);
    d.m_decomposed = 0;
    return 0;
  }
  return cutSingularValues(inv, d) ? 1 : 0;
}

// m = V diag(1/w) U^T b over the kept values; m zeroed and 0 without a valid SVD.
template <class H>
int svdApply(const H* record, const double* b, double* m) {
  if (record == nullptr || m == nullptr) return 0;
  const int64_t nMnt = record->numLf;
  const CDataSvdqv* d = record->svd;
  if (b == nullptr || d == nullptr || d->m_decomposed == 0 || d->m_m != record->numSns || d->m_n != nMnt) {
    std::fill(m, m + std::max<int64_t>(nMnt, 0), 0.0);
    return 0;
  }
  std::fill(m, m + nMnt, 0.0);
  for (int64_t k = 0; k < nMnt; ++k) {
    if (d->m_S[k] == 0.0) continue;
    double c = 0.0;
    for (int64_t i = 0; i < d->m_m; ++i) c += d->m_U[i][k] * b[i];
    c /= d->m_S[k];
    for (int64_t j = 0; j < nMnt; ++j) m[j] += d->m_V[j][k] * c;
  }
  return 1;
}

// x = V diag(1/w) U^T g over the kept values of a decomposed d (m_m values of g, m_n of x).
inline void svdBacksolve(const CDataSvdqv& d, const double* g, double* x) {
  std::fill(x, x + d.m_n, 0.0);
  for (int64_t k = 0; k < d.m_n; ++k) {
    if (d.m_S[k] == 0.0) continue;
    double c = 0.0;
    for (int64_t i = 0; i < d.m_m; ++i) c += d.m_U[i][k] * g[i];
    c /= d.m_S[k];
    for (int64_t j = 0; j < d.m_n; ++j) x[j] += d.m_V[j][k] * c;
  }
}

// The SVD of the sensor-pair differences of the record's lead field (sensor i minus sensor j
// for i < j, i ascending, then j: n (n - 1) / 2 rows) in the record's SVD data, with the
// operator's cut. 0 for fewer pair rows than components or a failing decomposition.
template <class H>
int svdPairPrepare(CMInverse& inv, H* record) {
  if (!ready(record)) return 0;
  const int64_t n = record->numSns, nMnt = record->numLf;
  const int64_t pairs = n * (n - 1) / 2;
  if (pairs < nMnt) return 0;
  CDataSvdqv* d = record->initSrcSvdData(pairs, nMnt);
  if (d == nullptr) return 0;
  int64_t row = 0;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = i + 1; j < n; ++j, ++row)
      for (int64_t k = 0; k < nMnt; ++k) d->m_U[row][k] = record->snsLf[i].getLf(k) - record->snsLf[j].getLf(k);
  d->m_decomposed = 0;
  const int r = inv.m_faceSvd.svd01DataSvd(d);
  if (r == 0 || r >= 100) {
    std::fill(d->m_S, d->m_S + d->m_n, 0.0);
    return 0;
  }
  return cutSingularValues(inv, *d) ? 1 : 0;
}

// The moment from the same differences of the measured b; m zeroed and 0 without a pair SVD.
template <class H>
int svdPairApply(const H* record, const double* b, double* m) {
  if (record == nullptr || m == nullptr) return 0;
  const int64_t n = record->numSns, nMnt = record->numLf;
  const CDataSvdqv* d = record->svd;
  if (b == nullptr || d == nullptr || d->m_decomposed == 0 || d->m_m != n * (n - 1) / 2 || d->m_n != nMnt) {
    std::fill(m, m + std::max<int64_t>(nMnt, 0), 0.0);
    return 0;
  }
  std::vector<double> g;
  try {
    g.resize(static_cast<size_t>(d->m_m));
  } catch (const std::bad_alloc&) {
    std::fill(m, m + nMnt, 0.0);
    return 0;
  }
  size_t row = 0;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = i + 1; j < n; ++j) g[row++] = b[i] - b[j];
  svdBacksolve(*d, g.data(), m);
  return 1;
}

// The SVD of a block of measured data (nSns rows of nTim samples) in the operator's own SVD
// data, with its cut: of the block itself when it has no more samples than sensors, else of its
// transpose (the decomposition's rows then count the samples). 0 for a failing decomposition.
inline int svdDataPrepare(CMInverse& inv, int64_t nSns, int64_t nTim, double** data) {
  if (nSns <= 0 || nTim <= 0 || data == nullptr) return 0;
  const bool transposed = nTim > nSns;
  CDataSvdqv& d = inv.m_dataSvd;
  d.m_decomposed = 0;
  if (!d.checkInitDataMN(transposed ? nTim : nSns, transposed ? nSns : nTim)) return 0;
  for (int64_t s = 0; s < nSns; ++s)
    for (int64_t t = 0; t < nTim; ++t) (transposed ? d.m_U[t][s] : d.m_U[s][t]) = data[s][t];
  d.m_nSensors = nSns;
  const int r = inv.m_faceSvd.svd01DataSvd(&d);
  if (r == 0 || r >= 100) {
    std::fill(d.m_S, d.m_S + d.m_n, 0.0);
    return 0;
  }
  return cutSingularValues(inv, d) ? 1 : 0;
}

// For each lead-field component k of the record, the combination x of the data's samples that
// reproduces it in the least-squares sense (D x = l_k over the kept values of the data SVD):
// m[k nTim + t]. 0 (m untouched) without a data SVD of the record's sensors.
template <class H>
int svdDataApply(const CMInverse& inv, const H* record, double* m) {
  const CDataSvdqv& d = inv.m_dataSvd;
  if (!ready(record) || m == nullptr || d.m_decomposed == 0 || d.m_nSensors != record->numSns) return 0;
  const int64_t nSns = record->numSns;
  const bool transposed = d.m_m != nSns;  // D^T = U W V^T: D = V W U^T
  const int64_t nTim = transposed ? d.m_m : d.m_n;
  std::vector<double> l(static_cast<size_t>(nSns));
  for (int64_t k = 0; k < record->numLf; ++k) {
    for (int64_t s = 0; s < nSns; ++s) l[static_cast<size_t>(s)] = record->snsLf[s].getLf(k);
    double* x = m + k * nTim;
    if (!transposed) {
      svdBacksolve(d, l.data(), x);
      continue;
    }
    std::fill(x, x + nTim, 0.0);
    for (int64_t q = 0; q < d.m_n; ++q) {
      if (d.m_S[q] == 0.0) continue;
      double c = 0.0;
      for (int64_t s = 0; s < nSns; ++s) c += d.m_V[s][q] * l[static_cast<size_t>(s)];
      c /= d.m_S[q];
      for (int64_t t = 0; t < nTim; ++t) x[t] += d.m_U[t][q] * c;
    }
  }
  return 1;
}

// QR into the record's QR slot; 0 for a rank-deficient lead field.
template <class H>
int qrPrepare(CMInverse& inv, H* record) {
  if (!ready(record) || record->numSns < record->numLf) return 0;
  if (record->qr == nullptr) {
    record->qr = new (std::nothrow) CDataQRqv;
    if (record->qr == nullptr) return 0;
  }
  CDataQRqv& d = *record->qr;
  if (!d.checkInit(record->numSns, record->numLf)) return 0;
  for (int64_t i = 0; i < record->numSns; ++i)
    for (int64_t k = 0; k < record->numLf; ++k) d.m_QR[i][k] = record->snsLf[i].getLf(k);
  d.m_nReady = 0;
  if (!inv.m_qr.qrd(&d)) return 0;
  if (negligiblePivot(d.m_Rdiag, d.m_nCols, d.m_nRows, d.m_nCols)) {
    d.m_nReady = 0;
    return 0;
  }
  return 1;
}

template <class H>
int qrApply(CMInverse& inv, H* record, const double* b, double* m) {
  if (record == nullptr || m == nullptr) return 0;
  const int64_t nMnt = record->numLf;
  if (b == nullptr || record->qr == nullptr || record->qr->m_nReady == 0 || record->qr->m_nRows != record->numSns) {
    std::fill(m, m + std::max<int64_t>(nMnt, 0), 0.0);
    return 0;
  }
  inv.m_vct[0].setData(const_cast<double*>(b), record->numSns);
  inv.m_vct[1].setData(m, nMnt);
  const int ok = inv.m_qr.solveQR(record->qr, nullptr, nullptr, &inv.m_vct[0], &inv.m_vct[1]);
  inv.m_vct[0].deRefData();
  inv.m_vct[1].deRefData();
  if (!ok) std::fill(m, m + nMnt, 0.0);
  return ok ? 1 : 0;
}

// LU of a square lead field; a lead field that is not square goes to QR (least squares).
template <class H>
int luPrepare(CMInverse& inv, H* record) {
  if (!ready(record)) return 0;
  if (record->numSns != record->numLf) return qrPrepare(inv, record);
  if (record->lu == nullptr) {
    record->lu = new (std::nothrow) CDataLUqv;
    if (record->lu == nullptr) return 0;
  }
  CDataLUqv& d = *record->lu;
  if (!d.checkInit(record->numSns, record->numLf)) return 0;
  for (int64_t i = 0; i < record->numSns; ++i)
    for (int64_t k = 0; k < record->numLf; ++k) d.m_LU[i][k] = record->snsLf[i].getLf(k);
  d.m_nReady = 0;
  if (!inv.m_lu.lud(&d)) return 0;
  std::vector<double> pivots(static_cast<size_t>(d.m_nCols));
  for (int64_t j = 0; j < d.m_nCols; ++j) pivots[static_cast<size_t>(j)] = d.m_LU[j][j];
  if (negligiblePivot(pivots.data(), d.m_nCols, d.m_nRows, d.m_nCols)) {
    d.m_nReady = 0;
    return 0;
  }
  return 1;
}

template <class H>
int luApply(CMInverse& inv, H* record, const double* b, double* m) {
  if (record == nullptr || m == nullptr) return 0;
  if (record->numSns != record->numLf) return qrApply(inv, record, b, m);
  const int64_t nMnt = record->numLf;
  if (b == nullptr || record->lu == nullptr || record->lu->m_nReady == 0 || record->lu->m_nRows != record->numSns) {
    std::fill(m, m + std::max<int64_t>(nMnt, 0), 0.0);
    return 0;
  }
  inv.m_vct[0].setData(const_cast<double*>(b), record->numSns);
  inv.m_vct[1].setData(m, nMnt);
  const int ok = inv.m_lu.solveLU(record->lu, nullptr, nullptr, &inv.m_vct[0], &inv.m_vct[1]);
  inv.m_vct[0].deRefData();
  inv.m_vct[1].deRefData();
  if (!ok) std::fill(m, m + nMnt, 0.0);
  return ok ? 1 : 0;
}

}  // namespace recordinverse
