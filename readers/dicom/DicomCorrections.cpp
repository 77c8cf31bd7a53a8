// The gantry-tilt shear, the equidistant resampling and the neck crop of a stacked series.
#include "readers/dicom/DicomCorrections.h"

#include "readers/dicom/DicomImageVolumes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Reshapes a stacked series in three independent ways: rows shifted per slice, slices interpolated
// to one step, or slices cut off below the head. Each transform first checks the header against
// the buffer, builds its result in a new buffer, and only then updates the header and swaps, so a
// refusal leaves both as they were. The wrappers at the end pass the results on to the volume
// conversion; the tilt wrapper changes the caller's image, the other two work on copies. Slice
// positions are distances in mm measured from the first slice.
int64_t sliceVoxels(const nifti_1_header& h) { return int64_t(h.dim[1]) * h.dim[2]; }

// The header describes a buffer of that many voxels of that many bytes.
bool holds(const nifti_1_header& h, const std::vector<unsigned char>& buffer, int bytesPerVoxel) {
  if (h.dim[1] <= 0 || h.dim[2] <= 0 || h.dim[3] <= 0) return false;
  return int64_t(buffer.size()) >= sliceVoxels(h) * h.dim[3] * bytesPerVoxel;
}

// Clamped before the cast, because converting an out-of-range double to an integer is undefined:
// 40000 becomes 32767.
int16_t roundToInt16(double v) {
  v = std::round(v);  // half away from zero
  return int16_t(std::clamp(v, -32768.0, 32767.0));
}

unsigned char roundToByte(double v) { return static_cast<unsigned char>(std::clamp(std::round(v), 0.0, 255.0)); }

float* sformRow(nifti_1_header& h, int r) { return r == 0 ? h.srow_x : r == 1 ? h.srow_y : h.srow_z; }

// The slice axis of the sform rescaled to `step` mm, so the resampled slices keep their places.
void setSformSliceStep(nifti_1_header& h, double step) {
  // The column keeps its direction and only its length changes: (0, 0, 5) with a step of 2.5
  // becomes (0, 0, 2.5).
  const double norm = std::sqrt(double(h.srow_x[2]) * h.srow_x[2] + double(h.srow_y[2]) * h.srow_y[2] +
                                double(h.srow_z[2]) * h.srow_z[2]);
  if (!(norm > 0)) return;
  for (int r = 0; r < 3; ++r) sformRow(h, r)[2] = float(sformRow(h, r)[2] * step / norm);
}

// The sform's origin moved to the slice that becomes the first one.
void moveSformOrigin(nifti_1_header& h, int slice) {
  for (int r = 0; r < 3; ++r) sformRow(h, r)[3] += sformRow(h, r)[2] * slice;
}

}  // namespace

bool shearDicomGantryTilt(nifti_1_header& h, std::vector<unsigned char>& buffer, const std::vector<float>* positions,
                          float tilt, int manufacturer) {
  if (tilt == 0 || sliceVoxels(h) <= 0 || h.dim[0] != 3 || h.dim[3] < 3 || h.datatype != DT_INT16) return false;
  if (!holds(h, buffer, 2) || h.pixdim[2] == 0) return false;
  // A position array too short for the slices is ignored, and even spacing from pixdim[3] is used
  // instead.
  if (positions && int(positions->size()) < h.dim[3]) positions = nullptr;
  // Rows to shift per mm of slice distance: a tilt of 15 degrees with 0.5 mm rows gives 0.268 /
  // 0.5, about 0.54.
  double t = std::tan(tilt / 57.29577951308232) / h.pixdim[2];
  // Manufacturers 1 and 3 have the sign turned and 2 keeps it; for the others a negative tilt is
  // turned, so they shear the same way whatever its sign.
  if (manufacturer == 1 || manufacturer == 3 || (manufacturer != 2 && tilt < 0)) t = -t;
  const double v = positions ? std::fabs(positions->at(h.dim[3] - 1)) : std::fabs((h.dim[3] - 1) * double(h.pixdim[3]));
  // Rows added to hold the largest shift: 100 mm at 0.54 rows per mm needs 54. The check below
  // must precede the cast to int, which cannot take NaN or infinity.
  const double grow = std::ceil(std::fabs(v * t));
  if (!std::isfinite(grow) || grow > 65536) return false;
  const int w = int(grow);
  const int nx = h.dim[1], ny = h.dim[2], nz = h.dim[3], newY = ny + w;
  const auto* in = reinterpret_cast<const int16_t*>(buffer.data());
  const int64_t total = int64_t(nx) * ny * nz;
  // Fills the rows that a shifted slice does not reach, so the added margin is never brighter than
  // the darkest voxel.
  const int16_t smallest = total > 0 ? *std::min_element(in, in + total) : 0;
  std::vector<unsigned char> out(size_t(int64_t(nx) * newY * nz) * 2);
  auto* o = reinterpret_cast<int16_t*>(out.data());
  std::fill(o, o + int64_t(nx) * newY * nz, smallest);
  for (int z = 0; z < nz; ++z) {
    const double p = positions ? (*positions)[z] : z * double(h.pixdim[3]);
    // With a negative t the distance is taken from the far end, which keeps shifts at zero or
    // above: for t = -0.5 and v = 100, the first slice moves 50 rows and the last none.
    const double shift = (t < 0 ? p - v : p) * t;
    // The weight of the upper row is the same for a whole slice: a shift of 2.3 gives 0.7, so
    // output row 5 falls at 2.7 and takes 0.3 of row 2 and 0.7 of row 3.
    const double f = std::ceil(shift) - shift;
    const int16_t* slice = in + int64_t(z) * nx * ny;
    int16_t* target = o + int64_t(z) * nx * newY;
    for (int k = 0; k < newY; ++k) {
      const double at = k - shift;
      if (at < 0 || at >= ny) continue;
      const int r = int(std::floor(at));
      const int16_t* low = slice + int64_t(r) * nx;
      // The last input row has no neighbour above and is blended with itself, which keeps the read
      // inside the slice.
      const int16_t* high = r + 1 < ny ? low + nx : low;
      for (int x = 0; x < nx; ++x) target[int64_t(k) * nx + x] = roundToInt16(high[x] * f + low[x] * (1 - f));
    }
  }
  h.dim[2] = newY;
  // The swap comes last because the input pointers refer to the old buffer.
  buffer.swap(out);
  return true;
}

