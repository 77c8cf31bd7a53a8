// The rigid transform in CTF axes and its Direct3D adapters.
#include "dsp/math/model_3d/M3DMath.h"

#include <cmath>

namespace {

// Keeps a translation m_T, a rotation m_R and their combination m_X, and applies them or their
// inverses to points. The setters start from an identity and multiply each new step on the left,
// so steps act on a point in the order they are added. The combined operators read m_X and the
// rotation-only ones m_R, so the matching setter has to run first. The DQv methods convert their
// arguments to CTF axes, call the CTF methods and, for points, convert the result back.
constexpr double kDegree = 0.017453292519943295;

// Reads p completely before writing, so out may be the same array. Row 3 of m is taken as (0, 0,
// 0, 1) and not read.
void applyCtf(const MATRIX4X4d& m, const double* p, double* out, bool translate) {
  const double x = p[0], y = p[1], z = p[2];
  for (int r = 0; r < 3; ++r) out[r] = m[r][0] * x + m[r][1] * y + m[r][2] * z + (translate ? m[r][3] : 0.0);
}

// Takes the translation off first and then multiplies by the transpose, reading m by columns. This
// undoes applyCtf only while the upper 3 x 3 is orthonormal; a scaled matrix would need a true
// inverse.
void applyInverseCtf(const MATRIX4X4d& m, const double* p, double* out, bool translate) {
  const double x = p[0] - (translate ? m[0][3] : 0.0);
  const double y = p[1] - (translate ? m[1][3] : 0.0);
  const double z = p[2] - (translate ? m[2][3] : 0.0);
  for (int c = 0; c < 3; ++c) out[c] = m[0][c] * x + m[1][c] * y + m[2][c] * z;
}

}  // namespace

CM3DMath::CM3DMath() { identMtxTRX(true, true, true); }

int CM3DMath::identMtxTRX(bool t, bool r, bool x) {
  if (t) SidentMtxP(m_T);
  if (r) SidentMtxP(m_R);
  if (x) SidentMtxP(m_X);
  return 1;
}

int CM3DMath::SidentMtxP(MATRIX4X4d& m) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
  }
  return 1;
}

// The result is b times a, so on a column vector a acts first and b second. The sum goes through
// t, which lets c be a or b, as SsetRotateRad_ctf01 needs.
int CM3DMath::SmultMtrxAB2C(const MATRIX4X4d& a, const MATRIX4X4d& b, MATRIX4X4d& c) {
  MATRIX4X4d t;
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 4; ++k) {
      double s = 0.0;
      for (int j = 0; j < 4; ++j) s += b[r][j] * a[j][k];
      t[r][k] = s;
    }
  }
  c = t;
  return 1;
}

int CM3DMath02Ctf::SsetTransPu_ctf01(MATRIX4X4d* m, const CPoint3Du& p) { return SsetTransXYZ_ctf01(m, p.x, p.y, p.z); }

// Adds to what is there, so repeated calls accumulate. This equals appending a translation after
// the transform in m, as long as row 3 is (0, 0, 0, 1).
int CM3DMath02Ctf::SsetTransXYZ_ctf01(MATRIX4X4d* m, double x, double y, double z) {
  (*m)[0][3] += x;
  (*m)[1][3] += y;
  (*m)[2][3] += z;
  return 1;
}

int CM3DMath02Ctf::SsetRotateRad_ctf01(MATRIX4X4d* m, int axis, double angle) {
  MATRIX4X4d rot;
  SidentMtxP(rot);
  const double c = std::cos(angle), s = std::sin(angle);
  switch (axis) {
    case 1:
      rot[1][1] = c;
      rot[1][2] = -s;
      rot[2][1] = s;
      rot[2][2] = c;
      break;
    case 2:
      rot[0][0] = c;
      // The sense differs from the cyclic order of the other two cases: 90 degrees takes x to z
      // here, while case 1 takes y to z and case 3 takes x to y.
      rot[0][2] = -s;
      rot[2][0] = s;
      rot[2][2] = c;
      break;
    case 3:
      rot[0][0] = c;
      rot[0][1] = -s;
      rot[1][0] = s;
      rot[1][1] = c;
      break;
    // An unknown axis leaves rot as the identity, so m keeps its values.
    default: break;
  }
  // The new turn goes on the left, so it also rotates any translation already in column 3 of m.
  return SmultMtrxAB2C(*m, rot, *m);
}

int CM3DMath02Ctf::SsetRotateDeg_ctf01(MATRIX4X4d* m, int axis, double degrees) {
  return SsetRotateRad_ctf01(m, axis, degrees * kDegree);
}

// Gives m_R = X times Y times Z, with the Z turn acting first. m_X is not updated, so
// doTransRotat_ctf still uses the previous combination.
int CM3DMath02Ctf::setRotateRad_ctf03(double ax, double ay, double az) {
  SidentMtxP(m_R);
  SsetRotateRad_ctf01(&m_R, 3, az);
  SsetRotateRad_ctf01(&m_R, 2, ay);
  SsetRotateRad_ctf01(&m_R, 1, ax);
  return 1;
}

