// Builds the index-to-colour tables of the display colour maps, one pass per table.
#include "core/colour/ADRindex2Color.h"

#include "core/colour/NamedColours.h"

#include <algorithm>

using colour::clampChannel;
using colour::packColorref;
using colour::packPixel;
using colour::Rgb;

// The loops below write each table entry for entry, so the members need no prior clearing. Tables
// filled with packPixel put red in bits 16-23 and, unless told otherwise, alpha 255.
CADRindex2Color::CADRindex2Color() {
  for (int t = 0; t < kRampCount; ++t) {
    DWORD* ramp = baseRamp[t];
    for (int j = 0; j < kRampLength; ++j) {
      Rgb c;
      // Ramps 1 to 4 are red, blue, green and yellow; ramp 0 and ramps 5 to 14 take the default
      // and hold the same grey.
      switch (t) {
        case 1: c = {j, 0, 0}; break;
        case 2: c = {0, 0, j}; break;
        case 3: c = {0, j, 0}; break;
        case 4: c = {j, j, 0}; break;
        default: c = {j, j, j}; break;
      }
      ramp[j] = packPixel(c);
    }
  }
  // The first channel wraps (low eight bits) while the other two are clamped.
  for (int i = 0; i < 256; ++i)
    baseStep10[i] = packPixel({(10 * i) & 0xFF, std::min(10 * i + 125, 255), std::max(255 - 10 * i, 0)});
  // Grey with bits 24-31 zero reads the same in either packing.
  for (int i = 0; i < 256; ++i) baseGray[i] = packPixel({i, i, i}, 0);
  // Black to red, then red to yellow. Entry 511 gives 511 - 255 = 256, which the packing mask
  // would turn into 0 and so into red; the clamp keeps it yellow.
  for (int i = 0; i < 512; ++i)
    base512[i] = packPixel(i <= 254 ? Rgb{i, 0, 0} : Rgb{255, clampChannel(i - 255), 0});
  for (int i = 0; i < 768; ++i) {
    Rgb c;
    if (i <= 254) c = {i, 0, 0};
    else if (i <= 511) c = {255, clampChannel(i - 255), 0};
    else c = {255, 255, clampChannel(i - 512)};
    base768[i] = packPixel(c);
  }
  // Black to green, green to cyan, then a jump to red at 512, which climbs to yellow at 767 and
  // white at 1023.
  for (int i = 0; i < 1024; ++i) {
    Rgb c;
    if (i <= 254) c = {0, i, 0};
    else if (i <= 511) c = {0, 255, clampChannel(i - 255)};
    else if (i <= 767) c = {255, clampChannel(i - 512), 0};
    else c = {255, 255, clampChannel(i - 768)};
    base1024[i] = packPixel(c);
  }
  // These use colour-reference packing, red in the low byte, so they can't be mixed with the pixel
  // tables above.
  for (int k = 0; k < kCommonColorCount; ++k) {
    commonColor[k] = packColorref(colour::kNamedColours[k].rgb);
    commonColorName[k] = CString(colour::kNamedColours[k].name);
  }
}

unsigned long CADRindex2Color::getCommonColor(int index) const {
  // 0 is also packed black, so a caller can't tell a bad index from that colour.
  if (index < 0 || index >= kCommonColorCount) return 0;
  return commonColor[index];
}

RGBQUAD CADRindex2ColorRGBQ4Bitmap::setColorRgbq(int red, int green, int blue) {
  return colour::packRgbquad({red, green, blue}, 255);
}

