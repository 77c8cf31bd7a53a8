/*
 * Checks the Remez design engine from whole designs down to its small numeric helpers. Reference
 * cases are copied into engine slots, makeAllCoef designs the enabled ones and returns how many
 * succeeded, and the slots' taps are then compared with SciPy's or tested for symmetry and gain.
 * The helpers are called directly on small inputs whose results can be worked out by hand; their
 * arrays count from 1, so element 0 is a filler.
 */
#include "dsp/filters/Remezk.h"

#include "dsp/filters/FilterDiagnostics.h"
#include "dsp/filters/tests/RemezChecks.h"
#include "dsp/filters/tests/RemezGoldens.h"
#include "testsupport/Mutate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace {

using remezgold::kRemezCaseCount;
using remezgold::kRemezCases;
using remezgold::RemezCase;

// ADD_FAILURE records the failure but does not stop the test, so a valid case still has to be
// returned for the reference.
const RemezCase& findCase(const std::string& name) {
  for (size_t i = 0; i < kRemezCaseCount; ++i)
    if (name == kRemezCases[i].name) return kRemezCases[i];
  ADD_FAILURE() << "no case " << name;
  return kRemezCases[0];
}

// Each band takes two edges, hence 2 * numBands of them. Tests that want a variation change single
// fields after this call, since it overwrites them.
void fill(Filter_Remez& s, const RemezCase& c) {
  s.enabled = 1;
  s.filterType = c.type;
  s.numBands = c.numBands;
  for (int i = 0; i < 2 * c.numBands; ++i) s.bandEdges[i] = c.edges[i];
  for (int b = 0; b < c.numBands; ++b) {
    s.bandDesired[b] = c.desired[b];
    s.bandWeights[b] = c.weights[b];
  }
  // The same density as in the reference designs; another grid would move the extremal frequencies
  // and with them the taps.
  s.gridDensity = 16;
  s.requestedTaps = c.numTaps;
}

TEST(RemezEngineK, SlotDesignsMatchSciPy) {
  for (size_t i = 0; i < kRemezCaseCount; ++i) {
    const RemezCase& c = kRemezCases[i];
    // The engine raises an even length to the next odd one (8 becomes 9), so an even reference has
    // no design of equal length to compare with.
    if (c.numTaps % 2 == 0) continue;
    CRemezkqv k;
    // A slot in the middle, with the earlier ones left unused, shows that the maker does not stop
    // at the first empty slot.
    fill(k.slots[11], c);
    ASSERT_EQ(k.makeAllCoef(), 1) << c.name;
    const Filter_Remez& s = k.slots[11];
    ASSERT_EQ(s.numTaps, c.numTaps);
    EXPECT_EQ(k.workGridDensity, 16);
    // SciPy's Hilbert transformer is the negative of the standard one designed here.
    std::vector<double> e(c.taps, c.taps + c.numTaps);
    if (c.type == 3)
      for (double& v : e) v = -v;
    EXPECT_LE(remezcheck::largestDifference(s.coefficients, e.data(), c.numTaps),
              1e-3 * remezcheck::largestMagnitude(c.taps, c.numTaps))
        << c.name;
    // The taps may differ slightly, but the minimax error that the design is meant to reach has to
    // lie within 1 percent of the reference's.
    const double theirs = remezcheck::peakWeightedError(c.taps, c.numTaps, c);
    EXPECT_NEAR(remezcheck::peakWeightedError(s.coefficients, c.numTaps, c), theirs, 0.01 * theirs) << c.name;
  }
}

