// Index-to-colour tables of the 2D and 3D displays: ramps, named colours, band and contour scales.
#pragma once

#include "core/colour/ColourTables.h"

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"

// Integer ramps in pixel packing (blue in bits 0-7) and the 144 named colours.
class CADRindex2Color {
 public:
  static constexpr int kRampCount = 15;
  static constexpr int kRampLength = 256;
  static constexpr int kCommonColorCount = 144;

  CADRindex2Color();
  CADRindex2Color(const CADRindex2Color&) = default;
  CADRindex2Color& operator=(const CADRindex2Color&) = default;
  ~CADRindex2Color() = default;

  // Colour reference of named colour `index`; black for any index outside 0..143.
  unsigned long getCommonColor(int index) const;

  colour::OwnedTables<DWORD, kRampCount, kRampLength> baseRamp;
  DWORD baseStep10[256];
  DWORD baseGray[256];
  DWORD base512[512];
  DWORD base768[768];
  DWORD base1024[1024];
  DWORD commonColor[kCommonColorCount];
  CString commonColorName[kCommonColorCount];
};

// The same kind of ramps as bitmap pixels, alpha 255.
class CADRindex2ColorRGBQ4Bitmap : public CADRindex2Color {
 public:
  CADRindex2ColorRGBQ4Bitmap();
  CADRindex2ColorRGBQ4Bitmap(const CADRindex2ColorRGBQ4Bitmap&) = default;
  CADRindex2ColorRGBQ4Bitmap& operator=(const CADRindex2ColorRGBQ4Bitmap&) = default;
  ~CADRindex2ColorRGBQ4Bitmap() = default;

  // A pixel from the low eight bits of each argument, reserved byte 255.
  static RGBQUAD setColorRgbq(int red, int green, int blue);

  colour::OwnedTables<RGBQUAD, kRampCount, kRampLength> rgbqRamp;
  RGBQUAD rgbqStep10[256];
  RGBQUAD rgbqGray[256];
  RGBQUAD rgbq512[512];
  RGBQUAD rgbq768[768];
  RGBQUAD rgbq1024[1024];
};

// Six 126-entry band tables in colour-reference packing.
class CADRindex2ColorV : public CADRindex2ColorRGBQ4Bitmap {
 public:
  static constexpr int kBandCount = 6;
  static constexpr int kBandLength = 126;

  CADRindex2ColorV();
  CADRindex2ColorV(const CADRindex2ColorV&) = default;
  CADRindex2ColorV& operator=(const CADRindex2ColorV&) = default;
  ~CADRindex2ColorV() = default;

  DWORD band126[kBandCount][kBandLength];
};

// The tables a colour count selects for a map: the one-sided contour table and the two-sided
// pair of a negative and a positive ramp.
struct ContourRamps {
  const DWORD* single = nullptr;
  int length = 0;
  const DWORD* negative = nullptr;
  const DWORD* positive = nullptr;
  int pairLength = 0;
};

// The display scales and the four contour tables, all colour references.
class CADRindex2Colorqv : public CADRindex2ColorV {
 public:
  CADRindex2Colorqv();
  CADRindex2Colorqv(const CADRindex2Colorqv&) = default;
  CADRindex2Colorqv& operator=(const CADRindex2Colorqv&) = default;
  ~CADRindex2Colorqv() = default;

  // The contour table a map of `numColors` colours uses: 256 grey, 512, 768, else 1024.
  const DWORD* getContourTable(int numColors) const;
  int getContourTableSize(int numColors) const;
  // Entry `index` of that table, clamped to its first and last entries.
  unsigned long getContourColor(int numColors, int index) const;
  // That table with the pair beside it: 256, 512 and 768 select pairs of 256 entries (black to
  // blue and red, blue-green and blue-red, cold and hot), any other count the 768-entry cold and
  // hot ramps.
  ContourRamps getContourRamps(int numColors) const;

  DWORD hot768[768];
  DWORD cold768[768];
  DWORD hot256[256];
  DWORD cold256[256];
  DWORD red256[256];
  DWORD blue256[256];
  DWORD green256[256];
  DWORD blueGreen256[256];
  DWORD blueRed256[256];
  DWORD contourGray256[256];
  DWORD contour512[512];
  DWORD contour768[768];
  DWORD contour1024[1024];
};
