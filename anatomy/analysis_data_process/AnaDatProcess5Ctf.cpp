// The processor's slice-stack utilities and the six viewer orientations.
#include "anatomy/analysis_data_process/AnaDatProcess5Ctf.h"

#include "anatomy/analysis_data_process/SliceStack.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Rewrites stacks of n slices of n x n voxels and passes orientation questions on to slice_stack,
// the view matching and rotation test with the shared tolerance set here. Centring, interpolation,
// the Sobel step and transposing write the new stack to a scratch file and read it back only after
// the last slice, because later slices may still need the old ones. Thresholding, erosion and
// reversal hand the caller's slices to slice_stack directly.
double CAnaDatProcess5Ctf::sAcceptableRotation = 0.004;

namespace {

// The scratch file a stack rebuild writes its new slices to and reads them back from: the
// caller's slices change only once every new slice has been written.
class Scratch {
 public:
  Scratch() {
    const std::string path = CAnaDatProcess::m_sSwapFilePath.toUtf8();
    // Mode w+b empties a file already at the path and allows both writing and reading; a tmpfile
    // is deleted when closed.
    file_ = path.empty() ? std::tmpfile() : std::fopen(path.c_str(), "w+b");
  }
  ~Scratch() {
    if (file_) std::fclose(file_);
  }
  // A copy would close the same file a second time.
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  bool ok() const { return file_ && good_; }
  // One failed write clears good_ for good: later writes do nothing and readBack returns false, so
  // callers need not check each write.
  void write(const void* data, size_t bytes) {
    if (ok() && bytes && std::fwrite(data, 1, bytes, file_) != bytes) good_ = false;
  }
  // count zero slices of the given size, from a small block of zeros (nothing to allocate).
  void writeZeros(size_t bytes, int count) {
    static const unsigned char zeros[4096] = {};
    // Written in pieces of at most 4096 bytes: a slice of 10000 bytes takes 4096, 4096 and 1808.
    for (int i = 0; i < count; ++i)
      for (size_t done = 0; done < bytes; done += sizeof zeros) write(zeros, std::min(sizeof zeros, bytes - done));
  }
  // Reads n slices of the given size back into the caller's slices; false on any failure.
  bool readBack(void* const* slices, int n, size_t bytes) {
    // The C library requires a flush or a seek between writing and reading one stream; the seek
    // also goes back to the first slice.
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

}  // namespace

// The sum is complete before it is stored, so out may be the same point as a or b.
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
    // std::clamp would let NaN through, so non-finite parts become 0 first. 40000 becomes 32767
    // and -2.5 becomes -3.
    if (!std::isfinite(v)) return 0.0;
    return std::clamp(std::round(v), -32768.0, 32767.0);  // std::round goes half away from zero
  };
  out = CPoint3Du{r(in.x), r(in.y), r(in.z)};
}

int CAnaDatProcess5Ctf::CompareInt(const void* a, const void* b) { return slice_stack::compareInt(a, b); }

bool CAnaDatProcess5Ctf::getVectorsFromView(int view, CPoint3Du& row, CPoint3Du& column) {
  return slice_stack::vectorsFromView(view, row, column);
}

bool CAnaDatProcess5Ctf::getViewFromVectors(CPoint3Du row, CPoint3Du column, int& view) {
  return slice_stack::viewFromVectors(row, column, sAcceptableRotation, view);
}

bool CAnaDatProcess5Ctf::isOrientationVectorRotated(const CPoint3Du& v) {
  return slice_stack::isRotated(v, sAcceptableRotation);
}

bool CAnaDatProcess5Ctf::isValidOrientationVector(const CPoint3Du& v) { return slice_stack::isValidOrientation(v); }

bool CAnaDatProcess5Ctf::ThresholdDataArray(unsigned short** slices, int n, int threshold, int value, CWnd*) {
  slice_stack::threshold(slices, n, threshold, value);
  return true;
}

bool CAnaDatProcess5Ctf::CenterImage(unsigned short** slices, int n, int m, CDialog*) {
  if (!validStack(slices, n)) return false;
  m = std::clamp(m, 0, n);  // only n slices exist
  const size_t bytes = sliceWords(n) * sizeof(unsigned short);
  Scratch file;
  if (!file.ok()) return false;
  // The zero slices and the m kept ones add up to n, which readBack relies on. With n 9 and m 6,
  // one zero slice goes before and two after.
  const int d = n - m;
  file.writeZeros(bytes, d / 2);
  for (int s = 0; s < m; ++s) file.write(slices[s], bytes);
  file.writeZeros(bytes, d - d / 2);
  return file.readBack(reinterpret_cast<void* const*>(slices), n, bytes);
}

