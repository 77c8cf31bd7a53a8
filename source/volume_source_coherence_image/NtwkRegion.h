// Two small records kept beside a network image: the seed and result boxes that restrict the
// graph measures (record "NTWKREGION"), and the per-source parameter buffers every network image
// carries.
#pragma once

#include <cstdint>

class CArchive;

class CNtwkRegion {
 public:
  int32_t seedRegionOn = 0;    // 1: seeds are restricted to the seed box
  int32_t resultRegionOn = 0;  // 1: targets are restricted to the result box
  // Boxes in millimetres (image coordinates).
  double seedXmin = 0, seedXmax = 0, seedYmin = 0, seedYmax = 0, seedZmin = 0, seedZmax = 0;
  double resultXmin = 0, resultXmax = 0, resultYmin = 0, resultYmax = 0, resultZmin = 0, resultZmax = 0;
  // The boxes in voxel indices of the image last measured; the measures recompute them.
  int64_t seedVxlXmin = 0, seedVxlXmax = 0, seedVxlYmin = 0, seedVxlYmax = 0, seedVxlZmin = 0, seedVxlZmax = 0;
  int64_t resultVxlXmin = 0, resultVxlXmax = 0, resultVxlYmin = 0, resultVxlYmax = 0, resultVxlZmin = 0,
          resultVxlZmax = 0;
};

class CNtwkRegion09File : public CNtwkRegion {
 public:
  static constexpr int kVersion = 20160823;
  // Writes or reads tag, version and members; 0 with "CNtwkRegion09File File format error" for
  // another tag or version. A record that ends early throws the archive exception.
  int serialize(CArchive& ar);
  // The members after the version, in both directions.
  int serialize20160823(CArchive& ar);
};

class CNtwkRegionqv : public CNtwkRegion09File {};

// Twelve owned per-source arrays (five double, one int32, five double, one int32) and one value
// that only cleanData sets.
class CSrcCohDataParam {
 public:
  CSrcCohDataParam() = default;
  CSrcCohDataParam(const CSrcCohDataParam&) = delete;
  CSrcCohDataParam& operator=(const CSrcCohDataParam&) = delete;
  ~CSrcCohDataParam() { cleanData(); }

  // Releases the arrays, then makes all twelve of length elements: 0 for length <= 0 or at the
  // first allocation that fails (arrays already made stay owned), 1 when all exist.
  int checkInitParam(int64_t length);
  int cleanData();

  double* d1[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  int32_t* i1 = nullptr;
  double* d2[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  int32_t* i2 = nullptr;
  int64_t extra = 0;
};

class CSrcCohDataParamqv : public CSrcCohDataParam {};
