// Volume conversions (surface erosion, gradient magnitude, threshold, reversal) and the view
// codes of axis-aligned image orientations.
#include "render3d/multi_modal_integration/MIStructure.h"

#include <algorithm>
#include <cmath>
#include <cstring>

const double CMIStructure04Conversions::m_dAcceptableRotation = 0.004;

namespace {

struct ViewVectors {
  CPoint3Du row, column;
};

constexpr ViewVectors kViews[6] = {
    {{0, 1, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, 0, -1}}, {{-1, 0, 0}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, -1}}, {{1, 0, 0}, {0, 1, 0}},   {{0, -1, 0}, {0, 0, -1}},
};

bool same(const CPoint3Du& a, const CPoint3Du& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The view code of an exact table pair, 0 when none.
int viewOf(const CPoint3Du& row, const CPoint3Du& column) {
  for (int v = 0; v < 6; ++v)
    if (same(row, kViews[v].row) && same(column, kViews[v].column)) return v + 1;
  return 0;
}

double tolerance() { return std::sin(CMIStructure04Conversions::m_dAcceptableRotation); }

double snap(double c) {
  const double s = tolerance();
  if (std::fabs(c) < s) return 0.0;
  if (std::fabs(c) > 1.0 - s) return c > 0 ? 1.0 : -1.0;
  return c;
}

}  // namespace

bool CMIStructure04Conversions::ErodeSurface(uint16_t** volume, int32_t n, bool onePass, CWnd*) {
  if (volume == nullptr || n < 1) return true;
  const size_t N = size_t(n), plane = N * N;
  // The passes across columns and slices look at the volume as it was when the call began.
  std::vector<uint16_t> original;
  if (!onePass) {
    original.resize(plane * N);
    for (size_t s = 0; s < N; ++s) std::memcpy(original.data() + s * plane, volume[s], plane * sizeof(uint16_t));
  }
  const auto at = [&](size_t s, size_t y, size_t x) { return original[s * plane + y * N + x]; };

  for (size_t s = 0; s < N; ++s)
    for (size_t y = 0; y < N; ++y) {
      uint16_t* row = volume[s] + y * N;
      size_t first = N, last = N;
      for (size_t x = 0; x < N; ++x)
        if (row[x] != 0) {
          if (first == N) first = x;
          last = x;
        }
      if (first == N) continue;
      if (first == last)
        row[first] = 0;
      else
        std::fill(row + first + 1, row + last, uint16_t(0));
    }
  if (onePass) return true;

  std::vector<uint16_t> columns(original);
  for (size_t s = 0; s < N; ++s)
    for (size_t x = 0; x < N; ++x) {
      size_t y = 0;
      while (y < N && at(s, y, x) == 0) ++y;
      for (++y; y < N; ++y) columns[s * plane + y * N + x] = 0;
    }
  std::vector<uint16_t> slices(original);
  for (size_t y = 0; y < N; ++y)
    for (size_t x = 0; x < N; ++x) {
      size_t first = N, last = N;
      for (size_t s = 0; s < N; ++s)
        if (at(s, y, x) != 0) {
          if (first == N) first = s;
          last = s;
        }
      if (first == N) continue;
      if (first == last)
        slices[first * plane + y * N + x] = 0;
      else
        for (size_t s = first + 1; s < last; ++s) slices[s * plane + y * N + x] = 0;
    }
  for (const std::vector<uint16_t>* copy : {&columns, &slices})
    for (size_t s = 0; s < N; ++s)
      for (size_t i = 0; i < plane; ++i)
        if (volume[s][i] == 0) volume[s][i] = (*copy)[s * plane + i];
  return true;
}

bool CMIStructure04Conversions::SobelTransformDataArray(uint16_t** volume, int32_t n, int* smallest, int* largest,
                                                        CWnd*) {
  int lo = 32767, hi = 0;
  if (volume == nullptr || n < 1) {
    if (smallest != nullptr) *smallest = lo;
    if (largest != nullptr) *largest = hi;
    return false;
  }
  const size_t N = size_t(n), plane = N * N;
  std::vector<uint16_t> out(plane * N, 0);
  static constexpr double smooth[3] = {1, 2, 1}, deriv[3] = {-1, 0, 1};
  for (size_t s = 1; s + 1 < N; ++s)
    for (size_t y = 1; y + 1 < N; ++y)
      for (size_t x = 1; x + 1 < N; ++x) {
        double gs = 0, gy = 0, gx = 0;
        for (int ds = 0; ds < 3; ++ds)
          for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx) {
              const double v = volume[s + ds - 1][(y + dy - 1) * N + (x + dx - 1)];
              gs += deriv[ds] * smooth[dy] * smooth[dx] * v;
              gy += smooth[ds] * deriv[dy] * smooth[dx] * v;
              gx += smooth[ds] * smooth[dy] * deriv[dx] * v;
            }
        gs *= 0.1;
        gy *= 0.1;
        gx *= 0.1;
        const double m = std::floor(std::sqrt(gs * gs + gy * gy + gx * gx) + 0.5);
        const int value = int(std::min(m, 65535.0));
        out[s * plane + y * N + x] = uint16_t(value);
        lo = std::min(lo, value);
        hi = std::max(hi, value);
      }
  for (size_t s = 0; s < N; ++s) std::memcpy(volume[s], out.data() + s * plane, plane * sizeof(uint16_t));
  if (smallest != nullptr) *smallest = lo;
  if (largest != nullptr) *largest = hi;
  return true;
}

