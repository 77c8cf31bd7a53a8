// The real and imaginary electrode weights of the EEG spectral virtual sensors: the MEG
// weights' twin over electrode lead-field holders.
#pragma once

#include "source/eeg_forward_leadfield/FISrcElectrodeLf.h"
#include "source/solver_core/spectrum/SrcSnsWtsRI.h"

class CEDataSrcSnsWtsRI : public CSrcSnsWtsRIArrays<CFISrcElectrodeLf> {
 public:
  int cleanSrcChnLf() { return clean(); }
  int64_t getNumSns() const { return nSns; }
  int64_t getNumLfMnt() const { return nLfMnt; }
  int64_t getNumVxl() const { return nVxl; }
};

class CEDataSrcSnsWtsRIqv : public CEDataSrcSnsWtsRI {};
