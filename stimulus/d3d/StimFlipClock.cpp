// Virtual and swap-bound flip clocks.
#include "stimulus/d3d/StimFlipClock.h"

#include "afx/Clock.h"

// Blocks until a tick of a fixed-rate grid and returns that tick's time, or just reads the clock
// when swaps do the waiting.
CVirtualVBlank::CVirtualVBlank(unsigned rateHz) : m_rate(rateHz ? rateHz : 60) {}

uint64_t CVirtualVBlank::tickUs(uint64_t n) const { return n * 1'000'000ull / m_rate; }

uint64_t CVirtualVBlank::nextTickAfter(uint64_t tUs) const {
  // Rounding down can land early: at 60 Hz, t = 16666 gives n = 0, yet tick 1 is also at 16666, so
  // the loop moves on to 2.
  uint64_t n = tUs * m_rate / 1'000'000ull;
  while (tickUs(n) <= tUs) ++n;
  return n;
}

uint64_t CVirtualVBlank::waitFlip(unsigned syncInterval) {
  afx::Clock& clock = afx::clock();
  const uint64_t now = clock.nowUs();
  if (syncInterval == 0) return now;
  uint64_t n = nextTickAfter(now);
  if (m_flipped && n < m_lastTick + syncInterval) n = m_lastTick + syncInterval;
  const uint64_t flip = tickUs(n);
  clock.sleepUntilUs(flip);
  m_flipped = true;
  m_lastTick = n;
  return flip;
}

uint64_t CSwapFlipClock::waitFlip(unsigned) { return afx::clock().nowUs(); }
