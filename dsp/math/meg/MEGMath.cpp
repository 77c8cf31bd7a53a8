// Variances over trials, noise samples and the coordinate conversions of the MEG maths.
#include "dsp/math/meg/MEGMath.h"

#include <cmath>
#include <cstdint>
#include <new>
#include <random>

namespace {

std::mt19937_64& generator() {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  return engine;
}

double standardNormal() {
  thread_local std::normal_distribution<double> normal(0.0, 1.0);
  return normal(generator());
}

// The tangent basis at r = (a, b, c): e1 and e2 perpendicular to r and to each other, each of
// length |r|. False for r = 0.
bool tangentBasis(const double* r, double* e1, double* e2) {
  const double a = r[0], b = r[1], c = r[2];
  const double rho = std::sqrt(a * a + b * b + c * c);
  const double q = a * a + b * b;
  if (!(rho > 0.0)) return false;
  if (q == 0.0) {
    // On the z axis the formulas below divide 0 by 0: take the limit of the basis along the
    // x-z plane instead.
    e1[0] = c, e1[1] = 0.0, e1[2] = 0.0;
    e2[0] = 0.0, e2[1] = rho, e2[2] = 0.0;
    return true;
  }
  e1[0] = (c * a * a + rho * b * b) / q;
  e1[1] = -a * b * (rho - c) / q;
  e1[2] = -a;
  e2[0] = -a * b * (rho - c) / q;
  e2[1] = (c * b * b + rho * a * a) / q;
  e2[2] = -b;
  return true;
}

// The pair (p, q) turned by angle a in its own plane: (c p - s q, s p + c q).
void turnPlane(double& p, double& q, double a) {
  const double c = std::cos(a), s = std::sin(a), x = p, y = q;
  p = c * x - s * y;
  q = s * x + c * y;
}

}  // namespace

double CMEGMath02Ctfmethods::computeDataVariance(double** a, double** b, int rows, int cols) {
  double num = 0.0, den = 0.0;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      const double d = a[i][j] - b[i][j];
      num += d * d;
      den += a[i][j] * a[i][j];
    }
  }
  return num / den;
}

double CMEGMath02Ctfmethods::plusMinusAverageVariance(double** trials, double**, int nTrials, int nSamples) {
  if (nTrials < 2 || nSamples < 0) return 0.0;
  double sum = 0.0;
  for (int i = 0; i < nSamples; ++i) {
    double m = 0.0;
    for (int j = 0; j < nTrials; ++j) m += (j % 2 == 0 ? -1.0 : 1.0) * trials[j][i];
    m /= nTrials;
    sum += m * m;
  }
  return sum / nSamples;
}

double* CMEGMath02Ctfmethods::interTrialVariance(double** a, double** b, int nTrials, int nSamples) {
  if (nTrials < 2 || nSamples <= 0) return nullptr;
  double* out = new (std::nothrow) double[static_cast<size_t>(nSamples)];
  if (!out) return nullptr;
  for (int i = 0; i < nSamples; ++i) {
    double s = 0.0;
    for (int j = 0; j < nTrials; ++j) {
      const double d = a[j][i] - b[j][i];
      s += d * d / (nTrials - 1);
    }
    out[i] = s / nTrials;
  }
  return out;
}

// Reseeding the C generator with the time at every call and summing six random bits gave only
// seven values, three times the asked variance, repeated within a second.
double CMEGMath02Ctfmethods::makeMonteCarloNoise(double v) { return std::sqrt(v) * standardNormal(); }

double CMEGMath02Ctfmethods::whiteNoiseBandwidth(double a, double bandwidth) {
  return a * std::sqrt(bandwidth) * standardNormal();
}

int CMEGMath03CoordinateTransform::cart2sph(double* p, double* out) {
  const double x = p[0], y = p[1], z = p[2];
  const double h = std::sqrt(x * x + y * y);
  out[0] = std::atan2(y, x);
  out[1] = std::atan2(z, h);
  out[2] = std::sqrt(x * x + y * y + z * z);
  return 1;
}

int CMEGMath03CoordinateTransform::sph2cart(double* p, double* out) {
  const double az = p[0], el = p[1], r = p[2];
  out[0] = r * std::cos(el) * std::cos(az);
  out[1] = r * std::cos(el) * std::sin(az);
  out[2] = r * std::sin(el);
  return 1;
}

int CMEGMath03CoordinateTransform::rotate_x(double* v, double a) {
  turnPlane(v[2], v[3], a);
  return 1;
}

int CMEGMath03CoordinateTransform::rotate_y(double* v, double a) {
  turnPlane(v[3], v[1], a);
  return 1;
}

int CMEGMath03CoordinateTransform::rotate_z(double* v, double a) {
  turnPlane(v[1], v[2], a);
  return 1;
}

int CMEGMath03CoordinateTransform::angle2cart(double* r, double* out, double a) {
  double e1[3], e2[3];
  if (!tangentBasis(r, e1, e2)) {
    out[0] = out[1] = out[2] = 0.0;
    return 0;
  }
  const double rho = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  const double s = std::sin(a), c = std::cos(a);
  for (int i = 0; i < 3; ++i) out[i] = (s * e1[i] + c * e2[i]) / rho;
  return 1;
}

