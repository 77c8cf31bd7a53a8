// The pieces both line drawers share: the amplitude bar's label, the pen turns that put the
// DC's pen back, and the amplitude axis with its ticks on both sides of the zero line.
#include "display/multi_wave/MultiLineDrawing.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"

#include <gtest/gtest.h>

namespace M = multi_line_drawing;

TEST(MultiLineDrawing, AmplitudeBarLabelUnits) {
  struct Case {
    double fT;
    const char* mark;
    const char* text;
  };
  const Case cases[] = {
      {20.0, "", "20.000 fT"},   {1000.0, "", "1000.000 fT"}, {1500.0, "", "1.500 pT"},
      {20.0, "^", "20.000 ^fT"}, {2500.0, "^", "2.500 ^pT"},  {-3000.0, "", "-3000.000 fT"},
  };
  for (const Case& c : cases) EXPECT_EQ(M::amplitudeBarLabel(c.fT, c.mark), CString(c.text)) << c.fT << c.mark;
}

namespace {

struct Canvas {
  Canvas() {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, 100, 100);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 100, 100, RGB(255, 255, 255));
  }
  CDC dc;
  CBitmap bitmap;
};

}  // namespace

TEST(MultiLineDrawing, PenTurnsDrawInTheLastPenAndPutTheFirstBack) {
  Canvas c;
  CPen before, red, blue;
  before.CreatePen(PS_SOLID, 1, RGB(0, 160, 0));
  red.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  blue.CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  c.dc.SelectObject(&before);
  {
    M::PenTurns pens(&c.dc);
    pens.select(&red);
    pens.select(&blue);
    c.dc.MoveTo(0, 10);
    c.dc.LineTo(50, 10);
  }
  EXPECT_EQ(c.dc.GetPixel(20, 10), RGB(0, 0, 255));
  c.dc.MoveTo(0, 20);
  c.dc.LineTo(50, 20);
  EXPECT_EQ(c.dc.GetPixel(20, 20), RGB(0, 160, 0));
  // No pen selected: the DC's pen is left alone.
  { M::PenTurns none(&c.dc); }
  c.dc.MoveTo(0, 30);
  c.dc.LineTo(50, 30);
  EXPECT_EQ(c.dc.GetPixel(20, 30), RGB(0, 160, 0));
}

TEST(MultiLineDrawing, AmplitudeAxisTicksBothSidesOfTheZeroLine) {
  Canvas c;
  M::Frame f;
  f.waveX = 10;
  f.waveY = 50;
  f.axisY = 70;
  f.tickLength = 6;
  M::drawYAxis(&c.dc, f, 2);
  // The axis from y 70 up to 30, ticks every 10 pixels at 30 .. 70.
  for (int y = 31; y <= 70; ++y) ASSERT_EQ(c.dc.GetPixel(10, y), RGB(0, 0, 0)) << y;
  for (int y : {30, 40, 50, 60, 70}) EXPECT_EQ(c.dc.GetPixel(13, y), RGB(0, 0, 0)) << y;
  for (int y : {35, 45, 55, 65, 25}) EXPECT_EQ(c.dc.GetPixel(13, y), RGB(255, 255, 255)) << y;
}
