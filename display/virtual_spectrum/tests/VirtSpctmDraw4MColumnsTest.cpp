// The column layout drawn into a memory picture: the layout pass, base lines in their colour at
// their exact rows, names with the current channel in red, the time grid, one pixel per time
// point and band in the window and peak views, reads within each spectrum's own size, and the
// pointer's channel, time point and band.
#include "display/virtual_spectrum/VirtSpctmDraw.h"

#include "afxui/DC.h"
#include "display/virtual_spectrum/tests/SpctmDrawFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using spctmdraw::Canvas;
using spctmdraw::kWhite;
using spctmdraw::textAt;

constexpr COLORREF kBase = RGB(255, 125, 44);
constexpr COLORREF kMinor = RGB(80, 116, 248);
constexpr COLORREF kMajor = RGB(40, 116, 248);

double value(INT64 u, INT64 t, INT64 b) { return static_cast<double>((3 * u + 7 * t + 13 * b) % 41 - 20) / 8.0; }

// A dataset of `channels` shown channels named "C0", "C1", ... whose trial holds `spectra`
// spectra of 20 time points by 15 bands (or the sizes given), the drawer bound to it; grey
// colours (entry i is RGB(i, i, i)).
struct Columns {
  explicit Columns(int channels = 10, int spectra = 10, std::vector<std::pair<INT64, INT64>> sizes = {}) {
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(1, channels, 4), 1);
    data->getMEGRecordInfoqv()->sampleRate = 1000.0;
    list.addNewData(data);
    list.setCurrentSession(0);
    CMDTrialqv* trial = data->getTrialqv(-1);
    EXPECT_EQ(data->checkInitChnlParam(trial), 1);
    for (int j = 0; j < channels; ++j) {
      data->setShowChnl4Alltrials(j, 1);
      trial->setChannelName(CString::Formatted("C%d", j), j, false);
    }
    set = trial->getFaceVirtChnlSpctmqv(1);
    for (int u = 0; u < spectra; ++u) {
      const auto [rows, cols] = u < static_cast<int>(sizes.size()) ? sizes[static_cast<size_t>(u)] : std::pair<INT64, INT64>{20, 15};
      auto s = std::make_unique<CVirtChnlSpctmqv>();
      EXPECT_EQ(s->initSpctmSpace(rows, cols, true, 0, 0), 1);
      INT64 r = 0, c = 0;
      SpctmTable table = s->getSpctmDataPtr(0, &r, &c);
      for (INT64 t = 0; t < r; ++t)
        for (INT64 b = 0; b < c; ++b) table[t][b] = value(u, t, b);
      set->addVirtChnlSpctm(std::move(s));
    }
    set->setCurrent(0);
    trial->setCurrentChannel(0);
    d.colorCount = 256;
    d.showMin = -2.5;
    d.showMax = 2.5;
    EXPECT_EQ(d.setDrawMEGData(&list), 1);
  }
  // The window view's grey for a value of spectrum u.
  COLORREF grey(INT64 u, INT64 t, INT64 b) const {
    const double i = std::fabs(256 / 5.0 * (value(u, t, b) + 2.5));
    const int e = static_cast<int>(std::min(i, 255.0));
    return RGB(e, e, e);
  }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CFaceVirtChnlSpctmqv* set = nullptr;
  CVirtSpctmDrawqv d;
};

}  // namespace

