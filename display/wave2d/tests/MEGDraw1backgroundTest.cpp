// Tests of the background layer drawn into a memory picture: grid lines, marker lines, the
// selection band and line, the scale note and the trial information, checked at chosen pixels.
#include "display/wave2d/MEGDraw1background.h"

#include "core/markers/MarkerData.h"
#include "dataset/megdata/tests/MEGDataTestState.h"
#include "display/wave2d/DatasetSwitches.h"
#include "display/wave2d/MEGDraw9File.h"
#include "display/wave2d/tests/DrawFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using drawtest::Canvas;
using drawtest::SmallData;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kMinor = RGB(80, 116, 248);
constexpr COLORREF kMajor = RGB(40, 116, 248);
constexpr COLORREF kBaseLine = RGB(255, 125, 44);

TEST(MEGDrawBackground, GridLinesEveryStepWithMajorLines) {
  CMEGDrawqv d;
  d.gridX = 1;
  Canvas c(300, 60);
  EXPECT_EQ(d.drawGridLines(&c.dc, CRect(0, 0, 300, 60)), 1);
  std::set<int> minor;
  std::set<int> major;
  for (int x = 0; x < 300; ++x) {
    if (c.columnAll(x, 0, 60, kMajor)) major.insert(x);
    else if (c.columnHas(x, 0, 60, kMinor)) minor.insert(x);
    else EXPECT_TRUE(c.columnAll(x, 0, 60, kWhite)) << x;
  }
  EXPECT_EQ(major, (std::set<int>{100, 220}));
  std::set<int> expectMinor;
  for (int x = 0; x < 300; x += 20)
    if (x != 100 && x != 220) expectMinor.insert(x);
  EXPECT_EQ(minor, expectMinor);
  // Horizontal lines only with their own switch.
  EXPECT_TRUE(c.columnAll(10, 0, 60, kWhite));
  EXPECT_EQ(d.drawGridLinesYAmp(&c.dc, CRect(0, 0, 300, 60)), 0);
}

TEST(MEGDrawBackground, HorizontalGridAndTheDCLeftAsItWas) {
  CMEGDrawqv d;
  d.gridY = 1;
  d.gridStep = 10;
  d.gridMajor = 20;
  Canvas c(50, 70);
  CPen own(PS_SOLID, 1, RGB(1, 2, 3));
  c.dc.SelectObject(&own);
  EXPECT_EQ(d.drawGridLines(&c.dc, CRect(5, 0, 50, 70)), 1);
  // Offsets 0 and 10 minor, 20 major, then 30, 40 minor and 50 major.
  for (int y : {20, 50}) EXPECT_EQ(c.at(30, y), kMajor) << y;
  EXPECT_EQ(c.at(4, 20), kWhite);
  EXPECT_EQ(c.dc.GetCurrentPen()->logPen().lopnColor, RGB(1, 2, 3));
}

TEST(MEGDrawBackground, GridWithoutStepDrawsNothing) {
  CMEGDrawqv d;
  d.gridX = d.gridY = 1;
  d.gridStep = 0;
  Canvas c(40, 40);
  EXPECT_EQ(d.drawGridLines(&c.dc, CRect(0, 0, 40, 40)), 1);
  for (int x = 0; x < 40; ++x) ASSERT_TRUE(c.columnAll(x, 0, 40, kWhite)) << x;
}

// A marker set of one colour with marks (trial, begin, end, score).
CMarkerDataqv* markSet(const char* name, COLORREF colour, std::initializer_list<std::array<double, 4>> marks) {
  auto* set = new CMarkerDataqv();
  set->m_strName = name;
  set->m_nColour = static_cast<int>(colour);
  for (const auto& m : marks) {
    auto* p = new MarkTrigClass();
    p->trial = static_cast<int>(m[0]);
    p->ptBegin = static_cast<INT64>(m[1]);
    p->ptEnd = static_cast<INT64>(m[2]);
    p->matchValue[0] = m[3];
    set->m_arrMarkPts.Add(p);
  }
  return set;
}

