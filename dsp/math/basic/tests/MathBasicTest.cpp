// Scalar routines and window index arithmetic: the documented values, the comparisons at
// zero, NaN and the single-precision bound, and inputs that would overflow or hang.
#include "dsp/math/basic/MathBasic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
}  // namespace

TEST(MathBasic, MaxElementKeepsTheLastOfEqualMaximaAndReadsTheFirstValue) {
  const double v[] = {1, 5, 3, 5, -2};
  EXPECT_EQ(CMMathBasic::maxElement1D(v, 5), 5.0);
  EXPECT_EQ(CMMathBasic::maxElement1D(v, 1), 1.0);
  // A count of 0 still reads v[0], so a non-null pointer must lead to at least one value; a null
  // pointer gives 0 whatever the count.
  EXPECT_EQ(CMMathBasic::maxElement1D(v, 0), 1.0);
  // EXPECT_EQ treats 0.0 and -0.0 as equal, so the sign bit is what shows which of two equal
  // maxima was kept.
  const double signedZeros[] = {0.0, -0.0};
  EXPECT_TRUE(std::signbit(CMMathBasic::maxElement1D(signedZeros, 2)));  // not strictly greater: replaced
  EXPECT_EQ(CMMathBasic::maxElement1D(nullptr, 3), 0.0);
}

TEST(MathBasic, HypotenuseWithoutOverflow) {
  EXPECT_EQ(CMMathBasic::hypotX(0, -3), 3.0);
  EXPECT_EQ(CMMathBasic::hypotX(3, 4), 5.0);
  EXPECT_EQ(CMMathBasic::hypotX(-3, 4), 5.0);
  // A tiny first argument beside a normal one: dividing by it would square 1e310.
  EXPECT_DOUBLE_EQ(CMMathBasic::hypotX(1e-300, 1e10), 1e10);
  // Squaring directly would fail at both ends: (3e-200)^2 = 9e-400 underflows to 0 and (3e200)^2
  // overflows to infinity.
  EXPECT_DOUBLE_EQ(CMMathBasic::hypotX(3e-200, 4e-200), 5e-200);
  EXPECT_DOUBLE_EQ(CMMathBasic::hypotX(3e200, 4e200), 5e200);
}

TEST(MathBasic, SignsAndTolerances) {
  struct SignCase {
    double x, sign;
  };
  // Both zeros and NaN count as positive; of the values here just -2 and -infinity, which compare
  // below 0, give -1.
  for (const SignCase& c : {SignCase{-2, -1}, {3, 1}, {0.0, 1}, {-0.0, 1}, {kNaN, 1}, {-kInf, -1}}) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(CMMathBasic::getSignD1(c.x), c.sign);
  }
  EXPECT_EQ(CMMathBasic::sign_AB(-3, 2), 3.0);
  EXPECT_EQ(CMMathBasic::sign_AB(3, -2), -3.0);
  // Unlike std::copysign, a second argument of -0.0 counts as positive.
  EXPECT_EQ(CMMathBasic::sign_AB(-3, -0.0), 3.0);
  // For b bits of mantissa the result is 2^(1 - b): the machine epsilon of double for 53 and of
  // float for 24.
  EXPECT_EQ(CMMathBasic::eps_tolerance(53), std::ldexp(1.0, -52));
  EXPECT_EQ(CMMathBasic::eps_tolerance(24), std::ldexp(1.0, -23));
  // The relative difference is 1/100 or 1/101 depending on the divisor; both lie between 0.009 and
  // 0.011, so the two cases hold either way.
  EXPECT_EQ(CMMathBasic::Tol_abEps(100, 101, 0.011), 1);
  EXPECT_EQ(CMMathBasic::Tol_abEps(100, 101, 0.009), 0);
  EXPECT_EQ(CMMathBasic::Tol_abEps(0, 0, 1.0), 0);  // 0/0
  EXPECT_EQ(CMMathBasic::sqr(-3), 9.0);
  EXPECT_EQ(CMMathBasic::maxint(-3, 2), 2);
  EXPECT_EQ(CMMathBasic::minint(-3, 2), -3);
}

TEST(MathBasic, SafeDivisionGuardsOnlySmallDenominators) {
  CMMathBasic m;
  EXPECT_EQ(m.safe_div(1e39, 0.5, 7), 7.0);
  EXPECT_EQ(m.safe_div(1, 0.5, 7), 2.0);
  // 5e38 is beyond the largest float (about 3.4e38) and is still returned, because the denominator
  // 2 is not small; 1e39 / 0.5 above gives the fallback 7.
  EXPECT_EQ(m.safe_div(1e39, 2, 7), 5e38);
  EXPECT_EQ(m.safe_div(1, 0, 7), 7.0);
  EXPECT_EQ(m.safe_div(0, 0, 7), 7.0);
}

