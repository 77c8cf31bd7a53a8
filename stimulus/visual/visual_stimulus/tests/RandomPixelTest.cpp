// The random-pixel kind: full-range noise in the chosen channels over the area only, frames
// prepared and shown in turn, refusals, and the "STIMPARMRANDOMPIXEL" archive.
#include "stimulus/visual/visual_stimulus/RandomPixel.h"

#include "stimulus/items/stimulus_general/tests/ItemTestSupport.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/WndClass.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <set>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;

namespace {

// A bitmap selected into its own memory context, filled beforehand with RGB(1, 2, 3), so that a
// pixel the noise has not touched can still be recognised afterwards.
struct Picture {
  Picture(int w, int h) : w(w), h(h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, RGB(1, 2, 3));
  }
  int w, h;
  CDC dc;
  CBitmap bitmap;
};

}  // namespace

TEST(RandomPixel, DefaultsCentreA400SquareOnTheScreen) {
  CStimParaqvVisualqvRdmPixelqv item;
  // Half of what the 400 square leaves free, cut to a whole number: a screen 1920 wide gives 760,
  // one 1080 high gives 340.
  EXPECT_EQ(item.m_nLeft, int((GetSystemMetrics(SM_CXSCREEN) - 400) * 0.5));
  EXPECT_EQ(item.m_nTop, int((GetSystemMetrics(SM_CYSCREEN) - 400) * 0.5));
  EXPECT_EQ(item.m_nAreaWidth, 400);
  EXPECT_TRUE(item.m_bCenter);
  EXPECT_EQ(item.m_nStimModule, 1000);
}

// Each channel that is on spans the whole 0 ... 255 range; the others stay 0; nothing outside
// the area changes.
TEST(RandomPixel, NoiseTakesTheFullRangeOfTheChosenChannelsInsideTheAreaOnly) {
  struct Case {
    const char* name;
    int red, green, blue, grey;
  };
  const Case cases[] = {{"all", 1, 1, 1, 0}, {"red only", 1, 0, 0, 0}, {"green and blue", 0, 1, 1, 0},
                        {"grey", 0, 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CStimParaqvVisualqvRdmPixelqv item;
    // A fixed seed gives the same noise in each run, so the range and count checks below cannot
    // fail now and then by chance. The 8000 pixels of the area leave room for about 31 of each of
    // the 256 channel values.
    item.seedNoise(12345);
    item.m_bRed = c.red;
    item.m_bGreen = c.green;
    item.m_bBlue = c.blue;
    item.m_bGrey = c.grey;
    item.m_nLeft = 10;
    item.m_nTop = 20;
    item.m_nAreaWidth = 100;
    item.m_nAreaHeight = 80;
    Picture p(140, 120);
    c.grey ? item.drawGreyNoise(&p.dc) : item.drawColorNoise(&p.dc);
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    std::set<COLORREF> distinct;
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x) {
        const COLORREF px = p.dc.GetPixel(x, y);
        // The right and bottom edges are exclusive: left 10 and width 100 give columns 10 to 109,
        // top 20 and height 80 give rows 20 to 99.
        const bool inside = x >= 10 && x < 110 && y >= 20 && y < 100;
        if (!inside) {
          ASSERT_EQ(px, RGB(1, 2, 3)) << x << "," << y;
          continue;
        }
        const int ch[3] = {GetRValue(px), GetGValue(px), GetBValue(px)};
        if (c.grey) ASSERT_TRUE(ch[0] == ch[1] && ch[1] == ch[2]) << x << "," << y;
        for (int k = 0; k < 3; ++k) {
          lo[k] = std::min(lo[k], ch[k]);
          hi[k] = std::max(hi[k], ch[k]);
        }
        distinct.insert(px);
      }
    // Grey drives all three channels although the red, green and blue switches are 0 in that case.
    const int on[3] = {c.red || c.grey, c.green || c.grey, c.blue || c.grey};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(lo[k], 0) << k;
      EXPECT_EQ(hi[k], on[k] ? 255 : 0) << k;
    }
    // One channel alone, or grey, can give at most 256 different colours, so the limit has to stay
    // below that to suit all four cases.
    EXPECT_GT(distinct.size(), 200u);
    // What the noise covers is what is stated to a surface as drawn.
    const CRect drawn = item.noiseRect(&p.dc);
    EXPECT_EQ(drawn, CRect(10, 20, 110, 100));
  }
}

