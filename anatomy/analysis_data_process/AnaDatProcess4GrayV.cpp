// The processor's grey-value operations.
#include "anatomy/analysis_data_process/AnaDatProcess4GrayV.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include <algorithm>
#include <cmath>

namespace {

// Maps grey values onto other ranges, either in a caller's int array or in place on the bound
// volume's words. The two static functions work on columns * rows values and share the rounding to
// 0 ... 255. The import repairs change whole words and then measure the range with the mark bits
// included, whereas the level scaling works on the low 12 bits and measures before and after.
INT64 valueCount(int columns, int rows) {
  return columns > 0 && rows > 0 ? static_cast<INT64>(columns) * rows : 0;
}

// Clamped while still a double, because converting a value beyond the range of int would be
// undefined. Halves go up: 60.5 gives 61.
int toLevel(double y) { return static_cast<int>(std::clamp(std::floor(y + 0.5), 0.0, 255.0)); }

}  // namespace

void CAnaDatProcess4GrayV::apply_center_width(int* values, int columns, int rows, double centre, double width) {
  if (!values || !std::isfinite(centre) || !std::isfinite(width)) return;
  width = std::max(width, 1.0);
  // With width 1 both bounds equal centre - 0.5, so no value reaches the division by width - 1.
  // Centre 100 and width 201 give -0.5 and 199.5, and value 100 maps to level 128.
  const double low = centre - 0.5 - (width - 1) / 2, high = centre - 0.5 + (width - 1) / 2;
  const INT64 n = valueCount(columns, rows);
  for (INT64 i = 0; i < n; ++i) {
    const double x = values[i];
    if (x <= low)
      values[i] = 0;
    else if (x > high)
      values[i] = 255;
    else
      values[i] = toLevel(((x - (centre - 0.5)) / (width - 1) + 0.5) * 255.0);
  }
}

void CAnaDatProcess4GrayV::apply_slope_intercept(int* values, int columns, int rows, double slope,
                                                 double intercept) {
  if (!values || (slope == 1.0 && intercept == 0.0)) return;
  if (!std::isfinite(slope) || !std::isfinite(intercept)) return;
  const INT64 n = valueCount(columns, rows);
  for (INT64 i = 0; i < n; ++i) values[i] = toLevel(values[i] * slope + intercept);
}

int CAnaDatProcess4GrayV::checkDataRangeUnmarked() {
  if (!anaData || !anaData->hasAnaData()) return 0;
  CAnaDataqv& v = *anaData;
  const INT64 n = v.dimX * v.dimY * v.dimZ;
  const auto [lo, hi] = std::minmax_element(v.voxels, v.voxels + n);
  v.grayMin = *lo;
  v.grayMax = *hi;
  v.showMax2D = v.grayMax - 1;
  // A range of 0 to 1023 is shown from 4 (1023 / 256 + 0 + 1, cut off) to 1022.
  v.showMin2D =
      static_cast<INT64>(static_cast<double>(v.grayMax - v.grayMin) / 256.0 + static_cast<double>(v.grayMin) + 1.0);
  return 1;
}

int CAnaDatProcess4GrayV::flipImportUnmarkImages() {
  if (!anaData || !anaData->hasAnaData()) return 0;
  CAnaDataqv& v = *anaData;
  const INT64 n = v.dimX * v.dimY * v.dimZ;
  // 0x1234 becomes 0x3412; a second run restores the words.
  for (INT64 i = 0; i < n; ++i) v.voxels[i] = static_cast<WORD>((v.voxels[i] >> 8) | (v.voxels[i] << 8));
  return checkDataRangeUnmarked();
}

int CAnaDatProcess4GrayV::reverseImportUnmarkImages() {
  if (!anaData || !anaData->hasAnaData()) return 0;
  CAnaDataqv& v = *anaData;
  const INT64 n = v.dimX * v.dimY * v.dimZ;
  for (INT64 i = 0; i < n; ++i) v.voxels[i] = static_cast<WORD>(~v.voxels[i]);
  return checkDataRangeUnmarked();
}

int CAnaDatProcess4GrayV::scaleGrayTo(int levels) {
  if (!anaData || !anaData->hasAnaData()) return 1;
  CAnaDataqv& v = *anaData;
  v.checkDataRange();
  const INT64 lo = v.grayMin, hi = v.grayMax;
  // The data maximum maps to the top level N - 1 (exact integer steps); a flat volume becomes
  // level 0.
  const INT64 n = v.dimX * v.dimY * v.dimZ;
  for (INT64 i = 0; i < n; ++i) {
    const WORD w = v.voxels[i];
    const INT64 grey = w & 0x0FFF;
    // Multiplying before dividing keeps the precision: grey 600 in 100 to 1100 onto 256 levels is
    // 500 * 255 / 1000 = 127. The result is at most 1023 for the level counts used here, so it
    // never reaches the mark bits.
    const INT64 s = hi > lo ? std::clamp<INT64>((grey - lo) * (levels - 1) / (hi - lo), 0, levels - 1) : 0;
    v.voxels[i] = static_cast<WORD>((w & 0xF000) | s);
  }
  v.checkDataRange();
  if (renderer) renderer->updateVisibleDisplay();
  return 1;
}

int CAnaDatProcess4GrayV::scaleGrayDefault() {
  if (!renderer) return 1;
  switch (renderer->getShowFocusScale()) {
    case 0: return scaleGrayTo256();
    case 1: return scaleGrayTo512();
    case 2: return scaleGrayTo768();
    case 3: return scaleGrayTo1024();
    default: return 1;
  }
}
