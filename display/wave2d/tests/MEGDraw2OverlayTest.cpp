// Tests of the overlay layouts drawn into a memory picture: where samples and min/max columns
// land, which baseline and pen each channel gets in the group layouts, which channels the
// switches leave out, and what the main and selection layers draw.
#include "display/wave2d/MEGDraw2Overlay.h"

#include "dataset/megdata/tests/MEGDataTestState.h"
#include "display/wave2d/MEGDraw9File.h"
#include "display/wave2d/tests/DrawFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using drawtest::Canvas;
using drawtest::SmallData;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kCurrent = RGB(255, 65, 0);
constexpr COLORREF kAxis = RGB(255, 20, 20);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

struct Stats {
  double min = 0, mean = 0, max = 0, rms = 0;
};

// Channels named as given, each with its own function of the sample index.
struct Named {
  Named(const std::vector<const char*>& names, INT64 samples, const std::function<double(int, INT64)>& value)
      : a(1, static_cast<int>(names.size()), samples, [&](int, int c, INT64 k) { return value(c, k); }) {
    for (size_t i = 0; i < names.size(); ++i) a.channel(static_cast<int>(i))->setChannelName(names[i], false);
    a.data->setShowZoomChnl(0, 1.0);
    d.showTrialInfo = 0;
    d.showScaleNote = 0;
    d.displayMode = 0;
    // The label and statistics texts are looked at on their own.
    d.showChannelName = 0;
    d.showDataValues = 0;
    // The values as they are: these cases place samples at their own pixels.
    d.centreWaves = 0;
    d.setDrawMEGData(&a.list);
  }
  SmallData a;
  CMEGDrawqv d;
};

// A ramp-like wave: value(k) = 10 + 8 x (k mod 5).
double ramp(INT64 k) { return 10.0 + 8.0 * static_cast<double>(k % 5); }

TEST(MEGDrawOverlay, SamplesLandAtTheirPixelsAndLeaveTheRectangleFlattened) {
  // Channel 0 is current and flat; channel 1 carries the ramp with one spike far above.
  Named s({"A0", "A1"}, 100, [](int c, INT64 k) { return c == 0 ? 0.0 : (k == 40 ? 1000.0 : ramp(k)); });
  s.d.timeScale = 2.0;
  s.d.beginSample = 10;
  s.d.baseLineY = 150;
  Canvas c(400, 200);
  const CRect r(40, 0, 400, 200);
  EXPECT_EQ(s.d.drawOverlay(&c.dc, r), 1);
  EXPECT_EQ(s.d.samplesPerPixel, 0);
  for (INT64 k : {12, 20, 33, 51}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(c.at(40 + static_cast<int>(k - 10) * 2, 150 - static_cast<int>(ramp(k))), kBlack);
  }
  // The spike is clamped to the top of the rectangle.
  EXPECT_EQ(c.at(40 + 30 * 2, 0), kBlack);
  // The current channel runs along the baseline with the highlight pen.
  EXPECT_EQ(c.at(200, 150), kCurrent);
  // The vertical axis; the baseline itself lies under the current channel's wave.
  EXPECT_EQ(c.at(40, 20), kAxis);
  EXPECT_EQ(s.d.ptsPerView, 180);
  EXPECT_EQ(s.d.endSample, 100);
}

TEST(MEGDrawOverlay, SeveralSamplesOnAPixelMakeMinMaxColumns) {
  // Blocks of 10 samples (time scale 0.1): every block dips to -20 and rises to +30.
  Named s({"A0", "A1"}, 400, [](int c, INT64 k) {
    if (c == 0) return 0.0;
    return k % 10 == 3 ? -20.0 : (k % 10 == 7 ? 30.0 : 0.0);
  });
  s.d.timeScale = 0.1;
  s.d.baseLineY = 100;
  s.a.trial()->setCurrentChannel(0);
  Canvas c(100, 200);
  EXPECT_EQ(s.d.drawOverlay(&c.dc, CRect(0, 0, 100, 200)), 1);
  EXPECT_EQ(s.d.samplesPerPixel, 10);
  // Block j ends at x = (j + 10) / 10: columns 1 .. 39 carry the block from 70 to 120.
  for (int x : {1, 5, 20, 39}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(c.columnAll(x, 71, 120, kBlack));
  }
  // The last block starting at 400 - 10 is not drawn.
  EXPECT_FALSE(c.columnHas(40, 60, 98, kBlack));
  EXPECT_EQ(s.d.endSample, 400);
  EXPECT_EQ(s.d.ptsPerView, 1000);

  // 4 samples per pixel still draw sample by sample: no full columns.
  Canvas d4(100, 200);
  s.d.timeScale = 0.25;
  s.d.drawOverlay(&d4.dc, CRect(0, 0, 100, 200));
  EXPECT_EQ(s.d.samplesPerPixel, 4);
  EXPECT_FALSE(d4.columnAll(20, 71, 120, kBlack));
}

