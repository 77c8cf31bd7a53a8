// The wave sample plot: its layout, the axis and selection labels, the curve, baseline, inverted
// selection and legend as pixels of an off-screen image, and the mouse selection's limits.
#include "analysis/ai_disease_manager/StatOneWaveDisease.h"

#include "analysis/ai_disease_manager/KbMeWaveSample.h"

#include "afxui/DC.h"
#include "afxui/Dialog.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Gdi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct Canvas {
  Canvas(int w, int h) : width(w), height(h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, RGB(1, 2, 3));
  }
  int count(COLORREF c, CRect area) const {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) n += dc.GetPixel(x, y) == c;
    return n;
  }
  int notWhite(CRect area) const { return area.Width() * area.Height() - count(kWhite, area); }
  int width, height;
  CDC dc;
  CBitmap bitmap;
};

void take(CKbMeWaveSampleqv& s, const std::vector<double>& wave, double rate) {
  ASSERT_EQ(s.setdOneWave(wave.data(), 0, static_cast<INT64>(wave.size()) - 1, rate, nullptr, 1, CString("MEG"),
                          CString("MLC11"), 1, 3),
            1);
}

struct Labels {
  CString start, end, top, zero, bottom;
};
Labels labelsOf(const CStatOneWaveDiseaseqv& plot) {
  Labels l;
  plot.axisLabels(l.start, l.end, l.top, l.zero, l.bottom);
  return l;
}

TEST(StatOneWaveDisease, StartsWithItsDefaults) {
  CStatOneWaveDiseaseqv plot;
  EXPECT_EQ(plot.centreY, 20);
  EXPECT_EQ(plot.bottomY, 40);
  EXPECT_EQ(plot.leftX, 20);
  EXPECT_EQ(plot.legendX, 100);
  EXPECT_EQ(plot.plotWidth, 60);
  EXPECT_EQ(plot.selectStart, 0);
  EXPECT_EQ(plot.selectEnd, 1);
  EXPECT_EQ(plot.timeTicks, 10);
  EXPECT_EQ(plot.tickLength, 6);
  EXPECT_EQ(plot.background, kWhite);
  EXPECT_EQ(plot.item, nullptr);
}

TEST(StatOneWaveDisease, LayoutFollowsTheClientSize) {
  struct Case {
    int w, h;
    std::vector<double> wave;
    int centre, bottom, width, legend;
    double perSample, perUnit;
  };
  const Case cases[] = {
      {680, 400, std::vector<double>(600, 0.0), 200, 300, 400, 520, 400.0 / 600, 100.0},  // all zero: peak taken as 1
      {380, 300, {1, -4, 2, 0}, 150, 200, 200, 320, 50.0, 50.0 / 4},
      // A short client: the axis ends two pixels below the centre line.
      {200, 150, {0.5, -0.25}, 75, 77, 80, 200, 40.0, 2.0 / 0.5},
  };
  for (const Case& c : cases) {
    CKbMeWaveSampleqv item;
    take(item, c.wave, 1000.0);
    CStatOneWaveDiseaseqv plot;
    plot.item = &item;
    plot.firstSample = 5;
    ASSERT_EQ(plot.layoutPlot(c.w, c.h), 1) << c.w;
    EXPECT_EQ(plot.centreY, c.centre) << c.w;
    EXPECT_EQ(plot.bottomY, c.bottom) << c.w;
    EXPECT_EQ(plot.leftX, 100);
    EXPECT_EQ(plot.firstSample, 0);
    EXPECT_EQ(plot.plotWidth, c.width) << c.w;
    EXPECT_EQ(plot.legendX, c.legend) << c.w;
    EXPECT_DOUBLE_EQ(plot.pixelsPerSample, c.perSample) << c.w;
    EXPECT_DOUBLE_EQ(plot.pixelsPerUnit, c.perUnit) << c.w;
  }
}

TEST(StatOneWaveDisease, ANarrowClientLeavesNoPlotButNoBadNumbers) {
  CKbMeWaveSampleqv item;
  take(item, std::vector<double>(50, 1.0), 1000.0);
  CStatOneWaveDiseaseqv plot;
  plot.item = &item;
  ASSERT_EQ(plot.layoutPlot(80, 300), 1);  // plot width 0: no pixels per sample
  EXPECT_EQ(plot.plotWidth, 0);
  EXPECT_EQ(plot.sampleAt(400), 0);
  EXPECT_EQ(plot.lastVisibleSample(), 0);
  Labels l = labelsOf(plot);
  EXPECT_EQ(l.end, CString("0.000 ms"));
  Canvas canvas(80, 300);
  EXPECT_EQ(plot.drawPlot(&canvas.dc, 80, 300), 1);
}

