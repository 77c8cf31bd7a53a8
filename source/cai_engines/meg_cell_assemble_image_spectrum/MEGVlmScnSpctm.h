// The scan engine for spectrograms: the trial loop around the spectral pipeline. For every
// trial of the selection it scans the active spectrogram and, when asked, the control and
// active-control ones with the pipeline's scan kind (lead-field picks, field beams or
// field-beam pairs), in real time (one slice per time point) or accumulated, attaches the
// images to the trial and adds them into the summed images of the selection.
//
// A trial's images are attached whole or not at all; the stop flag is polled per voxel chunk,
// and a stopped run attaches nothing from the trial it stopped in, drops the sums and says so.
// The dataset's current trial is not moved by the loop.
#pragma once

#include "afx/String.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CMDTrialqv;
class CMEGSpctmSrcPrcsqv;
class CVolumSourcImagqv;

class CMEGVlmScnSpctm {
 public:
  int setSettings(CMEGSpctmSrcPrcsqv* pipeline);
  CMEGSpctmSrcPrcsqv* getSettings() const { return m_pPipeline; }
  // Appends the computation note; without a pipeline "No information is available" and 0.
  int getSrcCmpNote(CString& note) const;
  // The rows per slice when rows exceed slices (rows dealt out in turn), with the remainder;
  // null, remainder unchanged, otherwise.
  const double* checkGetAcmNum(int64_t rows, int64_t slices, int64_t& remainder, int64_t unused = 0);

  std::atomic<int32_t> stop{0};
  std::atomic<int32_t> processing{0};
  int threads = 0;  // 0: the default scan thread count
  int64_t scannedTrials = 0;
  int64_t succeededTrials = 0;
  CString report;

 protected:
  int scanThreads() const;
  int scan(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image, int scanKind, bool acum, const char* prefix,
           const char* suffix);
  CMEGSpctmSrcPrcsqv* m_pPipeline = nullptr;  // not owned
  std::vector<double> m_divisors;
};

class CMEGVlmScnSpctm02aLfdPickSns : public CMEGVlmScnSpctm {
 public:
  int lfdSnsSpctmSrcScan2RealTime(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image);
  int lfdSnsSpctmSrcScan2Acum(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image);
};

class CMEGVlmScnSpctm02bBcmPickSns : public CMEGVlmScnSpctm02aLfdPickSns {
 public:
  int bcmSnsSpctmSrcScan2RealTime(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image);
  int bcmSnsSpctmSrcScan2Acum(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image);
};

class CMEGVlmScnSpctm02cBcmPickCxC : public CMEGVlmScnSpctm02bBcmPickSns {
 public:
  int bcmCxCSpctmSrcScan2RealTime(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image);
  int bcmCxCSpctmSrcScan2Acum(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image);
};

class CMEGVlmScnSpctm04setScanStore : public CMEGVlmScnSpctm02cBcmPickCxC {
 public:
  // The trial check, then the scan of the pipeline's kind in its real-time or accumulated
  // form; "This algorithm is not availble" and 0 for another scan kind.
  int selectGridScan4TrlSam(CMDTrialqv* trial, int kind, CVolumSourcImagqv* image);
};

class CMEGVlmScnSpctm08aTrialScan : public CMEGVlmScnSpctm04setScanStore {
 public:
  // The images of one trial ("Act", with compute control "Ctl", with compute active-control
  // "Mac"), each added into its sum when given and attached as "Spectral source scan Act",
  // "... Ctl", "... Act-Ctl". 0 for a trial not scanned (not good with good trials only;
  // virtual with recorded trials only in modes 1 and 2) or when a scan fails or stops; then
  // nothing of the trial is attached or summed.
  int checkTrlSpctmSelectScan(CMDTrialqv* trial, CVolumSourcImagqv* actSum, CVolumSourcImagqv* ctlSum,
                              CVolumSourcImagqv* macSum);

 protected:
  // A default image for spectrogram kind (its own time points in real time).
  CVolumSourcImagqv* newImage(int kind);
};

class CMEGVlmScnSpctm08bDatasetScan : public CMEGVlmScnSpctm08aTrialScan {
 public:
  int getCheck1stTrl4InitFwdInvData();
  // Every trial of the selection mode with the summed images; the report text goes to
  // `report` and the information dialog.
  int gridSrcScan01AllTrials();
};

class CMEGVlmScnSpctmqv : public CMEGVlmScnSpctm08bDatasetScan {
 public:
  // Selections, dataset, first trial, forward lead fields, inverse picks and operators; 0
  // with a message for a scan kind other than 0, 1 and 2 or an image type other than 0, 1.
  int gridSrcScanInit();
  // The initialisation, then the trial loop; "Initializing scan error!" when the first fails.
  int gridSrcScan();
};