TEST(MEGDrawOverlay, HiddenChannelsAreLeftOutOfAll) {
  Named s({"A0", "A1", "A2"}, 50, [](int c, INT64) { return 10.0 * c; });
  s.a.data->setShowChnl4Alltrials(2, 0);
  s.d.baseLineY = 100;
  Canvas c(200, 200);
  s.d.drawOverlay(&c.dc, CRect(0, 0, 200, 200));
  EXPECT_EQ(c.at(20, 90), kBlack);
  EXPECT_EQ(c.at(20, 80), kWhite);
}

// Constant channels: value v drawn at baseline - v.
struct GroupCase {
  const char* name;
  double value;
  bool bad;
  int y;           // the row of the flat wave in its (first) group
  COLORREF pen;    // white where it is left out
  int secondY;     // a second group that also draws it, -1 for none
  COLORREF secondPen;
};

// pass 0 the single pass, 1 the main layer sample by sample.
void expectGroups(int overlayType, int height, const std::vector<GroupCase>& cases, int pass) {
  std::vector<const char*> names{"X0"};  // the current channel, in no group
  for (const GroupCase& g : cases) names.push_back(g.name);
  Named s(names, 300, [&](int c, INT64) { return c == 0 ? 0.0 : cases[static_cast<size_t>(c - 1)].value; });
  for (size_t i = 0; i < cases.size(); ++i)
    if (cases[i].bad) s.a.data->setGoodChnl4Alltrials(static_cast<int>(i + 1), 0);
  s.d.overlayType = overlayType;
  Canvas c(300, height);
  if (pass == 0)
    EXPECT_EQ(s.d.drawOverlay(&c.dc, CRect(0, 0, 300, height)), 1);
  else
    s.d.drawOverlayMain(&c.dc, CRect(0, 0, 300, height));
  for (const GroupCase& g : cases) {
    SCOPED_TRACE(g.name);
    EXPECT_EQ(c.at(150, g.y), g.pen);
    if (g.secondY >= 0) {
      EXPECT_EQ(c.at(150, g.secondY), g.secondPen);
    }
  }
}

TEST(MEGDrawOverlay, TwoSidesPlaceChannelsByNameOnTheirBaselines) {
  // Baselines at 50 and 150; the left group leaves bad channels out, the right one does not.
  for (int pass : {0, 1}) {
    SCOPED_TRACE(pass);
    expectGroups(1, 200,
               {{"ML1", 10, false, 40, kGreen, -1, 0},
                {"MR1", 20, false, 130, kBlue, -1, 0},
                {"MLR", 30, false, 20, kGreen, 120, kBlue},
                {"ML2", 40, true, 10, kWhite, -1, 0},
                {"MR2", 50, true, 100, kBlue, -1, 0}},
               pass);
  }
}

TEST(MEGDrawOverlay, FourRegionsPlaceChannelsByNameOnTheirBaselines) {
  // Baselines at 50, 150, 250, 350; bad channels are drawn in every region.
  expectGroups(2, 400,
               {{"MLF1", 10, false, 40, RGB(125, 255, 0), -1, 0},
                {"MLO1", 20, true, 130, RGB(255, 255, 0), -1, 0},
                {"MRC1", 30, false, 220, RGB(125, 0, 255), -1, 0},
                {"MRP1", 40, false, 310, RGB(255, 0, 255), -1, 0},
                {"LFRP", 45, false, 5, RGB(125, 255, 0), 305, RGB(255, 0, 255)},
                {"MZ1", 15, false, 35, kWhite, -1, 0}},
               0);
}

