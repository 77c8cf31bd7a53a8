// Work handed from a worker to the user-interface thread. Workers queue it in a std::deque under
// a std::mutex and wake the user-interface thread through an eventfd that a socket notifier of
// that thread watches; the user-interface thread takes the work under the same mutex, and a
// waiting worker is woken through a second mutex after the work ran. So what the worker did
// before happens before the work, and the work before what the worker does next, in a form that
// race detectors see: no object the worker made passes through Qt's own event queue, whose
// locking they do not observe.
#include "afxui/Ui.h"
#include "afxui/detail/WindowImpl.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>

#include <condition_variable>
#include <deque>
#include <mutex>

#include <sys/eventfd.h>
#include <unistd.h>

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

// Releases a waiting worker also when the queued work is dropped without running (the
// application ended first), as Qt's blocking queued calls do.
struct FinishWhenDropped {
  std::shared_ptr<Handoff> handoff;
  ~FinishWhenDropped() {
    if (handoff) handoff->finish();
  }
};

class UiQueue {
 public:
  // Made once on the user-interface thread; lives as long as the application.
  static UiQueue*& current() {
    static UiQueue* q = nullptr;
    return q;
  }
  static std::mutex& lifetime() {
    static std::mutex m;
    return m;
  }

  UiQueue(QCoreApplication* app, int fd) : m_fd(fd) {
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, app);
    QObject::connect(m_notifier, &QSocketNotifier::activated, [this] { drain(); });
  }

  void push(std::function<void()> work) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_items.push_back(std::move(work));
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_fd, &one, sizeof one);
  }

  // One item at a time, run outside the lock: work that opens a modal loop lets the items queued
  // meanwhile run inside that loop.
  void drain() {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(m_fd, &count, sizeof count);
    for (;;) {
      std::function<void()> work;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_items.empty()) return;
        work = std::move(m_items.front());
        m_items.pop_front();
      }
      work();
    }
  }

  // The application ends: pending work is dropped (its waiting workers are released).
  void drop() {
    std::deque<std::function<void()>> pending;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      pending.swap(m_items);
    }
  }

 private:
  int m_fd;
  QSocketNotifier* m_notifier = nullptr;
  std::mutex m_mutex;
  std::deque<std::function<void()>> m_items;
};

bool queue(std::function<void()> work, const std::shared_ptr<Handoff>& handoff) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  auto dropped = std::make_shared<FinishWhenDropped>();  // made in place: a copy's end would finish
  dropped->handoff = handoff;
  auto item = [handoff, dropped, work = std::move(work)] {
    work();
    handoff->finish();
  };
  // The user-interface thread's own posts keep their place among Qt's events.
  if (!afxui::isUiThread()) {
    std::lock_guard<std::mutex> lock(UiQueue::lifetime());
    if (UiQueue* q = UiQueue::current()) {
      q->push(std::move(item));
      return true;
    }
  }
  // On the user-interface thread, or before it made its queue (no window yet): Qt's own queue.
  QMetaObject::invokeMethod(app, std::move(item), Qt::QueuedConnection);
  return true;
}

}  // namespace

namespace afxui::detail {

void ensureUiQueue() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || !afxui::isUiThread()) return;
  std::lock_guard<std::mutex> lock(UiQueue::lifetime());
  if (UiQueue::current()) return;
  const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) return;
  auto* q = new UiQueue(app, fd);
  UiQueue::current() = q;
  QObject::connect(app, &QObject::destroyed, [q] {
    {
      std::lock_guard<std::mutex> lock(UiQueue::lifetime());
      UiQueue::current() = nullptr;
    }
    q->drop();
    delete q;
  });
}

bool postToUiThread(std::function<void()> work) { return queue(std::move(work), std::make_shared<Handoff>()); }

bool runOnUiThreadAndWait(std::function<void()> work) {
  auto handoff = std::make_shared<Handoff>();
  if (!queue(std::move(work), handoff)) return false;
  std::unique_lock<std::mutex> lock(handoff->mutex);
  handoff->finished.wait(lock, [&] { return handoff->done; });
  return true;
}

}  // namespace afxui::detail
