// Colour scales of the waveform, cross-channel and coherence displays, as colour references and pixels.
#pragma once

#include "core/colour/ColourTables.h"

#include "afx/Geometry.h"
#include "afx/Types.h"

class CMegIndex2Color {
 public:
  CMegIndex2Color() {}
  CMegIndex2Color(const CMegIndex2Color&) = default;
  CMegIndex2Color& operator=(const CMegIndex2Color&) = default;
  ~CMegIndex2Color() {}
};

// The scales in colour-reference packing (red in bits 0-7).
class CMegIndex2Color01Colorref : public CMegIndex2Color {
 public:
  CMegIndex2Color01Colorref();
  CMegIndex2Color01Colorref(const CMegIndex2Color01Colorref&) = default;
  CMegIndex2Color01Colorref& operator=(const CMegIndex2Color01Colorref&) = default;
  ~CMegIndex2Color01Colorref() = default;

  // Grey of (i mod 256).
  static unsigned long indexRange255Gray(int i);
  // Black, red, yellow, white over 0..765; indices outside give the nearer end.
  static unsigned long indexRange765(int i);
  // Blue, green, red and red-to-white bands over 1..1020; black at and below 0, white above.
  static unsigned long indexRange1020(int i);

  int init512NP();
  int initCtfColor30();

  DWORD gray255[255];
  DWORD range765[765];
  DWORD range1020[1020];
  DWORD ctfColor30[30];
  DWORD specialColor[3];
  DWORD np512Positive[512];
  DWORD np512Negative[512];
  DWORD grayStep6[6];
};

// The same scales as pixels, reserved byte 255.
class CMegIndex2Color04RGBQ : public CMegIndex2Color01Colorref {
 public:
  CMegIndex2Color04RGBQ();
  CMegIndex2Color04RGBQ(const CMegIndex2Color04RGBQ&) = default;
  CMegIndex2Color04RGBQ& operator=(const CMegIndex2Color04RGBQ&) = default;
  ~CMegIndex2Color04RGBQ() = default;

  static RGBQUAD indexRGBQ255Gray(int i);
  static RGBQUAD indexRGBQ765(int i);
  static RGBQUAD indexRGBQ1020(int i);
  // A pixel from the low eight bits of each argument, reserved byte 255.
  static RGBQUAD rgbq(int red, int green, int blue);

  int initRGBQ512NP();
  int initCtfColorRGBQ30();

  RGBQUAD rgbqGray255[255];
  RGBQUAD rgbqRange765[765];
  RGBQUAD rgbqRange1020[1020];
  RGBQUAD rgbqCtfColor30[30];
  RGBQUAD rgbqSpecial[3];
  RGBQUAD rgbqNp512Positive[512];
  RGBQUAD rgbqNp512Negative[512];
  RGBQUAD rgbqGrayStep6[6];
};

// The thirteen display scales of the index-to-colour maps as pixels.
class CMegIndex2Color06RGBQsam : public CMegIndex2Color04RGBQ {
 public:
  CMegIndex2Color06RGBQsam();
  CMegIndex2Color06RGBQsam(const CMegIndex2Color06RGBQsam&) = default;
  CMegIndex2Color06RGBQsam& operator=(const CMegIndex2Color06RGBQsam&) = default;
  ~CMegIndex2Color06RGBQsam() = default;

  RGBQUAD samHot768[768];
  RGBQUAD samCold768[768];
  RGBQUAD samHot256[256];
  RGBQUAD samCold256[256];
  RGBQUAD samRed256[256];
  RGBQUAD samBlue256[256];
  RGBQUAD samGreen256[256];
  RGBQUAD samBlueGreen256[256];
  RGBQUAD samBlueRed256[256];
  RGBQUAD samGray256[256];
  RGBQUAD sam512[512];
  RGBQUAD sam768[768];
  RGBQUAD sam1024[1024];
};

class CMegIndex2Colorqv : public CMegIndex2Color06RGBQsam {
 public:
  CMegIndex2Colorqv();
  CMegIndex2Colorqv(const CMegIndex2Colorqv&) = default;
  CMegIndex2Colorqv& operator=(const CMegIndex2Colorqv&) = default;
  ~CMegIndex2Colorqv() = default;

  DWORD green375[375];
};