TEST(MEGDrawOverlay, GroupBaselinesIgnoreTheRectanglesTop) {
  Named s({"X0", "ML1"}, 300, [](int c, INT64) { return c == 0 ? 0.0 : 10.0; });
  s.d.overlayType = 1;
  Canvas c(300, 300);
  s.d.drawOverlay(&c.dc, CRect(0, 100, 300, 300));
  // H = 200: the left baseline is at 50, not 150, so the wave is flattened at the top.
  EXPECT_EQ(c.at(150, 50), kAxis);
  EXPECT_EQ(c.at(150, 100), kGreen);
  EXPECT_EQ(c.at(150, 150), kAxis);  // the right baseline
}

TEST(MEGDrawOverlay, HighlightedChannelsTakeTheHighlightPen) {
  Named s({"X0", "ML1", "MR1"}, 300, [](int c, INT64) { return c == 0 ? 0.0 : 10.0; });
  s.a.channel(1)->highlight = 1;
  s.d.overlayType = 1;
  Canvas c(300, 200);
  s.d.drawOverlay(&c.dc, CRect(0, 0, 300, 200));
  EXPECT_EQ(c.at(150, 40), kCurrent);
  EXPECT_EQ(c.at(150, 140), kBlue);
}

TEST(MEGDrawOverlay, UnknownOverlayTypeDrawsNothing) {
  Named s({"A0"}, 50, [](int, INT64) { return 1.0; });
  s.d.overlayType = 3;
  Canvas c(100, 100);
  EXPECT_EQ(s.d.drawOverlay(&c.dc, CRect(0, 0, 100, 100)), 0);
  for (int x = 0; x < 100; ++x) ASSERT_TRUE(c.columnAll(x, 0, 100, kWhite));
  s.d.overlayType = 0;
  // Without a device context the layout draws nothing but the entry still answers 1.
  EXPECT_EQ(s.d.drawOverlay(nullptr, CRect(0, 0, 100, 100)), 1);
}

TEST(MEGDrawOverlayMain, OneGroupLeavesBadAndHiddenChannelsOutAndHighlightsNothing) {
  Named s({"A0", "A1", "A2"}, 100, [](int c, INT64) { return 10.0 * (c + 1); });
  s.a.data->setGoodChnl4Alltrials(1, 0);
  s.a.data->setShowChnl4Alltrials(2, 0);
  s.d.baseLineY = 100;
  Canvas c(200, 200);
  s.d.drawOverlayMain(&c.dc, CRect(0, 0, 200, 200));
  EXPECT_EQ(c.at(50, 90), kBlack);  // the current channel, drawn like the others
  EXPECT_EQ(c.at(50, 80), kWhite);
  EXPECT_EQ(c.at(50, 70), kWhite);
  // drawOutline is off: no axes.
  EXPECT_EQ(c.at(0, 20), kWhite);
  s.d.drawOutline = 1;
  s.d.drawOverlayMain(&c.dc, CRect(0, 0, 200, 200));
  EXPECT_EQ(c.at(0, 20), kAxis);
}

TEST(MEGDrawOverlayMain, SampleBySampleGroupsHighlightOnlyInTheRightBackRegion) {
  Named s({"MLF1", "MRP1"}, 300, [](int, INT64) { return 10.0; });
  s.d.overlayType = 2;
  Canvas c(300, 400);
  s.a.trial()->setCurrentChannel(0);
  s.d.drawOverlayMain(&c.dc, CRect(0, 0, 300, 400));
  EXPECT_EQ(c.at(150, 40), RGB(125, 255, 0));
  s.a.trial()->setCurrentChannel(1);
  s.d.drawOverlayMain(&c.dc, CRect(0, 0, 300, 400));
  EXPECT_EQ(c.at(150, 340), kCurrent);

  // The two-group layout marks no channel.
  Named t({"ML1", "MR1"}, 300, [](int, INT64) { return 10.0; });
  t.d.overlayType = 1;
  t.a.channel(1)->highlight = 1;
  Canvas c2(300, 200);
  t.d.drawOverlayMain(&c2.dc, CRect(0, 0, 300, 200));
  EXPECT_EQ(c2.at(150, 40), kGreen);
  EXPECT_EQ(c2.at(150, 140), kBlue);
}

