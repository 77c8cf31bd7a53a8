// Three-element vector helpers: dot products, 3 x 3 matrix products, spherical coordinates,
// and the axis order between the 3D views' frame ("OpenGL") and the Matlab frame.
#pragma once

class CVector02Mas {
 public:
  static double dot3(const double* a, const double* b);
  static double magnitude3(const double* v);
  static void setVector3v(double* v, double x, double y, double z);
  // out = M v and out = M^T v for a 3 x 3 matrix given by rows; out may be v.
  static void matrixXvector3(const double M[3][3], const double* v, double* out);
  static void matrixTXvector3(const double M[3][3], const double* v, double* out);
  // (length, azimuth, polar angle) in radians: azimuth atan2(y, x) from +x toward +y, polar
  // angle from +z; a zero vector gives (0, 0, 0). out may be v.
  static void xyzTospherical(const double* v, double* out);
  // The inverse of xyzTospherical: in = (length, azimuth, polar angle). out may be in.
  static void sphericalToxyz(const double* in, double* out);
  static double degToRad(double degrees);
  static double radToDeg(double radians);
  // The Matlab frame is the OpenGL frame with its axes taken in the order (z, x, y):
  // (x, y, z)_Matlab = (z, x, y)_OpenGL. It is a rotation (no mirror), so cross products and
  // therefore fields keep their meaning in both frames; the two directions are inverse.
  static void xyzIOpenGL2Matlab(double* p);
  static void xyzIMatlab2OpenGL(double* p);
  static void xyzOpenGL2Matlab(const double* a, double* b);
  static void xyzMatlab2OpenGL(const double* a, double* b);
  // Exchanges p[0] and p[1].
  static void swap2D(double* p);
};