TEST(MEGDrawBackground, TriggerMarksOfTheCurrentTrialInsideTheView) {
  SmallData a(2, 1, 1000);
  CMEGDrawqv d;
  d.dataSets = &a.list;
  d.beginSample = 50;
  const COLORREF green = RGB(0, 200, 0);
  datasettest::changeDisplay(*a.data, [](CDatasetDisplay& s) { s.waves.markLineType = 0; });
  // Marks at the first drawn sample, one later, in another trial and past the view.
  a.data->getTrigManager()->addMarker(
      markSet("T", green, {{0, 50, 50, 0}, {0, 51, 51, 0}, {0, 150, 150, 0}, {1, 200, 200, 0}, {0, 400, 400, 0}}));
  Canvas c(320, 100);
  EXPECT_EQ(d.drawMarksLine(&c.dc, CRect(10, 0, 310, 100)), 1);
  std::set<int> lines;
  for (int x = 0; x < 320; ++x)
    if (c.columnAll(x, 40, 100, green)) lines.insert(x);
  EXPECT_EQ(lines, (std::set<int>{11, 110}));

  d.showMarks = 0;
  EXPECT_EQ(d.drawMarksLine(&c.dc, CRect(10, 0, 310, 100)), 0);
}

TEST(MEGDrawBackground, SpanMarksAtTheirMiddleAndAIMarksByScore) {
  SmallData a(1, 1, 1000);
  const COLORREF blue = RGB(0, 0, 220);
  datasettest::changeDisplay(*a.data, [](CDatasetDisplay& s) { s.waves.markLineType = 7; });
  CMarkerDataqv* set = markSet("AI", blue, {{5, 100, 140, -0.7}});
  a.data->getAiMarkWave2Disease()->addMarker(set);
  CMEGDrawqv d;
  d.dataSets = &a.list;
  struct Case {
    double threshold;
    bool drawn;
  };
  for (const Case& k : {Case{0.5, true}, Case{0.8, false}}) {
    SCOPED_TRACE(k.threshold);
    set->m_dAiThreshold = k.threshold;
    Canvas c(300, 80);
    EXPECT_EQ(d.drawMarksLine(&c.dc, CRect(0, 0, 300, 80)), 1);
    // The middle of 100..140; the trial of a span mark does not matter.
    EXPECT_EQ(c.columnAll(120, 30, 80, blue), k.drawn);
    EXPECT_TRUE(c.columnAll(100, 30, 80, kWhite));
  }
}

TEST(MEGDrawBackground, InvertHighlightInvertsTheSpanOfMiddleMarks) {
  // A segment mark over samples 100..140 and one of a single sample at 200: with the switch on,
  // the band of the first is inverted, the second only gets its line.
  SmallData a(1, 1, 1000);
  wave2d::setMarkLineType(a.data, 2);
  const COLORREF blue = RGB(0, 0, 220);
  a.data->getSegmentManager()->addMarker(markSet("S", blue, {{0, 100, 140, 0}, {0, 200, 201, 0}}));
  CMEGDrawqv d;
  d.dataSets = &a.list;
  for (int on : {0, 1}) {
    SCOPED_TRACE(on);
    wave2d::setInvertHighlight(a.data, on);
    Canvas c(300, 80);
    EXPECT_EQ(d.drawMarksLine(&c.dc, CRect(0, 0, 300, 80)), 1);
    EXPECT_TRUE(c.columnAll(110, 30, 80, on ? kBlack : kWhite));
    EXPECT_TRUE(c.columnAll(139, 30, 80, on ? kBlack : kWhite));
    EXPECT_TRUE(c.columnAll(140, 30, 80, kWhite));
    EXPECT_TRUE(c.columnAll(195, 30, 80, kWhite));
  }
}

