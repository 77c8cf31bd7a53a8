// The worker thread of a dialog's long run.
#include "afxui/DialogWorker.h"

#include "afxui/Thread.h"
#include "afxui/Ui.h"
#include "afxui/Wnd.h"

#include <atomic>
#include <chrono>
#include <new>
#include <thread>

struct CDialogWorker::State {
  std::atomic<bool> done{true};
  // Set once the done message is in the target's queue: wait() returns only then, so events run
  // after it see the message.
  std::atomic<bool> posted{true};
  std::function<void()> work;
  HWND target = nullptr;
  UINT message = 0;
};

namespace {

struct Job {
  std::shared_ptr<CDialogWorker::State> state;
};

}  // namespace

// The thread function: the work, the done mark, then the posted message (to a window that may be
// gone by then, which PostMessage tolerates).
static UINT runWorker(LPVOID param) {
  std::unique_ptr<Job> job(static_cast<Job*>(param));
  const std::shared_ptr<CDialogWorker::State>& s = job->state;
  s->work();
  const HWND target = s->target;
  const UINT message = s->message;
  s->done.store(true);
  ::PostMessage(target, message, 0, 0);
  s->posted.store(true);
  return 0;
}

CDialogWorker::~CDialogWorker() { wait(); }

bool CDialogWorker::start(HWND target, UINT doneMessage, std::function<void()> work) {
  if (busy()) return false;
  m_state = std::make_shared<State>();
  m_state->work = std::move(work);
  m_state->target = target;
  m_state->message = doneMessage;
  m_state->done.store(false);
  m_state->posted.store(false);
  auto* job = new (std::nothrow) Job{m_state};
  if (!job || !AfxBeginThread(runWorker, job)) {
    delete job;
    m_state->done.store(true);
    m_state->posted.store(true);
    return false;
  }
  return true;
}

bool CDialogWorker::busy() const { return m_state && !m_state->done.load(); }

void CDialogWorker::wait() {
  while (m_state && !m_state->posted.load()) {
    if (afxui::isUiThread()) afxui::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}
