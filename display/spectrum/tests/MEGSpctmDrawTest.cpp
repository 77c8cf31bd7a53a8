// The drawer's ramps and value-to-colour rules, its binding to the current dataset and trial,
// and the window moves, the animation step and the range fit.
#include "display/spectrum/MEGSpctmDrawqv.h"

#include "display/spectrum/tests/SpectrumFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using spectest::SpectrumData;

namespace {

// Inside this namespace the name hides the C library function nan, which <cmath> may declare
// globally.
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// 256, 512 and 768 have ramps of their own; the other counts tried here, 765, 1024 and even 3,
// lead to the 1024-entry single ramp with a pair of 768 entries.
TEST(SpctmDrawRamps, TheColourCountSelectsTheRampsOfTheColourMap) {
  struct Case {
    int count;
    // The first length belongs to the single ramp, the second to both halves of the cold and hot
    // pair. k indexes all three ramps, so it must stay below the smaller length.
    int length, pairLength;
    int k;
    COLORREF single, negative, positive;
  };
  const Case cases[] = {
      {256, 256, 256, 100, RGB(100, 100, 100), RGB(0, 0, 100), RGB(100, 0, 0)},
      {512, 512, 256, 100, RGB(100, 0, 155), RGB(0, 100, 155), RGB(100, 0, 155)},
      {512, 512, 256, 200, RGB(200, 0, 55), RGB(0, 200, 55), RGB(200, 0, 55)},
      {768, 768, 256, 100, RGB(0, 100, 255), RGB(0, 0, 165), RGB(165, 0, 0)},
      {768, 768, 256, 200, RGB(0, 200, 255), RGB(0, 140, 255), RGB(255, 140, 0)},
      {765, 1024, 768, 0, RGB(0, 0, 0), RGB(0, 0, 65), RGB(65, 0, 0)},
      {765, 1024, 768, 191, RGB(0, 0, 191), RGB(0, 0, 255), RGB(255, 0, 0)},
      {765, 1024, 768, 192, RGB(0, 0, 192), RGB(0, 2, 255), RGB(255, 2, 0)},
      {1024, 1024, 768, 600, RGB(88, 255, 0), RGB(255, 153, 255), RGB(255, 255, 153)},
      {3, 1024, 768, 700, RGB(188, 255, 0), RGB(255, 253, 255), RGB(255, 255, 253)},
  };
  CMEGSpctmDrawqv d;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << " entry " << c.k);
    d.m_colorCount = c.count;
    // The count is read when the ramps are asked for, so it has to be set first.
    const SpctmRamps r = d.ramps();
    EXPECT_EQ(r.length, c.length);
    EXPECT_EQ(r.pairLength, c.pairLength);
    EXPECT_EQ(r.single[c.k], c.single);
    EXPECT_EQ(r.negative[c.k], c.negative);
    EXPECT_EQ(r.positive[c.k], c.positive);
  }
  // Further segments of the single ramps, where one colour part climbs: entry 300 has green 300 -
  // 255 = 45, entry 900 has blue 900 - 768 = 132.
  d.m_colorCount = 1024;
  EXPECT_EQ(d.ramps().single[300], RGB(0, 45, 255));
  EXPECT_EQ(d.ramps().single[900], RGB(255, 0, 132));
  d.m_colorCount = 768;
  EXPECT_EQ(d.ramps().single[300], RGB(45, 255, 0));
  EXPECT_EQ(d.ramps().single[600], RGB(255, 0, 88));
}

// One value through the rule the drawer's settings choose.
struct RuleCase {
  const char* what;
  // With stdDisplay 0 the view mode picks the rule: 0 the plain window, 1 the cut, 2 and 3 the
  // peaks. With 1 the polarity decides between one ramp for the magnitude and a ramp for each
  // sign.
  int stdDisplay, polarity, viewMode;
  double windowMin, windowMax, peakMin, peakMax, threshold, stdMax;
  double value;
  COLORREF expected;
};

