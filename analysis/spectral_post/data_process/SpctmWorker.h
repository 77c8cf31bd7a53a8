// A worker thread for a dialog's long run: it runs the work and posts the done message to the
// dialog, nothing else; widgets, questions and the completion stay on the user-interface thread.
#pragma once

#include "afxui/MessageMap.h"

#include <functional>
#include <memory>

class CSpctmWorker {
 public:
  CSpctmWorker() = default;
  ~CSpctmWorker();
  CSpctmWorker(const CSpctmWorker&) = delete;
  CSpctmWorker& operator=(const CSpctmWorker&) = delete;

  // Starts work() on a new thread and posts doneMessage to target when it has returned; false
  // while a worker is still going or when no thread could be started.
  bool start(HWND target, UINT doneMessage, std::function<void()> work);
  bool busy() const;
  // Waits for the work, running the user-interface events meanwhile.
  void wait();

  struct State;

 private:
  std::shared_ptr<State> m_state;
};
