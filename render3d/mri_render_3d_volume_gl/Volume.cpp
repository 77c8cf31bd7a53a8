// The grids' sizes, inside tests and in-place convolutions.
#include "render3d/mri_render_3d_volume_gl/Volume.h"

#include <algorithm>
#include <initializer_list>
#include <new>

namespace {

// Each filter passes this limit to kernelFits, which bounds the coefficient count there as well:
// at radius 4 it is 9 in one dimension, 81 in two and 729 in three.
constexpr int kMaxRadius = 4;

// Zeros in a vector of n doubles; false when they cannot be allocated.
bool allocate(std::vector<double>& v, size_t n) {
  // The vector throws length_error rather than bad_alloc when n exceeds its max_size, so both
  // handlers are needed for a failure to come back as false.
  try {
    v.assign(n, 0.0);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

// Zeros for a grid of these sizes into values; false (values untouched) for a size outside
// 1 ... capacity or when they cannot be allocated.
bool makeGrid(std::vector<double>& values, std::initializer_list<int> sizes, int capacity) {
  size_t n = 1;
  for (int size : sizes) {
    if (size < 1 || size > capacity) return false;
    // The test on each size bounds the product: 256 * 256 * 256 = 16777216 values for the 3D grid
    // and 124^4 = 236421376 for the 4D one, both within a 32-bit size_t.
    n *= static_cast<size_t>(size);
  }
  // The new zeros are built beside the old values and moved in last, so a failed allocation leaves
  // the caller's grid as it was.
  std::vector<double> fresh;
  if (!allocate(fresh, n)) return false;
  values = std::move(fresh);
  return true;
}

// One dimension of a compact W x H x D block and the inside test of a border.
struct Block {
  int w, h, d, border;
  size_t at(int x, int y, int z) const { return (static_cast<size_t>(z) * h + y) * w + x; }
  bool inside(int x, int y, int z) const {
    // The ranges are half open: w = 10 with border 2 accepts x = 2 ... 7. With w = 8 and border 4
    // no x passes, and a filter then turns the whole grid to 0.
    return x >= border && x < w - border && y >= border && y < h - border && z >= border && z < d - border;
  }
};

// out = the 1D kernel along the axis whose index step is `step`, 0 outside.
void pass1D(const Block& b, const CKernel1D& k, const double* in, double* out, size_t step) {
  // Needs border >= k.r, or the reads at i + o * step would leave the grid or wrap into the next
  // row. It also needs in and out to be different buffers, since later sums still read the
  // neighbours of a value already written.
  for (int z = 0; z < b.d; ++z)
    for (int y = 0; y < b.h; ++y)
      for (int x = 0; x < b.w; ++x) {
        const size_t i = b.at(x, y, z);
        double sum = 0;
        if (b.inside(x, y, z))
          for (int o = -k.r; o <= k.r; ++o) sum += k.at(o) * in[static_cast<ptrdiff_t>(i) + o * static_cast<ptrdiff_t>(step)];
        out[i] = sum;
      }
}

// The x, y and z passes over the grid with one work buffer of the grid's size: the grid is
// copied into it, x goes from the copy into the grid, y from the grid into the copy, z back.
void separable3D(const Block& b, const CKernel1D& k, double* grid, double* work) {
  // The copy is what makes three passes end in the grid. Each pass also zeroes the border, so the
  // next one reads zeros there: on a grid of ones and a kernel of three ones, x gives 3 inside,
  // then y at row 1 gives 0 + 3 + 3 = 6, where convolve2DSlices with nine ones gives 9.
  std::copy(grid, grid + static_cast<size_t>(b.w) * b.h * b.d, work);
  pass1D(b, k, work, grid, 1);
  pass1D(b, k, grid, work, static_cast<size_t>(b.w));
  pass1D(b, k, work, grid, static_cast<size_t>(b.w) * b.h);
}

}  // namespace

int CVolume::setSpacing(double x, double y, double z) {
  m_dSpacing[0] = x;
  m_dSpacing[1] = y;
  m_dSpacing[2] = z;
  return 1;
}

// This is the length of a full convolution, 12 for a depth of 10 and a support of 3. The filters
// here work in place and leave m_nDepth alone.
int CVolume::getConvolvedDepth(const CKernel* kernel) const {
  if (!kernel || kernel->support() == 0) return m_nDepth;
  return m_nDepth - 1 + kernel->support();
}

// z plays no part, so the slice filters also compute the first and last slices whatever the
// border.
int CVolume::isInside2D(int x, int y) const {
  return x >= m_nBorder && x < m_nWidth - m_nBorder && y >= m_nBorder && y < m_nHeight - m_nBorder ? 1 : 0;
}

int CVolume::setSizes(int width, int height, int depth) {
  m_nWidth = width;
  m_nHeight = height;
  m_nDepth = depth;
  // A fresh grid holds no filtered values, so the border built up by earlier filters is dropped.
  m_nBorder = 0;
  return 1;
}

bool CVolume::kernelFits(const CKernel& kernel, size_t coefficients, int dims, int maxRadius) {
  // The radius is tested first, so 2r + 1 below is positive and the product small. The exact count
  // then guarantees a coefficient for each offset the filters loop over.
  if (kernel.r < 0 || kernel.r > maxRadius) return false;
  size_t n = 1;
  for (int i = 0; i < dims; ++i) n *= static_cast<size_t>(2 * kernel.r + 1);
  return coefficients == n;
}

int CVolume1Float::create(int width, int height, int depth) {
  if (!makeGrid(m_values, {width, height, depth}, kCapacity)) return 0;
  return setSizes(width, height, depth);
}

int CVolume1Float::convolve2DSlices(CKernel2D kernel) {
  const int r = kernel.r;
  // The kernel is applied unmirrored: the coefficient at (r + dy, r + dx) weights the value at (x
  // + dx, y + dy).
  return convolveCopy(kernel, kernel.k.size(), 2, [&](const double* work, int x, int y, int z) {
    double sum = 0;
    if (isInside2D(x, y))
      for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) sum += kernel.at(r + dy, r + dx) * work[index(x + dx, y + dy, z)];
    return sum;
  });
}

int CVolume1Float::convolveSeparableSlices(CKernel1D kernel) {
  if (m_values.empty() || !kernelFits(kernel, kernel.k.size(), 1, kMaxRadius)) return 0;
  std::vector<double> work;
  // One slice of buffer is enough because a slice is finished, x pass into work and y pass back,
  // before the next is read.
  if (!allocate(work, static_cast<size_t>(m_nWidth) * m_nHeight)) return 0;
  m_nBorder = std::max(m_nBorder, kernel.r);
  const int r = kernel.r;
  for (int z = 0; z < m_nDepth; ++z) {
    for (int y = 0; y < m_nHeight; ++y)
      for (int x = 0; x < m_nWidth; ++x) {
        double sum = 0;
        if (isInside2D(x, y))
          for (int k = -r; k <= r; ++k) sum += kernel.at(k) * at(x + k, y, z);
        work[static_cast<size_t>(y) * m_nWidth + x] = sum;
      }
    for (int y = 0; y < m_nHeight; ++y)
      for (int x = 0; x < m_nWidth; ++x) {
        double sum = 0;
        if (isInside2D(x, y))
          for (int k = -r; k <= r; ++k) sum += kernel.at(k) * work[static_cast<size_t>(y + k) * m_nWidth + x];
        at(x, y, z) = sum;
      }
  }
  return 1;
}

int CVolume1Float::convolveSeparable3D(CKernel1D kernel) {
  if (m_values.empty() || !kernelFits(kernel, kernel.k.size(), 1, kMaxRadius)) return 0;
  std::vector<double> work;
  if (!allocate(work, m_values.size())) return 0;
  // Widened only after the last possible failure, and before the Block takes its copy of the
  // border.
  m_nBorder = std::max(m_nBorder, kernel.r);
  separable3D(Block{m_nWidth, m_nHeight, m_nDepth, m_nBorder}, kernel, m_values.data(), work.data());
  return 1;
}

int CVolume1Float::convolve3D(CKernel3D kernel) {
  const int r = kernel.r;
  return convolveCopy(kernel, kernel.k.size(), 3, [&](const double* work, int x, int y, int z) {
    double sum = 0;
    if (isInsideXYZ(x, y, z))
      for (int dz = -r; dz <= r; ++dz)
        for (int dy = -r; dy <= r; ++dy)
          for (int dx = -r; dx <= r; ++dx)
            sum += kernel.at(r + dz, r + dy, r + dx) * work[index(x + dx, y + dy, z + dz)];
    return sum;
  });
}

template <class Sum>
int CVolume1Float::convolveCopy(const CKernel& kernel, size_t coefficients, int dims, Sum sum) {
  if (m_values.empty() || !kernelFits(kernel, coefficients, dims, kMaxRadius)) return 0;
  std::vector<double> work;
  if (!allocate(work, m_values.size())) return 0;
  // The sums read unfiltered neighbours from the copy while the grid is overwritten. The border
  // must be widened before the loop, because the sum callbacks test against m_nBorder.
  std::copy(m_values.begin(), m_values.end(), work.begin());
  m_nBorder = std::max(m_nBorder, kernel.r);
  for (int z = 0; z < m_nDepth; ++z)
    for (int y = 0; y < m_nHeight; ++y)
      for (int x = 0; x < m_nWidth; ++x) at(x, y, z) = sum(work.data(), x, y, z);
  return 1;
}

int CVolume1FloatHyper::create(int width, int height, int depth, int times) {
  if (!makeGrid(m_values, {width, height, depth, times}, kCapacity)) return 0;
  m_nTimes = times;
  return setSizes(width, height, depth);
}

int CVolume1FloatHyper::convolveAlongT(CKernel1D kernel) {
  if (m_values.empty() || !kernelFits(kernel, kernel.k.size(), 1, kMaxRadius)) return 0;
  std::vector<double> line;
  if (!allocate(line, static_cast<size_t>(m_nTimes))) return 0;
  // The border is spatial although the kernel runs along time: voxels inside the widened margin
  // become 0 at each time step.
  m_nBorder = std::max(m_nBorder, kernel.r);
  const int r = kernel.r;
  for (int z = 0; z < m_nDepth; ++z)
    for (int y = 0; y < m_nHeight; ++y)
      for (int x = 0; x < m_nWidth; ++x) {
        const bool inside = isInsideXYZ(x, y, z);
        // Offsets are clipped to existing steps without rescaling the sum. With r = 2 and T = 5, t
        // = 0 uses k = 0 ... 2 and t = 4 uses k = -2 ... 0. The line buffer keeps the original
        // values readable until all steps are summed.
        for (int t = 0; t < m_nTimes; ++t) {
          double sum = 0;
          if (inside)
            for (int k = std::max(-r, -t); k <= std::min(r, m_nTimes - 1 - t); ++k)
              sum += kernel.at(k) * at(x, y, z, t + k);
          line[static_cast<size_t>(t)] = sum;
        }
        for (int t = 0; t < m_nTimes; ++t) at(x, y, z, t) = line[static_cast<size_t>(t)];
      }
  return 1;
}

int CVolume1FloatHyper::convolveSeparable3DEachT(CKernel1D kernel) {
  if (m_values.empty() || !kernelFits(kernel, kernel.k.size(), 1, kMaxRadius)) return 0;
  // Time is the slowest index, so each time step is one contiguous W x H x D block that
  // separable3D can treat as a grid of its own, with the same work buffer.
  const size_t step = static_cast<size_t>(m_nWidth) * m_nHeight * m_nDepth;
  std::vector<double> work;
  if (!allocate(work, step)) return 0;
  m_nBorder = std::max(m_nBorder, kernel.r);
  const Block b{m_nWidth, m_nHeight, m_nDepth, m_nBorder};
  for (int t = 0; t < m_nTimes; ++t) separable3D(b, kernel, m_values.data() + t * step, work.data());
  return 1;
}
