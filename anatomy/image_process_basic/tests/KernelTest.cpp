// Tests of the filter kernels: the sampled normal density and its derivatives against SciPy,
// Sobel against scipy.ndimage, the 2D and 3D Gaussians summing to 1 at every sigma, and the
// builders' handling of sigma 0 and unknown arguments.
#include "anatomy/image_process_basic/Kernel.h"

#include "ImageKernelGoldens.inc"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {

// Compares by ratio, since the tails of a Gaussian are many magnitudes smaller than its centre and
// an absolute limit would let them pass unchecked. The size is asserted first, so the loop can't
// read past the end of got.
void expectRel(const std::vector<double>& got, const double* want, int n, const char* what) {
  ASSERT_EQ(got.size(), static_cast<size_t>(n)) << what;
  for (int i = 0; i < n; ++i) {
    // A ratio to 0 is undefined, so the zeros, such as the first derivative at the centre, get an
    // absolute limit.
    if (want[i] == 0)
      EXPECT_NEAR(got[static_cast<size_t>(i)], 0.0, 1e-15) << what << " " << i;
    else
      EXPECT_LE(std::fabs(got[static_cast<size_t>(i)] / want[i] - 1), 1e-9) << what << " " << i;
  }
}

// Each array holds 2 * radius + 1 samples, from one end of the kernel to the other.
struct Case {
  double sigma;
  int radius;
  const double *pdf, *d1, *d2;
};
const Case kCases[] = {{golden::kSigmas[0], golden::kRadius0, golden::kPdf0, golden::kPdfD10, golden::kPdfD20},
                       {golden::kSigmas[1], golden::kRadius1, golden::kPdf1, golden::kPdfD11, golden::kPdfD21},
                       {golden::kSigmas[2], golden::kRadius2, golden::kPdf2, golden::kPdfD12, golden::kPdfD22},
                       {golden::kSigmas[3], golden::kRadius3, golden::kPdf3, golden::kPdfD13, golden::kPdfD23}};

}  // namespace

TEST(Kernel, GaussianAndDerivativesMatchTheNormalDensity) {
  for (const Case& c : kCases) {
    const int n = 2 * c.radius + 1;
    CKernel1D1Gaussian g;
    // A double argument selects the overload that takes a sigma; an int selects the binomial
    // kernel of that size.
    EXPECT_EQ(g.Gaussian(c.sigma), 1);
    EXPECT_EQ(g.r, c.radius) << c.sigma;
    EXPECT_EQ(g.support(), n);
    EXPECT_EQ(g.getSigma(), c.sigma);
    expectRel(g.k, c.pdf, n, "gauss");

    CKernel1D1GaussianDerivative d;
    // The same object is rebuilt for each order, so a build must replace the previous coefficients
    // entirely.
    for (int order = 0; order <= 2; ++order) {
      d.GaussianDerivative(c.sigma, order);
      expectRel(d.k, order == 0 ? c.pdf : order == 1 ? c.d1 : c.d2, n, "order");
    }
    // The one-argument form has the opposite sign of the first derivative.
    d.GaussianDerivative(c.sigma);
    std::vector<double> negated(c.d1, c.d1 + n);
    for (double& v : negated) v = -v;
    expectRel(d.k, negated.data(), n, "derivative");
    // at(1) is one step to the right of the centre, where the density falls and its true first
    // derivative is negative; the opposite sign makes this positive.
    EXPECT_GT(d.at(1), 0);
  }
}

