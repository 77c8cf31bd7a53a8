// Grey-value operations: the DICOM window and rescale against the standard's formulas, the
// import repairs and the rescaling to N levels with the marks kept.
#include "anatomy/analysis_data_process/AnaDatProcess4GrayV.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

#include "data/VolumeScaleGoldens.inc"

// Opens the rescaling operations that the grey-scale dialog calls.
struct GreyProcess : CAnaDatProcess4GrayV {
  using CAnaDatProcess4GrayV::scaleGrayDefault;
  using CAnaDatProcess4GrayV::scaleGrayTo1024;
  using CAnaDatProcess4GrayV::scaleGrayTo256;
  using CAnaDatProcess4GrayV::scaleGrayTo512;
  using CAnaDatProcess4GrayV::scaleGrayTo768;
};

constexpr int kValues = sizeof(kGreyValues) / sizeof(kGreyValues[0]);

TEST(AnaDatProcessGrey, WindowAndRescaleFollowTheDicomFormulasToTheNearestLevel) {
  for (size_t c = 0; c < sizeof(kWindows) / sizeof(kWindows[0]); ++c) {
    std::vector<int> v(kGreyValues, kGreyValues + kValues);
    CAnaDatProcess4GrayV::apply_center_width(v.data(), kValues, 1, kWindows[c][0], kWindows[c][1]);
    for (int i = 0; i < kValues; ++i)
      EXPECT_LE(std::abs(v[i] - kWindowed[c * kValues + i]), 0.5 + 1e-9)
          << "window " << c << " value " << kGreyValues[i] << " gives " << v[i];
  }
  for (size_t c = 0; c < sizeof(kRescales) / sizeof(kRescales[0]); ++c) {
    std::vector<int> v(kGreyValues, kGreyValues + kValues);
    CAnaDatProcess4GrayV::apply_slope_intercept(v.data(), 1, kValues, kRescales[c][0], kRescales[c][1]);
    for (int i = 0; i < kValues; ++i)
      EXPECT_LE(std::abs(v[i] - kRescaled[c * kValues + i]), 0.5 + 1e-9)
          << "rescale " << c << " value " << kGreyValues[i] << " gives " << v[i];
  }
}

// pydicom's apply_voi_lut and apply_modality_lut of the same values, as an independent reader
// would show them: every level within 1.
TEST(AnaDatProcessGrey, WindowAndRescaleAgreeWithPydicom) {
  for (size_t c = 0; c < sizeof(kWindows) / sizeof(kWindows[0]); ++c) {
    std::vector<int> v(kGreyValues, kGreyValues + kValues);
    CAnaDatProcess4GrayV::apply_center_width(v.data(), kValues, 1, kWindows[c][0], kWindows[c][1]);
    for (int i = 0; i < kValues; ++i)
      EXPECT_LE(std::abs(v[i] - kWindowedPydicom[c * kValues + i]), 1.0)
          << "window " << c << " value " << kGreyValues[i] << " gives " << v[i];
  }
  for (size_t c = 0; c < sizeof(kRescales) / sizeof(kRescales[0]); ++c) {
    std::vector<int> v(kGreyValues, kGreyValues + kValues);
    CAnaDatProcess4GrayV::apply_slope_intercept(v.data(), 1, kValues, kRescales[c][0], kRescales[c][1]);
    for (int i = 0; i < kValues; ++i)
      EXPECT_LE(std::abs(v[i] - kRescaledPydicom[c * kValues + i]), 1.0)
          << "rescale " << c << " value " << kGreyValues[i] << " gives " << v[i];
  }
}

TEST(AnaDatProcessGrey, WindowEdgesAndDegenerateArguments) {
  {  // Centre 40, width 80: the window reaches 255 at its top, 40 lies at level 129.
    std::vector<int> v = {40, 79, 80, 81, -1, 0};
    CAnaDatProcess4GrayV::apply_center_width(v.data(), 3, 2, 40, 80);
    EXPECT_EQ(v, (std::vector<int>{129, 255, 255, 255, 0, 0}));
  }
  {  // A width of 0 acts as a threshold at the centre instead of dividing by zero.
    std::vector<int> v = {9, 10, 11};
    CAnaDatProcess4GrayV::apply_center_width(v.data(), 3, 1, 10, 0);
    EXPECT_EQ(v, (std::vector<int>{0, 255, 255}));
  }
  {  // Identity leaves the values, values beyond 8 bits included; slope 0 gives the intercept.
    std::vector<int> v = {-5, 300, 17};
    CAnaDatProcess4GrayV::apply_slope_intercept(v.data(), 3, 1, 1.0, 0.0);
    EXPECT_EQ(v, (std::vector<int>{-5, 300, 17}));
    CAnaDatProcess4GrayV::apply_slope_intercept(v.data(), 3, 1, 0.0, 7.0);
    EXPECT_EQ(v, (std::vector<int>{7, 7, 7}));
  }
  {  // A negative slope inverts as the formula says; counts of 0 or less touch nothing.
    std::vector<int> v = {0, 100, 200, 300};
    CAnaDatProcess4GrayV::apply_slope_intercept(v.data(), 4, 1, -1.0, 200.0);
    EXPECT_EQ(v, (std::vector<int>{200, 100, 0, 0}));
    CAnaDatProcess4GrayV::apply_slope_intercept(v.data(), -4, 1, 2.0, 1.0);
    CAnaDatProcess4GrayV::apply_center_width(v.data(), 4, 0, 2.0, 1.0);
    CAnaDatProcess4GrayV::apply_center_width(nullptr, 4, 1, 2.0, 1.0);
    EXPECT_EQ(v, (std::vector<int>{200, 100, 0, 0}));
  }
}

