// The colour scales' bands and labels, the choice of scale, the frequency scale bar, the
// inverted time selection and the move of the first displayed time point.
#include "display/spectrum/MEGSpctmDraw2Bkgrnd.h"

#include "display/spectrum/MEGSpctmDrawqv.h"
#include "display/spectrum/tests/SpectrumFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using spectest::Canvas;
using spectest::SpectrumData;

namespace {

const COLORREF white = RGB(255, 255, 255);

// The spectra are 0 everywhere, on 8 time points and 4 frequencies; the limits in the tests below
// come from these two counts.
class Background : public ::testing::Test {
 protected:
  Background() : data(2, 8, 4, [](int, INT64, INT64) { return 0.0; }) {}
  // The drawer is given the address of the list, so data is declared before d and outlives it.
  void SetUp() override { d.setDrawMEGData(&data.list); }
  // Pixels not white in a rectangle.
  static int inked(const Canvas& c, const CRect& r) { return r.Width() * r.Height() - c.countIn(r, white); }
  testsupport::MessageBoxRecorder boxes;
  SpectrumData data;
  CMEGSpctmDrawqv d;
};

TEST_F(Background, VerticalBandsGrowUpwardFromHalfTheHeight) {
  d.m_viewMode = 0;
  Canvas c(100, 220);
  ASSERT_EQ(d.drawSpctmColorScalePro(&c.dc, CRect(0, 0, 30, 200), 0, 0, 20), 1);
  // 20 bands of (200 / 20) / 2 = 5 pixels from y = 100 upward; band i of the 1024-entry ramp
  // has entry 51 i.
  const struct {
    int y;
    COLORREF colour;
  } bands[] = {{104, RGB(0, 0, 0)}, {100, RGB(0, 0, 0)}, {97, RGB(0, 0, 51)}, {50, RGB(0, 255, 255)},
               {9, RGB(255, 0, 201)}, {5, RGB(255, 0, 201)}};
  // Band i covers y from 100 - 5i to 104 - 5i. So y 97 is band 1 with entry 51, y 50 is band 10
  // with entry 510, and y 9 and 5 are the two edges of band 19 with entry 969.
  for (const auto& b : bands) EXPECT_EQ(c.at(15, b.y), b.colour) << b.y;
  EXPECT_EQ(c.at(15, 105), white);
  EXPECT_EQ(c.at(15, 4), white);
  EXPECT_EQ(c.at(30, 50), white);
  // The labels stand 7 pixels right of the rectangle, at the top band and at the middle.
  EXPECT_GT(inked(c, CRect(37, 5, 100, 20)), 0);
  EXPECT_GT(inked(c, CRect(37, 100, 100, 115)), 0);
  EXPECT_EQ(inked(c, CRect(37, 40, 100, 80)), 0);
}

TEST_F(Background, BandCountsAreEvenAndAtLeastSix) {
  struct Case {
    int count, bands;
  };
  // Odd counts go up to the next even one, 7 to 8, and anything below six becomes 6, zero and
  // negative counts included.
  for (const Case& k : {Case{5, 6}, Case{7, 8}, Case{0, 6}, Case{-3, 6}, Case{20, 20}}) {
    SCOPED_TRACE(k.count);
    Canvas c(40, 220);
    ASSERT_EQ(d.drawSpctmColorScalePro(&c.dc, CRect(0, 0, 30, 200), 0, 0, k.count), 1);
    // Both divisions drop the remainder: 6 bands give 200 / 6 = 33, then 16 pixels each, so the
    // top band starts at y = 100 - 5 x 16 = 20.
    const int b = 200 / k.bands / 2;
    // The top band is drawn, nothing above it.
    EXPECT_NE(c.at(15, 100 - (k.bands - 1) * b), white);
    EXPECT_EQ(c.at(15, 100 - (k.bands - 1) * b - 1), white);
  }
}

TEST_F(Background, NoScaleInARectangleOfFourPixelsOrWithoutData) {
  Canvas c(60, 220);
  EXPECT_EQ(d.drawSpctmColorScalePro(&c.dc, CRect(0, 0, 4, 200), 0, 0, 20), 0);
  EXPECT_EQ(d.drawSpctmColorScaleStdVtc(&c.dc, CRect(0, 0, 30, 4), 0, 0, 20), 0);
  EXPECT_EQ(d.drawSpctmColorScaleStdHrz(&c.dc, CRect(0, 0, 4, 30), 0, 0, 20), 0);
  // All three refused scales used the same canvas, so one count shows that none of them drew
  // before returning 0.
  EXPECT_EQ(inked(c, CRect(0, 0, 60, 220)), 0);
  CMEGSpctmDrawqv unbound;
  EXPECT_EQ(unbound.drawSpctmColorScalePro(&c.dc, CRect(0, 0, 30, 200), 0, 0, 20), 0);
  EXPECT_EQ(d.drawSpctmColorScalePro(nullptr, CRect(0, 0, 30, 200), 0, 0, 20), 0);
}

TEST_F(Background, ThePolarityScaleRunsThroughBothRamps) {
  Canvas c(100, 220);
  ASSERT_EQ(d.drawSpctmColorScaleStdVtc(&c.dc, CRect(0, 0, 30, 200), 0, 0, 20), 1);
  // h = 10, step 768 / 10 = 76: band 0 is the last cold entry reached, band 10 the first, band
  // 11 the hot entry 76, band 19 hot 684.
  EXPECT_EQ(c.at(15, 102), RGB(255, 255, 255));
  // With bands five pixels high, y 52, 47 and 7 fall in bands 10, 11 and 19. The cold ramp is
  // walked backwards up to band 10, then the hot one forwards.
  EXPECT_EQ(c.at(15, 52), RGB(0, 0, 65));
  EXPECT_EQ(c.at(15, 47), RGB(141, 0, 0));
  EXPECT_EQ(c.at(15, 7), RGB(255, 255, 237));
  // Without polarity the scale starts at black in band 0, where the two-ramp scale has white.
  d.m_polarity = 0;
  Canvas one(100, 220);
  ASSERT_EQ(d.drawSpctmColorScaleStdVtc(&one.dc, CRect(0, 0, 30, 200), 0, 0, 20), 1);
  EXPECT_EQ(one.at(15, 102), RGB(0, 0, 0));
}

TEST_F(Background, TheHorizontalScaleGrowsRightwardFromHalfTheWidth) {
  Canvas c(220, 220);
  ASSERT_EQ(d.drawSpctmColorScaleStdHrz(&c.dc, CRect(0, 180, 200, 200), 0, 0, 20), 1);
  // Band i starts at x = 100 + 5i, so x 102, 152 and 197 lie in bands 0, 10 and 19, and x 99 is
  // just left of the scale.
  EXPECT_EQ(c.at(102, 190), RGB(255, 255, 255));  // band 0: the last cold entry reached
  EXPECT_EQ(c.at(152, 190), RGB(0, 0, 65));       // band 10
  EXPECT_EQ(c.at(197, 199), RGB(255, 255, 237));  // band 19
  EXPECT_EQ(c.at(99, 190), white);
  // The labels stand above the strip.
  EXPECT_GT(inked(c, CRect(90, 150, 220, 180)), 0);
}

TEST_F(Background, TheDrawerChoosesItsScale) {
  const CRect client(0, 0, 200, 200);
  Canvas horizontal(200, 200);
  EXPECT_EQ(d.showSpctmColorScale(&horizontal.dc, client, 0, 0, 20), 1);
  EXPECT_EQ(horizontal.at(152, 190), RGB(0, 0, 65));
  // This point lies in the strip of the vertical scales; white here shows that only the horizontal
  // one was drawn.
  EXPECT_EQ(horizontal.at(125, 52), white);
  d.m_colorScaleHorizontal = 0;
  Canvas standard(200, 200);
  d.showSpctmColorScale(&standard.dc, client, 0, 0, 20);
  // The polarity scale in the strip 90 to 60 pixels from the right.
  EXPECT_EQ(standard.at(125, 52), RGB(0, 0, 65));
  EXPECT_EQ(standard.at(125, 7), RGB(255, 255, 237));
  EXPECT_EQ(standard.at(152, 190), white);
  // Both settings change together: the professional scale stands in the same strip, but its band 0
  // is black and its band 10 has ramp entry 510.
  d.m_stdDisplay = 0;
  d.m_viewMode = 0;
  Canvas professional(200, 200);
  d.showSpctmColorScale(&professional.dc, client, 0, 0, 20);
  EXPECT_EQ(professional.at(125, 102), RGB(0, 0, 0));
  EXPECT_EQ(professional.at(125, 52), RGB(0, 255, 255));
}

TEST_F(Background, TheFrequencyBarIsOnePixelPerFrequencyPoint) {
  Canvas c(100, 40);
  ASSERT_EQ(d.drawSpctmScaleBar(&c.dc, CRect(0, 0, 100, 40), 0, 0), 1);
  // Four frequency points give four rows, y 2 to 5.
  for (int y = 2; y < 6; ++y) EXPECT_EQ(c.at(2, y), RGB(255, 20, 20)) << y;
  EXPECT_EQ(c.at(2, 6), white);
  EXPECT_EQ(c.at(2, 1), white);
  Canvas missing(300, 40);
  EXPECT_EQ(d.drawSpctmScaleBar(&missing.dc, CRect(0, 0, 300, 40), 1, 0), 0);
  // Where no bar can be drawn, text appears at the top instead and the result is 0.
  EXPECT_GT(inked(missing, CRect(0, 0, 300, 14)), 0);
  EXPECT_EQ(missing.at(2, 20), white);
}

TEST_F(Background, TheSelectedTimeRangeIsInvertedOnePixelPerPoint) {
  struct Case {
    const char* what;
    INT64 begin, selectBegin, selectEnd;
    int x0, x1;  // inverted columns x0 .. x1 - 1
  };
  // A point stands at the rectangle's left edge plus its distance from the first displayed point:
  // points 2 to 5 fill columns 12 to 14. A selection to point 99 stops at the right edge, 60.
  const Case cases[] = {
      {"inside", 0, 2, 5, 12, 15},
      {"begin before the window", 3, 1, 5, 10, 12},
      {"end beyond the rectangle", 0, 2, 99, 12, 60},
      {"one point", 0, 4, 4, 14, 15},
  };
  // A hundred points make index 99 a valid selection end, which the fixture's eight would not.
  SpectrumData wide(1, 100, 4, [](int, INT64, INT64) { return 0.0; });
  CMEGSpctmDrawqv w;
  w.setDrawMEGData(&wide.list);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    w.m_beginTimeIdx = k.begin;
    wide.spectrum()->setTrialSpctmSelectTime(k.selectBegin, k.selectEnd);
    // Each case needs a new canvas, since inverting a pixel twice restores its first colour.
    Canvas c(100, 40);
    ASSERT_EQ(w.drawSpctmSelectLine(&c.dc, CRect(10, 0, 60, 40), 0, 0), 1);
    EXPECT_EQ(w.m_selectLineX, k.x0);
    for (int x = 0; x < 100; ++x) EXPECT_EQ(c.at(x, 39), x >= k.x0 && x < k.x1 ? RGB(0, 0, 0) : white) << x;
  }
}

TEST_F(Background, TheFirstDisplayedPointStaysOnTheData) {
  // Moves add up and are held to 0 to 7, the indices of eight points: 0 + 3 = 3, then 3 + 10 is
  // held to 7, then 7 - 20 to 0.
  EXPECT_EQ(d.addDrawBeginSampleIDXSpctm(3, 0, 0), 3);
  EXPECT_EQ(d.addDrawBeginSampleIDXSpctm(10, 0, 0), 7);
  EXPECT_EQ(d.addDrawBeginSampleIDXSpctm(-20, 0, 0), 0);
  EXPECT_EQ(d.m_beginTimeIdx, 0);
  EXPECT_EQ(d.addDrawBeginSampleIDXSpctm(1, 2, 0), 0);
  d.m_beginTimeIdx = 5;
  // 5 + 2^62 still fits in an INT64, so the sum is formed and then held to the last point.
  EXPECT_EQ(d.addDrawBeginSampleIDXSpctm(INT64(1) << 62, 0, 0), 7);
}

}  // namespace
