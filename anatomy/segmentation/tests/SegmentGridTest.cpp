// The queue fill: connectivity, the box, seeds outside it and the visiting order.
#include "anatomy/segmentation/SegmentGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SegmentGrid, FillsOnlyTheSixConnectedComponentInsideTheBox) {
  // 4x3x3 grid; two bright rods along x at (y=0,z=0) and (y=2,z=2) touch only diagonally
  // through (x=3, y=1, z=1).
  std::vector<WORD> w(4 * 3 * 3, 0);
  seggrid::Grid g{w.data(), 4, 3, 3};
  for (int x = 0; x < 4; ++x) g.at(x, 0, 0) = g.at(x, 2, 2) = 100;
  g.at(3, 1, 1) = 100;
  auto bright = [](WORD v, INT64) { return v >= 100; };
  std::vector<INT64> order;
  const INT64 n = seggrid::fill6(g, seggrid::Box::all(g), {g.index(0, 0, 0)}, bright,
                                 [&](INT64 i) { order.push_back(i); });
  EXPECT_EQ(n, 4);
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order.front(), g.index(0, 0, 0));
  EXPECT_EQ(order.back(), g.index(3, 0, 0));

  // The box cuts the rod; a seed outside the box or not admitted starts nothing.
  const seggrid::Box box = seggrid::Box::clamped(g, 1, -5, 0, 0, 0, 0);
  EXPECT_EQ(box.x0, 0);
  EXPECT_EQ(box.x1, 1);
  EXPECT_EQ(seggrid::fill6(g, box, {g.index(0, 0, 0)}, bright, [](INT64) {}), 2);
  EXPECT_EQ(seggrid::fill6(g, box, {g.index(3, 0, 0), g.index(0, 1, 0), -1, 999}, bright, [](INT64) {}), 0);
  seggrid::Grid none;
  EXPECT_TRUE(seggrid::Box::clamped(none, 0, 1, 0, 1, 0, 1).empty());
  EXPECT_EQ(seggrid::fill6(none, box, {0}, bright, [](INT64) {}), 0);
}

}  // namespace
