// The six landmark points of one head (nasion, left, right, inion, top, bottom) with set-wide
// display settings, and its archive record "FIDS3D".
#pragma once

#include "afx/Types.h"
#include "core/geometry/FiduciaryPt.h"

class CArchive;

class CFiducial {
 public:
  // Storage order of fidPt.
  enum : int { kNasion = 0, kLeft = 1, kRight = 2, kInion = 3, kTop = 4, kBottom = 5, kPoints = 6 };

  CFiducial();
  CFiducial(const CFiducial&) = default;
  CFiducial& operator=(const CFiducial&) = default;
  virtual ~CFiducial() = default;

  // Resets every point to its name, unit position and reset colour (alpha 0); zeroes the count.
  int resetAllFiducialPt();
  // By the numbering 0 left, 1 right, 2 nasion, 3 inion, 4 top, 5 bottom; null otherwise.
  CFiduciaryPtqv* getFiducialNum(int k);
  int getTotalFiduciaryPts(bool recount);
  // Bounding box of the points that are set; returns (and stores) their number.
  int getFidPtsDimension(double& xMin, double& xMax, double& yMin, double& yMax, double& zMin, double& zMax);
  // Approximate head radius from nasion, left and right; 0 unless all three are set.
  double getFiducialPointsRadius() const;
  // Midpoint of left and right when both are set (1); otherwise 0, outputs untouched.
  int getLeftRightFiduciaryPtsCenter(double& x, double& y, double& z) const;
  int setAllFiducial2DOverlap(int v);
  int setAllFiducialPtShap(unsigned int v);
  int setAllFiducialSize2D(int v);
  int setAllFiducialSize3D(double v);
  int setFidDirXYZ_vctXYRD_Std();
  // Directions from the origin through the points when nasion, left and right are set;
  // otherwise the standard directions.
  int setFidDirXYZ_vctXYRD_Pos();
  int setFidVctXYRD4DirXYZ();
  int setFiducialColorDefault();

  CFiduciaryPtqv fidPt[kPoints];
  int totalFidPts;
  int showFids;
  int overlap2D;
  int spareInt;
  double size3D;
  int size2D;
  INT64 spare64;
};

class CFiducial02Prcs : public CFiducial {
 public:
  CFiducial02Prcs() = default;
  CFiducial02Prcs(const CFiducial02Prcs&) = default;
  CFiducial02Prcs& operator=(const CFiducial02Prcs&) = default;
  ~CFiducial02Prcs() override = default;

  // Moves all six points, set or not.
  int addXYZ2FidPts(double dx, double dy, double dz);
  int flipX2Y();
  int flipX2Z();
  int flipY2Z();
  int reverseX();
  int reverseY();
  int reverseZ();
};

class CFiducial03Operator : public CFiducial02Prcs {
 public:
  CFiducial03Operator() = default;
  CFiducial03Operator(const CFiducial03Operator&) = default;
  CFiducial03Operator& operator=(const CFiducial03Operator&) = default;
  ~CFiducial03Operator() override = default;

  // Copy the position out (always) and tell whether the point is set.
  bool getNasion(double& x, double& y, double& z) const;
  bool getLeftEar(double& x, double& y, double& z) const;
  bool getRightEar(double& x, double& y, double& z) const;
  // Set the position; a point not yet set becomes set and is counted once.
  int setNasionf(double x, double y, double z);
  int setLeftEarf(double x, double y, double z);
  int setRightEarf(double x, double y, double z);
  int setInionf(double x, double y, double z);
  int setTopf(double x, double y, double z);
  int setBottomf(double x, double y, double z);

 private:
  bool getPoint(int index, double& x, double& y, double& z) const;
  int setPoint(int index, double x, double y, double z);
};

class CFiducial9File : public CFiducial03Operator {
 public:
  CFiducial9File() = default;
  CFiducial9File(const CFiducial9File&) = default;
  CFiducial9File& operator=(const CFiducial9File&) = default;
  ~CFiducial9File() override = default;

  // Writes or reads the set; a failed or interrupted load leaves the set as it was.
  int serialize(CArchive& ar);

 private:
  int serialize20100626(CArchive& ar);  // both directions; 0 when a point record fails
};

class CFiducialqv : public CFiducial9File {
 public:
  CFiducialqv() = default;
  CFiducialqv(const CFiducialqv&) = default;
  CFiducialqv& operator=(const CFiducialqv&) = default;
  ~CFiducialqv() override = default;

  // Each point becomes the average of the matching points of a and b; 0 for a null argument.
  int average2Fiducial(const CFiducialqv* a, const CFiducialqv* b);
  // Signed mean of the nine coordinate differences (this - other) of nasion, left and right;
  // warns when it exceeds limit. 0 when other is null or either set has fewer than 3 points.
  double compare3FiducialPts(const CFiducialqv* other, double limit) const;
  // Opens the setup dialog of fidPt[index] (storage order); 0 for an index out of range.
  int setUpFiducialPoint(int index);
  int traceFiduciaryOrn();
  void traceFiduciaryPts();
};