int CMEGMath03CoordinateTransform::cart2angle(double* r, double* d, double* a) {
  double e1[3], e2[3];
  if (!tangentBasis(r, e1, e2)) {
    *a = 0.0;
    return 0;
  }
  const double u = e1[0] * d[0] + e1[1] * d[1] + e1[2] * d[2];
  const double w = e2[0] * d[0] + e2[1] * d[1] + e2[2] * d[2];
  // atan(u / w), with +-pi/2 for every w <= 1e-9, gave +-pi/2 for every angle beyond +-pi/2.
  *a = std::atan2(u, w);
  return 1;
}

int CMEGMath03CoordinateTransform::shiftPoints(double* c, double** pts, double** pts2, int nRows2, int nRows,
                                               int nPoints, double sign) {
  if (!c) return 0;
  if (pts) {
    for (int i = 0; i < nRows; ++i) {
      for (int k = 0; k < nPoints; ++k) {
        for (int j = 0; j < 3; ++j) pts[i][3 * k + j] += sign * c[j];
      }
    }
  }
  if (!pts2 || nRows2 < 2) return 0;
  // The rows of pts2 lie one after another in one block: the distance between row starts is
  // the row length, taken from rows 0 and 1 (rows 1 and 2 would read past a two-row table).
  // Rows that are not evenly spaced are refused rather than guessed at.
  const std::ptrdiff_t stride = pts2[1] - pts2[0];
  if (stride <= 0 || stride % 3 != 0) return 0;
  for (int i = 1; i < nRows2; ++i) {
    if (pts2[i] - pts2[i - 1] != stride) return 0;
  }
  for (int i = 0; i < nRows2; ++i) {
    for (std::ptrdiff_t k = 0; k < stride; ++k) pts2[i][k] += sign * c[k % 3];
  }
  return 1;
}

int CMEGMath03CoordinateTransform::move_to_center_of_sphere(double* c, double** pts, double** pts2, int nRows2,
                                                            int nRows, int nPoints) {
  return shiftPoints(c, pts, pts2, nRows2, nRows, nPoints, -1.0);
}

int CMEGMath03CoordinateTransform::restore_center_of_sphere(double* c, double** pts, double** pts2, int nRows2,
                                                            int nRows, int nPoints) {
  return shiftPoints(c, pts, pts2, nRows2, nRows, nPoints, 1.0);
}

int CMEGMath03CoordinateTransform::eulerAngle2Matrix(double* e, double** m) {
  const double sf = std::sin(e[0]), cf = std::cos(e[0]);
  const double st = std::sin(e[1]), ct = std::cos(e[1]);
  const double sp = std::sin(e[2]), cp = std::cos(e[2]);
  m[0][0] = cf * cp - sf * ct * sp;
  m[0][1] = cf * ct * sp + sf * cp;
  m[0][2] = st * sp;
  m[1][0] = -sp * cf - sf * ct * cp;
  m[1][1] = cf * ct * cp - sf * sp;
  m[1][2] = st * cp;
  m[2][0] = sf * st;
  m[2][1] = -st * cf;
  m[2][2] = ct;
  return 1;
}

int CMEGMath03CoordinateTransform::matrix2EulerAngles(double** m, double* e) {
  const double phi = std::atan2(m[2][0], -m[2][1]);
  const double psi = std::atan2(m[0][2], m[1][2]);
  const double sinTheta = std::fabs(m[0][2]) > std::fabs(m[1][2]) ? m[0][2] / std::sin(psi) : m[1][2] / std::cos(psi);
  e[0] = phi;
  e[1] = std::atan2(sinTheta, m[2][2]);
  e[2] = psi;
  return 0;
}

int CMEGMath03CoordinateTransform::coordCartesn2SphericD3D01(double x, double y, double z, double& r,
                                                              double& elevation, double& azimuth) {
  r = std::sqrt(x * x + y * y + z * z);
  elevation = std::asin(y / r);
  azimuth = std::atan(z / x);
  return 1;
}

int CMEGMath03CoordinateTransform::coordCartesn2SphericD3D(double x, double y, double z, double& r, double& elevation,
                                                            double& azimuth) {
  r = std::sqrt(x * x + y * y + z * z);
  elevation = r == 0.0 ? 0.0 : std::asin(y / r);
  azimuth = std::atan2(z, x);
  return 1;
}

int CMEGMath03CoordinateTransform::coordSpheric2CartesnD3D(double r, double elevation, double azimuth, double& x,
                                                            double& y, double& z) {
  x = r * std::cos(elevation) * std::cos(azimuth);
  y = r * std::sin(elevation);
  z = r * std::cos(elevation) * std::sin(azimuth);
  return 1;
}

double CMEGMathqv::magentiField4Current(double current, double distance) {
  return std::pow(10.0, -7) * 12.5663706152 * current / (distance * 6.2831853076);
}
