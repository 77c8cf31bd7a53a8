// The frequency-data wave drawer over a small trial: frequencies of the points against NumPy's
// rfftfreq, the column layout, the fit, pixels of the overlay, pointer mapping, the sweep after
// the channel count changed, and the settings archive against its layout.
#include "display/multi_freq/WaveFreqDataDraw.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "dsp/math/frequency_data/FreqDataChnl.h"
#include "dsp/math/frequency_data/FreqDataTrial.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>

using testsupport::Bytes;
using testsupport::loadWith;
using testsupport::MessageBoxRecorder;
using testsupport::storeWith;

namespace {

#include "display/multi_freq/tests/CombineGoldens.inc"

// One trial of `channels` channels with `points` frequency values each (value c + 1), from a
// transform of `length` samples at `rate`.
struct Doc {
  Doc(int channels, INT64 points, INT64 length = 1024, double rate = 1000.0) {
    data = new CMEGDataqv();
    EXPECT_EQ(data->initMEGData(1, channels, 1), 1);
    CMDTrialqv* t = data->getMDTrial(0);
    for (int c = 0; c < channels; ++c) {
      CMDChannelqv* ch = t->getChannel(c);
      ch->setChannelType(100);
      CString name;
      name.Format("C%d", c);
      ch->setChannelName(name, false);
      auto* f = static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(true, 0));
      std::vector<double> re(static_cast<size_t>(points), c + 1.0), im(static_cast<size_t>(points), 0.0);
      f->setRealImag(re.data(), im.data(), points, 0, 0);
    }
    EXPECT_EQ(data->checkInitChnlParam(t), 1);
    auto* h = static_cast<CFreqDataTrialqv*>(t->getFreqDataTrial(0, true));
    h->m_size = length;
    h->m_halfSize = length / 2;
    h->m_sampleRate = rate;
    list.addNewData(data);
    list.setCurrentSession(0);
    drawer.setDrawMEGData(&list);
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CWaveFreqDataDrawqv drawer;
};

struct Canvas {
  Canvas(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
  }
  COLORREF at(int x, int y) const { return dc.GetPixel(x, y); }
  CDC dc;
  CBitmap bitmap;
};

}  // namespace

TEST(WaveFreqDataDraw, FrequencyOfAPointIsTheRfftBin) {
  Doc doc(2, 513, kRfftLength, kRfftRate);
  ASSERT_EQ(doc.drawer.updateMEGData(), 1);
  for (size_t i = 0; i < std::size(kRfftFreq); ++i)
    ASSERT_NEAR(doc.drawer.frequencyOf(static_cast<INT64>(i)), kRfftFreq[i], 1e-9) << i;
  EXPECT_EQ(CWaveFreqDataDraw::frequencyText(1000.0), CString("1000.0 Hz"));
  EXPECT_EQ(CWaveFreqDataDraw::frequencyText(1000.5), CString("1.0 kHz"));
}

TEST(WaveFreqDataDraw, SettersLayoutAndFit) {
  Doc doc(9, 100);
  CWaveFreqDataDrawqv& d = doc.drawer;
  EXPECT_EQ(d.setDisplayColumn(0), 1);
  EXPECT_EQ(d.setDisplayColumn(9), 7);
  MessageBoxRecorder boxes;
  EXPECT_EQ(d.setDisplayMode(3), 0);
  EXPECT_EQ(boxes.last(), CString("Set wrong display mode!"));
  d.setDisplayColumn(2);
  ASSERT_EQ(d.columnLayout(CRect(0, 0, 600, 400)), 1);
  EXPECT_EQ(d.channelsPerColumn, 5);
  EXPECT_EQ(d.rowHeight, (400 - 20 - 20) / 6);
  EXPECT_EQ(d.columnWidth, 600 / 2 - 40 - 6);

  d.setDisplayMode(0);
  d.baseline = 7;
  ASSERT_EQ(d.autoFitView(CRect(0, 0, 512, 200), &doc.list, true, false), 1);
  EXPECT_EQ(d.baseline, 100);  // the first fit centres the baseline
  EXPECT_EQ(d.pointSpacing, 1.0);
  d.baseline = 7;
  d.autoFitView(CRect(0, 0, 512, 200), &doc.list, false, false);
  EXPECT_EQ(d.baseline, 7);
}

