// Slices drawn the way the slice views draw them (a 32-bit bottom-up DIB stretched by whole
// pixels through the device context handle), unscaled DIB bands, inverted rectangles and text
// extents on a handle, checked pixel by pixel on memory DCs.
#include "afxui/DCHandles.h"

#include "afx/GlobalMemory.h"

#include <gtest/gtest.h>

#include <climits>

#include <cstdint>
#include <vector>

namespace {

constexpr COLORREF kGrey = RGB(90, 90, 90);

struct Canvas {
  CBitmap bitmap;
  CDC dc;
  Canvas(int w, int h, COLORREF fill = kGrey) {
    bitmap.CreateCompatibleBitmap(nullptr, w, h);
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, fill);
  }
};

// A colour that tells column and row apart (and is never the canvas grey).
COLORREF cellColour(int c, int r) { return RGB(3 * c + 1, 5 * r + 2, 200); }

// The slice header the views keep in movable global memory: 40 header bytes and an empty
// 256-entry colour table, 32 bits per pixel, rows from the bottom up.
struct GlobalHeader {
  HGLOBAL block = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  BITMAPINFO* info = static_cast<BITMAPINFO*>(GlobalLock(block));
  GlobalHeader(int columns, int rows) {
    info->bmiHeader.biSize = 40;
    info->bmiHeader.biWidth = columns;
    info->bmiHeader.biHeight = rows;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 32;
  }
  ~GlobalHeader() {
    GlobalUnlock(block);
    GlobalFree(block);
  }
};

}  // namespace