// One design works in its stack and the engine's shared exchange arrays: no heap at all, and a
// second design on the same arrays gives the same taps.
TEST(RemezEngineK, ADesignTakesNoHeapMemory) {
  const RemezCase& c = findCase("low pass 31");
  CRemezkqv k;
  // remezPM is called without the maker here, so the grid density that makeAllCoef would leave in
  // this field is set by hand.
  k.workGridDensity = 16;
  // All vectors are allocated before the inner block, so that the counter in it sees nothing but
  // the design itself.
  std::vector<double> edges(c.edges, c.edges + 2 * c.numBands), desired(c.desired, c.desired + c.numBands),
      weights(c.weights, c.weights + c.numBands), h(c.numTaps), again(c.numTaps);
  {
    testsupport::LargestAllocation largest;
    ASSERT_EQ(k.remezPM(h.data(), c.numTaps, c.numBands, edges.data(), desired.data(), weights.data(), c.type), 1);
    EXPECT_EQ(largest.bytes(), 0u);
  }
  CRemezkqv other;
  other.workGridDensity = 16;
  ASSERT_EQ(other.remezPM(again.data(), c.numTaps, c.numBands, edges.data(), desired.data(), weights.data(), c.type),
            1);
  // Compared bit for bit: whatever the first design left in the shared arrays must not influence
  // the second.
  EXPECT_EQ(h, again);
  EXPECT_LE(remezcheck::largestDifference(h.data(), c.taps, c.numTaps), 1e-3 * remezcheck::largestMagnitude(c.taps, c.numTaps));
}

