// The records of the spectral source pipelines: spectral source-by-sensor lead-field and
// computed-field records (sizes, flags and decompositions over value-less per-sensor entries),
// the spectral forward and inverse data with their per-voxel arrays, a time-frequency work
// pair, the real and imaginary source-by-sensor weights, and the spectral operator chain,
// whose moment estimators compute nothing (their results are fixed).
//
// The forward and inverse data copy deeply, as their bases do: a copy owns its own per-voxel
// records and never shares the other's.
#pragma once

#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/basic/MFwdInvsUtil.h"
#include "source/solver_core/basic/MDataInvBasic.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/solver_core/spectrum/SrcSnsWtsRI.h"

#include <cstdint>
#include <vector>

class CDataLUqv;
class CDataQRqv;
class CDataSvdqv;
class CMMatrix2Dqv;

class CFISnsLfSpctm {};
class CFISnsBcmSpctm {};

// The source block of a spectral record, as the time-domain holders carry it.
struct CSpctmSrcInfo {
  double r[3] = {0, 0, 0};
  double q[3][3] = {};
  int32_t count = 0;
  double t[2][3] = {};
  int64_t tag = 0;
};

class CFISrcSnsLfSpctm {
 public:
  CFISrcSnsLfSpctm() = default;
  CFISrcSnsLfSpctm(const CFISrcSnsLfSpctm& other) { *this = other; }
  // Source block, flags, counts, own entries and own copies of the decompositions the other has.
  CFISrcSnsLfSpctm& operator=(const CFISrcSnsLfSpctm& other);
  ~CFISrcSnsLfSpctm() { cleanAll(); }

  int cleanSnsLfx();
  int cleanSvdata();
  int cleanInvLfDat();
  int cleanLUDat();
  int cleanQRDat();
  int cleanAll();
  int resetFlagModes();
  // -1 takes the sensor or component count; null on failure.
  CDataSvdqv* initSrcSvdData(int64_t rows, int64_t columns);
  // The SVD data sized sensors x components and marked not decomposed (the entries carry no
  // values to copy); 0 without entries or sizes.
  int setleadfield2SVDu();
  int resetAllSnsLf2V(double) const { return numSns >= 0 && snsLf != nullptr ? 1 : 0; }
  int copySrcInfo(const CFISrcSnsLfSpctm* other);
  bool checkSnsLfSpctm(int64_t sensors, int64_t components, int64_t size3, int64_t size4) const;
  bool isVoxOut() const { return inUse == 0; }

  CSpctmSrcInfo info;
  int64_t numSns = 0;
  int32_t numLf = 0;
  int64_t size3 = 0;
  int64_t size4 = 0;
  CFISnsLfSpctm* snsLf = nullptr;  // owned, numSns entries
  int32_t inUse = 1;
  int32_t value1 = 0;
  int32_t value2 = 0;
  CMMatrix2Dqv* invLf = nullptr;
  CDataSvdqv* svd = nullptr;
  CDataLUqv* lu = nullptr;
  CDataQRqv* qr = nullptr;
};

class CFISrcSnsBcmSpctm {
 public:
  CFISrcSnsBcmSpctm() = default;
  CFISrcSnsBcmSpctm(const CFISrcSnsBcmSpctm& other) { *this = other; }
  CFISrcSnsBcmSpctm& operator=(const CFISrcSnsBcmSpctm& other);
  ~CFISrcSnsBcmSpctm() { cleanSnsBcm(); }

  int cleanSnsBcm();
  int resetFlagModes();
  int resetAllSnsBcmSpctm2V(double) const { return numSns >= 0 && snsBcm != nullptr ? 1 : 0; }
  int copySrcInfo(const CFISrcSnsBcmSpctm* other);
  bool checkSnsBcmSpctm(int64_t sensors, int64_t size2, int64_t size3) const;
  bool isVoxOut() const { return inUse == 0; }

  int64_t info[7] = {0, 0, 0, 0, 0, 0, 0};
  int64_t numSns = 0;
  int64_t size2 = 0;
  int64_t size3 = 0;
  CFISnsBcmSpctm* snsBcm = nullptr;  // owned
  int32_t inUse = 1;
  int32_t mode = 2;
  int32_t value = 0;
};

class CInvDataSpctmTimFrq {
 public:
  CInvDataSpctmTimFrq() = default;
  CInvDataSpctmTimFrq(const CInvDataSpctmTimFrq&) = delete;
  CInvDataSpctmTimFrq& operator=(const CInvDataSpctmTimFrq&) = delete;
  ~CInvDataSpctmTimFrq() { cleanData(); }
  // Two zero-filled rows x columns matrices; 0 (none held) for a size below 1 or no memory.
  int initData(int64_t rows, int64_t columns);
  int cleanData();

  int64_t index = -1;
  int64_t value = 0;
  int64_t rows = 0;
  int64_t row = -1;
  int64_t columns = 0;
  int64_t column = -1;
  double** data[2] = {nullptr, nullptr};  // owned
};

