// The waveform drawer's state, its binding to the current dataset and trial, and the fast-draw
// buffer workers.
#include "display/wave2d/MEGDraw.h"

#include "afx/Event.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

CMEGDraw::CMEGDraw() {
  pens[currentWavePen].CreatePen(PS_SOLID, 2, RGB(255, 65, 0));
  pens[wavePen].CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  pens[badWavePen].CreatePen(PS_SOLID, 1, RGB(199, 21, 133));
  pens[baseLinePen].CreatePen(PS_SOLID, 1, RGB(255, 125, 44));
  pens[gridMinorPen].CreatePen(PS_DOT, 1, RGB(80, 116, 248));
  pens[gridMajorPen].CreatePen(PS_SOLID, 1, RGB(40, 116, 248));
  pens[sparePen].CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  pens[axisPen].CreatePen(PS_SOLID, 1, RGB(255, 20, 20));
  scalePen.CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  font.CreatePointFont(80, "Arial");
}

CMEGDraw::~CMEGDraw() {
  releaseWorkChannels();
  scalePen.DeleteObject();
  font.DeleteObject();
  for (int i = penCount - 1; i >= 0; --i) pens[i].DeleteObject();
}

void CMEGDraw::releaseWorkChannels() {
  delete[] workChannels;
  workChannels = nullptr;
  workChannelCount = 0;
}

int CMEGDraw::updateMEGData() {
  if (dataSets) megData = dataSets->getSessionData(-1);
  if (!megData) {
    trial = nullptr;
    return 0;
  }
  trial = megData->getTrialqv(-1);
  return trial ? 1 : 0;
}

int CMEGDraw::setDrawMEGData(CArrayMEDataSetqv* list) {
  dataSets = list;
  return updateMEGData();
}

int CMEGDraw::setDisplayMode(unsigned mode) {
  if (mode > 2) {
    AfxMessageBox("Set wrong display mode!");
    return 0;
  }
  displayMode = mode;
  return 1;
}

int CMEGDraw::setDisplayColumn(int n) {
  displayColumns = std::clamp(n, 1, 7);
  return displayColumns;
}

int CMEGDraw::setOverlayType(int type) {
  overlayType = std::clamp(type, 0, 2);
  return overlayType;
}

INT64 CMEGDraw::totalSamples() const { return megData ? megData->getTotalSample() : 0; }

int CMEGDraw::setDrawBeginSampleIDX(INT64 sample) {
  if (!updateMEGData()) return 0;
  INT64 s = std::max<INT64>(sample, 0);
  s = std::min(s, totalSamples() - 1);
  beginSample = std::max<INT64>(s, 0);
  return static_cast<int>(beginSample);
}

INT64 CMEGDraw::addDrawBeginSampleIDXTime(INT64 delta) {
  if (!updateMEGData()) return 0;
  const INT64 total = totalSamples();
  const INT64 n = beginSample + delta;
  beginSample = n < total ? std::max<INT64>(n, 0) : std::max<INT64>(total - 1, 0);
  return beginSample;
}

int CMEGDraw::getCurrentDrawChannelNo() {
  if (!trial || !trial->getAllChannelPt() || !megData) return 0;
  int n = 0;
  for (int i = 0; i < trial->getTotalChannel(); ++i)
    if (trial->getChannel(i) && megData->isShowChnl4Alltrials(i)) ++n;
  return n;
}

int CMEGDraw::showChannel(CString name) {
  if (!updateMEGData()) return 0;
  if (!trial->getAllChannelPt()) return 1;
  int shown = 0;
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* ch = trial->getChannel(i);
    if (!ch || !megData->isShowChnl4Alltrials(i) || !megData->isGoodChnl4Alltrials(i)) continue;
    if (trial->getChannelName(i) == name) {
      trial->setCurrentChannel(i);
      currentShownChannel = shown;
      megData->setShowChnl4Alltrials(i, 1);
    }
    ++shown;
  }
  return 1;
}

int CMEGDraw::setupFont() { return afxui::chooseFontAndColour(font, textColour); }

COLORREF CMEGDraw::colorHalf(COLORREF c) {
  return RGB(static_cast<int>(GetRValue(c) * 0.5), static_cast<int>(GetGValue(c) * 0.5),
             static_cast<int>(GetBValue(c) * 0.5));
}

COLORREF CMEGDraw::colorHalfS(COLORREF c) {
  int v[3] = {GetRValue(c), static_cast<int>(GetGValue(c) * 0.5), static_cast<int>(GetBValue(c) * 0.5)};
  for (int& x : v) x = x <= 64 ? 255 - x : x - 65;
  return RGB(v[0], v[1], v[2]);
}

int CMEGDraw::halfPenColor(const CPen& source, CPen& target) {
  const LOGPEN& lp = source.logPen();
  target.CreatePen(static_cast<int>(lp.lopnStyle), lp.lopnWidth.x, colorHalfS(lp.lopnColor));
  return 1;
}

// ---- Fast-draw buffers ----

