// The two-pass area-averaging scaler and the drawing of its picture.
#include "display/contourmap/BitmapHighQualityDraw.h"

#include "afxui/DC.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The nearest whole value of a mean of bytes (never negative).
BYTE channel(float v) { return static_cast<BYTE>(std::min(255, static_cast<int>(v + 0.5f))); }

}  // namespace

// Target index i covers the source interval from i * step to (i + 1) * step, and each source index
// in it weighs its overlap divided by step. For source 3 and target 2 the step is 1.5: target 0
// takes index 0 with 1 / 1.5 = 0.667 and index 1 with 0.333, target 1 takes index 1 with 0.333 and
// index 2 with 0.667, and start becomes 0, 2, 4. Both counts must be positive.
void CBitmapHighQualityDrawqv::Taps::make(int source, int target) {
  start.assign(1, 0);
  index.clear();
  weight.clear();
  const double step = static_cast<double>(source) / target;
  for (int i = 0; i < target; ++i) {
    const double a = i * step, b = (i + 1) * step;
    for (int k = static_cast<int>(std::floor(a)); k < source && k < b; ++k) {
      const double overlap = std::min(b, k + 1.0) - std::max(a, static_cast<double>(k));
      if (overlap > 0) {
        index.push_back(k);
        weight.push_back(static_cast<float>(overlap / step));
      }
    }
    start.push_back(static_cast<int>(index.size()));
  }
}

// The keys keep their values: the empty m_scaled alone makes drawHighQualityImage scale again.
int CBitmapHighQualityDrawqv::cleanData() {
  m_source.clear();
  m_scaled.clear();
  m_width = m_height = m_destWidth = m_destHeight = 0;
  return 1;
}

// Expects positive sizes, which drawHighQualityImage has checked. The first pass stays in float,
// so that rounding to bytes happens once, at the end of the second pass.
bool CBitmapHighQualityDrawqv::scale(const RGBQUAD* pixels, int width, int height, int destWidth, int destHeight) {
  m_across.make(width, destWidth);
  m_down.make(height, destHeight);
  const Taps &across = m_across, &down = m_down;
  // Rows first: height rows of destWidth pixels, three channels each.
  m_rows.resize(static_cast<size_t>(height) * destWidth * 3);
  float* const rows = m_rows.data();
  for (int r = 0; r < height; ++r) {
    const RGBQUAD* in = pixels + static_cast<size_t>(r) * width;
    float* out = rows + static_cast<size_t>(r) * destWidth * 3;
    for (int i = 0; i < destWidth; ++i) {
      const int t0 = across.start[static_cast<size_t>(i)], t1 = across.start[static_cast<size_t>(i) + 1];
      // The weight is left out here, so float rounding cannot shift the colour. From 2 pixels to
      // 4, target 1 covers 0.5 to 1 and copies pixel 0.
      if (t1 - t0 == 1) {  // within one source pixel: its colour as it is
        const RGBQUAD& q = in[across.index[static_cast<size_t>(t0)]];
        out[3 * i] = q.rgbBlue;
        out[3 * i + 1] = q.rgbGreen;
        out[3 * i + 2] = q.rgbRed;
        continue;
      }
      // With the weights of 3 pixels onto 2, blues of 30, 60 and 90 give 0.667 * 30 + 0.333 * 60 =
      // 40 and then 80.
      float b = 0, g = 0, red = 0;
      for (int t = t0; t < t1; ++t) {
        const float w = across.weight[static_cast<size_t>(t)];
        const RGBQUAD& q = in[across.index[static_cast<size_t>(t)]];
        b += w * q.rgbBlue;
        g += w * q.rgbGreen;
        red += w * q.rgbRed;
      }
      out[3 * i] = b;
      out[3 * i + 1] = g;
      out[3 * i + 2] = red;
    }
  }
  m_scaled.resize(static_cast<size_t>(destWidth) * destHeight);
  for (int j = 0; j < destHeight; ++j) {
    RGBQUAD* out = m_scaled.data() + static_cast<size_t>(j) * destWidth;
    const int t0 = down.start[static_cast<size_t>(j)], t1 = down.start[static_cast<size_t>(j) + 1];
    if (t1 - t0 == 1) {
      const int source = down.index[static_cast<size_t>(t0)];
      // The entry before t0 belongs to row j - 1 alone only if that row has a single tap too,
      // hence the count test first. From 2 rows to 4, row 1 copies row 0, while row 2 starts on
      // source row 1 and is converted anew.
      if (j > 0 && down.start[static_cast<size_t>(j)] - down.start[static_cast<size_t>(j) - 1] == 1 &&
          down.index[static_cast<size_t>(t0) - 1] == source) {
        // Within the same source row as the row before: the same pixels.
        std::memcpy(out, out - destWidth, static_cast<size_t>(destWidth) * sizeof(RGBQUAD));
        continue;
      }
      const float* in = rows + static_cast<size_t>(source) * destWidth * 3;
      for (int i = 0; i < destWidth; ++i) out[i] = RGBQUAD{channel(in[3 * i]), channel(in[3 * i + 1]), channel(in[3 * i + 2]), 255};
      continue;
    }
    for (int i = 0; i < destWidth; ++i) {
      float b = 0, g = 0, red = 0;
      for (int t = t0; t < t1; ++t) {
        const float w = down.weight[static_cast<size_t>(t)];
        const float* in = rows + (static_cast<size_t>(down.index[static_cast<size_t>(t)]) * destWidth + i) * 3;
        b += w * in[0];
        g += w * in[1];
        red += w * in[2];
      }
      out[i] = RGBQUAD{channel(b), channel(g), channel(red), 255};
    }
  }
  return true;
}