TEST(WaveFreqDataDraw, OverlayPixelsAndUnusableScales) {
  Doc doc(1, 200);
  CWaveFreqDataDrawqv& d = doc.drawer;
  d.setDisplayMode(0);
  d.gridOn = 0;
  d.namesOn = 0;
  d.baseline = 100;
  d.ampScale = 10.0;
  d.pointSpacing = 1.0;
  d.selectFirst = d.selectLast = 150;  // drawn beyond the area's right edge
  Canvas c(200, 150);
  ASSERT_EQ(d.draw(&c.dc, CRect(0, 0, 200, 150), &doc.list), 1);
  // Value 1 at 10 px per unit: the curve lies 10 px above the baseline from x 41 on.
  for (int x = 45; x < 190; x += 10) EXPECT_EQ(c.at(x, 90), RGB(0, 0, 0)) << x;
  EXPECT_EQ(c.at(100, 100), RGB(255, 20, 20));  // the frame's baseline
  for (double s : {0.0, -3.0, std::nan(""), HUGE_VAL, 0.4999, 0.5}) {
    Canvas any(200, 150);
    d.pointSpacing = s;
    d.ampScale = s;
    for (unsigned mode : {0u, 1u, 2u}) {
      d.setDisplayMode(mode);
      EXPECT_EQ(d.draw(&any.dc, CRect(0, 0, 200, 150), &doc.list), 1) << s << " " << mode;
    }
  }
}

TEST(WaveFreqDataDraw, PointerMapping) {
  Doc doc(4, 100);
  CWaveFreqDataDrawqv& d = doc.drawer;
  d.setDisplayMode(0);
  d.pointSpacing = 2.0;
  d.firstPoint = 10;
  int status = 0;
  EXPECT_EQ(d.getSampleID4Mouse(nullptr, CPoint(5, 50), CRect(0, 0, 400, 300), status), 10);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(d.getSampleID4Mouse(nullptr, CPoint(40 + 30, 50), CRect(0, 0, 400, 300), status), 25);

  d.setDisplayMode(1);
  d.setDisplayColumn(1);
  d.columnLayout(CRect(0, 0, 400, 300));
  status = 7;
  // The name of the third channel (row 3).
  const INT64 ch = d.getSampleID4Mouse(nullptr, CPoint(10, 20 + 3 * d.rowHeight + 2), CRect(0, 0, 400, 300), status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(ch, 2);
  EXPECT_EQ(doc.data->getTrialqv(-1)->getCurntChnlIndx(), 2);
  status = 7;
  EXPECT_EQ(d.getSampleID4Mouse(nullptr, CPoint(10, 299), CRect(0, 0, 400, 300), status), 0);
  EXPECT_EQ(status, 7);
}

TEST(WaveFreqDataDraw, ShowChannelAnswersWhetherThereAreData) {
  Doc doc(2, 50);
  EXPECT_EQ(doc.drawer.showChannel(CString("no such channel")), 1);
  doc.drawer.setDrawMEGData(nullptr);
  EXPECT_EQ(doc.drawer.showChannel(CString("MEG001")), 0);
}

TEST(WaveFreqDataDraw, SweepFollowsTheChannelCount) {
  auto doc = std::make_unique<Doc>(2, 50);
  CWaveFreqDataDrawqv& d = doc->drawer;
  d.setDisplayMode(1);
  Canvas c(300, 200);
  ASSERT_EQ(d.initWaveFormMovie(&c.dc, CRect(0, 0, 300, 200)), 1);
  EXPECT_EQ(d.sweepBuffer.size(), 2u);
  // The document now holds a dataset of six channels: the sweep's buffer grows with it.
  Doc bigger(6, 50);
  d.setDrawMEGData(&bigger.list);
  for (int i = 0; i < 60; ++i) d.drawWaveFormMovie(&c.dc, CRect(0, 0, 300, 200));
  EXPECT_EQ(d.sweepBuffer.size(), 6u);
  d.setDrawMEGData(nullptr);
  d.datasets = nullptr;
}

TEST(WaveFreqDataDraw, SettingsArchive) {
  CWaveFreqDataDrawqv d;
  d.displayMode = 2;
  d.baseline = 123;
  d.pointSpacing = 0.1 + 0.2;
  d.displayColumns = 3;
  Bytes expected;
  expected.str("VIRTSNSWAVEDRAW").i32(20120214).i32(1).i32(2).u32(RGB(255, 255, 255)).u32(0);
  for (INT64 v : {6, 20, 40, 20, 123, 20, 100}) expected.i64(v);
  expected.i32(3).i32(30).i64(0).f64(0.1 + 0.2).i32(1).i32(1).i32(1);
  EXPECT_EQ(storeWith([&](CArchive& ar) { return d.serializeqv(ar); }), expected.b);
  CWaveFreqDataDrawqv back;
  ASSERT_EQ(loadWith(expected.b, [&](CArchive& ar) { return back.serializeqv(ar); }), 1);
  EXPECT_EQ(back.pointSpacing, 0.1 + 0.2);
  EXPECT_EQ(back.baseline, 123);
  EXPECT_EQ(back.displayColumns, 3);

  MessageBoxRecorder boxes;
  for (const char* tag : {"VIRTSNSWAVEDRAW ", "virtsnswavedraw"}) {
    EXPECT_EQ(loadWith(Bytes().str(tag).i32(20120214).b, [&](CArchive& ar) { return back.serializeqv(ar); }), 0);
    EXPECT_EQ(boxes.last(), CString("Virtual sensor wave draw file is corrupted or wrong!"));
  }
  for (size_t n = 0; n < expected.b.size(); ++n) {
    CWaveFreqDataDrawqv cut;
    cut.baseline = 9;
    const std::vector<BYTE> part(expected.b.begin(), expected.b.begin() + static_cast<ptrdiff_t>(n));
    try {
      EXPECT_EQ(loadWith(part, [&](CArchive& ar) { return cut.serializeqv(ar); }), 0);
    } catch (const CArchiveException&) {
    }
    ASSERT_EQ(cut.baseline, 9) << n;
  }
}

TEST(WaveFreqDataDraw, NameBarFromTheLongestName) {
  Doc doc(3, 16);
  doc.data->getMDTrial(0)->getChannel(2)->setChannelName(CString("MRT44-1609"), false);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont* old = dc.SelectObject(&doc.drawer.font);
  const CSize text = dc.GetTextExtent(CString("MRT44-1609"));
  dc.SelectObject(old);
  ASSERT_GT(text.cx, 10);
  struct Case {
    int rectWidth;
    INT64 width;
  } cases[] = {{4 * text.cx + 40, text.cx}, {4 * (text.cx - 5), text.cx - 5}, {12, 6}, {0, 6}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rectWidth);
    ASSERT_EQ(doc.drawer.setChannelNameOffSet(&dc, CRect(0, 0, k.rectWidth, 300)), 1);
    EXPECT_EQ(doc.drawer.nameWidth, k.width);
    EXPECT_EQ(doc.drawer.nameHeight, text.cy);
  }
  EXPECT_EQ(doc.drawer.setChannelNameOffSet(nullptr, CRect(0, 0, 400, 300)), 0);
  CWaveFreqDataDrawqv unbound;
  EXPECT_EQ(unbound.setChannelNameOffSet(&dc, CRect(0, 0, 400, 300)), 0);
  EXPECT_EQ(unbound.nameWidth, 40);
}

