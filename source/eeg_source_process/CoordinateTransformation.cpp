// Rotations, spherical coordinates, tangent frames, point shifts and Legendre functions.
#include "source/eeg_source_process/CoordinateTransformation.h"

#include <cmath>
#include <numbers>

namespace {

// Columns 1 and 2 of the rotation R(p) that turns the z axis into p / |p| about z x p.
void tangentFrame(const double* p, double c1[3], double c2[3]) {
  // The input p is 1-based, while both output columns are 0-based.
  const double x = p[1], y = p[2], z = p[3];
  const double m = x * x + y * y;
  const double r = std::sqrt(m + z * z);
  // The closed form further down divides by r * m, so a zero planar part has to leave first. A
  // zero vector p also ends here and gets the identity.
  if (m == 0.0) {
    // On the z axis the rotation axis vanishes: identity above, half turn about x below.
    const double s = z < 0.0 ? -1.0 : 1.0;
    c1[0] = 1.0; c1[1] = 0.0; c1[2] = 0.0;
    c2[0] = 0.0; c2[1] = s;   c2[2] = 0.0;
    return;
  }
  // For p = (1, 0, 0) this gives r = m = 1, c1 = (0, 0, -1) and c2 = (0, 1, 0), both perpendicular
  // to p.
  const double rm = r * m;
  const double offDiagonal = -x * y * (r - z) / rm;
  c1[0] = (z * x * x + y * y * r) / rm;
  c1[1] = offDiagonal;
  c1[2] = -x / r;
  c2[0] = offDiagonal;
  c2[1] = (z * y * y + x * x * r) / rm;
  c2[2] = -y / r;
}

// rowsB comes before rowsA, but pointsPerRowA before pointsPerRowB. All four are plain ints, so a
// swapped pair compiles unnoticed. The public shift methods use the same order.
int shiftPoints(const double* o, double sign, double** A, double** B, int rowsB, int rowsA,
                int pointsPerRowA, int pointsPerRowB) {
  if (!o) return 1;
  const auto shift = [&](double** table, int rows, int points) {
    if (!table) return;
    // Point k fills columns 3k + 1 to 3k + 3, so the second point of a row sits in columns 4 to 6.
    for (int i = 1; i <= rows; ++i)
      for (int k = 0; k < points; ++k)
        for (int j = 1; j <= 3; ++j) table[i][3 * k + j] += sign * o[j];
  };
  shift(A, rowsA, pointsPerRowA);
  shift(B, rowsB, pointsPerRowB);
  return 1;
}

}  // namespace

int CCoordinateTransformation::turnAboutX(double* v, double a) const {
  // The old coordinates are copied first because v[2] is overwritten before v[3] is computed. A
  // positive angle turns y towards z: a = pi/2 takes (0, 1, 0) to (0, 0, 1).
  const double y = v[2], z = v[3], c = std::cos(a), s = std::sin(a);
  v[2] = y * c - z * s;
  v[3] = z * c + y * s;
  return 1;
}

int CCoordinateTransformation::turnAboutY(double* v, double a) const {
  // A positive angle turns z towards x: a = pi/2 takes (0, 0, 1) to (1, 0, 0).
  const double x = v[1], z = v[3], c = std::cos(a), s = std::sin(a);
  v[3] = z * c - x * s;
  v[1] = x * c + z * s;
  return 1;
}

int CCoordinateTransformation::turnAboutZ(double* v, double a) const {
  // A positive angle turns x towards y: a = pi/2 takes (1, 0, 0) to (0, 1, 0).
  const double x = v[1], y = v[2], c = std::cos(a), s = std::sin(a);
  v[1] = x * c - y * s;
  v[2] = y * c + x * s;
  return 1;
}

