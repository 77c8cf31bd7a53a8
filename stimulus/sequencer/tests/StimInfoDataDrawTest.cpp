// The info font of the sign and the progress text: made from the font record, made again after
// an archive load, and used (then put back) by every drawing on a memory DC.
#include "stimulus/sequencer/AVSStimQueue.h"

#include "afxui/DC.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using testsupport::Bytes;

namespace {

constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

struct Canvas {
  Canvas(int w, int h, COLORREF fill = 0) : w(w), h(h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, fill);
  }
  // The bounding box of the pixels of colour c inside r (the whole canvas when empty).
  CRect boxOf(COLORREF c, CRect r = CRect()) const {
    if (r.IsRectEmpty()) r = CRect(0, 0, w, h);
    CRect box(w, h, -1, -1);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (dc.GetPixel(x, y) == c) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1);
          box.bottom = std::max<LONG>(box.bottom, y + 1);
        }
    return box.left > box.right ? CRect() : box;
  }
  int w, h;
  CDC dc;
  CBitmap bitmap;
};

// The info data with a font of the given height (through the archive, as a host loads it).
Bytes infoWithFont(int height, const char16_t* faceName) {
  Bytes b;
  b.str("STIM-INFO-DATA").i32(20150516).i32(0).i32(0).u32(0).u32(kRed).u32(kBlue).i32(660);
  b.i32(height).i32(0).i32(0).i32(0).i32(0);
  for (int k = 0; k < 8; ++k) b.u8(0);
  char16_t face[32] = {};
  std::copy(faceName, faceName + std::char_traits<char16_t>::length(faceName), face);
  for (char16_t c : face) b.u16(c);
  return b;
}

int loadInfo(CStimInfoDataqvx& d, const Bytes& bytes) {
  return testsupport::loadWith(bytes.b, [&](CArchive& ar) { return d.serialize(ar); });
}

// The height of the ink of a text drawn in red at the top-left corner in the DC's default font.
LONG defaultInkHeight(const CString& text) {
  Canvas c(600, 200);
  c.dc.SetTextColor(kRed);
  c.dc.SetBkMode(TRANSPARENT);
  c.dc.TextOut(0, 0, text);
  return c.boxOf(kRed).Height();
}

}  // namespace

TEST(StimInfoDataFont, MadeFromTheRecordAndAgainAfterALoad) {
  CStimInfoDataqvx d;
  ASSERT_NE(d.m_pFont, nullptr);
  EXPECT_EQ(d.m_pFont->logFont().lfHeight, 29);
  EXPECT_EQ(CString(d.m_pFont->logFont().lfFaceName), CString("Arial"));
  EXPECT_EQ(d.setupFonts(), 0);

  ASSERT_EQ(loadInfo(d, infoWithFont(64, u"DejaVu Serif")), 1);
  ASSERT_NE(d.m_pFont, nullptr);
  EXPECT_EQ(d.m_pFont->logFont().lfHeight, 64);
  EXPECT_EQ(CString(d.m_pFont->logFont().lfFaceName), CString("DejaVu Serif"));

  // A refused archive leaves record and font as they were.
  Bytes wrong = infoWithFont(10, u"Arial");
  wrong.b[2] = 'X';
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(loadInfo(d, wrong), 0);
  EXPECT_EQ(d.m_pFont->logFont().lfHeight, 64);
}

TEST(StimInfoDataFont, GetFontSelectsTheInfoFontAndSetFontPutsTheOldOneBack) {
  CStimInfoDataqvx d;
  Canvas c(10, 10);
  CFont* before = c.dc.GetCurrentFont();
  CFont* old = d.getFont(&c.dc);
  EXPECT_EQ(old, before);
  EXPECT_EQ(c.dc.GetCurrentFont(), d.m_pFont.get());
  EXPECT_EQ(d.setFont(old, &c.dc), 1);
  EXPECT_EQ(c.dc.GetCurrentFont(), before);
  EXPECT_EQ(d.setFont(nullptr, &c.dc), 0);
  EXPECT_EQ(d.getFont(nullptr), nullptr);
  d.m_pFont.reset();
  EXPECT_EQ(d.getFont(&c.dc), nullptr);
}

