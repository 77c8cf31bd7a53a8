// The image's grid operations (axis exchanges, mirrorings, doublings, resampling to equal
// steps, zeroing, the selection box), its value normalisations and its peak stepping.
#include "source/volume_source_image/VolumSourcImag.h"

#include "afx/HugePages.h"
#include "afx/MessageBox.h"
#include "afx/SystemDevices.h"
#include "source/volume_source_image/GridAxis.h"
#include "ui/3DSelect.h"
#include "ui/Progress.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <new>

namespace {

// Product of the sizes; 0 when one is not positive or the product overflows.
int64_t checkedProduct(std::initializer_list<int64_t> sizes) {
  // Each size is at least 1, so a real product is at least 1 too and 0 can stand for failure
  // alone; callers need only the one test.
  int64_t n = 1;
  for (int64_t s : sizes) {
    if (s < 1 || __builtin_mul_overflow(n, s, &n)) return 0;
  }
  return n;
}

// The values of one voxel; a loop, as a voxel holds only a few.
inline void copyVoxel(double* dst, const double* src, int64_t p) {
  for (int64_t q = 0; q < p; ++q) dst[q] = src[q];
}

}  // namespace

// ---- block handling ----

int64_t CVolumSourcImag02Prcs01::blockCount() const {
  // Counts doubles, not voxels, over all time slices. The block is ordered slice, X, Y, Z,
  // component, with the component running fastest.
  return checkedProduct({sliceTotal, dimX, dimY, dimZ, ptsPerVoxel});
}

// Without a block of its own, timeVoxelData takes the sliceData pointer, so both name the same
// memory and a later installBlock deletes it through timeVoxelData.
int CVolumSourcImag02Prcs01::adoptSamples() {
  if (timeVoxelData == nullptr) timeVoxelData = sliceData;
  return timeVoxelData != nullptr ? 1 : 0;
}

// Takes ownership of block, which must come from new[] and already hold the final values, since
// the old block is deleted here. It must fit the given sizes with sliceTotal and ptsPerVoxel
// unchanged. The steps are left to the caller, and pointSliceDataAtCurrent runs last, when pointer
// and sizes agree again.
void CVolumSourcImag02Prcs01::installBlock(double* block, int64_t nx, int64_t ny, int64_t nz) {
  delete[] timeVoxelData;
  timeVoxelData = block;
  dimX = nx;
  dimY = ny;
  dimZ = nz;
  pointSliceDataAtCurrent();
}

// Returns nullptr for a count below 1, a byte size that overflows, more bytes than are available,
// or a failed new; a null message keeps the failure silent. Unless zero is set the values are
// indeterminate and the caller must write each of them. The caller owns the result and frees it
// with delete[].
double* CVolumSourcImag::allocateBlock(int64_t count, bool zero, const char* message) {
  int64_t bytes = 0;
  ULONGLONG available = 0;
  // Under overcommit a block larger than the memory left would be granted and then kill the
  // program when it is written, so the size is checked first.
  const bool fits = count > 0 && !__builtin_mul_overflow(count, static_cast<int64_t>(sizeof(double)), &bytes) &&
                    (!afx::sys::availableMemory(available) || static_cast<ULONGLONG>(bytes) <= available);
  // The nothrow form returns nullptr instead of throwing, so a refused size and a failed
  // allocation end in the same test below.
  double* block = fits ? new (std::nothrow) double[static_cast<size_t>(count)] : nullptr;
  if (block == nullptr) {
    if (message != nullptr) AfxMessageBox(message, MB_OK);
    return nullptr;
  }
  // The advice is given before the memset, which would be the first write to the block.
  afx::adviseHugePages(block, static_cast<size_t>(bytes));
  if (zero) std::memset(block, 0, static_cast<size_t>(bytes));
  return block;
}

// ---- axis exchanges and mirrorings ----

