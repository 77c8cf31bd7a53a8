// The volume-source network control without a screen: the links of the pair walk against
// NumPy's flatnonzero on a thresholded slice (goldens of scripts/vics_link_goldens.py), the
// routine's edge cases, region boxes, the kept links, the size rule and the range fit.
#include "render3d/volume_source_coherence_show_3d_d3d/StatVlmSrcCohShow3DDx.h"

#include "render3d/volume_source_coherence_show_3d_d3d/tests/VicsFixture.h"
#include "source/volume_source_coherence_image/NtwkRegion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using vicstest::NetworkData;

namespace {

// The golden file: the slice and the cases.
struct Golden {
  // One expected result. The links are listed in the order the walk must find them, and both the
  // threshold and the limit come from the file rather than from the control's defaults.
  struct Case {
    double threshold = 0;
    int64_t limit = 0;
    // Inclusive voxel bounds in the order Xmin, Xmax, Ymin, Ymax, Zmin, Zmax. A negative first
    // entry means the case has no box of that kind.
    int64_t seed[6] = {}, result[6] = {};
    std::vector<std::pair<int64_t, int64_t>> links;
  };
  int64_t w = 0, h = 0, d = 0;
  std::vector<double> values;
  std::vector<Case> cases;

  // Reads the file front to back: three grid sizes, the slice row after row, the number of cases,
  // then the cases with their link lists. Values are copied as raw memory, so field order and
  // width here must match the file exactly. A file that can't be opened gives no bytes, and the
  // first read then throws.
  Golden() {
    std::ifstream in(std::string(SORAVEX_VICS_TEST_DATA) + "/vics_links.bin", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    size_t at = 0;
    auto take = [&](auto& v) {
      // The check comes before the copy, so the position never passes the end of the buffer.
      if (at + sizeof v > bytes.size()) throw std::runtime_error("golden file cut short");
      std::memcpy(&v, bytes.data() + at, sizeof v);
      at += sizeof v;
    };
    take(w), take(h), take(d);
    // The slice is N x N for N = w * h * d voxels: a 2 x 1 x 2 grid has N = 4 and 16 values.
    values.resize(size_t(w * h * d * w * h * d));
    for (double& v : values) take(v);
    int64_t count = 0;
    take(count);
    cases.resize(size_t(count));
    for (Case& c : cases) {
      take(c.threshold), take(c.limit);
      for (int64_t& v : c.seed) take(v);
      for (int64_t& v : c.result) take(v);
      int64_t k = 0;
      take(k);
      c.links.resize(size_t(k));
      for (auto& [s, t] : c.links) take(s), take(t);
    }
    // Leftover bytes mean that reader and file disagree about the layout, even if the values read
    // so far looked plausible.
    EXPECT_EQ(at, bytes.size());
  }
};

// A control bound to the network's list, never shown (no engine).
struct Bound {
  // The control gets the address of the network's list, so the NetworkData must be declared before
  // its Bound and outlive it.
  explicit Bound(NetworkData& net) { control.setCbfGetMEGData(&net.list); }
  // Keeps the order and any repeats of the kept links, so comparing the result checks the order of
  // the walk as well as its content.
  std::vector<std::pair<int64_t, int64_t>> pairs() const {
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const CVicsLink& l : control.m_lastLinks) out.emplace_back(l.source, l.target);
    return out;
  }
  CStatVlmSrcCohShow3DDxqv control;
};

// Writes the six voxel bounds of the seed or the result box. The seedRegionOn and resultRegionOn
// switches are left alone, so the caller has to set them for the box to count.
void setBox(CNtwkRegionqv& r, bool seed, const int64_t b[6]) {
  int64_t* f[] = {&r.seedVxlXmin, &r.seedVxlXmax, &r.seedVxlYmin, &r.seedVxlYmax, &r.seedVxlZmin, &r.seedVxlZmax};
  int64_t* g[] = {&r.resultVxlXmin, &r.resultVxlXmax, &r.resultVxlYmin,
                  &r.resultVxlYmax, &r.resultVxlZmin, &r.resultVxlZmax};
  for (int i = 0; i < 6; ++i) *(seed ? f : g)[i] = b[i];
}

}  // namespace

