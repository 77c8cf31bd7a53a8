// Elementary 4 x 4 matrices, their products and inverse, and the sphere-driven operation matrix.
#include "dsp/math/model_3d/3DMatrix.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Builds elementary homogeneous matrices from angles and offsets, combines them and applies them
// to points. The set methods replace a member matrix and the do methods read it, so a set call has
// to come first. Radian and degree setters fill the three axis matrices and then m_rotate, their
// product. At the top, doTransRotatX passes its spheres to checkTransRotatX, which calls
// initTransRotateX for a changed one, and then runs the point through m_translate and m_rotate.
// The stored spheres act as the cache key for those two matrices, so both must change together.
constexpr double kDegree = 0.017453293;

// Copies values row by row and leaves the row pointers alone, so each object keeps its own block.
// A null on either side skips the copy.
void copy44(double** dst, double* const* src) {
  if (!dst || !src) return;
  for (int r = 0; r < 4; ++r) std::memcpy(dst[r], src[r], 4 * sizeof(double));
}

// m made the rotation by a in the plane of axes i and j: the identity with m[i][i] = m[j][j] =
// cos a, m[i][j] = sin a and m[j][i] = -sin a; 0 without a matrix.
int setPlaneRotation(double** m, int i, int j, double a) {
  if (!m) return 0;
  const double c = std::cos(a), s = std::sin(a);
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 4; ++k) m[r][k] = r == k ? 1.0 : 0.0;
  m[i][i] = c;
  m[i][j] = s;
  m[j][i] = -s;
  m[j][j] = c;
  return 1;
}

}  // namespace

// The matrices start as all zeros, not as identities, so each one needs its set method before it
// is applied.
C3DMatrix::C3DMatrix() {
  m_rotateX = newMatrix3D(4, 4, 1);
  m_rotateY = newMatrix3D(4, 4, 1);
  m_rotateZ = newMatrix3D(4, 4, 1);
  m_translation = new (std::nothrow) double[4]();
  m_translate = newMatrix3D(4, 4, 1);
  m_rotate = newMatrix3D(4, 4, 1);
  m_scale = newMatrix3D(4, 4, 1);
}

// Delegating to the default constructor allocates this object's own matrices first, since copyFrom
// only fills existing storage.
C3DMatrix::C3DMatrix(const C3DMatrix& other) : C3DMatrix() { copyFrom(other); }

C3DMatrix& C3DMatrix::operator=(const C3DMatrix& other) {
  if (this != &other) copyFrom(other);
  return *this;
}

void C3DMatrix::copyFrom(const C3DMatrix& other) {
  copy44(m_rotateX, other.m_rotateX);
  copy44(m_rotateY, other.m_rotateY);
  copy44(m_rotateZ, other.m_rotateZ);
  if (m_translation && other.m_translation) std::memcpy(m_translation, other.m_translation, 4 * sizeof(double));
  copy44(m_translate, other.m_translate);
  copy44(m_rotate, other.m_rotate);
  copy44(m_scale, other.m_scale);
}

C3DMatrix::~C3DMatrix() {
  for (double** m : {m_rotateX, m_rotateY, m_rotateZ, m_translate, m_rotate, m_scale}) freeMatrix3D(m);
  delete[] m_translation;
}

double C3DMatrix::_0sDegree2radians(double degrees) {
  if (!std::isfinite(degrees)) return std::numeric_limits<double>::quiet_NaN();
  // Taking 360 off while the angle exceeds 360, done at once (a huge angle would take forever,
  // or never change, one subtraction at a time).
  if (degrees > 360.0) {
    // An exact multiple ends at 360, not 0, as repeated subtraction would: 720 gives remainder 0
    // and becomes 360, while 725 becomes 5.
    const double r = std::fmod(degrees, 360.0);
    degrees = r == 0.0 ? 360.0 : r;
  }
  return degrees * kDegree;
}

double C3DMatrix::_0sRadians2Degree(double radians) { return radians * 180.0 / 3.14159265358979; }

