// The waveform view: pixels of known waveforms drawn on a memory DC (8-bit samples about 128,
// 16-bit stereo, clipping to the rectangle, label column, selection), the pixel-block mapping,
// selecting, scrolling, zooming and the display settings dialog.
#include "stimulus/sound/SoundBank/SoundBank.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "stimulus/sound/SoundBank/DlgSndDataPtSet.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

WAVEFORMATEX pcm(WORD ch, WORD bits) {
  WAVEFORMATEX w{};
  w.wFormatTag = WAVE_FORMAT_PCM;
  w.nChannels = ch;
  w.nSamplesPerSec = 8000;
  w.nBlockAlign = static_cast<WORD>(ch * bits / 8);
  w.nAvgBytesPerSec = 8000u * w.nBlockAlign;
  w.wBitsPerSample = bits;
  return w;
}

void setBytes(CSoundBankx& s, const std::vector<unsigned char>& bytes, WAVEFORMATEX wfx) {
  s.setWaveFormatex(wfx);
  ASSERT_EQ(s.setWaveData(reinterpret_cast<char*>(const_cast<unsigned char*>(bytes.data())),
                          static_cast<uint32_t>(bytes.size()), 1),
            1);
}

void setSamples16(CSoundBankx& s, const std::vector<int16_t>& samples, WORD channels) {
  std::vector<unsigned char> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  setBytes(s, bytes, pcm(channels, 16));
}

// A mono 8-bit sound of n blocks (all silence).
void silence(CSoundBankx& s, int n) { setBytes(s, std::vector<unsigned char>(n, 128), pcm(1, 8)); }

// A white bitmap in a memory DC.
struct Canvas {
  CDC dc;
  CBitmap bitmap;
  int width, height;
  Canvas(int w, int h) : width(w), height(h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, 0xFFFFFF);
  }
  COLORREF at(int x, int y) const { return dc.GetPixel(x, y); }
};

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kLeft = 0x00AA00;
constexpr COLORREF kRight = 0xAA0000;

void usePens(CSoundBankx& s) {
  delete s.m_pPenLeft;
  delete s.m_pPenRight;
  s.m_pPenLeft = new CPen(PS_SOLID, 1, kLeft);
  s.m_pPenRight = new CPen(PS_SOLID, 1, kRight);
}

}  // namespace

// 8-bit samples are unsigned with 128 as zero: silence lies on the base line, 255 above it and
// 0 below, never where signed bytes would put them.
TEST(SoundBank2ShowDraw, EightBitSamplesAboutTheirMiddle) {
  const std::vector<unsigned char> u = {128, 128, 128, 168, 168, 88, 88, 255, 0, 128, 128, 128};
  CSoundBankx s;
  setBytes(s, u, pcm(1, 8));
  usePens(s);
  s.m_baseLineX = 40;
  s.m_zoomX = 4.0f;
  s.m_zoomY = 0.5f;
  s.m_baseLineYL = 100;
  s.m_selBegin = s.m_selEnd = 0;
  Canvas c(160, 200);
  const CRect rect(0, 0, 150, 190);
  ASSERT_EQ(s.drawSndData(&c.dc, rect), 1);
  EXPECT_EQ(s.m_drawRect.right, 150);
  for (size_t k = 0; k + 1 < u.size(); ++k) {
    SCOPED_TRACE(k);
    const int x = 40 + static_cast<int>(k) * 4;
    const double value = (static_cast<int>(u[k]) - 128) * 0.5 + 100;
    EXPECT_EQ(c.at(x, static_cast<int>(value)), kLeft);
    // Where the byte taken as signed would have been drawn.
    const int signedY = static_cast<int>(static_cast<signed char>(u[k]) * 0.5 + 100);
    if (signedY != static_cast<int>(value) && (signedY < 36 || signedY > 163)) {
      EXPECT_EQ(c.at(x, signedY), kWhite);
    }
  }
  // Silence covers the base line with the pen; the base line goes on past the sound's end in
  // the label colour (the right edge itself is not drawn).
  EXPECT_EQ(c.at(42, 100), kLeft);
  EXPECT_EQ(c.at(149, 100), 0x0000FFu);
  EXPECT_EQ(c.at(150, 100), kWhite);
  // The label column in the complement of the label colour; its last column inverted for the
  // empty selection at block 0.
  EXPECT_EQ(c.at(20, 180), 0xFFFF00u);
  EXPECT_EQ(c.at(39, 180), 0x0000FFu);
  EXPECT_EQ(c.at(20, 195), kWhite);  // below the rectangle
}

