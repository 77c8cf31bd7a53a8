// The spatial-filter, multi-frequency and deviation scans of the time-domain volume scan. Only the
// multi-frequency accumulation is defined: per voxel and sample it keeps the best goodness of fit
// over the frequency bands fed to it, with the band, and sums moment and fit terms. The other
// scans are not defined and answer "not available".
#pragma once

#include "dsp/algebra/SortItm.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"

#include <cstdint>

class CMDChannelqv;
class CMDTrialqv;
class CMEGSensorqv;
class CVolumSourcImagqv;

class CMEGVolumLocal02SpatialFilter : public CMEGVolumLocalqvTimeqv {
 public:
  CMEGVolumLocal02SpatialFilter() = default;
  ~CMEGVolumLocal02SpatialFilter() { cleanSpatialFilter(); }
  // One sort record per sensor (the former ones freed); 0 (none held) for n < 1 or no memory.
  int64_t initSpatialFilter(int64_t n);
  void cleanSpatialFilter();
  int64_t snsrBeamFilter(double* const*, CMDChannelqv* const*, CMEGSensorqv* const*, int64_t, int64_t, int64_t) {
    return notAvailable();
  }
  int64_t scanSpatialFilter2volume() { return notAvailable(); }
  int64_t scanSpatialFilter2MomentVolume() { return notAvailable(); }

  CSortDataqv* sortRecords = nullptr;  // owned, one per sensor
  int64_t sortCount = 0;

 private:
  int64_t notAvailable();
};

class CMEGVolumLocal02MultiFreqAnalyses {
 public:
  // The goodness-of-fit scan's set-up through the pipeline; 1 when every step succeeds.
  int gridSrcScanInit();
  // No driver feeds the bands: not available, nothing touched.
  int gridSrcScan() { return 0; }
  // One band of trial's window `selection` into image (moments M; at least M + 4 values per
  // voxel): per voxel v and window sample t (as many as the image has slices) the least-squares
  // moment m of the voxel, its field, the residual norm d and the field norm f. Value 0 keeps the
  // best goodness of fit (1 - d^2 / f^2) x 100, value 1 the frequency where it was found; values
  // 2 .. M + 1 add m_k / |m| / d^2, value M + 2 adds |m| / d^2 and value M + 3 adds f / d (sums
  // are left alone where d or |m| is 0). 0 without trial, image, pipeline or inverse data, for an
  // image too small, or when the pipeline cannot give a voxel's data or moment.
  int gridSrcScanMP5(CMDTrialqv* trial, int selection, CVolumSourcImagqv* image, double frequency);

  CMEGVolumLocalqvTimeqv* pipeline = nullptr;  // not owned
};

class CMEGVolumLocal02Deviation : public CMEGVolumLocalqvTimeqv {
 public:
  int64_t deviationMapping() { return notAvailable(); }
  int64_t scanDeviation2Volume() { return notAvailable(); }
  int64_t scan_deviation() { return notAvailable(); }

 private:
  int64_t notAvailable();
};
