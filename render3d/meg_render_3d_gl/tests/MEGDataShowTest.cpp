// The 2D sensor colours: the index rules of the brush (dividing by the step) and the pen
// (multiplying), their limits, the sides of the thresholds, and what is selected into the
// device context.
#include "render3d/meg_render_3d_gl/MEGDataShow.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "dataset/megdata/MEGDataqv.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Fixes the thresholds at 1 and -1, so the excess that the index rules work on is the value's
// magnitude less 1. The settings are fetched, changed and stored whole, which keeps the other
// display settings.
void setScale(CMEGDataqv& data, double stepPositive, double stepNegative, int shown = 1) {
  CDatasetDisplay d = data.getDisplaySettings();
  d.sensors.colours2D.thresholdPositive = 1.0;
  d.sensors.colours2D.stepPositive = stepPositive;
  d.sensors.colours2D.thresholdNegative = -1.0;
  d.sensors.colours2D.stepNegative = stepNegative;
  d.sensors.showActiveSensors = shown;
  data.setDisplaySettings(d);
}

// The bitmap is declared before the device context and so outlives it; it stays selected until the
// context is gone.
struct Canvas {
  CBitmap bitmap;
  CDC dc;
  Canvas() {
    bitmap.CreateCompatibleBitmap(nullptr, 4, 4);
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
  }
};

// The expected index is the excess divided by the step for the brush, or multiplied by it for the
// pen, cut to a whole number and held within 0..510. For 1.75 and step 0.5 the brush gives 1.5, so
// 1, and the pen 0.375, so 0. A negative step leaves the brush at 2 but holds the pen at 0, and a
// zero step sends the brush to 510.
TEST(CMEGDataShow, BrushDividesAndPenMultipliesWithinTheTables) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  enum Table { Positive, Negative };
  struct Case {
    const char* name;
    double stepPositive, stepNegative;
    bool pen;
    float value;
    // The expected result: 2 above the upper threshold, 1 below the lower one, 0 between them, on
    // the threshold or for NaN.
    int side;
    Table table;
    size_t index;
  } cases[] = {
      {"brush above", 0.5, 0.25, false, 1.75f, 2, Positive, 1},  // 0.75 / 0.5
      {"pen above", 0.5, 0.25, true, 1.75f, 2, Positive, 0},     // 0.75 * 0.5
      {"pen far above", 0.5, 0.25, true, 401.0f, 2, Positive, 200},
      {"brush far above held at 510", 0.5, 0.25, false, 1000.0f, 2, Positive, 510},
      {"pen far above held at 510", 0.5, 0.25, true, 3000.0f, 2, Positive, 510},
      {"brush below", 0.5, 0.25, false, -1.5f, 1, Negative, 2},  // 0.5 / 0.25
      {"pen far below", 0.5, 0.25, true, -801.0f, 1, Negative, 200},
      {"brush below, negative step", 0.5, -0.25, false, -1.5f, 1, Negative, 2},
      {"pen below, negative step", 0.5, -0.25, true, -801.0f, 1, Negative, 0},
      {"brush above, step 0", 0.0, 0.25, false, 1.25f, 2, Positive, 510},
      {"brush below, step 0", 0.5, 0.0, false, -1.25f, 1, Negative, 510},
      {"between", 0.5, 0.25, false, 0.5f, 0, Positive, 0},
      {"on the upper threshold", 0.5, 0.25, true, 1.0f, 0, Positive, 0},
      {"not a number", 0.5, 0.25, false, float(kNaN), 0, Positive, 0},
  };
  CMEGDataqv data;
  CMEGDataShowqv show;
  show.dataset = &data;
  const CIndex2ColorOpenGLqv ramp;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setScale(data, c.stepPositive, c.stepNegative);
    // Side 0 still expects entry 0 of the positive table to be selected, so a result of 0 alone
    // does not tell whether the object was made.
    const COLORREF want = (c.table == Positive ? ramp.redYellowColors : ramp.blueCyanColors)[c.index];
    Canvas canvas;
    if (c.pen) {
      CPen pen;
      EXPECT_EQ(show.set2DSensorColorPen(&canvas.dc, &pen, c.value), c.side);
      EXPECT_EQ(canvas.dc.GetCurrentPen(), &pen);
      LOGPEN lp;
      ASSERT_NE(pen.GetLogPen(&lp), 0);
      EXPECT_EQ(lp.lopnStyle, UINT(PS_SOLID));
      EXPECT_EQ(lp.lopnWidth.x, 1);
      EXPECT_EQ(lp.lopnColor, want);
      // Takes the pen out of the context before it is destroyed at the end of this block, since
      // GDI objects must not be deleted while selected.
      canvas.dc.SelectStockObject(BLACK_PEN);
    } else {
      CBrush brush;
      EXPECT_EQ(show.set2DSensorColorBrush(&canvas.dc, &brush, c.value), c.side);
      EXPECT_EQ(canvas.dc.GetCurrentBrush(), &brush);
      LOGBRUSH lb;
      ASSERT_NE(brush.GetLogBrush(&lb), 0);
      EXPECT_EQ(lb.lbStyle, UINT(BS_SOLID));
      EXPECT_EQ(lb.lbColor, want);
      canvas.dc.SelectStockObject(WHITE_BRUSH);
    }
  }
}

// Display off, no dataset, no device context or no object: 0 and nothing selected or made.
TEST(CMEGDataShow, NothingIsSelectedWithoutDisplayOrArguments) {
  CMEGDataqv data;
  setScale(data, 0.5, 0.25, 0);
  CMEGDataShowqv show;
  Canvas canvas;
  // Kept for comparison at the end, since the result 0 is also returned for values between the
  // thresholds.
  CBrush* brushBefore = canvas.dc.GetCurrentBrush();
  CPen* penBefore = canvas.dc.GetCurrentPen();
  CBrush brush;
  CPen pen;
  EXPECT_EQ(show.set2DSensorColorBrush(&canvas.dc, &brush, 5.0f), 0);  // no dataset
  show.dataset = &data;
  EXPECT_EQ(show.set2DSensorColorBrush(&canvas.dc, &brush, 5.0f), 0);  // display off
  EXPECT_EQ(show.set2DSensorColorPen(&canvas.dc, &pen, -5.0f), 0);
  setScale(data, 0.5, 0.25, 1);
  EXPECT_EQ(show.set2DSensorColorBrush(nullptr, &brush, 5.0f), 0);
  EXPECT_EQ(show.set2DSensorColorPen(&canvas.dc, nullptr, 5.0f), 0);
  // A null handle shows that the refused calls created no GDI object, not merely that they
  // selected none.
  EXPECT_EQ(brush.GetSafeHandle(), nullptr);
  EXPECT_EQ(pen.GetSafeHandle(), nullptr);
  EXPECT_EQ(canvas.dc.GetCurrentBrush(), brushBefore);
  EXPECT_EQ(canvas.dc.GetCurrentPen(), penBefore);
  // Reusing an object replaces its colour.
  EXPECT_EQ(show.set2DSensorColorBrush(&canvas.dc, &brush, 5.0f), 2);
  // The same brush is passed again while still selected, now from the other side of the
  // thresholds.
  EXPECT_EQ(show.set2DSensorColorBrush(&canvas.dc, &brush, -5.0f), 1);
  LOGBRUSH lb;
  ASSERT_NE(brush.GetLogBrush(&lb), 0);
  // An excess of 4 divided by the step 0.25 gives index 16.
  EXPECT_EQ(lb.lbColor, show.colourRamp.blueCyanColors[16]);
  canvas.dc.SelectStockObject(WHITE_BRUSH);
}

}  // namespace
