#include "dsp/filters/Remezm.h"

#include "dsp/filters/tests/RemezChecks.h"
#include "dsp/filters/tests/RemezGoldens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using remezgold::kRemezCaseCount;
using remezgold::kRemezCases;
using remezgold::RemezCase;

const RemezCase& findCase(const std::string& name) {
  for (size_t i = 0; i < kRemezCaseCount; ++i)
    if (name == kRemezCases[i].name) return kRemezCases[i];
  ADD_FAILURE() << "no case " << name;
  return kRemezCases[0];
}

void fill(Filter_Remez& s, const RemezCase& c) {
  s.enabled = 1;
  s.filterType = c.type;
  s.numBands = c.numBands;
  for (int i = 0; i < 2 * c.numBands; ++i) s.bandEdges[i] = c.edges[i];
  for (int b = 0; b < c.numBands; ++b) {
    s.bandDesired[b] = c.desired[b];
    s.bandWeights[b] = c.weights[b];
  }
  s.gridDensity = 16;
  s.requestedTaps = c.numTaps;
}

// SciPy's Hilbert transformer is the negative of the standard one that the engine designs.
std::vector<double> expectedTaps(const RemezCase& c) {
  std::vector<double> e(c.taps, c.taps + c.numTaps);
  if (c.type == 3)
    for (double& v : e) v = -v;
  return e;
}

TEST(RemezEngineM, SlotDesignsMatchSciPy) {
  CRemezmqv m;
  EXPECT_EQ(m.makeAllCoef(), 0);
  std::vector<int> used;
  for (size_t i = 0; i < kRemezCaseCount && used.size() < 90; ++i) {
    if (kRemezCases[i].numTaps % 2 == 0) continue;
    fill(m.slots[used.size() * 7 % 90], kRemezCases[i]);
    used.push_back(static_cast<int>(i));
  }
  ASSERT_EQ(m.makeAllCoef(), static_cast<int>(used.size()));
  for (size_t u = 0; u < used.size(); ++u) {
    const RemezCase& c = kRemezCases[used[u]];
    const Filter_Remez& s = m.slots[u * 7 % 90];
    ASSERT_EQ(s.numTaps, c.numTaps) << c.name;
    const std::vector<double> e = expectedTaps(c);
    EXPECT_LE(remezcheck::largestDifference(s.coefficients, e.data(), c.numTaps),
              1e-3 * remezcheck::largestMagnitude(c.taps, c.numTaps))
        << c.name;
    const double theirs = remezcheck::peakWeightedError(c.taps, c.numTaps, c);
    EXPECT_NEAR(remezcheck::peakWeightedError(s.coefficients, c.numTaps, c), theirs, 0.01 * theirs) << c.name;
  }
}

TEST(RemezEngineM, OddLengthsAndTheCallersEdges) {
  CRemezmqv m;
  fill(m.slots[0], findCase("low pass 31"));
  m.slots[0].requestedTaps = 7;
  fill(m.slots[1], findCase("low pass 31"));
  m.slots[1].requestedTaps = 8;
  fill(m.slots[2], findCase("hilbert 31"));
  m.slots[2].bandEdges[0] = 0;  // an antisymmetric design cannot use frequency 0
  ASSERT_EQ(m.makeAllCoef(), 3);
  EXPECT_EQ(m.slots[0].numTaps, 7);
  EXPECT_EQ(m.slots[0].designTaps, 7);
  EXPECT_EQ(m.slots[1].numTaps, 9);
  // The grid starts one step above 0, and the slot's edge is raised there: r = 15 for 31 taps.
  EXPECT_DOUBLE_EQ(m.slots[2].bandEdges[0], 0.5 / (15 * 16));
  EXPECT_EQ(m.slots[1].bandEdges[0], 0);  // a symmetric design keeps its edge
  EXPECT_EQ(m.gridDensity, 16);
  // The middle tap of an odd antisymmetric design is 0.
  EXPECT_EQ(m.slots[2].coefficients[15], 0);
}

