// Drawing objects: logical records in and out, handle rules, bitmaps from packed rows, and
// the Windows font names mapped to metric-compatible fonts.
#include "afxui/Gdi.h"

#include "afxui/DC.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GdiObjects, PenKeepsItsLogicalRecordAndFollowsTheHandleRules) {
  CPen pen;
  LOGPEN lp;
  EXPECT_EQ(pen.GetLogPen(&lp), 0);  // nothing created yet
  EXPECT_FALSE(pen.DeleteObject());
  ASSERT_TRUE(pen.CreatePen(PS_DASH, 3, RGB(10, 20, 30)));
  EXPECT_NE(pen.GetSafeHandle(), nullptr);
  ASSERT_EQ(pen.GetLogPen(&lp), static_cast<int>(sizeof(LOGPEN)));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_DASH));
  EXPECT_EQ(lp.lopnWidth.x, 3);
  EXPECT_EQ(lp.lopnWidth.y, 0);
  EXPECT_EQ(lp.lopnColor, RGB(10, 20, 30));
  EXPECT_TRUE(pen.DeleteObject());
  EXPECT_EQ(pen.GetSafeHandle(), nullptr);
  EXPECT_EQ(pen.GetLogPen(&lp), 0);

  // Creating again replaces the pen the object holds.
  ASSERT_TRUE(pen.CreatePen(PS_SOLID, 1, RGB(9, 9, 9)));
  LOGPEN in;
  in.lopnStyle = PS_DOT;
  in.lopnWidth = POINT{2, 7};
  in.lopnColor = RGB(1, 2, 3);
  ASSERT_TRUE(pen.CreatePenIndirect(&in));
  LOGPEN out;
  ASSERT_EQ(pen.GetObject(sizeof(out), &out), static_cast<int>(sizeof(LOGPEN)));
  EXPECT_EQ(std::memcmp(&in, &out, sizeof(LOGPEN)), 0);
  EXPECT_FALSE(pen.CreatePenIndirect(nullptr));  // a failed creation keeps the pen
  ASSERT_NE(pen.GetLogPen(&lp), 0);
  EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
}

TEST(GdiObjects, BrushKindsAndTheirRecords) {
  struct Case {
    const char* name;
    int hatch;  // -1: solid
    COLORREF colour;
    UINT style;
  };
  const Case cases[] = {{"solid", -1, RGB(200, 100, 50), BS_SOLID}, {"cross hatch", HS_CROSS, RGB(0, 0, 255), BS_HATCHED}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBrush brush;
    ASSERT_TRUE(c.hatch < 0 ? brush.CreateSolidBrush(c.colour) : brush.CreateHatchBrush(c.hatch, c.colour));
    LOGBRUSH lb;
    ASSERT_EQ(brush.GetLogBrush(&lb), static_cast<int>(sizeof(LOGBRUSH)));
    EXPECT_EQ(lb.lbStyle, c.style);
    EXPECT_EQ(lb.lbColor, c.colour);
    if (c.hatch >= 0) {
      EXPECT_EQ(lb.lbHatch, static_cast<ULONG_PTR>(c.hatch));
    }
  }
  CBrush bad;
  EXPECT_FALSE(bad.CreateHatchBrush(9, 0));
  EXPECT_EQ(bad.GetSafeHandle(), nullptr);
}

TEST(GdiObjects, StockObjectsAreNeverDeleted) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CGdiObject* stockPen = dc.SelectStockObject(NULL_PEN);  // gives back the default black pen
  ASSERT_NE(stockPen, nullptr);
  EXPECT_TRUE(stockPen->isStockObject());
  EXPECT_FALSE(stockPen->DeleteObject());
  EXPECT_FALSE(static_cast<CPen*>(stockPen)->CreatePen(PS_DASH, 5, RGB(255, 0, 0)));  // nor replaced
  LOGPEN lp;
  ASSERT_NE(static_cast<CPen*>(stockPen)->GetLogPen(&lp), 0);
  EXPECT_EQ(lp.lopnColor, RGB(0, 0, 0));
  EXPECT_EQ(lp.lopnStyle, static_cast<UINT>(PS_SOLID));
}