TEST(WaveFreqDataDraw, FontDialogTakesFontColourAndSize) {
  CWaveFreqDataDrawqv drawer;
  const LOGFONT before = drawer.logFont;
  testsupport::FontDialogScript fonts;
  fonts.cancel();
  EXPECT_EQ(drawer.setupFont(), 0);
  EXPECT_EQ(drawer.textColour, RGB(0, 0, 0));
  EXPECT_EQ(CString(drawer.logFont.lfFaceName), CString(before.lfFaceName));
  ASSERT_EQ(fonts.initialFonts().size(), 1u);
  EXPECT_EQ(CString(fonts.initialFonts()[0].lfFaceName), CString(before.lfFaceName));
  LOGFONT chosen = before;
  chosen.lfHeight = -16;  // 12 points at 96 dots per inch
  const char* face = "Courier New";
  for (int i = 0; i < 32; ++i) chosen.lfFaceName[i] = static_cast<TCHAR>(i < 11 ? face[i] : 0);
  fonts.choose(chosen, RGB(0, 0, 255));
  EXPECT_EQ(drawer.setupFont(), 0);
  EXPECT_EQ(drawer.textColour, RGB(0, 0, 255));
  EXPECT_EQ(CString(drawer.logFont.lfFaceName), CString("Courier New"));
  EXPECT_EQ(drawer.logFont.lfHeight, -16);
  EXPECT_EQ(drawer.fontPointSize, 120);
  LOGFONT made;
  drawer.font.GetLogFont(&made);
  EXPECT_EQ(CString(made.lfFaceName), CString("Courier New"));
  EXPECT_EQ(fonts.initialColors()[1], RGB(0, 0, 0));
}

namespace {

// The runs of rows holding ink between columns x0 and x1: top and bottom of each.
std::vector<std::pair<int, int>> inkRows(const Canvas& c, int x0, int x1, int y0, int y1) {
  std::vector<std::pair<int, int>> runs;
  bool in = false;
  for (int y = y0; y < y1; ++y) {
    bool ink = false;
    for (int x = x0; x < x1 && !ink; ++x) ink = c.at(x, y) != RGB(255, 255, 255);
    if (ink && !in) runs.emplace_back(y, y);
    if (ink) runs.back().second = y;
    in = ink;
  }
  return runs;
}

}  // namespace

// 273 channels in one column of a window 470 px high: the names stand a text line apart, as
// many as fit, and the rest are scrolled to; a click on a name picks the channel of its row.
TEST(WaveFreqDataDraw, ManyChannelsStayALineApartAndScroll) {
  Doc doc(273, 2048, 2048, 1200.0);
  CWaveFreqDataDrawqv& d = doc.drawer;
  const CRect rect(0, 0, 900, 470);
  Canvas c(900, 470);
  ASSERT_EQ(d.setChannelNameOffSet(&c.dc, rect), 1);
  d.gridOn = 0;
  ASSERT_EQ(d.draw(&c.dc, rect, &doc.list), 1);
  // The rows' part of the name column (the frequency texts of the selection above and of the
  // axis below reach into it).
  const std::vector<std::pair<int, int>> names = inkRows(c, 0, static_cast<int>(d.nameWidth), d.rowBaseline(1) - 1,
                                                         d.rowBaseline(d.visibleRows) + d.rowHeight);
  ASSERT_GT(names.size(), 10u);
  EXPECT_LT(names.size(), 273u);
  EXPECT_EQ(static_cast<int>(names.size()), d.visibleRows);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_LE(names[i].second - names[i].first + 1, d.nameHeight + 2) << "name " << i << " runs into the next";
    if (i) EXPECT_GE(names[i].first - names[i - 1].second, 3) << "names " << i - 1 << " and " << i << " touch";
  }
  // Scrolled by five rows, the first name shown is the sixth channel's.
  d.firstRow = 5;
  int status = 0;
  EXPECT_EQ(d.getSampleID4Mouse(nullptr, CPoint(2, d.rowBaseline(6) + 2), rect, status), 5);
  EXPECT_EQ(status, 2);
  // Not beyond the last channel: the last row shown is the last channel's.
  d.firstRow = 100000;
  ASSERT_EQ(d.columnLayout(rect), 1);
  EXPECT_EQ(d.firstRow, 273 - d.visibleRows);
  status = 0;
  EXPECT_EQ(d.getSampleID4Mouse(nullptr, CPoint(2, d.rowBaseline(273) + 2), rect, status), 272);
  EXPECT_EQ(status, 2);
  // A few channels fill the height as before, without scrolling.
  Doc few(4, 100);
  ASSERT_EQ(few.drawer.columnLayout(CRect(0, 0, 400, 300)), 1);
  EXPECT_EQ(few.drawer.rowHeight, (300 - 20 - 20) / 5);
  EXPECT_EQ(few.drawer.visibleRows, 4);
  EXPECT_EQ(few.drawer.lastFirstRow(), 0);
}