TEST(MEGDrawBackground, UnknownMarkLineTypeIsReported) {
  testsupport::MessageBoxRecorder boxes;
  SmallData a(1, 1, 100);
  datasettest::changeDisplay(*a.data, [](CDatasetDisplay& s) { s.waves.markLineType = 9; });
  CMEGDrawqv d;
  d.dataSets = &a.list;
  // Repaints tell it once and write it in every picture.
  for (int paint = 0; paint < 3; ++paint) {
    Canvas c(200, 50);
    EXPECT_EQ(d.drawMarksLine(&c.dc, CRect(0, 0, 200, 50)), 0);
    bool red = false;
    for (int x = 0; x < 100 && !red; ++x) red = c.columnHas(x, 0, 15, RGB(255, 0, 0));
    EXPECT_TRUE(red) << paint;
  }
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("Wrong Mark Line type!?"));
  Canvas c(50, 50);
  // No marker set: nothing to draw.
  datasettest::changeDisplay(*a.data, [](CDatasetDisplay& s) { s.waves.markLineType = 1; });
  EXPECT_EQ(d.drawMarksLine(&c.dc, CRect(0, 0, 50, 50)), 0);
}

// The selection text and band as the drawer must put them, drawn here by hand.
void expectedSelection(Canvas& c, CMEGDrawqv& d, const CString& text, int x1, int x2, const CRect& rect) {
  CFont* old = c.dc.SelectObject(&d.font);
  const CSize size = c.dc.GetTextExtent(text);
  c.dc.SetTextColor(d.textColour);
  c.dc.SetBkColor(d.textBkColour);
  c.dc.TextOut(static_cast<int>((x2 - size.cx - x1) * 0.5 + x1), 0, text);
  c.dc.BitBlt(x1, rect.top, x2 - x1, rect.Height(), nullptr, 0, 0, DSTINVERT);
  c.dc.SelectObject(old);
}

bool samePicture(const Canvas& a, const Canvas& b, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (a.at(x, y) != b.at(x, y)) {
        ADD_FAILURE() << "first difference at " << x << "," << y;
        return false;
      }
  return true;
}

TEST(MEGDrawBackground, SelectionRangeIsAnInvertedBandWithItsSpan) {
  struct Case {
    INT64 begin, end;
    double rate;
    int width;
    const char* text;
    int x1, x2;
  };
  const Case cases[] = {
      {100, 350, 1000.0, 400, "100.0->350.0=250.0ms (100->350=250) 4.0Hz", 100, 350},
      {0, 2000, 1000.0, 400, "0.0->2.0=2.0s(0->2000=2000) 0.500Hz", 0, 399},
      {300, 900, 1000.0, 400, "300.0->900.0=600.0ms (300->900=600) 1.7Hz", 300, 399},
      {10, 20, 10.0, 400, "1.0->2.0=1.0s(10->20=10) 1.000Hz", 10, 20},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    SmallData a(1, 1, 3000);
    a.data->getMEGRecordInfoqv()->sampleRate = k.rate;
    a.data->setSelect(k.begin, k.end);
    CMEGDrawqv d;
    d.dataSets = &a.list;
    const CRect rect(0, 10, k.width, 90);
    Canvas drawn(k.width, 100);
    EXPECT_EQ(d.drawSelectLineTime(&drawn.dc, rect), 1);
    EXPECT_EQ(d.selectX1, k.x1);
    EXPECT_EQ(d.selectX2, k.x2);
    Canvas expected(k.width, 100);
    expectedSelection(expected, d, CString(k.text), k.x1, k.x2, rect);
    EXPECT_TRUE(samePicture(drawn, expected, k.width, 100));
    EXPECT_EQ(drawn.at(k.x1, 80), kBlack);
  }
}

TEST(MEGDrawBackground, SinglePointSelectionIsALineAtItsSample) {
  SmallData a(1, 1, 1000);
  a.data->setSelect(150, 150);
  CMEGDrawqv d;
  d.dataSets = &a.list;
  d.beginSample = 100;
  d.timeScale = 2.0;
  Canvas c(400, 100);
  EXPECT_EQ(d.drawSelectLineTime(&c.dc, CRect(20, 0, 300, 100)), 1);
  EXPECT_EQ(d.selectX1, 120);
  EXPECT_EQ(d.selectX2, 120);
  EXPECT_TRUE(c.columnAll(120, 30, 100, kBaseLine));
  EXPECT_TRUE(c.columnAll(121, 30, 100, kWhite));

  // A point before the view sits on the left edge, one past it on the right edge.
  a.data->setSelect(10, 10);
  EXPECT_EQ(d.drawSelectLineTime(&c.dc, CRect(20, 0, 300, 100)), 1);
  EXPECT_EQ(d.selectX2, 20);
  a.data->setSelect(900, 900);
  EXPECT_EQ(d.drawSelectLineTime(&c.dc, CRect(20, 0, 300, 100)), 1);
  EXPECT_EQ(d.selectX2, 300);
}

