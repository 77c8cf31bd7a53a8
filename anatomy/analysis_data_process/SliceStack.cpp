// The slice-stack operations both stack layers call.
#include "anatomy/analysis_data_process/SliceStack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace slice_stack {

namespace {

// Both factors are widened before multiplying, so n = 50000 gives 2500000000 instead of
// overflowing a 32-bit int.
size_t plane(int n) { return static_cast<size_t>(n) * static_cast<size_t>(n); }

// Along a line of count voxels at base + i * stride: with one non-zero voxel it becomes 0,
// otherwise the voxels strictly between the first and the last non-zero one become 0.
void keepLineEnds(unsigned short* base, size_t stride, int count) {
  int first = -1, last = -1;
  for (int i = 0; i < count; ++i)
    if (base[i * stride]) {
      if (first < 0) first = i;
      last = i;
    }
  // A line with no non-zero voxel still has first at -1 and is left as it is.
  if (first < 0) return;
  if (first == last) {
    base[first * stride] = 0;
    return;
  }
  // For example 0 5 7 9 0 becomes 0 5 0 9 0; two adjacent non-zero voxels have nothing between
  // them and both stay.
  for (int i = first + 1; i < last; ++i) base[i * stride] = 0;
}

// A copy of the whole stack as one block; null when it cannot be allocated.
std::unique_ptr<unsigned short[]> copyStack(unsigned short* const* slices, int n) {
  const size_t words = plane(n);
  std::unique_ptr<unsigned short[]> copy(new (std::nothrow) unsigned short[words * static_cast<size_t>(n)]);
  if (copy)
    for (int s = 0; s < n; ++s) std::memcpy(copy.get() + s * words, slices[s], words * sizeof(unsigned short));
  return copy;
}

// The six views as (row; column) vectors.
const double kViews[6][6] = {
    {0, 1, 0, 0, 0, -1}, {-1, 0, 0, 0, 0, -1}, {-1, 0, 0, 0, 1, 0},
    {1, 0, 0, 0, 0, -1}, {1, 0, 0, 0, 1, 0},   {0, -1, 0, 0, 0, -1},
};

// The view of an exact pair, 0 when none.
int exactView(const CPoint3Du& r, const CPoint3Du& c) {
  // The match is exact, so components must already be 0 or +-1; viewFromVectors snaps them first.
  // Returning v + 1 leaves 0 free to mean no view.
  for (int v = 0; v < 6; ++v) {
    const double* w = kViews[v];
    if (r.x == w[0] && r.y == w[1] && r.z == w[2] && c.x == w[3] && c.y == w[4] && c.z == w[5]) return v + 1;
  }
  return 0;
}

// Pulls a component near 0 or +-1 onto it exactly. With s = 0.1, 0.05 becomes 0 and -0.95 becomes
// c / a = -1, while 0.5 is returned unchanged and so matches no view later.
double snap(double c, double s) {
  const double a = std::fabs(c);
  if (a < s) return 0.0;
  if (a > 1 - s) return c / a;
  return c;
}

bool sameVector(const CPoint3Du& a, const CPoint3Du& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

void erodeSurface(unsigned short** slices, int n, bool singlePass) {
  if (!slices || n < 1) return;
  const size_t words = plane(n);
  std::unique_ptr<unsigned short[]> columns, across;
  if (!singlePass) {
    // The copies have to be taken before the row pass, which clears voxels in place; otherwise the
    // other two directions would search a stack that has already lost its row interiors.
    columns = copyStack(slices, n);
    if (columns) across = copyStack(slices, n);
  }
  for (int s = 0; s < n; ++s)
    for (int r = 0; r < n; ++r) keepLineEnds(slices[s] + static_cast<size_t>(r) * n, 1, n);
  // Down every column: the first non-zero voxel stays, every later row is cleared.
  if (columns)
    for (int s = 0; s < n; ++s)
      for (int c = 0; c < n; ++c) {
        unsigned short* column = columns.get() + s * words + c;
        int r = 0;
        while (r < n && !column[static_cast<size_t>(r) * n]) ++r;
        // The leading ++r steps over the voxel to keep. In an empty column r is already n, so
        // nothing is cleared.
        for (++r; r < n; ++r) column[static_cast<size_t>(r) * n] = 0;
      }
  // Element e of every slice forms one line, with neighbours a whole slice (words elements) apart.
  if (across)
    for (size_t e = 0; e < words; ++e) keepLineEnds(across.get() + e, words, n);
  // Each copy holds a voxel's original value or 0, so the order of merging cannot change the
  // result. A lone voxel of a row, cleared by the row pass, comes back here if it is the first of
  // its column.
  for (const auto* copy : {&columns, &across})
    if (*copy)
      for (int s = 0; s < n; ++s)
        for (size_t e = 0; e < words; ++e)
          if (!slices[s][e]) slices[s][e] = (*copy)[s * words + e];
}

void sobelSlice(const unsigned short* const* slices, int n, int s, unsigned short* out, int& lo, int& hi) {
  std::fill(out, out + plane(n), static_cast<unsigned short>(0));
  // Each gradient reads one neighbour on both sides, so the first and last slices have no full 3 x
  // 3 x 3 neighbourhood; they stay 0 and leave lo and hi alone.
  if (s < 1 || s > n - 2) return;
  static constexpr double w[3] = {1, 2, 1}, d[3] = {-1, 0, 1};
  for (int r = 1; r < n - 1; ++r)
    for (int col = 1; col < n - 1; ++col) {
      double g[3] = {0, 0, 0};  // across slices, down rows, along columns
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
          for (int e = 0; e < 3; ++e) {
            const double v = slices[s + a - 1][static_cast<size_t>(r + b - 1) * n + (col + e - 1)];
            g[0] += 0.1 * d[a] * w[b] * w[e] * v;
            g[1] += 0.1 * w[a] * d[b] * w[e] * v;
            g[2] += 0.1 * w[a] * w[b] * d[e] * v;
          }
      const double mag = std::trunc(std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]) + 0.5);
      // The clamp is needed before narrowing to 16 bits: one gradient alone can reach 0.1 * 16 *
      // 65535 = 104856.
      const int value = static_cast<int>(std::min(mag, 65535.0));
      out[static_cast<size_t>(r) * n + col] = static_cast<unsigned short>(value);
      // lo and hi are only widened, never reset, so the caller must initialise them and can carry
      // them through successive slices to get the range of the whole stack.
      lo = std::min(lo, value);
      hi = std::max(hi, value);
    }
}