int CVolumSourcImag02Prcs01::moveVoxels(GridMove move) {
  // Does all exchanges and mirrorings, slice by slice, keeping the components of a voxel together
  // and in order. Returns 0 with the samples unmoved when there is no data, a size is not positive
  // or the room cannot be had.
  if (sliceData == nullptr) return 0;
  adoptSamples();
  if (dimX < 1 || dimY < 1 || dimZ < 1 || ptsPerVoxel < 1) return 0;
  // A slice count below 1 is read as a single slice; blockCount would otherwise give 0 and end the
  // move.
  if (sliceTotal < 1) sliceTotal = 1;
  if (blockCount() == 0) return 0;
  const int64_t nx = dimX, ny = dimY, nz = dimZ, p = ptsPerVoxel;
  // Cannot overflow: blockCount has just checked the same product times sliceTotal.
  const int64_t perSlice = nx * ny * nz * p;
  // One slice of room: a slice is moved out of its place and back, so the block stays where it
  // is and a large image needs neither a second block nor fresh pages for one.
  double* room = allocateBlock(perSlice, false, "Not enough memory");
  if (room == nullptr) return 0;

  // Exchanging X and Y turns a 2 x 3 x 4 grid into 3 x 2 x 4. Mirrorings keep the sizes.
  int64_t newX = nx, newY = ny, newZ = nz;
  if (move == GridMove::X2Y) std::swap(newX, newY);
  if (move == GridMove::X2Z) std::swap(newX, newZ);
  if (move == GridMove::Y2Z) std::swap(newY, newZ);
  const size_t voxelBytes = static_cast<size_t>(p) * sizeof(double);
  // src and dst must not overlap, as memcpy and the reordering would read values already
  // overwritten. The source is addressed with the old sizes, so dimX, dimY and dimZ may change
  // only after the last slice.
  const auto moveSlice = [&](const double* src, double* dst) {
    switch (move) {
      case GridMove::RevX:  // whole Y-Z planes move
        for (int64_t x = 0; x < nx; ++x)
          std::memcpy(dst + (nx - 1 - x) * ny * nz * p, src + x * ny * nz * p, ny * nz * voxelBytes);
        break;
      case GridMove::RevY:  // whole Z lines move
        for (int64_t x = 0; x < nx; ++x)
          for (int64_t y = 0; y < ny; ++y)
            std::memcpy(dst + (x * ny + (ny - 1 - y)) * nz * p, src + (x * ny + y) * nz * p, nz * voxelBytes);
        break;
      // The doubles of a line may be reversed one by one only when a voxel holds a single value.
      // With two components, a0 a1 b0 b1 must become b0 b1 a0 a1, while a plain reversal would
      // give b1 b0 a1 a0.
      case GridMove::RevZ:
        for (int64_t xy = 0; xy < nx * ny; ++xy) {
          const double* from = src + xy * nz * p;
          double* to = dst + xy * nz * p;
          if (p == 1)
            std::reverse_copy(from, from + nz, to);
          else
            for (int64_t z = 0; z < nz; ++z) copyVoxel(to + (nz - 1 - z) * p, from + z * p, p);
        }
        break;
      case GridMove::X2Y:  // Z lines stay whole; written in order
        for (int64_t y = 0; y < ny; ++y)
          for (int64_t x = 0; x < nx; ++x)
            std::memcpy(dst + (y * nx + x) * nz * p, src + (x * ny + y) * nz * p, nz * voxelBytes);
        break;
      // Handles X2Z and Y2Z, where Z lines are broken up and each voxel moves alone. The new index
      // (a, b, c) is (z, y, x) for X2Z and (x, z, y) for Y2Z. For Y2Z on a 2 x 3 x 4 grid, voxel
      // (1, 0, 2) leaves place 14 and lands at (1, 2, 0), which is (1 * 4 + 2) * 3 + 0 = 18.
      default:
        for (int64_t x = 0; x < nx; ++x)
          for (int64_t y = 0; y < ny; ++y)
            for (int64_t z = 0; z < nz; ++z) {
              const int64_t a = move == GridMove::X2Z ? z : x;
              const int64_t b = move == GridMove::Y2Z ? z : y;
              const int64_t c = move == GridMove::X2Z ? x : y;
              copyVoxel(dst + ((a * newY + b) * newZ + c) * p, src + ((x * ny + y) * nz + z) * p, p);
            }
        break;
    }
  };
  if (sliceTotal == 1) {
    // The room is as large as the block: it becomes the block.
    moveSlice(timeVoxelData, room);
    // Ownership of room passes to the image here, so this branch must not delete it.
    installBlock(room, newX, newY, newZ);
  } else {
    // An exchange keeps the number of values per slice, so each reordered slice fits exactly where
    // it came from and the slices stay in order.
    for (int64_t t = 0; t < sliceTotal; ++t) {
      double* slice = timeVoxelData + t * perSlice;
      std::memcpy(room, slice, static_cast<size_t>(perSlice) * sizeof(double));
      moveSlice(room, slice);
    }
    delete[] room;
    dimX = newX;
    dimY = newY;
    dimZ = newZ;
    pointSliceDataAtCurrent();
  }
  // A voxel keeps its size: the steps move with their axes.
  if (move == GridMove::X2Y) std::swap(stepX, stepY);
  if (move == GridMove::X2Z) std::swap(stepX, stepZ);
  if (move == GridMove::Y2Z) std::swap(stepY, stepZ);
  return 1;
}

