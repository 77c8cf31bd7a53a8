// The computed-field records and the beamformer work space.
#include "source/solver_core/basic/SrcSnsBcm.h"

#include <new>

// The member defaults (null array, count 0) are set before the body runs, so the assignment starts
// from an empty record and has no old array to free.
CFISrcSnsBcm::CFISrcSnsBcm(const CFISrcSnsBcm& other) { *this = other; }

CFISrcSnsBcm& CFISrcSnsBcm::operator=(const CFISrcSnsBcm& other) {
  if (this == &other) return *this;
  source = other.source;
  inVolume = other.inVolume;
  srcTag1 = other.srcTag1;
  srcTag2 = other.srcTag2;
  if (other.snsBcm == nullptr || other.numSns <= 0) {
    cleanSnsBcm();
    return *this;
  }
  // An array of equal length is overwritten in place. Otherwise the old one goes first, which also
  // sets numSns to 0, so a failed allocation leaves an empty record with the source fields already
  // copied.
  if (snsBcm == nullptr || numSns != other.numSns) {
    cleanSnsBcm();
    snsBcm = new (std::nothrow) CFISnsBcm[static_cast<size_t>(other.numSns)];
    if (snsBcm == nullptr) return *this;
  }
  for (int64_t i = 0; i < other.numSns; ++i) snsBcm[i] = other.snsBcm[i];
  numSns = other.numSns;
  return *this;
}

CFISrcSnsBcm::~CFISrcSnsBcm() { cleanSnsBcm(); }

int CFISrcSnsBcm::checkInitSnsBcm(int64_t n) {
  if (snsBcm != nullptr && numSns != n) cleanSnsBcm();
  if (n <= 0) return 0;
  if (snsBcm == nullptr) {
    if (static_cast<uint64_t>(n) > SIZE_MAX / sizeof(CFISnsBcm)) return 0;
    snsBcm = new (std::nothrow) CFISnsBcm[static_cast<size_t>(n)];
    if (snsBcm == nullptr) return 0;
  }
  numSns = n;
  return 1;
}

// Sensor ids and pair signs stay; an array reused by checkInitSnsBcm keeps old values until this
// runs.
int CFISrcSnsBcm::resetAllSnsBcmp2V(double v) {
  if (snsBcm == nullptr) return 0;
  for (int64_t i = 0; i < numSns; ++i) snsBcm[i].bcmp = v;
  return 1;
}

int CFISrcSnsBcm::copySrcInfo(const CFISrcSnsBcm* other) {
  if (other == nullptr) return 0;
  source = other->source;
  inVolume = other->inVolume;
  srcTag1 = other->srcTag1;
  srcTag2 = other->srcTag2;
  return 1;
}

int CFISrcSnsBcm::cleanSnsBcm() {
  // Deleting null does nothing, and the reset pointer lets the destructor follow an explicit call
  // without a double free.
  delete[] snsBcm;
  snsBcm = nullptr;
  numSns = 0;
  return 1;
}

int CBFDatax::initDataSpace(int64_t nSns, int64_t nCmp) {
  cleanData();
  if (nSns <= 0 || nCmp < 1 || nCmp > 3) return 0;
  m[0].checkInit(nCmp, nSns, true);
  m[1].checkInit(nCmp, nCmp, true);
  m[2].checkInit(nCmp, nCmp, true);
  m[3].checkInit(nCmp, nCmp, true);
  m[4].checkInit(nSns, nCmp, true);
  m[5].checkInit(nCmp, nSns, true);
  return 1;
}

int CBFDatax::cleanData() {
  // By reference, since a copy would leave the member's data held.
  for (CMMatrix2Dqv& matrix : m) matrix.cleanMatrixData();
  return 1;
}