TEST(MathBasic, NewtonSquareRootConvergesAndNeverHangs) {
  CMMathBasicqv m;
  // The tolerance is scaled by a, since a fixed one such as 1e-9 would be larger than 1e-20
  // itself.
  for (double a : {2.0, 1e-20, 1e300, 0.25}) {
    SCOPED_TRACE(a);
    EXPECT_NEAR(m.squareRootNR(a, a * 1e-12), std::sqrt(a), std::sqrt(a) * 1e-12);
    // A tolerance of 0 may never be met exactly: the iteration still ends at the root.
    EXPECT_NEAR(m.squareRootNR(a, 0.0), std::sqrt(a), std::sqrt(a) * 1e-15);
  }
  EXPECT_EQ(m.squareRootNR(0.0, 1e-9), 0.0);
  // A negative number has no real root for Newton's iteration to settle on, so NaN has to come
  // back instead of an endless loop.
  EXPECT_TRUE(std::isnan(m.squareRootNR(-4.0, 1e-9)));
  EXPECT_TRUE(std::isnan(m.squareRootNR(kNaN, 1e-9)));
}

TEST(MathMisc, WindowCountsAndUpperTriangles) {
  struct SliceCase {
    int64_t sample, step, scale, count;
  };
  // The count is (sample - scale) / step + 1, rounded down: 10, 2, 4 gives windows starting at 0,
  // 2, 4 and 6. A step of 0 or less gives 0 rather than a division by zero.
  for (const SliceCase& c : {SliceCase{10, 2, 4, 4}, {4, 1, 4, 1}, {3, 1, 4, 0}, {10, 3, 1, 4}, {10, 0, 4, 0},
                             {10, -1, 4, 0}}) {
    SCOPED_TRACE(testing::Message() << c.sample << " " << c.step << " " << c.scale);
    EXPECT_EQ(CMMathMisc::getSlice4SampleStepScale(c.sample, c.step, c.scale), c.count);
  }
  EXPECT_EQ(CMMathMisc::getSquareMtxUpTrgSz(1), 0);
  EXPECT_EQ(CMMathMisc::getSquareMtxUpTrgSz(4), 6);
  EXPECT_EQ(CMMathMisc::getSquareMtxUpTrgSz(0), 0);
  // The bare formula n(n - 1)/2 would give 15 for -5, so negative sizes need their own case.
  EXPECT_EQ(CMMathMisc::getSquareMtxUpTrgSz(-5), 0);
  EXPECT_EQ(CMMathMisc::getSquareMtxUpTrgSz(306), 306 * 305 / 2);
}

TEST(MathMisc, SlidingWindows) {
  struct Case {
    int64_t n, width, centre;
    int fits;
    int64_t tail, head;  // -99: not written
  };
  // Tail is centre - width / 2 in integers, so an even width has its extra sample before the
  // centre: width 4 at 4 covers 2 to 5. A window starting before 0 stops with only tail written,
  // one ending past the last sample writes both, and a width above n or a centre outside the data
  // writes neither.
  const Case plain[] = {
      {10, 5, 4, 1, 2, 6},     {10, 4, 4, 1, 2, 5},   {10, 5, 1, 0, -1, -99}, {10, 5, 8, 0, 6, 10},
      {10, 11, 5, 0, -99, -99}, {10, 3, -1, 0, -99, -99}, {10, 3, 10, 0, -99, -99}, {10, 1, 9, 1, 9, 9},
  };
  for (const Case& c : plain) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << " centre " << c.centre);
    int64_t tail = -99, head = -99;
    EXPECT_EQ(CMMathMisc::getTailHeadID4SlidWnd(c.n, c.width, c.centre, tail, head), c.fits);
    EXPECT_EQ(tail, c.tail);
    EXPECT_EQ(head, c.head);
  }
  // Here a window that sticks out is moved inside at full width: width 4 at centre 9 would cover 7
  // to 10 and becomes 6 to 9. A width above n shrinks to the whole range.
  const Case shifted[] = {
      {10, 4, 0, 1, 0, 3}, {10, 4, 9, 1, 6, 9}, {10, 12, 3, 1, 0, 9}, {10, 5, 4, 1, 2, 6}, {10, 4, 100, 1, 6, 9},
      {10, 4, -50, 1, 0, 3},
  };
  for (const Case& c : shifted) {
    SCOPED_TRACE(testing::Message() << "shifted width " << c.width << " centre " << c.centre);
    int64_t tail = -99, head = -99;
    EXPECT_EQ(CMMathMisc::getTailHeadID4SlidWnd_Round(c.n, c.width, c.centre, tail, head), 1);
    EXPECT_EQ(tail, c.tail);
    EXPECT_EQ(head, c.head);
  }
}
