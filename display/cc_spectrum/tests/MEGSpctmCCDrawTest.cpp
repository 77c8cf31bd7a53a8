/*
 * Draws cross-channel spectra onto small canvases and checks pixels, view indices, layout fields
 * and return codes of CMEGSpctmCCDrawqv. Where data is needed, a CxcSpectra holds both the dataset
 * and a drawer bound to it; a test sets the drawer's fields, calls a method and reads the result
 * back. Expected cell colours come from the drawer's own windowColours rule, which the first test
 * pins to ramp entries, so the later pixel checks rest on that test. Layout fields such as
 * originX, originY and firstTime are shared state: a draw sets them and later calls use them, so
 * tests draw first or set them by hand.
 */
#include "display/cc_spectrum/MEGSpctmCCDraw.h"

#include "dataset/spectrum/SpctmTrial.h"
#include "display/cc_spectrum/tests/SpctmCCFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using ccspectest::Canvas;
using ccspectest::CxcSpectra;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// With four frequencies per time the values never repeat: time 2, frequency 1 gives 21, and no
// other cell does. A cell read from the wrong place, or with its indices swapped, therefore gives
// a different value.
double timeFreq(INT64, INT64, INT64 t, INT64 f, int) { return 10.0 * t + f; }

}  // namespace

TEST(SpctmCCDrawColours, RulesPickTheExpectedEntries) {
  CMEGSpctmCCDrawqv d;
  enum Ramp { S, P, N };
  struct Case {
    const char* what;
    int steps, mode;
    // These pairs go into m_windowMin/m_windowMax, m_peakMin/m_peakMax and m_stdThreshold/m_stdMax
    // in that order. A case fills all six even when its rule reads only some of them.
    double selLow, selHigh, viewMin, viewMax, stdLow, stdHigh;
    int rule;  // 0 window, 1 peak column, 2 peak patch, 3 absolute, 4 polarity
    double v;
    Ramp ramp;
    int index;
  };
  // Indices are the value's fraction of its range times the ramp length, cut at the last entry.
  // With 765 steps the single ramp runs to 1023 and the signed ramps to 767: 0.5 in the window -1
  // to 1 gives 1.5 / 2 * 1024 = 768, and -1.5 between the bounds -1 and -2 gives 0.5 * 768 = 384.
  // In mode 3, 1.5 between 0.5 and 4 gives 1 / 3.5 * 768, cut to 219. In mode 1 values on or
  // beyond the window take the middle entry 512. NaN must land on entry 0, never on an index made
  // from it.
  const Case cases[] = {
      {"window low edge", 765, 0, -1, 1, -2, 2, 0, 1, 0, -1, S, 0},
      {"window high edge", 765, 0, -1, 1, -2, 2, 0, 1, 0, 1, S, 1023},
      {"window middle", 765, 0, -1, 1, -2, 2, 0, 1, 0, 0, S, 512},
      {"window NaN", 765, 0, -1, 1, -2, 2, 0, 1, 0, kNaN, S, 0},
      {"window +inf", 765, 0, -1, 1, -2, 2, 0, 1, 0, kInf, S, 1023},
      {"cut extra below", 765, 1, -1, 1, -2, 2, 0, 1, 0, -1, S, 512},
      {"cut extra above", 765, 1, -1, 1, -2, 2, 0, 1, 0, 7, S, 512},
      {"cut extra inside", 765, 1, -1, 1, -2, 2, 0, 1, 0, 0.5, S, 768},
      {"infinite window", 765, 0, -kInf, kInf, -2, 2, 0, 1, 0, 0.5, S, 0},
      {"peak column negative", 765, 2, -1, 1, -2, 2, 0, 1, 1, -1.5, N, 384},
      {"peak column positive", 765, 2, -1, 1, -2, 2, 0, 1, 1, 1.5, P, 384},
      {"peak column below threshold", 765, 3, -1, 0.5, -2, 4, 0, 1, 1, 0.75, N, 0},
      {"peak column above threshold", 765, 3, -1, 0.5, -2, 4, 0, 1, 1, 1.5, P, 219},
      {"peak column equal bounds", 765, 2, -1, 1, -2, 1, 0, 1, 1, 1.5, P, 384},
      {"peak patch at low bound", 765, 2, -1, 1, -2, 2, 0, 1, 2, -1, N, 0},
      {"peak patch below", 765, 2, -1, 1, -2, 2, 0, 1, 2, -1.5, N, 384},
      {"peak patch at high bound", 765, 2, -1, 1, -2, 2, 0, 1, 2, 1, N, 0},
      {"peak patch far above", 765, 2, -1, 1, -2, 2, 0, 1, 2, 5, P, 767},
      {"peak patch NaN", 765, 2, -1, 1, -2, 2, 0, 1, 2, kNaN, N, 0},
      {"absolute of negative", 765, 0, -1, 1, -2, 2, 0, 1, 3, -0.5, S, 512},
      {"absolute above", 765, 0, -1, 1, -2, 2, 0, 1, 3, 2, S, 1023},
      {"absolute equal bounds, at", 765, 0, -1, 1, -2, 2, 0.5, 0.5, 3, 0.5, S, 0},
      {"absolute equal bounds, above", 765, 0, -1, 1, -2, 2, 0.5, 0.5, 3, 0.6, S, 1023},
      {"polarity negative", 765, 0, -1, 1, -2, 2, 0, 1, 4, -0.5, N, 384},
      {"polarity positive", 765, 0, -1, 1, -2, 2, 0, 1, 4, 0.5, P, 384},
      {"polarity saturates", 765, 0, -1, 1, -2, 2, 0, 1, 4, -2, N, 767},
      {"polarity NaN", 765, 0, -1, 1, -2, 2, 0, 1, 4, kNaN, N, 0},
      {"256 steps absolute", 256, 0, -1, 1, -2, 2, 0, 1, 3, 0.5, S, 128},
      {"256 steps polarity", 256, 0, -1, 1, -2, 2, 0, 1, 4, 0.5, P, 128},
      {"512 steps window", 512, 0, -1, 1, -2, 2, 0, 1, 0, 0, S, 256},
  };
  // One drawer serves all cases, so each pass sets every field the rules depend on before it asks
  // for a rule; otherwise a case would inherit settings from the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d.m_colorCount = c.steps;
    d.m_viewMode = c.mode;
    d.m_windowMin = c.selLow;
    d.m_windowMax = c.selHigh;
    d.m_peakMin = c.viewMin;
    d.m_peakMax = c.viewMax;
    d.m_stdThreshold = c.stdLow;
    d.m_stdMax = c.stdHigh;
    SpctmCCColours rule;
    switch (c.rule) {
      case 0: rule = d.windowColours(); break;
      case 1: rule = d.peakColours(true); break;
      case 2: rule = d.peakColours(false); break;
      case 3: rule = d.standardColours(false); break;
      default: rule = d.standardColours(true); break;
    }
    // Fetched after m_colorCount is set, because the count decides the ramp lengths: the middle of
    // the window is entry 512 with 765 steps but 256 with 512 steps.
    const SpctmRamps r = d.ramps();
    // The signed ramps are separate tables that both start at 0, so a case names its ramp as well
    // as the index.
    const DWORD* ramp = c.ramp == S ? r.single : c.ramp == P ? r.positive : r.negative;
    EXPECT_EQ(rule(c.v), ramp[c.index]);
  }
}

