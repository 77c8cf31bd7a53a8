// The basic voxel operations shared by the image filters and the source coherence.
#include "source/volume_source_image_process/SrcImgProcess01Basic.h"

#include "source/volume_source_image/VolumSourcImag.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

// Box sums along one axis of a block of n0 x n1 x n2 voxels of np values, in place: each element
// becomes the sum of the elements within +-a along the axis (clipped). The window is summed
// directly, not by running sums, so no rounding is carried from one voxel to the next. line is
// scratch for one run along the axis.
void boxSumAxis(double* block, const int64_t dims[3], int64_t np, int axis, int64_t a, std::vector<double>& line) {
  const int64_t n = dims[axis];
  int64_t inner = np;
  for (int k = axis + 1; k < 3; ++k) inner *= dims[k];
  int64_t outer = 1;
  for (int k = 0; k < axis; ++k) outer *= dims[k];
  line.resize(static_cast<size_t>(n));
  for (int64_t o = 0; o < outer; ++o) {
    double* base = block + o * n * inner;
    for (int64_t k = 0; k < inner; ++k) {
      for (int64_t i = 0; i < n; ++i) line[i] = base[i * inner + k];
      for (int64_t i = 0; i < n; ++i) {
        const int64_t lo = std::max<int64_t>(0, i - a);
        const int64_t hi = std::min<int64_t>(n - 1, i + a);
        double sum = 0.0;
        for (int64_t j = lo; j <= hi; ++j) sum += line[j];
        base[i * inner + k] = sum;
      }
    }
  }
}

// Number of grid points within +-a of i along an axis of n points.
int64_t clippedLength(int64_t i, int64_t n, int64_t a) {
  return std::min<int64_t>(n - 1, i + a) - std::max<int64_t>(0, i - a) + 1;
}

// The values of one sign of a component: their extremes, count and range, and the scale that
// maps the range onto 0 .. 100 (0 for a range of 0).
struct SignGroup {
  double min = 0, max = 0;
  int64_t count = 0;

  void take(double v) {
    min = count == 0 ? v : std::min(min, v);
    max = count == 0 ? v : std::max(max, v);
    ++count;
  }
  double range() const { return max - min; }
  double scale() const { return range() != 0 ? 100.0 / range() : 0.0; }
  double normalised(double v) const { return range() != 0 ? (v - min) * scale() : 0.0; }
  // Into entry p of the parameter rows of this sign.
  void store(int64_t p, std::vector<double>& mins, std::vector<double>& maxs, std::vector<double>& ranges,
             std::vector<int64_t>& counts, std::vector<double>& scales, std::vector<int>& ranged) const {
    const auto i = static_cast<size_t>(p);
    mins[i] = min;
    maxs[i] = max;
    ranges[i] = range();
    counts[i] = count;
    scales[i] = scale();
    ranged[i] = range() != 0 ? 1 : 0;
  }
};

}  // namespace

int CSrcImgProcess01Basic::normalize_rang100X(CVolumSourcImagqv* image) {
  if (image == nullptr || !image->checkData2show()) return 0;
  const int64_t count = image->blockCount();
  const int64_t np = image->ptsPerVoxel;
  if (count < 1 || np < 1) return 0;
  CSrcDataParamqv& param = image->param;
  if (!param.checkInitParam(np)) {
    param.cleanData();
    return 0;
  }
  double* data = image->timeVoxelData;
  for (int64_t p = 0; p < np; ++p) {
    // Each group's extremes come from its own values only: seeding both from the first value
    // would let a negative first value pull the non-negative minimum below the data.
    SignGroup pos, neg;
    for (int64_t i = p; i < count; i += np) {
      const double v = data[i];
      (v >= 0 ? pos : neg).take(v);
    }
    pos.store(p, param.posMin, param.posMax, param.posRange, param.posCount, param.posHasD, param.posHasI);
    neg.store(p, param.negMin, param.negMax, param.negRange, param.negCount, param.negHasD, param.negHasI);
    for (int64_t i = p; i < count; i += np) {
      const double v = data[i];
      data[i] = v >= 0 ? pos.normalised(v) : neg.normalised(v);
    }
  }
  image->compMax[0] = image->showHigh[0] = 60.0;
  image->compMin[0] = image->showLow[0] = -60.0;
  image->nmlPosScale = image->nmlNegScale = 1.0;
  image->nmlRangeDone = 1;
  return 1;
}