TEST(SoundBank2ShowDraw, SixteenBitStereoOnTwoBaseLinesClippedToTheRectangle) {
  // Left channel 0, 10, -10 and 30 pixels (below the short rectangle: held on its bottom);
  // right channel -5 pixels throughout.
  CSoundBankx s;
  setSamples16(s, {0, -5120, 10240, -5120, -10240, -5120, 30720, -5120, 0, -5120}, 2);
  usePens(s);
  s.m_baseLineX = 40;
  s.m_zoomX = 10.0f;
  s.m_zoomY = 1.0f / 1024;
  s.m_baseLineYL = 50;
  s.m_baseLineYR = 120;
  Canvas tall(200, 160);
  s.drawSndData(&tall.dc, CRect(0, 0, 190, 150));
  EXPECT_EQ(tall.at(40, 50), kLeft);
  EXPECT_EQ(tall.at(50, 60), kLeft);
  EXPECT_EQ(tall.at(60, 40), kLeft);
  EXPECT_EQ(tall.at(70, 80), kLeft);
  for (int x = 40; x < 80; ++x) EXPECT_EQ(tall.at(x, 115), kRight) << x;

  // In a rectangle 70 high both channels are held on its bottom row, the right one drawn last.
  Canvas c(200, 160);
  s.drawSndData(&c.dc, CRect(0, 0, 190, 70));
  EXPECT_EQ(c.at(60, 40), kLeft);
  EXPECT_EQ(c.at(70, 70), kRight);
  EXPECT_EQ(c.at(45, 70), kRight);
  for (int y = 71; y < 160; ++y) {
    if (y == 120) continue;  // the right base line
    ASSERT_EQ(c.at(70, y), kWhite) << y;
  }
}

TEST(SoundBank2ShowDraw, WaveformStartsAtTheFirstShownBlockAndStopsAtTheRightEdge) {
  // Block i sits i pixels above the base line.
  std::vector<unsigned char> u(300);
  for (size_t i = 0; i < u.size(); ++i) u[i] = static_cast<unsigned char>(128 + i % 100);
  CSoundBankx s;
  setBytes(s, u, pcm(1, 8));
  usePens(s);
  s.m_baseLineX = 40;
  s.m_zoomX = 1.0f;
  s.m_zoomY = -1.0f;
  s.m_baseLineYL = 150;
  s.m_firstShownBlock = 50;
  Canvas c(200, 200);
  s.drawSndData(&c.dc, CRect(0, 0, 100, 190));
  EXPECT_EQ(c.at(40, 150 - 50), kLeft);  // block 50 at x 40
  EXPECT_EQ(c.at(41, 150 - 51), kLeft);
  EXPECT_EQ(c.at(99, 150 - 9), kLeft);   // block 109 at x 99
  for (int y = 30; y < 190; ++y) ASSERT_EQ(c.at(101, y), kWhite) << y;  // below the scale text
}

// Many blocks to a pixel: the pixels are those of the line through every block's point.
TEST(SoundBank2ShowDraw, ManyBlocksPerPixelCoverTheLineThroughEveryPoint) {
  std::vector<unsigned char> u(4000);
  uint32_t seed = 12345;
  for (unsigned char& v : u) {
    seed = seed * 1103515245u + 12345u;
    v = static_cast<unsigned char>(seed >> 24);
  }
  CSoundBankx s;
  setBytes(s, u, pcm(1, 8));
  usePens(s);
  s.m_baseLineX = 40;
  s.m_zoomX = 1.0f / 16;
  s.m_zoomY = 0.5f;
  s.m_baseLineYL = 100;
  s.m_selBegin = s.m_selEnd = 0;
  const CRect rect(0, 0, 250, 200);
  Canvas c(260, 210);
  s.drawSndData(&c.dc, rect);

  Canvas reference(260, 210);
  s.drawSndData(&reference.dc, rect);  // label, base line and selection
  CPen pen(PS_SOLID, 1, kLeft);
  CPen* old = reference.dc.SelectObject(&pen);
  for (size_t k = 0; k < u.size(); ++k) {
    const int x = 40 + static_cast<int>(k) / 16;
    if (x > rect.right) break;
    const int y = static_cast<int>((static_cast<int>(u[k]) - 128) * 0.5 + 100);
    if (k == 0) reference.dc.MoveTo(x, y);
    else reference.dc.LineTo(x, y);
  }
  reference.dc.SelectObject(old);
  int differ = 0, traced = 0;
  for (int y = 0; y < 210; ++y) {
    for (int x = 40; x < 260; ++x) {
      differ += c.at(x, y) != reference.at(x, y);
      traced += c.at(x, y) == kLeft;
    }
  }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(traced, 250 * 20);
}

