// The volume processor's neighbour smoothing and border extension.
#include "anatomy/analysis_data_process/AnaDatProcess2Rotate.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcessGeometry.h"
#include "ui/Progress.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr WORD kGrey = 0x0FFF;

// The frame the smoothing operations share: takes the output block (null when it could not
// be had), lets `fill` write it from the unchanged input (reporting each finished x slice),
// installs the result.
template <class F>
int smooth(CAnaDataqv* volume, WORD* out, const char* text, const char* memoryText, F&& fill) {
  const INT64 nx = volume->dimX, ny = volume->dimY, nz = volume->dimZ;
  if (!out) {
    AfxMessageBox(memoryText);
    return 0;
  }
  CProgressqv progress;
  progress.showProgress(CString(text));
  progress.setRange(0, static_cast<int>(nx));
  if (!fill(out, progress)) {
    delete[] out;
    AfxMessageBox(memoryText);
    return 0;
  }
  volume->setVoxels(out, nx, ny, nz);
  volume->invalidateVlmRndParam(true);
  return 1;
}

// The count of the clamped window [max(i - n, 0), min(i + n, size - 1)] of every index i of an
// axis, as doubles: products and sums of such counts are small integers, exact in a double.
std::vector<double> windowCounts(INT64 size, INT64 n) {
  std::vector<double> c(static_cast<size_t>(size));
  for (INT64 i = 0; i < size; ++i)
    c[static_cast<size_t>(i)] = static_cast<double>(std::min(i + n, size - 1) - std::max<INT64>(i - n, 0) + 1);
  return c;
}

// Grey sums over the clamped cube of half width n around every voxel, one x slice after
// another. The cube is separable: a running sum of whole slices gives the window sums along x
// (slice x + 1 adds the slice entering the window and drops the one leaving it), window sums
// of their lines along z and then of whole lines along y give the cube sums of the slice. All
// sums are exact integers, so they equal the voxel-by-voxel sums whatever their order.
template <class Sum>
class CubeSums {
 public:
  CubeSums(const WORD* in, INT64 nx, INT64 ny, INT64 nz, INT64 n) : in_(in), nx_(nx), ny_(ny), nz_(nz), n_(n) {}

  // The scratch planes; false when they cannot be had.
  bool allocate() {
    const size_t plane = static_cast<size_t>(ny_ * nz_);
    alongX_.reset(new (std::nothrow) Sum[plane]());
    lines_.reset(new (std::nothrow) Sum[plane]);
    cube_.reset(new (std::nothrow) Sum[plane]);
    row_.reset(new (std::nothrow) Sum[static_cast<size_t>(nz_)]);
    return alongX_ && lines_ && cube_ && row_;
  }

  // Calls write(x, sums of slice x) for x = 0 ... nx - 1 in order.
  template <class W>
  void run(W&& write) {
    for (INT64 i = 0; i <= std::min(n_, nx_ - 1); ++i) addSlice(i, +1);
    for (INT64 x = 0; x < nx_; ++x) {
      squareSums();
      write(x, static_cast<const Sum*>(cube_.get()));
      if (x + n_ + 1 < nx_) addSlice(x + n_ + 1, +1);
      if (x - n_ >= 0) addSlice(x - n_, -1);
    }
  }

 private:
  // Adds (sign +1) or subtracts the grey values of slice x to the sums along x.
  void addSlice(INT64 x, int sign) {
    const WORD* slice = in_ + x * ny_ * nz_;
    Sum* to = alongX_.get();
    const INT64 count = ny_ * nz_;
    if (sign > 0)
      for (INT64 k = 0; k < count; ++k) to[k] += slice[k] & kGrey;
    else
      for (INT64 k = 0; k < count; ++k) to[k] -= slice[k] & kGrey;
  }

  // The window sums along z and then y of the sums along x, into the cube sums.
  void squareSums() {
    const Sum* from = alongX_.get();
    Sum* lines = lines_.get();
    for (INT64 y = 0; y < ny_; ++y) lineSums(from + y * nz_, lines + y * nz_);
    Sum* row = row_.get();
    Sum* cube = cube_.get();
    std::fill(row, row + nz_, Sum(0));
    for (INT64 j = 0; j <= std::min(n_, ny_ - 1); ++j) addRow(row, lines + j * nz_, +1);
    for (INT64 y = 0; y < ny_; ++y) {
      std::copy_n(row, nz_, cube + y * nz_);
      if (y + n_ + 1 < ny_) addRow(row, lines + (y + n_ + 1) * nz_, +1);
      if (y - n_ >= 0) addRow(row, lines + (y - n_) * nz_, -1);
    }
  }

