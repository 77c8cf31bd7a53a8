// The root that the EEG and MEG time-domain scan pipelines share: every data member the chain
// of both reads (dataset binding, trial selection, windows, forward and inverse data, the trial
// data, operator and moment matrices, the settings image, the host's info dialog and stop
// flag), the settings image, trial checks, progress, questions and the memory check. Base is
// the pipeline's own base class; Forward and Inverse its forward and inverse data. Each
// pipeline instantiates the root in its own library.
//
// With autoConfirm set (a scan on a worker thread) no question is asked: the pipeline applies
// the correction the question offers and reports it through the info dialog. The stop flag is
// atomic; the front end sets it and the worker polls it between voxels.
#pragma once

#include "afx/String.h"
#include "outside/matrix/Matrix2D.h"
#include "source/cai_engines/source_scan_basic_process/ScanTrials.h"

#include <atomic>
#include <cstdint>

class CArrayMEDataSetqv;
class CDialog;
class CMarkerData;
class CMDTrialqv;
class CMEGDataProcFaceqv;
class CMEGDataqv;
class CVolumSourcImagqv;
class CWnd;

template <class Base, class Forward, class Inverse>
class CScanPipelineRoot : public Base {
 public:
  enum { kScanRealTime = 0, kScanAccumulation = 1, kScanSequence = 2 };
  static constexpr unsigned kInfoMessage = 32777;

  CScanPipelineRoot() = default;
  CScanPipelineRoot(const CScanPipelineRoot&) = delete;
  CScanPipelineRoot& operator=(const CScanPipelineRoot&) = delete;
  ~CScanPipelineRoot();

  CVolumSourcImagqv* getSamSettings(bool create);
  // The root owns the image from now on (a former one is deleted).
  int setSamSettings(CVolumSourcImagqv* image);
  int checkSamSettings();
  // The default source box (26 x 16 x 33 voxels of 6 mm); 0 when the image cannot be made.
  int resetSamSettings();
  int checkTrl(int trial, int current) const;
  // The largest cube edge n >= 1 whose n^3 voxels of perVoxel bytes stay below limit (1 when
  // even an edge of 2 reaches it).
  static int64_t findMaxSrcCubeSize4SnsLf(int64_t limit, int64_t perVoxel);
  int getControlStateID() const;
  // Empties the trial data matrices (dataMtx) and the sensors x samples work matrices
  // (snsTimMtx) of the three windows; 1.
  int cleanTimDataB();
  Inverse* getSelectDatTimInv() const { return timInvData; }
  int getSnsLfd4SA(int64_t& fwdSensors, int64_t& invSensors, int64_t& leadFieldComponents) const;
  // Trial `index` of the dataset; null when absent, bad (with goodTrialsOnly) or virtual
  // (with skipVirtual).
  CMDTrialqv* openCheckTril(int index, bool skipVirtual);
  int setDlgInfo(const CString& text);
  int setInfDialog(CDialog* dialog);
  int setMDTrialqv(CMDTrialqv* trial);
  int setMEGDataqv(CMEGDataqv* data);
  int updateMEGData();
  int updateProgressInf(int64_t total, int64_t current);
  bool isStopped() const { return stopFlag != nullptr && stopFlag->load() != 0; }

  // An OK message: in the info dialog under autoConfirm, else a message box.
  void showMessage(const CString& text);
  // A Yes/No question; under autoConfirm the answer is Yes without asking (the text goes to
  // the info dialog). Non-zero for Yes.
  int askYesNo(const CString& text);
  // 1 when `bytes` more can be allocated; else "Not enough memory for <what>: ... MB needed,
  // ... MB available." and 0. An unknown amount of available memory lets the allocation try.
  int checkMemory(double bytes, const char* what);

