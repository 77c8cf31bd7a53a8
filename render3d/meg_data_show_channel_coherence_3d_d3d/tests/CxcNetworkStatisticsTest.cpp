// The network statistics of the link controls: the figures against networkx on the thresholded
// edge list, the complete three-channel network, the texts without data, without links and for
// the EEG control, and the pairs of a channel with itself.
#include "render3d/meg_data_show_channel_coherence_3d_d3d/StaticChnlCoh3D.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/tests/CxcLinkFixture.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/tests/data/CxcLinkNetworkGoldens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

namespace gg = cxclinkgolden;
using cxclinktest::LinkData;
using cxclinktest::Position;

// Builds small link networks from fixture data, runs them through a link control and compares the
// resulting figures or text. Precomputed goldens cover the general network, while the small
// networks further down can be checked by hand. Sensor positions and matrix values go into a
// LinkData, whose list the control receives before any figure is asked for. The control's own
// lowLimit and cohClass then decide which pairs count.
void expectStats(const CxcGraphStats& got, const gg::Stats& want, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(got.count, want.count);
  // The tolerance is relative for figures above 1 and absolute below: a sum of 500 may be off by
  // 5e-10, a sum of 0.2 by 1e-12.
  EXPECT_NEAR(got.sum, want.sum, 1e-12 * std::max(1.0, std::fabs(want.sum)));
  EXPECT_NEAR(got.min, want.min, 1e-12);
  EXPECT_NEAR(got.mean, want.mean, 1e-12 * std::max(1.0, std::fabs(want.mean)));
  EXPECT_NEAR(got.max, want.max, 1e-12 * std::max(1.0, std::fabs(want.max)));
  EXPECT_NEAR(got.rms, want.rms, 1e-12 * std::max(1.0, std::fabs(want.rms)));
}

// The channel at gg::noSensor gets a NaN x coordinate, which marks it as having no position. It
// keeps its place in the list, so the indices still match the golden matrix.
std::vector<Position> goldenSensors() {
  std::vector<Position> p;
  for (int i = 0; i < gg::N; ++i)
    p.push_back(i == gg::noSensor ? Position{std::numeric_limits<double>::quiet_NaN(), 0, 0}
                                  : Position{gg::positions[i][0], gg::positions[i][1], gg::positions[i][2]});
  return p;
}

TEST(CxcNetworkStatistics, FiguresAgreeWithNetworkxOnTheThresholdedEdgeList) {
  LinkData d(goldenSensors());
  d.addClass(0, gg::T, [](int r, int c, int t) { return gg::values[r][c][t]; }, 1, 2);
  CStaticChnlCoh3D view;
  view.setCbfGetMEGData(&d.list);
  view.lowLimit = gg::threshold;
  // Both golden cases run on the same control and the same lowLimit; just the argument of
  // networkFigures differs between them.
  for (const gg::Case& want : gg::cases) {
    SCOPED_TRACE(want.useThreshold ? "threshold" : "every pair");
    CxcGraphMeasures got;
    ASSERT_EQ(view.networkFigures(want.useThreshold, got), 1);
    EXPECT_EQ(got.connections, want.E);
    EXPECT_EQ(got.sources, want.sources);
    EXPECT_EQ(got.clustered, want.C);
    // The extra parentheses keep the commas inside the array type and braces from splitting the
    // macro's arguments.
    EXPECT_EQ((std::array<INT64, 4>{got.hubMin, got.hubMean, got.hubMax, got.hubRms}),
              (std::array<INT64, 4>{want.hub[0], want.hub[1], want.hub[2], want.hub[3]}));
    expectStats(got.edge, want.edge, "edge");
    expectStats(got.path, want.path, "path");
    expectStats(got.clce, want.clce, "clustering");
    expectStats(got.clcex, want.clcex, "normalised clustering");
  }
  // Computing the figures also leaves the name of the class's data in the control.
  EXPECT_EQ(view.cxcName, d.face()->getCoherenceData(0)->name);
}