int CBitmapHighQualityDrawqv::drawHighQualityImage(CDC* dc, const RGBQUAD* pixels, INT64 width, INT64 height,
                                                   INT64 destWidth, INT64 destHeight, INT64 x, INT64 y, INT64 key1,
                                                   int key2) {
  if (!dc || !pixels || width <= 0 || height <= 0 || destWidth <= 0 || destHeight <= 0) return 0;
  if (width == destWidth && height == destHeight) return 0;
  // The limit binds the source as well as the target; 8192 x 8192 is exactly 1 << 26 and still
  // passes.
  if (width * height > maxTargetPixels || destWidth * destHeight > maxTargetPixels) return 0;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const int dw = static_cast<int>(destWidth), dh = static_cast<int>(destHeight);
  const size_t n = static_cast<size_t>(w) * h;
  // The size test must precede memcmp, which would otherwise read beyond m_source. The keys take
  // no part in the scaling; a changed key only forces it to run again.
  const bool same = !m_scaled.empty() && w == m_width && h == m_height && dw == m_destWidth && dh == m_destHeight &&
                    key1 == m_key1 && key2 == m_key2 && m_source.size() == n &&
                    std::memcmp(m_source.data(), pixels, n * sizeof(RGBQUAD)) == 0;
  if (!same) {
    // A copy is kept, not the pointer, so that a caller changing its own buffer in place is
    // noticed at the next call.
    m_source.assign(pixels, pixels + n);
    scale(pixels, w, h, dw, dh);
    m_width = w;
    m_height = h;
    m_destWidth = dw;
    m_destHeight = dh;
    m_key1 = key1;
    m_key2 = key2;
  }
  BITMAPINFO info;
  info.bmiHeader.biWidth = dw;
  info.bmiHeader.biHeight = dh;
  info.bmiHeader.biBitCount = 32;
  // The position is clamped before it is narrowed to int. Source and target extents are both dw x
  // dh, so StretchDIBits does no scaling of its own.
  const int lines = dc->StretchDIBits(static_cast<int>(std::clamp<INT64>(x, -(1 << 24), 1 << 24)),
                                      static_cast<int>(std::clamp<INT64>(y, -(1 << 24), 1 << 24)), dw, dh, 0, 0, dw,
                                      dh, m_scaled.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  return lines > 0 ? 1 : 0;
}
