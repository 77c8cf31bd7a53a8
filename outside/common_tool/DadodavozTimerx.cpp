// The stopwatch on the process clock.
#include "outside/common_tool/DadodavozTimerx.h"

#include "afx/Clock.h"

// The constructor leaves the stopwatch unstarted, so readings give 0 until start() is called.
CDadodavozTimerx::CDadodavozTimerx() = default;
CDadodavozTimerx::~CDadodavozTimerx() = default;

int CDadodavozTimerx::start() {
  m_nStartUs = afx::clock().nowUs();
  m_bStarted = true;
  return 1;
}

uint64_t CDadodavozTimerx::getElapsedUs() const {
  if (!m_bStarted) return 0;
  const uint64_t now = afx::clock().nowUs();
  // A clock reading before the start gives 0 instead of wrapping to a huge unsigned value.
  return now > m_nStartUs ? now - m_nStartUs : 0;
}

uint64_t CDadodavozTimerx::getElapsedMs() const { return getElapsedUs() / 1000; }

void CDadodavozTimerx::setInterval(int ms) { m_nIntervalMs = ms < 0 ? 0 : ms; }

int CDadodavozTimerx::isIntervalPassed() const {
  if (!m_bStarted) return 0;
  // Widening to 64 bits before the multiplication keeps long intervals from overflowing int.
  return getElapsedUs() >= static_cast<uint64_t>(m_nIntervalMs) * 1000 ? 1 : 0;
}