// The base constructor has already filled the DWORD tables. These are not copies of them: several
// scales run through other colours.
CADRindex2ColorRGBQ4Bitmap::CADRindex2ColorRGBQ4Bitmap() {
  for (int t = 0; t < kRampCount; ++t) {
    RGBQUAD* ramp = rgbqRamp[t];
    for (int j = 0; j < kRampLength; ++j) {
      switch (t) {
        case 1: ramp[j] = setColorRgbq(j, 0, 0); break;
        case 2: ramp[j] = setColorRgbq(0, 0, j); break;
        case 3: ramp[j] = setColorRgbq(0, j, 0); break;
        // Integer halving makes this ramp orange, ending at (255, 127, 0), where baseRamp[4] ends
        // in yellow.
        case 4: ramp[j] = setColorRgbq(j, j / 2, 0); break;
        default: ramp[j] = setColorRgbq(j, j, j); break;
      }
    }
  }
  // Blue wraps while red and green saturate: i = 26 gives red 0, green 255 and blue 260 & 0xFF =
  // 4.
  for (int i = 0; i < 256; ++i)
    rgbqStep10[i] = setColorRgbq(std::max(255 - 10 * i, 0), std::min(10 * i + 125, 255), (10 * i) & 0xFF);
  for (int i = 0; i < 256; ++i) rgbqGray[i] = setColorRgbq(i, i, i);
  for (int i = 0; i < 512; ++i)
    rgbq512[i] = i <= 254 ? setColorRgbq(i, 0, 0) : setColorRgbq(255, 0, clampChannel(i - 255));
  for (int i = 0; i < 768; ++i) {
    if (i <= 254) rgbq768[i] = setColorRgbq(0, 0, i);
    else if (i <= 511) rgbq768[i] = setColorRgbq(255, 0, clampChannel(i - 255));
    else rgbq768[i] = setColorRgbq(255, clampChannel(i - 512), 255);
  }
  for (int i = 0; i < 1024; ++i) {
    if (i <= 254) rgbq1024[i] = setColorRgbq(0, 0, i);
    else if (i <= 511) rgbq1024[i] = setColorRgbq(0, clampChannel(i - 255), 255);
    else if (i <= 767) rgbq1024[i] = setColorRgbq(255, 0, clampChannel(i - 512));
    else rgbq1024[i] = setColorRgbq(255, 255, clampChannel(i - 768));
  }
}

CADRindex2ColorV::CADRindex2ColorV() {
  // With i up to 125 the channels stay within 1..251, so no clamp is needed. A longer band would
  // need one from i = 130 on.
  for (int i = 0; i < kBandLength; ++i) {
    band126[0][i] = packColorref({126 + i, 0, 0});
    band126[1][i] = packColorref({126 - i, i, i});
    band126[2][i] = packColorref({0, 126 + i, 0});
    band126[3][i] = packColorref({i, 126 - i, i});
    band126[4][i] = packColorref({0, 0, 126 + i});
    band126[5][i] = packColorref({i, i, 126 - i});
  }
}

namespace {
// Taking the array by reference lets N come from the member's declaration, so the loop always
// matches the table's size.
template <std::size_t N>
void fillColorref(DWORD (&table)[N], Rgb (*rule)(int)) {
  for (std::size_t i = 0; i < N; ++i) table[i] = packColorref(rule(static_cast<int>(i)));
}
}  // namespace

CADRindex2Colorqv::CADRindex2Colorqv() {
  // Tables pair with rules by position alone. Swapping two of equal size still compiles and gives
  // each the other's colours.
  colour::fillDisplayScales([](auto& table, auto rule) { fillColorref(table, rule); },
                            hot768, cold768, hot256, cold256, red256,
                            blue256, green256, blueGreen256, blueRed256, contourGray256,
                            contour512, contour768, contour1024);
}

// Must choose the same cases as getContourTableSize, whose result bounds the look-up in
// getContourColor. A count such as 300 falls to the 1024 table in both.
const DWORD* CADRindex2Colorqv::getContourTable(int numColors) const {
  switch (numColors) {
    case 256: return contourGray256;
    case 512: return contour512;
    case 768: return contour768;
    default: return contour1024;
  }
}

// The pointers lead into this object's own arrays and are valid only while it lives. Each length
// must equal the declared size of the tables beside it.
ContourRamps CADRindex2Colorqv::getContourRamps(int numColors) const {
  switch (numColors) {
    case 256: return {contourGray256, 256, blue256, red256, 256};
    case 512: return {contour512, 512, blueGreen256, blueRed256, 256};
    case 768: return {contour768, 768, cold256, hot256, 256};
    default: return {contour1024, 1024, cold768, hot768, 768};
  }
}

int CADRindex2Colorqv::getContourTableSize(int numColors) const {
  switch (numColors) {
    case 256: return 256;
    case 512: return 512;
    case 768: return 768;
    default: return 1024;
  }
}

// With 512 colours, index 600 gives entry 511 and index -3 gives entry 0.
unsigned long CADRindex2Colorqv::getContourColor(int numColors, int index) const {
  return colour::clampedEntry(getContourTable(numColors),
                              static_cast<std::size_t>(getContourTableSize(numColors)), index);
}
