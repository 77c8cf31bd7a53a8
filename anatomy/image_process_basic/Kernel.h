// Convolution kernels of one to four dimensions: central difference, Gabor, Gaussian and its
// derivatives in 1D; Gaussian, Sobel and an all-zero Beaudet placeholder in 2D; Gaussian and
// Sobel in 3D; Sobel in 4D. A kernel holds its radius r and (2r + 1)^d coefficients in a sized
// vector owned by the kernel (copies are independent); a builder of the concrete class fills
// them. Callers apply the coefficients themselves. Builders return 1; a sigma that is not
// finite or too large for the kernel's storage (see Kernel.cpp) returns 0 and changes nothing.
#pragma once

#include <cstddef>
#include <vector>

class CKernel {
 public:
  virtual ~CKernel() = default;
  // 2r + 1, or 0 when r is 0.
  int support() const { return r > 0 ? 2 * r + 1 : 0; }
  int r = 0;
};

// Coefficients for offsets -r .. r at indexes 0 .. 2r.
class CKernel1D : public CKernel {
 public:
  std::vector<double> k;
  double at(int offset) const { return k[static_cast<size_t>(offset + r)]; }
};

class CKernel1D1CentralDifference : public CKernel1D {
 public:
  int CentralDiff();
};

// G(i) x cos(i omega) and G(i) x sin(i omega), offset i stored at index r - i. Sigma 0 changes
// nothing.
class CKernel1D1GaborCos : public CKernel1D {
 public:
  int GaborCos(double sigma, double omega);
};
class CKernel1D1GaborSin : public CKernel1D {
 public:
  int GaborSin(double sigma, double omega);
};

// The sampled normal density G(i) (taps from sigma), or the binomial kernels of 3 and 5 taps.
class CKernel1D1Gaussian : public CKernel1D {
 public:
  int Gaussian(int taps);
  int Gaussian(double sigma);
  double getSigma() const { return sigma; }
  double sigma = 0;
};

// Derivatives of the sampled normal density in their analytic form.
class CKernel1D1GaussianDerivative : public CKernel1D {
 public:
  // G(i) x i / sigma^2 (the derivative with the sign of a forward difference).
  int GaussianDerivative(double sigma);
  // Order 0: G(i); 1: G'(i); 2: G''(i); any other order builds nothing.
  int GaussianDerivative(double sigma, int order);
  double getSigma() const { return sigma; }
  int order = 0;
  double sigma = 0;

 private:
  void kZero(double sigma);
  void kFirst(double sigma);
  void kSecond(double sigma);
};

// (2r + 1)^2 coefficients, [row][column] with the column fastest.
class CKernel2D : public CKernel {
 public:
  std::vector<double> k;
  double at(int row, int column) const { return k[static_cast<size_t>(row * (2 * r + 1) + column)]; }
};
class CKernel2D1Beaudetx : public CKernel2D {
 public:
  int Beaudetx();
};
class CKernel2D1Sobel : public CKernel2D {
 public:
  int Sobel();
};
// exp(-(i^2 + j^2) / (2 sigma^2)) normalised so that the coefficients sum to 1.
class CKernel2D1Gaussian2D : public CKernel2D {
 public:
  int Gaussian2D(double sigma);
  double getSigma() const { return sigma; }
  double sigma = 0;
};

// (2r + 1)^3 coefficients, [a][b][c] with c fastest.
class CKernel3D : public CKernel {
 public:
  std::vector<double> k;
  double at(int a, int b, int c) const {
    const int n = 2 * r + 1;
    return k[static_cast<size_t>((a * n + b) * n + c)];
  }
};
class CKernel3D1Sobel3D : public CKernel3D {
 public:
  int Sobel3D();
};
class CKernel3D1Gaussian3D : public CKernel3D {
 public:
  int Gaussian3D(double sigma);
  double getSigma() const { return sigma; }
  double sigma = 0;
};

// (2r + 1)^4 coefficients, [a][b][c][d] with d fastest.
class CKernel4D : public CKernel {
 public:
  std::vector<double> k;
  double at(int a, int b, int c, int d) const {
    const int n = 2 * r + 1;
    return k[static_cast<size_t>(((a * n + b) * n + c) * n + d)];
  }
};
class CKernel4D1Sobel4D : public CKernel4D {
 public:
  int Sobel4D();
};
