/*
 * Checks the bank's fourth-order filter coefficients from several independent sides: literal
 * values at 250 Hz, a design computed by the sos library at six rates, and the gain read off the
 * transfer function. The tests get a filled bank from bankAt, which sets the rate before it asks
 * for the definition. Each entry holds five numerator and five denominator coefficients, ordered
 * from the undelayed term to the fourth delay. A rate without stored designs must yield
 * pass-through entries, and copies must not follow later changes to their source.
 */
#include "acquisition/me_acquisition_data_process/FilterBankPredefine.h"

#include "dsp/filters/SosCascade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

// Used for numerator and denominator alike: with both equal to 1 the transfer function is 1 at
// every frequency, so the output is the input.
const std::vector<double> kIdentity = {1, 0, 0, 0, 0};

// The rate has to be set first, because defineFilter4Eeg picks the coefficients by it. A failed
// EXPECT does not stop the helper, so the caller still receives the bank.
CFilterBankPredefineqv bankAt(double fs) {
  CFilterBankPredefineqv bank;
  bank.bankSampleRate = fs;
  EXPECT_EQ(bank.defineFilter4Eeg(), 1);
  return bank;
}

// Gain at f Hz: both polynomials are evaluated on the unit circle and the modulus of their ratio
// is taken. For 60 Hz at 1000 Hz, z1 turns by about -0.377 rad per delay.
double magnitude(const FltBankItem& item, double f, double fs) {
  const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * f / fs);
  std::complex<double> num = 0, den = 0, zk = 1;
  for (int k = 0; k < 5; ++k, zk *= z1) {
    num += item.numerator[size_t(k)] * zk;
    den += item.denominator[size_t(k)] * zk;
  }
  return std::abs(num / den);
}

// The two sections of our own fourth-order design multiplied out.
std::vector<double> polynomial(const sos::Cascade& s, bool numerator) {
  std::vector<double> p = {1};
  for (const sos::Section& c : s) {
    const double q[3] = {numerator ? c.b0 : 1.0, numerator ? c.b1 : c.a1, numerator ? c.b2 : c.a2};
    // Multiplying by a quadratic adds two coefficients, so the length goes 1, 3, 5 over two
    // sections and matches the five stored per entry.
    std::vector<double> r(p.size() + 2, 0.0);
    for (size_t i = 0; i < p.size(); ++i)
      for (size_t j = 0; j < 3; ++j) r[i + j] += p[i] * q[j];
    p = r;
  }
  return p;
}

TEST(CFilterBankPredefineqv, NamesAndTheTwoTellingRowsAt250Hz) {
  CFilterBankPredefineqv empty;
  ASSERT_EQ(empty.notchItems.size(), 3u);
  ASSERT_EQ(empty.bandPassItems.size(), 5u);
  EXPECT_TRUE(empty.notchItems[0].numerator.empty());
  EXPECT_TRUE(empty.bandPassItems[4].longName.IsEmpty());

  const CFilterBankPredefineqv bank = bankAt(250.9);  // taken as 250 Hz
  const char* notch[3][2] = {{"Notch 60Hz", "60Hz"}, {"Notch 50Hz", "50Hz"}, {"No Notch", "None"}};
  const char* band[5][2] = {{"Bandpass 1-50Hz", "1-50 Hz"},   {"Bandpass 7-13Hz", "7-13 Hz"},
                            {"Bandpass 15-50Hz", "15-50 Hz"}, {"Bandpass 5-50Hz", "5-50 Hz"},
                            {"No BP Filter", "No Filter"}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(bank.notchItems[size_t(k)].longName, CStringA(notch[k][0]));
    EXPECT_EQ(bank.notchItems[size_t(k)].label, CStringA(notch[k][1]));
  }
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(bank.bandPassItems[size_t(k)].longName, CStringA(band[k][0]));
    EXPECT_EQ(bank.bandPassItems[size_t(k)].label, CStringA(band[k][1]));
  }
  // The item is held by reference, so the bank must outlive the rows.
  struct Row {
    const FltBankItem& item;
    double b[5], a[5];
  } rows[] = {
      {bank.notchItems[1],
       {0.965080986344734, -1.19328255433335, 2.29902305135123, -1.19328255433335, 0.965080986344734},
       {1, -1.21449347931898, 2.2978033419138, -1.17207162934771, 0.931381682126901}},
      {bank.bandPassItems[0],
       {0.200138725658073, 0, -0.400277451316145, 0, 0.200138725658073},
       {1, -2.35593463113158, 1.94125708865521, -0.784706375533419, 0.199907605296834}},
  };
  for (const Row& r : rows) {
    for (size_t k = 0; k < 5; ++k) {
      // The tolerance is relative above 1 and absolute below: about 2.3e-12 for 2.299, but 1e-12
      // for 0.2.
      EXPECT_NEAR(r.item.numerator[k], r.b[k], 1e-12 * std::max(1.0, std::fabs(r.b[k]))) << r.item.longName << k;
      EXPECT_NEAR(r.item.denominator[k], r.a[k], 1e-12 * std::max(1.0, std::fabs(r.a[k]))) << r.item.longName << k;
    }
  }
}

