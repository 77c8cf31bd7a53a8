// The axis map into the volume frame and the NIfTI voxel-to-patient matrix.
#include "readers/dicom/VolumeFrame.h"

#include <nifti1.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace volframe {

namespace {
// Frame axes in patient coordinates: x to the left, y to superior, z to posterior.
constexpr double kFrame[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
// Each row gives, for frame axes 0 to 2 in turn, the voxel axis it takes. The identity stands
// first, and axisMapOf keeps the earlier row on a tie, so the order of the rows is part of the
// result.
constexpr int kPerms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
// Patient row of each frame axis (left, superior, posterior).
constexpr int kPatientRow[3] = {0, 2, 1};
}  // namespace

double columnLength(const double (&a)[3][4], int c) {
  return std::sqrt(a[0][c] * a[0][c] + a[1][c] * a[1][c] + a[2][c] * a[2][c]);
}

// Scores whole permutations instead of picking the nearest voxel axis for each frame axis, so no
// voxel axis can be taken twice. For the 3 x 3 identity (columns left, posterior, superior) the
// row {0, 2, 1} scores 3 and wins: frame y takes the slice axis, frame z the row-stepping axis,
// with no mirroring.
AxisMap axisMapOf(const double (&a)[3][4]) {
  AxisMap map;
  double len[3];
  for (int c = 0; c < 3; ++c) {
    len[c] = columnLength(a, c);
    // The negated comparison also catches NaN, which a plain len <= 0 would let through. The map
    // returned here still has its default values, the identity.
    if (!(len[c] > 0) || !std::isfinite(len[c])) return map;
  }
  // Signed cosine between a voxel axis and a frame axis. The rows of kFrame are unit vectors, so
  // only the column length has to be divided out.
  auto cosine = [&](int source, int target) {
    double dot = 0;
    for (int row = 0; row < 3; ++row) dot += a[row][source] * kFrame[target][row];
    return dot / len[source];
  };
  int best = 0;
  double bestScore = -1;
  for (int p = 0; p < 6; ++p) {
    double score = 0;
    for (int t = 0; t < 3; ++t) score += std::fabs(cosine(kPerms[p][t], t));
    // The margin keeps rounding noise from deciding between equal scores. With columns (1,1,0),
    // (-1,1,0), (0,0,1), the rows {0, 2, 1} and {1, 2, 0} both score about 2.414, and the earlier
    // one stays.
    if (score > bestScore + 1e-12) {
      bestScore = score;
      best = p;
    }
  }
  for (int t = 0; t < 3; ++t) {
    map.from[t] = kPerms[best][t];
    map.sign[t] = cosine(map.from[t], t) < 0 ? -1 : 1;
  }
  return map;
}

// The two arrays must be distinct, because out[0] is written before later sizes are read. With
// from = {2, 0, 1}, sizes {3, 4, 5} become {5, 3, 4}.
void turnedSizes(const AxisMap& map, const int64_t (&n)[3], int64_t (&out)[3]) {
  for (int t = 0; t < 3; ++t) out[t] = n[map.from[t]];
}

// A mirrored axis negates its column and moves the origin to its last voxel. With 4 voxels, column
// (-2, 0, 0) and offset 10, the new origin is 10 - 2 * 3 = 4 and the step +2, so new index 3 lands
// on 10, where old index 0 was.
void turnedMatrix(const AxisMap& map, const int64_t (&n)[3], const double (&a)[3][4], double (&out)[3][4]) {
  // The source voxel of the new (0, 0, 0), then the new axes.
  double src0[3] = {0, 0, 0};
  for (int t = 0; t < 3; ++t)
    if (map.sign[t] < 0) src0[map.from[t]] = static_cast<double>(n[map.from[t]] - 1);
  // Built in a local array, so that out may be the same matrix as a.
  double turned[3][4];
  for (int row = 0; row < 3; ++row) {
    turned[row][3] = a[row][3] + a[row][0] * src0[0] + a[row][1] * src0[1] + a[row][2] * src0[2];
    for (int t = 0; t < 3; ++t) turned[row][t] = map.sign[t] * a[row][map.from[t]];
  }
  std::memcpy(out, turned, sizeof turned);
}

void frameFields(const double (&a)[3][4], double (&orientation)[6], double (&position)[3]) {
  const double sx = columnLength(a, 0), sy = columnLength(a, 1);
  for (int k = 0; k < 3; ++k) {
    const int row = kPatientRow[k];
    // A column of length zero gives a zero direction instead of a division by zero.
    orientation[k] = sx > 0 ? a[row][0] / sx : 0.0;
    orientation[3 + k] = sy > 0 ? a[row][1] / sy : 0.0;
    position[k] = a[row][3];
  }
}

void quaternionMatrix(const double (&quatern)[6], const double (&pixdim)[4], double (&out)[3][4]) {
  const double b = quatern[0], c = quatern[1], d = quatern[2];
  double a = 1.0 - (b * b + c * c + d * d);
  // The sum of squares can exceed 1 by rounding, which would put a negative number under the root.
  a = a < 1e-7 ? 0.0 : std::sqrt(a);  // within rounding of a unit quaternion: a 180-degree turn
  double bb = b, cc = c, dd = d;
  if (a == 0.0) {
    const double len = std::sqrt(b * b + c * c + d * d);
    // With a at 0 the other three must have unit length by themselves, or the matrix would also
    // scale. For (0, 0, 2) the rescaled d is 1 and the rotation is diag(-1, -1, 1).
    if (len > 0) bb /= len, cc /= len, dd /= len;
  }
  // A pixdim[0] of 0 counts as +1; only a negative value flips the third column.
  const double qfac = pixdim[0] < 0 ? -1.0 : 1.0;
  const double r[3][3] = {{a * a + bb * bb - cc * cc - dd * dd, 2 * (bb * cc - a * dd), 2 * (bb * dd + a * cc)},
                          {2 * (bb * cc + a * dd), a * a + cc * cc - bb * bb - dd * dd, 2 * (cc * dd - a * bb)},
                          {2 * (bb * dd - a * cc), 2 * (cc * dd + a * bb), a * a + dd * dd - cc * cc - bb * bb}};
  const double s[3] = {pixdim[1], pixdim[2], qfac * pixdim[3]};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) out[row][col] = r[row][col] * s[col];
    out[row][3] = quatern[3 + row];
  }
}

