// The processor's slice-stack utilities and the six viewer orientations.
#include "anatomy/analysis_data_process/AnaDatProcess5Ctf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

CString CAnaDatProcess5Ctf::m_sSwapFilePath;
double CAnaDatProcess5Ctf::sAcceptableRotation = 0.004;

namespace {

// The scratch file a stack rebuild writes its new slices to and reads them back from: the
// caller's slices change only once every new slice has been written.
class Scratch {
 public:
  Scratch() {
    const std::string path = CAnaDatProcess5Ctf::m_sSwapFilePath.toUtf8();
    file_ = path.empty() ? std::tmpfile() : std::fopen(path.c_str(), "w+b");
  }
  ~Scratch() {
    if (file_) std::fclose(file_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  bool ok() const { return file_ && good_; }
  void write(const void* data, size_t bytes) {
    if (ok() && bytes && std::fwrite(data, 1, bytes, file_) != bytes) good_ = false;
  }
  void writeZeros(size_t bytes, int count) {
    const std::vector<unsigned char> zeros(bytes, 0);
    for (int i = 0; i < count; ++i) write(zeros.data(), bytes);
  }
  // Reads n slices of the given size back into the caller's slices; false on any failure.
  bool readBack(void* const* slices, int n, size_t bytes) {
    if (!ok() || std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) return false;
    for (int s = 0; s < n; ++s)
      if (std::fread(slices[s], 1, bytes, file_) != bytes) return false;
    return true;
  }

 private:
  std::FILE* file_ = nullptr;
  bool good_ = true;
};

bool validStack(const void* slices, int n) { return slices && n > 0; }

size_t sliceWords(int n) { return static_cast<size_t>(n) * static_cast<size_t>(n); }

// The six views as (row; column) vectors.
const double kViews[6][6] = {
    {0, 1, 0, 0, 0, -1}, {-1, 0, 0, 0, 0, -1}, {-1, 0, 0, 0, 1, 0},
    {1, 0, 0, 0, 0, -1}, {1, 0, 0, 0, 1, 0},   {0, -1, 0, 0, 0, -1},
};

int exactView(const CPoint3Du& r, const CPoint3Du& c) {
  for (int v = 0; v < 6; ++v) {
    const double* w = kViews[v];
    if (r.x == w[0] && r.y == w[1] && r.z == w[2] && c.x == w[3] && c.y == w[4] && c.z == w[5]) return v + 1;
  }
  return 0;
}

double tolerance() { return std::sin(CAnaDatProcess5Ctf::sAcceptableRotation); }

double snap(double c) {
  const double s = tolerance(), a = std::fabs(c);
  if (a < s) return 0.0;
  if (a > 1 - s) return c / a;
  return c;
}

}  // namespace

void CAnaDatProcess5Ctf::Add_Vect(const CPoint3Du* a, const CPoint3Du* b, CPoint3Du* out) {
  if (!a || !b || !out) return;
  *out = CPoint3Du{a->x + b->x, a->y + b->y, a->z + b->z};
}

void CAnaDatProcess5Ctf::Subtract_Vect(const CPoint3Du* a, const CPoint3Du* b, CPoint3Du* out) {
  if (!a || !b || !out) return;
  *out = CPoint3Du{a->x - b->x, a->y - b->y, a->z - b->z};
}

void CAnaDatProcess5Ctf::Round(const CPoint3Du& in, CPoint3Du& out) {
  auto r = [](double v) {
    if (!std::isfinite(v)) return 0.0;
    return std::clamp(std::round(v), -32768.0, 32767.0);  // std::round goes half away from zero
  };
  out = CPoint3Du{r(in.x), r(in.y), r(in.z)};
}

int CAnaDatProcess5Ctf::CompareInt(const void* a, const void* b) {
  const int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

bool CAnaDatProcess5Ctf::getVectorsFromView(int view, CPoint3Du& row, CPoint3Du& column) {
  if (view < 1 || view > 6) {
    row = column = CPoint3Du{};
    return false;
  }
  const double* w = kViews[view - 1];
  row = CPoint3Du{w[0], w[1], w[2]};
  column = CPoint3Du{w[3], w[4], w[5]};
  return true;
}

bool CAnaDatProcess5Ctf::getViewFromVectors(CPoint3Du row, CPoint3Du column, int& view) {
  row = CPoint3Du{snap(row.x), snap(row.y), snap(row.z)};
  column = CPoint3Du{snap(column.x), snap(column.y), snap(column.z)};
  view = exactView(row, column);
  return view != 0;
}

bool CAnaDatProcess5Ctf::isOrientationVectorRotated(const CPoint3Du& v) {
  const double s = tolerance();
  for (double c : {v.x, v.y, v.z}) {
    const double a = std::fabs(c);
    if (a >= s && a <= 1 - s) return true;
  }
  return false;
}

bool CAnaDatProcess5Ctf::isValidOrientationVector(const CPoint3Du& v) {
  return std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z) == 1.0;
}

bool CAnaDatProcess5Ctf::ThresholdDataArray(unsigned short** slices, int n, int threshold, int value, CWnd*) {
  if (!validStack(slices, n)) return true;
  const auto t = static_cast<unsigned short>(threshold), v = static_cast<unsigned short>(value);
  for (int s = 0; s < n; ++s)
    for (size_t i = 0; i < sliceWords(n); ++i) slices[s][i] = slices[s][i] > t ? v : 0;
  return true;
}

bool CAnaDatProcess5Ctf::CenterImage(unsigned short** slices, int n, int m, CDialog*) {
  if (!validStack(slices, n)) return false;
  m = std::clamp(m, 0, n);  // only n slices exist
  const size_t bytes = sliceWords(n) * sizeof(unsigned short);
  Scratch file;
  if (!file.ok()) return false;
  const int d = n - m;
  file.writeZeros(bytes, d / 2);
  for (int s = 0; s < m; ++s) file.write(slices[s], bytes);
  file.writeZeros(bytes, d - d / 2);
  return file.readBack(reinterpret_cast<void* const*>(slices), n, bytes);
}

bool CAnaDatProcess5Ctf::InterpolateDataArray(unsigned short** slices, int n, int m, double b, double c, CDialog*) {
  if (b == c) return true;
  if (!validStack(slices, n) || !(b > 0) || !(c > 0) || !std::isfinite(b) || !std::isfinite(c)) return false;
  m = std::clamp(m, 0, n);
  const size_t words = sliceWords(n), bytes = words * sizeof(unsigned short);
  std::vector<unsigned short> out(words);
  Scratch file;
  if (!file.ok()) return false;
  const int pad = static_cast<int>(std::trunc((n * c - m * b) / c + 0.5));
  file.writeZeros(bytes, std::max(pad, 0) / 2);
  for (int i = 1; i <= n - std::max(pad, 0); ++i) {
    const int f = static_cast<int>(std::trunc(i * c / b));
    const double g = i * c - f * b;
    if (f < 0 || f >= n) return false;
    if (std::fabs(g) < 1e-7) {
      file.write(slices[f], bytes);
      continue;
    }
    const double h = std::fabs(g) / b;
    int k = g < 0 ? f - 1 : f + 1;
    if (k >= m) k = g < 0 ? f - 2 : f;
    k = std::clamp(k, 0, n - 1);
    for (size_t e = 0; e < words; ++e)
      out[e] = static_cast<unsigned short>(std::trunc(slices[k][e] * h + slices[f][e] * (1 - h) + 0.5));
    file.write(out.data(), bytes);
  }
  file.writeZeros(bytes, std::max(pad, 0) - std::max(pad, 0) / 2);
  return file.readBack(reinterpret_cast<void* const*>(slices), n, bytes);
}

bool CAnaDatProcess5Ctf::SobelTransformDataArray(unsigned short** slices, int n, int* smallest, int* largest,
                                                 CDialog*) {
  if (!validStack(slices, n)) return false;
  const size_t words = sliceWords(n), bytes = words * sizeof(unsigned short);
  std::vector<unsigned short> out(words);
  Scratch file;
  if (!file.ok()) return false;
  int lo = 32767, hi = 0;
  const double w[3] = {1, 2, 1}, d[3] = {-1, 0, 1};
  for (int s = 0; s < n; ++s) {
    std::fill(out.begin(), out.end(), 0);
    if (s > 0 && s < n - 1)
      for (int r = 1; r < n - 1; ++r)
        for (int col = 1; col < n - 1; ++col) {
          double g[3] = {0, 0, 0};  // across slices, rows, columns
          for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
              for (int e = 0; e < 3; ++e) {
                const double v = slices[s + a - 1][static_cast<size_t>(r + b - 1) * n + (col + e - 1)];
                g[0] += 0.1 * d[a] * w[b] * w[e] * v;
                g[1] += 0.1 * w[a] * d[b] * w[e] * v;
                g[2] += 0.1 * w[a] * w[b] * d[e] * v;
              }
          const double mag = std::trunc(std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]) + 0.5);
          const int value = static_cast<int>(std::min(mag, 65535.0));
          out[static_cast<size_t>(r) * n + col] = static_cast<unsigned short>(value);
          lo = std::min(lo, value);
          hi = std::max(hi, value);
        }
    file.write(out.data(), bytes);
  }
  if (!file.readBack(reinterpret_cast<void* const*>(slices), n, bytes)) return false;
  if (smallest) *smallest = lo;
  if (largest) *largest = hi;
  return true;
}

