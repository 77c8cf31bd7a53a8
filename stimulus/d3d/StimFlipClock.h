// When a presented frame reaches the screen: a virtual vertical blank on the afx clock (headless
// runs and X servers whose swaps are not throttled), or the moment the swap has finished where
// the display's own vertical sync throttles it.
#pragma once

#include <cstdint>

class CStimFlipClock {
 public:
  virtual ~CStimFlipClock() = default;
  // Called after the frame's swap and glFinish; blocks until the frame is on screen and returns
  // that flip time (microseconds on the afx clock). syncInterval 0 means "as soon as possible".
  virtual uint64_t waitFlip(unsigned syncInterval) = 0;
};

// Vertical blanks at a fixed rate on the afx clock: tick n falls at n * 1e6 / rate microseconds
// (whole numbers, so that ticks do not drift). A frame flips at the first tick after the
// present, and at least syncInterval ticks after the previous flip (one frame in the queue).
class CVirtualVBlank final : public CStimFlipClock {
 public:
  explicit CVirtualVBlank(unsigned rateHz = 60);
  uint64_t waitFlip(unsigned syncInterval) override;
  unsigned rate() const { return m_rate; }
  // Time of tick n, and the index of the first tick after t.
  uint64_t tickUs(uint64_t n) const;
  uint64_t nextTickAfter(uint64_t tUs) const;

 private:
  unsigned m_rate;
  bool m_flipped = false;
  uint64_t m_lastTick = 0;
};

// The flip is taken as done when the swap has returned (swap interval 1 on a display that
// throttles swaps), or for runs without vertical sync.
class CSwapFlipClock final : public CStimFlipClock {
 public:
  uint64_t waitFlip(unsigned syncInterval) override;
};