TEST(RandomPixel, AHugeStoredAreaIsMadeOnlyWhereItShows) {
  CStimParaqvVisualqvRdmPixelqv item;
  item.m_nLeft = -5;
  item.m_nTop = 0;
  // The right edge would lie near two thousand million, so the work has to be bounded by the 30 x
  // 20 context and not by the stored size. The negative left is cut to 0 in the same way.
  item.m_nAreaWidth = 2'000'000'000;
  item.m_nAreaHeight = 2'000'000'000;
  Picture p(30, 20);
  EXPECT_EQ(item.drawColorNoise(&p.dc), 1);
  EXPECT_EQ(CRect(item.noiseRect(&p.dc)), CRect(0, 0, 30, 20));
}

TEST(RandomPixel, ModesWithoutPresenter) {
  itemtest::RunStateGuard runState;
  CStimParaqvVisualqvRdmPixelqv item;
  DWORD onset = 0;
  // Mode 2 makes its frames during preparation and fails at once without a presenter, leaving a
  // count of 0. Modes 1 and 3 prepare nothing that needs one, so there the refusal comes only from
  // the send.
  EXPECT_EQ(item.stimPreparation(2), 0);
  EXPECT_EQ(item.m_nFrameCount, 0);
  EXPECT_EQ(item.sendStim(onset), 0);
  EXPECT_EQ(item.stimPreparation(1), 1);
  EXPECT_EQ(item.sendStim(onset), 0);
  EXPECT_EQ(item.stimPreparation(3), 1);
  EXPECT_EQ(item.stimPreparation(0), 0);
  EXPECT_EQ(item.sendStim(onset), 0);
}

TEST(RandomPixelArchive, RecordByteForByteBackAndEveryTruncation) {
  CStimParaqvVisualqvRdmPixelqv item;
  item.m_bGreen = 0;
  item.m_nLeft = 7;
  item.m_nFrameIndex = 4;
  item.m_nFrameCount = 9;
  // The common part comes from the item's own writer, so this test pins only the tag, the version
  // and the fields that follow that part.
  const std::vector<BYTE> base = storeWith([&](CArchive& ar) { return item.serializeStimParaqvVisualqv(ar); });
  Bytes want;
  want.str("STIMPARMRANDOMPIXEL").i32(20060428).append(base).i32(1).i32(0).i32(1).i32(0).u8(1).u8(0);
  want.i32(400).i32(400).i32(7).i32(item.m_nTop).i32(4).i32(9);
  const std::vector<BYTE> stored = storeWith([&](CArchive& ar) { return item.serialize(ar); });
  EXPECT_EQ(stored, want.b);
  CStimParaqvVisualqvRdmPixelqv back;
  ASSERT_EQ(loadWith(stored, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.m_bGreen, 0);
  EXPECT_EQ(back.m_nLeft, 7);
  EXPECT_EQ(back.m_nFrameIndex, 4);
  EXPECT_EQ(back.m_nFrameCount, 9);  // the count as stored; no frame comes back with it
  testsupport::MessageBoxRecorder boxes;
  for (size_t n = 0; n < stored.size(); ++n) {
    CStimParaqvVisualqvRdmPixelqv t;
    EXPECT_EQ(loadWith(Bytes(stored).cut(n).b, [&](CArchive& ar) { return t.serialize(ar); }), 0) << n;
    // A new item has green on and frame index 0, while the record holds 0 and 4, so a value taken
    // from a partly read record would show here.
    EXPECT_EQ(t.m_bGreen, 1) << n;
    EXPECT_EQ(t.m_nFrameIndex, 0) << n;
  }
  // Drops the messages of the truncated loads, so that the last one can only come from the wrong
  // version below.
  boxes.clear();
  EXPECT_EQ(loadWith(Bytes().str("STIMPARMRANDOMPIXEL").i32(20060429).b,
                     [&](CArchive& ar) { return back.serialize(ar); }),
            0);
  EXPECT_EQ(boxes.last(), CString("CStimParaqvVisualqvRdmPixel09File:: wrong file format!"));
}
