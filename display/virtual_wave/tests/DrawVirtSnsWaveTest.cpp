// The virtual wave drawer drawn into memory pictures: rows, baselines and traces of the column
// layout at exact pixels and colours, the grid, the selection band and cursor with their
// latency texts, markers, the band overlays with their labels and value blocks, the bins, the
// movie sweep, the passes, navigation and mouse mapping, and settings that cannot be drawn.
#include "display/virtual_wave/tests/DrawVirtSnsWaveFixture.h"

#include "afx/Archive.h"
#include "core/markers/MarkerData.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <cmath>

using testsupport::MessageBoxRecorder;
using wavetest::Canvas;
using wavetest::channelColour;
using wavetest::colourOf;
using wavetest::kWhite;
using wavetest::textAt;
using wavetest::Waves;

namespace {

constexpr COLORREF kBaseLine = RGB(255, 125, 44);
constexpr COLORREF kGridMinor = RGB(80, 116, 248);
constexpr COLORREF kGridMajor = RGB(40, 116, 248);

int yOf(INT64 baseline, double v, double g) { return static_cast<int>(static_cast<double>(baseline) - v * g); }

double wiggle(int c, INT64 i) { return static_cast<double>((i * 37 + c * 11) % 23) - 11.0; }

}  // namespace

// 10 shown channels in 3 columns take 4 rows per column, filled 4, 4 and 2: each baseline in
// the baseline colour from the wave area's left to its end, nothing where a row is empty.
TEST(DrawVirtSnsWaveColumns, TenChannelsInThreeColumnsFillRowsFourFourTwo) {
  Waves w(10, 100);
  w.d.columnCount = 3;
  w.d.drawDataValue = 0;
  Canvas c(600, 400);
  const RECT r{0, 0, 600, 400};
  ASSERT_EQ(w.d._calculateColumnBlockH(&c.dc, r), 1);
  EXPECT_EQ(w.d.rowsPerColumn, 4);
  EXPECT_EQ(w.d.rowHeight, (400 - 20 - 20) / 5);
  EXPECT_EQ(w.d.columnWidth, 600 / 3 - 40 - 6);
  ASSERT_EQ(w.d._drawColumnChannelBaseLine(&c.dc, r), 1);
  for (int k = 0; k < 3; ++k)
    for (int row = 0; row < 4; ++row) {
      const int y = 20 + (row + 1) * w.d.rowHeight;
      const int x0 = k * (40 + w.d.columnWidth + 6) + 40, x1 = x0 + w.d.columnWidth;
      const bool filled = k * 4 + row < 10;
      EXPECT_EQ(c.rowAll(y, x0, x1, kBaseLine), filled) << k << " " << row;
      EXPECT_TRUE(c.rowAll(y - 1, x0, x1, kWhite));
      EXPECT_TRUE(c.rowAll(y + 1, x0, x1, kWhite));
      if (!filled) EXPECT_TRUE(c.rowAll(y, x0, x1, kWhite));
    }
}

// The rows are limited by the shown count and the maximum, and a window too small for them
// says so and draws with one-pixel rows.
TEST(DrawVirtSnsWaveColumns, RowLimitsAndSmallWindow) {
  {
    Waves w(400, 10);
    w.d.columnCount = 1;
    Canvas c(300, 2000);
    ASSERT_EQ(w.d._calculateColumnBlockH(&c.dc, RECT{0, 0, 300, 2000}), 1);
    EXPECT_EQ(w.d.shownWaveCount, 400);
    EXPECT_EQ(w.d.rowsPerColumn, 300);
  }
  {
    Waves w(300, 10);
    MessageBoxRecorder boxes;
    Canvas c(100, 200);
    ASSERT_EQ(w.d._calculateColumnBlockH(&c.dc, RECT{0, 0, 100, 200}), 1);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Too many channels for a small window!"));
    EXPECT_EQ(w.d.rowHeight, 1);
  }
}

// The 301st shown channel gets no row and no trace.
TEST(DrawVirtSnsWaveColumns, ChannelsPastTheMaximumAreNotDrawn) {
  Waves w(4, 50, [](int, INT64) { return 5.0; });
  w.d.maxShownWaves = 3;
  w.d.drawChannelName = w.d.drawDataValue = w.d.drawBaseLine = 0;
  w.d.highlightCurrent = 0;
  Canvas c(300, 300);
  RECT r{0, 0, 300, 300};
  ASSERT_EQ(w.d.drawOptmMain(&c.dc, r, &w.list), 1);
  EXPECT_EQ(w.d.rowsPerColumn, 3);
  for (int ch = 0; ch < 4; ++ch) {
    bool found = false;
    for (int x = 40; x < 90 && !found; ++x) found = c.columnHas(x, 0, 300, channelColour(ch));
    EXPECT_EQ(found, ch < 3) << ch;
  }
}