// The layout pass: rows per column rounded up, row height and column width from the
// rectangle; nothing changes with no visible channel or with the names switched off; a column
// count of 0 counts as one column.
TEST(VirtSpctmColumns, LayoutPass) {
  struct Case {
    const char* what;
    int channels, shown, columns, names;
    int width, height;
    int rows, rowHeight, columnWidth;
  };
  const Case cases[] = {
      {"10 in 3", 10, 10, 3, 1, 700, 500, 4, 92, 187},
      {"9 in 3", 9, 9, 3, 1, 700, 500, 3, 115, 187},
      {"4 of 6 shown", 6, 4, 3, 1, 600, 300, 2, 86, 154},
      {"none shown: as before", 6, 0, 3, 1, 700, 500, 3, 3, 3},
      {"names off: as before", 10, 10, 3, 0, 700, 500, 3, 3, 3},
      {"no columns: one", 10, 10, 0, 1, 700, 500, 10, 41, 654},
  };
  for (const Case& c : cases) {
    Columns f(c.channels, c.channels);
    for (int j = c.shown; j < c.channels; ++j) f.data->setShowChnl4Alltrials(j, 0);
    f.d.columnCount = c.columns;
    f.d.drawChannelName = c.names;
    Canvas canvas(c.width, c.height);
    EXPECT_EQ(f.d.showSpctmMC(&canvas.dc, CRect(0, 0, c.width, c.height), 0), 1) << c.what;
    EXPECT_EQ(f.d.rowsPerColumn, c.rows) << c.what;
    EXPECT_EQ(f.d.rowHeight, c.rowHeight) << c.what;
    EXPECT_EQ(f.d.columnWidth, c.columnWidth) << c.what;
  }
}

// 10 channels in 3 columns of 700 x 500: rows 4, 4 and 2 with base lines at y = 20 + 92 (r + 1)
// from the map areas' left edges x = 40, 273, 506, 187 pixels long, in the base-line colour
// where no map covers them; names below them at x = 0, 233, 466, the current channel in red;
// spectrum u's point (t, b) at (map x + t, base line - b) in its exact grey.
TEST(VirtSpctmColumns, BaseLinesNamesAndPoints) {
  Columns f;
  f.d.viewMode = 2;  // the column window view
  f.data->getTrialqv(-1)->setCurrentChannel(5);
  Canvas canvas(700, 500);
  ASSERT_EQ(f.d.showSpctmMC(&canvas.dc, CRect(0, 0, 700, 500), 0), 1);
  const int mapX[] = {40, 273, 506}, nameX[] = {0, 233, 466};
  for (int u = 0; u < 12; ++u) {
    const int c = u / 4, r = u % 4;
    if (c > 2) break;
    const int base = 20 + 92 * (r + 1);
    const bool there = u < 10;
    // The base line right of the 20 points the map covers.
    EXPECT_EQ(canvas.all(mapX[c] + 20, base, mapX[c] + 187, base + 1, kBase), there) << u;
    if (!there) {
      EXPECT_TRUE(canvas.all(mapX[c] + 1, base - 20, mapX[c] + 190, base + 1, kWhite)) << u;
      continue;
    }
    EXPECT_EQ(canvas.at(mapX[c] + 187, base), kWhite) << u;
    for (int t = 0; t < 20; ++t)
      for (int b = 0; b < 15; ++b) {
        // The selection band (time point 0) inverts the first column of each map area.
        const COLORREF want = t == 0 ? f.grey(u, t, b) ^ 0xFFFFFFu : f.grey(u, t, b);
        ASSERT_EQ(canvas.at(mapX[c] + t, base - b), want) << u << " " << t << " " << b;
      }
    EXPECT_EQ(canvas.at(mapX[c] + 20, base - 1), kWhite) << u;
    EXPECT_EQ(canvas.at(mapX[c] + 1, base - 15), kWhite) << u;
    EXPECT_EQ(canvas.at(mapX[c], base - 15), RGB(0, 0, 0)) << u;  // the selection band
    EXPECT_TRUE(textAt(canvas, f.d, CString::Formatted("C%d", u), nameX[c], base, u == 5 ? RGB(255, 0, 0) : f.d.textColor))
        << u;
  }
}

