// The cross-channel topography control without drawing: the links of the selected block against
// NumPy goldens (records iterated, each channel pair once), the patch fans and their colours,
// the colour autofit, the keys, the texts and the messages of a paint without data.
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/StatTopoMapSpctmCxC3D.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/tests/TopoFixture.h"
#include "render3d/meg_spectrum_show_3d_d3d/StatContourMapSpctm3D.h"
#include "render3d/d3d_11/MVB.h"
#include "afxui/WndClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

#include "render3d/meg_spectrum_show_3d_cc_d3d/tests/data/CxcTopoLinks.inc"

using topotest::Position;
using topotest::TopoData;

// The golden table's values (scripts/cxc_topo_link_goldens.py).
double linkValue(INT64 a, INT64 b, INT64 t, INT64 f) {
  // Both terms are integer remainders moved to centre on zero, so the first lies in -0.9..0.9 and
  // the second in -0.2..0.2. Swapping a and b changes the result: at t = f = 0 the pair (0, 1)
  // gives 0.6 - 0.2 = 0.4 but (1, 0) gives 0 - 0.2 = -0.2. A link's mean therefore shows which
  // record it was taken from.
  return double((3 * a + 5 * b + a * b) % 7 - 3) * 0.3 + double((7 * t + 2 * f) % 5 - 2) * 0.1;
}

std::vector<Position> ring(int n, double radius) {
  std::vector<Position> p;
  // Even steps round a circle in the plane z = 50, starting at (radius, 0, 50).
  for (int i = 0; i < n; ++i)
    p.push_back({radius * std::cos(2 * M_PI * i / n), radius * std::sin(2 * M_PI * i / n), 50.0});
  return p;
}

std::vector<INT64> goldenRows() { return std::vector<INT64>(std::begin(kLinkRows), std::end(kLinkRows)); }

// Joins a renderer and a control to the same dataset list. Only addresses are handed over, so the
// TopoData must outlive this object.
struct Topo {
  explicit Topo(TopoData& d) {
    rnd.setDrawMEGData(&d.list);
    rnd.m_dColorLow = 0;
    rnd.m_dColorHigh = 1;
    control.setCbfGetMEGData(&d.list);
    control.renderer = &rnd;
  }
  // Declared before the control, so it is destroyed after the control that points to it.
  CMEGSpctmCxC3DRndqv rnd;
  CStatTopoMapSpctmCxC3Dqv control;
};

void expectLinks(const std::vector<CxcTopoLink>& got, const GoldenLinkCase& c) {
  // A failed ASSERT leaves only this helper, not the calling test; here it keeps the loop from
  // indexing past the end of got.
  ASSERT_EQ(int(got.size()), c.count);
  for (int k = 0; k < c.count; ++k) {
    const GoldenLink& w = c.links[k];
    EXPECT_EQ(got[size_t(k)].row, w.row) << k;
    EXPECT_EQ(got[size_t(k)].column, w.column) << k;
    EXPECT_EQ(got[size_t(k)].firstChannel, w.first) << k;
    EXPECT_EQ(got[size_t(k)].secondChannel, w.second) << k;
    // The indices must match exactly, while the mean is a floating-point average and gets a
    // tolerance.
    EXPECT_NEAR(got[size_t(k)].mean, w.mean, 1e-12) << k;
  }
}

TEST(CxcTopoLinks, EachChannelPairOnceAgainstTheGoldens) {
  TopoData d(ring(kLinkCols, 80), goldenRows(), kLinkT, kLinkF, linkValue);
  // TopoData writes the same values into all three parts, so one golden case has to hold for parts
  // 0, 1 and 2 alike.
  for (const GoldenLinkCase& c : kLinkCases)
    for (int part : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "block " << c.t0 << ".." << c.t1 << " x " << c.f0 << ".." << c.f1
                                      << " threshold " << c.threshold << " cap " << c.maxLinks << " part " << part);
      expectLinks(findCxcTopoLinks(*d.cc, part, c.t0, c.t1, c.f0, c.f1, c.threshold, c.maxLinks), c);
    }
}

