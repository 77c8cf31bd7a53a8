// The cell-assembly imaging scan engine for wave channel-by-channel data: for every trial, every
// pair-data class that is on (active, control, active-control result), every voxel in use and
// every time row, the channel-by-channel pipeline fits the voxel's pairs and matches them; the
// engine stores the values per slice (real time, folded accumulation or consecutive groups)
// into one image per trial and class, with sums over trials.
//
// Voxels run on several threads, each with its own voxel work and store, reading the pipeline
// only; images are the same for any thread count. A run refuses at set-up what would give
// images without values or more memory than there is; a stopped run attaches nothing of the
// trial it stopped in and says "stopped"; the document's current trial is never moved.
#pragma once

#include "afx/String.h"
#include "source/cai_engines/source_scan_basic_process/ScanRunState.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CMDTrialqv;
class CMEGCxcSrcPrcsqv;
class CVolumSourcImagqv;
class CWaveBeamformqv;

class CMEGVolumScanCxc : public CScanRunState {
 public:
  CMEGVolumScanCxc();
  ~CMEGVolumScanCxc();
  CMEGVolumScanCxc(const CMEGVolumScanCxc&) = delete;
  CMEGVolumScanCxc& operator=(const CMEGVolumScanCxc&) = delete;

  int setSettings(CMEGCxcSrcPrcsqv* pipeline);
  // The pipeline's settings text and the matcher's texts appended; "No information is
  // available" (replacing the note) and 0 without a pipeline.
  int getSrcCmpNote(CString& note) const;
  // The rows of each of S slices when R rows are folded onto them (row j into slice j mod S):
  // R div S, one more for the first R mod S (the remainder). Empty, the remainder untouched,
  // unless R exceeds S (and for S < 1).
  static std::vector<int64_t> checkGetAcmNum(int64_t R, int64_t S, int64_t& remainder);
  // The rows of each slice of a sequence: groups of G = R div S rows, the last slice also taking
  // the remainder, so each slice is divided once by its own count.
  static std::vector<int64_t> sequenceCounts(int64_t R, int64_t S);

  // Asks the running scan to stop after the voxels in hand.
  void stop() { m_bStop = 1; }
  // The engine's wave beamformer, made when there is none (0 when it cannot be); without a
  // pipeline 1, else the beamformer's own set-up on the pipeline.
  int initWaveBeamform();
  CWaveBeamformqv* getWaveBeamform() const { return m_pWaveBeamform.get(); }

  CMEGCxcSrcPrcsqv* m_pPipeline = nullptr;  // not owned
  std::atomic<int32_t> m_bStop{0};
  int64_t m_nFailedVoxels = 0;  // voxels whose window could not be fitted in some trial

 protected:
  int threads() const;
  std::unique_ptr<CWaveBeamformqv> m_pWaveBeamform;  // owned
};

class CMEGVolumScanCxc00VoxStore : public CMEGVolumScanCxc {};

class CMEGVolumScanCxc02aLfdPickSns : public CMEGVolumScanCxc00VoxStore {
 public:
  // The lead-field-pick scans of class cls of the trial into image: real time (row j into
  // slice j), accumulation (row j into slice j mod S, the sums divided by each slice's count)
  // and sequence (consecutive groups, each slice divided once by its own count). 0 for a
  // missing trial or image, an image of another layout, or when stopped (m_bStopped tells).
  int lfdGrdCxcSrcScan2RealTime(CMDTrialqv* trial, int cls, CVolumSourcImagqv* image);
  int lfdGrdCxcSrcScan2Acum(CMDTrialqv* trial, int cls, CVolumSourcImagqv* image);
  int lfdGrdCxcSrcScan2Seqnc(CMDTrialqv* trial, int cls, CVolumSourcImagqv* image);

 protected:
  int scan(CMDTrialqv* trial, int cls, CVolumSourcImagqv* image, int mode);
};

class CMEGVolumScanCxc02bBcmPickSns : public CMEGVolumScanCxc02aLfdPickSns {};
class CMEGVolumScanCxc03Coh : public CMEGVolumScanCxc02bBcmPickSns {};

class CMEGVolumScanCxc05BeamformX : public CMEGVolumScanCxc03Coh {
 public:
  // The wave-beamformer scans of class cls of the trial into image, over the beamformer's own
  // voxel store: per voxel in use and row j the pair covariance of the voxel's sensors, the
  // source orientation, the computed pair field and the beamformer's image values, stored raw
  // into slice j (real time) or best-accumulated into slice j mod S with each slice's sums
  // divided once by its row count. 0 without the beamformer, its store, a trial or an image of
  // the store's voxels, or when stopped (m_bStopped tells).
  int waveBeamFormCxcSrcScan2RealTime(CMDTrialqv* trial, int cls, CVolumSourcImagqv* image);
  int waveBeamFormCxcSrcScan2Acum(CMDTrialqv* trial, int cls, CVolumSourcImagqv* image);

 protected:
  int beamScan(CMDTrialqv* trial, int cls, CVolumSourcImagqv* image, bool accumulate);
};

class CMEGVolumScanCxc06SetScanStore : public CMEGVolumScanCxc05BeamformX {
 public:
  // The scan of the pipeline's store mode (0, 1, 2); 0 for another mode.
  int selectGridScan4TrlSam(CMDTrialqv* trial, int cls, CVolumSourcImagqv* image);
};

class CMEGVolumScanCxc07Trl : public CMEGVolumScanCxc06SetScanStore {
 public:
  // The images of one trial ("CxcSI Act", with compute control "CxcSI Ctl", with compute
  // active-control "CxcSI ACmix"), added into the sums given (null: none) and attached to the
  // trial, all only when every class was scanned. 0 for a trial not good or virtual (as the
  // settings say), pair data that do not fit, or a failed or stopped scan.
  int checkTrlCxcSelectScan(CMDTrialqv* trial, CVolumSourcImagqv* sumActive, CVolumSourcImagqv* sumControl,
                            CVolumSourcImagqv* sumActCtl);
};

class CMEGVolumScanCxc08Dataset : public CMEGVolumScanCxc07Trl {
 public:
  // The pipeline's first trial; "Could not find the appropriate trials for the source scan!?"
  // and 0 without one.
  int getCheck1stTrl4InitFwdInvData();
  // Every trial of the selection mode, with sums in modes 1 and 2 when asked; the closing text
  // in m_strReport and the pipeline's information line.
  int gridSrcScan01AllTrials();
};

class CMEGVolumScanCxcqv : public CMEGVolumScanCxc08Dataset {
 public:
  // The window check, the first trial, the pair lists, the voxels' fits and the matcher, then
  // what would give empty images or exceed the memory is refused with its reason.
  int gridSrcScanInit();
  // gridSrcScanInit, then the trial loop; "Initializing scan error!" when the first fails.
  int gridSrcScan();
};