// The grid of a 250-pixel area: 13 lines 20 pixels apart over the whole height, solid at 100
// and 220 in the major colour, dotted in the minor colour elsewhere; a step below 1 draws none.
TEST(VirtSpctmColumns, TimeGrid) {
  Columns f;
  Canvas canvas(300, 60);
  ASSERT_EQ(f.d._drawTimeDmnScaleBar(&canvas.dc, CRect(10, 5, 260, 55), 0), 1);
  int lines = 0;
  for (int x = 0; x < 300; ++x) {
    bool minor = false, major = true, other = false;
    for (int y = 0; y < 60; ++y) {
      const COLORREF p = canvas.at(x, y);
      const bool inside = y >= 5 && y < 55;
      minor = minor || p == kMinor;
      major = major && (inside ? p == kMajor : p == kWhite);
      other = other || (p != kWhite && p != kMinor && p != kMajor) || (!inside && p != kWhite);
    }
    EXPECT_FALSE(other) << x;
    const bool line = (x - 10) % 20 == 0 && x >= 10 && x < 260;
    lines += line;
    if (x == 110 || x == 230)
      EXPECT_TRUE(major) << x;
    else
      EXPECT_EQ(minor, line) << x;
  }
  EXPECT_EQ(lines, 13);
  f.d.gridStep = 0;
  Canvas none(300, 60);
  EXPECT_EQ(f.d._drawTimeDmnScaleBar(&none.dc, CRect(10, 5, 260, 55), 0), 0);
  EXPECT_TRUE(none.all(0, 0, 300, 60, kWhite));
}

// With view mode 0 the columns take the peak view (two-sided pair): a value inside the window
// gets negative entry 0, one below it the scaled negative entry. Spectra smaller than the
// largest are read within their own size; channels beyond the set's spectra draw no rows.
TEST(VirtSpctmColumns, PeakViewAndOwnSizes) {
  Columns f(10, 3, {{20, 15}, {5, 4}, {20, 15}});
  f.d.viewMode = 0;
  f.d.showMin = -1;
  f.d.showMax = 1;
  f.d.dataMin = -2;
  f.d.dataMax = 2;
  Canvas canvas(700, 500);
  ASSERT_EQ(f.d.showSpctmMC(&canvas.dc, CRect(0, 0, 700, 500), 0), 1);
  const VirtSpctmTables t = f.d.tables();  // 256: blue / red pairs
  auto peak = [&](INT64 u, INT64 tp, INT64 b) {
    const double v = value(u, tp, b);
    if (v < -1) return t.negative[std::min<INT64>(static_cast<INT64>(std::fabs(256 / 1.0 * (v + 1))), 255)];
    if (v > 1) return t.positive[std::min<INT64>(static_cast<INT64>(256 / 1.0 * (v - 1)), 255)];
    return t.negative[0];
  };
  for (int u = 0; u < 3; ++u) {
    const int base = 20 + 92 * (u + 1);
    const int rows = u == 1 ? 5 : 20, cols = u == 1 ? 4 : 15;
    for (int tp = 0; tp < 20; ++tp)
      for (int b = 0; b < 15; ++b) {
        COLORREF want = tp < rows && b < cols ? peak(u, tp, b) : (b == 0 ? kBase : kWhite);
        if (tp == 0) want ^= 0xFFFFFFu;  // the selection band
        ASSERT_EQ(canvas.at(40 + tp, base - b), want) << u << " " << tp << " " << b;
      }
  }
  // Rows 3 and on: base lines (10 visible channels) but no points.
  EXPECT_TRUE(canvas.all(41, 20 + 92 * 3 + 1, 60, 20 + 92 * 4, kWhite));

  // The window view walks the trial's 10 channels: the 3 spectra take rows, the rest none.
  f.d.viewMode = 2;
  f.d.showMin = -2.5;
  f.d.showMax = 2.5;
  Canvas window(700, 500);
  ASSERT_EQ(f.d.showSpctmMC(&window.dc, CRect(0, 0, 700, 500), 0), 1);
  EXPECT_EQ(window.at(42, 20 + 92 * 2 - 3), f.grey(1, 2, 3));
  EXPECT_EQ(window.at(45, 20 + 92 * 3 - 3), f.grey(2, 5, 3));
  EXPECT_TRUE(window.all(41, 20 + 92 * 3 + 1, 60, 20 + 92 * 4, kWhite));
  EXPECT_TRUE(window.all(274, 21, 294, 20 + 92, kWhite));
}

