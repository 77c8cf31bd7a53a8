// Tests of the trace display's shared model: defaults, binding to the data set's recording trial,
// scrolling, the setters' ranges, channel selection and measuring, the resets and the colours.
#include "acquisition/me_acquisition_data_show/AcqDraw.h"

#include "acquisition/me_acquisition_data_show/AcqDraw09File.h"
#include "acquisition/me_acquisition_data_show/AcqDrawDataLink.h"
#include "afxui/DC.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Every default describes an ordinary channel that passes the display's filters, so a test changes
// just the one flag it is about. The tests also fill this by position, so the order of the fields
// matters.
struct FakeChannel {
  const char* name;
  bool shown = true;
  bool good = true;
  bool physVirt = true;
  const char* value = "1.0 fT";
  bool exists = true;
};

// A data set with one recording trial of the given channels and sample count. The data set and
// trial are opaque to the display: any distinct addresses do.
class FakeData final : public CAcqDrawDataLink {
 public:
  // The link is one global pointer. The fake installs itself on construction and clears the
  // pointer on destruction, so a test must declare the fake before it uses the display, and two
  // fakes must not overlap: the first one destroyed would unhook the other.
  FakeData() { setAcqDrawDataLink(this); }
  ~FakeData() override { setAcqDrawDataLink(nullptr); }

  // These addresses only serve as identities to compare and hand back. Nothing may look inside
  // them, because what lies there is a plain int.
  CMeAcqDataqv* data() { return reinterpret_cast<CMeAcqDataqv*>(&dataTag); }
  CMeAcqTrialqv* trialA() { return reinterpret_cast<CMeAcqTrialqv*>(&trialTags[0]); }
  CMeAcqTrialqv* trialB() { return reinterpret_cast<CMeAcqTrialqv*>(&trialTags[1]); }

  // Trial and flag are logged as one number, trial * 10 + flag, so trial -1 with flag 0 is stored
  // as -10. A data set other than this fake's own gets no trial.
  CMeAcqTrialqv* getTrialRecord(CMeAcqDataqv* d, int trial, int flag) override {
    trialAsked.push_back(trial * 10 + flag);
    return d == data() ? recording : nullptr;
  }
  INT64 getTotalSample(CMeAcqDataqv* d) override { return d == data() ? samples : 0; }
  int hasChannelArray(CMeAcqTrialqv* t) override { return t && channelArray; }
  int getTotalChannel(CMeAcqTrialqv* t) override { return t && channelArray ? static_cast<int>(channels.size()) : 0; }
  // An index outside the list throws from at(), so a display loop that runs too far fails the test
  // instead of reading a made-up channel.
  int hasChannel(CMeAcqTrialqv*, int i) override { return at(i).exists; }
  CString showName(CMeAcqTrialqv*, int i) override { return CString(at(i).name); }
  int setCurntChnlIndx(CMeAcqTrialqv*, int i) override {
    current = i;
    return 1;
  }
  int isShowChnl4Alltrials(CMeAcqDataqv*, int i) override { return at(i).shown; }
  int isGoodChnl4Alltrials(CMeAcqDataqv*, int i) override { return at(i).good; }
  // Each call is logged as channel * 10 + show. Show is 0 or 1, so the last digit is the flag:
  // channel 4 switched on gives 41, channel 0 switched on gives 1.
  int setShowChnl4Alltrials(CMeAcqDataqv*, int i, int show) override {
    shownSet.push_back(i * 10 + show);
    return 1;
  }
  int getChnlShow_PhycVirt(CMeAcqDataqv*, int i) override { return at(i).physVirt; }
  // The text is fixed per channel whatever range is asked for. The arguments are logged so that a
  // test can check what the display requested.
  CString getSelectDataValueUnitMonit(CMeAcqDataqv*, int i, INT64 from, INT64 to, int peak) override {
    valueAsked.push_back({i, from, to, peak});
    return CString(at(i).value);
  }

  const FakeChannel& at(int i) const { return channels.at(static_cast<size_t>(i)); }

