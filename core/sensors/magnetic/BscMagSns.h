// Geometry record of one magnetic pick-up element (a SQUID coil or an OPM vapour cell) and
// the vector and projection helpers that sensor layouts call without an object.
#pragma once

#include "afx/String.h"

// One integration point of a winding: where it lies and the field the forward model found there.
struct BscMagSnsPoint {
  double ptPos[3] = {0, 0, 0};
  double ptField[3] = {0, 0, 0};
};

class CArchive;

class CBscMagSns {
 public:
  static constexpr int kPointRows = 12;

  CBscMagSns();
  CBscMagSns(const CBscMagSns&) = default;
  CBscMagSns& operator=(const CBscMagSns&) = default;
  ~CBscMagSns() = default;

  static double dotProduct(const double* a, const double* b);
  static void crossProduct(const double* a, const double* b, double* out);
  static double vectorMagnitude(double x, double y, double z);
  // Polar angle from +y, azimuth from +z towards +x. With normalise the result has length 1
  // (a zero result stays zero).
  static int spherical2Cartesian(double r, double azimuth, double polar, double& x, double& y, double& z,
                                 bool normalise);
  static int spherical2CartesianVSM(double r, double polar, double azimuth, double& x, double& y, double& z,
                                    bool normalise);
  // Azimuthal projection about the third axis: the pole maps to the centre, the equator to
  // radius 5/6, a polar angle of 108 degrees to radius 1.
  static int flatten3Dto2D(double x, double y, double z, double& u, double& v);
  // Perspective division by z/|d| + 1; 0 (outputs untouched) when d is 0.
  static int project3Dto2D(double x, double y, double z, double d, double& u, double& v);

  int getCoilPositionD(double& x, double& y, double& z) const;
  int getCoilPositionF(float& x, float& y, float& z) const;
  // Moves the element; its integration points no longer fit and are marked not ready.
  int setCoilPosition(double x, double y, double z);
  int getNmlDirXYZ(double& x, double& y, double& z) const;
  int getNmlDirXYZf(double& x, double& y, double& z) const { return getNmlDirXYZ(x, y, z); }
  int getCoilAxisRotateRr(double& ax, double& ay, double& az, double& angle) const;
  double* getPosP4() { return posP4; }
  const double* getPosP4() const { return posP4; }
  double* getOriP4() { return oriP4; }
  const double* getOriP4() const { return oriP4; }
  // Effective area: turns times area, kept in magApha and returned. Seen through a const
  // element the product is only returned; updateMagApha is the same as the non-const getter.
  double getMagApha() { return updateMagApha(); }
  double getMagApha() const;
  // The element's radius in the unit of its position: coilRadius, or where only the area was
  // recorded the radius of a disc of that area (the area is scaled once by a unit change, so one
  // more unitScale gives it in the positions' unit squared). 0 without either.
  double getFwdRadius() const;
  double updateMagApha();
  // Unit direction and the rotation that turns (0, 1, 0) onto the orientation; 0 for a zero
  // orientation. The integration points lie in the plane normal to the direction, so they
  // are marked not ready.
  int orient2DirXYZW_VctXYRD();
  // Rewrites (x, y, z) as (y, z, -x); uses no member data. Returns 0.
  int matlab2qvCoordinate(double& x, double& y, double& z) const;

  double vctXYRD[4];
  CString coilName;
  double posP4[4];
  double oriP4[4];
  double nmlDirXYZW[4];
  double rotAxis[4];
  double rotAngleRad;
  double rotAngleDeg;
  double auxP4a[4];
  double auxP4b[4];
  double auxP4c[4];
  double auxP4d[4];
  int auxInt1;
  BscMagSnsPoint coilB12Pts[kPointRows];
  int ptsReady;
  int coilTurns;
  double coilRadius;
  double coilArea;
  double magApha;
  double unitScale;
  int coilShape;
  double auxReal1;
  double auxReal2;

 protected:
  // The interleaved 4-vectors and point tables that the element archives share.
  static void serializeInterleaved(CArchive& ar, double* const* vectors, int count);
  static void serializePointTable(CArchive& ar, BscMagSnsPoint* rows);

 private:
  friend struct BscMagSnsLegacyAccess;  // lets the tests reach the legacy derivation
  int orient2DirXYZW_VctXYRD_bk();
  int getCoilVctXYRr_bk(double& x, double& y, double& r) const;
};

class CBscMagSnsqv : public CBscMagSns {
 public:
  CBscMagSnsqv() = default;
  CBscMagSnsqv(const CBscMagSnsqv&) = default;
  CBscMagSnsqv& operator=(const CBscMagSnsqv&) = default;
  ~CBscMagSnsqv() = default;
};
