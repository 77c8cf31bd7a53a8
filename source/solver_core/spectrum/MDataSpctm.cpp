// The spectral records and data.
#include "source/solver_core/spectrum/MDataSpctm.h"

#include "dsp/algebra/DataSvd.h"
#include "dsp/algebra/LUDecomp.h"
#include "dsp/algebra/QRDecomp.h"
#include "outside/matrix/AryVctMtxBasic.h"
#include "outside/matrix/Matrix2D.h"
#include "source/common_forward_leadfield/Grid3D.h"
#include "source/common_forward_leadfield/OptionalCopy.h"

#include <new>

// Copies, frees, checks and steps through the spectral records and the stores that hold them. The
// per-sensor entries are empty types, so copying them means allocating the same number, while
// decompositions are duplicated one by one. The clean methods set their pointers to null, which
// lets them run again from cleanAll or a destructor. Freeing a record's entries leaves its counts
// as they were, so the size checks test the pointer too. The inverse store copies its time-domain
// base first and its spectral part second.
CFISrcSnsLfSpctm& CFISrcSnsLfSpctm::operator=(const CFISrcSnsLfSpctm& other) {
  if (this == &other) return *this;
  copySrcInfo(&other);
  if (other.snsLf != nullptr && other.numSns > 0) {
    if (snsLf == nullptr || numSns != other.numSns || numLf != other.numLf) {
      cleanSnsLfx();
      snsLf = new (std::nothrow) CFISnsLfSpctm[static_cast<size_t>(other.numSns)];
      if (snsLf == nullptr) return *this;
    }
  } else {
    cleanSnsLfx();
  }
  // The counts are taken over only now, because the test above compares the old ones to decide
  // whether the array can stay.
  numSns = other.numSns;
  numLf = other.numLf;
  size3 = other.size3;
  size4 = other.size4;
  // The chain stops at the first part that cannot be copied, and the later ones are then not
  // tried.
  if (!fwdlf::copyOptional(svd, other.svd) || !fwdlf::copyOptional(invLf, other.invLf) ||
      !fwdlf::copyOptional(lu, other.lu))
    return *this;
  fwdlf::copyOptional(qr, other.qr);
  return *this;
}

int CFISrcSnsLfSpctm::cleanSnsLfx() {
  delete[] snsLf;
  snsLf = nullptr;
  return 1;
}

int CFISrcSnsLfSpctm::cleanSvdata() { return fwdlf::freeOptional(svd); }

int CFISrcSnsLfSpctm::cleanInvLfDat() { return fwdlf::freeOptional(invLf); }

int CFISrcSnsLfSpctm::cleanLUDat() { return fwdlf::freeOptional(lu); }

int CFISrcSnsLfSpctm::cleanQRDat() { return fwdlf::freeOptional(qr); }

int CFISrcSnsLfSpctm::cleanAll() {
  cleanSnsLfx();
  cleanSvdata();
  cleanInvLfDat();
  cleanLUDat();
  return cleanQRDat();
}

// Only the source block and flags go back to their defaults; entries, counts and decompositions
// stay.
int CFISrcSnsLfSpctm::resetFlagModes() {
  info = CSpctmSrcInfo();
  inUse = 1;
  value1 = value2 = 0;
  return 1;
}

// Each -1 is replaced on its own: with 4 sensors and 3 components, (-1, 2) asks for 4 x 2. The
// record keeps ownership of the returned object.
CDataSvdqv* CFISrcSnsLfSpctm::initSrcSvdData(int64_t rows, int64_t columns) {
  if (rows == -1) rows = numSns;
  if (columns == -1) columns = numLf;
  if (svd == nullptr) svd = new (std::nothrow) CDataSvdqv;
  if (svd == nullptr || !svd->checkInitDataMN(rows, columns)) return nullptr;
  return svd;
}

int CFISrcSnsLfSpctm::setleadfield2SVDu() {
  if (snsLf == nullptr || numSns < 1 || numLf < 1) return 0;
  if (svd == nullptr) svd = new (std::nothrow) CDataSvdqv;
  if (svd == nullptr || !svd->checkInitDataMN(numSns, numLf)) return 0;
  // An SVD object that was already there may still carry the mark of an earlier decomposition.
  svd->m_decomposed = 0;
  return 1;
}

int CFISrcSnsLfSpctm::copySrcInfo(const CFISrcSnsLfSpctm* other) {
  if (other == nullptr) return 0;
  info = other->info;
  inUse = other->inUse;
  value1 = other->value1;
  value2 = other->value2;
  return 1;
}

bool CFISrcSnsLfSpctm::checkSnsLfSpctm(int64_t sensors, int64_t components, int64_t s3, int64_t s4) const {
  return snsLf != nullptr && sensors == numSns && components == numLf && s3 == size3 && s4 == size4;
}

CFISrcSnsBcmSpctm& CFISrcSnsBcmSpctm::operator=(const CFISrcSnsBcmSpctm& other) {
  if (this == &other) return *this;
  copySrcInfo(&other);
  // Entries are copied only if all three sizes are positive: a source of 5 x 0 x 9 leaves the
  // target without entries but with those sizes.
  if (other.snsBcm != nullptr && other.numSns > 0 && other.size2 > 0 && other.size3 > 0) {
    if (snsBcm == nullptr || numSns != other.numSns || size2 != other.size2 || size3 != other.size3) {
      cleanSnsBcm();
      snsBcm = new (std::nothrow) CFISnsBcmSpctm[static_cast<size_t>(other.numSns)];
    }
  } else {
    cleanSnsBcm();
  }
  numSns = other.numSns;
  size2 = other.size2;
  size3 = other.size3;
  return *this;
}