namespace {

// Along a line of count voxels: with one non-zero voxel it becomes 0, otherwise the
// voxels strictly between the first and the last non-zero one become 0.
void keepLineEnds(int count, const std::function<unsigned short&(int)>& at) {
  int first = -1, last = -1;
  for (int i = 0; i < count; ++i)
    if (at(i)) {
      if (first < 0) first = i;
      last = i;
    }
  if (first < 0) return;
  if (first == last) {
    at(first) = 0;
    return;
  }
  for (int i = first + 1; i < last; ++i) at(i) = 0;
}

}  // namespace

bool CAnaDatProcess5Ctf::ErodeSurface(unsigned short** slices, int n, bool singlePass, CDialog*) {
  if (!validStack(slices, n)) return true;
  const size_t words = sliceWords(n);
  std::vector<std::vector<unsigned short>> columns, across;
  if (!singlePass) {
    try {
      columns.assign(static_cast<size_t>(n), {});
      for (int s = 0; s < n; ++s) columns[s].assign(slices[s], slices[s] + words);
      try {
        across = columns;
      } catch (const std::bad_alloc&) {
        across.clear();
      }
    } catch (const std::bad_alloc&) {
      columns.clear();
    }
  }
  // Row pass in the caller's stack.
  for (int s = 0; s < n; ++s)
    for (int r = 0; r < n; ++r)
      keepLineEnds(n, [&](int i) -> unsigned short& { return slices[s][static_cast<size_t>(r) * n + i]; });
  // Column pass: from row 0 down to the first non-zero voxel, everything after it cleared.
  for (auto& slice : columns)
    for (int col = 0; col < n; ++col) {
      int r = 0;
      while (r < n && !slice[static_cast<size_t>(r) * n + col]) ++r;
      for (++r; r < n; ++r) slice[static_cast<size_t>(r) * n + col] = 0;
    }
  // Slice pass: along every line across the slices.
  if (!across.empty())
    for (size_t e = 0; e < words; ++e)
      keepLineEnds(n, [&](int i) -> unsigned short& { return across[static_cast<size_t>(i)][e]; });
  for (const auto* copy : {&columns, &across})
    for (size_t s = 0; s < copy->size(); ++s)
      for (size_t e = 0; e < words; ++e)
        if (!slices[s][e] && (*copy)[s][e]) slices[s][e] = (*copy)[s][e];
  return true;
}

