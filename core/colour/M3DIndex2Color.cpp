// Builds the 3D scene colour scales.
#include "core/colour/M3DIndex2Color.h"

#include "core/colour/ColourTables.h"

namespace {

// Dividing by 256 is exact in binary, but 255 becomes 0.99609375 and not 1.0.
constexpr double kScale = 0.00390625;  // 1/256

void setRgba(double* out, double r, double g, double b) {
  out[0] = r;
  out[1] = g;
  out[2] = b;
  out[3] = 1.0;
}

}  // namespace

CM3DIndex2Colorqv::CM3DIndex2Colorqv() {
  namespace r = colour::rules;
  for (int i = 0; i < kLength; ++i) {
    colorNpPositive[i] = colour::packColorref(r::np512Positive(i));
    colorNpNegative[i] = colour::packColorref(r::np512Negative(i));
    const double fi = i * kScale;
    // These limits repeat those inside np512Positive and np512Negative. Both must change together,
    // or the packed and the double form of an entry show different colours.
    if (i <= 255) {
      setRgba(rgbaNpPositive[i], fi, 0.0, 0.0);
      setRgba(rgbaNpNegative[i], 0.0, 0.0, fi);
    } else if (i <= 380) {
      // Runs from 2 at i = 256 to 250 at i = 380.
      const double c = r::np512C(i) * kScale;
      setRgba(rgbaNpPositive[i], 1.0, c, 0.0);
      setRgba(rgbaNpNegative[i], 0.0, c, 1.0);
    } else {
      // Starts at 202 for i = 381 and is capped at 255 from i = 408, so the rest of the scale is
      // flat.
      const double c = r::np512CPrime(i) * kScale;
      setRgba(rgbaNpPositive[i], 1.0, 1.0, c);
      setRgba(rgbaNpNegative[i], c, 1.0, 1.0);
    }

    if (i <= 255) {
      colorRedYellow[i] = colour::packColorref({i, 0, 0});
      colorBlueCyan[i] = colour::packColorref({0, 0, i});
      setRgba(rgbaRedYellow[i], fi, 0.0, 0.0);
      setRgba(rgbaBlueCyan[i], 0.0, 0.0, fi);
    } else if (i <= 510) {
      // Entry 510 gives 255/256 here, while entry 511 alone reaches the last branch and gets 1.0;
      // their packed colours are equal.
      const double g = (i - 255) * kScale;
      colorRedYellow[i] = colour::packColorref({255, i - 255, 0});
      colorBlueCyan[i] = colour::packColorref({0, i - 255, 255});
      setRgba(rgbaRedYellow[i], 1.0, g, 0.0);
      setRgba(rgbaBlueCyan[i], 0.0, g, 1.0);
    } else {
      colorRedYellow[i] = colour::packColorref({255, 255, 0});
      colorBlueCyan[i] = colour::packColorref({0, 255, 255});
      setRgba(rgbaRedYellow[i], 1.0, 1.0, 0.0);
      setRgba(rgbaBlueCyan[i], 0.0, 1.0, 1.0);
    }
  }
}