// Pixel (c, r) of the buffer is element r x columns + c with row 0 the lowest; drawn with its
// lower-left corner at (x0, y0) and zoom f it covers the f x f square whose top is
// y0 - (r + 1) f. The reserved byte holds 255 or 0 and never shows.
TEST(DCDevice, ASliceStretchedByWholePixelsLandsWhereItsVoxelsAre) {
  constexpr int columns = 7, rows = 5;
  std::vector<uint32_t> buffer(columns * rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const COLORREF v = cellColour(c, r);
      buffer[r * columns + c] = (((c + r) % 2 ? 0xFFu : 0u) << 24) | (GetRValue(v) << 16) | (GetGValue(v) << 8) |
                                GetBValue(v);
    }
  GlobalHeader header(columns, rows);
  struct Case {
    const char* what;
    int zoom, x0, y0;  // lower-left corner of the slice
  };
  const Case cases[] = {
      {"zoom 1 inside", 1, 3, 20},     {"zoom 2 inside", 2, 2, 30},
      {"zoom 3 inside", 3, 1, 32},     {"zoom 3 past the left and top", 3, -4, 10},
      {"zoom 2 past the right and bottom", 2, 30, 38},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Canvas canvas(40, 36);
    const HDC hdc = canvas.dc.GetSafeHdc();
    EXPECT_EQ(SetStretchBltMode(hdc, COLORONCOLOR), COLORONCOLOR);
    const int W = columns * k.zoom, H = rows * k.zoom;
    EXPECT_EQ(StretchDIBits(hdc, k.x0, k.y0 - H, W, H, 0, 0, columns, rows, buffer.data(), header.info,
                            DIB_RGB_COLORS, SRCCOPY),
              rows);
    int wrong = 0;
    for (int y = 0; y < 36; ++y)
      for (int x = 0; x < 40; ++x) {
        COLORREF want = kGrey;
        if (x >= k.x0 && x < k.x0 + W && y >= k.y0 - H && y < k.y0)
          want = cellColour((x - k.x0) / k.zoom, (k.y0 - 1 - y) / k.zoom);
        if (canvas.dc.GetPixel(x, y) != want && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << ", " << y;
      }
    EXPECT_EQ(wrong, 0);
  }
  // A handle that is no DC draws nothing.
  EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 7, 5, 0, 0, 7, 5, buffer.data(), header.info, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(SetStretchBltMode(nullptr, COLORONCOLOR), 0);
}

// Stretched rows are repeated, but a destination pixel with no source pixel under it (a source
// rectangle reaching past the DIB) keeps its own colour on every row: checked over a canvas
// whose pixels all differ, against the nearest-pixel rule source = start + (2i + 1) m / 2n.
TEST(DCDevice, StretchedRowsKeepThePixelsWithoutASource) {
  constexpr int columns = 4, rows = 3;
  std::vector<uint32_t> buffer(columns * rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const COLORREF v = cellColour(c, r);
      buffer[r * columns + c] = (GetRValue(v) << 16) | (GetGValue(v) << 8) | GetBValue(v);
    }
  BITMAPINFO info{};
  info.bmiHeader.biWidth = columns;
  info.bmiHeader.biHeight = rows;
  info.bmiHeader.biBitCount = 32;
  const auto canvasColour = [](int x, int y) { return RGB(7 * x, 11 * y, 250 - x - y); };
  struct Case {
    const char* what;
    int width, height, xSrc, ySrc, srcWidth, srcHeight;
  };
  const Case cases[] = {
      {"twice, reaching past the right", 12, 6, 1, 0, 6, 3},
      {"three times, reaching past the left", 15, 9, -2, 0, 5, 3},
      {"twice, reaching past the top", 8, 8, 0, 0, 4, 4},
      {"halved rows", 8, 2, 0, 0, 4, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Canvas canvas(16, 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 16; ++x) canvas.dc.SetPixelV(x, y, canvasColour(x, y));
    canvas.dc.StretchDIBits(0, 0, k.width, k.height, k.xSrc, k.ySrc, k.srcWidth, k.srcHeight, buffer.data(), &info,
                            DIB_RGB_COLORS, SRCCOPY);
    int wrong = 0;
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 16; ++x) {
        COLORREF want = canvasColour(x, y);
        if (x < k.width && y < k.height) {
          const int c = k.xSrc + (2 * x + 1) * k.srcWidth / (2 * k.width);
          // Rows of the source rectangle from its top, which is row ySrc + srcHeight - 1 from the bottom.
          const int r = k.ySrc + k.srcHeight - 1 - (2 * y + 1) * k.srcHeight / (2 * k.height);
          if (c >= 0 && c < columns && r >= 0 && r < rows) want = cellColour(c, r);
        }
        if (canvas.dc.GetPixel(x, y) != want && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << ", " << y;
      }
    EXPECT_EQ(wrong, 0);
  }
}

namespace {

// A 5 x 4 DIB of 32 or 24 bits whose pixel (column c, row r in its own order) is cellColour;
// bits() holds only the scan lines from `first` for `count` lines.
struct BandDib {
  int bpp;
  bool bottomUp;
  BITMAPINFO info{};
  std::vector<uint32_t> words;  // 32-bit aligned storage for either depth
  static constexpr int kWidth = 5, kRows = 4;
  BandDib(int bitsPerPixel, bool up, int first, int count) : bpp(bitsPerPixel), bottomUp(up) {
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = up ? kRows : -kRows;
    info.bmiHeader.biBitCount = static_cast<WORD>(bpp);
    const int stride = ((kWidth * bpp + 31) / 32) * 4;
    words.assign((stride * count + 3) / 4, 0);
    auto* bytes = reinterpret_cast<unsigned char*>(words.data());
    for (int i = 0; i < count; ++i)
      for (int c = 0; c < kWidth; ++c) {
        const COLORREF v = cellColour(c, first + i);
        unsigned char* p = bytes + i * stride + c * (bpp / 8);
        p[0] = GetBValue(v), p[1] = GetGValue(v), p[2] = GetRValue(v);
      }
  }
};

}  // namespace

// Each destination pixel of the rectangle shows the DIB pixel under it when that pixel lies in
// the DIB and in the lines held; every other pixel keeps its colour.
TEST(DCDevice, SetDIBitsToDeviceCopiesTheRectangleFromTheLinesHeld) {
  struct Case {
    const char* what;
    int bpp;
    bool bottomUp;
    int x, y, width, height, xSrc, ySrc, startScan, lines, returned;
  };
  const Case cases[] = {
      {"whole, bottom-up", 32, true, 2, 3, 5, 4, 0, 0, 0, 4, 4},
      {"whole, top-down", 32, false, 2, 3, 5, 4, 0, 0, 0, 4, 4},
      {"lowest two lines held", 32, true, 1, 1, 5, 4, 0, 0, 0, 2, 2},
      {"upper two lines held", 24, true, 1, 1, 5, 4, 0, 0, 2, 2, 2},
      {"band of a top-down DIB", 24, false, 0, 0, 5, 4, 0, 0, 1, 2, 2},
      {"more lines than the DIB has after the start", 32, true, 0, 0, 5, 4, 0, 0, 3, 9, 1},
      {"inner rectangle", 32, true, 4, 2, 3, 2, 1, 1, 0, 4, 4},
      {"rectangle reaching past the DIB", 24, true, 3, 3, 8, 7, -2, -1, 0, 4, 4},
      {"rectangle outside the lines held", 32, true, 0, 0, 5, 1, 0, 3, 0, 2, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const int held = std::min(k.lines, BandDib::kRows - k.startScan);
    BandDib dib(k.bpp, k.bottomUp, k.startScan, held);
    Canvas canvas(16, 12);
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc.GetSafeHdc(), k.x, k.y, k.width, k.height, k.xSrc, k.ySrc, k.startScan,
                                k.lines, dib.words.data(), &dib.info, DIB_RGB_COLORS),
              k.returned);
    int wrong = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 16; ++x) {
        COLORREF want = kGrey;
        if (x >= k.x && x < k.x + k.width && y >= k.y && y < k.y + k.height) {
          const int c = k.xSrc + (x - k.x);
          const int r = k.bottomUp ? k.ySrc + k.height - 1 - (y - k.y) : k.ySrc + (y - k.y);
          if (c >= 0 && c < BandDib::kWidth && r >= k.startScan && r < k.startScan + held) want = cellColour(c, r);
        }
        if (canvas.dc.GetPixel(x, y) != want && ++wrong <= 5) ADD_FAILURE() << "pixel " << x << ", " << y;
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(DCDevice, SetDIBitsToDeviceRefusesWhatItCannotDraw) {
  BandDib dib(32, true, 0, 4);
  struct Case {
    const char* what;
    UINT startScan, lines;
    void (*spoil)(BITMAPINFOHEADER&);
  };
  const Case cases[] = {
      {"no lines", 0, 0, [](BITMAPINFOHEADER&) {}},
      {"start past the last line", 4, 1, [](BITMAPINFOHEADER&) {}},
      {"bit count", 0, 4, [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }},
      {"compressed", 0, 4, [](BITMAPINFOHEADER& h) { h.biCompression = 1; }},
      {"header size", 0, 4, [](BITMAPINFOHEADER& h) { h.biSize = 4000; }},
      {"zero height", 0, 4, [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    BITMAPINFO info = dib.info;
    k.spoil(info.bmiHeader);
    Canvas canvas(6, 5);
    EXPECT_EQ(canvas.dc.SetDIBitsToDevice(0, 0, 5, 4, 0, 0, k.startScan, k.lines, dib.words.data(), &info,
                                          DIB_RGB_COLORS),
              0);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 6; ++x) ASSERT_EQ(canvas.dc.GetPixel(x, y), kGrey) << x << ", " << y;
  }
  EXPECT_EQ(SetDIBitsToDevice(nullptr, 0, 0, 5, 4, 0, 0, 0, 4, dib.words.data(), &dib.info, DIB_RGB_COLORS), 0);
}

// Inversion covers the rectangle without its right and bottom edges, follows the viewport
// origin and the clip, and a second call restores the picture exactly.
TEST(DCDevice, InvertRectInvertsTheRectangleOnlyAndTwiceRestores) {
  Canvas canvas(12, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) canvas.dc.SetPixelV(x, y, RGB(20 * x, 25 * y, 7 * x + y));
  const auto original = [](int x, int y) { return RGB(20 * x, 25 * y, 7 * x + y); };
  canvas.dc.SetViewportOrg(1, 2);
  canvas.dc.IntersectClipRect(0, 0, 8, 20);  // device columns 1 to 8
  const RECT rect{2, 1, 9, 4};               // device columns 3 to 9, rows 3 to 5
  ASSERT_TRUE(InvertRect(canvas.dc.GetSafeHdc(), &rect));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) {
      const COLORREF o = original(x, y);
      const bool inside = x >= 3 && x < 9 && y >= 3 && y < 6;
      const COLORREF want = inside ? RGB(255 - GetRValue(o), 255 - GetGValue(o), 255 - GetBValue(o)) : o;
      ASSERT_EQ(canvas.dc.GetPixel(x - 1, y - 2), want) << x << ", " << y;
    }
  canvas.dc.InvertRect(&rect);
  for (const RECT& none : {RECT{5, 5, 5, 9}, RECT{6, 6, 2, 2}}) canvas.dc.InvertRect(&none);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(canvas.bitmap.pixel(x, y), original(x, y)) << x << ", " << y;
  EXPECT_FALSE(InvertRect(nullptr, &rect));
  EXPECT_FALSE(InvertRect(canvas.dc.GetSafeHdc(), nullptr));
}

// Rectangles whose width or height lies beyond the int range (a selection dragged far out of
// the window, a rectangle of the whole coordinate space) invert what lies on the device.
TEST(DCDevice, InvertRectOfAnyExtentInvertsWhatLiesOnTheDevice) {
  struct Case {
    const char* name;
    RECT rect;
    int top, bottom;  // device rows inverted, all columns
  };
  const Case cases[] = {
      {"the whole coordinate space", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 6},
      {"one row, far both ways", {-2000000000, 2, 2000000000, 3}, 2, 3},
      {"rows from far above", {0, INT_MIN, 8, 4}, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(8, 6);
    canvas.dc.FillSolidRect(0, 0, 8, 6, RGB(10, 20, 30));
    canvas.dc.InvertRect(&c.rect);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(canvas.bitmap.pixel(x, y), y >= c.top && y < c.bottom ? RGB(245, 235, 225) : RGB(10, 20, 30))
            << x << ", " << y;
  }
}

TEST(DCDevice, TextExtentOnAHandleIsTheDCsOwn) {
  Canvas canvas(10, 10);
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(120, "Arial"));
  canvas.dc.SelectObject(&font);
  const char16_t text[] = u"Axial 128";
  SIZE size{-1, -1};
  ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc.GetSafeHdc(), text, 9, &size));
  const CSize own = canvas.dc.GetTextExtent(text, 9);
  EXPECT_EQ(size.cx, own.cx);
  EXPECT_EQ(size.cy, own.cy);
  EXPECT_GT(size.cx, 0);
  SIZE part{};
  ASSERT_TRUE(GetTextExtentPoint32(canvas.dc.GetSafeHdc(), text, 5, &part));
  EXPECT_LT(part.cx, size.cx);
  EXPECT_EQ(part.cy, size.cy);
  EXPECT_FALSE(GetTextExtentPoint32W(nullptr, text, 9, &size));
  EXPECT_FALSE(GetTextExtentPoint32W(canvas.dc.GetSafeHdc(), text, 9, nullptr));
  EXPECT_FALSE(GetTextExtentPoint32W(canvas.dc.GetSafeHdc(), text, -1, &size));
}

// The slice views' cursor pens: a dash-dot pen of width 1 in 0xFFFFF0 draws 9 on, 6 off, 3 on,
// 6 off in its colour; 0xFFFFFFFF, which names no colour in GDI, draws white.
TEST(DCDevice, CursorPensDrawInTheirColours) {
  struct Case {
    const char* what;
    COLORREF colour, drawn;
  };
  const Case cases[] = {{"near white", 0xFFFFF0, RGB(0xF0, 0xFF, 0xFF)}, {"no colour", 0xFFFFFFFF, RGB(255, 255, 255)}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Canvas canvas(30, 1, RGB(0, 0, 0));
    CPen pen;
    ASSERT_TRUE(pen.CreatePen(PS_DASHDOT, 1, k.colour));
    canvas.dc.SelectObject(&pen);
    canvas.dc.MoveTo(0, 0);
    canvas.dc.LineTo(29, 0);
    for (int x = 0; x < 30; ++x) {
      const int at = x % 24;
      const bool on = x < 29 && (at < 9 || (at >= 15 && at < 18));
      EXPECT_EQ(canvas.dc.GetPixel(x, 0), on ? k.drawn : RGB(0, 0, 0)) << x;
    }
  }
}
