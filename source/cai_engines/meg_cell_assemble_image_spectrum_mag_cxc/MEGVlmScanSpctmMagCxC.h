// The cell-assembly imaging scan engine for spectral-magnitude channel-by-channel data: the
// scan loop around the pipeline, which holds the settings, windows, forward data and picks.
// Per trial it scans the active window (and the control window) into images of
// 2 x lead-field components + 12 values per voxel through the pipeline's voxel store, in real
// time (one slice per time row, raw) or accumulated (segments of the accumulation points folded
// onto the slices as best and summed values, each slice's sums divided once by its own count).
// Voxels run on several threads, each writing only its own records.
#pragma once

#include "afx/String.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class CMDTrialqv;
class CMEGSpctmMagCxCSrcPrcsqv;
class CVolumSourcImagqv;
class CVoxelProduceStoreqv;

class CMEGVlmScanSpctmMagCxCqv {
 public:
  CMEGVlmScanSpctmMagCxCqv();
  CMEGVlmScanSpctmMagCxCqv(const CMEGVlmScanSpctmMagCxCqv&) = delete;
  CMEGVlmScanSpctmMagCxCqv& operator=(const CMEGVlmScanSpctmMagCxCqv&) = delete;
  ~CMEGVlmScanSpctmMagCxCqv() = default;

  int setSettings(CMEGSpctmMagCxCSrcPrcsqv* pipeline);
  // With a pipeline 1 and nothing appended; else "No information is available" and 0.
  int getSrcCmpNote(CString& note) const;
  int normTrlData(CMDTrialqv*) { return 0; }
  int setupCAAI() { return 0; }
  // The pipeline's dataset and trial refreshed, a dataset of one trial scanned in mode 0, and
  // the first trial of the selection found (findFirstTrl4SrcScan); 0 when there is none.
  int getCheck1stTrl4InitFwdInvData();

  // The grid's lead fields (posGridDewar2VxlSnsLfd), picks, window and transform checks, then
  // what the scan refuses before it starts: filter mode 1, selection mode 2 without a marker
  // class or dataset, active and control windows of different lengths, more memory than is
  // available. 0 with the reason in the pipeline's last message.
  int gridSrcScanInit();
  // A new zeroed image of imageValues() values per voxel and `slices` slices labelled by the
  // store mode ("Crl Gof Gov Qx \n" in real time, the raw accumulation text when accumulating);
  // null with "creating SAM storage failed, is there enough memory \n" when it cannot be made.
  // The caller owns it.
  CVolumSourcImagqv* _voxelProduceStoreSelect(int64_t slices);
  // After the quiet window check: null for a filter mode other than 0 and 1, else
  // _voxelProduceStoreSelect with window 0's time count.
  CVolumSourcImagqv* _filtVoxStorWndSelect();
  // Values per voxel of the images: 2 x lead-field components + 12.
  int64_t imageValues() const;
  // One trial and window into the image: real time stores row j raw in slice j (the image must
  // have as many slices as rows); accumulation scans the window in segments of the accumulation
  // points, each transformed with the kernel border of samples around it so that every row is
  // the coefficient of the whole data, and stores row k of every segment best-accumulated into
  // slice k with the store's routine (record positions 0..n-1 the best, n..2n-1 the sums, then
  // the statistics when they are on, n = (values per voxel, less 3 with the statistics) / 2 of the
  // row's first values); each slice's sums are divided once by the rows scored into it. The
  // last, shorter segment is scanned too. 0 on failure or when stopped (the image is then
  // incomplete).
  int grdScanWav01TrlSrc_RealTime(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);
  int grdScanWav01TrlSrc_Accumult(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);
  // The last sample the accumulation scans for segments of D from begin to end: end, or 0 when
  // end < begin or D < 1.
  static int64_t getAcumScanSelect(int64_t D, int64_t begin, int64_t end, int64_t border);
  // Store mode 0 the real-time scan, 1 the accumulation scan; any other store mode scans nothing
  // and answers 0 (an image of zeros is no result).
  int caiGridScan03SelectMethods(CMDTrialqv* trial, int window, CVolumSourcImagqv* image);
  // The images of one trial: the active window's, the control window's and active minus
  // control, attached to the trial and added into the sums given. A stopped or failed trial
  // attaches and adds nothing.
  int filterGridScanCrnt(CMDTrialqv* trial, CVolumSourcImagqv* actSum, CVolumSourcImagqv* ctlSum,
                         CVolumSourcImagqv* macSum);
  // The trials of the selection mode (0 the current trial, 1 every good recorded trial of the
  // dataset, 2 the trials the marker class's marks name, each once), the trial at the result
  // trial index passed over while a result trial is held. With multi-trial results the images
  // of all scanned trials are summed and the result trial takes the sums divided by the trial
  // count; a stopped or failed run attaches no sum. The closing text goes to the information
  // window (setDlgInfo) and stays the pipeline's last message.
  int gridSrcScan01AllTrials();
  // Runs on a copy of the pipeline's settings taken at the start, so the owner may edit its
  // settings meanwhile; the picks and spectra of the run stay in the copy and the owner's
  // pipeline receives only the closing text. "Initializing scan error!" and 0 when the
  // initialisation fails, else the trial loop's result.
  int gridSrcScan();

  CMEGSpctmMagCxCSrcPrcsqv* pipeline = nullptr;  // not owned
  CMDTrialqv* currentTrial = nullptr;           // not owned: the trial of selection mode 0
  const std::atomic<int32_t>* stop = nullptr;    // not owned
  int threads = 1;
  int64_t failedVoxels = 0;   // voxels in use whose values could not be made, last scan
  int64_t scannedTrials = 0;

 private:
  // The settings the steps read: the run's copy during gridSrcScan, else the pipeline.
  CMEGSpctmMagCxCSrcPrcsqv* run() const { return m_run != nullptr ? m_run : pipeline; }
  // Summed images: multi-trial results, a selection mode other than 0 and a result trial.
  bool summing() const;
  // Voxels go to the threads in chunks of this many, each chunk starting at a multiple of it.
  static constexpr int64_t kVoxelChunk = 16;
  // The voxel pass over rows 0..rows-1 of the spectra of the trial's window: each voxel in use
  // selected, each row solved and its values stored into its slice: raw through the pipeline's
  // store without stores, else its first `values` values best-accumulated through the store of
  // the voxel's chunk (the number of them, at most `values`: the row's count, into `stored`).
  int scanRows(CMDTrialqv* trial, int window, int64_t rows, CVolumSourcImagqv* image,
               std::vector<CVoxelProduceStoreqv>* stores, int64_t values, std::atomic<int64_t>* stored = nullptr);
  bool stopped() const { return stop != nullptr && stop->load() != 0; }
  CMEGSpctmMagCxCSrcPrcsqv* m_run = nullptr;

 protected:
  // The lead-field step of the set-up on the run's pipeline: the grid's (posGridDewar2VxlSnsLfd).
  std::function<int(CMEGSpctmMagCxCSrcPrcsqv&)> m_leadFields;
};