TEST(MEGDrawBackground, ScaleNoteBarsInTheBottomRightCorner) {
  SmallData a(1, 1, 100);
  CMEGDrawqv d;
  d.dataSets = &a.list;
  Canvas c(300, 200);
  const CRect rect(0, 0, 300, 200);
  EXPECT_EQ(d.drawScaleNote(&c.dc, rect), 1);
  // Where the bars must be, from the same font's measures: 20 px at 1 px a sample and 1000 Hz
  // is 20 ms.
  CFont* old = c.dc.SelectObject(&d.font);
  const CSize letter = c.dc.GetTextExtent(CString("A"));
  const int tw = c.dc.GetTextExtent(CString("20.000 msA")).cx;
  c.dc.SelectObject(old);
  const int x0 = 300 - 20 - tw;
  const int y0 = 200 - 2 * letter.cy;
  EXPECT_EQ(c.at(x0 + 10, y0), kBlack);          // time bar
  EXPECT_EQ(c.at(x0, y0 - 10), kBlack);          // amplitude bar
  EXPECT_EQ(c.at(x0 + 10, y0 - 10), kWhite);     // between them
  EXPECT_EQ(c.at(300 - tw + 2, y0 + letter.cy), kWhite);  // below the time text

  a.data->setShowZoomMEGSensor(0.0);
  EXPECT_EQ(d.drawScaleNote(&c.dc, rect), 0);
  a.data->setShowZoomMEGSensor(0.005);
  a.data->getMEGRecordInfoqv()->sampleRate = 0.0;
  EXPECT_EQ(d.drawScaleNote(&c.dc, rect), 0);
  CMEGDrawqv unbound;
  EXPECT_EQ(unbound.drawScaleNote(&c.dc, rect), 0);
}

