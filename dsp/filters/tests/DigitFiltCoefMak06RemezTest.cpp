/*
 * Checks an equiripple FIR designer against reference taps, direct evaluation of responses and
 * hand-worked numbers. Each filter is described in a slot: fill() enters a reference case,
 * makeAllCoef() designs the enabled slots and returns how many succeeded, and filter() runs the
 * data through the designed slots in index order. The remez00, remez01 and remez02 entries design
 * into the caller's arrays instead, after the input checks. Further tests cover the helpers for
 * grid size, transition width and order search, as well as failed designs and copying.
 */
#include "dsp/filters/DigitFiltCoefMak06Remez07.h"

#include "dsp/filters/FirCentred.h"
#include "dsp/filters/tests/RemezChecks.h"
#include "dsp/filters/tests/RemezGoldens.h"
#include "dsp/filters/tests/ZeroPhaseGoldens.h"
#include "testsupport/AllocFailure.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using remezgold::kRemezCaseCount;
using remezgold::kRemezCases;
using remezgold::RemezCase;

// The using declarations make three members of a base class callable from the tests; nothing is
// overridden.
class Maker : public CDigitFiltCoefMak06Remezqv {
 public:
  using CDigitFiltCoefMak06Remez07::checkBuffer;
  using CDigitFiltCoefMak06Remez07::computeCoef;
  using CDigitFiltCoefMak06Remez07::filtRmzBkwd;
};

const RemezCase& findCase(const std::string& name) {
  for (size_t i = 0; i < kRemezCaseCount; ++i)
    if (name == kRemezCases[i].name) return kRemezCases[i];
  // Records a failure without stopping, so a reference must still be returned: the first case
  // stands in for the missing one.
  ADD_FAILURE() << "no case " << name;
  return kRemezCases[0];
}

// The maker's own exchange reads a start and an end value per band and calls a
// differentiator type 10.
void fill(Filter_Remez& s, const RemezCase& c) {
  s.enabled = 1;
  // Reference types 1 and 2 become 1 and 10; anything else becomes 3, the Hilbert transformer.
  s.filterType = c.type == 1 ? 1 : (c.type == 2 ? 10 : 3);
  s.numBands = c.numBands;
  for (int i = 0; i < 2 * c.numBands; ++i) s.bandEdges[i] = c.edges[i];
  for (int b = 0; b < c.numBands; ++b) {
    // The reference has one desired value per band. Writing it as both start and end value makes
    // the band flat.
    s.bandDesired[2 * b] = s.bandDesired[2 * b + 1] = c.desired[b];
    s.bandWeights[b] = c.weights[b];
  }
  s.gridDensity = 16;
  // Only the request is set here. makeAllCoef() derives designTaps from it, so tests that call the
  // search directly must set designTaps themselves.
  s.requestedTaps = c.numTaps;
}

TEST(RemezMaker, FreshMakerDesignsAndFiltersNothing) {
  Maker m;
  EXPECT_EQ(m.harmonicCount, 3);
  EXPECT_EQ(m.workTolerance, 1e-8);
  for (const Filter_Remez& s : m.slots) {
    ASSERT_EQ(s.enabled, 0);
    ASSERT_EQ(s.methodCode, 3);
    ASSERT_EQ(s.bandKind, -1);
    ASSERT_EQ(s.filterType, 1);
    ASSERT_EQ(s.coefficients, nullptr);
  }
  // The result is the number of slots designed, not a success flag; with all slots disabled it is
  // 0.
  EXPECT_EQ(m.makeAllCoef(), 0);
  double in[4] = {1, 2, 3, 4}, out[4] = {9, 9, 9, 9};
  // Likewise the number of slots applied. With none, the output is not written and keeps its 9s.
  EXPECT_EQ(m.filter(in, out, 4), 0);
  EXPECT_EQ(out[0], 9);
  EXPECT_EQ(m.getFilterCoefficients(-1), nullptr);
  // Valid indices are 0 to 89; both neighbours of that range give null.
  EXPECT_EQ(m.getFilterCoefficients(90), nullptr);
  EXPECT_EQ(m.getFilterCoefficients(89), &m.slots[89]);
  EXPECT_EQ(m.getFilterRemez(), &m.slots[0]);
  EXPECT_EQ(m.getFreqResp(), &m.freqResp);
  m.initFiltRange4SmplRateRmz(1000);
  // At 1000 Hz the allowed frequencies stay 0.1 clear of 0 and of half the rate.
  EXPECT_DOUBLE_EQ(m.freqMin, 0.1);
  EXPECT_DOUBLE_EQ(m.freqMax, 499.9);
  EXPECT_DOUBLE_EQ(m.widthMin, 0.5);
  EXPECT_DOUBLE_EQ(m.widthMax, 500);
}

