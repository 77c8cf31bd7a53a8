// Infinities and NaNs in Format as the Windows runtime prints them.
#include "afx/String.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Copies the bits as they are; a cast would convert the integer's numeric value instead.
double fromBits(uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

TEST(CString, FormatPrintsNonFiniteValuesAsWindowsDoes) {
  // volatile keeps the division at run time, so the sign bit comes from the processor and not from
  // constant folding.
  volatile double zero = 0.0;
  const double indefinite = zero / zero;  // what 0/0 gives on x86: the sign bit set
  const double inf = std::numeric_limits<double>::infinity();
  const double quiet = fromBits(0x7FF8000000000000ULL);
  // With the sign and quiet bits set, the extra low bit decides: it prints as -nan, whereas the
  // same pattern without it is the indefinite value, -nan(ind). The signalling value below has the
  // quiet bit clear.
  const double negativePayload = fromBits(0xFFF8000000000001ULL);
  const double signalling = fromBits(0x7FF0000000000001ULL);
  struct Case {
    CString got;
    const char* want;
  };
  // Precision has no effect on these values, and the 0 flag pads with blanks: inf in %012f gets
  // nine spaces. The + and blank flags still apply, and a width of -6 passed through the star
  // means left-aligned in 6.
  const Case cases[] = {
      {CString::Formatted("%f", indefinite), "-nan(ind)"},
      {CString::Formatted("%.3f|%e|%g|%lf", indefinite, indefinite, indefinite, indefinite),
       "-nan(ind)|-nan(ind)|-nan(ind)|-nan(ind)"},
      {CString::Formatted("%F %E %G", indefinite, inf, quiet), "-NAN(IND) INF NAN"},
      {CString::Formatted("%f %f %f", quiet, negativePayload, signalling), "nan -nan nan(snan)"},
      {CString::Formatted("%f %f %+f % f", inf, -inf, inf, quiet), "inf -inf +inf  nan"},
      {CString::Formatted("[%12f][%-12f][%012f]", indefinite, indefinite, inf), "[   -nan(ind)][-nan(ind)   ][         inf]"},
      {CString::Formatted("[%*f]", -6, inf), "[inf   ]"},
      // Finite values are untouched around them.
      {CString::Formatted("%.2f %f %.1e", 1.25, indefinite, -0.5), "1.25 -nan(ind) -5.0e-01"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, CString(c.want)) << c.want;
}

}  // namespace
