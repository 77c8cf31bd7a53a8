// The volume processor's slice edits and renderer refresh.
#include "anatomy/analysis_data_process/AnaDatProcessBase.h"

#include "afx/MessageBox.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "display/slice_renderer/AtmDta2DRnd.h"

#include <algorithm>
#include <cstring>
#include <new>

// One path shared by all processors. It starts empty, which the stack rebuilds take as a request
// for an anonymous temporary file.
CString CAnaDatProcess::m_sSwapFilePath;

namespace {

constexpr unsigned kCoronal = 10, kSagittal = 11, kAxial = 12;

// Axis of a plane code: sagittal x, axial y, coronal z; -1 for another code.
int axisOfPlane(unsigned plane) {
  return plane == kSagittal ? 0 : plane == kAxial ? 1 : plane == kCoronal ? 2 : -1;
}

// Returns a reference so that cutSliceOf can correct the volume's current index through it.
INT64& currentIndex(CAnaDataqv& v, int axis) { return axis == 0 ? v.planeX : axis == 1 ? v.planeY : v.planeZ; }

// Copies slice `from` of the source grid into slice `to` of the target grid, both of sizes d
// except along the axis (source size ns, target size nt).
void copySlice(const WORD* src, WORD* dst, const INT64 d[3], int axis, INT64 ns, INT64 nt, INT64 from, INT64 to) {
  // Source and target get separate sizes because their strides differ when a slice is cut (n to n
  // - 1) or parked in a one-slice scratch buffer.
  INT64 s[3] = {d[0], d[1], d[2]}, t[3] = {d[0], d[1], d[2]};
  s[axis] = ns;
  t[axis] = nt;
  // z varies fastest in memory, so a z slice is scattered, one word per row. A y slice is one
  // whole row per x, and an x slice is a single contiguous block.
  if (axis == 2) {
    for (INT64 x = 0; x < d[0]; ++x)
      for (INT64 y = 0; y < d[1]; ++y) dst[(x * t[1] + y) * t[2] + to] = src[(x * s[1] + y) * s[2] + from];
  } else if (axis == 1) {
    for (INT64 x = 0; x < d[0]; ++x)
      std::memcpy(dst + (x * t[1] + to) * t[2], src + (x * s[1] + from) * s[2], sizeof(WORD) * d[2]);
  } else {
    std::memcpy(dst + to * t[1] * t[2], src + from * s[1] * s[2], sizeof(WORD) * d[1] * d[2]);
  }
}

}  // namespace

void CAnaDatProcess::refreshSliceDisplay() {
  if (renderer) renderer->updateAllDisplayDefault();
}

int CAnaDatProcess::updateAnaData2DShow() {
  if (renderer) {
    renderer->_cleanAllDisplayData();
    renderer->setDefaultDisplayPmt();
  }
  return 1;
}

int CAnaDatProcess::cleanSliceOf(int axis, int index) {
  if (!anaData || !anaData->hasAnaData()) return 0;
  const INT64 d[3] = {anaData->dimX, anaData->dimY, anaData->dimZ};
  // Only -1 stands for the current slice. Other negative values, and a current index that lies
  // outside the axis, are refused by the next test.
  const INT64 i = index == -1 ? currentIndex(*anaData, axis) : index;
  if (i < 0 || i >= d[axis]) return 0;
  WORD* v = anaData->voxels;
  for (INT64 x = 0; x < d[0]; ++x)
    for (INT64 y = 0; y < d[1]; ++y)
      for (INT64 z = 0; z < d[2]; ++z) {
        // The coordinates go into an array so that one loop serves all three axes; the price is a
        // visit to every voxel for a single slice.
        const INT64 c[3] = {x, y, z};
        if (c[axis] == i) v[(x * d[1] + y) * d[2] + z] = 0;
      }
  refreshSliceDisplay();
  return 1;
}

int CAnaDatProcess::cutSliceOf(int axis, int index) {
  if (!anaData || !anaData->hasAnaData()) return 0;
  const INT64 d[3] = {anaData->dimX, anaData->dimY, anaData->dimZ};
  const INT64 n = d[axis];
  const INT64 i = index == -1 ? currentIndex(*anaData, axis) : index;
  // n < 2 refused: cutting the only slice leaves an empty axis and a current index of -1.
  if (i < 0 || i >= n || n < 2) return 0;
  INT64 nd[3] = {d[0], d[1], d[2]};
  nd[axis] = n - 1;
  // The smaller grid is built beside the old one, so a failed allocation leaves the volume
  // unchanged.
  WORD* out = new (std::nothrow) WORD[static_cast<size_t>(nd[0] * nd[1] * nd[2])];
  if (!out) {
    AfxMessageBox("Not enough memory?!");
    return 0;
  }
  // t advances only for slices that are kept, which closes the gap. With n = 5 and i = 2, slices
  // 0, 1, 3, 4 land at 0, 1, 2, 3.
  for (INT64 k = 0, t = 0; k < n; ++k)
    if (k != i) copySlice(anaData->voxels, out, d, axis, n, n - 1, k, t++);
  // Must follow the copy loop, which still reads the old voxels. The new buffer is handed over
  // here and not released by this method.
  anaData->setVoxels(out, nd[0], nd[1], nd[2]);
  INT64& current = currentIndex(*anaData, axis);
  // Only a current index on the former last position has to move: with n = 5, index 4 becomes 3. A
  // lower one keeps its number.
  if (current >= n - 1) current = n - 2;
  refreshSliceDisplay();
  return 1;
}