  std::vector<FakeChannel> channels;
  bool channelArray = true;
  INT64 samples = 1000;
  // This runs before trialTags is initialised, which does no harm because only the address is
  // taken.
  CMeAcqTrialqv* recording = trialA();
  int current = -1;
  // The logs only grow. A test that looks at the calls of one step has to clear the log first or
  // compare sizes before and after.
  std::vector<int> trialAsked;
  std::vector<int> shownSet;
  struct ValueQuery {
    int channel;
    INT64 from, to;
    int peak;
  };
  std::vector<ValueQuery> valueAsked;

 private:
  int dataTag = 0;
  int trialTags[2] = {};
};

// Gives the expected text size by measuring on the same DC, so the tests hold no pixel counts that
// depend on the installed fonts. The previous font is selected again, which keeps the DC as the
// test set it up.
CSize extentOf(CDC& dc, CFont& font, const char* text) {
  CFont* previous = dc.SelectObject(&font);
  const CSize e = dc.GetTextExtent(CString(text));
  dc.SelectObject(previous);
  return e;
}

}  // namespace

TEST(TraceModel, ConstructionGivesTheDefaults) {
  CAcqDrawqv d;
  // The table holds references to the display's pens, not copies, so the checks read the live
  // objects.
  const struct {
    const char* pen;
    const CPen& p;
    UINT style;
    int width;
    COLORREF colour;
  } pens[] = {{"current", d.penCurrentChnl, PS_SOLID, 1, RGB(255, 65, 0)},
              {"good", d.penGoodChnl, PS_SOLID, 1, RGB(0, 0, 0)},
              {"bad", d.penBadChnl, PS_SOLID, 1, RGB(199, 21, 133)},
              {"base line", d.penBaseLine, PS_SOLID, 1, RGB(255, 125, 44)},
              {"minor grid", d.penGridMinor, PS_DOT, 1, RGB(80, 116, 248)},
              {"major grid", d.penGridMajor, PS_SOLID, 1, RGB(40, 116, 248)},
              {"spare", d.penSpare, PS_SOLID, 1, RGB(255, 0, 0)},
              {"axis", d.penAxis, PS_SOLID, 1, RGB(255, 20, 20)},
              {"scale bar", d.penScaleBar, PS_SOLID, 2, RGB(0, 0, 0)}};
  for (const auto& p : pens) {
    EXPECT_TRUE(p.p.isCreated()) << p.pen;
    EXPECT_EQ(p.p.logPen().lopnStyle, p.style) << p.pen;
    EXPECT_EQ(p.p.logPen().lopnWidth.x, p.width) << p.pen;
    EXPECT_EQ(p.p.logPen().lopnWidth.y, 0) << p.pen;
    EXPECT_EQ(p.p.logPen().lopnColor, p.colour) << p.pen;
  }
  LOGFONT lf;
  ASSERT_NE(d.font.GetLogFont(&lf), 0);
  EXPECT_EQ(CString(lf.lfFaceName), CString("Arial"));
  // 10 * 96 / 72 is 13.3, kept as 13. The minus sign makes it a character height; a positive value
  // would mean the cell height, which includes internal leading.
  EXPECT_EQ(lf.lfHeight, -13);  // 10 points at 96 dots per inch

  // INT64 is wide enough for the flags, the pixel sizes, the colours and the sample indexes alike,
  // so one table can check them all. The name is there to identify the row when a check fails.
  const struct {
    const char* member;
    INT64 value, expected;
  } values[] = {{"spareInt1", d.spareInt1, 1}, {"displayMode", d.displayMode, 1}, {"spareInt2", d.spareInt2, 4},
                {"backgroundColor", d.backgroundColor, RGB(255, 255, 255)},
                {"textBkColor", d.textBkColor, RGB(255, 255, 255)}, {"textColor", d.textColor, 0},
                {"monitChannelCount", d.monitChannelCount, 0}, {"selectedChannelOrder", d.selectedChannelOrder, 0},
                {"firstFitPending", d.firstFitPending, 1}, {"gridLinesX", d.gridLinesX, 0},
                {"gridLinesY", d.gridLinesY, 0}, {"gridStep", d.gridStep, 20}, {"gridMajorStep", d.gridMajorStep, 100},
                {"showBaseLine", d.showBaseLine, 1}, {"showTrialInfo", d.showTrialInfo, 1},
                {"showMarkLines", d.showMarkLines, 1}, {"selectStartX", d.selectStartX, 41},
                {"selectEndX", d.selectEndX, 41}, {"columnGap", d.columnGap, 6}, {"bottomMargin", d.bottomMargin, 20},
                {"baseLineY", d.baseLineY, 300}, {"showChannelName", d.showChannelName, 1},
                {"showDataValues", d.showDataValues, 1}, {"nameBarWidth", d.nameBarWidth, 40},
                {"topMargin", d.topMargin, 20}, {"nameTextSize.cx", d.nameTextSize.cx, 0},
                {"dataValueSize.cx", d.dataValueSize.cx, 50}, {"dataValueSize.cy", d.dataValueSize.cy, 6},
                {"spareInt3", d.spareInt3, 30}, {"displayColumn", d.displayColumn, 3},
                {"channelsPerColumn", d.channelsPerColumn, 0}, {"columnWidth", d.columnWidth, 0},
                {"rowHeight", d.rowHeight, 0}, {"overlayType", d.overlayType, 0}, {"spareInt4", d.spareInt4, 0},
                {"showScaleNote", d.showScaleNote, 1}, {"scaleBarWidth", d.scaleBarWidth, 20},
                {"scaleBarHeight", d.scaleBarHeight, 20}, {"showPeak", d.showPeak, 1}, {"fullRedraw", d.fullRedraw, 1},
                {"recordDrawMode", d.recordDrawMode, 2}, {"drawBeginSampleIDX", d.drawBeginSampleIDX, 0},
                {"drawEndSampleIDX", d.drawEndSampleIDX, 0}, {"showOverlayLabel", d.showOverlayLabel, 1},
                {"showOverlayStats", d.showOverlayStats, 0}, {"overlayLabelSize.cx", d.overlayLabelSize.cx, 0},
                {"overlayStatsSize.cy", d.overlayStatsSize.cy, 0}, {"drawnAcqRound", d.drawnAcqRound, 0},
                {"drawnAcqSamples", d.drawnAcqSamples, 0}, {"nextDrawSampleIDX", d.nextDrawSampleIDX, 0},
                {"lastPtCount", d.lastPtCount, 0}, {"movieStep", d.movieStep, 0}};
  for (const auto& v : values) EXPECT_EQ(v.value, v.expected) << v.member;
  // The scale is a double and would be cut to a whole number in the table above, so it is checked
  // on its own.
  EXPECT_EQ(d.pixelsPerSample, 1.0);
  EXPECT_TRUE(d.viewRect.IsRectNull() && d.mainRect.IsRectNull() && d.timeAxisRect.IsRectNull());
  EXPECT_EQ(d.acqData, nullptr);
  EXPECT_EQ(d.trialRecord, nullptr);
  EXPECT_EQ(d.lastPts, nullptr);
  EXPECT_EQ(d.movieLastY, nullptr);
}

