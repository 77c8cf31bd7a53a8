// Assertions that compare packed colours with the channel values written out by hand.
#pragma once

#include "afx/Geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace colourcheck {

// Red in bits 0-7, green 8-15, blue 16-23, bits 24-31 zero.
inline uint32_t colorrefOf(int r, int g, int b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

// Blue in bits 0-7, green 8-15, red 16-23, alpha 24-31.
inline uint32_t pixelOf(int r, int g, int b, int a) {
  return static_cast<uint32_t>(b) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(r) << 16) |
         (static_cast<uint32_t>(a) << 24);
}

inline std::string hex(uint32_t v) {
  char s[16];
  std::snprintf(s, sizeof s, "0x%08X", v);
  return s;
}

inline testing::AssertionResult isColorref(uint32_t actual, int r, int g, int b) {
  const uint32_t want = colorrefOf(r, g, b);
  if (actual == want) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "colour reference " << hex(actual) << " (R " << (actual & 0xFF)
                                     << ", G " << ((actual >> 8) & 0xFF) << ", B " << ((actual >> 16) & 0xFF)
                                     << ", top " << (actual >> 24) << "), want (" << r << ", " << g << ", " << b
                                     << ")";
}

inline testing::AssertionResult isPixel(uint32_t actual, int r, int g, int b, int a = 255) {
  const uint32_t want = pixelOf(r, g, b, a);
  if (actual == want) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "pixel " << hex(actual) << " (R " << ((actual >> 16) & 0xFF) << ", G "
                                     << ((actual >> 8) & 0xFF) << ", B " << (actual & 0xFF) << ", A "
                                     << (actual >> 24) << "), want (" << r << ", " << g << ", " << b << ", " << a
                                     << ")";
}

// An RGBQUAD read as the 32-bit pixel it is in memory: blue is the first byte.
inline uint32_t bitsOf(const RGBQUAD& q) {
  uint8_t bytes[4];
  std::memcpy(bytes, &q, 4);
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

inline testing::AssertionResult isRgbquad(const RGBQUAD& q, int r, int g, int b, int reserved = 255) {
  return isPixel(bitsOf(q), r, g, b, reserved);
}

// A spot check of one table entry.
struct Spot {
  const char* table;
  int index;
  int r, g, b;
};

}  // namespace colourcheck
