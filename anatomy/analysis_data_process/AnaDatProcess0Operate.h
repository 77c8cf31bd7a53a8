// CAnaDatProcess0Operate: the two-volume operation of the volume processor.
#pragma once

#include "anatomy/analysis_data_process/AnaDatProcessBase.h"

class CAnaDatProcess0Operate : public CAnaDatProcess {
 public:
  CAnaDatProcess0Operate() = default;
  ~CAnaDatProcess0Operate() override = default;

  // A new volume (owned by the caller) on A's grid: each voxel combines A's grey a with the
  // grey b of B's voxel nearest to the same millimetre position, weighted wA = weightA / 200
  // (weightA kept in 1..200) and wB = 1 - wA: by operationCode 0 a*wA - b*wB, 2
  // sqrt(a*wA * b*wB), else a*wA + b*wB; truncated and kept in 0..4094, without marks. The
  // cut flags turn greys below / above each volume's display window into 0. weightB is not
  // used. Null when a volume is null or without voxels, or when memory runs out.
  CAnaDataqv* operateTwovlm2New(CAnaDataqv* a, CAnaDataqv* b, double weightA, double weightB, CString name,
                                int cutLow, int cutHigh);
};