// The recording trial is bound lazily, once: a bound trial is never replaced by a later look-up,
// and only acqEnDdraw unbinds it.
TEST(TraceModel, BindingTakesTheRecordingTrialOnce) {
  FakeData fake;
  fake.samples = 100;
  CAcqDrawqv d;
  EXPECT_EQ(d.updateMEGData(), 0);             // no data set
  // A refused call returns 0 and not the 5 that was asked for. A caller cannot tell this 0 from a
  // real move to sample 0.
  EXPECT_EQ(d.setDrawBeginSampleIDX(5), 0);    // nothing to bind
  EXPECT_EQ(d.addDrawBeginSampleIDXTime(5), 0);
  EXPECT_EQ(d.setDrawMEGData(nullptr), 0);

  fake.recording = nullptr;  // a data set without a recording trial yet
  EXPECT_EQ(d.setDrawMEGData(fake.data()), 0);
  EXPECT_EQ(d.trialRecord, nullptr);
  fake.recording = fake.trialA();
  // No data set is passed here. The failed binding above must therefore have kept the data set, so
  // that a later update can pick up the trial once recording has started.
  EXPECT_EQ(d.updateMEGData(), 1);
  EXPECT_EQ(d.trialRecord, fake.trialA());
  EXPECT_EQ(fake.trialAsked.back(), -10);  // trial -1, flag 0

  // The link now offers another trial. Each of the next three calls could look it up again, and
  // the unchanged log size shows that none of them asks.
  fake.recording = fake.trialB();
  const size_t asked = fake.trialAsked.size();
  EXPECT_EQ(d.setDrawMEGData(fake.data()), 1);
  EXPECT_EQ(d.updateMEGData(), 1);
  EXPECT_EQ(d.setDrawBeginSampleIDX(7), 7);
  EXPECT_EQ(d.trialRecord, fake.trialA());
  EXPECT_EQ(fake.trialAsked.size(), asked);

  // Set to a non-zero value first, so that the 0 checked below must come from acqEnDdraw.
  d.nextDrawSampleIDX = 50;
  EXPECT_EQ(d.acqEnDdraw(), 1);
  EXPECT_EQ(d.acqData, nullptr);
  EXPECT_EQ(d.trialRecord, nullptr);
  EXPECT_EQ(d.drawBeginSampleIDX, 0);
  EXPECT_EQ(d.nextDrawSampleIDX, 0);
  // With nothing bound, counting and selecting both answer 0 instead of going through a null
  // trial.
  EXPECT_EQ(d.getCurrentDrawChannelNo(), 0);
  EXPECT_EQ(d.showChannel(CString("A")), 0);
  // After the unbinding the same data set is looked up afresh, and only now does the second trial
  // take effect.
  EXPECT_EQ(d.setDrawMEGData(fake.data()), 1);
  EXPECT_EQ(d.trialRecord, fake.trialB());
}