// Each exchange and each mirroring is its own inverse: a second call puts the values, sizes and
// steps back.
int CVolumSourcImag02Prcs01::flipX2Y() { return moveVoxels(GridMove::X2Y); }
int CVolumSourcImag02Prcs01::flipX2Z() { return moveVoxels(GridMove::X2Z); }
int CVolumSourcImag02Prcs01::flipY2Z() { return moveVoxels(GridMove::Y2Z); }
int CVolumSourcImag02Prcs01::reverseX() { return moveVoxels(GridMove::RevX); }
int CVolumSourcImag02Prcs01::reverseY() { return moveVoxels(GridMove::RevY); }
int CVolumSourcImag02Prcs01::reverseZ() { return moveVoxels(GridMove::RevZ); }

// ---- doublings ----

int CVolumSourcImag02Prcs01::doubleAxis(int axis, int rule) {
  // Doubles the samples along one axis (0 is X, 1 is Y, otherwise Z) and halves its step, so the
  // extent stays the same. Rule 0 fills each new place with the mean of its neighbours, rule 1
  // adds the slopes on both sides, rule 2 adds only the positive ones. The old block stays in use
  // until the new one is complete, so a failure changes nothing.
  if (timeVoxelData == nullptr || (axis == 1 && sliceData == nullptr)) return 0;
  const int64_t count = blockCount();
  int64_t newCount = 0;
  if (count == 0) return 0;
  if (__builtin_mul_overflow(count, int64_t{2}, &newCount)) {
    AfxMessageBox("Not enough memory to scale 3D points", MB_OK);
    return 0;
  }
  double* out = allocateBlock(newCount, false, "Not enough memory to scale 3D points");
  if (out == nullptr) return 0;

  // The block as lines along the axis: outer lines of n values, inner values apart.
  const int64_t p = ptsPerVoxel;
  // One loop serves all three axes. For a single-slice 2 x 3 x 4 grid with one component, axis 1
  // gives n = 3, inner = 4 and outer = 24 / 12 = 2. The time slices are counted in outer, so no
  // line crosses from one slice to the next.
  const int64_t n = axis == 0 ? dimX : axis == 1 ? dimY : dimZ;
  const int64_t inner = axis == 0 ? dimY * dimZ * p : axis == 1 ? dimZ * p : p;
  const int64_t outer = count / (n * inner);
  for (int64_t o = 0; o < outer; ++o) {
    const double* src = timeVoxelData + o * n * inner;
    double* dst = out + o * 2 * n * inner;
    for (int64_t i = 0; i < n; ++i) {
      const double* v0 = src + i * inner;
      // Neighbours past the end of a line are null, not the values next to them in memory, which
      // belong to another line or slice.
      const double* vPrev = i > 0 ? v0 - inner : nullptr;
      const double* vNext = i + 1 < n ? v0 + inner : nullptr;
      const double* vNext2 = i + 2 < n ? v0 + 2 * inner : nullptr;
      double* even = dst + 2 * i * inner;
      double* odd = even + inner;
      for (int64_t q = 0; q < inner; ++q) {
        const double v = v0[q];
        const double next = vNext != nullptr ? vNext[q] : 0.0;
        even[q] = v;
        if (rule == 0) {
          odd[q] = 0.5 * v + 0.5 * next;
        } else {
          // Both slopes point towards the gap: back is the rise from the previous sample to v, fwd
          // the rise from the second next sample to the next one. Between the two fours of 2, 4,
          // 4, 2 both are 2 and the new value is 4 + 1 + 1 = 6, where rule 0 gives 4. A missing
          // outer neighbour counts as no slope.
          double back = vPrev != nullptr ? v - vPrev[q] : 0.0;
          double fwd = vNext2 != nullptr ? next - vNext2[q] : 0.0;
          if (rule == 2) {
            // With falling slopes dropped, the new value is not below the mean of its two
            // neighbours. Between the twos of 4, 2, 2, 4 rule 1 gives 2 - 1 - 1 = 0 and rule 2
            // gives 2.
            if (back < 0) back = 0;
            if (fwd < 0) fwd = 0;
          }
          odd[q] = 0.5 * (v + next) + 0.5 * back + 0.5 * fwd;
        }
      }
    }
  }
  // The new sizes are worked out from the old ones before installBlock overwrites them.
  installBlock(out, axis == 0 ? 2 * dimX : dimX, axis == 1 ? 2 * dimY : dimY, axis == 2 ? 2 * dimZ : dimZ);
  double& step = axis == 0 ? stepX : axis == 1 ? stepY : stepZ;
  step /= 2;
  return 1;
}