TEST(CxcTopoLinks, TheControlLinksTheSelectedBlock) {
  TopoData d(ring(kLinkCols, 80), goldenRows(), kLinkT, kLinkF, linkValue);
  Topo topo(d);
  CStatTopoMapSpctmCxC3Dqv& c = topo.control;
  for (const GoldenLinkCase& g : kLinkCases) {
    // The ends of a block are inclusive, so the last usable indices are kLinkT - 1 and kLinkF - 1.
    if (g.t1 >= kLinkT || g.f1 >= kLinkF) continue;  // the selection stays inside the spectrum
    SCOPED_TRACE(testing::Message() << "block " << g.t0 << ".." << g.t1 << " x " << g.f0 << ".." << g.f1);
    d.cc->setTrialSpctmSelectTime(g.t0, g.t1);
    d.cc->setTrialSpctmSelectFreq(g.f0, g.f1);
    c.linkThreshold = g.threshold;
    c.maxLinks = g.maxLinks;
    // One control serves all the cases in turn, so each call has to replace the links and the
    // count of the case before; links merely added would fail the size check in expectLinks.
    EXPECT_EQ(c.drawCxcLinks(true), 1);
    expectLinks(c.m_lastLinks, g);
    EXPECT_EQ(c.linkCount, g.count);
    // The link text warns once the cap is reached.
    EXPECT_EQ(c.linkTextColour(), g.count == g.maxLinks ? c.warnColor : c.textColor);
  }
  // Patch mode draws no links.
  c.showLinks = 0;
  // The count left by the last case must go back to zero even though nothing is drawn.
  EXPECT_EQ(c.drawCxcLinks(true), 0);
  EXPECT_EQ(c.linkCount, 0);
}

TEST(CxcTopoLinks, EdgeCases) {
  TopoData d(ring(kLinkCols, 80), goldenRows(), kLinkT, kLinkF, linkValue);
  // No cap, no block.
  EXPECT_TRUE(findCxcTopoLinks(*d.cc, 0, 0, 8, 0, 6, 0.0, 0).empty());
  // With inclusive ends, 5..4 holds no time point.
  EXPECT_TRUE(findCxcTopoLinks(*d.cc, 0, 5, 4, 0, 6, 0.0, 200).empty());
  EXPECT_TRUE(findCxcTopoLinks(*d.cc, 0, 20, 30, 0, 6, 0.0, 200).empty());  // wholly past the grid
  EXPECT_TRUE(findCxcTopoLinks(*d.cc, 7, 0, 8, 0, 6, 0.0, 200).empty());   // no such part
  // A pair whose mean is not a number is no link, even at threshold 0.
  const std::vector<CxcTopoLink> all = findCxcTopoLinks(*d.cc, 0, 0, 0, 0, 0, 0.0, 200);
  ASSERT_EQ(all.size(), 15u);
  // The block 0..0 x 0..0 is a single cell, so the mean is that cell's value and one NaN spoils
  // exactly one link.
  d.cc->spctmCC[all[2].row][all[2].column].buffer(0)[0][0] = std::numeric_limits<double>::quiet_NaN();
  const std::vector<CxcTopoLink> rest = findCxcTopoLinks(*d.cc, 0, 0, 0, 0, 0, 0.0, 200);
  // One link fewer, not the same number: no other record of the same two channels may step in for
  // the spoilt one.
  ASSERT_EQ(rest.size(), 14u);
  for (const CxcTopoLink& l : rest) EXPECT_FALSE(l.row == all[2].row && l.column == all[2].column);
}

TEST(CxcTopoLinks, AMissingSensorEndsTheDrawing) {
  // Channel 3 has no sensor: the links before the first one with it are drawn, then it stops.
  std::vector<Position> sensors = ring(kLinkCols, 80);
  // TopoData turns a NaN x into a channel without a SQUID coil; the other two coordinates are then
  // not used.
  sensors[3][0] = std::nan("");
  TopoData d(sensors, goldenRows(), kLinkT, kLinkF, linkValue);
  Topo topo(d);
  ASSERT_EQ(topo.control.channelSensor(3), nullptr);
  d.cc->setTrialSpctmSelectTime(0, 0);
  d.cc->setTrialSpctmSelectFreq(0, 0);
  topo.control.linkThreshold = 0;
  // The 0 reports that drawing broke off, although the links drawn up to that point stay in
  // m_lastLinks and linkCount.
  EXPECT_EQ(topo.control.drawCxcLinks(true), 0);
  const std::vector<CxcTopoLink> all = findCxcTopoLinks(*d.cc, 0, 0, 0, 0, 0, 0.0, 200);
  // findCxcTopoLinks lists pairs whether or not their sensors exist, so the expected number is
  // found by counting up to the first link that touches channel 3.
  size_t before = 0;
  while (before < all.size() && all[before].firstChannel != 3 && all[before].secondChannel != 3) ++before;
  // The break has to fall inside the list. With 0 or all links before it, stopping there would
  // look the same as drawing nothing or drawing everything.
  ASSERT_GT(before, 0u);
  ASSERT_LT(before, all.size());
  EXPECT_EQ(topo.control.m_lastLinks.size(), before);
  EXPECT_EQ(topo.control.linkCount, int64_t(before));
}