void threshold(unsigned short** slices, int n, int threshold, int value) {
  if (!slices || n < 1) return;
  // The conversion keeps the low 16 bits, so a threshold of -1 becomes 65535, which no voxel
  // exceeds, and the whole stack turns 0.
  const auto t = static_cast<unsigned short>(threshold), v = static_cast<unsigned short>(value);
  for (int s = 0; s < n; ++s)
    for (size_t i = 0; i < plane(n); ++i) slices[s][i] = slices[s][i] > t ? v : 0;
}

template <typename T>
bool reverse(T** slices, int n, size_t voxelWidth) {
  if (!slices || n < 1 || voxelWidth < 1) return false;
  const size_t row = static_cast<size_t>(n) * voxelWidth, count = plane(n) * voxelWidth;
  std::unique_ptr<T[]> a(new (std::nothrow) T[count]);
  std::unique_ptr<T[]> b(a ? new (std::nothrow) T[count] : nullptr);
  if (!a || !b) return false;
  // Voxels change places but their elements keep their order: with n = 2 and voxelWidth = 3, the
  // row abcdef becomes defabc.
  auto mirror = [&](const T* from, T* to) {
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        std::copy_n(from + r * row + (n - 1 - c) * voxelWidth, voxelWidth, to + r * row + c * voxelWidth);
  };
  // Both slices of a pair are mirrored into buffers before either is written, since each one
  // overwrites the other's source. With n = 5 the pairs are 0 and 4, then 1 and 3.
  for (int i = 0; i < n / 2; ++i) {
    mirror(slices[n - 1 - i], a.get());
    mirror(slices[i], b.get());
    std::copy_n(a.get(), count, slices[i]);
    std::copy_n(b.get(), count, slices[n - 1 - i]);
  }
  return true;
}

// The template body is visible only in this source file, so a further element type needs its own
// instantiation here or its callers fail to link.
template bool reverse<unsigned char>(unsigned char**, int, size_t);
template bool reverse<wchar_t>(wchar_t**, int, size_t);

bool vectorsFromView(int view, CPoint3Du& row, CPoint3Du& column) {
  if (view < 1 || view > 6) {
    row = column = CPoint3Du{};
    return false;
  }
  const double* w = kViews[view - 1];
  row = CPoint3Du{w[0], w[1], w[2]};
  column = CPoint3Du{w[3], w[4], w[5]};
  return true;
}

bool viewFromVectors(CPoint3Du row, CPoint3Du column, double rotation, int& view) {
  const double s = std::sin(rotation);
  row = CPoint3Du{snap(row.x, s), snap(row.y, s), snap(row.z, s)};
  column = CPoint3Du{snap(column.x, s), snap(column.y, s), snap(column.z, s)};
  view = exactView(row, column);
  return view != 0;
}

bool isRotated(const CPoint3Du& v, double rotation) {
  const double s = std::sin(rotation);
  for (double c : {v.x, v.y, v.z}) {
    const double a = std::fabs(c);
    // This band is what snap leaves unchanged, so a vector reported as rotated cannot become a
    // view under the same rotation.
    if (a >= s && a <= 1 - s) return true;
  }
  return false;
}

// Passing does not make a vector an axis: (0.5, 0.5, 0) also sums to 1. updateImageLocation
// therefore still looks the pair up with exactView.
bool isValidOrientation(const CPoint3Du& v) { return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z) == 1.0; }

bool updateImageLocation(CPoint3Du location, CPoint3Du oldRow, CPoint3Du oldColumn, CPoint3Du newRow,
                         CPoint3Du newColumn, CPoint3Du extent, CPoint3Du& out) {
  out = location;
  // Unchanged vectors succeed before any validity check, so an oblique image that keeps its
  // orientation keeps its corner too.
  if (sameVector(oldRow, newRow) && sameVector(oldColumn, newColumn)) return true;
  for (const CPoint3Du* v : {&oldRow, &oldColumn, &newRow, &newColumn})
    if (!isValidOrientation(*v)) return false;
  const int from = exactView(oldRow, oldColumn), to = exactView(newRow, newColumn);
  if (!from || !to) return false;
  // The corner of each view relative to view 5, in multiples of the x, y and z extents.
  static const int kOffset[7][3] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}, {0, 1, 1}};
  // Row 0 of the table only lets view numbers index it directly. From view 1 to view 2 the offsets
  // go from (1, 0, 1) to (1, 1, 1), so only y moves, by +extent.y.
  out.x += (kOffset[to][0] - kOffset[from][0]) * extent.x;
  out.y += (kOffset[to][1] - kOffset[from][1]) * extent.y;
  out.z += (kOffset[to][2] - kOffset[from][2]) * extent.z;
  return true;
}

int compareInt(const void* a, const void* b) {
  // Comparing instead of subtracting avoids signed overflow for operands far apart, such as
  // INT_MIN and 1.
  const int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace slice_stack