TEST(SpctmCCDrawPatches, OnePixelPerCellFromTheFirstCellCutAtTheRectangle) {
  CxcSpectra s(2, 10, 5, 4, {0}, timeFreq);
  CMEGSpctmCCDrawqv& d = s.draw;
  d.m_stdDisplay = 0;
  d.m_viewMode = 0;
  // The window 0 to 50 holds the whole table, whose largest value is 10 * 4 + 3 = 43, so no cell
  // is cut to an end colour.
  d.m_windowMin = 0;
  d.m_windowMax = 50;
  struct Case {
    INT64 beginT, beginF;
    int left, bottom, right, top;
  };
  // The right and top edges belong to the rectangle: the second case covers x 2 to 4 and y 12 to
  // 10, so times 1 to 3 and frequencies 1 to 3. The third runs out of data first, leaving 2 by 2
  // cells from time 3, frequency 2. The last is a single pixel holding the last cell.
  const Case cases[] = {{0, 0, 2, 12, 30, 0}, {1, 1, 2, 12, 4, 10}, {3, 2, 5, 5, 30, 0}, {4, 3, 0, 3, 0, 3}};
  double** grid = s.pair(1, 1)->getSpctmDataPtr(0);
  const SpctmCCColours rule = d.windowColours();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "begin " << c.beginT << "," << c.beginF << " right " << c.right);
    d.m_beginTimeIdx = c.beginT;
    d.m_beginFreqIdx = c.beginF;
    Canvas canvas(32, 16);
    // This method returns 0 after a successful draw as well as when processing blocks it, so only
    // the pixels below show that it drew.
    EXPECT_EQ(d.showSpctmContourMap(&canvas.dc, c.left, c.bottom, c.right, c.top, s.pair(1, 1), 0, 0), 0);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) {
        // Frequency grows upwards, against the canvas y axis, so the bottom row holds the first
        // shown frequency. Pixels past the last time or frequency must stay white even inside the
        // rectangle.
        const INT64 t = c.beginT + (x - c.left), f = c.beginF + (c.bottom - y);
        const bool inside = x >= c.left && x <= c.right && y <= c.bottom && y >= c.top && t < 5 && f < 4;
        ASSERT_EQ(canvas.at(x, y), inside ? COLORREF(rule(grid[t][f])) : RGB(255, 255, 255)) << x << "," << y;
      }
  }
}

