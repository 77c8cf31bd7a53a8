// Both builds of the channel x channel products against the plain sums they stand for.
#include "analysis/coherence_process/WindowProductsKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Runs each build of the kernel on two made-up matrices of 7 channels with 50 samples each, once
// with different inputs and once with one input given twice. Every output cell is then compared
// with a plain loop over samples 3 to 22.
TEST(WindowProductsKernel, BothBuildsGiveThePlainSums) {
  const int64_t n = 7, stride = 50, from = 3, count = 20;
  std::vector<double> x(static_cast<size_t>(n * stride)), y(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    x[i] = std::sin(0.37 * static_cast<double>(i)) + 0.1;
    y[i] = std::cos(0.11 * static_cast<double>(i * i % 97));
  }
  using Build = void (*)(const double*, const double*, int64_t, int64_t, int64_t, int64_t, bool, double*);
  std::vector<Build> builds = {&cohkernel::productPortable, &cohkernel::product};
  // Calling this build on a processor without both instruction sets would end the test with an
  // illegal instruction.
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) builds.push_back(&cohkernel::productAvx2);
  for (Build build : builds) {
    for (bool same : {false, true}) {
      // The -9 fill makes a cell that is left unwritten fail, even one that should be zero.
      std::vector<double> out(static_cast<size_t>(n * n), -9.0);
      build(x.data(), same ? x.data() : y.data(), n, stride, from, count, same, out.data());
      for (int64_t i = 0; i < n; ++i) {
        for (int64_t j = 0; j < n; ++j) {
          const double got = out[static_cast<size_t>(j * n + i)];  // column-major
          if (same && j > i) {
            EXPECT_EQ(got, 0.0);
            continue;
          }
          double want = 0.0;
          const std::vector<double>& b = same ? x : y;
          for (int64_t t = from; t < from + count; ++t) want += x[static_cast<size_t>(i * stride + t)] * b[static_cast<size_t>(j * stride + t)];
          // Relative tolerance above 1, absolute below it.
          EXPECT_NEAR(got, want, 1e-12 * std::max(1.0, std::fabs(want))) << i << "," << j << " same " << same;
        }
      }
    }
  }
}
