// CVirtCohMakerBasic and CVirtCohMakerState: what the spectral and the wave coherence makers
// share: the measures, the settings and state of a run, the trial choice over a dataset, the
// sliding-window pass over a pair of time courses and the hand-over of finished items to the
// trial's source coherence set.
#pragma once

#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/MessageMap.h"
#include "dsp/algebra/Correlation.h"
#include "dsp/algebra/Covariance.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CArrayMEDataSetqv;
class CMarkerDataqv;
class CMDTrialqv;
class CMEGDataqv;
class CSrcCohDataqv;
class CSrcCohFaceqv;
class CWnd;

// The items one trial gives, owned until they join the trial's set.
using SrcCohItems = std::vector<std::unique_ptr<CSrcCohDataqv>>;

// Messages of a run on a worker thread to its settings dialog.
constexpr UINT kVirtCohProgressMessage = WM_APP + 9;   // lParam: a new CString, the caption
constexpr UINT kVirtCohDoneMessage = WM_APP + 10;      // the run has returned
// lParam: a std::function<void()> that the dialog runs on its own thread while the worker waits.
constexpr UINT kVirtCohRunOnUiMessage = WM_APP + 11;

// Values per item of a time course of `samples` points: the window positions less |delay|.
INT64 virtCohValueCount(INT64 samples, INT64 window, INT64 step, INT64 delay);

// Fills out[0 .. count-1] with measure(x[m - delay ..], y[m ..]) over windows of `window` samples
// at the positions m = delay, delay + step, ... while m - delay <= samples - window; a position
// outside 0 .. samples - window is left out and a value whose index m - delay is at or beyond
// count is not stored. 0 for a window or step below 1 (nothing is written), else 1.
int fillVirtCohWindows(const double* x, const double* y, INT64 samples, INT64 window, INT64 step, INT64 delay,
                       double* out, INT64 count, const std::function<double(const double*, const double*, INT64)>& measure);

// Whether `items` items of `count` values each fit into the memory this process can still take;
// "Is memory enough?!" and false when they do not (the values are zeroed, so every page would
// be touched, and the system does not refuse an allocation it cannot keep).
bool virtCohItemsFit(INT64 items, INT64 count);

class CVirtCohMakerBasic {
 public:
  Covariance01 covariance;  // means removed
  Ccorrelation02Pearson correlation;
  int vsPkgID = 0;  // the wave maker's virtual-sensor package
};

// The members both makers have alike (each maker adds the virtual sensor set it reads).
class CVirtCohMakerState : public CVirtCohMakerBasic {
 public:
  CVirtCohMakerState() = default;
  // Every member (pointers shallow); a copy has its own idle and stop flags, with their values.
  CVirtCohMakerState(const CVirtCohMakerState& other);
  CVirtCohMakerState& operator=(const CVirtCohMakerState& other);
  ~CVirtCohMakerState() = default;

  // When infoWnd is set, its caption becomes the text: directly on the window's own thread when
  // the window is shown, else posted to it. 1 when shown or posted, else 0.
  int setProInfo(CString text);
  // Asks a run to end after the pair it computes; what that trial has made is dropped.
  void requestStop() { stopRequest.store(1); }
  bool stopped() const { return stopRequest.load() != 0; }

  CArrayMEDataSetqv* megDataSets = nullptr;
  CMEGDataqv* megData = nullptr;
  CMDTrialqv* trial = nullptr;
  int trialListIdx = 0;
  int trialChoice = 0;  // 0 current trial, 1 all trials, 2 marker class
  CMarkerDataqv* markerClass = nullptr;
  int skipRepeatTrial = 1;
  int cohType = 0;
  INT64 cohWnd = 10;
  INT64 cohStep = 1;
  INT64 cohDelay = 1;
  INT64 reserved = 0;
  std::atomic<int> idle{1};
  int totalTrl = 0;
  int crntTrl = 0;
  CWnd* infoWnd = nullptr;
  CString methodName = CString("Wave Cross-channel Coherence");
  std::atomic<int> stopRequest{0};

 protected:
  // The list's current dataset and its current trial; 1 when both exist.
  int refreshDatasetTrial();
  // The trial choice over the dataset with computeTrial for each trial (see the .cpp); the
  // dataset is held as being processed meanwhile.
  int runTrialChoice(const std::function<int()>& refresh, const std::function<int(CMDTrialqv*)>& computeTrial);
  // Moves every item into the set; 1, or 0 (and the items deleted) without a set.
  static int addToSet(CSrcCohFaceqv* set, SrcCohItems& items);
  // The items join the trial's source coherence set (made when missing) all together, on the
  // thread of the windows: handed to infoWnd and waited for when this runs on a worker. Items
  // that cannot join are deleted; 1 when they joined.
  int attachItems(CMDTrialqv* target, SrcCohItems& items);
};
