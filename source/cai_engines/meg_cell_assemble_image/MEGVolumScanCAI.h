// The cell-assembly imaging scan engine for MEG waveform data: for every voxel in use and every
// sample point of the active (and control) window, the time-domain scan pipeline estimates the
// moment, computes its field and matches it against the measured field; the engine stores the
// values per time slice (real time, folded accumulation or consecutive groups) into one image
// per window and trial, with active-minus-control images and sums over trials.
//
// A run takes a snapshot of the pipeline's settings: one private copy of the pipeline per
// thread (sharing the read-only inverse data), so voxels run in parallel without locks and the
// images are the same for any thread count. Images have one owner until a trial takes them; a
// stopped run attaches nothing of the trial it stopped in, and says "stopped".
#pragma once

#include "afx/String.h"
#include "source/cai_engines/source_scan_basic_process/CaiScanLayers.h"
#include "source/cai_engines/source_scan_basic_process/CaiScanRoot.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CDlgSetupCAAI;
class CMEGVolumLocal02MNLSqv;
class CMDTrialqv;
class CMEGVolumLocalqvTimeqv;
class CVolumSourcImagqv;

struct CMEGVolumScanCAIWorker;

class CMEGVolumScanCAI : public CCaiScanRoot<CMEGVolumLocalqvTimeqv, CMEGVolumScanCAIWorker> {
 public:
  CMEGVolumScanCAI();
  ~CMEGVolumScanCAI();

  // The pipeline's normalisation factor of the trial's forward sensors (null: the current
  // trial); the trial's samples stay as they are.
  int normTrlData(CMDTrialqv* trial);

 protected:
  using Worker = CMEGVolumScanCAIWorker;
  // One pipeline copy per thread, prepared for the current windows; 0 when one cannot be made.
  int makeWorkers();
  // Every copy's store takes the accumulation routine of its type.
  void selectWorkerAccumulation();
  // The engine's own store takes the accumulation routine of its type.
  void selectStoreAccumulation();

  // Whether the run's voxels go through the pipeline's block match (-1 not yet known).
  int m_nBlockMatch = -1;
};

extern template class CCaiScanRoot<CMEGVolumLocalqvTimeqv, CMEGVolumScanCAIWorker>;

class CMEGVolumScanCAI00VoxelProducStore : public CMEGVolumScanCAI {};

class CMEGVolumScanCAI02aGridScanTimDat : public CMEGVolumScanCAI00VoxelProducStore {
 public:
  // The scans of one trial's window (0 active, 1 control) into image. 0 for a missing trial,
  // image or inverse data; 1 otherwise, also when stopped (m_bStopped tells).
  int grdScanWav01TrlSrc_RealTime(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);
  int grdScanWav01TrlSrc_Accumult(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);
  int grdScanWav01TrlSrc_Sequence(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);

 protected:
  enum class Mode { realTime, accumulation, sequence };
  // One pass over the voxels of window w for samples [0, rows); returns 0 when stopped.
  int voxelPass(CMDTrialqv* trial, int window, CVolumSourcImagqv* image, int64_t rows, Mode mode,
                int64_t groupSize, std::atomic<int64_t>& values);
};

class CMEGVolumScanCAI02dGridScanMNx : public CMEGVolumScanCAI02aGridScanTimDat {};
class CMEGVolumScanCAI02fGridScanMtx : public CMEGVolumScanCAI02dGridScanMNx {};

class CMEGVolumScanCAI04gridScan : public CCaiScanImages<CMEGVolumScanCAI02fGridScanMtx> {
 protected:
  int caiGridScan03SelectMethods(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);
  // Null for a time mode the engine scans; else why it refuses the mode.
  static const char* scanModeRefusal(int64_t mode);
};

class CMEGVolumScanCAI07Filters : public CCaiScanFilters<CMEGVolumScanCAI04gridScan> {};

class CMEGVolumScanCAI08Trials : public CCaiScanTrials<CMEGVolumScanCAI07Filters> {};

class CMEGVolumScanCAIqv : public CCaiScanEntry<CMEGVolumScanCAI08Trials> {
 public:
  CMEGVolumScanCAIqv() = default;
  ~CMEGVolumScanCAIqv();

  // Opens (the first time creates) the modeless set-up dialog; 1.
  int setupCAAI();
  CDlgSetupCAAI* getDlgSetup() const { return m_pDlgSetup; }
  // The minimum-norm solver, made on first need (the set-up dialog's "Setup MNEX") and kept
  // until the engine goes; null with too little memory.
  CMEGVolumLocal02MNLSqv* minNormSolver();
  CMEGVolumLocal02MNLSqv* getMinNormSolver() const { return m_pMinNorm; }

 private:
  CDlgSetupCAAI* m_pDlgSetup = nullptr;  // owned
  CMEGVolumLocal02MNLSqv* m_pMinNorm = nullptr;  // owned
};

extern template class CCaiScanImages<CMEGVolumScanCAI02fGridScanMtx>;
extern template class CCaiScanFilters<CMEGVolumScanCAI04gridScan>;
extern template class CCaiScanTrials<CMEGVolumScanCAI07Filters>;
extern template class CCaiScanEntry<CMEGVolumScanCAI08Trials>;