// Trace vertices stand at x = begin offset x scale + wave start and y = baseline - v g, in the
// channel's own pen: one point per sample at 0.5 and 1 pixel per sample, one min/max stroke per
// 10 samples at 0.1; the value column keeps 40 pixels at the right of each column.
TEST(DrawVirtSnsWaveColumns, TraceVerticesAtExactPixels) {
  struct Case {
    double scale;
    INT64 begin;
    int values;
  };
  for (const Case k : {Case{1.0, 0, 1}, Case{0.5, 7, 0}, Case{0.1, 30, 1}}) {
    Waves w(3, 2000, wiggle);
    w.set->amplitudeScale = 2.0;
    w.d.pixelsPerSample = k.scale;
    w.d.drawBeginSample = k.begin;
    w.d.drawChannelName = w.d.drawBaseLine = 0;
    w.d.drawDataValue = k.values;
    w.d.highlightCurrent = 0;
    Canvas c(700, 400);
    RECT r{0, 0, 700, 400};
    ASSERT_EQ(w.d.draw(&c.dc, r, &w.list), 1);
    const INT64 xStart = 40, xEnd = 40 + w.d.columnWidth - (k.values ? 40 : 0);
    EXPECT_EQ(w.d.valueWidth, k.values ? 40 : 0);
    for (int ch = 0; ch < 3; ++ch) {
      const INT64 base = 20 + (ch + 1) * w.d.rowHeight;
      std::vector<POINT> expected;
      const double* v = w.channel(ch).getDataWave();
      if (k.scale > 0.2) {
        for (INT64 i = k.begin; i < 2000; ++i) {
          const INT64 x = static_cast<INT64>((i - k.begin) * k.scale + xStart);
          if (x > xEnd) break;
          expected.push_back(POINT{static_cast<LONG>(x), yOf(base, v[i], 2.0)});
        }
      } else {
        for (INT64 j = k.begin; j < 2000 - 10; j += 10) {
          const INT64 x = static_cast<INT64>((j + 10 - k.begin) * k.scale + xStart);
          if (x > xEnd) break;
          const double lo = *std::min_element(v + j, v + j + 10), hi = *std::max_element(v + j, v + j + 10);
          expected.push_back(POINT{static_cast<LONG>(x), yOf(base, lo, 2.0)});
          expected.push_back(POINT{static_cast<LONG>(x), yOf(base, hi, 2.0)});
        }
      }
      ASSERT_GT(expected.size(), 20u);
      expected.pop_back();  // the last point of a line is not drawn
      for (const POINT& p : expected)
        ASSERT_EQ(c.at(p.x, p.y), channelColour(ch)) << k.scale << " " << ch << " " << p.x << "," << p.y;
      // Nothing of the trace right of the wave area.
      EXPECT_FALSE(c.columnHas(static_cast<int>(xEnd) + 2, 0, 400, channelColour(ch)));
    }
  }
}

// Names at their row in the text colour with the current one red; values at the selection
// start in the value column, the current one red.
TEST(DrawVirtSnsWaveColumns, NamesAndValuesWithTheCurrentInRed) {
  Waves w(3, 100, [](int c, INT64 i) { return 100.0 * (c + 1) + static_cast<double>(i); });
  w.set->current = 1;
  w.set->setSelect(5, 9);
  w.d.columnCount = 1;
  Canvas c(500, 400);
  const RECT r{0, 0, 500, 400};
  ASSERT_EQ(w.d._calculateColumnBlockH(&c.dc, r), 1);
  ASSERT_EQ(w.d._drawColumnChannelName(&c.dc, r), 1);
  ASSERT_EQ(w.d._drawColumnDataValues(&c.dc, r), 1);
  for (int ch = 0; ch < 3; ++ch) {
    const int y = 20 + (ch + 1) * w.d.rowHeight;
    const COLORREF colour = ch == 1 ? RGB(255, 0, 0) : RGB(0, 0, 0);
    CString name, value;
    name.Format("V%d", ch);
    value.Format("%0.0f ", 100.0 * (ch + 1) + 5.0);
    EXPECT_TRUE(textAt(c, w.d, name, 0, y, colour)) << ch;
    EXPECT_TRUE(textAt(c, w.d, value, 40 + w.d.columnWidth - 40 + 6, y, colour)) << ch;
  }
}

// With the defaults a 250-pixel grid has 13 vertical lines, 20 pixels apart; those at 100 and
// 200 solid in the major colour, the others dotted in the minor colour.
TEST(DrawVirtSnsWaveBackground, GridOf250PixelsHasThirteenLines) {
  Waves w(1, 10);
  w.d.drawTimeGrid = 1;
  Canvas c(300, 60);
  ASSERT_EQ(w.d.drawGridLinesXTim(&c.dc, RECT{0, 0, 250, 50}), 1);
  int lines = 0;
  for (int x = 0; x < 300; ++x) {
    const bool inked = !c.columnAll(x, 0, 60, kWhite);
    lines += inked;
    EXPECT_EQ(inked, x < 250 && x % 20 == 0) << x;
    if (!inked) continue;
    if (x == 100 || x == 200) {
      EXPECT_TRUE(c.columnAll(x, 0, 49, kGridMajor)) << x;
    } else {
      EXPECT_TRUE(c.columnHas(x, 0, 49, kGridMinor)) << x;
      EXPECT_TRUE(c.columnHas(x, 0, 49, kWhite)) << x;
    }
  }
  EXPECT_EQ(lines, 13);
  // Without the flag nothing is drawn; a zero step (as a damaged file can hold) still ends.
  w.d.drawTimeGrid = 0;
  EXPECT_EQ(w.d.drawGridLinesXTim(&c.dc, RECT{0, 0, 250, 50}), 0);
  w.d.drawAmplitudeGrid = 1;
  w.d.gridStep = 0;
  EXPECT_EQ(w.d.drawGridLinesYAmp(&c.dc, RECT{0, 0, 250, 50}), 1);
  EXPECT_EQ(w.d.gridStep, 1);
}

