// CEvent: a Win32-style event object (manual or automatic reset) for threads of one process.
#pragma once

#include "afx/Types.h"

#include <condition_variable>
#include <mutex>

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif

class CEvent {
 public:
  // The name and security attributes of the Windows form are accepted and ignored: events here
  // never cross a process.
  explicit CEvent(BOOL initiallyOwn = FALSE, BOOL manualReset = FALSE, const char16_t* name = nullptr,
                  void* securityAttributes = nullptr);
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;
  ~CEvent() = default;

  BOOL SetEvent();
  BOOL ResetEvent();
  // Wakes the threads waiting now and leaves the event non-signalled.
  BOOL PulseEvent();
  // Waits until the event is signalled or `timeoutMs` passed (INFINITE waits without end).
  // An automatic-reset event is reset by the wait that sees it signalled. TRUE when signalled.
  BOOL Lock(DWORD timeoutMs = INFINITE);
  BOOL Unlock() { return TRUE; }
  // The state without waiting or resetting (for tests and diagnostics).
  bool isSignalled() const;

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_signalled;
  bool m_manualReset;
  unsigned long long m_pulses = 0;
};