class CMDataFwdSpctm : public CMDataForwardqv {
 public:
  CMDataFwdSpctm() = default;
  // The forward data, the six values and the per-voxel records, all the copy's own.
  CMDataFwdSpctm(const CMDataFwdSpctm&) = default;
  CMDataFwdSpctm& operator=(const CMDataFwdSpctm&) = default;
  ~CMDataFwdSpctm() { cleanSrcSnsLfSpctm(); }
  int cleanSrcSnsLfSpctm();

  std::vector<CFISrcSnsLfSpctm> voxSpctm;  // one per voxel; sized by the pipelines
  int64_t spctmValue1 = 0;
  int64_t spctmValue2 = 0;
  int32_t spctmValue3 = 0;
  int64_t spctmRows = 0;
  int64_t spctmColumns = 0;
  int64_t spctmIndex = 0;
};
class CMDataFwdSpctmqv : public CMDataFwdSpctm {};

class CMDataSpctrmInverse : public CMDataTimeInverseqv {
 public:
  CMDataSpctrmInverse() { m_nFwdSns = 0; }
  // The time-domain store (deep), the scalar members, a new per-voxel array whose records are
  // assigned one by one, and the computed-field record; nothing is shared with other. When
  // memory runs out the copy holds no spectral records (length 0).
  CMDataSpctrmInverse(const CMDataSpctrmInverse& other) : CMDataTimeInverseqv(other) { copySpctm(other); }
  CMDataSpctrmInverse& operator=(const CMDataSpctrmInverse& other);
  ~CMDataSpctrmInverse();
  int cleanSrcChnLfSpctm();
  CFISrcSnsLfSpctm* getVxlSnsLfSpctm4VxlID(int64_t voxel) const;
  int64_t nextSpctmVoxID(int forward);

  CFISrcSnsLfSpctm* voxSpctm = nullptr;  // owned
  int64_t numVoxSpctm = 0;
  int64_t numSnsSpctm = 0;
  int32_t numLfSpctm = 0;
  int64_t rowsSpctm = 0;
  int64_t columnsSpctm = 0;
  int64_t currentSpctm = -1;
  int32_t lfIndex = 0;
  CFISrcSnsBcmSpctm bcmSpctm;

 private:
  void copySpctm(const CMDataSpctrmInverse& other);
};

class CMDataSpctrmInverseqv : public CMDataSpctrmInverse {
 public:
  // The shared settings of other (forward sensors, grid, beam, counts of the parameter block)
  // with the spectral sensor and component counts and lead-field index; 1.
  int copyDTIparam(const CMDataSpctrmInverseqv& other);
};

class CMDataSrcSnsWtsRI : public CMDataSrcSnsWts {
 public:
  int initSrcChbmLf(int64_t voxels, int64_t sensors, int64_t components) {
    return parts.initSrcChbmLf(voxels, sensors, components);
  }
  CFISrcSnsLf* getVxlSnsLf4VxlID(int64_t voxel, int part) const { return parts.getVxlSnsLf4VxlID(voxel, part); }
  CFISrcSnsLf* getVxlSnsLfPt(int part) const { return parts.getVxlSnsLfPt(part); }
  int64_t nextVoxID(int forward) { return parts.nextVoxID(forward); }
  int cleanSrcChnLf() { return parts.clean(); }
  int64_t getNumSns() const { return parts.nSns; }
  int64_t getNumLfMnt() const { return parts.nLfMnt; }
  int64_t getNumVxl() const { return parts.nVxl; }

  CSrcSnsWtsRIArrays<CFISrcSnsLf> parts;
};

class CMDataSrcSnsWtsRIqv : public CMDataSrcSnsWtsRI {
 public:
  // Index and mode parameters, sensor and component counts and the first parameter; 1.
  int copySSWTparam(const CMDataSrcSnsWtsRIqv& other);
};

class CMSpctrmInverse {
 public:
  int64_t m_nMomentMethod = 0;
  CVectorqv m_vector;
  CMMathBasicqv m_mathBasic;
  int64_t m_nValue = 0;
  CMFwdInvsUtilqv m_util;
};

class CMSpctrmInverse02Moment01Basic : public CMSpctrmInverse {};

class CMSpctrmInverse02Moment02Svd : public CMSpctrmInverse02Moment01Basic {
 public:
  // Fixed results, nothing computed: 1 for methods 1 and 2, 1, and 0.
  int moment4LeadfieldSpctm_Pkg(CMDataSpctrmInverseqv*) const {
    return m_nMomentMethod == 1 || m_nMomentMethod == 2 ? 1 : 0;
  }
  int moment4LeadfieldSpctm_Pkg_SVD(CMDataSpctrmInverseqv*) const { return 1; }
  int moment4LeadfieldSpctm_Pkg_RotateMatch(CMDataSpctrmInverseqv*) const { return 0; }
};

class CMSpctrmInverse04CmptMgnFld01Mini : public CMSpctrmInverse02Moment02Svd {};
class CMSpctrmInverseqv : public CMSpctrmInverse04CmptMgnFld01Mini {};