int CCoordinateTransformation::cartesianToSpherical(const double* v, double* s) const {
  // All inputs are read before the first write, which is what lets s and v be the same array.
  const double x = v[1], y = v[2], z = v[3];
  const double planar = std::sqrt(x * x + y * y);
  s[1] = std::atan2(y, x);
  // The elevation counts from the xy plane, not from the z axis: (0, 0, 2) gives azimuth 0,
  // elevation pi/2 and radius 2.
  s[2] = std::atan2(z, planar);
  s[3] = std::sqrt(x * x + y * y + z * z);
  return 1;
}

int CCoordinateTransformation::sphericalToCartesian(const double* s, double* v) const {
  const double phi = s[1], elevation = s[2], r = s[3];
  v[1] = r * std::cos(elevation) * std::cos(phi);
  v[2] = r * std::cos(elevation) * std::sin(phi);
  v[3] = r * std::sin(elevation);
  return 1;
}

int CCoordinateTransformation::tangentDirection(const double* p, double* u, double psi) const {
  double c1[3], c2[3];
  tangentFrame(p, c1, c2);
  const double s = std::sin(psi), c = std::cos(psi);
  // psi = 0 gives column 2 and psi = pi/2 gives column 1.
  for (int j = 0; j < 3; ++j) u[j + 1] = s * c1[j] + c * c2[j];
  return 1;
}

int CCoordinateTransformation::tangentAngle(const double* p, const double* q, double* psi) const {
  double c1[3], c2[3];
  tangentFrame(p, c1, c2);
  // Projecting on the frame drops the part of q along p, and the length of q cancels in s / c. The
  // limit on c is absolute, however, so it does depend on that length. With s = 1 and c = -1 the
  // result is -pi/4, the direction of -q.
  const double s = q[1] * c1[0] + q[2] * c1[1] + q[3] * c1[2];
  const double c = q[1] * c2[0] + q[2] * c2[1] + q[3] * c2[2];
  // Directions with c < 0 get the angle of -q, the same axis, rather than a fixed +-pi/2.
  if (std::fabs(c) > 1e-9) *psi = std::atan(s / c);
  else *psi = (s > 0.0 ? 1.0 : -1.0) * std::numbers::pi / 2.0;
  return 1;
}

int CCoordinateTransformation::shiftPointsToOrigin(const double* o, double** A, double** B,
                                                   int rowsB, int rowsA, int pointsPerRowA,
                                                   int pointsPerRowB) const {
  return shiftPoints(o, -1.0, A, B, rowsB, rowsA, pointsPerRowA, pointsPerRowB);
}

int CCoordinateTransformation::shiftPointsFromOrigin(const double* o, double** A, double** B,
                                                     int rowsB, int rowsA, int pointsPerRowA,
                                                     int pointsPerRowB) const {
  return shiftPoints(o, 1.0, A, B, rowsB, rowsA, pointsPerRowA, pointsPerRowB);
}

double CCoordinateTransformation::associatedLegendre(int l, int m, double x) const {
  // Builds P_m^m as a product. For m = 2 and x = 0 the factors -1 and -3 give 3; for m = 0 it
  // stays 1.
  double pmm = 1.0;
  if (m > 0) {
    const double root = std::sqrt((1.0 - x) * (1.0 + x));
    for (int i = 1; i <= m; ++i) pmm *= -(2.0 * i - 1.0) * root;
  }
  if (l == m) return pmm;
  double pmm1 = x * (2.0 * m + 1.0) * pmm;
  if (l == m + 1) return pmm1;
  // Each pass needs only the two previous degrees, kept in pmm and pmm1. For l = 2, m = 0, x = 0.5
  // the single pass gives (0.5 * 3 * 0.5 - 1) / 2 = -0.125.
  double pll = 0.0;
  for (int ll = m + 2; ll <= l; ++ll) {
    pll = (x * (2.0 * ll - 1.0) * pmm1 - (ll + m - 1.0) * pmm) / (ll - m);
    pmm = pmm1;
    pmm1 = pll;
  }
  return pll;
}
