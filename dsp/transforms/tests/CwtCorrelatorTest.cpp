/*
 * Checks CCwtCorrelator against coefficients summed directly from their definition. Kernels
 * supplies both the pointer tables handed to begin and the reference sum, so the two sides share
 * the same taps. A test picks a method or leaves the choice open, calls begin, then draws blocks
 * of positions from next. Together the tests cover the accuracy of both methods, kernels changed
 * in place and the automatic choice.
 */
#include "dsp/transforms/CwtCorrelator.h"

#include "dsp/transforms/tests/FourierGoldens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace {

// Half kernels of a few frequencies: a Gaussian-windowed cosine and sine with an imaginary
// centre tap, so that every part of the full kernel is exercised.
struct Kernels {
  INT64 F, K;
  std::vector<std::vector<double>> re, im;
  // These point into the storage of re and im, so the inner vectors may be changed in place but
  // not resized. A copy of the struct would still point at the original's taps.
  std::vector<const double*> R, I;
  Kernels(INT64 freqs, INT64 taps) : F(freqs), K(taps), re(freqs), im(freqs) {
    for (INT64 f = 0; f < F; ++f) {
      const double w = 0.05 + 0.11 * static_cast<double>(f);
      const double sd = 0.4 * static_cast<double>(K) + 0.5;
      for (INT64 k = 0; k < K; ++k) {
        const double g = std::exp(-0.5 * (k / sd) * (k / sd));
        re[f].push_back(g * std::cos(w * k));
        // The sine is 0 at k = 0, so without the added 0.25 a mistake in the imaginary centre tap
        // would go unnoticed.
        im[f].push_back(g * std::sin(w * k) + (k == 0 ? 0.25 : 0.0));
      }
      // Taken after the band's last push_back, since growing a vector can move its storage.
      R.push_back(re[f].data());
      I.push_back(im[f].data());
    }
  }
  // sum_k x[p + k] conj(g(k)), g(k) = R[|k|] + i sgn(k) I[|k|], zeros outside the record.
  std::complex<double> coefficient(const std::vector<double>& x, INT64 f, INT64 p) const {
    std::complex<double> c = 0;
    for (INT64 k = -(K - 1); k <= K - 1; ++k) {
      const INT64 q = p + k;
      if (q < 0 || q >= static_cast<INT64>(x.size())) continue;
      // The centre tap takes the positive sign, so I[0] enters once, unmirrored.
      const double sign = k < 0 ? -1.0 : 1.0;
      c += x[q] * std::conj(std::complex<double>(re[f][std::abs(k)], sign * im[f][std::abs(k)]));
    }
    return c;
  }
};