TEST(RemezMaker, InputChecks) {
  struct Case {
    INT64 taps, bands, density;
    double edges[4];
    double desired[2], weights[2];
    // The check returns the number of taps when the inputs are usable and 0 when they are refused.
    // It corrects some values in place, so the expected values afterwards are listed too.
    INT64 result, densityAfter;
    double desiredAfter[2], weightsAfter[2];
    std::vector<std::string> messages;
  } cases[] = {
      {3, 2, 16, {0, 0.1, 0.2, 0.5}, {1, 0}, {1, 1}, 0, 16, {1, 0}, {1, 1},
       {"remez: number of taps must be an integer greater than 3"}},
      {31, 0, 16, {0, 0.1, 0.2, 0.5}, {1, 0}, {1, 1}, 0, 16, {1, 0}, {1, 1},
       {"remez: must have an even number of band edges"}},
      {31, 2, 10, {0, 0.1, 0.2, 0.5}, {1, 0}, {1, 1}, 31, 16, {1, 0}, {1, 1},
       {"remez: griddensity is too low; must be greater than 16"}},
      {31, 2, 400, {0, 0.1, 0.2, 0.5}, {1, 0}, {1, 1}, 31, 320, {1, 0}, {1, 1}, {}},
      {31, 2, 16, {0, 0.2, 0.1, 0.5}, {1, 0}, {1, 1}, 0, 16, {1, 0}, {1, 1},
       {"The frequency values must be ascending!!"}},
      // Edges are cycles per sample: above half the rate the grid would fold back.
      {31, 2, 16, {0, 0.1, 0.2, 0.6}, {1, 0}, {1, 1}, 0, 16, {1, 0}, {1, 1},
       {"Band edges must be in the range [0,0.5]"}},
      {31, 2, 16, {-0.1, 0.1, 0.2, 0.5}, {1, 0}, {1, 1}, 0, 16, {1, 0}, {1, 1},
       {"Band edges must be in the range [0,0.5]"}},
      {31, 2, 16, {0, 0.1, 0.2, 0.5}, {1.5, -2}, {0, 1000}, 31, 16, {1, 0}, {1, 800},
       {"Weights must all be > 0\n", "Weights must all be > 0\n"}},
  };
  // Not const, because the check writes to density, desired and weights. Density is held to 16 to
  // 320, desired values to 0 to 1; a weight of 0 becomes 1 and one of 1000 becomes 800.
  for (Case& c : cases) {
    testsupport::MessageBoxRecorder rec;
    EXPECT_EQ(CDigitFiltCoefMak06Remez00::checkCorrectRemezInputs(c.taps, c.bands, c.density, c.edges, c.desired,
                                                                  c.weights),
              c.result);
    EXPECT_EQ(c.density, c.densityAfter);
    // Must stop the test on a mismatch, since the loop below indexes the recorded texts by the
    // expected count.
    ASSERT_EQ(rec.count(), c.messages.size());
    for (size_t i = 0; i < c.messages.size(); ++i) EXPECT_EQ(rec.texts()[i], CString(c.messages[i].c_str()));
    // After a refusal the arrays are not compared, as only a usable result gives them a meaning.
    if (c.result) {
      EXPECT_EQ(c.desired[0], c.desiredAfter[0]);
      EXPECT_EQ(c.desired[1], c.desiredAfter[1]);
      EXPECT_EQ(c.weights[0], c.weightsAfter[0]);
      EXPECT_EQ(c.weights[1], c.weightsAfter[1]);
    }
  }
}

