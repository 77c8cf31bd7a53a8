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
#include "source/cai_engines/source_scan_basic_process/CaiScanRoot.h"
#include "source/cai_engines/source_scan_basic_process/VoxelProduceStore.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CDlgSetupEegCai;
class CMDTrialqv;
class CEEGVolumLocalqvTimeqv;
class CVolumSourcImagqv;

struct CEEGSrcScanCaiWorker;

class CEEGSrcScanCai : public CCaiScanRoot<CEEGVolumLocalqvTimeqv, CEEGSrcScanCaiWorker> {
 public:
  CEEGSrcScanCai();
  ~CEEGSrcScanCai();

  // The trial normaliser's factor (normSelectData4Eeg) of the trial (null: the pipeline's
  // current trial) over the active and, when it is in use, the control window, with the
  // pipeline's good-channel setting and the shown channels, becomes the pipeline's normalisation
  // of that trial: its data are divided by it as the scan reads them, and the trial's samples
  // stay as they are. 0 when there is no factor.
  int normTrlData(CMDTrialqv* trial);

  // There is no minimum-norm solver for EEG; 1.
  int initMNE() { return 1; }

  // The store settings of a run (the EEG pipeline holds none); every thread works on a copy.
  CVoxelProduceStoreqv m_voxelStore;

 protected:
  using Worker = CEEGSrcScanCaiWorker;
  // One pipeline copy per thread, prepared for the current windows; 0 when one cannot be made.
  int makeWorkers();
  // Every copy's store takes the accumulation routine of its type.
  void selectWorkerAccumulation();
  // The engine's own store takes the accumulation routine of its type.
  void selectStoreAccumulation();
};

extern template class CCaiScanRoot<CEEGVolumLocalqvTimeqv, CEEGSrcScanCaiWorker>;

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