namespace {

// The jobs of one build still to finish. A job counts itself off as the very last thing it
// does, after it has set its channel's work event, so a caller that has seen the count reach
// zero may free the channels at once.
struct BuildLatch {
  std::mutex mutex;
  std::condition_variable done;
  int left = 0;
  void finish() {
    std::lock_guard<std::mutex> lock(mutex);
    --left;
    done.notify_all();
  }
  void waitAll() {
    std::unique_lock<std::mutex> lock(mutex);
    while (left > 0) done.wait_for(lock, std::chrono::milliseconds(300));
  }
};

// The threads that build fast-draw buffers: as many as the machine has cores (at most 8), made
// on first use and kept, so that a rebuild of hundreds of channels costs no thread creation.
class BufferWorkers {
 public:
  static BufferWorkers& instance() {
    static BufferWorkers workers;
    return workers;
  }
  ~BufferWorkers() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads) t.join();
  }
  // Queues job(channel), counted off the latch when it has run; false when no worker thread
  // could be made.
  bool post(UINT (*job)(LPVOID), CMDChannelqv* channel, const std::shared_ptr<BuildLatch>& latch) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_threads.empty()) return false;
    m_jobs.push_back({job, channel, latch});
    m_wake.notify_one();
    return true;
  }

 private:
  struct Job {
    UINT (*run)(LPVOID);
    CMDChannelqv* channel;
    std::shared_ptr<BuildLatch> latch;
  };

  BufferWorkers() {
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (unsigned i = 0; i < n; ++i) {
      try {
        m_threads.emplace_back([this] { run(); });
      } catch (const std::system_error&) {
        break;
      }
    }
  }
  void run() {
    for (;;) {
      Job next;
      {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_jobs.empty()) return;
        next = std::move(m_jobs.front());
        m_jobs.pop_front();
      }
      next.run(next.channel);
      next.latch->finish();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<Job> m_jobs;
  bool m_stop = false;
  std::vector<std::thread> m_threads;
};

}  // namespace

int CMEGDraw0Process::checkInitMultiThreadBufE(int channelCount, int clear) {
  if (workChannelCount != channelCount) releaseWorkChannels();
  if (channelCount <= 0) return 0;
  if (!workChannels) {
    workChannels = new (std::nothrow) CMDChannelqv*[static_cast<size_t>(channelCount)]();
    if (!workChannels) return 0;
    workChannelCount = channelCount;
  } else if (clear) {
    std::fill(workChannels, workChannels + workChannelCount, nullptr);
  }
  return 1;
}

UINT CMEGDraw0Process::fastBufWorker(LPVOID param) {
  auto* ch = static_cast<CMDChannelqv*>(param);
  if (!ch) return 1;
  if (ch->getShowShrinkData(0)) {
    ch->event4WorkBegin(1);
    ch->initSetBuf4FastDraw(1);
    ch->event4WorkEnd();
  }
  return 0;
}

int CMEGDraw0Process::checkInitBuf4FastDrawE(int rebuildAll) {
  if (!updateMEGData()) return 0;
  CMDChannelqv** all = trial->getAllChannelPt();
  const int n = trial->getTotalChannel();
  // A trial without channels holds no channel array: nothing needs a buffer, and the build
  // has not failed.
  if (n == 0) return 1;
  if (!all) return 0;
  if (!checkInitMultiThreadBufE(n, 0)) return 0;

  // The build waits for every job it started, also when it stops early, so that no job is
  // left working on channels the caller may free afterwards.
  auto latch = std::make_shared<BuildLatch>();
  int started = 0;
  const auto stop = [&] {
    latch->waitAll();
    return 0;
  };
  for (int i = 0; i < n; ++i) {
    CMDChannelqv* ch = all[i];
    if (!ch) continue;
    if (!megData->isShowChnl4Alltrials(i)) continue;
    if (megData->getUseGoodChnlOnly() && !megData->isGoodChnl4Alltrials(i)) continue;
    SHOW_SHRINK_DATAF* shrink = ch->getShowShrinkData(1);
    if (!shrink) return stop();
    shrink->ratio = timeScale;
    if (!rebuildAll && ch->isReady4FastBufDraw(timeScale)) continue;
    // The event is made (or reset) here, before the job runs, so that this thread never reads
    // the pointer while the job is creating it; the job sets it when the buffer is built.
    if (!ch->event4WorkBegin(1)) return stop();
    {
      std::lock_guard<std::mutex> lock(latch->mutex);
      ++latch->left;
    }
    if (!BufferWorkers::instance().post(&CMEGDraw0Process::fastBufWorker, ch, latch)) {
      latch->finish();
      return stop();
    }
    workChannels[started++] = ch;
  }
  latch->waitAll();
  // Each job has set its channel's work event; the build takes the signal, as a wait on the
  // event would.
  for (int k = 0; k < started; ++k)
    if (CEvent* ev = workChannels[k]->workEvent) ev->Lock(0);
  return 1;
}
