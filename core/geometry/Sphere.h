// A named sphere (centre and radius) modelling the head or part of it, and its archive record
// "SPHERE".
#pragma once

#include "afx/String.h"

class CArchive;

class CSphere {
 public:
  CSphere() = default;
  CSphere(const CSphere&) = default;
  CSphere& operator=(const CSphere&) = default;
  virtual ~CSphere() = default;

  int setSphere(double x, double y, double z, double r);
  int addXYZR(double dx, double dy, double dz, double dr);
  // Centre and radius to 0; flags and name stay.
  int zeroSphere();
  // Distance of the centre from the origin.
  double getNormal() const;
  int traceValue() const { return 1; }

  double centreX = 0;
  double centreY = 0;
  double centreZ = 0;
  double radius = 0;
  int sphereFlag1 = 1;
  int sphereFlag2 = 0;
  CString name = CString("Sphere");
};

class CSphere9File : public CSphere {
 public:
  CSphere9File() = default;
  CSphere9File(const CSphere9File&) = default;
  CSphere9File& operator=(const CSphere9File&) = default;
  ~CSphere9File() override = default;

  // Writes or reads the record; a failed or interrupted load leaves the sphere as it was.
  int serialize(CArchive& ar);

 private:
  void serialize20100803(CArchive& ar);  // both directions
};

class CSphereqv : public CSphere9File {
 public:
  CSphereqv() = default;
  CSphereqv(const CSphereqv&) = default;
  // Copies centre, radius, name and sphereFlag1; sphereFlag2 of this sphere stays.
  CSphereqv& operator=(const CSphereqv& other);
  ~CSphereqv() override = default;

  // 1 when other is not null and each centre coordinate lies within 1e-16 of this one.
  int isSame0001(const CSphereqv* other) const;
};