TEST(RemezMaker, SmallOperations) {
  double edges[] = {0, 0.1, 0.15, 0.5};
  // (0.1 + 0.35) x 2 x 16 x 16 = 230.4, + 0.5, up.
  EXPECT_EQ(CDigitFiltCoefMak06Remez::getGridSize01(16, 16, 1, 2, edges), 231);
  // For type 3 the same bands give one point less, 230.
  EXPECT_EQ(CDigitFiltCoefMak06Remez::getGridSize01(16, 16, 3, 2, edges), 230);
  // 31 taps have (31 + 1) / 2 = 16 cosine terms, times the density of 16.
  EXPECT_EQ(CDigitFiltCoefMak06Remez::getGridSize02(31, 16), 256);
  // Half the pass-band loss of 1 dB, (1 - 0.89125) / 2 = 0.05437, over the stop-band amplitude of
  // 60 dB, 0.001.
  EXPECT_NEAR(CDigitFiltCoefMak06Remez::getRippleRatio(1, 60), (1 - std::pow(10, -0.05)) * 0.5 / 1e-3, 1e-12);
  EXPECT_NEAR(CDigitFiltCoefMak06Remez::getRippleRatio(1, 60), 54.37, 0.01);
  int ints[] = {0, 3, -1};
  // Zero passes as positive here; only the -1, which the longer count takes in, fails.
  EXPECT_EQ(CDigitFiltCoefMak06Remez00::checkIndexPositive(2, ints), 1);
  EXPECT_EQ(CDigitFiltCoefMak06Remez00::checkIndexPositive(3, ints), 0);
  double v[] = {0.3, NAN, 0.0};
  // NaN counts as not zero, so only the exact 0.0 in third place fails.
  EXPECT_EQ(CDigitFiltCoefMak06Remez00::checkNoneZero(2, v), 1);
  EXPECT_EQ(CDigitFiltCoefMak06Remez00::checkNoneZero(3, v), 0);
  double f[] = {0.3, 0.2, 0.4};
  EXPECT_EQ(CDigitFiltCoefMak06Remez00::prclMinVec(f, 3), 0.2);
  EXPECT_EQ(CDigitFiltCoefMak06Remez00::prclMaxVec(f, 3), 0.4);
  // An empty vector gives fixed values, 1.0 as minimum and 0.0 as maximum, without reading the
  // array.
  EXPECT_EQ(CDigitFiltCoefMak06Remez00::prclMinVec(f, 0), 1.0);
  EXPECT_EQ(CDigitFiltCoefMak06Remez00::prclMaxVec(f, 0), 0.0);
  EXPECT_EQ(CDigitFiltCoefMak06Remez00::prclIncrease(f, 2), 0);
  EXPECT_EQ(CDigitFiltCoefMak06Remez00::prclIncrease(f + 1, 2), 1);
  Maker m;
  EXPECT_DOUBLE_EQ(m.getGaindBs(1, 10), 20);
}

TEST(RemezMaker, TransitionFitsBetweenTheEdges) {
  Maker m;
  testsupport::MessageBoxRecorder rec;
  // The arguments are transition, low edge and high edge. 0.3 - 0.3 would lie below the low edge,
  // so the width shrinks in steps of 0.0001 to 0.1999, leaving 0.1001.
  const double t = m.ckCorrectTrnUp(0.3, 0.1, 0.3);
  EXPECT_GT(0.3 - t, 0.1);
  // One step more would reach the low edge, so the result is the widest that fits. The 1e-12
  // absorbs rounding.
  EXPECT_LE(0.3 - (t + 0.0001), 0.1 + 1e-12);
  EXPECT_NEAR(t, 0.1999, 1e-9);
  EXPECT_EQ(m.ckCorrectTrnDn(0.05, 0.1, 0.3), 0.05);  // fits already
  EXPECT_EQ(rec.count(), 0u);
  // Without a usable band or transition the result is the smallest step, 0.0001, together with a
  // message.
  EXPECT_EQ(m.ckCorrectTrnUp(0.3, 0.2, 0.2), 0.0001);
  EXPECT_EQ(rec.last(), CString("frequncy high edge must be larger than the low edge!"));
  EXPECT_EQ(m.ckCorrectTrnDn(0, 0.1, 0.2), 0.0001);
  EXPECT_EQ(rec.last(), CString("transition frequncy must be large than 0!"));
  // A band narrower than the step: no step lands on a positive width, half the band instead.
  EXPECT_NEAR(m.ckCorrectTrnUp(0.30005, 0.1, 0.10004), 0.00002, 1e-15);
  // A huge width is fitted at once, not stepped down.
  EXPECT_NEAR(m.ckCorrectTrnUp(1e9, 0.1, 0.3), 0.2, 0.0001);
}

