// The cell-assembly imaging scan engine for MEG waveform data around the marks of a trigger,
// marker or classifier class: in every trial it scans the slice of each mark of the class that
// falls in that trial, through the marker pipeline, and makes one image per mark or one image
// for all marks of the trial. An image has one time slice per sample of its marks' slices.
//
// A mark whose slice is cut by the trial's first or last sample is skipped and counted. A run
// takes a snapshot of the pipeline's settings: one private copy of the pipeline per thread
// (sharing the read-only inverse data), so voxels run in parallel without locks and images are
// the same for any thread count. A trial's images are attached only once the whole trial is
// scanned: a stopped run attaches nothing of the trial it stopped in, and says "stopped".
#pragma once

#include "afx/String.h"
#include "source/cai_engines/source_scan_basic_process/ScanRunState.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CMarkerData;
class CMDTrialqv;
class CMEGVolumLocalTrgClsMksqvTimeqv;
class CVolumSourcImagqv;
struct MarkTrigClass;

class CMEGVolumScanCaiTrgClsMks : public CScanRunState {
 public:
  enum { kPatternMatch = 0, kMinimumNorm = 1 };

  CMEGVolumScanCaiTrgClsMks();
  CMEGVolumScanCaiTrgClsMks(const CMEGVolumScanCaiTrgClsMks&) = delete;
  CMEGVolumScanCaiTrgClsMks& operator=(const CMEGVolumScanCaiTrgClsMks&) = delete;
  ~CMEGVolumScanCaiTrgClsMks();

  int setSettings(CMEGVolumLocalTrgClsMksqvTimeqv* pipeline);
  // Appends the computation note; "No information is available" and 0 without a pipeline.
  int getSrcCmpNote(CString& note) const;
  // 1 when a pipeline is set (the marks size the slices; there is no window check).
  int dataSize2CaiScaleStep() const { return m_pPipeline != nullptr ? 1 : 0; }
  static int64_t correctStepScale(int64_t length, int64_t& step);
  // The marker scan normalises nothing; 0.
  int normTrlData(CMDTrialqv*) { return 0; }

  CMEGVolumLocalTrgClsMksqvTimeqv* m_pPipeline = nullptr;  // not owned
  int32_t m_nSumMode = 0;                                   // kept; the scans do not read it
  // The marks of the last run.
  int64_t m_nScannedMarks = 0;
  int64_t m_nSkippedMarks = 0;  // marks whose slice reaches past the trial's first or last sample
  int64_t m_nFailedVoxels = 0;  // voxel scans that could not take a mark's data

 protected:
  struct Worker;
  // One pipeline copy per thread; 0 when one cannot be made.
  int makeWorkers();
  void clearWorkers();
  int threads() const;
  // The settings of this run: the first thread's copy of the pipeline (null before set-up).
  // Slices, marks and modes are read there, so changes to the front end's pipeline during a
  // run do not reach it.
  CMEGVolumLocalTrgClsMksqvTimeqv* snapshot() const;
  // While it lives, the thread copies read `data` (the trial or a filtered copy of it) where the
  // scan of `trial` reads the pipeline's current trial, its normalisation going with it; then
  // they read the trial again.
  class ScanTrial {
   public:
    ScanTrial(CMEGVolumScanCaiTrgClsMks& engine, CMDTrialqv* trial, CMDTrialqv* data);
    ~ScanTrial();
    ScanTrial(const ScanTrial&) = delete;
    ScanTrial& operator=(const ScanTrial&) = delete;

   private:
    CMEGVolumScanCaiTrgClsMks& m_engine;
    CMDTrialqv* m_trial;
  };
  void readTrial(CMDTrialqv* trial, CMDTrialqv* data);

  std::vector<std::unique_ptr<Worker>> m_workers;
  // The images of the trial being scanned, attached when the trial is done.
  std::vector<std::unique_ptr<CVolumSourcImagqv>> m_pending;
};

class CMEGVolumScanCaiTrgClsMks00VoxelProducStore : public CMEGVolumScanCaiTrgClsMks {};