int CVolumSourcImag02Prcs01::double01X() { return doubleAxis(0, 0); }
int CVolumSourcImag02Prcs01::double01Y() { return doubleAxis(1, 0); }
int CVolumSourcImag02Prcs01::double01Z() { return doubleAxis(2, 0); }
// Leaves eight times the voxels at half the step on each axis. A failing axis ends the chain, and
// the axes before it stay doubled.
int CVolumSourcImag02Prcs01::thicker01() { return double01X() && double01Y() && double01Z() ? 1 : 0; }

int CVolumSourcImag02Prcs02::double02X() { return doubleAxis(0, 1); }
int CVolumSourcImag02Prcs02::double02Y() { return doubleAxis(1, 1); }
int CVolumSourcImag02Prcs02::double02Z() { return doubleAxis(2, 1); }
int CVolumSourcImag02Prcs02::double02Xpositive() { return doubleAxis(0, 2); }
int CVolumSourcImag02Prcs02::double02Ypositive() { return doubleAxis(1, 2); }
int CVolumSourcImag02Prcs02::double02Zpositive() { return doubleAxis(2, 2); }
int CVolumSourcImag02Prcs02::thiicker02RawPositiveNegative() {
  return double02X() && double02Y() && double02Z() ? 1 : 0;
}
int CVolumSourcImag02Prcs02::thicker02Positive() {
  // Dropping negative slopes is not a linear step, so the order of the axes can change the values;
  // keep Z, Y, X.
  return double02Zpositive() && double02Ypositive() && double02Xpositive() ? 1 : 0;
}

// ---- zeroing and the selection box ----

int CVolumSourcImag02Prcs01::zeroVolume() {
  // Clears all time slices and components; sizes, steps and origin stay.
  const int64_t count = blockCount();
  if (timeVoxelData == nullptr || count == 0) return 0;
  std::fill(timeVoxelData, timeVoxelData + count, 0.0);
  return 1;
}

// Gives the selection as voxel indices with both ends included, the form cut3DSelct tests against.
// Without a selection the bounds are all 0, which would also describe a box of one voxel, so the
// return value must be checked.
int CVolumSourcImag02Prcs01::getSelectedRegion(int64_t& xMin, int64_t& xMax, int64_t& yMin, int64_t& yMax,
                                               int64_t& zMin, int64_t& zMax) {
  xMin = xMax = yMin = yMax = zMin = zMax = 0;
  if (select3D == nullptr) return 0;
  const GridFrame grid{{originSphere.centreX, originSphere.centreY, originSphere.centreZ},
                       {stepX, stepY, stepZ},
                       {dimX, dimY, dimZ}};
  gridSelectionVoxels(*select3D, grid, GridAxisRule::Truncate, xMin, xMax, yMin, yMax, zMin, zMax);
  return 1;
}