TEST(VicsLinks, TheDrawnLinksAreTheFirstKOfFlatnonzeroOnTheThresholdedWindow) {
  const Golden golden;
  ASSERT_FALSE(golden.cases.empty());
  NetworkData net(golden.w, golden.h, golden.d);
  net.fill(golden.values);
  for (size_t i = 0; i < golden.cases.size(); ++i) {
    const Golden::Case& c = golden.cases[i];
    // Colour and arrows change how a link is drawn but not which links are chosen, so the four
    // routines must give the same list for a case.
    for (int colour : {0, 1})
      for (int arrows : {0, 1}) {
        // A new control for each combination, so links kept by one routine can't answer for the
        // next.
        Bound b(net);
        b.control.threshold = c.threshold;
        b.control.connectMax = c.limit;
        b.control.connectColor = colour;
        b.control.connectDirection = arrows;
        const bool seed = c.seed[0] >= 0, result = c.result[0] >= 0;
        int ran = 0;
        // One box is enough to need the region routines; the side whose switch stays clear then
        // covers the whole grid.
        if (seed || result) {
          b.control.region = new CNtwkRegionqv;
          b.control.region->seedRegionOn = seed;
          b.control.region->resultRegionOn = result;
          if (seed) setBox(*b.control.region, true, c.seed);
          if (result) setBox(*b.control.region, false, c.result);
          ran = colour ? (arrows ? b.control.rendVlmSrcCohFibersSRR02ColorArrow()
                                 : b.control.rendVlmSrcCohFibersSRR02ColorLine())
                       : (arrows ? b.control.rendVlmSrcCohFibersSRR01BasicArrow()
                                 : b.control.rendVlmSrcCohFibersSRR01BasicLine());
        } else {
          ran = colour ? (arrows ? b.control.rendVlmSrcCohFibers02ColorArrow() : b.control.rendVlmSrcCohFibers02ColorLine())
                       : (arrows ? b.control.rendVlmSrcCohFibers01BasicArrow() : b.control.rendVlmSrcCohFibers01BasicLine());
        }
        EXPECT_EQ(ran, 1) << "case " << i;
        EXPECT_EQ(b.pairs(), c.links) << "case " << i << " colour " << colour << " arrows " << arrows;
        EXPECT_EQ(b.control.drawnCount, int64_t(c.links.size())) << "case " << i;
      }
  }
}

TEST(VicsLinks, EdgeCasesOfTheWalk) {
  // 2 x 1 x 2 grid, N = 4: voxel 0's link with itself comes first in index order.
  NetworkData net(2, 1, 2);
  // Rows are sources and columns are targets. At threshold 0.5 the walk meets 0.5 at (0, 0), -0.5
  // at (0, 2) and -0.7 at (2, 1), while 0.1 and 0.2 fall short. The NaN at (3, 3) fails any
  // comparison with the threshold.
  net.fill({0.5, 0.1, -0.5, 0.2,  //
            0.0, 0.0, 0.0, 0.0,   //
            0.0, -0.7, 0.0, 0.0,  //
            0.0, 0.0, 0.0, std::numeric_limits<double>::quiet_NaN()});
  struct Case {
    const char* what;
    int64_t limit;
    double threshold;
    std::vector<std::pair<int64_t, int64_t>> want;
  } cases[] = {
      {"one connection: the first pair, a voxel with itself", 1, 0.5, {{0, 0}}},
      {"a value equal to the threshold is drawn, in both signs; NaN never", 100, 0.5, {{0, 0}, {0, 2}, {2, 1}}},
      {"the limit stops the walk", 2, 0.5, {{0, 0}, {0, 2}}},
      {"a limit below 1 draws nothing", 0, 0.5, {}},
      {"nothing reaches the threshold", 100, 0.75, {}},
  };
  for (const Case& c : cases) {
    Bound b(net);
    b.control.connectMax = c.limit;
    b.control.threshold = c.threshold;
    // The return value tells whether the walk could run, not whether it found something: a limit
    // of 0 or a threshold of 0.75 still answers 1 with an empty list.
    EXPECT_EQ(b.control.rendVlmSrcCohFibers02ColorLine(), 1) << c.what;
    EXPECT_EQ(b.pairs(), c.want) << c.what;
  }

  // With connections and sources off the pairs are still counted.
  Bound b(net);
  // Threshold and limit stay at the control's defaults here, which let the same three pairs
  // through as the second case above.
  b.control.showConnect = 0;
  b.control.showSources = 0;
  EXPECT_EQ(b.control.rendVlmSrcCohFibers01BasicLine(), 1);
  EXPECT_EQ(b.control.drawnCount, 3);
}

