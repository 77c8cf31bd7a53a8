/*
 * Checks a Butterworth designer and its forward-and-backward run against stored SciPy-style
 * reference values, then its refusals, copies and matrix helpers. A design call fills public
 * arrays (numerator, denominator, initial state) and returns the digital order, or -1; the run
 * then works from what the last accepted design left. The tests therefore assert the returned
 * order before they read the arrays or filter. Tolerances scale with the size of the reference
 * data where that size varies from case to case.
 */
#include "dsp/filters/McfButterworth.h"
#include "dsp/filters/FilterDiagnostics.h"

#include "dsp/filters/tests/RemezGoldens.h"
#include "dsp/filters/tests/ZeroPhaseGoldens.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

// Makes the inherited matrix helpers callable from MatrixRoutines. It adds no state, so copying an
// Mcf exercises just the copying of its base.
class Mcf : public CMcfButterworthqv {
 public:
  using CMcfButterworth::generate_initial_conditions;
  using CMcfButterworth::invert_matrix;
  using CMcfButterworth::mat_multl;
};

// Peak magnitude, used to scale tolerances. It is 0 for n = 0 or for all zeros, and a tolerance
// built on that 0 would demand exact equality.
double largest(const double* v, int n) {
  double m = 0;
  for (int i = 0; i < n; ++i) m = std::max(m, std::fabs(v[i]));
  return m;
}

// Evaluates b / a on the unit circle at w radians per sample. Here n is the order, so both arrays
// must hold n + 1 coefficients; w = 0 is DC and w = pi is half the rate.
std::complex<double> response(const double* b, const double* a, int n, double w) {
  std::complex<double> num = 0, den = 0;
  for (int k = 0; k <= n; ++k) {
    num += b[k] * std::polar(1.0, -w * k);
    den += a[k] * std::polar(1.0, -w * k);
  }
  return num / den;
}

TEST(MatrixButterworth, DesignsMatchButter) {
  for (size_t i = 0; i < remezgold::kMcfCaseCount; ++i) {
    const remezgold::McfCase& c = remezgold::kMcfCases[i];
    Mcf f;
    const int n = f.mcButter(c.type, c.fs, c.order, c.f1, c.f2);
    // Types 2 and 4 have two edges and double the order: an order of 3 gives 6 poles and 7
    // coefficients.
    const int expected = (c.type == 2 || c.type == 4) ? 2 * c.order : c.order;
    ASSERT_EQ(n, expected) << i;
    EXPECT_EQ(f.designOrder, n);
    EXPECT_EQ(f.coefLength, n + 1);
    EXPECT_EQ(f.denominatorA[0], 1);
    // The allowance is relative because numerators can be tiny: with a largest b of 1e-6 it is
    // 1e-16, where a fixed 1e-10 would accept any value.
    const double bs = largest(c.b, n + 1), as = largest(c.a, n + 1);
    for (int k = 0; k <= n; ++k) {
      EXPECT_NEAR(f.numeratorB[k], c.b[k], 1e-10 * bs) << i << " b" << k;
      EXPECT_NEAR(f.denominatorA[k], c.a[k], 1e-10 * as) << i << " a" << k;
    }
    // The steady-state starts are lfilter_zi of the polynomials, where these can be solved
    // for them: on the MEG bands the system is as ill-conditioned as the polynomial itself, and
    // the run does not use it.
    if (!c.transferForm) continue;
    // There is one state per pole, so n values here and not n + 1.
    const double zs = largest(c.zi, n);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(f.initialState[k], c.zi[k], 1e-10 * zs) << i << " zi" << k;
  }
}

