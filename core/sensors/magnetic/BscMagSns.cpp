// Geometry of one magnetic pick-up element: direction and rotation, vector helpers, projections.
#include "core/sensors/magnetic/BscMagSns.h"

#include "afx/Archive.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad2Deg = 57.29577951308232;
// 180 / 3.1415926538: the factor of the legacy derivation, kept for its stored values.
constexpr double kRad2DegLegacy = 57.29577950924861;
// Smallest normal single-precision value: keeps the arccos argument finite.
constexpr double kMinLength = 1.1754943508222875e-38;

// Rounding can push a quotient such as y / L just past 1, and std::acos answers NaN there; a value
// of 1.0000000000000002 becomes 1 and gives angle 0.
double clampUnit(double c) { return std::clamp(c, -1.0, 1.0); }

void zero4(double* v) { std::fill(v, v + 4, 0.0); }

}  // namespace

CBscMagSns::CBscMagSns()
    : rotAngleRad(0),
      rotAngleDeg(0),
      auxInt1(0),
      ptsReady(0),
      coilTurns(0),
      coilRadius(0),
      coilArea(0),
      magApha(0),
      unitScale(1.0),
      coilShape(0),
      auxReal1(0),
      auxReal2(0) {
  coilName = "None";
  // The initialiser list leaves these nine four-value arrays out, so they are cleared here;
  // coilB12Pts needs no entry because its rows carry their own zero defaults.
  for (double* v : {vctXYRD, posP4, oriP4, nmlDirXYZW, rotAxis, auxP4a, auxP4b, auxP4c, auxP4d}) zero4(v);
}

