// The link graph against networkx on a seeded matrix, and the report's texts and edge cases.
#include "display/cc_wave/CxcLinkGraph.h"

#include "analysis/channel_coherence/SnsCohData.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_wave/tests/data/CxcGraphGoldens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

namespace gg = cxcgraphgolden;

// n x n pairs of T points; pair (i, j) joins channels i and j.
void fillData(CSnsCohDataqv& d, int n, int T, const std::function<double(int, int, int)>& value) {
  // A failed ASSERT leaves only this helper, before matrices is indexed; the calling test carries
  // on.
  ASSERT_EQ(d.checkInitSnsCohData(n, n, T, true), 1);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      CWavChnlChnlDataqv& c = d.matrices[i][j];
      // Row and column indices double as channel indices, so node i in a test is channel i of the
      // trial.
      c.rowChannel = i;
      c.colChannel = j;
      for (int t = 0; t < T; ++t) c.data[t] = value(i, j, t);
    }
}

void fillGolden(CSnsCohDataqv& d) {
  fillData(d, gg::N, gg::T, [](int i, int j, int t) { return gg::values[i][j][t]; });
  d.setSelect(1, 2);
}

// The count must match exactly, while the floating-point figures get an absolute tolerance of
// 1e-12 for rounding. The trace label tells which of the four groups failed.
void expectStats(const char* what, const CxcGraphStats& s, const gg::Stats& g) {
  SCOPED_TRACE(what);
  EXPECT_EQ(s.count, g.count);
  EXPECT_NEAR(s.sum, g.sum, 1e-12);
  EXPECT_NEAR(s.min, g.min, 1e-12);
  EXPECT_NEAR(s.mean, g.mean, 1e-12);
  EXPECT_NEAR(s.max, g.max, 1e-12);
  EXPECT_NEAR(s.rms, g.rms, 1e-12);
}

TEST(CxcLinkGraph, MeasuresAgreeWithNetworkx) {
  CSnsCohDataqv d;
  fillGolden(d);
  for (const gg::Case& c : gg::cases) {
    SCOPED_TRACE(c.name);
    CxcGraphMeasures m;
    // The empty braces pass no per-node flags; UnusableNodesAreLeftOut passes one flag per node in
    // the same place.
    ASSERT_EQ(CCxcLinkGraph::measure(d, {}, c.useThreshold, gg::threshold, c.activeOnly, c.seed, m), 1);
    EXPECT_EQ(m.connections, c.E);
    EXPECT_EQ(m.sources, c.sources);
    EXPECT_EQ(m.clustered, c.C);
    // The four hub figures are compared exactly, mean and rms included, unlike the groups checked
    // through expectStats.
    EXPECT_EQ(m.hubMin, c.hub[0]);
    EXPECT_EQ(m.hubMean, c.hub[1]);
    EXPECT_EQ(m.hubMax, c.hub[2]);
    EXPECT_EQ(m.hubRms, c.hub[3]);
    expectStats("edge", m.edge, c.edge);
    expectStats("path", m.path, c.path);
    expectStats("clce", m.clce, c.clce);
    expectStats("clcex", m.clcex, c.clcex);
  }
  CxcGraphMeasures m;
  CCxcLinkGraph::measure(d, {}, true, gg::threshold, false, 0, m);
  // Every node has two links or more, so the mean over clustered rows is networkx's average.
  EXPECT_NEAR(m.clce.mean, gg::averageClustering, 1e-12);
}

TEST(CxcLinkGraph, UnusableNodesAreLeftOut) {
  // A clique of 5 with node 2 unusable is a clique of 4.
  CSnsCohDataqv d;
  fillData(d, 5, 1, [](int, int, int) { return 0.9; });
  CxcGraphMeasures m;
  // Four nodes remain, each linked to the other 3, which gives 4 * 3 = 12 ordered connections. All
  // neighbours of a node are linked to each other, so clustering is 1, and no path is longer than
  // one step.
  ASSERT_EQ(CCxcLinkGraph::measure(d, {1, 1, 0, 1, 1}, true, 0.5, false, 0, m), 1);
  EXPECT_EQ(m.connections, 12);
  EXPECT_EQ(m.sources, 4);
  EXPECT_EQ(m.hubMin, 3);
  EXPECT_DOUBLE_EQ(m.clce.mean, 1.0);
  EXPECT_DOUBLE_EQ(m.path.max, 1.0);
}

TEST(CxcLinkGraph, OneSidedPairLinksBothEnds) {
  CSnsCohDataqv d;
  // Only pair (0, 1) passes 0.5; its mirror (1, 0) stays at 0. The link still counts from both
  // ends, giving 2 connections and 2 sources, and with one neighbour each neither node can be
  // clustered.
  fillData(d, 3, 1, [](int i, int j, int) { return i == 0 && j == 1 ? 0.8 : 0.0; });
  CxcGraphMeasures m;
  CCxcLinkGraph::measure(d, {}, true, 0.5, false, 0, m);
  EXPECT_EQ(m.connections, 2);
  EXPECT_EQ(m.sources, 2);
  EXPECT_EQ(m.clustered, 0);
}