TEST(VicsLinks, RegionBoxesLimitSourcesAndTargetsAndAreHeldInsideTheGrid) {
  // 2 x 3 x 3 grid: every pair holds 1, so the links list the boxes' voxels in index order.
  NetworkData net(2, 3, 3);
  // 18 voxels give 324 pairs, so the limit of 1000 set below can't cut a list short and hide a
  // wrong box.
  for (int64_t s = 0; s < net.n(); ++s)
    for (int64_t t = 0; t < net.n(); ++t) net.at(s, t) = 1.0;
  // Voxel index with z running fastest, then y, then x: (1, 2, 2) gives (1 * 3 + 2) * 3 + 2 = 17,
  // the last voxel.
  auto index = [](int64_t i, int64_t j, int64_t k) { return (i * 3 + j) * 3 + k; };
  Bound b(net);
  b.control.connectMax = 1000;
  // The region routines refuse to run without a region, whereas an empty box further down counts
  // as a successful run without links.
  EXPECT_EQ(b.control.rendVlmSrcCohFibersSRR01BasicLine(), 0) << "no region";
  EXPECT_TRUE(b.control.m_lastLinks.empty());

  CNtwkRegionqv* r = b.control.region = new CNtwkRegionqv;
  EXPECT_FALSE(b.control.usesRegion()) << "both switches clear";
  // Only the seed switch: the seed is voxel (1, 2, 2), the targets the whole grid up to its
  // last planes in y and z.
  r->seedRegionOn = 1;
  // Equal lower and upper bounds select one voxel, since both ends are included.
  const int64_t seed[6] = {1, 1, 2, 2, 2, 2};
  setBox(*r, true, seed);
  EXPECT_TRUE(b.control.usesRegion());
  ASSERT_EQ(b.control.rendVlmSrcCohFibersSRR02ColorArrow(), 1);
  ASSERT_EQ(b.control.m_lastLinks.size(), size_t(net.n()));
  for (int64_t t = 0; t < net.n(); ++t) {
    EXPECT_EQ(b.control.m_lastLinks[size_t(t)].source, index(1, 2, 2));
    EXPECT_EQ(b.control.m_lastLinks[size_t(t)].target, t);
  }

  // A result box reaching past the grid (a record of another image) is cut to the grid, and
  // reversed bounds give an empty box: nothing is read outside the slice.
  r->resultRegionOn = 1;
  // Cutting to the 2 x 3 x 3 grid turns x 1..7 into 1..1, y -4..0 into 0..0 and z 2..99 into 2..2.
  // That leaves voxel (1, 0, 2), index (1 * 3 + 0) * 3 + 2 = 11.
  const int64_t outside[6] = {1, 7, -4, 0, 2, 99};
  setBox(*r, false, outside);
  ASSERT_EQ(b.control.rendVlmSrcCohFibersSRR01BasicLine(), 1);
  ASSERT_EQ(b.control.m_lastLinks.size(), 1u);
  EXPECT_EQ(b.control.m_lastLinks[0].target, index(1, 0, 2));
  // Only x is reversed (1 down to 0); y and z are valid ranges, so a single reversed axis must be
  // enough to empty the box.
  const int64_t reversed[6] = {1, 0, 0, 2, 0, 2};
  setBox(*r, false, reversed);
  ASSERT_EQ(b.control.rendVlmSrcCohFibersSRR01BasicLine(), 1);
  EXPECT_TRUE(b.control.m_lastLinks.empty());
}

TEST(VicsLinks, KeptLinksAreFoundAgainForAnotherSliceThresholdOrLimitAndAfterAnInvalidate) {
  NetworkData net(1, 1, 3, {0, 0, 0}, {1, 1, 1}, 2);
  net.at(0, 1, 0) = 0.9;
  net.at(1, 2, 1) = 0.6;
  Bound b(net);
  CStatVlmSrcCohShow3DDx& c = b.control;
  using P = std::vector<std::pair<int64_t, int64_t>>;
  c.rendVlmSrcCohFibers01BasicLine();
  EXPECT_EQ(b.pairs(), (P{{0, 1}}));
  // Switching the slice needs no invalidate: the kept links belong to a slice and are looked for
  // again when it changes.
  net.image->setTimeSliceData(1);
  c.rendVlmSrcCohFibers01BasicLine();
  EXPECT_EQ(b.pairs(), (P{{1, 2}})) << "another slice";
  c.threshold = 0.7;
  c.rendVlmSrcCohFibers01BasicLine();
  EXPECT_EQ(b.pairs(), P{}) << "another threshold";
  c.threshold = 0.5;
  // Written in place, but the threshold has just changed too, and that alone forces the new walk
  // which finds the pair.
  net.at(2, 0, 1) = -0.8;
  c.rendVlmSrcCohFibers01BasicLine();
  EXPECT_EQ(b.pairs(), (P{{1, 2}, {2, 0}}));
  c.connectMax = 1;
  c.rendVlmSrcCohFibers01BasicLine();
  EXPECT_EQ(b.pairs(), (P{{1, 2}})) << "another limit";
  c.connectMax = 100;
  c.rendVlmSrcCohFibers01BasicLine();
  // The pair (0, 0) now reaches the threshold but was not among the kept links, so nothing shows
  // that they are out of date. Code that writes into a slice must therefore call
  // invalidateNetworkCache.
  net.at(0, 0, 1) = 1.0;  // changed in place: kept until invalidated
  c.rendVlmSrcCohFibers01BasicLine();
  EXPECT_EQ(b.pairs(), (P{{1, 2}, {2, 0}}));
  c.invalidateNetworkCache();
  c.rendVlmSrcCohFibers01BasicLine();
  EXPECT_EQ(b.pairs(), (P{{0, 0}, {1, 2}, {2, 0}}));
  net.at(1, 2, 1) = 0.1;  // a kept link changed in place: found again
  c.rendVlmSrcCohFibers01BasicLine();
  EXPECT_EQ(b.pairs(), (P{{0, 0}, {2, 0}}));
}