TEST(MatrixButterworth, UnitGainAndZerosOfEachKind) {
  Mcf f;
  ASSERT_EQ(f.mcButter(1, 1000, 2, 100, 0), 2);
  EXPECT_NEAR(f.numeratorB[1] / f.numeratorB[0], 2, 1e-12);
  EXPECT_NEAR(f.numeratorB[2] / f.numeratorB[0], 1, 1e-12);
  double sb = 0, sa = 0;
  for (int k = 0; k < 3; ++k) {
    // At DC each power of z is 1, so the response is the sum of b over the sum of a; equal sums
    // mean unit gain there.
    sb += f.numeratorB[k];
    sa += f.denominatorA[k];
  }
  EXPECT_NEAR(sb, sa, 1e-14);
  ASSERT_EQ(f.mcButter(3, 1000, 2, 100, 0), 2);
  EXPECT_NEAR(f.numeratorB[1] / f.numeratorB[0], -2, 1e-12);
  EXPECT_NEAR(std::abs(response(f.numeratorB, f.denominatorA, 2, M_PI)), 1, 1e-12);
  ASSERT_EQ(f.mcButter(2, 1000, 2, 50, 150), 4);
  const double bp[] = {1, 0, -2, 0, 1};  // (z - 1)^2 (z + 1)^2
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(f.numeratorB[k] / f.numeratorB[0], bp[k], 1e-12);
  // The centre is the geometric mean of the prewarped edges, mapped back to the digital axis; the
  // factors of 4 cancel. For 50 and 150 Hz at 1000 Hz it is about 0.5536 rad, or 88.1 Hz, not the
  // 100 Hz midpoint.
  const double centre = 2 * std::atan2(std::sqrt(4 * std::tan(M_PI * 0.05) * 4 * std::tan(M_PI * 0.15)), 4);
  EXPECT_NEAR(std::abs(response(f.numeratorB, f.denominatorA, 4, centre)), 1, 1e-12);
  ASSERT_EQ(f.mcButter(4, 1000, 3, 50, 150), 6);
  EXPECT_NEAR(std::abs(response(f.numeratorB, f.denominatorA, 6, 0)), 1, 1e-12);
  EXPECT_NEAR(std::abs(response(f.numeratorB, f.denominatorA, 6, centre)), 0, 1e-9);
}

TEST(MatrixButterworth, ZeroPhaseRunMatchesSciPy) {
  // Where the transfer function is stable against filtfilt of b and a; on the MEG bands, where
  // it is not (a pole of the rounded polynomial outside the unit circle), against sosfiltfilt.
  for (size_t i = 0; i < remezgold::kMcfCaseCount; ++i) {
    const remezgold::McfCase& c = remezgold::kMcfCases[i];
    Mcf f;
    const int n = f.mcButter(c.type, c.fs, c.order, c.f1, c.f2);
    ASSERT_GT(n, 0);
    const std::vector<double>& x = goldens::record(c.fs, c.seconds);
    const INT64 len = static_cast<INT64>(x.size());
    std::vector<double> in = x, y(len + 6 * n), work(len + 6 * n);
    // Odd cases lend a work buffer and even ones pass null, so both ways of calling face the same
    // reference values.
    f.filtfilt(in.data(), len, y.data(), i % 2 ? work.data() : nullptr);
    const double tol = 1e-10 * largest(x.data(), static_cast<int>(len));
    // The first and last 40 samples are compared one by one, since the handling of the record's
    // ends shows there; the loop below samples the whole record at every c.step.
    for (int k = 0; k < 40; ++k) {
      ASSERT_NEAR(y[k], c.head[k], tol) << i << " head " << k;
      ASSERT_NEAR(y[len - 40 + k], c.tail[k], tol) << i << " tail " << k;
    }
    for (INT64 k = 0, j = 0; k < len; k += c.step, ++j) ASSERT_NEAR(y[k], c.every[j], tol) << i << " " << k;
    EXPECT_EQ(in, x);
  }
}

TEST(MatrixButterworth, LevelKeptAndShortRecords) {
  Mcf f;
  ASSERT_EQ(f.mcButter(1, 1000, 4, 30, 0), 4);
  // Lengths 12 and 13 lie on either side of three times the order of 4, and 1 is the shortest
  // record tried.
  for (INT64 len : {INT64(1), INT64(5), INT64(12), INT64(13), INT64(500)}) {
    std::vector<double> x(len, 55.0), y(len + 24);
    f.filtfilt(x.data(), len, y.data(), nullptr);
    for (INT64 i = 0; i < len; ++i) ASSERT_NEAR(y[i], 55.0, 1e-10) << len << " " << i;
  }
  // A band pass of a constant gives 0; in place as well.
  ASSERT_EQ(f.mcButter(2, 1000, 4, 1, 40), 8);
  std::vector<double> x(3000, 55.0);
  f.filtfilt(x.data(), 3000, x.data(), nullptr);
  for (INT64 i = 0; i < 3000; ++i) ASSERT_NEAR(x[i], 0.0, 1e-9) << i;
  // Without a design nothing is written.
  Mcf none;
  double one = 3, out = 7;
  none.filtfilt(&one, 1, &out, nullptr);
  EXPECT_EQ(out, 7);
}

