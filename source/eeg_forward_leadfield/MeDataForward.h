// The EEG lead-field data of one source scan, the twin of the MEG forward data: the EEG
// channel set, the source positions, one holder per source, and the preparation and
// post-processing steps on electrodes in place of coils. It has no anatomical stencil; sphere
// models other than 0 to 3 are refused.
#pragma once

#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/common_forward_leadfield/FwdDataStore.h"
#include "source/eeg_forward_leadfield/FISrcElectrodeLf.h"
#include "source/eeg_forward_leadfield/ForwardChnlEeg.h"

#include <cstdint>
#include <vector>

class CEEGelectrodeqv;
class CMDTrialqv;
class CMEGDataqv;
class CVirtSnsPOXlistqv;

extern template class CFwdDataStoreT<CFISrcElectrodeLf>;

class CMeDataForward : public CFwdDataStoreT<CFISrcElectrodeLf> {
 public:
  CMeDataForward() = default;
  ~CMeDataForward();

  int cleanPos();
  int cleanChnl();
  int64_t getNumChnl() const;
  CForwardChnlEegqv* getFwChnl(bool create);
  CForwardC0Electrodeqv* getFwChSC() const;
  CForwardSrcqv* getFwPos(bool create);
  CGrid3D* getGrid3D() const;
  // The digitised head shape the local spheres of model 2 are fitted to; null or 0 removes it.
  int setHeadShape(const double* xyz, int64_t count);
  int64_t getHeadShapeCount() const { return static_cast<int64_t>(headShape.size() / 3); }

  int initFwdChn(CMEGDataqv* data, CMDTrialqv* trial, int dataKind, int goodOnly, int useRef);
  int initFwdPosGrd(const CGrid3D* grid);
  int initFwdPosVsp(CVirtSnsPOXlistqv* list);
  int64_t getMeanSphere4SnsLocalSpheres(CSphereqv* out, CGrid3D* box);

  CForwardChnlEegqv* fwChnl = nullptr;  // owned
  CForwardSrcqv* fwPos = nullptr;       // owned

 protected:
  template <class F>
  void forEachElectrode(F f) {
    if (fwChnl == nullptr || fwChnl->records == nullptr) return;
    for (int64_t j = 0; j < fwChnl->numChnl; ++j) {
      CForwardC0Electrodeqv& r = fwChnl->records[j];
      if (r.electrode != nullptr) f(*r.electrode, r);
    }
  }
  std::vector<double> headShape;
};

class CMeDataForward01BscPrcs : public CMeDataForward {};

class CMeDataForward02PreFwdProcess : public CMeDataForward01BscPrcs {
 public:
  int _01setDewarCnt2SingleSphere(bool update);
  int _01setMeanLocSph2SingleSphere(bool update);
  int _01setUserSphere2SingleSphere();
  int _02setSrcPosSnsID2VoxSnsLf();
  int _04setSingleSphere2LocalSpheres();
  int _04setDewarSphCndBnd2LocalSphere(int fromDewar);
  int _04setHeadShape2LocalSpheres();
  int _06stencilSrc2dewar();
  int _06wrapCntSrcZero();
  int _07shiftGlobCnt4SrcSnsSphere();
  int _08changeCoord4SrcSnsSphere_matlab();
  int _08changeSpatUnit4SrcSnsSphere_Meter();
  // As the MEG preparation; a sphere model outside 0 to 3: "wrong sphere model!" and 0.
  int prepare4VoxSnsLfdScan(int components);

  static constexpr double kHeadShapePatch = 90.0;
  static constexpr int kHeadShapeMinPoints = 10;

 protected:
  bool partsForSteps() const;
  // Undoes on the electrode copies what an earlier preparation did: frame, unit and centring.
  void restoreSensorCopies();
};

class CMeDataForward03PostFwdProcess : public CMeDataForward02PreFwdProcess {
 public:
  int _26stencilLf2dewar();
  int _28changeCoord4SrcSnsSphere_openGL();
  int _28changeSpatUnit4SrcSnsSphere_MilliMeter();
  // Restores frame and unit, checks the gain switch (EEG electrodes have no gain: no value
  // changes) and makes the unit lead field when asked.
  int postScanLfProcess();

 protected:
  // 1 when (force or applySnsGain) and the store has sources, holders, sensors and a channel
  // set; changes nothing.
  int _21ApplySnsGain(int force);
};

class CMeDataForwardqv : public CMeDataForward03PostFwdProcess {
 public:
  int checkVoxSnsLfx4Lfd(int64_t components) const;
};