void volumeOf(CAnaDataqv& v, const std::vector<WORD>& words) {
  WORD* block = new WORD[words.size()];
  std::copy(words.begin(), words.end(), block);
  v.setVoxels(block, 1, 1, static_cast<INT64>(words.size()));
}

TEST(AnaDatProcessGrey, ImportRepairsAndTheRangeOverWholeWords) {
  CAnaDatProcess4GrayV p;
  EXPECT_EQ(p.checkDataRangeUnmarked(), 0);
  CAnaDataqv v;
  p.anaData = &v;
  EXPECT_EQ(p.checkDataRangeUnmarked(), 0);
  EXPECT_EQ(p.flipImportUnmarkImages(), 0);
  EXPECT_EQ(p.reverseImportUnmarkImages(), 0);

  std::vector<WORD> words;
  for (int w = 100; w <= 2100; w += 50) words.push_back(static_cast<WORD>(w));
  volumeOf(v, words);
  ASSERT_EQ(p.checkDataRangeUnmarked(), 1);
  EXPECT_EQ(v.grayMin, 100);
  EXPECT_EQ(v.grayMax, 2100);
  EXPECT_EQ(v.showMin2D, 108);  // trunc(2000 / 256 + 101)
  EXPECT_EQ(v.showMax2D, 2099);

  volumeOf(v, {0x0102, 0xF00F, 0x8000});
  ASSERT_EQ(p.flipImportUnmarkImages(), 1);
  EXPECT_EQ(std::vector<WORD>(v.voxels, v.voxels + 3), (std::vector<WORD>{0x0201, 0x0FF0, 0x0080}));
  EXPECT_EQ(v.grayMin, 0x0080);
  EXPECT_EQ(v.grayMax, 0x0FF0);
  ASSERT_EQ(p.reverseImportUnmarkImages(), 1);
  EXPECT_EQ(std::vector<WORD>(v.voxels, v.voxels + 3), (std::vector<WORD>{0xFDFE, 0xF00F, 0xFF7F}));
  EXPECT_EQ(v.grayMax, 0xFF7F);  // whole words, marks and all
}

TEST(AnaDatProcessGrey, RescalingSpreadsTheTwelveBitGreyAndKeepsTheMarks) {
  const struct {
    int (GreyProcess::*op)();
    int levels;
  } cases[] = {{&GreyProcess::scaleGrayTo256, 256},
               {&GreyProcess::scaleGrayTo512, 512},
               {&GreyProcess::scaleGrayTo768, 768},
               {&GreyProcess::scaleGrayTo1024, 1024}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levels);
    CAnaDataqv v;
    // Grey 100 ... 1124; the marks must neither count in the range nor be lost.
    volumeOf(v, {100, 0x1000 | 1124, 0x3000 | 612, 356, 0x4000 | 100});
    GreyProcess p;
    p.anaData = &v;
    ASSERT_EQ((p.*c.op)(), 1);
    const int top = c.levels - 1;
    const std::vector<WORD> want = {0, static_cast<WORD>(0x1000 | top), static_cast<WORD>(0x3000 | (512 * top / 1024)),
                                    static_cast<WORD>(256 * top / 1024), 0x4000};
    EXPECT_EQ(std::vector<WORD>(v.voxels, v.voxels + 5), want);
    EXPECT_EQ(v.grayMin, 0);  // the ranges follow the new values
    EXPECT_EQ(v.grayMax, top);
  }
  {  // A flat volume becomes level 0 with its marks.
    CAnaDataqv v;
    volumeOf(v, {0x2000 | 300, 300});
    GreyProcess p;
    p.anaData = &v;
    ASSERT_EQ(p.scaleGrayTo512(), 1);
    EXPECT_EQ(std::vector<WORD>(v.voxels, v.voxels + 2), (std::vector<WORD>{0x2000, 0}));
  }
}

TEST(AnaDatProcessGrey, DefaultRescalingTakesItsLevelsFromTheRenderer) {
  const struct {
    UINT32 code;
    WORD top;
  } cases[] = {{0, 255}, {1, 511}, {2, 767}, {3, 1023}, {4, 2000}};
  for (const auto& c : cases) {
    CAnaDataqv v;
    volumeOf(v, {0, 2000});
    CAtmDta2DRndqv r;
    r.attachAnaData(&v);
    r.focusScale = c.code;
    GreyProcess p;
    p.anaData = &v;
    EXPECT_EQ(p.scaleGrayDefault(), 1);  // nothing without a renderer
    EXPECT_EQ(v.voxels[1], 2000);
    p.renderer = &r;
    EXPECT_EQ(p.scaleGrayDefault(), 1);
    EXPECT_EQ(v.voxels[1], c.top) << c.code;
  }
}

}  // namespace