// A nonzero inside clears the box, zero clears everything around it. The same box applies to each
// time slice, and a voxel loses all its components. The block is changed in place.
int CVolumSourcImag02Prcs01::cut3DSelct(int inside) {
  int64_t x0, x1, y0, y1, z0, z1;
  if (select3D == nullptr || !getSelectedRegion(x0, x1, y0, y1, z0, z1)) return 0;
  if (timeVoxelData == nullptr || blockCount() == 0) return 0;
  const int64_t p = ptsPerVoxel;
  for (int64_t t = 0; t < sliceTotal; ++t)
    for (int64_t x = 0; x < dimX; ++x)
      for (int64_t y = 0; y < dimY; ++y)
        for (int64_t z = 0; z < dimZ; ++z) {
          const bool in = x >= x0 && x <= x1 && y >= y0 && y <= y1 && z >= z0 && z <= z1;
          // True for voxels in the box when inside is set and for voxels out of it when inside is
          // 0.
          if (in == (inside != 0)) {
            double* v = timeVoxelData + (((t * dimX + x) * dimY + y) * dimZ + z) * p;
            std::fill(v, v + p, 0.0);
          }
        }
  return 1;
}

// ---- accumulation normalisations ----

int CVolumSourcImag02Prcs01::acumNml(const double* divisors, int64_t, int64_t skipSlice) {
  // Divides each time slice by its own divisor; divisors must hold at least sliceTotal values. The
  // slice numbered skipSlice keeps its values, and a number outside 0 to sliceTotal - 1 skips
  // none.
  const int64_t count = blockCount();
  if (timeVoxelData == nullptr || divisors == nullptr || count == 0) return 0;
  // A nonzero count means sliceTotal is at least 1, so this division is defined and exact.
  const int64_t perSlice = count / sliceTotal;
  for (int64_t t = 0; t < sliceTotal; ++t) {
    if (t == skipSlice) continue;
    double* v = timeVoxelData + t * perSlice;
    const double d = divisors[t];
    // A slice with a zero divisor becomes zero instead of filling with infinities and NaN.
    for (int64_t i = 0; i < perSlice; ++i) v[i] = d != 0 ? v[i] / d : 0.0;
  }
  return 1;
}

// Differs from acumNml in skipping no slice and in its test of the divisor: -2 divides there, but
// clears the slice here, as does a NaN.
int CVolumSourcImag02Prcs01::acumNmlX(const double* divisors, int64_t) {
  const int64_t count = blockCount();
  if (timeVoxelData == nullptr || divisors == nullptr || count == 0) return 0;
  const int64_t perSlice = count / sliceTotal;
  for (int64_t t = 0; t < sliceTotal; ++t) {
    double* v = timeVoxelData + t * perSlice;
    const double d = divisors[t];
    for (int64_t i = 0; i < perSlice; ++i) v[i] = d > 0 ? v[i] / d : 0.0;
  }
  return 1;
}

// Turns a sum over trials into a mean. One trial or fewer returns 0 with the data unchanged.
// Nothing records the division, so a second call divides again.
int CVolumSourcImag02Prcs01::multiTrlNml(int trials) {
  const int64_t count = blockCount();
  if (trials <= 1 || timeVoxelData == nullptr || count == 0) return 0;
  for (int64_t i = 0; i < count; ++i) timeVoxelData[i] /= trials;
  return 1;
}

// ---- peak stepping ----

int CVolumSourcImag02Prcs01::getSamPeaks(int64_t a, int64_t b, double& x, double& y, double& z) {
  return peaks.getPeakID2Location(a, b, x, y, z);
}

int CVolumSourcImag02Prcs01::resetSamPeaks() {
  peakCount = 0;
  return peaks.resetPeaks();  // 0 for a package without records
}