  // Sizes the windows: one that is off gets size and slices 0; an empty one gives "Too few
  // selections for source scan!", is switched off and fails the check; fit(w, size) sets the
  // slices of every other one, 0 to fail. windowCount counts the windows on.
  template <class Fit>
  int forEachScanWindow(Fit&& fit) {
    windowCount = 0;
    for (int w = 0; w < 3; ++w) {
      if (!windowOn[w]) {
        windowSize[w] = 0;
        sliceCount[w] = 0;
        continue;
      }
      ++windowCount;
      const int64_t size = windowEnd[w] - windowStart[w] + 1;
      windowSize[w] = size;
      if (size <= 0) {
        showMessage(CString("Too few selections for source scan!"));
        windowOn[w] = 0;
        return 0;
      }
      if (!fit(w, size)) return 0;
    }
    return 1;
  }
  // The window check of the pipelines that scan long windows by accumulation: a window above
  // `limit` samples in any other mode switches the scan to accumulation (asked unless
  // autoConfirmNow) with at most `limit` slices; real-time takes every sample as a slice,
  // accumulation at most sliceCount[w]; 0 in any other mode. accumSliceCount is not touched.
  int checkWindowsByAccumulation(int autoConfirmNow, int64_t limit);
  // The windows of other (on, start, end), their sizes from them and windowCount the windows on.
  void copyWindows(const CScanPipelineRoot& other) {
    windowCount = 0;
    for (int w = 0; w < 3; ++w) {
      windowOn[w] = other.windowOn[w];
      windowStart[w] = other.windowStart[w];
      windowEnd[w] = other.windowEnd[w];
      windowSize[w] = windowEnd[w] - windowStart[w] + 1;
      windowCount += windowOn[w];
    }
  }

  // The tail of a settings copy: a copy of other's settings image (none when other has none),
  // then its scan mode, the first two windows' slice counts, the trial sum and the recorded-only
  // switch. 0, with nothing after the image copied, when the copy cannot be made.
  int copySamAndScanMode(const CScanPipelineRoot& other);

  CArrayMEDataSetqv* dataSets = nullptr;
  CMEGDataqv* megData = nullptr;
  CMDTrialqv* mdTrial = nullptr;
  CMDTrialqv* workTrial = nullptr;
  int32_t trialSelectMode = 0;  // 0 the current trial, 1 every trial, 2 the marked trials
  CMarkerData* markerData = nullptr;
  int32_t fixTriggerShift = 1;
  int32_t goodChannelsOnly = 1;
  int32_t withReferenceSensors = 0;
  int32_t goodTrialsOnly = 1;
  int32_t recordedTrialsOnly = 1;
  int32_t multiTrialSum = 0;
  int32_t workTrialIndex = 1;
  int32_t filterMode = 0;
  CMEGDataProcFaceqv* dataProcFace = nullptr;
  int32_t globalChannelNorm = 1;
  int64_t selectCount = 0;   // marked points while trials are selected by marker
  int64_t selectIndex = 0;   // the marked point being examined
  int64_t scannedTrialCount = 0;
  int32_t windowIndex = 0;
  int32_t windowCount = 0;
  int32_t windowOn[3] = {1, 0, 0};
  int64_t windowStart[3] = {0, 0, 0};
  int64_t windowEnd[3] = {0, 0, 0};
  int64_t windowSize[3] = {0, 0, 0};
  int64_t accumSliceCount = 1200;
  int64_t sliceCount[3] = {0, 0, 0};
  int32_t normVoxLfRms = 1;
  Forward* fwdData = nullptr;    // owned only when getFwd made it
  Inverse* timInvData = nullptr;  // owned unless shared by setSettings
  CMMatrix2Dqv dataMtx[3];
  CMMatrix2Dqv bcmpMtx[3];
  CMMatrix2Dqv momMtx[3];
  CMMatrix2Dqv auxMtx[3];     // sized with the others, read by no step of the chain
  CMMatrix2Dqv snsTimMtx[3];  // sensors x samples: the default of the sensors x time builder
  int32_t srcImagingType = 0;
  int32_t matchType = 0;
  CVolumSourcImagqv* samSettings = nullptr;  // owned
  int64_t scanMode = kScanRealTime;
  int64_t pointsPerVoxel = 21;
  CWnd* parentWnd = nullptr;
  CDialog* infDialog = nullptr;
  std::atomic<int32_t>* stopFlag = nullptr;
  CString* infText = nullptr;
  CString progressPrefix = CString("VolumSourceScan(TimeData) ");
  CString methodName = CString("CAI");

  // Set by a scan running on a worker thread: questions are not asked there.
  int32_t autoConfirm = 0;
  // The trial normalisation's factor: the trial data matrices of normTrial are divided by it as
  // they are built; the trial itself is not changed. The trial is told by dataset and index:
  // the object normalised is unloaded when a scan opens another trial.
  CScanTrialRef normTrial;
  double normFactor = 1.0;
  // Whether timInvData and fwdData are this object's to delete.
  bool ownsTimInvData = true;
  bool ownsFwdData = false;
};
