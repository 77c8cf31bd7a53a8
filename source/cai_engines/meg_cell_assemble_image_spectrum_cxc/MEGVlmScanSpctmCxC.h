// The cell-assembly imaging scan engine for spectral channel-by-channel data: the active cross
// spectra of every selected trial scanned by the spectral CxC pipeline, by lead-field or
// computed-field picks, every voxel in use and every time point of the working window, into one
// image per trial ("SCCDSS"), in real time or folded onto fewer slices; no summed images.
//
// Voxels run on several threads with their own work, reading the pipeline only, so images do
// not depend on the thread count. Kinds that would give images without values (real and
// imaginary parts together, a computed-field beam that cannot be prepared) are refused at
// set-up; a stopped run attaches nothing of the trial it stopped in; the document's current
// trial is not moved.
#pragma once

#include "afx/String.h"
#include "source/cai_engines/source_scan_basic_process/ScanRunState.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CMDTrialqv;
class CMEGSpctmCxCSrcPrcsqv;
class CVolumSourcImagqv;

class CMEGVlmScanSpctmCxC : public CScanRunState {
 public:
  CMEGVlmScanSpctmCxC() = default;
  CMEGVlmScanSpctmCxC(const CMEGVlmScanSpctmCxC&) = delete;
  CMEGVlmScanSpctmCxC& operator=(const CMEGVlmScanSpctmCxC&) = delete;

  int setSettings(CMEGSpctmCxCSrcPrcsqv* pipeline);
  // The forward settings lines; "No information is available" and 0 without a pipeline.
  int getSrcCmpNote(CString& note) const;
  // Rows per slice when R rows fold onto S slices (row j into slice j mod S); empty, the
  // remainder untouched, unless R exceeds S.
  static std::vector<int64_t> checkGetAcmNum(int64_t R, int64_t S, int64_t& remainder);
  void stop() { m_bStop = 1; }

  CMEGSpctmCxCSrcPrcsqv* m_pPipeline = nullptr;  // not owned
  std::atomic<int32_t> m_bStop{0};
  int64_t m_nFailedVoxels = 0;

 protected:
  int threads() const;
};

class CMEGVlmScanSpctmCxC00VoxelProduceStore : public CMEGVlmScanSpctmCxC {
 protected:
  // n values copied into, or added onto, the record at index; 0 when they do not fit into it.
  static int setData2SrcImge(int64_t index, CVolumSourcImagqv* image, int64_t n, const double* values);
  static int acmData2SrcImge(int64_t index, CVolumSourcImagqv* image, int64_t n, const double* values);
};

class CMEGVlmScanSpctmCxC02aLfdPickGrdSns : public CMEGVlmScanSpctmCxC00VoxelProduceStore {
 public:
  // The lead-field-pick scans of the trial's class-kind spectra: time point j into slice j, or
  // summed into slice j mod S and each slice divided once by its rows. 0 for missing or
  // mismatched arguments or when stopped.
  int lfdGrdSpctmSrcScan2RealTime(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image);
  int lfdGrdSpctmSrcScan2Acum(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image);

 protected:
  int scan(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image, bool accumulate, bool computedField);
};

class CMEGVlmScanSpctmCxC02bBcmPickGrdSns : public CMEGVlmScanSpctmCxC02aLfdPickGrdSns {
 public:
  // The computed-field-pick scans, stored as the lead-field-pick scans store: the beam prepared
  // once for the trial, then per voxel and time point the moments, the picked sensors' spectra
  // of the trial and their score.
  int bcmGrdSpctmSrcScan2RealTime(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image);
  int bcmGrdSpctmSrcScan2Acum(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image);
};

class CMEGVlmScanSpctmCxC04setScanStore : public CMEGVlmScanSpctmCxC02bBcmPickGrdSns {
 public:
  // By source scan type 0 (lead-field pick) or 1 (computed-field pick), the accumulation form
  // when the store mode is not 0; other types "This algorithm is not availble" and 0.
  int selectGridScan4TrlSam(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image);
};

class CMEGVlmScanSpctmCxC07TrlScan : public CMEGVlmScanSpctmCxC04setScanStore {
 public:
  // The image of one trial, added into sum (when given) and attached as "SCCDSS" once the whole
  // trial was scanned; 0 otherwise.
  int srcScanTrl(CMDTrialqv* trial, CVolumSourcImagqv* sum, CVolumSourcImagqv* unused1, CVolumSourcImagqv* unused2);
};

class CMEGVlmScanSpctmCxC08DatasetScan : public CMEGVlmScanSpctmCxC07TrlScan {
 public:
  int getCheck1stTrl4InitFwdInvData();
  int gridSrcScan01AllTrials();
};

class CMEGVlmScanSpctmCxCqv : public CMEGVlmScanSpctmCxC08DatasetScan {
 public:
  // Windows, first trial, pair lists and the voxels' fits (source scan types 0 and 1); refuses
  // what would give empty images and runs beyond the available memory, with the reason in
  // m_strReport.
  int gridSrcScanInit();
  int gridSrcScan();
};