TEST(Kernel, RadiiSigmaZeroAndUnknownArguments) {
  // The radius is three sigmas rounded to the nearest whole number, halves upward: 0.5 gives 1.5
  // and so 2, 1.5 gives 4.5 and so 5, and 0.1 gives 0.3 and so 0.
  const struct {
    double sigma;
    int radius;
  } radii[] = {{1.0, 3}, {0.5, 2}, {1.5, 5}, {0.1, 0}, {0.2, 1}, {3.0, 9}};
  for (auto c : radii) {
    CKernel1D1Gaussian g;
    g.Gaussian(c.sigma);
    EXPECT_EQ(g.r, c.radius) << c.sigma;
  }

  CKernel1D1Gaussian g;
  g.Gaussian(1.0);
  const std::vector<double> before = g.k;
  // The result is 1 although nothing was built, so a caller can't tell from it that the kernel
  // changed.
  EXPECT_EQ(g.Gaussian(4), 1);  // not a binomial size: unchanged
  EXPECT_EQ(g.k, before);
  // Sigma 0 empties a Gaussian, whereas the derivative and Gabor builders further down keep their
  // old coefficients.
  EXPECT_EQ(g.Gaussian(0.0), 1);
  EXPECT_EQ(g.support(), 0);
  EXPECT_EQ(g.Gaussian(3), 1);
  // The binomial rows 1 2 1 over 4 and 1 4 6 4 1 over 16 are exact in binary, so plain equality is
  // enough.
  EXPECT_EQ(g.k, (std::vector<double>{0.25, 0.5, 0.25}));
  EXPECT_EQ(g.Gaussian(5), 1);
  EXPECT_EQ(g.k, (std::vector<double>{0.0625, 0.25, 0.375, 0.25, 0.0625}));

  CKernel1D1GaussianDerivative d;
  d.GaussianDerivative(1.0, 1);
  const std::vector<double> first = d.k;
  EXPECT_LT(d.at(1), 0);
  d.GaussianDerivative(1.0, 3);  // unknown order: nothing built
  EXPECT_EQ(d.k, first);
  d.GaussianDerivative(0.0, 2);
  EXPECT_EQ(d.k, first);

  CKernel1D1CentralDifference cd;
  cd.CentralDiff();
  EXPECT_EQ(cd.k, (std::vector<double>{0.2, -1.6, 0, 1.6, -0.2}));

  // Copies own their coefficients.
  CKernel1D1Gaussian copy = g;
  copy.k[0] = 9;
  EXPECT_EQ(g.k[0], 0.0625);
}

TEST(Kernel, GaborStoresOffsetsMirrored) {
  const double s = 1.0, w = 0.5;
  // The density at distance 3 for sigma 1. The shortened value of 2 pi has to be the kernel's own:
  // with more digits the results would differ by more than EXPECT_DOUBLE_EQ allows.
  const double g3 = std::exp(-4.5) / (std::sqrt(6.283185307) * s);
  CKernel1D1GaborSin gs;
  EXPECT_EQ(gs.GaborSin(s, w), 1);
  ASSERT_EQ(gs.k.size(), 7u);
  // The first element belongs to offset +3 and the last to -3, so the sine is sin(0.5 * 3) in
  // front. The cosine is even and can't show this order.
  EXPECT_DOUBLE_EQ(gs.k[0], g3 * std::sin(1.5));
  EXPECT_DOUBLE_EQ(gs.k[6], g3 * std::sin(-1.5));
  EXPECT_DOUBLE_EQ(gs.k[3], 0.0);
  CKernel1D1GaborCos gc;
  gc.GaborCos(s, w);
  EXPECT_DOUBLE_EQ(gc.k[0], g3 * std::cos(1.5));
  EXPECT_DOUBLE_EQ(gc.k[3], 1 / std::sqrt(6.283185307));
  // Sigma 0 changes nothing.
  const auto before = gs.k;
  gs.GaborSin(0.0, 1.0);
  EXPECT_EQ(gs.k, before);
  EXPECT_EQ(gs.r, 3);
}

