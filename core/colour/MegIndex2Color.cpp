// Builds the MEG display colour scales and the index functions behind them.
#include "core/colour/MegIndex2Color.h"

#include <algorithm>

using colour::packColorref;
using colour::packRgbquad;
using colour::Rgb;

namespace {

// Turns integer indices into colours by a few rules and stores the results in fixed tables, once
// as colour references and once as RGBQUAD pixels. The rules return plain red, green and blue
// values, and packColorref or packRgbquad then gives them their layout, so the grey, 765 and 1020
// scales have the same colours in both forms. The constructors do the filling; the table classes
// form one inheritance chain, so building the last one fills the tables of its bases first.
Rgb rule255Gray(int i) {
  const int v = i & 0xFF;
  return {v, v, v};
}

Rgb rule765(int i) {
  // Clamping first keeps each channel within 0..255: 300 gives (255, 45, 0), and 900 is taken as
  // 765 and gives white.
  i = std::clamp(i, 0, 765);
  if (i <= 255) return {i, 0, 0};
  if (i <= 510) return {255, i - 255, 0};
  return {255, 255, i - 510};
}

// Bands begin at 1, not 0, so the scale jumps between them: 255 is (0, 0, 255) and 256 is (0, 1,
// 0); 765 is (255, 0, 0) and 766 is (1, 255, 255).
Rgb rule1020(int i) {
  if (i <= 0) return {0, 0, 0};
  if (i <= 255) return {0, 0, i};
  if (i <= 510) return {0, i - 255, 0};
  if (i <= 765) return {i - 510, 0, 0};
  if (i <= 1020) return {i - 765, 255, 255};
  return {255, 255, 255};
}

// One row holds both forms of a step, so index k means the same step in ctfColor30 and
// rgbqCtfColor30 even where the colours differ, as at 5 with (255, 204, 0) against (255, 255, 0).
struct CtfStep {
  Rgb colorref;
  Rgb pixel;
};

// The 30-step scale; the pixel form differs from the colour-reference form at 5-13 and 20-27.
const CtfStep kCtf30[30] = {
    {{255, 255, 255}, {255, 255, 255}}, {{255, 255, 204}, {255, 255, 204}},
    {{255, 255, 153}, {255, 255, 153}}, {{255, 255, 102}, {255, 255, 102}},
    {{255, 255, 51}, {255, 255, 51}},   {{255, 204, 0}, {255, 255, 0}},
    {{255, 153, 0}, {255, 255, 0}},     {{255, 102, 0}, {255, 255, 0}},
    {{255, 51, 0}, {255, 255, 0}},      {{255, 0, 0}, {255, 255, 0}},
    {{204, 0, 0}, {204, 204, 0}},       {{153, 0, 0}, {153, 153, 0}},
    {{102, 0, 0}, {102, 102, 0}},       {{51, 0, 0}, {51, 51, 0}},
    {{0, 0, 0}, {0, 0, 0}},             {{0, 0, 51}, {0, 0, 51}},
    {{0, 0, 102}, {0, 0, 102}},         {{0, 0, 153}, {0, 0, 153}},
    {{0, 0, 204}, {0, 0, 204}},         {{0, 0, 255}, {0, 0, 255}},
    {{0, 63, 1}, {0, 0, 1}},            {{0, 127, 1}, {0, 0, 1}},
    {{0, 191, 1}, {0, 0, 1}},           {{0, 255, 1}, {0, 0, 1}},
    {{51, 255, 255}, {51, 51, 255}},    {{102, 255, 255}, {102, 102, 255}},
    {{153, 255, 255}, {153, 153, 255}}, {{204, 255, 255}, {204, 204, 255}},
    {{255, 255, 255}, {255, 255, 255}}, {{255, 255, 255}, {255, 255, 255}},
};

const int kGrayStep6[6] = {30, 60, 90, 130, 160, 190};

// N is deduced from the array argument, so the loop bound follows the declared size of the table;
// a bare pointer would not compile.
template <std::size_t N>
void fillRgbquad(RGBQUAD (&table)[N], Rgb (*rule)(int)) {
  for (std::size_t i = 0; i < N; ++i) table[i] = packRgbquad(rule(static_cast<int>(i)));
}

}  // namespace

unsigned long CMegIndex2Color01Colorref::indexRange255Gray(int i) { return packColorref(rule255Gray(i)); }
unsigned long CMegIndex2Color01Colorref::indexRange765(int i) { return packColorref(rule765(i)); }
unsigned long CMegIndex2Color01Colorref::indexRange1020(int i) { return packColorref(rule1020(i)); }

