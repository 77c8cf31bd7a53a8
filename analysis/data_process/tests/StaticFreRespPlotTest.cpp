// The response plot: its table, the line it shows in either direction, the two scalings and its
// painting.
#include "analysis/data_process/StaticFreRespPlot.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A window that holds the plot, for painting it.
constexpr UINT kHostId = 59101;
// Registered during static initialisation, before a test runs, so that the dialog can be created
// by its id. Control 5000 is the one the painting test turns into the plot.
const afxui::DialogTemplateRegistration registerHost({
    .id = kHostId,
    .caption = "host",
    .cx = 120,
    .cy = 80,
    .style = WS_POPUP | WS_CAPTION,
    .controls = {{5000, afxui::Control::Text, "", 0, 0, 120, 80}}});

// A rows x columns table with value 10 r + c.
struct Table {
  // The vectors get their full size first and are not resized later, since rows holds the
  // addresses of their buffers. A copy of a Table would still point into the original's values.
  Table(INT64 r, INT64 c) : values(static_cast<size_t>(r), std::vector<double>(static_cast<size_t>(c))) {
    for (INT64 i = 0; i < r; ++i) {
      for (INT64 j = 0; j < c; ++j) values[i][j] = 10.0 * i + j;
      rows.push_back(values[i].data());
    }
  }
  double** data() { return rows.data(); }
  std::vector<std::vector<double>> values;
  std::vector<double*> rows;
};

TEST(StaticFreRespPlot, TableIsCopiedReplacedAndFreed) {
  CStaticFreRespPlot plot;
  Table a(3, 5), b(3, 5), c(2, 2);
  ASSERT_TRUE(plot.setViewData(a.data(), 3, 5, "first"));
  // The change comes after the call; a plot that kept the caller's pointers would now show 99.
  a.values[0][0] = 99;
  EXPECT_EQ(plot.table[0][0], 0) << "the plot holds a copy";
  double** held = plot.table;
  b.values[2][4] = -7;
  ASSERT_TRUE(plot.setViewData(b.data(), 3, 5, "same size"));
  EXPECT_EQ(plot.table, held) << "a table of the same size is overwritten in place";
  EXPECT_EQ(plot.table[2][4], -7);
  // A null table is refused and the old table and title stay. This differs from a table of 0 rows,
  // as below, which also returns false but frees the table and clears both sizes.
  EXPECT_FALSE(plot.setViewData(nullptr, 3, 5, "null"));
  EXPECT_EQ(plot.table, held);
  EXPECT_EQ(plot.title, CString("same size"));
  ASSERT_TRUE(plot.setViewData(c.data(), 2, 2, "other"));
  EXPECT_EQ(plot.rows, 2);
  EXPECT_FALSE(plot.setViewData(c.data(), 0, 2, "none"));
  EXPECT_EQ(plot.table, nullptr);
  EXPECT_EQ(plot.rows, 0);
  EXPECT_EQ(plot.columns, 0);
}

TEST(StaticFreRespPlot, LineShownInEitherDirection) {
  CStaticFreRespPlot plot;
  Table t(3, 5);
  plot.setViewData(t.data(), 3, 5, "t");
  // An index past the end is clamped, 7 to row 2 with the values 20 to 24, whereas nextViewIndex
  // wraps to the first row.
  plot.viewIndex = 7;
  ASSERT_EQ(plot.updateViewRange(), 1);
  EXPECT_EQ(plot.viewIndex, 2) << "clamped to the last row and kept";
  EXPECT_EQ(plot.valueMin, 20);
  EXPECT_EQ(plot.valueMax, 24);
  plot.nextViewIndex();
  EXPECT_EQ(plot.viewIndex, 0) << "after the last row comes the first";

  // The index now counts columns, so 9 is clamped to 4. Column 4 holds 4, 14 and 24, one value
  // from each of the 3 rows.
  plot.columnMode = 1;
  plot.viewIndex = 9;
  ASSERT_EQ(plot.updateViewRange(), 1);
  EXPECT_EQ(plot.viewIndex, 4);
  EXPECT_EQ(plot.valueMin, 4);
  EXPECT_EQ(plot.valueMax, 24);
  EXPECT_EQ(plot.linePoints(CRect(0, 0, 100, 60)).size(), 3u) << "a column runs across the rows";
}