// Five sensors: 0-3 on a small square (side 30), 4 far away with no neighbour in the radius 50.
const std::vector<Position> kPatchSensors = {{0, 0, 50}, {30, 0, 50}, {30, 30, 50}, {0, 30, 50}, {300, 0, 50}};

// Linear in t and f, so a window's mean equals the value at the window's centre. For the reference
// channel 2 and t = f, columns 0 to 4 give -0.3, 0, 0.3, 0.6 and 0.9.
double patchValue(INT64 a, INT64 b, INT64 t, INT64 f) { return 0.15 * double(a + 2 * b) - 0.6 + 0.01 * double(t - f); }

class TopoPatches : public ::testing::Test {
 protected:
  void SetUp() override {
    c.m_iShowSurface = 1;
    c.m_iColorSurface = 1;
    // The square's diagonal is about 42.4, so its four corners all reach each other, while sensor
    // 4 is 270 from the nearest corner.
    c.m_dMaxMegFanDist = 50;
    c.showLinks = 0;
    c.patchTimeWidth = 3;
    c.patchFreqHeight = 2;
    d.cc->actSns = 1;  // the reference row pairs channel 2
  }
  // The renderer's window colour of record (reference, column).
  std::array<float, 4> colourOf(INT64 column) {
    DirectX::XMFLOAT4 w{};
    // The 3 and 2 added below repeat patchTimeWidth and patchFreqHeight from SetUp; a change of
    // the window size has to be made in both places.
    const int64_t t = topo.rnd.m_nSelectTime, f = topo.rnd.m_nSelectFreq;
    EXPECT_EQ(topo.rnd.drawSpctmContourmapStd(t, f, t + 3, f + 2, d.cc->getSnsActCC(1, column), 0, 0, nullptr, &w), 1);
    return {w.x, w.y, w.z, 1.0f};
  }
  void expectFanColours() {
    for (int i = 0; i < c.m_nTriMegSnsVtx; ++i) {
      const CSnsFanPlainRec& fan = c.m_pTriMegSnsVtx[i];
      // A vertex is 12 floats: the position starts at 0, the z of the normal is at 6 and the
      // colour fills 8 to 11.
      const auto* v = static_cast<const float*>(fan.pVtxBuf->getBufPtr());
      for (int k = 0; k < fan.used; ++k) {
        const std::array<float, 4> want = colourOf(fan.pNeighbor[k]);
        // Compared without a tolerance, because the fan has to carry the very colour the renderer
        // returns for that pair.
        for (int j = 0; j < 4; ++j) EXPECT_EQ(v[12 * k + 8 + j], want[size_t(j)]) << "fan " << i << " vertex " << k;
      }
    }
  }
  // The order of these three members matters: topo takes the address of d's list and c refers into
  // topo, and members are initialised in the order of declaration.
  TopoData d{kPatchSensors, {0, 2, 4}, 12, 10, patchValue};
  Topo topo{d};
  CStatTopoMapSpctmCxC3Dqv& c = topo.control;
};

