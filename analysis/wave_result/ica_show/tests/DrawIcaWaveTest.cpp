// The ICA component drawer on a memory DC: grid, baselines, traces, the current component's
// name, the inverted selection, decimated traces, mouse hits, begin sample and the archive.
#include "analysis/wave_result/ica_show/DrawIcaWave.h"

#include "analysis/wave_result/ica_show/tests/ManyComponents.h"

#include "analysis/coherence_process/tests/WaveFixtures.h"
#include "analysis/wave_result/show/tests/RowPicture.h"
#include "analysis/wave_result/show/DrawCommonWaveAnalyzeResult.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "outside/me_ica_data/FaceIca.h"
#include "outside/me_ica_data/TrialIcaData.h"
#include "testsupport/TestSupport.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afxui/DC.h"
#include "display/wave2d/WaveFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

constexpr int kWidth = 600, kHeight = 300;

std::vector<unsigned char> readBytes(const CString& path) {
  std::ifstream in(path.toUtf8(), std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const CString& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path.toUtf8(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
constexpr COLORREF kWhite = RGB(255, 255, 255);

// One trial of 3 channels x 400 samples whose ICA data hold 3 components of 200 samples:
// component 0 constant 5, component 1 a ramp k / 10, component 2 hidden.
struct Fixture {
  Fixture() {
    data = new CMEGDataqv;
    wavetest::makeMemoryDataset(*data, 3, 400, [](int, int c, INT64 t) { return c + 0.001 * t; });
    list.addNewData(data);
    face = static_cast<CFaceIcaqv*>(data->getTrialqv(0)->getFaceIca(1));
    std::vector<double> u(9, 0.0), a(9, 0.0), y(600, 0.0);
    for (int i = 0; i < 3; ++i) u[i * 4] = a[i * 4] = 1.0;
    for (int k = 0; k < 200; ++k) {
      y[k] = 5.0;
      y[200 + k] = k / 10.0;
      y[400 + k] = -3.0;
    }
    double* ur[3] = {&u[0], &u[3], &u[6]};
    double* ar[3] = {&a[0], &a[3], &a[6]};
    double* yr[3] = {&y[0], &y[200], &y[400]};
    entry = new CTrialIcaDataqv;
    EXPECT_EQ(entry->addIcaData(3, 3, 200, ur, ar, yr), 1);
    entry->name = CString("Run");
    entry->components[2].showFlag = 0;
    entry->currentComponent = 1;
    face->appendIcaData(entry);
    face->setCurrentIca(0);
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    dc.SelectObject(&bitmap);
  }
  COLORREF at(int x, int y) const { return dc.GetPixel(x, y); }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CFaceIcaqv* face = nullptr;
  CTrialIcaDataqv* entry = nullptr;
  CDC dc;
  CBitmap bitmap;
  CDrawIcaWaveqv drawer;
};

TEST(DrawIcaWave, ColumnsShowGridBaselinesTracesNamesAndTheSelection) {
  Fixture f;
  f.drawer.setDisplayColumn(1);
  f.entry->setSelect(20, 60);
  ASSERT_EQ(f.drawer.draw(&f.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  CDrawIcaWaveqv& d = f.drawer;
  // Two shown components: rows of (300 - 20 - 20) / 3 pixels.
  EXPECT_EQ(d.rowsPerColumn, 2);
  EXPECT_EQ(d.rowHeight, 86);
  const int left = static_cast<int>(d.nameWidth);
  const int base0 = static_cast<int>(d.nameHeight + d.rowHeight), base1 = static_cast<int>(d.nameHeight + 2 * d.rowHeight);
  // Trace pixels at (left + k, base - v), away from the inverted selection (samples 20 .. 60).
  for (int k : {5, 10, 80, 150}) {
    EXPECT_EQ(f.at(left + k, base0 - 5), RGB(0, 0, 0)) << k;
    EXPECT_EQ(f.at(left + k, base1 - static_cast<int>(std::floor(k / 10.0))), RGB(0, 0, 0)) << k;
  }
  // Baselines where no trace covers them.
  EXPECT_EQ(f.at(left + 90, base0), RGB(255, 125, 44));
  EXPECT_EQ(f.at(left + 3, base1 + 0), RGB(0, 0, 0));  // the ramp starts on its baseline
  EXPECT_EQ(f.at(left + 90, base1 + 0), RGB(255, 125, 44)) << "a ramp value of 9 is above";
  // Grid: a minor line (dotted) at left + 80 has its colour somewhere down the view; the major
  // lines at left + 100 and left + 220 are solid.
  bool minor = false;
  for (int y = 100; y < 110; ++y) minor |= f.at(left + 80, y) == RGB(80, 116, 248);
  EXPECT_TRUE(minor);
  EXPECT_EQ(f.at(left + 100, base0 + 30), RGB(40, 116, 248));
  EXPECT_EQ(f.at(left + 220, base0 + 30), RGB(40, 116, 248));
  EXPECT_NE(f.at(left + 120, base0 + 30), RGB(40, 116, 248));
  // The selection from sample 20 to 60 is inverted: white background turns black.
  EXPECT_EQ(f.at(left + 40, base0 + 30), RGB(0, 0, 0));
  EXPECT_EQ(f.at(left + 70, base0 + 30), kWhite);
  EXPECT_EQ(d.selPixelBegin, left + 20);
  EXPECT_EQ(d.selPixelEnd, left + 60);
  // The current component's name is red, the other's black, each in its own row's band about
  // its baseline; the hidden one has no row. (Text is smoothed: look for reddish and for dark
  // pixels.)
  auto has = [&](int base, bool red) {
    for (int x = 0; x < static_cast<int>(d.nameWidth); ++x)
      for (int y = base - d.rowHeight / 2 + 1; y < base + d.rowHeight / 2; ++y) {
        const COLORREF c = f.at(x, y);
        const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        if (red ? (r > 180 && g < 120 && b < 120) : (r < 100 && g < 100 && b < 100)) return true;
      }
    return false;
  };
  EXPECT_TRUE(has(base1, true));
  EXPECT_FALSE(has(base0, true));
  EXPECT_TRUE(has(base0, false));
}

TEST(DrawIcaWave, DecimatedTracesShowEveryGroupsRange) {
  Fixture f;
  f.drawer.setDisplayColumn(1);
  f.drawer.pixelsPerSample = 0.25;
  f.entry->setSelect(199, 199);
  ASSERT_EQ(f.drawer.draw(&f.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  const int left = static_cast<int>(f.drawer.nameWidth);
  const int base1 = static_cast<int>(f.drawer.nameHeight + 2 * f.drawer.rowHeight);
  // x = left + 10 shows samples 36 .. 39 of the ramp: a vertical segment from 3 to 3 (3.6..3.9
  // truncate to 3), and the next group reaches 4.
  EXPECT_EQ(f.at(left + 10, base1 - 3), RGB(0, 0, 0));
  EXPECT_EQ(f.at(left + 11, base1 - 4), RGB(0, 0, 0));
  EXPECT_EQ(f.at(left + 11, base1 - 8), kWhite);
}

TEST(DrawIcaWave, MouseHitsBeginSampleAndSettings) {
  Fixture f;
  CDrawIcaWaveqv& d = f.drawer;
  d.setDisplayColumn(1);
  ASSERT_EQ(d.draw(&f.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  int hit = 0;
  // A trace area gives a sample; a name area makes the component current.
  EXPECT_EQ(d.getSampleID4Mouse(&f.dc, CPoint(static_cast<int>(d.nameWidth) + 30, 50), CRect(0, 0, kWidth, kHeight), hit), 30);
  EXPECT_EQ(hit, 1);
  const int base0 = static_cast<int>(d.nameHeight + d.rowHeight);
  EXPECT_EQ(d.getSampleID4Mouse(&f.dc, CPoint(5, base0 + 5), CRect(0, 0, kWidth, kHeight), hit), 0);
  EXPECT_EQ(hit, 2);
  EXPECT_EQ(f.entry->currentComponent, 0);

  struct Clamp {
    int in, stored;
  } columns[] = {{0, 1}, {3, 3}, {9, 7}};
  for (const Clamp& c : columns) EXPECT_EQ(d.setDisplayColumn(c.in), c.stored);
  d.setOverlayType(5);
  EXPECT_EQ(d.getOverlayType(), 3);
  MessageBoxRecorder boxes;
  EXPECT_EQ(d.setDisplayMode(3), 0);
  EXPECT_EQ(boxes.last(), CString("Set wrong display mode!"));

  // The begin sample moves by at least one sample and stays inside the dataset.
  d.pixelsPerSample = 10;
  d.setDrawBeginSampleIDX(5);
  EXPECT_EQ(d.addDrawBeginSampleIDXTime(3), 6);
  EXPECT_EQ(d.addDrawBeginSampleIDXTime(-3), 5);
  EXPECT_EQ(d.addDrawBeginSampleIDXTime(-1000), 0);
  EXPECT_EQ(d.setDrawBeginSampleIDX(5000), 399);
  // A facade amplitude factor of 0 draws with factor 1.
  f.face->amplitudeFactor = 0;
  f.entry->setSelect(199, 199);
  d.setDisplayColumn(1);
  d.pixelsPerSample = 1;
  d.setDrawBeginSampleIDX(0);
  ASSERT_EQ(d.draw(&f.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  EXPECT_EQ(f.at(static_cast<int>(d.nameWidth) + 150, base0 - 5), RGB(0, 0, 0));
}

TEST(DrawIcaWave, SelectionLabelsLinesAndCentring) {
  // The dataset's sample k lies at k milliseconds.
  Fixture f;
  CDrawIcaWaveqv& d = f.drawer;
  d.setDisplayColumn(1);
  d.pixelsPerSample = 0.25;
  struct Case {
    INT64 first, last;
    int inside, outside;
  } cases[] = {{20, 100, 15, 30}, {100, 100, 26, 20}};
  for (const Case& c : cases) {
    f.entry->setSelect(c.first, c.last);
    ASSERT_EQ(d.draw(&f.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
    const int left = static_cast<int>(d.nameWidth);
    EXPECT_EQ(d.isSelectLine(left + c.inside, CRect(0, 0, kWidth, kHeight)), 1) << c.first;
    EXPECT_EQ(d.isSelectLine(left + c.outside, CRect(0, 0, kWidth, kHeight)), 0) << c.first;
    d.displayMode = 0;
    d.draw(&f.dc, CRect(0, 0, kWidth, kHeight), &f.list);
    EXPECT_EQ(d.isSelectLine(d.selPixelEnd, CRect(0, 0, kWidth, kHeight)), c.first == c.last ? 1 : 0);
    d.displayMode = 1;
  }
  // Centring on 150 ms keeps the selection's length around sample 150 (the setter orders it).
  f.entry->setSelect(40, 60);
  d.pixelsPerSample = 1;
  d.draw(&f.dc, CRect(0, 0, kWidth, kHeight), &f.list);
  const int begin = d.setShowLatencyX(150.0);
  int64_t first = 0, last = 0;
  f.entry->getSelect(first, last);
  EXPECT_EQ(first, 140);
  EXPECT_EQ(last, 160);
  EXPECT_EQ(begin, std::max(0, 150 - (kWidth - static_cast<int>(d.nameWidth)) / 2));
  EXPECT_EQ(d.setMarkPt4Mouse(static_cast<int>(d.nameWidth) + 7, CRect(0, 0, kWidth, kHeight)), begin + 7);

  // A scale of 0 or NaN set directly by a viewer is held to the drawer's range first, as every
  // other pixel-to-sample step does, instead of dividing the width by it.
  for (double bad : {0.0, std::nan("")}) {
    d.pixelsPerSample = bad;
    const int centred = d.setShowLatencyX(150.0);
    EXPECT_GE(centred, 0) << bad;
    EXPECT_TRUE(std::isfinite(d.pixelsPerSample) && d.pixelsPerSample > 0) << bad;
    f.entry->getSelect(first, last);
    EXPECT_EQ(first, 140) << bad;
    EXPECT_EQ(last, 160) << bad;
  }
}

TEST(DrawIcaWave, StepWiseDrawingShowsComponentIOfEntryIOneSampleACall) {
  Fixture f;
  // Entry 1 (a copy) gives row 1 its component 1, the ramp; entry 2 has no component 2.
  auto* second = new CTrialIcaDataqv(*f.entry);
  f.face->appendIcaData(second);
  auto* third = new CTrialIcaDataqv;
  std::vector<double> one(4, 1.0);
  double* rows[2] = {&one[0], &one[2]};
  ASSERT_EQ(third->addIcaData(2, 2, 2, rows, rows, rows), 1);
  f.face->appendIcaData(third);
  CDrawIcaWaveqv& d = f.drawer;
  ASSERT_EQ(d.setDrawMEGData(&f.list), 1);
  d.displayMode = 1;
  d.setDisplayColumn(1);
  d.showGrid = d.showBaseLines = 0;
  const CRect rect(0, 0, kWidth, kHeight);
  f.dc.FillSolidRect(0, 0, kWidth, kHeight, kWhite);
  ASSERT_EQ(d.initWaveFormMovie(&f.dc, rect), 1);
  EXPECT_EQ(d.movieLastY.size(), 3u);
  // Two shown components: rows of (300 - 20 - 20) / 3 = 86 pixels, baselines at 106 and 192.
  EXPECT_EQ(d.drawWaveFormMovie(&f.dc, rect), 0u);
  int black = 0;
  for (int y = 100; y <= 107; ++y)
    for (int x = 40; x <= 41; ++x) black += f.at(x, y) == RGB(0, 0, 0);
  EXPECT_GE(black, 3);  // row 0 rises from its baseline to 5
  EXPECT_EQ(f.at(40, 192), RGB(0, 0, 0));  // row 1: the ramp starts at 0
  for (int s = 1; s < 150; ++s) ASSERT_EQ(d.drawWaveFormMovie(&f.dc, rect), static_cast<unsigned>(s));
  // At sample 150 row 1 is 15 pixels above its baseline; row 0 stays at 5.
  EXPECT_EQ(d.movieLastY[1], 14.0);
  EXPECT_EQ(d.movieLastY[0], 5.0);
  EXPECT_EQ(f.at(40 + 149, 192 - 14), RGB(0, 0, 0));
  // An entry whose show byte is clear takes no row.
  second->show = 0;
  f.dc.FillSolidRect(0, 0, kWidth, kHeight, kWhite);
  d.drawWaveFormMovie(&f.dc, rect);
  for (int y = 150; y < 230; ++y) EXPECT_EQ(f.at(40 + 150, y), kWhite) << y;
  // Past the column's width the drawing starts again on the left, a column's samples later
  // (554 pixels at 10 pixels a sample: 55 samples).
  second->show = 1;
  d.pixelsPerSample = 10;
  ASSERT_EQ(d.initWaveFormMovie(&f.dc, rect), 1);
  d.beginSample = 0;
  for (int s = 0; s < 56; ++s) ASSERT_EQ(d.drawWaveFormMovie(&f.dc, rect), static_cast<unsigned>(s));
  EXPECT_EQ(d.drawWaveFormMovie(&f.dc, rect), 55u);
  EXPECT_EQ(d.beginSample, 55);
  // Without ICA data nothing is drawn.
  f.face->cleanAll();
  EXPECT_EQ(d.initWaveFormMovie(&f.dc, rect), 0);
  EXPECT_EQ(d.drawWaveFormMovie(&f.dc, rect), 0u);
}

TEST(DrawIcaWave, ArchiveBytesRoundTripAndRefusals) {
  TempDir dir;
  const CString path = dir.file("draw.bin");
  CDrawIcaWaveqv a;
  a.baseLineY = 123;
  a.pixelsPerSample = 0.5;
  a.displayColumn = 5;
  a.selPixelEnd = 77;
  {
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(a.serializeqv(ar), 1);
  }
  std::vector<unsigned char> bytes = readBytes(path);
  // "ICAWAVE" as FF FE FF 07 and UTF-16, then the version 20161109 little-endian.
  const unsigned char head[] = {0xFF, 0xFE, 0xFF, 7, 'I', 0, 'C', 0, 'A', 0, 'W', 0, 'A', 0, 'V', 0, 'E', 0,
                                0x55, 0xA2, 0x33, 0x01};
  ASSERT_GE(bytes.size(), sizeof head);
  EXPECT_TRUE(std::equal(head, head + sizeof head, bytes.begin()));
  // 3 int32 + 2 uint32 + 9 int64 ... : tag 18 + version 4 + fields 4+4+4+4+8*7+8+8+4+4+8+8+4+4+4.
  EXPECT_EQ(bytes.size(), 22u + 4 + 4 + 4 + 4 + 8 * 9 + 4 + 4 + 8 + 8 + 4 + 4 + 4);
  CDrawIcaWaveqv b;
  {
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(b.serializeqv(ar), 1);
  }
  EXPECT_EQ(b.baseLineY, 123);
  EXPECT_EQ(b.pixelsPerSample, 0.5);
  EXPECT_EQ(b.displayColumn, 5);
  EXPECT_EQ(b.selPixelEnd, 77);

  // Another tag and another version are refused and change nothing.
  MessageBoxRecorder boxes;
  struct Bad {
    std::vector<unsigned char> bytes;
    const char* message;
  } bad[] = {
      {{0xFF, 0xFE, 0xFF, 1, 'X', 0, 0x55, 0xA2, 0x33, 0x01}, "ICA wave draw file is corrupted or wrong!"},
      {{0xFF, 0xFE, 0xFF, 7, 'I', 0, 'C', 0, 'A', 0, 'W', 0, 'A', 0, 'V', 0, 'E', 0, 1, 0, 0, 0},
       "Wrong draw wave file format!!?"},
  };
  for (const Bad& c : bad) {
    writeBytes(path, c.bytes);
    CDrawIcaWaveqv t;
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(t.serializeqv(ar), 0);
    EXPECT_EQ(boxes.last(), CString(c.message));
    EXPECT_EQ(t.baseLineY, 300);
  }
}

}  // namespace

namespace {

// A fitted view, for any number of components and window: rows at least a text line apart with
// the fewest columns that hold them (those that do not fit are not drawn), each name beside its
// own trace, the whole trial across the traces, and every trace visible and in its row, the
// one forty times larger held at its row's edge.
TEST(DrawIcaWave, FittedViewsKeepRowsApartTheTrialAcrossAndTracesInTheirRows) {
  constexpr int kSamples = 500;
  const int counts[] = {4, 12, 48, 144, 300};
  const CSize sizes[] = {{600, 300}, {900, 450}, {1500, 900}};
  for (const CSize size : sizes)
    for (const int count : counts) {
      SCOPED_TRACE(testing::Message() << count << " components in " << size.cx << " x " << size.cy);
      icatest::ManyComponents f(count, kSamples);
      // The selection on one sample, as the viewer opens it.
      f.entry->zeroSelection();
      CDC dc;
      CBitmap bitmap;
      dc.CreateCompatibleDC(nullptr);
      bitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy);
      dc.SelectObject(&bitmap);
      const CRect rect(0, 0, size.cx, size.cy);
      CDrawIcaWaveqv d;
      ASSERT_EQ(d.setDrawMEGData(&f.list), 1);
      d.setChannelNameOffSet(&dc, rect);
      ASSERT_EQ(d.fitView(&dc, rect), 1);
      ASSERT_EQ(d.draw(&dc, rect, &f.list), 1);

      const int line = wave2d::textLineHeight(&dc, d.font);
      EXPECT_GE(d.rowHeight, line);
      const int columns = d.displayColumn;
      const int shown = std::min(count, d.rowsPerColumn * columns);
      const INT64 avail = size.cy - d.nameHeight - d.bottomMargin;
      if (columns > 1) {
        // One column fewer would not give every row a line.
        const INT64 rows = (count + columns - 2) / (columns - 1);
        EXPECT_LT(avail / (rows + 1), line);
      }
      if (shown < count) {
        // More columns would leave the traces too narrow.
        EXPECT_TRUE(columns == 7 || size.cx / (columns + 1) - d.nameWidth - d.columnGap - d.valueWidth < 80);
      }
      const auto base = [&](int row) { return static_cast<int>(d.nameHeight + (row + 1) * d.rowHeight); };

      // The names of the first column: one band of text per row, level with its own trace,
      // which lies about the baseline.
      const auto names = rowpicture::inkBands(dc, 0, static_cast<int>(d.nameWidth), static_cast<int>(d.nameHeight),
                                              size.cy);
      ASSERT_EQ(static_cast<int>(names.size()), std::min(shown, d.rowsPerColumn));
      for (int r = 0; r < static_cast<int>(names.size()); ++r) {
        EXPECT_LE(names[r].second - names[r].first + 1, line) << r;
        EXPECT_LE(std::abs((names[r].first + names[r].second) / 2 - base(r)), line / 4) << r;
      }

      // The last sample on the trace, near its end.
      const double width = static_cast<double>(d.columnWidth - d.valueWidth);
      EXPECT_LE((kSamples - 1) * d.pixelsPerSample, width - 1);
      EXPECT_GE((kSamples - 1) * d.pixelsPerSample, 0.98 * (width - 1) - 1);

      // Traces: a clear line between every two rows of a column, none above the first, and the
      // first component (of the typical amplitude) over half its row.
      for (int c = 0; c < columns; ++c) {
        const int x0 = static_cast<int>(d.nameWidth + c * (d.nameWidth + d.columnWidth + d.columnGap));
        const int x1 = x0 + d.columnWidth - d.valueWidth;
        const int rows = std::min(d.rowsPerColumn, shown - c * d.rowsPerColumn);
        if (rows <= 0) break;
        bool clear = true;
        for (int y = static_cast<int>(d.nameHeight) + 1; y < base(0) - d.rowHeight / 2; ++y)
          clear = clear && rowpicture::traceOnLine(dc, x0, x1, y) == 0;
        EXPECT_TRUE(clear) << "column " << c << " reaches into the line above its rows";
        for (int r = 0; r + 1 < rows; ++r) {
          bool gap = false;
          for (int y = base(r); y <= base(r + 1) && !gap; ++y) gap = rowpicture::traceOnLine(dc, x0, x1, y) == 0;
          EXPECT_TRUE(gap) << "rows " << r << " and " << r + 1 << " of column " << c << " touch";
        }
      }
      const int x0 = static_cast<int>(d.nameWidth), x1 = x0 + d.columnWidth - d.valueWidth;
      const int height = rowpicture::traceHeight(dc, x0, x1, base(0) - d.rowHeight / 2, base(0) + d.rowHeight / 2);
      EXPECT_GE(height, d.rowHeight / 2);
      EXPECT_LT(height, d.rowHeight);
      EXPECT_GT(rowpicture::traceOnLine(dc, x1 - 20, x1 + 1, base(0)) + height, 0);
    }
}

// The values: one row for every component, the hidden one too, each with the data's value at
// the selection's first sample in the components' unit "u", the current component's row red.
TEST(DrawIcaWave, EveryComponentTakesAValueRowWithTheDatasValue) {
  Fixture f;
  CDrawIcaWaveqv& d = f.drawer;
  d.setDisplayColumn(1);
  d.showGrid = d.showBaseLines = 0;
  f.entry->setSelect(150, 150);
  ASSERT_EQ(d.draw(&f.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  const int x = static_cast<int>(d.nameWidth + d.columnWidth - d.valueWidth + 6);
  // The current component (the ramp) is 15 at sample 150: every row shows it. The column holds
  // the two rows of the shown components; the hidden component's value row comes after them.
  EXPECT_EQ(rowpicture::inkBands(f.dc, x, kWidth, static_cast<int>(d.nameHeight), kHeight).size(), 2u);
  struct Row {
    const char* text;
    COLORREF colour;
  } rows[] = {{"15 u", RGB(0, 0, 0)}, {"15 u", RGB(255, 0, 0)}};
  CDC expected;
  CBitmap bitmap;
  expected.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&expected, kWidth, kHeight);
  expected.SelectObject(&bitmap);
  expected.SelectObject(d.font);
  expected.SetBkColor(kWhite);
  for (int r = 0; r < 2; ++r) {
    expected.SetTextColor(rows[r].colour);
    const CSize size = expected.GetTextExtent(CString(rows[r].text));
    const int base = static_cast<int>(d.nameHeight + (r + 1) * d.rowHeight);
    // The text as written at some line within half a row of the baseline: the value area
    // there shows exactly it.
    bool found = false;
    for (int y = base - d.rowHeight / 2; y + size.cy <= base + d.rowHeight / 2 && !found; ++y) {
      expected.FillSolidRect(0, 0, kWidth, kHeight, kWhite);
      expected.TextOut(x, y, CString(rows[r].text));
      bool same = true;
      for (int yy = y - 1; yy <= y + size.cy && same; ++yy)
        for (int xx = x; xx < kWidth && same; ++xx) same = f.at(xx, yy) == expected.GetPixel(xx, yy);
      found = same;
    }
    EXPECT_TRUE(found) << rows[r].text;
  }
  // In three columns of one row the hidden component's value row is the third column's, where
  // no trace or name stands.
  d.setDisplayColumn(3);
  f.dc.FillSolidRect(0, 0, kWidth, kHeight, kWhite);
  ASSERT_EQ(d.draw(&f.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  ASSERT_EQ(d.rowsPerColumn, 1);
  const int x2 = static_cast<int>(d.nameWidth + 2 * (d.nameWidth + d.columnWidth + d.columnGap) + d.columnWidth -
                                  d.valueWidth + 6);
  EXPECT_EQ(rowpicture::inkBands(f.dc, x2, x2 + static_cast<int>(d.valueWidth) - 6, static_cast<int>(d.nameHeight),
                                 kHeight)
                .size(),
            1u);
}

// The overlay's four measurements (RMS, maximum, mean, minimum of the current component over
// the selection) are written "%0.1f fT", right-aligned at the trace's right, around the baseline.
TEST(DrawIcaWave, OverlayMeasurementsAreInFemtotesla) {
  Fixture f;
  CDrawIcaWaveqv& d = f.drawer;
  ASSERT_EQ(d.draw(&f.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);  // binds the data
  f.entry->setSelect(150, 150);  // the ramp is 15 there: all four are 15
  d.showNames = 0;
  d.showValues = 1;
  d.baseLineY = 100;
  const CRect rect(60, 0, 400, 200);
  f.dc.FillSolidRect(0, 0, kWidth, kHeight, kWhite);
  ASSERT_EQ(d.drawOverlay_AllInfo(&f.dc, rect), 1);
  CDC expected;
  CBitmap bitmap;
  expected.CreateCompatibleDC(nullptr);
  bitmap.CreateCompatibleBitmap(&expected, kWidth, kHeight);
  expected.SelectObject(&bitmap);
  expected.FillSolidRect(0, 0, kWidth, kHeight, kWhite);
  expected.SelectObject(d.font);
  expected.SetTextColor(d.textColor);
  expected.SetBkColor(d.textBkColor);
  const CString text("15.0 fT");
  const CSize size = expected.GetTextExtent(text);
  for (int y : {100 - 2 * static_cast<int>(size.cy) - 1, 100 - static_cast<int>(size.cy) - 1, 100,
                100 + static_cast<int>(size.cy) + 1})
    expected.TextOut(400 - size.cx, y, text);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(f.at(x, y), expected.GetPixel(x, y)) << x << "," << y;
}

TEST(DrawIcaWave, ValueTextTurnsToThousandsFrom1000) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{5, "5 u"}, {-999.4, "-999 u"}, {0.4, "0 u"}, {1500, "1.50 u"}, {-1000, "-1.00 u"}, {999.6, "1000 u"}};
  for (const auto& c : cases) EXPECT_EQ(CDrawIcaWave03Column::valueText(c.value), CString(c.text)) << c.value;
}


// Both result drawers choose their text font in the font dialog: Cancel keeps font, colour and
// point size; OK takes the chosen font, its colour and its point size.
template <class Drawer>
void checkFontChoice(const char* what) {
  SCOPED_TRACE(what);
  Drawer d;
  d.textColor = RGB(1, 2, 3);
  testsupport::FontDialogScript script;
  script.cancel();
  LOGFONT chosen;
  d.font->GetLogFont(&chosen);
  chosen.lfHeight = -20;
  const std::u16string face = u"Courier New";
  std::fill(std::begin(chosen.lfFaceName), std::end(chosen.lfFaceName), u'\0');
  std::copy(face.begin(), face.end(), chosen.lfFaceName);
  script.choose(chosen, RGB(9, 8, 7));
  EXPECT_EQ(d.setupFont(), 0);
  EXPECT_EQ(d.textColor, RGB(1, 2, 3));
  EXPECT_EQ(d.fontPointSize, 120);
  EXPECT_EQ(d.setupFont(), 0);
  LOGFONT now;
  d.font->GetLogFont(&now);
  EXPECT_EQ(CString(now.lfFaceName), CString("Courier New"));
  EXPECT_EQ(d.textColor, RGB(9, 8, 7));
  EXPECT_EQ(d.fontPointSize, 150);  // 20 pixels at 96 per inch
}

TEST(DrawIcaWave, TheFontDialogSetsFontColourAndPointSize) {
  checkFontChoice<CDrawIcaWaveqv>("ICA drawer");
  checkFontChoice<CDrawCommonWaveAnalyzeResultqv>("wave-result drawer");
}

}  // namespace

TEST(DrawIcaWave, GridAndBaselinesStayUsableWithOutOfRangeSettings) {
  // A zero grid step still ends the grid (a line at every pixel); a baseline and name column
  // far outside the picture stay outside it instead of wrapping into it.
  CDrawIcaWaveqv d;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 40, 20);
  dc.SelectObject(&bitmap);
  const CRect rect(0, 0, 40, 20);
  dc.FillSolidRect(&rect, RGB(255, 255, 255));
  d.gridStep = 0;
  d.gridMajorSpan = 1000;
  const auto drawnColumn = [&](int x) {
    for (int y = 0; y < 20; ++y)
      if (dc.GetPixel(x, y) != RGB(255, 255, 255)) return true;
    return false;
  };
  ASSERT_EQ(d.drawTimeDmnScaleBar(&dc, rect), 1);
  for (int x : {0, 1, 17, 39}) EXPECT_TRUE(drawnColumn(x)) << x;
  dc.FillSolidRect(&rect, RGB(255, 255, 255));
  d.nameWidth = (INT64{1} << 32) + 5;
  d.baseLineY = (INT64{1} << 32) + 10;
  ASSERT_EQ(d.drawbackground(&dc, rect), 1);
  for (int x : {0, 5, 10, 20, 39}) EXPECT_FALSE(drawnColumn(x)) << x;
}

TEST(DrawIcaWave, MouseSamplesStayFiniteWithAnUnusableScale) {
  // A scale of 0 or not a number (typed, or left by a caller) is held to the drawable range
  // before a pixel becomes a sample, as the drawing does.
  Fixture f;
  ASSERT_EQ(f.drawer.draw(&f.dc, CRect(0, 0, kWidth, kHeight), &f.list), 1);
  CDrawIcaWaveqv& d = f.drawer;
  d.setDisplayMode(0);
  d.beginSample = 0;
  const CRect rect(0, 0, kWidth, kHeight);
  struct Case {
    double scale, held;
    INT64 sample;  // ten pixels right of the names
  };
  for (const Case& c : {Case{0.0, 1e-4, 100000}, Case{std::nan(""), 1.0, 10}, Case{-5.0, 1e-4, 100000}}) {
    d.pixelsPerSample = c.scale;
    EXPECT_EQ(d.setMarkPt4Mouse(d.nameWidth + 10, rect), c.sample) << c.scale;
    EXPECT_EQ(d.pixelsPerSample, c.held) << c.scale;
    d.pixelsPerSample = c.scale;
    int hit = 0;
    EXPECT_EQ(d.getSampleID4Mouse(&f.dc, CPoint(static_cast<int>(d.nameWidth) + 10, 50), rect, hit), c.sample) << c.scale;
    EXPECT_EQ(hit, 1);
  }
}

TEST(DrawIcaWave, DrawingAndScrollingHoldAnUnusableScale) {
  // A scale of 0, below 0 or not a number is held to the drawable range (1 for not a number)
  // before the drawing or a scroll divides by it, as the mouse does; a scroll of ten pixels
  // then moves as far as that scale says, within the trial's 400 samples.
  Fixture f;
  CDrawIcaWaveqv& d = f.drawer;
  const CRect rect(0, 0, kWidth, kHeight);
  struct Case {
    double scale, held;
    INT64 begin;  // after a scroll of ten pixels from sample 0
  };
  for (const Case& c : {Case{0.0, 1e-4, 399}, Case{std::nan(""), 1.0, 10}, Case{-5.0, 1e-4, 399}}) {
    d.pixelsPerSample = c.scale;
    EXPECT_EQ(d.draw(&f.dc, rect, &f.list), 1) << c.scale;
    EXPECT_EQ(d.pixelsPerSample, c.held) << c.scale;
    d.pixelsPerSample = c.scale;
    d.beginSample = 0;
    d.addDrawBeginSampleIDXTime(10);
    EXPECT_EQ(d.beginSample, c.begin) << c.scale;
    EXPECT_EQ(d.pixelsPerSample, c.held) << c.scale;
  }
}

TEST(DrawIcaWave, ColumnBaselinesAndValuesOfAFarTraceStayOutsideThePicture) {
  // A name column far wider than the picture puts every trace, its baseline and its value far
  // right of it; they stay there instead of wrapping into the picture.
  Fixture f;
  CDrawIcaWaveqv& d = f.drawer;
  d.setDisplayColumn(1);
  const CRect rect(0, 0, kWidth, kHeight);
  ASSERT_EQ(d.draw(&f.dc, rect, &f.list), 1);
  d.nameWidth = (INT64{1} << 32) + 5;
  const auto blank = [&] {
    for (int x = 0; x < kWidth; x += 2)
      for (int y = 0; y < kHeight; ++y)
        if (f.at(x, y) != kWhite) return false;
    return true;
  };
  f.dc.FillSolidRect(&rect, kWhite);
  ASSERT_EQ(d._drawColumnChannelBaseLine(&f.dc, rect), 1);
  EXPECT_TRUE(blank()) << "baselines";
  f.dc.FillSolidRect(&rect, kWhite);
  ASSERT_EQ(d._drawColumnDataValues(&f.dc, rect), 1);
  EXPECT_TRUE(blank()) << "values";
}
