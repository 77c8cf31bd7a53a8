// The sensor surfaces: ordered fans against cKDTree's k nearest on the CTF and 4D layouts, the
// plain fans' nearest-neighbour chain, the fan records' allocation rules, and the hull surface of
// the layouts (every sensor a vertex, no lid, a flat layout triangulated in its plane), and the
// field map the hull shows: vertex colours are exact ramp entries, and between the sensors a
// dipole's field follows MNE's topographic interpolation.
#include "core/colour/M3DIndex2Color.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/data/FieldMapGoldens.inc"
#include "render3d/meg_sensor_source_3d_d3d/tests/data/SensorFanGoldens.inc"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using P3 = std::array<double, 3>;

// A dataset of MEG measuring sensors (kind 0) or measuring EEG electrodes (kind 1) at the
// positions (channel i at position i), with channels of `eegAt` made EEG without an electrode;
// current in its own list.
struct Layout {
  explicit Layout(const std::vector<P3>& xyz, const std::set<int>& eegAt = {}, int kind = 0) {
    const INT64 samples = 8;
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(1, int(xyz.size()), samples), 1);
    CMDTrialqv* trial = data->getMDTrial(0);
    for (size_t i = 0; i < xyz.size(); ++i) {
      names.push_back("S" + std::to_string(i));
      CMDChannelqv* channel = trial->getChannel(int(i));
      channel->setChannelName(CString(names.back().c_str()), false);
      if (eegAt.count(int(i))) {
        channel->setChannelType(302);
      } else if (kind == 1) {
        EXPECT_EQ(channel->setGeomType(CMDChannel::geomEEGElectrode), 1);
        channel->setChannelType(302);
        CEEGelectrodeqv* e = channel->getEegElectrode(0);
        EXPECT_NE(e, nullptr);
        if (e) std::copy(xyz[i].begin(), xyz[i].end(), e->position);
      } else
        sensortest::giveSquid(*channel, {names.back().c_str(), 100, xyz[i][0], xyz[i][1], xyz[i][2]});
    }
    EXPECT_EQ(data->checkInitChnlParam(trial), 1);
    trial->setCurrentChannel(0);
    list.addNewData(data);
    list.setCurrentSession(0);
  }
  std::vector<std::string> names;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by the list
};

std::vector<P3> layoutOf(const double (*xyz)[3], int count) {
  std::vector<P3> out;
  for (int i = 0; i < count; ++i) out.push_back({xyz[i][0], xyz[i][1], xyz[i][2]});
  return out;
}

// Two far sensors make the fitted sphere large (centre y -500, radius 1000), so that the small
// layouts of the tests keep every midpoint inside it; they are farther than any fan distance.
std::vector<P3> anchored(std::vector<P3> xyz) {
  xyz.push_back({-500, -500, -500});
  xyz.push_back({500, 500, 500});
  return xyz;
}

const float* vertex(CMVBqv* buf, INT64 v) { return static_cast<const float*>(buf->getBufPtr()) + 12 * v; }

struct Control : CStatD3DMqv {
  explicit Control(Layout& layout) {
    setCbfGetMEGData(&layout.list);
    m_iShowSurface = 1;
  }
};

// ---- ordered fans ------------------------------------------------------------------------------

