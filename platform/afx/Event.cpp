// The event object: a flag under a mutex with a condition variable.
#include "afx/Event.h"

#include <chrono>

CEvent::CEvent(BOOL initiallyOwn, BOOL manualReset, const char16_t*, void*)
    : m_signalled(initiallyOwn != FALSE), m_manualReset(manualReset != FALSE) {}

// The waiters are woken while the mutex is held: a waiter cannot return from Lock (and may then
// destroy the event) before the notification is over, so nothing here touches the event after
// a waiter could have gone.
BOOL CEvent::SetEvent() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_signalled = true;
  if (m_manualReset)
    m_cv.notify_all();
  else
    m_cv.notify_one();
  return TRUE;
}

BOOL CEvent::ResetEvent() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_signalled = false;
  return TRUE;
}

BOOL CEvent::PulseEvent() {
  std::lock_guard<std::mutex> lock(m_mutex);
  ++m_pulses;
  m_signalled = false;
  m_cv.notify_all();
  return TRUE;
}

BOOL CEvent::Lock(DWORD timeoutMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  const unsigned long long pulses = m_pulses;
  auto ready = [&] { return m_signalled || m_pulses != pulses; };
  if (timeoutMs == INFINITE)
    m_cv.wait(lock, ready);
  else if (!m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready))
    return FALSE;
  if (m_signalled && !m_manualReset) m_signalled = false;
  return TRUE;
}

bool CEvent::isSignalled() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_signalled;
}