TEST(CwtCorrelator, BothMethodsGiveTheDefinedCoefficients) {
  struct Case {
    const char* name;
    INT64 n, F, K, first, count, stride;
    bool ownLengths;  // band f has K / (f + 1) taps of its own, zeros after them
  } const cases[] = {
      {"whole record, kernel cut at both ends", 300, 3, 40, 0, 300, 1, false},
      {"interior with a stride", 500, 4, 25, 30, 40, 11, false},
      {"one tap", 64, 2, 1, 0, 64, 1, false},
      {"record shorter than the kernel", 20, 2, 35, 0, 20, 1, false},
      {"long record in several blocks", 60000, 2, 30, 10, 59980, 1, false},
      {"several blocks with a stride", 50000, 3, 20, 0, 16667, 3, false},
      {"bands of their own lengths", 300, 4, 40, 0, 300, 1, true},
      {"bands of their own lengths with a stride", 500, 3, 25, 30, 40, 11, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> x = goldens::realInput(c.n);
    Kernels k(c.F, c.K);
    std::vector<INT64> taps;
    if (c.ownLengths) {
      for (INT64 f = 0; f < c.F; ++f) {
        // 40 taps over 4 bands become 40, 20, 13 and 10. The tails are zeroed in place because the
        // reference still sums all K taps.
        taps.push_back(std::max<INT64>(1, c.K / (f + 1)));
        std::fill(k.re[f].begin() + taps.back(), k.re[f].end(), 0.0);
        std::fill(k.im[f].begin() + taps.back(), k.im[f].end(), 0.0);
      }
    }
    double scale = 0;  // the largest coefficient, for the tolerance
    std::vector<std::complex<double>> want;
    for (INT64 j = 0; j < c.count; ++j)
      for (INT64 f = 0; f < c.F; ++f) {
        // Stored position by position, so band f of position j sits at j * F + f. The correlator's
        // blocks run band by band instead, at f * m + i.
        want.push_back(k.coefficient(x, f, c.first + j * c.stride));
        scale = std::max(scale, std::abs(want.back()));
      }
    for (int method : {1, 2}) {
      SCOPED_TRACE(method == 1 ? "direct" : "FFT");
      CCwtCorrelator cor;
      cor.setMethod(method);
      ASSERT_TRUE(cor.begin(x.data(), c.n, k.R.data(), k.I.data(), c.F, c.K, c.first, c.count, c.stride,
                            c.ownLengths ? taps.data() : nullptr));
      // Confirms that the forced method really ran; otherwise one method could be tested twice.
      EXPECT_EQ(cor.usesFft(), method == 2);
      INT64 j = 0, m = 0, seen = 0, blocks = 0;
      const double* re = nullptr;
      const double* im = nullptr;
      double worst = 0;
      while (cor.next(j, m, re, im)) {
        // Blocks must follow each other without gaps or overlaps, each starting where the last one
        // ended.
        ASSERT_EQ(j, seen);
        ++blocks;
        for (INT64 i = 0; i < m; ++i)
          for (INT64 f = 0; f < c.F; ++f) {
            const std::complex<double> w = want[(j + i) * c.F + f];
            worst = std::max(worst, std::abs(std::complex<double>(re[f * m + i], im[f * m + i]) - w));
          }
        seen += m;
      }
      EXPECT_EQ(seen, c.count);
      // Measured against the largest coefficient, because FFT rounding errors follow the size of
      // the whole data and would swamp a relative test of tiny values.
      EXPECT_LE(worst, 1e-13 * scale);
      // Only the records of 60000 and 50000 samples are long enough for this check of the
      // splitting.
      if (method == 2 && c.n > 40000) {
        EXPECT_GT(blocks, 1);
      }
    }
  }
}

TEST(CwtCorrelator, KernelSpectraFollowAChangedKernel) {
  const std::vector<double> x = goldens::realInput(400);
  Kernels k(2, 30);
  CCwtCorrelator cor;
  cor.setMethod(2);
  for (int round = 0; round < 2; ++round) {
    // With a single position m is 1, so re[1] and im[1] below belong to band 1.
    ASSERT_TRUE(cor.begin(x.data(), 400, k.R.data(), k.I.data(), 2, 30, 100, 1, 1));
    INT64 j, m;
    const double *re, *im;
    ASSERT_TRUE(cor.next(j, m, re, im));
    ASSERT_EQ(m, 1);
    EXPECT_NEAR(re[1], k.coefficient(x, 1, 100).real(), 1e-12);
    EXPECT_NEAR(im[1], k.coefficient(x, 1, 100).imag(), 1e-12);
    // A spectrum remembered by address alone would leave the second round off by a factor of -3.
    for (double& v : k.re[1]) v *= -3;  // same arrays, new values
  }
}

TEST(CwtCorrelator, ChoosesTheCheaperMethod) {
  const std::vector<double> x = goldens::realInput(4000);
  CCwtCorrelator cor;
  // The full kernels have 9 and 1199 taps, so direct sums over 4000 positions cost about 36000
  // against 4.8 million products per band.
  const Kernels shortK(30, 5), longK(30, 600);
  ASSERT_TRUE(cor.begin(x.data(), 4000, shortK.R.data(), shortK.I.data(), 30, 5, 0, 4000, 1));
  EXPECT_FALSE(cor.usesFft());
  ASSERT_TRUE(cor.begin(x.data(), 4000, longK.R.data(), longK.I.data(), 30, 600, 0, 4000, 1));
  EXPECT_TRUE(cor.usesFft());
  // A handful of positions is cheaper summed directly, even with a long kernel.
  ASSERT_TRUE(cor.begin(x.data(), 4000, longK.R.data(), longK.I.data(), 30, 600, 0, 4, 1000));
  EXPECT_FALSE(cor.usesFft());
  INT64 j, m;
  const double *re, *im;
  // Zero positions are a valid request: begin succeeds and next ends at once, without a block.
  ASSERT_TRUE(cor.begin(x.data(), 4000, longK.R.data(), longK.I.data(), 30, 600, 0, 0, 1));
  EXPECT_FALSE(cor.next(j, m, re, im));
}

}  // namespace
