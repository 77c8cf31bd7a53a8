// CVolume to CVolume1Short: grids of real values filtered in place by the image kernels, slice by
// slice, separably along each axis or with a full 3D kernel, and along time for a 4D grid. Every
// filter widens the zero border to its radius.
#pragma once

#include "anatomy/image_process_basic/Kernel.h"

#include <cstddef>
#include <vector>

class CVolume {
 public:
  virtual ~CVolume() = default;

  int getWidth() const { return m_nWidth; }
  int getHeight() const { return m_nHeight; }
  int getDepth() const { return m_nDepth; }
  int getBorder() const { return m_nBorder; }
  int setSpacing(double x, double y, double z);
  const double* getSpacing() const { return m_dSpacing; }
  // D for a null kernel or one of support 0, else D - 1 + support.
  int getConvolvedDepth(const CKernel* kernel) const;
  int isInside2D(int x, int y) const;

 protected:
  // Within [border, N - border) on all three axes.
  bool isInsideXYZ(int x, int y, int z) const { return isInside2D(x, y) && z >= m_nBorder && z < m_nDepth - m_nBorder; }
  // Radius 0 ... 4 (the largest the 2D and 3D kernels hold) and (2r + 1)^dims coefficients.
  static bool kernelFits(const CKernel& kernel, size_t coefficients, int dims, int maxRadius);
  // The sizes of a new grid, with a border of 0; 1.
  int setSizes(int width, int height, int depth);

  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nDepth = 0;
  int m_nBorder = 0;
  double m_dSpacing[3] = {1.0, 1.0, 1.0};
};

// A 3D grid of doubles, W, H, D each at most 256, value (x, y, z) at (z * H + y) * W + x. The
// values are allocated to the size in use, not to the full capacity.
class CVolume1Float : public CVolume {
 public:
  static constexpr int kCapacity = 256;

  ~CVolume1Float() override = default;

  // W x H x D zeros and a border of 0; 0 (the grid unchanged) for a size outside 1 ... 256 or
  // when the values cannot be allocated.
  int create(int width, int height, int depth);
  double& at(int x, int y, int z) { return m_values[index(x, y, z)]; }
  double at(int x, int y, int z) const { return m_values[index(x, y, z)]; }
  double* getValues() { return m_values.data(); }

  // Each returns 1; 0 (nothing changed) on an empty grid, a kernel of another radius than
  // 0 ... 4 or without its (2r + 1)^d coefficients, or when the work buffer cannot be allocated.
  int convolve2DSlices(CKernel2D kernel);
  int convolveSeparableSlices(CKernel1D kernel);
  int convolveSeparable3D(CKernel1D kernel);
  int convolve3D(CKernel3D kernel);

 private:
  size_t index(int x, int y, int z) const {
    return (static_cast<size_t>(z) * m_nHeight + y) * m_nWidth + x;
  }
  // Checks the kernel, copies the values into a work buffer, widens the border and sets every
  // value to sum(work, x, y, z).
  template <class Sum>
  int convolveCopy(const CKernel& kernel, size_t coefficients, int dims, Sum sum);

  std::vector<double> m_values;
};

// A 4D grid of doubles, W, H, D, T each at most 124, value (x, y, z, t) at
// ((t * D + z) * H + y) * W + x, allocated to the size in use.
class CVolume1FloatHyper : public CVolume {
 public:
  static constexpr int kCapacity = 124;

  ~CVolume1FloatHyper() override = default;

  // As CVolume1Float::create, with T time steps.
  int create(int width, int height, int depth, int times);
  int getTimes() const { return m_nTimes; }
  double& at(int x, int y, int z, int t) { return m_values[index(x, y, z, t)]; }
  double at(int x, int y, int z, int t) const { return m_values[index(x, y, z, t)]; }
  int isInside3D(int x, int y, int z) const { return isInsideXYZ(x, y, z) ? 1 : 0; }

  // Along time, the terms before step 0 and after step T - 1 count as 0. Results as for
  // CVolume1Float's filters.
  int convolveAlongT(CKernel1D kernel);
  int convolveSeparable3DEachT(CKernel1D kernel);

 private:
  size_t index(int x, int y, int z, int t) const {
    return ((static_cast<size_t>(t) * m_nDepth + z) * m_nHeight + y) * m_nWidth + x;
  }

  std::vector<double> m_values;
  int m_nTimes = 0;
};

// Declares no values of its own.
class CVolume1Short : public CVolume {
 public:
  ~CVolume1Short() override = default;
};