// In the window -1 .. 1 the value -0.5 lands on entry 0.5 * 1024 / 2 = 256, and the maximum gives
// 1024, held at 1023. In the peak rule -1.5 lies halfway from threshold -1 to peak -2, so it takes
// entry 384 of the negative ramp; -3 would give 1536 and is held at 767. The polarity rule puts
// 0.5 of a maximum of 1 on entry 384 as well.
TEST(SpctmDrawRules, ValuesTakeTheColoursOfTheirRule) {
  // Default 765 colours: single ramp of 1024 entries, cold/hot pair of 768.
  const RuleCase cases[] = {
      {"window: at the minimum", 0, 1, 0, -1, 1, -2, 2, 0, 1, -1, RGB(0, 0, 0)},
      {"window: at the maximum", 0, 1, 0, -1, 1, -2, 2, 0, 1, 1, RGB(255, 0, 255)},
      {"window: the middle", 0, 1, 0, -1, 1, -2, 2, 0, 1, 0, RGB(0, 255, 0)},
      {"window: a quarter", 0, 1, 0, -1, 1, -2, 2, 0, 1, -0.5, RGB(0, 1, 255)},
      {"window: equal bounds", 0, 1, 0, 3, 3, -2, 2, 0, 1, 3.5, RGB(255, 0, 255)},
      {"cut extra: the maximum is cut", 0, 1, 1, -1, 1, -2, 2, 0, 1, 1, RGB(0, 255, 0)},
      {"cut extra: the minimum is cut", 0, 1, 1, -1, 1, -2, 2, 0, 1, -1, RGB(0, 255, 0)},
      {"cut extra: inside", 0, 1, 1, -1, 1, -2, 2, 0, 1, 0.5, RGB(255, 0, 0)},
      {"peak zero: below the lower threshold", 0, 1, 2, -1, 1, -2, 2, 0, 1, -1.5, RGB(0, 194, 255)},
      {"peak zero: above the upper threshold", 0, 1, 2, -1, 1, -2, 2, 0, 1, 1.5, RGB(255, 194, 0)},
      {"peak zero: between", 0, 1, 2, -1, 1, -2, 2, 0, 1, 0.5, RGB(0, 0, 65)},
      {"peak zero: beyond the peak", 0, 1, 2, -1, 1, -2, 2, 0, 1, -3, RGB(255, 255, 255)},
      {"peak zero: positive below a positive minimum", 0, 1, 2, 2, 5, 4, 10, 0, 1, 1, RGB(0, 0, 65)},
      {"peak mean: below the extremes' mean", 0, 1, 3, 2, 5, 4, 10, 0, 1, 1, RGB(0, 194, 255)},
      {"peak: zero lower span", 0, 1, 2, -1, 1, -1, 2, 0, 1, -1.0000001, RGB(255, 255, 255)},
      {"absolute: above the maximum", 1, 0, 0, -1, 1, -2, 2, 0.5, 2, -3, RGB(255, 0, 255)},
      {"absolute: at the threshold", 1, 0, 0, -1, 1, -2, 2, 0.5, 2, -0.5, RGB(0, 0, 0)},
      {"absolute: the middle", 1, 0, 0, -1, 1, -2, 2, 0, 2, -1, RGB(0, 255, 0)},
      {"polarity: half positive", 1, 1, 0, -1, 1, -2, 2, 0, 1, 0.5, RGB(255, 194, 0)},
      {"polarity: half negative", 1, 1, 0, -1, 1, -2, 2, 0, 1, -0.5, RGB(0, 194, 255)},
      {"polarity: +max", 1, 1, 0, -1, 1, -2, 2, 0, 1, 1, RGB(255, 255, 255)},
      {"polarity: -max", 1, 1, 0, -1, 1, -2, 2, 0, 1, -1, RGB(255, 255, 255)},
      {"polarity: zero is positive", 1, 1, 0, -1, 1, -2, 2, 0, 1, 0, RGB(65, 0, 0)},
      {"polarity: at the threshold", 1, 1, 0, -1, 1, -2, 2, 0.25, 1, -0.25, RGB(0, 0, 65)},
  };
  CMEGSpctmDrawqv d;
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.what);
    // All settings are written for each case, so none carries over from the case before, and the
    // rule is built after them.
    d.m_stdDisplay = c.stdDisplay;
    d.m_polarity = c.polarity;
    d.m_viewMode = c.viewMode;
    d.m_windowMin = c.windowMin;
    d.m_windowMax = c.windowMax;
    d.m_peakMin = c.peakMin;
    d.m_peakMax = c.peakMax;
    d.m_stdThreshold = c.threshold;
    d.m_stdMax = c.stdMax;
    EXPECT_EQ(d.displayRule(false, false)(c.value), c.expected);
  }
}

