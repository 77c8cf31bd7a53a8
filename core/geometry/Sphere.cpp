// A named head sphere and its archive record "SPHERE".
#include "core/geometry/Sphere.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <cmath>

namespace {
constexpr int kVersion = 20100803;
}

int CSphere::setSphere(double x, double y, double z, double r) {
  centreX = x;
  centreY = y;
  centreZ = z;
  radius = r;
  return 1;
}

int CSphere::addXYZR(double dx, double dy, double dz, double dr) {
  centreX += dx;
  centreY += dy;
  centreZ += dz;
  radius += dr;
  return 1;
}

int CSphere::zeroSphere() { return setSphere(0, 0, 0, 0); }

double CSphere::getNormal() const { return std::sqrt(centreX * centreX + centreY * centreY + centreZ * centreZ); }

int CSphere9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("SPHERE") << kVersion;
    serialize20100803(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != "SPHERE") {
    AfxMessageBox("Sphere File format error");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox("Unsupported Sphere file");
    return 0;
  }
  CSphere9File read(*this);
  read.serialize20100803(ar);
  CSphere::operator=(read);
  return 1;
}

void CSphere9File::serialize20100803(CArchive& ar) {
  if (ar.IsStoring())
    ar << centreX << centreY << centreZ << radius << sphereFlag1 << sphereFlag2 << name;
  else
    ar >> centreX >> centreY >> centreZ >> radius >> sphereFlag1 >> sphereFlag2 >> name;
}

CSphereqv& CSphereqv::operator=(const CSphereqv& other) {
  if (this == &other) return *this;
  centreX = other.centreX;
  centreY = other.centreY;
  centreZ = other.centreZ;
  radius = other.radius;
  name = other.name;
  sphereFlag1 = other.sphereFlag1;
  return *this;
}

int CSphereqv::isSame0001(const CSphereqv* other) const {
  if (!other) return 0;
  return std::fabs(centreX - other->centreX) <= 1e-16 && std::fabs(centreY - other->centreY) <= 1e-16 &&
                 std::fabs(centreZ - other->centreZ) <= 1e-16
             ? 1
             : 0;
}