bool resampleDicomEquidistant(nifti_1_header& h, std::vector<unsigned char>& buffer,
                              const std::vector<float>& positions) {
  if (sliceVoxels(h) <= 0 || h.dim[0] != 3) return false;
  int bytes = 0;
  if (h.datatype == DT_UINT8) bytes = 1;
  else if (h.datatype == DT_INT16) bytes = 2;
  else if (h.datatype == DT_RGB24) bytes = 3;
  else return false;
  const int nz = h.dim[3];
  if (nz < 2 || int(positions.size()) < nz || !holds(h, buffer, bytes)) return false;
  // The step is the smallest positive gap. Later gaps of zero or less are passed over, but a first
  // gap of zero or less stays in step and causes the refusal below.
  double step = positions[1] - positions[0];
  for (int i = 2; i < nz; ++i) {
    const double d = positions[i] - positions[i - 1];
    if (d < step && d > 0) step = d;
  }
  if (!(step > 0)) return false;
  const double last = positions[nz - 1];
  // Output stops about half a gap before the last slice: positions 0, 2, 4, 9 give step 2 and (9 -
  // 2.5) / 2 = 3.25, so four slices at 0, 2, 4 and 6.
  const double n0 = std::ceil((last - (last - positions[nz - 2]) * 0.5) / step);
  if (!std::isfinite(n0)) return false;
  // One very small gap could multiply the slices, so the count is capped at twice the input and
  // the step widened to end on the last position.
  int n = n0 > 2.0 * nz ? 2 * nz : int(n0);
  if (n0 > 2.0 * nz) step = last / (n - 1);
  if (n <= 2) return false;
  const int64_t sliceBytes = sliceVoxels(h) * bytes;
  std::vector<unsigned char> out(size_t(sliceBytes * n));
  for (int i = 0; i < n; ++i) {
    const double u = i * step;
    // Finds the first input slice at or beyond u, to be blended with the one before it.
    int j = 0;
    while (j < nz - 1 && positions[j] < u) ++j;
    const double hi = positions[j], lo = j > 0 ? positions[j - 1] : positions[0];
    unsigned char* target = out.data() + sliceBytes * i;
    const unsigned char* upper = buffer.data() + sliceBytes * j;
    // Equal positions, including the first slice against itself, would divide by zero below, and a
    // u past the last slice has nothing to blend with; both copy one slice.
    if (hi == lo || u > hi) {
      std::memcpy(target, upper, size_t(sliceBytes));
      continue;
    }
    // For u = 6 between slices at 4 and 9, f is 0.4: 0.6 of the lower slice and 0.4 of the upper.
    const double f = (u - lo) / (hi - lo);
    const unsigned char* lower = buffer.data() + sliceBytes * (j > 0 ? j - 1 : 0);
    if (bytes == 2) {
      const int64_t count = sliceVoxels(h);
      for (int64_t k = 0; k < count; ++k) {
        int16_t a, b;
        std::memcpy(&a, lower + 2 * k, 2);
        std::memcpy(&b, upper + 2 * k, 2);
        const int16_t r = roundToInt16(a * (1 - f) + b * f);
        std::memcpy(target + 2 * k, &r, 2);
      }
    } else {
      // Colour is blended byte by byte, which treats red, green and blue separately in either
      // layout.
      for (int64_t k = 0; k < sliceBytes; ++k) target[k] = roundToByte(lower[k] * (1 - f) + upper[k] * f);
    }
  }
  h.dim[3] = n;
  h.pixdim[3] = float(step);
  setSformSliceStep(h, step);
  buffer.swap(out);
  return true;
}

