// The maps' small spectrogram: one pixel per point from the window begin into its box, the end
// of the displayed window, and the colours of the cut and the peak views there.
#include "display/spectrum/MEGSpctmDraw8ContourMap.h"

#include "display/spectrum/MEGSpctmDrawqv.h"
#include "display/spectrum/tests/SpectrumFixture.h"

#include <gtest/gtest.h>

using spectest::Canvas;
using spectest::SpectrumData;

namespace {

const COLORREF white = RGB(255, 255, 255);

TEST(SpectralFlag, ABoxDrawsItsWidthFromTheWindowBegin) {
  // Value t + 10 f over 20 x 6 points in the window 0 .. 100 (1024 entries over 100).
  SpectrumData data(1, 20, 6, [](int, INT64 t, INT64 f) { return static_cast<double>(t + 10 * f); });
  CMEGSpctmDrawqv d;
  d.m_stdDisplay = 0;
  d.m_windowMin = 0;
  d.m_windowMax = 100;
  d.m_beginTimeIdx = 3;
  d.m_beginFreqIdx = 1;
  Canvas c(40, 40);
  ASSERT_EQ(d.showSpctmContourMap(&c.dc, 10, 30, 14, 27, data.channelSpectrum(0), 0, 0), 1);
  EXPECT_EQ(d.m_endTimeIdx, 3 + 4);
  // Columns 10 .. 14 hold t 3 .. 7, rows 30 .. 27 hold f 1 .. 4.
  EXPECT_EQ(c.at(10, 30), d.ramps().single[static_cast<int>(1024 / 100.0 * 13)]);
  EXPECT_EQ(c.at(14, 27), d.ramps().single[static_cast<int>(1024 / 100.0 * 47)]);
  EXPECT_EQ(c.countIn(CRect(10, 27, 15, 31), white), 0);
  EXPECT_EQ(c.countIn(CRect(0, 0, 40, 40), white), 40 * 40 - 20);
  // The end follows the box even past the last point.
  d.m_beginTimeIdx = 18;
  Canvas past(40, 40);
  ASSERT_EQ(d.showSpctmContourMap(&past.dc, 0, 30, 9, 25, data.channelSpectrum(0), 0, 0), 1);
  EXPECT_EQ(d.m_endTimeIdx, 27);
  EXPECT_EQ(past.countIn(CRect(0, 0, 40, 40), white), 40 * 40 - 2 * 5);
  EXPECT_EQ(d.showSpctmContourMap(&past.dc, 0, 30, 9, 25, data.channelSpectrum(0), 0, 7), 0);
  EXPECT_EQ(d.showSpctmContourMap(&past.dc, 0, 30, 9, 25, nullptr, 0, 0), 0);
}

TEST(SpectralFlag, CutAndPeakColoursOfTheMaps) {
  SpectrumData data(1, 4, 1, [](int, INT64 t, INT64) { return t == 0 ? 5.0 : 1.0; });
  CMEGSpctmDrawqv d;
  d.m_stdDisplay = 0;
  d.m_viewMode = 1;
  d.m_colorCount = 256;
  d.m_windowMin = -1;
  d.m_windowMax = 2;
  Canvas c(10, 10);
  d.showSpctmContourMap(&c.dc, 0, 5, 3, 5, data.channelSpectrum(0), 0, 0);
  // Out of the window: entry 127 of the grey ramp, one below the middle.
  EXPECT_EQ(c.at(0, 5), RGB(127, 127, 127));
  // Peak views split at zero, also in the mean mode: 1 lies below the lower threshold 2 but not
  // below zero, so it takes the negative ramp's first entry.
  d.m_viewMode = 3;
  d.m_windowMin = 2;
  d.m_windowMax = 6;
  d.m_peakMin = 4;
  d.m_peakMax = 10;
  Canvas peak(10, 10);
  d.showSpctmContourMap(&peak.dc, 0, 5, 3, 5, data.channelSpectrum(0), 0, 0);
  EXPECT_EQ(peak.at(1, 5), RGB(0, 0, 0));  // blue ramp entry 0
  EXPECT_EQ(peak.at(0, 5), RGB(0, 0, 0));  // 5 is inside the thresholds
}

}  // namespace
