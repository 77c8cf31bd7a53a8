// The virtual spectrum drawer's colour bars, frequency scale bar, selection band and begin-sample
// step, drawn into a memory picture: block places and exact table colours, label places, the
// refusals, and the steps at both ends.
#include "display/virtual_spectrum/VirtSpctmDraw.h"

#include "afxui/DC.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/virtual_spectrum/tests/SpctmDrawFixture.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using spctmdraw::Bound;
using spctmdraw::Canvas;
using spctmdraw::kWhite;
using spctmdraw::textAt;

CString number(double v) {
  CString s;
  s.Format("%.3f", v);
  return s;
}

}  // namespace

// Vertical bars of a 30 x 480 strip: block i at y = 240 - b i, b = 480 / n / 2, each filled with
// the colour the golden script computes from the colour map's formulas; nothing above the top
// block or below the bottom one.
TEST(VirtSpctmDrawBars, VerticalBlocksHaveExactColours) {
  struct Case {
    const char* what;
    int colorCount, polarity, blocks;
    bool pro;
    int viewMode;
    std::vector<COLORREF> colours;
  };
  const Case cases[] = {
#include "display/virtual_spectrum/tests/data/BarGoldens.inc"
  };
  for (const Case& c : cases) {
    Bound b;
    b.d.colorCount = c.colorCount;
    b.d.polarityView = c.polarity;
    b.d.viewMode = c.viewMode;
    Canvas canvas(200, 500);
    const CRect rect(10, 0, 40, 480);
    const int r = c.pro ? b.d.drawSpctmColorScalePro(&canvas.dc, rect, 0, c.blocks)
                        : b.d.drawSpctmColorScaleStdVtc(&canvas.dc, rect, 0, c.blocks);
    ASSERT_EQ(r, 1) << c.what;
    const int n = static_cast<int>(c.colours.size());
    const int h = 480 / n / 2;
    for (int i = 0; i < n; ++i) {
      const int y = 240 - h * i;
      EXPECT_TRUE(canvas.all(10, y, 40, y + h, c.colours[static_cast<size_t>(i)])) << c.what << " block " << i;
    }
    EXPECT_TRUE(canvas.all(10, 0, 40, 240 - h * (n - 1), kWhite)) << c.what << ": a block too many";
    EXPECT_TRUE(canvas.all(10, 240 + h, 40, 480, kWhite)) << c.what;
  }
}

TEST(VirtSpctmDrawBars, TwoSidedEndsAndClamp) {
  Bound b;  // 765: the 768-entry cold and heat pair, step 768 / 10 = 76
  Canvas canvas(200, 500);
  ASSERT_EQ(b.d.drawSpctmColorScaleStdVtc(&canvas.dc, CRect(0, 0, 30, 480), 0, 20), 1);
  EXPECT_EQ(canvas.at(5, 245), b.d.colorMap.cold768[760]);
  EXPECT_EQ(canvas.at(5, 240 - 12 * 10 + 5), b.d.colorMap.cold768[0]);
  EXPECT_EQ(canvas.at(5, 240 - 12 * 11 + 5), b.d.colorMap.hot768[76]);
  EXPECT_EQ(canvas.at(5, 240 - 12 * 19 + 5), b.d.colorMap.hot768[684]);
  // 256 colours and 16 blocks: the bottom block's entry 32 x 8 = 256 is clamped to 255.
  Bound g;
  g.d.colorCount = 256;
  Canvas c2(200, 500);
  ASSERT_EQ(g.d.drawSpctmColorScaleStdVtc(&c2.dc, CRect(0, 0, 30, 480), 0, 16), 1);
  EXPECT_EQ(c2.at(5, 241), g.d.colorMap.blue256[255]);
}

TEST(VirtSpctmDrawBars, HorizontalBarFillsTheSecondHalf) {
  Bound b;
  b.d.polarityView = 0;
  Canvas canvas(400, 340);
  ASSERT_EQ(b.d.drawSpctmColorScaleStdHrz(&canvas.dc, CRect(0, 300, 400, 320), 0, 20), 1);
  // b = 400 / 20 / 2 = 10: blocks from x = 200 to 400.
  EXPECT_TRUE(canvas.all(0, 300, 200, 320, kWhite));
  for (int i = 0; i < 20; ++i)
    EXPECT_TRUE(canvas.all(200 + 10 * i, 300, 210 + 10 * i, 320, b.d.colorMap.contour1024[51 * i])) << i;
  CFont* old = canvas.dc.SelectObject(&b.d.font);
  const int t = canvas.dc.GetTextExtent(number(1.0)).cy;
  canvas.dc.SelectObject(old);
  EXPECT_TRUE(textAt(canvas, b.d, number(0.0), 200, 300 - t));
}

