// The cell-assembly imaging scan engine for radiator (multipolar) sources: for each voxel in use
// the radiator pipeline matches and stores every sample of a window into the trial's image; the
// engine makes the images (one per window and trial, active minus control, sums over trials),
// walks the trials and attaches the images.
//
// A run takes a snapshot of the pipeline's settings: one private copy of the pipeline per thread
// (sharing the read-only forward and radiator data), so voxels run in parallel without locks and
// the images are the same for any thread count. The memory of the images is checked before any
// is made. Images have one owner until a trial takes them; a failing voxel ends the trial's scan,
// and a stopped run attaches nothing of the trial it stopped in and says "stopped".
#pragma once

#include "afx/String.h"
#include "source/cai_engines/source_scan_basic_process/ScanRunState.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CMDTrialqv;
class CMEGWaveRadiatorSrcPrcsqv;
class CVolumSourcImagqv;

class CMEGVlmScnRadiator : public CScanRunState {
 public:
  CMEGVlmScnRadiator();
  CMEGVlmScnRadiator(const CMEGVlmScnRadiator&) = delete;
  CMEGVlmScnRadiator& operator=(const CMEGVlmScnRadiator&) = delete;
  ~CMEGVlmScnRadiator();

  int setSettings(CMEGWaveRadiatorSrcPrcsqv* pipeline);
  // Appends the computation note; "No information is available" and 0 without a pipeline.
  int getSrcCmpNote(CString& note) const;
  // Values per voxel of the result images: 2 x lead-field components + 12.
  int64_t imagePoints() const;

  CMEGWaveRadiatorSrcPrcsqv* m_pPipeline = nullptr;  // not owned
  int32_t m_nReserved = 0;
  int64_t m_nFailedVoxel = -1;  // the voxel that ended the last failed trial scan

 protected:
  struct Worker;
  // One pipeline copy per thread, prepared for the scan; 0 when one cannot be made.
  int makeWorkers();
  void clearWorkers();
  int threads() const;

  std::vector<std::unique_ptr<Worker>> m_workers;
};

class CMEGVlmScnRadiator00VoxelproduceStore : public CMEGVlmScnRadiator {
 public:
  // A new zeroed result image of `slices` slices, labelled for the time mode, with the
  // computation note; null with the message when it cannot be made.
  std::unique_ptr<CVolumSourcImagqv> _voxelProduceStoreSelect(int64_t slices);
};

class CMEGVlmScnRadiator02GrdScan : public CMEGVlmScnRadiator00VoxelproduceStore {
 public:
  // Every voxel in use of the trial's window into image. 0 for a missing trial, image or beams,
  // a failing voxel (m_nFailedVoxel names it) or a stop (m_bStopped tells).
  int grdScanWav01TrlSrc_RealTime(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);
  int grdScanWav01TrlSrc_Accumult(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);

 protected:
  int voxelPass(CMDTrialqv* trial, int window, CVolumSourcImagqv* image, bool realTime);
};

class CMEGVlmScnRadiator04ScanSelect : public CMEGVlmScnRadiator02GrdScan {
 public:
  // The image of window w after the algorithm, window and filter-mode checks; null when one
  // fails or the image cannot be made.
  std::unique_ptr<CVolumSourcImagqv> _filtVoxStorWndSelect(int window = 0);
  int caiGridScan03SelectMethods(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);
};

class CMEGVlmScnRadiator07Filter : public CMEGVlmScnRadiator04ScanSelect {
 public:
  // The images of one trial, added into the sums given (null for none) and attached to the
  // trial, all only when the whole trial was scanned.
  int filterGridScanCrnt(CMDTrialqv* trial, CVolumSourcImagqv* sumActive, CVolumSourcImagqv* sumControl,
                         CVolumSourcImagqv* sumDiff);
};

class CMEGVlmScnRadiator08Trial : public CMEGVlmScnRadiator07Filter {
 public:
  int getCheck1stTrl4InitFwdInvData();
  // The trial loop over the trials of the selection mode; the pipeline's current trial stays.
  int gridSrcScan01AllTrials();
};

class CMEGVlmScnRadiatorqv : public CMEGVlmScnRadiator08Trial {
 public:
  // The pipeline's lead fields, beams, window check, vectors and matcher, then the checks of
  // gridSrcScanPrepared.
  int gridSrcScanInit();
  // gridSrcScanInit, then the trial loop.
  int gridSrcScan();
  // For a pipeline prepared by its caller: refuses what cannot be scanned and scans beyond the
  // available memory, makes the per-thread copies.
  int gridSrcScanPrepared();
};