TEST(SensorFans, OrderedFansAreTheKNearestOfCKDTreeInRingOrder) {
  // As electrodes too where the sphere test (MEG only) removes nothing from cKDTree's answer.
  std::vector<std::pair<int, const FanGolden*>> runs;
  for (const FanGolden& g : kFanGoldens) {
    runs.push_back({0, &g});
    if (std::string(g.layout) == "ctf144") runs.push_back({1, &g});
  }
  for (const auto& [kind, golden] : runs) {
    const FanGolden& g = *golden;
    SCOPED_TRACE(std::string(g.layout) + " k " + std::to_string(g.maxVtx - 1) + " kind " + std::to_string(kind));
    const std::vector<P3> xyz = layoutOf(g.xyz, g.count);
    Layout layout(xyz, {}, kind);
    Control c(layout);
    (kind == 0 ? c.m_dMaxMegFanDist : c.m_dMaxEegFanDist) = g.maxDist;
    c.m_snsFanMeg.m_nMaxMegFanVtx = g.maxVtx;
    c.m_snsFanEeg.m_nMaxEegFanVtx = g.maxVtx;
    ASSERT_EQ(kind == 0 ? c.triMegSnsFan11initx(layout.data) : c.triEegEltFan11initx(layout.data), 1);
    const CSnsFanData4ContourMapx& set = kind == 0 ? c.m_snsFanMeg : c.m_snsFanEeg;
    ASSERT_EQ(set.m_nFanFilled, g.count);
    ASSERT_NE(set.m_pVtxBuf, nullptr);
    const int* ring = g.ring;
    INT64 next = 0;
    for (int i = 0; i < g.count; ++i) {
      const CSnsData1Fanx* fan = set.fan(i);
      ASSERT_NE(fan, nullptr);
      EXPECT_EQ(fan->m_iChannel, i);
      const int n = *ring++;
      std::vector<int> want(ring, ring + n), got;
      ring += n;
      for (INT_PTR k = 0; k < fan->m_neighbors.GetSize(); ++k) got.push_back(int(fan->m_neighbors[k]));
      ASSERT_EQ(got, want) << "fan " << i;
      EXPECT_EQ(fan->m_nNeighbor, n);
      EXPECT_EQ(fan->m_llFirstVtx, next);
      EXPECT_EQ(fan->m_llEndVtx, next + 1 + n);
      // Centre, then the neighbours' positions, each normal the unit position.
      for (int k = 0; k <= n; ++k) {
        const float* v = vertex(set.m_pVtxBuf, next + k);
        const P3& p = xyz[size_t(k == 0 ? i : want[size_t(k - 1)])];
        const double len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        for (int a = 0; a < 3; ++a) {
          EXPECT_FLOAT_EQ(v[a], float(p[a]));
          EXPECT_NEAR(v[4 + a], p[a] / len, 1e-6);
        }
        EXPECT_EQ(v[3], 1.0f);
      }
      next += 1 + n;
    }
    EXPECT_EQ(set.m_pVtxBuf->m_nVtxUsed, next);
    EXPECT_EQ(c.m_pMEGData, layout.data);
  }
}

TEST(SensorFans, EqualDistancesKeepTheLowerChannelAndSensorsWithoutCoilsAreLeftOut) {
  // Centre 0 with neighbours at distance 10 in channel order 1, 2, 3 (3 has no coil) and 4.
  const std::vector<P3> xyz =
      anchored({{0, 0, 100}, {10, 0, 100}, {0, 10, 100}, {-10, 0, 100}, {0, -10, 100}, {0, 0, 130}});
  Layout layout(xyz, {3});
  Control c(layout);
  c.m_snsFanMeg.m_nMaxMegFanVtx = 3;  // two neighbours
  c.m_dMaxMegFanDist = 25;
  ASSERT_EQ(c.triMegSnsFan11initx(layout.data), 1);
  ASSERT_EQ(c.m_snsFanMeg.m_nFanFilled, 7);  // channel 3 has no fan
  const CSnsData1Fanx* f = c.m_snsFanMeg.fan(0);
  ASSERT_EQ(f->m_nNeighbor, 2);
  EXPECT_EQ(f->m_neighbors[0], 1u);
  EXPECT_EQ(f->m_neighbors[1], 2u);
  for (int i = 0; i < c.m_snsFanMeg.m_nFanFilled; ++i) {
    const CSnsData1Fanx* g = c.m_snsFanMeg.fan(i);
    EXPECT_NE(g->m_iChannel, 3);
    for (INT_PTR k = 0; k < g->m_neighbors.GetSize(); ++k) {
      EXPECT_NE(g->m_neighbors[k], 3u);
      EXPECT_NE(int(g->m_neighbors[k]), g->m_iChannel);
    }
  }
}

