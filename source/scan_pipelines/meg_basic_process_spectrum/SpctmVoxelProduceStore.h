// The spectral voxel store: writes one voxel's values of one time slice into its record of a
// volume source image, as they are or as running bests (the first `best` positions) and
// running sums (the others) within the same n positions.
#pragma once

#include "afx/String.h"

#include <cstdint>

class CVolumSourcImagqv;

class CSpctmVoxelProduceStore {
 public:
  // record[0..n-1] = values; 0 (nothing written) for missing arguments or n values that do not
  // fit into one voxel record of the image at index.
  int srcImgSetRaw(int64_t index, CVolumSourcImagqv* image, int64_t n, const double* values);

  int32_t m_nAcumType = 0;  // 0 raw, 1 absolute accumulation
  CString m_strAcumInfo;

 protected:
  static double* record(int64_t index, CVolumSourcImagqv* image, int64_t n);
};

class CSpctmVoxelProduceStoreqv : public CSpctmVoxelProduceStore {
 public:
  // Type 0 the raw routine and "(Raw)" text, 1 the absolute one and "(Abs)"; 0 and nothing
  // changed for another type.
  int accumulateSelect();
  // Positions below best keep the larger value (raw) or the value of larger magnitude (abs);
  // the others add the value (raw) or its magnitude (abs). 0 (nothing written) for best
  // outside 0..n or a record that does not hold n values.
  int srcImgStorBestAcm(int64_t index, CVolumSourcImagqv* image, int64_t n, int64_t best, const double* values);
  int showDlgSetVoxelMakeStor() { return 1; }

 private:
  int srcImgStorBestAcmRaw(int64_t index, CVolumSourcImagqv* image, int64_t n, int64_t best, const double* values);
  int srcImgStorBestAcmAbs(int64_t index, CVolumSourcImagqv* image, int64_t n, int64_t best, const double* values);
  int (CSpctmVoxelProduceStoreqv::*m_pfnStorBestAcm)(int64_t, CVolumSourcImagqv*, int64_t, int64_t,
                                                     const double*) = &CSpctmVoxelProduceStoreqv::srcImgStorBestAcmRaw;
};