TEST(RemezEngineM, TheTwoEntriesAgree) {
  const RemezCase& c = findCase("band pass 81");
  CRemezmqv m;
  double bands[6], des[3], pairs[6], w[3];
  std::copy(c.edges, c.edges + 6, bands);
  for (int b = 0; b < 3; ++b) {
    des[b] = pairs[2 * b] = pairs[2 * b + 1] = c.desired[b];
    w[b] = c.weights[b];
  }
  std::vector<double> one(81), two(81);
  ASSERT_EQ(m.remez01(one.data(), 81, 3, bands, des, w, 1), 1);
  ASSERT_EQ(m.remez02(two.data(), 81, 3, bands, pairs, w, 1, 16), 1);
  EXPECT_LE(remezcheck::largestDifference(one.data(), two.data(), 81), 1e-14);
  EXPECT_LE(remezcheck::largestDifference(one.data(), c.taps, 81), 1e-10);
  // A response rising linearly over a band (from 0.2 to 1 over the pass band of a low pass).
  double lp[] = {0, 0.2, 0.25, 0.5}, ramp[] = {0.2, 1, 0, 0}, lw[] = {1, 1};
  std::vector<double> h(61);
  ASSERT_EQ(m.remez02(h.data(), 61, 2, lp, ramp, lw, 1, 16), 1);
  for (double f : {0.0, 0.1, 0.2}) {
    double re = 0, im = 0;
    for (int k = 0; k < 61; ++k) {
      re += h[k] * std::cos(2 * M_PI * f * k);
      im += h[k] * std::sin(2 * M_PI * f * k);
    }
    EXPECT_NEAR(std::hypot(re, im), 0.2 + 0.8 * f / 0.2, 0.01) << f;
  }
}

TEST(RemezEngineM, ConvergenceIsReportedHonestly) {
  // Converged in the first iteration: success.
  const RemezCase& quick = findCase("converges at once");
  CRemezmqv m;
  fill(m.slots[0], quick);
  ASSERT_EQ(m.makeAllCoef(), 1);
  EXPECT_LE(remezcheck::largestDifference(m.slots[0].coefficients, quick.taps, 5), 1e-12);

  // Stopped at the iteration limit: failure, the slot keeps no taps.
  const RemezCase& c = findCase("band stop 101");
  CRemezmqv limited;
  limited.maxIterations = 1;
  fill(limited.slots[3], c);
  EXPECT_EQ(limited.makeAllCoef(), 0);
  EXPECT_EQ(limited.slots[3].coefficients, nullptr);
  EXPECT_EQ(limited.slots[3].numTaps, 0);
  std::vector<double> x(300, 1.0), y(300, 5.0);
  EXPECT_EQ(limited.filter(x.data(), y.data(), 300), 0);
  EXPECT_EQ(y[0], 5.0);
  double bands[6], pairs[6], w[3];
  std::copy(c.edges, c.edges + 6, bands);
  for (int b = 0; b < 3; ++b) {
    pairs[2 * b] = pairs[2 * b + 1] = c.desired[b];
    w[b] = c.weights[b];
  }
  std::vector<double> h(101, 7.0);
  EXPECT_EQ(limited.remez02(h.data(), 101, 3, bands, pairs, w, 1, 16), 0);
  EXPECT_NE(h[50], 7.0);  // the taps of the last extremal set are still written
}