TEST(GdiObjects, FontRecordFromCreateFontAndPointSize) {
  CFont font;
  ASSERT_TRUE(font.CreateFont(-14, 0, 900, 0, FW_BOLD, TRUE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Times New Roman"));
  LOGFONT lf;
  ASSERT_EQ(font.GetLogFont(&lf), static_cast<int>(sizeof(LOGFONT)));
  EXPECT_EQ(lf.lfHeight, -14);
  EXPECT_EQ(lf.lfEscapement, 900);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(CString(lf.lfFaceName), CString("Times New Roman"));

  // Tenths of a point at 96 dots per inch: 9 pt is 12 pixels, 10 pt rounds 13.33 to 13.
  const struct {
    int tenths;
    LONG height;
  } sizes[] = {{90, -12}, {100, -13}, {120, -16}, {75, -10}};
  for (const auto& s : sizes) {
    CFont f;
    ASSERT_TRUE(f.CreatePointFont(s.tenths, "Arial"));
    f.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, s.height) << s.tenths;
  }

  // A face name longer than the record holds is cut, never written past it.
  CFont longName;
  ASSERT_TRUE(longName.CreatePointFont(90, "An exceedingly long face name that does not fit"));
  longName.GetLogFont(&lf);
  EXPECT_EQ(CString(lf.lfFaceName).GetLength(), LF_FACESIZE - 1);
}

// A font keeps its LOGFONT as given, the units after the name's terminator included, so that a
// settings file written from it gives back the record it was read from; only a name that fills
// all 32 units is ended at the last one.
TEST(GdiObjects, FontKeepsTheFaceNameUnitsAsGiven) {
  LOGFONT given;
  const std::u16string face = u"Arial";
  std::copy(face.begin(), face.end(), given.lfFaceName);
  for (int i = 6; i < LF_FACESIZE; ++i) given.lfFaceName[i] = static_cast<TCHAR>(u'a' + i);
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&given));
  LOGFONT back;
  font.GetLogFont(&back);
  EXPECT_TRUE(std::equal(std::begin(given.lfFaceName), std::end(given.lfFaceName), back.lfFaceName));
  EXPECT_EQ(CString(back.lfFaceName), CString("Arial"));

  std::fill(std::begin(given.lfFaceName), std::end(given.lfFaceName), u'x');
  ASSERT_TRUE(font.CreateFontIndirect(&given));
  font.GetLogFont(&back);
  EXPECT_EQ(back.lfFaceName[LF_FACESIZE - 1], 0);
  EXPECT_EQ(CString(back.lfFaceName).GetLength(), LF_FACESIZE - 1);
}

TEST(GdiObjects, WindowsFaceNamesMapToMetricCompatibleFonts) {
  const struct {
    const char* windows;
    const char* linux;
  } cases[] = {{"Arial", "Liberation Sans"},         {"Times New Roman", "Liberation Serif"},
               {"Courier New", "Liberation Mono"},   {"MS Shell Dlg", "Liberation Sans"},
               {"MS Sans Serif", "Liberation Sans"}, {"", "Liberation Sans"}};
  for (const auto& c : cases) EXPECT_EQ(afxui::fontFamilyOf(CString(c.windows)), CString(c.linux)) << c.windows;
}

TEST(GdiObjects, BitmapFromPackedRowsOfEachDepth) {
  // 3 x 2 pixels; rows padded to two bytes.
  const BYTE mono[] = {0xA0, 0x00, 0x40, 0x00};  // 1 0 1 / 0 1 0
  const BYTE bgr[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0,  // blue green red + pad
                      0, 0, 0, 255, 255, 255, 10, 20, 30, 0};
  struct Case {
    const char* name;
    UINT bpp;
    const void* bits;
    COLORREF expected[6];
  };
  const COLORREF W = RGB(255, 255, 255), K = RGB(0, 0, 0);
  const Case cases[] = {
      {"1 bit", 1, mono, {W, K, W, K, W, K}},
      {"24 bits", 24, bgr, {RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0), K, W, RGB(30, 20, 10)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(3, 2, 1, c.bpp, c.bits));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bmp.pixel(i % 3, i / 3), c.expected[i]) << i;
    BITMAP info;
    ASSERT_NE(bmp.GetBitmap(&info), 0);
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmWidthBytes, 12);
  }
  CBitmap bad;
  EXPECT_FALSE(bad.CreateBitmap(0, 5, 1, 32, nullptr));
  EXPECT_FALSE(bad.CreateBitmap(4, 4, 1, 7, nullptr));
  EXPECT_FALSE(bad.CreateBitmap(1 << 16, 1 << 16, 1, 32, nullptr));  // far too large: refused, not allocated
  EXPECT_EQ(bad.pixel(0, 0), CLR_INVALID);
}

TEST(GdiObjects, BitmapBitsRoundTrip) {
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(nullptr, 2, 2));
  EXPECT_EQ(bmp.pixel(1, 1), RGB(0, 0, 0));  // a new bitmap is black
  const BYTE in[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0};
  EXPECT_EQ(bmp.SetBitmapBits(sizeof(in), in), 16u);
  EXPECT_EQ(bmp.pixel(1, 0), RGB(6, 5, 4));
  BYTE out[16] = {};
  EXPECT_EQ(bmp.GetBitmapBits(sizeof(out), out), 16u);
  EXPECT_EQ(std::memcmp(in, out, sizeof(in)), 0);
  BYTE small[5] = {};
  EXPECT_EQ(bmp.GetBitmapBits(sizeof(small), small), 5u);  // never more than the buffer holds
}

}  // namespace
