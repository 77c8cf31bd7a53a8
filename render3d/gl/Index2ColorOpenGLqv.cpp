// The 512-entry colour ramps.
#include "render3d/gl/Index2ColorOpenGLqv.h"

#include <algorithm>

namespace {

using Rgba = CIndex2ColorOpenGLqv::Rgba;

Rgba rgb(double r, double g, double b) {
  return {static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1.0f};
}

// Each component must lie in 0 to 255, or it spills into its neighbour's byte. packed(255, 45, 0)
// is 0x002DFF, and the top byte stays 0.
DWORD packed(int r, int g, int b) {
  return static_cast<DWORD>(r) | static_cast<DWORD>(g) << 8 | static_cast<DWORD>(b) << 16;
}

// Entry i of the warm ramp; the cool ramp is the same with red and blue swapped.
Rgba warm(int i) {
  if (i < 256) return rgb(i / 256.0, 0, 0);
  // Green climbs two steps per entry, from 2/256 at 256 to 250/256 at 380.
  if (i <= 380) return rgb(1, std::min(255, 2 * i - 510) / 256.0, 0);
  // Blue starts at 202/256 at entry 381 and stays at 255/256 from entry 408 on, just short of
  // white.
  return rgb(1, 1, std::min(255, 2 * i - 560) / 256.0);
}

Rgba redYellow(int i) {
  if (i < 256) return rgb(i / 256.0, 0, 0);
  // Green runs from 1/256 at entry 256 to 255/256 at 510; entry 511 is full yellow.
  if (i < 511) return rgb(1, (i - 255) / 256.0, 0);
  return rgb(1, 1, 0);
}

DWORD redYellowPacked(int i) {
  if (i < 256) return packed(i, 0, 0);
  if (i < 511) return packed(255, i - 255, 0);
  return packed(255, 255, 0);
}

Rgba redBlueSwapped(Rgba c) { return {c[2], c[1], c[0], c[3]}; }

DWORD redBlueSwapped(DWORD c) { return (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu); }

}  // namespace

CIndex2ColorOpenGLqv::CIndex2ColorOpenGLqv() { initIndex2Color(); }

CIndex2ColorOpenGLqv::~CIndex2ColorOpenGLqv() { cleanIndexColor(); }

int CIndex2ColorOpenGLqv::initIndex2Color() {
  // The loop appends, so without this a second call would leave 1024 entries in each table.
  cleanIndexColor();
  for (int i = 0; i < kEntries; ++i) {
    warmRamp.push_back(warm(i));
    coolRamp.push_back(redBlueSwapped(warm(i)));
    redYellowRamp.push_back(redYellow(i));
    blueCyanRamp.push_back(redBlueSwapped(redYellow(i)));
    redYellowColors.push_back(redYellowPacked(i));
    blueCyanColors.push_back(redBlueSwapped(redYellowPacked(i)));
  }
  return 1;
}

int CIndex2ColorOpenGLqv::cleanIndexColor() {
  // Swapping with an empty temporary gives the memory back, which clear() need not do.
  for (auto* table : {&warmRamp, &coolRamp, &redYellowRamp, &blueCyanRamp}) std::vector<Rgba>().swap(*table);
  std::vector<DWORD>().swap(redYellowColors);
  std::vector<DWORD>().swap(blueCyanColors);
  return 1;
}