TEST_F(TopoPatches, FansReachTheSensorsWithinTheRadiusInTheirPairsColours) {
  d.cc->spctmCC[1][3].selected = false;  // column 3 is not shown
  ASSERT_EQ(c.buildCxcPatches(), 1);
  EXPECT_EQ(c.patchesBuilt, 1);
  ASSERT_EQ(c.m_nTriMegSnsVtx, 5);
  // Sets, because only the centre has a fixed place in a fan; its neighbours may come in any
  // order.
  const std::vector<std::set<int>> neighbours = {{1, 2}, {0, 2}, {0, 1}, {}, {}};
  for (int i = 0; i < 5; ++i) {
    const CSnsFanPlainRec& fan = c.m_pTriMegSnsVtx[i];
    if (i == 3) {
      // A hidden column loses its own fan entirely and is also missing from the fans of 0, 1 and
      // 2, unlike sensor 4, which is shown and keeps its centre vertex.
      EXPECT_EQ(fan.used, 0);
      continue;
    }
    ASSERT_EQ(fan.used, 1 + int(neighbours[size_t(i)].size())) << i;  // sensor 4: one vertex
    EXPECT_EQ(fan.pNeighbor[0], i);
    EXPECT_EQ(std::set<int>(fan.pNeighbor + 1, fan.pNeighbor + fan.used), neighbours[size_t(i)]) << i;
    const auto* v = static_cast<const float*>(fan.pVtxBuf->getBufPtr());
    for (int k = 0; k < fan.used; ++k) {
      const Position& p = kPatchSensors[size_t(fan.pNeighbor[k])];
      for (int j = 0; j < 3; ++j) EXPECT_FLOAT_EQ(v[12 * k + j], float(p[size_t(j)]));
      // Sensor 0 at (0, 0, 50) gets a normal z of 1, sensor 4 at (300, 0, 50) one of 50 / 304.1 =
      // 0.164.
      const double len = std::hypot(p[0], p[1], p[2]);
      EXPECT_NEAR(v[12 * k + 6], p[2] / len, 1e-6);  // the normal is the position's direction
    }
  }
  expectFanColours();
  // A moved window recolours the same fans.
  topo.rnd.m_nSelectTime = 7;
  topo.rnd.m_nSelectFreq = 5;
  ASSERT_EQ(c.recolourCxcPatches(), 1);
  expectFanColours();
  // The surface colour stands in when the surface is not coloured by value.
  c.m_iColorSurface = 0;
  ASSERT_EQ(c.recolourCxcPatches(), 1);
  const auto* v = static_cast<const float*>(c.m_pTriMegSnsVtx[0].pVtxBuf->getBufPtr());
  for (int j = 0; j < 4; ++j) EXPECT_EQ(v[8 + j], c.m_fColorSurface[j]);
  c.m_iShowSurface = 0;
  // With the surface hidden there is nothing to recolour, and the call says so with 0.
  EXPECT_EQ(c.recolourCxcPatches(), 0);
}

