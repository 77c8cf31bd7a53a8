// Colour scales of the 3D scenes, each colour both packed and as red, green, blue, alpha doubles.
#pragma once

#include "afx/Types.h"

class CM3DIndex2Colorqv {
 public:
  static constexpr int kLength = 512;

  CM3DIndex2Colorqv();
  CM3DIndex2Colorqv(const CM3DIndex2Colorqv&) = default;
  CM3DIndex2Colorqv& operator=(const CM3DIndex2Colorqv&) = default;
  ~CM3DIndex2Colorqv() {}

  // Channels the rule computes from the index are value/256 (below 1.0 even at 255); channels
  // the rule fixes at 255 are 1.0; alpha is 1.0.
  double rgbaNpPositive[kLength][4];
  double rgbaNpNegative[kLength][4];
  DWORD colorNpPositive[kLength];
  DWORD colorNpNegative[kLength];
  double rgbaRedYellow[kLength][4];
  double rgbaBlueCyan[kLength][4];
  DWORD colorRedYellow[kLength];
  DWORD colorBlueCyan[kLength];
  // Kept for the holder; this class does not read them.
  INT32 intValueA = 0;
  INT32 intValueB = 1;
};
