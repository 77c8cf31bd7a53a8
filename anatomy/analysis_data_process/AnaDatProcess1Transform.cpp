// The volume processor's axis exchanges, mirrors and spacing exchanges.
#include "anatomy/analysis_data_process/AnaDatProcess1Transform.h"

#include "afx/HugePages.h"
#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcessGeometry.h"
#include "anatomy/analysis_data_process/ProgressPace.h"
#include "ui/Progress.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <utility>

namespace {

#if defined(__SSE2__)
// One 8 x 8 block of words in registers: three rounds of interleaving pairs of rows.
void transpose8x8(const WORD* src, INT64 srcRow, WORD* dst, INT64 dstRow) {
  __m128i a[8], t[8];
  for (int i = 0; i < 8; ++i) a[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * srcRow));
  for (int i = 0; i < 8; i += 2) {
    t[i] = _mm_unpacklo_epi16(a[i], a[i + 1]);
    t[i + 1] = _mm_unpackhi_epi16(a[i], a[i + 1]);
  }
  // a: columns 0-1, 2-3, 4-5, 6-7 of rows 0-3, then the same of rows 4-7.
  for (int h = 0; h < 2; ++h) {
    a[4 * h + 0] = _mm_unpacklo_epi32(t[4 * h + 0], t[4 * h + 2]);
    a[4 * h + 1] = _mm_unpackhi_epi32(t[4 * h + 0], t[4 * h + 2]);
    a[4 * h + 2] = _mm_unpacklo_epi32(t[4 * h + 1], t[4 * h + 3]);
    a[4 * h + 3] = _mm_unpackhi_epi32(t[4 * h + 1], t[4 * h + 3]);
  }
  for (int i = 0; i < 4; ++i) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + (2 * i) * dstRow), _mm_unpacklo_epi64(a[i], a[i + 4]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + (2 * i + 1) * dstRow), _mm_unpackhi_epi64(a[i], a[i + 4]));
  }
}
#else
void transpose8x8(const WORD* src, INT64 srcRow, WORD* dst, INT64 dstRow) {
  for (INT64 r = 0; r < 8; ++r)
    for (INT64 c = 0; c < 8; ++c) dst[c * dstRow + r] = src[r * srcRow + c];
}
#endif

// Transposes a rows x cols block: dst[c * dstRow + r] = src[r * srcRow + c], in blocks of
// 8 x 8 words along bands of 8 source lines; the ragged edges word by word.
void transposeBlock(const WORD* src, INT64 srcRow, WORD* dst, INT64 dstRow, INT64 rows, INT64 cols) {
  const INT64 fullRows = rows - rows % 8, fullCols = cols - cols % 8;
  for (INT64 r0 = 0; r0 < fullRows; r0 += 8) {
    for (INT64 c0 = 0; c0 < fullCols; c0 += 8)
      transpose8x8(src + r0 * srcRow + c0, srcRow, dst + c0 * dstRow + r0, dstRow);
    for (INT64 r = r0; r < r0 + 8; ++r)
      for (INT64 c = fullCols; c < cols; ++c) dst[c * dstRow + r] = src[r * srcRow + c];
  }
  for (INT64 r = fullRows; r < rows; ++r)
    for (INT64 c = 0; c < cols; ++c) dst[c * dstRow + r] = src[r * srcRow + c];
}

}  // namespace

WORD* CAnaDatProcess1Transform::newVoxelBlock(INT64 count) {
  if (count < 1 || static_cast<unsigned long long>(count) > std::numeric_limits<size_t>::max() / sizeof(WORD))
    return nullptr;
  const size_t bytes = static_cast<size_t>(count) * sizeof(WORD);
  WORD* block = new (std::nothrow) WORD[static_cast<size_t>(count)];
  afx::adviseHugePages(block, bytes);
  return block;
}

WORD* CAnaDatProcess1Transform::newSameSizeBlock() {
  if (!anaData || !anaData->hasAnaData()) return nullptr;
  WORD* out = newVoxelBlock(anaData->dimX * anaData->dimY * anaData->dimZ);
  if (!out) AfxMessageBox("Not enough memory");
  return out;
}

