// Records run side by side through one cascade come out as each one run alone, to the last bit,
// for every number of records, short and long records, and cascades of every length.
#include "dsp/filters/SosCascade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Builds repeatable records, filters each one alone with sos::zeroPhase as the reference, then
// filters the same records together with sos::zeroPhaseLanes and compares the bytes. Lanes and
// reference come from separate calls with the same k and n, so both sides start from identical
// input. The first test filters in place, the second into separate outputs. The offset of 40 per
// record makes lanes that were mixed up stand out.
std::vector<double> record(int k, INT64 n) {
  std::vector<double> x(static_cast<size_t>(n));
  for (INT64 i = 0; i < n; ++i)
    x[i] = 40.0 * k + 3.0 * std::sin(0.013 * i * (k + 1)) + 0.25 * std::cos(0.41 * i) + 1e-3 * ((i * 7919 + k) % 101);
  return x;
}

// Stricter than comparing values: 0.0 and -0.0 differ here, while NaNs with the same bits match.
// The sizes are compared first, so memcmp never reads past the shorter vector.
bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

TEST(SosLanes, EveryRecordAsItsOwnRun) {
  struct Case {
    const char* name;
    sos::Cascade sections;
  } cases[] = {
      {"low pass order 1", sos::butterworth(0, 1, 0, 30, 1000)},
      {"band pass 1-40 Hz", sos::butterworth(2, 4, 1, 40, 1000)},
      {"band stop order 5 (ten sections)", sos::butterworth(3, 5, 55, 65, 1000)},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.sections.empty()) << c.name;
    for (INT64 n : {INT64(1), INT64(5), INT64(40), INT64(3001)}) {
      for (int records = 1; records <= sos::kLanes; ++records) {
        std::vector<std::vector<double>> lanes, alone;
        for (int k = 0; k < records; ++k) {
          lanes.push_back(record(k, n));
          alone.push_back(record(k, n));
          std::vector<double> tmp(static_cast<size_t>(n));
          sos::zeroPhase(c.sections, alone[k].data(), alone[k].data(), tmp.data(), n);
        }
        // Only the first records entries are set below; the rest stay uninitialised, so the count
        // passed along must match.
        const double* in[sos::kLanes];
        double* out[sos::kLanes];
        for (int k = 0; k < records; ++k) in[k] = out[k] = lanes[k].data();
        // Off by one double from a vector's alignment, as a plain new[] may give it.
        std::vector<double> work(static_cast<size_t>(sos::kLanes * n + 1));
        // The extra double in work makes up for the shift by one, leaving exactly kLanes * n
        // doubles.
        sos::zeroPhaseLanes(c.sections, in, out, records, n, work.data() + 1);
        for (int k = 0; k < records; ++k)
          EXPECT_TRUE(sameBits(lanes[k], alone[k])) << c.name << ", n " << n << ", record " << k << " of " << records;
      }
    }
  }
}

TEST(SosLanes, SeparateOutputsLeaveTheInputs) {
  const sos::Cascade s = sos::butterworth(1, 2, 1, 0, 500);
  // The outputs start at 7.0, so samples of ya that were never written would fail the comparison
  // with want.
  std::vector<double> a = record(0, 200), b = record(1, 200), ya(200, 7.0), yb(200, 7.0);
  const std::vector<double> a0 = a, b0 = b;
  const double* in[] = {a.data(), b.data()};
  double* out[] = {ya.data(), yb.data()};
  std::vector<double> work(sos::kLanes * 200);
  sos::zeroPhaseLanes(s, in, out, 2, 200, work.data());
  EXPECT_TRUE(sameBits(a, a0));
  EXPECT_TRUE(sameBits(b, b0));
  std::vector<double> tmp(200), want(200);
  sos::zeroPhase(s, a0.data(), want.data(), tmp.data(), 200);
  EXPECT_TRUE(sameBits(ya, want));
}

}  // namespace