// Moves the cursor first and then reads, wrapping to the first peak after the last: with peakTotal
// 3, a cursor at 2 goes to 3 and back to 0. The pointer leads into the record list and holds only
// while that list is unchanged.
SAM_PEAK* CVolumSourcImag02Prcs01::getNexSamPeak() {
  if (peaks.records.empty() || peaks.itemTotal < 1 || peaks.peakTotal < 1) return nullptr;
  if (++peaks.peakCurrent < 0 || peaks.peakCurrent >= peaks.peakTotal) peaks.peakCurrent = 0;
  // Only the local index is limited; itemCurrent itself keeps its value.
  const int64_t item = std::clamp<int64_t>(peaks.itemCurrent, 0, static_cast<int64_t>(peaks.records.size()) - 1);
  std::vector<SAM_PEAK>& list = peaks.records[static_cast<size_t>(item)];
  // An item's list may be shorter than peakTotal. The result is then nullptr, but the cursor has
  // moved, so the next call goes on from there.
  if (peaks.peakCurrent >= static_cast<int64_t>(list.size())) return nullptr;
  return &list[static_cast<size_t>(peaks.peakCurrent)];
}

// Stepping back stays at the first peak instead of wrapping: a cursor at 0 goes to -1 and is set
// to 0 again.
SAM_PEAK* CVolumSourcImag02Prcs01::getPreviousSamPeak() {
  if (peaks.records.empty() || peaks.itemTotal < 1 || peaks.peakTotal < 1) return nullptr;
  if (--peaks.peakCurrent < 0 || peaks.peakCurrent >= peaks.peakTotal) peaks.peakCurrent = 0;
  const int64_t item = std::clamp<int64_t>(peaks.itemCurrent, 0, static_cast<int64_t>(peaks.records.size()) - 1);
  std::vector<SAM_PEAK>& list = peaks.records[static_cast<size_t>(item)];
  if (peaks.peakCurrent >= static_cast<int64_t>(list.size())) return nullptr;
  return &list[static_cast<size_t>(peaks.peakCurrent)];
}

// ---- resampling to equal steps ----