int CSrcImgProcess01Basic::normalize_DCoffset(CVolumSourcImagqv* image) {
  if (image == nullptr) return 0;
  const int64_t count = image->checkData2show() ? image->blockCount() : 0;
  if (count < 1) return 0;
  const int64_t np = image->ptsPerVoxel;
  std::vector<double> mean;
  try {
    mean.assign(static_cast<size_t>(np), 0.0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  double* data = image->timeVoxelData;
  for (int64_t i = 0; i < count; i += np)
    for (int64_t p = 0; p < np; ++p) mean[p] += data[i + p];
  const double points = static_cast<double>(count / np);
  for (double& m : mean) m /= points;
  for (int64_t i = 0; i < count; i += np)
    for (int64_t p = 0; p < np; ++p) data[i + p] -= mean[p];
  image->checkDataParam();
  return 1;
}

int CSrcImgProcess01Basic::highpass_NeighborOff(CVolumSourcImagqv* image, int64_t range) {
  if (image == nullptr) return 0;
  const int64_t count = image->checkData2show() ? image->blockCount() : 0;
  if (count < 1 || image->sliceTotal > INT32_MAX) return 0;
  const int64_t dims[3] = {image->dimX, image->dimY, image->dimZ};
  const int64_t np = image->ptsPerVoxel;
  const int64_t perSlice = count / image->sliceTotal;
  // A range beyond the largest axis covers the whole grid, as that axis does.
  const int64_t a = std::clamp<int64_t>(range, 0, std::max({dims[0], dims[1], dims[2]}));
  double* result = new (std::nothrow) double[static_cast<size_t>(count)];
  if (result == nullptr) {
    AfxMessageBox("Not enough memory for HP source images");
    return 0;
  }
  std::vector<double> line;
  const double* data = image->timeVoxelData;
  for (int64_t s = 0; s < image->sliceTotal; ++s) {
    double* sums = result + s * perSlice;
    std::copy(data + s * perSlice, data + (s + 1) * perSlice, sums);
    for (int axis = 0; axis < 3; ++axis) boxSumAxis(sums, dims, np, axis, a, line);
    int64_t i = 0;
    for (int64_t x = 0; x < dims[0]; ++x) {
      const int64_t lx = clippedLength(x, dims[0], a);
      for (int64_t y = 0; y < dims[1]; ++y) {
        const int64_t lxy = lx * clippedLength(y, dims[1], a);
        for (int64_t z = 0; z < dims[2]; ++z) {
          const double cube = static_cast<double>(lxy * clippedLength(z, dims[2], a));
          for (int64_t p = 0; p < np; ++p, ++i) sums[i] = 2.0 * data[s * perSlice + i] - sums[i] / cube;
        }
      }
    }
  }
  const int64_t current = image->sliceCurrent;
  image->setSamTimVxlData(static_cast<int>(image->sliceTotal), dims[0], dims[1], dims[2], np, result);
  image->sliceCurrent = current;
  image->pointSliceDataAtCurrent();
  image->checkDataParam();
  return 1;
}

int CSrcImgProcess01Basic::voxel_inverse(CVolumSourcImagqv* image, int64_t k) {
  if (image == nullptr) return 0;
  const int64_t count = image->checkData2show() ? image->blockCount() : 0;
  if (count < 1 || k < 0 || k >= image->ptsPerVoxel) return 0;
  double* data = image->timeVoxelData;
  for (int64_t i = k; i < count; i += image->ptsPerVoxel)
    if (data[i] != 0) data[i] = 1.0 / data[i];
  image->checkDataParam();
  return 1;
}
