// What every volumetric scan front end shares outside its dialog: the scan messages, the grid,
// window and slice arithmetic of the scan settings, and the worker that runs one scan.
//
// The worker runs a scan job (usually the engine's gridSrcScan over a snapshot of the
// pipeline) on its own thread. It claims the dataset's processing flag in one step before the
// thread starts, owns the atomic stop flag the engine polls, and when the job has returned it
// sends the done message (32778) to the window it was started for, with the job's result in
// wParam, and waits until that window has handled it. A window's destructor (or the document
// that closes) calls stopAndJoin, which asks the job to stop and runs the user-interface events
// until the thread has ended, so the blocking sends of the worker are answered meanwhile.
// The job reads the dataset's trials through a view of its own (CMEGData::CWorkerTrials): the
// trials it opens become its current trial, not the dataset's, which the window's thread draws;
// when the scan is done the trial it left current becomes the dataset's, on the window's thread.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/MessageMap.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class CMEGDataqv;
class CVolumSourcImagqv;

namespace vlscan {

// Sent with SendMessage: progress from the pipeline (lParam: the text, a const CString*, or 0
// when the text is only in the info text), the scan's end from the worker (wParam: the engine's
// result, 0 failed or stopped), and the images-ready note from the dialog to its parent view.
inline constexpr UINT kInfoMessage = WM_APP + 9;
inline constexpr UINT kDoneMessage = WM_APP + 10;
inline constexpr UINT kImagesReadyMessage = WM_APP + 898;

// The scan algorithms of the time-domain front ends.
enum { kRealTime = 0, kAccumulation = 1, kSequence = 2 };

// The dimension of one grid axis: the integer part of (maximum - minimum) / step. False, with
// dimension unchanged, while the step is 0 (or the quotient is not a number).
bool updateGridDimension(double minimum, double maximum, double step, INT64& dimension);

// A scan's region of interest: the box from (xMin, yMin, zMin) to (xMax, yMax, zMax) at step, with
// its dimensions per axis, brought up to date from the box before storing.
struct CScanRegion {
  double& xMin; double& xMax; double& yMin; double& yMax; double& zMin; double& zMax;
  double& step;
  INT64& nx; INT64& ny; INT64& nz;
  void updateDimensions() const;
  // The box, step and dimensions into image, with the dataset's working MEG fiducials; the
  // image's origin becomes the box's minimum corner.
  void storeInto(CVolumSourcImagqv* image, CMEGDataqv* data) const;
};

// A time window in sample points of a trial, with its latencies in milliseconds.
struct CScanWindow {
  INT64 start = 0;
  INT64 end = 0;
  INT64 length = 0;
  double startMs = 0;
  double endMs = 0;
  double lengthMs = 0;
};

// length := end - start + 1; the latencies from the dataset (0 without one).
void deriveWindow(CScanWindow& window, CMEGDataqv* data);

// The slice settings of the time-domain front ends.
struct CScanSlices {
  int algorithm = kRealTime;
  INT64 sourceSlice = 1;
  INT64 acumSlice = 1;
  INT64 acumNum = 1;
  INT64 voxels = 9;
  INT64 sdSkewKurtSize = 3;
};

// Whether "Acum Slice" and "Acum Num" are editable in this algorithm.
bool slicesEditable(int algorithm);
// An algorithm radio: "Source Slice" := active length, "Acum Slice" at least 1, "Acum Num" and
// "SdSkewKurt Size" := active length / "Acum Slice".
void slicesOnAlgorithm(CScanSlices& slices, int64_t activeLength);
// "Acum Slice" edited: when positive, "Acum Num" := "SdSkewKurt Size" := active / "Acum Slice".
void slicesOnAcumSlice(CScanSlices& slices, int64_t activeLength);
// "Acum Num" edited: when positive, "SdSkewKurt Size" := "Acum Num", "Acum Slice" := active /
// "Acum Num".
void slicesOnAcumNum(CScanSlices& slices, int64_t activeLength);
// A new active window (settings loaded, "Get Active..."): "Source Slice" := active length; for
// Accumulation and Sequence "Acum Slice" clamped to [1, active length] and "Acum Num" and
// "SdSkewKurt Size" := active / "Acum Slice".
void slicesOnActiveWindow(CScanSlices& slices, int64_t activeLength);

class CVolumScanWorker {
 public:
  enum StartResult { kStarted = 0, kBusy, kDatasetBusy, kNoThread, kNoJob };

  CVolumScanWorker();
  ~CVolumScanWorker();  // stopAndJoin
  CVolumScanWorker(const CVolumScanWorker&) = delete;
  CVolumScanWorker& operator=(const CVolumScanWorker&) = delete;

  // 1 while idle or when a stop was asked, 0 while a scan runs; its address goes to the pipeline.
  std::atomic<int32_t>& stopFlag();
  // The worker's own progress text: a pipeline that writes its info text here never touches a
  // string the user-interface thread reads.
  CString* infoText();

  // Runs job() on a new thread for target. The dataset's processing flag is claimed first
  // (kDatasetBusy when it was set: nothing starts); a previous thread that has sent its done
  // message is joined. The stop flag becomes 0.
  StartResult start(HWND target, CMEGDataqv* dataset, std::function<int()> job);
  // From start until finish (or stopAndJoin).
  bool running() const;
  // Stop flag := 1; the job ends after its current slice.
  void requestStop();
  // The done handler's part: the trial the scan left current is opened as the dataset's, the
  // dataset's processing flag is cleared and the worker is idle again (the thread, which waits
  // for that handler, ends by itself and is joined later).
  void finish();
  // Asks the job to stop, runs the user-interface events until the thread has ended (a done
  // message sent meanwhile is handled by its window) and then finishes.
  void stopAndJoin();

  struct State;

 private:
  std::shared_ptr<State> m_state;
};

}  // namespace vlscan