// The designs of the maker's own exchange agree with SciPy. SciPy's Hilbert transformer turns
// a cosine into minus the sine; the standard one, which the maker designs, into the sine.
TEST(RemezMaker, SlotDesignsMatchSciPy) {
  for (size_t i = 0; i < kRemezCaseCount; ++i) {
    const RemezCase& c = kRemezCases[i];
    if (c.numTaps % 2 == 0) continue;  // slots design odd lengths
    Maker m;
    // Any slot can be used; the others stay disabled, which is why the count below is 1.
    fill(m.slots[7], c);
    ASSERT_EQ(m.makeAllCoef(), 1) << c.name;
    const Filter_Remez& s = m.slots[7];
    ASSERT_EQ(s.numTaps, c.numTaps);
    ASSERT_EQ(s.designTaps, c.numTaps);
    std::vector<double> expected(c.taps, c.taps + c.numTaps);
    if (c.type == 3)
      for (double& v : expected) v = -v;
    // The bound is relative to the largest tap, because taps near 0 would make a relative
    // comparison of each one meaningless.
    const double scale = remezcheck::largestMagnitude(c.taps, c.numTaps);
    EXPECT_LE(remezcheck::largestDifference(s.coefficients, expected.data(), c.numTaps), 1e-3 * scale) << c.name;
    // The peak weighted error is what the exchange minimises. Agreement within 1 % shows that both
    // designs reach the same optimum, beyond having similar taps.
    const double ours = remezcheck::peakWeightedError(s.coefficients, c.numTaps, c);
    const double theirs = remezcheck::peakWeightedError(c.taps, c.numTaps, c);
    EXPECT_NEAR(ours, theirs, 0.01 * theirs) << c.name;
  }
}

TEST(RemezMaker, AntisymmetricSigns) {
  // Applied to a cosine, the Hilbert transformer gives the sine and the differentiator the
  // derivative, whether designed through a slot or the checked entry.
  const INT64 n = 600;
  const double f = 0.1;
  std::vector<double> x(n), y(n);
  for (INT64 i = 0; i < n; ++i) x[i] = std::cos(2 * M_PI * f * i);
  for (const char* name : {"hilbert 31", "differentiator 31"}) {
    const RemezCase& c = findCase(name);
    Maker m;
    fill(m.slots[0], c);
    ASSERT_EQ(m.makeAllCoef(), 1);
    // The entry takes writable arrays and may correct them, so it gets copies and not the
    // reference data. The desired array holds a start and an end value for the single band.
    double viaEntry[31], edges[2] = {c.edges[0], c.edges[1]}, desired[2] = {1, 1}, weights[1] = {1};
    ASSERT_EQ(m.remez00(viaEntry, 31, 1, edges, desired, weights, m.slots[0].filterType, 16), 1);
    for (int k = 0; k < 31; ++k) EXPECT_NEAR(viaEntry[k], m.slots[0].coefficients[k], 1e-12) << name;
    ASSERT_EQ(m.filter(x.data(), y.data(), n), 1);
    // The differentiator's slope is per cycle per sample: f (-sin) for the cosine's -2 pi f sin.
    const double gain = c.type == 2 ? -f : 1.0;
    // The ends of the record are left out: the 31 taps reach 15 samples to each side and would
    // meet the extended signal there.
    for (INT64 i = 100; i < 500; ++i) ASSERT_NEAR(y[i], gain * std::sin(2 * M_PI * f * i), 0.01) << name << " " << i;
  }
}