double** C3DMatrix::newMatrix3D(int rows, int cols, int zero) {
  double** m = nullptr;
  double* block = nullptr;
  if (rows > 0 && cols > 0) {
    m = new (std::nothrow) double*[static_cast<size_t>(rows)];
    block = new (std::nothrow) double[static_cast<size_t>(rows) * static_cast<size_t>(cols)];
  }
  // Either allocation may have failed alone, so both are released; deleting a null is harmless. A
  // row or column count of zero or less also ends here, with the same message.
  if (!m || !block) {
    delete[] m;
    delete[] block;
    AfxMessageBox("Allocae momory error!");
    return nullptr;
  }
  for (int i = 0; i < rows; ++i) m[i] = block + static_cast<size_t>(i) * cols;
  if (zero) std::fill(block, block + static_cast<size_t>(rows) * cols, 0.0);
  return m;
}

// m[0] must still be the start of the block, so code working on these matrices has to exchange
// values and not row pointers. Null is accepted.
int C3DMatrix::freeMatrix3D(double** m) {
  if (m) {
    delete[] m[0];
    delete[] m;
  }
  return 1;
}

// Fills only the plain vector; m_translate, which doTrans applies, is set by
// set3DMatrixTranslation.
int C3DMatrix::set3DVectorTranslation(double x, double y, double z) {
  m_translation[0] = x;
  m_translation[1] = y;
  m_translation[2] = z;
  return 1;
}

int C3DMatrix::isRotationMatrix(double** m) {
  auto dot = [&](int a, int b) { return m[a][0] * m[b][0] + m[a][1] * m[b][1] + m[a][2] * m[b][2]; };
  if (std::fabs(dot(0, 1)) > 0.01 || std::fabs(dot(0, 2)) > 0.01 || std::fabs(dot(1, 2)) > 0.01) return 0;
  for (int r = 0; r < 3; ++r) {
    if (std::fabs(dot(r, r) - 1.0) > 0.01) return 0;
  }
  // The determinant rejects reflections that pass the row tests: diag(1, 1, -1, 1) has orthonormal
  // rows but gives -1. It covers all four rows, so m[3][3] counts too. A not-a-number slips
  // through the comparisons above but fails this one, because it is written as "less than".
  return std::fabs(determinant(m, 4) - 1.0) < 0.01 ? 1 : 0;
}

// Recurses on minors with alternating signs down to the 2 x 2 formula, with a scratch matrix at
// each level above that. If a scratch matrix can't be allocated, the not-a-number spreads through
// the sums to the final result.
double C3DMatrix::determinant(double** m, int n) {
  if (n == 1) return m[0][0];
  if (n == 2) return m[0][0] * m[1][1] - m[0][1] * m[1][0];
  double det = 0.0;
  double** minor = newMatrix3D(n - 1, n - 1, 0);
  if (!minor) return std::numeric_limits<double>::quiet_NaN();
  for (int i = 0; i < n; ++i) {
    for (int r = 1; r < n; ++r) {
      for (int c = 0, k = 0; c < n; ++c) {
        // k advances only for kept columns, which closes the gap left by column i.
        if (c != i) minor[r - 1][k++] = m[r][c];
      }
    }
    det += (i % 2 == 0 ? 1.0 : -1.0) * m[0][i] * determinant(minor, n - 1);
  }
  freeMatrix3D(minor);
  return det;
}

int C3DMatrix::indentity3DMatrix(double** m) {
  if (!m) return 0;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
  }
  return 1;
}

// Serves a contiguous 4 x 4 array, which has no row table and so can't go to indentity3DMatrix.
int C3DMatrix::identity3DMtx(double m[][4]) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
  }
  return 1;
}

// Adds to out, so the caller must clear it first. out must not overlap p, whose values are read
// again for every row.
int C3DMatrix::doTrans(double* p, double* out) {
  for (int r = 0; r < 4; ++r)
    out[r] += m_translate[r][0] * p[0] + m_translate[r][1] * p[1] + m_translate[r][2] * p[2] + m_translate[r][3];
  return 1;
}

double* C3DMatrix::multiply3DMatrixVertex(double** m, double* p) {
  double* out = new double[4];
  for (int r = 0; r < 3; ++r) out[r] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3];
  out[3] = 1.0;
  return out;
}