TEST(SoundBank2ShowDraw, SelectionIsInverted) {
  CSoundBankx s;
  silence(s, 20);
  s.m_baseLineX = 40;
  s.m_zoomX = 4.0f;
  s.m_baseLineYL = 20;
  s.m_selBegin = 2;
  s.m_selEnd = 5;
  Canvas c(160, 120);
  s.drawSndData(&c.dc, CRect(0, 0, 150, 110));
  EXPECT_EQ(c.at(47, 80), kWhite);
  for (int x = 48; x < 60; ++x) EXPECT_EQ(c.at(x, 80), 0u) << x;
  EXPECT_EQ(c.at(60, 80), kWhite);
  EXPECT_EQ(c.at(50, 115), kWhite);  // below the rectangle

  // A one-block selection is the one-pixel column before its x.
  s.m_selBegin = s.m_selEnd = 3;
  Canvas one(160, 120);
  s.drawSndData(&one.dc, CRect(0, 0, 150, 110));
  EXPECT_EQ(one.at(50, 80), kWhite);
  EXPECT_EQ(one.at(51, 80), 0u);
  EXPECT_EQ(one.at(52, 80), kWhite);
}

TEST(SoundBank2ShowDraw, MoreThanTwoChannelsDrawOnlyTheLabelColumn) {
  CSoundBankx s;
  WAVEFORMATEX w = pcm(1, 8);
  w.nChannels = 4;
  w.nBlockAlign = 4;
  setBytes(s, std::vector<unsigned char>(64, 200), w);
  s.m_baseLineX = 40;
  s.m_zoomX = 1.0f;
  s.m_zoomY = 1.0f;
  Canvas c(160, 300);
  s.drawSndData(&c.dc, CRect(0, 0, 150, 290));
  EXPECT_EQ(c.at(20, 280), 0xFFFF00u);
  int drawn = 0;
  for (int y = 30; y < 300; ++y)
    for (int x = 40; x < 160; ++x) drawn += c.at(x, y) != kWhite;
  EXPECT_EQ(drawn, 0);
}

