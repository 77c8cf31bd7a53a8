// The two-pass area-averaging scaler and the drawing of its picture.
#include "display/contourmap/BitmapHighQualityDraw.h"

#include "afxui/DC.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// For every target index, the source indexes it covers with their weights (summing to 1).
struct Tap {
  int index;
  float weight;
};
std::vector<std::vector<Tap>> taps(int source, int target) {
  std::vector<std::vector<Tap>> out(static_cast<size_t>(target));
  const double step = static_cast<double>(source) / target;
  for (int i = 0; i < target; ++i) {
    const double a = i * step, b = (i + 1) * step;
    for (int k = static_cast<int>(std::floor(a)); k < source && k < b; ++k) {
      const double overlap = std::min(b, k + 1.0) - std::max(a, static_cast<double>(k));
      if (overlap > 0) out[static_cast<size_t>(i)].push_back({k, static_cast<float>(overlap / step)});
    }
  }
  return out;
}

// The nearest whole value of a mean of bytes (never negative).
BYTE channel(float v) { return static_cast<BYTE>(std::min(255, static_cast<int>(v + 0.5f))); }

}  // namespace

int CBitmapHighQualityDrawqv::cleanData() {
  m_source.clear();
  m_source.shrink_to_fit();
  m_scaled.clear();
  m_scaled.shrink_to_fit();
  m_width = m_height = m_destWidth = m_destHeight = 0;
  return 1;
}

bool CBitmapHighQualityDrawqv::scale(const RGBQUAD* pixels, int width, int height, int destWidth, int destHeight) {
  const auto across = taps(width, destWidth), down = taps(height, destHeight);
  // Rows first: height rows of destWidth pixels, three channels each.
  std::vector<float> rows(static_cast<size_t>(height) * destWidth * 3);
  for (int r = 0; r < height; ++r) {
    const RGBQUAD* in = pixels + static_cast<size_t>(r) * width;
    float* out = rows.data() + static_cast<size_t>(r) * destWidth * 3;
    for (int i = 0; i < destWidth; ++i) {
      const auto& ts = across[static_cast<size_t>(i)];
      if (ts.size() == 1) {  // within one source pixel: its colour as it is
        out[3 * i] = in[ts[0].index].rgbBlue;
        out[3 * i + 1] = in[ts[0].index].rgbGreen;
        out[3 * i + 2] = in[ts[0].index].rgbRed;
        continue;
      }
      float b = 0, g = 0, red = 0;
      for (const Tap& t : ts) {
        b += t.weight * in[t.index].rgbBlue;
        g += t.weight * in[t.index].rgbGreen;
        red += t.weight * in[t.index].rgbRed;
      }
      out[3 * i] = b;
      out[3 * i + 1] = g;
      out[3 * i + 2] = red;
    }
  }
  m_scaled.assign(static_cast<size_t>(destWidth) * destHeight, RGBQUAD{});
  for (int j = 0; j < destHeight; ++j) {
    RGBQUAD* out = m_scaled.data() + static_cast<size_t>(j) * destWidth;
    const auto& ts = down[static_cast<size_t>(j)];
    if (ts.size() == 1) {
      const float* in = rows.data() + static_cast<size_t>(ts[0].index) * destWidth * 3;
      for (int i = 0; i < destWidth; ++i) out[i] = RGBQUAD{channel(in[3 * i]), channel(in[3 * i + 1]), channel(in[3 * i + 2]), 255};
      continue;
    }
    for (int i = 0; i < destWidth; ++i) {
      float b = 0, g = 0, red = 0;
      for (const Tap& t : ts) {
        const float* in = rows.data() + (static_cast<size_t>(t.index) * destWidth + i) * 3;
        b += t.weight * in[0];
        g += t.weight * in[1];
        red += t.weight * in[2];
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
  if (width * height > maxTargetPixels || destWidth * destHeight > maxTargetPixels) return 0;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  const int dw = static_cast<int>(destWidth), dh = static_cast<int>(destHeight);
  const size_t n = static_cast<size_t>(w) * h;
  const bool same = !m_scaled.empty() && w == m_width && h == m_height && dw == m_destWidth && dh == m_destHeight &&
                    key1 == m_key1 && key2 == m_key2 && m_source.size() == n &&
                    std::memcmp(m_source.data(), pixels, n * sizeof(RGBQUAD)) == 0;
  if (!same) {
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
  const int lines = dc->StretchDIBits(static_cast<int>(std::clamp<INT64>(x, -(1 << 24), 1 << 24)),
                                      static_cast<int>(std::clamp<INT64>(y, -(1 << 24), 1 << 24)), dw, dh, 0, 0, dw,
                                      dh, m_scaled.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  return lines > 0 ? 1 : 0;
}