TEST(StatOneWaveDisease, LayoutFailsWithoutSamples) {
  CStatOneWaveDiseaseqv plot;
  EXPECT_EQ(plot.layoutPlot(400, 300), 0);
  CKbMeWaveSampleqv empty;
  plot.item = &empty;
  EXPECT_EQ(plot.layoutPlot(400, 300), 0);
  EXPECT_EQ(plot.plotWidth, 60);  // untouched
}

TEST(StatOneWaveDisease, AxisLabelsPickTheirUnits) {
  struct Case {
    int points;
    double rate, peak;
    const char *start, *end, *top, *zero, *bottom;
  };
  const Case cases[] = {
      {600, 1000.0, 800.0, "0.000 ms", "600.000 ms", " 800.000 fT", " 0.000 fT", "-800.000 fT"},
      {600, 10.0, 2500.0, "0.000 s", "60.000 s", " 2.500 pT", " 0.000 pT", "-2.500 pT"},
      {1000, 1000.0, 1000.0, "0.000 s", "1.000 s", " 1000.000 fT", " 0.000 fT", "-1000.000 fT"},
      // A zero rate is raised to the smallest one, so the labels stay finite numbers.
      {10, 0.0, 1.0, "0.000 s", "10000000000000000.000 s", " 1.000 fT", " 0.000 fT", "-1.000 fT"},
  };
  for (const Case& c : cases) {
    std::vector<double> wave(c.points, 0.0);
    wave[c.points / 2] = -c.peak;
    CKbMeWaveSampleqv item;
    take(item, wave, c.rate);
    item.sampleRate = c.rate;
    CStatOneWaveDiseaseqv plot;
    plot.item = &item;
    ASSERT_EQ(plot.layoutPlot(680, 400), 1);
    const Labels l = labelsOf(plot);
    EXPECT_EQ(l.start, CString(c.start)) << c.points << " " << c.rate;
    EXPECT_EQ(l.end, CString(c.end)) << c.points << " " << c.rate;
    EXPECT_EQ(l.top, CString(c.top)) << c.peak;
    EXPECT_EQ(l.zero, CString(c.zero)) << c.peak;
    EXPECT_EQ(l.bottom, CString(c.bottom)) << c.peak;
  }
}

TEST(StatOneWaveDisease, SelectionTextSwitchesToSecondsWhenBothEndsPassOneSecond) {
  CKbMeWaveSampleqv item;
  take(item, std::vector<double>(3000, 1.0), 1000.0);
  CStatOneWaveDiseaseqv plot;
  plot.item = &item;
  const struct {
    INT64 start, end;
    const char* text;
  } cases[] = {{0, 1, "0.000->1.000 (1.000) ms"},
               {500, 1500, "500.000->1500.000 (1000.000) ms"},
               {1001, 2500, "1.001->2.500 (1.499) s"}};
  for (const auto& c : cases) {
    plot.selectStart = c.start, plot.selectEnd = c.end;
    EXPECT_EQ(plot.selectionText(), CString(c.text)) << c.start;
  }
}

TEST(StatOneWaveDisease, WithoutAnItemOnlyTheNoDataTextIsDrawn) {
  Canvas canvas(300, 200);
  CStatOneWaveDiseaseqv plot;
  ASSERT_EQ(plot.drawPlot(&canvas.dc, 300, 200), 1);
  const int text = canvas.count(kBlack, CRect(10, 10, 200, 40));
  EXPECT_GT(text, 20);
  // Nothing but background outside the text's box: no axes, no curve.
  EXPECT_EQ(canvas.count(kWhite, CRect(0, 40, 300, 200)), 300 * 160);
  EXPECT_EQ(canvas.count(kWhite, CRect(0, 0, 10, 200)), 10 * 200);
}

// A plot of width 680 x 400: centre 200, bottom 300, axis x 100 .. 500.
struct Drawn {
  explicit Drawn(const std::vector<double>& wave, double rate = 1000.0) : canvas(680, 400) {
    take(item, wave, rate);
    plot.item = &item;
    plot.relayout = 1;  // the drawing lays out first
    plot.selectStart = 0, plot.selectEnd = 0;
    EXPECT_EQ(plot.drawPlot(&canvas.dc, 680, 400), 1);
    EXPECT_EQ(plot.relayout, 0);
  }
  CKbMeWaveSampleqv item;
  CStatOneWaveDiseaseqv plot;
  Canvas canvas;
};

