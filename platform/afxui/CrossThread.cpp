// Work handed from a worker to the user-interface thread. The handover goes through a
// std::mutex the worker releases before queuing and the user-interface thread takes before the
// work, and the waiting worker is woken through the same mutex after the work: so what the
// worker did before happens before the work, and the work before what the worker does next, in
// a form that race detectors see (Qt's own queue and blocking calls synchronise inside Qt, which
// they do not observe).
#include "afxui/detail/WindowImpl.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <condition_variable>
#include <mutex>

namespace {

struct Handoff {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  void finish() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      done = true;
    }
    finished.notify_all();
  }
};

// Releases a waiting worker also when the queued call is destroyed without running (the
// application ended first), as Qt's blocking queued calls do.
struct FinishWhenDropped {
  std::shared_ptr<Handoff> handoff;
  ~FinishWhenDropped() {
    if (handoff) handoff->finish();
  }
};

bool queue(std::function<void()> work, const std::shared_ptr<Handoff>& handoff) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  { std::lock_guard<std::mutex> lock(handoff->mutex); }
  auto dropped = std::make_shared<FinishWhenDropped>();  // made in place: a copy's end would finish
  dropped->handoff = handoff;
  QMetaObject::invokeMethod(
      app,
      [handoff, dropped, work = std::move(work)] {
        { std::lock_guard<std::mutex> lock(handoff->mutex); }
        work();
        handoff->finish();
      },
      Qt::QueuedConnection);
  return true;
}

}  // namespace

namespace afxui::detail {

bool postToUiThread(std::function<void()> work) { return queue(std::move(work), std::make_shared<Handoff>()); }

bool runOnUiThreadAndWait(std::function<void()> work) {
  auto handoff = std::make_shared<Handoff>();
  if (!queue(std::move(work), handoff)) return false;
  std::unique_lock<std::mutex> lock(handoff->mutex);
  handoff->finished.wait(lock, [&] { return handoff->done; });
  return true;
}

}  // namespace afxui::detail