TEST(VirtSpctmDrawBars, LabelsStandAtTheirValues) {
  struct Label {
    double value;
    int x, y;
  };
  struct Case {
    const char* what;
    int polarity;
    double low, high;
    std::vector<Label> labels;
  };
  // A 30 x 480 strip at x 10..40, 20 blocks of 12: labels at x = 47; H2 = 240, the top block
  // at 240 - 12 * 19 = 12.
  const Case cases[] = {
      {"one-sided", 0, 0.5, 2.0, {{2.0, 47, 12}, {0.5, 47, 240 - static_cast<int>(0.25 * 19 * 12)}, {0.0, 47, 252}}},
      {"two-sided", 1, 0.5, 1.0, {{1.0, 47, 12}, {0.5, 47, 240 - 12 * 15}, {-0.5, 47, 240 - 12 * 5}, {-1.0, 47, 240}}},
      // selectHigh 0 divides nothing: both low labels go to the zero place, the negative one
      // written last.
      {"high 0", 1, 0.5, 0.0, {{0.0, 47, 12}, {-0.5, 47, 240 - 12 * 10}, {-0.0, 47, 240}}},
      // A low above the high stands where its ratio puts it, beyond the bar's end.
      // (1.05 x 228 = 239.4 gives y 1; the negative label of 1.1 sits 11 blocks below the top
      // of the lower half, at 252.)
      {"low over high", 0, 1.05, 1.0, {{1.0, 47, 12}, {1.05, 47, 1}}},
      {"low over high, two-sided", 1, 1.1, 1.0, {{1.0, 47, 12}, {-1.1, 47, 252}}},
  };
  for (const Case& c : cases) {
    Bound b;
    b.d.polarityView = c.polarity;
    b.d.selectLow = c.low;
    b.d.selectHigh = c.high;
    Canvas canvas(200, 500);
    ASSERT_EQ(b.d.drawSpctmColorScaleStdVtc(&canvas.dc, CRect(10, 0, 40, 480), 0, 20), 1) << c.what;
    for (const Label& l : c.labels) EXPECT_TRUE(textAt(canvas, b.d, number(l.value), l.x, l.y)) << c.what << " " << l.value;
  }
  // The "pro" bar labels the window in views 0 and 1 and the data range otherwise.
  for (int view : {0, 2}) {
    Bound b;
    b.d.viewMode = view;
    Canvas canvas(200, 500);
    ASSERT_EQ(b.d.drawSpctmColorScalePro(&canvas.dc, CRect(10, 0, 40, 480), 0, 20), 1);
    EXPECT_TRUE(textAt(canvas, b.d, number(view == 0 ? b.d.showMax : b.d.dataMax), 47, 12)) << view;
    EXPECT_TRUE(textAt(canvas, b.d, number(view == 0 ? b.d.showMin : b.d.dataMin), 47, 240)) << view;
  }
}

TEST(VirtSpctmDrawBars, BarChoiceAndRefusals) {
  struct Case {
    int horizontal, standard;
    int x, y;  // a pixel of block 5 (the strongest negative colour of the cold ramp is white)
  };
  // Window 400 x 480: the horizontal strip is y 460..480 (block 5 at x 250), the vertical one
  // x 310..340 (block 5 at y 180).
  const Case cases[] = {{1, 1, 255, 470}, {0, 1, 320, 185}, {0, 0, 320, 185}};
  for (const Case& c : cases) {
    Bound b;
    b.d.horizontalBar = c.horizontal;
    b.d.verticalStdBar = c.standard;
    Canvas canvas(400, 480);
    EXPECT_EQ(b.d.showSpctmColorScale(&canvas.dc, CRect(0, 0, 400, 480), 0, 20), 1);
    EXPECT_NE(canvas.at(c.x, c.y), kWhite) << c.horizontal << c.standard;
  }
  Bound b;
  Canvas canvas(100, 100);
  EXPECT_EQ(b.d.drawSpctmColorScaleStdVtc(&canvas.dc, CRect(0, 0, 4, 90), 0, 20), 0);
  EXPECT_EQ(b.d.drawSpctmColorScaleStdHrz(&canvas.dc, CRect(0, 0, 90, 4), 0, 20), 0);
  EXPECT_EQ(b.d.drawSpctmColorScalePro(nullptr, CRect(0, 0, 90, 90), 0, 20), 0);
  EXPECT_TRUE(canvas.all(0, 0, 100, 100, kWhite));
  // Without a spectrum set nothing is drawn.
  CVirtSpctmDrawqv unbound;
  EXPECT_EQ(unbound.drawSpctmColorScaleStdVtc(&canvas.dc, CRect(0, 0, 90, 90), 0, 20), 0);
  EXPECT_EQ(unbound.drawSpctmScaleBar(&canvas.dc, CRect(), 0), 0);
  EXPECT_EQ(unbound.drawSpctmSelectLine(&canvas.dc, CRect(0, 0, 90, 90), 0), 0);
  EXPECT_EQ(unbound.addDrawBeginSampleIDXSpctm(5, 0), 0);
  EXPECT_TRUE(canvas.all(0, 0, 100, 100, kWhite));
}