TEST(TraceModel, ScrollingMovesAtLeastOneSampleAndStaysInTheTrial) {
  FakeData fake;
  // The distance in samples is pixels / pixelsPerSample, truncated toward zero: 9 / 4 gives 2, so
  // 10 becomes 12, and -9 gives 8. A non-zero distance that truncates to 0 still moves one sample,
  // so slow dragging is not lost. The result is held between 0 and samples - 1. The last rows
  // guard the arithmetic: INT64_MAX plus a step must not overflow, scale 0 must not divide, and
  // 1000 / 1e-300 does not fit an INT64.
  const struct {
    const char* what;
    double pixelsPerSample;
    INT64 begin, pixels, samples, expected;
  } cases[] = {{"one pixel at 4 pixels a sample", 4.0, 10, 1, 100, 11},
               {"one pixel back", 4.0, 10, -1, 100, 9},
               {"back stops at 0", 4.0, 0, -1, 100, 0},
               {"no distance", 4.0, 10, 0, 100, 10},
               {"pixels to samples, truncated", 4.0, 10, 9, 100, 12},
               {"back, truncated toward zero", 4.0, 10, -9, 100, 8},
               {"half a pixel a sample", 0.5, 10, 3, 100, 16},
               {"past the end stops at the last sample", 1.0, 90, 50, 100, 99},
               {"far back stops at 0", 1.0, 90, -500, 100, 0},
               {"an empty trial stays at 0", 1.0, 0, 5, 0, 0},
               {"a stored edge beyond the trial comes back", 1.0, INT64_MAX, 1, 100, 99},
               {"scale 0 moves one sample", 0.0, 10, 3, 100, 11},
               {"tiny scale, huge distance", 1e-300, 10, 1000, 100, 99}};
  for (const auto& c : cases) {
    // A new display for each row, because a bound trial is kept and the binding of an earlier row
    // should not carry over.
    CAcqDrawqv d;
    fake.samples = c.samples;
    ASSERT_EQ(d.setDrawMEGData(fake.data()), 1);
    d.pixelsPerSample = c.pixelsPerSample;
    // Written to the field directly, since setDrawBeginSampleIDX would pull an edge beyond the
    // trial back into range before the scroll is tested.
    d.drawBeginSampleIDX = c.begin;
    EXPECT_EQ(d.addDrawBeginSampleIDXTime(c.pixels), c.expected) << c.what;
    EXPECT_EQ(d.drawBeginSampleIDX, c.expected) << c.what;
  }

  // The absolute setter keeps the same limits: 100 of 100 gives 99, the last valid index. An empty
  // trial gives 0, not the -1 that samples - 1 would yield.
  const struct {
    INT64 sample, samples;
    int expected;
  } sets[] = {{-5, 100, 0}, {50, 100, 50}, {100, 100, 99}, {1000, 100, 99}, {5, 0, 0}};
  for (const auto& s : sets) {
    CAcqDrawqv d;
    fake.samples = s.samples;
    ASSERT_EQ(d.setDrawMEGData(fake.data()), 1);
    EXPECT_EQ(d.setDrawBeginSampleIDX(s.sample), s.expected) << s.sample << " of " << s.samples;
    EXPECT_EQ(d.getDrawBeginSampleIDX(), s.expected);
  }
}

