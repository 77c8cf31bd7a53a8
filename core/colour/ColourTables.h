// Packings, owned table blocks, bounded look-ups and the per-entry rules of the shared colour scales.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"

#include <algorithm>
#include <cstddef>
#include <memory>

namespace colour {

// One colour as three channel values; packing keeps the low eight bits of each.
struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

constexpr int clampChannel(int v) { return std::clamp(v, 0, 255); }

// Colour reference: red in bits 0-7, green 8-15, blue 16-23, bits 24-31 zero.
constexpr DWORD packColorref(Rgb c) {
  return static_cast<DWORD>((c.r & 0xFF) | ((c.g & 0xFF) << 8) | ((c.b & 0xFF) << 16));
}

// Pixel: blue in bits 0-7, green 8-15, red 16-23, alpha 24-31.
constexpr DWORD packPixel(Rgb c, int alpha = 255) {
  return static_cast<DWORD>((c.b & 0xFF) | ((c.g & 0xFF) << 8) | ((c.r & 0xFF) << 16) |
                            (static_cast<DWORD>(alpha & 0xFF) << 24));
}

inline RGBQUAD packRgbquad(Rgb c, int reserved = 255) {
  RGBQUAD q;
  q.rgbRed = static_cast<BYTE>(c.r & 0xFF);
  q.rgbGreen = static_cast<BYTE>(c.g & 0xFF);
  q.rgbBlue = static_cast<BYTE>(c.b & 0xFF);
  q.rgbReserved = static_cast<BYTE>(reserved & 0xFF);
  return q;
}

// The entry of `table` nearest to `index`: indices below 0 give the first entry, indices past
// the end the last, so a scaled value that overshoots never reads outside the table.
template <class T, std::size_t N>
const T& clampedEntry(const T (&table)[N], long long index) {
  static_assert(N > 0);
  const long long last = static_cast<long long>(N) - 1;
  return table[std::clamp(index, 0LL, last)];
}

template <class T>
const T& clampedEntry(const T* table, std::size_t size, long long index) {
  const long long last = static_cast<long long>(size) - 1;
  return table[std::clamp(index, 0LL, last)];
}

// `Count` heap tables of `Length` entries each, owned by one object. Copies get their own
// tables with the same contents; table t is reached as block[t][j].
template <class T, int Count, int Length>
class OwnedTables {
 public:
  static constexpr int count = Count;
  static constexpr int length = Length;

  OwnedTables() : m_data(new T[static_cast<std::size_t>(Count) * Length]()) {}
  OwnedTables(const OwnedTables& other) : OwnedTables() { copyFrom(other); }
  OwnedTables& operator=(const OwnedTables& other) {
    if (this != &other) {
      if (!m_data) m_data.reset(new T[static_cast<std::size_t>(Count) * Length]());
      copyFrom(other);
    }
    return *this;
  }
  ~OwnedTables() = default;

  T* operator[](int t) { return m_data.get() + static_cast<std::size_t>(t) * Length; }
  const T* operator[](int t) const { return m_data.get() + static_cast<std::size_t>(t) * Length; }
  bool isNull() const { return m_data == nullptr; }
  // Frees the tables; the block is null afterwards.
  void release() { m_data.reset(); }

  // Entry j of table t with both indices clamped into the block.
  const T& at(int t, int j) const {
    return (*this)[std::clamp(t, 0, Count - 1)][std::clamp(j, 0, Length - 1)];
  }

 private:
  void copyFrom(const OwnedTables& other) {
    if (other.m_data)
      std::copy(other.m_data.get(), other.m_data.get() + static_cast<std::size_t>(Count) * Length,
                m_data.get());
    else
      m_data.reset();
  }
  std::unique_ptr<T[]> m_data;
};

// Rules of the thirteen display scales, entry for entry (channels already within 0..255).
// For the 768-entry hot and cold scales v = k + 65.
namespace rules {

inline Rgb hot768(int k) {
  const int v = k + 65;
  if (v <= 256) return {std::min(v, 255), 0, 0};
  if (v <= 512) return {255, std::min(v - 255, 255), 0};
  return {255, 255, std::min(v - 512, 255)};
}
inline Rgb cold768(int k) {
  const int v = k + 65;
  if (v <= 256) return {0, 0, std::min(v, 255)};
  if (v <= 512) return {0, std::min(v - 255, 255), 255};
  return {255, std::min(v - 512, 255), 255};
}
inline Rgb hot256(int k) { return k <= 190 ? Rgb{k + 65, 0, 0} : Rgb{255, k - 60, 0}; }
inline Rgb cold256(int k) { return k <= 190 ? Rgb{0, 0, k + 65} : Rgb{0, k - 60, 255}; }
inline Rgb red256(int i) { return {i, 0, 0}; }
inline Rgb blue256(int i) { return {0, 0, i}; }
inline Rgb green256(int i) { return {0, i, 0}; }
inline Rgb blueGreen256(int i) { return {0, i, 255 - i}; }
inline Rgb blueRed256(int i) { return {i, 0, 255 - i}; }
inline Rgb gray256(int i) { return {i, i, i}; }
inline Rgb contour512(int i) {
  if (i <= 254) return {i, 0, 255 - i};
  return {255, clampChannel(i - 255), 0};
}
inline Rgb contour768(int i) {
  if (i <= 254) return {0, i, 255};
  if (i <= 511) return {clampChannel(i - 255), 255, 0};
  return {255, 0, clampChannel(i - 512)};
}
inline Rgb contour1024(int i) {
  if (i <= 254) return {0, 0, i};
  if (i <= 511) return {0, clampChannel(i - 255), 255};
  if (i <= 767) return {clampChannel(i - 512), 255, 0};
  return {255, 0, clampChannel(i - 768)};
}

// The positive (black, red, yellow, white) and negative (black, blue, cyan, white) 512-entry
// scales.
inline int np512C(int i) { return std::min(2 * i - 510, 255); }
inline int np512CPrime(int i) { return std::min(2 * i - 560, 255); }
inline Rgb np512Positive(int i) {
  if (i <= 255) return {i, 0, 0};
  if (i <= 380) return {255, np512C(i), 0};
  return {255, 255, np512CPrime(i)};
}
inline Rgb np512Negative(int i) {
  if (i <= 255) return {0, 0, i};
  if (i <= 380) return {0, np512C(i), 255};
  return {np512CPrime(i), 255, 255};
}

}  // namespace rules

// Fills one table per display scale, in the rules' order (hot and cold at 768, hot and cold at
// 256, red, blue, green, blue-green, blue-red, grey, the 512, 768 and 1024 contours), each
// through fill(table, rule).
template <class Fill, class... Tables>
void fillDisplayScales(Fill&& fill, Tables&... tables) {
  static_assert(sizeof...(Tables) == 13, "one table per display scale");
  Rgb (*const scaleRules[])(int) = {rules::hot768,       rules::cold768,    rules::hot256,     rules::cold256,
                                    rules::red256,       rules::blue256,    rules::green256,   rules::blueGreen256,
                                    rules::blueRed256,   rules::gray256,    rules::contour512, rules::contour768,
                                    rules::contour1024};
  std::size_t k = 0;
  (fill(tables, scaleRules[k++]), ...);
}

}  // namespace colour