TEST(VirtSpctmDrawBackground, FrequencyScaleBar) {
  struct Case {
    double low, high;
    const char *lowText, *highText;
  };
  const Case cases[] = {{4.0, 62.0, "4.000Hz", "62.000Hz"}, {999.5, 1000.0, "999.500Hz", "1.000kHz"}};
  for (const Case& c : cases) {
    Bound b(50, 30, c.low, c.high);
    Canvas canvas(200, 100);
    ASSERT_EQ(b.d.drawSpctmScaleBar(&canvas.dc, CRect(), 0), 1);
    EXPECT_TRUE(canvas.all(2, 2, 3, 32, RGB(255, 20, 20)));
    EXPECT_EQ(canvas.at(2, 32), kWhite);
    EXPECT_TRUE(textAt(canvas, b.d, CString(c.highText), 4, 2)) << c.highText;
    EXPECT_TRUE(textAt(canvas, b.d, CString(c.lowText), 4, 20)) << c.lowText;
  }
}

TEST(VirtSpctmDrawBackground, SelectionBandInverts) {
  struct Case {
    INT64 t0, t1, begin;
    int x0, x1;  // inverted columns [x0, x1) of the map area x 40..140
  };
  const Case cases[] = {
      {10, 20, 0, 50, 60},   // inside
      {10, 20, 15, 40, 45},  // the first point before the begin: the left edge
      {30, 30, 0, 70, 71},   // one point: one pixel
      {5, 49, 0, 45, 89},
  };
  const COLORREF fill = RGB(10, 100, 200), inverted = RGB(245, 155, 55);
  for (const Case& c : cases) {
    Bound b;
    ASSERT_EQ(b.set->setSelect(c.t0, c.t1, 0, 0), 1);
    b.d.linkedBeginSample = c.begin;
    Canvas canvas(200, 100);
    canvas.dc.FillSolidRect(40, 20, 100, 60, fill);
    ASSERT_EQ(b.d.drawSpctmSelectLine(&canvas.dc, CRect(40, 20, 140, 80), 0), 1);
    EXPECT_EQ(b.d.selectLineX, c.x0);
    EXPECT_TRUE(canvas.all(c.x0, 20, c.x1, 80, inverted)) << c.t0;
    EXPECT_TRUE(canvas.all(40, 20, c.x0, 80, fill)) << c.t0;
    EXPECT_TRUE(canvas.all(c.x1, 20, 140, 80, fill)) << c.t0;
  }
  // Beyond the right edge the band starts at the edge.
  Bound b;
  ASSERT_EQ(b.set->setSelect(45, 49, 0, 0), 1);
  Canvas canvas(200, 100);
  ASSERT_EQ(b.d.drawSpctmSelectLine(&canvas.dc, CRect(40, 20, 70, 80), 0), 1);
  EXPECT_EQ(b.d.selectLineX, 70);
}

TEST(VirtSpctmDrawBackground, BeginSampleStep) {
  struct Case {
    INT64 start, step, want;
  };
  const Case cases[] = {{0, 5, 5}, {5, -10, 0}, {10, 39, 49}, {10, 40, 49}, {10, 400, 49}, {3, 0, 3}};
  for (const Case& c : cases) {
    Bound b;  // 50 time points
    b.d.linkedBeginSample = c.start;
    EXPECT_EQ(b.d.addDrawBeginSampleIDXSpctm(c.step, 0), c.want) << c.start << " + " << c.step;
    EXPECT_EQ(b.d.linkedBeginSample, c.want);
  }
}

