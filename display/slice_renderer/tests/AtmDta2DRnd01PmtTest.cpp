// Tests of the display parameters: window edits, presets, contrast and brightness steps, the
// visible index range, grey rewriting with its undo copy, and the orientation letters.
#include "display/slice_renderer/AtmDta2DRnd01Pmt.h"

#include "display/slice_renderer/tests/RendererFixture.h"

#include <gtest/gtest.h>

#include <limits>

using rendtest::makeVolume;
using rendtest::Messages;

namespace {

struct Rig {
  Rig() : volume(makeVolume(4, 3, 2, [](int x, int y, int z) { return WORD(x * 1000 + y * 10 + z); })) {
    r.attachAnaData(volume.get());
  }
  std::unique_ptr<CAnaDataqv> volume;
  CAtmDta2DRnd01Pmt r;
};

}  // namespace

TEST(AtmDta2DRnd01Pmt, WindowEditsFollowTheirArithmeticAndTheClamp) {
  struct Case {
    const char* name;
    int grayMin, grayMax, showMin, showMax;
    std::function<void(CAtmDta2DRnd01Pmt&)> edit;
    int wantMin, wantMax;
  };
  const Case cases[] = {
      {"range -3 on 100..200", 0, 4000, 100, 200, [](auto& r) { r.increaseDisplayRange(-3); }, 101, 198},
      {"range +5", 0, 4000, 100, 200, [](auto& r) { r.increaseDisplayRange(5); }, 98, 203},
      {"range 5000 clamped", 0, 4000, 1000, 1100, [](auto& r) { r.setNewDisplayRange(5000); }, 0, 3097},
      {"pointer past the top", 0, 300, 100, 200, [](auto& r) { r.increaseDisplayPointer(150); }, 250, 300},
      {"new pointer odd width", 0, 4000, 100, 201, [](auto& r) { r.setNewDisplayPointer(500); }, 450, 551},
      {"new pointer clamped to the range", 50, 4000, 100, 200, [](auto& r) { r.setNewDisplayPointer(-9); }, 50, 100},
      {"limits reversed", 10, 900, 0, 0, [](auto& r) { r.setShowGrayLimits(500, 50); }, 50, 50},
      {"limits inside", 10, 900, 0, 0, [](auto& r) { r.setShowGrayLimits(5, 1000); }, 10, 900},
      // A window pushed below the bottom of the data range closes there instead of turning over.
      {"range narrowed past the bottom", 10, 900, 20, 40, [](auto& r) { r.increaseDisplayRange(-200); }, 10, 10},
      {"pointer past the bottom", 10, 900, 20, 40, [](auto& r) { r.increaseDisplayPointer(-500); }, 10, 10},
      {"pointer beyond the top", 10, 900, 800, 850, [](auto& r) { r.increaseDisplayPointer(500); }, 900, 900},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.volume->grayMin = c.grayMin, rig.volume->grayMax = c.grayMax;
    rig.volume->showMin2D = c.showMin, rig.volume->showMax2D = c.showMax;
    c.edit(rig.r);
    EXPECT_EQ(rig.volume->showMin2D, c.wantMin) << c.name;
    EXPECT_EQ(rig.volume->showMax2D, c.wantMax) << c.name;
  }
}

TEST(AtmDta2DRnd01Pmt, ContrastStepsAreWholeNumbersFromOneTo400AndBrightnessStaysInRange) {
  struct Case {
    double contrast;
    int step;
    double want;
  };
  // A volume file may hold a contrast of 0 (the lowest), a huge one, or none that is a number
  // (counted as 0).
  const double noNumber = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {{0.5, 1, 1}, {400, 1, 400}, {3.0, 2, 5}, {3.7, -1, 2},    {2, -5, 1},
                        {0.25, 10, 6}, {0.0, 5, 1},  {noNumber, 5, 5}, {1e300, -1, 400}, {-1e300, 5, 5}};
  for (const Case& c : cases) {
    Rig rig;
    rig.volume->contrast2D = c.contrast;
    rig.r.increaseContrast2D_unit(c.step);
    EXPECT_DOUBLE_EQ(rig.volume->contrast2D, c.want) << c.contrast << " " << c.step;
  }
  Rig rig;
  rig.r.increaseDisplayBrightness(5000);
  EXPECT_EQ(rig.volume->brightness2D, 2047);
  rig.r.increaseDisplayBrightness(-5000);
  EXPECT_EQ(rig.volume->brightness2D, -2047);
  CAtmDta2DRnd01Pmt none;
  EXPECT_EQ(none.increaseDisplayBrightness(1), 0);
  EXPECT_EQ(none.increaseContrast2D_unit(1), 0);
}

