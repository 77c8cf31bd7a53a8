// The transform utility's operations.
#include "render3d/mri_render_3d_volume_gl/3DTransformMatrix.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds, combines, inverts and applies 4 x 4 matrices in storage the caller owns; the class keeps
// no state between calls. The translation, scaling and rotation builders write just their own
// elements, so a matrix goes through XformInit first, and separate transforms are joined with
// XformMultiply. XformInvert runs GaussElim once for each column of the inverse. Matrix products
// and transformed vectors pass through the rounding here before they are returned, while an
// inverse comes back unrounded.
double roundedToZero(double v) { return v > -1e-5 && v < 1e-5 ? 0.0 : v; }

}  // namespace

int C3DTransformMatrix::XformInit(XFormMatrixHP m) {
  for (int i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0 : 0.0;
  return 1;
}

int C3DTransformMatrix::XformRoundToZero(XFormMatrixHP m) {
  for (int i = 0; i < 16; ++i) m[i] = roundedToZero(m[i]);
  return 1;
}

int C3DTransformMatrix::XformTrans(XFormMatrixHP m, double tx, double ty, double tz) {
  m[3] = tx;
  m[7] = ty;
  m[11] = tz;
  return 1;
}

int C3DTransformMatrix::XformScale(XFormMatrixHP m, double sx, double sy, double sz) {
  m[0] = sx;
  m[5] = sy;
  m[10] = sz;
  return 1;
}

int C3DTransformMatrix::XformRotate(XFormMatrixHP m, char axis, double degrees) {
  const double a = degrees * 3.1415926535 / 180;
  const double s = std::sin(a), c = std::cos(a);
  // The rows and columns of the plane the turn moves.
  int p = 0, q = 0;
  // The order of the pair sets the direction of the turn. For 'y' it is (2, 0), which puts -s in
  // m[8] and s in m[2]; with (0, 2) the same angle would turn the other way.
  if (axis == 'x') p = 1, q = 2;
  else if (axis == 'y') p = 2, q = 0;
  else if (axis == 'z') p = 0, q = 1;
  else return 1;
  m[4 * p + p] = c;
  m[4 * p + q] = -s;
  m[4 * q + p] = s;
  m[4 * q + q] = c;
  return 1;
}

int C3DTransformMatrix::XformMultiply(XFormMatrixHP result, const XFormMatrixHP a, const XFormMatrixHP b) {
  // The sums go to a local array because result may share storage with a or b, whose elements are
  // still being read until the last sum.
  double r[16];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a[4 * i + k] * b[4 * k + j];
      r[4 * i + j] = sum;
    }
  std::copy(r, r + 16, result);
  return XformRoundToZero(result);
}

int C3DTransformMatrix::XformCopy(XFormMatrixHP destination, const XFormMatrixHP source) {
  std::copy(source, source + 16, destination);
  return 1;
}

int C3DTransformMatrix::GaussElim(double* A, double* x, long n) {
  if (n < 1) return 0;
  std::fill(x, x + n, 0.0);
  const long w = n + 1;
  const auto at = [&](long row, long col) -> double& { return A[row * w + col]; };
  for (long k = 0; k + 1 < n; ++k) {
    long r = k;
    while (r < n && at(r, k) == 0) ++r;
    if (r == n) return 0;
    // Whole rows are swapped, right-hand side included, so the unknowns keep their order. For rows
    // {0, 2, 4} and {1, 1, 3} the swap gives {1, 1, 3} and {0, 2, 4}, then x[1] = 2 and x[0] = (3
    // - 2) / 1 = 1.
    if (r != k)
      for (long j = 0; j < w; ++j) std::swap(at(r, j), at(k, j));
    for (long row = k + 1; row < n; ++row) {
      const double f = at(row, k) / at(k, k);
      for (long j = 0; j < w; ++j) at(row, j) -= f * at(k, j);
    }
  }
  // The loop above stops before the last row, so its pivot is tested here, ahead of the division
  // by it.
  if (at(n - 1, n - 1) == 0) return 0;
  for (long i = n - 1; i >= 0; --i) {
    double sum = at(i, n);
    for (long j = i + 1; j < n; ++j) sum -= at(i, j) * x[j];
    x[i] = sum / at(i, i);
  }
  return 1;
}

int C3DTransformMatrix::XformInvert(XFormMatrixHP result, const XFormMatrixHP source) {
  double inverse[16];
  for (int k = 0; k < 4; ++k) {
    // GaussElim overwrites its matrix, so the source is copied afresh for each column k, with
    // column k of the identity as the right-hand side.
    double augmented[20], x[4];
    for (int i = 0; i < 4; ++i) {
      std::copy(source + 4 * i, source + 4 * i + 4, augmented + 5 * i);
      augmented[5 * i + 4] = i == k ? 1.0 : 0.0;
    }
    if (!GaussElim(augmented, x, 4)) return 0;
    for (int i = 0; i < 4; ++i) inverse[4 * i + k] = x[i];
  }
  std::copy(inverse, inverse + 16, result);
  return 1;
}

int C3DTransformMatrix::VectorNormalize(VctXYZW& v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length > 0.0001) {
    v.x /= length;
    v.y /= length;
    v.z /= length;
  }
  return 1;
}

int C3DTransformMatrix::VectorRoundToZero(VctXYZW& v) {
  v.x = roundedToZero(v.x);
  v.y = roundedToZero(v.y);
  v.z = roundedToZero(v.z);
  v.w = roundedToZero(v.w);
  return 1;
}

int C3DTransformMatrix::VectorMultiply(VctXYZW& result, const XFormMatrixHP m, const VctXYZW& v) {
  const double in[4] = {v.x, v.y, v.z, v.w};
  double out[4];
  // With w = 1 the translation in column 3 is added in full; with w = 0 it drops out, as a
  // direction needs.
  for (int i = 0; i < 4; ++i) out[i] = m[4 * i] * in[0] + m[4 * i + 1] * in[1] + m[4 * i + 2] * in[2] + m[4 * i + 3] * in[3];
  result = {out[0], out[1], out[2], out[3]};
  return VectorRoundToZero(result);
}
