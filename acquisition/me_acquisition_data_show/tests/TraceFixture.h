// The trace drawing tests' data set and an 800 x 600 memory DC to draw into.
#pragma once

#include "acquisition/me_acquisition_data_show/AcqDraw09File.h"
#include "acquisition/me_acquisition_data_show/tests/TraceFakeSet.h"
#include "afxui/DC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tracefixture {

// The default pens of the current and of a good channel, and the cleared picture.
constexpr COLORREF kCurrent = RGB(255, 65, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Channel 0 (current): a saw 0..39; channel 1: constant -100.
inline double saw(int ch, LONGLONG k) { return ch == 0 ? static_cast<double>(k % 40) : -100.0; }

// Raises the acquired count from 0 to total in pseudo-random steps of 1 to maxStep samples,
// calling pass after each step.
inline void inRandomBlocks(FakeSet& fake, unsigned seed, INT64 total, unsigned maxStep, const std::function<void()>& pass) {
  for (INT64 a = 0; a < total;) {
    seed = seed * 1103515245u + 12345u;
    a = std::min<INT64>(total, a + 1 + (seed >> 16) % maxStep);
    fake.acquired = a;
    pass();
  }
}

// A white 800 x 600 memory DC.
struct Canvas {
  explicit Canvas(int w = 800, int h = 600) {
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, w, h));
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
  }
  COLORREF at(int x, int y) const { return bitmap.pixel(x, y); }
  // True when a pixel of colour c lies in column x within rows y - 1 .. y + 1.
  bool near(int x, int y, COLORREF c) const {
    for (int d = -1; d <= 1; ++d)
      if (at(x, y + d) == c) return true;
    return false;
  }
  // Pixels of colour c in the rectangle.
  int count(COLORREF c, int l, int t, int r, int b) const {
    int k = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) k += at(x, y) == c;
    return k;
  }
  // Pixels that differ from the other canvas (same size), and in inked those not white there.
  int differing(const Canvas& other, int* inked = nullptr) const {
    int k = 0, ink = 0;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    for (int y = 0; y < info.bmHeight; ++y)
      for (int x = 0; x < info.bmWidth; ++x) {
        k += at(x, y) != other.at(x, y);
        ink += other.at(x, y) != RGB(255, 255, 255);
      }
    if (inked) *inked = ink;
    return k;
  }
  CBitmap bitmap;
  CDC dc;
};

}  // namespace tracefixture
