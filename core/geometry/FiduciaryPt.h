// One labelled 3D landmark (position, direction with its marker rotation, colour, shape, sizes,
// name) and its archive record "FIDPT3D".
#pragma once

#include "afx/String.h"

class CArchive;
class CWnd;

class CFiduciaryPt {
 public:
  CFiduciaryPt();
  CFiduciaryPt(const CFiduciaryPt&) = default;
  CFiduciaryPt& operator=(const CFiduciaryPt&) = default;
  virtual ~CFiduciaryPt() = default;

  // Gives every field its initial value.
  int reset();
  // Sets position x, y, z; the fourth component and isSet stay.
  int setFidPtPosition(double x, double y, double z);
  int shiftFidPtPosition(double dx, double dy, double dz);
  // Stores the normalised direction and the marker rotation derived from it; returns 0 and
  // changes nothing for a vector whose length is not a positive finite number.
  int setFidPtDirRxy(double x, double y, double z);
  // The direction from the origin through the point.
  int setFidPtDirRxy4Pos();
  // Normalises the stored direction and derives the rotation again (0 for a zero direction).
  int setFidPtVctXYRD4DirXYZ();

  // Axis (+Y x v, not normalised), angle between +Y and v, and |v|. Returns 0 for a zero
  // vector, after zeroing axisX, axisY and both angles (axisZ and length are left).
  static int dirXYZ2axisRotate(double x, double y, double z, double& axisX, double& axisY, double& axisZ,
                               double& angleRadian, double& angleDegree, double& length);
  static void crossProduct(const double a[3], const double b[3], double out[3]);
  static double dotProduct(const double a[3], const double b[3]);
  static double vectorMagnitude(double x, double y, double z);

  double auxXYZ[4];
  double posXYZ[4];
  double dirXYZ[4];
  double rotAxis[4];  // x, y, z of the axis and, fourth, the length of the vector it came from
  double rotRadian;
  double rotDegree;
  double colorRGBA[4];
  int isSet;
  unsigned int ptShape;
  int overlap2D;
  double size3D;
  int size2D;
  CString name;
};

class CFiduciaryPt02Prcs : public CFiduciaryPt {
 public:
  CFiduciaryPt02Prcs() = default;
  CFiduciaryPt02Prcs(const CFiduciaryPt02Prcs&) = default;
  CFiduciaryPt02Prcs& operator=(const CFiduciaryPt02Prcs&) = default;
  ~CFiduciaryPt02Prcs() override = default;

  // Swap two components of the position; the direction stays.
  int flipX2Y();
  int flipX2Z();
  int flipY2Z();
};

class CFiduciaryPt9File : public CFiduciaryPt02Prcs {
 public:
  CFiduciaryPt9File() = default;
  CFiduciaryPt9File(const CFiduciaryPt9File&) = default;
  CFiduciaryPt9File& operator=(const CFiduciaryPt9File&) = default;
  ~CFiduciaryPt9File() override = default;

  // Writes version 20211230, or reads any known version. A failed or interrupted load leaves
  // the point as it was.
  int serialize(CArchive& ar);

 private:
  void serialize20100626(CArchive& ar);
  void serialize20110218(CArchive& ar);
  void serialize20160218(CArchive& ar);
  void serialize20211230(CArchive& ar);  // both directions
};

class CFiduciaryPtqv : public CFiduciaryPt9File {
 public:
  CFiduciaryPtqv() = default;
  CFiduciaryPtqv(const CFiduciaryPtqv&) = default;
  CFiduciaryPtqv& operator=(const CFiduciaryPtqv&) = default;
  ~CFiduciaryPtqv() override = default;

  // Mean of a and b for position, rotation and aux x, y, z and size3D; 0 for a null argument.
  int average2FiducialPts(const CFiduciaryPtqv* a, const CFiduciaryPtqv* b);
  // Lets the user choose the colour (alpha stays) and repaints parent, if any; 0 when cancelled.
  int setFiducialColor(CWnd* parent);
  // Lets the user edit position and name; 1 on OK.
  int showDlgSetup();
};