TEST(SpctmCCDrawNavigation, ShiftsAndAnimationStayInsideTheData) {
  CxcSpectra s(2, 10, 5, 4);
  CMEGSpctmCCDrawqv& d = s.draw;
  constexpr INT64 big = std::numeric_limits<INT64>::max();
  struct Case {
    bool animate;
    INT64 t0, f0, dt, df;
    int result;
    INT64 t1, f1;
  };
  // The table has 5 times and 4 frequencies, so the last indices are 4 and 3. A move clamps both:
  // 2 + 9 stops at 4 and 1 + 9 at 3. Animation steps time alone until it runs past the end, then
  // restarts time at 0 and steps frequency: from (4, 1) by (1, 2) to (0, 3), and from (4, 2) back
  // to (0, 0). A zero time step or a negative frequency step is refused with result 0. The largest
  // INT64 steps must wrap to 0 without overflowing the sum.
  const Case cases[] = {
      {false, 2, 1, 0, 0, 0, 2, 1},   {false, 2, 1, 1, -1, 1, 3, 0},   {false, 2, 1, 9, 9, 1, 4, 3},
      {false, 2, 1, -9, -9, 1, 0, 0}, {true, 2, 1, 1, 1, 1, 3, 1},     {true, 4, 1, 1, 2, 1, 0, 3},
      {true, 4, 2, 1, 2, 1, 0, 0},    {true, 2, 1, 0, 1, 0, 2, 1},     {true, 2, 1, 1, -1, 0, 2, 1},
      {true, 3, 3, big, big, 1, 0, 0}, {true, 9, 9, 1, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.animate ? "animate " : "move ") << c.dt << "," << c.df << " from " << c.t0
                                    << "," << c.f0);
    d.m_beginTimeIdx = c.t0;
    d.m_beginFreqIdx = c.f0;
    const int r = c.animate ? d.animateSpctmCxC(c.dt, c.df, 0)
                            : d.mouseMoveSpctmCxC(static_cast<int>(c.dt), static_cast<int>(c.df), 0);
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(d.m_beginTimeIdx, c.t1);
    EXPECT_EQ(d.m_beginFreqIdx, c.f1);
  }
  // Without class data nothing moves.
  d.m_beginTimeIdx = 1;
  // The fixture fills class 0 by default, so classes 2 and 1 have no records here.
  EXPECT_EQ(d.mouseMoveSpctmCxC(1, 1, 2), 0);
  EXPECT_EQ(d.animateSpctmCxC(1, 1, 1), 0);
  EXPECT_EQ(d.m_beginTimeIdx, 1);
}