bool CMIStructure04Conversions::ThresholdDataArray(uint16_t** volume, int32_t n, int32_t threshold, int32_t value,
                                                   CWnd*) {
  if (volume == nullptr || n < 1) return true;
  const uint16_t t = uint16_t(threshold), v = uint16_t(value);
  const size_t plane = size_t(n) * size_t(n);
  for (int32_t s = 0; s < n; ++s)
    for (size_t i = 0; i < plane; ++i) volume[s][i] = volume[s][i] > t ? v : 0;
  return true;
}

bool CMIStructure04Conversions::ReverseImageInMemory(wchar_t** volume, int32_t n, int32_t width, CWnd*) {
  if (width != 1 && width != 2) return false;
  if (volume == nullptr || n < 1) return true;
  const size_t N = size_t(n), w = size_t(width);
  const size_t sliceLength = N * N * w;
  // Slice contents (not the caller's pointers) change places; every slice, the middle one of
  // an odd count too, has the voxels of each row reversed, so the whole volume is turned.
  for (size_t a = 0, b = N - 1; a < b; ++a, --b) std::swap_ranges(volume[a], volume[a] + sliceLength, volume[b]);
  for (size_t s = 0; s < N; ++s)
    for (size_t y = 0; y < N; ++y) {
      wchar_t* row = volume[s] + y * N * w;
      for (size_t a = 0, b = N - 1; a < b; ++a, --b)
        for (size_t k = 0; k < w; ++k) std::swap(row[a * w + k], row[b * w + k]);
    }
  return true;
}

bool CMIStructure04Conversions::getVectorsFromView(int32_t view, CPoint3Du& row, CPoint3Du& column) {
  if (view < 1 || view > 6) {
    row = column = CPoint3Du{};
    return false;
  }
  row = kViews[view - 1].row;
  column = kViews[view - 1].column;
  return true;
}

bool CMIStructure04Conversions::getViewFromVectors(CPoint3Du row, CPoint3Du column, int& view) {
  for (CPoint3Du* v : {&row, &column}) *v = {snap(v->x), snap(v->y), snap(v->z)};
  view = viewOf(row, column);
  return view != 0;
}

bool CMIStructure04Conversions::isOrientationVectorRotated(const CPoint3Du& v) {
  const double s = tolerance();
  for (double c : {v.x, v.y, v.z})
    if (std::fabs(c) >= s && std::fabs(c) <= 1.0 - s) return true;
  return false;
}

bool CMIStructure04Conversions::isValidOrientationVector(const CPoint3Du& v) {
  return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z) == 1.0;
}

bool CMIStructure04Conversions::updateImageLocation(CPoint3Du location, CPoint3Du oldRow, CPoint3Du oldColumn,
                                                    CPoint3Du newRow, CPoint3Du newColumn, CPoint3Du size,
                                                    CPoint3Du& newLocation) {
  newLocation = location;
  if (same(oldRow, newRow) && same(oldColumn, newColumn)) return true;
  for (const CPoint3Du* v : {&oldRow, &oldColumn, &newRow, &newColumn})
    if (!isValidOrientationVector(*v)) return false;
  const int from = viewOf(oldRow, oldColumn), to = viewOf(newRow, newColumn);
  if (from == 0 || to == 0) return false;
  const auto offset = [&](int view) {
    switch (view) {
      case 1:
      case 3: return CPoint3Du{size.x, 0, size.z};
      case 4: return CPoint3Du{0, 0, size.z};
      case 6: return CPoint3Du{0, size.y, size.z};
      case 2: return CPoint3Du{size.x, size.y, size.z};
      default: return CPoint3Du{};
    }
  };
  const CPoint3Du a = offset(from), b = offset(to);
  newLocation = {location.x - a.x + b.x, location.y - a.y + b.y, location.z - a.z + b.z};
  return true;
}

int32_t CMIStructure04Conversions::CompareInt(const void* a, const void* b) {
  const int32_t x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
  return x < y ? -1 : (y < x ? 1 : 0);
}

std::string CMIStructure04Conversions::GetTemporaryFilePath() { return {}; }

bool CMIStructure04Conversions::CenterImage(uint16_t**, int32_t, int32_t, CWnd*) { return false; }

bool CMIStructure04Conversions::InterpolateDataArray(uint16_t**, int32_t, float, double scale1, double scale2, CWnd*) {
  return scale1 == scale2;
}

bool CMIStructure04Conversions::TransposeDataArray(wchar_t**, int32_t, int32_t width, int32_t mode, CWnd*) {
  if (width != 1 && width != 2) return false;
  return mode == 1;
}