TEST(RemezMaker, EvenRequestsGetOneTapMore) {
  Maker m;
  const RemezCase& c = findCase("low pass 31");
  fill(m.slots[0], c);
  fill(m.slots[1], c);
  m.slots[0].requestedTaps = 30;
  m.slots[1].requestedTaps = 31;
  // The length is made odd during the design: 30 becomes 31, while 31 stays.
  ASSERT_EQ(m.makeAllCoef(), 2);
  EXPECT_EQ(m.slots[0].numTaps, 31);
  EXPECT_EQ(m.slots[0].designTaps, 31);
  EXPECT_EQ(m.slots[1].numTaps, 31);
  // An odd high pass passes half the sampling rate.
  Maker hp;
  fill(hp.slots[1], findCase("high pass 61"));
  // With an even length, symmetric taps cancel at half the rate, so a high pass of 60 taps could
  // not pass that frequency.
  hp.slots[1].requestedTaps = 60;
  ASSERT_EQ(hp.makeAllCoef(), 1);
  ASSERT_EQ(hp.slots[1].numTaps, 61);
  // The table has 101 values, from 0 to half the rate inclusive, and belongs to the caller.
  double* g = hp.filterGain(100, &hp.slots[1]);
  ASSERT_NE(g, nullptr);
  EXPECT_NEAR(g[100], 0.0, 0.1);  // dB at half the rate
  EXPECT_LT(g[0], -20);
  delete[] g;
}

TEST(RemezMaker, GainIsThePowerOfTheResponseInDecibels) {
  Maker m;
  Filter_Remez s;
  double h[2] = {1, 1};
  // The slot only borrows this local array, so the pointer is taken back at the end of the test
  // before s is destroyed.
  s.coefficients = h;
  s.numTaps = 2;
  const INT64 n = 4;
  std::unique_ptr<double[]> g(m.filterGain(n, &s));
  ASSERT_NE(g, nullptr);
  // Point i lies at i pi / 4. At 0 both taps add up to 2, with a power of 4, about 6.02 dB.
  EXPECT_NEAR(g[0], 10 * std::log10(4.0), 1e-12);
  EXPECT_NEAR(g[2], 10 * std::log10(2.0), 1e-12);  // |1 + e^(i pi/2)|^2 = 2
  // At half the rate only the rounding of sin(pi) is left: far below -300 dB, and no floor.
  const double tiny = std::sin(M_PI);
  EXPECT_NEAR(g[4], 10 * std::log10(tiny * tiny), 1e-9);
  EXPECT_LT(g[4], -310);
  // An exact null is minus infinity.
  h[1] = -1;
  g.reset(m.filterGain(n, &s));
  EXPECT_TRUE(std::isinf(g[0]) && g[0] < 0);
  s.coefficients = nullptr;
  EXPECT_EQ(m.filterGain(n, nullptr), nullptr);
}

TEST(RemezMaker, ConvergenceInTheFirstIterationIsSuccess) {
  const RemezCase& c = findCase("converges at once");
  Maker m;
  Filter_Remez& s = m.slots[0];
  fill(s, c);
  // The search is called without makeAllCoef(), which would otherwise set this length.
  s.designTaps = c.numTaps;
  CRemezData data;
  // The result counts iterations, and 0 means converged at once. Only negative values are
  // failures, so it must not be tested as a flag.
  EXPECT_EQ(CDigitFiltCoefMak06Remez02::rmzSearchX(&s, &data), 0);
  EXPECT_EQ(data.gridSize, 4);  // exactly the extremals
  ASSERT_EQ(m.makeAllCoef(), 1);
  EXPECT_LE(remezcheck::largestDifference(s.coefficients, c.taps, 5), 1e-12);
  double h[5];
  double edges[4], desired[4], weights[2];
  std::copy(s.bandEdges, s.bandEdges + 4, edges);
  std::copy(s.bandDesired, s.bandDesired + 4, desired);
  std::copy(s.bandWeights, s.bandWeights + 2, weights);
  EXPECT_EQ(m.remez00(h, 5, 2, edges, desired, weights, 1, 16), 1);
  EXPECT_LE(remezcheck::largestDifference(h, c.taps, 5), 1e-12);
}

