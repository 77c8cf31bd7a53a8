// The colour scales of the spectrum views.
#include "stimulus/sound/sound_process/SndIndexColourScale.h"

namespace {
constexpr COLORREF rgb(unsigned r, unsigned g, unsigned b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
// The index mod 256 as C computes it (a negative index keeps its low byte pattern).
constexpr unsigned low(int v) { return static_cast<unsigned>(v) & 0xFFu; }
}  // namespace

COLORREF CSndIndexColourScale::indexRange255Gray(int index) {
  const unsigned b = low(index);
  return rgb(b, b, b);
}

COLORREF CSndIndexColourScale::indexRange765(int index) {
  if (index < 256) return rgb(low(index), 0, 0);
  if (index <= 510) return rgb(255, low(index + 1), 0);
  return rgb(255, 255, low(index + 2));
}

COLORREF CSndIndexColourScale::indexRange1020(int index) {
  if (index < 1) return 0;
  if (index <= 255) return rgb(0, 0, low(index));
  if (index <= 510) return rgb(0, low(index + 1), 0);
  if (index <= 765) return rgb(low(index + 2), 0, 0);
  if (index <= 1020) return rgb(low(index + 3), 255, 255);
  return rgb(255, 255, 255);
}