class CMEGVolumScanCaiTrgClsMks01aGridScanTimData : public CMEGVolumScanCaiTrgClsMks00VoxelProducStore {
 public:
  // The scans of one trial (its index in the dataset) for the marks of `marks` in it: one
  // image per usable mark, or one image for all of them. 0 when the trial has no usable mark,
  // an image cannot be made or the pipeline lacks its inverse data; 1 otherwise, also when
  // stopped (m_bStopped tells). The images wait in m_pending.
  int grdScanWav01TrlSrc_OneEvt1Src(CMDTrialqv* trial, int index, CMarkerData* marks);
  int grdScanWav01TrlSrc_AllEvt1Src(CMDTrialqv* trial, int index, CMarkerData* marks);

 protected:
  struct Usable {
    const MarkTrigClass* mark;
    int64_t begin, length;
    int64_t event;  // the mark's place among the class's marks in the trial
  };
  // The marks of the trial whose whole slice lies inside it, with the skipped ones counted;
  // m_nTrialMarks becomes the count of the class's marks in the trial.
  std::vector<Usable> usableMarks(CMDTrialqv* trial, int index, CMarkerData* marks);
  // usableMarks once the pipeline has its inverse data and the engine its thread copies; none
  // otherwise.
  std::vector<Usable> scannableMarks(CMDTrialqv* trial, int index, CMarkerData* marks);
  // Mark e of the usable ones, with the pipeline's progress text naming it among all the
  // trial's marks.
  const Usable& startEvent(const std::vector<Usable>& usable, int64_t e);
  // A new zeroed image of `slices` slices with the computation note; null (with the message)
  // when it cannot be made or does not fit into the memory.
  std::unique_ptr<CVolumSourcImagqv> newImage(int64_t slices);
  // Every voxel in use for the mark's slice into image, best-accumulated at slice l; 0 when
  // stopped.
  int markPass(CMDTrialqv* trial, const Usable& mark, CVolumSourcImagqv* image, std::atomic<int64_t>& values);
  // The window of the marks as the image's active and control window (sample points and
  // latencies in ms).
  void noteWindow(CVolumSourcImagqv* image, int64_t begin, int64_t end) const;

  int64_t m_nTrialMarks = 0;
};

class CMEGVolumScanCaiTrgClsMks02aGridScanmnx : public CMEGVolumScanCaiTrgClsMks01aGridScanTimData {};
class CMEGVolumScanCaiTrgClsMks02bGridScanMtx : public CMEGVolumScanCaiTrgClsMks02aGridScanmnx {};

class CMEGVolumScanCaiTrgClsMks04GridScan : public CMEGVolumScanCaiTrgClsMks02bGridScanMtx {
 protected:
  int caiGridScan03SelectMethods(CMDTrialqv* trial, int index, CMarkerData* marks);
};

class CMEGVolumScanCaiTrgClsMks07Filter : public CMEGVolumScanCaiTrgClsMks04GridScan {
 protected:
  // The images of one trial, attached to it only when the whole trial was scanned.
  int filterGridScanCrnt(CMDTrialqv* trial, int index, CMarkerData* marks);
};

class CMEGVolumScanCaiTrgClsMks08Trials : public CMEGVolumScanCaiTrgClsMks07Filter {
 public:
  int getCheck1stTrl4InitFwdInvData();
  // The trial loop over the trials of the selection type; the document's current trial stays.
  int gridSrcScan01AllTrials();
};

class CMEGVolumScanCaiTrgClsMksqv : public CMEGVolumScanCaiTrgClsMks08Trials {
 public:
  CMEGVolumScanCaiTrgClsMksqv() = default;

  // There is nothing to set up; 1.
  int setupCAAI() { return 1; }
  // Lead fields, inverse lead fields, marker check, operators, work matrices and matcher of the
  // pipeline; refuses what it cannot run and scans beyond the memory.
  int gridSrcScanInit();
  // gridSrcScanInit, then the trial loop; "Initializing scan error!" when the first fails.
  int gridSrcScan();
  // The checks of gridSrcScanInit after the pipeline's preparation: settings, memory, copies.
  int gridSrcScanPrepared();
};