TEST(MatrixButterworth, RefusalsKeepTheLastDesign) {
  Mcf f;
  ASSERT_EQ(f.mcButter(1, 1000, 2, 100, 0), 2);
  const double b0 = f.numeratorB[0];
  testsupport::MessageBoxRecorder rec;
  EXPECT_EQ(f.mcButter(5, 1000, 2, 100, 0), -1);
  EXPECT_EQ(rec.last(), CString("Unrecognized filter type 5"));
  // The rows are, in turn: order 0, an edge at 0, an edge at half the rate, equal edges, an upper
  // edge above half the rate, a rate of 0, and reversed edges. They are refused without a message,
  // so the recorder still counts just the one for type 5.
  struct Bad {
    int type;
    double fs;
    int order;
    double f1, f2;
  } bad[] = {{1, 1000, 0, 100, 0}, {1, 1000, 2, 0, 0}, {1, 1000, 2, 500, 0}, {2, 1000, 2, 100, 100},
             {4, 1000, 2, 100, 600}, {3, 0, 2, 100, 0}, {2, 1000, 2, 200, 100}};
  for (const Bad& c : bad) EXPECT_EQ(f.mcButter(c.type, c.fs, c.order, c.f1, c.f2), -1) << c.type << " " << c.f1;
  EXPECT_EQ(rec.count(), 1u);
  EXPECT_EQ(f.designOrder, 2);
  EXPECT_EQ(f.numeratorB[0], b0);
  // The copy must own its coefficient array, yet filter to exactly the same doubles.
  Mcf copy(f);
  EXPECT_NE(copy.numeratorB, f.numeratorB);
  EXPECT_EQ(copy.initialState[1], f.initialState[1]);
  std::vector<double> x = goldens::record(1000, 2), y1(x.size() + 12), y2(x.size() + 12);
  f.filtfilt(x.data(), 2000, y1.data(), nullptr);
  copy.filtfilt(x.data(), 2000, y2.data(), nullptr);
  EXPECT_EQ(y1, y2);
}

TEST(MatrixButterworth, MatrixRoutines) {
  Mcf f;
  double r0[] = {4, 7, 2}, r1[] = {3, 6, 1}, r2[] = {2, 5, 3};
  double* m[] = {r0, r1, r2};
  double o0[3], o1[3], o2[3];
  double* inv[] = {o0, o1, o2};
  ASSERT_EQ(f.invert_matrix(m, inv, 3), 1);
  double product[9];
  // The sizes are the rows of the first factor, the shared dimension and the columns of the
  // second. The product is stored flat, row by row.
  f.mat_multl(m, inv, product, 3, 3, 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(product[3 * i + j], i == j, 1e-12);
  // In place.
  ASSERT_EQ(f.invert_matrix(inv, inv, 3), 1);
  // Inverting the inverse brings back the first matrix, whose r1[2] was 1.
  EXPECT_NEAR(o1[2], 1, 1e-12);
  // A singular matrix is a returned failure, not the end of the process.
  double s0[] = {1, 2}, s1[] = {2, 4};
  // The second row is twice the first, so the determinant is 1 * 4 - 2 * 2 = 0.
  double* sing[] = {s0, s1};
  // Its text goes to the standard error stream, whatever the filter library's sink is.
  std::string said;
  FilterDiagnosticSink previous = setFilterDiagnosticSink([&](const std::string& t) { said += t; });
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(f.invert_matrix(sing, sing, 2), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  // The sink's lambda refers to the local string, so the previous sink has to be back before this
  // test ends.
  setFilterDiagnosticSink(previous);
  EXPECT_EQ(err, "invert_matrix: Singular Matrix\n");
  EXPECT_EQ(out, "");
  EXPECT_EQ(said, "");
  // Vectors as plain arrays.
  double row[] = {1, 2, 3}, col[] = {4, 5, 6}, dot, outer[9];
  f.mat_multl(row, col, &dot, 1, 3, 1);
  EXPECT_EQ(dot, 32);
  f.mat_multl(col, row, outer, 3, 1, 3);
  // Element 5 is row 1, column 2 of the outer product: 5 * 3 = 15.
  EXPECT_EQ(outer[5], 15);
  double matrixTimesVector[3];
  f.mat_multl(m, col, matrixTimesVector, 3, 3, 1);
  EXPECT_EQ(matrixTimesVector[0], 4 * 4 + 7 * 5 + 2 * 6);
  // Steady states: a one-pole smoother y = 0.5 x + 0.5 y[-1] rests at state 0.5 for a step.
  double b[] = {0.5, 0}, a[] = {1, -0.5};
  // The result is an array the caller releases with delete[]. For a unit step the output rests at
  // 1, so the state is b[1] * 1 - a[1] * 1 = 0.5.
  double* z = f.generate_initial_conditions(b, a, 1);
  ASSERT_NE(z, nullptr);
  EXPECT_NEAR(z[0], 0.5, 1e-15);
  delete[] z;
}

}  // namespace
