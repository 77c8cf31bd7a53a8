#include "anatomy/image_process_basic/Kernel.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307;

// n = trunc(6 sigma + 1), raised to odd; r = n / 2.
int radiusOf(double sigma) {
  int n = static_cast<int>(6.0 * std::fabs(sigma) + 1.0);
  if (n % 2 == 0) ++n;
  return n / 2;
}

// The largest radius a kernel of the given dimensions is built for (1D: 2^20 taps a side; 2D:
// 2049^2; 3D: 129^3 coefficients, 17 MB); a sigma beyond it, or not finite, builds nothing.
bool sigmaFits(double sigma, int dimensions) {
  const double limit = dimensions == 1 ? double(1 << 20) : dimensions == 2 ? 1024.0 : 64.0;
  return std::isfinite(sigma) && (6.0 * std::fabs(sigma) + 1.0) / 2.0 <= limit;
}

double gauss(int i, double sigma) {
  return std::exp(-(double(i) * i) / (2.0 * sigma * sigma)) / (std::sqrt(kTwoPi) * sigma);
}

// The taps of a 1D kernel for sigma: r from the sigma, k[i + r] (k[r - i] when mirrored) =
// tap(i) for i in -r .. r.
template <class Tap>
void fillTaps(int& r, std::vector<double>& k, double sigma, bool mirrored, Tap&& tap) {
  r = radiusOf(sigma);
  k.assign(static_cast<size_t>(2 * r + 1), 0.0);
  for (int i = -r; i <= r; ++i) k[static_cast<size_t>(mirrored ? r - i : i + r)] = tap(i);
}

// The start of a Gaussian kernel of the given dimensions: 0 for a sigma it is not built for;
// 1 for sigma 0 (radius 0, the taps cleared when `clear`), the kernel then complete; -1 with
// the sigma kept when the taps are still to be made.
int startGaussian(double s, int dimensions, double& sigma, int& r, std::vector<double>& k, bool clear) {
  if (!sigmaFits(s, dimensions)) return 0;
  sigma = s;
  if (s != 0) return -1;
  r = 0;
  if (clear) k.clear();
  return 1;
}

void normalise(std::vector<double>& k) {
  double sum = 0;
  for (double v : k) sum += v;
  if (sum > 0)
    for (double& v : k) v /= sum;
}

}  // namespace

int CKernel1D1CentralDifference::CentralDiff() {
  r = 2;
  k = {0.2, -1.6, 0.0, 1.6, -0.2};
  return 1;
}

int CKernel1D1GaborCos::GaborCos(double sigma, double omega) {
  if (sigma == 0) return 1;
  if (!sigmaFits(sigma, 1)) return 0;
  fillTaps(r, k, sigma, true, [&](int i) { return gauss(i, sigma) * std::cos(i * omega); });
  return 1;
}

int CKernel1D1GaborSin::GaborSin(double sigma, double omega) {
  if (sigma == 0) return 1;
  if (!sigmaFits(sigma, 1)) return 0;
  fillTaps(r, k, sigma, true, [&](int i) { return gauss(i, sigma) * std::sin(i * omega); });
  return 1;
}

int CKernel1D1Gaussian::Gaussian(int taps) {
  if (taps == 3) {
    r = 1;
    k = {0.25, 0.5, 0.25};
  } else if (taps == 5) {
    r = 2;
    k = {0.0625, 0.25, 0.375, 0.25, 0.0625};
  }
  return 1;
}

int CKernel1D1Gaussian::Gaussian(double s) {
  if (const int done = startGaussian(s, 1, sigma, r, k, false); done >= 0) return done;
  fillTaps(r, k, s, false, [s](int i) { return gauss(i, s); });
  return 1;
}

int CKernel1D1GaussianDerivative::GaussianDerivative(double s) {
  if (const int done = startGaussian(s, 1, sigma, r, k, false); done >= 0) return done;
  fillTaps(r, k, s, false, [s](int i) { return gauss(i, s) * i / (s * s); });
  return 1;
}

