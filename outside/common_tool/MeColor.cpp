#include "outside/common_tool/MeColor.h"

#include <cmath>
#include <cstdint>

namespace {

// HSV with h, s, v in [0, 1) x [0, 1] x [0, 1] to a COLORREF.
COLORREF hsvToRgb(double h, double s, double v) {
  const double h6 = h * 6.0;
  const int sector = static_cast<int>(h6) % 6;
  const double f = h6 - std::floor(h6);
  const double p = v * (1.0 - s);
  const double q = v * (1.0 - s * f);
  const double t = v * (1.0 - s * (1.0 - f));
  double r = v, g = t, b = p;
  switch (sector) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
  auto byte = [](double c) { return static_cast<int>(std::lround(c * 255.0)); };
  return RGB(byte(r), byte(g), byte(b));
}

}  // namespace

COLORREF CMeColor::getUniqueColor(int index) const {
  // Hues step by the golden ratio, which spreads any run of consecutive indices evenly round
  // the circle; the index's layer picks one of four saturation/brightness pairs so that the
  // hues, which come close again after a few hundred steps, land on different shades.
  static constexpr double kGoldenStep = 0.6180339887498949;
  static constexpr double kSaturation[4] = {0.95, 0.70, 0.95, 0.60};
  static constexpr double kValue[4] = {0.85, 0.75, 0.60, 0.95};
  const uint32_t i = static_cast<uint32_t>(index);
  const double hue = std::fmod(0.05 + static_cast<double>(i) * kGoldenStep, 1.0);
  const uint32_t layer = (i / 7u) % 4u;
  const COLORREF shade = hsvToRgb(hue, kSaturation[layer], kValue[layer]);
  // Nearby hues can round to the same bytes; the lowest bits of the three bytes carry the index
  // (4 + 3 + 3 bits, a change of at most 15 per byte, which the eye does not see), so no two of
  // the indices 0 to 1023 share a colour.
  const int r = (GetRValue(shade) & ~0xF) | static_cast<int>(i & 0xFu);
  const int g = (GetGValue(shade) & ~0x7) | static_cast<int>((i >> 4) & 0x7u);
  const int b = (GetBValue(shade) & ~0x7) | static_cast<int>((i >> 7) & 0x7u);
  return RGB(r, g, b);
}
