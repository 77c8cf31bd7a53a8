// The cell-assembly imaging scan engine for EEG waveform data, the electrode twin of the MEG
// waveform engine: for every voxel in use and every sample point of the active (and control)
// window, the EEG time-domain scan pipeline estimates the moment, computes its potentials and
// matches them against the measured potentials (both under the same average reference); the
// engine stores the values per time slice (real time or folded accumulation) into one image per
// window and trial, with active-minus-control images and sums over trials.
//
// A run takes a snapshot of the pipeline's settings: one private copy of the pipeline per
// thread (sharing the read-only inverse data), so voxels run in parallel without locks and the
// images are the same for any thread count. Images have one owner until a trial takes them; a
// stopped run attaches nothing of the trial it stopped in, and says "stopped".
#pragma once

#include "afx/String.h"
#include "source/cai_engines/source_scan_basic_process/CaiScanLayers.h"
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CDlgSetupEegCai;
class CMDTrialqv;
class CEEGVolumLocalqvTimeqv;
class CVolumSourcImagqv;

class CEEGSrcScanCai {
 public:
  enum { kPatternMatch = 0, kMinimumNorm = 1 };

  CEEGSrcScanCai();
  CEEGSrcScanCai(const CEEGSrcScanCai&) = delete;
  CEEGSrcScanCai& operator=(const CEEGSrcScanCai&) = delete;
  ~CEEGSrcScanCai();

  int setSettings(CEEGVolumLocalqvTimeqv* pipeline);
  // Appends the computation note; "No information is available" and 0 without a pipeline.
  int getSrcCmpNote(CString& note) const;
  // The pipeline's window check; 0 without a pipeline.
  int dataSize2CaiScaleStep();
  // A step of 0 or less becomes 1, one above length becomes length; written back and returned.
  static int64_t correctStepScale(int64_t length, int64_t& step);
  // The pipeline's normalisation factor of the trial's forward electrodes (null: the current
  // trial); the trial's samples stay as they are.
  int normTrlData(CMDTrialqv* trial);

  // There is no minimum-norm solver for EEG; 1.
  int initMNE() { return 1; }

  CEEGVolumLocalqvTimeqv* m_pPipeline = nullptr;  // not owned
  int32_t m_nSumMode = 0;                         // 0 "Sum Raw", 1 "Sum Abs"; shown by the set-up only
  // Threads of the voxel pass (0: the machine's, at most 8).
  int m_nThreads = 0;
  // 1 while the trial loop runs.
  std::atomic<int32_t> m_bProcessing{0};

  // The store settings of a run (the EEG pipeline holds none); every thread works on a copy.
  CVoxelProduceStoreqv m_voxelStore;

  // The outcome of the last run.
  int64_t m_nScannedTrials = 0;
  int64_t m_nSucceededTrials = 0;
  int64_t m_nFailedVoxels = 0;  // voxels whose data could not be taken from a trial's window
  bool m_bStopped = false;
  CString m_strReport;  // the last run's closing text or the reason it was refused

 protected:
  struct Worker;
  // One pipeline copy per thread, prepared for the current windows; 0 when one cannot be made.
  int makeWorkers();
  void syncWorkerWindows();
  void clearWorkers();
  // Every copy's store takes the accumulation routine of its type.
  void selectWorkerAccumulation();
  // The engine's own store takes the accumulation routine of its type.
  void selectStoreAccumulation();
  int threads() const;
  // While it lives, the thread copies read `data` (the trial or a filtered copy of it) where the
  // scan of `trial` reads the pipeline's current trial, its normalisation going with it; then
  // they read the trial again.
  class ScanTrial {
   public:
    ScanTrial(CEEGSrcScanCai& engine, CMDTrialqv* trial, CMDTrialqv* data);
    ~ScanTrial();
    ScanTrial(const ScanTrial&) = delete;
    ScanTrial& operator=(const ScanTrial&) = delete;

   private:
    CEEGSrcScanCai& m_engine;
    CMDTrialqv* m_trial;
  };
  void readTrial(CMDTrialqv* trial, CMDTrialqv* data);

  std::vector<std::unique_ptr<Worker>> m_workers;
};

class CEEGSrcScanCai00VoxelProducStore : public CEEGSrcScanCai {};

class CEEGSrcScanCai02aGridScanTimDat : public CEEGSrcScanCai00VoxelProducStore {
 public:
  // The scans of one trial's window (0 active, 1 control) into image. 0 for a missing trial,
  // image or inverse data; 1 otherwise, also when stopped (m_bStopped tells).
  int grdScanWav01TrlSrc_RealTime(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);
  int grdScanWav01TrlSrc_Accumult(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);

 protected:
  enum class Mode { realTime, accumulation };
  // One pass over the voxels of window w for samples [0, rows); returns 0 when stopped.
  int voxelPass(CMDTrialqv* trial, int window, CVolumSourcImagqv* image, int64_t rows, Mode mode,
                std::atomic<int64_t>& values);
  // Positions n..2n-1 of every record of slice s divided by divisors[s] (0 where it is 0).
  static void divideSums(CVolumSourcImagqv* image, int64_t n, const std::vector<double>& divisors);
};

class CEEGSrcScanCai04GridScan : public CCaiScanImages<CEEGSrcScanCai02aGridScanTimDat> {
 protected:
  int caiGridScan03SelectMethods(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);
  // Null for a time mode the engine scans; else why it refuses the mode.
  static const char* scanModeRefusal(int64_t mode);
};

class CEEGSrcScanCai07Filter : public CCaiScanFilters<CEEGSrcScanCai04GridScan> {};

class CEEGSrcScanCai08Trial : public CCaiScanTrials<CEEGSrcScanCai07Filter> {};

class CEEGSrcScanCaiqv : public CCaiScanEntry<CEEGSrcScanCai08Trial> {
 public:
  CEEGSrcScanCaiqv() = default;
  ~CEEGSrcScanCaiqv();

  // Opens (the first time creates) the modeless set-up dialog; 1.
  int setupCAAI();
  CDlgSetupEegCai* getDlgSetup() const { return m_pDlgSetup; }

 private:
  CDlgSetupEegCai* m_pDlgSetup = nullptr;  // owned
};

extern template class CCaiScanImages<CEEGSrcScanCai02aGridScanTimDat>;
extern template class CCaiScanFilters<CEEGSrcScanCai04GridScan>;
extern template class CCaiScanTrials<CEEGSrcScanCai07Filter>;
extern template class CCaiScanEntry<CEEGSrcScanCai08Trial>;