TEST(StatOneWaveDisease, AllZeroSampleLiesOnTheCentreLine) {
  Drawn d(std::vector<double>(600, 0.0));
  EXPECT_DOUBLE_EQ(d.plot.pixelsPerUnit, 100.0);
  // Between the axes and away from the ticks, the only dark row inside the plot is the centre.
  for (int y = 150; y < 293; ++y) {  // above the time axis's ticks
    const int dark = d.canvas.count(kBlack, CRect(110, y, 490, y + 1));
    if (y == 200) EXPECT_EQ(dark, 380);
    else EXPECT_EQ(dark, 0) << y;
  }
}

TEST(StatOneWaveDisease, CurveReachesItsPeakAndIsClippedToTheClient) {
  // A box pulse of the peak: 100 px above the centre line over samples 100 .. 199.
  std::vector<double> wave(400, 0.0);
  for (int i = 100; i < 200; ++i) wave[i] = 50.0;
  wave[300] = -50.0;
  Drawn d(wave);
  EXPECT_DOUBLE_EQ(d.plot.pixelsPerSample, 1.0);
  EXPECT_DOUBLE_EQ(d.plot.pixelsPerUnit, 2.0);
  // The top of the pulse from x 200 to 299 at y 100; the negative spike reaches y 300 at x 400.
  EXPECT_EQ(d.canvas.count(kBlack, CRect(205, 100, 295, 101)), 90);
  EXPECT_EQ(d.canvas.count(kBlack, CRect(205, 99, 295, 100)), 0);
  EXPECT_EQ(d.canvas.dc.GetPixel(400, 299), kBlack);
  // The rising edge is a vertical line at x 199..200 between the centre line and the top.
  EXPECT_GT(d.canvas.count(kBlack, CRect(199, 110, 201, 190)), 70);

  // A value far beyond the client area is drawn at its edge, not wrapped around.
  std::vector<double> wild(400, 0.0);
  wild[200] = 1e300;
  Drawn w(wild);
  w.plot.pixelsPerUnit = 1.0;  // as if laid out for a smaller peak
  w.canvas.dc.FillSolidRect(0, 0, 680, 400, kWhite);
  ASSERT_EQ(w.plot.drawPlot(&w.canvas.dc, 680, 400), 1);
  EXPECT_EQ(w.canvas.dc.GetPixel(300, 0), kBlack);
}

TEST(StatOneWaveDisease, SelectionIsInvertedOverTheFullHeight) {
  std::vector<double> wave(400, 0.0);
  Drawn d(wave);
  Canvas& c = d.canvas;
  // Columns 300 .. 349 (samples 200 .. 250) inverted: white turns black from top to bottom,
  // the black centre line turns white.
  d.plot.selectStart = 200, d.plot.selectEnd = 250;
  ASSERT_EQ(d.plot.drawPlot(&c.dc, 680, 400), 1);
  EXPECT_EQ(c.count(kBlack, CRect(300, 350, 350, 400)), 50 * 50);
  EXPECT_EQ(c.count(kWhite, CRect(300, 200, 350, 201)), 50);
  EXPECT_EQ(c.count(kBlack, CRect(350, 350, 360, 400)), 0);
  EXPECT_EQ(c.count(kBlack, CRect(290, 350, 300, 400)), 0);
  // The red text sits at the selection's left edge, at the top.
  EXPECT_GT(c.count(RGB(0, 255, 255), CRect(300, 0, 350, 20)) + c.count(RGB(255, 0, 0), CRect(350, 0, 500, 20)), 10);

  // An empty selection still inverts one column.
  d.plot.selectStart = d.plot.selectEnd = 100;
  ASSERT_EQ(d.plot.drawPlot(&c.dc, 680, 400), 1);
  EXPECT_EQ(c.count(kBlack, CRect(200, 350, 201, 400)), 50);
  EXPECT_EQ(c.count(kBlack, CRect(201, 350, 202, 400)), 0);
}