TEST(SpctmDrawRules, ValuesBeyondAnyRangeAndNaNHaveFixedColours) {
  CMEGSpctmDrawqv d;
  d.m_stdDisplay = 0;
  for (int mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    d.m_viewMode = mode;
    const SpctmColourRule rule = d.displayRule(false, false);
    const SpctmRamps r = d.ramps();
    // NaN fails every comparison, so it ends on a first entry: of the single ramp in modes 0 and
    // 1, of the negative ramp in the peak modes.
    const COLORREF first = mode < 2 ? r.single[0] : r.negative[0];
    EXPECT_EQ(rule(nan), first);
    // A zero span of the peak rules scales by 1e7: the index is clamped before it becomes an
    // integer, whatever the value.
    d.m_peakMin = d.m_windowMin;
    d.m_peakMax = d.m_windowMax;
    const SpctmColourRule steep = d.displayRule(false, false);
    // Converting a double that does not fit to an integer is undefined in C++, and 1e300 times the
    // steep scale is far out of range. The bounds lie evenly around zero, so the sign alone picks
    // the ramp in both peak modes.
    for (double v : {1e300, -1e300, inf, -inf}) {
      const COLORREF c = steep(v);
      if (mode >= 2) {
        EXPECT_EQ(c, v > 0 ? r.positive[767] : r.negative[767]) << v;
      }
    }
    // Back to the fresh drawer's peaks, so that the next mode's first rule does not start with
    // zero spans.
    d.m_peakMin = -2;
    d.m_peakMax = 2;
  }
  d.m_stdDisplay = 1;
  for (int polarity : {0, 1}) {
    d.m_polarity = polarity;
    d.m_stdThreshold = 0;
    // A tiny but normal maximum: 1024 / 2^-900 is 2^910, still finite. Half the maximum, 2^-901,
    // then gives exactly entry 2^9 = 512, or 384 of the 768-entry pair.
    d.m_stdMax = std::ldexp(1.0, -900);
    const SpctmColourRule rule = d.displayRule(false, false);
    // With polarity NaN goes to the negative ramp, whereas a plain zero counts as positive.
    EXPECT_EQ(rule(nan), polarity ? d.ramps().negative[0] : d.ramps().single[0]);
    EXPECT_EQ(rule(inf), polarity ? d.ramps().positive[767] : d.ramps().single[1023]);
    EXPECT_EQ(rule(std::ldexp(1.0, -901)), polarity ? d.ramps().positive[384] : d.ramps().single[512]);
  }
  EXPECT_EQ(SpctmColourRule::clampIndex(nan, 10), 0);
  // The index comes from the magnitude, cut to a whole number. The product in the next line
  // overflows to infinity and ends on the last entry, 10 - 1.
  EXPECT_EQ(SpctmColourRule::clampIndex(-3.7, 10), 3);
  EXPECT_EQ(SpctmColourRule::clampIndex(1e308 * 10, 10), 9);
}

