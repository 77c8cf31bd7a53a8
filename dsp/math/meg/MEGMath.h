// MEG analysis routines without state: residual and noise variances over trials, simulated
// noise, spherical and Cartesian conversions in two conventions, rotations, tangent-plane angles
// of dipole orientations on a sphere, Euler-angle matrices, moving point sets to and from a
// sphere centre, and the field of a straight current. Angles are radians; a 3D point is three
// consecutive doubles.
#pragma once

#include "outside/matrix/Vector.h"

class CMEGMath : public CVectorqv {};

class CMEGMath01Basic : public CMEGMath {};

class CMEGMath02Ctfmethods : public CMEGMath01Basic {
 public:
  // sum (a - b)^2 / sum a^2 over rows x cols.
  double computeDataVariance(double** a, double** b, int rows, int cols);
  // Mean square of the plus-minus average (the first trial enters with a minus sign); 0 for
  // fewer than two trials or a negative sample count, 0/0 for no sample. The second array is
  // not read.
  double plusMinusAverageVariance(double** trials, double** other, int nTrials, int nSamples);
  // A new array of nSamples doubles (array delete): the variance of the mean of a - b over the
  // trials; null for fewer than two trials or no sample.
  double* interTrialVariance(double** a, double** b, int nTrials, int nSamples);
  // One sample of normal noise of variance v, and of standard deviation a sqrt(bandwidth),
  // from a 64-bit Mersenne twister seeded once per thread.
  double makeMonteCarloNoise(double v);
  double whiteNoiseBandwidth(double a, double bandwidth);
};

class CMEGMath03CoordinateTransform : public CMEGMath02Ctfmethods {
 public:
  // (azimuth, elevation from the x-y plane, radius) and back.
  int cart2sph(double* p, double* out);
  int sph2cart(double* p, double* out);
  // Rotate in place the vector held in elements 1 to 3 (element 0 untouched).
  int rotate_x(double* v, double a);
  int rotate_y(double* v, double a);
  int rotate_z(double* v, double a);
  // The unit tangent at r at angle a in the tangent plane, and its inverse, the angle in
  // (-pi, pi] of a tangent direction d. On the z axis the tangent basis is the limit reached
  // along the x-z plane; r = 0 has no tangent plane (0, output zero).
  int angle2cart(double* r, double* out, double a);
  int cart2angle(double* r, double* d, double* a);
  // Subtract (add) c from every point of pts (nRows rows of nPoints points) and of pts2
  // (nRows2 rows of one block, whose points per row follow from the row pointers, which must
  // be evenly spaced); 0 for a null c, or, after pts, for pts2 null, of fewer than two rows or
  // not evenly spaced.
  int move_to_center_of_sphere(double* c, double** pts, double** pts2, int nRows2, int nRows, int nPoints);
  int restore_center_of_sphere(double* c, double** pts, double** pts2, int nRows2, int nRows, int nPoints);
  // The z-x-z matrix of e = (phi, theta, psi) into three row pointers, and back (returns 0).
  int eulerAngle2Matrix(double* e, double** m);
  int matrix2EulerAngles(double** m, double* e);
  // Elevation from the x-z plane toward +y, azimuth in the x-z plane from +x toward +z;
  // the 01 form without quadrant correction or zero guard.
  static int coordCartesn2SphericD3D01(double x, double y, double z, double& r, double& elevation, double& azimuth);
  static int coordCartesn2SphericD3D(double x, double y, double z, double& r, double& elevation, double& azimuth);
  static int coordSpheric2CartesnD3D(double r, double elevation, double azimuth, double& x, double& y, double& z);

 private:
  int shiftPoints(double* c, double** pts, double** pts2, int nRows2, int nRows, int nPoints, double sign);
};

class CMEGMathqv : public CMEGMath03CoordinateTransform {
 public:
  // mu0 I / (2 pi d) with ten-decimal 4 pi and 2 pi.
  double magentiField4Current(double current, double distance);
};