TEST(StatOneWaveDisease, AxesAndLegendAreDrawn) {
  Drawn d(std::vector<double>(400, 0.0));
  Canvas& c = d.canvas;
  // The time axis along y 300 (2 px wide) and the amplitude axis at x 100 from y 100 to 300.
  EXPECT_GE(c.count(kBlack, CRect(110, 299, 490, 301)), 380);
  EXPECT_GE(c.count(kBlack, CRect(99, 110, 101, 290)), 180);
  // Ticks of 6 px up from the time axis every 40 px.
  EXPECT_EQ(c.dc.GetPixel(140, 296), kBlack);
  EXPECT_EQ(c.dc.GetPixel(160, 296), kWhite);
  // The legend line from x 520 at the centre line, the channel name beyond it.
  EXPECT_EQ(c.count(kBlack, CRect(521, 200, 539, 201)), 18);
  EXPECT_GT(c.count(kBlack, CRect(545, 185, 680, 215)), 20);
  // Labels left of the amplitude axis.
  EXPECT_GT(c.notWhite(CRect(0, 190, 99, 210)), 20);
  EXPECT_GT(c.notWhite(CRect(0, 90, 99, 110)), 20);
  EXPECT_GT(c.notWhite(CRect(0, 290, 99, 310)), 20);
  EXPECT_EQ(c.notWhite(CRect(0, 120, 99, 180)), 0);
}

constexpr UINT kHostId = 59271;
const afxui::DialogTemplateRegistration registerHost({.id = kHostId,
                                                      .caption = "host",
                                                      .cx = 500,
                                                      .cy = 300,
                                                      .style = WS_POPUP | WS_CAPTION,
                                                      .controls = {{5000, afxui::Control::Text, "", 0, 0, 100, 80}}});

TEST(StatOneWaveDisease, MouseSelectionRunsLeftToRightWithinTheShownSamples) {
  CDialog dialog(kHostId);
  ASSERT_TRUE(dialog.Create(kHostId));
  dialog.ShowWindow(SW_SHOW);
  CStatOneWaveDiseaseqv plot;
  ASSERT_TRUE(plot.SubclassDlgItem(5000, &dialog));
  plot.MoveWindow(0, 0, 680, 400);
  CKbMeWaveSampleqv item;
  take(item, std::vector<double>(200, 1.0), 1000.0);
  plot.item = &item;
  ASSERT_EQ(plot.layoutPlot(), 1);
  ASSERT_DOUBLE_EQ(plot.pixelsPerSample, 2.0);  // 400 px for 200 samples; last visible 200

  const struct {
    int press, move, release;
    INT64 start, end;
  } cases[] = {
      {150, 250, 301, 25, 100},  // a drag to the right
      {300, 200, 150, 100, 100},  // to the left of the start: one sample
      {50, 250, 260, 0, 80},      // pressed left of the axis: the first sample
      {450, 670, 679, 175, 200},  // beyond the axis: the last visible sample
  };
  for (const auto& c : cases) {
    plot.selectPress(CPoint(c.press, 100));
    EXPECT_EQ(CWnd::GetCapture(), &plot);
    EXPECT_EQ(plot.selectEnd, plot.selectStart);
    plot.selectMove(CPoint(c.move, 100));
    plot.selectRelease(CPoint(c.release, 100));
    EXPECT_NE(CWnd::GetCapture(), &plot);
    EXPECT_EQ(plot.selectStart, c.start) << c.press;
    EXPECT_EQ(plot.selectEnd, c.end) << c.press;
  }
  // A release off the plot keeps the selection; a move without the capture changes nothing.
  plot.selectPress(CPoint(200, 100));
  plot.selectRelease(CPoint(900, 100));
  EXPECT_EQ(plot.selectEnd, 50);
  plot.selectMove(CPoint(400, 100));
  EXPECT_EQ(plot.selectEnd, 50);

  // Painting puts the off-screen picture on the screen.
  CBitmap shown;
  ASSERT_TRUE(afxui::renderWindow(&plot, shown));
  ASSERT_NE(plot.memoDC, nullptr);
  Canvas expected(680, 400);
  plot.drawPlot(&expected.dc, 680, 400);
  int differ = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 680; ++x) differ += shown.pixel(x, y) != expected.dc.GetPixel(x, y);
  EXPECT_EQ(differ, 0);
  // A new size gets an image of its own even when the owner kept the old one.
  plot.MoveWindow(0, 0, 300, 200);
  ASSERT_TRUE(afxui::renderWindow(&plot, shown));
  EXPECT_EQ(plot.memoSize, CSize(300, 200));
  EXPECT_EQ(plot.cleanMemoDraw(), 1);
  EXPECT_EQ(plot.memoDC, nullptr);
  plot.UnsubclassWindow();
  dialog.DestroyWindow();
}

}  // namespace
