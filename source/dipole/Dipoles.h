// One equivalent current dipole: its fit and display fields, slice drawing and its archive forms.
#pragma once

#include "afx/String.h"
#include "afx/Geometry.h"
#include "afx/Types.h"
#include "core/geometry/Sphere.h"
#include "source/dipole/Triples.h"

class CArchive;
class CDC;

class CDipoles {
 public:
  CDipoles();
  CDipoles(const CDipoles&) = default;
  CDipoles& operator=(const CDipoles&) = default;
  virtual ~CDipoles() = default;

  int getDipoleLocation(float& x, float& y, float& z) const { return dipole_detail::takeTriple(position, x, y, z); }
  int getDipoleLocationD(double& x, double& y, double& z) const { return dipole_detail::takeTriple(position, x, y, z); }
  int getDipoleOrientation(double& x, double& y, double& z) const {
    return dipole_detail::takeTriple(orientation, x, y, z);
  }
  int setDipoleOrientation(double x, double y, double z) { return dipole_detail::putTriple(orientation, x, y, z); }
  double getDipoleMoment() const { return moment; }
  int setDipoleMoment(double m);
  int minusDipoleLocational(double dx, double dy, double dz);
  int positionCM2MM(float factor);
  // Makes the orientation unit length (a zero one stays); always 0.
  int normalizeOrientation1();
  // Largest of the three signed coordinates.
  float getMaxDipoleRange() const;
  // Keeps the position and orientation before the first fit; later calls keep that first copy.
  int backUpLocationRotationRaw();
  // Lets the user choose the colour; cancelling changes nothing.
  int setColor();
  // colourRGB from colour, each byte as a fraction of 255.
  void updateColourRGB();
  // Display position: the position turned by the rotation angles (degrees, about x, then y, then
  // z) and moved by the offset; with both records zero it is the position itself.
  int getDipoleXYZ(const CSphereqv* offset, const CSphereqv* rotation, double& x, double& y, double& z) const;
  int drawDipole(CSphereqv* offset, CSphereqv* rotation, int respectShown);
  int traceDipole() const { return 1; }

  int number = 0;
  int listItemId = -1;
  int shown = 1;
  int showOrientation = 1;
  COLORREF colour = 0x0000FFFF;
  float colourRGB[3] = {1.0f, 1.0f, 0.0f};
  int id = 0;
  int secondId = 0;
  int spareInt = 1;
  double latency = 0.0;
  double spareFactor = 1.0;
  double fitError = 0.2;
  CString label = CString("Non");
  int displayKind = 1;
  bool selected = false;
  double position[3] = {100.0, 100.0, 100.0};
  double size = 3.0;
  double orientation[3] = {1.0, 0.0, 1.0};
  double moment = 1.0;
  double spareValues[2] = {1.0, 1.0};
  double orientationLength = 30.0;
  int dimensions[3] = {128, 128, 128};  // y, x, z voxel counts
  float importValues[2] = {0.0f, 0.0f};
  CSphereqv rawPosition;
  CSphereqv rawOrientation;

 private:
  int drawCube(double, double, double, double) { return 1; }
  int drawCylinder(double, double, double, double) { return 1; }
  int drawOrientation(double, double, double) { return 1; }
  int drawPt(double, double, double) { return 1; }
  int drawSphere(double, double, double, double) { return 1; }
};

class CDipoles3Display2D : public CDipoles {
 public:
  CDipoles3Display2D();
  CDipoles3Display2D(const CDipoles3Display2D&) = default;
  CDipoles3Display2D& operator=(const CDipoles3Display2D&) = default;
  ~CDipoles3Display2D() override = default;

  int setDimensionXYZ(int x, int y, int z);
  // Fill the dipole's square into a slice view when its slice coordinate lies in [lower, upper].
  int drawDipoleAxial(CDC* dc, double lower, double upper, int zoom, double halfA, double spacingA, double halfB,
                      double spacingB);
  int drawDipoleCoronal(CDC* dc, double lower, double upper, int zoom, double halfA, double spacingA, double halfB,
                        double spacingB);
  int drawDipoleSagittal(CDC* dc, double lower, double upper, int zoom, double halfA, double spacingA, double halfB,
                         double spacingB);

 private:
  // column coordinate, its half extent and spacing, its voxel count; the same for the row.
  void drawSquare(CDC* dc, int zoom, double c, double halfC, double spacingC, int countC, double r, double halfR,
                  double spacingR, int countR);
};

class CDipoles4File : public CDipoles3Display2D {
 public:
  CDipoles4File() = default;
  CDipoles4File(const CDipoles4File&) = default;
  CDipoles4File& operator=(const CDipoles4File&) = default;
  ~CDipoles4File() override = default;

  // Tagged form "DIPOLEQV": writes the newest layout, reads the two tagged ones.
  int serializeDipole(CArchive& ar);
  // Untagged form the set files hold: writes the 2001-11-18 layout, reads it and the 2001-01-01 one.
  int serializeObsolete20050629(CArchive& ar);

 private:
  int serialize2001_01_01(CArchive& ar, int firstValue);
  int serialize2001_11_18(CArchive& ar);
  int serialize20050629(CArchive& ar);
  int serialize20061206(CArchive& ar);
  void fields2001Body(CArchive& ar);
};

class CDipolesqv : public CDipoles4File {
 public:
  CDipolesqv() = default;
  CDipolesqv(const CDipolesqv&) = default;
  // Copies the fit and display fields only; selection, spares, dimensions, import values and raw
  // backups of this dipole stay.
  CDipolesqv& operator=(const CDipolesqv& other);
  ~CDipolesqv() override = default;
};
