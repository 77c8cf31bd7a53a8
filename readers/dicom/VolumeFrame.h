// The volume frame every image path reaches: x toward the patient's left, y toward superior,
// z toward posterior. An image's voxel-to-patient matrix (DICOM patient coordinates in mm: x
// to the left, y to posterior, z to superior) decides which voxel axis goes to which frame axis
// and in which direction; the voxel block is then permuted and mirrored once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace volframe {

// The grey word of an image value, the one rule of every import: (value - lo) * 4094 / range (the
// product first, so that the largest value gives 4094 exactly), kept in 0..4094 and truncated;
// a value that is not finite gives 0.
inline uint16_t greyWord(double value, double lo, double range) {
  const double g = (value - lo) * 4094.0 / range;
  if (!(g > 0)) return 0;  // also NaN
  return static_cast<uint16_t>(g > 4094.0 ? 4094.0 : g);
}

// Frame axis t takes source voxel axis from[t], mirrored when sign[t] is -1.
struct AxisMap {
  int from[3] = {0, 1, 2};
  int sign[3] = {1, 1, 1};
  bool identity() const {
    return from[0] == 0 && from[1] == 1 && from[2] == 2 && sign[0] > 0 && sign[1] > 0 && sign[2] > 0;
  }
};

// The axis map of a voxel-to-patient matrix a (p = a * (i, j, k, 1), patient coordinates as
// DICOM has them): each frame axis takes the voxel axis whose direction lies nearest to it,
// the permutation chosen by the largest sum of absolute direction cosines. A matrix with a
// zero or non-finite column gives the identity.
AxisMap axisMapOf(const double (&a)[3][4]);

// The sizes after the map: out[t] = n[from[t]].
void turnedSizes(const AxisMap& map, const int64_t (&n)[3], int64_t (&out)[3]);

// The matrix of the turned block: the same patient points for the permuted, mirrored indices.
void turnedMatrix(const AxisMap& map, const int64_t (&n)[3], const double (&a)[3][4], double (&out)[3][4]);

// Copies a block of n[0] x n[1] x n[2] values (x fastest) into dst in the turned order (again
// x fastest, with the turned sizes). src and dst must not overlap.
template <class T>
void turnBlock(const AxisMap& map, const int64_t (&n)[3], const T* src, T* dst) {
  int64_t m[3];
  turnedSizes(map, n, m);
  const int64_t stride[3] = {1, n[0], n[0] * n[1]};
  int64_t step[3], start = 0;
  for (int t = 0; t < 3; ++t) {
    step[t] = map.sign[t] * stride[map.from[t]];
    if (map.sign[t] < 0) start += (n[map.from[t]] - 1) * stride[map.from[t]];
  }
  size_t o = 0;
  for (int64_t k = 0; k < m[2]; ++k)
    for (int64_t j = 0; j < m[1]; ++j) {
      int64_t s = start + k * step[2] + j * step[1];
      if (step[0] == 1) {
        for (int64_t i = 0; i < m[0]; ++i) dst[o++] = src[s + i];
      } else {
        for (int64_t i = 0; i < m[0]; ++i, s += step[0]) dst[o++] = src[s];
      }
    }
}

// The length of matrix column c (the voxel spacing along that axis).
double columnLength(const double (&a)[3][4], int c);

// A volume's orientation and position fields from the matrix of its voxel axes: the row and
// column directions (axes x and y) as unit vectors in (left, superior, posterior) components,
// the order of the frame's axes from which the slice views take their letters, and the
// patient position of voxel (0, 0, 0) in the same order.
void frameFields(const double (&a)[3][4], double (&orientation)[6], double (&position)[3]);

// The voxel-to-patient matrix (DICOM patient coordinates) of a NIfTI image: the sform when its
// code is above 0, else the qform when its code is above 0, else the NIfTI default (the voxel
// spacings on the diagonal). NIfTI's world is RAS: x and y are negated. srow holds the sform
// rows, quatern b, c, d and qoffset x, y, z, pixdim entries 0 (qfac) to 3.
void niftiVoxelToPatient(int sformCode, const double (&srow)[3][4], int qformCode, const double (&quatern)[6],
                         const double (&pixdim)[4], double (&out)[3][4]);

// The NIfTI-1 quaternion rule (rotation from b, c, d; third column times qfac), in the
// coordinates the quaternion was written in.
void quaternionMatrix(const double (&quatern)[6], const double (&pixdim)[4], double (&out)[3][4]);

// Bytes of one stored value of a NIfTI datatype that holds one scalar per voxel; 0 for the
// others (complex, RGB, 128-bit and unknown codes).
int scalarBytes(int datatype);
// Widens n stored scalars of the datatype (native byte order) to doubles; false for a datatype
// that scalarBytes refuses.
bool scalarsToDouble(int datatype, const void* data, int64_t n, double* out);

}  // namespace volframe