TEST(SpctmDrawRules, TheMapsCutOneEntryBelowTheMiddle) {
  CMEGSpctmDrawqv d;
  d.m_stdDisplay = 0;
  d.m_viewMode = 1;
  // 5 lies outside the window -1 .. 1 and is cut to the middle entry, 1024 / 2 = 512; the maps'
  // rule takes 511. With 256 colours that is 128 - 1 = 127, and a value below the window lands
  // there too.
  EXPECT_EQ(d.windowRule(false)(5.0), d.ramps().single[512]);
  EXPECT_EQ(d.windowRule(true)(5.0), d.ramps().single[511]);
  d.m_colorCount = 256;
  EXPECT_EQ(d.windowRule(true)(-5.0), RGB(127, 127, 127));
}

TEST(SpctmDrawBinding, FollowsTheListsCurrentDatasetAndTrial) {
  SpectrumData data(2, 8, 4, [](int, INT64, INT64) { return 0.0; });
  CMEGSpctmDrawqv d;
  // Before a list was set there is no dataset to refresh from.
  EXPECT_EQ(d.updateMEGData(), 0);
  EXPECT_EQ(d.setDrawMEGData(&data.list), 1);
  // Pointers are compared: the drawer works on the list's own dataset and trial, not on copies.
  EXPECT_EQ(d.m_crntData, data.data);
  EXPECT_EQ(d.m_crntTrial, data.trial());
  // Without a list the dataset of the last refresh stays.
  EXPECT_EQ(d.setDrawMEGData(nullptr), 1);
  EXPECT_EQ(d.m_crntData, data.data);
  CArrayMEDataSetqv empty;
  // Cleared first, because a dataset left from the earlier binding would be enough for success, as
  // the call with a null list shows.
  d.m_crntData = nullptr;
  EXPECT_EQ(d.setDrawMEGData(&empty), 0);
}

TEST(SpctmDrawProcess, MouseMovesClampTheBeginToTheData) {
  SpectrumData data(1, 10, 5, [](int, INT64, INT64) { return 0.0; });
  CMEGSpctmDrawqv d;
  d.setDrawMEGData(&data.list);
  // A move by nothing reports 0, so a caller can tell that the window stayed where it was.
  EXPECT_EQ(d.mouseMoveSpctm(0, 0, 0), 0);
  d.m_endTimeIdx = 4;
  EXPECT_EQ(d.mouseMoveSpctm(3, 2, 0), 1);
  EXPECT_EQ(d.m_beginTimeIdx, 3);
  EXPECT_EQ(d.m_beginFreqIdx, 2);
  // 3 + 100 is held at the last time point, 10 - 1 = 9, and 2 - 100 at 0. The end index is not
  // moved along, so it can lie before the begin until it is set again, as here with 4 against 9.
  EXPECT_EQ(d.mouseMoveSpctm(100, -100, 0), 1);
  EXPECT_EQ(d.m_beginTimeIdx, 9);
  EXPECT_EQ(d.m_beginFreqIdx, 0);
  EXPECT_EQ(d.m_endTimeIdx, 4);
  EXPECT_EQ(d.mouseMoveSpctm(1, 1, 2), 0);  // no spectrum of that class
}