  // r[z] = the sum of g over the clamped window of z. A narrow window is summed directly in
  // the interior (independent sums the compiler vectorises), a wide one as a running sum.
  void lineSums(const Sum* g, Sum* r) const {
    constexpr INT64 kDirect = 3;
    if (n_ <= kDirect && nz_ > 2 * n_) {
      for (INT64 z = 0; z < n_; ++z) r[z] = windowSum(g, z);
      for (INT64 z = n_; z < nz_ - n_; ++z) {
        Sum w = g[z];
        for (INT64 k = 1; k <= n_; ++k) w += g[z - k] + g[z + k];
        r[z] = w;
      }
      for (INT64 z = std::max(nz_ - n_, n_); z < nz_; ++z) r[z] = windowSum(g, z);
      return;
    }
    Sum w = 0;
    for (INT64 k = 0; k <= std::min(n_, nz_ - 1); ++k) w += g[k];
    for (INT64 z = 0; z < nz_; ++z) {
      r[z] = w;
      if (z + n_ + 1 < nz_) w += g[z + n_ + 1];
      if (z - n_ >= 0) w -= g[z - n_];
    }
  }

  Sum windowSum(const Sum* g, INT64 z) const {
    Sum w = 0;
    for (INT64 k = std::max<INT64>(z - n_, 0); k <= std::min(z + n_, nz_ - 1); ++k) w += g[k];
    return w;
  }

  void addRow(Sum* to, const Sum* row, int sign) const {
    if (sign > 0)
      for (INT64 z = 0; z < nz_; ++z) to[z] += row[z];
    else
      for (INT64 z = 0; z < nz_; ++z) to[z] -= row[z];
  }

  const WORD* in_;
  INT64 nx_, ny_, nz_, n_;
  std::unique_ptr<Sum[]> alongX_, lines_, cube_, row_;
};

// Runs the cube sums of half width n with 32-bit sums when no running sum can exceed them.
template <class W>
bool forEachCubeSum(const WORD* in, INT64 nx, INT64 ny, INT64 nz, INT64 n, W&& write) {
  const double most = static_cast<double>(std::min(2 * n + 2, nx)) * static_cast<double>(std::min(2 * n + 2, ny)) *
                      static_cast<double>(std::min(2 * n + 2, nz)) * kGrey + kGrey;
  if (most < 2147483647.0) {
    CubeSums<int32_t> sums(in, nx, ny, nz, n);
    if (!sums.allocate()) return false;
    sums.run(write);
  } else {
    CubeSums<int64_t> sums(in, nx, ny, nz, n);
    if (!sums.allocate()) return false;
    sums.run(write);
  }
  return true;
}

// The frame of the two cube means: line(words, out, sums, square, cz, nz) writes one line
// (x, y) of the output from its input words and cube sums, where square is the window count
// in x and y and cz[z] that along z.
template <class Line>
int cubeMean(CAnaDataqv* volume, WORD* out, INT64 n, const char* text, const char* memoryText, Line&& line) {
  const WORD* in = volume->voxels;
  const INT64 nx = volume->dimX, ny = volume->dimY, nz = volume->dimZ;
  n = std::clamp<INT64>(n, 0, std::max({nx, ny, nz}));  // a wider window holds no more voxels
  const std::vector<double> cx = windowCounts(nx, n), cy = windowCounts(ny, n), cz = windowCounts(nz, n);
  return smooth(volume, out, text, memoryText, [&](WORD* target, CProgressqv& progress) {
    return forEachCubeSum(in, nx, ny, nz, n, [&](INT64 x, const auto* sums) {
      for (INT64 y = 0; y < ny; ++y) {
        const INT64 start = (x * ny + y) * nz;
        line(in + start, target + start, sums + y * nz, cx[static_cast<size_t>(x)] * cy[static_cast<size_t>(y)],
             cz.data(), nz);
      }
      progress.setPosition(static_cast<int>(x));
    });
  });
}

}  // namespace