int CAnaDatProcess::exchangeSlicesOf(int axis, int first, int second) {
  if (!anaData || !anaData->hasAnaData()) return 0;
  const INT64 d[3] = {anaData->dimX, anaData->dimY, anaData->dimZ};
  const INT64 n = d[axis];
  if (n <= 2) return 0;
  // Here -1 does not mean the current slice; it clamps to 0. The equality test comes after
  // clamping, so 12 and 15 on an axis of 10 both become 9 and nothing is exchanged.
  const INT64 a = std::clamp<INT64>(first, 0, n - 1), b = std::clamp<INT64>(second, 0, n - 1);
  if (a == b) return 0;
  INT64 sd[3] = {d[0], d[1], d[2]};
  // The scratch grid is a volume one slice thick, which lets copySlice fill and read it with an
  // axis size of 1.
  sd[axis] = 1;
  WORD* scratch = new (std::nothrow) WORD[static_cast<size_t>(sd[0] * sd[1] * sd[2])];
  if (!scratch) {
    AfxMessageBox("Not enough memory!?");
    return 0;
  }
  WORD* v = anaData->voxels;
  // The order matters: slice a is saved before b overwrites it, and then the saved copy goes to b.
  // The copy inside the same buffer cannot overlap because a and b differ.
  copySlice(v, scratch, d, axis, n, 1, a, 0);
  copySlice(v, v, d, axis, n, n, b, a);
  copySlice(scratch, v, d, axis, 1, n, 0, b);
  delete[] scratch;
  refreshSliceDisplay();
  return 1;
}

int CAnaDatProcess::relocateSlicesOf(int axis, int source, int destination) {
  if (!anaData || !anaData->hasAnaData()) return 0;
  const INT64 d[3] = {anaData->dimX, anaData->dimY, anaData->dimZ};
  const INT64 n = d[axis];
  if (n <= 2) return 0;
  const INT64 s = std::clamp<INT64>(source, 0, n - 1), t = std::clamp<INT64>(destination, 0, n - 1);
  if (s == t) return 0;
  // A complete second grid is used, so no slice is overwritten before it has been read.
  WORD* out = new (std::nothrow) WORD[static_cast<size_t>(d[0] * d[1] * d[2])];
  if (!out) {
    AfxMessageBox("Not enough memory!?");
    return 0;
  }
  // Output slice k takes the source slice when k is the destination, otherwise the k-th of
  // the remaining slices in their order.
  for (INT64 k = 0; k < n; ++k) {
    // With n = 5, moving 1 to 3 reads slices 0, 2, 3, 1, 4 in output order; moving 3 to 1 reads 0,
    // 3, 1, 2, 4. Slices outside the span between source and destination keep their place.
    INT64 from = k;
    if (k == t)
      from = s;
    else if (s < t && k >= s && k < t)
      from = k + 1;
    else if (s > t && k > t && k <= s)
      from = k - 1;
    copySlice(anaData->voxels, out, d, axis, n, n, from, k);
  }
  // The sizes are unchanged, and the current index is not adjusted here to follow the moved slice.
  anaData->setVoxels(out, d[0], d[1], d[2]);
  refreshSliceDisplay();
  return 1;
}

// These wrappers fix the axis by plane name: axial is y (1), coronal is z (2), sagittal is x (0).
// The numbers must agree with axisOfPlane, which the dispatchers below use.
int CAnaDatProcess::cleanSliceAxial(int index) { return cleanSliceOf(1, index); }
int CAnaDatProcess::cleanSliceCoronal(int index) { return cleanSliceOf(2, index); }
int CAnaDatProcess::cleanSliceSaggital(int index) { return cleanSliceOf(0, index); }
int CAnaDatProcess::cutSliceAxial(int index) { return cutSliceOf(1, index); }
int CAnaDatProcess::cutSliceCoronal(int index) { return cutSliceOf(2, index); }
int CAnaDatProcess::cutSliceSaggital(int index) { return cutSliceOf(0, index); }
int CAnaDatProcess::exchangeSlicesAxial(int a, int b) { return exchangeSlicesOf(1, a, b); }
int CAnaDatProcess::exchangeSlicesCoronal(int a, int b) { return exchangeSlicesOf(2, a, b); }
int CAnaDatProcess::exchangeSlicesSaggital(int a, int b) { return exchangeSlicesOf(0, a, b); }
int CAnaDatProcess::relocateSlicesAxial(int s, int t) { return relocateSlicesOf(1, s, t); }
int CAnaDatProcess::relocateSlicesCoronal(int s, int t) { return relocateSlicesOf(2, s, t); }
int CAnaDatProcess::relocateSlicesSaggital(int s, int t) { return relocateSlicesOf(0, s, t); }

int CAnaDatProcess::cleanSlice(int index, unsigned plane) {
  // An unknown plane code stops here, before a negative axis could index the size arrays.
  const int axis = axisOfPlane(plane);
  return axis < 0 ? 0 : cleanSliceOf(axis, index);
}

int CAnaDatProcess::cutSlice(int index, unsigned plane) {
  const int axis = axisOfPlane(plane);
  return axis < 0 ? 0 : cutSliceOf(axis, index);
}

int CAnaDatProcess::exchangeSlices(int first, int second, unsigned plane) {
  const int axis = axisOfPlane(plane);
  return axis < 0 ? 0 : exchangeSlicesOf(axis, first, second);
}

int CAnaDatProcess::relocateSlices(int source, int destination, unsigned plane) {
  const int axis = axisOfPlane(plane);
  return axis < 0 ? 0 : relocateSlicesOf(axis, source, destination);
}
