// The one-channel spectrogram in memory pictures: placement, cells and their colours, zoom,
// the inverted selection, group spectra and their sizes, wide spectra, axes, the waveform, and
// the mouse mappings.
#include "display/spectrum/MEGSpctmDraw6OneChnl.h"

#include "dataset/spectrum/SumChnlSpctmData.h"
#include "display/spectrum/MEGSpctmDrawqv.h"
#include "display/spectrum/SpctmDrawTools.h"
#include "display/spectrum/tests/SpectrumFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using spectest::Canvas;
using spectest::SpectrumData;

namespace {

const COLORREF white = RGB(255, 255, 255);

// 8 x 4 points: (t - 4) / 4 at frequency 0, the opposite at frequency 3, 0 between.
double pattern(int, INT64 t, INT64 f) {
  if (f == 0) return (t - 4) / 4.0;
  if (f == 3) return -(t - 4) / 4.0;
  return 0.0;
}

// The colours of -1, -0.75 ... 1 in the standard polarity view with maximum 2 (cold and hot
// ramps of 768 entries).
COLORREF polarityColour(double v) {
  if (v == -1) return RGB(0, 194, 255);
  if (v == -0.75) return RGB(0, 98, 255);
  if (v == -0.5) return RGB(0, 2, 255);
  if (v == -0.25) return RGB(0, 0, 161);
  if (v == 0) return RGB(65, 0, 0);
  if (v == 0.25) return RGB(161, 0, 0);
  if (v == 0.5) return RGB(255, 2, 0);
  if (v == 0.75) return RGB(255, 98, 0);
  if (v == 1) return RGB(255, 194, 0);
  ADD_FAILURE() << "no colour for " << v;
  return 0;
}

class OneChannel : public ::testing::Test {
 protected:
  OneChannel() : data(1, 8, 4, pattern) {}
  void SetUp() override {
    d.setDrawMEGData(&data.list);
    d.m_stdMax = 2;
    d.m_showTitle = false;
    d.m_showSelection = false;
    selectOnePoint();
  }
  // A one-point selection inverts an empty rectangle.
  void selectOnePoint() {
    data.spectrum()->setTrialSpctmSelectTime(7, 7);
    data.spectrum()->setTrialSpctmSelectFreq(3, 3);
  }
  testsupport::MessageBoxRecorder boxes;
  SpectrumData data;
  CMEGSpctmDrawqv d;
};

TEST_F(OneChannel, CellsStandAtTheCentredOriginInTheirRuleColours) {
  Canvas c(100, 50);
  EXPECT_EQ(d.showSpctmOne(&c.dc, CRect(0, 0, 100, 50), 0, 0), 1);
  EXPECT_EQ(d.m_originX, 46);
  EXPECT_EQ(d.m_originY, 27);
  EXPECT_FALSE(d.m_relayout);
  EXPECT_EQ(d.m_crntSpctmClass, 0);
  EXPECT_EQ(d.m_crntComponent, 0);
  for (INT64 t = 0; t < 8; ++t)
    for (INT64 f = 0; f < 4; ++f)
      EXPECT_EQ(c.at(static_cast<int>(46 + t), static_cast<int>(27 - f)), polarityColour(pattern(0, t, f)))
          << "t " << t << " f " << f;
  EXPECT_EQ(c.at(45, 27), white);
  EXPECT_EQ(c.at(54, 27), white);
  EXPECT_EQ(c.at(46, 28), white);
  EXPECT_EQ(c.at(46, 23), white);
  EXPECT_EQ(c.countIn(CRect(0, 0, 100, 50), white), 100 * 50 - 32);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(OneChannel, ZoomDrawsSquareCellsFromTheOrigin) {
  d.m_zoom = 3;
  Canvas c(100, 50);
  d.showSpctmOne(&c.dc, CRect(0, 0, 100, 50), 0, 0);
  // Cell (t, f) covers x 46 + 3t .. + 2 and y 27 - 3f .. + 2.
  for (int dx = 0; dx < 3; ++dx)
    for (int dy = 0; dy < 3; ++dy) {
      EXPECT_EQ(c.at(49 + dx, 27 + dy), polarityColour(-0.75));
      EXPECT_EQ(c.at(49 + dx, 18 + dy), polarityColour(0.75));
    }
  EXPECT_EQ(c.at(46 + 24, 27), white);
  EXPECT_EQ(c.at(46, 30), white);
  // Below one pixel the cells have no size, although the loops run.
  d.m_zoom = 0.5;
  Canvas none(100, 50);
  d.showSpctmOne(&none.dc, CRect(0, 0, 100, 50), 0, 0);
  EXPECT_EQ(none.countIn(CRect(0, 0, 100, 50), white), 100 * 50);
}

TEST_F(OneChannel, TheSelectionIsInvertedAndCrossedWhereTheCellsAre) {
  data.spectrum()->setTrialSpctmSelectTime(2, 5);
  data.spectrum()->setTrialSpctmSelectFreq(1, 3);
  Canvas c(100, 50);
  d.showSpctmOne(&c.dc, CRect(0, 0, 100, 50), 0, 0);
  // The rectangle from (48, 26) to (51, 24) is inverted: x 48..50, y 24..25.
  EXPECT_EQ(c.at(49, 25), polarityColour(0) ^ 0xFFFFFF);
  EXPECT_EQ(c.at(48, 24), polarityColour(pattern(0, 2, 3)) ^ 0xFFFFFF);
  EXPECT_EQ(c.at(51, 25), polarityColour(0));
  EXPECT_EQ(c.at(49, 26), polarityColour(0));

  d.m_showSelection = true;
  d.m_relayout = true;
  Canvas wide(300, 50);
  d.showSpctmOne(&wide.dc, CRect(0, 0, 300, 50), 0, 0);
  ASSERT_EQ(d.m_originX, 146);
  // Cross lines through the selection's begin corner, over the whole picture.
  EXPECT_EQ(wide.at(148, 45), RGB(0, 0, 0));
  EXPECT_EQ(wide.at(20, 26), RGB(0, 0, 0));
  // Inside the rectangle the line inverts back.
  EXPECT_EQ(wide.at(148, 25), polarityColour(pattern(0, 2, 2)));
}

TEST_F(OneChannel, EveryViewReadsTheChannelWithItsOwnCounts) {
  // The summed record is larger than the channel's spectrum.
  CSpctmTrialqv* s = data.spectrum();
  s->m_timePt = 20;
  s->setTrialSpctmSelectTime(19, 19);
  CSumChnlSpctmDataqv* sum = s->getSumChnlSpctmData(0);
  ASSERT_EQ(sum->checkInit(20, 4), 1);
  for (int view = 0; view < 4; ++view) {
    SCOPED_TRACE(view);
    d.m_stdDisplay = view < 2 ? 1 : 0;
    d.m_polarity = view == 0;
    d.m_viewMode = view == 2 ? 0 : 2;
    d.m_relayout = true;
    Canvas c(100, 50);
    d.showSpctmOne(&c.dc, CRect(0, 0, 100, 50), 0, 0);
    EXPECT_EQ(d.m_originX, 46);
    EXPECT_NE(c.at(53, 27), white);
    for (int x = 54; x < 100; ++x) EXPECT_EQ(c.at(x, 27), white) << x;
  }
}

TEST_F(OneChannel, TheWindowViewSumsAnEmptyRecordFirstAndThePeakViewDoesNot) {
  d.m_stdDisplay = 0;
  d.m_viewMode = 2;
  Canvas peak(100, 50);
  EXPECT_EQ(d.drawOneSpctmColumn(&peak.dc, CRect(0, 0, 100, 50), 0, 0), 0);
  EXPECT_EQ(peak.countIn(CRect(0, 0, 100, 50), white), 100 * 50);
  EXPECT_EQ(data.spectrum()->getSumChnlSpctmData(0)->m_timePt, 0);
  d.m_viewMode = 0;
  Canvas window(100, 50);
  EXPECT_EQ(d.drawOneSpctmColumn(&window.dc, CRect(0, 0, 100, 50), 0, 0), 1);
  EXPECT_EQ(data.spectrum()->getSumChnlSpctmData(0)->m_timePt, 8);
  EXPECT_EQ(data.spectrum()->getSumChnlSpctmData(0)->m_freqPt, 4);
  EXPECT_NE(window.at(46, 27), white);
}

TEST_F(OneChannel, GroupModesDrawTheSummedArrays) {
  // Channel 2 is the negative of channel 1: the mean is 0 everywhere, the maximum |pattern|.
  SpectrumData two(2, 8, 4, [](int c, INT64 t, INT64 f) { return c ? -pattern(0, t, f) : pattern(0, t, f); });
  CMEGSpctmDrawqv g;
  g.setDrawMEGData(&two.list);
  g.m_stdMax = 2;
  g.m_showTitle = false;
  g.m_showSelection = false;
  two.spectrum()->setTrialSpctmSelectTime(7, 7);
  two.spectrum()->setTrialSpctmSelectFreq(3, 3);
  ASSERT_NE(two.data->computTrialSpctm(two.trial(), false, false, false, false, 0, 0), nullptr);
  g.m_groupMode = CMEGSpctmDraw6OneChnl::groupMean;
  Canvas mean(100, 50);
  g.showSpctmOne(&mean.dc, CRect(0, 0, 100, 50), 0, 0);
  EXPECT_EQ(mean.at(46, 27), polarityColour(0));
  EXPECT_EQ(mean.at(47, 24), polarityColour(0));
  g.m_groupMode = CMEGSpctmDraw6OneChnl::groupMax;
  Canvas max(100, 50);
  g.showSpctmOne(&max.dc, CRect(0, 0, 100, 50), 0, 0);
  EXPECT_EQ(max.at(46, 27), polarityColour(1));
  EXPECT_EQ(max.at(53, 24), polarityColour(0.75));
  g.m_groupMode = 7;
  Canvas unknown(100, 50);
  EXPECT_EQ(g.drawOneSpctmColumnStd(&unknown.dc, CRect(0, 0, 100, 50), 0, 0), 0);
  EXPECT_EQ(unknown.countIn(CRect(0, 0, 100, 50), white), 100 * 50);
}

TEST(OneChannelWide, AWideSpectrumStartsAtTheLeftEdgeFromTheWindowBegin) {
  testsupport::MessageBoxRecorder boxes;
  SpectrumData data(1, 200, 4, [](int, INT64 t, INT64) { return t == 50 ? 1.0 : 0.0; });
  CMEGSpctmDrawqv d;
  d.setDrawMEGData(&data.list);
  d.m_stdMax = 2;
  d.m_showTitle = false;
  d.m_showSelection = false;
  data.spectrum()->setTrialSpctmSelectTime(199, 199);
  d.m_beginTimeIdx = 50;
  Canvas c(100, 50);
  d.showSpctmOne(&c.dc, CRect(0, 0, 100, 50), 0, 0);
  EXPECT_EQ(d.m_originX, 0);
  EXPECT_EQ(d.m_firstTimeIdx, 50);
  EXPECT_EQ(c.at(0, 27), polarityColour(1));
  EXPECT_EQ(c.at(1, 27), polarityColour(0));
  // Cells reach the right edge, then the drawing ends.
  EXPECT_EQ(c.at(99, 27), polarityColour(0));
}

TEST_F(OneChannel, AxesAndTheWaveformStandAtTheOrigin) {
  Canvas c(100, 50);
  d.showSpctmOne(&c.dc, CRect(0, 0, 100, 50), 0, 0);
  ASSERT_EQ(d.drawOneSpctmMeasures(&c.dc, CRect(0, 0, 100, 50), 0, 0), 1);
  const COLORREF black = RGB(0, 0, 0);
  // The time axis 12 pixels below the origin with a tick at its start, the frequency axis 12
  // pixels left of it.
  EXPECT_EQ(c.at(50, 39), black);
  EXPECT_EQ(c.at(46, 35), black);
  EXPECT_EQ(c.at(34, 25), black);
  EXPECT_EQ(c.at(36, 27), black);

  Canvas w(100, 50);
  d.m_relayoutWave = 1;
  ASSERT_EQ(d.drawOneWaveColumn(&w.dc, CRect(0, 0, 100, 50), 0, 0), 1);
  EXPECT_EQ(d.m_waveBaseY, 25);
  EXPECT_EQ(d.m_relayoutWave, 0);
  EXPECT_EQ(w.at(5, 25), RGB(255, 20, 20));
  int drawn = 0;
  for (int x = 46; x < 54; ++x)
    for (int y = 0; y < 50; ++y) drawn += w.at(x, y) == black;
  EXPECT_GT(drawn, 0);
  // Accumulated spectra have no waveform.
  data.spectrum()->m_cmptMode = 1;
  Canvas none(100, 50);
  EXPECT_EQ(d.drawOneWaveColumn(&none.dc, CRect(0, 0, 100, 50), 0, 0), 1);
  EXPECT_EQ(none.countIn(CRect(0, 0, 100, 50), white), 100 * 50);
  EXPECT_EQ(boxes.count(), 0u);
}

// The latencies at the ends of the time axis hang one text height below it.
TEST_F(OneChannel, TheTimeAxisLabelsStandOneTextHeightBelowTheAxis) {
  Canvas c(100, 100);
  d.showSpctmOne(&c.dc, CRect(0, 0, 100, 100), 0, 0);
  ASSERT_EQ(d.m_originX, 46);
  ASSERT_EQ(d.m_originY, 52);
  CFont* previous = c.dc.SelectObject(d.m_font);
  const int textHeight = c.dc.GetTextExtent(CString("0")).cy;
  c.dc.SelectObject(previous);
  ASSERT_GT(textHeight, 2);
  ASSERT_EQ(d.drawOneSpctmMeasures(&c.dc, CRect(0, 0, 100, 100), 0, 0), 1);
  const int axisY = 52 + 12;
  const COLORREF black = RGB(0, 0, 0);
  EXPECT_EQ(c.countIn(CRect(46, axisY + 1, 100, axisY + textHeight), black), 0);
  EXPECT_GT(c.countIn(CRect(46, axisY + textHeight, 100, axisY + 2 * textHeight), black), 0);
}

// The absolute view takes its sizes from the summed record as it stands: while it is empty
// the current channel's view draws nothing (and does not fail), a group view fails.
TEST_F(OneChannel, TheAbsoluteViewOfAnEmptyRecordDrawsNothing) {
  d.m_polarity = 0;
  ASSERT_EQ(data.spectrum()->getSumChnlSpctmData(0)->m_timePt, 0);
  Canvas c(100, 50);
  EXPECT_EQ(d.drawOneSpctmColumnStd(&c.dc, CRect(0, 0, 100, 50), 0, 0), 1);
  EXPECT_EQ(c.countIn(CRect(0, 0, 100, 50), white), 100 * 50);
  d.m_groupMode = CMEGSpctmDraw6OneChnl::groupMean;
  EXPECT_EQ(d.drawOneSpctmColumnStd(&c.dc, CRect(0, 0, 100, 50), 0, 0), 0);
  // Once the trial is summed the channel is drawn.
  d.m_groupMode = CMEGSpctmDraw6OneChnl::groupChannel;
  ASSERT_NE(data.data->computTrialSpctm(data.trial(), false, false, false, false, 0, 0), nullptr);
  Canvas summed(100, 50);
  EXPECT_EQ(d.drawOneSpctmColumnStd(&summed.dc, CRect(0, 0, 100, 50), 0, 0), 1);
  EXPECT_NE(summed.at(46, 27), white);
}

TEST_F(OneChannel, MousePointsMapToTimeAndFrequencyPoints) {
  struct Case {
    CPoint point;
    INT64 t, f;
  };
  const Case clamped[] = {{{40, 30}, 0, 0}, {{50, 25}, 4, 2}, {{60, 10}, 7, 3}, {{46, 27}, 0, 0}, {{53, 24}, 7, 3}};
  for (const Case& c : clamped) {
    INT64 t = -1, f = -1;
    ASSERT_EQ(d.getSampleID4MouseSpctmX(nullptr, c.point, CRect(0, 0, 100, 50), t, f, 0, 0), 1);
    EXPECT_EQ(t, c.t) << c.point.x;
    EXPECT_EQ(f, c.f) << c.point.y;
  }
  INT64 t = 5, f = 5;
  EXPECT_EQ(d.getSampleID4MouseSpctmX(nullptr, CPoint(50, 25), CRect(0, 0, 100, 50), t, f, 1, 0), 0);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(f, 0);

  Canvas c(100, 50);
  d.m_zoom = 2;
  d.showSpctmOne(&c.dc, CRect(0, 0, 100, 50), 0, 0);
  // Not clamped: the drawn origin and zoom only.
  ASSERT_EQ(d.getSpctmOneSelect4MousePt(CPoint(50, 20), t, f, 0, 0), 1);
  EXPECT_EQ(t, 2);
  EXPECT_EQ(f, 3);
  ASSERT_EQ(d.getSpctmOneSelect4MousePt(CPoint(0, 0), t, f, 0, 0), 1);
  EXPECT_EQ(t, -23);
  EXPECT_EQ(f, 13);
  d.m_zoom = 0;
  EXPECT_EQ(d.getSpctmOneSelect4MousePt(CPoint(0, 0), t, f, 0, 0), 0);
}

TEST(SpctmTexts, LatenciesAndFrequenciesChangeUnitAtAThousand) {
  EXPECT_EQ(spctmdraw::latencyText(999.5), CString("999.500 ms"));
  EXPECT_EQ(spctmdraw::latencyText(1000), CString("1.000 s"));
  EXPECT_EQ(spctmdraw::frequencyText(12.25), CString("12.250 Hz"));
  EXPECT_EQ(spctmdraw::frequencyText(1500), CString("1.500 kHz"));
}

}  // namespace
