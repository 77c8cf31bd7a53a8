// The operations of the lead-field holder template; included by the two libraries that
// instantiate it.
#pragma once

#include "source/common_forward_leadfield/Leadfield.h"
#include "source/common_forward_leadfield/OptionalCopy.h"

#include "dsp/algebra/DataSvd.h"
#include "dsp/algebra/LUDecomp.h"
#include "dsp/algebra/QRDecomp.h"
#include "outside/matrix/Matrix2D.h"

#include <limits>
#include <new>

// Manages the memory of one source's holder: its records, the single block holding their values,
// and the optional decompositions. makeRecords builds records and block together, and both
// initSnsLfx and assignment rely on it; they set numSns and numLf themselves once it has
// succeeded. Cleaning the records leaves those counts standing, so a null snsLf is the sign that
// no records exist.
template <class Dipole, class Record>
CFISrcLfT<Dipole, Record>::CFISrcLfT(const CFISrcLfT& other) {
  *this = other;
}

template <class Dipole, class Record>
CFISrcLfT<Dipole, Record>::~CFISrcLfT() {
  cleanAll();
}

template <class Dipole, class Record>
bool CFISrcLfT<Dipole, Record>::makeRecords(int64_t nSns, int64_t nLf) {
  cleanSnsLfx();
  // The two divisions test, without overflowing, that nSns * nLf * 8 still fits in int64_t.
  if (nSns <= 0 || nLf <= 0 || nSns > std::numeric_limits<int64_t>::max() / 8 / nLf) return false;
  snsLf = new (std::nothrow) Record[static_cast<size_t>(nSns)];
  lfBlock.reset(new (std::nothrow) double[static_cast<size_t>(nSns * nLf)]);
  if (snsLf == nullptr || lfBlock == nullptr) {
    cleanSnsLfx();
    return false;
  }
  // Record j gets the nLf values from j * nLf on: with 3 components, record 2 starts at value 6.
  // borrowLf also zeroes them, which the plain new above does not.
  for (int64_t j = 0; j < nSns; ++j) snsLf[j].borrowLf(lfBlock.get() + j * nLf, nLf);
  return true;
}

template <class Dipole, class Record>
CFISrcLfT<Dipole, Record>& CFISrcLfT<Dipole, Record>::operator=(const CFISrcLfT& other) {
  if (this == &other) return *this;
  frame = other.frame;
  srcDipole = other.srcDipole;
  inUse = other.inUse;
  coordState = other.coordState;
  unitState = other.unitState;
  if (other.snsLf != nullptr && other.numSns > 0) {
    if (snsLf == nullptr || numSns != other.numSns || numLf != other.numLf) {
      if (!makeRecords(other.numSns, other.numLf)) return *this;
    }
    // Both sides have equal lengths here, so each record copies into its part of lfBlock and
    // allocates nothing.
    for (int64_t j = 0; j < other.numSns; ++j) snsLf[j] = other.snsLf[j];
  } else {
    cleanSnsLfx();
  }
  // Set only now because the size comparison above needs the old counts.
  numSns = other.numSns;
  numLf = other.numLf;
  if (!fwdlf::copyOptional(svd, other.svd)) return *this;
  if (!fwdlf::copyOptional(invLf, other.invLf)) return *this;
  if (!fwdlf::copyOptional(lu, other.lu)) return *this;
  fwdlf::copyOptional(qr, other.qr);
  return *this;
}

template <class Dipole, class Record>
int CFISrcLfT<Dipole, Record>::cleanSnsLfx() {
  // The records go before the block, so none outlives the values it points to.
  delete[] snsLf;
  snsLf = nullptr;
  lfBlock.reset();
  return 1;
}

template <class Dipole, class Record>
int CFISrcLfT<Dipole, Record>::cleanSvdata() {
  return fwdlf::freeOptional(svd);
}

template <class Dipole, class Record>
int CFISrcLfT<Dipole, Record>::cleanInvLfDat() {
  return fwdlf::freeOptional(invLf);
}

template <class Dipole, class Record>
int CFISrcLfT<Dipole, Record>::cleanLUDat() {
  return fwdlf::freeOptional(lu);
}

