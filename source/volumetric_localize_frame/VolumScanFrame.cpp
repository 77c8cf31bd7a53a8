// The scan messages' arithmetic and the worker of one volumetric scan.
#include "source/volumetric_localize_frame/VolumScanFrame.h"

#include "afxui/Ui.h"
#include "afxui/Wnd.h"
#include "dataset/megdata/MEGDataqv.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <system_error>
#include <thread>

namespace vlscan {

bool updateGridDimension(double minimum, double maximum, double step, INT64& dimension) {
  if (step == 0) return false;
  const double q = (maximum - minimum) / step;
  if (!std::isfinite(q) || std::fabs(q) > 9.0e18) return false;
  dimension = static_cast<INT64>(std::trunc(q));
  return true;
}

void CScanRegion::updateDimensions() const {
  updateGridDimension(xMin, xMax, step, nx);
  updateGridDimension(yMin, yMax, step, ny);
  updateGridDimension(zMin, zMax, step, nz);
}

void CScanRegion::storeInto(CVolumSourcImagqv* image, CMEGDataqv* data) const {
  updateDimensions();
  if (image == nullptr) return;
  image->setSAMstartPoint(xMin, yMin, zMin);
  image->setSAMendPoint(xMax, yMax, zMax);
  image->setSAMstep(step);
  image->dimX = nx;
  image->dimY = ny;
  image->dimZ = nz;
  if (data != nullptr)
    if (CFiducialqv* fid = data->getFidWorkMeg()) image->setMegSnsFiducialqv(fid);
  // The grid's first voxel sits at the box's minimum corner: images made from this settings
  // image are drawn there.
  image->setMegSnsCoordinate();
}

void deriveWindow(CScanWindow& w, CMEGDataqv* data) {
  w.length = w.end - w.start + 1;
  if (data == nullptr) {
    w.startMs = w.endMs = w.lengthMs = 0;
    return;
  }
  w.startMs = data->getLatency4ptSecond(w.start) * 1000.0;
  w.endMs = data->getLatency4ptSecond(w.end) * 1000.0;
  w.lengthMs = w.endMs - w.startMs;
}

bool slicesEditable(int algorithm) { return algorithm == kAccumulation || algorithm == kSequence; }

void slicesOnAlgorithm(CScanSlices& s, int64_t active) {
  s.sourceSlice = active;
  if (s.acumSlice < 1) s.acumSlice = 1;
  s.acumNum = s.sdSkewKurtSize = active / s.acumSlice;
}

void slicesOnAcumSlice(CScanSlices& s, int64_t active) {
  if (s.acumSlice > 0) s.acumNum = s.sdSkewKurtSize = active / s.acumSlice;
}

void slicesOnAcumNum(CScanSlices& s, int64_t active) {
  if (s.acumNum > 0) {
    s.sdSkewKurtSize = s.acumNum;
    s.acumSlice = active / s.acumNum;
  }
}

void slicesOnActiveWindow(CScanSlices& s, int64_t active) {
  s.sourceSlice = active;
  if (!slicesEditable(s.algorithm)) return;
  if (s.acumSlice > active) s.acumSlice = active;
  if (s.acumSlice < 1) s.acumSlice = 1;
  s.acumNum = s.sdSkewKurtSize = active / s.acumSlice;
}

struct CVolumScanWorker::State {
  std::atomic<int32_t> stop{1};
  std::atomic<bool> running{false};     // start .. finish
  std::atomic<bool> threadDone{true};   // the thread function has returned
  std::thread thread;
  CMEGDataqv* dataset = nullptr;
  // The scan's own view of the dataset's trials (start .. finish): the job's opens move its
  // current trial, not the one the window shows.
  std::unique_ptr<CMEGData::CWorkerTrials> trials;
  CString info;
};

CVolumScanWorker::CVolumScanWorker() : m_state(std::make_shared<State>()) {}

CVolumScanWorker::~CVolumScanWorker() { stopAndJoin(); }

std::atomic<int32_t>& CVolumScanWorker::stopFlag() { return m_state->stop; }

CString* CVolumScanWorker::infoText() { return &m_state->info; }

bool CVolumScanWorker::running() const { return m_state->running.load(); }

void CVolumScanWorker::requestStop() { m_state->stop.store(1); }

static void joinPumping(CVolumScanWorker::State& s) {
  while (!s.threadDone.load()) {
    if (afxui::isUiThread()) afxui::processEvents();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (s.thread.joinable()) s.thread.join();
}

CVolumScanWorker::StartResult CVolumScanWorker::start(HWND target, CMEGDataqv* dataset, std::function<int()> job) {
  State& s = *m_state;
  if (!job) return kNoJob;
  bool idle = false;
  if (!s.running.compare_exchange_strong(idle, true)) return kBusy;
  joinPumping(s);  // the thread of the last scan has sent its done message; let it end
  if (dataset != nullptr && !dataset->claimProcessing()) {
    s.running.store(false);
    return kDatasetBusy;
  }
  s.dataset = dataset;
  if (dataset != nullptr) s.trials = std::make_unique<CMEGData::CWorkerTrials>(*dataset);
  s.stop.store(0);
  s.threadDone.store(false);
  try {
    s.thread = std::thread([state = m_state, target, job = std::move(job)]() mutable {
      int result = 0;
      {
        std::optional<CMEGData::CWorkerTrials::CBinding> reading;
        if (state->trials) reading.emplace(*state->trials);
        result = job();
        job = nullptr;  // what the job holds (a pipeline snapshot) goes before the done message
      }
      ::SendMessage(target, kDoneMessage, static_cast<WPARAM>(result), 0);
      state->threadDone.store(true);
    });
  } catch (const std::system_error&) {
    s.threadDone.store(true);
    s.stop.store(1);
    s.trials.reset();
    if (dataset != nullptr) dataset->setProcessing(0);
    s.dataset = nullptr;
    s.running.store(false);
    return kNoThread;
  }
  return kStarted;
}

void CVolumScanWorker::finish() {
  State& s = *m_state;
  if (!s.running.load()) return;
  // The trial the scan left current becomes the dataset's, here on the window's thread.
  if (s.trials) s.trials->finish();
  s.trials.reset();
  if (s.dataset != nullptr) s.dataset->setProcessing(0);
  s.dataset = nullptr;
  s.stop.store(1);
  s.running.store(false);
}

void CVolumScanWorker::stopAndJoin() {
  requestStop();
  joinPumping(*m_state);
  finish();
}

}  // namespace vlscan
