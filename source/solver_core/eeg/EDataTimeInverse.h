// The EEG twin of the MEG time-domain inverse store: per-voxel source x electrode lead fields
// (CEDataTimeInverseqv on the inverse data base, CEDataSrcSnsWtsTimeqv on the weight base),
// with the forward-sensor accessor that lowers the total-sensor setting to the electrodes there
// are, and the average reference that electrode lead fields and the measured potentials must
// share before any inverse (a potential has no absolute zero: without the same reference on
// both, the fit compares quantities of different zero).
#pragma once

#include "source/eeg_forward_leadfield/FISrcElectrodeLf.h"
#include "source/solver_core/basic/MDataInvBasic.h"
#include "source/solver_core/basic/VoxelLfStore.h"

#include <cstdint>

// The per-voxel records with a current voxel.
class CElectrodeLfRecords : public CVoxelLfRecordsT<CFISrcElectrodeLf> {};

class CEDataTimeInverse : public CDataTimeInverseT<CFISrcElectrodeLf, CElectrodeLfRecords> {
 public:
  // As the shared store; the lead fields no longer carry the average reference.
  int initSrcChbmLf(int64_t nVxl, int64_t nSns, int64_t nMnt);
  // The forward electrodes; a total-sensor setting above them is lowered to them first.
  int64_t getFwdSns();

  // Every voxel's lead field (each component over the electrodes) minus its mean over the
  // electrodes: the average-reference projector I - 1 1^T / n. 0 without records.
  int setAvgRef4VoxLfd();
  // The same projector on n measured potentials in place (a copy the caller owns, never the
  // recording); 0 for n < 1 or null values.
  static int setAvgRef4Data(int64_t n, double* values);

  int32_t m_bAvgRef = 0;  // set once the lead fields carry the average reference
};

class CEDataTimeInverseqv : public CEDataTimeInverse {
 public:
  // Strength of every electrode lead field of every voxel; 0 without records.
  int computLfStrength();
};

class CEDataSrcSnsWtsTime : public CSrcSnsWtsTimeT<CFISrcElectrodeLf, CElectrodeLfRecords> {};

class CEDataSrcSnsWtsTimeqv : public CEDataSrcSnsWtsTime {};