TEST(AtmDta2DRnd01Pmt, PresetsAndScaleFromTheWindow) {
  Rig rig;
  ASSERT_EQ(rig.r.setShowFocusScale(2), 1);
  EXPECT_EQ(rig.volume->brightness2D, 0);
  EXPECT_DOUBLE_EQ(rig.volume->contrast2D, 1.0);
  EXPECT_EQ(rig.r.focusScale, 2u);
  EXPECT_EQ(rig.r.focusShown, 1);
  ASSERT_EQ(rig.r.setShowFocusScale(9), 1);  // unknown: nothing changes
  EXPECT_EQ(rig.r.focusScale, 2u);
  ASSERT_EQ(rig.r.setDefaultDisplayPmt(), 1);
  EXPECT_EQ(rig.r.focusScale, 0u);
  EXPECT_EQ(rig.volume->brightness2D, -30);
  EXPECT_DOUBLE_EQ(rig.volume->contrast2D, 3.0);
  EXPECT_EQ(rig.volume->grayMin, 0);
  EXPECT_EQ(rig.volume->grayMax, 3021);
  EXPECT_EQ(rig.volume->showMax2D, 3020);
  EXPECT_EQ(rig.volume->showMin2D, 3021 / 256 + 1);
  // Contrast 3, window 100..356, brightness -30: scale 3, offset -390.
  rig.volume->showMin2D = 100, rig.volume->showMax2D = 356;
  double s = 0, o = 0;
  rig.volume->get2DGrayScale256(s, o);
  EXPECT_DOUBLE_EQ(s, 3.0);
  EXPECT_DOUBLE_EQ(o, -390.0);
  // A window of no width counts as one level wide instead of dividing by zero.
  rig.volume->showMax2D = 100;
  rig.volume->get2DGrayScale256(s, o);
  EXPECT_DOUBLE_EQ(s, 768.0);
}

TEST(AtmDta2DRnd01Pmt, VisibleIndexRangePerAxis) {
  // One bright voxel block at x 1..2, y 2, z 0..1 in a 4 x 3 x 2 cube.
  auto v = makeVolume(4, 3, 2, [](int x, int y, int) { return WORD((x == 1 || x == 2) && y == 2 ? 0x1F00 : 5); });
  CAtmDta2DRnd01Pmt r;
  r.attachAnaData(v.get());
  v->showMin2D = 10;
  int lo = -1, hi = -1;
  ASSERT_EQ(r.getVisibleIndexX(&lo, &hi), 1);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 2);
  ASSERT_EQ(r.getVisibleIndexY(&lo, &hi), 1);
  EXPECT_EQ(lo, 2);
  EXPECT_EQ(hi, 2);
  ASSERT_EQ(r.getVisibleIndexZ(&lo, &hi), 1);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 1);
  v->showMin2D = 0x0F00;  // nothing above: (dim - 1, 0)
  ASSERT_EQ(r.getVisibleIndexX(&lo, &hi), 1);
  EXPECT_EQ(lo, 3);
  EXPECT_EQ(hi, 0);
}