int CAnaDatProcess2Rotate::lowpassNeighborAverage(INT64 n) {
  if (!anaData || !anaData->hasAnaData()) return 0;
  const WORD* in = anaData->voxels;
  const INT64 nx = anaData->dimX, ny = anaData->dimY, nz = anaData->dimZ;
  n = std::clamp<INT64>(n, 0, std::max({nx, ny, nz}));  // a wider window holds no more voxels
  const auto fill = [&](WORD* out, CProgressqv& progress) {
    for (INT64 x = 0; x < nx; ++x) {
      const INT64 x0 = std::max<INT64>(x - n, 0), x1 = std::min(x + n, nx - 1);
      for (INT64 y = 0; y < ny; ++y) {
        const INT64 y0 = std::max<INT64>(y - n, 0), y1 = std::min(y + n, ny - 1);
        for (INT64 z = 0; z < nz; ++z) {
          // The line along z ends at z + n - 1, one voxel short of the others.
          const INT64 z0 = std::max<INT64>(z - n, 0), z1 = std::min(z + n - 1, nz - 1);
          // The voxel once and the three lines through it.
          double sum = in[(x * ny + y) * nz + z] & kGrey;
          for (INT64 i = x0; i <= x1; ++i) sum += in[(i * ny + y) * nz + z] & kGrey;
          for (INT64 j = y0; j <= y1; ++j) sum += in[(x * ny + j) * nz + z] & kGrey;
          for (INT64 k = z0; k <= z1; ++k) sum += in[(x * ny + y) * nz + k] & kGrey;
          const INT64 count = 1 + (x1 - x0 + 1) + (y1 - y0 + 1) + std::max<INT64>(z1 - z0 + 1, 0);
          out[(x * ny + y) * nz + z] = static_cast<WORD>(sum / static_cast<double>(count));
        }
      }
      progress.setPosition(static_cast<int>(x));
    }
    return true;
  };
  const int done = smooth(anaData, newVoxelBlock(nx * ny * nz), "Miniming artifacts...", "Not enough memory", fill);
  if (done) updateAnaData2DShow();
  return done;
}

int CAnaDatProcess2Rotate::lowpassNeighborAverageS(INT64 n, unsigned short threshold) {
  if (!anaData || !anaData->hasAnaData()) return 0;
  const INT64 count = anaData->dimX * anaData->dimY * anaData->dimZ;
  const int done = cubeMean(anaData, newVoxelBlock(count), n, "Minimzing noise...", "Not enough memory",
                            [threshold](const WORD* word, WORD* o, const auto* s, double square, const double* cz,
                                        INT64 nz) {
                              // The mean of every voxel, kept for the dark ones through a mask:
                              // dark and bright voxels mix at random, where a branch would be
                              // mispredicted half the time.
                              for (INT64 z = 0; z < nz; ++z) {
                                const WORD mean = static_cast<WORD>(static_cast<double>(s[z]) / (square * cz[z]));
                                const WORD keep = static_cast<WORD>(-static_cast<int>((word[z] & kGrey) >= threshold));
                                o[z] = static_cast<WORD>((word[z] & keep) | (mean & ~keep));
                              }
                            });
  if (done) updateAnaData2DShow();
  return done;
}

int CAnaDatProcess2Rotate::lowpassNeighborAverageX(INT64 n) {
  if (!anaData || !anaData->hasAnaData()) return 0;
  const INT64 count = anaData->dimX * anaData->dimY * anaData->dimZ;
  const int done = cubeMean(anaData, newVoxelBlock(count), n, "Minimizing noise...", "Not enough memory?",
                            [](const WORD* word, WORD* o, const auto* s, double square, const double* cz, INT64 nz) {
                              // The centre counts once more beside the cube.
                              for (INT64 z = 0; z < nz; ++z)
                                o[z] = static_cast<WORD>(static_cast<double>((word[z] & kGrey) + s[z]) /
                                                         (1.0 + square * cz[z]));
                            });
  if (done) updateAnaData2DShow();
  return done;
}

int CAnaDatProcess2Rotate::pad3DMarkedData() {
  if (!anaData || !anaData->hasAnaData()) return 0;
  CAnaDataqv& v = *anaData;
  const INT64 nx = v.dimX, ny = v.dimY, nz = v.dimZ;
  const INT64 px = nx + 4, py = ny + 4, pz = nz + 4;
  WORD* out = new (std::nothrow) WORD[static_cast<size_t>(px * py * pz)]();
  if (!out) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  for (INT64 x = 0; x < nx; ++x)
    for (INT64 y = 0; y < ny; ++y)
      std::copy_n(v.voxels + (x * ny + y) * nz, nz, out + ((x + 2) * py + y + 2) * pz + 2);
  v.setVoxels(out, px, py, pz);
  // Landmarks left at their old indices would sit two voxels off the anatomy, and so would the
  // origin taken from them: they and the box move with the voxels. The current slices stay.
  const INT64 slices[3] = {v.planeX, v.planeY, v.planeZ};
  const INT64 shift[3] = {2, 2, 2};
  anadatprocess::shiftGridOfFields(v, shift);
  v.planeX = slices[0];
  v.planeY = slices[1];
  v.planeZ = slices[2];
  v.setXYZoMm2Best();
  v.invalidateVlmRndParam(true);
  return 1;
}

int CAnaDatProcess2Rotate::pad3DRawData() { return pad3DMarkedData(); }