bool CAnaDatProcess5Ctf::InterpolateDataArray(unsigned short** slices, int n, int m, double b, double c, CDialog*) {
  // Equal steps leave nothing to resample; this returns before the other arguments are checked.
  if (b == c) return true;
  if (!validStack(slices, n) || !(b > 0) || !(c > 0) || !std::isfinite(b) || !std::isfinite(c)) return false;
  m = std::clamp(m, 0, n);
  const size_t words = sliceWords(n), bytes = words * sizeof(unsigned short);
  std::unique_ptr<unsigned short[]> out(new (std::nothrow) unsigned short[words]);
  if (!out) return false;
  Scratch file;
  if (!file.ok()) return false;
  // Number of output slices at step c that m slices at step b do not fill. With n 10, m 4, b 2 and
  // c 1 it is 2, one before and one after; a negative count is treated as 0.
  const int pad = static_cast<int>(std::trunc((n * c - m * b) / c + 0.5));
  file.writeZeros(bytes, std::max(pad, 0) / 2);
  for (int i = 1; i <= n - std::max(pad, 0); ++i) {
    // Output i lies at i * c. With b 2 and c 1, i = 3 gives f 1 and g 1, so h is 0.5 and slices 1
    // and 2 are mixed half and half.
    const int f = static_cast<int>(std::trunc(i * c / b));
    const double g = i * c - f * b;
    if (f < 0 || f >= n) return false;
    if (std::fabs(g) < 1e-7) {
      file.write(slices[f], bytes);
      continue;
    }
    const double h = std::fabs(g) / b;
    int k = g < 0 ? f - 1 : f + 1;
    // Above the last of the m slices there is no neighbour to mix in, so for positive g slice f
    // stands in for it and is repeated.
    if (k >= m) k = g < 0 ? f - 2 : f;
    k = std::clamp(k, 0, n - 1);
    for (size_t e = 0; e < words; ++e)
      out[e] = static_cast<unsigned short>(std::trunc(slices[k][e] * h + slices[f][e] * (1 - h) + 0.5));
    file.write(out.get(), bytes);
  }
  file.writeZeros(bytes, std::max(pad, 0) - std::max(pad, 0) / 2);
  return file.readBack(reinterpret_cast<void* const*>(slices), n, bytes);
}

bool CAnaDatProcess5Ctf::SobelTransformDataArray(unsigned short** slices, int n, int* smallest, int* largest,
                                                 CDialog*) {
  if (!validStack(slices, n)) return false;
  const size_t words = sliceWords(n), bytes = words * sizeof(unsigned short);
  std::unique_ptr<unsigned short[]> out(new (std::nothrow) unsigned short[words]);
  if (!out) return false;
  Scratch file;
  if (!file.ok()) return false;
  int lo = 32767, hi = 0;
  for (int s = 0; s < n; ++s) {
    slice_stack::sobelSlice(slices, n, s, out.get(), lo, hi);
    file.write(out.get(), bytes);
  }
  if (!file.readBack(reinterpret_cast<void* const*>(slices), n, bytes)) return false;
  // The range is reported only once the stack has been rebuilt; either pointer may be null.
  if (smallest) *smallest = lo;
  if (largest) *largest = hi;
  return true;
}

bool CAnaDatProcess5Ctf::ErodeSurface(unsigned short** slices, int n, bool singlePass, CDialog*) {
  slice_stack::erodeSurface(slices, n, singlePass);
  return true;
}

bool CAnaDatProcess5Ctf::ReverseImageInMemory(unsigned char** slices, int n, int bytesPerVoxel) {
  if (bytesPerVoxel != 1 && bytesPerVoxel != 2) return false;
  return slice_stack::reverse(slices, n, static_cast<size_t>(bytesPerVoxel));
}

bool CAnaDatProcess5Ctf::TransposeDataArray(unsigned char** slices, int n, int bytesPerVoxel, int mode, CDialog*) {
  if (bytesPerVoxel != 1 && bytesPerVoxel != 2) return false;
  // Mode 1 means no change and succeeds before the stack is looked at.
  if (mode == 1) return true;
  if (!validStack(slices, n)) return false;
  const size_t bpv = static_cast<size_t>(bytesPerVoxel), bytes = sliceWords(n) * bpv;
  std::unique_ptr<unsigned char[]> out(new (std::nothrow) unsigned char[bytes]);
  if (!out) return false;
  Scratch file;
  if (!file.ok()) return false;
  // New slice s takes column s of every old slice, so no old slice may be overwritten before the
  // last s is done.
  for (int s = 0; s < n; ++s) {
    for (int i = 0; i < n; ++i)
      for (int r = 0; r < n; ++r) {
        const unsigned char* from = slices[i] + (static_cast<size_t>(r) * n + s) * bpv;
        // mode 2: new (s, r, i); otherwise new (s, i, r)
        const size_t to = mode == 2 ? static_cast<size_t>(r) * n + i : static_cast<size_t>(i) * n + r;
        // Old slice 1, row 2, column 3 goes to slice 3, row 2, column 1 in mode 2 and to slice 3,
        // row 1, column 2 otherwise. Copying bytes serves both voxel widths.
        std::memcpy(out.get() + to * bpv, from, bpv);
      }
    file.write(out.get(), bytes);
  }
  return file.readBack(reinterpret_cast<void* const*>(slices), n, bytes);
}

bool CAnaDatProcess5Ctf::updateImageLocation(CPoint3Du location, CPoint3Du oldRow, CPoint3Du oldColumn,
                                             CPoint3Du newRow, CPoint3Du newColumn, CPoint3Du extent,
                                             CPoint3Du& out) {
  return slice_stack::updateImageLocation(location, oldRow, oldColumn, newRow, newColumn, extent, out);
}
