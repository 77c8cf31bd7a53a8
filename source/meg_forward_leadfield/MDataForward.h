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
#include "source/common_forward_leadfield/FwdDataSteps.h"
#include "source/meg_forward_leadfield/FISrcSnsLf.h"
#include "source/meg_forward_leadfield/ForwardChnl.h"

#include <cstdint>
#include <vector>

class CMEGSensorqv;
struct MAGFIELD;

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

// What makes the shared forward-data steps MEG ones: sensor copies with coils, local spheres
// about the first coil, a head-shape fit refused when it leaves the coil inside its sphere,
// and any sphere model outside 1 to 3 computing the dewar sphere.
struct CMDataForwardMegKind {
  using Holder = CFISrcSnsLf;
  using Chnl = CForwardChnlqv;
  using Record = CForwardC0SnsCoilsqv;
  using Sensor = CMEGSensorqv;
  static constexpr bool kFitLeavesPointOutside = true;
  static constexpr bool kKnownModelsOnly = false;
  static CMEGSensorqv* sensorOf(const CForwardC0SnsCoilsqv& r) { return r.sensor; }
  static bool isMeasuring(const CForwardC0SnsCoilsqv& r) { return r.isMEGMeasureSns() != 0; }
  static double* localSphere(CMEGSensorqv& s);
  // The first coil's position; null without a coil.
  static const double* firstPosition(const CMEGSensorqv& s);
  static const double* nearestPosition(CForwardChnlqv& set, const MAGFIELD* source);
  // Every coil and the local sphere centre moved by d.
  static void move(CMEGSensorqv& s, const double* d);
  static void toMatlab(CMEGSensorqv& s);
  static void toOpenGL(CMEGSensorqv& s);
  // Coil centres (with the fourth value), coil radii, which the integration points are made
  // from, and the local sphere times (or divided by) f; the integration points no longer fit.
  static void scale(CMEGSensorqv& s, double f, bool divide);
};

extern template class CFwdDataStepsT<CMDataForwardMegKind>;

class CMDataForward : public CFwdDataStepsT<CMDataForwardMegKind> {
 public:
  CMDataForward() = default;
  // Deep copies, the anatomical volume included.
  CMDataForward(const CMDataForward& other) : CFwdDataStepsT<CMDataForwardMegKind>(other) { copyVolume(other); }
  CMDataForward& operator=(const CMDataForward& other);
  ~CMDataForward();

  int cleanAnaVlm();
  // Attaches an anatomical volume, which the store owns from then on (null detaches).
  void attachAnaVolume(ANA_VOLMX* volume);

  ANA_VOLMX* anaVolume = nullptr;  // owned
  int anatomicalScan = 0;

 private:
  void copyVolume(const CMDataForward& other);
};

class CMDataForward01BscPrcs : public CMDataForward {};

class CMDataForward02PreFwdProcess : public CMDataForward01BscPrcs {
 public:
  int _06stencilSrc2AnaVlm(ANA_VOLMX* volume);
  // The whole preparation; components 1 to 3 (limited into that range). The constrained
  // stencil is the anatomical one when a volume is attached and anatomicalScan is set.
  int prepare4VoxSnsLfdScan(int components);

 protected:
  // The anatomical voxel test at a position: non-zero keeps the source.
  static int voxelTest(const ANA_VOLMX& v, const double* p);
};

class CMDataForward03PostFwdProcess : public CMDataForward02PreFwdProcess {
 public:
  // 1 when (force or applySnsGain) and the store has sources, holders, sensors and a channel
  // set; changes no value, as the sensor copies carry the samples' sign.
  int _21ApplySnsGain(int force);
  int postScanLfProcess();
};

class CMDataForwardqv : public CMDataForward03PostFwdProcess {};