int C3DMatrix::set3DMatrixTranslation(double tx, double ty, double tz) {
  indentity3DMatrix(m_translate);
  m_translate[0][3] = tx;
  m_translate[1][3] = ty;
  m_translate[2][3] = tz;
  m_translate[3][3] = 1.0;
  return 1;
}

int C3DMatrix::set3DMatrixScaling(double sx, double sy, double sz) {
  indentity3DMatrix(m_scale);
  m_scale[0][0] = sx;
  m_scale[1][1] = sy;
  m_scale[2][2] = sz;
  return 1;
}

int C3DMatrix::set3DMatrixRotateX(double a) { return setPlaneRotation(m_rotateX, 1, 2, a); }
// The axes are given as (2, 0) to keep the cyclic order, so all three turns have the same sense.
// With 90 degrees about Z, m[0][1] = 1 and m[1][0] = -1, which takes (1, 0, 0) to (0, -1, 0).
int C3DMatrix::set3DMatrixRotateY(double a) { return setPlaneRotation(m_rotateY, 2, 0, a); }
int C3DMatrix::set3DMatrixRotateZ(double a) { return setPlaneRotation(m_rotateZ, 0, 1, a); }

int C3DMatrix::multiply3DMatrices(double** a, double** b, double** c) {
  double t[4][4];
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 4; ++k) t[r][k] = a[r][0] * b[0][k] + a[r][1] * b[1][k] + a[r][2] * b[2][k] + a[r][3] * b[3][k];
  }
  // Only three rows of the product are kept, since the last row is forced to the affine form
  // below. Working in t is what lets c be one of the inputs.
  for (int r = 0; r < 3; ++r) std::memcpy(c[r], t[r], sizeof(t[r]));
  c[3][0] = c[3][1] = c[3][2] = 0.0;
  c[3][3] = 1.0;
  return 1;
}

// Reduces the left half of [m | identity] to the identity, which turns the right half into the
// inverse. m is written only after all four pivots have passed.
int C3DMatrix::Inverse3DMatrices(double** m) {
  double a[4][8];
  double scale = 0.0;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      a[r][c] = m[r][c];
      a[r][c + 4] = r == c ? 1.0 : 0.0;
      if (!std::isfinite(m[r][c])) return 0;
      scale = std::max(scale, std::fabs(m[r][c]));
    }
  }
  // A pivot this small against the largest entry means the matrix is singular to working
  // precision: its inverse would hold nothing but rounding.
  const double tiny = 16.0 * std::numeric_limits<double>::epsilon() * scale;
  for (int j = 0; j < 4; ++j) {
    int p = j;
    for (int r = j + 1; r < 4; ++r) {
      if (std::fabs(a[r][j]) > std::fabs(a[p][j])) p = r;
    }
    // The negated test also catches a not-a-number pivot, and a zero matrix fails because 0 > 0 is
    // false. With a largest entry of 1000 the limit is about 3.6e-12.
    if (!(std::fabs(a[p][j]) > tiny)) return 0;
    if (p != j) std::swap(a[p], a[j]);
    // Copied out because the loop below turns a[j][j] itself into 1 partway through the row; f is
    // copied for the same reason.
    const double pivot = a[j][j];
    for (double& v : a[j]) v /= pivot;
    for (int r = 0; r < 4; ++r) {
      if (r == j) continue;
      const double f = a[r][j];
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[j][c];
    }
  }
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m[r][c] = a[r][c + 4];
  }
  return 1;
}

// Scales all sixteen entries, m[3][3] included, unlike set3DMatrixScaling, which builds a matrix
// that scales the axes.
int C3DMatrix::scale3DMatrix(double** m, double f) {
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m[r][c] *= f;
  }
  return 1;
}

int C3DMatrix::transpose3DMatrix(double** m) {
  for (int r = 0; r < 4; ++r) {
    // Starting right of the diagonal swaps each pair once; a full loop would swap every pair back.
    for (int c = r + 1; c < 4; ++c) std::swap(m[r][c], m[c][r]);
  }
  return 1;
}

