// The wave-result drawer on a memory DC: column and overlay pictures with the dataset's zoom,
// hidden channels, the value column's text, decimated traces, the many-column layout, scales that
// cannot be drawn, mouse hits, the begin sample and the settings archive.
#include "analysis/wave_result/show/DrawCommonWaveAnalyzeResult.h"

#include "analysis/wave_result/FaceWaveAnalyzedResult.h"
#include "analysis/wave_result/show/tests/RowPicture.h"
#include "analysis/wave_result/show/tests/WaveResultShowFixture.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afxui/DC.h"
#include "display/wave2d/WaveFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace testsupport;
using waveshow::ResultFixture;

namespace {

constexpr int kWidth = 600, kHeight = 300;
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

struct Canvas {
  Canvas() {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    dc.SelectObject(&bitmap);
  }
  COLORREF at(int x, int y) const { return dc.GetPixel(x, y); }
  std::vector<COLORREF> pixels() const {
    std::vector<COLORREF> out;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) out.push_back(dc.GetPixel(x, y));
    return out;
  }
  CDC dc;
  CBitmap bitmap;
};

TEST(DrawCommonWaveAnalyzeResult, ColumnsDrawTheShownChannelsWithTheKindsZoom) {
  ResultFixture f;
  Canvas c;
  CDrawCommonWaveAnalyzeResultqv d;
  d.resultKind = 2;
  f.data->getWaveResults()->setZoom(2, 2.0);
  // Another kind's zoom plays no part.
  f.data->getWaveResults()->setZoom(0, 50.0);
  ASSERT_EQ(d.draw(&c.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  // All three channels count for the rows; the hidden one takes none.
  EXPECT_EQ(d.rowsPerColumn, 3);
  EXPECT_EQ(d.rowHeight, static_cast<int>((kHeight - d.nameHeight - 20) / 4));
  EXPECT_EQ(d.columnWidth, static_cast<int>(kWidth - d.nameWidth - 6));
  const int left = static_cast<int>(d.nameWidth);
  const int base0 = static_cast<int>(d.nameHeight + d.rowHeight), base1 = static_cast<int>(d.nameHeight + 2 * d.rowHeight);
  const int base2 = static_cast<int>(d.nameHeight + 3 * d.rowHeight);
  for (int k : {5, 10, 80, 150}) {
    EXPECT_EQ(c.at(left + k, base0 - 10), kBlack) << k;
    EXPECT_EQ(c.at(left + k, base1 - k / 5), kBlack) << k;
    // The hidden channel (-3) would be drawn in the third row.
    EXPECT_NE(c.at(left + k, base2 + 6), kBlack) << k;
  }
  // Two shown channels: two baselines, none in the third row; the first frame draws them over
  // the whole column, the traces end where the value area begins.
  EXPECT_EQ(c.at(left + 190, base0), RGB(255, 125, 44));
  EXPECT_EQ(c.at(left + 310, base1), RGB(255, 125, 44));
  EXPECT_NE(c.at(left + 310, base2), RGB(255, 125, 44));
  EXPECT_EQ(d.valueWidth, 40);
  // Grid: major solid lines at 100 and 220 pixels into the column.
  EXPECT_EQ(c.at(left + 100, base2 + 20), RGB(40, 116, 248));
  EXPECT_EQ(c.at(left + 220, base2 + 20), RGB(40, 116, 248));
}

TEST(DrawCommonWaveAnalyzeResult, ValuesAtTheSelectionStartInTheirUnit) {
  // The selection starts at sample 150: channel 0 holds 1500 there, channel 1 (current) -999.4.
  // The channels are MEG channels: their values are in femtotesla.
  ResultFixture f(3, 2, [](int c, long long k) { return k != 150 ? 0.0 : c == 0 ? 1500.0 : -999.4; });
  for (int c = 0; c < 3; ++c) f.data->getTrialqv(0)->getChannel(c)->setChannelType(100);
  f.data->getWaveResults()->setSelect(150, 160);
  Canvas c;
  CDrawCommonWaveAnalyzeResultqv d;
  d.resultKind = 2;
  d.valueWidth = 40;
  ASSERT_EQ(d.draw(&c.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  // The same texts written on a blank picture at the same places.
  Canvas expected;
  expected.dc.FillSolidRect(0, 0, kWidth, kHeight, kWhite);
  expected.dc.SelectObject(d.font);
  expected.dc.SetBkColor(kWhite);
  const int x = static_cast<int>(d.nameWidth + d.columnWidth - 40 + 6);
  struct Row {
    const char* text;
    COLORREF colour;
    int row;
  } rows[] = {{"1.50pT", kBlack, 0}, {"-999fT", RGB(255, 0, 0), 1}};
  for (const Row& r : rows) {
    expected.dc.SetTextColor(r.colour);
    // Centred in the band of the row above its baseline (rowHeight - 1 pixels, the values not
    // going below 0), a line being nameHeight high.
    const int base = static_cast<int>(d.nameHeight + (r.row + 1) * d.rowHeight);
    const int y = base - d.rowHeight + 2 + static_cast<int>(std::floor((d.rowHeight - 1 - d.nameHeight) / 2.0));
    expected.dc.TextOut(x, y, CString(r.text));
    const CSize size = expected.dc.GetTextExtent(CString(r.text));
    // The time grid crosses the value area after the values are written: compare the ink off its
    // lines.
    int ink = 0, differ = 0;
    for (int yy = y; yy < y + size.cy; ++yy)
      for (int xx = x; xx < x + size.cx; ++xx) {
        const COLORREF got = c.at(xx, yy);
        if (expected.at(xx, yy) == kWhite || (xx - d.nameWidth) % d.gridStep == 0) continue;
        ++ink;
        differ += got != expected.at(xx, yy);
      }
    EXPECT_GT(ink, 10) << r.text;
    EXPECT_EQ(differ, 0) << r.text;
  }
}

TEST(DrawCommonWaveAnalyzeResult, DrawingLeavesTheDatasetAndPictureAsTheyWere) {
  ResultFixture f;
  f.data->getWaveResults()->setSelect(20, 40);
  Canvas c;
  CDrawCommonWaveAnalyzeResultqv d;
  d.resultKind = 2;
  d.valueWidth = 40;
  ASSERT_EQ(d.draw(&c.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  const std::vector<COLORREF> first = c.pixels();
  ASSERT_EQ(d.draw(&c.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  EXPECT_EQ(c.pixels(), first);
  long long a = 0, b = 0;
  f.data->getWaveResults()->getSelect(a, b);
  EXPECT_EQ(a, 20);
  EXPECT_EQ(b, 40);
  EXPECT_EQ(f.data->getTrialqv(0)->getCurntChnlIndx(), 1);
  EXPECT_EQ(f.data->getWaveResults()->getZoom(2), 1.0);
}

TEST(DrawCommonWaveAnalyzeResult, OverlayAroundOneBaseline) {
  ResultFixture f;
  Canvas c;
  CDrawCommonWaveAnalyzeResultqv d;
  d.resultKind = 2;
  d.displayMode = 0;
  d.baseLineY = 150;
  ASSERT_EQ(d.draw(&c.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  const int left = static_cast<int>(d.nameWidth);
  for (int k : {5, 60, 120}) {
    EXPECT_EQ(c.at(left + k, 145), kBlack) << k;
    EXPECT_EQ(c.at(left + k, 150 - k / 10), kBlack) << k;
    EXPECT_NE(c.at(left + k, 153), kBlack) << "hidden channel " << k;
  }
  // The axis at the baseline beyond the traces.
  EXPECT_EQ(c.at(left + 300, 150), RGB(255, 20, 20));
  // A huge value is clamped into the view.
  f.series(0)[50] = 1e300;
  ASSERT_EQ(d.draw(&c.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  EXPECT_EQ(c.at(left + 50, 0), kBlack);
}

TEST(DrawCommonWaveAnalyzeResult, DecimatedTracesShowEachGroupsRange) {
  ResultFixture f;
  Canvas c;
  CDrawCommonWaveAnalyzeResultqv d;
  d.resultKind = 2;
  d.pixelsPerSample = 0.25;
  ASSERT_EQ(d.draw(&c.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  const int left = static_cast<int>(d.nameWidth);
  const int base1 = static_cast<int>(d.nameHeight + 2 * d.rowHeight);
  // x = left + 10 ends the group of samples 36 .. 39 (3.6 .. 3.9 -> 3), x = left + 11 the group
  // 40 .. 43 (4.0 .. 4.3 -> 4); the 200 samples end at x = left + 49.
  EXPECT_EQ(c.at(left + 10, base1 - 3), kBlack);
  EXPECT_EQ(c.at(left + 11, base1 - 4), kBlack);
  EXPECT_EQ(c.at(left + 11, base1 - 8), kWhite);
  EXPECT_NE(c.at(left + 60, base1 - 19), kBlack);
}

TEST(DrawCommonWaveAnalyzeResult, ScalesThatCannotBeDrawnAreKeptInRange) {
  struct Case {
    double scale, kept;
  } cases[] = {{0.0, 1e-4}, {-2.0, 1e-4}, {std::numeric_limits<double>::quiet_NaN(), 1.0}, {1e9, 1e3},
               {std::numeric_limits<double>::infinity(), 1.0}};
  for (const Case& k : cases) {
    ResultFixture f;
    Canvas c;
    CDrawCommonWaveAnalyzeResultqv d;
    d.resultKind = 2;
    d.pixelsPerSample = k.scale;
    for (int mode : {0, 1, 2}) {
      d.displayMode = mode;
      d.pixelsPerSample = k.scale;
      EXPECT_EQ(d.draw(&c.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1) << k.scale;
      EXPECT_EQ(d.pixelsPerSample, k.kept) << k.scale << " mode " << mode;
    }
    d.pixelsPerSample = k.scale;
    int hit = 0;
    EXPECT_GE(d.getSampleID4Mouse(nullptr, CPoint(100, 50), CRect(0, 0, kWidth, kHeight), hit), 0);
    d.pixelsPerSample = k.scale;
    EXPECT_GE(d.addDrawBeginSampleIDXTime(5), 0);
    EXPECT_LE(d.beginSample, 399);
  }
}

TEST(DrawCommonWaveAnalyzeResult, TenChannelsInThreeColumns) {
  ResultFixture f(10, -1, [](int c, long long) { return c; });
  Canvas c;
  CDrawCommonWaveAnalyzeResultqv d;
  d.resultKind = 2;
  d.setDisplayColumn(3);
  ASSERT_EQ(d.draw(&c.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  EXPECT_EQ(d.rowsPerColumn, 4);
  EXPECT_EQ(d.nameWidth + d.columnWidth + d.columnGap, kWidth / 3);
  // The ninth channel (value 8) is the first row of the third column.
  const int left = static_cast<int>(d.nameWidth + 2 * (kWidth / 3));
  const int base = static_cast<int>(d.nameHeight + d.rowHeight);
  EXPECT_EQ(c.at(left + 20, base - 8), kBlack);
  EXPECT_NE(c.at(left + 20, base), kBlack);
}

TEST(DrawCommonWaveAnalyzeResult, MouseHitsNamesAndTraces) {
  ResultFixture f;
  Canvas c;
  CDrawCommonWaveAnalyzeResultqv d;
  d.resultKind = 2;
  const CRect rect(0, 0, kWidth, kHeight);
  ASSERT_EQ(d.draw(&c.dc, rect, &f.list), 1);
  const int left = static_cast<int>(d.nameWidth);
  const int base0 = static_cast<int>(d.nameHeight + d.rowHeight);
  struct Case {
    int mode;
    INT64 begin;
    double scale;
    CPoint point;
    int hit;
    INT64 result;
    int current;
  } cases[] = {
      {1, 0, 1.0, CPoint(left + 30, 50), 1, 30, 1},
      {1, 10, 2.0, CPoint(left + 30, 50), 1, 25, 1},
      // The first row's name (beside its trace, above the baseline) makes channel 0 current.
      {1, 0, 1.0, CPoint(3, base0 - d.rowHeight / 2), 2, 0, 0},
      {0, 4, 1.0, CPoint(left + 30, 200), 1, 34, 1},
      // Beside the overlay a column hit reports nothing.
      {2, 0, 1.0, CPoint(kWidth - 50, 50), 0, -1, 1},
  };
  for (const Case& k : cases) {
    f.data->getTrialqv(0)->setCurrentChannel(1);
    d.displayMode = k.mode;
    d.beginSample = k.begin;
    d.pixelsPerSample = k.scale;
    int hit = 0;
    const INT64 s = d.getSampleID4Mouse(nullptr, k.point, rect, hit);
    EXPECT_EQ(hit, k.hit) << k.mode << " " << k.point.x;
    if (k.result >= 0) EXPECT_EQ(s, k.result) << k.mode << " " << k.point.x;
    EXPECT_EQ(f.data->getTrialqv(0)->getCurntChnlIndx(), k.current);
  }
}

TEST(DrawCommonWaveAnalyzeResult, SettersAndTheBeginSample) {
  ResultFixture f;
  CDrawCommonWaveAnalyzeResultqv d;
  d.setDrawMEGData(&f.list);
  EXPECT_EQ(d.setDisplayColumn(0), 1);
  EXPECT_EQ(d.setDisplayColumn(9), 7);
  d.setOverlayType(5);
  EXPECT_EQ(d.getOverlayType(), 3);
  MessageBoxRecorder boxes;
  EXPECT_EQ(d.setDisplayMode(3), 0);
  EXPECT_EQ(boxes.last(), CString("Set wrong display mode!"));
  EXPECT_EQ(d.getCurrentDrawChannelNo(), 2);
  d.pixelsPerSample = 10;
  struct Step {
    INT64 pixels, begin;
  } steps[] = {{3, 1}, {-3, 0}, {-3, 0}, {25, 2}, {100000, 399}, {3, 399}};
  for (const Step& s : steps) EXPECT_EQ(d.addDrawBeginSampleIDXTime(s.pixels), s.begin) << s.pixels;
  EXPECT_EQ(d.setDrawBeginSampleIDX(-5), 0);
}

TEST(DrawCommonWaveAnalyzeResult, ArchiveBytesRoundTripAndRefusals) {
  TempDir dir;
  const CString path = dir.file("draw.bin");
  CDrawCommonWaveAnalyzeResultqv a;
  a.baseLineY = 123;
  a.pixelsPerSample = 0.5;
  a.displayColumn = 5;
  a.beginSample = 17;
  {
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(a.serializeqv(ar), 1);
  }
  const std::vector<unsigned char> bytes = readFileBytes(path.toUtf8());
  const char* tag = "VIRTSNSWAVEDRAW";
  std::vector<unsigned char> head = {0xFF, 0xFE, 0xFF, 15};
  for (const char* p = tag; *p; ++p) head.insert(head.end(), {static_cast<unsigned char>(*p), 0});
  head.insert(head.end(), {0x96, 0x02, 0x33, 0x01});
  ASSERT_GE(bytes.size(), head.size());
  EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
  EXPECT_EQ(bytes.size(), head.size() + 4 * 2 + 4 * 2 + 8 * 7 + 4 * 2 + 8 + 8 + 4 * 3);
  CDrawCommonWaveAnalyzeResultqv b;
  {
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(b.serializeqv(ar), 1);
  }
  EXPECT_EQ(b.baseLineY, 123);
  EXPECT_EQ(b.pixelsPerSample, 0.5);
  EXPECT_EQ(b.displayColumn, 5);
  EXPECT_EQ(b.beginSample, 17);

  MessageBoxRecorder boxes;
  std::vector<unsigned char> otherVersion = head;
  otherVersion[otherVersion.size() - 4] = 1;
  struct Bad {
    std::vector<unsigned char> bytes;
    const char* message;
  } bad[] = {
      {{0xFF, 0xFE, 0xFF, 1, 'X', 0, 0x96, 0x02, 0x33, 0x01}, "Virtual sensor wave draw file is corrupted or wrong!"},
      {otherVersion, "Wrong draw wave file format!!?"},
  };
  for (const Bad& c : bad) {
    writeFileBytes(path.toUtf8(), c.bytes);
    CDrawCommonWaveAnalyzeResultqv t;
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(t.serializeqv(ar), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(t.baseLineY, 300);
  }
}

TEST(DrawCommonWaveAnalyzeResult, StepWiseDrawingAdvancesOneSampleAFrame) {
  ResultFixture f;
  Canvas c;
  c.dc.FillSolidRect(0, 0, kWidth, kHeight, kWhite);
  CDrawCommonWaveAnalyzeResultqv d;
  d.setDrawMEGData(&f.list);
  d.resultKind = 2;
  d.showGrid = 0;
  const CRect rect(0, 0, kWidth, kHeight);
  ASSERT_EQ(d.initWaveFormMovie(&c.dc, rect), 1);
  EXPECT_EQ(d.movieLastY.size(), 3u);
  for (unsigned k = 0; k < 12; ++k) EXPECT_EQ(d.drawWaveFormMovie(&c.dc, rect), k);
  EXPECT_EQ(d.movieStep, 12);
  const int left = static_cast<int>(d.nameWidth);
  const int base0 = static_cast<int>(d.nameHeight + d.rowHeight), base1 = static_cast<int>(d.nameHeight + 2 * d.rowHeight);
  // Channel 0 (5) rises from its baseline in the first frame and stays at 5; the ramp of
  // channel 1 reaches 1 at sample 10.
  EXPECT_EQ(c.at(left + 6, base0 - 5), kBlack);
  EXPECT_EQ(c.at(left + 11, base1 - 1), kBlack);
  EXPECT_NE(c.at(left + 6, base1 - 1), kBlack);
  EXPECT_EQ(c.at(left + 30, base0 - 5), kWhite);
  // Without results of the kind nothing is drawn.
  d.resultKind = 0;
  EXPECT_EQ(d.drawWaveFormMovie(&c.dc, rect), 0u);
}

TEST(DrawCommonWaveAnalyzeResult, NamesStandBesideTheirOwnTraces) {
  // Channel 0 has no name: channel 1's name (current, red) stays in the second row.
  ResultFixture f;
  f.data->getTrialqv(0)->getChannel(0)->channelName = CString();
  Canvas c;
  CDrawCommonWaveAnalyzeResultqv d;
  d.resultKind = 2;
  d.showGrid = 0;
  ASSERT_EQ(d.draw(&c.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  // A row's name stands in the band its trace takes above the baseline.
  auto ink = [&](int row, bool red) {
    const int base = static_cast<int>(d.nameHeight + (row + 1) * d.rowHeight);
    int n = 0;
    for (int x = 0; x < static_cast<int>(d.nameWidth); ++x)
      for (int y = base - d.rowHeight + 2; y <= base; ++y) {
        const COLORREF p = c.at(x, y);
        const int r = GetRValue(p), g = GetGValue(p), b = GetBValue(p);
        n += red ? (r > 180 && g < 120 && b < 120) : (r < 200 && g < 200 && b < 200);
      }
    return n;
  };
  EXPECT_EQ(ink(0, false), 0);
  EXPECT_GT(ink(1, true), 5);
}

}  // namespace

namespace {

// A fitted view of spectra, for any number of channels and window: rows at least a text line
// apart with the fewest columns that hold them, each name beside its own spectrum (above its
// baseline), all bins across the traces, and every spectrum visible and in its row, the one
// forty times larger held at its row's top; the zoom is the kind's.
TEST(DrawCommonWaveAnalyzeResult, FittedViewsKeepRowsApartAllBinsAcrossAndSpectraInTheirRows) {
  constexpr int kBins = 1025;
  const int counts[] = {4, 12, 48, 151, 300};
  const CSize sizes[] = {{600, 300}, {900, 450}, {1500, 900}};
  for (const CSize size : sizes)
    for (const int count : counts) {
      SCOPED_TRACE(testing::Message() << count << " channels in " << size.cx << " x " << size.cy);
      waveshow::Spectra f(count, kBins);
      CDC dc;
      CBitmap bitmap;
      dc.CreateCompatibleDC(nullptr);
      bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy);
      dc.SelectObject(&bitmap);
      const CRect rect(0, 0, size.cx, size.cy);
      CDrawCommonWaveAnalyzeResultqv d;
      d.resultSeries = 2;
      ASSERT_EQ(d.setDrawMEGData(&f.list), 1);
      d.setChannelNameOffSet(&dc, rect);
      ASSERT_EQ(d.fitView(&dc, rect, &f.list), 1);
      EXPECT_NE(f.data->getWaveResults()->getZoom(0), 1.0);
      ASSERT_EQ(d.draw(&dc, rect, &f.list), 1);

      const int line = wave2d::textLineHeight(&dc, d.font);
      EXPECT_GE(d.rowHeight, line);
      const int columns = d.displayColumn;
      const int shown = std::min(count, d.rowsPerColumn * columns);
      if (columns > 1) {
        const INT64 rows = (count + columns - 2) / (columns - 1);
        EXPECT_LT((size.cy - d.nameHeight - d.bottomMargin) / (rows + 1), line);
      }
      if (shown < count)
        EXPECT_TRUE(columns == 7 || size.cx / (columns + 1) - d.nameWidth - d.columnGap - d.valueWidth < 80);
      const auto base = [&](int row) { return static_cast<int>(d.nameHeight + (row + 1) * d.rowHeight); };

      // One band of name text per row of the first column, above its baseline and below the
      // baseline before.
      const auto names =
          rowpicture::inkBands(dc, 0, static_cast<int>(d.nameWidth), static_cast<int>(d.nameHeight), size.cy);
      ASSERT_EQ(static_cast<int>(names.size()), std::min(shown, d.rowsPerColumn));
      for (int r = 0; r < static_cast<int>(names.size()); ++r) {
        EXPECT_LE(names[r].second, base(r)) << r;
        EXPECT_GT(names[r].first, base(r) - d.rowHeight) << r;
      }

      // The last bin on the trace, near its end.
      const double width = static_cast<double>(d.columnWidth - d.valueWidth);
      EXPECT_LE((kBins - 1) * d.pixelsPerSample, width - 1);
      EXPECT_GE((kBins - 1) * d.pixelsPerSample, 0.98 * (width - 1) - 1);

      // Spectra: above their baseline, nothing on the line below it, nothing above the first row;
      // the first channel's spectrum (of the typical size) over half its row.
      for (int c = 0; c < columns; ++c) {
        const int x0 = static_cast<int>(d.nameWidth + c * (d.nameWidth + d.columnWidth + d.columnGap));
        const int x1 = x0 + d.columnWidth - d.valueWidth;
        const int rows = std::min(d.rowsPerColumn, shown - c * d.rowsPerColumn);
        if (rows <= 0) break;
        for (int y = static_cast<int>(d.nameHeight); y <= base(0) - d.rowHeight + 1; ++y)
          EXPECT_EQ(rowpicture::traceOnLine(dc, x0, x1, y), 0) << "column " << c << " line " << y;
        for (int r = 0; r < rows; ++r)
          EXPECT_EQ(rowpicture::traceOnLine(dc, x0, x1, base(r) + 1), 0) << "row " << r << " of column " << c;
      }
      // A spectrum fits its row by its peak: the typical one (the middle channel's, the channel
      // after it when that is the loud channel 2), where it is shown, spans half its row and
      // stays below the row's top.
      const int m = count / 2 + (count / 2 == 2 ? 1 : 0), mc = m / d.rowsPerColumn, mr = m % d.rowsPerColumn;
      if (m < shown) {
        const int x0 = static_cast<int>(d.nameWidth + mc * (d.nameWidth + d.columnWidth + d.columnGap));
        const int x1 = x0 + d.columnWidth - d.valueWidth;
        const int height = rowpicture::traceHeight(dc, x0, x1, base(mr) - d.rowHeight + 1, base(mr));
        EXPECT_GE(height, d.rowHeight / 2 - 1);
        EXPECT_LE(height, d.rowHeight / 2 + 1);
      }
    }
}

// Baselines count the dataset's visible channels: the three shown channels without results
// add three baselines below the three rows with spectra.
TEST(DrawCommonWaveAnalyzeResult, EveryVisibleChannelTakesABaseline) {
  waveshow::Spectra f(3, 65, 3);
  Canvas c;
  CDrawCommonWaveAnalyzeResultqv d;
  d.resultSeries = 2;
  d.showGrid = 0;
  ASSERT_EQ(d.draw(&c.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  const int left = static_cast<int>(d.nameWidth);
  for (int r = 0; r < d.rowsPerColumn; ++r) {
    const int y = static_cast<int>(d.nameHeight + (r + 1) * d.rowHeight);
    EXPECT_EQ(c.at(left + 200, y) == RGB(255, 125, 44), r < 6) << r;
  }
}

// The value column names the unit of what is drawn: the channel's for spectra and Hilbert
// series (a CTF count through its channel's factor, a spectrum's amplitude positive whatever
// the gain's sign, microvolts below one in nanovolts), none for entropies and for channels of no
// known unit.
TEST(DrawCommonWaveAnalyzeResult, ValuesNameTheUnitOfWhatIsDrawn) {
  struct Case {
    int kind, series, type;
    double factor, value;
    const char* text;
    const char* unit = nullptr;  // the unit the channel names, if any
  } cases[] = {
      {0, 2, 100, -2.0, 600.0, "1.20pT"},  // amplitude of a CTF channel of negative gain
      {0, 0, 100, -2.0, 600.0, "-1.20pT"},  // its real part
      {2, 0, 300, 0.0, 12.0, "12.0uV"},    // Hilbert series of an EEG channel
      {0, 2, 300, 0.0, 0.347, "347nV"},    // an EEG channel's amplitude below a microvolt
      {0, 0, 300, 0.0, -0.05, "-50.0nV"},  // and a real part
      {1, 0, 100, 0.0, 0.1234, "0.123"},   // entropy
      {2, 0, 0, 0.0, 4567.0, "4.57e+03"},  // a channel of no known unit
      // MEG amplitudes with the digits they need: most of a spectrum lies below a femtotesla.
      {0, 2, 100, 0.0, 129.47, "129fT"},
      {0, 2, 100, 0.0, 0.305, "0.305fT"},
      {0, 2, 100, 0.0, 3e-7, "3.00e-07fT"},
      {0, 2, 100, 0.0, 0.0, "0fT"},
      {0, 2, 100, 0.0, 0.0371144, "0.0371fT/cm", "fT/cm"},  // a planar gradiometer
      {0, 2, 100, 0.0, 26.0048, "26.0fT/cm", "fT/cm"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    ResultFixture f(1, -1, [](int, long long) { return 0.0; });
    CMDChannelqv* channel = f.data->getTrialqv(0)->getChannel(0);
    channel->setChannelType(k.type);
    if (k.factor != 0.0 || k.unit) channel->setUnit(k.factor, CString(k.unit ? k.unit : ""));
    CChnlWaveAnalyzedResultqv* results = channel->getWaveAnalyzeResultA(1);
    std::vector<double> v(10, k.value), zero(10, 0.0);
    if (k.kind == 0) results->getFrqAnalyData(1)->addRealImag(v.data(), zero.data(), 10, 0, 0);
    if (k.kind == 1) {
      // The record owns arrays of sampleCount values.
      CWaveAnalyzDataxEntrpyqv* e = results->getEntropyAnalyData(1);
      e->series0 = new double[10];
      e->sampleCount = 10;
      std::copy(v.begin(), v.end(), e->series0);
    }
    if (k.kind == 2) std::fill(f.series(0), f.series(0) + waveshow::kResultSamples, k.value);
    f.data->getWaveResults()->setSelect(5, 5);
    Canvas c;
    CDrawCommonWaveAnalyzeResultqv d;
    d.resultKind = k.kind;
    d.resultSeries = k.series;
    d.showGrid = d.showBaseLines = d.showNames = 0;
    ASSERT_EQ(d.draw(&c.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
    // The text alone, written in the value area at some line of the row: the area shows
    // exactly it.
    const int x = static_cast<int>(d.nameWidth + d.columnWidth - d.valueWidth + 6);
    Canvas expected;
    expected.dc.SelectObject(d.font);
    expected.dc.SetBkColor(kWhite);
    expected.dc.SetTextColor(RGB(255, 0, 0));  // the current channel
    const int base = static_cast<int>(d.nameHeight + d.rowHeight);
    bool found = false;
    for (int y = base - d.rowHeight; y <= base && !found; ++y) {
      expected.dc.FillSolidRect(0, 0, kWidth, kHeight, kWhite);
      expected.dc.TextOut(x, y, CString(k.text));
      bool same = true;
      for (int yy = static_cast<int>(d.nameHeight); yy < kHeight && same; ++yy)
        for (int xx = x; xx < kWidth && same; ++xx) same = c.at(xx, yy) == expected.at(xx, yy);
      found = same;
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace
