// Tests of the renderer's working polygon: drawn with the current pen, or another polygon given.
#include "display/slice_renderer/AtmDta2DRnd01Pmt.h"

#include "display/slice_renderer/tests/RendererFixture.h"

#include <gtest/gtest.h>

using rendtest::Canvas;
using rendtest::countColour;

TEST(AtmDta2DRndPolygon, TheWorkingPolygonOrTheGivenOneIsOutlinedWithTheCurrentPen) {
  CAtmDta2DRnd01Pmt r;
  r.polygon.vertices = {{5, 5}, {25, 5}, {25, 15}, {5, 15}};
  CPen red(PS_SOLID, 1, RGB(255, 0, 0));

  Canvas canvas(40, 30, RGB(0, 0, 0));
  CPen* old = canvas.dc.SelectObject(&red);
  ASSERT_EQ(r.drawPolygon(&canvas.dc), 1);
  canvas.dc.SelectObject(old);
  // The closed outline: all four sides, the closing one included; nothing inside or outside.
  for (POINT p : std::vector<POINT>{{5, 5}, {15, 5}, {25, 10}, {15, 15}, {5, 10}, {5, 14}})
    EXPECT_EQ(canvas.dc.GetPixel(p.x, p.y), RGB(255, 0, 0)) << p.x << "," << p.y;
  for (POINT p : std::vector<POINT>{{15, 10}, {6, 6}, {30, 10}, {2, 2}})
    EXPECT_EQ(canvas.dc.GetPixel(p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;
  const int outline = countColour(canvas, 40, 30, RGB(255, 0, 0));
  EXPECT_GE(outline, 58);
  EXPECT_LE(outline, 62);

  // A given polygon is drawn instead of the working one.
  CPolyGonqv triangle;
  triangle.vertices = {{30, 2}, {38, 2}, {30, 10}};
  Canvas other(40, 30, RGB(0, 0, 0));
  old = other.dc.SelectObject(&red);
  ASSERT_EQ(r.drawPolygon(&other.dc, &triangle), 1);
  other.dc.SelectObject(old);
  EXPECT_EQ(other.dc.GetPixel(5, 5), RGB(0, 0, 0));
  EXPECT_EQ(other.dc.GetPixel(34, 2), RGB(255, 0, 0));
  EXPECT_EQ(other.dc.GetPixel(30, 6), RGB(255, 0, 0));

  // Without a device context nothing is drawn and that is said.
  EXPECT_EQ(r.drawPolygon(nullptr), 0);
}
