// The links of the MSI 3D view's volumetric network without a device: the pairs a drawing shows
// against NumPy's flatnonzero on the thresholded slice (golden file written by
// scripts/neuronet_links_golden.py), and when the cached list is found again.
#include "render3d/msi_3d_viewer/StaticMSI3DView08Neuronet.h"

#include "render3d/msi_3d_viewer/tests/NeuronetGolden.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using neuronettest::Golden;
using neuronettest::GoldenCase;
using neuronettest::readGolden;

// A network image of the golden grid holding its values in slice 0 and their negatives in
// slice 1 (scaled by 0.9).
void fillImage(CVolumSourcCoherencImagqv& image, const Golden& g) {
  const int64_t n = g.sizes[0] * g.sizes[1] * g.sizes[2];
  ASSERT_NE(image.checkInit(2, g.sizes[0], g.sizes[1], g.sizes[2], true), nullptr);
  ASSERT_EQ(static_cast<int64_t>(g.values.size()), n * n);
  for (int64_t s = 0; s < n; ++s)
    for (int64_t t = 0; t < n; ++t) {
      image.netTimVxlData[0][s][t] = g.values[size_t(s * n + t)];
      image.netTimVxlData[1][s][t] = -0.9 * g.values[size_t(s * n + t)];
    }
  image.setTimeSliceData(0);
}

TEST(NeuronetLinks, AreTheFirstPairsOfNumPysFlatnonzeroOnTheThresholdedSlice) {
  const Golden g = readGolden();
  ASSERT_EQ(g.cases.size(), 10u);
  CVolumSourcCoherencImagqv image;
  fillImage(image, g);
  const neuronet::VoxelBox all = neuronet::wholeGrid(g.sizes);
  for (const GoldenCase& c : g.cases) {
    SCOPED_TRACE(c.name);
    CNeuronetLinkList list;
    const bool regions = c.seedOn || c.resultOn;
    ASSERT_TRUE(list.update(image, c.seedOn ? c.seed : all, c.resultOn ? c.result : all, regions, c.threshold, c.cap));
    EXPECT_EQ(list.links(), c.links);
  }
}

TEST(NeuronetLinks, AreFoundAgainOnlyWhenWhatTheyWereFoundForChanges) {
  const Golden g = readGolden();
  CVolumSourcCoherencImagqv image;
  fillImage(image, g);
  const neuronet::VoxelBox all = neuronet::wholeGrid(g.sizes);
  CNeuronetLinkList list;
  struct Params {
    double threshold;
    int64_t cap;
    neuronet::VoxelBox sources;
  } p{0.5, 300, all};
  auto update = [&] { return list.update(image, p.sources, all, false, p.threshold, p.cap); };
  ASSERT_TRUE(update());
  ASSERT_FALSE(list.links().empty());
  EXPECT_EQ(list.rebuilds(), 1);
  ASSERT_TRUE(update());
  EXPECT_EQ(list.rebuilds(), 1) << "a repaint takes the cached links";

  const std::pair<const char*, std::function<void()>> steps[] = {
      {"threshold", [&] { p.threshold = 0.6; }},
      {"connect max", [&] { p.cap = 5; }},
      {"seed box", [&] { p.sources.hi[0] = 0; }},
      {"slice", [&] { image.setTimeSliceData(1); }},
      {"values refilled in place",
       [&] {
         const int64_t n = image.getSizeWHD();
         for (int64_t s = 0; s < n; ++s)
           for (int64_t t = 0; t < n; ++t) image.getTimeSliceData(-1)[s][t] *= -3;
       }},
  };
  int64_t rebuilds = 1;
  for (const auto& [what, change] : steps) {
    SCOPED_TRACE(what);
    change();
    ASSERT_TRUE(update());
    EXPECT_EQ(list.rebuilds(), ++rebuilds);
    // What was found equals a fresh search.
    std::vector<int64_t> fresh;
    ASSERT_TRUE(
        neuronet::collectLinks(image.getTimeSliceData(-1), g.sizes, p.sources, all, p.threshold, p.cap, fresh));
    EXPECT_FALSE(fresh.empty());
    EXPECT_EQ(list.links(), fresh);
    ASSERT_TRUE(update());
    EXPECT_EQ(list.rebuilds(), rebuilds) << "then cached";
  }

  // A missing row of the visited sources: nothing is drawn rather than a read through null.
  double** rows = image.getTimeSliceData(-1);
  double* kept = rows[2];
  rows[2] = nullptr;
  p = {2.0, 300, all};
  EXPECT_FALSE(update());
  EXPECT_TRUE(list.links().empty());
  rows[2] = kept;
  EXPECT_TRUE(update());
}

// Zero Diagonal edits the slice in place: a self link of the last voxel goes at the next update.
TEST(NeuronetLinks, ZeroDiagonalRemovesTheSelfLinks) {
  CVolumSourcCoherencImagqv image;
  ASSERT_NE(image.checkInit(1, 3, 3, 3, true), nullptr);
  image.setTimeSliceData(0);
  image.getTimeSliceData(-1)[26][26] = 9.0;
  image.getTimeSliceData(-1)[0][5] = 8.0;
  const int64_t sizes[3] = {3, 3, 3};
  const neuronet::VoxelBox all = neuronet::wholeGrid(sizes);
  CNeuronetLinkList list;
  ASSERT_TRUE(list.update(image, all, all, false, 5.0, 300));
  ASSERT_EQ(list.links().size(), 2u);
  ASSERT_EQ(image.zeroSamePoint_3Ddiagonal(), 1);
  ASSERT_TRUE(list.update(image, all, all, false, 5.0, 300));
  EXPECT_EQ(list.links(), (std::vector<int64_t>{5}));
}

}  // namespace
