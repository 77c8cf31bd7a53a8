#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include "testsupport/TestSupport.h"

#include "afx/MessageBox.h"
#include "testsupport/AllocFailure.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Image = CVolumSourcCoherencImagqv;

// An image of one slice of w x h x d voxels, every entry 0, steps 1 and origin 0.
void makeImage(Image& im, int64_t w, int64_t h, int64_t d, double fillValue = 0) {
  ASSERT_NE(im.checkInit(1, w, h, d, true), nullptr);
  const int64_t n = w * h * d;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < n; ++j) im.netTimVxlData[0][i][j] = fillValue;
  im.setTimeSliceData(0);
  im.setSAMstep(1);
  im.netThreshold[0] = 0.5;
}

// The golden file's sections, keyed by their "== " titles.
std::string section(const std::string& title) {
  std::ifstream in(std::string(SORAVEX_NW_TEST_DATA) + "/graph_goldens.txt");
  EXPECT_TRUE(in.good());
  std::string line, text;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.rfind("== ", 0) == 0) {
      inside = line == "== " + title;
      continue;
    }
    if (inside) text += line + "\n";
  }
  return text;
}

// Texts equal word by word; numbers with a decimal point within 1e-12 (relative above 1).
void expectSameText(const std::string& actual, const std::string& expected) {
  std::istringstream a(actual), e(expected);
  std::string wa, we;
  size_t word = 0;
  while (e >> we) {
    ASSERT_TRUE(static_cast<bool>(a >> wa)) << "text ends at word " << word << " before " << we;
    if (we.find('.') != std::string::npos) {
      // A label may lead the number ("ClCe:0.25").
      const size_t colon = we.rfind(':') == std::string::npos ? 0 : we.rfind(':') + 1;
      ASSERT_EQ(wa.substr(0, colon), we.substr(0, colon)) << "word " << word;
      char* end = nullptr;
      const double x = std::strtod(wa.c_str() + colon, &end), y = std::strtod(we.c_str() + colon, nullptr);
      ASSERT_TRUE(end && *end == 0) << wa;
      ASSERT_LE(std::fabs(x - y), 1e-12 * std::max(1.0, std::fabs(y))) << "word " << word << ": " << wa << " " << we;
    } else {
      ASSERT_EQ(wa, we) << "word " << word;
    }
    ++word;
  }
  EXPECT_FALSE(static_cast<bool>(a >> wa)) << "more text: " << wa;
}

// The slice the golden script makes: splitmix64 values mapped to [-1, 1), row by row.
void makeRandomImage(Image& im) {
  ASSERT_NE(im.checkInit(1, 10, 10, 10, false), nullptr);
  uint64_t state = 12345;
  for (int64_t i = 0; i < 1000; ++i)
    for (int64_t j = 0; j < 1000; ++j) {
      state += 0x9E3779B97F4A7C15ull;
      uint64_t z = state;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      z ^= z >> 31;
      im.netTimVxlData[0][i][j] = static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0) * 2.0 - 1.0;
    }
  im.samStep[0] = 2;
  im.samStep[1] = 3;
  im.samStep[2] = 4;
  im.setSamOriginal(-10, -15, -20);
  im.netThreshold[0] = 0.9;
}

std::string text(const CString& s) { return s.toUtf8(); }

}  // namespace