int CVolumSourcImag02Prcs02::spatial3Dformat() {
  // Resamples the grid to cubic voxels without interpolation: each new voxel copies the old voxel
  // its position falls in, or stays zero outside the old grid. The image is changed only after the
  // new block is complete.
  if (timeVoxelData == nullptr || blockCount() == 0) return 0;
  // Taking the smallest step means no axis is sampled more coarsely than before.
  const double s = std::min({stepX, stepY, stepZ});
  if (s < 0.0000001 &&
      AfxMessageBox("New standard spatial resolution (pixel space) is < 0.0000001!, Continue?", MB_YESNO) != IDYES)
    return 0;
  if (!(s > 0)) return 0;  // a zero or negative step cannot divide the grid
  // Steps this close gain little from resampling, so the user is asked. A refusal returns 1 with
  // the grid as it was, so 1 does not prove that the steps are now equal.
  if (std::max({stepX, stepY, stepZ}) - s < 0.01 &&
      AfxMessageBox("Pixel space in X, Y, and Z direction seems to be similar (<0.01 mm), Continue?", MB_YESNO) !=
          IDYES)
    return 1;
  const double oldStep[3] = {stepX, stepY, stepZ};
  const int64_t oldSize[3] = {dimX, dimY, dimZ};
  int64_t newSize[3] = {0, 0, 0};
  double offset[3] = {0, 0, 0};
  for (int a = 0; a < 3; ++a) {
    // The 2 adds a margin, shared by both ends. Ten voxels of step 3 with s = 1 give 30 + 2 = 32
    // new voxels and an offset of (32 - 30) / 2 = 1.
    const double n = std::trunc(static_cast<double>(oldSize[a]) * oldStep[a] / s + 2);
    // Tested while still a double, as casting a NaN or a value too large for int64_t is undefined.
    if (!(n >= 1) || n > 9.0e15) return 0;
    newSize[a] = static_cast<int64_t>(n);
    offset[a] = (static_cast<double>(newSize[a]) * s - static_cast<double>(oldSize[a]) * oldStep[a]) / 2;
  }
  const int64_t count = checkedProduct({newSize[0], newSize[1], newSize[2], ptsPerVoxel, sliceTotal});
  if (count == 0) return 0;
  // Must start zeroed: the copy loop skips voxels outside the old grid and never writes them.
  double* out = allocateBlock(count, true, "Not enough memory to squeeze 3D points");
  if (out == nullptr) return 0;

  // The old index of every new index along each axis (-1: outside the old grid).
  std::vector<int64_t> map[3];
  for (int a = 0; a < 3; ++a) {
    map[a].assign(static_cast<size_t>(newSize[a]), -1);
    const double extent = static_cast<double>(oldSize[a]) * oldStep[a];
    for (int64_t i = 0; i < newSize[a]; ++i) {
      const double pos = static_cast<double>(i) * s;
      if (pos < offset[a] || pos > offset[a] + extent) continue;
      const double old = std::trunc((pos - offset[a]) / oldStep[a]);
      // The far edge passes the position test but falls one past the last old voxel. With ten
      // voxels of step 3 and offset 1, position 30 gives 29 / 3, voxel 9, while position 31 gives
      // 30 / 3 = 10 and stays -1.
      if (old >= 0 && old < static_cast<double>(oldSize[a])) map[a][static_cast<size_t>(i)] = static_cast<int64_t>(old);
    }
  }
  CProgressqv progress;
  progress.showProgress("Spatially formating 3D data ...");
  progress.setRange(0, static_cast<int>(std::min<int64_t>(newSize[0], std::numeric_limits<int>::max())));
  const int64_t p = ptsPerVoxel;
  const size_t voxelBytes = static_cast<size_t>(p) * sizeof(double);
  // X is the outermost loop, outside the time slices, so the progress counts X planes that are
  // finished for all slices.
  for (int64_t i = 0; i < newSize[0]; ++i) {
    progress.setPosition(static_cast<int>(std::min<int64_t>(i, std::numeric_limits<int>::max())));
    const int64_t ox = map[0][static_cast<size_t>(i)];
    if (ox < 0) continue;
    for (int64_t t = 0; t < sliceTotal; ++t)
      for (int64_t j = 0; j < newSize[1]; ++j) {
        const int64_t oy = map[1][static_cast<size_t>(j)];
        if (oy < 0) continue;
        for (int64_t k = 0; k < newSize[2]; ++k) {
          const int64_t oz = map[2][static_cast<size_t>(k)];
          if (oz < 0) continue;
          std::memcpy(out + (((t * newSize[0] + i) * newSize[1] + j) * newSize[2] + k) * p,
                      timeVoxelData + (((t * dimX + ox) * dimY + oy) * dimZ + oz) * p, voxelBytes);
        }
      }
  }
  // Deletes the old block, so this must follow the last copy; dimX, dimY and dimZ address the old
  // grid until here.
  installBlock(out, newSize[0], newSize[1], newSize[2]);
  stepX = stepY = stepZ = s;
  // The old grid lies offset millimetres into the new one; moving the origin back by the same
  // amount keeps every value where it was in the head.
  originSphere.centreX -= offset[0];
  originSphere.centreY -= offset[1];
  originSphere.centreZ -= offset[2];
  return 1;
}

// ---- display normalisations ----