// Fitted to the data, the curves span every frequency point, the axis ends at half the
// sampling rate, and each channel's curve stays inside its own row; a large constant term (an
// offset) does not shrink the curves.
TEST(WaveFreqDataDraw, FitSpansEveryPointAndKeepsCurvesInTheirRows) {
  Doc doc(25, 2048, 2048, 1200.0);
  CWaveFreqDataDrawqv& d = doc.drawer;
  const CRect rect(0, 0, 900, 470);
  Canvas c(900, 470);
  ASSERT_EQ(d.setChannelNameOffSet(&c.dc, rect), 1);
  ASSERT_EQ(d.fitToData(rect), 1);
  const double fitted = d.ampScale;
  const CRect area = d.columnArea(0, 0, rect);
  int x1 = d.curvesRight(area);
  const int right = x1;
  const std::vector<std::pair<int, INT64>> ticks = d.axisTicks(area.left, x1);
  ASSERT_EQ(ticks.size(), 6u);
  EXPECT_EQ(ticks.front(), (std::pair<int, INT64>(area.left, 0)));
  EXPECT_EQ(ticks.back(), (std::pair<int, INT64>(right, 1024)));
  EXPECT_EQ(CWaveFreqDataDraw::frequencyText(d.frequencyOf(ticks.back().second)), CString("600.0 Hz"));

  d.gridOn = d.baselinesOn = d.namesOn = d.valuesOn = 0;
  ASSERT_EQ(d.draw(&c.dc, rect, &doc.list), 1);
  const int x = (area.left + right) / 2;
  ASSERT_EQ(d.visibleRows, 25);
  for (int row = 1; row <= 25; ++row) {
    SCOPED_TRACE(row);
    // The curve of value `row` lies in its row, above the baseline and below the row above.
    const std::vector<std::pair<int, int>> ink =
        inkRows(c, x, x + 1, d.rowBaseline(row) - d.rowHeight + 1, d.rowBaseline(row) + 1);
    ASSERT_EQ(ink.size(), 1u);
    EXPECT_LT(ink[0].first, d.rowBaseline(row));
  }
  // Nine channels in ten take more than half their row.
  EXPECT_GT(fitted * 22, 0.5 * d.rowHeight);
  auto* f = static_cast<CFreqDataChnlqv*>(doc.data->getMDTrial(0)->getChannel(3)->getFreqChnl(false, 0));
  f->m_magnitude[0] = 1e9;
  ASSERT_EQ(d.fitToData(rect), 1);
  EXPECT_EQ(d.ampScale, fitted);
}

namespace {

// Where the selection is drawn on the picture's row y: the axis pen's line, or the inverted band
// (white turned black). Grid, names, values and baselines are off, and no curve or text reaches y.
bool selectionDrawnAt(const Canvas& c, int x, int y) {
  const COLORREF p = c.at(x, y);
  return p == RGB(255, 125, 44) || p == RGB(0, 0, 0);
}

}  // namespace