TEST(VolumSourcCoherencImag08Measurement, RandomNetworkMatchesTheGoldens) {
  testsupport::MessageBoxRecorder boxes;
  Image im;
  makeRandomImage(im);
  // No slice was made current: the measures make the stored one current.
  im.timeSliceID = 4;
  expectSameText(text(im.getGraphTheoryVvalueEpathDnc(1, 1, 1)), section("directed totals"));
  EXPECT_EQ(im.timeSliceID, 0);
  EXPECT_EQ(im.crntSliceData, im.netTimVxlData[0]);
  expectSameText(text(im.getGraphTheoryVvalueEpathDnc(1, 0, 1)), section("undirected totals"));
  expectSameText(text(im.getGraphTheoryVvalueEpathDncAll(1, 1, 1)), section("directed per seed"));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(VolumSourcCoherencImag08Measurement, PreconditionsGiveTheirTexts) {
  Image empty;
  CNtwkRegionqv region;
  EXPECT_EQ(text(empty.getGraphTheoryVvalueEpathDnc(1, 1, 0)), "No Raw Data");
  EXPECT_EQ(text(empty.getGraphTheoryVvalueEpathDncAllRgn(1, 1, 0, &region)), "No Raw Data");
  Image im;
  makeImage(im, 1, 1, 2, 1.0);
  EXPECT_EQ(text(im.getGraphTheoryVvalueEpathDncRgn(1, 1, 0, nullptr)), "No Network Region");
  EXPECT_EQ(text(im.getGraphTheoryVvalueEpathDncAllRgn(1, 1, 0, nullptr)), "No Network Region");
}

TEST(VolumSourcCoherencImag08Measurement, ThresholdDecidesWhichEntriesAreEdges) {
  Image im;
  makeImage(im, 1, 2, 2, 0.2);  // N = 4, every entry below the threshold
  EXPECT_EQ(text(im.getGraphTheoryVvalueEpathDnc(1, 1, 0)), "No network connection");
  // Without the threshold every ordered pair is an edge: a complete graph, clustering 1 in both
  // readings, every path one edge long.
  for (int directed : {1, 0}) {
    SCOPED_TRACE(directed);
    const std::string t = text(im.getGraphTheoryVvalueEpathDnc(0, directed, 0));
    EXPECT_NE(t.find("Total Connections: 12 (Red: 12 Blue: 0 )  Seed Sources: 4  Clustering Coefficient (ClCe) "
                     "Total: 4 \n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("Hub min: 3  Hub Mean: 3  Hub Max: 3 Hub Rms: 3 \n"), std::string::npos) << t;
    EXPECT_NE(t.find("Total Path: 12.000000 Path min: 1.000000  Path Mean: 1.000000  Path Max: 1.000000 Path Rms: "
                     "1.000000 \n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("Total ClCe: 4.000000 ClCe min: 1.000000  ClCe Mean: 1.000000  ClCe Max: 1.000000 ClCe Rms: "
                     "1.000000 \n"),
              std::string::npos)
        << t;
    // c = 3 * 2 ordered pairs per seed over N (N - 1) = 12.
    EXPECT_NE(t.find("Total ClCeXnml: 2.000000 ClCex min: 0.500000  ClCex Mean: 0.500000  ClCex Max: 0.500000 "
                     "ClCex Rms: 0.500000 \n"),
              std::string::npos)
        << t;
  }
}

TEST(VolumSourcCoherencImag08Measurement, OneEdgeAndSignedValues) {
  Image im;
  makeImage(im, 3, 1, 1);
  im.netTimVxlData[0][0][2] = -0.75;
  EXPECT_EQ(text(im.getGraphTheoryVvalueEpathDnc(1, 1, 0)),
            "Total Connections: 1 (Red: 0 Blue: 1 )  Seed Sources: 1  Clustering Coefficient (ClCe) Total: 0 \n"
            "Hub min: 1  Hub Mean: 1  Hub Max: 1 Hub Rms: 1 \n"
            "Total edge: -0.750000 Edge min: -0.750000  Edge Mean: -0.750000  Edge Max: -0.750000 edge Rms: 0.750000 \n"
            "Total Path: 1.000000 Path min: 1.000000  Path Mean: 1.000000  Path Max: 1.000000 Path Rms: 1.000000 \n"
            "Total ClCe: 0.000000 ClCe min: 0.000000  ClCe Mean: 0.000000  ClCe Max: 0.000000 ClCe Rms: 0.000000 \n"
            "Total ClCeXnml: 0.000000 ClCex min: 0.000000  ClCex Mean: 0.000000  ClCex Max: 0.000000 ClCex Rms: "
            "0.000000 \n");
  // Negative zero is red when the threshold is off; the diagonal is never an edge.
  Image z;
  makeImage(z, 2, 1, 1, -0.0);
  z.netTimVxlData[0][0][0] = 5;
  const std::string t = text(z.getGraphTheoryVvalueEpathDnc(0, 1, 0));
  EXPECT_EQ(t.rfind("Total Connections: 2 (Red: 2 Blue: 0 )", 0), 0u) << t;
}

TEST(VolumSourcCoherencImag08Measurement, HubValuesComeFromEachSeedsFinalDegree) {
  // Seed 0 has 5 edges, seed 1 has 2: 7 edges over 2 seeds.
  Image im;
  makeImage(im, 8, 1, 1);
  for (int m = 1; m <= 5; ++m) im.netTimVxlData[0][0][m] = 1;
  im.netTimVxlData[0][1][6] = 1;
  im.netTimVxlData[0][1][7] = 1;
  const std::string t = text(im.getGraphTheoryVvalueEpathDnc(1, 1, 0));
  // Mean 3.5 (shown rounded), rms sqrt((25 + 4) / 2) = 3.8.
  EXPECT_NE(t.find("Hub min: 2  Hub Mean: 4  Hub Max: 5 Hub Rms: 4 \n"), std::string::npos) << t;
}

TEST(VolumSourcCoherencImag08Measurement, UndirectedClusteringJoinsEitherDirection) {
  // A triangle stored one way round: 0 -> 1, 1 -> 2, 0 -> 2.
  Image im;
  makeImage(im, 3, 1, 1);
  im.netTimVxlData[0][0][1] = 1;
  im.netTimVxlData[0][1][2] = 1;
  im.netTimVxlData[0][0][2] = 1;
  const std::string undirected = text(im.getGraphTheoryVvalueEpathDncAll(1, 0, 0));
  EXPECT_EQ(undirected,
            "IDxyz:0 0 0   Pxyz:0.000000 0.000000 0.000000   Hub: 2   Edge: 2.000000  Path: 2.000000 ClCe:1.000000 "
            "ClCex:0.333333 \n"
            "IDxyz:1 0 0   Pxyz:1.000000 0.000000 0.000000   Hub: 1   Edge: 1.000000  Path: 2.000000 ClCe:1.000000 "
            "ClCex:0.333333 \n"
            "IDxyz:2 0 0   Pxyz:2.000000 0.000000 0.000000   Hub: 0   Edge: 0.000000  Path: 2.000000 ClCe:1.000000 "
            "ClCex:0.333333 \n");
  // Directed: seed 0's neighbours 1 and 2 are joined one way (one of two ordered pairs); seed 2
  // reaches nothing.
  const std::string directed = text(im.getGraphTheoryVvalueEpathDncAll(1, 1, 0));
  EXPECT_NE(directed.find("Hub: 2   Edge: 2.000000  Path: 2.000000 ClCe:0.500000 ClCex:0.166667 \n"), std::string::npos)
      << directed;
  EXPECT_NE(directed.find("IDxyz:2 0 0   Pxyz:2.000000 0.000000 0.000000   Hub: 0   Edge: 0.000000  Path: 0.000000 "
                          "ClCe:0.000000 ClCex:0.000000 \n"),
            std::string::npos)
      << directed;
}

TEST(VolumSourcCoherencImag08Measurement, RegionsRestrictSeedsAndTargetsAndKeepTheirVoxelBounds) {
  Image im;
  makeImage(im, 4, 1, 1, 1.0);  // complete graph on x = 0 .. 3, step 1 mm
  CNtwkRegionqv region;
  region.seedRegionOn = 1;
  region.seedXmin = 0;
  region.seedXmax = 1.2;
  region.resultRegionOn = 1;
  region.resultXmin = 2.8;
  region.resultXmax = 9;
  const std::string t = text(im.getGraphTheoryVvalueEpathDncRgn(1, 1, 0, &region));
  EXPECT_EQ(region.seedVxlXmin, 0);
  EXPECT_EQ(region.seedVxlXmax, 1);
  EXPECT_EQ(region.resultVxlXmin, 3);
  EXPECT_EQ(region.resultVxlXmax, 3);
  EXPECT_EQ(t.rfind("Seed Region X 0.000000 1.200000 ; Y 0.000000 0.000000; Z 0.000000 0.000000) \n"
                    "Result Region X 2.800000 9.000000 ; Y 0.000000 0.000000; Z 0.000000 0.000000) \n"
                    "Total Connections: 2 (Red: 2 Blue: 0 )  Seed Sources: 2",
                    0),
            0u)
      << t;

  // Bounds are kept even when nothing connects; the per-seed text ends with the separator.
  Image quiet;
  makeImage(quiet, 4, 1, 1, 0.0);
  CNtwkRegionqv off;
  off.seedXmax = 2.2;
  EXPECT_EQ(text(quiet.getGraphTheoryVvalueEpathDncRgn(1, 1, 0, &off)), "No network connection");
  EXPECT_EQ(off.seedVxlXmax, 2);
  const std::string all = text(quiet.getGraphTheoryVvalueEpathDncAllRgn(1, 1, 0, &off));
  EXPECT_EQ(all.size() - all.rfind("\n---------------------------------\n"), 35u) << all;
}

TEST(VolumSourcCoherencImag08Measurement, RegionClusteringReadsThePairsFromTheWholeSlice) {
  // Seed 0 only, targets 1 and 2; the pair 1 -> 2 lies outside the seed region but is an edge of
  // the slice, so the seed's neighbours are linked.
  Image im;
  makeImage(im, 3, 1, 1);
  im.netTimVxlData[0][0][1] = 1;
  im.netTimVxlData[0][0][2] = 1;
  im.netTimVxlData[0][1][2] = 1;
  CNtwkRegionqv region;
  region.seedRegionOn = 1;
  region.seedXmax = 0.2;
  region.resultRegionOn = 1;
  region.resultXmin = 0.8;
  region.resultXmax = 9;
  const struct {
    int directed;
    const char* clce;
  } cases[] = {{1, "ClCe:0.500000 ClCex:0.166667 \n"}, {0, "ClCe:1.000000 ClCex:0.333333 \n"}};
  for (const auto& c : cases) {
    const std::string all = text(im.getGraphTheoryVvalueEpathDncAllRgn(1, c.directed, 0, &region));
    EXPECT_EQ(all.rfind("IDxyz:0 0 0   Pxyz:0.000000 0.000000 0.000000   Hub: 2   Edge: 2.000000  Path: 2.000000 " +
                            std::string(c.clce) + "\n---------------------------------\n",
                        0),
              0u)
        << c.directed << ": " << all;
  }
}

TEST(VolumSourcCoherencImag08Measurement, AVeryLongClusteringRunIsAskedFirst) {
  // 13^3 voxels without a threshold: N (N - 1) (N - 2) > 10^10 pair tests.
  Image im;
  ASSERT_NE(im.checkInit(1, 13, 13, 13, true), nullptr);
  im.setTimeSliceData(0);
  testsupport::MessageBoxRecorder boxes;
  boxes.answer(IDNO);
  EXPECT_EQ(text(im.getGraphTheoryVvalueEpathDnc(0, 1, 0)), "Measurement cancelled");
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.types()[0] & 0xF, static_cast<UINT>(MB_YESNO));
  // A thresholded slice of the same grid has no edges and asks nothing.
  boxes.clear();
  EXPECT_EQ(text(im.getGraphTheoryVvalueEpathDnc(1, 1, 0)), "No network connection");
  EXPECT_EQ(boxes.count(), 0u);
}

// A chain of 1000 voxels has no clustering to speak of, but the path search from each of its
// seeds walks the whole chain: about 1000 x 1000 x 16 row words, counted by the question, and a
// declined run says so in both reports.
TEST(VolumSourcCoherencImag08Measurement, ThePathSearchIsCountedByTheLongRunQuestion) {
  Image im;
  makeImage(im, 10, 10, 10);
  for (int64_t v = 0; v + 1 < 1000; ++v) im.netTimVxlData[0][v][v + 1] = 1.0;
  struct Case {
    double limit;
    bool asked;
  };
  for (const Case& c : {Case{1.5e7, true}, Case{1.7e7, false}}) {
    SCOPED_TRACE(c.limit);
    CVolumSourcCoherencImag08Measurement::setLongRunForTests(c.limit);
    testsupport::MessageBoxRecorder boxes;
    boxes.answer(IDNO);
    boxes.answer(IDNO);
    const std::string totals = text(im.getGraphTheoryVvalueEpathDnc(1, 1, 0));
    const std::string perSeed = text(im.getGraphTheoryVvalueEpathDncAll(1, 1, 0));
    if (c.asked) {
      EXPECT_EQ(totals, "Measurement cancelled");
      EXPECT_EQ(perSeed, "Measurement cancelled");
      ASSERT_EQ(boxes.count(), 2u);
      EXPECT_NE(text(boxes.texts()[0]).find("path lengths"), std::string::npos) << text(boxes.texts()[0]);
    } else {
      EXPECT_EQ(boxes.count(), 0u);
      EXPECT_NE(totals.find("Total Connections: 999 "), std::string::npos) << totals;
      EXPECT_NE(perSeed.find("Hub: 1 "), std::string::npos);
    }
  }
  CVolumSourcCoherencImag08Measurement::setLongRunForTests(0);
}

// The adjacency bits of a large network cannot be had: "No Data", for both readings and both
// reports, and the image is measured again once memory is there.
TEST(VolumSourcCoherencImag08Measurement, MemoryForTheAdjacencyRunningOutGivesNoData) {
  Image im;
  makeImage(im, 1, 2, 2, 1.0);
  struct Case {
    const char* name;
    int directed;
    int skip;  // the adjacency of the directed reading first, then the undirected one's
  };
  for (const Case& c : {Case{"directed", 1, 0}, Case{"undirected, the first", 0, 0}, Case{"undirected, the second", 0, 1}}) {
    SCOPED_TRACE(c.name);
    {
      allocfail::FailNothrowAllocation fail(c.skip);
      EXPECT_EQ(text(im.getGraphTheoryVvalueEpathDnc(0, c.directed, 0)), "No Data");
      EXPECT_TRUE(fail.happened());
    }
    {
      allocfail::FailNothrowAllocation fail(c.skip);
      EXPECT_EQ(text(im.getGraphTheoryVvalueEpathDncAll(0, c.directed, 0)), "No Data");
    }
    EXPECT_NE(text(im.getGraphTheoryVvalueEpathDnc(0, c.directed, 0)).find("Total Connections: 12 "), std::string::npos);
  }
}

// A complete network of 2,048 voxels is measured with a few times its bit rows of memory beyond
// the slice: the accepted edges are not kept a second time (32 MB as lists of targets). Run in a
// child whose address space is limited to 16 MB more than it holds once the slice is made.
TEST(VolumSourcCoherencImag08MeasurementDeathTest, ACompleteNetworkNeedsLittleMoreThanItsBits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int directed : {0, 1}) {
    SCOPED_TRACE(directed);
    EXPECT_EXIT(
        {
          testsupport::MessageBoxRecorder boxes;
          Image im;
          makeImage(im, 16, 16, 8, 1.0);
          long pages = 0;
          std::ifstream statm("/proc/self/statm");
          statm >> pages;
          rlimit limit{};
          getrlimit(RLIMIT_AS, &limit);
          limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (16u << 20);
          if (pages <= 0 || setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
          const std::string t = text(im.getGraphTheoryVvalueEpathDnc(0, directed, 0));
          std::_Exit(t.rfind("Total Connections: 4192256 (Red: 4192256 Blue: 0 )  Seed Sources: 2048 ", 0) == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}