// A range selection inverts its band (255 - c) over the rectangle's height with its latency
// text centred in it; in ms below one second, in s from one second on.
TEST(DrawVirtSnsWaveBackground, SelectionBandIsInvertedWithItsLatencies) {
  struct Case {
    INT64 from, to;
    double scale;
    const char* text;
  };
  for (const Case k : {Case{200, 500, 1.0, "200.0->500.0 (300.0)ms"}, Case{500, 1700, 0.5, "0.5->1.7 (1.2)s"}}) {
    Waves w(1, 2000);
    w.set->current = 0;
    w.set->setSelect(k.from, k.to);
    w.d.pixelsPerSample = k.scale;
    const COLORREF under = RGB(10, 20, 30);
    Canvas c(1200, 100, under);
    const RECT r{100, 0, 1100, 100};
    ASSERT_EQ(w.d.drawSelectLineTime(&c.dc, r), 1);
    const int x1 = 100 + static_cast<int>(k.from * k.scale), x2 = 100 + static_cast<int>(k.to * k.scale);
    EXPECT_EQ(w.d.selectX1, x1);
    EXPECT_EQ(w.d.selectX2, x2);
    // The same text written and inverted in a reference picture.
    Canvas e(1200, 100, under);
    e.dc.SelectObject(&w.d.font);
    e.dc.SetTextColor(w.d.textColor);
    e.dc.SetBkColor(w.d.textBackColor);
    const CString text(k.text);
    const CSize size = e.dc.GetTextExtent(text);
    e.dc.TextOut(x1 + (x2 - static_cast<int>(size.cx) - x1) / 2, 0, text);
    e.dc.BitBlt(x1, 0, x2 - x1, 100, nullptr, 0, 0, DSTINVERT);
    EXPECT_TRUE(c.same(e, 0, 0, 1200, 100)) << k.text;
    EXPECT_EQ(c.at(x1, 90), RGB(245, 235, 225));
    EXPECT_EQ(c.at(x2 - 1, 90), RGB(245, 235, 225));
    EXPECT_EQ(c.at(x1 - 1, 90), under);
    EXPECT_EQ(c.at(x2, 90), under);
  }
}

// A point selection is a cursor line in the baseline colour with its latency; left of the
// view it stands on the left edge, right of it on the right edge.
TEST(DrawVirtSnsWaveBackground, CursorStaysOnTheEdgesOutsideTheView) {
  struct Case {
    INT64 sample, begin;
    int x;
    const char* text;
  };
  for (const Case k : {Case{10, 100, 50, "10.0ms"}, Case{900, 0, 550, "900.0ms"}, Case{250, 100, 200, "250.0ms"}}) {
    Waves w(1, 2000);
    w.set->current = 0;
    w.set->setSelect(k.sample, k.sample);
    w.d.drawBeginSample = k.begin;
    Canvas c(600, 100);
    ASSERT_EQ(w.d.drawSelectLineTime(&c.dc, RECT{50, 0, 550, 100}), 1);
    EXPECT_EQ(w.d.selectX1, k.x);
    EXPECT_EQ(w.d.selectX2, k.x);
    EXPECT_TRUE(c.columnAll(k.x, 30, 99, kBaseLine)) << k.text;
    const CString text(k.text);
    EXPECT_TRUE(textAt(c, w.d, text, k.x - static_cast<int>(wavetest::extent(w.d, text).cx) / 2, 0, 0)) << k.text;
  }
  // The cursor's latency is the wave set's own time axis, also when it differs from the
  // dataset's and the channel starts later in its trial.
  {
    Waves w(1, 2000);
    w.set->current = 0;
    w.set->startTime = 0.5;
    w.channel(0).sampleOffset = 40;
    w.set->setSelect(250, 250);
    Canvas c(600, 100);
    ASSERT_EQ(w.d.drawSelectLineTime(&c.dc, RECT{0, 0, 600, 100}), 1);
    const CString text("750.0ms");
    EXPECT_TRUE(textAt(c, w.d, text, 250 - static_cast<int>(wavetest::extent(w.d, text).cx) / 2, 0, 0));
  }
  Waves none(1, 10);
  Canvas c(100, 100);
  EXPECT_EQ(none.d.drawSelectLineTime(&c.dc, RECT{0, 0, 100, 100}), 0);  // no current channel
}

// Markers of the visible samples are lines in their class colour labelled "name sample"; one
// sample past the last visible one is not drawn; a set without classes draws none.
TEST(DrawVirtSnsWaveBackground, MarkersInTheVisibleSamples) {
  Waves w(1, 1000);
  Canvas c(400, 100);
  const RECT r{0, 0, 200, 100};
  EXPECT_EQ(w.d.drawMarksLine(&c.dc, r), 0);
  const COLORREF colour = RGB(200, 30, 90);
  w.set->markerManagers[0].newMegMarkerqv(CString("Stim"), colour);
  CMarkerDataqv* cls = w.set->markerManagers[0].getMarker(0, false);
  ASSERT_NE(cls, nullptr);
  w.d.drawBeginSample = 100;
  for (INT64 s : {150, 300, 301}) cls->addClassifyTrial(0, 0, s, s, 1000.0, 0.0);
  ASSERT_EQ(w.d.drawMarksLine(&c.dc, r), 1);
  EXPECT_TRUE(c.columnAll(50, 40, 99, colour));
  EXPECT_TRUE(c.columnAll(200, 40, 99, colour));  // 300 is the last visible sample
  EXPECT_TRUE(c.columnAll(201, 40, 99, kWhite));  // 301 is not drawn
  const CString label("Stim 150");
  const CSize size = wavetest::extent(w.d, label);
  EXPECT_TRUE(textAt(c, w.d, label, 50 - static_cast<int>(size.cx) / 2, static_cast<int>(size.cy) / 2, 0));
}