CMegIndex2Color01Colorref::CMegIndex2Color01Colorref() {
  // These three tables stop one short of the last index of their rules: gray255 ends at grey 254,
  // range765 at (255, 255, 254) and range1020 at (254, 255, 255). Full white comes from the index
  // functions, not from these tables.
  for (int i = 0; i < 255; ++i) gray255[i] = static_cast<DWORD>(indexRange255Gray(i));
  for (int i = 0; i < 765; ++i) range765[i] = static_cast<DWORD>(indexRange765(i));
  for (int i = 0; i < 1020; ++i) range1020[i] = static_cast<DWORD>(indexRange1020(i));
  initCtfColor30();
  // Only the first special colour has a use; the other two are black rather than left unset.
  specialColor[0] = packColorref({255, 255, 255});
  specialColor[1] = 0;
  specialColor[2] = 0;
  init512NP();
  for (int k = 0; k < 6; ++k) grayStep6[k] = packColorref({kGrayStep6[k], kGrayStep6[k], kGrayStep6[k]});
}

int CMegIndex2Color01Colorref::init512NP() {
  for (int i = 0; i < 512; ++i) {
    np512Positive[i] = packColorref(colour::rules::np512Positive(i));
    np512Negative[i] = packColorref(colour::rules::np512Negative(i));
  }
  return 1;
}

int CMegIndex2Color01Colorref::initCtfColor30() {
  for (int k = 0; k < 30; ++k) ctfColor30[k] = packColorref(kCtf30[k].colorref);
  return 1;
}

RGBQUAD CMegIndex2Color04RGBQ::rgbq(int red, int green, int blue) { return packRgbquad({red, green, blue}, 255); }
RGBQUAD CMegIndex2Color04RGBQ::indexRGBQ255Gray(int i) { return packRgbquad(rule255Gray(i)); }
RGBQUAD CMegIndex2Color04RGBQ::indexRGBQ765(int i) { return packRgbquad(rule765(i)); }
RGBQUAD CMegIndex2Color04RGBQ::indexRGBQ1020(int i) { return packRgbquad(rule1020(i)); }

CMegIndex2Color04RGBQ::CMegIndex2Color04RGBQ() {
  for (int i = 0; i < 255; ++i) rgbqGray255[i] = indexRGBQ255Gray(i);
  for (int i = 0; i < 765; ++i) rgbqRange765[i] = indexRGBQ765(i);
  for (int i = 0; i < 1020; ++i) rgbqRange1020[i] = indexRGBQ1020(i);
  initCtfColorRGBQ30();
  // The order differs from specialColor in the base class, which holds white, black, black, so an
  // index into one does not fit the other.
  rgbqSpecial[0] = rgbq(0, 0, 0);
  rgbqSpecial[1] = rgbq(90, 90, 90);
  rgbqSpecial[2] = rgbq(255, 255, 255);
  initRGBQ512NP();
  for (int k = 0; k < 6; ++k) rgbqGrayStep6[k] = rgbq(kGrayStep6[k], kGrayStep6[k], kGrayStep6[k]);
}

int CMegIndex2Color04RGBQ::initRGBQ512NP() {
  fillRgbquad(rgbqNp512Positive, colour::rules::np512Positive);
  fillRgbquad(rgbqNp512Negative, colour::rules::np512Negative);
  return 1;
}

int CMegIndex2Color04RGBQ::initCtfColorRGBQ30() {
  for (int k = 0; k < 30; ++k) rgbqCtfColor30[k] = packRgbquad(kCtf30[k].pixel);
  return 1;
}

CMegIndex2Color06RGBQsam::CMegIndex2Color06RGBQsam() {
  // The lambda is generic because the tables differ in length. Several share a length, so two of
  // them swapped in this list would still compile.
  colour::fillDisplayScales([](auto& table, auto rule) { fillRgbquad(table, rule); },
                            samHot768, samCold768, samHot256, samCold256, samRed256,
                            samBlue256, samGreen256, samBlueGreen256, samBlueRed256, samGray256,
                            sam512, sam768, sam1024);
}

CMegIndex2Colorqv::CMegIndex2Colorqv() {
  for (int i = 0; i < 375; ++i) {
    Rgb c;
    // The sum i + 125 passes 255 inside the second band and the mask wraps it: 130 gives (130,
    // 255, 0), 131 gives (131, 0, 0). Red wraps likewise in the last band, from 255 at index 255
    // to 0 at 256, and ends at 118 for index 374.
    if (i <= 124) c = {0, i + 125, 0};
    else if (i <= 254) c = {i, (i + 125) & 0xFF, 0};
    else c = {i & 0xFF, 255, 0};
    green375[i] = packColorref(c);
  }
}