TEST(MEGDrawOverlayMain, DecimatedGroupsDrawEachChannelOnceAndSkipASampleBetweenBlocks) {
  // Time scale 0.1, blocks of 10: in the group layouts block m starts at 11 m and ends at
  // x = (11 m + 10) / 10, so column 11 is skipped; the one-group layout fills every column.
  auto wave = [](int c, INT64 k) { return c == 0 ? 0.0 : (k % 2 ? 20.0 : 40.0); };
  Named s({"X0", "MLR"}, 1000, wave);
  s.d.fastDraw = 0;
  s.d.timeScale = 0.1;
  s.d.overlayType = 1;
  Canvas c(100, 200);
  s.d.drawOverlayMain(&c.dc, CRect(0, 0, 100, 200));
  EXPECT_TRUE(c.columnAll(10, 11, 30, kBlack));
  // Only the step from the block at 10 to the block at 12 crosses column 11.
  EXPECT_FALSE(c.columnAll(11, 11, 30, kBlack));
  EXPECT_TRUE(c.columnAll(12, 11, 30, kBlack));
  // Drawn once, on the left baseline only.
  EXPECT_FALSE(c.columnHas(50, 105, 135, kBlack));

  s.d.overlayType = 0;
  s.d.baseLineY = 50;
  Canvas c1(100, 200);
  s.d.drawOverlayMain(&c1.dc, CRect(0, 0, 100, 200));
  for (int x = 1; x < 99; ++x) ASSERT_TRUE(c1.columnAll(x, 11, 30, kBlack)) << x;
}

TEST(MEGDrawOverlayMain, BuffersDrawOneColumnPerEntryAndFollowTheGoodChannelsSwitch) {
  Named s({"A0", "A1"}, 1000, [](int c, INT64 k) { return c == 0 ? (k % 10 == 5 ? 30.0 : -20.0) : 60.0; });
  s.a.data->setGoodChnl4Alltrials(1, 0);
  s.d.timeScale = 0.1;
  s.d.baseLineY = 100;
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(s.a.channel(i)->getShowShrinkData(1), nullptr);
    ASSERT_TRUE(s.a.channel(i)->checkInitBuf4FastDraw(0.1, 1));
  }
  const SHOW_SHRINK_DATAF* buf = s.a.channel(0)->getShowShrinkData(0);
  ASSERT_GT(buf->binCount, 50);
  s.d.fastDraw = 1;
  s.d.beginSample = 200;  // first column 20
  Canvas c(100, 200);
  s.d.drawOverlayMain(&c.dc, CRect(0, 0, 100, 200));
  const int hi = 100 - static_cast<int>(buf->binMax[25]);
  const int lo = 100 - static_cast<int>(buf->binMin[25]);
  EXPECT_EQ(hi, 70);
  EXPECT_EQ(lo, 120);
  EXPECT_TRUE(c.columnAll(5, hi + 1, lo, kBlack));
  EXPECT_EQ(c.at(5, 40), kBlack);  // the bad channel: the switch is off

  datasettest::changeDisplay(*s.a.data, [](CDatasetDisplay& d) { d.waves.goodChannelsOnly = 1; });
  Canvas c2(100, 200);
  s.d.drawOverlayMain(&c2.dc, CRect(0, 0, 100, 200));
  EXPECT_TRUE(c2.columnAll(5, hi + 1, lo, kBlack));
  EXPECT_EQ(c2.at(5, 40), kWhite);

  // A first column beyond the buffer draws nothing.
  s.d.beginSample = 999;
  s.d.timeScale = 0.2;
  Canvas c3(100, 200);
  s.d.drawOverlayMain(&c3.dc, CRect(0, 0, 100, 200));
  EXPECT_FALSE(c3.columnHas(5, 60, 130, kBlack));
}

TEST(MEGDrawOverlaySlct, TheSelectionLayerDrawsNoWaves) {
  Named s({"A0", "A1"}, 100, [](int c, INT64) { return 10.0 * (c + 1); });
  s.d.baseLineY = 100;
  s.d.showChannelName = 0;
  s.d.showDataValues = 0;
  Canvas c(300, 200);
  EXPECT_EQ(s.d.drawTimeDmnSelect(&c.dc, CRect(0, 0, 300, 200), &s.a.list), 1);
  EXPECT_FALSE(c.columnHas(100, 80, 100, kBlack));
  EXPECT_FALSE(c.columnHas(100, 80, 100, kCurrent));
  // The main layer has them.
  Canvas m(300, 200);
  s.d.drawTimeDmnMain(&m.dc, CRect(0, 0, 300, 200), &s.a.list);
  EXPECT_EQ(m.at(100, 90), kBlack);
  EXPECT_EQ(m.at(100, 80), kBlack);
}