// Four bands, each one head group: its channel's trace on its baseline, its label and a value
// block of the same group in the set's unit; without values the labels stay.
TEST(DrawVirtSnsWaveOverlay, FourBandsKeepWavesLabelsAndValuesOfOneGroup) {
  for (int values : {1, 0}) {
    // Channel c is -10 (c + 1) everywhere; c 0 left front, 1 left back, 2 right front, 3 right back.
    Waves w(4, 200, [](int c, INT64) { return -10.0 * (c + 1); });
    w.locate(0, 1, -1);
    w.locate(1, 1, 1);
    w.locate(2, -1, -1);
    w.locate(3, -1, 1);
    w.set->setSelect(20, 20);
    w.d.overlayType = 2;
    w.d.drawDataValue = values;
    Canvas c(700, 400);
    const RECT r{40, 0, 700, 400};
    ASSERT_EQ(w.d.drawOverlayMain(&c.dc, r), 1);
    ASSERT_EQ(w.d.drawOverlaySlct(&c.dc, r), 1);
    const char* labels[4] = {"Left Front", "Left Back", "Right Front", "Right Back"};
    const double at[4] = {0.125, 0.375, 0.625, 0.875};
    for (int b = 0; b < 4; ++b) {
      const int y = static_cast<int>(400 * at[b]);
      const double v = -10.0 * (b + 1);
      // The trace of channel b on band b, in the shared wave pen.
      EXPECT_TRUE(c.rowAll(yOf(y, v, 1.0), 41, 230, RGB(0, 0, 0))) << b;
      EXPECT_TRUE(textAt(c, w.d, CString(labels[b]), 0, y - 16, 0)) << b;
      CString block[4];
      block[0].Format("RMS%0.1f u", std::fabs(v));
      block[1].Format("Max%0.1f u", v);
      block[2].Format("Mea%0.1f u", v);
      block[3].Format("Min%0.1f u", v);
      int widest = 0, cy = 0;
      for (const CString& t : block) {
        widest = std::max(widest, static_cast<int>(wavetest::extent(w.d, t).cx));
        cy = std::max(cy, static_cast<int>(wavetest::extent(w.d, t).cy));
      }
      const int ys[4] = {y - 2 * cy - 2, y - cy - 1, y, y + cy + 1};
      for (int i = 0; i < 4; ++i) EXPECT_EQ(textAt(c, w.d, block[i], 700 - widest, ys[i], 0), values == 1) << b << i;
      // Right of the waves: only the four band baselines of the split layer, no value text.
      if (!values)
        for (int yy = 0; yy < 400; ++yy)
          EXPECT_EQ(c.at(690, yy), yy % 100 == 50 ? colourOf(w.d.penOutline) : kWhite) << yy;
    }
  }
}

// The end of the view: the set's longest channel in the one plot, the last drawn channel's
// samples in the group plots.
TEST(DrawVirtSnsWaveOverlay, TheEndSampleIsBoundedByTheChannelsThePlotDraws) {
  Waves w(2, 100, [](int, INT64) { return 5.0; });
  auto* shorter = new CVirtChnlWaveqv;
  std::vector<double> v(40, 5.0);
  shorter->addData(40, v.data());
  w.set->Add(shorter);
  w.locate(0, 1, 0);
  w.locate(1, 1, 0);
  w.locate(2, -1, 0);
  w.d.drawDataValue = w.d.drawChannelName = 0;
  const RECT r{40, 0, 400, 400};
  const struct {
    int type;
    INT64 end;
  } cases[] = {{0, 100}, {1, 40}};
  for (const auto& k : cases) {
    Canvas c(400, 400);
    w.d.overlayType = k.type;
    ASSERT_EQ(w.d.drawOverlay(&c.dc, r), 1) << k.type;
    EXPECT_EQ(w.d.drawEndSample, k.end) << k.type;
  }
}

// Two bands: the upper holds the positive-x group, the lower the negative-x one; a channel at
// x = 0 belongs to the upper band, once; a channel without a location is not drawn.
TEST(DrawVirtSnsWaveOverlay, TwoBandsByOneSideRule) {
  Waves w(3, 100, [](int c, INT64) { return 20.0 + 10.0 * c; });
  w.locate(0, 0, 0);
  w.locate(1, -1, 0);
  w.d.overlayType = 1;
  w.d.drawDataValue = w.d.drawChannelName = 0;
  Canvas c(400, 400);
  const RECT r{40, 0, 400, 400};
  ASSERT_EQ(w.d.drawOverlay(&c.dc, r), 1);
  EXPECT_TRUE(c.rowAll(100 - 20, 41, 130, colourOf(w.d.penGroup1)));
  EXPECT_FALSE(c.rowAll(300 - 20, 41, 130, colourOf(w.d.penGroup1)));
  EXPECT_TRUE(c.rowAll(300 - 30, 41, 130, colourOf(w.d.penWave)));  // a band without its own pen
  EXPECT_TRUE(c.rowAll(100 - 40, 41, 130, kWhite));                 // no location, no trace
  EXPECT_TRUE(c.rowAll(300 - 40, 41, 130, kWhite));
}