// The selection hit test against the picture: in every display mode, for a single point and for
// ranges (one running past the first column's right edge), the test hits exactly where the
// selection is drawn: within 2 px of a line, strictly inside a band; in the overlay and columns
// side by side, in the overlay area as well as in each column.
TEST(WaveFreqDataDraw, SelectionHitTestHitsWhatIsDrawn) {
  Doc doc(4, 400);
  CWaveFreqDataDrawqv& d = doc.drawer;
  d.gridOn = d.namesOn = d.valuesOn = d.baselinesOn = 0;
  d.pointSpacing = 2.0;
  d.firstPoint = 5;
  d.baseline = 40;
  d.setDisplayColumn(2);
  const CRect rect(0, 0, 600, 200);
  const int y = 150;  // between the lowest row and the columns' frequency axis
  struct Case {
    unsigned mode;
    INT64 first, last;
  } cases[] = {{0, 30, 30}, {0, 30, 90}, {1, 30, 30}, {1, 20, 70}, {1, 60, 400}, {2, 30, 30}, {2, 20, 50},
               {2, 10, 400}, {2, 0, 0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << k.mode << " selection " << k.first << ".." << k.last);
    d.setDisplayMode(k.mode);
    d.setSelect(k.first, k.last);
    Canvas c(600, 200);
    ASSERT_EQ(d.draw(&c.dc, rect, &doc.list), 1);
    const bool single = k.first == k.last;
    int drawn = 0;
    for (int x = 1; x < 599; ++x) {
      bool expected = false;
      if (single) {
        for (int e = x - 2; e <= x + 2; ++e) expected = expected || selectionDrawnAt(c, e, y);
      } else {
        expected = selectionDrawnAt(c, x, y) && selectionDrawnAt(c, x - 1, y);
      }
      drawn += selectionDrawnAt(c, x, y) ? 1 : 0;
      ASSERT_EQ(d.isSelectLine(x, rect), expected ? 1 : 0) << "x " << x;
    }
    ASSERT_GT(drawn, 0);
  }
  // In the overlay beside the columns the overlay area starts at the rectangle's left edge: a
  // line at point 30 stands at 2 (30 - 5) = 50 px and is hit there.
  d.setDisplayMode(2);
  d.setSelect(30, 30);
  EXPECT_EQ(d.isSelectLine(50, rect), 1);
  EXPECT_EQ(d.isSelectLine(44, rect), 0);
}

// A click where a point is drawn maps back to that point in every area of every display mode,
// and a click on a channel's name in the second column picks that channel.
TEST(WaveFreqDataDraw, ClicksMapToTheDrawnPointsAndNames) {
  Doc doc(6, 400);
  CWaveFreqDataDrawqv& d = doc.drawer;
  d.gridOn = d.valuesOn = d.baselinesOn = 0;
  d.namesOn = 0;
  d.pointSpacing = 2.0;
  d.firstPoint = 5;
  d.setDisplayColumn(2);
  const CRect rect(0, 0, 600, 200);
  for (unsigned mode : {0u, 1u, 2u}) {
    SCOPED_TRACE(mode);
    d.setDisplayMode(mode);
    d.setSelect(37, 37);
    Canvas c(600, 200);
    ASSERT_EQ(d.draw(&c.dc, rect, &doc.list), 1);
    int lines = 0;
    for (int x = 0; x < 600; ++x) {
      if (c.at(x, 196) != RGB(255, 125, 44)) continue;
      ++lines;
      int status = 0;
      EXPECT_EQ(d.getSampleID4Mouse(nullptr, CPoint(x, 150), rect, status), 37) << "x " << x;
      EXPECT_EQ(status, mode == 2 ? 0 : 1);
      EXPECT_EQ(d.setMarkPt4Mouse(x, rect), 37) << "x " << x;
    }
    EXPECT_EQ(lines, mode == 0 ? 1 : (mode == 1 ? 2 : 3));
  }
  // The names of the second column stand between the first column's curves and the second's.
  d.setDisplayMode(1);
  d.namesOn = 1;
  Canvas c(600, 200);
  ASSERT_EQ(d.draw(&c.dc, rect, &doc.list), 1);
  const CRect first = d.columnArea(0, 0, rect), second = d.columnArea(1, 0, rect);
  int clicked = 0;
  for (int x = first.right + 1; x < second.left && !clicked; ++x)
    for (int yy = d.rowBaseline(2); yy < d.rowBaseline(3) && !clicked; ++yy) {
      if (c.at(x, yy) == RGB(255, 255, 255)) continue;
      int status = 0;
      EXPECT_EQ(d.getSampleID4Mouse(nullptr, CPoint(x, yy), rect, status), 4);
      EXPECT_EQ(status, 2);
      EXPECT_EQ(doc.data->getTrialqv(-1)->getCurntChnlIndx(), 4);
      clicked = 1;
    }
  EXPECT_EQ(clicked, 1);
}