TEST(VirtSpctmDrawBackground, SelectionReadoutInMillisecondsOrSeconds) {
  struct Case {
    INT64 t0, t1;
    const char* text;
  };
  // 100 samples per time point at 1000 Hz: 100 ms per point.
  const Case cases[] = {
      {2, 5, "200.000->500.000 ms"},
      {10, 20, "1000.000->2000.000 ms"},  // 1000 ms is not above 1000
      {11, 20, "1.100->2.000 s"},
  };
  for (const Case& c : cases) {
    Bound b(50, 30);
    b.set->getVirtChnlSpctm(0)->timeStep = 100;
    ASSERT_EQ(b.set->setSelect(c.t0, c.t1, 0, 0), 1);
    Canvas canvas(400, 100);
    ASSERT_EQ(b.d.drawSpctmSelectLine(&canvas.dc, CRect(40, 30, 140, 80), 0), 1);
    CFont* old = canvas.dc.SelectObject(&b.d.font);
    const int width = canvas.dc.GetTextExtent(CString(c.text)).cx;
    canvas.dc.SelectObject(old);
    EXPECT_TRUE(textAt(canvas, b.d, CString(c.text), static_cast<int>(b.d.selectLineX) + width / 2, 0)) << c.text;
  }
}

TEST(VirtSpctmDrawBars, HorizontalTwoSidedLabels) {
  // 400 wide, 20 blocks of 10 from x = 200; half 10, D = 0.5 x 10 = 5.
  Bound b;
  b.d.selectLow = 0.5;
  b.d.selectHigh = 1.0;
  Canvas canvas(460, 340);
  ASSERT_EQ(b.d.drawSpctmColorScaleStdHrz(&canvas.dc, CRect(0, 300, 400, 320), 0, 20), 1);
  CFont* old = canvas.dc.SelectObject(&b.d.font);
  const int y = 300 - canvas.dc.GetTextExtent(number(1.0)).cy;
  canvas.dc.SelectObject(old);
  struct Label {
    double value;
    int x;
  };
  // Labels 10 px apart overlap; each is checked alone where the later ones leave it whole.
  for (const Label& l : {Label{1.0, 390}}) EXPECT_TRUE(textAt(canvas, b.d, number(l.value), l.x, y)) << l.value;
  for (const Label& l : {Label{0.5, 350}, Label{0.0, 300}, Label{-0.5, 250}, Label{-1.0, 200}}) {
    Canvas alone(460, 340);
    alone.dc.SelectObject(&b.d.font);
    alone.dc.SetTextColor(b.d.textColor);
    alone.dc.TextOut(l.x, y, number(l.value));
    // The label's first column: its ink there is not covered by a label drawn later.
    bool found = false;
    for (int j = y; j < 300; ++j)
      if (alone.at(l.x + 1, j) != kWhite) found = found || canvas.at(l.x + 1, j) == alone.at(l.x + 1, j);
    EXPECT_TRUE(found) << l.value;
  }
}

TEST(VirtSpctmDrawBars, DeviceContextStateIsRestored) {
  Bound b;
  Canvas canvas(400, 480);
  CFont other;
  other.CreatePointFont(100, "Courier New");
  CPen pen(PS_SOLID, 3, RGB(1, 2, 3));
  canvas.dc.SelectObject(&other);
  canvas.dc.SelectObject(&pen);
  canvas.dc.SetTextColor(RGB(9, 8, 7));
  canvas.dc.SetBkColor(RGB(6, 5, 4));
  for (int horizontal : {0, 1}) {
    b.d.horizontalBar = horizontal;
    b.d.showSpctmColorScale(&canvas.dc, CRect(0, 0, 400, 480), 0, 20);
    b.d.drawSpctmScaleBar(&canvas.dc, CRect(), 0);
    b.d.drawSpctmSelectLine(&canvas.dc, CRect(40, 20, 140, 80), 0);
    EXPECT_EQ(canvas.dc.GetTextColor(), RGB(9, 8, 7));
    EXPECT_EQ(canvas.dc.GetBkColor(), RGB(6, 5, 4));
    EXPECT_EQ(canvas.dc.GetCurrentFont(), &other);
    EXPECT_EQ(canvas.dc.GetCurrentPen(), &pen);
  }
}
