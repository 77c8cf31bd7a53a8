// The EEG lead-field data of one source scan, the twin of the MEG forward data: the EEG
// channel set, the source positions, one holder per source, and the preparation and
// post-processing steps on electrodes in place of coils. It has no anatomical stencil; sphere
// models other than 0 to 3 are refused.
#pragma once

#include "source/common_forward_leadfield/ForwardSrc.h"
#include "source/common_forward_leadfield/FwdDataStore.h"
#include "source/common_forward_leadfield/FwdDataSteps.h"
#include "source/eeg_forward_leadfield/FISrcElectrodeLf.h"
#include "source/eeg_forward_leadfield/ForwardChnlEeg.h"

#include <cstdint>
#include <vector>

class CEEGelectrodeqv;
struct ELECT_POTENT;

extern template class CFwdDataStoreT<CFISrcElectrodeLf>;

// What makes the shared forward-data steps EEG ones: electrode copies that keep their local
// sphere in the auxiliary vector, local spheres about the electrode, head-shape fits taken as
// they come (the electrode lies on the head surface), and sphere models other than 0 to 3
// refused.
struct CMeDataForwardEegKind {
  using Holder = CFISrcElectrodeLf;
  using Chnl = CForwardChnlEegqv;
  using Record = CForwardC0Electrodeqv;
  using Sensor = CEEGelectrodeqv;
  static constexpr bool kFitLeavesPointOutside = false;
  static constexpr bool kKnownModelsOnly = true;
  static CEEGelectrodeqv* sensorOf(const CForwardC0Electrodeqv& r) { return r.electrode; }
  static bool isMeasuring(const CForwardC0Electrodeqv& r) { return r.isEEGMeasureSns() != 0; }
  static double* localSphere(CEEGelectrodeqv& e);
  static const double* firstPosition(const CEEGelectrodeqv& e);
  static const double* nearestPosition(CForwardChnlEegqv& set, const ELECT_POTENT* source);
  // The position and the local sphere centre moved by d.
  static void move(CEEGelectrodeqv& e, const double* d);
  static void toMatlab(CEEGelectrodeqv& e);
  static void toOpenGL(CEEGelectrodeqv& e);
  // The four position values and the local sphere (centre and radius) times (or divided by) f.
  static void scale(CEEGelectrodeqv& e, double f, bool divide);
};

extern template class CFwdDataStepsT<CMeDataForwardEegKind>;

class CMeDataForward : public CFwdDataStepsT<CMeDataForwardEegKind> {};

class CMeDataForward01BscPrcs : public CMeDataForward {};

class CMeDataForward02PreFwdProcess : public CMeDataForward01BscPrcs {
 public:
  // As the MEG preparation; a sphere model outside 0 to 3: "wrong sphere model!" and 0.
  int prepare4VoxSnsLfdScan(int components);
};

class CMeDataForward03PostFwdProcess : public CMeDataForward02PreFwdProcess {
 public:
  // Restores frame and unit, checks the gain switch (EEG electrodes have no gain: no value
  // changes) and makes the unit lead field when asked.
  int postScanLfProcess();

 protected:
  // 1 when (force or applySnsGain) and the store has sources, holders, sensors and a channel
  // set; changes nothing.
  int _21ApplySnsGain(int force);
};

class CMeDataForwardqv : public CMeDataForward03PostFwdProcess {};