TEST(TraceModel, SettersKeepTheirRanges) {
  CAcqDrawqv d;
  // Setters of the same shape share one table through member pointers. These clamp a value that is
  // out of range and return what they stored, so the caller learns the value in effect. A column
  // count stays within 1 to 7 and an overlay type within 0 to 2. The column count derived from the
  // channels has the same limits: 59 channels still get one column, and 1000 stop at 7.
  const struct {
    const char* what;
    int (CAcqDraw::*set)(int);
    int value, expected;
  } cases[] = {{"columns 0", &CAcqDraw::setDisplayColumn, 0, 1},
               {"columns 9", &CAcqDraw::setDisplayColumn, 9, 7},
               {"columns 4", &CAcqDraw::setDisplayColumn, 4, 4},
               {"59 channels", &CAcqDraw::checkInitColumn4Chnl, 59, 1},
               {"130 channels", &CAcqDraw::checkInitColumn4Chnl, 130, 2},
               {"300 channels", &CAcqDraw::checkInitColumn4Chnl, 300, 5},
               {"1000 channels", &CAcqDraw::checkInitColumn4Chnl, 1000, 7},
               {"overlay -1", &CAcqDraw::setOverlayType, -1, 0},
               {"overlay 5", &CAcqDraw::setOverlayType, 5, 2},
               {"overlay 1", &CAcqDraw::setOverlayType, 1, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ((d.*c.set)(c.value), c.expected) << c.what;
    // checkInitColumn4Chnl and setDisplayColumn both store the column count, so only the overlay
    // rows need the other getter.
    const int stored = c.set == &CAcqDraw::setOverlayType ? d.getOverlayType() : d.getDisplayColumn();
    EXPECT_EQ(stored, c.expected) << c.what;
  }

  // Must exist before the refused mode below, which reports through a message box; the recorder
  // captures the text.
  testsupport::MessageBoxRecorder boxes;
  EXPECT_EQ(d.setDisplayMode(0), 1);
  EXPECT_EQ(d.setDisplayMode(2), 1);
  EXPECT_EQ(d.displayMode, 2);
  EXPECT_EQ(boxes.count(), 0u);
  // Unlike the column and overlay setters, a wrong mode is refused and not clamped: the result is
  // 0, the user is told, and the earlier mode 2 stays. On success the result is 1, not the mode.
  EXPECT_EQ(d.setDisplayMode(3), 0);
  EXPECT_EQ(boxes.last(), CString("Set wrong display mode!"));
  EXPECT_EQ(d.displayMode, 2);

  // The argument is an offset, not a position: the default 300 plus -50 gives 250.
  EXPECT_EQ(d.addBaseLineY(-50), 250);
  EXPECT_EQ(d.baseLineY, 250);
}

// Only channels that exist, are shown and are good count; the last equal name wins; a name no
// such channel has changes nothing.
TEST(TraceModel, ShowChannelSelectsByNameAmongTheShownGoodChannels) {
  FakeData fake;
  // The next three channels each fail exactly one condition, so a filter that drops any one of
  // them is noticed.
  FakeChannel hidden{"MEG 2"};
  hidden.shown = false;
  FakeChannel bad{"MEG 3"};
  bad.good = false;
  FakeChannel missing{"MEG 4"};
  missing.exists = false;
  // By index: 0 MEG 1, 1 hidden, 2 bad, 3 missing, 4 MEG 5, 5 MEG 1 again, 6 meg 5. The repeated
  // name and the lower-case one are there for the rules on equal names and on case.
  fake.channels = {{"MEG 1"}, hidden, bad, missing, {"MEG 5"}, {"MEG 1"}, {"meg 5"}};
  CAcqDrawqv d;
  ASSERT_EQ(d.setDrawMEGData(fake.data()), 1);
  // Indexes 0, 2, 4, 5 and 6 count. This count leaves out the hidden and the missing channel but
  // not the bad one, so it is one more than the number of channels that can be selected by name.
  EXPECT_EQ(d.getCurrentDrawChannelNo(), 5);  // the bad one is shown

  // The order counts only the selectable channels, indexes 0, 4, 5 and 6, while current is the
  // index in the trial: MEG 5 is order 1 but index 4. For MEG 1 both holders of the name are
  // switched on, logged as 1 and 51, and the second one stays selected. The match is
  // case-sensitive, so meg 5 is index 6.
  const struct {
    const char* name;
    int order, current;
    std::vector<int> shownSet;
  } cases[] = {{"MEG 5", 1, 4, {41}}, {"MEG 1", 2, 5, {1, 51}}, {"meg 5", 3, 6, {61}}};
  for (const auto& c : cases) {
    fake.shownSet.clear();
    EXPECT_EQ(d.showChannel(CString(c.name)), 1) << c.name;
    EXPECT_EQ(d.selectedChannelOrder, c.order) << c.name;
    EXPECT_EQ(fake.current, c.current) << c.name;
    EXPECT_EQ(fake.shownSet, c.shownSet) << c.name;
  }
  // A hidden name, a bad one, a mere prefix and an empty name match nothing. The call still
  // returns 1, so the result does not tell whether a channel was found; order 3 and index 6 are
  // left from the last row above.
  for (const char* other : {"MEG 2", "MEG 3", "MEG", ""}) {
    fake.shownSet.clear();
    EXPECT_EQ(d.showChannel(CString(other)), 1) << other;
    EXPECT_EQ(d.selectedChannelOrder, 3) << other;
    EXPECT_EQ(fake.current, 6) << other;
    EXPECT_TRUE(fake.shownSet.empty()) << other;
  }

  fake.channelArray = false;
  EXPECT_EQ(d.showChannel(CString("MEG 1")), 0);
  EXPECT_EQ(d.getCurrentDrawChannelNo(), 0);
}

// Names and value texts are measured with the display's font, the DC's own font given back.
TEST(TraceModel, MeasuringNamesAndValuesUsesTheFont) {
  FakeData fake;
  // Its name and value are the longest by far, so counting this channel by mistake would widen the
  // results. Both shown and physVirt are cleared because names and values may be filtered by
  // different flags.
  FakeChannel hidden{"A much longer hidden name"};
  hidden.shown = false;
  hidden.physVirt = false;
  hidden.value = "a value far longer than any other";
  FakeChannel plain{"EEG 12", true, true, true, "-12.5 uV"};
  fake.channels = {{"MEG 1"}, hidden, plain};
  CAcqDrawqv d;
  // 14 points here against 8 in the DC's own font, so measuring with the wrong one gives other
  // sizes. CreatePointFont takes tenths of a point.
  d.font.CreatePointFont(140, "Arial");
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CFont own;
  own.CreatePointFont(80, "Courier New");
  dc.SelectObject(&own);
  EXPECT_EQ(d.setChannelNameOffSet(nullptr, CRect()), 0);
  EXPECT_EQ(d.setChannelNameOffSet(&dc, CRect()), 0);  // no data set
  ASSERT_EQ(d.setDrawMEGData(fake.data()), 1);

  ASSERT_EQ(d.setChannelNameOffSet(&dc, CRect(0, 0, 800, 600)), 1);
  const CSize first = extentOf(dc, d.font, "MEG 1"), wide = extentOf(dc, d.font, "EEG 12");
  // The checks below only mean something if the widest name is not the first one.
  ASSERT_GT(wide.cx, first.cx);
  // The width comes from the widest shown name but the height from the first. The name bar adds 3
  // pixels to that width, and the top margin equals the height.
  EXPECT_EQ(d.nameTextSize, CSize(wide.cx, first.cy));
  EXPECT_EQ(d.topMargin, first.cy);
  EXPECT_EQ(d.nameBarWidth, wide.cx + 3);

  d.showPeak = 0;
  ASSERT_EQ(d.setDataValueLength(&dc, CRect(0, 0, 800, 600)), 1);
  const CSize value = extentOf(dc, d.font, "-12.5 uV"), firstValue = extentOf(dc, d.font, "1.0 fT");
  // Sized like the names, widest width and first height, but with 6 pixels added to the stored
  // width itself.
  EXPECT_EQ(d.dataValueSize, CSize(value.cx + 6, firstValue.cy));
  // Two queries for three channels: the hidden one is not even asked for its value. The display
  // passes -1 for both ends of the range and its showPeak setting as the peak argument.
  ASSERT_EQ(fake.valueAsked.size(), 2u);
  EXPECT_EQ(fake.valueAsked[1].channel, 2);
  EXPECT_EQ(fake.valueAsked[1].from, -1);
  EXPECT_EQ(fake.valueAsked[1].to, -1);
  EXPECT_EQ(fake.valueAsked[1].peak, 0);

  CFont probe;
  probe.CreatePointFont(90, "Arial");
  // SelectObject returns the font selected until now, which shows that the two measuring calls put
  // the DC's own font back.
  EXPECT_EQ(dc.SelectObject(&probe), &own);
  dc.SelectObject(&own);  // the DC's font was given back

  // With no shown channel the extents are 0.
  for (FakeChannel& c : fake.channels) c.shown = c.physVirt = false;
  ASSERT_EQ(d.setChannelNameOffSet(&dc, CRect()), 1);
  // Only the fixed additions remain: 3 pixels for the name bar and 6 for the values.
  EXPECT_EQ(d.nameBarWidth, 3);
  EXPECT_EQ(d.topMargin, 0);
  ASSERT_EQ(d.setDataValueLength(&dc, CRect()), 1);
  EXPECT_EQ(d.dataValueSize, CSize(6, 0));
}

TEST(TraceModel, ResetsRestartTheTracesAndPlaceTheColumns) {
  CAcqDrawqv d;
  d.lastPtCount = 3;
  // The array is set up by hand, so the resets can be tested without a data set or a drawing pass.
  d.lastPts = std::make_unique<CAcqDrawLastPt[]>(3);
  d.lastPts[1] = CAcqDrawLastPt{4, 5, 1, 6};
  d.displayColumn = 7;
  d.nameBarWidth = 30;
  d.columnWidth = 200;
  d.columnGap = 6;
  // With 1 as the second argument the traces start at the columns, and 7 columns are lowered to 6.
  // The entries 0 to displayColumn are written, one more than there are columns, so all seven are
  // filled here.
  ASSERT_EQ(d.acqResetDrawPts(0, 1, CRect(10, 0, 800, 600)), 1);
  EXPECT_EQ(d.displayColumn, 6);
  for (int i = 0; i < 7; ++i) {
    // The first trace starts at the left edge 10 plus the name bar 30. Each further one is 236 to
    // the right, which is column width 200 + name bar 30 + gap 6, so entry 1 is 276.
    EXPECT_EQ(d.drawStartX[i], 10 + 30 + i * 236) << i;
    EXPECT_EQ(d.drawReachX[i], d.drawStartX[i]) << i;
  }
  EXPECT_EQ(d.lastPts[1].valid, 0);
  EXPECT_EQ(d.lastPts[1].sampleIDX, 0);

  d.displayColumn = 2;
  // A marker value in an entry that two columns do not reach.
  d.drawStartX[6] = 77;
  // With 0 as the second argument the starts become 0 instead of column positions. With two
  // columns the entries 0 to 2 are written.
  ASSERT_EQ(d.acqResetDrawPts(0, 0, CRect(10, 0, 800, 600)), 1);
  EXPECT_EQ(d.drawStartX[0], 0);
  EXPECT_EQ(d.drawStartX[2], 0);
  EXPECT_EQ(d.drawStartX[6], 77);  // beyond the columns in use

  d.drawBeginSampleIDX = 8;
  d.nextDrawSampleIDX = 9;
  d.drawnAcqRound = 2;
  d.drawnAcqSamples = 300;
  // One entry in each array, at different indexes, so that clearing only one array or only the
  // first columns would show.
  d.drawStartX[3] = d.drawReachX[4] = 5;
  d.lastPts[2] = CAcqDrawLastPt{1, 2, 1, 3};
  ASSERT_EQ(d.acqReady4draw(), 1);
  EXPECT_EQ(d.drawBeginSampleIDX + d.nextDrawSampleIDX + d.drawnAcqRound + d.drawnAcqSamples, 0);
  // The OR of two values is 0 only when both are 0.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(d.drawStartX[i] | d.drawReachX[i], 0) << i;
  ASSERT_NE(d.lastPts, nullptr);  // cleared, not freed
  EXPECT_EQ(d.lastPts[2].x | d.lastPts[2].y | d.lastPts[2].valid, 0);
  EXPECT_EQ(d.lastPtCount, 3);
}

TEST(TraceModel, HalfColoursAndTheHalfColourPen) {
  // Half divides each component and truncates: 255, 101, 3 give 127, 50, 1. The contrast values
  // all follow one rule, applied to the full red and to the halved green and blue: up to 64 a
  // value v becomes 255 - v, above that v - 65. Red 255 thus gives 190, and green 101 is halved to
  // 50 and gives 205. The last two rows sit on the limit: red 64 gives 191, red 65 gives 0.
  const struct {
    COLORREF in, half, contrast;
  } cases[] = {
      {RGB(255, 101, 3), RGB(127, 50, 1), RGB(190, 255 - 50, 255 - 1)},
      {RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255)},
      {RGB(255, 255, 255), RGB(127, 127, 127), RGB(190, 62, 62)},
      {RGB(64, 129, 130), RGB(32, 64, 65), RGB(191, 191, 0)},
      {RGB(65, 200, 40), RGB(32, 100, 20), RGB(0, 35, 235)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CAcqDraw::colorHalf(c.in), c.half) << std::hex << c.in;
    EXPECT_EQ(CAcqDraw::colorHalfS(c.in), c.contrast) << std::hex << c.in;
  }
  // The target begins with another style, width and colour, so each property checked below must
  // have been set by the call.
  CPen source, target(PS_SOLID, 1, RGB(1, 1, 1));
  const LOGPEN lp{PS_DASHDOT, POINT{3, 9}, RGB(255, 101, 3)};
  source.CreatePenIndirect(&lp);
  EXPECT_EQ(CAcqDraw::halfPenColor(source, target), 1);
  EXPECT_EQ(target.logPen().lopnStyle, static_cast<UINT>(PS_DASHDOT));
  EXPECT_EQ(target.logPen().lopnWidth.x, 3);
  // The y part of the width is copied too, although a LOGPEN does not use it.
  EXPECT_EQ(target.logPen().lopnWidth.y, 9);
  EXPECT_EQ(target.logPen().lopnColor, CAcqDraw::colorHalfS(RGB(255, 101, 3)));
}

