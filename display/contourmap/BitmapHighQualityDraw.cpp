// The two-pass area-averaging scaler and the drawing of its picture.
#include "display/contourmap/BitmapHighQualityDraw.h"

#include "afxui/DC.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The row loops below are written to run as vector code, as wide as the processor allows (chosen
// at load time); products and sums stay separate operations (no fused multiply-add), so every
// mean is the same sum of products on any machine.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define HQ_VECTOR_LOOP \
  __attribute__((target_clones("arch=x86-64-v3", "default"), optimize("O3", "fp-contract=off")))
#else
#define HQ_VECTOR_LOOP
#endif

namespace {

// The nearest whole value of a mean of bytes (never negative): the same as rounding v + 0.5 down
// and taking at most 255, written so that a row converts without a branch.
inline unsigned channel(float v) { return static_cast<unsigned>(static_cast<int>(std::min(v + 0.5f, 255.0f))); }

// One row of pixels from its three planes of means.
HQ_VECTOR_LOOP void packRow(RGBQUAD* out, const float* __restrict b, const float* __restrict g,
                            const float* __restrict r, int n) {
  DWORD* __restrict q = reinterpret_cast<DWORD*>(out);
  for (int i = 0; i < n; ++i) q[i] = channel(b[i]) | channel(g[i]) << 8 | channel(r[i]) << 16 | 0xFF000000u;
}

// mix[i] += w * row[i].
HQ_VECTOR_LOOP void addWeighted(float* __restrict mix, const float* __restrict row, float w, size_t n) {
  for (size_t i = 0; i < n; ++i) mix[i] += w * row[i];
}

}  // namespace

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

int CBitmapHighQualityDrawqv::cleanData() {
  // The memory stays for the next picture; only the picture is forgotten.
  m_width = m_height = m_destWidth = m_destHeight = 0;
  m_valid = false;
  return 1;
}

bool CBitmapHighQualityDrawqv::scale(const RGBQUAD* pixels, int width, int height, int destWidth, int destHeight) {
  m_across.make(width, destWidth);
  m_down.make(height, destHeight);
  const Taps &across = m_across, &down = m_down;
  // Rows first: height rows of destWidth means, kept as three planes (blue, green, red) a row, so
  // that the columns pass reads and writes contiguous runs.
  const size_t plane = static_cast<size_t>(destWidth);
  m_rows.resize(static_cast<size_t>(height) * plane * 3);
  float* const rows = m_rows.data();
  // The columns within one source pixel, and those across borders.
  m_single.clear();
  m_multi.clear();
  for (int i = 0; i < destWidth; ++i) {
    const int t0 = across.start[static_cast<size_t>(i)], t1 = across.start[static_cast<size_t>(i) + 1];
    if (t1 - t0 == 1) m_single.push_back({i, across.index[static_cast<size_t>(t0)]});
    else m_multi.push_back(i);
  }
  m_planes.resize(static_cast<size_t>(width) * 3);
  float* const sb = m_planes.data();
  float *const sg = sb + width, *const sr = sg + width;
  for (int r = 0; r < height; ++r) {
    const RGBQUAD* in = pixels + static_cast<size_t>(r) * width;
    for (int k = 0; k < width; ++k) {
      sb[k] = in[k].rgbBlue;
      sg[k] = in[k].rgbGreen;
      sr[k] = in[k].rgbRed;
    }
    float* ob = rows + static_cast<size_t>(r) * plane * 3;
    float *og = ob + plane, *orr = og + plane;
    for (const Column& c : m_single) {  // within one source pixel: its colour as it is
      ob[c.target] = sb[c.source];
      og[c.target] = sg[c.source];
      orr[c.target] = sr[c.source];
    }
    for (int i : m_multi) {
      const int t0 = across.start[static_cast<size_t>(i)], t1 = across.start[static_cast<size_t>(i) + 1];
      float b = 0, g = 0, red = 0;
      for (int t = t0; t < t1; ++t) {
        const float w = across.weight[static_cast<size_t>(t)];
        const int k = across.index[static_cast<size_t>(t)];
        b += w * sb[k];
        g += w * sg[k];
        red += w * sr[k];
      }
      ob[i] = b;
      og[i] = g;
      orr[i] = red;
    }
  }
  m_scaled.resize(static_cast<size_t>(destWidth) * destHeight);
  m_mix.resize(plane * 3);
  for (int j = 0; j < destHeight; ++j) {
    RGBQUAD* out = m_scaled.data() + static_cast<size_t>(j) * destWidth;
    const int t0 = down.start[static_cast<size_t>(j)], t1 = down.start[static_cast<size_t>(j) + 1];
    if (t1 - t0 == 1) {
      const int source = down.index[static_cast<size_t>(t0)];
      if (j > 0 && down.start[static_cast<size_t>(j)] - down.start[static_cast<size_t>(j) - 1] == 1 &&
          down.index[static_cast<size_t>(t0) - 1] == source) {
        // Within the same source row as the row before: the same pixels.
        std::memcpy(out, out - destWidth, static_cast<size_t>(destWidth) * sizeof(RGBQUAD));
        continue;
      }
      const float* in = rows + static_cast<size_t>(source) * plane * 3;
      packRow(out, in, in + plane, in + 2 * plane, destWidth);
      continue;
    }
    // The weighted sum of the covered rows, taken in the order of the taps for every pixel.
    float* const mix = m_mix.data();
    std::fill(mix, mix + plane * 3, 0.0f);
    for (int t = t0; t < t1; ++t) {
      const float w = down.weight[static_cast<size_t>(t)];
      const float* in = rows + static_cast<size_t>(down.index[static_cast<size_t>(t)]) * plane * 3;
      addWeighted(mix, in, w, plane * 3);
    }
    packRow(out, mix, mix + plane, mix + 2 * plane, destWidth);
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
  const bool same = m_valid && w == m_width && h == m_height && dw == m_destWidth && dh == m_destHeight &&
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
    m_valid = true;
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
