// CDC pixel rules on small memory DCs: lines from the current position, shapes with the
// selected pen and brush, mix modes, raster operations, DIBs, text placement and metrics, and
// a window painted through its message map.
#include "afxui/DC.h"

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "afxui/Ui.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A memory DC on a white bitmap of the given size.
struct MemDC {
  CBitmap bitmap;
  CDC dc;
  MemDC(int w, int h) {
    bitmap.CreateCompatibleBitmap(nullptr, w, h);
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, kWhite);
  }
  // The picture as rows of letters: '.' white, '#' black, 'R' red, 'B' blue, '?' anything else.
  std::string picture() const {
    std::string s;
    const CSize size = bitmap.GetBitmapDimension();
    for (int y = 0; y < size.cy; ++y) {
      for (int x = 0; x < size.cx; ++x) {
        const COLORREF c = bitmap.pixel(x, y);
        s += c == kWhite ? '.' : c == kBlack ? '#' : c == kRed ? 'R' : c == kBlue ? 'B' : '?';
      }
      s += '\n';
    }
    return s;
  }
  // The smallest rectangle holding every pixel that is not white (empty when none).
  CRect ink() const {
    const CSize size = bitmap.GetBitmapDimension();
    CRect r(size.cx, size.cy, -1, -1);
    for (int y = 0; y < size.cy; ++y)
      for (int x = 0; x < size.cx; ++x)
        if (bitmap.pixel(x, y) != kWhite) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    if (r.right < 0) return CRect();
    return r;
  }
};

std::string rows(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\n";
  return s;
}

TEST(DCLines, LineToDrawsFromTheCurrentPositionWithoutItsLastPoint) {
  MemDC m(7, 5);
  EXPECT_EQ(m.dc.MoveTo(1, 1), CPoint(0, 0));
  EXPECT_TRUE(m.dc.LineTo(5, 1));
  EXPECT_EQ(m.dc.GetCurrentPosition(), CPoint(5, 1));
  EXPECT_TRUE(m.dc.LineTo(5, 4));
  EXPECT_EQ(m.dc.MoveTo(0, 4), CPoint(5, 4));
  // The second line starts on the point the first one left out.
  EXPECT_EQ(m.picture(), rows({".......",
                               ".#####.",
                               ".....#.",
                               ".....#.",
                               "......."}));
}