TEST(SpctmCCDrawPatches, AutofitTakesTheShownCellsOnly) {
  // Odd times are negative, so the fit has to use magnitudes: signed values of the shown cells
  // would start at -13 instead of 11.
  CxcSpectra s(1, 10, 5, 4, {0}, [](INT64, INT64, INT64 t, INT64 f, int) { return t % 2 ? -(10.0 * t + f) : 10.0 * t + f; });
  CMEGSpctmCCDrawqv& d = s.draw;
  d.m_beginTimeIdx = 1;
  d.m_beginFreqIdx = 1;
  // Times 1 and 2, frequencies 1 to 3: |v| from 11 to 23.
  ASSERT_EQ(d.autoFitStdViewRng4CrntShowCxC(0, 10, 1, 8, s.pair(0, 0), 0, 0), 1);
  EXPECT_DOUBLE_EQ(d.m_stdThreshold, 11);
  EXPECT_DOUBLE_EQ(d.m_peakMin, 11);
  EXPECT_DOUBLE_EQ(d.m_peakMax, 23);
  // Halfway between the two extremes: (11 + 23) / 2 = 17.
  EXPECT_DOUBLE_EQ(d.m_stdMax, 17);
  d.m_beginTimeIdx = 4;
  // The left edge 5 lies beyond the right edge 4, so no cell is shown. The call reports 0 and
  // keeps the range of the previous fit.
  EXPECT_EQ(d.autoFitStdViewRng4CrntShowCxC(5, 10, 4, 8, s.pair(0, 0), 0, 0), 0);
  EXPECT_DOUBLE_EQ(d.m_peakMax, 23);
}

TEST(SpctmCCDrawOneChannel, SpectrogramLayoutAndCells) {
  struct Case {
    int width;
    INT64 beginT;
    double cellSize;
    INT64 originX, firstTime;
  };
  // 300 times do not fit into 200 pixels, so drawing starts at x 0 from the chosen begin time. In
  // 400 pixels they are centred at (400 - 300) / 2 = 50 and begin at time 0, whatever begin time
  // was set. The origin follows the number of cells, not their drawn width: with cell size 3 it is
  // still 50.
  const Case cases[] = {{200, 7, 1, 0, 7}, {200, 0, 1, 0, 0}, {400, 7, 1, 50, 0}, {400, 0, 3, 50, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << " cell " << c.cellSize);
    CxcSpectra s(1, 10, 300, 4, {0}, timeFreq);
    CMEGSpctmCCDrawqv& d = s.draw;
    d.m_stdDisplay = 0;
    d.m_windowMin = 0;
    d.m_windowMax = 4000;
    d.m_beginTimeIdx = c.beginT;
    d.cellSize = c.cellSize;
    d.showSelectInfo = false;
    d.showChnlName = false;
    // Drawing a selection inverts pixels, so it is kept at time 0 and frequency 3, away from the
    // cell sampled below at frequency 1.
    s.data()->setTrialSpctmSelectTime(0, 0);
    s.data()->setTrialSpctmSelectFreq(3, 3);
    Canvas canvas(c.width, 40);
    EXPECT_EQ(d.showSpctmOne(&canvas.dc, CRect(0, 0, c.width, 40), 0, 0), 1);
    EXPECT_EQ(d.originX, c.originX);
    EXPECT_EQ(d.firstTime, c.firstTime);
    EXPECT_EQ(d.originY, 40 - (40 - 4) / 2);
    EXPECT_FALSE(d.layoutPending);
    double** grid = s.pair(0, 0)->getSpctmDataPtr(0);
    const SpctmCCColours rule = d.windowColours();
    // Column counter 2, frequency row counter 1.
    const int x = static_cast<int>(c.originX + 2 * c.cellSize), y = static_cast<int>(d.originY - c.cellSize);
    EXPECT_EQ(canvas.at(x, y), COLORREF(rule(grid[c.firstTime + 2][1])));
    INT64 t = 0, f = 0;
    // The inverse of the drawing: the pixel just checked must map back to its own cell. With cell
    // size 3, x 56 and y 19 give time 2 and frequency 1. It uses the origin left by the draw, so
    // it has to come after it.
    d.getSpctmOneSelect4MousePt(CPoint(x, y), t, f, 0, 0);
    EXPECT_EQ(t, c.firstTime + 2);
    EXPECT_EQ(f, 1);
  }
}

