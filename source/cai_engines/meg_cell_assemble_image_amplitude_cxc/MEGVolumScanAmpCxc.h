// The cell-assembly imaging scan engine for amplitude CxC data: for every voxel in use and every
// sample of the active (and control) window the amplitude CxC pipeline scores the voxel; the
// engine stores the values per time slice through the pipeline's voxel store, raw in real time or
// as best and accumulated values (by the store's accumulation type) over segments of the window,
// into one image per window and trial.
//
// A run works on copies of the pipeline (one per thread) that share its read-only operators, so
// voxels run in parallel without locks and the images are the same for any thread count. The
// images' memory is estimated before any is made; images have one owner until a trial takes
// them; a stopped run attaches nothing of the trial it stopped in and says so; the document's
// current trial is not moved.
#pragma once

#include "afx/String.h"

#include <atomic>
#include <memory>
#include <cstdint>
#include <functional>
#include <vector>

class CMDTrialqv;
class CMEGAmpCxcSrcPrcs;
class CMEGAmpCxcSrcPrcsqv;
class CVolumSourcImagqv;
class CVoxelProduceStoreqv;

class CMEGVolumScanAmpCxc {
 public:
  CMEGVolumScanAmpCxc() = default;
  CMEGVolumScanAmpCxc(const CMEGVolumScanAmpCxc&) = delete;
  CMEGVolumScanAmpCxc& operator=(const CMEGVolumScanAmpCxc&) = delete;
  virtual ~CMEGVolumScanAmpCxc() = default;

  int setSettings(CMEGAmpCxcSrcPrcsqv* pipeline);
  // Nothing to set up for this scan; 1.
  int setupCAAI() { return 1; }
  // Amplitude CxC data are scanned as recorded; 0.
  int normTrlData(CMDTrialqv*) { return 0; }
  // Appends the computation note; "No information is available" and 0 without a pipeline.
  int getSrcCmpNote(CString& note) const;

  // Lead fields, picks, matchers, window check, operators and work rows of the pipeline, then
  // the refusals: filter mode 1, an unknown trial selection, mode 2 without a marker class or
  // dataset, images beyond the memory.
  // "Initializing scan error!" (and the reason) in the report on failure.
  int gridSrcScanInit();
  // gridSrcScanInit, then the trial loop.
  int gridSrcScan();
  // The pipeline's dataset refreshed (a one-trial dataset scans mode 0) and its first trial to
  // scan found; 0 when there is none. A pipeline given only a trial (no dataset or list) keeps
  // it: 1.
  int getCheck1stTrl4InitFwdInvData();
  // The trials of the selection mode (0 the pipeline's trial, 1 every trial of the dataset, 2 the
  // trials the marker class's marks name; good and recorded ones as the settings ask), each
  // scanned and its images attached.
  int gridSrcScan01AllTrials();
  // The images of one trial: window 0 and, when active, window 1, and with both the active
  // image less the control's mean over its slices; added into the sums given (null for none) and
  // attached (empty name) only when the whole trial was scanned. 0 when stopped or failed.
  int filterGridScanCrnt(CMDTrialqv* trial, CVolumSourcImagqv* sumActive = nullptr,
                         CVolumSourcImagqv* sumControl = nullptr, CVolumSourcImagqv* sumDifference = nullptr);

  // A new zeroed image of imageValues() values per voxel and `slices` slices labelled by the
  // store mode ("Crl Gof Gov Qx \n" in real time; when accumulating, the pipeline's voxel store
  // chooses its best/accumulate routine and the label is the store's accumulation text);
  // null with "creating SAM storage failed, is there enough memory \n" when it cannot be made.
  // The caller owns it.
  CVolumSourcImagqv* _voxelProduceStoreSelect(int64_t slices);
  // After the quiet window check: null for a filter mode other than 0 and 1, else
  // _voxelProduceStoreSelect with window 0's slices.
  CVolumSourcImagqv* _filtVoxStorWndSelect();
  // Store mode 0 the real-time scan, 1 the accumulation scan; any other store mode scans nothing
  // and answers 0 (an image of zeros is no result).
  int caiGridScan03SelectMethods(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);

  // One window of a trial into image: real time (row j into slice j) or accumulation (segments
  // of the accumulation points, best and summed values, sums divided by their hit counts). 0 for
  // a missing trial or an image of another layout; 1 otherwise, also when stopped (m_bStopped).
  int grdScanWav01TrlSrc_RealTime(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);
  int grdScanWav01TrlSrc_Accumult(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);

  // Values per voxel (2 x lead-field components + 12) and slices (window 0's) of every image.
  int64_t imageValues() const;
  int64_t imageSlices() const;

  CMEGAmpCxcSrcPrcs* m_pPipeline = nullptr;  // not owned
  int32_t m_nSumMode = 0;
  int m_nThreads = 0;  // 0: the machine's, at most 8
  std::atomic<int32_t> m_bStop{0};
  std::atomic<int32_t> m_bProcessing{0};

  int64_t m_nScannedTrials = 0;
  int64_t m_nFailedVoxels = 0;  // voxels whose data or values could not be made
  bool m_bStopped = false;
  CString m_strReport;
  std::vector<double> m_hits;  // per slice of the last accumulation

 protected:
  // The twin's lead-field and pick steps (the EEG pipeline has its own).
  std::function<int()> m_leadFields;
  std::function<int()> m_picks;
  // The pipeline with its own lead-field and pick steps; 0 (and no steps) without one.
  template <class Pipeline>
  int bindPipeline(Pipeline* pipeline) {
    m_pPipeline = pipeline;
    if (pipeline == nullptr) {
      m_leadFields = nullptr;
      m_picks = nullptr;
      return 0;
    }
    m_leadFields = [pipeline] { return pipeline->posGridDewar2VxlSnsLfd(); };
    m_picks = [pipeline] { return pipeline->fwdGrdSrcSnsLfx2InvGrdSrcPickSnsLf(); };
    return 1;
  }

 private:
  // Voxels go to the threads in chunks of this many, each chunk starting at a multiple of it.
  static constexpr int64_t kVoxelChunk = 16;
  int threads() const;
  // The voxel pass of one window: raw through the pipeline's store without stores, else at most
  // `fit` values of a row best-accumulated through the store of the voxel's chunk; values
  // becomes the most values a row stored that way.
  int voxelPass(CMDTrialqv* trial, int window, CVolumSourcImagqv* image, std::vector<CVoxelProduceStoreqv>* stores,
                int64_t fit, int64_t& values);
};

class CMEGVolumScanAmpCxcqv : public CMEGVolumScanAmpCxc {};