// The one plot: per sample up to 4 samples per pixel, per stroke above; the value block in the
// set's unit and no femtotesla.
TEST(DrawVirtSnsWaveOverlay, OnePlotValuesInTheSetsUnit) {
  Waves w(2, 100, [](int c, INT64) { return c ? 7.0 : 3.0; });
  w.set->setSelect(10, 10);
  w.d.baseLineY = 200;
  w.d.drawChannelName = 0;
  Canvas c(500, 400);
  const RECT r{40, 0, 500, 400};
  ASSERT_EQ(w.d.drawOverlay(&c.dc, r), 1);
  EXPECT_EQ(w.d.samplesPerPixel, 1);
  EXPECT_TRUE(c.rowAll(197, 41, 130, 0));
  EXPECT_TRUE(c.rowAll(193, 41, 130, 0));
  CString mean;
  mean.Format("%0.1f u", 5.0);
  int wmax = 0;
  for (const char* t : {"7.6 u", "7.0 u", "5.0 u", "3.0 u"})
    wmax = std::max(wmax, static_cast<int>(wavetest::extent(w.d, CString(t)).cx));
  EXPECT_TRUE(textAt(c, w.d, mean, 500 - wmax, 200, 0));
  EXPECT_EQ(w.d.drawEndSample, 100);
}

// The one plot draws a point per sample up to 4 samples a pixel and a min/max stroke per
// 1 / scale samples above, in the one pass and in the main pass alike.
TEST(DrawVirtSnsWaveOverlay, OnePlotPerSampleUpToFourSamplesAPixel) {
  for (const double scale : {0.25, 0.1}) {
    for (int split : {0, 1}) {
      Waves w(1, 3000, wiggle);
      w.d.pixelsPerSample = scale;
      w.d.baseLineY = 150;
      w.d.drawChannelName = w.d.drawDataValue = 0;
      Canvas c(420, 300);
      const RECT r{40, 0, 400, 300};
      ASSERT_EQ(split ? w.d.drawOverlayMain(&c.dc, r) : w.d.drawOverlay(&c.dc, r), 1);
      const double* v = w.channel(0).getDataWave();
      std::vector<POINT> expected;
      const INT64 s = static_cast<INT64>(1.0 / scale);
      if (s <= 4) {
        for (INT64 i = 0; 40 + static_cast<INT64>(i * scale) <= 400; ++i)
          expected.push_back(POINT{static_cast<LONG>(40 + static_cast<INT64>(i * scale)), yOf(150, v[i], 1.0)});
      } else {
        for (INT64 j = 0; j < 3000 - s && 40 + static_cast<INT64>((j + s) * scale) <= 400; j += s) {
          const LONG x = static_cast<LONG>(40 + static_cast<INT64>((j + s) * scale));
          expected.push_back(POINT{x, yOf(150, *std::min_element(v + j, v + j + s), 1.0)});
          expected.push_back(POINT{x, yOf(150, *std::max_element(v + j, v + j + s), 1.0)});
        }
      }
      expected.pop_back();
      for (const POINT& p : expected) ASSERT_EQ(c.at(p.x, p.y), RGB(0, 0, 0)) << scale << " " << split << " " << p.x;
      EXPECT_EQ(w.d.viewSampleCount, static_cast<INT64>(360 / scale));
    }
  }
}

// The bins of every shown channel are built before painting, hold each bin's minimum and
// maximum, are not rebuilt while valid, and draw one stroke per pixel from the wave start.
TEST(DrawVirtSnsWaveBins, BuiltOnceAndDrawnPerPixel) {
  Waves w(6, 5000, wiggle);
  w.d.pixelsPerSample = 0.1;
  ASSERT_EQ(w.d.checkInitBuf4FastDrawE(0), 1);
  for (int ch = 0; ch < 6; ++ch) {
    const SHOW_SHRINK_DATAF* b = w.channel(ch).showShrink;
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(w.channel(ch).isReady4FastBufDraw(0.1));
    ASSERT_EQ(b->binCount, 500);
    const double* v = w.channel(ch).getDataWave();
    for (INT64 j = 0; j < b->binCount; ++j) {
      ASSERT_EQ(b->binMin[j], static_cast<float>(*std::min_element(v + 10 * j, v + 10 * j + 10)));
      ASSERT_EQ(b->binMax[j], static_cast<float>(*std::max_element(v + 10 * j, v + 10 * j + 10)));
    }
  }
  // Valid bins are kept (a marked value survives); force rebuilds them.
  w.channel(2).showShrink->binMax[3] = 999.0f;
  ASSERT_EQ(w.d.checkInitBuf4FastDrawE(0), 1);
  EXPECT_EQ(w.channel(2).showShrink->binMax[3], 999.0f);
  ASSERT_EQ(w.d.checkInitBuf4FastDrawE(1), 1);
  EXPECT_NE(w.channel(2).showShrink->binMax[3], 999.0f);

  w.d.fastBufferDraw = 1;
  w.d.drawBeginSample = 200;
  w.d.drawChannelName = w.d.drawDataValue = w.d.drawBaseLine = 0;
  w.set->amplitudeScale = 2.0;
  Canvas c(600, 700);
  RECT r{0, 0, 600, 700};
  ASSERT_EQ(w.d.drawOptmMain(&c.dc, r, &w.list), 1);
  EXPECT_EQ(w.d.fastBufferDraw, 1);
  for (int ch = 0; ch < 6; ++ch) {
    const SHOW_SHRINK_DATAF* b = w.channel(ch).showShrink;
    const float base = static_cast<float>(20 + (ch + 1) * w.d.rowHeight);
    for (INT64 j = 20; j < 200; ++j) {
      const int x = static_cast<int>(40 + (j - 20));
      ASSERT_EQ(c.at(x, static_cast<int>(base - 2.0f * b->binMin[j])), channelColour(ch)) << ch << " " << j;
      ASSERT_EQ(c.at(x, static_cast<int>(base - 2.0f * b->binMax[j])), channelColour(ch)) << ch << " " << j;
    }
  }
}

