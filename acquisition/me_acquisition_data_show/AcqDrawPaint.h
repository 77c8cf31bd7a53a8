// Small helpers of the trace drawing layers: truncation to pixels and the scopes that restore a
// DC's pen, font and text colours when a drawing operation returns.
#pragma once

#include "afx/Types.h"
#include "afxui/DC.h"
#include "display/wave2d/TextState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace acqdraw {

// A coordinate truncated toward zero and held inside the int range (no NaN or huge value
// reaches the DC).
inline int px(double v) {
  if (!(v == v)) return 0;
  constexpr double lo = std::numeric_limits<int>::min() / 2, hi = std::numeric_limits<int>::max() / 2;
  return static_cast<int>(std::clamp(v, lo, hi));
}

// Samples that w pixels hold at the scale, truncated; 0 for a scale the display cannot draw with.
inline INT64 samplesIn(double w, double pixelsPerSample) {
  if (!(pixelsPerSample > 0) || !std::isfinite(pixelsPerSample)) return 0;
  const double q = w / pixelsPerSample;
  return std::fabs(q) < 0x1p62 ? static_cast<INT64>(q) : (q > 0 ? INT64(1) << 62 : -(INT64(1) << 62));
}

// Decimation group size: truncate(1 / pixelsPerSample), at least 1.
inline INT64 groupSize(double pixelsPerSample) { return std::max<INT64>(1, samplesIn(1.0, pixelsPerSample)); }

inline bool drawableScale(double pixelsPerSample) { return pixelsPerSample > 0 && std::isfinite(pixelsPerSample); }

// Restores the pen selected when the scope began.
class PenScope {
 public:
  PenScope(CDC* dc, CPen* pen) : dc_(dc), old_(dc->SelectObject(pen)) {}
  ~PenScope() { dc_->SelectObject(old_); }
  PenScope(const PenScope&) = delete;
  PenScope& operator=(const PenScope&) = delete;

 private:
  CDC* dc_;
  CPen* old_;
};

// The text colour, background colour and font of a drawing operation, restored at its end (the
// waveform display's own scope, header-only).
using TextScope = CTextStateqv;

// Fills a stripe with the colour and keeps the DC's background colour as it was.
inline void eraseStripe(CDC* dc, INT64 left, INT64 top, INT64 right, INT64 bottom, COLORREF colour) {
  if (right <= left || bottom <= top) return;
  const COLORREF bk = dc->GetBkColor();
  const int l = px(static_cast<double>(left)), t = px(static_cast<double>(top));
  dc->FillSolidRect(l, t, px(static_cast<double>(right)) - l, px(static_cast<double>(bottom)) - t, colour);
  dc->SetBkColor(bk);
}

}  // namespace acqdraw