void niftiVoxelToPatient(int sformCode, const double (&srow)[3][4], int qformCode, const double (&quatern)[6],
                         const double (&pixdim)[4], double (&out)[3][4]) {
  double m[3][4] = {{pixdim[1], 0, 0, 0}, {0, pixdim[2], 0, 0}, {0, 0, pixdim[3], 0}};
  if (sformCode > 0)
    std::memcpy(m, srow, sizeof m);
  else if (qformCode > 0)
    quaternionMatrix(quatern, pixdim, m);
  // The offset column is negated along with the axes, since the origin is a point in the same
  // space: (10, 20, 30) becomes (-10, -20, 30).
  for (int row = 0; row < 3; ++row)
    for (int c = 0; c < 4; ++c) out[row][c] = row < 2 ? -m[row][c] : m[row][c];  // RAS to LPS
}

// The datatypes listed here and in scalarsToDouble must stay the same set, as a size of 0 is how a
// caller learns that widening will be refused.
int scalarBytes(int datatype) {
  switch (datatype) {
    case DT_UINT8:
    case DT_INT8: return 1;
    case DT_INT16:
    case DT_UINT16: return 2;
    case DT_INT32:
    case DT_UINT32:
    case DT_FLOAT32: return 4;
    case DT_FLOAT64:
    case DT_INT64:
    case DT_UINT64: return 8;
    default: return 0;
  }
}

namespace {
template <class T>
void widen(const void* data, int64_t n, double* out) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (int64_t i = 0; i < n; ++i) {
    T v;
    // Copied byte by byte into a T, because the data need not be aligned for it.
    std::memcpy(&v, p + i * static_cast<int64_t>(sizeof(T)), sizeof(T));
    // 64-bit integers beyond 2^53 in magnitude may be rounded here.
    out[i] = static_cast<double>(v);
  }
}
}  // namespace

// On a refused datatype out is left untouched; otherwise it must have room for n doubles.
bool scalarsToDouble(int datatype, const void* data, int64_t n, double* out) {
  switch (datatype) {
    case DT_UINT8: widen<uint8_t>(data, n, out); return true;
    case DT_INT8: widen<int8_t>(data, n, out); return true;
    case DT_INT16: widen<int16_t>(data, n, out); return true;
    case DT_UINT16: widen<uint16_t>(data, n, out); return true;
    case DT_INT32: widen<int32_t>(data, n, out); return true;
    case DT_UINT32: widen<uint32_t>(data, n, out); return true;
    case DT_FLOAT32: widen<float>(data, n, out); return true;
    case DT_FLOAT64: widen<double>(data, n, out); return true;
    case DT_INT64: widen<int64_t>(data, n, out); return true;
    case DT_UINT64: widen<uint64_t>(data, n, out); return true;
    default: return false;
  }
}

}  // namespace volframe