int CVolumSourcImag02Prcs02::normalizeSAM_Rng100Abs() {
  // Scales each component by its own largest magnitude to at most 100, keeping signs and zeros.
  // Values 2 and -5 get the factor 100 / 5 = 20 and become 40 and -100. The maxima and factors
  // stay in nmlAbsMax and nmlAbsScale.
  const int64_t count = blockCount();
  if (timeVoxelData == nullptr || count == 0) return 0;
  const size_t p = static_cast<size_t>(ptsPerVoxel);
  try {
    nmlAbsMax.assign(p, 0.0);
    nmlAbsScale.assign(p, 0.0);
  } catch (const std::exception&) {
    // Clearing both keeps the two lists the same length if only one could be allocated; the
    // samples are still untouched here.
    nmlAbsMax.clear();
    nmlAbsScale.clear();
    return 0;
  }
  for (int64_t i = 0; i < count; ++i) {
    double& m = nmlAbsMax[static_cast<size_t>(i) % p];
    m = std::max(m, std::fabs(timeVoxelData[i]));
  }
  // A component that is zero throughout gets the factor 0, which avoids dividing by zero and
  // leaves it zero.
  for (size_t c = 0; c < p; ++c) nmlAbsScale[c] = nmlAbsMax[c] > 0 ? 100 / nmlAbsMax[c] : 0.0;
  for (int64_t i = 0; i < count; ++i) timeVoxelData[i] *= nmlAbsScale[static_cast<size_t>(i) % p];
  nmlAbsDone = 1;
  const size_t c = static_cast<size_t>(std::clamp<int64_t>(showComp[0], 0, ptsPerVoxel - 1));
  const double m = nmlAbsMax[c] * nmlAbsScale[c];
  compMax[0] = showHigh[0] = m;
  compMin[0] = showLow[0] = -m;
  return 1;
}

// Shifts each component so that the middle of its range over all slices lies at zero: values from
// 2 to 10 have the middle 6 and end up from -4 to 4. The width of the range does not change.
int CVolumSourcImag02Prcs02::normalizeSAM_MidMinus() {
  if (sliceTotal < 1 || dimX < 1 || dimY < 1 || dimZ < 1) return 0;
  const int64_t count = blockCount();
  // Must come before the test of count, which is also 0 when there are no components.
  if (ptsPerVoxel < 1) {  // nothing to shift: an empty display range
    compMax[0] = compMin[0] = showHigh[0] = showLow[0] = 0;
    nmlRangeDone = 1;
    return 1;
  }
  if (count == 0 || timeVoxelData == nullptr) return 0;
  const int64_t p = ptsPerVoxel;
  // The display range is that of the first shown component.
  const int64_t shownComp = std::clamp<int64_t>(showComp[0], 0, p - 1);
  for (int64_t c = 0; c < p; ++c) {
    double lo = timeVoxelData[c], hi = timeVoxelData[c];
    for (int64_t i = c; i < count; i += p) {
      lo = std::min(lo, timeVoxelData[i]);
      hi = std::max(hi, timeVoxelData[i]);
    }
    const double mid = (lo + hi) / 2;
    for (int64_t i = c; i < count; i += p) timeVoxelData[i] -= mid;
    if (c == shownComp) {
      compMax[0] = showHigh[0] = hi - mid;
      compMin[0] = showLow[0] = lo - mid;
    }
  }
  nmlRangeDone = 1;
  return 1;
}

// Scales negative and positive values apart, with one pair of factors for all components. A range
// of -4 to 20 gives 25 and 5, so both ends reach 100 in size, but -2 becomes -50 and 10 becomes
// 50: sizes can no longer be compared across the sign.
int CVolumSourcImag02Prcs02::normalizeSAM_Rng100() {
  const int64_t count = blockCount();
  if (timeVoxelData == nullptr || count == 0) return 0;
  double lo = timeVoxelData[0], hi = timeVoxelData[0];
  for (int64_t i = 0; i < count; ++i) {
    lo = std::min(lo, timeVoxelData[i]);
    hi = std::max(hi, timeVoxelData[i]);
  }
  // lo is negative here, so the factor is positive and the values keep their sign.
  const double negScale = lo < 0 ? -100 / lo : 0.0;
  const double posScale = hi > 0 ? 100 / hi : 0.0;
  // Starting at 0 keeps zero inside the display range even when the data has only one sign.
  double newHi = 0, newLo = 0;
  for (int64_t i = 0; i < count; ++i) {
    double& v = timeVoxelData[i];
    v = v < 0 ? v * negScale : v * posScale;
    newHi = std::max(newHi, v);
    newLo = std::min(newLo, v);
  }
  nmlNegScale = negScale;
  nmlPosScale = posScale;
  compMax[0] = showHigh[0] = newHi;
  compMin[0] = showLow[0] = newLo;
  nmlRangeDone = 1;
  return 1;
}
