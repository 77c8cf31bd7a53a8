// The image and facade services of the processing library. They follow the image's own
// operations of the same names, which the image model is growing; the library calls them only
// through here.
#include "source/volume_source_image_process/VlmSrcImgServices.h"

#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace vsiprocess {

// Every size is at least 1 and the product is checked for overflow, so with a positive result the
// partial products used as offsets by the other services fit as well.
int64_t sampleCount(const CVolumSourcImagqv& image) {
  if (image.timeVoxelData == nullptr || image.sliceData == nullptr) return 0;
  const int64_t sizes[5] = {image.sliceTotal, image.dimX, image.dimY, image.dimZ, image.ptsPerVoxel};
  int64_t count = 1;
  for (int64_t n : sizes) {
    if (n < 1 || __builtin_mul_overflow(count, n, &count)) return 0;
  }
  return count;
}

int checkData2show(const CVolumSourcImagqv& image) { return sampleCount(image) > 0 ? 1 : 0; }

int checkDataParam(CVolumSourcImagqv& image) {
  const int64_t count = sampleCount(image);
  if (count < 1) return 0;
  const int64_t np = image.ptsPerVoxel;
  struct Side {
    double posMin, posMax, negMin, negMax;
  };
  std::vector<Side> sides(static_cast<size_t>(np));
  for (int64_t p = 0; p < np; ++p) {
    const double v = image.timeVoxelData[p];
    // The first voxel seeds both sides, so a side can start with a value of the other sign. The
    // values 5, -2 give 5..5 and -2..5: the positive span is 0, so the maximum is taken from
    // negMax, 5, and the minimum is -2.
    sides[p] = {v, v, v, v};
  }
  for (int64_t i = 0; i < count; i += np) {
    for (int64_t p = 0; p < np; ++p) {
      const double v = image.timeVoxelData[i + p];
      Side& s = sides[p];
      if (v >= 0) {
        s.posMin = std::min(s.posMin, v);
        s.posMax = std::max(s.posMax, v);
      } else if (v < 0) {
        // A NaN passes neither test, so beyond the first voxel it does not enter the ranges.
        s.negMin = std::min(s.negMin, v);
        s.negMax = std::max(s.negMax, v);
      }
    }
  }
  for (int c = 0; c < 3; ++c) {
    const int p = image.showComp[c];
    // The first index outside the values ends the loop; this component and the later ones keep the
    // ranges they had.
    if (p < 0 || p >= np) break;
    const Side& s = sides[p];
    // A range that is not a number counts as present, as 0 != NaN says.
    const bool posHas = (s.posMax - s.posMin) != 0;
    const bool negHas = (s.negMax - s.negMin) != 0;
    image.compMax[c] = posHas ? s.posMax : s.negMax;
    image.compMin[c] = negHas ? s.negMin : s.posMin;
  }
  return 1;
}

int bkStoreData(CVolumSourcImagqv& image, int reset) {
  if (image._00bkHasData()) return 1;
  if (reset != 0 && image.bkData.empty()) {
    image.bkSliceTotal = image.bkDimX = image.bkDimY = image.bkDimZ = image.bkPtsPerVoxel = 0;
    image.bkStepX = image.bkStepY = image.bkStepZ = 1.0;
  }
  const int64_t count = sampleCount(image);
  if (count < 1) return 0;
  std::vector<double> copy;
  try {
    // The copy is completed aside and then swapped in, so bkData does not end up with part of a
    // block, and the sizes below are set only together with their samples.
    copy.assign(image.timeVoxelData, image.timeVoxelData + count);
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Backup Volumetric sources error? No Memory?!", MB_OK);
    return 0;
  }
  image.bkData.swap(copy);
  image.bkPtsPerVoxel = image.ptsPerVoxel;
  image.bkDimX = image.dimX;
  image.bkDimY = image.dimY;
  image.bkDimZ = image.dimZ;
  image.bkSliceTotal = image.sliceTotal;
  image.bkStepX = image.stepX;
  image.bkStepY = image.stepY;
  image.bkStepZ = image.stepZ;
  return 1;
}