bool CAnaDatProcess5Ctf::ReverseImageInMemory(unsigned char** slices, int n, int bytesPerVoxel) {
  if (bytesPerVoxel != 1 && bytesPerVoxel != 2) return false;
  if (!validStack(slices, n)) return false;
  const size_t bpv = static_cast<size_t>(bytesPerVoxel), rowBytes = static_cast<size_t>(n) * bpv,
               bytes = sliceWords(n) * bpv;
  std::vector<unsigned char> a(bytes), b(bytes);
  auto mirror = [&](const unsigned char* from, unsigned char* to) {
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        std::memcpy(to + r * rowBytes + c * bpv, from + r * rowBytes + (n - 1 - c) * bpv, bpv);
  };
  for (int i = 0; i < n / 2; ++i) {
    mirror(slices[n - 1 - i], a.data());
    mirror(slices[i], b.data());
    std::memcpy(slices[i], a.data(), bytes);
    std::memcpy(slices[n - 1 - i], b.data(), bytes);
  }
  return true;
}

bool CAnaDatProcess5Ctf::TransposeDataArray(unsigned char** slices, int n, int bytesPerVoxel, int mode, CDialog*) {
  if (bytesPerVoxel != 1 && bytesPerVoxel != 2) return false;
  if (mode == 1) return true;
  if (!validStack(slices, n)) return false;
  const size_t bpv = static_cast<size_t>(bytesPerVoxel), bytes = sliceWords(n) * bpv;
  std::vector<unsigned char> out(bytes);
  Scratch file;
  if (!file.ok()) return false;
  for (int s = 0; s < n; ++s) {
    for (int i = 0; i < n; ++i)
      for (int r = 0; r < n; ++r) {
        const unsigned char* from = slices[i] + (static_cast<size_t>(r) * n + s) * bpv;
        // mode 2: new (s, r, i); otherwise new (s, i, r)
        const size_t to = mode == 2 ? static_cast<size_t>(r) * n + i : static_cast<size_t>(i) * n + r;
        std::memcpy(out.data() + to * bpv, from, bpv);
      }
    file.write(out.data(), bytes);
  }
  return file.readBack(reinterpret_cast<void* const*>(slices), n, bytes);
}

