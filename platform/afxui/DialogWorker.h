// The worker thread of a dialog's long run: it runs the work and posts the done message to the
// dialog, nothing else; the dialog, its widgets, the questions and the completion stay on the
// user-interface thread.
#pragma once

#include "afx/Types.h"
#include "afxui/MessageMap.h"

#include <functional>
#include <memory>

class CDialogWorker {
 public:
  CDialogWorker() = default;
  ~CDialogWorker();
  CDialogWorker(const CDialogWorker&) = delete;
  CDialogWorker& operator=(const CDialogWorker&) = delete;

  // Starts work() on a new thread; when it has returned, doneMessage is posted to target. False
  // when a worker is still going or no thread could be started.
  bool start(HWND target, UINT doneMessage, std::function<void()> work);
  // True from start until the work has returned.
  bool busy() const;
  // Waits until the work has returned and its done message is posted, running the user-interface events meanwhile (a message box
  // that the work shows through the user-interface thread needs them).
  void wait();

  struct State;

 private:
  std::shared_ptr<State> m_state;
};