TEST(RemezMaker, FailedDesignsLeaveNoTaps) {
  Maker m;
  fill(m.slots[0], findCase("low pass 31"));
  fill(m.slots[1], findCase("low pass 31"));
  m.slots[1].bandEdges[2] = 0.05;  // edges out of order: no grid
  fill(m.slots[2], findCase("low pass 31"));
  m.slots[2].numBands = 4;  // more bands than a slot holds
  // A slot that fails does not stop the others; only slot 0 is counted.
  ASSERT_EQ(m.makeAllCoef(), 1);
  EXPECT_NE(m.slots[0].coefficients, nullptr);
  for (int i : {1, 2}) {
    EXPECT_EQ(m.slots[i].coefficients, nullptr);
    EXPECT_EQ(m.slots[i].numTaps, 0);
  }
  std::vector<double> x(200, 1.0), y(200);
  // Slots without taps are passed over, so the data goes through slot 0 alone.
  EXPECT_EQ(m.filter(x.data(), y.data(), 200), 1);
  {
    allocfail::FailNothrowAllocation fail(1);
    Maker n;
    fill(n.slots[0], findCase("low pass 31"));
    // A failed allocation shows as a count of 0 and a slot without taps, not as an exception.
    EXPECT_EQ(n.makeAllCoef(), 0);
    EXPECT_EQ(n.slots[0].coefficients, nullptr);
  }
}

TEST(RemezMaker, FilterKeepsImpulsesInPlaceAndChainsSlots) {
  Maker m;
  fill(m.slots[0], findCase("low pass 61 weighted"));
  ASSERT_EQ(m.makeAllCoef(), 1);
  const INT64 n = 400;
  std::vector<double> x(n, 0.0), y(n, 0.0);
  x[150] = 1;
  ASSERT_EQ(m.filter(x.data(), y.data(), n), 1);
  // The delay of the 61 taps, 30 samples, is compensated: the peak stays where the impulse was.
  EXPECT_EQ(std::max_element(y.begin(), y.end()) - y.begin(), 150);
  EXPECT_EQ(x[150], 1);  // input untouched
  for (int k = -30; k <= 30; ++k) EXPECT_NEAR(y[150 + k], m.slots[0].coefficients[30 + k], 1e-15);

  // A second slot runs on the output of the first.
  fill(m.slots[5], findCase("band stop 101"));
  // Both enabled slots are designed again, including slot 0, so the result is 2.
  ASSERT_EQ(m.makeAllCoef(), 2);
  const std::vector<double>& r = goldens::record(1000, 2);
  std::vector<double> once(r.size()), twice(r.size()), out(r.size());
  const INT64 len = static_cast<INT64>(r.size());
  fir::centred(m.slots[0].coefficients, 61, r.data(), once.data(), len);
  fir::centred(m.slots[5].coefficients, 101, once.data(), twice.data(), len);
  // The cast is needed because filter() takes a plain pointer; with a separate output the input is
  // only read, as checked above.
  ASSERT_EQ(m.filter(const_cast<double*>(r.data()), out.data(), len), 2);
  for (INT64 i = 0; i < len; ++i) ASSERT_NEAR(out[i], twice[i], 1e-12) << i;
  // In place, through the base class's operation as well.
  std::vector<double> inPlace = r;
  // Input and output are the same buffer here, so an output sample must not overwrite an input
  // that later samples still need.
  ASSERT_EQ(m.filter(inPlace.data(), inPlace.data(), len), 2);
  for (INT64 i = 0; i < len; ++i) ASSERT_NEAR(inPlace[i], twice[i], 1e-12) << i;
  inPlace = r;
  // The qualified name picks the base class's version even if a derived class overrides it.
  ASSERT_EQ(m.CDigitFiltCoefMak06Remez::filter(inPlace.data(), inPlace.data(), len), 2);
  for (INT64 i = 0; i < len; ++i) ASSERT_NEAR(inPlace[i], twice[i], 1e-12) << i;
  // No samples: the designed slots are counted, nothing is touched.
  EXPECT_EQ(m.filter(x.data(), y.data(), 0), 2);
}