TEST(SpctmCCDrawOneChannel, TypedCellSizesAreHeldInRange) {
  struct Case {
    double typed, used;
  };
  // Values that are not finite or not positive fall back to 1, while positive ones are clamped to
  // 1e-6 to 1e6. Drawing, measuring and hit testing divide or step by this size, so each is run
  // with every entry.
  const Case cases[] = {{kNaN, 1}, {kInf, 1}, {0, 1}, {-3, 1}, {1e300, 1e6}, {1e-9, 1e-6}, {2.5, 2.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CxcSpectra s(1, 10, 20, 4);
    s.draw.m_stdDisplay = 0;
    s.draw.cellSize = c.typed;
    EXPECT_DOUBLE_EQ(s.draw.cell(), c.used);
    Canvas canvas(60, 40);
    EXPECT_EQ(s.draw.showSpctmOne(&canvas.dc, CRect(0, 0, 60, 40), 0, 0), 1);
    EXPECT_EQ(s.draw.drawOneSpctmMeasures(&canvas.dc, CRect(0, 0, 60, 40), 0, 0), 1);
    INT64 t = 0, f = 0;
    EXPECT_EQ(s.draw.getSpctmOneSelect4MousePt(CPoint(59, 0), t, f, 0, 0), 1);
  }
}

TEST(SpctmCCDrawOneChannel, TimeTicksFollowTheTimeStepAndNeverStall) {
  struct Case {
    double rate;
    INT64 timeStep;
    double cellSize;
    int tick;
  };
  // 10 ms of samples over the samples of one time cell, in pixels, at least 1.
  const Case cases[] = {{1000, 1, 1, 10}, {1000, 2, 1, 5}, {1000, 2, 2, 10}, {50, 1, 1, 1}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, step " << c.timeStep << ", cell " << c.cellSize);
    CxcSpectra s(1, 10, 30, 4);
    s.base.data->getMEGRecordInfoqv()->sampleRate = c.rate;
    s.data()->setSpctmTimePtFreqPt(30, 4, c.timeStep);
    CMEGSpctmCCDrawqv& d = s.draw;
    d.cellSize = c.cellSize;
    d.originX = 20;
    d.originY = 50;
    Canvas canvas(120, 80);
    ASSERT_EQ(d.drawOneSpctmMeasures(&canvas.dc, CRect(0, 0, 120, 80), 0, 0), 1);
    // Nine pixels below the origin the row is crossed by tick marks and nothing else black, so
    // black pixels there give the tick spacing directly.
    const int y = 50 + 12 - 3;
    const int xEnd = static_cast<int>(20 + 30 * c.cellSize);
    for (int x = 20; x <= xEnd; ++x) {
      const bool tick = (x - 20) % c.tick == 0;
      ASSERT_EQ(canvas.at(x, y) == RGB(0, 0, 0), tick) << x;
    }
  }
}

TEST(SpctmCCDrawOneChannel, PairWaveByOperator) {
  struct Case {
    int op;
    INT64 row, column;
    bool flat;
  };
  // Pair (0, 0): A = B, so "add-sub" 1 subtracts and 2 adds; pair (0, 1): B > A adds.
  const Case cases[] = {{1, 0, 0, true}, {2, 0, 0, false}, {1, 0, 1, false}, {7, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "operator " << c.op << " pair " << c.row << "," << c.column);
    CxcSpectra s(2, 40, 40, 4);
    s.data()->cxcOperatorType = c.op;
    s.data()->actSns = c.row;
    s.data()->cxcSns = c.column;
    CMEGSpctmCCDrawqv& d = s.draw;
    d.originX = 0;
    d.waveLayoutPending = 1;
    Canvas canvas(60, 40);
    ASSERT_EQ(d.drawOneWaveColumn(&canvas.dc, CRect(0, 0, 60, 40), 0, 0), 1);
    EXPECT_EQ(d.waveBaseY, 20);
    int off = 0;
    // A flat wave lies wholly on the zero line at row 20, so a black pixel in another row proves a
    // deflection.
    for (int y = 0; y < 40; ++y)
      if (y != 20) off += canvas.countInRow(y, 0, 60, RGB(0, 0, 0));
    EXPECT_EQ(off == 0, c.flat) << off;
  }
  CxcSpectra s(2, 40, 40, 4);
  s.data()->cxcOperatorType = 9;
  Canvas canvas(60, 40);
  EXPECT_EQ(s.draw.drawOneWaveColumn(&canvas.dc, CRect(0, 0, 60, 40), 0, 0), 1);
}

// The wave takes the dataset's channel zoom as it is: 0 draws it flat on the zero line, where a
// zoom of 1 (the fallback of a typed scale) would draw the pair's sum.
TEST(SpctmCCDrawOneChannel, PairWaveUsesTheDatasetsZoomAsItIs) {
  CxcSpectra s(2, 40, 40, 4);
  s.data()->cxcOperatorType = 2;
  s.data()->actSns = 0;
  s.data()->cxcSns = 0;
  ASSERT_EQ(s.base.data->setShowZoomChnl(-1, 0.0), 1);
  CMEGSpctmCCDrawqv& d = s.draw;
  d.originX = 0;
  d.waveLayoutPending = 1;
  Canvas canvas(60, 40);
  ASSERT_EQ(d.drawOneWaveColumn(&canvas.dc, CRect(0, 0, 60, 40), 0, 0), 1);
  int off = 0;
  for (int y = 0; y < 40; ++y)
    if (y != 20) off += canvas.countInRow(y, 0, 60, RGB(0, 0, 0));
  // The same operator and pair deflect in PairWaveByOperator, so a flat line here comes from the
  // zoom and not from samples that cancel.
  EXPECT_EQ(off, 0);
}

// The spectrogram and the selection leave the background colour white.
TEST(SpctmCCDrawOneChannel, ColumnsAndSelectionEndOnAWhiteBackground) {
  CxcSpectra s(1, 10, 30, 4);
  // drawOneSpctmSelectInfo returns 0 without an ordinary spectrum in the trial, so one is added
  // for the second step.
  s.base.setTrialSpectrum(0, 30, 4);
  CMEGSpctmCCDrawqv& d = s.draw;
  d.m_stdDisplay = 0;
  s.data()->setTrialSpctmSelectTime(1, 2);
  s.data()->setTrialSpctmSelectFreq(1, 2);
  Canvas canvas(60, 40);
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    // Set to another colour before each step, so that each call must restore white itself instead
    // of inheriting it from the call before.
    canvas.dc.SetBkColor(RGB(10, 20, 30));
    ASSERT_EQ(step == 0 ? d.drawOneSpctmColumn(&canvas.dc, CRect(0, 0, 60, 40), 0, 0)
                        : d.drawOneSpctmSelectInfo(&canvas.dc, CRect(0, 0, 60, 40), 0, 0),
              1);
    EXPECT_EQ(canvas.dc.GetBkColor(), COLORREF(0xFFFFFF));
  }
}

