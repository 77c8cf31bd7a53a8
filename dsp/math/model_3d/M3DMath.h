// A rigid transform built from three offsets and three angles, moving points forward and back:
// the arithmetic in CTF head axes (CM3DMath02Ctf, CM3DMath06OperatorCtf) and adapters that take
// and give points and angles in Direct3D display axes (CM3DMath03DQv, CM3DMath07OperatorDQv).
// A Direct3D point (x, y, z) is the CTF point (-z, x, y); a Direct3D angle triple (a, b, c) is
// the CTF triple (c, a, b).
#pragma once

#include "core/geometry/CoordinateProcess.h"
#include "core/geometry/Point3Du.h"
#include "outside/matrix/Vector03Meg.h"

class CM3DMath {
 public:
  CM3DMath();  // T, R and X the identity

  int identMtxTRX(bool t, bool r, bool x);
  static int SidentMtxP(MATRIX4X4d& m);
  // c = b a (c may be a or b).
  static int SmultMtrxAB2C(const MATRIX4X4d& a, const MATRIX4X4d& b, MATRIX4X4d& c);

  MATRIX4X4d m_T;  // translation
  MATRIX4X4d m_R;  // rotation
  MATRIX4X4d m_X;  // R T: translate, then rotate
  CCoordinateProcessqv m_coordinate;
};

class CM3DMath02Ctf : public CM3DMath {
 public:
  // Add the offsets to column 3 of m.
  static int SsetTransPu_ctf01(MATRIX4X4d* m, const CPoint3Du& p);
  static int SsetTransXYZ_ctf01(MATRIX4X4d* m, double x, double y, double z);
  // m becomes the rotation about axis 1 (x), 2 or 3 times m; any other axis leaves m as it is.
  // Axis 2 puts -sin in row 0: it turns x toward +z.
  static int SsetRotateRad_ctf01(MATRIX4X4d* m, int axis, double angle);
  static int SsetRotateDeg_ctf01(MATRIX4X4d* m, int axis, double degrees);
  // R = Rx Ry Rz (a point is turned about z first); T and X stay.
  int setRotateRad_ctf03(double ax, double ay, double az);
  int setRotateDeg_ctf03(double ax, double ay, double az);
  // T from the offsets, R from the angles in degrees, X = R T.
  int setTransRotatDeg_ctf06(double tx, double ty, double tz, double ax, double ay, double az);
};

class CM3DMath03DQv : public CM3DMath02Ctf {
 public:
  int setRotateDeg_DQv03(double a, double b, double c);
  int setTransRotatDeg_DQv06(double tx, double ty, double tz, double a, double b, double c);
};

class CM3DMath06OperatorCtf : public CM3DMath03DQv {
 public:
  // Each reads its input completely before writing, so out may be p.
  static int StransRotatPu_ctf(const CPoint3Du* p, const MATRIX4X4d* m, CPoint3Du* out);
  static int SinverseTransRotatPu_ctf(const CPoint3Du* p, const MATRIX4X4d* m, CPoint3Du* out);
  int doTransRotat_ctf(double* p, double* out);
  int doRotat_ctf(double* p, double* out);
  int doInverseTransRotat_ctf(double* p, double* out);
  int doInverseRotat_ctf(double* p, double* out);
};

class CM3DMath07OperatorDQv : public CM3DMath06OperatorCtf {
 public:
  int doTransRotat_DQv(double* p, double* out);
  int doRotat_DQv(double* p, double* out);
  int doInverseTransRotat_DQv(double* p, double* out);
  int doInverseRotat_DQv(double* p, double* out);

 protected:
  // The rotated a + b minus the rotated b, in Direct3D axes.
  int doRotatOO_DQv(double* a, double* b, double* out);
};

class CM3DMathqv : public CM3DMath07OperatorDQv {};