int CFISrcSnsBcmSpctm::cleanSnsBcm() {
  delete[] snsBcm;
  snsBcm = nullptr;
  return 1;
}

int CFISrcSnsBcmSpctm::resetFlagModes() {
  for (int64_t& v : info) v = 0;
  inUse = 1;
  mode = 2;
  value = 0;
  return 1;
}

int CFISrcSnsBcmSpctm::copySrcInfo(const CFISrcSnsBcmSpctm* other) {
  if (other == nullptr) return 0;
  for (int k = 0; k < 7; ++k) info[k] = other->info[k];
  inUse = other->inUse;
  mode = other->mode;
  value = other->value;
  return 1;
}

bool CFISrcSnsBcmSpctm::checkSnsBcmSpctm(int64_t sensors, int64_t s2, int64_t s3) const {
  return snsBcm != nullptr && sensors == numSns && s2 == size2 && s3 == size3;
}

int CInvDataSpctmTimFrq::initData(int64_t r, int64_t c) {
  // The old pair goes first, so a refused size leaves no matrices held.
  cleanData();
  if (r <= 0 || c <= 0) return 0;
  // The loop variable is a reference, so each new matrix lands in data itself. If the second
  // allocation fails, the first is freed too: the pair exists whole or not at all.
  for (double**& m : data) {
    m = CAryVctMtxBasic::newMatrix2D(r, c, true);
    if (m == nullptr) {
      cleanData();
      return 0;
    }
  }
  rows = r;
  columns = c;
  row = column = 0;
  return 1;
}

int CInvDataSpctmTimFrq::cleanData() {
  for (double**& m : data) {
    if (m != nullptr) CAryVctMtxBasic::freeMatrix2D(m);
    m = nullptr;
  }
  return 1;
}

int CMDataFwdSpctm::cleanSrcSnsLfSpctm() {
  voxSpctm.clear();
  // clear() alone would keep the vector's capacity.
  voxSpctm.shrink_to_fit();
  spctmValue1 = spctmValue2 = 0;
  spctmValue3 = 0;
  spctmRows = spctmColumns = spctmIndex = 0;
  return 1;
}

CMDataSpctrmInverse& CMDataSpctrmInverse::operator=(const CMDataSpctrmInverse& other) {
  if (this == &other) return *this;
  CMDataTimeInverseqv::operator=(other);
  copySpctm(other);
  return *this;
}

void CMDataSpctrmInverse::copySpctm(const CMDataSpctrmInverse& other) {
  // copyArray also brings numVoxSpctm in line with the new array; no other line here sets it.
  fwdlf::copyArray(voxSpctm, numVoxSpctm, static_cast<const CFISrcSnsLfSpctm*>(other.voxSpctm), other.numVoxSpctm);
  numSnsSpctm = other.numSnsSpctm;
  numLfSpctm = other.numLfSpctm;
  rowsSpctm = other.rowsSpctm;
  columnsSpctm = other.columnsSpctm;
  currentSpctm = other.currentSpctm;
  lfIndex = other.lfIndex;
  bcmSpctm = other.bcmSpctm;
}

CMDataSpctrmInverse::~CMDataSpctrmInverse() {
  cleanSrcChnLfSpctm();
  bcmSpctm.cleanSnsBcm();
}

int CMDataSpctrmInverse::cleanSrcChnLfSpctm() {
  // delete[] runs each record's destructor, which frees its entries and decompositions.
  delete[] voxSpctm;
  voxSpctm = nullptr;
  numVoxSpctm = 0;
  return 1;
}

CFISrcSnsLfSpctm* CMDataSpctrmInverse::getVxlSnsLfSpctm4VxlID(int64_t voxel) const {
  // Before any stepping the current voxel is itself -1, so the range test below still gives null.
  if (voxel == -1) voxel = currentSpctm;
  return voxSpctm != nullptr && voxel >= 0 && voxel < numVoxSpctm ? &voxSpctm[voxel] : nullptr;
}

// Steps round a ring: with 5 voxels, back from 0 gives 4 and forward from 4 gives 0. From the
// initial -1, forward gives 0 and back gives 4.
int64_t CMDataSpctrmInverse::nextSpctmVoxID(int forward) {
  if (voxSpctm == nullptr || numVoxSpctm <= 0) return -1;
  currentSpctm += forward != 0 ? 1 : -1;
  if (currentSpctm < 0) currentSpctm = numVoxSpctm - 1;
  if (currentSpctm >= numVoxSpctm) currentSpctm = 0;
  return currentSpctm;
}

// Settings only: the per-voxel records, their number, the row and column counts and the current
// voxel stay as they are.
int CMDataSpctrmInverseqv::copyDTIparam(const CMDataSpctrmInverseqv& other) {
  if (&other == this) return 1;
  copyDTIbeamParam(other);
  numSnsSpctm = other.numSnsSpctm;
  numLfSpctm = other.numLfSpctm;
  lfIndex = other.lfIndex;
  return 1;
}

int CMDataSrcSnsWtsRIqv::copySSWTparam(const CMDataSrcSnsWtsRIqv& other) {
  m_nModeParam = other.m_nModeParam;
  m_nIndexParam = other.m_nIndexParam;
  parts.nSns = other.parts.nSns;
  parts.nLfMnt = other.parts.nLfMnt;
  // The other two parameters, the arrays and the voxel count are not copied.
  parts.param[0] = other.parts.param[0];
  return 1;
}