bool CAnaDatProcess5Ctf::updateImageLocation(CPoint3Du location, CPoint3Du oldRow, CPoint3Du oldColumn,
                                             CPoint3Du newRow, CPoint3Du newColumn, CPoint3Du extent,
                                             CPoint3Du& out) {
  out = location;
  if (oldRow.x == newRow.x && oldRow.y == newRow.y && oldRow.z == newRow.z && oldColumn.x == newColumn.x &&
      oldColumn.y == newColumn.y && oldColumn.z == newColumn.z)
    return true;
  for (const CPoint3Du* v : {&oldRow, &oldColumn, &newRow, &newColumn})
    if (!isValidOrientationVector(*v)) return false;
  // Views grouped: 1 and 3 alike, then 2, 4, 5, 6.
  auto group = [](int view) { return view == 1 || view == 3 ? 0 : view == 2 ? 1 : view - 2; };
  const int from = exactView(oldRow, oldColumn), to = exactView(newRow, newColumn);
  if (!from || !to) return false;
  // Multiples of the x, y and z extents added, [new group][old group].
  static const int kShift[5][5][3] = {
      /* new 1|3 */ {{0, 0, 0}, {0, -1, 0}, {1, 0, 0}, {1, 0, 1}, {1, -1, 0}},
      /* new 2 */ {{0, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 0}},
      /* new 4 */ {{-1, 0, 0}, {-1, -1, 0}, {0, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      /* new 5 */ {{-1, 0, -1}, {-1, -1, -1}, {0, 0, -1}, {0, 0, 0}, {0, -1, -1}},
      /* new 6 */ {{-1, 1, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 0}},
  };
  const int* k = kShift[group(to)][group(from)];
  out.x += k[0] * extent.x;
  out.y += k[1] * extent.y;
  out.z += k[2] * extent.z;
  return true;
}
