// The extent of a sensor layout for 2D contour maps (3D box, projected 2D box, projection
// scale) and its archive record "CONTOURMAP2DPARAMETERS".
#pragma once

class CArchive;

class CContourMap2DInfo {
 public:
  double xMin3D = 0.0;
  double xMax3D = 0.0;
  double yMin3D = 0.0;
  double yMax3D = 0.0;
  double zMin3D = 0.0;
  double zMax3D = 0.0;
  double xMin2D = 0.0;
  double xMax2D = 0.0;
  double yMin2D = 0.0;
  double yMax2D = 0.0;
  double projScale = 1.0;  // the projection divided the 2D positions by this
  int reservedValue = 0;
};

class CContourMap2DInfoqv : public CContourMap2DInfo {
 public:
  // Stores or loads the record: 1 on success, 0 when a loaded record is refused (the object
  // is then unchanged).
  int serializeqv(CArchive& ar);

 private:
  int serialize20151216(CArchive& ar);
};