TEST(TraceModel, TheFontDialogReplacesFontAndColourOnlyOnOk) {
  CAcqDrawqv d;
  d.textColor = RGB(1, 2, 3);
  // The replies are used in the order they are queued: the first setupFont meets the cancel, the
  // second the choice. Both must be queued before the calls, as no user is there to answer.
  testsupport::FontDialogScript script;
  script.cancel();
  LOGFONT chosen;
  chosen.lfHeight = -20;
  const std::u16string face = u"Courier New";
  std::copy(face.begin(), face.end(), chosen.lfFaceName);
  script.choose(chosen, RGB(9, 8, 7));

  EXPECT_EQ(d.setupFont(), 0);
  EXPECT_EQ(CString(d.font.logFont().lfFaceName), CString("Arial"));
  EXPECT_EQ(d.textColor, RGB(1, 2, 3));
  // The dialog has to open with the display's present font and text colour, so that confirming it
  // unchanged keeps them.
  ASSERT_EQ(script.initialFonts().size(), 1u);
  EXPECT_EQ(CString(script.initialFonts()[0].lfFaceName), CString("Arial"));
  EXPECT_EQ(script.initialColors()[0], RGB(1, 2, 3));

  EXPECT_EQ(d.setupFont(), 1);
  EXPECT_EQ(CString(d.font.logFont().lfFaceName), CString("Courier New"));
  EXPECT_EQ(d.font.logFont().lfHeight, -20);
  EXPECT_EQ(d.textColor, RGB(9, 8, 7));
}