TEST(RemezEngineK, ShapesOfTheResponse) {
  CRemezkqv k;
  fill(k.slots[0], findCase("low pass 31"));
  k.slots[0].requestedTaps = 9;
  fill(k.slots[1], findCase("low pass 31"));
  k.slots[1].requestedTaps = 8;  // one more: 9
  fill(k.slots[2], findCase("hilbert 31"));
  ASSERT_EQ(k.makeAllCoef(), 3);
  const double* h = k.slots[0].coefficients;
  ASSERT_EQ(k.slots[0].numTaps, 9);
  EXPECT_EQ(k.slots[1].numTaps, 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(h[i], h[8 - i]);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(k.slots[1].coefficients[i], h[i]);
  const double* g = k.slots[2].coefficients;
  // Tap 15 is the middle of 31; antisymmetry makes it its own negative, so it must be exactly 0.
  EXPECT_EQ(g[15], 0);
  for (int i = 0; i < 31; ++i) EXPECT_EQ(g[i], -g[30 - i]);
  // Gain 1 in the pass band through the maker's filter.
  std::vector<double> x(200, 3.0), y(200);
  CRemezkqv one;
  fill(one.slots[0], findCase("low pass 40 Hz at 1 kHz, 201"));
  ASSERT_EQ(one.makeAllCoef(), 1);
  ASSERT_EQ(one.filter(x.data(), y.data(), 200), 1);
  // Around sample 100, 201 centred taps span samples 0 to 200, as much of the record as they can
  // cover; the tolerance leaves room for ripple and for the edge.
  EXPECT_NEAR(y[100], 3.0, 0.04);
}

TEST(RemezEngineK, SmallFunctions) {
  // Band 1 has value 2 and weight 3. At f = 0.25 the differentiator (last argument 2) gives 2 *
  // 0.25 = 0.5 and 3 / 0.25 = 12.
  double fx[] = {0, 2, 0.00005}, wtx[] = {0, 3, 4};
  EXPECT_EQ(CRemezk::eff(0.25, fx, 1, 1), 2);
  EXPECT_EQ(CRemezk::eff(0.25, fx, 1, 2), 0.5);
  EXPECT_EQ(CRemezk::wate(0.25, fx, wtx, 1, 1), 3);
  EXPECT_EQ(CRemezk::wate(0.25, fx, wtx, 1, 2), 12);
  EXPECT_EQ(CRemezk::wate(0.25, fx, wtx, 2, 2), 4);  // slope below 0.0001: plain weight
  double x[] = {0, 0.9, 0.1, -0.5, -0.95};
  // The value must not depend on m. For node 2 the product is -1.6 * 1.2 * 2.1 = -4.032, and the
  // function returns its reciprocal.
  for (int m : {1, 2, 3}) {
    double expect = 1;
    for (int j = 1; j <= 4; ++j)
      if (j != 2) expect *= 2 * (x[2] - x[j]);
    EXPECT_NEAR(CRemezk::dKNM(2, 4, m, x), 1 / expect, 1e-12) << m;
  }
  // gee reproduces the cubic through four nodes.
  double grid[] = {0, 0.3, 0.05, 0.12, 0.2, 0.4};
  double xn[5], ad[5], y[5];
  auto cubic = [](double v) { return 1 - v + 0.5 * v * v * v; };
  for (int j = 1; j <= 4; ++j) {
    xn[j] = std::cos(2 * M_PI * grid[j + 1]);
    y[j] = cubic(xn[j]);
  }
  // A loop of its own, because each weight uses all four nodes and so needs xn filled first.
  for (int j = 1; j <= 4; ++j) ad[j] = CRemezk::dKNM(j, 4, 1, xn);
  EXPECT_NEAR(CRemezk::gee(1, 4, grid, xn, y, ad), cubic(std::cos(2 * M_PI * 0.3)), 1e-12);
  // Grid point 2 is node 1. The barycentric formula would divide by zero there, so the stored
  // value has to come back unchanged.
  EXPECT_EQ(CRemezk::gee(2, 4, grid, xn, y, ad), y[1]);  // on a node
}

TEST(RemezEngineK, GridAndStart) {
  // One band 0 ... 0.5 at density 4 for 4 functions: delf 1/32, points 0, 1/32, ..., 0.5.
  double edge[] = {0, 0, 0.5}, fx[] = {0, 1}, wtx[] = {0, 1};
  std::vector<double> grid(40), des(40), wt(40);
  EXPECT_EQ(CRemezk02::setupGrdWt(4, 4, 1, edge, fx, wtx, grid.data(), des.data(), wt.data(), 0, 1, 1), 17);
  // Counting from 1, the 17th point is the last: grid[1] is 0 and grid[17] is 16 / 32.
  EXPECT_EQ(grid[17], 0.5);
  EXPECT_EQ(grid[2], 1.0 / 32);
  // An even symmetric length cannot use 0.5: the last point goes.
  EXPECT_EQ(CRemezk02::setupGrdWt(4, 4, 1, edge, fx, wtx, grid.data(), des.data(), wt.data(), 0, 0, 1), 16);
  // An antisymmetric design starts at delf.
  CRemezk02::setupGrdWt(4, 4, 1, edge, fx, wtx, grid.data(), des.data(), wt.data(), 1, 1, 3);
  EXPECT_EQ(grid[1], 1.0 / 32);
  // A differentiator wants the slope times the frequency, weighed by its inverse.
  CRemezk02::setupGrdWt(4, 4, 1, edge, fx, wtx, grid.data(), des.data(), wt.data(), 1, 1, 2);
  // The grid starts at 1/32 here, so point 3 lies at 3/32.
  EXPECT_EQ(des[3], 3.0 / 32);
  EXPECT_EQ(wt[3], 32.0 / 3);
  int iext[8];
  // Four functions need five extremals, spread evenly over 17 points: the step is 16 / 4 = 4.
  CRemezk02::initExt(17, 4, iext);
  EXPECT_EQ(std::vector<int>(iext + 1, iext + 6), (std::vector<int>{1, 5, 9, 13, 17}));
}

TEST(RemezEngineK, TransformOfPowerOfTwoPoints) {
  // fft takes the exponent m, not the length, and works in place on x[1] to x[n].
  const int m = 4, n = 16;
  std::vector<complex_ri> x(n + 1);
  std::vector<std::complex<double>> in(n);
  for (int i = 0; i < n; ++i) in[i] = {std::sin(1.3 * i) + 0.2 * i, std::cos(0.7 * i * i)};
  for (int i = 0; i < n; ++i) x[i + 1] = {in[i].real(), in[i].imag()};
  CRemezk03::fft(m, x.data(), 0);
  for (int k = 0; k < n; ++k) {
    std::complex<double> s = 0;
    // The direct sum fixes the convention: a positive exponent and no division by n.
    for (int j = 0; j < n; ++j) s += in[j] * std::polar(1.0, 2 * M_PI * j * k / n);
    EXPECT_NEAR(x[k + 1].re, s.real(), 1e-12) << k;
    EXPECT_NEAR(x[k + 1].im, s.imag(), 1e-12) << k;
  }
}

TEST(RemezEngineK, ResponseListingGoesToTheDiagnosticSink) {
  std::vector<double> half(101, 0.0);
  half[100] = 1;  // a pure delay of 99 samples in 199... taps: the middle one
  std::vector<complex_ri> buffer(4098);
  std::string text;
  // The sink is shared by the whole program and this one refers to the local text, so the previous
  // sink is put back as soon as the call is done.
  FilterDiagnosticSink previous = setFilterDiagnosticSink([&](const std::string& t) { text += t; });
  const double limit = CRemezk03::dofft(half.data(), 100, 200, 0, 0, 1000, buffer.data(), 0);
  setFilterDiagnosticSink(previous);
  int lines = 0;
  for (char ch : text) lines += ch == '\n';
  EXPECT_EQ(lines, 129 + 2);  // 129 frequencies, an empty line and the asterisks
  EXPECT_NE(text.find("\n************************************************************\n"), std::string::npos);
  EXPECT_EQ(text.substr(0, 15), "      0.0000Hz ");
  EXPECT_EQ(limit, -1000);  // a zero of the response: -999 dB
  text.clear();
  previous = setFilterDiagnosticSink([&](const std::string& t) { text += t; });
  std::vector<double> small(26, 0.1);
  CRemezk03::dofft(small.data(), 25, 50, 0, 0, 1, buffer.data(), 0);
  setFilterDiagnosticSink(previous);
  lines = 0;
  for (char ch : text) lines += ch == '\n';
  EXPECT_EQ(lines, 65 + 2);
  EXPECT_EQ(text.substr(0, 15), "      0.0000   ");  // no unit at rate 1
  // Without a sink of the caller's the listing goes to the standard output.
  testing::internal::CaptureStdout();
  // The same arguments as in the call before, so the captured output must equal the text that the
  // sink collected.
  CRemezk03::dofft(small.data(), 25, 50, 0, 0, 1, buffer.data(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), text);
}

// Gives each of five slots one fault of its own, then expects the maker to count no success and to
// leave every one of them without taps.
TEST(RemezEngineK, LimitsAndBadInputsAreRefused) {
  CRemezkqv k;
  fill(k.slots[0], findCase("low pass 31"));
  k.slots[0].requestedTaps = 4097;  // 2049 functions
  fill(k.slots[1], findCase("low pass 31"));
  // At a sampling rate of 1 the highest usable frequency is 0.5.
  k.slots[1].bandEdges[1] = 0.6;
  fill(k.slots[2], findCase("low pass 31"));
  k.slots[2].bandWeights[1] = 0;
  fill(k.slots[3], findCase("low pass 31"));
  k.slots[3].gridDensity = 0;
  // A grid of one point per function is too coarse for the exchange to settle.
  fill(k.slots[4], findCase("low pass 31"));
  // A transition of 0.01 with 101 taps makes 51 functions, which need 52 extremals from a grid of
  // about one point per function.
  const double edges[] = {0, 0.1, 0.11, 0.5};
  std::copy(edges, edges + 4, k.slots[4].bandEdges);
  k.slots[4].requestedTaps = 101;
  k.slots[4].gridDensity = 1;
  EXPECT_EQ(k.makeAllCoef(), 0);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(k.slots[i].coefficients, nullptr) << i;
    EXPECT_EQ(k.slots[i].numTaps, 0) << i;
  }
}

}  // namespace
