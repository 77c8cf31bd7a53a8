// The network image arithmetic: sizes are checked on every image before a value is touched.
#include "source/volume_source_coherence_process/BuildVolumSrcCohImg.h"

#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include "afx/MessageBox.h"
#include "afx/String.h"

#include <cstdint>
#include <new>
#include <vector>

namespace {

// The image holds data of positive sizes that its size fields describe.
bool holdsData(const CVolumSourcCoherencImagqv* image) {
  // The pointer is tested first and the sizes after it, so the loops below start with at least one
  // slice and one block along every axis.
  return image->netTimVxlData != nullptr && image->timeSliceTotal > 0 && image->sizeW > 0 && image->sizeH > 0 &&
         image->sizeD > 0;
}

// Compares the three axes one by one, since 26 x 16 x 16 and 16 x 26 x 16 have the same block
// count but place their blocks differently.
bool sameGrid(const CVolumSourcCoherencImagqv* a, const CVolumSourcCoherencImagqv* b) {
  return a->sizeW == b->sizeW && a->sizeH == b->sizeH && a->sizeD == b->sizeD;
}

// Refuses the combination of two images whose grids differ or, with slices, whose second image
// has fewer slices than the first (its later slices are left as they are).
bool checkSizes(const CVolumSourcCoherencImagqv* first, const CVolumSourcCoherencImagqv* second, bool slices) {
  // With slices set, 5 slices may go into 8 (slices 5 to 7 stay as they are), while 8 into 5 is
  // refused because the loops would index past the second image's last slice.
  if (sameGrid(first, second) && (!slices || first->timeSliceTotal <= second->timeSliceTotal)) return true;
  CString text;
  text.Format(
      "Network images of different sizes cannot be combined: %lld x %lld x %lld blocks with %lld slices "
      "against %lld x %lld x %lld blocks with %lld slices!",
      static_cast<long long>(first->sizeW), static_cast<long long>(first->sizeH),
      static_cast<long long>(first->sizeD), static_cast<long long>(first->timeSliceTotal),
      static_cast<long long>(second->sizeW), static_cast<long long>(second->sizeH),
      static_cast<long long>(second->sizeD), static_cast<long long>(second->timeSliceTotal));
  AfxMessageBox(text);
  return false;
}

}  // namespace

int CBuildVolumSrcCohImg::checkSrcImg(const CVolumSourcCoherencImagqv* image) const { return image ? 1 : 0; }

int CBuildVolumSrcCohImg::resetSrcImg(CVolumSourcCoherencImagqv* image) {
  if (!image) return 0;
  constexpr int64_t kW = 26, kH = 16, kD = 16;
  // The new grid has 26 * 16 * 16 = 6656 blocks. An image without data passes whatever its sizes,
  // as there is nothing laid out by them yet.
  if (image->netTimVxlData && image->getSizeWHD() != kW * kH * kD) {
    AfxMessageBox("The network image holds data of another grid: its grid cannot be reset!");
    return 0;
  }
  image->sizeW = kW;
  image->sizeH = kH;
  image->sizeD = kD;
  // One row per axis (x, y, z), each holding minimum, maximum and extent: for x, 80 - (-80) = 160.
  const double ranges[3][3] = {{-80.0, 80.0, 160.0}, {20.0, 120.0, 100.0}, {-100.0, 100.0, 200.0}};
  for (int c = 0; c < 3; ++c) {
    image->samRangeX[c] = ranges[0][c];
    image->samRangeY[c] = ranges[1][c];
    image->samRangeZ[c] = ranges[2][c];
  }
  image->setSAMstep(6.0);
  return 1;
}

int CBuildVolumSrcCohImg::_11Sam2SumCGCQ(const CVolumSourcCoherencImagqv* a, CVolumSourcCoherencImagqv* b) {
  // Only the data pointer of b is tested here: checkSizes then ties its grid and slice count to
  // those of a, which holdsData has found positive.
  if (!a || !b || !holdsData(a) || !b->netTimVxlData) return 0;
  if (!checkSizes(a, b, true)) return 0;
  // Each slice is a square matrix of block pairs, so the block count n bounds both the rows and
  // the columns.
  const int64_t n = a->getSizeWHD();
  for (int64_t t = 0; t < a->timeSliceTotal; ++t) {
    for (int64_t i = 0; i < n; ++i) {
      const double* from = a->netTimVxlData[t][i];
      double* to = b->netTimVxlData[t][i];
      for (int64_t j = 0; j < n; ++j) to[j] += from[j];
    }
  }
  b->noteValuesChanged();
  return 1;
}

int CBuildVolumSrcCohImg::_10ActCtlSubCGCQ(const CVolumSourcCoherencImagqv* active,
                                           const CVolumSourcCoherencImagqv* control, CVolumSourcCoherencImagqv* out) {
  if (!active || !control || !out || !holdsData(active) || !control->netTimVxlData || !out->netTimVxlData) return 0;
  // The control needs at least one slice because the count divides the sum below. It may have more
  // or fewer slices than the active image, since only its mean is used.
  if (control->timeSliceTotal < 1 || !checkSizes(active, control, false) || !checkSizes(active, out, true)) return 0;
  const int64_t n = active->getSizeWHD();
  std::vector<double> baseline;
  try {
    // One row of n values is the only extra memory, and it is taken before the first write, so a
    // failed allocation leaves out unchanged.
    baseline.resize(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Is memory enough?!");
    return 0;
  }
  const double slices = static_cast<double>(control->timeSliceTotal);
  for (int64_t i = 0; i < n; ++i) {
    // The baseline row is taken before out's row is changed, so out may be either input.
    for (int64_t j = 0; j < n; ++j) baseline[j] = 0.0;
    for (int64_t k = 0; k < control->timeSliceTotal; ++k) {
      const double* row = control->netTimVxlData[k][i];
      for (int64_t j = 0; j < n; ++j) baseline[j] += row[j];
    }
    for (int64_t j = 0; j < n; ++j) baseline[j] /= slices;
    for (int64_t t = 0; t < active->timeSliceTotal; ++t) {
      const double* from = active->netTimVxlData[t][i];
      double* to = out->netTimVxlData[t][i];
      // Control values 2 and 4 give a baseline of 3, so an active value of 10 adds 7 to out. The
      // result is accumulated: a plain difference needs an out that starts at zero.
      for (int64_t j = 0; j < n; ++j) to[j] += from[j] - baseline[j];
    }
  }
  out->noteValuesChanged();
  return 1;
}
