// CCoordinateTransformation ... CCoordinateTransformationqv: rotations about the axes, spherical
// coordinates, the tangent frame of a dipole on a sphere, shifts of point tables and the
// associated Legendre functions of the EEG sphere lead field.
#pragma once

#include "source/eeg_source_process/EegMath.h"

// Points are 1-based vectors (x, y, z) in [1..3]; spherical coordinates are (azimuth, elevation,
// radius) in the same layout, angles in radians. Every operation returns 1 and writes its output
// in place; input and output may be the same vector.
class CCoordinateTransformation : public CEegMathqv {
 public:
  int turnAboutX(double* v, double a) const;
  int turnAboutY(double* v, double a) const;
  int turnAboutZ(double* v, double a) const;
  int cartesianToSpherical(const double* v, double* s) const;
  int sphericalToCartesian(const double* s, double* v) const;
  // u = sin(psi) * R(p) column 1 + cos(psi) * R(p) column 2, a unit vector perpendicular to p,
  // where R(p) turns the z axis into p / |p|. On the z axis R(p) is the identity (z >= 0) or the
  // half turn about x (z < 0).
  int tangentDirection(const double* p, double* u, double psi) const;
  // The angle psi whose tangentDirection at p is q, or -q when q points into the half-plane
  // that angles within (-pi/2, pi/2) do not reach.
  int tangentAngle(const double* p, const double* q, double* psi) const;
  // Subtracts (adds) the origin o[1..3] from every point of table A (rows 1..rowsA, points
  // 1..pointsPerRowA of 3 values from column 1) and of table B (rows 1..rowsB, pointsPerRowB
  // points). A null origin or table is skipped.
  int shiftPointsToOrigin(const double* o, double** A, double** B, int rowsB, int rowsA,
                          int pointsPerRowA, int pointsPerRowB) const;
  int shiftPointsFromOrigin(const double* o, double** A, double** B, int rowsB, int rowsA,
                            int pointsPerRowA, int pointsPerRowB) const;
  // P_l^m(x) with the Condon-Shortley sign (-1)^m, by upward recurrence in l; 0 <= m <= l and
  // |x| <= 1 are the caller's to keep.
  double associatedLegendre(int l, int m, double x) const;
};

class CCoordinateTransformationqv : public CCoordinateTransformation {};