// The statistics block as the drawer must write it, drawn by hand: right-aligned at right, the
// RMS, max, mean and min lines around base.
void expectedBlock(Canvas& e, CMEGDrawqv& d, int right, int base, const Stats& v, const CString& unit,
                   const char* meanFormat, int rmsGap) {
  CString lines[4];
  lines[0].Format("Min%0.1f %s", v.min, static_cast<const CString&>(unit));
  lines[1].Format(meanFormat, v.mean, static_cast<const CString&>(unit));
  lines[2].Format("Max%0.1f %s", v.max, static_cast<const CString&>(unit));
  lines[3].Format("RMS%0.1f %s", v.rms, static_cast<const CString&>(unit));
  int widest = 0;
  for (const CString& l : lines) widest = std::max(widest, static_cast<int>(e.dc.GetTextExtent(l).cx));
  const int h = e.dc.GetTextExtent(lines[0]).cy;
  const int x = right - widest;
  e.dc.TextOut(x, base - 2 * h - rmsGap, lines[3]);
  e.dc.TextOut(x, base - h - 1, lines[2]);
  e.dc.TextOut(x, base, lines[1]);
  e.dc.TextOut(x, base + h + 1, lines[0]);
}

void expectSamePicture(const Canvas& got, const Canvas& want, int width, int height) {
  int differ = 0;
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y)
      if (got.at(x, y) != want.at(x, y)) ++differ;
  EXPECT_EQ(differ, 0);
}

TEST(MEGDrawOverlayTexts, OneGroupShowsTheShortenedNameAndTheStatisticsWithTheirUnit) {
  struct Case {
    int type;
    const char* unit;
  };
  // MEG channels give "fT"; a dataset of EEG channels only falls through to "uV".
  for (const Case& k : {Case{100, "fT"}, Case{302, "uV"}}) {
    SCOPED_TRACE(k.unit);
    Named s({"A0", "A1"}, 100, [](int c, INT64 n) { return c == 0 ? 10.0 + static_cast<double>(n % 3) : -30.0; });
    for (int i = 0; i < 2; ++i) s.a.channel(i)->setChannelType(k.type);
    s.a.data->setSelect(10, 60);
    s.a.data->setSessionName("ABCDEFGHIJKLMNOPQRST");
    s.d.showChannelName = 1;
    s.d.showDataValues = 1;
    s.d.baseLineY = 150;
    Canvas c(400, 300);
    const CRect r(60, 0, 400, 300);
    EXPECT_EQ(s.d.drawOverlaySlct(&c.dc, r), 1);

    Canvas e(400, 300);
    e.dc.SelectObject(&s.d.font);
    Stats v;
    ASSERT_EQ(s.a.data->getMeasurementResults(v.min, v.mean, v.max, v.rms, true, 1, k.type == 100 ? 0 : 1), 2);
    expectedBlock(e, s.d, 400, 150, v, k.unit, "Mea%0.1f %s", 1);
    CString name("ABCDEFGHIJKLMNOPQRST");
    const CSize size = e.dc.GetTextExtent(name);
    const int keep = 2 * (size.cx / 20);
    ASSERT_LT(keep, 20);
    e.dc.TextOut(20, 150 - size.cy / 2, name.Right(keep));
    expectSamePicture(c, e, 400, 300);
    // The text settings of the DC are its own again.
    EXPECT_EQ(c.dc.GetTextColor(), kBlack);
  }
}