// Where bins cannot be built for the scale (fewer than five samples a bin), the main pass
// turns bin drawing off and still draws every trace, per stroke.
TEST(DrawVirtSnsWaveBins, UnbuildableBinsFallBackToStrokes) {
  Waves w(2, 2000, wiggle);
  w.d.pixelsPerSample = 0.22;
  w.d.fastBufferDraw = 1;
  w.d.drawChannelName = w.d.drawDataValue = w.d.drawBaseLine = 0;
  Canvas c(600, 300);
  RECT r{0, 0, 600, 300};
  ASSERT_EQ(w.d.drawOptmMain(&c.dc, r, &w.list), 1);
  EXPECT_EQ(w.d.fastBufferDraw, 0);
  for (int ch = 0; ch < 2; ++ch) {
    int inked = 0;
    for (int x = 41; x < 400; ++x) inked += c.columnHas(x, 0, 300, channelColour(ch));
    EXPECT_GT(inked, 300) << ch;
  }
}

// The sweep draws one sample per step at the sweep x; past the column's end it starts again at
// the left with the view one column width on, and at the end of the data it wraps to sample 0.
TEST(DrawVirtSnsWaveMovie, SweepRestartsAndWraps) {
  Waves w(2, 300, [](int c, INT64 i) { return static_cast<double>(i % 10) + 20.0 * c; });
  w.d.drawChannelName = w.d.drawDataValue = 0;
  Canvas c(300, 200);
  const RECT r{0, 0, 300, 200};
  ASSERT_EQ(w.d.initWaveFormMovie(&c.dc, r), 1);
  const int width = w.d.columnWidth;  // 300 - 40 - 6
  ASSERT_EQ(width, 254);
  for (int s = 0; s < width; ++s) ASSERT_EQ(w.d.drawWaveFormMovie(&c.dc, r), 40u);
  EXPECT_EQ(w.d.movieStep, width);
  // Sample 5 of channel 1 was drawn from (45, baseline - last y) towards (46, baseline - 25).
  const int base1 = 20 + 2 * w.d.rowHeight;
  EXPECT_EQ(c.at(45, base1 - 24), RGB(0, 0, 0));
  w.d.drawWaveFormMovie(&c.dc, r);
  EXPECT_EQ(w.d.movieStep, 1);
  EXPECT_EQ(w.d.drawBeginSample, width);
  // 254 + 46 reaches the 300 samples: the sweep wraps to the data's start.
  for (int s = 1; s < 46; ++s) w.d.drawWaveFormMovie(&c.dc, r);
  EXPECT_EQ(w.d.drawBeginSample, width);
  w.d.drawWaveFormMovie(&c.dc, r);
  EXPECT_EQ(w.d.drawBeginSample, 0);
  EXPECT_EQ(w.d.movieStep, 47);
}

// The column passes move the caller's rectangle to the left edge; the automatic column count
// follows the shown channels (1 per 90, 1 to 7).
TEST(DrawVirtSnsWavePasses, ColumnPassesAndAutomaticColumns) {
  {
    Waves w(2, 50);
    Canvas c(300, 300);
    RECT r{30, 0, 300, 300};
    ASSERT_EQ(w.d.draw(&c.dc, r, &w.list), 1);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(w.d.lastDrawRect.left, 30);
  }
  struct Case {
    int shown, columns;
  };
  for (const Case k : {Case{250, 2}, Case{50, 1}, Case{1000, 7}}) {
    Waves w(k.shown, 4);
    w.d.autoColumns = 1;
    MessageBoxRecorder boxes;
    Canvas c(400, 400);
    RECT r{0, 0, 400, 400};
    ASSERT_EQ(w.d.drawOptmMain(&c.dc, r, &w.list), 1);
    EXPECT_EQ(w.d.columnCount, k.columns) << k.shown;
    EXPECT_EQ(w.d.autoColumns, 0);
  }
  // Without a wave set the passes draw only the background and every drawing call answers 0.
  CDrawVirtSnsWaveqv unbound;
  Canvas c(50, 50);
  RECT r{0, 0, 50, 50};
  EXPECT_EQ(unbound.drawMarksLine(&c.dc, r), 0);
  EXPECT_EQ(unbound.drawOverlay(&c.dc, r), 0);
  EXPECT_EQ(unbound._calculateColumnBlockH(&c.dc, r), 0);
  EXPECT_EQ(unbound.drawColumnMain(&c.dc, r), 0);
  EXPECT_EQ(unbound.initWaveFormMovie(&c.dc, r), 0);
}