TEST(DCLines, PenStylesWidthAndBackgroundOfGaps) {
  // A dotted pen is three pixels on, three off; in OPAQUE mode the gaps take the background.
  struct Case {
    const char* name;
    int style;
    int bkMode;
    std::string expected;
  };
  const Case cases[] = {
      {"dot, transparent", PS_DOT, TRANSPARENT, "###...###...#.\n"},
      {"dot, opaque", PS_DOT, OPAQUE, "###BBB###BBB#.\n"},
      {"null pen", PS_NULL, OPAQUE, "..............\n"},
      {"solid", PS_SOLID, OPAQUE, "#############.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemDC m(14, 1);
    CPen pen(c.style, 1, kBlack);
    m.dc.SelectObject(&pen);
    m.dc.SetBkMode(c.bkMode);
    m.dc.SetBkColor(kBlue);
    m.dc.MoveTo(0, 0);
    m.dc.LineTo(13, 0);
    EXPECT_EQ(m.picture(), c.expected);
  }
  MemDC wide(9, 9);
  CPen thick(PS_SOLID, 3, kRed);
  wide.dc.SelectObject(&thick);
  wide.dc.MoveTo(1, 4);
  wide.dc.LineTo(7, 4);
  EXPECT_EQ(wide.dc.GetPixel(4, 3), kRed);  // three pixels across the line
  EXPECT_EQ(wide.dc.GetPixel(4, 5), kRed);
  EXPECT_EQ(wide.dc.GetPixel(4, 1), kWhite);
}

// The pixels of GDI's walk from (x0, y0) to (x1, y1) without the last point, in order.
std::vector<POINT> walk(int x0, int y0, int x1, int y1) {
  std::vector<POINT> out;
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int err = dx + dy, x = x0, y = y0;
  while (x != x1 || y != y1) {
    out.push_back({x, y});
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return out;
}

TEST(DCLines, LinesReachingFarOutsideDrawTheSamePixelsInsideAsTheFullWalk) {
  // Lines from far outside a clipped picture, in every direction, with a dash pattern that must
  // keep its phase along the part outside; each is checked against the full walk.
  constexpr int W = 23, H = 17;
  const CRect clip(3, 2, 19, 14);
  unsigned seed = 12345;
  auto next = [&](int lo, int hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + static_cast<int>((seed >> 8) % static_cast<unsigned>(hi - lo + 1));
  };
  for (int style : {PS_SOLID, PS_DASHDOT}) {
    for (int round = 0; round < 300; ++round) {
      const int x0 = next(-120, 140), y0 = next(-90, 110), x1 = next(-120, 140), y1 = next(-90, 110);
      SCOPED_TRACE(testing::Message() << "style " << style << " from " << x0 << "," << y0 << " to " << x1 << "," << y1);
      MemDC m(W, H);
      CPen pen(style, 1, kBlack);
      m.dc.SelectObject(&pen);
      m.dc.SetBkMode(OPAQUE);
      m.dc.SetBkColor(kBlue);
      m.dc.IntersectClipRect(&clip);
      m.dc.MoveTo(x0, y0);
      m.dc.LineTo(x1, y1);
      std::string expected(static_cast<size_t>((W + 1) * H), '.');
      for (int y = 0; y < H; ++y) expected[static_cast<size_t>(y * (W + 1) + W)] = '\n';
      const std::vector<POINT> pts = walk(x0, y0, x1, y1);
      for (size_t i = 0; i < pts.size(); ++i) {
        const POINT p = pts[i];
        if (!clip.PtInRect(p)) continue;
        // Dash-dot: 9 on, 6 off, 3 on, 6 off.
        const int at = static_cast<int>(i % 24);
        const bool on = style == PS_SOLID || at < 9 || (at >= 15 && at < 18);
        expected[static_cast<size_t>(p.y * (W + 1) + p.x)] = on ? '#' : 'B';
      }
      ASSERT_EQ(m.picture(), expected);
    }
  }
}

TEST(DCLines, HugeCoordinatesCostOnlyWhatIsVisible) {
  // A wave value that maps to a y of a billion pixels: the line is clipped, not walked.
  MemDC m(8, 6);
  m.dc.MoveTo(2, -1000000000);
  m.dc.LineTo(2, 1000000000);
  m.dc.MoveTo(-1000000000, 4);
  m.dc.LineTo(1000000000, 4);
  m.dc.MoveTo(-1000000000, -1000000000);
  m.dc.LineTo(1000000000, 1000000000);
  EXPECT_EQ(m.picture(), rows({"#.#.....",
                               ".##.....",
                               "..#.....",
                               "..##....",
                               "########",
                               "..#..#.."}));
}

TEST(DCRasterOps, CopiesWithinOneBitmapReadThePixelsAsTheyWere) {
  // Scrolling a picture inside its own bitmap, down and up, left and right.
  struct Case {
    const char* name;
    int x, y, xs, ys;
  };
  const Case cases[] = {{"down right", 1, 1, 0, 0}, {"up left", 0, 0, 1, 1}, {"down", 0, 2, 0, 0}, {"left", 0, 0, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemDC m(5, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) m.dc.SetPixel(x, y, RGB(x * 40, y * 40, 7));
    EXPECT_TRUE(m.dc.BitBlt(c.x, c.y, 3, 3, &m.dc, c.xs, c.ys, SRCCOPY));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x)
        EXPECT_EQ(m.dc.GetPixel(c.x + x, c.y + y), RGB((c.xs + x) * 40, (c.ys + y) * 40, 7)) << x << "," << y;
  }
}

TEST(DCLines, PolylineToDrawsWhatItsLineToCallsWould) {
  // A dashed zigzag partly outside the picture, thin and wide: the pattern runs on from line to
  // line, and the position ends on the last point.
  const POINT points[] = {{6, 1}, {2, 9}, {13, 3}, {-5, 4}, {9, 12}};
  for (int width : {1, 3}) {
    SCOPED_TRACE(width);
    MemDC a(14, 10), b(14, 10);
    CPen pen(width == 1 ? PS_DASH : PS_SOLID, width, kBlack);
    for (MemDC* m : {&a, &b}) {
      m->dc.SelectObject(&pen);
      m->dc.MoveTo(1, 1);
    }
    for (const POINT& p : points) a.dc.LineTo(p);
    EXPECT_TRUE(b.dc.PolylineTo(points, 5));
    EXPECT_EQ(b.picture(), a.picture());
    EXPECT_EQ(b.dc.GetCurrentPosition(), CPoint(9, 12));
  }
}

TEST(DCLines, WideLinesCoverTheirWidthWithRoundEnds) {
  struct Case {
    const char* name;
    int width;
    POINT from, to;
    std::string expected;
  };
  const Case cases[] = {
      {"2 across", 2, {3, 3}, {8, 3}, rows({"...........", "...........", "..#######..", "..#######..", "...........", "..........."})},
      {"3 across", 3, {3, 3}, {8, 3}, rows({"...........", "...........", "..########.", "..########.", "..########.", "..........."})},
      {"3 down", 3, {3, 2}, {3, 3}, rows({"...........", "..###......", "..###......", "..###......", "..###......", "..........."})},
      {"5 point", 5, {5, 3}, {5, 3}, rows({"...........", "....###....", "...#####...", "...#####...", "...#####...", "....###...."})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemDC m(11, 6);
    CPen pen(PS_SOLID, c.width, kBlack);
    m.dc.SelectObject(&pen);
    m.dc.MoveTo(c.from);
    m.dc.LineTo(c.to);
    EXPECT_EQ(m.picture(), c.expected);
  }
  // A wide polyline under a mix mode changes each pixel once, also where its segments meet.
  MemDC m(12, 12);
  CPen pen(PS_SOLID, 3, kBlack);
  m.dc.SelectObject(&pen);
  m.dc.SetROP2(R2_NOT);
  const POINT corner[] = {{2, 2}, {9, 2}, {9, 9}};
  m.dc.Polyline(corner, 3);
  EXPECT_EQ(m.dc.GetPixel(9, 2), kBlack);
  EXPECT_EQ(m.dc.GetPixel(5, 2), kBlack);
  EXPECT_EQ(m.dc.GetPixel(5, 5), kWhite);
}

TEST(DCShapes, RectangleUsesTheSelectedPenAndBrush) {
  struct Case {
    const char* name;
    int pen;    // stock index or -1 for a red pen
    int brush;  // stock index or -1 for a blue brush
    std::string expected;
  };
  const Case cases[] = {
      {"pen and brush", -1, -1, rows({"........", ".RRRRR..", ".RBBBR..", ".RBBBR..", ".RRRRR..", "........"})},
      {"hollow brush", -1, NULL_BRUSH, rows({"........", ".RRRRR..", ".R...R..", ".R...R..", ".RRRRR..", "........"})},
      // Without a pen the filled area is one pixel smaller each way.
      {"null pen", NULL_PEN, -1, rows({"........", ".BBBB...", ".BBBB...", ".BBBB...", "........", "........"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemDC m(8, 6);
    CPen red(PS_SOLID, 1, kRed);
    CBrush blue(kBlue);
    if (c.pen < 0) m.dc.SelectObject(&red);
    else m.dc.SelectStockObject(c.pen);
    if (c.brush < 0) m.dc.SelectObject(&blue);
    else m.dc.SelectStockObject(c.brush);
    EXPECT_TRUE(m.dc.Rectangle(1, 1, 6, 5));
    EXPECT_EQ(m.picture(), c.expected);
  }
}

TEST(DCShapes, FillsAndFramesIgnoreTheSelectedObjects) {
  MemDC m(6, 4);
  CBrush blue(kBlue), red(kRed);
  m.dc.SelectStockObject(BLACK_BRUSH);
  const CRect r(1, 1, 5, 3);
  m.dc.FillRect(&r, &blue);
  EXPECT_EQ(m.picture(), rows({"......", ".BBBB.", ".BBBB.", "......"}));
  const CRect frame(0, 0, 6, 4);
  m.dc.FrameRect(&frame, &red);
  EXPECT_EQ(m.picture(), rows({"RRRRRR", "RBBBBR", "RBBBBR", "RRRRRR"}));
  m.dc.FillSolidRect(2, 1, 2, 2, kBlack);
  EXPECT_EQ(m.dc.GetBkColor(), kBlack);  // MFC's FillSolidRect leaves its colour as background
  EXPECT_EQ(m.picture(), rows({"RRRRRR", "RB##BR", "RB##BR", "RRRRRR"}));
}

TEST(DCShapes, HatchBrushesFillTheirGapsOnlyInOpaqueMode) {
  for (int mode : {OPAQUE, TRANSPARENT}) {
    SCOPED_TRACE(mode);
    MemDC m(4, 10);
    m.dc.FillSolidRect(0, 0, 4, 10, kRed);  // also leaves red as the background colour
    m.dc.SetBkColor(kBlue);
    m.dc.SetBkMode(mode);
    CBrush hatch(HS_HORIZONTAL, kBlack);
    const CRect all(0, 0, 4, 10);
    m.dc.FillRect(&all, &hatch);
    int lines = 0;
    for (int y = 0; y < 10; ++y) {
      const COLORREF c = m.dc.GetPixel(1, y);
      if (c == kBlack) {
        ++lines;
        EXPECT_EQ(m.dc.GetPixel(3, y), kBlack);  // a whole row
      } else {
        EXPECT_EQ(c, mode == OPAQUE ? kBlue : kRed) << y;
      }
    }
    EXPECT_EQ(lines, 2);  // one line in every eight rows
  }
}

TEST(DCShapes, EllipseAndPolygonStayInsideTheirBounds) {
  MemDC m(12, 12);
  CBrush blue(kBlue);
  m.dc.SelectObject(&blue);
  m.dc.Ellipse(2, 2, 10, 10);
  EXPECT_EQ(m.ink(), CRect(2, 2, 10, 10));
  EXPECT_EQ(m.dc.GetPixel(6, 6), kBlue);
  EXPECT_EQ(m.dc.GetPixel(2, 2), kWhite);  // the corner is outside the ellipse

  MemDC p(10, 10);
  p.dc.SelectObject(&blue);
  const POINT tri[] = {{1, 1}, {8, 1}, {1, 8}};
  EXPECT_TRUE(p.dc.Polygon(tri, 3));
  EXPECT_EQ(p.dc.GetPixel(1, 1), kBlack);  // the outline
  EXPECT_EQ(p.dc.GetPixel(3, 3), kBlue);   // the inside
  EXPECT_EQ(p.dc.GetPixel(7, 7), kWhite);  // beyond the long side
  EXPECT_FALSE(p.dc.Polygon(nullptr, 3));
}

TEST(DCMixModes, DrawingTwiceRestoresTheImageExactly) {
  // A rubber band drawn twice in an inverting mode leaves the picture exactly as it was.
  for (int mode : {R2_XORPEN, R2_NOTXORPEN, R2_NOT}) {
    SCOPED_TRACE(mode);
    MemDC m(16, 12);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) m.dc.SetPixel(x, y, RGB(x * 16, y * 20, (x * y) % 256));
    const std::vector<COLORREF> before = [&] {
      std::vector<COLORREF> v;
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) v.push_back(m.dc.GetPixel(x, y));
      return v;
    }();
    CPen pen(PS_SOLID, 1, RGB(0x5A, 0xC3, 0x0F));
    m.dc.SelectObject(&pen);
    m.dc.SelectStockObject(NULL_BRUSH);
    m.dc.SetROP2(mode);
    const POINT band[] = {{1, 1}, {14, 3}, {5, 10}, {1, 1}};
    for (int pass = 0; pass < 2; ++pass) {
      m.dc.Rectangle(2, 2, 13, 9);
      m.dc.MoveTo(0, 11);
      m.dc.LineTo(15, 0);
      m.dc.Polyline(band, 4);
      if (pass == 0) {
        EXPECT_NE(m.dc.GetPixel(2, 2), before[2 * 16 + 2]);
      }
    }
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(m.dc.GetPixel(x, y), before[y * 16 + x]) << x << "," << y;
  }
}

TEST(DCMixModes, EachModeCombinesPenAndDestination) {
  const COLORREF dst = RGB(0xF0, 0x0F, 0x55), pen = RGB(0x3C, 0x3C, 0xFF);
  const struct {
    int mode;
    COLORREF expected;
  } cases[] = {
      {R2_COPYPEN, pen},
      {R2_XORPEN, RGB(0xF0 ^ 0x3C, 0x0F ^ 0x3C, 0x55 ^ 0xFF)},
      {R2_NOTXORPEN, RGB(0xFF & ~(0xF0 ^ 0x3C), 0xFF & ~(0x0F ^ 0x3C), 0xFF & ~(0x55 ^ 0xFF))},
      {R2_NOT, RGB(0x0F, 0xF0, 0xAA)},
      {R2_MASKPEN, RGB(0xF0 & 0x3C, 0x0F & 0x3C, 0x55)},
      {R2_MERGEPEN, RGB(0xFC, 0x3F, 0xFF)},
      {R2_NOP, dst},
      {R2_BLACK, kBlack},
      {R2_WHITE, kWhite},
  };
  for (const auto& c : cases) {
    MemDC m(4, 1);
    m.dc.FillSolidRect(0, 0, 4, 1, dst);
    CPen p(PS_SOLID, 1, pen);
    m.dc.SelectObject(&p);
    EXPECT_EQ(m.dc.SetROP2(c.mode), R2_COPYPEN);
    m.dc.MoveTo(0, 0);
    m.dc.LineTo(3, 0);
    EXPECT_EQ(m.dc.GetPixel(1, 0), c.expected) << "mode " << c.mode;
    EXPECT_EQ(m.dc.GetPixel(3, 0), dst) << "mode " << c.mode;  // the last point is not drawn
  }
}

TEST(DCRasterOps, BitBltCombinesSourcePatternAndDestination) {
  const COLORREF S = RGB(0xCC, 0x0F, 0x33), D = RGB(0xAA, 0xF0, 0x55), P = RGB(0x0F, 0xFF, 0x00);
  const struct {
    const char* name;
    DWORD rop;
    COLORREF expected;
  } cases[] = {
      {"SRCCOPY", SRCCOPY, S},
      {"SRCPAINT", SRCPAINT, RGB(0xCC | 0xAA, 0x0F | 0xF0, 0x33 | 0x55)},
      {"SRCAND", SRCAND, RGB(0xCC & 0xAA, 0x0F & 0xF0, 0x33 & 0x55)},
      {"SRCINVERT", SRCINVERT, RGB(0xCC ^ 0xAA, 0x0F ^ 0xF0, 0x33 ^ 0x55)},
      {"SRCERASE", SRCERASE, RGB(0xCC & 0x55, 0x0F & 0x0F, 0x33 & 0xAA)},
      {"NOTSRCCOPY", NOTSRCCOPY, RGB(0x33, 0xF0, 0xCC)},
      {"MERGECOPY", MERGECOPY, RGB(0xCC & 0x0F, 0x0F, 0x00)},
      {"PATCOPY", PATCOPY, P},
      {"PATINVERT", PATINVERT, RGB(0x0F ^ 0xAA, 0xFF ^ 0xF0, 0x55)},
      {"DSTINVERT", DSTINVERT, RGB(0x55, 0x0F, 0xAA)},
      {"BLACKNESS", BLACKNESS, kBlack},
      {"WHITENESS", WHITENESS, kWhite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemDC src(3, 3), dst(3, 3);
    src.dc.FillSolidRect(0, 0, 3, 3, S);
    dst.dc.FillSolidRect(0, 0, 3, 3, D);
    CBrush pattern(P);
    dst.dc.SelectObject(&pattern);
    EXPECT_TRUE(dst.dc.BitBlt(1, 1, 1, 1, &src.dc, 0, 0, c.rop));
    EXPECT_EQ(dst.dc.GetPixel(1, 1), c.expected);
    EXPECT_EQ(dst.dc.GetPixel(0, 0), D);  // only the destination rectangle changes
    EXPECT_EQ(dst.dc.GetPixel(2, 2), D);
  }
  MemDC dst(2, 2);
  EXPECT_FALSE(dst.dc.BitBlt(0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));  // needs a source
  EXPECT_TRUE(dst.dc.BitBlt(0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));
  EXPECT_EQ(dst.dc.GetPixel(1, 1), kBlack);
}

TEST(DCRasterOps, StretchBltScalesAndBitBltOffsetsTheSource) {
  MemDC src(2, 2);
  src.dc.SetPixel(0, 0, kRed);
  src.dc.SetPixel(1, 1, kBlue);
  MemDC big(5, 4);
  EXPECT_TRUE(big.dc.StretchBlt(0, 0, 4, 4, &src.dc, 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(big.picture(), rows({"RR...", "RR...", "..BB.", "..BB."}));
  MemDC part(3, 2);
  EXPECT_TRUE(part.dc.BitBlt(1, 0, 2, 2, &src.dc, 1, 0, SRCCOPY));  // the right column, then off the source
  EXPECT_EQ(part.picture(), rows({"...", ".B."}));
}

TEST(DCRasterOps, TransparentBltLeavesTheKeyColourOut) {
  MemDC src(3, 1), dst(3, 1);
  src.dc.SetPixel(0, 0, kRed);
  src.dc.SetPixel(1, 0, RGB(0, 255, 0));  // the key
  src.dc.SetPixel(2, 0, kBlue);
  dst.dc.FillSolidRect(0, 0, 3, 1, kBlack);
  EXPECT_TRUE(dst.dc.TransparentBlt(0, 0, 3, 1, &src.dc, 0, 0, 3, 1, RGB(0, 255, 0)));
  EXPECT_EQ(dst.picture(), "R#B\n");
}

// A DIB header with room for a colour table of 256 entries after it.
struct DibInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colours[256];
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

// Under HALFTONE a reduced pixel is the mean of those it covers, so a one-pixel line turns grey
// instead of dropping out; the other modes keep whole pixels. The mode is kept by SaveDC.
TEST(DCRasterOps, HalftoneReductionsAverageThePixelsCovered) {
  const auto grey = [](COLORREF c) {
    return GetRValue(c) > 90 && GetRValue(c) < 165 && GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
  };
  MemDC src(4, 1);
  src.dc.FillSolidRect(0, 0, 4, 1, kWhite);
  src.dc.SetPixel(0, 0, kBlack);
  struct Case {
    const char* what;
    int mode, x, width;
    bool greyAt0, greyAt1;
  };
  const Case cases[] = {
      {"colour on colour samples", COLORONCOLOR, 0, 2, false, false},
      {"halftone averages", HALFTONE, 0, 2, true, false},
      {"halftone mirrored", HALFTONE, 2, -2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemDC dst(2, 1);
    EXPECT_EQ(dst.dc.SetStretchBltMode(c.mode), COLORONCOLOR);
    EXPECT_TRUE(dst.dc.StretchBlt(c.x, 0, c.width, 1, &src.dc, 0, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(grey(dst.dc.GetPixel(0, 0)), c.greyAt0);
    EXPECT_EQ(grey(dst.dc.GetPixel(1, 0)), c.greyAt1);
    if (!c.greyAt0) EXPECT_EQ(dst.dc.GetPixel(0, 0), kWhite);
    if (!c.greyAt1) EXPECT_EQ(dst.dc.GetPixel(1, 0), kWhite);
  }
  // A bottom-up 32-bit DIB of a black row over a white one, halved in height.
  DibInfo dib{};
  dib.header.biSize = sizeof(BITMAPINFOHEADER);
  dib.header.biWidth = 1;
  dib.header.biHeight = 2;
  dib.header.biPlanes = 1;
  dib.header.biBitCount = 32;
  const DWORD bits[] = {0x00FFFFFFu, 0x00000000u};  // bottom white, top black
  MemDC half(1, 1);
  half.dc.SetStretchBltMode(HALFTONE);
  EXPECT_EQ(half.dc.StretchDIBits(0, 0, 1, 1, 0, 0, 1, 2, bits, dib.info(), DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_TRUE(grey(half.dc.GetPixel(0, 0)));
  // Saved and restored with the DC; a mode outside the four is refused and not taken.
  const int level = half.dc.SaveDC();
  EXPECT_EQ(half.dc.SetStretchBltMode(COLORONCOLOR), HALFTONE);
  EXPECT_EQ(half.dc.SetStretchBltMode(5), 0);
  EXPECT_EQ(half.dc.GetStretchBltMode(), COLORONCOLOR);
  EXPECT_TRUE(half.dc.RestoreDC(level));
  EXPECT_EQ(half.dc.GetStretchBltMode(), HALFTONE);
}

TEST(DCDib, StretchDIBitsDrawsPalettedAndTrueColourBitmaps) {
  DibInfo dib{};
  dib.header.biWidth = 3;
  dib.header.biHeight = 2;  // bottom-up: the first row in memory is the lowest
  dib.header.biBitCount = 8;
  dib.header.biClrUsed = 3;
  dib.colours[0] = RGBQUAD{255, 255, 255, 0};  // blue, green, red order
  dib.colours[1] = RGBQUAD{0, 0, 255, 0};
  dib.colours[2] = RGBQUAD{255, 0, 0, 0};
  const BYTE bits8[] = {1, 2, 0, 0,   // bottom row, padded to four bytes
                        0, 0, 1, 0};  // top row
  MemDC m(3, 2);
  EXPECT_EQ(m.dc.StretchDIBits(0, 0, 3, 2, 0, 0, 3, 2, bits8, dib.info(), DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(m.picture(), rows({"..R", "RB."}));

  // The source rectangle of a bottom-up DIB counts its rows from the bottom: row 0 is the lowest.
  MemDC low(3, 1);
  EXPECT_EQ(low.dc.StretchDIBits(0, 0, 3, 1, 0, 0, 3, 1, bits8, dib.info(), DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(low.picture(), "RB.\n");

  // 24 bits, top-down (negative height), scaled to twice the size.
  DibInfo tc{};
  tc.header.biWidth = 2;
  tc.header.biHeight = -1;
  tc.header.biBitCount = 24;
  const BYTE bits24[] = {0, 0, 255, 255, 0, 0, 0, 0};  // red, blue, padding
  MemDC wide(4, 2);
  EXPECT_EQ(wide.dc.StretchDIBits(0, 0, 4, 2, 0, 0, 2, 1, bits24, tc.info(), DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(wide.picture(), rows({"RRBB", "RRBB"}));

  tc.header.biBitCount = 32;
  const BYTE bits32[] = {255, 0, 0, 0, 0, 0, 0, 0};  // blue, black
  MemDC w32(2, 1);
  EXPECT_EQ(w32.dc.StretchDIBits(0, 0, 2, 1, 0, 0, 2, 1, bits32, tc.info(), DIB_RGB_COLORS, SRCCOPY), 1);
  EXPECT_EQ(w32.picture(), "B#\n");
}

// 32-bit rows are read where they lie, bottom-up as they are stored: the source rectangle counts
// rows from the bottom, stretching repeats pixels, and the fourth byte never shows.
TEST(DCDib, ThirtyTwoBitRowsAreReadInPlace) {
  DibInfo dib{};
  dib.header.biWidth = 3;
  dib.header.biHeight = 2;
  dib.header.biBitCount = 32;
  // Blue, green, red from the lowest byte up, and a fourth byte that is not a colour.
  const DWORD bits[] = {0x7FFF0000u, 0x120000FFu, 0xFF000000u,   // bottom row: red, blue, black
                        0x00FFFFFFu, 0x33FF0000u, 0x440000FFu};  // top row: white, red, blue
  struct Case {
    const char* what;
    int width, height, xSrc, ySrc, srcWidth, srcHeight;
    std::string picture;
  };
  const Case cases[] = {
      {"whole", 3, 2, 0, 0, 3, 2, rows({".RB", "RB#"})},
      {"the lowest row from column 1", 2, 1, 1, 0, 2, 1, "B#\n"},
      {"the top row", 3, 1, 0, 1, 3, 1, ".RB\n"},
      {"twice the size", 6, 4, 0, 0, 3, 2, rows({"..RRBB", "..RRBB", "RRBB##", "RRBB##"})},
      {"mirrored", -3, 2, 0, 0, 3, 2, rows({"BR.", "#BR"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemDC m(std::abs(c.width), c.height);
    const int x = c.width < 0 ? -c.width : 0;
    EXPECT_EQ(m.dc.StretchDIBits(x, 0, c.width, c.height, c.xSrc, c.ySrc, c.srcWidth, c.srcHeight, bits, dib.info(),
                                 DIB_RGB_COLORS, SRCCOPY),
              c.srcHeight);
    EXPECT_EQ(m.picture(), c.picture);
  }
}

TEST(DCDib, HeadersThatCannotBeDrawnAreRefused) {
  const BYTE bits[64] = {};
  struct Case {
    const char* name;
    void (*spoil)(BITMAPINFOHEADER&);
  };
  const Case cases[] = {
      {"bit count", [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }},
      {"colour table larger than the depth", [](BITMAPINFOHEADER& h) { h.biClrUsed = 300; }},
      {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
      {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
      {"compressed", [](BITMAPINFOHEADER& h) { h.biCompression = 1; }},
      {"header too short", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
      {"huge", [](BITMAPINFOHEADER& h) { h.biWidth = h.biHeight = 1 << 20; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DibInfo dib{};
    dib.header.biWidth = 2;
    dib.header.biHeight = 2;
    dib.header.biBitCount = 8;
    c.spoil(dib.header);
    MemDC m(2, 2);
    EXPECT_EQ(m.dc.StretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, bits, dib.info(), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(m.picture(), rows({"..", ".."}));
  }
}

TEST(DCPixels, SetPixelGetPixelAndTheEdges) {
  MemDC m(3, 3);
  EXPECT_EQ(m.dc.SetPixel(2, 1, kRed), kRed);
  EXPECT_EQ(m.dc.GetPixel(2, 1), kRed);
  EXPECT_EQ(m.dc.SetPixel(3, 0, kRed), CLR_INVALID);
  EXPECT_EQ(m.dc.GetPixel(-1, 0), CLR_INVALID);
  // The viewport origin shifts logical coordinates.
  m.dc.SetViewportOrg(1, 1);
  EXPECT_EQ(m.dc.GetPixel(1, 0), kRed);
  CDC none;
  EXPECT_EQ(none.GetPixel(0, 0), CLR_INVALID);
  EXPECT_FALSE(none.LineTo(1, 1));  // a DC that was never made draws nothing
}

TEST(DCSelection, SelectObjectReturnsThePreviousObject) {
  MemDC m(4, 4);
  CPen first(PS_SOLID, 1, kRed), second(PS_SOLID, 1, kBlue);
  CPen* stock = m.dc.SelectObject(&first);
  ASSERT_NE(stock, nullptr);
  EXPECT_TRUE(stock->isStockObject());
  EXPECT_EQ(m.dc.SelectObject(&second), &first);
  EXPECT_EQ(m.dc.SelectObject(stock), &second);

  CBrush b1(kRed);
  ASSERT_NE(m.dc.SelectObject(&b1), nullptr);
  EXPECT_EQ(m.dc.SelectStockObject(NULL_BRUSH), static_cast<CGdiObject*>(&b1));
  CFont f;
  f.CreatePointFont(90, "Arial");
  CFont* stockFont = m.dc.SelectObject(&f);
  ASSERT_NE(stockFont, nullptr);
  EXPECT_EQ(m.dc.SelectObject(stockFont), &f);

  CBitmap other;
  other.CreateCompatibleBitmap(nullptr, 2, 2);
  EXPECT_EQ(m.dc.SelectObject(&other), &m.bitmap);
  EXPECT_EQ(m.dc.SelectObject(&m.bitmap), &other);

  CPen empty;  // nothing created: refused, the selection stays
  EXPECT_EQ(m.dc.SelectObject(&empty), nullptr);
  EXPECT_EQ(m.dc.GetCurrentPen(), stock);
}

TEST(DCSelection, RestoreDCBringsBackWhatSaveDCKept) {
  MemDC m(4, 4);
  CPen red(PS_SOLID, 1, kRed), blue(PS_SOLID, 1, kBlue);
  m.dc.SelectObject(&red);
  m.dc.SetROP2(R2_XORPEN);
  m.dc.MoveTo(1, 2);
  const int first = m.dc.SaveDC();
  EXPECT_EQ(first, 1);
  m.dc.SelectObject(&blue);
  m.dc.SetBkMode(TRANSPARENT);
  m.dc.SetViewportOrg(2, 2);
  m.dc.IntersectClipRect(0, 0, 1, 1);
  EXPECT_EQ(m.dc.SaveDC(), 2);
  m.dc.SetTextColor(kRed);
  EXPECT_TRUE(m.dc.RestoreDC(first));  // drops level 2 as well
  EXPECT_EQ(m.dc.GetCurrentPen(), &red);
  EXPECT_EQ(m.dc.GetROP2(), R2_XORPEN);
  EXPECT_EQ(m.dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(m.dc.GetViewportOrg(), CPoint(0, 0));
  EXPECT_EQ(m.dc.GetCurrentPosition(), CPoint(1, 2));
  EXPECT_EQ(m.dc.GetTextColor(), kBlack);
  EXPECT_FALSE(m.dc.RestoreDC(-1));  // nothing saved any more
  m.dc.SetROP2(R2_COPYPEN);
  m.dc.LineTo(4, 2);  // the clip went with the restore
  EXPECT_EQ(m.picture(), rows({"....", "....", ".RRR", "...."}));
  EXPECT_EQ(m.dc.GetDeviceCaps(LOGPIXELSY), 96);
  EXPECT_EQ(m.dc.GetDeviceCaps(HORZRES), 4);
}

TEST(DCSelection, APenDeletedWhileSelectedCannotBreakTheDC) {
  MemDC m(4, 1);
  auto pen = std::make_unique<CPen>(PS_SOLID, 1, kRed);
  m.dc.SelectObject(pen.get());
  pen.reset();
  m.dc.MoveTo(0, 0);
  m.dc.LineTo(4, 0);
  EXPECT_EQ(m.picture(), "RRRR\n");
}

TEST(DCSelection, AMemoryDCStartsOnOneBlackPixel) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  EXPECT_FALSE(dc.CreateCompatibleDC(nullptr));
  EXPECT_EQ(dc.GetPixel(0, 0), kBlack);
  EXPECT_EQ(dc.GetPixel(1, 0), CLR_INVALID);
  BITMAP info;
  ASSERT_NE(dc.GetCurrentBitmap()->GetBitmap(&info), 0);
  EXPECT_EQ(info.bmWidth, 1);
  EXPECT_TRUE(dc.DeleteDC());
  EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
}

TEST(DCAttach, AWrapperOfAHandlePaintsWithThatDCsStateUntilDetached) {
  MemDC m(4, 2);
  CPen red(PS_SOLID, 1, kRed);
  m.dc.SelectObject(&red);
  m.dc.MoveTo(0, 0);
  {
    CDC wrapper;
    ASSERT_TRUE(wrapper.Attach(m.dc.GetSafeHdc()));
    EXPECT_FALSE(wrapper.Attach(m.dc.GetSafeHdc())) << "a DC holding a handle takes no second one";
    EXPECT_EQ(wrapper.GetSafeHdc(), m.dc.GetSafeHdc());
    // Pen, position and surface are the wrapped DC's; a move made through one is seen by the other.
    EXPECT_TRUE(wrapper.LineTo(4, 0));
    EXPECT_EQ(m.dc.GetCurrentPosition(), CPoint(4, 0));
    EXPECT_EQ(wrapper.Detach(), m.dc.GetSafeHdc());
    EXPECT_EQ(wrapper.GetSafeHdc(), nullptr);
    EXPECT_EQ(wrapper.Detach(), nullptr);
    EXPECT_EQ(wrapper.GetPixel(0, 0), CLR_INVALID) << "a detached wrapper paints nowhere";
  }
  // Destroying the wrapper leaves the wrapped DC registered and painting.
  EXPECT_EQ(CDC::FromHandle(m.dc.GetSafeHdc()), &m.dc);
  m.dc.MoveTo(0, 1);
  m.dc.LineTo(2, 1);
  EXPECT_EQ(m.picture(), rows({"RRRR", "RR.."}));

  CDC stray;
  EXPECT_FALSE(stray.Attach(nullptr));
  EXPECT_FALSE(stray.Attach(reinterpret_cast<HDC>(uintptr_t(0x7)))) << "no DC holds this handle";
  // A wrapper destroyed while attached leaves the wrapped DC alone.
  auto attached = std::make_unique<CDC>();
  ASSERT_TRUE(attached->Attach(m.dc.GetSafeHdc()));
  EXPECT_TRUE(attached->DeleteDC());
  attached.reset();
  EXPECT_EQ(CDC::FromHandle(m.dc.GetSafeHdc()), &m.dc);
}

// ---- Text ----

bool haveFonts(std::initializer_list<const char*> families) {
  for (const char* f : families)
    if (!afxui::fontFamilyInstalled(CString(f))) return false;
  return true;
}

#define REQUIRE_FONTS(...)                                                                         \
  if (!haveFonts({__VA_ARGS__})) GTEST_SKIP() << "font not installed (fonts-liberation2): " #__VA_ARGS__

TEST(DCText, ExtentsFollowTheMappedFonts) {
  REQUIRE_FONTS("Liberation Sans", "Liberation Mono");
  MemDC m(4, 4);
  CFont arial, courier, bigArial;
  arial.CreatePointFont(100, "Arial");
  courier.CreatePointFont(100, "Courier New");
  bigArial.CreatePointFont(200, "Arial");
  m.dc.SelectObject(&arial);
  const CSize wide = m.dc.GetTextExtent(CString("WWWW"));
  const CSize narrow = m.dc.GetTextExtent(CString("iiii"));
  EXPECT_GT(wide.cx, narrow.cx * 2);  // a proportional font
  EXPECT_EQ(wide.cy, narrow.cy);
  const CSize ab = m.dc.GetTextExtent(CString("ab")), cd = m.dc.GetTextExtent(CString("cd"));
  EXPECT_NEAR(m.dc.GetTextExtent(CString("abcd")).cx, ab.cx + cd.cx, 1);
  m.dc.SelectObject(&courier);
  EXPECT_EQ(m.dc.GetTextExtent(CString("WWWW")).cx, m.dc.GetTextExtent(CString("iiii")).cx);  // fixed pitch
  m.dc.SelectObject(&bigArial);
  const CSize big = m.dc.GetTextExtent(CString("WWWW"));
  EXPECT_NEAR(static_cast<double>(big.cx) / wide.cx, 2.0, 0.15);
  EXPECT_GT(big.cy, wide.cy * 3 / 2);
  TEXTMETRIC tm;
  ASSERT_TRUE(m.dc.GetTextMetrics(&tm));
  EXPECT_EQ(tm.tmHeight, big.cy);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
}

TEST(DCText, TextAlignPlacesTheReferencePoint) {
  REQUIRE_FONTS("Liberation Sans");
  struct Case {
    const char* name;
    UINT align;
  };
  const Case cases[] = {{"left top", TA_LEFT | TA_TOP},      {"right top", TA_RIGHT | TA_TOP},
                        {"center top", TA_CENTER | TA_TOP},  {"left baseline", TA_LEFT | TA_BASELINE},
                        {"left bottom", TA_LEFT | TA_BOTTOM}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemDC m(120, 80);
    CFont font;
    font.CreatePointFont(120, "Arial");
    m.dc.SelectObject(&font);
    m.dc.SetBkMode(TRANSPARENT);
    m.dc.SetTextAlign(c.align);
    m.dc.TextOut(60, 40, CString("HXH"));
    const CRect ink = m.ink();
    ASSERT_FALSE(ink.IsRectEmpty());
    const UINT h = c.align & TA_CENTER, v = c.align & TA_BASELINE;
    if (h == TA_LEFT) {
      EXPECT_GE(ink.left, 60);
    }
    if (h == TA_RIGHT) {
      EXPECT_LE(ink.right, 60);
    }
    if (h == TA_CENTER) {
      EXPECT_NEAR((ink.left + ink.right) / 2.0, 60, 2);
    }
    if (v == TA_TOP) {
      EXPECT_GE(ink.top, 40);
    }
    if (v == TA_BASELINE) {
      EXPECT_NEAR(ink.bottom, 40, 1);
    }  // capitals stand on the baseline
    if (v == TA_BOTTOM) {
      EXPECT_LE(ink.bottom, 40);
    }
  }
}

TEST(DCText, UpdateCpAdvancesAndEscapementTurnsTheText) {
  REQUIRE_FONTS("Liberation Sans");
  MemDC m(120, 120);
  CFont font;
  font.CreatePointFont(120, "Arial");
  m.dc.SelectObject(&font);
  m.dc.SetBkMode(TRANSPARENT);
  m.dc.SetTextAlign(TA_UPDATECP);
  m.dc.MoveTo(10, 10);
  m.dc.TextOut(0, 0, CString("HH"));  // the coordinates are not used
  const CSize extent = m.dc.GetTextExtent(CString("HH"));
  EXPECT_EQ(m.dc.GetCurrentPosition(), CPoint(10 + extent.cx, 10));
  EXPECT_GE(m.ink().left, 10);

  MemDC turned(120, 120);
  LOGFONT lf;
  font.GetLogFont(&lf);
  lf.lfEscapement = 900;  // a quarter turn counter-clockwise: the text runs upwards
  CFont up;
  up.CreateFontIndirect(&lf);
  turned.dc.SelectObject(&up);
  turned.dc.SetBkMode(TRANSPARENT);
  turned.dc.TextOut(60, 100, CString("HHHHH"));
  const CRect ink = turned.ink();
  EXPECT_GT(ink.Height(), ink.Width() * 2);
  EXPECT_LE(ink.bottom, 101);  // it starts at the reference point and goes up
}

TEST(DCText, OpaqueModeFillsTheTextCellWithTheBackground) {
  REQUIRE_FONTS("Liberation Sans");
  for (int mode : {OPAQUE, TRANSPARENT}) {
    MemDC m(80, 30);
    CFont font;
    font.CreatePointFont(100, "Arial");
    m.dc.SelectObject(&font);
    m.dc.SetBkMode(mode);
    m.dc.SetBkColor(kBlue);
    m.dc.SetTextColor(kRed);
    m.dc.TextOut(5, 5, CString("Hi"));
    const CSize extent = m.dc.GetTextExtent(CString("Hi"));
    if (mode == OPAQUE) {
      EXPECT_EQ(m.ink(), CRect(5, 5, 5 + extent.cx, 5 + extent.cy));
      EXPECT_EQ(m.dc.GetPixel(5, 5), kBlue);
    } else {
      EXPECT_EQ(m.dc.GetPixel(5, 5), kWhite);
      EXPECT_FALSE(m.ink().IsRectEmpty());
    }
  }
}

TEST(DCText, DrawTextCentresASingleLineAndMeasuresWithCalcRect) {
  REQUIRE_FONTS("Liberation Sans");
  MemDC m(100, 40);
  CFont font;
  font.CreatePointFont(100, "Arial");
  m.dc.SelectObject(&font);
  m.dc.SetBkMode(TRANSPARENT);
  CRect box(0, 0, 100, 40);
  m.dc.DrawText(CString("HHH"), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const CRect ink = m.ink();
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 50, 2);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 20, 3);

  CRect calc(10, 10, 10, 10);
  const int height = m.dc.DrawText(CString("HHH"), &calc, DT_CALCRECT | DT_SINGLELINE);
  const CSize extent = m.dc.GetTextExtent(CString("HHH"));
  EXPECT_EQ(calc, CRect(10, 10, 10 + extent.cx, 10 + extent.cy));
  EXPECT_EQ(height, extent.cy);

  // Word breaks: two words that do not fit one line make two lines.
  CRect narrow(0, 0, extent.cx + 2, 0);
  EXPECT_EQ(m.dc.DrawText(CString("HHH HHH"), &narrow, DT_CALCRECT | DT_WORDBREAK), 2 * extent.cy);
  // "&&" stands for one ampersand; without DT_NOPREFIX a single one disappears.
  CRect a(0, 0, 0, 0), b(0, 0, 0, 0);
  m.dc.DrawText(CString("&H"), &a, DT_CALCRECT | DT_SINGLELINE);
  m.dc.DrawText(CString("H"), &b, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(a.Width(), b.Width());
}

// ---- Windows ----

enum : int { IDD_CANVAS = 9401, IDD_PLAIN = 9402, IDD_PLOT = 9403, IDC_PLOT = 100, IDC_LABEL = 101 };

const afxui::DialogTemplateRegistration registerCanvas({
    .id = IDD_CANVAS,
    .caption = "Canvas",
    .cx = 80,
    .cy = 60,
    .style = WS_POPUP | WS_CAPTION,
    .controls = {},
});

const afxui::DialogTemplateRegistration registerPlain({
    .id = IDD_PLAIN,
    .caption = "Plain",
    .cx = 80,
    .cy = 60,
    .style = WS_POPUP | WS_CAPTION,
    .controls = {},
});

const afxui::DialogTemplateRegistration registerPlot({
    .id = IDD_PLOT,
    .caption = "Plot",
    .cx = 120,
    .cy = 60,
    .style = WS_POPUP | WS_CAPTION,
    .controls = {{IDC_PLOT, afxui::Control::Text, "", 0, 0, 60, 40, SS_SUNKEN},
                 {IDC_LABEL, afxui::Control::Text, "Label", 70, 0, 40, 10}},
});

// A static control that draws itself, the usual way of a plot inside a dialog.
class CPlotStatic : public CStatic {
 public:
  int paints = 0;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    ++paints;
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, kBlack);
    CPen pen(PS_SOLID, 1, kRed);
    dc.SelectObject(&pen);
    dc.MoveTo(0, r.Height() / 2);
    dc.LineTo(r.Width(), r.Height() / 2);
    dc.SelectStockObject(BLACK_PEN);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPlotStatic, CStatic)
  ON_WM_PAINT()
END_MESSAGE_MAP()

class CCanvasDlg : public CDialog {
 public:
  CCanvasDlg() : CDialog(IDD_CANVAS) {}
  int paints = 0;
  CRect lastPaint;

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    ++paints;
    lastPaint = dc.m_ps.rcPaint;
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kBlue);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Rectangle(10, 10, 30, 20);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCanvasDlg, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(DCWindow, OnPaintIsReachedThroughTheMessageMap) {
  CCanvasDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_CANVAS));
  dlg.ShowWindow(SW_SHOW);
  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(&dlg, shot));
  EXPECT_GE(dlg.paints, 1);
  CRect client;
  dlg.GetClientRect(&client);
  EXPECT_EQ(dlg.lastPaint, client);
  EXPECT_EQ(shot.pixel(10, 10), kRed);
  EXPECT_EQ(shot.pixel(20, 15), kBlue);
  EXPECT_EQ(shot.pixel(29, 19), kRed);
  EXPECT_NE(shot.pixel(30, 20), kRed);  // outside the rectangle: the background
  EXPECT_NE(shot.pixel(5, 5), kBlue);
  dlg.DestroyWindow();
}

TEST(DCWindow, AWindowLendsADCUntilReleasedAndMeasuresWithItsOwnFont) {
  CDialog dlg(IDD_PLOT);
  ASSERT_TRUE(dlg.Create(IDD_PLOT));
  CWnd* label = dlg.GetDlgItem(IDC_LABEL);
  CFont* font = label->GetFont();
  ASSERT_NE(font, nullptr);
  LOGFONT lf;
  ASSERT_NE(font->GetLogFont(&lf), 0);
  EXPECT_EQ(lf.lfHeight, -11);  // 8 points of the template at 96 dots per inch

  CDC* dc = label->GetDC();
  ASSERT_NE(dc, nullptr);
  CFont* old = dc->SelectObject(font);
  const CSize small = dc->GetTextExtent(CString("Channel MLC11"));
  dc->SelectObject(old);
  EXPECT_GT(small.cx, 0);
  EXPECT_EQ(label->ReleaseDC(dc), 1);
  EXPECT_EQ(label->ReleaseDC(dc), 0);  // once only

  // A larger font is the window's from then on and measures wider.
  CFont big;
  big.CreatePointFont(160, "MS Sans Serif");
  label->SetFont(&big);
  CFont* now = label->GetFont();
  ASSERT_NE(now->GetLogFont(&lf), 0);
  EXPECT_EQ(lf.lfHeight, -21);
  CClientDC measure(label);
  measure.SelectObject(now);
  EXPECT_GT(measure.GetTextExtent(CString("Channel MLC11")).cx, small.cx);
  measure.SelectStockObject(SYSTEM_FONT);
  dlg.DestroyWindow();
  CWnd none;
  EXPECT_EQ(none.GetDC(), nullptr);
  EXPECT_EQ(none.GetFont(), nullptr);
}

TEST(DCWindow, AClientDCDrawsARubberBandThatASecondPassRemoves) {
  CCanvasDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_CANVAS));
  dlg.ShowWindow(SW_SHOW);
  CBitmap before;
  ASSERT_TRUE(afxui::renderWindow(&dlg, before));
  const int paints = dlg.paints;
  auto band = [&dlg] {
    CClientDC dc(&dlg);
    dc.SetROP2(R2_NOTXORPEN);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(5, 5, 40, 25);
  };
  band();
  CBitmap drawn;
  ASSERT_TRUE(afxui::renderWindow(&dlg, drawn));
  EXPECT_EQ(dlg.paints, paints);  // showing the band does not repaint the window
  EXPECT_NE(drawn.pixel(5, 5), before.pixel(5, 5));
  EXPECT_EQ(drawn.pixel(20, 15), kBlue);  // the hollow band leaves the inside alone
  band();
  CBitmap after;
  ASSERT_TRUE(afxui::renderWindow(&dlg, after));
  const CSize size = before.GetBitmapDimension();
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
  // An invalidated window is painted through OnPaint again.
  dlg.Invalidate();
  CBitmap again;
  ASSERT_TRUE(afxui::renderWindow(&dlg, again));
  EXPECT_GT(dlg.paints, paints);
  dlg.DestroyWindow();
}

TEST(DCWindow, ASubclassedControlPaintsItselfThroughOnPaint) {
  CDialog dlg(IDD_PLOT);
  ASSERT_TRUE(dlg.Create(IDD_PLOT));
  dlg.ShowWindow(SW_SHOW);
  CPlotStatic plot;
  ASSERT_TRUE(plot.SubclassDlgItem(IDC_PLOT, &dlg));
  CBitmap whole;
  ASSERT_TRUE(afxui::renderWindow(&dlg, whole));  // the dialog with its controls
  EXPECT_GE(plot.paints, 1);
  CRect r;
  plot.GetClientRect(&r);
  ASSERT_GT(r.Height(), 4);
  EXPECT_EQ(whole.pixel(2, 2), kBlack);
  EXPECT_EQ(whole.pixel(r.Width() / 2, r.Height() / 2), kRed);
  EXPECT_NE(whole.pixel(r.Width() + 20, r.Height() + 10), kBlack);  // the dialog around it
  dlg.DestroyWindow();
}

TEST(DCWindow, AWindowWithoutAPaintHandlerPaintsItself) {
  CDialog dlg(IDD_PLAIN);
  ASSERT_TRUE(dlg.Create(IDD_PLAIN));
  dlg.ShowWindow(SW_SHOW);
  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(&dlg, shot));
  const COLORREF background = shot.pixel(10, 10);
  EXPECT_NE(background, CLR_INVALID);
  {
    CClientDC dc(&dlg);
    dc.SetPixel(3, 3, kRed);
  }
  CBitmap drawn;
  ASSERT_TRUE(afxui::renderWindow(&dlg, drawn));
  EXPECT_EQ(drawn.pixel(3, 3), kRed);
  EXPECT_EQ(drawn.pixel(10, 10), background);
  // Made on a worker thread, a window DC draws nothing (memory DCs work there).
  bool workerDrew = true;
  COLORREF workerPixel = 0;
  std::thread worker([&] {
    CClientDC dc(&dlg);
    workerDrew = dc.LineTo(5, 5);
    MemDC m(2, 1);
    m.dc.SetPixel(1, 0, kBlue);
    workerPixel = m.dc.GetPixel(1, 0);
  });
  worker.join();
  EXPECT_FALSE(workerDrew);
  EXPECT_EQ(workerPixel, kBlue);
  dlg.DestroyWindow();
  EXPECT_FALSE(afxui::renderWindow(&dlg, drawn));
}

}  // namespace