// The amplitude text of the scale note speaks for the main kind of the shown channels, in its
// unit, whatever the trial's current channel is.
TEST(MEGDrawBackground, ScaleNoteNamesTheUnitOfTheShownChannels) {
  struct Case {
    const char* what;
    std::vector<int> types;  // channel 0 is the trial's current channel
    std::vector<int> hidden;
    double zoom;             // of the main kind
    const char* unit;        // the channel's own unit ("" none)
    const char* text;
  } cases[] = {
      {"MEG sensors beside a hidden trigger channel", {600, 101, 101}, {0}, 0.005, "", "4.000 pT"},
      {"MEG sensors at a fine scale", {101, 101}, {}, 0.5, "", "40.000 fT"},
      {"MEG references", {600, 11}, {0}, 0.01, "", "2.000 pT"},
      {"EEG electrodes", {302, 302, 310}, {}, 0.001, "", "20.000 mV"},
      {"EEG electrodes at a fine scale", {302}, {}, 0.2, "", "100.000 uV"},
      {"a trigger channel alone: no unit", {600}, {}, 4.0, "", "5.000"},
      {"other channels in their own unit", {401}, {}, 0.5, "V", "40.000 V"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SmallData a(1, static_cast<int>(k.types.size()), 100);
    for (size_t i = 0; i < k.types.size(); ++i) {
      a.channel(static_cast<int>(i))->setChannelType(k.types[i]);
      if (*k.unit) a.channel(static_cast<int>(i))->setUnit(1.0, CString(k.unit));
    }
    for (int h : k.hidden) a.data->setShowChnl4Alltrials(h, 0);
    a.trial()->setCurrentChannel(0);
    const int kind = a.data->getShowZoomKindUsed();
    ASSERT_GE(kind, 0);
    a.data->setShowZoomKind(kind, k.zoom);
    CMEGDrawqv d;
    d.dataSets = &a.list;
    Canvas c(300, 200);
    const CRect rect(0, 0, 300, 200);
    ASSERT_EQ(d.drawScaleNote(&c.dc, rect), 1);
    // The text drawn where the amplitude text goes, compared with the expected one written there.
    CFont* old = c.dc.SelectObject(&d.font);
    const CSize letter = c.dc.GetTextExtent(CString("A"));
    const int tw = c.dc.GetTextExtent(CString("20.000 msA")).cx;
    const CSize size = c.dc.GetTextExtent(CString(k.text));
    c.dc.SelectObject(old);
    const int x = 300 - 20 - tw + letter.cx;
    const int y = 200 - 2 * letter.cy - 20 - letter.cy;
    Canvas e(300, 200);
    old = e.dc.SelectObject(&d.font);
    e.dc.SetTextColor(d.textColour);
    e.dc.SetBkColor(d.textBkColour);
    e.dc.TextOut(x, y, CString(k.text));
    e.dc.SelectObject(old);
    bool same = true;
    for (int i = x; i < x + size.cx + 2; ++i)
      for (int j = y; j < y + size.cy; ++j) same = same && c.at(i, j) == e.at(i, j);
    EXPECT_TRUE(same) << k.text;
  }
}

TEST(MEGDrawBackground, TrialInformationLine) {
  SmallData a(1, 1, 100);
  a.trial()->setTrialName("T1");
  CMEGDrawqv d;
  d.dataSets = &a.list;
  const CString line("Good Trial Name:T1   Segment:0  Resample:1");
  Canvas drawn(400, 100);
  EXPECT_EQ(d.drawTrlInfo(&drawn.dc, CRect(0, 20, 400, 100)), 1);
  Canvas expected(400, 100);
  expected.dc.SelectObject(&d.font);
  const CSize size = expected.dc.GetTextExtent(line);
  expected.dc.TextOut(1, 80 - size.cy, line);
  EXPECT_TRUE(samePicture(drawn, expected, 400, 100));

  // A bad trial is written in red.
  a.trial()->setTrialGood(false);
  Canvas bad(400, 100);
  EXPECT_EQ(d.drawTrlInfo(&bad.dc, CRect(0, 0, 400, 100)), 1);
  bool red = false;
  for (int y = 100 - size.cy; y < 100 && !red; ++y)
    for (int x = 0; x < 100 && !red; ++x) red = bad.at(x, y) == RGB(255, 0, 0);
  EXPECT_TRUE(red);
  EXPECT_EQ(bad.dc.GetTextColor(), kBlack);

  d.showTrialInfo = 0;
  EXPECT_EQ(d.drawTrlInfo(&bad.dc, CRect(0, 0, 400, 100)), 0);
}

TEST(MEGDrawBackground, OverlayAxes) {
  CMEGDrawqv d;
  d.baseLineY = 50;
  Canvas c(200, 100);
  EXPECT_EQ(d.drawbackground(&c.dc, CRect(0, 0, 200, 100)), 1);
  EXPECT_TRUE(c.columnAll(40, 0, 100, kBaseLine));
  EXPECT_EQ(c.at(150, 50), kBaseLine);
  EXPECT_EQ(c.at(30, 50), kWhite);
  d.showBaseline = 0;
  EXPECT_EQ(d.drawbackground(&c.dc, CRect(0, 0, 200, 100)), 0);
}

}  // namespace

