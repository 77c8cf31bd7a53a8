// Two sets of four 256-entry palettes for showing several 8-bit volumes in different colours.
#pragma once

#include "core/colour/ColourTables.h"

#include "afx/Geometry.h"

class CAnaMutiDataIndex2Colorqv {
 public:
  static constexpr int kPaletteCount = 4;
  static constexpr int kPaletteLength = 256;
  using PaletteSet = colour::OwnedTables<RGBQUAD, kPaletteCount, kPaletteLength>;

  CAnaMutiDataIndex2Colorqv();
  // Copies own their palettes, so a copy and its source are destroyed independently.
  CAnaMutiDataIndex2Colorqv(const CAnaMutiDataIndex2Colorqv&) = default;
  CAnaMutiDataIndex2Colorqv& operator=(const CAnaMutiDataIndex2Colorqv&) = default;
  ~CAnaMutiDataIndex2Colorqv() = default;

  // Palettes red, blue, grey, green; reserved bytes 0.
  PaletteSet paletteSetA;
  // Palettes grey, red, green, blue; reserved bytes 0.
  PaletteSet paletteSetB;
};