TEST(SpctmCCDrawOneChannel, SelectionBeyondTheRightEdgeIsDrawnToTheEdge) {
  CxcSpectra s(1, 10, 300, 4);
  s.base.setTrialSpectrum(0, 300, 4);
  CMEGSpctmCCDrawqv& d = s.draw;
  d.m_stdDisplay = 0;
  d.showSelectInfo = false;
  d.showChnlName = false;
  s.data()->setTrialSpctmSelectTime(100, 299);
  s.data()->setTrialSpctmSelectFreq(1, 2);
  Canvas canvas(200, 40);
  ASSERT_EQ(d.drawOneSpctmColumn(&canvas.dc, CRect(0, 0, 200, 40), 0, 0), 1);
  // Two rows above the origin is frequency 2 at one pixel per cell, inside the selected range 1 to
  // 2. The column has to be drawn first, as that sets originY.
  const int row = static_cast<int>(d.originY) - 2;
  // Copied before the selection is drawn, because it inverts the canvas in place. Time 100 starts
  // at x 100, so x 50 must stay as it was while 150 and the last column 199 are inverted.
  const COLORREF before[3] = {canvas.at(50, row), canvas.at(150, row), canvas.at(199, row)};
  ASSERT_EQ(d.drawOneSpctmSelectInfo(&canvas.dc, CRect(0, 0, 200, 40), 0, 0), 1);
  EXPECT_EQ(canvas.at(50, row), before[0]);
  EXPECT_EQ(canvas.at(150, row), before[1] ^ 0xFFFFFF);
  EXPECT_EQ(canvas.at(199, row), before[2] ^ 0xFFFFFF);
}

TEST(SpctmCCDrawOneChannel, NothingIsReadWhileAWorkerRebuildsTheData) {
  CxcSpectra s(1, 10, 20, 4);
  CMEGSpctmCCDrawqv& d = s.draw;
  d.m_bkColor = RGB(0, 200, 0);
  s.base.data->setProcessing(1);
  Canvas canvas(40, 30);
  // While processing is set the whole area is still painted in the background colour and the call
  // returns 1, whereas the calls below answer 0 or null.
  EXPECT_EQ(d.showSpctmOne(&canvas.dc, CRect(0, 0, 40, 30), 0, 0), 1);
  EXPECT_EQ(canvas.countIn(CRect(0, 0, 40, 30), RGB(0, 200, 0)), 40 * 30);
  EXPECT_EQ(d.showSpctmContourMap(&canvas.dc, 0, 20, 10, 0, s.pair(0, 0), 0, 0), 0);
  EXPECT_EQ(d.mouseMoveSpctmCxC(1, 1, 0), 0);
  EXPECT_EQ(d.getSpctmTrlCCData(0), nullptr);
  s.base.data->setProcessing(0);
  EXPECT_NE(d.getSpctmTrlCCData(0), nullptr);
}

