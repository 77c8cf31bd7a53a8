// The MEG lead-field data of one source scan: the forward channel set, the source positions,
// one lead-field holder per source and the settings of the steps that prepare the store
// before the forward model writes the lead fields and clean it up afterwards.
//
// A scan uses it in this order: initFwdPosGrd or initFwdPosVsp, initFwdChn,
// prepare4VoxSnsLfdScan (2 tangential, 3 Cartesian components), the forward model's
// gridDewarLfx or gridDewarLfd, postScanLfProcess, then reads the holders.
#pragma once

#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/common_forward_leadfield/FwdDataStore.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/ForwardChnl.h"

#include <cstdint>
#include <vector>

class CMDTrialqv;
class CMEGDataqv;
class CMEGSensorqv;
class CVirtSnsPOXlistqv;

// An anatomical volume for the anatomical source stencil. Voxel (ix, iy, iz) is word
// (ix x countY + iy) x countZ + iz: grey value in the low 12 bits, mark code in the high 4.
struct ANA_VOLMX {
  int64_t countY = 0;
  int64_t countX = 0;
  int64_t countZ = 0;
  double stepX = 1.0;
  double stepY = 1.0;
  double stepZ = 1.0;
  int grayMin = 0;
  int grayMax = 4095;
  std::vector<uint16_t> voxels;
  double originX = 0.0;
  double originY = 0.0;
  double originZ = 0.0;
  int fidCheck = 0;   // non-zero after a successful fiducial test of volume and recording
  int volumeSet = 0;  // non-zero when the volume was filled
  double spare[3] = {0, 0, 0};
  uint16_t testMode = 100;  // 100 to 111
};

extern template class CFwdDataStoreT<CFISrcSnsLf>;

class CMDataForward : public CFwdDataStoreT<CFISrcSnsLf> {
 public:
  CMDataForward() = default;
  ~CMDataForward();

  int cleanPos();
  int cleanChnl();
  int cleanAnaVlm();
  int64_t getNumChnl() const;
  // Without create the set as it is (maybe null); with create made when absent (null on
  // failure), its dataset and trial cleared, goodOnly 1, useRef 0, dataKind 0.
  CForwardChnlqv* getFwChnl(bool create);
  CForwardC0SnsCoilsqv* getFwChSC() const;
  CForwardSrcqv* getFwPos(bool create);
  CGrid3D* getGrid3D() const;
  // Attaches an anatomical volume, which the store owns from then on (null detaches).
  void attachAnaVolume(ANA_VOLMX* volume);
  // The digitised head shape (count points of x, y, z in the frame and unit of the sources)
  // that the local spheres of model 2 are fitted to; null or 0 removes it.
  int setHeadShape(const double* xyz, int64_t count);
  int64_t getHeadShapeCount() const { return static_cast<int64_t>(headShape.size() / 3); }

  // Makes the channel set when absent, runs its initChnl, numSns = its measuring count.
  int initFwdChn(CMEGDataqv* data, CMDTrialqv* trial, int dataKind, int goodOnly, int useRef);
  // Positions from a grid (null: 0); the holders are freed when the count changes.
  int initFwdPosGrd(const CGrid3D* grid);
  // Positions from virtual sensors (null or empty: 0); the holders are freed when the count changes.
  int initFwdPosVsp(CVirtSnsPOXlistqv* list);
  // The mean of the measuring sensors' local-sphere centres; with a box, the box of those
  // centres and the radius its smallest extent. Returns the number of sensors, 0 without.
  int64_t getMeanSphere4SnsLocalSpheres(CSphereqv* out, CGrid3D* box);

  CForwardChnlqv* fwChnl = nullptr;  // owned
  CForwardSrcqv* fwPos = nullptr;    // owned
  ANA_VOLMX* anaVolume = nullptr;    // owned
  int anatomicalScan = 0;

 protected:
  // Calls f(sensor copy, record) for every record with a sensor copy.
  template <class F>
  void forEachSensor(F f) {
    if (fwChnl == nullptr || fwChnl->records == nullptr) return;
    for (int64_t j = 0; j < fwChnl->numChnl; ++j) {
      CForwardC0SnsCoilsqv& r = fwChnl->records[j];
      if (r.sensor != nullptr) f(*r.sensor, r);
    }
  }
  std::vector<double> headShape;  // x, y, z per point
};

class CMDataForward01BscPrcs : public CMDataForward {};

class CMDataForward02PreFwdProcess : public CMDataForward01BscPrcs {
 public:
  int _01setDewarCnt2SingleSphere(bool update);
  int _01setMeanLocSph2SingleSphere(bool update);
  int _01setUserSphere2SingleSphere();
  // Source positions into the holders (kind 3, in use, states 0) and, for the j-th measuring
  // record of the channel set, channel index and j into record j.
  int _02setSrcPosSnsID2VoxSnsLf();
  // Every sensor copy's local sphere := the lead-field sphere; the number of sensors set.
  int _04setSingleSphere2LocalSpheres();
  // Every sensor copy's local sphere centre coilSphereDist from its first coil toward C (the
  // dewar centre with fromDewar, else the lead-field sphere centre), its radius the coil's
  // distance from C. "Distance between coil and sphere center almost zero" and 0 for a coil
  // at C. The number of sensors set.
  int _04setDewarSphCndBnd2LocalSphere(int fromDewar);
  // Every sensor copy's local sphere fitted to the head-shape points near its first coil; a
  // sensor without a usable fit gets the lead-field sphere. The number of fitted sensors.
  int _04setHeadShape2LocalSpheres();
  int _06stencilSrc2dewar();
  int _06stencilSrc2AnaVlm(ANA_VOLMX* volume);
  int _06wrapCntSrcZero();
  int _07shiftGlobCnt4SrcSnsSphere();
  int _08changeCoord4SrcSnsSphere_matlab();
  int _08changeSpatUnit4SrcSnsSphere_Meter();
  // The whole preparation; components 1 to 3 (limited into that range).
  int prepare4VoxSnsLfdScan(int components);

  // Distance from a coil within which head-shape points count for its local sphere, and the
  // least number of them for a fit.
  static constexpr double kHeadShapePatch = 90.0;
  static constexpr int kHeadShapeMinPoints = 10;

 protected:
  // The anatomical voxel test at a position: non-zero keeps the source.
  static int voxelTest(const ANA_VOLMX& v, const double* p);
  // Undoes on the sensor copies what an earlier preparation did: frame, unit and centring.
  void restoreSensorCopies();
  bool partsForSteps() const;
};

class CMDataForward03PostFwdProcess : public CMDataForward02PreFwdProcess {
 public:
  int _21ApplySnsGain(int force);
  int _26stencilLf2dewar();
  int _28changeCoord4SrcSnsSphere_openGL();
  int _28changeSpatUnit4SrcSnsSphere_MilliMeter();
  int postScanLfProcess();
};

class CMDataForwardqv : public CMDataForward03PostFwdProcess {
 public:
  // 1 when the channel set exists, numSns > 1, the positions exist with a positive count
  // equal to numSrc, and either there are no holders yet or components equals numLf and holder
  // 0's numLf.
  int checkVoxSnsLfx4Lfd(int64_t components) const;
};