// The value column writes each channel's value at the selected point in the channel's own unit:
// femtotesla for MEG channels (a CTF count through its channel's factor), microvolts for EEG
// channels and nanovolts below one, where a spectrum's amplitudes mostly lie; a phase has none.
TEST(WaveFreqDataDraw, ValuesAreWrittenInTheChannelsUnit) {
  struct Case {
    int type;
    double factor;
    int part;
    double value;
    const char* text;
  } cases[] = {
      {100, 0.0, 2, 600.0, "600fT"},
      {100, -2.0, 2, 600.0, "1.20pT"},   // the magnitude of a count of negative gain
      {100, -2.0, 0, 600.0, "-1.20pT"},  // its real part
      {302, 0.0, 2, 12.4, "12.4uV"},
      {302, 0.0, 2, 0.347, "347nV"},
      {302, 0.0, 0, -0.05, "-50.0nV"},
      {100, 0.0, 2, 0.305, "0.305fT"},  // most of an MEG spectrum lies below a femtotesla
      {302, 0.0, 3, -1.0, "3.14"},  // the phase of -1
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    Doc doc(1, 20);
    CMDChannelqv* ch = doc.data->getMDTrial(0)->getChannel(0);
    ch->setChannelType(k.type);
    if (k.factor != 0.0) ch->setUnit(k.factor, CString());
    auto* f = static_cast<CFreqDataChnlqv*>(ch->getFreqChnl(false, 0));
    std::vector<double> re(20, k.value), im(20, 0.0);
    ASSERT_EQ(f->setRealImag(re.data(), im.data(), 20, 0, 0), 1);
    CWaveFreqDataDrawqv& d = doc.drawer;
    d.setDisplayMode(1);
    d.dataPart = k.part;
    d.gridOn = d.baselinesOn = d.namesOn = 0;
    d.selectFirst = d.selectLast = 5;
    const CRect rect(0, 0, 300, 120);
    Canvas c(300, 120);
    ASSERT_EQ(d.draw(&c.dc, rect, &doc.list), 1);
    // The text alone, at some line, is what the value area above the frequency axis shows.
    const int x = static_cast<int>(d.nameWidth + d.columnWidth - d.valueWidth + 6);
    const int bottom = static_cast<int>(rect.bottom - d.gridStep) - 16;
    auto ink = [](COLORREF p) { return p != RGB(255, 255, 255); };
    bool found = false;
    for (int y = 0; y < bottom && !found; ++y) {
      Canvas expected(300, 120);
      expected.dc.FillSolidRect(0, 0, 300, 120, RGB(255, 255, 255));
      expected.dc.SelectObject(&d.font);
      expected.dc.SetBkColor(RGB(255, 255, 255));
      expected.dc.TextOut(x, y, CString(k.text));
      bool same = true;
      for (int yy = 0; yy < bottom && same; ++yy)
        for (int xx = x; xx < 300 && same; ++xx) same = ink(c.at(xx, yy)) == ink(expected.at(xx, yy));
      found = same;
    }
    EXPECT_TRUE(found);
  }
}