// Settings typed by a user or loaded from an archive can be anything: drawing and mapping stay
// defined (the sanitizers check for overflow).
TEST(SoundBank2ShowDraw, ExtremeSettings) {
  const float zooms[] = {0.0f, -2.0f, 1e30f, -1e30f, 1e-30f, std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
  const int ints[] = {0, INT_MIN, INT_MAX, -1};
  for (float zoom : zooms) {
    for (int v : ints) {
      SCOPED_TRACE(testing::Message() << zoom << " " << v);
      CSoundBankx s;
      setSamples16(s, {-32768, 32767, 0, 100, 5, -5}, 2);
      s.m_zoomX = zoom;
      s.m_zoomY = zoom;
      s.m_baseLineX = v;
      s.m_baseLineYL = v;
      s.m_baseLineYR = v;
      s.m_firstShownBlock = v;
      s.m_selBegin = v;
      s.m_selEnd = v / -2;
      Canvas c(40, 40);
      EXPECT_EQ(s.drawSndData(&c.dc, CRect(0, 0, 40, 40)), 1);
      s.getX(1);
      s.getYleft(1);
      s.getYright(2);
      s.isInSelection(v);
      s.moveSelection4ShowX(v);
      s.setSelectBlock4ShowX(v, v / -3);
      s.moveLine4Show(1);
      s.movePage4Show(-1);
      s.setSndBlockID4ShowBegin(v);
      EXPECT_GE(s.m_firstShownBlock, 0);
      EXPECT_LE(s.m_firstShownBlock, 2);
      s.getSndBlockSize4Show();
      s.getSndBlockID4ShowBegin();
      s.getSndBlockID4ShowSelectB();
      s.getShowSizeX();
    }
  }
}

TEST(SoundBank2ShowMapping, XOfABlock) {
  CSoundBankx s;
  silence(s, 100);
  s.m_baseLineX = 40;
  s.m_zoomX = 2.0f;
  s.m_firstShownBlock = 10;
  s.m_drawRect = RECT{0, 0, 300, 100};
  struct Case {
    int block, x;
  } cases[] = {{-1, 40}, {5, 40}, {10, 40}, {13, 46}, {99, 218}, {100, 300}, {500, 300}};
  for (const Case& c : cases) EXPECT_EQ(s.getX(c.block), c.x) << c.block;
  s.m_zoomX = 0.3f;
  EXPECT_EQ(s.getX(13), 40);  // 0.9 pixels: truncated
  EXPECT_EQ(s.getX(14), 41);
  s.m_zoomX = 0.7f;            // 0.699999988 x 10 is 7 pixels, not 6
  EXPECT_EQ(s.getX(20), 47);
}

TEST(SoundBank2ShowMapping, ChannelYs) {
  CSoundBankx s;
  s.m_baseLineYL = 70;
  s.m_baseLineYR = 170;
  s.m_zoomY = 0.5f;
  EXPECT_EQ(s.getYleft(-1), 70);
  EXPECT_EQ(s.getYright(-1), 170);
  EXPECT_EQ(s.getYleft(0), 70);  // empty sound
  setBytes(s, {228, 28, 128}, pcm(1, 8));
  EXPECT_EQ(s.getYleft(0), 50);
  EXPECT_EQ(s.getYleft(1), -50);
  EXPECT_EQ(s.getYright(1), -50);  // mono: the one channel
  EXPECT_EQ(s.getYleft(3), 70);    // past the end
  setSamples16(s, {1000, -3000, 20, 40}, 2);
  EXPECT_EQ(s.getYleft(0), 500);
  EXPECT_EQ(s.getYright(0), -1500);
  EXPECT_EQ(s.getYright(1), 20);
  WAVEFORMATEX w = pcm(1, 8);
  w.nChannels = 3;
  w.nBlockAlign = 3;
  setBytes(s, std::vector<unsigned char>(9, 0), w);
  EXPECT_EQ(s.getYleft(0), -1);
  EXPECT_EQ(s.getYleft(-1), 70);
}

TEST(SoundBank2ShowSelect, SelectingByPixels) {
  CSoundBankx s;
  EXPECT_EQ(s.setSelectBlock4ShowX(50, 90), 0);  // no blocks: nothing changes
  EXPECT_EQ(s.m_selBegin, 0);
  EXPECT_EQ(s.m_selEnd, 0);

  silence(s, 100);
  s.m_baseLineX = 40;
  s.m_zoomX = 2.0f;
  struct Case {
    int first, x1, x2, result, begin, end;
  } cases[] = {
      {0, 50, 61, 5, 5, 10},      // blocks under 50 and 61
      {10, 50, 61, 5, 15, 20},    // counted from the first shown block
      {0, 10, 10, 0, 0, 0},       // left of the label column's edge: block 0, empty selection
      {0, 61, 50, 0, 5, 5},       // reversed: the begin takes the end
      {0, 0, 1000, 99, 0, 99},    // held inside the sound
      {95, 30, 2000, 9, 90, 99},  // the block under 30 lies before the first shown one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x1);
    s.m_firstShownBlock = c.first;
    EXPECT_EQ(s.setSelectBlock4ShowX(c.x1, c.x2), c.result);
    EXPECT_EQ(s.m_selBegin, c.begin);
    EXPECT_EQ(s.m_selEnd, c.end);
  }
}

TEST(SoundBank2ShowSelect, InSelection) {
  CSoundBankx s;
  silence(s, 100);
  s.m_baseLineX = 40;
  s.m_zoomX = 2.0f;
  s.m_selBegin = 5;
  s.m_selEnd = 10;
  EXPECT_EQ(s.isInSelection(49), 0);
  EXPECT_EQ(s.isInSelection(50), 1);
  EXPECT_EQ(s.isInSelection(61), 1);  // the end block counts
  EXPECT_EQ(s.isInSelection(62), 0);
  s.m_selEnd = 5;
  EXPECT_EQ(s.isInSelection(50), 0);  // empty selection
}

TEST(SoundBank2ShowSelect, MovingTheSelectionStaysInsideTheSound) {
  CSoundBankx s;
  EXPECT_EQ(s.moveSelection4ShowX(10), 0);
  silence(s, 100);
  s.m_zoomX = 2.0f;
  struct Case {
    int begin, end, dx, result, newBegin, newEnd;
  } cases[] = {
      {10, 20, 1, 0, 10, 20},     // less than a block: nothing moves
      {10, 20, 10, 10, 15, 25},
      {10, 20, -10, 10, 5, 15},
      {10, 20, -100, 10, 0, 10},  // stops at block 0
      {10, 20, 1000, 10, 89, 99}, // the end stops on the last block
      {90, 98, 4, 8, 91, 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    s.m_selBegin = c.begin;
    s.m_selEnd = c.end;
    EXPECT_EQ(s.moveSelection4ShowX(c.dx), c.result);
    EXPECT_EQ(s.m_selBegin, c.newBegin);
    EXPECT_EQ(s.m_selEnd, c.newEnd);
  }
}

TEST(SoundBank2ShowScroll, LinesAndPages) {
  CSoundBankx s;
  silence(s, 1000);
  s.m_baseLineX = 40;
  s.m_drawRect = RECT{0, 0, 240, 100};
  // Zoom X 2: a line is less than a block, a page half the waveform width.
  s.m_zoomX = 2.0f;
  EXPECT_EQ(s.moveLine4Show(1), 0);
  EXPECT_EQ(s.m_firstShownBlock, 0);
  EXPECT_EQ(s.getShowSizeX(), 200);
  EXPECT_EQ(s.movePage4Show(0), 100);
  EXPECT_EQ(s.m_firstShownBlock, 0);
  EXPECT_EQ(s.movePage4Show(1), 100);
  EXPECT_EQ(s.m_firstShownBlock, 100);
  EXPECT_EQ(s.movePage4Show(-1), 100);
  EXPECT_EQ(s.movePage4Show(-1), 100);
  EXPECT_EQ(s.m_firstShownBlock, 0);  // not before the start

  s.m_zoomX = 0.25f;
  EXPECT_EQ(s.moveLine4Show(1), 4);
  EXPECT_EQ(s.m_firstShownBlock, 4);
  EXPECT_EQ(s.movePage4Show(1), 800);
  EXPECT_EQ(s.m_firstShownBlock, 804);
  EXPECT_EQ(s.movePage4Show(1), 800);
  EXPECT_EQ(s.m_firstShownBlock, 999);  // past the end: the last block
  s.m_firstShownBlock = 998;
  EXPECT_EQ(s.moveLine4Show(1), 4);
  EXPECT_EQ(s.m_firstShownBlock, 999);

  s.m_drawRect = RECT{10, 0, 250, 100};
  EXPECT_EQ(s.getShowSizeX(), 200);  // right - base line X - left
}

TEST(SoundBank2ShowScroll, ScrollPositions) {
  CSoundBankx s;
  silence(s, 1000);
  s.m_zoomX = 0.5f;
  struct Case {
    int position, first;
  } cases[] = {{0, 0}, {-1, 999}, {100, 200}, {499, 998}, {600, 999}, {-7, 0}};
  for (const Case& c : cases) {
    s.m_firstShownBlock = 123;
    EXPECT_EQ(s.setSndBlockID4ShowBegin(c.position), 1);
    EXPECT_EQ(s.m_firstShownBlock, c.first) << c.position;
  }
  s.m_firstShownBlock = 200;
  s.m_selBegin = 31;
  EXPECT_EQ(s.getSndBlockSize4Show(), 500);
  EXPECT_EQ(s.getSndBlockID4ShowBegin(), 100);
  EXPECT_EQ(s.getSndBlockID4ShowSelectB(), 15);
  s.m_zoomX = 0.0f;
  EXPECT_EQ(s.getSndBlockSize4Show(), 0);
  EXPECT_EQ(s.setSndBlockID4ShowBegin(100), 1);  // no zoom to divide by: the start
  EXPECT_EQ(s.m_firstShownBlock, 0);

  CSoundBankx empty;
  EXPECT_EQ(empty.setSndBlockID4ShowBegin(-1), 1);
  EXPECT_EQ(empty.m_firstShownBlock, 0);
  EXPECT_EQ(empty.moveLine4Show(1), 10);
  EXPECT_EQ(empty.m_firstShownBlock, 0);
}

TEST(SoundBank2ShowSettings, ZoomAndAxes) {
  CSoundBankx s;
  EXPECT_EQ(s.zoomX(true), 1);
  EXPECT_EQ(s.getZoomX(), 0.2f);
  s.zoomX(false);
  s.zoomX(false);
  EXPECT_EQ(s.getZoomX(), 0.05f);
  s.zoomY(true);
  EXPECT_EQ(s.m_zoomY, 0.002f);
  s.zoomY(false);
  EXPECT_EQ(s.m_zoomY, 0.001f);
  EXPECT_EQ(s.setDrawXaxis(55, 3), 1);
  EXPECT_EQ(s.m_baseLineX, 55);
  EXPECT_EQ(s.m_zoomX, 3.0f);
  EXPECT_EQ(s.setDrawYaxis(11, 22, 2), 1);
  EXPECT_EQ(s.m_baseLineYL, 11);
  EXPECT_EQ(s.m_baseLineYR, 22);
  EXPECT_EQ(s.m_zoomY, 2.0f);
  s.setBaseYleft(5);
  s.setBaseYright(6);
  EXPECT_EQ(s.m_baseLineYL, 5);
  EXPECT_EQ(s.m_baseLineYR, 6);

  s.m_labelColor = 1;
  s.m_firstShownBlock = 9;
  s.m_autofitY = 0;
  s.m_drawRect = RECT{1, 2, 3, 4};
  EXPECT_EQ(s.initDrawParameters(), 1);
  EXPECT_EQ(s.m_baseLineYL, 128);
  EXPECT_EQ(s.m_baseLineYR, 256);
  EXPECT_EQ(s.m_maxYL, 128);
  EXPECT_EQ(s.m_maxYR, 256);
  EXPECT_EQ(s.m_labelColor, 0x0000FFu);
  EXPECT_EQ(s.m_drawRect.right, 0);
  EXPECT_EQ(s.m_baseLineX, 40);
  EXPECT_EQ(s.m_maxX, 40);
  EXPECT_EQ(s.m_firstShownBlock, 0);
  EXPECT_EQ(s.m_autofitY, 1);
  EXPECT_EQ(s.m_zoomY, 0.001f);
  EXPECT_EQ(s.m_zoomX, 0.1f);
  EXPECT_EQ(s.m_pPenLeft->logPen().lopnColor, 0x0000FFu);
  EXPECT_EQ(s.m_pPenRight->logPen().lopnColor, 0xFF0000u);
  EXPECT_EQ(s.m_pPenRight->logPen().lopnWidth.x, 1);
}

TEST(SoundBank2ShowSettings, SetupDialog) {
  CSoundBankx s;
  s.m_baseLineX = 30;
  s.m_baseLineYL = 100;
  s.m_baseLineYR = 200;
  s.m_zoomX = 0.5f;
  s.m_zoomY = 0.25f;
  testsupport::ColorDialogScript colours;
  colours.choose(0x102030);
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_SNDPT_BASEX), CString("30"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_SNDPT_BASEYL), CString("100"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_SNDPT_BASEYR), CString("200"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_SNDPT_ZOOMX), CString("0.5"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_SNDPT_ZOOMY), CString("0.25"));
    EXPECT_EQ(testsupport::checkOf(d, IDC_CHECK_SNDPT_AUTOFITY), BST_CHECKED);
    testsupport::clickButton(d, IDC_BUTTON_SNDPT_COLORL);
    testsupport::typeInto(d, IDC_EDIT_SNDPT_ZOOMX, CString("4"));
    testsupport::typeInto(d, IDC_EDIT_SNDPT_BASEYR, CString("180"));
    testsupport::setChecked(d, IDC_CHECK_SNDPT_AUTOFITY, BST_UNCHECKED);
    testsupport::clickButton(d, IDOK);
  });
  script.then([](CDialog& d) {
    testsupport::typeInto(d, IDC_EDIT_SNDPT_ZOOMX, CString("9"));
    testsupport::clickButton(d, IDCANCEL);
  });
  ASSERT_EQ(s.setupDraw(), 1);
  EXPECT_EQ(colours.initialColors(), std::vector<COLORREF>{0x00FF00});
  EXPECT_EQ(s.m_zoomX, 4.0f);
  EXPECT_EQ(s.m_baseLineYR, 180);
  EXPECT_EQ(s.m_autofitY, 0);
  EXPECT_EQ(s.m_pPenLeft->logPen().lopnColor, 0x102030u);
  EXPECT_EQ(s.m_pPenLeft->logPen().lopnWidth.x, 2);
  EXPECT_EQ(s.m_pPenRight->logPen().lopnColor, 0x0000FFu);  // the preset colour
  EXPECT_EQ(s.m_pPenRight->logPen().lopnWidth.x, 2);

  EXPECT_EQ(s.setupDraw(), 0);  // cancelled: nothing changes
  EXPECT_EQ(s.m_zoomX, 4.0f);
  EXPECT_EQ(script.unfinished(), 0);
}