// A column's grids, markers and selection take the whole column width, also the 40 pixels the
// value text keeps at the right of the traces.
TEST(DrawVirtSnsWavePasses, ColumnSelectionSpansTheWholeColumnWidth) {
  Waves w(1, 2000);
  w.set->current = 0;
  w.set->setSelect(0, 1999);
  w.d.columnCount = 1;
  w.d.drawDataValue = 1;
  Canvas c(400, 200, kWhite);
  RECT r{0, 0, 400, 200};
  ASSERT_EQ(w.d.draw(&c.dc, r, &w.list), 1);
  ASSERT_EQ(w.d.valueWidth, 40);
  const int left = static_cast<int>(w.d.nameWidth), right = left + static_cast<int>(w.d.columnWidth);
  ASSERT_GT(w.d.columnWidth, 60);
  EXPECT_EQ(c.at(left + 1, 195), RGB(0, 0, 0));
  EXPECT_EQ(c.at(right - 20, 195), RGB(0, 0, 0)) << "inside the value text's width";
  EXPECT_EQ(c.at(right - 2, 195), RGB(0, 0, 0)) << "the band ends at the column's last pixel";
  EXPECT_EQ(c.at(right + 1, 195), kWhite);
}

// Settings that divide or step the drawing (a damaged or edited file can hold 0) are brought
// back into range before drawing, and a load brings them back too.
TEST(DrawVirtSnsWavePasses, UndrawableSettingsAreBroughtIntoRange) {
  CDrawVirtSnsWaveqv bad;
  bad.columnCount = 0;
  bad.pixelsPerSample = 0.0;
  bad.gridStep = 0;
  bad.maxShownWaves = 0;
  std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { bad.serializeqv(ar); });
  CDrawVirtSnsWaveqv back;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back.serializeqv(ar); }), 1);
  EXPECT_EQ(back.columnCount, 1);
  EXPECT_EQ(back.pixelsPerSample, 1.0);
  EXPECT_EQ(back.gridStep, 1);
  EXPECT_EQ(back.maxShownWaves, 1);

  Waves w(3, 100, wiggle);
  w.d.columnCount = 0;
  w.d.pixelsPerSample = std::nan("");
  w.d.gridStep = 0;
  w.d.drawTimeGrid = w.d.drawAmplitudeGrid = 1;
  for (int mode : {0, 1, 2}) {
    w.d.displayMode = mode;
    Canvas c(300, 300);
    RECT r{0, 0, 300, 300};
    EXPECT_EQ(w.d.draw(&c.dc, r, &w.list), 1);
    EXPECT_EQ(w.d.columnCount, 1);
    EXPECT_EQ(w.d.pixelsPerSample, 1.0);
  }
}

// Navigation: paging within the trial, fitting, and the view and selection centred on a
// latency.
TEST(DrawVirtSnsWaveOperation, PagingFittingAndCentring) {
  Waves w(1, 1000);
  w.d.viewSampleCount = 300;
  w.d.drawEndSample = 2000;
  EXPECT_EQ(w.d.setDrawNextPage(0), 999);
  EXPECT_EQ(w.d.drawBeginSample, 0);
  EXPECT_EQ(w.d.setDrawNextPage(1), 999);
  EXPECT_EQ(w.d.drawBeginSample, 999);
  EXPECT_EQ(w.d.drawEndSample, 1299);
  EXPECT_EQ(w.d.setDrawPreviousPage(1), 699);
  w.d.drawBeginSample = 100;
  EXPECT_EQ(w.d.setDrawPreviousPage(1), 0);
  EXPECT_EQ(w.d.setDrawDataCnt2ViewCnt(1), 350);
  EXPECT_EQ(w.d.setDrawDataPtCnt(900, 0), 750);
  EXPECT_EQ(w.d.setDrawDataPtCnt(10, 1), 0);

  w.d.columnCount = 3;
  ASSERT_EQ(w.d.autoFitView(RECT{0, 0, 500, 400}, &w.list, true, true), 1);
  EXPECT_EQ(w.d.pixelsPerSample, static_cast<double>(500.0f / 3000.0f));
  EXPECT_EQ(w.d.baseLineY, 200);

  w.d.displayMode = 0;
  w.d.pixelsPerSample = 1.0;
  w.d.lastDrawRect = CRect(0, 0, 440, 300);
  w.set->current = 0;
  w.set->setSelect(100, 140);
  EXPECT_EQ(w.d.setShowLatencyX(500.0), 500 - 200);
  INT64 s = 0, e = 0;
  w.set->getSelect(s, e);
  EXPECT_EQ(s, 480);
  EXPECT_EQ(e, 520);
}