int bkLoadData(CVolumSourcImagqv& image) {
  // The slice count is narrowed to int further down, so a larger one is refused.
  if (!image._00bkHasData() || image.bkSliceTotal > INT32_MAX) {
    AfxMessageBox("No backup volumetric data!?", MB_OK);
    return 0;
  }
  const size_t count = image.bkData.size();
  double* block = new (std::nothrow) double[count];
  if (block == nullptr) {
    AfxMessageBox("Is memory enough?!", MB_OK);
    return 0;
  }
  std::memcpy(block, image.bkData.data(), count * sizeof(double));
  // The block is handed to the image here and not freed in this function. The call carries sizes
  // but no steps, so those follow separately.
  image.setSamTimVxlData(static_cast<int>(image.bkSliceTotal), image.bkDimX, image.bkDimY, image.bkDimZ,
                         image.bkPtsPerVoxel, block);
  image.stepX = image.bkStepX;
  image.stepY = image.bkStepY;
  image.stepZ = image.bkStepZ;
  return 1;
}

namespace {

// Doubles one axis (0 X, 1 Y, 2 Z): new[2i] = v[i], new[2i + 1] = (v[i] + v[i + 1]) / 2 with
// v[n] = 0; the step along the axis is halved.
int double01(CVolumSourcImagqv& image, int axis) {
  const int64_t count = sampleCount(image);
  if (count < 1 || count > INT64_MAX / 2) return 0;
  const int64_t dims[3] = {image.dimX, image.dimY, image.dimZ};
  const int64_t n = dims[axis];
  // Elements between two neighbours along the axis, and runs of the axis per slice.
  int64_t inner = image.ptsPerVoxel;
  // On a 3 x 3 x 3 grid with 3 values and 3 slices (243 samples), the Y axis has inner = 9 and
  // outer = 9.
  for (int a = axis + 1; a < 3; ++a) inner *= dims[a];
  const int64_t outer = count / (n * inner);
  double* block = new (std::nothrow) double[static_cast<size_t>(count * 2)];
  if (block == nullptr) return 0;
  const double* src = image.timeVoxelData;
  for (int64_t o = 0; o < outer; ++o) {
    const double* in = src + o * n * inner;
    double* out = block + o * 2 * n * inner;
    for (int64_t i = 0; i < n; ++i) {
      for (int64_t k = 0; k < inner; ++k) {
        const double v = in[i * inner + k];
        const double next = i + 1 < n ? in[(i + 1) * inner + k] : 0.0;
        out[(2 * i) * inner + k] = v;
        // Halving before adding keeps the sum of two very large values from overflowing. The run
        // 2, 4 becomes 2, 3, 4, 2, the last mid-sample falling towards 0.
        out[(2 * i + 1) * inner + k] = 0.5 * v + 0.5 * next;
      }
    }
  }
  const int64_t current = image.sliceCurrent;
  int64_t nd[3] = {dims[0], dims[1], dims[2]};
  nd[axis] *= 2;
  image.setSamTimVxlData(static_cast<int>(image.sliceTotal), nd[0], nd[1], nd[2], image.ptsPerVoxel, block);
  // The slice index is put back once the new block is set, and the slice view is then pointed into
  // that block to match.
  image.sliceCurrent = current;
  image.pointSliceDataAtCurrent();
  double* steps[3] = {&image.stepX, &image.stepY, &image.stepZ};
  *steps[axis] *= 0.5;
  return 1;
}

}  // namespace

int thicker01(CVolumSourcImagqv& image) {
  if (image.sliceTotal > INT32_MAX) return 0;
  for (int axis = 0; axis < 3; ++axis) {
    // Each axis works on the result of the one before, so three successes give 8 times the
    // samples. After a failure the axes already doubled stay doubled.
    if (!double01(image, axis)) return 0;
  }
  return 1;
}

CVolumSourcImagqv* imageOf(CFaceVolumSourceImageqv* images, int i) {
  if (images == nullptr) return nullptr;
  const int count = std::min(images->getTotalSamFiles(), CFaceVolumSourceImageqv::kMaxImages);
  if (count < 1) return nullptr;
  // The -1 is replaced before the clamp, so the current index is clamped too. With 4 images, 9
  // gives slot 3 and -5 gives slot 0.
  if (i == -1) i = images->crntSamFileID;
  i = std::clamp(i, 0, count - 1);
  return images->samFiles[i];
}

}  // namespace vsiprocess
