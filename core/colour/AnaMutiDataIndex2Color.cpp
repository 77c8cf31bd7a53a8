// Fills the two palette sets for multi-volume display.
#include "core/colour/AnaMutiDataIndex2Color.h"

namespace {
enum class Channel { Red, Green, Blue, Grey };

// Writes kPaletteLength entries, so the palette must have room for 256. Entry j carries j in the
// chosen channel, and entry 0 is black in every palette.
void fillPalette(RGBQUAD* palette, Channel channel) {
  for (int j = 0; j < CAnaMutiDataIndex2Colorqv::kPaletteLength; ++j) {
    const BYTE v = static_cast<BYTE>(j);
    RGBQUAD q;  // all channels and the reserved byte start at 0
    // Grey passes all three tests, which sets the channels equal.
    if (channel == Channel::Red || channel == Channel::Grey) q.rgbRed = v;
    if (channel == Channel::Green || channel == Channel::Grey) q.rgbGreen = v;
    if (channel == Channel::Blue || channel == Channel::Grey) q.rgbBlue = v;
    palette[j] = q;
  }
}
}  // namespace

// The position is the palette's index, and the sets differ in order: index 2 is grey in set A but
// green in set B.
CAnaMutiDataIndex2Colorqv::CAnaMutiDataIndex2Colorqv() {
  fillPalette(paletteSetA[0], Channel::Red);
  fillPalette(paletteSetA[1], Channel::Blue);
  fillPalette(paletteSetA[2], Channel::Grey);
  fillPalette(paletteSetA[3], Channel::Green);
  fillPalette(paletteSetB[0], Channel::Grey);
  fillPalette(paletteSetB[1], Channel::Red);
  fillPalette(paletteSetB[2], Channel::Green);
  fillPalette(paletteSetB[3], Channel::Blue);
}