// Mouse mapping: the overlay cursor is hit within 2 pixels; in columns a click in the wave
// area gives its sample and a click in a name area makes that row's channel current.
TEST(DrawVirtSnsWaveOperation, MouseHitsAndMapping) {
  Waves w(5, 400);
  w.set->current = 0;
  w.set->setSelect(60, 60);
  w.d.displayMode = 0;
  Canvas c(400, 300);
  RECT plot{40, 0, 400, 300};
  ASSERT_EQ(w.d.drawSelectLineTime(&c.dc, plot), 1);
  const INT64 x = w.d.selectX2;
  EXPECT_EQ(x, 100);
  EXPECT_EQ(w.d.isSelectLine(x + 1, plot), 1);
  EXPECT_EQ(w.d.isSelectLine(x + 3, plot), 0);
  int kind = 0;
  EXPECT_EQ(w.d.getSampleID4Mouse(&c.dc, POINT{90, 10}, RECT{0, 0, 400, 300}, kind), 50);
  EXPECT_EQ(kind, 1);

  w.d.displayMode = 1;
  w.d.drawBeginSample = 10;
  const RECT r{0, 0, 400, 300};
  ASSERT_EQ(w.d._calculateColumnBlockH(&c.dc, r), 1);
  kind = 0;
  EXPECT_EQ(w.d.getSampleID4Mouse(&c.dc, POINT{40 + 25, 50}, r, kind), 10 + 25);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(w.d.setMarkPt4Mouse(40 + 25, r), 10 + 25);
  EXPECT_EQ(w.d.setMarkPt4Mouse(400 - 2, r), 0);
  const int third = 20 + 3 * w.d.rowHeight + 3;  // just under the third row's baseline
  kind = 0;
  EXPECT_EQ(w.d.getSampleID4Mouse(&c.dc, POINT{5, third}, r, kind), 2);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(w.set->current, 2);
  // The selection in columns: a range is hit strictly inside, a point within 2 pixels.
  w.set->setSelect(20, 40);
  w.d.selectX1 = 50;
  w.d.selectX2 = 70;
  EXPECT_EQ(w.d.isSelectLine(40 + 15, r), 1);
  EXPECT_EQ(w.d.isSelectLine(40 + 30, r), 0);
}

// Small accessors: clamped column count and overlay type, begin-sample moves inside the data,
// the name column from the longest name, and nothing without a bound list.
TEST(DrawVirtSnsWaveState, AccessorsKeepTheirRanges) {
  Waves w(2, 5000);
  EXPECT_EQ(w.d.setDisplayColumn(0), 1);
  EXPECT_EQ(w.d.setDisplayColumn(9), 7);
  EXPECT_EQ(w.d.setOverlayType(5), 2);
  EXPECT_EQ(w.d.getOverlayType(), 3);
  EXPECT_EQ(w.d.setDrawBeginSampleIDX(10000), 4999);
  w.d.drawBeginSample = 10;
  w.d.pixelsPerSample = 4.0;
  EXPECT_EQ(w.d.addDrawBeginSampleIDXTime(1), 11);
  w.d.drawBeginSample = 0;
  EXPECT_EQ(w.d.addDrawBeginSampleIDXTime(-3), 0);
  EXPECT_EQ(w.d.getCurrentDrawChannelNo(), 2);
  w.channel(1).showName = CString("A rather long virtual channel name");
  Canvas c(10, 10);
  ASSERT_EQ(w.d.setChannelNameOffSet(&c.dc, RECT{0, 0, 100, 50}), 1);
  EXPECT_EQ(w.d.nameWidth, 25);
  {
    MessageBoxRecorder boxes;
    EXPECT_EQ(w.d.setDisplayMode(3), 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("Set wrong display mode!"));
  }
  CDrawVirtSnsWaveqv unbound;
  EXPECT_EQ(unbound.updateMEGData(), 0);
  EXPECT_EQ(unbound.setDrawBeginSampleIDX(5), 0);
  EXPECT_EQ(unbound.addDrawBeginSampleIDXTime(5), 0);
  EXPECT_EQ(unbound.getCurrentDrawChannelNo(), 0);
}

// The font chooser opens on the drawer's font and text colour; OK replaces both, cancel keeps
// them.
TEST(DrawVirtSnsWaveState, FontSetupReplacesFontAndColourOnOk) {
  CDrawVirtSnsWaveqv d;
  d.textColor = RGB(1, 2, 3);
  testsupport::FontDialogScript script;
  LOGFONT chosen{};
  chosen.lfHeight = -20;
  const char16_t face[] = u"Times New Roman";
  std::copy(std::begin(face), std::end(face), chosen.lfFaceName);
  script.cancel();
  script.choose(chosen, RGB(9, 8, 7));
  EXPECT_EQ(d.setupFont(), 0);
  EXPECT_EQ(d.textColor, RGB(1, 2, 3));
  EXPECT_EQ(d.setupFont(), 1);
  ASSERT_EQ(script.initialColors().size(), 2u);
  EXPECT_EQ(script.initialColors()[0], RGB(1, 2, 3));
  EXPECT_EQ(CString(script.initialFonts()[0].lfFaceName), CString("Arial"));
  EXPECT_EQ(d.textColor, RGB(9, 8, 7));
  LOGFONT now;
  d.font.GetLogFont(&now);
  EXPECT_EQ(now.lfHeight, -20);
  EXPECT_EQ(CString(now.lfFaceName), CString("Times New Roman"));
}