TEST_F(TopoPatches, ARebuildTakesTheCurrentRadius) {
  ASSERT_EQ(c.buildCxcPatches(), 1);
  EXPECT_EQ(c.m_pTriMegSnsVtx[4].used, 1);
  // The radius now exceeds the longest distance, about 301.5 between sensors 3 and 4, so each fan
  // has to take in all five sensors.
  c.m_dMaxMegFanDist = 1000;
  ASSERT_EQ(c.buildCxcPatches(), 1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(c.m_pTriMegSnsVtx[i].used, 5) << i;
  expectFanColours();
}

TEST_F(TopoPatches, AutofitTakesTheWindowMeansOfTheReferenceRow) {
  EXPECT_EQ(c.autofitColour(), 0);  // no fans yet
  ASSERT_EQ(c.buildCxcPatches(), 1);
  // Takes out the pair with the largest mean, 0.915, so the upper limit must come from column 3
  // instead.
  d.cc->spctmCC[1][4].selected = false;
  // The window's end points count as well: width 3 from time 2 covers 2, 3, 4 and 5 with centre
  // 3.5, and height 2 from frequency 1 covers 1, 2 and 3 with centre 2.
  topo.rnd.m_nSelectTime = 2;
  topo.rnd.m_nSelectFreq = 1;
  ASSERT_EQ(c.autofitColour(), 1);
  // Window means of pairs (2, b) over t 2..5 x f 1..3: 0.15 (2 + 2b) - 0.6 + 0.01 (3.5 - 2).
  double low = 1e9, high = 0;
  for (int b = 0; b < 4; ++b) {
    const double m = std::fabs(0.15 * (2 + 2 * b) - 0.6 + 0.01 * 1.5);
    low = std::min(low, m), high = std::max(high, m);
  }
  // Columns 0 to 3 give 0.285, 0.015, 0.315 and 0.615 as absolute means, so the range is 0.015 to
  // 0.615 and the threshold 0.03075.
  EXPECT_NEAR(topo.rnd.m_dColorLow, low, 1e-12);
  EXPECT_NEAR(topo.rnd.m_dColorHigh, high, 1e-12);
  EXPECT_NEAR(topo.rnd.m_dFibThreshold, high / 20, 1e-12);
  // No selected pair: 0 to 0.
  for (int b = 0; b < 5; ++b) d.cc->spctmCC[1][b].selected = false;
  ASSERT_EQ(c.autofitColour(), 1);
  EXPECT_EQ(topo.rnd.m_dColorLow, 0.0);
  EXPECT_EQ(topo.rnd.m_dColorHigh, 0.0);
  // Fans of another count.
  ASSERT_EQ(c.initTriMegSnsVtx(3, true), 1);
  // Three fans no longer match the five columns of the table, so the fit is refused.
  EXPECT_EQ(c.autofitColour(), 0);
}

TEST_F(TopoPatches, ArrowKeysStepTheSelectionInsideTheSpectrum) {
  c.m_iMouseMode = kSpctmMoveMouseMode;
  c.stepX = 5;
  c.stepY = 4;
  const struct {
    UINT key;
    int64_t time, freq;
  } steps[] = {{VK_RIGHT, 5, 0}, {VK_RIGHT, 10, 0}, {VK_RIGHT, 11, 0}, {VK_UP, 11, 4},
               {VK_UP, 11, 8},   {VK_UP, 11, 9},    {VK_LEFT, 6, 9},   {VK_DOWN, 6, 5}, {VK_LEFT, 1, 5},
               {VK_LEFT, 0, 5},  {VK_DOWN, 0, 1},   {VK_DOWN, 0, 0}};
  // The steps add up, starting from (0, 0). A step past an edge stops on the edge: time 10 + 5
  // ends at 11 of 12 points, frequency 8 + 4 at 9 of 10, and 1 - 5 at 0.
  for (const auto& s : steps) {
    MSG m{};
    m.message = WM_KEYDOWN;
    m.wParam = s.key;
    EXPECT_EQ(c.preTranslateTopoKey(&m), 1);
    EXPECT_EQ(topo.rnd.m_nSelectTime, s.time);
    EXPECT_EQ(topo.rnd.m_nSelectFreq, s.freq);
  }
  // A time window without cross spectra passes every key on.
  c.timeWindow = 2;
  ASSERT_EQ(c.windowData(), nullptr);
  for (UINT key : {UINT(VK_ESCAPE), UINT(VK_RETURN), UINT(VK_TAB), UINT(VK_RIGHT)}) {
    MSG m{};
    m.message = WM_KEYDOWN;
    m.wParam = key;
    EXPECT_EQ(c.preTranslateTopoKey(&m), 0) << key;
  }
}

TEST_F(TopoPatches, Texts) {
  topo.rnd.m_nSelectTime = 4;
  topo.rnd.m_nSelectFreq = 6;
  // Rows by columns, then the grid, then the window as start and start plus size: 4 + 3 = 7 and 6
  // + 2 = 8.
  EXPECT_EQ(c.patchSpanText(d.cc), CString("Sns:3x5 Spctm:12x10 Time:4->7; Freq:6->8"));
  d.cc->name = "Coh";
  c.maxLinks = 200;
  c.linkCount = 17;
  // The cap comes before the arrow and the number of links found after it.
  EXPECT_EQ(c.linkCountText(d.cc), CString("Coh; Link:200->17"));
  EXPECT_EQ(c.rotationText(), CString("Wrt(0.0,0.0,0.0;0.0,0.0,0.0) "));
}

TEST(TopoPaint, MessagesInsteadOfAFrame) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), CString("view").GetString(), WS_POPUP, 0, 0, 120, 100, nullptr,
                              0));
  parent.ShowWindow(SW_SHOW);
  CStatTopoMapSpctmCxC3Dqv control;
  ASSERT_TRUE(control.Create(CString("").GetString(), WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 80), &parent, 1000));
  CArrayMEDataSetqv empty;
  control.setCbfGetMEGData(&empty);
  EXPECT_EQ(control.paintFrame(nullptr), 0);
  EXPECT_EQ(control.m_strPaintMessage, CString("No MEG data"));
  // A paint without data must return before the 3D engine is created.
  EXPECT_EQ(control.m_pM3D, nullptr);
  TopoData d(kPatchSensors, {0}, 4, 4, patchValue);
  control.setCbfGetMEGData(&d.list);
  // The data is complete here; the processing flag alone has to hold the paint back.
  d.data->setProcessing(1);
  EXPECT_EQ(control.paintFrame(nullptr), 0);
  EXPECT_EQ(control.m_strPaintMessage, CString("MEG data processing in progress..."));
  EXPECT_EQ(control.m_pM3D, nullptr);
  d.data->setProcessing(0);
}

}  // namespace