TEST(AtmDta2DRnd01Pmt, ShiftAndGainAskKeepAnUndoCopyAndKeepTheMarks) {
  Messages messages;
  auto v = makeVolume(2, 2, 2, [](int x, int y, int z) { return WORD((x ? 0x2000 : 0) | (100 * (x + y + z) + 10)); });
  CAtmDta2DRnd01Pmt r;
  r.attachAnaData(v.get());
  EXPECT_EQ(r.imageVoxelShift(0), 0);
  EXPECT_TRUE(messages.texts.empty());
  messages.answers = {IDNO};
  EXPECT_EQ(r.imageVoxelShift(50), 0);
  EXPECT_EQ(v->voxels[0], 10);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], CString("Do you like to permanently shift?"));
  messages.answers = {IDYES};
  ASSERT_EQ(r.imageVoxelShift(50), 1);
  EXPECT_EQ(v->voxels[0], 60);
  EXPECT_EQ(v->voxels[7], 0x2000 | 360);
  ASSERT_TRUE(v->_11hasUdAnaData());
  EXPECT_EQ(v->udVoxels[0], 10);
  // A second shift applies only the difference; results clamp at 0.
  messages.answers = {IDYES};
  ASSERT_EQ(r.imageVoxelShift(-100), 1);
  EXPECT_EQ(v->voxels[0], 0);
  EXPECT_EQ(v->voxels[7], 0x2000 | 210);
  // Gain: 4094 at most, marks kept.
  messages.answers = {IDYES};
  ASSERT_EQ(r.imageVoxelZoom(20.0), 1);
  EXPECT_EQ(v->voxels[7], 0x2000 | 4094);
  EXPECT_EQ(messages.texts.back(), CString("Do you like to permanently zoom?"));
  EXPECT_EQ(r.imageVoxelZoom(20.0), 0);  // the same gain again does nothing
}

TEST(AtmDta2DRnd01Pmt, ShiftAndGainStartAgainOnAnotherVolume) {
  Messages messages;
  auto a = makeVolume(1, 1, 2, [](int, int, int z) { return WORD(100 + z); });
  auto b = makeVolume(1, 1, 2, [](int, int, int z) { return WORD(100 + z); });
  CAtmDta2DRnd01Pmt r;
  r.attachAnaData(a.get());
  messages.answers = {IDYES, IDYES};
  ASSERT_EQ(r.imageVoxelShift(30), 1);
  // Attached by the pointer alone, as the owners do: the shift of volume a does not carry over.
  r.anaData = b.get();
  ASSERT_EQ(r.imageVoxelShift(30), 1);
  EXPECT_EQ(b->voxels[0], 130);
  EXPECT_EQ(a->voxels[0], 130);
}

TEST(AtmDta2DRnd01Pmt, FillFullRefusesAFlatVolume) {
  Messages messages;
  auto v = makeVolume(2, 2, 2, [](int, int, int) { return WORD(77); });
  CAtmDta2DRnd01Pmt r;
  r.attachAnaData(v.get());
  EXPECT_EQ(r.imageVoxelFillFull(), 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], CString("Data range error!"));
  EXPECT_EQ(v->voxels[0], 77);
}

// The letters come from the volume frame: x toward the patient's left, y toward superior,
// z toward posterior; each plane's horizontal axis grows to the right and its vertical upward.
TEST(AtmDta2DRnd01Pmt, PlaneLettersFollowTheVolumeFrame) {
  const auto positive = [](char axis) { return axis == 'x' ? "L" : axis == 'y' ? "H" : "P"; };
  const auto negative = [](char axis) { return axis == 'x' ? "R" : axis == 'y' ? "F" : "A"; };
  struct Plane {
    int code;
    char horizontal, vertical;
  };
  for (const Plane& p : {Plane{10, 'x', 'y'}, Plane{11, 'z', 'y'}, Plane{12, 'x', 'z'}}) {
    const PlaneLetters* l = planeLetters(p.code);
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(l->right, positive(p.horizontal)) << p.code;
    EXPECT_STREQ(l->left, negative(p.horizontal)) << p.code;
    EXPECT_STREQ(l->top, positive(p.vertical)) << p.code;
    EXPECT_STREQ(l->bottom, negative(p.vertical)) << p.code;
  }
  EXPECT_EQ(planeLetters(13), nullptr);
}