TEST(RemezMaker, BackwardPassReadsTheSamplesBefore) {
  Maker m;
  double h[] = {0, 1};  // y[j] = x[j - 1]
  double x[] = {1, 2, 3, 4}, y[4];
  EXPECT_EQ(m.filtRmzBkwd(h, 2, x, y, 4), 1);
  // The sample before the start is x[0] mirrored about itself, 2 x[0] - x[1] = 0. Wrapping round
  // to the end of the block would give 4.
  EXPECT_EQ(y[0], 2 * 1 - 2);  // before the start: the reflection, not the block's end
  EXPECT_EQ(y[1], 1);
  EXPECT_EQ(y[3], 3);
  EXPECT_EQ(m.checkBuffer(10), 1);
  double* b = m.buffer;
  // A repeated request for the same length keeps the existing buffer, as the unchanged pointer
  // shows.
  EXPECT_EQ(m.checkBuffer(10), 1);
  EXPECT_EQ(m.buffer, b);
  EXPECT_EQ(m.bufferLength, 10);
}

TEST(RemezMaker, ResponseTablesOfADesign) {
  Maker m;
  const RemezCase& c = findCase("low pass 31");
  double h[31], edges[4], desired[4] = {1, 1, 0, 0}, weights[2] = {1, 1};
  std::copy(c.edges, c.edges + 4, edges);
  // The result is the number of points in the response tables; a last argument of 0 gives 250.
  ASSERT_EQ(m.remez01(h, 31, 2, edges, desired, weights, 1, 0), 250);
  EXPECT_LE(remezcheck::largestDifference(h, c.taps, 31), 1e-3 * remezcheck::largestMagnitude(c.taps, 31));
  ASSERT_EQ(m.freqResp.pointCount, 250);
  EXPECT_EQ(m.freqResp.frequencies[0], 0);
  // Frequencies in the tables are fractions of half the rate, unlike the band edges, which are in
  // cycles per sample and end at 0.5.
  EXPECT_EQ(m.freqResp.frequencies[249], 1);
  EXPECT_NEAR(m.freqResp.amplitudes[0], 1, 0.05);
  EXPECT_LT(m.freqResp.gainsDb[249], -20);
  EXPECT_EQ(m.workData.denseGrid, nullptr);  // released after the design
  // The tables agree with the taps' own response.
  for (int i = 0; i < 250; i += 17) {
    const double w = M_PI * m.freqResp.frequencies[i];
    double re = 0, im = 0;
    for (int k = 0; k < 31; ++k) {
      re += h[k] * std::cos(k * w);
      im += h[k] * std::sin(k * w);
    }
    // The tabulated amplitude is signed, as the stop band swings about 0, so only its magnitude
    // can match the response of the taps.
    EXPECT_NEAR(std::hypot(re, im), std::fabs(m.freqResp.amplitudes[i]), 1e-9) << i;
  }
  double fr[20], am[20], gd[20];
  // This variant fills the caller's own tables, 20 points each, and returns 1 on success, not the
  // point count.
  ASSERT_EQ(m.remez02(h, 31, 2, edges, desired, weights, 1, fr, am, gd, 20), 1);
  EXPECT_EQ(fr[19], 1);
  EXPECT_NEAR(am[0], 1, 0.05);
  testsupport::MessageBoxRecorder rec;
  // Three taps are too few, so the input check refuses with one message and the result is 0.
  EXPECT_EQ(m.remez01(h, 3, 2, edges, desired, weights, 1, 0), 0);
  EXPECT_EQ(rec.count(), 1u);
}

