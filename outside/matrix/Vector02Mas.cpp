// Three-element vector helpers and the OpenGL / Matlab axis order.
#include "outside/matrix/Vector02Mas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Does fixed-size arithmetic on arrays of three doubles and keeps no state, so the calls need no
// order. The matrix, spherical and axis-order conversions read their whole input into locals
// before they write, which lets input and output be the same array. The in-place axis functions
// depend on this, as they pass one pointer for both.
double CVector02Mas::dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double CVector02Mas::magnitude3(const double* v) { return std::hypot(v[0], v[1], v[2]); }

void CVector02Mas::setVector3v(double* v, double x, double y, double z) {
  v[0] = x;
  v[1] = y;
  v[2] = z;
}

void CVector02Mas::matrixXvector3(const double M[3][3], const double* v, double* out) {
  const double x = v[0], y = v[1], z = v[2];
  for (int r = 0; r < 3; ++r) out[r] = M[r][0] * x + M[r][1] * y + M[r][2] * z;
}

// Taking M by columns applies the transpose, which for a rotation matrix undoes matrixXvector3.
void CVector02Mas::matrixTXvector3(const double M[3][3], const double* v, double* out) {
  const double x = v[0], y = v[1], z = v[2];
  for (int c = 0; c < 3; ++c) out[c] = M[0][c] * x + M[1][c] * y + M[2][c] * z;
}

void CVector02Mas::xyzTospherical(const double* v, double* out) {
  const double x = v[0], y = v[1], z = v[2];
  const double r = std::hypot(x, y, z);
  out[0] = r;
  out[1] = std::atan2(y, x);
  // Rounding can carry z / r just past 1, where acos returns NaN, hence the clamp; the test on r
  // avoids 0 / 0. For (0, 3, 4), r is 5 and the angle acos(0.8), about 0.6435.
  out[2] = r > 0.0 ? std::acos(std::clamp(z / r, -1.0, 1.0)) : 0.0;
}

void CVector02Mas::sphericalToxyz(const double* in, double* out) {
  const double r = in[0], azimuth = in[1], polar = in[2];
  out[0] = r * std::sin(polar) * std::cos(azimuth);
  out[1] = r * std::sin(polar) * std::sin(azimuth);
  out[2] = r * std::cos(polar);
}

double CVector02Mas::degToRad(double degrees) { return degrees * (std::numbers::pi / 180.0); }

double CVector02Mas::radToDeg(double radians) { return radians * (180.0 / std::numbers::pi); }

void CVector02Mas::xyzIOpenGL2Matlab(double* p) { xyzOpenGL2Matlab(p, p); }

void CVector02Mas::xyzIMatlab2OpenGL(double* p) { xyzMatlab2OpenGL(p, p); }

// (1, 2, 3) becomes (3, 1, 2), and xyzMatlab2OpenGL turns that back into (1, 2, 3).
void CVector02Mas::xyzOpenGL2Matlab(const double* a, double* b) {
  const double x = a[0], y = a[1], z = a[2];
  b[0] = z;
  b[1] = x;
  b[2] = y;
}

void CVector02Mas::xyzMatlab2OpenGL(const double* a, double* b) {
  const double x = a[0], y = a[1], z = a[2];
  b[0] = y;
  b[1] = z;
  b[2] = x;
}

void CVector02Mas::swap2D(double* p) {
  const double t = p[0];
  p[0] = p[1];
  p[1] = t;
}