TEST(StaticFreRespPlot, ScalingsPlaceThePoints) {
  CStaticFreRespPlot plot;
  std::vector<double> row = {-2, 0, 2, 1};
  double* rows[] = {row.data()};
  plot.setViewData(rows, 1, 4, "r");
  const CRect c(0, 0, 104, 64);
  // Symmetric: A = 4, sx = (104 - 4) / 4 = 25, sy = (64 - 4) / 4 = 15, zero 2 below the centre.
  std::vector<CPoint> p = plot.linePoints(c);
  ASSERT_EQ(p.size(), 4u);
  // A value v lands at y = 64 + 2 - 32 - 15v and point i at x = 2 + 25i, so -2, 0 and 2 lie at y =
  // 64, 34 and 4.
  EXPECT_EQ(p[0], CPoint(2, 64 + 2 + 30 - 32));
  EXPECT_EQ(p[1], CPoint(27, 34));
  EXPECT_EQ(p[2], CPoint(52, 64 + 2 - 30 - 32));
  // Minimum to maximum: R = 4, sx = (104 - 2) / 4, sy = (64 - 2) / 4.
  plot.minMaxMode = 1;
  p = plot.linePoints(c);
  // Here x starts at 0 without a margin and the minimum sits on the bottom edge. With sx = 25.5
  // and sy = 15.5 the maximum, 4 above the minimum at point 2, lands at x = 51 and y = 64 - 62 =
  // 2.
  EXPECT_EQ(p[0], CPoint(0, 64));
  EXPECT_EQ(p[2], CPoint(51, 64 - 62));
  // A line of zeros: A = 1 on the shifted centre, R = 1 at the bottom.
  std::vector<double> zeros(4, 0.0);
  double* z[] = {zeros.data()};
  // All values are equal, so the range is 0; a range of 1 takes its place and keeps the scale
  // finite.
  plot.setViewData(z, 1, 4, "z");
  EXPECT_EQ(plot.linePoints(c)[1].y, 64);
  plot.minMaxMode = 0;
  EXPECT_EQ(plot.linePoints(c)[1].y, 34);
}

TEST(StaticFreRespPlot, PaintsBackgroundGridCentreAndLine) {
  CDialog host(kHostId);
  ASSERT_TRUE(host.Create(kHostId));
  CStaticFreRespPlot plot;
  // The control exists only once the host has been created, so the plot can attach to it no
  // earlier than here.
  ASSERT_TRUE(plot.SubclassDlgItem(5000, &host));
  host.ShowWindow(SW_SHOW);
  std::vector<double> row(50, 0.0);
  double* rows[] = {row.data()};
  plot.setViewData(rows, 1, 50, "flat");
  CBitmap image;
  ASSERT_TRUE(afxui::renderWindow(&plot, image));
  BITMAP info{};
  image.GetBitmap(&info);
  // Four bytes a pixel without padding between rows, which is what colour() relies on when it
  // computes an offset.
  std::vector<unsigned char> px(static_cast<size_t>(info.bmWidth) * info.bmHeight * 4);
  image.GetBitmapBits(static_cast<DWORD>(px.size()), px.data());
  auto colour = [&](int x, int y) {
    const unsigned char* p = &px[(static_cast<size_t>(y) * info.bmWidth + x) * 4];
    // The bytes lie in the order blue, green, red, so they are swapped for RGB.
    return RGB(p[2], p[1], p[0]);
  };
  const int w = info.bmWidth, h = info.bmHeight;
  EXPECT_EQ(colour(1, 1), RGB(0, 0, 0));
  EXPECT_EQ(colour(w / 10, 1), RGB(0, 255, 0)) << "the first vertical grid line";
  int yellow = 0;
  // Zeros are drawn at height / 2 + 2, like the 34 for a height of 64 above. A column counts when
  // one of the rows from 1 to 3 below the centre is yellow, which allows for a pixel either way.
  for (int x = 0; x < w; ++x)
    if (colour(x, h / 2 + 2) == RGB(255, 255, 0) || colour(x, h / 2 + 1) == RGB(255, 255, 0) ||
        colour(x, h / 2 + 3) == RGB(255, 255, 0))
      ++yellow;
  EXPECT_GT(yellow, w / 2) << "a line of zeros lies just below the centre";
}

}  // namespace
