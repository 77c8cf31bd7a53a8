// The range fit the network window and the renderer share: an image without values fits only
// where the caller accepts it, a missing row never fits, and a failed fit leaves the values.
#include "render3d/volume_source_coherence_show_3d_d3d/CoherenceRange.h"

#include "render3d/volume_source_coherence_show_3d_d3d/tests/VicsFixture.h"

#include <gtest/gtest.h>

using vicstest::NetworkData;

TEST(CoherenceRangeFit, EmptyImagesAndMissingRows) {
  CVolumSourcCoherencImagqv bare;
  NetworkData net(1, 2, 1);
  net.fill({-0.25, 0.5, 0.125, -2.0});
  NetworkData gap(1, 2, 1);
  gap.fill({0.1, 0.2, 0.3, 0.4});
  double* row = gap.image->crntSliceData[1];
  gap.image->crntSliceData[1] = nullptr;
  const struct {
    const char* name;
    const CVolumSourcCoherencImagqv* image;
    bool emptyFits;
    bool fits;
    double lo, hi, threshold;  // after the fit; 7, 8, 9 when the values stay
  } cases[] = {
      {"empty, accepted", &bare, true, true, 0.0, 0.0, 0.0},
      {"empty, refused", &bare, false, false, 7.0, 8.0, 9.0},
      {"values", net.image, false, true, 0.125, 2.0, 1.0625},
      {"values, empty accepted", net.image, true, true, 0.125, 2.0, 1.0625},
      {"missing row", gap.image, true, false, 7.0, 8.0, 9.0},
  };
  for (const auto& c : cases) {
    double lo = 7.0, hi = 8.0, threshold = 9.0;
    EXPECT_EQ(fitCoherenceRange(*c.image, c.emptyFits, lo, hi, threshold), c.fits) << c.name;
    EXPECT_EQ(lo, c.lo) << c.name;
    EXPECT_EQ(hi, c.hi) << c.name;
    EXPECT_EQ(threshold, c.threshold) << c.name;
  }
  gap.image->crntSliceData[1] = row;
}