TEST(RemezMaker, OrderSearch) {
  Maker m;
  Filter_Remez& s = m.slots[0];
  fill(s, findCase("low pass 31"));
  // A deliberately short start: 5 taps must be replaced by the search with a longer odd length.
  s.designTaps = 5;
  ASSERT_EQ(m.searchBestOrder(&s), 1);
  EXPECT_GT(s.designTaps, 5);
  EXPECT_LE(s.designTaps, 64);
  EXPECT_EQ(s.designTaps % 2, 1);
  EXPECT_EQ(s.requestedTaps, s.designTaps);
  // The chosen length converges in no more iterations than any other odd one tried.
  CRemezData d;
  // Run again with the chosen length to learn its iteration count, the measure by which lengths
  // are compared.
  const INT64 best = CDigitFiltCoefMak06Remez02::rmzSearch(s.designTaps, 2, s.bandEdges, s.bandDesired, s.bandWeights,
                                                           &d, 16, 1);
  ASSERT_GE(best, 0);
  for (INT64 n = 7; n <= 63; n += 2) {
    const INT64 c = CDigitFiltCoefMak06Remez02::rmzSearch(n, 2, s.bandEdges, s.bandDesired, s.bandWeights, &d, 16, 1);
    // Lengths that do not converge give a negative count and must not win the comparison.
    if (c >= 0) {
      EXPECT_GE(c, best) << n;
    }
  }

  Filter_Remez& hp = m.slots[1];
  fill(hp, findCase("high pass 61"));
  hp.designTaps = 61;
  hp.bandEdges[2] = 0.0001;
  // A stop band of 0.0001 holds no point of the grid of any length tried: no design.
  EXPECT_EQ(m.findParameterHP(&hp), 0);
  // The pass edge of 0.0001 is raised to 0.0002, and the stop edge is set to half of it, even
  // though the design then fails.
  EXPECT_EQ(hp.bandEdges[2], 0.0002);
  EXPECT_EQ(hp.bandEdges[1], 0.0001);
  hp.bandEdges[2] = 0.1;
  ASSERT_EQ(m.findParameterHP(&hp), 1);
  // Half the pass edge again: 0.1 / 2.
  EXPECT_EQ(hp.bandEdges[1], 0.05);

  Filter_Remez& lp = m.slots[2];
  fill(lp, findCase("low pass 31"));
  lp.designTaps = 31;
  lp.bandEdges[2] = 0.45;  // the transition is at most half the room left above the pass edge
  ASSERT_EQ(m.findParameterLP(&lp), 1);
  // The room above the pass edge is 0.5 - 0.1 = 0.4, half of it 0.2, so the stop edge moves from
  // 0.45 down to 0.3.
  EXPECT_DOUBLE_EQ(lp.bandEdges[2], 0.1 + 0.2);
}

TEST(RemezMaker, CopiesOwnTheirArrays) {
  Maker m;
  fill(m.slots[3], findCase("low pass 31"));
  ASSERT_EQ(m.makeAllCoef(), 1);
  // Gives the work grid a known content, to see that it is copied along with the slots.
  m.workGrid.assign(5, 0.25);
  Maker copy(m);
  ASSERT_NE(copy.slots[3].coefficients, nullptr);
  EXPECT_NE(copy.slots[3].coefficients, m.slots[3].coefficients);
  EXPECT_EQ(copy.slots[3].coefficients[15], m.slots[3].coefficients[15]);
  EXPECT_EQ(copy.workGrid.size(), 5u);
  Maker assigned;
  assigned = m;
  EXPECT_NE(assigned.slots[3].coefficients, m.slots[3].coefficients);
  // Releases the taps but keeps the length of 31, so coefficients, not numTaps, tells whether a
  // slot is designed.
  m.clearRemez();
  EXPECT_EQ(m.slots[3].coefficients, nullptr);
  EXPECT_EQ(m.slots[3].numTaps, 31);
  std::vector<double> x(100, 2.0), y(100);
  // The assigned maker still filters after the original has released its taps, which a shared
  // array would not allow.
  EXPECT_EQ(assigned.filter(x.data(), y.data(), 100), 1);
  // Sample 50 is more than 15 samples from both ends; there a constant 2 passes with a gain of 1,
  // give or take the ripple.
  EXPECT_NEAR(y[50], 2.0, 0.1);
}

}  // namespace
