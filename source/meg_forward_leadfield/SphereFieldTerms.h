// The terms of the spherical-conductor fields that the point formulas and the coil formulas
// both start from. Each is computed in one order, so the point field and the coil lead field of
// one formula stay consistent to the bit.
#pragma once

#include "source/common_forward_leadfield/Vec3.h"

#include <cfloat>
#include <cmath>

// Sarvas' field of a dipole at r0 at the point r: d = r - r0, a = |d|, rho = |r|,
// F = a (rho a + rho^2 - r0 . r) and the two coefficients of grad F along r and r0.
struct SarvasTerms {
  double d[3];
  double a = 0.0, rho = 0.0, F = 0.0, gr = 0.0, g0 = 0.0;

  // False where the field is not defined: r at the source or at the centre, or F zero.
  bool make(const double* r, const double* r0) {
    vec3::minus(r, r0, d);
    a = vec3::norm(d), rho = vec3::norm(r);
    if (a == 0.0 || rho == 0.0) return false;
    F = a * (rho * a + rho * rho - vec3::dot(r0, r));
    if (F == 0.0) return false;
    const double dr = vec3::dot(d, r);
    gr = a * a / rho + dr / a + 2 * a + 2 * rho, g0 = a + 2 * rho + dr / a;
    return true;
  }
};

// The same field in the form of Cuffin and FieldTrip: F = a (r . d + a rho), s = -1/F, and the
// gradient G (over w = |r0|^2 rho^2 - (r0 . r)^2) where w is not below DBL_EPSILON.
struct CuffinTerms {
  double d[3];
  double G[3] = {0, 0, 0};
  double a = 0.0, rho = 0.0, s = 0.0, w = 0.0;
  bool hasGradient = false;

  bool make(const double* r, const double* r0) {
    vec3::minus(r, r0, d);
    a = vec3::norm(d), rho = vec3::norm(r);
    if (a == 0.0 || rho == 0.0) return false;
    const double F = a * (vec3::dot(r, d) + a * rho);
    if (F == 0.0) return false;
    s = -1.0 / F;
    const double rr0 = vec3::dot(r0, r), r02 = vec3::dot(r0, r0);
    w = r02 * rho * rho - rr0 * rr0;
    hasGradient = !(w < DBL_EPSILON);
    if (hasGradient) {
      const double c1 = 2 * s * rr0, c2 = 1 / a - 2 * s * r02 - 1 / rho, c3 = -vec3::dot(r0, d) / (a * a * a);
      for (int k = 0; k < 3; ++k) G[k] = c1 * r0[k] + c2 * r[k] + c3 * d[k];
    }
    return true;
  }
};

// The dipole's own (Biot-Savart) term: out = factor (w x d) / |d|^3 with d = r - r0, or
// factor (d x w) / |d|^3 with dFirst; zeros at the source.
inline void biotSavartTerm(const double* r, const double* r0, const double* w, bool dFirst, double factor,
                           double* out) {
  vec3::zero3(out);
  double d[3];
  vec3::minus(r, r0, d);
  const double a = vec3::norm(d);
  if (a == 0.0) return;
  double c[3];
  if (dFirst) vec3::cross(d, w, c);
  else vec3::cross(w, d, c);
  const double K = factor / (a * a * a);
  for (int k = 0; k < 3; ++k) out[k] = K * c[k];
}

// Rows theta, phi, r of the spherical frame at azimuth sph[1] and polar angle sph[2].
inline void sphericalFrameRows(const double* sph, double R[3][3]) {
  const double ct = std::cos(sph[2]), st = std::sin(sph[2]), cp = std::cos(sph[1]), sp = std::sin(sph[1]);
  R[0][0] = ct * cp, R[0][1] = ct * sp, R[0][2] = -st;
  R[1][0] = -sp, R[1][1] = cp, R[1][2] = 0.0;
  R[2][0] = st * cp, R[2][1] = st * sp, R[2][2] = ct;
}