template <class Dipole, class Record>
int CFISrcLfT<Dipole, Record>::cleanQRDat() {
  return fwdlf::freeOptional(qr);
}

template <class Dipole, class Record>
int CFISrcLfT<Dipole, Record>::cleanAll() {
  cleanSnsLfx();
  cleanSvdata();
  cleanInvLfDat();
  cleanLUDat();
  cleanQRDat();
  return 1;
}

template <class Dipole, class Record>
int CFISrcLfT<Dipole, Record>::resetFlagModes() {
  frame = R3Q3x3();
  srcDipole = Dipole{};
  inUse = 1;
  // The cleared dipole counts as system frame and millimetres, so the next conversion of the
  // holder will act on it.
  coordState = unitState = 0;
  return 1;
}

// Old records and SVD data are dropped before the counts are checked, so a refused call still
// empties the holder. The inverse, LU and QR data are not touched.
template <class Dipole, class Record>
int CFISrcLfT<Dipole, Record>::initSnsLfx(int64_t nSns, int64_t nLf) {
  cleanSnsLfx();
  cleanSvdata();
  resetFlagModes();
  if (nSns <= 0 || nLf <= 0) return 0;
  if (!makeRecords(nSns, nLf)) return 0;
  numSns = nSns;
  numLf = nLf;
  return 1;
}

template <class Dipole, class Record>
CDataSvdqv* CFISrcLfT<Dipole, Record>::initSrcSvdData(int64_t m, int64_t n) {
  if (m == -1) m = numSns;
  if (n == -1) n = numLf;
  if (svd == nullptr) svd = new (std::nothrow) CDataSvdqv;
  // When sizing fails the SVD object stays with the holder, and a later call tries it again.
  if (svd == nullptr || !svd->checkInitDataMN(m, n)) return nullptr;
  return svd;
}

template <class Dipole, class Record>
int CFISrcLfT<Dipole, Record>::setleadfield2SVDu() {
  if (snsLf == nullptr || numSns <= 0 || numLf <= 0) return 0;
  if (svd == nullptr) svd = new (std::nothrow) CDataSvdqv;
  if (svd == nullptr || !svd->checkInitDataMN(numSns, numLf)) return 0;
  for (int64_t j = 0; j < numSns; ++j) {
    // Rows are sensors and columns are components.
    for (int64_t k = 0; k < numLf; ++k) svd->m_U[j][k] = snsLf[j].getLf(k);
  }
  // The singular values no longer match the input. computVB2LfID3 refuses the data until they are
  // decomposed again.
  svd->m_decomposed = 0;
  return 1;
}

template <class Dipole, class Record>
int CFISrcLfT<Dipole, Record>::resetAllSnsLf2V(double v) {
  if (numSns < 0 || snsLf == nullptr) return 0;
  for (int64_t j = 0; j < numSns; ++j) {
    for (int64_t k = 0; k < snsLf[j].numLf; ++k) snsLf[j].lf[k] = v;
  }
  return 1;
}

template <class Dipole, class Record>
int CFISrcLfT<Dipole, Record>::resetAllSnsBcmp2V(double v) {
  if (numSns < 0 || snsLf == nullptr) return 0;
  for (int64_t j = 0; j < numSns; ++j) snsLf[j].bcmp = v;
  return 1;
}

// The two states travel with the dipole because the store's conversions decide by them; a
// converted position marked 0 would be converted again.
template <class Dipole, class Record>
int CFISrcLfT<Dipole, Record>::copySrcInfo(const CFISrcLfT* from) {
  if (from == nullptr) return 0;
  frame = from->frame;
  srcDipole = from->srcDipole;
  inUse = from->inUse;
  coordState = from->coordState;
  unitState = from->unitState;
  return 1;
}

template <class Dipole, class Record>
int CFISrcLfT<Dipole, Record>::checkSnsLf(int64_t nSns, int64_t nLf) const {
  return snsLf != nullptr && nSns == numSns && nLf == numLf ? 1 : 0;
}

template <class Dipole, class Record>
int CFISrcLfT<Dipole, Record>::computSrcLfStength() {
  if (numSns < 0 || snsLf == nullptr) return 0;
  for (int64_t j = 0; j < numSns; ++j) snsLf[j].computLfStength();
  return 1;
}