double CBscMagSns::dotProduct(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void CBscMagSns::crossProduct(const double* a, const double* b, double* out) {
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;  // written last so that out may alias a or b
  out[1] = y;
  out[2] = z;
}

double CBscMagSns::vectorMagnitude(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

static void normaliseTriple(double& x, double& y, double& z) {
  const double len = CBscMagSns::vectorMagnitude(x, y, z);
  if (len == 0) return;  // radius 0: the zero vector has no direction
  x /= len;
  y /= len;
  z /= len;
}

int CBscMagSns::spherical2Cartesian(double r, double azimuth, double polar, double& x, double& y, double& z,
                                    bool normalise) {
  // With r = 1 and polar = pi/2, azimuth 0 gives (0, 0, 1) and azimuth pi/2 gives (1, 0, 0), up to
  // rounding.
  x = r * std::sin(polar) * std::sin(azimuth);
  y = r * std::cos(polar);
  z = r * std::sin(polar) * std::cos(azimuth);
  // After this only the sign of r still counts: a negative r yields the unit vector pointing the
  // opposite way.
  if (normalise) normaliseTriple(x, y, z);
  return 1;
}

int CBscMagSns::spherical2CartesianVSM(double r, double polar, double azimuth, double& x, double& y, double& z,
                                       bool normalise) {
  // Polar comes before azimuth in this signature and after it in the other. All are doubles, so
  // the compiler would not notice a mix-up.
  return spherical2Cartesian(r, azimuth, polar, x, y, z, normalise);
}

int CBscMagSns::flatten3Dto2D(double x, double y, double z, double& u, double& v) {
  const double s = x * x + y * y;
  const double R = std::sqrt(s + z * z);
  double theta;
  // Taken when z is zero or too small to change R. It also catches the origin, where the other
  // branch would divide 0 by 0; the origin therefore lands at (5/6, 0).
  if (s >= R * R) {
    theta = kPi / 2;
  } else {
    theta = std::asin(std::min(1.0, std::sqrt(s) / R));
    // asin only covers 0 to pi/2, so points below the equator are mirrored here. For (0, 1, -1)
    // asin gives pi/4, theta becomes 3pi/4 and the radius is 0.75 / 0.6 = 1.25.
    if (z < 0) theta = kPi - theta;
  }
  // On the axis atan2 would depend on the signs of the zeros: x = -0.0 gives pi, which would move
  // the lower pole from u = 5/3 to -5/3.
  const double phi = (x == 0 && y == 0) ? 0.0 : std::atan2(y, x);
  const double scale = 0.6 * kPi;
  u = std::cos(phi) * theta / scale;
  v = std::sin(phi) * theta / scale;
  return 1;
}

int CBscMagSns::project3Dto2D(double x, double y, double z, double d, double& u, double& v) {
  const double dd = std::fabs(d);
  if (dd == 0) return 0;
  // The sign of d plays no part. With z = 10 and d = -5, k is 3 and x = 6 maps to u = 2; a point
  // with z = 0 keeps its x and y.
  const double k = z / dd + 1;
  u = x / k;
  v = y / k;
  return 1;
}

namespace {

// The first three values of v into x, y and z. 1.
template <class T>
int firstThree(const double* v, T& x, T& y, T& z) {
  x = static_cast<T>(v[0]);
  y = static_cast<T>(v[1]);
  z = static_cast<T>(v[2]);
  return 1;
}

}  // namespace

int CBscMagSns::getCoilPositionD(double& x, double& y, double& z) const { return firstThree(posP4, x, y, z); }

int CBscMagSns::getCoilPositionF(float& x, float& y, float& z) const { return firstThree(posP4, x, y, z); }

int CBscMagSns::setCoilPosition(double x, double y, double z) {
  posP4[0] = x;
  posP4[1] = y;
  posP4[2] = z;
  // A write through the pointer from getPosP4 does not pass here and leaves ptsReady as it was.
  ptsReady = 0;
  return 1;
}

int CBscMagSns::getNmlDirXYZ(double& x, double& y, double& z) const { return firstThree(nmlDirXYZW, x, y, z); }

// The axis is handed out as orient2DirXYZW_VctXYRD stores it, not scaled to length 1, and it is
// the zero vector for an orientation along y. The angle is in radians.
int CBscMagSns::getCoilAxisRotateRr(double& ax, double& ay, double& az, double& angle) const {
  angle = rotAngleRad;
  return firstThree(rotAxis, ax, ay, az);
}

double CBscMagSns::getMagApha() const { return static_cast<double>(coilTurns) * coilArea; }

double CBscMagSns::getFwdRadius() const {
  // A recorded radius wins over the area. Without one, an area of 4 pi with unitScale 1 gives
  // radius 2; a unitScale that is zero or negative counts as 1, and the sign of the area is
  // ignored.
  if (coilRadius > 0.0) return coilRadius;
  const double area = std::fabs(coilArea) * (unitScale > 0.0 ? unitScale : 1.0);
  return area > 0.0 ? std::sqrt(area / kPi) : 0.0;
}

double CBscMagSns::updateMagApha() {
  // as_const selects the const overload, which only multiplies. The non-const getMagApha calls
  // this method, so without the cast the two would call each other without end.
  magApha = std::as_const(*this).getMagApha();
  return magApha;
}

// Reads oriP4 and refreshes nmlDirXYZW, rotAxis and both angles together, so it has to run again
// after oriP4 changes or the getters return the earlier direction.
int CBscMagSns::orient2DirXYZW_VctXYRD() {
  const double x = oriP4[0], y = oriP4[1], z = oriP4[2];
  const double L = vectorMagnitude(x, y, z);
  ptsReady = 0;
  if (L == 0) {
    zero4(nmlDirXYZW);
    rotAxis[0] = rotAxis[1] = rotAxis[2] = 0;
    rotAngleRad = rotAngleDeg = 0;
    return 0;
  }
  nmlDirXYZW[0] = x / L;
  nmlDirXYZW[1] = y / L;
  nmlDirXYZW[2] = z / L;
  nmlDirXYZW[3] = L;
  // Held to [-1, 1] so that arccos always has a value.
  rotAngleRad = std::acos(clampUnit(y / std::max(L, kMinLength)));
  // This is the cross product of (0, 1, 0) and the orientation, so y drops out. Orientation (2, 0,
  // 0) gives direction (1, 0, 0), axis (0, 0, -2) and an angle of 90 degrees.
  rotAxis[0] = z;
  rotAxis[1] = 0;
  rotAxis[2] = -x;
  rotAxis[3] = L;
  rotAngleDeg = rotAngleRad * kRad2Deg;
  return 1;
}

int CBscMagSns::matlab2qvCoordinate(double& x, double& y, double& z) const {
  // The inputs are copied first because x is overwritten before z needs it: (1, 2, 3) becomes (2,
  // 3, -1).
  const double ox = x, oy = y, oz = z;
  x = oy;
  y = oz;
  z = -ox;
  return 0;
}

int CBscMagSns::orient2DirXYZW_VctXYRD_bk() {
  const double x = oriP4[0], y = oriP4[1], z = oriP4[2];
  const double L = vectorMagnitude(x, y, z);
  ptsReady = 0;
  if (L == 0) {
    zero4(nmlDirXYZW);
    zero4(vctXYRD);
    return 0;
  }
  nmlDirXYZW[0] = x / L;
  nmlDirXYZW[1] = y / L;
  nmlDirXYZW[2] = z / L;
  nmlDirXYZW[3] = L;
  // With z = 0 both axis components below would vanish, so a tiny value stands in; the direction
  // above keeps the true z. Orientation (1, 0, 0) then gives axis (0, 1e-7) and an angle just
  // under pi/2.
  const double zz = (z == 0) ? 1e-7 : z;
  double angle = std::acos(clampUnit(zz / L));
  // The axis below is multiplied by zz and so flips for a negative zz; negating the angle as well
  // keeps the rotation the same.
  if (zz < 0) angle = -angle;
  vctXYRD[0] = -y * zz;
  vctXYRD[1] = x * zz;
  vctXYRD[2] = angle;
  vctXYRD[3] = angle * kRad2DegLegacy;
  return 1;
}

// The third value is the angle in radians, as left by the last orient2DirXYZW_VctXYRD_bk; the
// degrees in vctXYRD[3] are not handed out.
int CBscMagSns::getCoilVctXYRr_bk(double& x, double& y, double& r) const {
  x = vctXYRD[0];
  y = vctXYRD[1];
  r = vctXYRD[2];
  return 1;
}

// Both tables go through the archive in one transfer each, in the order the records keep them.
void CBscMagSns::serializeInterleaved(CArchive& ar, double* const* vectors, int count) {
  constexpr int kMost = 16;
  double values[4 * kMost];
  // More vectors than the local buffer holds go one value at a time, in the same order as the
  // array path. A negative count transfers nothing.
  if (count < 0 || count > kMost) {
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < count; ++i) exchange(ar, vectors[i][k]);
    return;
  }
  const size_t n = static_cast<size_t>(4 * count);
  if (ar.IsStoring()) {
    // The first components of all vectors come first, then all second ones: with count 3,
    // component 1 of vector 2 sits at index 5. The reading loop must use the same index.
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < count; ++i) values[k * count + i] = vectors[i][k];
    ar.WriteArray(values, n);
  } else {
    ar.ReadArray(values, n);
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i < count; ++i) vectors[i][k] = values[k * count + i];
  }
}

void CBscMagSns::serializePointTable(CArchive& ar, BscMagSnsPoint* rows) {
  double values[kPointRows * 6];
  if (ar.IsStoring()) {
    double* v = values;
    // Field and position alternate per component, field first, which differs from the member order
    // of BscMagSnsPoint; the rows therefore cannot be written as one block of memory.
    for (int r = 0; r < kPointRows; ++r)
      for (int k = 0; k < 3; ++k) {
        *v++ = rows[r].ptField[k];
        *v++ = rows[r].ptPos[k];
      }
    ar.WriteArray(values, kPointRows * 6);
  } else {
    // The rows change only once the whole table has been read into the buffer.
    ar.ReadArray(values, kPointRows * 6);
    const double* v = values;
    for (int r = 0; r < kPointRows; ++r)
      for (int k = 0; k < 3; ++k) {
        rows[r].ptField[k] = *v++;
        rows[r].ptPos[k] = *v++;
      }
  }
}