// The sign's text is drawn in the info font: a large font gives a taller ink box than the DC's
// default font; the DC's colours and font are put back.
TEST(StimInfoDataDraw, SignInTheInfoFontCentredInItsColours) {
  CStimInfoDataqvx d;
  ASSERT_EQ(loadInfo(d, infoWithFont(80, u"DejaVu Sans")), 1);
  Canvas c(600, 200, kWhite);
  CFont* font = c.dc.GetCurrentFont();
  const COLORREF text = c.dc.GetTextColor();
  const CRect rect(0, 0, 600, 200);
  ASSERT_EQ(d.showStartStopResetSign(&c.dc, rect), 1);
  // Phase 0: red text on a blue box, on the black background.
  const CRect red = c.boxOf(kRed), blue = c.boxOf(kBlue);
  ASSERT_FALSE(red.IsRectEmpty());
  EXPECT_FALSE(blue.IsRectEmpty());
  EXPECT_EQ(c.dc.GetPixel(0, 0), 0u);
  EXPECT_TRUE(c.boxOf(kWhite).IsRectEmpty());
  const CString s("Start:Enter  ||  Stop: Esc");
  EXPECT_GT(red.Height(), defaultInkHeight(s) * 2);
  EXPECT_NEAR((red.left + red.right) / 2, 300, 20);
  EXPECT_NEAR((red.top + red.bottom) / 2, 100, 25);
  EXPECT_EQ(c.dc.GetCurrentFont(), font);
  EXPECT_EQ(c.dc.GetTextColor(), text);

  // The next sign blinks: blue text on red.
  ASSERT_EQ(d.showStartStopSign(&c.dc, rect), 1);
  EXPECT_EQ(c.boxOf(kBlue).Height(), red.Height());
  EXPECT_GT(c.boxOf(kRed).Width(), c.boxOf(kBlue).Width());
}

TEST(StimInfoDataDraw, InfoTextOnBlackAndProgressAtTheCorner) {
  CStimInfoDataqvx d;
  ASSERT_EQ(loadInfo(d, infoWithFont(60, u"DejaVu Sans")), 1);
  {
    Canvas c(400, 200, kWhite);
    c.dc.SetTextColor(kGreen);
    c.dc.SetBkMode(TRANSPARENT);
    const CRect rect(100, 50, 300, 150);
    ASSERT_EQ(d.showInfo(&c.dc, rect, CString("Ready")), 1);
    EXPECT_EQ(c.dc.GetPixel(101, 51), 0u);  // the rectangle black
    EXPECT_EQ(c.dc.GetPixel(99, 49), kWhite);  // the rest untouched
    const CRect ink = c.boxOf(kGreen);
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GT(ink.Height(), defaultInkHeight(CString("Ready")) * 2);
    EXPECT_NEAR((ink.left + ink.right) / 2, 200, 10);
    EXPECT_NEAR((ink.top + ink.bottom) / 2, 100, 20);
  }
  {
    Canvas c(400, 200);
    c.dc.SetTextColor(kGreen);
    c.dc.SetBkMode(TRANSPARENT);
    CFont* font = c.dc.GetCurrentFont();
    // The rectangle is not used: the text stands at the top-left corner.
    ASSERT_EQ(d.showVisualProgressInfo(&c.dc, CRect(200, 100, 300, 150), 12, 3), 1);
    const CRect ink = c.boxOf(kGreen);
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_LT(ink.left, 10);
    EXPECT_LT(ink.top, 20);
    EXPECT_GT(ink.Height(), defaultInkHeight(CString("12 --> 3")) * 2);
    EXPECT_EQ(c.dc.GetCurrentFont(), font);
  }
}