TEST(SpctmCCDrawOneChannel, WorkBufferFollowsItsCount) {
  CMEGSpctmCCDrawqv d;
  EXPECT_EQ(d.checkInitCrossChnlData(10, 1), 1);
  const double* first = d.ccBuffer.data();
  // A marker in the buffer: asking again for the same count must keep the allocation, yet clear it
  // to 0.
  d.ccBuffer[3] = 5;
  EXPECT_EQ(d.checkInitCrossChnlData(10, 1), 1);
  EXPECT_EQ(d.ccBuffer.data(), first);
  EXPECT_EQ(d.ccBuffer[3], 0);
  EXPECT_EQ(d.checkInitCrossChnlData(4, 0), 1);
  EXPECT_EQ(d.ccBufferCount, 4);
  EXPECT_EQ(d.ccBuffer.size(), 4u);
  // A count of 0 is refused, and the count of 4 from the call before must not survive it.
  EXPECT_EQ(d.checkInitCrossChnlData(0, 0), 0);
  EXPECT_EQ(d.ccBufferCount, 0);
}

TEST(SpctmCCDrawOneChannel, AWorkBufferThatCannotBeMadeAsksAboutMemory) {
  testsupport::MessageBoxRecorder boxes;
  CMEGSpctmCCDrawqv d;
  // 2^61 doubles need 2^64 bytes, more than a 64-bit size can express, so the allocation fails
  // however much memory the machine has.
  EXPECT_EQ(d.checkInitCrossChnlData(INT64{1} << 61, 0), 0);
  EXPECT_EQ(d.ccBufferCount, 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Is memory enough?!")});
}

// The selection is drawn in the form the trial's ordinary spectrum of the class has: the
// accumulated texts for accumulated spectra, the latency texts otherwise, nothing without one.
TEST(SpctmCCDrawOneChannel, SelectionTakesItsFormFromTheTrialsOrdinarySpectrum) {
  struct Case {
    const char* what;
    bool ordinary;
    int computeMode;  // 1 accumulated
  };
  for (const Case& c : {Case{"no ordinary spectrum", false, 0}, Case{"real-time", true, 0},
                        Case{"accumulated", true, 1}}) {
    SCOPED_TRACE(c.what);
    CxcSpectra s(2, 40, 40, 4);
    if (c.ordinary) s.base.setTrialSpectrum(0, 40, 4)->m_cmptMode = c.computeMode;
    CMEGSpctmCCDrawqv& d = s.draw;
    d.showSelectInfo = true;
    s.data()->setTrialSpctmSelectTime(5, 20);
    s.data()->setTrialSpctmSelectFreq(1, 2);
    const CRect r(0, 0, 200, 60);
    Canvas shown(200, 60), accumulated(200, 60), realTime(200, 60);
    const int result = d.drawOneSpctmSelectInfo(&shown.dc, r, 0, 0);
    // Both forms are drawn directly as references, which works even without an ordinary spectrum,
    // and the dispatched drawing is then compared with them pixel by pixel.
    ASSERT_EQ(d.drawOneSpctmSelectInfo_AMccw(&accumulated.dc, r, 0, 0), 1);
    ASSERT_EQ(d.drawOneSpctmSelectInfo_RTccw(&realTime.dc, r, 0, 0), 1);
    int likeAccumulated = 0, likeRealTime = 0, blank = 0;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 200; ++x) {
        likeAccumulated += shown.at(x, y) == accumulated.at(x, y);
        likeRealTime += shown.at(x, y) == realTime.at(x, y);
        blank += shown.at(x, y) == RGB(255, 255, 255);
      }
    if (!c.ordinary) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(blank, 200 * 60);
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(c.computeMode == 1 ? likeAccumulated : likeRealTime, 200 * 60);
      // The other form must differ somewhere; if both references looked alike, the full match
      // above would not show which one was chosen.
      EXPECT_LT(c.computeMode == 1 ? likeRealTime : likeAccumulated, 200 * 60);
    }
  }
}