int CKernel1D1GaussianDerivative::GaussianDerivative(double s, int o) {
  if (!sigmaFits(s, 1)) return 0;
  sigma = s;
  order = o;
  if (s == 0) return 1;
  if (o == 0)
    kZero(s);
  else if (o == 1)
    kFirst(s);
  else if (o == 2)
    kSecond(s);
  return 1;
}

void CKernel1D1GaussianDerivative::kZero(double s) {
  fillTaps(r, k, s, false, [s](int i) { return gauss(i, s); });
}

void CKernel1D1GaussianDerivative::kFirst(double s) {
  fillTaps(r, k, s, false, [s](int i) {
    return -i * std::exp(-(double(i) * i) / (2 * s * s)) / (std::sqrt(kTwoPi) * s * s * s);
  });
}

void CKernel1D1GaussianDerivative::kSecond(double s) {
  fillTaps(r, k, s, false, [s](int i) {
    return (double(i) * i / (s * s) - 1.0) * std::exp(-(double(i) * i) / (2 * s * s)) / (std::sqrt(kTwoPi) * s * s * s);
  });
}

int CKernel2D1Beaudetx::Beaudetx() {
  r = 2;
  k.assign(25, 0.0);
  return 1;
}

int CKernel2D1Sobel::Sobel() {
  r = 1;
  k = {-1.0 / 9, 0, 1.0 / 9, -2.0 / 9, 0, 2.0 / 9, -1.0 / 9, 0, 1.0 / 9};
  return 1;
}

int CKernel2D1Gaussian2D::Gaussian2D(double s) {
  if (const int done = startGaussian(s, 2, sigma, r, k, true); done >= 0) return done;
  r = radiusOf(s);
  const int n = 2 * r + 1;
  k.assign(static_cast<size_t>(n) * n, 0.0);
  for (int i = -r; i <= r; ++i)
    for (int j = -r; j <= r; ++j)
      k[static_cast<size_t>((i + r) * n + j + r)] = std::exp(-(double(i) * i + double(j) * j) / (2 * s * s));
  normalise(k);
  return 1;
}

int CKernel3D1Sobel3D::Sobel3D() {
  r = 1;
  k.assign(27, 0.0);
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      const int ones = (a == 1) + (b == 1);
      const double w = ones == 0 ? 2.0 / 27 : ones == 1 ? 1.0 / 9 : 2.0 / 9;
      for (int c = 0; c < 3; ++c) k[static_cast<size_t>((a * 3 + b) * 3 + c)] = (c - 1) * w;
    }
  return 1;
}

int CKernel3D1Gaussian3D::Gaussian3D(double s) {
  if (const int done = startGaussian(s, 3, sigma, r, k, true); done >= 0) return done;
  r = radiusOf(s);
  const int n = 2 * r + 1;
  k.assign(static_cast<size_t>(n) * n * n, 0.0);
  for (int i = -r; i <= r; ++i)
    for (int j = -r; j <= r; ++j)
      for (int l = -r; l <= r; ++l)
        k[static_cast<size_t>(((i + r) * n + j + r) * n + l + r)] =
            std::exp(-(double(i) * i + double(j) * j + double(l) * l) / (2 * s * s));
  normalise(k);
  return 1;
}

int CKernel4D1Sobel4D::Sobel4D() {
  r = 1;
  k.assign(81, 0.0);
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b)
      for (int c = 0; c < 3; ++c) {
        const double u = a == 1 ? 3 : 1;
        const int ones = (b == 1) + (c == 1);
        const double v = ones == 0 ? 2 : ones == 1 ? 3 : 6;
        for (int d = 0; d < 3; ++d) k[static_cast<size_t>(((a * 3 + b) * 3 + c) * 3 + d)] = (d - 1) * u * v;
      }
  return 1;
}