int CM3DMath02Ctf::setRotateDeg_ctf03(double ax, double ay, double az) {
  return setRotateRad_ctf03(ax * kDegree, ay * kDegree, az * kDegree);
}

int CM3DMath02Ctf::setTransRotatDeg_ctf06(double tx, double ty, double tz, double ax, double ay, double az) {
  SidentMtxP(m_T);
  SsetTransXYZ_ctf01(&m_T, tx, ty, tz);
  setRotateDeg_ctf03(ax, ay, az);
  // Starting from the translation makes m_X shift first and turn second. With tx = 10 and az = 90
  // the origin goes to (0, 10, 0), and that is also column 3 of m_X, while m_T keeps (10, 0, 0).
  // The turns must follow the order used for m_R, or the two would disagree.
  m_X = m_T;
  SsetRotateDeg_ctf01(&m_X, 3, az);
  SsetRotateDeg_ctf01(&m_X, 2, ay);
  SsetRotateDeg_ctf01(&m_X, 1, ax);
  return 1;
}

int CM3DMath03DQv::setRotateDeg_DQv03(double a, double b, double c) {
  CCoordinateProcess::cvtD3Dqv_ctf_Rotat(a, b, c);
  return setRotateDeg_ctf03(a, b, c);
}

// The offsets and the angles each have their own conversion, so the two calls can't be merged or
// exchanged.
int CM3DMath03DQv::setTransRotatDeg_DQv06(double tx, double ty, double tz, double a, double b, double c) {
  CCoordinateProcess::cvtD3Dqv_ctf(tx, ty, tz);
  CCoordinateProcess::cvtD3Dqv_ctf_Rotat(a, b, c);
  return setTransRotatDeg_ctf06(tx, ty, tz, a, b, c);
}

int CM3DMath06OperatorCtf::StransRotatPu_ctf(const CPoint3Du* p, const MATRIX4X4d* m, CPoint3Du* out) {
  const double in[3] = {p->x, p->y, p->z};
  double r[3];
  applyCtf(*m, in, r, true);
  *out = {r[0], r[1], r[2]};
  return 1;
}

// m must hold a rotation and a translation only, because the inverse is taken by transposing.
int CM3DMath06OperatorCtf::SinverseTransRotatPu_ctf(const CPoint3Du* p, const MATRIX4X4d* m, CPoint3Du* out) {
  const double in[3] = {p->x, p->y, p->z};
  double r[3];
  applyInverseCtf(*m, in, r, true);
  *out = {r[0], r[1], r[2]};
  return 1;
}

int CM3DMath06OperatorCtf::doTransRotat_ctf(double* p, double* out) {
  applyCtf(m_X, p, out, true);
  return 1;
}

int CM3DMath06OperatorCtf::doRotat_ctf(double* p, double* out) {
  applyCtf(m_R, p, out, false);
  return 1;
}

int CM3DMath06OperatorCtf::doInverseTransRotat_ctf(double* p, double* out) {
  applyInverseCtf(m_X, p, out, true);
  return 1;
}

int CM3DMath06OperatorCtf::doInverseRotat_ctf(double* p, double* out) {
  applyInverseCtf(m_R, p, out, false);
  return 1;
}

namespace {

// Runs op on a CTF copy of the Direct3D point p and hands the result back in Direct3D axes.
template <class Op>
int inDirect3D(double* p, double* out, Op op) {
  // Converts a copy, so p stays as it was unless the caller passes it as out too.
  double q[3] = {p[0], p[1], p[2]};
  CCoordinateProcess::cvtD3Dqv_ctf(q[0], q[1], q[2]);
  op(q, out);
  CCoordinateProcess::cvtCtf_D3Dqv(out[0], out[1], out[2]);
  return 1;
}

}  // namespace

int CM3DMath07OperatorDQv::doTransRotat_DQv(double* p, double* out) {
  return inDirect3D(p, out, [this](double* q, double* o) { doTransRotat_ctf(q, o); });
}

int CM3DMath07OperatorDQv::doRotat_DQv(double* p, double* out) {
  return inDirect3D(p, out, [this](double* q, double* o) { doRotat_ctf(q, o); });
}

int CM3DMath07OperatorDQv::doInverseTransRotat_DQv(double* p, double* out) {
  return inDirect3D(p, out, [this](double* q, double* o) { doInverseTransRotat_ctf(q, o); });
}

int CM3DMath07OperatorDQv::doInverseRotat_DQv(double* p, double* out) {
  return inDirect3D(p, out, [this](double* q, double* o) { doInverseRotat_ctf(q, o); });
}

// Turns the end point a + b and the base point b separately and returns the difference, so a is
// handled as an offset from b. out is written only after both turns and may be either input.
int CM3DMath07OperatorDQv::doRotatOO_DQv(double* a, double* b, double* out) {
  double sum[3] = {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
  double ra[3], rb[3];
  doRotat_DQv(sum, ra);
  doRotat_DQv(b, rb);
  for (int i = 0; i < 3; ++i) out[i] = ra[i] - rb[i];
  return 1;
}