TEST(RemezEngineM, SearchCountsTheExtrema) {
  // r = 2 wants 3 extremals. Four alternating extrema: the smaller of the two ends goes (the
  // first on a tie).
  int ext[3], found[8];
  double firstSmaller[] = {0.5, -2, 3, -1};
  EXPECT_EQ(CRemezm01::search01(2, ext, found, 4, firstSmaller), 1);
  EXPECT_EQ(std::vector<int>(ext, ext + 3), (std::vector<int>{1, 2, 3}));
  double lastSmaller[] = {1.5, -2, 3, -1};
  EXPECT_EQ(CRemezm01::search02(2, ext, 4, lastSmaller), 1);
  EXPECT_EQ(std::vector<int>(ext, ext + 3), (std::vector<int>{0, 1, 2}));
  double tie[] = {1, -2, 3, -1};
  EXPECT_EQ(CRemezm01::search01(2, ext, found, 4, tie), 1);
  EXPECT_EQ(ext[0], 1);
  // Seven extrema: more than 2r for the bounded search, thinned by the other.
  double many[] = {1, -2, 3, -0.5, 2, -1.5, 0.7};
  EXPECT_EQ(CRemezm01::search02(2, ext, 7, many), -3);
  EXPECT_EQ(CRemezm01::search01(2, ext, found, 7, many), 1);
  EXPECT_EQ(std::vector<int>(ext, ext + 3), (std::vector<int>{2, 5, 6}));
  // One extremum: too few, for both (no extremals left over from an earlier pass).
  double flat[] = {0, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(CRemezm01::search01(2, ext, found, 7, flat), -2);
  EXPECT_EQ(CRemezm01::search02(2, ext, 7, flat), -2);
  // Two neighbours of the same sign stop the scan; the smallest seen up to there goes.
  double same[] = {2, -1, 0.5, 0.1, 0.3, -3, 4};
  int e4[4];
  EXPECT_EQ(CRemezm01::search01(3, e4, found, 7, same), 1);
  EXPECT_EQ(std::vector<int>(e4, e4 + 4), (std::vector<int>{1, 2, 5, 6}));

  int done[] = {0, 2, 4};
  double level[] = {1, 0, -1.00005, 0, 1};
  EXPECT_TRUE(CRemezm01::isDone(2, done, level));
  level[4] = 1.01;
  EXPECT_FALSE(CRemezm01::isDone(2, done, level));
}

TEST(RemezEngineM, ParksMcClellanWeighting) {
  double grid[] = {0.1, 0.2, 0.3}, W[3], D[3];
  auto reset = [&] {
    for (int i = 0; i < 3; ++i) W[i] = D[i] = 1;
  };
  reset();
  CRemezm02::setPMdw(3, grid, W, D, 31, 1, 1);
  EXPECT_EQ(D[1], 1);
  EXPECT_EQ(W[1], 1);
  reset();
  CRemezm02::setPMdw(3, grid, W, D, 32, 1, 1);
  EXPECT_DOUBLE_EQ(D[1], 1 / std::cos(M_PI * 0.2));
  EXPECT_DOUBLE_EQ(W[1], std::cos(M_PI * 0.2));
  reset();
  CRemezm02::setPMdw(3, grid, W, D, 31, 0, 3);
  EXPECT_DOUBLE_EQ(W[2], std::sin(2 * M_PI * 0.3));
  reset();
  CRemezm02::setPMdw(3, grid, W, D, 32, 0, 2);  // differentiator: slope times f, weight over f
  EXPECT_DOUBLE_EQ(D[0], 0.1 / std::sin(M_PI * 0.1));
  EXPECT_DOUBLE_EQ(W[0], std::sin(M_PI * 0.1) / 0.1);
}

TEST(RemezEngineM, OctaveStyleChecks) {
  CRemezmqv m;
  double edges[] = {0, 0.2, 0.3, 1}, resp[] = {1, 1, 0, 0};
  EXPECT_EQ(m.remez_OctaveInterface(2, 2, edges, resp), 0);  // three taps
  EXPECT_EQ(m.remez_OctaveInterface(30, 0, edges, resp), 0);
  EXPECT_EQ(m.remez_OctaveInterface(30, 2, edges, resp), 1);
  EXPECT_EQ(edges[3], 1);  // nothing changed
  double down[] = {0, 0.3, 0.2, 1};
  EXPECT_EQ(m.remez_OctaveInterface(30, 2, down, resp), 0);
  double high[] = {0, 1.2, 1.3, 1.4};
  EXPECT_EQ(m.remez_OctaveInterface(30, 2, high, resp), 0);
  double negative[] = {-0.1, 0.2, 0.3, 1};
  EXPECT_EQ(m.remez_OctaveInterface(30, 2, negative, resp), 0);
  EXPECT_EQ(m.remez_OctaveInterface02(0, 0, nullptr, nullptr), 1);
  EXPECT_EQ(m.pre_remez(0, 2, 16, 1, edges), nullptr);
}

TEST(RemezEngineM, CopiesKeepSettingsButNotWork) {
  CRemezmqv m;
  m.maxIterations = 12;
  fill(m.slots[0], findCase("low pass 31"));
  ASSERT_EQ(m.makeAllCoef(), 1);
  EXPECT_NE(m.workData.denseGrid, nullptr);  // the last design's arrays stay
  CRemezmqv copy(m);
  EXPECT_EQ(copy.maxIterations, 12);
  EXPECT_EQ(copy.workData.denseGrid, nullptr);
  EXPECT_NE(copy.slots[0].coefficients, m.slots[0].coefficients);
  EXPECT_EQ(copy.slots[0].coefficients[3], m.slots[0].coefficients[3]);
}

}  // namespace