int C3DMatrixqv::setRotateRadian(double ax, double ay, double az) {
  set3DMatrixRotateX(ax);
  set3DMatrixRotateY(ay);
  set3DMatrixRotateZ(az);
  double** t = newMatrix3D(4, 4, 1);
  if (!t) return 1;
  indentity3DMatrix(m_rotate);
  multiply3DMatrices(m_rotateX, m_rotateY, t);
  // The product is X times Y times Z, so on a column vector the Z turn acts first and the X turn
  // last.
  multiply3DMatrices(t, m_rotateZ, m_rotate);
  freeMatrix3D(t);
  return 1;
}

int C3DMatrixqv::setRotateDegree(double ax, double ay, double az) {
  return setRotateRadian(_0sDegree2radians(ax), _0sDegree2radians(ay), _0sDegree2radians(az));
}

// Overwrites out, unlike doTrans, and writes four values, though it reads only three from p. The
// two must not overlap.
int C3DMatrixqv::doRotate(double* p, double* out) {
  for (int r = 0; r < 4; ++r) out[r] = m_rotate[r][0] * p[0] + m_rotate[r][1] * p[1] + m_rotate[r][2] * p[2] + m_rotate[r][3];
  return 1;
}

// Treats the angle triple itself as the vector to turn, using the m_rotate already built.
int C3DMatrixqv::getRotateDegree(double* angles, double* out) {
  double p[3];
  for (int i = 0; i < 3; ++i) p[i] = _0sDegree2radians(angles[i]);
  return doRotate(p, out);
}

// The base copies the matrices; the spheres must follow, or checkTransRotatX would compare against
// centres that don't belong to them.
C3DOperationMatrixqv::C3DOperationMatrixqv(const C3DOperationMatrixqv& other) : C3DOperationMatrix(other) {
  m_transSphere = other.m_transSphere;
  m_rotateSphere = other.m_rotateSphere;
}

C3DOperationMatrixqv& C3DOperationMatrixqv::operator=(const C3DOperationMatrixqv& other) {
  if (this == &other) return *this;
  C3DOperationMatrix::operator=(other);
  m_transSphere = other.m_transSphere;
  m_rotateSphere = other.m_rotateSphere;
  return *this;
}

// The centre of r holds angles in degrees, not a position. Each sphere is stored as the record of
// what its matrix was built from.
int C3DOperationMatrixqv::initTransRotateX(CSphereqv* t, CSphereqv* r) {
  if (t) {
    m_transSphere.zeroSphere();
    set3DMatrixTranslation(t->centreX, t->centreY, t->centreZ);
    m_transSphere = *t;
  }
  if (r) {
    m_rotateSphere.zeroSphere();
    setRotateDegree(r->centreX, r->centreY, r->centreZ);
    m_rotateSphere = *r;
  }
  return 1;
}

int C3DOperationMatrixqv::checkTransRotatX(CSphereqv* t, CSphereqv* r) {
  if (!t && !r) return 0;
  // The null leaves the other half as it is, so a moved translation doesn't rebuild the rotation.
  if (t && !m_transSphere.isSame0001(t)) initTransRotateX(t, nullptr);
  if (r && !m_rotateSphere.isSame0001(r)) initTransRotateX(nullptr, r);
  return 1;
}

// Translation comes first, so the offset is turned too: the origin with t at (10, 0, 0) and r at
// (0, 0, 90) goes to (10, 0, 0) and then (0, -10, 0). A null sphere skips its step, even if an
// earlier call stored one.
int C3DOperationMatrixqv::doTransRotatX(double x, double y, double z, CSphereqv* t, CSphereqv* r, double& ox,
                                        double& oy, double& oz) {
  if (!checkTransRotatX(t, r)) return 0;
  double p[4] = {x, y, z, 1.0};
  if (t) {
    // Must start at zero because doTrans adds to it.
    double q[4] = {0, 0, 0, 0};
    doTrans(p, q);
    std::copy(q, q + 3, p);
  }
  if (r) {
    double q[4];
    doRotate(p, q);
    std::copy(q, q + 3, p);
  }
  ox = p[0];
  oy = p[1];
  oz = p[2];
  return 1;
}