TEST(SensorFans, LimitsAndSwitches) {
  struct Case {
    const char* name;
    std::vector<P3> xyz;
    int maxVtx;
    INT64 capacity;      // of the shared buffer; 0: no build
    INT64 used;          // vertices in use
  } cases[] = {
      {"one channel", {{0, 0, 100}}, 21, 21, 1},
      {"centres only", {{0, 0, 100}, {5, 0, 100}, {0, 5, 100}}, 1, 3, 0},  // 3 vertices: no build
      {"centres only, four", {{0, 0, 100}, {5, 0, 100}, {0, 5, 100}, {5, 5, 100}}, 1, 4, 4},
      {"two of two", {{0, 0, 100}, {5, 0, 100}}, 2, 4, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Layout layout(k.xyz);
    Control c(layout);
    c.m_snsFanMeg.m_nMaxMegFanVtx = k.maxVtx;
    const int built = c.triMegSnsFan11initx(layout.data);
    if (k.used == 0) {
      EXPECT_EQ(built, 0);
      continue;
    }
    ASSERT_EQ(built, 1);
    EXPECT_EQ(c.m_snsFanMeg.m_pVtxBuf->m_nVtxCount, k.capacity);
    EXPECT_EQ(c.m_snsFanMeg.m_pVtxBuf->m_nVtxUsed, k.used);
  }

  // Without the show-surface switch nothing is built and the fans stay as they were.
  Layout layout({{0, 0, 100}, {5, 0, 100}});
  Control c(layout);
  ASSERT_EQ(c.triMegSnsFan11initx(layout.data), 1);
  CMVBqv* buf = c.m_snsFanMeg.m_pVtxBuf;
  c.m_iShowSurface = 0;
  EXPECT_EQ(c.triMegSnsFan11initx(layout.data), 0);
  EXPECT_EQ(c.triMegSnsFan11initb(layout.data), 0);
  EXPECT_EQ(c.triMegSnsFan13draw(layout.data), 0);
  EXPECT_EQ(c.triMegSnsFan01init(layout.data), 0);
  EXPECT_EQ(c.m_snsFanMeg.m_pVtxBuf, buf);
  EXPECT_EQ(buf->m_nVtxUsed, 4);
  EXPECT_EQ(c.m_pTriMegSnsVtx, nullptr);
}

TEST(SensorFans, FansWithoutOrderingNeverRunPastTheSharedBuffer) {
  // Every sensor near every other: each fan would take all the others, more than the buffer of
  // (maximum x channels) vertices holds.
  std::vector<P3> xyz;
  for (int i = 0; i < 6; ++i) xyz.push_back({double(i), 0, 100});
  Layout layout(anchored(xyz));
  Control c(layout);
  c.m_snsFanMeg.m_nMaxMegFanVtx = 3;  // 24 vertices; the six near sensors would take 4 each
  ASSERT_EQ(c.triMegSnsFan11initb(layout.data), 1);
  const CSnsFanData4ContourMapx& set = c.m_snsFanMeg;
  EXPECT_LE(set.m_pVtxBuf->m_nVtxUsed, set.m_pVtxBuf->m_nVtxCount);
  EXPECT_EQ(set.fan(0)->m_nNeighbor, 3);  // the limit without the centre
  INT64 end = 0;
  for (int i = 0; i < set.m_nFanFilled; ++i) end = set.fan(i)->m_llEndVtx;
  EXPECT_EQ(end, set.m_pVtxBuf->m_nVtxUsed);
}

TEST(SensorFans, RecordsAreRenewedForANewKindOrCountAndTheBufferForANewCapacity) {
  CSnsFanData4ContourMapx set;
  EXPECT_EQ(set.checkInitTriSnsVtx(2, nullptr, 4, false), 0);
  EXPECT_EQ(set.checkInitTriSnsVtx(0, nullptr, 0, false), 0);
  ASSERT_EQ(set.checkInitTriSnsVtx(0, nullptr, 4, false), 1);
  EXPECT_EQ(set.m_fans.GetSize(), 4);
  EXPECT_EQ(set.m_pVtxBuf->m_nVtxCount, 84);
  CMVBqv* buf = set.m_pVtxBuf;
  void* first = set.m_fans[0];
  ASSERT_EQ(set.checkInitTriSnsVtx(0, nullptr, 4, false), 1);
  EXPECT_EQ(set.m_fans[0], first);  // kept
  EXPECT_EQ(set.m_pVtxBuf, buf);
  ASSERT_EQ(set.checkInitTriSnsVtx(0, nullptr, 3, false), 1);
  EXPECT_EQ(set.m_fans.GetSize(), 3);
  EXPECT_EQ(set.m_pVtxBuf->m_nVtxCount, 63);
  ASSERT_EQ(set.checkInitTriSnsVtx(1, nullptr, 3, false), 1);
  EXPECT_EQ(set.m_iSnsType, 1);
  EXPECT_EQ(set.cleanTriSnsVtx(), 1);
  EXPECT_EQ(set.m_fans.GetSize(), 0);
  EXPECT_EQ(set.m_nFanAlloc, 0);
  EXPECT_NE(set.m_pVtxBuf, nullptr);  // the buffer stays
  set.m_nMaxMegFanVtx = 1;
  EXPECT_EQ(set.checkInitTriSnsVtx(0, nullptr, 3, false), 0);  // capacity 3
}

// ---- plain fans --------------------------------------------------------------------------------

TEST(SensorFans, PlainFansChainEachNeighbourToTheNearestRemaining) {
  // A line of sensors 0..4 at irregular spacing, seen from sensor 0: the chain runs outward.
  const std::vector<P3> xyz = anchored({{0, 0, 100}, {30, 0, 100}, {8, 0, 100}, {19, 0, 100}, {-12, 0, 100}});
  Layout layout(xyz);
  Control c(layout);
  c.m_dMaxMegFanDist = 200;
  ASSERT_EQ(c.triMegSnsFan01init(layout.data), 1);
  ASSERT_EQ(c.m_nTriMegSnsVtx, 7);
  const CSnsFanPlainRec& f = c.m_pTriMegSnsVtx[0];
  EXPECT_EQ(f.pNeighbor[0], 0);
  ASSERT_EQ(f.used, 5);  // the anchors lie beyond the fan distance
  const int chain[] = {0, 2, 3, 1, 4};  // 0 -> 8 -> 19 -> 30, then -12 the last left
  for (int j = 0; j < 5; ++j) EXPECT_EQ(f.pNeighbor[j], chain[j]) << j;
  EXPECT_EQ(f.used, int(f.pVtxBuf->m_nVtxUsed));
  for (int j = 2; j < f.used; ++j) {
    const float* prev = vertex(f.pVtxBuf, j - 1);
    const float dj = std::fabs(vertex(f.pVtxBuf, j)[0] - prev[0]);
    for (int m = j + 1; m < f.used; ++m) EXPECT_LE(dj, std::fabs(vertex(f.pVtxBuf, m)[0] - prev[0]));
  }
  for (int j = 0; j < f.used; ++j) EXPECT_FLOAT_EQ(vertex(f.pVtxBuf, j)[0], float(xyz[size_t(f.pNeighbor[j])][0]));

  // The array: count 0 refuses, an existing one of the same length is kept, renew remakes it.
  CSnsFanPlainRec* fans = c.m_pTriMegSnsVtx;
  EXPECT_EQ(c.initTriMegSnsVtx(0, false), 0);
  EXPECT_EQ(c.m_pTriMegSnsVtx, nullptr);
  ASSERT_EQ(c.initTriMegSnsVtx(5, false), 1);
  fans = c.m_pTriMegSnsVtx;
  EXPECT_EQ(c.initTriMegSnsVtx(5, false), 1);
  EXPECT_EQ(c.m_pTriMegSnsVtx, fans);
  EXPECT_EQ(c.initTriMegSnsVtx(5, true), 1);
  EXPECT_EQ(c.m_pTriMegSnsVtx[4].capacity, 5);
  EXPECT_EQ(c.m_pTriMegSnsVtx[4].pVtxBuf->m_nVtxCount, 5);
  EXPECT_EQ(c.cleanTriMegSnsVtx(), 1);
  EXPECT_EQ(c.m_nTriMegSnsVtx, 0);
}

// ---- hull surface ------------------------------------------------------------------------------

double dist(const float* a, const float* b) {
  return std::sqrt(double(a[0] - b[0]) * (a[0] - b[0]) + double(a[1] - b[1]) * (a[1] - b[1]) +
                   double(a[2] - b[2]) * (a[2] - b[2]));
}

double medianNearest(const std::vector<P3>& p) {
  std::vector<double> nn;
  for (size_t i = 0; i < p.size(); ++i) {
    double best = 1e300;
    for (size_t j = 0; j < p.size(); ++j)
      if (i != j)
        best = std::min(best, std::hypot(p[i][0] - p[j][0], p[i][1] - p[j][1], p[i][2] - p[j][2]));
    nn.push_back(best);
  }
  std::sort(nn.begin(), nn.end());
  return nn[nn.size() / 2];
}

TEST(SensorHull, EverySensorIsAVertexAndTheHelmetOpeningStaysOpen) {
  struct Case {
    const char* name;
    std::vector<P3> xyz;
    int kind;
    bool open;  // the layout leaves an opening: the surface has a rim
  } cases[] = {
      {"ctf144", layoutOf(k_ctf144, 144), 0, true},
      {"bti248", layoutOf(k_bti248, 248), 0, false},
      {"ctf144 as electrodes", layoutOf(k_ctf144, 144), 1, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Layout layout(k.xyz, {}, k.kind);
    Control c(layout);
    ASSERT_EQ(k.kind == 0 ? c.cnvxHullMegInit(layout.data) : c.cnvxHullEegInit(layout.data), 1);
    const CSnsCnvxHull4Cntmp& hull = k.kind == 0 ? c.m_cnvxHullMeg : c.m_cnvxHullEeg;
    ASSERT_NE(hull.m_pVtxBuf, nullptr);
    const INT64 n = hull.m_pVtxBuf->m_nVtxUsed;
    ASSERT_EQ(n, 3 * INT64(hull.m_pTris->size()));
    ASSERT_GT(n, 0);
    P3 mean{0, 0, 0};
    for (const P3& p : k.xyz)
      for (int a = 0; a < 3; ++a) mean[a] += p[a] / double(k.xyz.size());
    const double limit = 3 * medianNearest(k.xyz);
    std::set<int> sensors;
    std::map<std::pair<int, int>, int> edges;  // directed edge -> uses
    for (const Tri& t : *hull.m_pTris) {
      const int corner[3] = {t.a, t.b, t.c};
      for (int e = 0; e < 3; ++e) {
        sensors.insert((*hull.m_pPoints)[size_t(corner[e])].lr);
        ++edges[{corner[e], corner[(e + 1) % 3]}];
      }
    }
    EXPECT_EQ(sensors.size(), k.xyz.size());
    int rim = 0;
    for (const auto& [e, uses] : edges) {
      EXPECT_EQ(uses, 1) << "an edge used twice in one direction: faces folded over";
      rim += edges.count({e.second, e.first}) == 0;
    }
    if (k.open) {
      // A disk: one simple rim loop around the opening (no lid over it, no holes), and
      // faces = 2 V - 2 - rim edges.
      std::map<int, std::vector<int>> loop;
      for (const auto& [e, uses] : edges)
        if (!edges.count({e.second, e.first})) loop[e.first].push_back(e.second);
      ASSERT_FALSE(loop.empty());
      int steps = 0, at = loop.begin()->first;
      do {
        ASSERT_EQ(loop[at].size(), 1u) << "the rim touches itself at " << at;
        at = loop[at][0];
        ++steps;
      } while (at != loop.begin()->first && steps <= rim);
      EXPECT_EQ(steps, rim) << "more than one rim loop";
      EXPECT_GE(rim, 12);
      EXPECT_EQ(INT64(hull.m_pTris->size()), 2 * INT64(k.xyz.size()) - 2 - rim);
    }
    for (INT64 t = 0; t < n / 3; ++t) {
      const float* v[3] = {vertex(hull.m_pVtxBuf, 3 * t), vertex(hull.m_pVtxBuf, 3 * t + 1),
                           vertex(hull.m_pVtxBuf, 3 * t + 2)};
      for (int e = 0; e < 3; ++e) EXPECT_LE(dist(v[e], v[(e + 1) % 3]), limit) << "triangle " << t;
      // Outward: away from the layout's middle; the normal slot holds it with w 1.
      double out = 0;
      for (int a = 0; a < 3; ++a) out += v[0][4 + a] * ((v[0][a] + v[1][a] + v[2][a]) / 3 - mean[a]);
      EXPECT_GT(out, 0) << "triangle " << t;
      EXPECT_EQ(v[0][7], 1.0f);
      for (int a = 0; a < 3; ++a) EXPECT_EQ(v[a][8], c.m_fColorSurface[0]);  // colour by values off
    }
  }
}

// The EEG hull is made of measuring electrodes; with the all-channels switch the others (here a
// reference type, shown through the all-EEG switch) join it.
TEST(SensorHull, TheEegHullTakesMeasuringElectrodesUnlessAllChannelsAreAsked) {
  Layout layout(layoutOf(k_ctf144, 144), {}, 1);
  CMDTrialqv* trial = layout.data->getMDTrial(0);
  const std::set<int> others = {3, 40, 77, 120};
  for (int i : others) trial->getChannel(i)->setChannelType(301);
  for (int all : {0, 1}) {
    SCOPED_TRACE(all);
    Control c(layout);
    c.m_iAllEegChnl = 1;
    c.m_iAllMegChnl = all;
    ASSERT_EQ(c.cnvxHullEegInit(layout.data), 1);
    const CSnsCnvxHull4Cntmp& hull = c.m_cnvxHullEeg;
    ASSERT_NE(hull.m_pPoints, nullptr);
    std::set<int> channels;
    for (const R3& p : *hull.m_pPoints) channels.insert(p.lr);
    for (int i : others) EXPECT_EQ(channels.count(i), size_t(all)) << i;
    EXPECT_EQ(channels.count(0), 1u);
  }
}

TEST(SensorHull, FlatLayoutsAreTriangulatedInTheirPlane) {
  // A 4 x 4 grid of spacing 10 in the plane z = 50: 18 triangles covering 30 x 30.
  std::vector<P3> xyz;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) xyz.push_back({10.0 * i, 10.0 * j + 0.01 * i, 50});
  Layout layout(xyz);
  Control c(layout);
  ASSERT_EQ(c.cnvxHullMegInit(layout.data), 1);
  const CSnsCnvxHull4Cntmp& hull = c.m_cnvxHullMeg;
  ASSERT_EQ(hull.m_pTris->size(), 18u);
  double area = 0;
  for (INT64 t = 0; t < INT64(hull.m_pTris->size()); ++t) {
    const float* a = vertex(hull.m_pVtxBuf, 3 * t);
    const float* b = vertex(hull.m_pVtxBuf, 3 * t + 1);
    const float* d = vertex(hull.m_pVtxBuf, 3 * t + 2);
    const double cz = double(b[0] - a[0]) * (d[1] - a[1]) - double(b[1] - a[1]) * (d[0] - a[0]);
    EXPECT_GT(cz, 0);  // counter-clockwise seen along the normal
    area += cz / 2;
    EXPECT_FLOAT_EQ(a[6], 1.0f);  // the plane's normal, +z
  }
  EXPECT_NEAR(area, 900.0, 1e-3);
}

TEST(SensorHull, DegenerateInputsBuildNothing) {
  struct Case {
    const char* name;
    std::vector<P3> xyz;
  } cases[] = {
      {"three sensors", {{0, 0, 100}, {10, 0, 100}, {0, 10, 100}}},
      {"collinear", {{0, 0, 100}, {10, 0, 100}, {20, 0, 100}, {30, 0, 100}}},
      {"one position four times", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Layout layout(k.xyz);
    Control c(layout);
    EXPECT_EQ(c.cnvxHullMegInit(layout.data), 0);
    EXPECT_EQ(c.m_cnvxHullMeg.m_pVtxBuf, nullptr);
    EXPECT_EQ(c.cnvxHullMegDraw(layout.data), 0);
  }
}

TEST(SensorHull, TheHullRecordOwnsWhatItIsGivenAndReportsAMissingBuffer) {
  CSnsCnvxHull4Cntmp hull;
  EXPECT_EQ(hull.checkInitTriVtx(nullptr, nullptr, nullptr, true), 0);
  // No triangles: the lists are owned, but there is no buffer and no success.
  EXPECT_EQ(hull.checkInitTriVtx(new std::vector<R3>(4), new std::vector<Tri>, nullptr, true), 0);
  EXPECT_EQ(hull.m_pVtxBuf, nullptr);
  EXPECT_NE(hull.m_pPoints, nullptr);
  ASSERT_EQ(hull.checkInitTriVtx(new std::vector<R3>(4), new std::vector<Tri>(2), nullptr, true), 1);
  ASSERT_NE(hull.m_pVtxBuf, nullptr);
  EXPECT_EQ(hull.m_pVtxBuf->m_nVtxCount, 6);
  EXPECT_EQ(hull.m_pVtxBuf->getMVBStride(), 48);
  EXPECT_EQ(hull.check4update(nullptr), 0);
  EXPECT_EQ(hull.clean(), 1);
  EXPECT_EQ(hull.m_pPoints, nullptr);
  EXPECT_EQ(hull.m_llSelStart, -1);
}

TEST(SensorHull, VertexColoursAreTheSensorsValueColoursAndDuplicatesTakeTheFirst) {
  // A tetrahedron-like cap of five sensors; sensor 4 repeats sensor 0's position.
  const std::vector<P3> xyz = {{0, 0, 100}, {80, 0, 40}, {-40, 70, 40}, {-40, -70, 40}, {0, 0, 100}};
  Layout layout(xyz);
  CMDTrialqv* trial = layout.data->getMDTrial(0);
  for (int i = 0; i < 5; ++i) {
    double* s = trial->getChannel(i)->getDataWave();
    ASSERT_NE(s, nullptr);
    for (int k = 0; k < 8; ++k) s[k] = i == 4 ? -90.0 : 20.0 * (i + 1);
  }
  ASSERT_EQ(layout.data->setSelect(0, 7), 1);
  Control c(layout);
  c.m_iColorSurface = 1;
  ASSERT_EQ(c.cnvxHullMegInit(layout.data), 1);
  const CSnsCnvxHull4Cntmp& hull = c.m_cnvxHullMeg;
  ASSERT_EQ(hull.m_pPoints->size(), 4u);
  for (INT64 v = 0; v < hull.m_pVtxBuf->m_nVtxUsed; ++v) {
    const Tri& t = (*hull.m_pTris)[size_t(v / 3)];
    const int corner = v % 3 == 0 ? t.a : v % 3 == 1 ? t.b : t.c;
    const int channel = (*hull.m_pPoints)[size_t(corner)].lr;
    EXPECT_NE(channel, 4);
    DirectX::XMVECTOR want{};
    ASSERT_EQ(c.getD3DColor4ChnVStd(layout.data, trial, channel, &want), 1);
    DirectX::XMFLOAT4 w;
    DirectX::XMStoreFloat4(&w, want);
    const float* got = vertex(hull.m_pVtxBuf, v) + 8;
    EXPECT_EQ(got[0], w.x);
    EXPECT_EQ(got[1], w.y);
    EXPECT_EQ(got[2], w.z);
  }
  // A built hull always counts as changed, so the next draw recolours it; the selection update
  // passes it (on a valid selection) and needs the colour switch.
  EXPECT_EQ(hull.check4update(layout.data), 0);
  EXPECT_EQ(hull.m_llSelStart, 0);
  EXPECT_EQ(hull.m_llSelEnd, -1);
  EXPECT_EQ(c.cnvxHullMegSelectUpdate(), 1);
  const INT64 used = hull.m_pVtxBuf->m_nVtxUsed;
  EXPECT_EQ(c.checkSns3DRnd1(layout.data), 1);
  EXPECT_EQ(hull.m_pVtxBuf->m_nVtxUsed, used);  // checked, not changed
  c.m_iColorSurface = 0;
  EXPECT_EQ(c.cnvxHullMegSelectUpdate(), 0);

  // With the switch off, the next draw rebuilds the hull in the surface colour (and, without an
  // engine, draws nothing).
  EXPECT_EQ(c.cnvxHullMegDraw(layout.data), 0);
  ASSERT_NE(hull.m_pVtxBuf, nullptr);
  for (INT64 v = 0; v < hull.m_pVtxBuf->m_nVtxUsed; ++v)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(vertex(hull.m_pVtxBuf, v)[8 + k], c.m_fColorSurface[k]);

  // A colour that cannot be had ends the build with the message and no hull.
  testsupport::MessageBoxRecorder boxes;
  c.m_iColorSurface = 1;
  c.m_iSnsType = 2;
  EXPECT_EQ(c.cnvxHullMegInit(layout.data), 0);
  EXPECT_EQ(boxes.last(), CString("Initialize Triangle error!"));
  EXPECT_EQ(hull.m_pVtxBuf, nullptr);
  EXPECT_EQ(hull.m_pTris, nullptr);
}

// ---- field maps on the hull --------------------------------------------------------------------

// Every channel's samples set to its value; the whole record selected; the dataset's MEG standard
// range set.
void setValues(Layout& layout, const std::vector<double>& values, double minimum, double maximum) {
  CMDTrialqv* trial = layout.data->getMDTrial(0);
  for (size_t i = 0; i < values.size(); ++i) {
    double* s = trial->getChannel(int(i))->getDataWave();
    ASSERT_NE(s, nullptr);
    std::fill(s, s + 8, values[i]);
  }
  ASSERT_EQ(layout.data->setSelect(0, 7), 1);
  CSnsColourScale3D scale;
  ASSERT_TRUE(CStatD3DM01Basic::getColourScale3D(layout.data, 0, scale));
  scale.stdMin = minimum;
  scale.stdMax = maximum;
  ASSERT_TRUE(CStatD3DM01Basic::setColourScale3D(layout.data, 0, scale));
}

// The channel of each hull vertex.
int vertexChannel(const CSnsCnvxHull4Cntmp& hull, INT64 v) {
  const Tri& t = (*hull.m_pTris)[size_t(v / 3)];
  return (*hull.m_pPoints)[size_t(v % 3 == 0 ? t.a : v % 3 == 1 ? t.b : t.c)].lr;
}

TEST(SensorFieldMap, HullVertexColoursAreTheTableEntriesOfTheSensorsValues) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Value {
    double v;
    int entry;
    bool positive;
  };
  struct Scale {
    const char* what;
    double minimum, maximum;
    std::vector<Value> values;
  } scales[] = {
      {"range 10 to 20",
       10,
       20,
       {{10.0, 0, true},      // at the minimum
        {20.0, 510, true},    // at the maximum
        {25.0, 510, true},    // beyond: held at 510, never 511
        {15.0, 255, true},    // half way, the last red entry
        {15.02, 256, true},   // the first yellow-green entry
        {12.5, 127, true},    // truncated towards zero
        {-15.0, 255, false},  // negative: the blue table
        {-20.0, 510, false},
        {0.0, 0, false},      // zero takes the negative table, below the minimum: entry 0
        {5.0, 0, true},       // below the minimum
        {kNaN, 0, false},     // not a number: entry 0
        {kInf, 0, true}}},    // an infinite index counts as 0
      {"minimum = maximum",
       10,
       10,
       {{10.0, 0, true}, {10.001, 510, true}, {-10.001, 510, false}, {9.0, 0, true}, {kNaN, 0, false}}},
  };
  const std::vector<P3> xyz = layoutOf(k_bti248, 248);
  const CM3DIndex2Colorqv ramp;
  for (const Scale& scale : scales) {
    SCOPED_TRACE(scale.what);
    Layout layout(xyz);
    std::vector<double> values(xyz.size());
    for (size_t i = 0; i < values.size(); ++i) values[i] = scale.values[i % scale.values.size()].v;
    setValues(layout, values, scale.minimum, scale.maximum);
    Control c(layout);
    c.m_iColorSurface = 1;
    ASSERT_EQ(c.cnvxHullMegInit(layout.data), 1);
    const CSnsCnvxHull4Cntmp& hull = c.m_cnvxHullMeg;
    std::set<size_t> seen;
    for (INT64 v = 0; v < hull.m_pVtxBuf->m_nVtxUsed; ++v) {
      const int channel = vertexChannel(hull, v);
      const Value& want = scale.values[size_t(channel) % scale.values.size()];
      seen.insert(size_t(channel) % scale.values.size());
      const double* rgba = want.positive ? ramp.rgbaRedYellow[want.entry] : ramp.rgbaBlueCyan[want.entry];
      const float* got = vertex(hull.m_pVtxBuf, v) + 8;
      for (int k = 0; k < 3; ++k) ASSERT_EQ(got[k], float(rgba[k])) << "value " << want.v << " component " << k;
      ASSERT_EQ(got[3], 1.0f);
    }
    EXPECT_EQ(seen.size(), scale.values.size());
  }
}

// The standard-scale value (range 0 to the peak) of a vertex colour: the ramp entry it equals,
// at the middle of the entry's step, signed by its table. NaN when the colour is no entry.
double valueOfColour(const float* rgb, double peak) {
  const CM3DIndex2Colorqv ramp;
  for (int e = 0; e <= 510; ++e) {
    for (int side = 0; side < 2; ++side) {
      const double* t = side == 0 ? ramp.rgbaRedYellow[e] : ramp.rgbaBlueCyan[e];
      if (rgb[0] == float(t[0]) && rgb[1] == float(t[1]) && rgb[2] == float(t[2]))
        return (side == 0 ? 1 : -1) * (e + 0.5) * peak / 510;
    }
  }
  return std::numeric_limits<double>::quiet_NaN();
}

TEST(SensorFieldMap, ADipolesFieldBetweenTheSensorsFollowsMnesTopographicMap) {
  const std::vector<P3> xyz = layoutOf(k_bti248, 248);
  Layout layout(xyz);
  setValues(layout, std::vector<double>(std::begin(kField248), std::end(kField248)), 0.0, kFieldPeak);
  Control c(layout);
  c.m_iColorSurface = 1;
  ASSERT_EQ(c.cnvxHullMegInit(layout.data), 1);
  const CSnsCnvxHull4Cntmp& hull = c.m_cnvxHullMeg;

  // The surface's value at each triangle's centroid: the mean of its corners' values, read back
  // from the vertex colours.
  std::map<std::array<int, 3>, double> drawn;
  for (INT64 t = 0; t < hull.m_pVtxBuf->m_nVtxUsed / 3; ++t) {
    std::array<int, 3> corners{};
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
      corners[size_t(k)] = vertexChannel(hull, 3 * t + k);
      const double v = valueOfColour(vertex(hull.m_pVtxBuf, 3 * t + k) + 8, kFieldPeak);
      ASSERT_TRUE(std::isfinite(v)) << "vertex " << 3 * t + k << " is no ramp entry";
      EXPECT_NEAR(v, kField248[corners[size_t(k)]], kFieldPeak / 510) << "channel " << corners[size_t(k)];
      sum += v;
    }
    std::sort(corners.begin(), corners.end());
    drawn[corners] = sum / 3;
  }
  ASSERT_EQ(drawn.size(), std::size(kFieldMapPoints)) << "not the surface the goldens were made on";

  struct Fit {
    const char* interpolation;
    double FieldMapPoint::*expected;
  } fits[] = {{"Clough-Tocher", &FieldMapPoint::cubic}, {"linear", &FieldMapPoint::linear}};
  for (const Fit& fit : fits) {
    SCOPED_TRACE(fit.interpolation);
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0, se = 0;
    const double n = double(std::size(kFieldMapPoints));
    for (const FieldMapPoint& p : kFieldMapPoints) {
      const auto found = drawn.find({p.a, p.b, p.c});
      ASSERT_NE(found, drawn.end()) << "triangle " << p.a << " " << p.b << " " << p.c << " is not drawn";
      const double x = found->second, y = p.*fit.expected;
      sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y, se += (x - y) * (x - y);
    }
    const double r = (n * sxy - sx * sy) / std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy));
    const double rms = std::sqrt(se / n) / kFieldPeak;
    std::printf("field map against MNE's %s map: %zu triangles, r %.5f, rms %.2f%% of the peak\n",
                fit.interpolation, std::size(kFieldMapPoints), r, 100 * rms);
    EXPECT_GE(r, 0.995);
    EXPECT_LE(rms, 0.03);
  }
}

}  // namespace