// Magnetometers (fT) and planar gradiometers (fT/cm) of one group are measured apart, each
// block named by its unit: the first unit's block at the right edge, the next one left of it;
// at the cursor the values of the channels there, over a range their statistics over it.
TEST(MEGDrawOverlayTexts, ChannelsOfTwoUnitsGetABlockEach) {
  // A0 and A1 are magnetometers of 10 and 30 fT, B0 and B1 gradiometers of 2 and 4 fT/cm;
  // sample 50 of each is 3 times as large.
  Named s({"A0", "B0", "A1", "B1"}, 100, [](int c, INT64 k) {
    const double v[4] = {10.0, 2.0, 30.0, 4.0};
    return v[c] * (k == 50 ? 3.0 : 1.0);
  });
  for (int i : {1, 3}) s.a.channel(i)->setUnit(0.0, CString("fT/cm"));
  s.d.showDataValues = 1;
  s.d.baseLineY = 150;
  struct Case {
    const char* what;
    INT64 first, last;
    int showPeak;
    Stats fT, fTcm;
  } cases[] = {
      {"at the cursor", 20, 20, 0, {10, 20, 30, std::sqrt(500.0)}, {2, 3, 4, std::sqrt(10.0)}},
      // The smallest minimum, the mean of the means, the largest maximum and the largest RMS.
      {"over a range", 49, 51, 1, {10, 100.0 / 3.0, 90, std::sqrt(3300.0)}, {2, 5, 12, std::sqrt(176.0 / 3.0)}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    s.a.data->setSelect(k.first, k.last);
    s.d.showPeak = k.showPeak;
    Canvas c(400, 300);
    const CRect r(60, 0, 400, 300);
    EXPECT_EQ(s.d.drawOverlaySlct(&c.dc, r), 1);

    Canvas e(400, 300);
    e.dc.SelectObject(&s.d.font);
    expectedBlock(e, s.d, 400, 150, k.fT, "fT", "Mea%0.1f %s", 1);
    int width = 0;
    CString lines[4];
    lines[0].Format("Min%0.1f fT", k.fT.min);
    lines[1].Format("Mea%0.1f fT", k.fT.mean);
    lines[2].Format("Max%0.1f fT", k.fT.max);
    lines[3].Format("RMS%0.1f fT", k.fT.rms);
    for (const CString& l : lines) width = std::max(width, static_cast<int>(e.dc.GetTextExtent(l).cx));
    const int gap = e.dc.GetTextExtent(CString("M")).cx;
    expectedBlock(e, s.d, 400 - width - gap, 150, k.fTcm, "fT/cm", "Mea%0.1f %s", 1);
    expectSamePicture(c, e, 400, 300);
  }
}

TEST(MEGDrawOverlayTexts, GroupLabelsAndBlocksStandAtTheGroupBaselines) {
  Named s({"MLF1", "MLC1", "MRF1", "MRP1", "MRO1"}, 100,
          [](int c, INT64 n) { return 5.0 * (c + 1) + static_cast<double>(n % 4); });
  s.a.data->setSelect(0, 80);
  s.d.showChannelName = 1;
  s.d.showDataValues = 1;
  s.d.overlayType = 2;
  Canvas c(500, 800);
  const CRect r(80, 0, 500, 800);
  s.d.drawOverlaySlct(&c.dc, r);

  Canvas e(500, 800);
  e.dc.SelectObject(&s.d.font);
  const char* labels[4] = {"Left Front", "Left Back", "Right Front", "Right Back"};
  const char* words[4][2] = {{"LF", "LC"}, {"LP", "LO"}, {"RF", "RC"}, {"RP", "RO"}};
  const int gaps[4] = {2, 2, 1, 2};
  for (int g = 0; g < 4; ++g) {
    const int base = 100 + 200 * g;
    e.dc.TextOut(40, base - 16, CString(labels[g]));
    Stats a, b;
    const int na = s.a.data->getMeasurementResultsSN(words[g][0], a.min, a.mean, a.max, a.rms, true, 1, 0);
    const int nb = s.a.data->getMeasurementResultsSN(words[g][1], b.min, b.mean, b.max, b.rms, true, 1, 0);
    Stats v = na > 0 ? a : b;
    if (na > 0 && nb > 0)
      v = Stats{std::min(a.min, b.min), (a.mean + b.mean) * 0.5, std::max(a.max, b.max), std::max(a.rms, b.rms)};
    // The left back region has no channel: no block.
    if (na + nb > 0) expectedBlock(e, s.d, 500, base, v, "fT", "Mea%0.1f %s", gaps[g]);
  }
  expectSamePicture(c, e, 500, 800);
}

}  // namespace
