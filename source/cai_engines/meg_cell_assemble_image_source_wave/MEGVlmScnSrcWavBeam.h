// The cell-assembly imaging scan engine of the source-wave (wavelet beamformer) scans: for each
// trial the pipeline's sensor spectra are made once, then every voxel in use gets its source
// spectra and, at every window sample, its power values, stored one slice per sample (real time)
// or folded onto fewer slices and divided by each slice's own sample count (accumulation).
//
// Voxels run on several threads, each with its own scratch and writing only its own records, so
// the images do not depend on the thread count. Images have one owner until a trial takes them;
// a stopped run attaches nothing of the trial it stopped in and says "stopped".
#pragma once

#include "afx/String.h"
#include "source/cai_engines/source_scan_basic_process/ScanRunState.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CMDTrialqv;
class CSrcSnsSpctmPrcsqv;
class CVolumSourcImagqv;

class CMEGVlmScnSrcWavBeam : public CScanRunState {
 public:
  int setSettings(CSrcSnsSpctmPrcsqv* pipeline);
  int getSrcCmpNote(CString& note) const;
  // Samples per slice when sample k goes to slice k mod slices: q + 1 for the first r slices,
  // q for the others (q = samples div slices, r = samples mod slices, written to remainder);
  // empty when slices is not below samples or below 1.
  static std::vector<double> checkGetAcmNum(int64_t samples, int64_t slices, int64_t& remainder);

  CSrcSnsSpctmPrcsqv* m_pPipeline = nullptr;  // not owned
  int64_t m_nFailedVoxels = 0;

 protected:
  int threads() const;
  bool stopRequested() const;
  // The trial's norm for the scan (normTrlChnlFwd); a pipeline without trial normalisation
  // scans the trial unscaled. 0 when a wanted norm cannot be found.
  int normaliseTrial(CMDTrialqv* trial);
};

class CMEGVlmScnSrcWavBeam00VoxelStore : public CMEGVlmScnSrcWavBeam {
 public:
  // n values into (or added onto) the image's values from position on; 0 when they do not fit.
  static int setData2SrcImge(int64_t position, CVolumSourcImagqv* image, int n, const double* values);
  static int acmData2SrcImge(int64_t position, CVolumSourcImagqv* image, int n, const double* values);
};

class CMEGVlmScnSrcWavBeam01LfdPickSns : public CMEGVlmScnSrcWavBeam00VoxelStore {
 public:
  // The lead-field-pick scan of one trial into image; 0 for a missing trial, image or inverse
  // data, or an image of another layout; 1 otherwise, also when stopped (m_bStopped tells).
  int lfdSnsSpctmSrcScan2RealTime(CMDTrialqv* trial, CVolumSourcImagqv* image);
  int lfdSnsSpctmSrcScan2Acum(CMDTrialqv* trial, CVolumSourcImagqv* image);

 protected:
  int scanTrial(CMDTrialqv* trial, CVolumSourcImagqv* image, bool accumulate);
  // Every slice of an image folded from `rows` rows divided once by the rows it took.
  static void divideBySliceCounts(CVolumSourcImagqv* image, int64_t rows);
};

class CMEGVlmScnSrcWavBeam02BcmPickSns : public CMEGVlmScnSrcWavBeam01LfdPickSns {
 public:
  // The field-beam-pick scans of one trial into image: per voxel in use the source spectra and
  // the sensor projections of every row, per row the pipeline's field-beam image function (the
  // default one writes nothing, so its rows stay 0); rows go to slice j (real time) or are
  // folded onto slice j mod S and divided by each slice's row count. 0 as the lead-field-pick
  // scans; 1 otherwise, also when stopped (m_bStopped tells).
  int bcmSnsSpctmSrcScan2RealTime(CMDTrialqv* trial, CVolumSourcImagqv* image);
  int bcmSnsSpctmSrcScan2Acum(CMDTrialqv* trial, CVolumSourcImagqv* image);

 protected:
  int bcmScanTrial(CMDTrialqv* trial, CVolumSourcImagqv* image, bool accumulate);
};

class CMEGVlmScnSrcWavBeam04setScanStore : public CMEGVlmScnSrcWavBeam02BcmPickSns {
 public:
  int selectGridScan4TrlSam(CMDTrialqv* trial, CVolumSourcImagqv* image);
};

class CMEGVlmScnSrcWavBeam05Filter : public CMEGVlmScnSrcWavBeam04setScanStore {
 public:
  // Filter mode 0: 1, the trial is scanned as it is. Filter mode 1: a copy of the trial filtered
  // with the pipeline's current filter goes to `filtered` (the trial keeps its samples); 0
  // without a filter or when the copy cannot be made. Other modes: 0.
  int filterTrlCrnt(CMDTrialqv* trial, std::unique_ptr<CMDTrialqv>& filtered);
};

class CMEGVlmScnSrcWavBeam06TrialScan : public CMEGVlmScnSrcWavBeam05Filter {
 public:
  // One trial: its checks, a new image scanned whole, added into the sum and attached to the
  // trial as "SrcWave"; 0 (nothing attached or added) for a skipped, failed or stopped trial.
  int checkTrlSpctmSelectClass(CMDTrialqv* trial, CVolumSourcImagqv* sum);
};

class CMEGVlmScnSrcWavBeam07DatasetScan : public CMEGVlmScnSrcWavBeam06TrialScan {
 public:
  int getCheck1stTrl4InitFwdInvData();
  // The trial loop of the selection mode; the document's current trial stays.
  int gridSrcScan01AllTrials();
};

class CMEGVlmScnSrcWavBeamqv : public CMEGVlmScnSrcWavBeam07DatasetScan {
 public:
  // Checks and preparation: settings that would give no values refused, lead fields, picks,
  // kernels, then the memory of the images, the trial spectra and every thread's scratch
  // against the available memory (refused before anything is allocated).
  int gridSrcScanInit();
  // The checks of gridSrcScanInit that follow the lead fields and picks (for a pipeline whose
  // forward and inverse data were prepared by its caller).
  int gridSrcScanPrepared();
  int gridSrcScan();
  int setupSSS() { return 0; }
  // Bytes a scan of the pipeline's settings needs.
  double scanBytes() const;
};