namespace {

// Whether the picture shows `text` at (x, y) exactly as the drawer's font writes it there.
bool writtenAt(const Canvas& c, CMEGDrawqv& d, const CString& text, int x, int y) {
  Canvas e(400, 300);
  CFont* old = e.dc.SelectObject(&d.font);
  e.dc.SetTextColor(d.textColour);
  e.dc.SetBkColor(d.textBkColour);
  e.dc.TextOut(x, y, text);
  const CSize size = e.dc.GetTextExtent(text);
  e.dc.SelectObject(old);
  for (int i = x; i < x + size.cx + 2; ++i)
    for (int j = y; j < y + size.cy; ++j)
      if (c.at(i, j) != e.at(i, j)) return false;
  return true;
}

// Magnetometers and planar gradiometers: the bar's amplitude in fT next to it, in fT/cm a line
// above.
TEST(MEGDrawBackground, ScaleNoteWritesTheBarInEachUnitOfTheKind) {
  SmallData a(1, 3, 100);
  a.channel(1)->setUnit(0.0, CString("fT/cm"));
  a.channel(2)->setUnit(0.0, CString("fT/cm"));
  ASSERT_EQ(a.data->setShowZoomKind(CMEGData::zoomMEGSensor, 0.1), 1);
  ASSERT_EQ(a.data->setShowUnitGains({CUnitGain{CMEGData::zoomMEGSensor, CString("fT"), 1.0},
                                      CUnitGain{CMEGData::zoomMEGSensor, CString("fT/cm"), 8.0}}),
            1);
  CMEGDrawqv d;
  d.dataSets = &a.list;
  Canvas c(400, 300);
  ASSERT_EQ(d.drawScaleNote(&c.dc, CRect(0, 0, 400, 300)), 1);
  // 20 pixels: 200 fT, and 25 fT/cm at 8 times the gain.
  CFont* old = c.dc.SelectObject(&d.font);
  const CSize letter = c.dc.GetTextExtent(CString("A"));
  CString timeText;
  timeText.Format("%0.3f ms", 20.0 / d.timeScale / 1000.0 * 1000.0);
  const int tw = c.dc.GetTextExtent(timeText + CString("A")).cx;
  c.dc.SelectObject(old);
  const int x = 400 - 20 - tw + letter.cx;
  const int y = 300 - 2 * letter.cy - 20 - letter.cy;
  EXPECT_TRUE(writtenAt(c, d, CString("200.000 fT"), x, y));
  EXPECT_TRUE(writtenAt(c, d, CString("25.000 fT/cm"), x, y - letter.cy));
}

// The page's first and last times under the wave area, in milliseconds or seconds, from the
// trigger.
TEST(MEGDrawBackground, PageTimesFromTheTrigger) {
  struct Case {
    const char* what;
    INT64 begin;
    double timeScale;  // pixels a sample, over 300 pixels at 1000 Hz with 200 pre-trigger samples
    const char* first;
    const char* last;
  } cases[] = {
      {"a short page before and after the trigger", 0, 1.0, "-200.0 ms", "100.0 ms"},
      {"a page of seconds", 1200, 0.1, "1.000 s", "4.000 s"},
      {"a short page a second after the trigger", 1400, 2.0, "1.200 s", "1.350 s"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SmallData a(1, 1, 10000);
    a.data->getMEGRecordInfoqv()->preTrigPts = 200;
    CMEGDrawqv d;
    d.dataSets = &a.list;
    d.beginSample = k.begin;
    d.timeScale = k.timeScale;
    CString first, last;
    ASSERT_TRUE(d.pageTimeTexts(300, first, last));
    EXPECT_EQ(first, CString(k.first));
    EXPECT_EQ(last, CString(k.last));
    Canvas c(400, 300);
    ASSERT_EQ(d.drawPageTimes(&c.dc, CRect(50, 0, 350, 300), 280, 280), 1);
    CFont* old = c.dc.SelectObject(&d.font);
    const int lastWidth = c.dc.GetTextExtent(last).cx;
    c.dc.SelectObject(old);
    EXPECT_TRUE(writtenAt(c, d, first, 52, 280));
    EXPECT_TRUE(writtenAt(c, d, last, 350 - 2 - lastWidth, 280));
  }
  SmallData a(1, 1, 100);
  CMEGDrawqv d;
  d.dataSets = &a.list;
  d.timeScale = 0.0;
  Canvas c(10, 10);
  EXPECT_EQ(d.drawPageTimes(&c.dc, CRect(0, 0, 10, 10), 0, 0), 0);
}

}  // namespace