int CAnaDatProcess1Transform::exchangeAxes(int a, int b) {
  WORD* out = newSameSizeBlock();
  if (!out) return 0;
  CAnaDataqv& v = *anaData;
  const INT64 d[3] = {v.dimX, v.dimY, v.dimZ};
  INT64 nd[3] = {d[0], d[1], d[2]};
  std::swap(nd[a], nd[b]);
  CProgressqv progress;
  progress.showProgress(CString(voxelgrid::exchangeCaption(a, b)));
  progress.setRange(0, static_cast<int>(d[0]));
  const WORD* in = v.voxels;
  const INT64 nx = d[0], ny = d[1], nz = d[2];
  if (a == 0 && b == 1) {
    // new (y, x, z): every z line moves whole.
    for (INT64 x = 0; x < nx; ++x) {
      progress.setPosition(static_cast<int>(x));
      for (INT64 y = 0; y < ny; ++y) std::copy_n(in + (x * ny + y) * nz, nz, out + (y * nx + x) * nz);
    }
  } else if (a == 1 && b == 2) {
    // new (x, z, y): each x slice is a y-z matrix transposed on its own, into a cached plane
    // that is then copied out in one stream (the new lines are not read for ownership one
    // scattered word at a time).
    std::unique_ptr<WORD[]> plane(new (std::nothrow) WORD[static_cast<size_t>(ny * nz)]);
    for (INT64 x = 0; x < nx; ++x) {
      progress.setPosition(static_cast<int>(x));
      WORD* target = out + x * nz * ny;
      if (!plane) {
        transposeBlock(in + x * ny * nz, nz, target, ny, ny, nz);
        continue;
      }
      transposeBlock(in + x * ny * nz, nz, plane.get(), ny, ny, nz);
      std::copy_n(plane.get(), ny * nz, target);
    }
  } else {
    // new (z, y, x): the x-z matrix of each y is spread over the whole volume on both sides, so
    // it is gathered into a contiguous plane, transposed there and its lines scattered back.
    std::unique_ptr<WORD[]> plane(new (std::nothrow) WORD[static_cast<size_t>(2 * nx * nz)]);
    // The walk goes by y lines; the window still counts the source's x slices, each once.
    CProgressPace pace(progress, nx, ny);
    for (INT64 y = 0; y < ny; ++y) {
      pace.before(y);
      if (!plane) {
        transposeBlock(in + y * nz, ny * nz, out + y * nx, ny * nx, nx, nz);
        continue;
      }
      WORD* gathered = plane.get();
      WORD* turned = gathered + nx * nz;
      for (INT64 x = 0; x < nx; ++x) std::copy_n(in + (x * ny + y) * nz, nz, gathered + x * nz);
      transposeBlock(gathered, nz, turned, nx, nx, nz);
      for (INT64 z = 0; z < nz; ++z) std::copy_n(turned + z * nx, nx, out + (z * ny + y) * nx);
    }
    pace.finish();
  }
  v.setVoxels(out, nd[0], nd[1], nd[2]);
  anadatprocess::exchangeAxesOfFields(v, a, b);
  v.invalidateVlmRndParam(true);
  updateAnaData2DShow();
  return 1;
}

int CAnaDatProcess1Transform::reverseAxis(int axis) {
  WORD* out = newSameSizeBlock();
  if (!out) return 0;
  CAnaDataqv& v = *anaData;
  const INT64 d[3] = {v.dimX, v.dimY, v.dimZ};
  CProgressqv progress;
  progress.showProgress(CString(voxelgrid::reverseCaption(axis)));
  progress.setRange(0, static_cast<int>(d[0]));
  const WORD* in = v.voxels;
  for (INT64 x = 0; x < d[0]; ++x) {
    progress.setPosition(static_cast<int>(x));
    const INT64 tx = axis == 0 ? d[0] - 1 - x : x;
    for (INT64 y = 0; y < d[1]; ++y) {
      const INT64 ty = axis == 1 ? d[1] - 1 - y : y;
      const WORD* row = in + (x * d[1] + y) * d[2];
      WORD* target = out + (tx * d[1] + ty) * d[2];
      if (axis == 2)
        for (INT64 z = 0; z < d[2]; ++z) target[d[2] - 1 - z] = row[z];
      else
        std::copy_n(row, d[2], target);
    }
  }
  v.setVoxels(out, d[0], d[1], d[2]);
  anadatprocess::reverseAxisOfFields(v, axis, d[axis]);
  v.invalidateVlmRndParam(true);
  updateAnaData2DShow();
  return 1;
}

int CAnaDatProcess1Transform::exchangeSpacing(int a, int b) {
  if (anaData) {
    double* space[3] = {&anaData->spaceX, &anaData->spaceY, &anaData->spaceZ};
    std::swap(*space[a], *space[b]);
  }
  return 1;
}
