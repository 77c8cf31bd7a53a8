// CDC's arcs (Arc, AngleArc) as runs of short lines through the pixel engine, and the stretch
// mode.
#include "afxui/DC.h"

#include "afxui/detail/DCState.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// Enough segments that neighbouring points lie about two pixels apart, at least 8 a turn.
int segmentsFor(double radiusX, double radiusY, double sweep) {
  const double perimeter = std::numbers::pi * (std::fabs(radiusX) + std::fabs(radiusY));
  const double turns = std::fabs(sweep) / (2 * std::numbers::pi);
  return std::clamp(static_cast<int>(std::ceil(perimeter * turns / 2.0)), 8, 4096);
}

POINT pointAt(double cx, double cy, double rx, double ry, double angle) {
  return POINT{static_cast<LONG>(std::lround(cx + rx * std::cos(angle))),
               static_cast<LONG>(std::lround(cy - ry * std::sin(angle)))};
}

// The arc's points from `start` over `sweep` radians (y up on the screen is negative y).
std::vector<POINT> arcPoints(double cx, double cy, double rx, double ry, double start, double sweep) {
  const int n = segmentsFor(rx, ry, sweep);
  std::vector<POINT> pts;
  pts.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const POINT p = pointAt(cx, cy, rx, ry, start + sweep * i / n);
    if (pts.empty() || pts.back().x != p.x || pts.back().y != p.y) pts.push_back(p);
  }
  return pts;
}

}  // namespace

BOOL CDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  if (!GetSafeHdc()) return FALSE;
  // The ellipse that Ellipse(left, top, right, bottom) outlines.
  const double rx = (std::abs(right - left) - 1) / 2.0, ry = (std::abs(bottom - top) - 1) / 2.0;
  const double cx = std::min(left, right) + rx, cy = std::min(top, bottom) + ry;
  if (rx < 0 || ry < 0) return TRUE;
  const double a0 = std::atan2(cy - yStart, xStart - cx), a1 = std::atan2(cy - yEnd, xEnd - cx);
  double sweep = a1 - a0;
  while (sweep <= 0) sweep += 2 * std::numbers::pi;
  if (xStart == xEnd && yStart == yEnd) sweep = 2 * std::numbers::pi;
  std::vector<POINT> pts = arcPoints(cx, cy, rx, ry, a0, sweep);
  if (pts.size() == 1) pts.push_back(POINT{pts[0].x + 1, pts[0].y});
  return Polyline(pts.data(), static_cast<int>(pts.size()));
}

BOOL CDC::AngleArc(int x, int y, int radius, float startAngle, float sweepAngle) {
  if (!GetSafeHdc() || radius < 0) return FALSE;
  const double start = startAngle * std::numbers::pi / 180.0, sweep = sweepAngle * std::numbers::pi / 180.0;
  const std::vector<POINT> pts = arcPoints(x, y, radius, radius, start, sweep);
  LineTo(pts.front());
  if (pts.size() >= 2) Polyline(pts.data(), static_cast<int>(pts.size()));
  MoveTo(pts.back());
  return TRUE;
}

int CDC::SetStretchBltMode(int mode) {
  if (!GetSafeHdc() || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(d->stretchMode, mode);
}

int CDC::GetStretchBltMode() const { return GetSafeHdc() ? d->stretchMode : 0; }