TEST(SpctmDrawProcess, AnimationSweepsTimeThenFrequencyKeepingTheWindowWidths) {
  SpectrumData data(1, 10, 5, [](int, INT64, INT64) { return 0.0; });
  CMEGSpctmDrawqv d;
  d.setDrawMEGData(&data.list);
  // Both ends are inclusive: 0 .. 3 holds four points, so a time step of 4 moves to the adjoining
  // window without overlap.
  d.m_beginTimeIdx = 0;
  d.m_endTimeIdx = 3;
  d.m_beginFreqIdx = 0;
  d.m_endFreqIdx = 1;
  struct Step {
    INT64 tb, te, fb, fe;
  };
  // Each step takes the widths the window has: clipped at the last points they stay clipped.
  const Step steps[] = {{4, 7, 0, 1}, {8, 9, 0, 1}, {0, 1, 2, 3}, {4, 5, 2, 3}, {8, 9, 2, 3}, {0, 1, 4, 4}, {4, 5, 4, 4}};
  for (const Step& s : steps) {
    // From 4 .. 7 the next window would be 8 .. 11 and is clipped to 8 .. 9. The step after it
    // passes the last time point, so time returns to 0 with the clipped width and frequency moves
    // on by 2. Each step builds on the window left by the one before, hence the stop at the first
    // failure.
    ASSERT_EQ(d.animateSpctm(4, 2, 0, 1), 1);
    EXPECT_EQ(d.m_beginTimeIdx, s.tb);
    EXPECT_EQ(d.m_endTimeIdx, s.te);
    EXPECT_EQ(d.m_beginFreqIdx, s.fb);
    EXPECT_EQ(d.m_endFreqIdx, s.fe);
  }
  INT64 b = 0, e = 0;
  // The dataset's selection has followed the drawer to the window of the last step.
  data.spectrum()->getTrialSpctmSelectTime(b, e);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(e, 5);
  data.spectrum()->getTrialSpctmSelectFreq(b, e);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(e, 4);
  // After the last frequency the sweep starts again at frequency 0.
  d.animateSpctm(4, 2, 0, 0);
  d.animateSpctm(4, 2, 0, 0);
  // The first call went to time 8. The second passed the last time point, and frequency 4 + 2 = 6
  // passed the last one, 4, so both begin again.
  EXPECT_EQ(d.m_beginTimeIdx, 0);
  EXPECT_EQ(d.m_beginFreqIdx, 0);
  // A step of zero in either direction is refused, since the sweep would not advance.
  EXPECT_EQ(d.animateSpctm(0, 2, 0, 0), 0);
  EXPECT_EQ(d.animateSpctm(3, 0, 0, 0), 0);
}

TEST(SpctmDrawProcess, RangeFitTakesWhatTheBoxShows) {
  // |value| = 10 t + f over 6 x 4 points.
  SpectrumData data(1, 6, 4, [](int, INT64 t, INT64 f) { return -(10.0 * t + f); });
  // The values are negative or zero, so the positive results below show that the fit works on
  // magnitudes.
  CMEGSpctmDrawqv d;
  d.m_beginTimeIdx = 1;
  d.m_beginFreqIdx = 1;
  // Three columns (left 0 to right 2) and two rows (bottom 10 to top 9).
  ASSERT_EQ(d.autoFitStdViewRng4CrntShowPro(0, 10, 2, 9, data.channelSpectrum(0), 0, 0), 1);
  // The box shows t 1 .. 3 and f 1 .. 2: the smallest magnitude is 10 + 1 = 11, the largest 30 + 2
  // = 32. 21.5 is the middle of the two and here also the mean of the six points.
  EXPECT_DOUBLE_EQ(d.m_stdThreshold, 11);
  EXPECT_DOUBLE_EQ(d.m_peakMin, 11);
  EXPECT_DOUBLE_EQ(d.m_peakMax, 32);
  EXPECT_DOUBLE_EQ(d.m_stdMax, 21.5);
  // The last time point is 5, so from 6 on the box has nothing to show.
  d.m_beginTimeIdx = 6;
  EXPECT_EQ(d.autoFitStdViewRng4CrntShowPro(0, 10, 2, 9, data.channelSpectrum(0), 0, 0), 0);
  d.m_beginTimeIdx = 0;
  // Rows count upwards from the bottom, so a top of 11 under a bottom of 10 leaves no row. The
  // time begin was put back to 0 so that the box alone causes the refusal.
  EXPECT_EQ(d.autoFitStdViewRng4CrntShowPro(0, 10, 2, 11, data.channelSpectrum(0), 0, 0), 0);
  EXPECT_EQ(d.autoFitStdViewRng4CrntShowPro(0, 10, 2, 9, nullptr, 0, 0), 0);
}

}  // namespace
