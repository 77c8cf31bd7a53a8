// Device coordinates from sample values, and the points of one wave drawn with one PolylineTo.
#pragma once

#include "afxui/DC.h"

#include <cmath>
#include <vector>

namespace wave2d {

// Farther out than any picture reaches, yet far from overflowing the line arithmetic.
inline constexpr int kFarPixel = 1 << 30;

// The coordinate v truncated toward zero as the drawing has always done, but held within
// +-kFarPixel (a huge value or an infinity would not fit an int), and `nan` for a value that is
// not a number.
inline int toPixel(double v, int nan) {
  if (std::isnan(v)) return nan;
  if (v <= -kFarPixel) return -kFarPixel;
  if (v >= kFarPixel) return kFarPixel;
  return static_cast<int>(v);
}

// The least and the greatest of v[first .. first + w) (w >= 1), each sample after the first
// tested against the least, and only when not below it against the greatest.
inline void blockRange(const double* v, INT64 first, INT64 w, double& lo, double& hi) {
  lo = hi = v[first];
  for (INT64 k = first + 1; k < first + w; ++k) {
    if (v[k] < lo)
      lo = v[k];
    else if (v[k] > hi)
      hi = v[k];
  }
}

// A sample count or index from a double, truncated toward zero, held within +-4e18 (beyond
// every recording, within INT64), 0 for a value that is not a number.
inline INT64 toSample(double v) {
  if (std::isnan(v)) return 0;
  constexpr double far = 4.0e18;
  if (v <= -far) return -static_cast<INT64>(far);
  if (v >= far) return static_cast<INT64>(far);
  return static_cast<INT64>(v);
}

// The lines of a wave: MoveTo, then what LineTo to each point would draw, gathered and drawn by
// PolylineTo (the same pixels, without a call per point). Drawn at the latest when the path
// ends; the pen selected then is the one used, so the pen must not change while a path is open.
class WavePath {
 public:
  WavePath(CDC* dc, int x, int y) : m_dc(dc) {
    m_points.reserve(1024);
    dc->MoveTo(x, y);
  }
  WavePath(const WavePath&) = delete;
  WavePath& operator=(const WavePath&) = delete;
  ~WavePath() { flush(); }

  void lineTo(int x, int y) {
    m_points.push_back(POINT{x, y});
    if (m_points.size() >= 8192) flush();
  }
  void flush() {
    if (!m_points.empty()) m_dc->PolylineTo(m_points.data(), static_cast<int>(m_points.size()));
    m_points.clear();
  }

 private:
  CDC* m_dc;
  std::vector<POINT> m_points;
};

}  // namespace wave2d
