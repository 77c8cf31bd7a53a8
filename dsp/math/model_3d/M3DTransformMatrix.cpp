// Homogeneous transform records: products, the inverse by elimination and vector helpers.
#include "dsp/math/model_3d/M3DTransformMatrix.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Builds, multiplies and inverts 4 x 4 transforms that act on column vectors, keeping no state
// between calls. The translation, scaling and rotation setters overwrite chosen elements instead
// of multiplying, so they suit a matrix fresh from XformInit, and separate steps are combined with
// XformMultiply. Inversion solves one linear system per column through GaussElim and passes its
// refusal on as 0. Values are snapped to zero only when a caller asks for it.
bool small(double v) { return v > -1e-5 && v < 1e-5; }

}  // namespace

int CM3DTransformMatrix::XformInit(XFormMatrixHP* m) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m->m[r][c] = r == c ? 1.0 : 0.0;
  }
  return 1;
}

int CM3DTransformMatrix::XformRoundToZero(XFormMatrixHP* m) {
  for (auto& row : m->m) {
    for (double& v : row) {
      if (small(v)) v = 0.0;
    }
  }
  return 1;
}

int CM3DTransformMatrix::XformTrans(XFormMatrixHP* m, double x, double y, double z) {
  m->m[0][3] = x;
  m->m[1][3] = y;
  m->m[2][3] = z;
  return 1;
}

int CM3DTransformMatrix::XformScale(XFormMatrixHP* m, double x, double y, double z) {
  m->m[0][0] = x;
  m->m[1][1] = y;
  m->m[2][2] = z;
  return 1;
}

// Two calls on one matrix do not compose. After 'x' at 90 degrees, a call with 'z' replaces
// e[1][1] but leaves e[1][2] at -1, which is no rotation; use one matrix per axis and multiply
// them.
int CM3DTransformMatrix::XformRotate(XFormMatrixHP* m, char axis, double degrees) {
  const double a = degrees * 3.1415926535 / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  auto& e = m->m;
  switch (axis) {
    case 'x':
      e[1][1] = c;
      e[1][2] = -s;
      e[2][1] = s;
      e[2][2] = c;
      break;
    case 'y':
      e[0][0] = c;
      e[0][2] = s;
      e[2][0] = -s;
      e[2][2] = c;
      break;
    case 'z':
      e[0][0] = c;
      e[0][1] = -s;
      e[1][0] = s;
      e[1][1] = c;
      break;
    default: break;
  }
  return 1;
}

// Not snapped to zero afterwards: in metres that would lose every translation below 10 um.
int CM3DTransformMatrix::XformMultiply(XFormMatrixHP* out, XFormMatrixHP* a, XFormMatrixHP* b) {
  // The sums go to a temporary because later ones still read a and b, either of which may be out.
  XFormMatrixHP t;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += a->m[r][k] * b->m[k][c];
      t.m[r][c] = s;
    }
  }
  *out = t;
  return 1;
}

int CM3DTransformMatrix::XformCopy(XFormMatrixHP* dst, XFormMatrixHP* src) {
  *dst = *src;
  return 1;
}

int CM3DTransformMatrix::XformInvert(XFormMatrixHP* out, XFormMatrixHP* m) {
  XFormMatrixHP inv;
  for (int k = 0; k < 4; ++k) {
    // GaussElim overwrites its input, so the system is rebuilt for each k. Its right side is
    // column k of the identity, which makes the solution column k of the inverse.
    double a[4 * 5];
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) a[r * 5 + c] = m->m[r][c];
      a[r * 5 + 4] = r == k ? 1.0 : 0.0;
    }
    double x[4];
    if (!GaussElim(a, x, 4)) return 0;
    for (int r = 0; r < 4; ++r) inv.m[r][k] = x[r];
  }
  *out = inv;
  return 1;
}

int CM3DTransformMatrix::GaussElim(double* a, double* x, long n) {
  if (n <= 0) return 0;
  const long w = n + 1;
  // After a refusal with positive n, x therefore holds zeros.
  std::fill(x, x + n, 0.0);
  double scale = 0.0;
  for (long r = 0; r < n; ++r) {
    for (long c = 0; c < n; ++c) {
      // std::max would skip a NaN, and an infinity would make the pivot threshold infinite.
      if (!std::isfinite(a[r * w + c]) || !std::isfinite(a[r * w + n])) return 0;
      scale = std::max(scale, std::fabs(a[r * w + c]));
    }
  }
  // Pivots at rounding level against the largest coefficient mean a singular system.
  const double tiny = 4.0 * n * std::numeric_limits<double>::epsilon() * scale;
  for (long i = 0; i < n; ++i) {
    long p = i;
    for (long j = i + 1; j < n; ++j) {
      if (std::fabs(a[j * w + i]) > std::fabs(a[p * w + i])) p = j;
    }
    // The negated comparison also refuses a NaN pivot, and an all-zero matrix, where tiny is 0.
    if (!(std::fabs(a[p * w + i]) > tiny)) return 0;
    if (p != i) std::swap_ranges(a + i * w, a + i * w + w, a + p * w);
    for (long k = i + 1; k < n; ++k) {
      const double f = a[k * w + i] / a[i * w + i];
      for (long c = i; c < w; ++c) a[k * w + c] -= f * a[i * w + c];
    }
  }
  // Back substitution, last unknown first. For 2x + y = 5, x + 3y = 10 the elimination leaves 2.5y
  // = 7.5, so y = 3 and x = (5 - 3) / 2 = 1.
  for (long j = n - 1; j >= 0; --j) {
    double s = a[j * w + n];
    for (long l = j + 1; l < n; ++l) s -= a[j * w + l] * x[l];
    x[j] = s / a[j * w + j];
  }
  return 1;
}

int CM3DTransformMatrix::XformPrint(XFormMatrixHP*) { return 1; }

int CM3DTransformMatrix::VectorNormalize(VctXYZW* v) {
  const double len = std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
  // The threshold also keeps a zero vector from being divided by 0.
  if (len > 1e-4) {
    v->x /= len;
    v->y /= len;
    v->z /= len;
  }
  return 1;
}

int CM3DTransformMatrix::VectorRoundToZero(VctXYZW* v) {
  for (double* c : {&v->x, &v->y, &v->z, &v->w}) {
    if (small(*c)) *c = 0.0;
  }
  return 1;
}

// Not snapped to zero afterwards: in metres that would lose every coordinate below 10 um.
int CM3DTransformMatrix::VectorMultiply(VctXYZW* out, XFormMatrixHP* m, VctXYZW* v) {
  const double in[4] = {v->x, v->y, v->z, v->w};
  double r[4];
  // With w = 1 the translation in column 3 is added; with w = 0 it drops out, as a direction
  // needs.
  for (int i = 0; i < 4; ++i) r[i] = m->m[i][0] * in[0] + m->m[i][1] * in[1] + m->m[i][2] * in[2] + m->m[i][3] * in[3];
  out->x = r[0];
  out->y = r[1];
  out->z = r[2];
  out->w = r[3];
  return 1;
}