TEST(CFilterBankPredefineqv, EveryStoredEntryIsTheFourthOrderButterworthDesign) {
  const double notchEdges[2][2] = {{59, 61}, {49, 51}};
  const double bandEdges[4][2] = {{1, 50}, {7, 13}, {15, 50}, {5, 50}};
  for (double fs : {125.0, 200.0, 250.0, 500.0, 1000.0, 1600.0}) {
    const CFilterBankPredefineqv bank = bankAt(fs);
    auto check = [&](const FltBankItem& item, int kind, const double* edges) {
      SCOPED_TRACE(testing::Message() << item.longName << " at " << fs << " Hz");
      // A band design doubles the prototype's order, so order 2 gives a fourth-order filter in two
      // second-order sections.
      const sos::Cascade s = sos::butterworth(kind, 2, edges[0], edges[1], fs);
      // Inside the lambda a failed ASSERT leaves only this check; the loops go on with the next
      // entry.
      ASSERT_EQ(s.size(), 2u);
      const std::vector<double> b = polynomial(s, true), a = polynomial(s, false);
      for (size_t k = 0; k < 5; ++k) {
        EXPECT_NEAR(item.numerator[k], b[k], 1e-12 * std::max(1.0, std::fabs(b[k]))) << "b" << k;
        EXPECT_NEAR(item.denominator[k], a[k], 1e-12 * std::max(1.0, std::fabs(a[k]))) << "a" << k;
      }
      EXPECT_EQ(item.denominator[0], 1.0);
    };
    for (int k = 0; k < 2; ++k) check(bank.notchItems[size_t(k)], 3, notchEdges[k]);
    for (int k = 0; k < 4; ++k) {
      const FltBankItem& item = bank.bandPassItems[size_t(k)];
      check(item, 2, bandEdges[k]);
      // The band-pass numerator is a multiple of (1 - z^-2)^2 = 1 - 2z^-2 + z^-4. Its odd terms
      // therefore vanish, the middle one is -2 times the first and the last equals the first.
      EXPECT_EQ(item.numerator[1], 0.0);
      EXPECT_EQ(item.numerator[3], 0.0);
      EXPECT_NEAR(item.numerator[2], -2 * item.numerator[0], 1e-15);
      EXPECT_NEAR(item.numerator[4], item.numerator[0], 1e-15);
    }
    EXPECT_EQ(bank.notchItems[2].numerator, kIdentity);
    EXPECT_EQ(bank.bandPassItems[4].denominator, kIdentity);
  }
}

TEST(CFilterBankPredefineqv, NotchResponseAt1kHz) {
  const CFilterBankPredefineqv bank = bankAt(1000);
  const FltBankItem& n60 = bank.notchItems[0];
  // Small rather than zero: the null lies near the geometric mean of the edges, about 59.99 Hz,
  // not exactly at 60.
  EXPECT_LT(magnitude(n60, 60, 1000), 1e-4);
  // A Butterworth design has a gain of 1/sqrt(2) at its edges whatever its order.
  EXPECT_NEAR(magnitude(n60, 59, 1000), M_SQRT1_2, 1e-5);
  EXPECT_NEAR(magnitude(n60, 61, 1000), M_SQRT1_2, 1e-5);
  EXPECT_NEAR(magnitude(n60, 10, 1000), 1.0, 1e-5);
  EXPECT_NEAR(magnitude(n60, 200, 1000), 1.0, 1e-5);
}

TEST(CFilterBankPredefineqv, OtherRatesAndPassThroughEntriesAreTheStableIdentity) {
  const CFilterBankPredefineqv bank = bankAt(128);
  for (const FltBankItem& item : bank.notchItems) {
    EXPECT_EQ(item.numerator, kIdentity) << item.longName;
    EXPECT_EQ(item.denominator, kIdentity) << item.longName;
  }
  for (const FltBankItem& item : bank.bandPassItems) {
    EXPECT_EQ(item.numerator, kIdentity) << item.longName;
    EXPECT_EQ(item.denominator, kIdentity) << item.longName;
  }
  EXPECT_EQ(bank.notchItems[0].longName, CStringA("Notch 60Hz"));
  // Run as a recursion, the pass-through gives its input back; a denominator with roots outside
  // the unit circle would grow without bound instead.
  const FltBankItem& pass = bank.bandPassItems[4];
  std::vector<double> x(2000), y(2000, 0.0);
  for (size_t i = 0; i < x.size(); ++i) x[i] = std::sin(0.01 * double(i)) + 1;
  for (size_t i = 0; i < x.size(); ++i) {
    double acc = 0;
    // The a0 term is left out because it is 1 and y[i] is what is being computed; k <= i treats
    // samples before the start as zero.
    for (size_t k = 0; k < 5 && k <= i; ++k) acc += pass.numerator[k] * x[i - k] - (k ? pass.denominator[k] * y[i - k] : 0);
    y[i] = acc;
  }
  // Exact equality holds since the sums involve only factors of 1 and 0.
  EXPECT_EQ(y, x);
  const CFilterBankPredefineqv defined = bankAt(125);
  for (int k : {0, 1}) EXPECT_NE(defined.notchItems[size_t(k)].numerator, kIdentity);
  for (int k : {0, 2}) EXPECT_NE(defined.bandPassItems[size_t(k)].numerator, kIdentity);
}

TEST(CFilterBankPredefineqv, CopiesKeepTheirOwnEntriesWhenTheOriginalIsRedefined) {
  CFilterBankPredefineqv bank = bankAt(250);
  CFilterBankPredefineqv copy;
  // Assignment onto an existing bank is what is tested here, not copy construction.
  copy = bank;
  const std::vector<double> before = copy.notchItems[0].numerator;
  bank.bankSampleRate = 128;
  bank.defineFilter4Eeg();
  EXPECT_EQ(bank.notchItems[0].numerator, kIdentity);
  EXPECT_EQ(copy.notchItems[0].numerator, before);
  EXPECT_EQ(copy.bankSampleRate, 250);
}

}  // namespace