// A trial of n MEG channels with sensors, for the whole report.
struct ReportFixture {
  CMEGDataqv dataset;
  CMDTrialqv* trial = nullptr;
  explicit ReportFixture(int n) {
    // ASSERT macros cannot be used in a constructor because they return, so a failed setup is
    // reported and construction continues.
    EXPECT_EQ(dataset.initMEGData(1, n, 4), 1);
    trial = dataset.getMDTrial(0);
    for (int c = 0; c < n; ++c) {
      CMDChannelqv* ch = trial->getChannel(c);
      ch->setChannelName(CString(("M" + std::to_string(c)).c_str()), false);
      EXPECT_EQ(ch->initSensorInfo(CMEGSensor::hwSquid, 100, 0, 0, 1.0, 1.0, 1.0, 0.0), 1);
      // Points 0, 1 and 2 of channel c get the coordinates (c, 0, 0), (c, 0, 10) and (c, 0, 20),
      // so no two channels share a position.
      for (int k = 0; k < 3; ++k) ch->getMEGSensorqv()->setSnsPos(CMEGSensor::hwNone, k, c, 0, 10.0 * k);
    }
  }
};

TEST(CxcLinkGraph, ReportTextsAndEdgeCases) {
  ReportFixture f(4);
  CSnsCohDataqv d;
  // The diagonal is 1.0, yet self pairs must not count: 4 channels give 12 connections, not 16.
  fillData(d, 4, 2, [](int i, int j, int) { return i == j ? 1.0 : 0.7; });
  d.currentRow = 2;
  int total = -1;
  // The threshold is passed by reference, and a negative one comes back as 0.
  double thr = -3.0;
  // A clique: every ordered pair counts once from each end.
  CString text = CCxcLinkGraph::graphTheoryReport(f.trial, &d, 1, thr, true, false, false, total);
  EXPECT_EQ(thr, 0.0);
  EXPECT_EQ(total, 12);
  // Find gives -1 when there is no newline, so Left(0) yields an empty string and the comparison
  // fails.
  EXPECT_EQ(text.Left(text.Find(u'\n') + 1),
            CString("Total Connections: 12  Seed Sources: 4  Clustering Coefficient (ClCe) Total: 4 \n"));
  EXPECT_NE(text.Find(CString("Hub min: 3  Hub Mean: 3  Hub Max: 3 Hub Rms: 3 \n")), -1);
  EXPECT_NE(text.Find(CString("Total ClCe: 4.000000 ClCe min: 1.000000  ClCe Mean: 1.000000  ClCe Max: 1.000000 ClCe Rms: 1.000000 \n")), -1);
  EXPECT_NE(text.Find(CString("Total Path: 12.000000 Path min: 1.000000")), -1);

  // With the last two flags set, the report covers only the current row, channel 2, and its 3
  // links.
  text = CCxcLinkGraph::graphTheoryReport(f.trial, &d, 1, thr, true, true, true, total);
  EXPECT_EQ(total, 3);
  EXPECT_EQ(text.Left(text.Find(u'\n') + 1), CString("Channel 2 (M2) Graph Theory \n"));
  EXPECT_NE(text.Find(CString("Edge min: 0.7000000000000000")), -1);

  // 0.8 lies above the 0.7 of every pair between different channels; only the diagonal would pass,
  // and it makes no connection.
  thr = 0.8;
  EXPECT_EQ(CCxcLinkGraph::graphTheoryReport(f.trial, &d, 1, thr, true, false, false, total),
            CString("No network connection \n"));
  EXPECT_EQ(total, 0);
  // NaN is replaced by 0 like a negative threshold, so all 12 connections return.
  thr = std::nan("");
  CCxcLinkGraph::graphTheoryReport(f.trial, &d, 1, thr, true, false, false, total);
  EXPECT_EQ(thr, 0.0);
  EXPECT_EQ(total, 12);

  // Data that was never initialised and a null trial both give the same short text instead of a
  // report.
  CSnsCohDataqv empty;
  EXPECT_EQ(CCxcLinkGraph::graphTheoryReport(f.trial, &empty, 1, thr, true, false, false, total), CString("No Data"));
  EXPECT_EQ(CCxcLinkGraph::graphTheoryReport(nullptr, &d, 1, thr, true, false, false, total), CString("No Data"));
  // The EEG map finds no electrodes here.
  EXPECT_EQ(CCxcLinkGraph::graphTheoryReport(f.trial, &d, 2, thr, true, false, false, total),
            CString("No network connection \n"));
}

}  // namespace
