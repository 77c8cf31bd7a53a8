// Tests of the column layers drawn offscreen: the layout and its messages, base lines at the
// layout's pixels, names and value texts exact, the incremental passes over several columns with
// their page change, the page redraw and the two-pass traces.
#include "acquisition/me_acquisition_data_show/AcqDraw03Culumn.h"

#include "acquisition/me_acquisition_data_show/tests/TraceFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tracefixture;

namespace {

constexpr COLORREF kBaseLine = RGB(255, 125, 44);

// Makes the layout step and the single layers callable from a test without the dispatch. The
// layers place their output by rowHeight, columnWidth and channelsPerColumn, so
// _calculateColumnBlockH must have run first.
class ColumnProbe : public CAcqDrawqv {
 public:
  using CAcqDraw03Culumn::_calculateColumnBlockH;
  using CAcqDraw03Culumn::_drawColumnChannelBaseLine;
  using CAcqDraw03Culumn::_drawColumnChannelName;
  using CAcqDraw03Culumn::_drawColumnDataValues;
};

std::vector<std::string> names(int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back("C" + std::to_string(i));
  return v;
}

TEST(ColumnLayout, GeometryAndBaseLinePixels) {
  FakeSet fake;
  fake.setChannels(names(130), 100, [](int, LONGLONG) { return 0.0; });
  ColumnProbe d;
  ASSERT_EQ(d.setDrawMEGData(fake.data()), 1);
  d.displayColumn = 3;
  d.showDataValues = 0;
  Canvas canvas(900, 700);
  const CRect rect(0, 0, 900, 700);
  ASSERT_EQ(d._calculateColumnBlockH(&canvas.dc, rect), 1);
  // 130 channels in 3 columns need 44 rows, rounded up. The row height is (700 - 40) / (44 + 1),
  // cut to 14, and a column's stride of 900 / 3 = 300 less the name bar of 40 and the gap of 6
  // leaves 254.
  EXPECT_EQ(d.channelsPerColumn, 44);
  EXPECT_EQ(d.rowHeight, 14);
  EXPECT_EQ(d.columnWidth, 254);
  ASSERT_EQ(d._drawColumnChannelBaseLine(&canvas.dc, rect), 1);
  // Column 1's first row: from x 340 to 594 at y 34; column 2's last (42nd) row at 20 + 42 * 14.
  EXPECT_EQ(canvas.at(339, 34), kWhite);
  EXPECT_EQ(canvas.at(340, 34), kBaseLine);
  EXPECT_EQ(canvas.at(593, 34), kBaseLine);
  EXPECT_EQ(canvas.at(594, 34), kWhite);
  EXPECT_EQ(canvas.at(640, 20 + 42 * 14), kBaseLine);
  EXPECT_EQ(canvas.at(640, 20 + 43 * 14), kWhite);  // 130 rows: column 2 holds 42
  d.showBaseLine = 0;
  EXPECT_EQ(d._drawColumnChannelBaseLine(&canvas.dc, rect), 0);
}

TEST(ColumnLayout, ColumnCountsAndShownChannelMessages) {
  struct Case {
    int columns, shown;
    int columnsAfter, monit, perColumn, rowHeight;
    const char* message;
  };
  // Columns are held to 1..7 without a message and shown channels to 1..1000 with one. Rows are
  // rounded up: 10 channels in 7 columns give 2, 1000 in 3 give 334. The row height is (700 - 40)
  // / (rows + 1), so 660 / 335 is cut to 1.
  const Case cases[] = {
      {9, 10, 7, 10, 2, 220, nullptr},
      {0, 10, 1, 10, 10, 60, nullptr},
      {3, 0, 3, 1, 1, 330, "No sensor for showing?, at least 1 is necessary!!"},
      {3, 1500, 3, 1000, 334, 1,
       "Too many sensor (1500) for showing?, no more than 1000 channels can be handled!!"},
  };
  FakeSet fake;
  fake.setChannels(names(2), 100, [](int, LONGLONG) { return 0.0; });
  for (const Case& c : cases) {
    ColumnProbe d;
    ASSERT_EQ(d.setDrawMEGData(fake.data()), 1);
    fake.shownCount = c.shown;
    d.displayColumn = c.columns;
    Canvas canvas(700, 700);
    testsupport::MessageBoxRecorder boxes;
    ASSERT_EQ(d._calculateColumnBlockH(&canvas.dc, CRect(0, 0, 700, 700)), 1);
    EXPECT_EQ(d.displayColumn, c.columnsAfter) << c.shown;
    EXPECT_EQ(d.monitChannelCount, c.monit) << c.shown;
    EXPECT_EQ(d.channelsPerColumn, c.perColumn) << c.shown;
    EXPECT_EQ(d.rowHeight, c.rowHeight) << c.shown;
    if (c.message) {
      EXPECT_EQ(boxes.last(), CString(c.message));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
  }
}

// Names and value texts: compared pixel for pixel with the same texts written at the rows the
// layout gives, the current channel in red.
TEST(ColumnTexts, NamesAndValuesAtTheirRows) {
  FakeSet fake;
  fake.setChannels({"MLC11", "MRC12", "EEG3"}, 100, [](int, LONGLONG) { return 0.0; });
  // An empty name or value is replaced by a text with the channel's index, here No Name:1 and No
  // Value:1.
  fake.trial.getChannel(1)->showName = "";
  fake.values = {"12.5 fT", "", "-3.0 uV"};
  fake.trial.setCurrentChannel(2);
  ColumnProbe d;
  ASSERT_EQ(d.setDrawMEGData(fake.data()), 1);
  d.displayColumn = 2;  // two rows in column 0, one in column 1
  Canvas canvas;
  const CRect rect(0, 0, 800, 600);
  ASSERT_EQ(d._calculateColumnBlockH(&canvas.dc, rect), 1);
  ASSERT_EQ(d.setChannelNameOffSet(&canvas.dc, rect), 1);
  ASSERT_EQ(d._drawColumnChannelName(&canvas.dc, rect), 1);
  // The call raises this width of 30 to 50, and the expected value positions below count on 50.
  d.dataValueSize.cx = 30;
  ASSERT_EQ(d._drawColumnDataValues(&canvas.dc, rect), 1);
  EXPECT_EQ(d.dataValueSize.cx, 50);

  Canvas reference;
  reference.dc.SelectObject(&d.font);
  const int stride = static_cast<int>(d.nameBarWidth) + d.columnWidth + static_cast<int>(d.columnGap);
  const int top = static_cast<int>(d.topMargin), row = d.rowHeight;
  const int nameH = d.nameTextSize.cy / 2, valueH = d.dataValueSize.cy / 2;
  const int inner = static_cast<int>(d.nameBarWidth) + d.columnWidth - 50;
  reference.dc.SetTextColor(kBlack);
  // Column 0 centres its texts on the base line by going up half a text height, while column 1
  // puts the text's top on it. The indent of the values differs too, 2 against 6 pixels.
  reference.dc.TextOut(1, top - nameH + row, CString("MLC11"));
  reference.dc.TextOut(1, top - nameH + 2 * row, CString("No Name:1"));
  reference.dc.TextOut(inner + 2, top - valueH + row, CString("12.5 fT"));
  reference.dc.TextOut(inner + 2, top - valueH + 2 * row, CString("No Value:1"));
  reference.dc.SetTextColor(RGB(255, 0, 0));
  reference.dc.TextOut(stride, top + row, CString("EEG3"));
  reference.dc.TextOut(stride + inner + 6, top + row, CString("-3.0 uV"));
  int differing = 0, inked = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      differing += canvas.at(x, y) != reference.at(x, y);
      inked += reference.at(x, y) != kWhite;
    }
  EXPECT_GT(inked, 100);
  EXPECT_EQ(differing, 0);
}

struct ColumnPassTest : ::testing::Test {
  // Four channels in two columns; channel i holds 10 * i + k % 20. Trace areas 130 wide.
  void SetUp() override {
    fake.setChannels(names(4), 1000, [](int ch, LONGLONG k) { return 10.0 * ch + k % 20; });
    ASSERT_EQ(d.setDrawMEGData(fake.data()), 1);
    d.displayColumn = 2;
    d.showDataValues = 0;
    ASSERT_EQ(d._calculateColumnBlockH(&canvas.dc, rect), 1);
    ASSERT_EQ(d.columnWidth, 130);
    ASSERT_EQ(d.channelsPerColumn, 2);
  }
  // Expected y of sample k: the base line of the channel's row less the value, since y grows
  // downwards. With rows of 186 pixels and a margin of 20, channel 3 at k 25 is in row 2 and gives
  // 20 + 372 - 35 = 357.
  int row(int ch, LONGLONG k) const {
    const int r = ch % 2 + 1;
    return static_cast<int>(d.topMargin + r * d.rowHeight - (10.0 * ch + k % 20));
  }
  // The 352 pixels split into two strides of 176, so with a name bar of 40 the trace areas begin
  // at x 40 and 216.
  int x0(int c) const { return static_cast<int>(d.nameBarWidth) + c * 176; }
  FakeSet fake;
  ColumnProbe d;
  Canvas canvas;
  const CRect rect{0, 0, 352, 600};
};

TEST_F(ColumnPassTest, IncrementalPassAdvancesAllColumnsAndChangesPageTogether) {
  fake.acquired = 101;
  ASSERT_EQ(d.drawColumnTimeDraw2RecordXY(&canvas.dc, rect), 1);
  for (int ch = 0; ch < 4; ++ch)
    for (int k = 0; k < 100; k += 7) EXPECT_TRUE(canvas.near(x0(ch / 2) + k, row(ch, k), ch == 0 ? kCurrent : kBlack)) << ch << "," << k;
  // With 101 samples acquired the pass ends at sample 100 and keeps it as the next start, so the
  // following pass joins its first segment to the trace already drawn.
  EXPECT_EQ(d.nextDrawSampleIDX, 100);
  // Samples 100..149, sample 130 on the right end: every column stops after 129.
  fake.acquired = 150;
  ASSERT_EQ(d.drawColumnTimeDraw2RecordXY(&canvas.dc, rect), 1);
  for (int ch = 0; ch < 4; ++ch) {
    EXPECT_TRUE(canvas.near(x0(ch / 2) + 128, row(ch, 128), ch == 0 ? kCurrent : kBlack)) << ch;
    EXPECT_EQ(canvas.count(ch == 0 ? kCurrent : kBlack, x0(ch / 2) + 130, 0, x0(ch / 2) + 150, 600), 0) << ch;
  }
  // Sample 129, the last one on this page, also opens the next, which keeps the trace continuous
  // over the page change.
  EXPECT_EQ(d.nextDrawSampleIDX, 129);
  EXPECT_EQ(d.drawBeginSampleIDX, 129);
  EXPECT_EQ(d.drawStartX[0], x0(0));
  EXPECT_EQ(d.drawStartX[1], x0(1));
  // Points kept from the old page would otherwise be joined to the new one by a line back across
  // the column.
  for (int i = 0; i < d.lastPtCount; ++i) EXPECT_EQ(d.lastPts[i].valid, 0);
  // The next page starts at each column's x0 with sample 129, erasing only its own stripe.
  canvas.dc.FillSolidRect(0, 0, 352, 600, RGB(0, 0, 255));
  fake.acquired = 160;
  ASSERT_EQ(d.drawColumnTimeDraw2Record(&canvas.dc, rect), 1);
  for (int ch = 0; ch < 4; ++ch)
    for (int k = 129; k < 159; k += 3)
      EXPECT_TRUE(canvas.near(x0(ch / 2) + k - 129, row(ch, k), ch == 0 ? kCurrent : kBlack)) << ch << "," << k;
  EXPECT_EQ(canvas.at(x0(0) + 60, 300), RGB(0, 0, 255));
}

TEST_F(ColumnPassTest, PageRedrawFollowsTheAcquiredCountAndClearsAFullPage) {
  fake.acquired = 100;
  ASSERT_EQ(d.drawColumnTimeBegn2Record(&canvas.dc, rect), 1);
  for (int ch = 0; ch < 4; ++ch)
    for (int k = 1; k < 99; k += 5) EXPECT_TRUE(canvas.near(x0(ch / 2) + k, row(ch, k), ch == 0 ? kCurrent : kBlack)) << ch;
  EXPECT_EQ(d.nextDrawSampleIDX, 99);
  fake.acquired = 300;  // more than the 130 pixels of the page: column 0 cleared, page moved
  EXPECT_EQ(d.drawColumnTimeBegn2Record(&canvas.dc, rect), 0);
  EXPECT_EQ(canvas.count(kCurrent, x0(0), 0, x0(0) + 130, 600), 0);
  EXPECT_EQ(canvas.count(kBlack, x0(0), 0, x0(0) + 130, 600), 0);
  // Black pixels remain in column 1 although the call moved the page: what the first call drew
  // there is not cleared.
  EXPECT_GT(canvas.count(kBlack, x0(1), 0, x0(1) + 130, 600), 0);
  EXPECT_EQ(d.drawBeginSampleIDX, 300);
}

TEST_F(ColumnPassTest, TwoPassMainAndSelectionPasses) {
  d.drawBeginSampleIDX = -5;
  ASSERT_EQ(d.drawColumnTimeMain(&canvas.dc, rect), 1);
  // Sample k at x0 + k + 5 from sample 0; the pass stops past the trace area.
  for (int ch = 0; ch < 4; ++ch)
    for (int k = 1; k < 120; k += 9) EXPECT_TRUE(canvas.near(x0(ch / 2) + 5 + k, row(ch, k), kBlack)) << ch << "," << k;
  EXPECT_EQ(canvas.count(kCurrent, 0, 0, 352, 600), 0);
  // With sample 0 at offset 5, sample 125 falls on offset 130, the first pixel past the area; the
  // end index is one beyond it.
  EXPECT_EQ(d.drawEndSampleIDX, 126);
  canvas.dc.FillSolidRect(0, 0, 352, 600, kWhite);
  ASSERT_EQ(d.drawColumnTimeSlct(&canvas.dc, rect), 1);
  EXPECT_TRUE(canvas.near(x0(0) + 15, row(0, 10), kCurrent));
  EXPECT_EQ(canvas.count(kBlack, 0, 0, 352, 600), 0);
}

// A trial switch happened while samples 900 to 999 were still undrawn. The pass must take them
// from the previous trial, whose constant 5 * ch + 3 differs from the 10 * ch + 10 that the
// current trial holds at sample 950, and leave the 30 new samples to the next pass, which starts
// at 0.
TEST_F(ColumnPassTest, WrappedPassDrawsThePreviousTrialInEveryColumn) {
  fillTrial(fake.previous, names(4), 1000, [](int ch, LONGLONG) { return 5.0 * ch + 3.0; });
  // Set by hand in place of earlier passes. The start x is still the column's own, so sample 950
  // lands at offset 50.
  d.nextDrawSampleIDX = 900;
  fake.switches = 1;
  fake.acquired = 30;
  ASSERT_EQ(d.drawColumnTimeDraw2RecordXY(&canvas.dc, rect), 1);
  // Samples 900..999 from the previous trial's channels: constant rows.
  for (int ch = 0; ch < 4; ++ch) {
    const int y = static_cast<int>(d.topMargin + (ch % 2 + 1) * d.rowHeight - (5.0 * ch + 3.0));
    EXPECT_TRUE(canvas.near(x0(ch / 2) + 50, y, ch == 0 ? kCurrent : kBlack)) << ch;
  }
  EXPECT_EQ(d.nextDrawSampleIDX, 0);
  EXPECT_EQ(d.drawBeginSampleIDX, 0);
}

TEST_F(ColumnPassTest, IncrementalPassesInRandomBlocksGiveTheOnePassPicture) {
  using Pass = int (CAcqDraw03Culumn::*)(CDC*, CRect);
  const struct {
    const char* what;
    Pass pass;
  } variants[] = {{"from the last points", &CAcqDraw03Culumn::drawColumnTimeDraw2RecordXY},
                  {"from the column's x", &CAcqDraw03Culumn::drawColumnTimeDraw2Record}};
  // 180 samples at 0.7 pixels take 126 of the 130 pixels, so no page change mixes in. The
  // fractional step makes block ends fall between pixels, where rounding at each block would shift
  // the trace.
  d.pixelsPerSample = 0.7;
  for (const auto& v : variants) {
    Canvas whole(352, 600), blocks(352, 600);
    // Both runs use the same display, so the pass state has to go back to the start before each
    // one.
    d.acqReady4draw();
    fake.acquired = 180;
    ASSERT_EQ((d.*v.pass)(&whole.dc, rect), 1) << v.what;
    d.acqReady4draw();
    inRandomBlocks(fake, 777, 180, 25, [&] { (d.*v.pass)(&blocks.dc, rect); });
    int inked = 0;
    EXPECT_EQ(blocks.differing(whole, &inked), 0) << v.what;
    EXPECT_GT(inked, 300) << v.what;
  }
}

}  // namespace