TEST(CxcNetworkStatistics, ACompleteTriangleHasClusteringOneAndDegreeTwoEverywhere) {
  // Three sensors on the x axis, every pair 0.8: three links, each node of degree 2.
  LinkData d({{0, 0, 0}, {3, 0, 0}, {0, 4, 0}});
  d.addClass(0, 2, [](int, int, int) { return 0.8; });
  CStaticChnlCoh3D view;
  view.setCbfGetMEGData(&d.list);
  const CString text = view.getNetworkStatistics(true);
  // Six connections stand for three links, since a link counts once in each direction. The cut at
  // 120 characters compares the layout up to the hub maximum.
  EXPECT_EQ(text.Left(120),
            CString("Total Connections: 6  Seed Sources: 3  Clustering Coefficient (ClCe) Total: 3 \n"
                    "Hub min: 2  Hub Mean: 2  Hub Max: 2 Hub Rms: 2 \n")
                .Left(120));
  CxcGraphMeasures g;
  ASSERT_EQ(view.networkFigures(true, g), 1);
  EXPECT_DOUBLE_EQ(g.clce.mean, 1.0);
  EXPECT_DOUBLE_EQ(g.clcex.mean, 1.0 / 3.0);  // one triangle among the three pairs
  // The sides are 3, 4 and 5 long, and each is summed from both ends, which gives 24.
  EXPECT_DOUBLE_EQ(g.path.sum, 2 * (3.0 + 4.0 + 5.0));
  EXPECT_NE(text.Find("Total ClCe: 3.0000000000000000 ClCe min: 1.0000000000000000"), -1) << text.toUtf8();
}

// The expected text is a prefix, so a case fixes how the answer starts and leaves the rest open.
// With three sensors and no threshold, even zero values link every pair, hence 3 * 2 = 6
// connections.
TEST(CxcNetworkStatistics, TextsWithoutDataLinksOrCoil) {
  struct Case {
    const char* name;
    bool useThreshold;
    double value;
    int cls;
    const char* text;
  } cases[] = {
      {"no link above the threshold", true, 0.1, 0, "No network connection"},
      {"zeros count without the threshold", false, 0.0, 0, "Total Connections: 6 "},
      {"a class without data", true, 0.9, 2, "No Data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkData d({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
    d.addClass(0, 2, [&](int, int, int) { return c.value; });
    CStaticChnlCoh3D view;
    view.setCbfGetMEGData(&d.list);
    view.cohClass = c.cls;
    view.cxcName = "kept";
    const CString text = view.getNetworkStatistics(c.useThreshold);
    EXPECT_EQ(text.Left(int(std::strlen(c.text))), CString(c.text)) << text.toUtf8();
    // An answer without data must leave the name from the previous evaluation alone.
    if (c.cls == 2) EXPECT_EQ(view.cxcName, CString("kept"));
  }
  // The EEG control ends its no-connection text with a line break.
  LinkData d({{0, 0, 0}, {10, 0, 0}});
  d.addClass(0, 2, [](int, int, int) { return 0.0; });
  CStaticEegCxc3D eeg;
  eeg.setCbfGetMEGData(&d.list);
  EXPECT_EQ(eeg.getNetworkStatistics(true), CString("No network connection \n"));  // no channel has an electrode
}

// The control corrects its own lowLimit as a side effect: -0.3 is stored back as 0. The comparison
// with the limit is inclusive, so the single pair of zeros still counts in both directions.
TEST(CxcNetworkStatistics, ANegativeThresholdBecomesZero) {
  LinkData d({{0, 0, 0}, {10, 0, 0}});
  d.addClass(0, 2, [](int, int, int) { return 0.0; });
  CStaticChnlCoh3D view;
  view.setCbfGetMEGData(&d.list);
  view.lowLimit = -0.3;
  EXPECT_NE(view.getNetworkStatistics(true).Find("Total Connections: 2 "), -1);  // |0| >= 0
  EXPECT_EQ(view.lowLimit, 0.0);
}

TEST(CxcNetworkStatistics, CellsPairingAChannelWithItselfAreNeverLinks) {
  // Column 2 of every row names channel 0 again: row 0's cell (0, 2) pairs channel 0 with
  // itself and does not count; nodes 0 and 1 stay linked.
  LinkData d({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}});
  CSnsCohDataqv* data = d.addClass(0, 2, [](int, int, int) { return 0.9; });
  for (int r = 0; r < 3; ++r) data->matrices[r][2].colChannel = 0;
  // Row 2 gets its own channel back on the diagonal; otherwise cell (2, 2) would pair channel 2
  // with channel 0.
  data->matrices[2][2].colChannel = 2;
  CStaticChnlCoh3D view;
  view.setCbfGetMEGData(&d.list);
  CxcGraphMeasures g;
  ASSERT_EQ(view.networkFigures(true, g), 1);
  // Nodes follow the matrix position: cell (1, 2) still links nodes 1 and 2 although its column
  // names channel 0. The skipped cell (0, 2) removes link 0-2, even though cell (2, 0) pairs two
  // different channels.
  EXPECT_EQ(g.connections, 4);  // links 0-1 and 1-2
  // Node 1 holds both links, while nodes 0 and 2 have one each.
  EXPECT_EQ(g.hubMax, 2);
  EXPECT_EQ(g.hubMin, 1);
}

}  // namespace