void smoothSliceProfile(int count, double* values) {
  if (count < 3 || !values) return;
  // Keeps the unsmoothed left neighbour, since its place is already overwritten: 0, 4, 0, 0
  // becomes 0, 2, 1, 0. The two end values stay.
  double before = values[0];
  for (int i = 1; i < count - 1; ++i) {
    const double here = values[i];
    values[i] = 0.25 * before + 0.5 * here + 0.25 * values[i + 1];
    before = here;
  }
}

bool cropDicomNeck(nifti_1_header& h, std::vector<unsigned char>& buffer) {
  if (sliceVoxels(h) < 1 || std::fabs(h.pixdim[3]) < 0.001 || h.dim[0] != 3 || h.dim[3] < 128) return false;
  if (h.datatype != DT_INT16 && h.datatype != DT_UINT16) return false;
  if (!holds(h, buffer, 2)) return false;
  const int nz = h.dim[3];
  const int64_t count = sliceVoxels(h);
  std::vector<double> sums(size_t(nz), 0.0);
  double largest = 0;
  for (int z = 0; z < nz; ++z) {
    const unsigned char* slice = buffer.data() + 2 * count * z;
    double sum = 0;
    for (int64_t k = 0; k < count; ++k) {
      if (h.datatype == DT_INT16) {
        int16_t v;
        std::memcpy(&v, slice + 2 * k, 2);
        sum += v;
      } else {
        uint16_t v;
        std::memcpy(&v, slice + 2 * k, 2);
        sum += v;
      }
    }
    sums[size_t(z)] = sum;
    largest = std::max(largest, sum);
  }
  // Without a positive slice sum there is no profile to scale, and the division below would fail.
  if (!(largest > 0)) return false;
  smoothSliceProfile(nz, sums.data());
  for (double& s : sums) s /= largest;
  // Searches from the last slice down, so the head must lie at the high end. It stops one slice
  // above the first whose smoothed sum exceeds 9% of the largest: if that is slice 180, top is
  // 181.
  int top = nz - 1;
  while (top >= 1 && !(sums[size_t(top - 1)] > 0.09)) --top;
  if (top <= 1) return false;
  // Keeps about 169 mm below top, or everything down to slice 0 if there is less: with 1 mm slices
  // and top 181, slices 12 to 181 remain, 170 in all.
  const int bottom = std::max(0, top - int(std::round(169.0 / h.pixdim[3])));
  const int n = top - bottom + 1;
  std::vector<unsigned char> out(buffer.begin() + 2 * count * bottom, buffer.begin() + 2 * count * (bottom + n));
  h.dim[3] = n;
  // Slice `bottom` is now slice 0, so the origin moves with it and the kept voxels stay at their
  // patient coordinates.
  moveSformOrigin(h, bottom);
  buffer.swap(out);
  return true;
}

void correctDicomGantryTilt(CAnaDatProcessqv* process, CFaceAnaDataqv* volumes, nifti_1_header& h,
                            std::vector<unsigned char>& buffer, const DicomImportOptions& options,
                            const std::vector<float>* positions, float tilt, int manufacturer) {
  if (!shearDicomGantryTilt(h, buffer, positions, tilt, manufacturer)) return;
  // With a position array the equidistant correction converts the sheared image next.
  if (positions && !positions->empty()) return;
  convertDicomImageVolumeByVolume(process, volumes, h, buffer.data(), buffer.size(), options);
}

int makeEquidistantDicomVolume(CAnaDatProcessqv* process, CFaceAnaDataqv* volumes, const nifti_1_header& h,
                               const std::vector<unsigned char>& buffer, const DicomImportOptions& options,
                               const std::vector<float>& positions) {
  // Copies keep the caller's image unresampled for later steps.
  nifti_1_header out = h;
  std::vector<unsigned char> image = buffer;
  if (!resampleDicomEquidistant(out, image, positions)) return 1;
  convertDicomImageVolumeByVolume(process, volumes, out, image.data(), image.size(), options);
  return 0;
}

int cropDicomNeckVolume(CAnaDatProcessqv* process, CFaceAnaDataqv* volumes, const nifti_1_header& h,
                        const std::vector<unsigned char>& buffer, const DicomImportOptions& options) {
  nifti_1_header out = h;
  std::vector<unsigned char> image = buffer;
  if (cropDicomNeck(out, image))
    convertDicomImageVolumeByVolume(process, volumes, out, image.data(), image.size(), options);
  // The result is 1 whether or not a volume was made.
  return 1;
}
