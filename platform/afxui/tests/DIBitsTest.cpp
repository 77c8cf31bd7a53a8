// Device-independent reads of bitmaps and the clipboard's blocks.
#include "afxui/DIBits.h"

#include "afxui/Clipboard.h"
#include "afxui/DC.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// 3 x 2: top row red, green, blue; bottom row white, black, (1, 2, 3).
void sixPixels(CBitmap& bitmap) {
  // The bitmap must be selected before the loop, since SetPixel draws on whatever the DC currently
  // holds.
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&dc, 3, 2);
  dc.SelectObject(&bitmap);
  const COLORREF colours[6] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255), RGB(0, 0, 0), RGB(1, 2, 3)};
  // Index 5 lands at column 5 % 3 = 2, row 5 / 3 = 1, so (1, 2, 3) is the bottom right pixel.
  for (int i = 0; i < 6; ++i) dc.SetPixel(i % 3, i / 3, colours[i]);
}

// Fields not set here stay zero, which makes biCompression BI_RGB. A negative height asks for
// top-down rows.
BITMAPINFO infoOf(int width, int height, int bits) {
  BITMAPINFO info{};
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biBitCount = static_cast<WORD>(bits);
  return info;
}

}  // namespace

TEST(DIBits, RowsBottomUpInTheAskedFormat) {
  CBitmap bitmap;
  sixPixels(bitmap);
  BITMAPINFO info = infoOf(3, 2, 24);
  // Three pixels take 9 bytes, padded to a multiple of 4. The 0xEE fill shows that the padding is
  // really written as zeros.
  std::vector<BYTE> bits(24, 0xEE);  // stride 12
  EXPECT_EQ(GetDIBits(nullptr, &bitmap, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
  // The bottom row comes first and each pixel is stored blue, green, red, so (1, 2, 3) reads 3, 2,
  // 1.
  const std::vector<BYTE> expected24 = {255, 255, 255, 0, 0, 0, 3, 2, 1, 0, 0, 0,
                                        0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};
  EXPECT_EQ(bits, expected24);

  info = infoOf(3, -2, 32);  // top-down
  std::vector<BYTE> top(24, 0xEE);
  EXPECT_EQ(GetDIBits(nullptr, &bitmap, 0, 2, top.data(), &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(std::vector<BYTE>(top.begin(), top.begin() + 4), (std::vector<BYTE>{0, 0, 255, 0}));
  EXPECT_EQ(std::vector<BYTE>(top.begin() + 20, top.end()), (std::vector<BYTE>{3, 2, 1, 0}));

  info = infoOf(3, 1, 16);  // one line from the bottom: white, black, near black, 5-5-5
  std::vector<BYTE> packed(8, 0xEE);
  EXPECT_EQ(GetDIBits(nullptr, &bitmap, 0, 1, packed.data(), &info, DIB_RGB_COLORS), 1);
  // White packs to 0x7FFF, low byte first. (1, 2, 3) drops its low three bits per channel and
  // becomes 0; the last two bytes are padding.
  EXPECT_EQ(packed, (std::vector<BYTE>{0xFF, 0x7F, 0, 0, 0, 0, 0, 0}));

  // More lines asked than the header's buffer holds, or than the bitmap has: only those there.
  std::vector<BYTE> guarded(16, 0xEE);
  // The header still says one line, so only 8 bytes may change and guarded[8] is the first beyond
  // them.
  EXPECT_EQ(GetDIBits(nullptr, &bitmap, 0, 5, guarded.data(), &info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(guarded[8], 0xEE);
  info = infoOf(3, 2, 16);
  EXPECT_EQ(GetDIBits(nullptr, &bitmap, 1, 5, guarded.data(), &info, DIB_RGB_COLORS), 1);
  EXPECT_EQ(std::vector<BYTE>(guarded.begin(), guarded.begin() + 2), (std::vector<BYTE>{0x00, 0x7C}));  // red
  EXPECT_EQ(guarded[8], 0xEE);
}

TEST(DIBits, RefusesFormatsItCannotWrite) {
  CBitmap bitmap, none;
  sixPixels(bitmap);
  std::vector<BYTE> bits(64, 0);
  for (int bpp : {1, 4, 8}) {
    BITMAPINFO info = infoOf(3, 2, bpp);
    EXPECT_EQ(GetDIBits(nullptr, &bitmap, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 0) << bpp;
  }
  BITMAPINFO info = infoOf(3, 2, 24);
  // No bitmap was ever created in this object, so there are no lines to read.
  EXPECT_EQ(GetDIBits(nullptr, &none, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 0);
  EXPECT_EQ(GetDIBits(nullptr, &bitmap, 0, 2, nullptr, &info, DIB_RGB_COLORS), 0);
}

TEST(Clipboard, HoldsOneBlockPerFormatWhileOpenedInTurn) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));  // already open
  EXPECT_TRUE(EmptyClipboard());
  HGLOBAL first = GlobalAlloc(GHND, 8);
  // A successful call hands the block to the clipboard, so the test frees neither first nor second
  // itself.
  EXPECT_EQ(SetClipboardData(CF_TEXT, first), first);
  HGLOBAL second = GlobalAlloc(GHND, 16);
  EXPECT_EQ(SetClipboardData(CF_TEXT, second), second);  // the first one is freed
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardData(CF_TEXT), second);
  EXPECT_EQ(GlobalSize(GetClipboardData(CF_TEXT)), 16u);

  // Closed: nothing is taken, the caller keeps its block.
  HGLOBAL refused = GlobalAlloc(GHND, 4);
  EXPECT_EQ(SetClipboardData(CF_DIB, refused), nullptr);
  EXPECT_FALSE(EmptyClipboard());
  GlobalFree(refused);
  // Emptying needs the clipboard open again; it also leaves no block behind for later tests.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
}
