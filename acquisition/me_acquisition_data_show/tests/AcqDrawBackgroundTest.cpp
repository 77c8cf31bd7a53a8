// Tests of the trace background drawn offscreen: the grid with its major lines and opaque dots,
// the time selection as a line or an inverted band with its text, the mark lines, the trial
// information line and the scale note; texts compared pixel for pixel with a reference picture.
#include "acquisition/me_acquisition_data_show/AcqDraw01Background.h"

#include "acquisition/me_acquisition_data_show/tests/TraceFixture.h"
#include "core/markers/MarkerManager.h"

#include <gtest/gtest.h>

using namespace tracefixture;

namespace {

// The text tests draw a layer into canvas, repeat the expected shapes by hand in reference with
// the display's own font and pens, and compare the two pictures pixel by pixel, so the expected
// texts do not depend on the metrics of the installed font.
struct BackgroundTest : ::testing::Test {
  void SetUp() override {
    fake.setChannels({"MLC11"}, 5000, [](int, LONGLONG) { return 0.0; });
    ASSERT_EQ(d.setDrawMEGData(fake.data()), 1);
  }
  FakeSet fake;
  CAcqDrawqv d;
  Canvas canvas;
  Canvas reference;
  const CRect rect{0, 0, 800, 600};
};

TEST_F(BackgroundTest, GridMajorOnEverySixthLineAndDotsOnTheTextBackground) {
  d.gridLinesX = 1;
  d.textBkColor = RGB(1, 2, 3);
  ASSERT_EQ(d.drawGridLines(&canvas.dc, rect), 1);
  const COLORREF minor = RGB(80, 116, 248), major = RGB(40, 116, 248);
  for (int line = 0; line < 40; ++line) {
    const int x = line * 20;
    const bool isMajor = line % 6 == 5;
    if (isMajor) {
      EXPECT_EQ(canvas.count(major, x, 0, x + 1, 600), 600) << line;
    } else {
      EXPECT_GT(canvas.count(minor, x, 0, x + 1, 600), 200) << line;
      EXPECT_GT(canvas.count(RGB(1, 2, 3), x, 0, x + 1, 600), 200) << line;
    }
    EXPECT_EQ(canvas.count(kWhite, x + 1, 0, x + 20, 600), 19 * 600) << line;
  }
  EXPECT_EQ(canvas.dc.GetBkColor(), kWhite);  // restored
}

TEST_F(BackgroundTest, SelectionBandIsInvertedWithItsText) {
  fake.selectFirst = 1000;
  fake.selectLast = 1500;
  d.drawBeginSampleIDX = 900;
  ASSERT_EQ(d.drawSelectLineTime(&canvas.dc, rect), 1);
  EXPECT_EQ(d.selectStartX, 100);
  EXPECT_EQ(d.selectEndX, 600);
  reference.dc.SelectObject(&d.font);
  // The 2.0Hz is the inverse of the selected length: 1 / 0.5 s.
  const CString text("1000.0->1500.0=500.0ms (1000->1500=500) 2.0Hz");
  reference.dc.TextOut(100 + (600 - reference.dc.GetTextExtent(text).cx - 100) / 2, 0, text);
  const CRect band(100, 0, 600, 600);
  // The inversion comes after the text, so the letters and their background are inverted as well;
  // text written over the finished band would give another picture.
  reference.dc.InvertRect(&band);
  int inked = 0;
  EXPECT_EQ(canvas.differing(reference, &inked), 0);
  EXPECT_GT(inked, 500 * 500);
  // A second call inverts the band back, keeping only the text drawn twice.
  ASSERT_EQ(d.drawSelectLineTime(&canvas.dc, rect), 1);
  EXPECT_EQ(canvas.at(300, 300), kWhite);
}

TEST_F(BackgroundTest, SingleSampleSelectionIsALineHeldAtTheEdges) {
  struct Case {
    INT64 sample;
    int x;
    const char* text;
  };
  // With the view starting at 900, sample 950 lies at x 50. Sample 100 would be at -800 and is
  // held at 0; sample 4500 would be at 3600 and is held at the right edge, 800. The held lines
  // still show the real time and sample number.
  const Case cases[] = {{950, 50, "950.0ms(950)"}, {100, 0, "100.0ms(100)"}, {4500, 800, "4.5s(4500)"}};
  d.drawBeginSampleIDX = 900;
  for (const Case& c : cases) {
    fake.selectFirst = fake.selectLast = c.sample;
    canvas.dc.FillSolidRect(0, 0, 800, 600, kWhite);
    reference.dc.FillSolidRect(0, 0, 800, 600, kWhite);
    ASSERT_EQ(d.drawSelectLineTime(&canvas.dc, rect), 1);
    EXPECT_EQ(d.selectStartX, c.x) << c.text;
    EXPECT_EQ(d.selectEndX, c.x) << c.text;
    reference.dc.SelectObject(&d.penBaseLine);
    reference.dc.MoveTo(c.x, 0);
    reference.dc.LineTo(c.x, 600);
    reference.dc.SelectObject(&d.font);
    reference.dc.TextOut(c.x - reference.dc.GetTextExtent(CString(c.text)).cx / 2, 0, CString(c.text));
    EXPECT_EQ(canvas.differing(reference), 0) << c.text;
  }
}

TEST_F(BackgroundTest, TrialInformationLine) {
  struct Case {
    bool good;
    int segments;
    INT64 resample;
    const char* text;
    COLORREF colour;
  };
  // A negative count is shown as a question mark. The spaces differ between the two texts and
  // matter too, because the comparison is by pixel.
  const Case cases[] = {
      {false, -1, -1, "Bad Trial Name:T7  Segment:?  Resample: ?", RGB(255, 0, 0)},
      {true, 3, 2, "Good Trial Name:T7   Segment:3  Resample:2", RGB(0, 0, 0)},
  };
  fake.trial.trialLabel = "T7";
  for (const Case& c : cases) {
    fake.trial.setTrialGood(c.good);
    fake.segments = c.segments;
    fake.resample = c.resample;
    canvas.dc.FillSolidRect(0, 0, 800, 600, kWhite);
    reference.dc.FillSolidRect(0, 0, 800, 600, kWhite);
    ASSERT_EQ(d.drawTrlInfo(&canvas.dc, rect), 1);
    reference.dc.SelectObject(&d.font);
    reference.dc.SetTextColor(c.colour);
    const CString text(c.text);
    reference.dc.TextOut(1, 600 - reference.dc.GetTextExtent(text).cy, text);
    EXPECT_EQ(canvas.differing(reference), 0) << c.text;
  }
  EXPECT_EQ(canvas.dc.GetTextColor(), RGB(0, 0, 0));
  d.showTrialInfo = 0;
  EXPECT_EQ(d.drawTrlInfo(&canvas.dc, rect), 0);
}

TEST_F(BackgroundTest, ScaleNoteUnitsByTheCurrentChannel) {
  struct Case {
    int kind;
    const char* amplitude;
  };
  const Case cases[] = {{100, "2.000 pT"}, {302, "2.000 mV"}, {600, "2.000 kU"}};
  fake.zoomMEG = 0.01;  // 20 pixels / 0.01 = 2000 units
  for (const Case& c : cases) {
    fake.trial.getChannel(0)->channelType = c.kind;
    canvas.dc.FillSolidRect(0, 0, 800, 600, kWhite);
    reference.dc.FillSolidRect(0, 0, 800, 600, kWhite);
    ASSERT_EQ(d.drawScaleNote(&canvas.dc, rect), 1);
    CDC& r = reference.dc;
    r.SelectObject(&d.font);
    r.SelectObject(&d.penScaleBar);
    const CString time("20.000 ms");  // 20 pixels at 1 pixel per sample and 1 kHz
    // The extra letter in e reserves the gap between the bar and the time text: the bar starts at
    // 800 - 20 - e.cx and the text one letter after the bar's end, so it finishes about at the
    // right edge.
    const CSize a = r.GetTextExtent(CString("A")), e = r.GetTextExtent(time + CString("A"));
    const int x0 = 800 - 20 - e.cx, y = 600 - 2 * a.cy;
    r.MoveTo(x0, y);
    r.LineTo(x0 + 20, y);
    r.TextOut(x0 + 20 + a.cx, static_cast<int>(y - a.cy / 2.0), time);
    r.MoveTo(x0, y);
    r.LineTo(x0, y - 20);
    r.TextOut(x0 + a.cx, y - 20 - a.cy, CString(c.amplitude));
    EXPECT_EQ(canvas.differing(reference), 0) << c.amplitude;
  }
  // Without a zoom the amplitude, 20 / zoom, has no value, so the note is refused.
  fake.zoomMEG = 0;
  EXPECT_EQ(d.drawScaleNote(&canvas.dc, rect), 0);
}

// Appends a new mark to the class, which keeps the pointer, so the caller must not delete it.
// Equal first and last make a point mark; value is what the kind 7 test checks against the class
// threshold.
MarkTrigClass* addPoint(CMarkerDataqv* cls, int trial, INT64 first, INT64 last, double value) {
  auto* p = new MarkTrigClass;
  p->trial = trial;
  p->ptBegin = first;
  p->ptEnd = last;
  p->matchValue[0] = value;
  cls->m_arrMarkPts.Add(p);
  return p;
}

// The view covers samples 900 to 1700 with both ends left out, so only the mark at 1000 appears,
// at x 100. The whole picture is compared, hence a line from one of the other marks would fail the
// test.
TEST_F(BackgroundTest, MarkLinesInsideTheViewOfTheCurrentTrial) {
  CMarkerManagerqv marks;
  marks.newMegMarkerqv("Stim", RGB(0, 0, 255));
  CMarkerDataqv* cls = marks.markerAt(0);
  addPoint(cls, 0, 900, 900, 0);   // at the left edge: not drawn
  addPoint(cls, 0, 1000, 1000, 0);
  addPoint(cls, 1, 1100, 1100, 0);  // another trial
  addPoint(cls, 0, 1700, 1700, 0);  // right of the view
  fake.marks = &marks;
  d.drawBeginSampleIDX = 900;
  ASSERT_EQ(d.drawMarksLine(&canvas.dc, rect), 1);
  CDC& r = reference.dc;
  CPen blue;
  blue.CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  r.SelectObject(&blue);
  r.MoveTo(100, 0);
  r.LineTo(100, 600);
  r.SelectObject(&d.font);
  const CString text("Stim 1000");
  const CSize e = r.GetTextExtent(text);
  r.TextOut(100 - e.cx / 2, e.cy / 2, text);
  EXPECT_EQ(canvas.differing(reference), 0);

  d.showMarkLines = 0;
  EXPECT_EQ(d.drawMarksLine(&canvas.dc, rect), 0);
}

// The threshold of 0.5 is compared with the value's magnitude, so -0.7 passes despite its sign and
// 0.3 is left out.
TEST_F(BackgroundTest, MarksOfKindSevenPassTheirClassThresholdAndInvertTheirBand) {
  CMarkerManagerqv marks;
  marks.newMegMarkerqv("AI", RGB(0, 0, 255));
  CMarkerDataqv* cls = marks.markerAt(0);
  cls->m_dAiThreshold = 0.5;
  addPoint(cls, 3, 1000, 1010, -0.7);  // drawn at (1000 + 1010) / 2, any trial
  addPoint(cls, 0, 1200, 1210, 0.3);
  fake.marks = &marks;
  fake.markKind = 7;
  fake.invertHighlight = 1;
  d.drawBeginSampleIDX = 900;
  d.showMarkLines = 1;
  ASSERT_EQ(d.drawMarksLine(&canvas.dc, rect), 1);
  // Blue inverted is yellow, which shows that the line was drawn before its band was inverted.
  EXPECT_EQ(canvas.at(105, 300), RGB(255, 255, 0));  // the line inverted with its band
  EXPECT_EQ(canvas.at(102, 300), RGB(0, 0, 0));      // band 100..110 inverted
  // The rejected mark would cover x 300 to 310; neither its line nor an inverted band may appear
  // there.
  EXPECT_EQ(canvas.count(RGB(0, 0, 255), 300, 100, 320, 600), 0);
  EXPECT_EQ(canvas.count(RGB(0, 0, 0), 300, 100, 320, 600), 0);
}

}  // namespace