TEST(Kernel, SobelMatchesScipyAndTheHigherDimensionsFollowTheirWeights) {
  CKernel2D1Sobel s;
  EXPECT_EQ(s.Sobel(), 1);
  EXPECT_EQ(s.support(), 3);
  // The kernel is stored divided by 9, and multiplying back must give SciPy's whole numbers
  // exactly.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(9 * s.k[static_cast<size_t>(i)], golden::kSobel2D[i]) << i;

  CKernel3D1Sobel3D s3;
  s3.Sobel3D();
  // The derivative runs along the last index. In 27ths the weights are 2 at a corner, 3 on an edge
  // and 6 at the middle of a face, negative at index 0 and zero at index 1.
  EXPECT_DOUBLE_EQ(s3.at(0, 0, 2), 2.0 / 27);
  EXPECT_DOUBLE_EQ(s3.at(1, 0, 0), -1.0 / 9);
  EXPECT_DOUBLE_EQ(s3.at(1, 1, 2), 2.0 / 9);
  EXPECT_EQ(s3.at(2, 1, 1), 0.0);
  // A zero sum means that a constant volume gives no response.
  EXPECT_NEAR(std::accumulate(s3.k.begin(), s3.k.end(), 0.0), 0.0, 1e-15);

  CKernel4D1Sobel4D s4;
  s4.Sobel4D();
  ASSERT_EQ(s4.k.size(), 81u);
  // Unlike the 2D and 3D kernels, the 4D weights are kept as whole numbers, without a divisor.
  EXPECT_EQ(s4.at(0, 0, 0, 2), 2.0);
  EXPECT_EQ(s4.at(1, 1, 1, 0), -18.0);
  EXPECT_EQ(s4.at(1, 0, 1, 2), 9.0);
  EXPECT_EQ(s4.at(2, 2, 1, 1), 0.0);

  CKernel2D1Beaudetx b;
  b.Beaudetx();
  EXPECT_EQ(b.support(), 5);
  EXPECT_EQ(b.k, std::vector<double>(25, 0.0));
}

TEST(Kernel, MultiDimensionalGaussiansAreSizedAndSumToOne) {
  for (double sigma : {0.5, 1.0, 1.5, 2.3}) {
    CKernel2D1Gaussian2D g2;
    g2.Gaussian2D(sigma);
    const int n = 2 * g2.r + 1;
    ASSERT_EQ(g2.k.size(), static_cast<size_t>(n * n)) << sigma;
    EXPECT_NEAR(std::accumulate(g2.k.begin(), g2.k.end(), 0.0), 1.0, 1e-12) << sigma;
    // Separable: the product of the normalised 1D kernel with itself.
    CKernel1D1Gaussian g1;
    g1.Gaussian(sigma);
    // The 1D kernel holds samples of the density, which don't add up to exactly 1, so each factor
    // is divided by the sum: squared in 2D, cubed in 3D.
    const double s1 = std::accumulate(g1.k.begin(), g1.k.end(), 0.0);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        EXPECT_NEAR(g2.at(i, j), g1.k[size_t(i)] * g1.k[size_t(j)] / (s1 * s1), 1e-15);

    CKernel3D1Gaussian3D g3;
    g3.Gaussian3D(sigma);
    ASSERT_EQ(g3.k.size(), static_cast<size_t>(n * n * n));
    EXPECT_NEAR(std::accumulate(g3.k.begin(), g3.k.end(), 0.0), 1.0, 1e-12);
    EXPECT_NEAR(g3.at(g3.r, g3.r, g3.r), std::pow(g1.k[size_t(g1.r)] / s1, 3), 1e-15);
  }
  // A sigma beyond the storage, or not finite, builds nothing and says so.
  CKernel3D1Gaussian3D big;
  big.Gaussian3D(1.0);
  const auto kept = big.k;
  // By the three-sigma rule 21.5 needs radius 65, or 131 cubed coefficients. A refused call
  // returns 0 and leaves both the old coefficients and the old sigma.
  for (double sigma : {21.5, 1e12, std::nan(""), HUGE_VAL}) {
    EXPECT_EQ(big.Gaussian3D(sigma), 0) << sigma;
    EXPECT_EQ(big.k, kept);
    EXPECT_EQ(big.getSigma(), 1.0);
  }
  EXPECT_EQ(big.Gaussian3D(10.0), 1);  // radius 30
  EXPECT_EQ(big.k.size(), 61u * 61 * 61);
  CKernel1D1Gaussian g1;
  EXPECT_EQ(g1.Gaussian(1e9), 0);
  EXPECT_EQ(g1.support(), 0);
  CKernel1D1GaborCos gabor;
  EXPECT_EQ(gabor.GaborCos(std::nan(""), 1.0), 0);
  CKernel2D1Gaussian2D z;
  // Sigma 400 would need radius 1200. The refusal returns 0, while sigma 0 on the next line is
  // accepted and gives an empty kernel.
  EXPECT_EQ(z.Gaussian2D(400.0), 0);
  z.Gaussian2D(0.0);
  EXPECT_EQ(z.support(), 0);
  EXPECT_TRUE(z.k.empty());
}
