// The links of the MSI 3D view's volumetric network without a device: the pairs a drawing shows
// against NumPy's flatnonzero on the thresholded slice (golden file written by
// scripts/neuronet_links_golden.py), and when the cached list is found again.
#include "render3d/msi_3d_viewer/StaticMSI3DView08Neuronet.h"

#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One case of the golden file.
struct GoldenCase {
  std::string name;
  double threshold = 0;
  int64_t cap = 0;
  bool seedOn = false, resultOn = false;
  neuronet::VoxelBox seed, result;
  std::vector<int64_t> links;
};

struct Golden {
  int64_t sizes[3] = {0, 0, 0};
  std::vector<double> values;
  std::vector<GoldenCase> cases;
};

// "-" or "x0,x1,y0,y1,z0,z1" into a box; false for "-".
bool parseBox(const std::string& text, neuronet::VoxelBox& box) {
  if (text == "-") return false;
  std::istringstream in(text);
  char comma = 0;
  in >> box.lo[0] >> comma >> box.hi[0] >> comma >> box.lo[1] >> comma >> box.hi[1] >> comma >> box.lo[2] >> comma >>
      box.hi[2];
  return true;
}

Golden readGolden() {
  Golden g;
  const auto path = std::filesystem::path(__FILE__).parent_path() / "data" / "neuronet_links.txt";
  std::ifstream file(path);
  EXPECT_TRUE(file.good()) << path;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "sizes") {
      in >> g.sizes[0] >> g.sizes[1] >> g.sizes[2];
    } else if (key == "values") {
      for (double v; in >> v;) g.values.push_back(v);
    } else if (key == "case") {
      GoldenCase c;
      std::string seed, result;
      in >> c.name >> c.threshold >> c.cap >> seed >> result;
      c.seedOn = parseBox(seed, c.seed);
      c.resultOn = parseBox(result, c.result);
      g.cases.push_back(c);
    } else if (key == "links" && !g.cases.empty()) {
      size_t k = 0;
      in >> k;
      for (int64_t i; in >> i;) g.cases.back().links.push_back(i);
      EXPECT_EQ(g.cases.back().links.size(), k) << g.cases.back().name;
    }
  }
  return g;
}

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

}  // namespace