TEST(VicsLinks, MissingDataDrawsNothing) {
  CStatVlmSrcCohShow3DDxqv unbound;
  EXPECT_EQ(unbound.rendVlmSrcCohFibers02ColorArrow(), 0);
  EXPECT_EQ(unbound.autoFitColor2Sci(), 0);
  EXPECT_EQ(unbound.rangeMax, 1.0) << "the fit changed nothing";

  NetworkData net(1, 1, 2);
  net.at(0, 1) = 0.9;
  Bound b(net);
  ASSERT_EQ(b.control.rendVlmSrcCohFibers01BasicLine(), 1);
  // A slice with a missing row: nothing, not the links before it.
  double* row = net.image->crntSliceData[1];
  // Row 0 still holds a link that qualifies, and the run before has filled the list. The refusal
  // must drop both, or the count and the list would describe a slice that can't be read whole.
  net.image->crntSliceData[1] = nullptr;
  b.control.invalidateNetworkCache();
  EXPECT_EQ(b.control.rendVlmSrcCohFibers01BasicLine(), 0);
  EXPECT_TRUE(b.control.m_lastLinks.empty());
  EXPECT_EQ(b.control.drawnCount, 0);
  // The row goes back before net is destroyed, so the image ends with the rows it started with.
  net.image->crntSliceData[1] = row;
}

TEST(VicsSizeRule, ThicknessByValue) {
  CStatVlmSrcCohShow3DDxqv c;
  c.connectSize = 1.5;
  EXPECT_EQ(c.connectThickness(0.9), 1.5) << "weighting off";
  c.connectWeighted = 1;
  c.connectSizeMin = 1.0;
  c.connectSizeMax = 3.0;
  c.threshold = 0.5;
  c.rangeMax = 1.0;
  // The slope is (3 - 1) / (1 - 0.5) = 4, so -0.75 gives 1 + (0.75 - 0.5) * 4 = 2. Values of 2.0
  // and 0.25 lie outside the range and are held at the maximum and minimum thickness.
  struct {
    double v, want;
  } cases[] = {{0.5, 1.0}, {-0.75, 2.0}, {1.0, 3.0}, {2.0, 3.0}, {0.25, 1.0}};
  for (const auto& k : cases) EXPECT_DOUBLE_EQ(c.connectThickness(k.v), k.want) << k.v;
  // The slope is a by-product of the calls above, which store it in the control.
  EXPECT_DOUBLE_EQ(c.connectSizeSlope, 4.0);
  // With the threshold at or above the range maximum every connection is 1 thick.
  for (double t : {1.0, 1.5}) {
    // The room above the threshold is 0 for 1.0 and negative for 1.5, so no usable slope exists in
    // either case.
    c.threshold = t;
    EXPECT_EQ(c.connectThickness(5.0), 1.0) << t;
  }
}

TEST(VicsAutofit, TheRangeIsTheSmallestAndLargestMagnitude) {
  NetworkData net(1, 2, 1);
  // The magnitudes are 0.25, 0.5, 0.125 and 2, and the threshold becomes their midpoint, (0.125 +
  // 2) / 2 = 1.0625. These numbers are exact in binary, so plain equality works.
  net.fill({-0.25, 0.5, 0.125, -2.0});
  Bound b(net);
  ASSERT_EQ(b.control.autoFitColor2Sci(), 1);
  EXPECT_EQ(b.control.rangeMin, 0.125);
  EXPECT_EQ(b.control.rangeMax, 2.0);
  EXPECT_EQ(b.control.threshold, 1.0625);
}
