/*
 * Holds sphereLeadField against itself across shell models at three dipole positions, then tries a
 * refused model and a dipole at the sphere's centre. Electrodes come from the goldens, and the
 * arrays are addressed from 1, so element 0 of p, radii and sigmas is padding.
 */
#include "source/eeg_source_process/EegFitLeadField.h"

#include <gtest/gtest.h>

#include <cmath>

#include "source/eeg_source_process/tests/EegFitGoldens.h"

// Four equal shells are one homogeneous sphere: the series meets the closed form for electrodes
// on the sphere; shell model 2 is shell model 4 with the first radius repeated; 5 is refused.
TEST(EegFitLeadField, SeriesMeetsClosedFormAndShellMapping) {
  auto g = readEegFitGoldens();
  Table1& e = g.at("electrodes");
  const int n = e.rows;
  const std::vector<double> equalR = vector1({0.085, 0.085, 0.085, 0.085});
  const std::vector<double> equalS = vector1({0.33, 0.33, 0.33, 0.33});
  const double positions[][3] = {{0.01, 0.02, 0.05}, {0.0, 0.0, -0.04}, {0.06, 0.0, 0.03}};
  for (const auto& pos : positions) {
    SCOPED_TRACE(testing::Message() << pos[0] << "," << pos[1] << "," << pos[2]);
    Table1 series(n, 3), closed(n, 3);
    double p[4] = {0, pos[0], pos[1], pos[2]};
    ASSERT_EQ(1, sphereLeadField(p, equalR.data(), equalS.data(), e.m(), series.m(), 4, n));
    ASSERT_EQ(1, sphereLeadField(p, equalR.data(), equalS.data(), e.m(), closed.m(), 1, n));
    // The error is measured against the largest entry of the whole table, because single entries
    // can lie near zero, where a bound relative to each would be too strict.
    double size = 0.0, worst = 0.0;
    for (int i = 1; i <= n; ++i)
      for (int a = 1; a <= 3; ++a) {
        size = std::max(size, std::abs(closed.at(i, a)));
        worst = std::max(worst, std::abs(series.at(i, a) - closed.at(i, a)));
      }
    EXPECT_LT(worst, 1e-10 * size);

    const std::vector<double> r2 = vector1({0.07, 0.085, 0, 0}), s2 = vector1({0.33, 0.0042, 0, 0});
    const std::vector<double> r4 = vector1({0.07, 0.07, 0.07, 0.085});
    const std::vector<double> s4 = vector1({0.33, 0.33, 0.33, 0.0042});
    Table1 two(n, 3), four(n, 3);
    ASSERT_EQ(1, sphereLeadField(p, r2.data(), s2.data(), e.m(), two.m(), 2, n));
    ASSERT_EQ(1, sphereLeadField(p, r4.data(), s4.data(), e.m(), four.m(), 4, n));
    for (int i = 1; i <= n; ++i)
      for (int a = 1; a <= 3; ++a) ASSERT_EQ(two.at(i, a), four.at(i, a));
  }
  // The fill of 5.0 shows whether a refused call wrote to the output.
  Table1 out(n, 3, 5.0);
  double p[4] = {0, 0.0, 0.0, 0.0};
  EXPECT_EQ(0, sphereLeadField(p, equalR.data(), equalS.data(), e.m(), out.m(), 5, n));
  EXPECT_EQ(out.at(1, 1), 5.0);
  EXPECT_EQ(p[3], 0.0);
  // At the exact centre the call shifts the caller's own p: z goes from 0 to 1e-5. The refused
  // call before it must leave p alone.
  EXPECT_EQ(1, sphereLeadField(p, equalR.data(), equalS.data(), e.m(), out.m(), 4, n));
  EXPECT_EQ(p[3], 1e-5);
}
