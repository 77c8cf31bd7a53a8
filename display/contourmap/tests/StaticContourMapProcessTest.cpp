// Tests of the map's numeric routines: spacing estimates (also of nothing to measure), the box
// mean, the relaxation that must end even when the values do not settle, neighbour averaging
// and the ellipse test.
#include "display/contourmap/StaticContourMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using P = CStaticContourMap01Process;

// A columns x rows grid with a column table, as the map's grid arrays are laid out.
struct Grid {
  Grid(int c, int r, double v = 0) : columns(c), rows(r), cells(static_cast<size_t>(c) * r, v), table(static_cast<size_t>(c)) {
    for (int i = 0; i < c; ++i) table[static_cast<size_t>(i)] = cells.data() + static_cast<size_t>(i) * r;
  }
  double*& operator[](int c) { return table[static_cast<size_t>(c)]; }
  double** data() { return table.data(); }
  int columns, rows;
  std::vector<double> cells;
  std::vector<double*> table;
};

}  // namespace

TEST(StaticContourMapProcess, SpacingEstimatesAndTheirBounds) {
  const SnsrLocIndx lattice[] = {{0, 0, 0}, {3, 0, 1}, {0, 4, 2}, {3, 4, 3}};
  EXPECT_DOUBLE_EQ(P::estimateSearchRadius(lattice, 4, true), 6 * 1.6);  // mean 3 raised to 6
  EXPECT_DOUBLE_EQ(P::estimateSearchRadius(lattice, 4, false), 0.3 * 3);
  const GridPoint2D points[] = {{0, 0}, {3, 0}, {0, 4}, {3, 4}};
  EXPECT_DOUBLE_EQ(P::estimatePointSpacing(points, 4, true), 3 * 1.6);
  // A lone sensor counts 100 units to its neighbour; no sensor gives 0 instead of a division.
  EXPECT_DOUBLE_EQ(P::estimateSearchRadius(lattice, 1, true), 160.0);
  EXPECT_DOUBLE_EQ(P::estimateSearchRadius(lattice, 0, true), 0.0);
  EXPECT_DOUBLE_EQ(P::estimatePointSpacing(points, 0, true), 0.0);
  EXPECT_DOUBLE_EQ(P::estimatePointSpacing(nullptr, 3, false), 0.0);
}

TEST(StaticContourMapProcess, BoxMeanTakesTheFiniteValuesAround) {
  Grid g(4, 3), copy(4, 3);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r) g[c][r] = 10 * c + r;
  g[0][0] = NAN;
  g[0][1] = NAN;
  g[1][0] = NAN;
  g[1][1] = INFINITY;
  EXPECT_EQ(P::smoothGridBoxMean(g.data(), copy.data(), 4, 3, 0), 1);
  EXPECT_EQ(g[2][2], 22.0);  // half 0: nothing
  EXPECT_EQ(P::smoothGridBoxMean(g.data(), copy.data(), 4, 3, 1), 1);
  EXPECT_EQ(copy[2][2], 22.0);
  EXPECT_TRUE(std::isinf(g[0][0]));               // no finite value around (0, 0)
  EXPECT_DOUBLE_EQ(g[3][2], (21 + 22 + 31 + 32) / 4.0);
  EXPECT_DOUBLE_EQ(g[1][2], (2 + 12 + 21 + 22) / 4.0);  // (0, 1) and (1, 1) do not count
  EXPECT_EQ(P::smoothGridBoxMean(nullptr, copy.data(), 4, 3, 1), 0);
}

TEST(StaticContourMapProcess, RelaxationSettlesOrStopsAtItsPassLimit) {
  // A frame at 1 around zeros settles to 1.
  Grid g(12, 12, 0.0);
  for (int i = 0; i < 12; ++i) g[i][0] = g[i][11] = g[0][i] = g[11][i] = 1.0;
  EXPECT_EQ(P::relaxGridUntilStable(g.data(), 12, 12), 1);
  EXPECT_NEAR(g[6][6], 1.0, 0.1);
  // Values that never settle (an infinite border) end at the limit instead of running forever.
  Grid h(6, 6, 0.0);
  h[0][3] = INFINITY;
  EXPECT_EQ(P::relaxGridUntilStable(h.data(), 6, 6), 0);
  EXPECT_EQ(h[1][3], 0.0);  // each result that is not a number becomes 0
  Grid one(8, 8, 0.0);
  one[0][4] = 8;
  EXPECT_EQ(P::relaxGrid(one.data(), 8, 8, 1), 1);
  EXPECT_DOUBLE_EQ(one[1][4], 0.3625 * 8);
  EXPECT_EQ(P::averageGridNeighbours(one.data(), 8, 8, 1), 1);
  EXPECT_EQ(P::relaxGrid(nullptr, 8, 8, 1), 0);
}

TEST(StaticContourMapProcess, EllipseTest) {
  struct Case {
    double x, y;
    bool inside;
  };
  // Width 20, height 10 around (0, 0), by the formula: |y| < 10 sqrt(1 - x^2 / 400).
  for (Case c : {Case{0, 0, true}, Case{10, 0, true}, Case{10.5, 0, false}, Case{0, 5, true}, Case{0, 5.5, false},
                 Case{9, 4.9, true}, Case{-9.9, -4.9, true}}) {
    EXPECT_EQ(P::isInEllipse(c.x, c.y, 20, 10, 0, 0), c.inside) << c.x << "," << c.y;
  }
}