TEST(AtmDta2DRnd01Pmt, OrientationLettersLandAtTheirEdges) {
  rendtest::Canvas canvas(200, 160, RGB(0, 0, 0));
  auto v = makeVolume(2, 2, 2, [](int, int, int) { return WORD(0); });
  CAtmDta2DRnd01Pmt r;
  r.attachAnaData(v.get());
  r.orientationColour = RGB(0, 255, 0);
  ASSERT_EQ(r.drawImgOrientationOpenGL(canvas.dc.GetSafeHdc(), 20, 10, 160, 140, false, 12), 1);
  // Bounding boxes of the green pixels near each edge of the 160 x 140 box at (20, 10).
  const auto greenIn = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (canvas.dc.GetPixel(x, y) == RGB(0, 255, 0)) return true;
    return false;
  };
  EXPECT_TRUE(greenIn(20, 60, 45, 110));   // left edge, middle
  EXPECT_TRUE(greenIn(155, 60, 180, 110));  // right edge, middle
  EXPECT_TRUE(greenIn(80, 10, 120, 35));   // top, centre
  EXPECT_TRUE(greenIn(80, 125, 120, 150));  // bottom, centre
  EXPECT_FALSE(greenIn(20, 10, 45, 35));    // no letter in the corners
  EXPECT_FALSE(greenIn(0, 0, 200, 9));      // nothing outside the box
  r.toggleShowImgOrnt();
  EXPECT_EQ(r.drawImgOrientationOpenGL(canvas.dc.GetSafeHdc(), 20, 10, 160, 140, false, 12), 0);
}

TEST(AtmDta2DRnd01Pmt, InformationTextsStayInTheirBoxWithTheLettersInRed) {
  rendtest::Canvas canvas(300, 260, RGB(0, 0, 0));
  CAtmDta2DRnd01Pmt none;
  EXPECT_EQ(none.drawTextInfo(canvas.dc.GetSafeHdc(), 0, 0, 300, 260, false, 10), 0);
  auto v = makeVolume(3, 3, 3, [](int, int, int) { return WORD(0); });
  v->text(4) = CString("Subject");
  v->text(27) = CString("Right top");
  v->text(39) = CString("Right bottom");
  CAtmDta2DRnd01Pmt r;
  r.attachAnaData(v.get());
  r.textColour = RGB(255, 255, 255);
  const CFont* before = canvas.dc.GetCurrentFont();
  ASSERT_EQ(r.drawTextInfo(canvas.dc.GetSafeHdc(), 20, 20, 260, 220, false, 10), 1);
  EXPECT_EQ(canvas.dc.GetCurrentFont(), before);
  int white = 0, red = 0;
  for (int y = 0; y < 260; ++y)
    for (int x = 0; x < 300; ++x) {
      const COLORREF c = canvas.dc.GetPixel(x, y);
      if (c == RGB(0, 0, 0)) continue;
      ASSERT_TRUE(x >= 20 && x < 280 && y >= 20 && y < 240) << x << "," << y;
      // Smoothed glyph edges: the texts are grey levels, the letters shades of red.
      white += GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
      red += GetGValue(c) == 0 && GetBValue(c) == 0;
    }
  EXPECT_GT(white, 50);
  EXPECT_GT(red, 10);
}

TEST(AtmDta2DRnd01Pmt, SpinHintIsDrawnOnlyWhenShown) {
  rendtest::Canvas canvas(300, 40, RGB(0, 0, 0));
  auto v = makeVolume(3, 3, 3, [](int, int, int) { return WORD(0); });
  CAtmDta2DRnd01Pmt r;
  r.attachAnaData(v.get());
  EXPECT_EQ(r.toggleShowImgSpin(), 0);
  EXPECT_EQ(r.drawImgSpinInfo(canvas.dc.GetSafeHdc(), 2, 2, 10), 0);
  for (int x = 0; x < 300; ++x) ASSERT_EQ(canvas.dc.GetPixel(x, 10), RGB(0, 0, 0));
  EXPECT_EQ(r.toggleShowImgSpin(), 1);
  EXPECT_EQ(r.drawImgSpinInfo(canvas.dc.GetSafeHdc(), 2, 2, 10), 1);
  int lit = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 300; ++x) lit += canvas.dc.GetPixel(x, y) != RGB(0, 0, 0);
  EXPECT_GT(lit, 50);
  // Without a volume nothing is written and the answer is 0.
  rendtest::Canvas empty(300, 40, RGB(0, 0, 0));
  r.attachAnaData(nullptr);
  EXPECT_EQ(r.drawImgSpinInfo(empty.dc.GetSafeHdc(), 2, 2, 10), 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 300; ++x) ASSERT_EQ(empty.dc.GetPixel(x, y), RGB(0, 0, 0));
}