// Pointer lookups in the layout of 10 channels in 3 columns (700 x 500, linked begin 7 and 2):
// a map area gives the time point from its left edge and the band above the row's base line;
// a name makes its channel current and gives 2; a gap gives 1 with the outputs untouched.
TEST(VirtSpctmColumns, PointerInTheLayout) {
  Columns f;
  Canvas canvas(700, 500);
  ASSERT_EQ(f.d.showSpctmMC(&canvas.dc, CRect(0, 0, 700, 500), 0), 1);
  f.d.linkedBeginSample = 7;
  f.d.linkedBeginBand = 2;
  struct Case {
    int x, y, result;
    INT64 time, band;
    int current, row;
  };
  const Case cases[] = {
      {278, 201, 1, 12, 5, 0, 0},    // column 1, row 1 (base 204), 3 above it
      {41, 112, 1, 8, 2, 0, 0},      // column 0, on row 0's base line
      {41, 20, 1, 8, -1, 0, 0},      // above the rows: the band stays
      {236, 206, 2, 5, -1, 5, 1},    // the name of channel 5: column 1, row 1
      {470, 206, 2, 9, -1, 9, 1},    // channel 9: column 2, row 1
      {229, 201, 1, -1, -1, 0, 0},   // the gap between columns
      {470, 390, 1, -1, -1, 0, 0},   // column 2 has no fourth row
  };
  for (const Case& c : cases) {
    f.data->getTrialqv(-1)->setCurrentChannel(0);
    f.d.selectedRow = 0;
    INT64 time = -1, band = -1;
    EXPECT_EQ(f.d.getChnl_TimeFreqPts4MouseInMC(&canvas.dc, CPoint(c.x, c.y), CRect(0, 0, 700, 500), time, band, 0),
              c.result)
        << c.x << ", " << c.y;
    EXPECT_EQ(time, c.time) << c.x << ", " << c.y;
    EXPECT_EQ(band, c.band) << c.x << ", " << c.y;
    EXPECT_EQ(f.data->getTrialqv(-1)->getCurntChnlIndx(), c.current) << c.x << ", " << c.y;
    EXPECT_EQ(f.d.selectedRow, c.row) << c.x << ", " << c.y;
  }
  CVirtSpctmDrawqv unbound;
  INT64 time = 3, band = 4;
  EXPECT_EQ(unbound.getChnl_TimeFreqPts4MouseInMC(&canvas.dc, CPoint(1, 1), CRect(0, 0, 9, 9), time, band, 0), -1);
  EXPECT_EQ(unbound.showSpctmMC(&canvas.dc, CRect(0, 0, 9, 9), 0), 0);
  EXPECT_EQ(time, 3);
}

// The pointer in a centred one-channel map of the current spectrum (20 x 15 in 100 x 60 at
// (10, 10): left 50, bottom 48), clamped into the table; 0 without a table of the kind.
TEST(VirtSpctmColumns, PointerInACentredMap) {
  Columns f;
  struct Case {
    int x, y;
    INT64 time, band;
  };
  const Case cases[] = {{50, 48, 0, 0}, {55, 40, 5, 8}, {69, 34, 19, 14}, {69, 33, 19, 14}, {90, 10, 19, 14}, {20, 60, 0, 0}};
  Canvas canvas(10, 10);
  for (const Case& c : cases) {
    INT64 time = -1, band = -1;
    ASSERT_EQ(f.d.getSampleID4MouseSpctmX(&canvas.dc, CPoint(c.x, c.y), CRect(10, 10, 110, 70), time, band, 0), 1);
    EXPECT_EQ(time, c.time) << c.x;
    EXPECT_EQ(band, c.band) << c.y;
  }
  INT64 time = -1, band = -1;
  EXPECT_EQ(f.d.getSampleID4MouseSpctmX(&canvas.dc, CPoint(55, 40), CRect(10, 10, 110, 70), time, band, 1), 0);
  EXPECT_EQ(time, 0);
  EXPECT_EQ(band, 0);
}
